#pragma once
// Board commands that run a dialog or answer a question about the board: the work area, the part
// and net managers, whether a via may stand at a point, and the tool button shown.

#include "model/geometry/DPoint.h"

class CItemBase;
class CVELTADoc;

class BoardCommands
{
public:
    explicit BoardCommands(CVELTADoc& doc) : m_doc(doc) {}
    BoardCommands(const BoardCommands&) = delete;
    BoardCommands& operator=(const BoardCommands&) = delete;

    void OnWorkArea();
    void OnPartManager();
    void OnNetManager();
    // Whether a via may stand at the point; `floating` is a via of the selection that is being
    // placed and is no obstacle to itself.
    bool CanPlaceVia(CDPoint at, bool needItem, const CItemBase* floating = nullptr);
    void SetToolButton(unsigned id);

private:
    CVELTADoc& m_doc;
};
