// check, run, step and table read a file into its flat form; what they print and the status
// they give must be what the circuit's records give, on the samples, the fixtures, the kept
// fuzz inputs, and cut and altered copies of them, malformed files included.
#include "CircuitText.h"
#include "CircuitVariants.h"
#include "CliCommon.h"
#include "CliTestSupport.h"
#include "GateKind.h"
#include "LargeRandomCircuit.h"
#include "RunCli.h"
#include "TCircuit.h"
#include "TTempFolder.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const char* ValueWord(int value) {
    return value == kTrue ? "TRUE" : value == kFalse ? "FALSE" : "UNKNOWN";
}

void PrintGate(std::ostream& out, const TGate& gate) {
    out << "gate " << gate.m_id << ' ' << GateKindWord(gate.m_kind) << ' '
        << ValueWord(gate.m_value) << '\n';
}

// The command through the circuit's records, as the program gave it before the flat form.
// A table of a circuit that passes the check goes on with the records either way: it is
// left out.
TCliResult RecordsAnswer(const std::string& command, const std::string& path) {
    std::ostringstream out;
    std::ostringstream err;
    TCliResult result;
    TCircuit circuit;
    if (!LoadForEvaluation(circuit, path, err)) {
        result.status = kCliBadFileOrUsage;
    } else if (!PassesCheck(circuit, out)) {
        result.status = kCliFaults;
    } else if (command == "check") {
        out << "No errors\n";
        result.status = kCliOk;
    } else if (command == "run") {
        const int unknown = circuit.Run();
        for (const TGate* gate : circuit.Gates()) {
            PrintGate(out, *gate);
        }
        result.status = unknown > 0 ? kCliUnknownGates : kCliOk;
    } else if (command == "step") {
        int steps = 0;
        const TStepStatus last = circuit.StepAll([&](TGate& gate) {
            out << "step " << ++steps << ' ';
            PrintGate(out, gate);
        });
        result.status = last == TStepStatus::AllTraversed ? kCliOk : kCliUnknownGates;
    }
    result.out = out.str();
    result.err = err.str();
    return result;
}

TEST(FlatCommandsTest, PrintWhatTheRecordsGive) {
    const std::filesystem::path data(VOLTRIX_TEST_DATA);
    std::vector<TNamedText> corpus;
    std::mt19937 rng(11);
    for (const TNamedText& base : TextsInFolders({SamplePath(""), data, data / "fuzz"})) {
        corpus.push_back(base);
        for (TNamedText& variant : CircuitVariants(base, rng, 6)) {
            corpus.push_back(std::move(variant));
        }
    }
    const TTempFolder folder;
    const std::string path = (folder / "circuit.vtx").string();
    int statuses[4] = {};
    for (const TNamedText& text : corpus) {
        SCOPED_TRACE(text.name);
        WriteBytes(path, text.bytes);
        for (const char* command : {"check", "run", "step", "table"}) {
            SCOPED_TRACE(command);
            const TCliResult actual = CallCli({command, path});
            TCliResult expected = RecordsAnswer(command, path);
            if (std::string(command) == "table" && expected.status == -1) {
                continue;
            }
            EXPECT_EQ(expected.status, actual.status);
            EXPECT_EQ(expected.out, actual.out);
            EXPECT_EQ(expected.err, actual.err);
            if (expected.status >= 0 && expected.status < 4) {
                ++statuses[expected.status];
            }
        }
        if (testing::Test::HasFailure()) {
            return;
        }
    }
    // Every outcome is among them: done, faults, refused files, gates without a value.
    for (const int count : statuses) {
        EXPECT_GT(count, 0);
    }
}

// Another program cuts a large file short the moment the command opens it, so that the cut
// falls while the command maps and reads it: the command must report the file as unreadable
// and fail as a read that fails does, and never die of the pages that are gone. The cut may
// come before the command learns the file's size, when what it reads is a short file; the
// case is run until a cut falls inside the mapping.
TEST(FlatCommandsTest, AFileCutShortWhileReadIsAFailedRead) {
    TTempFolder folder;
    const std::string path = (folder / "large.vtx").string();
    TCircuit large;
    std::mt19937 rng(22);
    BuildLargeRandom(large, rng, 60000, TScatterArea{0, 0, 100000, 100000});
    const std::string text = CircuitText(large, path);
    const std::string readFailure = path + ": could not be read: Input/output error\n";
    bool failedRead = false;
    for (int attempt = 0; attempt < 20 && !failedRead; ++attempt) {
        SCOPED_TRACE(attempt);
        WriteBytes(path, text);
        const int writer = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(writer, 0);
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, path.c_str(), IN_OPEN), 0);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        const std::string errPath = (folder / "err").string();
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        const std::string program = VOLTRIX_CLI_PATH;
        std::vector<std::string> words{program, "run", path};
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        pid_t child = 0;
        ASSERT_EQ(0,
                  ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ));
        posix_spawn_file_actions_destroy(&actions);

        pollfd opened{watch, POLLIN, 0};
        const bool seen = ::poll(&opened, 1, 60000) == 1;
        EXPECT_TRUE(seen) << "the command never opened the file";
        if (seen) {
            EXPECT_EQ(0, ::ftruncate(writer, off_t(text.size() / 3)));
        }
        int status = 0;
        ASSERT_EQ(child, ::waitpid(child, &status, 0));
        ::close(watch);
        ::close(writer);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        const std::string err = ReadBytes(errPath);
        if (WEXITSTATUS(status) == kCliBadFileOrUsage && err == readFailure) {
            failedRead = true;
        } else {
            // Cut before it was mapped: a short file, with a fault of its own, or read whole.
            EXPECT_TRUE(WEXITSTATUS(status) == kCliBadFileOrUsage || WEXITSTATUS(status) == 0)
                << err;
        }
    }
    EXPECT_TRUE(failedRead);
}

} // namespace
