// The board file: a text header line, the text property names, three tagged blocks (user origin,
// board size, view rectangle) and the 129 sheet records. Every table lives in the board settings
// file beside it, which the reader loads before the sheets.

#include "document/file/BoardFileIO.h"

#include "document/ProgramFolder.h"
#include "document/VELTADoc.h"
#include "document/board/Board.h"
#include "document/holes/HoleList.h"
#include "document/host/DocumentHost.h"
#include "document/tables/BoardTables.h"
#include "document/tables/OutputSections.h"
#include "model/items/Hole.h"
#include "model/items/ItemNumbers.h"
#include "model/items/Part.h"
#include "model/items/PartTerminals.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/services/LayerStack.h"
#include "model/sheet/CopperGroups.h"
#include "model/sheet/CopperIdFit.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetBinaryFormat.h"
#include "model/sheet/SheetClean.h"
#include "platform/Archive.h"
#include "platform/FilePath.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

constexpr std::uint32_t kMarker = 900;
constexpr std::uint32_t kTagSize = 1;
constexpr std::uint32_t kTagViewRect = 2;
constexpr std::uint32_t kTagOrigin = 3;
constexpr int kCurrentVersion = 6;
constexpr unsigned kNoticeLayerMismatch = 0x100;

// The version of a header line: the integer value of its last three characters.
int HeaderVersion(const std::string& line)
{
    const std::string last = line.size() > 3 ? line.substr(line.size() - 3) : line;
    return std::atoi(last.c_str());
}

// A sheet record that names another layer or type goes into its place all the same; the user
// hears of it once per load.
void ReportMisplacedRecord(CArchive& ar, int layer)
{
    if (!ar.FirstNotice(kNoticeLayerMismatch))
        return;
    const std::string path = platform::PathToCp932(ar.GetPath()).value_or(ar.GetPath().string());
    AfxMessageBox(platform::Format(_J("基板ファイル %s のレイヤ情報が不正です (レイヤ %d)").c_str(),
                                   path.c_str(), layer),
                  MB_ICONEXCLAMATION);
}

// Items whose numbers the model cannot carry were left out of the board; the user hears which,
// once per open.
void ReportLeftOut(const CArchive& ar, const ItemNumbers::LeftOut& leftOut)
{
    const std::string path = platform::PathToCp932(ar.GetPath()).value_or(ar.GetPath().string());
    const std::string text =
        _J("基板ファイル %s には扱えない数値 (非数、無限大、範囲外) を持つアイテムが") +
        _J("あったため、読み込みませんでした。\n%s");
    AfxMessageBox(platform::Format(text.c_str(),
                                   path.c_str(), leftOut.Names().c_str()),
                  MB_ICONEXCLAMATION);
}

// The parts' area corners (and those of their items and name texts) are written as measuring
// them gives, the way a fresh open measures them once it shows them. Written as an edit or undo
// left them (turned corners, or stale ones a click would measure later), the saved board would
// depend on whether anything had looked at the part since, and a click could change it.
void MeasurePartsAfresh(CSheet& viaParts)
{
    for (POSITION pos = viaParts.GetFirstPartPos(); pos;) {
        CPart* part = viaParts.GetNextPart(pos);
        for (CText* text : {part->GetPartNameText(), part->GetRefNameText(), part->GetValNameText()})
            text->ResetBounding();
        for (int kind : {KIND_LINE, KIND_ARC, KIND_LAND, KIND_HOLE, KIND_TEXT, KIND_TER, KIND_SUR, KIND_VIA})
            for (CItemBase* item : *part->ListOf(kind))
                item->ResetBounding();
        for (POSITION t = part->GetFirstTerPos(); t;)
            part->GetNextTer(t)->GetNoText()->ResetBounding();
        part->ResetBounding();
    }
    viaParts.CalcBoundingRect();
}

// How the board's ids stand with the wiring stack the settings give. Each wiring sheet is looked
// at up to its first id; the vias and holes are few beside the copper.
enum class SavedStack
{
    Same,
    // A wiring sheet whose copper carries no id.
    Unnumbered,
    // A wiring sheet whose ids carry another wiring position, or a via or hole with an id on a
    // position the stack lacks: the ids were made for another stack.
    Other,
};

SavedStack StackOfIds(Board& board)
{
    const LayerStack& stack = board.GetLayerStack();
    bool unnumbered = false;
    for (int pos = 1; pos <= stack.wireCount; ++pos) {
        CSheet* sheet = board.GetBoardSheet(stack.WireLayer(pos));
        if (!sheet || sheet == board.GetBoardSheet(LAYER_MAX))
            continue;
        const std::uint32_t saved = CopperGroups(*sheet).GetWLayerFromID();
        if (saved == 0)
            unnumbered = true;
        else if (saved != static_cast<std::uint32_t>(pos))
            return SavedStack::Other;
    }
    const auto beyond = [&stack](const auto& item) {
        for (int pos = stack.wireCount + 1; pos <= VIA_WIRE_MAX; ++pos)
            if (item.GetLayerID(pos) != 0)
                return true;
        return false;
    };
    CSheet& viaParts = *board.GetBoardSheet(LAYER_MAX);
    for (POSITION pos = viaParts.GetFirstViaPos(); pos;)
        if (beyond(*viaParts.GetNextVia(pos)))
            return SavedStack::Other;
    for (int index = 0; CSheet* holes = board.GetHoleSheet(index); ++index)
        for (POSITION pos = holes->GetFirstHolePos(); pos;)
            if (beyond(*holes->GetNextHole(pos)))
                return SavedStack::Other;
    return unnumbered ? SavedStack::Unnumbered : SavedStack::Same;
}

// Whether some id read lies so near the top of its range that the ids given after it would wrap
// round onto ids in use: each new group takes the next 256 past the highest. Only a damaged file
// holds one; its board is grouped afresh.
bool IdsLeaveNoRoom(Board& board)
{
    constexpr std::uint32_t kCeiling = 0xFF000000u;
    const auto high = [](std::uint32_t id) { return id >= kCeiling; };
    const auto drillHigh = [&](const auto& drill) {
        if (high(drill.GetID()))
            return true;
        for (int pos = 1; pos <= VIA_WIRE_MAX; ++pos)
            if (high(drill.GetLayerID(pos)))
                return true;
        return false;
    };
    const LayerStack& stack = board.GetLayerStack();
    for (int pos = 1; pos <= stack.wireCount; ++pos) {
        CSheet* sheet = board.GetBoardSheet(stack.WireLayer(pos));
        if (!sheet || sheet == board.GetBoardSheet(LAYER_MAX))
            continue;
        for (const int kind : {KIND_LINE, KIND_ARC, KIND_LAND, KIND_SUR, KIND_TEXT})
            for (POSITION at = sheet->GetFirstItemPos(kind); at;)
                if (high(sheet->GetNextItem(kind, at)->GetID()))
                    return true;
    }
    CSheet& viaParts = *board.GetBoardSheet(LAYER_MAX);
    for (POSITION pos = viaParts.GetFirstViaPos(); pos;)
        if (drillHigh(*viaParts.GetNextVia(pos)))
            return true;
    for (POSITION pos = viaParts.GetFirstPartPos(); pos;)
        if (high(viaParts.GetNextPart(pos)->GetID()))
            return true;
    for (int index = 0; CSheet* holes = board.GetHoleSheet(index); ++index)
        for (POSITION pos = holes->GetFirstHolePos(); pos;)
            if (drillHigh(*holes->GetNextHole(pos)))
                return true;
    return false;
}

// Every id, group and terminal link of the board dropped: the board is grouped afresh, as one
// never grouped, once nets are read or a step groups new copper.
void UngroupAll(Board& board)
{
    // The terminals leave their groups first, while the groups stand.
    CopperGroups(*board.GetBoardSheet(LAYER_MAX)).ResetNetID();
    for (int pos = 1; pos <= board.GetLayerStack().wireCount; ++pos)
        if (CSheet* sheet = board.GetBoardSheet(board.GetLayerStack().WireLayer(pos));
            sheet && sheet != board.GetBoardSheet(LAYER_MAX))
            CopperGroups(*sheet).ResetNetID();
    for (int index = 0; CSheet* holes = board.GetHoleSheet(index); ++index)
        CopperGroups(*holes).ResetNetID();
    board.GetPartList().clear();
}

} // namespace

void BoardFileIO::WriteBoardFile(CArchive& ar)
{
    const int version = platform::GetProfile().GetInt("FileSave", "OldSave", 0) != 0 ? 5 : kCurrentVersion;
    ar.WriteString(platform::Format("VELTA DATA FILE Ver %03d\n", version));

    ar << kMarker << static_cast<std::uint32_t>(m_textProperties.size());
    for (const std::string& name : m_textProperties)
        ar << name;

    ar << kTagOrigin << m_doc.GetBoard().GetUserOrigin().x << m_doc.GetBoard().GetUserOrigin().y;
    ar << kTagSize << m_doc.GetBoard().GetBoardSize().cx << m_doc.GetBoard().GetBoardSize().cy;
    // The board area the first view shows, unless its frame is minimised.
    CDRect view = m_doc.GetViewRect();
    if (BoardViewsHost* views = m_doc.HostLinks().views.Get())
        views->StoreVisibleRect(view);
    m_doc.SetViewRect(view);
    ar << kTagViewRect << view.left << view.top << view.right << view.bottom;

    // Edits and their undoing leave the plated marks as they were; the file gets the copper's, as
    // reading it finds them.
    m_doc.Holes().FindBoardPlating();
    for (int layer = 0; layer < LAYER_MAX; ++layer) {
        CSheet& sheet = *m_doc.GetBoard().GetBoardSheet(layer);
        sheet.CalcBoundingRect();
        SheetBinaryFormat(sheet).DataWrite(ar, version);
    }
    MeasurePartsAfresh(*m_doc.GetBoard().GetBoardSheet(LAYER_MAX));
    SheetBinaryFormat(*m_doc.GetBoard().GetBoardSheet(LAYER_MAX)).DataWrite(ar, version);
    ar << std::uint32_t{0};
}

bool BoardFileIO::ReadBoardFile(CArchive& ar)
{
    std::string header;
    ar.ReadString(header);
    if (header.find("VELTA") == std::string::npos)
        throw ArchiveError(ArchiveError::BadFormat, _J("基板ファイルではありません"));
    const int version = HeaderVersion(header);
    if (version > kCurrentVersion) {
        AfxMessageBox(_J("サポートしていないバージョンのデータファイルです。\n") +
                      _J("ＶＥＬＴＡをバージョンアップしてください。"));
        return false;
    }

    std::uint32_t marker = 0, count = 0;
    ar >> marker >> count;
    if (count > ar.Remaining())
        throw ArchiveError(ArchiveError::BadFormat,
                           _J("基板ファイルのプロパティ数がデータの長さを越えています"));
    // Nothing in the program uses the names read, but they are kept, so that a board saved
    // without an edit is written as it was read (auto-save finds its entry there and adds none).
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string name;
        ar >> name;
        names.push_back(std::move(name));
    }
    m_textProperties = std::move(names);

    if (m_doc.GetBoard().GetSettingFile().GetPath().empty())
        m_doc.GetBoard().GetSettingFile().SetPath(ar.GetPath().parent_path() / "velta.bpf");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(m_doc.GetBoard().GetSettingFile().GetPath(), ec)) {
        AfxMessageBox(_J("基板設計ファイルが見つかりません。"));
        m_doc.GetBoard().GetSettingFile().SetPath(GetProgramFolder() / "velta.bpf");
        return false;
    }

    LoadSettings();

    // Size and origin come from the settings file; the file's copies are read and not used.
    for (;;) {
        std::uint32_t tag = 0;
        ar >> tag;
        if (tag == kTagSize || tag == kTagOrigin) {
            double unused[2];
            ar >> unused[0] >> unused[1];
        } else if (tag == kTagViewRect) {
            CDRect read = m_doc.GetViewRect();
            ar >> read.left >> read.top >> read.right >> read.bottom;
            m_doc.SetViewRect(read);
            break;
        }
    }
    const double width = m_doc.GetBoard().GetBoardSize().cx, height = m_doc.GetBoard().GetBoardSize().cy;
    const CDRect view = m_doc.GetViewRect();
    const bool finite = std::isfinite(view.left) && std::isfinite(view.top) && std::isfinite(view.right) &&
                        std::isfinite(view.bottom);
    if (!finite || view.left > width || view.right > width || view.top > height || view.bottom > height)
        m_doc.SetViewRect(CDRect(0.0, 0.0, width, height));

    ItemNumbers::LeftOut leftOut;
    for (int layer = 0; layer < LAYER_MAX; ++layer) {
        CSheet& sheet = *m_doc.GetBoard().GetBoardSheet(layer);
        if (!SheetBinaryFormat(sheet).DataRead(ar, version))
            ReportMisplacedRecord(ar, layer);
        SheetClean(sheet).CleanUncarried(leftOut);
        SheetClean(sheet).CleanNullItem();
    }

    // The terminal links of the via and part sheet are collected while it is read.
    ar.SideBuffer().clear();
    if (!SheetBinaryFormat(*m_doc.GetBoard().GetBoardSheet(LAYER_MAX)).DataRead(ar, version))
        ReportMisplacedRecord(ar, LAYER_MAX);
    SheetClean(*m_doc.GetBoard().GetBoardSheet(LAYER_MAX)).CleanUncarried(leftOut);
    SheetClean(*m_doc.GetBoard().GetBoardSheet(LAYER_MAX)).CleanNullItem();
    SheetClean(*m_doc.GetBoard().GetBoardSheet(LAYER_MAX)).CleanDupItem();

    const int wireCount = m_doc.GetBoard().GetLayerStack().wireCount;
    // A file of an earlier version, or one whose ids were made for another wiring stack (the board
    // copied into a folder whose settings wire other layers), is grouped afresh: its ids and links
    // would join copper of other layers. So is one whose ids would wrap round, and one that lost
    // items above: their groups and the part sheet's terminal links no longer match what is left.
    const SavedStack saved = StackOfIds(m_doc.GetBoard());
    if (version < kCurrentVersion || saved == SavedStack::Other || IdsLeaveNoRoom(m_doc.GetBoard()) ||
        leftOut.Any()) {
        UngroupAll(m_doc.GetBoard());
    } else {
        if (saved == SavedStack::Unnumbered) {
            // Copper without ids on a wiring layer: vias and holes are renumbered with the copper
            // groups.
            for (POSITION pos = m_doc.GetBoard().GetBoardSheet(LAYER_MAX)->GetFirstViaPos(); pos;) {
                CVia* via = m_doc.GetBoard().GetBoardSheet(LAYER_MAX)->GetNextVia(pos);
                via->SetID(0);
                via->ResetLayerID();
            }
            for (int index = 0;; ++index) {
                CSheet* holes = m_doc.GetBoard().GetHoleSheet(index);
                if (!holes)
                    break;
                for (POSITION pos = holes->GetFirstHolePos(); pos;) {
                    CHole* hole = holes->GetNextHole(pos);
                    hole->ResetAllWire();
                    hole->SetID(0);
                }
            }
            m_doc.GetBoard().GetPartList().clear();
        }
        for (int pos = 1; pos <= wireCount; ++pos) {
            CSheet* sheet = m_doc.GetBoard().GetBoardSheet(m_doc.GetBoard().GetLayerStack().WireLayer(pos));
            if (!sheet || sheet == m_doc.GetBoard().GetBoardSheet(LAYER_MAX))
                continue;
            CopperGroups(*sheet).CorrectID2NetLine();
            CopperGroups(*sheet).GerbageNetLine();
        }
        if (!ar.SideBuffer().empty()) {
            std::unique_ptr<CArchive> side = ar.OpenSideBuffer();
            side->SetDocument(&m_doc.GetBoard());
            try {
                for (POSITION pos = m_doc.GetBoard().GetBoardSheet(LAYER_MAX)->GetFirstPartPos(); pos;)
                    PartTerminals(*m_doc.GetBoard().GetBoardSheet(LAYER_MAX)->GetNextPart(pos))
                        .SetTerNetLine(*side);
            } catch (const ArchiveError&) {
                // Links that cannot be read leave the terminals without them, as a lost side file did.
            }
        }
        // The file keeps a via's ids only on the layers it is wired on; on the others it touches
        // copper all the same, and joins it as the board that was saved had it joined. A board
        // saved without groups stays so; once any layer is grouped every layer is, as a step
        // leaves it: a layer whose only copper is a via that touches nothing there shows no group
        // in the file, yet the via has one of its own.
        std::vector<CSheet*> wiring;
        bool grouped = false;
        for (int pos = 1; pos <= wireCount; ++pos) {
            CSheet* sheet = m_doc.GetBoard().GetBoardSheet(m_doc.GetBoard().GetLayerStack().WireLayer(pos));
            if (sheet && sheet != m_doc.GetBoard().GetBoardSheet(LAYER_MAX) && sheet->GetWLayer() != 0) {
                wiring.push_back(sheet);
                grouped = grouped || sheet->GetNetLineCount() != 0;
            }
        }
        if (grouped)
            for (CSheet* sheet : wiring)
                CopperGroups(*sheet).MakeRubberGroup();
        // Ids that do not fit the copper they stand on (one id on copper apart, two on touching
        // copper: a damaged file, or one made elsewhere) would make groups no edit makes: the
        // board is grouped afresh, as a rebuild groups it.
        if (grouped && !std::all_of(wiring.begin(), wiring.end(), [](CSheet* s) { return CopperIdFit(*s).Fits(); }))
            UngroupAll(m_doc.GetBoard());
    }
    ar.SideBuffer().clear();
    ar.SideBuffer().shrink_to_fit();

    std::uint32_t endMarker = 0;
    ar >> endMarker;
    if (leftOut.Any())
        ReportLeftOut(ar, leftOut);

    // The terminals' net-line bits say whether they have links, as an edit leaves them: a bit
    // read from the file whose groups are gone goes, and the links made later set it again.
    for (POSITION pos = m_doc.GetBoard().GetBoardSheet(LAYER_MAX)->GetFirstPartPos(); pos;) {
        CPart* part = m_doc.GetBoard().GetBoardSheet(LAYER_MAX)->GetNextPart(pos);
        for (POSITION t = part->GetFirstTerPos(); t;)
            part->GetNextTer(t)->FollowNetLines();
    }
    // The plated marks are the copper's, whatever the file says of them.
    m_doc.Holes().FindBoardPlating();
    // Edits begin from the ids read.
    for (int pos = 1; pos <= m_doc.GetBoard().GetLayerStack().wireCount; ++pos)
        if (CSheet* sheet = m_doc.GetBoard().GetBoardSheet(m_doc.GetBoard().GetLayerStack().WireLayer(pos)))
            CopperGroups(*sheet).NoteStepStart();
    return true;
}

void BoardFileIO::LoadSettings()
{
    // Some twenty sections: the file is read once for all of them. A board being opened is
    // neither the frame's current board nor shown in its combos here, since a read that fails
    // deletes it: the opening shows it once it is open.
    const CBoardSettingFile::ReadOnce readOnce;
    m_doc.Tables().ReadTurretTable();
    m_doc.Tables().ReadViaTable();
    m_doc.Tables().ReadLayerTable();
    m_doc.Tables().ReadDispLayer();
    m_doc.Tables().ReadPartLayer();
    m_doc.Tables().ReadWireViaLayer();
    m_doc.Tables().ReadContourLayer();
    m_doc.Tables().ReadWireLayCount();
    m_doc.Tables().ReadCrossLayer();
    m_doc.GetBoard().BuildLayerLists();
    m_doc.Tables().ReadGrid();
    m_doc.Tables().ReadDim();
    m_doc.Tables().ReadTextTable();
    m_doc.Tables().ReadLayerPattern();
    m_doc.Tables().ReadDefItems();
    m_doc.OutputSettings().LoadPrintSettings();
    for (std::size_t i = 0; i < LAYER_MAX; ++i) {
        m_doc.GetBoard().GetSelectionSheet(i)->SetType(
            m_doc.GetBoard().GetBoardSheet(i)->GetType()); // also marks the bounds stale
        m_doc.GetBoard().GetSelectionSheet(i)->SetWLayer(m_doc.GetBoard().GetBoardSheet(i)->GetWLayer());
    }
    m_doc.GetBoard().SetCurrentLayer(m_doc.GetBoard().GetCurrentLayer());
    m_doc.ClearForcedModified();
}
