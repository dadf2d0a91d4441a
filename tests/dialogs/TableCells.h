#pragma once
// A numbered table dialog's cells as a user reaches them: a column found by its id, a cell typed
// over in the grid's own editor.

#include "controls/GfxInPlaceEdit.h"
#include "controls/GfxListCtrl.h"
#include "dialogs/NumberedTableDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace table_cells {

// The display column of the column with this id, or -1.
inline int DisplayColumn(CNumberedTableDialog* d, int id)
{
    for (int column = 0; column < d->List()->GetColumnCount(); ++column)
        if (d->List()->GetColumnSubItem(column) == id)
            return column;
    return -1;
}

// The cell typed over with the text and Return.
inline void EditCell(CNumberedTableDialog* d, int row, int id, const char* text)
{
    CGfxInPlaceEdit* edit = d->List()->EditCellText(row, DisplayColumn(d, id), false);
    ASSERT_NE(edit, nullptr) << id;
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
}

} // namespace table_cells
