#pragma once
// Whether the ids a positive wiring sheet's copper carries are those the full build of its groups
// would give it, up to their numbers: touching copper (the sheet's pieces, the vias' lands and the
// holes there) under one id, copper apart under ids of its own, no piece without one, and no id on
// a hole that no copper reaches. A board file holds such ids unless it was damaged or made
// elsewhere; the open groups one that does not afresh. A plane's regions are not looked at.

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
