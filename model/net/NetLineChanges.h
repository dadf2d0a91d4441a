#pragma once
// The groups of one group list that changed (were added, or took, lost or renamed a member or
// terminal) since they were last taken: what is derived from the groups is brought up to date
// from these, without a walk of every group of the list. A group notes itself once until taken;
// a group leaving the list leaves this record too.

#include <unordered_set>
#include <vector>

class CNetLine;

class NetLineChanges
{
public:
    NetLineChanges() = default;
    NetLineChanges(const NetLineChanges&) = delete;
    NetLineChanges& operator=(const NetLineChanges&) = delete;

    // A group that joins the list: it notes its changes here from now on, and counts as changed.
    void Join(CNetLine* group);
    // A group that leaves the list (about to be freed): no longer noted or taken.
    void Leave(CNetLine* group);
    // The groups changed since the last call, in no particular order; forgotten here.
    std::vector<CNetLine*> Take();

private:
    friend class CNetLine;
    // Called by a changed group that is not noted yet.
    void Note(CNetLine* group) { m_changed.insert(group); }

    std::unordered_set<CNetLine*> m_changed;
};
