/*
 * Runs one voltrix-cli command line and returns its exit status with both output texts. CallCli
 * stays in the test process and hands RunCli string streams. RunProgram spawns the built binary
 * with descriptors 1 and 2 sent to files, waits for it to end, and only then reads the files back.
 */
#include "CliTestSupport.h"

#include "RunCli.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

extern char** environ;

TCliResult CallCli(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    TCliResult result;
    result.status = RunCli(args, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

TCliResult RunProgram(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                      const std::string& stdoutPath) {
    const std::string outPath =
        stdoutPath.empty() ? (scratch / "program.stdout").string() : stdoutPath;
    const std::string errPath = (scratch / "program.stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Truncation matters when a test runs the program twice in one folder: a shorter output would
    // otherwise keep the tail of the earlier one.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);

    std::vector<std::string> words{VOLTRIX_CLI_PATH};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into these strings, so words must be complete by here and stay unchanged until
    // the spawn.
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + words[0]);
    }
    int wait = 0;
    while (waitpid(child, &wait, 0) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error("cannot wait for " + words[0]);
        }
    }
    TCliResult result;
    result.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    // A path given by the caller is not read back; /dev/full, for one, yields zero bytes without
    // end.
    result.out = stdoutPath.empty() ? ReadBytes(outPath) : std::string();
    result.err = ReadBytes(errPath);
    return result;
}

std::filesystem::path SamplePath(const std::string& name) {
    return std::filesystem::path(VOLTRIX_SAMPLES_DIR) / name;
}
