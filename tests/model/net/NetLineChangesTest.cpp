// The record of the groups of a list that changed since they were last taken: what it must give
// the rubber lines (every group added, or changed in what joins it to other layers, each once) and
// what it must not (a group freed).

#include "model/net/NetLineChanges.h"

#include "model/items/Hole.h"
#include "model/items/Line.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/net/NetLine.h"
#include "model/sheet/NetLineList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

std::vector<CNetLine*> Sorted(std::vector<CNetLine*> groups)
{
    std::sort(groups.begin(), groups.end());
    return groups;
}

TEST(NetLineChangesTest, GroupsAddedOrChangedAreTakenOnceAndFreedOnesNever)
{
    CLine a(CDPoint(0, 0), CDPoint(1, 0), 1, 0), b(CDPoint(5, 0), CDPoint(6, 0), 1, 0);
    CTer ter(CDPoint(0, 0), CText("1", CDPoint(0, 0), 0), 0);
    CHole drill(CDPoint(0, 0), 0.8, true, 0.0, 0.0, 0.0);
    CNetLineList list;
    const auto add = [&list](std::uint32_t id) {
        return list.GetAt(list.AddTail(std::make_unique<CNetLine>(id, 1, 0)));
    };
    CNetLine* first = add(0x101);
    CNetLine* second = add(0x201);
    // Added: both changed, once each, however often touched.
    first->AddItem(&a);
    first->AddItem(&ter);
    EXPECT_EQ(Sorted(list.Changes().Take()), Sorted({first, second}));
    EXPECT_TRUE(list.Changes().Take().empty());
    // Each reader takes apart from the other.
    EXPECT_EQ(Sorted(list.Changes().Take(NetLineChanges::EMPTIED)), Sorted({first, second}));
    EXPECT_TRUE(list.Changes().Take(NetLineChanges::EMPTIED).empty());

    // For the rubber lines, only what joins a group to the groups of other layers: a hole taken
    // or lost, an id given, each noted again after a take. Copper of the layer and terminals are
    // not (a terminal's own net is told apart, TerminalNetsLeftSince); every other reader sees
    // every change.
    second->AddItem(&b);
    first->RemoveTer(&ter);
    EXPECT_TRUE(list.Changes().Take().empty());
    EXPECT_EQ(Sorted(list.Changes().Take(NetLineChanges::EMPTIED)), Sorted({first, second}));
    first->AddItem(&drill);
    EXPECT_EQ(list.Changes().Take(), std::vector<CNetLine*>{first});
    first->RemoveItem(&drill);
    EXPECT_EQ(list.Changes().Take(), std::vector<CNetLine*>{first});
    second->SetID(0x301);
    EXPECT_EQ(list.Changes().Take(), std::vector<CNetLine*>{second});
    EXPECT_EQ(Sorted(list.Changes().Take(NetLineChanges::EMPTIED)), Sorted({first, second}));
    // The list finds where it holds each group.
    auto at = list.GetHeadPosition();
    EXPECT_TRUE(list.Find(first) == at);
    list.GetNext(at);
    EXPECT_TRUE(list.Find(second) == at);

    // A changed group that is freed is not taken; nor are groups freed with the whole list.
    first->DeleteContents();
    auto pos = list.GetHeadPosition();
    list.RemoveAt(pos);
    EXPECT_EQ(list.Changes().Take(), std::vector<CNetLine*>{});
    second->DeleteContents();
    add(0x401);
    list.RemoveAll();
    EXPECT_TRUE(list.Changes().Take().empty());

    // A group outside any list notes nothing.
    CNetLine loose(0x501, 1, 0);
    loose.AddItem(&a);
    loose.DeleteContents();
    EXPECT_TRUE(list.Changes().Take().empty());
    EXPECT_FALSE(list.Find(&loose));
}

} // namespace
