// How a change in the document reaches the board view, and what a board window does when it
// becomes active: the layer lists and combos are refreshed, the nets brought up to date, and the
// net-file watch restarted.

#include "app/VELTAView.h"
#include "document/VELTADoc.h"
#include "document/nets/NetBinding.h"
#include "document/toolbar/ToolBarState.h"
#include "model/items/ItemBase.h"
#include "model/sheet/Sheet.h"
#include "platform/Numbers.h"

namespace {

constexpr int kNetCheckMilliseconds = 10000;

} // namespace

void CVELTAView::OnUpdate(UpdateHint hint, const CDRect* area, CItemBase* object)
{
    if (!document_) {
        InvalidateAll();
        return;
    }
    switch (hint) {
    case UpdateHint::RepaintItem:
        if (!object) {
            InvalidateAll();
        } else if (auto* sheet = dynamic_cast<CSheet*>(object)) {
            InvalidateBoardRect(sheet->GetBoundingRect());
        } else {
            // Bounds marked stale are brought up to date by asking for them.
            InvalidateBoardRect(object->GetBoundingRect());
        }
        return;
    case UpdateHint::ResizeBoard: {
        const CDSize size = document_->GetBoard().GetBoardSize();
        const int scale = document_->GetBoard().GetCoordScale();
        SetZoomSizes(platform::TruncateToInt32(size.cx * scale), platform::TruncateToInt32(size.cy * scale),
                     10, 10);
        StoreVisibleRect();
        InvalidateAll();
        return;
    }
    case UpdateHint::RepaintAll:
        InvalidateAll();
        return;
    case UpdateHint::RepaintArea:
        InvalidateBoardRect(area ? *area : document_->GetRepaintRect());
        return;
    }
}

void CVELTAView::OnActivateView(bool activate)
{
    KillTimer(ViewPort::kNetTimer);
    m_input->m_bNetTimer = false;
    if (!activate || !document_)
        return;
    document_->GetBoard().BuildLayerLists();
    document_->ToolBar().FillTurretCombo(m_input->m_nCommand != ID_INPUT_VIA);
    if (m_input->m_bShowNets) {
        InvalidateBoardRect(document_->Nets().GetRubberRect());
        document_->Nets().ReloadNetFile(false);
        document_->Nets().MakeRubberLines();
        // The nets are drawn with the board while the flag stays set.
        if (!document_->Nets().GetRubberRect().IsRectEmpty())
            InvalidateBoardRect(document_->Nets().GetRubberRect());
        else
            m_input->m_bShowNets = false;
    } else {
        document_->Nets().ReloadNetFile(false);
    }
    StartTimer(ViewPort::kNetTimer, kNetCheckMilliseconds);
    m_input->m_bNetTimer = true;
}
