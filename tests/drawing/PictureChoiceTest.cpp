/*
 * Pins down the picture numbers chosen for gates and inputs, as literals, so a changed number
 * fails here. Elements are built on their own, without a circuit, by setting the fields the choice
 * depends on. A table of hand-picked gate states gives the expected plain and selected numbers.
 * Two sweeps over the gate kinds then look up the stored pictures behind the numbers, to catch
 * clashes, wrong sizes and mismatched plain and selected pairs.
 */
#include "PictureChoice.h"

#include "Pictures.h"
#include "TGate.h"
#include "TInput.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <tuple>

using namespace drawing;

namespace {

// Writes the state straight into the fields, so a gate can claim 50 inputs with no links, or be
// visited while its value is still kUnknown.
TGate MakeGate(int kind, int inputs, int visited, int value) {
    TGate gate(kind);
    gate.m_inputCount = inputs;
    gate.m_visited = visited;
    gate.m_value = value;
    return gate;
}

// One gate state and the two numbers it must give. The name becomes part of the test's name, so it
// must be unique and hold only letters, digits or underscores.
struct TChoiceCase {
    const char* name;
    int kind;
    int inputs;
    int visited;
    int value;
    int plain;
    int selected;
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// TChoiceCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const TChoiceCase& c, std::ostream* out) {
    *out << c.name;
}

// Input counts sit on both sides of each change of picture: 0, 1 and 2 share one, 3, 4 and 5 have
// their own, 6 and 50 share the last. Selected numbers need not run in the order of the plain
// ones: AND with 6 inputs goes from 277 to 280 for false, but from 278 to 279 for true.
const TChoiceCase kChoiceCases[] = {
    {"AndNoInputsUsesTwoInputPicture", AND, 0, 0, kUnknown, 130, 150},
    {"AndOneInputUsesTwoInputPicture", AND, 1, 0, kUnknown, 130, 150},
    {"AndTwoInputs", AND, 2, 0, kUnknown, 130, 150},
    {"AndThree", AND, 3, 0, kUnknown, 179, 224},
    {"AndFour", AND, 4, 0, kUnknown, 178, 231},
    {"AndFive", AND, 5, 0, kUnknown, 177, 239},
    {"AndSixUsesManyInputPicture", AND, 6, 0, kUnknown, 249, 243},
    {"AndFiftyUsesManyInputPicture", AND, 50, 0, kUnknown, 249, 243},
    {"AndManyShowingFalse", AND, 6, 1, kFalse, 277, 280},
    {"AndManyShowingTrue", AND, 6, 1, kTrue, 278, 279},
    {"OrFourShowingFalse", OR, 4, 1, kFalse, 289, 292},
    {"OrFourShowingTrue", OR, 4, 1, kTrue, 290, 291},
    {"NandThreeShowingFalse", NAND, 3, 1, kFalse, 306, 308},
    {"NorManyShowingTrue", NOR, 50, 1, kTrue, 339, 341},
    {"NotWithoutInput", NOT, 0, 0, kUnknown, 135, 154},
    {"NotOneInput", NOT, 1, 0, kUnknown, 135, 154},
    {"NotSevenInputs", NOT, 7, 0, kUnknown, 135, 154},
    {"NotShowingFalse", NOT, 1, 1, kFalse, 384, 386},
    {"NotShowingTrue", NOT, 1, 1, kTrue, 383, 385},
    {"BufferWithoutInput", BUFFER, 0, 0, kUnknown, 137, 156},
    {"BufferFiveInputs", BUFFER, 5, 0, kUnknown, 137, 156},
    {"BufferShowingTrue", BUFFER, 1, 1, kTrue, 387, 389},
    {"NotShownIgnoresFalse", XOR, 2, 0, kFalse, 136, 155},
    {"NotShownIgnoresTrue", XOR, 2, 0, kTrue, 136, 155},
    {"ShownButUnknownShowsNotShownPicture", NAND, 3, 1, kUnknown, 185, 223},
    {"EquivalenceFiveShowingTrue", EQUIVALENCE, 5, 1, kTrue, 375, 376},
};

class PictureChoiceTest : public ::testing::TestWithParam<TChoiceCase> {};

TEST_P(PictureChoiceTest, ChoosesPlainAndSelectedPicture) {
    const TChoiceCase& c = GetParam();
    const TGate gate = MakeGate(c.kind, c.inputs, c.visited, c.value);
    EXPECT_EQ(PlainPictureNumber(gate), c.plain);
    EXPECT_EQ(SelectedPictureNumber(gate), c.selected);
}

INSTANTIATE_TEST_SUITE_P(Gates, PictureChoiceTest, ::testing::ValuesIn(kChoiceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PictureChoice, InputElementsByTheirConstantWhateverTheirFlags) {
    struct TInputCase {
        int value;
        int visited;
        int plain;
        int selected;
    };
    // Each constant comes with the visited flag clear and set, and both rows expect the same pair
    // of numbers.
    const TInputCase cases[] = {
        {kTrue, 0, 141, 158}, {kTrue, 1, 141, 158}, {kFalse, 0, 142, 159}, {kFalse, 1, 142, 159}};
    for (const TInputCase& c : cases) {
        TInput input(c.value);
        input.m_visited = c.visited;
        EXPECT_EQ(PlainPictureNumber(input), c.plain) << "value " << c.value;
        EXPECT_EQ(SelectedPictureNumber(input), c.selected) << "value " << c.value;
    }
}

TEST(PictureChoice, InputCountPictureIsTheNotShownPictureForTheCount) {
    struct TCountCase {
        int kind;
        int inputs;
        int visited;
        int value;
        int picture;
    };
    // Shown gates must fall back to the picture without a value: NOT showing true gives 135 here,
    // where its plain picture is 383.
    const TCountCase cases[] = {
        {AND, 3, 1, kTrue, 179},     {AND, 1, 0, kUnknown, 130},      {OR, 2, 1, kFalse, 132},
        {OR, 7, 1, kFalse, 253},     {NOR, 5, 0, kUnknown, 186},      {NOT, 1, 1, kTrue, 135},
        {BUFFER, 1, 1, kFalse, 137}, {EQUIVALENCE, 4, 1, kTrue, 193},
    };
    for (const TCountCase& c : cases) {
        EXPECT_EQ(InputCountPictureNumber(MakeGate(c.kind, c.inputs, c.visited, c.value)),
                  c.picture)
            << "kind " << c.kind << ", " << c.inputs << " inputs";
    }
}

// Every state of every gate gets a 64 x 64 stored picture, and no number serves two different
// states: a mistyped number in the table shows up as a clash or a missing picture.
TEST(PictureChoice, EveryGateStateHasItsOwnStoredPicture) {
    using TState = std::tuple<int, int, int, bool>; // kind, input class, column, selected
    // Keeps the first state seen for each number. A state that wrongly got two numbers causes no
    // clash, but makes the final size too large.
    std::map<int, TState> stateOf;
    // Runs in step with inputClass. Counts 0 and 2 are both class 0, 6 and 50 both class 4, so
    // those states come up twice and must give the same number again.
    const int counts[] = {0, 2, 3, 4, 5, 6, 50};
    const int inputClass[] = {0, 0, 1, 2, 3, 4, 4};
    // Relies on the kinds from AND to EQUIVALENCE being consecutive integers, with NOT and BUFFER
    // among them.
    for (int kind = AND; kind <= EQUIVALENCE; ++kind) {
        for (std::size_t i = 0; i < std::size(counts); ++i) {
            const int cls = IsOneInputKind(kind) ? 0 : inputClass[i];
            for (int column = 0; column < 3; ++column) {
                const int visited = column == 0 ? 0 : 1;
                // Column 0 is a gate not shown; columns 1 and 2 are shown gates with the values 0
                // and 1.
                const int value = column == 0 ? kUnknown : column - 1;
                const TGate gate = MakeGate(kind, counts[i], visited, value);
                for (const bool selected : {false, true}) {
                    const int number =
                        selected ? SelectedPictureNumber(gate) : PlainPictureNumber(gate);
                    const TState state{kind, cls, column, selected};
                    // For a number already present, emplace inserts nothing and returns the
                    // earlier entry, so the check below compares the old state with the new one.
                    const auto [entry, fresh] = stateOf.emplace(number, state);
                    EXPECT_TRUE(fresh || entry->second == state)
                        << "picture " << number << " serves two states";
                    const TPicture& picture = GetPicture(number);
                    EXPECT_EQ(picture.width, 64) << "picture " << number;
                    EXPECT_EQ(picture.height, 64) << "picture " << number;
                }
            }
        }
    }
    // Five classes of input count for six kinds, one for NOT and BUFFER; six pictures each.
    EXPECT_EQ(stateOf.size(), std::size_t((6 * 5 + 2) * 6));
}

// A selected picture is its plain picture with a white border, so a plain and a selected
// number taken from different columns (a swapped pair) show different symbols inside.
TEST(PictureChoice, SelectedPictureFramesThePlainOne) {
    for (int kind = AND; kind <= EQUIVALENCE; ++kind) {
        // One count for each input class; NOT and BUFFER merely repeat the same pictures.
        for (const int inputs : {2, 3, 4, 5, 6}) {
            for (int column = 0; column < 3; ++column) {
                const TGate gate = MakeGate(kind, inputs, column == 0 ? 0 : 1,
                                            column == 0 ? kUnknown : column - 1);
                const int plainNumber = PlainPictureNumber(gate);
                const int selectedNumber = SelectedPictureNumber(gate);
                if (plainNumber == 130) {
                    continue; // its selected picture also moves the gate's name
                }
                const TPicture& plain = GetPicture(plainNumber);
                const TPicture& selected = GetPicture(selectedNumber);
                int differing = 0;
                // Coordinates 1 to 62 leave out the outermost pixel on each side of a 64 x 64
                // picture, which is where the border lies.
                for (int y = 1; y < 63; ++y) {
                    for (int x = 1; x < 63; ++x) {
                        differing += plain.At(x, y) != selected.At(x, y) ? 1 : 0;
                    }
                }
                EXPECT_EQ(differing, 0) << plainNumber << " and " << selectedNumber;
            }
        }
    }
    // Numbers 158 and 141 are the selected and plain pictures of a true input, which are 24 pixels
    // wide, not 64 like those of gates.
    const TPicture& trueSelected = GetPicture(158);
    EXPECT_EQ(trueSelected.width, 24);
    EXPECT_EQ(GetPicture(141).width, 24);
}

} // namespace
