// The board's placed parts as the via and part sheet keeps them between calls: after every way
// its part list changes (stored, deleted by equality or at a position, taken up and put back in
// its place, moved off to another sheet, emptied, assigned, merged into, moved whole), the list
// answered is the walk of the list, in list order.

#include "model/items/Part.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetItems.h"
#include "tests/support/FakeDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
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

// A sheet without a document has no placed parts.
TEST(SheetPartsNoDocumentTest, NoDocumentNoParts)
{
    CSheet sheet(SHEET_BOARD_VIAPART);
    sheet.NewPart(PartAt(1));
    EXPECT_TRUE(PlacedParts(sheet).empty());
    EXPECT_EQ(sheet.Parts().size(), 1u);
}

} // namespace
