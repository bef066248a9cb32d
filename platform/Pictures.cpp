#include "Pictures.h"

#include "PictureArt.h"

#include <cassert>
#include <functional>
#include <map>
#include <mutex>

using namespace picture_art;

namespace {

// The gate pictures by kind and input class: plain then selected, each as not shown, showing
// value 0, showing value 1.
struct TGateRow {
    TGateSymbol symbol;
    TPinLayout layout;
    int plainHidden, plainZero, plainOne;
    int selectedHidden, selectedZero, selectedOne;
};

constexpr TGateRow kGateRows[] = {
    {TGateSymbol::And, TPinLayout::Two, 130, 263, 265, 150, 267, 268},
    {TGateSymbol::And, TPinLayout::Three, 179, 259, 260, 224, 261, 262},
    {TGateSymbol::And, TPinLayout::Four, 178, 269, 270, 231, 271, 272},
    {TGateSymbol::And, TPinLayout::Five, 177, 273, 274, 239, 275, 276},
    {TGateSymbol::And, TPinLayout::Many, 249, 277, 278, 243, 280, 279},
    {TGateSymbol::Or, TPinLayout::Two, 132, 281, 282, 151, 283, 284},
    {TGateSymbol::Or, TPinLayout::Three, 182, 285, 286, 226, 287, 288},
    {TGateSymbol::Or, TPinLayout::Four, 181, 289, 290, 232, 292, 291},
    {TGateSymbol::Or, TPinLayout::Five, 180, 293, 294, 237, 296, 295},
    {TGateSymbol::Or, TPinLayout::Many, 253, 297, 298, 247, 300, 299},
    {TGateSymbol::Nand, TPinLayout::Two, 133, 301, 302, 152, 303, 304},
    {TGateSymbol::Nand, TPinLayout::Three, 185, 306, 307, 223, 308, 309},
    {TGateSymbol::Nand, TPinLayout::Four, 184, 310, 311, 229, 313, 312},
    {TGateSymbol::Nand, TPinLayout::Five, 183, 314, 315, 236, 317, 316},
    {TGateSymbol::Nand, TPinLayout::Many, 251, 318, 319, 245, 321, 320},
    {TGateSymbol::Nor, TPinLayout::Two, 134, 322, 323, 153, 324, 325},
    {TGateSymbol::Nor, TPinLayout::Three, 188, 326, 327, 225, 329, 328},
    {TGateSymbol::Nor, TPinLayout::Four, 187, 330, 331, 233, 333, 332},
    {TGateSymbol::Nor, TPinLayout::Five, 186, 334, 335, 240, 337, 336},
    {TGateSymbol::Nor, TPinLayout::Many, 252, 338, 339, 246, 340, 341},
    {TGateSymbol::Not, TPinLayout::One, 135, 384, 383, 154, 386, 385},
    {TGateSymbol::Xor, TPinLayout::Two, 136, 342, 343, 155, 345, 344},
    {TGateSymbol::Xor, TPinLayout::Three, 191, 346, 347, 227, 349, 348},
    {TGateSymbol::Xor, TPinLayout::Four, 190, 350, 351, 234, 353, 352},
    {TGateSymbol::Xor, TPinLayout::Five, 189, 354, 355, 241, 357, 356},
    {TGateSymbol::Xor, TPinLayout::Many, 254, 358, 359, 248, 361, 360},
    {TGateSymbol::Buffer, TPinLayout::One, 137, 388, 387, 156, 390, 389},
    {TGateSymbol::Equivalence, TPinLayout::Two, 138, 362, 363, 157, 365, 364},
    {TGateSymbol::Equivalence, TPinLayout::Three, 194, 366, 367, 228, 369, 368},
    {TGateSymbol::Equivalence, TPinLayout::Four, 193, 370, 371, 235, 373, 372},
    {TGateSymbol::Equivalence, TPinLayout::Five, 192, 374, 375, 242, 377, 376},
    {TGateSymbol::Equivalence, TPinLayout::Many, 250, 378, 379, 244, 382, 381},
};

// Symbol colours: drawn by exclusive-or onto the white schematic they show blue, red, green.
constexpr TColor kHiddenColour = kYellow;
constexpr TColor kZeroColour = kCyan;
constexpr TColor kOneColour = kMagenta;

// The one picture whose name sits two rows higher than in its plain picture.
constexpr int kRaisedNamePicture = 150;

struct TDialogPicture {
    int number;
    TGateSymbol symbol;
    int height;
};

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
        bool fresh = recipes.emplace(number, std::move(recipe)).second;
        assert(fresh && "picture numbers are unique");
        (void)fresh;
    };
    for (const TGateRow& row : kGateRows) {
        struct TVariant {
            int number;
            TColor colour;
            bool selected;
        };
        const TVariant variants[] = {
            {row.plainHidden, kHiddenColour, false}, {row.plainZero, kZeroColour, false},
            {row.plainOne, kOneColour, false},       {row.selectedHidden, kHiddenColour, true},
            {row.selectedZero, kZeroColour, true},   {row.selectedOne, kOneColour, true},
        };
        for (const TVariant& v : variants) {
            add(v.number, [symbol = row.symbol, layout = row.layout, v] {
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
    for (const TDialogPicture& d : kDialogGates)
        add(d.number, [d] { return DialogGatePicture(d.symbol, d.height); });
    add(173, [] { return DialogInputPicture(true); });
    add(174, [] { return DialogInputPicture(false); });
    add(147, [] { return AboutPicture(); });
    add(128, [] { return ToolbarStrip(); });
    return recipes;
}

const std::map<int, TRecipe>& Recipes() {
    static const std::map<int, TRecipe> recipes = MakeRecipes();
    return recipes;
}

// Pictures once drawn; a map keeps references to its values valid while it grows.
std::mutex g_cacheMutex;
std::map<int, TPicture> g_pictures;
std::map<int, TPicture> g_icons;

const TPicture& Cached(std::map<int, TPicture>& cache, int key, const TRecipe& recipe) {
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    return cache.emplace(key, recipe()).first->second;
}

const TPicture& EmptyPicture() {
    static const TPicture empty;
    return empty;
}

} // namespace

const TPicture& GetPicture(int number) {
    auto found = Recipes().find(number);
    if (found == Recipes().end())
        return EmptyPicture();
    return Cached(g_pictures, number, found->second);
}

bool HasPicture(int number) {
    return Recipes().count(number) != 0;
}

std::vector<int> PictureNumbers() {
    std::vector<int> numbers;
    for (const auto& entry : Recipes())
        numbers.push_back(entry.first);
    return numbers;
}

const TPicture& GetIcon(int size) {
    if (size != 32 && size != 16)
        return EmptyPicture();
    return Cached(g_icons, size, [size] { return IconPicture(size); });
}
