/*
 * Shows the via table in a numbered grid, one row per via, whose cells read and write the dialog's
 * copy of the vias, plus two numbered fields for the default and the automatic via. Row r of the
 * grid is via r + 1, so slot 0 of m_vias is never shown. Each turret column is tied to one or more
 * of a via's fifteen turret bytes and writes every one of them on an edit. Run loads a choice into
 * the dialog, and on OK ExchangeChoice writes the vias, the current row and both numbers back.
 */
#include "dialogs/DlgViaTable.h"

#include "controls/GfxListCtrl.h"
#include "document/tables/TableChoices.h"
#include "platform/Numbers.h"

#include <cmath>
#include <vector>

namespace {

enum ViaColumn
{
    ViaColNone,
    ViaColNumber,
    ViaColDrill,
    ViaColLand1,
    ViaColLand2,
    ViaColLand3,
    ViaColResist1,
    ViaColThermal,
    ViaColResist3,
    ViaColClearance
};

// Positions of a via's fifteen turret bytes: group g (0 component, 1 inner, 2 solder), position p
// (0 and 1 land, 2 resist, 3 thermal, 4 clearance).
constexpr int At(int group, int position)
{
    // Example: the solder group's clearance, At(2, 4), is byte 14.
    return group * 5 + position;
}

} // namespace

CDlgViaTable::CDlgViaTable(QWidget* parent)
    : CNumberedTableDialog(IDD, QString::fromUtf8("ビアテーブル"), IdGrid, parent)
{
    AddNumbers("", {{{"入力初期値(&D)", IdDefault, IdDefaultSpin, 1, VIA_MAX, &m_nDefaultVia},
                     {"自動発生ビア(&A)", IdAuto, IdAutoSpin, 1, VIA_MAX, &m_nAutoVia}}});
    // Grid row 0 is via 1: the +1 keeps slot 0 out of the table.
    const auto via = [this](int row) -> tagVIA& { return m_vias[static_cast<std::size_t>(row + 1)]; };
    const auto drillText = [via](int row) { return platform::Format("%.2f", via(row).drill); };
    const auto drillEdit = [via](int row, std::string& text) {
        const char* end = nullptr;
        const double value = platform::Strtod(text.c_str(), &end);
        // At least one character has to be read, and the value must lie in 0 to 300; anything else
        // leaves the drill unchanged.
        if (end != text.c_str() && std::isfinite(value) && value >= 0.0 && value <= 300.0)
            via(row).drill = value;
        // False: the cell goes back to showing the held drill, formatted to two places, whether or
        // not the edit was taken.
        return false;
    };
    // A turret column shows the first of its bytes and sets all of them.
    const auto turrets = [via](int id, const char* caption, std::vector<int> bytes) {
        // A column tied to several bytes shows only its first one; for the thermal and clearance
        // columns that is the inner group's byte.
        const auto text = [via, bytes](int row) {
            return platform::Format("%3d", via(row).lands[static_cast<std::size_t>(bytes.front())]);
        };
        const auto edit = [via, bytes](int row, std::string& typed) {
            // 0 only when typed as "0": any other text that reads as 0 is no number.
            const int value = platform::Atoi(typed);
            // Atoi gives 0 for text that is not a number, so 0 is taken only when typed exactly as
            // "0"; values above TURRET_MAX or below 0 are dropped.
            if ((value != 0 || typed == "0") && value >= 0 && value <= TURRET_MAX)
                for (int at : bytes)
                    via(row).lands[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(value);
            return false;
        };
        return Column{id, caption, LVCFMT_RIGHT, 40, 0x4, text, edit};
    };

    // In the display order, read as left-to-right column indexes, each layer's columns stand
    // together: component land and resist, inner land, thermal and clearance, then solder land and
    // resist.
    SetColumns({{ViaColNone, "", LVCFMT_LEFT, 0, 0x180},
                {ViaColNumber, "No", LVCFMT_RIGHT, 30, 0xA8, RowNumber},
                {ViaColDrill, "穴径", LVCFMT_CENTER, 40, 0x14, drillText, drillEdit},
                turrets(ViaColLand1, "部品", {At(0, 0), At(0, 1)}),
                turrets(ViaColLand2, "内層", {At(1, 0), At(1, 1)}),
                turrets(ViaColLand3, "半田", {At(2, 0), At(2, 1)}),
                turrets(ViaColResist1, "部Ｒ", {At(0, 2)}),
                turrets(ViaColThermal, "内Ｔ", {At(1, 3), At(0, 3), At(2, 3)}),
                turrets(ViaColResist3, "半Ｒ", {At(2, 2)}),
                turrets(ViaColClearance, "内Ｃ", {At(1, 4), At(0, 4), At(2, 4)})},
               {0, 1, 2, 3, 6, 4, 7, 9, 5, 8}, kRows, 0x3FF);
}

bool CDlgViaTable::Run(QWidget* parent, ViaTableChoice& choice)
{
    return RunOn<CDlgViaTable>(parent, choice);
}

void CDlgViaTable::ExchangeChoice(ViaTableChoice& choice, bool save)
{
    Exchange(save, m_vias, choice.vias);
    // The current row is exchanged along with the table, so the red mark comes back when the
    // dialog is reopened.
    Exchange(save, m_nCurrent, choice.current);
    Exchange(save, m_nDefaultVia, choice.defaultVia);
    Exchange(save, m_nAutoVia, choice.autoVia);
}
