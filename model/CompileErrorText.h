#pragma once

#include <string>
#include <vector>

class TCircuit;

// The heading of the fault report, in its three pieces: the lead, the number of faults as
// three digits, the tail ("The following 003 errors have been detected in the current logical
// circuit"). A dialog shows the pieces in controls of their own.
inline constexpr const char* kCompileReportLead = "The following ";
inline constexpr const char* kCompileReportTail =
    "errors have been detected in the current logical circuit";

// The whole heading for that many faults, as one line.
std::string CompileReportHeading(int errorCount);

// The sentences that describe the faults of the circuit's last integrity check, one per
// entry, in table order ("The logical gate AND with ID number 003 has only one input").
std::vector<std::string> CompileErrorLines(const TCircuit& circuit);

// The same sentences in the order a sorted list shows them: whole lines compared character
// by character, ignoring case.
std::vector<std::string> SortedCompileErrorLines(const TCircuit& circuit);

// The sentence for a fault of the check: a gate's (code kWrongInputCount, with the number of
// links that end at it) or an input's that is not linked exactly once.
std::string GateFaultLine(int kind, int id, int inputCount, int code);
std::string InputFaultLine(int id, int value);
// Puts the sentences in the order a sorted list shows them: whole lines compared character by
// character, ignoring case.
void SortCompileErrorLines(std::vector<std::string>& lines);

// Identifiers, coordinates and counts as the user sees them: at least three digits.
std::string ThreeDigits(int number);
