// The terminals and vias of a part by id: terminal numbers, via numbers and through-hole flags,
// the terminals' net ids and their links to the board's copper groups.

#include "model/items/PartTerminals.h"

#include "model/items/Part.h"
#include "model/items/Ter.h"
#include "model/items/Via.h"
#include "model/services/DocumentServices.h"
#include "platform/Archive.h"
#include "platform/J.h"

#include <cstddef>

// Forwards to the part's own list of that kind. GetTer, GetVia and both net-id resets read their
// items through it.
CItemList& PartTerminals::List(int kind)
{
    return *m_part.ListOf(kind);
}

// Matches a terminal's own id first, then the id kept by its number text. A match there also
// stamps that id on the terminal, so later lookups hit the first loop. Gives null when neither
// matches.
CTer* PartTerminals::GetTer(unsigned id)
{
    for (CItemBase* item : List(KIND_TER))
        if (item->GetID() == id)
            return static_cast<CTer*>(item);
    // An id reset leaves the number texts with the ids the terminals had: they repair them.
    for (CItemBase* item : List(KIND_TER)) {
        CTer* ter = static_cast<CTer*>(item);
        if (ter->GetNoText()->GetID() == id) {
            ter->SetID(id);
            return ter;
        }
    }
    return nullptr;
}

// An unknown id gives an empty name.
std::string PartTerminals::GetTerName(int id)
{
    CTer* ter = GetTer(static_cast<unsigned>(id));
    return ter ? ter->GetNo() : std::string();
}

void PartTerminals::SetTerName(int id, const std::string& number)
{
    CTer* ter = GetTer(static_cast<unsigned>(id));
    if (!ter)
        return;
    ter->GetNoText()->SetName(number);
    ter->GetNoText()->SetParent(ter);
}

CVia* PartTerminals::GetVia(unsigned id)
{
    for (CItemBase* item : List(KIND_VIA))
        if (item->GetID() == id)
            return static_cast<CVia*>(item);
    return nullptr;
}

int PartTerminals::GetTerViaNo(int id)
{
    CVia* via = GetVia(static_cast<unsigned>(id));
    // A missing via reads as number 0.
    return via ? via->GetViaNo() : 0;
}

bool PartTerminals::IsViaTH(int id, int layer)
{
    CVia* via = GetVia(static_cast<unsigned>(id));
    // A via is through on a layer when it carries a wire there. A missing via counts as not
    // through.
    return via && via->CheckWire(layer) != 0;
}

void PartTerminals::SetViaTH(int id, int layer, int on)
{
    CVia* via = GetVia(static_cast<unsigned>(id));
    if (!via)
        return;
    // Turning on sets the layer's wire with value 0, and turning off clears it. An unknown id is
    // ignored.
    if (on)
        via->SetWire(layer, 0);
    else
        via->ResetWire(layer);
}

void PartTerminals::ResetTerDisNetID()
{
    for (CItemBase* item : List(KIND_TER)) {
        CTer* ter = static_cast<CTer*>(item);
        ter->SetNetID(0);
        ter->SetNetCondition(0);
    }
}

// groups holds runs, each a new id, then the old ids it replaces, closed by 0. Example: {7, 3, 5,
// 0, 9, 2, 0} moves terminals with net id 3 or 5 to 7, and those with 2 to 9.
void PartTerminals::ResetTerDisNetID(const std::vector<std::uint32_t>* groups)
{
    if (!groups)
        return;
    const std::vector<std::uint32_t>& g = *groups;
    CItemList& ters = List(KIND_TER);
    std::size_t i = 0;
    while (i < g.size()) {
        const std::uint32_t newId = g[i++];
        for (; i < g.size() && g[i] != 0; ++i)
            for (CItemBase* item : ters) {
                CTer* ter = static_cast<CTer*>(item);
                if (ter->GetNetID() == g[i])
                    ter->SetNetID(newId);
            }
        ++i; // the run's terminating 0
    }
}

// ---------------------------------------------------------------------------------------------
// Terminal links to copper groups

void PartTerminals::SetTerNetLine(CArchive& ar)
{
    // Without a document the counts and ids are still read, which keeps the archive in step, but
    // no groups get linked.
    DocumentServices* doc = dynamic_cast<DocumentServices*>(ar.GetDocument());
    for (CItemBase* item : List(KIND_TER)) {
        CTer* ter = static_cast<CTer*>(item);
        if (!ter->IsNetLineHave())
            continue;
        std::int32_t count = 0;
        ar >> count;
        // Only flagged terminals store a count and then that many 32-bit ids. The count is checked
        // against the bytes left, four per id, before any id is read. Ids with no matching group
        // are skipped.
        if (count < 0)
            throw ArchiveError(ArchiveError::BadFormat, _J("部品の銅箔グループ数が不正です"));
        if (static_cast<std::size_t>(count) > ar.Remaining() / 4)
            throw ArchiveError(ArchiveError::EndOfFile, _J("部品の銅箔グループ情報が途中で終わっています"));
        for (std::int32_t i = 0; i < count; ++i) {
            std::int32_t id = 0;
            ar >> id;
            if (CNetLine* group = doc ? doc->FindNetLine(id) : nullptr)
                ter->AddTailNetLine(group);
        }
    }
}

// Merges the groups into the first one. A terminal that held any other group loses it and gains
// the first, unless it already had it. A null or empty list does nothing.
void PartTerminals::ChangeTerNetLine(std::vector<CNetLine*>* groups)
{
    if (!groups || groups->empty())
        return;
    CNetLine* first = groups->front();
    for (CItemBase* item : List(KIND_TER)) {
        CTer* ter = static_cast<CTer*>(item);
        bool lost = false;
        for (std::size_t i = 1; i < groups->size(); ++i)
            if ((*groups)[i] != first && ter->FindNetLine((*groups)[i])) {
                ter->RemoveNetLine((*groups)[i]);
                lost = true;
            }
        if (lost && !ter->FindNetLine(first))
            ter->AddTailNetLine(first);
    }
}
