/*
 * Builds a board document for the benchmarks inside a temporary folder tree, saves it with the
 * document's own save, opens it again and saves once more. Prepare must run first in every
 * constructor: it makes the folders, copies the master settings and installs the hooks, profile
 * and message service that the document code uses. The constructors then fill a new document and
 * hand it to SaveAndOpen. Open reopens the saved file in this process, and OpenApart does the same
 * in a forked child that reports its processor time through a pipe. The destructor undoes what
 * Prepare set up.
 */
#include "bench/OpenedBoard.h"
#include "document/tables/BoardTables.h"

#include "bench/SyntheticBoard.h"
#include "document/ProgramFolder.h"
#include "document/file/BoardFileIO.h"
#include "document/file/DocumentFile.h"
#include "document/select/Selection.h"
#include "document/settings/BoardSettingFile.h"
#include "document/settings/SettingSections.h"
#include "model/items/Part.h"
#include "model/startup/Startup.h"
#include "platform/FilePath.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

namespace fs = std::filesystem;

namespace {

// Falls back to the native path string when the path has no CP932 form.
std::string Cp(const fs::path& p)
{
    return platform::PathToCp932(p).value_or(p.string());
}

// The master's part layers with the outlines of through-hole and surface-mount parts on the
// silk-line layers, where the synthetic parts draw their outlines.
std::string PartLayerBody(CBoardSettingFile& file)
{
    // Collects every PART_LAYER entry. The last four-field SILKLINE entry found supplies the two
    // layer fields; if there is none, both stay empty strings.
    std::string silk[2];
    std::vector<std::vector<std::string>> entries;
    settings::ForEachEntry(file, "PART_LAYER", [&](const std::vector<std::string>& f, int) {
        entries.push_back(f);
        if (f.size() == 4 && settings::StartsWithNoCase(f[0], "SILKLINE")) {
            silk[0] = f[1];
            silk[1] = f[2];
        }
        return settings::Next::Go;
    });
    std::string body;
    for (std::vector<std::string>& f : entries) {
        // Entries without exactly four fields are left out of the rewritten section.
        if (f.size() != 4)
            continue;
        if (settings::StartsWithNoCase(f[0], "DIPOUTLINE") ||
            settings::StartsWithNoCase(f[0], "SMDOUTLINE")) {
            f[1] = silk[0];
            f[2] = silk[1];
        }
        // Each entry is written back as `name : a : b : "text" ;` with a CRLF line end.
        body += f[0] + " : " + f[1] + " : " + f[2] + " : \"" + f[3] + "\" ;\r\n";
    }
    return body;
}

} // namespace

long BoardItemCount(CVELTADoc& doc)
{
    long n = 0;
    // Counts layers 0 to LAYER_MAX inclusive and skips layers that have no sheet.
    for (int layer = 0; layer <= LAYER_MAX; ++layer)
        if (CSheet* sheet = doc.GetBoard().GetBoardSheet(layer))
            n += sheet->GetItemCount();
    return n;
}

void OpenedBoard::Prepare(const std::string& name)
{
    // The process id and the name keep the folders of concurrent or consecutive benchmarks apart.
    m_root = fs::temp_directory_path() / ("velta-bench-board-" + std::to_string(::getpid()) + "-" + name);
    std::string missing;
    InstallQuarnHooks(&missing);
    platform::SetMessageService(&messages);
    platform::SetProfile(&m_profile);
    // Clears anything left by an earlier run under the same name. The copy_file calls below throw
    // when the target already exists.
    fs::remove_all(m_root);
    for (const char* sub : {"program", "user", "board"})
        fs::create_directories(m_root / sub);
    SetProgramFolders(m_root / "program", m_root / "user");
    const fs::path master = fs::path(VELTA_SOURCE_DIR) / "resources" / "velta.bpf";
    fs::copy_file(master, m_root / "program" / "velta.bpf");
    fs::copy_file(master, Folder() / "board.bpf");
    m_file = Cp(Folder() / "board.vbd");
}

void OpenedBoard::SaveAndOpen(std::unique_ptr<CVELTADoc> made)
{
    if (!made->File().OnSaveDocument(m_file))
        throw std::runtime_error("the board could not be saved");
    // The made document is freed before the file is opened, so only the opened one stays in
    // memory.
    made.reset();
    m_doc = Open();
    // The second save makes the file hold what the opened board writes, not what the made one
    // wrote.
    if (!m_doc || !m_doc->File().OnSaveDocument(m_file))
        throw std::runtime_error("the board could not be opened and saved again");
    // Drops the messages of the save and open, so a benchmark sees only its own messages.
    messages.Clear();
}

OpenedBoard::OpenedBoard(const std::string& name, const std::function<void(CVELTADoc&)>& fill)
{
    Prepare(name);
    auto made = std::make_unique<CVELTADoc>();
    // The path is set before LoadSettings, so fill works on the board folder's copy of the master.
    made->GetBoard().GetSettingFile().SetPath(Folder() / "board.bpf");
    made->BoardIO().LoadSettings();
    fill(*made);
    SaveAndOpen(std::move(made));
}

OpenedBoard::OpenedBoard(const std::string& name, const std::function<void(CVELTADoc&)>& fill, MadeApart)
{
    Prepare(name);
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("no process to make the board in");
    if (child == 0) {
        int status = 0;
        try {
            auto made = std::make_unique<CVELTADoc>();
            made->GetBoard().GetSettingFile().SetPath(Folder() / "board.bpf");
            made->BoardIO().LoadSettings();
            fill(*made);
            SaveAndOpen(std::move(made));
            // The child's document is freed explicitly, because _exit runs no destructors.
            m_doc.reset();
        } catch (...) {
            status = 1;
        }
        // The folders stay for the parent: no destructor runs here.
        ::_exit(status);
    }
    int status = 0;
    // Fails unless the child exited normally with status 0, which the child gives only when no
    // exception was thrown.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the board could not be made apart");
}

OpenedBoard::OpenedBoard(int scale, bool placed, SyntheticBoard::Copper copper)
{
    Prepare((copper == SyntheticBoard::Copper::Routed ? "routed-" : "") + std::to_string(scale));
    auto made = std::make_unique<CVELTADoc>();
    made->GetBoard().GetSettingFile().SetPath(Folder() / "board.bpf");
    {
        SyntheticBoard board(scale, 1, copper);
        // Taken before the items move into the document and the synthetic board's sheets are
        // emptied.
        m_sourceItems = board.ItemCount();
        // The settings that match the synthetic board: its turrets, via, size and outlines.
        for (int t = 1; t <= 4; ++t)
            made->GetBoard().Turret(t) = board.GetTurretEntry(t);
        made->GetBoard().Via(1) = board.GetViaEntry(1);
        // The area grows linearly with scale; for example, scale 4 gives a side of 600.
        const double side = 300.0 * std::sqrt(static_cast<double>(scale));
        made->GetBoard().SetBoardSize(CDSize(side, side));
        // The tables and the PART_LAYER section are written into the settings file first, then
        // LoadSettings reads them back into the document.
        made->Tables().WriteTurretTable();
        made->Tables().WriteViaTable();
        made->Tables().WriteSheetSize();
        settings::Write(made->GetBoard().GetSettingFile(), "PART_LAYER",
                        PartLayerBody(made->GetBoard().GetSettingFile()));
        made->BoardIO().LoadSettings();
        *made->GetBoard().GetBoardSheet(SyntheticBoard::kTop) += board.Layer(SyntheticBoard::kTop);
        *made->GetBoard().GetBoardSheet(SyntheticBoard::kBottom) += board.Layer(SyntheticBoard::kBottom);
        *made->GetBoard().GetBoardSheet(LAYER_MAX) += board.ViaParts();
        // The document owns the items now: the synthetic board's copies go while it is there.
        for (CSheet* sheet : board.Sheets())
            sheet->DeleteContents();
    }
    if (placed) {
        CSheet* viaParts = made->GetBoard().GetBoardSheet(LAYER_MAX);
        // Every part on the LAYER_MAX sheet is marked placed.
        for (POSITION pos = viaParts->GetFirstPartPos(); pos;)
            viaParts->GetNextPart(pos)->ModifyType(PART_PLACED, PART_PLACED);
    }
    SaveAndOpen(std::move(made));
}

OpenedBoard::~OpenedBoard()
{
    // The document goes before its folders and services are removed.
    m_doc.reset();
    SetProgramFolders({}, {});
    platform::SetProfile(nullptr);
    platform::SetMessageService(nullptr);
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(m_root, ignored);
}

std::unique_ptr<CVELTADoc> OpenedBoard::Open()
{
    auto doc = std::make_unique<CVELTADoc>();
    if (!doc->File().OnOpenDocument(m_file))
        return nullptr;
    return doc;
}

OpenedBoard::ApartOpen OpenedBoard::OpenApart(const std::function<long(CVELTADoc&)>& look)
{
    int fds[2];
    // A failed pipe or fork returns the default result, whose seconds are -1.
    if (::pipe(fds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return {};
    }
    if (child == 0) {
        ::close(fds[0]);
        ApartOpen result;
        timespec from{}, to{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &from);
        std::unique_ptr<CVELTADoc> doc = Open();
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &to);
        if (doc) {
            // For example, from {1 s, 900000000 ns} to {3 s, 100000000 ns} gives 2 + (−0.8) = 1.2
            // seconds.
            result.seconds = static_cast<double>(to.tv_sec - from.tv_sec) + 1e-9 * static_cast<double>(to.tv_nsec - from.tv_nsec);
            result.looked = look ? look(*doc) : 0;
        }
        // The struct is sent as raw bytes. The child's exit status reports only whether the whole
        // struct was written.
        const bool written = ::write(fds[1], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
        ::_exit(written ? 0 : 1);
    }
    ::close(fds[1]);
    ApartOpen result;
    // A short read resets the result to its defaults, which mark a failed open.
    if (::read(fds[0], &result, sizeof result) != static_cast<ssize_t>(sizeof result))
        result = {};
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return result;
}

int OpenedBoard::HoleLayer()
{
    // Reads layerA of the PL_HOLE part layer. The result is 0 once TakeDoc has emptied m_doc.
    return m_doc ? m_doc->GetBoard().GetPartLayer(PL_HOLE).layerA : 0;
}

} // namespace bench
