// An interposed write(2) for valdemo's tests, steered by VALDEMO_FAKE_WRITE:
//   "fail:N"  the first write to standard output fails with errno N, later ones go through;
//   "short:N" every write to standard output passes at most N bytes on.
// Other descriptors and an unset variable leave write alone.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool failedOnce = false;

// The number after prefix in the steering variable, or -1 when the variable says something else.
long Setting(const char* prefix) {
    const char* mode = std::getenv("VALDEMO_FAKE_WRITE");
    const std::size_t length = std::strlen(prefix);
    if (mode == nullptr || std::strncmp(mode, prefix, length) != 0) {
        return -1;
    }
    return std::strtol(mode + length, nullptr, 10);
}

ssize_t RealWrite(int fd, const void* buffer, std::size_t count) {
    return syscall(SYS_write, fd, buffer, count);
}

} // namespace

extern "C" ssize_t write(int fd, const void* buffer, std::size_t count) {
    if (fd != STDOUT_FILENO) {
        return RealWrite(fd, buffer, count);
    }
    const long failWith = Setting("fail:");
    if (failWith >= 0 && !failedOnce) {
        failedOnce = true;
        errno = static_cast<int>(failWith);
        return -1;
    }
    const long most = Setting("short:");
    if (most > 0 && count > static_cast<std::size_t>(most)) {
        count = static_cast<std::size_t>(most);
    }
    return RealWrite(fd, buffer, count);
}
