#pragma once
// While one lives, the copper-group touch search of its sheet (TerminalLinks::GetShortItemID) looks
// only at the groups whose rectangles come near the group it is given, found through a grid of the
// groups' rectangles made once, in list order: the same groups as a walk of the list, without
// walking every group of the board for each terminal. The sheet's groups must neither change nor
// move meanwhile. A scope made inside another stands in for it until it ends.

#include "model/geometry/DRect.h"
#include "model/sheet/TerminalLinks.h"

#include <memory>
#include <vector>

class CNetLine;
class CSheet;

class NearGroupsScope
{
public:
    explicit NearGroupsScope(CSheet& sheet);
    ~NearGroupsScope();
    NearGroupsScope(const NearGroupsScope&) = delete;
    NearGroupsScope& operator=(const NearGroupsScope&) = delete;

    // The groups of the sheet that may touch a group of that rectangle, in list order, when the
    // innermost living scope is the sheet's; else null (the caller walks the sheet's groups).
    static const std::vector<CNetLine*>* Near(const CSheet& sheet, const CDRect& rect);

    class Groups;

private:
    std::unique_ptr<Groups> m_groups;
    Groups* m_outer;
};
