#pragma once
// Which part terminals touch which copper groups of a layer sheet, for a pass that links many
// terminals to groups that reach across the board. Each terminal's copper is gathered into a group
// once (PartCopper::GetTerItem) and filed in one grid; each group asked about is walked once, each
// member tested only against the terminals whose copper comes near it. The answers are those of
// CNetLine::CheckShortItem between the terminal's group and the group, as
// PartCopper::CheckTerNetLine asks it one terminal and one group at a time.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class CNetLine;
class CPart;
class CTer;
class RectGrid;

class TerminalContacts
{
public:
    // layer: the sheet's layer, whose part items make the terminals' copper.
    explicit TerminalContacts(int layer);
    ~TerminalContacts();
    TerminalContacts(const TerminalContacts&) = delete;
    TerminalContacts& operator=(const TerminalContacts&) = delete;

    // Gathers the copper of the terminal of the part as the group's test would, and when `test`
    // asks whether it touches the group (each pair once).
    void Ask(CPart& part, CTer* ter, CNetLine* line, bool test);
    // Answers the questions, once all are asked; the groups and the items must stay as they are
    // until the answers are taken.
    void Answer();
    // The answer to a question asked before Answer; false for one never asked.
    bool Touches(const CTer* ter, const CNetLine* line) const;

private:
    // A terminal's copper as a group of the W-layer and attribute of the groups it is tested against.
    struct Copper
    {
        CPart* part;
        CTer* ter;
        int wLayer;
        int attr;
        std::unique_ptr<CNetLine> group;
    };
    struct Question
    {
        std::uint32_t copper;
        CNetLine* line;
        bool touches = false;
    };
    struct PairHash
    {
        std::size_t operator()(const std::pair<const CTer*, const CNetLine*>& p) const;
    };

    std::uint32_t CopperOf(CPart& part, CTer* ter, int wLayer, int attr);
    // Answers the questions about one group (their places in m_questions), the coppers' members
    // filed in the grid (entry k a member of copper owner[k]).
    void AnswerLine(CNetLine* line, const std::vector<std::uint32_t>& questions, RectGrid& grid,
                    const std::vector<std::uint32_t>& owner);

    int m_layer;
    std::vector<Copper> m_coppers;
    std::vector<Question> m_questions;
    std::unordered_map<const CTer*, std::vector<std::uint32_t>> m_copperOf;
    std::unordered_map<std::pair<const CTer*, const CNetLine*>, std::uint32_t, PairHash> m_questionOf;
    // Per copper, the last group whose questions it is pending in (1 + its number), for AnswerLine.
    std::vector<std::uint32_t> m_pendingFor;
    std::vector<std::uint32_t> m_question; // per copper, its question about that group
    std::uint32_t m_lineNumber = 0;
};
