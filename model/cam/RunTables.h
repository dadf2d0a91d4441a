#pragma once
// The code tables an output run writes with when they are its own, made before the run, rather than
// asked of its board as it writes (GerberRun): the turrets' entries and D codes, and the holes'
// drill tools.

#include "model/services/Records.h"

struct DrillHit;

class RunTables
{
public:
    virtual ~RunTables() = default;

    // The entry of a turret 0..120 (others: an empty entry).
    virtual tagTURRET TurretEntry(int turret) = 0;
    // The D code of a turret; a turret of the table without one is given its default code then.
    virtual int TurretDCode(int turret) = 0;
    // The tool-table index of a hole as its record has it (0 when none fits, which is said), and
    // the entry of an index.
    virtual int ToolIndex(const DrillHit& hole) = 0;
    virtual tagTCODE ToolEntry(int index) = 0;
};
