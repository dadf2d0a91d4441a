#pragma once
// The cached list of the board's placed parts (the document holds it), its order by reference,
// and the bounds of the parts and vias of the via and part sheets made stale.

#include "document/SheetSet.h"

class CVELTADoc;

class PlacedParts
{
public:
    explicit PlacedParts(CVELTADoc& doc) : m_doc(doc) {}
    PlacedParts(const PlacedParts&) = delete;
    PlacedParts& operator=(const PlacedParts&) = delete;

    // The cached part list: placed parts of the board (plain: all of them).
    void BuildPartList(bool plain);
    void SortPartsByRef();
    // Part bounds stale on the via and part sheet of a set (Selection or SelectionViaParts: the
    // selection's; AllThree: all three).
    void ResetPartBoundRects(SheetSet set);
    void ResetViaBounds();

private:
    CVELTADoc& m_doc;
};
