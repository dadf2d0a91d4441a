#pragma once
#include "platform/AddressHash.h"
// The groups of one group list that changed (were added, or took, lost or renamed a member or
// terminal) since they were last taken: what is derived from the groups is brought up to date
// from these, without a walk of every group of the list. A group notes itself once until taken;
// a group leaving the list leaves this record too.

#include <array>
#include <cstdint>
#include <unordered_set>
#include <vector>

class CNetLine;

class NetLineChanges
{
public:
    // Who asks: each reader takes the groups changed since it last asked, apart from the other.
    enum Reader
    {
        TOURS,   // the rubber lines: only changes of what joins groups of other layers (vias, holes, ids)
        EMPTIED, // the groups left without members, dropped at a step's end
        LOOKUP,  // the list's lookup of groups by id and by place, once it is built
        SHOWN,   // whether the board file shows the group on its layer, found again at a step's end
        READERS
    };

    NetLineChanges() = default;
    NetLineChanges(const NetLineChanges&) = delete;
    NetLineChanges& operator=(const NetLineChanges&) = delete;

    // A group that joins the list: it notes its changes here from now on, and counts as changed.
    void Join(CNetLine* group);
    // A group that leaves the list (about to be freed): no longer noted or taken.
    void Leave(CNetLine* group);
    // How many groups ever left the list: what holds groups by pointer from before holds none
    // freed since while it stays.
    std::uint64_t LeftCount() const { return m_left; }
    // The groups changed since the reader last asked, in no particular order; forgotten for it.
    std::vector<CNetLine*> Take(Reader reader = TOURS);
    // Whether changes are noted for the reader. The lookup's are noted only while it is kept, so
    // that a list nobody looks up in pays nothing for it; a reader turned off forgets its notes.
    bool IsOn(Reader reader) const { return (m_on & (1u << reader)) != 0; }
    void TurnOn(Reader reader, bool on);

private:
    friend class CNetLine;
    // Called by a changed group for the readers it is not noted for yet (those turned on).
    void Note(CNetLine* group, unsigned readers);
    unsigned On() const { return m_on; }

    unsigned m_on = (1u << TOURS) | (1u << EMPTIED) | (1u << SHOWN);
    std::array<platform::AddressSet<CNetLine*>, READERS> m_changed;
    std::uint64_t m_left = 0;
};
