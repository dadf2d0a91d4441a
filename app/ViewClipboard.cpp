// Pictures of the board for other programs: the client area as an image, and the board or the
// selection as SVG at its real size.

#include "app/ViewClipboard.h"

#include "app/BoardInputCalls.h"
#include "app/BoardInputState.h"
#include "app/ViewDrawing.h"
#include "app/ViewSurface.h"
#include "document/board/Board.h"
#include "document/select/Selection.h"
#include "model/draw/SheetPainter.h"
#include "model/sheet/Sheet.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/qt/QPainterDrawContext.h"
#include "platform/Numbers.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QSvgGenerator>

#include <cmath>

namespace {

// The draw modes handed to the context for a colour and a mono copy; MakeBitmap and MakeMetafile
// both choose between them by the command id.
constexpr int kColourCopy = -3;
constexpr int kMonoCopy = -2;
// The input command under which CanCopyImage still allows a copy while a selection exists.
constexpr int kMoveBasePoint = 22;
// SVG user units per millimetre: hundredths, as the printed page uses.
constexpr int kUnitsPerMm = 100;

// Holds the application's wait cursor for as long as the object lives, so every return path of
// OnCopyImage, the early one after a failed bitmap included, restores it; copying is deleted so
// one set is never restored twice.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

ViewClipboard::ViewClipboard(ViewSurface& view, BoardInputState& input, BoardInputCalls& calls,
                             ViewDrawing& drawing, Board& board, Selection& select)
    : view_(view), input_(input), calls_(calls), drawing_(drawing), board_(board), select_(select)
{
}

// Bitmap ids are allowed only with nothing selected; the other ids also while the input command is
// kMoveBasePoint.
bool ViewClipboard::CanCopyImage(int id) const
{
    const bool empty = select_.IsSelectionEmpty();
    if (id == ID_COPY_BITMAP || id == ID_COPY_BITMAP_MONO)
        return empty;
    return empty || input_.m_nCommand == kMoveBasePoint;
}

// Returns a null image when the client area is empty or the image cannot be made; OnCopyImage
// reports that instead of setting the clipboard.
QImage ViewClipboard::MakeBitmap(int id)
{
    const CSize client = view_.ClientSize();
    const QSize size(client.cx, client.cy);
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    // Mono copies start on white, colour copies on black, the same choice MakeMetafile makes for
    // its background.
    image.fill(id == ID_COPY_BITMAP_MONO ? Qt::white : Qt::black);
    QPainter painter(&image);
    platform::QPainterDrawContext dc(&painter, platform::QPainterDrawContext::Batched);
    dc.SetDrawMode(id == ID_COPY_BITMAP_MONO ? kMonoCopy : kColourCopy);
    // The view's own mapping, so the image shows exactly the zoom and scroll position on screen.
    view_.PrepareDC(dc);
    drawing_.DrawBoard(dc);
    return image;
}

// The whole board when nothing is selected or shift is held, otherwise the bounds of the
// selection's items, both in integer logical units of the board's coordinate scale.
CRect ViewClipboard::MetafileRect(bool shift) const
{
    const int scale = board_.GetCoordScale();
    CRect rect;
    if (select_.IsSelectionEmpty() || shift) {
        const CDSize size = board_.GetBoardSize();
        rect = CDRect(0.0, 0.0, size.cx, size.cy).IntRect(scale);
    } else {
        rect = select_.GetItemsRect(SheetSet::Selection).IntRect(scale);
    }
    return rect;
}

QByteArray ViewClipboard::MakeMetafile(int id, bool shift, CRect* picture)
{
    QByteArray bytes;
    const CRect rect = MetafileRect(shift);
    // At least 1, so a zero coordinate scale cannot divide unitsPerLogical by zero.
    const int scale = std::max(1, board_.GetCoordScale());
    // Sides in doubles: a selection out to the ends of the integer range spans more than an int.
    const double width = std::abs(static_cast<double>(rect.right) - rect.left);
    const double height = std::abs(static_cast<double>(rect.bottom) - rect.top);
    // The picture keeps the board's real size: logical units become hundredths of a millimetre.
    const double unitsPerLogical = static_cast<double>(kUnitsPerMm) / scale;
    // Example: scale 1000 and a rectangle 100000 units wide give 100000 × 0.1 = 10000 SVG units,
    // 100 mm; an empty rectangle still yields a 1 × 1 picture.
    const QSize svgSize(std::max(1, platform::TruncateToInt32(std::ceil(width * unitsPerLogical))),
                        std::max(1, platform::TruncateToInt32(std::ceil(height * unitsPerLogical))));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setTitle(QStringLiteral("VELTA"));
    svg.setDescription(QStringLiteral("VELTA"));
    // 25.4 mm per inch × 100 units per mm = 2540 units per inch, so the declared size reads as
    // hundredths of a millimetre.
    svg.setResolution(static_cast<int>(std::lround(25.4 * kUnitsPerMm)));
    svg.setSize(svgSize);
    svg.setViewBox(QRect(QPoint(0, 0), svgSize));
    {
        QPainter painter(&svg);
        platform::QPainterDrawContext dc(&painter);
        // Y upward, the rectangle's upper edge at the top of the picture.
        dc.SetMapMode(MM_ANISOTROPIC);
        // Scale logical units map to 100 picture units with y negated, so board y grows upward;
        // the window origin puts the rectangle's left and larger-y edge at picture (0,0). Example:
        // with top 80000 and bottom 0 at scale 1000, top maps to y 0 and bottom to y 8000.
        dc.SetWindowExt(CSize(scale, scale));
        dc.SetViewportExt(CSize(kUnitsPerMm, -kUnitsPerMm));
        dc.SetWindowOrg(CPoint(std::min(rect.left, rect.right), std::max(rect.top, rect.bottom)));
        dc.SetViewportOrg(CPoint());
        const bool mono = id == ID_COPY_METAFILE_MONO;
        // The profile value defaults to 1; only an explicit 0 leaves the picture without a
        // background.
        if (platform::GetProfile().GetInt("FileSave", "EMFBackDraw", 1) != 0)
            painter.fillRect(QRect(QPoint(0, 0), svgSize), mono ? Qt::white : Qt::black);
        dc.SetDrawMode(mono ? kMonoCopy : kColourCopy);
        dc.SetCoordScale(scale);
        const int previousBk = dc.SetBkMode(TRANSPARENT);
        const bool selection = !select_.IsSelectionEmpty();
        CSheet* viaParts = selection ? board_.GetSelectionSheet(LAYER_MAX) : board_.GetBoardSheet(LAYER_MAX);
        const auto& list = board_.GetDisplayList();
        // The display list read from its end, the same bottom-up order the screen draws in, so
        // later layers paint over earlier ones.
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            const int layer = it->second;
            CSheet* sheet = selection ? board_.GetSelectionSheet(layer) : board_.GetBoardSheet(layer);
            if (!sheet)
                continue;
            SheetPainter(*sheet).Draw(&dc);
            // The parts on the layer as the screen draws them (on the board's sheet of the layer).
            if (viaParts)
                drawing_.DrawPartsOn(dc, *viaParts, *board_.GetBoardSheet(layer),
                                     SheetPainter(*sheet).GetColor(dc), 0);
        }
        dc.SetBkMode(previousBk);
    }
    buffer.close();
    if (picture)
        *picture = rect;
    return bytes;
}

// Bitmap ids put an image on the clipboard, metafile ids put SVG data, any other id does nothing.
void ViewClipboard::OnCopyImage(int id, bool shift)
{
    const WaitCursor wait;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (id == ID_COPY_BITMAP || id == ID_COPY_BITMAP_MONO) {
        const QImage image = MakeBitmap(id);
        if (image.isNull()) {
            platform::MessageBox("Cannot make bitmap", platform::GetAppCaption(), 0);
            return;
        }
        clipboard->setImage(image);
        return;
    }
    if (id != ID_COPY_METAFILE && id != ID_COPY_METAFILE_MONO)
        return;
    // Taken before the copy, because the selection decides both the rectangle and the sheets
    // MakeMetafile draws.
    const bool hadSelection = !select_.IsSelectionEmpty();
    auto* mime = new QMimeData; // the clipboard takes it
    mime->setData(QStringLiteral("image/svg+xml"), MakeMetafile(id, shift));
    clipboard->setMimeData(mime);
    if (hadSelection) {
        // The selection goes back onto the board.
        select_.MoveSetItems(SheetSet::Selection, SheetSet::Board, true, false);
        calls_.RestoreInputCommand();
        view_.InvalidateAll();
    }
}
