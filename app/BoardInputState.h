#pragma once
// The state of the command in progress and of the buttons, shared by the input machine and the
// classes it hands its events to: the machine owns it, each of them is given it. A plain record, so
// that what an input class reads and sets of the machine is plain to see.

#include "generated/CommandIds.h"
#include "model/geometry/DPoint.h"
#include "model/geometry/DRect.h"
#include "platform/Types.h"

#include <string>

class CArc;
class CHole;
class CLand;
class CLine;
class CPart;
class CSur;
class CTer;
class CText;
class CVia;

struct BoardInputState
{
    // The reference part of the part-number clicks (CP932 texts).
    struct PartReference
    {
        std::string prefix = "U";
        std::string suffix;
        int number = 0;
        int unit = 0;  // element index when the package has two or more elements, else 0
        int units = 0; // element count
        std::string value;
        std::string name;
    };

    int m_nCommand = ID_INPUT_LINE;
    int m_nInputCommand = ID_INPUT_LINE;
    int m_nSavedCommand = 0;
    int m_bZoomWindow = 0;
    bool m_bInputBusy = false;
    int m_nButtonState = 0;
    bool m_bIgnoreLeft = false;
    CPoint m_ptPress;
    CDPoint m_ptPressBoard; // m_ptPress on the board: the rubber rectangle's fixed corner
    CPoint m_ptRubber;      // the rubber rectangle's moving corner (client pixels)
    CDPoint m_ptBase;
    CDPoint m_ptEnd;
    CDPoint m_ptPrev;
    CDPoint m_ptPrev2;
    CDPoint m_ptCentre;
    bool m_bCentreSet = false; // m_ptCentre as rotation centre
    // A move of the selection was begun and not finished (also when a zoom pick ended its
    // command): Esc undoes it rather than keeping where the selection now is.
    bool m_bMoveBegun = false;
    CDPoint m_ptFirst;
    CDPoint m_ptCursor;
    CDPoint m_ptLastDelta;
    CDPoint m_ptUnsnapped; // the last release's board point before snapping
    int m_nSegments = 0;
    int m_nChainLayer = 0;
    int m_nLastLayer = 0;
    int m_nLockMode = 0;
    int m_nArcStep = -1;
    int m_nArcDirection = 0;
    bool m_bSwitchBack = false;
    bool m_bSnapItem = false;
    int m_nWiggle = 0;
    int m_bTrackRect = 0;
    bool m_bShowNets = true;
    // F11 turned the rubber lines off: they stay off until F11 again, whatever the edits do.
    bool m_bNetsHidden = false;
    CDRect m_rcSelection;
    CLine* m_pFloatLine = nullptr;
    CLine* m_pFloatLine2 = nullptr;
    CLand* m_pFloatLand = nullptr;
    CVia* m_pFloatVia = nullptr;
    CHole* m_pFloatHole = nullptr;
    CTer* m_pFloatTer = nullptr;
    CArc* m_pFloatArc = nullptr;
    CText* m_pFloatText = nullptr;
    CPart* m_pFloatPart = nullptr;
    CSur* m_pFloatSur = nullptr;
    bool m_bPanTimer = false;
    bool m_bFocusTimer = false;
    bool m_bNetTimer = false;
    bool m_bAutoPan = false; // the pointer at the edge scrolls the view
    CDRect m_rcPick;         // the pick square of the last F8 press (board units)
    PartReference m_ref;
};
