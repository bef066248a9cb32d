#pragma once

#include <string>
#include <vector>

// What one gate of a netlist computes, before it becomes gates of a circuit. The constants
// come from covers that are always true or never true.
enum class TNetKind { And, Or, Nand, Nor, Xor, Xnor, Not, Buffer, Const0, Const1 };

// One gate of a netlist: its kind, the signals it reads and the signal it drives, and the
// line of the netlist it comes from.
struct TNetGate {
    TNetKind kind = TNetKind::Buffer;
    std::vector<int> inputs;
    int output = -1;
    int line = 0;
};

// A combinational netlist as read from a .bench or BLIF file: signals by number, each driven
// by exactly one primary input or gate. Signals made up by the reader (the inner gates of a
// cover) have empty names.
struct TNetlist {
    std::string model;              // the BLIF model's name; empty for .bench
    std::vector<std::string> names; // by signal
    std::vector<int> inputs;        // in the order the netlist lists them
    std::vector<int> inputLines;
    std::vector<int> outputs; // in the order the netlist lists them
    std::vector<int> outputLines;
    std::vector<TNetGate> gates;

    int AddSignal(std::string name) {
        names.push_back(std::move(name));
        return int(names.size()) - 1;
    }
};

// Why a netlist could not be read: the 1-based line and the reason.
struct TNetlistProblem {
    int line = 0;
    std::string message;
};
