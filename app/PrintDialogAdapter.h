#pragma once
// The board view's print dialog: the program's CDlgPrint on the board's print settings, and Qt's
// print dialog where the output is a PDF file.

#include "app/ViewPrintDialog.h"

class CDlgPrint;
class LayerSource;
class QWidget;

class CPrintDialogAdapter : public ViewPrintDialog
{
public:
    // layerSource: what the dialog's layer lists show.
    CPrintDialogAdapter(QWidget* parent, LayerSource& layerSource)
        : m_pParent(parent), m_layerSource(layerSource)
    {
    }

    bool Run(tagPRINTSET& settings, bool preview, ViewPrintChoice& choice) override;
    bool ChooseOutput(QPrinter& printer) override;

    // The dialog filled from the print settings, and the settings and choice taken from it.
    static void Fill(CDlgPrint& dialog, const tagPRINTSET& settings, bool preview);
    static void Take(CDlgPrint& dialog, tagPRINTSET& settings, ViewPrintChoice& choice);

private:
    QWidget* m_pParent;         // observed
    LayerSource& m_layerSource; // observed
};
