/*
 * The system clock reads the C library and statx; the fixed clock shifts UTC by its offset and
 * checks its own file map first. GetClock returns the installed clock, or else a system clock made
 * on first use.
 */
#include "platform/Clock.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

namespace {

Clock* g_clock = nullptr;

SystemClock* DefaultClock()
{
    static SystemClock clock;
    return &clock;
}

} // namespace

std::time_t SystemClock::Now() const
{
    return std::time(nullptr);
}

std::tm SystemClock::LocalTime(std::time_t t) const
{
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

bool SystemClock::GetFileTimes(const std::filesystem::path& path, FileTimes& times) const
{
    // The times are zeroed first, so after a failure, or for a time statx leaves out, they stay 0,
    // meaning not known.
    times = FileTimes();
    struct statx st
    {
    };
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_MTIME | STATX_ATIME | STATX_BTIME, &st) != 0)
        return false;
    // Only the times flagged in stx_mask are copied.
    if (st.stx_mask & STATX_MTIME) {
        times.lastWrite = static_cast<std::time_t>(st.stx_mtime.tv_sec);
        times.lastWriteNanoseconds = static_cast<long>(st.stx_mtime.tv_nsec);
    }
    if (st.stx_mask & STATX_ATIME)
        times.lastAccess = static_cast<std::time_t>(st.stx_atime.tv_sec);
    if (st.stx_mask & STATX_BTIME)
        times.creation = static_cast<std::time_t>(st.stx_btime.tv_sec);
    return true;
}

std::tm FixedClock::LocalTime(std::time_t t) const
{
    const std::time_t shifted = t + m_offset;
    std::tm tm{};
    // Taking the UTC of the shifted time gives fixed-offset local time without daylight saving: t
    // = 0 with offset 32400 gives 09:00.
    gmtime_r(&shifted, &tm);
    tm.tm_isdst = 0;
    return tm;
}

bool FixedClock::GetFileTimes(const std::filesystem::path& path, FileTimes& times) const
{
    const auto it = m_files.find(path);
    if (it != m_files.end()) {
        times = it->second;
        return true;
    }
    if (m_filesFromSystem)
        return SystemClock().GetFileTimes(path, times);
    times = FileTimes();
    return false;
}

Clock& GetClock()
{
    return g_clock ? *g_clock : *DefaultClock();
}

void SetClock(Clock* clock)
{
    g_clock = clock;
}

bool ApplyDefaultTimeZone()
{
    // set is true only when TZ is absent, so a zone that the environment names is kept; tzset then
    // applies whichever zone TZ holds.
    const bool set = std::getenv("TZ") == nullptr;
    if (set)
        setenv("TZ", "JST-9", 0);
    tzset();
    return set;
}

} // namespace platform
