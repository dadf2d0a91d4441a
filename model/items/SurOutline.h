#pragma once
// The outline of a surface: hit tests and snapping on its strokes, its grown frame for the copper
// checks, snapping its ends together and dropping degenerate items, and chaining it into loops
// for the painter and the conversions.

#include "model/geometry/DPoint.h"
#include "model/geometry/DRect.h"
#include "model/items/ItemBaseList.h"

class CItemBase;
class CSheet;
class CSur;

class SurOutline
{
public:
    explicit SurOutline(CSur& sur) : m_sur(sur) {}

    // --- Hit tests and snapping (the bounds are brought up to date first) ---
    // On an outline stroke or on a window's outline stroke; unless frameOnly, also on a fill line.
    bool CheckPoint(const CDPoint& p, bool frameOnly);
    // 1 when a fill line, made afresh for the test, meets the rectangle (a surface without fill
    // is left without fill lines again).
    int CheckPoint(const CDRect& r);
    // The outline line or arc under p (windows searched after the surface's own), or null.
    CItemBase* GetFrameItem(const CDPoint& p);
    // Snaps p to the outline end nearest to it among those within distance; 1 when snapped.
    int CheckItemPoint(CDPoint& p, double distance);

    // --- Copper contact and clearance (ItemContact) ---
    // Adds the outline grown by grow to the sheet as lines and arcs of turret 0, windows included.
    void GetFrameData(CSheet* sheet, double grow);

    // --- Housekeeping ---
    // Snaps outline ends lying within 0.01 of each other together (lines adapt to arcs, later lines
    // to earlier ones), windows too.
    void Normalize();
    // Removes zero-length outline lines and arcs without radius (windows too); 1 when it removed
    // anything (the surface is then normalized).
    int CleanNullItem();

    // --- Chaining ---
    // Appends the outline lines and arcs (not the windows) to the list in chained order: each loop
    // is a run that begins with an item marked SUR_CHAIN_FIRST; lines are swapped and arcs marked
    // SUR_CHAIN_REVERSED where they run backwards. Call ResetModify afterwards.
    void CalcLineList(CItemBaseList& list);
    // Continues a chain from a point (the end of the item appended last).
    void CalcLineListSub(CItemBaseList& list, const CDPoint& end);
    // Undoes the chaining marks (windows too), swapping marked lines back.
    void ResetModify();

private:
    struct ChainState;

    // On the stroke of an outline line or arc (windows not included).
    bool CheckFramePoint(const CDPoint& p);
    // On the outline stroke of a window; false as soon as p lies inside a window instead.
    bool CheckWindowPoint(const CDPoint& p);

    CSur& m_sur;
};
