/*
 * Saves by making the circuit's whole text before replacing the file, and loads by reading the
 * whole file before parsing it; running out of memory on either path becomes a return of 0.
 */
#include "CircuitFile.h"

#include "CircuitReader.h"
#include "CircuitText.h"
#include "FileIo.h"

#include <new>
#include <utility>

namespace {

int FailForMemory(TFileError* error, const std::string& path) {
    if (error) {
        error->path = path;
        error->line = 0;
        error->message = "there is not enough memory for the file";
    }
    return 0;
}

} // namespace

int SaveToFile(const TCircuit& circuit, const std::string& path, TFileError* error) {
    try {
        return ReplaceFile(path, CircuitText(circuit, path), error);
    } catch (const std::bad_alloc&) {
        return FailForMemory(error, path);
    }
}

int LoadFromFile(TCircuit& circuit, const std::string& path, TFileError* error) {
    return LoadFromFile(circuit, path, error, TLinkEnds::LaidOut);
}

int LoadFromFile(TCircuit& circuit, const std::string& path, TFileError* error, TLinkEnds ends) {
    try {
        std::string text;
        if (!ReadWholeFile(path, text, error)) {
            return 0;
        }
        // Moved, so that the reader can free the text once it is parsed, before the circuit is
        // built.
        if (!ReadCircuit(std::move(text), circuit, error, ends)) {
            if (error) {
                // The reader knows no path and clears this field, so it is filled in here.
                error->path = path;
            }
            return 0;
        }
        return 1;
    } catch (const std::bad_alloc&) {
        return FailForMemory(error, path);
    }
}
