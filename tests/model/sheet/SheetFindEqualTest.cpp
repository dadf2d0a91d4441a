// Finding the item a Delete operation or CheckItem names: the first item of the kind's list, in
// list order, that the class's equality finds equal to the given one. With the sheet's spatial
// index kept up to date only the items around the given one are compared; the answer must be the
// plain walk's (kept here) whatever the edits did before: duplicates, copies moved onto or off
// their originals, items changed since the index last measured them, items put back in their
// places, vias without a size (the null rectangle at the origin), items at the origin, parts whose
// origins lie outside their rectangles or moved without the rectangle (SetOrg), and with the
// index dropped. The candidates an equal item is looked for among (VisitEqualityCandidates) hold
// one exactly when the walk finds one.

#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetItems.h"
#include "model/sheet/SheetKinds.h"
#include "tests/support/FakeDocument.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kAllKinds[] = {KIND_LINE, KIND_LAND, KIND_PART, KIND_ARC, KIND_VIA,
                             KIND_TEXT, KIND_HOLE, KIND_SUR,  KIND_TER};
// The layer shown, on which parts' outlines lie.
constexpr int kFindEqualPartLayer = 1;

// The plain routine: a walk of the kind's list from its head.
CItemBase* PlainFirstEqual(CSheet& sheet, const CItemBase& given)
{
    const SheetKindOps* ops = FindSheetKind(given.GetKind());
    for (POSITION pos = sheet.GetFirstItemPos(given.GetKind()); pos;) {
        CItemBase* stored = sheet.GetNextItem(given.GetKind(), pos);
        if (ops->equal(*stored, given))
            return stored;
    }
    return nullptr;
}

bool Holds(CSheet& sheet, const CItemBase* item, int kind)
{
    for (POSITION pos = sheet.GetFirstItemPos(kind); pos;)
        if (sheet.GetNextItem(kind, pos) == item)
            return true;
    return false;
}

std::unique_ptr<CItemBase> CopyOf(const CItemBase& item)
{
    std::unique_ptr<CItemBase> copy = FindSheetKind(item.GetKind())->copy(item);
    copy->SetParent(nullptr);
    return copy;
}

// Parameters: the random seed; whether the index is kept (queried now and then) or dropped before
// every look; whether vias have a size on this board (else they measure as the null rectangle).
class SheetFindEqualTest : public ::testing::TestWithParam<std::tuple<unsigned, bool, bool>>
{
protected:
    SheetFindEqualTest()
    {
        doc.turretTable[1] = tagTURRET{TURRET_ROUND, 0.2, 0.0};
        doc.turretTable[2] = tagTURRET{TURRET_SQUARE, 1.5, 0.0};
        doc.viaTable[1] = tagVIA{};
        if (std::get<2>(GetParam())) {
            doc.viaLand = 0.4;
            doc.viaDisplay = 0.5;
            doc.viaOuter = 0.6;
        }
        // A part measures only the layers shown.
        doc.displayLayers = {kFindEqualPartLayer};
        sheet.SetSheetType(SHEET_BOARD);
    }

    bool KeepIndex() const { return std::get<1>(GetParam()); }
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(rng); }
    // Points on a coarse lattice, so that items of a kind often coincide; now and then at the
    // origin, a hair beside it, or a hair beside a lattice point (within the equality's tolerance
    // or just beyond it).
    CDPoint Point()
    {
        switch (Pick(12)) {
        case 0:
            return CDPoint();
        case 1:
            return CDPoint(5e-5, Pick(2) == 0 ? 0.0 : -3e-5);
        case 2:
            return CDPoint(Pick(6) + 4e-7, Pick(6) - 9e-7);
        case 3:
            return CDPoint(Pick(6) + 3e-6, Pick(6));
        default:
            return CDPoint(Pick(6), Pick(6));
        }
    }
    int Turret() { return 1 + Pick(2); }

    // A new item of the kind (not stored).
    std::unique_ptr<CItemBase> Make(int kind)
    {
        const CDPoint p = Point();
        switch (kind) {
        case KIND_LINE:
            return std::make_unique<CLine>(p, CDPoint(p.x + Pick(3), p.y + 1), Turret(), 0);
        case KIND_LAND:
            return std::make_unique<CLand>(p, Turret());
        case KIND_PART: {
            auto part = std::make_unique<CPart>(p, CDRect(p.x - 1, p.y - 1, p.x + 1, p.y + 2), 4, 1, 0.0, 0);
            // An outline on the layer shown, which holds the origin or lies beside it.
            const double dx = Pick(2) * 2.0;
            part->NewLine(CDPoint(p.x + dx - 0.5, p.y), CDPoint(p.x + dx + 0.5, p.y + 1), 1, 0)
                ->SetLayerNo(kFindEqualPartLayer);
            return part;
        }
        case KIND_ARC:
            return std::make_unique<CArc>(p, 0.5 + Pick(2), 0.25 * Pick(4), 3.0, 0, Turret());
        case KIND_VIA:
            return std::make_unique<CVia>(p, 1, &doc, 1 + Pick(2));
        case KIND_TEXT:
            // Texts without a string are all equal, wherever they stand.
            return std::make_unique<CText>(Pick(4) == 0 ? std::string() : "R" + std::to_string(Pick(3)), p,
                                           1);
        case KIND_HOLE:
            return std::make_unique<CHole>(p, 0.8 + 0.1 * Pick(2), true, 0.0, 0.0, 0.0);
        case KIND_SUR: {
            CItemBaseList lines, arcs, unused, texts;
            const CDPoint q(p.x + 2, p.y), r(p.x + 2, p.y + 2);
            CLine a(p, q, 1, 0), b(q, r, 1, 0), c(r, p, 1, 0);
            lines.AddTail(&a);
            lines.AddTail(&b);
            lines.AddTail(&c);
            return std::make_unique<CSur>(lines, arcs, unused, texts);
        }
        default:
            return std::make_unique<CTer>(p, CText(std::to_string(Pick(3)), p, 0), 0);
        }
    }
    int AnyKind() { return kAllKinds[Pick(9)]; }
    CItemBase* Any(int kind)
    {
        const int count = sheet.GetKindCount(kind);
        return count == 0 ? nullptr : sheet.GetItemAt(kind, Pick(count));
    }
    void Offset(CItemBase& item, const CDPoint& d) { FindSheetKind(item.GetKind())->offset(item, d, 1); }

    // Items to look for: copies of stored items, as they are or moved a hair (within the
    // tolerance, or beyond it) or a lattice step, and new items.
    std::vector<std::unique_ptr<CItemBase>> Probes()
    {
        std::vector<std::unique_ptr<CItemBase>> probes;
        for (int kind : kAllKinds) {
            if (CItemBase* stored = Any(kind)) {
                probes.push_back(CopyOf(*stored));
                auto near = CopyOf(*stored);
                const double hairs[] = {5e-7, -5e-7, 2e-6, 1.0};
                Offset(*near, CDPoint(hairs[Pick(4)], 0.0));
                probes.push_back(std::move(near));
            }
            probes.push_back(Make(kind));
        }
        return probes;
    }

    void ExpectAnswersAsTheWalk(int step)
    {
        if (!KeepIndex())
            sheet.InvalidateIndex();
        for (const auto& probe : Probes()) {
            SCOPED_TRACE(::testing::Message() << "step " << step << " kind " << probe->GetKind());
            CItemBase* const expected = PlainFirstEqual(sheet, *probe);
            const POSITION pos = sheet.FindFirstEqual(*probe);
            ASSERT_EQ(pos ? sheet.ListOf(probe->GetKind())->GetAt(pos) : nullptr, expected);
            ASSERT_EQ(sheet.CheckItem(probe.get()), expected ? 1 : 0);
            // The candidates around the equality place and the origin hold an equal item exactly
            // when the walk finds one.
            const SheetKindOps* ops = FindSheetKind(probe->GetKind());
            bool seen = false;
            if (VisitEqualityCandidates(sheet, *probe,
                                        [&](CItemBase* c) { return c && (seen = ops->equal(*c, *probe)); })) {
                ASSERT_EQ(seen, expected != nullptr);
            }
        }
    }

    void Edit(int step)
    {
        const int kind = AnyKind();
        CItemBase* item = Any(kind);
        switch (Pick(9)) {
        case 0:
        case 1:
            sheet.StoreCopy(*Make(kind));
            break;
        case 2:
            // A copy stored on its original, then one of the two moved off it.
            if (item) {
                CItemBase* copy = sheet.StoreCopy(*item);
                Offset(Pick(2) == 0 ? *copy : *item, CDPoint(Pick(3) - 1.0, 1.0));
            }
            break;
        case 3:
            if (item)
                Offset(*item, CDPoint(Pick(3) - 1.0, Pick(2)));
            break;
        case 4:
            // Taken up and put back in its place.
            if (item) {
                auto copy = CopyOf(*item);
                sheet.DeleteItemAt(kind, sheet.FindItemPos(item));
                sheet.StoreInPlace(*copy);
            }
            break;
        case 5:
            // Deleted by equality, as a copy: the walk's first equal item goes, no other.
            if (item) {
                auto copy = CopyOf(*item);
                if (!KeepIndex())
                    sheet.InvalidateIndex();
                CItemBase* const expected = PlainFirstEqual(sheet, *copy);
                const int count = sheet.GetKindCount(kind);
                ASSERT_EQ(sheet.DeleteEqualItem(*copy), 1) << "step " << step;
                ASSERT_EQ(sheet.GetKindCount(kind), count - 1);
                ASSERT_FALSE(Holds(sheet, expected, kind)) << "step " << step;
            }
            break;
        case 6:
            // Deleted by equality as itself: an equal item before it goes in its place.
            if (item) {
                CItemBase* const expected = PlainFirstEqual(sheet, *item);
                const bool itself = expected == item;
                ASSERT_EQ(sheet.DeleteEqualItem(*item), 1);
                ASSERT_FALSE(Holds(sheet, expected, kind));
                if (!itself) {
                    ASSERT_TRUE(Holds(sheet, item, kind));
                }
            }
            break;
        case 7:
            // A part's origin set without its outline moving: its rectangle stays.
            if (CItemBase* part = Any(KIND_PART))
                static_cast<CPart*>(part)->SetOrg(Point());
            break;
        default: {
            // A new item, far from the others: nothing goes unless the class finds an item equal
            // wherever it lies (texts without a string are all equal).
            auto stranger = Make(kind);
            Offset(*stranger, CDPoint(500.0, 500.0));
            CItemBase* const expected = PlainFirstEqual(sheet, *stranger);
            const int count = sheet.GetItemCount();
            ASSERT_EQ(sheet.DeleteEqualItem(*stranger), expected ? 1 : 0);
            ASSERT_EQ(sheet.GetItemCount(), count - (expected ? 1 : 0));
            break;
        }
        }
        // The index measures what changed when it is asked; the looks in between must not need it.
        if (KeepIndex() && Pick(3) == 0) {
            std::vector<CItemBase*> near;
            sheet.GetItemsIn(0x1FF, CDRect(1, 1, 3, 3), near);
        }
    }

    FakeDocument doc;
    CSheet sheet{0, 0, 0, &doc};
    std::mt19937 rng{std::get<0>(GetParam())};
};

TEST_P(SheetFindEqualTest, FindsTheWalksFirstEqualItemAfterEveryEdit)
{
    for (int i = 0; i < 240; ++i)
        sheet.StoreCopy(*Make(AnyKind()));
    std::vector<CItemBase*> all;
    sheet.GetItemsIn(0x1FF, CDRect(-1e9, -1e9, 1e9, 1e9), all);
    ASSERT_EQ(static_cast<int>(all.size()), sheet.GetItemCount());
    ExpectAnswersAsTheWalk(0);
    for (int step = 1; step <= 400 && !HasFatalFailure(); ++step) {
        Edit(step);
        if (!HasFatalFailure())
            ExpectAnswersAsTheWalk(step);
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, SheetFindEqualTest,
                         ::testing::Combine(::testing::Values(1u, 2u, 3u), ::testing::Bool(),
                                            ::testing::Bool()));

} // namespace
