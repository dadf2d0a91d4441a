// Reading every kept input of the terminal-ids fuzz target (tests/data/fuzz/terminal-ids/) as the
// target reads it: the part built from the bytes and its terminal ids worked out twice. One
// benchmark per file, named after it; each should take well under 100 ms of a core.

#include "fuzz/core/FuzzTarget.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> KeptInputs(const std::string& target)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(VELTA_SOURCE_DIR) / "tests" / "data" / "fuzz" / target, ec))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

void ReadKeptInput(benchmark::State& state, const fuzz::Target* target, const fuzz::Bytes& bytes)
{
    fuzz::Environment env;
    for (auto _ : state)
        target->run(env, bytes.data(), bytes.size());
}

// Registered from main: the targets register themselves while the program starts.
void RegisterKeptInputs()
{
    const fuzz::Target* target = fuzz::FindTarget("terminal-ids");
    if (target == nullptr)
        return;
    for (const fs::path& file : KeptInputs(target->name))
        benchmark::RegisterBenchmark(("BM_KeptTerminalIdsInputs/" + file.filename().string()).c_str(), ReadKeptInput,
                                     target, fuzz::FileBytes(file))
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
}

} // namespace
int main(int argc, char** argv)
{
    RegisterKeptInputs();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
