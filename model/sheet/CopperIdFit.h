#pragma once
// Whether the ids a positive wiring sheet's copper carries may be those the rebuild of its groups
// gives, up to their numbers, as far as a fill piece by piece over its copper (the sheet's pieces,
// the vias' lands and the holes there) can tell: no two ids on copper the fill joins, no piece
// without one, and no id shared with copper that has nothing near (the rebuild's groups meet by
// tests of their own, which may join other copper the fill keeps apart). A board file holds such
// ids unless it was damaged or made elsewhere; the open groups one that does not afresh. A plane's
// regions are not looked at.

class CSheet;

class CopperIdFit
{
public:
    explicit CopperIdFit(CSheet& sheet) : m_sheet(sheet) {}
    CopperIdFit(const CopperIdFit&) = delete;
    CopperIdFit& operator=(const CopperIdFit&) = delete;

    bool Fits();

private:
    CSheet& m_sheet;
};
