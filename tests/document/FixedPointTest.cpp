// Saved boards are a fixed point: a board written by the program, opened and saved with no edit,
// gives the same bytes (the view rectangle aside), and after edits, undo and redo the saved board,
// opened afresh and saved again, gives the same bytes; the terminals' links and net-line bits and
// the rubber lines of the edited board are those of the board opened afresh.

#include "document/board/Board.h"
#include "document/file/DocumentFile.h"
#include "document/nets/NetBinding.h"
#include "document/parts/PartCommands.h"
#include "document/select/Selection.h"
#include "document/parts/PlacedParts.h"
#include "document/undo/UndoStore.h"
#include "model/geometry/Angles.h"
#include "model/items/Hole.h"
#include "model/items/PartGeometry.h"
#include "model/items/PartTerminalIds.h"
#include "model/sheet/SheetTextFormat.h"
#include "platform/Messages.h"
#include "tests/document/BoardFileFixture.h"
#include "tests/document/RoutedBoardFixture.h"
#include "tests/support/BoardRecords.h"
#include "tests/support/PartBoard.h"
#include "tests/document/RebuiltNets.h"
#include "model/net/NetLine.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fixed_point {

namespace fs = std::filesystem;
using testing_support::FirstRecordDifference;

using routed_board::kTop;
constexpr int kHoleTable = 30; // neither a wiring layer nor a part's

class FixedPointTest : public RoutedBoardFixture
{
protected:
    std::unique_ptr<CVELTADoc> Reopened()
    {
        messages.Clear();
        auto d = NewDoc();
        EXPECT_TRUE(d->File().OnOpenDocument(Cp(BoardFolder() / "b.vbd")));
        return d;
    }

    static CItemBase* Item(CVELTADoc& d, const std::string& what)
    {
        CSheet* viaParts = d.GetBoard().GetBoardSheet(LAYER_MAX);
        if (what == "land")
            return d.GetBoard().GetBoardSheet(kTop)->GetHeadLand();
        for (POSITION pos = viaParts->GetFirstPartPos(); pos;)
            if (CPart* part = viaParts->GetNextPart(pos); part->GetRefName() == what)
                return part;
        return nullptr;
    }
    static int LayerOf(const std::string& what) { return what == "land" ? kTop : LAYER_MAX; }
    static void Take(CVELTADoc& d, const std::string& what)
    {
        d.GetBoard().SetCurrentLayer(LayerOf(what));
        ASSERT_NE(d.Select().SelectItem(Item(d, what), LayerOf(what)), nullptr) << what;
    }
    // The selection goes back to the board, recorded when it changed, as a dialog's OK, a flip at
    // rest or a move ended does.
    static void PutBack(CVELTADoc& d)
    {
        if (!d.Select().IsSelectionUnchanged()) {
            d.Undo().StoreUndo(SheetSet::Replaced, UndoKind::Replaced);
            d.Undo().StoreUndo(SheetSet::Selection, UndoKind::Replacement);
        }
        d.Select().MoveSetItems(SheetSet::Selection, SheetSet::Board, true, false);
        d.Select().ClearSheets(SheetSet::Replaced, true);
    }
    // Cut: the selection's item text, and the selection deleted as one step.
    static std::string Cut(CVELTADoc& d)
    {
        CArchive ar(CArchive::store);
        ar.SetDocument(&d.GetBoard());
        for (int layer = 0; layer <= LAYER_MAX; ++layer)
            if (CSheet* sheet = d.GetBoard().GetSelectionSheet(layer); sheet && !sheet->IsEmpty())
                SheetTextFormat(*sheet).SerializeText(ar);
        const std::vector<std::uint8_t>& bytes = ar.Data();
        d.Undo().StoreUndo(SheetSet::Selection, UndoKind::Deleted);
        d.Select().ClearSheets(SheetSet::Selection, true);
        d.Select().ClearSheets(SheetSet::Replaced, true);
        return std::string(bytes.begin(), bytes.end());
    }
    // Paste keeping the layers, dropped where it was: one step that adds the items.
    static void Paste(CVELTADoc& d, const std::string& text)
    {
        CArchive ar(CArchive::load, std::vector<std::uint8_t>(text.begin(), text.end()));
        ar.SetDocument(&d.GetBoard());
        for (;;) {
            CSheet read(0, 0, LAYER_MAX, &d.GetBoard());
            const int layer = SheetTextFormat(read).SerializeText(ar);
            if (layer < 0)
                break;
            *d.GetBoard().GetSelectionSheet(std::min(layer, LAYER_MAX)) += read;
        }
        ASSERT_FALSE(d.Select().IsSelectionEmpty());
        d.Parts().ResetViaBounds();
        d.Parts().ResetPartBoundRects(SheetSet::AllThree);
        d.Undo().StoreUndo(SheetSet::Selection, UndoKind::Added);
        d.Select().MoveSetItems(SheetSet::Selection, SheetSet::Board, true, true);
        d.Select().ClearSheets(SheetSet::Replaced, true);
    }

    // Every terminal's net-line bit, its links by group id and its net.
    static std::string Terminals(CVELTADoc& d)
    {
        std::ostringstream out;
        CSheet& viaParts = *d.GetBoard().GetBoardSheet(LAYER_MAX);
        for (POSITION pos = viaParts.GetFirstPartPos(); pos;) {
            CPart* part = viaParts.GetNextPart(pos);
            for (POSITION t = part->GetFirstTerPos(); t;) {
                CTer* ter = part->GetNextTer(t);
                out << part->GetRefName() << "." << ter->GetNo() << " bit " << ter->IsNetLineHave() << " net "
                    << ter->GetNetID() << ":";
                for (CTer::NetLinePos link = ter->GetFirstNetLinePos(); link;)
                    out << " " << ter->GetNextNetLine(link)->GetID();
                out << "\n";
            }
        }
        return out.str();
    }

    // The records of two saved boards, the view rectangle aside.
    static std::string DifferenceBesideTheView(const std::string& a, const std::string& b, CDocument* board)
    {
        std::vector<testing_support::BoardRecord> left = testing_support::ReadBoardRecords(a, board);
        std::vector<testing_support::BoardRecord> right = testing_support::ReadBoardRecords(b, board);
        const auto view = [](std::vector<testing_support::BoardRecord>& records) {
            for (auto& record : records)
                if (record.where == "view rectangle")
                    record.bytes.clear();
            std::string all;
            for (const auto& record : records)
                all += record.bytes;
            return all;
        };
        return FirstRecordDifference(view(left), view(right));
    }

    // The edited board saved, opened afresh and saved again: the same bytes; the opened board's
    // terminals and rubber lines are the edited board's.
    // U4: a part whose copper on the component side is a square surface that no terminal stands
    // on, so that reading the part gives it a virtual terminal; its corners off the grid.
    static void AddSurfacePart(CVELTADoc& d)
    {
        using namespace routed_board;
        CPart part(CDPoint(100, 10), CDRect(99, 9, 112.41, 21.93), 1, 0, 0.0, 0);
        part.SetRefName(CText("U4", CDPoint(100, 23), 0));
        part.GetRefNameText()->SetLayerNo(kSilkText);
        part.NewLand(CDPoint(100, 10), 6)->SetLayerNo(kTop);
        part.NewTer(CDPoint(100, 10), CText("1", CDPoint(100, 10), 0))->SetLayerNo(kTerminals);
        part.NewSur(testing_support::SquareSurface(102.13, 11.07, 110.41, 19.93, 2))->SetLayerNo(kTop);
        CPart* placed = d.GetBoard().GetBoardSheet(LAYER_MAX)->NewPart(part);
        placed->ModifyType(PART_PLACED, PART_PLACED);
        PartTerminalIds(*placed).ReCalcTerID(&d.GetBoard());
        PartGeometry(*placed).CalcNetBoundRect(&d.GetBoard());
        placed->ResetBounding();
    }

    void ExpectFixedPoint(CVELTADoc& edited, const std::string& what)
    {
        SCOPED_TRACE(what);
        edited.Nets().FollowBoard();
        const std::string terminals = Terminals(edited);
        const std::string lines = RubberLineText(edited);
        const std::string saved = Saved(edited);
        auto reopened = Reopened();
        EXPECT_EQ(Terminals(*reopened), terminals);
        EXPECT_EQ(RubberLineText(*reopened), lines);
        const std::string again = Saved(*reopened);
        EXPECT_EQ(FirstRecordDifference(saved, again, &reopened->GetBoard()), "");
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
    }

};

// A board written by the program, opened and saved with no edit; and once more.
TEST_F(FixedPointTest, AnUneditedBoardIsSavedAsItWasRead)
{
    auto made = RoutedBoard(false);
    const std::string first = Saved(*made);
    auto opened = Reopened();
    EXPECT_EQ(Terminals(*opened), Terminals(*made));
    const std::string second = Saved(*opened);
    EXPECT_EQ(FirstRecordDifference(first, second, &opened->GetBoard()), "");
    auto again = Reopened();
    EXPECT_EQ(FirstRecordDifference(second, Saved(*again), &again->GetBoard()), "");
}

// Auto-save names the settings file among the board's property names: the board saved after it,
// opened and saved again, keeps the entry.
TEST_F(FixedPointTest, TheSettingsEntryOfAnAutoSaveStays)
{
    auto made = RoutedBoard(false);
    profile.SetInt("FileSave", "UndoCount", 1);
    made->Undo().SetEditCount(1);
    ASSERT_TRUE(made->File().AutoSave());
    ASSERT_EQ(made->BoardIO().GetTextProperties().size(), 1u);
    const std::string first = Saved(*made);
    auto opened = Reopened();
    EXPECT_EQ(FirstRecordDifference(first, Saved(*opened), &opened->GetBoard()), "");
}

// Each step on a board opened from its file, then the step's undo and redo: after each, the
// board saved, opened and saved again gives the same bytes.
TEST_F(FixedPointTest, EditsUndoAndRedoLeaveTheBoardAFreshOpenMakes)
{
    {
        auto made = RoutedBoard(false);
        AddSurfacePart(*made);
        Saved(*made);
    }
    auto d = Reopened();
    struct Step
    {
        const char* name;
        std::function<void(CVELTADoc&)> run;
    };
    std::string clipboard;
    const Step steps[] = {
        {"dialog closed without a change",
         [](CVELTADoc& b) {
             Take(b, "U2");
             PutBack(b);
         }},
        {"part flipped at rest",
         [](CVELTADoc& b) {
             Take(b, "U3");
             b.Select().MirrorSelectionX(72.5);
             PutBack(b);
         }},
        {"part flipped twice",
         [](CVELTADoc& b) {
             Take(b, "U3");
             b.Select().MirrorSelectionX(72.5);
             b.Select().MirrorSelectionY(10);
             PutBack(b);
         }},
        {"merge and split",
         [](CVELTADoc& b) {
             ASSERT_NO_FATAL_FAILURE(Take(b, "U1"));
             b.GetBoard().SetCurrentLayer(kHoleTable);
             b.PartEdit().OnMergeSplitPart();
         }},
        {"part cut",
         [&clipboard](CVELTADoc& b) {
             ASSERT_NO_FATAL_FAILURE(Take(b, "U3"));
             clipboard = Cut(b);
         }},
        {"part pasted back",
         [&clipboard](CVELTADoc& b) { ASSERT_NO_FATAL_FAILURE(Paste(b, clipboard)); }},
        {"part moved off the grid and partly back",
         [](CVELTADoc& b) {
             ASSERT_NO_FATAL_FAILURE(Take(b, "U3"));
             // Sums whose last bits differ from those of the points measured where they end.
             for (const CDPoint step : {CDPoint(-10.16, -10.16), CDPoint(-10.16, -10.16), CDPoint(10.16, 10.16)})
                 b.Select().OffsetSelection(step, 1, true);
             PutBack(b);
         }},
        {"part turned half round about a point off the grid",
         [](CVELTADoc& b) {
             // The surface's outline ends and the virtual terminal's number, which a fresh open
             // joins and puts on the terminal's point, are turned one by one.
             ASSERT_NO_FATAL_FAILURE(Take(b, "U4"));
             b.Select().RotateSelection(CDPoint(60, -10), kPi);
             PutBack(b);
         }},
        {"part turned half round three times, then a quarter",
         [](CVELTADoc& b) {
             ASSERT_NO_FATAL_FAILURE(Take(b, "U4"));
             for (int i = 0; i < 3; ++i)
                 b.Select().RotateSelection(CDPoint(60, -10), kPi);
             b.Select().RotateSelection(CDPoint(80.01, -2.29), kPi / 2);
             PutBack(b);
         }},
        {"land cut and pasted",
         [](CVELTADoc& b) {
             ASSERT_NO_FATAL_FAILURE(Take(b, "land"));
             const std::string text = Cut(b);
             ASSERT_NO_FATAL_FAILURE(Paste(b, text));
         }},
    };
    for (const Step& step : steps) {
        ASSERT_NO_FATAL_FAILURE(step.run(*d)) << step.name;
        ASSERT_TRUE(d->Select().IsSelectionEmpty()) << step.name;
        ExpectFixedPoint(*d, step.name);
        d->Undo().OnEditUndo();
        ExpectFixedPoint(*d, std::string(step.name) + ", undone");
        d->Undo().OnEditRedo();
        ExpectFixedPoint(*d, std::string(step.name) + ", redone");
    }
}

// A text flipped about either axis keeps its angle in [0, 2 pi), as a fresh read gives it.
TEST(FlippedTextAngle, IsKeptInRange)
{
    for (const double angle : {0.0, kPi / 2, kPi, 1.5 * kPi}) {
        SCOPED_TRACE(angle);
        for (const bool overX : {true, false}) {
            CText text("R1", CDPoint(1, 2), 0);
            text.SetAngle(angle);
            if (overX)
                text.MirrorX(0, true);
            else
                text.MirrorY(0, true);
            EXPECT_GE(text.GetAngle(), 0.0);
            EXPECT_LT(text.GetAngle(), 2 * kPi);
        }
    }
}

// Every board file of the test data that is a board (the fuzz reproducers aside): opened and
// saved, opened again and saved again, the two saves are equal; a file this program wrote is
// saved as it was, the view rectangle aside.
class BoardFileFixedPointTest : public FixedPointTest, public testing::WithParamInterface<std::string>
{
};

std::vector<std::string> BoardFilesOfTheTestData()
{
    std::vector<std::string> found;
    const fs::path data = fs::path(VELTA_SOURCE_DIR) / "tests" / "data";
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        const fs::path relative = fs::relative(entry.path(), data);
        if (!entry.is_regular_file() || *relative.begin() == "fuzz")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string head(15, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        if (head == "VELTA DATA FILE")
            found.push_back(relative.generic_string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST_P(BoardFileFixedPointTest, OpenAndSaveIsAFixedPoint)
{
    const fs::path source = fs::path(VELTA_SOURCE_DIR) / "tests" / "data" / GetParam();
    fs::copy_file(source, BoardFolder() / "b.vbd", fs::copy_options::overwrite_existing);
    // A board that comes with its settings file is read with it, as its own folder reads it.
    if (const fs::path own = source.parent_path() / "velta.bpf"; fs::exists(own))
        fs::copy_file(own, Board(), fs::copy_options::overwrite_existing);
    std::ifstream in(source, std::ios::binary);
    const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto opened = Reopened();
    const std::string first = Saved(*opened);
    EXPECT_EQ(DifferenceBesideTheView(input, first, &opened->GetBoard()), "");
    auto again = Reopened();
    EXPECT_EQ(FirstRecordDifference(first, Saved(*again), &again->GetBoard()), "");
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Files, BoardFileFixedPointTest, testing::ValuesIn(BoardFilesOfTheTestData()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace fixed_point
