// Laying out a netlist in columns by logic level, with rows ordered by barycentre sweeps and
// heights placed by least squares within each column's order.
#include "NetlistLayout.h"

#include "ElementGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Columns: the input elements' centres, then the gates' columns at a fixed pitch, wide enough
// for a gate's picture and the turns of the links between two columns.
constexpr int kInputColumnX = 40;
constexpr int kFirstGapWidth = 96;
constexpr int kFirstGateColumnX = kInputColumnX + kInputHalfSide + kFirstGapWidth + kGateHalfSide;
constexpr int kColumnPitch = 2 * kGateHalfSide + 96;
// The top edge of the topmost square.
constexpr int kTopMargin = 16;
// Free space between two squares of a column, between a square and a link passing by, and
// between two such links. A run lies at its end's output row, while the link arrives at one of
// the end's input pins, 5 pixels away on a two-input gate (up to 17 on wider ones, whose outer
// pins' lines may then graze a square's edge).
constexpr int kElementGap = 16;
constexpr int kRunGap = 12;
constexpr int kRunsGap = 6;
// Runs weigh this much more than nodes when heights are pulled towards the neighbours, so that
// the nodes make room for the lines that pass them.
constexpr double kRunWeight = 8;
// Barycentre rounds (one sweep each way) at most; they stop early once crossings stop falling.
constexpr int kOrderRounds = 2;
constexpr int kPlacementRounds = 2;
// A link from an input element that does not run straight climbs or drops through the input
// column, over the squares of the inputs in its way, so the order weighs the crossings there
// more.
constexpr int kInputCrossingWeight = 4;
// Runs through skipped columns that the ordering takes at most, per node and link.
constexpr std::int64_t kRunsPerElement = 8;

// Heights are worked out for the row a node's links leave from and arrive at: an input
// element's centre, a gate's output pin row. A gate's square spans this far around it.
constexpr int kGateTop = -kGateHalfSide - kOutputPinDy;
constexpr int kGateBottom = kGateHalfSide - kOutputPinDy;
// A gate's picture, its name below it included, covers rows 6 to 60 of its square: a link may
// pass over the blank rows above and below.
constexpr int kGatePictureTop = 6 - kOutputPinRow;
constexpr int kGatePictureBottom = 61 - kOutputPinRow;

// The graph of columns: the nodes, and for links that skip columns a run through each column
// passed (a "dummy" that holds the link's place in that column's order).
struct TColumnGraph {
    int realCount = 0;
    int inputCount = 0;
    std::vector<int> column; // by vertex
    std::vector<std::vector<int>> members;
    // Neighbours one column left (up) and right (down), by vertex.
    std::vector<int> upStart, up, downStart, down;
    // A link's line crosses the columns it skips at the height of its end, so each run is
    // placed at the height of the node its link ends at.
    std::vector<int> runEnd; // by run, from realCount on

    bool IsRun(int v) const { return v >= realCount; }
    bool IsInput(int v) const { return v < inputCount; }
    int Top(int v) const { return IsRun(v) ? 0 : IsInput(v) ? -kInputHalfSide : kGateTop; }
    int Bottom(int v) const { return IsRun(v) ? 0 : IsInput(v) ? kInputHalfSide : kGateBottom; }
    // What a run must keep clear of: the picture.
    int PictureTop(int v) const {
        return IsRun(v) ? 0 : IsInput(v) ? -kInputHalfSide : kGatePictureTop;
    }
    int PictureBottom(int v) const {
        return IsRun(v) ? 0 : IsInput(v) ? kInputHalfSide : kGatePictureBottom;
    }
    int Gap(int above, int below) const {
        if (IsRun(above) && IsRun(below)) {
            return kRunsGap;
        }
        if (IsRun(above) || IsRun(below)) {
            return PictureBottom(above) - PictureTop(below) + kRunGap;
        }
        return Bottom(above) - Top(below) + kElementGap;
    }
};

void BuildAdjacency(int vertices, const std::vector<std::pair<int, int>>& edges,
                    std::vector<int>& start, std::vector<int>& list, bool byUpper) {
    start.assign(std::size_t(vertices) + 1, 0);
    for (const auto& [upper, lower] : edges) {
        ++start[std::size_t(byUpper ? upper : lower) + 1];
    }
    for (int v = 0; v < vertices; ++v) {
        start[std::size_t(v) + 1] += start[std::size_t(v)];
    }
    list.resize(edges.size());
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (const auto& [upper, lower] : edges) {
        const int from = byUpper ? upper : lower;
        list[std::size_t(fill[std::size_t(from)]++)] = byUpper ? lower : upper;
    }
}

// Crossings between column c and c + 1 in the current orders: inversions of the right ends
// when the links are taken in the order of their left ends.
std::int64_t CrossingsAfter(const TColumnGraph& g, const std::vector<int>& pos, int c,
                            std::vector<int>& tree, std::vector<int>& ends) {
    const std::size_t size = g.members[std::size_t(c) + 1].size();
    tree.assign(size + 1, 0);
    std::int64_t crossings = 0;
    std::int64_t seen = 0;
    for (const int v : g.members[std::size_t(c)]) {
        ends.clear();
        for (int k = g.downStart[std::size_t(v)]; k < g.downStart[std::size_t(v) + 1]; ++k) {
            ends.push_back(pos[std::size_t(g.down[std::size_t(k)])]);
        }
        std::sort(ends.begin(), ends.end());
        for (const int end : ends) {
            // Links seen so far that end strictly below this one cross it.
            std::int64_t atOrAbove = 0;
            for (int i = end + 1; i > 0; i -= i & -i) {
                atOrAbove += tree[std::size_t(i)];
            }
            crossings += seen - atOrAbove;
        }
        for (const int end : ends) {
            for (int i = end + 1; i <= int(size); i += i & -i) {
                ++tree[std::size_t(i)];
            }
            ++seen;
        }
    }
    return crossings;
}

// All crossings; with `firstWeight`, those after the input column count that many times.
std::int64_t Crossings(const TColumnGraph& g, const std::vector<int>& pos, int firstWeight = 1) {
    std::vector<int> tree;
    std::vector<int> ends;
    std::int64_t total = 0;
    for (int c = 0; c + 1 < int(g.members.size()); ++c) {
        total += (c == 0 ? firstWeight : 1) * CrossingsAfter(g, pos, c, tree, ends);
    }
    return total;
}

// Sorts a column by the mean place of each vertex's neighbours on one side; a vertex without
// any keeps its own place.
void SortByBarycentre(TColumnGraph& g, std::vector<int>& pos, int c, bool fromLeft,
                      std::vector<std::pair<double, int>>& keyed) {
    std::vector<int>& members = g.members[std::size_t(c)];
    const std::vector<int>& start = fromLeft ? g.upStart : g.downStart;
    const std::vector<int>& list = fromLeft ? g.up : g.down;
    keyed.clear();
    for (const int v : members) {
        const int first = start[std::size_t(v)];
        const int last = start[std::size_t(v) + 1];
        double key = pos[std::size_t(v)];
        if (last > first) {
            double sum = 0;
            for (int k = first; k < last; ++k) {
                sum += pos[std::size_t(list[std::size_t(k)])];
            }
            key = sum / (last - first);
        }
        keyed.emplace_back(key, v);
    }
    // Equal keys keep their order: the current places make the order total.
    std::sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first
                                  : pos[std::size_t(a.second)] < pos[std::size_t(b.second)];
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        members[i] = keyed[i].second;
        pos[std::size_t(keyed[i].second)] = int(i);
    }
}

// Heights for one column in its order, as close as the gaps allow (least squares) to the
// targets: the pool-adjacent-violators algorithm on the heights less their least offsets.
void PlaceColumn(const TColumnGraph& g, const std::vector<int>& members,
                 const std::vector<double>& target, std::vector<double>& height, double runWeight) {
    struct TBlock {
        double sum;
        double count; // of weights
        std::size_t first;
    };
    std::vector<TBlock> blocks;
    std::vector<double> offset(members.size(), 0);
    for (std::size_t i = 1; i < members.size(); ++i) {
        offset[i] = offset[i - 1] + g.Gap(members[i - 1], members[i]);
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        const double weight = g.IsRun(members[i]) ? runWeight : 1;
        blocks.push_back(TBlock{weight * (target[i] - offset[i]), weight, i});
        while (blocks.size() > 1) {
            const TBlock& last = blocks.back();
            const TBlock& before = blocks[blocks.size() - 2];
            if (before.sum / before.count <= last.sum / last.count) {
                break;
            }
            const TBlock merged{before.sum + last.sum, before.count + last.count, before.first};
            blocks.pop_back();
            blocks.back() = merged;
        }
    }
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const std::size_t end = b + 1 < blocks.size() ? blocks[b + 1].first : members.size();
        const double level = blocks[b].sum / blocks[b].count;
        for (std::size_t i = blocks[b].first; i < end; ++i) {
            height[std::size_t(members[i])] = level + offset[i];
        }
    }
}

// The last word on a column's heights, once the columns right of it are final: its runs at
// their ends' heights (a link's line crosses the column there), a few pixels apart where they
// meet; then each node, top to bottom, as near its height as the node above allows and clear
// of every run (of its picture: the square's blank rows may carry a line), above or below the
// runs in its way, whichever is nearer.
void PlaceRuns(TColumnGraph& g, std::vector<double>& height, int c,
               std::vector<std::pair<double, int>>& runs) {
    std::vector<int>& members = g.members[std::size_t(c)];
    runs.clear();
    for (const int v : members) {
        if (g.IsRun(v)) {
            runs.emplace_back(height[std::size_t(g.runEnd[std::size_t(v - g.realCount)])], v);
        }
    }
    if (runs.empty()) {
        return;
    }
    std::stable_sort(runs.begin(), runs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < runs.size(); ++i) {
        runs[i].first = std::max(runs[i].first, runs[i - 1].first + kRunsGap);
    }
    for (const auto& [y, run] : runs) {
        height[std::size_t(run)] = y;
    }
    // The first run within kRunGap of a node's picture at p, or the end; and the last.
    const auto firstConflict = [&](int v, double p) {
        const auto run =
            std::upper_bound(runs.begin(), runs.end(), p + g.PictureTop(v) - kRunGap,
                             [](double value, const auto& r) { return value < r.first; });
        return run != runs.end() && run->first < p + g.PictureBottom(v) + kRunGap ? run
                                                                                  : runs.end();
    };
    const auto lastConflict = [&](int v, double p) {
        auto run = std::lower_bound(runs.begin(), runs.end(), p + g.PictureBottom(v) + kRunGap,
                                    [](const auto& r, double value) { return r.first < value; });
        if (run == runs.begin()) {
            return runs.end();
        }
        --run;
        return run->first > p + g.PictureTop(v) - kRunGap ? run : runs.end();
    };
    int above = -1;
    for (const int v : members) {
        if (g.IsRun(v)) {
            continue;
        }
        const double want = height[std::size_t(v)];
        const bool first = above < 0;
        const double least = first ? want : height[std::size_t(above)] + g.Gap(above, v);
        const double start = std::max(want, least);
        // Past the runs in the way, one after the next: downwards, and upwards while the node
        // above leaves room.
        double down = start;
        for (auto run = firstConflict(v, start); run != runs.end();) {
            down = run->first + kRunGap - g.PictureTop(v);
            ++run;
            if (run == runs.end() || run->first >= down + g.PictureBottom(v) + kRunGap) {
                break;
            }
        }
        double up = start;
        bool upFits = true;
        for (auto run = lastConflict(v, start); run != runs.end();) {
            up = run->first - kRunGap - g.PictureBottom(v);
            if (!first && up < least) {
                upFits = false;
                break;
            }
            if (run == runs.begin() || (run - 1)->first <= up + g.PictureTop(v) - kRunGap) {
                break;
            }
            --run;
        }
        height[std::size_t(v)] = upFits && start - up < down - start ? up : down;
        above = v;
    }
    std::stable_sort(members.begin(), members.end(),
                     [&](int a, int b) { return height[std::size_t(a)] < height[std::size_t(b)]; });
}

void PlaceSweep(const TColumnGraph& g, std::vector<double>& height, int c, bool fromLeft,
                std::vector<double>& target) {
    const std::vector<int>& members = g.members[std::size_t(c)];
    const std::vector<int>& start = fromLeft ? g.upStart : g.downStart;
    const std::vector<int>& list = fromLeft ? g.up : g.down;
    target.assign(members.size(), 0);
    for (std::size_t i = 0; i < members.size(); ++i) {
        const int v = members[i];
        const int first = start[std::size_t(v)];
        const int last = start[std::size_t(v) + 1];
        double t = height[std::size_t(v)];
        if (g.IsRun(v)) {
            t = height[std::size_t(g.runEnd[std::size_t(v - g.realCount)])];
        } else if (last > first) {
            double sum = 0;
            for (int k = first; k < last; ++k) {
                sum += height[std::size_t(list[std::size_t(k)])];
            }
            t = sum / (last - first);
        }
        target[i] = t;
    }
    PlaceColumn(g, members, target, height, kRunWeight);
}

} // namespace

TLayoutResult LayOutNetlist(const TLayoutGraph& graph) {
    TLayoutResult result;
    const int n = int(graph.fanIn.size());
    result.x.assign(std::size_t(n), 0);
    result.y.assign(std::size_t(n), 0);
    result.column.assign(std::size_t(n), 0);
    if (n == 0) {
        return result;
    }

    // Links that close a loop, found by a walk against the flow: a source still on the walk's
    // path. The others give the columns, sources first in the walk's finishing order.
    std::vector<int> fanInStart(std::size_t(n) + 1, 0);
    for (int v = 0; v < n; ++v) {
        fanInStart[std::size_t(v) + 1] =
            fanInStart[std::size_t(v)] + int(graph.fanIn[std::size_t(v)].size());
    }
    std::vector<char> back(std::size_t(fanInStart.back()), 0);
    std::vector<char> state(std::size_t(n), 0); // 0 not seen, 1 on the path, 2 finished
    std::vector<int> finished;
    finished.reserve(std::size_t(n));
    std::vector<std::pair<int, std::size_t>> path;
    for (int root = 0; root < n; ++root) {
        if (state[std::size_t(root)] != 0) {
            continue;
        }
        state[std::size_t(root)] = 1;
        path.emplace_back(root, 0);
        while (!path.empty()) {
            auto& [v, next] = path.back();
            const std::vector<int>& sources = graph.fanIn[std::size_t(v)];
            if (next == sources.size()) {
                state[std::size_t(v)] = 2;
                finished.push_back(v);
                path.pop_back();
                continue;
            }
            const int u = sources[next];
            const std::size_t edge = std::size_t(fanInStart[std::size_t(v)]) + next;
            ++next;
            if (state[std::size_t(u)] == 1) {
                back[edge] = 1;
                result.backLinks.push_back(TBackLink{v, u});
            } else if (state[std::size_t(u)] == 0) {
                state[std::size_t(u)] = 1;
                path.emplace_back(u, 0);
            }
        }
    }

    std::vector<int> level(std::size_t(n), 0);
    for (const int v : finished) {
        if (v < graph.inputCount) {
            continue;
        }
        int l = 1;
        const std::vector<int>& sources = graph.fanIn[std::size_t(v)];
        for (std::size_t i = 0; i < sources.size(); ++i) {
            if (!back[std::size_t(fanInStart[std::size_t(v)]) + i]) {
                l = std::max(l, level[std::size_t(sources[i])] + 1);
            }
        }
        level[std::size_t(v)] = l;
    }
    // The outputs stand in a column of their own right of every gate that feeds another.
    std::vector<int> fanOut(std::size_t(n), 0);
    for (int v = 0; v < n; ++v) {
        for (const int u : graph.fanIn[std::size_t(v)]) {
            ++fanOut[std::size_t(u)];
        }
    }
    std::vector<int> lastColumn = graph.lastColumn;
    std::vector<char> isLast(std::size_t(n), 0);
    for (const int v : lastColumn) {
        isLast[std::size_t(v)] = 1;
    }
    int last = n > graph.inputCount ? 1 : 0;
    for (int v = graph.inputCount; v < n; ++v) {
        if (fanOut[std::size_t(v)] == 0 && !isLast[std::size_t(v)]) {
            lastColumn.push_back(v); // every gate that feeds none stands there
            isLast[std::size_t(v)] = 1;
        }
        last = std::max(last, level[std::size_t(v)] + (isLast[std::size_t(v)] ? 0 : 1));
    }
    for (const int v : lastColumn) {
        level[std::size_t(v)] = last;
    }

    // The column graph, with a run for each column a link skips. Each column starts in the
    // order the walk finished its nodes; the first and the last keep the order given.
    TColumnGraph g;
    g.realCount = n;
    g.inputCount = graph.inputCount;
    g.column = level;
    g.members.assign(std::size_t(last) + 1, {});
    for (int v = 0; v < graph.inputCount; ++v) {
        g.members[0].push_back(v);
    }
    // Runs make the ordering's work: past a budget in proportion to the netlist, the links
    // that skip the most columns are left out of the ordering (they are drawn all the same).
    std::vector<std::int64_t> skipping(std::size_t(last) + 1, 0);
    for (int v = 0; v < n; ++v) {
        const std::vector<int>& sources = graph.fanIn[std::size_t(v)];
        for (std::size_t i = 0; i < sources.size(); ++i) {
            if (!back[std::size_t(fanInStart[std::size_t(v)]) + i]) {
                ++skipping[std::size_t(
                    std::max(0, level[std::size_t(v)] - level[std::size_t(sources[i])] - 1))];
            }
        }
    }
    const std::int64_t budget = kRunsPerElement * (std::int64_t(n) + std::int64_t(back.size()));
    int longestRun = 0;
    for (std::int64_t spent = 0; longestRun < last; ++longestRun) {
        spent += (longestRun + 1) * skipping[std::size_t(longestRun) + 1];
        if (spent > budget) {
            break;
        }
    }
    std::vector<std::pair<int, int>> edges;
    edges.reserve(back.size());
    int vertices = n;
    for (const int v : finished) {
        const int column = level[std::size_t(v)];
        if (column != 0 && column != last) {
            g.members[std::size_t(column)].push_back(v);
        }
        const std::vector<int>& sources = graph.fanIn[std::size_t(v)];
        for (std::size_t i = 0; i < sources.size(); ++i) {
            if (back[std::size_t(fanInStart[std::size_t(v)]) + i]) {
                continue;
            }
            int upper = sources[i];
            if (column - level[std::size_t(upper)] - 1 > longestRun) {
                result.linksLeftOut++;
                continue;
            }
            for (int c = level[std::size_t(upper)] + 1; c < column; ++c) {
                const int run = vertices++;
                g.column.push_back(c);
                g.members[std::size_t(c)].push_back(run);
                g.runEnd.push_back(v);
                edges.emplace_back(upper, run);
                upper = run;
            }
            edges.emplace_back(upper, v);
        }
    }
    if (last > 0) {
        g.members[std::size_t(last)] = lastColumn;
    }
    result.runs = vertices - n;
    BuildAdjacency(vertices, edges, g.upStart, g.up, false);
    BuildAdjacency(vertices, edges, g.downStart, g.down, true);

    std::vector<int> pos(std::size_t(vertices), 0);
    for (const auto& members : g.members) {
        for (std::size_t i = 0; i < members.size(); ++i) {
            pos[std::size_t(members[i])] = int(i);
        }
    }
    // The walk's order is only a start: the best order of the sweeps is kept.
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    std::vector<std::vector<int>> bestOrder = g.members;
    std::vector<std::pair<double, int>> keyed;
    for (int round = 0; round < kOrderRounds && best > 0; ++round) {
        const std::int64_t before = best;
        for (int pass = 0; pass < 2; ++pass) {
            const bool fromLeft = pass == 0;
            for (int i = 1; i < last; ++i) {
                const int c = fromLeft ? i : last - i;
                SortByBarycentre(g, pos, c, fromLeft, keyed);
            }
            const std::int64_t crossings = Crossings(g, pos, kInputCrossingWeight);
            if (crossings < best) {
                best = crossings;
                bestOrder = g.members;
            }
        }
        if (best >= before) {
            break;
        }
    }
    g.members = std::move(bestOrder);

    // Heights: each column packed, then pulled towards its neighbours from the left and from
    // the right in turn, ending with a sweep from the left.
    std::vector<double> height(std::size_t(vertices), 0);
    std::vector<double> target;
    for (const auto& members : g.members) {
        for (std::size_t i = 1; i < members.size(); ++i) {
            height[std::size_t(members[i])] =
                height[std::size_t(members[i - 1])] + g.Gap(members[i - 1], members[i]);
        }
    }
    for (int round = 0; round <= kPlacementRounds; ++round) {
        for (int c = 1; c <= last; ++c) {
            PlaceSweep(g, height, c, true, target);
        }
        if (round == kPlacementRounds) {
            break;
        }
        for (int c = last - 1; c >= 0; --c) {
            PlaceSweep(g, height, c, false, target);
        }
    }
    for (int c = last - 1; c >= 1; --c) {
        PlaceRuns(g, height, c, keyed);
    }
    for (const auto& members : g.members) {
        for (std::size_t i = 0; i < members.size(); ++i) {
            pos[std::size_t(members[i])] = int(i);
        }
    }
    result.crossings = Crossings(g, pos);

    // Whole pixels, the gaps kept, everything shifted below the top margin.
    double top = 0;
    bool any = false;
    for (int v = 0; v < n; ++v) {
        const double edge = height[std::size_t(v)] + g.Top(v);
        top = any ? std::min(top, edge) : edge;
        any = true;
    }
    std::vector<int> port(std::size_t(vertices), 0);
    for (const auto& members : g.members) {
        for (std::size_t i = 0; i < members.size(); ++i) {
            const int v = members[i];
            int p = int(std::lround(height[std::size_t(v)] - top)) + kTopMargin;
            if (i > 0) {
                p = std::max(p, port[std::size_t(members[i - 1])] + g.Gap(members[i - 1], v));
            }
            port[std::size_t(v)] = p;
        }
    }
    int left = 0;
    int right = 0;
    int bottom = 0;
    int upper = 0;
    for (int v = 0; v < n; ++v) {
        const int c = level[std::size_t(v)];
        const bool input = v < graph.inputCount;
        const int x = c == 0 ? kInputColumnX : kFirstGateColumnX + (c - 1) * kColumnPitch;
        const int y = input ? port[std::size_t(v)] : port[std::size_t(v)] - kOutputPinDy;
        const int half = input ? kInputHalfSide : kGateHalfSide;
        result.x[std::size_t(v)] = x;
        result.y[std::size_t(v)] = y;
        result.column[std::size_t(v)] = c;
        left = v == 0 ? x - half : std::min(left, x - half);
        right = v == 0 ? x + half : std::max(right, x + half);
        upper = v == 0 ? y - half : std::min(upper, y - half);
        bottom = v == 0 ? y + half : std::max(bottom, y + half);
    }
    result.columns = last + 1;
    result.width = right - left;
    result.height = bottom - upper;
    return result;
}
