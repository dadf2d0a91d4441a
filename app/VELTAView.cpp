/*
 * Shows a board from a BoardSession in a zooming, scrolling Qt view and routes its commands, input
 * events, timers and document updates to helper objects. All of those helpers share one
 * BoardInput. Menu commands try zoom, clipboard, ranges and print first, then the edit helper,
 * then the table helper, then the input view. Painting redraws only the stale part of a cached
 * BoardPicture, copies it to the screen, and then draws the XOR overlay entries on top. Every
 * invalidation also arms a zero-delay single-shot timer, and that timer runs FollowNets to remake
 * the rubber lines once no selection is open.
 */
#include "app/VELTAView.h"

#include "app/BoardInputView.h"
#include "app/BoardPicture.h"
#include "app/ViewClipboard.h"
#include "app/ViewDisplay.h"
#include "app/ViewDrawing.h"
#include "app/ViewEdit.h"
#include "app/ViewFrame.h"
#include "app/ViewPrint.h"
#include "app/ViewStatusText.h"
#include "app/ViewTable.h"
#include "app/ViewZoom.h"
#include "document/DocumentState.h"
#include "document/board/Board.h"
#include "document/commands/BoardSession.h"
#include "document/cutter/CutterEdit.h"
#include "document/edit/ItemTips.h"
#include "document/layers/LayerState.h"
#include "document/nets/NetBinding.h"
#include "document/select/Selection.h"
#include "document/toolbar/ToolBarState.h"
#include "model/draw/LinePainter.h"
#include "model/draw/NetPainter.h"
#include "model/draw/PartPainter.h"
#include "model/draw/SheetPainter.h"
#include "model/items/Arc.h"
#include "model/items/ItemBase.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/PartHitTest.h"
#include "model/items/Sur.h"
#include "model/items/Via.h"
#include "model/net/Net.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetIndex.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"
#include "platform/qt/QPainterDrawContext.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Pen colour of the dotted rubber rectangle drawn by DrawFocusRect.
constexpr COLORREF kWhite = RGB(255, 255, 255);
// Period of the net-file check that OnActivateView restarts; OnInitialUpdate starts the same timer
// with the literal 10000.
constexpr int kNetCheckMilliseconds = 10000;

// Converts scaled board sizes to the integer zoom sizes through the platform's 32-bit conversion.
int TruncInt(double v)
{
    return platform::TruncateToInt32(v);
}

} // namespace

// Several helpers take references to helpers built before them: drawing_ takes *m_input, table_
// and zoom_ take *display_, clipboard_ and print_ take *drawing_, and inputView_ takes *zoom_. The
// members are initialised in declaration order, so the class must declare them in this order.
CVELTAView::CVELTAView(BoardSession& session, QWidget* parent)
    : CZoomView(parent), session_(session), picture_(std::make_unique<BoardPicture>()), m_input(std::make_unique<BoardInput>(session, *this)),
      drawing_(
          std::make_unique<ViewDrawing>(session_.GetBoard(), session_.State(), session_.Snap(), *m_input)),
      edit_(std::make_unique<ViewEdit>(*this, *m_input, session_.GetBoard(), session_.Select())),
      display_(std::make_unique<ViewDisplay>(*this, *m_input, *m_input, session_.GetBoard(),
                                             session_.Select(), session_.Undo(), session_.Snap())),
      table_(std::make_unique<ViewTable>(*this, *m_input, *m_input, *display_, session_.GetBoard(),
                                         session_.Select(), session_.TableEdit(), session_.Cutter())),
      clipboard_(std::make_unique<ViewClipboard>(*this, *m_input, *m_input, *drawing_, session_.GetBoard(),
                                                 session_.Select())),
      print_(std::make_unique<ViewPrint>(*this, *m_input, *drawing_, session_.GetBoard(), session_.Select(),
                                         session_.Parts(), session_.Snap(), session_.OutputSettings(),
                                         session_.State())),
      zoom_(std::make_unique<ViewZoom>(*this, *m_input, *display_, session_.GetBoard(), session_.State())),
      inputView_(std::make_unique<BoardInputView>(*m_input, session_.LayerStates(), *zoom_, *this))
{
    // SetUpInput creates m_netFollow and the timers. InvalidateBoardRect, InvalidateAll and
    // StartTimer use these, so no invalidation or timer start may come before this call.
    SetUpInput();
    ApplyCursorSetting();
    // Lets the view take keyboard focus both by click and by tab, so board keys reach
    // keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
}

namespace {

// The program's own cursor: a small open square round the hot spot, white with a black rim so
// that it shows on the black board and on the crosshair that goes with it.
QCursor BoardCursor()
{
    // The pixmap is 17 pixels square with the hot spot at its centre pixel, 8. The square spans 5
    // to 11 on each axis.
    constexpr int kSize = 17;
    constexpr int kHot = kSize / 2;
    QPixmap image(kSize, kSize);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawRect(kHot - 3, kHot - 3, 6, 6);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(kHot - 3, kHot - 3, 6, 6);
    // The painter must be ended before the pixmap is handed to QCursor.
    painter.end();
    return QCursor(image, kHot, kHot);
}

} // namespace

void CVELTAView::ApplyCursorSetting()
{
    // The profile value under Sheet/Cursor defaults to 0.
    const int cursor = platform::GetProfile().GetInt("Sheet", "Cursor", 0);
    // Maps the setting to the kind: 0 gives 1 (arrow), 1 gives 2 (cross), and any other value
    // gives 0 (the drawn square cursor). IsCrosshairUsed is true only for kind 0, so a setting of
    // 2 gives the square cursor with a crosshair.
    m_nCursorKind = cursor == 0 ? 1 : cursor == 1 ? 2 : 0;
    switch (m_nCursorKind) {
    case 1:
        viewport()->setCursor(Qt::ArrowCursor);
        break;
    case 2:
        viewport()->setCursor(Qt::CrossCursor);
        break;
    default:
        viewport()->setCursor(BoardCursor());
        break;
    }
}

// Defined here, where the helper headers are included, so the unique_ptr members are destroyed
// with complete types.
CVELTAView::~CVELTAView() = default;

void CVELTAView::OnInitialUpdate()
{
    const CDSize size = session_.GetBoard().GetBoardSize();
    const int scale = session_.GetBoard().GetCoordScale();
    // The scroll extent is the board size times the coordinate scale, which is the logical unit
    // the zoom base works in.
    SetZoomSizes(TruncInt(size.cx * scale), TruncInt(size.cy * scale), 10, 10);
    zoom_->ZoomToStoredView();
    // The board's net file is looked at every ten seconds.
    StartTimer(ViewPort::kNetTimer, 10000);
    // Mirrors the running net timer in the shared input state; OnActivateView clears and sets it
    // along with the timer.
    m_input->m_bNetTimer = true;
    // The tip window is parented to the viewport, so the tip is created only once the view exists.
    m_tip.Create(viewport());
}

void CVELTAView::InvalidateBoardRect(const CDRect& rect)
{
    // Board coordinates times the coordinate scale give logical units, and LogicalToDevice then
    // maps those to viewport pixels.
    const double scale = session_.GetBoard().GetCoordScale();
    const QTransform t = LogicalToDevice();
    // normalized() keeps the rectangle valid when the source rect or the mapping gives a negative
    // width or height.
    const QRectF device = t.mapRect(
        QRectF(QPointF(rect.left * scale, rect.top * scale), QPointF(rect.right * scale, rect.bottom * scale))
            .normalized());
    // Pixels outside the viewport grown by 8 on each side are dropped.
    const QRectF bounded = device.intersected(QRectF(viewport()->rect()).adjusted(-8, -8, 8, 8));
    // The net follow timer is single-shot and started only when idle, so many invalidations in one
    // step lead to one FollowNets on the next turn of the event loop.
    if (!m_netFollow->isActive())
        m_netFollow->start(0);
    // Reached when the item lies wholly off screen: the picture is still told, but no viewport
    // repaint is queued.
    if (bounded.isEmpty() && !device.isEmpty()) {
        // Told, though nothing in the window shows it.
        picture_->Invalidate(QRect());
        return;
    }
    // Example: device (10.2, 20.5)-(30.7, 40.1) aligns to x 10, y 20, 21 by 21 pixels. Growing it
    // by 3 gives x 7, y 17, 27 by 27, and the picture and the viewport both get that same area.
    const QRect area = bounded.toAlignedRect().adjusted(-3, -3, 3, 3);
    picture_->Invalidate(area);
    viewport()->update(area);
}

// Runs from the m_netFollow timer, never directly from an edit.
void CVELTAView::FollowNets()
{
    // An edit still open (a floating or moving selection) is followed once it ends.
    if (!session_.Select().IsSelectionEmpty())
        return;
    // The end of the step may have made the lines again already: those it replaced go too.
    const CDRect before = session_.Nets().GetRubberRect() | session_.Nets().GetReplacedRect();
    const bool remade = session_.Nets().FollowBoard();
    const bool show = !m_input->m_bNetsHidden && session_.Nets().IsNetsOn();
    // Nothing to repaint when no lines were remade and the visibility of the nets is unchanged.
    if (!remade && show == m_input->m_bShowNets)
        return;
    m_input->m_bShowNets = show;
    // These calls re-arm the single-shot timer, which is no longer active inside its own timeout,
    // so one more FollowNets follows. That repeat does nothing unless FollowBoard remakes lines
    // again.
    InvalidateBoardRect(before);
    InvalidateBoardRect(session_.Nets().GetRubberRect());
}

bool CVELTAView::OnViewCommand(int id)
{
    // The modifiers are read once here: Shift chooses the copy variant, and the zoom helper gets
    // all of them.
    const Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
    // This test and the copy test below rely on the command ids inside each range being
    // consecutive.
    if (id >= ID_ZOOM_IN && id <= ID_ZOOM_WINDOW) {
        zoom_->OnZoomCommand(id, modifiers);
        return true;
    }
    if (id >= ID_COPY_BITMAP && id <= ID_COPY_BITMAP_MONO) {
        clipboard_->OnCopyImage(id, modifiers & Qt::ShiftModifier);
        return true;
    }
    switch (id) {
    case ID_SHOW_RANGE1:
    case ID_SHOW_RANGE2:
        // ID_SHOW_RANGE1 gives range 1 and ID_SHOW_RANGE2 gives range 2.
        zoom_->ShowRange(id - ID_SHOW_RANGE1 + 1);
        return true;
    case ID_CLEAR_RANGES:
        zoom_->ClearRanges();
        return true;
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW:
        print_->OnFilePrint(id == ID_FILE_PRINT_PREVIEW);
        return true;
    default:
        break;
    }
    if (id >= ID_SET_WHOLE_RANGE && id <= ID_SET_RANGE2) {
        // The index counts from ID_SET_WHOLE_RANGE, which gives 0; each later id gives the next
        // number up to ID_SET_RANGE2.
        zoom_->StoreRange(id - ID_SET_WHOLE_RANGE);
        return true;
    }

    // Edit commands of the selection.
    if (edit_->OnEditViewCommand(id))
        return true;
    // Table, layer-move, edit and display commands
    if (table_->OnTableDisplayCommand(id))
        return true;
    // The input view is asked last, and its answer tells the caller whether the id was a view
    // command.
    return inputView_->OnInputViewCommand(id);
}

bool CVELTAView::OnUpdateViewCommand(int id, bool& enabled, bool& checked)
{
    // Only checked is reset here; each branch that claims the id sets enabled itself.
    checked = false;
    // Unlike OnViewCommand, the input view is asked first here, so its state wins for any id it
    // also answers.
    if (inputView_->OnUpdateInputViewCommand(id, enabled, checked))
        return true;
    if (id >= ID_ZOOM_IN && id <= ID_ZOOM_WINDOW) {
        enabled = true;
        // Zoom window is checked while window zoom is pending; zoom centre is checked while the
        // current command number is 3.
        checked = (id == ID_ZOOM_WINDOW && m_input->m_bZoomWindow != 0) ||
                  (id == ID_ZOOM_CENTER && m_input->m_nCommand == 3);
        return true;
    }
    if (id >= ID_COPY_BITMAP && id <= ID_COPY_BITMAP_MONO) {
        enabled = clipboard_->CanCopyImage(id);
        return true;
    }
    if ((id >= ID_SHOW_RANGE1 && id <= ID_SET_RANGE2) || id == ID_FILE_PRINT || id == ID_FILE_PRINT_PREVIEW) {
        enabled = true;
        return true;
    }

    // Edit commands of the selection.
    if (edit_->OnUpdateEditViewCommand(id, enabled, checked))
        return true;
    // Table, layer-move, edit and display commands
    if (table_->OnUpdateTableDisplayCommand(id, enabled, checked))
        return true;
    // The id is not the view's, so the caller keeps its own enabled and checked handling.
    return false;
}

bool CVELTAView::StoreVisibleRect(CDRect& rect)
{
    // If the view or any ancestor is minimised, the stored view rect is left unchanged.
    for (const QWidget* w = this; w; w = w->parentWidget())
        if (w->isMinimized())
            return false;
    zoom_->StoreVisibleRect();
    // The helper has just stored the rect in the document state, so it is read back from there.
    rect = session_.State().GetViewRect();
    return true;
}

void CVELTAView::ShowStoredView()
{
    // The trap distance and the stored rect are worked out only after the zoom has changed the
    // scale and scroll position.
    zoom_->ZoomToStoredView();
    zoom_->UpdateTrapDistance();
    zoom_->StoreVisibleRect();
}

void CVELTAView::SaveCommand()
{
    m_input->SaveCommand();
}

void CVELTAView::RestoreCommand()
{
    m_input->RestoreCommand();
}

void CVELTAView::RestoreInputCommand()
{
    m_input->RestoreInputCommand();
}

int CVELTAView::GetCommand() const
{
    return m_input->m_nCommand;
}

void CVELTAView::SetCommand(int command)
{
    // Only sets the number: no prompt, status or redraw follows from this call.
    m_input->m_nCommand = command;
}

bool CVELTAView::IsZoomWindow() const
{
    return m_input->m_bZoomWindow != 0;
}

void CVELTAView::ViewMoved()
{
    // Moving the view leaves the tip's position stale, and the rubber-band points are remapped to
    // the new device positions.
    m_tip.HideTip();
    m_input->RemapRubberPoints();
}

// --- Drawing -------------------------------------------------------------------------------------

bool CVELTAView::IsPrinting() const
{
    return print_->IsPrinting();
}

void CVELTAView::SetPrinting(bool printing)
{
    print_->SetPrinting(printing);
}

bool CVELTAView::PrintDirect()
{
    return print_->PrintDirect();
}

void CVELTAView::OnDraw(platform::QPainterDrawContext& dc)
{
    // While printing, the view draws nothing and leaves the board to the print helper.
    if (print_->IsPrinting())
        return;
    // The picture compares this mapping, the content stamp and the item stamp with those it was
    // drawn under, to decide which part of the paint region is stale.
    BoardPicture::Mapping mapping;
    mapping.width = viewport()->width();
    mapping.height = viewport()->height();
    mapping.scrollX = State().ScrollX();
    mapping.scrollY = State().ScrollY();
    mapping.logicalCx = State().Logical().cx;
    mapping.logicalCy = State().Logical().cy;
    mapping.deviceCx = State().Device().cx;
    mapping.deviceCy = State().Device().cy;
    const QRegion region = PaintRegion();
    const QRegion stale = picture_->Stale(region, mapping, drawing_->ContentStamp(), drawing_->ItemStamp());
    if (!stale.isEmpty()) {
        // Drawn as a paint of the window would draw it: black first, clipped to what is drawn.
        QPainter painter(&picture_->Image());
        for (const QRect& r : stale)
            painter.fillRect(r, Qt::black);
        painter.setClipRegion(stale);
        // The picture is drawn in batched mode with the same mapping PrepareDC gives the window.
        platform::QPainterDrawContext picture(&painter, platform::QPainterDrawContext::Batched);
        PrepareDC(picture);
        drawing_->DrawBoard(picture);
        // Marks the stale area as drawn, so later paints with an unchanged mapping and stamps only
        // copy it.
        picture_->Drawn(stale);
    }
    // Every paint copies the picture to the screen, whether or not anything was redrawn.
    picture_->Show(*dc.Painter(), region);
    // The overlay is drawn on the context as the board's drawing leaves it.
    dc.SetCoordScale(session_.GetBoard().GetCoordScale());
    dc.SetBkMode(TRANSPARENT);
    // The overlay goes last, so rubber shapes and the crosshair lie over the board.
    PaintXor(dc);
}

// --- Input queries ------------------------------------------------------------------------------

namespace {

// The items of a class whose bounds hold the point.
template <ItemClass Item> std::vector<Item*> ItemsAt(CSheet& sheet, const CDPoint& p)
{
    // The sheet is queried with a tiny rectangle at p; CheckPoint later decides whether the point
    // is really on the item.
    std::vector<CItemBase*> found;
    sheet.GetItemsIn(KindOf<Item>(), CDRect(p, 1e-6), found);
    std::vector<Item*> items;
    items.reserve(found.size());
    for (CItemBase* item : found) {
        // Items whose kind tag matches but that do not convert to Item are skipped.
        if (Item* typed = ItemAs<Item>(item))
            items.push_back(typed);
    }
    return items;
}

} // namespace

bool CVELTAView::IsSamePad(const CDPoint& a, const CDPoint& b, bool same)
{
    // Two identical points never count, whatever same asks for.
    if (a == b)
        return false;
    const int layer = session_.GetBoard().GetCurrentLayer();
    CSheet* sheet = session_.GetBoard().GetBoardSheet(layer);
    // The LAYER_MAX sheet holds the vias and parts that are searched here.
    CSheet* viaParts = session_.GetBoard().GetBoardSheet(LAYER_MAX);
    if (!sheet || !viaParts)
        return false;
    const int wiring = sheet->GetWLayer();
    const int type = sheet->GetType();
    // The first via with a pad at a on this wiring layer decides. With same true, b on that via
    // gives true; with same false, it gives false.
    for (CVia* via : ItemsAt<CVia>(*viaParts, a)) {
        if (via->CheckPoint(wiring, type, a))
            return (via->CheckPoint(wiring, type, b) != 0) == same;
    }
    // Unplaced parts are skipped, and an id of 0 means the part has no pad at a.
    for (CPart* part : ItemsAt<CPart>(*viaParts, a)) {
        if (!part->IsPlaced())
            continue;
        const std::uint32_t pad = PartHitTest(*part).GetPointItemID(a, layer, wiring, type);
        if (pad == 0)
            continue;
        const std::uint32_t other = PartHitTest(*part).GetPointItemID(b, layer, wiring, type);
        // A b on no pad gives an id of 0, which counts as different from the pad at a.
        return same ? other == pad : other != pad;
    }
    // When a is on no via or part pad, the result is false for both values of same.
    return false;
}

bool CVELTAView::IsOnCopper(int wiringIndex, const CDPoint& p)
{
    const std::vector<std::uint8_t>& wires = session_.GetBoard().GetWireLayerList();
    // wiringIndex is 1-based: 1 picks wires[0]. Values outside 1 to the list size give false.
    if (wiringIndex < 1 || wiringIndex > static_cast<int>(wires.size()))
        return false;
    CSheet* sheet = session_.GetBoard().GetBoardSheet(wires[static_cast<std::size_t>(wiringIndex - 1)]);
    CSheet* viaParts = session_.GetBoard().GetBoardSheet(LAYER_MAX);
    if (!sheet)
        return false;
    // Vias are checked only when the via and part sheet exists; the layer's own items are checked
    // in any case.
    if (viaParts) {
        for (CVia* via : ItemsAt<CVia>(*viaParts, p)) {
            if (via->CheckPoint(sheet->GetWLayer(), sheet->GetType(), p))
                return true;
        }
    }
    // The first hit among lands, lines, arcs and surfaces returns true.
    for (CLand* land : ItemsAt<CLand>(*sheet, p)) {
        if (land->CheckPoint(p))
            return true;
    }
    for (CLine* line : ItemsAt<CLine>(*sheet, p)) {
        if (line->CheckPoint(p))
            return true;
    }
    for (CArc* arc : ItemsAt<CArc>(*sheet, p)) {
        if (arc->CheckPoint(p))
            return true;
    }
    for (CSur* sur : ItemsAt<CSur>(*sheet, p)) {
        if (sur->CheckPoint(p, false))
            return true;
    }
    return false;
}

// --- XOR overlay ---------------------------------------------------------------------------------

void CVELTAView::ToggleXor(const QString& key, std::function<void(platform::DrawContext&)> draw)
{
    // The key names one overlay shape, and calling again with the same key removes it. This
    // mirrors XOR drawing, where drawing a shape twice erases it. The key holds the coordinates,
    // so moving a shape means toggling the old key off and the new one on.
    const auto found =
        std::find_if(m_xor.begin(), m_xor.end(), [&](const XorEntry& e) { return e.key == key; });
    if (found != m_xor.end())
        m_xor.erase(found);
    else
        m_xor.push_back(XorEntry{key, std::move(draw)});
    // Entries are not drawn here: PaintXor redraws every entry on each paint, so the whole
    // viewport is queued.
    viewport()->update();
}

void CVELTAView::PaintXor(platform::QPainterDrawContext& dc)
{
    for (const XorEntry& entry : m_xor) {
        // Entries can change the map mode and origins, as DrawFocusRect does, so each one starts
        // from a freshly prepared context. The drawing mode is put back after each entry.
        PrepareDC(dc);
        const int rop = dc.SetROP2(R2_XORPEN);
        entry.draw(dc);
        dc.SetROP2(rop);
    }
    // Leaves the context prepared as the board's drawing expects.
    PrepareDC(dc);
}

void CVELTAView::DrawFocusRect(int l, int t, int r, int b)
{
    const QString key = QStringLiteral("focus %1 %2 %3 %4").arg(l).arg(t).arg(r).arg(b);
    ToggleXor(key, [l, t, r, b](platform::DrawContext& dc) {
        // Pixel mode with zero origins makes l, t, r and b plain viewport pixels.
        dc.SetMapMode(MM_TEXT);
        dc.SetViewportOrg(CPoint());
        dc.SetWindowOrg(CPoint());
        const platform::Pen oldPen = dc.SelectPen(platform::Pen(PS_DOT, 0, kWhite));
        // A hollow brush leaves the inside untouched; the old pen and brush are restored
        // afterwards.
        const platform::Brush oldBrush = dc.SelectStockBrush(HOLLOW_BRUSH);
        dc.Rectangle(CRect(l, t, r, b));
        dc.SelectBrush(oldBrush);
        dc.SelectPen(oldPen);
    });
}

void CVELTAView::ToggleSelectionXor(int mode)
{
    // Entries are keyed by mode, and the lambda reads the board and drawing through this when each
    // paint happens.
    ToggleXor(QStringLiteral("selection %1").arg(mode), [this, mode](platform::DrawContext& dc) {
        dc.SetCoordScale(session_.GetBoard().GetCoordScale());
        drawing_->DrawSelectionXor(dc, mode);
    });
}

// --- Status bar ----------------------------------------------------------------------------------

void CVELTAView::ShowStatusText(const CDPoint& cursor)
{
    // Nothing is worked out while there is no frame or its status bar is hidden.
    if (!m_frame || !m_frame->IsStatusBarVisible())
        return;
    const CDPoint origin = session_.GetBoard().GetUserOrigin();
    // Coordinates are shown relative to the board's user origin. The start point sx, sy comes from
    // m_ptCentre, shifted the same way.
    const double x = cursor.x - origin.x;
    const double y = cursor.y - origin.y;
    const double sx = m_input->m_ptCentre.x - origin.x;
    const double sy = m_input->m_ptCentre.y - origin.y;
    QString text;
    QString prompt;
    // The part numbering click mode shows the reference being assigned, converted from CP932.
    if (m_input->m_nCommand == ID_PART_NUMBER_CLICK) {
        text = ViewStatusText::PartNumberText(x, y, platform::Cp932ToQString(m_input->m_ref.prefix),
                                              m_input->m_ref.number,
                                              platform::Cp932ToQString(m_input->m_ref.suffix));
        prompt = QStringLiteral("部品番号クリック割付モード Ctrl＋クリックで基準部品取得 ＋－で番号増減");
    } else if ((m_input->m_nCommand == ID_INPUT_LINE || m_input->m_nCommand == ID_INPUT_SUR ||
                m_input->m_nCommand == ID_INPUT_CUTTER) &&
               m_input->m_bInputBusy) {
        // Line, surface and cutter input show the run from the start point only while an input is
        // in progress; ToggleRelative switches the form.
        text = ViewStatusText::LineText(sx, sy, x, y, m_bRelative != 0);
    } else if (m_input->m_nCommand == ID_INPUT_ARC && m_input->m_nArcStep > 0 &&
               (m_input->m_nArcStep % 2) == 1) {
        text = ViewStatusText::ArcEndText(sx, sy, x, y, m_bRelative != 0);
        prompt = QStringLiteral("終点をクリック Shift:強制円入力、D:方向 L:ステップ角度 ");
    } else {
        CSheet* board = session_.GetBoard().GetBoardSheet(LAYER_MAX);
        CSheet* selection = session_.GetBoard().GetSelectionSheet(LAYER_MAX);
        // The default text uses 0 item counts when a sheet is missing.
        text = ViewStatusText::DefaultText(
            session_.GetBoard().GetCurrentLayer(), session_.GetBoard().GetCurrentTurret(),
            session_.GetBoard().GetCurrentVia(), x, y, static_cast<unsigned>(m_input->m_nCommand),
            m_input->m_bInputBusy ? 1 : 0, 0, board ? board->GetItemCount() : 0,
            selection ? selection->GetItemCount() : 0, session_.Cutter().GetSelectionLength());
    }
    m_frame->SetPaneText(1, text);
    // A fixed prompt is kept in m_prompt and written to pane 0 only when it differs. Otherwise the
    // command's own prompt is shown.
    if (!prompt.isEmpty()) {
        m_prompt = prompt;
        if (m_frame->GetPaneText(0) != prompt)
            m_frame->SetPaneText(0, prompt);
    } else {
        ShowPrompt();
    }
}

void CVELTAView::ShowPrompt()
{
    if (!m_frame)
        return;
    // The prompt is worked out from the command, the busy flag and the lock mode alone.
    const QString prompt =
        ViewStatusText::Prompt(m_input->m_nCommand, m_input->m_bInputBusy, m_input->m_nLockMode);
    if (m_frame->GetPaneText(0) != prompt)
        m_frame->SetPaneText(0, prompt);
}

// --- Item tips -----------------------------------------------------------------------------------

QString CVELTAView::TipTextAt(const CDPoint& point) const
{
    std::string text;
    // An empty QString means there is no item tip at the point.
    if (!session_.Tips().GetItemTipText(point, text))
        return QString();
    return platform::Cp932ToQString(text);
}

void CVELTAView::SetUpInput()
{
    // Tracking delivers moves with no button held, which the status text and the crosshair need.
    viewport()->setMouseTracking(true);
    // The filter lets eventFilter take wheel events over the scroll bars.
    horizontalScrollBar()->installEventFilter(this);
    verticalScrollBar()->installEventFilter(this);
    // One QTimer per slot; each timeout passes its slot index to BoardInput::OnTimer.
    for (std::size_t i = 0; i < m_timers.size(); ++i) {
        auto* timer = new QTimer(this);
        const int which = static_cast<int>(i);
        connect(timer, &QTimer::timeout, this, [this, which] { m_input->OnTimer(which); });
        m_timers[i] = timer;
    }
    // The focus timer fires once per start; the other slots repeat until KillTimer.
    m_timers[ViewPort::kFocusTimer]->setSingleShot(true);
    m_netFollow = new QTimer(this);
    m_netFollow->setSingleShot(true);
    // Started with 0 ms by the invalidation calls, so FollowNets runs after the current event
    // finishes.
    connect(m_netFollow, &QTimer::timeout, this, [this] { FollowNets(); });
    BoardInput& input = *m_input;
    // Auto-pan is off unless the profile's Sheet/AutoPan value is non-zero.
    input.SetAutoPan(platform::GetProfile().GetInt("Sheet", "AutoPan", 0) != 0);
}

// --- Events --------------------------------------------------------------------------------------

void CVELTAView::mousePressEvent(QMouseEvent* event)
{
    inputView_->MousePress(event);
}

void CVELTAView::mouseReleaseEvent(QMouseEvent* event)
{
    inputView_->MouseRelease(event);
}

void CVELTAView::mouseDoubleClickEvent(QMouseEvent* event)
{
    inputView_->MouseDoubleClick(event);
}

void CVELTAView::mouseMoveEvent(QMouseEvent* event)
{
    // The zoom base sees the move before the board input handles it.
    CZoomView::mouseMoveEvent(event);
    inputView_->MouseMove(event);
}

void CVELTAView::keyPressEvent(QKeyEvent* event)
{
    m_tip.HideTip();
    // Keys the input view does not use go to the scroll area, which scrolls on them.
    if (!inputView_->KeyPress(event))
        CZoomView::keyPressEvent(event);
}

void CVELTAView::wheelEvent(QWheelEvent* event)
{
    // Wheel events reach the scroll area through its viewport: the position is the client's.
    inputView_->HandleWheel(*event, event->position().toPoint());
}

bool CVELTAView::eventFilter(QObject* watched, QEvent* event)
{
    // The wheel over the scroll bars is the view's too (zoom, scroll by the view's rules).
    if (event->type() == QEvent::Wheel &&
        (watched == horizontalScrollBar() || watched == verticalScrollBar())) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        auto* bar = static_cast<QWidget*>(watched);
        // The bar-local position is mapped through global coordinates into viewport coordinates.
        // The event is then consumed, so the bar does not scroll by itself.
        inputView_->HandleWheel(*wheel,
                                viewport()->mapFromGlobal(bar->mapToGlobal(wheel->position().toPoint())));
        return true;
    }
    return CZoomView::eventFilter(watched, event);
}

bool CVELTAView::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // The menu bar never takes F10 from the board. The main window's shortcuts come to the
        // view as keys, so that each is judged by its command's rule when it is pressed, not by
        // the state its action last showed.
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt deliver the key as a key press to the view instead of
        // firing the shortcut.
        if (key->key() == Qt::Key_F10 || BoardInputView::FrameShortcutCommand(*key) != 0) {
            event->accept();
            return true;
        }
    }
    return CZoomView::event(event);
}

void CVELTAView::focusInEvent(QFocusEvent* event)
{
    CZoomView::focusInEvent(event);
    // Only a focus that comes with the click bringing the board back is guarded: a click into a
    // board window that was not the active one, or the return from another program. The focus
    // given back after the program's own dialogs, pop-ups and combos is not.
    bool activating = false;
    // A mouse focus counts only while this board is not the active one; m_bActiveBoard comes from
    // OnActivateView.
    if (event->reason() == Qt::MouseFocusReason)
        activating = !m_bActiveBoard;
    else if (event->reason() == Qt::ActiveWindowFocusReason)
        activating = m_bLeftProgram;
    // The flag is used once, so a later focus does not count as a return again.
    m_bLeftProgram = false;
    m_input->OnSetFocus(activating);
}

void CVELTAView::focusOutEvent(QFocusEvent* event)
{
    // The program lost its activation to another one (none of its own windows, dialogs or pop-ups
    // took it over).
    m_bLeftProgram = event->reason() == Qt::ActiveWindowFocusReason && !QApplication::activeWindow() &&
                     !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
    m_input->OnKillFocus(m_bLeftProgram);
    CZoomView::focusOutEvent(event);
}

int CVELTAView::ExecPopupAt(QMenu& menu, CPoint device)
{
    // device is in viewport pixels and becomes a global screen point for the menu.
    return ExecPopup(menu, viewport()->mapToGlobal(QPoint(device.x, device.y)));
}

int CVELTAView::ExecPopup(QMenu& menu, const QPoint& global)
{
    QAction* chosen = menu.exec(global);
    // The chosen action's data is the result. A dismissed menu gives 0, as does an action without
    // integer data.
    return chosen ? chosen->data().toInt() : 0;
}

// --- ViewSurface ---------------------------------------------------------------------------------

void CVELTAView::SetRepaintEnabled(bool enabled)
{
    // What changed meanwhile is drawn afresh once painting is back.
    if (enabled)
        picture_->InvalidateAll();
    // When painting is turned off, the picture is left as it is until painting is enabled again.
    viewport()->setUpdatesEnabled(enabled);
}

CSize CVELTAView::ClientSize() const
{
    // Comes from the document state's stored client size, not from the viewport itself.
    return CSize(State().ClientWidth(), State().ClientHeight());
}

// --- ViewPort ----------------------------------------------------------------------------------------

CDPoint CVELTAView::DeviceToBoard(CPoint device) const
{
    const QPointF logical = DeviceToLogical(QPointF(device.x, device.y));
    const double scale = session_.GetBoard().GetCoordScale();
    // Example with a scale of 10: logical (1234, 560) gives board (123.4, 56.0).
    return CDPoint(logical.x() / scale, logical.y() / scale);
}

CPoint CVELTAView::BoardToDevice(const CDPoint& board) const
{
    const double scale = session_.GetBoard().GetCoordScale();
    const QPointF p = LogicalToDevice().map(QPointF(board.x * scale, board.y * scale));
    // An item far out (a damaged file's) lies beyond any pixel: held to the integer range.
    return CPoint(platform::TruncateToInt32(std::round(p.x())), platform::TruncateToInt32(std::round(p.y())));
}

CRect CVELTAView::ClientRect() const
{
    return CRect(0, 0, viewport()->width(), viewport()->height());
}

CDRect CVELTAView::VisibleBoardRect() const
{
    // Normalised so left is at most right and top is at most bottom whatever way the mapping turns
    // the axes.
    const QRectF visible = VisibleLogical().normalized();
    const double scale = session_.GetBoard().GetCoordScale();
    return CDRect(visible.left() / scale, visible.top() / scale, visible.right() / scale,
                  visible.bottom() / scale);
}

bool CVELTAView::HasScrollBar(bool vertical) const
{
    const QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
    return bar && bar->isVisible();
}

int CVELTAView::ScrollBarExtent() const
{
    // The style's width for a scroll bar, given whether or not a bar is shown.
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

void CVELTAView::InvalidateAll()
{
    picture_->InvalidateAll();
    // A full repaint schedules a net follow too, just as InvalidateBoardRect does.
    if (!m_netFollow->isActive())
        m_netFollow->start(0);
    viewport()->update();
}

void CVELTAView::ToggleRubberRect(const CRect& rect)
{
    // Toggling the same rectangle again erases it, because the key holds its corners.
    DrawFocusRect(rect.left, rect.top, rect.right, rect.bottom);
}

void CVELTAView::ToggleCrosshair(CPoint device)
{
    const int w = viewport()->width();
    const int h = viewport()->height();
    // The viewport size is taken when the entry is made, and the lines span that width and height.
    ToggleXor(QStringLiteral("crosshair %1 %2").arg(device.x).arg(device.y),
              [device, w, h](platform::DrawContext& dc) {
                  dc.SetMapMode(MM_TEXT);
                  dc.SetViewportOrg(CPoint());
                  dc.SetWindowOrg(CPoint());
                  const platform::Pen oldPen = dc.SelectPen(platform::Pen(PS_SOLID, 1, RGB(255, 255, 255)));
                  dc.MoveTo(CPoint(0, device.y));
                  dc.LineTo(CPoint(w, device.y));
                  dc.MoveTo(CPoint(device.x, 0));
                  dc.LineTo(CPoint(device.x, h));
                  dc.SelectPen(oldPen);
              });
}

bool CVELTAView::IsCrosshairUsed() const
{
    // True only for the drawn square cursor, which is kind 0.
    return m_nCursorKind == 0;
}

bool CVELTAView::IsStatusBarVisible() const
{
    return m_frame && m_frame->IsStatusBarVisible();
}

void CVELTAView::SetPrompt(const std::string& utf8)
{
    if (!m_frame)
        return;
    // Takes UTF-8, whereas tips and part references are converted from CP932.
    const QString text = QString::fromUtf8(utf8.c_str());
    m_prompt = text;
    if (m_frame->GetPaneText(0) != text)
        m_frame->SetPaneText(0, text);
}

void CVELTAView::ShowTip(CPoint device, const std::string& text)
{
    // A tip already shown is hidden first, so the new text starts again at the new point.
    m_tip.HideTip();
    m_tip.SetTipText(platform::Cp932ToQString(text));
    m_tip.StartTip(QPoint(device.x, device.y));
}

void CVELTAView::HideTip()
{
    m_tip.HideTip();
}

void CVELTAView::CapturePointer(bool capture)
{
    // Qt keeps the mouse with the widget a button went down on; nothing more to do.
    (void)capture;
}

CPoint CVELTAView::CursorPoint() const
{
    const QPoint p = CursorPos();
    return CPoint(p.x(), p.y());
}

bool CVELTAView::ScrollLine(int dx, int dy)
{
    bool moved = false;
    // Each axis moves one single step in the sign of its delta, whatever its size: dx 5 moves as
    // far as dx 1. A hidden bar or a zero delta does nothing.
    auto step = [&moved](QScrollBar* bar, int d) {
        if (d == 0 || !bar || !bar->isVisible())
            return;
        const int before = bar->value();
        bar->triggerAction(d > 0 ? QAbstractSlider::SliderSingleStepAdd
                                 : QAbstractSlider::SliderSingleStepSub);
        // The result is true only when a value really changed; at the end of its range a bar stays
        // put.
        moved = moved || bar->value() != before;
    };
    step(horizontalScrollBar(), dx);
    step(verticalScrollBar(), dy);
    return moved;
}

void CVELTAView::ZoomAtDevice(CPoint device, double factor)
{
    const QPointF logical = DeviceToLogical(QPointF(device.x, device.y));
    // The logical point is truncated to integers before ZoomAt.
    ZoomAt(CPoint(static_cast<int>(logical.x()), static_cast<int>(logical.y())), factor, true);
}

void CVELTAView::ZoomAboutCentre(double factor)
{
    ZoomCentre(factor);
}

void CVELTAView::ZoomAction(int mode, CPoint device, CPoint press)
{
    // Both the current and the press point go to the zoom helper in logical units.
    const QPointF at = DeviceToLogical(QPointF(device.x, device.y));
    const QPointF from = DeviceToLogical(QPointF(press.x, press.y));
    zoom_->DoZoomAction(CPoint(static_cast<int>(at.x()), static_cast<int>(at.y())), mode,
                        CPoint(static_cast<int>(from.x()), static_cast<int>(from.y())));
}

double CVELTAView::ZoomFactor() const
{
    return State().Scale();
}

void CVELTAView::ViewChanged()
{
    // The trap distance and the stored rect are updated before the full repaint, so both match the
    // new view.
    zoom_->UpdateTrapDistance();
    zoom_->StoreVisibleRect();
    picture_->InvalidateAll();
    viewport()->update();
}

void CVELTAView::StartTimer(int timer, int milliseconds)
{
    // Out-of-range timer slots are ignored. QTimer::start restarts a timer that is already
    // running.
    if (timer < 0 || timer >= static_cast<int>(m_timers.size()))
        return;
    m_timers[static_cast<std::size_t>(timer)]->start(milliseconds);
}

void CVELTAView::KillTimer(int timer)
{
    if (timer < 0 || timer >= static_cast<int>(m_timers.size()))
        return;
    m_timers[static_cast<std::size_t>(timer)]->stop();
}

void CVELTAView::ShowPopup(CPoint device, const PopupChoice& choice)
{
    inputView_->ShowPopup(device, choice);
}

bool CVELTAView::RunCommand(int id)
{
    // View commands come first; layer save and restore is handled only on this path.
    if (OnViewCommand(id))
        return true;
    if (id == ID_LAYER_SAVE_RESTORE) {
        session_.LayerStates().OnLayerSaveRestore();
        return true;
    }
    return false;
}

void CVELTAView::MakeDocumentCurrent()
{
    if (m_frame)
        m_frame->MakeDocumentCurrent();
}

// --- Keyboard commands: the window's side of the single keys --------------------------------------

void CVELTAView::ToggleRelative()
{
    // Flips between 0 and 1, which ShowStatusText passes on as the relative flag.
    m_bRelative = m_bRelative ? 0 : 1;
}

void CVELTAView::PostFrameCommand(int id)
{
    // Posted: the command runs after the key, from the main window's own loop.
    if (m_frame)
        m_frame->PostCommand(id);
}

int CVELTAView::ZoomPercent() const
{
    // Without a frame, 20 is returned.
    return m_frame ? m_frame->GetZoomPercent() : 20;
}

int CVELTAView::LineDivision() const
{
    return State().LineDiv();
}

void CVELTAView::ZoomAtBoard(const CDPoint& point, double factor)
{
    const double scale = session_.GetBoard().GetCoordScale();
    // Board coordinates times the scale are truncated toward zero. With a scale of 10, a dx of
    // 0.25 scrolls 2 logical units.
    ZoomAt(CPoint(static_cast<int>(point.x * scale), static_cast<int>(point.y * scale)), factor, true);
}

bool CVELTAView::MoveCursorToBoard(const CDPoint& point)
{
    const double scale = session_.GetBoard().GetCoordScale();
    return MoveCursorToPoint(CPoint(static_cast<int>(point.x * scale), static_cast<int>(point.y * scale)));
}

void CVELTAView::ScrollByBoard(double dx, double dy)
{
    const double scale = session_.GetBoard().GetCoordScale();
    ScrollByLogical(static_cast<int>(dx * scale), static_cast<int>(dy * scale), false);
}

void CVELTAView::ToggleCaption()
{
    if (m_frame)
        m_frame->ToggleCaption();
}

// --- Document updates and activation -------------------------------------------------------------

void CVELTAView::OnUpdate(UpdateHint hint, const CDRect* area, CItemBase* object)
{
    switch (hint) {
    case UpdateHint::RepaintItem:
        // With no object the whole view is repainted; a sheet repaints its bounds.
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
        // Same scroll extent as OnInitialUpdate, followed by a stored rect and a full repaint.
        const CDSize size = session_.GetBoard().GetBoardSize();
        const int scale = session_.GetBoard().GetCoordScale();
        SetZoomSizes(platform::TruncateToInt32(size.cx * scale), platform::TruncateToInt32(size.cy * scale),
                     10, 10);
        zoom_->StoreVisibleRect();
        InvalidateAll();
        return;
    }
    case UpdateHint::RepaintAll:
        InvalidateAll();
        return;
    case UpdateHint::RepaintArea:
        // With no area given, the document state's repaint rect is used.
        InvalidateBoardRect(area ? *area : session_.State().GetRepaintRect());
        return;
    }
}

void CVELTAView::OnActivateView(bool activate)
{
    m_bActiveBoard = activate;
    // The net timer stops on both activation and deactivation; a deactivated view keeps it
    // stopped.
    KillTimer(ViewPort::kNetTimer);
    m_input->m_bNetTimer = false;
    if (!activate)
        return;
    // Layer lists and the turret combo are rebuilt for this board; the flag is false only while
    // via input is the command.
    session_.GetBoard().BuildLayerLists();
    session_.ToolBar().FillTurretCombo(m_input->m_nCommand != ID_INPUT_VIA);
    if (!m_input->m_bNetsHidden) {
        // The old rubber area is repainted before the net file is reloaded and the lines are
        // remade, then the new area.
        InvalidateBoardRect(session_.Nets().GetRubberRect());
        session_.Nets().ReloadNetFile(false);
        session_.Nets().MakeRubberLines();
        // A board without nets yet keeps the display on for the nets read later.
        m_input->m_bShowNets = session_.Nets().IsNetsOn();
        InvalidateBoardRect(session_.Nets().GetRubberRect());
    } else {
        // Hidden nets still reload the file, but nothing is repainted.
        session_.Nets().ReloadNetFile(false);
    }
    // The check restarts on every activation, so the ten-second period counts from this moment.
    StartTimer(ViewPort::kNetTimer, kNetCheckMilliseconds);
    m_input->m_bNetTimer = true;
}
