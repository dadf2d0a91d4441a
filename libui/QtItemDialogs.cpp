/*
 * Forwards each item dialog request to the static Run of its dialog class, with the window from
 * DialogParent as owner, and returns what Run returns. SaveTextAttribute hands the text data to
 * CDlgText without showing any dialog.
 */
#include "libui/QtItemDialogs.h"

#include "libui/DlgHole.h"
#include "libui/DlgLand.h"
#include "libui/DlgLine.h"
#include "libui/DlgNumberIn.h"
#include "libui/DlgPart.h"
#include "libui/DlgPartIn.h"
#include "libui/DlgPointIn.h"
#include "libui/DlgSur.h"
#include "libui/DlgText.h"
#include "libui/DlgVia.h"
#include "platform/qt/DialogOwner.h"

QWidget* QtItemDialogs::DialogParent()
{
    // A dialog run from another modal dialog (the text dialog behind a part's "F" button) opens
    // over that one.
    return platform::DialogOwner();
}

bool QtItemDialogs::RunHoleDialog(HoleDialogData& data)
{
    return CDlgHole::Run(data, DialogParent());
}

bool QtItemDialogs::RunLandDialog(LandDialogData& data)
{
    return CDlgLand::Run(data, DialogParent());
}

bool QtItemDialogs::RunViaDialog(ViaDialogData& data)
{
    return CDlgVia::Run(data, DialogParent());
}

bool QtItemDialogs::RunLineDialog(LineDialogData& data)
{
    return CDlgLine::Run(data, DialogParent());
}

bool QtItemDialogs::RunPartDialog(PartDialogData& data)
{
    return CDlgPart::Run(data, DialogParent());
}

bool QtItemDialogs::RunPartInDialog(PartInDialogData& data)
{
    return CDlgPartIn::Run(data, DialogParent());
}

bool QtItemDialogs::RunSurDialog(SurDialogData& data)
{
    return CDlgSur::Run(data, DialogParent());
}

bool QtItemDialogs::RunTextDialog(TextDialogData& data)
{
    return CDlgText::Run(data, DialogParent());
}

// Stores the text dialog's attributes only; nothing is shown and nothing is returned.
void QtItemDialogs::SaveTextAttribute(const TextDialogData& data)
{
    CDlgText::SaveAttribute(data);
}

bool QtItemDialogs::RunNumberInDialog(NumberInDialogData& data)
{
    return CDlgNumberIn::Run(data, DialogParent());
}

bool QtItemDialogs::RunPointInDialog(PointInDialogData& data)
{
    return CDlgPointIn::Run(data, DialogParent());
}
