#pragma once
// The seed boards of the edit-sequence target, written once per process into the board folder
// with the project's net list (edit.net), each saved once opened with it (so that its file holds
// the ids and groups the nets gave, as a user's does), and the points of each that the commands
// click on: two empty places, two corners round every item, and the corner and the centre of
// every item.
//   0  small: two through-hole resistors routed on both sides through a via, a land, a text;
//   1  every item kind on both wiring layers, four parts of every kind, routed;
//   2  drilled: a through-hole part whose pads are drilled on the hole layer, free drilled pads,
//      a via on one layer only, a via touching nothing, two identical vias and two identical
//      parts at one place, a part not placed, a part on the solder side, an arc, a surface and a
//      text on copper, and the design rule check's markers;
//   3  four layers (its own settings file): SMD parts, a through-hole part drilled on the hole
//      layer, tracks on both inner layers, through, blind and buried vias, a via touching nothing,
//      an arc, a surface and a text on inner layers.

#include "document/settings/BoardSettingFile.h"
#include "fuzz/core/FuzzTarget.h"
#include "model/geometry/DPoint.h"

#include <optional>
#include <string>
#include <vector>

namespace fuzz {

class DocumentFolders;

class EditBoards
{
public:
    explicit EditBoards(Environment& env);

    DocumentFolders& Folders() const { return m_folders; }
    // The seed board's file (CP932 path) and its points.
    const std::string& File(int board) const { return m_files.at(static_cast<std::size_t>(board)); }
    const std::vector<CDPoint>& Points(int board) const
    {
        return m_points.at(static_cast<std::size_t>(board));
    }
    // The point a byte picks.
    CDPoint Point(int board, std::uint8_t pick) const;
    // The board folder's settings file as the board was made with (the master, or the four-layer
    // board's): the commands that write their choices into it (the design rule check, the CAM
    // output) leave nothing for the next run.
    void RestoreSettings(int board);

private:
    DocumentFolders& m_folders;
    std::string m_fourLayerSettings;
    // The settings files are read once while these boards live, and again only once this class
    // has put another file in the board folder: every open reads some twenty sections of them,
    // which took most of an open's time. The commands write them through the reader, which then
    // holds what they wrote.
    std::optional<CBoardSettingFile::ReadOnce> m_settingsRead;
    std::vector<std::string> m_files;
    std::vector<std::vector<CDPoint>> m_points;
};

} // namespace fuzz
