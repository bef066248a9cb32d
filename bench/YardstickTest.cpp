// The yardstick must print what `voltrix-cli run` prints, byte for byte and with the same
// exit status, or the times compared are not of the same work.
#include "CircuitFile.h"
#include "CircuitGenerator.h"
#include "RandomCircuit.h"
#include "TCircuit.h"
#include "TTempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

struct TOutcome {
    int status = -1;
    std::string out;
};

// The program's standard output and exit status, through the shell; its messages are
// thrown away. The words are the test's own paths, quoted whole.
TOutcome Spawn(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        line += "'" + word + "' ";
    }
    line += "2>/dev/null";
    FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe) {
        throw std::runtime_error("cannot start " + line);
    }
    TOutcome outcome;
    char piece[1 << 16];
    for (std::size_t got = 0; (got = std::fread(piece, 1, sizeof piece, pipe)) > 0;) {
        outcome.out.append(piece, got);
    }
    const int status = ::pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

constexpr int kUnreadable = 2;

// Both programs on the file. A file the reader refuses is left out: its message is the
// reader's, which the yardstick does not repeat. Returns whether the file was compared.
bool ExpectSameRun(const std::filesystem::path& file) {
    const TOutcome cli = Spawn({VOLTRIX_CLI_PATH, "run", file.string()});
    if (cli.status == kUnreadable) {
        return false;
    }
    const TOutcome yardstick = Spawn({YARDSTICK_PATH, file.string()});
    EXPECT_EQ(yardstick.status, cli.status) << file;
    EXPECT_TRUE(yardstick.out == cli.out) << file << ": the outputs differ";
    return true;
}

TEST(Yardstick, PrintsWhatRunPrintsForEveryReadableFileOfTheSamplesAndTheTestData) {
    int compared = 0;
    for (const char* folder : {VOLTRIX_SAMPLES_DIR, VOLTRIX_TEST_DATA}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() == ".vtx") {
                compared += ExpectSameRun(entry.path()) ? 1 : 0;
            }
        }
    }
    EXPECT_GE(compared, 6); // the samples at least: faults, a loop and sound circuits
}

TEST(Yardstick, PrintsWhatRunPrintsForGeneratedCircuitsOfBothProfiles) {
    const TTempFolder folder;
    for (const TGeneratorProfile profile :
         {TGeneratorProfile::Ordered, TGeneratorProfile::Shuffled}) {
        for (const int gates : {1, 1000, 10000}) {
            const auto circuit = GenerateCircuit(unsigned(gates) + 7, gates, profile);
            const std::filesystem::path file = folder / "generated.vtx";
            ASSERT_EQ(SaveToFile(*circuit, file.string()), 1);
            EXPECT_TRUE(ExpectSameRun(file)) << gates;
        }
    }
}

// Random circuits with loops, gates linked to themselves and faults: the values left unknown,
// the fault reports and the exit statuses must agree too.
TEST(Yardstick, PrintsWhatRunPrintsForRandomCircuitsWithLoopsAndFaults) {
    const TTempFolder folder;
    std::mt19937 rng(2206);
    for (int i = 0; i < 40; ++i) {
        TCircuit circuit;
        BuildRandom(circuit, rng, 1 + i * 5, i % 2 == 0);
        const std::filesystem::path file = folder / "random.vtx";
        ASSERT_EQ(SaveToFile(circuit, file.string()), 1);
        EXPECT_TRUE(ExpectSameRun(file)) << i;
    }
}

} // namespace
