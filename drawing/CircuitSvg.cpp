#include "CircuitSvg.h"

#include "GateDrawing.h"
#include "LinkDrawing.h"
#include "PictureChoice.h"
#include "Pictures.h"
#include "TCircuit.h"
#include "TRoute.h"
#include "TSurface.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace drawing {
namespace {

constexpr TColor kWhite = 0xFFFFFF;

std::string ColourText(TColor colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", unsigned(colour & kWhite));
    return text;
}

// A rectangle of pixels, one past its right and bottom edges.
struct TBlock {
    long long left;
    long long top;
    long long right;
    long long bottom;
};

void AppendBlock(std::string& d, const TBlock& b) {
    d += 'M' + std::to_string(b.left) + ' ' + std::to_string(b.top) + 'h' +
         std::to_string(b.right - b.left) + 'v' + std::to_string(b.bottom - b.top) + 'h' +
         std::to_string(b.left - b.right) + 'z';
}

void AppendPath(std::string& svg, TColor colour, const std::string& d) {
    svg += "<path fill=\"" + ColourText(colour) + "\" d=\"" + d + "\"/>\n";
}

// Writes the pieces and counts, for every pixel of the picture, how many of them paint it.
class TSvgText {
public:
    TSvgText(int width, int height)
        : m_width(width), m_height(height),
          m_cover(std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0)), 0) {}

    // One colour's blocks as a path.
    void AddPath(TColor colour, const std::vector<TBlock>& blocks) {
        std::string d;
        for (const TBlock& b : blocks) {
            AppendBlock(d, b);
            Cover(b);
        }
        if (!d.empty()) {
            AppendPath(m_text, colour, d);
        }
    }
    void Add(const std::string& text) { m_text += text; }

    // The pixels painted more than once, in the picture's colours.
    void AddOverlaps(const TSurface& picture) {
        std::map<TColor, std::vector<TBlock>> runs;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                if (m_cover[Index(x, y)] > 1) {
                    runs[picture.Pixel(x, y)].push_back(TBlock{x, y, x + 1, y + 1});
                }
            }
        }
        if (runs.empty()) {
            return;
        }
        m_text += "<g id=\"overlaps\">\n";
        for (const auto& [colour, blocks] : runs) {
            std::string d;
            for (const TBlock& b : blocks) {
                AppendBlock(d, b);
            }
            AppendPath(m_text, colour, d);
        }
        m_text += "</g>\n";
    }

    const std::string& Text() const { return m_text; }

private:
    std::size_t Index(long long x, long long y) const {
        return std::size_t(y) * std::size_t(m_width) + std::size_t(x);
    }
    void Cover(const TBlock& b) {
        for (long long y = std::max(b.top, 0LL); y < std::min<long long>(b.bottom, m_height); ++y) {
            for (long long x = std::max(b.left, 0LL); x < std::min<long long>(b.right, m_width);
                 ++x) {
                std::uint8_t& count = m_cover[Index(x, y)];
                count = std::uint8_t(std::min(count + 1, 2));
            }
        }
    }

    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_cover; // 0, 1, or 2 for more
    std::string m_text;
};

// The element's picture put on white by exclusive-or, at the place DrawAll gives it.
void AddElement(TSvgText& svg, const TGate& element) {
    const int number =
        element.m_selected == 1 ? SelectedPictureNumber(element) : PlainPictureNumber(element);
    const TPicture& picture = GetPicture(number);
    const long long left = (long long)element.m_x - HalfSide(element);
    const long long top = (long long)element.m_y - HalfSide(element);
    std::map<TColor, std::vector<TBlock>> runs; // by colour, so that the text is always the same
    for (int y = 0; y < picture.height; ++y) {
        int x = 0;
        while (x < picture.width) {
            const TColor colour = kWhite ^ picture.At(x, y);
            int end = x + 1;
            while (end < picture.width && (kWhite ^ picture.At(end, y)) == colour) {
                ++end;
            }
            if (colour != kWhite) {
                runs[colour].push_back(TBlock{left + x, top + y, left + end, top + y + 1});
            }
            x = end;
        }
    }
    svg.Add(std::string("<g id=\"") + (element.IsInput() ? 'I' : 'G') +
            std::to_string(element.m_id) + "\">\n");
    for (const auto& [colour, blocks] : runs) {
        svg.AddPath(colour, blocks);
    }
    svg.Add("</g>\n");
}

// The pixels DrawRoute paints: each segment from its first point up to the one before its
// last, which the next segment paints first.
std::vector<TBlock> RouteBlocks(const TRoute& route) {
    std::vector<TBlock> blocks;
    for (int i = 1; i < route.Count(); ++i) {
        const long long ax = route[i - 1].x;
        const long long ay = route[i - 1].y;
        const long long bx = route[i].x;
        const long long by = route[i].y;
        if (ay == by && ax != bx) {
            const long long from = ax < bx ? ax : bx + 1;
            blocks.push_back(TBlock{from, ay, from + std::llabs(bx - ax), ay + 1});
        } else if (ax == bx && ay != by) {
            const long long from = ay < by ? ay : by + 1;
            blocks.push_back(TBlock{ax, from, ax + 1, from + std::llabs(by - ay)});
        }
    }
    return blocks;
}

TRoute RouteOf(const TInputLink& link) {
    return InputLinkRoute(link);
}
TRoute RouteOf(const TGateLink& link) {
    return GateLinkRoute(link);
}

template <class TLink> void AddLinks(TSvgText& svg, const TList<TLink>& links) {
    for (const TLink* link : links) {
        svg.AddPath(kWhite ^ ValuePen(link->m_source->m_value).color, RouteBlocks(RouteOf(*link)));
    }
}

} // namespace

std::string CircuitSvg(const TCircuit& circuit, const TSurface& picture) {
    const std::string w = std::to_string(picture.Width());
    const std::string h = std::to_string(picture.Height());
    TSvgText svg(picture.Width(), picture.Height());
    svg.Add("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
            w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + ' ' + h +
            "\" shape-rendering=\"crispEdges\">\n<rect width=\"" + w + "\" height=\"" + h +
            "\" fill=\"#ffffff\"/>\n");
    for (const TGate* gate : circuit.Gates()) {
        AddElement(svg, *gate);
    }
    for (const TInput* input : circuit.Inputs()) {
        AddElement(svg, *input);
    }
    AddLinks(svg, circuit.InputLinks());
    AddLinks(svg, circuit.GateLinks());
    svg.AddOverlaps(picture);
    svg.Add("</svg>\n");
    return svg.Text();
}

} // namespace drawing
