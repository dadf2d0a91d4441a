#pragma once
// The dialogs of the net commands.

#include "platform/Types.h"

#include <vector>

class NetDialogsHost
{
public:
    virtual ~NetDialogsHost() = default;

    // The net manager: one colour per net of the net list, in list order; false on Cancel.
    virtual bool RunNetManagerDialog(std::vector<COLORREF>& colours) = 0;
};
