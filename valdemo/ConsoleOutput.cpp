/*
 * Formats the program's output and error lines as strings ending in CR LF, and writes them with
 * the system call directly, so no stdio buffer can delay or hide a failure.
 */
#include "ConsoleOutput.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <unistd.h>

namespace valdemo {

namespace {

// Carriage return and line feed on every system, not just where the C library maps '\n'.
constexpr std::string_view lineEnd = "\r\n";

// The buffer holds eight characters; the callers pass 16-bit values, whose longest form, "-32768",
// takes six.
void AppendDecimal(std::string& out, int value) {
    char digits[8];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

} // namespace

std::string FormatValuesLine(std::int16_t first, std::int16_t second) {
    std::string line = "Values: ";
    AppendDecimal(line, first);
    line += ' ';
    AppendDecimal(line, second);
    line += lineEnd;
    return line;
}

std::string FormatRuntimeError(int errorNumber, std::uint16_t segment, std::uint16_t offset) {
    char text[48];
    // Keeps the number within three digits: 1028 becomes 28 and prints as "028", and a negative
    // one becomes 0.
    const int number = errorNumber < 0 ? 0 : errorNumber % 1000;
    std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.", number, unsigned{segment},
                  unsigned{offset});
    std::string line = text;
    line += lineEnd;
    return line;
}

int WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        // Drops what was accepted, so the next pass resumes at the first unwritten byte.
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

} // namespace valdemo
