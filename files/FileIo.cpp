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

// The folder part of a path, with its trailing slash; empty for a bare file name.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A hidden name beside the target that does not depend on the target's name, so that a
// target name at the length limit still leaves room for it.
std::string TemporaryNameBeside(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    return FolderOf(target) + ".vtx-save-" + std::to_string(::getpid()) + "-" +
           std::to_string(counter++) + ".tmp";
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

// Makes the rename itself durable; a folder that cannot be synced loses nothing we wrote.
void SyncFolderOf(const std::string& target) {
    std::string folder = FolderOf(target);
    if (folder.empty()) {
        folder = ".";
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    ::fsync(fd);
    ::close(fd);
}

} // namespace

int ReadWholeFile(const std::string& path, std::string& bytes, TFileError* error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return Fail(error, path, "cannot be opened", errno);
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int code = errno;
        ::close(fd);
        return Fail(error, path, "cannot be opened", code);
    }
    if (S_ISDIR(status.st_mode)) {
        ::close(fd);
        return Fail(error, path, "cannot be opened", EISDIR);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return Fail(error, path, "cannot be opened: it is not a regular file");
    }

    bytes.clear();
    bytes.reserve(std::size_t(status.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int code = errno;
            ::close(fd);
            return Fail(error, path, "could not be read", code);
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer, std::size_t(got));
    }
    ::close(fd);
    return 1;
}

int ReplaceFile(const std::string& path, std::string_view bytes, TFileError* error) {
    const std::string target = ReplacedPath(path);
    struct stat old {};
    bool exists = false;
    if (::stat(target.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) {
            return Fail(error, path, "cannot be saved", EISDIR);
        }
        // A device or a pipe would be replaced by a plain file, not written to.
        if (!S_ISREG(old.st_mode)) {
            return Fail(error, path, "cannot be saved: it is not a regular file");
        }
        exists = true;
    } else if (errno != ENOENT) {
        return Fail(error, path, "cannot be saved", errno);
    }

    // Until it carries the old file's bits, the new file is readable by its owner only; a
    // new circuit gets the usual bits that the user's umask leaves.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
        temporary = TemporaryNameBeside(target);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        return Fail(error, path, "cannot be saved, no file can be created in its folder", errno);
    }

    const auto abandon = [&](const char* what, int code) {
        if (fd >= 0) {
            ::close(fd);
        }
        ::unlink(temporary.c_str());
        return Fail(error, path, what, code);
    };
    if (exists && ::fchmod(fd, old.st_mode & 07777) != 0) {
        return abandon("cannot be saved with its permissions", errno);
    }
    if (!WriteAll(fd, bytes)) {
        return abandon("could not be written completely", errno);
    }
    // EINVAL: the file system has no way to sync; what was written is all there is.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        return abandon("could not be written completely", errno);
    }
    const int closed = ::close(fd);
    fd = -1;
    // After a successful sync an interrupted close has still released a complete file.
    if (closed != 0 && errno != EINTR) {
        return abandon("could not be written completely", errno);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        return abandon("could not replace the old file", errno);
    }
    SyncFolderOf(target);
    return 1;
}
