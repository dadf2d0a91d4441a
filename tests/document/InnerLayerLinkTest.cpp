// Terminals reached only through inner wiring layers: a board of four wiring layers whose
// through-hole parts are joined by a track on an inner signal layer only (an inner plane lies
// between it and the solder side), moved, undone, redone, saved and opened afresh.

#include "document/VELTADoc.h"
#include "document/board/Board.h"
#include "document/check/BoardConsistency.h"
#include "document/nets/NetBinding.h"
#include "document/select/Selection.h"
#include "document/undo/UndoStore.h"
#include "model/geometry/DPoint.h"
#include "model/items/Part.h"
#include "model/sheet/Sheet.h"
#include "tests/document/RoutedBoardFixture.h"

#include <gtest/gtest.h>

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

} // namespace inner_layer_link
