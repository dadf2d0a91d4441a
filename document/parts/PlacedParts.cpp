// The cached part list and the bounds of the board's parts and vias.

#include "document/parts/PlacedParts.h"

#include "document/board/Board.h"
#include "document/host/WaitCursor.h"
#include "document/parts/PartListNets.h"
#include "model/items/Part.h"
#include "model/items/PartTerminals.h"
#include "model/items/Via.h"
#include "platform/Cp932.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

std::vector<CPart*> PlacedParts::ListPlaced(CSheet& viaParts, bool plain)
{
    std::vector<CPart*> list;
    bool allUnnamed = true; // every part listed so far has an empty reference
    for (POSITION pos = viaParts.GetFirstPartPos(); pos;) {
        CPart* part = viaParts.GetNextPart(pos);
        if ((part->GetType() & PART_PLACED) == 0)
            continue;
        const bool unnamed = part->GetRefName().empty();
        if (!plain && unnamed && !allUnnamed)
            continue;
        list.push_back(part);
        allUnnamed = allUnnamed && unnamed;
    }
    return list;
}

void PlacedParts::BuildPartList(bool plain)
{
    m_board.GetPartList() = ListPlaced(*m_board.GetBoardSheet(LAYER_MAX), plain);
    m_board.NotePartListMade();
    if (!plain) {
        // The binding clears the listed terminals' net ids itself, where it binds again.
        m_nets.SetNetTerminals();
        return;
    }
    for (CPart* part : m_board.GetPartList())
        PartTerminals(*part).ResetTerDisNetID();
    m_nets.TerminalsUnbound();
}

namespace {

struct RefKey
{
    std::string prefix;
    std::string suffix;
    int number = 0;
};

// As CPart::CompareRef: prefix without case, then number, then suffix without case. Each is a
// total order, so this orders the keys strictly and weakly.
int CompareKeys(const RefKey& a, const RefKey& b)
{
    if (int c = platform::MbsICmp(a.prefix, b.prefix))
        return c;
    if (a.number != b.number)
        return a.number < b.number ? -1 : 1;
    return platform::MbsICmp(a.suffix, b.suffix);
}

} // namespace

void PlacedParts::SortPartsByRef()
{
    WaitCursor wait(m_mainFrame.Get());
    // The order a selection sort gives (the first smallest of the rest swapped into place), which
    // is also how parts with equal references end up: each reference split once, the references
    // ranked by a sort, and the first smallest of the rest found in a tree of minima.
    const std::size_t n = m_board.GetPartList().size();
    if (n < 2)
        return;
    std::vector<RefKey> keys(n);
    for (std::size_t i = 0; i < n; ++i)
        m_board.GetPartList()[i]->GetRefName(keys[i].prefix, keys[i].suffix, keys[i].number);
    std::vector<std::size_t> byKey(n);
    std::iota(byKey.begin(), byKey.end(), std::size_t{0});
    std::sort(byKey.begin(), byKey.end(),
              [&](std::size_t a, std::size_t b) { return CompareKeys(keys[a], keys[b]) < 0; });
    std::vector<std::size_t> rank(n, 0); // equal references share a rank
    for (std::size_t k = 1; k < n; ++k)
        rank[byKey[k]] = rank[byKey[k - 1]] + (CompareKeys(keys[byKey[k - 1]], keys[byKey[k]]) != 0 ? 1 : 0);

    // Minimum (rank, position) over the positions not yet settled.
    using Entry = std::pair<std::size_t, std::size_t>;
    const Entry settled{SIZE_MAX, SIZE_MAX};
    std::size_t leaves = 1;
    while (leaves < n)
        leaves *= 2;
    std::vector<Entry> tree(2 * leaves, settled);
    std::vector<std::size_t> from(n); // the part now at a position: its index before sorting
    for (std::size_t pos = 0; pos < n; ++pos) {
        tree[leaves + pos] = {rank[pos], pos};
        from[pos] = pos;
    }
    for (std::size_t k = leaves - 1; k >= 1; --k)
        tree[k] = std::min(tree[2 * k], tree[2 * k + 1]);
    auto set = [&](std::size_t pos, Entry entry) {
        std::size_t k = leaves + pos;
        tree[k] = entry;
        for (k /= 2; k >= 1; k /= 2)
            tree[k] = std::min(tree[2 * k], tree[2 * k + 1]);
    };
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const std::size_t smallest = tree[1].second;
        if (smallest != i) {
            std::swap(m_board.GetPartList()[i], m_board.GetPartList()[smallest]);
            std::swap(from[i], from[smallest]);
            set(smallest, {rank[from[smallest]], smallest});
        }
        set(i, settled);
    }
}

void PlacedParts::ResetPartBoundRects(SheetSet set)
{
    const bool all = set == SheetSet::AllThree;
    if (set == SheetSet::Board || all)
        m_board.GetBoardSheet(LAYER_MAX)->ResetPartBoundRect();
    if (set == SheetSet::Selection || set == SheetSet::SelectionViaParts || all)
        m_board.GetSelectionSheet(LAYER_MAX)->ResetPartBoundRect();
    if (set == SheetSet::Replaced || all)
        m_board.GetReplacedSheet(LAYER_MAX)->ResetPartBoundRect();
}

void PlacedParts::ResetViaBounds()
{
    for (CSheet* sheet : {m_board.GetBoardSheet(LAYER_MAX), m_board.GetSelectionSheet(LAYER_MAX)})
        for (POSITION pos = sheet->GetFirstViaPos(); pos;)
            sheet->GetNextVia(pos)->ResetBounding();
}
