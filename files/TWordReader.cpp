/*
 * Steps over whitespace, counting line ends, then returns the following word as a view into the
 * text, not a copy.
 */
#include "TWordReader.h"

using word_reader::IsSpace;

void TWordReader::SkipSpace() {
    while (m_position < m_text.size() && IsSpace(m_text[m_position])) {
        if (m_text[m_position] == '\n') {
            ++m_line;
        }
        ++m_position;
    }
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
