// The readers of the board model under fuzzing: layer records, item text, library files, text
// libraries, one net of every dialect, the stroke font and the formula fields; and the terminal ids
// of parts of any geometry, as every reader of a part computes them (in the replay, against the
// plain routine as well).

#include "fuzz/core/FuzzItems.h"
#include "fuzz/core/FuzzTarget.h"
#include "fuzz/targets/ModelSeeds.h"

#include "model/geometry/Angles.h"
#include "model/input/FormulaList.h"
#include "model/input/FormulaParser.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/PartTerminalIds.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/library/Library.h"
#include "model/net/Net.h"
#include "model/net/NetDialect.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetBinaryFormat.h"
#include "model/sheet/SheetTextFormat.h"
#include "model/startup/Startup.h"
#include "platform/Archive.h"
#include "platform/Numbers.h"
#include "tests/support/PlainTerminalIds.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace fuzz {

namespace {

// What the program does with a sheet it has read: bounds (texts measured, parts laid out), and
// both stored forms written again.
void UseSheet(Environment& env, CSheet& sheet)
{
    sheet.GetBoundingRect();
    CArchive binary(CArchive::store);
    binary.SetDocument(&env.board.doc);
    SheetBinaryFormat(sheet).DataWrite(binary, 6);
    CArchive text(CArchive::store);
    text.SetDocument(&env.board.doc);
    SheetTextFormat(sheet).SerializeText(text);
}

// Layer record: the first byte picks the version (1..6) and the sheet, the rest is the record.
void LayerRecord(Environment& env, const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return;
    const int version = LayerRecordVersion(data[0]);
    std::unique_ptr<CSheet> sheet = BoardSheet(env, (data[0] & 0x80) != 0);
    CArchive ar(CArchive::load, Bytes(data + 1, data + size));
    ar.SetDocument(&env.board.doc);
    try {
        SheetBinaryFormat(*sheet).DataRead(ar, version);
    } catch (const ArchiveError&) {
        return;
    }
    UseSheet(env, *sheet);
}

// Item text form, as the clipboard gives it.
void ItemText(Environment& env, const std::uint8_t* data, std::size_t size)
{
    std::unique_ptr<CSheet> sheet = BoardSheet(env, false);
    CArchive ar(CArchive::load, Bytes(data, data + size));
    ar.SetDocument(&env.board.doc);
    try {
        SheetTextFormat(*sheet).SerializeText(ar);
    } catch (const ArchiveError&) {
        return;
    }
    UseSheet(env, *sheet);
}

// Library file: every package loaded into a work sheet and into the via and part sheet, the
// index outline, and the text-library export.
void LibraryFile(Environment& env, const std::uint8_t* data, std::size_t size)
{
    CLibrary lib;
    lib.SetLibraryName(env.WriteFile("fuzz.vlb", data, size));
    if (lib.ReadFile() != 1)
        return;
    CSheet work;
    work.SetDocument(&env.board.doc);
    lib.ReadPart(&work);
    std::unique_ptr<CSheet> viaParts = BoardSheet(env, true);
    lib.ReadPart(viaParts.get());
    CSheet outline;
    outline.SetDocument(&env.board.doc);
    lib.ReadPartOutline(&outline);
    lib.WriteAsciiFile(env.PathOf("export.txt"), env.board.doc);
}

// Text library: imported into a library that does not exist yet.
void TextLibrary(Environment& env, const std::uint8_t* data, std::size_t size)
{
    const std::string input = env.WriteFile("fuzz.txt", data, size);
    std::error_code ec;
    std::filesystem::remove(env.PathOf("import.vlb"), ec);
    CLibrary lib;
    lib.SetLibraryName(env.PathOf("import.vlb"));
    lib.ReadAsciiFile(input, env.board.doc);
}

// Net list: the first byte picks the dialect, the rest is one net's text; the net is written
// again in its dialect.
void NetList(Environment&, const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return;
    const int code = NetDialectOf(data[0]);
    CNet net;
    NetDialect(net).MakeNet(code, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    NetDialect::MakeString(net, code, 1);
}

// Stroke-font file: opened as the program's font; the characters of its lines looked up, and a
// text of some of them (and of characters it may lack) converted to lines.
void StrokeFont(Environment& env, const std::uint8_t* data, std::size_t size)
{
    if (!InitQuarn(env.WriteFile("VELTA0.FNT", data, size)))
        return;
    std::string text = "AZaz09#";
    std::size_t begin = 0;
    for (int lines = 0; begin < size && lines < 64; ++lines) {
        std::size_t end = begin;
        while (end < size && data[end] != '\n')
            ++end;
        const unsigned code =
            StrokeFontFile::ParseCode(std::string(reinterpret_cast<const char*>(data + begin), end - begin));
        std::string strokes;
        GetStrokeData(code, strokes);
        if (code > 0x20 && code < 0x7F)
            text += static_cast<char>(code);
        else if (code >= 0x8140 && code <= 0xFCFC && (code & 0xFF) >= 0x40)
            text += std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        begin = end + 1;
    }
    CText stroke = StrokeText(text, CDPoint(1, 1));
    CSheet sheet;
    stroke.ConvertLine(sheet);
    TermQuarn();
}

// Formula field: the text evaluated as one value, as a list of values (".." typed for ","),
// and the values shown again as the field shows them.
void Formula(Environment&, const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CFormulaParser parser;
    for (int i = 0; i < 10; ++i)
        parser.SetFunctConst(i, 0.5 * i);
    std::size_t position = 0;
    std::string message;
    CFormulaList::Format(parser.Calculation(text, position, message));
    const std::string list = CFormulaList::Normalize(text);
    double values[16] = {};
    CFormulaList::Evaluate(parser, list, values, 16, message);
    for (double value : values)
        CFormulaList::Format(value);
    CFormulaList::CommaPosition(list, 3);
}

// Terminal ids: a part built from the operations of the input (item kinds with numbers a damaged
// record may carry: extents past the largest double, radii from a nanometre to past any board,
// negative radii, NaN and infinities, runs of arcs about one centre, surfaces of any outline and
// hatch angle, turrets nanometres wide in the board's own table, runs of copies of items), of no
// more items than a part record of 16 KB holds; its terminal ids computed twice (the second run
// starts from the first's virtual terminals) and its bounds measured.
class PartBuilder
{
public:
    PartBuilder(Environment& env, CPart& part) : m_env(env), m_part(part)
    {
        // The board's own turrets start as the table has them, whatever an earlier input set.
        for (const FuzzTurret& turret : kFuzzTurrets)
            m_env.board.doc.turretTable[turret.number] = turret.entry;
    }

    // Every operation of the input in turn.
    void Build(InputBytes& in)
    {
        while (!in.AtEnd() && Room())
            Operation(in, true);
        // The items take the entries of the table as it stands at the end, as a board does from the
        // settings read beside it.
        m_part.RefreshItemEntries();
    }

private:
    using PartBoard = testing_support::PartBoard;
    struct Span
    {
        const std::uint8_t* data;
        std::size_t size;
    };

    bool Room() const
    {
        int items = 0;
        for (int kind : {KIND_LINE, KIND_ARC, KIND_LAND, KIND_HOLE, KIND_VIA, KIND_SUR, KIND_TER})
            items += m_part.GetKindCount(kind);
        return items < kMaxPartItems;
    }

    double Value(InputBytes& in) { return PartOpValue(in.Byte()); }
    double Angle(InputBytes& in) { return PartOpAngle(in.Byte()) * kDegToRad; }
    CDPoint Point(InputBytes& in)
    {
        const double x = Value(in);
        return CDPoint(x, Value(in));
    }
    int Layer(InputBytes& in)
    {
        constexpr std::array<int, 3> layers = {PartBoard::kTop, PartBoard::kBottom, PartBoard::kSilkLineA};
        return layers[in.Byte() % layers.size()];
    }
    int Turret(InputBytes& in)
    {
        constexpr std::array<int, 5> turrets = {0, PartBoard::kTrack, PartBoard::kPad, PartBoard::kThermal,
                                                PartBoard::kBigPad};
        return turrets[in.Byte() % turrets.size()];
    }
    // Any turret: the board's own ones as well.
    int AnyTurret(InputBytes& in)
    {
        const std::uint8_t byte = in.Byte();
        return byte % 2 ? kFuzzTurrets[(byte >> 1) % kFuzzTurrets.size()].number : Turret(in);
    }

    // Arc flags: bit 0 clockwise, bit 1 a full circle, bits 2-3 the turret, bits 4-5 arrows or dots.
    static CArc MakeArc(const CDPoint& centre, double radius, double start, double end, std::uint8_t flags,
                        int turret)
    {
        constexpr std::array<int, 4> arrows = {0, 300, -100, -5};
        CArc made(centre, radius, start, (flags & 0x2) ? start : end, (flags & 0x1) ? ARC_CW : 0, turret);
        made.SetArrow(arrows[(flags >> 4) & 0x3], arrows[(flags >> 6) & 0x3]);
        return made;
    }
    static int FlagTurret(std::uint8_t flags)
    {
        constexpr std::array<int, 4> turrets = {0, PartBoard::kTrack, PartBoard::kPad, PartBoard::kBigPad};
        return turrets[(flags >> 2) & 0x3];
    }

    void Operation(InputBytes& in, bool kept)
    {
        const std::size_t begin = in.Offset();
        const PartOp op = PartOpOf(in.Byte());
        switch (op) {
        case PartOp::Line: {
            const CDPoint a = Point(in), b = Point(in);
            const int on = Layer(in);
            m_part.NewLine(a, b, Turret(in), 0)->SetLayerNo(on);
            break;
        }
        case PartOp::Arc: {
            const CDPoint centre = Point(in);
            const double radius = Value(in), start = Angle(in), end = Angle(in);
            const std::uint8_t flags = in.Byte();
            m_part.NewArc(MakeArc(centre, radius, start, end, flags, FlagTurret(flags)))
                ->SetLayerNo(Layer(in));
            break;
        }
        case PartOp::ArcRun: {
            const CDPoint centre = Point(in);
            const double radius = Value(in), gap = Value(in);
            const int count = 1 + in.Byte() % kMaxArcRun;
            const std::uint8_t flags = in.Byte();
            const int on = Layer(in);
            for (int k = 0; k < count && Room(); ++k)
                m_part.NewArc(MakeArc(centre, radius + k * gap, 0.0, kPi, flags, FlagTurret(flags)))
                    ->SetLayerNo(on);
            break;
        }
        case PartOp::Circle: {
            const CDPoint centre = Point(in);
            const double radius = Value(in);
            m_part.NewArc(CArc(centre, radius, 0.0, 0.0, 0, PartBoard::kTrack))->SetLayerNo(Layer(in));
            break;
        }
        case PartOp::Surface: {
            const CDPoint corner = Point(in);
            const double side = Value(in);
            const CDPoint corners[4] = {corner, CDPoint(corner.x + side, corner.y),
                                        CDPoint(corner.x + side, corner.y + side),
                                        CDPoint(corner.x, corner.y + side)};
            const double degrees = PartOpAngle(in.Byte());
            const int type = (in.Byte() & 0x1) ? SUR_NEGA : 0;
            AddSurface(corners, 4, PartBoard::kTrack, type, degrees, Layer(in));
            break;
        }
        case PartOp::Polygon: {
            // Any outline: a triangle, a concave or a crossing one.
            CDPoint corners[kMaxPolygonCorners];
            const int n = 3 + in.Byte() % (kMaxPolygonCorners - 2);
            for (int i = 0; i < n; ++i)
                corners[i] = Point(in);
            const std::uint8_t high = in.Byte(), low = in.Byte();
            const double degrees = PartOpFineAngle(high, low);
            const int type = (in.Byte() & 0x1) ? SUR_NEGA : 0;
            const int turret = AnyTurret(in);
            AddSurface(corners, n, turret, type, degrees, Layer(in));
            break;
        }
        case PartOp::AnyArc: {
            const CDPoint centre = Point(in);
            const std::uint8_t mantissa = in.Byte(), exponent = in.Byte();
            const double radius = PartOpRadius(mantissa, exponent) + Value(in);
            const double start = Angle(in), end = Angle(in);
            const std::uint8_t flags = in.Byte();
            const int turret = AnyTurret(in);
            m_part.NewArc(MakeArc(centre, radius, start, end, flags, turret))->SetLayerNo(Layer(in));
            break;
        }
        case PartOp::Turret: {
            // An entry of the board's own table, as the settings beside a board may give it.
            const FuzzTurret& turret = kFuzzTurrets[in.Byte() % kFuzzTurrets.size()];
            const std::uint8_t shape = in.Byte();
            const double width = PartOpWidth(in.Byte());
            m_env.board.doc.turretTable[turret.number] =
                tagTURRET{shape % 2 ? TURRET_SQUARE : TURRET_ROUND, width, 0.0};
            break;
        }
        case PartOp::Repeat: {
            // Copies of the last few items, again and again.
            const int copies = 1 + in.Byte() % kMaxCopies;
            const std::size_t ops = std::min<std::size_t>(1 + in.Byte() % kMaxCopiedOps, m_kept.size());
            const std::vector<Span> copied(m_kept.end() - static_cast<std::ptrdiff_t>(ops), m_kept.end());
            for (int copy = 0; copy < copies && Room(); ++copy)
                for (const Span& span : copied) {
                    InputBytes again(span.data, span.size);
                    Operation(again, false);
                }
            return;
        }
        case PartOp::Terminal: {
            const CDPoint at = Point(in);
            const int side = in.Byte() % 2 ? PartBoard::kTermB : PartBoard::kTermA;
            m_part.NewTer(at, CText(std::to_string(m_part.GetTerCount() + 1), at, 0))->SetLayerNo(side);
            break;
        }
        case PartOp::Land: {
            const CDPoint at = Point(in);
            const int with = Turret(in);
            m_part.NewLand(at, with)->SetLayerNo(Layer(in));
            break;
        }
        case PartOp::Hole:
        case PartOp::Count:
        case PartOp::End: {
            const CDPoint at = Point(in);
            if (in.Byte() % 2)
                m_part.NewVia(CVia(at, 1, nullptr, 0x3));
            else
                m_part.NewHole(at, 0.8, true, 0.0, 0.0, 0.0)->SetLayerNo(PartBoard::kHoleA);
            break;
        }
        }
        if (kept)
            m_kept.push_back({in.At(begin), in.Offset() - begin});
    }

    // As the item text gives a surface: its turret, type and hatch angle in degrees, then its outline.
    void AddSurface(const CDPoint* corners, int n, int turret, int type, double degrees, int layer)
    {
        CSur sur(platform::Format("Sur %d %d %.17g -1 0", turret, type, degrees).c_str());
        for (int i = 0; i < n; ++i)
            sur.AddLine(std::make_unique<CLine>(corners[i], corners[(i + 1) % n], turret, 0));
        m_part.NewSur(sur)->SetLayerNo(layer);
    }

    Environment& m_env;
    CPart& m_part;
    std::vector<Span> m_kept; // the bytes of each item operation read from the input
};

void TerminalIds(Environment& env, const std::uint8_t* data, std::size_t size)
{
    std::unique_ptr<CPart> part = BuiltPart(env, data, size);
    for (int run = 0; run < 2; ++run)
        PartTerminalIds(*part).ReCalcTerID(&env.board.doc);
    part->CalcBoundRect(&env.board.doc);
    part->GetBoundingRect();
}

// The lines of the text.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// The ids, plated-hole marks and terminals of both runs against the plain routine's on a copy of
// the part: the first few lines that differ.
std::string TerminalIdsDiffer(Environment& env, const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kShown = 6;
    std::unique_ptr<CPart> part = BuiltPart(env, data, size);
    CPart plain(*part);
    for (int run = 1; run <= 2; ++run) {
        PartTerminalIds(*part).ReCalcTerID(&env.board.doc);
        testing_support::PlainTerminalIds(plain).ReCalcTerID(&env.board.doc);
        const std::vector<std::string> fast = Lines(testing_support::TerminalIdResult(*part));
        const std::vector<std::string> slow = Lines(testing_support::TerminalIdResult(plain));
        std::string differences;
        std::size_t shown = 0;
        for (std::size_t k = 0; k < std::max(fast.size(), slow.size()) && shown < kShown; ++k) {
            const std::string a = k < fast.size() ? fast[k] : "(none)",
                              b = k < slow.size() ? slow[k] : "(none)";
            if (a != b) {
                differences += "run " + std::to_string(run) + ": " + a + "\n  the plain routine: " + b + "\n";
                ++shown;
            }
        }
        if (!differences.empty())
            return differences;
    }
    return {};
}

[[maybe_unused]] const bool modelTargetsRegistered = RegisterTargets({
    {"layer-record", LayerRecord, LayerRecordSeeds},
    {"item-text", ItemText, ItemTextSeeds},
    {"library-file", LibraryFile, LibraryFileSeeds},
    {"text-library", TextLibrary, TextLibrarySeeds},
    {"net-list", NetList, NetListSeeds},
    {"stroke-font", StrokeFont, StrokeFontSeeds},
    {"formula", Formula, FormulaSeeds},
    {"terminal-ids", TerminalIds, TerminalIdsSeeds, kTerminalIdsCpuSeconds, kTerminalIdsSeedCpuSeconds,
     TerminalIdsDiffer},
});

} // namespace

std::unique_ptr<CPart> BuiltPart(Environment& env, const std::uint8_t* data, std::size_t size)
{
    InputBytes in(data, size);
    auto part = std::make_unique<CPart>();
    part->SetParent(&env.board.topSheet);
    PartBuilder(env, *part).Build(in);
    return part;
}

} // namespace fuzz
