// Board files with one number changed to one no board can hold (a surface corner, a hole, a track
// end at -3.5e28 mm, 1e300 mm, infinity or no number; an arc of no angles, of a centre 1e12 mm off
// or of a radius below the smallest normal double; a via's or a hole's drill, or a text's angle, of
// no number; a text at 1e300 mm): each is opened, saved, opened again and written out as Gerber,
// as drill data with its drill list, and as a hole chart, and nothing in the way (the sheets'
// indexes, the plating found at open and save, the writers) oversteps a grid or an integer. On the
// window, the same board opened, all of it moved, the move undone, all of it cut and pasted back:
// after each edit the board is the one its saved file opens as, and no two parts share an id.
// Item text holding such numbers is refused by a paste, which leaves the board as it was. The
// files are the board-file reader's kept fuzzing inputs.

#include "app/CamCommands.h"
#include "document/board/Board.h"
#include "document/undo/UndoStore.h"
#include "model/items/Part.h"
#include "model/sheet/Sheet.h"
#include "platform/J.h"
#include "platform/qt/ItemClipboard.h"
#include "tests/app/UserFixture.h"
#include "tests/support/FileBytes.h"
#include "document/ProgramFolder.h"
#include "document/VELTADoc.h"
#include "document/cam/CamOutChoice.h"
#include "document/file/DocumentFile.h"
#include "document/holes/HoleChart.h"
#include "document/holes/HoleDataChoice.h"
#include "document/settings/OutputSettings.h"
#include "platform/FilePath.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "tests/support/FakeDocumentHost.h"
#include "tests/support/GerberOutput.h"
#include "tests/support/HoleDataRows.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

// Named: the unity build puts this file beside others with helpers of the same names.
namespace far_numbers {

namespace fs = std::filesystem;

// Layers of the installed master (0-based): the wiring layers, the hole layer "3" and the chart
// layer "31".
constexpr int kHoleLayer = 2;
constexpr int kChartLayer = 30;

std::string Cp(const fs::path& path)
{
    return platform::PathToCp932(path).value_or(path.string());
}

// The CAM output dialog and the hole-data dialog as a user fills them: every layer that holds
// copper or holes.
class Host : public FakeDocumentHost
{
public:
    bool RunCamOutDialog(CamOutChoice& choice) override
    {
        choice = cam;
        return true;
    }
    bool RunHoleDataDialog(HoleDataChoice& choice) override
    {
        tagHOLEDATA& data = choice.data;
        data.input.fill(0);
        std::array<int, LAYER_MAX> flags{};
        for (int layer : {0, 1, kHoleLayer})
            data.input[static_cast<std::size_t>(layer)] = flags[static_cast<std::size_t>(layer)] = 1;
        data.codeLayer = kChartLayer;
        data.code = {1.0, 0.5, 0.25, 0.0};
        data.tableLayer = kChartLayer;
        data.table = {2.0, 60.0, 40.0};
        data.error = true;
        data.errorText = "ERR";
        data.errorValue = 0.3;
        const std::vector<tagTCODE> tools = choice.holeKinds(flags, 240);
        data.holeCount = static_cast<int>(std::min(tools.size(), data.holes.size()));
        for (std::size_t i = 0; i < static_cast<std::size_t>(data.holeCount); ++i)
            data.holes[i] = testing_support::HoleRowOf(tools[i], std::string(1, static_cast<char>('A' + i % 26)));
        return true;
    }

    CamOutChoice cam;
};

class FarNumbersBoardTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("velta-far-numbers-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "program");
        fs::create_directories(root / "board");
        platform::SetProfile(&profile);
        platform::SetMessageService(&messages);
        SetProgramFolders(root / "program", root / "user");
        fs::copy_file(fs::path(VELTA_SOURCE_DIR) / "resources" / "VTHTML.dat", root / "program" / "VTHTML.dat");
        fs::copy_file(fs::path(VELTA_BINARY_DIR) / "velta.bpf", root / "board" / "velta.bpf");
        fs::copy_file(fs::path(VELTA_SOURCE_DIR) / "tests" / "data" / "fuzz" / "board-file" / GetParam(),
                      root / "board" / "board.vbd");
    }
    void TearDown() override
    {
        platform::SetMessageService(nullptr);
        platform::SetProfile(nullptr);
        SetProgramFolders({}, {});
        fs::remove_all(root);
    }

    std::unique_ptr<CVELTADoc> Open(const fs::path& file)
    {
        auto doc = std::make_unique<CVELTADoc>();
        doc->SetHost(&host);
        if (!doc->File().OnOpenDocument(Cp(file)))
            return nullptr;
        return doc;
    }

    // ツール > CAMデータ出力 of one kind (0 Gerber, 1 drill), into the folder "out".
    void Output(CVELTADoc& doc, int kind)
    {
        CamOutChoice choice;
        choice.kind = kind;
        choice.boardFolder = Cp(root / "board");
        tagGERBAR drill = testing_support::GerberOutput().g;
        drill.photo = 0;
        drill.toolDigits = 0;
        choice.records = {testing_support::GerberOutput().g, drill};
        choice.settings.photo.number = 3;
        choice.settings.photo.folder = "out";
        choice.settings.photo.outputs = {"1:top:top.gbr:1", "1:bottom:bottom.gbr:2"};
        choice.settings.drill.number = 3;
        choice.settings.drill.folder = "out";
        choice.settings.drill.outputs = {"1:holes:board.drl:1,2,3"};
        choice.settings.report = "VTHTML";
        choice.settings.drillYes1 = true;
        choice.settings.drillText1 = "hst";
        host.cam = choice;
        OnCamDataOutput(doc);
    }

    // The messages shown, one a line.
    std::string Shown() const
    {
        std::string shown;
        for (const std::string& text : messages.Texts())
            shown += text + "\n";
        return shown;
    }

    fs::path root;
    platform::MemoryProfile profile;
    platform::RecordingMessages messages;
    Host host;
};

TEST_P(FarNumbersBoardTest, OpensSavesAndWritesItsOutputs)
{
    std::unique_ptr<CVELTADoc> doc = Open(root / "board" / "board.vbd");
    ASSERT_TRUE(doc) << Shown();
    ASSERT_TRUE(doc->File().OnSaveDocument(Cp(root / "board" / "saved.vbd")));
    // What was saved opens again, as any saved board does.
    std::unique_ptr<CVELTADoc> reopened = Open(root / "board" / "saved.vbd");
    ASSERT_TRUE(reopened) << Shown();
    reopened.reset();

    Output(*doc, 0);
    Output(*doc, 1);
    doc->HoleCharts().OnHoleData();
    for (const char* name : {"top.gbr", "bottom.gbr", "board.drl"})
        EXPECT_TRUE(fs::exists(root / "board" / "out" / name)) << name;
    EXPECT_GT(doc->GetBoard().GetBoardSheet(kChartLayer)->GetItemCount(), 0);
}

// The board-file reader's kept fuzzing inputs, each with one number no board can hold.
const char* const kBoards[] = {
    "far-surface-corner", "huge-surface-corner", "nan-surface-corner", "infinite-surface-corner", "far-hole",
    "huge-hole", "nan-hole", "huge-line-end", "infinite-line-start", "nan-arc-angles", "far-arc-centre",
    "denormal-arc-radius", "nan-via-drill", "nan-hole-drill", "nan-text-angle", "huge-text",
};

std::string RowName(const ::testing::TestParamInfo<const char*>& info)
{
    std::string name = info.param;
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Boards, FarNumbersBoardTest, ::testing::ValuesIn(kBoards), RowName);

// The program as installed, the board file of the row in a folder with the master settings.
class FarNumbersWindowFixture : public apptest::UserFixture
{
protected:
    void SetUp() override
    {
        UserFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(AsInstalled());
        folder = root / "projects" / "far";
        fs::create_directories(folder);
        fs::copy_file(fs::path(VELTA_BINARY_DIR) / "velta.bpf", folder / "velta.bpf");
        file = folder / "board.vbd";
        Start();
        ShowActiveFrame();
    }
    void TearDown() override
    {
        UserFixture::TearDown();
        LeaveInstalled();
    }

    // Ctrl+S: the bytes of the board as the window holds it now; the file opened afresh (another
    // document) and saved again must give the same bytes.
    std::string SaveAndReopen(const char* after)
    {
        const std::string saved = SaveWithKeys(file);
        const fs::path copy = folder / "fresh.vbd";
        {
            FakeDocumentHost host;
            CVELTADoc fresh;
            fresh.SetHost(&host);
            EXPECT_TRUE(fresh.File().OnOpenDocument(apptest::Cp(file))) << after;
            fresh.SetViewRect(Doc()->GetViewRect());
            EXPECT_TRUE(fresh.File().OnSaveDocument(apptest::Cp(copy))) << after;
            fresh.SetHost(nullptr);
        }
        const std::string again = testing_support::FileBytes(copy);
        EXPECT_TRUE(again == saved) << "after " << after << " the board opened afresh is saved otherwise: "
                                    << testing_support::BytesDifference(saved, again);
        return saved;
    }

    std::string Shown() const
    {
        std::string shown;
        for (const std::string& text : messages.Texts())
            shown += text + "\n";
        return shown;
    }

    void ExpectPartIdsApart(const char* after)
    {
        std::set<std::uint32_t> ids;
        CSheet& viaParts = *Doc()->GetBoard().GetBoardSheet(LAYER_MAX);
        for (POSITION pos = viaParts.GetFirstPartPos(); pos;) {
            // A part the groups have not numbered carries none.
            const std::uint32_t id = viaParts.GetNextPart(pos)->GetID();
            EXPECT_TRUE(id == 0 || ids.insert(id).second) << "after " << after << " two parts share the id " << id;
        }
    }

    // A point of the board at these fractions of its size.
    CDPoint OnBoard(double fx, double fy) const
    {
        const CDSize size = Doc()->GetBoard().GetBoardSize();
        return CDPoint(size.cx * fx, size.cy * fy);
    }

    fs::path folder;
    fs::path file;
};

// A board file of the kept inputs and the kind of item its open leaves out.
struct JourneyRow
{
    const char* file;
    const char* kind;
};

const JourneyRow kJourneys[] = {
    {"far-surface-corner", "面"}, {"huge-surface-corner", "面"}, {"nan-surface-corner", "面"},
    {"infinite-surface-corner", "面"}, {"far-hole", "穴"}, {"huge-hole", "穴"},
    {"nan-hole", "穴"}, {"huge-line-end", "ライン"}, {"infinite-line-start", "ライン"},
    {"nan-arc-angles", "円弧"}, {"far-arc-centre", "円弧"}, {"denormal-arc-radius", "円弧"},
    {"nan-via-drill", "ビア"}, {"nan-hole-drill", "穴"}, {"nan-text-angle", "文字"},
    {"huge-text", "文字"},
};

class FarNumbersJourneyTest : public FarNumbersWindowFixture, public ::testing::WithParamInterface<JourneyRow>
{
};

TEST_P(FarNumbersJourneyTest, EveryEditLeavesTheBoardAFreshOpenGives)
{
    fs::copy_file(fs::path(VELTA_SOURCE_DIR) / "tests" / "data" / "fuzz" / "board-file" / GetParam().file, file);
    ASSERT_NO_FATAL_FAILURE(OpenBoardWindow(file));
    // The open names, once, the kind of item it left out (a surface too large to fill is told of
    // while it is read, before it is left out).
    const std::vector<std::string> texts = messages.Texts();
    const auto leftOut = std::count_if(texts.begin(), texts.end(), [](const std::string& text) {
        return text.find(_J("読み込みませんでした")) != std::string::npos &&
               text.find(platform::JLiteral(GetParam().kind)) != std::string::npos;
    });
    ASSERT_EQ(leftOut, 1) << "the open did not say once what it left out: " << Shown();
    const std::string opened = SaveAndReopen("the open");

    // Ctrl+A, the base point picked, the selection dropped further along.
    Key(Qt::Key_A, Qt::ControlModifier);
    ASSERT_FALSE(Doc()->Select().IsSelectionEmpty());
    ClickAt(OnBoard(0.25, 0.25));
    ClickAt(OnBoard(0.375, 0.25));
    ASSERT_TRUE(Doc()->Select().IsSelectionEmpty());
    const std::string moved = SaveAndReopen("the move");
    ExpectPartIdsApart("the move");

    ASSERT_TRUE(Choose("編集", "元に戻す"));
    EXPECT_TRUE(SaveAndReopen("the undo") == opened) << "the undo did not give back the board opened";
    ASSERT_TRUE(Choose("編集", "やり直し"));
    EXPECT_TRUE(SaveAndReopen("the redo") == moved) << "the redo did not give back the board moved";

    // Ctrl+A, Ctrl+X, Ctrl+V, the pasted items dropped.
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_X, Qt::ControlModifier);
    ASSERT_TRUE(Doc()->Select().IsSelectionEmpty());
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_FALSE(Doc()->Select().IsSelectionEmpty()) << "nothing pasted";
    ClickAt(OnBoard(0.5, 0.5));
    ASSERT_TRUE(Doc()->Select().IsSelectionEmpty());
    const std::string pasted = SaveAndReopen("the paste");
    ExpectPartIdsApart("the paste");

    // Ctrl+A, Ctrl+C, Ctrl+V: a copy dropped beside the board's items.
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(Doc()->Select().IsSelectionEmpty());
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_FALSE(Doc()->Select().IsSelectionEmpty()) << "nothing pasted";
    ClickAt(OnBoard(0.25, 0.75));
    ASSERT_TRUE(Doc()->Select().IsSelectionEmpty());
    SaveAndReopen("the copy's paste");
    ExpectPartIdsApart("the copy's paste");
    ASSERT_TRUE(Choose("編集", "元に戻す"));
    EXPECT_TRUE(SaveAndReopen("the copy's undo") == pasted) << "the undo did not give back the board before the copy";

    // Ctrl+A, turned, Esc.
    Key(Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(Choose("編集", "回転"));
    Key(Qt::Key_Escape);
    ASSERT_TRUE(Doc()->Select().IsSelectionEmpty());
    SaveAndReopen("the turn");
    ExpectPartIdsApart("the turn");
    ASSERT_TRUE(Choose("編集", "元に戻す"));
    EXPECT_TRUE(SaveAndReopen("the turn's undo") == pasted) << "the undo did not give back the board before the turn";
}

INSTANTIATE_TEST_SUITE_P(Boards, FarNumbersJourneyTest, ::testing::ValuesIn(kJourneys),
                         [](const ::testing::TestParamInfo<JourneyRow>& info) {
                             std::string name = info.param.file;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

// Item text with one item of numbers no board can hold, and the kind the refusal names.
struct PasteRow
{
    const char* name;
    const char* text;
    const char* kind;
};

const PasteRow kPasteRows[] = {
    {"nan_arc_angles", "Layer 1 0\nArc 60 60 5 nan nan 2 0 0 0 0 0 0\nLayerEnd 1\n", "円弧"},
    {"far_arc_centre", "Layer 1 0\nArc 1000000000000 60 5 0 90 2 0 0 0 0 0 0\nLayerEnd 1\n", "円弧"},
    {"denormal_arc_radius", "Layer 1 0\nArc 60 60 1e-310 0 90 2 0 0 0 0 0 0\nLayerEnd 1\n", "円弧"},
    {"nan_hole_drill", "Layer 3 0\nHole 70 60 nan 0 0 0 0 2 0\nLayerEnd 3\n", "穴"},
    {"nan_text_angle", "Layer 1 0\nText \"ABC\" 60 70 1 0 nan 1 0 0\nLayerEnd 1\n", "文字"},
    {"huge_text", "Layer 1 0\nText \"ABC\" 1e300 70 1 0 0 1 0 0\nLine 10 10 20 10 2 0 0 0 0\nLayerEnd 1\n",
     "文字"},
};

class FarNumbersPasteTest : public FarNumbersWindowFixture, public ::testing::WithParamInterface<PasteRow>
{
};

TEST_P(FarNumbersPasteTest, APasteOfSuchItemsIsRefusedAndChangesNothing)
{
    apptest::MakeBoard(folder, file.filename().string());
    ASSERT_NO_FATAL_FAILURE(OpenBoardWindow(file));
    const std::string before = SaveAndReopen("the open");
    const std::size_t steps = Doc()->Undo().GetUndoHistory().size();

    platform::WriteItemClipboard(GetParam().text);
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(messages.Count(), 1u) << "no refusal";
    const std::string shown = messages.Texts()[0];
    EXPECT_NE(shown.find(_J("貼り付けできません")), std::string::npos) << shown;
    EXPECT_NE(shown.find(platform::JLiteral(GetParam().kind)), std::string::npos) << shown;
    EXPECT_TRUE(Doc()->Select().IsSelectionEmpty());
    EXPECT_EQ(Doc()->Undo().GetUndoHistory().size(), steps);
    EXPECT_TRUE(SaveAndReopen("the refused paste") == before) << "the refused paste changed the board";
}

INSTANTIATE_TEST_SUITE_P(Texts, FarNumbersPasteTest, ::testing::ValuesIn(kPasteRows),
                         [](const ::testing::TestParamInfo<PasteRow>& info) { return std::string(info.param.name); });

} // namespace far_numbers
