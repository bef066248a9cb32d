#pragma once

#include <cstdint>
#include <string>

// Why a circuit file could not be read or written, in words for the user.
struct TFileError {
    std::string path;
    std::int64_t line = 0; // 1-based line of the fault; 0 when it concerns the whole file
    std::string message;   // what was wrong, e.g. "expected a number, found \"abc\""

    // "PATH, line N: MESSAGE" (or "PATH: MESSAGE" without a line), with control characters
    // written out (PrintableText), since paths and quoted lines may hold any byte.
    std::string Text() const;
};
