/*
 * Checks that QtMessages turns a message type word into a QMessageBox. The word names the button
 * set, icon and default button. Prepare fills in the text, title, icon and buttons, and tags each
 * button with a "messageId" property that the helpers below use to find it. Answer maps the
 * clicked button back to its ID, and Show runs the box and returns the ID chosen. A long text
 * keeps its first twenty lines plus a count line, and every line goes to the detailed text.
 */
#include "platform/qt/QtMessages.h"
#include "platform/J.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <string>

using namespace platform;

namespace {

QStringList ButtonTexts(const QMessageBox& box)
{
    // In the order of the type word, whatever order the style lays them out in.
    QStringList texts;
    // The outer loop over IDs fixes the order of the result, so the expected lists do not depend
    // on the style's layout; a button whose property matches none of these IDs is left out.
    for (int id : {IDOK, IDYES, IDNO, IDABORT, IDRETRY, IDIGNORE, IDCANCEL}) {
        for (QAbstractButton* b : box.buttons()) {
            if (b->property("messageId").toInt() == id)
                texts << b->text();
        }
    }
    return texts;
}

// Returns the first button tagged with the ID, or nullptr when no button has it.
QAbstractButton* ButtonFor(const QMessageBox& box, int id)
{
    for (QAbstractButton* b : box.buttons()) {
        if (b->property("messageId").toInt() == id)
            return b;
    }
    return nullptr;
}

} // namespace

TEST(QtMessages, BoxFollowsTheTypeWord)
{
    QMessageBox box;
    // MB_DEFBUTTON2 picks the second of Yes, No, Cancel, so the default must be No, while Escape
    // maps to Cancel.
    const unsigned type = MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2;
    QtMessages::Prepare(box, _J("部品を分解しますか？"), "VELTA", type);
    EXPECT_EQ(box.text(), QStringLiteral(u"部品を分解しますか？"));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("VELTA"));
    EXPECT_EQ(box.icon(), QMessageBox::Question);
    EXPECT_EQ(ButtonTexts(box), (QStringList{QStringLiteral(u"はい(&Y)"), QStringLiteral(u"いいえ(&N)"),
                                             QStringLiteral(u"キャンセル")}));
    EXPECT_EQ(box.defaultButton(), ButtonFor(box, IDNO));
    EXPECT_EQ(box.escapeButton(), ButtonFor(box, IDCANCEL));
}

TEST(QtMessages, IconsAndAnswers)
{
    struct Case
    {
        unsigned type;
        QMessageBox::Icon icon;
        int click;
    };
    // Each case names the icon the type word must give and a button to click, whose ID Answer must
    // then return.
    const Case cases[] = {
        {MB_OK, QMessageBox::NoIcon, IDOK},
        {MB_OK | MB_ICONHAND, QMessageBox::Critical, IDOK},
        {MB_OKCANCEL | MB_ICONEXCLAMATION, QMessageBox::Warning, IDCANCEL},
        {MB_YESNO | MB_ICONASTERISK, QMessageBox::Information, IDNO},
        {MB_ABORTRETRYIGNORE, QMessageBox::NoIcon, IDIGNORE},
        {MB_RETRYCANCEL, QMessageBox::NoIcon, IDRETRY},
    };
    for (const Case& c : cases) {
        QMessageBox box;
        QtMessages::Prepare(box, "text", "", c.type);
        EXPECT_EQ(box.icon(), c.icon) << c.type;
        // The box must hold exactly as many buttons as MessageButtons lists for the type.
        EXPECT_EQ(box.buttons().size(), static_cast<qsizetype>(MessageButtons(c.type).size()));
        QAbstractButton* button = ButtonFor(box, c.click);
        ASSERT_NE(button, nullptr) << c.type;
        // Clicking records the box's clicked button without running it, which Answer then reads.
        button->click();
        EXPECT_EQ(QtMessages::Answer(box, c.type), c.click) << c.type;
    }
}

TEST(QtMessages, ShowRunsTheBoxAndReturnsTheChosenButton)
{
    QtMessages messages;
    // Press the default button once the box is up.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->defaultButton())
            box->defaultButton()->click();
    });
    // With MB_DEFBUTTON2 on OK/Cancel the default is Cancel, so IDCANCEL proves both the default
    // mapping and Show's return value.
    EXPECT_EQ(messages.Show(_J("実行しますか？"), "VELTA", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
}

// A box of many lines stays on the screen: its first lines, then how many more, and every line in
// the detailed text, which scrolls.
TEST(QtMessages, ManyLinesGoToTheDetailedText)
{
    struct Row
    {
        int lines;
        int shown;
        int more; // 0: no count line and no detailed text
    };
    // Twenty lines fit uncut; 21 lines show 20 and "1 more"; 321 lines show 20 and 301 more.
    const Row rows[] = {{1, 1, 0}, {3, 3, 0}, {20, 20, 0}, {21, 20, 1}, {321, 20, 301}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lines);
        std::string text;
        QStringList all;
        for (int i = 1; i <= row.lines; ++i) {
            // Each line is built twice, once as UTF-8 input through _J and once as the expected
            // QString, so the comparison also checks the text's decoding.
            const std::string line = "N" + std::to_string(i) + _J("と") + "M" + std::to_string(i);
            text += (i > 1 ? "\n" : "") + line;
            all << QStringLiteral("N%1").arg(i) + QString::fromUtf8("と") + QStringLiteral("M%1").arg(i);
        }
        QMessageBox box;
        QtMessages::Prepare(box, text, "VELTA", MB_OK);
        QStringList expected = all.first(row.shown);
        if (row.more)
            expected << QString::fromUtf8("（ほか %1 行。すべての行は詳細に）").arg(row.more);
        EXPECT_EQ(box.text(), expected.join(QLatin1Char('\n')));
        // The detailed text stays empty unless lines were cut, and then it holds all of them.
        EXPECT_EQ(box.detailedText(), row.more ? all.join(QLatin1Char('\n')) : QString());
    }
}
