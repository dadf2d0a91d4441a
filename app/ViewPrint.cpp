// Printing the board: the print dialog's choices, the printer's paper and orientation, the page's
// window origin in hundredths of a millimetre and the drawing of each page's layers.

#include "app/ViewPrint.h"

#include "app/BoardInputState.h"
#include "app/PaperSize.h"
#include "app/ViewDrawing.h"
#include "app/ViewPrintDialog.h"
#include "app/ViewSurface.h"
#include "document/DocumentState.h"
#include "document/board/Board.h"
#include "document/parts/PlacedParts.h"
#include "document/select/GridSnap.h"
#include "document/select/Selection.h"
#include "document/tables/OutputSections.h"
#include "model/draw/NetPainter.h"
#include "model/draw/SheetPainter.h"
#include "model/net/Net.h"
#include "model/services/Records.h"
#include "model/sheet/Sheet.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/qt/QPainterDrawContext.h"
#include "platform/qt/QtText.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>
#include <memory>
#include <optional>

namespace {

// Grey printing swaps this layer colour for the board's grey level when drawing parts. Only the
// low 24 bits are compared.
constexpr COLORREF kPrintWhite = RGB(255, 255, 255);
// DrawPrinted visits each single-bit kind 1, 2, 4 … up to and including this value.
constexpr int kLastKind = KIND_TER;

// Rounded a * b / c, as the platform's MulDiv.
int MulDiv(int a, int b, int c)
{
    // A zero divisor returns −1 instead of dividing. Example: MulDiv(100, 2540, 600) is 423.33,
    // rounded to 423.
    if (c == 0)
        return -1;
    // The product is taken in double, so a * b cannot overflow int before the division.
    return static_cast<int>(std::llround(static_cast<double>(a) * b / c));
}

// Every print failure in this file is reported through this box, with the program's caption.
void Tell(const char* utf8)
{
    platform::MessageBox(platform::JLiteral(utf8), platform::GetAppCaption(), 0);
}

// Where a job without a printer writes: beside the board and named after it, or in the home
// folder for a board not saved yet.
QString PdfFileFor(const std::string& path, const std::string& title)
{
    // A saved board gives its folder and its base name with ".pdf". completeBaseName drops only
    // the last suffix, so "a.b.c" becomes "a.b.pdf".
    if (!path.empty()) {
        const QFileInfo board(platform::Cp932ToQString(path));
        return board.absoluteDir().filePath(board.completeBaseName() + QStringLiteral(".pdf"));
    }
    // An unsaved board uses the title's base name, or a fixed name when that is empty, in the home
    // folder.
    QString name = QFileInfo(platform::Cp932ToQString(title)).completeBaseName();
    if (name.isEmpty())
        name = QStringLiteral("VELTA");
    return QDir::home().filePath(name + QStringLiteral(".pdf"));
}

} // namespace

ViewPrint::ViewPrint(ViewSurface& view, const BoardInputState& input, ViewDrawing& drawing, Board& board,
                     Selection& select, PlacedParts& parts, const GridSnap& snap, OutputSections& output,
                     const DocumentState& document)
    : view_(view), input_(input), drawing_(drawing), board_(board), select_(select), parts_(parts),
      snap_(snap), output_(output), document_(document)
{
}

// The choice starts from the stored orientation and paper, with one page of displayed layers.
// Without a dialog it is used as is, and the stored settings are not written back.
bool ViewPrint::OnFilePrint(bool preview)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // With no printer installed the job goes to a PDF file through Qt's own output.
    const bool toPdf = info.isNull();
    QPrinter printer(info, QPrinter::HighResolution);
    if (toPdf) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PdfFileFor(document_.GetDocPathName(), document_.GetDocTitle()));
    }
    tagPRINTSET settings;
    output_.ReadPrintSettings(settings);
    ViewPrintChoice choice;
    choice.portrait = settings.portrait;
    choice.paperCode = settings.paperCode;
    // Once the dialog accepts, the edited settings are written back to the output sections and
    // reloaded before the printer is set up.
    if (m_printDialog) {
        if (!m_printDialog->Run(settings, preview, choice))
            return false;
        output_.WritePrintSettings(settings);
        output_.LoadPrintSettings();
    }
    printer.setPageOrientation(choice.portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    // Paper code 0 keeps the printer's own paper. A code PageSizeOf cannot map is reported as
    // unsupported.
    if (choice.paperCode > 0) {
        const std::optional<QPageSize> size = PageSizeOf(choice.paperCode);
        // A PDF page takes any paper.
        bool supported = toPdf && size;
        // Once set, supported stays true. The loop adds a match by page-size id against each size
        // the printer lists.
        for (const QPageSize& s : info.supportedPageSizes())
            supported = supported || (size && s.id() == size->id());
        if (supported)
            printer.setPageSize(*size);
        else
            Tell("プリンターが用紙サイズに対応していません");
    }
    // PrintTo and every preview repaint read this. It replaces any choice given earlier with
    // SetPrintChoice.
    m_lastChoice = choice;
    if (preview) {
        QPrintPreviewDialog dialog(&printer, &view_.Widget());
        // The preview may ask for its pages more than once, and each request runs a full PrintTo
        // with the stored choice. The preview path returns true whatever the user does in it.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &view_.Widget(),
                         [this](QPrinter* p) { PrintTo(*p); });
        dialog.exec();
        return true;
    }
    // The PDF file is named in the system's print dialog, which the printer has no need of.
    if (toPdf && m_printDialog && !m_printDialog->ChooseOutput(printer))
        return false;
    // Both the printer path and the PDF path that passed ChooseOutput end here.
    return PrintTo(printer);
}

// The paper size is applied without checking it against the printer's list, unlike OnFilePrint.
bool ViewPrint::PrintDirect()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        Tell("使用できるプリンターがありません");
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    const tagPRINTSET& settings = board_.GetPrintValues();
    printer.setPageOrientation(settings.portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    if (const std::optional<QPageSize> size = PageSizeOf(settings.paperCode))
        printer.setPageSize(*size);
    // The reset gives one page of displayed layers. Only the orientation is kept from the
    // settings, since the paper was already set on the printer.
    m_lastChoice = ViewPrintChoice{};
    m_lastChoice.portrait = settings.portrait;
    return PrintTo(printer);
}

void ViewPrint::SetPrintChoice(const ViewPrintChoice& choice)
{
    m_lastChoice = choice;
}

bool ViewPrint::PrintTo(QPrinter& printer)
{
    const ViewPrintChoice choice = m_lastChoice;
    QPainter painter;
    if (!painter.begin(&printer)) {
        Tell(printer.outputFormat() == QPrinter::PdfFormat ? "PDFファイルに書き込めません"
                                                           : "印刷を開始できません");
        return false;
    }
    // The window shows nothing new while the job draws.
    view_.SetRepaintEnabled(false);
    // A page count below 1 still prints one page.
    const int pages = std::max(1, choice.pageCount);
    bool pageLists = false;
    const QPageLayout layout = printer.pageLayout();
    const int dpiX = printer.logicalDpiX();
    const int dpiY = printer.logicalDpiY();
    const QRect paint = layout.paintRectPixels(printer.resolution());
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            printer.newPage();
        // The layer list always ends with a −1 mark, and the bare {−1} means the displayed layers.
        // A page's own list is taken only when it is non-empty and does not start with −1, so {3,
        // 5} becomes {3, 5, −1}.
        m_printLayers = {-1};
        const std::size_t index = static_cast<std::size_t>(page - 1);
        if (index < choice.pageLayers.size() && !choice.pageLayers[index].empty() &&
            choice.pageLayers[index].front() != -1) {
            m_printLayers = choice.pageLayers[index];
            m_printLayers.push_back(-1);
            // Records that at least one page printed an explicit layer list, so the part bounds
            // are reset after the job.
            pageLists = true;
        }
        platform::QPainterDrawContext dc(&painter, platform::QPainterDrawContext::Printing);
        // In MM_HIMETRIC one unit is 0.01 mm. Board millimetres are therefore multiplied by 100,
        // and device pixels by 2540 per inch of dpi.
        dc.SetMapMode(MM_HIMETRIC);
        // The board is scaled about the user origin and moved by the print offset.
        const tagPRINTSET& print = board_.GetPrintValues();
        const CDPoint origin = board_.GetUserOrigin();
        // Example: user origin x 10 mm, scale 2.0 and a[0] 5 give 10 × 1.0 × 100 − 500 = 500.
        int X = static_cast<int>(origin.x * (print.scale - 1.0) * 100.0) - print.a[0] * 100;
        const int Y = static_cast<int>(origin.y * (print.scale - 1.0) * 100.0) - print.a[1] * 100;
        // The painter's origin is the printable area's corner; the physical offsets are the page
        // layout's margins.
        int ox = paint.left();
        // The y origin is the printable area's bottom edge, i.e. its top plus its height.
        const int oy = paint.top() + paint.height();
        // A non-zero b[2] mirrors the page: the x origin moves to the negated far edge and X flips
        // sign. With left 100 and width 4800, ox becomes −4900.
        if (print.b[2] != 0) {
            ox = -(paint.width() + ox);
            X = -X;
        }
        // At 600 dpi an offset of 100 pixels becomes 423 hundredths of a millimetre, before X or Y
        // is added.
        dc.SetWindowOrg(CPoint(MulDiv(ox, 2540, dpiX) + X, MulDiv(oy, 2540, dpiY) + Y));
        // The trailing −1 is dropped. For {−1} this leaves an empty list, and DrawPrinted then
        // draws the displayed layers.
        std::vector<int> layers(m_printLayers.begin(), m_printLayers.end() - 1);
        DrawPrinted(dc, layers);
    }
    painter.end();
    if (pageLists)
        parts_.ResetPartBoundRects(SheetSet::AllThree);
    view_.SetRepaintEnabled(true);
    m_bPrinting = 0;
    return true;
}

// Draws one page. IsPrinting answers true from here until the end of this method.
void ViewPrint::DrawPrinted(platform::QPainterDrawContext& dc, const std::vector<int>& pageLayers)
{
    m_bPrinting = 1;
    const tagPRINTSET& print = board_.GetPrintValues();
    // A print scale of 1.5 becomes a coordinate scale of 150.
    dc.SetCoordScale(static_cast<int>(print.scale * 100.0));
    // The previous background mode is restored once the page is drawn.
    const int previousBk = dc.SetBkMode(TRANSPARENT);
    const int grey = board_.GetGreyLevel();
    // −1 turns grey printing off.
    dc.SetPrintGrey(board_.IsGreyPrint() ? grey : -1);
    // The sheet at index LAYER_MAX is passed to MirrorPrintSheet here and again after the nets are
    // drawn. The layers between are drawn against it as it stands at that point.
    CSheet* viaParts = board_.GetBoardSheet(LAYER_MAX);
    select_.MirrorPrintSheet(viaParts);

    std::vector<int> layers = pageLayers;
    // With no page list, the displayed layers are taken from the back of the display list to its
    // front.
    if (layers.empty()) {
        const auto& list = board_.GetDisplayList();
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (board_.GetLayer(it->second).display)
                layers.push_back(it->second);
        }
    }
    // Read for each page. A value of 2 sets draw class 4 on every layer, 1 does so only where bit
    // 0x2 is clear, and any other value keeps each layer's class.
    const int paint = platform::GetProfile().GetInt("Printer", "Paint", 0);
    for (int layer : layers) {
        // Skips the −1 mark and any value outside the board's layers that a page list may hold.
        if (layer < 0 || layer >= LAYER_MAX)
            continue;
        CSheet* source = board_.GetBoardSheet(layer);
        // A copy of the layer, with the layer's own record (its mirror byte mirrors texts as on the
        // screen), mirrored for mirror printing and drawn with the class printing asks for.
        CSheet copy(source->GetWLayer(), source->GetType(), source->GetLayerNo(), &board_);
        copy.SetLayer(source->GetLayer());
        // The kinds are single bits (1, 2, 4 …), and every item of each kind is added to the copy.
        for (int kind = 1; kind <= kLastKind; kind <<= 1) {
            for (POSITION pos = source->GetFirstItemPos(kind); pos;)
                copy.StoreCopy(*source->GetNextItem(kind, pos));
        }
        select_.MirrorPrintSheet(&copy);
        tagLAYER record = copy.GetLayer();
        if (paint == 2 || (paint == 1 && !(record.drawClass & 0x2)))
            record.drawClass = 4;
        copy.SetLayer(record);
        SheetPainter(copy).Draw(&dc);
        // While the via and part sheet is displayed, parts are drawn against every printed layer's
        // copy.
        if (viaParts && viaParts->GetLayer().display) {
            COLORREF colour = RGB(0, 0, 0);
            // With grey printing and grey level 128, a white layer draws its parts in RGB(128,
            // 128, 128) and any other layer in its own colour. Without grey printing the parts are
            // black.
            if (board_.IsGreyPrint())
                colour = (record.color & 0xFFFFFF) == kPrintWhite ? RGB(grey, grey, grey) : record.color;
            drawing_.DrawPartsOn(dc, *viaParts, copy, colour, 1);
        }
    }
    // Nets are drawn once, over all layers, and only while the view's input state shows them.
    if (input_.m_bShowNets) {
        for (const auto& net : board_.GetNets())
            NetPainter(*net).Draw(&dc);
    }
    select_.MirrorPrintSheet(viaParts);
    // A non-zero b[3] adds the grid dots over the whole clip area.
    if (print.b[3] != 0) {
        // The grid across the printed page, in the print scale.
        const CRect clip = dc.GetClipBox();
        QRectF area = QRectF(QPointF(clip.left, clip.top), QPointF(clip.right, clip.bottom)).normalized();
        const bool mirrored = print.b[2] != 0;
        // Mirroring flips the x range: −10..50 becomes −50..10.
        if (mirrored)
            area = QRectF(QPointF(-area.right(), area.top()), QPointF(-area.left(), area.bottom()));
        ViewDrawing::DrawGridDots(dc, snap_.GetGridPhase(-1), dc.GetCoordScale(), area, Qt::black, 1,
                                  mirrored);
    }
    dc.SetBkMode(previousBk);
    m_bPrinting = 0;
}
