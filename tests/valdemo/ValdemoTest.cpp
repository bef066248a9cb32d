// Runs the built valdemo with its standard output sent to files, devices and pipes.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <regex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const std::string valuesLine = "Values: 10 40\r\n";

// What the child preloads to get the fake write: the interposer, after the sanitizer runtime
// when the programs are built with one, since that runtime must come first.
#ifdef VALDEMO_PRELOAD_FIRST
const char* const fakeWritePreload = VALDEMO_PRELOAD_FIRST ":" VALDEMO_FAKE_WRITE_PATH;
#else
const char* const fakeWritePreload = VALDEMO_FAKE_WRITE_PATH;
#endif

// Where the child's standard output goes.
enum class Target { File, DevFull, Closed, PipeWithoutReader, CapturePipe };

struct Outcome {
    bool exited = false; // false: killed by a signal
    int status = -1;     // exit status, or the signal that ended it
    std::string output;  // what reached the file or the capture pipe
};

std::string ReadAll(int fd) {
    std::string text;
    char buffer[256];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

// The parent's environment, plus the fake write library when a mode is given.
std::vector<std::string> ChildEnvironment(const std::string& fakeWrite) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (text.rfind("LD_PRELOAD=", 0) == 0 || text.rfind("VALDEMO_FAKE_WRITE=", 0) == 0) {
            continue;
        }
        env.push_back(text);
    }
    if (!fakeWrite.empty()) {
        env.push_back(std::string("LD_PRELOAD=") + fakeWritePreload);
        env.push_back("VALDEMO_FAKE_WRITE=" + fakeWrite);
    }
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Runs valdemo with the given arguments and standard output; fakeWrite steers the preloaded
// write interposer ("" runs the program as it is).
Outcome RunValdemo(Target target, std::vector<std::string> args = {},
                   const std::string& fakeWrite = "") {
    Outcome outcome;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);

    std::string filePath;
    int childEnd = -1;  // our descriptor that becomes the child's standard output
    int parentEnd = -1; // the read end we capture from
    switch (target) {
    case Target::File: {
        filePath = ::testing::TempDir() + "valdemo_out_XXXXXX";
        childEnd = ::mkostemp(filePath.data(), O_CLOEXEC);
        break;
    }
    case Target::DevFull:
        childEnd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        break;
    case Target::Closed:
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
        break;
    case Target::PipeWithoutReader:
    case Target::CapturePipe: {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) == 0) {
            parentEnd = ends[0];
            childEnd = ends[1];
        }
        if (target == Target::PipeWithoutReader && parentEnd >= 0) {
            ::close(parentEnd);
            parentEnd = -1;
        }
        break;
    }
    }
    if (target != Target::Closed) {
        EXPECT_GE(childEnd, 0) << std::strerror(errno);
        if (childEnd < 0) {
            posix_spawn_file_actions_destroy(&actions);
            return outcome;
        }
        posix_spawn_file_actions_adddup2(&actions, childEnd, STDOUT_FILENO);
    }

    // The child starts with SIGPIPE at its default, whatever this process does with it, so a
    // program that forgot to ignore it dies instead of passing.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigaddset(&signals, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    args.insert(args.begin(), VALDEMO_PATH);
    std::vector<char*> argv = Pointers(args);
    std::vector<std::string> env = ChildEnvironment(fakeWrite);
    std::vector<char*> envp = Pointers(env);

    pid_t child = -1;
    const int spawnError =
        posix_spawn(&child, VALDEMO_PATH, &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (childEnd >= 0) {
        ::close(childEnd);
    }
    EXPECT_EQ(spawnError, 0) << std::strerror(spawnError);

    if (spawnError == 0 && parentEnd >= 0) {
        outcome.output = ReadAll(parentEnd);
    }
    if (parentEnd >= 0) {
        ::close(parentEnd);
    }
    if (spawnError == 0) {
        int wstatus = 0;
        while (::waitpid(child, &wstatus, 0) < 0 && errno == EINTR) {
        }
        outcome.exited = WIFEXITED(wstatus);
        outcome.status = outcome.exited ? WEXITSTATUS(wstatus) : WTERMSIG(wstatus);
    }
    if (!filePath.empty()) {
        const int file = ::open(filePath.c_str(), O_RDONLY | O_CLOEXEC);
        if (file >= 0) {
            outcome.output = ReadAll(file);
            ::close(file);
        }
        ::unlink(filePath.c_str());
    }
    return outcome;
}

std::string Describe(const Outcome& outcome) {
    return (outcome.exited ? "exit status " : "killed by signal ") + std::to_string(outcome.status);
}

TEST(Valdemo, WritesTheValuesLineWhateverTheArguments) {
    const std::vector<std::vector<std::string>> argumentLists = {
        {},
        {"extra"},
        {"40", "10"},
        {"-h", "--version", ""},
    };
    for (const auto& args : argumentLists) {
        const Outcome outcome = RunValdemo(Target::File, args);
        EXPECT_TRUE(outcome.exited && outcome.status == 0)
            << Describe(outcome) << " with " << args.size() << " arguments";
        EXPECT_EQ(outcome.output, valuesLine) << "with " << args.size() << " arguments";
        EXPECT_EQ(outcome.output.size(), 15u);
    }
}

struct FailureCase {
    const char* name;
    Target target;
    int errorNumber;
};

TEST(Valdemo, FailedOutputEndsWithTheErrorNumberAsExitStatus) {
    const FailureCase cases[] = {
        {"standard output on /dev/full", Target::DevFull, ENOSPC},
        {"standard output closed", Target::Closed, EBADF},
        {"pipe whose reader has gone", Target::PipeWithoutReader, EPIPE},
    };
    for (const FailureCase& c : cases) {
        const Outcome outcome = RunValdemo(c.target);
        EXPECT_TRUE(outcome.exited) << c.name << ": " << Describe(outcome);
        EXPECT_EQ(outcome.status, c.errorNumber) << c.name;
    }
}

// Only the program's first write is made to fail, so the failure line it writes next arrives.
TEST(Valdemo, ReportsTheFailedWriteInOneLineAtOneLocation) {
    const std::regex shape(R"(Runtime error (\d{3}) at ([0-9A-F]{4}:[0-9A-F]{4})\.\r\n)");
    const int errorNumbers[] = {EIO, ENOSPC, EPIPE, EBADF, EFBIG};
    std::string firstLocation;
    for (const int errorNumber : errorNumbers) {
        const Outcome outcome =
            RunValdemo(Target::CapturePipe, {}, "fail:" + std::to_string(errorNumber));
        ASSERT_NE(outcome.output, valuesLine) << "the write interposer was not loaded";
        EXPECT_TRUE(outcome.exited && outcome.status == errorNumber)
            << "errno " << errorNumber << ": " << Describe(outcome);

        std::smatch parts;
        ASSERT_TRUE(std::regex_match(outcome.output, parts, shape))
            << "errno " << errorNumber << ": \"" << outcome.output << "\"";
        char digits[8];
        std::snprintf(digits, sizeof digits, "%03d", errorNumber);
        EXPECT_EQ(parts[1].str(), digits);
        if (firstLocation.empty()) {
            firstLocation = parts[2].str();
        }
        EXPECT_EQ(parts[2].str(), firstLocation) << "errno " << errorNumber;
    }
}

TEST(Valdemo, FinishesTheLineAfterShortWrites) {
    const char* const modes[] = {"short:1", "short:4", "short:14"};
    for (const char* mode : modes) {
        const Outcome outcome = RunValdemo(Target::CapturePipe, {}, mode);
        EXPECT_TRUE(outcome.exited && outcome.status == 0) << mode << ": " << Describe(outcome);
        EXPECT_EQ(outcome.output, valuesLine) << mode;
    }
}

} // namespace
