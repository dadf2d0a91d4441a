/*
 * Measures the default printer's page for a given orientation and paper code, in the printer's
 * high-resolution pixels, with the margins and the logical DPI.
 */
#include "app/host/PrinterAdapter.h"

#include "app/PaperSize.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

std::optional<PrinterPage> PrinterAdapter::GetDefaultPrinterPage(bool portrait, int paperCode)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // With no default printer there is no page to report.
    if (info.isNull())
        return std::nullopt;
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setPageOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    // A paper code that PageSizeOf has no size for leaves the printer's own page size.
    if (const std::optional<QPageSize> size = PageSizeOf(paperCode))
        printer.setPageSize(*size);
    PrinterPage page;
    // The full rectangle gives the sheet's size, and the paint rectangle gives the printable area
    // and its offset from the sheet's corner, both at the printer's resolution.
    const QRect full = printer.pageLayout().fullRectPixels(printer.resolution());
    const QRect paint = printer.pageLayout().paintRectPixels(printer.resolution());
    page.pageWidth = full.width();
    page.pageHeight = full.height();
    page.offsetX = paint.left();
    page.offsetY = paint.top();
    page.printableWidth = paint.width();
    page.printableHeight = paint.height();
    page.dpiX = printer.logicalDpiX();
    page.dpiY = printer.logicalDpiY();
    return page;
}
