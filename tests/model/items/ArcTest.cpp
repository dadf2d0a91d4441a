// Arc item: construction, accessors, marks and arrows, copy and comparison, name and dimension
// texts, the dialog edit and both persistent forms.

#include "model/items/Arc.h"

#include "model/geometry/Angles.h"
#include "model/services/ItemDialogs.h"
#include "model/sheet/Sheet.h"
#include "platform/Archive.h"
#include "platform/J.h"
#include "tests/support/FakeDocument.h"
#include "tests/support/FakeItemDialogs.h"
#include "tests/support/RecordBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using testing_support::Bytes;

// Writes the arc's binary record through the shared test helper, in version 6 unless a test asks
// for another.
std::vector<std::uint8_t> Write(CArc& arc, int version = 6)
{
    return testing_support::WriteRecord(arc, version);
}

// Fails the test unless ReadRecord returns 0, so every read below must take the record without an
// error.
void Read(CArc& arc, const std::vector<std::uint8_t>& bytes, int version)
{
    EXPECT_EQ(testing_support::ReadRecord(arc, bytes, version), 0u);
}

class ArcTest : public ::testing::Test
{
protected:
    // Widths per turret entry: 0 gives 0.0, 3 gives 0.2 and 4 gives 0.4. The GetLineWidth checks
    // and the half-width text offsets below come from these numbers. The dimension style's first
    // field (200) is the arrow length that SetArrow takes from a style.
    ArcTest()
    {
        doc.turretTable[0] = tagTURRET{TURRET_ROUND, 0.0, 0.0};
        doc.turretTable[3] = tagTURRET{TURRET_ROUND, 0.2, 0.0};
        doc.turretTable[4] = tagTURRET{TURRET_ROUND, 0.4, 0.0};
        doc.dims = tagDIMS{200, 15.0 * kPi / 180.0, 0, 100, 250};
    }

    // Puts a loose arc on the board so it answers from the document's tables.
    template <class T> T& OnBoard(T& item)
    {
        // Returns the same item, so a test can call it inline. The width checks (0.2 for entry 3)
        // are made only on arcs passed through here.
        item.SetParent(&itemBoard);
        item.RefreshBoardEntry();
        return item;
    }

    FakeDocument doc;
    // Holds a pointer to doc, so doc must be declared first: members are built in declaration
    // order, and doc must exist before the sheet is constructed.
    CSheet itemBoard{0, 0x1, 4, &doc};
};

// --- Construction and accessors ---

TEST_F(ArcTest, ConstructorsSetTheirFields)
{
    // A default arc has no radius, arrows, dimension value or name.
    const CArc blank;
    EXPECT_EQ(blank.GetKind(), KIND_ARC);
    EXPECT_EQ(blank.GetRadius(), 0.0);
    EXPECT_EQ(blank.GetStartArrow(), 0);
    EXPECT_EQ(blank.GetDimension(), 0);
    EXPECT_TRUE(blank.GetName().empty());
    // The name text belongs to the arc from construction on, even when the arc has no name.
    EXPECT_EQ(blank.GetNameText()->GetParent(), &blank);

    // Angles are normalised, the type is kept as given, the turret entry is copied.
    CArc arc(CDPoint(1, 2), 5.0, -kPi / 2, 5 * kPi, 0x1100, 3);
    OnBoard(arc);
    // Start -pi/2 becomes 1.5 pi by adding one turn; end 5 pi becomes pi by taking off two turns.
    EXPECT_EQ(arc.GetCenter(), CDPoint(1, 2));
    EXPECT_EQ(arc.GetRadius(), 5.0);
    EXPECT_NEAR(arc.GetStartAngle(), 1.5 * kPi, 1e-12);
    EXPECT_EQ(arc.GetEndAngle(), kPi);
    EXPECT_EQ(arc.GetType(), 0x1100);
    EXPECT_EQ(arc.GetTurretNo(), 3);
    // Turret 3 has width 0.2 in the fixture's table.
    EXPECT_EQ(arc.GetLineWidth(), 0.2);
    // IsCW reports true for type 0x1100, which the constructor keeps unchanged.
    EXPECT_TRUE(arc.IsCW());
    EXPECT_FALSE(arc.CheckSelect());
}

TEST_F(ArcTest, FullCircleNeedsAnglesCloserThanOneThousandth)
{
    // Two angles 0.0009 apart count as a full circle, while 0.001 apart is already an arc.
    EXPECT_TRUE(CArc(CDPoint(), 1.0, 0.0, 0.0009, 0, 0).IsCircle());
    EXPECT_FALSE(CArc(CDPoint(), 1.0, 0.0, 0.001, 0, 0).IsCircle());
}

TEST_F(ArcTest, SweepLengthAndAngleFollowTheDirection)
{
    CArc ccw(CDPoint(), 2.0, 0.0, kPi / 2, 0, 0);
    EXPECT_NEAR(ccw.GetSweep(), kPi / 2, 1e-12);
    // Length is radius times sweep: 2 times pi/2 gives pi.
    EXPECT_NEAR(ccw.GetLength(), kPi, 1e-12);
    EXPECT_NEAR(ccw.GetAngle(), kPi / 2, 1e-12);

    CArc cw(CDPoint(), 2.0, 0.0, kPi / 2, ARC_CW, 0);
    // Clockwise from 0 to pi/2 goes the long way round: 2 pi minus pi/2 gives 1.5 pi, and the
    // length is 2 times 1.5 pi, or 3 pi.
    EXPECT_NEAR(cw.GetSweep(), 1.5 * kPi, 1e-12);
    EXPECT_NEAR(cw.GetLength(), 3 * kPi, 1e-12);

    // A full circle's angle field holds its start angle.
    CArc circle(CDPoint(), 2.0, 1.0, 1.0, 0, 0);
    // A full circle sweeps a whole turn: 2 pi times radius 2 gives 4 pi.
    EXPECT_NEAR(circle.GetLength(), 4 * kPi, 1e-12);
    EXPECT_EQ(circle.GetAngle(), 1.0);
}

TEST_F(ArcTest, RawSettersStoreUnchanged)
{
    CArc arc(CDPoint(), 1.0, 0.0, 1.0, 0, 0);
    // Unlike the constructor, these setters neither normalise the angles nor refuse a negative
    // radius.
    arc.SetStartAngle(-1.0);
    arc.SetEndAngle(10.0);
    arc.SetRadius(-2.0);
    EXPECT_EQ(arc.GetStartAngle(), -1.0);
    EXPECT_EQ(arc.GetEndAngle(), 10.0);
    EXPECT_EQ(arc.GetRadius(), -2.0);
}

TEST_F(ArcTest, ArrowToggleAndBits)
{
    const tagDIMS style = doc.dims;
    CArc arc(CDPoint(), 1.0, 0.0, 1.0, 0, 0);
    arc.SetArrow(-100, 0);
    // The IsArrow bits traced through this test: a positive start sets 1, a positive end 2, a
    // negative start 4 and a negative end 8. So (-100, 0) gives 4, (200, -100) gives 1|8 and (0,
    // 50) gives 2.
    EXPECT_EQ(arc.IsArrow(), 4);
    // A dot goes away, then an arrow head of the style's length comes.
    arc.SetArrow(1, style, false);
    EXPECT_EQ(arc.GetStartArrow(), 0);
    arc.SetArrow(1, style, false);
    EXPECT_EQ(arc.GetStartArrow(), 200);
    // With the last argument true, the empty end takes -100 from this style.
    arc.SetArrow(2, style, true);
    EXPECT_EQ(arc.GetEndArrow(), -100);
    EXPECT_EQ(arc.IsArrow(), 1 | 8);
    // Other ends change nothing.
    arc.SetArrow(3, style, false);
    arc.SetArrow(0, style, true);
    EXPECT_EQ(arc.GetStartArrow(), 200);
    EXPECT_EQ(arc.GetEndArrow(), -100);
    arc.SetArrow(0, 50);
    EXPECT_EQ(arc.IsArrow(), 2);
}

TEST_F(ArcTest, MarksAndCircle)
{
    CArc arc(CDPoint(), 10.0, 0.0, kPi / 2, 0, 0);
    // The rectangle from (9, -1) to (11, 1) holds the start (10, 0) but not the end (0, 10).
    arc.SetCheck(CDRect(9, -1, 11, 1)); // holds the start (10, 0) only
    EXPECT_TRUE(arc.CheckStartEdge());
    EXPECT_FALSE(arc.CheckEndEdge());
    EXPECT_TRUE(arc.CheckEdge());
    arc.SetCheck(7, true); // not an end
    EXPECT_FALSE(arc.CheckEndEdge());
    arc.SetCheck(3, true);
    EXPECT_FALSE(arc.CheckEdge());
    EXPECT_TRUE(arc.CheckSelect());

    // Only the start marked: the start takes the end angle, the end stays.
    CArc start(CDPoint(), 10.0, 0.5, 2.0, 0, 0);
    // Mark 1 alone, so SetCircle moves the start onto the end angle 2.0.
    start.SetCheck(1, true);
    start.SetCircle();
    EXPECT_EQ(start.GetStartAngle(), 2.0);
    EXPECT_EQ(start.GetEndAngle(), 2.0);
    // Otherwise the end takes the start angle.
    CArc both(CDPoint(), 10.0, 0.5, 2.0, 0, 0);
    // Every mark is set, so the end angle moves back onto the start 0.5.
    both.SetCheck(true);
    both.SetCircle();
    EXPECT_EQ(both.GetEndAngle(), 0.5);
    EXPECT_TRUE(both.IsCircle());
}

TEST_F(ArcTest, FxRatioIsThePositionWithinTheSweep)
{
    CArc arc(CDPoint(), 10.0, 0.0, kPi, 0, 0);
    arc.SetFxRatio(CDPoint(0, 10)); // half way
    // The ratio is the fraction of the sweep scaled by 65536: half way gives 32768.
    EXPECT_EQ(arc.GetFxRatio(), 32768);
    CArc cw(CDPoint(), 10.0, 0.0, kPi, ARC_CW, 0);
    // Clockwise from 0 to pi passes through the bottom, so (0, -10) is half way along this half.
    cw.SetFxRatio(CDPoint(0, -10)); // half way down the clockwise half
    EXPECT_EQ(cw.GetFxRatio(), 32768);
    CArc circle(CDPoint(), 10.0, 0.0, 0.0, 0, 0);
    circle.SetFxRatio(CDPoint(0, -10));
    // On a full circle from angle 0, the point (0, -10) lies at 1.5 pi, which is three quarters of
    // the turn: 0.75 times 65536 gives 49152.
    EXPECT_EQ(circle.GetFxRatio(), 3 * 16384);
}

// --- Copy and comparison ---

TEST_F(ArcTest, CopyTakesTheNameOnlyFromANamedArc)
{
    CArc named(CDPoint(1, 1), 5.0, 0.0, 1.0, 0x400, 3);
    named.SetArrow(100, -50);
    named.SetDimensionValue(9);
    named.SetCheck(1, true);
    named.SetFxRatioValue(1234);
    named.SetName("N", 100, true);

    CArc copy;
    // Assignment copies the marks, the ratio and the dimension value too, and points the copied
    // name text at the copy.
    copy = named;
    EXPECT_TRUE(copy == named);
    EXPECT_EQ(copy.GetName(), "N");
    EXPECT_EQ(copy.GetNameText()->GetParent(), &copy);
    EXPECT_TRUE(copy.CheckStartEdge());
    EXPECT_EQ(copy.GetFxRatio(), 1234);
    EXPECT_EQ(copy.GetDimension(), 9);

    CArc plain(CDPoint(1, 1), 5.0, 0.0, 1.0, 0, 3);
    CArc target = named;
    // The source is unnamed, so the old string stays but the name counts as empty.
    target = plain;
    EXPECT_EQ(target.GetName(), "N"); // left as it was, and not valid
    EXPECT_TRUE(target.IsNameEmpty());
}

TEST_F(ArcTest, EqualityComparesFieldsAndNames)
{
    const CArc base(CDPoint(1, 1), 5.0, 0.0, 1.0, 0, 3);
    CArc same = base;
    same.SetCheck(true);
    same.SetLayerNo(7);
    same.SetID(42);
    EXPECT_TRUE(same == base); // marks, layer and id are not compared

    // A centre 5e-7 away still compares equal; 1e-5 away fails even CheckEq.
    CArc near(CDPoint(1 + 5e-7, 1), 5.0, 0.0, 1.0, 0, 3);
    EXPECT_TRUE(near == base);
    CArc radius(CDPoint(1, 1), 5.0 + 1e-12, 0.0, 1.0, 0, 3);
    // A radius 1e-12 larger fails ==, but CheckEq treats it as the same arc.
    EXPECT_FALSE(radius == base);
    EXPECT_TRUE(radius.CheckEq(base));
    CArc turret(CDPoint(1, 1), 5.0, 0.0, 1.0, 0, 4);
    EXPECT_FALSE(turret == base);
    // CheckEq ignores the turret, which == still compares.
    EXPECT_TRUE(turret.CheckEq(base));
    CArc arrow = base;
    arrow.SetArrow(0, 1);
    EXPECT_FALSE(arrow == base);
    CArc moved(CDPoint(1, 1.00001), 5.0, 0.0, 1.0, 0, 3);
    EXPECT_FALSE(moved.CheckEq(base));

    CArc a = base, b = base;
    a.SetName("A", 100, true);
    b.SetName("B", 100, true);
    // Names take part in ==, so only the arcs with the same name string compare equal.
    EXPECT_FALSE(a == b);
    b.SetName("A", 100, true);
    EXPECT_TRUE(a == b);
}

// --- Name and dimension texts ---

TEST_F(ArcTest, AngleDimensionOfAQuarterCircle)
{
    CArc arc(CDPoint(0, 0), 10.0, 0.0, kPi / 2, 0, 4);
    OnBoard(arc);
    arc.SetDimension(doc.dims);
    // The dimension call sets 0x5000 within the 0x7000 field bits.
    EXPECT_EQ(arc.GetType() & 0x7000, 0x5000);
    EXPECT_TRUE(arc.IsAutoAng());
    EXPECT_EQ(arc.GetName(), std::string("90") + _J("°"));
    const CText* text = arc.GetNameText();
    EXPECT_EQ(text->GetSize(), 250);
    EXPECT_EQ(text->GetParent(), &arc);
    // Outside the middle of the arc by half the width, reading along it, bottom centre.
    const double r = 10.0 + 0.2;
    EXPECT_NEAR(text->GetPoint().x, r * std::cos(kPi / 4), 1e-9);
    EXPECT_NEAR(text->GetPoint().y, r * std::sin(kPi / 4), 1e-9);
    EXPECT_NEAR(const_cast<CText*>(text)->GetAngle(), 7 * kPi / 4, 1e-9);
    EXPECT_EQ(text->GetOrign(), TEXT_ORG_BOTTOM_CENTER);

    // Clockwise: the middle is counted from the end.
    CArc cw(CDPoint(0, 0), 10.0, kPi / 2, 0.0, ARC_CW, 0);
    // Turret 0 has width 0, so this text sits on radius 10 itself.
    OnBoard(cw);
    cw.SetDimension(doc.dims);
    EXPECT_EQ(cw.GetName(), std::string("90") + _J("°"));
    EXPECT_NEAR(cw.GetNameText()->GetPoint().x, 10 * std::cos(kPi / 4), 1e-9);
}

TEST_F(ArcTest, DimensionTakesTheStyleTextSizeEvenWhenZero)
{
    // Unlike a line's, the arc's dimension text always takes the style's size.
    for (const int size : {180, 0}) {
        // The loop checks both 180 and 0, so even a zero size replaces the 123 given to SetName.
        SCOPED_TRACE(size);
        tagDIMS style = doc.dims;
        style.textSize = size;
        CArc arc(CDPoint(0, 0), 10.0, 0.0, kPi / 2, 0, 4);
        arc.SetName("x", 123, true);
        arc.SetDimension(style);
        EXPECT_EQ(arc.GetNameText()->GetSize(), size);
        EXPECT_EQ(arc.GetName(), std::string("90") + _J("°"));
    }
}

TEST_F(ArcTest, FullCircleAndLengthDimensions)
{
    CArc circle(CDPoint(0, 0), 10.0, 1.0, 1.0, 0, 0);
    // A full circle reads 360 degrees, and its text goes at the start angle plus pi.
    circle.SetDimension(doc.dims);
    EXPECT_EQ(circle.GetName(), std::string("360") + _J("°"));
    // Placed opposite the start.
    EXPECT_NEAR(circle.GetNameText()->GetPoint().x, 10 * std::cos(1.0 + kPi), 1e-9);

    CArc length(CDPoint(0, 0), 2.0, 0.0, kPi, 0, 0);
    length.SetName("x", 100, true);
    // The auto-size bit writes the length: radius 2 times sweep pi is 6.2831853.
    length.ModifyType(ARC_AUTO_SIZE, ARC_AUTO_SIZE);
    length.ChangeDimension();
    EXPECT_EQ(length.GetName(), "6.2831853");

    // Neither bit: the string stays, the text is placed.
    CArc plain(CDPoint(0, 0), 2.0, 0.0, kPi, 0, 0);
    // Passing false hides the text, which is still placed at the middle, pi/2 on radius 2, so y =
    // 2.0, and keeps size 100.
    plain.SetName("Label", 100, false);
    EXPECT_EQ(plain.GetName(), "Label");
    EXPECT_FALSE(plain.GetNameText()->IsDisp());
    EXPECT_NEAR(plain.GetNameText()->GetPoint().y, 2.0, 1e-9);
    EXPECT_EQ(plain.GetNameText()->GetSize(), 100);
}

TEST_F(ArcTest, SetNameFromARecordSetsTheArcsBits)
{
    CArc arc(CDPoint(), 1.0, 0.0, 1.0, 0x6000, 0);
    // The record form reads the quoted name and sets ARC_NAMED on the arc.
    arc.SetName("\"AB\" 1.0 2.0 100 8 0.0 0 1 0");
    EXPECT_EQ(arc.GetName(), "AB");
    EXPECT_EQ(arc.GetType() & ARC_NAMED, ARC_NAMED);
    // The bit belongs to the arc, not to the text.
    EXPECT_EQ(arc.GetNameText()->GetType() & 0x1000, 0);
    // Clearing the name clears all 0x7000 bits, including the 0x6000 the arc was built with.
    arc.SetName("");
    EXPECT_EQ(arc.GetType() & 0x7000, 0);
    EXPECT_TRUE(arc.IsNameEmpty());

    // An empty string for the name changes nothing.
    CArc other(CDPoint(), 1.0, 0.0, 1.0, 0, 0);
    other.SetName(std::string(), 100, true);
    EXPECT_TRUE(other.IsNameEmpty());
}

// --- Dialog ---

TEST_F(ArcTest, InputTextEditsACopyAndTakesItBackOnOk)
{
    FakeItemDialogs dialogs;
    CArc arc(CDPoint(), 5.0, 0.0, 1.0, 0, 3);
    arc.SetName("Old", 100, true);
    dialogs.onLine = [](LineDialogData& data) {
        CArc* work = static_cast<CArc*>(data.item);
        // The dialog receives the item to edit through data.item; these changes reach the arc only
        // when the dialog answers OK.
        work->SetTurretNo(4, false);
        work->SetArrow(100, 0);
    };
    EXPECT_TRUE(arc.InputText(true));
    EXPECT_EQ(dialogs.lastLine.editKind, ID_INPUT_ARC);
    EXPECT_EQ(dialogs.lastLine.name, "Old");
    // The multiple flag passed to the dialog follows the argument given to InputText.
    EXPECT_TRUE(dialogs.lastLine.multiple);
    EXPECT_EQ(arc.GetTurretNo(), 4);
    EXPECT_EQ(arc.GetStartArrow(), 100);

    dialogs.answer = false;
    dialogs.onLine = [](LineDialogData& data) { static_cast<CArc*>(data.item)->SetTurretNo(3, false); };
    // With the answer false, the turret set inside the dialog is dropped, and 4 and 100 stay.
    EXPECT_FALSE(arc.InputText(false));
    EXPECT_FALSE(dialogs.lastLine.multiple);
    EXPECT_EQ(arc.GetTurretNo(), 4);
    EXPECT_EQ(arc.GetStartArrow(), 100);
}

// --- Binary record ---

TEST_F(ArcTest, BinaryRecordLayout)
{
    CArc arc(CDPoint(1.5, -2.0), 10.0, kPi / 2, kPi, 0, 3);
    arc.SetID(0x12345);
    arc.SetLayerNo(4);
    arc.SetArrow(100, -100);
    // Order: id, centre, radius, angles, type, turret, layer, then both arrows in one word. The
    // start 100 (0x0064) sits in the low 16 bits and the end -100 (0xFF9C) in the high 16 bits.
    const std::vector<std::uint8_t> expected = Bytes()
                                                   .I32(0x12345)
                                                   .F64(1.5)
                                                   .F64(-2.0)
                                                   .F64(10.0)
                                                   .F64(kPi / 2)
                                                   .F64(kPi)
                                                   .I32(0)
                                                   .I32(3)
                                                   .I32(4)
                                                   .I32(static_cast<std::int32_t>(0xFF9C0064u))
                                                   .v;
    EXPECT_EQ(Write(arc), expected);

    // A line type adds the dimension value, a name adds the text's own record.
    arc.SetLineType(0x400);
    arc.SetDimensionValue(7);
    arc.SetName("N", 100, true);
    Bytes withName;
    withName.I32(0x12345).F64(1.5).F64(-2.0).F64(10.0).F64(kPi / 2).F64(kPi);
    withName.I32(0x1400).I32(3).I32(4).I32(static_cast<std::int32_t>(0xFF9C0064u)).I32(7);
    withName.Raw(testing_support::WriteRecord(*arc.GetNameText(), 6));
    EXPECT_EQ(Write(arc), withName.v);
}

TEST_F(ArcTest, BinaryRoundTripKeepsEverythingButTheMarks)
{
    // Clockwise, line type 0x600, named and auto-angle, with arrows at both 16-bit limits and a
    // negative dimension value: all of these must survive the round trip.
    CArc arc(CDPoint(3, 4), 2.5, 0.25, 4.0, ARC_CW | 0x600 | ARC_NAMED | ARC_AUTO_ANGLE, 4);
    OnBoard(arc);
    arc.SetID(77);
    arc.SetLayerNo(12);
    arc.SetArrow(-32768, 32767);
    arc.SetDimensionValue(-5);
    arc.SetDimension(doc.dims);
    arc.SetCheck(true);

    CArc back(CDPoint(9, 9), 1.0, 1.0, 2.0, 0, 3);
    OnBoard(back);
    back.SetCheck(true);
    // The target starts marked and on another turret. The read replaces everything but must clear
    // the marks, and the width follows turret 4 to 0.4.
    Read(back, Write(arc), 6);
    EXPECT_TRUE(back == arc);
    EXPECT_EQ(back.GetID(), 77u);
    EXPECT_EQ(back.GetLayerNo(), 12);
    EXPECT_EQ(back.GetLineWidth(), 0.4);
    EXPECT_EQ(back.GetName(), arc.GetName());
    EXPECT_EQ(back.GetNameText()->GetParent(), &back);
    EXPECT_FALSE(back.CheckSelect());
}

TEST_F(ArcTest, ArrowCodesBeyondSixteenBitsReadFromTextAsTheRecordKeepsThem)
{
    CArc arc(CDPoint(), 1.0, 0.0, 1.0, 0, 0);
    // 40000 does not fit 16 signed bits: it reads back as 40000 - 65536 = -25536, and -40000 reads
    // back as 25536.
    arc.SetArrow(40000, -40000);
    CArc back;
    Read(back, Write(arc), 6);
    EXPECT_EQ(back.GetStartArrow(), 40000 - 65536);
    EXPECT_EQ(back.GetEndArrow(), -40000 + 65536);
    // A text line (a paste) holds what the file keeps: the pasted arc and the saved file opened
    // afresh measure alike.
    CArc line(arc.GetTextLines().c_str());
    EXPECT_EQ(line.GetStartArrow(), back.GetStartArrow());
    EXPECT_EQ(line.GetEndArrow(), back.GetEndArrow());
}

TEST_F(ArcTest, OlderRecordsAndReadRules)
{
    // Version 2: no id, turrets counted one lower. Angles are normalised; the dimension value is 0
    // when not stored.
    const std::vector<std::uint8_t> record =
        Bytes().I32(55).F64(0).F64(0).F64(1.0).F64(-kPi / 2).F64(7 * kPi).I32(0).I32(2).I32(1).I32(0).v;
    CArc old;
    OnBoard(old);
    // Version 2 gives id 0 and turret 3 for the stored 2. The angles -pi/2 and 7 pi normalise to
    // 1.5 pi and pi. Type 0 has no line type, so the dimension value is 0.
    Read(old, record, 2);
    EXPECT_EQ(old.GetID(), 0u);
    EXPECT_EQ(old.GetTurretNo(), 3);
    EXPECT_EQ(old.GetLineWidth(), 0.2);
    EXPECT_NEAR(old.GetStartAngle(), 1.5 * kPi, 1e-12);
    EXPECT_EQ(old.GetEndAngle(), kPi);
    EXPECT_EQ(old.GetDimension(), 0);

    CArc current;
    // The same bytes read as version 3 keep id 55 and turret 2.
    Read(current, record, 3);
    EXPECT_EQ(current.GetID(), 55u);
    EXPECT_EQ(current.GetTurretNo(), 2);
}

TEST_F(ArcTest, EveryTruncatedRecordIsRefusedAndLeavesTheArc)
{
    CArc arc(CDPoint(1, 2), 3.0, 0.5, 1.5, 0x200, 3);
    arc.SetName("T", 200, true);
    arc.SetDimensionValue(3);
    const auto bytes = Write(arc);
    // Each cut-short prefix must throw ArchiveError and leave the target's centre, radius, turret
    // and empty name as they were.
    testing_support::ForEveryTruncation(bytes, [](CArchive& ar) {
        CArc target(CDPoint(9, 9), 8.0, 1.0, 2.0, 0, 4);
        EXPECT_THROW(target.Serialize(ar, 6), ArchiveError);
        EXPECT_EQ(target.GetCenter(), CDPoint(9, 9));
        EXPECT_EQ(target.GetRadius(), 8.0);
        EXPECT_EQ(target.GetTurretNo(), 4);
        EXPECT_TRUE(target.IsNameEmpty());
    });
    CArc whole;
    EXPECT_NO_THROW(Read(whole, bytes, 6));
    EXPECT_TRUE(whole == arc);
}

// --- Text line ---

TEST_F(ArcTest, TextLineFormat)
{
    CArc arc(CDPoint(1.5, -2.0), 10.0, kPi / 2, kPi, 0x200, 3);
    arc.SetArrow(100, -100);
    arc.SetDimensionValue(7);
    arc.SetLayerNo(4);
    arc.SetID(0x12345);
    // Text order: centre, radius, angles in degrees, turret, type, arrows, dimension value, layer,
    // id. The turret comes before the type here, unlike in the binary record; 0x200 is 512 and
    // 0x12345 is 74565.
    EXPECT_EQ(arc.GetTextLines(),
              "Arc 1.50000000 -2.00000000 10.00000000 90.00000000 180.00000000 3 512 100 -100 7 4 74565\n");

    // The name adds 0x1000, so the type 0x200 reads 4608 (0x1200), and a second line "Name ..."
    // carries the text.
    arc.SetName("N", 100, true);
    const std::string lines = arc.GetTextLines();
    const std::string first =
        "Arc 1.50000000 -2.00000000 10.00000000 90.00000000 180.00000000 3 4608 100 -100 7 4 74565\n";
    EXPECT_EQ(lines, first + "Name " + arc.GetNameText()->GetTextLines(0));
}

TEST_F(ArcTest, TextLineRoundTripWithName)
{
    CArc arc(CDPoint(-3.25, 4.5), 2.0, kPi / 4, 1.5 * kPi, ARC_CW | 0x800, 4);
    arc.SetArrow(150, -80);
    arc.SetDimensionValue(12);
    arc.SetLayerNo(9);
    arc.SetID(31);
    arc.SetDimension(doc.dims);
    const std::string lines = arc.GetTextLines();
    // Splits at the first newline and strips the "Name " prefix and the trailing newline, giving
    // the two lines a paste would hand back.
    const std::size_t cut = lines.find('\n');
    ASSERT_NE(cut, std::string::npos);
    const std::string arcLine = lines.substr(0, cut);
    std::string nameLine = lines.substr(cut + 1);
    ASSERT_EQ(nameLine.rfind("Name ", 0), 0u);
    nameLine = nameLine.substr(5);
    nameLine = nameLine.substr(0, nameLine.find('\n'));

    CArc back(arcLine.c_str());
    back.SetName(nameLine.c_str());
    EXPECT_TRUE(back.CheckEq(arc));
    EXPECT_EQ(back.GetType(), arc.GetType());
    EXPECT_EQ(back.GetTurretNo(), 4);
    EXPECT_EQ(back.GetStartArrow(), 150);
    EXPECT_EQ(back.GetEndArrow(), -80);
    EXPECT_EQ(back.GetDimension(), 12);
    EXPECT_EQ(back.GetLayerNo(), 9);
    EXPECT_EQ(back.GetID(), 31u);
    EXPECT_EQ(back.GetName(), arc.GetName());
    EXPECT_EQ(back.GetNameText()->GetPoint(), arc.GetNameText()->GetPoint());
}

TEST_F(ArcTest, TextLineReadRules)
{
    // No line type: the dimension value is dropped; angles normalised; a named type without a
    // following name line leaves the name text empty.
    CArc arc("Arc 1 2 3 -90 450 3 4096 0 0 9 5 6");
    OnBoard(arc);
    EXPECT_EQ(arc.GetDimension(), 0);
    EXPECT_NEAR(arc.GetStartAngle(), 1.5 * kPi, 1e-12);
    EXPECT_NEAR(arc.GetEndAngle(), kPi / 2, 1e-12);
    EXPECT_EQ(arc.GetLineWidth(), 0.2);
    EXPECT_TRUE(arc.GetName().empty());
    EXPECT_FALSE(arc.CheckSelect());

    // A short line: what it lacks stays at the defaults.
    CArc shortLine("Arc 1 2 3");
    EXPECT_EQ(shortLine.GetRadius(), 3.0);
    EXPECT_EQ(shortLine.GetStartAngle(), 0.0);
    EXPECT_EQ(shortLine.GetType(), 0);
    EXPECT_EQ(shortLine.GetLayerNo(), -1);
    EXPECT_EQ(shortLine.GetID(), 0u);
    EXPECT_EQ(shortLine.GetTurretNo(), 0);
}

} // namespace
