// The part dialog: the part is edited in a copy that carries part-layer codes, and the answer is
// applied back (origin, angle, scale, side and the mirror of the other side).

#include "model/items/PartEditor.h"

#include "model/geometry/Angles.h"
#include "model/geometry/Geometry.h"
#include "model/items/Part.h"
#include "model/items/PartTerminalIds.h"
#include "model/items/PartTerminals.h"
#include "model/items/Ter.h"
#include "model/services/DocumentServices.h"
#include "model/services/ItemDialogs.h"

#include <cmath>

int PartEditor::EditPart(DocumentServices* doc, bool multiple, bool partName)
{
    ItemDialogs* dialogs = GetItemDialogs();
    if (!dialogs)
        return 0;
    // Measuring gives items without a turret turret 0: measure before the backup, so that an
    // unchanged part compares equal to it afterwards.
    m_part.GetBoundingRect();
    const CPart backup(m_part);
    m_part.PartLayToID(doc);
    CPart work(m_part);

    PartDialogData data;
    data.part = &work;
    if (!multiple) {
        CDPoint origin = m_part.GetOrg();
        if (doc)
            doc->ToUserOrigin(origin, 0);
        data.x = origin.x;
        data.y = origin.y;
        data.angleDeg = m_part.GetStoredAngle() * kRadToDeg;
        PartTerminalIds(work).SortTer();
    } else {
        data.multiple = true;
        data.partNameAllowed = partName;
    }
    // Looking every terminal up by its id repairs ids that only the number texts still carry.
    for (unsigned id = 1; id <= static_cast<unsigned>(work.GetTerCount()); ++id)
        PartTerminals(work).GetTer(id);
    const int typeBefore = m_part.GetType();
    data.typeBefore = typeBefore;
    data.doc = doc;
    data.scaleBefore = static_cast<int>(m_part.GetScale());

    if (!dialogs->RunPartDialog(data)) {
        m_part = backup;
        return 0;
    }

    m_part = work;
    if (multiple) {
        // The blank's texts carry the dialog's codes; its items only go back to board layers.
        m_part.IDToPartLay(doc, 0);
        return 1;
    }
    for (CItemBase* item : *m_part.ListOf(KIND_VIA))
        item->ResetBounding();
    int result = 1;
    CDPoint origin(data.x, data.y);
    if (doc)
        doc->FromUserOrigin(origin, 0);
    if (!(origin == m_part.GetOrg())) {
        m_part.Offset(CDPoint(origin.x - m_part.GetOrg().x, origin.y - m_part.GetOrg().y), true);
        result = 2;
    }
    const double angle = data.angleDeg * kDegToRad;
    if (std::fabs(angle - m_part.GetStoredAngle()) > GEOM_TOLERANCE) {
        m_part.Rotate(m_part.GetOrg(), angle - m_part.GetStoredAngle(), true);
        result = 2;
    }
    if (m_part.GetType() & (PART_SCALABLE | PART_SCALED)) {
        const int newScale =
            m_part.GetPackageScale() < 0x10000 ? 100 : static_cast<int>(m_part.GetPackageScale() >> 16);
        const int oldScale = data.scaleBefore == 0 ? 100 : data.scaleBefore;
        if (newScale != oldScale) {
            m_part.SetScale(newScale);
            m_part.Scale(static_cast<double>(newScale) / oldScale);
        }
    }
    const bool wasOther = (typeBefore & PART_OTHER_SIDE) != 0;
    const bool isOther = (m_part.GetType() & PART_OTHER_SIDE) != 0;
    if (wasOther == isOther) {
        m_part.IDToPartLay(doc, 0);
    } else if (wasOther) {
        // Back to the component side: the codes were made for the other side's layer order.
        m_part.ModifyType(PART_OTHER_SIDE, PART_OTHER_SIDE);
        m_part.IDToPartLay(doc, 1);
        m_part.PartLayToID(doc);
        m_part.ModifyType(0, PART_OTHER_SIDE);
        m_part.IDToPartLay(doc, 0);
    } else {
        m_part.IDToPartLay(doc, 1);
    }

    // A part on the other side is seen from below: it is mirrored once about its origin.
    if (!m_part.IsPartSide() && !(typeBefore & PART_MIRRORED)) {
        m_part.MirrorX(m_part.GetOrg().x);
        m_part.ModifyType(PART_MIRRORED, PART_MIRRORED);
    } else if (m_part.IsPartSide() && (typeBefore & PART_MIRRORED)) {
        m_part.MirrorX(m_part.GetOrg().x);
        m_part.ModifyType(0, PART_MIRRORED);
    }
    m_part.ResetBounding();
    PartTerminalIds(m_part).SortTer();
    m_part.CalcBoundRect(doc);
    return m_part == backup ? 0 : result;
}
