#pragma once
// The selection sort of an item list: for every node from the head, the smallest of the rest (the
// first of equals) is exchanged into it. The item orders use tolerances, so a library sort could
// not promise a consistent result; and exchanging the item pointers of two nodes keeps every
// position a caller holds valid.

#include "model/sheet/ItemList.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Sorts a list of T items by less(a, b); 0 for an empty list, else 1.
template <class T, class Less> int SelectionSort(CItemList& list, Less less)
{
    if (list.IsEmpty())
        return 0;
    for (POSITION node = list.GetHeadPosition(); node;) {
        POSITION min = node;
        POSITION scan = node;
        list.GetNext(scan);
        while (scan) {
            const POSITION at = scan;
            T* item = static_cast<T*>(list.GetNext(scan));
            if (less(*item, *static_cast<T*>(list.GetAt(min))))
                min = at;
        }
        if (!(min == node))
            list.SwapAt(node, min);
        list.GetNext(node);
    }
    return 1;
}

// Sorts a list of T items by their operator<.
template <class T> int SelectionSort(CItemList& list)
{
    return SelectionSort<T>(list, [](T& a, T& b) { return a < b; });
}

// The same selection sort over keys computed once, one per item in order, told as the exchanges
// swap(i, j) of the places i < j it makes. Key's operator< must be a strict weak order; then the scan's
// "first strictly smallest of the rest" is, among the items of the least key left, the one at the lowest
// place. The keys' order is known beforehand, so each key's items are kept as a heap of their places:
// its top is the one the scan finds, and the item the exchange moves out of place i is its own key's top,
// which takes the place left. The exchanges, and with them the order, are the scan's own.
template <class Key, class Swap> void SelectionSortSwaps(const std::vector<Key>& keys, Swap swap)
{
    // A list in order already stays as it is: every scan finds its own node the least.
    if (std::is_sorted(keys.begin(), keys.end()))
        return;
    const std::size_t n = keys.size();
    // The positions in the keys' order, the positions of equal keys rising: each key's run is then its
    // heap (least on top) already. The keys are sorted beside their positions, where the sort finds
    // them without looking them up.
    struct Placed
    {
        Key key;
        std::uint32_t position;
    };
    std::vector<Placed> byKey;
    byKey.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        byKey.push_back({keys[i], static_cast<std::uint32_t>(i)});
    std::sort(byKey.begin(), byKey.end(), [](const Placed& a, const Placed& b) {
        if (a.key < b.key)
            return true;
        return !(b.key < a.key) && a.position < b.position;
    });
    std::vector<std::uint32_t> places(n); // the heaps of the runs, one after another
    std::vector<std::uint32_t> runOf(n);  // the run of the item at each place
    std::vector<std::uint32_t> runStart;  // each run's first slot in places
    std::vector<std::uint32_t> runSize;   // the places each run has left
    for (std::size_t i = 0; i < n; ++i) {
        if (i == 0 || byKey[i - 1].key < byKey[i].key) {
            runStart.push_back(static_cast<std::uint32_t>(i));
            runSize.push_back(0);
        }
        places[i] = byKey[i].position;
        runOf[byKey[i].position] = static_cast<std::uint32_t>(runStart.size() - 1);
        ++runSize.back();
    }
    std::vector<Placed>().swap(byKey);
    // Puts value on top of a run's heap and lets it sink to where it belongs.
    const auto sink = [](std::uint32_t* heap, std::size_t size, std::uint32_t value) {
        std::size_t at = 0;
        for (;;) {
            std::size_t child = 2 * at + 1;
            if (child >= size)
                break;
            if (child + 1 < size && heap[child + 1] < heap[child])
                ++child;
            if (!(heap[child] < value))
                break;
            heap[at] = heap[child];
            at = child;
        }
        heap[at] = value;
    };
    std::size_t run = 0;
    for (std::size_t i = 0; i < n; ++i) {
        while (runSize[run] == 0)
            ++run;
        std::uint32_t* heap = places.data() + runStart[run];
        const std::size_t min = heap[0];
        // The least key's lowest place leaves its heap.
        const std::size_t left = --runSize[run];
        if (left > 0)
            sink(heap, left, heap[left]);
        if (min == i)
            continue;
        // Place i is settled; the item that was there, the lowest of its own key's places, moves to
        // the minimum's place.
        swap(i, min);
        const std::uint32_t moved = runOf[i];
        sink(places.data() + runStart[moved], runSize[moved], static_cast<std::uint32_t>(min));
        runOf[min] = moved;
    }
}

// The same sort of a list's items: exchanging the item pointers of nodes.
template <class Key> int SelectionSortByKey(CItemList& list, const std::vector<Key>& keys)
{
    if (list.IsEmpty())
        return 0;
    if (std::is_sorted(keys.begin(), keys.end()))
        return 1;
    std::vector<POSITION> nodes;
    nodes.reserve(keys.size());
    for (POSITION pos = list.GetHeadPosition(); pos; list.GetNext(pos))
        nodes.push_back(pos);
    SelectionSortSwaps(keys, [&](std::size_t a, std::size_t b) { list.SwapAt(nodes[a], nodes[b]); });
    return 1;
}
