// Operations that change or convert every item of a sheet at once: turret and via changes, end
// marks, moving attribute texts, scaling, turning and mirroring texts, composing a part and
// converting the drawing into plain segments. Moving, mirroring and turning whole items are in
// Sheet.cpp.

#include "model/sheet/SheetTransform.h"

#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/PartTerminalIds.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"
#include "platform/Cp932.h"

#include <cmath>

namespace {

// The attribute texts of a line or an arc with a name move with the selection's texts.
template <class T> void OffsetNameText(T& item, const CDPoint& delta, int namedBit)
{
    // Only an item whose type has the given bit gets its name text reached. Lines pass LINE_NAMED
    // and arcs pass ARC_NAMED, so each kind is tested against its own bit.
    if (item.GetType() & namedBit)
        item.GetNameText()->OffsetAttr(delta);
}

// The texts a composed part gives itself, which a drawing of the part only shows as placeholders.
bool IsPartLabel(const std::string& s)
{
    // MbsICmp ignores case, so "name", "REF" and "val" are also left out of a composed part.
    return platform::MbsICmp(s, "Name") == 0 || platform::MbsICmp(s, "Ref") == 0 ||
           platform::MbsICmp(s, "Val") == 0;
}

} // namespace

void SheetTransform::ChangeTurret(int turret, bool refresh)
{
    // An empty sheet returns before the final ResetBounding, so its bounds are left as they were.
    if (m_sheet.GetItemCount() == 0)
        return;
    for (CItemBase* item : *m_sheet.ListOf(KIND_LINE))
        item->SetTurretNo(turret, refresh);
    for (CItemBase* item : *m_sheet.ListOf(KIND_LAND))
        item->SetTurretNo(turret, refresh);
    for (CItemBase* item : *m_sheet.ListOf(KIND_ARC))
        item->SetTurretNo(turret, refresh);
    for (CItemBase* item : *m_sheet.ListOf(KIND_SUR))
        ListItemRef<CSur>(item).SetTurretNo(turret, refresh);
    // Only the stroke font draws with a pen.
    for (CItemBase* item : *m_sheet.ListOf(KIND_TEXT))
        if (item->GetType() & TEXT_STROKE)
            item->SetTurretNo(turret, refresh);
    // A via's lands are entries of the turret table: its sizes, kept from its last measure, are
    // measured again (a table change is rare, and a via is measured cheaply).
    for (CItemBase* item : *m_sheet.ListOf(KIND_VIA))
        item->ResetBounding();
    // Every changed item may have changed size, so the sheet's own bounds are reset last.
    m_sheet.ResetBounding();
}

void SheetTransform::ChangeVia(int via)
{
    // There is no empty-sheet return here: an empty via list does nothing, and the sheet's bounds
    // are still reset.
    for (CItemBase* item : *m_sheet.ListOf(KIND_VIA))
        item->SetViaNo(via, false);
    m_sheet.ResetBounding();
}

void SheetTransform::SetCheck(bool check)
{
    for (CItemBase* item : *m_sheet.ListOf(KIND_LINE))
        ListItemRef<CLine>(item).SetCheck(check);
    for (CItemBase* item : *m_sheet.ListOf(KIND_ARC))
        ListItemRef<CArc>(item).SetCheck(check);
}

void SheetTransform::OffsetAttr(const CDPoint& delta)
{
    // With nothing to move (no items or a zero delta), the part bound recomputes and the sheet's
    // ResetBounding are skipped.
    if (m_sheet.GetItemCount() == 0 || (delta.x == 0.0 && delta.y == 0.0))
        return;
    // Each text moves only when it is marked selected.
    for (CItemBase* item : *m_sheet.ListOf(KIND_LINE))
        OffsetNameText(ListItemRef<CLine>(item), delta, LINE_NAMED);
    for (CItemBase* item : *m_sheet.ListOf(KIND_ARC))
        OffsetNameText(ListItemRef<CArc>(item), delta, ARC_NAMED);
    for (CItemBase* item : *m_sheet.ListOf(KIND_TEXT))
        ListItemRef<CText>(item).OffsetAttr(delta);
    for (CItemBase* item : *m_sheet.ListOf(KIND_PART)) {
        CPart& part = ListItemRef<CPart>(item);
        // A part's three label texts, its free texts and its named lines and arcs all take the
        // same delta.
        part.GetPartNameText()->OffsetAttr(delta);
        part.GetRefNameText()->OffsetAttr(delta);
        part.GetValNameText()->OffsetAttr(delta);
        for (POSITION pos = part.GetFirstTextPos(); pos;)
            part.GetNextText(pos)->OffsetAttr(delta);
        for (POSITION pos = part.GetFirstLinePos(); pos;)
            OffsetNameText(*part.GetNextLine(pos), delta, LINE_NAMED);
        for (POSITION pos = part.GetFirstArcPos(); pos;)
            OffsetNameText(*part.GetNextArc(pos), delta, ARC_NAMED);
        // Moved texts can change the part's extent, so its bounds are computed again from the
        // document.
        part.CalcBoundRect(m_sheet.GetDocument());
    }
    m_sheet.ResetBounding();
}

void SheetTransform::ScaleItem(const CDPoint& origin, const CDSize& factors)
{
    if (m_sheet.GetItemCount() == 0)
        return;
    for (CItemBase* item : *m_sheet.ListOf(KIND_LINE))
        ListItemRef<CLine>(item).Scale(origin, factors);
    // Pads, vias and terminals keep their size: only their positions scale.
    for (CItemBase* item : *m_sheet.ListOf(KIND_VIA)) {
        ListItemRef<CVia>(item).Scale(origin, factors);
        // Scaling moves the via's position, so its cached bounds are dropped.
        item->ResetBounding();
    }
    for (CItemBase* item : *m_sheet.ListOf(KIND_LAND)) {
        ListItemRef<CLand>(item).Scale(origin, factors);
        item->ResetBounding();
    }
    for (CItemBase* item : *m_sheet.ListOf(KIND_TEXT)) {
        CText& text = ListItemRef<CText>(item);
        // Only the anchor point is scaled; the text's size is kept.
        CDPoint p = text.GetPoint();
        p.Scale(origin, factors);
        text.SetPoint(p);
    }
    for (CItemBase* item : *m_sheet.ListOf(KIND_TER)) {
        ListItemRef<CTer>(item).Scale(origin, factors);
        item->ResetBounding();
    }

    CItemList& arcs = *m_sheet.ListOf(KIND_ARC);
    // For example, factors (2, 2) scale every arc in place. Factors (2, 1) differ by 1, which is
    // more than GEOM_TOLERANCE, so each arc is replaced by segments.
    if (std::fabs(factors.cx - factors.cy) > GEOM_TOLERANCE) {
        // An arc scaled unevenly is no longer an arc: its segments take its place.
        if (!arcs.IsEmpty()) {
            CSheet work(SHEET_WORK);
            for (POSITION pos = arcs.GetHeadPosition(); pos;) {
                // GetNext has already moved pos on, so deleting at the saved position leaves pos
                // valid for the rest of the walk.
                const POSITION here = pos;
                CArc& arc = ListItemRef<CArc>(arcs.GetNext(pos));
                arc.ConvertLine(work);
                m_sheet.DeleteItemAt(KIND_ARC, here);
            }
            // The sheet's lines were already scaled above, so the new segments are scaled on their
            // own in the work sheet. They are merged only afterwards, which keeps them from being
            // scaled twice.
            SheetTransform(work).ScaleItem(origin, factors);
            m_sheet += work;
        }
    } else {
        for (CItemBase* item : arcs)
            ListItemRef<CArc>(item).Scale(origin, factors);
    }

    for (CItemBase* item : *m_sheet.ListOf(KIND_HOLE))
        ListItemRef<CHole>(item).Scale(origin, factors);
    for (CItemBase* item : *m_sheet.ListOf(KIND_SUR)) {
        CSur& sur = ListItemRef<CSur>(item);
        sur.Scale(origin, factors);
        // When CheckEdge reports false after scaling, the outline's ends are joined again.
        if (!sur.CheckEdge())
            sur.JoinOutlineEnds();
    }
    for (CItemBase* item : *m_sheet.ListOf(KIND_PART))
        ListItemRef<CPart>(item).Scale(origin, factors);
    m_sheet.ResetBounding();
}

void SheetTransform::RotateText(const CDPoint& centre, double angle)
{
    // Only name texts that have been made: one made later starts as a fresh text.
    for (CItemBase* item : *m_sheet.ListOf(KIND_LINE))
        if (CText* name = ListItemRef<CLine>(item).HeldNameText())
            name->Rotate(centre, angle);
    for (CItemBase* item : *m_sheet.ListOf(KIND_ARC))
        if (CText* name = ListItemRef<CArc>(item).HeldNameText())
            name->Rotate(centre, angle);
    for (CItemBase* item : *m_sheet.ListOf(KIND_TEXT))
        ListItemRef<CText>(item).Rotate(centre, angle);
    for (CItemBase* item : *m_sheet.ListOf(KIND_PART))
        ListItemRef<CPart>(item).RotateText(centre, angle);
    m_sheet.ResetBounding();
}

void SheetTransform::MirrorXText(double x)
{
    for (CItemBase* item : *m_sheet.ListOf(KIND_TEXT))
        ListItemRef<CText>(item).MirrorXText(x);
    for (CItemBase* item : *m_sheet.ListOf(KIND_PART))
        ListItemRef<CPart>(item).MirrorXText(x);
    m_sheet.ResetBounding();
}

void SheetTransform::MirrorYText(double y)
{
    for (CItemBase* item : *m_sheet.ListOf(KIND_TEXT))
        ListItemRef<CText>(item).MirrorYText(y);
    for (CItemBase* item : *m_sheet.ListOf(KIND_PART))
        ListItemRef<CPart>(item).MirrorYText(y);
    m_sheet.ResetBounding();
}

void SheetTransform::MakePart(CPart& part)
{
    for (CItemBase* item : *m_sheet.ListOf(KIND_LINE)) {
        CLine& line = ListItemRef<CLine>(item);
        // The sheet's own lines keep the end mark set by this call, because MakePart changes its
        // source items.
        line.SetCheck(true);
        // The returned rectangle is unused; the call is made on the sheet's item before NewLine
        // copies it. The same pattern repeats for every kind below.
        line.GetBoundingRect();
        part.NewLine(line);
    }
    for (CItemBase* item : *m_sheet.ListOf(KIND_TER)) {
        item->GetBoundingRect();
        part.NewTer(ListItemRef<CTer>(item));
    }
    for (CItemBase* item : *m_sheet.ListOf(KIND_TEXT)) {
        CText& text = ListItemRef<CText>(item);
        if (IsPartLabel(text.GetName()))
            continue;
        // A property text is set again from its own name and value before it is copied.
        if (text.IsPropaty())
            text.SetPropaty(text.GetPropatyName(), text.GetPropatyVal());
        text.GetBoundingRect();
        part.NewText(text);
    }
    for (CItemBase* item : *m_sheet.ListOf(KIND_ARC)) {
        CArc& arc = ListItemRef<CArc>(item);
        arc.SetCheck(3, false);
        arc.GetBoundingRect();
        part.NewArc(arc);
    }
    for (CItemBase* item : *m_sheet.ListOf(KIND_LAND)) {
        item->GetBoundingRect();
        part.NewLand(ListItemRef<CLand>(item));
    }
    for (CItemBase* item : *m_sheet.ListOf(KIND_SUR)) {
        item->GetBoundingRect();
        // NewSur may give null; only a copy that was made gets its surface lines built.
        if (CSur* copy = part.NewSur(ListItemRef<CSur>(item)))
            copy->MakeSurLine(false);
    }
    for (CItemBase* item : *m_sheet.ListOf(KIND_VIA)) {
        item->GetBoundingRect();
        part.NewVia(ListItemRef<CVia>(item));
    }
    // Holes come last, so CheckTH sees the part's lines, terminals, lands, surfaces and vias
    // already added.
    for (CItemBase* item : *m_sheet.ListOf(KIND_HOLE)) {
        CHole& hole = ListItemRef<CHole>(item);
        // A part's hole is plated exactly when the part's own copper reaches it.
        hole.ModifyType(0, 0x6);
        if (PartTerminalIds(part).CheckTH(&hole, m_sheet.GetDocument()))
            hole.ModifyType(0x1, 0);
        hole.GetBoundingRect();
        part.NewHole(hole);
    }
    // The part's own name, reference and value texts are shown; the placeholder texts of the
    // drawing were skipped above.
    part.GetPartNameText()->Disp(1);
    part.GetRefNameText()->Disp(1);
    part.GetValNameText()->Disp(1);
    // The part's bounds are reset once, after all of its items were added.
    part.ResetBounding();
}

int SheetTransform::ConvertLine()
{
    CSheet work(SHEET_WORK);
    // The work sheet takes this sheet's layer, so the segments merged at the end belong to the
    // same layer.
    work.SetLayer((*m_sheet.GetLayerPoint()));
    int converted = 0;
    CItemList& lines = *m_sheet.ListOf(KIND_LINE);
    for (POSITION pos = lines.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        CLine& line = ListItemRef<CLine>(lines.GetNext(pos));
        if (line.ConvertLine(work)) {
            ++converted;
            // Only a line whose conversion succeeded is removed and counted; a failed one stays as
            // it was.
            m_sheet.DeleteItemAt(KIND_LINE, here);
        }
    }
    // Arcs, surfaces and texts add their segments but are never deleted. For example, two lines
    // converted and one arc converted give 3, and the sheet has two fewer lines.
    for (CItemBase* item : *m_sheet.ListOf(KIND_ARC))
        if (ListItemRef<CArc>(item).ConvertLine(work))
            ++converted;
    for (CItemBase* item : *m_sheet.ListOf(KIND_SUR))
        if (ListItemRef<CSur>(item).ConvertLine(work))
            ++converted;
    for (CItemBase* item : *m_sheet.ListOf(KIND_TEXT))
        if (ListItemRef<CText>(item).ConvertLine(work))
            ++converted;
    // Merging after all the loops keeps the new segments out of the lists being walked, so none of
    // them is converted again.
    m_sheet += work;
    return converted;
}
