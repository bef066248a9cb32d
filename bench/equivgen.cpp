// equivgen: writes circuits with known equivalence answers, and converts them to and from the
// bench format that logic synthesis tools read, for timing equiv beside them.
//   equivgen adder BITS xor|nand OUT.vtx     ripple-carry adder, XOR/AND/OR or NAND only
//   equivgen multiplier BITS OUT.vtx         array multiplier
//   equivgen rewrite IN.vtx SEED OUT.vtx     every gate rebuilt of other kinds
//   equivgen change IN.vtx SEED OUT.vtx      one gate's kind changed
//   equivgen tobench IN.vtx OUT.bench
//   equivgen frombench IN.bench OUT.vtx
#include "CircuitFile.h"
#include "EquivCircuits.h"
#include "FileIo.h"
#include "TCircuit.h"
#include "TFileError.h"

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

int Usage() {
    std::cerr << "usage: equivgen adder BITS xor|nand OUT.vtx | multiplier BITS OUT.vtx |\n"
                 "       rewrite IN.vtx SEED OUT.vtx | change IN.vtx SEED OUT.vtx |\n"
                 "       tobench IN.vtx OUT.bench | frombench IN.bench OUT.vtx\n";
    return 2;
}

int Save(const TCircuit& circuit, const std::string& path) {
    TFileError error;
    if (SaveToFile(circuit, path, &error) != 1) {
        std::cerr << error.Text() << '\n';
        return 1;
    }
    return 0;
}

bool Read(TCircuit& circuit, const std::string& path) {
    TFileError error;
    if (LoadFromFile(circuit, path, &error) != 1) {
        std::cerr << error.Text() << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    const auto number = [&](int i) { return int(std::strtol(argv[i], nullptr, 10)); };
    if (command == "adder" && argc == 5) {
        const std::string style = argv[3];
        if (style != "xor" && style != "nand") {
            return Usage();
        }
        return Save(*RippleCarryAdder(number(2), style == "xor" ? TAdderStyle::XorAndOr
                                                                : TAdderStyle::NandOnly),
                    argv[4]);
    }
    if (command == "multiplier" && argc == 4) {
        return Save(*ArrayMultiplier(number(2)), argv[3]);
    }
    if ((command == "rewrite" || command == "change") && argc == 5) {
        TCircuit circuit;
        if (!Read(circuit, argv[2])) {
            return 1;
        }
        const unsigned seed = unsigned(number(3));
        return Save(command == "rewrite" ? *Rewritten(circuit, seed)
                                         : *WithOneGateChanged(circuit, seed),
                    argv[4]);
    }
    if (command == "tobench" && argc == 4) {
        TCircuit circuit;
        TFileError error;
        if (!Read(circuit, argv[2])) {
            return 1;
        }
        if (ReplaceFile(argv[3], ToBench(circuit), &error) != 1) {
            std::cerr << error.Text() << '\n';
            return 1;
        }
        return 0;
    }
    if (command == "frombench" && argc == 4) {
        std::string text;
        std::string problem;
        TFileError error;
        if (ReadWholeFile(argv[2], text, &error) != 1) {
            std::cerr << error.Text() << '\n';
            return 1;
        }
        const auto circuit = FromBench(text, problem);
        if (!circuit) {
            std::cerr << argv[2] << ": " << problem << '\n';
            return 1;
        }
        return Save(*circuit, argv[3]);
    }
    return Usage();
}
