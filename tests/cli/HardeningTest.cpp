// voltrix-cli on paths that are not plain files: a pipe nobody writes to, a symbolic link, a
// name full of terminal controls.
#include "CliTestSupport.h"
#include "TTempFolder.h"

#include "RunCli.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// Runs the program, but gives up on it when it waits on the pipe: opening the pipe for
// writing lets it go on, so that a failure ends instead of hanging the suite.
TCliResult RunWithoutWaitingOn(const std::vector<std::string>& args, const fs::path& scratch,
                               const fs::path& pipe) {
    auto run = std::async(std::launch::async, [&] { return RunProgram(args, scratch); });
    if (run.wait_for(20s) != std::future_status::ready) {
        ADD_FAILURE() << "voltrix-cli waited on " << pipe;
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        ::close(writer);
    }
    return run.get();
}

TEST(CliHardening, RefusesToReadAPipeAtOnce) {
    TTempFolder dir;
    const fs::path pipe = dir / "circuit.vtx";
    ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0600));
    for (const char* command : {"check", "run", "step"}) {
        SCOPED_TRACE(command);
        const TCliResult result = RunWithoutWaitingOn({command, pipe.string()}, dir.Path(), pipe);
        EXPECT_EQ(kCliBadFileOrUsage, result.status);
        EXPECT_EQ(pipe.string() + ": cannot be opened: it is not a regular file\n", result.err);
    }
}

TEST(CliHardening, RenderLeavesAPipeAloneAndWritesThroughALink) {
    TTempFolder dir;
    const fs::path pipe = dir / "picture.png";
    ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0600));
    const std::string sample = SamplePath("buffer.vtx").string();
    const TCliResult refused =
        RunWithoutWaitingOn({"render", sample, "-o", pipe.string()}, dir.Path(), pipe);
    EXPECT_EQ(kCliBadFileOrUsage, refused.status);
    EXPECT_NE(std::string::npos, refused.err.find("not a regular file")) << refused.err;
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));

    const fs::path real = dir / "real.png";
    WriteBytes(real, "an older picture");
    fs::permissions(real, fs::perms(0640));
    fs::create_symlink("real.png", dir / "link.png");
    const TCliResult written =
        RunProgram({"render", sample, "-o", (dir / "link.png").string()}, dir.Path());
    EXPECT_EQ(kCliOk, written.status) << written.err;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "link.png")));
    EXPECT_EQ("\x89PNG", ReadBytes(real).substr(0, 4));
    EXPECT_EQ(fs::perms(0640), fs::status(real).permissions());
}

// A name may hold any byte but '/' and NUL; what the tool prints about it holds none of the
// terminal's controls, and what it saves under it opens again.
TEST(CliHardening, NamesWithControlCharactersReachNoTerminal) {
    TTempFolder dir;
    const std::string saved = (dir / "clear\x1b[2J\a.vtx").string();
    const TCliResult resave =
        RunProgram({"resave", SamplePath("full-adder.vtx").string(), saved}, dir.Path());
    ASSERT_EQ(kCliOk, resave.status) << resave.err;
    EXPECT_EQ(kCliOk, RunProgram({"run", saved}, dir.Path()).status);

    const TCliResult missing = RunProgram({"run", (dir / "gone\x1b[31m.vtx").string()}, dir.Path());
    EXPECT_EQ(kCliBadFileOrUsage, missing.status);
    EXPECT_NE(std::string::npos, missing.err.find("gone\\x1B[31m.vtx")) << missing.err;
    EXPECT_EQ(std::string::npos, missing.err.find('\x1b'));

    // Every message that quotes an argument: usage errors, a picture that cannot be written,
    // a table's limit. Line breaks stay; no other control byte gets through.
    const std::string sample = SamplePath("full-adder.vtx").string();
    const std::vector<std::vector<std::string>> commands = {
        {"\x1b[2Jcheck", sample},
        {"render", sample, "-o", (dir / "out\x07.txt").string()},
        {"render", sample, "-o", (dir / "missing\x1b" / "out.png").string()},
        {"render", sample, "--\x1b[5m"},
        {"table", sample, "--max-inputs", "\x1b"},
    };
    for (const std::vector<std::string>& command : commands) {
        const TCliResult result = RunProgram(command, dir.Path());
        EXPECT_NE(kCliOk, result.status) << command[0];
        EXPECT_FALSE(result.err.empty()) << command[0];
        for (const char c : result.err) {
            const auto byte = static_cast<unsigned char>(c);
            EXPECT_TRUE(c == '\n' || (byte >= 32 && byte != 127))
                << command[0] << ": " << int(byte);
        }
    }

    // The one answer on standard output that names the files: two circuits that differ in
    // their number of inputs.
    const std::string other = (dir / "half\x1b[2J.vtx").string();
    ASSERT_EQ(
        kCliOk,
        RunProgram({"resave", SamplePath("half-adder.vtx").string(), other}, dir.Path()).status);
    const TCliResult differ = RunProgram({"equiv", saved, other}, dir.Path());
    EXPECT_EQ(kCliDiffer, differ.status) << differ.out << differ.err;
    EXPECT_NE(std::string::npos, differ.out.find("half\\x1B[2J.vtx has 2\n")) << differ.out;
    EXPECT_EQ(std::string::npos, differ.out.find('\x1b')) << differ.out;
}

} // namespace
