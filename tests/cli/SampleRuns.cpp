#include "SampleRuns.h"

#include <cctype>

namespace {

const char* const kFaultsReport =
    "The following 004 errors have been detected in the current logical circuit\n"
    "The logical gate AND with ID number 001 has only one input\n"
    "The logical gate NOT with ID number 002\n"
    "The logical input FALSE with ID number 002 is not connected to a logical gate\n"
    "The logical input TRUE  with ID number 001 is not connected to a logical gate\n";

} // namespace

const std::vector<TSampleRun>& SampleRuns() {
    static const std::vector<TSampleRun> runs = {
        // TRUE -> NOT -> BUFFER.
        {"buffer.vtx", "check", "No errors\n", 0},
        {"buffer.vtx", "run", "gate 1 NOT FALSE\ngate 2 BUFFER FALSE\n", 0},
        {"buffer.vtx", "step", "step 1 gate 1 NOT FALSE\nstep 2 gate 2 BUFFER FALSE\n", 0},

        // A = B = TRUE, spread by two buffers: sum (XOR) FALSE, carry (AND) TRUE. Both
        // buffers are ready at once, the later one goes first.
        {"half-adder.vtx", "check", "No errors\n", 0},
        {"half-adder.vtx", "run",
         "gate 1 BUFFER TRUE\ngate 2 BUFFER TRUE\ngate 3 XOR FALSE\ngate 4 AND TRUE\n", 0},
        {"half-adder.vtx", "step",
         "step 1 gate 2 BUFFER TRUE\nstep 2 gate 1 BUFFER TRUE\nstep 3 gate 4 AND TRUE\n"
         "step 4 gate 3 XOR FALSE\n",
         0},

        // 1 + 0 + 1: sum (gate 6) FALSE, carry (gate 8) TRUE.
        {"full-adder.vtx", "check", "No errors\n", 0},
        {"full-adder.vtx", "run",
         "gate 1 BUFFER TRUE\ngate 2 BUFFER FALSE\ngate 3 BUFFER TRUE\ngate 4 XOR TRUE\n"
         "gate 5 AND FALSE\ngate 6 XOR FALSE\ngate 7 AND TRUE\ngate 8 OR TRUE\n",
         0},
        {"full-adder.vtx", "step",
         "step 1 gate 3 BUFFER TRUE\nstep 2 gate 2 BUFFER FALSE\nstep 3 gate 1 BUFFER TRUE\n"
         "step 4 gate 5 AND FALSE\nstep 5 gate 4 XOR TRUE\nstep 6 gate 7 AND TRUE\n"
         "step 7 gate 8 OR TRUE\nstep 8 gate 6 XOR FALSE\n",
         0},

        // A faulty circuit: run and step report the check and evaluate nothing.
        {"faults.vtx", "check", kFaultsReport, 1},
        {"faults.vtx", "run", kFaultsReport, 1},
        {"faults.vtx", "step", kFaultsReport, 1},

        // Gates 1 -> 2 -> 3 -> 1 wait on each other for ever; gate 4 stands apart.
        {"loop.vtx", "check", "No errors\n", 0},
        {"loop.vtx", "run",
         "gate 1 AND UNKNOWN\ngate 2 BUFFER UNKNOWN\ngate 3 NOT UNKNOWN\ngate 4 NOT TRUE\n", 3},
        {"loop.vtx", "step", "step 1 gate 4 NOT TRUE\n", 3},

        // One gate of each kind, each fed by input elements only.
        {"all-gates.vtx", "check", "No errors\n", 0},
        {"all-gates.vtx", "run",
         "gate 1 AND TRUE\ngate 2 OR FALSE\ngate 3 NAND TRUE\ngate 4 NOR TRUE\n"
         "gate 5 NOT FALSE\ngate 6 XOR TRUE\ngate 7 BUFFER FALSE\ngate 8 EQUIVALENCE TRUE\n",
         0},
        {"all-gates.vtx", "step",
         "step 1 gate 8 EQUIVALENCE TRUE\nstep 2 gate 7 BUFFER FALSE\nstep 3 gate 6 XOR TRUE\n"
         "step 4 gate 5 NOT FALSE\nstep 5 gate 4 NOR TRUE\nstep 6 gate 3 NAND TRUE\n"
         "step 7 gate 2 OR FALSE\nstep 8 gate 1 AND TRUE\n",
         0},
    };
    return runs;
}

std::string SampleRunName(const TSampleRun& run) {
    std::string name = run.sample.substr(0, run.sample.rfind('.')) + "_" + run.command;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}
