// A part made from items drawn on the layers of the installed master settings: every item keeps
// the layer it was drawn on through the part, saving and reopening the board, registering the part
// in a library, placing it from there, mirroring it and exploding it; items of layers that a part
// cannot hold stay on the board with one message; the part's extent covers what it holds; part
// input marks a numbered part placed as the tool options say.

#include "document/file/DocumentFile.h"
#include "document/parts/PartCommands.h"
#include "document/parts/PartInput.h"
#include "document/select/Selection.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/PartComposer.h"
#include "platform/J.h"
#include "tests/document/BoardFileFixture.h"
#include "tests/support/FakeItemDialogs.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Layers of the installed master (zero-based): the copper of both sides and the part layers
// that the drawn items use, and two layers that no part-layer record names.
constexpr int kTop = 0, kBottom = 1, kHole = 2, kSilkLineA = 3, kSilkLineB = 4, kSilkTextA = 5,
              kSilkTextB = 6, kResistA = 9, kResistB = 10, kTermA = 15, kTermB = 16, kOutline = 29,
              kHoleChart = 30;

using KindLayer = std::pair<int, int>;
using KindLayers = std::vector<KindLayer>;

KindLayers Sorted(KindLayers items)
{
    std::sort(items.begin(), items.end());
    return items;
}

struct Drawn
{
    int kind;
    int layer;
    double x; // where it is drawn, on the line y = 20
};

// What the user draws and selects before making the part: two pads with their terminals and a
// hole through the first, outline and resist drawing, a free text, and the Name and Ref texts on
// the silk text layer; last two lands on layers that no part-layer record names.
const Drawn kDrawn[] = {
    {KIND_LAND, kTop, 10},       {KIND_LAND, kBottom, 20},    {KIND_TER, kTermA, 10},
    {KIND_TER, kTermA, 20},      {KIND_HOLE, kHole, 10},      {KIND_LINE, kSilkLineA, 30},
    {KIND_ARC, kSilkLineB, 40},  {KIND_TEXT, kSilkTextA, 50}, {KIND_LINE, kResistA, 60},
    {KIND_TEXT, kSilkTextA, 15}, {KIND_TEXT, kSilkTextA, 25}, {KIND_LAND, kOutline, 70},
    {KIND_LAND, kHoleChart, 80},
};

KindLayers AllDrawn()
{
    KindLayers items;
    for (const Drawn& row : kDrawn)
        items.emplace_back(row.kind, row.layer);
    return Sorted(items);
}

// The part's own items (the Name and Ref texts become the part's texts; the last two layers hold
// no part layer), each on the layer it was drawn on.
KindLayers PartItemsAsDrawn()
{
    return {{KIND_LINE, kSilkLineA}, {KIND_LINE, kResistA},  {KIND_LAND, kTop},
            {KIND_LAND, kBottom},    {KIND_ARC, kSilkLineB}, {KIND_TEXT, kSilkTextA},
            {KIND_HOLE, kHole},      {KIND_TER, kTermA},     {KIND_TER, kTermA}};
}

// The side of a pair that a part placed on the solder side takes; wiring layers swap ends.
int OtherSide(int layer)
{
    for (auto [a, b] :
         {std::pair{kTop, kBottom}, std::pair{kSilkLineA, kSilkLineB}, std::pair{kSilkTextA, kSilkTextB},
          std::pair{kResistA, kResistB}, std::pair{kTermA, kTermB}}) {
        if (layer == a)
            return b;
        if (layer == b)
            return a;
    }
    return layer; // the hole layer is one layer for both sides
}

template <class Owner> void Collect(Owner& owner, KindLayers& out)
{
    for (int kind : {KIND_LINE, KIND_LAND, KIND_ARC, KIND_TEXT, KIND_HOLE, KIND_TER, KIND_SUR})
        for (CItemBase* item : *owner.ListOf(kind))
            out.emplace_back(kind, item->GetLayerNo());
}

KindLayers ItemsOf(CPart& part)
{
    KindLayers items;
    Collect(part, items);
    return Sorted(items);
}

class PartLayerHost : public FileHost
{
public:
    int GetActiveTool() override { return 22; }
    bool RunMakePartDialog(MakePartChoice& choice) override
    {
        choice.name = "SOT2";
        if (choice.reference)
            choice.reference = "Q?";
        return true;
    }
    bool RunRegisterPartDialog(std::string& package, std::string&, bool) override
    {
        registered = package;
        return false;
    }
    std::string registered;
};

class MadePartLayersTest : public BoardFileFixture
{
protected:
    void SetUp() override
    {
        BoardFileFixture::SetUp();
        doc = NewBoard();
        doc->SetHost(&partHost);
    }

    // Draws the items of kDrawn straight into the selection, as a drag-select leaves them.
    void DrawAndSelect(CVELTADoc& d)
    {
        int terminal = 0;
        int text = 0;
        for (const Drawn& row : kDrawn) {
            CSheet& sel = *d.GetBoard().GetSelectionSheet(row.layer);
            const CDPoint at(row.x, 20);
            switch (row.kind) {
            case KIND_LAND:
                sel.NewLand(at, 1);
                break;
            case KIND_TER:
                sel.NewTer(at, CText(std::to_string(++terminal).c_str(), at, 0), 0);
                break;
            case KIND_LINE:
                sel.NewLine(at, CDPoint(row.x + 3, 24), 2, 0);
                break;
            case KIND_ARC:
                sel.NewArc(at, 2.0, 0.0, 3.0, 0, 2);
                break;
            case KIND_HOLE:
                sel.NewHole(at, 0.8, true, 0.0, 0.0, 0.0);
                break;
            case KIND_TEXT: {
                static const char* const kTexts[] = {"C1", "Name", "Ref"};
                sel.NewText(CText(kTexts[text++ % 3], at, 0));
                break;
            }
            }
        }
    }
    CPart* MakePart()
    {
        DrawAndSelect(*doc);
        EXPECT_TRUE(doc->PartEdit().CanMakePart());
        doc->PartEdit().OnMakePart();
        CSheet& parts = *doc->GetBoard().GetBoardSheet(LAYER_MAX);
        EXPECT_EQ(parts.GetKindCount(KIND_PART), 1);
        return parts.GetHeadPart();
    }
    KindLayers OnBoardSheets(CVELTADoc& d)
    {
        KindLayers items;
        for (int layer = 0; layer < LAYER_MAX; ++layer)
            Collect(*d.GetBoard().GetBoardSheet(layer), items);
        return Sorted(items);
    }
    fs::path WriteLibrary()
    {
        const fs::path library = BoardFolder() / "mine.vlb";
        profile.SetString("Library File List", "File1", Cp(library));
        return library;
    }
    void Register(CPart* part, const fs::path& library)
    {
        const std::string name = part->GetPartName();
        doc->Select().SelectItem(part, LAYER_MAX); // the part moves into the selection
        ASSERT_TRUE(doc->PartIn().CanRegisterPart());
        messages.QueueAnswer(IDYES); // a new library file is made
        doc->PartIn().RegisterPartInLibrary(name, Cp(library), false);
        doc->Select().EndEdit();
    }
    int MessagesSaying(const std::string& text) const
    {
        const std::vector<std::string> all = messages.Texts();
        return static_cast<int>(std::count(all.begin(), all.end(), text));
    }

    PartLayerHost partHost;
};

TEST_F(MadePartLayersTest, EveryItemKeepsItsLayerInThePartAndAfterReopening)
{
    CPart* part = MakePart();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(ItemsOf(*part), Sorted(PartItemsAsDrawn()));
    EXPECT_EQ(part->GetPartNameText()->GetLayerNo(), kSilkTextA);
    EXPECT_EQ(part->GetRefNameText()->GetLayerNo(), kSilkTextA);
    EXPECT_EQ(part->GetType() & 0x10, 0);

    const fs::path file = BoardFolder() / "made.vbd";
    ASSERT_TRUE(doc->File().OnSaveDocument(Cp(file)));
    auto reopened = NewDoc();
    ASSERT_TRUE(reopened->File().OnOpenDocument(Cp(file)));
    CPart* read = reopened->GetBoard().GetBoardSheet(LAYER_MAX)->GetHeadPart();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(ItemsOf(*read), Sorted(PartItemsAsDrawn()));
    EXPECT_EQ(read->GetPartNameText()->GetLayerNo(), kSilkTextA);
    EXPECT_EQ(read->GetRefName(), "Q?");
    // What the copper output takes of the part on each side: the one land drawn there, no text.
    for (int layer : {kTop, kBottom}) {
        SCOPED_TRACE(layer);
        CSheet copper(layer + 1, 0x1, layer, &reopened->GetBoard());
        PartComposer(*read).CorrectItem(&copper, 0, 0);
        EXPECT_EQ(copper.GetKindCount(KIND_LAND), 1);
        EXPECT_EQ(copper.GetKindCount(KIND_TEXT), 0);
        EXPECT_EQ(copper.GetItemCount(), 1);
    }
}

// The items of a layer that has no part-layer record stay where they were drawn, and the user is
// told once however many such layers there were.
TEST_F(MadePartLayersTest, ItemsOfLayersWithoutAPartLayerStayOnTheBoardWithOneMessage)
{
    const std::string message =
        _J("部品レイヤに設定されていないレイヤのデータは部品に含めず、元のレイヤに残します");
    ASSERT_NE(MakePart(), nullptr);
    EXPECT_EQ(MessagesSaying(message), 1);
    EXPECT_EQ(OnBoardSheets(*doc), Sorted({{KIND_LAND, kOutline}, {KIND_LAND, kHoleChart}}));

    // A part of part layers alone says nothing.
    doc->GetBoard().GetBoardSheet(kOutline)->DeleteContents();
    doc->GetBoard().GetBoardSheet(kHoleChart)->DeleteContents();
    doc->GetBoard().GetBoardSheet(LAYER_MAX)->DeleteContents();
    messages.Clear();
    DrawAndSelect(*doc);
    doc->GetBoard().GetSelectionSheet(kOutline)->DeleteContents();
    doc->GetBoard().GetSelectionSheet(kHoleChart)->DeleteContents();
    doc->PartEdit().OnMakePart();
    EXPECT_EQ(MessagesSaying(message), 0);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetKindCount(KIND_PART), 1);
}

// The extent is the plain union of everything the part holds (every drawn layer is shown).
TEST_F(MadePartLayersTest, TheExtentCoversEveryItem)
{
    CPart* part = MakePart();
    ASSERT_NE(part, nullptr);
    CDRect expected;
    for (CText* text : {part->GetPartNameText(), part->GetRefNameText()})
        expected |= text->GetBoundingRect();
    for (int kind : {KIND_LINE, KIND_LAND, KIND_ARC, KIND_TEXT, KIND_HOLE, KIND_TER})
        for (CItemBase* item : *part->ListOf(kind))
            expected |= item->GetBoundingRect();
    const CDRect extent = part->GetBoundingRect();
    EXPECT_DOUBLE_EQ(extent.left, expected.left);
    EXPECT_DOUBLE_EQ(extent.right, expected.right);
    EXPECT_DOUBLE_EQ(extent.top, expected.top);
    EXPECT_DOUBLE_EQ(extent.bottom, expected.bottom);
    // Wider than the name text alone: the lands and terminals either side of it.
    EXPECT_LT(extent.left, part->GetPartNameText()->GetBoundingRect().left);
    EXPECT_GT(extent.right, part->GetPartNameText()->GetBoundingRect().right);
}

TEST_F(MadePartLayersTest, MirroringAndExplodingBringEveryItemBackToItsLayer)
{
    CPart* part = MakePart();
    ASSERT_NE(part, nullptr);

    doc->Select().SelectItem(part, LAYER_MAX);
    doc->Select().MirrorSelectionX(30.0);
    CPart* mirrored = doc->GetBoard().GetSelectionSheet(LAYER_MAX)->GetHeadPart();
    ASSERT_NE(mirrored, nullptr);
    EXPECT_EQ(ItemsOf(*mirrored), Sorted(PartItemsAsDrawn()));

    ASSERT_TRUE(doc->PartEdit().CanExplodePart());
    messages.QueueAnswer(IDYES);
    doc->PartEdit().OnExplodePart();
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetKindCount(KIND_PART), 0);
    // The part's texts come back as NAME and REF on the silk text layer they were drawn on.
    EXPECT_EQ(OnBoardSheets(*doc), AllDrawn());
}

// Registered in a library and placed from it, on either side: the component side gives the drawn
// layers back, the solder side the other layer of each pair.
TEST_F(MadePartLayersTest, ALibraryCopyIsPlacedOnTheLayersItWasDrawnOn)
{
    const fs::path library = WriteLibrary();
    CPart* part = MakePart();
    ASSERT_NE(part, nullptr);
    Register(part, library);
    ASSERT_TRUE(doc->PartIn().ReadLibraryPart("SOT2", Cp(library)));
    CPart* stored = doc->PartIn().GetPartInputSheet()->GetHeadPart();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(ItemsOf(*stored), Sorted(PartItemsAsDrawn()));

    struct Row
    {
        int solderSide;
        bool mirrored;
    };
    for (const Row row : {Row{0, false}, Row{1, true}}) {
        SCOPED_TRACE(row.solderSide);
        FakeItemDialogs dialogs;
        dialogs.onPartIn = [&](PartInDialogData& data) {
            data.partName = "SOT2";
            data.reference = "Q1";
            data.solderSide = row.solderSide;
        };
        ASSERT_EQ(doc->PartIn().InputPart(CDPoint(100, 100), "", ""), 1);
        CSheet& sel = *doc->GetBoard().GetSelectionSheet(LAYER_MAX);
        CPart* placed = sel.GetHeadPart();
        ASSERT_NE(placed, nullptr);
        KindLayers expected = PartItemsAsDrawn();
        if (row.mirrored)
            for (KindLayer& item : expected)
                item.second = OtherSide(item.second);
        EXPECT_EQ(ItemsOf(*placed), Sorted(expected));
        EXPECT_EQ(placed->GetPartNameText()->GetLayerNo(), row.mirrored ? kSilkTextB : kSilkTextA);
        sel.DeleteContents();
    }
}

// Part input marks the new part placed when the tool options' box is ticked (the default) and
// the reference is numbered; otherwise the part comes unplaced, as the library holds it.
TEST_F(MadePartLayersTest, PartInputPlacesNumberedPartsAsTheToolOptionsSay)
{
    const fs::path library = WriteLibrary();
    CPart* part = MakePart();
    ASSERT_NE(part, nullptr);
    Register(part, library);

    struct Row
    {
        int partPlace; // -1: never set
        const char* reference;
        bool placed;
    };
    const Row rows[] = {
        {-1, "Q1", true}, {1, "Q7", true},  {1, "", false},
        {1, "Q?", false}, {0, "Q1", false}, {2, "Q1", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.partPlace) + " " + row.reference);
        profile.DeleteSection("Tool");
        if (row.partPlace >= 0)
            profile.SetInt("Tool", "PartPlace", row.partPlace);
        FakeItemDialogs dialogs;
        dialogs.onPartIn = [&](PartInDialogData& data) {
            data.partName = "SOT2";
            data.reference = row.reference;
        };
        ASSERT_EQ(doc->PartIn().InputPart(CDPoint(100, 100), "", ""), 1);
        CSheet& sel = *doc->GetBoard().GetSelectionSheet(LAYER_MAX);
        ASSERT_NE(sel.GetHeadPart(), nullptr);
        EXPECT_EQ(sel.GetHeadPart()->IsPlaced(), row.placed);
        sel.DeleteContents();
    }
}

} // namespace
