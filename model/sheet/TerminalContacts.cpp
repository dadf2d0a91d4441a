#include "model/sheet/TerminalContacts.h"

#include "model/items/PartCopper.h"
#include "model/items/Ter.h"
#include "model/net/NetLine.h"
#include "model/net/NetMemberIndex.h"
#include "model/net/RectGrid.h"

#include <functional>

std::size_t TerminalContacts::PairHash::operator()(const std::pair<const CTer*, const CNetLine*>& p) const
{
    return std::hash<const void*>{}(p.first) * 31u ^ std::hash<const void*>{}(p.second);
}

TerminalContacts::TerminalContacts(int layer) : m_layer(layer) {}

TerminalContacts::~TerminalContacts() = default;

std::uint32_t TerminalContacts::CopperOf(CPart& part, CTer* ter, int wLayer, int attr)
{
    std::vector<std::uint32_t>& coppers = m_copperOf[ter];
    for (const std::uint32_t c : coppers)
        if (m_coppers[c].wLayer == wLayer && m_coppers[c].attr == attr)
            return c;
    coppers.push_back(static_cast<std::uint32_t>(m_coppers.size()));
    m_coppers.push_back(Copper{&part, ter, wLayer, attr, nullptr});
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

void TerminalContacts::Answer()
{
    // Each terminal's copper once, as CheckTerNetLine gathers it for every group it looks at.
    std::vector<CDRect> rects;
    std::vector<std::uint32_t> owner;
    for (std::uint32_t c = 0; c < m_coppers.size(); ++c) {
        Copper& copper = m_coppers[c];
        if (copper.group)
            continue;
        copper.group = std::make_unique<CNetLine>(copper.ter->GetID(), copper.wLayer, copper.attr);
        CNetLine& group = *copper.group;
        if (!PartCopper::GetTerItem(*copper.part, m_layer, &group))
            continue; // no copper: touches nothing
        // Each member by the rectangle the group's own contact test meets it with.
        group.VisitMembers([&](CItemBase*, const CDRect& rect) {
            rects.push_back(rect);
            owner.push_back(c);
            return true;
        });
    }
    if (rects.empty())
        return;
    RectGrid grid(rects);
    grid.InsertAll(rects);
    m_pendingFor.assign(m_coppers.size(), 0);
    m_question.assign(m_coppers.size(), 0);

    // The questions by group, the groups in the order they were first asked about.
    std::unordered_map<const CNetLine*, std::size_t> lineAt;
    std::vector<std::pair<CNetLine*, std::vector<std::uint32_t>>> byLine;
    for (std::uint32_t q = 0; q < m_questions.size(); ++q) {
        const auto [it, added] = lineAt.emplace(m_questions[q].line, byLine.size());
        if (added)
            byLine.emplace_back(m_questions[q].line, std::vector<std::uint32_t>());
        byLine[it->second].second.push_back(q);
    }
    for (const auto& [line, questions] : byLine)
        AnswerLine(line, questions, grid, owner);
}

void TerminalContacts::AnswerLine(CNetLine* line, const std::vector<std::uint32_t>& questions, RectGrid& grid,
                                  const std::vector<std::uint32_t>& owner)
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
        CNetLine& group = *m_coppers[c].group;
        if (group.IsEmpty())
            continue;
        if (direct) {
            m_questions[q].touches = group.CheckShortItem(line) != 0;
            continue;
        }
        if (!group.GetBoundingRect().Meets(line->GetBoundingRect()))
            continue;
        m_pendingFor[c] = stamp;
        m_question[c] = q;
        ++pending;
    }
    // A member is tested against the terminals' groups with a member whose rectangle meets its
    // own: for any other the group's test would find nothing.
    if (pending == 0)
        return;
    line->VisitMembers([&](CItemBase* member, const CDRect& rect) {
        grid.Query(rect, [&](int entry) {
            const std::uint32_t c = owner[static_cast<std::size_t>(entry)];
            if (m_pendingFor[c] != stamp || !m_coppers[c].group->CheckShortItem(member))
                return;
            m_questions[m_question[c]].touches = true;
            m_pendingFor[c] = 0;
            --pending;
        });
        return pending > 0;
    });
}
