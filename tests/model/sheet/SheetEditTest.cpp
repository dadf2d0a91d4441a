// Editing the selected items of a sheet through their dialogs, and the numbering of names.

#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetEditor.h"
#include "model/sheet/SheetOrder.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "tests/support/FakeItemDialogs.h"
#include "tests/support/PartBoard.h"
#include "tests/support/SheetItems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::Items;
using testing_support::PartBoard;

// One table row: the input name, the name expected once the call has changed it in place, and the
// expected integer result (the step for ParseIncrementSuffix, the trailing-digit count for
// GetTrailingDigits).
struct SuffixCase
{
    std::string in;
    std::string base;
    int step;
};

// The suffix is cut off the name and turned into a step. "++" gives 1 and "--" gives -1, and "+=n"
// or "-=n" gives n or -n, with spaces before the operator cut too. A non-number after "+=" still
// strips the suffix but gives 0. A lone "+" is left as the name. Too large a count clamps to
// ±2147483647, so the negative side stops one short of INT_MIN.
TEST(SheetNumbering, ParseIncrementSuffix)
{
    const SuffixCase cases[] = {
        {"A++", "A", 1},
        {"A--", "A", -1},
        {"A +=3", "A", 3},
        {"A+=x", "A", 0},
        {"B-=2", "B", -2},
        {"R1", "R1", 0},
        {"+", "+", 0},
        {"C+=999999999999", "C", 2147483647},
        {"C-=999999999999", "C", -2147483647},
        {"", "", 0},
    };
    for (const SuffixCase& c : cases) {
        // A copy, because the call rewrites its argument and the table is const.
        std::string name = c.in;
        EXPECT_EQ(SheetEditor::ParseIncrementSuffix(name), c.step) << c.in;
        EXPECT_EQ(name, c.base) << c.in;
    }
}

// Trailing white space is trimmed from the name before the digits are counted ("U12 " becomes
// "U12", count 2). A run of two full-width digits counts 4, and "R１2" counts only the last digit
// (1), so the run stops where the digit width changes. A full-width non-digit counts 0.
TEST(SheetNumbering, GetTrailingDigits)
{
    const SuffixCase cases[] = {
        {"U12 ", "U12", 2},
        {"U", "U", 0},
        {"", "", 0},
        {"123", "123", 3},
        {_J("R１２"), _J("R１２"), 4},
        {_J("R１2"), _J("R１2"), 1},
        {_J("ア"), _J("ア"), 0},
        {"\t \r\n", "", 0},
    };
    for (const SuffixCase& c : cases) {
        std::string name = c.in;
        EXPECT_EQ(SheetEditor::GetTrailingDigits(name), c.step) << c.in;
        EXPECT_EQ(name, c.base) << c.in;
    }
}

class SheetEditTest : public ::testing::Test
{
protected:
    // The recording service is installed for the fixture's lifetime, and the destructor clears it
    // so no later test reaches a destroyed object.
    SheetEditTest() { platform::SetMessageService(&messages); }
    ~SheetEditTest() override { platform::SetMessageService(nullptr); }

    // Names of the selection's texts in list order; callers sort them when the edit may reorder
    // the list.
    std::vector<std::string> TextStrings()
    {
        std::vector<std::string> out;
        for (CText* text : Items<CText>(selection, KIND_TEXT))
            out.push_back(text->GetName());
        return out;
    }

    // The text dialog in multiple mode with every attribute left unchanged and the given string.
    void TextAnswer(const std::string& s)
    {
        // s is captured by value, so the handler stays valid after TextAnswer returns.
        dialogs.onText = [s](TextDialogData& data) {
            data.text = s;
            data.hAlign = 3;
            data.vAlign = 3;
            data.angleChoice = 7;
            data.printableChoice = 2;
            data.mirrorChoice = 2;
            data.frame = 2;
            data.fontKind = 3;
        };
    }

    // board is declared before the sheets because they take &board.doc, and members initialise in
    // declaration order.
    PartBoard board;
    FakeItemDialogs dialogs;
    platform::RecordingMessages messages;
    CSheet selection{0, 0x1, PartBoard::kTop, &board.doc};
    // The via and part sheet sits at LAYER_MAX; the tests that use it also set
    // SHEET_SELECT_VIAPART.
    CSheet viaParts{0, 0, LAYER_MAX, &board.doc};
};

TEST_F(SheetEditTest, EmptySelectionRunsNoDialog)
{
    // With nothing selected, EditItem returns 0 without opening any dialog.
    EXPECT_EQ(SheetEditor(selection).EditItem(), 0);
    EXPECT_EQ(dialogs.calls, 0);
}

struct TextCase
{
    std::vector<std::string> texts;
    std::string answer;
    std::vector<std::string> result;
};

// "R1++" numbers from 1 in steps of 1. "R+=10" adds 10 to each text's own trailing number (C5
// becomes R15). A base without a suffix is copied to every text. "***" keeps the strings, and a
// bare "++" keeps each base and adds 1 (C7 becomes C8).
TEST_F(SheetEditTest, TextNumbering)
{
    const TextCase cases[] = {
        {{"C", "A", "B"}, "R1++", {"R1", "R2", "R3"}},
        {{"C", "A", "B"}, "R1", {"R1", "R1", "R1"}},
        {{"C5", "C7"}, "R+=10", {"R15", "R17"}},
        {{"C5", "C7"}, "R", {"R", "R"}},
        {{"C5", "X"}, "***", {"C5", "X"}},
        {{"C5", "C7"}, "++", {"C6", "C8"}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.answer);
        selection.DeleteContents();
        for (std::size_t i = 0; i < c.texts.size(); ++i)
            selection.NewText(CText(c.texts[i], CDPoint(static_cast<double>(i), 0), 0));
        TextAnswer(c.answer);
        // EditItem returns 1 only when some string changed. In the "***" case the dialog's
        // attributes are all left unchanged too, so it returns 0.
        EXPECT_EQ(SheetEditor(selection).EditItem(), c.texts != c.result ? 1 : 0);
        std::vector<std::string> got = TextStrings();
        // Sorted because the test checks the strings given, not the list order after editing.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.result);
    }
    // Sorted order: the texts are numbered as the sheet sorts them.
    selection.DeleteContents();
    selection.NewText(CText("B", CDPoint(0, 0), 0));
    selection.NewText(CText("A", CDPoint(1, 0), 0));
    TextAnswer("R1++");
    SheetEditor(selection).EditItem();
    // B stands left of A, so only the sheet's sort order decides which text receives R1.
    SheetOrder(selection).SortText();
    EXPECT_EQ(TextStrings(), (std::vector<std::string>{"R1", "R2"}));
}

TEST_F(SheetEditTest, TextAttributesApplyWithKeptStrings)
{
    selection.NewText(CText("A", CDPoint(0, 0), 0));
    selection.NewText(CText("B", CDPoint(1, 0), 0));
    dialogs.onText = [](TextDialogData& data) {
        data.text = "***";
        // hAlign 1 sets the horizontal bits (0x6) to 6 on every text. vAlign 3 keeps the vertical
        // bits (0x18), printableChoice 0 clears printing and mirrorChoice 1 sets TEXT_MIRROR.
        data.hAlign = 1; // centre
        data.vAlign = 3;
        data.angleChoice = 7;
        data.printableChoice = 0;
        data.mirrorChoice = 1;
        data.frame = 2;
        data.fontKind = 3;
    };
    // Returns 1 even though the strings are kept, because attributes changed.
    EXPECT_EQ(SheetEditor(selection).EditItem(), 1);
    EXPECT_TRUE(dialogs.lastText.multiEdit);
    for (CText* text : Items<CText>(selection, KIND_TEXT)) {
        EXPECT_EQ(text->GetType() & 0x6, 6);
        EXPECT_EQ(text->GetType() & 0x18, 8) << "vertical part kept";
        EXPECT_FALSE(text->IsPrint());
        EXPECT_TRUE(text->GetType() & TEXT_MIRROR);
    }
    EXPECT_EQ(TextStrings(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(SheetEditTest, FontKindOfSeveralTexts)
{
    // A stroke text whose font record height is 250, beside a TrueType text of size 180.
    CText stroke("S", CDPoint(0, 0), 0);
    stroke.ModifyType(TEXT_STROKE, TEXT_STROKE);
    LOGFONTA record;
    record.lfHeight = 250;
    stroke.SetFontRecord(record);
    selection.NewText(stroke);
    CText trueType("T", CDPoint(1, 0), 0);
    trueType.SetSize(180);
    selection.NewText(trueType);
    // TrueType without a size, own font left as it is.
    dialogs.onText = [](TextDialogData& data) {
        data.text = "***";
        data.hAlign = data.vAlign = 3;
        data.angleChoice = 7;
        data.printableChoice = data.mirrorChoice = data.frame = 2;
        data.fontKind = 0;
        data.ttSize = 0.0;
        data.ownFont = 2;
    };
    EXPECT_EQ(SheetEditor(selection).EditItem(), 1);
    for (CText* text : Items<CText>(selection, KIND_TEXT)) {
        // fontKind 0 makes both texts TrueType. With ttSize 0 no common size is applied, so the
        // stroke text takes its record height (250) and the other keeps 180.
        EXPECT_FALSE(text->IsStroke());
        EXPECT_EQ(text->GetSize(), text->GetName() == "S" ? 250 : 180) << text->GetName();
    }
}

TEST_F(SheetEditTest, CancelChangesNothing)
{
    selection.NewText(CText("A", CDPoint(0, 0), 0));
    selection.NewText(CText("B", CDPoint(1, 0), 0));
    TextAnswer("R1++");
    // Although the handler still fills in "R1++", a cancelled dialog leaves every text as it was
    // and EditItem returns 0.
    dialogs.answer = false;
    EXPECT_EQ(SheetEditor(selection).EditItem(), 0);
    EXPECT_EQ(TextStrings(), (std::vector<std::string>{"A", "B"}));
}

// Inputs to the via dialog (viaNo, holeKind, extra) plus the expected return value, via number and
// type bits.
struct ViaCase
{
    const char* name;
    int number, nibble, keep;
    int result;
    int viaNo;
    int type; // bits 0x6 afterwards
};

TEST_F(SheetEditTest, SeveralVias)
{
    // Makes via number 2 a valid table entry so the "number" case can switch to it.
    board.doc.viaTable[2] = board.doc.viaTable[1];
    // Number 0 with holeKind 15 and extra -1 changes nothing and returns 0. Number 2 sets the via
    // number. holeKind 1|4 sets type 0x2 and 1|8 sets 0x4. Extra 0 applies wiringMask 0x1 in place
    // of the 0x3 each via is built with.
    const ViaCase cases[] = {
        {"all unchanged", 0, 15, -1, 0, 1, 0},
        {"number", 2, 15, -1, 1, 2, 0},
        {"both fields set", 0, 1 | 4, -1, 1, 1, 0x2},
        {"check only", 0, 1 | 8, -1, 1, 1, 0x4},
        {"wiring", 0, 15, 0, 1, 1, 0},
    };
    viaParts.SetSheetType(SHEET_SELECT_VIAPART);
    for (const ViaCase& c : cases) {
        SCOPED_TRACE(c.name);
        viaParts.DeleteContents();
        viaParts.NewVia(CVia(CDPoint(0, 0), 1, &board.doc, 0x3));
        viaParts.NewVia(CVia(CDPoint(5, 0), 1, &board.doc, 0x3));
        // Captured by reference; the handler is replaced before c goes out of scope in the next
        // iteration.
        dialogs.onVia = [&c](ViaDialogData& data) {
            data.viaNo = c.number;
            data.holeKind = c.nibble;
            data.extra = c.keep;
            data.wiringMask = 0x1;
        };
        EXPECT_EQ(SheetEditor(viaParts).EditItem(), c.result);
        for (CVia* via : Items<CVia>(viaParts, KIND_VIA)) {
            EXPECT_EQ(via->GetViaNo(), c.viaNo);
            EXPECT_EQ(via->GetType() & 0x6, c.type);
            EXPECT_EQ(via->GetWireLay(), c.keep == 0 ? 0x1 : 0x3);
        }
    }
}

TEST_F(SheetEditTest, HolesOfDifferentShapesShowTheMessage)
{
    // Two holes of one shape and a third of another; no common dialog can serve them, so a message
    // is shown instead.
    selection.NewHole(CHole(CDPoint(0, 0), 1.0, true, 0, 0, 0));
    selection.NewHole(CHole(CDPoint(2, 0), 1.0, true, 0, 0, 0));
    selection.NewHole(CHole(CDPoint(4, 0), 1.0, false, 3.0, 0.5, 0));
    EXPECT_EQ(SheetEditor(selection).EditItem(), 0);
    EXPECT_EQ(dialogs.calls, 0);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, _J("同じ種類のホールを選択してください"));
}

TEST_F(SheetEditTest, SeveralHoles)
{
    // Two holes of one non-round shape with different diameters (1.0, 1.2) and angles (0.25, 0.5).
    selection.NewHole(CHole(CDPoint(0, 0), 1.0, false, 3.0, 0.5, 0.25));
    selection.NewHole(CHole(CDPoint(4, 0), 1.2, false, 3.0, 0.6, 0.5));
    // Same shape: a width given replaces, an angle of -1 keeps each hole's own.
    dialogs.onHole = [](HoleDialogData& data) {
        data.shape = 1;
        // A diameter or radius of 0 keeps each hole's own value.
        data.diameter = 0.0;
        data.width = 4.0;
        data.radius = 0.0;
        data.angleDeg = -1.0;
    };
    EXPECT_EQ(SheetEditor(selection).EditItem(), 1);
    std::vector<CHole*> holes = Items<CHole>(selection, KIND_HOLE);
    EXPECT_DOUBLE_EQ(holes[0]->GetHoleWidth(), 4.0);
    EXPECT_DOUBLE_EQ(holes[0]->GetHoleDia(), 1.0);
    EXPECT_DOUBLE_EQ(holes[1]->GetHoleDia(), 1.2);
    EXPECT_NEAR(holes[1]->GetAngle(), 0.5, 1e-9);

    // A new rectangular shape with only the width given: the other sizes stay each hole's own.
    dialogs.onHole = [](HoleDialogData& data) {
        data.shape = 2;
        data.diameter = 0.0;
        data.width = 5.0;
        data.radius = 0.0;
        data.angleDeg = -1.0;
    };
    EXPECT_EQ(SheetEditor(selection).EditItem(), 1);
    holes = Items<CHole>(selection, KIND_HOLE);
    EXPECT_TRUE(holes[0]->IsHoleRect());
    EXPECT_DOUBLE_EQ(holes[0]->GetHoleDia(), 1.0);
    EXPECT_DOUBLE_EQ(holes[1]->GetHoleDia(), 1.2);
    EXPECT_DOUBLE_EQ(holes[1]->GetHoleWidth(), 5.0);
    EXPECT_NEAR(holes[1]->GetAngle(), 0.5, 1e-9);

    // A new round shape with a diameter; the kind fields set 0x4.
    dialogs.onHole = [](HoleDialogData& data) {
        data.shape = 0;
        data.diameter = 0.9;
        // Only shape, diameter and kind are set; the other fields keep whatever the fake dialog
        // holds.
        data.kind = 1 | 8;
    };
    EXPECT_EQ(SheetEditor(selection).EditItem(), 1);
    for (CHole* hole : Items<CHole>(selection, KIND_HOLE)) {
        EXPECT_TRUE(hole->IsHole());
        EXPECT_DOUBLE_EQ(hole->GetHoleDia(), 0.9);
        EXPECT_EQ(hole->GetType() & 0x6, 0x4);
    }
}

TEST_F(SheetEditTest, LandsAndSurfaces)
{
    selection.NewLand(CDPoint(0, 0), PartBoard::kPad);
    selection.NewLand(CDPoint(3, 0), PartBoard::kBigPad);
    // The lands start as kPad and kBigPad. Setting kPad changes the second land, so the next edit
    // returns 1.
    dialogs.onLand = [](LandDialogData& data) { data.turret = 0; };
    EXPECT_EQ(SheetEditor(selection).EditItem(), 0) << "turret 0 leaves lands alone";
    dialogs.onLand = [](LandDialogData& data) { data.turret = PartBoard::kPad; };
    EXPECT_EQ(SheetEditor(selection).EditItem(), 1);
    for (CLand* land : Items<CLand>(selection, KIND_LAND))
        EXPECT_EQ(land->GetTurretNo(), PartBoard::kPad);

    CSheet surs(0, 0x1, PartBoard::kTop, &board.doc);
    surs.NewSur(testing_support::TriangleSur());
    CSur second = testing_support::TriangleSur();
    // Only the second surface carries a COC property; coc 0 leaves both surfaces without one, and
    // noFill 1 marks both as not continuous.
    second.SetProperty("COC", "1.0 2.0");
    surs.NewSur(second);
    dialogs.onSur = [](SurDialogData& data) {
        data.turret = 0;
        data.noFill = 1;
        data.coc = 0;
    };
    EXPECT_EQ(SheetEditor(surs).EditItem(), 1);
    for (CSur* sur : Items<CSur>(surs, KIND_SUR)) {
        EXPECT_EQ(sur->GetTurretNo(), 0);
        EXPECT_TRUE(sur->IsNoCont());
        EXPECT_EQ(sur->GetProperty("COC"), "");
    }
}

TEST_F(SheetEditTest, SeveralLinesAndArcs)
{
    selection.NewLine(CDPoint(0, 0), CDPoint(10, 0), PartBoard::kTrack, 0);
    selection.NewLine(CDPoint(0, 5), CDPoint(10, 5), PartBoard::kTrack, 0x400);
    selection.NewArc(CArc(CDPoint(20, 0), 2.0, 0.0, 1.0, 0, PartBoard::kTrack));
    // Name unchanged, turret 1, solid, start arrow on, display unchanged.
    dialogs.onLine = [](LineDialogData& data) {
        // In multiple mode the dialog edits a blank line. Its fields carry the choices, and the
        // start point's x packs five 2-bit fields (1 in the lowest, 2 in the rest).
        auto* blank = static_cast<CLine*>(data.item);
        blank->SetTurretNo(PartBoard::kPad, false);
        blank->ModifyType(0, 0xE00);
        blank->SetArrow(100, 0);
        blank->SetStartPoint(CDPoint(1 | 2 << 2 | 2 << 4 | 2 << 6 | 2 << 8, 0));
    };
    EXPECT_EQ(SheetEditor(selection).EditItem(), 1);
    EXPECT_TRUE(dialogs.lastLine.multiple);
    for (CLine* line : Items<CLine>(selection, KIND_LINE)) {
        EXPECT_EQ(line->GetTurretNo(), PartBoard::kPad);
        // The second line's 0x400 is cleared by the 0xE00 mask. The start arrow also reaches the
        // arc, which is read through GetHeadArc.
        EXPECT_EQ(line->GetType() & 0xE00, 0);
        EXPECT_EQ(line->GetStartArrow(), 100);
        EXPECT_TRUE(line->IsNameEmpty());
    }
    EXPECT_EQ(selection.GetHeadArc()->GetStartArrow(), 100);

    // A name left unchanged keeps every line's own name.
    selection.GetHeadLine()->SetName("KEEP", 100, true);
    // The same answer again returns 0, because no line differs from the choices.
    EXPECT_EQ(SheetEditor(selection).EditItem(), 0);
    EXPECT_EQ(selection.GetHeadLine()->GetName(), "KEEP");

    // Names numbered along the sorted lines, then the arc.
    dialogs.onLine = [](LineDialogData& data) {
        auto* blank = static_cast<CLine*>(data.item);
        blank->GetNameText()->SetName(std::string("L1++"));
        blank->ModifyType(0x1000, 0x7000);
        blank->SetTurretNo(-1, false);
        blank->ModifyType(0xE00, 0xE00);
        // 0x2AA sets all five 2-bit fields to 2; SetTurretNo(-1) keeps each line's turret (kPad
        // from the first edit).
        blank->SetStartPoint(CDPoint(0x2AA, 0));
    };
    EXPECT_EQ(SheetEditor(selection).EditItem(), 1);
    std::vector<std::string> names;
    for (CLine* line : Items<CLine>(selection, KIND_LINE))
        names.push_back(line->GetNameText()->GetName());
    names.push_back(selection.GetHeadArc()->GetNameText()->GetName());
    std::sort(names.begin(), names.end());
    // The counter runs over both lines and then the arc, so three names come out.
    EXPECT_EQ(names, (std::vector<std::string>{"L1", "L2", "L3"}));
    EXPECT_FALSE(selection.GetHeadLine()->IsNameEmpty());
    EXPECT_EQ(selection.GetHeadLine()->GetTurretNo(), PartBoard::kPad);
}

TEST_F(SheetEditTest, OneItemRunsItsOwnDialog)
{
    selection.NewLine(CDPoint(0, 0), CDPoint(10, 0), PartBoard::kTrack, 0);
    dialogs.onLine = [](LineDialogData& data) {
        // With one item, the dialog gets the item's own data rather than a blank, and its change
        // is applied directly.
        static_cast<CLine*>(data.item)->SetTurretNo(PartBoard::kPad);
    };
    EXPECT_EQ(SheetEditor(selection).EditItem(), 1);
    EXPECT_FALSE(dialogs.lastLine.multiple);
    EXPECT_EQ(selection.GetHeadLine()->GetTurretNo(), PartBoard::kPad);
}

struct RefCase
{
    std::string answer;
    std::vector<std::string> refs;
};

TEST_F(SheetEditTest, SeveralParts)
{
    viaParts.SetSheetType(SHEET_SELECT_VIAPART);
    // A bare "U" gives "U?" to every part. "U+=0" keeps each part's own number. "U1++" numbers in
    // list order, and "***" keeps the references.
    const RefCase cases[] = {
        {"U", {"U?", "U?"}},
        {"U+=0", {"U3", "U7"}},
        {"U1++", {"U1", "U2"}},
        {"***", {"R3", "R7"}},
    };
    for (const RefCase& c : cases) {
        SCOPED_TRACE(c.answer);
        viaParts.DeleteContents();
        for (const char* ref : {"R3", "R7"}) {
            CPart part;
            // R3 gets PKG_A and R7 gets PKG_B, so the parts' names differ.
            part.SetPartName(ref[1] == '3' ? "PKG_A" : "PKG_B");
            part.SetRefName(ref);
            viaParts.NewPart(part);
        }
        dialogs.onPart = [&c](PartDialogData& data) {
            data.part->GetRefNameText()->SetName(c.answer);
            data.part->GetPartNameText()->SetName(std::string("OTHER"));
            data.part->GetPartNameText()->SetPoint(CDPoint(0x2AAAA, 128383.0));
        };
        // The return value is not checked; the references and names below are.
        SheetEditor(viaParts).EditItem();
        EXPECT_TRUE(dialogs.lastPart.multiple);
        // Because the names differ, the dialog does not allow a common part name, and "OTHER" is
        // ignored.
        EXPECT_FALSE(dialogs.lastPart.partNameAllowed);
        std::vector<std::string> refs, names;
        for (CPart* part : Items<CPart>(viaParts, KIND_PART)) {
            refs.push_back(part->GetRefName());
            names.push_back(part->GetPartName());
        }
        EXPECT_EQ(refs, c.refs);
        EXPECT_EQ(names, (std::vector<std::string>{"PKG_A", "PKG_B"})) << "different names are kept";
    }
}

TEST_F(SheetEditTest, ChangeTextOrg)
{
    selection.NewText(CText("A", CDPoint(0, 0), 0));
    CPart part;
    part.SetRefName("R1");
    part.SetPartName("P");
    CPart* stored = selection.NewPart(part);
    // Only the part's reference text is selected; its part-name text is not.
    stored->GetRefNameText()->ModifyType(TEXT_SELECTED, TEXT_SELECTED);
    // With the second argument 0, only the sheet's own texts move their origin. With 1, selected
    // part texts do too, while unselected part texts keep theirs.
    SheetEditor(selection).ChangeTextOrg(TEXT_ORG_CENTER, 0);
    EXPECT_EQ(selection.GetHeadText()->GetType() & 0x7F, TEXT_ORG_CENTER);
    EXPECT_NE(stored->GetRefNameText()->GetType() & 0x7F, TEXT_ORG_CENTER);
    SheetEditor(selection).ChangeTextOrg(TEXT_ORG_CENTER, 1);
    EXPECT_EQ(stored->GetRefNameText()->GetType() & 0x7F, TEXT_ORG_CENTER);
    EXPECT_NE(stored->GetPartNameText()->GetType() & 0x7F, TEXT_ORG_CENTER);
}

} // namespace
