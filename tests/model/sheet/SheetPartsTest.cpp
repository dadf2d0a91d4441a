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

#include <cstddef>
#include <functional>
#include <memory>
#include <random>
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
