#pragma once
// The drill-tool and aperture-usage tables of one layer sheet, filled before manufacturing output.

class CHole;
class CSheet;
struct tagDCODE;
struct tagTCODE;

class CamUsage
{
public:
    explicit CamUsage(CSheet& sheet);

    // Adds the drill tools of the sheet's holes (and, on a hole layer, of the vias and the parts'
    // holes on this layer and vias) to the table of 100; toolCount counts the tools in it. A hit
    // limit of 0 puts no limit on the holes of one tool.
    void CheckHole(tagTCODE* tools, int hitLimit, int* toolCount);
    // Adds the sheet's flashes, draws and drawn lengths to the 121 aperture entries.
    void CheckTurret(tagDCODE* apertures);

private:
    // Assigns one hole to a tool of the table: true when it opened a new tool.
    bool CheckHoleSub(tagTCODE* tools, unsigned long hitLimit, CHole* hole);

    CSheet& m_sheet;
};
