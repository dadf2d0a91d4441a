// Editing a whole synthetic board as a user has it (OpenedBoard.h) through the document: one
// rectangle that selects everything and the same rectangle toggling it back, undo and redo of
// moving everything, and the item snap under the cursor. Arguments: the board's scale (1, 4, 16).

#include "bench/OpenedBoard.h"
#include "bench/SyntheticBoard.h"
#include "document/VELTADoc.h"
#include "document/commands/BoardCommands.h"
#include "document/cutter/CutterEdit.h"
#include "document/edit/ItemTips.h"
#include "document/parts/PartCommands.h"
#include "document/select/GridSnap.h"
#include "document/select/Selection.h"
#include "document/toolbar/ToolBarState.h"
#include "document/undo/UndoStore.h"
#include "model/items/Part.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>

namespace {

// The board document, every layer the board uses shown and enabled.
struct DocBoard
{
    explicit DocBoard(int scale) : board(scale), doc(&board.Doc())
    {
        using B = bench::SyntheticBoard;
        for (int layer : {B::kTop, B::kBottom, B::kSilkA, B::kSilkB, B::kHoleA, B::kTermA, B::kTermB})
            for (SheetSet set : kSheetSets) {
                tagLAYER* record = doc->Select().GetSetSheet(set, layer)->GetLayerPoint();
                record->display = record->enable = 1;
            }
        doc->GetBoard().BuildLayerLists();
        doc->ToolBar().FillLayerCombo(false);
        doc->SetHitTolerance(0.5);
        extent = doc->Select().GetItemsRect(SheetSet::Board);
        extent.InflateRect(1.0);
    }

    bench::OpenedBoard board;
    CVELTADoc* doc;
    CDRect extent;
};

void BM_SelectAllByRectAndBack(benchmark::State& state)
{
    DocBoard b(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        b.doc->Select().SelectInRect(b.extent);
        b.doc->Select().SelectInRect(b.extent);
    }
    state.counters["items"] = static_cast<double>(b.doc->Select().CountItems(SheetSet::Board, 0));
}
BENCHMARK(BM_SelectAllByRectAndBack)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UndoRedoMoveAll(benchmark::State& state)
{
    DocBoard b(static_cast<int>(state.range(0)));
    CVELTADoc& doc = *b.doc;
    doc.Select().SelectInRect(b.extent);
    doc.Select().OffsetSelection(CDPoint(1.27, 0.0), 1, true);
    doc.Undo().StoreUndo(SheetSet::Replaced, UndoKind::Replaced);
    doc.Undo().StoreUndo(SheetSet::Selection, UndoKind::Replacement);
    doc.Select().MoveAllSheets(SheetSet::Selection, SheetSet::Board);
    doc.Select().ClearSheets(SheetSet::Replaced, true);
    for (auto _ : state) {
        doc.Undo().OnEditUndo();
        doc.Undo().OnEditRedo();
    }
    state.counters["items"] = static_cast<double>(doc.Select().CountItems(SheetSet::Board, 0));
}
BENCHMARK(BM_UndoRedoMoveAll)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SnapToItem(benchmark::State& state)
{
    DocBoard b(static_cast<int>(state.range(0)));
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(b.extent.left, b.extent.right);
    std::uniform_real_distribution<double> y(b.extent.top, b.extent.bottom);
    // The first snap after a change builds the sheets' indexes; mouse moves reuse them.
    // y is drawn before x, the order the counters below were first taken in.
    const auto point = [&] {
        const double py = y(random);
        const double px = x(random);
        return CDPoint(px, py);
    };
    const auto before = std::chrono::steady_clock::now();
    CDPoint first = point();
    b.doc->Snap().SnapToItem(first);
    state.counters["first_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
    long found = 0;
    for (auto _ : state) {
        CDPoint p = point();
        found += b.doc->Snap().SnapToItem(p) ? 1 : 0;
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_SnapToItem)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

// The item tip and the via placement test under the moving cursor (the sheets' indexes built by a
// first call): query answers true or false at a random point of the board.
template <class Query>
void CursorQuery(benchmark::State& state, unsigned seed, const char* counter, Query query)
{
    DocBoard b(static_cast<int>(state.range(0)));
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> x(b.extent.left, b.extent.right);
    std::uniform_real_distribution<double> y(b.extent.top, b.extent.bottom);
    // y is drawn before x, the order the counters were first taken in.
    const auto point = [&] {
        const double py = y(random);
        const double px = x(random);
        return CDPoint(px, py);
    };
    query(*b.doc, point());
    long yes = 0;
    for (auto _ : state)
        yes += query(*b.doc, point()) ? 1 : 0;
    state.counters[counter] = static_cast<double>(yes);
}

void BM_ItemTipText(benchmark::State& state)
{
    std::string tip;
    CursorQuery(state, 11, "found",
                [&tip](CVELTADoc& doc, CDPoint p) { return doc.Tips().GetItemTipText(p, tip); });
}
BENCHMARK(BM_ItemTipText)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_CanPlaceVia(benchmark::State& state)
{
    CursorQuery(state, 13, "placeable",
                [](CVELTADoc& doc, CDPoint p) { return doc.Commands().CanPlaceVia(p, true); });
}
BENCHMARK(BM_CanPlaceVia)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

// A cutter trim where a short path crosses the middle of the board, and exploding one placed
// part with its undo: single commands as the user runs them.
void BM_CutterTrim(benchmark::State& state)
{
    DocBoard b(static_cast<int>(state.range(0)));
    const CDPoint middle((b.extent.left + b.extent.right) / 2, (b.extent.top + b.extent.bottom) / 2);
    b.doc->GetBoard().SetCurrentLayer(bench::SyntheticBoard::kTop);
    for (auto _ : state) {
        b.doc->GetBoard().GetBoardSheet(LAYER_MAX)->NewLine(middle, CDPoint(middle.x + 2.0, middle.y + 2.0),
                                                            0, 0);
        b.doc->Cutter().OnCutterEdit(ID_CUTTER_TRIM);
    }
}
BENCHMARK(BM_CutterTrim)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExplodePart(benchmark::State& state)
{
    DocBoard b(static_cast<int>(state.range(0)));
    b.board.messages.SetDefaultAnswer(IDYES);
    for (auto _ : state) {
        b.doc->Select().SelectItem(b.doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetHeadPart(), LAYER_MAX);
        b.doc->PartEdit().OnExplodePart();
        b.doc->Undo().OnEditUndo();
    }
}
BENCHMARK(BM_ExplodePart)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
