// The part library document: names, the registered library list, the library file and its
// backup, packages in and out, and the index.

#include "model/library/Library.h"

#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "model/items/SurFill.h"
#include "model/items/Text.h"
#include "model/library/LibrarySupport.h"
#include "model/services/DocumentServices.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetTextFormat.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/FilePath.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"
#include "platform/TextFile.h"

#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

using namespace library_support;

namespace {

// Profile section that holds the registered library paths under the keys File1, File2, and so on.
const char* const kListSection = "Library File List";

// Walks the sheet's part list from its first position and collects each part pointer in list
// order, so callers can loop over a plain vector.
std::vector<CPart*> PartsOf(CSheet& sheet)
{
    std::vector<CPart*> parts;
    for (POSITION pos = sheet.GetFirstPartPos(); pos;)
        parts.push_back(sheet.GetNextPart(pos));
    return parts;
}

// The string goes in whole (the line form of CPart::SetPartName would read quotes in it).
void RenamePart(CPart& part, const std::string& name)
{
    // The part's current name text is copied so that only its name string changes; the part then
    // takes the edited copy.
    CText text(*part.GetPartNameText());
    text.SetName(name);
    part.SetPartName(text);
}

} // namespace

CLibrary::CLibrary() = default;

CLibrary::~CLibrary() = default;

// A new library document only reloads the registered list. No library file is read, and it always
// reports success.
int CLibrary::OnNewDocument()
{
    ReadLibraryList();
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Registered libraries

const std::vector<std::string>& CLibrary::ReadLibraryList()
{
    // The list is rebuilt from scratch on each call. Keys are read from File1 upward, and the
    // first empty value ends the list, so with File1 and File3 set but File2 empty only File1 is
    // read.
    m_LibraryList.clear();
    platform::Profile& profile = platform::GetProfile();
    for (int i = 1;; ++i) {
        std::string path = profile.GetString(kListSection, platform::Format("File%d", i));
        if (path.empty())
            break;
        m_LibraryList.push_back(std::move(path));
    }
    return m_LibraryList;
}

void CLibrary::WriteLibraryList()
{
    platform::Profile& profile = platform::GetProfile();
    // The section is deleted first so no keys remain beyond the new count. A list cut from 5 to 3
    // would otherwise leave File4 and File5 for ReadLibraryList to read back.
    profile.DeleteSection(kListSection);
    int i = 1;
    for (const std::string& path : m_LibraryList)
        profile.SetString(kListSection, platform::Format("File%d", i++), path);
}

// ---------------------------------------------------------------------------------------------
// Names

void CLibrary::SetLibraryName(const std::string& path)
{
    // Blanks and dots are never trail bytes, so trimming them cannot cut a character.
    std::size_t n = path.size();
    // Trailing blanks and dots are dropped, so "A.VLB. " becomes "A.VLB" before the index name is
    // made from it.
    while (n > 0 && (path[n - 1] == ' ' || path[n - 1] == '.'))
        --n;
    m_strLibraryName = path.substr(0, n);
    // "PARTS.VLB" gives the index "PARTS.vix". Any other name has ".vix" appended, so "PARTS.LIB"
    // gives "PARTS.LIB.vix".
    if (EndsWithUpper(m_strLibraryName, ".VLB"))
        m_strIndexName = m_strLibraryName.substr(0, m_strLibraryName.size() - 4) + ".vix";
    else
        m_strIndexName = m_strLibraryName + ".vix";
}

// ---------------------------------------------------------------------------------------------
// The library file

int CLibrary::ReadFile()
{
    // Backup names are refused before any read, so a backup copy is not loaded as a library.
    if (EndsWithUpper(m_strLibraryName, ".VBK") || EndsWithUpper(m_strLibraryName, ".LBK")) {
        AfxMessageBox(_J("バックアップファイルです。"), MB_OK);
        return 0;
    }

    // A missing or unreadable file leads to an offer to create an empty library. Declining returns
    // 0 and leaves m_Buffer as it was.
    std::optional<std::vector<std::uint8_t>> data = ReadWholeFile(m_strLibraryName);
    if (!data) {
        const std::string question =
            m_strLibraryName + "\n" + _J("部品ファイルが見つかりません\n新規作成しますか？");
        if (AfxMessageBox(question, MB_YESNO | MB_DEFBUTTON2) != IDYES)
            return 0;
        if (!CreateEmptyFile(m_strLibraryName)) {
            ShowCannotCreate(m_strLibraryName);
            return 0;
        }
        // The created file is empty, so the buffer becomes an empty image, which the check below
        // skips.
        data.emplace();
    }

    // A library whose records do not fit the file is refused whole, before anything reads it.
    if (!data->empty() && !CheckImage(*data)) {
        // The buffer is cleared so the image of an earlier library does not stay behind after a
        // refused read.
        m_Buffer.clear();
        ShowDamaged(m_strLibraryName);
        return 0;
    }
    // On success the buffer holds the whole file image. An empty file leaves it empty, and the
    // package readers treat that as nothing to read.
    m_Buffer = std::move(*data);
    return 1;
}

// Returns false only when backups are turned off in the profile or the library cannot be read.
// Read-only files and a failed copy still return true.
bool CLibrary::MakeBackUp()
{
    if (platform::GetProfile().GetInt("FileSave", "LibraryBackUp", 1) == 0)
        return false;
    std::string backup;
    // "PARTS.VLB" gives "PARTS.lbk". Any other name keeps its extension after one trailing dot is
    // removed, so "PARTS.LIB" gives "PARTS.LIB.lbk".
    if (EndsWithUpper(m_strLibraryName, ".VLB")) {
        backup = m_strLibraryName.substr(0, m_strLibraryName.size() - 4);
    } else {
        backup = m_strLibraryName;
        if (!backup.empty() && backup.back() == '.')
            backup.pop_back();
    }
    backup += ".lbk";

    const std::optional<std::vector<std::uint8_t>> old = ReadWholeFile(m_strLibraryName);
    if (!old)
        return false;
    const std::filesystem::path libraryPath = platform::Cp932ToPath(m_strLibraryName);
    platform::FileTimes times;
    // The library's creation time is stored in m_CreationTime before the read-only checks, so it
    // is recorded even when no backup is written.
    platform::GetClock().GetFileTimes(libraryPath, times);
    m_CreationTime = times.creation;
    if (IsReadOnly(m_strLibraryName) || IsReadOnly(backup))
        return true;

    // The backup is a copy, not the library renamed: until the new library is complete the user
    // keeps the old one where it was.
    if (ReplaceWholeFile(backup, *old)) {
        // The backup takes the library's last write time. A failure to read or set that time is
        // ignored.
        std::error_code ec;
        const auto written = std::filesystem::last_write_time(libraryPath, ec);
        if (!ec)
            std::filesystem::last_write_time(platform::Cp932ToPath(backup), written, ec);
    }
    return true;
}

// Any backup is made from the file on disk before the file is replaced. The index is removed only
// after a successful write, since its entries were built from the old contents.
bool CLibrary::ReplaceFile(const std::vector<std::uint8_t>& bytes, bool backup)
{
    if (backup)
        MakeBackUp();
    if (!ReplaceWholeFile(m_strLibraryName, bytes)) {
        ShowCannotCreate(m_strLibraryName);
        return false;
    }
    RemoveIndex();
    return true;
}

void CLibrary::RemoveIndex()
{
    // An unset index name, a missing file or a read-only index is left alone. Errors from the
    // removal go to ec and are ignored.
    if (m_strIndexName.empty() || !Exists(m_strIndexName) || IsReadOnly(m_strIndexName))
        return;
    std::error_code ec;
    std::filesystem::remove(platform::Cp932ToPath(m_strIndexName), ec);
}

bool CLibrary::WriteFile()
{
    // Writes the memory image over the library file, making a backup first.
    return ReplaceFile(m_Buffer, true);
}

// Fills base with the library image minus its end marker, ready for new records to be appended. An
// empty image (empty buffer, no file or an empty file) is returned as it is, with true, so the
// caller builds a fresh file.
bool CLibrary::AppendBase(std::vector<std::uint8_t>& base, bool fromMemory)
{
    if (fromMemory) {
        base = m_Buffer;
    } else if (Exists(m_strLibraryName)) {
        std::optional<std::vector<std::uint8_t>> data = ReadWholeFile(m_strLibraryName);
        if (!data) {
            ShowCannotCreate(m_strLibraryName);
            return false;
        }
        base = std::move(*data);
    } else {
        base.clear();
    }
    if (base.empty())
        return true;

    // New records take the place of the end marker, which must be the file's last four bytes:
    // anything else would put them after a damaged record or inside one.
    bool whole = false;
    try {
        // Every record is walked to its end. A walk that stops early or throws counts as damage.
        RecordWalker walker(base);
        Record record;
        while (walker.Next(record)) {
        }
        // For a 100-byte image, the walk must stop at offset 96 on an end marker.
        whole = walker.EndMarker() == kEnd && walker.EndPos() + 4 == base.size();
    } catch (const ArchiveError&) {
        whole = false;
    }
    if (!whole) {
        ShowDamaged(m_strLibraryName);
        return false;
    }
    // Drops the four marker bytes; the caller appends its records and then a new end marker.
    base.erase(base.end() - 4, base.end());
    return true;
}

// ---------------------------------------------------------------------------------------------
// Packages

int CLibrary::ReadPart(CSheet* sheet)
{
    // Wrapper around ReadPartSub that discards the damage flag.
    bool damaged = false;
    return ReadPartSub(sheet, damaged);
}

// Reads packages from the memory image into the sheet. With m_strPackageName set, only the first
// package whose name matches case-insensitively is read, and the result is 1 when it was found.
// With no name, every package is read and the result stays 0.
int CLibrary::ReadPartSub(CSheet* sheet, bool& damaged)
{
    damaged = false;
    if (m_Buffer.empty() || !sheet)
        return 0;
    std::string trueName;
    // For an old ".LIB" library this may replace m_strPackageName with the stored name from the
    // name table. It also gives the name that the parts should carry instead.
    const bool renamed = ReadTruePartName(trueName);

    // A sheet that fills the surfaces of the parts stored into it may refuse a fill too large:
    // that is said once.
    bool fillTooLarge = false;
    int result = 0;
    try {
        RecordWalker walker(m_Buffer);
        Record record;
        // Parts read before a damaged record stay in the sheet; damaged only tells the caller that
        // the walk was cut short.
        while (walker.NextPackage(record)) {
            if (!m_strPackageName.empty() && platform::MbsICmp(record.name, m_strPackageName) != 0)
                continue;
            std::int32_t count = 0;
            std::vector<std::unique_ptr<CPart>> parts =
                walker.ReadParts(record, kReadVersion, sheet->GetDocument(), count);
            for (const std::unique_ptr<CPart>& part : parts) {
                if (renamed)
                    RenamePart(*part, trueName);
                // Only parts that NewReadPart hands back are checked for oversize fills. The flag
                // stays set once any surface has reported one.
                if (CPart* stored = sheet->NewReadPart(*part))
                    for (POSITION pos = stored->GetFirstSurPos(); pos;)
                        fillTooLarge = stored->GetNextSur(pos)->IsFillTooLarge() || fillTooLarge;
            }
            if (!m_strPackageName.empty()) {
                result = 1;
                break;
            }
        }
    } catch (const ArchiveError&) {
        damaged = true;
        ShowDamaged(m_strLibraryName);
    }
    // The fill warning is shown after the walk, including when damage ended it.
    if (fillTooLarge)
        SurFill::ShowFillTooLarge();
    return result;
}

// Loads the given library file, reads the named package (or every package) into the work sheet and
// returns a copy of one part. An empty package argument keeps the previous m_strPackageName.
std::unique_ptr<CPart> CLibrary::GetPart(const std::string& library, const std::string& package, int index,
                                         CSheet* work)
{
    m_strLibraryName = library;
    if (!package.empty())
        m_strPackageName = package;
    const std::string asked = m_strPackageName;
    // A null sheet returns without a message; ReadFile shows its own messages.
    if (!work || !ReadFile())
        return nullptr;
    bool damaged = false;
    const int found = ReadPartSub(work, damaged);
    if (damaged)
        return nullptr;

    CPart* part = nullptr;
    if (!asked.empty() && found) {
        // A 1-based index picks a part of the sheet only when a package was named in this call, so
        // index 2 gives work->GetPart(1). An index of 0, or one that gives no part, falls back to
        // the head part.
        if (!package.empty() && index >= 1)
            part = work->GetPart(index - 1);
        if (!part)
            part = work->GetHeadPart();
    } else if (asked.empty()) {
        // With no name, every package went into the sheet and its head part is taken.
        part = work->GetHeadPart();
    }
    if (!part) {
        // The not-found message is shown only when a package was asked for.
        if (!asked.empty())
            AfxMessageBox(asked + _J("が見つかりません"), MB_OK);
        return nullptr;
    }
    // The caller owns the returned copy.
    return std::make_unique<CPart>(*part);
}

// Removes from the image the first package named m_strPackageName (case-insensitive), asking first
// when ask is set. Returns false only on a refusal or on damage; no match or an empty buffer gives
// true.
bool CLibrary::DelPart(bool ask, bool write)
{
    if (m_Buffer.empty())
        return true;
    try {
        RecordWalker walker(m_Buffer);
        Record record;
        while (walker.NextPackage(record)) {
            if (platform::MbsICmp(record.name, m_strPackageName) != 0)
                continue;
            if (ask && AfxMessageBox(_J("同名の部品が存在します。\n上書きしますか？"),
                                     MB_YESNO | MB_ICONQUESTION) != IDYES)
                return false;
            // record.begin and record.end are byte offsets into m_Buffer. The erase makes the
            // walker's position meaningless, so the loop returns at once.
            m_Buffer.erase(m_Buffer.begin() + static_cast<std::ptrdiff_t>(record.begin),
                           m_Buffer.begin() + static_cast<std::ptrdiff_t>(record.end));
            if (write)
                WriteFile();
            return true;
        }
    } catch (const ArchiveError&) {
        // A damaged image is not changed, and nothing may be written over it.
        ShowDamaged(m_strLibraryName);
        return false;
    }
    return true;
}

// With a non-zero mode, each sheet part is stored as its own package named after the part, and
// same-named packages in memory are removed first. Mode 0 stores all the parts as one package
// named m_strPackageName.
bool CLibrary::WritePart(CSheet* sheet, int mode)
{
    if (!sheet)
        return false;
    DocumentServices* doc = sheet->GetDocument();
    const std::vector<CPart*> parts = PartsOf(*sheet);
    const bool inMemory = !m_Buffer.empty();
    // A copy of the buffer is kept so every failure path can restore it, because DelPart edits
    // m_Buffer in place.
    const std::vector<std::uint8_t> before = m_Buffer;

    std::vector<std::uint8_t> records;
    try {
        if (mode != 0) {
            if (inMemory) {
                bool first = true;
                for (CPart* part : parts) {
                    m_strPackageName = part->GetPartName();
                    // Only the first removal asks. A refusal or damage puts back the buffer as it
                    // was before any removal.
                    if (!DelPart(first, false)) {
                        m_Buffer = before;
                        return false;
                    }
                    first = false;
                }
            }
            for (CPart* part : parts)
                AppendRecord(records, part->GetPartName(), {part}, doc);
        } else {
            // Mode 0 removes no existing package, so one of the same name stays ahead of the new
            // record.
            AppendRecord(records, m_strPackageName, parts, doc);
        }
    } catch (const ArchiveError&) {
        m_Buffer = before;
        ShowCannotCreate(m_strLibraryName);
        return false;
    }

    // The memory copy (with the packages just removed), or else the file on disk, and the new
    // records after it replace the file in one step.
    std::vector<std::uint8_t> image;
    // With a memory image, the base is the edited buffer; otherwise the file on disk is read
    // again.
    if (!AppendBase(image, inMemory)) {
        m_Buffer = before;
        return false;
    }
    image.insert(image.end(), records.begin(), records.end());
    AppendEnd(image);
    // A backup is made only when the image came from memory.
    if (!ReplaceFile(image, inMemory)) {
        m_Buffer = before;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Index

bool CLibrary::CheckIndexVer(const std::string& text)
{
    // Exact byte comparison of the text with kIndexVersion.
    return platform::MbsCmp(text, kIndexVersion) == 0;
}

// The index holds the version string, a count, and then each part's name and ID. For an ID above 1
// it also holds the reference name and the type, or, without a reference name, the first text's
// name (or else the part name). ReadPartOutline sets the ID to the package's part count.
bool CLibrary::MakeIndex(CSheet& sheet)
{
    if (m_strIndexName.empty() || IsReadOnly(m_strIndexName))
        return false;
    CArchive ar(CArchive::store);
    ar << std::string(kIndexVersion);
    ar << static_cast<std::int32_t>(sheet.GetCount(ID_INPUT_PART));
    for (CPart* part : PartsOf(sheet)) {
        ar << part->GetPartName();
        const auto n = static_cast<std::int32_t>(part->GetID());
        ar << n;
        if (n <= 1)
            continue;
        const std::string& ref = part->GetRefName();
        ar << ref;
        if (!ref.empty()) {
            ar << static_cast<std::int32_t>(part->GetType());
        } else {
            POSITION pos = part->GetFirstTextPos();
            CText* text = pos ? part->GetNextText(pos) : nullptr;
            ar << (text ? text->GetName() : part->GetPartName());
        }
    }
    // The whole index file is replaced in one step. The result is false on failure, or when the
    // name is unset or read-only.
    return ReplaceWholeFile(m_strIndexName, ar.Data());
}

// Every package's parts go into the sheet. Each part is renamed to its package and given the
// package's part count as its ID. The result is always 0; damage stops the walk, and the parts
// read so far stay.
int CLibrary::ReadPartOutline(CSheet* sheet)
{
    if (m_Buffer.empty() || !sheet)
        return 0;
    try {
        RecordWalker walker(m_Buffer);
        Record record;
        while (walker.NextPackage(record)) {
            std::int32_t count = 0;
            std::vector<std::unique_ptr<CPart>> parts =
                walker.ReadParts(record, kReadVersion, sheet->GetDocument(), count);
            for (const std::unique_ptr<CPart>& part : parts) {
                // An element of a several-part package keeps its own name as a text.
                if (count > 1 && part->GetPartName() != record.name) {
                    CText own;
                    own.SetName(part->GetPartName());
                    part->NewText(own);
                }
                RenamePart(*part, record.name);
                // MakeIndex reads this count back through GetID.
                part->SetID(static_cast<std::uint32_t>(count));
                sheet->NewReadPart(*part);
            }
        }
    } catch (const ArchiveError&) {
        ShowDamaged(m_strLibraryName);
    }
    return 0;
}

// The text library (export and import of a whole library in the item text form) and the name
// tables of old ".LIB" libraries.

namespace {

// The date and time as the C locale's "%x %X" gives them.
std::string DateTimeText()
{
    platform::Clock& clock = platform::GetClock();
    const std::tm t = clock.LocalNow();
    // Month, day, the last two digits of the year (tm_year % 100), then the time of day, each as
    // two digits.
    return platform::Format("%02d/%02d/%02d %02d:%02d:%02d", t.tm_mon + 1, t.tm_mday, t.tm_year % 100,
                            t.tm_hour, t.tm_min, t.tm_sec);
}

bool StartsWith(const std::string& s, const char* prefix)
{
    // A count past the end of s compares all of s, so a string shorter than the prefix never
    // matches.
    return s.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// The name a user asks for in a name-table line: the text after its first comma (trailing white
// space left out); none for a comment, a line without a comma or one without a stored name.
std::optional<std::string> AskedName(const std::string& line, std::size_t& comma)
{
    // Lines starting with '#' are comments.
    if (line.empty() || line[0] == '#')
        return std::nullopt;
    comma = platform::FindByte(line, ',');
    // A comma at position 0 means there is no stored name before it.
    if (comma == std::string::npos || comma == 0)
        return std::nullopt;
    // "ABC ,DEF  " gives the asked name "DEF" with comma 4; callers trim the text before the comma
    // to get the stored name "ABC".
    return TrimRight(std::string_view(line).substr(comma + 1));
}

bool SameName(const std::string& a, const std::string& b)
{
    // Case folding is ASCII-only; other bytes must match exactly.
    return platform::ToUpperAscii(a) == platform::ToUpperAscii(b);
}

// Text-mode lines of the Windows program: every line feed written as CR LF.
std::vector<std::uint8_t> TextModeBytes(const std::string& text)
{
    std::vector<std::uint8_t> out;
    // Reserves about one extra byte per 16 for the inserted carriage returns.
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            out.push_back('\r');
        out.push_back(static_cast<std::uint8_t>(c));
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Old libraries

bool CLibrary::ReadTruePartName(std::string& name)
{
    // Finds the last ".LIB" in the upper-cased name; a match at 0 leaves no base name.
    // "C:\OLD.LIB" looks for the table "C:\OLD.tbl", found ignoring case.
    const std::size_t at = platform::ToUpperAscii(m_strLibraryName).rfind(".LIB");
    if (at == std::string::npos || at == 0 || m_strPackageName.empty())
        return false;
    const std::string table = FindFileIgnoringCase(m_strLibraryName.substr(0, at) + ".tbl");
    std::optional<platform::TextLineReader> reader =
        platform::TextLineReader::FromFile(platform::Cp932ToPath(table));
    if (!reader)
        return false;
    std::string line;
    while (reader->ReadLine(line)) {
        std::size_t comma = 0;
        const std::optional<std::string> asked = AskedName(line, comma);
        if (!asked || !SameName(*asked, m_strPackageName))
            continue;
        // With the line "P001,resistor" and the package "RESISTOR", the parts carry "RESISTOR" and
        // m_strPackageName becomes "P001", the name the library records use.
        name = platform::ToUpperAscii(*asked);
        m_strPackageName = TrimRight(std::string_view(line).substr(0, comma));
        return true;
    }
    return false;
}

// Searches the name table of each registered ".LIB" library for m_strPackageName and gives back
// the whole first matching line. Returns 0 without a package name or a match, and reloads the
// registered list on the way.
int CLibrary::SetPartNameList(std::string& line)
{
    if (m_strPackageName.empty())
        return 0;
    ReadLibraryList();
    for (const std::string& library : m_LibraryList) {
        if (!EndsWithUpper(library, ".LIB"))
            continue;
        // The dot stays in the base: "OLD.LIB" gives "OLD." plus "TBL", which is "OLD.TBL".
        const std::string table = FindFileIgnoringCase(library.substr(0, library.size() - 3) + "TBL");
        std::optional<platform::TextLineReader> reader =
            platform::TextLineReader::FromFile(platform::Cp932ToPath(table));
        if (!reader)
            continue;
        std::string read;
        while (reader->ReadLine(read)) {
            std::size_t comma = 0;
            const std::optional<std::string> asked = AskedName(read, comma);
            if (asked && SameName(*asked, m_strPackageName)) {
                line = read;
                return 1;
            }
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Text library

int CLibrary::WriteAsciiFile(const std::string& path, DocumentServices& board)
{
    DocumentServices* const doc = &board;
    std::string text;
    // ReadAsciiFile requires this title on the first line; comment lines and a blank line follow
    // it.
    text += std::string(kTextLibraryTitle) + " Ver 1.00\n";
    text += _J("# 上の行を削除してはいけません。") + "\n";
    text += _J("# 行の先頭が '#' で始まる行はコメントになります。") + "\n";
    text += "#\n";
    text += "# File created by VELTA\n";
    text += "# Date : " + DateTimeText() + "\n";
    text += "#\n";
    text += "\n";

    if (!m_Buffer.empty()) {
        try {
            RecordWalker walker(m_Buffer);
            Record record;
            while (walker.Next(record)) {
                // Both package marker kinds are exported, each read with its own version.
                if (record.marker != kPackage && record.marker != kPackageNew)
                    continue;
                std::int32_t count = 0;
                const int version = record.marker == kPackageNew ? kReadVersionNew : kReadVersion;
                std::vector<std::unique_ptr<CPart>> parts = walker.ReadParts(record, version, doc, count);
                text += platform::Format("Package Name \"%s\"\n", record.name.c_str());
                text += platform::Format("Package Total %d\n", count);
                int i = 0;
                for (const std::unique_ptr<CPart>& part : parts) {
                    text += "#\n";
                    text += platform::Format("Package [%d]\n", ++i);
                    text += part->GetTextLines(doc);
                }
                // Each package ends with "Package End" and comment lines.
                text += "Package End\n#\n#\n#\n";
            }
        } catch (const ArchiveError&) {
            ShowDamaged(m_strLibraryName);
            return 0;
        }
    }

    // The file is written only after the whole image was read, so a damaged library leaves no
    // partial text file.
    if (!ReplaceWholeFile(path, TextModeBytes(text))) {
        ShowCannotCreate(path);
        return 0;
    }
    return 1;
}

// Imports a text library. Its packages are appended to the memory image (or make a new file),
// which then replaces the library file.
int CLibrary::ReadAsciiFile(const std::string& path, DocumentServices& board)
{
    DocumentServices* const doc = &board;
    std::optional<platform::TextLineReader> reader =
        platform::TextLineReader::FromFile(platform::Cp932ToPath(path));
    if (!reader) {
        AfxMessageBox(_J("ファイルが開けません"), MB_OK);
        return 0;
    }
    std::string line;
    // The title may stand anywhere in the first line.
    if (!reader->ReadLine(line) || line.find(kTextLibraryTitle) == std::string::npos) {
        AfxMessageBox(_J("テキスト部品ファイルではありません。"), MB_OK);
        return 0;
    }
    m_strPackageName.clear();

    // The whole text is read into package records first; the library changes only when it all read.
    auto formatError = [](int lineNumber) {
        AfxMessageBox(platform::Format(_J("フォーマットが不正です。%d行目").c_str(), lineNumber), MB_OK);
        return 0;
    };
    std::vector<std::uint8_t> records;
    std::string package;
    int lineNumber = 0; // the line after the title is line 1
    while (reader->ReadLine(line)) {
        ++lineNumber;
        const std::string trimmed = TrimLeft(line);
        if (StartsWith(trimmed, "Package Name")) {
            const std::size_t first = trimmed.find('"');
            const std::size_t last = trimmed.rfind('"');
            // At least one character must lie between the first and last quotes, so a line with a
            // single quote or with "" is rejected.
            if (first == std::string::npos || last <= first + 1)
                return formatError(lineNumber);
            package = trimmed.substr(first + 1, last - first - 1);
        } else if (StartsWith(trimmed, "Package Total")) {
            // The total is not checked; the count comes from the parts actually read.
            continue;
        } else if (StartsWith(trimmed, "Package [")) {
            // A "Package [" line only needs a closing bracket.
            if (trimmed.find(']') == std::string::npos)
                return formatError(lineNumber);
        } else if (!package.empty() && StartsWith(trimmed, "Part")) {
            // The package's parts run from this line to "Package End", read as one layer of the
            // item text form.
            const int partLine = lineNumber;
            // The part lines are wrapped in the layer header and end line that the sheet text
            // reader expects.
            std::string body = "Layer 129 3\n" + trimmed + "\n";
            bool ended = false;
            while (reader->ReadLine(line)) {
                ++lineNumber;
                const std::string item = TrimLeft(line);
                if (item.empty() || item[0] == '#')
                    continue;
                // The end line matches case-insensitively, ignoring trailing white space.
                if (platform::MbsICmp(TrimRight(item), "Package End") == 0) {
                    ended = true;
                    break;
                }
                body += item + "\n";
            }
            // A file that ends before "Package End" reports the line of the first part.
            if (!ended)
                return formatError(partLine);
            body += "LayerEnd 129\n";

            // Each package is read into its own scratch sheet, so no part reaches a document
            // sheet.
            CSheet scratch;
            scratch.SetDocument(doc);
            CArchive ar(CArchive::load, std::vector<std::uint8_t>(body.begin(), body.end()));
            ar.SetDocument(doc);
            try {
                SheetTextFormat(scratch).SerializeText(ar);
            } catch (const ArchiveError&) {
                return formatError(partLine);
            }
            std::vector<CPart*> parts;
            for (POSITION pos = scratch.GetFirstPartPos(); pos;)
                parts.push_back(scratch.GetNextPart(pos));
            try {
                AppendRecord(records, package, parts, doc);
            } catch (const ArchiveError&) {
                ShowCannotCreate(m_strLibraryName);
                return 0;
            }
            package.clear();
        }
    }

    // The packages follow what the library held in memory; without a library in memory they
    // make the whole file (an empty one when there were none).
    std::vector<std::uint8_t> image;
    // A "Part" line outside a named package is ignored, since package is cleared after each
    // package is stored.
    const bool inMemory = !m_Buffer.empty();
    if (inMemory && !AppendBase(image, true))
        return 0;
    // With neither a memory image nor any package, image stays empty and the library file becomes
    // an empty file.
    if (inMemory || !records.empty()) {
        image.insert(image.end(), records.begin(), records.end());
        AppendEnd(image);
    }
    // The file is replaced with a backup made first, and the index is then removed.
    if (!ReplaceFile(image, true))
        return 0;
    // The memory image now matches the file, so later writes build on the imported packages.
    m_Buffer = std::move(image);
    m_strPackageName.clear();
    return 1;
}
