#pragma once
// One photo-plot or drill output run: its settings and running state, and the board tables its
// writers read, so that what it writes depends on nothing but the run. Every item writes with the
// run's tables, whether it sits on the run's board, on another, or on none (the copies the
// writers make). The tables are the board's, or tables made for the run (RunTables).

#include "model/services/Records.h"

#include <array>
#include <climits>

class DocumentServices;
class RunTables;
struct DrillHit;

class GerberRun
{
public:
    // The run of `board` (null: a run of no board, whose turrets have their default D codes,
    // turret + 10, and empty entries). A turret's D code and entry are asked of the board the first
    // time the run needs them (a board gives a turret without a code its default then, and may say
    // so), and kept for the run.
    GerberRun(tagGERBAR& g, DocumentServices* board);
    // The run of tables made for it, which answer every turret and tool; no board is asked.
    GerberRun(tagGERBAR& g, RunTables& tables);

    tagGERBAR& Settings() const { return *m_g; }
    DocumentServices* Board() const { return m_board; }

    // The D code of a turret (a negative turret is turret 0, as it is written).
    int DCode(int turret)
    {
        if (turret < 0)
            turret = 0;
        if (turret > TURRET_MAX)
            return AskDCode(turret); // beyond the table: nothing is kept
        int& code = m_dcodes[static_cast<std::size_t>(turret)];
        if (code == kUnasked)
            code = AskDCode(turret);
        return code;
    }

    // The aperture-table entry of a turret 0..120 (others: an empty entry).
    const tagTURRET& Turret(int turret)
    {
        static const tagTURRET none{};
        if (turret < 0 || turret > TURRET_MAX)
            return none;
        const std::size_t t = static_cast<std::size_t>(turret);
        if (!m_turretAsked[t]) {
            m_turrets[t] = AskTurret(turret);
            m_turretAsked[t] = true;
        }
        return m_turrets[t];
    }

    // The tool-table index of a hole (0 when none fits, which is said) and the entry of an index,
    // asked each time.
    int ToolIndex(const DrillHit& hole) const;
    tagTCODE ToolEntry(int index) const;

private:
    static constexpr int kUnasked = INT_MIN;

    int AskDCode(int turret) const;
    tagTURRET AskTurret(int turret) const;

    tagGERBAR* m_g;
    DocumentServices* m_board;
    RunTables* m_tables = nullptr;
    std::array<int, TURRET_MAX + 1> m_dcodes;
    std::array<tagTURRET, TURRET_MAX + 1> m_turrets{};
    std::array<bool, TURRET_MAX + 1> m_turretAsked{};
};
