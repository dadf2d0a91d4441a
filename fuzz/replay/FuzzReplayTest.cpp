// Every reader under fuzzing in this test program's layer answers its seeds (the project's own
// files) and every input that fuzzing ever found against it (kept under
// tests/data/fuzz/<target>/) without a sanitizer report, a hang or an escaping exception, and
// within its target's limit of seconds of a core where it has one.

#include "fuzz/core/FuzzTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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

INSTANTIATE_TEST_SUITE_P(Readers, FuzzReplayTest, ::testing::ValuesIn(fuzz::Targets()),
                         [](const ::testing::TestParamInfo<fuzz::Target>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
