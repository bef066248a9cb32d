// Mapping a file takes what reading it takes and refuses what reading refuses, in the same
// words.
#include "FileIo.h"
#include "TFileError.h"

#include "FileBytes.h"
#include "TTempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(MappedFileTest, GivesTheBytesOrTheRefusalThatReadingGives) {
    TTempFolder folder;
    const std::string text =
        "Logical Circuit Configuration\r\nsecond line\n" + std::string(9000, 'x');
    WriteBytes(folder / "text", text);
    WriteBytes(folder / "empty", "");
    ASSERT_EQ(0, ::mkfifo((folder / "pipe").c_str(), 0600));
    const struct {
        const char* name;
        const char* path; // under the folder; nullptr for the folder itself
        bool read;
    } cases[] = {
        {"a file", "text", true},
        {"an empty file", "empty", true},
        {"no file", "missing", false},
        {"a pipe without a writer", "pipe", false},
        {"a folder", nullptr, false},
        {"a path through a file", "text/below", false},
        {"/proc, which says its files are empty", "/proc/self/status", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool system = c.path && c.path[0] == '/';
        const std::string path = !c.path  ? folder.Path().string()
                                 : system ? std::string(c.path)
                                          : (folder / c.path).string();
        std::string bytes;
        TFileError readError;
        const int read = ReadWholeFile(path, bytes, &readError);
        EXPECT_EQ(c.read ? 1 : 0, read);
        TMappedFile file;
        TFileError mapError;
        ASSERT_EQ(read, MapWholeFile(path, file, &mapError));
        EXPECT_EQ(readError.Text(), mapError.Text());
        if (read == 1 && !system) {
            EXPECT_EQ(bytes, file.Bytes());
        }
        if (read == 1 && system) {
            EXPECT_FALSE(file.Bytes().empty()); // its bytes change from one read to the next
        }
    }
}

TEST(MappedFileTest, LetsTheBytesGoOnceUnmappedAndMapsAgain) {
    TTempFolder folder;
    WriteBytes(folder / "a", "first");
    WriteBytes(folder / "b", "second file");
    TMappedFile file;
    ASSERT_EQ(1, MapWholeFile((folder / "a").string(), file, nullptr));
    EXPECT_EQ("first", file.Bytes());
    ASSERT_EQ(1, MapWholeFile((folder / "b").string(), file, nullptr));
    EXPECT_EQ("second file", file.Bytes());
    file.Unmap();
    EXPECT_TRUE(file.Bytes().empty());
}

// Cuts the file at the path to `size` bytes, as another program would.
void CutFile(const std::string& path, std::size_t size) {
    ASSERT_EQ(0, ::truncate(path.c_str(), off_t(size)));
}

TEST(MappedFileTest, AFileCutShortWhileMappedReadsAsZerosPastTheCutAndIsNotWhole) {
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    const std::size_t size = 64 * page + 100;
    const struct {
        const char* name;
        std::size_t cut; // the file's size once cut
        bool whole;
    } cases[] = {
        {"left as it is", size, true},
        {"cut inside its last page", size - 50, false}, // no page is gone
        {"cut to nothing", 0, false},
        {"cut inside a page", page + 10, false},
        {"cut at a page boundary", 40 * page, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTempFolder folder;
        const std::string path = (folder / "long").string();
        WriteBytes(path, std::string(size, 'x'));
        TMappedFile file;
        ASSERT_EQ(1, MapWholeFile(path, file, nullptr));
        CutFile(path, c.cut);
        // Every part of the bytes read on a thread of its own, as the reader scans them.
        constexpr int kParts = 3;
        std::vector<std::size_t> kept(kParts, 0);
        std::vector<std::size_t> zeros(kParts, 0);
        {
            std::vector<std::thread> threads;
            for (int k = 0; k < kParts; ++k) {
                threads.emplace_back([&, k] {
                    const std::string_view bytes = file.Bytes();
                    for (std::size_t i = size * k / kParts; i < size * (k + 1) / kParts; ++i) {
                        kept[k] += bytes[i] == 'x' ? 1 : 0;
                        zeros[k] += bytes[i] == '\0' ? 1 : 0;
                    }
                });
            }
            for (std::thread& thread : threads) {
                thread.join();
            }
        }
        std::size_t keptAll = 0;
        std::size_t zerosAll = 0;
        for (int k = 0; k < kParts; ++k) {
            keptAll += kept[k];
            zerosAll += zeros[k];
        }
        EXPECT_EQ(c.cut, keptAll);
        EXPECT_EQ(size - c.cut, zerosAll);
        TFileError error;
        EXPECT_EQ(c.whole ? 1 : 0, file.Whole(path, &error));
        EXPECT_EQ(c.whole ? "" : path + ": could not be read: Input/output error", error.Text());

        // The next mapping starts whole.
        WriteBytes(path, "short");
        ASSERT_EQ(1, MapWholeFile(path, file, nullptr));
        EXPECT_EQ("short", file.Bytes());
        EXPECT_EQ(1, file.Whole(path, nullptr));
    }
}

// A bus error that has nothing to do with a mapped file still ends the program, whether it is
// a fault elsewhere or a signal sent; a handler of the program's own still gets it.
std::atomic<int> g_ownHandlerCalls{0};

void OwnHandler(int) {
    g_ownHandlerCalls.fetch_add(1);
}

TEST(MappedFileDeathTest, LeavesOtherBusErrorsAsTheyWere) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TTempFolder folder;
    const std::string path = (folder / "watched").string();
    const std::string other = (folder / "other").string();
    WriteBytes(path, std::string(3 * 4096, 'x'));
    WriteBytes(other, std::string(3 * 4096, 'y'));
    const auto whileMapped = [&](const auto& then) {
        TMappedFile file;
        if (MapWholeFile(path, file, nullptr) != 1) {
            ::_exit(3);
        }
        then();
        ::_exit(0);
    };
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's own handler takes the fault, reports it and ends the program: with exit
    // status 1, or by abort when its options say abort_on_error (as the test presets do).
    const auto endedByIt = [](int status) {
        return (WIFEXITED(status) && WEXITSTATUS(status) == 1) ||
               (WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT);
    };
    const char* const saying = "BUS";
#else
    const auto endedByIt = testing::KilledBySignal(SIGBUS);
    const char* const saying = "";
#endif
    EXPECT_EXIT(whileMapped([] { std::raise(SIGBUS); }), endedByIt, saying);
    EXPECT_EXIT(whileMapped([&] {
                    const int fd = ::open(other.c_str(), O_RDONLY);
                    const auto* bytes = static_cast<const volatile char*>(
                        ::mmap(nullptr, 3 * 4096, PROT_READ, MAP_PRIVATE, fd, 0));
                    ::truncate(other.c_str(), 0);
                    ::_exit(bytes[2 * 4096] == 'y' ? 4 : 5);
                }),
                endedByIt, saying);
    EXPECT_EXIT(
        {
            std::signal(SIGBUS, OwnHandler);
            {
                TMappedFile file;
                if (MapWholeFile(path, file, nullptr) != 1) {
                    ::_exit(3);
                }
                std::raise(SIGBUS);
            }
            std::raise(SIGBUS); // the handler is the program's again
            ::_exit(g_ownHandlerCalls.load() == 2 ? 6 : 7);
        },
        testing::ExitedWithCode(6), "");
}

} // namespace
