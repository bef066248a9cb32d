#pragma once

#include "CircuitBuilder.h"
#include "FileBytes.h"
#include "TCircuit.h"
#include "TTempFolder.h"

#include <functional>
#include <string>

// One TRUE input feeding a NOT gate that feeds a BUFFER gate, link ends laid out.
void BuildBufferExample(TCircuit& circuit);
// The circuit of after-deletions.vtx, reached the way the editor reaches it: identifiers no
// longer follow list positions, and links of one family share identifiers.
void BuildAfterDeletions(TCircuit& circuit);

// Same records in the same order: identifiers, places, values, kinds, input counts, the
// list positions of every link's ends and every link's points.
void ExpectSameCircuit(const TCircuit& expected, const TCircuit& actual);
void ExpectEmpty(const TCircuit& circuit);

// The path of a fixture in tests/data.
std::string TestDataPath(const std::string& name);
// The text with every LF turned into CR LF.
std::string WithCrLf(const std::string& text);

// Runs the save with files limited to 64 bytes, so that its write fails part way as on a full
// disk, and then lifts the limit again; the save's result. The limit would hold for the whole
// program, so this belongs in a child process (a death test). What SIGXFSZ does is the
// caller's choice.
int WithTinyFileSizeLimit(const std::function<int()>& save);
