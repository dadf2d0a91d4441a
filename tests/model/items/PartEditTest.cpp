// Part item: the part dialog, what it is given and how its answer is applied.

#include "model/items/Part.h"

#include "model/geometry/Angles.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/PartEditor.h"
#include "model/items/PartTerminalIds.h"
#include "model/items/Ter.h"
#include "tests/support/FakeItemDialogs.h"
#include "tests/support/PartBoard.h"

#include <gtest/gtest.h>

namespace {

using testing_support::PartBoard;

// Each test builds its part fresh from Part() on a PartBoard. dialogs.onPart edits the copy the
// dialog is handed, dialogs.answer set to false cancels, and dialogs.lastPart holds what the
// dialog was given.
class PartEditTest : public ::testing::Test
{
protected:
    PartBoard board;
    FakeItemDialogs dialogs;

    CPart Part()
    {
        // Origin (10,10) with lands at (10,10) and (12,10) on top copper, a terminal over each,
        // and one silk line. ReCalcTerID runs against the board's document before the part is
        // returned.
        CPart part(CDPoint(10, 10), CDRect(9, 9, 13, 11), 0, 0, 0.0, 0);
        part.SetRefName("R1");
        part.GetRefNameText()->SetLayerNo(PartBoard::kSilkTextA);
        part.NewLand(CDPoint(10, 10), PartBoard::kPad)->SetLayerNo(PartBoard::kTop);
        part.NewLand(CDPoint(12, 10), PartBoard::kPad)->SetLayerNo(PartBoard::kTop);
        part.NewTer(CDPoint(10, 10), CText("1", CDPoint(10, 10), 0))->SetLayerNo(PartBoard::kTermA);
        part.NewTer(CDPoint(12, 10), CText("2", CDPoint(12, 10), 0))->SetLayerNo(PartBoard::kTermA);
        part.NewLine(CDPoint(9, 9), CDPoint(13, 9), PartBoard::kTrack, 0)->SetLayerNo(PartBoard::kSilkLineA);
        PartTerminalIds(part).ReCalcTerID(&board.doc);
        return part;
    }
    // The second land sits 2 off the origin, so moves, turns, mirrors and scales show in its
    // point; the first land lies on the origin.
    static CLand* SecondLand(CPart& part)
    {
        POSITION pos = part.GetFirstLandPos();
        part.GetNextLand(pos);
        return part.GetNextLand(pos);
    }
};

TEST_F(PartEditTest, TheDialogGetsACodedCopyAndUserCoordinates)
{
    // With the user origin at x = 4, board x 10 reaches the dialog as 6, while y stays 10.
    board.doc.userOriginX = 4;
    CPart part = Part();
    part.SetScale(150);
    part.SetType(PART_SMD);
    // Inside the dialog the copy carries coded layers: land layer 1 and PLC_SILKTEXT for the
    // reference, instead of the board's layer numbers.
    dialogs.onPart = [](PartDialogData& data) {
        POSITION pos = data.part->GetFirstLandPos();
        EXPECT_EQ(data.part->GetNextLand(pos)->GetLayerNo(), 1);
        EXPECT_EQ(data.part->GetRefNameText()->GetLayerNo(), static_cast<int>(PLC_SILKTEXT));
    };
    // Confirming with nothing changed returns 0.
    EXPECT_EQ(PartEditor(part).EditPart(&board.doc, false, false), 0);
    EXPECT_EQ(dialogs.lastPart.x, 6.0);
    EXPECT_EQ(dialogs.lastPart.y, 10.0);
    EXPECT_EQ(dialogs.lastPart.typeBefore, PART_SMD);
    EXPECT_EQ(dialogs.lastPart.scaleBefore, 150);
    EXPECT_FALSE(dialogs.lastPart.multiple);
    // Confirming without changes leaves the part on its board layers.
    EXPECT_EQ(SecondLand(part)->GetLayerNo(), PartBoard::kTop);
    EXPECT_EQ(part.GetRefNameText()->GetLayerNo(), PartBoard::kSilkTextA);
}

TEST_F(PartEditTest, CancelRestoresThePart)
{
    CPart part = Part();
    // With answer false, the new name and x written in the dialog are dropped and the board layers
    // are kept.
    dialogs.answer = false;
    dialogs.onPart = [](PartDialogData& data) {
        data.part->SetRefName("R9");
        data.x = 50;
    };
    EXPECT_EQ(PartEditor(part).EditPart(&board.doc, false, false), 0);
    EXPECT_EQ(part.GetRefName(), "R1");
    EXPECT_EQ(part.GetOrg(), CDPoint(10, 10));
    EXPECT_EQ(SecondLand(part)->GetLayerNo(), PartBoard::kTop);
}

TEST_F(PartEditTest, ChangesMovesAndTurns)
{
    CPart part = Part();
    dialogs.onPart = [](PartDialogData& data) { data.part->SetRefName("R2"); };
    // A changed name alone returns 1, while a move with a turn returns 2. The second land's offset
    // (2,0) turns a quarter to (0,2) about the new origin (20,10), giving (20,12).
    EXPECT_EQ(PartEditor(part).EditPart(&board.doc, false, false), 1);
    EXPECT_EQ(part.GetRefName(), "R2");

    dialogs.onPart = [](PartDialogData& data) {
        data.x = 20;
        data.angleDeg = 90;
    };
    EXPECT_EQ(PartEditor(part).EditPart(&board.doc, false, false), 2);
    EXPECT_EQ(part.GetOrg(), CDPoint(20, 10));
    EXPECT_NEAR(part.GetAngle(), kPi / 2, 1e-12);
    EXPECT_EQ(SecondLand(part)->GetPoint(), CDPoint(20, 12));
}

TEST_F(PartEditTest, GoingToTheOtherSideMirrorsOnceAndComingBackRestores)
{
    CPart part = Part();
    // Setting PART_OTHER_SIDE mirrors once: offset +2 becomes -2, so the land goes to (8,10).
    // Lands move from kTop to kBottom, terminals from kTermA to kTermB and the reference from
    // kSilkTextA to kSilkTextB.
    dialogs.onPart = [](PartDialogData& data) { data.part->SetType(data.part->GetType() | PART_OTHER_SIDE); };
    EXPECT_EQ(PartEditor(part).EditPart(&board.doc, false, false), 1);
    EXPECT_FALSE(part.IsPartSide());
    EXPECT_TRUE(part.GetType() & PART_MIRRORED);
    EXPECT_EQ(SecondLand(part)->GetPoint(), CDPoint(8, 10));
    EXPECT_EQ(SecondLand(part)->GetLayerNo(), PartBoard::kBottom);
    POSITION pos = part.GetFirstTerPos();
    EXPECT_EQ(part.GetNextTer(pos)->GetLayerNo(), PartBoard::kTermB);
    EXPECT_EQ(part.GetRefNameText()->GetLayerNo(), PartBoard::kSilkTextB);

    // Editing again on the same side does not mirror again.
    dialogs.onPart = nullptr;
    // With no edit the flag is unchanged, so the call returns 0 and does not mirror a second time.
    EXPECT_EQ(PartEditor(part).EditPart(&board.doc, false, false), 0);
    EXPECT_EQ(SecondLand(part)->GetPoint(), CDPoint(8, 10));

    dialogs.onPart = [](PartDialogData& data) {
        data.part->SetType(data.part->GetType() & ~PART_OTHER_SIDE);
    };
    EXPECT_EQ(PartEditor(part).EditPart(&board.doc, false, false), 1);
    EXPECT_TRUE(part.IsPartSide());
    EXPECT_FALSE(part.GetType() & PART_MIRRORED);
    EXPECT_EQ(SecondLand(part)->GetPoint(), CDPoint(12, 10));
    EXPECT_EQ(SecondLand(part)->GetLayerNo(), PartBoard::kTop);
    pos = part.GetFirstTerPos();
    EXPECT_EQ(part.GetNextTer(pos)->GetLayerNo(), PartBoard::kTermA);
}

TEST_F(PartEditTest, ScalablePartsTakeTheNewScale)
{
    CPart part = Part();
    // A scalable part going from 100 to 200 doubles the second land's offset from 2 to 4, giving
    // (14,10).
    part.SetType(PART_SCALABLE);
    part.SetScale(100);
    dialogs.onPart = [](PartDialogData& data) { data.part->SetScale(200); };
    EXPECT_EQ(PartEditor(part).EditPart(&board.doc, false, false), 1);
    EXPECT_EQ(part.GetScale(), 200u);
    EXPECT_EQ(SecondLand(part)->GetPoint(), CDPoint(14, 10));
}

TEST_F(PartEditTest, MultipleModeKeepsTheDialogCodes)
{
    CPart part = Part();
    dialogs.onPart = [](PartDialogData& data) {
        // In multiple mode the dialog is told multiple and partNameAllowed, and the point written
        // into the part-name text comes back unchanged.
        data.part->GetPartNameText()->SetPoint(CDPoint(0x2AAAA, 128383.0));
    };
    EXPECT_EQ(PartEditor(part).EditPart(&board.doc, true, true), 1);
    EXPECT_TRUE(dialogs.lastPart.multiple);
    EXPECT_TRUE(dialogs.lastPart.partNameAllowed);
    EXPECT_EQ(part.GetPartNameText()->GetPoint(), CDPoint(0x2AAAA, 128383.0));
    EXPECT_EQ(SecondLand(part)->GetLayerNo(), PartBoard::kTop);
}

} // namespace
