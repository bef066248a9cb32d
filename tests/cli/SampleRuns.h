#pragma once

#include <ostream>
#include <string>
#include <vector>

// One command on one shipped sample, with the exact standard output and exit status it must
// give.
struct TSampleRun {
    std::string sample;  // file name in samples/
    std::string command; // check, run or step
    std::string out;
    int status;
};

// Every sample with each of check, run and step.
const std::vector<TSampleRun>& SampleRuns();

// A test name part for the run: "half_adder_step".
std::string SampleRunName(const TSampleRun& run);

// How a failing test names the run.
inline void PrintTo(const TSampleRun& run, std::ostream* os) {
    *os << run.command << ' ' << run.sample;
}
