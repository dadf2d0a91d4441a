#pragma once
// Which part terminals touch which copper groups of a layer sheet, for a pass that links many
// terminals to groups that reach across the board. Each terminal's copper is gathered once
// (PartCopper::GetTerItem) and its members filed in one grid; each group asked about is walked
// once, each member tested only against the terminals' members near it. The answers are those of
// CNetLine::CheckShortItem between the terminal's group and the group, as
// PartCopper::CheckTerNetLine asks it one terminal and one group at a time.

#include "model/geometry/DRect.h"
#include "model/items/Land.h"
#include "platform/AddressHash.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

class CItemBase;
class CNetLine;
class CPart;
class CTer;
class RectGrid;

class TerminalContacts
{
public:
    // The items that may belong to a group of the layer (its copper, the vias, the holes) whose
    // rectangles meet a rectangle, appended to the list.
    using NearItems = std::function<void(const CDRect&, std::vector<CItemBase*>&)>;

    // A group is asked through its members near the terminals once it has this many times more
    // members than the terminals pending for it: finding the near ones costs a few look-ups each.
    static constexpr std::size_t kNearFactor = 32;

    // layer: the sheet's layer, whose part items make the terminals' copper. near, when given,
    // answers for a group nearFactor times larger than the terminals asked about it: only its
    // members near them are looked at, not all of them.
    explicit TerminalContacts(int layer, NearItems near = {}, std::size_t nearFactor = kNearFactor);
    ~TerminalContacts();
    TerminalContacts(const TerminalContacts&) = delete;
    TerminalContacts& operator=(const TerminalContacts&) = delete;

    // Gathers the copper of the terminal of the part as the group's test would, and when `test`
    // asks whether it touches the group (each pair once).
    void Ask(CPart& part, CTer* ter, CNetLine* line, bool test);
    // Answers the questions, once all are asked; the groups and the items must stay as they are
    // until the answers are taken.
    void Answer();
    // The answer to a question asked before Answer; false for one never asked.
    bool Touches(const CTer* ter, const CNetLine* line) const;

private:
    // A terminal's copper for groups of one W-layer and attribute: its group's bounds, and its
    // members from m_members[first] on.
    struct Copper
    {
        CPart* part;
        CTer* ter;
        int wLayer;
        int attr;
        bool empty = true;
        CDRect bounds;
        std::uint32_t first = 0; // its members: m_members[first] on
        std::uint32_t count = 0;
    };
    // A member of a terminal's copper as the group's contact test sees it (a via as its land).
    struct Member
    {
        CItemBase* item;
        CItemBase* seen;
        std::uint32_t copper;
    };
    struct Question
    {
        std::uint32_t copper;
        CNetLine* line;
        bool touches = false;
    };
    struct PairHash
    {
        std::size_t operator()(const std::pair<const CTer*, const CNetLine*>& p) const;
    };

    std::uint32_t CopperOf(CPart& part, CTer* ter, int wLayer, int attr);
    // Gathers a copper into a group of its own and files its members.
    void Gather(std::uint32_t c);
    // Answers the questions about one group (their places in m_questions).
    void AnswerLine(CNetLine* line, const std::vector<std::uint32_t>& questions, RectGrid& grid);
    // The same for the pending coppers of a large group, from its members near them.
    void AnswerNear(CNetLine* line, const std::vector<std::uint32_t>& questions, std::uint32_t stamp);

    int m_layer;
    NearItems m_near;
    std::size_t m_nearFactor;
    std::vector<Copper> m_coppers;
    std::vector<Member> m_members;
    std::vector<CDRect> m_rects; // per member, its rectangle as the test meets it
    std::deque<CLand> m_lands;   // the vias' lands the members are seen as
    std::vector<Question> m_questions;
    platform::AddressMap<const CTer*, std::vector<std::uint32_t>> m_copperOf;
    std::unordered_map<std::pair<const CTer*, const CNetLine*>, std::uint32_t, PairHash> m_questionOf;
    // Per copper, the group whose questions it is pending in (its number), and its question.
    std::vector<std::uint32_t> m_pendingFor;
    std::vector<std::uint32_t> m_question;
    std::uint32_t m_lineNumber = 0;
};
