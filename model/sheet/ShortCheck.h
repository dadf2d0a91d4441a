#pragma once
// The copper clearance check of a layer sheet, after its copper groups are built, and the markers
// of the violations it found.

#include "model/geometry/DRect.h"
#include "model/services/Records.h"
#include "model/sheet/TerminalLinks.h"

#include <cstdint>
#include <vector>

class CItemBase;
class CNetLine;
class CPart;
class CSheet;
class CTer;

class ShortCheck
{
public:
    explicit ShortCheck(CSheet& sheet) : m_sheet(sheet) {}

    // The rule's sheet and counter are set, then the sheet is checked: on a positive sheet the
    // groups pairwise (except ids of one run of groups), the placed parts alone and in pairs, and
    // the parts' terminal groups against the groups they are not linked to; on a negative sheet,
    // only with a plane mode, the plane's connection lands and the vias wired on it. Violations go
    // to the rule's error points.
    void DRC_ShortCheck(tagDRCSPEC* rules, std::vector<std::uint32_t>* groups);
    // One terminal's group against the sheet's groups not linked to the terminal (all with none).
    void DRC_ShortCheck(tagDRCSPEC* rules, CTer* ter, CNetLine* group);
    // Plane check of one land or via (a via by its land on this plane).
    void DRC_ShortCheckNega(tagDRCSPEC* rules, CItemBase* item);
    // A land of the turret at every error point; the union of their rectangles (empty for none).
    CDRect SetMark(tagDRCSPEC* rules, int turret);
    // TerminalLinks::SetTerNetID (SetTerNetIDNega on a plane) for each part in order, with the same
    // results, the large groups' members indexed for the whole run: linked one by one, each part's
    // terminals would walk every member of a board-wide group.
    void LinkPartTerminals(const std::vector<CPart*>& parts, std::vector<std::uint32_t>* groups);

private:
    CSheet& m_sheet;
};
