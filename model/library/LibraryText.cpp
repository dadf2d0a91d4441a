// The text library (export and import of a whole library in the item text form) and the name
// tables of old ".LIB" libraries.

#include "model/items/Part.h"
#include "model/library/Library.h"
#include "model/library/LibrarySupport.h"
#include "model/services/DocumentServices.h"
#include "model/services/FrameServices.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetTextFormat.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/FilePath.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "platform/TextFile.h"

#include <ctime>
#include <optional>

using namespace library_support;

namespace {

// Without a document, the frame's current document is used instead; the result is null when
// neither a document nor a frame is available.
DocumentServices* DocumentOrCurrent(DocumentServices* doc)
{
    if (doc)
        return doc;
    FrameServices* frame = GetFrameServices();
    return frame ? frame->GetCurrentDocument() : nullptr;
}

// The date and time as the C locale's "%x %X" gives them.
std::string DateTimeText()
{
    platform::Clock& clock = platform::GetClock();
    const std::tm t = clock.LocalNow();
    // tm_mon counts from 0, hence the +1, and tm_year counts from 1900, so % 100 keeps only its
    // last two digits.
    return platform::Format("%02d/%02d/%02d %02d:%02d:%02d", t.tm_mon + 1, t.tm_mday, t.tm_year % 100,
                            t.tm_hour, t.tm_min, t.tm_sec);
}

bool StartsWith(const std::string& s, const char* prefix)
{
    // Comparing from position 0 over the prefix's length is false for a string shorter than the
    // prefix, and does not throw even for an empty string.
    return s.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// The name a user asks for in a name-table line: the text after its first comma (trailing white
// space left out); none for a comment, a line without a comma or one without a stored name.
std::optional<std::string> AskedName(const std::string& line, std::size_t& comma)
{
    // The comma's position is also handed back, so that the caller can take the stored name that
    // comes before it.
    if (line.empty() || line[0] == '#')
        return std::nullopt;
    comma = platform::FindByte(line, ',');
    // A comma in the first column means the line has no stored name, so it is passed over like a
    // line without a comma.
    if (comma == std::string::npos || comma == 0)
        return std::nullopt;
    return TrimRight(std::string_view(line).substr(comma + 1));
}

bool SameName(const std::string& a, const std::string& b)
{
    // The names match without regard to ASCII case, so "dip" and "DIP" count as the same name.
    return platform::ToUpperAscii(a) == platform::ToUpperAscii(b);
}

// Text-mode lines of the Windows program: every line feed written as CR LF.
std::vector<std::uint8_t> TextModeBytes(const std::string& text)
{
    std::vector<std::uint8_t> out;
    // The reserve allows one extra byte for every 16, which covers typical line lengths. For
    // example, "a\nb" becomes the four bytes a, CR, LF, b.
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
    // The search runs on an upper-case copy, so ".lib" matches in any case. A match at 0 means the
    // library name has no base before the extension.
    const std::size_t at = platform::ToUpperAscii(m_strLibraryName).rfind(".LIB");
    if (at == std::string::npos || at == 0 || m_strPackageName.empty())
        return false;
    // The table sits beside the library with the same base name, and its file is found without
    // regard to case.
    const std::string table = FindFileIgnoringCase(m_strLibraryName.substr(0, at) + ".tbl");
    std::optional<platform::TextLineReader> reader =
        platform::TextLineReader::FromFile(platform::Cp932ToPath(table));
    if (!reader)
        return false;
    std::string line;
    while (reader->ReadLine(line)) {
        std::size_t comma = 0;
        const std::optional<std::string> asked = AskedName(line, comma);
        // Comment lines, lines without a stored name, and lines whose asked name differs from the
        // package name are all skipped.
        if (!asked || !SameName(*asked, m_strPackageName))
            continue;
        name = platform::ToUpperAscii(*asked);
        // For example, the line "DIP14 ,dip" with the package name "Dip" gives the parts the name
        // "DIP" and sets the package name to "DIP14".
        m_strPackageName = TrimRight(std::string_view(line).substr(0, comma));
        return true;
    }
    return false;
}

int CLibrary::SetPartNameList(std::string& line)
{
    if (m_strPackageName.empty())
        return 0;
    // The list is read again from the profile here, so libraries registered since it was last read
    // are searched too.
    ReadLibraryList();
    for (const std::string& library : m_LibraryList) {
        if (!EndsWithUpper(library, ".LIB"))
            continue;
        // Cutting three characters keeps the dot, so "X.LIB" gives "X.TBL".
        const std::string table = FindFileIgnoringCase(library.substr(0, library.size() - 3) + "TBL");
        std::optional<platform::TextLineReader> reader =
            platform::TextLineReader::FromFile(platform::Cp932ToPath(table));
        // A library whose table cannot be opened is skipped, and the search goes on with the next
        // library.
        if (!reader)
            continue;
        std::string read;
        while (reader->ReadLine(read)) {
            std::size_t comma = 0;
            const std::optional<std::string> asked = AskedName(read, comma);
            // The first match wins, in the order of the library list. The whole line is handed
            // back unsplit.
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

int CLibrary::WriteAsciiFile(const std::string& path, DocumentServices* doc)
{
    doc = DocumentOrCurrent(doc);
    std::string text;
    // An import only checks that the first line contains the title, so the version text after it
    // is free.
    text += std::string(kTextLibraryTitle) + " Ver 1.00\n";
    text += _J("# 上の行を削除してはいけません。") + "\n";
    text += _J("# 行の先頭が '#' で始まる行はコメントになります。") + "\n";
    text += "#\n";
    text += "# File created by VELTA\n";
    text += "# Date : " + DateTimeText() + "\n";
    text += "#\n";
    text += "\n";

    // With no library in memory, the file still gets written, holding only the header.
    if (!m_Buffer.empty()) {
        try {
            RecordWalker walker(m_Buffer);
            Record record;
            while (walker.Next(record)) {
                // Only the two package markers carry parts; any other record is passed over.
                if (record.marker != kPackage && record.marker != kPackageNew)
                    continue;
                std::int32_t count = 0;
                // Packages of the newer part form are read with the newer read version.
                const int version = record.marker == kPackageNew ? kReadVersionNew : kReadVersion;
                std::vector<std::unique_ptr<CPart>> parts = walker.ReadParts(record, version, doc, count);
                text += platform::Format("Package Name \"%s\"\n", record.name.c_str());
                text += platform::Format("Package Total %d\n", count);
                int i = 0;
                for (const std::unique_ptr<CPart>& part : parts) {
                    text += "#\n";
                    text += platform::Format("Package [%d]\n", ++i);
                    // For each package, the output is its name, its total, then each part under
                    // "Package [n]" in its item text form, and finally "Package End".
                    text += part->GetTextLines(doc);
                }
                text += "Package End\n#\n#\n#\n";
            }
        } catch (const ArchiveError&) {
            ShowDamaged(m_strLibraryName);
            return 0;
        }
    }

    // The text is written whole with CR LF line ends, as a text-mode write on Windows would give.
    if (!ReplaceWholeFile(path, TextModeBytes(text))) {
        ShowCannotCreate(path);
        return 0;
    }
    return 1;
}

int CLibrary::ReadAsciiFile(const std::string& path, DocumentServices* doc)
{
    doc = DocumentOrCurrent(doc);
    std::optional<platform::TextLineReader> reader =
        platform::TextLineReader::FromFile(platform::Cp932ToPath(path));
    if (!reader) {
        AfxMessageBox(_J("ファイルが開けません"), MB_OK);
        return 0;
    }
    std::string line;
    // The first line only has to contain the title somewhere; any other text around it is allowed.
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
            // The name lies between the first and last quote. For example, Package Name "DIP8"
            // gives DIP8. Empty quotes, or a line with a single quote, are a format error.
            if (first == std::string::npos || last <= first + 1)
                return formatError(lineNumber);
            package = trimmed.substr(first + 1, last - first - 1);
        } else if (StartsWith(trimmed, "Package Total")) {
            // The total is not checked; the parts that are actually read decide the count.
            continue;
        } else if (StartsWith(trimmed, "Package [")) {
            // Only the closing bracket is checked; the part number inside it is not read.
            if (trimmed.find(']') == std::string::npos)
                return formatError(lineNumber);
        } else if (!package.empty() && StartsWith(trimmed, "Part")) {
            // The package's parts run from this line to "Package End", read as one layer of the
            // item text form.
            const int partLine = lineNumber;
            // The parts are wrapped as a layer in the item text form, so that the sheet's text
            // reader can read them. After they are stored, the package name is cleared, so any
            // later Part lines without a new Package Name line are ignored.
            std::string body = "Layer 129 3\n" + trimmed + "\n";
            bool ended = false;
            while (reader->ReadLine(line)) {
                ++lineNumber;
                const std::string item = TrimLeft(line);
                // Blank lines and '#' comment lines inside a package are skipped.
                if (item.empty() || item[0] == '#')
                    continue;
                // "Package End" is matched without regard to case or trailing blanks.
                if (platform::MbsICmp(TrimRight(item), "Package End") == 0) {
                    ended = true;
                    break;
                }
                body += item + "\n";
            }
            // A package with no end line is reported at the line where its parts began.
            if (!ended)
                return formatError(partLine);
            body += "LayerEnd 129\n";

            CSheet scratch;
            scratch.SetDocument(doc);
            // Both the archive and the scratch sheet are tied to the board document, so the items
            // resolve against that document's layers and tables.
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
                // Each package becomes one record, with its parts in the order the sheet lists
                // them.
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
    const bool inMemory = !m_Buffer.empty();
    // With a library in memory, the memory copy is the base, and a base that does not end with its
    // terminator stops the import.
    if (inMemory && !AppendBase(image, true))
        return 0;
    if (inMemory || !records.empty()) {
        image.insert(image.end(), records.begin(), records.end());
        AppendEnd(image);
    }
    // If the write fails, the memory copy is left as it was.
    if (!ReplaceFile(image, true))
        return 0;
    m_Buffer = std::move(image);
    m_strPackageName.clear();
    return 1;
}
