// Saving and opening the synthetic board as a user has it (see OpenedBoard.h: a board file with a
// matching settings file, written and read by the document's own save and open), at 1, 4 and 16
// times the base board. Each should stay well under 150 ms at 1x and grow about as n log n.

#include "bench/OpenedBoard.h"
#include "document/VELTADoc.h"
#include "document/check/BoardConsistency.h"
#include "document/file/DocumentFile.h"
#include "platform/FilePath.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

void BM_SaveBoard(benchmark::State& state)
{
    bench::OpenedBoard board(static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!board.Doc().File().OnSaveDocument(board.File()))
            state.SkipWithError("save failed");
    state.counters["bytes"] = static_cast<double>(fs::file_size(platform::Cp932ToPath(board.File())));
    state.counters["items"] = static_cast<double>(bench::BoardItemCount(board.Doc()));
    state.SetComplexityN(board.SourceItems());
}

void BM_OpenBoard(benchmark::State& state)
{
    bench::OpenedBoard board(static_cast<int>(state.range(0)));
    board.TakeDoc().reset();
    long items = 0;
    for (auto _ : state) {
        std::unique_ptr<CVELTADoc> doc = board.Open();
        if (!doc)
            state.SkipWithError("open failed");
        state.PauseTiming();
        items = doc ? bench::BoardItemCount(*doc) : 0;
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["items"] = static_cast<double>(items);
    state.SetComplexityN(board.SourceItems());
}

// The board grouped (every copper piece, via and hole with its group's id, as a board is once a
// net list was read) and saved so: its open keeps the ids read, once it has checked them against
// the copper.
void BM_OpenGroupedBoard(benchmark::State& state)
{
    bench::OpenedBoard board(static_cast<int>(state.range(0)));
    BoardConsistency::RebuildFromScratch(board.Doc());
    if (!board.Doc().File().OnSaveDocument(board.File()))
        state.SkipWithError("save failed");
    board.TakeDoc().reset();
    for (auto _ : state) {
        std::unique_ptr<CVELTADoc> doc = board.Open();
        if (!doc)
            state.SkipWithError("open failed");
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(board.SourceItems());
}

BENCHMARK(BM_SaveBoard)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_OpenBoard)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_OpenGroupedBoard)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

} // namespace

BENCHMARK_MAIN();
