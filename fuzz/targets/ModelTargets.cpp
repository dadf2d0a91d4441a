// The readers of the board model under fuzzing: layer records, item text, library files, text
// libraries, one net of every dialect, the stroke font and the formula fields; and the terminal ids
// of parts of any geometry, as every reader of a part computes them.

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

#include <array>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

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
// record may carry: extents past the largest double, radii past any board, negative radii, NaN and
// infinities, runs of arcs about one centre, metre-wide surfaces), its terminal ids computed twice
// (the second run starts from the first's virtual terminals) and its bounds measured.
void TerminalIds(Environment& env, const std::uint8_t* data, std::size_t size)
{
    using testing_support::PartBoard;
    InputBytes in(data, size);
    CPart part;
    part.SetParent(&env.board.topSheet);
    const auto value = [&] { return PartOpValue(in.Byte()); };
    const auto angle = [&] { return PartOpAngle(in.Byte()) * kDegToRad; };
    const auto point = [&] {
        const double x = value();
        return CDPoint(x, value());
    };
    const auto layer = [&] {
        constexpr std::array<int, 3> layers = {PartBoard::kTop, PartBoard::kBottom, PartBoard::kSilkLineA};
        return layers[in.Byte() % layers.size()];
    };
    const auto turret = [&] {
        constexpr std::array<int, 5> turrets = {0, PartBoard::kTrack, PartBoard::kPad, PartBoard::kThermal,
                                                PartBoard::kBigPad};
        return turrets[in.Byte() % turrets.size()];
    };
    // Arc flags: bit 0 clockwise, bit 1 a full circle, bits 2-3 the turret, bits 4-5 arrows or dots.
    const auto arc = [&](const CDPoint& centre, double radius, double start, double end, std::uint8_t flags) {
        constexpr std::array<int, 4> turrets = {0, PartBoard::kTrack, PartBoard::kPad, PartBoard::kBigPad};
        constexpr std::array<int, 4> arrows = {0, 300, -100, -5};
        CArc made(centre, radius, start, (flags & 0x2) ? start : end, (flags & 0x1) ? ARC_CW : 0,
                  turrets[(flags >> 2) & 0x3]);
        made.SetArrow(arrows[(flags >> 4) & 0x3], arrows[(flags >> 6) & 0x3]);
        return made;
    };
    while (!in.AtEnd()) {
        switch (static_cast<PartOp>(in.Byte() % static_cast<int>(PartOp::Count))) {
        case PartOp::Line: {
            const CDPoint a = point(), b = point();
            const int on = layer();
            part.NewLine(a, b, turret(), 0)->SetLayerNo(on);
            break;
        }
        case PartOp::Arc: {
            const CDPoint centre = point();
            const double radius = value(), start = angle(), end = angle();
            const std::uint8_t flags = in.Byte();
            part.NewArc(arc(centre, radius, start, end, flags))->SetLayerNo(layer());
            break;
        }
        case PartOp::ArcRun: {
            const CDPoint centre = point();
            const double radius = value(), gap = value();
            const int count = 1 + in.Byte() % kMaxArcRun;
            const std::uint8_t flags = in.Byte();
            const int on = layer();
            for (int k = 0; k < count; ++k)
                part.NewArc(arc(centre, radius + k * gap, 0.0, kPi, flags))->SetLayerNo(on);
            break;
        }
        case PartOp::Circle: {
            const CDPoint centre = point();
            const double radius = value();
            part.NewArc(CArc(centre, radius, 0.0, 0.0, 0, PartBoard::kTrack))->SetLayerNo(layer());
            break;
        }
        case PartOp::Surface: {
            // As the item text gives a surface: its hatch angle in degrees, then its outline.
            const CDPoint corner = point();
            const double side = value(), degrees = PartOpAngle(in.Byte());
            const int type = (in.Byte() & 0x1) ? SUR_NEGA : 0;
            CSur sur(platform::Format("Sur %d %d %.17g -1 0", PartBoard::kTrack, type, degrees).c_str());
            const CDPoint corners[4] = {corner, CDPoint(corner.x + side, corner.y),
                                        CDPoint(corner.x + side, corner.y + side),
                                        CDPoint(corner.x, corner.y + side)};
            for (int i = 0; i < 4; ++i)
                sur.AddLine(std::make_unique<CLine>(corners[i], corners[(i + 1) % 4], PartBoard::kTrack, 0));
            part.NewSur(sur)->SetLayerNo(layer());
            break;
        }
        case PartOp::Terminal: {
            const CDPoint at = point();
            const int side = in.Byte() % 2 ? PartBoard::kTermB : PartBoard::kTermA;
            part.NewTer(at, CText(std::to_string(part.GetTerCount() + 1), at, 0))->SetLayerNo(side);
            break;
        }
        case PartOp::Land: {
            const CDPoint at = point();
            const int with = turret();
            part.NewLand(at, with)->SetLayerNo(layer());
            break;
        }
        case PartOp::Hole:
        case PartOp::Count: {
            const CDPoint at = point();
            if (in.Byte() % 2)
                part.NewVia(CVia(at, 1, nullptr, 0x3));
            else
                part.NewHole(at, 0.8, true, 0.0, 0.0, 0.0)->SetLayerNo(PartBoard::kHoleA);
            break;
        }
        }
    }
    for (int run = 0; run < 2; ++run)
        PartTerminalIds(part).ReCalcTerID(&env.board.doc);
    part.CalcBoundRect(&env.board.doc);
    part.GetBoundingRect();
}

[[maybe_unused]] const bool modelTargetsRegistered = RegisterTargets({
    {"layer-record", LayerRecord, LayerRecordSeeds},
    {"item-text", ItemText, ItemTextSeeds},
    {"library-file", LibraryFile, LibraryFileSeeds},
    {"text-library", TextLibrary, TextLibrarySeeds},
    {"net-list", NetList, NetListSeeds},
    {"stroke-font", StrokeFont, StrokeFontSeeds},
    {"formula", Formula, FormulaSeeds},
    {"terminal-ids", TerminalIds, TerminalIdsSeeds},
});

} // namespace

} // namespace fuzz
