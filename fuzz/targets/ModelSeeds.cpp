// The first inputs of the board model's fuzz targets, written by the project's own writers: a
// layer of every item kind and a placed part of every item kind in both stored forms, a library
// of such parts and its text export, one net in every dialect, slices of the generated stroke
// font, formulas of every operator, function and constant, and the part operations of crafted
// geometry that terminal ids once crashed or stalled on.

#include "fuzz/targets/ModelSeeds.h"

#include "fuzz/core/FuzzItems.h"
#include "model/geometry/DPoint.h"
#include "model/items/Via.h"
#include "model/library/Library.h"
#include "model/net/Net.h"
#include "model/net/NetDialect.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetBinaryFormat.h"
#include "model/sheet/SheetTextFormat.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>

namespace fuzz {

namespace {

using testing_support::PartBoard;

// A wiring layer of every item kind but the part, and the via and part sheet with a part of every
// kind.
std::vector<std::unique_ptr<CSheet>> Sheets(Environment& env)
{
    std::vector<std::unique_ptr<CSheet>> sheets;
    sheets.push_back(BoardSheet(env, false));
    FillLayer(*sheets.back(), &env.board.doc);
    sheets.push_back(BoardSheet(env, true));
    sheets.back()->NewPart(RichPart("SOP8", "U1", 1));
    sheets.back()->NewVia(CVia(CDPoint(9, 3), 1, &env.board.doc, 0x3));
    return sheets;
}

// A library of two packages of rich parts; with text, its text export instead.
Bytes Library(Environment& env, bool text)
{
    const std::string path = env.PathOf("seed.vlb");
    std::filesystem::remove(path);
    CLibrary lib;
    lib.SetLibraryName(path);
    CSheet sheet;
    sheet.SetDocument(&env.board.doc);
    sheet.NewPart(RichPart("SOP8", "U1", 1));
    sheet.NewPart(RichPart("QFP", "U2", 5));
    lib.WritePart(&sheet, 1);
    if (!text)
        return FileBytes(path);
    lib.ReadFile();
    lib.WriteAsciiFile(env.PathOf("seed.txt"), env.board.doc);
    return FileBytes(env.PathOf("seed.txt"));
}

// Part operations written as the terminal-ids target reads them.
class PartOps
{
public:
    PartOps& Line(double x1, double y1, double x2, double y2, std::uint8_t layer = 0)
    {
        return Op(PartOp::Line, {x1, y1, x2, y2}, {layer, 1});
    }
    PartOps& Arc(double cx, double cy, double radius, std::uint8_t start, std::uint8_t end,
                 std::uint8_t flags)
    {
        return Op(PartOp::Arc, {cx, cy, radius}, {start, end, flags, 0});
    }
    PartOps& ArcRun(double cx, double cy, double radius, double gap, int count, std::uint8_t flags)
    {
        return Op(PartOp::ArcRun, {cx, cy, radius, gap}, {static_cast<std::uint8_t>(count - 1), flags, 0});
    }
    PartOps& Circle(double cx, double cy, double radius) { return Op(PartOp::Circle, {cx, cy, radius}, {0}); }
    PartOps& Surface(double x, double y, double side, std::uint8_t angle)
    {
        return Op(PartOp::Surface, {x, y, side}, {angle, 0, 0});
    }
    PartOps& Terminal(double x, double y) { return Op(PartOp::Terminal, {x, y}, {0}); }
    PartOps& Land(double x, double y) { return Op(PartOp::Land, {x, y}, {2, 0}); }
    PartOps& Hole(double x, double y, bool via)
    {
        return Op(PartOp::Hole, {x, y}, {via ? std::uint8_t{1} : std::uint8_t{0}});
    }
    // A surface of the corners, hatched at the angle (degrees); turret a byte of AnyTurret.
    PartOps& Polygon(std::initializer_list<CDPoint> corners, double degrees, std::uint8_t turret)
    {
        bytes.push_back(static_cast<std::uint8_t>(PartOp::Polygon));
        bytes.push_back(static_cast<std::uint8_t>(corners.size() - 3));
        for (const CDPoint& p : corners)
            bytes.insert(bytes.end(), {ValueByte(p.x), ValueByte(p.y)});
        const int steps = static_cast<int>(std::lround(degrees * 65536.0 / 360.0));
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(steps >> 8),
                                   static_cast<std::uint8_t>(steps & 0xFF), 0, turret, 0});
        return *this;
    }
    // An arc of radius (1 + mantissa / 256) 10^(exponent - 9) + offset.
    PartOps& AnyArc(double cx, double cy, std::uint8_t mantissa, std::uint8_t exponent, double offset,
                    std::uint8_t start, std::uint8_t end, std::uint8_t flags, std::uint8_t turret)
    {
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(PartOp::AnyArc), ValueByte(cx), ValueByte(cy),
                                   mantissa, exponent, ValueByte(offset), start, end, flags, turret, 0});
        return *this;
    }
    PartOps& Turret(std::uint8_t which, std::uint8_t shape, std::uint8_t width)
    {
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(PartOp::Turret), which, shape, width});
        return *this;
    }
    PartOps& Repeat(int copies, int ops)
    {
        bytes.insert(bytes.end(),
                     {static_cast<std::uint8_t>(PartOp::Repeat), static_cast<std::uint8_t>(copies - 1),
                      static_cast<std::uint8_t>(ops - 1)});
        return *this;
    }

    Bytes bytes;

private:
    // The byte of a number: the special one that is the very value (NaN included), or the nearest
    // quarter step.
    static std::uint8_t ValueByte(double v)
    {
        for (int b = 0; b < kPartSpecialValues; ++b) {
            const double special = PartOpValue(static_cast<std::uint8_t>(b));
            if (special == v || (std::isnan(special) && std::isnan(v)))
                return static_cast<std::uint8_t>(b);
        }
        return static_cast<std::uint8_t>(std::clamp(std::lround(v * 4.0) + 144, 32L, 255L));
    }
    PartOps& Op(PartOp op, std::initializer_list<double> values, std::initializer_list<std::uint8_t> tail)
    {
        bytes.push_back(static_cast<std::uint8_t>(op));
        for (const double v : values)
            bytes.push_back(ValueByte(v));
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return *this;
    }
};

} // namespace

std::unique_ptr<CSheet> BoardSheet(Environment& env, bool viaParts)
{
    const int layer = viaParts ? LAYER_MAX : PartBoard::kTop;
    auto sheet = std::make_unique<CSheet>(viaParts ? 0 : 1, 0x3, layer, &env.board.doc);
    sheet->SetSheetType(viaParts ? SHEET_BOARD_VIAPART : SHEET_BOARD);
    return sheet;
}

std::vector<Bytes> LayerRecordSeeds(Environment& env, const std::string&)
{
    std::vector<Bytes> seeds;
    std::vector<std::unique_ptr<CSheet>> sheets = Sheets(env);
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        CArchive ar(CArchive::store);
        ar.SetDocument(&env.board.doc);
        SheetBinaryFormat(*sheets[i]).DataWrite(ar, 6);
        // Version 6 (current) and version 2 (old numbering), in the layer's or the part sheet: the
        // first byte with the sheet's bit that selects the version.
        for (const int version : {6, 2}) {
            int selector = i == 1 ? 0x80 : 0;
            while (LayerRecordVersion(static_cast<std::uint8_t>(selector)) != version)
                ++selector;
            Bytes seed{static_cast<std::uint8_t>(selector)};
            seed.insert(seed.end(), ar.Data().begin(), ar.Data().end());
            seeds.push_back(std::move(seed));
        }
    }
    return seeds;
}

std::vector<Bytes> ItemTextSeeds(Environment& env, const std::string&)
{
    std::vector<Bytes> seeds;
    for (const std::unique_ptr<CSheet>& sheet : Sheets(env)) {
        CArchive ar(CArchive::store);
        ar.SetDocument(&env.board.doc);
        SheetTextFormat(*sheet).SerializeText(ar);
        seeds.push_back(ar.Data());
    }
    return seeds;
}

std::vector<Bytes> LibraryFileSeeds(Environment& env, const std::string&)
{
    return {Library(env, false)};
}

std::vector<Bytes> TextLibrarySeeds(Environment& env, const std::string&)
{
    return {Library(env, true)};
}

// One net of every dialect with a reader, as its writer writes it, behind the dialect byte.
std::vector<Bytes> NetListSeeds(Environment&, const std::string&)
{
    struct Net : CNet
    {
        using CNet::CNet;
        using CNet::SetRefPin;
    };
    Net net("GND");
    for (const auto& [ref, pin] : {std::pair{"U1", "7"}, {"U2", "14"}, {"R100", "2"}, {"IC10", "A3"}})
        net.SetRefPin(ref, pin);
    std::vector<Bytes> seeds;
    for (int selector = 0; selector < kNetDialects; ++selector) {
        const std::string text =
            NetDialect::MakeString(net, NetDialectOf(static_cast<std::uint8_t>(selector)), 1);
        Bytes seed{static_cast<std::uint8_t>(selector)};
        seed.insert(seed.end(), text.begin(), text.end());
        seeds.push_back(std::move(seed));
    }
    return seeds;
}

// Runs of lines of the stroke font: its beginning, and runs from the middle and the end, where
// the double-byte characters are.
std::vector<Bytes> StrokeFontSeeds(Environment&, const std::string& file)
{
    std::vector<Bytes> seeds;
    if (file.empty())
        return seeds;
    const Bytes all = FileBytes(file);
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == '\n' && i + 1 < all.size())
            starts.push_back(i + 1);
    const auto slice = [&](std::size_t first, std::size_t count) {
        const std::size_t begin = starts[std::min(first, starts.size() - 1)];
        const std::size_t end = first + count < starts.size() ? starts[first + count] : all.size();
        seeds.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(begin),
                           all.begin() + static_cast<std::ptrdiff_t>(end));
    };
    slice(0, 40);
    slice(starts.size() / 2, 20);
    slice(starts.size() - std::min<std::size_t>(starts.size(), 10), 10);
    return seeds;
}

// Every operator, every function and every constant letter, a list of values with ".." typed for
// ",", and text the parser stops in.
std::vector<Bytes> FormulaSeeds(Environment&, const std::string&)
{
    std::vector<Bytes> seeds;
    for (const char* formula :
         {"-(1+2*3-4/5)^2", "ABS(-1)+SQR(4)+SINH(1)+COSH(1)+TANH(1)+ARCTAN(1)+LN(2)+LOG(100)+EXP(1)",
          "SIN(RAD(30))+COS(0)+TAN(1)+ARCSIN(0.5)+ARCCOS(0.5)+INT(2.7)+DEG(3.14)+ARSINH(1)+ARCOSH(2)"
          "+ARTANH(0.5)",
          "B+F*G-H/J+K^M+N+U+V+PI", "1.5..2*3,,4..-5,", "2.54E1*(3+", "1/0"}) {
        const std::string text = formula;
        seeds.emplace_back(text.begin(), text.end());
    }
    return seeds;
}

// A footprint of pads, tracks, an arc, a pour, holes and terminals; a line whose extent overflows a
// double among 24 tracks; 16 arcs of radius 2e150; 32 negative-radius arcs beside 32 arcs of many
// chords; 200 circles over a metre-wide surface; NaN and infinities in every kind; arcs of a turret
// nanometres wide beside 3 mm ones; runs of the same concentric circles; and two triangles hatched
// along the strip between them, beside a concave outline.
std::vector<Bytes> TerminalIdsSeeds(Environment&, const std::string&)
{
    const double nan = std::nan(""), inf = HUGE_VAL;
    std::vector<Bytes> seeds;
    PartOps footprint;
    for (int k = 0; k < 4; ++k)
        footprint.Land(k * 2.5, 0.0)
            .Terminal(k * 2.5, 0.0)
            .Line(k * 2.5, 0.0, k * 2.5, -1.5)
            .Hole(k * 2.5, 0.0, false);
    footprint.Arc(1.0, -1.5, 1.0, 128, 192, 0x4).Surface(-2.0, 2.0, 3.0, 0).Hole(6.0, 3.0, true);
    seeds.push_back(footprint.bytes);

    PartOps wide;
    wide.Line(-1e308, 1.0, 1e308, 1.0);
    for (int k = 0; k < 24; ++k)
        wide.Line(k - 12.0, 0.0, k - 11.5, 0.0);
    seeds.push_back(wide.Terminal(-12.0, 0.0).bytes);

    // Centres far apart on the scale of the radius, so that most pairs do not touch.
    PartOps huge;
    const double spread[] = {0.0, 1e150, -2e150, 2e150};
    for (int k = 0; k < 16; ++k)
        huge.Arc(spread[k % 4], spread[(k / 4) % 4], 2e150, 0, k % 2 ? 0 : 192, k % 2 ? 0x6 : 0x4);
    seeds.push_back(huge.bytes);
    seeds.push_back(PartOps().ArcRun(0.0, 0.0, 2e150, 1e150, 16, 0x6).bytes);

    PartOps negative;
    negative.ArcRun(0.0, 0.0, -1.0, -0.5, 32, 0x4).ArcRun(0.0, 0.0, 1e4, 1.0, 32, 0x4).Terminal(1e4, 0.0);
    seeds.push_back(negative.bytes);

    // The surface covers -1000 .. 0; the circles stand in its corner, a few beyond its edge.
    PartOps circles;
    circles.Surface(-1000.0, -1000.0, 1000.0, 0);
    for (int k = 0; k < 200; ++k)
        circles.Circle(1.0 - 2.0 * (k % 14), 1.0 - 2.0 * (k / 14), 1.0);
    seeds.push_back(circles.Terminal(-1000.0, -1000.0).bytes);

    PartOps odd;
    for (const double v : {nan, inf, -inf})
        odd.Line(v, 0.0, 1.0, 1.0)
            .Line(0.0, 0.0, 1.0, v)
            .Arc(v, 0.0, 1.0, 0, 128, 0x4)
            .Arc(0.0, 0.0, v, 0, 128, 0x4)
            .Arc(0.0, 0.0, 1e4, 255, 128, 0x4)
            .Circle(0.0, 0.0, v)
            .Surface(v, 0.0, 1.0, 0)
            .Surface(0.0, 0.0, v, 0)
            .Land(v, 0.0)
            .Terminal(v, v)
            .Hole(v, 0.0, true);
    seeds.push_back(odd.Terminal(0.0, 0.0).bytes);

    // Arcs of 100 m of the board's turret 3 nm wide (its first own turret, width byte 2), listed
    // before arcs of its 3 mm turret (the third) 2 mm outside each: none touches.
    PartOps thin;
    thin.Turret(0, 0, 2).Turret(2, 0, 9);
    for (int turret : {1, 5})
        for (int k = 0; k < 6; ++k)
            thin.AnyArc(0.0, 0.0, 0, 14, 4.0 * k + (turret == 5 ? 2.0 : 0.0), 7, 249, 0,
                        static_cast<std::uint8_t>(turret));
    seeds.push_back(thin.Terminal(1e4, 0.0).bytes);

    // A run of 27 circles 0.5 apart about one centre, with arrows and dots, copied six times more.
    PartOps runs;
    for (int k = 0; k < 27; ++k)
        runs.Arc(0.0, 0.0, 2.0 + 0.5 * k, 0, 0,
                 static_cast<std::uint8_t>(0x6 | (k % 3 == 0 ? 0x10 : 0) | (k % 2 ? 0xA0 : 0)));
    seeds.push_back(runs.Repeat(6, 27).Terminal(2.0, 0.0).bytes);

    // Two right triangles that fill a square but for a strip along its diagonal, hatched along it.
    PartOps triangles;
    triangles.Polygon({CDPoint(-25, -25), CDPoint(25, -25), CDPoint(-25, 25)}, 135.0, 0)
        .Polygon({CDPoint(25, -24), CDPoint(25, 25), CDPoint(-24, 25)}, 135.0, 0)
        .Polygon({CDPoint(0, 0), CDPoint(10, 0), CDPoint(2, 2), CDPoint(0, 10)}, 30.0, 3);
    seeds.push_back(triangles.Terminal(-25.0, -25.0).bytes);
    return seeds;
}

} // namespace fuzz
