// Mapping a file takes what reading it takes and refuses what reading refuses, in the same
// words.
#include "FileIo.h"
#include "TFileError.h"

#include "FileBytes.h"
#include "TTempFolder.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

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

} // namespace
