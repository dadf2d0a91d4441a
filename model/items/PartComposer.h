#pragma once
// Composing a part from a sheet's items and exploding it back: the items of one layer move
// between the part and a sheet, part layers are removed, the origin steps from land to land, and
// copies of a layer's items go into sheets (for the short check, the plane and the selection).

#include "model/geometry/DPoint.h"
#include "model/sheet/ItemList.h"

#include <vector>

class CItemBase;
class CPart;
class CSheet;
class CText;
class DocumentServices;

class PartComposer
{
public:
    explicit PartComposer(CPart& part) : m_part(part) {}

    // Copies of the sheet's lines, arcs, lands, texts, surfaces, terminals and holes join the part
    // (ids 0); vias and parts stay out.
    void Compose(CSheet& sheet);
    // The part's items on the sheet's layer go into the sheet (vias stay in the part).
    void Explode(CSheet& sheet);
    // Removes the items whose part-layer code meets the mask (virtual terminals stay).
    void ExpItem(int mask, DocumentServices* doc);
    // The origin moves to the next land on the layer after the land that stands on it.
    CDPoint GetNextOrg(int layer);
    // Copies of the items on the sheet's layer into the sheet, with via lands of its work layer.
    void CorrectItem(CSheet* sheet, int viaMode, int padsOnly);
    // Copies of the items on the sheet's layer except one, through CSheet::AddItem.
    void GetItem(CSheet& sheet, CItemBase* except);
    // The visible texts on the layer: named texts, line and arc name texts, free texts.
    void GetTextList(std::vector<CText*>* list, int layer);

private:
    // The part's list of a kind bit.
    CItemList& List(int kind);

    CPart& m_part;
};
