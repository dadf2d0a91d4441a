// The run's tables, taken from its board or from the tables made for it.

#include "model/cam/GerberRun.h"

#include "model/cam/RunTables.h"
#include "model/services/DocumentServices.h"
#include "model/sheet/DrillHoles.h"

namespace {

// The code a turret without one is given.
constexpr int kFirstDCode = 10;

} // namespace

// Answers the run's turret and tool questions. Each lookup goes to the run's tables when it has
// them, else to its board, else gives a default: turret + 10, an empty entry or tool index 0.
// DCode and Turret in the header keep what these return.
GerberRun::GerberRun(tagGERBAR& g, DocumentServices* board) : m_g(&g), m_board(board)
{
    // Marks every turret unasked (INT_MIN) so DCode can tell it from any real code.
    m_dcodes.fill(kUnasked);
}

GerberRun::GerberRun(tagGERBAR& g, RunTables& tables) : m_g(&g), m_board(nullptr), m_tables(&tables)
{
    m_dcodes.fill(kUnasked);
}

int GerberRun::AskDCode(int turret) const
{
    if (m_tables)
        return m_tables->TurretDCode(turret);
    // With no board, turret 5 gets D code 15.
    return m_board ? m_board->GetTurretDCode(turret) : turret + kFirstDCode;
}

tagTURRET GerberRun::AskTurret(int turret) const
{
    if (m_tables)
        return m_tables->TurretEntry(turret);
    return m_board ? m_board->GetTurretEntry(turret) : tagTURRET{};
}

int GerberRun::ToolIndex(const DrillHit& hole) const
{
    if (m_tables)
        return m_tables->ToolIndex(hole);
    return m_board ? m_board->FindTCode(hole.hole, false) : 0;
}

tagTCODE GerberRun::ToolEntry(int index) const
{
    if (m_tables)
        return m_tables->ToolEntry(index);
    return m_board ? m_board->GetToolEntry(index) : tagTCODE{};
}
