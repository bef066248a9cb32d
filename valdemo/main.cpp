// Computes two values with one comparison and prints them on one line.

#include "ConsoleOutput.h"

#include <csignal>
#include <cstdint>
#include <unistd.h>

namespace {

std::int16_t firstValue;
std::int16_t secondValue;

// Runtime error lines name the failed check by this segment and the source line that reports it.
constexpr std::uint16_t codeSegment = 0x0001;

// Reports a failed output check and gives the exit status; the report itself may fail too.
int RuntimeError(int errorNumber, int line) {
    valdemo::WriteAll(STDOUT_FILENO, valdemo::FormatRuntimeError(errorNumber, codeSegment,
                                                                 static_cast<std::uint16_t>(line)));
    return errorNumber;
}

} // namespace

int main() {
    // A reader that went away must show up as an error we report, not as a silent death.
    std::signal(SIGPIPE, SIG_IGN);

    firstValue = 10;
    secondValue = 30;
    if (firstValue > secondValue) {
        firstValue += 1;
    } else {
        secondValue += 10;
    }

    const int error =
        valdemo::WriteAll(STDOUT_FILENO, valdemo::FormatValuesLine(firstValue, secondValue));
    if (error != 0) {
        return RuntimeError(error, __LINE__);
    }
    return 0;
}
