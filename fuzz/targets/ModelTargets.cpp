// The readers of the board model under fuzzing: layer records, item text, library files, text
// libraries, one net of every dialect, the stroke font and the formula fields.

#include "fuzz/core/FuzzItems.h"
#include "fuzz/core/FuzzTarget.h"
#include "fuzz/targets/ModelSeeds.h"

#include "model/input/FormulaList.h"
#include "model/input/FormulaParser.h"
#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "model/items/Text.h"
#include "model/library/Library.h"
#include "model/net/Net.h"
#include "model/net/NetDialect.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetBinaryFormat.h"
#include "model/sheet/SheetTextFormat.h"
#include "model/startup/Startup.h"
#include "platform/Archive.h"

#include <array>
#include <fstream>
#include <memory>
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

[[maybe_unused]] const bool modelTargetsRegistered = RegisterTargets({
    {"layer-record", LayerRecord, LayerRecordSeeds},
    {"item-text", ItemText, ItemTextSeeds},
    {"library-file", LibraryFile, LibraryFileSeeds},
    {"text-library", TextLibrary, TextLibrarySeeds},
    {"net-list", NetList, NetListSeeds},
    {"stroke-font", StrokeFont, StrokeFontSeeds},
    {"formula", Formula, FormulaSeeds},
});

} // namespace

} // namespace fuzz
