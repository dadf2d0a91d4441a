#include "model/sheet/Sheet.h"
#include "model/sheet/SheetKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Calls the sheet made through the kind entries, in order: (operation, kind).
struct Call
{
    std::string op;
    int kind;
    // Defaulted equality lets whole call logs be compared with EXPECT_EQ and printed on mismatch.
    bool operator==(const Call&) const = default;
};
// Shared call log written by the captureless operation lambdas in StandInOps. The fixture clears
// it after installing the kinds and again on teardown, and tests clear it right before the step
// they check.
std::vector<Call> g_calls;
// Raised by both constructors and lowered by the destructor; assignment leaves it alone because no
// object is made. DeleteContents is checked by comparing it before and after.
int g_alive = 0;

// A stand-in for every item class: a point with a tag; bounds are the square of half side 0.5.
class StandIn : public CItemBase
{
public:
    explicit StandIn(int kind = KIND_LINE, CDPoint p = CDPoint(), int t = 0) : CItemBase(kind), pos(p), tag(t)
    {
        ++g_alive;
    }
    StandIn(const StandIn& other) : CItemBase(other), pos(other.pos), tag(other.tag) { ++g_alive; }
    // Copies the base part too, so layer, parent data and place follow the assigned item.
    StandIn& operator=(const StandIn& other)
    {
        CItemBase::operator=(other);
        pos = other.pos;
        tag = other.tag;
        return *this;
    }
    ~StandIn() override { --g_alive; }

    // Compares only position and tag, so a stored copy still matches after the sheet has given it
    // another layer or place.
    bool operator==(const StandIn& o) const { return pos == o.pos && tag == o.tag; }
    void Offset(const CDPoint& d)
    {
        pos += d;
        // Marks the bounds stale so the next GetBoundingRect recomputes them through
        // CalcBoundingRect around the new position.
        ResetBounding();
    }
    void MirrorX(double x)
    {
        // Reflects across the vertical line at x: with x = 5, pos.x = 1 becomes 9.
        pos.x = 2 * x - pos.x;
        ResetBounding();
    }
    void MirrorY(double y)
    {
        // Reflects across the horizontal line at y: with y = 5, pos.y = 2 becomes 8.
        pos.y = 2 * y - pos.y;
        ResetBounding();
    }
    void Rotate(const CDPoint& c, double a)
    {
        pos.Rotate(c, a);
        ResetBounding();
    }
    // Exposes the protected stale flag so the offset test can see whether the bounds were marked
    // for recomputing.
    bool IsDirty() const { return m_bDirty; }

    CDPoint pos;
    int tag = 0;

protected:
    void CalcBoundingRect() override
    {
        SetBoundingRect(CDRect(pos, 0.5));
        CopyAreaRect();
    }
};

StandIn& As(CItemBase* item)
{
    return *static_cast<StandIn*>(item);
}

// The sheet with its own stale flag visible.
class ProbeSheet : public CSheet
{
public:
    using CSheet::CSheet;
    // The sheet's own stale flag, used to check that a no-op offset leaves the sheet's area as it
    // was.
    bool IsDirty() const { return m_bDirty; }
};

// The nine single-bit kinds the fixture installs; several tests walk them in this order to fill
// sheets.
constexpr int kAllKinds[] = {KIND_LINE, KIND_LAND, KIND_PART, KIND_ARC, KIND_VIA,
                             KIND_TEXT, KIND_HOLE, KIND_SUR,  KIND_TER};

// Starts from the default operations for StandIn and replaces the transform, copy and merge
// entries with wrappers that log and then act. The offset log entry carries the arcs flag,
// "offset0" or "offset1"; mirrors log " fill" only when asked to refill. The terminal kind's
// stored hook sets the tag to 1000 plus the sheet layer, so layer 5 gives 1005 and shows the layer
// was set first. Only lines and vias report a count slot, their turret number.
SheetKindOps StandInOps(int kind)
{
    SheetKindOps ops = DefaultSheetKindOps<StandIn>();
    ops.copy = [](const CItemBase& item) -> std::unique_ptr<CItemBase> {
        g_calls.push_back({"copy", item.GetKind()});
        return std::make_unique<StandIn>(static_cast<const StandIn&>(item));
    };
    ops.offset = [](CItemBase& item, const CDPoint& d, int allArcs) {
        g_calls.push_back({"offset" + std::to_string(allArcs), item.GetKind()});
        As(&item).Offset(d);
    };
    ops.mirrorX = [](CItemBase& item, double x, bool fill) {
        g_calls.push_back({fill ? "mirrorX fill" : "mirrorX", item.GetKind()});
        As(&item).MirrorX(x);
    };
    ops.mirrorY = [](CItemBase& item, double y, bool fill) {
        g_calls.push_back({fill ? "mirrorY fill" : "mirrorY", item.GetKind()});
        As(&item).MirrorY(y);
    };
    // The rotation's flag is ignored; only the call and the turned point matter here.
    ops.rotate = [](CItemBase& item, const CDPoint& c, double a, bool) {
        g_calls.push_back({"rotate", item.GetKind()});
        As(&item).Rotate(c, a);
    };
    // Only logs; the merge test compares the order of these entries with the copy entries.
    ops.merged = [](CSheet&, CItemBase& item) { g_calls.push_back({"merged", item.GetKind()}); };
    // Vias and parts keep their own layers, as the real kinds do.
    ops.takesSheetLayer = kind != KIND_VIA && kind != KIND_PART;
    if (kind == KIND_TER)
        ops.stored = [](CSheet& sheet, CItemBase& item) { As(&item).tag = 1000 + sheet.GetLayerNo(); };
    if (kind == KIND_LINE || kind == KIND_VIA)
        ops.countSlot = [](const CItemBase& item) { return item.GetTurretNo(); };
    return ops;
}

class SheetTest : public ::testing::Test
{
protected:
    // Each ScopedSheetKind in kinds keeps its registration for the test's life; the log is cleared
    // afterwards so each test starts from an empty log.
    SheetTest()
    {
        for (int kind : kAllKinds)
            kinds.push_back(std::make_unique<ScopedSheetKind>(kind, StandInOps(kind)));
        g_calls.clear();
    }
    ~SheetTest() override { g_calls.clear(); }

    static StandIn Item(int kind, double x, double y, int tag = 0, int layer = 7)
    {
        StandIn item(kind, CDPoint(x, y), tag);
        item.SetLayerNo(layer);
        return item;
    }
    // Tags of one kind's items, head to tail.
    static std::vector<int> Tags(CSheet& sheet, int kind)
    {
        // Reads one kind's list head to tail through the sheet's position walk, giving the tags in
        // stored order.
        std::vector<int> tags;
        for (POSITION pos = sheet.GetFirstItemPos(kind); pos;)
            tags.push_back(As(sheet.GetNextItem(kind, pos)).tag);
        return tags;
    }

    // Held through pointers so each entry stays where it was registered while the fixture lives.
    std::vector<std::unique_ptr<ScopedSheetKind>> kinds;
};

TEST_F(SheetTest, ConstructorsAndBitTypes)
{
    CSheet work;
    EXPECT_EQ(work.GetKind(), KIND_SHEET);
    // A default sheet is of sheet type 3, layer -1, W-layer 0 and has no document.
    EXPECT_EQ(work.GetSheetType(), 3);
    EXPECT_EQ(work.GetLayerNo(), -1);
    EXPECT_EQ(work.GetWLayer(), 0);
    EXPECT_EQ(work.GetNetIDCounter(), 0u);
    EXPECT_EQ(work.GetDocument(), nullptr);
    EXPECT_TRUE(work.IsEmpty());
    EXPECT_EQ(work.GetLayer().order, 100);
    EXPECT_EQ(work.GetLayer().drawClass, 2);
    EXPECT_FALSE(work.IsDisp());

    // Arguments are W-layer, type bits, layer number and document, as the getters below show.
    CSheet layer(3, 0x9, 12, nullptr);
    EXPECT_EQ(layer.GetWLayer(), 3);
    EXPECT_EQ(layer.GetType(), 0x9);
    EXPECT_EQ(layer.GetLayerNo(), 12);
    EXPECT_EQ(layer.GetSheetType(), 3);
    EXPECT_TRUE(layer.IsNega());

    // Pairs of (sheet type, expected bit type); types 1, 8 and -1 give 0, the same as the unmapped
    // case.
    const std::pair<int, int> bits[] = {{0, 1},  {2, 2},   {3, 0},   {4, 9}, {5, 4}, {6, 10},
                                        {7, 12}, {12, 16}, {13, 16}, {1, 0}, {8, 0}, {-1, 0}};
    for (auto [type, expected] : bits) {
        CSheet sheet(type);
        EXPECT_EQ(sheet.GetSheetBitType(), expected) << "sheet type " << type;
    }
}

TEST_F(SheetTest, StoringTakesTheSheetLayerUnlessItemsKeepTheirOwn)
{
    CSheet board(1, 0x1, 5, nullptr);
    board.SetSheetType(SHEET_BOARD);
    StandIn line = Item(KIND_LINE, 1, 2, 0, 2);
    // The board sheet gives the stored copy its own layer 5 in place of the item's 2.
    CItemBase* stored = board.StoreCopy(line);
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored, &line);
    EXPECT_EQ(stored->GetLayerNo(), 5);
    EXPECT_EQ(stored->GetParent(), &board);
    EXPECT_EQ(board.GetItemCount(), 1);
    // The caller's item is left as it was and may be stored again.
    EXPECT_EQ(line.GetLayerNo(), 2);
    EXPECT_EQ(line.GetParent(), nullptr);
    EXPECT_NE(board.StoreCopy(line), nullptr);
    EXPECT_EQ(board.GetItemCount(), 2);

    // A via keeps its own layer on any sheet; the terminal's storing rule runs after the layer rule.
    EXPECT_EQ(board.StoreCopy(Item(KIND_VIA, 0, 0, 0, 2))->GetLayerNo(), 2);
    EXPECT_EQ(As(board.StoreCopy(Item(KIND_TER, 0, 0))).tag, 1005);

    // On the via and part sheet even a line and a land keep their own layers, although their
    // entries take the sheet layer elsewhere.
    CSheet viaPart(SHEET_BOARD_VIAPART);
    viaPart.SetLayerNo(128);
    EXPECT_EQ(viaPart.StoreCopy(line)->GetLayerNo(), 2);
    EXPECT_EQ(viaPart.StoreCopy(Item(KIND_LAND, 0, 0, 0, 3))->GetLayerNo(), 3);
}

TEST_F(SheetTest, UnknownKindsAreNotStored)
{
    CSheet sheet;
    // 0x400 and 0 are not among the installed kinds, so neither storing path keeps them.
    StandIn odd(0x400);
    StandIn none(0);
    EXPECT_EQ(sheet.StoreCopy(odd), nullptr);
    EXPECT_EQ(sheet.AddItem(&none), nullptr);
    EXPECT_EQ(sheet.AddItem(nullptr), nullptr);
    EXPECT_TRUE(sheet.IsEmpty());
}

// A kind whose entry was never installed (the start-up skipped) is an error the caller hears of,
// not a null item it would go on to use (the board readers use what they stored at once).
TEST_F(SheetTest, AKindNotInstalledIsAnErrorNotANullItem)
{
    CSheet sheet;
    StandIn line(KIND_LINE);
    {
        ScopedSheetKind bare(KIND_LINE, SheetKindOps());
        EXPECT_THROW(sheet.StoreCopy(line), std::logic_error);
        EXPECT_THROW(sheet.AddItem(&line), std::logic_error);
        EXPECT_THROW(sheet.StoreItem(std::make_unique<StandIn>(KIND_LINE)), std::logic_error);
    }
    EXPECT_TRUE(sheet.IsEmpty());
}

TEST_F(SheetTest, IterationBothWaysWithPositionsKeptAcrossDeletions)
{
    CSheet sheet;
    for (int tag = 0; tag < 4; ++tag)
        sheet.StoreCopy(Item(KIND_LINE, tag, 0, tag));
    EXPECT_EQ(Tags(sheet, KIND_LINE), (std::vector<int>{0, 1, 2, 3}));

    // Each GetNextItem returns the item at pos and moves pos on, so two calls leave it at tag 2.
    POSITION held = sheet.GetFirstItemPos(KIND_LINE);
    sheet.GetNextItem(KIND_LINE, held);
    sheet.GetNextItem(KIND_LINE, held); // now at tag 2
    EXPECT_EQ(sheet.DeleteEqualItem(Item(KIND_LINE, 1, 0, 1)), 1);
    EXPECT_EQ(sheet.DeleteEqualItem(Item(KIND_LINE, 1, 0, 1)), 0);
    sheet.StoreCopy(Item(KIND_LINE, 4, 0, 4));
    // The held position still names tag 2 after tag 1 was deleted and tag 4 added at the tail.
    EXPECT_EQ(As(sheet.GetNextItem(KIND_LINE, held)).tag, 2);
    EXPECT_EQ(As(sheet.GetNextItem(KIND_LINE, held)).tag, 3);
    EXPECT_EQ(As(sheet.GetNextItem(KIND_LINE, held)).tag, 4);
    EXPECT_FALSE(held);
    EXPECT_EQ(sheet.GetNextItem(KIND_LINE, held), nullptr);

    std::vector<int> backward;
    for (POSITION pos = sheet.GetLastItemPos(KIND_LINE); pos;)
        backward.push_back(As(sheet.GetPrevItem(KIND_LINE, pos)).tag);
    // The backward walk ends with 0, since tag 1 was deleted.
    EXPECT_EQ(backward, (std::vector<int>{4, 3, 2, 0}));
    EXPECT_EQ(sheet.GetItemCount(), 4);

    // Empty lists and non-kinds give no position and no item.
    EXPECT_FALSE(sheet.GetFirstItemPos(KIND_ARC));
    // 0x3 sets two bits, so it names no kind and yields no position.
    EXPECT_FALSE(sheet.GetLastItemPos(0x3));
    EXPECT_EQ(sheet.GetHeadItem(KIND_ARC), nullptr);
    EXPECT_EQ(As(sheet.GetHeadItem(KIND_LINE)).tag, 0);
}

TEST_F(SheetTest, DeleteTakesTheFirstEqualItem)
{
    // Both lands equal the probe by position and tag; DeleteItem removes the first, the one on
    // layer 1, leaving the layer-2 land at the head.
    CSheet sheet(SHEET_BOARD_VIAPART); // items keep their layers, which equality ignores
    sheet.StoreCopy(Item(KIND_LAND, 1, 1, 0, 1));
    sheet.StoreCopy(Item(KIND_LAND, 1, 1, 0, 2));
    sheet.StoreCopy(Item(KIND_LINE, 1, 1, 0, 3));
    EXPECT_EQ(sheet.CheckItem(&As(sheet.GetHeadItem(KIND_LAND))), 1);
    StandIn land = Item(KIND_LAND, 1, 1);
    EXPECT_EQ(sheet.DeleteItem(&land), 1);
    EXPECT_EQ(sheet.GetHeadItem(KIND_LAND)->GetLayerNo(), 2);
    EXPECT_EQ(sheet.GetItemCount(), 2);
    // Equality is looked up in the item's own kind only.
    StandIn arc = Item(KIND_ARC, 1, 1);
    EXPECT_EQ(sheet.CheckItem(&arc), 0);
    EXPECT_EQ(sheet.DeleteItem(&arc), 0);
    // Deleting the stored item itself, by reference.
    EXPECT_EQ(sheet.DeleteEqualItem(*sheet.GetHeadItem(KIND_LAND)), 1);
    EXPECT_EQ(sheet.CheckItem(&land), 0);
    EXPECT_EQ(sheet.GetItemCount(), 1);
    EXPECT_EQ(sheet.DeleteItem(nullptr), 0);
}

// Items taken up and stored back in their places, in batches in every order, as undo and a
// put-back return them, beside new items and deletions; each step compared with the plain routine
// on a list of (tag, place): the stored copy goes last, then back from the end to the first item
// placed before it, or stays last when another item holds its place.
TEST_F(SheetTest, ItemsStoredBackInPlaceStandWhereThePlainWalkPutsThem)
{
    using Entry = std::pair<int, std::uint32_t>;
    // Reference list of (tag, place), kept in the order the sheet should hold its lands.
    std::vector<Entry> expected;
    // Mirrors the sheet's place counter: the test relies on the sheet numbering stored items 1, 2,
    // 3 and so on, and on every store, StoreInPlace included, taking the next number.
    std::uint32_t lastPlace = 0;
    // Worked case: places 1, 2, 5, 6 with lastPlace 6; storing place 3 appends it as place 7,
    // walks back past 6 and 5 to stop after 2, finds 2 is not 3, and reinserts it as place 3,
    // giving 1, 2, 3, 5, 6. With place 0, or not below lastPlace, or a place already held, the
    // copy stays last under its new number.
    const auto referenceStore = [&](int tag, std::uint32_t place) {
        expected.emplace_back(tag, ++lastPlace);
        if (place == 0 || place >= lastPlace)
            return;
        std::size_t at = expected.size() - 1;
        while (at > 0 && expected[at - 1].second > place)
            --at;
        if (at > 0 && expected[at - 1].second == place)
            return;
        expected.pop_back();
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), Entry(tag, place));
    };

    CSheet sheet(SHEET_BOARD_VIAPART);
    // Reads the sheet's lands as (tag, place) in list order for comparison with the reference.
    const auto actual = [&] {
        std::vector<Entry> entries;
        for (POSITION pos = sheet.GetFirstItemPos(KIND_LAND); pos;) {
            CItemBase* item = sheet.GetNextItem(KIND_LAND, pos);
            entries.emplace_back(As(item).tag, item->GetPlace());
        }
        return entries;
    };
    int nextTag = 0;
    // A new land is tagged with the next tag and appended to the reference under the next place
    // number.
    const auto storeNew = [&] {
        sheet.StoreCopy(Item(KIND_LAND, nextTag, 0, nextTag));
        expected.emplace_back(nextTag++, ++lastPlace);
    };
    for (int i = 0; i < 300; ++i)
        storeNew();

    // Fixed seed, so a failing round repeats the same way.
    std::mt19937 random(11);
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        // Take up a batch, as a selection does.
        std::vector<StandIn> taken;
        // A batch of 1 to 40 lands.
        const std::size_t count = 1 + pick(40);
        for (std::size_t k = 0; k < count && !expected.empty(); ++k) {
            const std::size_t at = pick(expected.size());
            // The same index names the same land in the sheet and the reference, because both
            // lists are kept in the same order; the copy taken keeps its place for later.
            CItemBase* item = sheet.GetItemAt(KIND_LAND, static_cast<int>(at));
            taken.push_back(As(item));
            sheet.DeleteItemAt(KIND_LAND, sheet.FindItemPos(item));
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
        }
        // The moved copies stand on the sheet meanwhile, perhaps with other new items.
        for (std::size_t k = pick(3) == 0 ? 0 : pick(count + 1); k > 0; --k)
            storeNew();
        // Rounds cycle through ascending place, descending place, shuffled and as-taken orders of
        // putting back.
        switch (round % 4) {
        case 0: std::sort(taken.begin(), taken.end(), [](auto& a, auto& b) { return a.GetPlace() < b.GetPlace(); }); break;
        case 1: std::sort(taken.begin(), taken.end(), [](auto& a, auto& b) { return a.GetPlace() > b.GetPlace(); }); break;
        case 2: std::shuffle(taken.begin(), taken.end(), random); break;
        default: break; // in the order taken
        }
        for (std::size_t k = 0; k < taken.size(); ++k) {
            sheet.StoreInPlace(taken[k]);
            referenceStore(taken[k].tag, taken[k].GetPlace());
            // Now and then a copy of one already back: it may not take that place.
            if (pick(8) == 0) {
                const StandIn& again = taken[pick(k + 1)];
                sheet.StoreInPlace(again);
                referenceStore(again.tag, again.GetPlace());
            }
        }
        ASSERT_EQ(actual(), expected);
        // Now and then the list's tail goes, as a cancelled move drops its copies.
        for (std::size_t k = pick(4) == 0 ? pick(10) : 0; k > 0 && !expected.empty(); --k) {
            sheet.DeleteItemAt(KIND_LAND, sheet.GetLastItemPos(KIND_LAND));
            expected.pop_back();
        }
    }
}

// Handing DeleteItem another sheet reports 1 and empties that sheet, while the sheet called keeps
// its own line.
TEST_F(SheetTest, DeleteItemOfASheetEmptiesThatSheet)
{
    CSheet sheet, other;
    sheet.StoreCopy(Item(KIND_LINE, 0, 0));
    other.StoreCopy(Item(KIND_LINE, 0, 0));
    EXPECT_EQ(sheet.DeleteItem(&other), 1);
    EXPECT_TRUE(other.IsEmpty());
    EXPECT_EQ(sheet.GetItemCount(), 1);
}

TEST_F(SheetTest, CountsByCommandIdAndBySlot)
{
    CSheet sheet;
    const std::pair<int, int> perKind[] = {{KIND_LINE, 3}, {KIND_LAND, 1}, {KIND_TEXT, 2},
                                           {KIND_PART, 1}, {KIND_ARC, 4},  {KIND_VIA, 2},
                                           {KIND_HOLE, 1}, {KIND_SUR, 5},  {KIND_TER, 6}};
    int total = 0;
    for (auto [kind, n] : perKind)
        for (int i = 0; i < n; ++i, ++total)
            sheet.StoreCopy(Item(kind, i, 0));
    // The ids 0, ID_INPUT_CUTTER and 32909 name no kind here, and each counts every item on the
    // sheet.
    const std::pair<int, int> byCommand[] = {{ID_INPUT_LINE, 3}, {ID_INPUT_LAND, 1},       {ID_INPUT_TEXT, 2},
                                             {ID_INPUT_PART, 1}, {ID_INPUT_ARC, 4},        {ID_INPUT_VIA, 2},
                                             {ID_INPUT_HOLE, 1}, {ID_INPUT_SUR, 5},        {ID_INPUT_TER, 6},
                                             {0, total},         {ID_INPUT_CUTTER, total}, {32909, total}};
    for (auto [id, expected] : byCommand)
        EXPECT_EQ(sheet.GetCount(id), expected) << "command " << id;

    // Lines count by turret; numbers outside the table are left out.
    const int turrets[] = {0, 120, -1, 121};
    for (int turret : turrets) {
        StandIn line = Item(KIND_LINE, 9, 9);
        line.SetTurretNo(turret);
        sheet.StoreCopy(line);
    }
    std::vector<unsigned> counts(TURRET_MAX + 1, 0);
    counts[0] = 10;
    sheet.GetCount(ID_INPUT_LINE, counts.data());
    EXPECT_EQ(counts[0], 11u); // added to what the caller had
    EXPECT_EQ(counts[120], 1u);
    // Items without a turret yet (-1) are not counted; kinds without a slot add nothing.
    std::vector<unsigned> none(TURRET_MAX + 1, 0);
    sheet.GetCount(ID_INPUT_LAND, none.data());
    sheet.GetCount(0, none.data());
    EXPECT_EQ(none, std::vector<unsigned>(TURRET_MAX + 1, 0));
}

TEST_F(SheetTest, TailAndIndexAccess)
{
    CSheet sheet;
    // On an empty list any index gives null.
    EXPECT_EQ(sheet.GetTailItem(KIND_LINE, 0), nullptr);
    for (int tag = 0; tag < 3; ++tag)
        sheet.StoreCopy(Item(KIND_LINE, tag, 0, tag));
    // The index counts back from the tail starting at 1, with 0 also meaning the last; 3 reaches
    // the head of three, while 4 and -1 are out of range.
    EXPECT_EQ(As(sheet.GetTailItem(KIND_LINE, 0)).tag, 2);
    EXPECT_EQ(As(sheet.GetTailItem(KIND_LINE, 1)).tag, 2);
    EXPECT_EQ(As(sheet.GetTailItem(KIND_LINE, 3)).tag, 0);
    EXPECT_EQ(sheet.GetTailItem(KIND_LINE, 4), nullptr);
    EXPECT_EQ(sheet.GetTailItem(KIND_LINE, -1), nullptr);
    // GetItemAt counts from the head starting at 0.
    EXPECT_EQ(As(sheet.GetItemAt(KIND_LINE, 1)).tag, 1);
    EXPECT_EQ(sheet.GetItemAt(KIND_LINE, 3), nullptr);
    EXPECT_EQ(sheet.GetItemAt(KIND_LINE, -1), nullptr);
}

TEST_F(SheetTest, AddItemStoresACopyAndMergesSheets)
{
    CSheet sheet(SHEET_SELECTION);
    sheet.SetLayerNo(4);
    StandIn text = Item(KIND_TEXT, 1, 1, 5);
    CItemBase* stored = sheet.AddItem(&text);
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored, &text);
    EXPECT_EQ(stored->GetLayerNo(), 4);
    EXPECT_EQ(text.GetLayerNo(), 7);

    CSheet other;
    other.StoreCopy(Item(KIND_LINE, 0, 0, 1));
    other.StoreCopy(Item(KIND_HOLE, 0, 0, 2));
    // Given a sheet, AddItem merges it and returns the sheet itself, leaving the other sheet's
    // items where they were; the merged hole takes layer 4.
    EXPECT_EQ(sheet.AddItem(&other), &sheet);
    EXPECT_EQ(sheet.GetItemCount(), 3);
    EXPECT_EQ(other.GetItemCount(), 2);
    EXPECT_EQ(sheet.GetHeadItem(KIND_HOLE)->GetLayerNo(), 4);
}

int g_resets = 0;

TEST_F(SheetTest, AddItemResetsNetIdsOnlyOnSheetsThatCarryThem)
{
    SheetNetHooks hooks;
    hooks.resetItemIds = [](CSheet&, CItemBase&) { ++g_resets; };
    ScopedSheetNetHooks scoped(hooks);
    struct Case
    {
        int sheetType;
        int wLayer;
        int resets;
    };
    // Net ids are reset on a board sheet only with a non-zero W-layer, always on the via and part
    // board sheet, and never on selection or work sheets.
    const Case cases[] = {{SHEET_BOARD, 1, 1},     {SHEET_BOARD, 0, 0}, {SHEET_BOARD_VIAPART, 0, 1},
                          {SHEET_SELECTION, 1, 0}, {SHEET_WORK, 1, 0},  {SHEET_SELECT_VIAPART, 0, 0}};
    for (const Case& c : cases) {
        g_resets = 0;
        CSheet sheet(c.sheetType);
        sheet.SetWLayer(c.wLayer);
        StandIn line = Item(KIND_LINE, 0, 0);
        sheet.AddItem(&line);
        EXPECT_EQ(g_resets, c.resets) << "type " << c.sheetType << " W-layer " << c.wLayer;
    }
    // A hole is copper of the wiring layers it passes, wherever the board holds it: a hole layer
    // has no W-layer of its own.
    g_resets = 0;
    CSheet holes(SHEET_BOARD);
    StandIn hole = Item(KIND_HOLE, 0, 0);
    holes.AddItem(&hole);
    EXPECT_EQ(g_resets, 1);
}

TEST_F(SheetTest, MergeCopiesKindByKindAndKeepsTheOther)
{
    CSheet other;
    for (int kind : kAllKinds)
        other.StoreCopy(Item(kind, 1, 1));
    CSheet sheet;
    g_calls.clear();
    sheet += other;
    std::vector<int> copied, merged;
    for (const Call& call : g_calls)
        (call.op == "copy" ? copied : merged).push_back(call.kind);
    // Merging visits the kinds in this fixed order, copying each kind's items and reporting them
    // as merged, whatever order they were stored in.
    const std::vector<int> order = {KIND_ARC, KIND_HOLE, KIND_LAND, KIND_LINE, KIND_SUR,
                                    KIND_TER, KIND_TEXT, KIND_PART, KIND_VIA};
    EXPECT_EQ(copied, order);
    EXPECT_EQ(merged, order);
    EXPECT_EQ(sheet.GetItemCount(), 9);
    EXPECT_EQ(other.GetItemCount(), 9);

    // Merging a sheet into itself doubles it once.
    sheet += sheet;
    EXPECT_EQ(sheet.GetItemCount(), 18);
    EXPECT_EQ(sheet.GetKindCount(KIND_LINE), 2);

    // An empty sheet adds nothing.
    CSheet empty;
    g_calls.clear();
    sheet += empty;
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(SheetTest, TakingItemsGivesWhatMergingGivesWithoutCopies)
{
    auto fill = [](CSheet& sheet) {
        int tag = 0;
        for (int round = 0; round < 3; ++round)
            for (int kind : kAllKinds) {
                sheet.StoreCopy(Item(kind, tag, -tag, tag, 3 + round));
                ++tag;
            }
    };
    // Stand-ins are no copper: the merge's connectivity steps are left out.
    ScopedSheetNetHooks noHooks{SheetNetHooks{}};
    CSheet copied(SHEET_BOARD), taken(SHEET_BOARD);
    copied.SetLayerNo(9);
    taken.SetLayerNo(9);
    // Both targets start with one line tagged 99, so the incoming items must land after existing
    // ones in the same way.
    for (CSheet* sheet : {&copied, &taken})
        sheet->StoreCopy(Item(KIND_LINE, 50, 50, 99));
    CSheet a, b;
    fill(a);
    fill(b);
    // The items of b are recorded before the take, so afterwards the very same objects can be
    // checked for their new parent.
    std::vector<CItemBase*> items;
    for (int kind : kAllKinds)
        for (POSITION pos = b.GetFirstItemPos(kind); pos;)
            items.push_back(b.GetNextItem(kind, pos));

    g_calls.clear();
    copied += a;
    a.DeleteContents();
    std::vector<Call> merging;
    for (const Call& call : g_calls)
        if (call.op != "copy")
            merging.push_back(call);
    g_calls.clear();
    taken.TakeItems(b);
    // The same storing steps, and no copy: the items themselves moved.
    EXPECT_EQ(g_calls, merging);
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(b.GetKindCount(KIND_LINE), 0);
    EXPECT_EQ(taken.GetItemCount(), copied.GetItemCount());
    for (int kind : kAllKinds) {
        EXPECT_EQ(Tags(taken, kind), Tags(copied, kind)) << kind;
        POSITION c = copied.GetFirstItemPos(kind);
        for (POSITION t = taken.GetFirstItemPos(kind); t;) {
            CItemBase* x = taken.GetNextItem(kind, t);
            CItemBase* y = copied.GetNextItem(kind, c);
            EXPECT_EQ(x->GetLayerNo(), y->GetLayerNo());
            EXPECT_EQ(x->GetParent(), &taken);
        }
    }
    for (CItemBase* item : items)
        EXPECT_EQ(item->GetParent(), &taken);
    EXPECT_EQ(taken.GetBoundingRect(), copied.GetBoundingRect());

    // A sheet whose merge prepares connectivity still copies, and the other is emptied.
    CSheet wired(SHEET_BOARD), other;
    // With W-layer 2 this board sheet copies, unlike the two W-layer 0 board sheets above, whose
    // items moved without copies.
    wired.SetWLayer(2);
    other.StoreCopy(Item(KIND_LAND, 1, 1));
    g_calls.clear();
    wired.TakeItems(other);
    EXPECT_EQ(g_calls.front(), (Call{"copy", KIND_LAND}));
    EXPECT_EQ(wired.GetKindCount(KIND_LAND), 1);
    EXPECT_TRUE(other.IsEmpty());
    // Taking from itself or from an empty sheet does nothing.
    wired.TakeItems(wired);
    wired.TakeItems(other);
    EXPECT_EQ(wired.GetItemCount(), 1);
}

int g_prepares = 0;

// Every board sheet: a hole layer (no W-layer) holds copper of the wiring layers too.
TEST_F(SheetTest, MergePreparesTheOtherSheetOnlyForBoardSheets)
{
    SheetNetHooks hooks;
    // The hook gives the other sheet the target's document and counts the call.
    hooks.prepareMerge = [](CSheet& sheet, CSheet& other) {
        ++g_prepares;
        other.SetDocument(sheet.GetDocument());
    };
    ScopedSheetNetHooks scoped(hooks);
    struct Case
    {
        int sheetType;
        int wLayer;
        int prepares;
    };
    // Preparing runs for board sheets whatever their W-layer, and for the via and part sheet, but
    // not for selection or work sheets.
    const Case cases[] = {
        {SHEET_BOARD, 2, 1}, {SHEET_BOARD, 0, 1}, {SHEET_BOARD_VIAPART, 0, 1}, {SHEET_SELECTION, 2, 0},
        {SHEET_WORK, 2, 0}};
    for (const Case& c : cases) {
        g_prepares = 0;
        CSheet sheet(c.sheetType);
        sheet.SetWLayer(c.wLayer);
        CSheet other;
        other.StoreCopy(Item(KIND_LINE, 0, 0));
        sheet += other;
        EXPECT_EQ(g_prepares, c.prepares) << "type " << c.sheetType;
    }
}

int g_unlinkAll = 0;

TEST_F(SheetTest, DeleteContentsReturnsTheCoveredRectAndResetsTheCounter)
{
    SheetNetHooks hooks;
    hooks.unlinkAll = [](CSheet&) { ++g_unlinkAll; };
    ScopedSheetNetHooks scoped(hooks);
    g_unlinkAll = 0;
    const int before = g_alive;
    {
        CSheet sheet(7, 0x1, 2, nullptr);
        // The counter starts at 7 + 256 * 5 = 1287.
        sheet.SetNetIDCounter(7 + 256 * 5);
        sheet.StoreCopy(Item(KIND_LINE, 1, 1));
        sheet.StoreCopy(Item(KIND_PART, 10, 20));
        sheet.StoreCopy(Item(KIND_SUR, -3, 4));
        EXPECT_EQ(g_alive, before + 3);
        EXPECT_EQ(sheet.GetBoundingRect(), CDRect(-3.5, 0.5, 10.5, 20.5));
        EXPECT_EQ(sheet.DeleteContents(), CDRect(-3.5, 0.5, 10.5, 20.5));
        EXPECT_EQ(g_alive, before);
        EXPECT_TRUE(sheet.IsEmpty());
        EXPECT_FALSE(sheet.GetFirstItemPos(KIND_PART));
        // The counter reads 7 after clearing, here equal to the W-layer the sheet was made with.
        EXPECT_EQ(sheet.GetNetIDCounter(), 7u);
        EXPECT_EQ(g_unlinkAll, 1);

        sheet.SetNetIDCounter(999);
        // An empty sheet returns a null rectangle, and the counter again reads 7, although it held
        // 999.
        EXPECT_TRUE(sheet.DeleteContents().IsRectNull());
        EXPECT_EQ(sheet.GetNetIDCounter(), 7u);
        // Left on the sheet so the destructor has an item to free.
        sheet.StoreCopy(Item(KIND_TER, 0, 0));
    }
    // The destructor frees what is left.
    EXPECT_EQ(g_alive, before);
}

TEST_F(SheetTest, BoundsAreTheUnionOfAllItems)
{
    CSheet sheet;
    EXPECT_TRUE(sheet.GetBoundingRect().IsRectNull());
    sheet.StoreCopy(Item(KIND_VIA, 0, 0));
    sheet.StoreCopy(Item(KIND_TEXT, 4, -2));
    EXPECT_EQ(sheet.GetBoundingRect(), CDRect(-0.5, -2.5, 4.5, 0.5));
    // The sheet's own rectangle as an item.
    EXPECT_EQ(static_cast<CItemBase&>(sheet).GetBoundingRect(), CDRect(-0.5, -2.5, 4.5, 0.5));
}

TEST_F(SheetTest, OffsetByZeroChangesNothing)
{
    ProbeSheet sheet;
    sheet.StoreCopy(Item(KIND_LINE, 1, 1));
    CItemBase& asItem = sheet;
    // Reading the bounds of the sheet and of the line clears their stale flags, so any flag set by
    // the offset would show.
    asItem.GetBoundingRect();
    auto& line = As(sheet.GetHeadItem(KIND_LINE));
    line.GetBoundingRect();
    ASSERT_FALSE(sheet.IsDirty());
    ASSERT_FALSE(line.IsDirty());
    g_calls.clear();
    sheet.OffsetItem(CDPoint(0.0, 0.0), 1);
    // No operation is called for a zero offset, and neither flag is set.
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(sheet.IsDirty());
    EXPECT_FALSE(line.IsDirty());
    EXPECT_EQ(line.pos, CDPoint(1, 1));

    // An empty sheet is not moved either, not even its own area.
    ProbeSheet empty;
    static_cast<CItemBase&>(empty).GetBoundingRect();
    empty.OffsetItem(CDPoint(1.0, 0.0), 0);
    EXPECT_FALSE(empty.IsDirty());
}

TEST_F(SheetTest, WholeSheetTransformsReachEveryItemInOrder)
{
    const std::vector<int> moveOrder = {KIND_LINE, KIND_VIA,  KIND_LAND, KIND_TEXT, KIND_TER,
                                        KIND_ARC,  KIND_HOLE, KIND_SUR,  KIND_PART};
    const std::vector<int> rotateOrder = {KIND_LINE, KIND_VIA,  KIND_LAND, KIND_ARC, KIND_HOLE,
                                          KIND_TER,  KIND_TEXT, KIND_SUR,  KIND_PART};
    CSheet sheet;
    // Items go in reverse of the move order, two per kind, so a logged order matching moveOrder
    // comes from the sheet and not from storing order.
    for (auto it = moveOrder.rbegin(); it != moveOrder.rend(); ++it) {
        sheet.StoreCopy(Item(*it, 1, 2));
        sheet.StoreCopy(Item(*it, 3, 4));
    }
    // Runs one transform and expects two log entries per kind, in the given order.
    auto run = [&](auto&& transform, const std::string& op, const std::vector<int>& order) {
        g_calls.clear();
        transform();
        std::vector<Call> expected;
        for (int kind : order) {
            expected.push_back({op, kind});
            expected.push_back({op, kind});
        }
        EXPECT_EQ(g_calls, expected) << op;
    };

    run([&] { sheet.OffsetItem(CDPoint(1, -1), 0); }, "offset0", moveOrder);
    run([&] { sheet.OffsetItem(CDPoint(-1, 1), 1); }, "offset1", moveOrder);
    run([&] { sheet.MirrorX(5); }, "mirrorX fill", moveOrder);
    run([&] { sheet.MirrorY(5); }, "mirrorY fill", moveOrder);
    // Rotation reaches arcs and holes before terminals and text, unlike the move and mirror order.
    run([&] { sheet.Rotate(CDPoint(0, 0), std::numbers::pi / 2); }, "rotate", rotateOrder);
    // A layer drawn filled mirrors its surfaces without refilling.
    sheet.GetLayerPoint()->drawClass = 4;
    run([&] { sheet.MirrorX(5); }, "mirrorX", moveOrder);

    // (1, 2) moved there and back, mirrored to (9, 8), turned a quarter to (-8, 9), mirrored to (18, 9).
    EXPECT_EQ(As(sheet.GetHeadItem(KIND_SUR)).pos, CDPoint(18, 9));
}

TEST_F(SheetTest, ItemTailMovesTheLastItemsLastFirst)
{
    CSheet undo, dest;
    for (int tag = 0; tag < 5; ++tag)
        undo.StoreCopy(Item(KIND_LINE, tag, 0, tag));
    undo.StoreCopy(Item(KIND_LAND, 0, 0, 10));
    undo.StoreCopy(Item(KIND_LAND, 0, 0, 11));
    dest.StoreCopy(Item(KIND_LAND, 0, 0, 20));

    unsigned counts[10] = {3, 3, 0, 0, 0, 0, 0, 0, 0, 0};
    // Three lines come off the tail, last first, so dest lists 4, 3, 2 and undo keeps 0 and 1; the
    // lands stay in undo.
    undo.GetItemTail(counts, dest);
    EXPECT_EQ(Tags(dest, KIND_LINE), (std::vector<int>{4, 3, 2}));
    EXPECT_EQ(Tags(undo, KIND_LINE), (std::vector<int>{0, 1}));
    EXPECT_EQ(undo.GetItemCount(), 4);
    EXPECT_EQ(dest.GetItemCount(), 4);

    // More than a list holds: the list is emptied and the count follows what was moved.
    unsigned more[10] = {9, 0, 5, 0, 0, 0, 0, 0, 0, 0};
    // Both of undo's lands move, 11 then 10, after dest's own land 20, and undo keeps its two
    // lines.
    undo.GetItemTail(more, dest);
    EXPECT_EQ(Tags(dest, KIND_LAND), (std::vector<int>{20, 11, 10}));
    EXPECT_EQ(undo.GetItemCount(), 2);
    EXPECT_EQ(undo.GetCount(0), undo.GetKindCount(KIND_LINE) + undo.GetKindCount(KIND_LAND));
}

int g_unlinked = 0;

TEST_F(SheetTest, DeletingUnlinksTheItemFirst)
{
    SheetNetHooks hooks;
    // Counts only when the item is still found in the sheet, so the count shows unlinking happens
    // before the item leaves.
    hooks.unlinkItem = [](CSheet& sheet, CItemBase& item) {
        // The item is still in the sheet when it is unlinked.
        if (sheet.CheckItem(&item))
            ++g_unlinked;
    };
    ScopedSheetNetHooks scoped(hooks);
    g_unlinked = 0;
    CSheet sheet;
    sheet.StoreCopy(Item(KIND_ARC, 0, 0));
    StandIn absent = Item(KIND_ARC, 1, 0);
    // An item with no equal on the sheet is neither deleted nor unlinked.
    EXPECT_EQ(sheet.DeleteItem(&absent), 0);
    EXPECT_EQ(g_unlinked, 0);
    StandIn arc = Item(KIND_ARC, 0, 0);
    EXPECT_EQ(sheet.DeleteItem(&arc), 1);
    EXPECT_EQ(g_unlinked, 1);
}

TEST(SheetKindsTest, RegistryIsScopedAndIndexedByKindBit)
{
    EXPECT_EQ(SheetKindIndex(KIND_LINE), 0);
    EXPECT_EQ(SheetKindIndex(KIND_TER), 8);
    EXPECT_EQ(SheetKindIndex(KIND_SHEET), -1);
    EXPECT_EQ(SheetKindIndex(0x3), -1);
    EXPECT_EQ(SheetKindIndex(0), -1);
    EXPECT_EQ(SheetKindIndex(-1), -1);
    EXPECT_EQ(KindOfInputCommand(ID_INPUT_SUR), KIND_SUR);
    EXPECT_EQ(KindOfInputCommand(ID_INPUT_CUTTER), 0);

    // Whatever was registered for holes before is noted, to check it is back once the scopes end.
    const SheetKindOps* before = FindSheetKind(KIND_HOLE);
    const bool had = before != nullptr;
    {
        SheetKindOps ops;
        ops.takesSheetLayer = false;
        ScopedSheetKind outer(KIND_HOLE, ops);
        ASSERT_NE(FindSheetKind(KIND_HOLE), nullptr);
        EXPECT_FALSE(FindSheetKind(KIND_HOLE)->takesSheetLayer);
        {
            // The inner entry hides the outer one, and a default SheetKindOps takes the sheet
            // layer.
            ScopedSheetKind inner(KIND_HOLE, SheetKindOps());
            EXPECT_TRUE(FindSheetKind(KIND_HOLE)->takesSheetLayer);
        }
        EXPECT_FALSE(FindSheetKind(KIND_HOLE)->takesSheetLayer);
    }
    EXPECT_EQ(FindSheetKind(KIND_HOLE) != nullptr, had);
    // The sheet kind cannot be registered, so RegisterSheetKind reports false.
    EXPECT_FALSE(RegisterSheetKind(KIND_SHEET, SheetKindOps()));
}

} // namespace
