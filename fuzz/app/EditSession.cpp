#include "fuzz/app/EditSession.h"

#include "app/BoardInput.h"
#include "app/CamCommands.h"
#include "app/ViewDisplay.h"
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
#include "document/tables/OutputSections.h"
#include "document/text/TextSearch.h"
#include "document/toolbar/ToolBarState.h"
#include "document/undo/UndoStore.h"
#include "fuzz/app/EditBoards.h"
#include "fuzz/document/support/DocumentFuzz.h"
#include "generated/CommandIds.h"
#include "platform/Archive.h"
#include "platform/Profile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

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

EditSession::EditSession(EditBoards& boards, int board, unsigned checks, bool trace)
    : m_boards(boards), m_board(board), m_checks(checks), m_trace(trace),
      m_path(boards.Folders().BoardPath("work.vbd"))
{
    const fs::path folder = boards.Folders().BoardFolder();
    boards.RestoreSettings();
    fs::copy_file(folder / ("edit-" + std::to_string(board) + ".vbd"), folder / "work.vbd",
                  fs::copy_options::overwrite_existing);
    m_doc = std::make_unique<CVELTADoc>();
    m_doc->SetHost(&m_host);
    if (!m_doc->File().OnOpenDocument(m_path))
        return;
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
    m_surface.runCommand = [this](int id) { return id == ID_MODIFY && ViewCommand(id); };
    m_dialogs.answer = true;
    platform::GetProfile().SetInt("CAMOut", "SameOut", 0);
    platform::GetProfile().SetInt("Find", "SelectItem", 1);
    if (m_checks & (kUndo | kUnrecorded))
        m_states[m_doc->Undo().CurrentGeneration()] = BoardBytes(*m_doc);
}

EditSession::~EditSession()
{
    m_host.input = nullptr;
    m_host.display = nullptr;
    m_display.reset();
    m_input.reset();
    m_doc->SetHost(nullptr);
    m_doc.reset();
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
    if (id != ID_MODIFY)
        return false;
    if (!m_input->m_bInputBusy && !m_doc->Select().IsSelectionEmpty())
        m_display->OnModify();
    return true;
}

void EditSession::NumericMove(const EditStep& s)
{
    if (s.a & 1) {
        // The pop-up: the right button at the cursor, then its entry.
        const CPoint at = m_surface.BoardToDevice(m_input->m_ptCursor);
        m_input->OnRButtonDown(MK_RBUTTON, at);
        m_input->OnRButtonUp(0, at);
    }
    if (!m_input->CanFlipRotate())
        return;
    BoardInput::NumericMoveValues values;
    values.point = CDPoint(OffsetX(s.b), OffsetY(s.b));
    values.angleDeg = kEditAngles[s.c % 5];
    values.relative = (s.d & 1) != 0;
    values.repeat = (s.d >> 1) % 3 + 1;
    m_input->NumericMove(values);
}

void EditSession::Paste(const EditStep& s)
{
    if (!m_input->CanPaste() || m_clipboard.empty())
        return;
    // Ctrl+V keeps the items' layers; Ctrl+Shift+V puts them on the current layer.
    if (!m_input->PasteText(m_clipboard, (s.a & 1) == 0))
        return;
    m_input->m_ptCursor = m_input->m_ptCentre;
    if (s.d & 2)
        return;
    const CDPoint to = Point(s.b, s.c);
    MoveMouse(to, 0);
    Click(to, s.d & 1 ? MK_CONTROL : 0);
}

void EditSession::ChooseLayer(std::uint8_t pick)
{
    const auto& layers = m_doc->GetBoard().GetDisplayList();
    if (!layers.empty())
        m_doc->ToolBar().SelectLayer(layers[pick % layers.size()].second);
}

void EditSession::Perform(const EditStep& s)
{
    BoardInput& in = *m_input;
    switch (s.op) {
    case EditOp::Click:
        Click(Point(s.a, s.b), s.c & 1 ? MK_CONTROL : MK_SHIFT);
        return;
    case EditOp::Rectangle:
        Drag(Point(s.a, s.b), Point(s.c, s.d));
        return;
    case EditOp::SelectAll:
        in.OnSelectAll();
        return;
    case EditOp::Move:
    case EditOp::CopyMove: {
        if (!in.CanEditSelection())
            return;
        const bool copy = s.op == EditOp::CopyMove;
        in.OnEditMove(copy ? ID_EDIT_DUPLICATE : ID_EDIT_MOVE);
        const CDPoint base = Point(s.a, 0x88);
        Click(base, 0);
        const int copies = copy ? s.c % 3 + 1 : 1;
        for (int i = 1; i <= copies; ++i) {
            const CDPoint to(base.x + i * OffsetX(s.b), base.y + i * OffsetY(s.b));
            MoveMouse(to, 0);
            Click(to, !copy && (s.c & 1) ? MK_CONTROL : 0);
        }
        return;
    }
    case EditOp::NumericMove:
        NumericMove(s);
        return;
    case EditOp::Copy:
    case EditOp::Cut: {
        const bool cut = s.op == EditOp::Cut;
        const int command = in.m_nCommand;
        if (!in.CanEditSelection() || m_doc->Select().IsSelectionEmpty() ||
            !(command == kMoveBase || command == kCopyBase || (!cut && command == ID_ATTR_MOVE)))
            return;
        m_clipboard = in.SelectionText();
        in.EndClipboardWrite(cut, true);
        return;
    }
    case EditOp::Paste:
        Paste(s);
        return;
    case EditOp::Delete:
        if (in.CanDeleteSelection())
            in.DeleteSelection();
        return;
    case EditOp::Turn:
        if (in.CanFlipRotate())
            in.FlipRotate(s.a % 3 == 0 ? ID_ROTATE : s.a % 3 == 1 ? ID_FLIP_X : ID_FLIP_Y, (s.b & 1) != 0);
        return;
    case EditOp::ItemDialog:
        m_dialogs.answer = (s.a & 1) != 0;
        if (s.b & 1)
            in.OnKeyDown('E', 0);
        else
            ViewCommand(ID_MODIFY);
        return;
    case EditOp::Escape:
        Escape();
        return;
    case EditOp::Undo:
        if (m_doc->Undo().CanUndo())
            m_doc->Undo().OnEditUndo();
        return;
    case EditOp::Redo:
        if (m_doc->Undo().CanRedo())
            m_doc->Undo().OnEditRedo();
        return;
    case EditOp::MergeSplit:
        ChooseLayer(s.a);
        if (m_doc->PartEdit().CanMergeSplitPart())
            m_doc->PartEdit().OnMergeSplitPart();
        return;
    case EditOp::Find:
        platform::GetProfile().SetString("Find", "Find1", kFindTexts[s.a % std::size(kFindTexts)]);
        m_doc->TextFind().FindString(false);
        return;
    case EditOp::NetRead:
        m_doc->Nets().ReloadNetFile(true);
        return;
    case EditOp::RuleCheck:
        m_host.drcMode = s.a % 3;
        m_host.drcSides = (s.b & 1) != 0;
        m_doc->Drc().OnDesignRuleCheck();
        return;
    case EditOp::DrillOutput:
        OnCamDataOutput(*m_doc);
        return;
    case EditOp::ChooseLayer:
        ChooseLayer(s.a);
        return;
    case EditOp::Save:
        m_doc->File().DoFileSave();
        return;
    case EditOp::Count:
        return;
    }
}

std::string EditSession::Run(const EditStep& step)
{
    if (m_trace)
        std::fprintf(stderr, "  %s\n", DescribeEditStep(step).c_str());
    Perform(step);
    // The view follows the nets once the edit has ended.
    if (m_doc->Select().IsSelectionEmpty())
        m_doc->Nets().FollowBoard();
    return CheckStep(step.op == EditOp::Undo || step.op == EditOp::Redo);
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

std::string EditSession::FreshOpen(const std::string& bytes)
{
    std::unique_ptr<CVELTADoc> fresh = OpenBytes(bytes);
    if (!fresh)
        return "the board's bytes do not open";
    std::string difference =
        FirstDifference("the board's bytes and those of its fresh open", bytes, BoardBytes(*fresh));
    if (difference.empty())
        difference = TextDifference("the rubber lines", BoardConsistency::RubberLineText(m_doc->GetBoard()),
                                    BoardConsistency::RubberLineText(fresh->GetBoard()));
    fresh->SetHost(nullptr);
    return difference;
}

std::string EditSession::CheckStep(bool replay)
{
    // A resting or moving selection holds items off the board: the board is checked once it ends.
    if (!m_doc->Select().IsSelectionEmpty() || m_input->m_bInputBusy)
        return {};
    if (m_checks & kConsistency)
        if (std::string found = BoardConsistency(*m_doc).Differences(); !found.empty())
            return "the board's derived state is not a rebuild's:\n" + found;
    if (!(m_checks & (kUndo | kUnrecorded | kFixedPoint)))
        return {};
    const std::string bytes = BoardBytes(*m_doc);
    const std::uint64_t generation = m_doc->Undo().CurrentGeneration();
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
    return m_checks & kFixedPoint ? FreshOpen(bytes) : std::string();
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
    if (m_input->HoldsTakenItems() || m_input->m_bInputBusy || !m_doc->Select().IsSelectionEmpty())
        Escape();
    if (!m_doc->Select().IsSelectionEmpty())
        m_input->EndCommand();
    m_doc->Nets().FollowBoard();
    if (std::string found = CheckStep(false); !found.empty())
        return found;
    if (!(m_checks & (kFixedPoint | kRubberLines | kDrill)))
        return {};
    // What saving writes (the selection has ended), opened afresh as the user opens the file.
    const std::string bytes = BoardBytes(*m_doc);
    std::unique_ptr<CVELTADoc> fresh = OpenBytes(bytes);
    if (!fresh)
        return "the saved board does not open";
    std::string difference;
    if (m_checks & kFixedPoint)
        difference =
            FirstDifference("the saved board and the fresh open saved again", bytes, BoardBytes(*fresh));
    if (difference.empty() && (m_checks & kRubberLines))
        difference = TextDifference("the rubber lines", BoardConsistency::RubberLineText(m_doc->GetBoard()),
                                    BoardConsistency::RubberLineText(fresh->GetBoard()));
    if (difference.empty() && (m_checks & kDrill)) {
        CamOutChoice choice;
        choice.boardFolder = m_boards.Folders().BoardFolderPath();
        m_doc->OutputSettings().ReadCamOut(choice.settings);
        EditHost::ChooseDrillOutput(choice);
        difference =
            TextDifference("the drill output", DrillOutput(*m_doc, choice), DrillOutput(*fresh, choice));
    }
    fresh->SetHost(nullptr);
    return difference;
}

} // namespace fuzz
