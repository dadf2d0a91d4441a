#pragma once
// The default printer's page, for the page the board's print settings are laid out on.

#include "document/host/PrinterHost.h"

class PrinterAdapter : public PrinterHost
{
public:
    std::optional<PrinterPage> GetDefaultPrinterPage(bool portrait, int paperCode) override;
};
