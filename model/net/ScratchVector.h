#pragma once
// Work arrays kept per thread between calls, emptied but not freed. Arrays larger than the system
// allocator's mapping limit (32 MB) are mapped afresh for each allocation and unmapped when freed,
// so that every pass over a large board would fault all their pages in again; one kept here costs
// that once. Each Tag names one array: two users of the same element type keep their own.

#include <vector>

template <class T, class Tag> class ScratchVector
{
public:
    // The kept array, empty, with its capacity; a second taker on the same thread before the first
    // gives it back gets a fresh one.
    static std::vector<T> Take()
    {
        std::vector<T> items;
        items.swap(Kept());
        items.clear();
        return items;
    }
    // Keeps the array for the next taker, unless the one kept meanwhile is larger.
    static void Give(std::vector<T>& items)
    {
        std::vector<T>& kept = Kept();
        if (items.capacity() >= kept.capacity()) {
            items.clear();
            kept.swap(items);
        }
    }

private:
    static std::vector<T>& Kept()
    {
        thread_local std::vector<T> kept;
        return kept;
    }
};
