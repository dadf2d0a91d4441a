#pragma once
// The input machine's edit commands on the selection: delete, the two ends of cut and copy, paste
// of item text, flip and rotate about the selection's centre, and the numeric move.

#include "model/geometry/DPoint.h"
#include "model/geometry/DRect.h"
#include "model/items/ItemNumbers.h"

#include <string>

class BoardInputCalls;
class BoardSession;
struct BoardInputState;
class ViewPort;

class BoardSelectionEdit
{
public:
    BoardSelectionEdit(BoardInputState& state, BoardInputCalls& machine, BoardSession& session,
                       ViewPort& port);
    BoardSelectionEdit(const BoardSelectionEdit&) = delete;
    BoardSelectionEdit& operator=(const BoardSelectionEdit&) = delete;

    // What the coordinate dialog gave: the vector, the target point or the two scale factors
    // (millimetres), the angle in degrees, relative or absolute, repeat and name step, scale.
    struct NumericMoveValues
    {
        CDPoint point;
        double angleDeg = 0.0;
        bool relative = true;
        int repeat = 1;
        int nameStep = 0;
        bool scale = false;
    };

    // No input busy and something selected (cut, copy and the other selection commands).
    bool CanEditSelection();
    // Delete: in 22, 25 and attribute move with a selection.
    bool CanDeleteSelection();
    // Flip, rotate and the numeric move: the command below 28, an input command, attribute move or
    // paste, with a selection.
    bool CanFlipRotate();
    bool CanPaste() const;
    // Cut and copy after the clipboard took the selection's text: a cut deletes the selection (one
    // undo step), a copy puts it back onto the board. A failed write (written false) only ends.
    void EndClipboardWrite(bool cut, bool written);
    void DeleteSelection();
    // The selection as the clipboard's text: each displayed layer's selection sheet, then the via
    // and part sheet; empty when nothing is selected.
    std::string SelectionText();
    // Paste of item text: the previous selection gives way; the layers read go to their own
    // selection sheets (keepLayers) or the current layer's, and float centred on the snapped
    // cursor. False when the text held no complete layer, or held items whose numbers the model
    // cannot carry (counted into leftOut when given): nothing pasted, the previous selection back.
    bool PasteText(const std::string& text, bool keepLayers, ItemNumbers::LeftOut* leftOut = nullptr);
    // Flip (ID_FLIP_X, ID_FLIP_Y) or rotate (ID_ROTATE; shift: the other way) about the selection's centre.
    void FlipRotate(int id, bool shift);
    // The typed move: relative, the base point goes by the vector from where the move began;
    // absolute, it goes to the point. A selection at rest (base point not yet picked) has as its
    // base point the centre it turns about, and its move is one undo step with the selection kept.
    void NumericMove(const NumericMoveValues& values);
    // A click while pasting drops the pasted items.
    void DropPaste();
    // A copy of the floating selection is dropped on the board as one undo step; the selection
    // floats on for further copies.
    void DropCopies();
    // What the selection at rest changed (turned, flipped, moved by typed values) recorded as one
    // undo step before something ends the selection or takes items out of it.
    void KeepRestingEdit();
    // The same where the selection ends with nothing holding its items; when nothing changed, its
    // items go back exactly as they were taken up.
    void EndRestingEdit();

private:
    // Before what the selection at rest changed is recorded: a via or part that now lies exactly
    // on an identical one leaves the selection. True when that left it empty and the edit ended
    // as a drop ends.
    bool TakeStackedWhenChanged();
    // Back onto the board (every layer's selection with everyLayer), with the move's undo pair
    // when record and something changed; the input command comes back.
    void FinishSelectionEdit(bool record, bool everyLayer = false);
    // The selection deleted as one undo step; the input command comes back.
    void RemoveSelection();
    // The snapped point a turn goes about: the cursor's while something floats, else the centre
    // kept from the last turn or the middle of m_rcSelection. The base point of a resting selection.
    CDPoint TurnCentre() const;

    BoardInputState& m_in;
    BoardInputCalls& m_machine;
    BoardSession& m_session;
    ViewPort& m_port;
    bool m_bHadSelection = false; // a selection gave way to the paste in progress
    CDRect m_rcTurned;            // the selection's bounds after the last turn about a kept centre
};
