/*
 * Keeps a bounded, newest-first list of recent paths in the profile, under keys made from a
 * printf-style format and a 1-based number. ReadList keeps only entries that pass IsUsableEntry.
 * WriteList writes the entries up to the size and deletes the other keys up to 16. Add and Remove
 * match paths with MbsICmp. ShortenPath and RecentProjectMenuText turn a path into display and
 * menu text.
 */
#include "app/RecentFileList.h"

#include "platform/Cp932.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"

#include <algorithm>

CRecentFileList::CRecentFileList(std::string section, std::string entryFormat, int size, int displayLength)
    : m_section(std::move(section)), m_format(std::move(entryFormat)),
      m_nSize(std::clamp(size, 0, RECENT_LIST_MAX)), m_nDisplayLength(displayLength)
{
}

void CRecentFileList::ReadList()
{
    m_entries.clear();
    const platform::Profile& profile = platform::GetProfile();
    for (int i = 0; i < m_nSize; ++i) {
        // Keys count from 1, e.g. i = 0 with "File%d" reads "File1"; an unusable entry is skipped,
        // so later ones move up with no gap.
        std::string entry = profile.GetString(m_section, platform::Format(m_format.c_str(), i + 1));
        if (IsUsableEntry(entry))
            m_entries.push_back(std::move(entry));
    }
}

void CRecentFileList::WriteList() const
{
    platform::Profile& profile = platform::GetProfile();
    // All 16 keys are visited so that keys beyond the current count or size, left from a longer
    // list, are deleted.
    for (int i = 0; i < RECENT_LIST_MAX; ++i) {
        const std::string key = platform::Format(m_format.c_str(), i + 1);
        if (i < GetCount() && i < m_nSize)
            profile.SetString(m_section, key, m_entries[static_cast<std::size_t>(i)]);
        else
            profile.DeleteKey(m_section, key);
    }
    profile.Flush();
}

void CRecentFileList::Add(const std::string& path)
{
    // With size 0 nothing is ever listed.
    if (path.empty() || m_nSize == 0)
        return;
    // The earlier copy goes before insertion, so the path appears once; the trim below then drops
    // the oldest entry at the end.
    std::erase_if(m_entries, [&](const std::string& e) { return platform::MbsICmp(e, path) == 0; });
    m_entries.insert(m_entries.begin(), path);
    if (GetCount() > m_nSize)
        m_entries.resize(static_cast<std::size_t>(m_nSize));
}

void CRecentFileList::Remove(const std::string& path)
{
    // The path may be one of the entries: it is compared with, never erased while in use.
    const std::string name = path;
    std::erase_if(m_entries, [&](const std::string& e) { return platform::MbsICmp(e, name) == 0; });
}

bool CRecentFileList::IsUsableEntry(const std::string& entry)
{
    if (entry.empty())
        return false;
    for (std::size_t pos = 0; pos < entry.size();) {
        const platform::Cp932Char c = platform::CharAt(entry, pos);
        // A lead byte without its trail byte, a code the code page lacks, a control character.
        if (!platform::Cp932ToUnicode(c.code) || c.code < 0x20 || c.code == 0x7F)
            return false;
        pos += c.width;
    }
    return true;
}

void CRecentFileList::SetSize(int size)
{
    m_nSize = std::clamp(size, 0, RECENT_LIST_MAX);
    // Shrinking drops the oldest entries from the end; growing adds none.
    if (GetCount() > m_nSize)
        m_entries.resize(static_cast<std::size_t>(m_nSize));
}

std::string CRecentFileList::GetDisplayName(int index) const
{
    return ShortenPath(GetEntry(index), m_nDisplayLength);
}

std::string CRecentFileList::ShortenPath(const std::string& path, int maxLength)
{
    // A non-positive length means no shortening.
    if (maxLength <= 0 || static_cast<int>(path.size()) <= maxLength)
        return path;
    // Keep the file name whole and as much of the path's start as fits: "/home/...\name.vbd".
    const std::size_t slash = platform::FindLastByte(path, '/');
    // The name keeps its leading slash, so the result reads "head.../name".
    const std::string name = slash == std::string::npos ? path : path.substr(slash);
    const std::string dots = "...";
    // When even "..." plus the name is too long, only the name is returned, without its slash.
    if (static_cast<int>(name.size() + dots.size()) >= maxLength)
        return name.substr(name.front() == '/' ? 1 : 0);
    std::string head;
    // Example: "/home/user/work/board.vbd" (25 bytes) at 20 gives name "/board.vbd" (10) and room
    // 20 − 10 − 3 = 7, so head is "/home/u" and the result is "/home/u.../board.vbd".
    const std::size_t room = static_cast<std::size_t>(maxLength) - name.size() - dots.size();
    for (std::size_t pos = 0; pos < path.size();) {
        const std::size_t width = platform::CharAt(path, pos).width;
        // The head grows by whole characters, so a two-byte character is never cut in half.
        if (head.size() + width > room)
            break;
        head.append(path, pos, width);
        pos += width;
    }
    return head + dots + name;
}

std::string RecentProjectMenuText(int index, const std::string& path, const std::string& workFolder)
{
    std::string name = path;
    std::string folder = workFolder;
    // The slash makes the prefix match end at a folder boundary.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    // Strictly longer, so a path equal to the folder is never emptied.
    if (!folder.empty() && name.size() > folder.size() &&
        platform::MbsICmp(name.substr(0, folder.size()), folder) == 0)
        name.erase(0, folder.size());
    // ".vpj" is matched without letter case.
    if (name.size() >= 4 && platform::ToLowerAscii(name.substr(name.size() - 4)) == ".vpj")
        name.erase(name.size() - 4);
    std::string doubled;
    for (std::size_t pos = 0; pos < name.size();) {
        const std::size_t width = platform::CharAt(name, pos).width;
        // Ampersands are checked per character, not per byte, and each one is doubled so the menu
        // shows it instead of taking it as a shortcut mark.
        if (width == 1 && name[pos] == '&')
            doubled += '&';
        doubled.append(name, pos, width);
        pos += width;
    }
    // Numbers wrap at 10, e.g. index 9 → "&0 " and index 10 → "&1 ".
    return platform::Format("&%d ", (index + 1) % 10) + doubled;
}
