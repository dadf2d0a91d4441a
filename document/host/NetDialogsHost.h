#pragma once
// The dialogs of the net commands.

struct NetManagerChoice;

class NetDialogsHost
{
public:
    virtual ~NetDialogsHost() = default;

    // The net manager on the board's nets: on OK one colour per net, in list order; false on Cancel.
    virtual bool RunNetManagerDialog(NetManagerChoice& choice) = 0;
};
