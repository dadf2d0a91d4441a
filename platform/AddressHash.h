#pragma once
// The hash of the unordered containers keyed by addresses (of items, groups, terminals, parts).
// Where an object lies is the allocator's choice, so no result may follow the order in which such
// a container is walked: a result made from one is made in a stable order (sheet order, ids,
// coordinates). The test runs salt the hash (VELTA_ADDRESS_SALT, a number), so that a result that
// does follow the walk differs from run to run and from the rebuild the step check compares with.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace platform {

// The salt of this process: the environment's VELTA_ADDRESS_SALT when the process started, else 0.
std::uint64_t AddressSalt() noexcept;

namespace address_hash_detail {
extern const std::uint64_t g_salt;
} // namespace address_hash_detail

struct AddressHash
{
    std::size_t operator()(const void* address) const noexcept
    {
        // The finaliser of splitmix64: every bit of the address reaches the buckets.
        std::uint64_t x = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address)) +
                          address_hash_detail::g_salt;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::size_t>(x ^ (x >> 31));
    }
};

template <class Key> using AddressSet = std::unordered_set<Key, AddressHash>;
template <class Key, class Value> using AddressMap = std::unordered_map<Key, Value, AddressHash>;

} // namespace platform
