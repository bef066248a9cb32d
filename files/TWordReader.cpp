#include "TWordReader.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

void TWordReader::SkipSpace() {
    while (m_position < m_text.size() && IsSpace(m_text[m_position])) {
        if (m_text[m_position] == '\n') {
            ++m_line;
        }
        ++m_position;
    }
}

namespace {

// The digits that begin the eight bytes at p, as a count (8 when all are digits) and, when
// fewer than eight, their value: a few word operations instead of a branch per digit.
struct TDigitRun {
    int count;
    std::int64_t value;
};

TDigitRun EightDigitsAt(const char* p) {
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

} // namespace

bool TWordReader::NextInt(int& value, std::int64_t& line) {
    const char* p = m_text.data() + m_position;
    const char* const end = m_text.data() + m_text.size();
    std::int64_t lines = m_line;
    while (p != end && IsSpace(*p)) {
        lines += *p == '\n' ? 1 : 0;
        ++p;
    }
    const bool negative = p != end && *p == '-';
    const char* const firstDigit = p + (negative ? 1 : 0);
    std::int64_t number = 0;
    const char* q = firstDigit;
    const TDigitRun run = end - firstDigit >= 8 ? EightDigitsAt(firstDigit) : TDigitRun{8, 0};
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
    if (q == firstDigit || (q != end && !IsSpace(*q)) || number < INT_MIN || number > INT_MAX) {
        return false; // nothing was moved
    }
    m_position = std::size_t(q - m_text.data());
    m_line = lines;
    m_lastWordLine = lines;
    line = lines;
    value = static_cast<int>(number);
    return true;
}

TWord TWordReader::Next() {
    SkipSpace();
    if (m_position == m_text.size()) {
        // What is missing would have come on the line after the last word.
        return TWord{{}, m_lastWordLine + 1, true, false};
    }
    const std::size_t first = m_position;
    while (m_position < m_text.size() && !IsSpace(m_text[m_position])) {
        ++m_position;
    }
    m_lastWordLine = m_line;
    const std::size_t length = m_position - first;
    return TWord{m_text.substr(first, length), m_line, false, length > kLongestWord};
}
