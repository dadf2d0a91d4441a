// The terminal ids of a part: an ordinary through-hole footprint at 1, 4 and 16 times its base
// size (64 pins with their pads on both sides, holes, stubs, traces between pins, rounded traces,
// pours, vias, copper texts and a silk outline), recomputed as a read does and read through the
// part record; and records of concentric copper circles of radius 10^8 mm, 1 mm apart, read through
// the part record: 16 of them in about a kilobyte, then 256, 1,024 and 16,384 (about a megabyte).
// All should grow about as n log n; the 16 circles read in well under a millisecond.
// Then records of crafted geometry at 1, 4 and 16 times a base count (ExtremeParts.h): a line whose
// extent overflows a double among 24 x n tracks, 4 x n arcs of radius 2e150, 8 x n negative-radius
// arcs beside 8 x n arcs of many chords, and 50 x n circles over a 1,000 mm filled surface. Each
// should read in time about proportional to its size: a record of up to 16 KB in under 100 ms.
// Lines of far ends across a hatched surface of 10 m, 40 and 399 of them, and 16 x n arcs about
// centres beyond 1e300 beside such a surface: each record in well under 100 ms, most of it the fill.

#include "model/geometry/Angles.h"
#include "model/items/Arc.h"
#include "model/items/Part.h"
#include "model/items/PartTerminalIds.h"
#include "model/startup/Startup.h"
#include "platform/Archive.h"
#include "tests/support/ArcParts.h"
#include "tests/support/BoardItems.h"
#include "tests/support/ExtremeParts.h"
#include "tests/support/FootprintParts.h"
#include "tests/support/PartBoard.h"
#include "tests/support/PartRecord.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

// The footprint's copper texts are measured with a TrueType face; fontconfig loses a few bytes while
// it parses its configuration files, which the sanitizer build's run with the tests would report
// (the stack of that allocation ends in the library itself, so the whole library is excused).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using testing_support::PartBoard;

PartBoard& Board()
{
    return testing_support::HookedPartBoard();
}

// The copper and terminal items of the part.
int Items(const CPart& part)
{
    int n = 0;
    for (int kind : {KIND_LINE, KIND_ARC, KIND_LAND, KIND_HOLE, KIND_VIA, KIND_SUR, KIND_TEXT, KIND_TER})
        n += part.GetKindCount(kind);
    return n;
}

std::vector<std::uint8_t> Record(CPart& part)
{
    return testing_support::PartRecordBytes(part, Board().doc);
}

void ReadRecord(const std::vector<std::uint8_t>& bytes, benchmark::State& state)
{
    state.counters["nets"] = static_cast<double>(testing_support::ReadPartRecord(bytes, Board().doc)->GetNetCount());
}

void BM_FootprintTerminalIds(benchmark::State& state)
{
    std::unique_ptr<CPart> part =
        testing_support::ThroughHoleFootprint(Board(), static_cast<int>(state.range(0)));
    for (auto _ : state)
        PartTerminalIds(*part).ReCalcTerID(&Board().doc);
    state.counters["items"] = Items(*part);
    state.counters["nets"] = static_cast<double>(part->GetNetCount());
    state.SetComplexityN(Items(*part));
}
BENCHMARK(BM_FootprintTerminalIds)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Complexity();

void BM_FootprintRecordRead(benchmark::State& state)
{
    std::unique_ptr<CPart> part =
        testing_support::ThroughHoleFootprint(Board(), static_cast<int>(state.range(0)));
    const std::vector<std::uint8_t> bytes = Record(*part);
    for (auto _ : state)
        ReadRecord(bytes, state);
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.SetComplexityN(Items(*part));
}
BENCHMARK(BM_FootprintRecordRead)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ConcentricCirclesRecordRead(benchmark::State& state)
{
    std::unique_ptr<CPart> part =
        testing_support::ConcentricCircles(Board(), static_cast<int>(state.range(0)), 1e8, 1.0);
    const std::vector<std::uint8_t> bytes = Record(*part);
    for (auto _ : state)
        ReadRecord(bytes, state);
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ConcentricCirclesRecordRead)
    ->Arg(16)
    ->Arg(256)
    ->Arg(1024)
    ->Arg(16384)
    ->Unit(benchmark::kMillisecond);

void ReadCrafted(benchmark::State& state, std::unique_ptr<CPart> part)
{
    const std::vector<std::uint8_t> bytes = Record(*part);
    for (auto _ : state)
        ReadRecord(bytes, state);
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["items"] = Items(*part);
}

void BM_LineOverEveryDoubleRecordRead(benchmark::State& state)
{
    ReadCrafted(state, testing_support::LineOverEveryDouble(Board(), 24 * static_cast<int>(state.range(0))));
}
BENCHMARK(BM_LineOverEveryDoubleRecordRead)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_HugeRadiusArcsRecordRead(benchmark::State& state)
{
    ReadCrafted(state, testing_support::HugeRadiusArcs(Board(), 4 * static_cast<int>(state.range(0))));
}
BENCHMARK(BM_HugeRadiusArcsRecordRead)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_NegativeRadiusArcsRecordRead(benchmark::State& state)
{
    ReadCrafted(state, testing_support::NegativeRadiusArcs(Board(), 8 * static_cast<int>(state.range(0))));
}
BENCHMARK(BM_NegativeRadiusArcsRecordRead)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_CirclesOverSurfaceRecordRead(benchmark::State& state)
{
    ReadCrafted(state, testing_support::CirclesOverSurface(Board(), 50 * static_cast<int>(state.range(0))));
}
BENCHMARK(BM_CirclesOverSurfaceRecordRead)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

// 40 and 399 lines whose ends lie at 1e308, the largest double or infinity across a 10 m surface
// hatched at 45 degrees (about 78,000 fill lines): 40 of them in a record of about 2 KB.
void BM_FarLinesAcrossAHatchRecordRead(benchmark::State& state)
{
    ReadCrafted(state, testing_support::FarLinesAcrossAHatch(Board(), static_cast<int>(state.range(0)), 1e4));
}
BENCHMARK(BM_FarLinesAcrossAHatchRecordRead)->Arg(40)->Arg(399)->Unit(benchmark::kMillisecond);

// 16, 64 and 256 arcs about centres beyond 1e300 (ExtremeParts.h) over a surface of 10 m hatched at
// 0 and 45 degrees: of every kind, and of one (circles 1e287 mm beside the fill, apart from each
// other, each tested against the fill on its own). 256 of them in a record of about 16 KB, in well
// under 100 ms.
void BM_FarCentreArcsOverAHatchRecordRead(benchmark::State& state)
{
    const int arcs = 16 * static_cast<int>(state.range(0));
    const double degrees = static_cast<double>(state.range(1));
    ReadCrafted(state, testing_support::FarCentreArcsOverAHatch(Board(), arcs, 1e4, degrees,
                                                                static_cast<int>(state.range(2))));
}
BENCHMARK(BM_FarCentreArcsOverAHatchRecordRead)
    ->ArgsProduct({{1, 4, 16}, {0, 45}, {-1, 10}})
    ->Unit(benchmark::kMillisecond);

void BM_ThinTurretArcsRecordRead(benchmark::State& state)
{
    ReadCrafted(state, testing_support::ThinTurretArcs(Board(), static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ThinTurretArcsRecordRead)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

void BM_RepeatedCirclesRecordRead(benchmark::State& state)
{
    ReadCrafted(state, testing_support::RepeatedConcentricCircles(Board(), static_cast<int>(state.range(0))));
}
BENCHMARK(BM_RepeatedCirclesRecordRead)->Arg(7)->Arg(28)->Arg(112)->Unit(benchmark::kMillisecond);

// Huge circles about one centre, each 0.1 µm (within the filter's room for rounding) or 1 nm (within
// a hundredth of it) outside the one before: 16, 64 and 256 of them (16 KB).
void BM_HugeCirclesAlongEachOtherRecordRead(benchmark::State& state)
{
    const double gap = state.range(1) == 0 ? 1e-4 : 1e-6;
    ReadCrafted(state, testing_support::HugeCirclesAlongEachOther(Board(), static_cast<int>(state.range(0)), gap));
}
BENCHMARK(BM_HugeCirclesAlongEachOtherRecordRead)
    ->ArgsProduct({{16, 64, 256}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// One contact test of two huge arcs (radius 10^8 mm, each tens of thousands of chords): circles
// 1 mm apart about one centre; arcs of two circles whose centres lie 5 mm apart, one over the
// places where the circles cross, the other short of them; and an arc that touches the other a
// quarter turn into its sweep; and circles about one centre whose copper comes within the rounding
// of the contact test of touching, 0.1 µm apart (the filter narrowed after a few dozen chords) and
// 1 nm apart (runs of chords judged whole on their geometry after a few dozen more); and hairlines a little more than a
// hair's hit reach apart.
void BM_HugeArcContact(benchmark::State& state)
{
    PartBoard& board = Board();
    const double r = 1e8;
    struct Pair
    {
        CArc a, b;
    };
    const Pair pairs[] = {
        {CArc(CDPoint(0, 0), r, 0.0, 0.0, 0, PartBoard::kTrack),
         CArc(CDPoint(0, 0), r + 1.0, 0.0, 0.0, 0, PartBoard::kTrack)},
        {CArc(CDPoint(0, 0), r, kPi / 3, 5 * kPi / 3, 0, PartBoard::kTrack),
         CArc(CDPoint(5, 0), r, 100 * kDegToRad, 260 * kDegToRad, 0, PartBoard::kTrack)},
        {CArc(CDPoint(0, 0), r, 0.0, 3.0, 0, PartBoard::kTrack),
         CArc(CDPoint(0, 2 * r + 0.1), r, 4.5, 5.0, 0, PartBoard::kTrack)},
        {CArc(CDPoint(0, 0), r, 0.0, 0.0, 0, PartBoard::kTrack),
         CArc(CDPoint(0, 0), r + 0.2 + 1e-4, 0.0, 0.0, 0, PartBoard::kTrack)},
        {CArc(CDPoint(0, 0), r, 0.0, 0.0, 0, PartBoard::kTrack),
         CArc(CDPoint(0, 0), r + 0.2 + 1e-6, 0.0, 0.0, 0, PartBoard::kTrack)},
        {CArc(CDPoint(0, 0), r, 0.0, 0.0, 0, 0), CArc(CDPoint(0, 0), r + 0.0251, 0.0, 0.0, 0, 0)},
    };
    Pair pair = pairs[state.range(0)];
    testing_support::OnBoard(pair.a, board.topSheet);
    testing_support::OnBoard(pair.b, board.topSheet);
    int touching = 0;
    for (auto _ : state)
        touching = pair.a.CheckShort(&pair.b);
    state.counters["touching"] = touching;
}
BENCHMARK(BM_HugeArcContact)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
