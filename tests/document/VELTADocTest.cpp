/*
 * Unit tests for the board document: its values right after construction, how the current layer is
 * chosen, the teardown of a fully loaded board, number-to-text formatting, and the board's
 * services for layers, vias, holes, nets, origins and file times. Most service tests share the
 * DocServicesTest fixture. Its SetUp builds a three-layer wiring stack, part-layer pairs, turret
 * sizes 1 to 6 and via 1. Each case checks only what the public calls return or write through
 * their out-parameters.
 */
#include "document/VELTADoc.h"
#include "document/NumberText.h"
#include "document/parts/PartInput.h"
#include "document/undo/UndoStore.h"
#include "model/items/Hole.h"
#include "model/items/Part.h"
#include "model/net/Net.h"
#include "model/net/NetLine.h"
#include "platform/J.h"
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

TEST(VELTADocTest, ConstructionValues)
{
    auto doc = std::make_unique<CVELTADoc>();
    EXPECT_EQ(doc->GetBoard().GetBoardSize().cx, 327.0);
    EXPECT_EQ(doc->GetBoard().GetBoardSize().cy, 327.0);
    EXPECT_EQ(doc->GetBoard().GetUserOrigin().x, 25.4);
    EXPECT_EQ(doc->GetBoard().GetUserOrigin().y, 25.4);
    EXPECT_EQ(doc->GetViewRect().right, 327.0);
    EXPECT_EQ(doc->GetViewRect().bottom, 327.0);
    EXPECT_EQ(doc->GetBoard().GetCoordScale(), 100);
    EXPECT_EQ(doc->GetBoard().GetCurrentLayer(), 0);
    // A hit tolerance of -1.0 is the value a new document reports before anything sets it.
    EXPECT_EQ(doc->GetHitTolerance(), -1.0);
    EXPECT_EQ(doc->GetBoard().GetCurrentBoardSheet(), doc->GetBoard().GetBoardSheet(0));
    EXPECT_EQ(doc->GetBoard().GetCurrentSelectionSheet(), doc->GetBoard().GetSelectionSheet(0));
    EXPECT_EQ(doc->GetBoard().GetCurrentReplacedSheet(), doc->GetBoard().GetReplacedSheet(0));
    EXPECT_FALSE(doc->IsModified());

    // Each layer below LAYER_MAX owns three sheets: board, selection and replaced. Each sheet's
    // cross layer equals its own layer, and each points back at the board.
    for (int i = 0; i < LAYER_MAX; ++i) {
        const std::pair<CSheet*, int> sets[] = {{doc->GetBoard().GetBoardSheet(i), SHEET_BOARD},
                                                {doc->GetBoard().GetSelectionSheet(i), SHEET_SELECTION},
                                                {doc->GetBoard().GetReplacedSheet(i), SHEET_REPLACED}};
        for (auto [sheet, type] : sets) {
            ASSERT_EQ(sheet->GetLayerNo(), i);
            ASSERT_EQ(sheet->GetCrossLayerNo(), i);
            ASSERT_EQ(sheet->GetSheetType(), type);
            ASSERT_EQ(sheet->GetDocument(), &doc->GetBoard());
        }
    }
    // The sheet at index LAYER_MAX holds vias and parts. The replaced copy expects 0 for both
    // display and enable, and the other two expect 1.
    const std::tuple<CSheet*, int, int> viaParts[] = {
        {doc->GetBoard().GetBoardSheet(LAYER_MAX), SHEET_BOARD_VIAPART, 1},
        {doc->GetBoard().GetSelectionSheet(LAYER_MAX), SHEET_SELECT_VIAPART, 1},
        {doc->GetBoard().GetReplacedSheet(LAYER_MAX), SHEET_REPLACED_VIAPART, 0}};
    for (auto [sheet, type, shown] : viaParts) {
        EXPECT_EQ(sheet->GetLayerNo(), LAYER_MAX);
        EXPECT_EQ(sheet->GetSheetType(), type);
        EXPECT_EQ(sheet->GetLayer().name, _J("部品"));
        EXPECT_EQ(sheet->GetLayer().display, shown);
        EXPECT_EQ(sheet->GetLayer().enable, shown);
        EXPECT_EQ(sheet->GetLayer().order, 0);
    }
    EXPECT_EQ(doc->Undo().GetUndoSheet()->GetSheetType(), SHEET_UNDO);
    EXPECT_EQ(doc->Undo().GetRedoSheet()->GetSheetType(), SHEET_REDO);
    EXPECT_EQ(doc->PartIn().GetPartInputSheet()->GetSheetType(), SHEET_WORK);
    EXPECT_EQ(doc->PartIn().GetPartInputSheet()->GetDocument(), &doc->GetBoard());
}

TEST(VELTADocTest, CurrentLayerAndWiringPositions)
{
    CVELTADoc doc;
    // SetCurrentLayer returns the layer that was current before the call, so the first call gives
    // 0 and the second gives 5.
    EXPECT_EQ(doc.GetBoard().SetCurrentLayer(5), 0);
    EXPECT_EQ(doc.GetBoard().GetCurrentBoardSheet(), doc.GetBoard().GetBoardSheet(5));
    // The test pins that after selecting 128 the current sheets are those of layer 128, while
    // GetCurrentLayer still reports 5.
    EXPECT_EQ(doc.GetBoard().SetCurrentLayer(128), 5);
    EXPECT_EQ(doc.GetBoard().GetCurrentLayer(), 5);
    EXPECT_EQ(doc.GetBoard().GetCurrentBoardSheet(), doc.GetBoard().GetBoardSheet(128));
    EXPECT_EQ(doc.GetBoard().GetCurrentReplacedSheet(), doc.GetBoard().GetReplacedSheet(128));
    // GetWireLayer counts from 1 into wireLayers, so position 1 gives 7 and position 2 gives 3.
    doc.GetBoard().GetLayerStack().wireLayers = {7, 3};
    EXPECT_EQ(doc.GetBoard().GetWireLayer(1), 7);
    EXPECT_EQ(doc.GetBoard().GetWireLayer(2), 3);
}

// Every item and net is freed once: a double free or a leak fails under the sanitizers.
TEST(VELTADocTest, DestroysAFullBoard)
{
    // Fills every sheet kind, plus the via sheets, the undo sheet and ten nets, so that
    // destruction has something of each kind to free.
    auto doc = std::make_unique<CVELTADoc>();
    doc->GetBoard().GetLayerStack().wireLayers = {0, 1};
    for (int layer = 0; layer < LAYER_MAX; ++layer) {
        for (CSheet* sheet : {doc->GetBoard().GetBoardSheet(layer), doc->GetBoard().GetSelectionSheet(layer),
                              doc->GetBoard().GetReplacedSheet(layer)})
            sheet->NewLine(CDPoint(layer, 0), CDPoint(layer, 10), 1, 0);
        doc->GetBoard().GetBoardSheet(layer)->NewHole(CDPoint(layer, 5), 0.8, true, 0.0, 0.0, 0.0);
    }
    doc->GetBoard().GetBoardSheet(LAYER_MAX)->NewVia(CDPoint(1, 1), 1, 0);
    doc->GetBoard().GetSelectionSheet(LAYER_MAX)->NewVia(CDPoint(2, 2), 1, 0);
    doc->Undo().GetUndoSheet()->NewLine(CDPoint(0, 0), CDPoint(1, 1), 1, 0);
    for (int n = 0; n < 10; ++n)
        doc->GetBoard().AddNet(std::make_unique<CNet>("N" + std::to_string(n)));
    // Board sheet 0 holds one line and one hole, which makes 2 items.
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(0)->GetItemCount(), 2);
    doc.reset();
}

TEST(VELTADocTest, NumberTexts)
{
    // FormatNumber always prints at least one decimal, rounds 1e-12 down to "0.0" and writes 1e20
    // in full without an exponent. The buffer variant must produce the same text.
    const std::pair<double, const char*> numbers[] = {{2.5, "2.5"},   {3, "3.0"},
                                                      {1e-12, "0.0"}, {123456789, "123456789.0"},
                                                      {-0.5, "-0.5"}, {1e20, "100000000000000000000.0"}};
    for (auto [value, text] : numbers) {
        EXPECT_EQ(FormatNumber(value), text) << value;
        char buffer[64];
        FormatNumberToBuffer(buffer, value);
        EXPECT_STREQ(buffer, text);
    }
    char point[64];
    FormatPointText(point, 1, -2.25);
    EXPECT_STREQ(point, "1.0, -2.25");
    // TrimNumberText drops trailing zeros and a bare point, and turns "-0.000" and ".0" into "0".
    const std::pair<const char*, const char*> trims[] = {
        {"-0.000", "0"}, {"12.500", "12.5"}, {"100", "100"}, {".0", "0"}};
    for (auto [in, out] : trims)
        EXPECT_EQ(platform::TrimNumberText(in), out) << in;
}

class DocServicesTest : public ::testing::Test
{
public:
    // Each ViaRow in CalcViaSize calls this again, which replaces doc with a fresh document so
    // that no row sees another row's flags.
    void SetUp() override
    {
        doc = std::make_unique<CVELTADoc>();
        stack().wireLayers = {0, 1, 2};
        stack().wireCount = 3;
        // The hole pair uses layer 10 for both sides, the resist pair is 11/12 and the terminal
        // pair is 16/17.
        SetPair(PL_HOLE, 10, 10);
        SetPair(PL_RESIST, 11, 12);
        SetPair(PL_TERM, 16, 17);
        // Index 0 is never read, so turret n gets sizes[n], for example turret 6 gets 2.0.
        const double sizes[] = {0, 1.0, 0.8, 1.2, 1.6, 1.4, 2.0};
        for (int n = 1; n <= 6; ++n)
            doc->GetBoard().Turret(n).size1 = sizes[n];
        tagVIA& via = doc->GetBoard().Via(1);
        via.drill = 0.4;
        // The entries are turret numbers. Entries 0 to 4 give the top group 1.0, 0.8, 1.2, 1.6 and
        // 1.4, and entry 10 (turret 6) gives 2.0.
        const std::uint8_t lands[15] = {1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 6, 2, 3, 4, 5};
        std::copy(std::begin(lands), std::end(lands), via.lands.begin());
    }
    LayerStack& stack() { return doc->GetBoard().GetLayerStack(); }
    void SetPair(int index, int a, int b)
    {
        stack().partLayers[static_cast<std::size_t>(index)].layerA = static_cast<std::uint8_t>(a);
        stack().partLayers[static_cast<std::size_t>(index)].layerB = static_cast<std::uint8_t>(b);
    }
    // The layer record of a board sheet; its display and enable flags decide which layers
    // CalcViaSize takes into account.
    tagLAYER* Record(int layer) { return doc->GetBoard().GetBoardSheet(layer)->GetLayerPoint(); }

    std::unique_ptr<CVELTADoc> doc;
};

// One CalcViaSize case: a setup applied to the fresh fixture, the connection mask passed in, and
// the expected land, display and outer values.
struct ViaRow
{
    const char* name;
    std::function<void(DocServicesTest&)> setup;
    int mask;
    double land, display, outer;
};

// Hand-worked: drill 0.4; top group lands 1.0 / 0.8, resist 1.2, thermal 1.6, clearance 1.4; the
// bottom group's connected land 2.0 (so the outer size is 2.0 in every row).
TEST_F(DocServicesTest, CalcViaSize)
{
    auto enableWiring = [](DocServicesTest& t) {
        for (int l : {0, 1, 2})
            t.Record(l)->enable = 1;
    };
    // The expected values are half the turret sizes. For example, 0.4 is half the unconnected 0.8,
    // 0.6 half the resist 1.2, 0.2 half the 0.4 drill, and outer 1.0 half the 2.0. With all three
    // layers connected, land 1.0 comes from the bottom group's 2.0, not the top group's 1.0.
    const ViaRow rows[] = {
        {"nothing shown", [](DocServicesTest&) {}, 0x7, 0.0, 0.0, 1.0},
        {"wiring enabled, connected", enableWiring, 0x7, 1.0, 1.0, 1.0},
        {"wiring enabled, unconnected", enableWiring, 0x0, 0.4, 0.4, 1.0},
        {"hole layer enabled", [](DocServicesTest& t) { t.Record(10)->enable = 1; }, 0x0, 0.2, 0.2, 1.0},
        {"hole layer shown", [](DocServicesTest& t) { t.Record(10)->display = 1; }, 0x0, 0.0, 0.2, 1.0},
        {"top resist shown", [](DocServicesTest& t) { t.Record(11)->display = 1; }, 0x0, 0.0, 0.6, 1.0},
        {"top resist enabled", [](DocServicesTest& t) { t.Record(11)->enable = 1; }, 0x0, 0.6, 0.6, 1.0},
        {"negative first layer shown, unconnected",
         [](DocServicesTest& t) {
             // Sets type bit 0x8 on layer 0, making it the negative layer the row name describes.
             // Its land then comes from clearance 1.4 (0.7) when unconnected, or thermal 1.6 (0.8)
             // when connected.
             t.doc->GetBoard().GetBoardSheet(0)->ModifyType(0x8, 0);
             t.Record(0)->display = 1;
         },
         0x0, 0.7, 0.0, 1.0},
        {"negative first layer enabled, connected",
         [](DocServicesTest& t) {
             t.doc->GetBoard().GetBoardSheet(0)->ModifyType(0x8, 0);
             t.Record(0)->enable = 1;
         },
         0x1, 0.8, 0.8, 1.0},
        {"inner layer shown through the display list",
         [](DocServicesTest& t) {
             // Rebuilding the lists enables the current layer: one without vias here.
             t.doc->GetBoard().SetCurrentLayer(50);
             t.Record(1)->display = 1;
             t.doc->GetBoard().BuildLayerLists();
             // Clearing the flag after the lists are built shows the 0.5 display value comes from
             // the built display list, not from the live flag.
             t.Record(1)->display = 0;
         },
         0x2, 0.0, 0.5, 1.0},
    };
    for (const ViaRow& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        row.setup(*this);
        // The -1 starting values show that CalcViaSize writes both outputs in every row.
        double display = -1.0, outer = -1.0;
        EXPECT_DOUBLE_EQ(doc->GetBoard().CalcViaSize(1, row.mask, &display, &outer), row.land);
        EXPECT_DOUBLE_EQ(display, row.display);
        EXPECT_DOUBLE_EQ(outer, row.outer);
    }
    // An unknown via number returns 0.0 and accepts null output pointers.
    EXPECT_EQ(doc->GetBoard().CalcViaSize(99, 0, nullptr, nullptr), 0.0);
}

TEST_F(DocServicesTest, PartLayerCodes)
{
    // Part code 0x800000 maps to the terminal pair's layer 16. Adding 0x10000000 selects its other
    // side, 17, and LayerToPartLayer with false adds that bit back.
    const int layer = doc->GetBoard().PartLayerToLayer(0x800000, true, false);
    EXPECT_EQ(layer, 16);
    EXPECT_EQ(doc->GetBoard().LayerToPartLayer(layer, true), 0x800000u);
    EXPECT_EQ(doc->GetBoard().LayerToPartLayer(layer, false), 0x800000u | 0x10000000u);
    EXPECT_EQ(doc->GetBoard().PartLayerToLayer(0x800000 | 0x10000000, true, false), 17);
    // Both code 0 and an all-ones code map to no layer, -1.
    EXPECT_EQ(doc->GetBoard().PartLayerToLayer(0, true, false), -1);
    EXPECT_EQ(doc->GetBoard().PartLayerToLayer(0xFFFFFFFFu, true, false), -1);

    // With four wiring layers, these mappings are pinned as they stand: code 1 gives 3, code 4
    // gives 0 and code 2 gives 1.
    stack().wireLayers = {0, 1, 2, 3};
    stack().wireCount = 4;
    EXPECT_EQ(doc->GetBoard().PartLayerToLayer(1, false, true), 3);
    EXPECT_EQ(doc->GetBoard().PartLayerToLayer(4, false, true), 0);
    EXPECT_EQ(doc->GetBoard().PartLayerToLayer(2, false, true), 1);
    EXPECT_EQ(doc->GetBoard().PartLayerToLayer(7, true, false), 3);
    EXPECT_EQ(doc->GetBoard().LayerToPartLayer(2, true), 3u);
    // Layer 200 is not a part layer, and LayerToPartLayer returns it unchanged.
    EXPECT_EQ(doc->GetBoard().LayerToPartLayer(200, true), 200u);
}

TEST_F(DocServicesTest, WiringPositionsAndLayerQueries)
{
    // Marking layer 2 negative makes its position come back negated: -3 instead of 3.
    doc->GetBoard().GetBoardSheet(2)->ModifyType(0x8, 0);
    EXPECT_EQ(doc->GetBoard().GetWireLayerPos(2, false), -3);
    EXPECT_EQ(doc->GetBoard().GetWireLayerPos(1, false), 2);
    // Terminal layer 16 reports 0 or 1 depending on the flag, and 17 reports 3, the wiring count.
    EXPECT_EQ(doc->GetBoard().GetWireLayerPos(16, false), 0);
    EXPECT_EQ(doc->GetBoard().GetWireLayerPos(16, true), 1);
    EXPECT_EQ(doc->GetBoard().GetWireLayerPos(17, true), 3);
    // Wiring layer 0 and top resist layer 11 count as component side, while layer 2 and bottom
    // resist layer 12 do not.
    EXPECT_TRUE(doc->GetBoard().IsComponentSideLayer(0));
    EXPECT_FALSE(doc->GetBoard().IsComponentSideLayer(2));
    EXPECT_TRUE(doc->GetBoard().IsComponentSideLayer(11));
    EXPECT_FALSE(doc->GetBoard().IsComponentSideLayer(12));
    // Type bit 0x100000 makes layer 12 count as a wiring or part layer; untouched layer 13 stays
    // outside.
    doc->GetBoard().GetBoardSheet(12)->ModifyType(0x100000, 0);
    EXPECT_TRUE(doc->GetBoard().IsWiringOrPartLayer(12));
    EXPECT_FALSE(doc->GetBoard().IsWiringOrPartLayer(13));
    EXPECT_EQ(doc->GetBoard().GetPartLayer(PL_TERM).layerB, 17);
    EXPECT_EQ(doc->GetBoard().GetPartLayer(14).code, -1);
}

TEST_F(DocServicesTest, HoleSheetsAndCollectHoles)
{
    // With the hole pair 4/6, hole sheets 0 and 1 are board sheets 4 and 6, and indexes 2 and 3
    // have none.
    SetPair(PL_HOLE, 4, 6);
    doc->GetBoard().SetCurrentLayer(4);
    EXPECT_EQ(doc->GetBoard().GetHoleSheet(0), doc->GetBoard().GetBoardSheet(4));
    EXPECT_EQ(doc->GetBoard().GetHoleSheet(1), doc->GetBoard().GetBoardSheet(6));
    EXPECT_EQ(doc->GetBoard().GetHoleSheet(2), nullptr);
    EXPECT_EQ(doc->GetBoard().GetHoleSheet(3), nullptr);
    doc->GetBoard().GetBoardSheet(4)->NewHole(CDPoint(1, 1), 0.8, true, 0, 0, 0);
    doc->GetBoard().GetBoardSheet(6)->NewHole(CDPoint(2, 2), 0.8, true, 0, 0, 0);
    doc->GetBoard().GetBoardSheet(5)->NewHole(CDPoint(3, 3), 0.8, true, 0, 0, 0);
    // The list starts with one null entry. The returned 3 is that entry plus the holes on layers 4
    // and 6; the hole on layer 5 is not collected, and no further null is added.
    std::vector<CHole*> holes{nullptr};
    EXPECT_EQ(doc->GetBoard().CollectHoles(holes, true), 3); // the list is not cleared first
    EXPECT_EQ(std::count(holes.begin(), holes.end(), nullptr), 1);

    // The layer worked on changes nothing: the holes of another layer (a wiring layer, say) join
    // no copper, and the hole layers keep their order, whichever of them is chosen.
    for (const int current : {0, 5, 6}) {
        SCOPED_TRACE(current);
        doc->GetBoard().SetCurrentLayer(current);
        EXPECT_EQ(doc->GetBoard().GetHoleSheet(0), doc->GetBoard().GetBoardSheet(4));
        EXPECT_EQ(doc->GetBoard().GetHoleSheet(1), doc->GetBoard().GetBoardSheet(6));
        EXPECT_EQ(doc->GetBoard().GetHoleSheet(2), nullptr);
        std::vector<CHole*> collected;
        EXPECT_EQ(doc->GetBoard().CollectHoles(collected, true), 2);
    }
    // A pair naming the same layer twice gives a single hole sheet, and 255/255 gives none.
    SetPair(PL_HOLE, 6, 6);
    EXPECT_EQ(doc->GetBoard().GetHoleSheet(0), doc->GetBoard().GetBoardSheet(6));
    EXPECT_EQ(doc->GetBoard().GetHoleSheet(1), nullptr);
    SetPair(PL_HOLE, 255, 255);
    EXPECT_EQ(doc->GetBoard().GetHoleSheet(0), nullptr);
}

TEST_F(DocServicesTest, NetsOriginsAndTimes)
{
    CNet* net = doc->GetBoard().AddNet(std::make_unique<CNet>("A"));
    net->SetID(0x101);
    net->SetColor(0x00FF00);
    // Net colours apply only once colouring is on, and an unknown id reports white.
    EXPECT_EQ(doc->GetBoard().GetNetColor(0x101), 0xFFFFFFu); // colouring off
    doc->GetBoard().SetNetColoring(true);
    EXPECT_EQ(doc->GetBoard().GetNetColor(0x101), 0x00FF00u);
    EXPECT_EQ(doc->GetBoard().GetNetColor(0x201), 0xFFFFFFu);
    // Ids 0x100 and 0x104 name positions outside the three wiring positions, and 0x101 has no net
    // line stored.
    EXPECT_EQ(doc->GetBoard().FindNetLine(0x100), nullptr);
    EXPECT_EQ(doc->GetBoard().FindNetLine(0x104), nullptr);
    EXPECT_EQ(doc->GetBoard().FindNetLine(0x101), nullptr);
    // Position 2 is layer 1: its copper groups are searched for the whole id.
    CNetLine other(0x202, 2, 0), wanted(0x302, 2, 0);
    doc->GetBoard().GetBoardSheet(1)->NewNetLine(other);
    CNetLine* stored = doc->GetBoard().GetBoardSheet(1)->NewNetLine(wanted);
    EXPECT_EQ(doc->GetBoard().FindNetLine(0x302), stored);
    EXPECT_EQ(doc->GetBoard().FindNetLine(0x402), nullptr);

    CDPoint p(30.0, 20.0);
    // The user origin is 25.4, so 30.0 becomes 4.6, and FromUserOrigin adds it back.
    doc->GetBoard().ToUserOrigin(p, 0);
    EXPECT_NEAR(p.x, 4.6, 1e-12);
    doc->GetBoard().FromUserOrigin(p, 0);
    EXPECT_NEAR(p.x, 30.0, 1e-12);

    doc->GetBoard().SetFileTime(0, 100);
    doc->GetBoard().SetFileTime(2, 300);
    std::time_t t = 7;
    doc->GetBoard().GetFileTime(0, &t);
    EXPECT_EQ(t, 100);
    doc->GetBoard().GetFileTime(2, &t);
    EXPECT_EQ(t, 300);
    // Slot 3 was never set. The expected 300 is the value t already held from the previous read.
    doc->GetBoard().GetFileTime(3, &t);
    EXPECT_EQ(t, 300);

    // Layers 5 and 3 are shown with orders 1 and 2. GetDispLayers appends them in that order after
    // the existing 9 and returns the 2 it added.
    Record(5)->display = 1;
    Record(5)->order = 1;
    Record(3)->display = 1;
    Record(3)->order = 2;
    doc->GetBoard().BuildLayerLists();
    std::vector<std::uint8_t> shown{9};
    EXPECT_EQ(doc->GetBoard().GetDispLayers(shown), 2);
    EXPECT_EQ(shown, (std::vector<std::uint8_t>{9, 5, 3}));
    EXPECT_TRUE(doc->GetBoard().IsDisplayedLayer(3));
    EXPECT_FALSE(doc->GetBoard().IsDisplayedLayer(4));
    // No turret carries D code 10, so the search gives -1. Turret code 1 reports size 0.0 here
    // even though turret 1's size1 is 1.0.
    EXPECT_EQ(doc->GetBoard().FindTurretByDCode(10), -1);
    EXPECT_EQ(doc->GetBoard().GetTCodeSize(1), 0.0);
}

} // namespace
