/*
 * Builds the texts of the board view's status bar and prompt line. Coordinates, lengths, radii and
 * angles are formatted through one printf-style helper that always writes a decimal point. The
 * angle of a vector is derived once and shared by the line and arc readouts. Lock-mode labels and
 * per-command prompts are chosen by switch, and unknown commands or modes fall back to an empty
 * text or the free label.
 */
#include "app/ViewStatusText.h"

#include "generated/CommandIds.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <locale.h>
#include <numbers>

namespace {

// Commands of the Input menu.

} // namespace

// Only this thread's numeric locale is switched to C for the call and then restored, so other
// threads keep theirs. Output longer than 511 bytes is cut short by vsnprintf, and the bytes are
// read as UTF-8.
QString ViewStatusText::Format(const char* format, ...)
{
    // The user's locale must not turn decimal points into commas.
    static locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    const locale_t previous = uselocale(cLocale);
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    uselocale(previous);
    return QString::fromUtf8(buffer);
}

// Gives degrees counter-clockwise from +x. The acos of the cosine gives 0..180, and a negative dy
// mirrors that into 180..360. Example: dx 0, dy −1 gives 90, then 270, and −90 when signed. dx −1,
// dy 0 stays 180 even when signed. A zero-length vector gives 0.
double ViewStatusText::Angle(double dx, double dy, bool signedAngle)
{
    const double length = std::hypot(dx, dy);
    if (length == 0.0)
        return 0.0;
    // The clamp keeps rounding from pushing the ratio past ±1, where acos would return NaN.
    double angle = std::acos(std::clamp(dx / length, -1.0, 1.0)) * 180.0 / std::numbers::pi;
    if (dy < 0.0)
        angle = 360.0 - angle;
    // 360 appears only when acos gives 0 with a negative dy, i.e. a vector along +x with a tiny
    // negative y.
    if (angle >= 360.0)
        angle -= 360.0;
    if (signedAngle && angle > 180.0)
        angle -= 360.0;
    return angle;
}

QString ViewStatusText::LineText(double x0, double y0, double x1, double y1, bool relative)
{
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double length = std::hypot(dx, dy);
    // Relative mode shows signed deltas and a −180..180 angle, while absolute mode shows the end
    // point and a 0..360 angle. "%#.8G" keeps eight significant digits with trailing zeros, so 1.5
    // prints as 1.5000000.
    if (relative)
        return Format("dX:%+#.8G dY:%+#.8G L:%#.8G A:%+#.8G", dx, dy, length, Angle(dx, dy, true));
    return Format("X:%#.8G Y:%#.8G L:%#.8G A:%#.8G", x1, y1, length, Angle(dx, dy, false));
}

QString ViewStatusText::ArcEndText(double cx, double cy, double x, double y, bool relative)
{
    // The same readout as LineText, with the centre as the start point and R as the distance.
    const double dx = x - cx;
    const double dy = y - cy;
    const double radius = std::hypot(dx, dy);
    if (relative)
        return Format("dX:%+#.8G dY:%+#.8G R:%#.8G A:%+#.8G", dx, dy, radius, Angle(dx, dy, true));
    return Format("X:%#.8G Y:%#.8G R:%#.8G A:%#.8G", x, y, radius, Angle(dx, dy, false));
}

QString ViewStatusText::ArcText(double x, double y, double radius, double start, double end)
{
    return Format("X:%#.8G Y:%#.8G R:%#.8G S:%#.8G E:%#.8G", x, y, radius, start, end);
}

QString ViewStatusText::PartNumberText(double x, double y, const QString& prefix, int number,
                                       const QString& suffix)
{
    // Only the coordinates go through Format. The label, prefix, number and suffix are appended as
    // QStrings, so a '%' in the prefix or suffix is never read as a format directive.
    return Format("X:%#.8G Y:%#.8G ", x, y) + QStringLiteral("基準部品 ") + prefix + QString::number(number) +
           suffix;
}

QString ViewStatusText::DefaultText(int layer, int turret, int via, double x, double y, unsigned command,
                                    int busy, int counter, int boardParts, int selectionParts,
                                    double selectionLength)
{
    // The layer is shown 1-based, so layer 0 prints as L:1. Coordinates use six significant
    // digits, and the selection length always has three decimals.
    return Format("L:%d T:%d V:%d X:%#.6G Y:%#.6G [%u,%d,%d,%d,%d] Len = %.3f", layer + 1, turret, via, x, y,
                  command, busy, counter, boardParts, selectionParts, selectionLength);
}

// Any mode other than 1 or 2 gives the free label. The same holds in ArcLockLabel.
QString ViewStatusText::LineLockLabel(int lockMode)
{
    switch (lockMode) {
    case 1:
        return QStringLiteral("45度");
    case 2:
        return QStringLiteral("90度");
    default:
        return QStringLiteral("フリー");
    }
}

QString ViewStatusText::ArcLockLabel(int lockMode)
{
    switch (lockMode) {
    case 1:
        return QStringLiteral("15度");
    case 2:
        return QStringLiteral("45度");
    default:
        return QStringLiteral("フリー");
    }
}

QString ViewStatusText::Prompt(int command, bool busy, int lockMode)
{
    // The line and surface commands share this undo and mode hint with the line lock label. The
    // text, part and terminal commands share the rotate and flip hint.
    const QString surface = QStringLiteral("Backspace:直前取消 L+/:入力モード ") + LineLockLabel(lockMode);
    const QString turn = QStringLiteral("R:回転 XY:反転 ");
    // While a command is in progress, the prompt lists its keys. Commands with no keys get an
    // empty text.
    if (busy) {
        switch (command) {
        case ID_INPUT_LINE:
            return QStringLiteral("F5:寸法 F6:始点矢印 F7:終点矢印 A:円ライン切替 ") + surface;
        case ID_INPUT_SUR:
            return surface;
        case ID_INPUT_TEXT:
            return turn + QStringLiteral("1-9:基点");
        case ID_INPUT_PART:
            return turn;
        case ID_INPUT_TER:
            return turn + QStringLiteral("+-:番号増減");
        default:
            return QString();
        }
    }
    // When idle, the prompt says what to click first. Line and surface share the start-point
    // prompt.
    switch (command) {
    case ID_INPUT_LAND:
        return QStringLiteral("ランドか、何もないところをクリック");
    case ID_INPUT_TEXT:
        return QStringLiteral("文字か、何もないところをクリック");
    case ID_INPUT_PART:
        return QStringLiteral("入力したい部品か、何もないところをクリック");
    case ID_INPUT_ARC:
        return QStringLiteral("円弧の中心をクリック");
    case ID_INPUT_VIA:
        return QStringLiteral("ビアか、何もないところをクリック");
    case ID_INPUT_HOLE:
        return QStringLiteral("ホールか、何もないところをクリック");
    case ID_INPUT_TER:
        return QStringLiteral("端子か、何もないところをクリック");
    case ID_INPUT_LINE:
    case ID_INPUT_SUR:
        return QStringLiteral("始点をクリック");
    default:
        return QString();
    }
}
