#pragma once
// Changes and conversions of every item of a sheet at once: turret and via changes, end marks,
// moving attribute texts, scaling, turning and mirroring texts, composing a part and converting
// the drawing into plain segments. Moving, mirroring and turning whole items are the sheet's own.

#include "model/geometry/DPoint.h"
#include "model/geometry/DSize.h"

class CSheet;
class CPart;

class SheetTransform
{
public:
    explicit SheetTransform(CSheet& sheet) : m_sheet(sheet) {}

    // Lines, lands, arcs, surfaces and stroke texts take the turret (CItemBase::SetTurretNo).
    void ChangeTurret(int turret, bool refresh);
    // Every via takes the via number.
    void ChangeVia(int via);
    // Both end marks of every line and arc.
    void SetCheck(bool check);
    // Moves the attribute texts that are marked selected: line and arc names, free texts, the
    // parts' texts; the parts' bounds are recomputed.
    void OffsetAttr(const CDPoint& delta);
    // Lines, arcs, surfaces and parts scale; vias, lands, texts, terminals and holes move with the
    // scale. Under unequal factors every arc becomes line segments.
    void ScaleItem(const CDPoint& origin, const CDSize& factors);
    // Name texts of lines and arcs, free texts, and the parts' selected texts.
    void RotateText(const CDPoint& centre, double angle);
    // Free texts and the parts' texts that are marked selected.
    void MirrorXText(double x);
    void MirrorYText(double y);
    // Copies this work sheet's items into the part (texts "Name", "Ref" and "Val" left out); the
    // sheet keeps its items.
    void MakePart(CPart& part);
    // Lines become their outlines; arcs, surfaces and texts add their segments and stay. The number
    // of items converted.
    int ConvertLine();

private:
    CSheet& m_sheet;
};
