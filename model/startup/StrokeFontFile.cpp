/*
 * Reads a stroke-font file whole and serves stroke bytes by character code. Open takes a shared
 * lock, reads every byte and hands them to StrokeFontTable::Parse, which keeps the lines that have
 * strokes in file order, with an index sorted by (code, line). GetStrokeData then runs Find from a
 * Cursor's next line, so look-ups behave like one forward walk over the file. Close drops the
 * table and the lock together, and the destructor calls it.
 */
#include "model/startup/StrokeFontFile.h"

#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <new>
#include <unistd.h>

std::shared_ptr<const StrokeFontTable> StrokeFontTable::Parse(std::string_view bytes)
{
    auto table = std::make_shared<StrokeFontTable>();
    // The stroke bytes can never be longer than the input, so this reserve means that appending
    // never reallocates.
    table->m_strokes.reserve(bytes.size());
    table->m_lines.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\n', start);
        std::string_view line = bytes.substr(start, end == std::string_view::npos ? end : end - start);
        // Only the line end is removed; the last line may have none.
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // A line needs the code columns and at least one stroke byte.
        if (line.size() > kStrokeColumn) {
            const std::string_view strokes = line.substr(kStrokeColumn);
            // The Line records an offset into m_strokes rather than a view, because m_strokes
            // grows while the table is being built.
            table->m_lines.push_back({ParseCode(line), table->m_strokes.size(), strokes.size()});
            table->m_strokes.append(strokes);
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    table->m_index.reserve(table->m_lines.size());
    for (std::size_t i = 0; i < table->m_lines.size(); ++i)
        table->m_index.emplace_back(table->m_lines[i].code, static_cast<std::uint32_t>(i));
    // Sorting the pairs puts the lines of one code together, in ascending line order.
    std::sort(table->m_index.begin(), table->m_index.end());
    return table;
}

std::size_t StrokeFontTable::Find(unsigned code, std::size_t from) const
{
    if (from >= m_lines.size())
        return npos;
    // Searching for (code, from) lands on the first line of that code at index from or later. For
    // example, with the index (0x41,0),(0x41,3),(0x42,1), Find(0x41, 1) gives 3.
    const auto it = std::lower_bound(m_index.begin(), m_index.end(),
                                     std::make_pair(code, static_cast<std::uint32_t>(from)));
    return (it != m_index.end() && it->first == code) ? it->second : npos;
}

unsigned StrokeFontTable::ParseCode(std::string_view line)
{
    // The code is accumulated in 64 bits, so an over-long run of digits can be seen and clamped.
    // It stops at the first byte that is not a hex digit, so "889F..." gives 0x889F.
    unsigned long long code = 0;
    for (char c : line) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            break;
        code = code * 16 + static_cast<unsigned>(digit);
        if (code > std::numeric_limits<unsigned>::max())
            return std::numeric_limits<unsigned>::max();
    }
    return static_cast<unsigned>(code);
}

StrokeFontFile::~StrokeFontFile()
{
    Close();
}

namespace {

// The whole file from a descriptor; false on a read error.
bool ReadAll(int fd, std::string& bytes)
{
    struct stat info;
    // The file size is only a hint for the reserve: the loop below still reads until end of file.
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace

bool StrokeFontFile::Open(const std::filesystem::path& path)
{
    // Any earlier file is closed first, so a failed Open leaves this object closed and never
    // half-open.
    Close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Deny writers: a process that locks the file for writing makes the open fail, other readers
    // share it.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    try {
        std::string bytes;
        if (!ReadAll(fd, bytes)) {
            ::close(fd);
            return false;
        }
        // Only bad_alloc is caught here; the descriptor is kept in m_lockFd only after the table
        // has been built.
        m_table = StrokeFontTable::Parse(bytes);
    } catch (const std::bad_alloc&) {
        ::close(fd);
        return false;
    }
    m_lockFd = fd;
    m_cursor = Cursor{};
    return true;
}

void StrokeFontFile::Close()
{
    if (m_lockFd >= 0) {
        ::close(m_lockFd); // releases the lock
        m_lockFd = -1;
    }
    m_table.reset();
    m_cursor = Cursor{};
}

bool StrokeFontFile::GetStrokeData(unsigned code, std::string& strokes, Cursor& cursor) const
{
    if (code == 0x20 || code == 0x8140 || !m_table)
        return false;
    if (!cursor.lastCode || *cursor.lastCode >= code)
        cursor.next = 0;
    const std::size_t line = m_table->Find(code, cursor.next);
    // A miss also resets the cursor, so the next look-up scans the whole table again.
    if (line == StrokeFontTable::npos) {
        cursor.lastCode.reset();
        cursor.next = 0;
        return false;
    }
    strokes.assign(m_table->Strokes(line));
    cursor.lastCode = code;
    cursor.next = line + 1;
    return true;
}
