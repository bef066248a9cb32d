#pragma once

#include "TFileError.h"

#include <string>

class TCircuit;

// Reads .vtx text into a newly constructed, empty circuit and lays out the link ends. 1 when
// read; 0 when the text is not a well-formed circuit file: the circuit is then left as it was
// (nothing is built) and `error` names the line and the fault.
int ReadCircuit(const std::string& text, TCircuit& circuit, TFileError* error = nullptr);
// The same for a text the reader may let go of: once the text is parsed, it is emptied before
// the circuit is built, so that a large file and its circuit are not held at once.
int ReadCircuit(std::string&& text, TCircuit& circuit, TFileError* error = nullptr);

// Whether a read lays out the link ends. Only drawing and saving look at them, so a program
// that does neither may keep the ends the file gives (AsStored): every value, count and
// message is the same either way.
enum class TLinkEnds { LaidOut, AsStored };
int ReadCircuit(std::string&& text, TCircuit& circuit, TFileError* error, TLinkEnds ends);
