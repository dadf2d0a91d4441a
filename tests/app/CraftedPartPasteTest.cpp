// Item text of parts whose numbers no board holds (extents past the largest double, radii past any
// board, negative radii, NaN and infinities), pasted and dropped on a board as the clipboard gives
// it: no sanitizer report, and the pasted part has the terminal groups the plain routine gives.

#include "fuzz/app/AppTargets.h"
#include "model/sheet/SheetTextFormat.h"
#include "platform/Archive.h"
#include "tests/support/ExtremeParts.h"
#include "tests/support/PlainTerminalIds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class CraftedPartPasteTest : public ::testing::TestWithParam<testing_support::CraftedPart>
{
};

TEST_P(CraftedPartPasteTest, PastesWithTheGroupsOfThePlainRoutine)
{
    fuzz::Environment env;
    const std::unique_ptr<CPart> part = GetParam().make(env.board, GetParam().plainAtFullCount);
    CSheet sheet(0, 0x3, LAYER_MAX, &env.board.doc);
    sheet.SetSheetType(SHEET_BOARD_VIAPART);
    sheet.NewPart(*part);
    CArchive ar(CArchive::store);
    ar.SetDocument(&env.board.doc);
    SheetTextFormat(sheet).SerializeText(ar);
    fuzz::Bytes text{1};
    text.insert(text.end(), ar.Data().begin(), ar.Data().end());

    const std::unique_ptr<CVELTADoc> doc = fuzz::ReadPaste(env, text.data(), text.size(), true);
    ASSERT_TRUE(doc);
    CSheet& parts = *doc->GetBoard().GetBoardSheet(LAYER_MAX);
    POSITION pos = parts.GetFirstPartPos();
    ASSERT_TRUE(pos);
    CPart* pasted = parts.GetNextPart(pos);
    EXPECT_EQ(testing_support::TerminalIdResult(*pasted),
              testing_support::PlainTerminalIdResult(*pasted, &doc->GetBoard()));
}

INSTANTIATE_TEST_SUITE_P(Parts, CraftedPartPasteTest, ::testing::ValuesIn(testing_support::CraftedParts()),
                         [](const ::testing::TestParamInfo<testing_support::CraftedPart>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
