#include "CircuitTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include <cstdlib>

namespace fs = std::filesystem;

TInput* PlaceInput(TCircuit& circuit, int value, int x, int y) {
    TInput* input = circuit.AddInput(std::make_unique<TInput>(value));
    input->m_x = x;
    input->m_y = y;
    return input;
}

TGate* PlaceGate(TCircuit& circuit, int kind, int x, int y) {
    TGate* gate = circuit.AddGate(std::make_unique<TGate>(kind));
    gate->m_x = x;
    gate->m_y = y;
    return gate;
}

TInputLink* Link(TCircuit& circuit, TInput* source, TGate* target) {
    ++target->m_inputCount;
    return circuit.AddInputLink(std::make_unique<TInputLink>(source, target));
}

TGateLink* Link(TCircuit& circuit, TGate* source, TGate* target) {
    ++target->m_inputCount;
    return circuit.AddGateLink(std::make_unique<TGateLink>(source, target));
}

void BuildBufferExample(TCircuit& circuit) {
    TInput* input = PlaceInput(circuit, kTrue, 100, 100);
    TGate* notGate = PlaceGate(circuit, NOT, 200, 100);
    TGate* buffer = PlaceGate(circuit, BUFFER, 320, 100);
    Link(circuit, input, notGate);
    Link(circuit, notGate, buffer);
    circuit.LayoutLinkEnds();
}

void BuildAfterDeletions(TCircuit& circuit) {
    for (int i = 0; i < 5; ++i) {
        PlaceInput(circuit, kTrue, 60, 40 * i);
    }
    circuit.RemoveInputAt(0); // identifier 1
    circuit.RemoveInputAt(1); // identifier 3
    TInput* input2 = circuit.Inputs().GetAt(0);
    TInput* input4 = circuit.Inputs().GetAt(1);
    TInput* input5 = circuit.Inputs().GetAt(2);
    input2->m_y = 80;
    input4->m_y = 160;
    input4->m_value = kFalse;
    input5->m_y = 240;

    TGate* andGate = PlaceGate(circuit, AND, 200, 120); // 1
    PlaceGate(circuit, OR, 0, 0);                       // 2
    TGate* notGate = PlaceGate(circuit, NOT, 200, 240); // 3
    circuit.RemoveGateAt(1);
    PlaceGate(circuit, XOR, 0, 0);                        // 4
    PlaceGate(circuit, XOR, 0, 0);                        // 5
    TGate* nandGate = PlaceGate(circuit, NAND, 360, 180); // 6
    circuit.RemoveGateAt(2);
    circuit.RemoveGateAt(2);

    Link(circuit, input2, andGate); // 1
    Link(circuit, input2, notGate); // 2, deleted below
    Link(circuit, input4, andGate); // 3
    circuit.RemoveInputLinkAt(1);
    --notGate->m_inputCount;
    Link(circuit, input5, notGate); // 3 again

    Link(circuit, andGate, nandGate); // 1, deleted below
    Link(circuit, andGate, nandGate); // 2
    circuit.RemoveGateLinkAt(0);
    --nandGate->m_inputCount;
    Link(circuit, notGate, nandGate); // 2 again
    circuit.LayoutLinkEnds();
}

namespace {

template <class T> int PositionIn(const TList<T>& list, const TGate* record) {
    int position = 0;
    for (const T* candidate : list) {
        if (candidate == record) {
            return position;
        }
        ++position;
    }
    return -1;
}

} // namespace

void ExpectSameCircuit(const TCircuit& expected, const TCircuit& actual) {
    ASSERT_EQ(expected.Inputs().GetCount(), actual.Inputs().GetCount());
    ASSERT_EQ(expected.Gates().GetCount(), actual.Gates().GetCount());
    ASSERT_EQ(expected.InputLinks().GetCount(), actual.InputLinks().GetCount());
    ASSERT_EQ(expected.GateLinks().GetCount(), actual.GateLinks().GetCount());
    for (int i = 0; i < expected.Inputs().GetCount(); ++i) {
        SCOPED_TRACE("input " + std::to_string(i));
        const TInput& a = *expected.Inputs().GetAt(i);
        const TInput& b = *actual.Inputs().GetAt(i);
        EXPECT_EQ(a.m_id, b.m_id);
        EXPECT_EQ(a.m_x, b.m_x);
        EXPECT_EQ(a.m_y, b.m_y);
        EXPECT_EQ(a.m_value, b.m_value);
        EXPECT_EQ(INPUT, b.m_kind);
    }
    for (int i = 0; i < expected.Gates().GetCount(); ++i) {
        SCOPED_TRACE("gate " + std::to_string(i));
        const TGate& a = *expected.Gates().GetAt(i);
        const TGate& b = *actual.Gates().GetAt(i);
        EXPECT_EQ(a.m_id, b.m_id);
        EXPECT_EQ(a.m_kind, b.m_kind);
        EXPECT_EQ(a.m_inputCount, b.m_inputCount);
        EXPECT_EQ(a.m_x, b.m_x);
        EXPECT_EQ(a.m_y, b.m_y);
        EXPECT_EQ(kUnknown, b.m_value);
    }
    for (int i = 0; i < expected.InputLinks().GetCount(); ++i) {
        SCOPED_TRACE("input link " + std::to_string(i));
        const TInputLink& a = *expected.InputLinks().GetAt(i);
        const TInputLink& b = *actual.InputLinks().GetAt(i);
        EXPECT_EQ(a.m_id, b.m_id);
        EXPECT_EQ(PositionIn(expected.Inputs(), a.m_source),
                  PositionIn(actual.Inputs(), b.m_source));
        EXPECT_EQ(PositionIn(expected.Gates(), a.m_target), PositionIn(actual.Gates(), b.m_target));
        EXPECT_EQ(a.m_endX, b.m_endX);
        EXPECT_EQ(a.m_endY, b.m_endY);
    }
    for (int i = 0; i < expected.GateLinks().GetCount(); ++i) {
        SCOPED_TRACE("gate link " + std::to_string(i));
        const TGateLink& a = *expected.GateLinks().GetAt(i);
        const TGateLink& b = *actual.GateLinks().GetAt(i);
        EXPECT_EQ(a.m_id, b.m_id);
        EXPECT_EQ(PositionIn(expected.Gates(), a.m_source), PositionIn(actual.Gates(), b.m_source));
        EXPECT_EQ(PositionIn(expected.Gates(), a.m_target), PositionIn(actual.Gates(), b.m_target));
        EXPECT_EQ(a.m_startX, b.m_startX);
        EXPECT_EQ(a.m_startY, b.m_startY);
        EXPECT_EQ(a.m_endX, b.m_endX);
        EXPECT_EQ(a.m_endY, b.m_endY);
    }
}

void ExpectEmpty(const TCircuit& circuit) {
    EXPECT_EQ(0, circuit.Inputs().GetCount());
    EXPECT_EQ(0, circuit.Gates().GetCount());
    EXPECT_EQ(0, circuit.InputLinks().GetCount());
    EXPECT_EQ(0, circuit.GateLinks().GetCount());
}

std::string TestDataPath(const std::string& name) {
    return std::string(VOLTRIX_TEST_DATA) + "/" + name;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot open " << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.flush()) << "cannot write " << path;
}

std::string WithCrLf(const std::string& text) {
    std::string result;
    for (const char c : text) {
        if (c == '\n') {
            result += '\r';
        }
        result += c;
    }
    return result;
}

TTempFolder::TTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "voltrix-files-XXXXXX").string();
    const char* made = ::mkdtemp(pattern.data());
    EXPECT_NE(nullptr, made) << "cannot make a folder from " << pattern;
    m_path = pattern;
}

TTempFolder::~TTempFolder() {
    std::error_code ignored;
    // A test may have taken the write permission away.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const auto& entry : fs::recursive_directory_iterator(m_path, ignored)) {
        if (entry.is_directory(ignored)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::remove_all(m_path, ignored);
}

std::vector<std::string> TTempFolder::Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_path)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}
