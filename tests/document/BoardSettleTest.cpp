// The end of a step brings the copper groups, the terminal links and the rubber lines up to date,
// with or without a net list: a part moved onto a routed track is linked to it, the groups that lost
// their last copper go, and a net cut on one layer shows its rubber line between the terminals it
// reaches through vias on another. The oracle is the saved board opened afresh and rebuilt from
// scratch.

#include "document/SheetSet.h"
#include "document/VELTADoc.h"
#include "document/board/Board.h"
#include "document/check/BoardConsistency.h"
#include "document/nets/NetBinding.h"
#include "document/select/Selection.h"
#include "document/undo/UndoKind.h"
#include "document/undo/UndoStore.h"
#include "model/geometry/DPoint.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Ter.h"
#include "model/items/Via.h"
#include "model/net/NetLine.h"
#include "model/sheet/Sheet.h"
#include "platform/Numbers.h"
#include "tests/document/RoutedBoardFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace settle_test {

using routed_board::kBottom;
using routed_board::kTop;
using routed_board::PartNamed;

// A group by where its copper lies: the centres of its members, sorted; "{}" when it has none.
std::string GroupText(CNetLine& group)
{
    std::vector<std::string> members;
    group.VisitMembers([&](CItemBase* member, CItemBase*) {
        const CDPoint at = member->GetBoundingRect().CenterPoint();
        members.push_back(platform::Format("(%.3f,%.3f)", at.x, at.y));
        return true;
    });
    std::sort(members.begin(), members.end());
    std::string text = platform::Format("w%d{", group.GetWLayer());
    for (const std::string& member : members)
        text += member;
    return text + "}";
}

// What the derived state says, by where the copper lies: each wiring layer's groups, each
// terminal's links, and the nets' rubber lines.
struct Derived
{
    std::multiset<std::string> groups;
    std::map<std::string, std::set<std::string>> links; // "U1/2" -> its groups
    std::string rubber;                                 // one net a line

    bool operator==(const Derived&) const = default;
};

Derived DerivedOf(CVELTADoc& d)
{
    Derived derived;
    for (const std::uint8_t layer : d.GetBoard().GetLayerStack().wireLayers) {
        CSheet& sheet = *d.GetBoard().GetBoardSheet(layer);
        for (auto pos = sheet.GetFirstNetLinePos(); pos;)
            derived.groups.insert(GroupText(*sheet.GetNextNetLine(pos)));
    }
    CSheet& parts = *d.GetBoard().GetBoardSheet(LAYER_MAX);
    for (POSITION pos = parts.GetFirstPartPos(); pos;) {
        CPart* part = parts.GetNextPart(pos);
        for (POSITION t = part->GetFirstTerPos(); t;) {
            CTer* ter = part->GetNextTer(t);
            std::set<std::string>& links = derived.links[part->GetRefName() + "/" + ter->GetNo()];
            for (CTer::NetLinePos l = ter->GetFirstNetLinePos(); l;)
                links.insert(GroupText(*ter->GetNextNetLine(l)));
        }
    }
    derived.rubber = BoardConsistency::RubberLineText(d.GetBoard());
    return derived;
}

void PrintTo(const Derived& derived, std::ostream* out)
{
    *out << "groups:";
    for (const std::string& group : derived.groups)
        *out << " " << group;
    *out << "\nlinks:";
    for (const auto& [ter, links] : derived.links) {
        *out << " " << ter << "->";
        for (const std::string& link : links)
            *out << link;
    }
    *out << "\nrubber lines:\n" << derived.rubber;
}

struct SettleRow
{
    const char* name;
    bool nets;                                    // the project's net list in use
    std::function<void(CVELTADoc&)> edit;         // one step of the document
    std::function<void(const Derived&)> expectOf; // what the step must have left
};

CLine* LineFrom(CSheet& sheet, const CDPoint& start)
{
    for (POSITION pos = sheet.GetFirstLinePos(); pos;)
        if (CLine* line = sheet.GetNextLine(pos); line->GetStartPoint() == start)
            return line;
    return nullptr;
}

CVia* ViaAt(CVELTADoc& d, const CDPoint& at)
{
    CSheet& vias = *d.GetBoard().GetBoardSheet(LAYER_MAX);
    for (POSITION pos = vias.GetFirstViaPos(); pos;)
        if (CVia* via = vias.GetNextVia(pos); via->GetPoint() == at)
            return via;
    return nullptr;
}

// U3 (its net unrouted) taken up and put down with both pins on net A's track along y = 3.
void MoveU3OntoTrack(CVELTADoc& d)
{
    CItemBase* picked = d.Select().SelectItem(PartNamed(d, "U3"), LAYER_MAX);
    ASSERT_NE(picked, nullptr);
    d.Undo().StoreUndo(SheetSet::Replaced, UndoKind::Replaced);
    static_cast<CPart*>(picked)->Offset(CDPoint(-45, -7));
    d.Undo().StoreUndo(SheetSet::Selection, UndoKind::Replacement);
    d.Select().EndEdit();
}

// Net B's copper deleted, its tracks taken up before its vias: the vias are the last members of
// their groups to leave.
void DeleteNetB(CVELTADoc& d)
{
    CSheet& top = *d.GetBoard().GetBoardSheet(kTop);
    CSheet& bottom = *d.GetBoard().GetBoardSheet(kBottom);
    ASSERT_NE(d.Select().SelectItem(LineFrom(top, CDPoint(15, 10)), kTop), nullptr);
    ASSERT_NE(d.Select().SelectItem(LineFrom(top, CDPoint(45, 50)), kTop), nullptr);
    ASSERT_NE(d.Select().SelectItem(LineFrom(bottom, CDPoint(15, 50)), kBottom), nullptr);
    ASSERT_NE(d.Select().SelectItem(ViaAt(d, CDPoint(15, 50)), LAYER_MAX), nullptr);
    ASSERT_NE(d.Select().SelectItem(ViaAt(d, CDPoint(45, 50)), LAYER_MAX), nullptr);
    d.Undo().StoreUndo(SheetSet::Replaced, UndoKind::Replaced);
    d.Select().ClearSheets(SheetSet::Selection, true);
    d.Select().EndEdit();
}

// A track of net A taken up and put down apart from every copper, in one step: its group falls in
// two as it leaves, and it comes back as copper of its own.
void MoveNetATrackAway(CVELTADoc& d)
{
    CItemBase* picked =
        d.Select().SelectItem(LineFrom(*d.GetBoard().GetBoardSheet(kTop), CDPoint(10, 3)), kTop);
    ASSERT_NE(picked, nullptr);
    d.Undo().StoreUndo(SheetSet::Replaced, UndoKind::Replaced);
    static_cast<CLine*>(picked)->Offset(CDPoint(0, 60));
    d.Undo().StoreUndo(SheetSet::Selection, UndoKind::Replacement);
    d.Select().EndEdit();
}

// Net B's track on the solder side deleted: the groups it leaves there hold no terminal, only the
// vias up to the component side's tracks that do.
void DeleteNetBSolderTrack(CVELTADoc& d)
{
    ASSERT_NE(d.Select().SelectItem(LineFrom(*d.GetBoard().GetBoardSheet(kBottom), CDPoint(15, 50)), kBottom),
              nullptr);
    d.Undo().StoreUndo(SheetSet::Replaced, UndoKind::Replaced);
    d.Select().ClearSheets(SheetSet::Selection, true);
    d.Select().EndEdit();
}

// Everything taken up at once (as Ctrl+A takes it: each layer's sheet whole, with its groups) and
// put down 2.54 mm further, in one step: all copper comes back changed, without ids, on a board
// that has no group left.
void MoveEverything(CVELTADoc& d)
{
    d.Select().ClearSheets(SheetSet::Replaced, true);
    d.Select().MoveSetItems(SheetSet::Board, SheetSet::Replaced, false, false);
    d.Select().MoveSetItems(SheetSet::Board, SheetSet::Selection, true, false);
    ASSERT_FALSE(d.Select().IsSelectionEmpty());
    d.Undo().StoreUndo(SheetSet::Replaced, UndoKind::Replaced);
    for (int layer = 0; layer <= LAYER_MAX; ++layer)
        if (CSheet* sheet = d.GetBoard().GetSelectionSheet(layer))
            sheet->OffsetItem(CDPoint(2.54, 0), 1);
    d.Undo().StoreUndo(SheetSet::Selection, UndoKind::Replacement);
    d.Select().EndEdit();
}

class BoardSettleTest : public RoutedBoardFixture, public testing::WithParamInterface<SettleRow>
{
};

// The board after one step is the board its saved file gives, opened afresh and rebuilt: the same
// groups of copper and the same terminal links; undone, again.
TEST_P(BoardSettleTest, AStepLeavesTheGroupsAndLinksOfARebuild)
{
    const SettleRow& row = GetParam();
    std::unique_ptr<CVELTADoc> d = OpenedBoard(row.nets);
    ASSERT_EQ(d->Nets().IsNetsOn(), row.nets);

    row.edit(*d);
    ASSERT_TRUE(d->Select().IsSelectionEmpty());
    const Derived live = DerivedOf(*d);
    row.expectOf(live);
    static_cast<void>(Saved(*d));
    std::unique_ptr<CVELTADoc> fresh = Reopened();
    BoardConsistency::RebuildFromScratch(*fresh);
    EXPECT_EQ(live, DerivedOf(*fresh));

    d->Undo().OnEditUndo();
    const Derived undone = DerivedOf(*d);
    static_cast<void>(Saved(*d));
    fresh = Reopened();
    BoardConsistency::RebuildFromScratch(*fresh);
    EXPECT_EQ(undone, DerivedOf(*fresh)) << "undone";
}

// Both of U3's terminals are linked to net A's group on the component side.
void U3OnNetA(const Derived& derived)
{
    for (const char* ter : {"U3/1", "U3/2"}) {
        const auto links = derived.links.find(ter);
        ASSERT_NE(links, derived.links.end()) << ter;
        ASSERT_EQ(links->second.size(), 1u) << ter;
        EXPECT_EQ(*links->second.begin(), *derived.links.at("U1/1").begin()) << ter;
    }
}

void NoEmptyGroup(const Derived& derived)
{
    for (const std::string& group : derived.groups)
        EXPECT_EQ(group.find("{}"), std::string::npos) << group;
}

// Net A's pins on the component side are in two groups, and the track taken away in a third.
void NetACut(const Derived& derived)
{
    EXPECT_NE(*derived.links.at("U1/1").begin(), *derived.links.at("U2/1").begin());
    EXPECT_EQ(derived.groups.count("w1{(25.000,63.000)}"), 1u);
}

// The board stays grouped: every wiring layer's copper is in groups again.
void StillGrouped(const Derived& derived)
{
    EXPECT_GE(derived.groups.size(), 4u);
    NoEmptyGroup(derived);
}

// Net B's one rubber line joins U1's pin 2 and U2's.
void NetBRubberLine(const Derived& derived)
{
    EXPECT_NE(derived.rubber.find("B: (15,10)-(45,10)\n"), std::string::npos) << derived.rubber;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BoardSettleTest,
    testing::Values(SettleRow{"APartMovedOntoATrackWithoutNets", false, MoveU3OntoTrack, U3OnNetA},
                    SettleRow{"APartMovedOntoATrackWithNets", true, MoveU3OntoTrack, U3OnNetA},
                    SettleRow{"ANetDeletedWithoutNets", false, DeleteNetB, NoEmptyGroup},
                    SettleRow{"ANetDeletedWithNets", true, DeleteNetB, NoEmptyGroup},
                    SettleRow{"ATrackMovedOffItsNetWithoutNets", false, MoveNetATrackAway, NetACut},
                    SettleRow{"ATrackMovedOffItsNetWithNets", true, MoveNetATrackAway, NetACut},
                    SettleRow{"ASolderSideTrackDeletedWithNets", true, DeleteNetBSolderTrack,
                              NetBRubberLine},
                    SettleRow{"EverythingTakenUpAndMovedWithoutNets", false, MoveEverything, StillGrouped},
                    SettleRow{"EverythingTakenUpAndMovedWithNets", true, MoveEverything, StillGrouped}),
    [](const testing::TestParamInfo<SettleRow>& info) { return std::string(info.param.name); });

} // namespace settle_test
