#include "CliTestSupport.h"
#include "TTempFolder.h"

#include "CircuitFile.h"
#include "CircuitImage.h"
#include "PngWriter.h"
#include "TCircuit.h"
#include "TSurface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The PNG that a fresh window's picture of the circuit gives, made the same way in-process.
std::string ExpectedPng(const fs::path& circuitPath, bool run, const fs::path& scratch) {
    TCircuit circuit;
    EXPECT_EQ(LoadFromFile(circuit, circuitPath.string()), 1);
    if (run) {
        circuit.CheckIntegrity();
        circuit.Run();
        for (TGate* gate : circuit.Gates()) {
            gate->m_visited = 1;
        }
    }
    TSurface image;
    EXPECT_TRUE(drawing::RenderCircuit(circuit, image));
    const fs::path path = scratch / "expected.png";
    EXPECT_TRUE(WritePng(image, path.string(), nullptr));
    return ReadBytes(path);
}

TEST(Render, WritesTheFreshWindowPictureOfEverySample) {
    TTempFolder dir;
    for (const char* name : {"buffer.vtx", "half-adder.vtx", "full-adder.vtx", "all-gates.vtx"}) {
        for (bool run : {false, true}) {
            SCOPED_TRACE(std::string(name) + (run ? " --run" : ""));
            const fs::path out = dir / "out.png";
            std::vector<std::string> args = {"render", SamplePath(name).string(), "-o",
                                             out.string()};
            if (run) {
                args.push_back("--run");
            }
            const TCliResult result = CallCli(args);
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(ReadBytes(out), ExpectedPng(SamplePath(name), run, dir.Path()));
        }
    }
}

TEST(Render, RunNeedsACircuitThatPassesTheCheck) {
    TTempFolder dir;
    const fs::path out = dir / "faults.png";
    const TCliResult faults =
        CallCli({"render", SamplePath("faults.vtx").string(), "--run", "-o", out.string()});
    EXPECT_EQ(faults.status, 1);
    EXPECT_EQ(faults.out.rfind("The following 004 errors", 0), 0u) << faults.out;
    EXPECT_FALSE(fs::exists(out));

    // Without --run the faulty circuit is simply drawn.
    EXPECT_EQ(CallCli({"render", SamplePath("faults.vtx").string(), "-o", out.string()}).status, 0);
    EXPECT_TRUE(fs::exists(out));
}

TEST(Render, GatesLeftUnknownAreReportedButDrawn) {
    TTempFolder dir;
    const fs::path out = dir / "loop.png";
    const TCliResult result =
        CallCli({"render", SamplePath("loop.vtx").string(), "-o", out.string(), "--run"});
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(ReadBytes(out), ExpectedPng(SamplePath("loop.vtx"), true, dir.Path()));
}

TEST(Render, AnUnwritablePictureIsReported) {
    TTempFolder dir;
    const TCliResult result = CallCli(
        {"render", SamplePath("buffer.vtx").string(), "-o", (dir / "missing" / "b.png").string()});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("b.png"), std::string::npos) << result.err;
}

} // namespace
