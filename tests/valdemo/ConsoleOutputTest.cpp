/*
 * Pins the exact text of valdemo's two console lines, CR LF included, with tables of cases, then
 * checks the error number its write function returns when the kernel refuses a write.
 */
#include "ConsoleOutput.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

struct ValuesCase {
    std::int16_t first;
    std::int16_t second;
    const char* line;
};

TEST(ConsoleOutput, ValuesLineIsPlainDecimalWithCrLf) {
    // The pair -32768 and 32767 covers both ends of the 16-bit range.
    const ValuesCase cases[] = {
        {10, 40, "Values: 10 40\r\n"},   {0, 7, "Values: 0 7\r\n"},
        {-5, 0, "Values: -5 0\r\n"},     {-32768, 32767, "Values: -32768 32767\r\n"},
        {300, -1, "Values: 300 -1\r\n"},
    };
    for (const ValuesCase& c : cases) {
        EXPECT_EQ(valdemo::FormatValuesLine(c.first, c.second), c.line)
            << c.first << " " << c.second;
    }
}

struct ErrorCase {
    int errorNumber;
    std::uint16_t segment;
    std::uint16_t offset;
    const char* line;
};

TEST(ConsoleOutput, RuntimeErrorLineHasThreeDigitsAndUpperCaseHex) {
    // The number is padded to three digits, 5 giving 005, and a longer one keeps its last three,
    // 1234 giving 234.
    const ErrorCase cases[] = {
        {28, 0x0001, 0x002A, "Runtime error 028 at 0001:002A.\r\n"},
        {5, 0xABCD, 0x00FF, "Runtime error 005 at ABCD:00FF.\r\n"},
        {133, 0xFFFF, 0x0000, "Runtime error 133 at FFFF:0000.\r\n"},
        {0, 0x0000, 0x0001, "Runtime error 000 at 0000:0001.\r\n"},
        {1234, 0x0010, 0x0100, "Runtime error 234 at 0010:0100.\r\n"},
    };
    for (const ErrorCase& c : cases) {
        EXPECT_EQ(valdemo::FormatRuntimeError(c.errorNumber, c.segment, c.offset), c.line)
            << c.errorNumber;
    }
}

TEST(ConsoleOutput, WriteAllReportsTheErrnoOfTheFailedWrite) {
    // On Linux this device opens normally but fails writes with ENOSPC, so the error comes from
    // the write itself.
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    EXPECT_EQ(valdemo::WriteAll(full, "x"), ENOSPC);
    ::close(full);

    // The null device accepts writes, so EBADF here can only come from the read-only open mode.
    const int readOnly = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(readOnly, 0);
    EXPECT_EQ(valdemo::WriteAll(readOnly, "x"), EBADF);
    ::close(readOnly);
}

} // namespace
