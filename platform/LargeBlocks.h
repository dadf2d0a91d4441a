#pragma once
// Memory for the few very large work arrays and tables of a pass over a big board (the copper
// groups' member tables, fill nodes, grids). Blocks of kLargeFrom bytes and more are mapped on
// their own, on huge-page boundaries, and the system is asked to back them with huge pages: such an
// array is read at random, and with small pages nearly every read of a board of a million pieces
// also misses the address translation cache; a fresh block also costs one fault per huge page
// instead of one per small page. Smaller blocks come from the general allocator.

#include <cstddef>
#include <new>

namespace platform {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kLargeFrom = kHugePage;

// A block of at least bytes bytes, aligned to align (at most 64); throws std::bad_alloc.
void* AllocateLarge(std::size_t bytes, std::size_t align);
// Frees a block AllocateLarge gave for the same size and alignment.
void FreeLarge(void* block, std::size_t bytes, std::size_t align) noexcept;

// An allocator for standard containers of such arrays.
template <class T> struct LargeAllocator
{
    using value_type = T;
    LargeAllocator() = default;
    template <class U> LargeAllocator(const LargeAllocator<U>&) noexcept {}
    T* allocate(std::size_t n)
    {
        static_assert(alignof(T) <= 64, "blocks are aligned for at most a cache line");
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(AllocateLarge(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { FreeLarge(p, n * sizeof(T), alignof(T)); }
    template <class U> bool operator==(const LargeAllocator<U>&) const noexcept { return true; }
};

} // namespace platform
