/*
 * Runs the render command on sample circuits and compares the file it leaves on disk with a
 * picture made in this process. Picture loads a circuit, runs it if asked and draws it;
 * ExpectedPng and ExpectedSvg turn that drawing into file bytes, which the tests compare with the
 * command's output. The other tests pin the refusals and their exit statuses: 1 for a circuit with
 * faults, 2 for a bad extension or an unwritable path, and 3 when a run leaves gates unknown. Each
 * test works in a temporary folder of its own.
 */
#include "CliTestSupport.h"
#include "TTempFolder.h"

#include "CircuitFile.h"
#include "CircuitImage.h"
#include "CircuitSvg.h"
#include "PngWriter.h"
#include "TCircuit.h"
#include "TSurface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The picture of a fresh window of the circuit, made the same way in-process.
void Picture(TCircuit& circuit, const fs::path& circuitPath, bool run, TSurface& image) {
    EXPECT_EQ(LoadFromFile(circuit, circuitPath.string()), 1);
    if (run) {
        circuit.CheckIntegrity();
        circuit.Run();
        // Marks all gates, also those that Run left without a value, so the expected picture of
        // loop.vtx has every gate marked too.
        for (TGate* gate : circuit.Gates()) {
            gate->m_visited = 1;
        }
    }
    EXPECT_TRUE(drawing::RenderCircuit(circuit, image));
}

// The PNG of that picture.
std::string ExpectedPng(const fs::path& circuitPath, bool run, const fs::path& scratch) {
    TCircuit circuit;
    TSurface image;
    Picture(circuit, circuitPath, run, image);
    // The scratch folder is the one the command writes to, so this name must differ from the
    // out.png and loop.png being compared.
    const fs::path path = scratch / "expected.png";
    EXPECT_TRUE(WritePng(image, path.string(), nullptr));
    return ReadBytes(path);
}

std::string ExpectedSvg(const fs::path& circuitPath, bool run) {
    TCircuit circuit;
    TSurface image;
    Picture(circuit, circuitPath, run, image);
    // The SVG is built from both the circuit and the drawn surface, so Picture has to come first.
    return drawing::CircuitSvg(circuit, image);
}

TEST(Render, WritesTheFreshWindowPictureOfEverySample) {
    TTempFolder dir;
    for (const char* name : {"buffer.vtx", "half-adder.vtx", "full-adder.vtx", "all-gates.vtx"}) {
        for (bool run : {false, true}) {
            SCOPED_TRACE(std::string(name) + (run ? " --run" : ""));
            // All eight rounds (four samples, with and without --run) write to this one path, so
            // the command must also replace the file of the round before.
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

// The extension chooses the format. Every sample's SVG parses as XML and a common renderer
// (librsvg) draws it at the PNG's size; tests/drawing compares the drawn pixels.
TEST(Render, WritesTheSamePictureAsSvg) {
    TTempFolder dir;
    for (const char* name : {"buffer.vtx", "half-adder.vtx", "full-adder.vtx", "all-gates.vtx",
                             "loop.vtx", "faults.vtx"}) {
        for (bool run : {false, true}) {
            // With --run this sample is refused with status 1 and leaves no picture to compare.
            if (run && std::string(name) == "faults.vtx") {
                continue;
            }
            SCOPED_TRACE(std::string(name) + (run ? " --run" : ""));
            const fs::path svg = dir / "out.svg";
            const fs::path png = dir / "out.png";
            for (const fs::path& out : {svg, png}) {
                std::vector<std::string> args = {"render", SamplePath(name).string(), "-o",
                                                 out.string()};
                if (run) {
                    args.push_back("--run");
                }
                const TCliResult result = CallCli(args);
                // Only loop.vtx with --run gives 3; its files are still written and compared below
                // like the others.
                EXPECT_EQ(result.status, std::string(name) == "loop.vtx" && run ? 3 : 0)
                    << result.err;
            }
            const std::string text = ReadBytes(svg);
            EXPECT_EQ(text, ExpectedSvg(SamplePath(name), run));
            EXPECT_EQ(std::system(("xmllint --noout '" + svg.string() + "'").c_str()), 0);
            const fs::path drawn = dir / "drawn.png";
            // Stops the test on failure, because the comparison below would otherwise read a
            // drawn.png that is missing or left from an earlier round.
            ASSERT_EQ(
                std::system(
                    ("rsvg-convert -o '" + drawn.string() + "' '" + svg.string() + "'").c_str()),
                0);
            // Width and height of both PNGs, from their header.
            EXPECT_EQ(ReadBytes(drawn).substr(16, 8), ReadBytes(png).substr(16, 8));
        }
    }
}

TEST(Render, OtherExtensionsAreUsageErrors) {
    TTempFolder dir;
    const fs::path out = dir / "out.jpg";
    const TCliResult result =
        CallCli({"render", SamplePath("buffer.vtx").string(), "-o", out.string()});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("must end in .png or .svg"), std::string::npos) << result.err;
    // The refusal must come before the output file is created.
    EXPECT_FALSE(fs::exists(out));
}

TEST(Render, RunNeedsACircuitThatPassesTheCheck) {
    TTempFolder dir;
    const fs::path out = dir / "faults.png";
    const TCliResult faults =
        CallCli({"render", SamplePath("faults.vtx").string(), "--run", "-o", out.string()});
    EXPECT_EQ(faults.status, 1);
    // Searching backwards from position 0 can match only at the start, so the report must open the
    // output.
    EXPECT_EQ(faults.out.rfind("The following 004 errors", 0), 0u) << faults.out;
    EXPECT_FALSE(fs::exists(out));

    // Without --run the faulty circuit is simply drawn.
    EXPECT_EQ(CallCli({"render", SamplePath("faults.vtx").string(), "-o", out.string()}).status, 0);
    // The same path was checked to be absent above, so this file can only come from the second
    // call.
    EXPECT_TRUE(fs::exists(out));
}

TEST(Render, GatesLeftUnknownAreReportedButDrawn) {
    TTempFolder dir;
    const fs::path out = dir / "loop.png";
    const TCliResult result =
        CallCli({"render", SamplePath("loop.vtx").string(), "-o", out.string(), "--run"});
    // Status 3 reports the unknown gates, yet the picture must be complete.
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(ReadBytes(out), ExpectedPng(SamplePath("loop.vtx"), true, dir.Path()));
}

TEST(Render, AnUnwritablePictureIsReported) {
    TTempFolder dir;
    // The folder "missing" is not created, so the file cannot be opened for writing.
    const TCliResult result = CallCli(
        {"render", SamplePath("buffer.vtx").string(), "-o", (dir / "missing" / "b.png").string()});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("b.png"), std::string::npos) << result.err;
}

} // namespace
