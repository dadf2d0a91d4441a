// Document commands: splitting at a point, copy increments, item tips, the part commands, the
// recent-part list, the cutter edits and the remaining board commands.

#include "document/commands/BoardCommands.h"
#include "document/cutter/CutterEdit.h"
#include "document/edit/ItemSplit.h"
#include "document/edit/ItemTips.h"
#include "document/layers/LayerState.h"
#include "document/parts/PartCommands.h"
#include "document/parts/PartInput.h"
#include "document/select/Selection.h"
#include "document/tables/BoardTables.h"
#include "document/text/TextSearch.h"
#include "document/toolbar/ToolBarState.h"
#include "document/undo/UndoStore.h"
#include "model/items/Hole.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/library/Library.h"
#include "model/net/Net.h"
#include "platform/J.h"
#include "tests/document/EditFixture.h"
#include "tests/support/FakeItemDialogs.h"

#include <cmath>
#include <optional>

namespace {

// The edit host with the program dialogs the commands run, answering as a test sets.
class CommandHost : public EditHost
{
public:
    // An unset workArea acts as a cancel and leaves both outputs untouched; otherwise size and
    // origin are copied out.
    bool RunWorkAreaDialog(CDSize& size, CDPoint& origin) override
    {
        if (!workArea)
            return false;
        size = workArea->first;
        origin = workArea->second;
        return true;
    }
    // The run is counted and the optional edit is applied to the parts sheet before the set answer
    // is returned, so an edit happens even when the answer is false.
    bool RunPartManagerDialog(CSheet& parts) override
    {
        ++partManagerRuns;
        if (partManagerEdit)
            partManagerEdit(parts);
        return partManagerAnswer;
    }
    // The choice is copied as the command offered it before the fixed answers overwrite it, so
    // tests can check what the dialog was shown.
    bool RunMakePartDialog(MakePartChoice& choice) override
    {
        ++makePartRuns;
        makePartIn = choice;
        choice.name = "LM358";
        // The reference is replaced only when the command offered one; an empty optional stays
        // empty.
        if (choice.reference)
            choice.reference = "U?";
        choice.blockNumber = 7;
        choice.typeWord = PART_SMD;
        return makePartAnswer;
    }
    // The offered package and several-flag are recorded; an empty registerLibrary means cancel,
    // because the return is true only when a library is named.
    bool RunRegisterPartDialog(std::string& package, std::string& library, bool several) override
    {
        registerPackage = package;
        registerSeveral = several;
        library = registerLibrary;
        return !registerLibrary.empty();
    }
    // Every net colour becomes RGB(1, 2, 3), and the dialog always accepts.
    bool RunNetManagerDialog(NetManagerChoice& choice) override
    {
        for (COLORREF& c : choice.colours)
            c = RGB(1, 2, 3);
        return true;
    }
    void ShowFoundPoint(const CDPoint& point) override { found.push_back(point); }
    bool IsShiftDown() override { return shift; }
    void EndCommand() override { ++endCommands; }
    // Tests read tool 22 to see that a command reported a selection.
    void SelectionMade() override { tool = 22; }

    // Empty by default, so the work-area command is cancelled unless a test sets it.
    std::optional<std::pair<CDSize, CDPoint>> workArea;
    bool partManagerAnswer = true;
    // When empty, the part manager changes nothing.
    std::function<void(CSheet&)> partManagerEdit;
    int partManagerRuns = 0;
    bool shift = false;
    int endCommands = 0;
    int makePartRuns = 0;
    MakePartChoice makePartIn;
    bool makePartAnswer = true;
    std::string registerLibrary;
    std::string registerPackage;
    bool registerSeveral = false;
    std::vector<CDPoint> found;
};

class DocCommandsTest : public EditFixture
{
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        doc->SetHost(&commandHost);
    }

    // Puts a DIP8 part at (x, 10) with a ±1 box, terminal "1" on layer 1 and its name and
    // reference texts on layer 2; it returns the pointer NewPart gives, because the local part is
    // gone when the function returns.
    CPart* AddPart(const std::string& ref, double x)
    {
        CPart part(CDPoint(x, 10), CDRect(x - 1, 9, x + 1, 11), 1, 0, 0.0, 0);
        part.SetRefName(ref.c_str());
        part.SetPartName("DIP8");
        part.NewTer(CDPoint(x, 10), CText("1", CDPoint(x, 10), 0))->SetLayerNo(1);
        part.GetPartNameText()->SetLayerNo(2);
        part.GetRefNameText()->SetLayerNo(2);
        return doc->GetBoard().GetBoardSheet(LAYER_MAX)->NewPart(part);
    }
    // Tests compare this with 2 after one recorded command.
    std::size_t UndoSteps() const { return doc->Undo().GetUndoHistory().size() / 12; }

    // A library file beside the board holding one package "DIP8": a land and a terminal on
    // layer 0 and the part name; it is the one registered library.
    std::string WriteLibrary()
    {
        // The library sits in the board's folder, so each test has its own.
        const std::string path = (Board().parent_path() / "parts.vlb").string();
        CPart part(CDPoint(0, 0), CDRect(-1, -1, 1, 1), 1, 0, 0.0, 0);
        part.SetPartName("DIP8");
        part.NewLand(CDPoint(0, 0), 1)->SetLayerNo(0);
        part.NewTer(CDPoint(0, 0), CText("1", CDPoint(0, 0), 0))->SetLayerNo(0);
        CSheet sheet;
        sheet.SetDocument(&doc->GetBoard());
        sheet.NewPart(part);
        CLibrary library;
        library.SetLibraryName(path);
        library.SetPackageName("DIP8");
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can't be used in a function
        // that returns a value.
        EXPECT_TRUE(library.WritePart(&sheet, 0));
        // It becomes File1, replacing any library registered there before.
        profile.SetString("Library File List", "File1", path);
        return path;
    }

    CommandHost commandHost;
};

// ---------------------------------------------------------------------------------------------
// Splitting

TEST_F(DocCommandsTest, ALineSplitInsideGivesTwoSelectedPiecesSharingThePoint)
{
    CLine* line = AddLine(0, CDPoint(10, 10), CDPoint(20, 10));
    // The line is 10 long; the cut at x = 14 gives pieces of 4 and 6, which end and start at the
    // cut point.
    ASSERT_TRUE(doc->SplitEdit().SplitItemAtPoint(line, CDPoint(14, 10), 0));
    // Both pieces live only in the selection sheet, so the board layer is empty until the
    // selection is placed.
    EXPECT_EQ(OnBoard(0), 0);
    ASSERT_EQ(Selected(0), 2);
    CSheet* sel = doc->GetBoard().GetSelectionSheet(0);
    POSITION pos = sel->GetFirstLinePos();
    CLine* first = sel->GetNextLine(pos);
    CLine* second = sel->GetNextLine(pos);
    EXPECT_NEAR(first->GetLength(), 4.0, 1e-9);
    EXPECT_NEAR(second->GetLength(), 6.0, 1e-9);
    EXPECT_TRUE(first->GetEndPoint() == CDPoint(14, 10));
    EXPECT_TRUE(second->GetStartPoint() == CDPoint(14, 10));
    // Each piece's edge flag marks only the end that lies at the cut.
    EXPECT_TRUE(first->CheckEndEdge() && !first->CheckStartEdge());
    EXPECT_TRUE(second->CheckStartEdge() && !second->CheckEndEdge());
    // The line as it was waits in the replaced items for the undo step.
    EXPECT_EQ(doc->GetBoard().GetReplacedSheet(0)->GetKindCount(KIND_LINE), 1);
}

TEST_F(DocCommandsTest, AClickOnALineEndMarksItWithoutCutting)
{
    CLine* line = AddLine(0, CDPoint(10, 10), CDPoint(20, 10));
    // The point is the line's end, so there is no cut: the whole line, length 10, is selected with
    // its end edge flagged.
    ASSERT_TRUE(doc->SplitEdit().SplitItemAtPoint(line, CDPoint(20, 10), 0));
    ASSERT_EQ(Selected(0), 1);
    CLine* whole = doc->GetBoard().GetSelectionSheet(0)->GetHeadLine();
    EXPECT_NEAR(whole->GetLength(), 10.0, 1e-9);
    EXPECT_TRUE(whole->CheckEndEdge());
    EXPECT_FALSE(whole->CheckStartEdge());
}

TEST_F(DocCommandsTest, APointBesideTheLineChangesNothing)
{
    CLine* line = AddLine(0, CDPoint(10, 10), CDPoint(20, 10));
    // (15, 12) lies 2 off the line, so false is returned and nothing moves or is selected.
    EXPECT_FALSE(doc->SplitEdit().SplitItemAtPoint(line, CDPoint(15, 12), 0));
    EXPECT_EQ(OnBoard(0), 1);
    EXPECT_EQ(Selected(0), 0);
}

TEST_F(DocCommandsTest, ADimensionLineSplitShowsTwoDimensions)
{
    CLine* line = AddLine(0, CDPoint(0, 0), CDPoint(10, 0));
    // The line is named "10" and sized automatically; after the cut at 4, the pieces' names must
    // match their lengths, 4 and 6.
    line->SetName(std::string("10"), 100, true);
    line->ModifyType(LINE_NAMED | LINE_AUTO_SIZE, 0);
    ASSERT_TRUE(doc->SplitEdit().SplitItemAtPoint(line, CDPoint(4, 0), 0));
    CSheet* sel = doc->GetBoard().GetSelectionSheet(0);
    ASSERT_EQ(sel->GetKindCount(KIND_LINE), 2);
    for (POSITION pos = sel->GetFirstLinePos(); pos;) {
        CLine* piece = sel->GetNextLine(pos);
        EXPECT_TRUE(piece->IsAutoSize());
        // The name is parsed with atof and compared with the length to within 1e-6.
        EXPECT_NEAR(std::atof(piece->GetName().c_str()), piece->GetLength(), 1e-6) << piece->GetName();
    }
}

TEST_F(DocCommandsTest, AnArcSplitsAtTheAngleOfThePoint)
{
    // Radius 10, from 0 to π; the point (0, 10) lies at angle π/2, where the first piece ends and
    // the second begins.
    CArc* arc = doc->GetBoard().GetBoardSheet(0)->NewArc(CDPoint(0, 0), 10.0, 0.0, M_PI, 0, 2);
    ASSERT_TRUE(doc->SplitEdit().SplitItemAtPoint(arc, CDPoint(0, 10), 0));
    CSheet* sel = doc->GetBoard().GetSelectionSheet(0);
    ASSERT_EQ(sel->GetKindCount(KIND_ARC), 2);
    POSITION pos = sel->GetFirstArcPos();
    CArc* first = sel->GetNextArc(pos);
    CArc* second = sel->GetNextArc(pos);
    EXPECT_NEAR(first->GetEndAngle(), M_PI / 2, 1e-9);
    EXPECT_NEAR(second->GetStartAngle(), M_PI / 2, 1e-9);
    EXPECT_TRUE(first->CheckEndEdge());
    EXPECT_TRUE(second->CheckStartEdge());
}

// ---------------------------------------------------------------------------------------------
// Copy increment

TEST_F(DocCommandsTest, ASingleCopiedPartEndingInNineGetsTen)
{
    doc->Select().SelectItem(AddPart("R9", 10), LAYER_MAX);
    // With 0 the step comes from the settings; the single part's 9 carries into two digits, R9 to
    // R10.
    doc->SplitEdit().IncrementCopyNames(0);
    EXPECT_EQ(doc->GetBoard().GetSelectionSheet(LAYER_MAX)->GetHeadPart()->GetRefName(), "R10");
}

TEST_F(DocCommandsTest, TextsFollowTheTextSettings)
{
    CText* text = doc->GetBoard().GetSelectionSheet(0)->NewText(CText("T1", CDPoint(5, 5), 0));
    doc->SplitEdit().IncrementCopyNames(0);
    // TextEnable is unset here, so the text keeps its name; after it is set to 1, T1 becomes T2.
    EXPECT_EQ(text->GetName(), "T1"); // TextEnable 0
    profile.SetInt("CopyIncrement", "TextEnable", 1);
    doc->SplitEdit().IncrementCopyNames(0);
    EXPECT_EQ(text->GetName(), "T2");
    // Two texts: nothing is incremented by the settings.
    CText* other = doc->GetBoard().GetSelectionSheet(1)->NewText(CText("U1", CDPoint(5, 5), 0));
    // With two texts selected, a step of 0 changes neither; an explicit 3 steps both: T2 to T5, U1
    // to U4.
    doc->SplitEdit().IncrementCopyNames(0);
    EXPECT_EQ(text->GetName(), "T2");
    EXPECT_EQ(other->GetName(), "U1");
    doc->SplitEdit().IncrementCopyNames(3);
    EXPECT_EQ(text->GetName(), "T5");
    EXPECT_EQ(other->GetName(), "U4");
}

TEST_F(DocCommandsTest, ATerminalNumberNeverStepsToZero)
{
    CTer* ter = doc->GetBoard().GetSelectionSheet(0)->NewTer(CDPoint(1, 1), CText("1", CDPoint(1, 1), 0), 0);
    // A step of -1 would make "1" into "0", so the number stays "1"; a step of 0 then gives "2".
    doc->SplitEdit().IncrementCopyNames(-1);
    EXPECT_EQ(ter->GetNo(), "1");
    doc->SplitEdit().IncrementCopyNames(0);
    EXPECT_EQ(ter->GetNo(), "2");
}

// ---------------------------------------------------------------------------------------------
// Item tips

TEST_F(DocCommandsTest, TipsDescribeTheFirstItemInTheSearchOrder)
{
    // User origin (25.4, 25.4): the via sits at user (10, 5), above a land.
    AddLand(0, CDPoint(35.4, 30.4));
    // The via numbered 3 gets the same definition as via 1.
    doc->GetBoard().Via(3) = doc->GetBoard().Via(1);
    CVia* via = AddVia(CDPoint(35.4, 30.4));
    via->SetViaNo(3);
    std::string tip;
    // The via is found before the land, and its tip shows its number and user coordinates: (35.4 −
    // 25.4, 30.4 − 25.4) = (10.0, 5.0).
    ASSERT_TRUE(doc->Tips().GetItemTipText(CDPoint(35.4, 30.4), tip));
    EXPECT_EQ(tip, "<Via> 3\n(10.0, 5.0)");

    // An empty spot gives false.
    ASSERT_TRUE(doc->Tips().GetItemTipText(CDPoint(60, 60), tip) == false);
    // The point (65, 60) is on the arc at angle 0; the tip shows layer index 1 as 2 and the width
    // 2 as the turret, and ends in "CW".
    doc->GetBoard().GetBoardSheet(1)->NewArc(CDPoint(60, 60), 5.0, 0.0, M_PI / 2, 0x100, 2);
    ASSERT_TRUE(doc->Tips().GetItemTipText(CDPoint(65, 60), tip));
    EXPECT_EQ(tip.rfind("<Layer>   2  <Turret>   2\n", 0), 0u) << tip;
    EXPECT_EQ(tip.substr(tip.size() - 3), "\nCW") << tip;
}

TEST_F(DocCommandsTest, HoleTipsEndWithTheirPlating)
{
    doc->GetBoard().GetBoardSheet(2)->NewHole(CDPoint(80, 80), 1.0, true, 0.0, 0.0, 0.0);
    std::string tip;
    ASSERT_TRUE(doc->Tips().GetItemTipText(CDPoint(80, 80), tip));
    // Layer index 2 shows as 3; both coordinates are 80 − 25.4 = 54.6; the tip ends in NTH.
    EXPECT_EQ(tip, "<Layer>   3  <D> 1.0\n(54.6, 54.6)\nNTH");
    // A hole made with 3.0 in that argument and false gets a type whose low byte is above 15, and
    // its tip ends in "LNTH".
    CHole* slot = doc->GetBoard().GetBoardSheet(2)->NewHole(CDPoint(90, 90), 1.0, false, 3.0, 0.0, 0.0);
    ASSERT_GT(slot->GetType() & 0xFF, 15);
    ASSERT_TRUE(doc->Tips().GetItemTipText(CDPoint(90, 90), tip));
    EXPECT_EQ(tip.substr(tip.size() - 4), "LNTH") << tip;
}

// ---------------------------------------------------------------------------------------------
// Part commands

TEST_F(DocCommandsTest, ResetPartNumbersDropsTheNumber)
{
    CPart* r12 = AddPart("R12", 10);
    CPart* c3a = AddPart("C3A", 20);
    CPart* open = AddPart("Q?", 30);
    doc->Select().SelectItem(r12, LAYER_MAX);
    doc->Select().SelectItem(c3a, LAYER_MAX);
    doc->Select().SelectItem(open, LAYER_MAX);
    ASSERT_TRUE(doc->PartEdit().CanResetPartNumbers());
    messages.QueueAnswer(IDOK);
    // Digits are dropped and letters kept: R12 becomes R?, C3A becomes C?A, and Q? stays as it is.
    doc->PartEdit().OnResetPartNumbers();
    EXPECT_EQ(messages.Last().text, _J("選択した部品の参照番号をリセットしますか？"));
    // The question is OK/Cancel with the second button as default, so the queued IDOK is what lets
    // the reset go ahead.
    EXPECT_EQ(messages.Last().type, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
    std::vector<std::string> refs;
    CSheet* board = doc->GetBoard().GetBoardSheet(LAYER_MAX);
    for (POSITION pos = board->GetFirstPartPos(); pos;)
        refs.push_back(board->GetNextPart(pos)->GetRefName());
    // Sorted, so the check does not depend on the sheet's order.
    std::sort(refs.begin(), refs.end());
    EXPECT_EQ(refs, (std::vector<std::string>{"C?A", "Q?", "R?"}));
    // The three renames form one undo step.
    EXPECT_EQ(UndoSteps(), 2u);
}

TEST_F(DocCommandsTest, ExplodingTwoPartsUndoesInOneStep)
{
    doc->Select().SelectItem(AddPart("R1", 10), LAYER_MAX);
    doc->Select().SelectItem(AddPart("R2", 20), LAYER_MAX);
    // The host reports tool 22 when CanExplodePart is checked.
    commandHost.tool = 22;
    ASSERT_TRUE(doc->PartEdit().CanExplodePart());
    messages.QueueAnswer(IDYES);
    doc->PartEdit().OnExplodePart();
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetKindCount(KIND_PART), 0);
    // Each part leaves its terminal on layer 1 and its name and reference as texts reading NAME
    // and REF.
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(1)->GetKindCount(KIND_TER), 2);
    // The part-name texts read NAME; the references REF.
    int names = 0, refs = 0;
    for (int layer = 0; layer < LAYER_MAX; ++layer) {
        CSheet* sheet = doc->GetBoard().GetBoardSheet(layer);
        for (POSITION pos = sheet->GetFirstTextPos(); pos;) {
            const std::string& s = sheet->GetNextText(pos)->GetName();
            names += s == "NAME";
            refs += s == "REF";
        }
    }
    EXPECT_EQ(names, 2);
    EXPECT_EQ(refs, 2);
    doc->Undo().OnEditUndo();
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetKindCount(KIND_PART), 2);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(1)->GetKindCount(KIND_TER), 0);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(2)->GetKindCount(KIND_TEXT), 0);
    // One undo brings back both parts, removes every piece and leaves the history empty.
    EXPECT_TRUE(doc->Undo().GetUndoHistory().empty());
}

TEST_F(DocCommandsTest, MakePartWantsExactlyOneNameText)
{
    // Silk text goes on layers 2 and 3, so a text on either counts as a name text for the part.
    tagPARTLAYER& silk = doc->GetBoard().GetLayerStack().partLayers[PL_SILKTEXT];
    silk.layerA = 2;
    silk.layerB = 3;
    commandHost.tool = 22;
    doc->GetBoard().GetSelectionSheet(2)->NewText(CText("name", CDPoint(1, 1), 0));
    doc->GetBoard().GetSelectionSheet(0)->NewLine(CLine(CDPoint(0, 0), CDPoint(1, 0), 2, 0));
    EXPECT_TRUE(doc->PartEdit().CanMakePart());
    doc->GetBoard().GetSelectionSheet(3)->NewText(CText("NAME", CDPoint(1, 1), 0));
    // A second name text, on layer 3, makes the selection unfit.
    EXPECT_FALSE(doc->PartEdit().CanMakePart());
}

TEST_F(DocCommandsTest, MakePartAsksAboutDuplicateTerminalNumbers)
{
    tagPARTLAYER& silk = doc->GetBoard().GetLayerStack().partLayers[PL_SILKTEXT];
    silk.layerA = 2;
    silk.layerB = 3;
    doc->GetBoard().GetSelectionSheet(2)->NewText(CText("Name", CDPoint(1, 1), 0));
    doc->GetBoard().GetSelectionSheet(0)->NewTer(CDPoint(1, 1), CText("1", CDPoint(1, 1), 0), 0);
    doc->GetBoard().GetSelectionSheet(0)->NewTer(CDPoint(3, 1), CText("1", CDPoint(3, 1), 0), 0);
    // Two terminals numbered "1" raise the duplicate question; IDNO stops the command before any
    // part or undo step is made.
    messages.QueueAnswer(IDNO);
    doc->PartEdit().OnMakePart();
    EXPECT_EQ(messages.Last().text, _J("端子番号が重複しています\n続行しますか？"));
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetKindCount(KIND_PART), 0);
    EXPECT_TRUE(doc->Undo().GetUndoHistory().empty());
}

// ---------------------------------------------------------------------------------------------
// Recent parts and part input

TEST_F(DocCommandsTest, TheRecentListKeepsSixteenNewestFirst)
{
    for (int i = 0; i < 17; ++i)
        doc->PartIn().AddRecentPart("P" + std::to_string(i));
    std::vector<std::string> names = PartInput::ReadRecentParts();
    ASSERT_EQ(names.size(), 16u);
    EXPECT_EQ(profile.GetString("Recent Part List", "Part0"), "P16");
    EXPECT_EQ(names.back(), "P1");
    EXPECT_FALSE(profile.HasKey("Recent Part List", "Part16"));

    // "p14" matches P14 without regard to case: the entry moves to the front with the new spelling
    // and the count stays 16.
    doc->PartIn().AddRecentPart("p14"); // the third entry in another case
    names = PartInput::ReadRecentParts();
    EXPECT_EQ(names.size(), 16u);
    EXPECT_EQ(names[0], "p14");
    EXPECT_EQ(names[1], "P16");
    EXPECT_EQ(names[2], "P15");

    // Removing a name not in the list changes nothing; removing P15 leaves 15.
    doc->PartIn().RemoveRecentPart("absent");
    EXPECT_EQ(PartInput::ReadRecentParts(), names);
    doc->PartIn().RemoveRecentPart("P15");
    EXPECT_EQ(PartInput::ReadRecentParts().size(), 15u);
}

TEST_F(DocCommandsTest, TheRecentListEndsAtAGap)
{
    profile.SetString("Recent Part List", "Part0", "A");
    profile.SetString("Recent Part List", "Part2", "C");
    // Part1 is missing, so reading stops after A and the C under Part2 is ignored.
    EXPECT_EQ(PartInput::ReadRecentParts(), (std::vector<std::string>{"A"}));
    doc->PartIn().AddRecentPart("B");
    EXPECT_EQ(PartInput::ReadRecentParts(), (std::vector<std::string>{"B", "A"}));
    // Adding B rewrites the list as B, A and removes the stray Part2 key.
    EXPECT_FALSE(profile.HasKey("Recent Part List", "Part2"));
}

TEST_F(DocCommandsTest, PartInputRefusesWhileViasAreSelected)
{
    FakeItemDialogs dialogs;
    doc->Select().SelectItem(AddVia(CDPoint(5, 5)), LAYER_MAX);
    // With a via selected, InputPart returns 0 before any dialog runs, and the via stays selected.
    EXPECT_EQ(doc->PartIn().InputPart(CDPoint(1, 1), "", ""), 0);
    EXPECT_EQ(dialogs.calls, 0);
    EXPECT_EQ(doc->GetBoard().GetSelectionSheet(LAYER_MAX)->GetKindCount(KIND_VIA), 1);
}

TEST_F(DocCommandsTest, APartMissingFromEveryLibraryLeavesTheRecentList)
{
    FakeItemDialogs dialogs;
    dialogs.onPartIn = [](PartInDialogData& data) { data.partName = "NOPE"; };
    doc->PartIn().AddRecentPart("NOPE");
    // No library holds NOPE: -1 is returned, the message names the part, and its recent entry is
    // removed.
    EXPECT_EQ(doc->PartIn().InputPart(CDPoint(1, 1), "", ""), -1);
    EXPECT_EQ(messages.Last().text, "NOPE" + _J("が見つかりません"));
    EXPECT_TRUE(PartInput::ReadRecentParts().empty());
}

// ---------------------------------------------------------------------------------------------
// Cutter and convert to line

TEST_F(DocCommandsTest, AChamferCrossingOneLineRemovesOnlyThePath)
{
    AddLine(0, CDPoint(0, 0), CDPoint(10, 0));
    // The cutter path on LAYER_MAX crosses the one line at (5, 0).
    doc->GetBoard().GetBoardSheet(LAYER_MAX)->NewLine(CDPoint(5, -5), CDPoint(5, 5), 0, 0);
    // The cutter tool must be current for CanCutterEdit to hold.
    commandHost.tool = ID_INPUT_CUTTER;
    ASSERT_TRUE(doc->Cutter().CanCutterEdit());
    // With only one line crossed, the line stays, the path is removed, no undo step is made, and
    // EndCommand runs once.
    doc->Cutter().OnCutterEdit(32966);
    EXPECT_EQ(OnBoard(0), 1);
    EXPECT_EQ(Selected(0), 0);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetKindCount(KIND_LINE), 0);
    EXPECT_TRUE(doc->Undo().GetUndoHistory().empty());
    EXPECT_EQ(commandHost.endCommands, 1);
}

TEST_F(DocCommandsTest, ATrimThatChangesNothingRecordsNoStep)
{
    AddLine(0, CDPoint(0, 0), CDPoint(10, 0));
    AddLine(0, CDPoint(0, 2), CDPoint(10, 2));
    doc->GetBoard().GetBoardSheet(LAYER_MAX)->NewLine(CDPoint(5, -5), CDPoint(5, 5), 0, 0);
    // The path crosses two parallel lines; this command changes neither line and records no step,
    // though the path still goes.
    doc->Cutter().OnCutterEdit(32968);
    EXPECT_EQ(OnBoard(0), 2);
    EXPECT_EQ(Selected(0), 0);
    EXPECT_TRUE(doc->Undo().GetUndoHistory().empty());
}

TEST_F(DocCommandsTest, ACancelledNumberLeavesTheBoard)
{
    FakeItemDialogs dialogs;
    // The number dialog is cancelled: both lines stay, the path goes, and nothing is recorded.
    dialogs.answer = false;
    AddLine(0, CDPoint(0, 0), CDPoint(10, 0));
    AddLine(0, CDPoint(10, 0), CDPoint(10, 10));
    doc->GetBoard().GetBoardSheet(LAYER_MAX)->NewLine(CDPoint(5, -1), CDPoint(11, 5), 0, 0);
    doc->Cutter().OnCutterEdit(32967);
    EXPECT_EQ(OnBoard(0), 2);
    EXPECT_EQ(Selected(0), 0);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetKindCount(KIND_LINE), 0);
    EXPECT_TRUE(doc->Undo().GetUndoHistory().empty());
}

TEST_F(DocCommandsTest, AChamferOfTwoLinesIsOneUndoStep)
{
    FakeItemDialogs dialogs;
    // The corner at (10, 0) is crossed by the path from (5, −1) to (11, 5); the answers are 2.0
    // and 0.0.
    dialogs.onNumberIn = [](NumberInDialogData& data) {
        data.first = 2.0;
        data.second = 0.0;
    };
    AddLine(0, CDPoint(0, 0), CDPoint(10, 0));
    AddLine(0, CDPoint(10, 0), CDPoint(10, 10));
    doc->GetBoard().GetBoardSheet(LAYER_MAX)->NewLine(CDPoint(5, -1), CDPoint(11, 5), 0, 0);
    doc->Cutter().OnCutterEdit(32966);
    EXPECT_EQ(OnBoard(0), 3); // two shortened lines and the chamfer, no stale copies
    EXPECT_EQ(Selected(0), 0);
    // Shortening both lines and adding the chamfer is one step, and its undo leaves the two
    // original lines.
    EXPECT_EQ(UndoSteps(), 2u);
    doc->Undo().OnEditUndo();
    EXPECT_EQ(OnBoard(0), 2);
}

TEST_F(DocCommandsTest, TheSelectionLengthCountsAFullCircle)
{
    // Equal start and end angles make a full circle of radius 1, 2π long; the 3-4 line adds 5.
    doc->GetBoard().GetSelectionSheet(0)->NewArc(CDPoint(0, 0), 1.0, 0.0, 0.0, 0, 2);
    doc->GetBoard().GetSelectionSheet(1)->NewLine(CLine(CDPoint(0, 0), CDPoint(3, 4), 2, 0));
    EXPECT_DOUBLE_EQ(doc->Cutter().GetSelectionLength(), 6.283185307179586 + 5.0);
}

TEST_F(DocCommandsTest, ConvertingLinesOnlyRecordsNothing)
{
    doc->Select().SelectItem(AddLine(0, CDPoint(0, 0), CDPoint(10, 0)), 0);
    ASSERT_TRUE(doc->Cutter().CanConvertToLine());
    // A selection of lines alone has nothing to convert, so no step is recorded.
    doc->Cutter().OnConvertToLine();
    EXPECT_TRUE(doc->Undo().GetUndoHistory().empty());
}

TEST_F(DocCommandsTest, ConvertingAnArcRemovesTheArc)
{
    doc->Select().SelectItem(doc->GetBoard().GetBoardSheet(0)->NewArc(CDPoint(0, 0), 5.0, 0.0, M_PI, 0, 2),
                             0);
    doc->Cutter().OnConvertToLine();
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(0)->GetKindCount(KIND_ARC), 0);
    // The half circle of radius 5 becomes more than one line; one undo brings back the arc and
    // removes every line.
    EXPECT_GT(doc->GetBoard().GetBoardSheet(0)->GetKindCount(KIND_LINE), 1);
    EXPECT_EQ(UndoSteps(), 2u);
    doc->Undo().OnEditUndo();
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(0)->GetKindCount(KIND_ARC), 1);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(0)->GetKindCount(KIND_LINE), 0);
}

// ---------------------------------------------------------------------------------------------
// Other commands

TEST_F(DocCommandsTest, TheWorkAreaSetsTheScale)
{
    commandHost.workArea = std::make_pair(CDSize(200, 150), CDPoint(10, 10));
    doc->Commands().OnWorkArea();
    // A 200 by 150 area gives scale 163, and the board file now holds a [SHEET_SIZE] section; a
    // 327 by 327 area gives scale 100.
    EXPECT_EQ(doc->GetBoard().GetCoordScale(), 163);
    EXPECT_TRUE(doc->GetBoard().GetBoardSize() == CDSize(200, 150));
    EXPECT_NE(ReadFile(Board()).find("[SHEET_SIZE]"), std::string::npos);
    commandHost.workArea = std::make_pair(CDSize(327, 327), CDPoint(25.4, 25.4));
    doc->Commands().OnWorkArea();
    EXPECT_EQ(doc->GetBoard().GetCoordScale(), 100);
    EXPECT_TRUE(doc->GetBoard().GetBoardSize() == CDSize(327, 327));
    ASSERT_FALSE(commandHost.repaints.empty());
    // The last repaint carries the ResizeBoard hint.
    EXPECT_EQ(commandHost.repaints.back().hint, UpdateHint::ResizeBoard);
}

TEST_F(DocCommandsTest, F10TwiceRestoresTheLayers)
{
    doc->ToolBar().SelectLayer(1);
    doc->Select().GetSetSheet(SheetSet::Board, 3)->GetLayerPoint()->enable = 0;
    doc->GetBoard().BuildLayerLists();
    // The first press saves the layer state, leaving layers 0 and 1 shown and 2 and 3 hidden.
    doc->LayerStates().OnLayerSaveRestore();
    EXPECT_TRUE(doc->LayerStates().IsLayerStateSaved());
    EXPECT_TRUE(doc->GetBoard().IsDisplayedLayer(0));
    EXPECT_TRUE(doc->GetBoard().IsDisplayedLayer(1));
    EXPECT_FALSE(doc->GetBoard().IsDisplayedLayer(2));
    EXPECT_FALSE(doc->GetBoard().IsDisplayedLayer(3));
    // The second press restores: all four layers shown, and layer 3 still disabled as before.
    doc->LayerStates().OnLayerSaveRestore();
    EXPECT_FALSE(doc->LayerStates().IsLayerStateSaved());
    for (int layer = 0; layer < 4; ++layer) {
        EXPECT_TRUE(doc->GetBoard().GetBoardSheet(layer)->IsDisp()) << layer;
        EXPECT_EQ(doc->GetBoard().GetBoardSheet(layer)->IsEnable(), layer != 3) << layer;
    }
}

TEST_F(DocCommandsTest, APartManagerRunWithoutChangesRecordsNothing)
{
    AddPart("R1", 10);
    // A run with no edit is counted but records no step; a rename in the dialog is recorded as one
    // step.
    doc->Commands().OnPartManager();
    EXPECT_EQ(commandHost.partManagerRuns, 1);
    EXPECT_TRUE(doc->Undo().GetUndoHistory().empty());
    commandHost.partManagerEdit = [](CSheet& parts) { parts.GetHeadPart()->SetRefName("R7"); };
    doc->Commands().OnPartManager();
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetHeadPart()->GetRefName(), "R7");
    EXPECT_EQ(UndoSteps(), 2u);
}

TEST_F(DocCommandsTest, SwappingLayers)
{
    AddLine(0, CDPoint(0, 0), CDPoint(1, 0));
    int zero = 0, two = 2;
    // Swapping layer 0 with itself changes nothing and records nothing.
    doc->LayerStates().SwapLayers(&zero, &zero, 1);
    EXPECT_TRUE(doc->Undo().GetUndoHistory().empty());
    EXPECT_EQ(OnBoard(0), 1);
    // The line moves to layer 2 and takes 2 as its layer number; one undo moves it back.
    doc->LayerStates().SwapLayers(&zero, &two, 1);
    EXPECT_EQ(OnBoard(0), 0);
    ASSERT_EQ(OnBoard(2), 1);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(2)->GetHeadLine()->GetLayerNo(), 2);
    doc->Undo().OnEditUndo();
    EXPECT_EQ(OnBoard(0), 1);
    EXPECT_EQ(OnBoard(2), 0);
}

TEST_F(DocCommandsTest, CanPlaceViaKeepsOffViasAndTheSecondList)
{
    AddVia(CDPoint(5, 5));
    // The via at (5, 5) blocks a second one there; (20, 20) is free when the second argument is
    // false.
    EXPECT_FALSE(doc->Commands().CanPlaceVia(CDPoint(5, 5), false));
    EXPECT_TRUE(doc->Commands().CanPlaceVia(CDPoint(20, 20), false));
    // With true, the empty point is refused; once a layer-0 line passes through (20, 20), it is
    // accepted.
    EXPECT_FALSE(doc->Commands().CanPlaceVia(CDPoint(20, 20), true));
    AddLine(0, CDPoint(15, 20), CDPoint(25, 20));
    EXPECT_TRUE(doc->Commands().CanPlaceVia(CDPoint(20, 20), true));
}

TEST_F(DocCommandsTest, APartIsReadFromTheLibraryAndPlacedAtTypedCoordinates)
{
    WriteLibrary();
    FakeItemDialogs dialogs;
    // The lower-case "dip8" still finds the DIP8 package; only x is typed.
    dialogs.onPartIn = [](PartInDialogData& data) {
        data.partName = "dip8";
        data.reference = "U3";
        data.position = CDPoint(10, 99);
        data.xGiven = true;
    };
    EXPECT_EQ(doc->PartIn().InputPart(CDPoint(50, 60), "U1", "74HC00"), 2);
    EXPECT_EQ(dialogs.lastPartIn.value, "74HC00");
    CSheet* sel = doc->GetBoard().GetSelectionSheet(LAYER_MAX);
    ASSERT_EQ(sel->GetKindCount(KIND_PART), 1);
    CPart* part = sel->GetHeadPart();
    // A typed x and the clicked y.
    EXPECT_TRUE(part->GetOrg() == CDPoint(35.4, 60)) << part->GetOrg().x << "," << part->GetOrg().y;
    EXPECT_EQ(part->GetRefName(), "U3");
    // The recent list keeps the name as typed, and the input sheet is emptied after placing.
    EXPECT_EQ(PartInput::ReadRecentParts(), (std::vector<std::string>{"dip8"}));
    EXPECT_TRUE(doc->PartIn().GetPartInputSheet()->IsEmpty());
}

TEST_F(DocCommandsTest, APartOnHiddenLayersIsRefusedButRemembered)
{
    WriteLibrary();
    FakeItemDialogs dialogs;
    dialogs.onPartIn = [](PartInDialogData& data) { data.partName = "DIP8"; };
    for (SheetSet set : kSheetSets)
        doc->Select().GetSetSheet(set, 0)->GetLayerPoint()->display = 0;
    doc->Select().GetSetSheet(SheetSet::Board, 0)->GetLayerPoint()->enable = 0;
    doc->GetBoard().BuildLayerLists();
    EXPECT_EQ(doc->PartIn().InputPart(CDPoint(50, 60), "", ""), -1);
    EXPECT_EQ(messages.Last().text.rfind(_J("部品を表示できません。"), 0), 0u);
    EXPECT_TRUE(doc->GetBoard().GetSelectionSheet(LAYER_MAX)->IsEmpty());
    // The part is refused with -1 and nothing is selected, yet its name still goes to the recent
    // list.
    EXPECT_EQ(PartInput::ReadRecentParts(), (std::vector<std::string>{"DIP8"}));
}

TEST_F(DocCommandsTest, RegisteringAPartStoresItUnnumbered)
{
    const std::string path = (Board().parent_path() / "mine.vlb").string();
    // The library is registered but the file is not yet written; every question shown is answered
    // IDYES.
    profile.SetString("Library File List", "File1", path);
    CPart* part = AddPart("R5", 10);
    part->ModifyType(PART_PLACED, 0);
    doc->Select().SelectItem(part, LAYER_MAX);
    commandHost.tool = 22;
    ASSERT_TRUE(doc->PartIn().CanRegisterPart());
    commandHost.registerLibrary = path;
    messages.SetDefaultAnswer(IDYES);
    doc->PartIn().OnRegisterPart();
    EXPECT_EQ(commandHost.registerPackage, "DIP8");
    EXPECT_FALSE(commandHost.registerSeveral);
    ASSERT_TRUE(doc->PartIn().ReadLibraryPart("DIP8", path));
    CPart* stored = doc->PartIn().GetPartInputSheet()->GetHeadPart();
    // The stored part reads R? and its PART_PLACED bit is clear.
    EXPECT_EQ(stored->GetRefName(), "R?");
    EXPECT_EQ(stored->GetType() & PART_PLACED, 0);
}

TEST_F(DocCommandsTest, MakePartTurnsTheSelectionIntoOnePart)
{
    tagPARTLAYER& silk = doc->GetBoard().GetLayerStack().partLayers[PL_SILKTEXT];
    silk.layerA = 2;
    silk.layerB = 3;
    doc->GetBoard().GetSelectionSheet(2)->NewText(CText("Name", CDPoint(1, 1), 0));
    doc->GetBoard().GetSelectionSheet(2)->NewText(CText("Ref", CDPoint(1, 3), 0));
    // Terminal "2" is added before "1"; the origin still comes out at (3, 1), where terminal "1"
    // is.
    doc->GetBoard().GetSelectionSheet(0)->NewTer(CDPoint(5, 1), CText("2", CDPoint(5, 1), 0), 0);
    doc->GetBoard().GetSelectionSheet(0)->NewTer(CDPoint(3, 1), CText("1", CDPoint(3, 1), 0), 0);
    doc->GetBoard().GetSelectionSheet(0)->NewLand(CDPoint(3, 1), 1);
    doc->PartEdit().OnMakePart();
    EXPECT_EQ(commandHost.makePartRuns, 1);
    CSheet* board = doc->GetBoard().GetBoardSheet(LAYER_MAX);
    ASSERT_EQ(board->GetKindCount(KIND_PART), 1);
    CPart* part = board->GetHeadPart();
    // The dialog saw the selection's texts and terminals; the part carries its answers.
    EXPECT_EQ(commandHost.makePartIn.name, "Name");
    EXPECT_EQ(commandHost.makePartIn.reference, std::optional<std::string>("Ref"));
    EXPECT_FALSE(commandHost.makePartIn.value);
    // The dialog saw "Name", "Ref", no value and two terminals; the part takes the host's answers:
    // LM358, U?, package 7, SMD.
    EXPECT_EQ(commandHost.makePartIn.terminals, 2);
    EXPECT_EQ(part->GetPartName(), "LM358");
    EXPECT_EQ(part->GetRefName(), "U?");
    EXPECT_EQ(part->GetPackage(), 7u);
    EXPECT_EQ(part->GetType() & 0xFF, PART_SMD & 0xFF);
    EXPECT_EQ(part->GetTerCount(), 2);
    // No origin land: the first terminal by number gives the origin.
    EXPECT_TRUE(part->GetOrg() == CDPoint(3, 1));
    EXPECT_EQ(part->GetType() & 0x1010, 0);
    EXPECT_TRUE(doc->Select().IsSelectionEmpty());
    EXPECT_EQ(OnBoard(0), 0);
    EXPECT_EQ(commandHost.endCommands, 1);
    doc->Undo().OnEditUndo();
    EXPECT_EQ(board->GetKindCount(KIND_PART), 0);
    // Undo removes the part and returns the land and two terminals to layer 0 and both texts to
    // layer 2.
    EXPECT_EQ(OnBoard(0), 3);
    EXPECT_EQ(OnBoard(2), 2);
}

TEST_F(DocCommandsTest, MakePartOnTheSolderSideMarksThePart)
{
    tagPARTLAYER& silk = doc->GetBoard().GetLayerStack().partLayers[PL_SILKTEXT];
    silk.layerA = 2;
    silk.layerB = 3;
    doc->GetBoard().GetSelectionSheet(3)->NewText(CText("NAME", CDPoint(1, 1), 0));
    // With the name text on layer 3 and the terminal on layer 1, both 0x1010 bits are set; the
    // earlier case on layers 2 and 0 leaves them clear.
    doc->GetBoard().GetSelectionSheet(1)->NewTer(CDPoint(3, 1), CText("1", CDPoint(3, 1), 0), 0);
    doc->PartEdit().OnMakePart();
    CPart* part = doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetHeadPart();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetType() & 0x1010, 0x1010);
}

TEST_F(DocCommandsTest, MakePartWithoutAnOriginAsksFirst)
{
    tagPARTLAYER& silk = doc->GetBoard().GetLayerStack().partLayers[PL_SILKTEXT];
    silk.layerA = 2;
    silk.layerB = 3;
    doc->GetBoard().GetSelectionSheet(2)->NewText(CText("Name", CDPoint(1, 1), 0));
    doc->GetBoard().GetSelectionSheet(2)->NewLine(CLine(CDPoint(0, 0), CDPoint(1, 0), 2, 0));
    // A name text and a line, with no terminal or land, raise the origin question; IDNO stops
    // before the dialog and leaves both items selected on layer 2.
    messages.QueueAnswer(IDNO);
    doc->PartEdit().OnMakePart();
    EXPECT_EQ(messages.Last().text, _J("実装原点データが認識できません。\n続行しますか？"));
    EXPECT_EQ(commandHost.makePartRuns, 0);
    EXPECT_EQ(Selected(2), 2);
}

TEST_F(DocCommandsTest, MergeAndSplitMoveItemsBetweenPartAndLayer)
{
    CPart* part = AddPart("R1", 10);
    part->NewLine(CDPoint(9, 9), CDPoint(11, 9), 2, 0)->SetLayerNo(0);
    doc->Select().SelectItem(part, LAYER_MAX);
    commandHost.tool = 22;
    ASSERT_TRUE(doc->PartEdit().CanMergeSplitPart());
    // With the part alone selected, its layer-0 line leaves the part and goes to the board's layer
    // 0.
    doc->PartEdit().OnMergeSplitPart();
    EXPECT_EQ(OnBoard(0), 1); // the part's line on the current layer left it
    CPart* split = doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetHeadPart();
    EXPECT_EQ(split->GetKindCount(KIND_LINE), 0);

    doc->Select().SelectItem(split, LAYER_MAX);
    doc->Select().SelectItem(doc->GetBoard().GetBoardSheet(0)->GetHeadLine(), 0);
    ASSERT_TRUE(doc->PartEdit().CanMergeSplitPart());
    // Selecting the part together with that line merges the line back in; undo reverses only this
    // merge.
    doc->PartEdit().OnMergeSplitPart();
    EXPECT_EQ(OnBoard(0), 0);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetHeadPart()->GetKindCount(KIND_LINE), 1);
    doc->Undo().OnEditUndo();
    EXPECT_EQ(OnBoard(0), 1);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetHeadPart()->GetKindCount(KIND_LINE), 0);
}

TEST_F(DocCommandsTest, FindingTextStepsThroughTheHits)
{
    doc->GetBoard().GetBoardSheet(0)->NewText(CText("abc", CDPoint(1, 1), 0));
    doc->GetBoard().GetBoardSheet(0)->NewText(CText(_J("部品ABC"), CDPoint(2, 2), 0));
    doc->GetBoard().GetBoardSheet(1)->NewText(CText("ABC", CDPoint(3, 3), 0));
    profile.SetString("Find", "Find1", "abc");
    profile.SetInt("Find", "LayMode", 1);
    // "abc" without matching case hits three texts in board order: (1, 1), (2, 2), (3, 3); the
    // fourth search finds nothing.
    EXPECT_TRUE(doc->TextFind().FindString(false));
    EXPECT_TRUE(doc->TextFind().FindString(true));
    EXPECT_TRUE(doc->TextFind().FindString(true));
    EXPECT_FALSE(doc->TextFind().FindString(true));
    ASSERT_EQ(commandHost.found.size(), 3u);
    EXPECT_TRUE(commandHost.found[1] == CDPoint(2, 2));
    EXPECT_TRUE(commandHost.found[2] == CDPoint(3, 3));

    profile.SetInt("Find", "SelectItem", 1);
    profile.SetInt("Find", "MatchCase", 1);
    EXPECT_TRUE(doc->TextFind().FindString(false));
    EXPECT_EQ(Selected(0), 1); // only the current layer, and only "abc" in its case
    EXPECT_EQ(commandHost.tool, 22);
}

TEST_F(DocCommandsTest, LayerListsAsText)
{
    // Each layer list is printed as three-wide numbers joined by commas, chosen by the index and
    // the second argument.
    WriteFile(Board(), Section("WIRE_VIA_LAYER", "1:1::3,4:2,3,5:5;\r\n2:2::4:5:6,7;\r\n"));
    doc->Tables().ReadWireViaLayer();
    EXPECT_EQ(doc->LayerStates().GetLayerListText(1, 32), "  3,  4");
    EXPECT_EQ(doc->LayerStates().GetLayerListText(2, 32), "  4");
    EXPECT_EQ(doc->LayerStates().GetLayerListText(0, 64), "  2,  3,  5");
    EXPECT_EQ(doc->LayerStates().GetLayerListText(1, 128), "  5");
    EXPECT_EQ(doc->LayerStates().GetLayerListText(2, 128), "  6,  7");
    // The second list keeps vias off its layers.
    doc->GetBoard().GetBoardSheet(2)->NewLine(CDPoint(0, 5), CDPoint(10, 5), 2, 0);
    // The line on layer 2 now keeps a via off (5, 5).
    EXPECT_FALSE(doc->Commands().CanPlaceVia(CDPoint(5, 5), false));
}

TEST_F(DocCommandsTest, F10WithShiftHidesTheViasAndParts)
{
    commandHost.shift = true;
    // With shift held, the press also hides LAYER_MAX; the next plain press shows and enables it
    // again.
    doc->LayerStates().OnLayerSaveRestore();
    EXPECT_FALSE(doc->GetBoard().GetBoardSheet(LAYER_MAX)->IsDisp());
    commandHost.shift = false;
    doc->LayerStates().OnLayerSaveRestore();
    EXPECT_TRUE(doc->GetBoard().GetBoardSheet(LAYER_MAX)->IsDisp());
    EXPECT_TRUE(doc->GetBoard().GetBoardSheet(LAYER_MAX)->IsEnable());
}

TEST_F(DocCommandsTest, TheNetManagerColoursTheNets)
{
    doc->GetBoard().AddNet(std::make_unique<CNet>());
    doc->GetBoard().AddNet(std::make_unique<CNet>());
    // Both nets take the colour the host's dialog returns.
    doc->Commands().OnNetManager();
    for (const auto& net : doc->GetBoard().GetNets())
        EXPECT_EQ(net->GetColor(), RGB(1, 2, 3));
}

TEST_F(DocCommandsTest, AnUnreadableLibraryIsSkipped)
{
    const std::string good = WriteLibrary();
    profile.SetString("Library File List", "File1", (Board().parent_path() / "missing.vlb").string());
    profile.SetString("Library File List", "File2", good);
    FakeItemDialogs dialogs;
    dialogs.onPartIn = [](PartInDialogData& data) { data.partName = "DIP8"; };
    // The missing File1 is passed over and DIP8 is found in File2, giving 1.
    EXPECT_EQ(doc->PartIn().InputPart(CDPoint(50, 60), "", ""), 1);
    EXPECT_EQ(doc->GetBoard().GetSelectionSheet(LAYER_MAX)->GetKindCount(KIND_PART), 1);
    // Declining to create the missing library leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(Board().parent_path() / "missing.vlb"));
}

// Every cutter command that asks a number, with answers of 0 and below: the board keeps one copy
// of each item, the path goes and nothing is left selected.
class CutterNumbersTest : public DocCommandsTest,
                          public ::testing::WithParamInterface<std::tuple<int, double>>
{
};

TEST_P(CutterNumbersTest, ZeroOrNegativeNumbersAreHarmless)
{
    const auto [command, number] = GetParam();
    FakeItemDialogs dialogs;
    // The number is copied into an init-capture because C++17 lambdas cannot capture a structured
    // binding.
    dialogs.onNumberIn = [number = number](NumberInDialogData& data) {
        data.first = number;
        data.second = number;
    };
    AddLine(0, CDPoint(0, 0), CDPoint(10, 0));
    AddLine(0, CDPoint(10, 0), CDPoint(10, 10));
    doc->GetBoard().GetBoardSheet(0)->NewArc(CDPoint(20, 20), 5.0, 0.0, M_PI, 0, 2);
    doc->GetBoard().GetBoardSheet(LAYER_MAX)->NewLine(CDPoint(5, -1), CDPoint(11, 5), 0, 0);
    // Two paths: one crosses the corner of the two lines, the other crosses the arc.
    doc->GetBoard().GetBoardSheet(LAYER_MAX)->NewLine(CDPoint(15, 20), CDPoint(25, 26), 0, 0);
    doc->Cutter().OnCutterEdit(command);
    EXPECT_EQ(Selected(0), 0);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(LAYER_MAX)->GetKindCount(KIND_LINE), 0);
    // Whatever the command does, nothing stays selected, both paths go and at least the three
    // items stay.
    EXPECT_GE(OnBoard(0), 3);
    // A recorded step must undo back to exactly the two lines and the arc.
    if (!doc->Undo().GetUndoHistory().empty()) {
        doc->Undo().OnEditUndo();
        EXPECT_EQ(OnBoard(0), 3);
    }
}

// Four commands times three numbers gives twelve cases.
INSTANTIATE_TEST_SUITE_P(Commands, CutterNumbersTest,
                         ::testing::Combine(::testing::Values(ID_CUTTER_DIVIDE, ID_CUTTER_OFFSET,
                                                              ID_CUTTER_CHAMFER, ID_CUTTER_FILLET),
                                            ::testing::Values(0.0, -1.0, -2.5)));

} // namespace
