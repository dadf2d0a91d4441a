/*
 * Tests CArchive, a byte buffer written and read through stream operators: integers and doubles go
 * in little-endian, strings carry a length prefix of one, three or seven bytes, and loading past
 * the end throws ArchiveError with a cause. A Record serializes a fixed set of fields in the same
 * order both ways, so round trips and every truncation can be checked from one sample. Text lines
 * mix with binary, a side buffer reopens as a loading archive, and file archives write the target
 * only on Close or a normal destructor run, replacing it as a whole.
 */
#include "platform/Archive.h"
#include "platform/J.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A string of n bytes that uses every byte value, double-byte lead bytes and NUL included.
std::string Filler(std::size_t n)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 7 + 0x81) & 0xFF);
    return s;
}

// Lengths on each side of the boundaries where the prefix changes form (254/255 and 65534/65535),
// with 70000 well inside the longest form.
const std::vector<std::size_t> kStringLengths = {0, 1, 254, 255, 65534, 65535, 70000};
// One string of each length form, the longest form at its shortest.
const std::vector<std::size_t> kOnePerForm = {0, 254, 255, 65534, 65535};

// Serialize walks the same fields in the same order when storing and loading; the number of
// strings is not stored, so a loading Record must have its strings resized to the stored count
// first.
struct Record
{
    std::int32_t i32 = 0;
    std::uint32_t u32 = 0;
    std::int16_t i16 = 0;
    std::uint16_t u16 = 0;
    std::uint8_t u8 = 0;
    double d = 0;
    std::vector<std::string> strings;
    double tail = 0;

    void Serialize(CArchive& ar)
    {
        if (ar.IsStoring()) {
            ar << i32 << u32 << i16 << u16 << u8 << d;
            for (const std::string& s : strings)
                ar << s;
            ar << tail;
        } else {
            ar >> i32 >> u32 >> i16 >> u16 >> u8 >> d;
            for (std::string& s : strings)
                ar >> s;
            ar >> tail;
        }
    }
};

// Values whose encodings expose sign and width mistakes: the int32 minimum, a u32 with the top bit
// set, a negative int16, a u8 of 0x80 and a double with a long fraction.
Record SampleRecord(const std::vector<std::size_t>& stringLengths)
{
    Record r;
    r.i32 = std::numeric_limits<std::int32_t>::min();
    r.u32 = 0xFFFFFFFEu;
    r.i16 = -2;
    r.u16 = 0xBEEF;
    r.u8 = 0x80;
    r.d = -1234.5678;
    for (std::size_t n : stringLengths)
        r.strings.push_back(Filler(n));
    r.tail = 0.1;
    return r;
}

// Takes the Record by value because Serialize is not const.
Bytes Store(Record r)
{
    CArchive ar(CArchive::store);
    r.Serialize(ar);
    return ar.Data();
}

TEST(ArchiveTest, RoundTripsEveryFieldType)
{
    Record in = SampleRecord(kStringLengths);
    Bytes bytes = Store(in);

    CArchive ar(CArchive::load, bytes);
    Record out;
    // Without this resize Serialize would read no strings and the string bytes would be taken for
    // the tail double.
    out.strings.resize(in.strings.size());
    out.Serialize(ar);
    EXPECT_EQ(out.i32, in.i32);
    EXPECT_EQ(out.u32, in.u32);
    EXPECT_EQ(out.i16, in.i16);
    EXPECT_EQ(out.u16, in.u16);
    EXPECT_EQ(out.u8, in.u8);
    EXPECT_EQ(out.d, in.d);
    EXPECT_EQ(out.strings, in.strings);
    EXPECT_EQ(out.tail, in.tail);
    // Zero remaining shows the load consumed exactly the bytes the store wrote.
    EXPECT_EQ(ar.Remaining(), 0u);
}

TEST(ArchiveTest, DoublesKeepTheirBits)
{
    // Signed zero, a subnormal, infinity and NaN: == cannot tell -0.0 from 0.0 and never matches
    // NaN, hence the memcmp below.
    const double values[] = {0.0,
                             -0.0,
                             1e-310,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             6.02214076e23};
    CArchive st(CArchive::store);
    for (double v : values)
        st << v;
    CArchive ld(CArchive::load, st.Data());
    for (double v : values) {
        // Starts at 1 so a read that wrote nothing cannot pass as 0.0.
        double r = 1;
        ld >> r;
        EXPECT_EQ(std::memcmp(&r, &v, sizeof v), 0) << v;
    }
}

TEST(ArchiveTest, IntegersAndDoublesAreLittleEndian)
{
    CArchive ar(CArchive::store);
    ar << std::int32_t{-2} << std::uint32_t{0x12345678} << std::int16_t{-3} << std::uint16_t{0x1234}
       << std::uint8_t{0xAB} << 1.0;
    // -2 comes out as FE FF FF FF and 0x12345678 as 78 56 34 12, lowest byte first; the double 1.0
    // ends with its high bytes F0 3F.
    EXPECT_EQ(ar.Data(), (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12, 0xFD, 0xFF, 0x34,
                                0x12, 0xAB, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F}));
}

TEST(ArchiveTest, StringLengthForms)
{
    struct Case
    {
        std::size_t length;
        Bytes prefix;
    };
    // Up to 254 one prefix byte; from 255 the prefix is 0xFF and a 16-bit length; from 65535 three
    // 0xFF bytes and a 32-bit length. For 70000 = 0x00011170 that is FF FF FF 70 11 01 00.
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65534, {0xFF, 0xFE, 0xFF}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string s = Filler(c.length);
        CArchive ar(CArchive::store);
        ar << s;
        const Bytes& data = ar.Data();
        // Prefix plus length: the string bytes follow unchanged, NUL bytes included.
        ASSERT_EQ(data.size(), c.prefix.size() + c.length);
        EXPECT_EQ(Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(c.prefix.size())), c.prefix);
        EXPECT_EQ(std::string(data.begin() + static_cast<std::ptrdiff_t>(c.prefix.size()), data.end()), s);
    }
}

TEST(ArchiveTest, LongerLengthFormsOfShortStringsAreRead)
{
    // Only the length decides; a writer that chose a longer form than needed is still understood.
    CArchive ar(CArchive::load, Bytes{0xFF, 0x02, 0x00, 'a', 'b', 0xFF, 0xFF, 0xFF, 0x01, 0, 0, 0, 'c'});
    std::string a, b;
    // "ab" sits under the 16-bit form (FF 02 00) and "c" under the 32-bit form (FF FF FF 01 00 00
    // 00).
    ar >> a >> b;
    EXPECT_EQ(a, "ab");
    EXPECT_EQ(b, "c");
}

TEST(ArchiveTest, EveryTruncationOfARecordIsAnArchiveError)
{
    // One string of each length form, so a cut lands inside every kind of prefix as well as inside
    // the fixed fields.
    Bytes bytes = Store(SampleRecord(kOnePerForm));
    Record r;
    r.strings.resize(kOnePerForm.size());
    // Shorten one buffer step by step and hand it back and forth, so no prefix is copied.
    for (std::size_t len = bytes.size(); len-- > 0;) {
        // The loop condition decrements after its test, so lengths run from size-1 down to 0 and
        // the full record is never tried.
        bytes.resize(len);
        CArchive ar(CArchive::load, std::move(bytes));
        try {
            // Each cut must throw EndOfFile; a clean load or any other cause ends the test at the
            // first bad length.
            r.Serialize(ar);
            ADD_FAILURE() << "no error at length " << len;
            return;
        } catch (const ArchiveError& e) {
            if (e.cause() != ArchiveError::EndOfFile) {
                ADD_FAILURE() << "cause " << e.cause() << " at length " << len;
                return;
            }
        }
        // TakeData hands the buffer back; the size check shows a failed load left its length as it
        // was.
        bytes = ar.TakeData();
        ASSERT_EQ(bytes.size(), len);
    }
}

// The reason the user reads when a file ends too soon: in Japanese, with the byte it ended at.
TEST(ArchiveTest, ShortDataIsReportedWithItsByte)
{
    CArchive ar(CArchive::load, Bytes{1, 2, 3});
    ar.Seek(2);
    // Returns the error text, or "no error" when nothing throws, so a missing throw shows as a
    // mismatch.
    const auto reason = [](const std::function<void()>& read) {
        try {
            read();
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.cause(), ArchiveError::EndOfFile);
            return std::string(e.what());
        }
        return std::string("no error");
    };
    std::uint32_t v = 0;
    // The byte number is what the test pins: 2 for a four-byte read begun at offset 2 of three
    // bytes, 3 for a seek past the end.
    EXPECT_EQ(reason([&] { ar >> v; }), _J("データが途中で終わっています (2 バイト目)"));
    EXPECT_EQ(reason([&] { ar.Seek(9); }), _J("データが途中で終わっています (3 バイト目)"));
}

TEST(ArchiveTest, OversizedStringLengthIsAnErrorAndConsumesNothing)
{
    // Three 0xFF bytes select the 32-bit form, whose length 0xFFFFFFF0 far exceeds the two bytes
    // left; s must stay untouched and the position at the prefix start.
    CArchive ar(CArchive::load, Bytes{0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF, 'x', 'y'});
    std::string s = "kept";
    EXPECT_THROW(ar >> s, ArchiveError);
    EXPECT_EQ(s, "kept");
    EXPECT_EQ(ar.GetPosition(), 0u);
}

TEST(ArchiveTest, RawReadsAndSeek)
{
    CArchive ar(CArchive::load, Bytes{1, 2, 3});
    std::uint8_t buf[4] = {};
    // Read is all or nothing: 4 of 3 bytes throws and the position stays 0, while ReadSome returns
    // what it got, 3 and then 0 at the end.
    EXPECT_THROW(ar.Read(buf, 4), ArchiveError);
    EXPECT_EQ(ar.GetPosition(), 0u);
    EXPECT_EQ(ar.ReadSome(buf, 4), 3u);
    EXPECT_EQ(buf[2], 3);
    EXPECT_EQ(ar.ReadSome(buf, 4), 0u);
    ar.Seek(1);
    std::uint16_t v = 0;
    ar >> v;
    // After Seek(1) the bytes 2 and 3 read little-endian as 0x0302; Seek(4) lies past the 3-byte
    // end and throws.
    EXPECT_EQ(v, 0x0302);
    EXPECT_THROW(ar.Seek(4), ArchiveError);
}

TEST(ArchiveTest, ReadStringSplitsLinesAndKeepsBytes)
{
    std::string text = "VELTA DATA FILE Ver 006\r\n\x82\xA0\x83\x5C\r\n\na\rb\nlast";
    CArchive ar(CArchive::load, Bytes(text.begin(), text.end()));
    std::vector<std::string> lines;
    std::string line;
    // CR LF and LF both end a line; a lone CR stays inside it, the blank line between comes back
    // empty, the unterminated last line is still returned and non-ASCII bytes pass unchanged.
    // ReadString returns false once nothing is left.
    while (ar.ReadString(line))
        lines.push_back(line);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"VELTA DATA FILE Ver 006", "\x82\xA0\x83\x5C", "", "a\rb", "last"}));
}

TEST(ArchiveTest, BinaryFollowsATextLine)
{
    CArchive st(CArchive::store);
    // WriteString writes the text as given and adds nothing; ReadString must stop right after the
    // newline so the marker is read from the next byte.
    st.WriteString("VELTA DATA FILE Ver 006\n");
    st << std::uint32_t{900} << std::string("name");
    CArchive ld(CArchive::load, st.Data());
    std::string line, name;
    std::uint32_t marker = 0;
    ASSERT_TRUE(ld.ReadString(line));
    ld >> marker >> name;
    EXPECT_EQ(line, "VELTA DATA FILE Ver 006");
    EXPECT_EQ(marker, 900u);
    EXPECT_EQ(name, "name");
}

TEST(ArchiveTest, SideBufferReadsBackAsAnArchive)
{
    CDocument doc;
    CArchive board(CArchive::load, Bytes{});
    board.SetDocument(&doc);
    CArchive links(CArchive::store);
    links << std::int32_t{3} << std::int32_t{-7} << std::string("T1");
    // TakeData moves the bytes into the board's side buffer and leaves links empty.
    board.SideBuffer() = links.TakeData();
    EXPECT_TRUE(links.Data().empty());

    // The side archive loads from the side buffer and shares the board's document; reading past
    // its three values throws like any short buffer.
    std::unique_ptr<CArchive> side = board.OpenSideBuffer();
    ASSERT_TRUE(side->IsLoading());
    EXPECT_EQ(side->GetDocument(), &doc);
    std::int32_t a = 0, b = 0;
    std::string t;
    *side >> a >> b >> t;
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, -7);
    EXPECT_EQ(t, "T1");
    EXPECT_THROW(*side >> a, ArchiveError);
}

class ArchiveFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A directory per process and test name keeps concurrent runs apart; remove_all first
        // clears what an earlier crashed run left.
        m_dir = std::filesystem::temp_directory_path() /
                ("velta-archive-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    static void WriteFile(const std::filesystem::path& p, const std::string& content)
    {
        std::ofstream(p, std::ios::binary) << content;
    }
    static std::string ReadFile(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Sorted so comparisons ignore directory order; any temporary file left beside the target
    // shows up here.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(m_dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path m_dir;
};

TEST_F(ArchiveFileTest, StoresAndLoadsAFile)
{
    const auto path = m_dir / "board.vbd";
    {
        auto ar = CArchive::OpenFile(path, CArchive::store);
        EXPECT_EQ(ar->GetPath(), path);
        ar->WriteString("head\n");
        *ar << std::int32_t{42} << std::string(300, 'x');
        EXPECT_FALSE(std::filesystem::exists(path)); // nothing is written before Close
        ar->Close();
    }
    auto ar = CArchive::OpenFile(path, CArchive::load);
    EXPECT_EQ(ar->GetPath(), path);
    std::string line, s;
    std::int32_t v = 0;
    ASSERT_TRUE(ar->ReadString(line));
    *ar >> v >> s;
    EXPECT_EQ(line, "head");
    EXPECT_EQ(v, 42);
    EXPECT_EQ(s, std::string(300, 'x'));
    // Only the target remains, so the commit left no temporary file.
    EXPECT_EQ(Entries(), std::vector<std::string>{"board.vbd"});
}

TEST_F(ArchiveFileTest, ReplacesTheOldFileKeepingItsPermissions)
{
    const auto path = m_dir / "board.vbd";
    // The 0640 mode must survive the replacement while the contents give way whole.
    WriteFile(path, "old contents");
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    {
        auto ar = CArchive::OpenFile(path, CArchive::store);
        ar->WriteString("new");
    } // the destructor commits an archive nobody closed
    EXPECT_EQ(ReadFile(path), "new");
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(Entries(), std::vector<std::string>{"board.vbd"});
}

TEST_F(ArchiveFileTest, FailedWriteIntoAMissingFolderLeavesNothing)
{
    const auto path = m_dir / "missing" / "board.vbd";
    // Opening for store succeeds although the folder is absent; the failure surfaces at Close as
    // WriteFailed, and no folder or file is created.
    auto ar = CArchive::OpenFile(path, CArchive::store);
    ar->WriteString("data");
    try {
        ar->Close();
        FAIL() << "no error";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.cause(), ArchiveError::WriteFailed);
    }
    EXPECT_FALSE(std::filesystem::exists(m_dir / "missing"));
    EXPECT_TRUE(Entries().empty());
}

TEST_F(ArchiveFileTest, FailedReplaceKeepsTheTarget)
{
    // A target that cannot be replaced by a file (a non-empty folder) stands for any rename failure.
    const auto path = m_dir / "board.vbd";
    std::filesystem::create_directory(path);
    WriteFile(path / "inside", "keep");
    auto ar = CArchive::OpenFile(path, CArchive::store);
    ar->WriteString("data");
    // Close throws, the folder's contents survive and no temporary file is left.
    EXPECT_THROW(ar->Close(), ArchiveError);
    EXPECT_EQ(ReadFile(path / "inside"), "keep");
    EXPECT_EQ(Entries(), std::vector<std::string>{"board.vbd"}); // no temporary file left
}

TEST_F(ArchiveFileTest, AbortOrAnErrorWhileWritingKeepsTheOldFile)
{
    const auto path = m_dir / "board.vbd";
    WriteFile(path, "old");
    {
        auto ar = CArchive::OpenFile(path, CArchive::store);
        ar->WriteString("half");
        // Abort drops the buffered bytes, so leaving the scope afterwards writes nothing.
        ar->Abort();
    }
    EXPECT_EQ(ReadFile(path), "old");
    try {
        // This archive is destroyed during unwinding from the throw below, which, unlike a normal
        // scope exit, must not commit.
        auto ar = CArchive::OpenFile(path, CArchive::store);
        ar->WriteString("half");
        CArchive bad(CArchive::load, Bytes{});
        std::int32_t v;
        bad >> v; // throws while the file archive is open
    } catch (const ArchiveError&) {
    }
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"board.vbd"});
}

TEST_F(ArchiveFileTest, LoadingAMissingFileIsReadFailed)
{
    try {
        // The error comes from OpenFile itself, before any read.
        CArchive::OpenFile(m_dir / "none.vbd", CArchive::load);
        FAIL() << "no error";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.cause(), ArchiveError::ReadFailed);
    }
}

} // namespace
