#include "fuzz/app/EditSession.h"

#include "app/BoardInput.h"
#include "app/CamCommands.h"
#include "app/ViewDisplay.h"
#include "document/BoardFileSupport.h"
#include "document/CommandData.h"
#include "document/VELTADoc.h"
#include "document/board/Board.h"
#include "document/cam/CamOutChoice.h"
#include "document/check/BoardConsistency.h"
#include "document/drc/DesignRuleCheck.h"
#include "document/file/BoardFileIO.h"
#include "document/file/DocumentFile.h"
#include "document/nets/NetBinding.h"
#include "document/parts/PartCommands.h"
#include "document/parts/PlacedParts.h"
#include "document/select/Selection.h"
#include "document/settings/OutputSettings.h"
#include "document/tables/OutputSections.h"
#include "document/text/TextSearch.h"
#include "document/toolbar/ToolBarState.h"
#include "document/undo/UndoStore.h"
#include "fuzz/app/EditBoards.h"
#include "fuzz/app/EditCoverage.h"
#include "fuzz/document/support/DocumentFuzz.h"
#include "generated/CommandIds.h"
#include "model/items/Part.h"
#include "model/net/NetLine.h"
#include "model/services/ItemDialogs.h"
#include "platform/Archive.h"
#include "platform/Profile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

namespace fuzz {

namespace {

namespace fs = std::filesystem;
using namespace board_input;

constexpr int kEditEscapeKey = 0x1B;

std::string BoardBytes(CVELTADoc& doc)
{
    CArchive ar(CArchive::store);
    ar.SetDocument(&doc.GetBoard());
    doc.BoardIO().WriteBoardFile(ar);
    return std::string(ar.Data().begin(), ar.Data().end());
}

// Where two byte strings first differ, or nothing when they are equal.
std::string FirstDifference(const std::string& what, const std::string& a, const std::string& b)
{
    if (a == b)
        return {};
    // With a trace the two are kept for a closer look.
    if (const char* keep = std::getenv("VELTA_EDIT_KEEP")) {
        for (const auto& [name, bytes] : {std::pair{".a", &a}, std::pair{".b", &b}})
            if (std::FILE* out = std::fopen((std::string(keep) + name).c_str(), "wb")) {
                std::fwrite(bytes->data(), 1, bytes->size(), out);
                std::fclose(out);
            }
    }
    const auto [at, other] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return what + " differ from byte " + std::to_string(at - a.begin()) + " (" + std::to_string(a.size()) +
           " and " + std::to_string(b.size()) + " bytes)";
}

std::string TextDifference(const std::string& what, const std::string& a, const std::string& b)
{
    if (a == b)
        return {};
    return what + " differ:\n--- edited\n" + a + "--- fresh\n" + b;
}

std::string ReadFile(const fs::path& path)
{
    const Bytes bytes = FileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

EditSession::EditSession(EditBoards& boards, int board, bool netsOff, unsigned checks, bool trace)
    : m_boards(boards), m_board(board), m_checks(checks), m_trace(trace),
      m_path(boards.Folders().BoardPath("work.vbd"))
{
    const fs::path folder = boards.Folders().BoardFolder();
    // What the last run wrote there (its saves, outputs and reports) goes: each run starts from
    // the seed boards and the net list alone.
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("edit", 0) != 0)
            fs::remove(entry.path(), ignored);
    }
    boards.RestoreSettings(board);
    fs::copy_file(folder / ("edit-" + std::to_string(board) + ".vbd"), folder / "work.vbd",
                  fs::copy_options::overwrite_existing);
    m_host.nets = m_freshHost.nets = !netsOff;
    m_dialogs.answer = true;
    platform::GetProfile().SetInt("CAMOut", "SameOut", 0);
    platform::GetProfile().SetInt("Find", "SelectItem", 1);
    if (!Open())
        return;
    m_seedItems = ItemCount();
    if (m_checks & (kUndo | kUnrecorded))
        m_states[m_doc->Undo().CurrentGeneration()] = BoardBytes(*m_doc);
}

EditSession::~EditSession()
{
    DropFresh();
    Close();
}

bool EditSession::Open()
{
    ++m_opens;
    m_doc = std::make_unique<CVELTADoc>();
    m_doc->SetHost(&m_host);
    if (!m_doc->File().OnOpenDocument(m_path))
        return false;
    // A grid of a pixel, so that a click lands where the commands aim.
    Board& b = m_doc->GetBoard();
    tagGRID grid;
    grid.xPitch = grid.yPitch = 0.1;
    b.SetGrid(0, grid);
    b.SetCurrentGrid(0);
    m_doc->ToolBar().SelectLayer(b.GetWireLayerList().front());
    m_input = std::make_unique<BoardInput>(m_doc->Session(), m_surface);
    m_display = std::make_unique<ViewDisplay>(m_surface, *m_input, *m_input, b, m_doc->Select(),
                                              m_doc->Undo(), m_doc->Snap());
    m_host.input = m_input.get();
    m_host.display = m_display.get();
    m_surface.runCommand = [this](int id) {
        if (id != ID_MODIFY)
            return false;
        ViewCommand(id);
        return true;
    };
    // The document's step check as the document installs it, counted.
    m_doc->StepChecks().Install([this] {
        // It looks at the board only when no selection holds items.
        if (m_doc->Select().IsSelectionEmpty()) {
            ++m_stepChecks;
            m_stepCheckGeneration = m_doc->Undo().CurrentGeneration();
        }
        // Where the kind of fault it finds is still open on this board, it is left out.
        if (m_checks & kConsistency)
            m_stepCheckPassed = BoardConsistency::AfterStep(*m_doc);
    });
    return true;
}

void EditSession::Close()
{
    m_surface.runCommand = nullptr;
    m_host.input = nullptr;
    m_host.display = nullptr;
    m_display.reset();
    m_input.reset();
    if (m_doc)
        m_doc->SetHost(nullptr);
    m_doc.reset();
}

void EditSession::Reopen()
{
    // Closing the window ends the command in progress; the board is saved, then opened again
    // from its file, with an undo history of its own.
    if (m_input->HoldsTakenItems() || m_input->m_bInputBusy || !m_doc->Select().IsSelectionEmpty())
        Escape();
    if (!m_doc->Select().IsSelectionEmpty())
        m_input->EndCommand();
    m_doc->File().DoFileSave();
    // The board opened again is the fresh open of what was saved: it is held to the board as it
    // was, as the fresh open after a save is.
    const std::string before = m_checks & kFixedPoint ? BoardBytes(*m_doc) : std::string();
    const std::string lines =
        m_checks & kFixedPoint ? BoardConsistency::RubberLineText(m_doc->GetBoard()) : std::string();
    Close();
    m_states.clear();
    if (!Open())
        return;
    const std::string after = BoardBytes(*m_doc);
    if (m_checks & (kUndo | kUnrecorded))
        m_states[m_doc->Undo().CurrentGeneration()] = after;
    if (m_checks & kFixedPoint) {
        m_reopened = FirstDifference("the board's bytes and those of the board opened again", before, after);
        if (m_reopened.empty())
            m_reopened = TextDifference("the rubber lines before and after the board was opened again", lines,
                                        BoardConsistency::RubberLineText(m_doc->GetBoard()));
    }
}

bool EditSession::Idle()
{
    return !m_input->HoldsTakenItems() && !m_input->m_bInputBusy && m_doc->Select().IsSelectionEmpty();
}

int EditSession::ItemCount()
{
    int count = 0;
    Board& board = m_doc->GetBoard();
    for (int layer = 0; layer <= LAYER_MAX; ++layer) {
        count += board.GetBoardSheet(layer)->GetItemCount();
        if (const CSheet* selection = board.GetSelectionSheet(layer))
            count += selection->GetItemCount();
    }
    return count;
}

bool EditSession::MayCopy()
{
    return ItemCount() <= kGrowthLimit * std::max(m_seedItems, 1);
}

std::string EditSession::PointsOf(const EditStep& s) const
{
    const auto text = [](const CDPoint& p) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f)", p.x, p.y);
        return std::string(buffer);
    };
    switch (s.op) {
    case EditOp::Click:
        return text(Point(s.a, s.b));
    case EditOp::Rectangle:
        return text(Point(s.a, s.b)) + " to " + text(Point(s.c, s.d));
    case EditOp::Move:
    case EditOp::CopyMove:
        return "base " + text(Point(s.a, 0x88));
    case EditOp::Paste:
        return text(Point(s.b, s.c));
    default:
        return "none";
    }
}

CDPoint EditSession::Point(std::uint8_t pick, std::uint8_t offset) const
{
    const CDPoint p = m_boards.Point(m_board, pick);
    return CDPoint(p.x + OffsetX(offset), p.y + OffsetY(offset));
}

void EditSession::Press(const CDPoint& at, int flags)
{
    m_host.shift = (flags & MK_SHIFT) != 0;
    m_input->OnLButtonDown(flags | MK_LBUTTON, m_surface.BoardToDevice(at));
}

void EditSession::Release(const CDPoint& at, int flags)
{
    m_input->OnLButtonUp(flags & ~MK_LBUTTON, m_surface.BoardToDevice(at));
    m_host.shift = false;
}

void EditSession::MoveMouse(const CDPoint& to, int flags)
{
    m_input->OnMouseMove(flags, m_surface.BoardToDevice(to));
}

void EditSession::Click(const CDPoint& at, int flags)
{
    MoveMouse(at, flags & (MK_SHIFT | MK_CONTROL));
    Press(at, flags);
    Release(at, flags);
}

void EditSession::Drag(const CDPoint& from, const CDPoint& to)
{
    MoveMouse(from, 0);
    Press(from, 0);
    for (int i = 1; i <= 4; ++i)
        MoveMouse(CDPoint(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4), MK_LBUTTON);
    Release(to, 0);
}

void EditSession::Escape()
{
    // Esc is the menu's cancel while it is enabled; otherwise the key reaches the view.
    if (m_input->CanFlipRotate())
        m_input->EndCommand();
    else
        m_input->OnKeyDown(kEditEscapeKey, 0);
}

// The view's commands that the input machine and the keys send back to the view.
bool EditSession::ViewCommand(int id)
{
    if (id != ID_MODIFY || m_input->m_bInputBusy || m_doc->Select().IsSelectionEmpty())
        return false;
    m_display->OnModify();
    return true;
}

void EditSession::PopUp()
{
    // The pop-up: the right button at the cursor, then its entry.
    const CPoint at = m_surface.BoardToDevice(m_input->m_ptCursor);
    m_input->OnRButtonDown(MK_RBUTTON, at);
    m_input->OnRButtonUp(0, at);
}

bool EditSession::NumericMove(const EditStep& s)
{
    if (s.a & 1)
        PopUp();
    if (!m_input->CanFlipRotate() || (m_input->m_nCommand == kCopying && !MayCopy()))
        return (s.a & 1) != 0;
    BoardInput::NumericMoveValues values;
    values.point = CDPoint(OffsetX(s.b), OffsetY(s.b));
    values.angleDeg = kEditAngles[s.c % 5];
    values.relative = (s.d & 1) != 0;
    values.repeat = (s.d >> 1) % 3 + 1;
    m_input->NumericMove(values);
    return true;
}

bool EditSession::Paste(const EditStep& s)
{
    if (!m_input->CanPaste() || m_clipboard.empty() || !MayCopy())
        return false;
    // Ctrl+V keeps the items' layers; Ctrl+Shift+V puts them on the current layer.
    if (!m_input->PasteText(m_clipboard, (s.a & 1) == 0))
        return true;
    m_input->m_ptCursor = m_input->m_ptCentre;
    if (s.d & 2)
        return true;
    const CDPoint to = Point(s.b, s.c);
    MoveMouse(to, 0);
    Click(to, s.d & 1 ? MK_CONTROL : 0);
    return true;
}

bool EditSession::PartDialog(const EditStep& s)
{
    // The part dialog's check boxes as the user ticks them; several parts at once show a blank
    // part, whose boxes the dialog packs elsewhere: those are left as they are.
    m_dialogs.answer = true;
    m_dialogs.onPart = [s](PartDialogData& data) {
        if (data.multiple)
            return;
        if (s.a & 1)
            data.part->ModifyType(data.part->IsPlaced() ? 0 : PART_PLACED, PART_PLACED);
        if (s.a & 2)
            data.part->ModifyType(data.part->IsPartSide() ? PART_OTHER_SIDE : 0, PART_OTHER_SIDE);
    };
    const bool ran = (s.b & 1) != 0 || ViewCommand(ID_MODIFY);
    if (s.b & 1)
        m_input->OnKeyDown('E', 0);
    m_dialogs.onPart = nullptr;
    return ran;
}

void EditSession::ChooseLayer(std::uint8_t pick)
{
    // As the window's layer combo offers and chooses: the input in progress (a line being drawn)
    // goes over to the layer chosen.
    const std::vector<ComboEntry>& layers = m_doc->ToolBar().GetLayerCombo().entries;
    if (!layers.empty())
        m_doc->ToolBar().OnLayerComboCloseUp(layers[pick % layers.size()].data);
}

bool EditSession::Perform(const EditStep& s)
{
    BoardInput& in = *m_input;
    switch (s.op) {
    case EditOp::Click:
        Click(Point(s.a, s.b), s.c & 1 ? MK_CONTROL : MK_SHIFT);
        return true;
    case EditOp::Rectangle:
        Drag(Point(s.a, s.b), Point(s.c, s.d));
        return true;
    case EditOp::SelectAll:
        in.OnSelectAll();
        return true;
    case EditOp::Move:
    case EditOp::CopyMove: {
        const bool copy = s.op == EditOp::CopyMove;
        if (!in.CanEditSelection() || ((copy || (s.c & 1)) && !MayCopy()))
            return false;
        in.OnEditMove(copy ? ID_EDIT_DUPLICATE : ID_EDIT_MOVE);
        const CDPoint base = Point(s.a, 0x88);
        Click(base, 0);
        const int copies = copy ? s.c % 3 + 1 : 1;
        for (int i = 1; i <= copies; ++i) {
            const CDPoint to(base.x + i * OffsetX(s.b), base.y + i * OffsetY(s.b));
            MoveMouse(to, 0);
            Click(to, !copy && (s.c & 1) ? MK_CONTROL : 0);
        }
        return true;
    }
    case EditOp::NumericMove:
        return NumericMove(s);
    case EditOp::Copy:
    case EditOp::Cut: {
        const bool cut = s.op == EditOp::Cut;
        const int command = in.m_nCommand;
        if (!in.CanEditSelection() || m_doc->Select().IsSelectionEmpty() ||
            !(command == kMoveBase || command == kCopyBase || (!cut && command == ID_ATTR_MOVE)))
            return false;
        m_clipboard = in.SelectionText();
        in.EndClipboardWrite(cut, true);
        return true;
    }
    case EditOp::Paste:
        return Paste(s);
    case EditOp::Delete:
        if (!in.CanDeleteSelection())
            return false;
        in.DeleteSelection();
        return true;
    case EditOp::Turn:
        if (!in.CanFlipRotate())
            return false;
        in.FlipRotate(s.a % 3 == 0 ? ID_ROTATE : s.a % 3 == 1 ? ID_FLIP_X : ID_FLIP_Y, (s.b & 1) != 0);
        return true;
    case EditOp::ItemDialog:
        m_dialogs.answer = (s.a & 1) != 0;
        if (s.b & 1)
            in.OnKeyDown('E', 0);
        else if (!ViewCommand(ID_MODIFY))
            return false;
        return true;
    case EditOp::Escape:
        Escape();
        return true;
    case EditOp::Undo:
        if (!m_doc->Undo().CanUndo())
            return false;
        m_doc->Undo().OnEditUndo();
        return true;
    case EditOp::Redo:
        if (!m_doc->Undo().CanRedo())
            return false;
        m_doc->Undo().OnEditRedo();
        return true;
    case EditOp::MergeSplit:
        ChooseLayer(s.a);
        if (m_doc->PartEdit().CanMergeSplitPart())
            m_doc->PartEdit().OnMergeSplitPart();
        return true;
    case EditOp::Find:
        platform::GetProfile().SetString("Find", "Find1", kFindTexts[s.a % std::size(kFindTexts)]);
        m_doc->TextFind().FindString(false);
        return true;
    case EditOp::NetRead:
        m_doc->Nets().ReloadNetFile(true);
        return true;
    case EditOp::RuleCheck:
        m_host.drcMode = s.a % 3;
        m_host.drcSides = (s.b & 1) != 0;
        m_doc->Drc().OnDesignRuleCheck();
        return true;
    case EditOp::CamOutput:
        m_host.camKind = s.a % 3;
        OnCamDataOutput(*m_doc);
        return true;
    case EditOp::ChooseLayer:
        ChooseLayer(s.a);
        return true;
    case EditOp::Save:
        m_doc->File().DoFileSave();
        return true;
    case EditOp::PartDialog:
        return PartDialog(s);
    case EditOp::Explode:
        if (s.a & 1)
            PopUp();
        else if (!m_doc->PartEdit().CanExplodePart())
            return false;
        if (m_doc->PartEdit().CanExplodePart())
            m_doc->PartEdit().OnExplodePart();
        return true;
    case EditOp::Reopen:
        Reopen();
        return true;
    case EditOp::Count:
        return false;
    }
    return false;
}

std::string EditSession::Run(const EditStep& step)
{
    if (m_trace)
        std::fprintf(stderr, "  %s\n", DescribeEditStep(step).c_str());
    EditCoverage& coverage = EditCoverage::OfProcess();
    std::uint64_t cells = EditCoverage::Cells(m_doc->GetBoard(), true);
    if (EditCoverage::WorksOnWholeBoard(step.op))
        cells |= EditCoverage::Cells(m_doc->GetBoard(), false);
    const long stepChecks = m_stepChecks;
    const bool idle = Idle();
    const std::uint64_t generation = m_doc->Undo().CurrentGeneration();
    // A command whose menu entry is not enabled does nothing: nothing to check.
    if (!Perform(step))
        return {};
    m_checkedBytes.reset();
    if (!m_input)
        return "the saved board does not open again";
    if (!m_reopened.empty())
        return std::exchange(m_reopened, std::string());
    cells |= EditCoverage::Cells(m_doc->GetBoard(), true);
    coverage.Add(step.op, cells);
    if (m_trace) {
        int selected = 0;
        for (int layer = 0; layer <= LAYER_MAX; ++layer)
            selected += m_doc->GetBoard().GetSelectionSheet(layer)->GetItemCount();
        std::fprintf(stderr, "    (points %s; then layer %d current, %d items selected, command %d)\n",
                     PointsOf(step).c_str(), m_doc->GetBoard().GetCurrentLayer(), selected,
                     m_input->m_nCommand);
    }
    // The view follows the nets once the edit has ended.
    if (m_doc->Select().IsSelectionEmpty())
        m_doc->Nets().FollowBoard();
    // A click, a drag or Esc that found nothing to select or end recorded nothing and left nothing
    // behind: the board is checked with the next step that does something, and at rest.
    const bool gesture =
        step.op == EditOp::Click || step.op == EditOp::Rectangle || step.op == EditOp::Escape;
    if (gesture && idle && Idle() && generation == m_doc->Undo().CurrentGeneration())
        return {};
    // The board written and opened afresh after the steps whose faults show there first.
    bool freshOpen = false;
    // The commands that work over the whole board without an undo step (they may regroup for
    // their own use and give back, or read the nets anew): their board is always checked.
    bool wholeBoard = false;
    switch (step.op) {
    case EditOp::Save:
        freshOpen = wholeBoard = true;
        break;
    case EditOp::MergeSplit:
    case EditOp::Explode:
    case EditOp::PartDialog:
        freshOpen = true;
        break;
    case EditOp::NetRead:
    case EditOp::RuleCheck:
    case EditOp::CamOutput:
        wholeBoard = true;
        break;
    default:
        break;
    }
    const bool checked =
        m_stepChecks != stepChecks && m_stepCheckGeneration == m_doc->Undo().CurrentGeneration();
    return CheckStep(step.op == EditOp::Undo || step.op == EditOp::Redo, freshOpen, checked, !wholeBoard);
}

std::unique_ptr<CVELTADoc> EditSession::OpenFresh(const std::string& path)
{
    auto doc = std::make_unique<CVELTADoc>();
    doc->SetHost(&m_freshHost);
    if (!doc->File().OnOpenDocument(path))
        return nullptr;
    return doc;
}

std::unique_ptr<CVELTADoc> EditSession::OpenBytes(const std::string& bytes)
{
    const fs::path file = m_boards.Folders().BoardFolder() / "check.vbd";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out)
        return nullptr;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    return OpenFresh(m_boards.Folders().BoardPath("check.vbd"));
}

std::string EditSession::SettingsRead() const
{
    const fs::path folder = m_boards.Folders().BoardFolder();
    std::string files;
    for (const std::string& name : docfile::FindSettingFiles(folder))
        files += name + '\n' + ReadFile(folder / name) + '\n';
    return files;
}

EditSession::FreshBoard* EditSession::KeptFresh(const std::string& bytes)
{
    if (!m_fresh || m_fresh->bytes != bytes || m_fresh->settings != SettingsRead())
        return nullptr;
    return &*m_fresh;
}

void EditSession::DropFresh()
{
    // The fresh board's terminals leave their groups as it goes: the board edited never sees that.
    const CNetLine::MovesPutBack editedMovesOnly;
    if (m_fresh)
        m_fresh->doc->SetHost(nullptr);
    m_fresh.reset();
}

std::string EditSession::FreshOpen(const std::string& bytes)
{
    if (!KeptFresh(bytes)) {
        // The open links the fresh board's terminals: the board edited never sees that.
        const CNetLine::MovesPutBack editedMovesOnly;
        DropFresh();
        std::unique_ptr<CVELTADoc> fresh = OpenBytes(bytes);
        if (!fresh)
            return "the board's bytes do not open";
        if (std::string difference =
                FirstDifference("the board's bytes and those of its fresh open", bytes, BoardBytes(*fresh));
            !difference.empty()) {
            fresh->SetHost(nullptr);
            return difference;
        }
        const std::string lines = BoardConsistency::RubberLineText(fresh->GetBoard());
        m_fresh = FreshBoard{bytes, SettingsRead(), lines, std::move(fresh)};
    }
    return TextDifference("the rubber lines", BoardConsistency::RubberLineText(m_doc->GetBoard()),
                          m_fresh->lines);
}

std::string EditSession::CheckStep(bool replay, bool freshOpen, bool checked, bool passOver)
{
    // A resting or moving selection holds items off the board: the board is checked once it ends.
    if (!m_doc->Select().IsSelectionEmpty() || m_input->m_bInputBusy)
        return {};
    const std::uint64_t generation = m_doc->Undo().CurrentGeneration();
    // The document's own step check, the same check, ran at the step's end (it reports itself).
    // Nor is it made again, where the step may pass over it, on the board the last check passed,
    // no step recorded since and the bytes the same: a command that ran nothing (a pop-up, E with
    // nothing selected), a layer chosen. Writing the bytes sets marks and bounds the check
    // compares, so they are written first only where a board that changed is a finding below in
    // any case.
    bool consistency = (m_checks & kConsistency) && !checked;
    std::optional<std::string> written;
    if (consistency && passOver && (m_checks & kUnrecorded) && m_consistent && m_consistent->opens == m_opens &&
        m_consistent->generation == generation) {
        written = BoardBytes(*m_doc);
        consistency = *written != m_consistent->bytes;
    }
    if (consistency)
        if (std::string found = BoardConsistency(*m_doc).Differences(); !found.empty())
            return "the board's derived state is not a rebuild's:\n" + found;
    if (!(m_checks & (kUndo | kUnrecorded | kFixedPoint))) {
        m_checkedBytes = std::string();
        return {};
    }
    const std::string bytes = written ? *written : BoardBytes(*m_doc);
    m_checkedBytes = bytes;
    const auto recorded = m_states.find(generation);
    if (recorded == m_states.end()) {
        m_states[generation] = bytes;
    } else if (recorded->second != bytes && (m_checks & (replay ? kUndo : kUnrecorded))) {
        return FirstDifference(replay ? "undo or redo: the board and the one recorded for that step"
                                      : "an edit that recorded no undo step: the board and the one before",
                               recorded->second, bytes);
    } else {
        // Where the check is off, the board as it is now stands for the step.
        recorded->second = bytes;
    }
    if (freshOpen && (m_checks & kFixedPoint))
        if (std::string found = FreshOpen(bytes); !found.empty())
            return found;
    // A difference the step check reported (a run that goes on past it) is no board to pass over.
    if (!checked || m_stepCheckPassed)
        m_consistent = CheckedState{m_opens, generation, bytes};
    return {};
}

std::string EditSession::DrillOutput(CVELTADoc& doc, const CamOutChoice& choice)
{
    const fs::path folder = m_boards.Folders().BoardFolder();
    for (const char* name : {"vtdril.txt", "edit.drl"})
        fs::remove(folder / name);
    // The output run as the command makes it: the command around it only adds the settings and
    // the question about parts not placed.
    doc.Parts().BuildPartList(true);
    RunCamOutput(doc, 1, choice);
    return "tool list:\n" + ReadFile(folder / "vtdril.txt") + "drill data:\n" + ReadFile(folder / "edit.drl");
}

std::string EditSession::AtRest()
{
    if (m_trace)
        std::fprintf(stderr, "  at rest: Esc, the board written, opened afresh and written again\n");
    const long stepChecks = m_stepChecks;
    if (m_input->HoldsTakenItems() || m_input->m_bInputBusy || !m_doc->Select().IsSelectionEmpty()) {
        m_checkedBytes.reset();
        Escape();
    }
    if (!m_doc->Select().IsSelectionEmpty())
        m_input->EndCommand();
    m_doc->Nets().FollowBoard();
    // The board as the last step's checks left it needs no check again, nor the consistency of a
    // board the document's step check saw as Esc ended its command; the fresh open is the one
    // below.
    const bool checked =
        m_stepChecks != stepChecks && m_stepCheckGeneration == m_doc->Undo().CurrentGeneration();
    if (!m_checkedBytes)
        if (std::string found = CheckStep(false, false, checked, true); !found.empty())
            return found;
    if (!(m_checks & (kFixedPoint | kRubberLines | kDrill)))
        return {};
    // What saving writes (the selection has ended), opened afresh as the user opens the file.
    const std::string bytes =
        m_checkedBytes && !m_checkedBytes->empty() ? *m_checkedBytes : BoardBytes(*m_doc);
    // The fresh open a step's fixed point kept, where it opened these bytes with these settings,
    // has been opened and saved again already, as the open below would be.
    const FreshBoard* kept = KeptFresh(bytes);
    std::unique_ptr<CVELTADoc> opened = kept ? nullptr : OpenBytes(bytes);
    CVELTADoc* fresh = kept ? kept->doc.get() : opened.get();
    if (!fresh)
        return "the saved board does not open";
    std::string difference;
    if ((m_checks & kFixedPoint) && !kept)
        difference =
            FirstDifference("the saved board and the fresh open saved again", bytes, BoardBytes(*fresh));
    if (difference.empty() && (m_checks & kRubberLines))
        difference = TextDifference("the rubber lines", BoardConsistency::RubberLineText(m_doc->GetBoard()),
                                    kept ? kept->lines : BoardConsistency::RubberLineText(fresh->GetBoard()));
    if (difference.empty() && (m_checks & kDrill)) {
        CamOutChoice choice;
        choice.boardFolder = m_boards.Folders().BoardFolderPath();
        // The board's CAM settings as its settings file gives them; the output command of a
        // step writes back only the drill entries chosen below, so they are read once a board.
        static std::map<int, tagCAMOUT> settings;
        if (!settings.contains(m_board))
            m_doc->OutputSettings().ReadCamOut(settings[m_board]);
        choice.settings = settings[m_board];
        EditHost::ChooseDrillOutput(choice);
        difference =
            TextDifference("the drill output", DrillOutput(*m_doc, choice), DrillOutput(*fresh, choice));
    }
    if (opened)
        opened->SetHost(nullptr);
    DropFresh();
    return difference;
}

} // namespace fuzz
