// The plated marks of a board's holes after edits, undo and redo, and what the outputs that read
// them write: the drill files, the tool list and the drill reports for either order of the drill
// entries, the hole chart, and the saved board, each compared with the same board saved and
// opened afresh. Two through-hole parts U1 and U2 (two pins each: a 0.8 mm drill on the hole layer
// and a land on both wiring layers) and a track on the top layer from U1.1 to U2.1, on the
// installed master settings, edited in a board view as a user edits them.

#include "app/BoardInput.h"
#include "app/CamCommands.h"
#include "app/VELTAView.h"
#include "app/ViewFrame.h"
#include "document/ProgramFolder.h"
#include "document/VELTADoc.h"
#include "document/cam/CamOutChoice.h"
#include "document/file/BoardFileIO.h"
#include "document/file/DocumentFile.h"
#include "document/holes/HoleChart.h"
#include "document/holes/HoleDataChoice.h"
#include "document/select/Selection.h"
#include "document/settings/OutputSettings.h"
#include "document/toolbar/ToolBarState.h"
#include "document/undo/UndoStore.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "platform/Cp932.h"
#include "platform/FilePath.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"
#include "tests/support/FakeDocumentHost.h"
#include "tests/support/FakeItemDialogs.h"
#include "tests/support/FileBytes.h"
#include "tests/support/GerberOutput.h"
#include "tests/support/HoleDataRows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace plating_after_edit {

namespace fs = std::filesystem;

// Layers of the installed master (0-based): the wiring layers, the hole layer "3", the
// component-side terminal layer "16" and the hole-chart layer "31"; the outline is "30".
constexpr int kTop = 0;
constexpr int kBottom = 1;
constexpr int kHoleLayer = 2;
constexpr int kTerm = 15;
constexpr int kChartLayer = 30;
// Turrets of the master: 15 a round 1.6 mm pad, 3 a 0.2 mm track.
constexpr int kPad = 15;
constexpr int kTrack = 3;
// The first pins of U1 and U2, joined by the track; each part's second pin lies 3 mm below its first.
const CDPoint kU1(20, 20);
const CDPoint kU2(40, 20);
constexpr double kPitch = 3.0;

std::string Cp(const fs::path& path)
{
    return platform::PathToCp932(path).value_or(path.string());
}

using testing_support::FileBytes;

// A report with the time it was written in left out.
std::string WithoutTime(const std::string& text)
{
    static const std::regex time(R"(\d{4}/\d{2}/\d{2}  \d{2}:\d{2}:\d{2})");
    return std::regex_replace(text, time, "(time)");
}

// The first line where two texts differ, both ways, or nothing when they are equal.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    std::istringstream left(a), right(b);
    std::string l, r;
    for (int line = 1;; ++line) {
        const bool more = static_cast<bool>(std::getline(left, l));
        const bool moreRight = static_cast<bool>(std::getline(right, r));
        if (!more && !moreRight)
            return {};
        if (l != r || more != moreRight)
            return "line " + std::to_string(line) + ": \"" + l + "\" against \"" + r + "\"";
    }
}

// A through-hole part of two pins, placed with its first pin at `at`.
CPart ThroughHolePart(const char* reference, CDPoint at)
{
    CPart part(at, CDRect(at.x - 1.5, at.y - 1.5, at.x + 1.5, at.y + kPitch + 1.5), 1, 0, 0.0, 0);
    part.SetPartName("PIN2");
    part.SetRefName(reference);
    for (int pin = 0; pin < 2; ++pin) {
        const CDPoint p(at.x, at.y + kPitch * pin);
        for (int layer : {kTop, kBottom})
            part.NewLand(p, kPad)->SetLayerNo(layer);
        CHole hole(p, 0.8, true, 0.0, 0.0, 0.0);
        hole.SetLayerNo(kHoleLayer);
        part.NewHole(hole);
        part.NewTer(p, CText(pin == 0 ? "1" : "2", p, 0))->SetLayerNo(kTerm);
    }
    part.ModifyType(PART_PLACED, PART_PLACED);
    return part;
}

// The window around the view: commands the view sends up run in it, as the child frame runs them.
class Frame : public ViewFrame
{
public:
    bool IsStatusBarVisible() const override { return false; }
    QString GetPaneText(int) const override { return {}; }
    void SetPaneText(int, const QString&) override {}
    int GetZoomPercent() const override { return 20; }
    void MakeDocumentCurrent() override {}
    void RunCommand(int id) override
    {
        if (view)
            view->OnViewCommand(id);
    }
    void PostCommand(int id) override { RunCommand(id); }
    bool PreparePopup(QMenu&) override { return false; }
    void ToggleCaption() override {}

    CVELTAView* view = nullptr;
};

// The CAM output dialog and the hole-data dialog answered as a user fills them; the view's command
// ended as the window ends it.
class Host : public FakeDocumentHost
{
public:
    void EndCommand() override
    {
        if (view)
            view->Input().EndCommand();
    }
    bool RunCamOutDialog(CamOutChoice& choice) override
    {
        choice = cam;
        return true;
    }
    // The rows the dialog lists for the chosen layers (its own tool table), a symbol each.
    bool RunHoleDataDialog(HoleDataChoice& choice) override
    {
        tagHOLEDATA& data = choice.data;
        data.input.fill(0);
        data.input[kHoleLayer] = 1;
        data.codeLayer = kChartLayer;
        data.code = {1.0, 0.5, 0.25, 0.0};
        data.tableLayer = kChartLayer;
        data.table = {2.0, 60.0, 40.0};
        data.error = false;
        std::array<int, LAYER_MAX> flags{};
        flags[kHoleLayer] = 1;
        const std::vector<tagTCODE> tools = choice.holeKinds(flags, 240);
        data.holeCount = static_cast<int>(tools.size());
        for (std::size_t i = 0; i < tools.size(); ++i)
            data.holes[i] = testing_support::HoleRowOf(tools[i], std::string(1, static_cast<char>('A' + i)));
        return true;
    }

    CamOutChoice cam;
    CVELTAView* view = nullptr;
};

// The order of the drill entries: the hole layer's first, or after the outline's.
enum class Order { HolesFirst, HolesSecond };

// What a user does to the opened board.
struct Edit
{
    const char* name;
    std::function<void(class PlatingBoard&)> steps;
};

void PrintTo(const Edit& edit, std::ostream* os)
{
    *os << edit.name;
}

struct Row
{
    Edit edit;
    Order order;
};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.edit.name << (row.order == Order::HolesFirst ? "/HolesFirst" : "/HolesSecond");
}

// Everything a run of the outputs left: each file by name, and the messages shown.
using Written = std::map<std::string, std::string>;

class PlatingBoard : public ::testing::Test
{
public:
    // --- what the user does ---

    // A Ctrl+click at a board point: the item there joins the selection.
    void CtrlClick(CDPoint at)
    {
        const QPointF p = view->LogicalToDevice().map(QPointF(at.x * 100.0, at.y * 100.0));
        const QPoint pixel(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(pixel), QPointF(view->viewport()->mapToGlobal(pixel)), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::ControlModifier);
            QApplication::sendEvent(view->viewport(), &event);
        }
    }
    void Key(Qt::Key key) { QTest::keyClick(view->viewport(), key); }
    // The part at the point selected and its reference changed in the part dialog (E).
    void Rename(CDPoint pin2, const char* reference)
    {
        CtrlClick(pin2);
        ASSERT_EQ(doc->GetBoard().GetSelectionSheet(LAYER_MAX)->GetKindCount(KIND_PART), 1);
        dialogs.onPart = [reference](PartDialogData& data) { data.part->SetRefName(reference); };
        Key(Qt::Key_E);
        ASSERT_TRUE(doc->Select().IsSelectionEmpty());
    }
    // The item at the point selected and deleted (Del).
    void Delete(CDPoint at)
    {
        CtrlClick(at);
        ASSERT_FALSE(doc->Select().IsSelectionEmpty());
        Key(Qt::Key_Delete);
        ASSERT_TRUE(doc->Select().IsSelectionEmpty());
    }
    // A rubber rectangle round the points on the current layer, the key (Del, or Ctrl with X or C), Esc.
    void InRectangle(CDRect rect, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        doc->Select().SelectInRect(rect);
        ASSERT_FALSE(doc->Select().IsSelectionEmpty());
        QTest::keyClick(view->viewport(), key, modifiers);
        // What stays selected (after a copy) goes back.
        Key(Qt::Key_Escape);
        ASSERT_TRUE(doc->Select().IsSelectionEmpty());
    }
    // 編集 > 元に戻す and やり直し run these.
    void Undo() { doc->Undo().OnEditUndo(); }
    void Redo() { doc->Undo().OnEditRedo(); }

    static CDPoint Pin2(CDPoint pin1) { return CDPoint(pin1.x, pin1.y + kPitch); }

protected:
    void SetUp() override
    {
        static int counter = 0;
        root = fs::temp_directory_path() / ("velta-plating-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(counter++));
        fs::remove_all(root);
        fs::create_directories(root / "program");
        fs::create_directories(root / "board");
        platform::SetProfile(&profile);
        platform::SetMessageService(&messages);
        // The output writes the kind its dialog shows: the drill kind.
        profile.SetInt("CAMOut", "SameOut", 0);
        // The program's report template, installed beside it.
        SetProgramFolders(root / "program", root / "user");
        fs::copy_file(fs::path(VELTA_SOURCE_DIR) / "resources" / "VTHTML.dat", root / "program" / "VTHTML.dat");
        fs::copy_file(fs::path(VELTA_BINARY_DIR) / "velta.bpf", root / "board" / "velta.bpf");
        MakeBoard();
    }
    void TearDown() override
    {
        host.view = nullptr;
        view.reset();
        doc.reset();
        platform::SetMessageService(nullptr);
        platform::SetProfile(nullptr);
        SetProgramFolders({}, {});
        fs::remove_all(root);
    }

    fs::path File() const { return root / "board" / "board.vbd"; }

    // The board saved as a user left it: parts placed, the track drawn.
    void MakeBoard()
    {
        CVELTADoc made;
        made.SetHost(&host);
        made.GetBoard().GetSettingFile().SetPath(root / "board" / "velta.bpf");
        made.BoardIO().LoadSettings();
        CSheet* viaParts = made.GetBoard().GetBoardSheet(LAYER_MAX);
        viaParts->NewPart(ThroughHolePart("U1", kU1));
        viaParts->NewPart(ThroughHolePart("U2", kU2));
        made.GetBoard().GetBoardSheet(kTop)->NewLine(kU1, kU2, kTrack, 0);
        ASSERT_TRUE(made.File().OnSaveDocument(Cp(File())));
        made.SetHost(nullptr);
    }

    std::unique_ptr<CVELTADoc> Open()
    {
        auto opened = std::make_unique<CVELTADoc>();
        opened->SetHost(&host);
        EXPECT_TRUE(opened->File().OnOpenDocument(Cp(File())));
        return opened;
    }
    // The board opened in a view on a 1 mm grid, the top layer current.
    void OpenInView()
    {
        doc = Open();
        view = std::make_unique<CVELTAView>(doc->Session());
        frame.view = view.get();
        host.view = view.get();
        view->SetFrame(&frame);
        view->resize(1000, 500);
        view->OnInitialUpdate();
        tagGRID grid;
        grid.xPitch = grid.yPitch = 1.0;
        doc->GetBoard().SetGrid(0, grid);
        doc->GetBoard().SetCurrentGrid(0);
        doc->ToolBar().SelectLayer(kTop);
    }

    // The drill kind of the CAM output dialog: the outline and the hole layer, in the row's order,
    // into a folder of their own, with both drill lists.
    CamOutChoice Choice(Order order) const
    {
        CamOutChoice choice;
        choice.kind = 1;
        choice.boardFolder = Cp(root / "board");
        tagGERBAR drill = testing_support::GerberOutput().g;
        drill.photo = 0;
        drill.toolDigits = 0;
        choice.records = {testing_support::GerberOutput().g, drill};
        choice.settings.drill.number = 3;
        choice.settings.drill.folder = "out";
        const std::string& holes = _J("1:穴 : VELTA.DRL : 3");
        const std::string& outline = _J("1:外形 : OUTLINE.DRL : 30");
        choice.settings.drill.outputs =
            order == Order::HolesFirst ? std::vector<std::string>{holes, outline}
                                       : std::vector<std::string>{outline, holes};
        choice.settings.report = "VTHTML";
        choice.settings.drillYes1 = true;
        choice.settings.drillText1 = "hst";
        return choice;
    }

    // ツール > CAMデータ出力 on the board, the drill entries in the order given: the files it
    // wrote and the messages it showed.
    Written Output(CVELTADoc& board, Order order)
    {
        host.cam = Choice(order);
        fs::remove_all(root / "board" / "out");
        fs::remove(root / "board" / "vtdril.txt");
        messages.Clear();
        OnCamDataOutput(board);
        Written written;
        for (const auto& entry : fs::directory_iterator(root / "board" / "out"))
            written[entry.path().filename().string()] = WithoutTime(FileBytes(entry.path()));
        written["vtdril.txt"] = FileBytes(root / "board" / "vtdril.txt");
        std::string shown;
        for (const std::string& text : messages.Texts())
            shown += text + "\n";
        written["messages"] = shown;
        return written;
    }

    // ツール > 穴径表: the symbols and the chart it drew, their texts and lines where they stand.
    std::string Chart(CVELTADoc& board)
    {
        board.HoleCharts().OnHoleData();
        CSheet* chart = board.GetBoard().GetBoardSheet(kChartLayer);
        std::string items;
        for (POSITION pos = chart->GetFirstTextPos(); pos;) {
            CText* text = chart->GetNextText(pos);
            items += platform::Format("%s %.4f %.4f\n", text->GetName().c_str(), text->GetPoint().x,
                                      text->GetPoint().y);
        }
        for (POSITION pos = chart->GetFirstLinePos(); pos;) {
            CLine* line = chart->GetNextLine(pos);
            items += platform::Format("%.4f %.4f %.4f %.4f\n", line->GetStartPoint().x, line->GetStartPoint().y,
                                      line->GetEndPoint().x, line->GetEndPoint().y);
        }
        return items;
    }

    // The plated marks of the board's holes: the parts' by reference, in pin order.
    static std::map<std::string, std::string> Marks(CVELTADoc& board)
    {
        std::map<std::string, std::string> marks;
        CSheet* viaParts = board.GetBoard().GetBoardSheet(LAYER_MAX);
        for (POSITION pos = viaParts->GetFirstPartPos(); pos;) {
            CPart* part = viaParts->GetNextPart(pos);
            std::string& flags = marks[part->GetRefName()];
            for (POSITION hp = part->GetFirstHolePos(); hp;)
                flags += part->GetNextHole(hp)->IsThroughHole() ? "TH " : "NTH ";
        }
        return marks;
    }

    fs::path root;
    platform::MemoryProfile profile;
    platform::RecordingMessages messages;
    Host host;
    Frame frame;
    FakeItemDialogs dialogs;
    std::unique_ptr<CVELTADoc> doc;
    std::unique_ptr<CVELTAView> view;
};

class PlatingAfterEditTest : public PlatingBoard, public ::testing::WithParamInterface<Row>
{
};

// Every output after the edit (the drill files, the tool list, the drill lists and reports, the
// hole chart) is the one the board saved and opened afresh gives, file by file.
TEST_P(PlatingAfterEditTest, OutputsAreThoseOfTheBoardOpenedAfresh)
{
    OpenInView();
    GetParam().edit.steps(*this);
    const Written edited = Output(*doc, GetParam().order);
    const std::string editedChart = Chart(*doc);
    doc->GetBoard().GetBoardSheet(kChartLayer)->DeleteContents(); // the fresh board draws its own
    ASSERT_TRUE(doc->File().OnSaveDocument(Cp(File())));

    std::unique_ptr<CVELTADoc> fresh = Open();
    const Written opened = Output(*fresh, GetParam().order);
    ASSERT_EQ(edited.size(), opened.size());
    for (const auto& [name, bytes] : opened)
        EXPECT_EQ(FirstDifference(edited.at(name), bytes), "") << name;
    EXPECT_EQ(Chart(*fresh), editedChart);
}

class PlatingSavedTest : public PlatingBoard, public ::testing::WithParamInterface<Edit>
{
};

// The board saved right after the edit holds the plated marks that opening it finds: saved again
// once opened, it writes the same bytes.
TEST_P(PlatingSavedTest, TheSavedBoardHoldsTheMarksOpeningItFinds)
{
    OpenInView();
    GetParam().steps(*this);
    ASSERT_TRUE(doc->File().OnSaveDocument(Cp(File())));
    const std::string saved = FileBytes(File());
    const std::map<std::string, std::string> marks = Marks(*doc);

    std::unique_ptr<CVELTADoc> fresh = Open();
    EXPECT_EQ(Marks(*fresh), marks);
    ASSERT_TRUE(fresh->File().OnSaveDocument(Cp(File())));
    EXPECT_TRUE(FileBytes(File()) == saved) << "the board saved again differs";
}

// Right after the edit the marks are those the saved board gives when opened afresh, before any
// output reads them; the drill output then records no undo step and leave the modified mark as it was, so
// that Ctrl+Z takes back the user's own last edit.
TEST_P(PlatingSavedTest, TheMarksAreAFreshOpensAndOutputsRecordNothing)
{
    OpenInView();
    GetParam().steps(*this);
    const std::map<std::string, std::string> marks = Marks(*doc);
    const bool modified = doc->IsModified();
    const std::size_t steps = doc->Undo().GetUndoHistory().size();
    Output(*doc, Order::HolesFirst);
    EXPECT_EQ(doc->IsModified(), modified);
    EXPECT_EQ(doc->Undo().GetUndoHistory().size(), steps);
    ASSERT_TRUE(doc->File().OnSaveDocument(Cp(File())));
    EXPECT_EQ(Marks(*Open()), marks);
}

const Edit kEdits[] = {
    {"ReferenceChangedAndUndone",
     [](PlatingBoard& t) {
         t.Rename(PlatingBoard::Pin2(kU1), "U9");
         t.Undo();
     }},
    {"BothReferencesChangedAndUndone",
     [](PlatingBoard& t) {
         t.Rename(PlatingBoard::Pin2(kU1), "U9");
         t.Rename(PlatingBoard::Pin2(kU2), "U8");
         t.Undo();
         t.Undo();
     }},
    {"ReferenceChangedUndoneAndRedone",
     [](PlatingBoard& t) {
         t.Rename(PlatingBoard::Pin2(kU1), "U9");
         t.Undo();
         t.Redo();
     }},
    {"TrackDeleted", [](PlatingBoard& t) { t.Delete(CDPoint(30, 20)); }},
    {"TrackDeletedAndUndone",
     [](PlatingBoard& t) {
         t.Delete(CDPoint(30, 20));
         t.Undo();
     }},
    {"PadsInARectangleDeleted",
     [](PlatingBoard& t) { t.InRectangle(CDRect(kU1.x - 1, kU1.y - 1, kU1.x + 1, kU1.y + 1), Qt::Key_Delete); }},
    {"PadsInARectangleCut",
     [](PlatingBoard& t) {
         t.InRectangle(CDRect(kU1.x - 1, kU1.y - 1, kU1.x + 1, kU1.y + 1), Qt::Key_X, Qt::ControlModifier);
     }},
    {"PadsInARectangleCopied",
     [](PlatingBoard& t) {
         t.InRectangle(CDRect(kU1.x - 1, kU1.y - 1, kU1.x + 1, kU1.y + 1), Qt::Key_C, Qt::ControlModifier);
     }},
    {"PartDeletedAndUndone",
     [](PlatingBoard& t) {
         t.Delete(PlatingBoard::Pin2(kU2));
         t.Undo();
     }},
};

// U1 picked and left selected when the output runs: the outputs are still the whole board's. (The
// marks of a board with U1 off it are not the saved board's: this edit has no row of its own there.)
const Edit kLeftSelected = {"PartLeftSelected", [](PlatingBoard& t) { t.CtrlClick(PlatingBoard::Pin2(kU1)); }};

std::vector<Row> Rows()
{
    std::vector<Row> rows;
    std::vector<Edit> edits(std::begin(kEdits), std::end(kEdits));
    edits.push_back(kLeftSelected);
    for (const Edit& edit : edits)
        for (Order order : {Order::HolesFirst, Order::HolesSecond})
            rows.push_back({edit, order});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Edits, PlatingAfterEditTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.edit.name) +
                                    (info.param.order == Order::HolesFirst ? "_HolesFirst" : "_HolesSecond");
                         });
INSTANTIATE_TEST_SUITE_P(Edits, PlatingSavedTest, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<Edit>& info) { return std::string(info.param.name); });

} // namespace plating_after_edit
