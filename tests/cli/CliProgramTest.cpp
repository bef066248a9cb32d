// The built voltrix-cli program, started directly: what it prints, where, and its exit status.

#include "CliTestSupport.h"
#include "SampleRuns.h"
#include "TTempFolder.h"

#include <gtest/gtest.h>

namespace {

class ProgramSampleRunTest : public testing::TestWithParam<TSampleRun> {};

TEST_P(ProgramSampleRunTest, GivesExactOutputAndStatus) {
    const TSampleRun& run = GetParam();
    TTempFolder dir;
    const TCliResult result =
        RunProgram({run.command, SamplePath(run.sample).string()}, dir.Path());
    EXPECT_EQ(result.out, run.out);
    // Compared whole rather than searched, so a stray warning fails the sample even when its
    // results and status are right.
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, run.status);
}

INSTANTIATE_TEST_SUITE_P(Samples, ProgramSampleRunTest, testing::ValuesIn(SampleRuns()),
                         [](const testing::TestParamInfo<TSampleRun>& info) {
                             return SampleRunName(info.param);
                         });

TEST(Program, VersionAndHelpGoToStandardOutput) {
    TTempFolder dir;
    const TCliResult version = RunProgram({"--version"}, dir.Path());
    EXPECT_EQ(version.out, "voltrix-cli 1.0.0.1\n");
    EXPECT_EQ(version.err, "");
    EXPECT_EQ(version.status, 0);

    const TCliResult help = RunProgram({"--help"}, dir.Path());
    // rfind with position 0 can match only at the start, so this is a prefix test and the rest of
    // the help may change freely.
    EXPECT_EQ(help.out.rfind("Usage: voltrix-cli", 0), 0u) << help.out;
    EXPECT_EQ(help.out.find('\r'), std::string::npos);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.status, 0);
}

TEST(Program, WrongCommandLineGivesUsageOnStandardError) {
    TTempFolder dir;
    // In turn: no command at all, a word that must not be taken as a command, run without its
    // file, and resave with a source but no target.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"simulate"}, {"run"}, {"resave", "a.vtx"}}) {
        const TCliResult result = RunProgram(args, dir.Path());
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("Usage: voltrix-cli"), std::string::npos) << result.err;
        EXPECT_EQ(result.status, 2);
    }
}

TEST(Program, MissingFileIsReportedOnStandardError) {
    TTempFolder dir;
    const std::string missing = (dir / "missing.vtx").string();
    const TCliResult result = RunProgram({"run", missing}, dir.Path());
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(missing), std::string::npos) << result.err;
    EXPECT_EQ(result.status, 2);
}

TEST(Program, ResaveWritesAFileThatRunsTheSame) {
    TTempFolder dir;
    const std::string out = (dir / "copy.vtx").string();
    const TCliResult resave =
        RunProgram({"resave", SamplePath("full-adder.vtx").string(), out}, dir.Path());
    // Asserted, not expected, because the lines below read the copy and would say nothing useful
    // had it not been written.
    ASSERT_EQ(resave.status, 0) << resave.err;
    EXPECT_EQ(resave.out, "");
    EXPECT_EQ(ReadBytes(out).rfind("Logical Circuit Configuration for file " + out + "\n", 0), 0u);
    // Both runs catch their output in the same file of dir. That works because each call waits for
    // its program and reads the file into a string before returning, so the runs cannot overlap,
    // whichever is evaluated first.
    EXPECT_EQ(RunProgram({"run", out}, dir.Path()).out,
              RunProgram({"run", SamplePath("full-adder.vtx").string()}, dir.Path()).out);
}

// Results that cannot be written must not end in a success status.
TEST(Program, UnwritableStandardOutputFails) {
    TTempFolder dir;
    // /dev/full opens normally but fails every write with ENOSPC, so the program starts as usual
    // and meets the error only when its results are written out.
    const TCliResult result =
        RunProgram({"run", SamplePath("all-gates.vtx").string()}, dir.Path(), "/dev/full");
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("standard output"), std::string::npos) << result.err;
}

} // namespace
