/*
 * Moves the board's print settings into the program's print dialog and back. Run builds a
 * CDlgPrint and fills it with Fill, then shows it with DoModal. Only when the user accepts does
 * Take write the dialog's values back into the settings and build the view's print choice.
 * ChooseOutput only shows Qt's print dialog on a printer the caller passes in.
 */
#include "app/PrintDialogAdapter.h"

#include "dialogs/DlgPrint.h"

#include <QPrintDialog>
#include <QPrinter>

// The settings' A line holds the offsets x and y, B the scale, the print mode, a value this dialog
// keeps, mirror and grid, C colour printing and the grey for white.

void CPrintDialogAdapter::Fill(CDlgPrint& dialog, const tagPRINTSET& settings, bool preview)
{
    // The dialog's flags are integers or bools, so each setting is turned into 0/1 here and read
    // back as it stands in Take.
    dialog.m_bPreview = preview ? 1 : 0;
    dialog.m_printList = settings.layers;
    // Any non-zero b[0] shows as mode 1; Take stores the dialog's mode back unchanged.
    dialog.m_nMode = settings.b[0] != 0 ? 1 : 0;
    dialog.m_nPaper = settings.paperIndex;
    dialog.m_nPaperCode = settings.paperCode;
    dialog.m_nOrientation = settings.portrait ? 1 : 0;
    dialog.m_nHorizontal = settings.a[0];
    dialog.m_nVertical = settings.a[1];
    dialog.m_dScale = settings.scale;
    dialog.m_bMirror = settings.b[2] != 0;
    dialog.m_bGrid = settings.b[3] != 0;
    dialog.m_bColor = settings.c[0] != 0;
    // A grey outside 0..255 shows as 128, e.g. 300 or -1 → 128, while 0 and 255 are kept.
    dialog.m_nGrey = settings.c[1] >= 0 && settings.c[1] <= 255 ? settings.c[1] : 128;
}

void CPrintDialogAdapter::Take(CDlgPrint& dialog, tagPRINTSET& settings, ViewPrintChoice& choice)
{
    settings.layers = dialog.m_printList;
    settings.b[0] = dialog.m_nMode;
    // The combo lists the eight papers; the printer's default stays when the settings name it.
    if (dialog.m_nPaper >= 0 && dialog.m_nPaper < CDlgPrint::kPapersListed)
        settings.paperIndex = dialog.m_nPaper;
    // The code is always recomputed from the index, so when the dialog's choice lies outside the
    // listed papers the kept index still gets a matching code.
    settings.paperCode = CDlgPrint::GetPaperCode(settings.paperIndex);
    settings.portrait = dialog.m_nOrientation != 0;
    settings.a = {dialog.m_nHorizontal, dialog.m_nVertical};
    settings.scale = dialog.m_dScale;
    settings.b[2] = dialog.m_bMirror;
    settings.b[3] = dialog.m_bGrid;
    settings.c = {dialog.m_bColor, dialog.m_nGrey};

    // The choice repeats the settings just taken, so the caller needs no second look at the
    // settings.
    choice.portrait = settings.portrait;
    choice.paperCode = settings.paperCode;
    choice.pageCount = dialog.GetPageCount();
    choice.pageLayers.clear();
    // Per-page layer lists are built only in mode 1; otherwise pageLayers stays empty after the
    // clear above.
    if (dialog.m_nMode != 0) {
        for (int page = 1; page <= choice.pageCount; ++page) {
            std::vector<int> layers;
            dialog.GetPageLayers(page, layers);
            // One trailing -1 is dropped, e.g. {3, 5, -1} → {3, 5}; an empty list is pushed as it
            // is, so pageLayers still has one entry per page.
            if (!layers.empty() && layers.back() == -1)
                layers.pop_back();
            choice.pageLayers.push_back(layers);
        }
    }
}

bool CPrintDialogAdapter::Run(tagPRINTSET& settings, bool preview, ViewPrintChoice& choice)
{
    CDlgPrint dialog(m_layerSource, m_pParent);
    Fill(dialog, settings, preview);
    // On cancel, neither the settings nor the choice is touched.
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    Take(dialog, settings, choice);
    return true;
}

bool CPrintDialogAdapter::ChooseOutput(QPrinter& printer)
{
    QPrintDialog dialog(&printer, m_pParent);
    // True only when the user accepts; the dialog edits the printer passed in.
    return dialog.exec() == QDialog::Accepted;
}
