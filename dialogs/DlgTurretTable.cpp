/*
 * Edits the turret table: each row shows a turret's shape and its outer and inner sizes, followed
 * by one count column per kind of use, with the default line and land turrets above the table. Row
 * r shows m_turrets[r + 1] and m_usage[r + 1], so element 0 never appears as a row. The shape and
 * size edit hooks check typed text as it comes in, and OnAccepted normalises every turret.
 * ExchangeChoice copies the turrets and the defaults in both directions but the usage counts only
 * into the dialog.
 */
#include "dialogs/DlgTurretTable.h"

#include "controls/GfxListCtrl.h"
#include "document/NumberText.h"
#include "document/tables/TableChoices.h"
#include "platform/J.h"
#include "platform/Numbers.h"

#include <cmath>

namespace {

enum TurretColumn
{
    TurretColNone,
    TurretColNumber,
    TurretColShape,
    TurretColOuter,
    TurretColInner,
    TurretColLines,
    TurretColArcs,
    TurretColSurfaces,
    TurretColLands,
    TurretColTexts
};

// The number of shape names, indexed 0 to 3 by ShapeName and by the shape column's choices.
constexpr int kShapes = 4;

bool HasInner(int shape)
{
    return shape == TURRET_DONUT || shape == TURRET_THERMAL;
}

// The typed number to four decimals; false for text that holds none.
bool ReadSize(const std::string& text, double& value)
{
    const char* end = nullptr;
    // Parses the leading number and rejects text with no number, infinity and NaN. A value is then
    // rounded by formatting it, so "1.23456" becomes 1.2346.
    const double typed = platform::Strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(typed))
        return false;
    value = platform::Atof(platform::Format("%.4f", typed));
    return true;
}

} // namespace

CDlgTurretTable::CDlgTurretTable(QWidget* parent)
    : CNumberedTableDialog(IDD, QString::fromUtf8("タレットテーブル"), IdGrid, parent)
{
    AddNumbers("入力初期値", {{{"ライン(&L)", IdLine, IdLineSpin, 0, TURRET_MAX, &m_nLineTurret},
                               {"ランド(&D)", IdLand, IdLandSpin, 0, TURRET_MAX, &m_nLandTurret}}});
    const auto turret = [this](int row) -> tagTURRET& {
        // The offset of one maps table row 0 to turret 1.
        return m_turrets[static_cast<std::size_t>(row + 1)];
    };
    const auto shapeText = [turret](int row) { return ShapeName(turret(row).shape); };
    const auto shapeEdit = [this, turret](int row, std::string& text) {
        tagTURRET& t = turret(row);
        const int before = t.shape;
        // Text that matches no shape name leaves the shape unchanged.
        for (int shape = 0; shape < kShapes; ++shape)
            if (text == ShapeName(shape))
                t.shape = shape;
        // An inner size typed for the former shape is shown only where the new shape has one.
        if (t.shape != before)
            ShowHeld(row, TurretColInner);
        return false;
    };
    const auto outerText = [turret](int row) { return FormatNumber(turret(row).size1); };
    const auto outerEdit = [turret](int row, std::string& text) {
        double value = 0.0;
        if (!ReadSize(text, value))
            return false;
        turret(row).size1 = value;
        text = FormatNumber(value);
        return true;
    };
    const auto innerText = [turret](int row) {
        const tagTURRET& t = turret(row);
        return HasInner(t.shape) ? FormatNumber(t.size2) : std::string();
    };
    const auto innerEdit = [turret](int row, std::string& text) {
        double value = 0.0;
        if (!ReadSize(text, value))
            return false;
        // An inner size needs a donut or thermal and must stay below the outer size.
        tagTURRET& t = turret(row);
        // For a donut with outer size 2.0, a typed 1.5 is kept, but a typed 2.5 stores 0 and shows
        // an empty cell. Any typed inner size for a round or square turret also stores 0.
        const bool kept = HasInner(t.shape) && value < t.size1;
        t.size2 = kept ? value : 0.0;
        text = kept ? FormatNumber(value) : std::string();
        return true;
    };
    std::vector<std::string> shapes;
    for (int shape = 0; shape < kShapes; ++shape)
        shapes.push_back(ShapeName(shape));

    std::vector<Column> columns = {
        {TurretColNone, "", LVCFMT_LEFT, 0, 0x180},
        {TurretColNumber, "No", LVCFMT_RIGHT, 40, 0xA8, RowNumber},
        {TurretColShape, "タイプ", LVCFMT_LEFT, 50, 0x1, shapeText, shapeEdit, shapes, ProportionalGothic()},
        {TurretColOuter, "外寸", LVCFMT_RIGHT, 40, 0x4, outerText, outerEdit},
        {TurretColInner, "内寸", LVCFMT_RIGHT, 40, 0x4, innerText, innerEdit}};
    // What uses each turret, a column a kind; 0 shows as empty.
    const char* const usage[UseKinds] = {"ライン", "円弧", "面", "ランド", "文字"};
    for (int kind = 0; kind < UseKinds; ++kind) {
        // Each column's lambda captures its own kind, and a count of 0 shows as an empty cell.
        const auto count = [this, kind](int row) {
            const int n = m_usage[static_cast<std::size_t>(row + 1)][static_cast<std::size_t>(kind)];
            return n ? std::to_string(n) : std::string();
        };
        columns.push_back({TurretColLines + kind, usage[kind], LVCFMT_RIGHT, 50, 0xA8, count});
    }
    SetColumns(std::move(columns), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, kRows, 0xFF);
}

const std::string& CDlgTurretTable::ShapeName(int shape)
{
    static const std::string kNames[kShapes] = {_J("円"), _J("角"), _J("ﾄﾞｰﾅﾂ"), _J("ｻｰﾏﾙ")};
    static const std::string kNone;
    // A shape outside 0 to 3 gets the empty name.
    return shape >= 0 && shape < kShapes ? kNames[shape] : kNone;
}

void CDlgTurretTable::Normalise(tagTURRET& turret)
{
    if (HasInner(turret.shape)) {
        // A missing or too large inner size becomes half the outer size; for example, outer 2.0
        // with inner 0 becomes inner 1.0.
        if (turret.size2 >= turret.size1 || turret.size2 == 0.0)
            turret.size2 = turret.size1 / 2.0;
    } else if (turret.shape == TURRET_ROUND || turret.shape == TURRET_SQUARE) {
        // Round and square turrets have no inner size; a shape of any other value is left
        // untouched.
        turret.size2 = 0.0;
    }
}

void CDlgTurretTable::OnAccepted()
{
    // Every entry is normalised, including element 0, which has no row in the table.
    for (tagTURRET& turret : m_turrets)
        Normalise(turret);
}

bool CDlgTurretTable::Run(QWidget* parent, TurretTableChoice& choice)
{
    return RunOn<CDlgTurretTable>(parent, choice);
}

void CDlgTurretTable::ExchangeChoice(TurretTableChoice& choice, bool save)
{
    Exchange(save, m_turrets, choice.turrets);
    if (!save)
        m_usage = choice.usage;
    Exchange(save, m_nLandTurret, choice.landTurret);
    Exchange(save, m_nLineTurret, choice.lineTurret);
    Exchange(save, m_nCurrent, choice.current);
}
