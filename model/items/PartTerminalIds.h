#pragma once
// The terminal groups of a part: the ids that tie a part's copper to its terminals (1 .. net
// count), the virtual terminals of copper no terminal claims, the through-hole test and the
// per-layer item counts.

#include "model/items/ArcChordFilter.h"
#include "model/sheet/ItemList.h"

#include <cstdint>

class CHole;
class CItemBase;
class CPart;
class DocumentServices;

class PartTerminalIds
{
public:
    explicit PartTerminalIds(CPart& part) : m_part(part) {}

    void ReCalcTerID(DocumentServices* doc);
    // Selection sort of the terminals by CTer::operator<.
    void SortTer();
    void ResetTerID(DocumentServices* doc);
    // Whether the part's copper touches the hole (plated through).
    bool CheckTH(CHole* hole, DocumentServices* doc);
    // Marks every hole of the part plated through or not, by CheckTH.
    void MarkThroughHoles(DocumentServices* doc);
    // Every line, arc, land, surface, free text, via and hole with id from takes id to.
    void ChangeID(std::uint32_t from, std::uint32_t to);
    int GetLayerCount(int layer, int flags, int kind);

private:
    struct FloodArray;

    // The work list of one wiring layer for the terminal-id flood.
    void GetItemPtr(FloodArray& array, int layer, int holeLayer);
    std::uint32_t MakeGroup(FloodArray& array, std::uint32_t next);
    // Spreads the id of item; an arc comes with what its copper reaches; copies is its class of
    // copies in the array.
    void SetIDSub(CItemBase* item, FloodArray& array, const ArcChordFilter::Ring* ring, int copies);
    // The part's list of a kind bit.
    CItemList& List(int kind);

    CPart& m_part;
};
