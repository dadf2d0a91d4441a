// The copy the check works on is made as a fresh open makes a board: the live sheets written as
// the board file's records and read back into a new document that is given the live board's
// tables and layer records (no file is touched, so settings changed and not yet written count as
// they stand). What is written is a copy of each live sheet, never the live items: writing sets a
// terminal's net-line mark from its links, and puts a part's items into part-layer codes and back,
// which an item on a layer without a code does not survive.
//
// Items are matched between the board and the copy by their place in their lists, which reading
// keeps. A copy whose lists differ in length (a fresh open drops an item) is a finding of its own,
// and the item-by-item comparisons are left out then.
//
// Each live item of copper (texts aside), hole and via is the item its record reads back as:
// written as the file writes it and, for holes, vias and lands, as its item text (what a copy to
// the clipboard holds), the live item and the item read back give the same bytes. The terminals'
// net ids, which the file does not hold, are compared with the binding's of the rebuild.

#include "document/check/BoardConsistency.h"

#include "document/VELTADoc.h"
#include "document/board/Board.h"
#include "document/holes/HoleList.h"
#include "document/nets/NetBinding.h"
#include "document/parts/PlacedParts.h"
#include "document/select/Selection.h"
#include "model/geometry/DRect.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/ItemBase.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "model/items/Text.h"
#include "model/items/Ter.h"
#include "model/items/Via.h"
#include "model/net/Net.h"
#include "model/net/NetLine.h"
#include "model/services/LayerStack.h"
#include "model/sheet/CopperGroups.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetBinaryFormat.h"
#include "platform/AddressHash.h"
#include "platform/Archive.h"
#include "platform/CheckFailure.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// Named: the unity build puts this file beside others with helpers of the same names.
namespace consistency {

// The board file's record version: terminals carry their copper-group links.
constexpr int kRecordVersion = 6;
// Findings of one kind listed before the rest are only counted.
constexpr std::size_t kListed = 12;

struct KindName
{
    int kind;
    const char* name;
};
// The copper of a wiring layer's own lists, in the order the grouping takes them.
constexpr KindName kLayerCopper[] = {
    {KIND_LINE, "line"}, {KIND_ARC, "arc"}, {KIND_LAND, "land"}, {KIND_SUR, "surface"}, {KIND_TEXT, "text"}};
// Every list of a sheet, for the comparison of their lengths.
constexpr KindName kAllKinds[] = {{KIND_LINE, "lines"}, {KIND_ARC, "arcs"},    {KIND_LAND, "lands"},
                                  {KIND_SUR, "surfaces"}, {KIND_TEXT, "texts"}, {KIND_HOLE, "holes"},
                                  {KIND_TER, "terminals"}, {KIND_VIA, "vias"},  {KIND_PART, "parts"}};

std::vector<CItemBase*> ItemsOf(CSheet& sheet, int kind)
{
    std::vector<CItemBase*> items;
    for (auto pos = sheet.GetFirstItemPos(kind); pos;)
        items.push_back(sheet.GetNextItem(kind, pos));
    return items;
}

std::string LayerName(int layer)
{
    return layer == LAYER_MAX ? std::string("the via and part sheet") : "layer " + std::to_string(layer);
}

// Bounds equal to the last bit; a coordinate that is not a number (a damaged file's) reads back as
// one too.
bool SameBound(double live, double copy)
{
    return live == copy || (std::isnan(live) && std::isnan(copy));
}

// An item of the copy, which the check may measure freely: its kind and place, and where it lies.
std::string Describe(CItemBase& copyItem, const char* kind, std::size_t index)
{
    const CDPoint at = copyItem.GetBoundingRect().CenterPoint();
    return platform::Format("%s #%zu at (%.3f, %.3f)", kind, index, at.x, at.y);
}

std::string Hex(std::uint32_t id)
{
    return platform::Format("0x%X", id);
}

// Findings of one kind: the first few listed, the rest counted.
class Findings
{
public:
    explicit Findings(std::ostringstream& out) : m_out(out) {}
    Findings(const Findings&) = delete;
    Findings& operator=(const Findings&) = delete;
    ~Findings()
    {
        if (m_count > kListed)
            m_out << "  ... and " << (m_count - kListed) << " more of this kind\n";
    }
    void Add(const std::string& text)
    {
        if (++m_count <= kListed)
            m_out << text << "\n";
    }

private:
    std::ostringstream& m_out;
    std::size_t m_count = 0;
};

// One piece of a wiring layer's copper on the board and in the copy: a layer item by its id, a via
// or a hole by its id on the layer.
struct Piece
{
    CItemBase* live;
    CItemBase* copy;
    std::string where;
    std::uint32_t liveId;
    std::uint32_t copyId = 0; // after the rebuild
};

std::uint32_t IdOnLayer(CItemBase& item, int wLayer)
{
    if (item.GetKind() == KIND_VIA)
        return static_cast<CVia&>(item).GetLayerID(wLayer);
    if (item.GetKind() == KIND_HOLE)
        return static_cast<CHole&>(item).GetLayerID(wLayer);
    return item.GetID();
}

// The terminals of the via and part sheet's parts with their parts, in list order.
std::vector<std::pair<CPart*, CTer*>> TerminalsOf(CSheet& viaParts)
{
    std::vector<std::pair<CPart*, CTer*>> terminals;
    for (CItemBase* item : ItemsOf(viaParts, KIND_PART)) {
        CPart* part = static_cast<CPart*>(item);
        for (POSITION pos = part->GetFirstTerPos(); pos;)
            terminals.emplace_back(part, part->GetNextTer(pos));
    }
    return terminals;
}

std::vector<std::pair<CPart*, CHole*>> PartHolesOf(CSheet& viaParts)
{
    std::vector<std::pair<CPart*, CHole*>> holes;
    for (CItemBase* item : ItemsOf(viaParts, KIND_PART)) {
        CPart* part = static_cast<CPart*>(item);
        for (POSITION pos = part->GetFirstHolePos(); pos;)
            holes.emplace_back(part, part->GetNextHole(pos));
    }
    return holes;
}

// An item as the file writes it and, for holes, vias and lands, as its item text gives it (the
// text of lines, arcs and surfaces carries their name texts). A text's record holds the extent it
// last measured and a plain text's turret, which reading does not give back, and a part's and a
// terminal's hold the terminals' numbers, which reading makes afresh: those kinds are left out.
// The item is a copy, which writing may change.
struct ItemRecord
{
    std::string bytes;
    std::string text;
};

ItemRecord RecordOf(CItemBase& item, Board& board)
{
    ItemRecord record;
    // An item's record is some hundred bytes: room for it, where an archive's first growth makes
    // room for a board file, which the check did twice an item.
    const auto room = [] {
        std::vector<std::uint8_t> bytes;
        bytes.reserve(1024);
        return bytes;
    };
    CArchive out(CArchive::store, room());
    out.SetDocument(&board);
    CArchive text(CArchive::store, room());
    text.SetDocument(&board);
    VisitItem(item, Overloaded{
                        [&](CHole& hole) {
                            hole.Serialize(out, kRecordVersion);
                            hole.SerializeText(text);
                        },
                        [&](CVia& via) {
                            via.Serialize(out, kRecordVersion);
                            via.SerializeText(text);
                        },
                        [&](CLand& land) {
                            land.Serialize(out, 0);
                            land.SerializeText(text);
                        },
                        [&](CSur& sur) { sur.Serialize(out, 0, 1); },
                        [&](OneOf<CLine, CArc> auto& copper) { copper.Serialize(out, 0); },
                        Ignore<CText, CTer, CPart>{},
                    });
    record.bytes.assign(out.Data().begin(), out.Data().end());
    record.text.assign(text.Data().begin(), text.Data().end());
    return record;
}

// Per kind (in kAllKinds order), the records of a sheet's items in list order.
using SheetRecords = std::vector<std::vector<ItemRecord>>;

// A copy of a sheet's items held by a work sheet, which no copper group sees: whatever writing does to
// an item, it does to a copy.
std::unique_ptr<CSheet> WorkCopyOf(CSheet& sheet)
{
    auto copy = std::make_unique<CSheet>(SHEET_WORK);
    copy->SetDocument(sheet.GetDocument());
    copy->SetLayer(sheet.GetLayer());
    copy->SetLayerNo(sheet.GetLayerNo());
    copy->SetWLayer(sheet.GetWLayer());
    *copy += sheet;
    return copy;
}

// The records of a work copy's items.
SheetRecords RecordsOfCopy(CSheet& copy, Board& board)
{
    SheetRecords records;
    for (const KindName& kind : kAllKinds) {
        records.emplace_back();
        for (CItemBase* item : ItemsOf(copy, kind.kind))
            records.back().push_back(RecordOf(*item, board));
    }
    return records;
}

// The records of a sheet's items, each written from a copy of the item.
SheetRecords RecordsOf(CSheet& sheet, Board& board)
{
    // Most of a board's hundred and more sheets hold nothing: no copy for them.
    if (sheet.IsEmpty())
        return SheetRecords(std::size(kAllKinds));
    return RecordsOfCopy(*WorkCopyOf(sheet), board);
}

// The first line where two texts part, for a finding.
std::pair<std::string, std::string> FirstDifferentLine(const std::string& a, const std::string& b)
{
    std::istringstream inA(a), inB(b);
    std::string lineA, lineB;
    while (true) {
        const bool moreA = static_cast<bool>(std::getline(inA, lineA));
        const bool moreB = static_cast<bool>(std::getline(inB, lineB));
        if (!moreA && !moreB)
            return {};
        if (!moreA || !moreB || lineA != lineB)
            return {moreA ? lineA : std::string("(none)"), moreB ? lineB : std::string("(none)")};
    }
}

class Comparison
{
public:
    Comparison(CVELTADoc& live, std::ostringstream& out) : m_live(live), m_out(out) {}

    void Run()
    {
        if (!MakeCopy())
            return;
        if (!SameLists())
            return;
        ComparePlaces();
        CompareRecords();
        CompareBounds();
        ComparePlating();
        CompareDistinctIds();
        BoardConsistency::RebuildFromScratch(*m_copy);
        GatherPieces();
        ComparePartition();
        CompareOwnIds();
        CompareGroups();
        CompareGroupTerminals();
        CompareTerminals();
        CompareRubberLines();
        CompareListedParts();
    }

private:
    Board& Live() { return m_live.GetBoard(); }
    Board& Copy() { return m_copy->GetBoard(); }

    // The sheet's record as the board file holds it, written from the work copy of its items (or,
    // when it holds nothing, from the sheet itself: no item for the writing to change). The
    // records of the live items are taken from the same copy first: an item's record writes the
    // item alone, which changes nothing the sheet's record holds.
    static SheetRecords WriteCopyOf(CSheet& live, Board& board, CArchive& out)
    {
        if (live.IsEmpty()) {
            SheetBinaryFormat(live).DataWrite(out, kRecordVersion);
            return SheetRecords(std::size(kAllKinds));
        }
        const std::unique_ptr<CSheet> copy = WorkCopyOf(live);
        SheetRecords records = RecordsOfCopy(*copy, board);
        // The record names the live sheet's type; the copy goes as the work sheet it is.
        copy->SetSheetType(live.GetSheetType());
        try {
            SheetBinaryFormat(*copy).DataWrite(out, kRecordVersion);
        } catch (...) {
            copy->SetSheetType(SHEET_WORK);
            throw;
        }
        copy->SetSheetType(SHEET_WORK);
        return records;
    }

    bool MakeCopy()
    {
        m_copy = std::make_unique<CVELTADoc>();
        Board& from = Live();
        Board& to = Copy();
        to.GetSettingFile().SetPath(from.GetSettingFile().GetPath());
        to.Values() = from.Values();
        to.GetLayerStack() = from.GetLayerStack();
        for (int layer = 0; layer <= LAYER_MAX; ++layer) {
            CSheet& source = *from.GetBoardSheet(layer);
            if (layer < LAYER_MAX)
                to.ApplyLayerRecord(layer, source.GetLayer());
            for (CSheet* target : {to.GetBoardSheet(layer), to.GetSelectionSheet(layer)}) {
                target->SetType(source.GetType());
                target->SetWLayer(source.GetWLayer());
            }
        }
        to.BuildLayerLists();
        to.RecomputeViaPartFlags();
        to.SetCurrentLayer(from.GetCurrentLayer());

        // The parts' items are written in part-layer codes, which only the board can give.
        CArchive out(CArchive::store);
        out.SetDocument(&from);
        try {
            for (int layer = 0; layer <= LAYER_MAX; ++layer)
                m_liveRecords.push_back(WriteCopyOf(*from.GetBoardSheet(layer), from, out));
        } catch (const std::exception& e) {
            m_out << "the board could not be written for the check: " << e.what() << "\n";
        }
        if (m_out.tellp() > 0)
            return false;

        CArchive in(CArchive::load, out.TakeData());
        in.SetDocument(&to);
        try {
            for (int layer = 0; layer <= LAYER_MAX; ++layer)
                if (!SheetBinaryFormat(*to.GetBoardSheet(layer)).DataRead(in, kRecordVersion))
                    m_out << LayerName(layer) << ": its record names another layer when read back\n";
        } catch (const std::exception& e) {
            m_out << "the board as written could not be read back: " << e.what() << "\n";
        }
        in.SideBuffer().clear();

        for (const auto& net : from.GetNets()) {
            auto copied = std::make_unique<CNet>(*net);
            for (const auto& node : copied->GetNodes())
                node->SetTer(nullptr);
            to.AddNet(std::move(copied));
        }
        to.SetNetColoring(from.IsNetColoring());
        m_copy->Nets().SetProjectNetList(m_live.Nets().IsNetsOn());
        return m_out.tellp() == 0;
    }

    // The lists a fresh open reads are those of the board.
    bool SameLists()
    {
        Findings found(m_out);
        for (int layer = 0; layer <= LAYER_MAX; ++layer)
            for (const KindName& kind : kAllKinds) {
                const std::size_t live = ItemsOf(*Live().GetBoardSheet(layer), kind.kind).size();
                const std::size_t copy = ItemsOf(*Copy().GetBoardSheet(layer), kind.kind).size();
                if (live != copy)
                    found.Add(platform::Format("%s: %zu %s on the board, %zu when the board is opened afresh",
                                               LayerName(layer).c_str(), live, kind.name, copy));
            }
        return m_out.tellp() == 0;
    }

    // A board sheet keeps each list in the order its items were placed (a place number given when
    // stored, kept by an item put back where it was): an item out of that order was put back at
    // another place than its own.
    void ComparePlaces()
    {
        Findings found(m_out);
        for (int layer = 0; layer <= LAYER_MAX; ++layer)
            for (const KindName& kind : kAllKinds) {
                const std::vector<CItemBase*> live = ItemsOf(*Live().GetBoardSheet(layer), kind.kind);
                const std::vector<CItemBase*> copy = ItemsOf(*Copy().GetBoardSheet(layer), kind.kind);
                for (std::size_t i = 0; i < live.size(); ++i) {
                    const std::uint32_t place = live[i]->GetPlace();
                    if (place == 0)
                        found.Add(LayerName(layer) + ": " + Describe(*copy[i], kind.name, i) + " has no place");
                    else if (i > 0 && place <= live[i - 1]->GetPlace())
                        found.Add(platform::Format("%s: %s stands after %s but was placed before it (place %u, %u)",
                                                   LayerName(layer).c_str(), Describe(*copy[i], kind.name, i).c_str(),
                                                   Describe(*copy[i - 1], kind.name, i - 1).c_str(), place,
                                                   live[i - 1]->GetPlace()));
                }
            }
    }

    // Each live item is the item a fresh open reads from its record: the same record and item text.
    void CompareRecords()
    {
        Findings found(m_out);
        for (int layer = 0; layer <= LAYER_MAX; ++layer) {
            const SheetRecords back = RecordsOf(*Copy().GetBoardSheet(layer), Live());
            const SheetRecords& live = m_liveRecords[static_cast<std::size_t>(layer)];
            for (std::size_t k = 0; k < std::size(kAllKinds); ++k) {
                const std::vector<CItemBase*> copy = ItemsOf(*Copy().GetBoardSheet(layer), kAllKinds[k].kind);
                for (std::size_t i = 0; i < live[k].size() && i < back[k].size() && i < copy.size(); ++i) {
                    const ItemRecord& a = live[k][i];
                    const ItemRecord& b = back[k][i];
                    if (a.text == b.text && a.bytes == b.bytes)
                        continue;
                    const std::string where =
                        LayerName(layer) + ": " + Describe(*copy[i], kAllKinds[k].name, i) + ": ";
                    if (a.bytes != b.bytes) {
                        std::size_t at = 0;
                        while (at < a.bytes.size() && at < b.bytes.size() && a.bytes[at] == b.bytes[at])
                            ++at;
                        found.Add(where + platform::Format("its record (%zu bytes) reads back as another from byte %zu",
                                                           a.bytes.size(), at));
                    } else {
                        const auto [lineA, lineB] = FirstDifferentLine(a.text, b.text);
                        found.Add(where + "its item text \"" + lineA + "\" reads back as \"" + lineB + "\"");
                    }
                }
            }
        }
    }

    // Each live item's bounds are those a fresh open measures, to the last bit: contact tests and
    // the sheets' indexes work on them, and a tangent contact turns on the last bits. A part's
    // bounds are left out: they cover the layers the view shows, which are not the board's.
    void CompareBounds()
    {
        Findings found(m_out);
        for (int layer = 0; layer <= LAYER_MAX; ++layer)
            for (const KindName& kind : kAllKinds) {
                if (kind.kind == KIND_PART)
                    continue;
                const std::vector<CItemBase*> live = ItemsOf(*Live().GetBoardSheet(layer), kind.kind);
                const std::vector<CItemBase*> copy = ItemsOf(*Copy().GetBoardSheet(layer), kind.kind);
                for (std::size_t i = 0; i < live.size() && i < copy.size(); ++i) {
                    const CDRect a = live[i]->GetBoundingRect(), b = copy[i]->GetBoundingRect();
                    if (!SameBound(a.left, b.left) || !SameBound(a.top, b.top) || !SameBound(a.right, b.right) ||
                        !SameBound(a.bottom, b.bottom))
                        found.Add(platform::Format(
                            "%s: %s has bounds (%.17g, %.17g)-(%.17g, %.17g), a fresh open measures "
                            "(%.17g, %.17g)-(%.17g, %.17g)",
                            LayerName(layer).c_str(), Describe(*copy[i], kind.name, i).c_str(), a.left, a.top,
                            a.right, a.bottom, b.left, b.top, b.right, b.bottom));
                }
            }
    }

    // Every hole's plated mark is what a fresh open computes (before the rebuild, whose per-layer
    // ids mark holes of their own accord).
    void ComparePlating()
    {
        m_copy->Holes().FindBoardPlating();
        Findings found(m_out);
        auto compare = [&](CItemBase& live, CItemBase& copy, const std::string& where) {
            const int mark = live.GetType() & HOLE_THROUGH, fresh = copy.GetType() & HOLE_THROUGH;
            if (mark != fresh)
                found.Add(platform::Format("%s: plated mark %d, a fresh open computes %d", where.c_str(),
                                           mark ? 1 : 0, fresh ? 1 : 0));
        };
        for (int layer = 0; layer < LAYER_MAX; ++layer) {
            const std::vector<CItemBase*> live = ItemsOf(*Live().GetBoardSheet(layer), KIND_HOLE);
            const std::vector<CItemBase*> copy = ItemsOf(*Copy().GetBoardSheet(layer), KIND_HOLE);
            for (std::size_t i = 0; i < live.size(); ++i)
                compare(*live[i], *copy[i], LayerName(layer) + ": " + Describe(*copy[i], "hole", i));
        }
        const auto live = PartHolesOf(*Live().GetBoardSheet(LAYER_MAX));
        const auto copy = PartHolesOf(*Copy().GetBoardSheet(LAYER_MAX));
        for (std::size_t i = 0; i < live.size() && i < copy.size(); ++i)
            compare(*live[i].second, *copy[i].second,
                    "part " + live[i].first->GetRefName() + ": " + Describe(*copy[i].second, "hole", i));
    }

    void CompareDistinctIds()
    {
        Findings found(m_out);
        CSheet& viaParts = *Live().GetBoardSheet(LAYER_MAX);
        CSheet& copyViaParts = *Copy().GetBoardSheet(LAYER_MAX);
        for (const KindName& kind : {KindName{KIND_PART, "part"}, KindName{KIND_VIA, "via"}}) {
            const std::vector<CItemBase*> live = ItemsOf(viaParts, kind.kind);
            const std::vector<CItemBase*> copy = ItemsOf(copyViaParts, kind.kind);
            std::unordered_map<std::uint32_t, std::size_t> first;
            for (std::size_t i = 0; i < live.size(); ++i) {
                const std::uint32_t id = live[i]->GetID();
                if (id == 0)
                    continue;
                const auto [at, added] = first.emplace(id, i);
                if (!added)
                    found.Add(platform::Format("%s and %s carry the same id %s", Name(kind, copy, at->second).c_str(),
                                               Name(kind, copy, i).c_str(), Hex(id).c_str()));
            }
        }
    }

    static std::string Name(const KindName& kind, const std::vector<CItemBase*>& copy, std::size_t i)
    {
        if (kind.kind == KIND_PART)
            return "part #" + std::to_string(i) + " " + static_cast<CPart*>(copy[i])->GetRefName();
        return Describe(*copy[i], kind.name, i);
    }

    // The copper of each wiring layer, matched between the board and the rebuilt copy.
    void GatherPieces()
    {
        const LayerStack& stack = Live().GetLayerStack();
        CSheet& vias = *Live().GetBoardSheet(LAYER_MAX);
        CSheet& copyVias = *Copy().GetBoardSheet(LAYER_MAX);
        m_pieces.assign(stack.wireLayers.size(), {});
        for (std::size_t w = 0; w < stack.wireLayers.size(); ++w) {
            const int layer = stack.wireLayers[w];
            const int wLayer = static_cast<int>(w) + 1;
            std::vector<Piece>& pieces = m_pieces[w];
            auto add = [&](const std::vector<CItemBase*>& live, const std::vector<CItemBase*>& copy,
                           const char* kind, const std::string& prefix) {
                for (std::size_t i = 0; i < live.size(); ++i)
                    pieces.push_back(Piece{live[i], copy[i], prefix + Describe(*copy[i], kind, i),
                                           IdOnLayer(*live[i], wLayer), IdOnLayer(*copy[i], wLayer)});
            };
            if (layer < 0 || layer >= LAYER_MAX)
                continue;
            for (const KindName& kind : kLayerCopper)
                add(ItemsOf(*Live().GetBoardSheet(layer), kind.kind), ItemsOf(*Copy().GetBoardSheet(layer), kind.kind),
                    kind.name, "");
            add(ItemsOf(vias, KIND_VIA), ItemsOf(copyVias, KIND_VIA), "via", "");
            for (int index = 0; CSheet* holes = Live().GetHoleSheet(index); ++index)
                if (CSheet* copyHoles = Copy().GetHoleSheet(index))
                    add(ItemsOf(*holes, KIND_HOLE), ItemsOf(*copyHoles, KIND_HOLE), "hole",
                        "layer " + std::to_string(holes->GetLayerNo()) + " ");
        }
    }

    std::string WiringName(std::size_t w) const
    {
        return platform::Format("layer %d (wiring %zu)", m_live.GetBoard().GetLayerStack().wireLayers[w], w + 1);
    }

    // Two pieces of copper share an id exactly when they touch: compared as partitions.
    void ComparePartition()
    {
        Findings found(m_out);
        // Once any layer holds groups every layer does (a layer whose only copper is a via that
        // touches nothing there included): only a board never grouped keeps its copper without ids.
        bool grouped = false;
        for (const std::uint8_t layer : Live().GetLayerStack().wireLayers)
            if (layer < LAYER_MAX && !Live().GetBoardSheet(layer)->NetLines().IsEmpty())
                grouped = true;
        for (std::size_t w = 0; w < m_pieces.size(); ++w) {
            const std::vector<Piece>& pieces = m_pieces[w];
            // By the step's end a piece left without an id is copper the grouping pass did not see.
            const int layer = Live().GetLayerStack().wireLayers[w];
            CSheet* sheet = layer >= 0 && layer < LAYER_MAX ? Live().GetBoardSheet(layer) : nullptr;
            if (sheet && !sheet->IsNega() && sheet->GetWLayer() != 0 && grouped)
                for (const Piece& piece : pieces)
                    if (piece.copyId != 0 && piece.liveId == 0)
                        found.Add(WiringName(w) + ": " + piece.where + " carries no id where a rebuild gives " +
                                  Hex(piece.copyId));
            std::map<std::uint32_t, std::vector<std::size_t>> byRebuilt, byLive;
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                if (pieces[i].copyId != 0)
                    byRebuilt[pieces[i].copyId].push_back(i);
                if (pieces[i].liveId != 0)
                    byLive[pieces[i].liveId].push_back(i);
            }
            // A set of touching copper carries one id (or none yet, as a board never grouped).
            for (const auto& [rebuilt, members] : byRebuilt) {
                std::map<std::uint32_t, std::size_t> ids;
                for (std::size_t i : members)
                    ids.emplace(pieces[i].liveId, i);
                if (ids.size() < 2)
                    continue;
                std::string text = WiringName(w) + ": touching copper carries different ids:";
                for (const auto& [id, i] : ids)
                    text += " " + pieces[i].where + " id " + Hex(id) + ";";
                found.Add(text);
            }
            // An id is carried by copper that touches, and only where a rebuild gives one.
            for (const auto& [id, members] : byLive) {
                std::map<std::uint32_t, std::size_t> sets;
                for (std::size_t i : members) {
                    if (pieces[i].copyId == 0)
                        found.Add(WiringName(w) + ": " + pieces[i].where + " carries id " + Hex(id) +
                                  " where a rebuild gives none");
                    else
                        sets.emplace(pieces[i].copyId, i);
                }
                if (sets.size() < 2)
                    continue;
                std::string text = WiringName(w) + ": id " + Hex(id) + " is carried by copper that does not touch:";
                for (const auto& [rebuilt, i] : sets)
                    text += " " + pieces[i].where + ";";
                found.Add(text);
            }
        }
    }

    // Each copper group holds exactly the copper of its id, and no two groups of a layer share one.
    void CompareGroups()
    {
        Findings found(m_out);
        const LayerStack& stack = Live().GetLayerStack();
        for (std::size_t w = 0; w < m_pieces.size(); ++w) {
            const int layer = stack.wireLayers[w];
            if (layer < 0 || layer >= LAYER_MAX)
                continue;
            const int wLayer = static_cast<int>(w) + 1;
            CSheet& sheet = *Live().GetBoardSheet(layer);
            platform::AddressMap<const CItemBase*, const Piece*> pieceOf;
            for (const Piece& piece : m_pieces[w])
                pieceOf.emplace(piece.live, &piece);
            std::unordered_map<std::uint32_t, CNetLine*> groupOf;
            for (auto pos = sheet.GetFirstNetLinePos(); pos;) {
                CNetLine* group = sheet.GetNextNetLine(pos);
                const std::uint32_t id = group->GetID();
                if (!groupOf.emplace(id, group).second)
                    found.Add(WiringName(w) + ": two copper groups carry the id " + Hex(id));
                std::size_t foreign = 0;
                for (CItemBase* member : Members(*group)) {
                    const auto piece = pieceOf.find(member);
                    if (piece == pieceOf.end()) {
                        ++foreign;
                        continue;
                    }
                    if (IdOnLayer(*member, wLayer) != id)
                        found.Add(WiringName(w) + ": the group " + Hex(id) + " holds " + piece->second->where +
                                  " whose id is " + Hex(IdOnLayer(*member, wLayer)));
                }
                if (Members(*group).empty())
                    found.Add(WiringName(w) + ": the group " + Hex(id) + " holds no copper");
                if (foreign != 0)
                    found.Add(platform::Format("%s: the group %s holds %zu items that are not on the board",
                                               WiringName(w).c_str(), Hex(id).c_str(), foreign));
            }
            for (const Piece& piece : m_pieces[w]) {
                if (piece.liveId == 0)
                    continue;
                const auto group = groupOf.find(piece.liveId);
                if (group == groupOf.end())
                    found.Add(WiringName(w) + ": " + piece.where + " carries id " + Hex(piece.liveId) +
                              " but no copper group has it");
                else if (!group->second->HasItem(piece.live))
                    found.Add(WiringName(w) + ": " + piece.where + " is missing from its copper group " +
                              Hex(piece.liveId));
            }
        }
    }

    // Drills of the hole layers and vias carry own ids as the rebuild gives them: distinct, and one
    // on each that carries ids on its layers.
    void CompareOwnIds()
    {
        Findings found(m_out);
        const std::size_t wirings = m_pieces.size();
        auto grouped = [wirings](auto& drill) {
            for (std::size_t w = 0; w < wirings; ++w)
                if (drill.GetLayerID(static_cast<int>(w) + 1) != 0)
                    return true;
            return false;
        };
        std::unordered_map<std::uint32_t, std::string> first;
        for (int index = 0; CSheet* holes = Live().GetHoleSheet(index); ++index) {
            CSheet* copyHoles = Copy().GetHoleSheet(index);
            if (!copyHoles)
                continue;
            const std::vector<CItemBase*> live = ItemsOf(*holes, KIND_HOLE);
            const std::vector<CItemBase*> copy = ItemsOf(*copyHoles, KIND_HOLE);
            for (std::size_t i = 0; i < live.size() && i < copy.size(); ++i) {
                CHole& hole = *static_cast<CHole*>(live[i]);
                const std::string where =
                    "layer " + std::to_string(holes->GetLayerNo()) + " " + Describe(*copy[i], "hole", i);
                if (hole.GetID() == 0) {
                    if (grouped(hole) && copy[i]->GetID() != 0)
                        found.Add(where + " carries ids on its layers but no own id");
                    continue;
                }
                const auto [at, added] = first.emplace(hole.GetID(), where);
                if (!added)
                    found.Add(at->second + " and " + where + " carry the same own id " + Hex(hole.GetID()));
            }
        }
        const std::vector<CItemBase*> vias = ItemsOf(*Live().GetBoardSheet(LAYER_MAX), KIND_VIA);
        const std::vector<CItemBase*> copyVias = ItemsOf(*Copy().GetBoardSheet(LAYER_MAX), KIND_VIA);
        for (std::size_t i = 0; i < vias.size() && i < copyVias.size(); ++i) {
            CVia& via = *static_cast<CVia*>(vias[i]);
            if (grouped(via) && via.GetID() == 0 && copyVias[i]->GetID() != 0)
                found.Add(Describe(*copyVias[i], "via", i) + " carries ids on its layers but no own id");
        }
    }

    // The terminals of the parts on the board, by what they are called.
    platform::AddressMap<const CTer*, std::string> TerminalNames()
    {
        platform::AddressMap<const CTer*, std::string> names;
        for (const auto& [part, ter] : TerminalsOf(*Live().GetBoardSheet(LAYER_MAX)))
            names.emplace(ter, "part " + part->GetRefName() + " terminal " + ter->GetNo());
        return names;
    }

    // A group holds the terminals linked to it, each a terminal of a part on the board, once; a
    // terminal is linked only to groups that hold it. (Which groups they are is the rebuild's to
    // say: CompareTerminals.)
    void CompareGroupTerminals()
    {
        Findings found(m_out);
        const platform::AddressMap<const CTer*, std::string> names = TerminalNames();
        platform::AddressMap<const CNetLine*, platform::AddressSet<const CTer*>> held;
        const LayerStack& stack = Live().GetLayerStack();
        for (std::size_t w = 0; w < m_pieces.size(); ++w) {
            const int layer = stack.wireLayers[w];
            if (layer < 0 || layer >= LAYER_MAX)
                continue;
            CSheet& sheet = *Live().GetBoardSheet(layer);
            for (auto pos = sheet.GetFirstNetLinePos(); pos;) {
                CNetLine* group = sheet.GetNextNetLine(pos);
                platform::AddressSet<const CTer*>& terminals = held[group];
                const std::string name = WiringName(w) + ": the group " + Hex(group->GetID());
                for (POSITION t = group->GetFirstTerPos(); t;) {
                    // Compared by address only: a terminal of no part on the board may be freed.
                    const CTer* ter = group->GetNextTer(t);
                    const auto named = names.find(ter);
                    if (named == names.end()) {
                        found.Add(name + " holds a terminal of no part on the board");
                        continue;
                    }
                    if (!terminals.insert(ter).second) {
                        found.Add(name + " holds " + named->second + " twice");
                        continue;
                    }
                    bool linked = false;
                    CTer& own = const_cast<CTer&>(*ter);
                    for (CTer::NetLinePos link = own.GetFirstNetLinePos(); link && !linked;)
                        linked = own.GetNextNetLine(link) == group;
                    if (!linked)
                        found.Add(name + " holds " + named->second + ", which is not linked to it");
                }
            }
        }
        for (const auto& [part, ter] : TerminalsOf(*Live().GetBoardSheet(LAYER_MAX)))
            for (CTer::NetLinePos link = ter->GetFirstNetLinePos(); link;) {
                CNetLine* group = ter->GetNextNetLine(link);
                const auto terminals = held.find(group);
                if (terminals == held.end())
                    found.Add(names.at(ter) + " is linked to a group of no wiring layer of the board");
                else if (terminals->second.count(ter) == 0)
                    found.Add(names.at(ter) + " is linked to " + WiringName(WiringOf(*group)) + " group " +
                              Hex(group->GetID()) + ", which does not hold it");
            }
    }

    // A group's copper members (its terminals aside).
    static std::vector<CItemBase*> Members(CNetLine& group)
    {
        std::vector<CItemBase*> members;
        for (auto pos = group.GetFirstLinePos(); pos;)
            members.push_back(group.GetNextLine(pos));
        for (auto pos = group.GetFirstArcPos(); pos;)
            members.push_back(group.GetNextArc(pos));
        for (auto pos = group.GetFirstLandPos(); pos;)
            members.push_back(group.GetNextLand(pos));
        for (auto pos = group.GetFirstSurPos(); pos;)
            members.push_back(group.GetNextSur(pos));
        for (auto pos = group.GetFirstTextPos(); pos;)
            members.push_back(group.GetNextText(pos));
        for (auto pos = group.GetFirstViaPos(); pos;)
            members.push_back(group.GetNextVia(pos));
        for (auto pos = group.GetFirstHolePos(); pos;)
            members.push_back(group.GetNextHole(pos));
        return members;
    }

    // Where a group lies, the same for a live group and the rebuilt one: its layer and the first
    // piece of copper (in list order) of the rebuilt group.
    std::string GroupName(std::size_t w, std::uint32_t rebuiltId) const
    {
        for (const Piece& piece : m_pieces[w])
            if (piece.copyId == rebuiltId && rebuiltId != 0)
                return WiringName(w) + " copper of " + piece.where;
        return WiringName(w) + " group " + Hex(rebuiltId);
    }

    // The groups a live terminal is linked to, by where they lie (on the wiring layers compared).
    std::set<std::string> LiveLinks(CTer& ter, const std::function<bool(std::size_t)>& compared)
    {
        std::set<std::string> links;
        for (CTer::NetLinePos pos = ter.GetFirstNetLinePos(); pos;) {
            CNetLine* group = ter.GetNextNetLine(pos);
            const std::size_t w = WiringOf(*group);
            if (w < m_pieces.size() && !compared(w))
                continue;
            if (w >= m_pieces.size()) {
                links.insert("a group of no wiring layer");
                continue;
            }
            const Piece* first = nullptr;
            for (const Piece& piece : m_pieces[w])
                if (group->HasItem(piece.live)) {
                    first = &piece;
                    break;
                }
            links.insert(first ? GroupName(w, first->copyId)
                               : WiringName(w) + " group " + Hex(group->GetID()) + " (no copper on the board)");
        }
        return links;
    }

    std::set<std::string> RebuiltLinks(CTer& ter, const std::function<bool(std::size_t)>& compared)
    {
        std::set<std::string> links;
        for (CTer::NetLinePos pos = ter.GetFirstNetLinePos(); pos;) {
            CNetLine* group = ter.GetNextNetLine(pos);
            const std::size_t w = WiringOf(*group);
            if (w < m_pieces.size() && !compared(w))
                continue;
            links.insert(w < m_pieces.size() ? GroupName(w, group->GetID()) : "a group of no wiring layer");
        }
        return links;
    }

    std::size_t WiringOf(const CNetLine& group) const
    {
        return static_cast<std::size_t>(group.GetWLayer() - 1);
    }

    static std::string Join(const std::set<std::string>& links)
    {
        if (links.empty())
            return "none";
        std::string text;
        for (const std::string& link : links)
            text += (text.empty() ? "" : ", ") + link;
        return text;
    }

    // Terminal links as a rebuild makes them, the net-line mark that follows a terminal's links,
    // and, while nets are in use, the net id the binding gives. A rebuild groups the copper and
    // links the terminals with nets on or off; a layer the board holds no groups of (a board
    // never grouped, as nets off leave a file saved without them) is not compared.
    void CompareTerminals()
    {
        Findings found(m_out);
        const bool netsInUse = m_live.Nets().IsNetsOn() && !Live().GetNets().empty();
        const LayerStack& stack = Live().GetLayerStack();
        const std::function<bool(std::size_t)> compared = [&](std::size_t w) {
            if (netsInUse)
                return true;
            const int layer = stack.wireLayers[w];
            return layer >= 0 && layer < LAYER_MAX && Live().GetBoardSheet(layer)->GetNetLineCount() != 0;
        };
        const std::vector<CItemBase*> liveParts = ItemsOf(*Live().GetBoardSheet(LAYER_MAX), KIND_PART);
        const std::vector<CItemBase*> copyParts = ItemsOf(*Copy().GetBoardSheet(LAYER_MAX), KIND_PART);
        std::vector<std::pair<CPart*, CTer*>> live, copy;
        // A part whose terminals a fresh open reads otherwise is said so; its terminals are not
        // compared one by one.
        for (std::size_t p = 0; p < liveParts.size(); ++p) {
            CPart& part = *static_cast<CPart*>(liveParts[p]);
            CPart& copyPart = *static_cast<CPart*>(copyParts[p]);
            const int count = part.GetKindCount(KIND_TER), copyCount = copyPart.GetKindCount(KIND_TER);
            if (count != copyCount) {
                found.Add(platform::Format("part #%zu %s: %d terminals on the board, %d when opened afresh", p,
                                           part.GetRefName().c_str(), count, copyCount));
                continue;
            }
            for (POSITION pos = part.GetFirstTerPos(), at = copyPart.GetFirstTerPos(); pos && at;) {
                live.emplace_back(&part, part.GetNextTer(pos));
                copy.emplace_back(&copyPart, copyPart.GetNextTer(at));
            }
        }
        for (std::size_t i = 0; i < live.size() && i < copy.size(); ++i) {
            CTer& ter = *live[i].second;
            const std::string name = "part " + live[i].first->GetRefName() + " terminal " + ter.GetNo();
            // The mark says whether the terminal has links, as a fresh open sets it.
            const int mark = (ter.GetType() & TER_HAS_NETLINE) != 0 ? 1 : 0;
            const int linked = ter.IsNetEmpty() ? 0 : 1;
            if (mark != linked)
                found.Add(name + platform::Format(": net-line mark %d, its links say %d", mark, linked));
            const std::set<std::string> now = LiveLinks(ter, compared);
            const std::set<std::string> rebuilt = RebuiltLinks(*copy[i].second, compared);
            if (now != rebuilt)
                found.Add(name + ": linked to " + Join(now) + "; a rebuild links " + Join(rebuilt));
            if (netsInUse && ter.GetNetID() != copy[i].second->GetNetID())
                found.Add(name + platform::Format(": net id %d, the binding gives %d",
                                                  static_cast<int>(ter.GetNetID()),
                                                  static_cast<int>(copy[i].second->GetNetID())));
        }
    }

    // The rubber lines, once made for the board as it stands, are those of the rebuild.
    void CompareRubberLines()
    {
        if (!m_live.Nets().IsNetsOn() || Live().GetNets().empty() || !m_live.Nets().AreLinesCurrent())
            return;
        // The bounds the views repaint are those of every net's lines (none while no placed part
        // binds a node).
        CDRect bounds;
        for (const auto& net : Live().GetNets())
            bounds |= net->GetBoundingRect();
        const CDRect& kept = m_live.Nets().GetRubberRect();
        if (!kept.IsRectNull() && bounds != kept)
            Findings(m_out).Add(platform::Format("bounds of the rubber lines %g,%g-%g,%g; the nets' lines span %g,%g-%g,%g",
                                                 kept.left, kept.top, kept.right, kept.bottom, bounds.left,
                                                 bounds.top, bounds.right, bounds.bottom));
        const std::string now = BoardConsistency::RubberLineText(Live());
        const std::string rebuilt = BoardConsistency::RubberLineText(Copy());
        if (now == rebuilt)
            return;
        Findings found(m_out);
        std::istringstream a(now), b(rebuilt);
        std::string lineA, lineB;
        while (true) {
            const bool moreA = static_cast<bool>(std::getline(a, lineA));
            const bool moreB = static_cast<bool>(std::getline(b, lineB));
            if (!moreA && !moreB)
                break;
            if (moreA && moreB && lineA == lineB)
                continue;
            found.Add("rubber lines of net " + (moreA ? lineA : std::string("(none)")) + "; a rebuild gives " +
                      (moreB ? lineB : std::string("(none)")));
        }
    }

    // The part list the lines were made from, once made for the board as it stands (the binding
    // follows it from what the steps logged), lists what a walk of the board lists, in its order.
    void CompareListedParts()
    {
        const std::vector<CPart*>& kept = Live().GetPartList();
        if (!m_live.Nets().IsNetsOn() || Live().GetNets().empty() || !m_live.Nets().AreLinesCurrent() ||
            kept.empty())
            return;
        const std::vector<CPart*> walked = PlacedParts::ListPlaced(*Live().GetBoardSheet(LAYER_MAX), false);
        if (kept == walked)
            return;
        std::size_t at = 0;
        while (at < kept.size() && at < walked.size() && kept[at] == walked[at])
            ++at;
        // A part the list holds but the board does not may be freed: only the walk's are read.
        auto name = [&](const std::vector<CPart*>& list, std::size_t i) {
            if (i >= list.size())
                return std::string("(end)");
            if (std::find(walked.begin(), walked.end(), list[i]) == walked.end())
                return std::string("(a part not on the board as listed)");
            return "\"" + list[i]->GetRefName() + "\"";
        };
        Findings(m_out).Add(platform::Format("part list of %d parts, at %d ", static_cast<int>(kept.size()),
                                             static_cast<int>(at)) +
                            name(kept, at) + platform::Format("; a walk of the board lists %d parts, at %d ",
                                                               static_cast<int>(walked.size()), static_cast<int>(at)) +
                            name(walked, at));
    }

    CVELTADoc& m_live;
    std::ostringstream& m_out;
    std::unique_ptr<CVELTADoc> m_copy;
    std::vector<SheetRecords> m_liveRecords;  // per layer, the live items' records
    std::vector<std::vector<Piece>> m_pieces; // per wiring position
};

} // namespace consistency

std::string BoardConsistency::Differences() const
{
    std::ostringstream out;
    // The copy and its rebuild move terminals of their own, which the board checked never sees.
    const CNetLine::MovesPutBack ownMovesOnly;
    consistency::Comparison(m_doc, out).Run();
    return out.str();
}

bool BoardConsistency::AfterStep(CVELTADoc& doc)
{
    // Items a live selection holds are off the board until it ends; its end runs the check.
    if (!doc.Select().IsSelectionEmpty())
        return true;
    const std::string found = BoardConsistency(doc).Differences();
    if (found.empty())
        return true;
    platform::CheckFailure::Report("The board's derived state differs from a rebuild (" + doc.GetDocTitle() +
                                   "):\n" + found);
    return false;
}

void BoardConsistency::RebuildFromScratch(CVELTADoc& doc)
{
    Board& board = doc.GetBoard();
    for (std::uint8_t layer : board.GetLayerStack().wireLayers)
        CopperGroups(*board.GetBoardSheet(layer)).ResetNetID();
    for (int index = 0; CSheet* holes = board.GetHoleSheet(index); ++index)
        CopperGroups(*holes).ResetNetID();
    CopperGroups(*board.GetBoardSheet(LAYER_MAX)).ResetNetID();
    // The groups are made whether or not nets are in use; the lines only while they are (making
    // the lines makes the groups of copper still without one, which is none by then).
    doc.Parts().BuildPartList(false);
    for (std::uint8_t layer : board.GetLayerStack().wireLayers)
        CopperGroups(*board.GetBoardSheet(layer)).MakeRubberGroup();
    doc.Nets().MakeRubberLines();
}

std::string BoardConsistency::RubberLineText(const Board& board)
{
    std::ostringstream out;
    for (const auto& net : board.GetNets()) {
        out << net->GetNetName() << ":";
        for (const auto& line : net->GetRubberLines())
            out << " (" << line->fromPoint.x << "," << line->fromPoint.y << ")-(" << line->toPoint.x << ","
                << line->toPoint.y << ")";
        out << "\n";
    }
    return out.str();
}
