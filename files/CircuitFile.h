#pragma once

#include "CircuitReader.h"
#include "TFileError.h"

#include <iosfwd>
#include <string>

class TCircuit;

// Writes the circuit as a .vtx text to the path. The title line names the path. The file is
// written beside the target first and renamed over it only after a complete write, so a
// failed save leaves any previous file as it was. 1 when written, 0 on failure (`error`
// then says why).
int SaveToFile(const TCircuit& circuit, const std::string& path, TFileError* error = nullptr);

// Reads a .vtx file into a newly constructed, empty circuit and lays out the link ends.
// 1 when read; 0 when the file cannot be opened or is not a well-formed circuit file: the
// circuit is then left as it was (nothing is built) and `error` names the line and the fault.
int LoadFromFile(TCircuit& circuit, const std::string& path, TFileError* error = nullptr);
// The same, laying out the link ends or keeping the file's (see TLinkEnds).
int LoadFromFile(TCircuit& circuit, const std::string& path, TFileError* error, TLinkEnds ends);

// The writer on a stream, for tests and tools; `titlePath` is the path that the title line
// names. The reader on a text is ReadCircuit (CircuitReader.h).
void WriteCircuit(std::ostream& out, const TCircuit& circuit, const std::string& titlePath);
