#include "CircuitSvg.h"

#include "CircuitBuilder.h"
#include "CircuitImage.h"
#include "DrawingTestSupport.h"
#include "PngWriter.h"
#include "TSurface.h"
#include "TTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// A pixel rectangle that the SVG paints, with its colour.
struct TRect {
    int left;
    int top;
    int right; // one past
    int bottom;
    TColor colour;
};

std::string Attribute(const std::string& tag, const std::string& name) {
    const std::string key = " " + name + "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t from = at + key.size();
    return tag.substr(from, tag.find('"', from) - from);
}

// The rectangles of a path as the writer draws them: a fill of rectangles, each "M x y" (or
// "m" from where the last one started) walked by "h" and "v" and closed by "z"; or a stroke
// one pixel wide along rows, each "h" a run from where it stands, moved by "M" and "m".
std::vector<TRect> PathRects(const std::string& tag) {
    const bool stroke = Attribute(tag, "fill") == "none";
    const std::string colourText = Attribute(tag, stroke ? "stroke" : "fill");
    const TColor colour = TColor(std::stoul(colourText.substr(1), nullptr, 16));
    const std::string d = Attribute(tag, "d");
    std::vector<TRect> rects;
    std::size_t i = 0;
    double x = 0;
    double y = 0;
    auto number = [&]() {
        std::size_t used = 0;
        const double value = std::stod(d.substr(i), &used);
        i += used;
        return value;
    };
    while (i < d.size()) {
        const char command = d[i++];
        if (command == 'M' || command == 'm') {
            const double dx = number();
            ++i; // the blank
            const double dy = number();
            x = command == 'M' ? dx : x + dx;
            y = command == 'M' ? dy : y + dy;
            if (!stroke) {
                rects.push_back(TRect{int(x), int(y), int(x), int(y), colour});
            }
        } else if (command == 'h' || command == 'v') {
            const double step = number();
            if (stroke) {
                EXPECT_EQ(command, 'h') << d;
                const double to = x + step;
                rects.push_back(TRect{int(std::min(x, to)), int(y - 0.5), int(std::max(x, to)),
                                      int(y + 0.5), colour});
                x = to;
                continue;
            }
            (command == 'h' ? x : y) += step;
            TRect& r = rects.back();
            r.left = std::min(r.left, int(x));
            r.right = std::max(r.right, int(x));
            r.top = std::min(r.top, int(y));
            r.bottom = std::max(r.bottom, int(y));
        } else if (command == 'z') {
            x = rects.back().left;
            y = rects.back().top;
        }
    }
    return rects;
}

// Every rectangle the document paints, in its order: the paths outside the definitions, and
// each use of a definition moved to where it stands. `from` leaves out what comes before.
std::vector<TRect> PaintedRects(const std::string& svg, std::size_t from = 0) {
    std::map<std::string, std::vector<TRect>> defined;
    std::vector<TRect> painted;
    std::vector<TRect>* into = &painted;
    for (std::size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) {
        const std::string tag = svg.substr(at, svg.find('>', at) + 1 - at);
        if (tag.rfind("<g id=\"p", 0) == 0 && svg.rfind("<defs>", at) != std::string::npos &&
            svg.find("</defs>", at) != std::string::npos) {
            into = &defined[Attribute(tag, "id")];
        } else if (tag == "</g>") {
            into = &painted;
        } else if (tag.rfind("<path ", 0) == 0 && (into != &painted || at >= from)) {
            for (const TRect& r : PathRects(tag)) {
                into->push_back(r);
            }
        } else if (tag.rfind("<use ", 0) == 0 && at >= from) {
            const std::string href = Attribute(tag, "xlink:href");
            EXPECT_TRUE(defined.count(href.substr(1))) << tag;
            const int x = std::stoi(Attribute(tag, "x"));
            const int y = std::stoi(Attribute(tag, "y"));
            for (TRect r : defined[href.substr(1)]) {
                r.left += x;
                r.right += x;
                r.top += y;
                r.bottom += y;
                painted.push_back(r);
            }
        }
    }
    return painted;
}

// Whether the rectangles, each over those before it on white, make the picture.
testing::AssertionResult PaintTheSurface(const std::vector<TRect>& rects, const TSurface& png) {
    const int width = png.Width();
    const int height = png.Height();
    std::vector<TColor> image(std::size_t(width) * std::size_t(height), kWhite);
    for (const TRect& r : rects) {
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, height); ++y) {
            for (int x = std::max(r.left, 0); x < std::min(r.right, width); ++x) {
                image[std::size_t(y) * std::size_t(width) + std::size_t(x)] = r.colour;
            }
        }
    }
    int wrong = 0;
    std::string first;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const TColor painted = image[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            if (painted != png.Pixel(x, y) && wrong++ == 0) {
                first = "pixel " + std::to_string(x) + "," + std::to_string(y) + " is " +
                        std::to_string(png.Pixel(x, y)) + ", the SVG paints " +
                        std::to_string(painted);
            }
        }
    }
    if (wrong == 0) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << wrong << " pixels differ; " << first;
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

// Rows and columns of the same few gates, each fed by two input elements, far apart.
void BuildGrid(TCircuit& c) {
    for (int row = 0; row < 12; ++row) {
        for (int column = 0; column < 12; ++column) {
            const int x = 200 + 150 * column;
            const int y = 60 + 100 * row;
            TGate* gate = AddTestGate(c, column % 2 == 0 ? AND : OR, x, y);
            AddTestLink(c, AddTestInput(c, row % 2, x - 90, y - 13), gate);
            AddTestLink(c, AddTestInput(c, column % 2, x - 90, y + 13), gate);
        }
    }
    c.LayoutLinkEnds();
}

// Many more gates than the picture could show one by one, piled on each other a pixel or two
// apart, with links among them.
void BuildPile(TCircuit& c) {
    std::vector<TGate*> gates;
    for (int i = 0; i < 6000; ++i) {
        const int x = 40 + (i * 7) % 97;
        const int y = 40 + (i * 13) % 89;
        gates.push_back(AddTestGate(c, i % 3 == 0 ? NOT : XOR, x, y));
        if (i % 3 == 0) {
            AddTestLink(c, AddTestInput(c, i % 2, x - 40, y), gates.back());
        } else if (i >= 2) {
            AddTestLink(c, gates[std::size_t(i) - 1], gates.back());
            AddTestLink(c, gates[std::size_t(i) - 2], gates.back());
        }
    }
    c.LayoutLinkEnds();
}

struct TSvgCase {
    const char* name;
    void (*build)(TCircuit&);
    bool byElements; // the elements one by one rather than the finished picture
};

class CircuitSvgTest : public testing::TestWithParam<TSvgCase> {
protected:
    void SetUp() override {
        GetParam().build(m_circuit);
        ASSERT_TRUE(drawing::RenderCircuit(m_circuit, m_png));
        m_svg = drawing::CircuitSvg(m_circuit, m_png);
        m_path = (m_dir / "circuit.svg").string();
        std::ofstream(m_path) << m_svg;
    }

    TTempFolder m_dir;
    TCircuit m_circuit;
    TSurface m_png;
    std::string m_svg;
    std::string m_path;
};

INSTANTIATE_TEST_SUITE_P(Circuits, CircuitSvgTest,
                         testing::Values(TSvgCase{"Showcase", BuildShowcase, true},
                                         TSvgCase{"Grid", BuildGrid, true},
                                         TSvgCase{"Pile", BuildPile, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(CircuitSvgTest, ParsesAsXml) {
    const std::string command = "xmllint --noout '" + m_path + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << "xmllint (libxml2-utils) rejects " << m_path;
    EXPECT_NE(m_svg.find("width=\"" + std::to_string(m_png.Width()) + "\" height=\"" +
                         std::to_string(m_png.Height()) + "\""),
              std::string::npos);
}

// What the document paints, piece over piece, is the PNG to the pixel.
TEST_P(CircuitSvgTest, PaintsThePngsPixels) {
    EXPECT_TRUE(PaintTheSurface(PaintedRects(m_svg), m_png));
}

// A common renderer draws it as the PNG shows it.
TEST_P(CircuitSvgTest, RendersAsThePng) {
    const std::string rendered = (m_dir / "rendered.png").string();
    const std::string command = "rsvg-convert -o '" + rendered + "' '" + m_path + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << "rsvg-convert (librsvg2-bin) fails";
    TSurface image;
    std::string error;
    ASSERT_TRUE(ReadPng(rendered, image, error)) << error;
    EXPECT_TRUE(SameSurface(image, m_png));
}

// The text grows with the picture, not with the elements piled on it: within a small
// multiple of the PNG file's size.
TEST_P(CircuitSvgTest, StaysNearThePngsSize) {
    const std::string png = (m_dir / "circuit.png").string();
    std::string error;
    ASSERT_TRUE(WritePng(m_png, png, &error)) << error;
    EXPECT_LT(m_svg.size(), 20 * std::filesystem::file_size(png));
}

// Where the elements stand apart, each is a use of its picture named after it, at its square;
// the pictures are defined once, each within a gate's square; only the few pixels where
// pieces overlap need the overlaps group. Elements piled up give the finished picture alone.
TEST_P(CircuitSvgTest, ShowsTheElementsWhereTheyStandApart) {
    if (!GetParam().byElements) {
        EXPECT_EQ(m_svg.find("<use "), std::string::npos);
        EXPECT_EQ(m_svg.find("<defs>"), std::string::npos);
        return;
    }
    for (const TGate* gate : m_circuit.Gates()) {
        const std::string open = "<use id=\"G" + std::to_string(gate->m_id) + "\" ";
        const std::size_t start = m_svg.find(open);
        ASSERT_NE(start, std::string::npos) << open;
        const std::string tag = m_svg.substr(start, m_svg.find('>', start) + 1 - start);
        EXPECT_EQ(Attribute(tag, "x"), std::to_string(gate->m_x - 32)) << tag;
        EXPECT_EQ(Attribute(tag, "y"), std::to_string(gate->m_y - 32)) << tag;
        const std::string defined = "<g id=\"" + Attribute(tag, "xlink:href").substr(1) + "\">";
        const std::size_t definition = m_svg.find(defined);
        ASSERT_LT(definition, m_svg.find("</defs>")) << defined;
        const std::string group =
            m_svg.substr(definition, m_svg.find("</g>", definition) - definition);
        for (const TRect& r : PaintedRects(group)) {
            EXPECT_GE(r.left, 0);
            EXPECT_LE(r.right, 64);
            EXPECT_GE(r.top, 0);
            EXPECT_LE(r.bottom, 64);
        }
    }
    EXPECT_NE(m_svg.find("<use id=\"I" + std::to_string(m_circuit.Inputs().GetAt(0)->m_id)),
              std::string::npos);
    const std::size_t overlaps = m_svg.find("<g id=\"overlaps\">");
    if (overlaps != std::string::npos) {
        const std::size_t painted = std::size_t(CountNonWhite(m_png));
        EXPECT_LT(PaintedRects(m_svg, overlaps).size(), painted / 10);
    }
}

// Handed over a piece at a time, the text is the same, and no piece is large.
TEST_P(CircuitSvgTest, WritesTheTextInPieces) {
    std::string text;
    std::size_t largest = 0;
    int pieces = 0;
    drawing::WriteCircuitSvg(m_circuit, m_png, [&](std::string_view piece) {
        text += piece;
        largest = std::max(largest, piece.size());
        ++pieces;
    });
    EXPECT_EQ(text, m_svg);
    EXPECT_LE(largest, std::size_t(1) << 17);
    if (m_svg.size() > std::size_t(1) << 18) {
        EXPECT_GT(pieces, 2);
    }
}

} // namespace
