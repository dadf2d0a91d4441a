#include "model/net/NetLineChanges.h"

#include "model/net/NetLine.h"
#include "platform/AddressHash.h"

#include <cstddef>

namespace {

// A table of up to this many buckets is cleared and kept.
constexpr std::size_t kKeptBuckets = 256;

} // namespace

void NetLineChanges::Join(CNetLine* group)
{
    group->m_changes = this;
    group->m_noted = 0;
    Note(group, m_on);
}

void NetLineChanges::Leave(CNetLine* group)
{
    ++m_left;
    group->m_changes = nullptr;
    group->m_noted = 0;
    for (auto& changed : m_changed)
        changed.erase(group);
}

void NetLineChanges::Note(CNetLine* group, unsigned readers)
{
    for (unsigned r = 0; r < READERS; ++r)
        if ((readers & m_on & (1u << r)) != 0 && (group->m_noted & (1u << r)) == 0) {
            group->m_noted |= 1u << r;
            m_changed[r].insert(group);
        }
}

std::vector<CNetLine*> NetLineChanges::Take(Reader reader)
{
    auto& noted = m_changed[static_cast<std::size_t>(reader)];
    std::vector<CNetLine*> changed(noted.begin(), noted.end());
    // Clearing walks every bucket: a table grown for a whole board (an open) is let go instead,
    // so that a step that changed a few groups costs a few.
    if (noted.bucket_count() > kKeptBuckets && noted.bucket_count() > 8 * changed.size())
        platform::AddressSet<CNetLine*>().swap(noted);
    else
        noted.clear();
    for (CNetLine* group : changed)
        group->m_noted &= ~(1u << reader);
    return changed;
}

void NetLineChanges::TurnOn(Reader reader, bool on)
{
    const unsigned bit = 1u << reader;
    if (on) {
        m_on |= bit;
        return;
    }
    m_on &= ~bit;
    Take(reader);
}
