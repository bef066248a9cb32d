/*
 * Joins path, line and message, skipping an absent path or line, and escapes the whole result
 * last.
 */
#include "TFileError.h"

#include "PrintableText.h"

std::string TFileError::Text() const {
    std::string text = path;
    if (line > 0) {
        text += text.empty() ? "line " : ", line ";
        text += std::to_string(line);
    }
    if (!text.empty()) {
        text += ": ";
    }
    return PrintableText(text + message);
}
