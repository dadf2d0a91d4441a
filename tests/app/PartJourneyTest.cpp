// A new user's first part, from the drawing to a wired board, on the real window from a fresh
// profile and the installed master settings, only with the menus, the view's pop-ups, the mouse,
// the keys and the dialogs: two lands with a terminal on each and a "Name" text made a part, the
// part registered in a new library and placed twice with numbered references, the board saved,
// closed and reopened, its copper written with the CAM dialog's defaults and read by gerbv, a
// project whose net list joins the two parts and the rubber lines it gives, and one part exploded
// back into its items. The board is only read, to check each step. Every click after a dialog, a
// pop-up menu or the layer combo is expected to act at once: the items it makes are counted.

#include "app/ChildFrame.h"
#include "app/VELTAView.h"
#include "dialogs/DlgDrc.h"
#include "dialogs/DlgMakePart.h"
#include "dialogs/DlgNewFile.h"
#include "dialogs/DlgPartRegist.h"
#include "dialogs/DlgProject.h"
#include "document/ProgramFolder.h"
#include "document/nets/NetBinding.h"
#include "document/select/Selection.h"
#include "libui/DialogBuilder.h"
#include "libui/DlgLibList.h"
#include "libui/DlgPart.h"
#include "libui/DlgPartIn.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Part.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/net/Net.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetTextFormat.h"
#include "platform/Archive.h"
#include "model/startup/Startup.h"
#include "platform/J.h"
#include "tests/app/Pictures.h"
#include "tests/app/UserFixture.h"
#include "tests/document/RebuiltNets.h"
#include "tests/support/FileBytes.h"
#include "tests/support/GerbvCheck.h"
#include "tests/support/SheetItems.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

// Named: the unity build puts this file beside others with helpers of the same names.
namespace part_journey {

using namespace apptest;
using namespace testing_support;

constexpr int kTop = 0;        // 部品面
constexpr int kSilkText = 5;   // シルク文字(部品面)
constexpr int kSolderSilk = 6; // シルク文字(半田面), a mirrored layer
constexpr int kTopTerm = 15;   // 端子(部品面)
constexpr int kMarkers = 114;  // DRCマーカー, the check's first output layer
constexpr double kNear = 1e-6; // millimetres: points the user clicked on the grid

// Where the user draws, on the master's 2.54 mm grid (board millimetres): the lands, a terminal on
// each (the first, numbered 1, becomes the part's origin) and the name text above them.
const CDPoint kLands[2] = {CDPoint(30.48, 30.48), CDPoint(35.56, 30.48)};
const CDPoint kNameAt(30.48, 35.56);
// Where the two copies go: the click puts the part's origin there.
const CDPoint kPlaces[2] = {CDPoint(60.96, 30.48), CDPoint(60.96, 50.8)};
const char* const kReferences[2] = {"U1", "U2"};
// The net list of the project: pin 1 of both parts, and pin 2 of both.
const char* const kTwoNets = "*PADS-PCB\n*Net\n*Sig N1 U1.1 U2.1\n*Sig N2 U1.2 U2.2\n*End\n";

// The pads of a copy placed at `at`: the drawing moved from its origin (the first land) to there.
std::vector<CDPoint> PadsAt(const CDPoint& at)
{
    std::vector<CDPoint> pads;
    for (const CDPoint& land : kLands)
        pads.emplace_back(at.x + land.x - kLands[0].x, at.y + land.y - kLands[0].y);
    return pads;
}

bool Near(const CDPoint& a, const CDPoint& b, double within = kNear)
{
    return a.GetLength(b) < within;
}

// The items of one kind a part holds.
template <class T> std::vector<T*> PartItems(CPart& part, int kind)
{
    std::vector<T*> out;
    for (CItemBase* item : part.ItemList(kind))
        out.push_back(static_cast<T*>(item));
    return out;
}

// How many items of one kind (lands or terminals) of a sheet stand at a point.
template <class T> int CountAt(CSheet& sheet, int kind, const CDPoint& at)
{
    const std::vector<T*> items = Items<T>(sheet, kind);
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [&](T* item) { return Near(item->GetPoint(), at); }));
}

using testing_support::FileBytes;

class PartJourneyTest : public InstalledUserFixture
{
protected:
    CSheet& Sheet(int layer) const { return *Doc()->GetBoard().GetBoardSheet(layer); }
    int Count(int layer, int kind) const { return Sheet(layer).GetKindCount(kind); }
    int Parts() const { return Count(LAYER_MAX, KIND_PART); }
    std::vector<CPart*> BoardParts() const { return Items<CPart>(Sheet(LAYER_MAX), KIND_PART); }
    CPart* PartWithReference(const std::string& reference) const
    {
        for (CPart* part : BoardParts())
            if (part->GetRefName() == reference)
                return part;
        return nullptr;
    }

    // --- what the user does ---

    // 入力 > ランド on the top copper: the first click takes a land up, each further click puts
    // one down.
    void DrawLands()
    {
        ChooseLayer(kTop);
        ASSERT_TRUE(Choose("入力", "ランド"));
        ClickAt(kLands[0]);
        for (const CDPoint& at : kLands)
            ClickAt(at);
        Key(Qt::Key_Escape);
    }

    // 入力 > 端子 on the terminal layer: the first click takes up a terminal numbered 1; then one
    // on each land, numbered as they go.
    void PutTerminalsOnTheLands()
    {
        ChooseLayer(kTopTerm);
        ASSERT_TRUE(Choose("入力", "端子"));
        ClickAt(kLands[0]);
        for (const CDPoint& at : kLands)
            ClickAt(at);
        Key(Qt::Key_Escape);
    }

    // 入力 > 文字 on the silk text layer: the click opens the text dialog, OK puts the text there.
    void WriteTheNameText()
    {
        ChooseLayer(kSilkText);
        ASSERT_TRUE(Choose("入力", "文字"));
        WhenDialog([](QDialog* d) {
            TypeInto(FindControl<QLineEdit>(d, 1511), "Name");
            Click(d, CDialogBuilder::IdOk);
        });
        ClickAt(kNameAt);
        EXPECT_TRUE(opened);
        Key(Qt::Key_Escape);
    }

    // A rubber band dragged round the drawing.
    void SelectAround(const CDPoint& from, const CDPoint& to)
    {
        QTest::mousePress(View()->viewport(), Qt::LeftButton, Qt::NoModifier, At(from));
        for (int i = 1; i <= 5; ++i)
            QTest::mouseMove(View()->viewport(),
                             At(CDPoint(from.x + (to.x - from.x) * i / 5, from.y + (to.y - from.y) * i / 5)));
        QTest::mouseRelease(View()->viewport(), Qt::LeftButton, Qt::NoModifier, At(to));
    }

    // 部品化 from the view's pop-up, the part named in its dialog.
    void MakeAPart(const char* name)
    {
        WhenPopup("部品化");
        WhenDialog([name](QDialog* d) {
            TypeInto(FindControl<QLineEdit>(d, CDlgMakePart::IdName), name);
            Click(d, CDialogBuilder::IdOk);
        });
        ClickAt(kLands[0], Qt::RightButton);
        EXPECT_TRUE(popped);
        EXPECT_TRUE(opened);
    }

    // A part picked with Ctrl on one of its pads.
    void PickPartAt(const CDPoint& at)
    {
        ClickAt(at, Qt::LeftButton, Qt::ControlModifier);
        ASSERT_EQ(Doc()->Select().CountItems(SheetSet::Selection, 0), 1) << "the part is not picked";
    }

    // 部品ファイルに部品登録 from the picked part's pop-up, into the library its dialog offers.
    void RegisterThePart(const CDPoint& at, const fs::path& library)
    {
        QString file;
        WhenPopup("部品ファイルに部品登録...");
        WhenDialog([&](QDialog* d) {
            file = FindControl<QComboBox>(d, CDlgPartRegist::IdFile)->currentText();
            Click(d, CDialogBuilder::IdOk);
        });
        ClickAt(at, Qt::RightButton);
        EXPECT_TRUE(popped);
        EXPECT_TRUE(opened);
        EXPECT_EQ(file, QString::fromStdString(library.string()));
    }

    // The part clicked in the library browser's tree.
    static void PickInBrowser(QDialog* browser, const char* name)
    {
        auto* tree = FindControl<QTreeWidget>(browser, CDlgLibList::IdTree);
        ASSERT_NE(tree, nullptr);
        tree->expandAll();
        const QList<QTreeWidgetItem*> found =
            tree->findItems(QString::fromUtf8(name), Qt::MatchStartsWith | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << "the library browser does not list " << name;
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                          tree->visualItemRect(found.front()).center());
    }

    // 入力 > 部品: the click opens the part input dialog, where the part is named (typed, or chosen
    // in the library browser) and its reference given; OK floats it, the next click puts it down.
    void PlacePart(const char* name, const char* reference, const CDPoint& at, bool fromBrowser)
    {
        ASSERT_TRUE(Choose("入力", "部品..."));
        QString chosen;
        bool browsed = false;
        WhenDialog([&](QDialog* d) {
            auto* part = FindControl<QComboBox>(d, CDlgPartIn::IdPartName);
            ASSERT_NE(part, nullptr);
            if (fromBrowser) {
                WhenDialog(
                    [&](QDialog* browser) {
                        PickInBrowser(browser, name);
                        Click(browser, CDialogBuilder::IdOk);
                    },
                    d);
                Click(d, CDlgPartIn::IdLibrary);
                browsed = opened;
            } else {
                TypeInto(part->lineEdit(), name);
            }
            chosen = part->currentText();
            TypeInto(FindControl<QLineEdit>(d, CDlgPartIn::IdRef), reference);
            Click(d, CDialogBuilder::IdOk);
        });
        const int before = Parts();
        ClickAt(at);
        EXPECT_TRUE(opened);
        EXPECT_EQ(browsed, fromBrowser);
        EXPECT_EQ(chosen, QString::fromUtf8(name));
        ClickAt(at);
        EXPECT_EQ(Parts(), before + 1) << "the click after the part dialog did not put the part down";
        Key(Qt::Key_Escape);
        EXPECT_EQ(Parts(), before + 1);
    }

    // Ctrl+S; the untitled board asks for its file in the save dialog.
    void SaveAs(const fs::path& file)
    {
        WhenDialog([&](QDialog* d) { ChooseFile(d, file); });
        Key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(opened);
        EXPECT_TRUE(fs::exists(file));
        EXPECT_FALSE(Doc()->IsModified());
    }

    // ﾌｧｲﾙ > 閉じる, then the board again from the recent files of the same menu.
    void CloseAndReopen(const fs::path& file)
    {
        ASSERT_TRUE(Choose("ﾌｧｲﾙ", "閉じる"));
        ASSERT_EQ(BoardCount(), 0);
        QAction* recent = nullptr;
        for (QAction* item : MenuItems(QString::fromUtf8("ﾌｧｲﾙ")))
            if (Label(item).endsWith(QString::fromStdString(file.filename().string())))
                recent = item;
        ASSERT_TRUE(Choose(recent)) << "the board is not among the recent files";
        ASSERT_EQ(BoardCount(), 1);
        ASSERT_NE(View(), nullptr);
    }

    // ツール > CAMデータ出力, the dialog as it opens.
    void WriteCamFiles()
    {
        WhenDialog([](QDialog* d) { Click(d, CDialogBuilder::IdOk); });
        ASSERT_TRUE(Choose("ツール", "CAMデータ出力..."));
        EXPECT_TRUE(opened);
    }

    // ツール > プロジェクト: a new project file named through its chooser, the board added
    // through its chooser, its net list switched on with the dialect and the file, OK.
    void MakeAProject(const fs::path& project, const fs::path& board, const char* dialect,
                      const char* netFile)
    {
        WhenDialog([&](QDialog* d) {
            WhenDialog([&](QDialog* chooser) { ChooseFile(chooser, project); }, d);
            Click(d, CDlgProject::IdProjectBrowse);
            ASSERT_TRUE(opened);
            WhenDialog([&](QDialog* chooser) { ChooseFile(chooser, board); }, d);
            Click(d, CDlgProject::IdAdd);
            ASSERT_TRUE(opened);
            auto* works = FindControl<QListWidget>(d, CDlgProject::IdWorks);
            ASSERT_EQ(works->count(), 1);
            ASSERT_EQ(works->currentItem()->text(), QString::fromStdString(board.filename().string()));
            Click(d, CDlgProject::IdUseNet);
            ASSERT_TRUE(FindControl<QCheckBox>(d, CDlgProject::IdUseNet)->isChecked());
            auto* format = FindControl<QComboBox>(d, CDlgProject::IdFormat);
            PickInList(format, format->findText(QString::fromUtf8(dialect)));
            EXPECT_EQ(format->currentText(), QString::fromUtf8(dialect));
            TypeInto(FindControl<QLineEdit>(d, CDlgProject::IdNetFile), netFile);
            Click(d, CDialogBuilder::IdOk);
        });
        ASSERT_TRUE(Choose("ツール", "プロジェクト..."));
        EXPECT_TRUE(opened);
        EXPECT_TRUE(fs::exists(project));
    }

    // 部品分解 from the picked part's pop-up, its question answered Yes.
    void ExplodeThePart(const CDPoint& at)
    {
        messages.QueueAnswer(IDYES);
        WhenPopup("部品分解");
        ClickAt(at, Qt::RightButton);
        EXPECT_TRUE(popped);
        EXPECT_EQ(messages.PendingAnswers(), 0u);
    }

    // 編集 > 変更... on the part picked at `at`: a check box of its part dialog (配置状態,
    // 半田面配置) set as asked, OK.
    void SetPartBox(const CDPoint& at, int id, bool ticked)
    {
        ASSERT_NO_FATAL_FAILURE(PickPartAt(at));
        WhenDialog([&](QDialog* d) {
            auto* box = FindControl<QCheckBox>(d, id);
            ASSERT_NE(box, nullptr);
            // The box has a third state (for mixed selections) that a click passes through.
            for (int click = 0; click < 3 && (box->checkState() == Qt::Checked) != ticked; ++click)
                Click(d, id);
            ASSERT_EQ(box->checkState(), ticked ? Qt::Checked : Qt::Unchecked);
            Click(d, CDialogBuilder::IdOk);
        });
        ASSERT_TRUE(Choose("編集", "変更..."));
        ASSERT_TRUE(opened);
        EXPECT_TRUE(Doc()->Select().IsSelectionEmpty());
    }
    void SetPlaced(const CDPoint& at, bool placed) { SetPartBox(at, CDlgPart::IdPlaced, placed); }

    // 入力 > ライン on the top copper from one point to another, ended with Esc.
    void RouteOnTop(const CDPoint& from, const CDPoint& to)
    {
        ChooseLayer(kTop);
        ASSERT_TRUE(Choose("入力", "ライン"));
        ClickAt(from);
        ClickAt(to);
        Key(Qt::Key_Escape);
    }

    // A new library, the drawing made the part "MYPART" and registered in it; the part stays on
    // the board where it was drawn.
    void MakeAndRegisterThePart(const fs::path& library)
    {
        ASSERT_NO_FATAL_FAILURE(AddNewLibrary(library));
        ASSERT_NO_FATAL_FAILURE(DrawLands());
        ASSERT_NO_FATAL_FAILURE(PutTerminalsOnTheLands());
        ASSERT_NO_FATAL_FAILURE(WriteTheNameText());
        SelectAround(CDPoint(25.4, 25.4), CDPoint(45.72, 43.18));
        ASSERT_NO_FATAL_FAILURE(MakeAPart("MYPART"));
        ASSERT_NO_FATAL_FAILURE(PickPartAt(kLands[1]));
        ASSERT_NO_FATAL_FAILURE(RegisterThePart(kLands[1], library));
    }

    // The whole part path up to two placed copies: the drawing made a part, registered in a new
    // library, taken off the board and placed twice as U1 and U2.
    void PlaceTwoCopies(const fs::path& library)
    {
        ASSERT_NO_FATAL_FAILURE(MakeAndRegisterThePart(library));
        ASSERT_NO_FATAL_FAILURE(PickPartAt(kLands[1]));
        Key(Qt::Key_Delete);
        ASSERT_NO_FATAL_FAILURE(PlacePart("MYPART", kReferences[0], kPlaces[0], false));
        ASSERT_NO_FATAL_FAILURE(PlacePart("MYPART", kReferences[1], kPlaces[1], true));
        ASSERT_NO_FATAL_FAILURE(ExpectBothCopiesPlaced("placed"));
    }

    // A new board of the project folder `name` with the two copies placed and saved, and a project
    // whose net list (kTwoNets, written at `written` when given) joins their pins: a rubber line
    // for each net. The net file's path.
    void TwoWiredCopies(const std::string& name, fs::path& net,
                        std::optional<fs::file_time_type> written = std::nullopt)
    {
        const fs::path folder = root / "projects" / name;
        const fs::path board = folder / (name + ".vbd");
        net = folder / (name + ".net");
        ASSERT_NO_FATAL_FAILURE(StartANewBoard(name.c_str()));
        ASSERT_NO_FATAL_FAILURE(PlaceTwoCopies(root / "libraries" / (name + ".vlb")));
        ASSERT_NO_FATAL_FAILURE(SaveAs(board));
        WriteText(net, kTwoNets);
        if (written)
            fs::last_write_time(net, *written);
        messages.Clear();
        ASSERT_NO_FATAL_FAILURE(
            MakeAProject(folder / (name + ".vpj"), board, "PADS", net.filename().string().c_str()));
        ASSERT_TRUE(Doc()->Nets().IsNetsOn());
        ASSERT_EQ(RubberCounts(), (std::vector<std::size_t>{1, 1}));
    }

    // The rubber lines of each net (0-based position), and whether the view draws them.
    std::vector<std::size_t> RubberCounts() const
    {
        std::vector<std::size_t> counts;
        for (int i = 0; const CNet* net = Doc()->Nets().GetNetAt(i); ++i)
            counts.push_back(net->GetRubberLines().size());
        return counts;
    }
    bool Drawn() const { return View()->Input().m_bShowNets; }

    // --- checks ---

    // A copy of the drawing at `at`: its pads on the top copper where they were drawn, moved with
    // the part, a terminal numbered 1 and 2 on each on the terminal layer, the name on the silk.
    void ExpectTheDrawing(CPart& part, const CDPoint& at, const std::string& what)
    {
        SCOPED_TRACE(what);
        const std::vector<CDPoint> pads = PadsAt(at);
        const std::vector<CLand*> lands = PartItems<CLand>(part, KIND_LAND);
        ASSERT_EQ(lands.size(), pads.size());
        for (std::size_t i = 0; i < pads.size(); ++i) {
            EXPECT_EQ(lands[i]->GetLayerNo(), kTop) << "pad " << i;
            EXPECT_TRUE(std::any_of(lands.begin(), lands.end(),
                                    [&](CLand* land) { return Near(land->GetPoint(), pads[i]); }))
                << "no pad at " << pads[i].x << ", " << pads[i].y;
        }
        const std::vector<CTer*> ters = PartItems<CTer>(part, KIND_TER);
        ASSERT_EQ(ters.size(), pads.size());
        for (CTer* ter : ters) {
            EXPECT_EQ(ter->GetLayerNo(), kTopTerm) << "terminal " << ter->GetNo();
            const int number = ter->GetNo() == "1" ? 0 : ter->GetNo() == "2" ? 1 : -1;
            ASSERT_GE(number, 0) << "terminal " << ter->GetNo();
            EXPECT_TRUE(Near(ter->GetPoint(), pads[static_cast<std::size_t>(number)]))
                << "terminal " << ter->GetNo() << " at " << ter->GetPoint().x << ", " << ter->GetPoint().y;
        }
        EXPECT_EQ(part.GetPartNameText()->GetLayerNo(), kSilkText);
        EXPECT_TRUE(Near(part.GetOrg(), at));
        CDRect extent = part.GetBoundingRect();
        extent.NormalizeRect();
        for (const CDPoint& pad : pads)
            EXPECT_TRUE(extent.left <= pad.x && pad.x <= extent.right && extent.top <= pad.y &&
                        pad.y <= extent.bottom)
                << "the part's extent misses the pad at " << pad.x << ", " << pad.y;
    }

    // The two copies on the board, placed (so that they are written out), each as drawn.
    void ExpectBothCopiesPlaced(const std::string& when)
    {
        ASSERT_EQ(Parts(), 2) << when;
        for (int i = 0; i < 2; ++i) {
            CPart* part = PartWithReference(kReferences[i]);
            ASSERT_NE(part, nullptr) << when << " " << kReferences[i];
            EXPECT_TRUE(part->IsPlaced()) << when << " " << kReferences[i] << " is not placed";
            ExpectTheDrawing(*part, kPlaces[i], when + " " + kReferences[i]);
        }
    }

    // gerbv's reading of a copper file: a flash at each of the pads (board millimetres), none
    // anywhere else, and nothing drawn.
    void ExpectCopperOf(const fs::path& file, std::vector<CDPoint> pads)
    {
        SCOPED_TRACE(file.filename().string());
        ASSERT_TRUE(fs::exists(file));
        const std::string exported = CheckWithGerbv(root / file.filename(), FileBytes(file), "rs274x");
        // The file's coordinates are taken from the user origin.
        const CDPoint origin = Doc()->GetBoard().GetUserOrigin();
        const std::vector<GerbvPoint> flashes = GerbvExportedFlashes(exported);
        EXPECT_EQ(flashes.size(), pads.size());
        for (const GerbvPoint& flash : flashes) {
            const CDPoint at(flash.x + origin.x, flash.y + origin.y);
            const auto hit = std::find_if(pads.begin(), pads.end(),
                                          [&](const CDPoint& pad) { return Near(pad, at, 0.005); });
            EXPECT_NE(hit, pads.end()) << "a flash where no pad is: " << at.x << ", " << at.y;
            if (hit != pads.end())
                pads.erase(hit);
        }
        EXPECT_EQ(pads.size(), 0u) << "pads missing";
        EXPECT_EQ(GerbvExportedDraws(exported).size(), 0u) << "something is drawn (a text?)";
    }

    // The net at a position of the net list has one rubber line, between the two points.
    void ExpectRubberLine(int net, const CDPoint& a, const CDPoint& b)
    {
        SCOPED_TRACE("net " + std::to_string(net + 1));
        const CNet* found = Doc()->Nets().GetNetAt(net);
        ASSERT_NE(found, nullptr);
        ASSERT_EQ(found->GetRubberLines().size(), 1u);
        const CNet::CRubberLine& rubber = *found->GetRubberLines().front();
        EXPECT_TRUE((Near(rubber.fromPoint, a) && Near(rubber.toPoint, b)) ||
                    (Near(rubber.fromPoint, b) && Near(rubber.toPoint, a)))
            << rubber.fromPoint.x << ", " << rubber.fromPoint.y << " to " << rubber.toPoint.x << ", "
            << rubber.toPoint.y;
    }

    // The ink of a colour in a terminal's cross (the square it is hit in) and in its number (as
    // it is drawn, the part above the cross) on a picture of the view.
    struct TerminalInk
    {
        int cross = 0;
        int number = 0;
    };
    TerminalInk InkOf(const QImage& shown, CTer& ter, QRgb colour) const
    {
        const QRect cross = OnScreen(CDRect(ter.GetPoint(), 0.1)).adjusted(-1, -1, 1, 1);
        std::optional<CText> standIn;
        QRect number = OnScreen(ter.GetShownNoText(standIn).GetBoundingRect());
        number.setBottom(std::min(number.bottom(), cross.top() - 1));
        return {InkCount(shown, cross, NearColour(colour)), InkCount(shown, number, NearColour(colour))};
    }
    void ExpectSeen(const QImage& shown, CTer& ter, QRgb colour, const std::string& what) const
    {
        const TerminalInk ink = InkOf(shown, ter, colour);
        EXPECT_GT(ink.cross, 0) << what << ": no cross of terminal " << ter.GetNo();
        EXPECT_GT(ink.number, 0) << what << ": no number of terminal " << ter.GetNo();
    }
};

TEST_F(PartJourneyTest, APartMadePlacedWrittenAndWired)
{
    const fs::path folder = root / "projects" / "parts";
    const fs::path board = folder / "parts.vbd";
    const fs::path library = root / "libraries" / "first.vlb";

    // A new board on the master settings, and a first library.
    ASSERT_NO_FATAL_FAILURE(StartANewBoard("parts"));
    ASSERT_NO_FATAL_FAILURE(AddNewLibrary(library));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});

    // Two lands, a terminal on each on the terminal layer, and the name text on the silk: every
    // click after the layer combo and the text dialog puts its item down.
    ASSERT_NO_FATAL_FAILURE(DrawLands());
    EXPECT_EQ(Count(kTop, KIND_LAND), 2) << "a click after the layer combo was lost";
    ASSERT_NO_FATAL_FAILURE(PutTerminalsOnTheLands());
    EXPECT_EQ(Count(kTopTerm, KIND_TER), 2) << "a click after the layer combo was lost";
    ASSERT_NO_FATAL_FAILURE(WriteTheNameText());
    ASSERT_EQ(Count(kSilkText, KIND_TEXT), 1);
    for (const CDPoint& at : kLands) {
        EXPECT_EQ(CountAt<CLand>(Sheet(kTop), KIND_LAND, at), 1) << at.x << ", " << at.y;
        EXPECT_EQ(CountAt<CTer>(Sheet(kTopTerm), KIND_TER, at), 1) << at.x << ", " << at.y;
    }

    // 部品化: a rubber band round the drawing, the pop-up, the part dialog. The terminals give
    // the part its origin, so nothing is asked.
    SelectAround(CDPoint(25.4, 25.4), CDPoint(45.72, 43.18));
    ASSERT_EQ(Doc()->Select().CountItems(SheetSet::Selection, 0), 5);
    ASSERT_NO_FATAL_FAILURE(MakeAPart("MYPART"));
    ASSERT_EQ(Parts(), 1);
    EXPECT_EQ(Count(kTop, KIND_LAND) + Count(kTopTerm, KIND_TER) + Count(kSilkText, KIND_TEXT), 0);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
    CPart* made = BoardParts().front();
    EXPECT_EQ(made->GetPartName(), "MYPART");
    ExpectTheDrawing(*made, kLands[0], "the part made");

    // Registered in the new library from the pop-up; the drawing then goes, the library has it.
    ASSERT_NO_FATAL_FAILURE(PickPartAt(kLands[1]));
    ASSERT_NO_FATAL_FAILURE(RegisterThePart(kLands[1], library));
    EXPECT_TRUE(Doc()->Select().IsSelectionEmpty());
    ASSERT_NO_FATAL_FAILURE(PickPartAt(kLands[1]));
    Key(Qt::Key_Delete);
    ASSERT_EQ(Parts(), 0);

    // Placed twice, typed into the part input and chosen in its library browser, each with a
    // numbered reference: both placed, both on the top side as drawn.
    ASSERT_NO_FATAL_FAILURE(PlacePart("MYPART", kReferences[0], kPlaces[0], false));
    ASSERT_NO_FATAL_FAILURE(PlacePart("MYPART", kReferences[1], kPlaces[1], true));
    ASSERT_NO_FATAL_FAILURE(ExpectBothCopiesPlaced("placed"));

    // Saved, closed and reopened: every pad back on 部品面 where it was.
    ASSERT_NO_FATAL_FAILURE(SaveAs(board));
    ASSERT_NO_FATAL_FAILURE(CloseAndReopen(board));
    ASSERT_NO_FATAL_FAILURE(ExpectBothCopiesPlaced("reopened"));

    // CAM output with the dialog's defaults: nothing asked, and gerbv finds in the top copper the
    // pads of both parts at their places, each once, and nothing drawn (no text).
    messages.Clear();
    ASSERT_NO_FATAL_FAILURE(WriteCamFiles());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
    std::vector<CDPoint> pads = PadsAt(kPlaces[0]);
    for (const CDPoint& pad : PadsAt(kPlaces[1]))
        pads.push_back(pad);
    ExpectCopperOf(folder / "VELTA.GTL", pads);

    // A project whose net list joins pin 1 of the parts and pin 2 of the parts: one rubber line
    // for each, from terminal to terminal, shown at once.
    WriteText(folder / "parts.net", kTwoNets);
    messages.Clear();
    ASSERT_NO_FATAL_FAILURE(MakeAProject(folder / "parts.vpj", board, "PADS", "parts.net"));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
    ASSERT_TRUE(Doc()->Nets().IsNetsOn());
    EXPECT_TRUE(View()->Input().m_bShowNets);
    for (std::size_t pin = 0; pin < 2; ++pin)
        ExpectRubberLine(static_cast<int>(pin), PadsAt(kPlaces[0])[pin], PadsAt(kPlaces[1])[pin]);

    // 部品分解 of U2: its pads and terminals come back on the layers they were drawn on, its name
    // and reference as the texts "NAME" and "REF" on the silk, and nothing anywhere else.
    const std::vector<CDPoint> exploded = PadsAt(kPlaces[1]);
    ASSERT_NO_FATAL_FAILURE(PickPartAt(exploded[1]));
    ASSERT_NO_FATAL_FAILURE(ExplodeThePart(exploded[1]));
    ASSERT_EQ(Parts(), 1);
    EXPECT_NE(PartWithReference(kReferences[0]), nullptr);
    EXPECT_EQ(Count(kTop, KIND_LAND), 2);
    EXPECT_EQ(Count(kTopTerm, KIND_TER), 2);
    std::vector<std::string> texts;
    for (CText* text : Items<CText>(Sheet(kSilkText), KIND_TEXT))
        texts.push_back(text->GetName());
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"NAME", "REF"}));
    for (const CDPoint& at : exploded) {
        EXPECT_EQ(CountAt<CLand>(Sheet(kTop), KIND_LAND, at), 1) << at.x << ", " << at.y;
        EXPECT_EQ(CountAt<CTer>(Sheet(kTopTerm), KIND_TER, at), 1) << at.x << ", " << at.y;
    }
    for (int layer = 0; layer < LAYER_MAX; ++layer) {
        if (layer == kTop || layer == kTopTerm || layer == kSilkText)
            continue;
        EXPECT_EQ(Sheet(layer).GetCount(0), 0) << "items on layer " << layer;
    }
}

// A new board shows the layers a new user draws a part on, and the design rule check shows the
// markers it puts down, painted over the copper they mark.
TEST_F(PartJourneyTest, ANewBoardShowsItsPartLayersAndTheCheckItsMarkersOverTheCopper)
{
    ASSERT_NO_FATAL_FAILURE(StartANewBoard("check"));
    auto& model = Doc()->GetBoard();
    for (int record : {PL_SILKLINE, PL_SILKTEXT, PL_TERM}) {
        for (int layer : {model.GetPartLayer(record).layerA, model.GetPartLayer(record).layerB}) {
            EXPECT_TRUE(model.IsDisplayedLayer(layer)) << layer;
            EXPECT_EQ(model.GetLayer(layer).enable, 1) << layer;
        }
    }
    EXPECT_TRUE(model.IsDisplayedLayer(kMarkers));

    // Two lands of 2.5 mm one grid step (2.54 mm) apart: 0.04 mm of gap, below the 0.25 mm rule.
    const CDPoint lands[2] = {CDPoint(50.8, 50.8), CDPoint(53.34, 50.8)};
    ChooseLayer(kTop);
    ASSERT_TRUE(Choose("入力", "ランド"));
    PickInList(frame->TurretCombo(), frame->TurretCombo()->findData(19));
    ClickAt(lands[0]);
    for (const CDPoint& at : lands)
        ClickAt(at);
    Key(Qt::Key_Escape);
    ASSERT_EQ(Count(kTop, KIND_LAND), 2);

    // ツール > デザインルールチェック with "出力したレイヤ表示" ticked and the reports not opened.
    // The marker layer is hidden first, as a user may have left it.
    bool ticked = false;
    WhenDialog([&ticked](QDialog* d) {
        auto* show = FindControl<QCheckBox>(d, CDlgDrc::IdShowLayers);
        auto* view = FindControl<QCheckBox>(d, CDlgDrc::IdViewFiles);
        ASSERT_NE(show, nullptr);
        ASSERT_NE(view, nullptr);
        if (!show->isChecked())
            QTest::mouseClick(show, Qt::LeftButton, Qt::NoModifier, QPoint(4, show->height() / 2));
        if (view->isChecked())
            QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(4, view->height() / 2));
        ticked = show->isEnabled() && show->isChecked() && !view->isChecked();
        Click(d, CDialogBuilder::IdOk);
    });
    for (SheetSet set : kSheetSets)
        Doc()->Select().GetSetSheet(set, kMarkers)->GetLayerPoint()->display = 0;
    Doc()->GetBoard().BuildLayerLists();
    ASSERT_FALSE(model.IsDisplayedLayer(kMarkers));
    ASSERT_TRUE(Choose("ツール", "デザインルールチェック..."));
    ASSERT_TRUE(opened);
    EXPECT_TRUE(ticked);
    ASSERT_GE(messages.Count(), 1u);
    EXPECT_NE(messages.Last().text.find(_J("エラー個所")), std::string::npos) << messages.Last().text;
    const std::vector<CLand*> marks = Items<CLand>(Sheet(kMarkers), KIND_LAND);
    ASSERT_FALSE(marks.empty());
    EXPECT_TRUE(model.IsDisplayedLayer(kMarkers));

    // The view draws the display order from its end: the markers' layer comes first, so it is
    // drawn last, over the copper.
    ASSERT_FALSE(model.GetDisplayList().empty());
    EXPECT_EQ(model.GetDisplayList().front().second, kMarkers);

    // Zoomed in on the first marker with Ctrl and the wheel, as a user looks at it: inside the
    // copper of the lands, pixels of the marker layer's colour, where copper shows once the
    // marker layer is hidden again.
    const CDPoint mark = marks.front()->GetPoint();
    ZoomInAt(mark, 12);
    const CDRect copper = Items<CLand>(Sheet(kTop), KIND_LAND).front()->GetBoundingRect();
    const QRect around = OnScreen(copper).intersected(View()->viewport()->rect());
    ASSERT_GT(around.width() * around.height(), 100) << "the land is not in view";
    const QImage shown = Grab();
    for (SheetSet set : kSheetSets)
        Doc()->Select().GetSetSheet(set, kMarkers)->GetLayerPoint()->display = 0;
    Doc()->GetBoard().BuildLayerLists();
    const QImage hidden = Grab();
    int over = 0;
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
            over += shown.pixel(x, y) == Rgb(model.GetLayer(kMarkers).color) &&
                    hidden.pixel(x, y) == Rgb(model.GetLayer(kTop).color);
    EXPECT_GT(over, 0) << "no marker pixel over the copper of the land";
}

// Terminal input numbers the terminals it places from 1: the floating terminal's number steps
// only once a terminal is put down.
TEST_F(PartJourneyTest, TheFirstTerminalPlacedIsOneAndTheNextTwo)
{
    ASSERT_NO_FATAL_FAILURE(StartANewBoard("terminals"));
    ASSERT_NO_FATAL_FAILURE(DrawLands());
    ASSERT_NO_FATAL_FAILURE(PutTerminalsOnTheLands());
    const std::vector<CTer*> ters = Items<CTer>(Sheet(kTopTerm), KIND_TER);
    ASSERT_EQ(ters.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto at = std::find_if(ters.begin(), ters.end(),
                                     [&](CTer* ter) { return Near(ter->GetPoint(), kLands[i]); });
        ASSERT_NE(at, ters.end()) << "no terminal on land " << i;
        EXPECT_EQ((*at)->GetNo(), std::to_string(i + 1)) << "on land " << i;
    }
}

// The rubber lines follow the board without reopening it or a key: a net list read into a board
// of two parts, one of them placed only afterwards, a net routed and the route undone and redone,
// a part unplaced in its part dialog and that undone. Only F11 keeps them off.
TEST_F(PartJourneyTest, RubberLinesFollowPlacingRoutingAndUndo)
{
    const fs::path folder = root / "projects" / "wired";
    const fs::path board = folder / "wired.vbd";
    ASSERT_NO_FATAL_FAILURE(StartANewBoard("wired"));
    ASSERT_NO_FATAL_FAILURE(PlaceTwoCopies(root / "libraries" / "wired.vlb"));
    ASSERT_NO_FATAL_FAILURE(SaveAs(board));

    // U1 taken off the placed state first, the net list read through the project dialog: no line
    // ends at a part not placed. Placed again in its part dialog: a line for each net at once,
    // drawn, with no reopening and no key. U2's frame reaches over U1's pads (U2's drawing spans
    // 20 mm below its pads), so U1 is picked below them.
    const CDPoint u1(kPlaces[0].x, kPlaces[0].y - 20.0);
    ASSERT_NO_FATAL_FAILURE(SetPlaced(u1, false));
    WriteText(folder / "wired.net", kTwoNets);
    messages.Clear();
    ASSERT_NO_FATAL_FAILURE(MakeAProject(folder / "wired.vpj", board, "PADS", "wired.net"));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
    ASSERT_TRUE(Doc()->Nets().IsNetsOn());
    EXPECT_EQ(RubberCounts(), (std::vector<std::size_t>{0, 0}));
    ASSERT_NO_FATAL_FAILURE(SetPlaced(u1, true));
    QApplication::processEvents();
    for (std::size_t pin = 0; pin < 2; ++pin)
        ExpectRubberLine(static_cast<int>(pin), PadsAt(kPlaces[0])[pin], PadsAt(kPlaces[1])[pin]);
    EXPECT_TRUE(Drawn());
    EXPECT_FALSE(Doc()->Nets().GetRubberRect().IsRectEmpty());

    // N1 routed on the top copper: its line goes, N2's stays; undone, it comes back; redone, gone.
    ASSERT_NO_FATAL_FAILURE(RouteOnTop(PadsAt(kPlaces[0])[0], PadsAt(kPlaces[1])[0]));
    ASSERT_EQ(Count(kTop, KIND_LINE), 1);
    // The lines are remade once the events of the edit have been handled.
    QApplication::processEvents();
    EXPECT_EQ(RubberCounts(), (std::vector<std::size_t>{0, 1}));
    EXPECT_TRUE(Drawn());
    ASSERT_TRUE(Choose("編集", "元に戻す"));
    ASSERT_EQ(Count(kTop, KIND_LINE), 0);
    EXPECT_EQ(RubberCounts(), (std::vector<std::size_t>{1, 1}));
    ASSERT_TRUE(Choose("編集", "やり直し"));
    ASSERT_EQ(Count(kTop, KIND_LINE), 1);
    EXPECT_EQ(RubberCounts(), (std::vector<std::size_t>{0, 1}));
    EXPECT_TRUE(Drawn());

    // F11 hides them; an edit remakes them but leaves them hidden; F11 shows them again.
    Key(Qt::Key_F11);
    EXPECT_FALSE(Drawn());
    ASSERT_NO_FATAL_FAILURE(SetPlaced(PadsAt(kPlaces[1])[1], false));
    EXPECT_EQ(RubberCounts(), (std::vector<std::size_t>{0, 0}));
    EXPECT_FALSE(Drawn());
    Key(Qt::Key_F11);
    ASSERT_TRUE(Choose("編集", "元に戻す"));
    EXPECT_EQ(RubberCounts(), (std::vector<std::size_t>{0, 1}));
    EXPECT_TRUE(Drawn());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
}

// A routed net stays routed when one of its parts is taken off the board and put back in its part
// dialog: the part's terminals join their copper again, so the net shows no rubber line, through
// F11 and every undo and redo of the steps.
TEST_F(PartJourneyTest, ARoutedNetStaysRoutedWhenItsPartIsPlacedAgain)
{
    fs::path net;
    ASSERT_NO_FATAL_FAILURE(TwoWiredCopies("replaced", net));

    // What the board holds after each step: N1 unrouted, routed, U1 off the board, U1 back.
    const std::vector<std::vector<std::size_t>> states = {{1, 1}, {0, 1}, {0, 0}, {0, 1}};
    ASSERT_NO_FATAL_FAILURE(RouteOnTop(PadsAt(kPlaces[0])[0], PadsAt(kPlaces[1])[0]));
    QApplication::processEvents();
    EXPECT_EQ(RubberCounts(), states[1]);
    // U2's frame reaches over U1's pads, so U1 is picked below them.
    const CDPoint u1(kPlaces[0].x, kPlaces[0].y - 20.0);
    ASSERT_NO_FATAL_FAILURE(SetPlaced(u1, false));
    QApplication::processEvents();
    EXPECT_EQ(RubberCounts(), states[2]);
    ASSERT_NO_FATAL_FAILURE(SetPlaced(u1, true));
    QApplication::processEvents();
    EXPECT_EQ(RubberCounts(), states[3]) << "the track of N1 no longer counts";
    Key(Qt::Key_F11);
    Key(Qt::Key_F11);
    EXPECT_EQ(RubberCounts(), states[3]);
    EXPECT_TRUE(Drawn());

    // Back to the unrouted board and forward again, five times over.
    for (int round = 0; round < 5; ++round) {
        for (std::size_t state = states.size() - 1; state > 0; --state) {
            ASSERT_TRUE(Choose("編集", "元に戻す"));
            QApplication::processEvents();
            EXPECT_EQ(RubberCounts(), states[state - 1]) << "round " << round << ", undone to " << state - 1;
        }
        for (std::size_t state = 1; state < states.size(); ++state) {
            ASSERT_TRUE(Choose("編集", "やり直し"));
            QApplication::processEvents();
            EXPECT_EQ(RubberCounts(), states[state]) << "round " << round << ", redone to " << state;
        }
    }
    ASSERT_EQ(Count(kTop, KIND_LINE), 1);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
}

// Renumbering by clicks (編集 > 部品番号クリック) renames a part where it stands: the nets bind its
// terminals by the new reference at once, and undo and redo take the binding back and forth.
TEST_F(PartJourneyTest, RubberLinesFollowAPartRenumberedWhereItStands)
{
    fs::path net;
    ASSERT_NO_FATAL_FAILURE(TwoWiredCopies("renumbered", net));
    const auto references = [this] {
        std::vector<std::string> refs;
        for (CPart* part : BoardParts())
            refs.push_back(part->GetRefName());
        std::sort(refs.begin(), refs.end());
        return refs;
    };
    ASSERT_EQ(references(), (std::vector<std::string>{"U1", "U2"}));
    ASSERT_TRUE(Choose("編集", "部品番号クリック"));
    // U2 (Ctrl+click on a pad) is the reference; U1, picked below its pads where U2's frame does
    // not reach, takes the next number.
    ClickAt(PadsAt(kPlaces[1])[0], Qt::LeftButton, Qt::ControlModifier);
    ClickAt(CDPoint(kPlaces[0].x, kPlaces[0].y - 20.0));
    Key(Qt::Key_Escape);
    ASSERT_EQ(references(), (std::vector<std::string>{"U2", "U3"}));
    // No net names U3: each net has one terminal left on the board, and no line.
    EXPECT_EQ(RubberCounts(), (std::vector<std::size_t>{0, 0}));
    ASSERT_TRUE(Choose("編集", "元に戻す"));
    ASSERT_EQ(references(), (std::vector<std::string>{"U1", "U2"}));
    EXPECT_EQ(RubberCounts(), (std::vector<std::size_t>{1, 1}));
    ASSERT_TRUE(Choose("編集", "やり直し"));
    ASSERT_EQ(references(), (std::vector<std::string>{"U2", "U3"}));
    EXPECT_EQ(RubberCounts(), (std::vector<std::size_t>{0, 0}));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
}

// Deleting every part takes every rubber line with it, on the screen too: with the parts gone the
// board looks the same with the nets shown as hidden (F11). Undo brings the parts and lines back.
TEST_F(PartJourneyTest, DeletingEveryPartLeavesNoRubberLine)
{
    fs::path net;
    ASSERT_NO_FATAL_FAILURE(TwoWiredCopies("emptied", net));

    const auto grab = [&] {
        QApplication::processEvents();
        View()->viewport()->repaint();
        return View()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    // F11 off and on again: the pictures with and without the nets.
    const auto shownAndHidden = [&] {
        const QImage shown = grab();
        Key(Qt::Key_F11);
        const QImage hidden = grab();
        Key(Qt::Key_F11);
        return std::pair{shown, hidden};
    };
    {
        const auto [shown, hidden] = shownAndHidden();
        ASSERT_FALSE(shown == hidden) << "the rubber lines are not drawn to begin with";
    }

    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_Delete);
    ASSERT_EQ(Parts(), 0);
    QApplication::processEvents();
    EXPECT_EQ(RubberCounts(), (std::vector<std::size_t>{0, 0}));
    {
        const auto [shown, hidden] = shownAndHidden();
        EXPECT_TRUE(shown == hidden) << "a rubber line is drawn with no part on the board";
    }

    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(Parts(), 2);
    QApplication::processEvents();
    EXPECT_EQ(RubberCounts(), (std::vector<std::size_t>{1, 1}));
    EXPECT_TRUE(Drawn());
}

// A net file changed by the user while the board is open: asked about at the view's ten-second
// look once nothing is selected, even when the change falls within the second the file was last
// read in; Yes takes the new nets and their rubber lines, and the question is not asked twice.
TEST_F(PartJourneyTest, AChangedNetFileIsAskedAboutOnceNothingIsSelected)
{
    // The net list written a tenth into a second; the edit comes half a second later.
    const auto second = std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now());
    fs::path net;
    ASSERT_NO_FATAL_FAILURE(TwoWiredCopies("watched", net, second + std::chrono::milliseconds(100)));

    // The view looks at the file every ten seconds.
    QTimer* look = nullptr;
    for (QTimer* timer : View()->findChildren<QTimer*>())
        if (timer->isActive() && timer->interval() == 10000)
            look = timer;
    ASSERT_NE(look, nullptr) << "the view's net-file timer is not running";
    const auto tick = [&] {
        QMetaObject::invokeMethod(look, "timeout");
        QApplication::processEvents();
    };

    // U1 picked; the file edited meanwhile, N2 taken out.
    ASSERT_NO_FATAL_FAILURE(PickPartAt(CDPoint(kPlaces[0].x, kPlaces[0].y - 20.0)));
    WriteText(net, "*PADS-PCB\n*Net\n*Sig N1 U1.1 U2.1\n*End\n");
    fs::last_write_time(net, second + std::chrono::milliseconds(600));
    messages.Clear();
    tick();
    EXPECT_EQ(messages.Count(), 0u) << "asked while a part is picked";
    EXPECT_EQ(RubberCounts().size(), 2u);

    // Nothing picked any more: the next look asks, and Yes reads the file.
    Key(Qt::Key_Escape);
    ASSERT_TRUE(Doc()->Select().IsSelectionEmpty());
    messages.QueueAnswer(IDYES);
    tick();
    ASSERT_EQ(messages.Count(), 1u) << "the changed file was not asked about";
    EXPECT_EQ(messages.Last().text, _J("ネットファイルが更新されています。再読込みしますか？"));
    EXPECT_EQ(RubberCounts(), (std::vector<std::size_t>{1}));
    EXPECT_EQ(Doc()->Nets().GetNetAt(0)->GetNetName(), "N1");
    EXPECT_TRUE(Drawn());
    tick();
    EXPECT_EQ(messages.Count(), 1u);
}

// A net list whose nets share nodes, read through ツール > プロジェクト and read again when the file
// changes: each read tells every merge in one box, a line each, in the order of the merges.
TEST_F(PartJourneyTest, TheMergesOfANetListReadAreToldInOneBox)
{
    const fs::path folder = root / "projects" / "merged";
    const fs::path board = folder / "merged.vbd";
    const fs::path net = folder / "merged.net";
    ASSERT_NO_FATAL_FAILURE(StartANewBoard("merged"));
    ASSERT_NO_FATAL_FAILURE(SaveAs(board));
    const auto second = std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now());
    WriteText(net, "*PADS-PCB\n*Net\n*Sig A U1.3 R1.1\n*Sig B R2.2 u1.3\n*Sig C R5.1\n*Sig D R2.2 R6.1\n"
                   "*Sig E R6.1 R7.1\n*End\n");
    fs::last_write_time(net, second + std::chrono::milliseconds(100));
    messages.Clear();
    ASSERT_NO_FATAL_FAILURE(MakeAProject(folder / "merged.vpj", board, "PADS", "merged.net"));
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{_J("AとBがU1(3)で同じネットになりました\n"
                                                             "AとDがR2(2)で同じネットになりました\n"
                                                             "AとEがR6(1)で同じネットになりました")}));
    ASSERT_NE(Doc()->Nets().GetNetAt(1), nullptr);
    EXPECT_EQ(Doc()->Nets().GetNetAt(0)->GetNetName(), "A");
    EXPECT_EQ(Doc()->Nets().GetNetAt(1)->GetNetName(), "C");
    EXPECT_EQ(Doc()->Nets().GetNetAt(2), nullptr);

    // The file written again; the view's look at it asks, and Yes reads it.
    QTimer* look = nullptr;
    for (QTimer* timer : View()->findChildren<QTimer*>())
        if (timer->isActive() && timer->interval() == 10000)
            look = timer;
    ASSERT_NE(look, nullptr) << "the view's net-file timer is not running";
    WriteText(net, "*PADS-PCB\n*Net\n*Sig X Q1.1 Q2.1\n*Sig Y q2.1 Q3.1\n*Sig Z Q3.1 Q4.1\n*Sig W Q5.1\n*End\n");
    fs::last_write_time(net, second + std::chrono::milliseconds(600));
    messages.Clear();
    messages.QueueAnswer(IDYES);
    QMetaObject::invokeMethod(look, "timeout");
    QApplication::processEvents();
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{
                                    _J("ネットファイルが更新されています。再読込みしますか？"),
                                    _J("XとYがQ2(1)で同じネットになりました\nXとZがQ3(1)で同じネットになりました"),
                                }));
}

// A new user's terminals show what decides the nets: each terminal's cross and number in the
// terminal layer's colour over the copper it stands on, a land or a track, at two zooms; in
// white while it floats and once it is selected.
TEST_F(PartJourneyTest, TerminalsShowTheirCrossAndNumberOnTheCopper)
{
    ASSERT_NO_FATAL_FAILURE(StartANewBoard("seen"));
    ASSERT_NO_FATAL_FAILURE(DrawLands());
    const CDPoint onTrack(33.02, 25.4);
    ASSERT_NO_FATAL_FAILURE(RouteOnTop(CDPoint(27.94, 25.4), CDPoint(38.1, 25.4)));
    ChooseLayer(kTopTerm);
    ASSERT_TRUE(Choose("入力", "端子"));
    ClickAt(kLands[0]);
    for (const CDPoint& at : {kLands[0], kLands[1], onTrack})
        ClickAt(at);
    Key(Qt::Key_Escape);
    ASSERT_EQ(Count(kTopTerm, KIND_TER), 3);

    const QRgb colour = Rgb(Doc()->GetBoard().GetLayer(kTopTerm).color);
    const std::vector<CTer*> ters = Items<CTer>(Sheet(kTopTerm), KIND_TER);
    // About 12 and then 36 pixels to the millimetre: the number is 8 and then 23 pixels high.
    for (const auto& [notches, name] : {std::pair{12, "terminal-zoom1"}, std::pair{6, "terminal-zoom2"}}) {
        ZoomInAt(kLands[0], notches);
        const QImage shown = Grab();
        KeepScreenshot(shown, name);
        for (CTer* ter : ters)
            ExpectSeen(shown, *ter, colour, name);
    }

    // Picked with Ctrl and a click on its point: drawn in white, its number with it. Ctrl and a
    // click again let it go.
    ClickAt(kLands[1], Qt::LeftButton, Qt::ControlModifier);
    CSheet& picked = *Doc()->Select().GetSetSheet(SheetSet::Selection, kTopTerm);
    ASSERT_EQ(picked.GetKindCount(KIND_TER), 1) << "the click did not pick the terminal";
    CTer& selectedTer = *Items<CTer>(picked, KIND_TER).front();
    ASSERT_EQ(selectedTer.GetNo(), "2");
    const QImage selected = Grab();
    KeepScreenshot(selected, "terminal-selected");
    ExpectSeen(selected, selectedTer, qRgb(255, 255, 255), "selected");
    ClickAt(kLands[1], Qt::LeftButton, Qt::ControlModifier);
    ASSERT_TRUE(Doc()->Select().IsSelectionEmpty());

    // Taken up by terminal input off the copper: floating in white under the mouse.
    ASSERT_TRUE(Choose("入力", "端子"));
    ClickAt(CDPoint(30.48, 33.02));
    ASSERT_EQ(picked.GetKindCount(KIND_TER), 1) << "no terminal floats";
    const QImage floating = Grab();
    KeepScreenshot(floating, "terminal-floating");
    ExpectSeen(floating, *Items<CTer>(picked, KIND_TER).front(), qRgb(255, 255, 255), "floating");
    Key(Qt::Key_Escape);
}

// A board written before terminal numbers had their own face: its terminal's number is a stroke
// text without stroke dimensions. Opened, the number shows over its land; the board still holds
// it as it was written.
TEST_F(PartJourneyTest, AStoredTerminalNumberWithoutAStrokeSizeShows)
{
    const fs::path file = MakeBoard(root / "earlier", "earlier.vbd", 0);
    std::string stored;
    {
        NewBoardHost host;
        CVELTADoc doc;
        doc.SetHost(&host);
        ASSERT_TRUE(doc.File().OnOpenDocument(Cp(file)));
        doc.GetBoard().GetBoardSheet(kTop)->NewLand(kLands[0], 13);
        // As earlier versions made every new terminal's number: the current turret, no size.
        CTer* ter = doc.GetBoard().GetBoardSheet(kTopTerm)->NewTer(kLands[0], CText("7", kLands[0], 3), 0);
        ASSERT_TRUE(ter->GetNoText()->IsStroke());
        stored = ter->GetTextLines();
        ASSERT_TRUE(doc.File().OnSaveDocument(Cp(file)));
        doc.SetHost(nullptr);
    }

    WhenDialog([&](QDialog* d) { ChooseFile(d, file); });
    ASSERT_TRUE(Choose("ﾌｧｲﾙ", "開く..."));
    ASSERT_TRUE(opened);
    ASSERT_NE(View(), nullptr);
    const std::vector<CTer*> ters = Items<CTer>(Sheet(kTopTerm), KIND_TER);
    ASSERT_EQ(ters.size(), 1u);
    ZoomInAt(kLands[0], 18);
    const QImage shown = Grab();
    KeepScreenshot(shown, "terminal-stored");
    ExpectSeen(shown, *ters.front(), Rgb(Doc()->GetBoard().GetLayer(kTopTerm).color), "stored");
    EXPECT_EQ(ters.front()->GetTextLines(), stored) << "drawing changed what the board holds";
}

// The library browser previews a part's texts the way round the board view draws them: the
// part's name text, cut out of the preview and of the view and brought to one size, has the
// shape of the view's and not of its mirror image.
TEST_F(PartJourneyTest, TheLibraryPreviewWritesTextsAsTheBoardDoes)
{
    ASSERT_NO_FATAL_FAILURE(StartANewBoard("preview"));
    ASSERT_NO_FATAL_FAILURE(MakeAndRegisterThePart(root / "libraries" / "preview.vlb"));

    const InkTest silk = NearColour(Rgb(Doc()->GetBoard().GetLayer(kSilkText).color));
    CText* name = BoardParts().front()->GetPartNameText();
    ZoomInAt(name->GetBoundingRect().CenterPoint(), 12);
    const QImage board = Grab();
    KeepScreenshot(board, "preview-board");
    const QImage onBoard = InkShape(board, OnScreen(name->GetBoundingRect()).adjusted(-2, -2, 2, 2), silk);

    // 入力 > 部品, a click, the part input's library browser, the part clicked in its tree.
    QImage preview;
    ASSERT_TRUE(Choose("入力", "部品..."));
    WhenDialog([&](QDialog* d) {
        WhenDialog(
            [&](QDialog* browser) {
                PickInBrowser(browser, "MYPART");
                auto* area = FindControl<QWidget>(browser, CDlgLibList::IdPreview);
                ASSERT_NE(area, nullptr);
                area->repaint();
                preview = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
                browser->reject();
            },
            d);
        Click(d, CDlgPartIn::IdLibrary);
        d->reject();
    });
    ClickAt(CDPoint(60.96, 60.96));
    Key(Qt::Key_Escape);
    ASSERT_FALSE(preview.isNull()) << "the browser did not show";
    KeepScreenshot(preview, "preview");

    // The name stands above the rest of the part.
    const QRect band = TopInkBand(preview, preview.rect(), silk);
    ASSERT_FALSE(band.isNull()) << "the preview shows no text";
    const QImage inPreview = InkShape(preview, band, silk);
    const double same = ShapeDifference(inPreview, onBoard);
    const double mirrored = ShapeDifference(inPreview, MirroredShape(onBoard));
    EXPECT_LT(same, mirrored) << "the preview writes the name mirror-wise";
    EXPECT_LT(same, 0.2);
}

// The picture copies of 編集 > クリップボードへコピー show a part's texts the way round the screen
// does: on the component side as written, on the solder side mirrored, as the solder silk is seen
// through the board. The part's name text, cut out of the screen, of the bitmap copy and of the
// metafile copy (rendered), each brought to one size, has the screen's shape and not its mirror
// image's.
TEST_F(PartJourneyTest, ThePictureCopiesWriteAPartsTextsAsTheScreenDoes)
{
    ASSERT_NO_FATAL_FAILURE(StartANewBoard("pictures"));
    ASSERT_NO_FATAL_FAILURE(DrawLands());
    ASSERT_NO_FATAL_FAILURE(PutTerminalsOnTheLands());
    ASSERT_NO_FATAL_FAILURE(WriteTheNameText());
    SelectAround(CDPoint(25.4, 25.4), CDPoint(45.72, 43.18));
    ASSERT_NO_FATAL_FAILURE(MakeAPart("RES2"));
    ASSERT_EQ(Parts(), 1);
    QClipboard* clipboard = QGuiApplication::clipboard();
    constexpr double kPixelsPerMm = 40;

    for (const bool solder : {false, true}) {
        SCOPED_TRACE(solder ? "solder side" : "component side");
        const std::string side = solder ? "solder" : "component";
        if (solder) {
            ASSERT_NO_FATAL_FAILURE(SetPartBox(kLands[1], CDlgPart::IdSolderSide, true));
        }
        ASSERT_TRUE(Doc()->Select().IsSelectionEmpty());
        ASSERT_EQ(BoardParts().front()->IsPartSide(), !solder);
        CText& name = *BoardParts().front()->GetPartNameText();
        const int layer = solder ? kSolderSilk : kSilkText;
        ASSERT_EQ(name.GetLayerNo(), layer);
        ASSERT_EQ(Doc()->GetBoard().GetLayer(layer).mirror != 0, solder);
        const InkTest silk = NearColour(Rgb(Doc()->GetBoard().GetLayer(layer).color));
        CDRect area = name.GetBoundingRect();
        area.NormalizeRect();

        // The whole board, then zoomed in about the text.
        Key(Qt::Key_PageDown, Qt::ControlModifier);
        ZoomInAt(area.CenterPoint(), 12);
        const QRect onView = OnScreen(area).adjusted(-2, -2, 2, 2);
        const QImage screen = Grab();
        KeepScreenshot(screen, QString::fromStdString("copy-" + side + "-screen"));
        const QImage onScreen = InkShape(screen, onView, silk);

        ASSERT_TRUE(Choose("編集", "クリップボードへコピー", "ビットマップ形式：カラー"));
        const QImage bitmap = clipboard->image().convertToFormat(QImage::Format_RGB32);
        KeepScreenshot(bitmap, QString::fromStdString("copy-" + side + "-bitmap"));
        const QImage inBitmap = InkShape(bitmap, onView, silk);

        // The metafile holds the whole board at its real size, in hundredths of a millimetre from
        // the board's upper left corner: the text's part of it is rendered.
        ASSERT_TRUE(Choose("編集", "クリップボードへコピー", "メタファイル形式：カラー"));
        const QMimeData* data = clipboard->mimeData();
        ASSERT_NE(data, nullptr);
        QSvgRenderer svg(data->data(QStringLiteral("image/svg+xml")));
        ASSERT_TRUE(svg.isValid());
        const double height = Doc()->GetBoard().GetBoardSize().cy;
        const QRectF around(area.left - 0.5, height - area.bottom - 0.5, area.Width() + 1.0,
                            area.Height() + 1.0);
        svg.setViewBox(QRectF(around.topLeft() * 100, around.size() * 100));
        QImage picture((around.size() * kPixelsPerMm).toSize(), QImage::Format_RGB32);
        picture.fill(Qt::black);
        {
            QPainter painter(&picture);
            svg.render(&painter);
        }
        KeepScreenshot(picture, QString::fromStdString("copy-" + side + "-metafile"));
        const QImage inPicture = InkShape(picture, picture.rect(), silk);

        for (const auto& [copy, shape] :
             {std::pair{"bitmap", &inBitmap}, std::pair{"metafile", &inPicture}}) {
            const double same = ShapeDifference(*shape, onScreen);
            const double mirrored = ShapeDifference(*shape, MirroredShape(onScreen));
            EXPECT_LT(same, mirrored) << "the " << copy << " copy writes the name the other way round";
            EXPECT_LT(same, 0.2) << copy;
        }
    }
}

// Items taken up and put back unchanged the ways a user does it: U1's part dialog with 配置状態
// unticked and ticked again, merge/split of U1 on the solder side (where it has no pad), a via and
// a land picked and let go with Esc, everything selected with Ctrl+A and let go. The board saved
// with Ctrl+S after each has the bytes it had before (every id, every record in its place), and
// the rubber lines are those of the board opened afresh.
TEST_F(PartJourneyTest, ItemsPutBackUnchangedLeaveTheSavedBoardAsItWas)
{
    fs::path net;
    ASSERT_NO_FATAL_FAILURE(TwoWiredCopies("putback", net));
    const fs::path board = net.parent_path() / "putback.vbd";
    // N1 routed; a via and a land alone.
    const CDPoint via(40.64, 60.96);
    const CDPoint land(40.64, 20.32);
    ASSERT_NO_FATAL_FAILURE(RouteOnTop(PadsAt(kPlaces[0])[0], PadsAt(kPlaces[1])[0]));
    ASSERT_TRUE(Choose("入力", "ビア"));
    ClickAt(via);
    ClickAt(via);
    Key(Qt::Key_Escape);
    ASSERT_NO_FATAL_FAILURE(ChooseLayer(kTop));
    ASSERT_TRUE(Choose("入力", "ランド"));
    ClickAt(land);
    ClickAt(land);
    Key(Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_EQ(Count(LAYER_MAX, KIND_VIA), 1);
    ASSERT_EQ(Count(kTop, KIND_LAND), 1);
    const std::vector<std::size_t> lines = {0, 1};
    ASSERT_EQ(RubberCounts(), lines);
    // Each item has an id to keep.
    for (CPart* part : BoardParts())
        ASSERT_NE(part->GetID(), 0u) << part->GetRefName();
    ASSERT_NE(Sheet(LAYER_MAX).GetHeadVia()->GetID(), 0u);
    ASSERT_NE(Sheet(kTop).GetHeadLand()->GetID(), 0u);

    const auto saved = [&] {
        Key(Qt::Key_S, Qt::ControlModifier);
        return FileBytes(board);
    };
    // U2's frame reaches over U1's pads, so U1 is picked below them.
    const CDPoint u1(kPlaces[0].x, kPlaces[0].y - 20.0);
    struct Trip
    {
        const char* name;
        std::function<void()> steps;
    };
    const Trip trips[] = {
        {"配置状態 off and on in the part dialog",
         [&] {
             ASSERT_NO_FATAL_FAILURE(PickPartAt(u1));
             WhenDialog([&](QDialog* d) {
                 auto* box = FindControl<QCheckBox>(d, CDlgPart::IdPlaced);
                 ASSERT_NE(box, nullptr);
                 // The box has a third state (for mixed selections) that a click passes through.
                 for (const Qt::CheckState wanted : {Qt::Unchecked, Qt::Checked})
                     for (int click = 0; click < 3 && box->checkState() != wanted; ++click)
                         Click(d, CDlgPart::IdPlaced);
                 ASSERT_EQ(box->checkState(), Qt::Checked);
                 Click(d, CDialogBuilder::IdOk);
             });
             ASSERT_TRUE(Choose("編集", "変更..."));
             ASSERT_TRUE(opened);
         }},
        {"merge/split on the solder side",
         [&] {
             ASSERT_NO_FATAL_FAILURE(ChooseLayer(1));
             ASSERT_NO_FATAL_FAILURE(PickPartAt(u1));
             WhenPopup("部品合成／分離");
             ClickAt(u1, Qt::RightButton);
             EXPECT_TRUE(popped);
             ASSERT_NO_FATAL_FAILURE(ChooseLayer(kTop));
         }},
        {"the via picked and let go",
         [&] {
             ClickAt(via, Qt::LeftButton, Qt::ControlModifier);
             ASSERT_EQ(Doc()->Select().CountItems(SheetSet::Selection, 0), 1);
             Key(Qt::Key_Escape);
         }},
        {"the land picked and let go",
         [&] {
             ClickAt(land, Qt::LeftButton, Qt::ControlModifier);
             ASSERT_EQ(Doc()->Select().CountItems(SheetSet::Selection, 0), 1);
             Key(Qt::Key_Escape);
         }},
        {"everything selected and let go",
         [&] {
             Key(Qt::Key_A, Qt::ControlModifier);
             ASSERT_FALSE(Doc()->Select().IsSelectionEmpty());
             Key(Qt::Key_Escape);
         }},
    };
    for (const Trip& trip : trips) {
        SCOPED_TRACE(trip.name);
        const std::string before = saved();
        ASSERT_FALSE(before.empty());
        ASSERT_NO_FATAL_FAILURE(trip.steps());
        ASSERT_TRUE(Doc()->Select().IsSelectionEmpty());
        QApplication::processEvents();
        EXPECT_EQ(RubberCounts(), lines);
        const std::string after = saved();
        EXPECT_EQ(after.size(), before.size());
        EXPECT_TRUE(after == before) << "the saved board changed";
    }
    ASSERT_NO_FATAL_FAILURE(CloseAndReopen(board));
    EXPECT_EQ(RubberCounts(), lines);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
}

// A new user's board: the two resistors (lands on 部品面) placed from the library, a through-hole
// connector (lands on both sides, a plated hole under each) pasted from the clipboard, the nets
// read from the project's net list and two of them routed on 部品面 to the connector. Before the
// save, after it and once the board is closed and opened again from the recent files: no rubber
// line on a routed net, the unrouted one keeps its line, the lines are those a rebuild of the
// links gives, and each terminal's net-line bit says whether it has links.
TEST_F(PartJourneyTest, ARoutedConnectorShowsNoRubberLineAfterReopening)
{
    const fs::path folder = root / "projects" / "connector";
    const fs::path board = folder / "connector.vbd";
    ASSERT_NO_FATAL_FAILURE(StartANewBoard("connector"));
    ASSERT_NO_FATAL_FAILURE(PlaceTwoCopies(root / "libraries" / "connector.vlb"));

    // The connector J1: its pins level with the resistors' first pins, 20 mm to their left.
    const CDPoint pins[2] = {CDPoint(40.64, kPlaces[0].y), CDPoint(40.64, kPlaces[1].y)};
    {
        CPart part(pins[0], CDRect(pins[0].x - 2, pins[0].y - 2, pins[0].x + 2, pins[1].y + 2), 1, 0, 0.0, 0);
        part.SetPartName("CONN2");
        part.SetRefName("J1");
        for (int pin = 0; pin < 2; ++pin) {
            for (int layer : {kTop, 1})
                part.NewLand(pins[pin], 15)->SetLayerNo(layer);
            part.NewHole(pins[pin], 0.8, true, 0.0, 0.0, 0.0)->SetLayerNo(2);
            part.NewTer(pins[pin], CText(pin == 0 ? "1" : "2", pins[pin], 0))->SetLayerNo(kTopTerm);
        }
        part.ModifyType(0x8000, 0x8000);
        CSheet sheet(0, 0, LAYER_MAX, &Doc()->GetBoard());
        sheet.NewPart(part);
        CArchive text(CArchive::store);
        text.SetDocument(&Doc()->GetBoard());
        SheetTextFormat(sheet).SerializeText(text);
        QGuiApplication::clipboard()->setText(
            QString::fromLatin1(reinterpret_cast<const char*>(text.Data().data()),
                                static_cast<int>(text.Data().size())));
    }
    ChooseLayer(kTop);
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_FALSE(Doc()->Select().IsSelectionEmpty()) << "nothing was pasted";
    // Dropped where it floats from: the base point of the paste.
    ClickAt(View()->Input().m_ptBase);
    ASSERT_TRUE(Doc()->Select().IsSelectionEmpty()) << "the paste was not dropped";
    ASSERT_NE(PartWithReference("J1"), nullptr);
    ASSERT_EQ(Parts(), 3);
    ASSERT_NO_FATAL_FAILURE(SaveAs(board));

    WriteText(folder / "connector.net",
              "*PADS-PCB\n*Net\n*Sig N1 J1.1 U1.1\n*Sig N2 J1.2 U2.1\n*Sig N3 U1.2 U2.2\n*End\n");
    messages.Clear();
    ASSERT_NO_FATAL_FAILURE(MakeAProject(folder / "connector.vpj", board, "PADS", "connector.net"));
    ASSERT_TRUE(Doc()->Nets().IsNetsOn());
    ASSERT_EQ(RubberCounts(), (std::vector<std::size_t>{1, 1, 1}));

    ASSERT_NO_FATAL_FAILURE(RouteOnTop(pins[0], PadsAt(kPlaces[0])[0]));
    ASSERT_NO_FATAL_FAILURE(RouteOnTop(pins[1], PadsAt(kPlaces[1])[0]));
    QApplication::processEvents();

    const auto expectRouted = [this](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(RubberCounts(), (std::vector<std::size_t>{0, 0, 1}));
        for (CPart* part : BoardParts())
            for (CTer* ter : PartItems<CTer>(*part, KIND_TER))
                EXPECT_EQ(ter->IsNetLineHave(), ter->IsNetEmpty() ? 0 : 1) << part->GetRefName() << "." << ter->GetNo();
        CTer* pin = PartItems<CTer>(*PartWithReference("J1"), KIND_TER).front();
        EXPECT_EQ(pin->IsNetLineHave(), 1) << "J1.1 is routed";
        const std::string lines = RubberLineText(*Doc());
        RebuildNetsFromScratch(*Doc());
        EXPECT_EQ(RubberLineText(*Doc()), lines);
    };
    expectRouted("routed");
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(Doc()->IsModified());
    expectRouted("saved");
    ASSERT_NO_FATAL_FAILURE(CloseAndReopen(board));
    expectRouted("reopened");
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
}

} // namespace part_journey
