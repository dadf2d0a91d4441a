#pragma once
// The photo-plot or drill file of one layer sheet: its body written (the caller writes header and
// trailer), or a file read into the sheet.

class CArchive;
class CSheet;
struct tagGERBAR;

class LayerGerberFile
{
public:
    explicit LayerGerberFile(CSheet& sheet);

    // Storing: the layer's photo-plot body (photo flag set) or drill body. Loading: reads a
    // photo-plot or drill file into the sheet (GerberReader) and shows what the reading reported
    // in one message at its end.
    void Serialize(CArchive& ar, tagGERBAR& g);
    // The two bodies of Serialize.
    void WritePhoto(CArchive& ar, tagGERBAR& g);
    void WriteDrill(CArchive& ar, tagGERBAR& g);

private:
    CSheet& m_sheet;
};
