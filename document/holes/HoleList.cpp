// The hole list of the drill output and the hole chart, and the drill tool table made from it.
//
// Gathering decides for every hole whether it is plated through: copper of a wiring layer on the
// hole, or else a placed part that wires it. The board's own holes keep the plating found, so a
// change of it is recorded as one undo step (the holes, or the parts that hold them, before and
// after).

#include "document/holes/HoleList.h"

#include "document/SheetSet.h"
#include "document/board/Board.h"
#include "document/select/Selection.h"

#include "document/undo/UndoStore.h"
#include "model/cam/CamUsage.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/PartTerminalIds.h"
#include "model/items/Sur.h"
#include "model/items/Via.h"
#include "model/net/RectGrid.h"
#include "model/sheet/HoleOnCopper.h"
#include "model/sheet/SheetOrder.h"

#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace {

constexpr int kHoleLayer = 0x10000;
constexpr int kAllKinds = 240;
constexpr int kCopperKinds = KIND_LINE | KIND_LAND | KIND_SUR | KIND_ARC;
// Slack on the look-ups that only decide whether an exact test is worth making.
constexpr double kCullSlack = 0.01;

bool KindMatches(const CHole* hole, int kind)
{
    return kind == kAllKinds || (hole->GetType() & HOLE_SHAPE_MASK) == kind;
}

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
            for (POSITION pos = m_sheet->GetFirstItemPos(m_kind); pos;) {
                CItemBase* item = m_sheet->GetNextItem(m_kind, pos);
                CDRect rect = item->GetBoundingRect();
                rect.NormalizeRect();
                m_items.push_back(item);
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

    BoundsIndex vias;
    BoundsIndex partBounds;
    std::set<CPart*> listed;
    std::vector<CopperLayer> copper;
};

// The holes a gathering takes: with vias, the vias whose holes it takes (those of a hole layer, for
// round holes), then every hole of the kind on the flagged layers, with its layer and the part
// that holds it (null for the layer's own).
struct GatheredHole
{
    CHole* hole;
    int layer;
    CPart* part;
};

// Where a gathering takes its holes from: the selection when anything is selected, else the
// board; the parts whose holes and vias count, and which may wire a hole: the document's part list
// for the board, the placed parts of the selection when something is selected.
struct HoleSource
{
    SheetSet set;
    CSheet* viaParts;
    std::vector<CPart*> parts;
};

HoleSource HoleSourceOf(Board& board, Selection& selection)
{
    const SheetSet set = selection.IsSelectionEmpty() ? SheetSet::Board : SheetSet::Selection;
    HoleSource source{set, selection.GetSetSheet(set, LAYER_MAX), {}};
    if (set == SheetSet::Board) {
        source.parts = board.GetPartList();
    } else {
        for (POSITION pos = source.viaParts->GetFirstPartPos(); pos;) {
            CPart* part = source.viaParts->GetNextPart(pos);
            if (part->GetType() & PART_PLACED)
                source.parts.push_back(part);
        }
    }
    return source;
}

void GatherHoleSet(Board& board, Selection& selection, const HoleSource& source, const int* layers, int kind,
                   std::vector<CVia*>* vias, std::vector<GatheredHole>& holes)
{
    for (int layer = 0; layer < LAYER_MAX; ++layer) {
        if (!layers[layer])
            continue;
        CSheet* sheet = selection.GetSetSheet(source.set, layer);
        if (!sheet)
            continue;
        if (vias && (board.GetBoardSheet(layer)->GetType() & kHoleLayer) &&
            (kind == 0 || kind == kAllKinds)) {
            for (POSITION pos = source.viaParts->GetFirstViaPos(); pos;)
                vias->push_back(source.viaParts->GetNextVia(pos));
            for (CPart* part : source.parts)
                for (POSITION pos = part->GetFirstViaPos(); pos;)
                    vias->push_back(part->GetNextVia(pos));
        }
        for (POSITION pos = sheet->GetFirstHolePos(); pos;) {
            CHole* hole = sheet->GetNextHole(pos);
            if (KindMatches(hole, kind))
                holes.push_back({hole, layer, nullptr});
        }
        for (CPart* part : source.parts)
            for (POSITION pos = part->GetFirstHolePos(); pos;) {
                CHole* hole = part->GetNextHole(pos);
                if (hole->GetLayerNo() == layer && KindMatches(hole, kind))
                    holes.push_back({hole, layer, part});
            }
    }
}

// The test made for the parts given, with each wiring layer's copper.
std::unique_ptr<PlatingTest> MakePlatingTest(Board& board, CSheet* viaParts, const std::vector<CPart*>& parts)
{
    auto test = std::make_unique<PlatingTest>(board.GetBoardSheet(LAYER_MAX), viaParts, parts);
    for (std::uint8_t wire : board.GetLayerStack().wireLayers) {
        CSheet* sheet = board.GetBoardSheet(wire);
        if (!sheet)
            continue;
        CopperLayer layer;
        layer.sheet = sheet;
        layer.vias = &test->vias;
        layer.partItems =
            std::make_unique<CSheet>(sheet->GetWLayer(), sheet->GetType(), sheet->GetLayerNo(), &board);
        sheet->GetPartItems(*layer.partItems, 0);
        test->copper.push_back(std::move(layer));
    }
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

// A via's hole: the via's, not through on a one-sided board.
CHole ViaHole(const CVia& via, bool oneSided)
{
    CHole hole = via.GetHole();
    if (oneSided)
        hole.ModifyType(0, HOLE_THROUGH);
    return hole;
}

} // namespace

HoleList::HoleList(Board& board, UndoStore& undo, Selection& selection)
    : m_board(board), m_undo(undo), m_selection(selection)
{
}

int HoleList::ListHoles(const int* layers, int kind, std::deque<CHole>& viaHoles, std::vector<DrillHit>& out)
{
    const bool oneSided = m_board.GetLayerStack().wireCount < 2;
    std::vector<CVia*> vias;
    std::vector<GatheredHole> holes;
    GatherHoleSet(m_board, m_selection, HoleSourceOf(m_board, m_selection), layers, kind, &vias, holes);
    out.reserve(out.size() + vias.size() + holes.size());
    // A via holds no hole. A round via hole is all in its drill and kind but for its point: one
    // hole is made for the vias alike, and each via's record takes its own point.
    struct Alike
    {
        double drill;
        int type;
        CHole* hole;
    };
    std::vector<Alike> made;
    const Alike* last = nullptr;
    for (CVia* via : vias) {
        const double drill = via->GetVia().drill;
        const int type = via->GetType();
        if (!last || last->drill != drill || last->type != type) {
            last = nullptr;
            for (const Alike& alike : made)
                if (alike.drill == drill && alike.type == type)
                    last = &alike;
        }
        CHole* hole = last ? last->hole : nullptr;
        if (!hole) {
            viaHoles.push_back(ViaHole(*via, oneSided));
            hole = &viaHoles.back();
            // A shaped one (no via has one) would be written, and listed, as the hole itself.
            if (hole->IsHole() && !std::isnan(drill)) {
                made.push_back({drill, type, hole});
                last = &made.back();
            }
        }
        DrillHit hit = DrillHitOf(hole);
        hit.at = via->GetPoint();
        out.push_back(hit);
    }
    for (const GatheredHole& entry : holes)
        out.push_back(DrillHitOf(entry.hole));
    return static_cast<int>(vias.size() + holes.size());
}

void HoleList::CountToolHits(const std::vector<DrillHit>& holes)
{
    int previous = -1;
    int run = 0;
    // A hole's tool is told by its plating, shape and sizes alone: sorted holes come in runs of
    // one tool, and a hole like the last one looked up has its tool.
    const DrillHit* lookedUp = nullptr;
    int tool = 0;
    constexpr int kToolBits = HOLE_THROUGH | HOLE_SHAPE_MASK;
    for (const DrillHit& hole : holes) {
        if (!lookedUp || (hole.type & kToolBits) != (lookedUp->type & kToolBits) ||
            hole.dia != lookedUp->dia || hole.width != lookedUp->width) {
            tool = m_board.FindTCode(hole.hole, true);
            lookedUp = &hole;
        }
        tagTCODE& entry = m_tools[static_cast<std::size_t>(tool)];
        if (!hole.IsDummy()) {
            ++entry.hitCount;
        } else if (run == 0) {
            ++entry.hitCount;
            ++run;
        }
        if (tool != previous) {
            run = 0;
            previous = tool;
        }
    }
}

// Holes whose plating a gathering changed, kept until the gathering ends so that one undo step
// holds them all: per layer the holes as they were and the holes themselves; per part the part as
// it was.
struct HoleList::PlatingChanges
{
    std::map<int, std::unique_ptr<CSheet>> before; // layer -> copies as they were
    std::map<int, std::vector<CHole*>> changed;    // layer -> the board's holes, changed
    std::vector<CPart*> parts;                     // parts holding a changed hole, in order met
    std::set<CPart*> partSeen;
    std::unique_ptr<PlatingTest> test; // made by the step's first gathering that tests a hole
};

int HoleList::GatherHoles(const int* layers, CSheet* out, int kind, PlatingChanges* found)
{
    const HoleSource source = HoleSourceOf(m_board, m_selection);
    const bool oneSided = m_board.GetLayerStack().wireCount < 2;
    std::vector<CVia*> vias;
    std::vector<GatheredHole> collected;
    GatherHoleSet(m_board, m_selection, source, layers, kind, out ? &vias : nullptr, collected);
    for (CVia* via : vias)
        out->NewHole(ViaHole(*via, oneSided));

    // Without changes to keep, the plating is known and the holes are only copied.
    if (!found) {
        if (!out)
            return static_cast<int>(collected.size());
        for (const GatheredHole& entry : collected)
            out->NewHole(*entry.hole);
        SheetOrder(*out).SortHole();
        return out->GetKindCount(KIND_HOLE);
    }
    PlatingChanges& changes = *found;
    std::vector<bool> plated(collected.size(), false);
    if (!oneSided && !collected.empty()) {
        if (!changes.test)
            changes.test = MakePlatingTest(m_board, source.viaParts, source.parts);
        for (std::size_t i = 0; i < collected.size(); ++i)
            plated[i] = IsPlated(*changes.test, m_board, collected[i].hole);
    }

    // The board's holes take the plating found; what changes is kept for the undo step.
    for (std::size_t i = 0; i < collected.size(); ++i) {
        const GatheredHole& entry = collected[i];
        const bool was = entry.hole->IsThroughHole();
        if (was == plated[i])
            continue;
        if (entry.part) {
            if (changes.partSeen.insert(entry.part).second) {
                changes.parts.push_back(entry.part);
                auto& before = changes.before[LAYER_MAX];
                if (!before)
                    before = std::make_unique<CSheet>(SHEET_WORK);
                before->NewPart(*entry.part);
            }
        } else {
            auto& before = changes.before[entry.layer];
            if (!before)
                before = std::make_unique<CSheet>(SHEET_WORK);
            before->NewHole(*entry.hole);
            changes.changed[entry.layer].push_back(entry.hole);
        }
        entry.hole->ModifyType(plated[i] ? HOLE_THROUGH : 0, HOLE_THROUGH);
    }
    if (!out)
        return static_cast<int>(collected.size()); // the plating was all that was asked for
    for (const GatheredHole& entry : collected)
        out->NewHole(*entry.hole);

    SheetOrder(*out).SortHole();
    return out->GetKindCount(KIND_HOLE);
}

void HoleList::RecordPlatingChanges(PlatingChanges& changes)
{
    if (changes.before.empty())
        return;
    // The holes as they were, layer by layer, then as they are now: one step.
    int group = 0;
    for (auto& [layer, before] : changes.before)
        m_undo.StoreUndoItem(before.get(), layer, group++, UndoKind::Replaced);
    group = 0;
    for (auto& [layer, before] : changes.before) {
        CSheet after(SHEET_WORK);
        if (layer == LAYER_MAX) {
            for (CPart* part : changes.parts)
                after.NewPart(*part);
        } else {
            for (CHole* hole : changes.changed[layer])
                after.NewHole(*hole);
        }
        m_undo.StoreUndoItem(&after, layer, group++, UndoKind::Replacement);
    }
    changes = PlatingChanges{};
}

int HoleList::MakeHoleList(const int* layers, CSheet* out, int kind)
{
    PlatingChanges changes;
    const int count = GatherHoles(layers, out, kind, &changes);
    RecordPlatingChanges(changes);
    return count;
}

int HoleList::CopyHoleList(const int* layers, CSheet* out, int kind)
{
    return GatherHoles(layers, out, kind, nullptr);
}

int HoleList::MakeTCodeTable(const int* layers, int kind)
{
    m_tools.fill(tagTCODE{});
    m_nToolCount = 0;
    PlatingChanges changes;
    CSheet scratch(SHEET_WORK);
    // Round tools first, then slots, then rectangular holes, each group in the sorted holes' order.
    const std::vector<int> kinds = kind == kAllKinds ? std::vector<int>{0, 16, 32} : std::vector<int>{kind};
    for (int pass : kinds) {
        scratch.DeleteContents();
        if (GatherHoles(layers, &scratch, pass, &changes) > 0)
            CamUsage(scratch).CheckHole(m_tools.data(), 0, &m_nToolCount);
    }
    RecordPlatingChanges(changes);
    return m_nToolCount;
}

void HoleList::UpdateHolePlating(const int* layers)
{
    // The kinds in the table's order, so that the changes are met, and undone, in its order.
    PlatingChanges changes;
    for (int pass : {0, 16, 32})
        GatherHoles(layers, nullptr, pass, &changes);
    RecordPlatingChanges(changes);
}

void HoleList::FindBoardPlating()
{
    CSheet* viaParts = m_board.GetBoardSheet(LAYER_MAX);
    std::vector<CPart*> placed;
    std::vector<GatheredHole> holes;
    for (POSITION pos = viaParts->GetFirstPartPos(); pos;) {
        CPart* part = viaParts->GetNextPart(pos);
        const bool isPlaced = (part->GetType() & PART_PLACED) != 0;
        // A part that is not placed, or a hole on no layer, is gathered by nothing: such holes
        // keep what the part's own copper gives them, as reading the part does.
        bool ownCopper = !isPlaced;
        for (POSITION hp = part->GetFirstHolePos(); hp;) {
            const int layer = part->GetNextHole(hp)->GetLayerNo();
            ownCopper = ownCopper || layer < 0 || layer >= LAYER_MAX;
        }
        if (ownCopper)
            PartTerminalIds(*part).MarkThroughHoles(&m_board);
        if (isPlaced)
            placed.push_back(part);
    }
    // Every layer's holes of the board, as a gathering of all layers with nothing selected takes
    // them, the placed parts wiring them.
    std::array<int, LAYER_MAX> every{};
    every.fill(1);
    GatherHoleSet(m_board, m_selection, HoleSource{SheetSet::Board, viaParts, placed}, every.data(), kAllKinds,
                  nullptr, holes);
    const bool oneSided = m_board.GetLayerStack().wireCount < 2;
    std::unique_ptr<PlatingTest> test;
    if (!oneSided && !holes.empty())
        test = MakePlatingTest(m_board, viaParts, placed);
    // Every mark is decided before any is set: setting one counts as a change of the hole's sheet,
    // which would make the next look-up there build the sheet's index again, once per hole. The
    // test looks at copper, vias and parts, never at a hole's mark, so the marks are the same.
    std::vector<char> plated(holes.size(), 0);
    if (test)
        for (std::size_t i = 0; i < holes.size(); ++i)
            plated[i] = IsPlated(*test, m_board, holes[i].hole) ? 1 : 0;
    for (std::size_t i = 0; i < holes.size(); ++i)
        holes[i].hole->ModifyType(plated[i] ? HOLE_THROUGH : 0, HOLE_THROUGH);
}
