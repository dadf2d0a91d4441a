#pragma once
// Reads a photo-plot (RS-274-X, or RS-274-D with the board's aperture table) or an NC drill file
// into a layer sheet: draws become lines and arcs, flashes lands, regions surfaces and drill hits
// holes.

class CArchive;
class CSheet;
struct CamReadResult;
struct tagGERBAR;

class GerberReader
{
public:
    // The settings of the reading (format, units, mirror, rotation, offset) are g's.
    GerberReader(CSheet& sheet, tagGERBAR& g);

    // Reads the file into the sheet; the result says whether it was well formed and holds the
    // messages of the reading. Nothing is shown.
    void Read(CArchive& ar, CamReadResult& result);

private:
    CSheet& m_sheet;
    tagGERBAR& m_g;
};
