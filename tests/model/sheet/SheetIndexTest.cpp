// Items by place: the sheet's spatial index answers as a walk of every list does (kinds in bit
// order, each in list order), also after items are stored, deleted, moved in place or sorted, and
// as an index built afresh does after any run of one-item edits.

#include "model/items/Hole.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetIndex.h"
#include "model/sheet/SheetOrder.h"
#include "tests/support/FakeDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kKinds = KIND_LINE | KIND_LAND | KIND_HOLE;

class SheetIndexTest : public ::testing::Test
{
protected:
    SheetIndexTest()
    {
        doc.turretTable[1] = tagTURRET{TURRET_ROUND, 0.2, 0.0};
        doc.turretTable[2] = tagTURRET{TURRET_SQUARE, 1.5, 0.0};
        std::mt19937 rng(7);
        const auto at = [&] { return std::uniform_real_distribution<double>(0.0, 100.0)(rng); };
        const auto len = [&] { return std::uniform_real_distribution<double>(-5.0, 5.0)(rng); };
        // Each y is drawn before its x, as the board was first drawn.
        const auto point = [&] {
            const double y = at();
            return CDPoint(at(), y);
        };
        for (int i = 0; i < 600; ++i) {
            const CDPoint p = point();
            const double endY = p.y + len();
            sheet.NewLine(p, CDPoint(p.x + len(), endY), 1, 0);
            if (i % 3 == 0)
                sheet.NewLand(point(), 2);
            if (i % 5 == 0)
                sheet.NewHole(point(), 0.8, true, 0.0, 0.0, 0.0);
        }
        // One line across the whole sheet, which the grid holds apart.
        sheet.NewLine(CDPoint(-10, 50), CDPoint(110, 52), 1, 0);
    }

    // What a walk of every list finds.
    std::vector<CItemBase*> Walk(int kinds, const CDRect& rect)
    {
        std::vector<CItemBase*> out;
        for (int k = 0; k < SHEET_KIND_COUNT; ++k) {
            const int kind = 1 << k;
            if (!(kinds & kind))
                continue;
            for (POSITION pos = sheet.GetFirstItemPos(kind); pos;) {
                CItemBase* item = sheet.GetNextItem(kind, pos);
                const CDRect& r = item->GetBoundingRect();
                if (r.left <= rect.right && rect.left <= r.right && r.top <= rect.bottom &&
                    rect.top <= r.bottom)
                    out.push_back(item);
            }
        }
        return out;
    }
    std::vector<CItemBase*> Indexed(int kinds, const CDRect& rect)
    {
        std::vector<CItemBase*> out;
        sheet.GetItemsIn(kinds, rect, out);
        return out;
    }
    void ExpectSameAsWalk(const char* when)
    {
        const CDRect rects[] = {
            CDRect(-1000, -1000, 1000, 1000), // everything
            CDRect(40, 40, 60, 60),           // a middle part
            CDRect(0, 0, 3, 3),               // a corner
            CDRect(200, 200, 300, 300),       // outside
            CDRect(50, 10, 50, 90),           // a line of no width
            CDRect(-5, 49, 2, 53),            // only the long line's end
            CDRect(-1e300, -1e300, 1e300, 1e300),
            CDRect(std::nan(""), 0, 10, 10),
        };
        for (const CDRect& rect : rects) {
            for (int kinds : {kKinds, int(KIND_LINE), KIND_LAND | KIND_HOLE, int(KIND_TEXT)}) {
                SCOPED_TRACE(::testing::Message()
                             << when << ": kinds " << kinds << " rect " << rect.left << "," << rect.top << ","
                             << rect.right << "," << rect.bottom);
                const std::vector<CItemBase*> walk = Walk(kinds, rect);
                EXPECT_EQ(Indexed(kinds, rect), walk);
            }
        }
    }

    FakeDocument doc;
    CSheet sheet{SHEET_WORK};
};

TEST_F(SheetIndexTest, FindsWhatAWalkFindsInListOrder)
{
    ExpectSameAsWalk("built");
    EXPECT_EQ(Indexed(KIND_LINE, CDRect(-1000, -1000, 1000, 1000)).size(), 601u);
    EXPECT_TRUE(Indexed(kKinds, CDRect(200, 200, 300, 300)).empty());
}

// An item reaching far out (a damaged file's coordinate) stretches the grid's extent by more cells
// than an int counts: the grid keeps to its bounded size and still answers as the walk does.
class SheetIndexFarTest : public SheetIndexTest, public ::testing::WithParamInterface<double>
{
};

TEST_P(SheetIndexFarTest, AnItemFarOutLeavesTheAnswersAsAWalksAndFindsItself)
{
    const double far = GetParam();
    CLine* line = sheet.NewLine(CDPoint(50, 50), CDPoint(50, far), 1, 0);
    CLand* land = sheet.NewLand(CDPoint(far, -far), 2);
    ExpectSameAsWalk("far out");
    EXPECT_EQ(Indexed(KIND_LINE, CDRect(49.9, far, 50.1, far)).back(), line);
    EXPECT_EQ(Indexed(KIND_LAND, CDRect(far, -far, far, -far)), std::vector<CItemBase*>{land});
}

INSTANTIATE_TEST_SUITE_P(Coordinates, SheetIndexFarTest, ::testing::Values(-3.5e28, 1e18, -1e18, 9e29));

TEST_F(SheetIndexTest, FollowsEveryChange)
{
    ExpectSameAsWalk("built");

    // Stored and deleted through the sheet.
    CLine* added = sheet.NewLine(CDPoint(41, 41), CDPoint(42, 42), 1, 0);
    ExpectSameAsWalk("stored");
    EXPECT_EQ(Indexed(KIND_LINE, CDRect(41.4, 41.4, 41.6, 41.6)).back(), added);
    sheet.DeleteLine(CLine(*sheet.GetHeadLine()));
    ExpectSameAsWalk("deleted");

    // Moved in place by the item's own operations, and the whole sheet moved.
    CLine* moved = sheet.GetTailLine(3);
    moved->Offset(CDPoint(150, 150));
    ExpectSameAsWalk("moved in place");
    // Far out of the others' way: found alone where it went.
    EXPECT_EQ(Indexed(KIND_LINE, moved->GetBoundingRect()), std::vector<CItemBase*>{moved});
    sheet.GetHeadLand()->SetPoint(CDPoint(-50, -50));
    ExpectSameAsWalk("land moved");
    sheet.OffsetItem(CDPoint(3, -2), 1);
    ExpectSameAsWalk("sheet moved");

    // Reordered.
    SheetOrder(sheet).SortLine();
    SheetOrder(sheet).SortLand();
    ExpectSameAsWalk("sorted");

    // The sheet's own bounds asked for in between.
    sheet.GetTailLine(5)->Offset(CDPoint(-20, 0));
    static_cast<CItemBase&>(sheet).GetBoundingRect();
    ExpectSameAsWalk("bounds taken first");

    sheet.DeleteContents();
    EXPECT_TRUE(Indexed(kKinds, CDRect(-1000, -1000, 1000, 1000)).empty());
}

// Random edits one item at a time, as a board sheet sees them (stored, deleted, changed in place,
// taken up and put back at its place, moved far out or beyond every finite number), with queries
// in between: the index that follows the edits answers every question as one built afresh does,
// and as a walk of the lists does.
class SheetIndexEditsTest : public ::testing::TestWithParam<unsigned>
{
protected:
    SheetIndexEditsTest()
    {
        doc.turretTable[1] = tagTURRET{TURRET_ROUND, 0.2, 0.0};
        doc.turretTable[2] = tagTURRET{TURRET_SQUARE, 1.5, 0.0};
        sheet.SetSheetType(SHEET_BOARD);
    }

    CDPoint Point()
    {
        const double u = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
        // Now and then far out, where the grid's edge cells must still answer.
        if (u < 0.01)
            return CDPoint(1e18 * (u < 0.005 ? -1 : 1), 40.0);
        if (u < 0.015)
            return CDPoint(5e30, -5e30);
        const double y = std::uniform_real_distribution<double>(0.0, 100.0)(rng);
        return CDPoint(std::uniform_real_distribution<double>(0.0, 100.0)(rng), y);
    }
    double Length() { return std::uniform_real_distribution<double>(-5.0, 5.0)(rng); }
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(rng); }

    void Store()
    {
        const CDPoint p = Point();
        switch (Pick(3)) {
        case 0:
            sheet.NewLine(p, CDPoint(p.x + Length(), p.y + Length()), 1, 0);
            break;
        case 1:
            sheet.NewLand(p, 2);
            break;
        default:
            sheet.NewHole(p, 0.8, true, 0.0, 0.0, 0.0);
            break;
        }
    }
    // An item of the kind, at a random index of its list, or null for an empty list.
    CItemBase* Any(int kind)
    {
        const int count = sheet.GetKindCount(kind);
        return count == 0 ? nullptr : sheet.GetItemAt(kind, Pick(count));
    }
    int AnyKind()
    {
        const int kinds[] = {KIND_LINE, KIND_LAND, KIND_HOLE};
        return kinds[Pick(3)];
    }
    void Change(CItemBase& item, const CDPoint& d)
    {
        if (CLine* line = ItemAs<CLine>(&item))
            line->Offset(d);
        else if (CLand* land = ItemAs<CLand>(&item))
            land->SetPoint(land->GetPoint() + d);
        else if (CHole* hole = ItemAs<CHole>(&item))
            hole->SetPoint(Point());
    }
    // Taken up (a copy kept, the item deleted), perhaps changed, and stored back at its place.
    void PutBack(CItemBase& item)
    {
        std::unique_ptr<CItemBase> copy;
        if (CLine* line = ItemAs<CLine>(&item))
            copy = std::make_unique<CLine>(*line);
        else if (CLand* land = ItemAs<CLand>(&item))
            copy = std::make_unique<CLand>(*land);
        else
            copy = std::make_unique<CHole>(*ItemAs<CHole>(&item));
        copy->SetParent(nullptr);
        const int kind = item.GetKind();
        sheet.DeleteItemAt(kind, sheet.FindItemPos(&item));
        if (Pick(2) == 0)
            Change(*copy, CDPoint(Length(), Length()));
        sheet.StoreInPlace(*copy);
    }

    void ExpectAnswersAsFresh(int step)
    {
        CSheetIndex fresh(sheet);
        const CDRect rects[] = {
            CDRect(-1e300, -1e300, 1e300, 1e300),
            CDRect(40, 40, 60, 60),
            CDRect(0, 0, 3, 3),
            CDRect(1e18 - 1, 39, 1e18 + 1, 41),
            CDRect(200, 200, 300, 300),
        };
        std::vector<CDRect> all(std::begin(rects), std::end(rects));
        for (int i = 0; i < 4; ++i) {
            const CDPoint p = Point();
            all.emplace_back(p.x, p.y, p.x + 8 * std::fabs(Length()), p.y + 8 * std::fabs(Length()));
        }
        for (const CDRect& rect : all) {
            for (int kinds : {kKinds, int(KIND_LINE), KIND_LAND | KIND_HOLE}) {
                SCOPED_TRACE(::testing::Message() << "step " << step << " kinds " << kinds << " rect " << rect.left
                                                  << "," << rect.top << "," << rect.right << "," << rect.bottom);
                std::vector<CItemBase*> followed, built;
                sheet.GetItemsIn(kinds, rect, followed);
                fresh.Query(kinds, rect, built);
                ASSERT_EQ(followed, built);
            }
        }
        // Each item's position is found through the index.
        for (int kind : {KIND_LINE, KIND_LAND, KIND_HOLE})
            if (CItemBase* item = Any(kind)) {
                const POSITION pos = sheet.FindItemPos(item);
                ASSERT_TRUE(pos);
                ASSERT_EQ(sheet.ListOf(kind)->GetAt(pos), item);
            }
    }

    FakeDocument doc;
    CSheet sheet{SHEET_BOARD};
    std::mt19937 rng{GetParam()};
};

TEST_P(SheetIndexEditsTest, FollowsOneItemEditsAsAFreshIndexAnswers)
{
    for (int i = 0; i < 300; ++i)
        Store();
    ExpectAnswersAsFresh(0);
    for (int step = 1; step <= 1500; ++step) {
        const int kind = AnyKind();
        CItemBase* item = Any(kind);
        switch (Pick(5)) {
        case 0:
            Store();
            break;
        case 1:
            if (item)
                sheet.DeleteItemAt(kind, sheet.FindItemPos(item));
            break;
        case 2:
            if (item)
                Change(*item, CDPoint(Length(), Length()));
            break;
        case 3:
            if (item)
                PutBack(*item);
            break;
        default:
            // Deleted by equality, as a copy of it.
            if (CLine* line = ItemAs<CLine>(item))
                sheet.DeleteLine(CLine(*line));
            break;
        }
        if (step % 7 == 0)
            ExpectAnswersAsFresh(step);
        if (HasFatalFailure())
            return;
    }
    ExpectAnswersAsFresh(-1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SheetIndexEditsTest, ::testing::Values(1u, 2u, 3u));

} // namespace
