#include "PictureChoice.h"

#include "TGate.h"

#include <array>
#include <cassert>

namespace drawing {
namespace {

// How many inputs a gate picture is drawn for: 0 to 2 share the two-input picture, 6 and more
// the many-input one. NOT and BUFFER have one picture for any count.
enum TInputClass : int { kUpToTwo, kThree, kFour, kFive, kSixOrMore, kAnyCount };
constexpr int kInputClasses = 5;

// The six pictures of one gate row.
enum TColumn : int {
    kPlainHidden,
    kPlainZero,
    kPlainOne,
    kSelectedHidden,
    kSelectedZero,
    kSelectedOne,
    kColumns
};

struct TGateRow {
    int kind;
    int inputClass;
    std::array<int, kColumns> pictures; // in TColumn order
};

// Plain: not shown, value 0, value 1; selected: not shown, value 0, value 1.
constexpr TGateRow kGateRows[] = {
    {AND, kUpToTwo, {130, 263, 265, 150, 267, 268}},
    {AND, kThree, {179, 259, 260, 224, 261, 262}},
    {AND, kFour, {178, 269, 270, 231, 271, 272}},
    {AND, kFive, {177, 273, 274, 239, 275, 276}},
    {AND, kSixOrMore, {249, 277, 278, 243, 280, 279}},
    {OR, kUpToTwo, {132, 281, 282, 151, 283, 284}},
    {OR, kThree, {182, 285, 286, 226, 287, 288}},
    {OR, kFour, {181, 289, 290, 232, 292, 291}},
    {OR, kFive, {180, 293, 294, 237, 296, 295}},
    {OR, kSixOrMore, {253, 297, 298, 247, 300, 299}},
    {NAND, kUpToTwo, {133, 301, 302, 152, 303, 304}},
    {NAND, kThree, {185, 306, 307, 223, 308, 309}},
    {NAND, kFour, {184, 310, 311, 229, 313, 312}},
    {NAND, kFive, {183, 314, 315, 236, 317, 316}},
    {NAND, kSixOrMore, {251, 318, 319, 245, 321, 320}},
    {NOR, kUpToTwo, {134, 322, 323, 153, 324, 325}},
    {NOR, kThree, {188, 326, 327, 225, 329, 328}},
    {NOR, kFour, {187, 330, 331, 233, 333, 332}},
    {NOR, kFive, {186, 334, 335, 240, 337, 336}},
    {NOR, kSixOrMore, {252, 338, 339, 246, 340, 341}},
    {NOT, kAnyCount, {135, 384, 383, 154, 386, 385}},
    {XOR, kUpToTwo, {136, 342, 343, 155, 345, 344}},
    {XOR, kThree, {191, 346, 347, 227, 349, 348}},
    {XOR, kFour, {190, 350, 351, 234, 353, 352}},
    {XOR, kFive, {189, 354, 355, 241, 357, 356}},
    {XOR, kSixOrMore, {254, 358, 359, 248, 361, 360}},
    {BUFFER, kAnyCount, {137, 388, 387, 156, 390, 389}},
    {EQUIVALENCE, kUpToTwo, {138, 362, 363, 157, 365, 364}},
    {EQUIVALENCE, kThree, {194, 366, 367, 228, 369, 368}},
    {EQUIVALENCE, kFour, {193, 370, 371, 235, 373, 372}},
    {EQUIVALENCE, kFive, {192, 374, 375, 242, 377, 376}},
    {EQUIVALENCE, kSixOrMore, {250, 378, 379, 244, 382, 381}},
};
constexpr int kGateRowCount = int(std::size(kGateRows));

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
        const TGateRow& entry = kGateRows[row];
        if (entry.inputClass == kAnyCount) {
            index[std::size_t(entry.kind)].fill(row);
            continue;
        }
        index[std::size_t(entry.kind)][std::size_t(entry.inputClass)] = row;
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
        return kUpToTwo;
    }
    if (inputCount >= 6) {
        return kSixOrMore;
    }
    return inputCount - 3 + kThree;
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
    return kGateRows[row].pictures[std::size_t(column)];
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
