#pragma once

#include "TFileError.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// A map file pairs elements of two circuits by name, one pair a line: a name of the first
// circuit, then one of the second, both inputs ("I3 I1") or both gates ("G7 G12"), between
// blanks; blank lines are allowed. Lines are checked as they come, so the first wrong one
// stops the reading there, and nothing but the line being read is held.

struct TMapPair {
    std::int64_t line = 0;
    std::string a; // as written: 'I' or 'G' and up to ten digits
    std::string b;
};

// What the caller does with each pair: an empty answer goes on, any other is the message
// that stops the reading at the pair's line.
using TMapTake = std::function<std::string(const TMapPair&)>;

// Reads a map from bytes handed over a piece at a time.
class TMapReader {
public:
    TMapReader(std::string path, TMapTake take);

    // False once the map has a fault (then Error() says which); later pieces are ignored.
    bool Feed(const char* bytes, std::size_t size);
    // After the last piece: the last line need not end in a line break.
    bool Finish();
    const TFileError& Error() const { return m_error; }

private:
    bool EndWord();
    bool EndLine();
    bool Fail(std::string message);

    TMapTake m_take;
    TFileError m_error;
    bool m_failed = false;
    std::int64_t m_line = 1;
    int m_words = 0;
    std::string m_word;
    TMapPair m_pair;
};

// Reads the regular file at `path` through a TMapReader; false with `error` set when it
// cannot be read or has a fault.
bool ReadMapFile(const std::string& path, const TMapTake& take, TFileError& error);
