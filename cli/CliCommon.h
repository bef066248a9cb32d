#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class TCircuit;
struct TFlatCircuit;

// What the commands of voltrix-cli share.

// A command's own words, after its name.
using TArguments = std::vector<std::string>;

// Reads the circuit file; a file that cannot be read is reported on `err`.
bool Load(TCircuit& circuit, const std::string& path, std::ostream& err);
// The same for commands that never draw or save the circuit: its link ends are not laid out.
bool LoadForEvaluation(TCircuit& circuit, const std::string& path, std::ostream& err);

// The same into the flat form, for commands that only check, run or step the circuit.
bool LoadFlat(TFlatCircuit& circuit, const std::string& path, std::ostream& err);

// Compiles the circuit as the Compile command does; when it does not pass, prints what the
// Compile command would tell the user.
bool PassesCheck(TCircuit& circuit, std::ostream& out);
// The same check of the flat form, with the same words.
bool PassesCheck(const TFlatCircuit& circuit, std::ostream& out);

// Reports a wrong command line with the usage text; returns the exit status for it.
int UsageError(std::ostream& err, const std::string& reason);
