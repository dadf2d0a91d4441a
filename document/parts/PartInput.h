#pragma once
// Part input: a part read from the libraries and placed as the part-input dialog says, the
// profile's list of recently placed parts, and registering selected parts in a library. It owns
// the work sheet a library part is read into and the displays the dialog last chose.

#include "document/host/HostLink.h"
#include "model/geometry/DPoint.h"
#include "model/sheet/Sheet.h"

#include <array>
#include <string>
#include <vector>

class Board;
class CPart;
class InputToolHost;
class PartDialogsHost;
class Selection;

class PartInput
{
public:
    PartInput(Board& board, Selection& selection, const HostLink<InputToolHost>& inputTool,
              const HostLink<PartDialogsHost>& partDialogs);
    PartInput(const PartInput&) = delete;
    PartInput& operator=(const PartInput&) = delete;

    // 0 nothing done, 1 placed at the clicked point, 2 at typed coordinates, -1 the part cannot
    // be read or shown.
    int InputPart(CDPoint at, const std::string& reference, const std::string& value);
    bool LoadPart(const std::string& name, CPart* out, int excludedLayers);
    bool ReadLibraryPart(const std::string& name, const std::string& library);
    void AddRecentPart(const std::string& name);
    void RemoveRecentPart(const std::string& name);
    // The "Recent Part List" names, most recent first.
    static std::vector<std::string> ReadRecentParts();
    void RegisterPartInLibrary(const std::string& package, const std::string& library, bool several);
    bool CanRegisterPart();
    void OnRegisterPart();

    // The sheet a library part is read into.
    CSheet* GetPartInputSheet() { return &m_partInputSheet; }

private:
    Board& m_board;
    Selection& m_selection;
    const HostLink<InputToolHost>& m_inputTool;
    const HostLink<PartDialogsHost>& m_partDialogs;
    CSheet m_partInputSheet;
    std::array<int, 3> m_partInputDisp{0, 2, 2}; // the part-name, reference and value displays
};
