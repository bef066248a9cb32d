#include "PictureChoice.h"

#include "GatePictureTable.h"
#include "TGate.h"

#include <array>
#include <cassert>

namespace drawing {
namespace {

constexpr int kInputClasses = kPictureAnyCount;
constexpr int kGateRowCount = int(std::size(kGatePictureRows));

// Input elements: plain and selected, TRUE and FALSE.
constexpr int kTruePlain = 141;
constexpr int kFalsePlain = 142;
constexpr int kTrueSelected = 158;
constexpr int kFalseSelected = 159;

// The row of the table for every gate kind and input class, -1 where there is none; built
// once from the table so that each choice is a direct look-up.
using TRowIndex = std::array<std::array<int, kInputClasses>, EQUIVALENCE + 1>;

constexpr TRowIndex BuildRowIndex() {
    TRowIndex index{};
    for (auto& kindRows : index) {
        kindRows.fill(-1);
    }
    for (int row = 0; row < kGateRowCount; ++row) {
        const TGatePictureRow& entry = kGatePictureRows[row];
        if (entry.inputs == kPictureAnyCount) {
            index[std::size_t(entry.kind)].fill(row);
            continue;
        }
        index[std::size_t(entry.kind)][std::size_t(entry.inputs)] = row;
    }
    return index;
}

constexpr TRowIndex kRowIndex = BuildRowIndex();

constexpr bool EveryGateKindHasEveryClass() {
    for (const auto& kindRows : kRowIndex) {
        for (int row : kindRows) {
            if (row < 0) {
                return false;
            }
        }
    }
    return true;
}
static_assert(EveryGateKindHasEveryClass(), "the gate table covers every kind and input count");

int InputClass(int inputCount) {
    if (inputCount <= 2) {
        return kPictureUpToTwo;
    }
    if (inputCount >= 6) {
        return kPictureSixOrMore;
    }
    return inputCount - 3 + kPictureThree;
}

// The column for a gate's present value, counted from the first column of its half (plain
// or selected): only a shown, known value leaves the not-shown column.
int ValueOffset(const TGate& gate) {
    if (gate.m_visited != 1) {
        return kPlainHidden;
    }
    if (gate.m_value == kFalse) {
        return kPlainZero;
    }
    if (gate.m_value == kTrue) {
        return kPlainOne;
    }
    return kPlainHidden;
}

int GatePicture(const TGate& gate, int column) {
    assert(IsGateKind(gate.m_kind) && "only gates have gate pictures");
    if (!IsGateKind(gate.m_kind)) {
        return kNoPicture;
    }
    const int row = kRowIndex[std::size_t(gate.m_kind)][std::size_t(InputClass(gate.m_inputCount))];
    return kGatePictureRows[row].pictures[std::size_t(column)];
}

// Input elements follow the logic functions: any non-zero constant is TRUE.
int InputPicture(const TGate& input, bool selected) {
    const bool isTrue = input.m_value != kFalse;
    if (selected) {
        return isTrue ? kTrueSelected : kFalseSelected;
    }
    return isTrue ? kTruePlain : kFalsePlain;
}

} // namespace

int PlainPictureNumber(const TGate& element) {
    if (element.IsInput()) {
        return InputPicture(element, false);
    }
    return GatePicture(element, kPlainHidden + ValueOffset(element));
}

int SelectedPictureNumber(const TGate& element) {
    if (element.IsInput()) {
        return InputPicture(element, true);
    }
    return GatePicture(element, kSelectedHidden + ValueOffset(element));
}

int InputCountPictureNumber(const TGate& gate) {
    return GatePicture(gate, kPlainHidden);
}

} // namespace drawing
