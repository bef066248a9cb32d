#pragma once

#include <string>
#include <vector>

class TCircuit;

// The sentences that describe the faults of the circuit's last integrity check, one per
// entry, in table order ("The logical gate AND with ID number 003 has only one input").
std::vector<std::string> CompileErrorLines(const TCircuit& circuit);

// The same sentences in the order a sorted list shows them: whole lines compared character
// by character, ignoring case.
std::vector<std::string> SortedCompileErrorLines(const TCircuit& circuit);

// Identifiers, coordinates and counts as the user sees them: at least three digits.
std::string ThreeDigits(int number);
