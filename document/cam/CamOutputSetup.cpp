// The CAM output run set up from the document: the aperture or tool table made automatically,
// numbered in order or read from the user's table file, and its list for vtphot.txt or vtdril.txt
// beside the board; the output folder; then for each ticked entry its file's sheets or holes.

#include "document/cam/CamOutputSetup.h"

#include "document/board/Board.h"
#include "document/cam/CamOutChoice.h"
#include "document/cam/CamOutputRun.h"
#include "document/cam/CamTables.h"
#include "document/holes/HoleList.h"
#include "model/cam/SizeMatch.h"
#include "model/items/Hole.h"
#include "model/sheet/DrillHoles.h"
#include "platform/Archive.h"
#include "platform/FilePath.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

namespace {

constexpr int kPhoto = 0;
constexpr int kDrill = 1;
constexpr int kHitD03 = 3;
constexpr int kThrough = 0x1;
constexpr int kLong = 0x10;
constexpr int kRect = 0x20;
constexpr int kShapeBits = 0xF0;
constexpr int kMaxDecimals = 5;

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

bool IsThroughTool(const tagTCODE& tool)
{
    return (tool.holeType & kThrough) != 0;
}

const std::string& ShapeName(int shape)
{
    switch (shape) {
    case 1:
        return _J("角形");
    case 2:
        return _J("円形中抜");
    case 3:
        return _J("サーマル");
    default:
        return _J("円形");
    }
}

std::vector<CamOutputEntry> EnabledEntries(const std::vector<std::string>& lines)
{
    std::vector<CamOutputEntry> entries;
    for (const std::string& line : lines) {
        CamOutputEntry entry = ParseCamOutputEntry(line);
        if (entry.enabled)
            entries.push_back(std::move(entry));
    }
    return entries;
}

// Outputs of one choice whose reports would share a name (data files that differ only in their
// extension) keep the data file's extension in the report's name.
bool ReportNameShared(const CamOutChoice& choice, const std::string& file)
{
    const std::string base = CutExtension(file);
    int count = 0;
    for (const tagCAMOUTKIND* kind : {&choice.settings.photo, &choice.settings.drill}) {
        const bool drill = kind == &choice.settings.drill;
        for (const std::string& line : kind->outputs) {
            const CamOutputEntry entry = ParseCamOutputEntry(line);
            if (!entry.enabled)
                continue;
            count += CutExtension(entry.file) == base ? 1 : 0;
            if (drill && choice.records[kDrill].holeSplit != 0)
                count += CutExtension(LongHoleFileName(entry.file)) == base ? 1 : 0;
        }
    }
    return count > 1;
}

// The layers whose holes' plating the tool table's gathering finds: every entry's.
std::array<bool, LAYER_MAX> PlatingFoundOf(const std::vector<CamOutputEntry>& entries)
{
    std::array<bool, LAYER_MAX> found{};
    for (const CamOutputEntry& entry : entries)
        for (const int* layer = entry.layers.data(); *layer >= 0; ++layer)
            if (*layer < LAYER_MAX)
                found[static_cast<std::size_t>(*layer)] = true;
    return found;
}

// Whether the plating of every listed layer's holes was found.
bool PlatingKnown(const std::array<bool, LAYER_MAX>& found, const CamOutputEntry& entry)
{
    for (const int* layer = entry.layers.data(); *layer >= 0; ++layer)
        if (*layer < LAYER_MAX && !found[static_cast<std::size_t>(*layer)])
            return false;
    return true;
}

// The folder the data files go into: the board's, or the kind's own folder (an absolute one as it
// is, a relative one in the board's), made when it is not there; none when it cannot be made.
std::optional<std::string> OutputFolder(const std::string& boardFolder, const std::string& kindFolder)
{
    if (kindFolder.empty())
        return boardFolder;
    const bool absolute = platform::Cp932ToPath(kindFolder).is_absolute();
    const std::string folder = absolute ? kindFolder : JoinPath(boardFolder, kindFolder);
    std::error_code error;
    const std::filesystem::path path = platform::Cp932ToPath(folder);
    if (!std::filesystem::is_directory(path, error)) {
        std::filesystem::create_directories(path, error);
        if (error || !std::filesystem::is_directory(path, error))
            return std::nullopt;
    }
    return folder;
}

// A hole drilled round, as long-hole method 0 asks.
void MakeHoleRound(CHole& hole)
{
    const double dia = RoundDrillOfShape(hole.GetHoleDia(), hole.GetHoleWidth(), hole.IsHoleRect());
    hole.SetSHoleData(dia, 0.0, 0.0, 0.0);
    hole.ModifyType(0, HOLE_SHAPE_MASK);
}

} // namespace

double RoundDrillOfShape(double diameter, double width, bool rectangular)
{
    if (!rectangular)
        return width;
    if (SameSize(width, diameter))
        return std::trunc(width * 142.0 + 1e-9) * 0.01;
    return std::trunc(std::sqrt(diameter * diameter + width * width) * 100.0 + 1e-9) * 0.01;
}

CamOutputSetup::CamOutputSetup(CamTables& cam, HoleList& holes, Board& board)
    : m_cam(cam), m_holes(holes), m_board(board)
{
}

CamRunTables CamOutputSetup::Tables()
{
    CamRunTables tables;
    for (int t = 0; t < CamRunTables::APERTURES; ++t)
        tables.turrets[static_cast<std::size_t>(t)] = m_board.GetTurretEntry(t);
    tables.apertures = m_cam.GetDCodeTable();
    tables.tools = m_holes.GetTCodeTable();
    return tables;
}

void CamOutputSetup::Keep(const CamOutputRun& run)
{
    m_cam.GetDCodeTable() = run.tables.apertures;
    m_holes.GetTCodeTable() = run.tables.tools;
}

std::vector<CSheet*> CamOutputSetup::Sheets(const int* layers)
{
    std::vector<CSheet*> sheets;
    for (const int* layer = layers; layer && *layer >= 0; ++layer) {
        if (*layer >= LAYER_MAX)
            continue;
        if (CSheet* sheet = m_cam.GetCamOutputSheet(*layer))
            sheets.push_back(sheet);
    }
    return sheets;
}

// The aperture list: one row per used turret with its output D code.
std::string CamOutputSetup::PhotoList(bool assigned)
{
    std::string text;
    auto& apertures = m_cam.GetDCodeTable();
    for (int t = 0; t < CamTables::APERTURE_MAX; ++t) {
        const tagDCODE& entry = apertures[static_cast<std::size_t>(t)];
        if (entry.drawCount == 0 && entry.flashCount == 0)
            continue;
        if (text.empty())
            text = _J("#タレット番号,Ｄコード # タイプ、外形\n");
        const tagTURRET turret = m_board.GetTurretEntry(t);
        const int dcode = assigned && entry.codeCount > 0 ? entry.dcodes[0] : t + 10;
        text += platform::Format("%3d\t, D%d\t# %s %.5f\n", t, dcode, ShapeName(turret.shape).c_str(),
                                 turret.size1);
    }
    return text;
}

// Codes for the tools in table order, the long tools made as the long-hole method wants them,
// and the tool list.
std::string CamOutputSetup::MakeToolList(const tagGERBAR& g)
{
    const char* number = g.toolDigits == 2 ? "%02d" : g.toolDigits == 3 ? "%03d" : "%d";
    const bool d03 = g.hitType == kHitD03;
    const std::string prefix = d03 ? "D" : "T";
    const int first = d03 ? 10 : 1;
    auto& tools = m_holes.GetTCodeTable();
    const int count = std::clamp(m_holes.GetTCodeCount(), 0, HoleList::TOOL_TABLE_MAX);
    std::string text;
    for (int i = 0; i < count; ++i) {
        tagTCODE& tool = tools[static_cast<std::size_t>(i)];
        const std::string code = prefix + platform::Format(number, i + first);
        tool.toolCode.fill('\0');
        std::copy_n(code.begin(), std::min(code.size(), tool.toolCode.size() - 1), tool.toolCode.begin());
        if (tool.diameter <= 0.0)
            continue;
        std::string kindName = IsThroughTool(tool) ? "TH" : "NTH";
        const bool rect = (tool.holeType & kRect) != 0;
        if ((tool.holeType & kLong) || (rect && g.rectAsLong)) {
            if (g.longHoleMode != 0) {
                tool.holeType = (tool.holeType & ~kShapeBits) | kLong;
                kindName = "L" + kindName;
                tool.radius = tool.diameter * 0.5;
            } else {
                tool.diameter = RoundDrillOfShape(tool.diameter, tool.width, rect);
                tool.width = 0.0;
                tool.radius = 0.0;
                // The holes are drilled round, so the tool they look up is a round one.
                tool.holeType &= ~kShapeBits;
            }
        }
        text += platform::Format((prefix + number + "\t, %.2f, %s\n").c_str(), i + first, tool.diameter,
                                 kindName.c_str());
    }
    return text;
}

void CamOutputSetup::CollectTools(const std::vector<CamOutputEntry>& entries, int holeKind)
{
    if (entries.empty())
        return;
    std::vector<const int*> lists;
    for (const CamOutputEntry& entry : entries)
        lists.push_back(entry.layers.data());
    m_cam.CollectTools(lists, holeKind);
}

// The document's aperture table counted for the entry's layers alone, and the counts.
ApertureCounts CamOutputSetup::CountEntry(const CamOutputEntry& entry)
{
    m_cam.CountApertures(entry.layers.data(), true);
    const auto& table = m_cam.GetDCodeTable();
    ApertureCounts counts;
    for (std::size_t t = 0; t < table.size(); ++t)
        counts[t] = {table[t].drawCount, table[t].flashCount, table[t].drawnLength};
    return counts;
}

// Every entry counted, and the document's aperture table left with the counts of all entries
// together (the table pass). Nothing is counted, or changed, without entries.
void CamOutputSetup::CountAll(const std::vector<CamOutputEntry>& entries, EntryCounts& counts)
{
    if (entries.empty())
        return;
    for (std::size_t i = 0; i < entries.size(); ++i)
        counts[i] = CountEntry(entries[i]);
    auto& table = m_cam.GetDCodeTable();
    for (std::size_t t = 0; t < table.size(); ++t) {
        table[t].drawCount = 0;
        table[t].flashCount = 0;
        table[t].drawnLength = 0.0;
        for (const std::optional<ApertureCounts>& saved : counts) {
            table[t].drawCount += (*saved)[t].drawCount;
            table[t].flashCount += (*saved)[t].flashCount;
            table[t].drawnLength += (*saved)[t].drawnLength;
        }
    }
}

bool CamOutputSetup::Make(int kind, const CamOutChoice& choice, CamOutputRun& run)
{
    const bool photo = kind == kPhoto;
    const tagCAMOUT& settings = choice.settings;
    const tagCAMOUTKIND& kindSettings = photo ? settings.photo : settings.drill;
    tagGERBAR& g = run.record;
    g = choice.records[photo ? kPhoto : kDrill];
    g.photo = photo ? 1 : 0;
    run.kind = photo ? kPhoto : kDrill;
    run.decimals = std::clamp(kindSettings.number, 0, kMaxDecimals);
    g.outputFactor = std::pow(10.0, run.decimals);
    run.boardPath = m_board.GetDocPathName();
    run.report = settings.report;
    run.listMode = (settings.drillYes1 ? 1 : 0) | (settings.drillYes2 ? 2 : 0);
    run.firstList = settings.drillText1;
    run.secondList = settings.drillText2;
    const std::string& boardFolder = choice.boardFolder;
    const std::vector<CamOutputEntry> entries = EnabledEntries(kindSettings.outputs);
    const std::string tableFile = photo ? settings.photoFile : choice.drillTable;

    const bool sequential = photo ? g.extended != 0 : g.sequential != 0;
    // Nothing on the board changes until the files are written: the glyph lines that counting the
    // apertures makes serve the photo files too.
    if (photo)
        run.keptGlyphs = std::make_unique<TextGerberWriter::KeepGlyphLines>();
    EntryCounts counts(entries.size());
    // The layers whose holes' plating the tool table found: nothing on the board changes until
    // the files are written, so gathering their holes again would find the same.
    std::array<bool, LAYER_MAX> platingFound{};
    bool warnMissingDCode = false;
    if (tableFile.empty() && !sequential) {
        m_cam.ClearCamTables();
        if (photo) {
            CountAll(entries, counts);
        } else {
            CollectTools(entries, g.holeKind);
            platingFound = PlatingFoundOf(entries);
        }
        run.listText = photo ? PhotoList(false) : MakeToolList(g);
    } else if (sequential) {
        m_cam.ClearDCodeLists();
        if (!photo) {
            m_holes.GetTCodeTable().fill(tagTCODE{});
            m_holes.SetTCodeCount(0);
        }
        if (photo) {
            CountAll(entries, counts);
            int next = 10;
            auto& apertures = m_cam.GetDCodeTable();
            for (int t = 0; t < CamTables::APERTURE_MAX; ++t) {
                const tagDCODE& entry = apertures[static_cast<std::size_t>(t)];
                if (entry.drawCount != 0 || entry.flashCount != 0)
                    m_cam.AddTurretDCode(t, next++);
            }
            run.listText = PhotoList(true);
        } else {
            CollectTools(entries, g.holeKind);
            platingFound = PlatingFoundOf(entries);
            run.listText = MakeToolList(g);
        }
    } else {
        std::unique_ptr<CArchive> file;
        try {
            file = CArchive::OpenFile(platform::Cp932ToPath(tableFile), CArchive::load);
        } catch (const ArchiveError&) {
            AfxMessageBox(platform::Format("Tool File %s cannot open", tableFile.c_str()), MB_OK);
            return false;
        }
        m_cam.ReadCodeTable(*file, photo);
        // A list the user wrote may forget a turret the files use: it is said.
        warnMissingDCode = photo;
    }
    run.listPath = JoinPath(boardFolder, photo ? "vtphot.txt" : "vtdril.txt");

    m_board.GetUserOrigin(g.originX, g.originY);

    // Holes are not gathered for a run that cannot write: their plating stays as it is.
    const std::optional<std::string> folder = OutputFolder(boardFolder, kindSettings.folder);
    run.folderFailed = !folder;
    if (folder)
        GatherFiles(choice, entries, counts, platingFound, *folder, run);
    run.tables = Tables();
    run.tables.warnMissingDCode = warnMissingDCode;
    return true;
}

void CamOutputSetup::GatherFiles(const CamOutChoice& choice, const std::vector<CamOutputEntry>& entries,
                                 EntryCounts& counts, const std::array<bool, LAYER_MAX>& platingFound,
                                 const std::string& folder, CamOutputRun& run)
{
    const tagGERBAR& g = run.record;
    run.files.reserve(entries.size() * 2); // the files' places stay while an entry adds two
    auto& tools = m_holes.GetTCodeTable();
    // A file of an entry, with the entry's counts; the tools' hits start again for it.
    const auto addFile = [&](std::size_t index, const std::string& file, const std::string& name) {
        for (tagTCODE& tool : tools)
            tool.hitCount = 0;
        const CamOutputEntry& entry = entries[index];
        CamOutputFile& out = run.files.emplace_back();
        out.path = JoinPath(folder, file);
        out.name = name;
        out.layers.assign(entry.layers.begin(), entry.layers.end() - 1);
        out.keepExtension = ReportNameShared(choice, file);
        out.usage = *counts[index];
        return &out;
    };
    const auto takeHits = [&tools](CamOutputFile& file) {
        for (std::size_t i = 0; i < tools.size(); ++i)
            file.hits[i] = tools[i].hitCount;
    };
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const CamOutputEntry& entry = entries[index];
        if (!counts[index])
            counts[index] = CountEntry(entry);
        CamOutputFile* file = addFile(index, entry.file, entry.name);
        if (run.kind == kPhoto) {
            file->sheets = Sheets(entry.layers.data());
            continue;
        }
        const bool platingKnown = PlatingKnown(platingFound, entry);
        GatherHoles(g, entry.layers.data(), platingKnown, run.madeHoles, file->holes);
        takeHits(*file);
        if (g.holeSplit != 0) {
            // The long holes once more, alone, in a file of their own; the next entry still gets
            // the split the user chose.
            tagGERBAR longG = g;
            longG.holeSplit = 2;
            CamOutputFile* longFile =
                addFile(index, LongHoleFileName(entry.file), LongHoleFileName(entry.name));
            longFile->longHoles = true;
            GatherHoles(longG, entry.layers.data(), platingKnown, run.madeHoles, longFile->holes);
            takeHits(*longFile);
        }
    }
}

void CamOutputSetup::GatherHoles(const tagGERBAR& g, const int* layers, bool platingKnown,
                                 std::deque<CHole>& made, std::vector<DrillHit>& holes)
{
    std::array<int, LAYER_MAX> flags{};
    for (const int* layer = layers; layer && *layer >= 0; ++layer)
        if (*layer < LAYER_MAX)
            flags[static_cast<std::size_t>(*layer)] = 1;
    const CDPoint origin = m_board.GetUserOrigin();
    const CDPoint toOrigin(-origin.x, -origin.y);

    // The holes are the board's own, found in place; only the vias' holes, which the board does
    // not hold, and the long holes, which may be drilled round, are made. Each is read once into a
    // record, and the records are sorted, counted, moved by the origin where the file and the lists
    // want them, and written. The order is that of the sorted work sheets the holes were once copied
    // into: each gathering's holes sorted as they stand, then all of them as they are written
    // (already in order but for rounded long holes).
    // A gathering adds its holes to out and sorts all of out, as a work sheet sorted itself.
    const auto gather = [&](std::vector<DrillHit>& out, int kind) {
        if (!platingKnown)
            m_holes.MakeHoleList(flags.data(), nullptr, kind);
        const int count = m_holes.ListHoles(flags.data(), kind, made, out);
        SortHoles(out);
        return count;
    };
    holes.clear();
    if (g.holeSplit == 0 || g.holeSplit == 1) {
        if (gather(holes, 0) > 0)
            m_holes.CountToolHits(holes);
    }
    if (g.holeSplit != 1) {
        std::vector<DrillHit> longHoles;
        if (g.rectAsLong)
            gather(longHoles, HOLE_RECT);
        gather(longHoles, HOLE_LONG);
        for (DrillHit& hit : longHoles) {
            made.push_back(*hit.hole);
            CHole& copy = made.back();
            copy.SetParent(nullptr);
            if (g.longHoleMode == 0)
                MakeHoleRound(copy);
            hit = DrillHitOf(&copy);
        }
        m_holes.CountToolHits(longHoles);
        if (g.holeSplit == 2)
            holes.clear();
        holes.insert(holes.end(), longHoles.begin(), longHoles.end());
    }
    MoveDrillHits(holes, toOrigin);
    SortHoles(holes);
}
