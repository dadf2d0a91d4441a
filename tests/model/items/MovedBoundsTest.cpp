// An item moved, turned or mirrored has the bounds that measuring it where it now stands gives, to
// the last bit, as a board read back from its file measures it: contact tests work on the bounds,
// and a land's edge that only grazes a track turns on their last bits.

#include "model/geometry/Angles.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"
#include "tests/support/FakeDocument.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <type_traits>

namespace {

const CDPoint kStep(-10.16, -1.27);

std::string Text(const CDRect& r)
{
    char text[160];
    std::snprintf(text, sizeof text, "(%.17g, %.17g)-(%.17g, %.17g)", r.left, r.top, r.right, r.bottom);
    return text;
}

class MovedBoundsTest : public testing::Test
{
protected:
    MovedBoundsTest()
    {
        doc.turretTable[0] = tagTURRET{TURRET_ROUND, 0.2, 0.0};
        doc.turretTable[3] = tagTURRET{TURRET_SQUARE, 1.4, 0.0};
        doc.turretTable[5] = tagTURRET{TURRET_ROUND, 1.2, 0.0};
        doc.viaTable[1].drill = 0.6;
        doc.viaTable[1].lands[0] = 5;
    }

    void OnBoard(CItemBase& item)
    {
        item.SetParent(&board);
        item.RefreshBoardEntry();
    }

    // Each way of moving a copy of `made` leaves it with the bounds a copy measured afresh has.
    template <class T> void ExpectMeasuredAfresh(const T& made, const char* kind)
    {
        const std::function<void(T&)> transforms[] = {
            [](T& item) {
                for (int i = 0; i < 3; ++i) {
                    if constexpr (std::is_same_v<T, CArc>)
                        item.Offset(kStep, 0);
                    else
                        item.Offset(kStep);
                }
            },
            [](T& item) { item.Rotate(CDPoint(1.27, -3.81), kPi / 2); },
            [](T& item) {
                item.MirrorX(0.35);
                item.MirrorY(-7.1);
            }};
        const char* names[] = {"moved three times", "turned", "mirrored"};
        for (int k = 0; k < 3; ++k) {
            T item(made);
            OnBoard(item);
            item.GetBoundingRect();
            transforms[k](item);
            const CDRect moved = item.GetBoundingRect();
            T fresh(item);
            OnBoard(fresh);
            fresh.ResetBounding();
            const CDRect measured = fresh.GetBoundingRect();
            EXPECT_EQ(Text(moved), Text(measured)) << kind << " " << names[k];
        }
    }

    FakeDocument doc;
    CSheet board{0, 0x1, 4, &doc};
};

TEST_F(MovedBoundsTest, AreThoseMeasuredWhereTheItemNowStands)
{
    ExpectMeasuredAfresh(CLand(CDPoint(60.28, 22.51), 3), "square land");
    ExpectMeasuredAfresh(CLand(CDPoint(60.28, 22.51), 5), "round land");
    ExpectMeasuredAfresh(CVia(CDPoint(60.28, 22.51), 1, &doc, 0x1), "via");
    ExpectMeasuredAfresh(CHole(CDPoint(60.28, 22.51), 0.8, true, 0.0, 0.0, 0.0), "round hole");
    ExpectMeasuredAfresh(CLine(CDPoint(49.64, 23.78), CDPoint(64.56, 23.78), 0, 0), "line");
    ExpectMeasuredAfresh(CArc(CDPoint(60.28, 22.51), 2.3, 0.1, 2.0, 0, 0), "arc");
}

} // namespace
