// Cut, copy and paste of selected tracks through the board view and the system clipboard
// (100,000 tracks times 1, 4 and 16). Each iteration times one command on a fresh selection.

#include "app/BoardInput.h"
#include "app/VELTAView.h"
#include "app/ViewEdit.h"
#include "document/VELTADoc.h"
#include "document/file/BoardFileIO.h"
#include "document/select/Selection.h"
#include "document/toolbar/ToolBarState.h"
#include "model/items/Line.h"
#include "model/sheet/Sheet.h"
#include "model/startup/Startup.h"
#include "platform/Messages.h"
#include "platform/Profile.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Base track count, multiplied by the scale argument: 1, 4 and 16 give 100,000, 400,000 and
// 1,600,000 tracks.
constexpr int kTracks = 100000;

// Installs a memory profile and a recording message service for as long as it lives; as the first
// member of ClipboardBoard it is made before the document and destroyed after it.
struct Scope
{
    Scope()
    {
        platform::SetProfile(&profile);
        platform::SetMessageService(&messages);
    }
    ~Scope()
    {
        platform::SetMessageService(nullptr);
        platform::SetProfile(nullptr);
    }
    platform::MemoryProfile profile;
    platform::RecordingMessages messages;
};

struct ClipboardBoard
{
    // Loads the master settings, sizes the board, selects the first wiring layer and fills it
    // before the view is made, so the view starts on a full board.
    explicit ClipboardBoard(int count)
    {
        const auto master = std::filesystem::path(VELTA_SOURCE_DIR) / "resources" / "velta.bpf";
        doc.GetBoard().GetSettingFile().SetPath(master.string());
        doc.BoardIO().LoadSettings();
        doc.GetBoard().SetBoardSize(CDSize(1000.0, 1000.0));
        layer = doc.GetBoard().GetWireLayerList().front();
        doc.ToolBar().SelectLayer(layer);
        Fill(count);
        view = std::make_unique<CVELTAView>(doc.Session());
        view->resize(1000, 800);
        view->OnInitialUpdate();
    }
    void Fill(int count)
    {
        CSheet* sheet = doc.GetBoard().GetBoardSheet(layer);
        for (int i = 0; i < count; ++i) {
            // Rows of 400 tracks 2.4 apart, rows 0.24 apart; at scale 16 the 4,000 rows reach y =
            // 5 + 3999 * 0.24 = 964.76, inside the 1000 x 1000 board, and only then would the row
            // index wrap.
            const double x = 5.0 + (i % 400) * 2.4;
            const double y = 5.0 + (i / 400 % 4000) * 0.24;
            sheet->StoreCopy(CLine(CDPoint(x, y), CDPoint(x + 2.0, y), 20, 0));
        }
    }
    void SelectAll()
    {
        // Cancel first so each select all starts from nothing left by the previous command.
        view->OnViewCommand(ID_CANCEL);
        view->OnViewCommand(ID_SELECT_ALL);
    }
    Scope scope;
    CVELTADoc doc;
    int layer = 0;
    std::unique_ptr<CVELTAView> view;
};

void BM_Copy(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0)) * kTracks;
    ClipboardBoard board(count);
    for (auto _ : state) {
        state.PauseTiming();
        board.SelectAll();
        state.ResumeTiming();
        board.view->OnViewCommand(ID_EDIT_COPY);
    }
    state.counters["tracks"] = count;
}

void BM_Cut(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0)) * kTracks;
    ClipboardBoard board(count);
    for (auto _ : state) {
        state.PauseTiming();
        // A cut leaves the board empty, so it is filled again, outside the timed part, before the
        // next cut.
        if (board.doc.Select().CountItems(SheetSet::Board, 0) == 0)
            board.Fill(count);
        board.SelectAll();
        state.ResumeTiming();
        board.view->OnViewCommand(ID_EDIT_CUT);
    }
    state.counters["tracks"] = count;
}

void BM_Paste(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0)) * kTracks;
    ClipboardBoard board(count);
    board.SelectAll();
    board.view->OnViewCommand(ID_EDIT_COPY);
    // The copy leaves everything selected; clearing it makes the first paste start from an empty
    // selection.
    board.doc.Select().ClearSheets(SheetSet::Board, true);
    for (auto _ : state) {
        state.PauseTiming();
        board.view->OnViewCommand(ID_CANCEL);
        state.ResumeTiming();
        board.view->Edit().OnEditPaste(false, false);
    }
    // The pasted tracks stay selected, so the selection must hold exactly one copy of every track.
    if (board.doc.Select().CountItems(SheetSet::Selection, 0) != count)
        state.SkipWithError("the paste did not bring every track");
    state.counters["tracks"] = count;
}

} // namespace

// Two iterations at each scale, since one command on 1,600,000 tracks takes long.
BENCHMARK(BM_Copy)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Cut)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Paste)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    // The last argument 0 keeps a platform the user already set; offscreen lets the view run
    // without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    std::string missing;
    // Without the hooks the document cannot copy items, so the run stops with 1.
    if (!InstallQuarnHooks(&missing))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
