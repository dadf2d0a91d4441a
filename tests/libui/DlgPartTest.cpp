// Part edit dialog, run by the part's edit operation with the Qt dialogs installed.

#include "libui/DlgPart.h"
#include "libui/DlgText.h"
#include "model/items/Land.h"
#include "model/items/Part.h"
#include "model/items/PartEditor.h"
#include "model/items/PartTerminalIds.h"
#include "model/items/Ter.h"
#include "model/services/StringTable.h"
#include "tests/support/ItemDialogFixture.h"
#include "tests/support/PartBoard.h"

#include <QComboBox>
#include <QTimer>

namespace {

using testing_support::PartBoard;

// Fixture for the part edit dialog: each test builds its own part and edits it against board.doc,
// while the OnDialog handler drives the dialog once the edit operation opens it.
class DlgPartTest : public ItemDialogFixture
{
protected:
    // Builds a two-pad part at (10, 10) with its name, reference and value texts on a silk text
    // layer and two numbered terminals. An empty value skips SetValue, so the part has no value
    // name, and that is what disables the value controls in EnablingFollowsTextsAndLocks.
    CPart Part(const char* ref = "R1", const char* value = "10k")
    {
        CPart part(CDPoint(10, 10), CDRect(9, 9, 13, 11), 0, 0, 0.0, 0);
        part.SetPartName("RES");
        part.GetPartNameText()->SetLayerNo(PartBoard::kSilkTextA);
        part.SetRefName(ref);
        part.GetRefNameText()->SetLayerNo(PartBoard::kSilkTextA);
        if (*value) {
            part.SetValue(value);
            part.GetValNameText()->SetLayerNo(PartBoard::kSilkTextA);
        }
        part.NewLand(CDPoint(10, 10), PartBoard::kPad)->SetLayerNo(PartBoard::kTop);
        part.NewLand(CDPoint(12, 10), PartBoard::kPad)->SetLayerNo(PartBoard::kTop);
        part.NewTer(CDPoint(10, 10), CText("1", CDPoint(10, 10), 0))->SetLayerNo(PartBoard::kTermA);
        part.NewTer(CDPoint(12, 10), CText("2", CDPoint(12, 10), 0))->SetLayerNo(PartBoard::kTermA);
        // Terminal ids are worked out against the board document only after both terminals exist.
        PartTerminalIds(part).ReCalcTerID(&board.doc);
        return part;
    }
    static QComboBox* Combo(QWidget* d, int id) { return FindControl<QComboBox>(d, id); }

    PartBoard board;
};

TEST_F(DlgPartTest, PlacedPartNeedsANumberedReference)
{
    // "R?" carries no number, and the dialog refuses it only while the part stays placed.
    CPart part = Part("R?");
    part.ModifyType(PART_PLACED, PART_PLACED);
    OnDialog([](QDialog* d) {
        EXPECT_EQ(State(d, CDlgPart::IdPlaced), Qt::Checked);
        Ok(d);
    });
    // A refused OK keeps the dialog open, and the edit returns 0 with the part unchanged.
    EXPECT_EQ(PartEditor(part).EditPart(&board.doc, false, false), 0);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(messages.Last().text, LoadQuarnString(IDS_REFERENCE_MISSING));
    EXPECT_TRUE(part.IsPlaced());

    OnDialog([](QDialog* d) {
        Click(d, CDlgPart::IdPlaced);
        Ok(d);
    });
    // With placed unticked, the same reference passes: the edit returns 1 and the part is no
    // longer placed.
    EXPECT_EQ(PartEditor(part).EditPart(&board.doc, false, false), 1);
    EXPECT_FALSE(stayedOpen);
    EXPECT_FALSE(part.IsPlaced());

    // An emptied reference is refused as well.
    OnDialog([](QDialog* d) {
        Type(d, CDlgPart::IdRef, "");
        Ok(d);
    });
    EXPECT_EQ(PartEditor(part).EditPart(&board.doc, false, false), 0);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(part.GetRefName(), "R?");
}

TEST_F(DlgPartTest, EnablingFollowsTextsAndLocks)
{
    // An empty value leaves the value name unset, so all three value controls are disabled.
    CPart part = Part("R1", "");
    part.GetPartNameText()->Disp(0);
    OnDialog([](QDialog* d) {
        // The part name is hidden and the reference shown: the reference has the focus.
        EXPECT_EQ(d->focusWidget(), FindControl(d, CDlgPart::IdRef));
        EXPECT_FALSE(Enabled(d, CDlgPart::IdValue));
        EXPECT_FALSE(Enabled(d, CDlgPart::IdValueDisp));
        EXPECT_FALSE(Enabled(d, CDlgPart::IdValueFont));
        EXPECT_TRUE(Enabled(d, CDlgPart::IdRef));
        EXPECT_TRUE(Enabled(d, CDlgPart::IdRefFont));
        // Not scalable: the scale shows 1 and cannot be typed.
        EXPECT_EQ(Text(d, CDlgPart::IdScale), "1");
        EXPECT_TRUE(Edit(d, CDlgPart::IdScale)->isReadOnly());
        EXPECT_FALSE(Enabled(d, CDlgPart::IdScaleLock));
        EXPECT_TRUE(Enabled(d, CDlgPart::IdX));
        Click(d, CDlgPart::IdPositionLock);
        EXPECT_FALSE(Enabled(d, CDlgPart::IdX));
        EXPECT_FALSE(Enabled(d, CDlgPart::IdY));
        Click(d, CDlgPart::IdAngleLock);
        EXPECT_FALSE(Enabled(d, CDlgPart::IdAngle));
        // The side lock is clicked twice and ends unset, so only the move and rotate locks reach
        // the part's type word below.
        Click(d, CDlgPart::IdSideLock);
        EXPECT_FALSE(Enabled(d, CDlgPart::IdSolderSide));
        Click(d, CDlgPart::IdSideLock);
        EXPECT_TRUE(Enabled(d, CDlgPart::IdSolderSide));
        Ok(d);
    });
    EXPECT_EQ(PartEditor(part).EditPart(&board.doc, false, false), 1);
    EXPECT_EQ(part.GetType() & 0xE0, PART_MOVE_LOCK | PART_ROTATE_LOCK);
    EXPECT_TRUE(part.GetValName().empty());
}

TEST_F(DlgPartTest, MovingAndScaling)
{
    // With the user origin at 4, the part's x of 10 shows as 6. The typed 6+10 is 16 in user
    // coordinates and lands as 20.
    board.doc.userOriginX = 4; // the dialog shows user coordinates
    CPart part = Part();
    OnDialog([](QDialog* d) {
        EXPECT_EQ(Text(d, CDlgPart::IdX), "6");
        Type(d, CDlgPart::IdX, "6+10");
        // 450 degrees is one turn plus 90, stored as pi/2 radians.
        Type(d, CDlgPart::IdAngle, "450");
        Shot(d, "part-edit-single");
        Ok(d);
    });
    // This edit of position and angle returns 2, while the later edits that change only the scale
    // return 1.
    EXPECT_EQ(PartEditor(part).EditPart(&board.doc, false, false), 2);
    EXPECT_NEAR(part.GetOrg().x, 20.0, 1e-9);
    EXPECT_NEAR(part.GetAngle(), std::numbers::pi / 2, 1e-9);

    // A bad formula keeps the dialog open and the part as it was.
    OnDialog([](QDialog* d) {
        Type(d, CDlgPart::IdY, "abc");
        Ok(d);
    });
    EXPECT_EQ(PartEditor(part).EditPart(&board.doc, false, false), 0);
    EXPECT_TRUE(stayedOpen);
    EXPECT_NEAR(part.GetOrg().y, 10.0, 1e-9);

    // Only a scalable part gets an editable scale field, with its lock starting clear.
    part.ModifyType(PART_SCALABLE, PART_SCALABLE);
    OnDialog([](QDialog* d) {
        EXPECT_FALSE(Edit(d, CDlgPart::IdScale)->isReadOnly());
        EXPECT_EQ(State(d, CDlgPart::IdScaleLock), Qt::Unchecked);
        // The scale is stored in hundredths, so 1.235 gives 123.5, which rounds up to 124 and
        // shows again as 1.24.
        Type(d, CDlgPart::IdScale, "1.235");
        Ok(d);
    });
    EXPECT_EQ(PartEditor(part).EditPart(&board.doc, false, false), 1);
    EXPECT_EQ(part.GetScale(), 124u);
    EXPECT_TRUE(part.IsScaled());
    EXPECT_TRUE(part.IsScale());
    OnDialog([](QDialog* d) {
        EXPECT_EQ(Text(d, CDlgPart::IdScale), "1.24");
        // Locking the scale disables its field and turns the scale flag off, but the stored 124 is
        // kept.
        Click(d, CDlgPart::IdScaleLock);
        EXPECT_FALSE(Enabled(d, CDlgPart::IdScale));
        Ok(d);
    });
    EXPECT_EQ(PartEditor(part).EditPart(&board.doc, false, false), 1);
    EXPECT_FALSE(part.IsScale());
    EXPECT_EQ(part.GetScale(), 124u);
}

TEST_F(DlgPartTest, MultipleModeLeavesUntouchedStatesUnchanged)
{
    CPart blank = Part();
    // In multiple mode the per-part fields show "***" and are disabled. With the third argument
    // false, the part name is disabled as well.
    OnDialog([](QDialog* d) {
        EXPECT_EQ(Text(d, CDlgPart::IdRef), "***");
        EXPECT_EQ(Text(d, CDlgPart::IdX), "***");
        EXPECT_FALSE(Enabled(d, CDlgPart::IdX));
        EXPECT_FALSE(Enabled(d, CDlgPart::IdAngle));
        EXPECT_FALSE(Enabled(d, CDlgPart::IdTerminals));
        EXPECT_FALSE(Enabled(d, CDlgPart::IdPartName));
        EXPECT_EQ(State(d, CDlgPart::IdSideLock), Qt::PartiallyChecked);
        Shot(d, "part-edit-multiple");
        Ok(d);
    });
    EXPECT_EQ(PartEditor(blank).EditPart(&board.doc, true, false), 1);
    // Untouched choices are packed into the x of the part name text, and the y of each text is set
    // to kUnchangedY, so the three texts carry no values to apply.
    EXPECT_EQ(blank.GetPartNameText()->GetPoint().x, 0x2AAAA);
    for (const CText* text : {blank.GetPartNameText(), blank.GetRefNameText(), blank.GetValNameText()})
        EXPECT_EQ(text->GetPoint().y, CDlgPart::kUnchangedY);
    EXPECT_EQ(blank.GetRefName(), "***");

    // Locks cycle clear, set, indeterminate; the packed word carries what was chosen.
    CPart second = Part();
    OnDialog([](QDialog* d) {
        // With the third argument true, the part name field opens enabled.
        EXPECT_TRUE(Enabled(d, CDlgPart::IdPartName));
        Click(d, CDlgPart::IdSideLock);
        EXPECT_EQ(State(d, CDlgPart::IdSideLock), Qt::Unchecked);
        Click(d, CDlgPart::IdSideLock);
        EXPECT_EQ(State(d, CDlgPart::IdSideLock), Qt::Checked);
        Click(d, CDlgPart::IdPlaced);
        Ok(d);
    });
    EXPECT_EQ(PartEditor(second).EditPart(&board.doc, true, true), 1);
    EXPECT_EQ(second.GetPartNameText()->GetPoint().x, 0x26A2A);
}

TEST_F(DlgPartTest, FontButtonEditsTheReferenceInTheTextDialog)
{
    CPart part = Part();
    bool textDialog = false;
    OnDialog([&textDialog](QDialog* d) {
        Type(d, CDlgPart::IdRef, "R5");
        // The timer is queued before the font button opens the text dialog, so it runs inside that
        // modal loop. If no other dialog is active, the text dialog did not open and the lambda
        // does nothing.
        QTimer::singleShot(0, [d, &textDialog] {
            auto* text = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!text || text == d)
                return;
            textDialog = true;
            // The text dialog receives the reference as typed but not yet saved. What it returns
            // goes back into the reference field and then onto the part.
            EXPECT_EQ(Text(text, CDlgText::IdText), "R5");
            Type(text, CDlgText::IdText, "R7");
            Ok(text);
        });
        Click(d, CDlgPart::IdRefFont);
        EXPECT_EQ(Text(d, CDlgPart::IdRef), "R7");
        Ok(d);
    });
    EXPECT_EQ(PartEditor(part).EditPart(&board.doc, false, false), 1);
    EXPECT_TRUE(textDialog);
    EXPECT_EQ(part.GetRefName(), "R7");
}

} // namespace
