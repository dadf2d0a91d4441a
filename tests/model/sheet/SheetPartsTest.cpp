// The board's placed parts as the via and part sheet keeps them between calls: after every way
// its part list changes (stored, deleted by equality or at a position, taken up and put back in
// its place, moved off to another sheet, emptied, assigned, merged into, moved whole), the list
// answered is the walk of the list, in list order.

#include "model/items/Part.h"
#include "model/items/Ter.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetItems.h"
#include "tests/support/FakeDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<CPart*> WalkParts(CSheet& sheet)
{
    std::vector<CPart*> parts;
    for (POSITION pos = sheet.GetFirstPartPos(); pos;)
        parts.push_back(sheet.GetNextPart(pos));
    return parts;
}

CPart PartAt(double x)
{
    return CPart(CDPoint(x, 0.0), CDRect(x - 1, -1, x + 1, 1), 4, 1, 0.0, 0);
}

class SheetPartsTest : public ::testing::Test
{
protected:
    SheetPartsTest()
    {
        viaParts.SetSheetType(SHEET_BOARD_VIAPART);
        top.SetSheetType(SHEET_BOARD);
        doc.boardSheets[0] = &top;
        doc.boardSheets[LAYER_MAX] = &viaParts;
        for (int i = 0; i < 6; ++i)
            viaParts.NewPart(PartAt(10.0 * i));
    }

    FakeDocument doc;
    CSheet top{0, 0, 0, &doc};
    CSheet viaParts{0, 0, LAYER_MAX, &doc};
};

TEST_F(SheetPartsTest, ThePartsAnsweredAreTheWalksAfterEveryChangeOfThePartList)
{
    struct Change
    {
        const char* name;
        std::function<void(CSheet&)> apply;
    };
    const Change changes[] = {
        {"nothing", [](CSheet&) {}},
        {"stored", [](CSheet& s) { s.NewPart(PartAt(100)); }},
        {"a via stored", [&](CSheet& s) { s.NewVia(CVia(CDPoint(3, 3), 1, &doc, 1)); }},
        {"deleted by equality", [](CSheet& s) { s.DeletePart(PartAt(20)); }},
        {"deleted at its position",
         [](CSheet& s) {
             POSITION pos = s.GetFirstPartPos();
             s.GetNextPart(pos);
             s.DeleteItemAt(KIND_PART, pos);
         }},
        {"taken up and put back in its place",
         [](CSheet& s) {
             const CPart copy(*s.GetPart(1));
             s.DeleteItemAt(KIND_PART, s.FindItemPos(s.GetPart(1)));
             EXPECT_EQ(PlacedParts(s), WalkParts(s));
             s.StoreInPlace(copy);
         }},
        {"the last ones moved off", [](CSheet& s) {
             CSheet other;
             const unsigned counts[10] = {2, 0, 0, 2};
             s.GetItemTail(counts, other);
         }},
        {"moved whole", [](CSheet& s) { s.OffsetItem(CDPoint(1, 2), 1); }},
        {"merged into", [](CSheet& s) {
             CSheet other(SHEET_WORK);
             other.NewPart(PartAt(-50));
             other.NewPart(PartAt(-60));
             s += other;
         }},
        {"emptied", [](CSheet& s) { s.DeleteContents(); }},
        {"stored again", [](CSheet& s) {
             s.NewPart(PartAt(5));
             s.NewPart(PartAt(15));
         }},
        {"assigned", [&](CSheet& s) {
             CSheet other(0, 0, LAYER_MAX, &doc);
             other.SetSheetType(SHEET_BOARD_VIAPART);
             other.NewPart(PartAt(70));
             s = other;
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Asked before the change too, so that the kept list is there to go stale.
        EXPECT_EQ(PlacedParts(top), WalkParts(viaParts));
        change.apply(viaParts);
        const std::vector<CPart*> walk = WalkParts(viaParts);
        EXPECT_EQ(PlacedParts(top), walk);
        EXPECT_EQ(PlacedParts(viaParts), walk);
        EXPECT_EQ(viaParts.Parts(), walk);
    }
    EXPECT_EQ(viaParts.Parts().size(), 1u);
}

// The parts the sheet says were stored since a mark are on it, each once, and hold every part on
// it now that was not there at the mark; or the sheet says it cannot tell, which it may only where
// its lists were reordered or emptied or too many parts came.
TEST_F(SheetPartsTest, ThePartsStoredSinceAMarkHoldEveryPartThatCame)
{
    struct Change
    {
        const char* name;
        std::function<void(CSheet&)> apply;
        bool told; // the sheet answers after it
    };
    const Change changes[] = {
        {"nothing", [](CSheet&) {}, true},
        {"stored", [](CSheet& s) { s.NewPart(PartAt(100)); }, true},
        {"deleted at its position", [](CSheet& s) { s.DeleteItemAt(KIND_PART, s.FindItemPos(s.GetPart(1))); }, true},
        {"stored and deleted", [](CSheet& s) {
             CPart* part = s.NewPart(PartAt(110));
             s.DeleteItemAt(KIND_PART, s.FindItemPos(part));
         }, true},
        {"taken up and put back in its place",
         [](CSheet& s) {
             const CPart copy(*s.GetPart(1));
             s.DeleteItemAt(KIND_PART, s.FindItemPos(s.GetPart(1)));
             s.StoreInPlace(copy);
         }, true},
        {"merged into", [](CSheet& s) {
             CSheet other(SHEET_WORK);
             other.NewPart(PartAt(-50));
             other.NewPart(PartAt(-60));
             s += other;
         }, true},
        {"many stored", [](CSheet& s) {
             for (int i = 0; i < 5000; ++i)
                 s.NewPart(PartAt(200 + i));
         }, false},
        {"stored after many", [](CSheet& s) { s.NewPart(PartAt(-100)); }, true},
        {"emptied and stored again", [](CSheet& s) {
             s.DeleteContents();
             s.NewPart(PartAt(5));
         }, false},
        {"stored once more", [](CSheet& s) { s.NewPart(PartAt(6)); }, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const CSheet::PartStoreMark mark = viaParts.GetPartStoreMark();
        const std::vector<CPart*> before = WalkParts(viaParts);
        change.apply(viaParts);
        const std::vector<CPart*> after = WalkParts(viaParts);
        std::vector<CPart*> stored;
        ASSERT_EQ(viaParts.PartsStoredSince(mark, stored), change.told);
        if (!change.told) {
            EXPECT_TRUE(stored.empty());
            continue;
        }
        const std::set<CPart*> now(after.begin(), after.end()), was(before.begin(), before.end());
        EXPECT_EQ(std::set<CPart*>(stored.begin(), stored.end()).size(), stored.size()) << "a part twice";
        for (CPart* part : stored)
            EXPECT_TRUE(now.count(part)) << "a part no longer on the sheet";
        for (CPart* part : after) {
            const bool came = !was.count(part);
            EXPECT_TRUE(!came || std::find(stored.begin(), stored.end(), part) != stored.end())
                << "a part that came is missing";
        }
    }
}

// A clicked part leaves the sheet itself, even where an equal part comes before it; a copy equal
// to a part takes the first equal one off.
TEST_F(SheetPartsTest, AnItemTheSheetHoldsLeavesItselfAnEqualCopyTheFirstEqual)
{
    CPart* second = viaParts.NewPart(PartAt(0.0));
    const std::vector<CPart*> before = WalkParts(viaParts);
    ASSERT_EQ(viaParts.DeleteItemOrEqual(*second), 1);
    std::vector<CPart*> expected(before.begin(), before.end() - 1);
    EXPECT_EQ(WalkParts(viaParts), expected);
    ASSERT_EQ(viaParts.DeleteItemOrEqual(PartAt(0.0)), 1);
    expected.erase(expected.begin());
    EXPECT_EQ(WalkParts(viaParts), expected);
    EXPECT_EQ(viaParts.DeleteItemOrEqual(PartAt(-1000.0)), 0);
}

// A part whose one terminal's copper lies in a square of side 2 around (x, y).
CPart PartWithTerminalAt(double x, double y)
{
    CPart part(CDPoint(x, y), CDRect(x - 1, y - 1, x + 1, y + 1), 4, 1, 0.0, 0);
    CTer ter;
    ter.SetItemBoundingRect(CDRect(x - 1, y - 1, x + 1, y + 1));
    part.NewTer(ter);
    return part;
}

// The places of the parts near a rectangle, answered from the sheet's grid, are those a walk of
// the parts finds, after every way the parts or their terminals' rectangles change.
TEST_F(SheetPartsTest, ThePartsNearARectangleAreTheWalksAfterEveryChange)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(0.0, 100.0), side(0.0, 12.0);
    viaParts.DeleteContents();
    for (int i = 0; i < 60; ++i)
        viaParts.NewPart(PartWithTerminalAt(coordinate(random), coordinate(random)));
    struct Change
    {
        const char* name;
        std::function<void(CSheet&)> apply;
    };
    const Change changes[] = {
        {"nothing", [](CSheet&) {}},
        {"stored", [](CSheet& s) { s.NewPart(PartWithTerminalAt(50, 50)); }},
        {"deleted at its position", [](CSheet& s) { s.DeleteItemAt(KIND_PART, s.FindItemPos(s.GetPart(3))); }},
        {"moved in place", [](CSheet& s) { s.GetPart(5)->Offset(CDPoint(30, -20)); }},
        {"turned in place", [](CSheet& s) { s.GetPart(6)->Rotate(CDPoint(0, 0), 1.0); }},
        {"its terminals' rectangle set", [](CSheet& s) { s.GetPart(7)->SetNetBoundingRect(CDRect(0, 0, 100, 3)); }},
        {"taken up and put back in its place",
         [](CSheet& s) {
             const CPart copy(*s.GetPart(8));
             s.DeleteItemAt(KIND_PART, s.FindItemPos(s.GetPart(8)));
             s.StoreInPlace(copy);
         }},
        {"moved whole", [](CSheet& s) { s.OffsetItem(CDPoint(-7, 4), 1); }},
        {"emptied and stored again",
         [](CSheet& s) {
             s.DeleteContents();
             s.NewPart(PartWithTerminalAt(10, 10));
             s.NewPart(PartWithTerminalAt(12, 10));
         }},
    };
    std::vector<std::size_t> near, walked;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Asked before the change too, so that the grid is there to go stale.
        viaParts.PartPlacesNear(CDRect(0, 0, 100, 100), near);
        change.apply(viaParts);
        const std::vector<CPart*> parts = WalkParts(viaParts);
        for (int query = 0; query < 200; ++query) {
            const double x = coordinate(random), y = coordinate(random);
            const CDRect rect(x, y, x + side(random), y + side(random));
            walked.clear();
            for (std::size_t place = 0; place < parts.size(); ++place)
                if (parts[place]->GetNetBoundingRect().Meets(rect))
                    walked.push_back(place);
            viaParts.PartPlacesNear(rect, near);
            ASSERT_EQ(near, walked) << "query " << query;
        }
    }
}

// A sheet without a document has no placed parts.
TEST(SheetPartsNoDocumentTest, NoDocumentNoParts)
{
    CSheet sheet(SHEET_BOARD_VIAPART);
    sheet.NewPart(PartAt(1));
    EXPECT_TRUE(PlacedParts(sheet).empty());
    EXPECT_EQ(sheet.Parts().size(), 1u);
}

} // namespace
