// Terminals reached only through inner wiring layers: a board of four wiring layers whose
// through-hole parts are joined by a track on an inner signal layer only (an inner plane lies
// between it and the solder side), moved, undone, redone, saved and opened afresh.

#include "document/VELTADoc.h"
#include "document/board/Board.h"
#include "document/check/BoardConsistency.h"
#include "document/commands/TableCommands.h"
#include "document/drc/DesignRuleCheck.h"
#include "document/drc/DrcSupport.h"
#include "document/file/DocumentFile.h"
#include "document/layers/LayerStructureChoice.h"
#include "document/nets/NetBinding.h"
#include "document/select/Selection.h"
#include "document/undo/UndoStore.h"
#include "model/geometry/DPoint.h"
#include "model/items/Hole.h"
#include "model/items/Part.h"
#include "model/items/PartTerminalIds.h"
#include "model/items/Ter.h"
#include "model/sheet/Sheet.h"
#include "tests/document/RoutedBoardFixture.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>

namespace inner_layer_link {

// The board layer (0-based) of the inner signal layer.
constexpr int kInner = 31;

class InnerLayerLinkTest : public RoutedBoardFixture
{
protected:
    void SetUp() override
    {
        RoutedBoardFixture::SetUp();
        // Four wiring layers: the component side, the inner signal layer, the inner plane and the
        // solder side, in that order.
        std::string text = ReadFile(Board());
        text = std::regex_replace(text, std::regex(R"(\[WIRE_VIA_LAYER\]\r?\n\{[^}]*\})"),
                                  "[WIRE_VIA_LAYER]\r\n{\r\n1 : 1 : : 10 : 12 : 8 ;\r\n2 : 32 : : : : ;\r\n"
                                  "3 : 33 : N : : : ;\r\n4 : 2 : : 11 : 13 : 9 ;\r\n}");
        text = std::regex_replace(text, std::regex(R"(\[WIRE_LAY_COUNT\]\r?\n\{[^}]*\})"),
                                  "[WIRE_LAY_COUNT]\r\n{\r\n4 ;\r\n}");
        WriteFile(Board(), text);
    }

    // U1 and U2 through the board, net A (their first pins) routed on the inner signal layer only;
    // net B (their second pins) and U3's net unrouted.
    std::unique_ptr<CVELTADoc> InnerBoard()
    {
        auto d = NewBoard();
        EXPECT_EQ(d->GetBoard().GetWireLayerCount(), 4);
        d->File().SetPathName(Cp(BoardFolder() / "b.vbd"), false);
        AddPart(*d, "U1", 10, true);
        AddPart(*d, "U2", 40, true);
        AddPart(*d, "U3", 70, false);
        CSheet* inner = d->GetBoard().GetBoardSheet(kInner);
        inner->NewLine(CDPoint(10, 10), CDPoint(10, 3), 2, 0);
        inner->NewLine(CDPoint(10, 3), CDPoint(40, 3), 2, 0);
        inner->NewLine(CDPoint(40, 3), CDPoint(40, 10), 2, 0);
        d->Nets().ReloadNetFile(true);
        return d;
    }

    // The part selected and moved by the offset, as a move of the selection records it.
    static void MovePart(CVELTADoc& d, const char* ref, const CDPoint& by)
    {
        CSheet& parts = *d.GetBoard().GetBoardSheet(LAYER_MAX);
        CPart* part = nullptr;
        for (POSITION pos = parts.GetFirstPartPos(); pos && !part;)
            if (CPart* candidate = parts.GetNextPart(pos); candidate->GetRefName() == ref)
                part = candidate;
        ASSERT_NE(part, nullptr);
        Selection& select = d.Select();
        d.GetBoard().SetCurrentLayer(LAYER_MAX);
        ASSERT_NE(select.SelectItem(part, LAYER_MAX), nullptr);
        select.OffsetSelection(by, 0, false);
        ASSERT_TRUE(d.Undo().StoreSelectionEdit());
        select.MoveSetItems(SheetSet::Selection, SheetSet::Board, true, false);
        select.ClearSheets(SheetSet::Replaced, true);
    }

    // The live board is a rebuild's, and its saved file opened afresh is too.
    void ExpectAsOpenedAfresh(CVELTADoc& d, const char* when)
    {
        EXPECT_EQ(BoardConsistency(d).Differences(), "") << when;
        const std::string saved = Saved(d);
        std::unique_ptr<CVELTADoc> fresh = Reopened();
        EXPECT_EQ(BoardConsistency(*fresh).Differences(), "") << when << ", saved and opened afresh";
        EXPECT_TRUE(Saved(*fresh) == saved) << when << ": the board opened afresh is saved otherwise";
    }
};

TEST_F(InnerLayerLinkTest, APartMovedOffItsInnerCopperAndBackIsLinkedAsARebuildLinksIt)
{
    std::unique_ptr<CVELTADoc> built = InnerBoard();
    ASSERT_EQ(BoardConsistency(*built).Differences(), "");
    Saved(*built);
    std::unique_ptr<CVELTADoc> d = Reopened();
    ExpectAsOpenedAfresh(*d, "opened");
    // The inner track routes net A.
    const std::string routed = "A:\nB: (15,10)-(45,10)\nC: (70,10)-(75,10)\n";
    ASSERT_EQ(BoardConsistency::RubberLineText(d->GetBoard()), routed);

    ASSERT_NO_FATAL_FAILURE(MovePart(*d, "U1", CDPoint(0, 30)));
    ExpectAsOpenedAfresh(*d, "moved off");
    d->Undo().OnEditUndo();
    ExpectAsOpenedAfresh(*d, "undone");
    EXPECT_EQ(BoardConsistency::RubberLineText(d->GetBoard()), routed);
    d->Undo().OnEditRedo();
    ExpectAsOpenedAfresh(*d, "redone");
    ASSERT_NO_FATAL_FAILURE(MovePart(*d, "U1", CDPoint(0, -30)));
    ExpectAsOpenedAfresh(*d, "moved back");
    EXPECT_EQ(BoardConsistency::RubberLineText(d->GetBoard()), routed);
}

// The terminals of the board's parts, one line each: the part, the number, the type word (net
// condition and net-line mark) and how many groups link it.
std::string Terminals(CVELTADoc& d)
{
    std::string text;
    CSheet& parts = *d.GetBoard().GetBoardSheet(LAYER_MAX);
    for (POSITION pos = parts.GetFirstPartPos(); pos;) {
        CPart* part = parts.GetNextPart(pos);
        for (POSITION t = part->GetFirstTerPos(); t;) {
            CTer* ter = part->GetNextTer(t);
            int links = 0;
            for (CTer::NetLinePos link = ter->GetFirstNetLinePos(); link; ++links)
                ter->GetNextNetLine(link);
            text += part->GetRefName() + "." + ter->GetNo() + " type " + std::to_string(ter->GetType()) + " links " +
                    std::to_string(links) + "\n";
        }
    }
    return text;
}

// The design rule check groups the copper its own way while it runs and then gives the board its
// own ids back. Parts whose pads are drilled on the hole layer (the drills the board's, not the
// part's) and reached by the inner track only: the check, which edits nothing, leaves their
// terminals as the file gives them, linked as a rebuild links them, with nets on or off.
TEST_F(InnerLayerLinkTest, TheDesignRuleCheckLeavesTheTerminalsOfDrilledPadsAsOpened)
{
    for (const bool nets : {true, false}) {
        SCOPED_TRACE(nets ? "with nets" : "without nets");
        {
            auto d = NewBoard();
            d->File().SetPathName(Cp(BoardFolder() / "b.vbd"), false);
            AddPart(*d, "U1", 10, false);
            AddPart(*d, "U2", 40, false);
            AddPart(*d, "U3", 70, false);
            // U1 and U2 through the board: a land on the solder side too, and the board's drill.
            CSheet& parts = *d->GetBoard().GetBoardSheet(LAYER_MAX);
            for (POSITION pos = parts.GetFirstPartPos(); pos;) {
                CPart* part = parts.GetNextPart(pos);
                if (part->GetRefName() == "U3")
                    continue;
                for (const double dx : {0.0, 5.0}) {
                    const CDPoint at(part->GetOrg().x + dx, 10);
                    part->NewLand(at, 6)->SetLayerNo(routed_board::kBottom);
                    d->GetBoard().GetBoardSheet(routed_board::kHoles)->NewHole(at, 0.8, true, 0, 0, 0);
                }
                PartTerminalIds(*part).ReCalcTerID(&d->GetBoard());
            }
            CSheet* inner = d->GetBoard().GetBoardSheet(kInner);
            inner->NewLine(CDPoint(10, 10), CDPoint(10, 3), 2, 0);
            inner->NewLine(CDPoint(10, 3), CDPoint(40, 3), 2, 0);
            inner->NewLine(CDPoint(40, 3), CDPoint(40, 10), 2, 0);
            d->Nets().ReloadNetFile(true);
            BoardConsistency::RebuildFromScratch(*d);
            ASSERT_EQ(BoardConsistency(*d).Differences(), "");
            Saved(*d);
        }
        const std::optional<ProjectWorkEntry> project = host.project;
        if (!nets)
            host.project = std::nullopt;
        std::unique_ptr<CVELTADoc> d = Reopened();
        host.project = project;
        ASSERT_EQ(d->Nets().IsNetsOn(), nets);
        ASSERT_EQ(BoardConsistency(*d).Differences(), "") << "as opened";
        const std::string terminals = Terminals(*d);
        const std::string before = Saved(*d);

        host.drc = [](DrcChoice& choice) {
            choice.copperMode = 1;
            choice.layers.fill(1);
            choice.copperClearance = 0.001;
            choice.componentSide = choice.solderSide = 0;
            choice.viewFiles = 0;
        };
        d->Drc().OnDesignRuleCheck();
        host.drc = nullptr;

        EXPECT_EQ(Terminals(*d), terminals);
        EXPECT_EQ(BoardConsistency(*d).Differences(), "") << "after the check";
        EXPECT_TRUE(Saved(*d) == before) << "the check changed the saved board";
    }
}

// The wiring changes under the opened board: the layer structure set to the two sides alone, or the
// board saved into a folder whose settings file has only the two sides (the settings follow the
// board there). The inner layers' groups and terminal links and the ids of the old wiring positions
// go: the board is what a rebuild of it makes (net A unrouted), and from then on its file is a
// fixed point.
class WiringChangeTest : public InnerLayerLinkTest, public testing::WithParamInterface<bool>
{
};

TEST_P(WiringChangeTest, TheBoardIsGroupedForItsNewWiring)
{
    const bool savedElsewhere = GetParam();
    Saved(*InnerBoard());
    std::unique_ptr<CVELTADoc> d = Reopened();
    ASSERT_EQ(BoardConsistency(*d).Differences(), "");
    std::filesystem::path folder = BoardFolder();
    if (savedElsewhere) {
        folder = Root() / "two";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(Master(), folder / "velta.bpf");
        ASSERT_TRUE(d->File().OnSaveDocument(Cp(folder / "b.vbd")));
    } else {
        LayerStructureChoice choice = d->TableEdit().MakeLayerStructureChoice();
        choice.wireCount = 2;
        choice.wireViaLines = {"1 :   1 :   :  10 :  12 :   8 ;", "2 :   2 :   :  11 :  13 :   9 ;"};
        d->TableEdit().ApplyLayerStructure(choice);
    }
    ASSERT_EQ(d->GetBoard().GetWireLayerCount(), 2);
    EXPECT_EQ(BoardConsistency(*d).Differences(), "");
    EXPECT_EQ(BoardConsistency::RubberLineText(d->GetBoard()),
              "A: (10,10)-(40,10)\nB: (15,10)-(45,10)\nC: (70,10)-(75,10)\n");

    ASSERT_TRUE(d->File().OnSaveDocument(Cp(folder / "b.vbd")));
    const std::string saved = testing_support::FileBytes(folder / "b.vbd");
    auto fresh = NewDoc();
    ASSERT_TRUE(fresh->File().OnOpenDocument(Cp(folder / "b.vbd")));
    EXPECT_EQ(BoardConsistency(*fresh).Differences(), "") << "opened afresh";
    ASSERT_TRUE(fresh->File().OnSaveDocument(Cp(folder / "c.vbd")));
    EXPECT_TRUE(testing_support::FileBytes(folder / "c.vbd") == saved) << "the fresh open is saved otherwise";
}

INSTANTIATE_TEST_SUITE_P(Settings, WiringChangeTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "SavedIntoAFolderOfTwoLayers" : "LayerStructureOfTwoLayers";
                         });

} // namespace inner_layer_link
