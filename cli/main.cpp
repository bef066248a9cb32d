// voltrix-cli: checks, runs, steps and rewrites circuit files from the command line.

#include "RunCli.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const int status = RunCli(args, std::cout, std::cerr);
    std::cout.flush();
    // A result that never reached its reader must not look like a success.
    if (!std::cout) {
        std::cerr << "voltrix-cli: could not write to standard output\n";
        return kCliBadFileOrUsage;
    }
    return status;
}
