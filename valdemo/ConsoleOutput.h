#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace valdemo {

// The program's one line of output: "Values: ", both values in decimal, CR LF.
std::string FormatValuesLine(std::int16_t first, std::int16_t second);

// The line written when output fails, e.g. "Runtime error 028 at 0001:002A." + CR LF.
// The error number keeps its last three decimal digits, so every such line has the same shape.
std::string FormatRuntimeError(int errorNumber, std::uint16_t segment, std::uint16_t offset);

// Writes all of text to fd, resuming after partial writes and interruptions.
// Returns 0, or the errno of the write that failed.
int WriteAll(int fd, std::string_view text);

} // namespace valdemo
