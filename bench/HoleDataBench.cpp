// The hole list and the hole chart on the synthetic board as a user has it (OpenedBoard.h; at
// scale 1 about 20,000 via holes and the parts' holes): the gathering with its plating test and
// sort, the tool table, and the chart's clearance check; and the drill side of the CAM output.
// Arguments: the board's scale (1, 4, 16).

#include "app/CamCommands.h"
#include "bench/OpenedBoard.h"
#include "bench/SyntheticBoard.h"
#include "document/VELTADoc.h"
#include "document/board/Board.h"
#include "document/cam/CamOutChoice.h"
#include "document/holes/HoleChart.h"
#include "document/holes/HoleList.h"
#include "document/parts/PlacedParts.h"
#include "model/items/Hole.h"
#include "model/items/Part.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetOrder.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// The board with its parts placed, so their drills are gathered and tested for plating too.
struct HoleBoard
{
    explicit HoleBoard(int scale) : board(scale), doc(&board.Doc())
    {
        // As the CAM output command does.
        doc->Parts().BuildPartList(true);
        flags.fill(0);
        flags[static_cast<std::size_t>(board.HoleLayer())] = 1;
    }

    // The holes the chart gets, unsorted: the vias' and the placed parts'.
    void CopyHoles(CSheet& out)
    {
        CSheet* viaParts = doc->GetBoard().GetBoardSheet(LAYER_MAX);
        for (POSITION pos = viaParts->GetFirstViaPos(); pos;)
            out.NewHole(viaParts->GetNextVia(pos)->GetHole());
        for (CPart* part : doc->GetBoard().GetPartList())
            for (POSITION pos = part->GetFirstHolePos(); pos;)
                out.NewHole(*part->GetNextHole(pos));
    }

    bench::OpenedBoard board;
    CVELTADoc* doc;
    std::array<int, LAYER_MAX> flags{};
};

// Gathering, plating and the sort of the gathered holes.
void BM_MakeHoleList(benchmark::State& state)
{
    HoleBoard b(static_cast<int>(state.range(0)));
    int holes = 0;
    for (auto _ : state) {
        CSheet out(SHEET_WORK);
        holes = b.doc->Holes().MakeHoleList(b.flags.data(), &out, 240);
    }
    state.counters["holes"] = holes;
}
BENCHMARK(BM_MakeHoleList)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every hole's plating found afresh, as opening and saving the board find it.
void BM_BoardPlating(benchmark::State& state)
{
    HoleBoard b(static_cast<int>(state.range(0)));
    for (auto _ : state)
        b.doc->Holes().FindBoardPlating();
    long plated = 0;
    for (CPart* part : b.doc->GetBoard().GetPartList())
        for (POSITION pos = part->GetFirstHolePos(); pos;)
            plated += part->GetNextHole(pos)->IsThroughHole() ? 1 : 0;
    state.counters["plated"] = static_cast<double>(plated);
}
BENCHMARK(BM_BoardPlating)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);

// The sheet's sort alone on the same holes, unsorted: what of the gathering is the sort's.
void BM_SortHoleOnly(benchmark::State& state)
{
    HoleBoard b(static_cast<int>(state.range(0)));
    CSheet holes(SHEET_WORK);
    for (auto _ : state) {
        state.PauseTiming();
        holes.DeleteContents();
        b.CopyHoles(holes);
        state.ResumeTiming();
        SheetOrder(holes).SortHole();
    }
}
BENCHMARK(BM_SortHoleOnly)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);

// The chart's symbols and clearance check on the gathered holes.
void BM_HoleChartCheck(benchmark::State& state)
{
    HoleBoard b(static_cast<int>(state.range(0)));
    CSheet holes(SHEET_WORK);
    b.CopyHoles(holes);
    tagHOLEDATA data;
    data.codeLayer = 40;
    data.code = {1.0, 0.5, 0.5, 0.0};
    data.tableLayer = -1;
    data.error = true;
    data.errorText = "ERR";
    data.errorValue = 0.3;
    for (auto _ : state)
        b.doc->HoleCharts().RunHoleChart(data, holes);
    state.counters["holes"] = holes.GetKindCount(KIND_HOLE);
    state.counters["marks"] = b.doc->GetBoard().GetBoardSheet(40)->GetItemCount();
}
BENCHMARK(BM_HoleChartCheck)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);

// The drill side of the CAM output: the drill file of the hole layer with its two drill lists and
// its report. The first output on the opened board, and ("Again") one after another output, when
// the parts' bounds and the sheets' indexes that the first one made are there.
void DrillOutput(benchmark::State& state, bool again)
{
    HoleBoard b(static_cast<int>(state.range(0)));
    const std::filesystem::path folder = b.board.Folder();
    CamOutChoice choice;
    choice.boardFolder = folder.string();
    tagGERBAR g;
    g.absolute = 1;
    g.metric = 1;
    g.scale = 1.0;
    g.endOfBlock = '\n';
    g.endCode = "M02";
    g.toolDigits = 2;
    choice.records = {tagGERBAR{}, g};
    choice.settings.drill.number = 3;
    choice.settings.drill.outputs = {"1:drill:board.drl:" + std::to_string(b.board.HoleLayer() + 1)};
    choice.settings.drillYes1 = true;
    choice.settings.drillText1 = "hst";
    choice.settings.drillYes2 = true;
    choice.settings.drillText2 = "hst";
    if (again)
        RunCamOutput(*b.doc, 1, choice);
    for (auto _ : state)
        RunCamOutput(*b.doc, 1, choice);
    state.counters["drill_bytes"] = static_cast<double>(std::filesystem::file_size(folder / "board.drl"));
    // Equal hashes before and after a change of the writer: the same drill file, lists and tools.
    std::uint32_t hash = 2166136261u;
    for (const char* name : {"board.drl", "board.hst", "vtdril.txt"}) {
        std::ifstream in(folder / name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        hash = bench::Fnv1a(bytes.data(), bytes.size(), hash);
    }
    long hits = 0;
    for (const tagTCODE& tool : b.doc->Holes().GetTCodeTable())
        hits += tool.hitCount;
    state.counters["hits"] = static_cast<double>(hits);
    state.SetLabel("hash " + std::to_string(hash));
}
void BM_DrillOutput(benchmark::State& state)
{
    DrillOutput(state, false);
}
BENCHMARK(BM_DrillOutput)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DrillOutputAgain(benchmark::State& state)
{
    DrillOutput(state, true);
}
BENCHMARK(BM_DrillOutputAgain)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);

// Opening a board of n holes on a 2.54 mm grid, every other one on a land of the top wiring layer
// and every other row on a track of the bottom one (a quarter of the holes stay bare). The holes lie either on the top layer's own sheet or
// on the contour layer (no wiring layer): the plating pass that every open runs should cost about
// the same either way, as marking a hole must not make the next one rebuild its sheet's index.
// Arguments: the number of holes, and 1 for holes on the wiring layer.
void BM_OpenHoleBoard(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const bool onWiring = state.range(1) != 0;
    constexpr int kContourLayer = 29, kLand = 15, kTrack = 5;
    constexpr double kPitch = 2.54;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    bench::OpenedBoard board("holes-" + std::to_string(count) + "-" + std::to_string(state.range(1)),
                             [&](CVELTADoc& doc) {
                                 Board& b = doc.GetBoard();
                                 CSheet* holes = b.GetBoardSheet(onWiring ? 0 : kContourLayer);
                                 for (int i = 0; i < count; ++i) {
                                     const CDPoint at(5.0 + (i % side) * kPitch, 5.0 + (i / side) * kPitch);
                                     holes->NewHole(at, 0.8, true, 0.0, 0.0, 0.0);
                                     if (i % 2 == 0)
                                         b.GetBoardSheet(0)->NewLand(at, kLand);
                                 }
                                 for (int row = 0; row < side; row += 2) {
                                     const double y = 5.0 + row * kPitch;
                                     b.GetBoardSheet(1)->NewLine(CDPoint(5.0, y),
                                                                 CDPoint(5.0 + (side - 1) * kPitch, y), kTrack, 0);
                                 }
                             });
    board.TakeDoc().reset();
    long plated = 0;
    for (auto _ : state) {
        std::unique_ptr<CVELTADoc> doc = board.Open();
        if (!doc) {
            state.SkipWithError("open failed");
            break;
        }
        state.PauseTiming();
        plated = 0;
        CSheet* holes = doc->GetBoard().GetBoardSheet(onWiring ? 0 : kContourLayer);
        for (POSITION pos = holes->GetFirstHolePos(); pos;)
            plated += holes->GetNextHole(pos)->IsThroughHole() ? 1 : 0;
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["plated"] = static_cast<double>(plated);
}
BENCHMARK(BM_OpenHoleBoard)
    ->ArgsProduct({{1000, 4000, 16000}, {1, 0}})
    ->ArgNames({"holes", "wiring"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
