#pragma once

#include <string>
#include <string_view>

// The text with every control character (a byte below 32, or 127) written as \xHH, so that a
// path or a line quoted in a message cannot move the cursor, ring the bell or restyle the
// terminal it is printed on. Other bytes stay as they are.
std::string PrintableText(std::string_view text);
