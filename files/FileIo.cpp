#include "FileIo.h"

#include "TFileError.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <sys/mman.h>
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
    explicit TDescriptor(int fd = -1) : m_fd(fd) {}
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    ~TDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }

    int Get() const { return m_fd; }
    // Takes the descriptor; one held before must have been closed.
    void Reset(int fd) { m_fd = fd; }
    // Hands the descriptor over to the caller, who closes it.
    int Release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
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

// A file-size limit must fail the write as a full disk does, where SIGXFSZ's default would
// end the program and leave its file. Checked at every save, so that a default put back
// meanwhile is found; a handler someone installed is left in place.
void IgnoreFileSizeSignal() {
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
        (current.sa_flags & SA_SIGINFO) != 0) {
        return;
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

// The new file until it takes the target's place. Where the file system allows, it has no
// name while it is written (O_TMPFILE), so a process killed meanwhile leaves nothing; it gets
// a name only once complete; elsewhere it is written under a temporary name. A named file that
// is not kept is removed, whichever way the save ends.
class TNewFile {
public:
    explicit TNewFile(int folder) : m_folder(folder) {}
    TNewFile(const TNewFile&) = delete;
    TNewFile& operator=(const TNewFile&) = delete;
    ~TNewFile() { Remove(); }

    // False with errno when no file could be made in the folder.
    bool Create(mode_t bits) {
        const int fd = ::openat(m_folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, bits);
        if (fd >= 0) {
            // It is named later through /proc, the one way an ordinary user has.
            if (::access(ProcPath(fd).c_str(), F_OK) == 0) {
                m_file.Reset(fd);
                return true;
            }
            ::close(fd);
        }
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            const std::string name = TemporaryName();
            const int named =
                ::openat(m_folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, bits);
            if (named >= 0) {
                m_file.Reset(named);
                m_name = name;
                return true;
            }
            if (errno != EEXIST) {
                return false;
            }
        }
        return false;
    }

    int Get() const { return m_file.Get(); }

    // Gives a complete unnamed file a name: `wanted` where it is free (empty for none), else a
    // temporary one. A named file keeps its name. False with errno when it cannot be named.
    bool Name(const std::string& wanted) {
        if (!m_name.empty()) {
            return true;
        }
        // 1 when linked in under the name, 0 when the name is taken, -1 on another failure.
        const std::string source = ProcPath(m_file.Get());
        const auto link = [&](const std::string& name) {
            if (::linkat(AT_FDCWD, source.c_str(), m_folder, name.c_str(), AT_SYMLINK_FOLLOW) ==
                0) {
                m_name = name;
                return 1;
            }
            return errno == EEXIST ? 0 : -1;
        };
        int linked = wanted.empty() ? 0 : link(wanted);
        for (int attempt = 0; attempt < kNameAttempts && linked == 0; ++attempt) {
            linked = link(TemporaryName());
        }
        return linked == 1;
    }
    const std::string& NamedAs() const { return m_name; }

    // Closes the file, for the close's own result; 0 when it succeeded.
    int Close() { return m_file.Close(); }

    // Puts the named file in the target's place, which keeps it. False with errno otherwise.
    bool RenameTo(const std::string& target) {
        if (::renameat(m_folder, m_name.c_str(), m_folder, target.c_str()) != 0) {
            return false;
        }
        m_name = target;
        m_kept = true;
        return true;
    }
    // A file linked in at the target's own name is kept as it is.
    void Keep() { m_kept = true; }

    // Gives up the file: closed, and removed if it has a name; the failure as Fail gives it.
    int Abandon(TFileError* error, const std::string& path, const char* what, int code) {
        if (m_file.Get() >= 0) {
            m_file.Close();
        }
        Remove();
        return Fail(error, path, what, code);
    }

private:
    static std::string ProcPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

    void Remove() {
        if (!m_name.empty() && !m_kept) {
            ::unlinkat(m_folder, m_name.c_str(), 0);
        }
        m_name.clear();
    }

    int m_folder;
    TDescriptor m_file;
    std::string m_name; // empty while the file has none
    bool m_kept = false;
};

} // namespace

namespace {

// Opens the regular file at the path for reading; 1 when `file` holds it and `status` its
// state, 0 otherwise (`error` names the path and why).
int OpenRegularFile(const std::string& path, TDescriptor& file, struct stat& status,
                    TFileError* error) {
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
    file.Reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) {
        return Fail(error, path, "cannot be opened", errno);
    }
    if (::fstat(file.Get(), &status) != 0) {
        return Fail(error, path, "cannot be opened", errno);
    }
    if (!S_ISREG(status.st_mode) || status.st_dev != named.st_dev ||
        status.st_ino != named.st_ino) {
        return Fail(error, path, "cannot be opened: it is not a regular file");
    }
    return 1;
}

} // namespace

int ReadWholeFile(const std::string& path, std::string& bytes, TFileError* error) {
    TDescriptor file;
    struct stat status {};
    if (!OpenRegularFile(path, file, status, error)) {
        return 0;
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

namespace {

// The mappings being read, for the bus-error handler: the bounds of each (whole pages) and
// whether a fault was met inside it. Lock-free atomics only, as a signal handler may read them.
struct TMappingWatch {
    std::atomic<bool> taken{false};
    std::atomic<std::uintptr_t> first{0};
    std::atomic<std::uintptr_t> last{0}; // 0 while the bounds are not set
    std::atomic<bool> lost{false};
};
constexpr int kWatches = 64;
TMappingWatch g_watches[kWatches];
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free);

// The handler is in place while at least one mapping is watched; the action it took the place
// of is put back after the last one.
std::mutex g_handlerMutex;
int g_watched = 0;
struct sigaction g_previousAction {};
std::uintptr_t g_pageSize = 4096;

// A fault the mappings have nothing to do with, or a signal sent: as the program had it.
void PassOn(int signal, siginfo_t* info, void* context) {
    const struct sigaction& previous = g_previousAction;
    if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction) {
        previous.sa_sigaction(signal, info, context);
        return;
    }
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
        return;
    }
    // The default action: a fault comes again once the handler returns, a signal sent is sent
    // again (it waits until then, being blocked here).
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    if (info->si_code <= 0) {
        ::raise(signal);
    }
}

void OnBusError(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    if (info->si_code > 0) {
        for (TMappingWatch& watch : g_watches) {
            const std::uintptr_t first = watch.first.load();
            const std::uintptr_t last = watch.last.load();
            if (first <= address && address < last) {
                // Zeros from the faulting page to the end: the scan goes on and meets no more
                // faults, and the reader, told, throws its result away.
                const std::uintptr_t page = address & ~(g_pageSize - 1);
                void* zeros = ::mmap(reinterpret_cast<void*>(page), last - page, PROT_READ,
                                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
                if (zeros != MAP_FAILED) {
                    watch.lost.store(true);
                    errno = savedErrno;
                    return;
                }
                break;
            }
        }
    }
    PassOn(signal, info, context);
    errno = savedErrno;
}

// A place among the watches for the mapping, with the handler in place; -1 when every place
// is taken or the handler cannot be put in place (the file is then read instead).
int Watch(const void* mapped, std::size_t size) {
    const std::lock_guard<std::mutex> lock(g_handlerMutex);
    if (g_watched == 0) {
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        if (pageSize > 0) {
            g_pageSize = std::uintptr_t(pageSize);
        }
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        if (::sigaction(SIGBUS, &action, &g_previousAction) != 0) {
            return -1;
        }
    }
    for (int k = 0; k < kWatches; ++k) {
        TMappingWatch& watch = g_watches[k];
        if (!watch.taken.load()) {
            watch.taken.store(true);
            watch.lost.store(false);
            const auto first = reinterpret_cast<std::uintptr_t>(mapped);
            watch.first.store(first);
            watch.last.store((first + size + g_pageSize - 1) & ~(g_pageSize - 1));
            ++g_watched;
            return k;
        }
    }
    if (g_watched == 0) {
        ::sigaction(SIGBUS, &g_previousAction, nullptr);
    }
    return -1;
}

// Once the mapping is read, before it goes.
void Unwatch(int k) {
    const std::lock_guard<std::mutex> lock(g_handlerMutex);
    TMappingWatch& watch = g_watches[k];
    watch.last.store(0);
    watch.first.store(0);
    watch.taken.store(false);
    if (--g_watched == 0) {
        ::sigaction(SIGBUS, &g_previousAction, nullptr);
    }
}

} // namespace

TMappedFile::~TMappedFile() {
    Unmap();
}

void TMappedFile::Unmap() {
    if (m_watch >= 0) {
        Unwatch(m_watch);
    }
    if (m_mapped) {
        ::munmap(m_mapped, m_size);
    }
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
    }
    m_mapped = nullptr;
    m_size = 0;
    m_watch = -1;
    m_descriptor = -1;
    m_read.clear();
}

int TMappedFile::Whole(const std::string& path, TFileError* error) const {
    if (m_watch < 0) {
        return 1;
    }
    // A file cut inside its last page loses no page, but its bytes past the cut read as zeros.
    struct stat status {};
    if (g_watches[m_watch].lost.load() || ::fstat(m_descriptor, &status) != 0 ||
        std::size_t(status.st_size) < m_size) {
        return Fail(error, path, "could not be read", EIO);
    }
    return 1;
}

std::string_view TMappedFile::Bytes() const {
    if (m_mapped) {
        return {static_cast<const char*>(m_mapped), m_size};
    }
    return m_read;
}

int NoMemoryFor(const std::string& path, TFileError* error) {
    return Fail(error, path, "there is not enough memory for the file");
}

int MapWholeFile(const std::string& path, TMappedFile& file, TFileError* error) {
    file.Unmap();
    TDescriptor descriptor;
    struct stat status {};
    if (!OpenRegularFile(path, descriptor, status, error)) {
        return 0;
    }
    if (status.st_size > 0) {
        // The pages are put in place in one go and read front to back.
        void* mapped = ::mmap(nullptr, std::size_t(status.st_size), PROT_READ,
                              MAP_PRIVATE | MAP_POPULATE, descriptor.Get(), 0);
        if (mapped != MAP_FAILED) {
            file.m_watch = Watch(mapped, std::size_t(status.st_size));
            if (file.m_watch >= 0) {
                ::madvise(mapped, std::size_t(status.st_size), MADV_SEQUENTIAL);
                file.m_mapped = mapped;
                file.m_size = std::size_t(status.st_size);
                file.m_descriptor = descriptor.Release(); // to see whether it was cut meanwhile
                return 1;
            }
            ::munmap(mapped, std::size_t(status.st_size));
        }
    }
    // An empty file, or one the system does not map (some of /proc and /sys say they are
    // empty and are not), or one past the mappings that can be watched, is read as it comes.
    descriptor.Close();
    return ReadWholeFile(path, file.m_read, error);
}

int ReplaceFileWith(const std::string& path, const std::function<void(const TByteSink&)>& produce,
                    TFileError* error) {
    IgnoreFileSizeSignal();
    const TPlace place = PlaceOf(ReplacedPath(path));
    if (place.name.empty()) {
        return Fail(error, path, "cannot be saved", EISDIR);
    }
    // Everything below goes through the folder's descriptor, so that the new file is found
    // again even after the folder was renamed or moved.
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
    TNewFile file(folder.Get());
    if (!file.Create(exists ? 0600 : 0666)) {
        return Fail(error, path, "cannot be saved, no file can be created in its folder", errno);
    }
    if (exists && ::fchmod(file.Get(), bits) != 0) {
        return file.Abandon(error, path, "cannot be saved with its permissions", errno);
    }
    int writeError = 0;
    const TByteSink sink = [&](std::string_view bytes) {
        if (writeError == 0 && !WriteAll(file.Get(), bytes)) {
            writeError = errno;
        }
    };
    produce(sink);
    if (writeError != 0) {
        return file.Abandon(error, path, "could not be written completely", writeError);
    }
    // EINVAL: the file system has no way to sync; what was written is all there is.
    if (::fsync(file.Get()) != 0 && errno != EINVAL) {
        return file.Abandon(error, path, "could not be written completely", errno);
    }
    if (!file.Name(exists ? std::string() : place.name)) {
        return file.Abandon(error, path, "could not replace the old file", errno);
    }
    // After a successful sync an interrupted close has still released a complete file.
    if (file.Close() != 0 && errno != EINTR) {
        return file.Abandon(error, path, "could not be written completely", errno);
    }
    if (file.NamedAs() == place.name) {
        file.Keep();
    } else if (!file.RenameTo(place.name)) {
        return file.Abandon(error, path, "could not replace the old file", errno);
    }
    // Makes the rename itself durable; a folder that cannot be synced loses nothing we wrote.
    ::fsync(folder.Get());
    return 1;
}

int ReplaceFile(const std::string& path, std::string_view bytes, TFileError* error) {
    return ReplaceFileWith(
        path, [bytes](const TByteSink& write) { write(bytes); }, error);
}
