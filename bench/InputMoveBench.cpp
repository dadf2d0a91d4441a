// The input work of one mouse move on the board view, without painting: a selection of 10,000
// tracks (times 1, 4 and 16) carried rigidly, and a floating line of line input following the
// cursor. The view behind the input machine is a stand-in that only counts repaint requests.

#include "app/BoardInput.h"
#include "document/VELTADoc.h"
#include "document/file/BoardFileIO.h"
#include "document/toolbar/ToolBarState.h"
#include "model/items/Line.h"
#include "model/sheet/Sheet.h"
#include "model/startup/Startup.h"
#include "platform/Profile.h"
#include "tests/support/FakeViewPort.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// The profile is in place before the document reads it.
struct ProfileScope
{
    ProfileScope() { platform::SetProfile(&profile); }
    ~ProfileScope() { platform::SetProfile(nullptr); }
    platform::MemoryProfile profile;
};

struct Board
{
    // Loads the settings from the source tree's resources file, then sets a 400 by 300 board and a
    // 0.1 pitch grid as grid 0 and makes it current.
    Board()
    {
        const auto master = std::filesystem::path(VELTA_SOURCE_DIR) / "resources" / "velta.bpf";
        doc.GetBoard().GetSettingFile().SetPath(master.string());
        doc.BoardIO().LoadSettings();
        doc.GetBoard().SetBoardSize(CDSize(400.0, 300.0));
        tagGRID grid;
        grid.xPitch = grid.yPitch = 0.1;
        doc.GetBoard().SetGrid(0, grid);
        doc.GetBoard().SetCurrentGrid(0);
    }
    // Declared before doc, so the profile is set before the document is built and cleared only
    // after it is destroyed.
    ProfileScope scope;
    CVELTADoc doc;
};

// Carries every track of the first wiring layer rigidly; each timed iteration is one mouse move.
void BM_RigidMove(benchmark::State& state)
{
    Board board;
    const int count = static_cast<int>(state.range(0));
    const int layer = board.doc.GetBoard().GetWireLayerList().front();
    board.doc.ToolBar().SelectLayer(layer);
    CSheet* sheet = board.doc.GetBoard().GetBoardSheet(layer);
    // Tracks sit 200 to a row at a 1.9 pitch and rows wrap after 280, so x stays within 5 to 384.6
    // and y within 5 to 284; at 160,000 tracks, i = 56,000 lands on row 0 again, and later tracks
    // overlap earlier ones.
    for (int i = 0; i < count; ++i) {
        const double x = 5.0 + (i % 200) * 1.9;
        const double y = 5.0 + (i / 200 % 280) * 1.0;
        sheet->StoreCopy(CLine(CDPoint(x, y), CDPoint(x + 1.5, y), 20, 0));
    }
    FakeViewPort port;
    BoardInput input(board.doc.Session(), port);
    // Selecting all, then pressing and releasing at one point, must leave the input in rigid
    // moving; otherwise the benchmark is skipped, not timed.
    input.OnSelectAll();
    input.OnLButtonDown(board_input::MK_LBUTTON, CPoint(1000, 1000));
    input.OnLButtonUp(0, CPoint(1000, 1000));
    if (input.m_nCommand != board_input::kMoving || input.m_bTrackRect != 1) {
        state.SkipWithError("the selection does not move rigidly");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        ++step;
        // Alternates x between 1000 and 1010, so every move has a non-zero offset from the last.
        input.OnMouseMove(0, CPoint(1000 + (step & 1) * 10, 1000));
    }
    state.counters["items"] = count;
    // The fake port only counts repaint requests; this is their average per move.
    state.counters["repaints/move"] =
        static_cast<double>(port.repaints) / static_cast<double>(state.iterations());
}

void BM_FloatingLine(benchmark::State& state)
{
    Board board;
    const int count = static_cast<int>(state.range(0));
    const int layer = board.doc.GetBoard().GetWireLayerList().front();
    board.doc.ToolBar().SelectLayer(layer);
    CSheet* sheet = board.doc.GetBoard().GetBoardSheet(layer);
    for (int i = 0; i < count; ++i) {
        const double x = 5.0 + (i % 200) * 1.9;
        const double y = 5.0 + (i / 200 % 280) * 1.0;
        sheet->StoreCopy(CLine(CDPoint(x, y), CDPoint(x + 1.5, y), 20, 0));
    }
    FakeViewPort port;
    BoardInput input(board.doc.Session(), port);
    // Starts line input; the click at 1005,1005 fixes the line's start, and later moves drag its
    // floating end.
    input.OnInputCommand(ID_INPUT_LINE);
    input.OnLButtonDown(board_input::MK_LBUTTON, CPoint(1005, 1005));
    input.OnLButtonUp(0, CPoint(1005, 1005));
    int step = 0;
    for (auto _ : state) {
        ++step;
        // x cycles through eight offsets and y through four, so consecutive positions always
        // differ.
        input.OnMouseMove(0, CPoint(1500 + (step & 7) * 10, 1200 + (step & 3) * 10));
    }
    state.counters["repaints/move"] =
        static_cast<double>(port.repaints) / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(BM_RigidMove)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloatingLine)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // The document copies items through the model's registered kinds.
    std::string missing;
    // Without the hooks the document cannot copy items, so the program exits with 1 before any
    // benchmark runs.
    if (!InstallQuarnHooks(&missing))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
