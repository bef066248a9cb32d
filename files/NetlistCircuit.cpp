// Turning a netlist into the circuit's records: gates the editor can hold, then the layout.
#include "NetlistCircuit.h"

#include "GateKind.h"
#include "NetlistLayout.h"
#include "TCircuit.h"

#include <algorithm>
#include <unordered_map>

namespace {

// One element of the circuit to be, before it has a place.
struct TNode {
    int kind = INPUT;
    std::vector<int> fanIn; // nodes, in the netlist's order
    int line = 0;
    int signal = -1; // the netlist signal it drives, -1 for the builder's own
};

// A netlist gate in terms the editor's gates can hold: inputs read once each, a constant
// where nothing is left.
struct TNormalGate {
    int kind = BUFFER; // a GateKind, or -1 / -2 for the constant 0 / 1
    std::vector<int> inputs;
};

constexpr int kConstant0 = -1;
constexpr int kConstant1 = -2;

int GateKindOf(TNetKind kind) {
    switch (kind) {
    case TNetKind::And:
        return AND;
    case TNetKind::Or:
        return OR;
    case TNetKind::Nand:
        return NAND;
    case TNetKind::Nor:
        return NOR;
    case TNetKind::Xor:
        return XOR;
    case TNetKind::Xnor:
        return EQUIVALENCE;
    case TNetKind::Not:
        return NOT;
    case TNetKind::Buffer:
        return BUFFER;
    case TNetKind::Const0:
        return kConstant0;
    case TNetKind::Const1:
        return kConstant1;
    }
    return BUFFER;
}

// The same signal twice on a gate: AND, OR, NAND and NOR read it once; XOR and EQUIVALENCE
// drop each pair. One input left makes a BUFFER or a NOT, none a constant.
TNormalGate Normalised(const TNetGate& gate) {
    TNormalGate normal;
    normal.kind = GateKindOf(gate.kind);
    if (normal.kind < 0) {
        return normal;
    }
    const bool parity = normal.kind == XOR || normal.kind == EQUIVALENCE;
    const std::vector<int>& inputs = gate.inputs;
    const auto keep = [&](int signal, long times) {
        if (!parity || times % 2 == 1) {
            normal.inputs.push_back(signal);
        }
    };
    constexpr std::size_t kFewInputs = 64;
    if (inputs.size() > kFewInputs) {
        std::unordered_map<int, long> count;
        for (const int signal : inputs) {
            ++count[signal];
        }
        for (const int signal : inputs) {
            long& times = count[signal];
            if (times > 0) {
                keep(signal, times);
            }
            times = 0;
        }
    } else {
        // A look back and ahead costs less than any table on a gate's few inputs.
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const auto at = inputs.begin() + long(i);
            if (std::find(inputs.begin(), at, inputs[i]) == at) {
                keep(inputs[i], long(std::count(at, inputs.end(), inputs[i])));
            }
        }
    }
    if (normal.inputs.empty()) {
        normal.kind = normal.kind == EQUIVALENCE ? kConstant1 : kConstant0;
    } else if (normal.inputs.size() == 1 && !IsOneInputKind(normal.kind)) {
        const bool negates =
            normal.kind == NAND || normal.kind == NOR || normal.kind == EQUIVALENCE;
        normal.kind = negates ? NOT : BUFFER;
    }
    return normal;
}

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

class TBuilder {
public:
    TBuilder(const TNetlist& netlist, std::vector<TNetlistWarning>& warnings)
        : m_netlist(netlist), m_warnings(warnings) {}

    bool Build(const std::vector<int>& inputValues, TCircuit& circuit, TNetlistFigures& figures);

private:
    int AddNode(int kind, std::vector<int> fanIn, int line, int signal = -1) {
        m_nodes.push_back(TNode{kind, std::move(fanIn), line, signal});
        return int(m_nodes.size()) - 1;
    }
    std::string NameOf(int node) const {
        const int signal = m_nodes[std::size_t(node)].signal;
        return signal < 0 ? std::string() : m_netlist.names[std::size_t(signal)];
    }
    void Warn(int line, std::string message) {
        m_warnings.push_back(TNetlistWarning{line, std::move(message)});
    }
    void MakeGates(const std::vector<TNormalGate>& normal, const std::vector<int>& top,
                   const std::vector<int>& driver);
    void BufferInputs(std::vector<int>& driver);
    std::vector<int> PlaceOutputs(const std::vector<int>& driver);
    void WarnOfLoops(const std::vector<TBackLink>& backLinks);
    bool MakeRecords(const std::vector<int>& values, const TLayoutResult& layout,
                     TCircuit& circuit);

    const TNetlist& m_netlist;
    std::vector<TNetlistWarning>& m_warnings;
    std::vector<TNode> m_nodes;
    int m_inputCount = 0;        // primary inputs and the constants' inputs, nodes 0 on
    int m_constantInput[2] = {}; // the input elements of constant 0 and 1 without primary inputs
    int m_complement = -1;       // NOT of the first input, for constants
};

// Each gate's node, its inputs the nodes of its signals; a gate that would read its own
// output reads it through a BUFFER (the editor joins no gate to itself), and one of more
// inputs than a gate holds becomes a tree of gates of its kind's base (AND, OR, XOR).
void TBuilder::MakeGates(const std::vector<TNormalGate>& normal, const std::vector<int>& top,
                         const std::vector<int>& driver) {
    for (std::size_t g = 0; g < m_netlist.gates.size(); ++g) {
        const int self = top[g];
        const int line = m_netlist.gates[g].line;
        const TNormalGate& gate = normal[g];
        if (gate.kind < 0) {
            const bool one = gate.kind == kConstant1;
            if (m_netlist.inputs.empty()) {
                m_nodes[std::size_t(self)].kind = BUFFER;
                m_nodes[std::size_t(self)].fanIn = {m_constantInput[one ? 1 : 0]};
                continue;
            }
            if (m_complement < 0) {
                m_complement = AddNode(NOT, {0}, line);
            }
            // x AND NOT x is never true, x OR NOT x always.
            m_nodes[std::size_t(self)].kind = one ? OR : AND;
            m_nodes[std::size_t(self)].fanIn = {0, m_complement};
            continue;
        }
        std::vector<int> fanIn;
        for (const int signal : gate.inputs) {
            int source = driver[std::size_t(signal)];
            if (source == self) {
                source = AddNode(BUFFER, {self}, line);
            }
            fanIn.push_back(source);
        }
        const int base = gate.kind == NAND          ? AND
                         : gate.kind == NOR         ? OR
                         : gate.kind == EQUIVALENCE ? XOR
                                                    : gate.kind;
        while (fanIn.size() > std::size_t(kMaxGateInputs)) {
            const std::size_t groups =
                (fanIn.size() + std::size_t(kMaxGateInputs) - 1) / std::size_t(kMaxGateInputs);
            std::vector<int> next;
            std::size_t first = 0;
            for (std::size_t k = 0; k < groups; ++k) {
                const std::size_t last = (k + 1) * fanIn.size() / groups;
                next.push_back(AddNode(
                    base, std::vector<int>(fanIn.begin() + long(first), fanIn.begin() + long(last)),
                    line));
                first = last;
            }
            fanIn = std::move(next);
        }
        m_nodes[std::size_t(self)].kind = gate.kind;
        m_nodes[std::size_t(self)].fanIn = std::move(fanIn);
    }
}

// An input element feeds one gate: one read by several gates, by none, or that is also an
// output, feeds a BUFFER that feeds its readers instead.
void TBuilder::BufferInputs(std::vector<int>& driver) {
    std::vector<int> uses(std::size_t(m_inputCount), 0);
    for (const TNode& node : m_nodes) {
        for (const int source : node.fanIn) {
            if (source < m_inputCount) {
                ++uses[std::size_t(source)];
            }
        }
    }
    std::vector<char> isOutput(std::size_t(m_inputCount), 0);
    for (const int signal : m_netlist.outputs) {
        const int node = driver[std::size_t(signal)];
        if (node < m_inputCount) {
            isOutput[std::size_t(node)] = 1;
        }
    }
    std::vector<int> buffer(std::size_t(m_inputCount), -1);
    for (int i = 0; i < m_inputCount; ++i) {
        if (uses[std::size_t(i)] == 1 && !isOutput[std::size_t(i)]) {
            continue;
        }
        if (uses[std::size_t(i)] == 0 && !isOutput[std::size_t(i)]) {
            Warn(m_nodes[std::size_t(i)].line,
                 "warning: input " + Quoted(NameOf(i)) +
                     " is read by no gate; its BUFFER stands with the outputs");
        }
        buffer[std::size_t(i)] = AddNode(BUFFER, {i}, m_nodes[std::size_t(i)].line);
    }
    for (std::size_t v = std::size_t(m_inputCount); v < m_nodes.size(); ++v) {
        for (int& source : m_nodes[v].fanIn) {
            if (source < m_inputCount && buffer[std::size_t(source)] >= 0 &&
                int(v) != buffer[std::size_t(source)]) {
                source = buffer[std::size_t(source)];
            }
        }
    }
    for (int& node : driver) {
        if (node >= 0 && node < m_inputCount && buffer[std::size_t(node)] >= 0) {
            node = buffer[std::size_t(node)];
        }
    }
}

// The outputs in the netlist's order, each a gate that feeds none, then the gates that feed
// none and are no output.
std::vector<int> TBuilder::PlaceOutputs(const std::vector<int>& driver) {
    std::vector<int> fanOut(m_nodes.size(), 0);
    for (const TNode& node : m_nodes) {
        for (const int source : node.fanIn) {
            ++fanOut[std::size_t(source)];
        }
    }
    // A node that feeds gates, or stands for more than one output, gives each of its outputs a
    // BUFFER of its own.
    std::vector<int> listed(m_nodes.size(), 0);
    for (const int signal : m_netlist.outputs) {
        ++listed[std::size_t(driver[std::size_t(signal)])];
    }
    std::vector<char> claimed(m_nodes.size(), 0);
    std::vector<int> outputs;
    for (std::size_t k = 0; k < m_netlist.outputs.size(); ++k) {
        int node = driver[std::size_t(m_netlist.outputs[k])];
        if (listed[std::size_t(node)] > 1 || fanOut[std::size_t(node)] > 0) {
            ++fanOut[std::size_t(node)];
            node = AddNode(BUFFER, {node}, m_netlist.outputLines[k]);
            fanOut.push_back(0);
            claimed.push_back(0);
        }
        claimed[std::size_t(node)] = 1;
        outputs.push_back(node);
    }
    for (std::size_t v = std::size_t(m_inputCount); v < m_nodes.size(); ++v) {
        if (fanOut[v] == 0 && !claimed[v]) {
            if (m_nodes[v].signal >= 0) {
                Warn(m_nodes[v].line, "warning: " + Quoted(NameOf(int(v))) +
                                          " feeds no gate and is no output; it stands with "
                                          "the outputs");
            }
            outputs.push_back(int(v));
        }
    }
    return outputs;
}

void TBuilder::WarnOfLoops(const std::vector<TBackLink>& backLinks) {
    constexpr std::size_t kMostTold = 10;
    for (std::size_t i = 0; i < backLinks.size() && i < kMostTold; ++i) {
        const int node = backLinks[i].target;
        const std::string name = NameOf(node);
        Warn(m_nodes[std::size_t(node)].line,
             "warning: a loop of gates closes here" +
                 (name.empty() ? std::string() : " (at " + Quoted(name) + ")") +
                 "; it is imported as it is");
    }
    if (backLinks.size() > kMostTold) {
        Warn(m_nodes[std::size_t(backLinks[kMostTold].target)].line,
             "warning: and " + std::to_string(backLinks.size() - kMostTold) + " more loops");
    }
}

// The records, gates in reading order (by column, then from the top), each identifier one
// more than the last as the editor gives them, links in the order of their gates.
bool TBuilder::MakeRecords(const std::vector<int>& values, const TLayoutResult& layout,
                           TCircuit& circuit) {
    std::vector<int> gates;
    int inputLinks = 0;
    int gateLinks = 0;
    for (std::size_t v = std::size_t(m_inputCount); v < m_nodes.size(); ++v) {
        gates.push_back(int(v));
        for (const int source : m_nodes[v].fanIn) {
            ++(source < m_inputCount ? inputLinks : gateLinks);
        }
    }
    std::stable_sort(gates.begin(), gates.end(), [&](int a, int b) {
        const auto key = [&](int v) {
            return std::pair(layout.column[std::size_t(v)], layout.y[std::size_t(v)]);
        };
        return key(a) < key(b);
    });
    circuit.ReserveRecords(m_inputCount, int(gates.size()), inputLinks, gateLinks);
    std::vector<TGate*> records(m_nodes.size(), nullptr);
    for (int i = 0; i < m_inputCount; ++i) {
        TInput* input = circuit.AppendNewInput(values[std::size_t(i)]);
        if (!input) {
            return false;
        }
        input->m_id = i + 1;
        input->m_x = layout.x[std::size_t(i)];
        input->m_y = layout.y[std::size_t(i)];
        records[std::size_t(i)] = input;
    }
    int id = 0;
    for (const int v : gates) {
        TGate* gate = circuit.AppendNewGate(m_nodes[std::size_t(v)].kind);
        if (!gate) {
            return false;
        }
        gate->m_id = ++id;
        gate->m_x = layout.x[std::size_t(v)];
        gate->m_y = layout.y[std::size_t(v)];
        gate->m_inputCount = int(m_nodes[std::size_t(v)].fanIn.size());
        records[std::size_t(v)] = gate;
    }
    int inputLinkId = 0;
    int gateLinkId = 0;
    for (const int v : gates) {
        TGate* target = records[std::size_t(v)];
        for (const int source : m_nodes[std::size_t(v)].fanIn) {
            if (source < m_inputCount) {
                TInputLink* link = circuit.AppendNewInputLink(
                    static_cast<TInput*>(records[std::size_t(source)]), target);
                if (!link) {
                    return false;
                }
                link->m_id = ++inputLinkId;
            } else {
                TGateLink* link = circuit.AppendNewGateLink(records[std::size_t(source)], target);
                if (!link) {
                    return false;
                }
                link->m_id = ++gateLinkId;
            }
        }
    }
    circuit.LayoutLinkEnds();
    return true;
}

bool TBuilder::Build(const std::vector<int>& inputValues, TCircuit& circuit,
                     TNetlistFigures& figures) {
    std::vector<TNormalGate> normal;
    normal.reserve(m_netlist.gates.size());
    bool constant[2] = {false, false};
    for (const TNetGate& gate : m_netlist.gates) {
        normal.push_back(Normalised(gate));
        if (normal.back().kind < 0) {
            constant[normal.back().kind == kConstant1 ? 1 : 0] = true;
        }
    }
    std::vector<int> values;
    for (std::size_t i = 0; i < m_netlist.inputs.size(); ++i) {
        values.push_back(i < inputValues.size() ? inputValues[i] : kFalse);
        AddNode(INPUT, {}, m_netlist.inputLines[i], m_netlist.inputs[i]);
    }
    // Without primary inputs a constant can only be an input element of its value.
    if (m_netlist.inputs.empty()) {
        for (int c = 0; c < 2; ++c) {
            if (constant[c]) {
                m_constantInput[c] = AddNode(INPUT, {}, 0);
                values.push_back(c);
            }
        }
    }
    m_inputCount = int(m_nodes.size());
    std::vector<int> top;
    for (const TNetGate& gate : m_netlist.gates) {
        top.push_back(AddNode(BUFFER, {}, gate.line, gate.output));
    }
    for (int c = 0; c < 2 && m_netlist.inputs.empty(); ++c) {
        if (constant[c]) {
            const auto first = std::find_if(normal.begin(), normal.end(), [&](const auto& g) {
                return g.kind == (c == 1 ? kConstant1 : kConstant0);
            });
            const int line = m_netlist.gates[std::size_t(first - normal.begin())].line;
            m_nodes[std::size_t(m_constantInput[c])].line = line;
            Warn(line, std::string("warning: the netlist has no inputs, so the constant ") +
                           (c == 1 ? "1" : "0") + " is an input element set to " +
                           (c == 1 ? "TRUE" : "FALSE"));
        }
    }
    // The node that drives each signal.
    std::vector<int> driver(m_netlist.names.size(), -1);
    for (std::size_t i = 0; i < m_netlist.inputs.size(); ++i) {
        driver[std::size_t(m_netlist.inputs[i])] = int(i);
    }
    for (std::size_t g = 0; g < m_netlist.gates.size(); ++g) {
        driver[std::size_t(m_netlist.gates[g].output)] = top[g];
    }
    MakeGates(normal, top, driver);
    BufferInputs(driver);
    TLayoutGraph graph;
    graph.inputCount = m_inputCount;
    graph.lastColumn = PlaceOutputs(driver);
    graph.fanIn.reserve(m_nodes.size());
    for (TNode& node : m_nodes) {
        graph.fanIn.push_back(std::move(node.fanIn));
    }
    const TLayoutResult layout = LayOutNetlist(graph);
    for (std::size_t v = 0; v < m_nodes.size(); ++v) {
        m_nodes[v].fanIn = std::move(graph.fanIn[v]);
    }
    WarnOfLoops(layout.backLinks);
    std::stable_sort(m_warnings.begin(), m_warnings.end(),
                     [](const auto& a, const auto& b) { return a.line < b.line; });

    figures.inputs = m_inputCount;
    figures.gates = int(m_nodes.size()) - m_inputCount;
    figures.columns = layout.columns;
    figures.crossings = layout.crossings;
    figures.width = layout.width;
    figures.height = layout.height;
    return MakeRecords(values, layout, circuit);
}

} // namespace

bool BuildNetlistCircuit(const TNetlist& netlist, const std::vector<int>& inputValues,
                         TCircuit& circuit, std::vector<TNetlistWarning>& warnings,
                         TNetlistFigures& figures) {
    TBuilder builder(netlist, warnings);
    return builder.Build(inputValues, circuit, figures);
}
