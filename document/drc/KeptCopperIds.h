#pragma once
// The copper ids and links of a board as they stand before the design rule check makes its own
// connectivity, and their return once it is done: the check edits nothing, so the board it leaves
// is saved with the bytes it was saved with before, and its copper groups are those it had, in
// their order (which decides the ids of the pieces of a later split).
//
// Kept: the ids of every wiring layer's copper, its groups in their order and its group counter;
// the ids of the other items of the hole sheets, which the check clears with the holes';
// the ids of the vias, parts and holes with their ids on the layers (and the holes' plated marks);
// the parts' drills; the groups each terminal is linked to and its net condition (saved in its
// type word); the cached part list. The terminals' display net ids, which are not saved, stay as
// the check made them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

class Board;
class CHole;
class CItemBase;
class CPart;
class CSheet;
class CTer;
class CVia;

class KeptCopperIds
{
public:
    explicit KeptCopperIds(Board& board);
    KeptCopperIds(const KeptCopperIds&) = delete;
    KeptCopperIds& operator=(const KeptCopperIds&) = delete;

    // Drops the groups and links made since, puts every kept id back and makes the groups of the
    // wiring layers again from them, linking each terminal to the groups it was linked to. The
    // items of the layers the check emptied are gone and are not looked at. The markers the check
    // put on wiring layers then join the groups they touch.
    void Restore(const std::set<int>& emptied);
    // Puts the kept ids back on one layer's items (and the drills on it) before the check empties
    // it: the undo record takes them as the board had them, not as the check's connectivity
    // numbered them.
    void RestoreLayer(int layer);

private:
    static constexpr std::size_t kLayers = 32;
    using LayerIds = std::array<std::uint32_t, kLayers>;

    struct Id
    {
        int layer;
        CItemBase* item;
        std::uint32_t id;
    };
    struct Drill
    {
        int layer;
        CItemBase* item;
        std::uint32_t id;
        LayerIds ids;
        int type;
    };
    // A terminal by its part and its place in the part's list: renumbering a part's terminals
    // may make them afresh.
    struct Terminal
    {
        CPart* part;
        std::size_t index;
        int netOn; // the net condition, saved with the board
        std::vector<std::uint32_t> groups;
    };

    // A wiring layer's groups in its list's order, each with its members in the order of its lists
    // (lines, arcs, lands, surfaces, texts, vias, holes): which piece of a group keeps its id when it
    // splits later follows that order, and the check, which edits nothing, leaves it as it was.
    struct Group
    {
        std::uint32_t id;
        std::vector<CItemBase*> members;
    };
    struct LayerGroups
    {
        CSheet* sheet;
        std::vector<Group> groups;
    };

    void KeepDrill(int layer, CItemBase* item);
    void JoinMarkers(const std::vector<CSheet*>& wiring, const std::set<int>& emptied);
    static void RestoreDrill(const Drill& drill);
    std::vector<CSheet*> WiringSheets();
    std::vector<CSheet*> HoleSheets();

    Board& m_board;
    std::vector<Id> m_ids;       // layer copper and parts
    std::vector<Drill> m_drills; // vias and holes, the parts' too
    std::vector<Terminal> m_terminals;
    std::vector<LayerGroups> m_groups;
    std::vector<std::pair<CSheet*, std::uint32_t>> m_counters;
    std::vector<CPart*> m_partList;
};
