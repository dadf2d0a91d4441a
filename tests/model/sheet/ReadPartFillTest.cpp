// Parts read from the via and part layer of a board file: their surfaces are filled for the
// terminal ids as the part is read, and again when the part is stored on the sheet. The second fill
// keeps the lines of the first where it would make the same ones, so that a part of a wide hatch
// is filled once per read. Whatever is kept, the stored part must hold what storing a fresh copy of
// the read part gives (the plain read kept here as the oracle): the same fill lines, surface marks,
// terminal ids, groups and plated holes, and the ids of the exhaustive routine.

#include "model/geometry/Angles.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "model/items/SurFill.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetBinaryFormat.h"
#include "model/startup/Startup.h"
#include "platform/Archive.h"
#include "platform/Messages.h"
#include "tests/support/PartBoard.h"
#include "tests/support/PartRecord.h"
#include "tests/support/PlainTerminalIds.h"
#include "tests/support/SurfaceParts.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Named: the unity build puts this file beside others with constants of the same names.
namespace read_part_fill {

using testing_support::PartBoard;
constexpr int kVersion = 6;

// A rectangle of the turret on the layer, hatched at the angle (degrees).
CSur Rect(double x0, double y0, double x1, double y1, int turret, double degrees = 0.0)
{
    return testing_support::PolygonSurface({CDPoint(x0, y0), CDPoint(x1, y0), CDPoint(x1, y1), CDPoint(x0, y1)},
                                           turret, degrees * kDegToRad);
}

void AddSur(CPart& part, const CSur& sur, int layer, int type = 0)
{
    CSur* added = part.NewSur(sur);
    added->SetLayerNo(layer);
    added->ModifyType(type, type);
}

// The fill of every surface of the part: its marks, count and each line's ends and id.
std::string FillResult(CPart& part)
{
    std::ostringstream out;
    out.precision(17);
    for (POSITION pos = part.GetFirstSurPos(); pos;) {
        CSur* sur = part.GetNextSur(pos);
        out << "sur type " << sur->GetType() << (sur->IsFillTooLarge() ? " too large" : "") << " lines "
            << sur->GetSurLineCount() << "\n";
        for (POSITION at = sur->GetFirstSurLinePos(); at;) {
            CLine* line = sur->GetNextSurLine(at);
            out << line->GetStartPoint().x << "," << line->GetStartPoint().y << " " << line->GetEndPoint().x << ","
                << line->GetEndPoint().y << " " << line->GetID() << " " << line->GetTurretNo() << "\n";
        }
    }
    return out.str();
}

// Empty when the two texts are equal, else their first line that differs (a fill has thousands).
std::string FirstDifference(const std::string& a, const std::string& b)
{
    std::istringstream ina(a), inb(b);
    std::string la, lb;
    for (int n = 1;; ++n) {
        const bool moreA = static_cast<bool>(std::getline(ina, la));
        const bool moreB = static_cast<bool>(std::getline(inb, lb));
        if (!moreA && !moreB)
            return std::string();
        if (moreA != moreB || la != lb)
            return "line " + std::to_string(n) + ": " + (moreA ? la : "(end)") + " | " + (moreB ? lb : "(end)");
    }
}

long long FillLinesHeld(CPart& part)
{
    long long n = 0;
    for (POSITION pos = part.GetFirstSurPos(); pos;)
        n += part.GetNextSur(pos)->GetSurLineCount();
    return n;
}

long long FillLinesMadeBy(const std::function<void()>& f)
{
    const long long before = SurFill::FillWorkDone().fillLines;
    f();
    return SurFill::FillWorkDone().fillLines - before;
}

struct Case
{
    const char* name;
    std::function<std::unique_ptr<CPart>(PartBoard&)> make;
    bool filledOnce; // the read makes each line the part holds once
};

class ReadPartFillTest : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        InstallQuarnHooks();
        platform::SetMessageService(&messages);
    }
    void TearDown() override { platform::SetMessageService(nullptr); }

    std::unique_ptr<CSheet> ViaPartSheet()
    {
        auto sheet = std::make_unique<CSheet>(0, 0x3, LAYER_MAX, &board.doc);
        sheet->SetSheetType(SHEET_BOARD_VIAPART);
        sheet->SetWLayer(0);
        return sheet;
    }

    platform::RecordingMessages messages;
    PartBoard board;
};

TEST_P(ReadPartFillTest, TheStoredPartIsThatOfAFreshCopy)
{
    const Case& c = GetParam();
    std::unique_ptr<CPart> part = c.make(board);
    const std::vector<std::uint8_t> partBytes = testing_support::PartRecordBytes(*part, board.doc);
    std::vector<std::uint8_t> layerBytes;
    {
        std::unique_ptr<CSheet> sheet = ViaPartSheet();
        sheet->NewPart(*part);
        CArchive out(CArchive::store);
        out.SetDocument(&board.doc);
        SheetBinaryFormat(*sheet).DataWrite(out, kVersion);
        layerBytes = out.Data();
    }

    // The plain read: the part read, then a copy of it stored, which fills its surfaces afresh.
    std::unique_ptr<CSheet> plainSheet = ViaPartSheet();
    const long long plainMade = FillLinesMadeBy([&] {
        std::unique_ptr<CPart> read = testing_support::ReadPartRecord(partBytes, board.doc);
        plainSheet->NewPart(*read);
    });
    CPart& plain = *plainSheet->GetHeadPart();

    std::unique_ptr<CSheet> sheet = ViaPartSheet();
    CArchive in(CArchive::load, layerBytes);
    in.SetDocument(&board.doc);
    const long long made = FillLinesMadeBy([&] { SheetBinaryFormat(*sheet).DataRead(in, kVersion); });
    ASSERT_EQ(sheet->GetCount(ID_INPUT_PART), 1);
    CPart& read = *sheet->GetHeadPart();

    EXPECT_EQ(FirstDifference(FillResult(read), FillResult(plain)), "");
    EXPECT_EQ(testing_support::TerminalIdResult(read), testing_support::TerminalIdResult(plain));
    EXPECT_EQ(testing_support::TerminalIdResult(read), testing_support::PlainTerminalIdResult(read, &board.doc));
    EXPECT_LE(made, plainMade);
    if (c.filledOnce) {
        EXPECT_GT(FillLinesHeld(read), 0);
        EXPECT_EQ(made, FillLinesHeld(read));
    }
}

std::unique_ptr<CPart> Plane(PartBoard& board, double side, int turret, double degrees)
{
    std::unique_ptr<CPart> part = testing_support::BoardPart(board);
    AddSur(*part, Rect(0, 0, side, side, turret, degrees), PartBoard::kTop);
    testing_support::AddFirstTerminal(*part);
    return part;
}

const Case kCases[] = {
    {"a 10 m surface hatched along x", [](PartBoard& b) { return Plane(b, 1e4, PartBoard::kPad, 0.0); }, true},
    {"a 10 m surface hatched at 45 degrees", [](PartBoard& b) { return Plane(b, 1e4, PartBoard::kBigPad, 45.0); },
     true},
    {"a fine hatch at 30 degrees", [](PartBoard& b) { return Plane(b, 300.0, PartBoard::kTrack, 30.0); }, true},
    {"pads, drills and a second terminal on the hatch of both sides",
     [](PartBoard& b) {
         std::unique_ptr<CPart> part = Plane(b, 50.0, PartBoard::kTrack, 0.0);
         AddSur(*part, Rect(0, 0, 50, 50, PartBoard::kTrack, 90.0), PartBoard::kBottom);
         for (int k = 0; k < 4; ++k) {
             const CDPoint p(10.0 + 10.0 * k, k % 2 ? 25.0 : 70.0);
             part->NewLand(p, PartBoard::kPad)->SetLayerNo(PartBoard::kTop);
             part->NewHole(p, 0.6, true, 0.0, 0.0, 0.0)->SetLayerNo(PartBoard::kHoleA);
         }
         part->NewTer(CDPoint(30.0, 70.0), CText("2", CDPoint(30.0, 70.0), 0))->SetLayerNo(PartBoard::kTermA);
         return part;
     },
     true},
    // Three strips of 98,000 fill lines each, two of which fit the part's budget. The terminal ids
    // fill the component side first, where the list has a strip of the solder side first: storing
    // keeps the fills of the first two in the list, as a fresh copy has them.
    {"three surfaces past the part's budget, the later layer first in the list",
     [](PartBoard& b) {
         std::unique_ptr<CPart> part = testing_support::BoardPart(b);
         AddSur(*part, Rect(0, 0, 1, 4900, 0), PartBoard::kBottom);
         AddSur(*part, Rect(2, 0, 3, 4900, 0), PartBoard::kTop);
         AddSur(*part, Rect(4, 0, 5, 4900, 0), PartBoard::kTop);
         testing_support::AddFirstTerminal(*part);
         return part;
     },
     false},
    {"a surface without fill and one off the wiring layers",
     [](PartBoard& b) {
         std::unique_ptr<CPart> part = Plane(b, 40.0, PartBoard::kTrack, 0.0);
         AddSur(*part, Rect(5, 5, 30, 30, PartBoard::kTrack), PartBoard::kTop, SUR_NOFILL);
         AddSur(*part, Rect(0, 0, 20, 20, PartBoard::kTrack, 60.0), PartBoard::kSilkLineA);
         return part;
     },
     false},
    {"a negative surface", [](PartBoard& b) {
         std::unique_ptr<CPart> part = testing_support::BoardPart(b);
         AddSur(*part, Rect(0, 0, 30, 30, PartBoard::kTrack), PartBoard::kTop, SUR_NEGA);
         testing_support::AddFirstTerminal(*part);
         return part;
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Parts, ReadPartFillTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

} // namespace read_part_fill
