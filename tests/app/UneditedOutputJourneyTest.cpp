// Commands that edit nothing, on the real window from a fresh profile and the installed master
// settings: a project whose board holds surface-mount parts (lands on the component side only), a
// through-hole part, tracks and vias, opened from its file with its net list read or not. Run from
// its menu item, its dialog taken with OK, the command leaves the board as the file gives it: the
// item text of Ctrl+A, Ctrl+C (the terminals' net ids with it) and the bytes Ctrl+S writes are
// those of before, and the consistency check finds nothing.

#include "app/VELTAView.h"
#include "dialogs/DlgCamOut.h"
#include "document/board/Board.h"
#include "document/check/BoardConsistency.h"
#include "document/file/ProjectFile.h"
#include "document/host/ProjectHost.h"
#include "document/nets/NetBinding.h"
#include "document/select/Selection.h"
#include "document/undo/UndoStore.h"
#include "libui/DialogBuilder.h"
#include "model/items/Land.h"
#include "model/items/Part.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/services/LayerStack.h"
#include "model/services/Records.h"
#include "model/sheet/Sheet.h"
#include "platform/qt/ItemClipboard.h"
#include "tests/app/UserFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PlacedResistor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMimeData>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

// Named: the unity build puts this file beside others with helpers of the same names.
namespace unedited_output_journey {

using namespace apptest;

constexpr int kTop = 0;    // 部品面
constexpr int kBottom = 1; // 半田面
constexpr double kPitch = 5.08;

// On the master's 2.54 mm grid. U1.2 reaches U3.1 through two vias (component side, solder side,
// component side again); U2.2 reaches U3.2 round a corner; U1.1, U2.1 and R1.1 are left to rubber
// lines, and so is U4, which no track reaches.
const CDPoint kU1(20.32, 20.32);
const CDPoint kU2(20.32, 50.8);
const CDPoint kU3(60.96, 50.8);
const CDPoint kR1(81.28, 30.48);
const CDPoint kV1(40.64, 20.32);
const CDPoint kV2(60.96, 35.56);
const CDPoint kU4(81.28, 60.96); // placed, not routed: no track reaches it
const char* const kNets =
    "*PADS-PCB\n*Net\n*Sig N1 U1.2 U3.1\n*Sig N2 U2.2 U3.2\n*Sig N3 U1.1 U2.1 R1.1\n*Sig N4 U4.1 U4.2\n*End\n";

// A two-pad surface-mount part: a land on the component side on each pad, no drill.
CPart SurfacePart(const LayerStack& stack, const CDPoint& at, const char* reference)
{
    const tagPARTLAYER term = stack.partLayers[PL_TERM];
    const tagPARTLAYER silk = stack.partLayers[PL_SILKTEXT];
    CPart part(at, CDRect(at.x - 2.54, at.y - 2.54, at.x + kPitch + 2.54, at.y + 5.08), 1, 0, 0.0, 0);
    for (int pin = 0; pin < 2; ++pin) {
        const CDPoint pad(at.x + pin * kPitch, at.y);
        CLand land(pad, 14);
        land.SetLayerNo(kTop);
        part.NewLand(land);
        const std::string number = std::to_string(pin + 1);
        part.NewTer(pad, CText(number.c_str(), pad, 0))->SetLayerNo(term.layerA);
    }
    part.SetPartName("CHIP");
    part.SetRefName(reference);
    part.SetValue("0.1u");
    int row = 0;
    for (CText* text : {part.GetPartNameText(), part.GetRefNameText(), part.GetValNameText()}) {
        text->SetPoint(CDPoint(at.x, at.y + 2.54 + 1.27 * row++));
        text->SetLayerNo(silk.layerA);
    }
    part.ModifyType(PART_PLACED, 0);
    return part;
}

// A document host without windows that knows the project's entry of the board.
class ProjectBoardHost : public NewBoardHost
{
public:
    bool IsProjectOpen() override { return true; }
    std::optional<ProjectWorkEntry> FindProjectWork(const std::string&) override { return work; }
    ProjectWorkEntry work;
};

// A command of the ツール menu, its dialog answered.
struct Command
{
    const char* name;
    const char* item;
    std::function<void(QDialog*)> fill;
};

void PrintTo(const Command& command, std::ostream* os)
{
    *os << command.name;
}

class UneditedOutputJourneyTest : public UserFixture, public testing::WithParamInterface<std::tuple<Command, bool>>
{
public:
    static void Press(QDialog* d, int id) { Click(d, id); }

protected:
    void SetUp() override
    {
        UserFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(AsInstalled());
        const bool netsOn = std::get<1>(GetParam());
        folder = root / "projects" / "unedited";
        file = folder / "unedited.vbd";
        // The board as the program saves it: its copper grouped and its terminals linked.
        MakeBoard(folder, file.filename().string(), 0, [](CVELTADoc& doc) {
            Board& b = doc.GetBoard();
            CSheet* viaParts = b.GetBoardSheet(LAYER_MAX);
            viaParts->NewPart(SurfacePart(b.GetLayerStack(), kU1, "U1"));
            viaParts->NewPart(SurfacePart(b.GetLayerStack(), kU2, "U2"));
            viaParts->NewPart(SurfacePart(b.GetLayerStack(), kU3, "U3"));
            viaParts->NewPart(SurfacePart(b.GetLayerStack(), kU4, "U4"));
            viaParts->NewPart(testing_support::PlacedResistor(b.GetLayerStack(), kR1, "R1", {kTop, kBottom}));
            viaParts->NewVia(kV1, 1, 0);
            viaParts->NewVia(kV2, 1, 0);
            CSheet* top = b.GetBoardSheet(kTop);
            top->NewLine(CDPoint(kU1.x + kPitch, kU1.y), kV1, 2, 0);
            b.GetBoardSheet(kBottom)->NewLine(kV1, kV2, 2, 0);
            top->NewLine(kV2, kU3, 2, 0);
            const CDPoint corner(kU2.x + kPitch, kU2.y + 10.16);
            top->NewLine(CDPoint(kU2.x + kPitch, kU2.y), corner, 2, 0);
            top->NewLine(corner, CDPoint(kU3.x + kPitch, corner.y), 2, 0);
            top->NewLine(CDPoint(kU3.x + kPitch, corner.y), CDPoint(kU3.x + kPitch, kU3.y), 2, 0);
            BoardConsistency::RebuildFromScratch(doc);
        });
        WriteText(folder / "unedited.net", kNets);
        host.work.boardFile = file.filename().string();
        host.work.netFile = "unedited.net";
        host.work.useNetList = netsOn;
        host.work.netFormat = 9;
        host.work.settingFile = "velta.bpf";
        ProjectWorks works{};
        works[0].boardFile = host.work.boardFile;
        works[0].netFile = host.work.netFile;
        works[0].useNet = netsOn ? 1 : 0;
        works[0].netFormat = host.work.netFormat;
        works[0].settingsFile = host.work.settingFile;
        WriteText(folder / "unedited.vpj", FormatProjectFile(works, 1));
        profile.SetInt("Tool", "DRCView", 0); // no viewer for the check's report
        Start({QString::fromStdString((folder / "unedited.vpj").string())});
        ShowActiveFrame();
        ASSERT_EQ(BoardCount(), 1);
        ASSERT_NE(View(), nullptr);
        ASSERT_EQ(Doc()->Nets().IsNetsOn(), netsOn);
        ASSERT_EQ(Doc()->GetBoard().GetBoardSheet(LAYER_MAX)->GetKindCount(KIND_PART), 5);
    }

    void TearDown() override
    {
        UserFixture::TearDown();
        LeaveInstalled();
    }

    // Ctrl+A, Ctrl+C: the item text the clipboard holds.
    std::string CopyAll()
    {
        QGuiApplication::clipboard()->clear();
        Key(Qt::Key_A, Qt::ControlModifier);
        Key(Qt::Key_C, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_TRUE(Doc()->Select().IsSelectionEmpty());
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (!data || !data->hasFormat(platform::kItemMimeType)) {
            ADD_FAILURE() << "Ctrl+C copied no items";
            return {};
        }
        const QByteArray text = data->data(platform::kItemMimeType);
        return std::string(text.constData(), static_cast<std::size_t>(text.size()));
    }

    // Ctrl+S: the bytes written.
    std::string Save() { return SaveWithKeys(file); }

    // The terminals' lines of the item text ("Ter x y type layer net id"), for a short message.
    static std::string TerminalLines(const std::string& text)
    {
        std::string lines;
        for (std::size_t at = text.find("Ter "); at != std::string::npos; at = text.find("Ter ", at + 1))
            if (at == 0 || text[at - 1] == '\n')
                lines += text.substr(at, text.find('\n', at) - at + 1);
        return lines;
    }

    fs::path folder;
    fs::path file;
    ProjectBoardHost host;
};

const Command kCommands[] = {
    // Both kinds, as the master settings have it: the photo files, then the drill files.
    {"CamOutput", "CAMデータ出力...", [](QDialog* d) { UneditedOutputJourneyTest::Press(d, CDialogBuilder::IdOk); }},
    {"CamOutputDrillShown", "CAMデータ出力...",
     [](QDialog* d) {
         QTest::mouseClick(FindControl<QRadioButton>(d, CDlgCamOut::IdDrill), Qt::LeftButton);
         UneditedOutputJourneyTest::Press(d, CDialogBuilder::IdOk);
     }},
    {"DesignRuleCheck", "デザインルールチェック...",
     [](QDialog* d) { UneditedOutputJourneyTest::Press(d, CDialogBuilder::IdOk); }},
    {"PartList", "部品表作成...", [](QDialog* d) { UneditedOutputJourneyTest::Press(d, CDialogBuilder::IdOk); }},
    // A board with nothing doubled: the clean-up finds nothing to take.
    {"CleanUp", "重複整理...", [](QDialog* d) { UneditedOutputJourneyTest::Press(d, CDialogBuilder::IdOk); }},
    {"PartManagerUnchanged", "部品管理...",
     [](QDialog* d) { UneditedOutputJourneyTest::Press(d, CDialogBuilder::IdOk); }},
};

TEST_P(UneditedOutputJourneyTest, LeavesTheItemTextTheSavedBytesAndTheDerivedState)
{
    const Command& command = std::get<0>(GetParam());
    EXPECT_EQ(BoardConsistency(*Doc()).Differences(), "") << "as opened";
    const std::string text = CopyAll();
    ASSERT_NE(TerminalLines(text), "");
    const std::string before = Save();
    const std::size_t steps = Doc()->Undo().GetUndoHistory().size();

    bool filled = false;
    WhenDialog([&](QDialog* d) {
        command.fill(d);
        filled = !d->isVisible();
    });
    ASSERT_TRUE(Choose("ツール", command.item)) << command.item;
    EXPECT_TRUE(opened);
    EXPECT_TRUE(filled) << "the dialog did not take OK";
    QApplication::processEvents();

    EXPECT_FALSE(Doc()->IsModified()) << "the command set the modified mark";
    EXPECT_EQ(Doc()->Undo().GetUndoHistory().size(), steps) << "the command recorded a step";
    EXPECT_EQ(BoardConsistency(*Doc()).Differences(), "") << "after the command";
    const std::string after = CopyAll();
    EXPECT_EQ(TerminalLines(after), TerminalLines(text)) << "the terminals copy out otherwise";
    EXPECT_TRUE(after == text) << "Ctrl+A, Ctrl+C copies other item text";
    EXPECT_TRUE(Save() == before) << "the command changed the saved board";
    EXPECT_EQ(BoardConsistency(*Doc()).Differences(), "") << "after the copy and the save";
}

INSTANTIATE_TEST_SUITE_P(Commands, UneditedOutputJourneyTest,
                         testing::Combine(testing::ValuesIn(kCommands), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<Command, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "WithNets" : "WithoutNets");
                         });

} // namespace unedited_output_journey
