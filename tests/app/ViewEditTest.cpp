// The board view's edit commands driven through the view: cut, copy and paste through the
// clipboard, delete, flip and rotate, and the numeric move, checked on the document afterwards.

#include "app/ViewEdit.h"
#include "document/select/GridSnap.h"
#include "document/select/Selection.h"
#include "document/toolbar/ToolBarState.h"
#include "tests/app/ViewEditFixture.h"

#include "document/VELTADoc.h"
#include "document/check/BoardConsistency.h"
#include "document/file/BoardFileIO.h"
#include "document/undo/UndoStore.h"
#include "model/items/Part.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/sheet/SheetTextFormat.h"
#include "platform/Archive.h"
#include "platform/qt/ItemClipboard.h"
#include "platform/qt/QtText.h"
#include "tests/support/FakeItemDialogs.h"

#include <QMimeData>
#include <QTest>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kTolerance = 1e-6;

bool Near(const CDPoint& a, const CDPoint& b)
{
    return std::abs(a.x - b.x) < kTolerance && std::abs(a.y - b.y) < kTolerance;
}

struct ViewEditTest : ViewEditFixture
{
    // The clipboard's item text after a copy of everything on the board.
    std::string CopyAll()
    {
        SelectAll();
        view->OnViewCommand(ID_EDIT_COPY);
        const std::optional<std::string> text = platform::ReadItemClipboard();
        EXPECT_TRUE(text.has_value());
        return text.value_or(std::string());
    }
};

// --- Copy, cut and paste -----------------------------------------------------------------------------

TEST_F(ViewEditTest, CopyThenPasteFloatsOnTheOwnLayersCentredOnTheSnappedCursor)
{
    AddLine(top, CDPoint(10, 20), CDPoint(50, 20));
    AddLine(bottom, CDPoint(20.3, 31), CDPoint(30.3, 31));
    CopyAll();
    // The copy gives the selection back to the board.
    EXPECT_TRUE(doc->Select().IsSelectionEmpty());
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(top)->GetCount(ID_INPUT_LINE), 1);
    EXPECT_EQ(In().m_nCommand, In().m_nInputCommand);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(platform::kItemMimeType));
    EXPECT_TRUE(data->text().startsWith(QStringLiteral("Layer ")));

    doc->ToolBar().SelectLayer(bottom);
    bool enabled = false;
    bool checked = false;
    ASSERT_TRUE(view->OnUpdateViewCommand(ID_EDIT_PASTE, enabled, checked));
    EXPECT_TRUE(enabled);
    const std::size_t before = UndoWords();
    view->Edit().OnEditPaste(false, false);
    EXPECT_EQ(In().m_nCommand, ID_EDIT_PASTE);
    EXPECT_TRUE(In().m_bInputBusy);
    EXPECT_EQ(doc->GetBoard().GetSelectionSheet(top)->GetCount(ID_INPUT_LINE), 1);
    EXPECT_EQ(doc->GetBoard().GetSelectionSheet(bottom)->GetCount(ID_INPUT_LINE), 1);
    const CDPoint centre = doc->Select().GetItemsRect(SheetSet::Selection).CenterPoint();
    EXPECT_TRUE(Near(In().m_ptCentre, doc->Snap().SnapToGrid(centre, false)));
    EXPECT_TRUE(Near(In().m_ptCentre, CDPoint(std::round(centre.x), std::round(centre.y))));
    EXPECT_EQ(UndoWords(), before); // the paste itself records nothing

    // The items follow the mouse; a click drops them as one added step.
    const CDPoint at(In().m_ptCentre.x + 5, In().m_ptCentre.y);
    Move(at.x, at.y);
    Click(at.x, at.y);
    EXPECT_TRUE(doc->Select().IsSelectionEmpty());
    EXPECT_FALSE(In().m_bInputBusy);
    const std::vector<CDPoint> starts = LineStarts(*doc->GetBoard().GetBoardSheet(top));
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_TRUE(Near(starts[0], CDPoint(10, 20)));
    EXPECT_TRUE(Near(starts[1], CDPoint(15, 20)));
    EXPECT_GT(UndoWords(), before);
    EXPECT_EQ(doc->Undo().GetUndoHistory().back(), 1u);
}

TEST_F(ViewEditTest, PasteKeysDecideTheTargetLayer)
{
    struct Row
    {
        bool shift;
        bool shiftInsert;
        bool keepsLayers;
    };
    for (const Row& row : {Row{false, false, true}, Row{true, true, true}, Row{true, false, false}}) {
        SCOPED_TRACE(testing::Message() << row.shift << row.shiftInsert);
        EXPECT_EQ(ViewEdit::PasteKeepsLayers(row.shift, row.shiftInsert), row.keepsLayers);
        view->OnViewCommand(ID_CANCEL);
        doc->Select().ClearSheets(SheetSet::Board, true);
        doc->Select().ClearSheets(SheetSet::Replaced, true);
        doc->ToolBar().SelectLayer(top);
        AddLine(top, CDPoint(10, 20), CDPoint(50, 20));
        CopyAll();
        doc->ToolBar().SelectLayer(bottom);
        view->Edit().OnEditPaste(row.shift, row.shiftInsert);
        EXPECT_EQ(doc->GetBoard().GetSelectionSheet(top)->GetCount(ID_INPUT_LINE), row.keepsLayers ? 1 : 0);
        EXPECT_EQ(doc->GetBoard().GetSelectionSheet(bottom)->GetCount(ID_INPUT_LINE),
                  row.keepsLayers ? 0 : 1);
    }
}

TEST_F(ViewEditTest, ShiftInsertShortcutKeepsTheLayers)
{
    AddLine(top, CDPoint(10, 20), CDPoint(50, 20));
    CopyAll();
    doc->ToolBar().SelectLayer(bottom);
    view->show();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(In().m_nCommand, ID_EDIT_PASTE);
    EXPECT_EQ(doc->GetBoard().GetSelectionSheet(top)->GetCount(ID_INPUT_LINE), 1);
}

TEST_F(ViewEditTest, PastingItemsOfAHiddenLayerShowsItAndDropsThemThere)
{
    AddLine(top, CDPoint(10, 20), CDPoint(50, 20));
    CopyAll();
    doc->Select().ClearSheets(SheetSet::Board, true);
    for (CSheet* sheet : {doc->GetBoard().GetBoardSheet(top), doc->GetBoard().GetSelectionSheet(top),
                          doc->GetBoard().GetReplacedSheet(top)}) {
        tagLAYER record = sheet->GetLayer();
        record.display = 0;
        record.enable = 0;
        sheet->SetLayer(record);
    }
    doc->GetBoard().BuildLayerLists();
    ASSERT_FALSE(doc->GetBoard().IsDisplayedLayer(top));
    view->Edit().OnEditPaste(false, false);
    EXPECT_TRUE(doc->GetBoard().IsDisplayedLayer(top));
    EXPECT_EQ(doc->GetBoard().GetSelectionSheet(top)->GetCount(ID_INPUT_LINE), 1);
    // The layer is shown, not enabled: the drop still puts the line onto it.
    Click(In().m_ptCentre.x, In().m_ptCentre.y);
    EXPECT_TRUE(doc->Select().IsSelectionEmpty());
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(top)->GetCount(ID_INPUT_LINE), 1);
}

TEST_F(ViewEditTest, JapaneseTextReturnsByteForByte)
{
    const std::string name = "\x93\xfa\x96\x7b\x8c\xea\x83\x65\x83\x4c\x83\x58\x83\x67"; // 日本語テキスト
    doc->GetBoard().GetBoardSheet(top)->StoreCopy(CText(name.c_str(), CDPoint(20, 20), 0));
    const std::string text = CopyAll();
    EXPECT_NE(text.find(name), std::string::npos);
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->text(), platform::Cp932ToQString(text));
    doc->Select().ClearSheets(SheetSet::Board, true);
    view->Edit().OnEditPaste(false, false);
    CText* pasted = doc->GetBoard().GetSelectionSheet(top)->GetHeadText();
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->GetName(), name);
}

TEST_F(ViewEditTest, BadClipboardTextPastesNothingAndGivesTheSelectionBack)
{
    AddLine(top, CDPoint(10, 20), CDPoint(50, 20));
    const std::string good = CopyAll();
    const std::string cut = good.substr(0, good.find("LayerEnd"));
    const std::string binary("\x01\xff\x80Layer \x00\x02", 10);
    for (const std::string& bad : {std::string("hello, world\n"), cut, binary}) {
        SCOPED_TRACE(bad);
        platform::WriteItemClipboard(bad);
        SelectAll();
        const int selected = doc->Select().CountItems(SheetSet::Selection, 0);
        const std::size_t words = UndoWords();
        const std::size_t messages0 = messages.Count();
        view->OnViewCommand(ID_EDIT_PASTE);
        EXPECT_EQ(doc->Select().CountItems(SheetSet::Selection, 0), selected);
        // The selection left the board and came back floating.
        EXPECT_EQ(doc->Select().CountItems(SheetSet::Board, 0), 0);
        EXPECT_EQ(In().m_nCommand, board_input::kMoveBase);
        EXPECT_FALSE(In().m_bInputBusy);
        EXPECT_EQ(UndoWords(), words);
        EXPECT_EQ(messages.Count(), messages0 + 1);
        view->OnViewCommand(ID_CANCEL);
        EXPECT_EQ(doc->GetBoard().GetBoardSheet(top)->GetCount(ID_INPUT_LINE), 1);
    }
}

// Damaged item text: a record that a board file could not hold as it is pastes nothing, with the
// paste's message, and none of the text is taken; one that the reader can make whole is read as a
// board file reads it. What is dropped is what a fresh open of the saved board makes.
TEST_F(ViewEditTest, DamagedItemTextIsRefusedOrReadAsABoardFileReadsIt)
{
    struct Row
    {
        const char* name;
        const char* text;
        bool taken;
    };
    const Row rows[] = {
        {"a part left open by its layer's end", "\nLayer 129\nPart \nVia \nLayerEnd ", false},
        {"a part of one line and no terminal left open",
         "Layer 129\nPart 10 10 9 9 12 11 1 0 0 1 0\nLine 10 10 12 10 1 0 0 0 0 1 0\nLayerEnd 129\n", false},
        {"a part left open by the next part",
         "Layer 129\nPart 10 10 9 9 12 11 1 0 0 1 0\nVia 10 10 1 0 3 0\nPart 20 10 19 9 22 11 1 0 0 1 0\n"
         "PartEnd\nLayerEnd 129\n",
         false},
        {"a surface left open", "Layer 1\nSur 2\nLine 1\nLayerEnd ", false},
        {"a surface left open by the next surface",
         "Layer 1\nSur 2\nLine 0 0 5 0 2\nLine 5 0 5 5 2\nSur 2\nLine 0 9 5 9 2\nSurEnd\nLayerEnd 1\n", false},
        {"a land past the aperture table", "Layer 1\nLand 1 1 1000\nLayerEnd 1\n", false},
        {"a part closed while its surface is open",
         "\nLayer 129\nPart \nTer \nSur 2 0.0 2\nPartEnd\nLine 1\nSurEnd\nLayerEnd ", false},
        {"a terminal marked as made for unclaimed copper",
         "Layer 129\nPart 0\nTer 2 0 -1\nPartEnd\nLayerEnd 129\n", false},
        // Taken as a board file reads the surface: the outline takes the surface's turret, its ends
        // that nearly meet are joined, its windows take its hatch angle, its texts read as their
        // records do.
        {"a surface whose outline has another turret", "Layer 1\nSur 2\nLine 1\nSurEnd\nLayerEnd 1\n", true},
        {"a surface whose outline ends nearly meet", "Layer 1\nSur \nLine .0.01.2 0\nLine 2\nSurEnd\nLayerEnd 1\n",
         true},
        {"a surface whose window has another angle", "Layer 1\nSur \nWnd 2 0.2 \nSurEnd\nLayerEnd 1\n", true},
        {"a surface whose text turns past a turn", "Layer 1\nSur 2\nText \"5\" 0 0 2 0 770\nSurEnd\nLayerEnd 1\n", true},
        {"a surface whose text has no string", "Layer 1\nSur 2\nLine 0 0 5 0 2\nLine 5 0 5 5 2\nLine 5 5 0 0 2\n"
         "Text \"\" 0 0 0 1 1\nSurEnd\nLayerEnd 1\n", true},
        // The name of a line or an arc as the item's record keeps it.
        {"an arc whose name has no string", "Layer 1\nArc \nName \".0 0 0 2.3 \nLayerEnd ", true},
        {"a line whose name turns past a turn",
         "Layer 1\nLine 0 0 5 0 2\nName \"A\" 0 0 2 0 770\nLayerEnd 1\n", true},
        // A shaped hole as its record reads: the smaller size first, the angle within a turn.
        {"a square hole whose size passes its width", "Layer 1\nHole 8 8 8 2 0.5 400 32\nLayerEnd 1\n", true},
        {"the part finished", "\nLayer 129\nPart \nVia \nPartEnd\nLayerEnd ", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        platform::WriteItemClipboard(row.text);
        const std::size_t messages0 = messages.Count();
        const std::size_t words = UndoWords();
        view->Edit().OnEditPaste(false, false);
        if (!row.taken) {
            EXPECT_TRUE(doc->Select().IsSelectionEmpty());
            EXPECT_FALSE(In().m_bInputBusy);
            EXPECT_EQ(messages.Count(), messages0 + 1);
            EXPECT_EQ(doc->Select().CountItems(SheetSet::Board, 0), 0);
            EXPECT_EQ(UndoWords(), words);
            continue;
        }
        EXPECT_EQ(messages.Count(), messages0);
        ASSERT_FALSE(doc->Select().IsSelectionEmpty());
        Click(In().m_ptCentre.x, In().m_ptCentre.y);
        EXPECT_TRUE(doc->Select().IsSelectionEmpty());
        EXPECT_GT(doc->Select().CountItems(SheetSet::Board, 0), 0);
        EXPECT_EQ(BoardConsistency(*doc).Differences(), "");
        doc->Undo().OnEditUndo();
    }
}

TEST_F(ViewEditTest, TextCp932CannotHoldIsRefused)
{
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8("Layer 1 3 \xF0\x9F\x98\x80"));
    QGuiApplication::clipboard()->setMimeData(data);
    view->OnViewCommand(ID_EDIT_PASTE);
    EXPECT_TRUE(doc->Select().IsSelectionEmpty());
    EXPECT_EQ(messages.Count(), 1u);
}

TEST_F(ViewEditTest, PartsCopiedFromTheLibraryBrowserPasteIntoTheBoard)
{
    // The browser's copy: a scratch via and part sheet of the board holding the package, its text
    // on the shared clipboard writer.
    CPart part(CDPoint(30, 30), CDRect(29, 29, 31, 31), 1, 0, 0.0, 0);
    part.SetPartName("DIP8");
    part.SetRefName("U1");
    part.NewTer(CDPoint(30, 30), CText("1", CDPoint(30, 30), 0))->SetLayerNo(top);
    CSheet scratch(0, 0, LAYER_MAX, &doc->GetBoard());
    scratch.NewPart(part);
    CArchive ar(CArchive::store);
    SheetTextFormat(scratch).SerializeText(ar);
    platform::WriteItemClipboard(std::string(ar.Data().begin(), ar.Data().end()));

    view->Edit().OnEditPaste(false, false);
    ASSERT_EQ(doc->GetBoard().GetSelectionSheet(LAYER_MAX)->GetCount(ID_INPUT_PART), 1);
    Click(In().m_ptCentre.x, In().m_ptCentre.y);
    EXPECT_TRUE(doc->Select().IsSelectionEmpty());
    ASSERT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetCount(ID_INPUT_PART), 1);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetHeadPart()->GetRefName(), "U1");
}

TEST_F(ViewEditTest, CutDeletesAsOneStepAndPastesBack)
{
    AddLine(top, CDPoint(10, 20), CDPoint(50, 20));
    SelectAll();
    bool enabled = false;
    bool checked = false;
    view->OnUpdateViewCommand(ID_EDIT_CUT, enabled, checked);
    EXPECT_TRUE(enabled);
    const std::size_t words = UndoWords();
    view->OnViewCommand(ID_EDIT_CUT);
    EXPECT_EQ(doc->Select().CountItems(SheetSet::Board, 0), 0);
    EXPECT_TRUE(doc->Select().IsSelectionEmpty());
    EXPECT_EQ(doc->Undo().GetUndoHistory().back(), 2u);
    EXPECT_GT(UndoWords(), words);
    view->Edit().OnEditPaste(false, false);
    Click(In().m_ptCentre.x, In().m_ptCentre.y);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(top)->GetCount(ID_INPUT_LINE), 1);
}

// --- Delete, flip and rotate ---------------------------------------------------------------------------

TEST_F(ViewEditTest, DeleteOnlyInTheMoveStatesWithASelection)
{
    AddLine(top, CDPoint(10, 20), CDPoint(50, 20));
    bool enabled = true;
    bool checked = false;
    view->OnUpdateViewCommand(ID_EDIT_DELETE, enabled, checked);
    EXPECT_FALSE(enabled);
    view->OnViewCommand(ID_EDIT_DELETE);
    EXPECT_EQ(doc->Select().CountItems(SheetSet::Board, 0), 1);
    SelectAll();
    view->OnUpdateViewCommand(ID_EDIT_DELETE, enabled, checked);
    EXPECT_TRUE(enabled);
    view->OnViewCommand(ID_EDIT_DELETE);
    EXPECT_EQ(doc->Select().CountItems(SheetSet::Board, 0), 0);
    EXPECT_TRUE(doc->Select().IsSelectionEmpty());
    EXPECT_EQ(doc->Undo().GetUndoHistory().back(), 2u);
    doc->Undo().OnEditUndo();
    EXPECT_EQ(doc->Select().CountItems(SheetSet::Board, 0), 1);
}

TEST_F(ViewEditTest, SecondTurnKeepsTheFirstTurnsCentre)
{
    AddLine(top, CDPoint(10, 20), CDPoint(50, 20));
    AddLine(top, CDPoint(10, 30), CDPoint(12, 30));
    SelectAll();
    view->Edit().OnFlipRotate(ID_ROTATE, false);
    // Back by -30 degrees about the same centre: everything where it was.
    view->Edit().OnFlipRotate(ID_ROTATE, true);
    const std::vector<CDPoint> starts = LineStarts(*doc->GetBoard().GetSelectionSheet(top));
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_NEAR(starts[0].x, 10, 1e-6);
    EXPECT_NEAR(starts[1].x, 10, 1e-6);
    EXPECT_NEAR(std::min(starts[0].y, starts[1].y), 20, 1e-6);
    // Flip about the centre's x: the long line's ends change places.
    view->Edit().OnFlipRotate(ID_FLIP_X, false);
    EXPECT_NE(LineStarts(*doc->GetBoard().GetSelectionSheet(top)).back().x, 10);
}

// --- Copies landing on identical items ---------------------------------------------------------------

// The board as its file holds it.
std::string BoardBytes(CVELTADoc& d)
{
    CArchive ar(CArchive::store);
    ar.SetDocument(&d.GetBoard());
    d.BoardIO().WriteBoardFile(ar);
    return std::string(ar.Data().begin(), ar.Data().end());
}

int ViaCount(CVELTADoc& d)
{
    return d.GetBoard().GetBoardSheet(LAYER_MAX)->GetKindCount(KIND_VIA);
}

// A via copied or pasted exactly onto an identical via leaves one via there, as opening the saved
// board keeps one; the lines under it stay two. The drop is one undo step: undo gives the board
// before it back exactly, redo the board after it.
TEST_F(ViewEditTest, ACopyOrPasteOnAnIdenticalViaLeavesOneVia)
{
    struct Row
    {
        const char* name;
        std::function<void()> dropOnTheOriginals;
    };
    const Row rows[] = {
        {"copy-move dropped at its base point",
         [this] {
             SelectAll();
             view->OnViewCommand(ID_EDIT_DUPLICATE);
             Click(20, 20); // the base point
             Click(20, 20); // the copy dropped where it was taken
         }},
        {"paste dropped on the copied items",
         [this] {
             CopyAll();
             view->Edit().OnEditPaste(false, false);
             ASSERT_TRUE(Near(In().m_ptCentre, CDPoint(20, 20)));
             Click(20, 20);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        view->OnViewCommand(ID_CANCEL);
        doc->Select().ClearSheets(SheetSet::Board, true);
        doc->Select().ClearSheets(SheetSet::Replaced, true);
        AddLine(top, CDPoint(10, 20), CDPoint(30, 20));
        doc->GetBoard().GetBoardSheet(LAYER_MAX)->NewVia(CDPoint(20, 20), 1, 0);
        const std::string before = BoardBytes(*doc);
        const std::size_t words = UndoWords();
        ASSERT_NO_FATAL_FAILURE(row.dropOnTheOriginals());
        view->OnViewCommand(ID_CANCEL);
        ASSERT_TRUE(doc->Select().IsSelectionEmpty());
        EXPECT_EQ(ViaCount(*doc), 1);
        EXPECT_EQ(doc->GetBoard().GetBoardSheet(top)->GetCount(ID_INPUT_LINE), 2);
        const std::string after = BoardBytes(*doc);
        // A fresh open of the board the drop left holds what it holds.
        CVELTADoc fresh;
        fresh.GetBoard().GetSettingFile().SetPath(std::string(VELTA_SOURCE_DIR) + "/resources/velta.bpf");
        fresh.BoardIO().LoadSettings();
        CArchive in(CArchive::load, std::vector<std::uint8_t>(after.begin(), after.end()));
        in.SetDocument(&fresh.GetBoard());
        ASSERT_TRUE(fresh.BoardIO().ReadBoardFile(in));
        EXPECT_EQ(ViaCount(fresh), 1);
        EXPECT_EQ(fresh.GetBoard().GetBoardSheet(top)->GetCount(ID_INPUT_LINE), 2);
        // One step, and exactly the boards before and after it.
        EXPECT_EQ(UndoWords(), words + 12);
        doc->Undo().OnEditUndo();
        EXPECT_TRUE(BoardBytes(*doc) == before);
        doc->Undo().OnEditRedo();
        EXPECT_TRUE(BoardBytes(*doc) == after);
    }
}

// A paste made the base of copies by a Ctrl+click where it was copied puts its items on the board
// as they stand: the via on the identical via leaves one there, as opening the saved board keeps
// one; the copy floating on keeps its via.
TEST_F(ViewEditTest, APasteMadeTheBaseOfCopiesOnAnIdenticalViaLeavesOneVia)
{
    AddLine(top, CDPoint(10, 20), CDPoint(30, 20));
    doc->GetBoard().GetBoardSheet(LAYER_MAX)->NewVia(CDPoint(20, 20), 1, 0);
    CopyAll();
    view->Edit().OnEditPaste(false, false);
    ASSERT_TRUE(Near(In().m_ptCentre, CDPoint(20, 20)));
    Click(20, 20, Qt::ControlModifier);
    EXPECT_EQ(ViaCount(*doc), 1);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(top)->GetCount(ID_INPUT_LINE), 2);
    EXPECT_EQ(doc->GetBoard().GetSelectionSheet(LAYER_MAX)->GetKindCount(KIND_VIA), 1);
    view->OnViewCommand(ID_CANCEL);
    ASSERT_TRUE(doc->Select().IsSelectionEmpty());
    const std::string saved = BoardBytes(*doc);
    CVELTADoc fresh;
    fresh.GetBoard().GetSettingFile().SetPath(std::string(VELTA_SOURCE_DIR) + "/resources/velta.bpf");
    fresh.BoardIO().LoadSettings();
    CArchive in(CArchive::load, std::vector<std::uint8_t>(saved.begin(), saved.end()));
    in.SetDocument(&fresh.GetBoard());
    ASSERT_TRUE(fresh.BoardIO().ReadBoardFile(in));
    EXPECT_EQ(ViaCount(fresh), ViaCount(*doc));
    EXPECT_EQ(fresh.GetBoard().GetBoardSheet(top)->GetCount(ID_INPUT_LINE), 2);
}

// The copy floats on after a drop on an identical via: the next drop elsewhere takes the via too.
TEST_F(ViewEditTest, TheCopyAfterADropOnAnIdenticalViaKeepsItsVia)
{
    AddLine(top, CDPoint(10, 20), CDPoint(30, 20));
    doc->GetBoard().GetBoardSheet(LAYER_MAX)->NewVia(CDPoint(20, 20), 1, 0);
    SelectAll();
    view->OnViewCommand(ID_EDIT_DUPLICATE);
    Click(20, 20);
    Click(20, 20);
    ASSERT_EQ(ViaCount(*doc), 1);
    ASSERT_EQ(doc->GetBoard().GetSelectionSheet(LAYER_MAX)->GetKindCount(KIND_VIA), 1);
    Move(20, 30);
    Click(20, 30);
    view->OnViewCommand(ID_CANCEL);
    EXPECT_EQ(ViaCount(*doc), 2);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(top)->GetCount(ID_INPUT_LINE), 3);
    doc->Undo().OnEditUndo();
    EXPECT_EQ(ViaCount(*doc), 1);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(top)->GetCount(ID_INPUT_LINE), 2);
}

// --- Numeric move -------------------------------------------------------------------------------------

struct NumericCopyRow
{
    bool relative;
    int repeat;
    CDPoint point;
    std::vector<double> xs; // start x of every line on the board afterwards
    bool runEnds;
};

TEST_F(ViewEditTest, NumericCopyRuns)
{
    const NumericCopyRow rows[] = {
        {true, 3, CDPoint(10, 0), {10, 20, 30, 40}, true},
        {true, 0, CDPoint(10, 0), {10, 20}, false},
        // Absolute in user coordinates (origin at 10, 10): one copy at x 40 and the run ends.
        {false, 5, CDPoint(30, 10), {10, 40}, true},
    };
    FakeItemDialogs dialogs;
    for (const NumericCopyRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.relative << " " << row.repeat);
        view->OnViewCommand(ID_CANCEL);
        doc->Select().ClearSheets(SheetSet::Board, true);
        doc->Select().ClearSheets(SheetSet::Replaced, true);
        AddLine(top, CDPoint(10, 20), CDPoint(15, 20));
        SelectAll();
        view->OnViewCommand(ID_EDIT_DUPLICATE);
        Click(10, 20); // the base point: the copy floats, not yet moved
        ASSERT_EQ(In().m_nCommand, board_input::kCopying);
        dialogs.onPointIn = [&](PointInDialogData& data) {
            EXPECT_TRUE(data.copy);
            data.x = row.point.x;
            data.y = row.point.y;
            data.moveAction = row.relative;
            data.repeat = row.repeat;
        };
        const std::size_t words = UndoWords();
        view->OnViewCommand(ID_NUMERIC_MOVE);
        std::vector<double> xs;
        for (const CDPoint& p : LineStarts(*doc->GetBoard().GetBoardSheet(top)))
            xs.push_back(std::round(p.x * 1e6) / 1e6);
        EXPECT_EQ(xs, row.xs);
        EXPECT_EQ(UndoWords(), words + 12); // one step of one layer
        EXPECT_EQ(doc->Undo().GetUndoHistory().back(), 1u);
        EXPECT_EQ(In().m_nCommand == board_input::kCopying, !row.runEnds);
        EXPECT_EQ(doc->Select().IsSelectionEmpty(), row.runEnds);
    }
}

TEST_F(ViewEditTest, CancelledNumericMoveChangesNothing)
{
    FakeItemDialogs dialogs;
    dialogs.answer = false;
    AddLine(top, CDPoint(10, 20), CDPoint(15, 20));
    SelectAll();
    Click(10, 20);
    ASSERT_EQ(In().m_nCommand, board_input::kMoving);
    view->OnViewCommand(ID_NUMERIC_MOVE);
    EXPECT_EQ(In().m_nCommand, board_input::kMoving);
    EXPECT_TRUE(Near(LineStarts(*doc->GetBoard().GetSelectionSheet(top)).front(), CDPoint(10, 20)));
    EXPECT_TRUE(doc->Undo().GetUndoHistory().empty());
}

TEST_F(ViewEditTest, NumericMoveWhileMovingEndsTheMove)
{
    FakeItemDialogs dialogs;
    dialogs.onPointIn = [](PointInDialogData& data) {
        data.x = 5;
        data.y = 5;
        data.moveAction = true;
    };
    AddLine(top, CDPoint(10, 20), CDPoint(15, 20));
    SelectAll();
    Click(10, 20);
    view->OnViewCommand(ID_NUMERIC_MOVE);
    EXPECT_TRUE(doc->Select().IsSelectionEmpty());
    EXPECT_TRUE(Near(LineStarts(*doc->GetBoard().GetBoardSheet(top)).front(), CDPoint(15, 25)));
    EXPECT_EQ(doc->Undo().GetUndoHistory().back(), 5u);
    doc->Undo().OnEditUndo();
    EXPECT_TRUE(Near(LineStarts(*doc->GetBoard().GetBoardSheet(top)).front(), CDPoint(10, 20)));
}

} // namespace
