#include "model/sheet/TerminalContacts.h"

#include "model/items/PartCopper.h"
#include "model/items/Ter.h"
#include "model/items/ItemBase.h"
#include "model/net/NetLine.h"
#include "model/net/NetMemberIndex.h"
#include "model/net/RectGrid.h"
#include "platform/AddressHash.h"

#include <functional>

std::size_t TerminalContacts::PairHash::operator()(const std::pair<const CTer*, const CNetLine*>& p) const
{
    return platform::AddressHash{}(p.first) * 31u ^ platform::AddressHash{}(p.second);
}

// The look-ups reach this far past a member's rectangle: a via's land on a layer may stand a little
// out of the via's own rectangle.
constexpr double kNearSlack = 0.5;

TerminalContacts::TerminalContacts(int layer, NearItems near, std::size_t nearFactor)
    : m_layer(layer), m_near(std::move(near)), m_nearFactor(nearFactor)
{
}

TerminalContacts::~TerminalContacts() = default;

std::uint32_t TerminalContacts::CopperOf(CPart& part, CTer* ter, int wLayer, int attr)
{
    std::vector<std::uint32_t>& coppers = m_copperOf[ter];
    for (const std::uint32_t c : coppers)
        if (m_coppers[c].wLayer == wLayer && m_coppers[c].attr == attr)
            return c;
    coppers.push_back(static_cast<std::uint32_t>(m_coppers.size()));
    m_coppers.push_back(Copper{&part, ter, wLayer, attr, true, CDRect()});
    return coppers.back();
}

void TerminalContacts::Ask(CPart& part, CTer* ter, CNetLine* line, bool test)
{
    const std::uint32_t copper = CopperOf(part, ter, line->GetWLayer(), line->GetAttr());
    if (!test)
        return;
    const auto [it, added] = m_questionOf.emplace(std::pair<const CTer*, const CNetLine*>(ter, line),
                                                  static_cast<std::uint32_t>(m_questions.size()));
    if (added)
        m_questions.push_back(Question{copper, line});
}

bool TerminalContacts::Touches(const CTer* ter, const CNetLine* line) const
{
    const auto it = m_questionOf.find(std::pair<const CTer*, const CNetLine*>(ter, line));
    return it != m_questionOf.end() && m_questions[it->second].touches;
}

void TerminalContacts::Gather(std::uint32_t c)
{
    // The group is made as CheckTerNetLine makes it for every group it looks at (its items take the
    // terminal's id); only what its contact test reads is kept, not the group.
    Copper& copper = m_coppers[c];
    CNetLine group(copper.ter->GetID(), copper.wLayer, copper.attr);
    copper.empty = !PartCopper::GetTerItem(*copper.part, m_layer, &group);
    if (copper.empty)
        return;
    copper.bounds = group.GetBoundingRect();
    copper.first = static_cast<std::uint32_t>(m_members.size());
    group.VisitMembers([&](CItemBase* member, CItemBase* seen) {
        if (seen != member) {
            m_lands.push_back(*static_cast<CLand*>(seen));
            seen = &m_lands.back();
        }
        m_members.push_back(Member{member, seen, c});
        m_rects.push_back(seen->GetBoundingRect());
        return true;
    });
    copper.count = static_cast<std::uint32_t>(m_members.size()) - copper.first;
}

void TerminalContacts::Answer()
{
    for (std::uint32_t c = 0; c < m_coppers.size(); ++c)
        Gather(c);
    if (m_members.empty())
        return;
    RectGrid grid(m_rects);
    grid.InsertAll(m_rects);
    m_pendingFor.assign(m_coppers.size(), 0);
    m_question.assign(m_coppers.size(), 0);

    // The questions by group, the groups in the order they were first asked about.
    platform::AddressMap<const CNetLine*, std::size_t> lineAt;
    std::vector<std::pair<CNetLine*, std::vector<std::uint32_t>>> byLine;
    for (std::uint32_t q = 0; q < m_questions.size(); ++q) {
        const auto [it, added] = lineAt.emplace(m_questions[q].line, byLine.size());
        if (added)
            byLine.emplace_back(m_questions[q].line, std::vector<std::uint32_t>());
        byLine[it->second].second.push_back(q);
    }
    for (const auto& [line, questions] : byLine)
        AnswerLine(line, questions, grid);
}

void TerminalContacts::AnswerLine(CNetLine* line, const std::vector<std::uint32_t>& questions, RectGrid& grid)
{
    // CheckShortItem between two groups: nothing unless their bounds meet, then whether any of the
    // line's members touches a member of the terminal's group. A negative group is asked directly,
    // its test reading the ids of the terminal's vias and holes, no rectangles; so is a group whose
    // members are filed for the pass already, each terminal's members looked up among them.
    const bool direct = (line->GetAttr() & NETLINE_NEGATIVE) != 0 || line->GetMemberIndex();
    const std::uint32_t stamp = ++m_lineNumber;
    std::size_t pending = 0;
    for (const std::uint32_t q : questions) {
        const std::uint32_t c = m_questions[q].copper;
        const Copper& copper = m_coppers[c];
        if (copper.empty)
            continue;
        if (direct) {
            CNetLine group(copper.ter->GetID(), copper.wLayer, copper.attr);
            PartCopper::GetTerItem(*copper.part, m_layer, &group);
            m_questions[q].touches = group.CheckShortItem(line) != 0;
            continue;
        }
        if (!copper.bounds.Meets(line->GetBoundingRect()))
            continue;
        m_pendingFor[c] = stamp;
        m_question[c] = q;
        ++pending;
    }
    if (pending == 0)
        return;
    if (m_near) {
        std::size_t members = 0;
        for (const std::uint32_t q : questions)
            if (const std::uint32_t c = m_questions[q].copper; m_pendingFor[c] == stamp)
                members += m_coppers[c].count;
        // The group's copper: every member but its terminals.
        const std::size_t lineMembers = line->GetCount(0) - line->GetCount(9);
        if (members * m_nearFactor < lineMembers) {
            AnswerNear(line, questions, stamp);
            return;
        }
    }
    // Each of the line's members against the terminals' members near it, as the terminal's group
    // tests it: a member whose rectangle meets the item's and whose contact test says so.
    line->VisitMembers([&](CItemBase*, CItemBase* seen) {
        const CDRect rect = seen->GetBoundingRect();
        grid.Query(rect, [&](int entry) {
            const Member& member = m_members[static_cast<std::size_t>(entry)];
            if (m_pendingFor[member.copper] != stamp ||
                !m_rects[static_cast<std::size_t>(entry)].Meets(rect) ||
                !CNetLine::MemberTouches(member.item, member.seen, seen))
                return;
            m_questions[m_question[member.copper]].touches = true;
            m_pendingFor[member.copper] = 0;
            --pending;
        });
        return pending > 0;
    });
}

void TerminalContacts::AnswerNear(CNetLine* line, const std::vector<std::uint32_t>& questions, std::uint32_t stamp)
{
    // The group's members near each member of a pending copper, as the sheets' indexes find them:
    // the copper touches the group when any pair touches, as the walk of the group finds it.
    std::vector<CItemBase*> near;
    for (const std::uint32_t q : questions) {
        const std::uint32_t c = m_questions[q].copper;
        if (m_pendingFor[c] != stamp)
            continue;
        const Copper& copper = m_coppers[c];
        for (std::uint32_t i = copper.first; i < copper.first + copper.count && m_pendingFor[c] == stamp; ++i) {
            CDRect reach = m_rects[i];
            reach.InflateRect(kNearSlack);
            near.clear();
            m_near(reach, near);
            for (CItemBase* item : near) {
                if (!line->HasItem(item))
                    continue;
                const bool via = item->GetKind() == KIND_VIA;
                CLand land = via ? NetMemberIndex::ViaLand(item, line->GetAttr(), line->GetWLayer()) : CLand();
                CItemBase* seen = via ? static_cast<CItemBase*>(&land) : item;
                const CDRect rect = seen->GetBoundingRect();
                if (!m_rects[i].Meets(rect) || !CNetLine::MemberTouches(m_members[i].item, m_members[i].seen, seen))
                    continue;
                m_questions[m_question[c]].touches = true;
                m_pendingFor[c] = 0;
                break;
            }
        }
    }
}
