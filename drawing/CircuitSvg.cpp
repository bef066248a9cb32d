#include "CircuitSvg.h"

#include "GateDrawing.h"
#include "LinkDrawing.h"
#include "PictureChoice.h"
#include "Pictures.h"
#include "TCircuit.h"
#include "TRoute.h"
#include "TSurface.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace drawing {
namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr std::size_t kPiece = std::size_t(1) << 16;    // what the sink gets at a time
constexpr std::size_t kOutline = std::size_t(1) << 14;  // the longest outline of one path
constexpr std::size_t kOutlines = std::size_t(1) << 22; // all colours' outlines together
constexpr std::uint64_t kSmallText = 4096; // what a picture of nearly nothing may take more

// A rectangle of pixels, one past its right and bottom edges.
struct TBlock {
    long long left;
    long long top;
    long long right;
    long long bottom;
};

struct TColouredBlock {
    TColor colour;
    TBlock block;
};

void AppendNumber(std::string& text, long long value) {
    char digits[24];
    const auto [end, status] = std::to_chars(std::begin(digits), std::end(digits), value);
    (void)status; // a long long always fits
    text.append(digits, end);
}

// A move of a path, to a point or by a step.
void AppendMove(std::string& d, char command, long long x, long long y) {
    d += command;
    AppendNumber(d, x);
    d += ' ';
    AppendNumber(d, y);
}

void AppendBlock(std::string& d, const TBlock& b) {
    AppendMove(d, 'M', b.left, b.top);
    d += 'h';
    AppendNumber(d, b.right - b.left);
    d += 'v';
    AppendNumber(d, b.bottom - b.top);
    d += 'h';
    AppendNumber(d, b.left - b.right);
    d += 'z';
}

std::string ColourText(TColor colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", unsigned(colour & kWhite));
    return text;
}

// The text on its way to the sink a piece at a time; without a sink it is only counted, to
// choose the document's form, and the count may have a limit past which that form is given up.
class TSvgOut {
public:
    explicit TSvgOut(const TSvgSink* sink,
                     std::uint64_t limit = std::numeric_limits<std::uint64_t>::max())
        : m_sink(sink), m_limit(limit) {
        if (m_sink) {
            m_buffer.reserve(kPiece + kOutline + 64);
        }
    }
    TSvgOut(const TSvgOut&) = delete;
    TSvgOut& operator=(const TSvgOut&) = delete;

    void Put(std::string_view text) {
        m_count += text.size();
        if (!m_sink) {
            return;
        }
        m_buffer += text;
        if (m_buffer.size() >= kPiece) {
            Flush();
        }
    }
    void Flush() {
        if (m_sink && !m_buffer.empty()) {
            (*m_sink)(m_buffer);
            m_buffer.clear();
        }
    }
    std::uint64_t Count() const { return m_count; }
    bool Over() const { return m_count > m_limit; }

private:
    const TSvgSink* m_sink;
    std::uint64_t m_limit;
    std::uint64_t m_count = 0;
    std::string m_buffer;
};

// Blocks gathered by colour into paths, each written once its outline is long enough, so that
// a colour takes a path for many blocks and the outlines held stay few. A block one pixel
// high is a stroke along the middle of its row, each from where the last one ended; a taller
// one is filled.
class TColourPaths {
public:
    explicit TColourPaths(TSvgOut& out) : m_out(out) {}
    TColourPaths(const TColourPaths&) = delete;
    TColourPaths& operator=(const TColourPaths&) = delete;

    void Add(TColor colour, const TBlock& b) {
        TOutlines& outlines = m_outlines[colour];
        const bool row = b.bottom - b.top == 1;
        std::string& d = row ? outlines.rows : outlines.fills;
        const std::size_t before = d.size();
        if (!row) {
            AppendBlock(d, b);
        } else {
            if (d.empty()) {
                AppendMove(d, 'M', b.left, b.top);
                d += ".5"; // the middle of the row
            } else {
                AppendMove(d, 'm', b.left - outlines.x, b.top - outlines.y);
            }
            d += 'h';
            AppendNumber(d, b.right - b.left);
            outlines.x = b.right;
            outlines.y = b.top;
        }
        m_held += d.size() - before;
        if (d.size() >= kOutline) {
            Write(colour, outlines);
        } else if (m_held >= kOutlines) {
            WriteAll();
        }
    }
    // What is still held, by colour.
    void WriteAll() {
        for (auto& [colour, outlines] : m_outlines) {
            Write(colour, outlines);
        }
    }

private:
    struct TOutlines {
        std::string fills;
        std::string rows;
        long long x = 0; // where the last row stroke ended
        long long y = 0;
    };

    void Write(TColor colour, TOutlines& outlines) {
        const std::string text = ColourText(colour);
        PutPath("<path fill=\"", text, outlines.fills);
        PutPath(R"(<path fill="none" stroke=")", text, outlines.rows);
        m_held -= outlines.fills.size() + outlines.rows.size();
        outlines.fills.clear();
        outlines.rows.clear();
    }
    void PutPath(std::string_view open, const std::string& colour, const std::string& d) {
        if (d.empty()) {
            return;
        }
        m_out.Put(open);
        m_out.Put(colour);
        m_out.Put("\" d=\"");
        m_out.Put(d);
        m_out.Put("\"/>\n");
    }

    TSvgOut& m_out;
    std::map<TColor, TOutlines> m_outlines; // ordered, so that the text is always the same
    std::size_t m_held = 0;
};

// Puts the pixels that `keep(x, y, colour)` takes into paths as rectangles: each run of one
// colour along a row, joined with the same run of the rows below. Two rows of runs at a time.
template <class TKeep>
void TracePicture(const TSurface& picture, const TKeep& keep, TColourPaths& paths,
                  const TSvgOut& out) {
    struct TRun {
        int left;
        int right; // one past
        TColor colour;
        int top;
    };
    const auto close = [&paths](const TRun& run, int bottom) {
        paths.Add(run.colour, TBlock{run.left, run.top, run.right, bottom});
    };
    const int width = picture.Width();
    std::vector<TRun> open;
    std::vector<TRun> next;
    const TColor* row = picture.Data();
    int y = 0;
    for (; y < picture.Height() && !out.Over(); ++y, row += width) {
        next.clear();
        std::size_t old = 0;
        int x = 0;
        while (x < width) {
            const TColor colour = row[x];
            if (!keep(x, y, colour)) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end < width && row[end] == colour && keep(end, y, colour)) {
                ++end;
            }
            for (; old < open.size() && open[old].left < x; ++old) {
                close(open[old], y);
            }
            if (old < open.size() && open[old].left == x && open[old].right == end &&
                open[old].colour == colour) {
                next.push_back(open[old++]);
            } else {
                next.push_back(TRun{x, end, colour, y});
            }
            x = end;
        }
        for (; old < open.size(); ++old) {
            close(open[old], y);
        }
        std::swap(open, next);
    }
    for (const TRun& run : open) {
        close(run, y);
    }
}

// The finished picture: every pixel that is not white.
void WritePicture(const TSurface& picture, TSvgOut& out) {
    TColourPaths paths(out);
    TracePicture(
        picture, [](int, int, TColor colour) { return colour != kWhite; }, paths, out);
    paths.WriteAll();
}

int PictureNumberOf(const TGate& element) {
    return element.m_selected == 1 ? SelectedPictureNumber(element) : PlainPictureNumber(element);
}

// A picture's pixels as DrawAll puts them on white by exclusive-or, from its top-left corner,
// row by row; white pixels are left out.
std::vector<TColouredBlock> PictureBlocks(int number) {
    const TPicture& picture = GetPicture(number);
    std::vector<TColouredBlock> blocks;
    for (int y = 0; y < picture.height; ++y) {
        int x = 0;
        while (x < picture.width) {
            const TColor colour = kWhite ^ picture.At(x, y);
            int end = x + 1;
            while (end < picture.width && (kWhite ^ picture.At(end, y)) == colour) {
                ++end;
            }
            if (colour != kWhite) {
                blocks.push_back(TColouredBlock{colour, TBlock{x, y, end, y + 1}});
            }
            x = end;
        }
    }
    return blocks;
}

// The pixels DrawRoute paints: each segment from its first point up to the one before its
// last, which the next segment paints first.
template <class TEach> void ForEachRouteBlock(const TRoute& route, const TEach& each) {
    for (int i = 1; i < route.Count(); ++i) {
        const long long ax = route[i - 1].x;
        const long long ay = route[i - 1].y;
        const long long bx = route[i].x;
        const long long by = route[i].y;
        if (ay == by && ax != bx) {
            const long long from = ax < bx ? ax : bx + 1;
            each(TBlock{from, ay, from + std::llabs(bx - ax), ay + 1});
        } else if (ax == bx && ay != by) {
            const long long from = ay < by ? ay : by + 1;
            each(TBlock{ax, from, ax + 1, from + std::llabs(by - ay)});
        }
    }
}

TRoute RouteOf(const TInputLink& link) {
    return InputLinkRoute(link);
}
TRoute RouteOf(const TGateLink& link) {
    return GateLinkRoute(link);
}

TColor LinkColour(const TInputLink& link) {
    return kWhite ^ ValuePen(link.m_source->m_value).color;
}
TColor LinkColour(const TGateLink& link) {
    return kWhite ^ ValuePen(link.m_source->m_value).color;
}

// The circuit's pieces one by one: element pictures defined once and used where the
// elements stand, the links, and the picture's own colours where pieces overlap.
class TPieces {
public:
    TPieces(const TCircuit& circuit, const TSurface& picture)
        : m_circuit(circuit), m_picture(picture) {
        ForEachElement([this](const TGate& element) {
            const int number = PictureNumberOf(element);
            if (m_blocks.find(number) == m_blocks.end()) {
                m_blocks.emplace(number, PictureBlocks(number));
            }
        });
    }

    // The pictures, the elements and the links, up to the output's limit.
    void WriteElementsAndLinks(TSvgOut& out) const {
        out.Put("<defs>\n");
        std::string line;
        for (const auto& [number, blocks] : m_blocks) {
            line = "<g id=\"p";
            AppendNumber(line, number);
            line += "\">\n";
            out.Put(line);
            TColourPaths paths(out);
            for (const TColouredBlock& b : blocks) {
                paths.Add(b.colour, b.block);
            }
            paths.WriteAll();
            out.Put("</g>\n");
        }
        out.Put("</defs>\n");
        ForEachElement([&](const TGate& element) {
            if (out.Over()) {
                return;
            }
            line = element.IsInput() ? "<use id=\"I" : "<use id=\"G";
            AppendNumber(line, element.m_id);
            line += "\" xlink:href=\"#p";
            AppendNumber(line, PictureNumberOf(element));
            line += "\" x=\"";
            AppendNumber(line, Left(element));
            line += "\" y=\"";
            AppendNumber(line, Top(element));
            line += "\"/>\n";
            out.Put(line);
        });
        TColourPaths paths(out);
        ForEachLinkBlock(out, [&paths](TColor colour, const TBlock& b) { paths.Add(colour, b); });
        paths.WriteAll();
    }

    // Counts, for every pixel, how many pieces paint it (0, 1 or 2 for more).
    void Cover() {
        const int width = m_picture.Width();
        const int height = m_picture.Height();
        m_cover.assign(std::size_t(width) * std::size_t(height), 0);
        const auto cover = [&](const TBlock& b) {
            const long long top = std::max(b.top, 0LL);
            const long long bottom = std::min<long long>(b.bottom, height);
            const long long left = std::max(b.left, 0LL);
            const long long right = std::min<long long>(b.right, width);
            for (long long y = top; y < bottom; ++y) {
                std::uint8_t* count = m_cover.data() + std::size_t(y) * std::size_t(width);
                for (long long x = left; x < right; ++x) {
                    count[x] = std::uint8_t(std::min(count[x] + 1, 2));
                }
            }
        };
        ForEachElement([&](const TGate& element) {
            const long long left = Left(element);
            const long long top = Top(element);
            for (const TColouredBlock& piece : m_blocks.at(PictureNumberOf(element))) {
                const TBlock& b = piece.block;
                cover(TBlock{left + b.left, top + b.top, left + b.right, top + b.bottom});
            }
        });
        const TSvgOut none(nullptr);
        ForEachLinkBlock(none, [&cover](TColor, const TBlock& b) { cover(b); });
    }

    // The pixels painted more than once, in the picture's colours (white ones too).
    void WriteOverlaps(TSvgOut& out) const {
        if (std::find(m_cover.begin(), m_cover.end(), 2) == m_cover.end()) {
            return;
        }
        out.Put("<g id=\"overlaps\">\n");
        TColourPaths paths(out);
        const int width = m_picture.Width();
        const std::uint8_t* cover = m_cover.data();
        TracePicture(
            m_picture,
            [cover, width](int x, int y, TColor) {
                return cover[std::size_t(y) * std::size_t(width) + std::size_t(x)] > 1;
            },
            paths, out);
        paths.WriteAll();
        out.Put("</g>\n");
    }

private:
    // Gates and then input elements, in DrawAll's order.
    template <class TEach> void ForEachElement(const TEach& each) const {
        for (const TGate* gate : m_circuit.Gates()) {
            each(*gate);
        }
        for (const TInput* input : m_circuit.Inputs()) {
            each(*input);
        }
    }
    template <class TEach> void ForEachLinkBlock(const TSvgOut& out, const TEach& each) const {
        const auto links = [&](const auto& list) {
            for (const auto* link : list) {
                if (out.Over()) {
                    return;
                }
                const TColor colour = LinkColour(*link);
                ForEachRouteBlock(RouteOf(*link), [&](const TBlock& b) { each(colour, b); });
            }
        };
        links(m_circuit.InputLinks());
        links(m_circuit.GateLinks());
    }
    static long long Left(const TGate& element) {
        return (long long)element.m_x - HalfSide(element);
    }
    static long long Top(const TGate& element) {
        return (long long)element.m_y - HalfSide(element);
    }

    const TCircuit& m_circuit;
    const TSurface& m_picture;
    std::map<int, std::vector<TColouredBlock>> m_blocks; // by picture number, those in use
    std::vector<std::uint8_t> m_cover;
};

void PutHead(const TSurface& picture, TSvgOut& out) {
    std::string w;
    AppendNumber(w, picture.Width());
    std::string h;
    AppendNumber(h, picture.Height());
    out.Put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" "
            "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" width=\"" +
            w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + ' ' + h +
            "\" shape-rendering=\"crispEdges\">\n<rect width=\"" + w + "\" height=\"" + h +
            "\" fill=\"#ffffff\"/>\n");
}

} // namespace

void WriteCircuitSvg(const TCircuit& circuit, const TSurface& picture, const TSvgSink& write) {
    // The pieces one by one are kept only while they take at most twice the finished
    // picture's text, counted before anything is written.
    TSvgOut traced(nullptr);
    WritePicture(picture, traced);
    TSvgOut pieced(nullptr, 2 * traced.Count() + kSmallText);
    TPieces pieces(circuit, picture);
    pieces.WriteElementsAndLinks(pieced);
    bool byPieces = !pieced.Over();
    if (byPieces) {
        pieces.Cover();
        pieces.WriteOverlaps(pieced);
        byPieces = !pieced.Over();
    }

    TSvgOut out(&write);
    PutHead(picture, out);
    if (byPieces) {
        pieces.WriteElementsAndLinks(out);
        pieces.WriteOverlaps(out);
    } else {
        WritePicture(picture, out);
    }
    out.Put("</svg>\n");
    out.Flush();
}

std::string CircuitSvg(const TCircuit& circuit, const TSurface& picture) {
    std::string text;
    WriteCircuitSvg(circuit, picture, [&text](std::string_view piece) { text += piece; });
    return text;
}

} // namespace drawing
