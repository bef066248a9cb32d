#include "TWordReader.h"

#include <climits>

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
    constexpr std::ptrdiff_t kMostDigits = 10; // of an int
    const char* const digitsEnd = end - firstDigit > kMostDigits ? firstDigit + kMostDigits : end;
    std::int64_t number = 0;
    const char* q = firstDigit;
    for (; q != digitsEnd; ++q) {
        const unsigned digit = unsigned(*q) - unsigned('0');
        if (digit > 9) {
            break;
        }
        number = number * 10 + digit;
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
