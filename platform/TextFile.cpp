/*
 * Reads a whole file into memory, then hands it out line by line. ReadLine ends a line at "\n",
 * "\r", "\r\n" or a NUL; with Nul::EndsText the first NUL ends the whole text.
 */
#include "platform/TextFile.h"

#include <fstream>
#include <cstddef>

namespace platform {

TextLineReader::TextLineReader(std::string data, Nul nul) : m_data(std::move(data)), m_nul(nul) {}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Read in blocks: a character at a time made the settings file's reading a good part of a
    // board's opening in the checked build.
    std::string data;
    char block[16384];
    // The last short read sets the fail bit but still has a count, so the tail is kept.
    while (in.read(block, sizeof block) || in.gcount() > 0)
        data.append(block, static_cast<std::size_t>(in.gcount()));
    // Only bad() marks a read error; eof and fail are the normal end.
    if (in.bad())
        return std::nullopt;
    return data;
}

std::optional<TextLineReader> TextLineReader::FromFile(const std::filesystem::path& path, Nul nul)
{
    std::optional<std::string> data = ReadFileBytes(path);
    if (!data)
        return std::nullopt;
    return TextLineReader(std::move(*data), nul);
}

// After a final terminator no empty line is returned: "a\r\nb\n" gives "a" and "b", then false.
bool TextLineReader::ReadLine(std::string& line)
{
    line.clear();
    if (m_ended || m_pos >= m_data.size())
        return false;
    const std::size_t start = m_pos;
    while (m_pos < m_data.size()) {
        const char c = m_data[m_pos];
        if (c == '\n' || c == '\r' || c == '\0') {
            line.assign(m_data, start, m_pos - start);
            ++m_pos;
            if (c == '\r' && m_pos < m_data.size() && m_data[m_pos] == '\n')
                ++m_pos;
            else if (c == '\0' && m_nul == Nul::EndsText) {
                m_ended = true;
                // The line before the NUL comes back only if it is non-empty: "ab\0cd" gives "ab",
                // then false; "\0x" gives false at once.
                return m_pos - 1 > start;
            }
            return true;
        }
        ++m_pos;
    }
    line.assign(m_data, start, m_pos - start);
    return true;
}

} // namespace platform
