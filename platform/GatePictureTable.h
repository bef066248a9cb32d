#pragma once

#include <array>

// The numbers of the gate pictures, written once: by gate kind (numbered as the circuit
// numbers them: AND 0, OR 1, NAND 2, NOR 3, NOT 4, XOR 5, BUFFER 6, EQUIVALENCE 7) and by the
// inputs a picture is drawn for, six pictures each: plain, then selected, each not showing a
// value, showing value 0, showing value 1.

// The inputs a gate picture is drawn for: 0 to 2 share the two-input picture, 6 and more the
// many-input one; NOT and BUFFER have one picture for any count.
enum TPictureInputs : int {
    kPictureUpToTwo,
    kPictureThree,
    kPictureFour,
    kPictureFive,
    kPictureSixOrMore,
    kPictureAnyCount,
};

enum TPictureColumn : int {
    kPlainHidden,
    kPlainZero,
    kPlainOne,
    kSelectedHidden,
    kSelectedZero,
    kSelectedOne,
    kPictureColumns,
};

struct TGatePictureRow {
    int kind;
    int inputs;                                // TPictureInputs
    std::array<int, kPictureColumns> pictures; // in TPictureColumn order
};

inline constexpr TGatePictureRow kGatePictureRows[] = {
    {0, kPictureUpToTwo, {130, 263, 265, 150, 267, 268}},
    {0, kPictureThree, {179, 259, 260, 224, 261, 262}},
    {0, kPictureFour, {178, 269, 270, 231, 271, 272}},
    {0, kPictureFive, {177, 273, 274, 239, 275, 276}},
    {0, kPictureSixOrMore, {249, 277, 278, 243, 280, 279}},
    {1, kPictureUpToTwo, {132, 281, 282, 151, 283, 284}},
    {1, kPictureThree, {182, 285, 286, 226, 287, 288}},
    {1, kPictureFour, {181, 289, 290, 232, 292, 291}},
    {1, kPictureFive, {180, 293, 294, 237, 296, 295}},
    {1, kPictureSixOrMore, {253, 297, 298, 247, 300, 299}},
    {2, kPictureUpToTwo, {133, 301, 302, 152, 303, 304}},
    {2, kPictureThree, {185, 306, 307, 223, 308, 309}},
    {2, kPictureFour, {184, 310, 311, 229, 313, 312}},
    {2, kPictureFive, {183, 314, 315, 236, 317, 316}},
    {2, kPictureSixOrMore, {251, 318, 319, 245, 321, 320}},
    {3, kPictureUpToTwo, {134, 322, 323, 153, 324, 325}},
    {3, kPictureThree, {188, 326, 327, 225, 329, 328}},
    {3, kPictureFour, {187, 330, 331, 233, 333, 332}},
    {3, kPictureFive, {186, 334, 335, 240, 337, 336}},
    {3, kPictureSixOrMore, {252, 338, 339, 246, 340, 341}},
    {4, kPictureAnyCount, {135, 384, 383, 154, 386, 385}},
    {5, kPictureUpToTwo, {136, 342, 343, 155, 345, 344}},
    {5, kPictureThree, {191, 346, 347, 227, 349, 348}},
    {5, kPictureFour, {190, 350, 351, 234, 353, 352}},
    {5, kPictureFive, {189, 354, 355, 241, 357, 356}},
    {5, kPictureSixOrMore, {254, 358, 359, 248, 361, 360}},
    {6, kPictureAnyCount, {137, 388, 387, 156, 390, 389}},
    {7, kPictureUpToTwo, {138, 362, 363, 157, 365, 364}},
    {7, kPictureThree, {194, 366, 367, 228, 369, 368}},
    {7, kPictureFour, {193, 370, 371, 235, 373, 372}},
    {7, kPictureFive, {192, 374, 375, 242, 377, 376}},
    {7, kPictureSixOrMore, {250, 378, 379, 244, 382, 381}},
};
