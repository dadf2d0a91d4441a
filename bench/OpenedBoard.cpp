#include "bench/OpenedBoard.h"
#include "document/tables/BoardTables.h"

#include "bench/SyntheticBoard.h"
#include "document/settings/BoardSettingFile.h"
#include "document/ProgramFolder.h"
#include "document/settings/SettingSections.h"
#include "document/file/BoardFileIO.h"
#include "document/file/DocumentFile.h"
#include "document/select/Selection.h"
#include "model/items/Part.h"
#include "model/services/FrameServices.h"
#include "model/startup/Startup.h"
#include "platform/FilePath.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unistd.h>

namespace bench {

namespace fs = std::filesystem;

// The program's main frame as the model sees it, answering for one document.
class OpenedBoard::Frame : public FrameServices
{
public:
    CVELTADoc* doc = nullptr;

    tagTURRET GetTurret(int number) override
    {
        if (number < 0)
            return tagTURRET{TURRET_ROUND, 0.01, 0.0};
        return doc && number <= TURRET_MAX ? doc->GetBoard().GetTurretEntry(number) : tagTURRET{};
    }
    tagVIA GetVia(int number) override
    {
        return doc && number >= 0 && number <= VIA_MAX ? doc->GetBoard().GetViaEntry(number) : tagVIA{};
    }
    tagLAYER GetLayer(int layer) override
    {
        return doc && layer >= 0 && layer < LAYER_MAX ? doc->GetBoard().GetLayer(layer) : tagLAYER{};
    }
    void GetLayerFlags(std::array<std::uint32_t, LAYER_MAX>& flags, int kind) override
    {
        const std::uint32_t question = flags[0];
        if (question == 0) {
            flags.fill(1);
            return;
        }
        if (!doc || question > 3)
            return;
        for (int i = 0; i < LAYER_MAX; ++i) {
            std::uint32_t& f = flags[static_cast<std::size_t>(i)];
            if (question == 1) {
                f = doc->Select().CountLayerItems(i, kind) > 0 ? 1 : 0;
            } else {
                const tagLAYER layer = doc->GetBoard().GetLayer(i);
                f = question == 2 ? layer.display : layer.enable;
            }
        }
    }
    int GetWireLayerCount() override { return doc ? doc->GetBoard().GetWireLayerCount() : 0; }
    int GetTurretDCode(int turret) override { return doc ? doc->GetBoard().GetTurretDCode(turret) : 0; }
    tagTEXTSIZE GetTextSize(int index) override
    {
        return doc && index <= TEXT_SIZE_COUNT ? doc->GetBoard().GetTextSize(std::max(index, 0))
                                               : tagTEXTSIZE{};
    }
    tagDIMS GetDimensionStyle() override { return doc ? doc->GetBoard().GetDims() : tagDIMS{}; }
    int GetCoordScale() override { return doc ? doc->GetBoard().GetCoordScale() : 100; }
    bool IsLayerDisplayed(int layer) override
    {
        return doc && layer >= 0 && layer < LAYER_MAX &&
               (doc->GetBoard().GetLayer(layer).display & 0xFF) != 0;
    }
    DocumentServices* GetCurrentDocument() override { return doc ? &doc->GetBoard() : nullptr; }

private:
};

namespace {

std::string Cp(const fs::path& p)
{
    return platform::PathToCp932(p).value_or(p.string());
}

// The master's part layers with the outlines of through-hole and surface-mount parts on the
// silk-line layers, where the synthetic parts draw their outlines.
std::string PartLayerBody(CBoardSettingFile& file)
{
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
        if (f.size() != 4)
            continue;
        if (settings::StartsWithNoCase(f[0], "DIPOUTLINE") ||
            settings::StartsWithNoCase(f[0], "SMDOUTLINE")) {
            f[1] = silk[0];
            f[2] = silk[1];
        }
        body += f[0] + " : " + f[1] + " : " + f[2] + " : \"" + f[3] + "\" ;\r\n";
    }
    return body;
}

} // namespace

long BoardItemCount(CVELTADoc& doc)
{
    long n = 0;
    for (int layer = 0; layer <= LAYER_MAX; ++layer)
        if (CSheet* sheet = doc.GetBoard().GetBoardSheet(layer))
            n += sheet->GetItemCount();
    return n;
}

OpenedBoard::OpenedBoard(int scale, bool placed)
    : m_root(fs::temp_directory_path() /
             ("velta-bench-board-" + std::to_string(::getpid()) + "-" + std::to_string(scale))),
      m_frame(std::make_unique<Frame>())
{
    std::string missing;
    InstallQuarnHooks(&missing);
    platform::SetMessageService(&messages);
    platform::SetProfile(&m_profile);
    SetFrameServices(m_frame.get());
    fs::remove_all(m_root);
    for (const char* sub : {"program", "user", "board"})
        fs::create_directories(m_root / sub);
    SetProgramFolders(m_root / "program", m_root / "user");
    const fs::path master = fs::path(VELTA_SOURCE_DIR) / "resources" / "velta.bpf";
    fs::copy_file(master, m_root / "program" / "velta.bpf");
    fs::copy_file(master, Folder() / "board.bpf");
    m_file = Cp(Folder() / "board.vbd");

    auto made = std::make_unique<CVELTADoc>();
    m_frame->doc = made.get();
    made->GetBoard().GetSettingFile().SetPath(Folder() / "board.bpf");
    {
        SyntheticBoard board(scale);
        m_sourceItems = board.ItemCount();
        // The settings that match the synthetic board: its turrets, via, size and outlines.
        for (int t = 1; t <= 4; ++t)
            made->GetBoard().Turret(t) = board.GetTurretEntry(t);
        made->GetBoard().Via(1) = board.GetViaEntry(1);
        const double side = 300.0 * std::sqrt(static_cast<double>(scale));
        made->GetBoard().SetBoardSize(CDSize(side, side));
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
        for (POSITION pos = viaParts->GetFirstPartPos(); pos;)
            viaParts->GetNextPart(pos)->ModifyType(PART_PLACED, PART_PLACED);
    }
    if (!made->File().OnSaveDocument(m_file))
        throw std::runtime_error("the synthetic board could not be saved");
    made.reset();
    m_doc = Open();
    if (!m_doc || !m_doc->File().OnSaveDocument(m_file))
        throw std::runtime_error("the synthetic board could not be opened and saved again");
    m_frame->doc = m_doc.get();
    messages.Clear();
}

OpenedBoard::~OpenedBoard()
{
    m_doc.reset();
    SetFrameServices(nullptr);
    SetProgramFolders({}, {});
    platform::SetProfile(nullptr);
    platform::SetMessageService(nullptr);
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
}

std::unique_ptr<CVELTADoc> OpenedBoard::Open()
{
    auto doc = std::make_unique<CVELTADoc>();
    CVELTADoc* previous = m_frame->doc;
    m_frame->doc = doc.get();
    const bool opened = doc->File().OnOpenDocument(m_file);
    m_frame->doc = previous;
    if (!opened)
        return nullptr;
    return doc;
}

void OpenedBoard::SetFrameDocument(CVELTADoc* doc)
{
    m_frame->doc = doc;
}

int OpenedBoard::HoleLayer()
{
    CVELTADoc* doc = m_doc ? m_doc.get() : m_frame->doc;
    return doc ? doc->GetBoard().GetPartLayer(PL_HOLE).layerA : 0;
}

} // namespace bench
