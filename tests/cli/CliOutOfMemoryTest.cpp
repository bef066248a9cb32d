// Memory that runs out anywhere in a command of voltrix-cli: allocations of each command are
// made to fail one at a time, through the program's own operator new.
#include "CliTestSupport.h"
#include "FailingAllocation.h"
#include "RunCli.h"
#include "TTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kOldBytes = "the file as it was\n";

// The command line through the command function, with allocation `failing` of the command
// made to fail (0: none); `count` gets the number it made. Standard output goes to a file, as
// the program's does, whose buffer is there before the command starts.
TCliResult CallFailing(const std::vector<std::string>& args, const fs::path& outPath, long failing,
                       long* count = nullptr) {
    std::ostringstream err;
    int status = 0;
    {
        std::ofstream out(outPath, std::ios::binary);
        FailAllocation(failing);
        status = RunCli(args, out, err);
        if (count) {
            *count = AllocationsSinceArmed();
        }
        FailAllocation(0);
    }
    TCliResult result{status, ReadBytes(outPath), err.str()};
    fs::remove(outPath);
    return result;
}

struct TMemoryCase {
    const char* name;
    std::vector<std::string> args; // "OUT" stands for the output file, "MAP" for a map file
};

std::vector<TMemoryCase> MemoryCases() {
    const std::string adder = SamplePath("full-adder.vtx").string();
    const std::string half = SamplePath("half-adder.vtx").string();
    return {
        {"check", {"check", adder}},
        {"run", {"run", adder}},
        {"step", {"step", adder}},
        {"resave", {"resave", adder, "OUT"}},
        {"render svg", {"render", adder, "-o", "OUT.svg", "--run"}},
        {"render png", {"render", half, "-o", "OUT.png"}},
        {"table", {"table", adder}},
        {"equiv", {"equiv", adder, adder}},
        {"equiv map", {"equiv", adder, adder, "--map", "MAP"}},
    };
}

// Every allocation of a short command; of a long one the first few hundred and then a few
// hundred spread over the rest, so that the suite stays quick.
std::vector<long> FailingAllocations(long count) {
    std::vector<long> chosen;
    constexpr long kEvery = 400;
    for (long n = 1; n <= std::min(count, kEvery); ++n) {
        chosen.push_back(n);
    }
    const long stride = std::max(1L, (count - kEvery) / kEvery);
    for (long n = kEvery + 1; n <= count; n += stride) {
        chosen.push_back(n);
    }
    return chosen;
}

// Each chosen allocation fails once: the command then ends with the usual words and exit
// status 2, leaving an output file that was there as it was and none where there was none,
// and nothing else in its folder; or it does all it should all the same.
TEST(CliOutOfMemoryTest, EveryCommandSaysThereIsNotEnoughMemory) {
    for (const TMemoryCase& memoryCase : MemoryCases()) {
        SCOPED_TRACE(memoryCase.name);
        const TTempFolder dir;
        const TTempFolder scratch;
        const fs::path stdoutPath = scratch / "stdout";
        const fs::path map = dir / "pairs.map";
        WriteBytes(map, "I1 I1\nI2 I2\nI3 I3\n");
        fs::path out;
        std::vector<std::string> args = memoryCase.args;
        for (std::string& word : args) {
            if (word == "MAP") {
                word = map.string();
            } else if (word.rfind("OUT", 0) == 0) {
                out = dir / ("out" + word.substr(3));
                word = out.string();
            }
        }
        const TCliResult expected = CallFailing(args, stdoutPath, 0);
        ASSERT_NE(expected.status, kCliBadFileOrUsage) << expected.err;
        std::string written;
        if (!out.empty()) {
            written = ReadBytes(out);
            fs::remove(out);
        }
        long count = 0;
        CallFailing(args, stdoutPath, 1'000'000'000, &count);
        if (!out.empty()) {
            fs::remove(out);
        }
        const std::vector<std::string> listing = dir.Listing();

        for (const long failing : FailingAllocations(count)) {
            SCOPED_TRACE(failing);
            const bool old = !out.empty() && failing % 2 == 1;
            if (old) {
                WriteBytes(out, kOldBytes);
            }
            const TCliResult result = CallFailing(args, stdoutPath, failing);
            if (result.status == expected.status && result.out == expected.out) {
                if (!out.empty()) {
                    EXPECT_EQ(ReadBytes(out), written);
                    fs::remove(out);
                }
                EXPECT_EQ(dir.Listing(), listing);
                continue;
            }
            EXPECT_EQ(result.status, kCliBadFileOrUsage);
            EXPECT_NE(result.err.find("not enough memory"), std::string::npos) << result.err;
            if (old) {
                EXPECT_EQ(ReadBytes(out), kOldBytes);
                fs::remove(out);
            }
            EXPECT_EQ(dir.Listing(), listing);
            if (testing::Test::HasFailure()) {
                return; // one failing allocation says enough
            }
        }
    }
}

} // namespace
