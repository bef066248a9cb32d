#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Exit statuses of voltrix-cli.
constexpr int kCliOk = 0;
constexpr int kCliFaults = 1;         // the circuit failed its integrity check
constexpr int kCliBadFileOrUsage = 2; // a file could not be read or written, or a bad command line
constexpr int kCliUnknownGates = 3;   // some gates never got a value (a loop of gate links)
constexpr int kCliDiffer = 4;         // two circuits do not compute the same function
constexpr int kCliUndecided = 5;      // equiv could not tell within its time

// Runs one voltrix-cli command line: `args` are the words after the program name. Results go
// to `out`, messages and usage errors to `err`; returns the exit status.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
