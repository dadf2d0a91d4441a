#pragma once
// The sections of the board settings file for the manufacturing output, printing, the hole chart,
// the design-rule check and the part list: each read into and written from its settings record.
// It owns nothing; the print values and the printed page it works out are the document's.

#include "document/host/HostLink.h"
#include "document/settings/OutputSettings.h"

class Board;
class BoardTables;
class BoardViewsHost;
class DocumentState;
class PrinterHost;

class OutputSections
{
public:
    OutputSections(Board& board, BoardTables& tables, DocumentState& state,
                   const HostLink<PrinterHost>& printer, const HostLink<BoardViewsHost>& views);

    void ReadCamOut(tagCAMOUT& out);
    bool WriteCamOut(int kind, const tagCAMOUT& out);
    void ReadPrintSettings(tagPRINTSET& print);
    bool WritePrintSettings(const tagPRINTSET& print);
    void ReadHoleData(tagHOLEDATA& data);
    bool WriteHoleData(const tagHOLEDATA& data);
    void ReadDrcCheck(tagDRCSET& drc);
    bool WriteDrcCheck(const tagDRCSET& drc);
    void ReadPartList(tagPARTLISTSET& list);
    bool WritePartList(const tagPARTLISTSET& list);

    // Reads PRINT and SHEET_SIZE and works out the printed page and printable area on the board
    // from the default printer.
    void LoadPrintSettings();

private:
    Board& m_board;
    BoardTables& m_tables;
    DocumentState& m_state;
    const HostLink<PrinterHost>& m_printer;
    const HostLink<BoardViewsHost>& m_views;
};
