// From a new board to files a board maker accepts, and back, the way a new user goes: the board
// made through the new design dialog on the installed master settings, tracks drawn with the
// mouse and the other items placed on the board, saved through the save dialog; CAM output
// through the real dialog from the Tools menu with its defaults (and with a user origin, in
// inches, in the plain format with arcs, into an absolute folder); every file judged by gerbv,
// its copper compared pixel by pixel with the program's own drawing of the layers, its flashes
// and holes found where their items are; the drill list against the drill file; and each file
// read back through the CAM input dialog into an empty layer. The board is drawn once per run of
// the program and shared by the cases. A picture of gerbv's rendering beside the program's is
// written when VELTA_SCREENSHOT_DIR names a folder.

#include "app/ChildFrame.h"
#include "app/VELTAView.h"
#include "dialogs/DlgCamIn.h"
#include "dialogs/DlgCamOut.h"
#include "dialogs/DlgNewFile.h"
#include "document/ProgramFolder.h"
#include "document/parts/PlacedParts.h"
#include "libui/DialogBuilder.h"
#include "model/draw/PartPainter.h"
#include "model/draw/SheetPainter.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/PartTerminalIds.h"
#include "model/items/Sur.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/startup/Startup.h"
#include "platform/J.h"
#include "platform/qt/QPainterDrawContext.h"
#include "tests/app/AppFixture.h"
#include "tests/cam/DrillListCheck.h"
#include "tests/support/FileBytes.h"
#include "tests/support/GerbvCheck.h"
#include "tests/support/SheetItems.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace apptest;
using namespace testing_support;

constexpr int kTop = 0;          // 部品面
constexpr int kBottom = 1;       // 半田面
constexpr int kHoles = 2;        // 穴
constexpr int kTopTerm = 15;     // 端子(部品面)
constexpr int kReadBack = 30;    // 穴径表: empty, not a wiring or part layer, offered by the layer combo
constexpr int kPixelsPerMm = 10; // gerbv at 254 dots an inch
// The window both pictures show, in file coordinates (mm).
constexpr double kLowX = -30.0;
constexpr double kLowY = -30.0;
constexpr int kWidth = 130;
constexpr int kHeight = 100;

using testing_support::FileBytes;

// A menu label as a user reads it: without its mnemonic, ellipsis and shortcut.
QString Label(QString text)
{
    text.remove(QRegularExpression("\\t.*$"));
    text.remove(QRegularExpression("\\(&.\\)"));
    text.remove('&');
    text.remove("...");
    return text.trimmed();
}

// How one output run differs from the master's defaults.
struct OutputRun
{
    const char* name;
    double originX = 25.4; // the new design dialog's default, from the master
    double originY = 25.4;
    bool inch = false;
    bool plain = false;
    bool absoluteFolder = false;
    bool drillList = false;
    bool readBack = false;
};

class FabJourneyTest : public AppCommandFixture, public ::testing::WithParamInterface<OutputRun>
{
protected:
    void SetUp() override
    {
        AppCommandFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(AsInstalled());
        Start();
        frame->show();
    }

    void TearDown() override
    {
        AppCommandFixture::TearDown();
        LeaveInstalled();
    }

    // The menu command with that label (its menu opened first, as a user opens it).
    QAction* Command(const QString& menuLabel, const QString& itemLabel)
    {
        for (QAction* top : frame->menuBar()->actions()) {
            if (!top->menu() || (!menuLabel.isEmpty() && Label(top->text()) != menuLabel))
                continue;
            emit top->menu()->aboutToShow();
            for (QAction* item : top->menu()->actions())
                if (Label(item->text()) == itemLabel)
                    return item;
        }
        ADD_FAILURE() << "no menu item " << itemLabel.toStdString();
        return nullptr;
    }
    void Trigger(const QString& menuLabel, const QString& itemLabel)
    {
        QAction* action = Command(menuLabel, itemLabel);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled()) << itemLabel.toStdString();
        action->trigger();
        QApplication::processEvents();
    }

    // --- the board ---

    // The drawn board of this run: made through the dialogs by the first case, copied and opened
    // by the others.
    CVELTADoc* SharedBoard()
    {
        const fs::path project = root / "projects" / "fab";
        if (!s_drawn.empty()) {
            fs::copy(s_drawn, project, fs::copy_options::recursive);
            CVELTADoc* doc = app->OpenDocumentFile(Cp(project / "fab.vbd"));
            QApplication::processEvents();
            return doc;
        }
        CVELTADoc* doc = NewBoard();
        if (doc) {
            s_drawn = fs::temp_directory_path() / ("velta-fab-board-" + std::to_string(::getpid()));
            fs::remove_all(s_drawn);
            fs::copy(project, s_drawn, fs::copy_options::recursive);
        }
        return doc;
    }
    static void TearDownTestSuite()
    {
        std::error_code ec;
        if (!s_drawn.empty())
            fs::remove_all(s_drawn, ec);
        s_drawn.clear();
    }
    static inline fs::path s_drawn;

    // A new board through the new design dialog, drawn and saved through the save dialog.
    CVELTADoc* NewBoard()
    {
        OnDialog([](QDialog* d) {
            auto* project = FindControl<QComboBox>(d, CDlgNewFile::IdProject);
            project->lineEdit()->setFocus();
            QTest::keyClicks(project->lineEdit(), "fab");
            auto* list = FindControl<QComboBox>(d, CDlgNewFile::IdList);
            ASSERT_EQ(list->currentText(), "velta.bpf");
            Click(d, CDialogBuilder::IdOk);
        });
        Trigger("", QString::fromUtf8("新規作成"));
        EXPECT_TRUE(opened);
        CVELTADoc* doc = frame->ActiveDocument();
        if (!doc)
            return nullptr;
        DrawWithTheMouse(*doc);
        Draw(*doc);
        const fs::path file = root / "projects" / "fab" / "fab.vbd";
        OnDialog([&](QDialog* d) {
            auto* files = qobject_cast<QFileDialog*>(d);
            ASSERT_NE(files, nullptr);
            files->selectFile(QString::fromStdString(file.string()));
            static_cast<QDialog*>(files)->accept();
        });
        Trigger("", QString::fromUtf8("上書き保存"));
        EXPECT_TRUE(opened);
        EXPECT_TRUE(fs::exists(file));
        return doc;
    }

    // A chain of tracks as a user draws it: 入力 > ライン, clicks on the grid (2.54 mm), Escape.
    void DrawWithTheMouse(CVELTADoc& doc)
    {
        CChildFrame* child = frame->ActiveChild();
        ASSERT_NE(child, nullptr);
        CVELTAView* view = child->GetView();
        ASSERT_NE(view, nullptr);
        const double scale = doc.GetBoard().GetCoordScale();
        const auto send = [&](QEvent::Type type, const CDPoint& at, Qt::MouseButton button,
                              Qt::MouseButtons buttons) {
            const QPointF p = view->LogicalToDevice().map(QPointF(at.x * scale, at.y * scale));
            const QPoint pixel(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
            QMouseEvent event(type, QPointF(pixel), QPointF(view->viewport()->mapToGlobal(pixel)), button,
                              buttons, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &event);
        };
        const CSheet* top = doc.GetBoard().GetBoardSheet(kTop);
        const int before = top->GetKindCount(KIND_LINE);
        Trigger(QString::fromUtf8("入力"), QString::fromUtf8("ライン"));
        for (const CDPoint& at : {CDPoint(5.08, 81.28), CDPoint(30.48, 81.28), CDPoint(40.64, 71.12)}) {
            send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
            send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
            send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        }
        QTest::keyClick(view, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(top->GetKindCount(KIND_LINE), before + 2);
        const std::vector<CLine*> lines = Items<CLine>(*doc.GetBoard().GetBoardSheet(kTop), KIND_LINE);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](CLine* line) {
            return line->GetStartPoint().GetLength(CDPoint(30.48, 81.28)) < 1e-6 &&
                   line->GetEndPoint().GetLength(CDPoint(40.64, 71.12)) < 1e-6;
        }));
    }

    static void Draw(CVELTADoc& doc)
    {
        CSheet* top = doc.GetBoard().GetBoardSheet(kTop);
        CSheet* bottom = doc.GetBoard().GetBoardSheet(kBottom);
        // Tracks of three widths, on both sides.
        top->NewLine(CDPoint(10, 10), CDPoint(40, 10), 5, 0);
        top->NewLine(CDPoint(40, 10), CDPoint(50, 20), 5, 0);
        top->NewLine(CDPoint(10, 10), CDPoint(10, 40), 7, 0);
        bottom->NewLine(CDPoint(10, 40), CDPoint(50, 40), 9, 0);
        // Arcs: a half turn, a clockwise quarter, a full circle.
        top->NewArc(CArc(CDPoint(65, 15), 6.0, 0.0, std::numbers::pi, 0, 5));
        top->NewArc(CArc(CDPoint(65, 15), 9.0, std::numbers::pi / 2, 0.0, ARC_CW, 3));
        bottom->NewArc(CArc(CDPoint(85, 60), 4.0, 0.0, 0.0, 0, 7));
        // Lands of every shape, each with a hole of one of two sizes under some.
        top->NewLand(CDPoint(20, 50), 12); // round 1.2
        top->NewLand(CDPoint(25, 50), 22); // square 1.2
        top->NewLand(CDPoint(30, 50), 32); // donut 2.0/1.0
        top->NewLand(CDPoint(35, 50), 37); // thermal 2.0/1.4
        bottom->NewLand(CDPoint(40, 50), 17);
        doc.GetBoard().GetBoardSheet(kHoles)->NewHole(CDPoint(20, 50), 0.8, true, 0.0, 0.0, 0.0);
        doc.GetBoard().GetBoardSheet(kHoles)->NewHole(CDPoint(40, 50), 1.2, true, 0.0, 0.0, 0.0);
        doc.GetBoard().GetBoardSheet(kHoles)->NewHole(CDPoint(90, 5), 1.2, true, 0.0, 0.0, 0.0);
        // Vias.
        doc.GetBoard().GetBoardSheet(LAYER_MAX)->NewVia(CDPoint(45, 30), 1, 0);
        doc.GetBoard().GetBoardSheet(LAYER_MAX)->NewVia(CDPoint(55, 35), 1, 0);
        // A text in the stroke font and one in TrueType.
        CText stroke("VELTA 123", CDPoint(10, 60), 3);
        LOGFONTA font = *stroke.GetFont();
        font.lfHeight = 300;
        font.lfWidth = 300;
        font.lfWeight = 60;
        stroke.SetFontRecord(font);
        stroke.SetSize(300);
        top->NewText(stroke);
        CText trueType("Fab", CDPoint(45, 60), 0);
        trueType.SetSize(400);
        top->NewText(trueType);
        // The board outline and a silk line.
        const CDPoint corner[4] = {CDPoint(0, 0), CDPoint(100, 0), CDPoint(100, 85), CDPoint(0, 85)};
        for (int i = 0; i < 4; ++i)
            doc.GetBoard().GetBoardSheet(29)->NewLine(corner[i], corner[(i + 1) % 4], 3, 0);
        doc.GetBoard().GetBoardSheet(3)->NewLine(CDPoint(15, 70), CDPoint(32, 70), 3, 0);
        // A surface with a window.
        CSur plane;
        const CDPoint outer[4] = {CDPoint(60, 30), CDPoint(90, 30), CDPoint(90, 50), CDPoint(60, 50)};
        const CDPoint inner[4] = {CDPoint(70, 36), CDPoint(80, 36), CDPoint(80, 44), CDPoint(70, 44)};
        CSur window;
        for (int i = 0; i < 4; ++i) {
            plane.AddLine(std::make_unique<CLine>(outer[i], outer[(i + 1) % 4], 3, 0));
            window.AddLine(std::make_unique<CLine>(inner[i], inner[(i + 1) % 4], 3, 0));
        }
        plane.SetTurretNo(3);
        window.SetTurretNo(3);
        plane.NewWindow(window);
        plane.DeleteSurLine();
        top->NewSur(plane);
        // A placed part: two lands on the top side with their holes, a silk outline.
        CPart part(CDPoint(20, 75), CDRect(15, 72, 30, 78), 1, 0, 0.0, 0);
        part.SetRefName("R1");
        for (const double x : {20.0, 27.5}) {
            CLand land(CDPoint(x, 75), 14); // round 1.5
            land.SetLayerNo(kTop);
            part.NewLand(land);
            CHole hole(CDPoint(x, 75), 0.8, true, 0.0, 0.0, 0.0);
            hole.ModifyType(HOLE_THROUGH, HOLE_THROUGH);
            hole.SetLayerNo(kHoles);
            part.NewHole(hole);
        }
        part.ModifyType(PART_PLACED, 0);
        // Its terminal ids as reading the part gives them.
        PartTerminalIds(*doc.GetBoard().GetBoardSheet(LAYER_MAX)->NewPart(part)).ReCalcTerID(&doc.GetBoard());
        doc.Parts().BuildPartList(true);
        doc.SetModifiedFlag(true);
    }

    // --- CAM output through its dialog ---

    void Output(const OutputRun& run, const fs::path& absoluteFolder)
    {
        OnDialog([&](QDialog* d) {
            const auto kind = [&](int id) { return FindControl<QRadioButton>(d, id); };
            // The same settings for both kinds: photo first, then drill.
            for (const int k : {CDlgCamOut::IdPhoto, CDlgCamOut::IdDrill}) {
                QTest::mouseClick(kind(k), Qt::LeftButton);
                if (run.inch) {
                    QTest::mouseClick(FindControl<QRadioButton>(d, CDlgCamOut::IdInch), Qt::LeftButton);
                    FindControl<QComboBox>(d, CDlgCamOut::IdPrecision)->setCurrentIndex(4);
                }
                if (run.plain && k == CDlgCamOut::IdPhoto) {
                    auto* format = FindControl<QCheckBox>(d, CDlgCamOut::IdFormat);
                    ASSERT_TRUE(format->isChecked());
                    QTest::mouseClick(format, Qt::LeftButton);
                    ASSERT_TRUE(FindControl<QRadioButton>(d, CDlgCamOut::IdArcStart)->isChecked());
                }
                if (run.drillList && k == CDlgCamOut::IdDrill)
                    QTest::mouseClick(FindControl<QCheckBox>(d, CDlgCamOut::IdRoundList), Qt::LeftButton);
            }
            if (run.absoluteFolder) {
                auto* folder = FindControl<QComboBox>(d, CDlgCamOut::IdFolder);
                folder->setEditText(QString::fromStdString(absoluteFolder.string()));
            }
            Click(d, CDialogBuilder::IdOk);
        });
        Trigger(QString::fromUtf8("ツール"), QString::fromUtf8("CAMデータ出力"));
        ASSERT_TRUE(opened);
    }

    // --- what gerbv makes of a file ---

    // The text gerbv is given: the file itself, or the bare forms wrapped with their lists.
    std::string GerbvText(const fs::path& file, bool drill, const OutputRun& run)
    {
        CamFileFormat format;
        format.metric = !run.inch;
        format.decimals = run.inch ? 4 : 3;
        const std::string bytes = FileBytes(file);
        if (drill) {
            format.endOfBlock = '\n';
            return GerbvDrillText(bytes, format, FileBytes(board.parent_path() / "vtdril.txt"));
        }
        if (run.plain)
            return GerbvPhotoText(bytes, format, FileBytes(board.parent_path() / "vtphot.txt"));
        return bytes;
    }

    // gerbv's picture of the text, black on white... white on black, over the shared window.
    QImage GerbvPicture(const fs::path& file, const std::string& text)
    {
        std::ofstream(file, std::ios::binary) << text;
        const fs::path png = file.string() + ".png";
        const std::string command =
            "gerbv -x png -D 254 -B 0 -u mm -b '#000000' -f '#ffffff' -O '" +
            std::to_string(static_cast<int>(kLowX)) + ";" + std::to_string(static_cast<int>(kLowY)) +
            "' -w " + std::to_string(kWidth * kPixelsPerMm) + "x" + std::to_string(kHeight * kPixelsPerMm) +
            " -o '" + png.string() + "' '" + file.string() + "' >'" + file.string() + ".log' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        EXPECT_EQ(GerbvProblems(FileBytes(file.string() + ".log")), "") << file;
        return QImage(QString::fromStdString(png.string())).convertToFormat(QImage::Format_RGB32);
    }

    // The program's own drawing of the layers, filled, over the same window.
    static QImage OwnPicture(CVELTADoc& doc, const std::vector<int>& layers)
    {
        // Printed black on white paper, then inverted to be lit where copper is.
        QImage image(kWidth * kPixelsPerMm, kHeight * kPixelsPerMm, QImage::Format_RGB32);
        image.fill(Qt::white);
        const int scale = doc.GetBoard().GetCoordScale();
        double ox = 0.0;
        double oy = 0.0;
        doc.GetBoard().GetUserOrigin(ox, oy);
        QPainter painter(&image);
        {
            // Drawn as printed: areas solid, as the film exposes them.
            platform::QPainterDrawContext dc(&painter, platform::QPainterDrawContext::Printing);
            dc.SetCoordScale(scale);
            dc.SetMapMode(MM_ANISOTROPIC);
            dc.SetWindowExt(CSize(scale, scale));
            dc.SetViewportExt(CSize(kPixelsPerMm, -kPixelsPerMm));
            dc.SetWindowOrg(CPoint(static_cast<int>(std::lround((ox + kLowX) * scale)),
                                   static_cast<int>(std::lround((oy + kLowY) * scale))));
            dc.SetViewportOrg(CPoint(0, image.height()));
            dc.SetBkMode(TRANSPARENT);
            CSheet* viaParts = doc.GetBoard().GetBoardSheet(LAYER_MAX);
            for (const int layer : layers) {
                CSheet* sheet = doc.GetBoard().GetBoardSheet(layer);
                tagLAYER record = sheet->GetLayer();
                const tagLAYER kept = record;
                record.drawClass = 4; // filled, as copper is exposed
                record.color = RGB(0, 0, 0);
                sheet->SetLayer(record);
                SheetPainter(*sheet).Draw(&dc);
                const platform::Pen oldPen = dc.SelectPen(platform::Pen(PS_SOLID, 1, RGB(0, 0, 0)));
                const platform::Brush oldBrush = dc.SelectBrush(platform::Brush::Solid(RGB(0, 0, 0)));
                for (POSITION pos = viaParts->GetFirstPartPos(); pos;)
                    PartPainter(*viaParts->GetNextPart(pos))
                        .Draw(&dc, record.drawClass, sheet->GetLayerNo(), sheet->GetType(),
                              sheet->GetWLayer());
                dc.SelectBrush(oldBrush);
                dc.SelectPen(oldPen);
                sheet->SetLayer(kept);
            }
        }
        painter.end();
        image.invertPixels();
        return image;
    }

    // Pixels of one picture that no pixel of the other within `reach` pixels agrees with.
    static int Disagreements(const QImage& a, const QImage& b, int reach, QImage* marks)
    {
        const auto lit = [](const QImage& image, int x, int y) {
            return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
                   qGray(image.pixel(x, y)) > 127;
        };
        const auto near = [&](const QImage& image, int x, int y, bool value) {
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx)
                    if (lit(image, x + dx, y + dy) == value)
                        return true;
            return false;
        };
        int count = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const bool va = lit(a, x, y);
                const bool vb = lit(b, x, y);
                if (va == vb || (near(a, x, y, vb) && near(b, x, y, va)))
                    continue;
                ++count;
                if (marks)
                    marks->setPixel(x, y, qRgb(255, 0, 0));
            }
        }
        return count;
    }

    // Every flash of the export sits on a land, via or part land of the layers, and each of those
    // has its flash (file coordinates, millimetres).
    static std::vector<CDPoint> FlashPoints(CVELTADoc& doc, const std::vector<int>& layers)
    {
        std::vector<CDPoint> points;
        CSheet* viaParts = doc.GetBoard().GetBoardSheet(LAYER_MAX);
        for (const int layer : layers) {
            CSheet* sheet = doc.GetBoard().GetBoardSheet(layer);
            for (POSITION pos = sheet->GetFirstLandPos(); pos;)
                points.push_back(sheet->GetNextLand(pos)->GetPoint());
            if (sheet->GetWLayer() != 0)
                for (POSITION pos = viaParts->GetFirstViaPos(); pos;)
                    points.push_back(viaParts->GetNextVia(pos)->GetPoint());
            for (POSITION pos = viaParts->GetFirstPartPos(); pos;) {
                CPart* part = viaParts->GetNextPart(pos);
                for (POSITION lp = part->GetFirstLandPos(); lp;) {
                    CLand* land = part->GetNextLand(lp);
                    if (land->GetLayerNo() == layer)
                        points.push_back(land->GetPoint());
                }
            }
        }
        return points;
    }
    static std::vector<CDPoint> HolePoints(CVELTADoc& doc)
    {
        std::vector<CDPoint> points;
        CSheet* holes = doc.GetBoard().GetBoardSheet(kHoles);
        for (POSITION pos = holes->GetFirstHolePos(); pos;)
            points.push_back(holes->GetNextHole(pos)->GetPoint());
        CSheet* viaParts = doc.GetBoard().GetBoardSheet(LAYER_MAX);
        for (POSITION pos = viaParts->GetFirstViaPos(); pos;)
            points.push_back(viaParts->GetNextVia(pos)->GetPoint());
        for (POSITION pos = viaParts->GetFirstPartPos(); pos;) {
            CPart* part = viaParts->GetNextPart(pos);
            for (POSITION hp = part->GetFirstHolePos(); hp;)
                points.push_back(part->GetNextHole(hp)->GetPoint());
        }
        return points;
    }
    // Every hole the drill file holds (the hole layer's, the vias', the placed parts') with its
    // diameter, board coordinates.
    static std::vector<std::pair<CDPoint, double>> HoleSizes(CVELTADoc& doc)
    {
        std::vector<std::pair<CDPoint, double>> holes;
        CSheet* sheet = doc.GetBoard().GetBoardSheet(kHoles);
        for (POSITION pos = sheet->GetFirstHolePos(); pos;) {
            CHole* hole = sheet->GetNextHole(pos);
            holes.emplace_back(hole->GetPoint(), hole->GetHoleDia());
        }
        CSheet* viaParts = doc.GetBoard().GetBoardSheet(LAYER_MAX);
        for (POSITION pos = viaParts->GetFirstViaPos(); pos;) {
            const CHole hole = viaParts->GetNextVia(pos)->GetHole();
            holes.emplace_back(hole.GetPoint(), hole.GetHoleDia());
        }
        for (POSITION pos = viaParts->GetFirstPartPos(); pos;) {
            CPart* part = viaParts->GetNextPart(pos);
            for (POSITION hp = part->GetFirstHolePos(); hp;) {
                CHole* hole = part->GetNextHole(hp);
                holes.emplace_back(hole->GetPoint(), hole->GetHoleDia());
            }
        }
        return holes;
    }
    static void ExpectSamePoints(std::vector<CDPoint> items, const std::vector<GerbvPoint>& found,
                                 const CDPoint& origin, const std::string& what)
    {
        EXPECT_EQ(found.size(), items.size()) << what;
        for (const GerbvPoint& p : found) {
            const CDPoint at(p.x + origin.x, p.y + origin.y);
            const auto hit = std::find_if(items.begin(), items.end(),
                                          [&](const CDPoint& item) { return item.GetLength(at) < 0.005; });
            EXPECT_NE(hit, items.end()) << what << ": nothing at " << at.x << ", " << at.y;
            if (hit != items.end())
                items.erase(hit);
        }
    }

    // --- CAM input through its dialog ---

    // Reads the file into the read-back layer (emptied first); the layer's sheet.
    CSheet* ReadBack(CVELTADoc& doc, const fs::path& file, bool drill, const fs::path& table)
    {
        OnDialog([&](QDialog* d) {
            QTest::mouseClick(FindControl<QRadioButton>(d, drill ? CDlgCamIn::IdDrill : CDlgCamIn::IdPhoto),
                              Qt::LeftButton);
            FindControl<QLineEdit>(d, CDlgCamIn::IdDataFile)->setText(QString::fromStdString(file.string()));
            FindControl<QLineEdit>(d, CDlgCamIn::IdTableFile)
                ->setText(QString::fromStdString(table.string()));
            auto* layer = FindControl<QComboBox>(d, CDlgCamIn::IdLayer);
            const int at = layer->findData(kReadBack);
            ASSERT_GE(at, 0) << "the read-back layer is not offered";
            layer->setCurrentIndex(at);
            Click(d, CDialogBuilder::IdOk);
        });
        messages.SetDefaultAnswer(IDYES); // the earlier read-back goes
        Trigger(QString::fromUtf8("ツール"), QString::fromUtf8("CAMデータ入力"));
        EXPECT_TRUE(opened);
        return doc.GetBoard().GetBoardSheet(kReadBack);
    }

    bool SameTurret(CVELTADoc& doc, int a, int b)
    {
        const tagTURRET ta = doc.GetBoard().GetTurretEntry(a);
        const tagTURRET tb = doc.GetBoard().GetTurretEntry(b);
        return ta.shape == tb.shape && std::fabs(ta.size1 - tb.size1) < 1e-6 &&
               std::fabs(ta.size2 - tb.size2) < 1e-6;
    }

    // Each line, arc and land of the layers has one read back at its place with its turret.
    void ExpectReadBack(CVELTADoc& doc, const std::vector<int>& layers, CSheet& read, const std::string& what)
    {
        const auto near = [](const CDPoint& a, const CDPoint& b) { return a.GetLength(b) < 0.002; };
        const auto same = [&](const CItemBase* a, const CItemBase* b) {
            return SameTurret(doc, a->GetTurretNo(), b->GetTurretNo());
        };
        const auto found = [&](auto* item, int kind, auto sameShape) {
            using T = std::remove_pointer_t<decltype(item)>;
            const std::vector<T*> candidates = Items<T>(read, kind);
            return std::any_of(candidates.begin(), candidates.end(),
                               [&](T* r) { return sameShape(r, item) && same(r, item); });
        };
        for (const int layer : layers) {
            CSheet* sheet = doc.GetBoard().GetBoardSheet(layer);
            for (CLine* line : Items<CLine>(*sheet, KIND_LINE))
                EXPECT_TRUE(found(line, KIND_LINE,
                                  [&](CLine* r, CLine* l) {
                                      return (near(r->GetStartPoint(), l->GetStartPoint()) &&
                                              near(r->GetEndPoint(), l->GetEndPoint())) ||
                                             (near(r->GetStartPoint(), l->GetEndPoint()) &&
                                              near(r->GetEndPoint(), l->GetStartPoint()));
                                  }))
                    << what << ": line from " << line->GetStartPoint().x << ", " << line->GetStartPoint().y;
            for (CArc* arc : Items<CArc>(*sheet, KIND_ARC))
                EXPECT_TRUE(found(arc, KIND_ARC,
                                  [&](CArc* r, CArc* a) {
                                      return near(r->GetCenter(), a->GetCenter()) &&
                                             std::fabs(r->GetRadius() - a->GetRadius()) < 0.002;
                                  }))
                    << what << ": arc round " << arc->GetCenter().x << ", " << arc->GetCenter().y;
            for (CLand* land : Items<CLand>(*sheet, KIND_LAND))
                EXPECT_TRUE(found(land, KIND_LAND,
                                  [&](CLand* r, CLand* l) { return near(r->GetPoint(), l->GetPoint()); }))
                    << what << ": land at " << land->GetPoint().x << ", " << land->GetPoint().y;
        }
    }

    fs::path board;
};

TEST_P(FabJourneyTest, FilesABoardMakerAcceptsAndBack)
{
    const OutputRun& run = GetParam();
    CVELTADoc* doc = SharedBoard();
    ASSERT_NE(doc, nullptr);
    board = root / "projects" / "fab" / "fab.vbd";
    ASSERT_EQ(messages.Count(), 0u) << messages.Texts()[0];
    doc->GetBoard().SetUserOrigin(CDPoint(run.originX, run.originY));
    const CDPoint origin(run.originX, run.originY);

    const fs::path absolute = root / "fab-output" / "rev1";
    Output(run, absolute);
    EXPECT_EQ(messages.Count(), 0u) << messages.Texts()[0];
    const fs::path out = run.absoluteFolder ? absolute : board.parent_path();
    EXPECT_FALSE(run.absoluteFolder && fs::exists(board.parent_path() / "VELTA.GTL"));

    struct File
    {
        const char* name;
        std::vector<int> layers;
        bool copper;
        bool drill;
    };
    const File files[] = {{"VELTA.GTL", {kTop, kTopTerm}, true, false},
                          {"VELTA.GBL", {kBottom, 16}, true, false},
                          {"VELTA.GTO", {3, 5}, false, false},
                          {"VELTA.GKO", {29}, false, false},
                          {"VELTA.DRL", {kHoles}, false, true}};
    for (const File& f : files) {
        SCOPED_TRACE(std::string(run.name) + " " + f.name);
        const fs::path file = out / f.name;
        ASSERT_TRUE(fs::exists(file));
        const std::string text = GerbvText(file, f.drill, run);
        const fs::path judged = root / (std::string(f.name) + ".judged");
        const std::string exported = CheckWithGerbv(judged, text, f.drill ? "drill" : "rs274x");
        const QString shots = qEnvironmentVariable("VELTA_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            fs::copy_file(file, fs::path(shots.toStdString()) / (std::string(run.name) + "-" + f.name),
                          fs::copy_options::overwrite_existing);
        if (f.drill) {
            ExpectSamePoints(HolePoints(*doc), GerbvExportedHits(exported), origin, f.name);
            continue;
        }
        if (!f.copper)
            continue;
        ExpectSamePoints(FlashPoints(*doc, f.layers), GerbvExportedFlashes(exported), origin, f.name);
        const QImage theirs = GerbvPicture(root / (std::string(f.name) + ".picture"), text);
        const QImage ours = OwnPicture(*doc, f.layers);
        ASSERT_EQ(theirs.size(), ours.size());
        QImage marks = ours;
        // Edges agree within a pixel but for a few hundred edge pixels of circles and arcs (the
        // program draws them as the platform it came from did, without the box's right and bottom
        // edge, which with gerbv's rounding sets an edge two pixels, 0.2 mm, apart) and single
        // points of the TrueType glyphs (hinted by the screen's font engine, unhinted in the file).
        EXPECT_EQ(Disagreements(theirs, ours, 3, &marks), 0);
        EXPECT_LE(Disagreements(theirs, ours, 2, nullptr), 3);
        EXPECT_LT(Disagreements(theirs, ours, 1, nullptr), 300);
        if (!shots.isEmpty()) {
            QImage side(theirs.width() * 3, theirs.height(), QImage::Format_RGB32);
            QPainter p(&side);
            p.drawImage(0, 0, theirs);
            p.drawImage(theirs.width(), 0, ours);
            p.drawImage(theirs.width() * 2, 0, marks);
            p.end();
            side.save(shots + "/fab-" + run.name + "-" + f.name + ".png");
        }
    }

    if (run.drillList) {
        // The list beside the drill file shows the file's coordinates, line for line.
        const std::string drill = FileBytes(out / "VELTA.DRL");
        const std::string list = FileBytes(out / "VELTA.hst");
        const std::vector<CDPoint> hits = DrillFileHits(drill);
        const std::vector<CDPoint> entries = DrillListEntries(list);
        ASSERT_EQ(entries.size(), hits.size()) << list << drill;
        for (std::size_t i = 0; i < hits.size(); ++i) {
            EXPECT_NEAR(entries[i].x, hits[i].x, 0.0005) << i;
            EXPECT_NEAR(entries[i].y, hits[i].y, 0.0005) << i;
        }
    }

    if (run.readBack) {
        for (const File& f : files) {
            SCOPED_TRACE(std::string("read back ") + f.name);
            const fs::path table = board.parent_path() / (f.drill ? "vtdril.txt" : "vtphot.txt");
            CSheet* read = ReadBack(*doc, out / f.name, f.drill, f.drill || run.plain ? table : fs::path());
            ASSERT_NE(read, nullptr);
            // Only the question whether the earlier read-back may go.
            for (const std::string& text : messages.Texts())
                EXPECT_EQ(text, _J("指定レイヤにはデータがあります。削除して読込みますか？"));
            messages.Clear();
            if (f.drill) {
                // The holes where they were, with their sizes.
                std::vector<std::pair<CDPoint, double>> holes = HoleSizes(*doc);
                EXPECT_EQ(static_cast<std::size_t>(read->GetKindCount(KIND_HOLE)), holes.size());
                for (POSITION pos = read->GetFirstHolePos(); pos;) {
                    CHole* hole = read->GetNextHole(pos);
                    const auto hit = std::find_if(holes.begin(), holes.end(), [&](const auto& h) {
                        return h.first.GetLength(hole->GetPoint()) < 0.002 &&
                               std::fabs(h.second - hole->GetHoleDia()) < 1e-6;
                    });
                    EXPECT_NE(hit, holes.end()) << "hole of " << hole->GetHoleDia() << " at "
                                                << hole->GetPoint().x << ", " << hole->GetPoint().y;
                    if (hit != holes.end())
                        holes.erase(hit);
                }
                continue;
            }
            // Every land, via land and part land of the file comes back as a land.
            for (const CDPoint& at : FlashPoints(*doc, f.layers)) {
                bool found = false;
                for (POSITION pos = read->GetFirstLandPos(); pos && !found;)
                    found = read->GetNextLand(pos)->GetPoint().GetLength(at) < 0.002;
                EXPECT_TRUE(found) << "no land at " << at.x << ", " << at.y;
            }
            ExpectReadBack(*doc, f.layers, *read, f.name);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FabJourneyTest,
    ::testing::Values(OutputRun{"defaults", 25.4, 25.4, false, false, false, false, true},
                      OutputRun{"origin0", 0.0, 0.0, false, false, false, true, false},
                      OutputRun{"origin10", 10.0, 10.0, false, false, false, true, true},
                      OutputRun{"inch", 10.0, 10.0, true, false, false, false, false},
                      OutputRun{"plain", 10.0, 10.0, false, true, false, false, true},
                      OutputRun{"absolute", 25.4, 25.4, false, false, true, false, false}),
    [](const ::testing::TestParamInfo<OutputRun>& info) { return std::string(info.param.name); });

} // namespace
