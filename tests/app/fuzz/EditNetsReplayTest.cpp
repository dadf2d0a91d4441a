// The edit-sequence inputs kept under tests/data/fuzz/edit-sequence-nets/ run on the seed boards
// with their net list read (as VELTA_EDIT_NETS=1 runs the target): each is a sequence that once
// left the board other than a fresh open of it with nets on, and every check of the target, the
// document's step check among them, passes on it now.

#include "fuzz/app/EditSteps.h"
#include "fuzz/app/EditTargets.h"
#include "fuzz/core/FuzzTarget.h"
#include "platform/CheckFailure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The seed boards read the list they are given only while this is set when they are made.
class NetsRead
{
public:
    NetsRead() { ::setenv("VELTA_EDIT_NETS", "1", 1); }
    ~NetsRead() { ::unsetenv("VELTA_EDIT_NETS"); }
    NetsRead(const NetsRead&) = delete;
    NetsRead& operator=(const NetsRead&) = delete;
};

TEST(EditNetsReplayTest, KeptSequencesLeaveTheBoardsAFreshOpenMakesWithTheirNetsRead)
{
    std::vector<fs::path> files;
    for (const auto& entry :
         fs::directory_iterator(fs::path(VELTA_SOURCE_DIR) / "tests" / "data" / "fuzz" / "edit-sequence-nets"))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());

    std::vector<std::string> stepChecks;
    platform::CheckFailure::SetHandler(
        [&stepChecks](const std::string& text) { stepChecks.push_back(text); });
    const NetsRead nets;
    fuzz::Environment env;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const fuzz::Bytes bytes = fuzz::FileBytes(file);
        // Every step runs: these kinds of fault are mended.
        const fuzz::EditInput input = fuzz::DecodeEditInput(bytes.data(), bytes.size());
        stepChecks.clear();
        EXPECT_EQ(fuzz::EditSequenceFinding(env, input, fuzz::EditChecksToRun(), false), "");
        EXPECT_TRUE(stepChecks.empty()) << stepChecks.front();
    }
    platform::CheckFailure::SetHandler([](const std::string& text) { ADD_FAILURE() << text; });
}

} // namespace
