// The design rule check command: the message and its icon, part clearance pairs and outline
// marks, copper clearance on listed positions, output layers and the question before marking,
// undo, the dialog's Cancel, and the connectivity nets the terminals end up on.

#include "document/check/BoardConsistency.h"
#include "document/undo/UndoStore.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/PartGeometry.h"
#include "model/items/PartTerminalIds.h"
#include "model/net/NetLine.h"
#include "model/sheet/Sheet.h"
#include "platform/J.h"
#include "tests/document/DrcTestHost.h"
#include "tests/support/ExpectedFile.h"

#include <algorithm>
#include <random>
#include <string>

namespace {

class DrcCheckTest : public DrcFixture
{
protected:
    // Two tracks 0.3 apart on the layer: 0.1 of copper between them, below the 0.25 default.
    void CloseTracks(int layer, double y = 0.0)
    {
        AddLine(layer, CDPoint(0, y), CDPoint(10, y));
        AddLine(layer, CDPoint(0, y + 0.3), CDPoint(10, y + 0.3));
    }
    const platform::RecordingMessages::Entry& Summary() const { return messages.Last(); }
};

TEST_F(DrcCheckTest, NoViolationWithTheDefaultsGivesTheInformationIcon)
{
    AddPart("R1", CDPoint(10, 10), 1.0);
    AddPart("R2", CDPoint(30, 10), 1.0);
    AddLine(0, CDPoint(0, 0), CDPoint(10, 0));
    Run();
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(Summary().text, _J("箔間距離(0.25mm) チェックＯＫ\n部品間距離(1mm) チェックＯＫ"));
    EXPECT_EQ(Summary().type & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_TRUE(doc->GetBoard().GetBoardSheet(kOutput)->IsEmpty());
    // The settings were offered from the defaults and stored after OK.
    EXPECT_EQ(drcHost.offered.copperMode, 1);
    EXPECT_EQ(drcHost.offered.errorLayer, kOutput);
    EXPECT_EQ(drcHost.saves, 1);
    EXPECT_NE(Read("board.bpf").find("DRC_CHECK"), std::string::npos);
    EXPECT_FALSE(doc->IsBusy());
}

TEST_F(DrcCheckTest, ThreePartsWithinReachAreThreePairsWithOutlineMarks)
{
    AddPart("U1", CDPoint(10, 10), 1.0);
    AddPart("U2", CDPoint(10.5, 10), 1.0);
    AddPart("U3", CDPoint(11, 10), 1.0);
    Run([](DrcChoice& c) { c.copperMode = 0; });
    EXPECT_EQ(Summary().text, _J("部品間距離(1mm) エラー個所 3"));
    EXPECT_EQ(Summary().type & MB_ICONMASK, MB_ICONEXCLAMATION);
    // Pairs U1-U2, U1-U3, U2-U3: a land at each Q and at the first pair's P; outlines cross in
    // every pair.
    EXPECT_EQ(Lands(kOutput, kMarkTurret), 5);
    EXPECT_EQ(Lands(kOutput, kOutlineTurret), 5);
    EXPECT_TRUE(doc->GetBoard().GetLayer(kOutput).display);
    EXPECT_TRUE(doc->GetBoard().IsDisplayedLayer(kOutput));
    // One undo step puts the layer back.
    doc->Undo().OnEditUndo();
    EXPECT_TRUE(doc->GetBoard().GetBoardSheet(kOutput)->IsEmpty());
}

// Markers written onto a wiring layer of a board whose copper is grouped (as a board opened from
// its file is), with the layer's copper kept or emptied first: the step ends once the check has put
// the board's own ids back, so the board it leaves, undone and redone, is one whose touching copper
// shares one id, as a rebuild makes it.
class DrcGroupedOutputTest : public DrcCheckTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(DrcGroupedOutputTest, MarkersOnAWiringLayerLeaveTheBoardARebuildMakes)
{
    CloseTracks(0);
    CloseTracks(1, 5.0);
    AddLine(1, CDPoint(20, 0), CDPoint(20, 10));
    BoardConsistency::RebuildFromScratch(*doc);
    ASSERT_EQ(BoardConsistency(*doc).Differences(), "");
    messages.QueueAnswer(GetParam());
    Run([](DrcChoice& c) {
        c.errorLayer = 1;
        c.perLayer = 0;
        c.componentSide = c.solderSide = 0;
    });
    EXPECT_GT(Lands(1, kMarkTurret), 0);
    EXPECT_EQ(BoardConsistency(*doc).Differences(), "");
    // Each checked layer's markers are a step of their own.
    int steps = 0;
    for (; doc->Undo().CanUndo(); ++steps)
        doc->Undo().OnEditUndo();
    EXPECT_EQ(Lands(1, kMarkTurret), 0);
    EXPECT_EQ(BoardConsistency(*doc).Differences(), "");
    for (; steps > 0; --steps)
        doc->Undo().OnEditRedo();
    EXPECT_GT(Lands(1, kMarkTurret), 0);
    EXPECT_EQ(BoardConsistency(*doc).Differences(), "");
}

INSTANTIATE_TEST_SUITE_P(Answers, DrcGroupedOutputTest, ::testing::Values(IDNO, IDYES),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == IDYES ? "LayerEmptiedFirst" : "LayerKept");
                         });

// The check edits nothing: the groups come back in their order, each with its members in theirs.
// That order, not the sheets', decides which piece of a group keeps its id when a later step splits
// it: a group whose copper was put back by an undo (last in its list) splits after the check as it
// would have before.
TEST_F(DrcCheckTest, TheGroupsAndTheirMembersComeBackInTheirOrder)
{
    CLine* first = AddLine(0, CDPoint(0, 0), CDPoint(10, 0));
    AddLine(0, CDPoint(10, 0), CDPoint(20, 0));
    AddLine(0, CDPoint(20, 0), CDPoint(30, 0));
    AddLine(0, CDPoint(0, 20), CDPoint(10, 20));
    BoardConsistency::RebuildFromScratch(*doc);
    CNetLine* chain = doc->GetBoard().FindNetLine(static_cast<int>(first->GetID()));
    ASSERT_NE(chain, nullptr);
    chain->RemoveItem(first);
    chain->AddItem(first);
    const auto order = [&] {
        std::string text;
        CSheet& sheet = *doc->GetBoard().GetBoardSheet(0);
        for (auto pos = sheet.NetLines().GetHeadPosition(); pos;) {
            CNetLine* group = sheet.NetLines().GetNext(pos);
            text += std::to_string(group->GetID()) + ":";
            for (auto p = group->GetFirstLinePos(); p;)
                text += " " + std::to_string(group->GetNextLine(p)->GetStartPoint().x);
            text += "\n";
        }
        return text;
    };
    const std::string before = order();
    Run([](DrcChoice& c) {
        c.copperMode = 0;
        c.componentSide = c.solderSide = 0;
    });
    EXPECT_EQ(order(), before);
    EXPECT_EQ(BoardConsistency(*doc).Differences(), "");
}

// "出力したレイヤ表示" alone decides whether the marked layers are shown once the check ends;
// the box that opens the reports has no say in it.
struct ShowLayersRow
{
    int showLayers;
    int viewFiles;
    bool shown;
};

class DrcShowLayersTest : public DrcCheckTest, public ::testing::WithParamInterface<ShowLayersRow>
{
};

TEST_P(DrcShowLayersTest, MarkedLayersAreShownOnlyWhenTicked)
{
    const ShowLayersRow row = GetParam();
    CloseTracks(0);
    CloseTracks(2, 20.0);
    for (int layer = kOutput; layer < kOutput + 5; ++layer)
        ASSERT_FALSE(doc->GetBoard().GetLayer(layer).display) << layer;
    const std::size_t displayed = doc->GetBoard().GetDisplayList().size();
    Run([row](DrcChoice& c) {
        c.showLayers = row.showLayers;
        c.viewFiles = row.viewFiles;
    });
    EXPECT_EQ(Summary().text, _J("箔間距離(0.25mm) エラー個所 2\n部品間距離(1mm) チェックＯＫ"));
    // Positions 1 and 3 were marked; position 2 and the two sides were not.
    ASSERT_GT(Lands(kOutput, kMarkTurret), 0);
    ASSERT_GT(Lands(kOutput + 2, kMarkTurret), 0);
    for (int layer : {kOutput, kOutput + 2}) {
        EXPECT_EQ(doc->GetBoard().GetLayer(layer).display != 0, row.shown) << layer;
        EXPECT_EQ(doc->GetBoard().IsDisplayedLayer(layer), row.shown) << layer;
        EXPECT_FALSE(doc->GetBoard().GetLayer(layer).enable) << layer;
    }
    for (int layer : {kOutput + 1, kOutput + 3, kOutput + 4})
        EXPECT_FALSE(doc->GetBoard().GetLayer(layer).display) << layer;
    EXPECT_EQ(doc->GetBoard().GetDisplayList().size(), displayed + (row.shown ? 2 : 0));
    // Shown layers are painted whole: what they held before the check shows with the marks.
    const bool whole = std::any_of(drcHost.repaints.begin(), drcHost.repaints.end(),
                                   [](const auto& r) { return r.hint == UpdateHint::RepaintAll; });
    EXPECT_EQ(whole, row.shown);
}

INSTANTIATE_TEST_SUITE_P(Boxes, DrcShowLayersTest,
                         ::testing::Values(ShowLayersRow{1, 0, true}, ShowLayersRow{1, 1, true},
                                           ShowLayersRow{0, 1, false}, ShowLayersRow{0, 0, false}));

TEST_F(DrcCheckTest, RectanglesThatMeetWhileOutlinesStayApartGiveOneErrorWithoutOutlineMark)
{
    // P: an L of two long sides; Q: a small square inside P's rectangle, 3 mm from both sides.
    CPart* p = AddPart("P1", CDPoint(0, 0), 0.0);
    p->NewLine(CDPoint(0, 0), CDPoint(10, 0), 2, 0)->SetLayerNo(kOutline);
    p->NewLine(CDPoint(10, 0), CDPoint(10, 10), 2, 0)->SetLayerNo(kOutline);
    AddPart("Q1", CDPoint(6, 6), 1.0);
    Run([](DrcChoice& c) { c.copperMode = 0; });
    EXPECT_EQ(Summary().text, _J("部品間距離(1mm) エラー個所 1"));
    EXPECT_EQ(Lands(kOutput, kMarkTurret), 2);
    EXPECT_EQ(Lands(kOutput, kOutlineTurret), 0);
}

TEST_F(DrcCheckTest, ListedPositionsOneAndThreeMarkTheFirstTwoOutputLayers)
{
    CloseTracks(0);
    CloseTracks(1);
    CloseTracks(2);
    Run([](DrcChoice& c) {
        c.copperMode = 2;
        c.layers.fill(0);
        c.layers[0] = c.layers[2] = 1;
        c.componentSide = c.solderSide = 0;
        c.errorLayer = 50;
    });
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(Summary().text.rfind(_J("箔間距離(0.25mm) エラー個所 "), 0), 0u) << Summary().text;
    EXPECT_GT(Lands(50, kMarkTurret), 0);
    EXPECT_EQ(Lands(50, kMarkTurret), Lands(51, kMarkTurret));
    EXPECT_TRUE(doc->GetBoard().GetBoardSheet(52)->IsEmpty());
}

TEST_F(DrcCheckTest, CancelAtTheQuestionOnlyCounts)
{
    CloseTracks(0);
    AddPart("U1", CDPoint(10, 10), 1.0);
    AddPart("U2", CDPoint(10.5, 10), 1.0);
    AddLand(kOutput, CDPoint(50, 50));
    const std::size_t steps = doc->Undo().GetUndoHistory().size();
    messages.QueueAnswer(IDCANCEL);
    Run();
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Entries()[0].text, _J("出力先のレイヤにはデータがあります。先に削除しますか？"));
    EXPECT_EQ(messages.Entries()[0].type & (MB_TYPEMASK | MB_DEFMASK), MB_YESNOCANCEL | MB_DEFBUTTON2);
    EXPECT_NE(Summary().text.find(_J("部品間距離(1mm) エラー個所 1")), std::string::npos);
    for (int layer = kOutput; layer < kOutput + 5; ++layer)
        EXPECT_EQ(doc->GetBoard().GetBoardSheet(layer)->GetItemCount(), layer == kOutput ? 1 : 0);
    EXPECT_EQ(doc->Undo().GetUndoHistory().size(), steps);
}

TEST_F(DrcCheckTest, YesWithoutPerLayerOutputEmptiesTheOneLayerOnce)
{
    CloseTracks(0);
    CloseTracks(2);
    AddPart("U1", CDPoint(10, 10), 1.0);
    AddPart("U2", CDPoint(10.5, 10), 1.0);
    AddLand(kOutput, CDPoint(50, 50));
    messages.QueueAnswer(IDYES);
    Run([](DrcChoice& c) { c.perLayer = 0; });
    CSheet* out = doc->GetBoard().GetBoardSheet(kOutput);
    // The old land went; the copper marks of both layers and the part marks of both sides stayed.
    EXPECT_EQ(Lands(kOutput, 1), 0);
    EXPECT_GT(Lands(kOutput, kMarkTurret), 2);
    EXPECT_EQ(out->GetItemCount(), Lands(kOutput, kMarkTurret) + Lands(kOutput, kOutlineTurret));
    EXPECT_TRUE(doc->GetBoard().GetBoardSheet(kOutput + 1)->IsEmpty());
}

TEST_F(DrcCheckTest, NoCheckChosenAsksNothingAndSaysNothing)
{
    CloseTracks(0);
    AddLand(kOutput, CDPoint(50, 50));
    Run([](DrcChoice& c) {
        c.copperMode = 0;
        c.componentSide = c.solderSide = 0;
        c.pinCount = 0;
    });
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(kOutput)->GetItemCount(), 1);
}

TEST_F(DrcCheckTest, CancelledDialogTestsAndWritesNothing)
{
    CloseTracks(0);
    doc->Drc().OnDesignRuleCheck();
    EXPECT_EQ(drcHost.dialogs, 1);
    EXPECT_EQ(messages.Count(), 0u) << ::testing::PrintToString(messages.Texts());
    EXPECT_EQ(drcHost.saves, 0);
    EXPECT_FALSE(Exists("board.log"));
    EXPECT_FALSE(doc->IsBusy());
}

TEST_F(DrcCheckTest, TerminalsOnOneTrackShareANetAndAFreeTerminalStaysOff)
{
    // R1 pin 1 and R2 pin 1 on one track; R1 pin 2 alone on a stub; R2 pin 2 on none.
    CPart* r1 = AddPart("R1", CDPoint(0, 20), 0.0, {CDPoint(0, 0), CDPoint(0, 5)});
    CPart* r2 = AddPart("R2", CDPoint(10, 20), 0.0, {CDPoint(0, 0), CDPoint(0, 5)});
    AddLine(0, CDPoint(0, 20), CDPoint(10, 20));
    AddLine(0, CDPoint(0, 25), CDPoint(-2, 25));
    for (POSITION pos = r2->GetFirstLandPos(); pos;) {
        CLand* land = r2->GetNextLand(pos);
        if (land->GetPoint().y > 22)
            land->SetLayerNo(60); // no copper under R2's second pin
    }
    Run([](DrcChoice& c) {
        c.reverseIndex = 1;
        c.pinCount = 0;
        c.copperMode = 0;
        c.componentSide = c.solderSide = 0;
    });
    POSITION pos = r1->GetFirstTerPos();
    const CTer* r1p1 = r1->GetNextTer(pos);
    const CTer* r1p2 = r1->GetNextTer(pos);
    pos = r2->GetFirstTerPos();
    const CTer* r2p1 = r2->GetNextTer(pos);
    const CTer* r2p2 = r2->GetNextTer(pos);
    EXPECT_NE(r1p1->GetDisNetID(), 0u);
    EXPECT_EQ(r1p1->GetDisNetID(), r2p1->GetDisNetID());
    EXPECT_NE(r1p2->GetDisNetID(), r1p1->GetDisNetID());
    EXPECT_EQ(r2p2->GetDisNetID(), 0u);
    // The net condition is saved with the board: the check, which edits nothing, leaves it as the
    // terminals had it.
    EXPECT_FALSE(r1p1->IsNetOn());
    EXPECT_FALSE(r2p2->IsNetOn());
    const std::string nix = Read("board.nix");
    EXPECT_NE(nix.find("    R1 :   1(NET000001),   2(  OPENNET);"), std::string::npos) << nix;
    EXPECT_NE(nix.find("    R2 :   1(NET000001),   2(     OPEN);"), std::string::npos) << nix;
}

// What a run on a fixed random board leaves: the lands of the output layers and of the undo store
// in order, the undo records, the reports and the message, as tests/data/expected/drc-check holds
// them. A faster check must leave the same.
TEST_F(DrcCheckTest, AFixedRandomBoardLeavesThePinnedMarksUndoRecordsAndReports)
{
    std::mt19937 random(20261211u);
    auto at = [&](double side) { return static_cast<double>(random() % 10000u) * side / 10000.0; };
    // Later arguments are drawn first (each y before its x): the order the pinned outputs were
    // made in.
    auto point = [&](double side) {
        const double y = at(side);
        return CDPoint(at(side), y);
    };
    for (int i = 0; i < 160; ++i) {
        const int layer = i % 2 == 0 ? 0 : 2;
        const CDPoint a = point(30.0);
        const CDPoint step = point(4.0);
        AddLine(layer, a, CDPoint(a.x + step.x - 2.0, a.y + step.y - 2.0));
        if (i % 4 == 0)
            AddLand(layer, point(30.0));
    }
    for (int i = 0; i < 8; ++i) {
        const double half = 0.5 + at(1.0);
        AddPart("U" + std::to_string(i + 1), point(30.0), half,
                {CDPoint(-0.6, 0), CDPoint(0.6, 0), CDPoint(0, 0.8)});
    }
    Run([](DrcChoice& c) { c.reverseNet = c.reverseIndex = c.pinCount = 1; });

    std::string transcript;
    int marks = 0;
    auto addLands = [&](CSheet& sheet) {
        for (POSITION pos = sheet.GetFirstLandPos(); pos;) {
            const CLand* land = sheet.GetNextLand(pos);
            const double xy[2] = {land->GetPoint().x, land->GetPoint().y};
            const int words[4] = {static_cast<int>(land->GetID()), land->GetTurretNo(), land->GetLayerNo(),
                                  land->GetType()};
            transcript += "land";
            for (const double v : xy)
                transcript += ' ' + testing_support::Exact(v);
            for (const int v : words)
                transcript += ' ' + std::to_string(v);
            transcript += '\n';
            ++marks;
        }
    };
    for (int layer = kOutput; layer < kOutput + 6; ++layer) {
        transcript += "## layer " + std::to_string(layer) + '\n';
        addLands(*doc->GetBoard().GetBoardSheet(layer));
    }
    transcript += "## undo store\n";
    addLands(*doc->Undo().GetUndoSheet());
    transcript += "## undo records\n";
    for (const unsigned record : doc->Undo().GetUndoHistory())
        transcript += std::to_string(record) + ' ';
    transcript += '\n';
    for (const char* name : {"board.drn", "board.crp", "board.log", "board.nix"}) {
        std::string bytes = Exists(name) ? Read(name) : std::string();
        // The reports name the board's folder, which differs from run to run.
        const std::string where = folder.string();
        for (std::size_t at = bytes.find(where); at != std::string::npos; at = bytes.find(where, at))
            bytes.replace(at, where.size(), "folder");
        transcript += std::string("## ") + name + (Exists(name) ? "\n" : " (none)\n") + bytes;
        if (!bytes.empty() && bytes.back() != '\n')
            transcript += "\n## (no line end)\n";
    }
    transcript += "## message\n" + Summary().text + '\n';
    // The board is dense enough to leave many marks of every kind.
    EXPECT_GT(marks, 80);
    EXPECT_TRUE(testing_support::MatchesExpectedFile(
        testing_support::ExpectedFilePath("drc-check/fixed-random-board.txt"), transcript));
}

} // namespace

// Two SMD parts of four pads joined by a track between their third pads, grouped and linked as a
// rebuild makes them: the check, in every copper mode, gives back every terminal link.
class DrcLinksTest : public DrcCheckTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(DrcLinksTest, TheCheckLeavesEveryTerminalLinkAsItWas)
{
    const std::vector<CDPoint> pads = {CDPoint(0, 0), CDPoint(0, 2.54), CDPoint(0, 5.08), CDPoint(0, 7.62)};
    for (CPart* part : {AddPart("U1", CDPoint(0, 20), 0.0, pads), AddPart("U2", CDPoint(20, 20), 0.0, pads)}) {
        // Numbered and measured as a part placed from a library is.
        PartTerminalIds(*part).ReCalcTerID(&doc->GetBoard());
        PartGeometry(*part).CalcNetBoundRect(&doc->GetBoard());
        part->ResetBounding();
    }
    AddLine(0, CDPoint(0, 25.08), CDPoint(20, 25.08));
    BoardConsistency::RebuildFromScratch(*doc);
    ASSERT_EQ(BoardConsistency(*doc).Differences(), "");
    const int mode = GetParam();
    Run([mode](DrcChoice& c) { c.copperMode = mode; });
    EXPECT_EQ(BoardConsistency(*doc).Differences(), "");
}

INSTANTIATE_TEST_SUITE_P(CopperModes, DrcLinksTest, ::testing::Values(0, 1, 2));
