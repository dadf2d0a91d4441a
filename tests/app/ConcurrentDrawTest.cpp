// Boards drawn at once on several threads give the very pixels each gives alone: the coordinate
// scale, the colour mode and the print settings travel with each drawing's context, and the
// stroke font is read with a place of each string's own, so no drawing moves another's state.

#include "document/VELTADoc.h"
#include "model/draw/SheetPainter.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Sur.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/startup/Startup.h"
#include "platform/Profile.h"
#include "platform/qt/QPainterDrawContext.h"
#include "tests/support/FakeDocumentHost.h"
#include "tests/support/PartBoard.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

using platform::QPainterDrawContext;

constexpr int kDrawWidth = 360;
constexpr int kDrawHeight = 240;

// A board of every kind of item on two layers, laid out from a seed so that two boards differ.
std::unique_ptr<CVELTADoc> MakeDrawBoard(int seed)
{
    auto doc = std::make_unique<CVELTADoc>();
    doc->GetBoard().Turret(1) = tagTURRET{TURRET_ROUND, 0.3, 0.0};
    doc->GetBoard().Turret(2) = tagTURRET{TURRET_SQUARE, 1.2, 0.0};
    doc->GetBoard().Turret(3) = tagTURRET{TURRET_ROUND, 1.6, 0.0};
    tagVIA via;
    via.drill = 0.6;
    via.lands.fill(3);
    doc->GetBoard().Via(1) = via;
    for (int layer = 0; layer < 2; ++layer) {
        CSheet* sheet = doc->GetBoard().GetBoardSheet(layer);
        tagLAYER record = sheet->GetLayer();
        record.color = layer ? RGB(40, 90, 220) : RGB(220, 60, 30);
        record.drawClass = static_cast<std::uint8_t>(layer ? 2 : 4); // outlined, filled
        sheet->SetLayer(record);
        for (int i = 0; i < 60; ++i) {
            const double x = 2.0 + (i * 7 + seed * 3) % 50;
            const double y = 2.0 + (i * 11 + seed * 5 + layer * 3) % 30;
            sheet->NewLine(CDPoint(x, y), CDPoint(x + 3.0 + i % 4, y + (i % 3) - 1.0), i % 5 ? 1 : 2, 0);
            if (i % 4 == 0)
                sheet->NewLand(CDPoint(x + 1.0, y + 2.0), i % 8 ? 2 : 3);
            if (i % 6 == 0)
                sheet->NewArc(CDPoint(x, y + 4.0), 1.0 + i % 3 * 0.5, 0.0, 2.5 + seed, i % 2 ? ARC_CW : 0, 1);
            if (i % 9 == 0)
                sheet->NewHole(CDPoint(x + 2.0, y + 1.0), 0.8, true, 0.0, 0.0, 0.0);
        }
        // Stroke and TrueType texts of many characters, which read the stroke font one after another.
        for (int i = 0; i < 8; ++i) {
            CText text("R" + std::to_string(seed * 100 + i) + " ABCXYZ 0123456789",
                       CDPoint(3.0, 24.0 + i * 2.0), 1);
            text.SetSize(150);
            if (i % 2) {
                LOGFONTA cell; // 1.5 mm cells, 0.4 mm spacing
                cell.lfHeight = 150;
                cell.lfWidth = 150;
                cell.lfWeight = 40;
                text.SetFontRecord(cell);
            } else {
                text.SetType(text.GetType() & ~TEXT_STROKE); // TrueType
            }
            sheet->NewText(text);
        }
        sheet->NewSur(testing_support::SquareSurface(40.0 + seed, 5.0, 48.0 + seed, 12.0, 1));
    }
    for (int i = 0; i < 10; ++i)
        doc->GetBoard().GetBoardSheet(LAYER_MAX)->NewVia(CDPoint(5.0 + i * 5.0 + seed, 45.0), 1, 0x1);
    return doc;
}

// Draws the board's two layers as the view does, or as printing does: at the given coordinate
// scale, the window's corner at the board's origin.
QImage Draw(CVELTADoc& doc, int scale, bool printing, int printGrey)
{
    QImage image(kDrawWidth, kDrawHeight, QImage::Format_RGB32);
    image.fill(printing ? Qt::white : Qt::black);
    QPainter painter(&image);
    {
        QPainterDrawContext dc(&painter,
                               printing ? QPainterDrawContext::Printing : QPainterDrawContext::None);
        dc.SetCoordScale(scale);
        dc.SetPrintGrey(printGrey);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(CSize(scale, scale));
        dc.SetViewportExt(CSize(6, -6)); // six pixels to the millimetre
        dc.SetViewportOrg(CPoint(0, kDrawHeight));
        dc.SetBkMode(TRANSPARENT);
        for (int layer = 0; layer < 2; ++layer)
            SheetPainter(*doc.GetBoard().GetBoardSheet(layer)).Draw(&dc);
        SheetPainter(*doc.GetBoard().GetBoardSheet(LAYER_MAX)).Draw(&dc);
    }
    painter.end();
    if (const char* out = std::getenv("VELTA_TEST_PNG"))
        image.save(QString::fromLocal8Bit(out) + QString::asprintf("-%d-%d.png", scale, printing ? 1 : 0));
    return image;
}

class ConcurrentDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::SetProfile(&profile);
        ASSERT_TRUE(GetStrokeFontFile().Open(VELTA_BINARY_DIR "/VELTA0.FNT"));
        first = MakeDrawBoard(1);
        second = MakeDrawBoard(2);
        for (CVELTADoc* doc : {first.get(), second.get()})
            doc->SetHost(&host);
    }
    void TearDown() override
    {
        GetStrokeFontFile().Close();
        platform::SetProfile(nullptr);
    }

    // Each job drawn over and over on a thread of its own, all at once; every picture is checked
    // against the job's picture drawn alone.
    struct Job
    {
        CVELTADoc* doc;
        int scale;
        bool printing;
        int printGrey = -1; // the printout's grey level; negative prints in black
    };
    void ExpectAloneAndTogetherAlike(const std::array<Job, 2>& jobs)
    {
        std::array<QImage, 2> alone;
        for (std::size_t j = 0; j < jobs.size(); ++j)
            alone[j] = Draw(*jobs[j].doc, jobs[j].scale, jobs[j].printing, jobs[j].printGrey);
        ASSERT_FALSE(alone[0] == alone[1]) << "the two jobs must draw different pictures to tell them apart";
        constexpr int kRounds = 6;
        std::array<std::array<QImage, kRounds>, 2> together;
        {
            std::array<std::jthread, 2> threads;
            for (std::size_t j = 0; j < jobs.size(); ++j) {
                threads[j] = std::jthread([&, j] {
                    for (QImage& image : together[j])
                        image = Draw(*jobs[j].doc, jobs[j].scale, jobs[j].printing, jobs[j].printGrey);
                });
            }
        }
        for (std::size_t j = 0; j < jobs.size(); ++j) {
            for (int round = 0; round < kRounds; ++round)
                EXPECT_TRUE(together[j][static_cast<std::size_t>(round)] == alone[j])
                    << "job " << j << " round " << round;
        }
    }

    platform::MemoryProfile profile;
    FakeDocumentHost host;
    std::unique_ptr<CVELTADoc> first;
    std::unique_ptr<CVELTADoc> second;
};

TEST_F(ConcurrentDrawTest, TwoBoardsAtTwoScalesDrawnAtOnce)
{
    ExpectAloneAndTogetherAlike({Job{first.get(), 100, false}, Job{second.get(), 37, false}});
}

TEST_F(ConcurrentDrawTest, OneBoardPrintedWhileAnotherIsDrawn)
{
    ExpectAloneAndTogetherAlike({Job{first.get(), 100, false}, Job{second.get(), 150, true}});
}

// Grey print keeps the layers' colours, black print does not: each printout keeps its own.
TEST_F(ConcurrentDrawTest, OneBoardPrintedInGreyWhileAnotherIsPrintedInBlack)
{
    ExpectAloneAndTogetherAlike({Job{first.get(), 100, true, 0x80}, Job{second.get(), 100, true, -1}});
}

} // namespace
