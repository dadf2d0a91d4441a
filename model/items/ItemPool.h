#pragma once
// Memory for board items and the nodes of item lists. A board holds hundreds of thousands of small
// objects that are made and freed in bulk (a layer read from a file, a sheet emptied); the general
// allocator's search for a free chunk and the first touch of new pages cost as much as making the
// items. Blocks here come in sizes of 16-byte steps up to kLargest, from pages that each hold one
// size: a freed block is handed out again by its own page, so that blocks made together lie
// together, and a page emptied serves any size next; each thread keeps a few blocks of each size
// at hand, taken and given back in batches. Pages are kept for the program's life.
// Larger sizes, and builds with the address sanitizer (which must see every block freed), use the
// general allocator.

#include <cstddef>
#include <new>

namespace item_pool {

// Lines, arcs, lands, texts, holes, vias and surfaces all fit (the last three are about 300
// bytes); parts and terminals, fewer and larger, take the general allocator.
constexpr std::size_t kLargest = 304;

// A block of at least size bytes, aligned for any item; throws std::bad_alloc.
void* Allocate(std::size_t size);
// Returns a block that Allocate gave for the same size.
void Free(void* block, std::size_t size) noexcept;

// The pool itself, in every build (Allocate and Free leave it out where the address sanitizer
// watches the blocks), so that its tests run there too.
void* PoolAllocate(std::size_t size);
void PoolFree(void* block, std::size_t size) noexcept;

// An allocator for standard containers whose single elements come from the pool.
template <class T> struct Allocator
{
    using value_type = T;
    Allocator() = default;
    template <class U> Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n)
    {
        return static_cast<T*>(n == 1 ? Allocate(sizeof(T)) : ::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n == 1)
            Free(p, sizeof(T));
        else
            ::operator delete(p);
    }
    template <class U> bool operator==(const Allocator<U>&) const noexcept { return true; }
};

} // namespace item_pool
