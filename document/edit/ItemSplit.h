#pragma once
// The edits a drag or a copy starts with: an item cut in two (or an end marked) at the point a
// drag starts from, and the copy increment of part references, texts and terminal numbers. It
// owns no data: it works on the document's sheets.

#include "model/geometry/DPoint.h"

class CItemBase;
class CVELTADoc;

class ItemSplit
{
public:
    explicit ItemSplit(CVELTADoc& doc) : m_doc(doc) {}
    ItemSplit(const ItemSplit&) = delete;
    ItemSplit& operator=(const ItemSplit&) = delete;

    // Makes the selection a drag starts from: an end of a line or arc marked, or the item (or a
    // surface's outline element) cut in two at the point. False when nothing was selected.
    bool SplitItemAtPoint(CItemBase* item, CDPoint point, int layer);
    // Step 0: the copy-increment settings for a single selected part, text or terminal.
    void IncrementCopyNames(int step);

private:
    void SplitMarkEnd(CItemBase* item, int layer);

    CVELTADoc& m_doc;
};
