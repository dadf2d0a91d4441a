#pragma once
// The dialogs of CAM output and CAM input. Each answers false on Cancel.

struct CamOutChoice;
struct CamInChoice;

class CamDialogsHost
{
public:
    virtual ~CamDialogsHost() = default;

    // The CAM output dialog on the board's settings.
    virtual bool RunCamOutDialog(CamOutChoice& choice) = 0;
    // The CAM input dialog (it writes the reading settings to the profile on OK).
    virtual bool RunCamInDialog(CamInChoice& choice) = 0;
};
