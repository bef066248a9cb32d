/*
 * Builds a layered random netlist in memory, then writes it out as .bench text. Levels are made
 * one after another: each gate draws its inputs from up to three levels back, then signals of the
 * level just before that are still unread are offered to gates with room. Names, gates and read
 * counts sit in three tables indexed alike by level and place. The text comes last, because a
 * signal is known to be an output only when no later level can read it.
 */
#include "NetlistGenerator.h"

#include <algorithm>
#include <array>
#include <random>
#include <vector>

std::string GenerateBenchNetlist(unsigned seed, int gates) {
    std::mt19937 rng(seed);
    const int inputs = std::max(2, gates / 50);
    // Levels grow with size between the two limits: 1,000 gates give 4 levels of 250, 10,000 give
    // 8 of 1,250, and 100,000 give 80 of 1,250. A remainder of the division goes into one more,
    // shorter level.
    const int depth = std::clamp(gates / 1250, 4, 80);
    const int width = std::max(1, gates / depth);
    // Level 0 holds the primary inputs' signals.
    std::vector<std::vector<std::string>> levels(1);
    for (int i = 0; i < inputs; ++i) {
        levels[0].push_back("i" + std::to_string(i));
    }
    static constexpr std::array<const char*, 8> kKinds = {"NAND", "AND", "NOR",  "OR",
                                                          "NOT",  "XOR", "BUFF", "XNOR"};
    // Weights in the order of kKinds. They add up to 100, so each reads as a per cent.
    std::discrete_distribution<int> kind({30, 15, 15, 15, 12, 5, 3, 5});
    std::uniform_int_distribution<int> extra(0, 2);
    std::uniform_int_distribution<int> back(1, 3);
    std::normal_distribution<double> spread(0.0, 6.0);
    // Each gate's inputs as (level, index); a signal of the level before that no gate reads
    // is given to a gate beside it that has room, so that most signals are read.
    struct TGate {
        int kind;
        std::vector<std::pair<int, int>> inputs;
    };
    std::vector<std::vector<TGate>> gateLevels(1);
    std::vector<std::vector<int>> reads(1, std::vector<int>(std::size_t(inputs), 0));
    int made = 0;
    while (made < gates) {
        const int count = std::min(width, gates - made);
        const int before = int(levels.size()) - 1;
        std::vector<TGate> level;
        for (int g = 0; g < count; ++g) {
            const int k = kind(rng);
            const bool one = k == 4 || k == 6;
            // A gate that is not NOT or BUFF gets a third input one time in three.
            const int fanIn = one ? 1 : 2 + (extra(rng) == 0 ? 1 : 0);
            TGate gate{k, {}};
            for (int j = 0; j < fanIn; ++j) {
                // The first input from the level just before, the others some levels back.
                const int from = std::max(0, before + 1 - (j == 0 ? 1 : back(rng)));
                const int size = int(levels[std::size_t(from)].size());
                // The gate's relative place carried over to the source level: gate 125 of 250
                // reading a level of 20 signals centres on 10. The spread then moves the pick a
                // few places, and the clamp keeps it inside the level.
                const double centre = double(g) * double(size) / double(count);
                const int index = std::clamp(int(centre + spread(rng)), 0, size - 1);
                // A signal already picked is skipped, not drawn again, so a gate can end with
                // fewer inputs than fanIn.
                if (std::find(gate.inputs.begin(), gate.inputs.end(), std::pair(from, index)) ==
                    gate.inputs.end()) {
                    gate.inputs.emplace_back(from, index);
                    ++reads[std::size_t(from)][std::size_t(index)];
                }
            }
            if (!one && gate.inputs.size() < 2) {
                gate.kind = 4; // the same signal twice: a NOT of it
            }
            level.push_back(std::move(gate));
        }
        const int size = int(levels[std::size_t(before)].size());
        // Runs once the whole level has drawn its inputs, since only then is it known which
        // signals were left unread.
        for (int s = 0; s < size; ++s) {
            if (reads[std::size_t(before)][std::size_t(s)] != 0) {
                continue;
            }
            const int g = std::clamp(int(double(s) * count / size), 0, count - 1);
            TGate& gate = level[std::size_t(g)];
            // NOT and BUFF keep their single input, and other gates stop at four. A signal that
            // finds no room stays unread for now; one of the next two levels may still pick it.
            if (gate.kind != 4 && gate.kind != 6 && gate.inputs.size() < 4) {
                gate.inputs.emplace_back(before, s);
                ++reads[std::size_t(before)][std::size_t(s)];
            }
        }
        std::vector<std::string> names;
        for (int g = 0; g < count; ++g) {
            // Gates are numbered through all levels, so this must come before made is raised.
            names.push_back("n" + std::to_string(made + g));
        }
        made += count;
        levels.push_back(std::move(names));
        gateLevels.push_back(std::move(level));
        reads.emplace_back(std::size_t(count), 0);
    }
    std::string body;
    for (std::size_t l = 1; l < levels.size(); ++l) {
        for (std::size_t g = 0; g < levels[l].size(); ++g) {
            const TGate& gate = gateLevels[l][g];
            body += levels[l][g] + " = " + kKinds[std::size_t(gate.kind)] + "(";
            const char* separator = "";
            for (const auto& [from, index] : gate.inputs) {
                body += separator + levels[std::size_t(from)][std::size_t(index)];
                separator = ", ";
            }
            body += ")\n";
        }
    }
    std::string text =
        "# generated: " + std::to_string(gates) + " gates, seed " + std::to_string(seed) + "\n";
    for (const std::string& input : levels[0]) {
        text += "INPUT(" + input + ")\n";
    }
    for (std::size_t l = 1; l < levels.size(); ++l) {
        for (std::size_t g = 0; g < levels[l].size(); ++g) {
            // The last level has no readers, so all its gates are listed here. Unread primary
            // inputs are not, as the loop starts at level 1.
            if (reads[l][g] == 0) {
                text += "OUTPUT(" + levels[l][g] + ")\n";
            }
        }
    }
    return text + body;
}
