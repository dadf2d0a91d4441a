/*
 * An in-memory settings store: values held as an int, a string or a byte vector under a section
 * and a key, with section names normalised so that different spellings of one path reach the same
 * entry. Getters convert between int and string but hand out binary values only as binary.
 * GetProfile gives the profile installed with SetProfile, or a process-wide MemoryProfile when
 * none is.
 */
#include "platform/Profile.h"

#include "platform/Cp932.h"

#include <charconv>
#include <limits>

namespace platform {

namespace {

// Sections are compared by their groups, so "A\\B", "A\\B\\" and "\\A\\B" name the same one.
std::string NormalSection(const std::string& section)
{
    // SplitSection drops empty parts, so "", "\\" and "\\\\" all normalise to the empty name.
    std::string out;
    for (const std::string& part : SplitSection(section)) {
        if (!out.empty())
            out += '\\';
        out += part;
    }
    return out;
}

bool IsSpaceOrTab(char c)
{
    return c == ' ' || c == '\t';
}

MemoryProfile* DefaultProfile()
{
    static MemoryProfile profile;
    return &profile;
}

Profile* g_profile = nullptr;

} // namespace

// Empty parts are dropped: "\\A\\\\B\\" gives {"A", "B"}.
std::vector<std::string> SplitSection(const std::string& section)
{
    // '\\' can be the trail byte of a double-byte character, so the split walks by characters.
    std::vector<std::string> parts;
    std::string cur;
    for (const Cp932Char& c : Chars(section)) {
        // Only a one-byte backslash separates; a double-byte character whose trail byte is '\\' is
        // appended whole by the branch below.
        if (c.width == 1 && c.code == '\\') {
            if (!cur.empty())
                parts.push_back(cur);
            cur.clear();
        } else {
            cur.append(section, c.pos, c.width);
        }
    }
    if (!cur.empty())
        parts.push_back(cur);
    return parts;
}

// Trims spaces and tabs at both ends, allows one leading '+', and needs the digits to reach the
// end, so "12a" fails; value is left untouched on any failure.
bool ParseProfileInt(const std::string& text, int& value)
{
    std::size_t b = 0, e = text.size();
    while (b < e && IsSpaceOrTab(text[b]))
        ++b;
    while (e > b && IsSpaceOrTab(text[e - 1]))
        --e;
    if (b < e && text[b] == '+') {
        ++b;
        // from_chars would accept the '-' after a '+', so "+-5" is rejected here, as is a bare
        // "+".
        if (b == e || text[b] == '-')
            return false;
    }
    if (b == e)
        return false;
    // Read as 64-bit so that "3000000000" parses and is then refused by the int range check below.
    std::int64_t v = 0;
    const auto res = std::from_chars(text.data() + b, text.data() + e, v);
    if (res.ec != std::errc() || res.ptr != text.data() + e)
        return false;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(v);
    return true;
}

const MemoryProfile::Value* MemoryProfile::Find(const std::string& section, const std::string& key) const
{
    const auto s = m_sections.find(NormalSection(section));
    if (s == m_sections.end())
        return nullptr;
    const auto k = s->second.find(key);
    return k == s->second.end() ? nullptr : &k->second;
}

// A binary value or a string that does not parse gives def.
int MemoryProfile::GetInt(const std::string& section, const std::string& key, int def) const
{
    const Value* v = Find(section, key);
    if (!v)
        return def;
    if (const int* i = std::get_if<int>(v))
        return *i;
    int parsed = 0;
    if (const std::string* s = std::get_if<std::string>(v); s && ParseProfileInt(*s, parsed))
        return parsed;
    return def;
}

bool MemoryProfile::SetInt(const std::string& section, const std::string& key, int value)
{
    // Replaces a value of any type under the key; never fails.
    m_sections[NormalSection(section)][key] = value;
    return true;
}

// An int comes back in decimal; a binary value gives def.
std::string MemoryProfile::GetString(const std::string& section, const std::string& key,
                                     const std::string& def) const
{
    const Value* v = Find(section, key);
    if (!v)
        return def;
    if (const std::string* s = std::get_if<std::string>(v))
        return *s;
    if (const int* i = std::get_if<int>(v))
        return std::to_string(*i);
    return def;
}

bool MemoryProfile::SetString(const std::string& section, const std::string& key, const std::string& value)
{
    m_sections[NormalSection(section)][key] = value;
    return true;
}

bool MemoryProfile::GetBinary(const std::string& section, const std::string& key,
                              std::vector<std::uint8_t>& out) const
{
    // Cleared first, so out is empty whenever false is returned.
    out.clear();
    const Value* v = Find(section, key);
    if (!v)
        return false;
    const auto* bytes = std::get_if<std::vector<std::uint8_t>>(v);
    if (!bytes)
        return false;
    out = *bytes;
    return true;
}

bool MemoryProfile::SetBinary(const std::string& section, const std::string& key,
                              const std::vector<std::uint8_t>& value)
{
    m_sections[NormalSection(section)][key] = value;
    return true;
}

bool MemoryProfile::HasKey(const std::string& section, const std::string& key) const
{
    return Find(section, key) != nullptr;
}

void MemoryProfile::DeleteKey(const std::string& section, const std::string& key)
{
    const auto s = m_sections.find(NormalSection(section));
    if (s == m_sections.end())
        return;
    s->second.erase(key);
    // A section left without keys is removed, so it no longer shows in lookups.
    if (s->second.empty())
        m_sections.erase(s);
}

// Removes the section and every section nested under it; the empty name deletes nothing.
void MemoryProfile::DeleteSection(const std::string& section)
{
    const std::string name = NormalSection(section);
    if (name.empty())
        return;
    // The trailing backslash keeps "A\\B" from removing "A\\BC".
    const std::string prefix = name + '\\';
    for (auto it = m_sections.begin(); it != m_sections.end();) {
        if (it->first == name || it->first.compare(0, prefix.size(), prefix) == 0)
            it = m_sections.erase(it);
        else
            ++it;
    }
}

std::vector<std::string> MemoryProfile::GetKeys(const std::string& section) const
{
    std::vector<std::string> keys;
    const auto s = m_sections.find(NormalSection(section));
    if (s != m_sections.end()) {
        for (const auto& [key, value] : s->second)
            keys.push_back(key);
    }
    return keys;
}

Profile& GetProfile()
{
    // The fallback profile is a function-local static, made on first use.
    return g_profile ? *g_profile : *DefaultProfile();
}

void SetProfile(Profile* profile)
{
    // Only the pointer is kept; the caller keeps the profile alive, and null brings back the
    // default.
    g_profile = profile;
}

} // namespace platform
