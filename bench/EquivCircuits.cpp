/*
 * Builds gate networks on a page, derives others from them that compute the same function or have
 * one gate's kind swapped, and converts circuits to and from bench text. Each new circuit goes
 * through a TCircuitBuilder: the inputs are made first, then gates whose operands already exist,
 * and Finish hands the circuit over and ends the builder's use. Position matters as much as
 * wiring, because inputs and outputs are matched between circuits by page order. Rewritten and
 * WithOneGateChanged both replay a circuit through Copy and differ in the callback that makes each
 * gate. FromBench reads the whole text before it builds, so a signal may be used above its
 * definition.
 */
#include "EquivCircuits.h"

#include "GateKind.h"
#include "PageOrder.h"
#include "TCircuit.h"
#include "TWordEvaluator.h"

#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace {

// Gates fill a column of kColumnRows from the top and then start the next one to the right, so a
// large circuit grows in width while its height stays bounded.
constexpr int kTop = 100;
constexpr int kRowHeight = 40;
constexpr int kColumnWidth = 80;
constexpr int kColumnRows = 64;

} // namespace

// Each input and its buffer share a row, and rows go down with the index, so page order is index
// order. These buffers are not counted in m_placed or noted in m_feeding, which concern gates made
// through Gate.
TCircuitBuilder::TCircuitBuilder(int inputs) : m_circuit(std::make_unique<TCircuit>()) {
    for (int i = 0; i < inputs; ++i) {
        TInput* input = m_circuit->AddInput(std::make_unique<TInput>(kFalse));
        input->m_x = 100;
        input->m_y = kTop + kRowHeight * i;
        TGate* buffer = m_circuit->AddGate(std::make_unique<TGate>(BUFFER));
        buffer->m_x = 160;
        buffer->m_y = input->m_y;
        ++buffer->m_inputCount;
        m_circuit->AddInputLink(std::make_unique<TInputLink>(input, buffer));
        m_inputs.push_back(buffer);
    }
}

// Defined here, where TCircuit is a complete type: the header only declares it, and destroying the
// unique_ptr needs the full definition.
TCircuitBuilder::~TCircuitBuilder() = default;

// The operands must be gates of this builder, since the new links join them inside its circuit.
// Equal calls are not merged: each one places a new gate. The pointer returned is for wiring only,
// as the circuit owns the gate.
TGate* TCircuitBuilder::Gate(int kind, const std::vector<TGate*>& operands) {
    TGate* gate = m_circuit->AddGate(std::make_unique<TGate>(kind));
    // Gate number 130, counting from 0, gets column 130 / 64 = 2 and row 130 % 64 = 2, so x = 240
    // + 160 = 400 and y = 100 + 80 = 180.
    gate->m_x = 240 + kColumnWidth * (m_placed / kColumnRows);
    gate->m_y = kTop + kRowHeight * (m_placed % kColumnRows);
    ++m_placed;
    for (TGate* operand : operands) {
        m_feeding.insert(operand);
        // The count goes up once per link, so an operand listed twice, as in NAND(x, x), gives two
        // links and a count of 2.
        ++gate->m_inputCount;
        m_circuit->AddGateLink(std::make_unique<TGateLink>(operand, gate));
    }
    return gate;
}

// Moves the outputs from their grid places to a column right of every other gate, in the order
// given. The gates must be distinct, because one listed twice would keep only its last row. The
// circuit is moved out, so the builder must not be used afterwards.
std::unique_ptr<TCircuit> TCircuitBuilder::Finish(const std::vector<TGate*>& outputs) {
    // With 70 gates placed, the last stands in column 1 at x = 320 and the outputs go to 240 + 80
    // * 2 = 400.
    const int right = 240 + kColumnWidth * (m_placed / kColumnRows + 1);
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        outputs[k]->m_x = right;
        outputs[k]->m_y = kTop + kRowHeight * int(k);
    }
    // Comes after the outputs have moved, so that the link ends are laid out for the final
    // positions.
    m_circuit->LayoutLinkEnds();
    return std::move(m_circuit);
}

namespace {

struct TSum {
    TGate* sum;
    TGate* carry;
};

// Adds three bits. In the NAND form n1 and n5 are each used three times: twice to make an XOR and
// once for the carry, which is NOT n5 OR NOT n1, that is (half AND c) OR (x AND y). For x = y = 1
// and c = 0: n1 = 0, half = 0, n5 = 1, sum = 0 and carry = 1.
TSum FullAdd(TCircuitBuilder& b, TGate* x, TGate* y, TGate* c, TAdderStyle style) {
    if (style == TAdderStyle::NandOnly) {
        TGate* n1 = b.Gate(NAND, {x, y});
        TGate* half = b.Gate(NAND, {b.Gate(NAND, {x, n1}), b.Gate(NAND, {y, n1})});
        TGate* n5 = b.Gate(NAND, {half, c});
        TGate* sum = b.Gate(NAND, {b.Gate(NAND, {half, n5}), b.Gate(NAND, {c, n5})});
        return {sum, b.Gate(NAND, {n5, n1})};
    }
    TGate* half = b.Gate(XOR, {x, y});
    TGate* sum = b.Gate(XOR, {half, c});
    return {sum, b.Gate(OR, {b.Gate(AND, {x, y}), b.Gate(AND, {half, c})})};
}

// Adds two bits, for the places in the multiplier where a column has no third one.
TSum HalfAdd(TCircuitBuilder& b, TGate* x, TGate* y) {
    return {b.Gate(XOR, {x, y}), b.Gate(AND, {x, y})};
}

} // namespace

// For 2 bits the inputs are a0, a1, b0, b1 and the carry in at index 4, and the outputs are s0, s1
// and the carry out. Each sum gate feeds nothing and the last carry is not used again, as Finish
// requires.
std::unique_ptr<TCircuit> RippleCarryAdder(int bits, TAdderStyle style) {
    TCircuitBuilder b(2 * bits + 1);
    std::vector<TGate*> outputs;
    TGate* carry = b.Input(2 * bits);
    for (int i = 0; i < bits; ++i) {
        const TSum s = FullAdd(b, b.Input(i), b.Input(bits + i), carry, style);
        outputs.push_back(s.sum);
        carry = s.carry;
    }
    outputs.push_back(carry);
    return b.Finish(outputs);
}

// Keeps a running sum while adding one row of partial products at a time. After row i, acc[j] has
// weight i + j and top has weight i + bits. Needs at least 2 bits, since top gets a gate only when
// a second row is added.
std::unique_ptr<TCircuit> ArrayMultiplier(int bits) {
    TCircuitBuilder b(2 * bits);
    const auto product = [&](int row, int column) {
        return b.Gate(AND, {b.Input(column), b.Input(bits + row)});
    };
    std::vector<TGate*> outputs;
    std::vector<TGate*> acc;
    for (int j = 0; j < bits; ++j) {
        acc.push_back(product(0, j));
    }
    // The lowest bit of the running sum is final after each row, because the next row starts one
    // weight higher. It also feeds no later gate, so it can be an output.
    outputs.push_back(acc[0]);
    TGate* top = nullptr; // the bit above acc's last
    for (int i = 1; i < bits; ++i) {
        std::vector<TGate*> next(std::size_t(bits), nullptr);
        TGate* carry = nullptr;
        for (int j = 0; j < bits; ++j) {
            TGate* x = product(i, j);
            // Column j of row i has weight i + j, and acc still starts at weight i - 1, hence the
            // shift by one. The last column lines up with top, which is null during row 1.
            TGate* y = j + 1 < bits ? acc[std::size_t(j + 1)] : top;
            if (!y && !carry) {
                next[std::size_t(j)] = x;
                continue;
            }
            // Column 0 has no carry yet, and the last column of row 1 has no y, so those add two
            // bits; the others add three.
            const TSum s = !y || !carry ? HalfAdd(b, x, y ? y : carry)
                                        : FullAdd(b, x, y, carry, TAdderStyle::XorAndOr);
            next[std::size_t(j)] = s.sum;
            carry = s.carry;
        }
        acc = next;
        top = carry;
        outputs.push_back(acc[0]);
    }
    // The rows have given the low `bits` outputs, and the rest of acc and top give the high ones.
    // For 4 bits that is 4 + 3 + 1 = 8.
    outputs.insert(outputs.end(), acc.begin() + 1, acc.end());
    outputs.push_back(top);
    return b.Finish(outputs);
}

namespace {

// Makes the new network of one gate from its kind and its new operands.
using TRebuild = std::function<TGate*(TCircuitBuilder&, int kind, const std::vector<TGate*>&)>;

// A copy of the circuit through `rebuild`, gate by gate in evaluation order; the old gates'
// new counterparts by list position in `made`.
std::unique_ptr<TCircuit> Copy(const TCircuit& circuit, const TRebuild& rebuild,
                               std::vector<TGate*>* made = nullptr) {
    // The builder numbers its inputs in the old circuit's page order, so the copy's inputs pair
    // with the old ones.
    const std::vector<const TInput*> inputs = InputsInPageOrder(circuit);
    TCircuitBuilder b(int(inputs.size()));
    TWordEvaluator evaluator(circuit);
    // Indexed by the evaluator's own numbering: inputs first, then gates by list position. An
    // entry holds the new gate that carries the old signal.
    std::vector<TGate*> signals(std::size_t(evaluator.InputCount() + evaluator.GateCount()),
                                nullptr);
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        signals[std::size_t(evaluator.InputPosition(inputs[k]))] = b.Input(int(k));
    }
    std::vector<TGate*> operands;
    for (const TWordEvaluator::TStep& step : evaluator.Steps()) {
        operands.clear();
        for (int k = 0; k < step.operandCount; ++k) {
            // Steps come in evaluation order, so the entries read here have already been filled.
            operands.push_back(signals[std::size_t(evaluator.Operands(step)[k])]);
        }
        signals[std::size_t(step.target)] = rebuild(b, step.kind, operands);
    }
    std::vector<TGate*> outputs;
    // Taking the old sinks in page order keeps output k of the copy matched with output k of the
    // original, wherever the rebuilt gates were placed.
    for (const TGate* sink : SinkGatesInPageOrder(circuit)) {
        outputs.push_back(
            signals[std::size_t(evaluator.InputCount() + evaluator.GatePosition(sink))]);
    }
    if (made) {
        // Drops the input entries, so index i is the old gate at list position i. The pointers
        // stay valid as long as the returned circuit, which owns the gates.
        made->assign(signals.begin() + evaluator.InputCount(), signals.end());
    }
    return b.Finish(outputs);
}

std::vector<TGate*> Negated(TCircuitBuilder& b, const std::vector<TGate*>& operands) {
    std::vector<TGate*> negated;
    for (TGate* operand : operands) {
        negated.push_back(b.Gate(NOT, {operand}));
    }
    return negated;
}

// Two-input XOR in one of four ways.
TGate* RewrittenXor(TCircuitBuilder& b, TGate* x, TGate* y, unsigned choice) {
    // Case 1 for x = 1, y = 0: n = 1, the inner NANDs give 0 and 1, and the last gives 1. Braced
    // operands are evaluated left to right, so gates are placed in a fixed order.
    switch (choice % 4) {
    case 0:
        return b.Gate(XOR, {x, y});
    case 1: {
        TGate* n = b.Gate(NAND, {x, y});
        return b.Gate(NAND, {b.Gate(NAND, {x, n}), b.Gate(NAND, {y, n})});
    }
    case 2:
        return b.Gate(OR, {b.Gate(AND, {x, b.Gate(NOT, {y})}), b.Gate(AND, {b.Gate(NOT, {x}), y})});
    default:
        return b.Gate(NOT, {b.Gate(EQUIVALENCE, {x, y})});
    }
}

} // namespace

std::unique_ptr<TCircuit> Rewritten(const TCircuit& circuit, unsigned seed) {
    // The standard fixes this generator's sequence, so the same circuit and seed give the same
    // rewrite on each run.
    std::mt19937 random(seed);
    const TRebuild rebuild = [&](TCircuitBuilder& b, int kind,
                                 const std::vector<TGate*>& ops) -> TGate* {
        const unsigned choice = random() % 3;
        switch (kind) {
        case AND:
        case NAND:
        case OR:
        case NOR: {
            // AND is NOT NAND is NOR of the negations, and so on.
            static const std::map<int, std::pair<int, int>> kOthers = {
                {AND, {NAND, NOR}}, {NAND, {AND, OR}}, {OR, {NOR, NAND}}, {NOR, {OR, AND}}};
            // For AND, choice 1 gives NOT NAND(x, y) and choice 2 gives NOR(NOT x, NOT y); with x
            // = 1 and y = 0 both give 0, as AND does. The forms hold for more than two operands
            // too.
            const auto [dual, deMorgan] = kOthers.at(kind);
            return choice == 0   ? b.Gate(kind, ops)
                   : choice == 1 ? b.Gate(NOT, {b.Gate(dual, ops)})
                                 : b.Gate(deMorgan, Negated(b, ops));
        }
        case XOR:
        case EQUIVALENCE: {
            // Folds the operands from the left, drawing a form for each pair. EQUIVALENCE is taken
            // as the complement of the XOR of all operands, so the fold is shared and negated once
            // at the end, by a NOT or by NAND(r, r).
            TGate* r = ops[0];
            for (std::size_t k = 1; k < ops.size(); ++k) {
                r = RewrittenXor(b, r, ops[k], unsigned(random()));
            }
            return kind == XOR ? r
                               : b.Gate(choice == 0 ? NOT : NAND,
                                        choice == 0 ? std::vector{r} : std::vector{r, r});
        }
        case NOT:
            return choice == 0 ? b.Gate(NOT, ops)
                               : b.Gate(choice == 1 ? NAND : NOR, {ops[0], ops[0]});
        default:
            // Kinds not handled above are treated as a buffer: one BUFFER, two NOTs in a row, or
            // AND(x, x).
            return choice == 0   ? b.Gate(BUFFER, ops)
                   : choice == 1 ? b.Gate(NOT, {b.Gate(NOT, ops)})
                                 : b.Gate(AND, {ops[0], ops[0]});
        }
    };
    return Copy(circuit, rebuild);
}

// Copies gate for gate and then swaps one kind in the copy, leaving the argument untouched.
// Nothing here checks that the outputs then differ; a caller that expects a difference depends on
// the gate its seed picks.
std::unique_ptr<TCircuit> WithOneGateChanged(const TCircuit& circuit, unsigned seed) {
    const TRebuild same = [](TCircuitBuilder& b, int kind, const std::vector<TGate*>& ops) {
        return b.Gate(kind, ops);
    };
    std::vector<TGate*> made;
    auto copy = Copy(circuit, same, &made);
    std::vector<TGate*> candidates;
    for (TGate* gate : made) {
        if (gate) {
            candidates.push_back(gate);
        }
    }
    if (!candidates.empty()) {
        static const std::map<int, int> kSwapped = {
            {AND, OR},          {OR, AND},          {NAND, NOR},   {NOR, NAND},
            {XOR, EQUIVALENCE}, {EQUIVALENCE, XOR}, {NOT, BUFFER}, {BUFFER, NOT},
        };
        // The seed wraps round the number of gates: 777 among 500 takes index 277. The buffers
        // that the builder adds for its inputs are not candidates.
        TGate* gate = candidates[seed % candidates.size()];
        // Each kind swaps with one that takes the same number of operands, so links and input
        // counts stay right. A kind outside the table makes at() throw.
        gate->m_kind = kSwapped.at(gate->m_kind);
    }
    return copy;
}

std::string ToBench(const TCircuit& circuit) {
    TWordEvaluator evaluator(circuit);
    const auto name = [&](int operand) {
        if (operand < evaluator.InputCount()) {
            return "I" + std::to_string(circuit.Inputs().GetAt(operand)->m_id);
        }
        return "G" + std::to_string(circuit.Gates().GetAt(operand - evaluator.InputCount())->m_id);
    };
    std::ostringstream text;
    for (const TInput* input : InputsInPageOrder(circuit)) {
        text << "INPUT(I" << input->m_id << ")\n";
    }
    for (const TGate* sink : SinkGatesInPageOrder(circuit)) {
        text << "OUTPUT(G" << sink->m_id << ")\n";
    }
    for (const TWordEvaluator::TStep& step : evaluator.Steps()) {
        const int* operands = evaluator.Operands(step);
        const std::string target = name(step.target);
        const int kind = step.kind;
        // A gate with a single operand is written as BUFF unless its kind is NOT; FromBench reads
        // such gates the same way.
        if (kind == NOT || kind == BUFFER || step.operandCount == 1) {
            text << target << " = " << (kind == NOT ? "NOT(" : "BUFF(") << name(operands[0])
                 << ")\n";
            continue;
        }
        const char* word = kind == OR || kind == NOR            ? "OR"
                           : kind == XOR || kind == EQUIVALENCE ? "XOR"
                                                                : "AND";
        // The negation has to wait until the whole chain is done, since NAND(NAND(a, b), c) is not
        // NAND(a, b, c).
        const bool negated = kind == NAND || kind == NOR || kind == EQUIVALENCE;
        std::string last = name(operands[0]);
        for (int k = 1; k < step.operandCount; ++k) {
            // AND of a, b, c into G7 is written as G7_1 = AND(a, b), then G7 = AND(G7_1, c). NAND
            // writes G7_1 and G7_2 with AND, then G7 = NOT(G7_2).
            const bool final = k + 1 == step.operandCount && !negated;
            const std::string made = final ? target : target + "_" + std::to_string(k);
            text << made << " = " << word << '(' << last << ", " << name(operands[k]) << ")\n";
            last = made;
        }
        if (negated) {
            text << target << " = NOT(" << last << ")\n";
        }
    }
    return text.str();
}

std::unique_ptr<TCircuit> FromBench(const std::string& text, std::string& error) {
    struct TDefinition {
        int kind;
        std::vector<std::string> operands;
    };
    // Names are matched with their case, and both BUFF and BUF are accepted.
    static const std::map<std::string, int> kKinds = {
        {"AND", AND},          {"NAND", NAND}, {"OR", OR},       {"NOR", NOR},    {"XOR", XOR},
        {"XNOR", EQUIVALENCE}, {"NOT", NOT},   {"BUFF", BUFFER}, {"BUF", BUFFER},
    };
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
    std::unordered_map<std::string, TDefinition> definitions;
    std::map<std::string, bool> constants;
    std::istringstream lines(text);
    std::string line;
    const auto trimmed = [](std::string s) {
        const auto first = s.find_first_not_of(" \t\r");
        const auto last = s.find_last_not_of(" \t\r");
        return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
    };
    while (std::getline(lines, line)) {
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty()) {
            continue;
        }
        const auto equals = line.find('=');
        if (equals != std::string::npos) {
            // Constants, as gates of the first input that always give one value.
            const std::string right = trimmed(line.substr(equals + 1));
            // Tested before the parentheses are looked for, because a constant's line has none and
            // would be refused below.
            if (right == "vdd" || right == "gnd") {
                constants[trimmed(line.substr(0, equals))] = right == "vdd";
                continue;
            }
        }
        const auto open = line.find('(');
        const auto close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) {
            error = "not a bench line: " + line;
            return nullptr;
        }
        std::vector<std::string> operands;
        std::istringstream list(line.substr(open + 1, close - open - 1));
        for (std::string operand; std::getline(list, operand, ',');) {
            operands.push_back(trimmed(operand));
        }
        // Without an equals sign the line can only declare one input or one output.
        if (equals == std::string::npos) {
            const std::string word = trimmed(line.substr(0, open));
            if (operands.size() != 1 || (word != "INPUT" && word != "OUTPUT")) {
                error = "not a bench line: " + line;
                return nullptr;
            }
            (word == "INPUT" ? inputs : outputs).push_back(operands[0]);
            continue;
        }
        const auto kind = kKinds.find(trimmed(line.substr(equals + 1, open - equals - 1)));
        // Empty parentheses give no operands at all, so a gate such as AND() is refused here.
        if (kind == kKinds.end() || operands.empty()) {
            error = "not a gate this program has: " + line;
            return nullptr;
        }
        // A signal defined twice keeps its later definition.
        definitions[trimmed(line.substr(0, equals))] = TDefinition{kind->second, operands};
    }
    TCircuitBuilder b(int(inputs.size()));
    std::unordered_map<std::string, TGate*> made;
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        // Inputs count as made from the start, so the walk below stops at them, and an input's
        // name wins over a definition of the same name.
        made[inputs[k]] = b.Input(int(k));
    }

    // Each signal after its operands, without recursion (circuits can be deep).
    const auto make = [&](const std::string& signal) -> TGate* {
        // A signal stays on the stack until its operands are made. For g = AND(a, h) and h =
        // NOT(a) with input a: g finds a but not h and pushes h; h is built and popped; g is then
        // seen again and built.
        std::vector<std::string> stack{signal};
        while (!stack.empty()) {
            const std::string top = stack.back();
            if (made.count(top) != 0) {
                stack.pop_back();
                continue;
            }
            const auto constant = constants.find(top);
            if (constant != constants.end() && !inputs.empty()) {
                // XOR(x, x) is 0 and EQUIVALENCE(x, x) is 1 whatever x is. This needs an input to
                // hang on; without one the name falls through to the definitions.
                made[top] = b.Gate(constant->second ? EQUIVALENCE : XOR, {b.Input(0), b.Input(0)});
                stack.pop_back();
                continue;
            }
            const auto found = definitions.find(top);
            if (found == definitions.end() || stack.size() > definitions.size() + 1) {
                error = "signal " + top + " is not defined, or is on a loop";
                return nullptr;
            }
            std::vector<TGate*> operands;
            for (const std::string& operand : found->second.operands) {
                const auto it = made.find(operand);
                if (it == made.end()) {
                    stack.push_back(operand);
                } else {
                    operands.push_back(it->second);
                }
            }
            if (operands.size() == found->second.operands.size()) {
                const int kind =
                    operands.size() == 1 && found->second.kind != NOT ? BUFFER : found->second.kind;
                made[top] = b.Gate(kind, operands);
                stack.pop_back();
            }
        }
        return made[signal];
    };
    std::vector<TGate*> signals;
    // Only signals that some output depends on are built; other definitions in the text leave no
    // gate.
    for (const std::string& output : outputs) {
        signals.push_back(make(output));
        if (!signals.back()) {
            return nullptr;
        }
    }
    // An input that no output depends on any more still feeds a gate, as every input must:
    // x AND NOT x, ORed into the first output, which it leaves as it was.
    for (std::size_t k = 0; k < inputs.size() && !signals.empty(); ++k) {
        // An input that is itself an output feeds nothing yet, as the output buffers come later,
        // so it gets this network too. Each such input adds another OR on top of the first output.
        if (!b.Feeds(b.Input(int(k)))) {
            TGate* none = b.Gate(AND, {b.Input(int(k)), b.Gate(NOT, {b.Input(int(k))})});
            signals[0] = b.Gate(OR, {signals[0], none});
        }
    }
    std::vector<TGate*> sinks;
    for (TGate* signal : signals) {
        // A signal may feed other gates or be listed as an output twice, while Finish needs
        // distinct gates that feed nothing, so each output gets its own buffer.
        sinks.push_back(b.Gate(BUFFER, {signal}));
    }
    return b.Finish(sinks);
}
