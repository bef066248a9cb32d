#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class TCircuit;
class TGate;

// Arithmetic circuits and rewrites of them whose answers are known, for equivalence checks:
// inputs stand down the left edge in the order given, each feeding a buffer, and outputs
// down the right edge in the order given, so that page order pairs them.

// Builds a circuit gate by gate.
class TCircuitBuilder {
public:
    explicit TCircuitBuilder(int inputs);
    ~TCircuitBuilder();

    // The buffer that input `index` feeds.
    TGate* Input(int index) const { return m_inputs[std::size_t(index)]; }
    TGate* Gate(int kind, const std::vector<TGate*>& operands);
    // Whether the gate feeds another.
    bool Feeds(TGate* gate) const { return m_feeding.count(gate) != 0; }
    // The finished circuit, with these gates as its outputs from top to bottom (each must feed
    // no other gate).
    std::unique_ptr<TCircuit> Finish(const std::vector<TGate*>& outputs);

private:
    std::unique_ptr<TCircuit> m_circuit;
    std::vector<TGate*> m_inputs;
    std::unordered_set<TGate*> m_feeding;
    int m_placed = 0;
};

enum class TAdderStyle {
    XorAndOr, // each bit two XORs, two ANDs and an OR
    NandOnly, // each bit nine two-input NANDs
};

// a + b + carry in: inputs a0..a(n-1), b0..b(n-1), carry in; outputs the sum's n bits, then
// the carry out.
std::unique_ptr<TCircuit> RippleCarryAdder(int bits, TAdderStyle style);
// a * b by rows of partial products added with ripple-carry full adders: inputs a0..a(n-1),
// b0..b(n-1); outputs the product's 2n bits, lowest first.
std::unique_ptr<TCircuit> ArrayMultiplier(int bits);

// The same function built otherwise: every gate replaced by a network of other kinds (De
// Morgan's laws, XOR from NANDs, double negations), chosen at random by the seed.
std::unique_ptr<TCircuit> Rewritten(const TCircuit& circuit, unsigned seed);
// The same circuit with one gate's kind changed (AND and OR, NAND and NOR, XOR and
// EQUIVALENCE, NOT and BUFFER swap), the gate chosen by the seed.
std::unique_ptr<TCircuit> WithOneGateChanged(const TCircuit& circuit, unsigned seed);

// The circuit in the ISCAS bench format that logic synthesis tools read: inputs and outputs
// in page order, gates of two inputs.
std::string ToBench(const TCircuit& circuit);
// A circuit from that format (AND, NAND, OR, NOR, XOR, XNOR, NOT, BUFF), each output through
// a buffer of its own; nullptr with `error` set when the text is not such a circuit.
std::unique_ptr<TCircuit> FromBench(const std::string& text, std::string& error);
