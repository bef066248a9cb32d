/*
 * Builds sample circuits, compares circuits and prepares texts and limits for the tests of circuit
 * files. The two builders add record after record and lay out the link ends last, so that the
 * result can be set against a circuit read from a file or against the bytes of one.
 * ExpectSameCircuit turns the ends of each link into list positions, because the pointers in two
 * circuits refer to different objects.
 */
#include "CircuitTestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

void BuildBufferExample(TCircuit& circuit) {
    TInput* input = AddTestInput(circuit, kTrue, 100, 100);
    TGate* notGate = AddTestGate(circuit, NOT, 200, 100);
    TGate* buffer = AddTestGate(circuit, BUFFER, 320, 100);
    AddTestLink(circuit, input, notGate);
    AddTestLink(circuit, notGate, buffer);
    circuit.LayoutLinkEnds();
}

void BuildAfterDeletions(TCircuit& circuit) {
    for (int i = 0; i < 5; ++i) {
        AddTestInput(circuit, kTrue, 60, 40 * i);
    }
    // The second call counts in the list that the first one left, 2 3 4 5, so position 1 is
    // identifier 3. Identifiers 2, 4 and 5 remain.
    circuit.RemoveInputAt(0); // identifier 1
    circuit.RemoveInputAt(1); // identifier 3
    TInput* input2 = circuit.Inputs().GetAt(0);
    TInput* input4 = circuit.Inputs().GetAt(1);
    TInput* input5 = circuit.Inputs().GetAt(2);
    input2->m_y = 80;
    input4->m_y = 160;
    input4->m_value = kFalse;
    input5->m_y = 240;

    TGate* andGate = AddTestGate(circuit, AND, 200, 120); // 1
    AddTestGate(circuit, OR, 0, 0);                       // 2
    TGate* notGate = AddTestGate(circuit, NOT, 200, 240); // 3
    circuit.RemoveGateAt(1);
    AddTestGate(circuit, XOR, 0, 0);                        // 4
    AddTestGate(circuit, XOR, 0, 0);                        // 5
    TGate* nandGate = AddTestGate(circuit, NAND, 360, 180); // 6
    // The list is now 1, 3, 4, 5, 6. The first call takes out 4, 5 moves up into its place for the
    // second, and 1, 3 and 6 remain.
    circuit.RemoveGateAt(2);
    circuit.RemoveGateAt(2);

    AddTestLink(circuit, input2, andGate); // 1
    AddTestLink(circuit, input2, notGate); // 2, deleted below
    AddTestLink(circuit, input4, andGate); // 3
    circuit.RemoveInputLinkAt(1);
    // The deleted link is taken off its target's count by hand. With the link from input5 added
    // next, notGate ends with a count of 1.
    --notGate->m_inputCount;
    AddTestLink(circuit, input5, notGate); // 3 again

    AddTestLink(circuit, andGate, nandGate); // 1, deleted below
    AddTestLink(circuit, andGate, nandGate); // 2
    circuit.RemoveGateLinkAt(0);
    // Two links added, one taken back and one more added below: nandGate ends with a count of 2.
    --nandGate->m_inputCount;
    AddTestLink(circuit, notGate, nandGate); // 2 again
    circuit.LayoutLinkEnds();
}

namespace {

// Finds a record by its address, not its identifier, and gives -1 if it is not in the list.
// Pointers to inputs are compared as pointers to TGate, so one function serves both kinds of list.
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
    // Different counts end the comparison here, which keeps the GetAt calls below within both
    // lists.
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
        // Checked on the actual circuit alone, like the gate values below: those must still be
        // kUnknown, so a circuit whose gates already have computed values does not pass.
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

std::string WithCrLf(const std::string& text) {
    std::string result;
    for (const char c : text) {
        // A CR already in the text is kept, so CR LF would become CR CR LF; the text passed in
        // should have bare LF ends.
        if (c == '\n') {
            result += '\r';
        }
        result += c;
    }
    return result;
}

int WithTinyFileSizeLimit(const std::function<int()>& save) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is changed. The hard limit stays as it was, which is what lets an
    // ordinary user raise the soft one back to this value.
    const rlim_t usual = limit.rlim_cur;
    limit.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const int saved = save();
    // What the child prints afterwards goes to a file too.
    limit.rlim_cur = usual;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    return saved;
}
