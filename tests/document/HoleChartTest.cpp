// The hole chart command: symbols by row and plating within the size tolerance, the clearance
// marks, the layer questions, the chart's headers and layout, and undo.

#include "document/holes/HoleChart.h"
#include "document/holes/HoleList.h"
#include "document/undo/UndoStore.h"
#include "model/items/Hole.h"
#include "model/items/Line.h"
#include "model/items/Text.h"
#include "platform/J.h"
#include "platform/Numbers.h"
#include "tests/document/ToolCommandHost.h"
#include "tests/support/HoleDataRows.h"
#include "tests/support/TestFonts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <set>

namespace {

// The only layer the settings mark as input; SetUp gives its sheet an extra type bit, and AddHole
// puts every hole there.
constexpr int kChartHoleLayer = 2;
// The chart settings' code layer, which receives the hole symbols and the clearance marks.
constexpr int kSymbolLayer = 5;
// The table layer; a test sets tableLayer to -1 when it wants no chart table drawn.
constexpr int kTableLayer = 6;

// Answers as the hole-data dialog does: the tool table of the target layers, one row per tool with
// the symbol the test gives for it.
void AnswerAsTheDialog(const tagHOLEDATA& settings, const std::vector<std::string>& symbols,
                       const std::function<void(CVELTADoc&)>& afterTable, tagHOLEDATA& data, CVELTADoc& doc)
{
    // Starts from the test's settings and copies the per-layer input flags into an int array for
    // MakeTCodeTable, which builds the tool table from the flagged layers and returns its row
    // count.
    data = settings;
    std::array<int, LAYER_MAX> flags{};
    for (int layer = 0; layer < LAYER_MAX; ++layer)
        flags[static_cast<std::size_t>(layer)] = data.input[static_cast<std::size_t>(layer)];
    const int tools = doc.Holes().MakeTCodeTable(flags.data(), 240);
    data.holeCount = tools;
    for (int i = 0; i < tools; ++i) {
        const tagTCODE& tool = doc.Holes().GetTCodeTable()[static_cast<std::size_t>(i)];
        // Tool rows beyond the symbols the test gives get an empty symbol.
        data.holes[static_cast<std::size_t>(i)] = testing_support::HoleRowOf(
            tool, i < static_cast<int>(symbols.size()) ? symbols[static_cast<std::size_t>(i)] : "");
    }
    // Runs after the rows are copied, so a change it makes to the tool table (such as the
    // tolerance test's diameter) reaches the chart but not data.holes.
    if (afterTable)
        afterTable(doc);
}

// What the dialog callback answers with; the callback reads it at call time, so a test can change
// it up to the moment it calls OnHoleData.
struct ChartAnswers
{
    tagHOLEDATA settings;
    std::vector<std::string> symbols;
    std::function<void(CVELTADoc&)> afterTable;
};

class HoleChartTest : public EditFixture
{
protected:
    // Rewrites the settings file with a HOLE_DATA section and replaces the EditFixture host with
    // chartHost.
    void SetUp() override
    {
        EditFixture::SetUp();
        WriteFile(Board(), Section("GRID", "") + Section("DISP_LAYER", "") + Section("LAYER_TABLE", "") +
                               Section("HOLE_DATA", "ERROR : OFF : x : 0.000 ;\r\n"));
        doc->SetHost(&chartHost);
        chartHost.holeData = [this](tagHOLEDATA& data) {
            AnswerAsTheDialog(chart.settings, chart.symbols, chart.afterTable, data, *doc);
        };
        doc->GetBoard().GetBoardSheet(0)->SetWLayer(1);
        doc->GetBoard().GetBoardSheet(1)->SetWLayer(2);
        doc->GetBoard().GetBoardSheet(kChartHoleLayer)->ModifyType(0x10000, 0);
        // With the user origin at zero, the table sits exactly at the settings' position; the
        // border test moves the origin to (1, 2) and expects the table at (101, 52).
        doc->GetBoard().SetUserOrigin(CDPoint(0.0, 0.0));
        tagHOLEDATA& s = chart.settings;
        s.input[kChartHoleLayer] = 1;
        s.codeLayer = kSymbolLayer;
        // Read by the tests as symbol height, x offset and y offset: a hole at (10, 10) gets its
        // symbol at (10.5, 10.25), and a height of 1.0 gives text size 100.
        s.code = {1.0, 0.5, 0.25, 0.0};
        s.tableLayer = kTableLayer;
        // Table text height 2.0 at (100, 50) from the user origin; the border test measures column
        // widths at this height.
        s.table = {2.0, 100.0, 50.0};
    }

    // Round holes get no width and no radius; a long hole of size 0.8 gets width 1.6 and radius
    // 0.4; other shapes get width 2 × size and radius 0.1.
    CHole* AddHole(CDPoint at, double size, int shape = 0)
    {
        // A round hole without a width or corner radius, as its record gives it back.
        CHole hole(at, size, shape == 0, shape == 0 ? 0.0 : size * 2.0,
                   shape == 0 ? 0.0 : shape == HOLE_LONG ? size * 0.5 : 0.1,
                   0.0);
        hole.ModifyType(shape, HOLE_SHAPE_MASK);
        return doc->GetBoard().GetBoardSheet(kChartHoleLayer)->NewHole(hole);
    }
    std::vector<CText*> Texts(int layer)
    {
        std::vector<CText*> out;
        CSheet* sheet = doc->GetBoard().GetBoardSheet(layer);
        for (POSITION pos = sheet->GetFirstTextPos(); pos;)
            out.push_back(sheet->GetNextText(pos));
        return out;
    }
    CText* Find(int layer, const std::string& name)
    {
        for (CText* text : Texts(layer))
            if (text->GetName() == name)
                return text;
        return nullptr;
    }
    // Height is given in hundredths as the text size, so 2.0 becomes 200; the rectangle is
    // normalised so that Width is positive whichever way its corners run.
    static double Width(const std::string& name, double height)
    {
        CText text(name, CDPoint(), 0);
        text.SetSize(static_cast<int>(height * 100.0));
        CDRect r = text.GetBoundingRect();
        r.NormalizeRect();
        return r.Width();
    }

    ToolCommandHost chartHost;
    ChartAnswers chart;
};

// The two holes have the same size, but only the first lies on a land, so the rows the dialog
// gives are "A" and "B", and each symbol sits at its hole plus (0.5, 0.25).
TEST_F(HoleChartTest, SymbolsFollowTheRowOfTheHolesSizeAndPlating)
{
    AddLand(0, CDPoint(10, 10));
    AddHole(CDPoint(10, 10), 0.8); // plated
    AddHole(CDPoint(30, 10), 0.8);
    // The end of a step finds the marks the chart's rows go by.
    doc->StepChecks().StepEnded();
    chart.symbols = {"A", "B"};
    chart.settings.tableLayer = -1;
    doc->HoleCharts().OnHoleData();
    CText* a = Find(kSymbolLayer, "A");
    CText* b = Find(kSymbolLayer, "B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetPoint(), CDPoint(10.5, 10.25));
    EXPECT_EQ(b->GetPoint(), CDPoint(30.5, 10.25));
    EXPECT_EQ(a->GetSize(), 100);
    EXPECT_TRUE(Texts(kTableLayer).empty());
}

// The tool's diameter is changed after the rows are made: 0.8000005 still matches the 0.8 hole,
// but 0.8001 does not. The symbol layer is cleared on each pass so a symbol from the first pass is
// not found in the second.
TEST_F(HoleChartTest, ASizeMatchesWithinTheToleranceOnly)
{
    AddHole(CDPoint(30, 10), 0.8);
    chart.symbols = {"A"};
    chart.settings.tableLayer = -1;
    for (double tool : {0.8000005, 0.8001}) {
        doc->GetBoard().GetBoardSheet(kSymbolLayer)->DeleteContents();
        chart.afterTable = [tool](CVELTADoc& d) { d.Holes().GetTCodeTable()[0].diameter = tool; };
        doc->HoleCharts().OnHoleData();
        EXPECT_EQ(Find(kSymbolLayer, "A") != nullptr, tool < 0.8001) << tool;
    }
}

// The first call finds no hole, so it draws no table and shows no message; the callback is then
// cleared, so the second call gets no dialog answer and must still leave the table layer empty.
TEST_F(HoleChartTest, NoHoleEndsSilentlyAndCancelChangesNothing)
{
    doc->HoleCharts().OnHoleData();
    EXPECT_TRUE(Texts(kTableLayer).empty());
    EXPECT_EQ(messages.Count(), 0u);
    chartHost.holeData = nullptr;
    AddHole(CDPoint(30, 10), 0.8);
    doc->HoleCharts().OnHoleData();
    EXPECT_TRUE(Texts(kTableLayer).empty());
}

// Holes of 0.3 at x = 10, 10.5, 11 and 11.5 lie 0.5 apart, within the 0.5 clearance. Each of the
// first three has a later hole too close; the fourth has only the far hole after it. That gives
// three marks, and the message reports 3.
TEST_F(HoleChartTest, HoleTooCloseToALaterHoleIsMarkedAndCounted)
{
    for (int i = 0; i < 4; ++i)
        AddHole(CDPoint(10.0 + 0.5 * i, 10.0), 0.3);
    AddHole(CDPoint(40.0, 40.0), 0.3);
    tagHOLEDATA& s = chart.settings;
    s.error = true;
    s.errorText = "ERR";
    s.errorValue = 0.5;
    s.tableLayer = -1;
    doc->HoleCharts().OnHoleData();
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, _J("エラー箇所 3"));
    std::set<double> marked;
    for (CText* text : Texts(kSymbolLayer))
        if (text->GetName() == "ERR")
            marked.insert(text->GetPoint().x - 0.5);
    EXPECT_EQ(marked, (std::set<double>{10.0, 10.5, 11.0}));
}

// The grid's walk against the check of every later hole in sheet order, on random holes of every
// shape, stacked, scattered and far apart, and clearances from none to wider than the largest hole.
TEST_F(HoleChartTest, GridMarksTheHolesTheCheckOfEveryLaterHoleMarks)
{
    // For each seed, the expected marks come from checking every pair by brute force: each hole,
    // in sheet order, gets one mark at its point plus the symbol offset, taken from the first
    // later hole that fails the clearance. RunHoleChart must give the same marks in the same
    // order.
    for (unsigned seed = 1; seed <= 30; ++seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        const double span = 5.0 + 40.0 * unit(rng);
        CSheet holes(SHEET_WORK);
        const int count = 150 + static_cast<int>(rng() % 250);
        for (int k = 0; k < count; ++k) {
            const double y = span * unit(rng); // drawn before x, as the holes were first drawn
            CDPoint at(span * unit(rng) - span / 2, y);
            // A stack snaps the point to a 3-unit grid and moves y up by 0, 0.05 or 0.1.
            if (k > 0 && rng() % 4 == 0) // a stack: at or beside an earlier hole
                at = CDPoint(std::floor(at.x / 3.0) * 3.0, std::floor(at.y / 3.0) * 3.0 + 0.05 * (rng() % 3));
            const double size = 0.2 + 1.8 * unit(rng);
            // Round holes are drawn twice as often as long or rectangular ones.
            const int shape = std::array<int, 4>{0, 0, HOLE_LONG, HOLE_RECT}[rng() % 4];
            CHole hole(at, size, shape == 0, shape == 0 ? 0.0 : size * (1.0 + 2.0 * unit(rng)),
                       shape == HOLE_LONG ? size * 0.5 : 0.1, shape == 0 ? 0.0 : unit(rng) * 3.14159);
            hole.ModifyType(shape, HOLE_SHAPE_MASK);
            holes.NewHole(hole);
        }
        if (seed % 3 == 0) // one hole far off: the grid's cells widen to stay few
            holes.NewHole(CHole(CDPoint(5000.0, -3000.0), 0.5, true, 0.0, 0.1, 0.0));
        tagHOLEDATA data = chart.settings;
        data.holeCount = 0;
        data.tableLayer = -1;
        data.error = true;
        data.errorText = "ERR";
        // The clearance cycles with the seed: seed 1 uses 0.3, seed 2 uses 1.0, seed 3 uses 4.0
        // and seed 4 uses 0.
        data.errorValue = std::array{0.0, 0.3, 1.0, 4.0}[seed % 4];
        doc->GetBoard().GetBoardSheet(kSymbolLayer)->DeleteContents();
        messages.Clear();

        std::vector<CHole*> list;
        for (POSITION pos = holes.GetFirstHolePos(); pos;)
            list.push_back(holes.GetNextHole(pos));
        std::vector<std::pair<double, double>> expected;
        for (std::size_t i = 0; i < list.size(); ++i)
            for (std::size_t j = i + 1; j < list.size(); ++j)
                if (!list[i]->CheckClearance(list[j], data.errorValue)) {
                    expected.emplace_back(list[i]->GetPoint().x + data.code[1],
                                          list[i]->GetPoint().y + data.code[2]);
                    break;
                }
        // Each seed must give at least one mark, so that the comparison below never passes on two
        // empty lists.
        ASSERT_FALSE(expected.empty()) << seed;

        doc->HoleCharts().RunHoleChart(data, holes);
        std::vector<std::pair<double, double>> marked;
        for (CText* text : Texts(kSymbolLayer))
            if (text->GetName() == "ERR")
                marked.emplace_back(text->GetPoint().x, text->GetPoint().y);
        EXPECT_EQ(marked, expected) << seed;
        ASSERT_EQ(messages.Count(), 1u) << seed;
        EXPECT_EQ(messages.Last().text,
                  platform::Format(_J("エラー箇所 %d").c_str(), static_cast<int>(expected.size())));
    }
}

TEST_F(HoleChartTest, HeaderNamesTheSizeFormsOfTheRows)
{
    ASSERT_NO_FATAL_FAILURE(testing_support::RequireArial());
    struct Case
    {
        std::vector<int> shapes;
        std::string header;
    } cases[] = {{{0}, _J("径")}, {{0, HOLE_LONG}, _J("径/高x幅")}, {{0, HOLE_RECT}, _J("径/高x幅(隅半径)")}};
    for (const Case& c : cases) {
        doc->GetBoard().GetBoardSheet(kChartHoleLayer)->DeleteContents();
        doc->GetBoard().GetBoardSheet(kTableLayer)->DeleteContents();
        double x = 10.0;
        for (int shape : c.shapes)
            AddHole(CDPoint(x += 10.0, 10.0), 0.8, shape);
        // Symbols from earlier cases stay on their layer, so any layer question that follows is
        // answered yes.
        messages.SetDefaultAnswer(IDYES);
        doc->HoleCharts().OnHoleData();
        EXPECT_NE(Find(kTableLayer, c.header), nullptr) << platform::Format("%zu", c.shapes.size());
    }
}

// The user origin at (1, 2) moves the table to x = 101 and y = 52. The two tool rows (1.2 and 0.8)
// plus the header give four horizontal lines, 4.0 apart. The first column is the wider of its
// header and "WIDE-SYMBOL" at height 2.0, plus 3.0.
TEST_F(HoleChartTest, ChartBordersFollowTheMeasuredTextsAndRowsThePitch)
{
    ASSERT_NO_FATAL_FAILURE(testing_support::RequireArial());
    doc->GetBoard().SetUserOrigin(CDPoint(1.0, 2.0));
    AddHole(CDPoint(20, 10), 1.2);
    AddHole(CDPoint(30, 10), 0.8);
    AddHole(CDPoint(35, 10), 0.8);
    chart.symbols = {"WIDE-SYMBOL", "b"};
    doc->HoleCharts().OnHoleData();
    // Vertical borders, from left to right, and horizontal lines, from bottom to top.
    std::vector<double> xs, ys;
    CSheet* sheet = doc->GetBoard().GetBoardSheet(kTableLayer);
    for (POSITION pos = sheet->GetFirstLinePos(); pos;) {
        CLine* line = sheet->GetNextLine(pos);
        if (std::fabs(line->GetStartPoint().x - line->GetEndPoint().x) < 1e-9)
            xs.push_back(line->GetStartPoint().x);
        else
            ys.push_back(line->GetStartPoint().y);
        // Every chart line must use turret 0.
        EXPECT_EQ(line->GetTurretNo(), 0);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    ASSERT_EQ(xs.size(), 5u);
    ASSERT_EQ(ys.size(), 4u); // bottom, two row lines, top
    const double x0 = 100.0 + 1.0;
    const double w1 = std::max(Width(_J("記号"), 2.0), Width("WIDE-SYMBOL", 2.0));
    EXPECT_NEAR(xs[0], x0, 1e-9);
    EXPECT_NEAR(xs[1], x0 + w1 + 3.0, 1e-9);
    const double y0 = 50.0 + 2.0;
    for (std::size_t k = 0; k < ys.size(); ++k)
        EXPECT_NEAR(ys[k], y0 + k * 4.0, 1e-9);
    // The counts, right-aligned on the third border.
    CText* two = Find(kTableLayer, "2");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->GetOrign(), TEXT_ORG_BOTTOM_RIGHT);
    // The count "2" is for the two 0.8 holes; it ends 1.5 to the left of the border at xs[3].
    EXPECT_NEAR(two->GetPoint().x, xs[3] - 1.5, 1e-9);
    EXPECT_NE(Find(kTableLayer, "NTH"), nullptr);
    EXPECT_NE(Find(kTableLayer, "1.2"), nullptr);
}

// The table shares the symbol layer, which already holds one line. A single question is asked, and
// the yes empties the layer once. Two undos bring the layer back to just that line, with no texts.
TEST_F(HoleChartTest, SameLayerAsksOnceEmptiesOnceAndUndoRemovesChartAndSymbols)
{
    chart.settings.tableLayer = kSymbolLayer;
    doc->GetBoard().GetBoardSheet(kSymbolLayer)->NewLine(CDPoint(0, 0), CDPoint(1, 1), 2, 0);
    AddHole(CDPoint(20, 10), 1.2);
    chart.symbols = {"A"};
    messages.SetDefaultAnswer(IDYES);
    doc->HoleCharts().OnHoleData();
    EXPECT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, _J("記号出力先のレイヤにデータがあります。先に削除しますか？"));
    EXPECT_NE(Find(kSymbolLayer, "A"), nullptr);
    EXPECT_NE(Find(kSymbolLayer, _J("記号")), nullptr);
    // The old line went; the chart's lines are new ones of turret 0.
    CSheet* sheet = doc->GetBoard().GetBoardSheet(kSymbolLayer);
    for (POSITION pos = sheet->GetFirstLinePos(); pos;)
        EXPECT_EQ(sheet->GetNextLine(pos)->GetTurretNo(), 0);
    doc->Undo().OnEditUndo();
    doc->Undo().OnEditUndo();
    EXPECT_TRUE(Texts(kSymbolLayer).empty());
    EXPECT_EQ(sheet->GetItemCount(), 1);
}

// Only the table layer holds data, so the one queued cancel answers the table question. The
// symbols are kept, and the old line stays alone on the table layer.
TEST_F(HoleChartTest, CancelAtTheChartQuestionKeepsTheSymbols)
{
    doc->GetBoard().GetBoardSheet(kTableLayer)->NewLine(CDPoint(0, 0), CDPoint(1, 1), 2, 0);
    AddHole(CDPoint(20, 10), 1.2);
    chart.symbols = {"A"};
    messages.QueueAnswer(IDCANCEL);
    doc->HoleCharts().OnHoleData();
    EXPECT_EQ(messages.Last().text, _J("表出力先のレイヤにデータがあります。先に削除しますか？"));
    EXPECT_NE(Find(kSymbolLayer, "A"), nullptr);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(kTableLayer)->GetItemCount(), 1);
}

} // namespace
