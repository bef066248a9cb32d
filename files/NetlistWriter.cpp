// Writing a circuit as Verilog gate primitives, a BLIF model or a .bench netlist.
#include "NetlistWriter.h"

#include "GateKind.h"
#include "PageOrder.h"
#include "TCircuit.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>

namespace {

// The letter keeps the two sorts of element apart: an input with id 3 becomes I3 and a gate with
// id 3 becomes G3, so equal ids would not collide.
std::string NameOf(const TGate& element) {
    return (element.IsInput() ? "I" : "G") + std::to_string(element.m_id);
}

// What a writer needs of the circuit: the ports in reading order and each gate's sources,
// highest first as their pins run.
struct TNetlistView {
    std::vector<const TInput*> inputs;
    std::vector<const TGate*> outputs;
    std::vector<const TGate*> gates; // list order
    // Keyed by the gate that reads, so each list holds what drives its pins.
    std::unordered_map<const TGate*, std::vector<const TGate*>> sources;
    // Only output gates are entered, so membership (count) is the test, not the stored bool.
    std::unordered_map<const TGate*, bool> isOutput;

    explicit TNetlistView(const TCircuit& circuit)
        : inputs(InputsInPageOrder(circuit)), outputs(SinkGatesInPageOrder(circuit)),
          gates(circuit.Gates().begin(), circuit.Gates().end()) {
        // Input links go in before gate links. As the sort below is stable, an input comes ahead
        // of a gate at the same m_y, and the pin order stays repeatable.
        for (const TInputLink* link : circuit.InputLinks()) {
            sources[link->m_target].push_back(link->m_source);
        }
        for (const TGateLink* link : circuit.GateLinks()) {
            sources[link->m_target].push_back(link->m_source);
        }
        // Sources at m_y 30, 10 and 20 end up as 10, 20, 30.
        for (auto& [gate, list] : sources) {
            std::stable_sort(list.begin(), list.end(),
                             [](const TGate* a, const TGate* b) { return a->m_y < b->m_y; });
        }
        for (const TGate* gate : outputs) {
            isOutput[gate] = true;
        }
    }

    // A gate without links has no entry yet; operator[] adds an empty list for it, which is why
    // the view is passed around as non-const.
    const std::vector<const TGate*>& SourcesOf(const TGate* gate) { return sources[gate]; }
};

const char* ValueWord(int value) {
    return value == kFalse ? "FALSE" : "TRUE";
}

std::string Verilog(TNetlistView& view, const std::string& name) {
    std::string text = "// The circuit " + name + " as gate primitives.\nmodule " + name + " (";
    // Stays empty until the first port is written and is shared by both loops, so a circuit
    // without inputs still gets no leading comma.
    const char* separator = "";
    for (const TInput* input : view.inputs) {
        text += separator + NameOf(*input);
        separator = ", ";
    }
    for (const TGate* gate : view.outputs) {
        text += separator + NameOf(*gate);
        separator = ", ";
    }
    text += ");\n";
    for (const TInput* input : view.inputs) {
        text += "    input " + NameOf(*input) + "; // " + ValueWord(input->m_value) + "\n";
    }
    for (const TGate* gate : view.outputs) {
        text += "    output " + NameOf(*gate) + ";\n";
    }
    for (const TGate* gate : view.gates) {
        // Output gates were declared as ports above; only the remaining ones need a wire. All
        // declarations come before the instances, so a gate may read one that stands later in the
        // list.
        if (!view.isOutput.count(gate)) {
            text += "    wire " + NameOf(*gate) + ";\n";
        }
    }
    // Indexed by the number of the gate kind, so the order here must follow that enumeration, and
    // a kind numbered 8 or more would read past the end.
    static constexpr std::array<const char*, 8> kPrimitives = {"and", "or",  "nand", "nor",
                                                               "not", "xor", "buf",  "xnor"};
    for (const TGate* gate : view.gates) {
        text += "    ";
        text += kPrimitives[std::size_t(gate->m_kind)];
        // Verilog primitives take their output as the first terminal, then the inputs.
        text += " (" + NameOf(*gate);
        for (const TGate* source : view.SourcesOf(gate)) {
            text += ", " + NameOf(*source);
        }
        text += ");\n";
    }
    text += "endmodule\n";
    return text;
}

// XOR and EQUIVALENCE of this many inputs take 2^(n-1) rows; wider ones are split.
constexpr std::size_t kWidestParityCover = 6;

// One cover of the rows of the inputs with an odd number of ones (even: with an even number).
void AppendParityRows(std::string& text, const std::vector<std::string>& inputs,
                      const std::string& output, bool even) {
    text += ".names";
    for (const std::string& input : inputs) {
        text += ' ' + input;
    }
    text += ' ' + output + '\n';
    const std::size_t n = inputs.size();
    // Each row number is one input combination. The shift needs n below the width of size_t;
    // AppendParityCover never passes more than kWidestParityCover.
    for (std::size_t row = 0; row < (std::size_t(1) << n); ++row) {
        const bool odd = (__builtin_popcountll(row) % 2) == 1;
        // Drops rows of the unwanted parity: with two inputs, 01 and 10 remain for XOR (even
        // false), 00 and 11 for EQUIVALENCE.
        if (odd == even) {
            continue;
        }
        for (std::size_t i = 0; i < n; ++i) {
            // The first input takes the highest bit, so row 1 of three inputs is written 001.
            text += ((row >> (n - 1 - i)) & 1U) != 0 ? '1' : '0';
        }
        text += " 1\n";
    }
}

// An XOR or EQUIVALENCE of any width: while the inputs are too many for one cover, XORs of
// groups of them (named OUTPUT_1, OUTPUT_2, ...) stand in for them.
void AppendParityCover(std::string& text, std::vector<std::string> inputs,
                       const std::string& output, bool even) {
    // Counts on across passes of the loop, so a later pass cannot reuse the name of an earlier
    // group.
    int spare = 0;
    // Each pass turns up to six signals into one. For G5 with 8 inputs, G5_1 covers six and G5_2
    // two, and the final cover reads both. With 37 inputs the first pass leaves seven signals, so
    // a second pass runs.
    while (inputs.size() > kWidestParityCover) {
        std::vector<std::string> parts;
        parts.reserve(inputs.size() / kWidestParityCover + 1);
        for (std::size_t first = 0; first < inputs.size(); first += kWidestParityCover) {
            const std::size_t last = std::min(inputs.size(), first + kWidestParityCover);
            const std::vector<std::string> group(inputs.begin() + long(first),
                                                 inputs.begin() + long(last));
            // The parity of a single signal is the signal itself, so it moves on without a cover
            // of its own.
            if (group.size() == 1) {
                parts.push_back(group[0]);
                continue;
            }
            parts.push_back(output + "_" + std::to_string(++spare));
            // Groups are plain XORs even for an EQUIVALENCE. The inversion belongs in the last
            // cover alone, since inverting groups too could cancel it out.
            AppendParityRows(text, group, parts.back(), false);
        }
        inputs = std::move(parts);
    }
    AppendParityRows(text, inputs, output, even);
}

std::string Blif(TNetlistView& view, const std::string& name) {
    std::string text = "# The circuit " + name + "; its inputs as stored:";
    for (const TInput* input : view.inputs) {
        text += ' ' + NameOf(*input) + '=' + (input->m_value == kFalse ? '0' : '1');
    }
    text += "\n.model " + name + "\n.inputs";
    for (const TInput* input : view.inputs) {
        text += ' ' + NameOf(*input);
    }
    text += "\n.outputs";
    for (const TGate* gate : view.outputs) {
        text += ' ' + NameOf(*gate);
    }
    text += '\n';
    for (const TGate* gate : view.gates) {
        std::vector<std::string> inputs;
        for (const TGate* source : view.SourcesOf(gate)) {
            inputs.push_back(NameOf(*source));
        }
        const std::string output = NameOf(*gate);
        const std::size_t n = inputs.size();
        // Parity has no short form with dashes, so these kinds get their own row writer, which
        // also writes the .names line.
        if (gate->m_kind == XOR || gate->m_kind == EQUIVALENCE) {
            AppendParityCover(text, inputs, output, gate->m_kind == EQUIVALENCE);
            continue;
        }
        text += ".names";
        for (const std::string& input : inputs) {
            text += ' ' + input;
        }
        text += ' ' + output + '\n';
        switch (gate->m_kind) {
        case AND:
        case BUFFER:
            text += std::string(n, '1') + " 1\n";
            break;
        case NAND:
            // The rows list where the output is 0, so one row is enough: 111 0 for three inputs
            // makes every other combination 1.
            text += std::string(n, '1') + " 0\n";
            break;
        case NOR:
        case NOT:
            text += std::string(n, '0') + " 1\n";
            break;
        case OR:
            // One row per input, with the others left open: 1--, -1- and --1 for three inputs.
            // Rows may overlap, as a cover is true when any row matches.
            for (std::size_t i = 0; i < n; ++i) {
                std::string row(n, '-');
                row[i] = '1';
                text += row + " 1\n";
            }
            break;
        default:
            break;
        }
    }
    text += ".end\n";
    return text;
}

std::string Bench(TNetlistView& view, const std::string& name) {
    std::string text = "# The circuit " + name + "; its inputs as stored:";
    for (const TInput* input : view.inputs) {
        text += ' ' + NameOf(*input) + '=' + (input->m_value == kFalse ? '0' : '1');
    }
    text += '\n';
    for (const TInput* input : view.inputs) {
        text += "INPUT(" + NameOf(*input) + ")\n";
    }
    for (const TGate* gate : view.outputs) {
        text += "OUTPUT(" + NameOf(*gate) + ")\n";
    }
    // Same index order as kPrimitives in Verilog; a change to the gate kinds must reach both
    // tables.
    static constexpr std::array<const char*, 8> kWords = {"AND", "OR",  "NAND", "NOR",
                                                          "NOT", "XOR", "BUFF", "XNOR"};
    for (const TGate* gate : view.gates) {
        text += NameOf(*gate) + " = " + kWords[std::size_t(gate->m_kind)] + '(';
        const char* separator = "";
        for (const TGate* source : view.SourcesOf(gate)) {
            text += separator + NameOf(*source);
            separator = ", ";
        }
        text += ")\n";
    }
    return text;
}

// Matched with exact case, so "and" is caught while "AND" passes.
constexpr std::array<std::string_view, 40> kVerilogKeywords = {
    "always",    "and",     "assign",    "begin",   "buf",      "case",   "default", "else",
    "end",       "endcase", "endmodule", "for",     "function", "if",     "initial", "inout",
    "input",     "integer", "module",    "nand",    "nor",      "not",    "or",      "output",
    "parameter", "reg",     "supply0",   "supply1", "task",     "time",   "tri",     "wire",
    "while",     "xnor",    "xor",       "bufif0",  "bufif1",   "notif0", "notif1",  "event"};

} // namespace

std::string NetlistName(const std::string& text) {
    std::string name;
    for (const char c : text) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        // Works byte by byte, so a character of several bytes in UTF-8 becomes several
        // underscores.
        name += letter || digit ? c : '_';
    }
    // "4-bit adder" is 4_bit_adder by now and becomes circuit_4_bit_adder; empty text gives
    // circuit_.
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) {
        name = "circuit_" + name;
    }
    if (std::find(kVerilogKeywords.begin(), kVerilogKeywords.end(), name) !=
        kVerilogKeywords.end()) {
        name += "_circuit";
    }
    return name;
}

// The name goes into the text unchanged, so it should already be an identifier such as NetlistName
// returns.
std::string NetlistText(const TCircuit& circuit, TNetlistFormat format, const std::string& name) {
    TNetlistView view(circuit);
    switch (format) {
    case TNetlistFormat::Verilog:
        return Verilog(view, name);
    case TNetlistFormat::Blif:
        return Blif(view, name);
    case TNetlistFormat::Bench:
        return Bench(view, name);
    }
    // Reached only when format holds a value outside the enumerators.
    return {};
}
