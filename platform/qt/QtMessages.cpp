/*
 * Builds modal message boxes from a type word. Prepare fills a QMessageBox with the converted text
 * and caption, the icon, and one button for each ID that MessageButtons gives, marking the default
 * and escape buttons and tagging each button with its ID. Show runs the box over DialogOwner() and
 * passes it to Answer, which reads that tag back from the clicked button. A text longer than
 * twenty lines is cut short, and every line is kept in the detailed text.
 */
#include "platform/qt/QtMessages.h"

#include "platform/qt/DialogOwner.h"
#include "platform/qt/QtText.h"

#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform {

namespace {

// Prepare writes each button's ID under this property name and Answer reads it back, so both must
// use this one name.
const char* const kIdProperty = "messageId";

// Any ID not listed here, IDOK included, gets the text OK.
QString ButtonText(int id)
{
    switch (id) {
    case IDCANCEL:
        return QString::fromUtf8("キャンセル");
    case IDABORT:
        return QString::fromUtf8("中止(&A)");
    case IDRETRY:
        return QString::fromUtf8("再試行(&R)");
    case IDIGNORE:
        return QString::fromUtf8("無視(&I)");
    case IDYES:
        return QString::fromUtf8("はい(&Y)");
    case IDNO:
        return QString::fromUtf8("いいえ(&N)");
    default:
        return QStringLiteral("OK");
    }
}

// Unlisted IDs take AcceptRole. Retry and ignore take ActionRole, so they neither accept nor
// reject the box.
QMessageBox::ButtonRole ButtonRole(int id)
{
    switch (id) {
    case IDCANCEL:
    case IDABORT:
        return QMessageBox::RejectRole;
    case IDYES:
        return QMessageBox::YesRole;
    case IDNO:
        return QMessageBox::NoRole;
    case IDIGNORE:
    case IDRETRY:
        return QMessageBox::ActionRole;
    default:
        return QMessageBox::AcceptRole;
    }
}

// Only the icon bits of the type word are compared; any other icon value shows no icon.
QMessageBox::Icon BoxIcon(unsigned type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// A box taller than this many lines would run off the screen; QMessageBox does not scroll its text.
constexpr qsizetype kShownLines = 20;

// The text of the box: a long one shows its first lines and how many more there are, and keeps
// every line in the box's detailed text, which scrolls.
void SetBoxText(QMessageBox& box, const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() <= kShownLines) {
        box.setText(text);
        return;
    }
    // With 25 lines, for example, the first 20 are shown and a line counting the other 5 follows.
    QStringList shown = lines.first(kShownLines);
    shown << QString::fromUtf8("（ほか %1 行。すべての行は詳細に）").arg(lines.size() - kShownLines);
    box.setText(shown.join(QLatin1Char('\n')));
    box.setDetailedText(text);
}

} // namespace

void QtMessages::Prepare(QMessageBox& box, const std::string& text, const std::string& caption, unsigned type)
{
    box.setTextFormat(Qt::PlainText);
    SetBoxText(box, Cp932ToQString(text));
    box.setWindowTitle(caption.empty() ? QString::fromUtf8("エラー") : Cp932ToQString(caption));
    box.setIcon(BoxIcon(type));

    const int defaultId = DefaultMessageAnswer(type);
    const int escapeId = EscapeMessageAnswer(type);
    for (int id : MessageButtons(type)) {
        QPushButton* button = box.addButton(ButtonText(id), ButtonRole(id));
        button->setProperty(kIdProperty, id);
        if (id == defaultId)
            box.setDefaultButton(button);
        if (id == escapeId)
            box.setEscapeButton(button);
    }
}

int QtMessages::Answer(const QMessageBox& box, unsigned type)
{
    // When no button is recorded as clicked, or its property is not an int, the escape answer is
    // returned, or the default answer when the escape answer is 0.
    if (const QAbstractButton* clicked = box.clickedButton()) {
        bool ok = false;
        const int id = clicked->property(kIdProperty).toInt(&ok);
        if (ok)
            return id;
    }
    const int escape = EscapeMessageAnswer(type);
    return escape ? escape : DefaultMessageAnswer(type);
}

int QtMessages::Show(const std::string& text, const std::string& caption, unsigned type)
{
    QMessageBox box(DialogOwner());
    Prepare(box, text, caption, type);
    box.exec();
    return Answer(box, type);
}

} // namespace platform
