#pragma once
// What the settings-file chooser and the new design dialog work on: the folder and files they
// offer, and the board's readers and writers pointed at a file other than the board's own (see
// BoardTables::FileAccess), so that they preview and prepare a file without holding the board.

#include "model/geometry/DPoint.h"
#include "model/geometry/DSize.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A work area: the board size and the user origin, mm.
using WorkArea = std::pair<CDSize, CDPoint>;

struct SettingFileAccess
{
    // The comment of a settings file (CP932).
    std::function<std::string(const std::filesystem::path&)> readComment;
    // The work area a settings file gives a board.
    std::function<WorkArea(const std::filesystem::path&)> readWorkArea;
    // Writes a comment into a settings file.
    std::function<bool(const std::filesystem::path&, const std::string&)> writeComment;
    // The comment of the board's own settings file.
    std::function<std::string()> boardComment;
    // The work area of the board's own settings file; none while the board has none.
    std::function<std::optional<WorkArea>()> boardWorkArea;
};

// The settings file chooser: the folder (CP932) and the names of its settings files in; on OK
// the index of the name chosen.
struct SettingFileChoice
{
    std::string folder;
    std::vector<std::string> names;
    SettingFileAccess files{};
    int chosen = -1;
};

// The new design dialog: the proposed folder in (CP932, may be empty); on OK the project folder
// (without trailing separator), the settings file the new board uses (CP932, full path) and the
// work area.
struct NewDesignChoice
{
    std::string folder;
    std::string settingFile;
    CDSize size;
    CDPoint origin;
    SettingFileAccess files{};
};
