#include "model/net/NetLineChanges.h"

#include "model/net/NetLine.h"

void NetLineChanges::Join(CNetLine* group)
{
    group->m_changes = this;
    group->m_noted = true;
    m_changed.insert(group);
}

void NetLineChanges::Leave(CNetLine* group)
{
    group->m_changes = nullptr;
    group->m_noted = false;
    m_changed.erase(group);
}

std::vector<CNetLine*> NetLineChanges::Take()
{
    std::vector<CNetLine*> changed(m_changed.begin(), m_changed.end());
    m_changed.clear();
    for (CNetLine* group : changed)
        group->m_noted = false;
    return changed;
}
