// The layer sheet's copper groups and net ids: ids for touching copper, groups from ids, the repair
// after loading, id compaction, and what storing, merging and deleting items do to groups.

#include "model/items/Hole.h"
#include "model/items/ItemBase.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Ter.h"
#include "model/items/Via.h"
#include "model/net/NetLine.h"
#include "model/sheet/CopperGroups.h"
#include "model/sheet/HoleOnCopper.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/TerminalLinks.h"
#include "tests/support/ContactFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Put back as one item of a selection: what waits joins once the item is back.
CItemBase* PutBackNow(CSheet& sheet, const CItemBase& item)
{
    std::vector<CItemBase*> waiting;
    CItemBase* stored = CopperGroups(sheet).PutBack(item, waiting);
    for (CItemBase* held : waiting)
        CopperGroups(sheet).JoinWaiting(held);
    return stored;
}

using namespace testing_support;

constexpr int kViaNo = 1;
constexpr std::uint32_t W = 1; // W-layer of the top board sheet (wiring position 1, layer 0)

class SheetNetTest : public ContactTest
{
protected:
    SheetNetTest()
    {
        tagVIA via;
        via.drill = 0.6;
        // Lands of the first (sheet bits 0x2) and last (0x4) wiring layers: wired and unwired.
        via.lands[0] = via.lands[10] = T_PAD1;
        via.lands[1] = via.lands[11] = T_PAD;
        doc.viaTable[kViaNo] = via;
        doc.viaLand = doc.viaDisplay = doc.viaOuter = 0.5;
        top.SetSheetType(SHEET_BOARD);
        bottom.SetSheetType(SHEET_BOARD);
        viaPart.SetSheetType(SHEET_BOARD_VIAPART);
        doc.boardSheets[0] = &top;
        doc.boardSheets[1] = &bottom;
        doc.boardSheets[LAYER_MAX] = &viaPart;
        doc.currentLayer = 5; // no hole sheet
    }

    static CNetLine* Find(CSheet& sheet, int id)
    {
        for (auto pos = sheet.GetFirstNetLinePos(); pos;) {
            CNetLine* g = sheet.GetNextNetLine(pos);
            if (g->GetID() == static_cast<std::uint32_t>(id))
                return g;
        }
        return nullptr;
    }
    static std::vector<std::uint32_t> LineIds(CSheet& sheet)
    {
        std::vector<std::uint32_t> ids;
        for (POSITION pos = sheet.GetFirstLinePos(); pos;)
            ids.push_back(sheet.GetNextLine(pos)->GetID());
        return ids;
    }
    static std::vector<std::uint32_t> GroupIds(CSheet& sheet)
    {
        std::vector<std::uint32_t> ids;
        for (auto pos = sheet.GetFirstNetLinePos(); pos;)
            ids.push_back(sheet.GetNextNetLine(pos)->GetID());
        return ids;
    }
    // Groups of copper without ids, as a check makes them.
    void Connect(CSheet& sheet)
    {
        CopperGroups(sheet).ResetNetID();
        CopperGroups(sheet).MakeRubberGroup();
    }

    // Declared before the via and part sheet, which unlinks its vias from them when it goes first.
    CSheet top{1, 0x3, 0, &doc};    // wiring, first layer
    CSheet bottom{2, 0x5, 1, &doc}; // wiring, last layer
    CSheet viaPart{0, 0, LAYER_MAX, &doc};
};

// --- Ids ---

TEST_F(SheetNetTest, TouchingCopperSharesOneIdInListOrder)
{
    // Two chains that touch each other, then a separate line.
    top.NewLine({0, 0}, {10, 0}, T_LINE, 0);
    top.NewLine({20, 20}, {30, 20}, T_LINE, 0);
    top.NewLine({10, 0}, {10, 10}, T_LINE, 0);
    top.NewLine({10, 10}, {20, 20}, T_LINE, 0);
    top.NewLine({50, 0}, {60, 0}, T_LINE, 0);
    EXPECT_EQ(CopperGroups(top).MakeGroup(), W + 512);
    EXPECT_EQ(LineIds(top), (std::vector<std::uint32_t>{W + 256, W + 256, W + 256, W + 256, W + 512}));
}

TEST_F(SheetNetTest, ViasTakeTheIdOfTheirTrackOrOpenTheirOwnGroupLast)
{
    top.NewLine({0, 0}, {10, 0}, T_LINE, 0);
    CVia* onTrack = viaPart.NewVia({10, 0}, kViaNo, 0x1);
    CVia* alone = viaPart.NewVia({40, 40}, kViaNo, 0x1);
    top.NewLine({30, 0}, {35, 0}, T_LINE, 0);
    CopperGroups(top).MakeGroup();
    EXPECT_EQ(onTrack->GetLayerID(1), W + 256);
    EXPECT_NE(onTrack->GetID(), 0u); // an own id from the via and part sheet
    EXPECT_EQ(alone->GetLayerID(1), W + 768);
    EXPECT_EQ(LineIds(top), (std::vector<std::uint32_t>{W + 256, W + 512}));
}

TEST_F(SheetNetTest, ATrackThroughAViaJoinsTheOtherTrackOnThatLayer)
{
    top.NewLine({0, 0}, {10, 0}, T_LINE, 0);
    viaPart.NewVia({10, 0}, kViaNo, 0x1);
    top.NewLine({10.3, 0}, {20, 0}, T_LINE, 0); // reaches the via's land, not the first track
    CopperGroups(top).MakeGroup();
    EXPECT_EQ(LineIds(top), (std::vector<std::uint32_t>{W + 256, W + 256}));
}

TEST_F(SheetNetTest, NextIdAndRenaming)
{
    CLand land({0, 0}, T_PAD);
    top.SetNetIDCounter(W + 256);
    CopperGroups(top).SetNextNetID(&land);
    EXPECT_EQ(land.GetID(), W + 512);
    EXPECT_EQ(top.GetNetIDCounter(), W + 512);
    CopperGroups(top).SetNextNetID(&bottom); // a sheet: the counter starts again
    EXPECT_EQ(top.GetNetIDCounter(), 0u);
}

// --- Groups ---

TEST_F(SheetNetTest, GroupsAreBuiltFromIdsAndNewCopperJoinsTheGroupItTouches)
{
    top.NewLine({0, 0}, {10, 0}, T_LINE, 0);
    top.NewLine({10, 0}, {10, 10}, T_LINE, 0);
    top.NewLine({50, 0}, {60, 0}, T_LINE, 0);
    Connect(top);
    ASSERT_EQ(GroupIds(top), (std::vector<std::uint32_t>{W + 256, W + 512}));
    EXPECT_EQ(Find(top, W + 256)->GetCount(1), 2u);
    EXPECT_EQ(top.GetNetIDCounter(), W + 512);

    // A track that bridges both groups: the first absorbs the second and the new track.
    top.NewLine({10, 10}, {50, 0}, T_LINE, 0);
    CopperGroups(top).MakeRubberGroup();
    ASSERT_EQ(GroupIds(top), (std::vector<std::uint32_t>{W + 256}));
    EXPECT_EQ(Find(top, W + 256)->GetCount(1), 4u);
    EXPECT_EQ(LineIds(top), (std::vector<std::uint32_t>(4, W + 256)));
    EXPECT_EQ(top.GetNetIDCounter(), W + 256); // the absorbed group had the last id

    // A track that touches nothing makes a group of its own.
    top.NewLine({90, 90}, {95, 90}, T_LINE, 0);
    CopperGroups(top).MakeRubberGroup();
    EXPECT_EQ(GroupIds(top), (std::vector<std::uint32_t>{W + 256, W + 512}));
}

TEST_F(SheetNetTest, ResetClearsEveryIdAndDeletesTheGroups)
{
    top.NewLine({0, 0}, {10, 0}, T_LINE, 0);
    CVia* via = viaPart.NewVia({10, 0}, kViaNo, 0x1);
    CHole* hole = top.NewHole({30, 0}, 0.6, true, 0, 0, 0);
    hole->SetLayerID(0x501, 1);
    hole->SetID(0x501);
    Connect(top);
    ASSERT_EQ(top.GetNetLineCount(), 1);
    ASSERT_NE(via->GetLayerID(1), 0u);

    CopperGroups(viaPart).ResetNetID();
    EXPECT_EQ(via->GetLayerID(1), 0u);
    EXPECT_EQ(via->GetID(), 0u);
    CopperGroups(top).ResetNetID();
    EXPECT_EQ(LineIds(top), (std::vector<std::uint32_t>{0}));
    EXPECT_EQ(hole->GetID(), 0u);
    EXPECT_EQ(hole->GetLayerID(1), 0u);
    EXPECT_EQ(top.GetNetLineCount(), 0);
    EXPECT_EQ(top.GetNetIDCounter(), W);
}

TEST_F(SheetNetTest, GroupsAreRebuiltFromLoadedIds)
{
    CLine* a = top.NewLine({0, 0}, {10, 0}, T_LINE, 0);
    CLine* b = top.NewLine({10, 0}, {10, 10}, T_LINE, 0);
    CLine* c = top.NewLine({50, 0}, {60, 0}, T_LINE, 0);
    CLine* d = top.NewLine({70, 0}, {80, 0}, T_LINE, 0);
    CVia* via = viaPart.NewVia({10, 10}, kViaNo, 0x1);
    a->SetID(W + 0x300);
    b->SetID(W + 0x300);
    c->SetID(W + 0x900);
    d->SetID(0x100); // 256 or less: no id
    via->SetLayerID(W + 0x300, 1);
    CopperGroups(top).CorrectID2NetLine();
    EXPECT_EQ(GroupIds(top), (std::vector<std::uint32_t>{W + 0x300, W + 0x900}));
    EXPECT_EQ(Find(top, W + 0x300)->GetCount(1), 2u);
    EXPECT_EQ(Find(top, W + 0x300)->GetCount(5), 1u);
    EXPECT_EQ(d->GetID(), 0u);
    EXPECT_EQ(top.GetNetIDCounter(), W + 0x900);
}

TEST_F(SheetNetTest, ALayerMovedInTheStackGetsItsIdsRewrittenOnLoad)
{
    CLine* a = top.NewLine({0, 0}, {10, 0}, T_LINE, 0);
    CVia* via = viaPart.NewVia({10, 0}, kViaNo, 0x1);
    a->SetID(0x302); // made when the layer was W-layer 2
    via->SetLayerID(0x302, 1);
    EXPECT_EQ(CopperGroups(top).GetWLayerFromID(), 2u);
    CopperGroups(top).CorrectID2NetLine();
    EXPECT_EQ(a->GetID(), 0x301u);
    EXPECT_EQ(GroupIds(top), (std::vector<std::uint32_t>{0x301}));
    // The vias' ids were of the old layer: they are not taken into the groups.
    EXPECT_EQ(Find(top, 0x301)->GetCount(5), 0u);

    CSheet empty(3, 0x1, 2, &doc);
    EXPECT_EQ(CopperGroups(empty).GetWLayerFromID(), 3u);
}

TEST_F(SheetNetTest, GarbageCollectionRenumbersOnlyMoreThanTenGroups)
{
    std::vector<CLine*> lines;
    for (int i = 0; i < 11; ++i) {
        CLine* line = top.NewLine({i * 10.0, 0}, {i * 10.0 + 1, 0}, T_LINE, 0);
        // Ids up to W + 20 x 256, in no particular order.
        line->SetID(W + 256u * static_cast<std::uint32_t>(i == 3 ? 20 : (i * 7) % 11 + 1 + (i > 5 ? 9 : 0)));
        lines.push_back(line);
    }
    CopperGroups(top).CorrectID2NetLine();
    ASSERT_EQ(top.GetNetLineCount(), 11);
    ASSERT_EQ(top.GetNetIDCounter(), W + 20 * 256);
    CopperGroups(top).GerbageNetLine();
    std::vector<std::uint32_t> expected;
    for (std::uint32_t k = 1; k <= 11; ++k)
        expected.push_back(W + 256 * k);
    EXPECT_EQ(GroupIds(top), expected);
    EXPECT_EQ(top.GetNetIDCounter(), W + 11 * 256);
    for (CLine* line : lines)
        EXPECT_TRUE(Find(top, static_cast<int>(line->GetID())) != nullptr);

    // Ten groups: nothing at all.
    CSheet ten(1, 0x1, 0, &doc);
    ten.SetSheetType(SHEET_BOARD);
    for (int i = 0; i < 10; ++i)
        ten.NewLine({i * 10.0, 0}, {i * 10.0 + 1, 0}, T_LINE, 0)->SetID(W + 256u * (2u * i + 3));
    CopperGroups(ten).CorrectID2NetLine();
    CopperGroups(ten).GerbageNetLine();
    EXPECT_EQ(GroupIds(ten).back(), W + 256u * 21);
}

// Ids freed below the top of more than ten groups are closed as an open closes them (so that a
// board saved and opened again keeps its ids), and the moves undone give back the ids as they were;
// ten groups, or none freed, move nothing.
TEST_F(SheetNetTest, FreedIdsBelowTheTopAreClosedAsAnOpenClosesThemAndOpenedAgainByUndo)
{
    struct Row
    {
        int groups;
        std::vector<int> deleted; // by index, each a group of its own
        std::vector<CopperGroups::IdMove> moves;
    };
    const auto id = [](int k) { return W + 256u * static_cast<std::uint32_t>(k); };
    const Row rows[] = {
        {13, {2}, {{id(13), id(2)}}},
        {13, {2, 5}, {{id(12), id(2)}, {id(13), id(5)}}},
        {13, {12}, {{id(13), id(12)}}},
        // The top one gone: the counter comes down, nothing moves.
        {13, {13}, {}},
        {11, {3}, {}},
        {12, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.groups << " groups");
        CSheet sheet(1, 0x3, 0, &doc);
        sheet.SetSheetType(SHEET_BOARD);
        std::vector<CLine*> lines;
        for (int i = 0; i < row.groups; ++i)
            lines.push_back(sheet.NewLine({i * 10.0, 0}, {i * 10.0 + 1, 0}, T_LINE, 0));
        Connect(sheet);
        ASSERT_EQ(sheet.GetNetLineCount(), row.groups);
        std::vector<CLine*> stay;
        for (int i = 0; i < row.groups; ++i)
            if (std::find(row.deleted.begin(), row.deleted.end(), i + 1) == row.deleted.end())
                stay.push_back(lines[static_cast<std::size_t>(i)]);
        for (const int k : row.deleted)
            ASSERT_EQ(sheet.DeleteLine(CLine(*lines[static_cast<std::size_t>(k - 1)])), 1);
        CopperGroups(sheet).DropEmptyGroups();
        std::vector<std::uint32_t> before;
        for (CLine* line : stay)
            before.push_back(line->GetID());

        const std::vector<CopperGroups::IdMove> moves = CopperGroups(sheet).CloseIdGaps();
        ASSERT_EQ(moves.size(), row.moves.size());
        for (std::size_t m = 0; m < moves.size(); ++m) {
            EXPECT_EQ(moves[m].from, row.moves[m].from);
            EXPECT_EQ(moves[m].to, row.moves[m].to);
        }
        // What an open of the board does to its ids now changes nothing.
        std::vector<std::uint32_t> closed;
        for (CLine* line : stay)
            closed.push_back(line->GetID());
        CopperGroups(sheet).SortNetLine();
        CopperGroups(sheet).GerbageNetLine();
        for (std::size_t i = 0; i < stay.size(); ++i) {
            EXPECT_EQ(stay[i]->GetID(), closed[i]);
            EXPECT_NE(Find(sheet, static_cast<int>(closed[i])), nullptr);
        }
        if (sheet.GetNetLineCount() > 10) {
            EXPECT_EQ(sheet.GetNetIDCounter(), id(sheet.GetNetLineCount()));
        }

        CopperGroups(sheet).ReopenIdGaps(moves);
        for (std::size_t i = 0; i < stay.size(); ++i) {
            EXPECT_EQ(stay[i]->GetID(), before[i]);
            EXPECT_EQ(Find(sheet, static_cast<int>(before[i]))->GetCount(1), 1u);
        }
        // A group made next takes an id past every one.
        EXPECT_GE(sheet.GetNetIDCounter(), *std::max_element(before.begin(), before.end()));
    }

    // A group renamed in place frees its id without the list knowing: the ids below the top are
    // looked at one by one.
    CSheet sheet(1, 0x3, 0, &doc);
    sheet.SetSheetType(SHEET_BOARD);
    for (int i = 0; i < 12; ++i)
        sheet.NewLine({i * 10.0, 0}, {i * 10.0 + 1, 0}, T_LINE, 0);
    Connect(sheet);
    Find(sheet, static_cast<int>(id(3)))->SetID(id(20));
    sheet.SetNetIDCounter(id(20));
    const std::vector<CopperGroups::IdMove> moves = CopperGroups(sheet).CloseIdGaps();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].from, id(20));
    EXPECT_EQ(moves[0].to, id(3));
    EXPECT_EQ(sheet.GetNetIDCounter(), id(12));
}

// A group made only of vias not wired on the layer is not in the board file there (a via keeps its
// ids only on its wired layers): an open numbers the groups the file shows first, closed up where
// more than ten, and such groups after them in the order of their vias. The step's end numbers
// them so, and the moves undone give the ids back.
TEST_F(SheetNetTest, GroupsTheFileCannotShowFollowTheOthersInTheOrderOfTheirVias)
{
    const auto id = [](int k) { return W + 256u * static_cast<std::uint32_t>(k); };
    struct Row
    {
        int lines;
        int deleted;          // a line's group taken out (1-based), or 0
        bool swapVias;        // the two vias' groups exchange ids first, as in-place renames would
        // A via not wired here on the first line, before the others: the file keeps no id of it
        // here either, so an open's fill numbers it with them, and it joins the line's group.
        bool viaOnCopper;
        std::uint32_t viaIds[2];
        std::uint32_t counter;
    };
    const Row rows[] = {
        // Twelve shown after the delete: the via groups go past them, the top line into the gap.
        {13, 2, false, false, {id(13), id(14)}, id(14)},
        // Ten shown: their ids stay, the vias come right after the highest.
        {11, 5, false, false, {id(12), id(13)}, id(13)},
        {11, 11, false, false, {id(11), id(12)}, id(12)},
        // Out of via order: put back in it.
        {12, 0, true, false, {id(13), id(14)}, id(14)},
        // The id the via on copper took in the open is not used again.
        {13, 2, false, true, {id(14), id(15)}, id(15)},
        {11, 5, false, true, {id(13), id(14)}, id(14)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.lines << " lines, line " << row.deleted << " deleted"
                                          << (row.viaOnCopper ? ", a via on copper" : ""));
        CSheet sheet(1, 0x3, 0, &doc);
        sheet.SetSheetType(SHEET_BOARD);
        doc.boardSheets[0] = &sheet;
        std::vector<CLine*> lines;
        for (int i = 0; i < row.lines; ++i)
            lines.push_back(sheet.NewLine({i * 10.0, 0}, {i * 10.0 + 1, 0}, T_LINE, 0));
        CVia* onCopper = row.viaOnCopper ? viaPart.NewVia({0.5, 0}, kViaNo, 0x2) : nullptr;
        // Wired on the last layer only, touching nothing here.
        CVia* first = viaPart.NewVia({0, 40}, kViaNo, 0x2);
        CVia* second = viaPart.NewVia({20, 40}, kViaNo, 0x2);
        Connect(sheet);
        CopperGroups(sheet).CloseIdGaps();
        if (row.deleted != 0) {
            ASSERT_EQ(sheet.DeleteLine(CLine(*lines[static_cast<std::size_t>(row.deleted - 1)])), 1);
            lines.erase(lines.begin() + row.deleted - 1);
        }
        if (row.swapVias) {
            const std::uint32_t a = first->GetLayerID(1), b = second->GetLayerID(1);
            CNetLine* groupA = Find(sheet, static_cast<int>(a));
            CNetLine* groupB = Find(sheet, static_cast<int>(b));
            groupA->SetID(id(40));
            groupB->SetID(a);
            groupA->SetID(b);
        }
        CopperGroups(sheet).DropEmptyGroups();
        std::vector<std::uint32_t> before;
        for (CLine* line : lines)
            before.push_back(line->GetID());
        const std::uint32_t viasBefore[2] = {first->GetLayerID(1), second->GetLayerID(1)};

        const std::vector<CopperGroups::IdMove> moves = CopperGroups(sheet).CloseIdGaps();
        std::vector<std::uint32_t> shown;
        for (CLine* line : lines)
            shown.push_back(line->GetID());
        std::sort(shown.begin(), shown.end());
        if (lines.size() > 10) {
            for (std::size_t k = 0; k < shown.size(); ++k)
                EXPECT_EQ(shown[k], id(static_cast<int>(k + 1)));
        } else {
            std::vector<std::uint32_t> kept = before;
            std::sort(kept.begin(), kept.end());
            EXPECT_EQ(shown, kept);
        }
        EXPECT_EQ(first->GetLayerID(1), row.viaIds[0]);
        EXPECT_EQ(second->GetLayerID(1), row.viaIds[1]);
        EXPECT_EQ(sheet.GetNetIDCounter(), row.counter);
        for (CLine* line : lines)
            EXPECT_EQ(Find(sheet, static_cast<int>(line->GetID()))->GetCount(1), 1u);
        // Nothing changed since: nothing moves.
        EXPECT_TRUE(CopperGroups(sheet).CloseIdGaps().empty());

        CopperGroups(sheet).ReopenIdGaps(moves);
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i]->GetID(), before[i]);
        EXPECT_EQ(first->GetLayerID(1), viasBefore[0]);
        EXPECT_EQ(second->GetLayerID(1), viasBefore[1]);
        ASSERT_EQ(viaPart.DeleteVia(CVia(*first)), 1);
        ASSERT_EQ(viaPart.DeleteVia(CVia(*second)), 1);
        if (onCopper) {
            EXPECT_EQ(onCopper->GetLayerID(1), lines[0]->GetID());
            ASSERT_EQ(viaPart.DeleteVia(CVia(*onCopper)), 1);
        }
        doc.boardSheets[0] = &top;
    }
}

// New copper that meets several groups takes them into one, and taking it away again splits them,
// the pieces taking new ids: the merges noted on the way give each piece back the id it had, as
// an undo of the step must leave the board as it was before.
TEST_F(SheetNetTest, GroupsAMergeTookInGetTheirIdsBackWhenTheCopperGoes)
{
    struct Row
    {
        const char* what;
        double from, to; // the new line along the row of short lines at 0, 10, 20, 30
    };
    const Row rows[] = {
        {"two groups below the top", 10.5, 20.5},
        {"the top one and the one below it", 20.5, 30.5},
        {"three groups", 0.5, 20.5},
        {"every group", 0.5, 30.5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CSheet sheet(1, 0x3, 0, &doc);
        sheet.SetSheetType(SHEET_BOARD);
        doc.boardSheets[0] = &sheet;
        std::vector<CLine*> lines;
        for (int i = 0; i < 4; ++i)
            lines.push_back(sheet.NewLine({i * 10.0, 0}, {i * 10.0 + 1, 0}, T_LINE, 0));
        Connect(sheet);
        (void)sheet.NetLines().TakeMerges();
        std::vector<std::uint32_t> before;
        for (CLine* line : lines)
            before.push_back(line->GetID());

        CLine* added = sheet.NewLine({row.from, 0}, {row.to, 0}, T_LINE, 0);
        CopperGroups(sheet).MakeRubberGroup();
        const std::vector<CNetLineList::Merge> merges = sheet.NetLines().TakeMerges();
        ASSERT_FALSE(merges.empty());
        const std::uint64_t addedBefore = sheet.NetLines().AddedCount();
        ASSERT_EQ(sheet.DeleteLine(CLine(*added)), 1);
        CopperGroups(sheet).UndoMerges(merges, addedBefore);
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i]->GetID(), before[i]) << "line " << i;
        // No two pieces share an id.
        std::vector<std::uint32_t> ids = GroupIds(sheet);
        std::erase_if(ids, [&](std::uint32_t id) { return Find(sheet, static_cast<int>(id))->IsEmpty(); });
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
        doc.boardSheets[0] = &top;
    }
}

// New copper that joins one group and is then taken away piece by piece may part the group so that
// its own copper is the piece that leaves with a new id: the join noted on the way gives it back.
TEST_F(SheetNetTest, AGroupJoinedByNewCopperGetsItsIdBackWhenTheCopperGoes)
{
    CSheet sheet(1, 0x3, 0, &doc);
    sheet.SetSheetType(SHEET_BOARD);
    doc.boardSheets[0] = &sheet;
    sheet.NewLine({40, 0}, {41, 0}, T_LINE, 0);
    CLine* own = sheet.NewLine({0, 0}, {1, 0}, T_LINE, 0);
    Connect(sheet);
    (void)sheet.NetLines().TakeMerges();
    const std::uint32_t id = own->GetID();

    // A chain from the group's line: the first link touches it, the others only the chain.
    std::vector<CLine*> chain{sheet.NewLine({1, 0}, {5, 0}, T_LINE, 0), sheet.NewLine({5, 0}, {9, 0}, T_LINE, 0),
                              sheet.NewLine({9, 0}, {13, 0}, T_LINE, 0)};
    CopperGroups(sheet).MakeRubberGroup();
    ASSERT_EQ(chain[2]->GetID(), id);
    const std::vector<CNetLineList::Merge> merges = sheet.NetLines().TakeMerges();
    const std::uint64_t addedBefore = sheet.NetLines().AddedCount();
    for (CLine* link : chain)
        ASSERT_EQ(sheet.DeleteLine(CLine(*link)), 1);
    CopperGroups(sheet).DropEmptyGroups();
    CopperGroups(sheet).UndoMerges(merges, addedBefore);
    EXPECT_EQ(own->GetID(), id);
    doc.boardSheets[0] = &top;
}

TEST_F(SheetNetTest, SortingGroupsAgreesWithThePlainSelectionSort)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 30; ++round) {
        CSheet sheet(1, 0x1, 0, &doc);
        const int n = 1 + static_cast<int>(rng() % 60);
        std::vector<CNetLine*> plain;
        for (int i = 0; i < n; ++i) {
            CNetLine g(W + 256u * static_cast<std::uint32_t>(rng() % 15), 1, 1);
            plain.push_back(sheet.NewNetLine(g));
        }
        // The selection sort as written: the first strictly smallest of the rest comes forward.
        for (std::size_t i = 0; i < plain.size(); ++i) {
            std::size_t best = i;
            for (std::size_t j = i + 1; j < plain.size(); ++j)
                if (plain[j]->GetID() < plain[best]->GetID())
                    best = j;
            std::swap(plain[i], plain[best]);
        }
        auto first = sheet.GetFirstNetLinePos();
        EXPECT_EQ(CopperGroups(sheet).SortNetLine(), 1);
        std::vector<CNetLine*> sorted;
        for (auto pos = sheet.GetFirstNetLinePos(); pos;)
            sorted.push_back(sheet.GetNextNetLine(pos));
        ASSERT_EQ(sorted, plain) << "round " << round;
        EXPECT_TRUE(first == sheet.GetFirstNetLinePos()); // nodes stay where they were
    }
    CSheet none(1, 0x1, 0, &doc);
    EXPECT_EQ(CopperGroups(none).SortNetLine(), 0);
}

// --- Terminals ---

TEST_F(SheetNetTest, TerminalsAreLinkedToTheGroupsTheirPadsTouch)
{
    // A part of two terminals: pad 1 under one track, pad 2 under two tracks that do not touch
    // each other.
    CPart* part = viaPart.NewPart(CPart());
    for (std::uint32_t id : {1u, 2u}) {
        const CDPoint at((id - 1) * 5.0, 0);
        CLand* pad = part->NewLand(at, T_PAD1);
        pad->SetLayerNo(0);
        pad->SetID(id);
        part->NewTer(at, CText(std::to_string(id), at, 0))->SetID(id);
    }
    top.NewLine({0, 0}, {0, 10}, T_LINE, 0);
    top.NewLine({5, 0.4}, {5, 10}, T_LINE, 0);
    top.NewLine({5.4, 0}, {10, 0}, T_LINE, 0);
    Connect(top);
    ASSERT_EQ(GroupIds(top), (std::vector<std::uint32_t>{W + 256, W + 512, W + 768}));

    std::vector<std::uint32_t> shorted;
    TerminalLinks(top).SetTerNetID(part, &shorted);
    POSITION pos = part->GetFirstTerPos();
    CTer* first = part->GetNextTer(pos);
    CTer* second = part->GetNextTer(pos);
    EXPECT_EQ(first->GetDisNetID(), W + 256);
    EXPECT_EQ(second->GetDisNetID(), W + 512);
    EXPECT_EQ(first->GetNetCount(), 1);
    EXPECT_EQ(second->GetNetCount(), 2);
    EXPECT_EQ(Find(top, W + 768)->GetFirstTer(), second); // linked both ways
    // The two groups under one terminal are shorted together through it.
    EXPECT_EQ(shorted, (std::vector<std::uint32_t>{W + 512, W + 768, 0}));
    // The part's pads keep their terminal ids.
    POSITION padPos = part->GetFirstLandPos();
    EXPECT_EQ(part->GetNextLand(padPos)->GetID(), 1u);

    // Deleting the part from the via and part sheet unlinks its terminals from the groups.
    CNetLine* group = Find(top, W + 768);
    EXPECT_EQ(viaPart.DeletePart(CPart(*part)), 1);
    EXPECT_EQ(group->GetCount(9), 0u);
}

// --- Storing, merging and deleting ---

TEST_F(SheetNetTest, DeletingALineOfABoardSheetReformsItsGroupFromTheRest)
{
    CLine* a = top.NewLine({0, 0}, {10, 0}, T_LINE, 0);
    CLine* b = top.NewLine({10, 0}, {10, 10}, T_LINE, 0);
    CLine* c = top.NewLine({50, 0}, {60, 0}, T_LINE, 0);
    CVia* via = viaPart.NewVia({10, 10}, kViaNo, 0x1);
    Connect(top);
    ASSERT_EQ(GroupIds(top), (std::vector<std::uint32_t>{W + 256, W + 512}));
    ASSERT_EQ(via->GetLayerID(1), W + 256);

    // What stays of the group still touches: it keeps the id.
    const CLine gone(*a);
    EXPECT_EQ(top.DeleteLine(gone), 1);
    EXPECT_EQ(GroupIds(top), (std::vector<std::uint32_t>{W + 256, W + 512}));
    EXPECT_EQ(b->GetID(), W + 256);
    EXPECT_EQ(via->GetLayerID(1), W + 256);
    EXPECT_EQ(Find(top, W + 256)->GetCount(1), 1u);
    EXPECT_EQ(c->GetID(), W + 512);
    EXPECT_EQ(top.GetNetIDCounter(), W + 512);

    // Deleting the last group's only line empties it; the step's end drops it and takes the
    // counter back.
    EXPECT_EQ(top.DeleteLine(CLine(*c)), 1);
    EXPECT_EQ(GroupIds(top), (std::vector<std::uint32_t>{W + 256, W + 512}));
    CopperGroups(top).DropEmptyGroups();
    EXPECT_EQ(GroupIds(top), (std::vector<std::uint32_t>{W + 256}));
    EXPECT_EQ(top.GetNetIDCounter(), W + 256);
}

TEST_F(SheetNetTest, DeletingTheMiddleOfATrackSplitsItsGroupAndAPutBackJoinsItAgain)
{
    CLine* left = top.NewLine({0, 0}, {10, 0}, T_LINE, 0);
    CLine* middle = top.NewLine({10, 0}, {20, 0}, T_LINE, 0);
    CLine* right = top.NewLine({20, 0}, {30, 0}, T_LINE, 0);
    CVia* via = viaPart.NewVia({30, 0}, kViaNo, 0x1);
    Connect(top);
    ASSERT_EQ(GroupIds(top), (std::vector<std::uint32_t>{W + 256}));

    // The pieces left apart are groups of their own, the first keeping the id.
    const CLine taken(*middle);
    EXPECT_EQ(top.DeleteLine(CLine(taken)), 1);
    EXPECT_EQ(GroupIds(top), (std::vector<std::uint32_t>{W + 256, W + 512}));
    EXPECT_EQ(left->GetID(), W + 256);
    EXPECT_EQ(right->GetID(), W + 512);
    EXPECT_EQ(via->GetLayerID(1), W + 512);
    EXPECT_EQ(Find(top, W + 512)->GetCount(1), 1u);
    EXPECT_EQ(Find(top, W + 512)->GetCount(5), 1u);

    // Put back with its id, it joins them into one group again, as before.
    ASSERT_NE(PutBackNow(top, taken), nullptr);
    EXPECT_EQ(GroupIds(top), (std::vector<std::uint32_t>{W + 256}));
    EXPECT_EQ(right->GetID(), W + 256);
    EXPECT_EQ(via->GetLayerID(1), W + 256);
    EXPECT_EQ(Find(top, W + 256)->GetCount(1), 3u);
    EXPECT_EQ(top.GetNetIDCounter(), W + 256);
}

// Copper put back with its id to a group whose copper it no longer touches: it waits while the
// rest of the selection comes back. Where the copper joining them comes back after it, it joins its
// group; where none does (what joined them was moved), it comes back as new copper, not as a
// member of a group it does not touch.
TEST_F(SheetNetTest, CopperPutBackToAGroupItDoesNotTouchWaitsForWhatJoinsThem)
{
    // On the first layer the copper joining them comes back; on the last it does not.
    for (CSheet* sheet : {&top, &bottom}) {
        const bool joinerBack = sheet == &top;
        const std::uint32_t id = static_cast<std::uint32_t>(sheet->GetWLayer()) + 256;
        CLine* left = sheet->NewLine({0, 0}, {10, 0}, T_LINE, 0);
        CLine* second = sheet->NewLine({10, 0}, {20, 0}, T_LINE, 0);
        CLine* third = sheet->NewLine({20, 0}, {30, 0}, T_LINE, 0);
        Connect(*sheet);
        ASSERT_EQ(GroupIds(*sheet), (std::vector<std::uint32_t>{id})) << joinerBack;
        // The middle and the right segment taken up (with their ids), the left one stays.
        const CLine middle(*second);
        const CLine right(*third);
        ASSERT_EQ(sheet->DeleteLine(CLine(middle)), 1);
        ASSERT_EQ(sheet->DeleteLine(CLine(right)), 1);

        std::vector<CItemBase*> waiting;
        CItemBase* back = CopperGroups(*sheet).PutBack(right, waiting);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(waiting, (std::vector<CItemBase*>{back})) << joinerBack;
        if (joinerBack) {
            ASSERT_NE(CopperGroups(*sheet).PutBack(middle, waiting), nullptr);
        }
        for (CItemBase* held : waiting)
            CopperGroups(*sheet).JoinWaiting(held);
        EXPECT_EQ(left->GetID(), id) << joinerBack;
        EXPECT_EQ(back->GetID(), joinerBack ? id : 0u) << joinerBack;
        EXPECT_EQ(Find(*sheet, static_cast<int>(id))->GetCount(1), joinerBack ? 3u : 1u) << joinerBack;
    }
}

// A track of 30 segments rising 1 in 2 (a group large enough to be filed for the terminal tests
// when it is re-formed) under the pads of a part: one on segment 5 alone, one on the joint of
// segments 14 and 15, one on segment 25 alone, one beside the track. A segment leaves the board and
// is put back as it was; after each, the groups are what a rebuild of the sheet makes, and no group
// keeps the filing made for the terminal tests (its members may move from then on).
struct LeaveCase
{
    const char* name;
    int segment;
};

class SheetNetLeaveTest : public SheetNetTest, public ::testing::WithParamInterface<LeaveCase>
{
protected:
    // Which lines share a group, each group by the start points of its lines: ids aside, what a
    // rebuild gives.
    using Group = std::vector<double>;
    std::vector<Group> Groups()
    {
        std::vector<Group> groups;
        for (auto pos = top.GetFirstNetLinePos(); pos;) {
            CNetLine* group = top.GetNextNetLine(pos);
            Group starts;
            for (POSITION at = group->GetFirstLinePos(); at;)
                starts.push_back(group->GetNextLine(at)->GetStartPoint().x);
            std::sort(starts.begin(), starts.end());
            groups.push_back(starts);
        }
        std::sort(groups.begin(), groups.end());
        return groups;
    }
    bool NoneFiled()
    {
        for (auto pos = top.GetFirstNetLinePos(); pos;)
            if (top.GetNextNetLine(pos)->GetMemberIndex())
                return false;
        return true;
    }
    // The groups made afresh and the part's terminals linked to those their pads touch.
    void Rebuild(CPart* part)
    {
        Connect(top);
        std::vector<std::uint32_t> shorted;
        TerminalLinks(top).SetTerNetID(part, &shorted);
    }
};

TEST_P(SheetNetLeaveTest, ASegmentLeavingAndComingBackLeavesTheGroupsOfARebuild)
{
    CPart* part = viaPart.NewPart(CPart());
    std::uint32_t id = 0;
    for (double x : {11.0, 30.0, 51.0, 70.0}) {
        ++id;
        const CDPoint at(x, x / 2);
        CLand* pad = part->NewLand(at, T_PAD);
        pad->SetLayerNo(0);
        pad->SetID(id);
        part->NewTer(at, CText(std::to_string(id), at, 0))->SetID(id);
    }
    std::vector<CLine*> segments;
    for (int i = 0; i < 30; ++i)
        segments.push_back(top.NewLine({2.0 * i, 1.0 * i}, {2.0 * i + 2, 1.0 * i + 1}, T_LINE, 0));
    Rebuild(part);
    ASSERT_EQ(top.GetNetLineCount(), 1);
    ASSERT_EQ(top.GetHeadNetLine()->GetCount(9), 3u); // the three pads on the track

    const CLine taken(*segments[static_cast<std::size_t>(GetParam().segment)]);
    ASSERT_EQ(top.DeleteLine(CLine(taken)), 1);
    const std::vector<Group> left = Groups();
    EXPECT_TRUE(NoneFiled());
    Rebuild(part);
    EXPECT_EQ(left, Groups()) << "after the segment left";

    ASSERT_NE(PutBackNow(top, taken), nullptr);
    const std::vector<Group> back = Groups();
    EXPECT_TRUE(NoneFiled());
    Rebuild(part);
    EXPECT_EQ(back, Groups()) << "after the segment came back";
    EXPECT_EQ(back.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(SheetNetTest, SheetNetLeaveTest,
                         ::testing::Values(LeaveCase{"LastSegmentNoSplit", 29},
                                           LeaveCase{"UnderTheFirstPadSplitsItOff", 5},
                                           LeaveCase{"NearTheStartLargePieceAfter", 2},
                                           LeaveCase{"BesideTheJointPad", 14},
                                           LeaveCase{"UnderTheThirdPadLargePieceBefore", 25}),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) { return info.param.name; });

// A track ends on a hole, and a second track, clear of the first, starts on the hole's far side:
// the hole alone joins them. The first track leaving splits the group, and the piece it reached only
// through the hole (the hole first, then the second track) goes on as a group of its own, as a
// rebuild groups it.
TEST_F(SheetNetTest, APieceReachedOnlyThroughAHoleKeepsItsCopperGrouped)
{
    CSheet holes{0, 0x10000, 2, &doc};
    holes.SetSheetType(SHEET_BOARD);
    doc.boardSheets[2] = &holes;
    doc.currentLayer = 2;
    CLine* kept = top.NewLine({0, 0}, {10, 0}, T_LINE, 0);
    const CLine taken(*top.NewLine({10, 0}, {20, 0}, T_LINE, 0));
    CHole* hole = holes.NewHole({20, 0}, 1.0, true, 0, 0, 0);
    CLine* beyond = top.NewLine({20.5, 0}, {30, 0}, T_LINE, 0);
    Connect(top);
    ASSERT_EQ(top.GetNetLineCount(), 1);
    ASSERT_NE(hole->GetLayerID(W), 0u);

    ASSERT_EQ(top.DeleteLine(CLine(taken)), 1);
    for (CLine* line : {kept, beyond}) {
        ASSERT_NE(line->GetID(), 0u) << line->GetStartPoint().x;
        CNetLine* group = Find(top, static_cast<int>(line->GetID()));
        ASSERT_NE(group, nullptr) << line->GetStartPoint().x;
        EXPECT_TRUE(group->HasItem(line)) << line->GetStartPoint().x;
    }
    EXPECT_NE(kept->GetID(), beyond->GetID());
    EXPECT_EQ(hole->GetLayerID(W), beyond->GetID());
    EXPECT_EQ(top.GetNetLineCount(), 2);
    // The hole sheet goes before the fixture's: no group may hold its hole then.
    top.DeleteContents();
    doc.boardSheets[2] = nullptr;
    doc.currentLayer = 5;
}

// Two holes overlap and only the first sits on a track's end: a rebuild reaches the second through
// the first. Both taken up and put back, in either order, the second ends in the track's group:
// coming back first it meets no copper of that group and waits, and the first, joining by its id,
// takes it in.
TEST_F(SheetNetTest, AHoleReachedThroughAnotherJoinsWhicheverComesBackFirst)
{
    CSheet holes{0, 0x10000, 2, &doc};
    holes.SetSheetType(SHEET_BOARD);
    doc.boardSheets[2] = &holes;
    doc.currentLayer = 2;
    for (const bool beyondFirst : {false, true}) {
        CLine* track = top.NewLine({0, 0}, {10, 0}, T_LINE, 0);
        CHole* first = holes.NewHole({10, 0}, 1.0, true, 0, 0, 0);
        CHole* second = holes.NewHole({10.8, 0}, 1.0, true, 0, 0, 0);
        Connect(top);
        const std::uint32_t id = track->GetID();
        ASSERT_NE(id, 0u);
        ASSERT_EQ(second->GetLayerID(W), id) << beyondFirst;
        // Taken up with their ids.
        const CHole onTrack(*first);
        const CHole beyond(*second);

        ASSERT_EQ(holes.DeleteHole(CHole(onTrack)), 1);
        ASSERT_EQ(holes.DeleteHole(CHole(beyond)), 1);
        const std::vector<const CHole*> order =
            beyondFirst ? std::vector{&beyond, &onTrack} : std::vector{&onTrack, &beyond};
        for (const CHole* hole : order)
            ASSERT_NE(PutBackNow(holes, *hole), nullptr) << beyondFirst;
        for (POSITION pos = holes.GetFirstItemPos(KIND_HOLE); pos;) {
            const auto* hole = static_cast<CHole*>(holes.GetNextItem(KIND_HOLE, pos));
            EXPECT_EQ(hole->GetLayerID(W), id) << beyondFirst << " hole at " << hole->GetPoint().x;
        }
        ASSERT_NE(Find(top, static_cast<int>(id)), nullptr);
        EXPECT_EQ(Find(top, static_cast<int>(id))->GetCount(7), 2u) << beyondFirst;
        // The groups go before the holes they hold.
        top.DeleteContents();
        holes.DeleteContents();
    }
    doc.boardSheets[2] = nullptr;
    doc.currentLayer = 5;
}

TEST_F(SheetNetTest, DeletingALineOfASelectionSheetLeavesTheGroups)
{
    CSheet selection(1, 0x1, 0, &doc);
    selection.SetSheetType(SHEET_SELECTION);
    CLine* a = selection.NewLine({0, 0}, {10, 0}, T_LINE, 0);
    CLine* b = selection.NewLine({10, 0}, {10, 10}, T_LINE, 0);
    a->SetID(W + 256);
    b->SetID(W + 256);
    CopperGroups(selection).CorrectID2NetLine();
    ASSERT_EQ(selection.GetNetLineCount(), 1);
    CNetLine* group = selection.GetHeadNetLine();
    group->RemoveItem(a); // the group no longer refers to the line that goes

    EXPECT_EQ(selection.DeleteLine(CLine(*a)), 1);
    EXPECT_EQ(selection.GetNetLineCount(), 1);
    EXPECT_EQ(b->GetID(), W + 256);
    EXPECT_EQ(group->GetCount(1), 1u);
}

TEST_F(SheetNetTest, DeletingAViaTakesItOutOfTheGroupsOfEveryWiringLayer)
{
    top.NewLine({0, 0}, {10, 0}, T_LINE, 0);
    bottom.NewLine({10, 0}, {20, 0}, T_LINE, 0);
    CVia* via = viaPart.NewVia({10, 0}, kViaNo, 0x3);
    Connect(top);
    Connect(bottom);
    ASSERT_EQ(top.GetHeadNetLine()->GetCount(5), 1u);
    ASSERT_EQ(bottom.GetHeadNetLine()->GetCount(5), 1u);
    EXPECT_EQ(viaPart.DeleteVia(CVia(*via)), 1);
    EXPECT_EQ(top.GetHeadNetLine()->GetCount(5), 0u);
    EXPECT_EQ(bottom.GetHeadNetLine()->GetCount(5), 0u);
    EXPECT_EQ(top.GetHeadNetLine()->GetCount(1), 1u); // the groups themselves stay
}

TEST_F(SheetNetTest, AViaCopiedIntoTheViaAndPartSheetLosesItsLayerIds)
{
    CVia via({5, 5}, kViaNo, &doc, 0x3);
    via.SetID(0x1234);
    via.SetLayerID(0x301, 1);
    via.SetLayerID(0x402, 2);
    CVia* stored = viaPart.NewVia(via);
    EXPECT_EQ(stored->GetLayerID(1), 0u);
    EXPECT_EQ(stored->GetLayerID(2), 0u);
    EXPECT_EQ(stored->GetWireLay(), 0x3); // the wiring stays

    auto* added = static_cast<CVia*>(viaPart.AddItem(&via));
    EXPECT_EQ(added->GetLayerID(1), 0u);
    EXPECT_EQ(added->GetID(), 0u);
    EXPECT_EQ(via.GetLayerID(1), 0x301u); // the caller's via is untouched

    // A selection sheet keeps what it is given.
    CSheet selection(SHEET_SELECTION);
    selection.SetWLayer(1);
    auto* kept = static_cast<CVia*>(selection.AddItem(&via));
    EXPECT_EQ(kept->GetLayerID(1), 0x301u);
    EXPECT_EQ(kept->GetID(), 0x1234u);
}

TEST_F(SheetNetTest, ItemsAddedToABoardSheetArriveWithoutIds)
{
    CLine line({0, 0}, {1, 0}, T_LINE, 0);
    line.SetID(0x901);
    EXPECT_EQ(top.AddItem(&line)->GetID(), 0u);
    CHole hole({3, 3}, 0.5, true, 0, 0, 0);
    hole.SetID(0x901);
    hole.SetLayerID(0x901, 1);
    auto* stored = static_cast<CHole*>(top.AddItem(&hole));
    EXPECT_EQ(stored->GetID(), 0u);
    EXPECT_EQ(stored->GetLayerID(1), 0u);
    EXPECT_FALSE(stored->IsThroughHole());

    // Merging a sheet into a board sheet resets the other sheet's ids first.
    CSheet other;
    CLine* theirs = other.NewLine({5, 5}, {6, 5}, T_LINE, 0);
    theirs->SetID(0x701);
    top += other;
    EXPECT_EQ(theirs->GetID(), 0u);
    EXPECT_EQ(other.GetDocument(), &doc);
    EXPECT_EQ(LineIds(top), (std::vector<std::uint32_t>{0, 0}));
}

TEST_F(SheetNetTest, EmptyingABoardSheetUnlinksTheTerminalsOfItsGroups)
{
    CTer ter; // outlives the sheet's groups
    top.NewLine({0, 0}, {10, 0}, T_LINE, 0);
    Connect(top);
    CNetLine* group = top.GetHeadNetLine();
    ter.AddTailNetLine(group);
    ASSERT_EQ(group->GetCount(9), 1u);
    top.DeleteContents();
    EXPECT_TRUE(ter.IsNetEmpty());
    EXPECT_EQ(top.GetNetLineCount(), 0);
}

TEST_F(SheetNetTest, HolesOnCopperOfAPositiveLayer)
{
    top.NewLine({0, 0}, {10, 0}, T_LINE, 0);
    top.NewLand({20, 0}, T_MM);
    CHole onLine({5, 0}, 0.4, true, 0, 0, 0);
    CHole onLand({20.2, 0}, 0.4, true, 0, 0, 0);
    CHole apart({5, 5}, 0.4, true, 0, 0, 0);
    EXPECT_TRUE(HoleOnCopper(top).CheckHoleOnItem(&onLine, false));
    EXPECT_TRUE(HoleOnCopper(top).CheckHoleOnItem(&onLand, false));
    EXPECT_FALSE(HoleOnCopper(top).CheckHoleOnItem(&apart, false));
    viaPart.NewVia({5, 5}, kViaNo, 0x1);
    EXPECT_TRUE(HoleOnCopper(top).CheckHoleOnItem(&apart, true)); // on a via's land
    CSheet noLayer(0, 0x1, 3, &doc);
    EXPECT_FALSE(HoleOnCopper(noLayer).CheckHoleOnItem(&onLine, true));

    EXPECT_TRUE(top.CheckPoint(CDPoint(5, 0)));
    EXPECT_FALSE(top.CheckPoint(CDPoint(5, 3)));
}

} // namespace
