#pragma once
// Writes items into one photo-plot or drill output: the archive and the run (its settings and
// tables) are the writer's, each item goes to the writer of its class.

class CArc;
class CArchive;
class CHole;
class CItemBase;
class CLand;
class CLine;
class CPart;
class CSur;
class CText;
class CVia;
class GerberRun;

class GerberItemWriter
{
public:
    GerberItemWriter(CArchive& ar, GerberRun& run);

    // textFlag, flag, mirror, textArg: the mirror argument of the item's texts.
    void Write(CLine& line, bool textFlag);
    void Write(CLand& land);
    // The arc as already mirrored and turned for the output.
    void Write(CArc& arc, bool flag);
    // The arc as a sheet, part or surface writes it: a copy transformed for the output.
    void WriteCopy(CArc& arc, bool flag);
    void Write(CHole& hole);
    void Write(CSur& sur);
    void Write(CText& text, bool mirror);
    // The via's land on a layer sheet with these type bits at wiring position layer.
    void Write(CVia& via, int bits, int layer);
    // The part's items on the layer (layerType and viaArg choose its vias' lands).
    void Write(CPart& part, int layer, int layerType, int viaArg, bool textArg);

    // An item of a sheet's photo-plot body, as the sheet writes it on a layer of these type bits,
    // layer number and wiring position, mirrored as the layer is: arcs as transformed copies,
    // parts' items on the layer; holes and terminals are no photo-plot items and write nothing.
    void WriteOnLayer(CItemBase& item, int layer, int bits, int wiring, bool mirror);

private:
    CArchive& m_ar;
    GerberRun& m_run;
};
