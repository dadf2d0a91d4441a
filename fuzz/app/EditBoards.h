#pragma once
// The seed boards of the edit-sequence target, written once per process into the board folder
// with the project's net list (edit.net), and the points of each that the commands click on: two
// empty places, two corners round every item, and the corner and the centre of every item.

#include "fuzz/core/FuzzTarget.h"
#include "model/geometry/DPoint.h"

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
    // The board folder's settings file as the master gives it: the commands that write their
    // choices into it (the design rule check, the CAM output) leave nothing for the next run.
    void RestoreSettings() const;

private:
    DocumentFolders& m_folders;
    std::vector<std::string> m_files;
    std::vector<std::vector<CDPoint>> m_points;
};

} // namespace fuzz
