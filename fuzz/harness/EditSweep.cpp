// The fixed-count run of the edit-sequence target: sequences generated from a fixed random seed,
// each run with every check as CI runs the target, then the cells of (command, layer kind, item
// kind) they exercised. The first finding is printed and fails the run; with a folder named, every
// finding's input is written there as finding-<n> and the run goes on. Usage:
//   velta_fuzz_edit_sweep <count> [seed [folder]]

#include "fuzz/app/EditCoverage.h"
#include "fuzz/app/EditTargets.h"
#include "platform/CheckFailure.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <count> [seed]\n", argv[0]);
        return 2;
    }
    std::setlocale(LC_ALL, "C");
    const long count = std::strtol(argv[1], nullptr, 10);
    std::mt19937 random(argc > 2 ? static_cast<std::mt19937::result_type>(std::strtoul(argv[2], nullptr, 10))
                                 : 1);
    const std::string folder = argc > 3 ? argv[3] : "";
    // VELTA_EDIT_SWEEP_BOARD=<n> runs every sequence on that seed board (to time one board).
    const char* only = std::getenv("VELTA_EDIT_SWEEP_BOARD");
    const int board = only ? std::atoi(only) : -1;
    // VELTA_EDIT_SWEEP_STEPS=<n> cuts every sequence to n steps (to time the steps).
    const char* most = std::getenv("VELTA_EDIT_SWEEP_STEPS");
    const int steps = most ? std::atoi(most) : 0;
    long findings = 0;
    // The document's own step check reports to the run, which goes on to the sequence's end.
    std::string stepCheck;
    platform::CheckFailure::SetHandler([&stepCheck](const std::string& text) {
        if (stepCheck.empty())
            stepCheck = text;
    });
    fuzz::Environment env;
    const auto start = std::chrono::steady_clock::now();
    const double cpuBefore = fuzz::ProcessCpuSeconds();
    for (long n = 0; n < count; ++n) {
        unsigned checks = fuzz::EditChecksToRun();
        fuzz::EditInput generated = fuzz::GenerateEditInput(random);
        if (board >= 0)
            generated.board = static_cast<std::uint8_t>(board % fuzz::kEditBoards);
        if (steps > 0 && generated.steps.size() > static_cast<std::size_t>(steps))
            generated.steps.resize(static_cast<std::size_t>(steps));
        const fuzz::EditInput input = fuzz::WithoutOpenFaults(generated, checks);
        stepCheck.clear();
        std::string found = fuzz::EditSequenceFinding(env, input, checks, false);
        if (found.empty() && !stepCheck.empty())
            found = "the step check: " + stepCheck + "\nin:\n" + fuzz::DescribeEditInput(input);
        else if (!stepCheck.empty())
            found = "the step check: " + stepCheck + "\nthen " + found;
        if (!found.empty()) {
            ++findings;
            std::fprintf(stderr, "ERROR: edit sequence %ld of the sweep: %s", n + 1, found.c_str());
            const fuzz::Bytes bytes = fuzz::EncodeEditInput(input);
            const std::string file = folder.empty() ? std::string("edit-sweep-finding")
                                                    : folder + "/finding-" + std::to_string(n + 1);
            if (std::FILE* out = std::fopen(file.c_str(), "wb")) {
                std::fwrite(bytes.data(), 1, bytes.size(), out);
                std::fclose(out);
                std::fprintf(stderr, "input written to %s\n", file.c_str());
            }
            if (folder.empty())
                return 1;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = fuzz::ProcessCpuSeconds() - cpuBefore;
    std::printf("%s%s%ld sequences in %.1f s (%.1f s of a core, %.1f sequences a second)\n",
                fuzz::EditCoverage::OfProcess().Table().c_str(), fuzz::OpenFaultsText().c_str(), count,
                seconds, cpu, count / std::max(cpu, 1e-9));
    if (findings > 0)
        std::printf("%ld findings\n", findings);
    return findings > 0 ? 1 : 0;
}
