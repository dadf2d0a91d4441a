// CAM data input: a photo-plot or drill file read back into one layer. The board changes only
// after a complete, well-formed reading: a malformed file leaves the layer and its history as they
// were, and the old contents the user chose to replace are deleted only when new items came.

#include "document/cam/CamInput.h"

#include "document/DocumentState.h"
#include "document/board/Board.h"
#include "document/cam/CamInChoice.h"
#include "document/cam/CamOutChoice.h"
#include "document/cam/CamTables.h"
#include "document/holes/HoleList.h"
#include "document/host/BoardViewsHost.h"
#include "document/host/CamDialogsHost.h"
#include "document/host/MainFrameHost.h"
#include "document/host/ProjectHost.h"
#include "document/host/ToolBarHost.h"
#include "document/select/Selection.h"
#include "document/undo/UndoStore.h"
#include "model/cam/CamReadResult.h"
#include "model/cam/GerberReader.h"
#include "platform/Archive.h"
#include "platform/FilePath.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

// Reads a profile entry as text and parses its leading number with strtod, so a default such as
// "1.0f" gives 1.0 and text with no number in front gives 0.0.
double ProfileNumber(const std::string& section, const char* key, const char* def)
{
    const std::string text = platform::GetProfile().GetString(section, key, def);
    return std::strtod(text.c_str(), nullptr);
}

} // namespace

CamInput::CamInput(Board& board, UndoStore& undo, Selection& selection, HoleList& holes, CamTables& cam,
                   DocumentState& state, const HostLink<CamDialogsHost>& camDialogs,
                   const HostLink<ProjectHost>& projectHost, const HostLink<MainFrameHost>& mainFrame,
                   const HostLink<BoardViewsHost>& views, const HostLink<ToolBarHost>& toolBarHost)
    : m_board(board), m_undo(undo), m_selection(selection), m_holes(holes), m_cam(cam), m_state(state),
      m_camDialogs(camDialogs), m_projectHost(projectHost), m_mainFrame(mainFrame), m_views(views),
      m_toolBarHost(toolBarHost)
{
}

tagGERBAR CamInput::MakeCamInRecord(int kind, bool extended)
{
    const platform::Profile& profile = platform::GetProfile();
    const std::string section = std::string("CAMIn") + (kind == 1 ? "\\Drill" : "\\Phot");
    tagGERBAR g;
    g.photo = kind == 1 ? 0 : 1;
    const int eob = profile.GetInt(section, "EOB", 0);
    // Any "EOB" value other than 1 or 2 also gives '*'.
    g.endOfBlock = extended ? '*' : eob == 1 ? '\n' : eob == 2 ? '\r' : '*';
    // The "Int" entry packs two digit counts: the high nibble is the power of ten the reader
    // divides by, the low nibble the integer digits (at most 4). The default 48 (0x30) gives a
    // divisor of 1000 and 0 integer digits.
    const int digits = profile.GetInt(section, "Int", 48);
    g.divisor = std::pow(10.0, (digits >> 4) & 15);
    g.intDigits = std::min(digits & 15, 4);
    g.codeType = extended ? 0 : profile.GetInt(section, "Code", 0);
    // A zero low nibble means millimetres and a zero high nibble means absolute coordinates, so
    // 0x11 reads inches given incrementally.
    const int unit = profile.GetInt(section, "UNIT", 0);
    g.metric = (unit & 15) == 0 ? 1 : 0;
    g.absolute = (unit >> 4) == 0 ? 1 : 0;
    g.scale = ProfileNumber(section, "Scale", "1.0f");
    // For inches, a scale of 1.0 becomes 25.4, so the factor below turns inches into millimetres.
    if (!g.metric)
        g.scale *= 25.4;
    // The reader takes file values to millimetres by this factor; the scale rides on it.
    g.fileUnitFactor = g.scale;
    g.offsetX = ProfileNumber(section, "XOff", "0.0f");
    g.offsetY = ProfileNumber(section, "YOff", "0.0f");
    // Bit 0 mirrors X, bit 1 mirrors Y, and bits 2 and 3 give quarter turns. For example, 6
    // mirrors Y and turns by pi/2.
    const int mirror = profile.GetInt(section, "Mirror", 0);
    g.mirrorX = (mirror & 1) != 0 ? 1 : 0;
    g.mirrorY = (mirror & 2) != 0 ? 1 : 0;
    static constexpr double kTurns[4] = {0.0, std::numbers::pi / 2.0, std::numbers::pi,
                                         3.0 * std::numbers::pi / 2.0};
    g.angle = kTurns[(mirror >> 2) & 3];
    // Whatever the kind, the arc mode always comes from the photo section and the hit type from
    // the drill section.
    g.arcMode = extended ? 0 : profile.GetInt(std::string("CAMIn\\Phot"), "Arc", 0);
    g.hitType = profile.GetInt(std::string("CAMIn\\Drill"), "Hit", 0);
    SetStandardCamCodes(g);
    return g;
}

// Only ArchiveError is turned into null; any other exception passes to the caller.
std::unique_ptr<CArchive> CamInput::OpenCamInFile(const std::string& path)
{
    try {
        return CArchive::OpenFile(platform::Cp932ToPath(path), CArchive::load);
    } catch (const ArchiveError&) {
        return nullptr;
    }
}

bool CamInput::ReadCamInFile(const std::string& path, tagGERBAR& g, CSheet& work,
                             std::vector<std::string>& messages)
{
    std::unique_ptr<CArchive> ar = OpenCamInFile(path);
    if (!ar) {
        AfxMessageBox("Data File Open Error", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    ar->SetDocument(&m_board);
    CamReadResult result;
    GerberReader(work, g).Read(*ar, result);
    // On a malformed file only the line and reason are shown; the messages gathered so far, the
    // table's included, are dropped with the false result.
    if (!result.wellFormed) {
        const std::string where =
            platform::Format(_J("%d 行目: %s").c_str(), result.line, result.reason.c_str());
        AfxMessageBox(
            platform::Format(_J("CAMデータを読み込めません: %s\n%s").c_str(), path.c_str(), where.c_str()),
            MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    for (const std::string& message : result.messages)
        messages.push_back(message);
    std::string text;
    // Each message is kept at its first place and later copies are skipped, so {"a", "b", "a"}
    // shows "a" and "b" on two lines.
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if (std::find(messages.begin(), messages.begin() + static_cast<std::ptrdiff_t>(i), messages[i]) !=
            messages.begin() + static_cast<std::ptrdiff_t>(i))
            continue; // each text once
        if (!text.empty())
            text += '\n';
        text += messages[i];
    }
    if (!text.empty())
        AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
    return true;
}

void CamInput::OnCamDataInput()
{
    // The tool button is set before the dialog runs, so it is set even when the dialog is
    // cancelled.
    if (ToolBarHost* const bar = m_toolBarHost.Get())
        bar->SetToolButton(ID_CAM_DATA_INPUT);
    CamDialogsHost* host = m_camDialogs.Get();
    if (!host)
        return;
    CamInChoice choice;
    if (!host->RunCamInDialog(choice))
        return;
    // The project's boards are saved on every OK, even when the layer check below then ends the
    // command.
    m_projectHost.Get()->SaveProjectBoards();
    const int layer = choice.layer;
    // A layer outside 0..LAYER_MAX-1 ends the command without a message.
    if (layer < 0 || layer >= LAYER_MAX)
        return;
    CSheet* sheet = m_board.GetBoardSheet(layer);
    CSheet* selection = m_board.GetSelectionSheet(layer);
    if (m_board.IsWiringOrPartLayer(layer) &&
        AfxMessageBox(_J("選択したレイヤは配線層か部品関連レイヤです。強行しますか？"),
                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    bool replace = false;
    // The board and selection sheets are both checked. Answering No keeps the old items and adds
    // the new ones beside them; replace stays false on an empty layer.
    if (!sheet->IsEmpty() || !selection->IsEmpty()) {
        const int answer = AfxMessageBox(_J("指定レイヤにはデータがあります。削除して読込みますか？"),
                                         MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
        if (answer == IDCANCEL)
            return;
        replace = answer == IDYES;
    }

    tagGERBAR g = MakeCamInRecord(choice.kind, choice.extended);
    std::unique_ptr<CArchive> table;
    // The table file is opened before any table is touched, so a failure here leaves the tables
    // untouched.
    if (!choice.extended) {
        table = OpenCamInFile(choice.tableFile);
        if (!table) {
            AfxMessageBox(_J("変換ファイルが開けません"), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }

    // The tables as they were, for a file that turns out malformed or unreadable.
    CamTables& cam = m_cam;
    // A snapshot of the CAM tables and of the tool table with its count; it is put back only when
    // the reading fails.
    const CamTables::Saved tables = cam.Save();
    const auto tools = m_holes.GetTCodeTable();
    const int toolCount = m_holes.GetTCodeCount();
    // The tables' messages join the reading's, shown together at its end.
    std::vector<std::string> tableMessages;
    // Messages from ReadCodeTable and from the reading land in one list until the sink is cleared
    // after reading.
    cam.SetCamMessageSink(&tableMessages);
    if (choice.extended) {
        // The file's own aperture definitions decide.
        cam.ClearDCodeLists();
        cam.ResetDCodeStrokes();
    } else {
        cam.ReadCodeTable(*table, choice.kind == 0, &g);
    }

    // The items are read into a separate work sheet; they reach the layer only at TakeItems, after
    // every check has passed.
    CSheet work(SHEET_WORK);
    work.SetDocument(&m_board);
    m_mainFrame.Get()->BeginWaitCursor();
    const bool read = ReadCamInFile(choice.dataFile, g, work, tableMessages);
    cam.SetCamMessageSink(nullptr);
    m_mainFrame.Get()->EndWaitCursor();
    if (!read) {
        cam.Restore(tables);
        m_holes.GetTCodeTable() = tools;
        m_holes.SetTCodeCount(toolCount);
        return;
    }
    // An empty reading leaves the board unchanged.
    if (work.IsEmpty()) {
        AfxMessageBox(
            platform::Format(_J("%s に読み込むデータがありません").c_str(), choice.dataFile.c_str()),
            MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The file's coordinates are relative to the user origin.
    work.OffsetItem(m_board.GetUserOrigin(), 1);

    // The repaint area starts as the new items' bounds after the origin shift.
    m_state.SetRepaintRect(work.GetBoundingRect());
    if (replace) {
        // Selected items go back to the board first, so that the deletion step holds them all.
        if (!selection->IsEmpty())
            m_selection.EndEdit();
        // The old contents are stored as an undo step before DeleteContents empties the sheet, and
        // the deleted area joins the repaint area.
        m_undo.StoreUndoItem(sheet, layer, 0, UndoKind::Replaced);
        const CDRect deleted = sheet->DeleteContents();
        CDRect repaint = m_state.GetRepaintRect();
        repaint |= deleted;
        m_state.SetRepaintRect(repaint);
    }
    // The new items are stored for undo while still in the work sheet, before TakeItems moves them
    // onto the layer.
    m_undo.StoreUndoItem(&work, layer, 0, replace ? UndoKind::Replacement : UndoKind::Added);
    sheet->TakeItems(work);
    m_state.ForceModified();
    const CDRect painted = m_state.GetRepaintRect();
    m_views.Get()->UpdateAllViews(UpdateHint::RepaintArea, &painted, nullptr);
}
