// Editing a whole synthetic board as a user has it (OpenedBoard.h) through the document: one
// rectangle that selects everything and the same rectangle toggling it back, undo and redo of
// moving everything, and the item snap under the cursor; and one-item edits as the board window
// makes them (a track moved, a part put back) with their undo, whose cost should not grow with the
// board. Arguments: the board's scale (1, 4, 16). The edits of one part in the middle of a board
// with a net list (BM_PartEdits) run at scale 16 only with --scale16 (several GB).

#include "app/BoardInput.h"
#include "bench/OpenedBoard.h"
#include "bench/SyntheticBoard.h"
#include "document/board/Board.h"
#include "document/VELTADoc.h"
#include "document/commands/BoardCommands.h"
#include "document/cutter/CutterEdit.h"
#include "document/edit/ItemTips.h"
#include "document/nets/NetBinding.h"
#include "document/parts/PartCommands.h"
#include "document/select/GridSnap.h"
#include "document/select/Selection.h"
#include "document/toolbar/ToolBarState.h"
#include "document/undo/UndoStore.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/net/Net.h"
#include "model/net/NetDialect.h"
#include "model/sheet/Sheet.h"
#include "tests/support/FakeViewPort.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The board document, every layer the board uses shown and enabled.
struct DocBoard
{
    explicit DocBoard(int scale, bench::SyntheticBoard::Copper copper = bench::SyntheticBoard::Copper::Random)
        : board(scale, true, copper), doc(&board.Doc())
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

// The net list the routed board's copper joins (SyntheticBoard::RoutedNets).
std::string RoutedNetList(int parts)
{
    const int code = NETDIALECT_CR3000;
    std::string text = NetDialect::MakeHead(code);
    int number = 0;
    for (const auto& [name, nodes] : bench::SyntheticBoard::RoutedNets(parts)) {
        std::string list;
        for (const std::string& node : nodes)
            list += node + ",";
        CNet net;
        NetDialect(net).MakeNet(code, name + ":" + list);
        text += NetDialect::MakeString(net, code, ++number);
    }
    return text + NetDialect::MakeTail(code);
}

// A view that draws nothing, ten pixels a millimetre, whose window shows the whole board: no
// click lands outside it and no move pans it.
class WholeBoardPort : public FakeViewPort
{
public:
    explicit WholeBoardPort(const CDRect& extent)
        : m_visible(0.0, 0.0, std::max(400.0, extent.right + 10.0), std::max(300.0, extent.bottom + 10.0))
    {
    }
    CRect ClientRect() const override
    {
        return CRect(0, 0, static_cast<int>(m_visible.right * 10.0), static_cast<int>(m_visible.bottom * 10.0));
    }
    CDRect VisibleBoardRect() const override { return m_visible; }

private:
    CDRect m_visible;
};

// The board window's input machine over the board, on a view of the whole board, with a grid of a
// pixel so that a click lands where it aims. With nets, the board's parts are wired by SyntheticBoard::PartNetList
// and the rubber lines shown.
struct WindowBoard : DocBoard
{
    WindowBoard(int scale, bool nets, bench::SyntheticBoard::Copper copper = bench::SyntheticBoard::Copper::Random)
        : DocBoard(scale, copper), port(extent), input(doc->Session(), port)
    {
        tagGRID grid;
        grid.xPitch = grid.yPitch = 0.1;
        doc->GetBoard().SetGrid(0, grid);
        doc->GetBoard().SetCurrentGrid(0);
        doc->ToolBar().SelectLayer(bench::SyntheticBoard::kTop);
        if (nets) {
            int parts = 0;
            CSheet* viaParts = doc->GetBoard().GetBoardSheet(LAYER_MAX);
            for (POSITION pos = viaParts->GetFirstPartPos(); pos; viaParts->GetNextPart(pos))
                ++parts;
            doc->Nets().SetProjectNetList(true);
            doc->Nets().ReadNetList(copper == bench::SyntheticBoard::Copper::Routed ? RoutedNetList(parts)
                                                                                    : bench::SyntheticBoard::PartNetList(parts),
                                    NETDIALECT_CR3000, "bench.net");
        }
    }
    // The pixel nearest a board point.
    static CPoint Device(const CDPoint& p)
    {
        return CPoint(static_cast<int>(std::lround(p.x * 10.0)), static_cast<int>(std::lround(p.y * 10.0)));
    }
    // A board point on a pixel.
    static CDPoint OnPixel(const CDPoint& p)
    {
        const CPoint d = Device(p);
        return CDPoint(d.x / 10.0, d.y / 10.0);
    }
    void Click(const CDPoint& at, int flags)
    {
        input.OnMouseMove(flags & (board_input::MK_SHIFT | board_input::MK_CONTROL), Device(at));
        input.OnLButtonDown(flags | board_input::MK_LBUTTON, Device(at));
        input.OnLButtonUp(flags, Device(at));
    }
    void Escape() { input.OnKeyDown(0x1B, 0); }
    // What the view does once an edit has ended: the rubber lines follow the board.
    void FollowNets()
    {
        if (doc->Select().IsSelectionEmpty())
            doc->Nets().FollowBoard();
    }
    CDPoint Centre() const
    {
        return CDPoint((extent.left + extent.right) / 2, (extent.top + extent.bottom) / 2);
    }

    WholeBoardPort port;
    BoardInput input;
};

// Milliseconds that f takes.
double Millis(const std::function<void()>& f)
{
    const auto before = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
}

// A point near the middle of the board where a Ctrl+click selects exactly one item that `is` accepts
// (the selection holds nothing else); the item's candidates are tried nearest the middle first.
// The trial selections end with Esc. False when none is found.
bool FindClickPoint(WindowBoard& b, std::vector<CDPoint> candidates, const std::function<bool()>& is,
                    CDPoint& found)
{
    const CDPoint middle = b.Centre();
    std::sort(candidates.begin(), candidates.end(), [&](const CDPoint& p, const CDPoint& q) {
        return std::hypot(p.x - middle.x, p.y - middle.y) < std::hypot(q.x - middle.x, q.y - middle.y);
    });
    if (candidates.size() > 400)
        candidates.resize(400);
    for (const CDPoint& c : candidates) {
        const CDPoint at = WindowBoard::OnPixel(c);
        b.Click(at, board_input::MK_CONTROL);
        const bool one = b.doc->Select().CountItems(SheetSet::Selection, 0) == 1 && is();
        b.Escape();
        if (one) {
            found = at;
            return true;
        }
    }
    return false;
}

// Moving one track as the window moves it: Ctrl+click selects the track, a click picks the base
// point, the mouse carries it by a vector and a click drops it; then undo. Each is followed by
// the view's refresh of the rubber lines. The time is the move; undo_ms is the undo's. Both should
// stay about the same from 1x to 16x. Arguments: the scale, and 1 for a board with a net list.
void MoveOneTrack(benchmark::State& state, bench::SyntheticBoard::Copper copper)
{
    WindowBoard b(static_cast<int>(state.range(0)), state.range(1) != 0, copper);
    std::vector<CDPoint> middles;
    CSheet* top = b.doc->GetBoard().GetBoardSheet(bench::SyntheticBoard::kTop);
    int index = 0;
    for (POSITION pos = top->GetFirstLinePos(); pos; ++index) {
        const CLine* line = top->GetNextLine(pos);
        // On the routed board, a track of a part's own net (pins 2 and 6): its move parts that
        // net and no other.
        if (copper == bench::SyntheticBoard::Copper::Routed && index % 4 != 1)
            continue;
        middles.emplace_back((line->GetStartPoint().x + line->GetEndPoint().x) / 2,
                             (line->GetStartPoint().y + line->GetEndPoint().y) / 2);
    }
    CSheet* selected = b.doc->Select().GetSetSheet(SheetSet::Selection, bench::SyntheticBoard::kTop);
    CDPoint at;
    if (!FindClickPoint(b, middles, [&] { return selected->GetFirstLinePos() != nullptr; }, at)) {
        state.SkipWithError("no track to click");
        return;
    }
    const CDPoint to(at.x + 0.5, at.y + 0.3);
    auto move = [&] {
        b.Click(at, board_input::MK_CONTROL);
        b.Click(at, 0);
        b.input.OnMouseMove(0, WindowBoard::Device(to));
        b.Click(to, 0);
        b.FollowNets();
    };
    auto undoMove = [&] {
        b.doc->Undo().OnEditUndo();
        b.FollowNets();
    };
    // The first edit after the net list is read also files what later edits reuse (the nets by
    // id, the parts by where their terminals lie): it is timed apart, as first_ms.
    state.counters["first_ms"] = Millis(move);
    undoMove();
    double undo = 0.0;
    for (auto _ : state) {
        const std::uint64_t before = b.doc->Undo().CurrentGeneration();
        state.SetIterationTime(Millis(move) / 1000.0);
        if (b.doc->Undo().CurrentGeneration() == before || !b.doc->Select().IsSelectionEmpty()) {
            state.SkipWithError("the move did not end as one step");
            return;
        }
        undo += Millis(undoMove);
    }
    state.counters["undo_ms"] = benchmark::Counter(undo, benchmark::Counter::kAvgIterations);
    state.counters["nets"] = static_cast<double>(b.doc->GetBoard().GetNets().size());
    state.counters["items"] = static_cast<double>(bench::BoardItemCount(*b.doc));
}
void BM_MoveOneTrack(benchmark::State& state)
{
    MoveOneTrack(state, bench::SyntheticBoard::Copper::Random);
}
BENCHMARK(BM_MoveOneTrack)->ArgsProduct({{1, 4, 16}, {0, 1}})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// The same on a board whose copper is routed, each net its own (on the random board the moved
// track lies in copper that joins most of the board and every net).
void BM_MoveOneRoutedTrack(benchmark::State& state)
{
    MoveOneTrack(state, bench::SyntheticBoard::Copper::Routed);
}
BENCHMARK(BM_MoveOneRoutedTrack)->ArgsProduct({{1, 4, 16}, {1}})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// Putting one part back as it was: Ctrl+click selects the part and Esc ends the selection; then
// the same with a move of the part by a vector, dropped, and its undo; each followed by the view's
// refresh of the rubber lines. The time is the put-back; move_ms and undo_ms those of the moved
// part and its undo. Arguments as for BM_MoveOneTrack.
void PutBackOnePart(benchmark::State& state, bench::SyntheticBoard::Copper copper)
{
    WindowBoard b(static_cast<int>(state.range(0)), state.range(1) != 0, copper);
    // Points inside each placed part where its own outline and pads are not in the way.
    std::vector<CDPoint> inside;
    CSheet* viaParts = b.doc->GetBoard().GetBoardSheet(LAYER_MAX);
    for (POSITION pos = viaParts->GetFirstPartPos(); pos;) {
        const CDRect r = viaParts->GetNextPart(pos)->GetBoundingRect();
        for (double fx : {0.5, 0.3, 0.7})
            for (double fy : {0.5, 0.3, 0.7})
                inside.emplace_back(r.left + (r.right - r.left) * fx, r.top + (r.bottom - r.top) * fy);
    }
    CSheet* selected = b.doc->Select().GetSetSheet(SheetSet::Selection, LAYER_MAX);
    CDPoint at;
    if (!FindClickPoint(b, inside, [&] { return selected->GetFirstPartPos() != nullptr; }, at)) {
        state.SkipWithError("no part to click");
        return;
    }
    const CDPoint to(at.x + 2.54, at.y);
    auto putBack = [&] {
        b.Click(at, board_input::MK_CONTROL);
        b.Escape();
        b.FollowNets();
    };
    // As for BM_MoveOneTrack, the first edit is timed apart: the first put-back as first_ms, and the
    // first move (the first that binds a part again, which files the net list's nodes by part for
    // the later ones) as first_move_ms.
    state.counters["first_ms"] = Millis(putBack);
    const auto moveOnce = [&] {
        b.Click(at, board_input::MK_CONTROL);
        b.Click(at, 0);
        b.input.OnMouseMove(0, WindowBoard::Device(to));
        b.Click(to, 0);
        b.FollowNets();
    };
    const auto undoOnce = [&] {
        b.doc->Undo().OnEditUndo();
        b.FollowNets();
    };
    state.counters["first_move_ms"] = Millis(moveOnce);
    undoOnce();
    double move = 0.0, undo = 0.0;
    long steps = 0;
    for (auto _ : state) {
        const std::uint64_t before = b.doc->Undo().CurrentGeneration();
        state.SetIterationTime(Millis(putBack) / 1000.0);
        if (!b.doc->Select().IsSelectionEmpty()) {
            state.SkipWithError("the selection did not end");
            return;
        }
        steps += b.doc->Undo().CurrentGeneration() != before ? 1 : 0;
        const std::uint64_t moved = b.doc->Undo().CurrentGeneration();
        move += Millis(moveOnce);
        if (b.doc->Undo().CurrentGeneration() == moved || !b.doc->Select().IsSelectionEmpty()) {
            state.SkipWithError("the part's move did not end as one step");
            return;
        }
        undo += Millis(undoOnce);
    }
    // An unchanged part put back is no undo step.
    state.counters["put_back_steps"] = static_cast<double>(steps);
    state.counters["move_ms"] = benchmark::Counter(move, benchmark::Counter::kAvgIterations);
    state.counters["undo_ms"] = benchmark::Counter(undo, benchmark::Counter::kAvgIterations);
}
void BM_PutBackOnePart(benchmark::State& state)
{
    PutBackOnePart(state, bench::SyntheticBoard::Copper::Random);
}
BENCHMARK(BM_PutBackOnePart)->ArgsProduct({{1, 4, 16}, {0, 1}})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_PutBackOneRoutedPart(benchmark::State& state)
{
    PutBackOnePart(state, bench::SyntheticBoard::Copper::Routed);
}
BENCHMARK(BM_PutBackOneRoutedPart)->ArgsProduct({{1, 4, 16}, {1}})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// The edits a user makes on one part in the middle of the board, with the net list and its rubber
// lines, as the board window makes them and timed from the event to the end of the view's refresh
// of the rubber lines: a rectangle dragged round the part on its outline's layer (the release
// timed, as select_ms) and Esc ending the selection (esc_ms); the part selected again, carried
// 2.54 mm and dropped (drop_ms), the move's undo (undo_ms) and redo (redo_ms); the part selected
// again and deleted (delete_ms) and the delete's undo (undo_delete_ms). Each should cost what the
// part touches, not what the ground net spanning the board holds. The time is their sum.
void BM_PartEdits(benchmark::State& state)
{
    WindowBoard b(static_cast<int>(state.range(0)), true);
    using B = bench::SyntheticBoard;
    b.doc->ToolBar().SelectLayer(B::kSilkA);
    CSheet* viaParts = b.doc->GetBoard().GetBoardSheet(LAYER_MAX);
    const CDPoint middle = b.Centre();
    CDRect part;
    double best = 1e300;
    for (POSITION pos = viaParts->GetFirstPartPos(); pos;) {
        const CDRect r = viaParts->GetNextPart(pos)->GetBoundingRect();
        const double d = std::hypot((r.left + r.right) / 2 - middle.x, (r.top + r.bottom) / 2 - middle.y);
        if (d < best) {
            best = d;
            part = r;
        }
    }
    const CDPoint from(part.left - 1.0, part.top - 1.0);
    const CDPoint to(part.right + 1.0, part.bottom + 1.0);
    const CDPoint centre = WindowBoard::OnPixel(CDPoint((part.left + part.right) / 2, (part.top + part.bottom) / 2));
    const CDPoint dropAt(centre.x + 2.54, centre.y);
    CSheet* selectedParts = b.doc->Select().GetSetSheet(SheetSet::Selection, LAYER_MAX);
    const auto drag = [&] {
        b.input.OnMouseMove(0, WindowBoard::Device(from));
        b.input.OnLButtonDown(board_input::MK_LBUTTON, WindowBoard::Device(from));
        for (int i = 1; i <= 5; ++i)
            b.input.OnMouseMove(board_input::MK_LBUTTON,
                                WindowBoard::Device(CDPoint(from.x + (to.x - from.x) * i / 5,
                                                            from.y + (to.y - from.y) * i / 5)));
    };
    const auto release = [&] { b.input.OnLButtonUp(0, WindowBoard::Device(to)); };
    const auto selectPart = [&] {
        drag();
        release();
        return selectedParts->GetFirstPartPos() != nullptr;
    };
    const auto undo = [&] {
        b.doc->Undo().OnEditUndo();
        b.FollowNets();
    };
    const auto redo = [&] {
        b.doc->Undo().OnEditRedo();
        b.FollowNets();
    };
    const char* names[] = {"select_ms", "esc_ms", "drop_ms", "undo_ms", "redo_ms", "delete_ms", "undo_delete_ms"};
    double sums[7] = {};
    const auto fail = [&](const char* what) { state.SkipWithError(what); };
    for (auto _ : state) {
        double ms[7] = {};
        drag();
        ms[0] = Millis(release);
        if (selectedParts->GetFirstPartPos() == nullptr)
            return fail("the rectangle took no part");
        ms[1] = Millis([&] {
            b.Escape();
            b.FollowNets();
        });
        if (!b.doc->Select().IsSelectionEmpty())
            return fail("Esc did not end the selection");
        if (!selectPart())
            return fail("the rectangle took no part");
        b.Click(centre, 0);
        b.input.OnMouseMove(0, WindowBoard::Device(dropAt));
        const std::uint64_t before = b.doc->Undo().CurrentGeneration();
        ms[2] = Millis([&] {
            b.Click(dropAt, 0);
            b.FollowNets();
        });
        if (b.doc->Undo().CurrentGeneration() == before || !b.doc->Select().IsSelectionEmpty())
            return fail("the move did not end as one step");
        ms[3] = Millis(undo);
        if (!b.doc->Undo().CanRedo())
            return fail("the move was not undone");
        ms[4] = Millis(redo);
        if (b.doc->Undo().CanRedo())
            return fail("the move was not redone");
        undo();
        if (!selectPart())
            return fail("the rectangle took no part after undo");
        ms[5] = Millis([&] {
            b.input.DeleteSelection();
            b.FollowNets();
        });
        if (!b.doc->Select().IsSelectionEmpty())
            return fail("the delete did not end the selection");
        ms[6] = Millis(undo);
        if (!b.doc->Undo().CanRedo())
            return fail("the delete was not undone");
        double total = 0.0;
        for (int i = 0; i < 7; ++i) {
            sums[i] += ms[i];
            total += ms[i];
        }
        state.SetIterationTime(total / 1000.0);
    }
    for (int i = 0; i < 7; ++i)
        state.counters[names[i]] = benchmark::Counter(sums[i], benchmark::Counter::kAvgIterations);
    state.counters["items"] = static_cast<double>(bench::BoardItemCount(*b.doc));
}
BENCHMARK(BM_PartEdits)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // The per-step check of a checked build is not what a user waits for.
    setenv("VELTA_CHECK", "0", 0);
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scale16") == 0)
            benchmark::RegisterBenchmark("BM_PartEdits", BM_PartEdits)
                ->Arg(16)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(3);
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
