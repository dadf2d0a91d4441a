#include "model/items/ItemPool.h"

#include <atomic>
#include <cstdint>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define VELTA_ITEM_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELTA_ITEM_POOL 0
#endif
#endif
#ifndef VELTA_ITEM_POOL
#define VELTA_ITEM_POOL 1
#endif

namespace item_pool {

namespace {

constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = kLargest / kStep;
// Blocks of one size come from pages of their own, found from a block's address by the page's
// alignment; pages are cut from larger segments.
constexpr std::uintptr_t kPageBytes = 64 * 1024;
constexpr std::size_t kPagesPerSegment = 64;
constexpr std::size_t kHeaderBytes = 64;

struct FreeBlock
{
    FreeBlock* next;
};

struct Page
{
    FreeBlock* free; // freed blocks of this page, handed out again first
    char* bump;      // blocks never handed out start here
    char* end;
    Page* prev; // in the list of pages with freed blocks of its size, or of empty pages
    Page* next;
    std::uint32_t used; // blocks handed out and not freed
    std::uint32_t size;
    bool listed;
};
static_assert(sizeof(Page) <= kHeaderBytes);

struct Segment
{
    Segment* next; // every segment stays reachable through the first
};

// All state is plain data: blocks freed by static destructors still find it.
constinit std::atomic<bool> g_locked{false};
constinit Page* g_current[kClasses] = {};
constinit Page* g_partial[kClasses] = {}; // pages, not current, that hold freed blocks
constinit Page* g_empty = nullptr;        // pages with no block handed out, of any size
constinit Segment* g_segments = nullptr;
constinit char* g_segmentNext = nullptr; // pages of the newest segment not used yet
constinit char* g_segmentEnd = nullptr;

// Items are made and freed by one thread at a time nearly always: a spin on the rare contention
// costs less than a mutex on every block.
class Lock
{
public:
    Lock()
    {
        while (g_locked.exchange(true, std::memory_order_acquire)) {
            while (g_locked.load(std::memory_order_relaxed))
                std::this_thread::yield();
        }
    }
    ~Lock() { g_locked.store(false, std::memory_order_release); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
};

void Unlink(Page*& head, Page* page)
{
    if (page->prev)
        page->prev->next = page->next;
    else
        head = page->next;
    if (page->next)
        page->next->prev = page->prev;
    page->prev = page->next = nullptr;
    page->listed = false;
}

void Push(Page*& head, Page* page)
{
    page->prev = nullptr;
    page->next = head;
    if (head)
        head->prev = page;
    head = page;
    page->listed = true;
}

Page* NewPage(std::size_t size)
{
    Page* page = g_empty;
    if (page) {
        Unlink(g_empty, page);
    } else {
        if (g_segmentNext == g_segmentEnd) {
            // One page more than used, so that the pages can start at their alignment.
            char* raw = static_cast<char*>(::operator new((kPagesPerSegment + 1) * kPageBytes));
            auto* segment = reinterpret_cast<Segment*>(raw);
            segment->next = g_segments;
            g_segments = segment;
            const std::uintptr_t first =
                (reinterpret_cast<std::uintptr_t>(raw) + sizeof(Segment) + kPageBytes - 1) &
                ~(kPageBytes - 1);
            g_segmentNext = raw + (first - reinterpret_cast<std::uintptr_t>(raw));
            g_segmentEnd = g_segmentNext + kPagesPerSegment * kPageBytes;
        }
        page = reinterpret_cast<Page*>(g_segmentNext);
        g_segmentNext += kPageBytes;
        page->prev = page->next = nullptr;
        page->listed = false;
    }
    char* start = reinterpret_cast<char*>(page);
    page->free = nullptr;
    page->bump = start + kHeaderBytes;
    page->end = page->bump + (kPageBytes - kHeaderBytes) / size * size;
    page->used = 0;
    page->size = static_cast<std::uint32_t>(size);
    return page;
}

Page* PageOf(void* block)
{
    return reinterpret_cast<Page*>(reinterpret_cast<std::uintptr_t>(block) & ~(kPageBytes - 1));
}

// Hands out up to count blocks of the class into out, lowest address last (the thread hands out
// from the end). The lock is held.
std::size_t Take(std::size_t c, void** out, std::size_t count)
{
    std::size_t taken = 0;
    Page* page = g_current[c];
    while (taken < count) {
        if (page) {
            if (FreeBlock* block = page->free) {
                page->free = block->next;
                ++page->used;
                out[count - 1 - taken++] = block;
                continue;
            }
            if (page->bump != page->end) {
                out[count - 1 - taken++] = page->bump;
                page->bump += page->size;
                ++page->used;
                continue;
            }
        }
        // The current page is full: it is listed again once a block of it is freed.
        if (g_partial[c]) {
            page = g_partial[c];
            Unlink(g_partial[c], page);
        } else {
            page = NewPage((c + 1) * kStep);
        }
        g_current[c] = page;
    }
    return taken;
}

// Returns a block to its page. The lock is held.
void Give(std::size_t c, void* block)
{
    Page* page = PageOf(block);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = page->free;
    page->free = freed;
    --page->used;
    if (page == g_current[c])
        return;
    if (page->used == 0) {
        // An empty page may serve any size next.
        if (page->listed)
            Unlink(g_partial[c], page);
        Push(g_empty, page);
    } else if (!page->listed) {
        Push(g_partial[c], page);
    }
}

// Each thread keeps a few blocks of each size, taken from and given back to the pages in batches,
// so that the lock (whose atomic exchange waits for the thread's pending stores) is taken once per
// batch. Plain data, so that it stays usable after the thread's exit handlers ran.
constexpr std::size_t kBatch = 32;
struct ThreadCache
{
    void* blocks[kClasses][2 * kBatch];
    std::size_t count[kClasses];
    bool ended; // the blocks went back at the thread's end: blocks go straight to the pages
};

// The thread's cache, made on its first block. One pointer of the initial thread storage, so that
// reaching it is one load instead of a call; after the thread's end it is the ended cache, which
// is only read.
constinit ThreadCache g_ended = {{}, {}, true};
[[gnu::tls_model("initial-exec")]] constinit thread_local ThreadCache* t_cache = nullptr;

// Gives the thread's blocks back when the thread ends.
struct ThreadEnd
{
    ~ThreadEnd()
    {
        ThreadCache* cache = t_cache;
        {
            const Lock lock;
            for (std::size_t c = 0; c < kClasses; ++c)
                for (std::size_t i = 0; i < cache->count[c]; ++i)
                    Give(c, cache->blocks[c][i]);
        }
        t_cache = &g_ended;
        delete cache;
    }
};

ThreadCache* NewCache()
{
    thread_local ThreadEnd end;
    (void)end;
    t_cache = new ThreadCache{};
    return t_cache;
}

} // namespace

namespace {

// The paths that take the lock, apart, so that the common ones stay short.
[[gnu::noinline]] void* AllocateLocked(ThreadCache* cache, std::size_t c)
{
    if (!cache)
        cache = NewCache();
    const Lock lock;
    if (cache->ended) {
        void* block = nullptr;
        Take(c, &block, 1);
        return block;
    }
    cache->count[c] = Take(c, cache->blocks[c], kBatch) - 1;
    return cache->blocks[c][cache->count[c]];
}

[[gnu::noinline]] void FreeLocked(ThreadCache* cache, std::size_t c, void* block)
{
    if (!cache)
        cache = NewCache();
    if (cache->count[c] < 2 * kBatch && !cache->ended) {
        cache->blocks[c][cache->count[c]++] = block;
        return;
    }
    const Lock lock;
    if (cache->ended) {
        Give(c, block);
        return;
    }
    // The batch held longest goes back, the newest blocks stay for the next items.
    for (std::size_t i = 0; i < kBatch; ++i)
        Give(c, cache->blocks[c][i]);
    for (std::size_t i = kBatch; i < 2 * kBatch; ++i)
        cache->blocks[c][i - kBatch] = cache->blocks[c][i];
    cache->blocks[c][kBatch] = block;
    cache->count[c] = kBatch + 1;
}

// Readies a block two allocations ahead for writing. A new item is written whole straight away,
// and blocks are handed out in address order from memory freed long before, which has left the
// caches: without this, making items waits on those writes.
void Prefetch(void* block, std::size_t size)
{
    for (std::size_t at = 0; at < size; at += 64)
        __builtin_prefetch(static_cast<char*>(block) + at, 1);
}

} // namespace

void* PoolAllocate(std::size_t size)
{
    if (size == 0 || size > kLargest)
        return ::operator new(size);
    const std::size_t c = (size - 1) / kStep;
    ThreadCache* cache = t_cache;
    if (cache && cache->count[c]) {
        const std::size_t left = --cache->count[c];
        if (left >= 2)
            Prefetch(cache->blocks[c][left - 2], (c + 1) * kStep);
        return cache->blocks[c][left];
    }
    return AllocateLocked(cache, c);
}

void PoolFree(void* block, std::size_t size) noexcept
{
    if (!block)
        return;
    if (size == 0 || size > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = (size - 1) / kStep;
    ThreadCache* cache = t_cache;
    if (cache && cache->count[c] < 2 * kBatch && !cache->ended) {
        cache->blocks[c][cache->count[c]++] = block;
        return;
    }
    FreeLocked(cache, c, block);
}

void* Allocate(std::size_t size)
{
#if VELTA_ITEM_POOL
    return PoolAllocate(size);
#else
    return ::operator new(size);
#endif
}

void Free(void* block, std::size_t size) noexcept
{
#if VELTA_ITEM_POOL
    PoolFree(block, size);
#else
    (void)size;
    ::operator delete(block);
#endif
}

} // namespace item_pool
