#pragma once
// Outputs compared with an expected file under tests/data/expected: a failure names the first
// differing line (by number and byte offset) and shows it, expected against actual, with a few
// lines of context, bytes that are not plain text written as \xNN. With VELTA_WRITE_EXPECTED=1 in
// the environment the actual output is written over the expected file instead, and a file that
// changed still fails once, so that the change is looked at in the diff before it is committed.

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <type_traits>

namespace testing_support {

// Compares `actual` with the bytes of the file at `path`.
::testing::AssertionResult MatchesExpectedFile(const std::string& path, const std::string& actual);

// A value as text for an expected file: a number exactly (a double in the shortest form that reads
// back to the same bits), a truth as y or n.
template <class T> std::string Exact(T value)
{
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "y" : "n";
    } else if constexpr (std::is_enum_v<T>) {
        return Exact(static_cast<std::underlying_type_t<T>>(value));
    } else {
        char text[32];
        return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
    }
}

#ifdef VELTA_SOURCE_DIR
// The expected file `relative` under tests/data/expected of the source tree.
inline std::string ExpectedFilePath(const std::string& relative)
{
    return std::string(VELTA_SOURCE_DIR) + "/tests/data/expected/" + relative;
}
#endif

} // namespace testing_support
