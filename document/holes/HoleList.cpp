// The hole list of the drill output and the hole chart, and the drill tool table made from it.
//
// A hole is plated through when copper of a wiring layer is on it, or else a placed part wires it.
// The board keeps that as each hole's plated mark: found when the board is opened and saved, and
// found again near what changed at the end of every step. A gathering takes the marks as they
// stand, so no output records an undo step for plating or changes the board.

#include "document/holes/HoleList.h"

#include "document/SheetSet.h"
#include "document/board/Board.h"
#include "document/nets/HolePlating.h"
#include "document/select/Selection.h"
#include "model/cam/CamUsage.h"
#include "model/items/Hole.h"
#include "model/items/Part.h"
#include "model/items/Via.h"
#include "model/sheet/LayerHole.h"
#include "model/sheet/SheetOrder.h"

#include <cmath>
#include <deque>
#include <vector>

namespace {

constexpr int kHoleLayer = 0x10000;
constexpr int kAllKinds = LayerHole::kAnyShape;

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

// The holes a gathering takes: with vias, the vias whose holes it takes (those of a hole layer, for
// round holes), then every hole of the kind on the flagged layers.
void GatherHoleSet(Board& board, Selection& selection, const HoleSource& source, const int* layers, int kind,
                   std::vector<CVia*>* vias, std::vector<LayerHole>& holes)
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
        LayerHole::GatherLayer(sheet, layer, source.parts, kind, holes);
    }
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
    std::vector<LayerHole> holes;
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
    for (const LayerHole& entry : holes)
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

int HoleList::GatherHoles(const int* layers, CSheet* out, int kind)
{
    const HoleSource source = HoleSourceOf(m_board, m_selection);
    const bool oneSided = m_board.GetLayerStack().wireCount < 2;
    std::vector<CVia*> vias;
    std::vector<LayerHole> collected;
    GatherHoleSet(m_board, m_selection, source, layers, kind, out ? &vias : nullptr, collected);
    if (!out)
        return static_cast<int>(collected.size());
    for (CVia* via : vias)
        out->NewHole(ViaHole(*via, oneSided));
    for (const LayerHole& entry : collected)
        out->NewHole(*entry.hole);
    SheetOrder(*out).SortHole();
    return out->GetKindCount(KIND_HOLE);
}

int HoleList::MakeHoleList(const int* layers, CSheet* out, int kind)
{
    return GatherHoles(layers, out, kind);
}

int HoleList::CopyHoleList(const int* layers, CSheet* out, int kind)
{
    return GatherHoles(layers, out, kind);
}

int HoleList::MakeTCodeTable(const int* layers, int kind)
{
    m_tools.fill(tagTCODE{});
    m_nToolCount = 0;
    CSheet scratch(SHEET_WORK);
    // Round tools first, then slots, then rectangular holes, each group in the sorted holes' order.
    const std::vector<int> kinds = kind == kAllKinds ? std::vector<int>{0, 16, 32} : std::vector<int>{kind};
    for (int pass : kinds) {
        scratch.DeleteContents();
        if (GatherHoles(layers, &scratch, pass) > 0)
            CamUsage(scratch).CheckHole(m_tools.data(), 0, &m_nToolCount);
    }
    return m_nToolCount;
}

void HoleList::FindBoardPlating()
{
    HolePlating(m_board, m_undo).FindBoardPlating();
}
