// voltrix-cli: checks, runs, steps and rewrites circuit files from the command line.

#include "PrintableText.h"
#include "RunCli.h"

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Messages quote paths and arguments, which may hold any byte: every control character but
// the line breaks the messages are made of is shown escaped, so none reaches the terminal.
void PrintMessages(const std::string& messages) {
    std::string::size_type start = 0;
    while (start < messages.size()) {
        const std::string::size_type end = messages.find('\n', start);
        const std::string::size_type stop = end == std::string::npos ? messages.size() : end;
        std::cerr << PrintableText(std::string_view(messages).substr(start, stop - start));
        if (end == std::string::npos) {
            break;
        }
        std::cerr << '\n';
        start = end + 1;
    }
    std::cerr.flush();
}

// Holds the messages until the end, or until a command flushes them, as one that warns before
// a long task does.
class TMessages : public std::stringbuf {
protected:
    int sync() override {
        PrintMessages(str());
        str("");
        return 0;
    }
};

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    TMessages held;
    std::ostream messages(&held);
    const int status = RunCli(args, std::cout, messages);
    std::cout.flush();
    PrintMessages(held.str());
    // A result that never reached its reader must not look like a success.
    if (!std::cout) {
        std::cerr << "voltrix-cli: could not write to standard output\n";
        return kCliBadFileOrUsage;
    }
    return status;
}
