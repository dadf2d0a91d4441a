#pragma once
// The design rule check: the copper connectivity rebuilt from scratch, connectivity nets from the
// placed parts' terminals, the check reports, copper and part clearance with markers on output
// layers. It keeps nothing between runs; a run's state lives in a DrcRun.

#include "document/drc/DrcSupport.h"

#include <cstdint>
#include <vector>

class CSheet;
class CVELTADoc;
struct DrcRun;

class DesignRuleCheck
{
public:
    explicit DesignRuleCheck(CVELTADoc& doc) : m_doc(doc) {}

    // Command 32940: connectivity from scratch, connectivity nets, the check reports, copper and
    // part clearance with markers on output layers, and the counts in one message.
    void OnDesignRuleCheck();
    // The dialog's data as the settings file, the profile and the board's project work give it.
    DrcChoice ReadDrcChoice();

private:
    // Wiring positions the copper check can test: 1 to this.
    int CheckedPositions();
    void RebuildConnectivity(std::vector<std::uint32_t>& groups);
    void MakeConnectivityNets(DrcRun& run);
    void CheckCopperClearance(DrcRun& run, const std::vector<std::uint32_t>& groups);
    void CheckPartClearance(DrcRun& run, bool solderSide);
    void PutDrcMarks(DrcRun& run, CSheet& marks, int layer, bool emptyWhenClean);
    void PutDrcPointMarks(DrcRun& run, const std::vector<std::uint32_t>& points, int layer);

    CVELTADoc& m_doc;
};
