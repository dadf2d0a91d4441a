// The run's tables, taken from its board.

#include "model/cam/GerberRun.h"

#include "model/services/DocumentServices.h"

namespace {

// The code a turret without one is given.
constexpr int kFirstDCode = 10;

} // namespace

GerberRun::GerberRun(tagGERBAR& g, DocumentServices* board) : m_g(&g), m_board(board)
{
    m_dcodes.fill(kUnasked);
}

int GerberRun::AskDCode(int turret) const
{
    return m_board ? m_board->GetTurretDCode(turret) : turret + kFirstDCode;
}

tagTURRET GerberRun::AskTurret(int turret) const
{
    return m_board ? m_board->GetTurretEntry(turret) : tagTURRET{};
}
