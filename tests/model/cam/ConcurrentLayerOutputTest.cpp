// Layer outputs of two boards written at once on two threads give the very bytes each gives alone:
// every writer takes its D codes from its own run, never from another board, also for what it
// writes of items on no board (arrow barbs, transformed arc copies, segments).

#include "model/cam/GerberItemWriter.h"
#include "model/cam/GerberRun.h"
#include "model/cam/LayerGerberFile.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"
#include "tests/support/FakeDocument.h"
#include "tests/support/GerberOutput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <thread>

namespace {

using testing_support::GerberOutput;
using testing_support::Tool;

// A board whose D codes, turret sizes and tools are its own, with tracks (some with arrow heads),
// lands, arcs, vias and holes laid out from a seed.
struct Board
{
    Board(int seed, std::map<int, int> codes)
    {
        doc.dcodes = std::move(codes);
        doc.turretTable[1] = tagTURRET{TURRET_ROUND, 0.1 * seed, 0.0};
        doc.turretTable[2] = tagTURRET{TURRET_ROUND, 0.25, 0.0};
        doc.turretTable[3] = tagTURRET{TURRET_SQUARE, 1.2 + seed, 0.0};
        tagVIA via;
        via.drill = 0.8;
        via.lands.fill(3);
        doc.viaTable[1] = via;
        doc.viaLand = doc.viaDisplay = doc.viaOuter = 0.8;
        doc.SetWireLayers({0});
        doc.tools = {Tool(0.8, HOLE_THROUGH, seed == 1 ? "T01" : "T07"), Tool(1.0, HOLE_THROUGH, "T02")};
        viaParts.SetSheetType(SHEET_BOARD_VIAPART);
        doc.boardSheets[LAYER_MAX] = &viaParts;
        for (int i = 0; i < 40; ++i) {
            const double x = (i * 7 + seed * 3) % 50 + 0.125;
            const double y = (i * 11 + seed * 5) % 30 - 0.5;
            CLine* line =
                sheet.NewLine(CDPoint(x, y), CDPoint(x + 3.0 + i % 4, y + i % 3 - 1.0), 1 + i % 2, 0);
            if (i % 6 == 0)
                line->SetArrow(200, 150);
            if (i % 4 == 0)
                sheet.NewLand(CDPoint(x + 1.0, y + 2.0), 3);
            if (i % 5 == 0)
                sheet.NewArc(
                    CArc(CDPoint(x, y), 1.5 + i % 3, 0.25 * i, std::numbers::pi, i % 2 ? ARC_CW : 0, 2));
            if (i % 7 == 0)
                viaParts.NewVia(CVia(CDPoint(x - 1.0, y + 1.0), 1, &doc, 0x1));
            if (i % 3 == 0)
                sheet.NewHole(CDPoint(x + 2.0, y), i % 2 ? 0.8 : 1.0, true, 0, 0, 0)
                    ->ModifyType(HOLE_THROUGH, 0);
        }
    }

    std::string Photo(const std::function<void(tagGERBAR&)>& settings) { return Written(settings, true); }
    std::string Drill(const std::function<void(tagGERBAR&)>& settings) { return Written(settings, false); }

    std::string Written(const std::function<void(tagGERBAR&)>& settings, bool photo)
    {
        GerberOutput out;
        out.g.photo = photo ? 1 : 0;
        settings(out.g);
        LayerGerberFile(sheet).Serialize(out.ar, out.g);
        return out.Text();
    }

    FakeDocument doc;
    CSheet viaParts{0, 0, LAYER_MAX, &doc};
    CSheet sheet{0, 0x1, 0, &doc};
};

void PlainSettings(tagGERBAR&) {}

// Inches, incremental, mirrored and turned (arcs go out as copies on no board), arcs split at
// quarter turns.
void TurnedSettings(tagGERBAR& g)
{
    g.metric = 0;
    g.absolute = 0;
    g.mirrorX = 1;
    g.angle = std::numbers::pi / 3;
    g.originX = 4.0;
    g.arcMode = 2;
    g.lineBreak = 1;
}

// Arcs as line segments.
void SegmentSettings(tagGERBAR& g)
{
    g.arcMode = 4;
    g.mirrorY = 1;
}

class ConcurrentLayerOutputTest : public ::testing::Test
{
protected:
    ConcurrentLayerOutputTest()
    {
        // Another open board has D codes of its own; no output may take them.
        for (int t = 0; t <= 3; ++t)
            current.dcodes[t] = 90 + t;
    }

    FakeDocument current;
    Board first{1, {{0, 30}, {1, 21}, {2, 5}, {3, 103}}};
    Board second{2, {{0, 31}, {1, 44}, {2, 77}, {3, 9}}};
};

TEST_F(ConcurrentLayerOutputTest, EachBoardWritesWithItsOwnTables)
{
    const std::string photo = first.Photo(TurnedSettings);
    for (const char* code : {"G54D21", "G54D05", "G54D103"})
        EXPECT_NE(photo.find(code), std::string::npos) << code;
    EXPECT_EQ(photo.find("G54D77"), std::string::npos);
    const std::string segments = second.Photo(SegmentSettings);
    for (const char* code : {"G54D44", "G54D77", "G54D09"})
        EXPECT_NE(segments.find(code), std::string::npos) << code;
    for (const std::string& text : {photo, segments})
        for (const char* code : {"G54D90", "G54D91", "G54D92", "G54D93"})
            EXPECT_EQ(text.find(code), std::string::npos) << code;
    EXPECT_NE(first.Drill(PlainSettings).find("T01"), std::string::npos);
    EXPECT_NE(second.Drill(TurnedSettings).find("T07"), std::string::npos);
}

TEST_F(ConcurrentLayerOutputTest, TwoBoardsWrittenAtOnceGiveTheirOwnBytes)
{
    using Write = std::function<std::string(Board&)>;
    struct Job
    {
        Board* board;
        Write write;
    };
    const Job jobs[] = {
        {&first, [](Board& b) { return b.Photo(TurnedSettings) + b.Drill(PlainSettings); }},
        {&second,
         [](Board& b) {
             return b.Photo(SegmentSettings) + b.Photo(PlainSettings) + b.Drill(TurnedSettings);
         }},
    };
    std::string alone[2];
    for (int i = 0; i < 2; ++i)
        alone[i] = jobs[i].write(*jobs[i].board);
    ASSERT_NE(alone[0], alone[1]);

    constexpr int kRounds = 12;
    int mismatches[2] = {0, 0};
    std::thread threads[2];
    for (int i = 0; i < 2; ++i) {
        threads[i] = std::thread([&, i] {
            for (int round = 0; round < kRounds; ++round)
                if (jobs[i].write(*jobs[i].board) != alone[i])
                    ++mismatches[i];
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches[0], 0);
    EXPECT_EQ(mismatches[1], 0);
}

// An item on no board is written with the run's D codes, whatever other board is open.
TEST_F(ConcurrentLayerOutputTest, AnItemOnNoBoardWritesWithTheRunsTables)
{
    CLine loose(CDPoint(0, 0), CDPoint(5, 0), 1, 0);
    loose.SetArrow(200, 0);
    CLand land(CDPoint(1, 1), 3);
    for (Board* board : {&first, &second}) {
        GerberOutput out;
        GerberRun run(out.g, &board->doc);
        GerberItemWriter(out.ar, run).Write(loose, false);
        GerberItemWriter(out.ar, run).Write(land);
        const std::string code = board == &first ? "G54D21" : "G54D44";
        const std::string flash = board == &first ? "G54D103" : "G54D09";
        EXPECT_EQ(out.Blocks().front(), code);
        EXPECT_NE(out.Text().find(flash), std::string::npos);
        for (const char* frameCode : {"G54D91", "G54D93"})
            EXPECT_EQ(out.Text().find(frameCode), std::string::npos) << frameCode;
    }
}

} // namespace
