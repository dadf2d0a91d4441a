// The consistency check of the board's derived state: a board opened from its file, with its net
// list, is consistent before and after a save and a fresh open, and the check leaves it as it was;
// each kind of broken derived state is reported with what and where; a step of the document runs
// the check and reports through the process's failure handler.

#include "document/check/BoardConsistency.h"
#include "document/StepCheck.h"
#include "document/board/Board.h"
#include "document/file/DocumentFile.h"
#include "document/nets/NetBinding.h"
#include "document/parts/PartCommands.h"
#include "document/select/Selection.h"
#include "document/undo/UndoStore.h"
#include "model/geometry/DPoint.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/PartGeometry.h"
#include "model/items/PartTerminalIds.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/net/Net.h"
#include "model/net/NetLine.h"
#include "model/services/LayerStack.h"
#include "model/sheet/CopperGroups.h"
#include "platform/CheckFailure.h"
#include "platform/Messages.h"
#include "tests/document/BoardFileFixture.h"
#include "tests/document/RoutedBoardFixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

// Named: the unity build puts this file beside others with constants of the same names.
namespace consistency_test {

namespace fs = std::filesystem;

using routed_board::kTop;
using routed_board::kHoles;
using routed_board::PartNamed;

using BoardConsistencyTest = RoutedBoardFixture;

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

// The copy the check reads back must get the parts' items on their own layers: a part whose silk
// outline lay on a copper layer in the copy grew terminals of its own there, which the board,
// opened from the same file, does not have.
TEST_F(BoardConsistencyTest, APartWithASilkOutlineIsReadBackOnItsOwnLayers)
{
    std::unique_ptr<CVELTADoc> built = RoutedBoard();
    const int silk = built->GetBoard().GetLayerStack().partLayers[PL_SILKLINE].layerA;
    CPart* part = PartNamed(*built, "U1");
    part->NewLine(CDPoint(9, 8), CDPoint(16, 8), 2, 0)->SetLayerNo(silk);
    part->NewArc(CArc(CDPoint(12, 12), 1.0, 0.0, 3.0, 0, 2))->SetLayerNo(silk);
    PartTerminalIds(*part).ReCalcTerID(&built->GetBoard());
    ASSERT_EQ(part->GetKindCount(KIND_TER), 2);
    EXPECT_TRUE(built->File().OnSaveDocument(Cp(BoardFolder() / "b.vbd")));

    std::unique_ptr<CVELTADoc> d = Reopened();
    ASSERT_EQ(PartNamed(*d, "U1")->GetKindCount(KIND_TER), 2);
    EXPECT_EQ(BoardConsistency(*d).Differences(), "");
}

// A save into a folder without the board's settings file copies it there and reads the settings
// again. Reading the same wiring layers again cleared every id, group and plated mark of the board
// in memory, which then no longer was the board just saved.
class SaveElsewhereTest : public BoardConsistencyTest, public testing::WithParamInterface<bool>
{
};

TEST_P(SaveElsewhereTest, KeepsTheBoardInMemoryTheOneSaved)
{
    const bool netsOn = GetParam();
    std::unique_ptr<CVELTADoc> d = OpenedBoard(netsOn);
    ASSERT_EQ(d->Nets().IsNetsOn(), netsOn);
    CHole* pad = Nth<CHole>(*d->GetBoard().GetBoardSheet(kHoles), KIND_HOLE, 0);
    ASSERT_TRUE(pad && pad->IsThroughHole());
    // The ids the file holds, with its nets read or not.
    const std::uint32_t lineId = Nth<CLine>(*d->GetBoard().GetBoardSheet(kTop), KIND_LINE, 0)->GetID();
    ASSERT_NE(lineId, 0u);

    const fs::path other = Root() / "elsewhere";
    fs::create_directories(other);
    ASSERT_TRUE(d->File().OnSaveDocument(Cp(other / "b.vbd")));
    ASSERT_EQ(d->GetBoard().GetSettingFile().GetPath(), Board()) << "the settings were to be read again";

    EXPECT_TRUE(pad->IsThroughHole());
    EXPECT_EQ(Nth<CLine>(*d->GetBoard().GetBoardSheet(kTop), KIND_LINE, 0)->GetID(), lineId);
    EXPECT_EQ(BoardConsistency(*d).Differences(), "");
    // Saved again there, the same bytes.
    const std::string first = ReadFile(other / "b.vbd");
    ASSERT_TRUE(d->File().OnSaveDocument(Cp(other / "b.vbd")));
    EXPECT_TRUE(ReadFile(other / "b.vbd") == first) << "a second save wrote other bytes";
}

INSTANTIATE_TEST_SUITE_P(NetsOnAndOff, SaveElsewhereTest, testing::Bool());

struct BrokenRow
{
    const char* name;
    std::function<void(CVELTADoc&)> breakIt;
    std::vector<std::string> said; // what the findings must say
    bool netsOn = true;            // the board opened with its net list read
};

class BrokenStateTest : public BoardConsistencyTest, public testing::WithParamInterface<BrokenRow>
{
};

TEST_P(BrokenStateTest, IsReportedWithWhatAndWhere)
{
    std::unique_ptr<CVELTADoc> d = OpenedBoard(GetParam().netsOn);
    ASSERT_EQ(d->Nets().IsNetsOn(), GetParam().netsOn);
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
                  {"part U3 terminal 1: net-line mark 1, its links say 0"}},
        // Without the nets the rebuild links the terminals all the same.
        BrokenRow{"TerminalLeftUnlinkedWithoutNets",
                  [](CVELTADoc& d) {
                      CTer* ter = FirstTerminal(*PartNamed(d, "U2"));
                      while (!ter->IsNetEmpty())
                          ter->GetHeadNetLine()->RemoveTer(ter);
                  },
                  {"part U2 terminal 1: linked to none; a rebuild links layer 0 (wiring 1) copper of line #0"},
                  false},
        BrokenRow{"TerminalNetIdNotTheBindings",
                  [](CVELTADoc& d) { FirstTerminal(*PartNamed(d, "U2"))->SetNetID(7); },
                  {"part U2 terminal 1: net id 7, the binding gives 1"}},
        // A group keeps a terminal that is no part's, as a part replaced on the board leaves it.
        BrokenRow{"GroupHoldingATerminalOfNoPart",
                  [](CVELTADoc& d) {
                      static CTer stray(CDPoint(10, 3), CText("9", CDPoint(10, 3), 0), 0);
                      CSheet& top = *d.GetBoard().GetBoardSheet(kTop);
                      GroupWithId(top, Nth<CLine>(top, KIND_LINE, 0)->GetID())->AddItem(&stray);
                  },
                  {"layer 0 (wiring 1): the group ", " holds a terminal of no part on the board"}},
        BrokenRow{"GroupHoldingATerminalNotLinkedToIt",
                  [](CVELTADoc& d) {
                      CTer* ter = FirstTerminal(*PartNamed(d, "U2"));
                      ter->RemoveNetLine(ter->GetHeadNetLine());
                  },
                  {"holds part U2 terminal 1, which is not linked to it"}},
        // Drills of the hole layers carry own ids as vias do: one each, distinct. A second drill
        // on the land alone, the board grouped afresh, then the ids changed.
        BrokenRow{"DrillsSharingAnOwnId",
                  [](CVELTADoc& d) {
                      CSheet& holes = *d.GetBoard().GetBoardSheet(kHoles);
                      holes.NewHole(CDPoint(90, 40), 0.8, true, 0, 0, 0);
                      BoardConsistency::RebuildFromScratch(d);
                      ASSERT_EQ(BoardConsistency(d).Differences(), "");
                      Nth<CHole>(holes, KIND_HOLE, 1)->SetID(Nth<CHole>(holes, KIND_HOLE, 0)->GetID());
                  },
                  {"layer 2 hole #0 at (90.000, 20.000) and layer 2 hole #1 at (90.000, 40.000) carry the same own id"}},
        BrokenRow{"DrillWithoutAnOwnId",
                  [](CVELTADoc& d) {
                      CHole* hole = Nth<CHole>(*d.GetBoard().GetBoardSheet(kHoles), KIND_HOLE, 0);
                      d.GetBoard().GetBoardSheet(kTop)->NewLand(CLand(hole->GetPoint(), 14));
                      BoardConsistency::RebuildFromScratch(d);
                      ASSERT_EQ(BoardConsistency(d).Differences(), "");
                      hole->SetID(0);
                  },
                  {"layer 2 hole #0 at (90.000, 20.000) carries ids on its layers but no own id"}},
        BrokenRow{"ViaWithoutAnOwnId",
                  [](CVELTADoc& d) { Nth<CVia>(*d.GetBoard().GetBoardSheet(LAYER_MAX), KIND_VIA, 0)->SetID(0); },
                  {"via #0 at (15.000, 50.000) carries ids on its layers but no own id"}},
        // A list keeps the order its items were placed in; an item put back elsewhere breaks it.
        BrokenRow{"ItemOutOfPlaceOrder",
                  [](CVELTADoc& d) {
                      CSheet& top = *d.GetBoard().GetBoardSheet(kTop);
                      Nth<CLine>(top, KIND_LINE, 2)->SetPlace(Nth<CLine>(top, KIND_LINE, 1)->GetPlace());
                  },
                  {"layer 0: lines #2 at (40.000, 6.500) stands after lines #1 at (25.000, 3.000) but was placed before it"}},
        // A slot turned past a full turn: reading brings its angle back within one, so the
        // record written again is another.
        BrokenRow{"SlotTurnedBeyondAFullTurn",
                  [](CVELTADoc& d) {
                      CHole* slot = d.GetBoard().GetBoardSheet(kHoles)->NewHole(CDPoint(60, 60), 1.0, false, 3.0, 0.5, 0.5);
                      ASSERT_NE(slot, nullptr);
                      slot->SetAngle(0.5 + 2.0 * 3.14159265358979);
                  },
                  {"layer 2: holes #1 at (60.000, 60.000): its record (", "bytes) reads back as another from byte"}},
        // A round hole's angle is not in its record: the live hole holds what a fresh open reads.
        BrokenRow{"RoundHoleTurnedInMemoryOnly",
                  [](CVELTADoc& d) {
                      CHole* hole = Nth<CHole>(*d.GetBoard().GetBoardSheet(kHoles), KIND_HOLE, 0);
                      ASSERT_TRUE(hole->IsHole());
                      hole->SetAngle(3.14159265358979);
                  },
                  {"layer 2: holes #0 at (90.000, 20.000): its item text \"Hole 90.00000000 20.00000000",
                   "3.14159265", "reads back as", "0.00000000 1 2"}}),
    [](const testing::TestParamInfo<BrokenRow>& info) { return std::string(info.param.name); });

// A step of the document runs the check and reports what it found through the failure handler.
TEST_F(BoardConsistencyTest, TheEndOfASelectionReportsABrokenBoard)
{
    // The test build always builds the check in.
    ASSERT_TRUE(StepCheck::IsBuiltIn());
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

// The check on, its reports kept, for the length of a test.
class CheckOn
{
public:
    CheckOn()
    {
        if (const char* was = std::getenv("VELTA_CHECK"))
            m_was = was;
        ::setenv("VELTA_CHECK", "1", 1);
        platform::CheckFailure::SetHandler([this](const std::string& text) { reports.push_back(text); });
    }
    CheckOn(const CheckOn&) = delete;
    CheckOn& operator=(const CheckOn&) = delete;
    ~CheckOn()
    {
        if (m_was)
            ::setenv("VELTA_CHECK", m_was->c_str(), 1);
        else
            ::unsetenv("VELTA_CHECK");
        platform::CheckFailure::SetHandler([](const std::string& text) { ADD_FAILURE() << text; });
    }

    std::vector<std::string> reports;

private:
    std::optional<std::string> m_was;
};

// A command that ends the selection and records its step layer by layer is checked once it has
// ended, not half done: exploding a part took the part off the board while its terminals were
// still bound to the nets and its copper not yet on the layers.
// A selection ends when its last item goes back to the board, however it goes: the step ends
// there, and what the board derives is brought up to date and checked. A deselecting Ctrl+click,
// chain or rectangle left the derived state as it was until some later step.
struct DeselectRow
{
    const char* name;
    std::function<void(CVELTADoc&, CItemBase* selected)> deselect;
    bool land = false; // the land alone at (90, 40) selected, else the track (10, 3)-(40, 3)
};

class LastItemDeselectedTest : public BoardConsistencyTest, public testing::WithParamInterface<DeselectRow>
{
};

TEST_P(LastItemDeselectedTest, EndsTheStep)
{
    std::unique_ptr<CVELTADoc> d = OpenedBoard();
    d->GetBoard().SetCurrentLayer(kTop);
    CSheet& top = *d->GetBoard().GetBoardSheet(kTop);
    CItemBase* item = GetParam().land ? static_cast<CItemBase*>(Nth<CLand>(top, KIND_LAND, 0))
                                      : static_cast<CItemBase*>(Nth<CLine>(top, KIND_LINE, 1));
    ASSERT_NE(item, nullptr);
    const CDRect bounds = item->GetBoundingRect();
    ASSERT_TRUE(GetParam().land ? bounds.CenterPoint() == CDPoint(90, 40) : bounds.CenterPoint() == CDPoint(25, 3));
    CItemBase* selected = d->Select().SelectItem(item, kTop);
    ASSERT_NE(selected, nullptr);
    std::vector<std::string> reports;
    {
        CheckOn check;
        // A state that no settle mends, for the check to report.
        PartNamed(*d, "U3")->SetID(PartNamed(*d, "U1")->GetID());
        GetParam().deselect(*d, selected);
        reports = check.reports;
    }
    ASSERT_TRUE(d->Select().IsSelectionEmpty());
    ASSERT_EQ(reports.size(), 1u) << "the step did not end with the selection";
    EXPECT_NE(reports[0].find("carry the same id"), std::string::npos) << reports[0];
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LastItemDeselectedTest,
    testing::Values(DeselectRow{"CtrlClick", [](CVELTADoc& d, CItemBase* item) { d.Select().DeselectItem(item, kTop); }},
                    DeselectRow{"Chain",
                                [](CVELTADoc& d, CItemBase*) { d.Select().DeselectChain(CDPoint(10, 3), kTop, false); }},
                    DeselectRow{"Rectangle",
                                [](CVELTADoc& d, CItemBase*) { d.Select().SelectInRect(CDRect(85, 35, 95, 45)); },
                                true},
                    DeselectRow{"EqualLine", [](CVELTADoc& d, CItemBase* item) {
                                    d.Select().DeselectLine(*static_cast<CLine*>(item));
                                }}),
    [](const testing::TestParamInfo<DeselectRow>& info) { return std::string(info.param.name); });

TEST_F(BoardConsistencyTest, AnExplodedPartIsCheckedOnceTheCommandHasEnded)
{
    std::unique_ptr<CVELTADoc> d = OpenedBoard();
    ASSERT_EQ(BoardConsistency(*d).Differences(), "");
    CheckOn check;
    ASSERT_NE(d->Select().SelectItem(PartNamed(*d, "U3"), LAYER_MAX), nullptr);
    messages.QueueAnswer(IDYES);
    d->PartEdit().OnExplodePart();
    EXPECT_EQ(d->GetBoard().GetBoardSheet(LAYER_MAX)->GetKindCount(KIND_PART), 2);
    EXPECT_EQ(check.reports, std::vector<std::string>{});
}

// Steps ended while a command holds the check run it once, when the outermost hold ends.
TEST(StepCheckTest, AHeldStepIsCheckedOnceWhenTheHoldEnds)
{
    CheckOn check;
    StepCheck steps;
    int runs = 0;
    steps.Install([&] { ++runs; });
    {
        const StepCheck::Hold outer(steps);
        steps.StepEnded();
        {
            const StepCheck::Hold inner(steps);
            steps.StepEnded();
        }
        steps.StepEnded();
        EXPECT_EQ(runs, 0);
    }
    EXPECT_EQ(runs, 1);
    {
        const StepCheck::Hold nothingEnded(steps);
    }
    EXPECT_EQ(runs, 1);
    steps.StepEnded();
    EXPECT_EQ(runs, 2);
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

// The layer of every item of every part of the board, part by part in list order.
std::vector<int> PartItemLayers(CVELTADoc& d)
{
    std::vector<int> layers;
    CSheet& parts = *d.GetBoard().GetBoardSheet(LAYER_MAX);
    for (POSITION at = parts.GetFirstPartPos(); at;) {
        CPart* part = parts.GetNextPart(at);
        for (POSITION pos = part->GetFirstLandPos(); pos;)
            layers.push_back(part->GetNextLand(pos)->GetLayerNo());
        for (POSITION pos = part->GetFirstHolePos(); pos;)
            layers.push_back(part->GetNextHole(pos)->GetLayerNo());
        for (POSITION pos = part->GetFirstLinePos(); pos;)
            layers.push_back(part->GetNextLine(pos)->GetLayerNo());
        for (POSITION pos = part->GetFirstArcPos(); pos;)
            layers.push_back(part->GetNextArc(pos)->GetLayerNo());
        for (POSITION pos = part->GetFirstTextPos(); pos;)
            layers.push_back(part->GetNextText(pos)->GetLayerNo());
        for (POSITION pos = part->GetFirstTerPos(); pos;)
            layers.push_back(part->GetNextTer(pos)->GetLayerNo());
        for (CText* text : {part->GetPartNameText(), part->GetRefNameText(), part->GetValNameText()})
            layers.push_back(text->GetLayerNo());
    }
    return layers;
}

// A part holding a hole on a layer that is neither a wiring layer nor in a part-layer record
// (which no command makes, but a file may hold): written in part-layer codes, such a layer reads
// back as another. The check's copy may be written so; the live board keeps every layer, its
// terminals' marks and its ids.
TEST_F(BoardConsistencyTest, TheCheckLeavesAPartItemOnALayerWithoutACodeWhereItIs)
{
    std::unique_ptr<CVELTADoc> d = RoutedBoard();
    const LayerStack& stack = d->GetBoard().GetLayerStack();
    int odd = -1;
    for (int layer = LAYER_MAX - 1; layer >= 0 && odd < 0; --layer) {
        bool used =
            std::find(stack.wireLayers.begin(), stack.wireLayers.end(), layer) != stack.wireLayers.end();
        for (const tagPARTLAYER& record : stack.partLayers)
            used = used || record.layerA == layer || record.layerB == layer;
        if (!used)
            odd = layer;
    }
    ASSERT_GE(odd, 0) << "every layer has a code";
    CPart* part = PartNamed(*d, "U1");
    ASSERT_NE(part, nullptr);
    CHole drill(CDPoint(12, 12), 0.5, true, 0.0, 0.0, 0.0);
    drill.SetLayerNo(odd);
    part->NewHole(drill);
    const std::vector<int> layers = PartItemLayers(*d);
    const std::vector<int> types = TerminalTypes(*d);

    BoardConsistency(*d).Differences();

    EXPECT_EQ(PartItemLayers(*d), layers) << "the check changed the layers of the part's items";
    EXPECT_EQ(TerminalTypes(*d), types);
}

// A via wired on no layer (its wiring mask empty) still touches the copper of the tracks that end
// on it, and a rebuild gives it their ids; the file keeps a via's ids only on the layers it is
// wired on. Opened afresh, without the nets that would group it, it joins that copper again: the
// board opened is the one saved, and a rebuild's.
TEST_F(BoardConsistencyTest, AViaWiredOnNoLayerJoinsItsCopperWhenOpenedAfresh)
{
    std::unique_ptr<CVELTADoc> built = RoutedBoard();
    CVia* via = Nth<CVia>(*built->GetBoard().GetBoardSheet(LAYER_MAX), KIND_VIA, 0);
    via->ResetAllWire();
    BoardConsistency::RebuildFromScratch(*built);
    ASSERT_NE(via->GetLayerID(1), 0u);
    ASSERT_EQ(BoardConsistency(*built).Differences(), "");
    const std::string saved = Saved(*built);
    host.project->useNetList = false;
    std::unique_ptr<CVELTADoc> d = Reopened();
    ASSERT_FALSE(d->Nets().IsNetsOn());
    EXPECT_EQ(BoardConsistency(*d).Differences(), "");
    CVia* opened = Nth<CVia>(*d->GetBoard().GetBoardSheet(LAYER_MAX), KIND_VIA, 0);
    for (int w : {1, 2})
        EXPECT_EQ(opened->GetLayerID(w), via->GetLayerID(w)) << "wiring layer " << w;
    EXPECT_TRUE(Saved(*d) == saved) << "the board opened afresh is saved otherwise";
}

// Copper that comes onto a board opened from its file as a new item, onto copper that carries its
// ids: a part's pads split out onto the tracks that leave them, a via moved along the track that
// ends on it. The step's end gives it the ids of the copper it touches, so the board saved and
// opened afresh is the board a rebuild makes; undo gives back the bytes saved before, and redo the
// board after, again as a rebuild makes it.
struct NewCopperRow
{
    const char* name;
    std::function<void(CVELTADoc&)> edit;
    int steps; // undo steps the edit records
};

class NewCopperTest : public BoardConsistencyTest, public testing::WithParamInterface<NewCopperRow>
{
};

// The via at the point moved by the offset, as a move of the selection records it and puts it back.
void MoveVia(CVELTADoc& d, const CDPoint& at, const CDPoint& by)
{
    CSheet& viaParts = *d.GetBoard().GetBoardSheet(LAYER_MAX);
    CVia* via = nullptr;
    for (POSITION pos = viaParts.GetFirstViaPos(); pos && !via;)
        if (CVia* candidate = viaParts.GetNextVia(pos); candidate->GetPoint() == at)
            via = candidate;
    ASSERT_NE(via, nullptr);
    Selection& select = d.Select();
    d.GetBoard().SetCurrentLayer(LAYER_MAX);
    ASSERT_NE(select.SelectItem(via, LAYER_MAX), nullptr);
    select.OffsetSelection(by, 0, false);
    ASSERT_TRUE(d.Undo().StoreSelectionEdit());
    select.MoveSetItems(SheetSet::Selection, SheetSet::Board, true, false);
    select.ClearSheets(SheetSet::Replaced, true);
}

TEST_P(NewCopperTest, JoinsTheCopperItTouchesAsAFreshOpenOfTheSavedBoardShows)
{
    const NewCopperRow& row = GetParam();
    std::unique_ptr<CVELTADoc> d = OpenedBoard();
    // The live board is the one its saved file gives when opened afresh, and a rebuild's.
    auto expectAsOpenedAfresh = [&](const char* when) {
        EXPECT_EQ(BoardConsistency(*d).Differences(), "") << when;
        const std::string saved = Saved(*d);
        std::unique_ptr<CVELTADoc> fresh = Reopened();
        EXPECT_EQ(BoardConsistency(*fresh).Differences(), "") << when << ", saved and opened afresh";
        EXPECT_TRUE(Saved(*fresh) == saved) << when << ": the board opened afresh is saved otherwise";
        return saved;
    };
    const std::string before = Saved(*d);
    ASSERT_NO_FATAL_FAILURE(row.edit(*d));
    ASSERT_TRUE(d->Select().IsSelectionEmpty());
    expectAsOpenedAfresh("edited");
    for (int i = 0; i < row.steps; ++i)
        d->Undo().OnEditUndo();
    EXPECT_FALSE(d->Undo().CanUndo());
    EXPECT_TRUE(expectAsOpenedAfresh("undone") == before) << "undo did not give back the board before";
    for (int i = 0; i < row.steps; ++i)
        d->Undo().OnEditRedo();
    expectAsOpenedAfresh("redone");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NewCopperTest,
    testing::Values(NewCopperRow{"SplitPadsOnTheirTracks",
                                 [](CVELTADoc& d) {
                                     d.GetBoard().SetCurrentLayer(LAYER_MAX);
                                     ASSERT_NE(d.Select().SelectItem(PartNamed(d, "U1"), LAYER_MAX), nullptr);
                                     d.GetBoard().SetCurrentLayer(kTop);
                                     d.PartEdit().OnMergeSplitPart();
                                     ASSERT_EQ(d.GetBoard().GetBoardSheet(kTop)->GetKindCount(KIND_LAND), 4);
                                 },
                                 1},
                    // Onto the track that runs up to it on the component side, off the end of
                    // the one on the solder side: net B breaks there.
                    NewCopperRow{"AViaMovedAlongItsTrack",
                                 [](CVELTADoc& d) {
                                     ASSERT_NO_FATAL_FAILURE(MoveVia(d, CDPoint(15, 50), CDPoint(0, -5)));
                                 },
                                 1},
                    // Off every track (its own copper on each layer), then back where it was.
                    NewCopperRow{"AViaMovedAwayAndBack",
                                 [](CVELTADoc& d) {
                                     ASSERT_NO_FATAL_FAILURE(MoveVia(d, CDPoint(15, 50), CDPoint(0, 5)));
                                     ASSERT_NO_FATAL_FAILURE(MoveVia(d, CDPoint(15, 55), CDPoint(0, -5)));
                                 },
                                 2}),
    [](const testing::TestParamInfo<NewCopperRow>& info) { return std::string(info.param.name); });

} // namespace consistency_test
