/*
 * Checks saving to and loading from real files, mostly in a temporary folder made for the test.
 * Successful saves are compared with the text the writer produces in memory, and the folder's
 * listing shows whether anything else was left beside the file. Failed saves must name the path
 * and the system's reason, and where an old file or a pipe was there it must remain. Failed loads
 * must leave the circuit empty. Some tests change the umask or a folder's permissions and must put
 * them back before they end.
 */
#include "CircuitFile.h"

#include "CircuitTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Written(const TCircuit& circuit, const std::string& titlePath) {
    std::ostringstream out;
    WriteCircuit(out, circuit, titlePath);
    return out.str();
}

// The mask drops the file type from the mode, so 0100640 gives 0640. If stat fails, the zeroed
// status makes the result 0 after the failure has been recorded.
mode_t PermissionsOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(0, ::stat(path.c_str(), &status)) << path;
    return status.st_mode & 07777;
}

// A text without a line break is returned whole, since substr accepts npos as a length.
std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// A failed ASSERT leaves only this helper, so the calling test still goes on to its own checks.
void ExpectSavedAndOpened(const std::string& path) {
    TCircuit circuit;
    BuildAfterDeletions(circuit);
    TFileError error;
    ASSERT_EQ(1, SaveToFile(circuit, path, &error)) << error.Text();
    TCircuit back;
    ASSERT_EQ(1, LoadFromFile(back, path, &error)) << error.Text();
    ExpectSameCircuit(circuit, back);
}

// An empty path or a line of 0 is left out of the text along with its punctuation. The last case
// passes the length 12 explicitly, because the NUL inside the literal would otherwise end the
// string after seven characters.
TEST(TFileErrorTest, TextNamesThePathAndTheLine) {
    const struct {
        TFileError error;
        const char* text;
    } cases[] = {
        {{"a b.vtx", 12, "expected x"}, "a b.vtx, line 12: expected x"},
        {{"a b.vtx", 0, "cannot be opened: Permission denied"},
         "a b.vtx: cannot be opened: Permission denied"},
        {{"", 3, "expected x"}, "line 3: expected x"},
        {{"", 0, "expected x"}, "expected x"},
        // Whatever a name or a line holds, no control byte reaches the terminal.
        {{"a\x1b[2Jb\a.vtx", 0, "expected \"\x7f\""}, "a\\x1B[2Jb\\x07.vtx: expected \"\\x7F\""},
        {{"", 4, std::string("found \"\0\t\r\n\"", 12)}, "line 4: found \"\\x00\\x09\\x0D\\x0A\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, c.error.Text());
    }
}

TEST(SaveToFileTest, WritesTheTextWithThePathInTheTitle) {
    TTempFolder folder;
    const std::string path = folder / "buffer.vtx";
    TCircuit circuit;
    BuildBufferExample(circuit);
    TFileError error;
    ASSERT_EQ(1, SaveToFile(circuit, path, &error)) << error.Text();
    EXPECT_EQ(Written(circuit, path), ReadBytes(path));
    // The listing would also show a helper file that the save had left behind.
    EXPECT_EQ(std::vector<std::string>{"buffer.vtx"}, folder.Listing());
}

TEST(SaveToFileTest, PathWithSpaces) {
    TTempFolder folder;
    ASSERT_EQ(0, ::mkdir((folder / "My Circuits").c_str(), 0700));
    const std::string path = folder / "My Circuits/a b.vtx";
    ExpectSavedAndOpened(path);
    EXPECT_EQ("Logical Circuit Configuration for file " + path, FirstLine(ReadBytes(path)));
}

TEST(SaveToFileTest, PathWithLineBreaks) {
    TTempFolder folder;
    const std::string path = folder / "a\nb\r.vtx";
    ExpectSavedAndOpened(path);
    const std::string text = ReadBytes(path);
    // Both line breaks of the name appear as '?', which keeps the title on a single line; a raw
    // break would push the rest of the path onto a second one.
    EXPECT_EQ("Logical Circuit Configuration for file " + folder.Path().string() + "/a?b?.vtx",
              FirstLine(text));
    EXPECT_EQ(std::string::npos, text.find('\r'));
    // Only the title is altered: the file on disk keeps the exact bytes of its name.
    EXPECT_EQ(std::vector<std::string>{"a\nb\r.vtx"}, folder.Listing());
}

// Every byte but '/' and NUL may stand in a Linux name; the title line shows each control
// character as '?', and the file opens again.
TEST(SaveToFileTest, PathWithControlCharacters) {
    const struct {
        const char* name;
        const char* title;
    } cases[] = {
        {"esc\x1b[31m.vtx", "esc?[31m.vtx"},
        {"bell\a.vtx", "bell?.vtx"},
        {"del\x7f.vtx", "del?.vtx"},
        {"\x01\x02\t\x1f.vtx", "????.vtx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        TTempFolder folder;
        const std::string path = folder / c.name;
        ExpectSavedAndOpened(path);
        EXPECT_EQ("Logical Circuit Configuration for file " + folder.Path().string() + "/" +
                      c.title,
                  FirstLine(ReadBytes(path)));
        EXPECT_EQ(std::vector<std::string>{c.name}, folder.Listing());
    }
}

TEST(SaveToFileTest, ReplacesAnOldFileKeepingItsPermissions) {
    for (const mode_t permissions : {0600, 0640, 0755}) {
        SCOPED_TRACE(permissions);
        TTempFolder folder;
        const std::string path = folder / "c.vtx";
        WriteBytes(path, "old circuit");
        // Set by chmod, which the umask does not limit. Under the common umask 022 a newly created
        // file would get 0644, which is none of the three modes, so permissions that were not
        // carried over would show.
        ASSERT_EQ(0, ::chmod(path.c_str(), permissions));
        TCircuit circuit;
        BuildBufferExample(circuit);
        ASSERT_EQ(1, SaveToFile(circuit, path));
        EXPECT_EQ(Written(circuit, path), ReadBytes(path));
        EXPECT_EQ(permissions, PermissionsOf(path));
        EXPECT_EQ(std::vector<std::string>{"c.vtx"}, folder.Listing());
    }
}

TEST(SaveToFileTest, NewFileTakesThePermissionsTheUmaskLeaves) {
    TTempFolder folder;
    const std::string path = folder / "c.vtx";
    // 0666 without the bits of 027 leaves 0640. The umask belongs to the whole process, so it is
    // put back before the first ASSERT, which could leave the test early.
    const mode_t previous = ::umask(027);
    const int saved = SaveToFile(TCircuit(), path);
    ::umask(previous);
    ASSERT_EQ(1, saved);
    EXPECT_EQ(0640u, PermissionsOf(path));
}

TEST(SaveToFileTest, SavesThroughASymbolicLink) {
    TTempFolder folder;
    WriteBytes(folder / "real.vtx", "old circuit");
    // The relative target is resolved from the folder that holds the link, not from the working
    // directory.
    ASSERT_EQ(0, ::symlink("real.vtx", (folder / "link.vtx").c_str()));
    TCircuit circuit;
    BuildBufferExample(circuit);
    ASSERT_EQ(1, SaveToFile(circuit, folder / "link.vtx"));
    struct stat status {};
    // lstat looks at the link itself, where stat would follow it and report the regular file
    // behind it.
    ASSERT_EQ(0, ::lstat((folder / "link.vtx").c_str(), &status));
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    // The new text lands in the target, but its title names the link, the path the save was given.
    EXPECT_EQ(Written(circuit, folder / "link.vtx"), ReadBytes(folder / "real.vtx"));
    EXPECT_EQ((std::vector<std::string>{"link.vtx", "real.vtx"}), folder.Listing());
}

void ExpectSaveFails(const std::string& path, const std::string& reason) {
    TCircuit circuit;
    BuildBufferExample(circuit);
    TFileError error;
    EXPECT_EQ(0, SaveToFile(circuit, path, &error));
    EXPECT_EQ(path, error.path);
    EXPECT_EQ(0, error.line);
    EXPECT_NE(std::string::npos, error.message.find(reason)) << error.message;
    EXPECT_EQ(0u, error.Text().find(path + ": ")) << error.Text();
}

TEST(SaveToFileTest, FailsOnAFolder) {
    TTempFolder folder;
    ExpectSaveFails(folder.Path(), std::strerror(EISDIR));
    ExpectSaveFails(folder.Path().string() + "/", std::strerror(EISDIR));
    EXPECT_TRUE(folder.Listing().empty());
}

TEST(SaveToFileTest, FailsWhenTheFolderIsMissing) {
    TTempFolder folder;
    // A missing file is normal for a save, but a missing parent folder is an error and is not
    // created.
    ExpectSaveFails(folder / "missing/c.vtx", std::strerror(ENOENT));
}

TEST(SaveToFileTest, LeavesAPipeAlone) {
    TTempFolder folder;
    const std::string path = folder / "pipe.vtx";
    ASSERT_EQ(0, ::mkfifo(path.c_str(), 0600));
    // Opening a pipe for writing normally waits until someone reads from it, so a save that tried
    // could hang the test here.
    ExpectSaveFails(path, "not a regular file");
    struct stat status {};
    ASSERT_EQ(0, ::lstat(path.c_str(), &status));
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(std::vector<std::string>{"pipe.vtx"}, folder.Listing());
}

TEST(SaveToFileTest, FailsInAReadOnlyFolderKeepingTheOldFile) {
    // Root is not bound by the permission bits, so the save would succeed and the test would fail
    // for no good reason.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    TTempFolder folder;
    const std::string path = folder / "c.vtx";
    WriteBytes(path, "old circuit");
    ASSERT_EQ(0, ::chmod(folder.Path().c_str(), 0555));
    // The old file itself may be written by its owner; the refusal comes from the folder, which
    // shows that a save needs write access there even to replace a file.
    ExpectSaveFails(path, std::strerror(EACCES));
    ExpectSaveFails(folder / "new.vtx", std::strerror(EACCES));
    // Write access comes back before the test ends, since nothing can be removed from the folder
    // without it.
    ASSERT_EQ(0, ::chmod(folder.Path().c_str(), 0700));
    EXPECT_EQ("old circuit", ReadBytes(path));
    EXPECT_EQ(std::vector<std::string>{"c.vtx"}, folder.Listing());
}

// A file-size limit makes the write itself fail part way, as a full disk does. The limit
// would hold for the whole test program, so the save runs in a child process.
TEST(SaveToFileDeathTest, FailedWriteKeepsTheOldFile) {
    TTempFolder folder;
    const std::string path = folder / "c.vtx";
    WriteBytes(path, "old circuit");
    TCircuit circuit;
    BuildBufferExample(circuit);
    // By default SIGXFSZ would kill the child; ignored, it lets the write fail with EFBIG, "File
    // too large". The child reports through its exit code and standard error, the only things the
    // parent checks. _Exit ends it without running destructors or exit handlers.
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            TFileError error;
            const int saved =
                WithTinyFileSizeLimit([&] { return SaveToFile(circuit, path, &error); });
            const bool kept = ReadBytes(path) == "old circuit";
            const bool alone = folder.Listing().size() == 1;
            std::fprintf(stderr, "%s (saved %d, old file kept %d, alone %d)\n",
                         error.Text().c_str(), saved, kept, alone);
            std::_Exit(saved == 0 && kept && alone ? 0 : 1);
        },
        testing::ExitedWithCode(0), "could not be written completely: File too large");
}

TEST(LoadFromFileTest, ReadsLfAndCrLfFilesAlike) {
    TCircuit lf;
    TCircuit crlf;
    TFileError error;
    ASSERT_EQ(1, LoadFromFile(lf, TestDataPath("buffer.vtx"), &error)) << error.Text();
    ASSERT_EQ(1, LoadFromFile(crlf, TestDataPath("buffer-crlf.vtx"), &error)) << error.Text();
    ExpectSameCircuit(lf, crlf);
    TCircuit expected;
    BuildBufferExample(expected);
    // Two readings could agree and both be wrong, so one is also held against the circuit built in
    // code.
    ExpectSameCircuit(expected, lf);
}

TEST(LoadFromFileTest, FailsOnMissingFilesAndFolders) {
    TTempFolder folder;
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {folder / "missing.vtx", std::strerror(ENOENT)},
        {folder.Path(), std::strerror(EISDIR)},
    };
    for (const auto& c : cases) {
        TCircuit circuit;
        TFileError error;
        EXPECT_EQ(0, LoadFromFile(circuit, c.path, &error));
        // The whole text is compared, so a line number slipping into it would fail the test.
        EXPECT_EQ(c.path + ": cannot be opened: " + c.reason, error.Text());
        ExpectEmpty(circuit);
    }
}

TEST(LoadFromFileTest, MalformedFileNamesThePathAndTheLine) {
    TTempFolder folder;
    const std::string path = folder / "bad.vtx";
    std::string text = ReadBytes(TestDataPath("buffer.vtx"));
    text.replace(text.find("BUFFER"), 6, "BUFFR");
    WriteBytes(path, text);
    TCircuit circuit;
    TFileError error;
    EXPECT_EQ(0, LoadFromFile(circuit, path, &error));
    EXPECT_EQ(0u, error.Text().find(path + ", line 11: expected the kind of gate 1"))
        << error.Text();
    ExpectEmpty(circuit);
}

} // namespace
