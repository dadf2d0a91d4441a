// The whole CAM output of random boards pinned byte for byte: data files, list files, drill lists,
// reports, the messages, and the plating on the board, which no output changes. The
// driver is tuned for speed; each row runs one kind under other settings on three seeded boards
// and compares all it left, board after board, with the row's expected file in
// tests/data/expected/cam-output, which is what the driver gave before it was tuned.

#include "cam/CamOutput.h"
#include "document/holes/HoleList.h"
#include "document/parts/PlacedParts.h"
#include "document/undo/UndoStore.h"
#include "model/items/Arc.h"
#include "model/items/Part.h"
#include "platform/Numbers.h"
#include "tests/cam/CamOutputFixture.h"
#include "tests/support/ExpectedFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <functional>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

struct CamPinRow
{
    const char* name;
    int kind; // 0 photo, 1 drill
    std::function<void(CamOutChoice&)> settings;
};

void PrintTo(const CamPinRow& row, std::ostream* os)
{
    *os << row.name;
}

// Random boards for the pins, their holes' plating and the masks of what differs between runs.
class CamPinBoard : public CamOutputFixture
{
protected:
    // Tracks, lands of every turret shape, arcs, vias, and round, oblong and rectangular holes,
    // some on copper and some not, some made with a plated mark that is not theirs; then every
    // mark found as opening the board finds it.
    void Build(unsigned seed)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> coordinate(-20.0, 120.0);
        std::uniform_int_distribution<int> pick(0, 1000);
        // y is drawn before x: the order the pinned outputs were made in.
        auto point = [&] {
            const double y = coordinate(random);
            return CDPoint(coordinate(random), y);
        };
        std::vector<CDPoint> copper;
        for (int i = 0; i < 120; ++i) {
            const int layer = i % 2;
            const CDPoint a = point();
            const CDPoint b = pick(random) % 3 == 0 ? CDPoint(a.x + 2.5, a.y) : point();
            doc->GetBoard().GetBoardSheet(layer)->NewLine(a, b, 1 + pick(random) % 2, 0);
        }
        const int turrets[] = {1, 3, kSquare, kDonut, kThermal, kBareDonut};
        for (int i = 0; i < 60; ++i) {
            const CDPoint at = point();
            Land(i % 2, at, turrets[pick(random) % 6]);
            copper.push_back(at);
        }
        for (int i = 0; i < 6; ++i)
            doc->GetBoard().GetBoardSheet(i % 2)->NewArc(
                CArc(point(), 2.0 + i, std::numbers::pi / (1 + i), 0.0, i % 2 ? ARC_CW : 0, 1 + i % 2));
        for (int i = 0; i < 25; ++i)
            AddVia(point());
        const double sizes[] = {0.8, 1.0, 0.8, 1.2, 0.6};
        for (int i = 0; i < 70; ++i) {
            const int form = pick(random) % 5;
            const CDPoint at = i % 3 == 0 ? copper[static_cast<std::size_t>(i) % copper.size()] : point();
            const double dia = sizes[pick(random) % 5];
            CHole* hole = form < 3   ? Hole(at, dia)
                          : form < 4 ? Hole(at, dia, HOLE_LONG, dia + 1.0, 0.3 * (i % 4))
                                     : Hole(at, dia, HOLE_RECT, i % 2 ? dia : dia + 0.5, 0.0);
            if (pick(random) % 4 == 0)
                hole->ModifyType(HOLE_THROUGH, HOLE_THROUGH);
        }
        // Placed parts whose holes lie on their own lands, on nothing, or are marked plated
        // without copper: the part, not the layer, decides their plating.
        for (int p = 0; p < 4; ++p) {
            CPart part;
            for (int i = 0; i < 6; ++i) {
                const CDPoint at = point();
                if (i % 2 == 0) {
                    CLand land(at, 1 + i % 3);
                    land.SetLayerNo(p % 2);
                    part.NewLand(land);
                }
                const int form = pick(random) % 3;
                CHole hole(at, sizes[pick(random) % 5], form == 0, form == 0 ? 0.0 : 1.5, 0.0, 0.0);
                hole.ModifyType((form == 1   ? HOLE_LONG
                                 : form == 2 ? HOLE_RECT
                                             : 0) |
                                    (i % 3 == 1 ? HOLE_THROUGH : 0),
                                HOLE_SHAPE_MASK | HOLE_THROUGH);
                hole.SetLayerNo(kHoleLayer);
                part.NewHole(hole);
            }
            part.ModifyType(PART_PLACED, 0);
            doc->GetBoard().GetBoardSheet(LAYER_MAX)->NewPart(part);
        }
        doc->Parts().BuildPartList(true);
        doc->Holes().FindBoardPlating();
    }

    // The plating of the hole layer's holes and of the parts' holes, in order.
    std::string Plating()
    {
        std::string flags;
        CSheet* holes = doc->GetBoard().GetBoardSheet(kHoleLayer);
        for (POSITION pos = holes->GetFirstHolePos(); pos;)
            flags += holes->GetNextHole(pos)->IsThroughHole() ? '1' : '0';
        flags += '|';
        CSheet* viaParts = doc->GetBoard().GetBoardSheet(LAYER_MAX);
        for (POSITION pos = viaParts->GetFirstPartPos(); pos;) {
            CPart* part = viaParts->GetNextPart(pos);
            for (POSITION hp = part->GetFirstHolePos(); hp;)
                flags += part->GetNextHole(hp)->IsThroughHole() ? '1' : '0';
        }
        return flags;
    }

    void Clear()
    {
        for (int layer : {0, 1, kHoleLayer, LAYER_MAX})
            doc->GetBoard().GetBoardSheet(layer)->DeleteContents();
        doc->Parts().BuildPartList(true);
    }

    std::string Masked(std::string text) const
    {
        const std::string folder = BoardFolder();
        for (std::size_t at; (at = text.find(folder)) != std::string::npos;)
            text.replace(at, folder.size(), "<folder>");
        const std::string program = Master().parent_path().string();
        for (std::size_t at; (at = text.find(program)) != std::string::npos;)
            text.replace(at, program.size(), "<program>");
        // The reports' date and time: "dddd/dd/dd  dd:dd:dd".
        const std::string shape = "0000/00/00  00:00:00";
        for (std::size_t at = 0; at + shape.size() <= text.size(); ++at) {
            bool date = true;
            for (std::size_t k = 0; k < shape.size() && date; ++k) {
                const unsigned char c = static_cast<unsigned char>(text[at + k]);
                date = shape[k] == '0' ? std::isdigit(c) != 0 : c == static_cast<unsigned char>(shape[k]);
            }
            if (date)
                text.replace(at, shape.size(), "<date>");
        }
        return text;
    }
};

class CamOutputPinTest : public CamPinBoard, public ::testing::WithParamInterface<CamPinRow>
{
protected:
    // Every file the output wrote beside the board, by name, then the messages and the holes'
    // plating, which the output leaves as it found it.
    std::string Output(const CamPinRow& row)
    {
        CamOutChoice choice = Choice();
        choice.settings.report = "VTHTML";
        row.settings(choice);
        messages.Clear();
        const std::string before = Plating();
        const bool modified = doc->IsModified();
        RunCamOutput(*doc, row.kind, choice);

        std::string transcript;
        const auto note = [&transcript](const std::string& field, const std::string& text) {
            transcript += "## " + field + "\n" + text;
            if (text.empty() || text.back() != '\n')
                transcript += "\n## (no line end)\n";
        };
        std::vector<std::filesystem::path> files;
        std::uintmax_t bytes = 0;
        for (const auto& entry : std::filesystem::directory_iterator(Board().parent_path()))
            if (entry.is_regular_file() && entry.path() != Board() && entry.path().extension() != ".dat")
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const std::filesystem::path& file : files) {
            bytes += std::filesystem::file_size(file);
            note("file " + file.filename().string(), Masked(ReadFile(file)));
            std::filesystem::remove(file);
        }
        // Data, list and report files of some size: the expected file stands for a real output.
        EXPECT_GE(files.size(), row.kind == 0 ? 7u : 4u);
        EXPECT_GT(bytes, 5000u);
        for (const std::string& text : messages.Texts())
            note("message", Masked(text));
        transcript += "## plating " + Plating() + "\n";
        // The marks are the copper's already: no output records a step or changes one.
        EXPECT_EQ(Plating(), before);
        EXPECT_FALSE(doc->Undo().CanUndo());
        EXPECT_EQ(doc->IsModified(), modified);
        return transcript;
    }
};

TEST_P(CamOutputPinTest, EveryFileKeepsItsBytes)
{
    const CamPinRow& row = GetParam();
    std::string transcript;
    for (unsigned seed : {3u, 17u, 101u}) {
        SCOPED_TRACE(seed);
        Clear();
        Build(seed);
        transcript += "# seed " + std::to_string(seed) + "\n" + Output(row);
    }
    EXPECT_TRUE(testing_support::MatchesExpectedFile(
        testing_support::ExpectedFilePath(std::string("cam-output/") + row.name + ".txt"), transcript));
}

// The drill side's gatherings (the tool table and the hole lists of every kind) take the holes
// with the marks they carry: the board, its modified state and its undo history stay as they are.
TEST_F(CamPinBoard, GatheringsLeaveTheMarksAndRecordNothing)
{
    std::array<int, LAYER_MAX> flags{};
    flags[0] = 1;
    flags[kHoleLayer] = 1;
    for (unsigned seed : {3u, 17u, 101u, 555u}) {
        SCOPED_TRACE(seed);
        Clear();
        Build(seed);
        doc->SetModifiedFlag(false);
        const std::string plating = Plating();
        // Both marks occur among the holes: a gathering that set them would show.
        EXPECT_NE(plating.find('0'), std::string::npos);
        EXPECT_NE(plating.find('1'), std::string::npos);
        EXPECT_GT(doc->Holes().MakeTCodeTable(flags.data(), 240), 0);
        for (const int kind : {0, int{HOLE_LONG}, int{HOLE_RECT}, 240}) {
            SCOPED_TRACE(kind);
            CSheet gathered(0, 0, 0, &doc->GetBoard());
            doc->Holes().MakeHoleList(flags.data(), &gathered, kind);
        }
        EXPECT_EQ(Plating(), plating);
        EXPECT_TRUE(doc->Undo().GetUndoHistory().empty());
        EXPECT_FALSE(doc->IsModified());
    }
}

void Photo(CamOutChoice& c)
{
    c.settings.photo.outputs = {"1:top:top.gbr:1", "1:bottom:bottom.gbr:2", "1:both:both.gbr:1,2",
                                "0:off:off.gbr:1"};
}

void Drill(CamOutChoice& c)
{
    c.settings.drillYes1 = true;
    c.settings.drillText1 = "hst";
    c.settings.drillYes2 = true;
    c.settings.drillText2 = "hst";
}

const CamPinRow kRows[] = {
    {"PhotoSequential", 0, [](CamOutChoice& c) { Photo(c); }},
    {"PhotoAutomatic", 0,
     [](CamOutChoice& c) {
         Photo(c);
         c.records[0].extended = 0;
     }}, // G75 in the start blocks (signed arc offsets)
    {"PhotoInchIncrementalTurned", 0,
     [](CamOutChoice& c) {
         Photo(c);
         c.records[0].metric = 0;
         c.records[0].absolute = 0;
         c.records[0].mirrorX = 1;
         c.records[0].angle = std::numbers::pi / 2;
         c.records[0].offsetX = 3.25;
         c.settings.photo.number = 4;
     }},
    {"DrillAutomatic", 1, [](CamOutChoice& c) { Drill(c); }},
    {"DrillSequentialG81", 1,
     [](CamOutChoice& c) {
         Drill(c);
         c.records[1].sequential = 1;
         c.records[1].hitType = 1;
         c.settings.drillText2 = "lst";
     }},
    {"DrillLongKeptRectAsLong", 1,
     [](CamOutChoice& c) {
         Drill(c);
         c.records[1].longHoleMode = 1;
         c.records[1].rectAsLong = 1;
         c.records[1].hitType = 2;
     }},
    {"DrillSplitRoundD03Inch", 1,
     [](CamOutChoice& c) {
         Drill(c);
         c.records[1].holeSplit = 1;
         c.records[1].hitType = 3;
         c.records[1].metric = 0;
         c.records[1].toolDigits = 3;
     }},
    {"DrillSplitLongFile", 1,
     [](CamOutChoice& c) {
         c.records[1].holeSplit = 2;
         c.records[1].longHoleMode = 1;
         c.records[1].absolute = 0;
         c.settings.drill.outputs = {"1:drill:board.drl:3", "1:again:again.drl:1,3"};
     }},
};

INSTANTIATE_TEST_SUITE_P(Settings, CamOutputPinTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
