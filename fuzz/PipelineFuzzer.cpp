// A text that reads goes through what a session does with a circuit: Compile, Run, the whole
// Step Over sequence, Save and Open again, and a picture of it. What is written must read back
// and write again to the same bytes.
#include "CircuitImage.h"
#include "CircuitReader.h"
#include "CircuitText.h"
#include "CompileCheck.h"
#include "TCircuit.h"
#include "TSurface.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// A title with every byte a path may hold, control characters included.
const std::string kTitlePath = "/tmp/fuzz \x1b[31m\x07\x7f\t.vtx";

// Pictures stay small, so that one input costs milliseconds, not a quarter of a gigabyte.
constexpr int kLowestCoordinate = -64;
constexpr int kHighestCoordinate = 1024;

bool Within(int x, int y) {
    return x >= kLowestCoordinate && x <= kHighestCoordinate && y >= kLowestCoordinate &&
           y <= kHighestCoordinate;
}

bool SmallEnoughToDraw(const TCircuit& circuit) {
    for (const TInput* input : circuit.Inputs()) {
        if (!Within(input->m_x, input->m_y)) {
            return false;
        }
    }
    for (const TGate* gate : circuit.Gates()) {
        if (!Within(gate->m_x, gate->m_y)) {
            return false;
        }
    }
    return true;
}

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TCircuit circuit;
    if (ReadCircuit(text, circuit) != 1) {
        return 0;
    }

    const std::string written = CircuitText(circuit, kTitlePath);
    TCircuit back;
    TFileError error;
    Check(ReadCircuit(written, back, &error) == 1);
    Check(CircuitText(back, kTitlePath) == written);

    if (CompileCircuit(circuit) == TCompileOutcome::Passed) {
        circuit.Run();
    }
    if (CompileCircuit(back) == TCompileOutcome::Passed) {
        back.StepAll([](TGate&) {});
    }
    // Running and stepping change values only, never what is saved.
    Check(CircuitText(circuit, kTitlePath) == written);
    Check(CircuitText(back, kTitlePath) == written);

    if (SmallEnoughToDraw(circuit)) {
        TSurface image;
        drawing::RenderCircuit(circuit, image);
    }
    return 0;
}
