// The board file: its exact envelope, what reading takes from it and what it repairs.

#include "document/file/BoardFileIO.h"
#include "document/file/DocumentFile.h"
#include "document/undo/UndoStore.h"
#include "model/draw/SheetPainter.h"
#include "model/geometry/Geometry.h"
#include "model/items/Hole.h"
#include "platform/Archive.h"
#include "platform/Cp932.h"
#include "platform/J.h"
#include "platform/RecordingDrawContext.h"
#include "tests/document/BoardFileFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

namespace {

namespace fs = std::filesystem;

// Writes boards either to memory through the archive or to disk through the document's file, and
// reads them back from disk.
class BoardFileTest : public BoardFileFixture
{
protected:
    std::vector<std::uint8_t> Written(CVELTADoc& d)
    {
        // The archive is pointed at the board before WriteBoardFile runs. Writing can also update
        // the document's view rectangle from the host, as the view test shows.
        CArchive ar(CArchive::store);
        ar.SetDocument(&d.GetBoard());
        d.BoardIO().WriteBoardFile(ar);
        return ar.Data();
    }
    // The file of a board saved into the board folder.
    fs::path Save(CVELTADoc& d, const std::string& name = "X.vbd")
    {
        const fs::path file = BoardFolder() / name;
        // Uses EXPECT rather than ASSERT, so a failed save still returns the path and the test
        // goes on.
        EXPECT_TRUE(d.File().OnSaveDocument(Cp(file)));
        return file;
    }
    std::unique_ptr<CVELTADoc> Open(const fs::path& file)
    {
        auto d = NewDoc();
        // A refused open returns nullptr, and the document it made is destroyed.
        if (!d->File().OnOpenDocument(Cp(file)))
            return nullptr;
        return d;
    }
    static void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes)
    {
        WriteFile(file, std::string(bytes.begin(), bytes.end()));
    }
    static std::vector<std::uint8_t> Bytes(const fs::path& file)
    {
        const std::string s = ReadFile(file);
        return std::vector<std::uint8_t>(s.begin(), s.end());
    }
    static void ExpectSameSheets(CVELTADoc& a, CVELTADoc& b)
    {
        // Covers sheets 0 to LAYER_MAX inclusive, which takes in the via and part sheet.
        for (int layer = 0; layer <= LAYER_MAX; ++layer)
            EXPECT_TRUE(*a.GetBoard().GetBoardSheet(layer) == *b.GetBoard().GetBoardSheet(layer))
                << "layer " << layer;
    }
};

// The envelope of an empty board at the construction values, field by field.
std::vector<std::uint8_t> Envelope(int version)
{
    CArchive ar(CArchive::store);
    // The header line is 24 bytes, and its version digits start at offset 20, where the tests
    // below patch them.
    ar.WriteString(version == 6 ? "VELTA DATA FILE Ver 006\n" : "VELTA DATA FILE Ver 005\n");
    // These two words fill offsets 24 to 31. The word at 28 is the property name count, which
    // later tests edit and follow with names at 32.
    ar << std::uint32_t{900} << std::uint32_t{0};
    // Three tagged groups take 20, 20 and 36 bytes, so the layer records start at 108. Their
    // values match the origin 25.4, the size 327 and the view rectangle 0,0,327,327 that later
    // tests expect.
    ar << std::uint32_t{3} << 25.4 << 25.4;
    ar << std::uint32_t{1} << 327.0 << 327.0;
    ar << std::uint32_t{2} << 0.0 << 0.0 << 327.0 << 327.0;
    // One 12-byte empty record per layer, then the via and part sheet's record, then a closing
    // zero word.
    for (int layer = 0; layer < LAYER_MAX; ++layer)
        ar << std::int32_t{SHEET_BOARD} << std::int32_t{layer} << std::int32_t{0};
    ar << std::int32_t{SHEET_BOARD_VIAPART} << std::int32_t{LAYER_MAX} << std::int32_t{0};
    ar << std::uint32_t{0};
    return ar.Data();
}

TEST_F(BoardFileTest, NewBoardWritesTheEnvelopeAndReadsBackEqual)
{
    // OldSave 1 writes the 005 header and 0 writes the 006 header; the bytes are otherwise the
    // same.
    for (int oldSave : {0, 1}) {
        SCOPED_TRACE(oldSave);
        profile.SetInt("FileSave", "OldSave", oldSave);
        auto board = NewBoard();
        const std::vector<std::uint8_t> bytes = Written(*board);
        EXPECT_EQ(bytes, Envelope(oldSave ? 5 : 6));

        const fs::path file = Save(*board);
        EXPECT_EQ(Bytes(file), bytes);
        auto back = Open(file);
        ASSERT_TRUE(back);
        ExpectSameSheets(*board, *back);
        EXPECT_TRUE(back->BoardIO().GetTextProperties().empty());
        EXPECT_FALSE(back->IsModified());
        EXPECT_EQ(back->Undo().GetEditCount(), 0u);
        EXPECT_EQ(back->GetFolder(), Cp(BoardFolder()));
        EXPECT_EQ(back->GetDocPathName(), Cp(file));
        EXPECT_EQ(back->GetDocTitle(), Cp(file)); // the full path, as Sheet/FullPath defaults to
    }
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(BoardFileTest, ItemsComeBackAndWriteTheSameBytes)
{
    auto board = NewBoard();
    AddItems(*board);
    const fs::path file = Save(*board);
    auto back = Open(file);
    ASSERT_TRUE(back);
    ExpectSameSheets(*board, *back);
    // A terminal carries flag 0x2 after reading exactly while it has links, as edits keep it.
    CPart* part = back->GetBoard().GetBoardSheet(LAYER_MAX)->GetHeadPart();
    ASSERT_TRUE(part);
    POSITION pos = part->GetFirstTerPos();
    ASSERT_TRUE(pos);
    CTer* ter = part->GetNextTer(pos);
    EXPECT_EQ((ter->GetType() & 0x2) != 0, !ter->IsNetEmpty());

    const fs::path again = Save(*back, "Y.vbd");
    auto third = Open(again);
    ASSERT_TRUE(third);
    // The second and third saves are compared, so the check is that a read-then-write round trip
    // gives stable bytes.
    EXPECT_EQ(Bytes(Save(*third, "Z.vbd")), Bytes(again));
}

TEST_F(BoardFileTest, TheFirstViewGivesTheViewRectangle)
{
    auto board = NewBoard();
    host.visibleRect = CDRect(10, 20, 110, 120);
    // With the host giving a visible rectangle, writing copies it into the document's view
    // rectangle.
    Written(*board);
    EXPECT_EQ(board->GetViewRect(), CDRect(10, 20, 110, 120));
    // A minimised view leaves the stored rectangle.
    host.visibleRect.reset();
    board->SetViewRect(CDRect(1, 2, 3, 4));
    Written(*board);
    EXPECT_EQ(board->GetViewRect(), CDRect(1, 2, 3, 4));

    auto back = Open(Save(*board));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetViewRect(), CDRect(1, 2, 3, 4));
}

TEST_F(BoardFileTest, SizeAndOriginComeFromTheSettingsFile)
{
    auto board = NewBoard();
    board->GetBoard().SetBoardSize(CDSize(100.0, 80.0));
    board->GetBoard().SetUserOrigin(CDPoint(1.0, 2.0));
    auto back = Open(Save(*board));
    ASSERT_TRUE(back);
    // The size and origin set on the board do not come back. Reading takes 327 and 25.4 from the
    // settings file instead.
    EXPECT_EQ(back->GetBoard().GetBoardSize().cx, 327.0);
    EXPECT_EQ(back->GetBoard().GetBoardSize().cy, 327.0);
    EXPECT_EQ(back->GetBoard().GetUserOrigin().x, 25.4);
    EXPECT_EQ(back->GetBoard().GetUserOrigin().y, 25.4);
}

TEST_F(BoardFileTest, AViewRectangleOffTheBoardBecomesTheWholeBoard)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The cases are: past the right edge (400 > 327), past the bottom (328), wholly off the board,
    // a NaN corner and an infinite corner. Each reads back as the whole board 0,0,327,327.
    const CDRect cases[] = {CDRect(0, 0, 400, 100), CDRect(0, 0, 100, 328), CDRect(330, 0, 340, 10),
                            CDRect(nan, 0, 10, 10), CDRect(0, 0, std::numeric_limits<double>::infinity(), 1)};
    for (const CDRect& rect : cases) {
        auto board = NewBoard();
        board->SetViewRect(rect);
        auto back = Open(Save(*board));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetViewRect(), CDRect(0, 0, 327, 327));
    }
}

TEST_F(BoardFileTest, TwoIdenticalViasComeBackAsOne)
{
    auto board = NewBoard();
    board->GetBoard().GetBoardSheet(LAYER_MAX)->NewVia(CDPoint(5, 5), 1, 0);
    board->GetBoard().GetBoardSheet(LAYER_MAX)->NewVia(CDPoint(5, 5), 1, 0);
    // Both vias really exist before saving, so the drop to one happens on reading.
    ASSERT_EQ(board->GetBoard().GetBoardSheet(LAYER_MAX)->GetKindCount(KIND_VIA), 2);
    auto back = Open(Save(*board));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetBoard().GetBoardSheet(LAYER_MAX)->GetKindCount(KIND_VIA), 1);
}

TEST_F(BoardFileTest, AWrongWorkLayerRenumbersViaAndHoleIds)
{
    for (bool wrong : {false, true}) {
        SCOPED_TRACE(wrong);
        auto board = NewBoard();
        // Position 1 is layer 0: its ids must carry work layer 1.
        CLine* line = board->GetBoard().GetBoardSheet(0)->NewLine(CDPoint(1, 1), CDPoint(5, 1), 2, 0);
        // 0x101 fits the rule above. With 0x102 the via's and the hole's ids read back as 0
        // instead of 0x301 and 0x501.
        line->SetID(wrong ? 0x102u : 0x101u);
        CVia* via = board->GetBoard().GetBoardSheet(LAYER_MAX)->NewVia(CDPoint(5, 1), 1, 0);
        via->SetID(0x301);
        // Hole sheet 0 is the current layer's board sheet.
        CHole* hole = board->GetBoard().GetBoardSheet(0)->NewHole(CDPoint(9, 9), 0.8, true, 0.0, 0.0, 0.0);
        hole->SetID(0x501);
        auto back = Open(Save(*board));
        ASSERT_TRUE(back);
        CVia* read = back->GetBoard().GetBoardSheet(LAYER_MAX)->GetHeadVia();
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetID(), wrong ? 0u : 0x301u);
        ASSERT_TRUE(back->GetBoard().GetBoardSheet(0)->GetHeadHole());
        EXPECT_EQ(back->GetBoard().GetBoardSheet(0)->GetHeadHole()->GetID(), wrong ? 0u : 0x501u);
    }
}

TEST_F(BoardFileTest, OldVersionsDropTheIds)
{
    auto board = NewBoard();
    CLine* line = board->GetBoard().GetBoardSheet(0)->NewLine(CDPoint(1, 1), CDPoint(5, 1), 2, 0);
    line->SetID(0x101);
    std::vector<std::uint8_t> bytes = Bytes(Save(*board));
    for (const char* version : {"005", "004"}) {
        // Overwrites the version digits at offset 20. Both older versions still open, but with the
        // line's id read as 0.
        std::memcpy(bytes.data() + 20, version, 3);
        const fs::path file = BoardFolder() / "old.vbd";
        WriteBytes(file, bytes);
        auto back = Open(file);
        ASSERT_TRUE(back) << version;
        EXPECT_EQ(back->GetBoard().GetBoardSheet(0)->GetHeadLine()->GetID(), 0u) << version;
    }
    // X.vbd itself was never patched, so the current version keeps 0x101.
    auto current = Open(BoardFolder() / "X.vbd");
    ASSERT_TRUE(current);
    EXPECT_EQ(current->GetBoard().GetBoardSheet(0)->GetHeadLine()->GetID(), 0x101u);
}

TEST_F(BoardFileTest, ANewerVersionIsRefused)
{
    std::vector<std::uint8_t> bytes = Bytes(Save(*NewBoard()));
    // 007 is one above the 006 this program writes.
    std::memcpy(bytes.data() + 20, "007", 3);
    const fs::path file = BoardFolder() / "new.vbd";
    WriteBytes(file, bytes);
    messages.Clear();
    EXPECT_FALSE(Open(file));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(
        messages.Last().text,
        _J("サポートしていないバージョンのデータファイルです。\nＶＥＬＴＡをバージョンアップしてください。"));
}

TEST_F(BoardFileTest, PropertyNamesAreReadAndWrittenBackAsTheyWere)
{
    auto board = NewBoard();
    std::vector<std::uint8_t> bytes = Written(*board);
    // Two names after the count.
    CArchive names(CArchive::store);
    // A 300-character name is included to check that a long name comes back whole.
    names << std::string("&BPF&c:\\old\\a.bpf") << std::string(300, 'x');
    // The count's first byte, 0 for a new board, becomes 2.
    bytes[28] = 2;
    // The names go right after the count at offset 32, ahead of the tagged groups.
    bytes.insert(bytes.begin() + 32, names.Data().begin(), names.Data().end());
    const fs::path file = BoardFolder() / "names.vbd";
    WriteBytes(file, bytes);
    auto back = Open(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->BoardIO().GetTextProperties(),
              (std::vector<std::string>{"&BPF&c:\\old\\a.bpf", std::string(300, 'x')}));
    // Writing the board back gives exactly the edited bytes, so the names keep their order and
    // content.
    EXPECT_EQ(Written(*back), bytes);
}

TEST_F(BoardFileTest, AMisplacedRecordIsReadIntoItsPlaceAndReportedOnce)
{
    auto board = NewBoard();
    board->GetBoard().GetBoardSheet(0)->NewLine(CDPoint(1, 1), CDPoint(5, 1), 2, 0);
    std::vector<std::uint8_t> bytes = Written(*board);
    // The records of layers 3 and 4 name layer 9.
    const std::size_t header = 24 + 8 + 20 + 20 + 36;
    // Layer 0 holds a line, so only the LAYER_MAX records after it are 12 bytes long. Counting
    // back from the closing 4-byte word lands on layer 1's record.
    std::size_t firstEmpty = bytes.size() - 4 - 12 * (LAYER_MAX + 1 - 1);
    ASSERT_GT(firstEmpty, header);
    for (int layer : {3, 4})
        bytes[firstEmpty + 12 * static_cast<std::size_t>(layer - 1) + 4] = 9;
    const fs::path file = BoardFolder() / "misplaced.vbd";
    WriteBytes(file, bytes);
    messages.Clear();
    auto back = Open(file);
    ASSERT_TRUE(back);
    // Two records are wrong, yet there is exactly one message, and it names layer 3, the first of
    // them.
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text,
              platform::Format(_J("基板ファイル %s のレイヤ情報が不正です (レイヤ %d)").c_str(),
                               Cp(file).c_str(), 3));
    EXPECT_EQ(back->GetBoard().GetBoardSheet(0)->GetKindCount(KIND_LINE), 1);
}

TEST_F(BoardFileTest, AMissingSettingsFileNamesTheMaster)
{
    auto board = NewBoard();
    std::vector<std::uint8_t> bytes = Written(*board);
    auto reader = NewDoc();
    reader->GetBoard().GetSettingFile().SetPath(BoardFolder() / "gone.bpf");
    CArchive ar(CArchive::load, bytes);
    ar.SetDocument(&reader->GetBoard());
    // A settings file that is missing makes reading fail with one message. The path is then reset
    // to velta.bpf in the program folder.
    EXPECT_FALSE(reader->BoardIO().ReadBoardFile(ar));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, _J("基板設計ファイルが見つかりません。"));
    EXPECT_EQ(reader->GetBoard().GetSettingFile().GetPath(), GetProgramFolder() / "velta.bpf");
}

TEST_F(BoardFileTest, AReopenedBoardDrawsAsBefore)
{
    auto board = NewBoard();
    AddItems(*board);
    // A fixed seed makes the board, and so the recorded draw calls, repeat from run to run.
    std::mt19937 rng(5);
    const auto at = [&] { return std::uniform_real_distribution<double>(1.0, 300.0)(rng); };
    // y is drawn before x, as the board was first drawn.
    const auto point = [&] {
        const double y = at();
        return CDPoint(at(), y);
    };
    for (int i = 0; i < 300; ++i) {
        const CDPoint p = point();
        board->GetBoard().GetBoardSheet(i % 2)->NewLine(p, CDPoint(p.x + 3, p.y + (i % 5)), 2 + i % 3, 0);
        if (i % 3 == 0)
            board->GetBoard().GetBoardSheet(i % 2)->NewLand(point(), 6);
        if (i % 10 == 0)
            board->GetBoard().GetBoardSheet(LAYER_MAX)->NewVia(point(), 1, 0);
        if (i % 30 == 0)
            board->GetBoard().GetBoardSheet(20)->NewText(CText("T" + std::to_string(i), point(), 0));
    }
    auto back = Open(Save(*board));
    ASSERT_TRUE(back);
    for (int layer = 0; layer <= LAYER_MAX; ++layer) {
        // Empty sheets are skipped, because the check below needs at least one recorded call.
        if (board->GetBoard().GetBoardSheet(layer)->IsEmpty())
            continue;
        platform::RecordingDrawContext before, after;
        SheetPainter(*board->GetBoard().GetBoardSheet(layer)).Draw(&before);
        SheetPainter(*back->GetBoard().GetBoardSheet(layer)).Draw(&after);
        EXPECT_FALSE(before.Calls().empty());
        // The calls are compared as whole sequences, so order counts as well as content.
        EXPECT_TRUE(before.Calls() == after.Calls()) << "layer " << layer;
    }
}

// A board written elsewhere, every hole's plated bit the other way round from what its copper
// says: it opens with the copper's marks (a hole on a land or a track plated, a bare one not, a
// part's hole by its own pad or by the board's track over it), and nothing else of it differs
// from the board written with the right bits.
TEST_F(BoardFileTest, PlatedBitsThatDisagreeWithTheCopperOpenAsTheCopperGivesThem)
{
    constexpr int kHoleLayer = 2; // the master's hole layer
    auto board = NewBoard();
    CSheet* top = board->GetBoard().GetBoardSheet(0);
    top->NewLand(CDPoint(31.25, 41.5), 15);
    top->NewLine(CDPoint(50.5, 45.5), CDPoint(70.5, 45.5), 3, 0);
    CSheet* holes = board->GetBoard().GetBoardSheet(kHoleLayer);
    // The first hole sits on the land and the second is bare, which gives the expected true and
    // false.
    holes->NewHole(CDPoint(31.25, 41.5), 0.8, true, 0.0, 0.0, 0.0);
    holes->NewHole(CDPoint(81.75, 41.5), 0.8, true, 0.0, 0.0, 0.0);
    CPart part(CDPoint(21.125, 61.5), CDRect(20, 60, 62, 63), 1, 0, 0.0, 0);
    part.SetRefName("J1");
    part.NewLand(CDPoint(21.125, 61.5), 15)->SetLayerNo(0);
    part.NewTer(CDPoint(21.125, 61.5), CText("1", CDPoint(21.125, 61.5), 0))->SetLayerNo(15);
    // The first part hole sits on the part's own pad. The second, at 60.25,45.5, lies on the
    // board's track from 50.5 to 70.5 at y 45.5, so both are expected plated.
    for (const CDPoint& at : {CDPoint(21.125, 61.5), CDPoint(60.25, 45.5)})
        part.NewHole(CHole(at, 0.8, true, 0.0, 0.0, 0.0))->SetLayerNo(kHoleLayer);
    part.ModifyType(PART_PLACED, PART_PLACED);
    board->GetBoard().GetBoardSheet(LAYER_MAX)->NewPart(part);
    auto good = Open(Save(*board));
    ASSERT_TRUE(good);

    // Every hole's marks, the board's then the parts'; and the hole records turned the other way.
    const auto everyHole = [](CVELTADoc& d, const std::function<void(CHole&)>& visit) {
        // Board holes are visited before part holes, which fixes the order of the marks vectors
        // compared below.
        CSheet* sheet = d.GetBoard().GetBoardSheet(kHoleLayer);
        for (POSITION pos = sheet->GetFirstHolePos(); pos;)
            visit(*sheet->GetNextHole(pos));
        CSheet* parts = d.GetBoard().GetBoardSheet(LAYER_MAX);
        for (POSITION pos = parts->GetFirstPartPos(); pos;) {
            CPart* p = parts->GetNextPart(pos);
            for (POSITION hp = p->GetFirstHolePos(); hp;)
                visit(*p->GetNextHole(hp));
        }
    };
    const auto marks = [&](CVELTADoc& d) {
        std::vector<bool> through;
        everyHole(d, [&](CHole& hole) { through.push_back(hole.IsThroughHole()); });
        return through;
    };
    // Board holes: on the land, then bare. Part holes: on its pad, then under the track.
    EXPECT_EQ(marks(*good), (std::vector<bool>{true, false, true, true}));
    std::vector<std::uint8_t> bytes = Bytes(Save(*good, "good.vbd"));
    everyHole(*good, [&](CHole& hole) {
        // The record's type word (the type doubled, its lowest bit the round flag) and point.
        CArchive record(CArchive::store);
        // Rebuilds the hole's type word and point as written, so that searching the saved bytes
        // finds that hole's record.
        record << static_cast<std::uint32_t>((hole.GetType() << 1) | 1);
        WriteDPoint(record, hole.GetPoint());
        const std::vector<std::uint8_t>& field = record.Data();
        const auto at = std::search(bytes.begin(), bytes.end(), field.begin(), field.end());
        // An ASSERT inside this lambda leaves only the lambda, so the test goes on to the next
        // hole.
        ASSERT_NE(at, bytes.end());
        *at ^= HOLE_THROUGH << 1;
    });
    const fs::path bad = BoardFolder() / "bad.vbd";
    WriteBytes(bad, bytes);

    auto opened = Open(bad);
    ASSERT_TRUE(opened);
    EXPECT_EQ(marks(*opened), marks(*good));
    // The repair made while opening leaves no undo history and does not mark the history modified.
    EXPECT_FALSE(opened->Undo().IsHistoryModified());
    EXPECT_TRUE(opened->Undo().GetUndoHistory().empty());
    // Apart from the marks, the opened board saves to exactly the bytes of the board written with
    // the right bits.
    EXPECT_EQ(Bytes(Save(*opened, "bad-saved.vbd")), Bytes(Save(*good, "good-saved.vbd")));
}

} // namespace
