#pragma once
// The commands that check the board and write a report: the design rule check, the clean-up check
// and the hole chart's dialogs (each false on Cancel), and the report opened for the user.

#include <string>

struct CleanUpChoice;
struct DrcChoice;
struct HoleDataChoice;

class ReportDialogsHost
{
public:
    virtual ~ReportDialogsHost() = default;

    // The design rule check dialog on the run's settings.
    virtual bool RunDrcDialog(DrcChoice& choice) = 0;
    // The clean-up dialog.
    virtual bool RunCleanUpDialog(CleanUpChoice& choice) = 0;
    // The hole-data dialog on the settings of section HOLE_DATA, its hole-size rows following the
    // board's drill tool table.
    virtual bool RunHoleDataDialog(HoleDataChoice& choice) = 0;
    // A text file the program wrote, opened for the user.
    virtual void OpenTextFile(const std::string& path) = 0;
};
