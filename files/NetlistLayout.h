#pragma once

#include <cstdint>
#include <vector>

// A left-to-right layout of a netlist's elements: the input elements in the first column, each
// gate one column right of its latest source, the outputs in the last column, rows ordered to
// cross few links and placed so that links run as straight as the columns allow.

// The graph to lay out: nodes 0 to inputCount - 1 are input elements (first column, top to
// bottom in this order), the others gates; fanIn lists each node's sources in pin order.
struct TLayoutGraph {
    int inputCount = 0;
    std::vector<std::vector<int>> fanIn;
    std::vector<int> lastColumn; // the gates that feed no gate, top to bottom
};

// A link that runs against the flow: it closes a loop.
struct TBackLink {
    int target;
    int source;
};

struct TLayoutResult {
    std::vector<int> x; // centres, by node
    std::vector<int> y;
    std::vector<int> column;
    std::vector<TBackLink> backLinks;
    int columns = 0;
    std::int64_t runs = 0;         // columns passed by links that skip them, all links together
    std::int64_t crossings = 0;    // of the links between neighbouring columns, long links as runs
    std::int64_t linksLeftOut = 0; // links too long for the ordering's budget, not counted
    int width = 0;                 // of the box around every element's square
    int height = 0;
};

TLayoutResult LayOutNetlist(const TLayoutGraph& graph);
