/*
 * Looks rows up for two to five inputs and spaces them by whole pixels beyond: six inputs step by
 * 6, from row 8 to 38.
 */
#include "PinRows.h"

#include <array>

int InputPinRow(int count, int place) {
    static constexpr std::array<std::array<int, 5>, 6> kRows = {{
        {},
        {},
        {kLoneInputHighRow, kLoneInputLowRow},
        {16, 25, 34},
        {10, 19, 29, 38},
        {10, 17, 24, 31, 38},
    }};
    if (count < 6) {
        return kRows[std::size_t(count)][std::size_t(place)];
    }
    return 8 + place * (32 / (count - 1));
}
