#include "platform/LargeBlocks.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {

namespace {

// Small blocks come from the general allocator, by its plain form where that aligns enough: the
// aligned form costs more, and a board makes thousands of small tables.
bool Plain(std::size_t align)
{
    return align <= __STDCPP_DEFAULT_NEW_ALIGNMENT__;
}

std::size_t Rounded(std::size_t bytes)
{
    return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}

} // namespace

void* AllocateLarge(std::size_t bytes, std::size_t align)
{
    if (bytes < kLargeFrom)
        return Plain(align) ? ::operator new(bytes) : ::operator new (bytes, std::align_val_t{align});
    if (bytes > static_cast<std::size_t>(-1) - 2 * kHugePage)
        throw std::bad_alloc();
    // Mapped with a huge page to spare, then cut to the huge-page boundary.
    const std::size_t size = Rounded(bytes);
    void* raw = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start)
        ::munmap(raw, aligned - start);
    const std::uintptr_t end = start + size + kHugePage;
    if (end > aligned + size)
        ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    // Only advice: where the system has no huge pages to give, the block works with small ones.
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void FreeLarge(void* block, std::size_t bytes, std::size_t align) noexcept
{
    if (!block)
        return;
    if (bytes < kLargeFrom) {
        if (Plain(align))
            ::operator delete(block);
        else
            ::operator delete (block, std::align_val_t{align});
        return;
    }
    ::munmap(block, Rounded(bytes));
}

} // namespace platform
