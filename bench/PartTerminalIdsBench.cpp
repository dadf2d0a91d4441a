// The terminal ids of a part: an ordinary through-hole footprint at 1, 4 and 16 times its base
// size (64 pins with their pads on both sides, holes, stubs, traces between pins, rounded traces,
// pours, vias, copper texts and a silk outline), recomputed as a read does and read through the
// part record; and records of concentric copper circles of radius 10^8 mm, 1 mm apart, read through
// the part record: 16 of them in about a kilobyte, then 256, 1,024 and 16,384 (about a megabyte).
// All should grow about as n log n; the 16 circles read in well under a millisecond.

#include "model/items/Part.h"
#include "model/items/PartTerminalIds.h"
#include "model/startup/Startup.h"
#include "platform/Archive.h"
#include "tests/support/FootprintParts.h"
#include "tests/support/PartBoard.h"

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

// The part board, with the program's start-up hooks that reading a part record calls.
PartBoard& Board()
{
    static PartBoard board = [] {
        InstallQuarnHooks();
        return PartBoard();
    }();
    return board;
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
    CArchive ar(CArchive::store);
    ar.SetDocument(&Board().doc);
    part.Serialize(ar, 6);
    return ar.Data();
}

void ReadRecord(const std::vector<std::uint8_t>& bytes, benchmark::State& state)
{
    CArchive ar(CArchive::load, bytes);
    ar.SetDocument(&Board().doc);
    CPart read;
    read.Serialize(ar, 6);
    state.counters["nets"] = static_cast<double>(read.GetNetCount());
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

} // namespace

BENCHMARK_MAIN();
