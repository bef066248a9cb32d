/*
 * Copies text byte by byte, turning a newline, for example, into \x0A.
 */
#include "PrintableText.h"

std::string PrintableText(std::string_view text) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string printable;
    printable.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would otherwise compare as below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            printable += c;
            continue;
        }
        printable += "\\x";
        printable += kHexDigits[byte >> 4];
        printable += kHexDigits[byte & 0xF];
    }
    return printable;
}
