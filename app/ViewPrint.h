#pragma once
// Printing the board of a view: the print dialog's choices, the printer's paper and orientation,
// the page's window origin in hundredths of a millimetre and the drawing of each page's layers.

#include "app/ViewPrintDialog.h"

#include <cstdint>
#include <vector>

class Board;
struct BoardInputState;
class DocumentState;
class GridSnap;
class OutputSections;
class PlacedParts;
class QPrinter;
class Selection;
class ViewDrawing;
class ViewSurface;

namespace platform {
class QPainterDrawContext;
} // namespace platform

class ViewPrint
{
public:
    // The print settings are the output sections'; printing mirrors the via and part sheet through
    // the selection and resets the parts' bounds after page layer lists; a PDF job is named after
    // the document.
    ViewPrint(ViewSurface& view, const BoardInputState& input, ViewDrawing& drawing, Board& board,
              Selection& select, PlacedParts& parts, const GridSnap& snap, OutputSections& output,
              const DocumentState& document);

    void SetPrintDialog(ViewPrintDialog* dialog) { m_printDialog = dialog; }
    // The print or preview command: the dialog first, then the job. Without a printer installed
    // the job is a PDF file, named beside the board. False when nothing printed.
    bool OnFilePrint(bool preview);
    // Prints to the printer given with the choices of the last dialog (no dialog).
    bool PrintTo(QPrinter& printer);
    // The choices the next job prints with when no dialog runs (the pages and their layers).
    void SetPrintChoice(const ViewPrintChoice& choice);
    // Prints without the dialog, with the board's print settings, to the default printer (none:
    // a message, as no file can be named without the dialog).
    bool PrintDirect();

    // A print job is drawing: screen paints draw nothing meanwhile.
    bool IsPrinting() const { return m_bPrinting != 0; }
    void SetPrinting(bool printing) { m_bPrinting = printing ? 1 : 0; }

private:
    void DrawPrinted(platform::QPainterDrawContext& dc, const std::vector<int>& layers);

    ViewSurface& view_;
    const BoardInputState& input_;
    ViewDrawing& drawing_;
    Board& board_;
    Selection& select_;
    PlacedParts& parts_;
    const GridSnap& snap_;
    OutputSections& output_;
    const DocumentState& document_;
    ViewPrintDialog* m_printDialog = nullptr;
    std::uint8_t m_bPrinting = 0;
    std::vector<int> m_printLayers{-1};
    // The choices of the last dialog, or those set for the next job: each view prints its own.
    ViewPrintChoice m_lastChoice;
};
