// The board's nets from the project's net-list file: when the file is read, where it is looked
// for, what a failed read leaves, the merge of nets that share a node, the binding to terminals
// and the rubber lines.

#include "document/edit/ItemTips.h"
#include "document/file/DocumentFile.h"
#include "document/nets/NetBinding.h"
#include "document/parts/PlacedParts.h"
#include "document/select/Selection.h"
#include "document/undo/UndoStore.h"
#include "model/items/Hole.h"
#include "model/items/Line.h"
#include "model/items/PartGeometry.h"
#include "model/items/PartTerminalIds.h"
#include "model/items/Via.h"
#include "model/net/Net.h"
#include "model/net/NetDialect.h"
#include "model/net/NetLine.h"
#include "model/sheet/CopperGroups.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "tests/document/BoardFileFixture.h"
#include "tests/document/RebuiltNets.h"
#include "tests/support/PlainTour.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <tuple>

namespace {

namespace fs = std::filesystem;
using testing_support::PlainTour;
using testing_support::TourOf;
using testing_support::TourText;

class NetReloadTest : public BoardFileFixture
{
protected:
    void SetUp() override
    {
        BoardFileFixture::SetUp();
        platform::SetMessageService(&messages);
        board = NewBoard();
        board->File().SetPathName(Cp(BoardFolder() / "b.vbd"), false);
        ProjectWorkEntry work;
        work.boardFile = "B.VBD";
        work.netFile = "b.net";
        work.useNetList = true;
        work.netFormat = 9;
        host.project = work;
    }
    void TearDown() override
    {
        board.reset();
        platform::SetMessageService(nullptr);
        BoardFileFixture::TearDown();
    }

    // A placed part with a land and a terminal per pin, on wiring layer 0.
    CPart* AddPart(const std::string& ref, double x, const std::vector<std::string>& pins,
                   CVELTADoc* d = nullptr)
    {
        d = d ? d : board.get();
        CPart part(CDPoint(x, 10), CDRect(x - 1, 9, x + 10, 11), 1, 0, 0.0, 0);
        part.SetRefName(ref.c_str());
        double px = x;
        for (const std::string& pin : pins) {
            part.NewLand(CDPoint(px, 10), 6)->SetLayerNo(0);
            part.NewTer(CDPoint(px, 10), CText(pin.c_str(), CDPoint(px, 10), 0))->SetLayerNo(0);
            px += 5;
        }
        CPart* stored = d->GetBoard().GetBoardSheet(LAYER_MAX)->NewPart(part);
        stored->ModifyType(PART_PLACED, PART_PLACED);
        return stored;
    }
    fs::path NetFile(const std::string& name = "b.net") const { return BoardFolder() / name; }
    void WriteNets(const std::string& text, std::time_t time, const std::string& name = "b.net",
                   long nanoseconds = 0)
    {
        std::ofstream(NetFile(name), std::ios::binary | std::ios::trunc) << text;
        platform::FileTimes times;
        times.lastWrite = time;
        times.lastWriteNanoseconds = nanoseconds;
        clock.SetFileTimes(NetFile(name), times);
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& net : board->GetBoard().GetNets())
            names.push_back(net->GetNetName());
        return names;
    }
    static CTer* Ter(CPart* part, const std::string& no)
    {
        for (POSITION pos = part->GetFirstTerPos(); pos;) {
            CTer* ter = part->GetNextTer(pos);
            if (ter->GetNo() == no)
                return ter;
        }
        return nullptr;
    }

    static constexpr const char* kPads = "*PADS-PCB\n*Net\n*Sig GND U1.7 U2.7\n*Sig VCC U1.14\n*End\n";
    static constexpr const char* kPadsOther = "*PADS-PCB\n*Net\n*Sig SIG U1.7 U2.7\n*End\n";

    // Turns the board's check off for its length (when asked), as the environment says it.
    class UncheckedSteps
    {
    public:
        explicit UncheckedSteps(bool off)
        {
            if (!off)
                return;
            if (const char* was = std::getenv("VELTA_CHECK"))
                m_was = was;
            m_set = true;
            setenv("VELTA_CHECK", "0", 1);
        }
        UncheckedSteps(const UncheckedSteps&) = delete;
        UncheckedSteps& operator=(const UncheckedSteps&) = delete;
        ~UncheckedSteps()
        {
            if (!m_set)
                return;
            if (m_was)
                setenv("VELTA_CHECK", m_was->c_str(), 1);
            else
                unsetenv("VELTA_CHECK");
        }

    private:
        bool m_set = false;
        std::optional<std::string> m_was;
    };

    platform::RecordingMessages messages;
    std::unique_ptr<CVELTADoc> board;
};

TEST_F(NetReloadTest, AForcedReloadReadsTheNetsBindsTheTerminalsAndDrawsRubberLines)
{
    CPart* u1 = AddPart("U1", 10, {"7", "14"});
    CPart* u2 = AddPart("u2", 40, {"7"});
    WriteNets(kPads, 1000);
    board->Nets().ReloadNetFile(true);

    EXPECT_EQ(messages.Count(), 0u) << messages.Texts().front();
    EXPECT_TRUE(board->Nets().IsNetsOn());
    EXPECT_FALSE(board->IsBusy());
    ASSERT_EQ(Names(), (std::vector<std::string>{"GND", "VCC"}));
    const CNet* gnd = board->Nets().GetNetAt(0);
    EXPECT_EQ(gnd->GetID(), 1u);
    EXPECT_EQ(gnd->GetColor(), 0xFFFFFFu);
    EXPECT_EQ(Ter(u1, "7")->GetNetID(), 1u);
    EXPECT_EQ(Ter(u2, "7")->GetNetID(), 1u); // "u2" and "U2" are one reference
    EXPECT_EQ(Ter(u1, "14")->GetNetID(), 2u);
    EXPECT_EQ(gnd->GetNode(1)->GetTer(), Ter(u2, "7"));
    EXPECT_FALSE(gnd->GetRubberLines().empty());
    EXPECT_FALSE(board->Nets().GetRubberRect().IsRectNull());
    EXPECT_EQ(board->Nets().GetNetName(2), "VCC");
    EXPECT_EQ(board->Nets().GetNetName(99), _J("未定義"));
    EXPECT_EQ(board->Nets().GetNetAt(2), nullptr);
    EXPECT_EQ(board->Nets().GetNetAt(-1), nullptr);
}

// The item tip names a terminal's net by the terminal's net id and a track's net through its copper
// group, never by comparing their own item or group ids with the nets' ids.
TEST_F(NetReloadTest, TipsNameTheNetOfATerminalAndOfATrack)
{
    CPart* u1 = AddPart("U1", 10, {"7", "14"});
    AddPart("U2", 40, {"7"});
    CPart* u3 = AddPart("U3", 70, {"1"});
    // A track from U1's pin 14 (VCC) down the board, its copper group holding the terminal.
    CLine* track = board->GetBoard().GetBoardSheet(0)->NewLine(CDPoint(15, 10), CDPoint(15, 40), 2, 0);
    WriteNets(kPads, 1000);
    board->Nets().ReloadNetFile(true);
    ASSERT_EQ(Ter(u1, "14")->GetNetID(), 2u);
    CSheet* sheet = board->GetBoard().GetBoardSheet(0);
    for (auto pos = sheet->GetFirstNetLinePos(); pos;)
        if (CNetLine* group = sheet->GetNextNetLine(pos); group->GetID() == track->GetID())
            Ter(u1, "14")->AddTailNetLine(group);
    ASSERT_GT(track->GetID(), 2u); // a group id, never a net's
    // Item ids that would name the other net if they were taken for net ids.
    ASSERT_NE(Ter(u1, "14")->GetID(), 2u);
    std::string tip;

    ASSERT_TRUE(board->Tips().GetItemTipText(CDPoint(15, 10), tip));
    EXPECT_NE(tip.find("\n<No> 14\n<Net>VCC"), std::string::npos) << tip;
    ASSERT_TRUE(board->Tips().GetItemTipText(CDPoint(15, 30), tip));
    EXPECT_EQ(tip.rfind("<Layer>   1  <Turret>   2\n", 0), 0u) << tip;
    EXPECT_EQ(tip.substr(tip.size() - 10), "\n<Net> VCC") << tip;
    // A terminal on no net has no net line.
    ASSERT_TRUE(board->Tips().GetItemTipText(CDPoint(70, 10), tip));
    EXPECT_NE(tip.find("\n<No> 1"), std::string::npos) << tip;
    EXPECT_EQ(tip.find("<Net>"), std::string::npos) << tip;
    ASSERT_EQ(Ter(u3, "1")->GetNetID(), 0u);
}

TEST_F(NetReloadTest, EachNodeTakesTheFirstMatchingTerminalOfThePartList)
{
    // Two terminals numbered 7 on U1 and a second part also called U1: every one of them takes the
    // net, the node keeps the last, and U2's node is still bound (the search ends only once every
    // node has a terminal, not after as many terminals as nodes).
    CPart* first = AddPart("U1", 10, {"7", "7"});
    CPart* second = AddPart("U1", 60, {"7"});
    CPart* u2 = AddPart("U2", 40, {"7"});
    WriteNets(kPads, 1000);
    board->Nets().ReloadNetFile(true);
    const CNet* gnd = board->Nets().GetNetAt(0);
    std::vector<CTer*> sevens;
    for (CPart* part : {first, second})
        for (POSITION pos = part->GetFirstTerPos(); pos;)
            sevens.push_back(part->GetNextTer(pos));
    ASSERT_EQ(sevens.size(), 3u);
    EXPECT_EQ(gnd->GetNode(0)->GetTer(), sevens[2]);
    for (CTer* ter : sevens)
        EXPECT_EQ(ter->GetNetID(), 1u);
    EXPECT_EQ(gnd->GetNode(1)->GetTer(), Ter(u2, "7"));
    EXPECT_EQ(Ter(u2, "7")->GetNetID(), 1u);
}

TEST_F(NetReloadTest, WithoutTheBoardInTheProjectNothingChanges)
{
    WriteNets(kPads, 1000);
    host.project->boardFile = "other.vbd";
    board->Nets().ReloadNetFile(true);
    host.project.reset();
    board->Nets().ReloadNetFile(true);
    EXPECT_TRUE(board->GetBoard().GetNets().empty());
    EXPECT_FALSE(board->Nets().IsNetsOn());
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(NetReloadTest, TheQuestionComesOnlyWhenTheFileChangedAndNoStoresTheTime)
{
    WriteNets(kPads, 1000);
    board->Nets().ReloadNetFile(true);
    ASSERT_EQ(Names().size(), 2u);

    // Unchanged: no question, nothing read.
    WriteNets(kPadsOther, 1000);
    board->Nets().ReloadNetFile(false);
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(Names().size(), 2u);

    // Newer, answered No: the nets stay and the same time asks nothing again.
    WriteNets(kPadsOther, 1010);
    messages.QueueAnswer(IDNO);
    board->Nets().ReloadNetFile(false);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, _J("ネットファイルが更新されています。再読込みしますか？"));
    EXPECT_EQ(messages.Last().type & MB_TYPEMASK, MB_YESNO);
    EXPECT_EQ(Names().size(), 2u);
    board->Nets().ReloadNetFile(false);
    EXPECT_EQ(messages.Count(), 1u);

    // Changed again, answered Yes: read.
    WriteNets(kPadsOther, 1020);
    messages.QueueAnswer(IDYES);
    board->Nets().ReloadNetFile(false);
    EXPECT_EQ(messages.Count(), 2u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"SIG"}));
}

// File times keep their nanoseconds: a file written again within the second it was last looked at
// is newer, and asked about.
TEST_F(NetReloadTest, AChangeWithinTheSameSecondIsAskedAbout)
{
    WriteNets(kPads, 1000, "b.net", 100000000);
    board->Nets().ReloadNetFile(true);
    WriteNets(kPadsOther, 1000, "b.net", 600000000);
    messages.QueueAnswer(IDYES);
    board->Nets().ReloadNetFile(false);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, _J("ネットファイルが更新されています。再読込みしますか？"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"SIG"}));
    board->Nets().ReloadNetFile(false);
    EXPECT_EQ(messages.Count(), 1u);
}

// A clock whose net file moves on between two looks, as a file being written does: each look at
// the file takes the next time of the list, and the last one stays.
class WritingClock : public platform::FixedClock
{
public:
    bool GetFileTimes(const fs::path& path, platform::FileTimes& times) const override
    {
        if (path != file || writes.empty())
            return FixedClock::GetFileTimes(path, times);
        times = {};
        times.lastWrite = writes.front().first;
        times.lastWriteNanoseconds = writes.front().second;
        if (writes.size() > 1)
            writes.pop_front();
        return true;
    }
    fs::path file;
    mutable std::deque<std::pair<std::time_t, long>> writes;
};

// The timer looks while a writer is half-way through the file, within one second of finishing it:
// what it read is not taken (the nets stay), and the next look asks about the finished file.
TEST_F(NetReloadTest, AFileBeingWrittenIsNotTakenHalfWay)
{
    AddPart("U1", 10, {"7", "14"});
    AddPart("U2", 40, {"7"});
    WriteNets(kPads, 1000);
    board->Nets().ReloadNetFile(true);
    ASSERT_EQ(Names(), (std::vector<std::string>{"GND", "VCC"}));

    WritingClock writing;
    writing.file = NetFile();
    platform::SetClock(&writing);
    // The first net written, then the rest before the second is over.
    WriteNets("*PADS-PCB\n*Net\n*Sig SIG U1.7 U2.7\n", 1010);
    writing.writes = {{1010, 200000000}, {1010, 700000000}};
    messages.QueueAnswer(IDYES);
    board->Nets().ReloadNetFile(false);
    EXPECT_EQ(messages.Count(), 1u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"GND", "VCC"})) << "a half-written file was taken";
    EXPECT_TRUE(board->Nets().IsNetsOn());

    WriteNets("*PADS-PCB\n*Net\n*Sig SIG U1.7 U2.7\n*Sig PWR U1.14\n*End\n", 1010);
    messages.QueueAnswer(IDYES);
    board->Nets().ReloadNetFile(false);
    platform::SetClock(&clock);
    ASSERT_EQ(messages.Count(), 2u) << "the finished file was not asked about";
    EXPECT_EQ(messages.Last().text, _J("ネットファイルが更新されています。再読込みしますか？"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"SIG", "PWR"}));
    EXPECT_FALSE(board->Nets().GetNetAt(0)->GetRubberLines().empty());
}

// A file that vanishes or becomes a directory while the board is open: the timer's look says so
// once, the nets read before stay and nothing on the board changes; the next good read takes the
// file's nets.
TEST_F(NetReloadTest, AFileGoneAtATimerLookIsSaidOnceAndTheNetsStay)
{
    for (const bool directory : {false, true}) {
        SCOPED_TRACE(directory ? "a directory" : "vanished");
        board = NewBoard();
        board->File().SetPathName(Cp(BoardFolder() / "b.vbd"), false);
        messages.Clear();
        AddPart("U1", 10, {"7", "14"});
        AddPart("U2", 40, {"7"});
        WriteNets(kPads, 1000);
        board->Nets().ReloadNetFile(true);
        fs::remove(NetFile());
        if (directory)
            fs::create_directory(NetFile());
        for (int tick = 0; tick < 5; ++tick) {
            board->Nets().ReloadNetFile(false);
            board->Nets().FollowBoard();
        }
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_NE(messages.Last().text.find(Cp(NetFile())), std::string::npos);
        EXPECT_EQ(Names(), (std::vector<std::string>{"GND", "VCC"}));
        EXPECT_EQ(board->GetBoard().GetBoardSheet(LAYER_MAX)->GetKindCount(KIND_PART), 2);
        fs::remove(NetFile());
        WriteNets(kPadsOther, 2000);
        board->Nets().ReloadNetFile(true);
        EXPECT_EQ(Names(), (std::vector<std::string>{"SIG"}));
        EXPECT_EQ(messages.Count(), 1u);
    }
}

TEST_F(NetReloadTest, AForcedReloadReadsAnUnchangedFile)
{
    WriteNets(kPads, 1000);
    board->Nets().ReloadNetFile(true);
    WriteNets(kPadsOther, 1000);
    board->Nets().ReloadNetFile(true);
    EXPECT_EQ(Names(), (std::vector<std::string>{"SIG"}));
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(NetReloadTest, ASelectionOrABusyDocumentDefersTheReload)
{
    WriteNets(kPads, 1000);
    board->GetBoard().GetSelectionSheet(0)->NewLine(CDPoint(1, 1), CDPoint(2, 2), 2, 0);
    board->Nets().ReloadNetFile(true);
    EXPECT_TRUE(board->GetBoard().GetNets().empty());
    board->GetBoard().GetSelectionSheet(0)->DeleteContents();
    board->SetBusy(true);
    board->Nets().ReloadNetFile(true);
    EXPECT_TRUE(board->GetBoard().GetNets().empty());
    board->SetBusy(false);
    board->Nets().ReloadNetFile(true);
    EXPECT_EQ(Names().size(), 2u);
}

TEST_F(NetReloadTest, NetsNotInUseKeepTheNetsWithoutRubberLinesOrColours)
{
    AddPart("U1", 10, {"7", "14"});
    AddPart("U2", 40, {"7"});
    WriteNets(kPads, 1000);
    board->Nets().ReloadNetFile(true);
    board->GetBoard().GetNets().front()->SetColor(0x0000FF);
    ASSERT_EQ(board->GetBoard().GetNetColor(1), 0x0000FFu);

    host.project->useNetList = false;
    WriteNets(kPadsOther, 2000);
    board->Nets().ReloadNetFile(true);
    EXPECT_FALSE(board->Nets().IsNetsOn());
    EXPECT_EQ(Names().size(), 2u);
    EXPECT_EQ(board->GetBoard().GetNetColor(1), 0xFFFFFFu);
    board->Nets().MakeRubberLines();
    EXPECT_TRUE(board->Nets().GetRubberRect().IsRectNull());
    // Timer and activation reloads do nothing until a forced one.
    host.project->useNetList = true;
    board->Nets().ReloadNetFile(false);
    EXPECT_EQ(Names().size(), 2u);
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(NetReloadTest, TheFileIsFoundBesideTheSchematicProject)
{
    fs::create_directories(BoardFolder() / "sch");
    WriteNets(kPadsOther, 1000);
    WriteNets(kPads, 1000, "sch/b.net");
    host.project->schematicProject = Cp(BoardFolder() / "sch" / "top.npj");
    board->Nets().ReloadNetFile(true);
    EXPECT_EQ(Names(), (std::vector<std::string>{"GND", "VCC"}));
    // A Windows path that is not there resolves beside the board.
    host.project->schematicProject = "C:\\work\\sch\\top.npj";
    board->Nets().ReloadNetFile(true);
    EXPECT_EQ(Names(), (std::vector<std::string>{"SIG"}));
}

TEST_F(NetReloadTest, AMissingFileIsReportedAndKeepsTheOldNets)
{
    WriteNets(kPads, 1000);
    board->Nets().ReloadNetFile(true);
    fs::remove(NetFile());
    board->Nets().ReloadNetFile(true);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_NE(messages.Last().text.find(Cp(NetFile())), std::string::npos);
    EXPECT_NE(messages.Last().text.find(_J("を開けませんでした")), std::string::npos);
    EXPECT_FALSE(board->Nets().IsNetsOn());
    EXPECT_FALSE(board->IsBusy());
    EXPECT_EQ(Names().size(), 2u);
}

TEST_F(NetReloadTest, AFileWithoutNetsIsReportedAndKeepsTheOldNets)
{
    WriteNets(kPads, 1000);
    board->Nets().ReloadNetFile(true);
    WriteNets("*PADS-PCB\n*Net\nnothing here\n", 2000);
    board->Nets().ReloadNetFile(true);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text,
              platform::Format(_J("ネットリスト %s にネットが見つかりません（%s 形式）").c_str(),
                               Cp(NetFile()).c_str(), "PADS"));
    EXPECT_EQ(Names().size(), 2u);
    EXPECT_TRUE(board->Nets().IsNetsOn());
}

TEST_F(NetReloadTest, DialectsWithoutAReaderRunOnlyTheTail)
{
    AddPart("U1", 10, {"7", "14"});
    AddPart("U2", 40, {"7"});
    WriteNets(kPads, 1000);
    board->Nets().ReloadNetFile(true);
    board->GetBoard().GetNets().front()->SetColor(0x00FF00);
    for (int format : {8, 17}) {
        host.project->netFormat = format;
        WriteNets("(SIG,,GND,1-1,5,GND\n)\n", 2000);
        board->Nets().ReloadNetFile(true);
        EXPECT_EQ(Names(), (std::vector<std::string>{"GND", "VCC"}));
        EXPECT_EQ(board->GetBoard().GetNets().front()->GetColor(), 0x00FF00u);
        EXPECT_FALSE(board->Nets().GetRubberRect().IsRectNull());
    }
    EXPECT_EQ(messages.Count(), 2u);
}

TEST_F(NetReloadTest, NoPlacedPartGivesNoRubberLine)
{
    CPart* loose = AddPart("U1", 10, {"7"});
    loose->ModifyType(0, PART_PLACED);
    WriteNets(kPads, 1000);
    board->Nets().ReloadNetFile(true);
    EXPECT_EQ(Names().size(), 2u);
    EXPECT_TRUE(board->GetBoard().GetPartList().empty());
    EXPECT_TRUE(board->Nets().GetRubberRect().IsRectNull());
    EXPECT_TRUE(board->Nets().GetNetAt(0)->GetRubberLines().empty());
}

// Nodes that name no placed part, or a pin the part does not have, bind nothing and give no line;
// the nodes that match still do, and nothing is said.
TEST_F(NetReloadTest, NodesOfNoPartOrPinGiveNoRubberLine)
{
    AddPart("U1", 10, {"7", "14"});
    AddPart("U2", 40, {"7"});
    WriteNets("*PADS-PCB\n*Net\n*Sig GND U1.7 U2.7 U9.7 U2.99\n*Sig NC U9.1 U1.99\n*End\n", 1000);
    board->Nets().ReloadNetFile(true);
    EXPECT_EQ(messages.Count(), 0u);
    ASSERT_EQ(Names(), (std::vector<std::string>{"GND", "NC"}));
    EXPECT_EQ(board->Nets().GetNetAt(0)->GetRubberLines().size(), 1u);
    EXPECT_TRUE(board->Nets().GetNetAt(1)->GetRubberLines().empty());
    EXPECT_EQ(board->GetBoard().GetBoardSheet(LAYER_MAX)->GetKindCount(KIND_PART), 2);
}

// A missing net file is said once; the view's ten-second checks and the edits that follow say
// nothing more, and the nets read before stay. Each forced look at the file (the project dialog,
// opening the board) says it again while it is missing, and reads it once it is back.
TEST_F(NetReloadTest, AMissingFileIsSaidOncePerLookNotPerTimerTick)
{
    AddPart("U1", 10, {"7", "14"});
    AddPart("U2", 40, {"7"});
    WriteNets(kPads, 1000);
    board->Nets().ReloadNetFile(true);
    fs::remove(NetFile());
    board->Nets().ReloadNetFile(true);
    EXPECT_EQ(messages.Count(), 1u);
    for (int tick = 0; tick < 5; ++tick) {
        board->Nets().ReloadNetFile(false);
        board->Nets().FollowBoard();
    }
    EXPECT_EQ(messages.Count(), 1u);
    EXPECT_EQ(Names().size(), 2u);
    EXPECT_EQ(board->GetBoard().GetBoardSheet(LAYER_MAX)->GetKindCount(KIND_PART), 2);
    // A directory where the file should be is no file either.
    fs::create_directory(NetFile());
    board->Nets().ReloadNetFile(true);
    board->Nets().ReloadNetFile(false);
    EXPECT_EQ(messages.Count(), 2u);
    fs::remove(NetFile());
    WriteNets(kPadsOther, 3000);
    board->Nets().ReloadNetFile(true);
    EXPECT_EQ(messages.Count(), 2u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"SIG"}));
    EXPECT_TRUE(board->Nets().IsNetsOn());
}

// What a user's edit does to the part U2 (placed or not, its reference), as part dialogs, part
// input and part-number clicks do it: recorded for undo, then changed in place.
struct FollowRow
{
    const char* name;
    bool placedBefore;
    const char* refBefore;
    bool placedAfter;
    const char* refAfter;
};

class NetFollowTest : public NetReloadTest, public testing::WithParamInterface<FollowRow>
{
protected:
    CPart* Part(const char* ref) const
    {
        for (POSITION pos = board->GetBoard().GetBoardSheet(LAYER_MAX)->GetFirstPartPos(); pos;)
            if (CPart* part = board->GetBoard().GetBoardSheet(LAYER_MAX)->GetNextPart(pos);
                part->GetRefName() == ref)
                return part;
        return nullptr;
    }
    // The part dialog's change, made in place: as the dialog's part comes back to the board afresh,
    // its terminals start bound to no net.
    static void Set(CPart* part, bool placed, const char* ref)
    {
        part->ModifyType(placed ? PART_PLACED : 0, PART_PLACED);
        part->SetRefName(ref);
        for (POSITION pos = part->GetFirstTerPos(); pos;)
            part->GetNextTer(pos)->SetNetID(0);
    }
    // GND joins U1.7 and U2.7: one line while U2 is placed under its name.
    static std::size_t Lines(bool placed, const char* ref)
    {
        return placed && ref == std::string("U2") ? 1 : 0;
    }
    std::size_t GndLines() const { return board->Nets().GetNetAt(0)->GetRubberLines().size(); }
};

TEST_P(NetFollowTest, TheRubberLinesAreMadeAgainAfterTheEditItsUndoAndRedo)
{
    const FollowRow& row = GetParam();
    AddPart("U1", 10, {"7", "14"});
    Set(AddPart("U2", 40, {"7"}), row.placedBefore, row.refBefore);
    WriteNets(kPads, 1000);
    board->Nets().ReloadNetFile(true);
    ASSERT_EQ(GndLines(), Lines(row.placedBefore, row.refBefore));
    EXPECT_FALSE(board->Nets().FollowBoard()) << "nothing changed";

    CPart* u2 = Part(row.refBefore);
    ASSERT_NE(u2, nullptr);
    board->Undo().StoreUndoForItem(u2, UndoKind::Replaced);
    Set(u2, row.placedAfter, row.refAfter);
    board->Undo().StoreUndoForItem(u2, UndoKind::Replacement);
    // An edit still open (a selection) is followed when it ends.
    board->GetBoard().GetSelectionSheet(0)->NewLine(CDPoint(1, 1), CDPoint(2, 2), 2, 0);
    EXPECT_FALSE(board->Nets().FollowBoard());
    board->GetBoard().GetSelectionSheet(0)->DeleteContents();
    EXPECT_TRUE(board->Nets().FollowBoard());
    EXPECT_EQ(GndLines(), Lines(row.placedAfter, row.refAfter));
    EXPECT_FALSE(board->Nets().FollowBoard()) << "made once per edit";

    board->Undo().OnEditUndo();
    EXPECT_TRUE(board->Nets().FollowBoard());
    EXPECT_EQ(GndLines(), Lines(row.placedBefore, row.refBefore));
    board->Undo().OnEditRedo();
    EXPECT_TRUE(board->Nets().FollowBoard());
    EXPECT_EQ(GndLines(), Lines(row.placedAfter, row.refAfter));
    EXPECT_EQ(messages.Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Rows, NetFollowTest,
                         testing::Values(FollowRow{"Unplaced", true, "U2", false, "U2"},
                                         FollowRow{"Placed", false, "U2", true, "U2"},
                                         FollowRow{"RenamedAway", true, "U2", true, "U9"},
                                         FollowRow{"RenamedOnto", true, "U9", true, "U2"}),
                         [](const testing::TestParamInfo<FollowRow>& info) {
                             return std::string(info.param.name);
                         });

// Items taken up into the selection and put back, as the part dialog and the via dialog do: a
// part or a via back on the board joins its copper again, so that the rubber lines after each
// edit, its undo and its redo are those a rebuild of the copper groups from scratch gives (the
// design rule check's rebuild, kept here as the oracle, on a second board given the same edits).
struct PutBackRow
{
    const char* name;
    bool via;        // the via of net B, else part U1
    bool unplaceToo; // U1 taken off the board and put back in two steps
};

class NetPutBackTest : public NetReloadTest, public testing::WithParamInterface<PutBackRow>
{
protected:
    // Net A routed on the top layer; net B down to a via, across the bottom layer, up a second via.
    void RoutedBoard(CVELTADoc& d)
    {
        // Each terminal with an id, each part with the rectangle its copper reaches, as placing
        // gives them.
        for (CPart* part : {AddPart("U1", 10, {"1", "2"}, &d), AddPart("U2", 40, {"1", "2"}, &d)}) {
            PartTerminalIds(*part).ReCalcTerID(&d.GetBoard());
            PartGeometry(*part).CalcNetBoundRect(&d.GetBoard());
        }
        CSheet* top = d.GetBoard().GetBoardSheet(0);
        CSheet* bottom = d.GetBoard().GetBoardSheet(1);
        CSheet* vias = d.GetBoard().GetBoardSheet(LAYER_MAX);
        top->NewLine(CDPoint(10, 10), CDPoint(10, 3), 2, 0);
        top->NewLine(CDPoint(10, 3), CDPoint(40, 3), 2, 0);
        top->NewLine(CDPoint(40, 3), CDPoint(40, 10), 2, 0);
        top->NewLine(CDPoint(15, 10), CDPoint(15, 50), 2, 0);
        vias->NewVia(CDPoint(15, 50), 1, 0);
        bottom->NewLine(CDPoint(15, 50), CDPoint(45, 50), 2, 0);
        vias->NewVia(CDPoint(45, 50), 1, 0);
        top->NewLine(CDPoint(45, 50), CDPoint(45, 10), 2, 0);
        d.Nets().ReloadNetFile(true);
    }
    // Each net's rubber lines, end to end.
    static std::string Lines(CVELTADoc& d) { return RubberLineText(d); }
    // The lines a rebuild from scratch gives.
    static std::string Rebuilt(CVELTADoc& d)
    {
        RebuildNetsFromScratch(d);
        return Lines(d);
    }
    static CPart* Placed(CVELTADoc& d, const char* ref)
    {
        CSheet* parts = d.GetBoard().GetBoardSheet(LAYER_MAX);
        for (POSITION pos = parts->GetFirstPartPos(); pos;)
            if (CPart* part = parts->GetNextPart(pos); part->GetRefName() == ref)
                return part;
        return nullptr;
    }
    static CVia* ViaAt(CVELTADoc& d, const CDPoint& at)
    {
        CSheet* vias = d.GetBoard().GetBoardSheet(LAYER_MAX);
        for (POSITION pos = vias->GetFirstViaPos(); pos;)
            if (CVia* via = vias->GetNextVia(pos); via->GetPoint() == at)
                return via;
        return nullptr;
    }
    // On both boards: the item taken up, changed as a dialog changes it (recorded for undo), put
    // back; or an undo or a redo. Then the lines the first board follows with, against the rebuild.
    void Step(const std::string& what, const std::function<void(CVELTADoc&)>& step)
    {
        for (CVELTADoc* d : {board.get(), plain.get()}) {
            // The oracle is rebuilt in place after each step, so its ids no longer match what its
            // own undo records hold: its steps are not under test, and the board's own check
            // skips them.
            const UncheckedSteps unchecked(d == plain.get());
            step(*d);
            ASSERT_TRUE(d->Select().IsSelectionEmpty()) << what;
        }
        board->Nets().FollowBoard();
        EXPECT_EQ(Lines(*board), Rebuilt(*plain)) << what;
    }
    static std::function<void(CVELTADoc&)> Edit(std::function<CItemBase*(CVELTADoc&)> find,
                                                std::function<void(CItemBase*)> change)
    {
        return [find, change](CVELTADoc& d) {
            CItemBase* picked = d.Select().SelectItem(find(d), LAYER_MAX);
            ASSERT_NE(picked, nullptr);
            change(picked);
            d.Undo().StoreUndo(SheetSet::Replaced, UndoKind::Replaced);
            d.Undo().StoreUndo(SheetSet::Selection, UndoKind::Replacement);
            d.Select().EndEdit();
        };
    }

    std::unique_ptr<CVELTADoc> plain;

};

TEST_P(NetPutBackTest, TheRubberLinesAreThoseOfARebuild)
{
    const PutBackRow& row = GetParam();
    plain = NewBoard();
    plain->File().SetPathName(Cp(BoardFolder() / "b.vbd"), false);
    WriteNets("*PADS-PCB\n*Net\n*Sig A U1.1 U2.1\n*Sig B U1.2 U2.2\n*End\n", 1000);
    RoutedBoard(*board);
    RoutedBoard(*plain);
    ASSERT_EQ(Lines(*board), "A:\nB:\n") << "both nets are routed";

    const auto u1 = [](CVELTADoc& d) -> CItemBase* { return Placed(d, "U1"); };
    const auto keep = [](CItemBase*) {};
    const auto placed = [](bool on) {
        return [on](CItemBase* item) {
            static_cast<CPart*>(item)->ModifyType(on ? PART_PLACED : 0, PART_PLACED);
        };
    };
    int steps = 1;
    if (row.via) {
        Step("the via", Edit([](CVELTADoc& d) -> CItemBase* { return ViaAt(d, CDPoint(15, 50)); }, keep));
    } else if (row.unplaceToo) {
        Step("unplaced", Edit(u1, placed(false)));
        Step("placed again", Edit(u1, placed(true)));
        steps = 2;
    } else {
        Step("the part", Edit(u1, keep));
    }
    EXPECT_EQ(Lines(*board), "A:\nB:\n");
    for (int step = 1; step <= steps; ++step)
        Step("undone " + std::to_string(step), [](CVELTADoc& d) { d.Undo().OnEditUndo(); });
    for (int step = 1; step <= steps; ++step)
        Step("redone " + std::to_string(step), [](CVELTADoc& d) { d.Undo().OnEditRedo(); });
    EXPECT_EQ(Lines(*board), "A:\nB:\n");
    EXPECT_EQ(messages.Count(), 0u);
    plain.reset();
}

INSTANTIATE_TEST_SUITE_P(Rows, NetPutBackTest,
                         testing::Values(PutBackRow{"APart", false, false},
                                         PutBackRow{"APartUnplacedAndPlacedAgain", false, true},
                                         PutBackRow{"AVia", true, false}),
                         [](const testing::TestParamInfo<PutBackRow>& info) {
                             return std::string(info.param.name);
                         });

// A part put back from the selection joins the copper afresh, but the plated marks its own copper
// gave its holes are its own: they stay, for the drill data.
TEST_F(NetReloadTest, APartPutBackKeepsItsPlatedHoles)
{
    CPart* u1 = AddPart("U1", 10, {"1"});
    u1->NewHole(CDPoint(10, 10), 0.8, true, 0.0, 0.0, 0.0);
    PartTerminalIds(*u1).ReCalcTerID(&board->GetBoard());
    const auto plated = [&] {
        CSheet* parts = board->GetBoard().GetBoardSheet(LAYER_MAX);
        POSITION pos = parts->GetFirstPartPos();
        CPart* part = parts->GetNextPart(pos);
        POSITION at = part->GetFirstHolePos();
        return part->GetNextHole(at)->IsThroughHole();
    };
    ASSERT_TRUE(plated());
    board->Select().SelectItem(u1, LAYER_MAX);
    board->Select().EndEdit();
    ASSERT_EQ(board->GetBoard().GetBoardSheet(LAYER_MAX)->GetKindCount(KIND_PART), 1);
    EXPECT_TRUE(plated());
}

// Every part deleted, as Ctrl+A and Delete do it: no node is bound, so no line is left of those
// made for the parts; undo brings parts and lines back.
TEST_F(NetReloadTest, DeletingEveryPartTakesItsRubberLines)
{
    AddPart("U1", 10, {"7", "14"});
    AddPart("U2", 40, {"7"});
    WriteNets(kPads, 1000);
    board->Nets().ReloadNetFile(true);
    const auto gndLines = [&] { return board->Nets().GetNetAt(0)->GetRubberLines().size(); };
    ASSERT_EQ(gndLines(), 1u);

    std::vector<CPart*> parts;
    for (POSITION pos = board->GetBoard().GetBoardSheet(LAYER_MAX)->GetFirstPartPos(); pos;)
        parts.push_back(board->GetBoard().GetBoardSheet(LAYER_MAX)->GetNextPart(pos));
    for (CPart* part : parts)
        board->Select().SelectItem(part, LAYER_MAX);
    board->Undo().StoreUndo(SheetSet::Selection, UndoKind::Deleted);
    board->Select().ClearSheets(SheetSet::Selection, true);
    board->Select().ClearSheets(SheetSet::Replaced, true);
    ASSERT_EQ(board->GetBoard().GetBoardSheet(LAYER_MAX)->GetKindCount(KIND_PART), 0);
    EXPECT_TRUE(board->Nets().FollowBoard());
    EXPECT_EQ(gndLines(), 0u);
    EXPECT_TRUE(board->Nets().GetRubberRect().IsRectNull());

    board->Undo().OnEditUndo();
    EXPECT_TRUE(board->Nets().FollowBoard());
    EXPECT_EQ(gndLines(), 1u);
}

// Without nets in use an edit makes nothing.
TEST_F(NetReloadTest, WithoutNetsAnEditMakesNoRubberLines)
{
    CPart* u1 = AddPart("U1", 10, {"7"});
    board->Undo().StoreUndoForItem(u1, UndoKind::Replaced);
    u1->SetRefName("U3");
    EXPECT_FALSE(board->Nets().FollowBoard());
    EXPECT_TRUE(board->Nets().GetRubberRect().IsRectNull());
}

// An output lists every placed part, unnamed ones too, and leaves that list behind; the next
// edit's lines are made from the list the nets bind (no unnamed part after a named one).
TEST_F(NetReloadTest, AnEditAfterAnOutputMakesTheLinesFromTheBoundList)
{
    AddPart("U1", 10, {"7"});
    AddPart("U2", 40, {"7"});
    AddPart("", 70, {"7"});
    WriteNets(kPads, 1000);
    board->Nets().ReloadNetFile(true);
    ASSERT_EQ(board->GetBoard().GetPartList().size(), 2u);
    board->Parts().BuildPartList(true);
    ASSERT_EQ(board->GetBoard().GetPartList().size(), 3u);
    CLine* track = board->GetBoard().GetBoardSheet(0)->NewLine(CDPoint(100, 100), CDPoint(110, 100), 2, 0);
    board->Undo().StoreUndoForItem(track, UndoKind::Added);
    EXPECT_TRUE(board->Nets().FollowBoard());
    EXPECT_EQ(board->GetBoard().GetPartList().size(), 2u);
    EXPECT_EQ(board->Nets().GetNetAt(0)->GetRubberLines().size(), 1u);
}

TEST_F(NetReloadTest, TwoNetsSharingANodeBecomeTheFirstOne)
{
    WriteNets("*PADS-PCB\n*Net\n*Sig A U1.3 R1.1\n*Sig B R2.2 u1.3\n*Sig C R5.1\n*End\n", 1000);
    board->Nets().ReloadNetFile(true);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, _J("AとBがU1(3)で同じネットになりました"));
    ASSERT_EQ(Names(), (std::vector<std::string>{"A", "C"}));
    const CNet* a = board->Nets().GetNetAt(0);
    EXPECT_EQ(a->GetID(), 1u);
    EXPECT_EQ(a->GetNodeCount(), 3);
    EXPECT_EQ(board->Nets().GetNetAt(1)->GetID(), 3u);
}

// However many nets one read merges, the user closes one box: a line per merge, in the order the
// merges happen (a net that grew takes over nets sharing the nodes it took), none without a merge.
TEST_F(NetReloadTest, TheMergesOfOneReadAreToldInOneBox)
{
    struct Row
    {
        const char* name;
        const char* nets;
        std::vector<const char*> lines;
        std::vector<std::string> kept;
    };
    const Row rows[] = {
        {"none", "*Sig A U1.3 R1.1\n*Sig B R2.2\n", {}, {"A", "B"}},
        {"one", "*Sig A U1.3 R1.1\n*Sig B R2.2 u1.3\n*Sig C R5.1\n", {"AとBがU1(3)で同じネットになりました"}, {"A", "C"}},
        {"three",
         "*Sig A U1.3 R1.1\n*Sig B R2.2 u1.3\n*Sig C R5.1\n*Sig D R2.2 R6.1\n*Sig E R6.1 R7.1\n",
         {"AとBがU1(3)で同じネットになりました", "AとDがR2(2)で同じネットになりました",
          "AとEがR6(1)で同じネットになりました"},
         {"A", "C"}},
    };
    std::time_t time = 1000;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        messages.Clear();
        WriteNets(std::string("*PADS-PCB\n*Net\n") + row.nets + "*End\n", ++time);
        board->Nets().ReloadNetFile(true);
        EXPECT_EQ(Names(), row.kept);
        if (row.lines.empty()) {
            EXPECT_EQ(messages.Count(), 0u);
            continue;
        }
        ASSERT_EQ(messages.Count(), 1u);
        std::string text;
        for (const char* line : row.lines)
            text += (text.empty() ? "" : "\n") + platform::JLiteral(line);
        EXPECT_EQ(messages.Last().text, text);
        EXPECT_EQ(messages.Last().type & MB_TYPEMASK, MB_OK);
    }
}

// --- The merge against the literal restart loop ---

using NetList = std::vector<std::unique_ptr<CNet>>;

// Takes the first net, takes over every later net sharing a node, and starts again from the head
// after any merge; a line per merge in `said`.
void LiteralMerge(NetList& nets, std::vector<std::string>& said)
{
    for (std::size_t i = 0; i < nets.size();) {
        CNet* net = nets[i].get();
        net->DupCorrection();
        bool merged = false;
        for (std::size_t j = i + 1; j < nets.size();) {
            if (net->DupCorrection(nets[j].get(), said)) {
                nets.erase(nets.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            } else {
                ++j;
            }
        }
        i = merged ? 0 : i + 1;
    }
}

std::vector<std::string> Dump(const NetList& nets)
{
    std::vector<std::string> out;
    for (const auto& net : nets) {
        std::string s = std::to_string(net->GetID()) + " " + net->GetNetName() + ":";
        for (const auto& node : net->GetNodes())
            s += " " + node->GetRefName() + "/" + node->GetPinName();
        out.push_back(s);
    }
    return out;
}

TEST_F(NetReloadTest, TheIndexedMergeMatchesTheRestartLoopOnRandomLists)
{
    std::mt19937 random(11);
    for (int round = 0; round < 60; ++round) {
        NetList reference;
        const int count = 2 + static_cast<int>(random() % 30);
        const int pool = 3 + static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            auto net = std::make_unique<CNet>();
            std::string text = "N" + std::to_string(i) + ":";
            const int nodes = static_cast<int>(random() % 4);
            for (int k = 0; k < nodes; ++k) {
                const int n = static_cast<int>(random() % static_cast<unsigned>(pool));
                text += std::string(random() % 2 ? "u" : "U") + std::to_string(n % 7) + "(" +
                        std::to_string(n / 7) + "),";
            }
            NetDialect(*net).MakeNet(0, text);
            net->SetID(static_cast<std::uint32_t>(i + 1));
            reference.push_back(std::move(net));
        }
        auto d = NewDoc();
        for (const auto& net : reference)
            d->GetBoard().AddNet(std::make_unique<CNet>(*net));

        std::vector<std::string> expectedLines;
        LiteralMerge(reference, expectedLines);
        std::vector<std::string> lines;
        d->Nets().MergeSharedNets(lines);
        NetList merged;
        for (int i = 0; d->Nets().GetNetAt(i); ++i)
            merged.push_back(std::make_unique<CNet>(*d->Nets().GetNetAt(i)));
        ASSERT_EQ(Dump(merged), Dump(reference)) << "round " << round;
        ASSERT_EQ(lines, expectedLines) << "round " << round;
    }
}

// Terminals offered to each net in part-list order until every node has one, as the literal loop
// offers them; the indexed binding must bind the same terminals and give the same net IDs.
void LiteralBind(CVELTADoc& doc)
{
    for (CPart* part : doc.GetBoard().GetPartList())
        for (POSITION pos = part->GetFirstTerPos(); pos;)
            part->GetNextTer(pos)->SetNetID(0);
    for (int i = 0; CNet* net = doc.Nets().GetNetAt(i); ++i) {
        net->ResetPartTer();
        auto allBound = [net] {
            return std::all_of(net->GetNodes().begin(), net->GetNodes().end(),
                               [](const auto& node) { return node->GetTer() != nullptr; });
        };
        for (CPart* part : doc.GetBoard().GetPartList())
            for (POSITION pos = part->GetFirstTerPos(); pos && !allBound();)
                net->SetPartTer(part->GetNextTer(pos));
    }
}

// Which terminal each node holds and which net each terminal took, by the terminals' list order.
std::vector<std::string> Binding(CVELTADoc& doc)
{
    std::vector<CTer*> ters;
    std::vector<std::string> out;
    for (CPart* part : doc.GetBoard().GetPartList())
        for (POSITION pos = part->GetFirstTerPos(); pos;) {
            ters.push_back(part->GetNextTer(pos));
            out.push_back("ter " + std::to_string(ters.size() - 1) + " net " +
                          std::to_string(ters.back()->GetNetID()));
        }
    for (int i = 0; const CNet* net = doc.Nets().GetNetAt(i); ++i)
        for (const auto& node : net->GetNodes()) {
            const auto at = std::find(ters.begin(), ters.end(), node->GetTer());
            out.push_back(net->GetNetName() + " " + node->GetRefName() + "/" + node->GetPinName() + " -> " +
                          (at == ters.end() ? "none" : std::to_string(at - ters.begin())));
        }
    return out;
}

TEST_F(NetReloadTest, TheIndexedBindingMatchesTheLiteralLoopOnRandomBoards)
{
    std::mt19937 random(5);
    for (int round = 0; round < 40; ++round) {
        auto d = NewDoc();
        // References repeat in either case, pins repeat on a part.
        const int parts = 1 + static_cast<int>(random() % 8);
        for (int p = 0; p < parts; ++p) {
            std::vector<std::string> pins;
            for (int n = static_cast<int>(random() % 5); n > 0; --n)
                pins.push_back(std::to_string(random() % 4));
            // The number is drawn before the letter's case, as the boards were first drawn.
            const std::string number = std::to_string(random() % 4);
            AddPart((random() % 2 ? "u" : "U") + number, 10.0 * p, pins, d.get());
        }
        const int count = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) {
            auto net = std::make_unique<CNet>();
            std::string text = "N" + std::to_string(i) + ":";
            for (int k = static_cast<int>(random() % 5); k > 0; --k) {
                // Drawn from the pin back to the letter's case, as the nets were first drawn.
                const std::string pin = std::to_string(random() % 5);
                const std::string number = std::to_string(random() % 5);
                text += std::string(random() % 2 ? "u" : "U") + number + "(" + pin + "),";
            }
            NetDialect(*net).MakeNet(0, text);
            net->SetID(static_cast<std::uint32_t>(i + 1));
            d->GetBoard().AddNet(std::move(net));
        }
        std::vector<std::string> merged;
        d->Nets().MergeSharedNets(merged);
        d->Parts().BuildPartList(false);
        const std::vector<std::string> indexed = Binding(*d);
        LiteralBind(*d);
        ASSERT_EQ(indexed, Binding(*d)) << "round " << round;
    }
}

// Parts moved (a copy stored, the part taken off, either first, or put back at its place),
// renamed (unnamed too) or unplaced in place with their undo records, deleted and added: each
// binding after an edit binds again only the nodes of the references that changed where it can,
// and must leave the terminals and nodes as a whole binding of the same board leaves them. Some
// boards repeat references or pins (a whole binding then), some nodes are in two nets. Bound by a
// whole list made again, or by the rubber lines, which follow the kept list from what the sheets
// logged (two edits at a time, or one): the list must be the one a walk of the board makes.
class NetBindStepsTest : public NetReloadTest, public testing::WithParamInterface<bool>
{
};

TEST_P(NetBindStepsTest, BindingOnlyThePartsThatChangedMatchesTheLiteralLoop)
{
    const bool follow = GetParam();
    std::mt19937 random(11);
    for (int round = 0; round < 30; ++round) {
        auto d = NewDoc();
        // The edits are the sheets' own, without the steps' ends that bring the board up to date.
        const UncheckedSteps unchecked(true);
        d->Nets().SetProjectNetList(true);
        const bool repeats = round % 3 == 0;
        CSheet* sheet = d->GetBoard().GetBoardSheet(LAYER_MAX);
        auto name = [&] {
            const int number = static_cast<int>(random() % (repeats ? 6 : 12));
            if (random() % 12 == 0)
                return std::string();
            return std::string(repeats && random() % 2 ? "u" : "U") + std::to_string(number);
        };
        auto add = [&](double x) {
            std::vector<std::string> pins;
            for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n)
                pins.push_back(std::to_string(repeats ? random() % 3 : pins.size() + 1));
            AddPart(name(), x, pins, d.get());
        };
        for (int p = 0; p < 8; ++p)
            add(10.0 * p);
        for (int i = 0, count = 2 + static_cast<int>(random() % 6); i < count; ++i) {
            auto net = std::make_unique<CNet>();
            std::string text = "N" + std::to_string(i) + ":";
            for (int k = 1 + static_cast<int>(random() % 4); k > 0; --k)
                text += "U" + std::to_string(random() % 12) + "(" + std::to_string(1 + random() % 3) + "),";
            NetDialect(*net).MakeNet(0, text);
            net->SetID(static_cast<std::uint32_t>(i + 1));
            d->GetBoard().AddNet(std::move(net));
        }
        std::vector<std::string> merged;
        d->Nets().MergeSharedNets(merged);
        auto bind = [&] {
            if (follow)
                d->Nets().MakeRubberLines();
            else
                d->Parts().BuildPartList(false);
        };
        bind();
        auto pick = [&] {
            std::vector<CPart*> parts;
            for (POSITION pos = sheet->GetFirstPartPos(); pos;)
                parts.push_back(sheet->GetNextPart(pos));
            return parts.empty() ? nullptr : parts[random() % parts.size()];
        };
        for (int step = 0; step < 24; ++step) {
            CPart* part = pick();
            const int edit = static_cast<int>(random() % 6);
            std::string what = std::to_string(edit);
            if (!part || edit == 0) {
                add(10.0 * step);
            } else if (edit == 1) {
                CPart copy(*part);
                const int order = static_cast<int>(random() % 3);
                if (order == 0) {
                    sheet->DeleteItem(part);
                    sheet->NewPart(copy);
                } else if (order == 1) {
                    sheet->NewPart(copy);
                    sheet->DeleteItem(part);
                } else {
                    sheet->DeleteItem(part);
                    sheet->StoreInPlace(copy);
                }
            } else if (edit == 2 || edit == 3) {
                d->Undo().StoreUndoForItem(part, UndoKind::Replaced);
                // The binding may run between the records, as at a step's end.
                if (edit == 3)
                    bind();
                part->SetRefName(name().c_str());
                d->Undo().StoreUndoForItem(part, UndoKind::Replacement);
            } else if (edit == 4) {
                d->Undo().StoreUndoForItem(part, UndoKind::Replaced);
                part->ModifyType(part->GetType() & PART_PLACED ? 0 : PART_PLACED, PART_PLACED);
                d->Undo().StoreUndoForItem(part, UndoKind::Replacement);
            } else {
                sheet->DeleteItem(part);
            }
            if (follow && step % 3 == 1)
                continue;
            bind();
            ASSERT_EQ(d->GetBoard().GetPartList(), PlacedParts::ListPlaced(*sheet, false))
                << "round " << round << " step " << step << " edit " << what;
            // The lines give every listed part an id.
            for (const CPart* listed : d->GetBoard().GetPartList())
                ASSERT_TRUE(!follow || listed->GetID() != 0) << "round " << round << " step " << step;
            const std::vector<std::string> changed = Binding(*d);
            LiteralBind(*d);
            ASSERT_EQ(changed, Binding(*d)) << "round " << round << " step " << step << " edit " << what;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Binding, NetBindStepsTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("FollowedByTheLines") : std::string("ListMadeWhole");
                         });

// The rubber lines of a reload look the copper groups up through an index for the pass and share
// what they find; the groups each terminal reaches and the lines must be those of tours that walk
// the group lists, each on its own, and of the plain routine.
TEST_F(NetReloadTest, TheIndexedToursMatchToursWalkingTheGroupLists)
{
    CPart* u1 = AddPart("U1", 10, {"1", "2"});
    CPart* u2 = AddPart("U2", 40, {"1", "2"});
    AddPart("U3", 70, {"1"});
    // U1.1 and U2.1 joined over wiring layer 1 through two vias; U1.2 runs to a via and a track on
    // layer 1 that ends short of U3.
    CSheet* top = board->GetBoard().GetBoardSheet(0);
    CSheet* bottom = board->GetBoard().GetBoardSheet(1);
    CSheet* vias = board->GetBoard().GetBoardSheet(LAYER_MAX);
    const CLine* u1Pin1 = top->NewLine(CDPoint(10, 10), CDPoint(10, 30), 2, 0);
    vias->NewVia(CDPoint(10, 30), 1, 0);
    bottom->NewLine(CDPoint(10, 30), CDPoint(40, 30), 2, 0);
    vias->NewVia(CDPoint(40, 30), 1, 0);
    const CLine* u2Pin1 = top->NewLine(CDPoint(40, 30), CDPoint(40, 10), 2, 0);
    const CLine* u1Pin2 = top->NewLine(CDPoint(15, 10), CDPoint(15, 50), 2, 0);
    vias->NewVia(CDPoint(15, 50), 1, 0);
    bottom->NewLine(CDPoint(15, 50), CDPoint(60, 50), 2, 0);
    WriteNets("*PADS-PCB\n*Net\n*Sig A U1.1 U2.1 U3.1\n*Sig B U1.2 U2.2\n*End\n", 1000);
    board->Nets().ReloadNetFile(true);
    // The terminals take the groups of their tracks.
    for (const auto& [part, pin, track] : {std::tuple{u1, "1", u1Pin1}, {u2, "1", u2Pin1}, {u1, "2", u1Pin2}})
        for (auto pos = top->GetFirstNetLinePos(); pos;)
            if (CNetLine* group = top->GetNextNetLine(pos); group->GetID() == track->GetID())
                Ter(part, pin)->AddTailNetLine(group);
    std::vector<int> types;
    for (const auto& net : board->GetBoard().GetNets())
        types.push_back(net->GetType());
    board->Nets().MakeRubberLines();

    auto tours = [&] {
        std::ostringstream out;
        for (const auto& net : board->GetBoard().GetNets()) {
            out << "net " << net->GetNetName() << " type " << net->GetType() << "\n";
            for (int i = 0; i < net->GetNodeCount(); ++i) {
                CNet::CNetNode* node = net->GetNode(i);
                out << " node " << node->GetTer() << " group " << node->GetGroup() << ":";
                for (const CNetLine* line : node->GetNetLines())
                    out << " " << line;
                out << "\n";
            }
            for (const auto& line : net->GetRubberLines())
                out << " line " << line->from << " " << line->to << " " << line->length << "\n";
        }
        return out.str();
    };
    const std::string indexed = tours();
    // The walk crossed to layer 1 and back: U1.1 reaches three groups.
    const CNet::CNetNode* first = board->Nets().GetNetAt(0)->GetNode(0);
    ASSERT_EQ(first->GetTer(), Ter(u1, "1"));
    EXPECT_EQ(first->GetNetLines().size(), 3u) << indexed;
    EXPECT_EQ(board->Nets().GetNetAt(0)->GetRubberLines().size(), 1u) << indexed;
    // As the plain routine makes them, each terminal's groups walked by GetAllNetLine.
    for (std::size_t i = 0; i < types.size(); ++i) {
        const CNet& net = *board->GetBoard().GetNets()[i];
        EXPECT_EQ(TourText(TourOf(net)), TourText(PlainTour(net, &board->GetBoard(), types[i])));
    }
    for (const auto& net : board->GetBoard().GetNets())
        net->MakeTour(&board->GetBoard());
    EXPECT_EQ(tours(), indexed);
}

} // namespace
