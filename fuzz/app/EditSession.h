#pragma once
// One run of the edit-sequence target: a seed board copied and opened from its file as the user
// opens it, its board window's input machine and display commands on a view without a window, and
// the user's commands run as the window runs them (clicks and drags as button events, Esc and E as
// keys, the menu commands through the calls the view and the frame make, each only while its menu
// entry is enabled). After every step the board is checked, as far as the checks asked for.

#include "fuzz/app/EditHost.h"
#include "fuzz/app/EditSteps.h"
#include "fuzz/app/EditSurface.h"
#include "tests/support/FakeItemDialogs.h"

#include <cstdint>
#include <map>
#include <memory>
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
        // links, marks, rubber lines) is what a rebuild from scratch makes of its items.
        kConsistency = 1,
        // At rest the rubber lines are those of the fresh open.
        kRubberLines = 2,
        // After undo or redo the board is the one recorded for that step.
        kUndo = 4,
        // An edit that changes the board records an undo step.
        kUnrecorded = 8,
        // After every step and at rest: saved, opened afresh and saved again, the same bytes and
        // rubber lines.
        kFixedPoint = 16,
        // At rest: the drill output of the board and of its fresh open are the same.
        kDrill = 32,
        kAllChecks = 63
    };

    EditSession(EditBoards& boards, int board, unsigned checks, bool trace);
    ~EditSession();
    EditSession(const EditSession&) = delete;
    EditSession& operator=(const EditSession&) = delete;

    bool Opened() const { return m_input != nullptr; }
    // The step as the user gives it, then the checks: what differs, empty when nothing.
    std::string Run(const EditStep& step);
    // The command in progress ended with Esc, then the fixed point.
    std::string AtRest();

private:
    CDPoint Point(std::uint8_t pick, std::uint8_t offset) const;
    void Press(const CDPoint& at, int flags);
    void Release(const CDPoint& at, int flags);
    void Click(const CDPoint& at, int flags);
    void MoveMouse(const CDPoint& to, int flags);
    void Drag(const CDPoint& from, const CDPoint& to);
    void Escape();
    bool ViewCommand(int id);
    void Perform(const EditStep& step);
    void NumericMove(const EditStep& step);
    void Paste(const EditStep& step);
    void ChooseLayer(std::uint8_t pick);
    std::unique_ptr<CVELTADoc> OpenFresh(const std::string& path);
    // The bytes written to a file of the board folder and opened from it.
    std::unique_ptr<CVELTADoc> OpenBytes(const std::string& bytes);
    std::string CheckStep(bool replay);
    // What differs between the board and a fresh open of its bytes.
    std::string FreshOpen(const std::string& bytes);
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
};

} // namespace fuzz
