#pragma once
// Reader and writer of one labelled section of a board settings file (*.bpf). A section is
//
//     [LABEL]
//     {
//     entry ;
//     field : field : "quoted : field" ;
//     }
//
// Blanks and tabs outside double quotes are dropped, '#' outside quotes ends a line, labels match
// without regard to case, and one entry may run over several lines up to its ';'. A section that a
// board's own file lacks is read from the master copy velta.bpf in the program folder. The master
// that the program installs is never written: its first edit copies it into the per-user data
// folder, and the master is read from that copy from then on.
//
// Every section read opens and scans its file. Where many sections are read in a row (a board
// document loading its settings), a ReadOnce scope makes each file be read and scanned once: the
// sections read meanwhile, by any reader of this thread, come from that one reading, and a section
// written meanwhile replaces the reading with the text written.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class CBoardSettingFile
{
public:
    // While one lives (nested ones add nothing), each settings file is read once.
    class ReadOnce
    {
    public:
        ReadOnce();
        ~ReadOnce();
        ReadOnce(const ReadOnce&) = delete;
        ReadOnce& operator=(const ReadOnce&) = delete;
    };

    std::filesystem::path GetPath() const { return m_path; }
    void SetPath(const std::filesystem::path& path) { m_path = path; }
    void SetLabel(const std::string& label) { m_label = label; }
    const std::string& GetLabel() const { return m_label; }

    // True when the labelled section was found (in this file or, failing that, in the master) and
    // holds at least one entry; every failure has been shown as a message.
    bool ReadSection();
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    const std::string& GetEntry(int index) const { return m_entries.at(static_cast<std::size_t>(index)); }
    // Clears `fields`, fills it with the fields of entry `index` and returns their number.
    int SplitEntry(int index, std::vector<std::string>& fields) const;
    // Fields of one entry text (quotes removed; a quoted field may hold ':').
    static int SplitText(const std::string& entry, std::vector<std::string>& fields);

    // Replaces the body of the labelled section with `body` (lines ending in CR LF) and rewrites
    // the file as a whole; true only when an existing section was replaced. A missing section is
    // appended (reported, false); a section without its closing '}' is reported and nothing is
    // written.
    bool WriteSection(const std::string& body);

    // "BPF [label] Format Error n" with the entry's 1-based number.
    void ReportFormatError(int index) const;

    // Keeps the numbers 1 to 128 of a comma-separated list, each as "%3d,", without the last comma.
    static void NormalizeLayerList(std::string& list);

    // The master copy that the program installs, and the per-user copy that edits go to.
    static std::filesystem::path InstalledMasterPath();
    static std::filesystem::path UserMasterPath();
    // The file to read for the master: the per-user copy when there is one.
    static std::filesystem::path MasterReadPath();
    // True when the path names the installed master or its per-user copy.
    bool IsMasterPath(const std::filesystem::path& path) const;

    // One line of the file as the reader sees it: blanks and tabs outside quotes dropped, cut at
    // '#' outside quotes. `lastPos` receives the byte offset in `raw` of the last character kept
    // (npos when none).
    static std::string CleanLine(const std::string& raw, std::size_t* lastPos = nullptr);

private:
    enum class Outcome
    {
        Found,     // the section with at least one entry
        Missing,   // no such label, or an empty or malformed block (already reported)
        Unreadable // the file could not be opened (already reported)
    };
    struct Lines;
    struct Cache;
    // The files read in this thread's ReadOnce scope.
    static Cache& ThreadCache();
    // The lines of a file as the reader sees them; none when it cannot be read.
    static std::shared_ptr<const Lines> LinesOf(const std::filesystem::path& source);
    // Writes the whole file (reported when it fails).
    static bool Store(const std::filesystem::path& target, const std::string& text);
    // The file a section of `file` is read from: the master's copy in use for the master.
    std::filesystem::path SourceOf(const std::filesystem::path& file) const;
    Outcome ReadFrom(const std::filesystem::path& file);

    std::filesystem::path m_path;
    std::vector<std::string> m_entries;
    std::string m_label;
};
