/*
 * Splits an output entry line into its mark, names and 0-based layers, and derives the long-hole
 * file name and the extension-free path a run's files use.
 */
#include "document/cam/CamOutputRun.h"

#include "platform/Cp932.h"
#include "platform/Numbers.h"

namespace {

// Trims only spaces and tabs; an all-blank string gives an empty one.
std::string EntryTrim(const std::string& s)
{
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

} // namespace

CamOutputEntry ParseCamOutputEntry(const std::string& line)
{
    CamOutputEntry entry;
    const std::vector<std::string> fields = platform::Split(line, ':');
    // Only the first character decides, so "10:..." is also enabled.
    entry.enabled = !line.empty() && line[0] == '1';
    if (fields.size() > 1)
        entry.name = EntryTrim(fields[1]);
    if (fields.size() > 2)
        entry.file = EntryTrim(fields[2]);
    if (fields.size() > 3) {
        // Blank numbers are skipped and numbers outside 1..LAYER_MAX are dropped.
        for (const std::string& number : platform::Split(fields[3], ',')) {
            if (EntryTrim(number).empty())
                continue;
            const int layer = platform::Atoi(number);
            if (layer >= 1 && layer <= LAYER_MAX)
                entry.layers.push_back(layer - 1);
        }
    }
    entry.layers.push_back(-1);
    return entry;
}

std::string LongHoleFileName(const std::string& name)
{
    const std::size_t dot = platform::FindLastByte(name, '.');
    // "drl.txt" gives "drl-lhl.txt"; "drl" or ".txt" gets "-lhl" appended.
    if (dot == std::string::npos || dot == 0)
        return name + "-lhl";
    return name.substr(0, dot) + "-lhl" + name.substr(dot);
}

std::string CutExtension(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    // "a.b/file" keeps its whole path because the dot lies before the last slash.
    const std::size_t slash = path.find_last_of("/\\");
    // A dot inside a folder name, or the first character of the name, starts no extension.
    if (dot == std::string::npos || dot == 0 || (slash != std::string::npos && dot <= slash + 1))
        return path;
    return path.substr(0, dot);
}
