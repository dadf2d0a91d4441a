#pragma once
// The board view of one document window: paints the board (see ViewDrawing), keeps the XOR
// overlay of rubber bands and markers, writes the status panes and serves the input machine as
// its ViewPort. Its commands it hands to the classes it owns: zoom and display ranges (ViewZoom),
// edit (ViewEdit), table and display (ViewTable, ViewDisplay), pictures for the clipboard
// (ViewClipboard), printing (ViewPrint) and the input glue of the Qt events (BoardInputView).

#include "app/BoardInput.h"
#include "app/BoardInputWindow.h"
#include "app/ToolTip2.h"
#include "app/ViewCommands.h"
#include "app/ZoomView.h"
#include "document/UpdateHint.h"
#include "model/geometry/DPoint.h"
#include "model/geometry/DRect.h"
#include "model/services/Records.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class BoardInputView;
class BoardPicture;
class BoardSession;
class CItemBase;
class QMenu;
class QTimer;
class ViewClipboard;
class ViewDisplay;
class ViewDrawing;
class ViewEdit;
class ViewFrame;
class ViewPrint;
class ViewTable;
class ViewZoom;

namespace platform {
class DrawContext;
class QPainterDrawContext;
} // namespace platform

class CVELTAView : public CZoomView, public ViewCommands, public BoardInputWindow
{
    Q_OBJECT

public:
    explicit CVELTAView(BoardSession& session, QWidget* parent = nullptr);
    ~CVELTAView() override;

    // The editing session of the document the view shows.
    BoardSession& Session() const { return session_; }
    void SetFrame(ViewFrame* frame) { m_frame = frame; }
    ViewFrame* GetFrame() const override { return m_frame; }

    // The cursor of the environment setting "Sheet"/"Cursor": 0 the arrow, 1 the cross, others the
    // program's own cursor with the crosshair drawn across the view.
    void ApplyCursorSetting();
    int CursorKind() const { return m_nCursorKind; }

    // Zoom sizes from the board, then the stored view; creates the tip window.
    void OnInitialUpdate();

    // --- The frame's commands (zoom, display ranges, pictures, printing).
    bool OnViewCommand(int id) override;
    bool OnUpdateViewCommand(int id, bool& enabled, bool& checked) override;
    bool StoreVisibleRect(CDRect& rect) override;
    void ShowStoredView() override;

    // The input machine of the view's mouse, wheel and keys.
    BoardInput& Input() { return *m_input; }
    // The classes the view hands its commands to.
    ViewDrawing& Drawing() { return *drawing_; }
    BoardInputView& InputView() { return *inputView_; }
    ViewEdit& Edit() { return *edit_; }
    ViewDisplay& Display() { return *display_; }
    ViewTable& Table() { return *table_; }
    ViewClipboard& Clipboard() { return *clipboard_; }
    ViewPrint& Print() { return *print_; }
    ViewZoom& Zoom() { return *zoom_; }

    // --- ViewSurface: the helpers' side of the window (also the input side's popup parent).
    QWidget& Widget() override { return *this; }
    void SetRepaintEnabled(bool enabled) override;
    void PrepareDC(platform::DrawContext& dc) const override { CZoomView::PrepareDC(dc); }
    CSize ClientSize() const override;
    void FitToWindow() override { CZoomView::FitToWindow(); }
    void CenterOnLogical(int x, int y) override { CZoomView::CenterOnLogical(x, y); }
    void ZoomAt(CPoint logical, double factor, bool moveCursor) override
    {
        CZoomView::ZoomAt(logical, factor, moveCursor);
    }
    void ZoomRect(int x1, int y1, int x2, int y2) override { CZoomView::ZoomRect(x1, y1, x2, y2); }
    void WholeView() override { CZoomView::WholeView(); }
    void PreviousView() override { CZoomView::PreviousView(); }
    bool MoveCursorToPoint(CPoint logical) override { return CZoomView::MoveCursorToPoint(logical); }

    // --- ViewPort.
    CDPoint DeviceToBoard(CPoint device) const override;
    CPoint BoardToDevice(const CDPoint& board) const override;
    CRect ClientRect() const override;
    CDRect VisibleBoardRect() const override;
    bool HasScrollBar(bool vertical) const override;
    int ScrollBarExtent() const override;
    void InvalidateAll() override;
    void ToggleRubberRect(const CRect& rect) override;
    void ToggleCrosshair(CPoint device) override;
    bool IsCrosshairUsed() const override;
    bool IsStatusBarVisible() const override;
    void SetPrompt(const std::string& utf8) override;
    void ShowTip(CPoint device, const std::string& text) override;
    void HideTip() override;
    void CapturePointer(bool capture) override;
    CPoint CursorPoint() const override;
    bool ScrollLine(int dx, int dy) override;
    void ZoomAtDevice(CPoint device, double factor) override;
    void ZoomAboutCentre(double factor) override;
    void ZoomAction(int mode, CPoint device, CPoint press) override;
    double ZoomFactor() const override;
    void ViewChanged() override;
    void StartTimer(int timer, int milliseconds) override;
    void KillTimer(int timer) override;
    void ShowPopup(CPoint device, const PopupChoice& choice) override;
    bool RunCommand(int id) override;
    void MakeDocumentCurrent() override;

    // Board rectangle (millimetres) to repaint, grown by 3 pixels.
    void InvalidateBoardRect(const CDRect& rect) override;

    // The input machine's command, saved and restored around the zoom modes.
    void SaveCommand();
    void RestoreCommand();
    void RestoreInputCommand();
    int GetCommand() const;
    void SetCommand(int command);
    bool IsZoomWindow() const;

    // Status panes from the cursor's board position (millimetres).
    void ShowStatusText(const CDPoint& cursor) override;
    void ShowPrompt();

    // Input queries on the current layer (points in millimetres): whether b lies on the same pad
    // or via as a (same) or on another one (!same); whether p lies on copper of a wiring layer
    // (1-based index into the wiring-layer list).
    bool IsSamePad(const CDPoint& a, const CDPoint& b, bool same) override;
    bool IsOnCopper(int wiringIndex, const CDPoint& p) override;

    // --- XOR overlay: each call toggles the figure; drawing it twice takes it away.
    // Rubber rectangle in client pixels.
    void DrawFocusRect(int l, int t, int r, int b);
    // The selection drawn by XOR (mode as DrawSelectionXor).
    void ToggleSelectionXor(int mode);
    int XorCount() const { return static_cast<int>(m_xor.size()); }

    bool IsPrinting() const;

    // --- Item tips: the text the document gives for a board point (millimetres).
    CToolTip2& Tip() { return m_tip; }
    QString TipTextAt(const CDPoint& point) const;

    // Prints without the dialog, with the board's print settings, to the default printer.
    bool PrintDirect() override;

    // --- BoardInputWindow: a popup menu at a client point, run by ExecPopup.
    int ExecPopupAt(QMenu& menu, CPoint device) override;
    // Runs a popup menu at a global position; the chosen command id or 0 (tests replace it).
    virtual int ExecPopup(QMenu& menu, const QPoint& global);

protected:
    // A print job is drawing: screen paints draw nothing meanwhile.
    void SetPrinting(bool printing);
    void OnDraw(platform::QPainterDrawContext& dc) override;
    void ViewMoved() override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    // --- Input: Qt events into the input machine's terms.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct XorEntry
    {
        QString key;
        std::function<void(platform::DrawContext&)> draw;
    };
    void ToggleXor(const QString& key, std::function<void(platform::DrawContext&)> draw);
    void PaintXor(platform::QPainterDrawContext& dc);

    BoardSession& session_; // the document's; the child frame owns the document and the view
    ViewFrame* m_frame = nullptr;

    std::uint8_t m_bRelative = 0;
    CToolTip2 m_tip;
    int m_nCursorKind = 0;
    QString m_strRefPrefix = QStringLiteral("U");
    QString m_strRefSuffix;
    int m_nRefNumber = 0;

    std::vector<XorEntry> m_xor;
    // The board as last drawn: a paint draws only what went stale, then the overlay over it.
    std::unique_ptr<BoardPicture> picture_;
    std::unique_ptr<BoardInput> m_input;
    std::unique_ptr<ViewDrawing> drawing_;
    std::unique_ptr<ViewEdit> edit_;
    std::unique_ptr<ViewDisplay> display_;
    std::unique_ptr<ViewTable> table_;
    std::unique_ptr<ViewClipboard> clipboard_;
    std::unique_ptr<ViewPrint> print_;
    std::unique_ptr<ViewZoom> zoom_;
    std::unique_ptr<BoardInputView> inputView_; // given the zoom, so made after it
    // The focus guard, edge pan and net-file timers (ViewPort::Timer order).
    std::array<QTimer*, 3> m_timers{};
    // Every edit repaints what it changed; once the events of the user's action are handled, the
    // rubber lines are made again when the board changed, and shown unless F11 hid them.
    QTimer* m_netFollow = nullptr;
    void FollowNets();
    // The frame's active board window is this view's (a click into it does not bring it back).
    bool m_bActiveBoard = false;
    // The focus left for another program: its return is guarded.
    bool m_bLeftProgram = false;
    void SetUpInput();
    QString m_prompt;

    // The print job: page layers by page (1-based index - 1), print settings of the job.
    std::vector<std::vector<int>> m_pageLayers;
    bool m_pagesCarryLayers = false;

    // Keyboard commands: the window's side of the single keys.
public:
    void ToggleRelative() override;
    void PostFrameCommand(int id) override;
    int ZoomPercent() const override;
    int LineDivision() const override;
    void ZoomAtBoard(const CDPoint& point, double factor) override;
    bool MoveCursorToBoard(const CDPoint& point) override;
    void ScrollByBoard(double dx, double dy) override;
    void ToggleCaption() override;
    bool IsRelative() const { return m_bRelative != 0; }
    // A change in the document: an item or sheet (object), the board size, everything, or an area
    // (the document's repaint rectangle when none is given).
    void OnUpdate(UpdateHint hint, const CDRect* area, CItemBase* object);
    // The window became active (lists, combos, nets, the net-file watch) or inactive.
    void OnActivateView(bool activate);
};
