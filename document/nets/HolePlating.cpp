// The holes' plated marks: a hole is plated through when copper of a wiring layer is on it (the
// layer's own copper, a via's land, a placed part's copper), or else a placed part wires it; the
// holes of a part that is not placed take what its own copper gives them. One routine finds the
// marks for the open and the save (every hole) and for the end of a step (the holes near what
// changed), deciding every mark before it sets any.

#include "document/nets/HolePlating.h"

#include "document/board/Board.h"
#include "document/undo/UndoStore.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/PartComposer.h"
#include "model/items/PartTerminalIds.h"
#include "model/items/Sur.h"
#include "model/items/Via.h"
#include "model/net/RectGrid.h"
#include "model/sheet/HoleOnCopper.h"
#include "model/sheet/LayerHole.h"
#include "model/sheet/Sheet.h"
#include "platform/AddressHash.h"

#include <memory>
#include <optional>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

// Named: the unity build puts this file beside the hole list, whose helpers have the same names.
namespace plating {

constexpr int kCopperKinds = KIND_LINE | KIND_LAND | KIND_SUR | KIND_ARC;
// Slack on the look-ups that only decide whether an exact test is worth making.
constexpr double kCullSlack = 0.01;

CDRect SearchRect(CItemBase* item)
{
    CDRect rect = item->GetBoundingRect();
    rect.NormalizeRect();
    rect.InflateRect(kCullSlack);
    return rect;
}

// Items of one kind of a sheet found by their bounds, taken once, when first asked for: most
// holes are answered before some of these are looked at. Asking a part whether it wires a hole
// brings its bounds up to date, which the sheet counts as a change: its own index would be built
// again for every hole. Nothing moves while holes are gathered, so the bounds stay true.
class BoundsIndex
{
public:
    BoundsIndex(CSheet* sheet, int kind) : m_sheet(sheet), m_kind(kind) {}
    // The items the caller found (those near a place) instead of a sheet's whole list.
    explicit BoundsIndex(std::vector<CItemBase*> items) : m_sheet(nullptr), m_kind(0), m_items(std::move(items)) {}

    // Calls visit(item) for every item whose bounds may come within the rectangle.
    template <class Visit> void Query(const CDRect& rect, Visit&& visit)
    {
        if (!m_grid) {
            m_grid.emplace(Collect());
            m_grid->InsertAll(m_rects);
        }
        m_grid->Query(rect, [&](int index) { visit(m_items[static_cast<std::size_t>(index)]); });
    }

private:
    const std::vector<CDRect>& Collect()
    {
        if (m_sheet)
            for (POSITION pos = m_sheet->GetFirstItemPos(m_kind); pos;)
                m_items.push_back(m_sheet->GetNextItem(m_kind, pos));
        for (CItemBase* item : m_items) {
            CDRect rect = item->GetBoundingRect();
            rect.NormalizeRect();
            m_rects.push_back(rect);
        }
        return m_rects;
    }

    CSheet* m_sheet;
    int m_kind;
    std::vector<CItemBase*> m_items;
    std::vector<CDRect> m_rects;
    std::optional<RectGrid> m_grid;
};

// Whether copper of a wiring layer (not a plane) meets the hole, as HoleOnCopper::CheckHoleOnItem
// decides it: a line or an arc whose box the hole meets and that passes through its centre, a land
// whose box the hole meets, a surface holding the centre. Only items near the hole can do so.
bool CopperMeetsHole(CSheet& sheet, CHole* hole, const CDRect& rect, std::vector<CItemBase*>& near)
{
    const CDPoint at = hole->GetPoint();
    near.clear();
    sheet.GetItemsIn(kCopperKinds, rect, near);
    for (CItemBase* item : near) {
        bool meets = false;
        VisitItem(*item, Overloaded{
                             [&](CLine& line) {
                                 meets = hole->CheckPoint(item->GetBoundingRect()) && line.CheckPoint(at);
                             },
                             [&](CLand&) { meets = hole->CheckPoint(item->GetBoundingRect()); },
                             [&](CSur& sur) { meets = sur.CheckPoint(at, false); },
                             [&](CArc& arc) {
                                 meets = hole->CheckPoint(item->GetBoundingRect()) && arc.CheckPoint(at);
                             },
                             Ignore<CPart, CVia, CText, CHole, CTer>{},
                         });
        if (meets)
            return true;
    }
    return false;
}

// One wiring layer's copper as the plating test sees it: the layer's sheet, the placed parts'
// items on it gathered once, and the board's vias. A plane layer is copper everywhere: there the
// sheet's own test decides. Elsewhere the test is HoleOnCopper::CheckHoleOnItem's (the layer's copper,
// the vias' lands on the layer, the parts' copper) asked of the items near the hole only.
struct CopperLayer
{
    CSheet* sheet = nullptr;
    BoundsIndex* vias = nullptr; // the board's vias
    std::unique_ptr<CSheet> partItems;
    std::vector<CItemBase*> near;

    bool Touches(CHole* hole)
    {
        if (sheet->IsNega())
            return HoleOnCopper(*sheet).CheckHoleOnItem(hole, true, partItems.get());
        if (sheet->GetWLayer() == 0)
            return false;
        const CDRect rect = SearchRect(hole);
        // Any of the three answers: the parts' copper first, as a part's drill lies on its own
        // pads, and the layer's far larger sheet is asked only for the holes they leave.
        if (CopperMeetsHole(*partItems, hole, rect, near))
            return true;
        bool touch = false;
        vias->Query(rect, [&](CItemBase* item) {
            touch = touch || sheet->GetLandImage(static_cast<CVia*>(item), false).CheckShort(hole) != 0;
        });
        return touch || CopperMeetsHole(*sheet, hole, rect, near);
    }
};

// What the plating test looks at: the board's vias and the set's parts by their bounds, and each
// wiring layer's copper. Made once for the gatherings of one step (the kinds of a tool table):
// nothing on the board moves while its holes are gathered, and only the holes' plating changes,
// which none of this looks at.
struct PlatingTest
{
    PlatingTest(CSheet* boardVias, CSheet* setParts, const std::vector<CPart*>& parts)
        : vias(boardVias, KIND_VIA), partBounds(setParts, KIND_PART), listed(parts.begin(), parts.end())
    {
    }
    // Only the vias and parts found near the holes to be decided.
    PlatingTest(std::vector<CItemBase*> nearVias, std::vector<CItemBase*> nearParts, const std::vector<CPart*>& parts)
        : vias(std::move(nearVias)), partBounds(std::move(nearParts)), listed(parts.begin(), parts.end())
    {
    }

    BoundsIndex vias;
    BoundsIndex partBounds;
    std::set<CPart*> listed;
    std::vector<CopperLayer> copper;
};

void AddCopperLayers(Board& board, PlatingTest& test, const std::vector<CPart*>* nearParts)
{
    for (std::uint8_t wire : board.GetLayerStack().wireLayers) {
        CSheet* sheet = board.GetBoardSheet(wire);
        if (!sheet)
            continue;
        CopperLayer layer;
        layer.sheet = sheet;
        layer.vias = &test.vias;
        layer.partItems =
            std::make_unique<CSheet>(sheet->GetWLayer(), sheet->GetType(), sheet->GetLayerNo(), &board);
        if (!nearParts)
            sheet->GetPartItems(*layer.partItems, 0);
        else
            for (CPart* part : *nearParts)
                PartComposer(*part).CorrectItem(layer.partItems.get(), 0, 0);
        test.copper.push_back(std::move(layer));
    }
}

// The test made for the parts given, with each wiring layer's copper.
std::unique_ptr<PlatingTest> MakePlatingTest(Board& board, CSheet* viaParts, const std::vector<CPart*>& parts)
{
    auto test = std::make_unique<PlatingTest>(board.GetBoardSheet(LAYER_MAX), viaParts, parts);
    AddCopperLayers(board, *test, nullptr);
    return test;
}

// Whether the hole is plated through: copper of a wiring layer, in the list's order, on it, or
// else one of the test's parts wires it.
bool IsPlated(PlatingTest& test, Board& board, CHole* hole)
{
    for (CopperLayer& layer : test.copper)
        if (layer.Touches(hole))
            return true;
    // Only parts whose bounds reach the hole can wire it; which of them answers first does not
    // matter, the bit is the same.
    bool plated = false;
    test.partBounds.Query(SearchRect(hole), [&](CItemBase* item) {
        CPart* part = static_cast<CPart*>(item);
        plated = plated || (test.listed.count(part) && PartTerminalIds(*part).CheckTH(hole, &board));
    });
    return plated;
}

// Every mark decided, then set: the parts' holes that take their own copper's marks, then the
// holes the copper, vias and placed parts decide (makeTest gives the test that looks at them). The
// one routine of the open, the save and the end of a step.
template <class MakeTest>
void SetMarks(Board& board, const std::vector<CPart*>& ownCopper, const std::vector<LayerHole>& holes,
              MakeTest&& makeTest)
{
    for (CPart* part : ownCopper)
        PartTerminalIds(*part).MarkThroughHoles(&board);
    const bool oneSided = board.GetLayerStack().wireCount < 2;
    std::unique_ptr<PlatingTest> test;
    if (!oneSided && !holes.empty())
        test = makeTest();
    // Every mark is decided before any is set: setting one counts as a change of the hole's sheet,
    // which would make the next look-up there build the sheet's index again, once per hole. The
    // test looks at copper, vias and parts, never at a hole's mark, so the marks are the same.
    std::vector<char> plated(holes.size(), 0);
    if (test)
        for (std::size_t i = 0; i < holes.size(); ++i)
            plated[i] = IsPlated(*test, board, holes[i].hole) ? 1 : 0;
    for (std::size_t i = 0; i < holes.size(); ++i)
        if (holes[i].hole->IsThroughHole() != (plated[i] != 0))
            holes[i].hole->ModifyType(plated[i] ? HOLE_THROUGH : 0, HOLE_THROUGH);
}

// Whether the part's holes take their marks from its own copper: a part not placed, or one with a
// hole on no layer, is gathered by nothing, and its holes keep what reading the part gives them.
bool MarksFromOwnCopper(CPart& part)
{
    bool own = (part.GetType() & PART_PLACED) == 0;
    for (POSITION pos = part.GetFirstHolePos(); pos && !own;) {
        const int layer = part.GetNextHole(pos)->GetLayerNo();
        own = layer < 0 || layer >= LAYER_MAX;
    }
    return own;
}

// Changed items reach holes this much beyond their bounds: a via's land on a plane, or a land's
// square pad, may stand out of the bounds a little.
constexpr double kChangeReach = 0.5;

} // namespace plating

using namespace plating;

void HolePlating::FindBoardPlating()
{
    // Every mark is found here: what changed before is taken care of.
    for (int layer = 0; layer <= LAYER_MAX; ++layer)
        if (CSheet* sheet = m_board.GetBoardSheet(layer))
            sheet->ForgetChanges();
    m_undo.GetUndoSheet()->ForgetChanges();
    CSheet* viaParts = m_board.GetBoardSheet(LAYER_MAX);
    std::vector<CPart*> placed;
    std::vector<CPart*> ownCopper;
    std::vector<LayerHole> holes;
    for (POSITION pos = viaParts->GetFirstPartPos(); pos;) {
        CPart* part = viaParts->GetNextPart(pos);
        if (MarksFromOwnCopper(*part))
            ownCopper.push_back(part);
        if (part->GetType() & PART_PLACED)
            placed.push_back(part);
    }
    // Every layer's holes of the board, as a gathering of all layers with nothing selected takes
    // them, the placed parts wiring them.
    for (int layer = 0; layer < LAYER_MAX; ++layer)
        LayerHole::GatherLayer(m_board.GetBoardSheet(layer), layer, placed, LayerHole::kAnyShape, holes);
    SetMarks(m_board, ownCopper, holes, [&] { return MakePlatingTest(m_board, viaParts, placed); });
}

void HolePlating::FindPlatingNear(const std::vector<CDRect>& areas)
{
    CSheet* viaParts = m_board.GetBoardSheet(LAYER_MAX);
    std::vector<LayerHole> holes;
    std::vector<CPart*> ownCopper;
    platform::AddressSet<CHole*> seenHoles;
    platform::AddressSet<CPart*> seenOwn;
    // Where the copper, vias and parts that decide the holes found lie.
    std::vector<CDRect> reach;
    std::vector<CItemBase*> found;
    auto take = [&](CHole* hole, int layer, CPart* part, CDRect& decide) {
        if (!seenHoles.insert(hole).second)
            return;
        holes.push_back({hole, layer, part});
        decide |= SearchRect(hole);
    };
    // Every look-up comes before any mark is set: a mark set counts as a change of its sheet.
    for (CDRect area : areas) {
        area.InflateRect(kChangeReach);
        CDRect decide;
        for (int layer = 0; layer < LAYER_MAX; ++layer) {
            CSheet* sheet = m_board.GetBoardSheet(layer);
            if (!sheet || sheet->GetKindCount(KIND_HOLE) == 0)
                continue;
            found.clear();
            sheet->GetItemsIn(KIND_HOLE, area, found);
            for (CItemBase* item : found)
                take(static_cast<CHole*>(item), layer, nullptr, decide);
        }
        found.clear();
        viaParts->GetItemsIn(KIND_PART, area, found);
        for (CItemBase* item : found) {
            CPart* part = static_cast<CPart*>(item);
            if (MarksFromOwnCopper(*part) && seenOwn.insert(part).second)
                ownCopper.push_back(part);
            if (!(part->GetType() & PART_PLACED))
                continue;
            for (POSITION pos = part->GetFirstHolePos(); pos;) {
                CHole* hole = part->GetNextHole(pos);
                const int layer = hole->GetLayerNo();
                if (layer >= 0 && layer < LAYER_MAX && SearchRect(hole).Meets(area))
                    take(hole, layer, part, decide);
            }
        }
        if (!decide.IsRectNull())
            reach.push_back(decide);
    }
    std::vector<CItemBase*> vias;
    std::vector<CItemBase*> parts;
    std::vector<CPart*> nearParts;
    std::vector<CPart*> placed;
    platform::AddressSet<CItemBase*> seen;
    for (const CDRect& rect : reach) {
        found.clear();
        viaParts->GetItemsIn(KIND_VIA | KIND_PART, rect, found);
        for (CItemBase* item : found) {
            if (!seen.insert(item).second)
                continue;
            if (item->GetKind() == KIND_VIA) {
                vias.push_back(item);
                continue;
            }
            CPart* part = static_cast<CPart*>(item);
            parts.push_back(item);
            nearParts.push_back(part);
            if (part->GetType() & PART_PLACED)
                placed.push_back(part);
        }
    }
    SetMarks(m_board, ownCopper, holes, [&] {
        auto test = std::make_unique<PlatingTest>(std::move(vias), std::move(parts), placed);
        AddCopperLayers(m_board, *test, &nearParts);
        return test;
    });
}

void HolePlating::SettlePlating()
{
    std::vector<CDRect> areas;
    bool everything = false;
    for (int layer = 0; layer <= LAYER_MAX; ++layer)
        if (CSheet* sheet = m_board.GetBoardSheet(layer))
            everything = !sheet->TakeChangedAreas(areas) || everything;
    everything = !m_undo.GetUndoSheet()->TakeChangedAreas(areas) || everything;
    if (everything)
        FindBoardPlating();
    else if (!areas.empty())
        FindPlatingNear(areas);
}
