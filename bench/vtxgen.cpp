// vtxgen SEED GATES OUT.vtx [PROFILE]: writes a generated random circuit, for benchmarks and
// for trying the editor on large circuits.
#include "CircuitFile.h"
#include "CircuitGenerator.h"
#include "TCircuit.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>

namespace {

// Checks the whole command line, then generates the circuit in memory and saves it, so wrong
// arguments never reach the generator or the output path. A wrong command line and a failed save
// both end with status 2.
constexpr int kMaxGates = 10'000'000;

void PrintUsage() {
    std::cerr << "usage: vtxgen SEED GATES OUT.vtx [PROFILE]\n"
                 "  SEED   a whole number from 0 to "
              << std::numeric_limits<unsigned>::max()
              << "\n"
                 "  GATES  the number of gates, from 0 to "
              << kMaxGates
              << "\n"
                 "  PROFILE  ordered (the default): half an input element per gate, links in\n"
                 "           gate order; shuffled: one input element and 2.6 links per gate,\n"
                 "           links in random order\n"
                 "  Writes a random valid circuit; the same arguments give the same file.\n";
}

// The whole text as a number from 0 to `largest`, or false.
bool ParseCount(const char* text, unsigned long largest, unsigned long& value) {
    // strtoul itself would skip blanks and accept a minus sign, wrapping the value round. Empty
    // text stops here too, since its first character is the terminator.
    if (*text < '0' || *text > '9') {
        return false; // no sign, no leading blanks
    }
    char* end = nullptr;
    // strtoul sets errno on overflow but never clears it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    value = std::strtoul(text, &end, 10);
    // "12x" fails because end stops at the x; 10000001 parses but exceeds kMaxGates. `value` is
    // overwritten even then.
    return errno == 0 && *end == '\0' && value <= largest;
}

bool ParseProfile(const char* text, TGeneratorProfile& profile) {
    if (std::strcmp(text, "ordered") == 0) {
        profile = TGeneratorProfile::Ordered;
        return true;
    }
    if (std::strcmp(text, "shuffled") == 0) {
        profile = TGeneratorProfile::Shuffled;
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    unsigned long seed = 0;
    unsigned long gates = 0;
    TGeneratorProfile profile = TGeneratorProfile::Ordered;
    // argc is tested first, so the argv entries read after it exist.
    if ((argc != 4 && argc != 5) ||
        !ParseCount(argv[1], std::numeric_limits<unsigned>::max(), seed) ||
        !ParseCount(argv[2], kMaxGates, gates) || (argc == 5 && !ParseProfile(argv[4], profile))) {
        PrintUsage();
        return 2;
    }
    // Both casts keep the value, given the limits checked above.
    const auto circuit = GenerateCircuit(unsigned(seed), int(gates), profile);
    TFileError error;
    if (!SaveToFile(*circuit, argv[3], &error)) {
        std::cerr << "vtxgen: " << error.Text() << "\n";
        return 2;
    }
    return 0;
}
