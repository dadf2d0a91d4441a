// The markers of the design rule check on random boards under the settings that change where and
// how they are put: output layer, per-layer output, the answer to the question, a wiring layer as
// output. Each case pins what the check has always left: every field of every marker on the output
// layers and in the undo store, the undo records, the repaint areas, the messages, and the layers
// once the marking is undone and redone, compared with the case's expected file in
// tests/data/expected/drc-marks.

#include "document/undo/UndoStore.h"
#include "platform/J.h"
#include "tests/document/DrcTestHost.h"
#include "tests/support/ExpectedFile.h"

#include <cstring>
#include <map>
#include <random>
#include <string>

namespace {

struct MarksCase
{
    const char* name;
    unsigned seed;
    int errorLayer; // first output layer
    int perLayer;
    int answer;     // to the question when the output layers hold something; 0: empty
    int copperMode; // 1 every wiring layer, 2 positions 1 and 3
    bool sides;     // part clearance on both sides
};

class DrcMarksTest : public DrcFixture, public ::testing::WithParamInterface<MarksCase>
{
protected:
    template <class T> void AddValue(const T& value, std::string& to)
    {
        to += ' ' + testing_support::Exact(value);
    }
    // The sheet's lands, one a line, every field exactly.
    std::string Sheet(CSheet& sheet)
    {
        std::string text = "items";
        AddValue(sheet.GetItemCount(), text);
        for (POSITION pos = sheet.GetFirstLandPos(); pos;) {
            CLand* land = sheet.GetNextLand(pos);
            const tagTURRET turret = land->GetTurret();
            text += "\nland";
            AddValue(land->GetPoint().x, text);
            AddValue(land->GetPoint().y, text);
            AddValue(land->GetID(), text);
            AddValue(land->GetTurretNo(), text);
            AddValue(land->GetLayerNo(), text);
            AddValue(land->GetType(), text);
            AddValue(turret.shape, text);
            AddValue(turret.size1, text);
            AddValue(turret.size2, text);
            AddValue(land->GetParent() == &sheet, text);
            const CDRect bounds = land->GetBoundingRect();
            AddValue(bounds.left, text);
            AddValue(bounds.top, text);
            AddValue(bounds.right, text);
            AddValue(bounds.bottom, text);
            AddValue(land->GetAngle(), text);
        }
        return text + '\n';
    }
    // The layers the check may touch, each written out once under `label`; a layer as an earlier
    // label left it is named by that label. Layers as the board was made are only noted.
    void Layers(const std::string& label, bool write = true)
    {
        const std::size_t start = transcript.size();
        transcript += "## " + label + "\n";
        for (int layer = 0; layer < LAYER_MAX; ++layer)
            if (layer >= 100 || layer < 3) {
                const std::string text = Sheet(*doc->GetBoard().GetBoardSheet(layer));
                const std::string key = std::to_string(layer) + '\n' + text;
                const auto seen = seenLayers.find(key);
                if (seen != seenLayers.end()) {
                    if (text != "items 0\n")
                        transcript += "layer " + std::to_string(layer) + " as " + seen->second + "\n";
                    continue;
                }
                seenLayers.emplace(key, label);
                transcript += "layer " + std::to_string(layer) + "\n" + text;
            }
        if (!write)
            transcript.resize(start);
    }

    // Where the lands of the layers the check may touch stand, in list order.
    std::string LandPlaces()
    {
        std::string text;
        for (int layer = 0; layer < LAYER_MAX; ++layer)
            if (layer >= 100 || layer < 3) {
                CSheet& sheet = *doc->GetBoard().GetBoardSheet(layer);
                for (POSITION pos = sheet.GetFirstLandPos(); pos;) {
                    CLand* land = sheet.GetNextLand(pos);
                    text += std::to_string(layer);
                    AddValue(land->GetPoint().x, text);
                    AddValue(land->GetPoint().y, text);
                    text += '\n';
                }
            }
        return text;
    }

    std::map<std::string, std::string> seenLayers;
    std::string transcript;
};

TEST_P(DrcMarksTest, MarkersUndoAndRepaintsAreThePinnedOnes)
{
    const MarksCase& c = GetParam();
    std::mt19937 random(c.seed);
    auto at = [&](double side) { return static_cast<double>(random() % 10000u) * side / 10000.0; };
    // Later arguments are drawn first (each y before its x): the order the pinned outputs were
    // made in.
    auto point = [&](double side) {
        const double y = at(side);
        return CDPoint(at(side), y);
    };
    for (int i = 0; i < 240; ++i) {
        const int layer = i % 3;
        const CDPoint a = point(30.0);
        const CDPoint step = point(4.0);
        AddLine(layer, a, CDPoint(a.x + step.x - 2.0, a.y + step.y - 2.0));
        if (i % 5 == 0)
            AddLand(layer, point(30.0));
    }
    for (int i = 0; i < 10; ++i) {
        const double half = 0.5 + at(1.0);
        AddPart("U" + std::to_string(i + 1), point(30.0), half,
                {CDPoint(-0.6, 0), CDPoint(0.6, 0), CDPoint(0, 0.8)});
    }
    if (c.answer != 0) {
        // Something on every layer the run may mark, so the question comes.
        for (int layer = c.errorLayer; layer < c.errorLayer + 4 && layer < LAYER_MAX; ++layer)
            AddLand(layer, CDPoint(40.0 + layer, 40.0));
        messages.QueueAnswer(c.answer);
    }
    Layers("made", false);
    const std::string made = LandPlaces();
    Run([&c](DrcChoice& choice) {
        choice.errorLayer = c.errorLayer;
        choice.perLayer = c.perLayer;
        choice.copperMode = c.copperMode;
        if (c.copperMode == 2) {
            choice.layers.fill(0);
            choice.layers[0] = choice.layers[2] = 1;
        }
        choice.componentSide = choice.solderSide = c.sides ? 1 : 0;
        choice.pinCount = 0;
    });

    Layers("marked");
    transcript += "## undo store\n" + Sheet(*doc->Undo().GetUndoSheet()) + "## undo records\n";
    for (const unsigned record : doc->Undo().GetUndoHistory())
        transcript += std::to_string(record) + ' ';
    transcript += "\n## repaints\n";
    for (const FakeDocumentHost::Repaint& r : drcHost.repaints) {
        AddValue(static_cast<int>(r.hint), transcript);
        AddValue(r.withArea, transcript);
        AddValue(r.area.left, transcript);
        AddValue(r.area.top, transcript);
        AddValue(r.area.right, transcript);
        AddValue(r.area.bottom, transcript);
        transcript += '\n';
    }
    for (const auto& m : messages.Entries()) {
        transcript += "## message " + std::to_string(m.type) + '\n' + m.text + '\n';
    }
    // The marking taken back step by step and put again.
    int steps = 0;
    for (; doc->Undo().CanUndo() && steps < 8; ++steps) {
        doc->Undo().OnEditUndo();
        Layers("undone " + std::to_string(steps + 1));
    }
    // Undone, every land is back at its place in its layer's list.
    if (!doc->Undo().CanUndo()) {
        EXPECT_EQ(LandPlaces(), made);
    }
    for (; doc->Undo().CanRedo() && steps > 0; --steps)
        doc->Undo().OnEditRedo();
    Layers("redone");
    transcript += "## redo store\n" + Sheet(*doc->Undo().GetRedoSheet());

    ASSERT_EQ(messages.Count(), c.answer != 0 ? 2u : 1u);
    if (c.answer != 0) {
        EXPECT_EQ(messages.Entries()[0].text, _J("出力先のレイヤにはデータがあります。先に削除しますか？"));
    }
    EXPECT_NE(messages.Last().text.find(_J("エラー個所")), std::string::npos) << messages.Last().text;
    EXPECT_TRUE(testing_support::MatchesExpectedFile(
        testing_support::ExpectedFilePath(std::string("drc-marks/") + c.name + ".txt"), transcript));
}

const MarksCase kMarksCases[] = {
    {"PerLayerOnEmptyLayers", 1u, 114, 1, 0, 1, true},
    {"PerLayerOnEmptyLayersOtherBoard", 2u, 114, 1, 0, 1, true},
    {"OneLayerForAll", 3u, 114, 0, 0, 1, true},
    {"YesEmptiesEachLayerFirst", 4u, 114, 1, IDYES, 1, true},
    {"YesOneLayerEmptiedOnce", 5u, 114, 0, IDYES, 1, true},
    {"NoKeepsWhatTheLayersHold", 6u, 114, 1, IDNO, 1, true},
    {"PositionsOneAndThreeOnly", 7u, 60, 1, 0, 2, false},
    {"LastLayersStopAtTheEnd", 8u, LAYER_MAX - 2, 1, IDYES, 1, true},
    {"AWiringLayerAsOutput", 9u, 1, 1, IDNO, 1, true},
    {"AWiringLayerAsOutputAfterYes", 10u, 0, 0, IDYES, 1, false},
};

INSTANTIATE_TEST_SUITE_P(Boards, DrcMarksTest, ::testing::ValuesIn(kMarksCases),
                         [](const ::testing::TestParamInfo<MarksCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
