// Every reader under fuzzing in this test program's layer answers its seeds (the project's own
// files) and every input that fuzzing ever found against it (kept under
// tests/data/fuzz/<target>/) without a sanitizer report, a hang or an escaping exception, and
// within its target's limit of seconds of a core where it has one; and, where its target keeps a
// plain routine as the oracle of a faster reader, with what that routine gives.

#include "fuzz/core/FuzzTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace fuzz {

// A target by its name in the test's messages.
void PrintTo(const Target& target, std::ostream* out)
{
    *out << target.name;
}

} // namespace fuzz

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> KeptInputs(const std::string& target)
{
    std::vector<fs::path> files;
    const fs::path dir = fs::path(VELTA_SOURCE_DIR) / "tests" / "data" / "fuzz" / target;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzReplayTest : public ::testing::TestWithParam<fuzz::Target>
{
};

TEST_P(FuzzReplayTest, SeedsAndKeptInputsReadCleanly)
{
    const fuzz::Target& target = GetParam();
    fuzz::Environment env;
    const std::vector<fuzz::Bytes> seeds = fuzz::Seeds(env, target.name, VELTA_BINARY_DIR "/VELTA0.FNT");
    ASSERT_FALSE(seeds.empty());
    // A target with a limit of its own reads each input within it: an input once found slow
    // that becomes slow again fails here.
    const auto run = [&](const fuzz::Bytes& bytes) {
        const double before = fuzz::ProcessCpuSeconds();
        target.run(env, bytes.data(), bytes.size());
        const double used = fuzz::ProcessCpuSeconds() - before;
        if (target.cpuSeconds > 0.0) {
            EXPECT_LE(used, target.cpuSeconds) << "seconds of a core for " << bytes.size() << " bytes";
        }
    };
    for (const fuzz::Bytes& seed : seeds) {
        ASSERT_FALSE(seed.empty());
        run(seed);
    }
    for (const fs::path& file : KeptInputs(target.name)) {
        SCOPED_TRACE(file.string());
        run(fuzz::FileBytes(file));
    }
}

std::string TargetName(const ::testing::TestParamInfo<fuzz::Target>& info)
{
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzReplayTest, ::testing::ValuesIn(fuzz::Targets()), TargetName);

// The targets that keep a plain routine as their reader's oracle.
std::vector<fuzz::Target> TargetsWithOracles()
{
    std::vector<fuzz::Target> targets;
    for (const fuzz::Target& target : fuzz::Targets())
        if (target.differs)
            targets.push_back(target);
    return targets;
}

class FuzzOracleTest : public ::testing::TestWithParam<fuzz::Target>
{
};

TEST_P(FuzzOracleTest, SeedsAndKeptInputsGiveWhatThePlainRoutineGives)
{
    const fuzz::Target& target = GetParam();
    fuzz::Environment env;
    const auto check = [&](const fuzz::Bytes& bytes) {
        EXPECT_EQ(target.differs(env, bytes.data(), bytes.size()), "") << bytes.size() << " bytes";
    };
    for (const fuzz::Bytes& seed : fuzz::Seeds(env, target.name, VELTA_BINARY_DIR "/VELTA0.FNT"))
        check(seed);
    for (const fs::path& file : KeptInputs(target.name)) {
        SCOPED_TRACE(file.string());
        check(fuzz::FileBytes(file));
    }
}

// The layers whose targets keep no oracle run none.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FuzzOracleTest);
INSTANTIATE_TEST_SUITE_P(Oracles, FuzzOracleTest, ::testing::ValuesIn(TargetsWithOracles()), TargetName);

} // namespace
