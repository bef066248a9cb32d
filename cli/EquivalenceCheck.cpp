#include "EquivalenceCheck.h"

#include "GateKind.h"
#include "TAig.h"
#include "TEvaluationOrder.h"

#include <cadical.hpp>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <unordered_map>

namespace {

using TWord = TWordEvaluator::TWord;
using TLit = TAig::TLit;
using TClock = std::chrono::steady_clock;
using TVerdict = TEquivalenceAnswer::TVerdict;

constexpr int kRowsPerWord = 64;
// Every row is tried when that takes no more word operations than this (a few milliseconds,
// about what the solver needs to start), and the inputs are few enough for a row number.
constexpr double kRowBudget = double(1 << 21);
constexpr std::size_t kLargestRowInputs = 24;
// Random rows simulated before the solver is asked anything, in words of 64.
constexpr int kRandomWords = 512;
// How hard the solver tries on one pair of inner signals before the pair is left unmerged.
constexpr int kInnerConflicts = 1000;

// What a side's gates are made of: its evaluator, or its order of evaluation.
const TWordEvaluator& GraphOf(const TEquivalenceSide& side) {
    return *side.evaluator;
}
const TEvaluationOrder& GraphOf(const TOrderedSide& side) {
    return *side.order;
}

// Whether the output pair differs in whether the gates get a value: then they differ in every
// row.
template <class TSide> bool KnownDiffers(const TSide& a, const TSide& b, std::size_t i) {
    return GraphOf(a).IsKnown(a.outputs[i]) != GraphOf(b).IsKnown(b.outputs[i]);
}

TEquivalenceAnswer Differ(std::vector<char> assignment) {
    return TEquivalenceAnswer{TVerdict::Differ, std::move(assignment)};
}

TEquivalenceAnswer CompareRows(const TEquivalenceSide& a, const TEquivalenceSide& b) {
    const std::size_t count = a.variables.size();
    std::vector<TWord> wordsA(std::size_t(a.evaluator->InputCount()), 0);
    std::vector<TWord> wordsB(std::size_t(b.evaluator->InputCount()), 0);
    const std::uint64_t rows = std::uint64_t(1) << count;
    for (std::uint64_t first = 0; first < rows; first += kRowsPerWord) {
        for (std::size_t i = 0; i < count; ++i) {
            const TWord word = RowWord(int(i), int(count), first);
            wordsA[std::size_t(a.variables[i])] = word;
            wordsB[std::size_t(b.variables[i])] = word;
        }
        a.evaluator->Evaluate(wordsA);
        b.evaluator->Evaluate(wordsB);
        const std::uint64_t left = rows - first;
        const TWord valid = left >= kRowsPerWord ? ~TWord(0) : (TWord(1) << left) - 1;
        TWord differing = 0;
        for (std::size_t i = 0; i < a.outputs.size(); ++i) {
            if (a.evaluator->IsKnown(a.outputs[i])) {
                differing |= a.evaluator->Value(a.outputs[i]) ^ b.evaluator->Value(b.outputs[i]);
            }
        }
        differing &= valid;
        if (differing != 0) {
            const std::uint64_t row = first + std::uint64_t(std::countr_zero(differing));
            std::vector<char> assignment(count);
            for (std::size_t i = 0; i < count; ++i) {
                assignment[i] = char((row >> (count - 1 - i)) & 1U);
            }
            return Differ(std::move(assignment));
        }
    }
    return {};
}

// A gate's function over its operands as the evaluator folds it (TWordEvaluator.cpp).
TLit GateLiteral(TAig& aig, int kind, const TLit* operands, int count) {
    const TLit first = operands[0];
    if (kind == BUFFER) {
        return first;
    }
    if (kind == NOT) {
        return TAig::Not(first);
    }
    if (count == 1) {
        return first;
    }
    TLit r = first;
    for (int i = 1; i < count; ++i) {
        if (kind == OR || kind == NOR) {
            r = aig.Or(r, operands[i]);
        } else if (kind == XOR || kind == EQUIVALENCE) {
            r = aig.Xor(r, operands[i]);
        } else {
            r = aig.And(r, operands[i]);
        }
    }
    const bool negated = kind == NAND || kind == NOR || kind == EQUIVALENCE;
    return negated ? TAig::Not(r) : r;
}

// Asks for the slots of the ANDs that GateLiteral makes after its first, each of which takes
// the one before as an operand: guessed as though each AND were new, which it mostly is in a
// circuit's own graph, so that all of them are on their way at once.
void PrefetchLaterAnds(const TAig& aig, int kind, const TLit* operands, int count) {
    if (count < 2 || kind == BUFFER || kind == NOT) {
        return;
    }
    const bool exclusive = kind == XOR || kind == EQUIVALENCE;
    TLit next = TLit(2 * aig.NodeCount());
    TLit r = operands[0];
    for (int i = 1; i < count; ++i) {
        const TLit operand = operands[i];
        if (exclusive) {
            if (i > 1) {
                aig.Prefetch(r, TAig::Not(operand));
                aig.Prefetch(TAig::Not(r), operand);
            }
            aig.Prefetch(TAig::Not(next), TAig::Not(next + 2));
            r = TAig::Not(next + 4);
            next += 6;
        } else {
            if (i > 1) {
                const bool either = kind == OR || kind == NOR;
                aig.Prefetch(either ? TAig::Not(r) : r, either ? TAig::Not(operand) : operand);
                r = either ? TAig::Not(next) : next;
            } else {
                r = kind == OR || kind == NOR ? TAig::Not(next) : next;
            }
            next += 2;
        }
    }
}

// How many AND nodes the gates of a circuit make at most.
template <class TGraph> std::size_t AndsOf(const TGraph& graph) {
    std::size_t ands = 0;
    for (const TWordEvaluator::TStep& step : graph.Steps()) {
        const std::size_t operands = std::size_t(step.operandCount - 1);
        const bool exclusive = step.kind == XOR || step.kind == EQUIVALENCE;
        ands += step.kind == BUFFER || step.kind == NOT ? 0 : exclusive ? 3 * operands : operands;
    }
    return ands;
}

// Every input element's and gate's literal in the graph (inputs first, then gates, as the
// evaluator numbers its words), the circuit's variables being the graph's inputs; gates that
// never get a value are left at FALSE (their outputs are compared apart).
// The first ANDs a gate's literal asks for, as GateLiteral folds it.
void PrefetchFirstAnds(const TAig& aig, int kind, int count, TLit x, TLit y) {
    if (count < 2 || kind == BUFFER || kind == NOT) {
        return;
    }
    if (kind == OR || kind == NOR) {
        aig.Prefetch(TAig::Not(x), TAig::Not(y));
    } else if (kind == XOR || kind == EQUIVALENCE) {
        aig.Prefetch(x, TAig::Not(y));
        aig.Prefetch(TAig::Not(x), y);
    } else {
        aig.Prefetch(x, y);
    }
}

template <class TGraph>
std::vector<TLit> AddGates(TAig& aig, const TGraph& graph, const std::vector<int>& variables) {
    std::vector<TLit> literals(std::size_t(graph.InputCount() + graph.GateCount()), TAig::kFalse);
    for (std::size_t i = 0; i < variables.size(); ++i) {
        literals[std::size_t(variables[i])] = aig.Input(int(i));
    }
    // Steps of a large circuit reach all over memory: a few steps ahead, their operands are
    // asked for, and ahead of that the literals they name, and then the first slots of the
    // graph's table they will look at, which a step rarely depends on so soon.
    constexpr std::size_t kAhead = 8;
    const std::vector<TWordEvaluator::TStep>& steps = graph.Steps();
    std::vector<TLit> operands;
    for (std::size_t s = 0; s < steps.size(); ++s) {
        if (s + 3 * kAhead < steps.size()) {
            __builtin_prefetch(graph.Operands(steps[s + 3 * kAhead]));
        }
        if (s + 2 * kAhead < steps.size()) {
            const TWordEvaluator::TStep& later = steps[s + 2 * kAhead];
            const int* from = graph.Operands(later);
            __builtin_prefetch(&literals[std::size_t(from[0])]);
            __builtin_prefetch(&literals[std::size_t(from[later.operandCount > 1 ? 1 : 0])]);
            __builtin_prefetch(&literals[std::size_t(later.target)], 1);
        }
        if (s + kAhead < steps.size()) {
            const TWordEvaluator::TStep& soon = steps[s + kAhead];
            const int* from = graph.Operands(soon);
            if (soon.operandCount > 1) {
                PrefetchFirstAnds(aig, soon.kind, soon.operandCount, literals[std::size_t(from[0])],
                                  literals[std::size_t(from[1])]);
            }
        }
        const TWordEvaluator::TStep& step = steps[s];
        const int* from = graph.Operands(step);
        operands.assign(std::size_t(step.operandCount), TAig::kFalse);
        for (int k = 0; k < step.operandCount; ++k) {
            operands[std::size_t(k)] = literals[std::size_t(from[k])];
        }
        PrefetchLaterAnds(aig, step.kind, operands.data(), step.operandCount);
        literals[std::size_t(step.target)] =
            GateLiteral(aig, step.kind, operands.data(), step.operandCount);
    }
    return literals;
}

// The literals of a side's compared outputs, from its gates' literals.
template <class TSide>
std::vector<TLit> OutputLiterals(const TSide& side, const std::vector<TLit>& literals) {
    std::vector<TLit> outputs;
    outputs.reserve(side.outputs.size());
    for (const int gate : side.outputs) {
        outputs.push_back(literals[std::size_t(GraphOf(side).InputCount()) + std::size_t(gate)]);
    }
    return outputs;
}

// Stops the solver at the deadline.
class TDeadline : public CaDiCaL::Terminator {
public:
    explicit TDeadline(TClock::time_point end) : m_end(end) {}
    bool terminate() override { return TClock::now() >= m_end; }
    bool Passed() const { return TClock::now() >= m_end; }

private:
    TClock::time_point m_end;
};

// Proves or refutes the equality of signals of a graph with an incremental solver, whose
// variable k + 1 is node k; each node's clauses are given once, when a question first
// reaches it.
class TProver {
public:
    enum class TResult { Equal, Differ, Unknown };

    TProver(const TAig& aig, TDeadline& deadline)
        : m_aig(aig), m_given(std::size_t(aig.NodeCount()), 0) {
        m_solver.set("quiet", 1);
        // Clauses keep coming over old variables: none is eliminated.
        m_solver.set("elim", 0);
        m_solver.connect_terminator(&deadline);
        m_solver.add(-1);
        m_solver.add(0);
        m_given[0] = 1;
    }

    // Whether a and b are equal for every input; with Differ, `assignment` holds inputs that
    // tell them apart. A negative conflict limit is no limit.
    TResult Compare(TLit a, TLit b, int conflicts, std::vector<char>& assignment) {
        Give(a);
        Give(b);
        for (const bool aTrue : {true, false}) {
            if (conflicts >= 0) {
                m_solver.limit("conflicts", conflicts);
            }
            m_solver.assume(aTrue ? Variable(a) : -Variable(a));
            m_solver.assume(aTrue ? -Variable(b) : Variable(b));
            const int status = m_solver.solve();
            if (status == 10) {
                assignment.assign(std::size_t(m_aig.InputCount()), 0);
                for (int i = 0; i < m_aig.InputCount(); ++i) {
                    if (m_given[std::size_t(i) + 1] != 0) {
                        assignment[std::size_t(i)] = char(m_solver.val(i + 2) > 0);
                    }
                }
                return TResult::Differ;
            }
            if (status != 20) {
                return TResult::Unknown;
            }
        }
        // Known equal from now on, which helps later questions.
        m_solver.add(-Variable(a));
        m_solver.add(Variable(b));
        m_solver.add(0);
        m_solver.add(Variable(a));
        m_solver.add(-Variable(b));
        m_solver.add(0);
        return TResult::Equal;
    }

private:
    static int Variable(TLit lit) {
        const int v = TAig::NodeOf(lit) + 1;
        return TAig::IsNegated(lit) ? -v : v;
    }

    // The clauses of the node and of every node below it not given yet.
    void Give(TLit lit) {
        if (m_given.size() < std::size_t(m_aig.NodeCount())) {
            m_given.resize(std::size_t(m_aig.NodeCount()), 0);
        }
        m_stack.push_back(TAig::NodeOf(lit));
        while (!m_stack.empty()) {
            const int node = m_stack.back();
            if (m_given[std::size_t(node)] != 0) {
                m_stack.pop_back();
                continue;
            }
            if (!m_aig.IsAnd(node)) {
                m_given[std::size_t(node)] = 1;
                m_stack.pop_back();
                continue;
            }
            const TLit x = m_aig.Fanin0(node);
            const TLit y = m_aig.Fanin1(node);
            const bool ready = m_given[std::size_t(TAig::NodeOf(x))] != 0 &&
                               m_given[std::size_t(TAig::NodeOf(y))] != 0;
            if (!ready) {
                m_stack.push_back(TAig::NodeOf(x));
                m_stack.push_back(TAig::NodeOf(y));
                continue;
            }
            const int n = node + 1;
            m_solver.add(-n);
            m_solver.add(Variable(x));
            m_solver.add(0);
            m_solver.add(-n);
            m_solver.add(Variable(y));
            m_solver.add(0);
            m_solver.add(n);
            m_solver.add(-Variable(x));
            m_solver.add(-Variable(y));
            m_solver.add(0);
            m_given[std::size_t(node)] = 1;
            m_stack.pop_back();
        }
    }

    const TAig& m_aig;
    CaDiCaL::Solver m_solver;
    std::vector<char> m_given;
    std::vector<int> m_stack;
};

// Simulation of a graph, one word of 64 rows per node at a time.
void Simulate(const TAig& aig, std::vector<TWord>& words) {
    const auto value = [&](TLit lit) {
        const TWord w = words[std::size_t(TAig::NodeOf(lit))];
        return TAig::IsNegated(lit) ? ~w : w;
    };
    words[0] = 0;
    for (int node = aig.InputCount() + 1; node < aig.NodeCount(); ++node) {
        words[std::size_t(node)] = value(aig.Fanin0(node)) & value(aig.Fanin1(node));
    }
}

TWord LiteralWord(const std::vector<TWord>& words, TLit lit) {
    const TWord w = words[std::size_t(TAig::NodeOf(lit))];
    return TAig::IsNegated(lit) ? ~w : w;
}

std::uint64_t Mix(std::uint64_t hash, std::uint64_t word) {
    hash ^= word + 0x9E3779B97F4A7C15ULL + (hash << 6) + (hash >> 2);
    return hash * 0xBF58476D1CE4E5B9ULL;
}

// The sweep: nodes of the graph that rows cannot tell apart (up to negation) form classes,
// and each node is proved equal to the first of its class, in the graph's order, in a second
// graph built as the sweep goes where every node proved equal is replaced by that first one.
class TSweep {
public:
    TSweep(const TAig& aig, const std::vector<std::pair<TLit, TLit>>& pairs, TClock::time_point end)
        : m_aig(aig), m_pairs(pairs), m_deadline(end), m_merged(aig.InputCount()),
          m_prover(m_merged, m_deadline), m_hash(std::size_t(aig.NodeCount()), 0),
          m_phase(std::size_t(aig.NodeCount()), 0), m_first(std::size_t(aig.NodeCount()), -1),
          m_needed(std::size_t(aig.NodeCount()), 0), m_words(std::size_t(aig.NodeCount()), 0),
          m_seen(std::size_t(aig.NodeCount()), 0) {
        MarkNeeded();
    }

    TEquivalenceAnswer Run() {
        // The same rows on every run, so that an answer can be repeated.
        std::mt19937_64 random(20260101U); // NOLINT(cert-msc32-c,cert-msc51-cpp)
        for (int w = 0; w < kRandomWords; ++w) {
            for (int i = 0; i < m_aig.InputCount(); ++i) {
                m_words[std::size_t(i) + 1] = random();
            }
            if (Learn(w == 0)) {
                return Differ(m_assignment);
            }
        }
        FindClasses();
        for (int node = m_aig.InputCount() + 1; node < m_aig.NodeCount(); ++node) {
            if (m_needed[std::size_t(node)] == 0) {
                continue;
            }
            const TLit lit = m_merged.And(Mapped(m_aig.Fanin0(node)), Mapped(m_aig.Fanin1(node)));
            m_map[std::size_t(node)] = lit;
            if (Prove(node, random)) {
                return Differ(m_assignment);
            }
        }
        for (const auto& [x, y] : m_pairs) {
            const TLit mx = Mapped(x);
            const TLit my = Mapped(y);
            if (mx == my) {
                continue;
            }
            if (m_deadline.Passed()) {
                return TEquivalenceAnswer{TVerdict::Undecided, {}};
            }
            const auto result = m_prover.Compare(mx, my, -1, m_assignment);
            if (result == TProver::TResult::Differ) {
                return Differ(m_assignment);
            }
            if (result == TProver::TResult::Unknown) {
                return TEquivalenceAnswer{TVerdict::Undecided, {}};
            }
        }
        return {};
    }

private:
    // Only the nodes the compared outputs depend on are swept.
    void MarkNeeded() {
        std::vector<int> stack;
        for (const auto& [x, y] : m_pairs) {
            stack.push_back(TAig::NodeOf(x));
            stack.push_back(TAig::NodeOf(y));
        }
        while (!stack.empty()) {
            const int node = stack.back();
            stack.pop_back();
            if (m_needed[std::size_t(node)] != 0) {
                continue;
            }
            m_needed[std::size_t(node)] = 1;
            if (m_aig.IsAnd(node)) {
                stack.push_back(TAig::NodeOf(m_aig.Fanin0(node)));
                stack.push_back(TAig::NodeOf(m_aig.Fanin1(node)));
            }
        }
        for (int node = 0; node <= m_aig.InputCount(); ++node) {
            m_needed[std::size_t(node)] = 1;
        }
        m_map.assign(std::size_t(m_aig.NodeCount()), TAig::kFalse);
        for (int i = 0; i < m_aig.InputCount(); ++i) {
            m_map[std::size_t(i) + 1] = m_merged.Input(i);
        }
    }

    TLit Mapped(TLit lit) const { return m_map[std::size_t(TAig::NodeOf(lit))] ^ (lit & 1U); }

    // Simulates the input words now in m_words and folds the rows into every node's hash;
    // true when an output pair differs in one of them (m_assignment then holds the row).
    bool Learn(bool first) {
        Simulate(m_aig, m_words);
        for (int node = 0; node < m_aig.NodeCount(); ++node) {
            const TWord w = m_words[std::size_t(node)];
            if (first) {
                m_phase[std::size_t(node)] = char(w & 1U);
            }
            m_hash[std::size_t(node)] =
                Mix(m_hash[std::size_t(node)], m_phase[std::size_t(node)] != 0 ? ~w : w);
        }
        for (const auto& [x, y] : m_pairs) {
            const TWord differing = LiteralWord(m_words, x) ^ LiteralWord(m_words, y);
            if (differing != 0) {
                const int bit = std::countr_zero(differing);
                m_assignment.assign(std::size_t(m_aig.InputCount()), 0);
                for (int i = 0; i < m_aig.InputCount(); ++i) {
                    m_assignment[std::size_t(i)] = char((m_words[std::size_t(i) + 1] >> bit) & 1U);
                }
                return true;
            }
        }
        return false;
    }

    // Each needed node's first node with the same hash.
    void FindClasses() {
        std::unordered_map<std::uint64_t, int> firstOf;
        firstOf.reserve(std::size_t(m_aig.NodeCount()));
        for (int node = 0; node < m_aig.NodeCount(); ++node) {
            if (m_needed[std::size_t(node)] != 0) {
                m_first[std::size_t(node)] =
                    firstOf.try_emplace(m_hash[std::size_t(node)], node).first->second;
            }
        }
    }

    // Tries to merge the node with the first of its class; each row that refutes it refines
    // the classes. True when such a row tells the outputs apart.
    bool Prove(int node, std::mt19937_64& random) {
        while (!m_deadline.Passed()) {
            const int first = m_first[std::size_t(node)];
            if (first == node) {
                return false;
            }
            const TLit target =
                m_map[std::size_t(first)] ^
                TLit(m_phase[std::size_t(first)] != m_phase[std::size_t(node)] ? 1 : 0);
            const TLit lit = m_map[std::size_t(node)];
            if (target == lit) {
                return false;
            }
            std::vector<char> row;
            const auto result = m_prover.Compare(lit, target, kInnerConflicts, row);
            if (result == TProver::TResult::Equal) {
                m_map[std::size_t(node)] = target;
                return false;
            }
            if (result == TProver::TResult::Unknown) {
                return false;
            }
            // The row, and rows one input of the pair's away from it, which tend to split
            // other classes too.
            for (int i = 0; i < m_aig.InputCount(); ++i) {
                m_words[std::size_t(i) + 1] = row[std::size_t(i)] != 0 ? ~TWord(0) : 0;
            }
            const std::vector<int>& inputs = SomeInputsBelow(node, first);
            const std::size_t start = inputs.empty() ? 0 : random() % inputs.size();
            for (int bit = 1; bit < kRowsPerWord && !inputs.empty(); ++bit) {
                const int flipped = inputs[(start + std::size_t(bit)) % inputs.size()];
                m_words[std::size_t(flipped)] ^= TWord(1) << bit;
            }
            if (Learn(false)) {
                return true;
            }
            Refine(node);
        }
        return false;
    }

    // Up to a word's worth of the input nodes that x or y depends on.
    const std::vector<int>& SomeInputsBelow(int x, int y) {
        ++m_stamp;
        m_inputs.clear();
        m_stack.assign({x, y});
        while (!m_stack.empty() && m_inputs.size() < std::size_t(kRowsPerWord)) {
            const int node = m_stack.back();
            m_stack.pop_back();
            if (m_seen[std::size_t(node)] == m_stamp) {
                continue;
            }
            m_seen[std::size_t(node)] = m_stamp;
            if (m_aig.IsAnd(node)) {
                m_stack.push_back(TAig::NodeOf(m_aig.Fanin0(node)));
                m_stack.push_back(TAig::NodeOf(m_aig.Fanin1(node)));
            } else if (node != 0) {
                m_inputs.push_back(node);
            }
        }
        return m_inputs;
    }

    TWord Normal(int node) const {
        const TWord w = m_words[std::size_t(node)];
        return m_phase[std::size_t(node)] != 0 ? ~w : w;
    }

    // Splits the classes of the nodes from `from` on by the rows just simulated: a node stays
    // with the first of its class where their rows agree, and otherwise goes with the first
    // node of its class with the same rows, which is `from` or after it.
    void Refine(int from) {
        m_split.clear();
        for (int node = from; node < m_aig.NodeCount(); ++node) {
            const int first = m_first[std::size_t(node)];
            if (first < 0 || first == node || Normal(node) == Normal(first)) {
                continue;
            }
            const std::uint64_t key = Mix(std::uint64_t(first), Normal(node));
            m_first[std::size_t(node)] = m_split.try_emplace(key, node).first->second;
        }
    }

    const TAig& m_aig;
    const std::vector<std::pair<TLit, TLit>>& m_pairs;
    TDeadline m_deadline;
    TAig m_merged;
    TProver m_prover;
    std::vector<std::uint64_t> m_hash;
    std::vector<char> m_phase; // each node's value in the first row
    std::vector<int> m_first;
    std::vector<char> m_needed;
    std::vector<TLit> m_map; // each node's literal in m_merged
    std::vector<TWord> m_words;
    std::vector<char> m_assignment;
    std::unordered_map<std::uint64_t, int> m_split;
    std::vector<int> m_seen; // m_stamp where a walk has been
    int m_stamp = 0;
    std::vector<int> m_inputs;
    std::vector<int> m_stack;
};

// The literals of side B's compared outputs in the graph, B's own graph being made again in it
// node by node. The nodes map one to one, so each AND is found, folded or made just as when
// B's gates are made in the graph, in the same order.
template <class TSide>
std::vector<TLit> MergedOutputs(TAig& aig, const TStartedGraph& own, const TSide& b) {
    const TAig& from = own.aig;
    std::vector<int> indexAt(std::size_t(GraphOf(b).InputCount()), -1);
    for (std::size_t i = 0; i < b.variables.size(); ++i) {
        indexAt[std::size_t(b.variables[i])] = int(i);
    }
    std::vector<TLit> map(std::size_t(from.NodeCount()), TAig::kFalse);
    for (int i = 0; i < from.InputCount(); ++i) {
        map[std::size_t(i) + 1] = aig.Input(indexAt[std::size_t(own.variables[std::size_t(i)])]);
    }
    const auto mapped = [&](TLit lit) { return map[std::size_t(TAig::NodeOf(lit))] ^ (lit & 1U); };
    // Where B repeats what the graph holds, its nodes map to the graph's in a run: the node
    // after the last one found is looked at first, which is found in the table anyway when it
    // has these operands (a node is the only one with its operands), and costs no search.
    // Otherwise the table is searched, with the slot of a node a few ahead asked for early.
    constexpr int kAhead = 8;
    int guess = 0;
    for (int node = from.InputCount() + 1; node < from.NodeCount(); ++node) {
        const TLit x = mapped(from.Fanin0(node));
        const TLit y = mapped(from.Fanin1(node));
        const TLit low = std::min(x, y);
        const TLit high = std::max(x, y);
        ++guess;
        if (low > TAig::kTrue && TAig::NodeOf(low) != TAig::NodeOf(high) && aig.IsAnd(guess) &&
            guess < aig.NodeCount() && aig.Fanin0(guess) == low && aig.Fanin1(guess) == high) {
            map[std::size_t(node)] = TLit(2 * guess);
            continue;
        }
        if (node + kAhead < from.NodeCount()) {
            aig.Prefetch(mapped(from.Fanin0(node + kAhead)), mapped(from.Fanin1(node + kAhead)));
        }
        const TLit lit = aig.And(x, y);
        map[std::size_t(node)] = lit;
        guess = TAig::NodeOf(lit);
    }
    std::vector<TLit> outputs = OutputLiterals(b, own.literals);
    for (TLit& lit : outputs) {
        lit = mapped(lit);
    }
    return outputs;
}

// The graph of both sides, with what was begun of it apart: A's part when `startedA` holds
// it (with A's variables), B's own graph when `startedB` does.
template <class TSide>
TEquivalenceAnswer CompareBySolver(const TSide& a, const TSide& b, double seconds,
                                   TStartedGraph* startedA = nullptr,
                                   const TStartedGraph* startedB = nullptr) {
    const auto end = TClock::now() + std::chrono::duration_cast<TClock::duration>(
                                         std::chrono::duration<double>(seconds));
    TStartedGraph own;
    if (startedA == nullptr || startedA->variables != a.variables) {
        own = StartGraph(GraphOf(a), a.variables);
        startedA = &own;
    }
    TAig& aig = startedA->aig;
    const std::vector<TLit> outputsA = OutputLiterals(a, startedA->literals);
    const std::vector<TLit> outputsB =
        startedB != nullptr ? MergedOutputs(aig, *startedB, b)
                            : OutputLiterals(b, AddGates(aig, GraphOf(b), b.variables));
    std::vector<std::pair<TLit, TLit>> pairs;
    for (std::size_t i = 0; i < outputsA.size(); ++i) {
        if (GraphOf(a).IsKnown(a.outputs[i]) && outputsA[i] != outputsB[i]) {
            pairs.emplace_back(outputsA[i], outputsB[i]);
        }
    }
    if (pairs.empty()) {
        return {};
    }
    TSweep sweep(aig, pairs, end);
    return sweep.Run();
}

// Whether every row is to be tried: when asked, or when that takes little work.
template <class TSide> bool ByRows(const TSide& a, const TSide& b, TEquivalenceMethod method) {
    const std::size_t count = a.variables.size();
    const double work = double(GraphOf(a).Steps().size() + GraphOf(b).Steps().size() + 1) *
                        std::ldexp(1.0, int(count) - 6);
    return method == TEquivalenceMethod::Rows || (method == TEquivalenceMethod::Automatic &&
                                                  count <= kLargestRowInputs && work <= kRowBudget);
}

template <class TSide> bool AnyKnownDiffers(const TSide& a, const TSide& b) {
    for (std::size_t i = 0; i < a.outputs.size(); ++i) {
        if (KnownDiffers(a, b, i)) {
            return true;
        }
    }
    return false;
}

} // namespace

template <class TGraph>
TStartedGraph StartGraph(const TGraph& graph, const std::vector<int>& variables) {
    TStartedGraph started{TAig(int(variables.size())), {}, variables};
    started.aig.Reserve(AndsOf(graph));
    started.literals = AddGates(started.aig, graph, variables);
    return started;
}

template TStartedGraph StartGraph(const TWordEvaluator&, const std::vector<int>&);
template TStartedGraph StartGraph(const TEvaluationOrder&, const std::vector<int>&);

bool NeedsSolver(std::size_t variables) {
    return variables > kLargestRowInputs;
}

TEquivalenceAnswer CheckEquivalence(const TEquivalenceSide& a, const TEquivalenceSide& b,
                                    double seconds, TEquivalenceMethod method) {
    if (AnyKnownDiffers(a, b)) {
        return Differ(std::vector<char>(a.variables.size(), 0));
    }
    return ByRows(a, b, method) ? CompareRows(a, b) : CompareBySolver(a, b, seconds);
}

TEquivalenceAnswer CheckEquivalence(const TOrderedSide& a, const TOrderedSide& b, double seconds,
                                    TEquivalenceMethod method, TStartedGraph* startedWithA,
                                    const TStartedGraph* startedWithB) {
    if (AnyKnownDiffers(a, b)) {
        return Differ(std::vector<char>(a.variables.size(), 0));
    }
    if (!ByRows(a, b, method)) {
        return CompareBySolver(a, b, seconds, startedWithA, startedWithB);
    }
    TWordEvaluator evaluatorA(*a.circuit);
    TWordEvaluator evaluatorB(*b.circuit);
    return CompareRows(TEquivalenceSide{&evaluatorA, a.variables, a.outputs},
                       TEquivalenceSide{&evaluatorB, b.variables, b.outputs});
}
