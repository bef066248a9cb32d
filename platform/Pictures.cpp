/*
 * Turns resource numbers into pictures that are drawn on first request and then kept. GetPicture
 * looks the number up in a recipe table that no longer changes once built, then goes through
 * Cached, which returns the finished picture or runs the recipe and stores the result. GetIcon
 * takes the same path with the size as its key. The gate recipes are generated from the rows of
 * the gate picture table; building them draws nothing.
 */
#include "Pictures.h"

#include "GatePictureTable.h"
#include "PictureArt.h"

#include <cassert>
#include <functional>
#include <map>
#include <mutex>

using namespace picture_art;

namespace {

// The art for a row of the gate picture table: the symbol of its kind (the symbols are in the
// order of the kinds) and the input lines of its input class.
static_assert(int(TGateSymbol::Not) == 4 && int(TGateSymbol::Equivalence) == 7,
              "the symbols follow the gate kinds");

TGateSymbol SymbolOf(const TGatePictureRow& row) {
    return static_cast<TGateSymbol>(row.kind);
}

// An input class without a case of its own gets two lines, on rows 20 and 29; kPictureAnyCount
// gets a single line on row 25, level with the output.
TPinLayout LayoutOf(const TGatePictureRow& row) {
    switch (row.inputs) {
    case kPictureAnyCount:
        return TPinLayout::One;
    case kPictureThree:
        return TPinLayout::Three;
    case kPictureFour:
        return TPinLayout::Four;
    case kPictureFive:
        return TPinLayout::Five;
    case kPictureSixOrMore:
        return TPinLayout::Many;
    default:
        return TPinLayout::Two;
    }
}

// Symbol colours: drawn by exclusive-or onto the white schematic they show blue, red, green.
constexpr TColor kHiddenColour = kYellow;
// Exclusive-or with white gives the complement: cyan 00FFFF becomes FF0000, which is red.
constexpr TColor kZeroColour = kCyan;
constexpr TColor kOneColour = kMagenta;

// The one picture whose name sits two rows higher than in its plain picture.
constexpr int kRaisedNamePicture = 150;

struct TDialogPicture {
    int number;
    TGateSymbol symbol;
    int height;
};

// A taller picture centres the 64-row gate: for 172, (68 - 64) / 2 moves symbol and name down two
// rows.
constexpr TDialogPicture kDialogGates[] = {
    {165, TGateSymbol::Xor, 64},         {166, TGateSymbol::Buffer, 64},
    {167, TGateSymbol::Equivalence, 64}, {168, TGateSymbol::Nand, 64},
    {169, TGateSymbol::Nor, 64},         {170, TGateSymbol::Not, 64},
    {171, TGateSymbol::Or, 64},          {172, TGateSymbol::And, 68},
};

using TRecipe = std::function<TPicture()>;

std::map<int, TRecipe> MakeRecipes() {
    std::map<int, TRecipe> recipes;
    auto add = [&](int number, TRecipe recipe) {
        // With asserts off, a repeated number would keep its first recipe and drop the later one.
        bool fresh = recipes.emplace(number, std::move(recipe)).second;
        assert(fresh && "picture numbers are unique");
        (void)fresh;
    };
    for (const TGatePictureRow& row : kGatePictureRows) {
        struct TVariant {
            int number;
            TColor colour;
            bool selected;
        };
        const auto& n = row.pictures;
        const TVariant variants[] = {
            {n[kPlainHidden], kHiddenColour, false}, {n[kPlainZero], kZeroColour, false},
            {n[kPlainOne], kOneColour, false},       {n[kSelectedHidden], kHiddenColour, true},
            {n[kSelectedZero], kZeroColour, true},   {n[kSelectedOne], kOneColour, true},
        };
        for (const TVariant& v : variants) {
            // Everything is captured by value, because the recipe runs long after this loop's
            // variables are gone.
            add(v.number, [symbol = SymbolOf(row), layout = LayoutOf(row), v] {
                return GatePicture(symbol, layout, v.colour, v.selected,
                                   v.number == kRaisedNamePicture);
            });
        }
    }
    add(141, [] { return InputPicture(true, false); });
    add(142, [] { return InputPicture(false, false); });
    add(158, [] { return InputPicture(true, true); });
    add(159, [] { return InputPicture(false, true); });
    add(160, [] { return WhitePicture(64); });
    add(161, [] { return WhitePicture(32); });
    add(164, [] { return DialogArrowPicture(); });
    for (const TDialogPicture& d : kDialogGates) {
        add(d.number, [d] { return DialogGatePicture(d.symbol, d.height); });
    }
    add(173, [] { return DialogInputPicture(true); });
    add(174, [] { return DialogInputPicture(false); });
    add(147, [] { return AboutPicture(); });
    add(128, [] { return ToolbarStrip(); });
    return recipes;
}

const std::map<int, TRecipe>& Recipes() {
    // Built once, on first use, even if several threads arrive together; being const afterwards,
    // it is read without the mutex.
    static const std::map<int, TRecipe> recipes = MakeRecipes();
    return recipes;
}

// Pictures once drawn; a map keeps references to its values valid while it grows.
std::mutex g_cacheMutex;
// Both maps are guarded by g_cacheMutex. They are separate because one is keyed by picture number
// and the other by icon size.
std::map<int, TPicture> g_pictures;
std::map<int, TPicture> g_icons;

// The lock is held while the recipe draws, so each key is drawn once and other callers wait. A
// recipe must therefore not call GetPicture or GetIcon, which would lock the same mutex again. The
// returned reference is used after the lock is released, so entries must not be erased or changed.
const TPicture& Cached(std::map<int, TPicture>& cache, int key, const TRecipe& recipe) {
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    auto found = cache.find(key);
    if (found != cache.end()) {
        return found->second;
    }
    // If the recipe throws, nothing is stored and the next request tries again.
    return cache.emplace(key, recipe()).first->second;
}

const TPicture& EmptyPicture() {
    static const TPicture empty;
    return empty;
}

} // namespace

const TPicture& GetPicture(int number) {
    auto found = Recipes().find(number);
    // Unknown numbers never reach the cache; they all share one empty picture.
    if (found == Recipes().end()) {
        return EmptyPicture();
    }
    return Cached(g_pictures, number, found->second);
}

bool HasPicture(int number) {
    return Recipes().contains(number);
}

std::vector<int> PictureNumbers() {
    std::vector<int> numbers;
    for (const auto& entry : Recipes()) {
        numbers.push_back(entry.first);
    }
    return numbers;
}

const TPicture& GetIcon(int size) {
    // IconPicture asserts on other sizes, so they are turned away here.
    if (size != 32 && size != 16) {
        return EmptyPicture();
    }
    return Cached(g_icons, size, [size] { return IconPicture(size); });
}
