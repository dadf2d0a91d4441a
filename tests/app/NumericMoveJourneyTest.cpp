// The typed move on the real window: an item selected as a user selects it (Shift+click,
// Ctrl+click, a rubber rectangle, Ctrl+A, 複写 after a Ctrl+click, or picked up and carried part
// of the way), then 数値入力 chosen from the 編集 menu or the view's pop-up, the coordinate dialog
// filled with 相対 or 絶対 and "2.54*2,0" and OK pressed. Every point of the item is checked
// against where it was: a selection at rest goes by exactly the vector (relative) or has the grid
// point nearest its middle put onto the typed point (absolute); a move already begun ends with
// its base point at where it began plus the vector, or on the typed point. Undo gives the item
// back where it was, redo where it went.

#include "app/BoardInput.h"
#include "app/ChildFrame.h"
#include "app/VELTAView.h"
#include "document/VELTADoc.h"
#include "document/board/Board.h"
#include "document/file/DocumentFile.h"
#include "document/parts/PlacedParts.h"
#include "document/select/Selection.h"
#include "libui/DialogBuilder.h"
#include "libui/DlgPointIn.h"
#include "model/items/Arc.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/PartTerminalIds.h"
#include "model/items/Sur.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"
#include "tests/app/UserFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SheetItems.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

// Named: the unity build puts this file beside others with helpers of the same names.
namespace numeric_move_journey {

using namespace apptest;
using testing_support::Items;

constexpr double kPitch = 2.54;                   // the master settings' grid
const CDPoint kTyped(2.54 * 2, 0);                // what "2.54*2,0" gives, in millimetres
const CDPoint kCarried(2.54 * 3, 2.54 * 2);       // how far a move already begun has carried the item
const CDRect kAround(10.16, 10.16, 48.26, 48.26); // a rubber rectangle round every item here

enum class Kind
{
    Surface,
    SurfaceWithWindow,
    Line,
    Arc,
    Text,
    Part,
    Via
};

enum class Way
{
    ShiftClick,
    CtrlClick,
    Rectangle,
    SelectAll,
    CopyCommand, // 編集 > 複写 after a Ctrl+click: the copy's base point not yet picked
    Carried      // picked up with a click on it and carried by kCarried: the move has begun
};

const char* WayName(Way way)
{
    static const char* const names[] = {"Shift+click", "Ctrl+click", "rectangle",
                                        "Ctrl+A",      "複写",       "carried"};
    return names[static_cast<int>(way)];
}

struct KindCase
{
    const char* name;
    Kind kind;
};

void PrintTo(const KindCase& c, std::ostream* out)
{
    *out << c.name;
}

// A closed square outline of lines.
void AddSquare(CSur& sur, const CDPoint& low, double side)
{
    const CDPoint corner[4] = {low, CDPoint(low.x + side, low.y), CDPoint(low.x + side, low.y + side),
                               CDPoint(low.x, low.y + side)};
    for (int i = 0; i < 4; ++i)
        sur.AddLine(std::make_unique<CLine>(corner[i], corner[(i + 1) % 4], 3, 0));
    sur.SetTurretNo(3);
}

class NumericMoveJourney : public UserFixture
{
protected:
    virtual Kind ItemKind() const = 0;

    void SetUp() override
    {
        UserFixture::SetUp();
        Start();
        ShowActiveFrame();
        ASSERT_NE(OpenBoardFile("move.vbd", 0), nullptr);
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        layer = Doc()->GetBoard().GetCurrentLayer();
        const tagGRID grid = Doc()->GetBoard().GetGrid(-1);
        ASSERT_EQ(grid.xPitch, kPitch);
        ASSERT_EQ(grid.yPitch, kPitch);
        ASSERT_EQ(grid.xOffset, 0.0);
        ASSERT_EQ(grid.yOffset, 0.0);
        Draw();
        View()->viewport()->update();
        QApplication::processEvents();
        // A drawing command runs, as after a user's drawing: a drag in it draws a rubber rectangle.
        ASSERT_TRUE(Choose("入力", "ライン"));
    }

    CSheet& Sheet() const { return *Doc()->GetBoard().GetBoardSheet(layer); }
    CSheet& ViaParts() const { return *Doc()->GetBoard().GetBoardSheet(LAYER_MAX); }
    CSheet& SelectionSheet(int on) const { return *Doc()->GetBoard().GetSelectionSheet(on); }

    // The item on the board, and where on it a click picks it (a grid point).
    void Draw()
    {
        switch (ItemKind()) {
        case Kind::Surface: {
            CSur sur;
            AddSquare(sur, CDPoint(20.32, 20.32), 10.16);
            Sheet().NewSur(sur);
            pick = CDPoint(25.4, 20.32);
            break;
        }
        case Kind::SurfaceWithWindow: {
            CSur sur;
            AddSquare(sur, CDPoint(20.32, 20.32), 15.24);
            CSur window;
            AddSquare(window, CDPoint(25.4, 25.4), 5.08);
            sur.NewWindow(window);
            Sheet().NewSur(sur);
            pick = CDPoint(20.32, 27.94);
            break;
        }
        case Kind::Line:
            Sheet().NewLine(CDPoint(20.32, 20.32), CDPoint(35.56, 20.32), 3, 0);
            pick = CDPoint(25.4, 20.32);
            break;
        case Kind::Arc:
            Sheet().NewArc(CArc(CDPoint(25.4, 25.4), 5.08, 0.0, std::numbers::pi, 0, 3));
            pick = CDPoint(25.4, 30.48);
            break;
        case Kind::Text: {
            CText text("R1", CDPoint(20.32, 20.32), 0);
            text.SetSize(500);
            CText* stored = Sheet().NewText(text);
            const CDRect bounds = stored->GetBoundingRect();
            pick = GridPoint(bounds.CenterPoint());
            ASSERT_TRUE(bounds.PtInRect(pick));
            break;
        }
        case Kind::Part: {
            CPart part(CDPoint(20.32, 20.32), CDRect(17.78, 17.78, 30.48, 22.86), 1, 0, 0.0, 0);
            part.SetRefName("R1");
            for (const double x : {20.32, 27.94}) {
                CLand land(CDPoint(x, 20.32), 14);
                land.SetLayerNo(layer);
                part.NewLand(land);
            }
            // A silk outline, on the layer a rubber rectangle picks parts on.
            const int silk = Doc()->GetBoard().GetLayerStack().partLayers[PL_SILKLINE].layerA;
            const CDPoint corner[4] = {CDPoint(17.78, 17.78), CDPoint(30.48, 17.78), CDPoint(30.48, 22.86),
                                       CDPoint(17.78, 22.86)};
            for (int i = 0; i < 4; ++i) {
                CLine line(corner[i], corner[(i + 1) % 4], 3, 0);
                line.SetLayerNo(silk);
                part.NewLine(line);
            }
            part.ModifyType(PART_PLACED, 0);
            // Its terminal ids as reading the part gives them.
            PartTerminalIds(*ViaParts().NewPart(part)).ReCalcTerID(&Doc()->GetBoard());
            Doc()->Parts().BuildPartList(true);
            pick = CDPoint(22.86, 20.32);
            partLayer = silk;
            break;
        }
        case Kind::Via:
            ViaParts().NewVia(CDPoint(20.32, 20.32), 1, 0);
            pick = CDPoint(20.32, 20.32);
            break;
        }
    }

    // Every point that places the item, on the board or selected.
    std::vector<CDPoint> Points() const
    {
        std::vector<CDPoint> points = PointsOn(Sheet(), ViaParts());
        for (const CDPoint& p : PointsOn(SelectionSheet(layer), SelectionSheet(LAYER_MAX)))
            points.push_back(p);
        return points;
    }

    static std::vector<CDPoint> PointsOn(CSheet& sheet, CSheet& viaParts)
    {
        std::vector<CDPoint> points;
        const auto outline = [&points](CSur& sur) {
            for (POSITION pos = sur.GetFirstLinePos(); pos;) {
                CLine* line = sur.GetNextLine(pos);
                points.push_back(line->GetStartPoint());
                points.push_back(line->GetEndPoint());
            }
        };
        for (CSur* sur : Items<CSur>(sheet, KIND_SUR)) {
            outline(*sur);
            for (POSITION pos = sur->GetFirstWndPos(); pos;)
                outline(*sur->GetNextWnd(pos));
        }
        for (CLine* line : Items<CLine>(sheet, KIND_LINE)) {
            points.push_back(line->GetStartPoint());
            points.push_back(line->GetEndPoint());
        }
        for (CArc* arc : Items<CArc>(sheet, KIND_ARC)) {
            points.push_back(arc->GetCenter());
            points.push_back(arc->GetStartPoint());
            points.push_back(arc->GetEndPoint());
        }
        for (CText* text : Items<CText>(sheet, KIND_TEXT))
            points.push_back(text->GetPoint());
        for (CVia* via : Items<CVia>(viaParts, KIND_VIA))
            points.push_back(via->GetPoint());
        for (CPart* part : Items<CPart>(viaParts, KIND_PART)) {
            points.push_back(part->GetOrg());
            for (CItemBase* land : part->ItemList(KIND_LAND))
                points.push_back(static_cast<CLand*>(land)->GetPoint());
            for (CItemBase* line : part->ItemList(KIND_LINE)) {
                points.push_back(static_cast<CLine*>(line)->GetStartPoint());
                points.push_back(static_cast<CLine*>(line)->GetEndPoint());
            }
        }
        return points;
    }

    static CDPoint GridPoint(const CDPoint& p)
    {
        return CDPoint(std::round(p.x / kPitch) * kPitch, std::round(p.y / kPitch) * kPitch);
    }

    static std::vector<CDPoint> Offset(std::vector<CDPoint> points, const CDPoint& d)
    {
        for (CDPoint& p : points)
            p = CDPoint(p.x + d.x, p.y + d.y);
        return points;
    }

    static void ExpectPoints(const std::vector<CDPoint>& actual, const std::vector<CDPoint>& expected)
    {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_NEAR(actual[i].x, expected[i].x, 1e-6) << "point " << i;
            EXPECT_NEAR(actual[i].y, expected[i].y, 1e-6) << "point " << i;
        }
    }

    int Selected() const { return Doc()->Select().CountItems(SheetSet::Selection, 0); }

    // The selection made as the way says (fails when it did not select the item).
    void Select(Way way)
    {
        switch (way) {
        case Way::ShiftClick:
            ClickAt(pick, Qt::LeftButton, Qt::ShiftModifier);
            break;
        case Way::CtrlClick:
        case Way::Carried:
            ClickAt(pick, Qt::LeftButton, Qt::ControlModifier);
            break;
        case Way::Rectangle: {
            // Parts are picked by what they have on the current layer.
            if (partLayer >= 0)
                ChooseLayer(partLayer);
            const CDPoint from(kAround.left, kAround.top);
            const CDPoint to(kAround.right, kAround.bottom);
            QTest::mousePress(View()->viewport(), Qt::LeftButton, Qt::NoModifier, At(from));
            for (int i = 1; i <= 5; ++i)
                QTest::mouseMove(View()->viewport(), At(CDPoint(from.x + (to.x - from.x) * i / 5,
                                                                from.y + (to.y - from.y) * i / 5)));
            QTest::mouseRelease(View()->viewport(), Qt::LeftButton, Qt::NoModifier, At(to));
            break;
        }
        case Way::SelectAll:
            Key(Qt::Key_A, Qt::ControlModifier);
            break;
        case Way::CopyCommand:
            ClickAt(pick, Qt::LeftButton, Qt::ControlModifier);
            ASSERT_TRUE(Choose("編集", "複写"));
            break;
        }
        ASSERT_EQ(Selected(), 1) << "the " << WayName(way) << " did not select the item";
        const int command = View()->Input().m_nCommand;
        ASSERT_EQ(command, way == Way::CopyCommand ? board_input::kCopyBase : board_input::kMoveBase);
        if (way == Way::Carried) {
            // The base point picked on the item, and the item carried along.
            ClickAt(pick);
            ASSERT_EQ(View()->Input().m_nCommand, board_input::kMoving);
            Move(CDPoint(pick.x + kCarried.x, pick.y + kCarried.y));
        }
    }

    // 数値入力 from the 編集 menu or the view's pop-up; the dialog filled with the text, 相対 or
    // 絶対 (and a repeat and an angle when given), closed with the button (OK, or 倍 for a scale).
    void TypedMove(bool fromPopup, bool relative, const char* text = "2.54*2,0",
                   int button = CDialogBuilder::IdOk, const char* repeat = nullptr,
                   const char* angle = nullptr)
    {
        bool filled = false;
        WhenDialog([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8("数値設定"));
            QTest::mouseClick(
                FindControl<QRadioButton>(d, relative ? CDlgPointIn::IdRelative : CDlgPointIn::IdAbsolute),
                Qt::LeftButton);
            QTest::mouseClick(FindControl<QRadioButton>(d, CDlgPointIn::IdMillimetre), Qt::LeftButton);
            auto* position = FindControl<QComboBox>(d, CDlgPointIn::IdPosition);
            ASSERT_NE(position, nullptr);
            TypeInto(position->lineEdit(), text);
            if (repeat)
                TypeInto(FindControl<QLineEdit>(d, CDlgPointIn::IdRepeat), repeat);
            if (angle) {
                auto* turn = FindControl<QComboBox>(d, CDlgPointIn::IdAngle);
                ASSERT_NE(turn, nullptr);
                TypeInto(turn->lineEdit(), angle);
            }
            Click(d, button);
            filled = !d->isVisible();
        });
        if (fromPopup) {
            WhenPopup("数値入力...");
            const CPoint cursor = View()->BoardToDevice(View()->Input().m_ptCursor);
            QTest::mouseClick(View()->viewport(), Qt::RightButton, Qt::NoModifier,
                              QPoint(cursor.x, cursor.y));
            EXPECT_TRUE(popped) << "the pop-up has no 数値入力";
        } else {
            ASSERT_TRUE(Choose("編集", "数値入力..."));
        }
        EXPECT_TRUE(opened);
        EXPECT_TRUE(filled) << "the dialog refused the input";
    }

    // Undo gives the points back, redo the moved ones; the board is left as it was.
    void ExpectUndoRedo(const std::vector<CDPoint>& original, const std::vector<CDPoint>& moved)
    {
        ASSERT_TRUE(Choose("編集", "元に戻す"));
        ExpectPoints(Points(), original);
        ASSERT_TRUE(Choose("編集", "やり直し"));
        ExpectPoints(Points(), moved);
        ASSERT_TRUE(Choose("編集", "元に戻す"));
        ExpectPoints(Points(), original);
    }

    int layer = 0;
    int partLayer = -1; // the layer of the part's outline
    CDPoint pick;
};

class NumericMoveJourneyTest : public NumericMoveJourney, public testing::WithParamInterface<KindCase>
{
protected:
    Kind ItemKind() const override { return GetParam().kind; }
};

class NumericLineJourneyTest : public NumericMoveJourney
{
protected:
    Kind ItemKind() const override { return Kind::Line; }
};

TEST_P(NumericMoveJourneyTest, TypedMoveGoesByTheVectorOrToThePoint)
{
    const std::vector<CDPoint> original = Points();
    ASSERT_FALSE(original.empty());
    for (const Way way :
         {Way::ShiftClick, Way::CtrlClick, Way::Rectangle, Way::SelectAll, Way::CopyCommand, Way::Carried}) {
        for (const bool fromPopup : {false, true}) {
            for (const bool relative : {true, false}) {
                SCOPED_TRACE(testing::Message() << WayName(way) << (fromPopup ? ", pop-up, " : ", menu, ")
                                                << (relative ? "相対" : "絶対"));
                ASSERT_NO_FATAL_FAILURE(Select(way));
                // Where the item's base point is before the typed move, and where it goes.
                CDPoint base = GridPoint(Doc()->Select().GetItemsRect(SheetSet::Selection).CenterPoint());
                if (way == Way::Carried)
                    base = pick;
                CDPoint target = kTyped;
                if (relative)
                    target = CDPoint(base.x + kTyped.x, base.y + kTyped.y);
                else
                    Doc()->GetBoard().FromUserOrigin(target, 0);
                const std::vector<CDPoint> moved =
                    Offset(original, CDPoint(target.x - base.x, target.y - base.y));

                TypedMove(fromPopup, relative);
                ExpectPoints(Points(), moved);
                Key(Qt::Key_Escape);
                ASSERT_EQ(Selected(), 0);
                ExpectPoints(Points(), moved);
                ASSERT_NO_FATAL_FAILURE(ExpectUndoRedo(original, moved));
            }
        }
    }
}

// The 倍 button scales a resting selection about the grid point nearest its middle.
TEST_F(NumericLineJourneyTest, ScaleAtRestGoesAboutTheMiddle)
{
    const std::vector<CDPoint> original = Points();
    ClickAt(pick, Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(Selected(), 1);
    const CDPoint middle(27.94, 20.32); // of the line from (20.32, 20.32) to (35.56, 20.32)
    std::vector<CDPoint> scaled = original;
    for (CDPoint& p : scaled)
        p = CDPoint(middle.x + 2 * (p.x - middle.x), middle.y + 2 * (p.y - middle.y));
    TypedMove(false, true, "2", CDlgPointIn::IdScale);
    EXPECT_EQ(Selected(), 0); // a scale ends the command
    ExpectPoints(Points(), scaled);
    ExpectUndoRedo(original, scaled);
}

// A copy carried away from its base point still drops its copies by the vector, and again by
// the vector, from the items copied.
TEST_F(NumericLineJourneyTest, CopyRunCarriedAwayCopiesByTheVector)
{
    const std::vector<CDPoint> original = Points();
    ClickAt(pick, Qt::LeftButton, Qt::ControlModifier);
    ASSERT_TRUE(Choose("編集", "複写"));
    ClickAt(pick);
    ASSERT_EQ(View()->Input().m_nCommand, board_input::kCopying);
    Move(CDPoint(pick.x + kCarried.x, pick.y + kCarried.y));
    TypedMove(true, true, "2.54*2,0", CDialogBuilder::IdOk, "2");
    EXPECT_EQ(Selected(), 0);
    std::vector<CDPoint> all = original;
    for (const CDPoint& p : Offset(original, kTyped))
        all.push_back(p);
    for (const CDPoint& p : Offset(original, CDPoint(2 * kTyped.x, 2 * kTyped.y)))
        all.push_back(p);
    std::vector<CDPoint> points = Points();
    const auto byPlace = [](const CDPoint& a, const CDPoint& b) {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    };
    std::sort(points.begin(), points.end(), byPlace);
    std::sort(all.begin(), all.end(), byPlace);
    ExpectPoints(points, all);
    ASSERT_TRUE(Choose("編集", "元に戻す"));
    ExpectPoints(Points(), original);
}

// A run of copies turned half a turn each time: every other copy lands exactly where the one
// before it did, the middle one on the item copied. The board the run leaves is the one a fresh
// open of it saves, and undo takes the whole run back.
TEST_P(NumericMoveJourneyTest, TurnedCopyRunLeavesTheBoardAFreshOpenKeeps)
{
    // The item as the board file gives it back, so that a fresh open has nothing else to redo.
    SaveWithKeys(board);
    ASSERT_TRUE(Choose("ﾌｧｲﾙ", "閉じる"));
    ASSERT_EQ(BoardCount(), 0);
    ASSERT_NO_FATAL_FAILURE(OpenBoardWindow(board));
    ASSERT_EQ(Doc()->GetBoard().GetCurrentLayer(), layer);
    const std::vector<CDPoint> original = Points();
    ASSERT_FALSE(original.empty());

    ASSERT_NO_FATAL_FAILURE(Select(Way::CopyCommand));
    ClickAt(pick);
    ASSERT_EQ(View()->Input().m_nCommand, board_input::kCopying);
    TypedMove(true, true, "2.54*2,0", CDialogBuilder::IdOk, "3", "180");
    EXPECT_EQ(Selected(), 0);
    EXPECT_GT(Points().size(), original.size()) << "no copy was dropped";

    const std::string saved = SaveWithKeys(board);
    const fs::path copy = board.parent_path() / "fresh.vbd";
    {
        CVELTADoc fresh;
        ASSERT_TRUE(fresh.File().OnOpenDocument(Cp(board)));
        fresh.SetViewRect(Doc()->GetViewRect());
        ASSERT_TRUE(fresh.File().OnSaveDocument(Cp(copy)));
    }
    EXPECT_TRUE(testing_support::FileBytes(copy) == saved) << "a fresh open saves the board otherwise";

    ASSERT_TRUE(Choose("編集", "元に戻す"));
    ExpectPoints(Points(), original);
}

const KindCase kKinds[] = {
    {"Surface", Kind::Surface}, {"SurfaceWithWindow", Kind::SurfaceWithWindow},
    {"Line", Kind::Line},       {"Arc", Kind::Arc},
    {"Text", Kind::Text},       {"Part", Kind::Part},
    {"Via", Kind::Via},
};

INSTANTIATE_TEST_SUITE_P(Items, NumericMoveJourneyTest, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<KindCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace numeric_move_journey
