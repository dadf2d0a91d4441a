// The application's readers under fuzzing: Gerber and drill input through the CAM input command
// with the dialog's choice and the reading settings drawn from the input, the aperture and tool
// lists, the clipboard's item text pasted by the board input, the report template and the
// single-instance message.

#include "fuzz/app/AppTargets.h"
#include "app/BoardInput.h"
#include "app/CamCommands.h"
#include "app/InstanceMessage.h"
#include "cam/ReportTemplate.h"
#include "document/cam/CamInChoice.h"
#include "document/cam/CamInput.h"
#include "document/cam/CamOutChoice.h"
#include "document/cam/CamTables.h"
#include "fuzz/document/support/DocumentFuzz.h"
#include "model/items/Hole.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetTextFormat.h"
#include "platform/Archive.h"
#include "tests/support/FakeViewPort.h"
#include "tests/support/GerberOutput.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace fuzz {

namespace {

namespace fs = std::filesystem;

constexpr int kHoleLayer = 2; // the master's hole layer (3 in the output entries)
constexpr char kPhot[] = "CAMIn\\Phot";
constexpr char kDrill[] = "CAMIn\\Drill";

// The reading settings the CAM input dialog keeps in the profile, as the first input bytes give
// them, and the choice: kind (bit 0 of the flags: drill) and whether the photo file is extended
// (bit 1). Then two bytes of table length, the table file and the data file.
struct CamInHeader
{
    std::uint8_t flags = 0, eob = 0, digits = 0x30, code = 0, unit = 0, scale = 32, xOff = 0, yOff = 0,
                 mirror = 0, arc = 0, hit = 0;
};
constexpr std::size_t kCamInHeaderSize = 13;

Bytes CamInInput(const CamInHeader& h, const Bytes& table, const Bytes& data)
{
    Bytes input{h.flags,
                h.eob,
                h.digits,
                h.code,
                h.unit,
                h.scale,
                h.xOff,
                h.yOff,
                h.mirror,
                h.arc,
                h.hit,
                static_cast<std::uint8_t>(table.size() & 0xFF),
                static_cast<std::uint8_t>(table.size() >> 8)};
    input.insert(input.end(), table.begin(), table.end());
    input.insert(input.end(), data.begin(), data.end());
    return input;
}

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

std::unique_ptr<CVELTADoc> ReadCamIn(Environment& env, const std::uint8_t* data, std::size_t size)
{
    if (size < kCamInHeaderSize)
        return nullptr;
    InputBytes in(data, size);
    const int flags = in.Byte();
    const int kind = flags & 1;
    const char* section = kind == 1 ? kDrill : kPhot;
    env.profile.SetInt(section, "EOB", in.Byte() % 3);
    env.profile.SetInt(section, "Int", in.Byte());
    env.profile.SetInt(section, "Code", in.Byte() % 4);
    env.profile.SetInt(section, "UNIT", in.Byte());
    env.profile.SetString(section, "Scale", Number(in.Byte() / 32.0));
    env.profile.SetString(section, "XOff", Number(static_cast<std::int8_t>(in.Byte()) / 4.0));
    env.profile.SetString(section, "YOff", Number(static_cast<std::int8_t>(in.Byte()) / 4.0));
    env.profile.SetInt(section, "Mirror", in.Byte() % 16);
    env.profile.SetInt(kPhot, "Arc", in.Byte() % 5);
    env.profile.SetInt(kDrill, "Hit", in.Byte() % 4);
    std::size_t tableSize = in.Byte();
    tableSize |= static_cast<std::size_t>(in.Byte()) << 8;
    const std::string rest = in.Rest();
    tableSize = std::min(tableSize, rest.size());

    DocumentFolders& folders = env.Attached<DocumentFolders>();
    auto choice = std::make_shared<CamInChoice>();
    choice->kind = kind;
    choice->layer = kCamInLayer;
    choice->extended = kind == 0 && (flags & 2) != 0;
    choice->tableFile = folders.BoardPath("table.txt");
    choice->dataFile = folders.BoardPath("data.gbr");
    env.WriteFile("board/table.txt", rest.substr(0, tableSize));
    env.WriteFile("board/data.gbr", rest.substr(tableSize));
    folders.host.camIn = choice;
    std::unique_ptr<CVELTADoc> doc = folders.NewBoard();
    doc->GetBoard().SetUserOrigin(CDPoint(0.0, 0.0));
    doc->CamIn().OnCamDataInput();
    folders.host.camIn.reset();
    return doc;
}

namespace {

void CamIn(Environment& env, const std::uint8_t* data, std::size_t size)
{
    // What was read is measured as the view does.
    if (std::unique_ptr<CVELTADoc> doc = ReadCamIn(env, data, size))
        doc->GetBoard().GetBoardSheet(kCamInLayer)->GetBoundingRect();
}

// A board of every item kind with holes of every shape on the hole layer, with its photo output of
// the first wiring layer and drill output of the hole layer, in the writers' forms.
struct CamFiles
{
    struct File
    {
        CamInHeader header;
        Bytes table, data; // the list file written with the data file (none for extended Gerber)
    };
    std::vector<File> files;
    Bytes photoList, toolList; // the last ones written
};

CamFiles WriteCamFiles(Environment& env)
{
    DocumentFolders& folders = env.Attached<DocumentFolders>();
    std::unique_ptr<CVELTADoc> doc = folders.NewBoard();
    AddEveryItemKind(*doc);
    doc->GetBoard().GetBoardSheet(0)->SetWLayer(1);
    doc->GetBoard().GetBoardSheet(1)->SetWLayer(2);
    CSheet* holes = doc->GetBoard().GetBoardSheet(kHoleLayer);
    holes->ModifyType(0x10000, 0);
    holes->NewHole(CHole(CDPoint(5, 5), 0.8, true, 0.0, 0.0, 0.0))->ModifyType(HOLE_THROUGH, HOLE_THROUGH);
    holes->NewHole(CHole(CDPoint(9, 5), 1.2, false, 0.0, 0.0, 0.0));
    for (const int shape : {HOLE_LONG, HOLE_RECT}) {
        CHole shaped(CDPoint(shape == HOLE_LONG ? 15 : 20, 5), 0.6, false, 2.0, 0.0, 0.5);
        shaped.ModifyType(shape | HOLE_THROUGH, HOLE_SHAPE_MASK | HOLE_THROUGH);
        holes->NewHole(shaped);
    }
    doc->GetBoard().SetUserOrigin(CDPoint(0.0, 0.0));

    CamFiles written;
    // Absolute millimetres with three decimals ended by '*', then inches, incremental, in ISO tape
    // code with line-feed block ends and four decimals.
    struct Form
    {
        bool metric, absolute;
        char eob;
        int code, decimals;
    };
    for (const Form form : {Form{true, true, '*', 0, 3}, Form{false, false, '\n', 3, 4}}) {
        for (const bool extended : {true, false}) {
            CamOutChoice choice;
            choice.boardFolder = folders.BoardFolderPath();
            for (int kind = 0; kind < 2; ++kind) {
                tagGERBAR g = testing_support::GerberOutput().g;
                g.photo = kind == 0 ? 1 : 0;
                g.extended = kind == 0 && extended ? 1 : 0;
                g.metric = form.metric ? 1 : 0;
                g.absolute = form.absolute ? 1 : 0;
                g.endOfBlock = extended ? '*' : form.eob;
                g.codeType = extended ? 0 : form.code;
                g.endCode = "M02";
                g.toolDigits = 2;
                choice.records[static_cast<std::size_t>(kind)] = g;
            }
            choice.settings.photo.number = form.decimals;
            choice.settings.drill.number = form.decimals;
            choice.settings.photo.outputs = {"1:top:top.gbr:1"};
            choice.settings.drill.outputs = {"1:drill:board.drl:3"};
            CamInHeader h;
            h.eob = extended || form.eob == '*' ? 0 : 1;
            h.digits = static_cast<std::uint8_t>(form.decimals << 4); // leading zeros left out
            h.code = static_cast<std::uint8_t>(extended ? 0 : form.code);
            h.unit = static_cast<std::uint8_t>((form.metric ? 0 : 1) | (form.absolute ? 0 : 0x10));
            h.flags = extended ? 2 : 0;
            RunCamOutput(*doc, 0, choice);
            if (extended) {
                written.files.push_back({h, {}, FileBytes(folders.BoardFolder() / "top.gbr")});
                continue;
            }
            written.photoList = FileBytes(folders.BoardFolder() / "vtphot.txt");
            written.files.push_back({h, written.photoList, FileBytes(folders.BoardFolder() / "top.gbr")});
            h.flags = 1;
            RunCamOutput(*doc, 1, choice);
            written.toolList = FileBytes(folders.BoardFolder() / "vtdril.txt");
            written.files.push_back({h, written.toolList, FileBytes(folders.BoardFolder() / "board.drl")});
        }
    }
    return written;
}

std::vector<Bytes> CamInSeeds(Environment& env, const std::string&)
{
    const CamFiles written = WriteCamFiles(env);
    std::vector<Bytes> seeds;
    for (const CamFiles::File& file : written.files)
        seeds.push_back(CamInInput(file.header, file.table, file.data));
    return seeds;
}

} // namespace

std::unique_ptr<CVELTADoc> ReadCodeTable(Environment& env, const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return nullptr;
    std::unique_ptr<CVELTADoc> doc = env.Attached<DocumentFolders>().NewDocument();
    CArchive file(CArchive::load, Bytes(data + 1, data + size));
    doc->Cam().ReadCodeTable(file, data[0] % 2 == 0);
    return doc;
}

namespace {

void CodeTable(Environment& env, const std::uint8_t* data, std::size_t size)
{
    ReadCodeTable(env, data, size);
}

std::vector<Bytes> CodeTableSeeds(Environment& env, const std::string&)
{
    const CamFiles written = WriteCamFiles(env);
    Bytes photo{0}, tools{1};
    photo.insert(photo.end(), written.photoList.begin(), written.photoList.end());
    tools.insert(tools.end(), written.toolList.begin(), written.toolList.end());
    return {photo, tools};
}

} // namespace

std::unique_ptr<CVELTADoc> ReadPaste(Environment& env, const std::uint8_t* data, std::size_t size, bool drop)
{
    if (size < 1)
        return nullptr;
    std::unique_ptr<CVELTADoc> doc = env.Attached<DocumentFolders>().NewBoard();
    FakeViewPort port;
    BoardInput input(doc->Session(), port);
    if (!input.PasteText(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), (data[0] & 1) != 0))
        return doc;
    input.SelectionText();
    if (drop)
        input.DropPaste();
    return doc;
}

namespace {

void Paste(Environment& env, const std::uint8_t* data, std::size_t size)
{
    ReadPaste(env, data, size, true);
}

// The selection of a board of every item kind as the clipboard takes it.
std::vector<Bytes> PasteSeeds(Environment& env, const std::string&)
{
    DocumentFolders& folders = env.Attached<DocumentFolders>();
    std::unique_ptr<CVELTADoc> doc = folders.NewBoard();
    AddEveryItemKind(*doc);
    CArchive ar(CArchive::store);
    ar.SetDocument(&doc->GetBoard());
    for (const int layer : {0, 1, LAYER_MAX})
        SheetTextFormat(*doc->GetBoard().GetBoardSheet(layer)).SerializeText(ar);
    std::vector<Bytes> seeds;
    for (const std::uint8_t keep : {0, 1}) {
        Bytes seed{keep};
        seed.insert(seed.end(), ar.Data().begin(), ar.Data().end());
        seeds.push_back(std::move(seed));
    }
    return seeds;
}

// Report template: the first byte picks the report's section; the template is split and filled
// with every key of the reports as the CAM reports fill it.
const char* const kReportTags[] = {"$PHOT$", "$DRILL$"};

void ReportTemplate(Environment&, const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return;
    CReportTemplate report;
    if (!report.Parse(std::string(reinterpret_cast<const char*>(data) + 1, size - 1),
                      kReportTags[data[0] % std::size(kReportTags)]))
        return;
    const std::vector<std::string> keys = {"$TITLE$",    "$DATE$",     "$PCBNAME$",  "$PCBFILE$",
                                           "$DATANAME$", "$DATAFILE$", "$DATASIZE$", "$LAYERLIST$",
                                           "$UNIT$",     "$SCALE$"};
    const std::vector<std::string> values = {"T",       "2026/01/02", "board", "board.vbd", "top",
                                             "top.gbr", "1234",       "1,2",   "mm",        "1.0"};
    report.ReplaceCommon(keys, values);
    report.ReplaceHead("$BLOCKTITLE$", "Apertures");
    const std::vector<std::string> blockKeys = {"$TURRET$", "$DCODE$", "$LINECOUNT$", "$TOOLNO$",
                                                "$HOLESIZE$"};
    report.AddValues(blockKeys, {"1", "D10", "3", "T01", "0.8"}, true);
    report.AddValues(blockKeys, {"2", "D11", "", "T02", "1.0"}, true);
    report.AddValues({"$LINETOTAL$", "$HOLETOTAL$"}, {"3", "2"}, false);
    report.Text();
}

std::vector<Bytes> ReportTemplateSeeds(Environment&, const std::string&)
{
    const Bytes installed = FileBytes(fs::path(VELTA_SOURCE_DIR) / "resources" / "VTHTML.dat");
    std::vector<Bytes> seeds;
    for (std::uint8_t tag = 0; tag < std::size(kReportTags); ++tag) {
        Bytes seed{tag};
        seed.insert(seed.end(), installed.begin(), installed.end());
        seeds.push_back(std::move(seed));
    }
    return seeds;
}

// Single-instance message: the bytes the second start sends, decoded as the first reads them,
// the path or shell command taken out, and the message encoded again.
void InstanceMessageTarget(Environment&, const std::uint8_t* data, std::size_t size)
{
    InstanceMessage message;
    if (DecodeInstanceMessage(std::string(reinterpret_cast<const char*>(data), size), message) !=
        MessageState::Complete)
        return;
    CopyDataPath(message.data);
    ParseShellCommand(message.data);
    EncodeInstanceMessage(message);
}

std::vector<Bytes> InstanceMessageSeeds(Environment&, const std::string&)
{
    std::vector<Bytes> seeds;
    for (const InstanceMessage& message :
         {InstanceMessage{COPYDATA_PING, ""}, InstanceMessage{COPYDATA_PROJECT, ""},
          InstanceMessage{COPYDATA_OPEN, std::string("/home/user/board.vbd\0", 21)},
          InstanceMessage{COPYDATA_COMMAND, "[open(\"/home/user/board.vbd\")]"},
          InstanceMessage{COPYDATA_COMMAND, "[print(\"board.vbd\")]"},
          InstanceMessage{COPYDATA_COMMAND, "[printto(\"board.vbd\",\"printer\",\"driver\",\"port\")]"}}) {
        const std::string bytes = EncodeInstanceMessage(message);
        seeds.emplace_back(bytes.begin(), bytes.end());
    }
    return seeds;
}

[[maybe_unused]] const bool appTargetsRegistered = RegisterTargets({
    {"cam-in", CamIn, CamInSeeds},
    {"code-table", CodeTable, CodeTableSeeds},
    {"paste", Paste, PasteSeeds},
    {"report-template", ReportTemplate, ReportTemplateSeeds},
    {"instance-message", InstanceMessageTarget, InstanceMessageSeeds},
});

} // namespace

} // namespace fuzz
