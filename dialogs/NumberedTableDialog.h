#pragma once
// The table dialog of the turret and via tables: two whole numbers above a resizable grid of
// numbered rows (row i carries the data word i), and one row marked as the current one, drawn in
// red, chosen by a right click or a double click with Shift. The tables differ only in what they
// describe: the numbers' labels and ranges, and the grid's columns, each with its cell text and
// what an edit of it keeps.

#include "dialogs/TableDialog.h"

#include <QFont>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CGfxListCtrl;
class CSpinButton;
class LXHDREX;
class QLineEdit;

class CNumberedTableDialog : public CTableDialog
{
    Q_OBJECT
public:
    CNumberedTableDialog(int templateId, const QString& caption, int listId, QWidget* parent);
    ~CNumberedTableDialog() override;

    // The current row (number - 1), -1 when none.
    int m_nCurrent = -1;

    void accept() override;

    // Runs a table dialog on its choice record: the dialog takes the record's values and, on OK,
    // gives them back; false on Cancel.
    template <class Dialog, class Choice> static bool RunOn(QWidget* parent, Choice& choice)
    {
        Dialog dialog(parent);
        dialog.ExchangeChoice(choice, false);
        if (dialog.DoModal() != QDialog::Accepted)
            return false;
        dialog.ExchangeChoice(choice, true);
        return true;
    }

protected:
    // One value between a dialog and its choice record: save gives the dialog's to the record.
    template <class T> static void Exchange(bool save, T& member, T& field)
    {
        if (save)
            field = member;
        else
            member = field;
    }

    // A whole number above the grid: its label, its field and up-down, the range OK takes (the
    // up-down runs from 0 to the most) and the member it shows and sets.
    struct Number
    {
        const char* label; // UTF-8
        int id;
        int spinId;
        int least;
        int most;
        int* value;
    };
    struct Column
    {
        using Text = std::function<std::string(int row)>;
        using Edit = std::function<bool(int row, std::string& text)>;

        Column(int id, const char* caption, int format, int width, std::uint32_t flags, Text text = {},
               Edit edit = {}, std::vector<std::string> choices = {}, std::optional<QFont> font = {})
            : id(id), caption(caption), format(format), width(width), flags(flags), text(std::move(text)),
              edit(std::move(edit)), choices(std::move(choices)), font(std::move(font))
        {
        }

        int id;
        const char* caption; // UTF-8
        int format;
        int width;
        std::uint32_t flags;
        // The cell's text in a row; none leaves the column's cells empty.
        Text text;
        // What an edit typed into a row keeps: true when the cell is to show the text as the edit
        // left it; false shows the value held again. None: the edit keeps nothing.
        Edit edit;
        // The entries of the cell's drop-down list (CP932); none: no list.
        std::vector<std::string> choices;
        // The face the cells and their editor are drawn in; none: the grid's.
        std::optional<QFont> font;
    };

    // The two numbers in a frame (caption UTF-8, empty for none), OK and Cancel beside it and the
    // grid below, spanning the dialog.
    void AddNumbers(const char* group, const std::array<Number, 2>& numbers);
    // Columns (in the given display order), rows and the columns whose look is asked for; the grid
    // is filled when the dialog is first shown.
    void SetColumns(std::vector<Column> columns, std::vector<int> order, int rows,
                    std::uint32_t formatColumns);
    // Drops the text an edit left in a row's cell of the column with this id: the cell shows the
    // value held again.
    void ShowHeld(int row, int id);
    // The number column's text: the row's number, three wide.
    static std::string RowNumber(int row);
    // After the numbers were taken on OK, before the dialog closes.
    virtual void OnAccepted() {}

    void OnInitDialog() override;
    bool DoDataExchange(bool save) override;

private:
    struct Field
    {
        Number number;
        QLineEdit* edit = nullptr;
        CSpinButton* spin = nullptr;
    };

    const Column* FindColumn(int id) const;
    int CellRequest(LXHDREX* request);
    void OnRightClick(int item);
    void OnDoubleClick(int item, int column);
    void MakeCurrent(int item);

    std::array<Field, 2> m_fields{};
    std::vector<Column> m_columns;
    std::vector<int> m_order;
    int m_rows = 0;
    std::uint32_t m_formatColumns = 0;
};
