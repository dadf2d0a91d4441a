// Reading part records of hatched surfaces beside other copper (SurfaceParts.h), each at 1, 4 and
// 16 times its size: two triangles hatched along the strip between them (100, 300 and 1,000 mm);
// 250 arcs whose rectangles span a surface of 250, 1,000 and 4,000 mm; 48 circles of radii past
// 1e151 mm up to the largest double beside such a surface; 1, 4 and 16 copies of a surface of 20,000
// fill lines (past ten, the part's fill budget is spent); 250 small circles through
// the middle of a surface of 200, 800 and 3,200 mm hatched at 45 degrees (a window in its middle);
// a surface alone of 306, 1,225 and 4,900 mm (the last at the scan-line limit, 98,000 fill lines),
// and hatched at 45 degrees of 216, 862 and 3,450 mm (as many fill lines); and 100 terminals in and
// beside the window of a surface of 250, 1,000 and 4,000 mm, whose hit tests ask the fill. Then a
// comb of 1 and 2 teeth 4,900 mm long hatched across them (the last near the limit of a part's fill
// lines, 196,000 lines), and 250 pads in the window of a surface with a corner not a number, infinite or
// at 1e305 mm; and runs of 4, 16 and 64 arcs of 10 m radius beside a 10 m surface hatched at 0, 45
// and 90 degrees, their circles across every fill line and their strokes outside. Every record is a few hundred bytes to 16 KB and should read in well under 100 ms,
// growing with the fill lines at most.

#include "bench/OpenedBoard.h"
#include "document/VELTADoc.h"
#include "document/board/Board.h"
#include "model/geometry/Angles.h"
#include "model/items/Arc.h"
#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "tests/support/PartBoard.h"
#include "tests/support/PartRecord.h"
#include "tests/support/SurfaceParts.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace {

using testing_support::PartBoard;

PartBoard& Board()
{
    return testing_support::HookedPartBoard();
}

void ReadRecords(benchmark::State& state, std::unique_ptr<CPart> part)
{
    const std::vector<std::uint8_t> bytes = testing_support::PartRecordBytes(*part, Board().doc);
    for (auto _ : state) {
        std::unique_ptr<CPart> read = testing_support::ReadPartRecord(bytes, Board().doc);
        state.counters["nets"] = static_cast<double>(read->GetNetCount());
        int fill = 0;
        for (POSITION pos = read->GetFirstSurPos(); pos;)
            fill += read->GetNextSur(pos)->GetSurLineCount();
        state.counters["fill"] = fill;
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void BM_DiagonalTrianglesRecordRead(benchmark::State& state)
{
    ReadRecords(state, testing_support::DiagonalTriangles(Board(), static_cast<double>(state.range(0))));
}
BENCHMARK(BM_DiagonalTrianglesRecordRead)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ArcsAroundSurfaceRecordRead(benchmark::State& state)
{
    ReadRecords(state, testing_support::ArcsAroundSurface(Board(), static_cast<double>(state.range(0))));
}
BENCHMARK(BM_ArcsAroundSurfaceRecordRead)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_HugestCirclesBesideSurfaceRecordRead(benchmark::State& state)
{
    ReadRecords(state, testing_support::HugestCirclesBesideSurface(Board(), static_cast<double>(state.range(0))));
}
BENCHMARK(BM_HugestCirclesBesideSurfaceRecordRead)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_CopiesOfAFineHatchRecordRead(benchmark::State& state)
{
    ReadRecords(state, testing_support::CopiesOfAFineHatch(Board(), static_cast<int>(state.range(0))));
}
BENCHMARK(BM_CopiesOfAFineHatchRecordRead)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_CirclesOnTurnedSurfaceRecordRead(benchmark::State& state)
{
    ReadRecords(state, testing_support::CirclesOnTurnedSurface(Board(), static_cast<double>(state.range(0))));
}
BENCHMARK(BM_CirclesOnTurnedSurfaceRecordRead)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);

void BM_SurfaceAloneRecordRead(benchmark::State& state)
{
    ReadRecords(state, testing_support::SurfaceAlone(Board(), static_cast<double>(state.range(0))));
}
BENCHMARK(BM_SurfaceAloneRecordRead)->Arg(306)->Arg(1225)->Arg(4900)->Unit(benchmark::kMillisecond);

void BM_TurnedSurfaceAloneRecordRead(benchmark::State& state)
{
    ReadRecords(state, testing_support::SurfaceAlone(Board(), static_cast<double>(state.range(0)), 0.25 * kPi));
}
BENCHMARK(BM_TurnedSurfaceAloneRecordRead)->Arg(216)->Arg(862)->Arg(3450)->Unit(benchmark::kMillisecond);

void BM_TerminalsInASurfaceWindowRecordRead(benchmark::State& state)
{
    ReadRecords(state, testing_support::TerminalsInASurfaceWindow(Board(), static_cast<double>(state.range(0))));
}
BENCHMARK(BM_TerminalsInASurfaceWindowRecordRead)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_CombAloneRecordRead(benchmark::State& state)
{
    ReadRecords(state, testing_support::CombAlone(Board(), 4900.0, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_CombAloneRecordRead)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_FarCornerSurfaceRecordRead(benchmark::State& state)
{
    const double far[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e305};
    ReadRecords(state, testing_support::FarCornerSurfaceBesidePads(Board(), static_cast<double>(state.range(1)),
                                                                   far[state.range(0)]));
}
BENCHMARK(BM_FarCornerSurfaceRecordRead)
    ->Args({0, 1000})
    ->Args({1, 1000})
    ->Args({2, 1000})
    ->Args({2, 4000})
    ->Unit(benchmark::kMillisecond);

// A 10 m square hatched at the angle (degrees) and a run of arcs of 10 m radius about its corner, 1 mm
// apart, each the half turn away from the square (clockwise from 0 to 180 degrees): their circles
// cross every fill line, their strokes none.
std::unique_ptr<CPart> ArcRunBesideTenMetreSurface(int arcs, double degrees)
{
    constexpr double kSide = 1e4;
    std::unique_ptr<CPart> part = testing_support::BoardPart(Board());
    part->NewSur(testing_support::PolygonSurface({CDPoint(0, 0), CDPoint(kSide, 0), CDPoint(kSide, kSide),
                                                  CDPoint(0, kSide)},
                                                 PartBoard::kTrack, degrees * kDegToRad))
        ->SetLayerNo(PartBoard::kTop);
    for (int k = 0; k < arcs; ++k)
        part->NewArc(CArc(CDPoint(0, 0), kSide + k, 0.0, kPi, ARC_CW, PartBoard::kTrack))->SetLayerNo(PartBoard::kTop);
    testing_support::AddFirstTerminal(*part);
    return part;
}

void BM_ArcRunBesideTenMetreSurfaceRecordRead(benchmark::State& state)
{
    ReadRecords(state, ArcRunBesideTenMetreSurface(static_cast<int>(state.range(0)), static_cast<double>(state.range(1))));
}
BENCHMARK(BM_ArcRunBesideTenMetreSurfaceRecordRead)
    ->ArgsProduct({{4, 16, 64}, {0, 45, 90}})
    ->Unit(benchmark::kMillisecond);

// A board of `parts` placed parts, each holding a square surface of 10 m on the top wiring layer,
// hatched at the angle (degrees) with the turret of the board's table (3: 0.2 mm, 55,556 fill lines
// each; 10: 1.0 mm), and terminal 1 on its corner: the board file of 20 parts is about 16 KB. The
// board is made apart (OpenedBoard.h), so that nothing of its fill is in this process.
void FillTenMetreHatchedParts(CVELTADoc& doc, int parts, int turret, double degrees)
{
    constexpr double kSide = 1e4;
    auto& b = doc.GetBoard();
    const int term = b.GetPartLayer(PL_TERM).layerA;
    CSheet* viaParts = b.GetBoardSheet(LAYER_MAX);
    for (int i = 0; i < parts; ++i) {
        CPart part(CDPoint(0, 0), CDRect(0, 0, kSide, kSide), 1, 0, 0.0, 0);
        part.SetPartName("PLANE");
        part.NewSur(testing_support::PolygonSurface(
                        {CDPoint(0, 0), CDPoint(kSide, 0), CDPoint(kSide, kSide), CDPoint(0, kSide)}, turret,
                        degrees * kDegToRad))
            ->SetLayerNo(0);
        part.NewTer(CDPoint(0, 0), CText("1", CDPoint(0, 0), 0))->SetLayerNo(term);
        part.Offset(CDPoint(10.0 * i, 0.0), true);
        part.ModifyType(PART_PLACED, PART_PLACED);
        viaParts->NewPart(part);
    }
}

std::unique_ptr<bench::OpenedBoard> TenMetreHatchedPartsBoard(const benchmark::State& state)
{
    const int parts = static_cast<int>(state.range(0));
    const int turret = static_cast<int>(state.range(1));
    return std::make_unique<bench::OpenedBoard>(
        "hatched-" + std::to_string(parts) + "-" + std::to_string(turret) + "-" + std::to_string(state.range(2)),
        [&](CVELTADoc& doc) { FillTenMetreHatchedParts(doc, parts, turret, static_cast<double>(state.range(2))); },
        bench::OpenedBoard::MadeApart{});
}

long PartFillLines(CVELTADoc& doc)
{
    long fill = 0;
    CSheet* viaParts = doc.GetBoard().GetBoardSheet(LAYER_MAX);
    for (POSITION pos = viaParts->GetFirstPartPos(); pos;) {
        CPart* part = viaParts->GetNextPart(pos);
        for (POSITION s = part->GetFirstSurPos(); s;)
            fill += part->GetNextSur(s)->GetSurLineCount();
    }
    return fill;
}

// Each open the first of a process (a child of this one, which never opened the board): the
// processor time of the open there.
void BM_OpenTenMetreHatchedPartsFirst(benchmark::State& state)
{
    const std::unique_ptr<bench::OpenedBoard> board = TenMetreHatchedPartsBoard(state);
    long fill = 0;
    for (auto _ : state) {
        const bench::OpenedBoard::ApartOpen opened = board->OpenApart(PartFillLines);
        if (opened.seconds < 0) {
            state.SkipWithError("open failed");
            break;
        }
        state.SetIterationTime(opened.seconds);
        fill = opened.looked;
    }
    state.counters["fill"] = static_cast<double>(fill);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(board->Folder() / "board.vbd"));
}
BENCHMARK(BM_OpenTenMetreHatchedPartsFirst)
    ->ArgsProduct({{1, 20}, {3, 10}, {0, 45}})
    ->ArgNames({"parts", "turret", "deg"})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The same boards opened one after another in this process.
void BM_OpenTenMetreHatchedPartsAgain(benchmark::State& state)
{
    const std::unique_ptr<bench::OpenedBoard> board = TenMetreHatchedPartsBoard(state);
    long fill = 0;
    for (auto _ : state) {
        std::unique_ptr<CVELTADoc> doc = board->Open();
        if (!doc) {
            state.SkipWithError("open failed");
            break;
        }
        state.PauseTiming();
        fill = PartFillLines(*doc);
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["fill"] = static_cast<double>(fill);
}
BENCHMARK(BM_OpenTenMetreHatchedPartsAgain)
    ->ArgsProduct({{1, 20}, {3, 10}, {0, 45}})
    ->ArgNames({"parts", "turret", "deg"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
