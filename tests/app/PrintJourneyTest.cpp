// Printing on a machine without a printer, the way a new user meets it on the real window from a
// fresh profile and the installed master settings: a board made through the new design dialog, a
// track drawn with the mouse, Ctrl+P typed into the view. The program's print dialog is answered,
// then Qt's print dialog, which offers the PDF file; the file written is read by poppler (page
// count, and the page rasterised: ink along the track and nowhere else). Print preview from the
// menu shows the page.

#include "app/ChildFrame.h"
#include "app/VELTAView.h"
#include "dialogs/DlgNewFile.h"
#include "dialogs/DlgPrint.h"
#include "document/ProgramFolder.h"
#include "libui/DialogBuilder.h"
#include "model/items/Line.h"
#include "model/sheet/Sheet.h"
#include "model/startup/Startup.h"
#include "platform/qt/QtText.h"
#include "tests/app/Pictures.h"
#include "tests/app/UserFixture.h"
#include "tests/support/SheetItems.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

// Named: the unity build puts this file beside others with helpers of the same names.
namespace print_journey {

using namespace apptest;
using namespace testing_support;

constexpr int kTop = 0;             // 部品面
constexpr int kSolderSilkText = 6; // シルク文字(半田面), a mirrored layer
constexpr int kDpi = 100;

// A tool of poppler-utils run to its end; its standard output, or none when it failed to run.
std::optional<QString> Poppler(const QString& program, const QStringList& arguments)
{
    QProcess run;
    run.start(program, arguments);
    if (!run.waitForFinished(60000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(run.readAllStandardOutput());
}

class PrintJourneyTest : public UserFixture
{
protected:
    void SetUp() override
    {
        UserFixture::SetUp();
        // A board not saved yet prints to the home folder: this test's own.
        if (const char* home = std::getenv("HOME"))
            savedHome = home;
        fs::create_directories(root / "home");
        setenv("HOME", (root / "home").c_str(), 1);
        ASSERT_NO_FATAL_FAILURE(AsInstalled());
        Start();
        ShowActiveFrame();
        // What the tests stand on: Qt finds no printer here (no print server answers).
        ASSERT_TRUE(QPrinterInfo::availablePrinters().isEmpty()) << "this machine has a printer";
        ASSERT_TRUE(QPrinterInfo::defaultPrinter().isNull());
        StartANewBoardWithATrack();
    }

    void TearDown() override
    {
        UserFixture::TearDown();
        LeaveInstalled();
        if (savedHome)
            setenv("HOME", savedHome->c_str(), 1);
        else
            unsetenv("HOME");
    }

    // ﾌｧｲﾙ > 新規作成 on the master settings, then 入力 > ライン: one track across the board.
    void StartANewBoardWithATrack()
    {
        ASSERT_NO_FATAL_FAILURE(StartANewBoard("printed"));
        ASSERT_EQ(Doc()->GetBoard().GetCurrentLayer(), kTop);
        ASSERT_TRUE(Choose("入力", "ライン"));
        ClickAt(CDPoint(20, 30));
        ClickAt(CDPoint(70, 30));
        ClickAt(CDPoint(70, 30), Qt::RightButton);
        const std::vector<CLine*> lines = Items<CLine>(*Doc()->GetBoard().GetBoardSheet(kTop), KIND_LINE);
        ASSERT_EQ(lines.size(), 1u);
        from = lines[0]->GetStartPoint();
        to = lines[0]->GetEndPoint();
        ASSERT_GT(std::abs(to.x - from.x), 40.0);
    }

    // What Ctrl+P gave: which dialogs showed, and the PDF file Qt's dialog named.
    struct PrintRun
    {
        bool programDialog = false;
        bool systemDialog = false;
        bool toPdf = false;
        QString named;
        QPageLayout layout;
    };
    // Ctrl+P typed into the view: the program's print dialog answered by `settings` and OK, then
    // Qt's print dialog, which offers the PDF file, with OK.
    PrintRun PrintWithCtrlP(const std::function<void(QDialog*)>& settings = {})
    {
        PrintRun run;
        WhenDialog([&](QDialog* dialog) {
            run.programDialog = dynamic_cast<CDlgPrint*>(dialog) != nullptr;
            WhenDialog(
                [&](QDialog* system) {
                    auto* print = qobject_cast<QPrintDialog*>(system);
                    ASSERT_NE(print, nullptr);
                    run.systemDialog = true;
                    run.toPdf = print->printer()->outputFormat() == QPrinter::PdfFormat;
                    run.named = print->printer()->outputFileName();
                    auto* buttons = system->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
                    ASSERT_NE(buttons, nullptr);
                    ASSERT_NE(buttons->button(QDialogButtonBox::Ok), nullptr);
                    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
                    run.layout = print->printer()->pageLayout();
                },
                dialog);
            if (settings)
                settings(dialog);
            Click(dialog, CDialogBuilder::IdOk);
        });
        Key(Qt::Key_P, Qt::ControlModifier);
        return run;
    }
    // The PDF's first page rasterised by poppler at `dpi`; null when that failed.
    QImage RenderedPage(const QString& pdf, int dpi = kDpi) const
    {
        const QString stem = QString::fromStdString((root / "page").string());
        if (!Poppler("pdftoppm", {"-r", QString::number(dpi), "-png", "-singlefile", pdf, stem}))
            return {};
        return QImage(stem + ".png").convertToFormat(QImage::Format_RGB32);
    }

    // A board point (mm) on the page rasterised at `dpi`, at the master's print scale 1 with no
    // offsets: x from the paper's left edge, y = 0 at the printable area's top offset plus its
    // height below the paper's top edge; with mirror printing x runs from the printable area's
    // other side.
    QPoint PagePixel(const QPageLayout& layout, double x, double y, int dpi = kDpi, bool mirrored = false) const
    {
        const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
        const double pageX = mirrored ? 2 * paint.left() + paint.width() - x : x;
        const double pageY = 2 * paint.top() + paint.height() - y;
        return QPoint(static_cast<int>(std::lround(pageX * dpi / 25.4)),
                      static_cast<int>(std::lround(pageY * dpi / 25.4)));
    }
    static bool DarkNear(const QImage& page, const QPoint& at, int within)
    {
        for (int dy = -within; dy <= within; ++dy)
            for (int dx = -within; dx <= within; ++dx) {
                const QPoint p = at + QPoint(dx, dy);
                if (page.valid(p) && qGray(page.pixel(p)) < 128)
                    return true;
            }
        return false;
    }

    std::optional<std::string> savedHome;
    CDPoint from;
    CDPoint to;
};

TEST_F(PrintJourneyTest, CtrlPWithoutAPrinterWritesThePdfOfTheBoard)
{
    const PrintRun run = PrintWithCtrlP();
    ASSERT_TRUE(run.programDialog) << "Ctrl+P did not open the program's print dialog";
    ASSERT_TRUE(run.systemDialog) << "no print dialog offered the PDF file";
    EXPECT_TRUE(run.toPdf);
    EXPECT_TRUE(messages.Count() == 0) << messages.Last().text;

    // Named after the board, in the home folder while the board has no file.
    const QFileInfo pdf(run.named);
    EXPECT_EQ(pdf.absolutePath(), QDir(QString::fromStdString((root / "home").string())).absolutePath());
    EXPECT_EQ(pdf.fileName(), platform::Cp932ToQString(Doc()->GetDocTitle()) + ".pdf");
    ASSERT_TRUE(pdf.exists()) << run.named.toStdString();

    const std::optional<QString> info = Poppler("pdfinfo", {run.named});
    ASSERT_TRUE(info) << "pdfinfo could not read " << run.named.toStdString();
    EXPECT_TRUE(info->contains(QRegularExpression("Pages:\\s+1\\n"))) << info->toStdString();
    const QImage page = RenderedPage(run.named);
    ASSERT_FALSE(page.isNull());
    const QPageLayout& layout = run.layout;
    // Ink along the track (its ends and middle), none 10 mm beside it.
    for (double t : {0.05, 0.5, 0.95}) {
        const double x = from.x + t * (to.x - from.x);
        const double y = from.y + t * (to.y - from.y);
        EXPECT_TRUE(DarkNear(page, PagePixel(layout, x, y), 2)) << "no ink at " << x << ", " << y;
        EXPECT_FALSE(DarkNear(page, PagePixel(layout, x, y + 10), 2)) << "ink beside the track at " << x;
    }
}

TEST_F(PrintJourneyTest, CancellingThePdfDialogWritesNothing)
{
    QString named;
    WhenDialog([&](QDialog* settings) {
        WhenDialog(
            [&](QDialog* system) {
                auto* print = qobject_cast<QPrintDialog*>(system);
                ASSERT_NE(print, nullptr);
                named = print->printer()->outputFileName();
                QTest::keyClick(system, Qt::Key_Escape);
            },
            settings);
        Click(settings, CDialogBuilder::IdOk);
    });
    Key(Qt::Key_P, Qt::ControlModifier);
    ASSERT_FALSE(named.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(named));
    EXPECT_TRUE(messages.Count() == 0) << messages.Last().text;
}

TEST_F(PrintJourneyTest, PrintPreviewWithoutAPrinterShowsThePage)
{
    int pages = 0;
    bool toPdf = false;
    WhenDialog([&](QDialog* settings) {
        WhenDialog(
            [&](QDialog* preview) {
                auto* dialog = qobject_cast<QPrintPreviewDialog*>(preview);
                ASSERT_NE(dialog, nullptr);
                toPdf = dialog->printer()->outputFormat() == QPrinter::PdfFormat;
                auto* widget = preview->findChild<QPrintPreviewWidget*>();
                ASSERT_NE(widget, nullptr);
                pages = widget->pageCount();
                preview->close();
            },
            settings);
        Click(settings, CDialogBuilder::IdOk);
    });
    ASSERT_TRUE(Choose("ﾌｧｲﾙ", "印刷プレビュー"));
    EXPECT_TRUE(toPdf);
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(messages.Count() == 0) << messages.Last().text;
}


// A text on the solder side prints as the screen shows it: mirrored, as the solder side is seen
// through the board. Mirror printing mirrors the whole page, so the text then reads the right way
// round. The text's ink on the page and on the screen, each brought to one size, is compared with
// the screen's and with its mirror image.
TEST_F(PrintJourneyTest, ASolderSideTextPrintsAsTheScreenShowsIt)
{
    constexpr int kTextDpi = 300;
    ChooseLayer(kSolderSilkText);
    ASSERT_TRUE(Choose("入力", "文字"));
    WhenDialog([](QDialog* d) {
        TypeInto(FindControl<QLineEdit>(d, 1511), "RF2");
        Click(d, CDialogBuilder::IdOk);
    });
    ClickAt(CDPoint(30.48, 50.8));
    ASSERT_TRUE(opened);
    Key(Qt::Key_Escape);
    const std::vector<CText*> texts = Items<CText>(*Doc()->GetBoard().GetBoardSheet(kSolderSilkText), KIND_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    ASSERT_NE(Doc()->GetBoard().GetLayer(kSolderSilkText).mirror, 0);
    const CDRect area = texts.front()->GetBoundingRect();

    ZoomInAt(area.CenterPoint(), 16);
    const QImage screen = Grab();
    KeepScreenshot(screen, "print-screen");
    const QImage onScreen = InkShape(screen, OnScreen(area).adjusted(-2, -2, 2, 2),
                                     NearColour(Rgb(Doc()->GetBoard().GetLayer(kSolderSilkText).color)));
    // The text's ink on a printed page (the page kept, and the text's part of it); the file is
    // then removed, so that the next print does not ask to replace it.
    const auto printed = [&](const PrintRun& run, bool mirrored, const QString& name) {
        const QImage page = RenderedPage(run.named, kTextDpi);
        QFile::remove(run.named);
        const QRect where = QRect(PagePixel(run.layout, area.left, area.top, kTextDpi, mirrored),
                                  PagePixel(run.layout, area.right, area.bottom, kTextDpi, mirrored))
                                .normalized()
                                .adjusted(-6, -6, 6, 6);
        KeepScreenshot(page, name);
        KeepScreenshot(page.copy(where.adjusted(-60, -60, 60, 60)), name + "-text");
        return InkShape(page, where, OnPaper());
    };

    const PrintRun plain = PrintWithCtrlP([](QDialog* d) {
        EXPECT_FALSE(FindControl<QCheckBox>(d, CDlgPrint::IdMirror)->isChecked());
    });
    ASSERT_TRUE(QFileInfo::exists(plain.named));
    const QImage onPage = printed(plain, false, "print-page");
    EXPECT_LT(ShapeDifference(onPage, onScreen), ShapeDifference(onPage, MirroredShape(onScreen)))
        << "the page does not show the text as the screen does";

    const PrintRun mirror = PrintWithCtrlP([](QDialog* d) { Click(d, CDlgPrint::IdMirror); });
    ASSERT_TRUE(QFileInfo::exists(mirror.named));
    const QImage onMirroredPage = printed(mirror, true, "print-page-mirrored");
    EXPECT_LT(ShapeDifference(onMirroredPage, MirroredShape(onScreen)), ShapeDifference(onMirroredPage, onScreen))
        << "mirror printing does not mirror the text with the page";
    EXPECT_TRUE(messages.Count() == 0) << messages.Last().text;
}

} // namespace print_journey
