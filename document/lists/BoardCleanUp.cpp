// The board clean-up (empty, outside and duplicate items on chosen layers) with the parts' resist
// and metal-mask checks.

#include "document/lists/BoardCleanUp.h"

#include "document/board/Board.h"
#include "document/host/BoardViewsHost.h"
#include "document/host/MainFrameHost.h"
#include "document/host/ProjectHost.h"
#include "document/host/ReportDialogsHost.h"
#include "document/host/ToolBarHost.h"
#include "document/host/WaitCursor.h"
#include "document/lists/ReportFiles.h"
#include "document/parts/PlainPartList.h"
#include "document/select/Selection.h"
#include "document/undo/UndoStore.h"
#include "model/items/Part.h"
#include "model/items/PartCopper.h"
#include "model/sheet/SheetClean.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"

#include <array>
#include <map>

namespace {

} // namespace

// A layer with no board sheet reports no change. Otherwise the null, outside and duplicate passes
// run in that order, and the result is true when any of them removed something.
bool BoardCleanUp::CleanLayer(int layer, bool outside)
{
    CSheet* sheet = m_selection.GetSetSheet(SheetSet::Board, layer);
    if (!sheet)
        return false;
    bool changed = SheetClean(*sheet).CleanNullItem() != 0;
    if (outside) {
        const CDSize board = m_board.GetBoardSize();
        // The clean call stands before `|| changed` so that short-circuiting never skips it once
        // an earlier pass has already changed the layer.
        changed = SheetClean(*sheet).CleanOutSideItem(CDPoint(board.cx, board.cy)) != 0 || changed;
    }
    changed = SheetClean(*sheet).CleanDupItem() != 0 || changed;
    return changed;
}

// The flags are indexed by layer. The last entry, LAYER_MAX, is the via and part sheet and is set
// for every target, even an unknown one, which sets nothing else. Target 0 takes every layer; 1
// the wiring, contour and part layers; 2 the display list's layers; 3 the current layer. For
// example, with current layer 5, entries 5 and LAYER_MAX are set.
std::array<bool, LAYER_MAX + 1> BoardCleanUp::CleanUpLayers(int target)
{
    std::array<bool, LAYER_MAX + 1> flags{};
    flags[LAYER_MAX] = true;
    auto set = [&flags](int layer) {
        // Values outside 0 to LAYER_MAX−1 are ignored, so a negative layer or LAYER_MAX itself
        // sets nothing here.
        if (layer >= 0 && layer < LAYER_MAX)
            flags[static_cast<std::size_t>(layer)] = true;
    };
    switch (target) {
    case 0:
        for (int layer = 0; layer < LAYER_MAX; ++layer)
            set(layer);
        break;
    case 1:
        for (std::uint8_t layer : m_board.GetLayerStack().wireLayers)
            set(layer);
        set(m_board.GetContourLayers().first);
        for (int index = 0; index < PART_LAYER_COUNT; ++index) {
            const tagPARTLAYER record = m_board.GetPartLayer(index);
            // A part-layer record is passed over when its code, read as a signed 32-bit value, is
            // negative.
            if (static_cast<std::int32_t>(record.code) >= 0) {
                set(record.layerA);
                set(record.layerB);
            }
        }
        break;
    case 2:
        for (const auto& entry : m_board.GetDisplayList())
            set(entry.second);
        break;
    case 3:
        set(m_board.GetCurrentLayer());
        break;
    default:
        break;
    }
    return flags;
}

void BoardCleanUp::OnCleanUp()
{
    if (ToolBarHost* const bar = m_toolBarHost.Get())
        bar->SetToolButton(ID_CLEAN_UP);
    ReportDialogsHost* host = m_reportDialogs.Get();
    CleanUpChoice choice;
    // A missing dialog host or a cancelled dialog ends the command before anything is saved or
    // cleaned.
    if (!host || !host->RunCleanUpDialog(choice))
        return;
    m_projectHost.Get()->SaveProjectBoards();
    WaitCursor wait(m_mainFrame.Get());

    // Each layer that changes is kept as it was, so that one undo step gives the board back.
    const std::array<bool, LAYER_MAX + 1> flags = CleanUpLayers(choice.target);
    // Keyed by layer, so both undo passes below walk the changed layers in the same ascending
    // order.
    std::map<int, std::unique_ptr<CSheet>> before;
    for (int layer = 0; layer <= LAYER_MAX; ++layer) {
        if (!flags[static_cast<std::size_t>(layer)])
            continue;
        CSheet* sheet = m_selection.GetSetSheet(SheetSet::Board, layer);
        // The copy is made before any pass runs, so it holds the layer as it was; when nothing
        // changed it is destroyed at the end of the loop body.
        auto copy = std::make_unique<CSheet>(SHEET_WORK);
        *copy += *sheet;
        bool changed = CleanLayer(layer, choice.outside != 0);
        if (choice.line)
            changed = SheetClean(*sheet).CleanLine() != 0 || changed;
        if (changed)
            before[layer] = std::move(copy);
    }
    if (!before.empty()) {
        // Both passes restart the group counter at 0, so the k-th Replaced entry and the k-th
        // Replacement entry share group k. This pairs each layer's old sheet with its cleaned one:
        // with layers 2 and 7 changed, layer 2 is group 0 and layer 7 is group 1 in both passes.
        int group = 0;
        for (auto& [layer, sheet] : before)
            m_undo.StoreUndoItem(sheet.get(), layer, group++, UndoKind::Replaced);
        group = 0;
        for (auto& [layer, sheet] : before)
            m_undo.StoreUndoItem(m_selection.GetSetSheet(SheetSet::Board, layer), layer, group++,
                                 UndoKind::Replacement);
        m_views.Get()->UpdateAllViews(UpdateHint::RepaintAll, nullptr, nullptr);
    }

    const PlainPartList listed(m_board, m_parts);
    std::vector<CPart*> resistErrors;
    std::vector<CPart*> metalErrors;
    // A check that returns 0 puts the part in that check's list; one part may appear in both
    // lists.
    for (CPart* part : m_board.GetPartList()) {
        if (choice.resist && PartCopper::CheckResist(*part, &m_board) == 0)
            resistErrors.push_back(part);
        if (choice.metal && PartCopper::CheckMetal(*part, &m_board) == 0)
            metalErrors.push_back(part);
    }
    std::string log;
    // Each section is its heading, formatted with the list's count, then one tab-separated line
    // per part with its origin to three decimals.
    auto section = [&log](const std::string& heading, const std::vector<CPart*>& parts) {
        log += platform::Format(heading.c_str(), static_cast<int>(parts.size()));
        for (CPart* part : parts) {
            const CDPoint origin = part->GetOrg();
            log += platform::Format("%s\t%s\tX:%.3f Y:%.3f\n", part->GetRefName().c_str(),
                                    part->GetPartName().c_str(), origin.x, origin.y);
        }
    };
    section(_J("レジストエラー部品\t%7d\n"), resistErrors);
    section(_J("メタルマスクエラー部品\t%7d\n"), metalErrors);
    if (!m_files.HasBoardFile()) {
        // The log goes beside the board; without a board file it would land in whatever folder
        // the program was started from.
        wait.End();
        AfxMessageBox(_J("ログを書き出すには基板を保存してください"), MB_ICONINFORMATION);
        return;
    }
    // The log path is the board path with a final .vbd replaced, so a board saved as a.vbd gets
    // a.clean.log beside it. The log is opened only when the write succeeded and viewing was
    // chosen.
    const std::string path = m_files.MakeOutputPath(".clean.log");
    if (m_files.WriteReportFile(path, log) && choice.view)
        host->OpenTextFile(path);
}
