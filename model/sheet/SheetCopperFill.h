#pragma once
// The fill over a positive sheet's copper as the full build of its groups spreads it: the sheet's
// own pieces in kind order, then every via of the board (reached through its contact land on the
// layer, spreading from its land image there), then every hole.

#include "model/items/Land.h"
#include "model/net/NetFill.h"

#include <cstddef>
#include <deque>
#include <optional>

class CSheet;

class SheetCopperFill
{
public:
    // Pieces of a sheet whose rectangles come this close are tested for contact when ids spread.
    static constexpr double kSpreadMargin = 1e-3;

    // A piece that carries an id is done: the fill gives ids to the others.
    explicit SheetCopperFill(CSheet& sheet);
    SheetCopperFill(const SheetCopperFill&) = delete;
    SheetCopperFill& operator=(const SheetCopperFill&) = delete;

    NetFill& Fill() { return *m_fill; }
    // The nodes [0, FirstVia()) are the sheet's pieces, [FirstVia(), EndVia()) the vias, the rest
    // the holes: only pieces and vias seed a group.
    int FirstVia() const { return static_cast<int>(m_firstVia); }
    int EndVia() const { return static_cast<int>(m_endVia); }

    static bool Touches(const NetFill::Node& piece, const NetFill::Node& from)
    {
        return NetFill::Touches(piece, from);
    }

private:
    std::deque<CLand> m_viaLands; // before the fill: its nodes point at them
    std::size_t m_firstVia = 0;
    std::size_t m_endVia = 0;
    std::optional<NetFill> m_fill;
};
