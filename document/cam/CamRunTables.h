#pragma once
// The code tables a CAM output run writes with, copied from the board and the document's tables
// once they are built for the run: the turrets' entries, the aperture table (each turret's D codes
// and use) and the drill tools. The run loads each file's use and hits into them, and a turret
// written without a D code is given its default code here; the document takes them back when the
// run ends. The look-ups that the document's own tables share are beside them.

#include "model/cam/RunTables.h"
#include "model/services/Records.h"

#include <array>
#include <string>

class CamRunTables : public RunTables
{
public:
    static constexpr int APERTURES = TURRET_MAX + 1;
    static constexpr int TOOLS = 100;
    using Apertures = std::array<tagDCODE, APERTURES>;
    using Tools = std::array<tagTCODE, TOOLS>;

    std::array<tagTURRET, APERTURES> turrets{};
    Apertures apertures{};
    Tools tools{};
    // A turret given its default D code is said: the codes were read from the user's list file,
    // which forgot it.
    bool warnMissingDCode = false;

    tagTURRET TurretEntry(int turret) override;
    int TurretDCode(int turret) override;
    int ToolIndex(const DrillHit& hole) override;
    tagTCODE ToolEntry(int index) override;
};

// The D code of a turret in an aperture table: its first code; a turret of the table without one is
// given its default code (turret + 10), which the table keeps, and `given` is set. Beyond the
// table: the default code, nothing kept.
int TurretDCodeIn(CamRunTables::Apertures& apertures, int turret, bool* given = nullptr);
// The index of the tool that drills a hole of these type bits and sizes: plating and shape tell the
// kind (a square is drilled round, by its side times 1.42); 0 when none fits, with the message
// that says so in `missing` when given.
int FindToolIn(const CamRunTables::Tools& tools, int holeType, double diameter, double width,
               std::string* missing);
