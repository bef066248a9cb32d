#include "CircuitSvg.h"

#include "CircuitBuilder.h"
#include "CircuitImage.h"
#include "DrawingTestSupport.h"
#include "TSurface.h"
#include "TTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A pixel-row rectangle of the SVG, with its fill.
struct TRect {
    int left;
    int top;
    int right; // one past
    int bottom;
    TColor colour;
};

// The rectangles of every path: each "M x y" starts one, "h" and "v" walk its outline.
std::vector<TRect> Rects(const std::string& svg) {
    std::vector<TRect> rects;
    const std::string open = "<path fill=\"#";
    for (std::size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1)) {
        const std::size_t colourAt = at + open.size();
        const TColor colour = TColor(std::stoul(svg.substr(colourAt, 6), nullptr, 16));
        const std::size_t dAt = svg.find("d=\"", colourAt) + 3;
        const std::string d = svg.substr(dAt, svg.find('"', dAt) - dAt);
        std::size_t i = 0;
        auto number = [&]() {
            std::size_t used = 0;
            const int value = std::stoi(d.substr(i), &used);
            i += used;
            return value;
        };
        int x = 0;
        int y = 0;
        while (i < d.size()) {
            const char command = d[i++];
            if (command == 'M') {
                x = number();
                ++i; // the blank
                y = number();
                rects.push_back(TRect{x, y, x, y, colour});
            } else if (command == 'h') {
                x += number();
            } else if (command == 'v') {
                y += number();
            }
            if (command == 'h' || command == 'v') {
                TRect& r = rects.back();
                r.left = std::min(r.left, x);
                r.right = std::max(r.right, x);
                r.top = std::min(r.top, y);
                r.bottom = std::max(r.bottom, y);
            }
        }
    }
    return rects;
}

// Every kind with the input counts its pictures tell apart, fed forwards, backwards and from
// the same column, some selected, values shown or not.
void BuildShowcase(TCircuit& c) {
    int column = 0;
    std::vector<TGate*> previous;
    for (int kind = AND; kind <= EQUIVALENCE; ++kind) {
        const bool one = IsOneInputKind(kind);
        for (int inputs = one ? 1 : 2; inputs <= (one ? 1 : 6); ++inputs) {
            const int x = 300 + 200 * (column % 6);
            const int y = 100 + 220 * (column / 6);
            TGate* gate = AddTestGate(c, kind, x, y);
            for (int k = 0; k < inputs; ++k) {
                if (k == 1 && previous.size() > 2) {
                    AddTestLink(c, previous[previous.size() - 2], gate);
                    continue;
                }
                AddTestLink(c, AddTestInput(c, (column + k) % 2, x - 150, y - 60 + 26 * k), gate);
            }
            previous.push_back(gate);
            ++column;
        }
    }
    c.Gates().GetAt(3)->m_selected = 1;
    c.Inputs().GetAt(5)->m_selected = 1;
    c.LayoutLinkEnds();
    c.CheckIntegrity();
    c.Run();
    int position = 0;
    for (TGate* gate : c.Gates()) {
        gate->m_visited = position++ % 3 != 0 ? 1 : 0;
    }
}

class CircuitSvgTest : public testing::Test {
protected:
    void SetUp() override {
        BuildShowcase(m_circuit);
        ASSERT_TRUE(drawing::RenderCircuit(m_circuit, m_png));
        m_svg = drawing::CircuitSvg(m_circuit, m_png);
        m_path = (m_dir / "circuit.svg").string();
        std::ofstream(m_path) << m_svg;
        m_cover.assign(std::size_t(m_png.Width()) * std::size_t(m_png.Height()), 0);
        m_colour.assign(m_cover.size(), kWhite);
        for (const TRect& r : Rects(m_svg)) {
            for (int y = std::max(r.top, 0); y < std::min(r.bottom, m_png.Height()); ++y) {
                for (int x = std::max(r.left, 0); x < std::min(r.right, m_png.Width()); ++x) {
                    const std::size_t at = std::size_t(y) * std::size_t(m_png.Width()) + x;
                    ++m_cover[at];
                    m_colour[at] = r.colour;
                }
            }
        }
    }

    // Checks `image` against the SVG's pieces: each pixel has the colour of the last piece on
    // it, or white where there is none.
    void ExpectSameAsTheLastPieces(const TSurface& image) {
        ASSERT_EQ(image.Width(), m_png.Width());
        ASSERT_EQ(image.Height(), m_png.Height());
        int wrong = 0;
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                const std::size_t at = std::size_t(y) * std::size_t(image.Width()) + x;
                if (image.Pixel(x, y) != m_colour[at] && wrong++ < 5) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex
                                  << image.Pixel(x, y) << ", the SVG paints " << m_colour[at];
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    TTempFolder m_dir;
    TCircuit m_circuit;
    TSurface m_png;
    std::string m_svg;
    std::string m_path;
    std::vector<int> m_cover;     // how many pieces of the SVG paint each pixel
    std::vector<TColor> m_colour; // the colour of the last of them
};

TEST_F(CircuitSvgTest, ParsesAsXml) {
    const std::string command = "xmllint --noout '" + m_path + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << "xmllint (libxml2-utils) rejects " << m_path;
    EXPECT_NE(m_svg.find("width=\"" + std::to_string(m_png.Width()) + "\" height=\"" +
                         std::to_string(m_png.Height()) + "\""),
              std::string::npos);
}

// Every piece sits on the PNG's pixels of its colour, and the PNG paints nothing else; only
// the few pixels where pieces overlap need the overlaps group.
TEST_F(CircuitSvgTest, PiecesSitOnThePngsPixels) {
    ExpectSameAsTheLastPieces(m_png);
    const std::size_t overlaps = m_svg.find("<g id=\"overlaps\">");
    ASSERT_NE(overlaps, std::string::npos);
    const std::size_t painted =
        std::size_t(std::count_if(m_cover.begin(), m_cover.end(), [](int n) { return n > 0; }));
    EXPECT_GT(painted, 10000u);
    EXPECT_LT(Rects(m_svg.substr(overlaps)).size(), painted / 10);
}

// Each element's group holds its picture's pixels within the element's square.
TEST_F(CircuitSvgTest, GroupsAreNamedAfterTheirElements) {
    for (const TGate* gate : m_circuit.Gates()) {
        const std::string open = "<g id=\"G" + std::to_string(gate->m_id) + "\">\n";
        const std::size_t start = m_svg.find(open);
        ASSERT_NE(start, std::string::npos) << open;
        const std::size_t end = m_svg.find("</g>", start);
        for (const TRect& r : Rects(m_svg.substr(start, end - start))) {
            EXPECT_GE(r.left, gate->m_x - 32);
            EXPECT_LE(r.right, gate->m_x + 32);
            EXPECT_GE(r.top, gate->m_y - 32);
            EXPECT_LE(r.bottom, gate->m_y + 32);
        }
    }
    EXPECT_NE(m_svg.find("<g id=\"I" + std::to_string(m_circuit.Inputs().GetAt(0)->m_id)),
              std::string::npos);
}

// A common renderer draws it as the PNG shows it.
TEST_F(CircuitSvgTest, RendersAsThePng) {
    const std::string rendered = (m_dir / "rendered.png").string();
    const std::string command = "rsvg-convert -o '" + rendered + "' '" + m_path + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << "rsvg-convert (librsvg2-bin) fails";
    TSurface image;
    std::string error;
    ASSERT_TRUE(ReadPng(rendered, image, error)) << error;
    EXPECT_TRUE(SameSurface(image, m_png));
}

} // namespace
