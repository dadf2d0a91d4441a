// The part list command: the part list file (.plt), the placement list (.loc) and its values form
// (.loc.csv), and the bill of materials (.csv), written for the placed parts of the board.

#include "document/lists/PartLists.h"

#include "document/BoardFileSupport.h"
#include "document/DocumentState.h"
#include "document/FrameHelpers.h"
#include "document/board/Board.h"
#include "document/host/MainFrameHost.h"
#include "document/host/PartDialogsHost.h"
#include "document/host/ProjectHost.h"
#include "document/host/ReportDialogsHost.h"
#include "document/host/ToolBarHost.h"
#include "document/host/WaitCursor.h"
#include "document/lists/ReportFiles.h"
#include "document/parts/PlacedParts.h"
#include "document/parts/PlainPartList.h"
#include "document/tables/OutputSections.h"
#include "model/items/Part.h"
#include "model/items/PartGeometry.h"
#include "platform/Cp932.h"
#include "platform/FilePath.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <utility>

namespace {

constexpr int kSolderSide = 0x10;
// References on one line of the bill of materials: the first and 250 more.
constexpr int kReferencesPerLine = 251;

// The board's folder: the path up to its last separator.
std::string BoardFolder(const std::string& path)
{
    // The stored name's length is cut from the end of the path, then one trailing slash or
    // backslash is dropped. An empty path gives an empty folder.
    const std::string name = platform::StoredFileName(path);
    std::string folder = path.substr(0, path.size() - name.size());
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder;
}

// The name and value of a part as the bill of materials groups them: ASCII letters folded.
std::string FoldedKey(const CPart* part)
{
    // The NUL between name and value keeps them apart. Name "AB" with value "C" and name "A" with
    // value "BC" therefore fall into different groups.
    return platform::ToLowerAscii(part->GetPartName()) + '\0' + platform::ToLowerAscii(part->GetValName());
}

} // namespace

// One line of the placement lists: the part, its side letter, its position after the origin
// shifts, and its normalised angle.
struct PartLists::PlacementRow
{
    CPart* part;
    char side; // 'C', 'S' or 'N'
    CDPoint at;
    double degrees;
};

bool PartLists::IsListedPart(CPart* part, const PartListChoice& choice) const
{
    // Circuit parts always pass. When either the card-edge or the non-circuit option is on, every
    // part passes.
    return part->IsCircuit() || choice.cardEdge || choice.nonCircuit;
}

std::vector<PartLists::PlacementRow> PartLists::PlacementRows(const PartListChoice& choice)
{
    std::vector<PlacementRow> rows;
    // Positions start in the user origin. Solder-side parts are measured from the solder origin
    // and mirrored per axis when asked: with solderOriginX 100 and x 30, mirrorX gives 70,
    // otherwise -70. Component-side parts are shifted by the part origin only when sides are not
    // listed apart. Unplaced rows keep user coordinates.
    auto add = [&](CPart* part, char side) {
        CDPoint at = part->GetOrg();
        m_board.ToUserOrigin(at, 0);
        if (side == 'S') {
            at.x = choice.mirrorX ? choice.solderOriginX - at.x : at.x - choice.solderOriginX;
            at.y = choice.mirrorY ? choice.solderOriginY - at.y : at.y - choice.solderOriginY;
        } else if (side == 'C' && !choice.bySide) {
            at.x -= choice.partOriginX;
            at.y -= choice.partOriginY;
        }
        rows.push_back({part, side, at, NormalizeAngleDegrees(part->GetAngle())});
    };
    auto sideOf = [](CPart* part) { return (part->GetType() & kSolderSide) ? 'S' : 'C'; };
    // When listing by side, the part list is walked twice. Every component-side part comes first,
    // then every solder-side part, each in list order.
    if (choice.bySide) {
        for (char pass : {'C', 'S'})
            for (CPart* part : m_board.GetPartList())
                if (IsListedPart(part, choice) && sideOf(part) == pass)
                    add(part, pass);
    } else {
        for (CPart* part : m_board.GetPartList())
            if (IsListedPart(part, choice))
                add(part, sideOf(part));
    }
    // Unplaced parts come from the via and part sheet, after all placed rows, with side 'N'.
    if (choice.unplaced) {
        CSheet& viaParts = *m_board.GetBoardSheet(LAYER_MAX);
        for (POSITION pos = viaParts.GetFirstPartPos(); pos;) {
            CPart* part = viaParts.GetNextPart(pos);
            if (!(part->GetType() & PART_PLACED) && IsListedPart(part, choice))
                add(part, 'N');
        }
    }
    return rows;
}

void PartLists::WritePlacementLists(const std::string& folder, const PartListChoice& choice)
{
    ReportFiles& reports = m_files;
    ReportDialogsHost* host = m_reportDialogs.Get();
    const std::vector<PlacementRow> rows = PlacementRows(choice);
    // Index 0 counts C, 1 counts S, and 2 counts any other side, which here can only be N.
    unsigned counts[3] = {}; // C, S, N
    for (const PlacementRow& row : rows)
        ++counts[row.side == 'C' ? 0 : row.side == 'S' ? 1 : 2];
    const unsigned total = counts[0] + counts[1] + counts[2];

    const std::string locPath = reports.MakeOutputPathIn(folder, ".loc");
    std::string loc;
    reports.WriteReportHeader(loc, locPath);
    loc += "  Ref   :C/S:    X    ,    Y    :  Angle \n";
    for (const PlacementRow& row : rows) {
        const char* ref = row.part->GetRefName().c_str();
        const double placed = row.part->GetAngle();
        const double terminals = PartGeometry(*row.part).GetAngleTer();
        // With the angle check on, a part whose placed angle differs from its terminals' angle by
        // more than 1e-6 is flagged. Its line shows the terminals' normalised angle in the angle
        // column and its own angle after "# NG".
        if (choice.checkAngle && std::fabs(placed - terminals) > 1e-6)
            loc += platform::Format(" %6s : %c : % 8.3f , % 8.3f : % 7.2f;  # NG %7.2f;\n", ref, row.side,
                                    row.at.x, row.at.y, NormalizeAngleDegrees(terminals), row.degrees);
        else
            loc += platform::Format(" %6s : %c : % 8.3f , % 8.3f : % 7.2f;\n", ref, row.side, row.at.x,
                                    row.at.y, row.degrees);
    }
    // The total counts every row either way, but the N count is shown only when unplaced parts
    // were listed.
    if (choice.unplaced)
        loc +=
            platform::Format("\nTotal %5u [C=%4u][S=%4u][N=%4u]\n", total, counts[0], counts[1], counts[2]);
    else
        loc += platform::Format("\nTotal %5u [C=%4u][S=%4u]\n", total, counts[0], counts[1]);
    // The file is opened for viewing only when it was written and viewing was chosen.
    if (reports.WriteReportFile(locPath, loc) && choice.view)
        host->OpenTextFile(locPath);

    const std::string csvPath = reports.MakeOutputPathIn(folder, ".loc.csv");
    std::string csv;
    reports.WriteReportHeader(csv, csvPath);
    csv += _J("  SYN-no, X座標, Y座標, 配置面, 角度, 部品名, 値\n");
    for (const PlacementRow& row : rows) {
        // The values form names the sides A for component and B for solder, with '-' for unplaced.
        const char letter = row.side == 'C' ? 'A' : row.side == 'S' ? 'B' : '-';
        csv += platform::Format(" %6s,% 8.3f,% 8.3f,%c,% 7.2f,%s,%s\n", row.part->GetRefName().c_str(),
                                row.at.x, row.at.y, letter, row.degrees, row.part->GetPartName().c_str(),
                                row.part->GetValName().c_str());
    }
    if (choice.unplaced)
        csv +=
            platform::Format("\nTotal %5u [A=%4u][B=%4u][N=%4u]\n", total, counts[0], counts[1], counts[2]);
    else
        csv += platform::Format("\nTotal %5u [A=%4u][B=%4u]\n", total, counts[0], counts[1]);
    if (reports.WriteReportFile(csvPath, csv) && choice.view)
        host->OpenTextFile(csvPath);
}

void PartLists::WriteBillOfMaterials(const std::string& folder, const PartListChoice& choice)
{
    std::vector<CPart*> parts;
    for (CPart* part : m_board.GetPartList())
        if (IsListedPart(part, choice))
            parts.push_back(part);
    m_board.GetPartList().clear(); // the list is consumed, as the groups take its parts
    std::string text = platform::Format(_J("使用部品数, %d\n").c_str(), static_cast<int>(parts.size()));

    // Groups by name and value without regard to letter case, in the order of their first part.
    std::map<std::string, std::size_t> groupOf;
    // Groups are kept in the order of their first part; groupOf maps each folded key to its index
    // in this vector.
    std::vector<std::vector<CPart*>> groups;
    for (CPart* part : parts) {
        auto [it, added] = groupOf.emplace(FoldedKey(part), groups.size());
        if (added)
            groups.emplace_back();
        groups[it->second].push_back(part);
    }
    for (const std::vector<CPart*>& group : groups) {
        std::string line;
        int onLine = 0;
        for (CPart* part : group) {
            // A group longer than one line is split. After 251 references the line is flushed, and
            // the next line starts again with name and value. With 300 parts, the first line holds
            // 251 references and the second 49.
            if (onLine == kReferencesPerLine) {
                text += line + "\n";
                line.clear();
                onLine = 0;
            }
            if (onLine == 0)
                line = part->GetPartName() + "," + part->GetValName() + ",";
            line += part->GetRefName() + ",";
            ++onLine;
        }
        // This strips the comma left after the last reference.
        while (!line.empty() && line.back() == ',')
            line.pop_back();
        if (!line.empty())
            text += line + "\n";
    }
    ReportFiles& reports = m_files;
    const std::string path = reports.MakeOutputPathIn(folder, ".csv");
    if (reports.WriteReportFile(path, text) && choice.view)
        m_reportDialogs.Get()->OpenTextFile(path);
}

void PartLists::OnPartList()
{
    if (ToolBarHost* const bar = m_toolBarHost.Get())
        bar->SetToolButton(ID_PART_LIST);
    // Without the part dialog host, the command ends before any setting is read or anything
    // changes.
    PartDialogsHost* host = m_partDialogs.Get();
    if (!host)
        return;
    // The net file is not reloaded while the lists are being made.
    DocumentState::BusyScope busy(m_state);

    // The stored settings fill the dialog's starting choice, with each flag carried as 0 or 1.
    tagPARTLISTSET settings;
    m_settings.ReadPartList(settings);
    PartListChoice choice;
    choice.baseFolder = BoardFolder(m_state.GetDocPathName());
    choice.outputFolder = settings.folder;
    choice.partOriginX = settings.partOriginX;
    choice.partOriginY = settings.partOriginY;
    choice.solderOriginX = settings.sheetOriginX;
    choice.solderOriginY = settings.sheetOriginY;
    choice.bySide = settings.place ? 1 : 0;
    choice.mirrorX = settings.xFlag ? 1 : 0;
    choice.mirrorY = settings.yFlag ? 1 : 0;
    choice.cardEdge = settings.outPart1 ? 1 : 0;
    choice.nonCircuit = settings.outPart2 ? 1 : 0;
    // A cancelled dialog ends here, leaving the stored settings as they were.
    if (!host->RunPartListDialog(choice))
        return;

    m_projectHost.Get()->SaveProjectBoards();
    const PlainPartList listed(m_board, m_parts);
    std::string folder = choice.baseFolder;
    if (choice.partList || choice.place || choice.bom) {
        // Parts are sorted only when at least one of the three lists is to be written.
        m_parts.SortPartsByRef();
        if (!choice.outputFolder.empty()) {
            // The chosen output folder is made under the board's folder. create_directory makes
            // that one level only, and with an error code neither filesystem call throws. A
            // failure ends the command before the settings are saved.
            folder += "/" + choice.outputFolder;
            const std::filesystem::path made = docfile::ToPath(folder);
            std::error_code ec;
            if (!std::filesystem::is_directory(made, ec) && !std::filesystem::create_directory(made, ec)) {
                AfxMessageBox(_J("出力フォルダ作成に失敗しました"), MB_OK | MB_ICONEXCLAMATION);
                return;
            }
        }
    }
    // The choice is saved back only after the dialog was accepted and any output folder exists.
    settings.folder = choice.outputFolder;
    settings.partOriginX = choice.partOriginX;
    settings.partOriginY = choice.partOriginY;
    settings.sheetOriginX = choice.solderOriginX;
    settings.sheetOriginY = choice.solderOriginY;
    settings.place = choice.bySide != 0;
    settings.xFlag = choice.mirrorX != 0;
    settings.yFlag = choice.mirrorY != 0;
    settings.outPart1 = choice.cardEdge != 0;
    settings.outPart2 = choice.nonCircuit != 0;
    m_settings.WritePartList(settings);

    WaitCursor wait(m_mainFrame.Get());
    ReportFiles& reports = m_files;
    if (choice.partList) {
        // Each listed part's name, reference, value and terminal count are written in
        // right-aligned columns of at least 20, 6, 20 and 4 characters.
        const std::string path = reports.MakeOutputPathIn(folder, ".plt");
        std::string text;
        reports.WriteReportHeader(text, path);
        text += "    Part Name        :  Ref   :        Value         : Term No.\n";
        for (CPart* part : m_board.GetPartList())
            if (IsListedPart(part, choice))
                text += platform::Format("%20s : %6s : %20s : %4d\n", part->GetPartName().c_str(),
                                         part->GetRefName().c_str(), part->GetValName().c_str(),
                                         part->GetTerCount());
        if (reports.WriteReportFile(path, text) && choice.view)
            m_reportDialogs.Get()->OpenTextFile(path);
    }
    if (choice.place)
        WritePlacementLists(folder, choice);
    if (choice.bom)
        WriteBillOfMaterials(folder, choice);
}
