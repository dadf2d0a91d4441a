#include "platform/AddressHash.h"

#include <cstdlib>

namespace platform {

namespace {

std::uint64_t ReadSalt() noexcept
{
    const char* text = std::getenv("VELTA_ADDRESS_SALT");
    return text && *text ? std::strtoull(text, nullptr, 0) : 0;
}

} // namespace

namespace address_hash_detail {
// Read before main: no container keyed by addresses holds anything before then.
const std::uint64_t g_salt = ReadSalt();
} // namespace address_hash_detail

std::uint64_t AddressSalt() noexcept
{
    return address_hash_detail::g_salt;
}

} // namespace platform
