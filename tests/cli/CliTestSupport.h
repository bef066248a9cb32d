#pragma once

#include "FileBytes.h"

#include <filesystem>
#include <string>
#include <vector>

// What one voltrix-cli command line gave.
struct TCliResult {
    int status = -1; // exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Through the command function, as the program's main calls it.
TCliResult CallCli(const std::vector<std::string>& args);

// Through the built program, started directly (no shell); its outputs are caught in files of
// `scratch`, or standard output goes to `stdoutPath` when one is given (then `out` stays empty).
TCliResult RunProgram(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                      const std::string& stdoutPath = "");

// A circuit shipped in samples/.
std::filesystem::path SamplePath(const std::string& name);
