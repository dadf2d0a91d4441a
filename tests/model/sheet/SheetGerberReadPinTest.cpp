// Everything a reading gives, pinned: the files of tests/data/cam and seeded random photo-plot and
// drill files (with and without faults) are read, and every field of every item read, in list
// order, with the result record and the settings left behind, is written out as text and compared
// with the group's expected file in tests/data/expected/gerber-read: what the reader gave before
// its parsing and item storage were made faster.

#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Sur.h"
#include "model/sheet/Sheet.h"
#include "platform/Messages.h"
#include "tests/model/sheet/SheetGerberItems.h"
#include "tests/support/ExpectedFile.h"
#include "tests/support/FakeDocument.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// Every value read, as text: numbers exactly (the shortest form that reads back to the same
// double), an item to a line, so that a difference names the item and the field.
class Reading
{
public:
    template <typename T> void Add(const T& v) { m_text += ' ' + testing_support::Exact(v); }
    void Add(const std::string& s) { m_text += " \"" + s + '"'; }
    void Add(const CDPoint& p)
    {
        Add(p.x);
        Add(p.y);
    }
    void Add(const CDRect& r)
    {
        Add(r.left);
        Add(r.top);
        Add(r.right);
        Add(r.bottom);
    }
    // Starts a line of the text.
    void Label(const char* label)
    {
        if (!m_text.empty())
            m_text += '\n';
        m_text += label;
    }
    std::string Text() const { return m_text + '\n'; }

private:
    std::string m_text;
};

void AddBase(Reading& h, CItemBase& item, const CItemBase* sheet)
{
    h.Add(item.GetKind());
    h.Add(item.GetID());
    h.Add(item.GetType());
    h.Add(item.GetLayerNo());
    h.Add(item.GetTurretNo());
    const tagTURRET t = item.GetTurret();
    h.Add(t.shape);
    h.Add(t.size1);
    h.Add(t.size2);
    h.Add(item.GetParent() == sheet);
    h.Add(item.GetBoundingRect());
    h.Add(item.GetAngle());
}

void AddLine(Reading& h, CLine& l, const CItemBase* sheet)
{
    h.Label("line");
    AddBase(h, l, sheet);
    h.Add(l.GetStartPoint());
    h.Add(l.GetEndPoint());
    h.Add(l.CheckStartEdge());
    h.Add(l.CheckEndEdge());
    h.Add(l.GetStartArrow());
    h.Add(l.GetEndArrow());
    h.Add(l.GetDimension());
    h.Add(l.GetFxRatio());
    h.Add(l.HeldNameText() != nullptr);
}

void AddArc(Reading& h, CArc& a, const CItemBase* sheet)
{
    h.Label("arc");
    AddBase(h, a, sheet);
    h.Add(a.GetCenter());
    h.Add(a.GetRadius());
    h.Add(a.GetStartAngle());
    h.Add(a.GetEndAngle());
    h.Add(a.GetStartArrow());
    h.Add(a.GetEndArrow());
    h.Add(a.GetDimension());
}

void AddSheet(Reading& h, CSheet& sheet)
{
    h.Label("sheet");
    h.Add(sheet.GetItemCount());
    for (POSITION p = sheet.GetFirstLinePos(); p;)
        AddLine(h, *sheet.GetNextLine(p), &sheet);
    for (POSITION p = sheet.GetFirstLandPos(); p;) {
        CLand& l = *sheet.GetNextLand(p);
        h.Label("land");
        AddBase(h, l, &sheet);
        h.Add(l.GetPoint());
    }
    for (POSITION p = sheet.GetFirstArcPos(); p;)
        AddArc(h, *sheet.GetNextArc(p), &sheet);
    for (POSITION p = sheet.GetFirstHolePos(); p;) {
        CHole& o = *sheet.GetNextHole(p);
        h.Label("hole");
        AddBase(h, o, &sheet);
        h.Add(o.GetPoint());
        h.Add(o.GetHoleDia());
        h.Add(o.GetHoleWidth());
        h.Add(o.GetHoleRadius());
    }
    for (POSITION p = sheet.GetFirstSurPos(); p;) {
        CSur& s = *sheet.GetNextSur(p);
        h.Label("surface");
        AddBase(h, s, &sheet);
        h.Add(s.GetLineCount());
        h.Add(s.GetArcCount());
        h.Add(s.GetWndCount());
        for (POSITION q = s.GetFirstLinePos(); q;)
            AddLine(h, *static_cast<CLine*>(s.GetNextLine(q)), &s);
        for (POSITION q = s.GetFirstArcPos(); q;)
            AddArc(h, *static_cast<CArc*>(s.GetNextArc(q)), &s);
    }
}

void AddReading(Reading& h, CSheet& sheet, const tagGERBAR& g, const CamReadResult& r)
{
    AddSheet(h, sheet);
    h.Label("result");
    h.Add(r.wellFormed);
    h.Add(r.line);
    h.Add(r.reason);
    h.Add(r.messages.size());
    for (const std::string& m : r.messages) {
        h.Label("message");
        h.Add(m);
    }
    h.Label("settings");
    h.Add(g.prevX);
    h.Add(g.prevY);
    h.Add(g.absolute);
    h.Add(g.metric);
    h.Add(g.fileUnitFactor);
    h.Add(g.divisor);
    h.Add(g.arcMode);
    h.Add(g.penDown);
    h.Add(g.lastGCode);
    h.Add(g.inRegion);
    h.Add(g.darkPolarity);
}

// The generators below take their draws from the last part of a block to the first: the order
// the pinned readings were made in.
std::string Number(std::mt19937& rng, bool decimal)
{
    std::string s;
    const unsigned sign = rng() % 8;
    if (sign == 0)
        s += '-';
    else if (sign == 1)
        s += '+';
    if (decimal) {
        s += std::to_string(rng() % 40);
        if (rng() % 4)
            s += "." + std::to_string(rng() % 100000);
        return s;
    }
    switch (rng() % 12) {
    case 0:
        return s + std::to_string(rng() % 100);
    case 1:
        return s + "000" + std::to_string(rng() % 10000); // leading zeros
    case 2:
        if (rng() % 100 == 0) { // too long
            const std::string low = std::to_string(rng() % 1000);
            return s + std::to_string(rng()) + low;
        }
        if (rng() % 20 == 0)
            return s + std::to_string(rng() % 2200000000u); // beyond 32 bits or not
        return s + std::to_string(rng() % 50000);
    default:
        return s + std::to_string(rng() % 100000);
    }
}

// A photo-plot file of draws, arcs, flashes, regions and polarity changes, in several formats.
std::string RandomPhoto(std::mt19937& rng)
{
    std::string f;
    const bool decimal = rng() % 6 == 0;
    const char* formats[] = {"%FSLAX33Y33*%", "%FSLAX24Y24*%", "%FSTAX33Y33*%", "%FSLIX33Y33*%", ""};
    f += formats[rng() % 5];
    f += rng() % 3 ? "%MOMM*%\n" : "%MOIN*%\n";
    f += "%ADD10C,0.2*%%ADD11R,1X0.5*%%ADD12C,0.8*%%AMBOX*21,1,$1,$2,0,0,0*%%ADD13BOX,1X2*%\n";
    const int blocks = 50 + static_cast<int>(rng() % 300);
    for (int b = 0; b < blocks; ++b) {
        switch (rng() % 24) {
        case 0:
            f += "D" + std::to_string(10 + rng() % 6) + "*";
            break;
        case 1:
            f += "G0" + std::to_string(1 + rng() % 3) + "*";
            break;
        case 2:
            f += rng() % 2 ? "G36*" : "G37*";
            break;
        case 3:
            f += rng() % 2 ? "%LPC*%" : "%LPD*%";
            break;
        case 4:
            f += rng() % 2 ? "G74*" : "G75*";
            break;
        case 5:
            f += "G04 a comment X1Y2D01*";
            break;
        case 6: {
            const std::string j = Number(rng, decimal);
            const std::string i = Number(rng, decimal);
            const std::string y = Number(rng, decimal);
            f += "X" + Number(rng, decimal) + "Y" + y + "I" + i + "J" + j + "D01*";
            break;
        }
        case 7: {
            const std::string y = Number(rng, decimal);
            f += "x" + Number(rng, decimal) + "\r\ny" + y + "d03*"; // lower case, line ends
            break;
        }
        case 8:
            f += rng() % 6 == 0 ? "G91*" : "G90*";
            break;
        case 9:
            f += "%SRX2Y1I" + std::to_string(rng() % 5) + "J0*%";
            break;
        case 10:
            f += "%SR*%";
            break;
        case 11: {
            const std::string x = Number(rng, decimal);
            f += "N" + std::to_string(rng() % 100) + "G01X" + x + "D02*";
            break;
        }
        default: {
            const unsigned d = rng() % 4;
            if (rng() % 2)
                f += "X" + Number(rng, decimal);
            if (rng() % 3)
                f += "Y" + Number(rng, decimal);
            if (d)
                f += "D0" + std::to_string(d);
            f += "*";
            break;
        }
        }
        if (rng() % 5 == 0)
            f += "\r\n";
    }
    if (rng() % 4)
        f += "M02*\n";
    return f;
}

// A drill file with a header of tools, hits, repeats and slots.
std::string RandomDrill(std::mt19937& rng)
{
    std::string f = "M48\n";
    f += rng() % 2 ? "METRIC,LZ\n" : "INCH,TZ\n";
    f += "T1C0.8\nT2C1.0\n%\n";
    const int blocks = 30 + static_cast<int>(rng() % 150);
    for (int b = 0; b < blocks; ++b) {
        switch (rng() % 10) {
        case 0:
            f += "T" + std::to_string(rng() % 4) + "\n";
            break;
        case 1: {
            const std::string slotX = Number(rng, false);
            const std::string y = Number(rng, false);
            f += "X" + Number(rng, false) + "Y" + y + "G85X" + slotX + "\n";
            break;
        }
        case 2: {
            const std::string x = Number(rng, false);
            f += "R" + std::to_string(rng() % 5) + "X" + x + "\n";
            break;
        }
        case 3:
            f += "; comment X1Y1\n";
            break;
        default: {
            const std::string y = Number(rng, false);
            f += "X" + Number(rng, rng() % 5 == 0) + "Y" + y + "\n";
            break;
        }
        }
    }
    f += "M30\n";
    return f;
}

std::string PinCorpusFile(const std::string& name)
{
    std::ifstream in(std::string(VELTA_SOURCE_DIR) + "/tests/data/cam/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SheetGerberReadPinTest : public ::testing::Test
{
protected:
    SheetGerberReadPinTest()
    {
        platform::SetMessageService(&messages);
        doc.dcodeTurrets = {{10, 1}, {11, 2}, {12, 5}, {14, 7}};
        doc.apertureTurrets = {{10, 1}, {11, 2}, {12, 5}};
        doc.toolSizes = {{1, 0.8}, {2, 1.0}};
        tagDSTROKE stroke{};
        stroke.mode = 1;
        stroke.halfLength = 0.25;
        stroke.turret = 3;
        doc.strokes[14] = stroke;
        for (int t = 0; t <= TURRET_MAX; ++t) {
            doc.turretTable[static_cast<std::size_t>(t)].shape = t % 3 == 0 ? TURRET_SQUARE : TURRET_ROUND;
            doc.turretTable[static_cast<std::size_t>(t)].size1 = 0.1 * (t + 1);
        }
    }
    ~SheetGerberReadPinTest() override { platform::SetMessageService(nullptr); }

    // Read with the board's tables, then without a board, with the mirrors, offset and angle
    // of the seed. The sheet read without a board stands on a board sheet of the document, so
    // that the items stored on it measure with the document's tables; the reader has no board.
    void Read(Reading& h, const std::string& text, bool photo, unsigned seed)
    {
        for (const bool board : {true, false}) {
            CSheet sheet(0, 0, 5, board ? &doc : nullptr);
            if (!board)
                sheet.SetParent(&host);
            tagGERBAR g = photo ? gerber_test::PhotoSettings() : gerber_test::DrillSettings();
            if (!photo) {
                // The drill files' headers state their unit but not their digits, which are
                // the usual ones of the unit (3.3 in millimetres, 2.4 in inches): the dialog's.
                const bool metric = text.find("METRIC") != std::string::npos;
                g.intDigits = metric ? 3 : 2;
                g.divisor = metric ? 1000.0 : 10000.0;
            }
            g.mirrorX = seed % 2;
            g.mirrorY = seed / 2 % 2;
            g.hitType = static_cast<int>(seed % 4);
            if (seed % 3 == 0) {
                g.offsetX = 1.5;
                g.angle = 0.25;
            }
            const CamReadResult r = gerber_test::Read(sheet, g, text);
            AddReading(h, sheet, g, r);
        }
    }

    platform::RecordingMessages messages;
    FakeDocument doc;
    CSheet host{0, 0x1, 0, &doc};
};

TEST_F(SheetGerberReadPinTest, CorpusFiles)
{
    Reading h;
    unsigned seed = 0;
    for (const char* name : {"apertures.gbr", "boxes.gbr", "macros.gbr", "regions.gbr", "stepped.gbr",
                             "pcbrnd-top.gbr", "pcbrnd-bottom.gbr", "rs274d.pho"})
        Read(h, PinCorpusFile(name), true, seed++);
    for (const char* name : {"drill-inch-lz.drl", "drill-metric.drl", "pcbrnd-plated.cnc"})
        Read(h, PinCorpusFile(name), false, seed++);
    EXPECT_TRUE(testing_support::MatchesExpectedFile(
        testing_support::ExpectedFilePath("gerber-read/corpus.txt"), h.Text()));
}

TEST_F(SheetGerberReadPinTest, RandomFiles)
{
    std::mt19937 rng(20261212);
    Reading photo, drill, faults;
    for (unsigned i = 0; i < 120; ++i)
        Read(photo, RandomPhoto(rng), true, i);
    for (unsigned i = 0; i < 60; ++i)
        Read(drill, RandomDrill(rng), false, i);
    // Files cut short, with bytes changed, or with a byte no text holds.
    for (unsigned i = 0; i < 120; ++i) {
        const bool photoFile = i % 3 != 0;
        std::string text = photoFile ? RandomPhoto(rng) : RandomDrill(rng);
        switch (i % 4) {
        case 0:
            text.resize(rng() % text.size());
            break;
        case 1:
            for (int k = 0; k < 4; ++k)
                text[rng() % text.size()] = "%*X.-\n0D"[rng() % 8];
            break;
        case 2:
            text[rng() % text.size()] = static_cast<char>(rng() % 32);
            break;
        default:
            text.insert(rng() % text.size(), "X99999999999Y1D01*");
            break;
        }
        Read(faults, text, photoFile, i);
    }
    EXPECT_TRUE(testing_support::MatchesExpectedFile(
        testing_support::ExpectedFilePath("gerber-read/random-photo.txt"), photo.Text()));
    EXPECT_TRUE(testing_support::MatchesExpectedFile(
        testing_support::ExpectedFilePath("gerber-read/random-drill.txt"), drill.Text()));
    EXPECT_TRUE(testing_support::MatchesExpectedFile(
        testing_support::ExpectedFilePath("gerber-read/random-faults.txt"), faults.Text()));
}

// The commonest blocks are read straight from the file's text; a blank before each block's end
// sends every block the general way instead. Both must read the same, whatever the file holds.
TEST_F(SheetGerberReadPinTest, PlainBlocksReadAsTheGeneralWayReadsThem)
{
    const auto blankBeforeEnds = [](const std::string& text) {
        std::string out;
        bool parameter = false;
        for (const char c : text) {
            if (c == '%')
                parameter = !parameter;
            if (c == '*' && !parameter)
                out += ' ';
            out += c;
        }
        return out;
    };
    std::mt19937 rng(20261213);
    for (unsigned i = 0; i < 160; ++i) {
        std::string text = RandomPhoto(rng);
        if (i % 4 == 1)
            text.resize(rng() % text.size()); // cut, also inside a plain block
        else if (i % 4 == 2)
            text[rng() % text.size()] = "%*X-+0D9"[rng() % 8];
        Reading plain, general;
        Read(plain, text, true, i);
        Read(general, blankBeforeEnds(text), true, i);
        EXPECT_EQ(plain.Text(), general.Text()) << text;
    }
    // The bench's form: coordinates and D codes in blocks of their own, long runs of them.
    std::string text = "%FSLAX33Y33*%\n%MOMM*%\nG75*\nG01*\nD10*";
    for (int k = 0; k < 2000; ++k) {
        // Drawn from the last coordinate back to the first, as the blocks were first drawn.
        const std::string y2 = std::to_string(rng() % 3000);
        const std::string x2 = std::to_string(rng() % 300000);
        const std::string y1 = std::to_string(rng() % 300000);
        text += "D02*X" + std::to_string(rng() % 300000) + "Y" + y1 + "*D01*X" + x2 + "Y-" + y2 + "*";
        if (k % 7 == 0) {
            const std::string y = std::to_string(rng() % 300000);
            text += "X" + std::to_string(rng() % 300000) + "Y" + y + "*D03*";
        }
    }
    text += "M02*";
    Reading plain, general;
    Read(plain, text, true, 0);
    Read(general, blankBeforeEnds(text), true, 0);
    EXPECT_EQ(plain.Text(), general.Text());
}

} // namespace
