#pragma once
// What the input classes ask of the input machine that hands them its events: the steps of the
// command in progress, events sent on as if they came from the view, the key table, and the board
// questions every input class shares. The machine implements it; an input class is given it with
// the machine's state, so that none of them needs the machine's own header.

#include "model/geometry/DPoint.h"
#include "model/geometry/DRect.h"
#include "platform/Types.h"

#include <functional>

class CItemBase;
class CSheet;
class CSur;

class BoardInputCalls
{
public:
    // A handler answers whether it took the key; flags carry Shift, Ctrl and kAutoRepeat.
    using KeyHandler = std::function<bool(int flags)>;

    // --- The command in progress.
    virtual void EndCommand() = 0;
    virtual void SaveCommand() = 0;
    virtual void RestoreInputCommand() = 0;
    // Move, duplicate or attribute move of the selection.
    virtual void OnEditMove(int id) = 0;

    // --- Events sent on through the machine (flags and client pixels as the view's).
    virtual bool OnKeyDown(int key, int flags) = 0;
    virtual void OnLButtonDown(int flags, CPoint point) = 0;
    virtual void OnLButtonUp(int flags, CPoint point) = 0;
    virtual void OnRButtonDown(int flags, CPoint point) = 0;
    virtual void OnRButtonUp(int flags, CPoint point) = 0;
    virtual void RegisterKey(int key, KeyHandler handler) = 0;

    // --- The board questions every input class uses.
    // The prompt in the status bar, when it shows.
    virtual void Prompt(const char* utf8) = 0;
    virtual CDPoint Snap(const CDPoint& point) const = 0;
    virtual CDRect SelectionBounds() = 0;
    virtual int CurrentWiringPos() = 0;
    virtual bool IsPlaneSheet(CSheet* sheet) const = 0;
    // A chain that ended on a via goes on from it on the cross layer.
    virtual void SendChainTail() = 0;
    // The item under a board point: mode 0 the board, 1 the board's layers open to editing
    // (board_input::kHitEditable), 2 the selection, 11 the current work sheet; layer receives the
    // layer of the hit (128 for vias and parts).
    virtual CItemBase* HitTest(const CDPoint& point, int& layer, int mode, bool surfaces) = 0;
    // The first surface of the current layer holding the state's m_ptFirst strictly inside.
    virtual CSur* FindSurfaceUnder() = 0;

protected:
    BoardInputCalls() = default;
    ~BoardInputCalls() = default;
    BoardInputCalls(const BoardInputCalls&) = default;
    BoardInputCalls& operator=(const BoardInputCalls&) = default;
};
