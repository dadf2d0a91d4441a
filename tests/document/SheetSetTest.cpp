// The special forms of the sheet sets, next to the plain sets they narrow: the selection's via and
// part sheet alone as a source, the board's as a target, no target at all, and the undo record of
// the selection's via and part sheet alone. Each row starts from a line on layer 0 and a via in
// the selection and checks where they end up and what the undo history recorded.

#include "document/select/Selection.h"
#include "document/undo/UndoStore.h"
#include "tests/document/EditFixture.h"

#include <array>
#include <functional>
#include <ostream>
#include <vector>

namespace {

struct SetCase
{
    const char* name;
    std::array<int, 4> counts;     // board lines, board vias, selected lines, selected vias
    std::vector<int> recordLayers; // the layer of each undo record, oldest first
    std::function<void(CVELTADoc&)> act;

    friend void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }
};

class SheetSetTest : public EditFixture, public ::testing::WithParamInterface<SetCase>
{
};

TEST_P(SheetSetTest, ItemsEndUpWhereTheSetsSay)
{
    const SetCase& c = GetParam();
    ASSERT_TRUE(doc->GetBoard().HasViaOnEnabled());
    doc->GetBoard().GetSelectionSheet(0)->NewLine(CDPoint(1, 1), CDPoint(3, 1), 2, 0);
    doc->GetBoard().GetSelectionSheet(LAYER_MAX)->NewVia(CDPoint(2, 2), 1, 0);
    c.act(*doc);
    const std::array<int, 4> counts = {doc->GetBoard().GetBoardSheet(0)->GetItemCount(),
                                       doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetItemCount(),
                                       doc->GetBoard().GetSelectionSheet(0)->GetItemCount(),
                                       doc->GetBoard().GetSelectionSheet(LAYER_MAX)->GetItemCount()};
    EXPECT_EQ(counts, c.counts);
    std::vector<int> layers;
    const std::vector<unsigned>& history = doc->Undo().GetUndoHistory();
    for (std::size_t i = 10; i < history.size(); i += 12)
        layers.push_back(static_cast<int>(history[i] & 0xFF));
    EXPECT_EQ(layers, c.recordLayers);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, SheetSetTest,
    ::testing::Values(
        SetCase{
            "SelectionToBoard",
            {1, 1, 0, 0},
            {},
            [](CVELTADoc& d) { d.Select().MoveSetItems(SheetSet::Selection, SheetSet::Board, true, true); }},
        SetCase{"SelectionViaPartsToBoardViaParts",
                {0, 1, 1, 0},
                {},
                [](CVELTADoc& d) {
                    d.Select().MoveSetItems(SheetSet::SelectionViaParts, SheetSet::BoardViaParts, true, true);
                }},
        SetCase{
            "LayerItemsToBoard",
            {1, 1, 0, 0},
            {},
            [](CVELTADoc& d) { d.Select().MoveLayerItems(0, SheetSet::Selection, SheetSet::Board, true); }},
        SetCase{
            "LayerItemsDiscarded",
            {0, 0, 0, 0},
            {},
            [](CVELTADoc& d) { d.Select().MoveLayerItems(0, SheetSet::Selection, SheetSet::Discard, true); }},
        SetCase{"SelectionRecorded",
                {0, 0, 1, 1},
                {0, LAYER_MAX},
                [](CVELTADoc& d) { d.Undo().StoreUndo(SheetSet::Selection, UndoKind::Added); }},
        SetCase{"SelectionViaPartsRecorded",
                {0, 0, 1, 1},
                {LAYER_MAX},
                [](CVELTADoc& d) { d.Undo().StoreUndo(SheetSet::SelectionViaParts, UndoKind::Added); }}),
    [](const ::testing::TestParamInfo<SetCase>& info) { return std::string(info.param.name); });

} // namespace
