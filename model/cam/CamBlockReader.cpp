#include "model/cam/CamBlockReader.h"

#include "model/cam/CamWriter.h"
#include "platform/Archive.h"
#include "platform/J.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// Bytes that no text file holds: controls other than tab, line ends, form feed and the old
// end-of-file mark. Without branches, so that the scans below take many bytes at a time.
unsigned IsBinary(char byte)
{
    const auto c = static_cast<unsigned char>(byte);
    return static_cast<unsigned>(c < 0x20) & static_cast<unsigned>(static_cast<unsigned char>(c - '\t') > 4) &
           static_cast<unsigned>(c != 0x1A);
}

unsigned IsLower(char c)
{
    return static_cast<unsigned>(static_cast<unsigned char>(c - 'a') < 26);
}

// Where the first byte that `test` accepts is, or the size. Runs of bytes are first screened
// with `near` (which accepts every byte `test` accepts, and more, in fewer steps), then tested
// whole, and only a run that holds one is searched byte by byte.
template <typename Near, typename Test> std::size_t FindFirst(std::string_view data, Near near, Test test)
{
    constexpr std::size_t kRun = 64;
    const auto any = [&data](std::size_t at, auto accepts) {
        unsigned char found = 0; // bytes, so that the run is tested sixteen or more bytes a step
        for (std::size_t j = 0; j < kRun; ++j)
            found |= static_cast<unsigned char>(accepts(data[at + j]));
        return found != 0;
    };
    std::size_t i = 0;
    for (; i + kRun <= data.size(); i += kRun) {
        if (any(i, near) && any(i, test))
            break;
    }
    for (; i < data.size(); ++i) {
        if (test(data[i]))
            return i;
    }
    return data.size();
}

// Controls, for IsBinary's screen.
unsigned IsControl(char c)
{
    return static_cast<unsigned>(static_cast<unsigned char>(c) < 0x20);
}

// Controls and bytes from 'a' on, for the screen of IsBinary and IsLower together.
unsigned IsControlOrFromLower(char c)
{
    return static_cast<unsigned>(static_cast<unsigned char>(c - 0x20) > 'a' - 0x21);
}

// Bytes from 'a' on, for IsLower's screen.
unsigned IsFromLower(char c)
{
    return static_cast<unsigned>(static_cast<unsigned char>(c) >= 'a');
}

} // namespace

CamBlockReader::CamBlockReader(CArchive& ar, const tagGERBAR& g, bool photo)
    : m_endOfBlock(g.endOfBlock ? g.endOfBlock : '*'), m_photo(photo)
{
    // The file's text is viewed where the archive holds it; a copy is made only when it must be
    // changed (tape codes translated, lower case upper-cased).
    m_data = ar.ReadRestView();
    if (GetTapeCodeTable(g.codeType)) {
        m_own.assign(m_data);
        ConvertInputCode(m_own.data(), m_own.size(), g);
        m_data = m_own;
        m_binary = m_data.size(); // the translation gave every byte its meaning
        return;
    }
    // Bytes no text holds are looked for as the blocks are taken, so that what follows the end
    // of the program is never judged; here only the first is found, in the same pass as the first
    // lower-case byte. Zero bytes (padding) are passed over, any other such byte ends the reading.
    const std::size_t first =
        FindFirst(m_data, IsControlOrFromLower, [](char c) { return IsBinary(c) | IsLower(c); });
    m_binary = first + FindFirst(m_data.substr(first), IsControl, IsBinary);
    std::size_t lower = first;
    if (lower < m_data.size() && !IsLower(m_data[lower]))
        lower += FindFirst(m_data.substr(lower), IsFromLower, IsLower);
    if (lower < m_data.size()) {
        m_own.assign(m_data);
        for (char& c : m_own)
            c = static_cast<char>(c - (IsLower(c) ? 'a' - 'A' : 0));
        m_data = m_own;
    }
}

std::size_t CamBlockReader::NextBinary(std::size_t from) const
{
    return from >= m_data.size() ? m_data.size() : from + FindFirst(m_data.substr(from), IsControl, IsBinary);
}

std::size_t CamBlockReader::BlockStart(std::size_t pos)
{
    for (;;) {
        while (pos < m_data.size() &&
               (IsBlank(m_data[pos]) || IsLineEnd(m_data[pos]) || (m_data[pos] == m_endOfBlock && m_photo)))
            ++pos;
        if (pos >= m_data.size() || pos != m_binary || m_data[pos] != '\0')
            return pos;
        ++m_zeroBytes;
        m_binary = NextBinary(++pos);
    }
}

CamBlockReader::Bytes CamBlockReader::CheckBytes(std::size_t end)
{
    Bytes found = kText;
    for (; m_binary < end; m_binary = NextBinary(m_binary + 1)) {
        if (m_data[m_binary] != '\0') {
            Fail(m_binary, _J("テキストファイルではありません"));
            return kBinary;
        }
        ++m_zeroBytes;
        found = kZeros;
    }
    return found;
}

bool CamBlockReader::IsBlockEnd(char c) const
{
    return c == m_endOfBlock || (!m_photo && IsLineEnd(c));
}

int CamBlockReader::LineAt(std::size_t pos)
{
    if (pos < m_linePos) {
        m_linePos = 0;
        m_line = 1;
    }
    for (; m_linePos < pos && m_linePos < m_data.size(); ++m_linePos) {
        const char c = m_data[m_linePos];
        if (c == '\n' || (c == '\r' && (m_linePos + 1 >= m_data.size() || m_data[m_linePos + 1] != '\n')))
            ++m_line;
    }
    return m_line;
}

CamBlockReader::Status CamBlockReader::Fail(std::size_t pos, const std::string& reason)
{
    m_failed = true;
    m_failLine = LineAt(pos);
    m_failReason = reason;
    return kMalformed;
}

CamBlockReader::Status CamBlockReader::Next(Block& block)
{
    if (m_failed)
        return kMalformed;
    const std::string_view data(m_data);
    const std::size_t size = data.size();
    for (;;) {
        // Read through locals, as the block's own text may alias the members.
        const std::size_t pos = BlockStart(m_pos);
        m_pos = pos;
        if (pos >= size)
            return kEnd;
        const std::size_t start = pos;
        block.text = std::string_view();
        block.comment = std::string_view();
        block.parameter = false;
        block.start = start;

        if (!m_photo) {
            std::size_t end = start;
            while (end < size && !IsBlockEnd(m_data[end]))
                ++end;
            std::size_t cut = start;
            while (cut < end && m_data[cut] != ';')
                ++cut;
            if (cut < end) {
                // A comment runs to the end of its line, past any end-of-block character in it.
                while (end < size && !IsLineEnd(m_data[end]))
                    ++end;
                block.comment = data.substr(cut + 1, end - cut - 1);
            }
            const Bytes bytes = CheckBytes(end);
            if (bytes == kBinary)
                return kMalformed;
            block.text = data.substr(start, cut - start);
            m_pos = end < size ? end + 1 : end;
            if (bytes == kZeros) {
                block.own.assign(block.text);
                std::erase(block.own, '\0');
                block.text = block.own;
            }
            while (!block.text.empty() && IsBlank(block.text.back()))
                block.text.remove_suffix(1);
            if (block.text.empty() && block.comment.empty())
                continue;
            return kBlock;
        }

        if (m_data[start] == '%') {
            const std::size_t close = m_data.find('%', start + 1);
            const Bytes bytes = CheckBytes(close == std::string::npos ? size : close);
            if (bytes == kBinary)
                return kMalformed;
            if (close == std::string::npos)
                return Fail(start, _J("パラメータブロックが % で閉じられていません"));
            block.own.clear();
            for (std::size_t i = start + 1; i < close; ++i) {
                const char c = m_data[i];
                if ((!IsLineEnd(c) || c == m_endOfBlock) && c != '\0')
                    block.own += c;
            }
            block.text = block.own;
            block.parameter = true;
            m_pos = close + 1;
            return kBlock;
        }

        // The block's end, and whether a byte below the line ends' (tabs and line ends) comes
        // before it, eight bytes at a time: a byte compared equal, or below, leaves a flagged
        // byte, and the lowest flagged byte is always a true one. Only then are line ends looked
        // for byte by byte.
        const char* text = data.data();
        constexpr std::uint64_t kOnes = 0x0101010101010101ull;
        constexpr std::uint64_t kHigh = 0x8080808080808080ull;
        const std::uint64_t stops = kOnes * static_cast<unsigned char>(m_endOfBlock);
        std::size_t end = start;
        bool low = false;
        for (; size - end >= 8; end += 8) {
            std::uint64_t bytes;
            std::memcpy(&bytes, text + end, 8);
            const std::uint64_t equal = bytes ^ stops;
            const std::uint64_t stop = (equal - kOnes) & ~equal & kHigh;
            std::uint64_t below = (bytes - kOnes * ('\r' + 1)) & ~bytes & kHigh;
            if (stop) {
                below &= (stop & (~stop + 1)) - 1; // only those before the end
                low |= below != 0;
                end += static_cast<std::size_t>(std::countr_zero(stop)) / 8;
                break;
            }
            low |= below != 0;
        }
        if (size - end < 8) {
            for (; end < size && text[end] != m_endOfBlock; ++end)
                low |= static_cast<unsigned char>(text[end]) <= '\r';
        }
        const Bytes bytes = CheckBytes(end);
        if (bytes == kBinary)
            return kMalformed;
        bool lineEnds = false;
        for (std::size_t i = start; low && i < end && !lineEnds; ++i)
            lineEnds = IsLineEnd(text[i]);
        if (end >= size)
            return Fail(start, _J("ブロックの途中でファイルが終わっています"));
        // Line ends and zero bytes inside a block are dropped; most blocks have none.
        block.text = data.substr(start, end - start);
        if (lineEnds || bytes == kZeros) {
            block.own.assign(block.text);
            std::erase_if(block.own, [this](char c) { return IsLineEnd(c) || c == '\0'; });
            block.text = block.own;
        }
        m_pos = end + 1;
        return kBlock;
    }
}
