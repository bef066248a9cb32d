// netlistgen SEED GATES OUT.bench: writes a generated random netlist, for the import benchmark
// and for trying import on large netlists.
#include "FileIo.h"
#include "NetlistGenerator.h"
#include "TFileError.h"

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: netlistgen SEED GATES OUT.bench\n";
        return 2;
    }
    const unsigned seed = unsigned(std::strtoul(argv[1], nullptr, 10));
    const int gates = std::atoi(argv[2]);
    if (gates < 1 || gates > 10'000'000) {
        std::cerr << "netlistgen: GATES is a number from 1 to 10000000\n";
        return 2;
    }
    TFileError error;
    if (ReplaceFile(argv[3], GenerateBenchNetlist(seed, gates), &error) != 1) {
        std::cerr << error.Text() << '\n';
        return 2;
    }
    return 0;
}
