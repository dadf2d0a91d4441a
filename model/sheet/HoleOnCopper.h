#pragma once
// Whether a hole touches the copper of a layer sheet.

class CHole;
class CSheet;

class HoleOnCopper
{
public:
    explicit HoleOnCopper(CSheet& sheet) : m_sheet(sheet) {}

    // Whether the hole touches the copper of the sheet (with withVias, the vias' lands and the
    // placed parts' items too).
    bool CheckHoleOnItem(CHole* hole, bool withVias);
    // The same with the placed parts' items on this layer gathered once by the caller (on a sheet
    // like this one); null gathers them here.
    bool CheckHoleOnItem(CHole* hole, bool withVias, CSheet* partItems);

private:
    CSheet& m_sheet;
};
