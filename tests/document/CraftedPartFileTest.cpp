// Board files whose parts carry numbers no board holds (extents past the largest double, radii past
// any board, negative radii, NaN and infinities) open without a sanitizer report, with the terminal
// groups the plain routine gives.

#include "document/file/DocumentFile.h"
#include "fuzz/document/DocumentTargets.h"
#include "fuzz/document/support/DocumentFuzz.h"
#include "tests/support/ExtremeParts.h"
#include "tests/support/PlainTerminalIds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class CraftedPartFileTest : public ::testing::TestWithParam<testing_support::CraftedPart>
{
};

TEST_P(CraftedPartFileTest, OpensWithTheGroupsOfThePlainRoutine)
{
    fuzz::Environment env;
    fuzz::DocumentFolders& folders = env.Attached<fuzz::DocumentFolders>();
    std::unique_ptr<CVELTADoc> doc = folders.NewBoard();
    const std::unique_ptr<CPart> part = GetParam().make(env.board, GetParam().plainAtFullCount);
    doc->GetBoard().GetBoardSheet(LAYER_MAX)->NewPart(*part);
    ASSERT_TRUE(doc->File().OnSaveDocument(folders.BoardPath("crafted.vbd")));

    const fuzz::Bytes bytes = fuzz::FileBytes(folders.BoardFolder() / "crafted.vbd");
    const std::unique_ptr<CVELTADoc> opened = fuzz::OpenBoardFile(env, bytes.data(), bytes.size());
    ASSERT_TRUE(opened);
    CSheet& parts = *opened->GetBoard().GetBoardSheet(LAYER_MAX);
    POSITION pos = parts.GetFirstPartPos();
    ASSERT_TRUE(pos);
    CPart* read = parts.GetNextPart(pos);
    EXPECT_EQ(testing_support::TerminalIdResult(*read),
              testing_support::PlainTerminalIdResult(*read, &opened->GetBoard()));
}

INSTANTIATE_TEST_SUITE_P(Parts, CraftedPartFileTest, ::testing::ValuesIn(testing_support::CraftedParts()),
                         [](const ::testing::TestParamInfo<testing_support::CraftedPart>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
