// Whether a hole touches the copper of a layer sheet: on a positive layer any line, land, surface
// or arc under it; on a plane, a thermal connection land, unless drawn items isolate it. With the
// vias, the via lands and the placed parts' items count too.

#include "model/sheet/HoleOnCopper.h"

#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Sur.h"
#include "model/items/Via.h"
#include "model/services/DocumentServices.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetItems.h"

#include <algorithm>

// Passes a null part sheet, so a check with vias gathers the placed parts' items itself.
bool HoleOnCopper::CheckHoleOnItem(CHole* hole, bool withVias)
{
    return CheckHoleOnItem(hole, withVias, nullptr);
}

bool HoleOnCopper::CheckHoleOnItem(CHole* hole, bool withVias, CSheet* partItems)
{
    // A null hole, or a sheet whose W-layer is 0, never touches copper.
    if (!hole || m_sheet.GetWLayer() == 0)
        return false;
    const CDRect holeRect = hole->GetBoundingRect();
    const CDPoint at = hole->GetPoint();
    // The via sheet is looked up only when vias count; it may still be null, and then no via is
    // looked at.
    CSheet* viaPart = withVias ? ViaPartSheet(m_sheet) : nullptr;

    // The document's parts' items on this layer, for a second look without vias.
    auto partsSay = [&]() -> bool {
        // Only called when vias count and the sheet's own items decided nothing; the inner check
        // runs without vias, so it recurses no further.
        if (partItems)
            return HoleOnCopper(*partItems).CheckHoleOnItem(hole, false, nullptr);
        CSheet work(m_sheet.GetWLayer(), m_sheet.GetType(), m_sheet.GetLayerNo(), m_sheet.GetDocument());
        m_sheet.GetPartItems(work, 0);
        return HoleOnCopper(work).CheckHoleOnItem(hole, false, nullptr);
    };

    // On a plane the first thermal land the hole stands on decides at once, before anything that
    // would isolate the hole is looked at.
    if (m_sheet.IsNega()) {
        // A thermal by the document's turret table (the land's own copy without a document).
        auto thermal = [&](CLand* land) {
            const int number = land->GetTurretNo();
            // Without a document, or with a turret number outside 0..TURRET_MAX, the land's own
            // turret copy is used.
            const tagTURRET turret = m_sheet.GetDocument() && number >= 0 && number <= TURRET_MAX
                                         ? m_sheet.GetDocument()->GetTurretEntry(number)
                                         : land->GetTurret();
            return turret.shape == TURRET_THERMAL;
        };
        // Only true is ever decided; once set, the remaining lands are skipped.
        bool result = false, decided = false;
        ForEach<CLand>(m_sheet, KIND_LAND, [&](CLand* land) {
            if (!decided && thermal(land) && hole->CheckPoint(land->GetBoundingRect())) {
                result = true;
                decided = true;
            }
        });
        if (decided)
            return result;
        // The width a line needs to isolate the hole: the diameter for a round hole, else the
        // smaller of diameter and width (a 1.2 by 0.8 hole needs a line at least 0.8 wide).
        double size = hole->GetHoleDia();
        if (!hole->IsHole())
            size = std::min(size, hole->GetHoleWidth());
        bool isolated = false;
        ForEach<CLine>(m_sheet, KIND_LINE, [&](CLine* line) {
            isolated = isolated || (line->GetLineWidth() >= size && hole->CheckShort(line) &&
                                    line->GetBoundingRect().Meets(holeRect));
        });
        ForEach<CLand>(m_sheet, KIND_LAND, [&](CLand* land) {
            isolated = isolated || (!thermal(land) && hole->CheckPoint(land->GetBoundingRect()) &&
                                    land->GetBoundingRect().Meets(holeRect));
        });
        ForEach<CSur>(m_sheet, KIND_SUR, [&](CSur* sur) {
            isolated = isolated || (sur->CheckPoint(at, false) && sur->GetBoundingRect().Meets(holeRect));
        });
        if (isolated)
            return false;
        // A via's land isolates only if its image has a turret number other than 0, is not a
        // thermal and shorts the hole; the parts' items must then also say the hole touches.
        if (withVias) {
            if (viaPart)
                ForEach<CVia>(*viaPart, KIND_VIA, [&](CVia* via) {
                    if (isolated)
                        return;
                    CLand image = m_sheet.GetLandImage(via, false);
                    isolated = image.GetTurretNo() != 0 && !thermal(&image) && image.CheckShort(hole);
                });
            if (isolated || !partsSay())
                return false;
        }
        // Nothing on the plane isolates the hole, so it stands in the plane's copper.
        return true;
    }

    // Lines and arcs are first filtered by their rectangle, then tested exactly at the hole's
    // point; lands count by their rectangle alone.
    bool touch = false;
    ForEach<CLine>(m_sheet, KIND_LINE, [&](CLine* line) {
        touch = touch || (hole->CheckPoint(line->GetBoundingRect()) && line->CheckPoint(at));
    });
    ForEach<CLand>(m_sheet, KIND_LAND,
                   [&](CLand* land) { touch = touch || hole->CheckPoint(land->GetBoundingRect()); });
    ForEach<CSur>(m_sheet, KIND_SUR, [&](CSur* sur) { touch = touch || sur->CheckPoint(at, false); });
    ForEach<CArc>(m_sheet, KIND_ARC, [&](CArc* arc) {
        touch = touch || (hole->CheckPoint(arc->GetBoundingRect()) && arc->CheckPoint(at));
    });
    if (touch)
        return true;
    // Any via land that shorts the hole is enough; failing that, the placed parts' items decide.
    if (withVias) {
        if (viaPart)
            ForEach<CVia>(*viaPart, KIND_VIA, [&](CVia* via) {
                if (!touch) {
                    CLand image = m_sheet.GetLandImage(via, false);
                    touch = image.CheckShort(hole) != 0;
                }
            });
        if (touch)
            return true;
        return partsSay();
    }
    return false;
}
