#pragma once

#include "CompileCheck.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A circuit as the commands that never draw or edit it hold it: each family in arrays by list
// position, and the links naming their ends by position. It gives the same check, values and
// steps as the circuit's records do, without a record, list or fan-in table per element.
struct TFlatLink {
    int source; // position in the source's list: the inputs' for an input link
    int target; // position in the gates' list

    bool operator==(const TFlatLink&) const = default;
};

struct TFlatCircuit {
    std::vector<int> inputIds;
    std::vector<std::uint8_t> inputValues; // kTrue or kFalse
    std::vector<int> gateIds;
    std::vector<std::uint8_t> gateKinds;
    std::vector<std::uint8_t> linksInto; // per gate, the input and gate links that end at it
    std::vector<TFlatLink> inputLinks;
    std::vector<TFlatLink> gateLinks;

    bool operator==(const TFlatCircuit&) const = default;
};

class TCircuit;

// The flat form of the circuit's records as they stand; each gate's links as its input count.
TFlatCircuit FlatCircuitOf(const TCircuit& circuit);

// The Compile command's decision on the circuit: NoInputs without a check; Faults with the
// sentences of the fault report in the order the report lists them; Passed.
TCompileOutcome CheckFlatCircuit(const TFlatCircuit& circuit, std::vector<std::string>& faults);

// Every gate's value after a Run of a circuit that passed the check: kTrue, kFalse, or kUnknown
// for the gates on a loop of gate links and those they feed. How many are kUnknown.
int RunFlatCircuit(const TFlatCircuit& circuit, std::vector<std::uint8_t>& values);

// Step Over after a passed check, repeated until it evaluates nothing: each time the last ready
// gate of the list that has not been stepped, whose position and new value go to `onStep`.
// AllTraversed when every gate was stepped, otherwise Blocked.
TStepStatus StepFlatCircuit(const TFlatCircuit& circuit,
                            const std::function<void(int position, int value)>& onStep);
