// The fixed-count run of the edit-sequence target that every CI run makes: sequences generated from
// a fixed random seed on every seed board, opened with and without its net list read, each run with every
// check (and the document's own step check) as the fuzz target runs it; the steps of the kinds of
// fault still open are left out as there (fuzz/app/EditTargets.cpp). The cells of (command, layer
// kind, item kind) the sequences exercised are printed at the end, with the rate the run made.

#include "fuzz/app/EditCoverage.h"
#include "fuzz/app/EditSteps.h"
#include "fuzz/app/EditTargets.h"
#include "fuzz/core/FuzzTarget.h"
#include "platform/CheckFailure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// About a minute of a core of the sanitized build (some twenty sequences a second, the boards' net
// list read; tests/SuiteTests.cmake runs it without the sanitizer's allocation stacks).
constexpr int kSequences = 1200;
constexpr std::mt19937::result_type kSeed = 20261216;

std::string Hex(const fuzz::Bytes& bytes)
{
    std::string text;
    char digits[4];
    for (const std::uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

// The input a finding printed, given as VELTA_EDIT_INPUT (hex), runs alone instead, traced with
// VELTA_EDIT_TRACE=1.
fuzz::Bytes FromHex(const std::string& text)
{
    fuzz::Bytes bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

TEST(EditSweepTest, GeneratedSequencesLeaveTheBoardsAFreshOpenMakes)
{
    // The seed boards are saved with the ids and links their net list gives, as a user's are,
    // and each sequence opens its board with the list read or (as its first byte says) without.
    ::setenv("VELTA_EDIT_NETS", "1", 1);
    std::vector<std::string> stepChecks;
    platform::CheckFailure::SetHandler(
        [&stepChecks](const std::string& text) { stepChecks.push_back(text); });
    fuzz::Environment env;
    std::mt19937 random(kSeed);
    const double cpuBefore = fuzz::ProcessCpuSeconds();
    int failed = 0;
    int n = 0;
    const char* given = std::getenv("VELTA_EDIT_INPUT");
    int count = given && *given ? 1 : kSequences;
    // A run of another seed or length (CI's second run, a longer hunt) is asked for by name.
    if (const char* seed = std::getenv("VELTA_EDIT_SWEEP_SEED"); seed && *seed)
        random.seed(static_cast<std::mt19937::result_type>(std::strtoul(seed, nullptr, 0)));
    if (const char* most = std::getenv("VELTA_EDIT_SWEEP_COUNT"); most && *most && !(given && *given))
        count = std::atoi(most);
    for (; n < count && failed < 3; ++n) {
        unsigned checks = fuzz::EditChecksToRun();
        fuzz::EditInput generated = fuzz::GenerateEditInput(random);
        if (given && *given) {
            const fuzz::Bytes bytes = FromHex(given);
            generated = fuzz::DecodeEditInput(bytes.data(), bytes.size());
        }
        const fuzz::EditInput input = fuzz::WithoutOpenFaults(generated, checks);
        stepChecks.clear();
        const char* trace = std::getenv("VELTA_EDIT_TRACE");
        const std::string found =
            fuzz::EditSequenceFinding(env, input, checks, trace && std::string(trace) != "0");
        const std::string replay =
            "sequence " + std::to_string(n + 1) +
            "; its input (for velta_fuzz_edit_sequence): " + Hex(fuzz::EncodeEditInput(input));
        EXPECT_EQ(found, "") << replay;
        EXPECT_TRUE(stepChecks.empty()) << stepChecks.front() << "\n"
                                        << fuzz::DescribeEditInput(input) << replay;
        failed += !found.empty() || !stepChecks.empty();
    }
    platform::CheckFailure::SetHandler([](const std::string& text) { ADD_FAILURE() << text; });
    ::unsetenv("VELTA_EDIT_NETS");
    const double cpu = fuzz::ProcessCpuSeconds() - cpuBefore;
    std::printf("%s%s%d sequences in %.1f s of a core (%.1f sequences a second)\n",
                fuzz::EditCoverage::OfProcess().Table().c_str(), fuzz::OpenFaultsText().c_str(), n, cpu,
                n / std::max(cpu, 1e-9));
}

} // namespace
