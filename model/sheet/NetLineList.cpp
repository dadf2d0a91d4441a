/*
 * Reads a group's id where the CNetLine class is complete.
 */
#include "model/sheet/NetLineList.h"

#include "model/net/NetLine.h"

std::uint32_t CNetLineList::GroupId(const CNetLine* group)
{
    return group->GetID();
}
