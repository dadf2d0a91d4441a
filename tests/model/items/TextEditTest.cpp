// Text editing through the text dialog, numbering, search and property texts.

#include "model/items/Text.h"

#include "model/geometry/Angles.h"
#include "model/services/ItemDialogs.h"
#include "model/sheet/Sheet.h"
#include "platform/J.h"
#include "tests/support/FakeDocument.h"
#include "tests/support/FakeItemDialogs.h"

#include <gtest/gtest.h>

namespace {

// Fixture for the text-dialog tests. `dialogs` is scripted through `answer` and `onText` and read
// back through `lastText` and `savedText`; `doc` supplies the turret table, the user origin and
// the text-size table; `itemBoard` serves as the parent board for own-font texts.
class TextEditTest : public ::testing::Test
{
protected:
    TextEditTest()
    {
        // The bound is inclusive, so turret i is round with a width of 0.1 * i. Turret 9 therefore
        // gives the 0.9 mm line width checked at the end of InputTextSingleAppliesTheChoices.
        for (int i = 0; i <= TURRET_MAX; ++i)
            doc.turretTable[i] = tagTURRET{TURRET_ROUND, 0.1 * i, 0.0};
        // The dialog shows positions relative to this origin: the text at (10, 20) appears as (9,
        // 18).
        doc.userOriginX = 1.0;
        doc.userOriginY = 2.0;
        // The board a text is input for or stored on.
        doc.textSizes[0] = tagTEXTSIZE{3, 1.5, 1.2, 0.0};
        // Entry 5 is the table that StrokeText selects through its record's lfCharSet. Entry 0 is
        // what an own-font text on itemBoard shows: height 1.5, spacing 1.2.
        doc.textSizes[5] = tagTEXTSIZE{6, 4.0, 3.0, 1.0};
    }

    // A stroke text "R1" at (10, 20), bottom centre, mirrored, framed, turned to 270 degrees.
    CText StrokeText()
    {
        // The third argument is the turret, shown as d.turret 4.
        CText t("R1", CDPoint(10, 20), 4);
        LOGFONTA lf;
        // The stroke record holds hundredths of a millimetre: 250 shows as height 2.5 and lfWidth
        // 200 as width 2.0. A zero lfWeight means no spacing, and lfCharSet 5 picks size table 5.
        lf.lfHeight = 250;
        lf.lfWidth = 200;
        lf.lfWeight = 0;
        lf.lfCharSet = 5;
        t.SetFontRecord(lf);
        t.SetType(TEXT_STROKE | TEXT_MIRROR | TEXT_FRAME | TEXT_ORG_BOTTOM_CENTER);
        // 1.5 pi is shown in the dialog as -90 degrees.
        t.SetAngle(1.5 * kPi);
        return t;
    }

    FakeDocument doc;
    FakeItemDialogs dialogs;
    CSheet itemBoard{0, 0x1, 1, &doc};
};

// --- Origin from the keypad ---

TEST_F(TextEditTest, SetOrgFromKeypadOrCode)
{
    // Values 97 to 105 are the Windows virtual-key codes for numeric-keypad digits 1 to 9, each
    // mapped to an origin code. Other values, such as 30 and 10, are kept as the origin code
    // itself.
    const std::pair<int, int> cases[] = {{97, 8},  {98, 14}, {99, 10}, {100, 24}, {101, 30}, {102, 26},
                                         {103, 0}, {104, 6}, {105, 2}, {30, 30},  {10, 10}};
    for (const auto& [key, origin] : cases) {
        SCOPED_TRACE(key);
        CText t("A", CDPoint(0, 0), 0);
        t.ModifyType(TEXT_FRAME, 0);
        t.SetOrg(key);
        EXPECT_EQ(t.GetOrign(), origin);
        EXPECT_EQ(t.IsFrame(), 1);
    }
    CText hidden("A", CDPoint(0, 0), 0);
    // A hidden text and an empty text both ignore SetOrg and keep their starting origin 8.
    hidden.Disp(0);
    hidden.SetOrg(101);
    EXPECT_EQ(hidden.GetOrign(), 8);
    CText empty("", CDPoint(0, 0), 0);
    empty.SetOrg(101);
    EXPECT_EQ(empty.GetOrign(), 8);
}

// --- Numbering ---

TEST_F(TextEditTest, IncNameTable)
{
    const std::string fw9 = _J("９"), fw1 = _J("１"), fw0 = _J("０"), fw2 = _J("２");
    const std::string res = _J("抵抗");
    // Only the trailing digit run is renumbered, and its digit count is kept where the result
    // fits. "R009" + 1 gives 10, padded to 3 digits as "010"; "R09" + 1 gives "10" in 2 digits.
    const struct
    {
        std::string before;
        int step;
        std::string after;
    } cases[] = {
        {"R9", 1, "R10"},
        {"R09", 1, "R10"},
        {"R009", 1, "R010"},
        {"R1", 5, "R6"},
        {"A5", -7, "A"},
        {"A05", -7, "A0"},
        {"A10", -3, "A7"},
        {"A10", -10, "A0"},
        {"U1~", 1, "U2~"},
        {"~CS1~", 1, "~CS2~"},
        {"R", 1, "R1"},
        {"R", 12, "R12"},
        {"R", -1, "R"},
        {"R?", 1, "R?"},
        {"R1", 0, "R1"},
        {"", 1, ""},
        {"5", -7, "5"}, // nothing would be left: the old name stays
        {"~5", -9, "~5"},
        {"12", 1, "13"},
        {"C1A", 1, "C1A1"},
        // Full-width digits stay full-width.
        {res + fw9, 1, res + fw1 + fw0},
        {res + fw0 + fw9, 1, res + fw1 + fw0},
        {res + fw1, 1, res + fw2},
        {res, 2, res + fw2},
        {res + fw1, -5, res},
        // An ASCII run before a double-byte ending is not the trailing number.
        {"1" + res, 1, "1" + res + fw1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before + " " + std::to_string(c.step));
        // A fresh text for each case, so the steps never accumulate.
        CText t(c.before, CDPoint(0, 0), 0);
        t.IncName(c.step);
        EXPECT_EQ(t.GetName(), c.after);
    }
}

// --- Search ---

TEST_F(TextEditTest, FindByPatternCaseWholeAndHidden)
{
    // Find's third argument is case sensitivity, the fourth a whole-name match and the fifth the
    // inclusion of hidden texts. A match writes the text's position into `found`.
    CText t("Resistor R12", CDPoint(3, 4), 0);
    CDPoint found(0, 0);
    EXPECT_EQ(t.Find(found, "R12", 1, 0, 0), 1);
    EXPECT_EQ(found.x, 3.0);
    EXPECT_EQ(found.y, 4.0);
    EXPECT_EQ(t.Find(found, "resistor", 1, 0, 0), 0);
    EXPECT_EQ(t.Find(found, "resistor", 0, 0, 0), 1);
    EXPECT_EQ(t.Find(found, "R12", 0, 1, 0), 0);
    EXPECT_EQ(t.Find(found, "resistor r12", 0, 1, 0), 1);

    t.Disp(0);
    EXPECT_EQ(t.Find(found, "R12", 1, 0, 0), 0);
    EXPECT_EQ(t.Find(found, "R12", 1, 0, 1), 1);

    CText empty("", CDPoint(0, 0), 0);
    // An empty text matches nothing, not even an empty pattern with every option on.
    EXPECT_EQ(empty.Find(found, "", 1, 1, 1), 0);

    // A pattern never matches from the middle of a double-byte character: the trail byte of
    // "ソ" is '\'.
    CText jp(_J("ソ") + "A", CDPoint(0, 0), 0);
    // A byte-wise search would find "\\A" across the end of "ソ" and the "A".
    EXPECT_EQ(jp.Find(found, "\\A", 1, 0, 0), 0);
    EXPECT_EQ(jp.Find(found, "A", 1, 0, 0), 1);
    // Upper-casing touches single-byte letters only: "ａ" (full-width) does not become "Ａ".
    CText fw(_J("ａ"), CDPoint(0, 0), 0);
    // A case-insensitive whole match on a full-width letter still succeeds.
    EXPECT_EQ(fw.Find(found, _J("ａ"), 0, 1, 0), 1);
}

// --- Property texts ---

TEST_F(TextEditTest, PropertyTexts)
{
    // A property text has the form "&NAME&VALUE": the name lies between the first two ampersands
    // and the value follows the second.
    CText coc("&COC&1.0 2.0", CDPoint(0, 0), 0);
    EXPECT_TRUE(coc.IsPropaty());
    EXPECT_EQ(coc.GetPropatyName(), "COC");
    EXPECT_EQ(coc.GetPropatyVal(), "1.0 2.0");

    // Spaces round the name and the value are trimmed.
    CText spaced("& NAME &  value ", CDPoint(0, 0), 0);
    EXPECT_TRUE(spaced.IsPropaty());
    EXPECT_EQ(spaced.GetPropatyName(), "NAME");
    EXPECT_EQ(spaced.GetPropatyVal(), "value");

    // Each of these is rejected: an empty value, an empty name, no leading '&' or no second '&'. A
    // rejected text reports an empty name and an empty value.
    for (const char* no : {"&COC&", "&&value", "COC&1&", "&abc", "&a&", "&&&&"}) {
        SCOPED_TRACE(no);
        CText t(no, CDPoint(0, 0), 0);
        EXPECT_FALSE(t.IsPropaty());
        EXPECT_EQ(t.GetPropatyName(), "");
        EXPECT_EQ(t.GetPropatyVal(), "");
    }
    // A one-letter name and a one-letter value are enough.
    CText a("&a&b", CDPoint(0, 0), 0);
    EXPECT_TRUE(a.IsPropaty());

    CText set("x", CDPoint(0, 0), 0);
    // Both parts are trimmed before the text is rewritten, and the property text is hidden.
    set.SetPropaty("  COC ", " 0.5 1.5 ");
    EXPECT_EQ(set.GetName(), "&COC&0.5 1.5");
    EXPECT_EQ(set.IsDisp(), 0);
    EXPECT_TRUE(set.IsPropaty());
}

// --- Text dialog ---

TEST_F(TextEditTest, InputTextFillsTheDialog)
{
    CText t = StrokeText();
    // A false answer cancels: InputText returns 0, and lastText keeps what the dialog was filled
    // with. A third argument of 0 means single edit.
    dialogs.answer = false;
    EXPECT_EQ(t.InputText(&doc, true, 0), 0);
    const TextDialogData& d = dialogs.lastText;
    EXPECT_EQ(d.text, "R1");
    EXPECT_TRUE(d.displayed);
    EXPECT_TRUE(d.printable);
    // 270 degrees is offered as -90.
    EXPECT_NEAR(d.angleDeg, -90.0, 1e-9);
    EXPECT_TRUE(d.mirror);
    EXPECT_DOUBLE_EQ(d.x, 9.0); // user coordinates
    EXPECT_DOUBLE_EQ(d.y, 18.0);
    EXPECT_EQ(d.flag, 1);
    EXPECT_FALSE(d.multiEdit);
    EXPECT_DOUBLE_EQ(d.sizes[5].height, 4.0);
    EXPECT_EQ(d.sizes[0].turret, 3);
    EXPECT_EQ(d.turret, 4);
    EXPECT_DOUBLE_EQ(d.ttSize, 0.5);
    EXPECT_DOUBLE_EQ(d.strokeHeight, 2.5);
    EXPECT_DOUBLE_EQ(d.strokeWidth, 2.0);
    EXPECT_DOUBLE_EQ(d.strokeSpace, 2.0); // no spacing: the width stands in
    EXPECT_EQ(d.sizeTable, 5);
    // hAlign 0, 1 and 2 are left, centre and right; vAlign 0 and 2 are top and bottom, which makes
    // this bottom centre.
    EXPECT_EQ(d.hAlign, 1);
    EXPECT_EQ(d.vAlign, 2);
    EXPECT_EQ(d.ownFont, 0);
    // fontKind 1 is stroke and 0 is TrueType.
    EXPECT_EQ(d.fontKind, 1);
    EXPECT_EQ(d.frame, 1);
    EXPECT_DOUBLE_EQ(d.frameDistance, 0.5); // no stored distance: the default
    // Cancel changed nothing.
    EXPECT_EQ(t.GetName(), "R1");
    EXPECT_EQ(t.GetType(), TEXT_STROKE | TEXT_MIRROR | TEXT_FRAME | TEXT_ORG_BOTTOM_CENTER);

    // An own-font text shows the stroke dimensions of text-size entry 0 of its board.
    CText own("O", CDPoint(0, 0), 0);
    // 8 is the origin code SetOrg leaves on a new text.
    own.SetType(TEXT_OWN_FONT | 8);
    own.SetParent(&itemBoard);
    // With no document passed, the sizes come from entry 0 of the parent board.
    own.InputText(nullptr, false, 0);
    EXPECT_DOUBLE_EQ(dialogs.lastText.strokeHeight, 1.5);
    EXPECT_DOUBLE_EQ(dialogs.lastText.strokeSpace, 1.2);
    EXPECT_EQ(dialogs.lastText.sizeTable, 0);
    EXPECT_EQ(dialogs.lastText.ownFont, 1);

    // On no board and input for none, it has no sizes.
    own.SetParent(nullptr);
    own.InputText(nullptr, false, 0);
    EXPECT_DOUBLE_EQ(dialogs.lastText.strokeHeight, 0.0);
    EXPECT_EQ(dialogs.lastText.sizes[0].turret, 0);
}

TEST_F(TextEditTest, InputTextReturnsTwoOnlyWhenMoved)
{
    const struct
    {
        double dx;
        int result;
    } cases[] = {{0.0, 1}, {5e-7, 1}, {2e-6, 2}, {1.0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        CText t = StrokeText();
        // The string changed too: a dialog that changes nothing edits nothing.
        dialogs.onText = [&](TextDialogData& d) {
            d.text = "R2";
            d.x += c.dx;
        };
        EXPECT_EQ(t.InputText(&doc, false, 0), c.result);
        EXPECT_EQ(t.GetName(), "R2");
        // An unmoved text keeps exactly 10; a shift within the tolerance is dropped.
        EXPECT_NEAR(t.GetPoint().x, c.result == 2 ? 10 + c.dx : 10, 1e-6);
        EXPECT_DOUBLE_EQ(t.GetPoint().y, 20.0);
        // Accepting keeps the other attributes (the frame now at the default 0.5 mm).
        EXPECT_EQ(t.GetType(), TEXT_STROKE | TEXT_MIRROR | TEXT_FRAME | TEXT_ORG_BOTTOM_CENTER | (5 << 16));
        EXPECT_EQ(t.GetFont()->lfHeight, 250);
        // The dialog offered the width 2.0 as spacing, and accepting stores it as lfWeight 200.
        EXPECT_EQ(t.GetFont()->lfWeight, 200);
        // The angle now comes from the dialog's -90 degrees rather than the original 1.5 pi.
        EXPECT_NEAR(t.GetAngle(), -0.5 * kPi, 1e-12);
    }
}

// OK with nothing changed (a position within the tolerance counts as unchanged) edits nothing: not
// the defaults the dialog offered for what the text does not store, not the font record's fields
// that a stroke text does not use.
TEST_F(TextEditTest, InputTextClosedUnchangedEditsNothing)
{
    for (const double dx : {0.0, 5e-7}) {
        SCOPED_TRACE(dx);
        CText t = StrokeText();
        LOGFONTA record = *t.GetFont();
        // These record fields are unused by a stroke text, so they are set to values the dialog
        // would not offer; they must survive untouched.
        record.lfOutPrecision = 0;
        record.lfClipPrecision = 0;
        record.lfPitchAndFamily = 7;
        record.SetFaceName("X");
        t.SetFontRecord(record);
        CText before = t;
        dialogs.onText = [&](TextDialogData& d) { d.x += dx; };
        EXPECT_EQ(t.InputText(&doc, false, 0), 0);
        EXPECT_TRUE(t == before);
        // Compares the whole record byte for byte, beyond what operator== covers.
        EXPECT_TRUE(t.GetFont()->ToBytes() == before.GetFont()->ToBytes());
        EXPECT_EQ(t.GetType(), before.GetType());
        EXPECT_EQ(t.GetAngle(), before.GetAngle());
        EXPECT_EQ(t.GetTurretNo(), before.GetTurretNo());
    }
}

TEST_F(TextEditTest, InputTextSingleAppliesTheChoices)
{
    // Stroke to TrueType with its own font, hidden, not printable, top right, no frame.
    CText t = StrokeText();
    LOGFONTA chosen;
    chosen.SetFaceName("Arial");
    chosen.lfWeight = 700;
    dialogs.onText = [&](TextDialogData& d) {
        d.text = "C7";
        d.displayed = false;
        d.printable = false;
        d.mirror = false;
        d.frame = 0;
        d.hAlign = 2;
        d.vAlign = 0;
        d.fontKind = 0;
        d.ownFont = 1;
        d.logFont = chosen.ToBytes();
        // 2.29 mm is stored as size 229, in hundredths.
        d.ttSize = 2.29;
        d.angleDeg = 30;
    };
    EXPECT_EQ(t.InputText(&doc, false, 0), 1);
    EXPECT_EQ(t.GetName(), "C7");
    // The stroke, mirror and frame bits are dropped, and the hidden and not-printable bits follow
    // the false choices.
    EXPECT_EQ(t.GetType(), TEXT_HIDDEN | TEXT_NOT_PRINTABLE | TEXT_OWN_FONT | TEXT_ORG_TOP_RIGHT);
    EXPECT_EQ(t.GetSize(), 229);
    // A TrueType text has turret 0.
    EXPECT_EQ(t.GetTurretNo(), 0);
    EXPECT_EQ(t.GetFont()->FaceName(), "Arial");
    EXPECT_EQ(t.GetFont()->lfWeight, 700);
    // lfStrikeOut records the not-printable choice.
    EXPECT_EQ(t.GetFont()->lfStrikeOut, 1);

    // TrueType without own font: the record is cleared.
    dialogs.onText = [](TextDialogData& d) {
        d.fontKind = 0;
        d.ownFont = 0;
        d.frame = 1;
        d.frameDistance = 1.3;
    };
    t.InputText(&doc, false, 0);
    EXPECT_EQ(*t.GetFont(), LOGFONTA());
    // A frame distance of 1.3 mm is stored as 13 at bit 16; the origin bits are masked out.
    EXPECT_EQ(t.GetType() & ~TEXT_ORIGIN_MASK, TEXT_HIDDEN | TEXT_NOT_PRINTABLE | TEXT_FRAME | (13 << 16));

    // Back to stroke: dimensions, table and pen from the dialog.
    dialogs.onText = [](TextDialogData& d) {
        d.fontKind = 1;
        d.strokeHeight = 0.29;
        d.strokeWidth = 1.8;
        d.strokeSpace = 0.3;
        d.sizeTable = 2;
        d.turret = 9;
        d.displayed = true;
        d.printable = true;
    };
    t.InputText(&doc, false, 0);
    EXPECT_EQ(t.GetType() & (TEXT_STROKE | TEXT_OWN_FONT | TEXT_HIDDEN | TEXT_NOT_PRINTABLE), TEXT_STROKE);
    // Height 0.29 becomes 29, width 1.8 becomes 180 and spacing 0.3 becomes lfWeight 30.
    EXPECT_EQ(t.GetFont()->lfHeight, 29);
    EXPECT_EQ(t.GetFont()->lfWidth, 180);
    EXPECT_EQ(t.GetFont()->lfWeight, 30);
    EXPECT_EQ(t.GetTable(), 2);
    EXPECT_EQ(t.GetFont()->lfOutPrecision, 32);
    EXPECT_EQ(t.GetFont()->lfClipPrecision, 32);
    // Turret 9 gives 0.9 mm from the fixture table.
    EXPECT_EQ(t.GetTurretNo(), 9);
    EXPECT_DOUBLE_EQ(t.GetLineWidth(), 0.9);
}

TEST_F(TextEditTest, InputTextMultiEditPacksTheChoices)
{
    CText tmpl("", CDPoint(0, 0), 0);
    tmpl.SetAngle(0.25);
    dialogs.onText = [](TextDialogData& d) {
        d.text = "*";
        d.frameDistance = 0.7;
        d.hAlign = 2;
        d.vAlign = 1;
        d.angleChoice = 7;
        d.printableChoice = 2;
        d.mirrorChoice = 1;
        d.frame = 2;
        d.fontKind = 0;
        d.ownFont = 2;
        d.sizeTable = 3;
        d.ttSize = 1.5;
    };
    // A third argument of 1 is multi-edit: the template text collects the choices to apply to
    // several texts.
    EXPECT_EQ(tmpl.InputText(&doc, false, 1), 1);
    EXPECT_TRUE(dialogs.lastText.multiEdit);
    // Multi-edit offers a frame distance of 0.
    EXPECT_DOUBLE_EQ(dialogs.lastText.frameDistance, 0.0);
    EXPECT_EQ(tmpl.GetName(), "*");
    // The type keeps only the frame distance, 0.7 mm as 7.
    EXPECT_EQ(tmpl.GetType(), 7 << 16);
    EXPECT_DOUBLE_EQ(tmpl.GetAngle(), 0.25); // angle choice 7 keeps it
    // Each choice occupies a fixed bit field of the position's y, which here sums to 103286.
    const int packed = 2 | 1 << 2 | 7 << 4 | 2 << 7 | 1 << 9 | 2 << 11 | 0 << 13 | 3 << 15;
    EXPECT_EQ(tmpl.GetPoint().y, packed);
    // 1.5 mm becomes size 150.
    EXPECT_EQ(tmpl.GetSize(), 150);
    EXPECT_EQ(tmpl.GetFont()->lfHeight, -1);

    dialogs.onText = [](TextDialogData& d) {
        // Angle choice 1 applies angleDeg, so 90 degrees becomes pi / 2.
        d.angleChoice = 1;
        d.angleDeg = 90;
        d.fontKind = 1;
        d.strokeHeight = 2;
        d.strokeWidth = 1;
        d.strokeSpace = 0.5;
        d.turret = 6;
    };
    tmpl.InputText(&doc, false, 1);
    EXPECT_NEAR(tmpl.GetAngle(), kPi / 2, 1e-12);
    // Stroke 2, 1 and 0.5 mm become 200, 100 and 50 hundredths.
    EXPECT_EQ(tmpl.GetFont()->lfHeight, 200);
    EXPECT_EQ(tmpl.GetFont()->lfWidth, 100);
    EXPECT_EQ(tmpl.GetFont()->lfWeight, 50);
    EXPECT_EQ(tmpl.GetTurretNo(), 6);
}

TEST_F(TextEditTest, SetAttributeSavesWithoutShowingTheDialog)
{
    CText t = StrokeText();
    // SetAttribute saves the dialog data without opening the dialog: calls stays 0 and
    // savedTextCount rises to 1.
    t.SetAttribute();
    EXPECT_EQ(dialogs.calls, 0);
    EXPECT_EQ(dialogs.savedTextCount, 1);
    EXPECT_DOUBLE_EQ(dialogs.savedText.strokeHeight, 2.5);
    EXPECT_EQ(dialogs.savedText.fontKind, 1);
    EXPECT_EQ(dialogs.savedText.hAlign, 1);
    EXPECT_DOUBLE_EQ(dialogs.savedText.x, 10.0); // no user origin here

    CText tt("T", CDPoint(0, 0), 0);
    // Size 350 is offered as 3.5 mm. A text without the stroke bit reports fontKind 0.
    tt.SetSize(350);
    tt.SetAttribute();
    EXPECT_DOUBLE_EQ(dialogs.savedText.ttSize, 3.5);
    EXPECT_EQ(dialogs.savedText.fontKind, 0);
}

} // namespace
