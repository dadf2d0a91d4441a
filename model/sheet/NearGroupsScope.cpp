/*
 * While a scope lives, it installs for its thread a snapshot of one sheet's copper groups and a
 * grid of their rectangles. The constructor saves the scope already installed and puts its own in
 * its place, and the destructor puts the saved one back, so scopes must end in the reverse order
 * they began. Near answers from the innermost scope only when that scope was made for the same
 * sheet.
 */
#include "model/sheet/NearGroupsScope.h"

#include "model/net/NetLine.h"
#include "model/net/RectGrid.h"
#include "model/sheet/Sheet.h"

#include <algorithm>

class NearGroupsScope::Groups
{
public:
    // m_lines and m_always are declared before m_rects, so they already exist when Collect fills
    // them.
    explicit Groups(CSheet& sheet) : m_sheet(&sheet), m_rects(Collect(sheet, m_lines, m_always)) {}
    const CSheet* Sheet() const { return m_sheet; }
    // The groups that may touch a group of that rectangle, in list order: those whose rectangles
    // meet it (a positive group's touch test starts with that) and every negative group.
    const std::vector<CNetLine*>& Near(const CDRect& rect)
    {
        const std::vector<int>& found =
            m_rects.Find(rect, -1, [&](const CDRect& other) { return other.Meets(rect); });
        std::vector<int> indexes(found.begin(), found.end());
        // The merge keeps list order and drops a negative group the grid also found. For example,
        // found {2,5} and always {5,7} give {2,5,7}.
        if (!m_always.empty()) {
            indexes.insert(indexes.end(), m_always.begin(), m_always.end());
            std::sort(indexes.begin(), indexes.end());
            indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
        }
        // m_near is reused, so each call overwrites the vector the previous call returned.
        m_near.clear();
        for (int index : indexes)
            m_near.push_back(m_lines[static_cast<std::size_t>(index)]);
        return m_near;
    }

private:
    static std::vector<CDRect> Collect(CSheet& sheet, std::vector<CNetLine*>& lines, std::vector<int>& always)
    {
        std::vector<CDRect> rects;
        for (auto pos = sheet.GetFirstNetLinePos(); pos;) {
            CNetLine* line = sheet.GetNextNetLine(pos);
            // The index is taken before the push, so it is the group's position in m_lines.
            if (line->GetAttr() & NETLINE_NEGATIVE)
                always.push_back(static_cast<int>(lines.size()));
            lines.push_back(line);
            rects.push_back(line->GetBoundingRect());
        }
        return rects;
    }

    const CSheet* m_sheet;
    std::vector<CNetLine*> m_lines;
    std::vector<int> m_always;
    RectsInOrder m_rects;
    std::vector<CNetLine*> m_near;
};

namespace {
// Each thread has its own innermost scope.
thread_local NearGroupsScope::Groups* t_nearGroups = nullptr;
} // namespace

NearGroupsScope::NearGroupsScope(CSheet& sheet)
    : m_groups(std::make_unique<Groups>(sheet)), m_outer(t_nearGroups)
{
    t_nearGroups = m_groups.get();
}

NearGroupsScope::~NearGroupsScope()
{
    t_nearGroups = m_outer;
}

const std::vector<CNetLine*>* NearGroupsScope::Near(const CSheet& sheet, const CDRect& rect)
{
    if (!t_nearGroups || t_nearGroups->Sheet() != &sheet)
        return nullptr;
    return &t_nearGroups->Near(rect);
}
