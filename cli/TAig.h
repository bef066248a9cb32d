#pragma once

#include <cstdint>
#include <vector>

// A circuit as a graph of two-input AND nodes over inputs and the constant FALSE, each edge
// possibly negated: a literal is twice a node's number, plus 1 when negated. Node 0 is the
// constant, nodes 1 to InputCount() the inputs, the AND nodes follow in the order they were
// made, each after both its operands. Structurally identical ANDs are made once (hashed), and
// ANDs with a constant or with one operand twice fold away.
class TAig {
public:
    using TLit = std::uint32_t;
    static constexpr TLit kFalse = 0;
    static constexpr TLit kTrue = 1;

    explicit TAig(int inputCount);

    int InputCount() const { return m_inputCount; }
    int NodeCount() const { return int(m_fanins.size() / 2); }
    TLit Input(int index) const { return TLit(2 * (index + 1)); }
    bool IsAnd(int node) const { return node > m_inputCount; }
    // The operands of an AND node.
    TLit Fanin0(int node) const { return m_fanins[2 * std::size_t(node)]; }
    TLit Fanin1(int node) const { return m_fanins[2 * std::size_t(node) + 1]; }

    // Room for this many more AND nodes, so that making them moves nothing.
    void Reserve(std::size_t more);

    TLit And(TLit a, TLit b);
    // Gives back the table that finds made ANDs, for a graph that is only read from now on:
    // And must not be called any more.
    void ForgetTable();
    // Asks the memory for the slot that And(a, b) looks at first, ahead of the call.
    void Prefetch(TLit a, TLit b) const;
    TLit Or(TLit a, TLit b) { return Not(And(Not(a), Not(b))); }
    TLit Xor(TLit a, TLit b) { return Or(And(a, Not(b)), And(Not(a), b)); }

    static TLit Not(TLit lit) { return lit ^ 1U; }
    static int NodeOf(TLit lit) { return int(lit >> 1); }
    static bool IsNegated(TLit lit) { return (lit & 1U) != 0; }

private:
    // A made AND: its operands, so that a lookup reads no node, and its number; a slot with
    // node 0 is empty (node 0 is the constant, never an AND).
    struct TSlot {
        TLit a;
        TLit b;
        std::uint32_t node;
    };

    static bool Full(std::size_t ands, std::size_t slots);
    void Grow(std::size_t slots);

    int m_inputCount;
    std::vector<TLit> m_fanins; // two per node; zeros for the constant and the inputs
    // The AND nodes by the hash of their operands, open addressed; at most three quarters of
    // the slots are used.
    std::vector<TSlot> m_slots;
    std::size_t m_ands = 0;
};
