// The consistency check of the board's derived state: a board opened from its file, with its net
// list, is consistent before and after a save and a fresh open, and the check leaves it as it was;
// each kind of broken derived state is reported with what and where; a step of the document runs
// the check and reports through the process's failure handler.

#include "document/StepCheck.h"
#include "document/board/Board.h"
#include "document/check/BoardConsistency.h"
#include "document/file/DocumentFile.h"
#include "document/nets/NetBinding.h"
#include "document/select/Selection.h"
#include "document/undo/UndoStore.h"
#include "model/items/Hole.h"
#include "model/items/PartGeometry.h"
#include "model/items/PartTerminalIds.h"
#include "model/net/Net.h"
#include "model/net/NetLine.h"
#include "model/sheet/CopperGroups.h"
#include "platform/CheckFailure.h"
#include "platform/Messages.h"
#include "tests/document/BoardFileFixture.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

// Named: the unity build puts this file beside others with constants of the same names.
namespace consistency_test {

namespace fs = std::filesystem;

constexpr int kTop = 0;        // component side
constexpr int kBottom = 1;     // solder side
constexpr int kHoles = 2;      // the hole layer
constexpr int kSilkText = 5;   // the parts' references
constexpr int kTerminals = 15; // the parts' terminals on the component side

class BoardConsistencyTest : public BoardFileFixture
{
protected:
    void SetUp() override
    {
        BoardFileFixture::SetUp();
        platform::SetMessageService(&messages);
        ProjectWorkEntry work;
        work.boardFile = "B.VBD";
        work.netFile = "b.net";
        work.useNetList = true;
        work.netFormat = 9;
        work.settingFile = Board().filename().string();
        host.project = work;
        std::ofstream(BoardFolder() / "b.net", std::ios::binary)
            << "*PADS-PCB\n*Net\n*Sig A U1.1 U2.1\n*Sig B U1.2 U2.2\n*Sig C U3.1 U3.2\n*End\n";
    }
    void TearDown() override
    {
        platform::SetMessageService(nullptr);
        BoardFileFixture::TearDown();
    }

    // A placed part of two pins 5 mm apart, a land each on the component side and, for a
    // through-hole part, on the solder side with a drill.
    static void AddPart(CVELTADoc& d, const char* ref, double x, bool through)
    {
        CPart part(CDPoint(x, 10), CDRect(x - 1, 9, x + 6, 11), 1, 0, 0.0, 0);
        part.SetRefName(CText(ref, CDPoint(x, 13), 0));
        part.GetRefNameText()->SetLayerNo(kSilkText);
        for (int pin = 1; pin <= 2; ++pin) {
            const CDPoint at(x + 5 * (pin - 1), 10);
            part.NewLand(at, 6)->SetLayerNo(kTop);
            if (through) {
                part.NewLand(at, 6)->SetLayerNo(kBottom);
                part.NewHole(at, 0.8, true, 0.0, 0.0, 0.0)->SetLayerNo(kHoles);
            }
            part.NewTer(at, CText(std::to_string(pin).c_str(), at, 0))->SetLayerNo(kTerminals);
        }
        CPart* placed = d.GetBoard().GetBoardSheet(LAYER_MAX)->NewPart(part);
        placed->ModifyType(PART_PLACED, PART_PLACED);
        PartTerminalIds(*placed).ReCalcTerID(&d.GetBoard());
        for (POSITION h = placed->GetFirstHolePos(); h;) {
            CHole* hole = placed->GetNextHole(h);
            for (POSITION t = placed->GetFirstTerPos(); t;)
                if (CTer* ter = placed->GetNextTer(t); ter->GetPoint() == hole->GetPoint())
                    hole->SetID(ter->GetID());
        }
        PartGeometry(*placed).CalcNetBoundRect(&d.GetBoard());
        placed->ResetBounding();
        placed->GetBoundingRect();
    }

    // U1 and U2 through the board, net A routed on the component side, net B down a via, along
    // the solder side and up a second via; U3 on the component side, its net unrouted; a land
    // alone and a drilled pad; the nets read. Saved, and opened afresh with its net list.
    std::unique_ptr<CVELTADoc> OpenedBoard()
    {
        {
            auto d = NewBoard();
            d->File().SetPathName(Cp(BoardFolder() / "b.vbd"), false);
            AddPart(*d, "U1", 10, true);
            AddPart(*d, "U2", 40, true);
            AddPart(*d, "U3", 70, false);
            CSheet* top = d->GetBoard().GetBoardSheet(kTop);
            CSheet* bottom = d->GetBoard().GetBoardSheet(kBottom);
            CSheet* vias = d->GetBoard().GetBoardSheet(LAYER_MAX);
            top->NewLine(CDPoint(10, 10), CDPoint(10, 3), 2, 0);
            top->NewLine(CDPoint(10, 3), CDPoint(40, 3), 2, 0);
            top->NewLine(CDPoint(40, 3), CDPoint(40, 10), 2, 0);
            top->NewLine(CDPoint(15, 10), CDPoint(15, 50), 2, 0);
            vias->NewVia(CDPoint(15, 50), 1, 0);
            bottom->NewLine(CDPoint(15, 50), CDPoint(45, 50), 2, 0);
            vias->NewVia(CDPoint(45, 50), 1, 0);
            top->NewLine(CDPoint(45, 50), CDPoint(45, 10), 2, 0);
            top->NewLand(CDPoint(90, 40), 6);
            top->NewLand(CDPoint(90, 20), 6);
            bottom->NewLand(CDPoint(90, 20), 6);
            d->GetBoard().GetBoardSheet(kHoles)->NewHole(CDPoint(90, 20), 0.8, true, 0.0, 0.0, 0.0);
            d->Nets().ReloadNetFile(true);
            EXPECT_TRUE(d->File().OnSaveDocument(Cp(BoardFolder() / "b.vbd")));
        }
        return Reopened();
    }
    std::unique_ptr<CVELTADoc> Reopened()
    {
        auto d = NewDoc();
        EXPECT_TRUE(d->File().OnOpenDocument(Cp(BoardFolder() / "b.vbd")));
        return d;
    }
    std::string Saved(CVELTADoc& d)
    {
        const fs::path file = BoardFolder() / "b.vbd";
        EXPECT_TRUE(d.File().OnSaveDocument(Cp(file)));
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    platform::RecordingMessages messages;
};

// The n-th item of a kind of a board sheet.
template <typename T> T* Nth(CSheet& sheet, int kind, int n)
{
    for (auto pos = sheet.GetFirstItemPos(kind); pos;) {
        CItemBase* item = sheet.GetNextItem(kind, pos);
        if (n-- == 0)
            return static_cast<T*>(item);
    }
    return nullptr;
}

CPart* PartNamed(CVELTADoc& d, const std::string& ref)
{
    CSheet& parts = *d.GetBoard().GetBoardSheet(LAYER_MAX);
    for (POSITION pos = parts.GetFirstPartPos(); pos;)
        if (CPart* part = parts.GetNextPart(pos); part->GetRefName() == ref)
            return part;
    return nullptr;
}

CTer* FirstTerminal(CPart& part)
{
    POSITION pos = part.GetFirstTerPos();
    return part.GetNextTer(pos);
}

CNetLine* GroupWithId(CSheet& sheet, std::uint32_t id)
{
    for (auto pos = sheet.GetFirstNetLinePos(); pos;)
        if (CNetLine* group = sheet.GetNextNetLine(pos); group->GetID() == id)
            return group;
    return nullptr;
}

// Each part terminal's type word, in list order.
std::vector<int> TerminalTypes(CVELTADoc& d)
{
    std::vector<int> types;
    CSheet& parts = *d.GetBoard().GetBoardSheet(LAYER_MAX);
    for (POSITION pos = parts.GetFirstPartPos(); pos;) {
        CPart* part = parts.GetNextPart(pos);
        for (POSITION t = part->GetFirstTerPos(); t;)
            types.push_back(part->GetNextTer(t)->GetType());
    }
    return types;
}

TEST_F(BoardConsistencyTest, ABoardOpenedFromItsFileIsConsistentAndTheCheckLeavesItAsItWas)
{
    std::unique_ptr<CVELTADoc> d = OpenedBoard();
    ASSERT_TRUE(d->Nets().IsNetsOn());
    ASSERT_EQ(BoardConsistency::RubberLineText(d->GetBoard()), "A:\nB:\nC: (70,10)-(75,10)\n");
    const std::vector<int> types = TerminalTypes(*d);
    const std::uint64_t generation = d->Undo().CurrentGeneration();
    const bool modified = d->IsModified();

    EXPECT_EQ(BoardConsistency(*d).Differences(), "");

    EXPECT_EQ(TerminalTypes(*d), types);
    EXPECT_EQ(d->Undo().CurrentGeneration(), generation);
    EXPECT_EQ(d->IsModified(), modified);
    EXPECT_TRUE(d->Undo().GetUndoHistory().empty());
    EXPECT_TRUE(d->Nets().AreLinesCurrent());
    EXPECT_EQ(BoardConsistency(*d).Differences(), "");
    // The checked board saves as one opened from the same file and not checked.
    const std::string unchecked = Saved(*Reopened());
    EXPECT_TRUE(Saved(*d) == unchecked) << "the check changed the board";
    // Saved and opened afresh, again consistent.
    EXPECT_EQ(BoardConsistency(*Reopened()).Differences(), "");
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
}

struct BrokenRow
{
    const char* name;
    std::function<void(CVELTADoc&)> breakIt;
    std::vector<std::string> said; // what the findings must say
};

class BrokenStateTest : public BoardConsistencyTest, public testing::WithParamInterface<BrokenRow>
{
};

TEST_P(BrokenStateTest, IsReportedWithWhatAndWhere)
{
    std::unique_ptr<CVELTADoc> d = OpenedBoard();
    ASSERT_EQ(BoardConsistency(*d).Differences(), "");
    GetParam().breakIt(*d);
    const std::string found = BoardConsistency(*d).Differences();
    EXPECT_NE(found, "");
    for (const std::string& text : GetParam().said)
        EXPECT_NE(found.find(text), std::string::npos) << "\"" << text << "\" not in:\n" << found;
}

// The first line of the component side (U1.1 to U2.1, net A) and the fourth (from U1.2 down to the
// first via, net B) are not in touch.
INSTANTIATE_TEST_SUITE_P(
    Rows, BrokenStateTest,
    testing::Values(
        BrokenRow{"ItemWithAWrongId",
                  [](CVELTADoc& d) {
                      CSheet& top = *d.GetBoard().GetBoardSheet(kTop);
                      Nth<CLine>(top, KIND_LINE, 1)->SetID(Nth<CLine>(top, KIND_LINE, 3)->GetID());
                  },
                  {"layer 0 (wiring 1): touching copper carries different ids", "line #1 at (25.000, 3.000)",
                   "does not touch"}},
        BrokenRow{"GroupMissingAMember",
                  [](CVELTADoc& d) {
                      CSheet& top = *d.GetBoard().GetBoardSheet(kTop);
                      CLine* line = Nth<CLine>(top, KIND_LINE, 2);
                      GroupWithId(top, line->GetID())->RemoveItem(line);
                  },
                  {"layer 0 (wiring 1): line #2 at (40.000, 6.500) is missing from its copper group"}},
        BrokenRow{"TwoGroupsMergedThatDoNotTouch",
                  [](CVELTADoc& d) {
                      CSheet& top = *d.GetBoard().GetBoardSheet(kTop);
                      const std::uint32_t kept = Nth<CLine>(top, KIND_LINE, 0)->GetID();
                      const std::uint32_t gone = Nth<CLine>(top, KIND_LINE, 3)->GetID();
                      CNetLine* into = GroupWithId(top, kept);
                      CNetLine* from = GroupWithId(top, gone);
                      CopperGroups(top).ChangeID(gone, kept, 0);
                      into->AddItem(from);
                      from->DeleteContents();
                  },
                  {"layer 0 (wiring 1): id ", "is carried by copper that does not touch",
                   "line #3 at (15.000, 30.000)"}},
        BrokenRow{"DuplicateViaId",
                  [](CVELTADoc& d) {
                      CSheet& vias = *d.GetBoard().GetBoardSheet(LAYER_MAX);
                      Nth<CVia>(vias, KIND_VIA, 1)->SetID(Nth<CVia>(vias, KIND_VIA, 0)->GetID());
                  },
                  {"via #0 at (15.000, 50.000) and via #1 at (45.000, 50.000) carry the same id"}},
        BrokenRow{"DuplicatePartId", [](CVELTADoc& d) { PartNamed(d, "U3")->SetID(PartNamed(d, "U1")->GetID()); },
                  {"part #0 U1 and part #2 U3 carry the same id"}},
        BrokenRow{"StalePlatedMark",
                  [](CVELTADoc& d) {
                      CHole* hole = Nth<CHole>(*d.GetBoard().GetBoardSheet(kHoles), KIND_HOLE, 0);
                      ASSERT_TRUE(hole->IsThroughHole());
                      hole->ModifyType(0, HOLE_THROUGH);
                  },
                  {"layer 2: hole #0 at (90.000, 20.000): plated mark 0, a fresh open computes 1"}},
        BrokenRow{"StaleRubberLine",
                  [](CVELTADoc& d) { d.GetBoard().GetNets()[2]->GetRubberLines()[0]->toPoint.x = 80; },
                  {"rubber lines of net C: (70,10)-(80,10); a rebuild gives C: (70,10)-(75,10)"}},
        BrokenRow{"TerminalLeftUnlinked",
                  [](CVELTADoc& d) {
                      CTer* ter = FirstTerminal(*PartNamed(d, "U2"));
                      while (!ter->IsNetEmpty())
                          ter->GetHeadNetLine()->RemoveTer(ter);
                  },
                  {"part U2 terminal 1: linked to none; a rebuild links layer 0 (wiring 1) copper of line #0"}},
        BrokenRow{"NetLineMarkWithoutLinks",
                  [](CVELTADoc& d) {
                      FirstTerminal(*PartNamed(d, "U3"))->ModifyType(TER_HAS_NETLINE, TER_HAS_NETLINE);
                  },
                  {"part U3 terminal 1: net-line mark 1, its links say 0"}}),
    [](const testing::TestParamInfo<BrokenRow>& info) { return std::string(info.param.name); });

// A step of the document runs the check and reports what it found through the failure handler.
TEST_F(BoardConsistencyTest, TheEndOfASelectionReportsABrokenBoard)
{
    if (!StepCheck::IsBuiltIn())
        GTEST_SKIP() << "the check is not built into this build";
    std::unique_ptr<CVELTADoc> d = OpenedBoard();
    const char* const was = std::getenv("VELTA_CHECK");
    const std::string before = was ? was : "";
    ::setenv("VELTA_CHECK", "1", 1);
    std::vector<std::string> reports;
    platform::CheckFailure::SetHandler([&](const std::string& text) { reports.push_back(text); });
    d->Select().EndEdit();
    EXPECT_EQ(reports, std::vector<std::string>{});
    PartNamed(*d, "U3")->SetID(PartNamed(*d, "U1")->GetID());
    d->Select().EndEdit();
    // Off, a step reports nothing.
    ::setenv("VELTA_CHECK", "0", 1);
    d->Select().EndEdit();
    if (was)
        ::setenv("VELTA_CHECK", before.c_str(), 1);
    else
        ::unsetenv("VELTA_CHECK");
    platform::CheckFailure::SetHandler([](const std::string& text) { ADD_FAILURE() << text; });
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("part #0 U1 and part #2 U3 carry the same id"), std::string::npos) << reports[0];
}

TEST(CheckFailureDeathTest, WithoutAHandlerAReportAborts)
{
    EXPECT_DEATH(
        {
            platform::CheckFailure::SetHandler({});
            platform::CheckFailure::Report("a finding");
        },
        "a finding");
}

} // namespace consistency_test
