// CAM input on a board with turrets of every shape. What the output writes reads back: a layer's
// photo file (RS-274-X, or RS-274-D with its aperture list, plain or tape-coded, in every arc mode)
// and the drill file of every hit type with its tool list, read into another layer with the same
// settings, give the same lines, arcs, lands and holes on the same turrets and tools. Apertures the
// tables have no shape for, and drill files that do not state their format. Files of other tools
// (tests/data/cam): macros with arithmetic, many apertures of nearly one size, the smallest
// apertures, dots of zero-length draws, bytes after the end of the program, aperture lists of
// D codes with shapes and sizes (given once, or twice in two units among zero columns), drill
// headers without their digits (read with the dialog's digits, or at AUTO with its decimals);
// each read as gerbv reads it.

#include "document/cam/CamInput.h"
#include "document/cam/CamInChoice.h"
#include "document/holes/HoleList.h"
#include "model/items/Arc.h"
#include "model/items/Line.h"
#include "platform/J.h"
#include "platform/Numbers.h"
#include "tests/cam/CamOutputFixture.h"
#include "tests/support/GerbvCheck.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kTarget = 5;
// Half a step of the files' three decimals, and a little for the arithmetic.
constexpr double kResolution = 0.0005 + 1e-9;
// An arc's centre, radius and far end follow from several rounded values (the start and the
// centre's offset, or the radius): a few steps.
constexpr double kArcResolution = 0.003;

class CamRoundTripHost : public EditHost
{
public:
    bool RunCamInDialog(CamInChoice& choice) override
    {
        choice = answer;
        return true;
    }
    CamInChoice answer;
};

struct RoundTripCase
{
    const char* name;
    bool drill;
    bool extended;
    int arcMode;
    char endOfBlock;
    int codeType;
    int hitType;
};

// One item as a row of numbers: kind, turret or tool size, then the coordinates.
struct Row
{
    char kind;
    int turret;
    std::vector<double> values;
};

bool Near(const Row& a, const Row& b)
{
    if (a.kind != b.kind || a.turret != b.turret || a.values.size() != b.values.size())
        return false;
    const double tolerance = a.kind == 'A' || a.kind == 'C' ? kArcResolution : kResolution;
    for (std::size_t i = 0; i < a.values.size(); ++i)
        if (!(std::fabs(a.values[i] - b.values[i]) <= tolerance))
            return false;
    return true;
}

std::string Print(const std::vector<Row>& rows)
{
    std::string out;
    for (const Row& row : rows) {
        out += row.kind + std::to_string(row.turret);
        for (const double v : row.values)
            out += " " + std::to_string(v);
        out += "\n";
    }
    return out;
}

class CamRoundTripTest : public CamOutputFixture, public ::testing::WithParamInterface<RoundTripCase>
{
protected:
    void SetUp() override
    {
        CamOutputFixture::SetUp();
        CSheet* top = doc->GetBoard().GetBoardSheet(0);
        AddLine(0, CDPoint(0, 0), CDPoint(10, 0)); // turret 2
        top->NewLine(CDPoint(10, 0), CDPoint(12.5, 7.25), 3, 0);
        Land(0, CDPoint(10, 10), 1);
        Land(0, CDPoint(20, 10), 3);
        Land(0, CDPoint(30, 10), kSquare);
        Land(0, CDPoint(40, 10), kDonut);
        Land(0, CDPoint(50, 10), kThermal);
        // Arcs inside one quarter turn, so that every arc mode writes each in one record.
        top->NewArc(CDPoint(60, 60), 5.0, 10.0 * kDegree, 80.0 * kDegree, 0, 2);
        top->NewArc(CDPoint(80, 60), 4.0, 170.0 * kDegree, 100.0 * kDegree, ARC_CW, 3);

        Hole(CDPoint(10, 10), 0.8);
        Hole(CDPoint(20, 10), 0.8);
        Hole(CDPoint(30, 15.5), 1.0);
        Hole(CDPoint(5.125, 40), 3.0);
        // The holes under lands plate, as opening the board finds.
        doc->Holes().FindBoardPlating();
    }

    static constexpr double kDegree = std::numbers::pi / 180.0;

    std::vector<Row> Rows(int layer)
    {
        std::vector<Row> out;
        CSheet* sheet = doc->GetBoard().GetBoardSheet(layer);
        for (POSITION p = sheet->GetFirstLinePos(); p;) {
            const CLine* line = sheet->GetNextLine(p);
            out.push_back(Row{'L',
                              line->GetTurretNo(),
                              {line->GetStartPoint().x, line->GetStartPoint().y, line->GetEndPoint().x,
                               line->GetEndPoint().y}});
        }
        for (POSITION p = sheet->GetFirstLandPos(); p;) {
            const CLand* land = sheet->GetNextLand(p);
            out.push_back(Row{'P', land->GetTurretNo(), {land->GetPoint().x, land->GetPoint().y}});
        }
        for (POSITION p = sheet->GetFirstArcPos(); p;) {
            const CArc* arc = sheet->GetNextArc(p);
            const CDPoint s = arc->GetStartPoint(), e = arc->GetEndPoint();
            out.push_back(
                Row{arc->IsCW() ? 'C' : 'A',
                    arc->GetTurretNo(),
                    {arc->GetCenter().x, arc->GetCenter().y, arc->GetRadius(), s.x, s.y, e.x, e.y}});
        }
        for (POSITION p = sheet->GetFirstHolePos(); p;) {
            const CHole* hole = sheet->GetNextHole(p);
            out.push_back(Row{'H', 0, {hole->GetPoint().x, hole->GetPoint().y, hole->GetHoleDia()}});
        }
        return out;
    }

    // Writes the layers' file with the case's settings and reads it into the target layer with the
    // same settings, as the input dialog stores them.
    void WriteAndRead(const RoundTripCase& c)
    {
        CamOutChoice choice = Choice();
        tagGERBAR& record = choice.records[c.drill ? 1 : 0];
        record.extended = c.extended ? 1 : 0;
        record.arcMode = c.arcMode;
        record.endOfBlock = c.endOfBlock;
        record.codeType = c.codeType;
        record.hitType = c.hitType;
        choice.settings.photo.outputs = {"1:top:top.gbr:1"};
        RunCamOutput(*doc, c.drill ? 1 : 0, choice);
        ASSERT_EQ(messages.Count(), 0u) << messages.Last().text;

        const char* section = c.drill ? "CAMIn\\Drill" : "CAMIn\\Phot";
        profile.SetInt(section, "Int", 3 << 4); // AUTO integer digits, three decimals
        profile.SetInt(section, "UNIT", 0);     // millimetres, absolute
        profile.SetInt(section, "EOB", c.endOfBlock == '\n' ? 1 : c.endOfBlock == '\r' ? 2 : 0);
        profile.SetInt(section, "Code", c.codeType);
        profile.SetInt("CAMIn\\Phot", "Arc", c.arcMode);
        profile.SetInt("CAMIn\\Drill", "Hit", c.hitType);

        CamRoundTripHost host;
        host.answer.kind = c.drill ? 1 : 0;
        host.answer.layer = kTarget;
        host.answer.dataFile = InBoard(c.drill ? "board.drl" : "top.gbr").string();
        host.answer.tableFile =
            c.extended ? std::string() : InBoard(c.drill ? "vtdril.txt" : "vtphot.txt").string();
        host.answer.extended = c.extended;
        doc->SetHost(&host);
        doc->CamIn().OnCamDataInput();
        doc->SetHost(nullptr);
    }
};

TEST_P(CamRoundTripTest, TheFileReadsBackToTheSameItems)
{
    const RoundTripCase& c = GetParam();
    WriteAndRead(c);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(messages.Count(), 0u) << messages.Last().text;

    std::vector<Row> expected;
    if (c.drill) {
        expected = Rows(kHoleLayer);
        ASSERT_EQ(expected.size(), 4u);
    } else {
        expected = Rows(0);
        ASSERT_EQ(expected.size(), 9u);
    }
    std::vector<Row> read = Rows(kTarget);
    if (c.drill) {
        // The drill file lists the holes tool by tool.
        const auto byValues = [](const Row& a, const Row& b) { return a.values < b.values; };
        std::sort(expected.begin(), expected.end(), byValues);
        std::sort(read.begin(), read.end(), byValues);
    }
    if (!c.drill && c.arcMode == 4) {
        // Arcs written as segments come back as lines of their turret whose ends lie on the arc,
        // joined end to end from the arc's start to its end.
        std::vector<Row> arcs;
        std::erase_if(expected, [&arcs](const Row& row) {
            if (row.kind != 'A' && row.kind != 'C')
                return false;
            arcs.push_back(row);
            return true;
        });
        for (const Row& arc : arcs) {
            const auto first = std::find_if(read.begin(), read.end(), [&arc](const Row& row) {
                return row.kind == 'L' && row.turret == arc.turret &&
                       std::hypot(row.values[0] - arc.values[3], row.values[1] - arc.values[4]) <=
                           kResolution * 2;
            });
            ASSERT_NE(first, read.end()) << Print(read);
            auto segment = first;
            for (;; ++segment) {
                ASSERT_NE(segment, read.end()) << Print(read);
                for (const int end : {0, 2}) {
                    const double r = std::hypot(segment->values[end] - arc.values[0],
                                                segment->values[end + 1] - arc.values[1]);
                    EXPECT_NEAR(r, arc.values[2], kResolution * 2) << Print(read);
                }
                if (std::hypot(segment->values[2] - arc.values[5], segment->values[3] - arc.values[6]) <=
                    kResolution * 2)
                    break;
            }
            read.erase(first, segment + 1);
        }
    }
    ASSERT_EQ(read.size(), expected.size()) << "read:\n" << Print(read) << "expected:\n" << Print(expected);
    for (std::size_t i = 0; i < read.size(); ++i)
        EXPECT_TRUE(Near(read[i], expected[i])) << i << "\nread:\n"
                                                << Print(read) << "expected:\n"
                                                << Print(expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, CamRoundTripTest,
                         ::testing::Values(RoundTripCase{"ExtendedArcMode0", false, true, 0, '*', 0, 0},
                                           RoundTripCase{"ExtendedArcMode4", false, true, 4, '*', 0, 0},
                                           RoundTripCase{"PlainArcMode0", false, false, 0, '*', 0, 0},
                                           RoundTripCase{"PlainArcMode1", false, false, 1, '*', 0, 0},
                                           RoundTripCase{"PlainArcMode2", false, false, 2, '*', 0, 0},
                                           RoundTripCase{"PlainArcMode3", false, false, 3, '*', 0, 0},
                                           RoundTripCase{"PlainArcMode4", false, false, 4, '*', 0, 0},
                                           RoundTripCase{"PlainLineFeed", false, false, 0, '\n', 0, 0},
                                           RoundTripCase{"PlainCarriageReturn", false, false, 0, '\r', 0, 0},
                                           RoundTripCase{"TapeEbcdic", false, false, 0, '\n', 1, 0},
                                           RoundTripCase{"TapeEia", false, false, 0, '\n', 2, 0},
                                           RoundTripCase{"TapeIso", false, false, 0, '\n', 3, 0},
                                           RoundTripCase{"DrillEveryBlock", true, false, 0, '*', 0, 0},
                                           RoundTripCase{"DrillG81", true, false, 0, '*', 0, 1},
                                           RoundTripCase{"DrillM05", true, false, 0, '*', 0, 2},
                                           RoundTripCase{"DrillD03", true, false, 0, '*', 0, 3}),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) {
                             return std::string(info.param.name);
                         });

// The fixture's board without its items, reading files of other tools.
class CamInputFileTest : public CamOutputFixture
{
protected:
    void Read(int kind, const std::string& text, const std::string& table = std::string())
    {
        const std::filesystem::path data = InBoard(kind == 1 ? "in.drl" : "in.gbr");
        WriteFile(data, text);
        CamRoundTripHost host;
        host.answer.kind = kind;
        host.answer.layer = kTarget;
        host.answer.dataFile = data.string();
        host.answer.extended = table.empty();
        if (!table.empty()) {
            WriteFile(InBoard("table.txt"), table);
            host.answer.tableFile = InBoard("table.txt").string();
        }
        doc->SetHost(&host);
        doc->CamIn().OnCamDataInput();
        doc->SetHost(nullptr);
    }

    std::vector<std::string> Items()
    {
        std::vector<std::string> out;
        CSheet* sheet = doc->GetBoard().GetBoardSheet(kTarget);
        for (POSITION p = sheet->GetFirstLandPos(); p;) {
            const CLand* land = sheet->GetNextLand(p);
            out.push_back(
                platform::Format("P%g,%g#%d", land->GetPoint().x, land->GetPoint().y, land->GetTurretNo()));
        }
        for (POSITION p = sheet->GetFirstLinePos(); p;) {
            const CLine* line = sheet->GetNextLine(p);
            out.push_back(platform::Format("L%g,%g#%d", line->GetEndPoint().x, line->GetEndPoint().y,
                                           line->GetTurretNo()));
        }
        for (POSITION p = sheet->GetFirstHolePos(); p;) {
            const CHole* hole = sheet->GetNextHole(p);
            out.push_back(
                platform::Format("H%g,%g/%g", hole->GetPoint().x, hole->GetPoint().y, hole->GetHoleDia()));
        }
        return out;
    }
};

TEST_F(CamInputFileTest, EachApertureWithoutATurretShapeIsSaidOnceHoweverOftenUsed)
{
    // BOX reaches 0.5 by 0.25: the 1.2 square covers it before the 1.6 circle. RING reaches 0.75:
    // only the 1.6 circle. ODD is 2 across ($1+1 for 1): no turret covers it.
    Read(0, "%FSLAX33Y33*%\n%MOMM*%\n"
            "%AMBOX*21,1,1.0,0.5,0,0,0*%\n"
            "%AMRING*1,1,$1,0,0*1,0,$2,0,0*%\n"
            "%AMODD*1,1,$1+1,0,0*%\n"
            "%AMTHERMAL80*7,0,0,2.0,1.2,0.4,45*%\n"
            "%ADD10C,0.2*%\n%ADD11BOX*%\n%ADD12RING,1.5X0.5*%\n%ADD13BOX*%\n%ADD14ODD,1*%\n"
            "%ADD15THERMAL80*%\n%ADD16P,1.0X6*%\n"
            "D11*\nX1000Y0D03*\nX2000Y0D03*\nX3000Y0D03*\nD12*\nX4000Y0D03*\nX5000Y0D03*\n"
            "D13*\nX6000Y0D03*\nD14*\nX7000Y0D03*\nX8000Y0D03*\nD15*\nX9000Y0D03*\nD16*\nX10000Y0D03*\n"
            "D11*\nX11000Y0D03*\nD10*\nX0Y0D02*\nX0Y1000D01*\nM02*\n");
    EXPECT_EQ(Items(),
              (std::vector<std::string>{"P1,0#4", "P2,0#4", "P3,0#4", "P4,0#3", "P5,0#3", "P6,0#4", "P7,0#1",
                                        "P8,0#1", "P9,0#6", "P10,0#1", "P11,0#4", "L0,1#2"}));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, _J("アパーチャ BOX にはタレット4を使用しました") + "\n" +
                                        _J("アパーチャ RING にはタレット3を使用しました") + "\n" +
                                        _J("アパーチャ ODD に合うタレットがありません") + "\n" +
                                        _J("アパーチャ D16P,1.0X6 にはタレット1を使用しました"));
}

// One item read, in millimetres: 'P' a land at `a`, 'L' a line from `a` to `b`, 'H' a hole.
struct Placed
{
    char kind = 0;
    CDPoint a, b;
    int turret = 0;
};

// The board's sheets keep no order the file had: items by kind and place.
bool Before(const Placed& p, const Placed& q)
{
    if (p.kind != q.kind)
        return p.kind < q.kind;
    if (std::fabs(p.a.x - q.a.x) > 1e-3)
        return p.a.x < q.a.x;
    if (std::fabs(p.a.y - q.a.y) > 1e-3)
        return p.a.y < q.a.y;
    return p.b.x + p.b.y < q.b.x + q.b.y;
}

bool Near(const CDPoint& p, const testing_support::GerbvPoint& q, double tolerance)
{
    return std::fabs(p.x - q.x) <= tolerance && std::fabs(p.y - q.y) <= tolerance;
}

// The lines of the one message box a reading shows (none: empty).
std::vector<std::string> BoxLines(const platform::RecordingMessages& messages)
{
    std::vector<std::string> lines;
    if (messages.Count() == 0)
        return lines;
    std::string text = messages.Last().text;
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

class CamInputOtherToolsTest : public CamInputFileTest
{
protected:
    static std::string CamData(const std::string& name)
    {
        return ReadFile(std::filesystem::path(VELTA_SOURCE_DIR) / "tests" / "data" / "cam" / name);
    }

    std::vector<Placed> Read(int kind, const std::string& text, const std::string& table = std::string())
    {
        CamInputFileTest::Read(kind, text, table);
        std::vector<Placed> out;
        CSheet* sheet = doc->GetBoard().GetBoardSheet(kTarget);
        for (POSITION p = sheet->GetFirstLandPos(); p;) {
            const CLand* land = sheet->GetNextLand(p);
            out.push_back({'P', land->GetPoint(), land->GetPoint(), land->GetTurretNo()});
        }
        for (POSITION p = sheet->GetFirstLinePos(); p;) {
            const CLine* line = sheet->GetNextLine(p);
            out.push_back({'L', line->GetStartPoint(), line->GetEndPoint(), line->GetTurretNo()});
        }
        for (POSITION p = sheet->GetFirstHolePos(); p;) {
            const CHole* hole = sheet->GetNextHole(p);
            out.push_back({'H', hole->GetPoint(), hole->GetPoint(), 0});
        }
        std::sort(out.begin(), out.end(), Before);
        return out;
    }

    std::vector<Placed> Of(const std::vector<Placed>& items, char kind)
    {
        std::vector<Placed> out;
        std::copy_if(items.begin(), items.end(), std::back_inserter(out),
                     [kind](const Placed& p) { return p.kind == kind; });
        return out;
    }

    // gerbv's RS-274-X export of the text: the flashes, and the draws (dots apart).
    struct Viewer
    {
        std::vector<testing_support::GerbvPoint> flashes;
        std::vector<testing_support::GerbvDraw> lines;
        std::vector<testing_support::GerbvPoint> dots;
    };
    Viewer Gerbv(const std::string& text)
    {
        const std::string exported = testing_support::CheckWithGerbv(InBoard("gerbv-in.gbr"), text, "rs274x");
        Viewer v;
        v.flashes = testing_support::GerbvExportedFlashes(exported);
        for (const testing_support::GerbvDraw& d : testing_support::GerbvExportedDraws(exported)) {
            if (std::fabs(d.from.x - d.to.x) < 1e-9 && std::fabs(d.from.y - d.to.y) < 1e-9)
                v.dots.push_back(d.to);
            else
                v.lines.push_back(d);
        }
        return v;
    }

    // Every land read at one of gerbv's points and the other way round, within the tolerance.
    void ExpectSamePlaces(const std::vector<Placed>& lands,
                          const std::vector<testing_support::GerbvPoint>& points, double tolerance)
    {
        ASSERT_EQ(lands.size(), points.size());
        for (const Placed& land : lands)
            EXPECT_TRUE(
                std::any_of(points.begin(), points.end(),
                            [&](const testing_support::GerbvPoint& q) { return Near(land.a, q, tolerance); }))
                << land.a.x << "," << land.a.y;
        for (const testing_support::GerbvPoint& q : points)
            EXPECT_TRUE(std::any_of(lands.begin(), lands.end(),
                                    [&](const Placed& land) { return Near(land.a, q, tolerance); }))
                << q.x << "," << q.y;
    }

    void ExpectSameLines(const std::vector<Placed>& lines,
                         const std::vector<testing_support::GerbvDraw>& draws, double tolerance)
    {
        ASSERT_EQ(lines.size(), draws.size());
        for (const testing_support::GerbvDraw& d : draws)
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [&](const Placed& l) {
                                        return (Near(l.a, d.from, tolerance) && Near(l.b, d.to, tolerance)) ||
                                               (Near(l.a, d.to, tolerance) && Near(l.b, d.from, tolerance));
                                    }))
                << d.from.x << "," << d.from.y << " " << d.to.x << "," << d.to.y;
    }

    double TurretSize(int turret) { return doc->GetBoard().Turret(turret).size1; }

    static std::vector<int> Turrets(const std::vector<Placed>& items)
    {
        std::vector<int> turrets;
        for (const Placed& p : items)
            turrets.push_back(p.turret);
        return turrets;
    }
};

// Half a step of gerbv's export (inches, six decimals) and of the files, and a little for the
// arithmetic.
constexpr double kViewerStep = 0.5 * 25.4e-6 + 1e-5;

TEST_F(CamInputOtherToolsTest, MacroModifiersAreEvaluatedBeforeTheExtentIsMeasured)
{
    // OCTAGON reaches 0.541 about its centre: the 1.2 square covers it before the 1.6 circle.
    // NARROWED is 0.6 by 0.5 (0.39 to a corner): the 1.0 circle. SHIFTED reaches 0.085: the 0.2
    // circle. PRECEDENCE is 1.5 across (1.0 were x and / taken in order): the 1.6 circle.
    const std::string file = CamData("macro-arithmetic.gbr");
    const std::vector<Placed> items = Read(0, file);
    EXPECT_EQ(Turrets(items), (std::vector<int>{4, 1, 4, 2, 3, 3}));
    EXPECT_EQ(BoxLines(messages),
              (std::vector<std::string>{_J("アパーチャ OCTAGON にはタレット4を使用しました"),
                                        _J("アパーチャ NARROWED にはタレット1を使用しました"),
                                        _J("アパーチャ SHIFTED にはタレット2を使用しました"),
                                        _J("アパーチャ PRECEDENCE にはタレット3を使用しました")}));
    // gerbv gives the places and the count (its export is the oracle for these only).
    ExpectSamePlaces(items, Gerbv(file).flashes, kViewerStep);
}

TEST_F(CamInputOtherToolsTest, MacrosThatCannotBeEvaluatedAreSaidOnceEachAndTheRestIsRead)
{
    std::string terms = "0.001";
    for (int i = 1; i < 10000; ++i)
        terms += "+0.001"; // 10 across: no turret covers it
    const std::string deep = std::string(10000, '(') + "1.0" + std::string(10000, ')');
    const std::string text = "%FSLAX33Y33*%\n%MOMM*%\n"
                             "%AMDIVZERO*1,1,$1/($2-$2),0,0*%\n"
                             "%AMUNDEFINED*1,1,$4,0,0*%\n"
                             "%AMSELFUNDEFINED*$5=$5+1*1,1,$5,0,0*%\n"
                             "%AMSELF*$1=$1x$1*1,1,$1,0,0*%\n"
                             "%AMUNBALANCED*1,1,(($1+1),0,0*%\n"
                             "%AMCLOSING*1,1,$1+1),0,0*%\n"
                             "%AMOPEN*1,1," +
                             std::string(10000, '(') + "1,0,0*%\n%AMLONG*1,1," + terms +
                             ",0,0*%\n%AMDEEP*1,1," + deep +
                             ",0,0*%\n"
                             "%ADD10DIVZERO,1.0X0.5*%%ADD11UNDEFINED,1.0*%%ADD12SELFUNDEFINED,1.0*%"
                             "%ADD13SELF,0.4*%%ADD14UNBALANCED,1.0*%%ADD15CLOSING,1.0*%%ADD16OPEN*%"
                             "%ADD17LONG*%%ADD18DEEP*%%ADD19DIVZERO,2.0X1.0*%%ADD20C,0.2*%\n";
    std::string body;
    for (int d = 10; d <= 20; ++d)
        body += "D" + std::to_string(d) + "*\nX" + std::to_string((d - 9) * 1000) + "Y0D03*\n";
    const std::vector<Placed> items = Read(0, text + body + "M02*\n");
    ASSERT_EQ(items.size(), 11u);
    // Without a turret the D code keeps turret 0, whose flashes are lands of turret 1; SELF
    // (0.16 across) takes the 0.2 circle, DEEP (1.0 across) the 1.0 circle.
    const int expected[] = {1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 2};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_NEAR(items[i].a.x, static_cast<double>(i + 1), 1e-9);
        EXPECT_EQ(items[i].turret, expected[i]) << i;
    }
    EXPECT_EQ(BoxLines(messages),
              (std::vector<std::string>{
                  _J("アパーチャマクロ DIVZERO の式を計算できません: 0 で割っています"),
                  _J("アパーチャマクロ UNDEFINED の式を計算できません: 変数 $4 が定義されていません"),
                  _J("アパーチャマクロ SELFUNDEFINED の式を計算できません: 変数 $5 が定義されていません"),
                  _J("アパーチャ SELF にはタレット2を使用しました"),
                  _J("アパーチャマクロ UNBALANCED の式を計算できません: 括弧が対応していません"),
                  _J("アパーチャマクロ CLOSING の式を計算できません: 括弧が対応していません"),
                  _J("アパーチャマクロ OPEN の式を計算できません: 括弧が対応していません"),
                  _J("アパーチャ LONG に合うタレットがありません"),
                  _J("アパーチャ DEEP にはタレット1を使用しました"),
              }));
}

struct ManyCase
{
    const char* name;
    std::vector<double> extraRounds; // round turrets from 8 on
};

class CamInputManyAperturesTest : public CamInputOtherToolsTest,
                                  public ::testing::WithParamInterface<ManyCase>
{
};

TEST_P(CamInputManyAperturesTest, EveryFlashHasTheNearestTurret)
{
    for (std::size_t i = 0; i < GetParam().extraRounds.size(); ++i)
        doc->GetBoard().Turret(8 + static_cast<int>(i)) = tagTURRET{0, GetParam().extraRounds[i], 0.0};
    const std::string file = CamData("apertures-40.gbr");
    const std::vector<Placed> items = Read(0, file);
    ASSERT_EQ(items.size(), 80u);
    // The nearest round turret of each aperture, the first on ties, sizes 0 (unused) left out.
    std::size_t inexact = 0;
    for (int d = 10; d < 50; ++d) {
        const double size = 0.300 + 0.001 * (d - 10);
        int best = -1;
        for (int t = 0; t <= 120; ++t) {
            const tagTURRET turret = doc->GetBoard().Turret(t);
            if (turret.shape == 0 && turret.size1 > 0.0 &&
                (best < 0 || std::fabs(turret.size1 - size) < std::fabs(TurretSize(best) - size)))
                best = t;
        }
        inexact += std::fabs(TurretSize(best) - size) > 1e-6 ? 1 : 0;
        const CDPoint at(1.0 * ((d - 10) % 10 + 1), 1.0 * ((d - 10) / 10 + 1));
        for (const double dy : {0.0, 0.5}) {
            const auto land = std::find_if(items.begin(), items.end(), [&](const Placed& p) {
                return std::fabs(p.a.x - at.x) < 1e-6 && std::fabs(p.a.y - at.y - dy) < 1e-6;
            });
            ASSERT_NE(land, items.end()) << d;
            EXPECT_EQ(land->turret, best) << "D" << d;
        }
    }
    const std::vector<std::string> lines = BoxLines(messages);
    EXPECT_EQ(lines.size(), inexact);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(_J("範囲外")), std::string::npos) << line;
        EXPECT_EQ(line.find(_J("テーブルにありません")), std::string::npos) << line;
    }
    ExpectSamePlaces(items, Gerbv(file).flashes, kViewerStep);
}

INSTANTIATE_TEST_SUITE_P(Tables, CamInputManyAperturesTest,
                         ::testing::Values(ManyCase{"AllOnOneTurret", {}},
                                           ManyCase{"ThreeNearOnes", {0.300, 0.320, 0.335}}),
                         [](const ::testing::TestParamInfo<ManyCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(CamInputOtherToolsTest, ApertureOfAHundredthMillimetreTakesTheSmallestRealTurret)
{
    // Unused turrets have size 0; the 0.2 circle and the 1.2 square are the nearest real ones.
    const std::string file = CamData("tiny-apertures.gbr");
    const std::vector<Placed> items = Read(0, file);
    EXPECT_EQ(Turrets(items), (std::vector<int>{2, 2, 4}));
    EXPECT_EQ(BoxLines(messages),
              (std::vector<std::string>{_J("D10C,0.0010 にタレット2(0.200000)を使用しました"),
                                        _J("D11C,0.0005 にタレット2(0.200000)を使用しました"),
                                        _J("D12R,0.0010X0.0010 にタレット4(1.200000)を使用しました")}));
    ExpectSamePlaces(items, Gerbv(file).flashes, kViewerStep);
}

TEST_F(CamInputOtherToolsTest, ADrawToWhereThePenStandsIsADot)
{
    // Dots right after a move and with the pen down, as gerbv draws them; lines as they are.
    const std::string file = CamData("zero-length-draw.gbr");
    const std::vector<Placed> items = Read(0, file);
    const Viewer viewer = Gerbv(file);
    ExpectSamePlaces(Of(items, 'P'), viewer.dots, kViewerStep);
    ExpectSameLines(Of(items, 'L'), viewer.lines, kViewerStep);
    EXPECT_EQ(Turrets(items), (std::vector<int>{2, 1, 1, 1, 2})); // lines, then lands
    EXPECT_EQ(BoxLines(messages),
              (std::vector<std::string>{_J("D10C,0.0394 にタレット1(1.000000)を使用しました"),
                                        _J("D11C,0.0079 にタレット2(0.200000)を使用しました")}));
}

TEST_F(CamInputOtherToolsTest, ReadingStopsAtTheEndOfTheProgram)
{
    // Padding and bytes no text holds after M02 (M30) are not looked at; zero bytes before it are
    // passed over and said once.
    const std::string padded = CamData("padded-after-end.gbr");
    const std::vector<Placed> photo = Read(0, padded);
    EXPECT_EQ(messages.Count(), 0u) << messages.Last().text;
    const std::string program = padded.substr(0, padded.find("M02*") + 5);
    ExpectSamePlaces(photo, Gerbv(program).flashes, kViewerStep);

    doc->GetBoard().GetBoardSheet(kTarget)->DeleteContents();
    const std::string zeros = CamData("zero-bytes-before-end.gbr");
    EXPECT_EQ(Read(0, zeros).size(), 2u);
    EXPECT_EQ(BoxLines(messages), std::vector<std::string>{_J("ゼロバイト 16 個を読み飛ばしました")});
    messages.Clear();

    doc->GetBoard().GetBoardSheet(kTarget)->DeleteContents();
    const std::string drill = CamData("padded-after-end.drl");
    const std::vector<Placed> holes = Read(1, drill, "T01, 0.80\n");
    EXPECT_EQ(messages.Count(), 0u) << messages.Last().text;
    const std::string exported = testing_support::CheckWithGerbv(
        InBoard("gerbv-in.drl"), drill.substr(0, drill.find("\nM30\n") + 5), "drill");
    ExpectSamePlaces(holes, testing_support::GerbvExportedHits(exported), 0.5 * 2.54e-3 + 1e-6);
}

struct ListCase
{
    const char* name;
    const char* list;
    const char* photo;
    int unit;                 // the dialog's UNIT: 0 millimetres, 1 inches
    int digits;               // the dialog's Int
    const char* gerbvHead;    // the list as RS-274-X statements, for gerbv
    std::vector<int> turrets; // of the items in Before order
    std::vector<const char*> lines;
};

class CamInputApertureListTest : public CamInputOtherToolsTest, public ::testing::WithParamInterface<ListCase>
{
};

TEST_P(CamInputApertureListTest, RowsOfDCodeShapeAndSizeTakeTheNearestTurrets)
{
    const ListCase& c = GetParam();
    profile.SetInt("CAMIn\\Phot", "UNIT", c.unit);
    profile.SetInt("CAMIn\\Phot", "Int", c.digits);
    const std::string photo = CamData(c.photo);
    const std::vector<Placed> items = Read(0, photo, CamData(c.list));
    EXPECT_EQ(Turrets(items), c.turrets);
    std::vector<std::string> lines;
    for (const char* line : c.lines)
        lines.push_back(platform::JLiteral(line));
    EXPECT_EQ(BoxLines(messages), lines);
    // gerbv, given the list as aperture definitions, places the same flashes and draws; a
    // rectangle is read as a stroke of a square turret through its flash point.
    const Viewer viewer = Gerbv(std::string(c.gerbvHead) + photo);
    std::vector<Placed> flashes = Of(items, 'P');
    std::vector<Placed> draws;
    for (const Placed& line : Of(items, 'L')) {
        const bool drawn =
            std::any_of(viewer.lines.begin(), viewer.lines.end(), [&](const testing_support::GerbvDraw& d) {
                return Near(line.a, d.from, kViewerStep) && Near(line.b, d.to, kViewerStep);
            });
        if (drawn)
            draws.push_back(line);
        else
            flashes.push_back(
                {'P', CDPoint((line.a.x + line.b.x) / 2, (line.a.y + line.b.y) / 2), line.b, line.turret});
    }
    ExpectSameLines(draws, viewer.lines, kViewerStep);
    ExpectSamePlaces(flashes, viewer.flashes, kViewerStep);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, CamInputApertureListTest,
    ::testing::Values(
        // Mils and millimetres on each row: the millimetres. D13's rectangle is a stroke of the
        // 1.2 square along x; D1010 is beyond the 999 of the output tables.
        ListCase{"MilsAndMillimetres",
                 "aperture-rows.txt",
                 "aperture-rows.pho",
                 0,
                 0x33,
                 "%FSLAX33Y33*%\n%MOMM*%\n%ADD10C,0.102*%\n%ADD11C,1.016*%\n%ADD12R,1.2X1.2*%\n"
                 "%ADD1010C,1.6*%\n%ADD13R,1.524X0.508*%\n",
                 {2, 4, 1, 4, 3},
                 {"D10C,0.102 にタレット2(0.200000)を使用しました",
                  "D11C,1.016 にタレット1(1.000000)を使用しました",
                  "D13R,1.524X0.508 にタレット4(1.200000)を使用しました"}},
        // Columns without units read in inches: sizes above an inch are mils.
        ListCase{"ColumnsInMils",
                 "aperture-columns.txt",
                 "aperture-columns.pho",
                 1,
                 0x42,
                 "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.004*%\n%ADD11C,0.040*%\n%ADD12R,0.047X0.047*%\n"
                 "%ADD13C,0.060*%\n",
                 {2, 1, 4, 3},
                 {"D10C,0.1016 にタレット2(0.200000)を使用しました",
                  "D11C,1.016 にタレット1(1.000000)を使用しました",
                  "D12R,1.1938X1.1938 にタレット4(1.200000)を使用しました",
                  "D13C,1.524 にタレット3(1.600000)を使用しました"}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST_F(CamInputOtherToolsTest, ApertureListLinesNoListHoldsAreSaidOnceEach)
{
    profile.SetInt("CAMIn\\Phot", "Int", 0x33);
    const std::vector<Placed> items =
        Read(0, "D10*X10000Y10000D03*D13*X20000Y10000D03*M02*", CamData("aperture-junk.txt"));
    EXPECT_EQ(Turrets(items), (std::vector<int>{2, 3}));
    // The framed "77" defines no aperture: a comment, like the title line.
    EXPECT_EQ(BoxLines(messages),
              (std::vector<std::string>{
                  _J("アパーチャリストの 4 行目を読めません: D11      WIDGET     40.00             1.016"),
                  _J("アパーチャリストの 5 行目を読めません: 12 34 56 78"),
                  _J("アパーチャリストの 6 行目を読めません: D12      ROUND"),
                  _J("D10C,0.102 にタレット2(0.200000)を使用しました"),
              }));
}

TEST_F(CamInputOtherToolsTest, SquareAndRectangleRowsOfSizesGivenTwiceTakeTheirSides)
{
    // Each size in mils and then in millimetres, zero columns for the sides a shape has not, a
    // rotation and a hole: squares and rectangles of the sides the rows give, on turrets of
    // exactly those sizes. The title and the framed box are comments; the row of a shape no list
    // has is said as the file writes it.
    const tagTURRET exact[] = {{0, 0.254, 0.0}, {0, 1.016, 0.0}, {1, 0.610, 0.0},
                               {1, 0.508, 0.0}, {1, 0.762, 0.0}, {0, 0.762, 0.0}};
    for (std::size_t i = 0; i < std::size(exact); ++i)
        doc->GetBoard().Turret(8 + static_cast<int>(i)) = exact[i];
    profile.SetInt("CAMIn\\Phot", "UNIT", 0);
    profile.SetInt("CAMIn\\Phot", "Int", 0x33);
    const std::string photo = CamData("aperture-table-zeros.pho");
    const std::vector<Placed> items = Read(0, photo, CamData("aperture-table-zeros.txt"));
    EXPECT_EQ(BoxLines(messages),
              std::vector<std::string>{_J("アパーチャリストの 15 行目を読めません: D77  Hexagon    50.00 "
                                          "1.270  0.00 0.000   0.000  0.00 0.000")});

    // gerbv, given the rows as aperture definitions, places the draw and the flashes; each flash
    // is a land of its aperture's size, or a stroke of the shorter side's turret as long as the
    // longer side.
    const std::string exported = testing_support::CheckWithGerbv(
        InBoard("gerbv-in.gbr"),
        "%FSLAX33Y33*%\n%MOMM*%\n%ADD10C,0.254*%\n%ADD70C,1.016*%\n%ADD71R,0.610X0.610*%\n"
        "%ADD72R,1.200X1.200*%\n%ADD73R,1.524X0.508*%\n%ADD74R,0.508X1.524*%\n%ADD75R,2.032X0.762*%\n"
        "%ADD76O,1.778X0.762*%\n" +
            photo,
        "rs274x");
    const std::vector<testing_support::GerbvDraw> draws = testing_support::GerbvExportedDraws(exported);
    const std::vector<testing_support::GerbvFlash> flashes =
        testing_support::GerbvExportedFlashApertures(exported);
    ASSERT_EQ(items.size(), draws.size() + flashes.size());
    // gerbv writes apertures in inches with four decimals; the list's millimetres have three.
    constexpr double kSizeStep = 0.5 * 25.4e-4 + 0.0005 + 1e-6;
    for (const Placed& item : items) {
        const tagTURRET turret = doc->GetBoard().Turret(item.turret);
        const bool draw = std::any_of(draws.begin(), draws.end(), [&](const testing_support::GerbvDraw& d) {
            return Near(item.a, d.from, kViewerStep) && Near(item.b, d.to, kViewerStep);
        });
        if (draw) {
            EXPECT_NEAR(turret.size1, 0.254, kSizeStep);
            continue;
        }
        const CDPoint at((item.a.x + item.b.x) / 2, (item.a.y + item.b.y) / 2);
        const auto flash =
            std::find_if(flashes.begin(), flashes.end(),
                         [&](const testing_support::GerbvFlash& f) { return Near(at, f.at, kViewerStep); });
        ASSERT_NE(flash, flashes.end()) << at.x << "," << at.y;
        const bool stroke = item.kind == 'L';
        const char shape = turret.shape == 1 ? 'R' : stroke ? 'O' : 'C';
        EXPECT_EQ(shape, flash->shape) << at.x << "," << at.y;
        EXPECT_NEAR(std::fabs(item.b.x - item.a.x) + turret.size1, flash->width, kSizeStep) << at.x;
        EXPECT_NEAR(std::fabs(item.b.y - item.a.y) + turret.size1, flash->height, kSizeStep) << at.x;
    }
}

struct ViewerDigitsCase
{
    const char* name;
    int intCode;            // the dialog's "Int"
    const char* fileFormat; // the same digits as a header comment, for gerbv
};

class CamInputDrillViewerTest : public CamInputOtherToolsTest,
                                public ::testing::WithParamInterface<ViewerDigitsCase>
{
};

TEST_P(CamInputDrillViewerTest, AHeaderWithItsUnitButNoDigitsReadsWithTheDialogsDigits)
{
    const ViewerDigitsCase& c = GetParam();
    profile.SetInt("CAMIn\\Drill", "Int", c.intCode);
    profile.SetInt("CAMIn\\Drill", "UNIT", 1); // inches
    const std::string file = CamData("drill-inch-nodigits.drl");
    const std::vector<Placed> holes = Read(1, file, "T01, 0.80\nT02, 1.00\n");
    EXPECT_EQ(messages.Count(), 0u) << messages.Last().text;
    // gerbv takes the digits from a FILE_FORMAT comment; it writes inches with four decimals.
    std::string stated = file;
    stated.insert(stated.find("M48\n") + 4, std::string(c.fileFormat) + "\n");
    const std::string exported = testing_support::CheckWithGerbv(InBoard("gerbv-in.drl"), stated, "drill");
    ExpectSamePlaces(holes, testing_support::GerbvExportedHits(exported), 0.5 * 2.54e-3 + 1e-6);
    ASSERT_EQ(holes.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Digits, CamInputDrillViewerTest,
                         ::testing::Values(ViewerDigitsCase{"TwoFive", 0x52, ";FILE_FORMAT=2:5"},
                                           ViewerDigitsCase{"ThreeThree", 0x33, ";FILE_FORMAT=3:3"}),
                         [](const ::testing::TestParamInfo<ViewerDigitsCase>& info) {
                             return std::string(info.param.name);
                         });

struct AutoDigitsCase
{
    const char* name;
    const char* file;
    int intCode;            // the dialog's "Int": integer digits AUTO, its decimals
    const char* fileFormat; // the digits the reading takes, stated for gerbv
};

class CamInputAutoDigitsTest : public CamInputOtherToolsTest,
                               public ::testing::WithParamInterface<AutoDigitsCase>
{
};

TEST_P(CamInputAutoDigitsTest, AHeaderWithoutDigitsIsReadByTheDialogsDecimalsInItsUnit)
{
    const AutoDigitsCase& c = GetParam();
    profile.SetInt("CAMIn\\Drill", "Int", c.intCode);
    profile.SetInt("CAMIn\\Drill", "UNIT", 0); // millimetres: the header's unit stands
    const std::string file = CamData(c.file);
    Read(1, file, "T01, 0.80\nT02, 1.00\n");
    EXPECT_EQ(messages.Count(), 0u) << messages.Last().text;
    // gerbv reads the same file with the digits stated, and exports its hits as round flashes of
    // the tools' diameters.
    std::string stated = file;
    stated.insert(stated.find("M48\n") + 4, std::string(c.fileFormat) + "\n");
    const std::vector<testing_support::GerbvFlash> hits = testing_support::GerbvExportedFlashApertures(
        testing_support::CheckWithGerbv(InBoard("gerbv-in.drl"), stated, "rs274x"));
    std::vector<const CHole*> holes;
    CSheet* sheet = doc->GetBoard().GetBoardSheet(kTarget);
    for (POSITION p = sheet->GetFirstHolePos(); p;)
        holes.push_back(sheet->GetNextHole(p));
    ASSERT_EQ(holes.size(), hits.size());
    for (const testing_support::GerbvFlash& hit : hits) {
        const auto hole = std::find_if(holes.begin(), holes.end(), [&](const CHole* h) {
            return Near(h->GetPoint(), hit.at, kViewerStep);
        });
        ASSERT_NE(hole, holes.end()) << hit.at.x << "," << hit.at.y;
        EXPECT_NEAR((*hole)->GetHoleDia(), hit.width, 0.5 * 25.4e-4 + 1e-6) << hit.at.x << "," << hit.at.y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, CamInputAutoDigitsTest,
    ::testing::Values(
        // Inches, 2.5 digits in full: five decimals, not the usual four.
        AutoDigitsCase{"InchFullWidth", "drill-inch-fullwidth.drl", 0x50, ";FILE_FORMAT=2:5"},
        // Inches, INCH,TZ with three decimals: not the usual four.
        AutoDigitsCase{"InchThreeDecimals", "drill-inch-tz-decimals.drl", 0x30, ";FILE_FORMAT=2:3"},
        // Millimetres, six digits in full: each of the dialog's decimals places the point.
        AutoDigitsCase{"MetricThreeDecimals", "drill-metric-lz-fullwidth.drl", 0x30, ";FILE_FORMAT=3:3"},
        AutoDigitsCase{"MetricFourDecimals", "drill-metric-lz-fullwidth.drl", 0x40, ";FILE_FORMAT=2:4"},
        AutoDigitsCase{"MetricFiveDecimals", "drill-metric-lz-fullwidth.drl", 0x50, ";FILE_FORMAT=1:5"}),
    [](const ::testing::TestParamInfo<AutoDigitsCase>& info) { return std::string(info.param.name); });

struct DrillDigitsCase
{
    const char* name;
    int intCode; // the dialog's "Int": integer digits in bits 0-3, decimals in bits 4-7
    const char* header;
    const char* first;
    const char* second;
};

class CamInputDrillDigitsTest : public CamInputFileTest, public ::testing::WithParamInterface<DrillDigitsCase>
{
};

TEST_P(CamInputDrillDigitsTest, AFileWithoutItsFormatTakesTheDialogsDigits)
{
    const DrillDigitsCase& c = GetParam();
    profile.SetInt("CAMIn\\Drill", "Int", c.intCode);
    Read(1, std::string(c.header) + "T01\nX01Y0015\nX1Y2\nM30\n", "T01\t, 0.80, NTH\r\n");
    EXPECT_EQ(Items(), (std::vector<std::string>{c.first, c.second}));
}

INSTANTIATE_TEST_SUITE_P(
    Digits, CamInputDrillDigitsTest,
    ::testing::Values(
        // AUTO: leading zeros left out, the number counts from its last digit.
        DrillDigitsCase{"Auto", 0x30, "", "H0.001,0.015/0.8", "H0.001,0.002/0.8"},
        // Two integer digits: trailing zeros left out, the number padded to 2 + 3 digits.
        DrillDigitsCase{"TwoDigits", 0x32, "", "H1,0.15/0.8", "H10,20/0.8"},
        DrillDigitsCase{"FourDigits", 0x24, "", "H100,15/0.8", "H1000,2000/0.8"},
        // A header that states its unit but not its zeros leaves leading zeros out; the digits
        // are the dialog's (only its decimals count then).
        DrillDigitsCase{"HeaderStatesItsUnit", 0x32, "M48\nMETRIC\n%\n", "H0.001,0.015/0.8",
                        "H0.001,0.002/0.8"},
        // Unit and zeros without digits: the dialog's 2.3, not the 3.3 usual in millimetres.
        DrillDigitsCase{"UnitAndZerosWithoutDigits", 0x32, "M48\nMETRIC,LZ\n%\n", "H1,0.15/0.8",
                        "H10,20/0.8"},
        // Digits the header states in a comment, or a header that names its format: those, or
        // the usual 3.3.
        DrillDigitsCase{"FileFormatComment", 0x32, "M48\n;FILE_FORMAT=3:3\nMETRIC,LZ\n%\n", "H10,1.5/0.8",
                        "H100,200/0.8"},
        DrillDigitsCase{"FileFormatCommentAfterTheUnit", 0x32, "M48\nMETRIC,LZ\n;FILE_FORMAT=3:3\n%\n",
                        "H10,1.5/0.8", "H100,200/0.8"},
        DrillDigitsCase{"FormatNamed", 0x32, "M48\nFMAT,2\nMETRIC,LZ\n%\n", "H10,1.5/0.8", "H100,200/0.8"},
        // The dialog leaving the digits to the file (AUTO) and a header without them: leading
        // zeros left out with the dialog's decimals, whatever zeros the header says; a digit
        // format in a comment or named by the header still stands.
        DrillDigitsCase{"AutoDigits", 0x30, "M48\nMETRIC,LZ\n%\n", "H0.001,0.015/0.8", "H0.001,0.002/0.8"},
        DrillDigitsCase{"AutoDigitsFourDecimals", 0x40, "M48\nMETRIC,LZ\n%\n", "H0.0001,0.0015/0.8",
                        "H0.0001,0.0002/0.8"},
        DrillDigitsCase{"AutoDigitsFileFormatComment", 0x40, "M48\nMETRIC,LZ\n;FILE_FORMAT=3:3\n%\n",
                        "H10,1.5/0.8", "H100,200/0.8"},
        DrillDigitsCase{"AutoDigitsFormatNamed", 0x40, "M48\nMETRIC,LZ\nFMAT,2\n%\n", "H10,1.5/0.8",
                        "H100,200/0.8"},
        DrillDigitsCase{"HeaderKeepsLeadingZeros", 0x24, "M48\nMETRIC,LZ,000.000\n%\n", "H10,1.5/0.8",
                        "H100,200/0.8"}),
    [](const ::testing::TestParamInfo<DrillDigitsCase>& info) { return std::string(info.param.name); });

} // namespace
