#pragma once
// Linking a part's terminals to the copper groups of a layer sheet: the groups that a terminal's
// items touch, and the ids shorted together through the part, recorded in runs of ids (each ended
// by 0; a run of a part's internal connection starts -1, part id, index).

#include <cstdint>
#include <vector>

class CNetLine;
class CPart;
class CSheet;
class CTer;

class TerminalLinks
{
public:
    explicit TerminalLinks(CSheet& sheet) : m_sheet(sheet) {}

    // Links the part's terminals with the groups they touch on this layer and records in groups the
    // ids shorted together through them (runs of ids ended by 0; a run may start -1, part id, index).
    void SetTerNetID(CPart* part, std::vector<std::uint32_t>* groups);
    // The same for a negative sheet, from the per-layer ids of the part's vias and holes.
    void SetTerNetIDNega(CPart* part, std::vector<std::uint32_t>* groups);
    // Net on for every terminal of the placed parts with the terminal's net id (and for the terminal
    // itself when there was any).
    void CalcNetCondition(CTer* ter);
    // Appends every group of the sheet not yet listed that touches the group; the number appended.
    int GetShortItemID(CNetLine* group, std::vector<CNetLine*>* found);
    // 1 when the id occurs in the array (a -1 header is skipped with the two values after it).
    static int CheckID(const std::vector<std::uint32_t>* ids, std::uint32_t id);
    // Joins a and b in the runs of ids; 1 when the array's size changed.
    static int CheckAndSetID(std::vector<std::uint32_t>* groups, std::uint32_t a, std::uint32_t b, int add);
    // Adds the id to the run headed -1, part, index (made at the end when missing).
    static void CheckAndSetID(std::vector<std::uint32_t>* groups, std::uint32_t part, std::uint32_t index,
                              std::uint32_t id);

private:
    CSheet& m_sheet;
};
