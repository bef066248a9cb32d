#pragma once

#include "TCircuit.h"

#include <string>
#include <vector>

// Circuits built the way the editor builds them: elements get their identifiers from the
// circuit, and every link raises its target's input count.
TInput* PlaceInput(TCircuit& circuit, int value, int x, int y);
TGate* PlaceGate(TCircuit& circuit, int kind, int x, int y);
TInputLink* Link(TCircuit& circuit, TInput* source, TGate* target);
TGateLink* Link(TCircuit& circuit, TGate* source, TGate* target);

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
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
// The text with every LF turned into CR LF.
std::string WithCrLf(const std::string& text);

// A new empty folder, removed with everything in it at the end of the test.
class TTempFolder {
public:
    TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;
    ~TTempFolder();

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }
    // The names in the folder, sorted.
    std::vector<std::string> Listing() const;

private:
    std::string m_path;
};
