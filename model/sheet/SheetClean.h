#pragma once
// Tidying a layer sheet: degenerate, outside and duplicate items, the duplicate test of new pads,
// the partial selection of texts, and the outline test that marks the lines and arcs closing into
// frames.

#include "model/geometry/DPoint.h"
#include "model/geometry/DRect.h"
#include "model/items/ItemNumbers.h"

#include <vector>

class CItemBase;
class CSheet;

class SheetClean
{
public:
    explicit SheetClean(CSheet& sheet) : m_sheet(sheet) {}

    // Marks as selected every text (names, free texts, terminal numbers, parts' texts) that the
    // rectangle touches; ResetTextSel clears the mark on all of them.
    void SetTextSel(const CDRect& rect);
    void ResetTextSel();
    // Deletes the lines whose ends coincide.
    void CleanZeroLine();
    // Deletes zero-length lines (those with a turret only when another line of that turret covers
    // their point), arcs without radius, empty texts and surfaces left without outline: 1 when
    // anything was deleted.
    int CleanNullItem();
    // Deletes the items whose numbers the model cannot carry (ItemNumbers::Carried), a part with
    // such a place or name, counting them into leftOut by kind.
    void CleanUncarried(ItemNumbers::LeftOut& leftOut);
    // Deletes the items lying wholly outside the board from the origin to extent: 1 when anything
    // was deleted.
    int CleanOutSideItem(const CDPoint& extent);
    // Whether a land, via, hole or terminal (kind: its input command id) at the item's position is
    // already there (holes and terminals also in the parts of the board's via and part sheet); with
    // adopt the item takes over the found one's turret, via, hole or number.
    int IsDup(CItemBase* item, int kind, bool adopt);
    // Deletes every item equal to an earlier one of its list (lines also when reversed; a
    // surviving line without a name takes the deleted one's): 1 when anything was deleted.
    int CleanDupItem();
    // A step of the board clean-up that has nothing to do: 0.
    int CleanLine();
    // With a null item: marks the ends of the lines and arcs that meet other lines or arcs, taking
    // open chains out into excluded until only closed outlines stay marked; true when any line or
    // arc is left. With an item: marks, from that item's end (1 start, 2 end) at point, every end
    // reached through coinciding ends; true when anything met it.
    bool FrameCheck(CItemBase* item, int end, CDPoint* point, std::vector<CItemBase*>* excluded);

private:
    CSheet& m_sheet;
};
