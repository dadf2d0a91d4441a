#pragma once
// One run of the edit-sequence target: a seed board copied and opened from its file as the user
// opens it (with or without the project's net list), its board window's input machine and display
// commands on a view without a window, and the user's commands run as the window runs them (clicks
// and drags as button events, Esc and E as keys, the menu commands through the calls the view and
// the frame make, each only while its menu entry is enabled). After every step the board is
// checked, as far as the checks asked for; the document's own step check runs besides, as in the
// checked build. A reopen closes the board's window and opens its file again: the edits go on on
// the board the file gives.

#include "fuzz/app/EditHost.h"
#include "fuzz/app/EditSteps.h"
#include "fuzz/app/EditSurface.h"
#include "tests/support/FakeItemDialogs.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

class BoardInput;
struct CamOutChoice;
class CVELTADoc;
class ViewDisplay;

namespace fuzz {

class EditBoards;

class EditSession
{
public:
    // The checks (bits).
    enum Check : unsigned
    {
        // After every step and at rest the board's derived state (ids, copper groups, terminal
        // links, marks, rubber lines) is what a rebuild from scratch makes of its items. Where the
        // document's own step check saw the step's end, it is not run again, nor, after a command
        // that does not work over the whole board, on the board the last check passed when no
        // step was recorded since and the bytes are the same (with the unrecorded check on); a
        // command that was not enabled, and a click, drag or Esc that selected and ended nothing,
        // left the board as it was (the next step's check sees it).
        kConsistency = 1,
        // At rest the rubber lines are those of the fresh open.
        kRubberLines = 2,
        // After undo or redo the board is the one recorded for that step.
        kUndo = 4,
        // An edit that changes the board records an undo step.
        kUnrecorded = 8,
        // At rest and after the steps that most need it (save, the part commands; a reopen is
        // one): saved, opened afresh and saved again, the same bytes and rubber lines. (Undo and
        // redo are held to the bytes of the state they return to.)
        kFixedPoint = 16,
        // At rest: the drill output of the board and of its fresh open are the same.
        kDrill = 32,
        kAllChecks = 63
    };

    EditSession(EditBoards& boards, int board, bool netsOff, unsigned checks, bool trace);
    ~EditSession();
    EditSession(const EditSession&) = delete;
    EditSession& operator=(const EditSession&) = delete;

    bool Opened() const { return m_input != nullptr; }
    // The step as the user gives it, then the checks: what differs, empty when nothing.
    std::string Run(const EditStep& step);
    // The command in progress ended with Esc, then the fixed point.
    std::string AtRest();

    // Copies stop once the board holds this many times the seed's items: a board copied onto
    // itself again and again would take seconds a step and find nothing a smaller one does not.
    static constexpr int kGrowthLimit = 3;

private:
    // The work file opened as the user opens it, with the board window's input machine and
    // display commands; false when it does not open.
    bool Open();
    void Close();
    void Reopen();
    // No selection and no command in progress.
    bool Idle();
    int ItemCount();
    bool MayCopy();
    CDPoint Point(std::uint8_t pick, std::uint8_t offset) const;
    // Where the step aims, for the trace.
    std::string PointsOf(const EditStep& step) const;
    void Press(const CDPoint& at, int flags);
    void Release(const CDPoint& at, int flags);
    void Click(const CDPoint& at, int flags);
    void MoveMouse(const CDPoint& to, int flags);
    void Drag(const CDPoint& from, const CDPoint& to);
    void Escape();
    // The view's own commands (the item dialogs); false when the view would not run it.
    bool ViewCommand(int id);
    // The step as the window runs it; false when its command was not enabled (nothing ran).
    bool Perform(const EditStep& step);
    bool NumericMove(const EditStep& step);
    bool Paste(const EditStep& step);
    bool PartDialog(const EditStep& step);
    void PopUp();
    void ChooseLayer(std::uint8_t pick);
    std::unique_ptr<CVELTADoc> OpenFresh(const std::string& path);
    // The bytes written to a file of the board folder and opened from it.
    std::unique_ptr<CVELTADoc> OpenBytes(const std::string& bytes);
    // The checks after a step; `checked`: the document's step check saw the step's end;
    // `passOver`: the consistency of a board the last check passed, unchanged since, is not made
    // again.
    std::string CheckStep(bool replay, bool freshOpen, bool checked, bool passOver);
    // What differs between the board and a fresh open of its bytes.
    std::string FreshOpen(const std::string& bytes);
    // The names and contents of the settings files a board opened from the board folder reads.
    std::string SettingsRead() const;
    // A fresh open of the bytes with the settings files as they are now gives the board opened
    // before from the same: the last fresh open whose bytes came back the same, while its bytes
    // and settings are these (null otherwise).
    struct FreshBoard
    {
        std::string bytes;
        std::string settings;
        std::string lines; // its rubber lines
        std::unique_ptr<CVELTADoc> doc;
    };
    FreshBoard* KeptFresh(const std::string& bytes);
    void DropFresh();
    std::string DrillOutput(CVELTADoc& doc, const CamOutChoice& choice);

    EditBoards& m_boards;
    int m_board;
    unsigned m_checks;
    bool m_trace;
    std::string m_path;
    EditHost m_host;
    EditHost m_freshHost;
    FakeItemDialogs m_dialogs;
    EditSurface m_surface;
    std::unique_ptr<CVELTADoc> m_doc;
    std::unique_ptr<BoardInput> m_input;
    std::unique_ptr<ViewDisplay> m_display;
    std::string m_clipboard;
    // The board's bytes at each state of its undo history that was seen at rest.
    std::map<std::uint64_t, std::string> m_states;
    int m_seedItems = 0;
    // The document's step checks run so far, and the undo generation of the last: a step whose
    // end the step check saw, with nothing recorded since, is not checked again.
    long m_stepChecks = 0;
    // The board's bytes when the checks after a step last passed (empty where no check needed
    // them), none since a step ran.
    std::optional<std::string> m_checkedBytes;
    // The board as the last checks after a step found it, its derived state a rebuild's (by the
    // document's step check or by the session's own): which open of the file, the undo generation
    // and the bytes.
    struct CheckedState
    {
        long opens;
        std::uint64_t generation;
        std::string bytes;
    };
    long m_opens = 0;
    std::optional<CheckedState> m_consistent;
    std::optional<FreshBoard> m_fresh;
    // What differed between the board and the board opened again by the last reopen.
    std::string m_reopened;
    std::uint64_t m_stepCheckGeneration = 0;
    bool m_stepCheckPassed = true;
};

} // namespace fuzz
