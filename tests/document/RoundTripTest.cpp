// Items taken up into the selection and put back unchanged, as a dialog closed without a change,
// Esc, the merge/split command, select-all and a rectangle put them back: the board is saved with
// the same bytes as before (every id, a part's holes' ids on the layers, every record in its
// place), the copper groups and the terminals' links to them are those of before, the rubber lines
// are those the saved board gives when it is opened afresh, and undo and redo of a round trip that
// recorded a step leave the board and its rubber lines as a rebuild makes them.

#include "document/board/Board.h"
#include "document/check/BoardConsistency.h"
#include "document/drc/DesignRuleCheck.h"
#include "document/file/DocumentFile.h"
#include "document/nets/NetBinding.h"
#include "document/parts/PartCommands.h"
#include "document/select/Selection.h"
#include "document/undo/UndoKind.h"
#include "document/undo/UndoStore.h"
#include "model/items/Hole.h"
#include "model/items/ItemVisit.h"
#include "model/items/PartGeometry.h"
#include "model/items/PartTerminalIds.h"
#include "model/net/Net.h"
#include "model/net/NetLine.h"
#include "model/sheet/CopperGroups.h"
#include "platform/Messages.h"
#include "tests/document/BoardFileFixture.h"
#include "tests/document/RoutedBoardFixture.h"
#include "tests/document/RebuiltNets.h"
#include "tests/support/BoardRecords.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

// Named: the unity build puts this file beside others with constants of the same names.
namespace round_trip {

namespace fs = std::filesystem;

using routed_board::kTop;
using routed_board::kBottom;
using routed_board::kHoles;
using routed_board::kTerminals;
constexpr int kHoleTable = 30; // neither a wiring layer nor a part's

// How the item goes back.
enum class Back
{
    Dialog,     // a dialog closed without a change: the selection goes back to the board
    Escape,     // Esc while the selection could be moved: the items as they were taken go back
    MergeSplit, // merge/split on a layer that is no part's: the part goes back
    SplitNoPad, // split on the solder side of a part whose pads are all on the component side
    SelectAll,  // every item selected, then Esc
    Rectangle,  // a rectangle round everything on the terminal layer, then Esc
};

struct RoundTripRow
{
    const char* name;
    const char* item; // "U1", "U3" (a part), "via", "land"
    Back back;
    bool recorded; // the command records an undo step
};

class RoundTripTest : public RoutedBoardFixture, public testing::WithParamInterface<RoundTripRow>
{
protected:
    // Each net's rubber lines, end to end.
    static std::string Lines(CVELTADoc& d) { return RubberLineText(d); }
    // The copper groups of the wiring layers by id, with what each holds, and every terminal's
    // links by the groups' ids.
    static std::string Groups(CVELTADoc& d)
    {
        std::ostringstream out;
        for (std::uint8_t layer : d.GetBoard().GetLayerStack().wireLayers) {
            CSheet& sheet = *d.GetBoard().GetBoardSheet(layer);
            std::map<std::uint32_t, std::string> groups;
            for (auto pos = sheet.GetFirstNetLinePos(); pos;) {
                const CNetLine* group = sheet.GetNextNetLine(pos);
                std::ostringstream held;
                for (int code : {1, 2, 5, 7, 9})
                    held << " " << group->GetCount(code);
                groups[group->GetID()] += held.str();
            }
            for (const auto& [id, held] : groups)
                out << "layer " << int{layer} << " group " << id << ":" << held << "\n";
        }
        CSheet& viaParts = *d.GetBoard().GetBoardSheet(LAYER_MAX);
        for (POSITION pos = viaParts.GetFirstPartPos(); pos;) {
            CPart* part = viaParts.GetNextPart(pos);
            for (POSITION t = part->GetFirstTerPos(); t;) {
                CTer* ter = part->GetNextTer(t);
                out << part->GetRefName() << "." << ter->GetNo() << ":";
                for (CTer::NetLinePos link = ter->GetFirstNetLinePos(); link;)
                    out << " " << ter->GetNextNetLine(link)->GetID();
                out << "\n";
            }
        }
        return out.str();
    }
    // The lines a rebuild from scratch gives.
    static std::string Rebuilt(CVELTADoc& d)
    {
        RebuildNetsFromScratch(d);
        return Lines(d);
    }

    static CItemBase* Item(CVELTADoc& d, const std::string& what)
    {
        CSheet* viaParts = d.GetBoard().GetBoardSheet(LAYER_MAX);
        if (what == "via")
            return viaParts->GetHeadVia();
        if (what == "land")
            return d.GetBoard().GetBoardSheet(kTop)->GetHeadLand();
        if (what == "line") {
            // The middle segment of net A: the track falls apart without it.
            POSITION pos = d.GetBoard().GetBoardSheet(kTop)->GetFirstLinePos();
            d.GetBoard().GetBoardSheet(kTop)->GetNextLine(pos);
            return d.GetBoard().GetBoardSheet(kTop)->GetNextLine(pos);
        }
        if (what == "hole")
            return d.GetBoard().GetBoardSheet(kHoles)->GetHeadHole();
        for (POSITION pos = viaParts->GetFirstPartPos(); pos;)
            if (CPart* part = viaParts->GetNextPart(pos); part->GetRefName() == what)
                return part;
        return nullptr;
    }
    // Whether the item carries the ids a round trip could lose: its own, and a drill's on the layers.
    static bool HasIds(CItemBase& item)
    {
        const auto onLayers = [](const auto& drilled) {
            return drilled.GetLayerID(1) != 0 || drilled.GetLayerID(2) != 0;
        };
        if (CPart* part = ItemAs<CPart>(&item)) {
            for (POSITION pos = part->GetFirstHolePos(); pos;)
                if (!onLayers(*part->GetNextHole(pos)))
                    return false;
            return part->GetID() != 0;
        }
        if (CVia* via = ItemAs<CVia>(&item))
            return via->GetID() != 0 && onLayers(*via);
        if (CHole* hole = ItemAs<CHole>(&item))
            return onLayers(*hole);
        return item.GetID() != 0;
    }
    static int LayerOf(const std::string& what)
    {
        return what == "land" || what == "line" ? kTop : what == "hole" ? kHoles : LAYER_MAX;
    }

    // The round trip of the row, as the commands do it.
    static void RoundTrip(CVELTADoc& d, const RoundTripRow& row)
    {
        Selection& select = d.Select();
        if (row.back == Back::SelectAll) {
            select.MoveSetItems(SheetSet::Board, SheetSet::Selection, true, false);
            select.MoveSetItems(SheetSet::Selection, SheetSet::Replaced, false, false);
        } else if (row.back == Back::Rectangle) {
            d.GetBoard().SetCurrentLayer(kTerminals);
            select.SelectInRect(CDRect(0, 0, 100, 60));
            ASSERT_EQ(select.CountItems(SheetSet::Board, 0), 0) << "the rectangle left items on the board";
        } else {
            d.GetBoard().SetCurrentLayer(LayerOf(row.item));
            ASSERT_NE(select.SelectItem(Item(d, row.item), LayerOf(row.item)), nullptr);
        }
        switch (row.back) {
        case Back::Dialog:
            ASSERT_TRUE(select.IsSelectionUnchanged());
            select.MoveSetItems(SheetSet::Selection, SheetSet::Board, true, false);
            break;
        case Back::Escape:
        case Back::SelectAll:
        case Back::Rectangle:
            select.MoveSetItems(SheetSet::Replaced, SheetSet::Board, true, false);
            select.ClearSheets(SheetSet::Selection, false);
            break;
        case Back::MergeSplit:
            d.GetBoard().SetCurrentLayer(kHoleTable);
            d.PartEdit().OnMergeSplitPart();
            break;
        case Back::SplitNoPad:
            d.GetBoard().SetCurrentLayer(kBottom);
            d.PartEdit().OnMergeSplitPart();
            break;
        }
        ASSERT_TRUE(select.IsSelectionEmpty());
    }

};

TEST_P(RoundTripTest, TheBoardIsSavedAsBeforeAndItsRubberLinesAreAFreshOpens)
{
    const RoundTripRow& row = GetParam();
    std::unique_ptr<CVELTADoc> d = RoutedBoard();
    ASSERT_EQ(Lines(*d), "A:\nB:\nC: (70,10)-(75,10)\n");
    for (const char* what : {"U1", "U2", "U3", "via", "land", "line", "hole"})
        ASSERT_TRUE(HasIds(*Item(*d, what))) << what;
    const std::string before = Saved(*d);
    const std::string groups = Groups(*d);
    const std::uint64_t generation = d->Undo().CurrentGeneration();

    ASSERT_NO_FATAL_FAILURE(RoundTrip(*d, row));
    EXPECT_EQ(d->Undo().CurrentGeneration() != generation, row.recorded);
    d->Nets().FollowBoard();
    const std::string lines = Lines(*d);
    const std::string after = Saved(*d);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_TRUE(after == before) << "the round trip changed the saved board";
    EXPECT_EQ(Groups(*d), groups);
    EXPECT_EQ(lines, Lines(*Reopened()));
    EXPECT_EQ(lines, "A:\nB:\nC: (70,10)-(75,10)\n");
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});

    if (!row.recorded)
        return;
    // Undo and redo of the step: the part there once, the lines those of a rebuild.
    for (const bool redo : {false, true}) {
        if (redo)
            d->Undo().OnEditRedo();
        else
            d->Undo().OnEditUndo();
        ASSERT_TRUE(d->Select().IsSelectionEmpty());
        EXPECT_NE(Item(*d, row.item), nullptr) << (redo ? "redone" : "undone");
        EXPECT_EQ(d->GetBoard().GetBoardSheet(LAYER_MAX)->GetKindCount(KIND_PART), 3);
        d->Nets().FollowBoard();
        const std::string followed = Lines(*d);
        EXPECT_EQ(followed, Rebuilt(*d)) << (redo ? "redone" : "undone");
        EXPECT_EQ(followed, "A:\nB:\nC: (70,10)-(75,10)\n");
    }
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Rows, RoundTripTest,
                         testing::Values(RoundTripRow{"PartByDialog", "U1", Back::Dialog, false},
                                         RoundTripRow{"PartByEscape", "U1", Back::Escape, false},
                                         RoundTripRow{"PartByMergeSplit", "U1", Back::MergeSplit, false},
                                         RoundTripRow{"PartBySplitWithoutPads", "U3", Back::SplitNoPad, true},
                                         RoundTripRow{"ViaByDialog", "via", Back::Dialog, false},
                                         RoundTripRow{"ViaByEscape", "via", Back::Escape, false},
                                         RoundTripRow{"LandByDialog", "land", Back::Dialog, false},
                                         RoundTripRow{"LandByEscape", "land", Back::Escape, false},
                                         RoundTripRow{"TrackByDialog", "line", Back::Dialog, false},
                                         RoundTripRow{"TrackByEscape", "line", Back::Escape, false},
                                         RoundTripRow{"HoleByEscape", "hole", Back::Escape, false},
                                         RoundTripRow{"EverythingByEscape", "", Back::SelectAll, false},
                                         RoundTripRow{"EverythingInARectangle", "", Back::Rectangle, false}),
                         [](const testing::TestParamInfo<RoundTripRow>& info) {
                             return std::string(info.param.name);
                         });

// Commands that edit nothing leave the board as they found it: the saved bytes, the copper groups
// and the terminals' links, on the board made here and on the board opened from its file.
struct UneditedRow
{
    const char* name;
    bool opened; // the board saved and opened afresh first
    std::function<void(CVELTADoc&, FileHost&)> command;
};

class UneditedTest : public RoundTripTest
{
};

TEST_F(UneditedTest, CommandsThatEditNothingLeaveTheSavedBytes)
{
    // The design rule check with no clearance check chosen: reports only.
    const auto check = [](CVELTADoc& d, FileHost& h) {
        h.drc = [](DrcChoice& choice) {
            choice.copperMode = 0;
            choice.componentSide = choice.solderSide = 0;
            choice.viewFiles = 0;
        };
        d.Drc().OnDesignRuleCheck();
        h.drc = nullptr;
    };
    const UneditedRow rows[] = {
        {"DesignRuleCheck", false, check},
        {"DesignRuleCheckOnTheOpenedBoard", true, check},
        // The unchanged net list read again.
        {"NetListReadAgain", false, [](CVELTADoc& d, FileHost&) { d.Nets().ReloadNetFile(true); }},
        {"NetListReadAgainOnTheOpenedBoard", true, [](CVELTADoc& d, FileHost&) { d.Nets().ReloadNetFile(true); }},
    };
    for (const UneditedRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<CVELTADoc> d = RoutedBoard();
        if (row.opened) {
            Saved(*d);
            d = Reopened();
        }
        const std::string before = Saved(*d);
        const std::string groups = Groups(*d);
        row.command(*d, host);
        EXPECT_EQ(Groups(*d), groups);
        const std::string after = Saved(*d);
        EXPECT_EQ(after.size(), before.size());
        EXPECT_TRUE(after == before) << "the command changed the saved board";
    }
}

// The clearance checks on a board opened from its file, with its nets or never grouped: the check
// groups the copper its own way while it runs, and the board it leaves is the board of the file
// (no step recorded, not modified, the same ids, the same groups), consistent as a rebuild makes
// it.
TEST_F(UneditedTest, TheClearanceChecksLeaveAnOpenedBoardAsItsFileHoldsIt)
{
    struct Row
    {
        const char* name;
        bool grouped; // saved with its nets read, so that its copper carries ids
        bool nets;    // opened with the project's net list
        bool wiringHole; // a hole on the solder side, plated by the land above it
    };
    const Row rows[] = {
        {"GroupedWithItsNets", true, true, false},
        {"NeverGrouped", false, false, false},
        // The check groups the holes of the wiring layers too, not only those of the hole layers.
        {"AHoleOnAWiringLayer", true, true, true},
    };
    // Both checks on every layer and side, with clearances nothing on the board comes within.
    const auto choose = [](DrcChoice& choice) {
        choice.copperMode = 1;
        choice.layers.fill(1);
        choice.copperClearance = 0.001;
        choice.componentSide = choice.solderSide = 1;
        choice.partClearance = 0.001;
        choice.viewFiles = 0;
    };
    const std::optional<ProjectWorkEntry> project = host.project;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        host.project = row.grouped ? project : std::nullopt;
        {
            std::unique_ptr<CVELTADoc> made = RoutedBoard();
            if (row.wiringHole)
                made->GetBoard().GetBoardSheet(kBottom)->NewHole(CDPoint(90, 40), 0.8, true, 0.0, 0.0, 0.0);
            Saved(*made);
        }
        host.project = row.nets ? project : std::nullopt;
        std::unique_ptr<CVELTADoc> d = Reopened();
        d->GetBoard().SetCurrentLayer(kTop);
        CHole* wiringHole = d->GetBoard().GetBoardSheet(kBottom)->GetHeadHole();
        ASSERT_EQ(wiringHole != nullptr, row.wiringHole);
        if (wiringHole) {
            EXPECT_TRUE(wiringHole->IsThroughHole()) << "as opened";
        }
        EXPECT_EQ(HasIds(*Item(*d, "via")), row.grouped);
        EXPECT_EQ(BoardConsistency(*d).Differences(), "") << "as opened";
        const std::string before = Saved(*d);
        const std::string groups = Groups(*d);
        const std::uint64_t generation = d->Undo().CurrentGeneration();

        host.drc = choose;
        d->Drc().OnDesignRuleCheck();
        host.drc = nullptr;
        EXPECT_EQ(d->Undo().CurrentGeneration(), generation) << "the check recorded a step";
        EXPECT_FALSE(d->IsModified());
        EXPECT_EQ(Groups(*d), groups);
        EXPECT_EQ(BoardConsistency(*d).Differences(), "") << "after the check";
        if (wiringHole) {
            EXPECT_TRUE(wiringHole->IsThroughHole()) << "after the check";
        }
        const std::string after = Saved(*d);
        EXPECT_EQ(testing_support::FirstRecordDifference(before, after), "");
    }
    host.project = project;
}

// The ids of the vias and parts, each once; a repeat or an item without one shows as such.
std::string ViaPartIds(CVELTADoc& d)
{
    std::map<std::uint32_t, int> seen;
    CSheet& viaParts = *d.GetBoard().GetBoardSheet(LAYER_MAX);
    for (int kind : {KIND_VIA, KIND_PART})
        for (POSITION pos = viaParts.GetFirstItemPos(kind); pos;)
            ++seen[viaParts.GetNextItem(kind, pos)->GetID()];
    std::ostringstream out;
    for (const auto& [id, count] : seen)
        if (id == 0 || count > 1)
            out << "id " << id << " on " << count << " items\n";
    return out.str();
}

// A via moved on a board opened from its file is a new item: it takes an id no via or part of
// the file carries.
TEST_F(UneditedTest, AViaMovedOnAnOpenedBoardTakesAnIdNoOtherCarries)
{
    Saved(*RoutedBoard());
    std::unique_ptr<CVELTADoc> d = Reopened();
    ASSERT_EQ(ViaPartIds(*d), "");
    CSheet& viaParts = *d->GetBoard().GetBoardSheet(LAYER_MAX);
    POSITION pos = viaParts.GetFirstViaPos();
    viaParts.GetNextVia(pos);
    CVia* second = viaParts.GetNextVia(pos);
    ASSERT_NE(second, nullptr);
    Selection& select = d->Select();
    d->GetBoard().SetCurrentLayer(LAYER_MAX);
    ASSERT_NE(select.SelectItem(second, LAYER_MAX), nullptr);
    select.OffsetSelection(CDPoint(0, 5), 0, false);
    ASSERT_FALSE(select.IsSelectionUnchanged());
    d->Undo().StoreUndo(SheetSet::Replaced, UndoKind::Replaced);
    d->Undo().StoreUndo(SheetSet::Selection, UndoKind::Replacement);
    select.MoveSetItems(SheetSet::Selection, SheetSet::Board, true, false);
    select.ClearSheets(SheetSet::Replaced, true);
    d->Nets().FollowBoard();
    EXPECT_EQ(ViaPartIds(*d), "");
    for (const bool redo : {false, true}) {
        if (redo)
            d->Undo().OnEditRedo();
        else
            d->Undo().OnEditUndo();
        d->Nets().FollowBoard();
        EXPECT_EQ(ViaPartIds(*d), "") << (redo ? "redone" : "undone");
    }
}

// The items of a copy stay on the board as they were taken (the copy's originals); a copy then
// dropped on them is a new item even though it equals its original: the part takes an id of its
// own (none until the copper links it), not the one its original carries.
TEST_F(UneditedTest, ACopyDroppedOnItsOriginalTakesAnIdOfItsOwn)
{
    Saved(*RoutedBoard());
    std::unique_ptr<CVELTADoc> d = Reopened();
    CSheet& viaParts = *d->GetBoard().GetBoardSheet(LAYER_MAX);
    CPart* u3 = nullptr;
    for (POSITION pos = viaParts.GetFirstPartPos(); pos && !u3;)
        if (CPart* part = viaParts.GetNextPart(pos); part->GetRefName() == "U3")
            u3 = part;
    ASSERT_NE(u3, nullptr);
    const std::uint32_t original = u3->GetID();
    ASSERT_NE(original, 0u);
    Selection& select = d->Select();
    d->GetBoard().SetCurrentLayer(LAYER_MAX);
    ASSERT_NE(select.SelectItem(u3, LAYER_MAX), nullptr);
    // The originals stay, then a copy goes down where they are.
    select.MoveSetItems(SheetSet::Selection, SheetSet::Board, false, false);
    select.MoveSetItems(SheetSet::Selection, SheetSet::Board, false, false);
    select.ClearSheets(SheetSet::Selection, true);
    select.ClearSheets(SheetSet::Replaced, true);
    d->Nets().FollowBoard();
    std::vector<std::uint32_t> ids;
    for (POSITION pos = viaParts.GetFirstPartPos(); pos;)
        if (CPart* part = viaParts.GetNextPart(pos); part->GetRefName() == "U3")
            ids.push_back(part->GetID());
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], original);
    EXPECT_NE(ids[1], original);
}

} // namespace round_trip
