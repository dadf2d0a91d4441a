/*
 * Takes a non-blocking shared or exclusive flock for the object's life; the destructor's close
 * releases it.
 */
#include "document/FileLock.h"

#include "platform/FileErrorReason.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FileLock::FileLock(const std::filesystem::path& file, bool exclusive)
{
    m_fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened leaves Held() true.
    if (m_fd < 0)
        return;
    if (::flock(m_fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        m_held = false;
        m_reason = platform::FileErrorReason(EWOULDBLOCK);
    }
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
