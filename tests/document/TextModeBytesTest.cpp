// The CAM lists are written in text mode; the bytes are made a run at a time, and must be those
// made a byte at a time.

#include "document/BoardFileSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// The lists' text-mode bytes, as they were made a byte at a time.
std::string TextModeBytesByteByByte(const std::string& text)
{
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    return bytes;
}

} // namespace

// The CAM lists are written in text mode: every LF preceded by a CR, whatever else the text holds.
TEST(TextModeBytesTest, EveryLineFeedTakesACarriageReturn)
{
    std::mt19937 random(3);
    const std::string alphabet = std::string("ab \t\n\r\n\n0", 10) + '\0';
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (const std::size_t length : {0u, 1u, 2u, 17u, 300u, 5000u}) {
        for (int round = 0; round < 20; ++round) {
            std::string text;
            for (std::size_t i = 0; i < length; ++i)
                text += alphabet[pick(random)];
            ASSERT_EQ(docfile::TextModeBytes(text), TextModeBytesByteByByte(text)) << length;
        }
    }
}
