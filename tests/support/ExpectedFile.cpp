/*
 * Compares an output with the bytes of an expected file and, when they differ, reports the first
 * differing line. MatchesExpectedFile succeeds only on an exact byte match; otherwise it either
 * overwrites the file (and still fails) or fails with the text built by Difference. Difference
 * splits both sides with Lines, finds the first unequal line and column, and prints context around
 * it, each line passed through Visible for escaping and windowing.
 */
#include "tests/support/ExpectedFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace testing_support {

namespace {

constexpr std::size_t kContextLines = 3;
constexpr std::size_t kShownBytes = 100; // of a long line, around its first difference

struct Line
{
    std::size_t offset; // of its first byte in the file
    std::string text;   // without its '\n'
};

// A final '\n' adds no empty line, so "a\nb" and "a\nb\n" give the same two lines, and an empty
// input gives none; "a\n\nb" gives three, the empty one at offset 2.
std::vector<Line> Lines(const std::string& bytes)
{
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        lines.push_back({start, bytes.substr(start, end - start)});
        start = end + 1;
    }
    return lines;
}

// A line with bytes that are not plain text as \xNN; of a long line, the window of kShownBytes
// from `from` (moved back to show the line's end when the line is shorter).
std::string Visible(const std::string& text, std::size_t from)
{
    // Keeps a full window of kShownBytes where the line allows: a 150-byte line asked from 80 is
    // shown from 50 to its end, with a leading "...".
    if (text.size() <= kShownBytes)
        from = 0;
    else if (from + kShownBytes > text.size())
        from = text.size() - kShownBytes;
    const std::size_t end = std::min(text.size(), from + kShownBytes);
    std::string out = from > 0 ? "..." : "";
    for (std::size_t i = from; i < end; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The backslash is doubled so that a real backslash in the text cannot be read as the
        // start of an \xNN escape.
        if (c == '\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    if (end < text.size())
        out += "...";
    return out;
}

bool ReadAll(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    // False only when the file cannot be opened, which the caller reports as a missing expected
    // file.
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool Write(const std::string& path, const std::string& bytes)
{
    // The directory is made first so that a new expected file under a new folder can be written.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string Difference(const std::string& expected, const std::string& actual)
{
    const std::vector<Line> want = Lines(expected), got = Lines(actual);
    std::size_t n = 0;
    while (n < want.size() && n < got.size() && want[n].text == got[n].text)
        ++n;
    std::ostringstream out;
    out << "expected " << expected.size() << " bytes in " << want.size() << " lines, actual " << actual.size()
        << " bytes in " << got.size() << " lines\n";
    // The caller only gets here with unequal bytes, so equal lines mean only a trailing '\n'
    // differs, and the longer side has it.
    if (n == want.size() && n == got.size()) {
        // Same lines: only the final line end differs.
        out << "the last line " << (expected.size() > actual.size() ? "lost" : "gained") << " its line end\n";
        return out.str();
    }
    // When one side has run out, the offset is that of the other side's next line, and the column
    // stays 0.
    const std::size_t offset = n < want.size() ? want[n].offset : n < got.size() ? got[n].offset : 0;
    std::size_t column = 0;
    if (n < want.size() && n < got.size())
        while (column < want[n].text.size() && column < got[n].text.size() &&
               want[n].text[column] == got[n].text[column])
            ++column;
    out << "first difference at line " << n + 1 << ", byte offset " << offset + column << " (column "
        << column + 1 << ")\n";
    // Long lines (tape codes, files without line ends) are shown around the difference.
    const std::size_t from = column > kShownBytes / 2 ? column - kShownBytes / 2 : 0;
    // Up to three lines before the difference, equal in both files, shown once without a sign.
    for (std::size_t k = n > kContextLines ? n - kContextLines : 0; k < n; ++k)
        out << "  " << k + 1 << "  " << Visible(want[k].text, from) << '\n';
    for (std::size_t k = n; k < n + kContextLines + 1 && k < want.size(); ++k)
        out << "- " << k + 1 << "  " << Visible(want[k].text, from) << '\n';
    if (n >= want.size())
        out << "- (end of the expected file)\n";
    for (std::size_t k = n; k < n + kContextLines + 1 && k < got.size(); ++k)
        out << "+ " << k + 1 << "  " << Visible(got[k].text, from) << '\n';
    if (n >= got.size())
        out << "+ (end of the actual output)\n";
    return out.str();
}

} // namespace

::testing::AssertionResult MatchesExpectedFile(const std::string& path, const std::string& actual)
{
    std::string expected;
    const bool found = ReadAll(path, expected);
    if (found && expected == actual)
        return ::testing::AssertionSuccess();
    // Only the exact value "1" enables writing; a missing expected file is then created too.
    const char* write = std::getenv("VELTA_WRITE_EXPECTED");
    if (write != nullptr && std::string(write) == "1") {
        if (!Write(path, actual))
            return ::testing::AssertionFailure() << "could not write " << path;
        return ::testing::AssertionFailure()
               << "written " << path << " (" << actual.size() << " bytes): look at the change in the diff";
    }
    if (!found)
        return ::testing::AssertionFailure() << "no expected file " << path;
    return ::testing::AssertionFailure() << "output differs from " << path << "\n"
                                         << Difference(expected, actual);
}

} // namespace testing_support
