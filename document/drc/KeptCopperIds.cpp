#include "document/drc/KeptCopperIds.h"

#include "document/board/Board.h"
#include "model/items/Hole.h"
#include "model/items/Part.h"
#include "model/items/Ter.h"
#include "model/items/Via.h"
#include "model/net/NetLine.h"
#include "model/sheet/CopperGroups.h"
#include "model/sheet/Sheet.h"
#include "platform/AddressHash.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

KeptCopperIds::KeptCopperIds(Board& board) : m_board(board)
{
    CSheet& viaParts = *m_board.GetBoardSheet(LAYER_MAX);
    std::vector<CSheet*> sheets = WiringSheets();
    for (CSheet* sheet : sheets) {
        LayerGroups& layer = m_groups.emplace_back(LayerGroups{sheet, {}});
        for (auto pos = sheet->NetLines().GetHeadPosition(); pos;) {
            CNetLine* group = sheet->NetLines().GetNext(pos);
            Group& kept = layer.groups.emplace_back(Group{group->GetID(), {}});
            group->VisitMembers([&kept](CItemBase* member, CItemBase*) {
                kept.members.push_back(member);
                return true;
            });
        }
    }
    for (CSheet* sheet : sheets)
        for (int kind : kOwnIdKinds)
            for (POSITION pos = sheet->GetFirstItemPos(kind); pos;) {
                CItemBase* item = sheet->GetNextItem(kind, pos);
                m_ids.push_back({sheet->GetLayerNo(), item, item->GetID()});
            }
    // The check takes the ids (and with them the plated marks) of the holes of every sheet it
    // groups afresh: the hole sheets and the wiring layers, which may hold holes too.
    // The check clears every id of a hole sheet, its other items' too (a track moved there from a
    // wiring layer keeps the id it had): they come back as they were.
    for (CSheet* holes : HoleSheets())
        if (std::find(sheets.begin(), sheets.end(), holes) == sheets.end()) {
            for (int kind : kOwnIdKinds)
                for (POSITION pos = holes->GetFirstItemPos(kind); pos;) {
                    CItemBase* item = holes->GetNextItem(kind, pos);
                    m_ids.push_back({holes->GetLayerNo(), item, item->GetID()});
                }
            sheets.push_back(holes);
        }
    for (CSheet* sheet : sheets)
        for (POSITION pos = sheet->GetFirstHolePos(); pos;)
            KeepDrill(sheet->GetLayerNo(), sheet->GetNextHole(pos));
    sheets.push_back(&viaParts);
    for (CSheet* sheet : sheets)
        m_counters.emplace_back(sheet, sheet->GetNetIDCounter());
    for (POSITION pos = viaParts.GetFirstViaPos(); pos;)
        KeepDrill(LAYER_MAX, viaParts.GetNextVia(pos));
    for (POSITION pos = viaParts.GetFirstPartPos(); pos;) {
        CPart* part = viaParts.GetNextPart(pos);
        m_ids.push_back({LAYER_MAX, part, part->GetID()});
        for (POSITION p = part->GetFirstViaPos(); p;)
            KeepDrill(LAYER_MAX, part->GetNextVia(p));
        for (POSITION p = part->GetFirstHolePos(); p;)
            KeepDrill(LAYER_MAX, part->GetNextHole(p));
        std::size_t index = 0;
        for (POSITION p = part->GetFirstTerPos(); p; ++index) {
            CTer* ter = part->GetNextTer(p);
            Terminal kept{part, index, ter->GetType() & TER_NET_ON, {}};
            for (CTer::NetLinePos link = ter->GetFirstNetLinePos(); link;)
                kept.groups.push_back(ter->GetNextNetLine(link)->GetID());
            m_terminals.push_back(std::move(kept));
        }
    }
    m_partList = m_board.GetPartList();
}

void KeptCopperIds::KeepDrill(int layer, CItemBase* item)
{
    Drill drill{layer, item, item->GetID(), {}, item->GetType()};
    for (std::size_t k = 0; k < kLayers; ++k) {
        const int layer = static_cast<int>(k) + 1;
        drill.ids[k] = item->GetKind() == KIND_VIA ? static_cast<CVia*>(item)->GetLayerID(layer)
                                                   : static_cast<CHole*>(item)->GetLayerID(layer);
    }
    m_drills.push_back(drill);
}

void KeptCopperIds::RestoreDrill(const Drill& drill)
{
    drill.item->SetID(drill.id);
    for (std::size_t k = 0; k < kLayers; ++k) {
        const int layer = static_cast<int>(k) + 1;
        if (drill.item->GetKind() == KIND_VIA)
            static_cast<CVia*>(drill.item)->SetLayerID(drill.ids[k], layer);
        else
            static_cast<CHole*>(drill.item)->SetLayerID(drill.ids[k], layer);
    }
}

std::vector<CSheet*> KeptCopperIds::WiringSheets()
{
    std::vector<CSheet*> sheets;
    for (std::uint8_t layer : m_board.GetLayerStack().wireLayers)
        if (layer < LAYER_MAX)
            sheets.push_back(m_board.GetBoardSheet(layer));
    return sheets;
}

std::vector<CSheet*> KeptCopperIds::HoleSheets()
{
    std::vector<CSheet*> sheets;
    for (int index = 0; CSheet* holes = m_board.GetHoleSheet(index); ++index)
        sheets.push_back(holes);
    return sheets;
}

void KeptCopperIds::Restore(const std::set<int>& emptied)
{
    // Whatever the check made goes: its groups, the terminals' links to them and its ids.
    const std::vector<CSheet*> wiring = WiringSheets();
    for (CSheet* sheet : wiring)
        CopperGroups(*sheet).ResetNetID();
    for (CSheet* holes : HoleSheets())
        CopperGroups(*holes).ResetNetID();
    CopperGroups(*m_board.GetBoardSheet(LAYER_MAX)).ResetNetID();

    for (const Id& kept : m_ids)
        if (!emptied.count(kept.layer))
            kept.item->SetID(kept.id);
    for (const Drill& drill : m_drills)
        if (!emptied.count(drill.layer))
            RestoreDrill(drill);
    // The groups as they were, in their order, each terminal linked again to the groups it was
    // linked to. A layer the check emptied has only the drills' ids left: they make its groups as
    // opening the board makes them.
    for (const LayerGroups& layer : m_groups) {
        CSheet& sheet = *layer.sheet;
        if (emptied.count(sheet.GetLayerNo())) {
            CopperGroups(sheet).CorrectID2NetLine();
            continue;
        }
        for (const Group& kept : layer.groups) {
            auto group = std::make_unique<CNetLine>(kept.id, sheet.GetWLayer(), sheet.GetType());
            group->AddItems(kept.members);
            sheet.NetLines().AddTail(std::move(group));
        }
    }
    std::vector<CTer*> terminals;
    for (std::size_t first = 0; first < m_terminals.size();) {
        // A part whose terminals were made afresh in another number keeps the new ones as made.
        CPart* part = m_terminals[first].part;
        std::size_t end = first;
        while (end < m_terminals.size() && m_terminals[end].part == part)
            ++end;
        terminals.clear();
        for (POSITION p = part->GetFirstTerPos(); p;)
            terminals.push_back(part->GetNextTer(p));
        for (std::size_t i = first; i < end && terminals.size() == end - first; ++i) {
            CTer* ter = terminals[m_terminals[i].index];
            for (std::uint32_t id : m_terminals[i].groups)
                if (CNetLine* group = m_board.FindNetLine(static_cast<int>(id)))
                    ter->AddTailNetLine(group);
            ter->SetNetCondition(m_terminals[i].netOn);
        }
        first = end;
    }
    for (const auto& [sheet, counter] : m_counters)
        sheet->SetNetIDCounter(counter);
    m_board.GetPartList() = m_partList;
    JoinMarkers(wiring, emptied);
    // A hole's plated mark rides in its type word, which taking an id or joining a group sets: the
    // marks come back last. (The step's end finds them again where the markers joined copper.)
    for (const Drill& drill : m_drills)
        if (!emptied.count(drill.layer) && drill.item->GetKind() == KIND_HOLE)
            drill.item->SetType(drill.type);
}

void KeptCopperIds::RestoreLayer(int layer)
{
    for (const Id& kept : m_ids)
        if (kept.layer == layer)
            kept.item->SetID(kept.id);
    for (const Drill& drill : m_drills)
        if (drill.layer == layer) {
            RestoreDrill(drill);
            // A hole's plated mark rides in its type word (see Restore).
            if (drill.item->GetKind() == KIND_HOLE)
                drill.item->SetType(drill.type);
        }
}

void KeptCopperIds::JoinMarkers(const std::vector<CSheet*>& wiring, const std::set<int>& emptied)
{
    // What the wiring layers hold that was not kept is what the check put there: new copper, which
    // joins the groups it touches as a rebuild groups it. (The items of an emptied layer are gone:
    // a marker may have taken the place in memory of one.)
    platform::AddressSet<const CItemBase*> kept;
    for (const Id& id : m_ids)
        if (!emptied.count(id.layer))
            kept.insert(id.item);
    for (CSheet* sheet : wiring) {
        std::vector<CItemBase*> added;
        for (int kind : kOwnIdKinds)
            for (POSITION pos = sheet->GetFirstItemPos(kind); pos;)
                if (CItemBase* item = sheet->GetNextItem(kind, pos); !kept.count(item))
                    added.push_back(item);
        // A marker that touches the copper only through another marker joins once that one has.
        for (std::size_t before = 0; before != added.size();) {
            before = added.size();
            std::vector<CItemBase*> left;
            for (CItemBase* item : added) {
                CopperGroups(*sheet).JoinAdded(item);
                if (item->GetID() == 0)
                    left.push_back(item);
            }
            added.swap(left);
        }
    }
}
