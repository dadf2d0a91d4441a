/*
 * Holds an archive as an in-memory byte buffer with a read or write position, in load or store
 * mode. OpenFile reads a file whole for loading; for storing it only remembers the path, and Close
 * later writes the buffer atomically through a temporary file and a rename. Integers are written
 * little-endian, and strings carry a length prefix that escalates through 0xFF markers. The
 * destructor of a store archive writes the file, unless it runs during exception unwinding, in
 * which case it aborts and the target is left as it was.
 */
#include "platform/Archive.h"

#include "platform/FileErrorReason.h"
#include "platform/J.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The reader's reason for data that ends before the record being read; the message names the file.
std::string EndOfData(std::size_t byte)
{
    return platform::Format(_J("データが途中で終わっています (%zu バイト目)").c_str(), byte);
}

void RequireStoring(bool storing)
{
    // Using an archive in the wrong direction is a programming error, so it throws logic_error
    // rather than ArchiveError.
    if (!storing)
        throw std::logic_error("write to a loading archive");
}

void RequireLoading(bool loading)
{
    if (!loading)
        throw std::logic_error("read from a storing archive");
}

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw ArchiveError(ArchiveError::ReadFailed, platform::FileErrorReason(errno));
    std::vector<std::uint8_t> data;
    struct stat st
    {
    };
    // The size is trusted as a reserve hint only for regular files; for other kinds of file the
    // loop simply reads until end of file.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        data.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // errno is saved before close, which could overwrite it.
            int err = errno;
            ::close(fd);
            throw ArchiveError(ArchiveError::ReadFailed, platform::FileErrorReason(err));
        }
        if (n == 0)
            break;
        data.insert(data.end(), buf, buf + n);
    }
    ::close(fd);
    return data;
}

// Name of a temporary file beside the target, unique within the process and unlikely to collide
// with another process (the file is created exclusively in any case).
std::filesystem::path TempPathFor(const std::filesystem::path& target)
{
    static std::atomic<unsigned> counter{0};
    static thread_local std::mt19937 rng{std::random_device{}()};
    // For example, target "a.pcb", pid 1234, counter 0 and random 567 give ".a.pcb.tmp1234-0-567".
    // The counter makes names unique within the process, and the per-thread engine never has to be
    // shared between threads.
    std::string name = "." + target.filename().string() + ".tmp" + std::to_string(::getpid()) + "-" +
                       std::to_string(counter++) + "-" + std::to_string(rng() % 1000000);
    return target.parent_path() / name;
}

void WriteAll(int fd, const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 would otherwise loop forever, so it is reported as EIO.
        if (n <= 0)
            throw ArchiveError(ArchiveError::WriteFailed, platform::FileErrorReason(n < 0 ? errno : EIO));
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// Writes the bytes to a temporary file in the target's folder, flushes them to the disk and
// renames the file over the target, so the target is either the old file or the whole new one.
void WriteFileAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& data,
                         const std::function<void(const std::filesystem::path&)>& beforeReplace)
{
    std::filesystem::path target = path;
    std::error_code ec;
    // When canonical fails, the target stays the link path itself, and the rename then replaces
    // the link.
    if (std::filesystem::is_symlink(path, ec)) {
        // Replace the file the link points to, not the link.
        std::filesystem::path real = std::filesystem::canonical(path, ec);
        if (!ec)
            target = real;
    }

    std::filesystem::path temp;
    int fd = -1;
    // The loop retries with a new name only when the name already exists; any other open error
    // stops at once and is reported.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = TempPathFor(target);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw ArchiveError(ArchiveError::WriteFailed, platform::FileErrorReason(errno));

    try {
        struct stat st
        {
        };
        // When the target does not exist yet, the new file keeps 0666 as reduced by the umask.
        if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            (void)::fchmod(fd, st.st_mode & 07777); // keep the permissions of the file being replaced
        WriteAll(fd, data.data(), data.size());
        // The data is flushed before the rename, so the target's name never points at data still
        // in the cache.
        if (::fsync(fd) != 0)
            throw ArchiveError(ArchiveError::WriteFailed, platform::FileErrorReason(errno));
        int rc = ::close(fd);
        // fd is cleared before rc is checked, so the handler below does not close it a second
        // time.
        fd = -1;
        if (rc != 0)
            throw ArchiveError(ArchiveError::WriteFailed, platform::FileErrorReason(errno));
        // The hook receives the resolved target after the data is on disk but before the rename;
        // if it throws, the temporary file is removed and the target is untouched.
        if (beforeReplace)
            beforeReplace(target);
        if (::rename(temp.c_str(), target.c_str()) != 0)
            throw ArchiveError(ArchiveError::WriteFailed, platform::FileErrorReason(errno));
    } catch (...) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }

    // Make the rename itself durable; the data is complete either way.
    std::filesystem::path dir = target.parent_path();
    // A failure to open or flush the folder is ignored.
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }
}

} // namespace

// A store archive starts at the end of the data it is given, so writes append to it. The count of
// uncaught exceptions is recorded so the destructor can tell whether it runs during unwinding.
CArchive::CArchive(Mode mode, std::vector<std::uint8_t> data)
    : m_mode(mode), m_data(std::move(data)), m_uncaught(std::uncaught_exceptions())
{
    if (mode == store)
        m_pos = m_data.size();
}

std::unique_ptr<CArchive> CArchive::OpenFile(const std::filesystem::path& path, Mode mode)
{
    std::unique_ptr<CArchive> ar;
    // Loading reads the whole file now and throws on failure; storing touches no file until Close.
    if (mode == load)
        ar = std::make_unique<CArchive>(load, ReadWholeFile(path));
    else
        ar = std::make_unique<CArchive>(store);
    ar->m_path = path;
    ar->m_isFile = true;
    return ar;
}

CArchive::~CArchive()
{
    if (m_closed || !m_isFile || m_mode != store)
        return;
    // More uncaught exceptions than at construction means this archive is being destroyed by a
    // throw.
    if (std::uncaught_exceptions() > m_uncaught) {
        // Destroyed by an error part way through writing: the data is incomplete.
        Abort();
        return;
    }
    try {
        Close();
    } catch (...) {
        // The caller chose not to learn of failure by calling Close() itself.
    }
}

void CArchive::Need(std::size_t size) const
{
    if (size > Remaining())
        throw ArchiveError(ArchiveError::EndOfFile, EndOfData(m_pos));
}

void CArchive::Write(const void* data, std::size_t size)
{
    RequireStoring(IsStoring());
    if (size == 0)
        return;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // After a Seek back, the bytes are overwritten in place, and the buffer grows when the write
    // runs past its end.
    if (m_pos == m_data.size()) {
        // Appending, as nearly every write does: no zero fill before the copy.
        if (m_data.capacity() - m_data.size() < size)
            Grow(size);
        m_data.insert(m_data.end(), bytes, bytes + size);
        m_pos += size;
        return;
    }
    if (m_pos + size > m_data.size())
        m_data.resize(m_pos + size);
    std::memcpy(m_data.data() + m_pos, data, size);
    m_pos += size;
}

void CArchive::Grow(std::size_t size)
{
    // Each step copies what was written and touches fresh pages for it: growing fourfold copies
    // a third of the final size where doubling copies all of it. Pages of the room not yet written
    // are never touched; beyond 64 MiB the room doubles.
    constexpr std::size_t kFirst = std::size_t{64} << 10;
    constexpr std::size_t kFourfoldUpTo = std::size_t{64} << 20;
    const std::size_t used = m_data.size();
    // For example, with 100 KiB used the room becomes 400 KiB, and with 100 MiB used it becomes
    // 200 MiB. A first write gets at least kFirst, 64 KiB.
    const std::size_t room = used < kFourfoldUpTo ? used * 4 : used * 2;
    m_data.reserve(std::max({used + size, room, kFirst}));
}

void CArchive::Read(void* data, std::size_t size)
{
    RequireLoading(IsLoading());
    Need(size);
    if (size == 0)
        return;
    std::memcpy(data, m_data.data() + m_pos, size);
    m_pos += size;
}

std::size_t CArchive::ReadSome(void* data, std::size_t size)
{
    RequireLoading(IsLoading());
    // At the end of the data this reads nothing and returns 0.
    std::size_t n = std::min(size, Remaining());
    Read(data, n);
    return n;
}

std::string_view CArchive::ReadRestView()
{
    RequireLoading(IsLoading());
    // The view points into the archive's own buffer, so it lasts only while that buffer is neither
    // changed nor taken.
    const std::string_view rest(reinterpret_cast<const char*>(m_data.data()) + m_pos, Remaining());
    m_pos = m_data.size();
    return rest;
}

void CArchive::WriteString(const std::string& s)
{
    // Only the raw bytes are written, with no length prefix, unlike operator<< for strings.
    Write(s.data(), s.size());
}

bool CArchive::ReadString(std::string& line)
{
    RequireLoading(IsLoading());
    if (Remaining() == 0)
        return false;
    const std::uint8_t* begin = m_data.data() + m_pos;
    const std::uint8_t* end = m_data.data() + m_data.size();
    const std::uint8_t* nl = static_cast<const std::uint8_t*>(std::memchr(begin, '\n', Remaining()));
    const std::uint8_t* stop = nl ? nl : end;
    // A CR is dropped only when it comes just before an LF. For example, "ab\r\ncd" gives "ab",
    // then "cd", then false.
    const std::uint8_t* textEnd = (nl && stop > begin && stop[-1] == '\r') ? stop - 1 : stop;
    line.assign(reinterpret_cast<const char*>(begin), reinterpret_cast<const char*>(textEnd));
    m_pos = static_cast<std::size_t>((nl ? nl + 1 : end) - m_data.data());
    return true;
}

void CArchive::Seek(std::size_t pos)
{
    // A position equal to the size is allowed; it stands at the end of the data.
    if (pos > m_data.size())
        throw ArchiveError(ArchiveError::EndOfFile, EndOfData(m_data.size()));
    m_pos = pos;
}

namespace {

template <class T> void PutLittle(CArchive& ar, T v)
{
    std::uint8_t b[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i)
        b[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i));
    ar.Write(b, sizeof b);
}

template <class T> T GetLittle(CArchive& ar)
{
    std::uint8_t b[sizeof(T)];
    ar.Read(b, sizeof b);
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v |= static_cast<std::uint64_t>(b[i]) << (8 * i);
    return static_cast<T>(v);
}

} // namespace

CArchive& CArchive::operator<<(std::int32_t v)
{
    // A signed value is stored as its two's-complement bit pattern, and the matching operator>>
    // casts it back.
    PutLittle(*this, static_cast<std::uint32_t>(v));
    return *this;
}
CArchive& CArchive::operator<<(std::uint32_t v)
{
    PutLittle(*this, v);
    return *this;
}
CArchive& CArchive::operator<<(std::int16_t v)
{
    PutLittle(*this, static_cast<std::uint16_t>(v));
    return *this;
}
CArchive& CArchive::operator<<(std::uint16_t v)
{
    PutLittle(*this, v);
    return *this;
}
CArchive& CArchive::operator<<(std::uint8_t v)
{
    Write(&v, 1);
    return *this;
}
CArchive& CArchive::operator<<(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    PutLittle(*this, bits);
    return *this;
}

CArchive& CArchive::operator>>(std::int32_t& v)
{
    v = static_cast<std::int32_t>(GetLittle<std::uint32_t>(*this));
    return *this;
}
CArchive& CArchive::operator>>(std::uint32_t& v)
{
    v = GetLittle<std::uint32_t>(*this);
    return *this;
}
CArchive& CArchive::operator>>(std::int16_t& v)
{
    v = static_cast<std::int16_t>(GetLittle<std::uint16_t>(*this));
    return *this;
}
CArchive& CArchive::operator>>(std::uint16_t& v)
{
    v = GetLittle<std::uint16_t>(*this);
    return *this;
}
CArchive& CArchive::operator>>(std::uint8_t& v)
{
    Read(&v, 1);
    return *this;
}
CArchive& CArchive::operator>>(double& v)
{
    std::uint64_t bits = GetLittle<std::uint64_t>(*this);
    std::memcpy(&v, &bits, sizeof v);
    return *this;
}

CArchive& CArchive::operator<<(const std::string& s)
{
    RequireStoring(IsStoring());
    std::size_t n = s.size();
    // The values 0xFF and 0xFFFF are markers, so a length equal to one of them takes the next
    // wider form. For example, 300 is written as FF 2C 01 followed by the bytes, and 255 as FF FF
    // 00.
    if (n < 0xFF) {
        *this << static_cast<std::uint8_t>(n);
    } else if (n < 0xFFFF) {
        *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(n);
    } else if (n < 0xFFFFFFFFu) {
        *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(0xFFFF)
              << static_cast<std::uint32_t>(n);
    } else {
        throw ArchiveError(ArchiveError::BadFormat, _J("文字列が長すぎて書き込めません"));
    }
    WriteString(s);
    return *this;
}

CArchive& CArchive::operator>>(std::string& s)
{
    RequireLoading(IsLoading());
    const std::size_t start = m_pos;
    try {
        std::uint8_t len8 = 0;
        *this >> len8;
        std::size_t n = len8;
        if (len8 == 0xFF) {
            std::uint16_t len16 = 0;
            *this >> len16;
            n = len16;
            if (len16 == 0xFFFF) {
                std::uint32_t len32 = 0;
                *this >> len32;
                n = len32;
            }
        }
        // Checked before anything is allocated: a damaged length never becomes a huge string.
        Need(n);
        s.assign(reinterpret_cast<const char*>(m_data.data() + m_pos), n);
        m_pos += n;
    } catch (...) {
        // Any failure puts the position back where the string began; s has not been changed at
        // that point.
        m_pos = start;
        throw;
    }
    return *this;
}

std::vector<std::uint8_t> CArchive::TakeData()
{
    // The archive is left empty, with its position at 0.
    std::vector<std::uint8_t> data = std::move(m_data);
    m_data.clear();
    m_pos = 0;
    return data;
}

std::unique_ptr<CArchive> CArchive::OpenSideBuffer() const
{
    // The side buffer is loaded as a new archive that shares the document and path; m_isFile is
    // not set on it.
    auto ar = std::make_unique<CArchive>(load, m_side);
    ar->m_pDocument = m_pDocument;
    ar->m_path = m_path;
    return ar;
}

void CArchive::Close()
{
    if (m_closed)
        return;
    // The archive is marked closed before the write, so a failed write is not tried again by a
    // later Close or by the destructor.
    m_closed = true;
    if (m_isFile && m_mode == store)
        WriteFileAtomically(m_path, m_data, m_beforeReplace);
}

void CArchive::Abort()
{
    // Once aborted, the buffer is never written to the file.
    m_closed = true;
}
