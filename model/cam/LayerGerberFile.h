#pragma once
// The photo-plot or drill file of one layer sheet: its body written (the caller writes header and
// trailer), or a file read into the sheet.

class CArchive;
class CSheet;
class GerberRun;
struct tagGERBAR;

class LayerGerberFile
{
public:
    explicit LayerGerberFile(CSheet& sheet);

    // Storing: the layer's photo-plot body (photo flag set) or drill body, as a run of the sheet's
    // board. Loading: reads a photo-plot or drill file into the sheet (GerberReader) and shows
    // what the reading reported in one message at its end.
    void Serialize(CArchive& ar, tagGERBAR& g);
    // The body within a run (its photo flag chooses which).
    void Write(CArchive& ar, GerberRun& run);
    // The two bodies.
    void WritePhoto(CArchive& ar, GerberRun& run);
    void WriteDrill(CArchive& ar, GerberRun& run);

private:
    CSheet& m_sheet;
};
