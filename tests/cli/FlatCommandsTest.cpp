// check, run, step and table read a file into its flat form; what they print and the status
// they give must be what the circuit's records give, on the samples, the fixtures, the kept
// fuzz inputs, and cut and altered copies of them, malformed files included.
#include "CircuitVariants.h"
#include "CliCommon.h"
#include "CliTestSupport.h"
#include "GateKind.h"
#include "RunCli.h"
#include "TCircuit.h"
#include "TTempFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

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

} // namespace
