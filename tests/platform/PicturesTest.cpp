/*
 * Checks the picture set pixel by pixel against tables of numbers, sizes, pin rows and colours.
 * Gate pictures are looked up by kind, input class and column, and the tests tie the columns
 * together: value pictures are recoloured from the not-shown one, and selected ones are the plain
 * ones with a white border. Other tests cover input discs, dialog pictures, the toolbar strip, the
 * about picture and the icons. The two number tables must together list exactly the numbers the
 * lookup knows, so adding or removing a picture means changing a table here too.
 */
#include "Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr TColor kBlack = RgbColor(0, 0, 0);
constexpr TColor kWhite = RgbColor(255, 255, 255);
constexpr TColor kSilver = RgbColor(192, 192, 192);
constexpr TColor kYellow = RgbColor(255, 255, 0);
constexpr TColor kCyan = RgbColor(0, 255, 255);
constexpr TColor kMagenta = RgbColor(255, 0, 255);
constexpr TColor kBlue = RgbColor(0, 0, 255);
constexpr TColor kRed = RgbColor(255, 0, 0);
constexpr TColor kGreen = RgbColor(0, 255, 0);

// The input lines a gate picture draws, by input class.
enum Pins { kTwo, kThree, kFour, kFive, kMany, kOne };

// Gives the centre row of each line; the drawn line also covers the row above and below. kMany
// shares the rows of kTwo because just two lines run from its bar to the body.
std::vector<int> PinRowsOf(Pins pins) {
    switch (pins) {
    case kTwo:
    case kMany:
        return {20, 29};
    case kThree:
        return {16, 25, 34};
    case kFour:
        return {10, 19, 29, 38};
    case kFive:
        return {10, 17, 24, 31, 38};
    case kOne:
        return {25};
    }
    return {};
}

// The gate picture table: plain not shown, value 0, value 1, then the same selected.
struct GateRow {
    const char* kind;
    Pins pins;
    // Column + 3 is the selected counterpart of a plain column, which the border test relies on.
    int numbers[6];
};

// The numbers follow no formula: for AND with kMany the selected value 0 picture is 280 and value
// 1 is 279, the reverse of the two-input row. They have to be looked up, not computed.
const GateRow kGateRows[] = {
    {"AND", kTwo, {130, 263, 265, 150, 267, 268}},
    {"AND", kThree, {179, 259, 260, 224, 261, 262}},
    {"AND", kFour, {178, 269, 270, 231, 271, 272}},
    {"AND", kFive, {177, 273, 274, 239, 275, 276}},
    {"AND", kMany, {249, 277, 278, 243, 280, 279}},
    {"OR", kTwo, {132, 281, 282, 151, 283, 284}},
    {"OR", kThree, {182, 285, 286, 226, 287, 288}},
    {"OR", kFour, {181, 289, 290, 232, 292, 291}},
    {"OR", kFive, {180, 293, 294, 237, 296, 295}},
    {"OR", kMany, {253, 297, 298, 247, 300, 299}},
    {"NAND", kTwo, {133, 301, 302, 152, 303, 304}},
    {"NAND", kThree, {185, 306, 307, 223, 308, 309}},
    {"NAND", kFour, {184, 310, 311, 229, 313, 312}},
    {"NAND", kFive, {183, 314, 315, 236, 317, 316}},
    {"NAND", kMany, {251, 318, 319, 245, 321, 320}},
    {"NOR", kTwo, {134, 322, 323, 153, 324, 325}},
    {"NOR", kThree, {188, 326, 327, 225, 329, 328}},
    {"NOR", kFour, {187, 330, 331, 233, 333, 332}},
    {"NOR", kFive, {186, 334, 335, 240, 337, 336}},
    {"NOR", kMany, {252, 338, 339, 246, 340, 341}},
    {"NOT", kOne, {135, 384, 383, 154, 386, 385}},
    {"XOR", kTwo, {136, 342, 343, 155, 345, 344}},
    {"XOR", kThree, {191, 346, 347, 227, 349, 348}},
    {"XOR", kFour, {190, 350, 351, 234, 353, 352}},
    {"XOR", kFive, {189, 354, 355, 241, 357, 356}},
    {"XOR", kMany, {254, 358, 359, 248, 361, 360}},
    {"BUFFER", kOne, {137, 388, 387, 156, 390, 389}},
    {"EQUIVALENCE", kTwo, {138, 362, 363, 157, 365, 364}},
    {"EQUIVALENCE", kThree, {194, 366, 367, 228, 369, 368}},
    {"EQUIVALENCE", kFour, {193, 370, 371, 235, 373, 372}},
    {"EQUIVALENCE", kFive, {192, 374, 375, 242, 377, 376}},
    {"EQUIVALENCE", kMany, {250, 378, 379, 244, 382, 381}},
};

// Symbol colour of each column: not shown, value 0, value 1 (plain and selected alike).
const TColor kColumnColours[6] = {kYellow, kCyan, kMagenta, kYellow, kCyan, kMagenta};

struct Size {
    int number;
    int width;
    int height;
};

// Pictures outside the gate table. 128 is a strip of 24 images of 24 pixels, hence 576 wide, and
// 172 is the one dialog gate with 68 rows.
const Size kOtherSizes[] = {
    {128, 576, 24}, {141, 24, 24}, {142, 24, 24}, {147, 254, 229}, {158, 24, 24},
    {159, 24, 24},  {160, 64, 64}, {161, 32, 32}, {164, 32, 64},   {165, 64, 64},
    {166, 64, 64},  {167, 64, 64}, {168, 64, 64}, {169, 64, 64},   {170, 64, 64},
    {171, 64, 64},  {172, 64, 68}, {173, 64, 64}, {174, 64, 64},
};

// The sixteen colours every picture is restricted to.
const std::set<TColor> kSixteenColours = {
    RgbColor(0, 0, 0),       RgbColor(128, 0, 0),   RgbColor(0, 128, 0),   RgbColor(128, 128, 0),
    RgbColor(0, 0, 128),     RgbColor(128, 0, 128), RgbColor(0, 128, 128), RgbColor(128, 128, 128),
    RgbColor(192, 192, 192), RgbColor(255, 0, 0),   RgbColor(0, 255, 0),   RgbColor(255, 255, 0),
    RgbColor(0, 0, 255),     RgbColor(255, 0, 255), RgbColor(0, 255, 255), RgbColor(255, 255, 255),
};

std::set<TColor> ColoursOf(const TPicture& p) {
    return std::set<TColor>(p.pixels.begin(), p.pixels.end());
}

// Takes the picture by value, so the shared one that GetPicture refers to stays unchanged. The
// border replaces the outermost pixels and the size stays the same.
TPicture WithBorder(TPicture p, TColor colour) {
    for (int x = 0; x < p.width; ++x) {
        p.Set(x, 0, colour);
        p.Set(x, p.height - 1, colour);
    }
    for (int y = 0; y < p.height; ++y) {
        p.Set(0, y, colour);
        p.Set(p.width - 1, y, colour);
    }
    return p;
}

bool OnBorder(const TPicture& p, int x, int y) {
    return x == 0 || y == 0 || x == p.width - 1 || y == p.height - 1;
}

// The rows between 1 and 62 where column x has colour c.
std::vector<int> RowsWith(const TPicture& p, int x, TColor c) {
    std::vector<int> rows;
    // Skips the first and last row, where selected pictures have their white border. The limit
    // follows the height, so a 68-row picture is searched from 1 to 66.
    for (int y = 1; y < p.height - 1; ++y) {
        if (p.At(x, y) == c) {
            rows.push_back(y);
        }
    }
    return rows;
}

// Widens each pin row to a line three pixels thick: 20, 29 becomes 19, 20, 21, 28, 29, 30. The
// pins are far enough apart for the result to stay ascending without repeats, as RowsWith lists
// its rows.
std::vector<int> Thick(const std::vector<int>& pins) {
    std::vector<int> rows;
    for (int pin : pins) {
        rows.push_back(pin - 1);
        rows.push_back(pin);
        rows.push_back(pin + 1);
    }
    return rows;
}

// Both ends are included: 24 to 26 gives three rows.
std::vector<int> Range(int first, int last) {
    std::vector<int> rows;
    for (int y = first; y <= last; ++y) {
        rows.push_back(y);
    }
    return rows;
}

std::string Label(const GateRow& row, int column) {
    return std::string(row.kind) + " picture " + std::to_string(row.numbers[column]);
}

TEST(GatePictures, InputLinesSitExactlyOnThePinRows) {
    for (const GateRow& row : kGateRows) {
        for (int column = 0; column < 6; ++column) {
            SCOPED_TRACE(Label(row, column));
            const TPicture& p = GetPicture(row.numbers[column]);
            ASSERT_EQ(p.width, 64);
            ASSERT_EQ(p.height, 64);
            TColor c = kColumnColours[column];
            // For kThree the pins 16, 25, 34 give rows 15 to 17, 24 to 26 and 33 to 35; a stray
            // pixel of the symbol colour in any other inner row fails the comparison.
            std::vector<int> lines = Thick(PinRowsOf(row.pins));
            if (row.pins == kMany) {
                // The bar at columns 2 to 4, nothing left of it, two lines from it to the body.
                EXPECT_EQ(RowsWith(p, 1, c), std::vector<int>{});
                for (int x = 2; x <= 4; ++x) {
                    EXPECT_EQ(RowsWith(p, x, c), Range(6, 42)) << "bar column " << x;
                }
                for (int x = 5; x <= 10; ++x) {
                    EXPECT_EQ(RowsWith(p, x, c), lines) << "column " << x;
                }
                continue;
            }
            for (int x = 1; x <= 10; ++x) {
                EXPECT_EQ(RowsWith(p, x, c), lines) << "column " << x;
            }
            // In selected pictures column 0 belongs to the white border, so only the plain ones
            // can show the line there.
            if (column < 3) {
                EXPECT_EQ(RowsWith(p, 0, c), lines) << "lines start at the left edge";
            }
        }
    }
}

TEST(GatePictures, OutputLineIsOnRow25ToTheRightEdge) {
    for (const GateRow& row : kGateRows) {
        for (int column = 0; column < 6; ++column) {
            SCOPED_TRACE(Label(row, column));
            const TPicture& p = GetPicture(row.numbers[column]);
            for (int x = 59; x <= 62; ++x) {
                EXPECT_EQ(RowsWith(p, x, kColumnColours[column]), Range(24, 26)) << "column " << x;
            }
            // The right edge is likewise covered by the border when selected, so column 63 is
            // checked for plain pictures alone.
            if (column < 3) {
                EXPECT_EQ(RowsWith(p, 63, kColumnColours[column]), Range(24, 26));
            }
        }
    }
}

TEST(GatePictures, UseOnlyBlackWhiteAndTheirSymbolColour) {
    for (const GateRow& row : kGateRows) {
        for (int column = 0; column < 6; ++column) {
            SCOPED_TRACE(Label(row, column));
            // Compares whole sets, so a missing colour fails just as an extra one does.
            std::set<TColor> expected = {kBlack, kWhite, kColumnColours[column]};
            EXPECT_EQ(ColoursOf(GetPicture(row.numbers[column])), expected);
        }
    }
}

TEST(GatePictures, PlainPicturesHaveTheirNameInWhiteOnRows49To60) {
    for (const GateRow& row : kGateRows) {
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(Label(row, column));
            const TPicture& p = GetPicture(row.numbers[column]);
            int white = 0;
            for (int y = 0; y < p.height; ++y) {
                for (int x = 0; x < p.width; ++x) {
                    if (p.At(x, y) != kWhite) {
                        continue;
                    }
                    ++white;
                    EXPECT_TRUE(y >= 49 && y <= 60) << "white at " << x << "," << y;
                }
            }
            // The row check above would also pass with no white at all; this makes sure that a
            // name is really drawn.
            EXPECT_GT(white, 20);
            // Black ground in the corners; the symbol stays above the name.
            EXPECT_EQ(p.At(0, 0), kBlack);
            EXPECT_EQ(p.At(63, 63), kBlack);
            // Keeps the symbol colour out of row 45 and below. The test for picture 150 depends on
            // this when it moves those rows as a block.
            for (int y = 45; y < p.height; ++y) {
                for (int x = 0; x < p.width; ++x) {
                    EXPECT_NE(p.At(x, y), kColumnColours[column]) << x << "," << y;
                }
            }
        }
    }
}

TEST(GatePictures, SameKindAndClassShareTheirShapeAcrossColours) {
    // The plain value pictures are the plain not-shown picture in another colour (the selected
    // ones follow from their plain pictures, tested below).
    for (const GateRow& row : kGateRows) {
        // Column 0 is the base itself, so the comparison starts at 1. Only yellow pixels change,
        // to cyan for value 0 and magenta for value 1, while black and white must match exactly.
        for (int column = 1; column < 3; ++column) {
            SCOPED_TRACE(Label(row, column));
            const TPicture& base = GetPicture(row.numbers[0]);
            const TPicture& p = GetPicture(row.numbers[column]);
            // Stops before the loop if the sizes differ, since the loop indexes both pixel arrays
            // with the same i.
            ASSERT_EQ(p.pixels.size(), base.pixels.size());
            for (std::size_t i = 0; i < p.pixels.size(); ++i) {
                TColor expected =
                    base.pixels[i] == kYellow ? kColumnColours[column] : base.pixels[i];
                ASSERT_EQ(p.pixels[i], expected) << "pixel " << i;
            }
        }
    }
}

TEST(GatePictures, SelectedIsPlainWithAWhiteBorder) {
    for (const GateRow& row : kGateRows) {
        for (int column = 0; column < 3; ++column) {
            int selected = row.numbers[column + 3];
            // 150 is the exception, with its name moved up; the next test covers it.
            if (selected == 150) {
                continue;
            }
            SCOPED_TRACE(Label(row, column + 3));
            TPicture expected = WithBorder(GetPicture(row.numbers[column]), kWhite);
            EXPECT_EQ(GetPicture(selected).pixels, expected.pixels);
        }
    }
}

TEST(GatePictures, SelectedTwoInputAndHasItsNameTwoRowsHigher) {
    const TPicture& plain = GetPicture(130);
    // Below the symbol the plain picture holds only the name; move it up two rows.
    TPicture expected = plain;
    for (int y = 45; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Row y takes row y + 2, so row 45 shows what was in 47. Rows 62 and 63 have no source
            // row left and become black.
            expected.Set(x, y, y + 2 < 64 ? plain.At(x, y + 2) : kBlack);
        }
    }
    // The border has to come after the move, which would otherwise overwrite its lower part.
    expected = WithBorder(expected, kWhite);
    EXPECT_EQ(GetPicture(150).pixels, expected.pixels);
    // Proves that the shift is visible; without it, a name in the usual place could not be told
    // from a moved one.
    EXPECT_NE(GetPicture(150).pixels, WithBorder(plain, kWhite).pixels);
}

TEST(InputPictures, DiscsAndLetters) {
    struct Case {
        int number;
        TColor disc;
        bool selected;
    };
    const Case cases[] = {
        {141, kWhite, false}, {142, kCyan, false}, {158, kSilver, true}, {159, kCyan, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const TPicture& p = GetPicture(c.number);
        ASSERT_EQ(p.width, 24);
        ASSERT_EQ(p.height, 24);
        // Unselected discs use two colours. A selected one adds white for its border, which is why
        // 158 has a silver disc: it stays distinct from the border.
        std::set<TColor> expected = {kBlack, c.disc};
        if (c.selected) {
            expected.insert(kWhite);
        }
        EXPECT_EQ(ColoursOf(p), expected);
        // The disc spans the square; its letter is black in the middle.
        EXPECT_EQ(p.At(3, 12), c.disc);
        EXPECT_EQ(p.At(20, 12), c.disc);
        EXPECT_EQ(p.At(12, 3), c.disc);
        EXPECT_EQ(p.At(12, 20), c.disc);
        EXPECT_EQ(p.At(11, 12), kBlack);
        EXPECT_EQ(p.At(1, 1), kBlack);
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) {
                if (!OnBorder(p, x, y)) {
                    continue;
                }
                EXPECT_EQ(p.At(x, y), c.selected ? kWhite : kBlack) << x << "," << y;
            }
        }
    }
}

TEST(InputPictures, SelectedIsPlainWithBorderAndTheTrueDiscGrey) {
    // A copy, because its white pixels are recoloured. The recolouring must come before the border
    // is added, or the border would turn silver too.
    TPicture trueDisc = GetPicture(141);
    for (TColor& c : trueDisc.pixels) {
        if (c == kWhite) {
            c = kSilver;
        }
    }
    EXPECT_EQ(GetPicture(158).pixels, WithBorder(trueDisc, kWhite).pixels);
    EXPECT_EQ(GetPicture(159).pixels, WithBorder(GetPicture(142), kWhite).pixels);
    EXPECT_NE(GetPicture(141).pixels, GetPicture(142).pixels);
}

TEST(Pictures, SizesOfAllOtherPictures) {
    for (const Size& s : kOtherSizes) {
        SCOPED_TRACE(s.number);
        const TPicture& p = GetPicture(s.number);
        EXPECT_EQ(p.width, s.width);
        EXPECT_EQ(p.height, s.height);
        EXPECT_EQ(p.pixels.size(), std::size_t(s.width) * s.height);
    }
}

TEST(Pictures, NumbersAreExactlyTheTablesOnes) {
    std::vector<int> expected;
    for (const GateRow& row : kGateRows) {
        expected.insert(expected.end(), std::begin(row.numbers), std::end(row.numbers));
    }
    for (const Size& s : kOtherSizes) {
        expected.push_back(s.number);
    }
    // PictureNumbers is compared as a sequence, so it has to return its numbers in ascending
    // order. The tables hold 32 gate rows of six plus 19 others, 211 in all.
    std::sort(expected.begin(), expected.end());
    // A number entered twice would make the comparison below fail for the wrong reason, so the
    // tables are checked first.
    ASSERT_EQ(std::adjacent_find(expected.begin(), expected.end()), expected.end())
        << "the test's own tables repeat a number";
    EXPECT_EQ(PictureNumbers(), expected);
    for (int number : expected) {
        EXPECT_TRUE(HasPicture(number)) << number;
        EXPECT_FALSE(GetPicture(number).Empty()) << number;
    }
}

TEST(Pictures, UnknownNumbersGiveAnEmptyPicture) {
    // Neighbours of real numbers, the unused white and cursor resources, and far-off values.
    const int unknown[] = {-1,  0,   127, 129, 131, 139, 140, 143, 144, 145, 146, 148, 149,
                           162, 163, 175, 176, 195, 230, 238, 258, 264, 305, 380, 391, 1000};
    for (int number : unknown) {
        SCOPED_TRACE(number);
        EXPECT_FALSE(HasPicture(number));
        // An unknown number still yields a usable reference to an empty picture, so callers can
        // test Empty() instead of checking the number beforehand.
        const TPicture& p = GetPicture(number);
        EXPECT_TRUE(p.Empty());
        EXPECT_TRUE(p.pixels.empty());
    }
}

TEST(Pictures, ErasePicturesAreAllWhite) {
    for (int number : {160, 161}) {
        EXPECT_EQ(ColoursOf(GetPicture(number)), std::set<TColor>{kWhite}) << number;
    }
}

TEST(Pictures, EveryPictureUsesTheSixteenColours) {
    // Collects addresses across many lookups, which works only if later calls leave earlier
    // pictures in place. The icons are added by hand because they are fetched by size, not by
    // number.
    std::vector<const TPicture*> all;
    for (int number : PictureNumbers()) {
        all.push_back(&GetPicture(number));
    }
    all.push_back(&GetIcon(32));
    all.push_back(&GetIcon(16));
    for (const TPicture* p : all) {
        for (TColor c : ColoursOf(*p)) {
            EXPECT_EQ(kSixteenColours.count(c), 1u) << std::hex << c;
        }
    }
}

TEST(Pictures, AreKeptAndStable) {
    for (int number : PictureNumbers()) {
        const TPicture& first = GetPicture(number);
        // The pixels are copied before the second lookup. Both references should name the same
        // object, so comparing them with each other could not reveal a change.
        std::vector<TColor> copy = first.pixels;
        const TPicture& second = GetPicture(number);
        EXPECT_EQ(&first, &second) << number;
        EXPECT_EQ(second.pixels, copy) << number;
    }
    EXPECT_EQ(&GetIcon(32), &GetIcon(32));
}

TEST(DialogPictures, GatesAreBlueOnGreyWithTheirLines) {
    struct Case {
        int number;
        std::vector<int> pins;
    };
    // 172 is four rows taller; its drawing sits two rows lower.
    const Case cases[] = {{165, {20, 29}}, {166, {25}}, {167, {20, 29}}, {168, {20, 29}},
                          {169, {20, 29}}, {170, {25}}, {171, {20, 29}}, {172, {22, 31}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const TPicture& p = GetPicture(c.number);
        // Dialog gates stand on silver instead of black, and their symbol is blue, so none of the
        // gate table's value colours may appear.
        EXPECT_EQ(ColoursOf(p), (std::set<TColor>{kSilver, kBlue, kBlack}));
        EXPECT_EQ(p.At(0, 0), kSilver);
        EXPECT_EQ(p.At(p.width - 1, p.height - 1), kSilver);
        for (int x = 1; x <= 10; ++x) {
            // Uses the same three-row lines as the gate pictures: for 172 the pins 22 and 31 give
            // rows 21 to 23 and 30 to 32.
            EXPECT_EQ(RowsWith(p, x, kBlue), Thick(c.pins)) << "column " << x;
        }
        // The name is black and below the symbol.
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                if (p.At(x, y) == kBlack) {
                    EXPECT_GE(y, 47) << x << "," << y;
                }
            }
        }
    }
}

TEST(DialogPictures, InputDiscsAndArrow) {
    EXPECT_EQ(ColoursOf(GetPicture(173)), (std::set<TColor>{kSilver, kGreen, kBlack}));
    EXPECT_EQ(ColoursOf(GetPicture(174)), (std::set<TColor>{kSilver, kRed, kBlack}));
    // Row 10 in the middle column lies on the disc, away from its black letter, and tells green
    // from red.
    EXPECT_EQ(GetPicture(173).At(32, 10), kGreen);
    EXPECT_EQ(GetPicture(174).At(32, 10), kRed);
    const TPicture& arrow = GetPicture(164);
    EXPECT_EQ(ColoursOf(arrow), (std::set<TColor>{kSilver, kBlack}));
    // Pointing right: the shaft on the left, the tip further right on the middle rows.
    EXPECT_EQ(arrow.At(5, 31), kBlack);
    EXPECT_EQ(arrow.At(27, 31), kBlack);
    // Row 22 is still ground at both columns, so the black at row 31 comes from the arrow and not
    // from a filled block.
    EXPECT_EQ(arrow.At(27, 22), kSilver);
    EXPECT_EQ(arrow.At(5, 22), kSilver);
}

TEST(AboutPicture, ACircuitOnCyan) {
    const TPicture& p = GetPicture(147);
    EXPECT_EQ(p.At(0, 0), kCyan);
    EXPECT_EQ(p.At(p.width - 1, p.height - 1), kCyan);
    std::set<TColor> colours = ColoursOf(p);
    // Requires these colours to be present but allows others, unlike the exact sets used for the
    // smaller pictures.
    for (TColor c : {kCyan, kBlue, kBlack, kRed, kGreen}) {
        EXPECT_EQ(colours.count(c), 1u) << std::hex << c;
    }
    // The OR gate's output line ends at the right edge.
    bool reachesRight = false;
    for (int y = 0; y < p.height; ++y) {
        // One pixel other than the cyan ground anywhere in the last column is enough; the row is
        // left open.
        reachesRight = reachesRight || p.At(p.width - 1, y) != kCyan;
    }
    EXPECT_TRUE(reachesRight);
}

TEST(ToolbarStrip, TwentyFourDistinctImagesOnGrey) {
    const TPicture& strip = GetPicture(128);
    ASSERT_EQ(strip.width, 24 * 24);
    std::vector<std::vector<TColor>> images;
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        std::vector<TColor> image;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) {
                // Image i begins at strip column i * 24, so image 2 covers columns 48 to 71.
                // Pixels are gathered row by row, which makes the first one the upper left corner.
                image.push_back(strip.At(i * 24 + x, y));
            }
        }
        EXPECT_EQ(image.front(), kSilver) << "light grey ground";
        // More than 20 pixels must differ from the ground, so an empty slot in the strip is
        // caught.
        EXPECT_GT(std::count_if(image.begin(), image.end(), [](TColor c) { return c != kSilver; }),
                  20);
        images.push_back(image);
    }
    // A set drops equal images, so its size falls below 24 as soon as two buttons look the same.
    std::set<std::vector<TColor>> distinct(images.begin(), images.end());
    EXPECT_EQ(distinct.size(), images.size());
}

TEST(Icon, TwoSizes) {
    EXPECT_EQ(GetIcon(32).width, 32);
    EXPECT_EQ(GetIcon(32).height, 32);
    EXPECT_EQ(GetIcon(16).width, 16);
    EXPECT_EQ(GetIcon(16).height, 16);
    EXPECT_GT(ColoursOf(GetIcon(32)).size(), 2u);
    // Sizes are not scaled or rounded to the nearest one: 24 lies between the two icons and still
    // gives an empty picture.
    EXPECT_TRUE(GetIcon(24).Empty());
    EXPECT_TRUE(GetIcon(0).Empty());
}

} // namespace
