#pragma once

// The images of the toolbar picture (number 128), one 24 x 24 slot each, named by what they
// show; the value is the slot, from the left. A toolbar button names the image it wears.
enum class TToolbarImage : int {
    New,
    Open,
    Save,
    Delete,
    SelectAll,
    Refresh,
    TrueInput,
    FalseInput,
    And,
    Or,
    Nand,
    Nor,
    Not,
    Xor,
    Buffer,
    Equivalence,
    Link,
    Initialize,
    Compile,
    Run,
    StepOver,
    CircuitInfo,
    Exit,
    About,
};

// How many slots the picture holds.
constexpr int kToolbarImageCount = static_cast<int>(TToolbarImage::About) + 1;
