#pragma once
// Work arrays kept per thread between calls, emptied but not freed. Arrays larger than the system
// allocator's mapping limit (32 MB) are mapped afresh for each allocation and unmapped when freed,
// so that every pass over a large board would fault all their pages in again; one kept here costs
// that once. Each Tag names one array: two users of the same element type keep their own. Up to
// Keep arrays are kept, for users that hold several at once (the tables of the board-wide groups
// of several layers).

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

template <class T, class Tag, class Alloc = std::allocator<T>, std::size_t Keep = 1> class ScratchVector
{
public:
    using Array = std::vector<T, Alloc>;

    // The kept array with the most room, empty; a taker after the kept ones are all taken gets a
    // fresh one.
    static Array Take()
    {
        auto& kept = Kept();
        std::size_t best = 0;
        for (std::size_t i = 1; i < Keep; ++i)
            if (kept[i].capacity() > kept[best].capacity())
                best = i;
        Array items;
        items.swap(kept[best]);
        items.clear();
        return items;
    }
    // Arrays of this many elements and more are worth keeping; smaller ones come and go as usual,
    // so that a small array kept for long holds none of the kept room.
    static constexpr std::size_t kLargeFrom = 16384;
    // For an array of n elements: where n is large, the kept array that holds n with the least
    // room to spare (else the one with the most room), so that a middling taker leaves the largest
    // to a larger one; a fresh array where n is small.
    static Array TakeFor(std::size_t n)
    {
        if (n < kLargeFrom)
            return Array();
        auto& kept = Kept();
        std::size_t pick = Keep;
        for (std::size_t i = 0; i < Keep; ++i)
            if (kept[i].capacity() >= n && (pick == Keep || kept[i].capacity() < kept[pick].capacity()))
                pick = i;
        if (pick == Keep)
            return Take();
        Array items;
        items.swap(kept[pick]);
        items.clear();
        return items;
    }
    // Give for a large array; a small one is left to its owner to free.
    static void GiveLarge(Array& items)
    {
        if (items.capacity() >= kLargeFrom)
            Give(items);
    }
    // Keeps the array for a later taker in the place of the kept one with the least room, unless
    // that one has more.
    static void Give(Array& items)
    {
        auto& kept = Kept();
        std::size_t least = 0;
        for (std::size_t i = 1; i < Keep; ++i)
            if (kept[i].capacity() < kept[least].capacity())
                least = i;
        if (items.capacity() >= kept[least].capacity()) {
            items.clear();
            kept[least].swap(items);
        }
    }

private:
    static std::array<Array, Keep>& Kept()
    {
        thread_local std::array<Array, Keep> kept;
        return kept;
    }
};
