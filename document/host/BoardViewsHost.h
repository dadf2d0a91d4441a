#pragma once
// The document's views as the document asks of them: repaints, the area the first view shows and
// the point a search found.

#include "document/UpdateHint.h"
#include "model/geometry/DPoint.h"
#include "model/geometry/DRect.h"

class CItemBase;

class BoardViewsHost
{
public:
    virtual ~BoardViewsHost() = default;

    // Asks every view of the document to repaint what the hint says.
    virtual void UpdateAllViews(UpdateHint hint, const CDRect* area, CItemBase* item) = 0;
    // The first view of the document: unless its frame is minimised, stores the board area it shows
    // and answers true; ends its current command (which puts the selection back on the board).
    virtual bool StoreVisibleRect(CDRect& rect) = 0;
    // Finding text: restores a minimised frame, moves the cursor onto the board point when the
    // view shows it, otherwise scrolls the view to it.
    virtual void ShowFoundPoint(const CDPoint& point) = 0;
    // The focus back to the active view.
    virtual void FocusActiveView() = 0;
};
