#pragma once
// A dialog that takes its values in and hands them back through its record m_data.

#include <QDialog>

class QWidget;

template <class Dialog, class Data> bool RunDataDialog(QWidget* parent, Data& data)
{
    Dialog dialog(parent);
    dialog.m_data = data;
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    data = dialog.m_data;
    return true;
}
