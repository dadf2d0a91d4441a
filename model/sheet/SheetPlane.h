#pragma once
// Plane (negative) layers: a plane is copper everywhere except where items are drawn. Its copper
// regions are found by filling one negative surface over the plane's extent and numbering the
// connected fill strips; vias and holes on the plane take the id of the region under them. Also the
// windows that a surface leaves around pads.

#include "model/geometry/DPoint.h"

#include <cstdint>

class CSheet;
class CSur;

class SheetPlane
{
public:
    explicit SheetPlane(CSheet& sheet) : m_sheet(sheet) {}

    // Into the frame sheet, the copper regions of the plane whose items this work sheet holds: one
    // surface whose fill lines carry the region ids; the number of regions.
    int CalcNegaFrame(CSheet* frame);
    // The plane items of this sheet and of the via and part sheet, through CalcNegaFrame.
    void CalcNegaFrame2(CSheet* frame);
    // Copies the items that cut this plane into the target.
    void GetNegaLayerItem(CSheet* target);
    // On a frame sheet: the id (with this sheet's W-layer) of the region under the point, or 0.
    std::uint32_t GetNegaTharmal(CDPoint point);
    // Windows into result around the lands, via lands and part lands lying in the surface.
    void MakeWindow(CSur* surface, CSur& result);
    // MakeGroup on a plane with enough connection candidates: ids from the plane's regions.
    std::uint32_t MakeGroupNega();

private:
    CSheet& m_sheet;
};
