#pragma once
// The default printer, for the page the board's print settings are laid out on.

#include <optional>

// The default printer's page in device pixels, for a given orientation and paper.
struct PrinterPage
{
    int pageWidth = 0; // physical page
    int pageHeight = 0;
    int offsetX = 0; // physical offset of the printable area from the page's top-left corner
    int offsetY = 0;
    int printableWidth = 0; // printable area
    int printableHeight = 0;
    int dpiX = 0; // pixels per inch
    int dpiY = 0;
};

class PrinterHost
{
public:
    virtual ~PrinterHost() = default;

    // The default printer's page set to the orientation and paper code (0 leaves the paper); none
    // when there is no printer.
    virtual std::optional<PrinterPage> GetDefaultPrinterPage(bool portrait, int paperCode) = 0;
};
