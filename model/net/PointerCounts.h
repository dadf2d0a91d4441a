#pragma once
// How often each pointer stands in a collection, in one open-addressed table: no allocation per
// entry, so that filling a large copper group and emptying it again stays cheap.

#include "model/net/ScratchVector.h"
#include "platform/LargeBlocks.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class PointerCounts
{
public:
    PointerCounts() = default;
    PointerCounts(const PointerCounts&) = default;
    PointerCounts(PointerCounts&&) noexcept = default;
    PointerCounts& operator=(const PointerCounts&) = default;
    PointerCounts& operator=(PointerCounts&&) noexcept = default;
    // A large table's slots are kept for the next large table on this thread.
    ~PointerCounts() { SlotScratch::GiveLarge(m_slots); }

    // The count of the key, 0 when it is absent.
    int Count(const void* key) const
    {
        if (m_slots.empty())
            return 0;
        for (std::size_t i = Home(key);; i = (i + 1) & (m_slots.size() - 1)) {
            const Slot& slot = m_slots[i];
            if (slot.key == key)
                return slot.count;
            if (slot.key == nullptr)
                return 0;
        }
    }
    void Add(const void* key)
    {
        if ((m_used + 1) * 4 > m_slots.size() * 3)
            Rehash(m_size * 2 + 16);
        std::size_t free = m_slots.size();
        for (std::size_t i = Home(key);; i = (i + 1) & (m_slots.size() - 1)) {
            Slot& slot = m_slots[i];
            if (slot.key == key) {
                ++slot.count;
                return;
            }
            if (slot.key == Tomb() && free == m_slots.size())
                free = i;
            if (slot.key == nullptr) {
                if (free == m_slots.size()) {
                    free = i;
                    ++m_used;
                }
                m_slots[free] = Slot{key, 1};
                ++m_size;
                return;
            }
        }
    }
    // Lowers the key's count; a key that reaches 0 leaves the table.
    void Remove(const void* key)
    {
        if (m_slots.empty())
            return;
        for (std::size_t i = Home(key);; i = (i + 1) & (m_slots.size() - 1)) {
            Slot& slot = m_slots[i];
            if (slot.key == key) {
                if (--slot.count <= 0) {
                    slot = Slot{Tomb(), 0};
                    --m_size;
                }
                return;
            }
            if (slot.key == nullptr)
                return;
        }
    }
    // Asks for the key's first slot from memory ahead of an Add or Count: the slots of a large
    // table are met at random.
    void Prefetch(const void* key) const
    {
        if (!m_slots.empty())
            __builtin_prefetch(&m_slots[Home(key)]);
    }
    // Room for this many more keys without growing the table on the way.
    void Reserve(std::size_t more)
    {
        if ((m_used + more) * 4 > m_slots.size() * 3)
            Rehash(m_size + more);
    }
    void Clear()
    {
        SlotScratch::GiveLarge(m_slots);
        Slots().swap(m_slots);
        m_used = m_size = 0;
    }
    // Keys present.
    std::size_t Size() const { return m_size; }

private:
    struct Slot
    {
        const void* key = nullptr;
        int count = 0;
    };
    // The board-wide groups of a large board are made afresh on every pass, their tables tens of
    // megabytes, read at random: the slots lie on huge pages (LargeAllocator), and large tables
    // take and give back the arrays kept per thread (those of the board-wide groups of up to four
    // layers), as a fresh table costs the system's page faults as it is filled.
    struct KeptSlots;
    using Slots = std::vector<Slot, platform::LargeAllocator<Slot>>;
    using SlotScratch = ScratchVector<Slot, KeptSlots, platform::LargeAllocator<Slot>, 4>;
    // A removed key: probing goes on past it.
    static const void* Tomb() { return reinterpret_cast<const void*>(std::uintptr_t{1}); }
    std::size_t Home(const void* key) const
    {
        std::uint64_t h = reinterpret_cast<std::uintptr_t>(key);
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        return static_cast<std::size_t>(h) & (m_slots.size() - 1);
    }
    void Rehash(std::size_t want)
    {
        std::size_t size = 16;
        while (size < want * 2)
            size *= 2;
        Slots old;
        old.swap(m_slots);
        m_slots = SlotScratch::TakeFor(size);
        m_slots.assign(size, Slot{});
        m_used = m_size = 0;
        for (const Slot& slot : old)
            if (slot.key != nullptr && slot.key != Tomb()) {
                for (std::size_t i = Home(slot.key);; i = (i + 1) & (m_slots.size() - 1))
                    if (m_slots[i].key == nullptr) {
                        m_slots[i] = slot;
                        break;
                    }
                ++m_used;
                ++m_size;
            }
        SlotScratch::GiveLarge(old);
    }

    Slots m_slots;          // a power of two in size, or empty
    std::size_t m_used = 0; // slots holding a key or a tomb
    std::size_t m_size = 0; // slots holding a key
};
