#pragma once
// The cached list of the board's placed parts (the document holds it), its order by reference,
// and the bounds of the parts and vias of the via and part sheets made stale.

#include "document/SheetSet.h"
#include "document/host/HostLink.h"
#include "document/parts/PartListNets.h"

#include <vector>

class Board;
class CPart;
class CSheet;
class MainFrameHost;

class PlacedParts
{
public:
    PlacedParts(Board& board, PartListNets& nets, const HostLink<MainFrameHost>& mainFrame)
        : m_board(board), m_nets(nets), m_mainFrame(mainFrame)
    {
    }
    PlacedParts(const PlacedParts&) = delete;
    PlacedParts& operator=(const PlacedParts&) = delete;

    // The cached part list: placed parts of the board (plain: all of them).
    void BuildPartList(bool plain);
    // The placed parts of a via and part sheet as the cached list holds them, in list order: every
    // one when plain, else the unnamed ones only while no named one came before.
    static std::vector<CPart*> ListPlaced(CSheet& viaParts, bool plain);
    void SortPartsByRef();
    // The listed terminals' net ids were put back as they stood before some binding since: the
    // next binding binds them in full, as it does not know them.
    void TerminalsPutBack() { m_nets.TerminalsUnbound(); }
    // Part bounds stale on the via and part sheet of a set (Selection or SelectionViaParts: the
    // selection's; AllThree: all three).
    void ResetPartBoundRects(SheetSet set);
    void ResetViaBounds();

private:
    Board& m_board;
    PartListNets& m_nets;
    const HostLink<MainFrameHost>& m_mainFrame;
};
