#pragma once
// Drill output of a hole: its hits, as the long-hole drill mode of the settings lays them out.

class CArchive;
class CHole;
struct tagDCODE;
struct tagGERBAR;

class HoleGerberWriter
{
public:
    explicit HoleGerberWriter(CHole& hole);

    // Writes the hole's hits: one at the position for round holes and holes whose width is their
    // diameter, otherwise as the settings' long-hole drill mode says (the centre; both ends; both
    // ends and the centre; a row 0.1 apart from one end and the other end).
    void Write(CArchive& ar, tagGERBAR& g);

private:
    CHole& m_hole;
};
