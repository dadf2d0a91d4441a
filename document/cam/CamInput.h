#pragma once
// CAM data input: a photo-plot or drill file read back into one layer of the board, with the code
// table or the file's own aperture definitions deciding the turrets. It holds nothing of its own:
// the tables it fills are the board's CAM tables.

#include "model/services/Records.h"

#include <memory>
#include <string>
#include <vector>

class CArchive;
class CSheet;
class CVELTADoc;

class CamInput
{
public:
    explicit CamInput(CVELTADoc& doc);

    // Tools command 32832: reads a photo-plot or drill file into a layer as the CAM input dialog
    // chose, one undo step for the new items (and one for old ones deleted on request).
    void OnCamDataInput();
    // The reading settings of a kind (0 photo, 1 drill) from the profile section "CAMIn\Phot" or
    // "CAMIn\Drill"; an extended Gerber file always has '*' blocks, plain text and centre mode 0.
    static tagGERBAR MakeCamInRecord(int kind, bool extended);

private:
    // Reads the data file into a work sheet with the record; false (said to the user) when the
    // file cannot be opened or is malformed. The messages gathered so far and the reading's are
    // shown once, together.
    bool ReadCamInFile(const std::string& path, tagGERBAR& g, CSheet& work,
                       std::vector<std::string>& messages);
    // A data or table file opened for reading; null when it cannot be.
    static std::unique_ptr<CArchive> OpenCamInFile(const std::string& path);

    CVELTADoc& m_doc;
};
