#pragma once

#include "TFileError.h"

#include <cstddef>
#include <string>
#include <string_view>

class TCircuit;
class TMappedFile;
struct TFlatCircuit;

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
// A text of kSplitFrom bytes or more is parsed in parts side by side, its sections each on a
// thread; one that does not parse so is parsed again in one pass, for its message. The reading
// with another such bound, so that tests may compare both ways on small texts.
inline constexpr std::size_t kSplitFrom = std::size_t(1) << 20;
int ReadCircuitSplitFrom(std::string_view text, TCircuit& circuit, TFileError* error,
                         TLinkEnds ends, std::size_t splitFrom);
// LoadFromFile's reading, with the file mapped rather than copied: the same circuit and the
// same messages; a file cut short by another program while it is read could not be read.
int LoadMappedFromFile(TCircuit& circuit, const std::string& path, TFileError* error = nullptr);

// Reads .vtx text into the flat form of a circuit (TFlatCircuit.h), for the commands that
// never draw, save or edit it: the same files are read, with the same elements and links, and
// a text that is not a well-formed circuit file gets the same message. 1 when read; 0 with
// `error` set and the circuit left empty otherwise. A text of `splitFrom` bytes or more is
// scanned in parts side by side.
inline constexpr std::size_t kFlatSplitFrom = std::size_t(1) << 20;
int ReadFlatCircuit(std::string_view text, TFlatCircuit& circuit, TFileError* error = nullptr,
                    std::size_t splitFrom = kFlatSplitFrom);
// The same for the file at the path, which is mapped rather than copied; `error` names the
// path too, as LoadFromFile's does.
int LoadFlatFromFile(const std::string& path, TFlatCircuit& circuit, TFileError* error = nullptr);
// The same for the bytes of the file at the path, mapped already. A file cut short meanwhile by
// another program is not read: `error` says it could not be read, as a read that fails says.
int ReadFlatFromMapping(const std::string& path, const TMappedFile& file, TFlatCircuit& circuit,
                        TFileError* error = nullptr);
