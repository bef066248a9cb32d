#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// One whitespace-separated word of a circuit text, with the line it is on.
struct TWord {
    std::string_view text;
    std::int64_t line = 0;
    bool atEnd = false;   // no word is left; `line` is where the missing one would have come
    bool tooLong = false; // longer than kLongestWord; `text` then still holds all of it
};

// The longest word the reader takes; the longest word of a sound file has 70 characters.
inline constexpr std::size_t kLongestWord = 255;

// Splits a text into words, counting lines as it goes. Lines are counted in 64 bits: a text
// of more lines than an int can count still names the line of every word.
class TWordReader {
public:
    TWordReader(std::string_view text, std::size_t start, std::int64_t line)
        : m_text(text), m_position(start), m_line(line), m_lastWordLine(line - 1) {}

    TWord Next();

    // The next word when it is a plain decimal int ("-" and up to ten digits, within the int
    // range): its value and line, and true. Otherwise false, and the reader is where it was,
    // so that Next reads the word for a message. A fast path for the numbers of a file.
    bool NextInt(int& value, std::int64_t& line);

private:
    // Moves past spaces, tabs and line ends, counting the lines.
    void SkipSpace();

    std::string_view m_text;
    std::size_t m_position;
    std::int64_t m_line;
    std::int64_t m_lastWordLine;
};
