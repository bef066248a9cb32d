// Reading and replacing whole files where the file system is not kind: pipes and devices,
// names at the length limit, files the user may not write, folders moved during a save.
#include "FileIo.h"
#include "TFileError.h"

#include "CircuitTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <new>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// A pipe that nobody writes to, or a device, is refused at once; waiting on it would hang the
// program that opens it.
TEST(ReadWholeFileTest, RefusesWhatIsNotARegularFileWithoutWaiting) {
    TTempFolder folder;
    const std::string pipe = folder / "pipe.vtx";
    ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0600));
    for (const std::string& path : {pipe, std::string("/dev/null"), std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        auto read = std::async(std::launch::async, [&path] {
            std::string bytes;
            TFileError error;
            const int done = ReadWholeFile(path, bytes, &error);
            return std::make_pair(done, error.Text());
        });
        if (read.wait_for(10s) != std::future_status::ready) {
            // Lets the blocked open go on, so that the test itself ends.
            const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            ::close(writer);
            read.wait();
            ADD_FAILURE() << "the read waited on " << path;
            continue;
        }
        const auto [done, text] = read.get();
        EXPECT_EQ(0, done);
        EXPECT_EQ(path + ": cannot be opened: it is not a regular file", text);
    }
}

// Both a new file and a replaced one: the temporary name does not grow with the target's.
TEST(ReplaceFileTest, TakesANameAtTheLengthLimit) {
    TTempFolder folder;
    const std::string path = folder / std::string(255, 'n');
    TFileError error;
    ASSERT_EQ(1, ReplaceFile(path, "first", &error)) << error.Text();
    ASSERT_EQ(1, ReplaceFile(path, "second", &error)) << error.Text();
    EXPECT_EQ("second", ReadBytes(path));
    EXPECT_EQ(std::vector<std::string>{std::string(255, 'n')}, folder.Listing());
}

// Replacing needs only the folder's permission, but a file the user may not write stays as it
// is, as it would if it were opened for writing. Root may write any file, so the save runs in
// a child process that root first turns into an ordinary user.
TEST(ReplaceFileDeathTest, RefusesAFileTheUserMayNotWrite) {
    TTempFolder folder;
    const std::string path = folder / "c.vtx";
    WriteBytes(path, "old circuit");
    ASSERT_EQ(0, ::chmod(path.c_str(), 0444));
    ASSERT_EQ(0, ::chmod(folder.Path().c_str(), 0777));
    EXPECT_EXIT(
        {
            constexpr uid_t kNobody = 65534;
            if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
                std::_Exit(2);
            }
            TFileError error;
            const int saved = ReplaceFile(path, "new circuit", &error);
            const bool kept = ReadBytes(path) == "old circuit";
            const bool alone = folder.Listing().size() == 1;
            std::fprintf(stderr, "%s (saved %d, old file kept %d, alone %d)\n",
                         error.Text().c_str(), saved, kept, alone);
            std::_Exit(saved == 0 && kept && alone ? 0 : 1);
        },
        testing::ExitedWithCode(0), "c.vtx: cannot be saved: Permission denied");
}

// Where the folder went when the write failed; set before the signal can come.
char g_folder[4096];
char g_movedFolder[4096];

// The folder moves away just as the write runs out of room.
void MoveTheFolder(int) {
    ::rename(g_folder, g_movedFolder);
}

// A file-size limit makes the write fail part way; its signal moves the folder first. The
// temporary file must go all the same, from the folder where it now is.
TEST(ReplaceFileDeathTest, FailedWriteLeavesNothingInAFolderMovedMeanwhile) {
    TTempFolder top;
    const std::string folder = top / "circuits";
    const std::string moved = top / "moved";
    ASSERT_EQ(0, ::mkdir(folder.c_str(), 0700));
    WriteBytes(folder + "/c.vtx", "old circuit");
    std::snprintf(g_folder, sizeof g_folder, "%s", folder.c_str());
    std::snprintf(g_movedFolder, sizeof g_movedFolder, "%s", moved.c_str());
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, MoveTheFolder);
            TFileError error;
            const int saved = WithTinyFileSizeLimit(
                [&] { return ReplaceFile(folder + "/c.vtx", std::string(4096, 'x'), &error); });
            const bool movedAway = ::access(g_movedFolder, F_OK) == 0;
            std::vector<std::string> left;
            if (movedAway) {
                left = NamesIn(moved);
            }
            const bool alone = left == std::vector<std::string>{"c.vtx"};
            std::fprintf(stderr, "%s (saved %d, moved %d, alone %d)\n", error.Text().c_str(), saved,
                         movedAway, alone);
            std::_Exit(saved == 0 && movedAway && alone ? 0 : 1);
        },
        testing::ExitedWithCode(0), "could not be written completely: File too large");
}

// Whether the folder's file system makes files without a name, as saving prefers.
bool TakesUnnamedFiles(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

// The folder holds c.vtx with its old bytes, where there was one, and nothing else.
void ExpectOnlyTheOldFile(const TTempFolder& folder, bool old) {
    if (old) {
        EXPECT_EQ("old circuit", ReadBytes(folder / "c.vtx"));
        EXPECT_EQ(std::vector<std::string>{"c.vtx"}, folder.Listing());
    } else {
        EXPECT_TRUE(folder.Listing().empty());
    }
}

// The pieces go to the file in order, and it is in place once the last has been written.
TEST(ReplaceFileWithTest, WritesThePiecesInOrder) {
    TTempFolder folder;
    const std::string path = folder / "c.vtx";
    TFileError error;
    const auto produce = [&](const TByteSink& write) {
        write("first ");
        EXPECT_FALSE(std::filesystem::exists(path)) << "a part of the file is in place";
        write(std::string(100000, 'x'));
        write(" last");
    };
    ASSERT_EQ(1, ReplaceFileWith(path, produce, &error)) << error.Text();
    EXPECT_EQ("first " + std::string(100000, 'x') + " last", ReadBytes(path));
    EXPECT_EQ(std::vector<std::string>{"c.vtx"}, folder.Listing());
}

// Memory that runs out while the bytes are made ends the save: an old file stays as it was, a
// new one does not appear, and nothing else is left in the folder.
TEST(ReplaceFileWithTest, AnExceptionLeavesTheOldFileAlone) {
    for (const bool old : {true, false}) {
        SCOPED_TRACE(old ? "an old file" : "no old file");
        TTempFolder folder;
        const std::string path = folder / "c.vtx";
        if (old) {
            WriteBytes(path, "old circuit");
        }
        const auto produce = [](const TByteSink& write) {
            write(std::string(100000, 'x'));
            throw std::bad_alloc();
        };
        EXPECT_THROW(ReplaceFileWith(path, produce, nullptr), std::bad_alloc);
        ExpectOnlyTheOldFile(folder, old);
    }
}

// A save killed at any moment of its write leaves the old file as it was and nothing else,
// where the file system makes files without a name: the child process writes half of a large
// file, says so through a pipe and waits to be killed.
TEST(ReplaceFileWithTest, AKilledSaveLeavesNothingBehind) {
    TTempFolder folder;
    if (!TakesUnnamedFiles(folder.Path())) {
        GTEST_SKIP() << "the temporary folder's file system makes no unnamed files";
    }
    for (const bool old : {true, false}) {
        SCOPED_TRACE(old ? "an old file" : "no old file");
        const std::string path = folder / "c.vtx";
        std::filesystem::remove(path);
        if (old) {
            WriteBytes(path, "old circuit");
        }
        int ready[2];
        ASSERT_EQ(0, ::pipe(ready));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            ReplaceFileWith(
                path,
                [&](const TByteSink& write) {
                    write(std::string(1 << 20, 'x'));
                    const char byte = 1;
                    (void)!::write(ready[1], &byte, 1);
                    for (;;) {
                        ::pause();
                    }
                },
                nullptr);
            std::_Exit(1);
        }
        ::close(ready[1]);
        char byte = 0;
        const bool written = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(written) << "the child ended before its write";
        EXPECT_TRUE(WIFSIGNALED(status));
        ExpectOnlyTheOldFile(folder, old);
    }
}

// Past a file-size limit the save fails as on a full disk, where SIGXFSZ would otherwise end
// the program, and leaves no file of its own.
TEST(ReplaceFileDeathTest, AFileSizeLimitFailsTheSave) {
    TTempFolder folder;
    const std::string path = folder / "c.vtx";
    WriteBytes(path, "old circuit");
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_DFL);
            TFileError replaced;
            const int first = WithTinyFileSizeLimit(
                [&] { return ReplaceFile(path, std::string(4096, 'x'), &replaced); });
            TFileError created;
            const int second = WithTinyFileSizeLimit(
                [&] { return ReplaceFile(folder / "new.vtx", std::string(4096, 'x'), &created); });
            const bool kept = ReadBytes(path) == "old circuit";
            const bool alone = folder.Listing() == std::vector<std::string>{"c.vtx"};
            std::fprintf(stderr, "%s; %s (saved %d %d, old file kept %d, alone %d)\n",
                         replaced.Text().c_str(), created.Text().c_str(), first, second, kept,
                         alone);
            std::_Exit(first == 0 && second == 0 && kept && alone ? 0 : 1);
        },
        testing::ExitedWithCode(0),
        "c.vtx: could not be written completely: File too large; .*new.vtx: could not be "
        "written completely: File too large");
}

} // namespace
