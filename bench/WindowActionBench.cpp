// What a user waits for in the board window: the synthetic board as a user has it (OpenedBoard.h),
// with or without a net list over its parts, fitted in a board view of 1600 x 1000 pixels on the
// offscreen platform, and each action timed from the Qt event sent to the view to the end of the
// repaint that shows it (the events it leaves pending handled, then the view painted as the window
// system would ask). Actions on one part in the middle of the board: a rectangle dragged round it
// (the release timed), Esc ending the selection, the drop click of a move, Ctrl+Z and Ctrl+Y of
// the move, Delete and its Ctrl+Z, a typed move (OK in the 数値入力 dialog) and the Esc after it;
// one zoom step in and out (PageUp, PageDown); a repaint with nothing done. The time of each is
// the median of its runs (median_ms); the mean is the benchmark's own.
// Arguments: the board's scale and 1 for the net list. --scale16 adds the boards of scale 16
// (several GB).

#include "app/BoardInput.h"
#include "app/VELTAView.h"
#include "app/ViewCommands.h"
#include "app/ViewFrame.h"
#include "bench/OpenedBoard.h"
#include "bench/SyntheticBoard.h"
#include "document/VELTADoc.h"
#include "document/nets/NetBinding.h"
#include "document/select/Selection.h"
#include "document/toolbar/ToolBarState.h"
#include "document/undo/UndoStore.h"
#include "model/items/Part.h"
#include "model/net/Net.h"
#include "model/net/NetDialect.h"
#include "model/services/ItemDialogs.h"
#include "model/sheet/Sheet.h"
#include "model/startup/Startup.h"
#include "tests/support/FakeDocumentHost.h"
#include "tests/support/FakeItemDialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

// The document's repaints go to the view, as the board window's host sends them.
class ViewHost : public FakeDocumentHost
{
public:
    void UpdateAllViews(UpdateHint hint, const CDRect* area, CItemBase* item) override
    {
        if (view)
            view->OnUpdate(hint, area, item);
    }
    CVELTAView* view = nullptr;
};

// The frame's side: the main window's commands the keys reach (undo, redo) run on the document,
// the others go to the view.
class Frame : public ViewFrame
{
public:
    bool IsStatusBarVisible() const override { return true; }
    QString GetPaneText(int) const override { return {}; }
    void SetPaneText(int, const QString&) override {}
    int GetZoomPercent() const override { return 20; }
    void MakeDocumentCurrent() override {}
    void RunCommand(int id) override
    {
        if (id == ID_EDIT_UNDO)
            doc->Undo().OnEditUndo();
        else if (id == ID_EDIT_REDO)
            doc->Undo().OnEditRedo();
        else if (view)
            view->OnViewCommand(id);
    }
    void PostCommand(int id) override { RunCommand(id); }
    bool PreparePopup(QMenu&) override { return false; }
    void ToggleCaption() override {}

    CVELTADoc* doc = nullptr;
    CVELTAView* view = nullptr;
};

struct Window
{
    Window(int scale, bool nets) : board(scale), doc(board.Doc())
    {
        using B = bench::SyntheticBoard;
        for (int layer : {B::kTop, B::kBottom, B::kSilkA, B::kSilkB, B::kHoleA, B::kTermA, B::kTermB})
            for (SheetSet set : kSheetSets) {
                tagLAYER* record = doc.Select().GetSetSheet(set, layer)->GetLayerPoint();
                record->display = record->enable = 1;
            }
        doc.GetBoard().BuildLayerLists();
        doc.ToolBar().FillLayerCombo(false);
        tagGRID grid;
        grid.xPitch = grid.yPitch = 0.1;
        doc.GetBoard().SetGrid(0, grid);
        doc.GetBoard().SetCurrentGrid(0);
        doc.SetHost(&host);
        doc.SetViewRect(CDRect());
        CSheet* viaParts = doc.GetBoard().GetBoardSheet(LAYER_MAX);
        if (nets) {
            int parts = 0;
            for (POSITION pos = viaParts->GetFirstPartPos(); pos; viaParts->GetNextPart(pos))
                ++parts;
            doc.Nets().SetProjectNetList(true);
            doc.Nets().ReadNetList(bench::SyntheticBoard::PartNetList(parts), NETDIALECT_CR3000, "bench.net");
        }
        view = std::make_unique<CVELTAView>(doc.Session());
        host.view = view.get();
        frame.doc = &doc;
        frame.view = view.get();
        view->SetFrame(&frame);
        view->resize(kWidth, kHeight);
        view->OnInitialUpdate();
        view->Input().m_bShowNets = nets;
        // The part nearest the middle of the board, taken by a rectangle on its outline's layer.
        doc.ToolBar().SelectLayer(B::kSilkA);
        const CDRect extent = doc.Select().GetItemsRect(SheetSet::Board);
        const CDPoint middle((extent.left + extent.right) / 2, (extent.top + extent.bottom) / 2);
        double best = 1e300;
        for (POSITION pos = viaParts->GetFirstPartPos(); pos;) {
            const CDRect r = viaParts->GetNextPart(pos)->GetBoundingRect();
            const double d = std::hypot((r.left + r.right) / 2 - middle.x, (r.top + r.bottom) / 2 - middle.y);
            if (d < best) {
                best = d;
                part = r;
            }
        }
        Fit();
        Settle();
    }

    ~Window()
    {
        view.reset();
        doc.SetHost(nullptr);
    }

    void Fit()
    {
        view->WholeView();
        view->FitToWindow();
    }
    QPoint Pixel(const CDPoint& p) const
    {
        const CPoint d = view->BoardToDevice(p);
        return QPoint(d.x, d.y);
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(at), QPointF(view->viewport()->mapToGlobal(at)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(view.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods);
        QApplication::sendEvent(view.get(), &release);
    }
    // The pending events handled (the rubber lines following an edit, the repaints asked for),
    // then the window painted as the window system asks for it.
    void Settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const QPixmap shown = view->viewport()->grab();
        benchmark::DoNotOptimize(shown.cacheKey());
    }
    // The rectangle round the part dragged, up to the button held at the far corner.
    void DragRound()
    {
        const QPoint from = Pixel(CDPoint(part.left - 1.0, part.top - 1.0));
        const QPoint to = Pixel(CDPoint(part.right + 1.0, part.bottom + 1.0));
        Mouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= 5; ++i)
            Mouse(QEvent::MouseMove, from + (to - from) * i / 5, Qt::NoButton, Qt::LeftButton);
        Settle();
    }
    void Release()
    {
        const QPoint to = Pixel(CDPoint(part.right + 1.0, part.bottom + 1.0));
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    void Click(QPoint at)
    {
        Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    // The part selected by the rectangle, in the move's base-point state.
    bool SelectPart()
    {
        DragRound();
        Release();
        Settle();
        return doc.Select().GetSetSheet(SheetSet::Selection, LAYER_MAX)->GetFirstPartPos() != nullptr;
    }
    CDPoint Centre() const { return CDPoint((part.left + part.right) / 2, (part.top + part.bottom) / 2); }

    bench::OpenedBoard board;
    CVELTADoc& doc;
    ViewHost host;
    Frame frame;
    FakeItemDialogs dialogs;
    std::unique_ptr<CVELTAView> view;
    CDRect part;
};

Window& Shared(int scale, bool nets)
{
    static std::unique_ptr<Window> made;
    static int madeScale = 0;
    static bool madeNets = false;
    if (!made || madeScale != scale || madeNets != nets) {
        made.reset();
        made = std::make_unique<Window>(scale, nets);
        madeScale = scale;
        madeNets = nets;
    }
    return *made;
}

double Millis(const std::function<void()>& f)
{
    const auto before = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
}

// Runs prepare untimed and action timed (with its repaint) once per iteration; check tells an
// action that did not do what it should.
void Run(benchmark::State& state, const std::function<bool(Window&)>& prepare,
         const std::function<void(Window&)>& action, const std::function<bool(Window&)>& check)
{
    Window& w = Shared(static_cast<int>(state.range(0)), state.range(1) != 0);
    std::vector<double> times;
    for (auto _ : state) {
        if (prepare && !prepare(w)) {
            state.SkipWithError("the action could not be prepared");
            return;
        }
        const double ms = Millis([&] {
            action(w);
            w.Settle();
        });
        if (check && !check(w)) {
            state.SkipWithError("the action did not do what it should");
            return;
        }
        times.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times.empty() ? 0.0 : times[times.size() / 2];
}

bool SelectionEmpty(Window& w)
{
    return w.doc.Select().IsSelectionEmpty();
}

void BM_RectangleRelease(benchmark::State& state)
{
    Run(
        state, [](Window& w) { w.DragRound(); return true; }, [](Window& w) { w.Release(); },
        [](Window& w) {
            const bool one = w.doc.Select().GetSetSheet(SheetSet::Selection, LAYER_MAX)->GetFirstPartPos() != nullptr;
            w.Key(Qt::Key_Escape);
            w.Settle();
            return one;
        });
}

void BM_EscEndsSelection(benchmark::State& state)
{
    Run(state, [](Window& w) { return w.SelectPart(); }, [](Window& w) { w.Key(Qt::Key_Escape); },
        SelectionEmpty);
}

// The part moved by 2.54 mm: the base-point click and the move untimed, the drop click timed.
bool CarryPart(Window& w)
{
    if (!w.SelectPart())
        return false;
    const CDPoint c = w.Centre();
    w.Click(w.Pixel(c));
    w.Mouse(QEvent::MouseMove, w.Pixel(CDPoint(c.x + 2.54, c.y)), Qt::NoButton, Qt::NoButton);
    w.Settle();
    return true;
}
void Drop(Window& w)
{
    const CDPoint c = w.Centre();
    w.Click(w.Pixel(CDPoint(c.x + 2.54, c.y)));
}

void BM_MoveDropClick(benchmark::State& state)
{
    Run(state, CarryPart, Drop, [](Window& w) {
        const bool ended = SelectionEmpty(w);
        w.doc.Undo().OnEditUndo();
        w.Settle();
        return ended;
    });
}

void BM_UndoOfMove(benchmark::State& state)
{
    Run(
        state,
        [](Window& w) {
            if (!CarryPart(w))
                return false;
            Drop(w);
            w.Settle();
            return w.doc.Undo().CanUndo();
        },
        [](Window& w) { w.Key(Qt::Key_Z, Qt::ControlModifier); }, [](Window& w) { return w.doc.Undo().CanRedo(); });
}

void BM_RedoOfMove(benchmark::State& state)
{
    Run(
        state,
        [](Window& w) {
            if (!CarryPart(w))
                return false;
            Drop(w);
            w.Settle();
            w.Key(Qt::Key_Z, Qt::ControlModifier);
            w.Settle();
            return w.doc.Undo().CanRedo();
        },
        [](Window& w) { w.Key(Qt::Key_Y, Qt::ControlModifier); },
        [](Window& w) {
            const bool done = !w.doc.Undo().CanRedo();
            w.doc.Undo().OnEditUndo();
            w.Settle();
            return done;
        });
}

void BM_Delete(benchmark::State& state)
{
    Run(state, [](Window& w) { return w.SelectPart(); }, [](Window& w) { w.Key(Qt::Key_Delete); },
        [](Window& w) {
            const bool gone = SelectionEmpty(w);
            w.doc.Undo().OnEditUndo();
            w.Settle();
            return gone;
        });
}

void BM_UndoOfDelete(benchmark::State& state)
{
    Run(
        state,
        [](Window& w) {
            if (!w.SelectPart())
                return false;
            w.Key(Qt::Key_Delete);
            w.Settle();
            return w.doc.Undo().CanUndo();
        },
        [](Window& w) { w.Key(Qt::Key_Z, Qt::ControlModifier); }, [](Window& w) { return w.doc.Undo().CanRedo(); });
}

// 数値入力 answered with a relative move of 2.54 mm and OK.
void TypedMove(Window& w)
{
    w.dialogs.onPointIn = [](PointInDialogData& d) {
        d.x = 2.54;
        d.y = 0.0;
        d.moveAction = true;
    };
    w.frame.RunCommand(ID_NUMERIC_MOVE);
}

void BM_TypedMove(benchmark::State& state)
{
    Run(state, [](Window& w) { return w.SelectPart(); }, TypedMove, [](Window& w) {
        const int calls = w.dialogs.calls;
        w.Key(Qt::Key_Escape);
        w.Settle();
        if (w.doc.Undo().CanUndo())
            w.doc.Undo().OnEditUndo();
        w.Settle();
        return calls > 0;
    });
}

void BM_EscAfterTypedMove(benchmark::State& state)
{
    Run(
        state,
        [](Window& w) {
            if (!w.SelectPart())
                return false;
            TypedMove(w);
            w.Settle();
            return true;
        },
        [](Window& w) { w.Key(Qt::Key_Escape); },
        [](Window& w) {
            const bool ended = SelectionEmpty(w);
            if (w.doc.Undo().CanUndo())
                w.doc.Undo().OnEditUndo();
            w.Settle();
            return ended;
        });
}

void BM_ZoomIn(benchmark::State& state)
{
    Run(state, [](Window& w) { w.Fit(); w.Settle(); return true; }, [](Window& w) { w.Key(Qt::Key_PageUp); }, {});
}

void BM_ZoomOut(benchmark::State& state)
{
    Run(
        state,
        [](Window& w) {
            w.Fit();
            w.Settle();
            w.Key(Qt::Key_PageUp);
            w.Settle();
            return true;
        },
        [](Window& w) { w.Key(Qt::Key_PageDown); }, {});
}

void BM_RepaintNothingDone(benchmark::State& state)
{
    Run(state, [](Window& w) { w.Fit(); w.Settle(); return true; }, [](Window&) {}, {});
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The per-step check of a checked build is not what a user waits for.
    setenv("VELTA_CHECK", "0", 0);
    bool scale16 = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scale16") == 0)
            scale16 = true;
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    QApplication app(count, args.data());
    std::string missing;
    if (!InstallQuarnHooks(&missing))
        return 1;
    const std::vector<std::pair<const char*, void (*)(benchmark::State&)>> actions = {
        {"RectangleRelease", BM_RectangleRelease},
        {"EscEndsSelection", BM_EscEndsSelection},
        {"MoveDropClick", BM_MoveDropClick},
        {"UndoOfMove", BM_UndoOfMove},
        {"RedoOfMove", BM_RedoOfMove},
        {"Delete", BM_Delete},
        {"UndoOfDelete", BM_UndoOfDelete},
        {"TypedMove", BM_TypedMove},
        {"EscAfterTypedMove", BM_EscAfterTypedMove},
        {"ZoomIn", BM_ZoomIn},
        {"ZoomOut", BM_ZoomOut},
        {"RepaintNothingDone", BM_RepaintNothingDone},
    };
    // Grouped by board, so that each board is made once.
    std::vector<int> scales = {1, 4};
    if (scale16)
        scales.push_back(16);
    for (int scale : scales)
        for (int nets : {0, 1})
            for (const auto& [name, function] : actions)
                benchmark::RegisterBenchmark(name, function)
                    ->Args({scale, nets})
                    ->ArgNames({"scale", "nets"})
                    ->Unit(benchmark::kMillisecond)
                    ->UseManualTime()
                    ->Iterations(7);
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
