// The document's readers under fuzzing: the whole board file through the document's open (its
// settings file, the sheets, the repairs of the copper groups and nets) and saved again, the
// board settings file with every section the document reads, the project file, and whole
// net-list files of every dialect through the reload of the board's project net list.

#include "fuzz/document/DocumentTargets.h"
#include "document/drc/DesignRuleCheck.h"
#include "document/file/BoardFileIO.h"
#include "document/file/DocumentFile.h"
#include "document/file/ProjectFile.h"
#include "document/nets/NetBinding.h"
#include "document/nets/NetListParts.h"
#include "document/parts/PlacedParts.h"
#include "document/settings/OutputSettings.h"
#include "document/tables/BoardTables.h"
#include "document/tables/OutputSections.h"
#include "document/toolbar/ToolBarState.h"
#include "fuzz/core/FuzzItems.h"
#include "fuzz/document/support/DocumentFuzz.h"
#include "model/net/Net.h"
#include "model/net/NetDialect.h"
#include "platform/J.h"

#include <filesystem>
#include <string>

namespace fuzz {

namespace {

namespace fs = std::filesystem;

} // namespace

std::unique_ptr<CVELTADoc> OpenBoardFile(Environment& env, const std::uint8_t* data, std::size_t size)
{
    DocumentFolders& folders = env.Attached<DocumentFolders>();
    env.WriteFile("board/fuzz.vbd", data, size);
    std::unique_ptr<CVELTADoc> doc = folders.NewDocument();
    if (!doc->File().OnOpenDocument(folders.BoardPath("fuzz.vbd")))
        return nullptr;
    return doc;
}

namespace {

// Board file: opened by the document as the user's open does, beside the board folder's settings
// file; a board that opens is saved again.
void BoardFile(Environment& env, const std::uint8_t* data, std::size_t size)
{
    if (std::unique_ptr<CVELTADoc> doc = OpenBoardFile(env, data, size))
        doc->File().OnSaveDocument(env.Attached<DocumentFolders>().BoardPath("saved.vbd"));
}

std::vector<Bytes> BoardFileSeeds(Environment& env, const std::string&)
{
    DocumentFolders& folders = env.Attached<DocumentFolders>();
    std::vector<Bytes> seeds;
    std::unique_ptr<CVELTADoc> doc = folders.NewBoard();
    doc->File().OnSaveDocument(folders.BoardPath("empty.vbd"));
    AddEveryItemKind(*doc);
    doc->File().OnSaveDocument(folders.BoardPath("seed.vbd"));
    seeds.push_back(FileBytes(folders.BoardFolder() / "seed.vbd"));
    seeds.push_back(FileBytes(folders.BoardFolder() / "empty.vbd"));
    return seeds;
}

// Board settings file: every section the document reads at a board's start and on demand, and the
// menus built from them.
void BoardSettings(Environment& env, const std::uint8_t* data, std::size_t size)
{
    DocumentFolders& folders = env.Attached<DocumentFolders>();
    fs::create_directories(env.Folder() / "settings");
    const std::string path = env.WriteFile("settings/board.bpf", data, size);
    std::unique_ptr<CVELTADoc> doc = folders.NewDocument();
    doc->GetBoard().GetSettingFile().SetPath(path);
    doc->BoardIO().LoadSettings();
    doc->Tables().ReadComment();
    tagCAMOUT cam;
    doc->OutputSettings().ReadCamOut(cam);
    tagPRINTSET print;
    doc->OutputSettings().ReadPrintSettings(print);
    tagHOLEDATA holes;
    doc->OutputSettings().ReadHoleData(holes);
    tagDRCSET drc;
    doc->OutputSettings().ReadDrcCheck(drc);
    tagPARTLISTSET parts;
    doc->OutputSettings().ReadPartList(parts);
    doc->Drc().ReadDrcChoice();
    doc->ToolBar().BuildGridMenu();
    doc->ToolBar().BuildLayerPatternMenu();
    doc->ToolBar().BuildToolsMenu();
}

// The installed master, which holds every section, and each of its sections alone (the rest then
// comes from the master).
std::vector<Bytes> BoardSettingsSeeds(Environment&, const std::string&)
{
    const Bytes master = FileBytes(fs::path(VELTA_SOURCE_DIR) / "resources" / "velta.bpf");
    std::vector<Bytes> seeds{master};
    const std::string text(master.begin(), master.end());
    // A section begins at the start of a line; each is taken with the line break before it.
    for (std::size_t at = text.find("\n["); at != std::string::npos;) {
        const std::size_t next = text.find("\n[", at + 1);
        const std::size_t end = next == std::string::npos ? text.size() : next;
        seeds.emplace_back(master.begin() + static_cast<std::ptrdiff_t>(at),
                           master.begin() + static_cast<std::ptrdiff_t>(end));
        at = next;
    }
    return seeds;
}

// Project file: its works read as the application reads them, and written again.
void ProjectFile(Environment& env, const std::uint8_t* data, std::size_t size)
{
    ProjectWorks works;
    const int count = ReadProjectFile(env.WriteFile("fuzz.vpj", data, size), works);
    if (count > 0)
        FormatProjectFile(works, count);
}

std::vector<Bytes> ProjectFileSeeds(Environment&, const std::string&)
{
    ProjectWorks works;
    works[0] = ProjectWork{"board.vbd",      "board.net", "board.prt", "velta.bpf",
                           "sch\\board.sch", 1,           1,           NETDIALECT_PADS_PCB};
    works[1] = ProjectWork{_J("基板2.vbd"), "", "", "", "", 0, 0, 0};
    works[2] = ProjectWork{"C:\\work\\three.vbd", "three.net", "", "", "", 0, 1, NETDIALECT_ULTIBOARD};
    const std::string text = FormatProjectFile(works, 3);
    return {Bytes(text.begin(), text.end())};
}

} // namespace

// Net-list file: the first byte picks the dialect of the board's project work, the rest is the
// whole file, read by the forced reload of a board with placed parts, which binds the nets to
// their terminals and draws the rubber lines.
std::unique_ptr<CVELTADoc> ReloadNetList(Environment& env, const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return nullptr;
    DocumentFolders& folders = env.Attached<DocumentFolders>();
    env.WriteFile("board/board.net", data + 1, size - 1);
    std::unique_ptr<CVELTADoc> doc = folders.NewBoard();
    AddEveryItemKind(*doc);
    ProjectWorkEntry work;
    work.boardFile = "board.vbd";
    work.netFile = "board.net";
    work.useNetList = true;
    work.netFormat = NetDialectOf(data[0]);
    folders.host.project = work;
    doc->Nets().ReloadNetFile(true);
    folders.host.project.reset();
    return doc;
}

namespace {

void NetReload(Environment& env, const std::uint8_t* data, std::size_t size)
{
    ReloadNetList(env, data, size);
}

// A header's two "%s" as the reverse net list fills them (its path and date), "%%" as '%'.
std::string FillHead(const std::string& format)
{
    const std::string args[] = {"board.drn", "2026/01/02  03:04:05"};
    std::string out;
    std::size_t used = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == '%')) {
            out += format[i + 1] == '%' ? std::string("%") : used < 2 ? args[used++] : std::string();
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

// Every dialect's whole file as the reverse net list writes it: header, the dialect's part
// section, the nets of the board's parts and the trailer.
std::vector<Bytes> NetReloadSeeds(Environment& env, const std::string&)
{
    struct Net : CNet
    {
        using CNet::CNet;
        using CNet::SetRefPin;
    };
    DocumentFolders& folders = env.Attached<DocumentFolders>();
    std::unique_ptr<CVELTADoc> doc = folders.NewBoard();
    AddEveryItemKind(*doc);
    doc->Parts().BuildPartList(true);
    Net gnd("GND"), vcc("VCC");
    for (const char* ref : {"U1", "U2", "R100", "IC10"}) {
        gnd.SetRefPin(ref, "1");
        vcc.SetRefPin(ref, "2");
    }
    std::vector<Bytes> seeds;
    for (int selector = 0; selector < kNetDialects; ++selector) {
        const int format = NetDialectOf(static_cast<std::uint8_t>(selector));
        std::string text = FillHead(NetDialect::MakeHead(format));
        doc->NetParts().WriteNetListParts(format, text, nullptr);
        text += NetDialect::MakeString(gnd, format, 1) + NetDialect::MakeString(vcc, format, 2) +
                NetDialect::MakeTail(format);
        Bytes seed{static_cast<std::uint8_t>(selector)};
        seed.insert(seed.end(), text.begin(), text.end());
        seeds.push_back(std::move(seed));
    }
    return seeds;
}

[[maybe_unused]] const bool documentTargetsRegistered = RegisterTargets({
    {"board-file", BoardFile, BoardFileSeeds},
    {"board-settings", BoardSettings, BoardSettingsSeeds},
    {"project-file", ProjectFile, ProjectFileSeeds},
    {"net-reload", NetReload, NetReloadSeeds},
});

} // namespace

} // namespace fuzz
