#pragma once
// The terminals and vias of a part looked up by id: terminal numbers, via numbers and their
// through-hole flags, the terminals' net ids, and the terminals' links to the copper groups of the
// board (the groups themselves: PartCopper).

#include "model/sheet/ItemList.h"

#include <cstdint>
#include <string>
#include <vector>

class CArchive;
class CNetLine;
class CPart;
class CTer;
class CVia;

class PartTerminals
{
public:
    explicit PartTerminals(CPart& part) : m_part(part) {}

    // The terminal with that id; failing that, the one whose number text carries it (which then
    // takes it as its own id); else null.
    CTer* GetTer(unsigned id);
    std::string GetTerName(int id);
    void SetTerName(int id, const std::string& number);
    CVia* GetVia(unsigned id);
    int GetTerViaNo(int id);
    bool IsViaTH(int id, int layer);
    void SetViaTH(int id, int layer, int on);
    // Every terminal's net id and net condition 0.
    void ResetTerDisNetID();
    // groups: runs of a new id followed by old ids, each run ended by 0.
    void ResetTerDisNetID(const std::vector<std::uint32_t>* groups);

    // Reads each linked terminal's group ids and links the groups the document finds.
    void SetTerNetLine(CArchive& ar);
    // The first group replaces the others in the terminals' links.
    void ChangeTerNetLine(std::vector<CNetLine*>* groups);

private:
    // The part's list of a kind bit.
    CItemList& List(int kind);

    CPart& m_part;
};
