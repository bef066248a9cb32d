#pragma once

#include <string>

// Why a circuit file could not be read or written, in words for the user.
struct TFileError {
    std::string path;
    int line = 0;        // 1-based line of the fault; 0 when it concerns the whole file
    std::string message; // what was wrong, e.g. "expected a number, found \"abc\""

    // "PATH, line N: MESSAGE" (or "PATH: MESSAGE" without a line).
    std::string Text() const;
};
