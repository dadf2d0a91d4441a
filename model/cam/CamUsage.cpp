// The drill-tool and aperture-usage tables of a layer, filled before manufacturing output.

#include "model/cam/CamUsage.h"

#include "model/cam/ItemApertureUsage.h"
#include "model/cam/SizeMatch.h"
#include "model/items/Arc.h"
#include "model/items/GerberSupport.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/services/DocumentServices.h"
#include "model/services/LayerTypeBits.h"
#include "model/sheet/Sheet.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace {

// Only the hole-type bits under this mask take part in matching a hole to a tool, so holes that
// differ only in other type bits share one tool.
constexpr int kToolTypeMask = 0xF1;
constexpr int kToolMax = 100; // entries of the document's tool table

} // namespace

// The sheet is held by reference, so it must outlive this object and every call made through it.
CamUsage::CamUsage(CSheet& sheet) : m_sheet(sheet) {}

// The table ends at the first entry whose hit count is 0, so the caller must keep such an entry
// free after the last tool; a new tool is written into it.
bool CamUsage::CheckHoleSub(tagTCODE* tools, unsigned long hitLimit, CHole* hole)
{
    const int type = hole->GetType() & kToolTypeMask;
    const bool shaped = (type & HOLE_SHAPE_MASK) != 0;
    tagTCODE* entry = tools;
    for (; entry->hitCount != 0; ++entry) {
        // A tool matches only when its stored type is equal and its diameter is the same size as
        // SameSize judges.
        if (entry->holeType != type || !SameSize(entry->diameter, hole->GetHoleDia()))
            continue;
        // Shaped holes must also match width and radius; for round holes those two are never
        // compared.
        if (shaped && (!SameSize(entry->width, hole->GetHoleWidth()) ||
                       !SameSize(entry->radius, hole->GetHoleRadius())))
            continue;
        // A tool that has reached the hit limit is passed over, so with a limit of 3 the fourth
        // equal hole goes on to a later equal tool or opens a new one of the same size.
        if (hitLimit != 0 && static_cast<unsigned long>(entry->hitCount) >= hitLimit)
            continue;
        ++entry->hitCount;
        return false;
    }
    // The new tool keeps width and radius even for a round hole, and the true result tells the
    // caller to count it.
    entry->diameter = hole->GetHoleDia();
    entry->width = hole->GetHoleWidth();
    entry->radius = hole->GetHoleRadius();
    entry->holeType = type;
    entry->hitCount = 1;
    return true;
}

void CamUsage::CheckHole(tagTCODE* tools, int hitLimit, int* toolCount)
{
    // A hit limit of zero or below becomes 0, which CheckHoleSub reads as no limit.
    const unsigned long limit = hitLimit > 0 ? static_cast<unsigned long>(hitLimit) : 0;
    // The table has room for kToolMax tools only: once it is full no hole is examined.
    auto assign = [&](CHole* hole) {
        // The false result makes every loop below return at once, so a full table stops the later
        // lists as well.
        if (*toolCount >= kToolMax)
            return false;
        if (CheckHoleSub(tools, limit, hole))
            ++*toolCount;
        return true;
    };
    // The sheet's own holes are counted on every layer type; the via-part sheet's items only on a
    // hole layer.
    for (POSITION pos = m_sheet.GetFirstHolePos(); pos;) {
        if (!assign(m_sheet.GetNextHole(pos)))
            return;
    }
    if (!(m_sheet.GetType() & kHoleLayer))
        return;
    CSheet* viaParts = m_sheet.GetViaPartSheet();
    if (!viaParts)
        return;
    // A via's hole is all in its drill and kind but for its point, which no tool looks at: a run
    // of vias alike is told by the hole made for the first of them.
    std::optional<CHole> drilled;
    double drill = 0.0;
    int kind = 0;
    auto viaHole = [&](CVia* via) {
        const double viaDrill = via->GetVia().drill;
        // The cached hole is made anew whenever drill or type differs from the previous via, so
        // only consecutive alike vias share it; the drill is compared exactly.
        if (!drilled || !(viaDrill == drill) || via->GetType() != kind) {
            drilled = via->GetHole();
            drill = viaDrill;
            kind = via->GetType();
        }
        return &*drilled;
    };
    for (POSITION pos = viaParts->GetFirstViaPos(); pos;) {
        if (!assign(viaHole(viaParts->GetNextVia(pos))))
            return;
    }
    for (POSITION pos = viaParts->GetFirstPartPos(); pos;) {
        CPart* part = viaParts->GetNextPart(pos);
        for (POSITION hp = part->GetFirstHolePos(); hp;) {
            CHole* hole = part->GetNextHole(hp);
            // A part's holes count only on the sheet's own layer number, while all of its vias
            // count.
            if (hole->GetLayerNo() == m_sheet.GetLayerNo() && !assign(hole))
                return;
        }
        // The via cache carries over between parts and the sheet's vias, so alike vias next to
        // each other share one hole.
        for (POSITION vp = part->GetFirstViaPos(); vp;) {
            if (!assign(viaHole(part->GetNextVia(vp))))
                return;
        }
    }
}

void CamUsage::CheckTurret(tagDCODE* apertures)
{
    if (CSheet* viaParts = m_sheet.GetViaPartSheet()) {
        // Vias are counted only on wiring or resist layers without kSecondList, but parts are
        // counted on every layer.
        if ((m_sheet.GetType() & (kWiringLayer | kResistLayer)) && !(m_sheet.GetType() & kSecondList)) {
            for (POSITION pos = viaParts->GetFirstViaPos(); pos;)
                ItemApertureUsage(apertures).Count(*viaParts->GetNextVia(pos), m_sheet.GetType(),
                                                   m_sheet.GetWLayer());
        }
        for (POSITION pos = viaParts->GetFirstPartPos(); pos;)
            ItemApertureUsage(apertures).Count(*viaParts->GetNextPart(pos), m_sheet.GetLayerNo(),
                                               m_sheet.GetType(), m_sheet.GetWLayer());
    }
    // Each land counts one flash of its turret number.
    for (POSITION pos = m_sheet.GetFirstLandPos(); pos;)
        gerber::CountFlash(apertures, m_sheet.GetNextLand(pos)->GetTurretNo());
    for (POSITION pos = m_sheet.GetFirstLinePos(); pos;) {
        CLine* line = m_sheet.GetNextLine(pos);
        // A line counts as a stroke of its length, and a named line also counts its name text.
        gerber::CountStroke(apertures, line->GetTurretNo(), line->GetLength());
        if (line->GetType() & LINE_NAMED)
            ItemApertureUsage(apertures).Count(*line->GetNameText());
    }
    for (POSITION pos = m_sheet.GetFirstSurPos(); pos;)
        ItemApertureUsage(apertures).Count(*m_sheet.GetNextSur(pos));
    for (POSITION pos = m_sheet.GetFirstArcPos(); pos;) {
        CArc* arc = m_sheet.GetNextArc(pos);
        // Start and end angles closer than 0.001 make a full circle.
        const double length = std::fabs(arc->GetStartAngle() - arc->GetEndAngle()) < 0.001
                                  ? arc->GetRadius() * 2.0 * std::numbers::pi
                                  : arc->GetRadius() * arc->GetAngle();
        // For radius 2, a full circle gives 2 × 2 × π ≈ 12.566; otherwise the length is the radius
        // times the arc's angle.
        gerber::CountStroke(apertures, arc->GetTurretNo(), length);
        if (arc->GetType() & ARC_NAMED)
            ItemApertureUsage(apertures).Count(*arc->GetNameText());
    }
    // Texts go through ItemApertureUsage like surfaces and name texts.
    for (POSITION pos = m_sheet.GetFirstTextPos(); pos;)
        ItemApertureUsage(apertures).Count(*m_sheet.GetNextText(pos));
}
