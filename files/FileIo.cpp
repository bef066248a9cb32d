#include "FileIo.h"

#include "TFileError.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kNameAttempts = 100;

int Fail(TFileError* error, const std::string& path, const std::string& message) {
    if (error) {
        error->path = path;
        error->line = 0;
        error->message = message;
    }
    return 0;
}

// The system's own words for an errno value ("Permission denied").
int Fail(TFileError* error, const std::string& path, const std::string& what, int code) {
    return Fail(error, path, what + ": " + std::generic_category().message(code));
}

// Closes the descriptor when it goes, whichever way the function leaves.
class TDescriptor {
public:
    explicit TDescriptor(int fd) : m_fd(fd) {}
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    ~TDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }

    int Get() const { return m_fd; }
    // Closes now, for the callers that need the close's own result; 0 when it succeeded.
    int Close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd);
    }

private:
    int m_fd;
};

bool WriteAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            errno = EIO; // a regular file that takes nothing will never take the rest
            return false;
        }
        data += written;
        left -= std::size_t(written);
    }
    return true;
}

// A path split into its folder ("." for a bare name) and the name in it.
struct TPlace {
    std::string folder;
    std::string name;
};

TPlace PlaceOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return TPlace{".", path};
    }
    return TPlace{slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// A short hidden name that does not depend on the target's name, so that a target name at the
// length limit still leaves room for it.
std::string TemporaryName() {
    static std::atomic<unsigned> counter{0};
    return ".voltrix-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
}

// The file that saving replaces: through a symbolic link, the file it names, so the link
// survives the rename. A dangling link is replaced itself.
std::string ReplacedPath(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
        return path;
    }
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) {
        return path;
    }
    std::string target = resolved;
    std::free(resolved);
    return target;
}

// What stands at the target, found through the folder: 1 and the old file's bits when a
// regular file the user may write is there, 1 and no bits when nothing is, 0 after a refusal.
int CheckTarget(int folder, const std::string& name, const std::string& path, bool& exists,
                mode_t& bits, TFileError* error) {
    exists = false;
    struct stat status {};
    if (::fstatat(folder, name.c_str(), &status, 0) != 0) {
        if (errno == ENOENT) {
            return 1;
        }
        return Fail(error, path, "cannot be saved", errno);
    }
    if (S_ISDIR(status.st_mode)) {
        return Fail(error, path, "cannot be saved", EISDIR);
    }
    // A device or a pipe would be replaced by a plain file, not written to.
    if (!S_ISREG(status.st_mode)) {
        return Fail(error, path, "cannot be saved: it is not a regular file");
    }
    // Renaming over a file needs only the folder's permission; the file's own (read-only,
    // say) must hold as they would for writing into it. The check uses the effective user, as
    // opening does, and touches nothing, so a program watching the file sees no write.
    if (::faccessat(folder, name.c_str(), W_OK, AT_EACCESS) != 0) {
        return Fail(error, path, "cannot be saved", errno);
    }
    exists = true;
    bits = status.st_mode & 07777;
    return 1;
}

} // namespace

int ReadWholeFile(const std::string& path, std::string& bytes, TFileError* error) {
    // The type is checked before opening, since opening a pipe or a device can wait or act,
    // and again on the opened file, which may have been put there meanwhile.
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) {
        return Fail(error, path, "cannot be opened", errno);
    }
    if (S_ISDIR(named.st_mode)) {
        return Fail(error, path, "cannot be opened", EISDIR);
    }
    if (!S_ISREG(named.st_mode)) {
        return Fail(error, path, "cannot be opened: it is not a regular file");
    }
    const TDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) {
        return Fail(error, path, "cannot be opened", errno);
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) {
        return Fail(error, path, "cannot be opened", errno);
    }
    if (!S_ISREG(status.st_mode) || status.st_dev != named.st_dev ||
        status.st_ino != named.st_ino) {
        return Fail(error, path, "cannot be opened: it is not a regular file");
    }

    // Read straight into the string, at the size the file had when it was opened; a file
    // that grows meanwhile grows the string, one that shrinks shortens it.
    constexpr std::size_t kGrowth = 1 << 16;
    bytes.assign(std::size_t(status.st_size) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            bytes.resize(bytes.size() + kGrowth);
        }
        const ssize_t got = ::read(file.Get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Fail(error, path, "could not be read", errno);
        }
        if (got == 0) {
            break;
        }
        filled += std::size_t(got);
    }
    bytes.resize(filled);
    return 1;
}

int ReplaceFile(const std::string& path, std::string_view bytes, TFileError* error) {
    const TPlace place = PlaceOf(ReplacedPath(path));
    if (place.name.empty()) {
        return Fail(error, path, "cannot be saved", EISDIR);
    }
    // Everything below goes through the folder's descriptor, so that the temporary file is
    // found again even after the folder was renamed or moved.
    const TDescriptor folder(::open(place.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0) {
        return Fail(error, path, "cannot be saved", errno);
    }
    bool exists = false;
    mode_t bits = 0;
    if (!CheckTarget(folder.Get(), place.name, path, exists, bits, error)) {
        return 0;
    }

    // Until it carries the old file's bits, the new file is readable by its owner only; a
    // new circuit gets the usual bits that the user's umask leaves.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
        temporary = TemporaryName();
        fd = ::openat(folder.Get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                      exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        return Fail(error, path, "cannot be saved, no file can be created in its folder", errno);
    }
    TDescriptor file(fd);

    const auto abandon = [&](const char* what, int code) {
        if (file.Get() >= 0) {
            file.Close();
        }
        ::unlinkat(folder.Get(), temporary.c_str(), 0);
        return Fail(error, path, what, code);
    };
    if (exists && ::fchmod(file.Get(), bits) != 0) {
        return abandon("cannot be saved with its permissions", errno);
    }
    if (!WriteAll(file.Get(), bytes)) {
        return abandon("could not be written completely", errno);
    }
    // EINVAL: the file system has no way to sync; what was written is all there is.
    if (::fsync(file.Get()) != 0 && errno != EINVAL) {
        return abandon("could not be written completely", errno);
    }
    // After a successful sync an interrupted close has still released a complete file.
    if (file.Close() != 0 && errno != EINTR) {
        return abandon("could not be written completely", errno);
    }
    if (::renameat(folder.Get(), temporary.c_str(), folder.Get(), place.name.c_str()) != 0) {
        return abandon("could not replace the old file", errno);
    }
    // Makes the rename itself durable; a folder that cannot be synced loses nothing we wrote.
    ::fsync(folder.Get());
    return 1;
}
