// Any bytes through the reader: it reads a circuit or refuses the text, and a refused text
// leaves the circuit empty.
#include "CircuitReader.h"
#include "TCircuit.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TCircuit circuit;
    TFileError error;
    if (ReadCircuit(text, circuit, &error) == 1) {
        return 0;
    }
    // A refusal says why and builds nothing.
    if (error.message.empty() || circuit.Inputs().GetCount() != 0 ||
        circuit.Gates().GetCount() != 0 || circuit.InputLinks().GetCount() != 0 ||
        circuit.GateLinks().GetCount() != 0) {
        std::abort();
    }
    return 0;
}
