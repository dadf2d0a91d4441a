#pragma once
// What a file holds, byte for byte: the saved boards, outputs and settings files tests compare.

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace testing_support {

// The file's bytes; empty when it cannot be read.
inline std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Where two saved files part, for a failure message: "the same", or their sizes, the first byte
// that differs and the bytes from there on of each.
inline std::string BytesDifference(const std::string& a, const std::string& b)
{
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    if (at == a.size() && at == b.size())
        return "the same";
    std::ostringstream out;
    out << "sizes " << a.size() << " and " << b.size() << ", first difference at byte " << at << ":";
    for (const std::string* s : {&a, &b}) {
        out << "\n ";
        for (std::size_t i = at; i < std::min(s->size(), at + 24); ++i)
            out << ' ' << std::hex << (static_cast<unsigned>((*s)[i]) & 0xFF) << std::dec;
    }
    return out.str();
}

} // namespace testing_support
