#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// Inline, since the reader takes most of a file's words through it.
namespace word_reader {

inline bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The digits that begin the eight bytes at p, as a count (8 when all are digits) and, when
// fewer than eight, their value: a few word operations instead of a branch per digit.
struct TDigitRun {
    int count;
    std::int64_t value;
};

inline TDigitRun EightDigitsAt(const char* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word); // the first byte in the lowest place
    constexpr std::uint64_t kEach = 0x0101010101010101ULL;
    const std::uint64_t digits = word - '0' * kEach;
    // A byte's top bit is set below '0' (through the subtraction) or above '9' (through the
    // addition); the bytes before the first such byte are digits, so neither carries into it.
    const std::uint64_t outside = (digits | (word + (0x7F - '9') * kEach)) & (0x80 * kEach);
    if (outside == 0) {
        return {8, 0};
    }
    const int count = __builtin_ctzll(outside) / 8;
    if (count == 0) {
        return {0, 0};
    }
    // The digits moved to the top, as the last of eight with leading zeros, then paired up.
    std::uint64_t v = digits << (64 - 8 * count);
    v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFULL;
    v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFULL;
    v = (v * 10000 + (v >> 32)) & 0xFFFFFFFFULL;
    return {count, std::int64_t(v)};
}

} // namespace word_reader

inline bool TWordReader::NextInt(int& value, std::int64_t& line) {
    const char* p = m_text.data() + m_position;
    const char* const end = m_text.data() + m_text.size();
    std::int64_t lines = m_line;
    while (p != end && word_reader::IsSpace(*p)) {
        lines += *p == '\n' ? 1 : 0;
        ++p;
    }
    const bool negative = p != end && *p == '-';
    const char* const firstDigit = p + (negative ? 1 : 0);
    std::int64_t number = 0;
    const char* q = firstDigit;
    const word_reader::TDigitRun run = end - firstDigit >= 8
                                           ? word_reader::EightDigitsAt(firstDigit)
                                           : word_reader::TDigitRun{8, 0};
    if (run.count < 8) {
        number = run.value;
        q = firstDigit + run.count;
    } else {
        constexpr std::ptrdiff_t kMostDigits = 10; // of an int
        const char* const digitsEnd =
            end - firstDigit > kMostDigits ? firstDigit + kMostDigits : end;
        for (; q != digitsEnd; ++q) {
            const unsigned digit = unsigned(*q) - unsigned('0');
            if (digit > 9) {
                break;
            }
            number = number * 10 + digit;
        }
    }
    number = negative ? -number : number;
    if (q == firstDigit || (q != end && !word_reader::IsSpace(*q)) || number < INT_MIN ||
        number > INT_MAX) {
        return false; // nothing was moved
    }
    m_position = std::size_t(q - m_text.data());
    m_line = lines;
    m_lastWordLine = lines;
    line = lines;
    value = static_cast<int>(number);
    return true;
}
