#pragma once

#include "TPen.h"
#include "TPicture.h"

#include <cstdint>
#include <vector>

// A white pixel buffer (0x00RRGGBB, row by row from the top-left) that the schematic is drawn
// on: picture transfers by exclusive-or or copy, and a pen with a current position for
// move-to/line-to. Drawing takes schematic coordinates: the buffer's top-left pixel shows the
// origin, (0, 0) unless set. Everything clips to the buffer, and to the clip rectangle while
// one is set, so any coordinates are accepted. Pixel and Data read the buffer itself.
class TSurface {
public:
    TSurface() = default;
    TSurface(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The pixel at (x, y), which must lie on the surface.
    TColor Pixel(int x, int y) const;
    // Width() * Height() pixels, row by row, without padding.
    const TColor* Data() const { return m_pixels.data(); }

    // Keeps the pixels that lie on both the old and the new size; the new area is white.
    void Resize(int width, int height);
    void Fill(TColor color);
    // Moves the pixels within the buffer, in place: the pixel at buffer (x, y) goes to
    // (x + dx, y + dy), and what moves past an edge is dropped. The pixels left uncovered keep
    // their old colours, for the caller to draw over. The origin does not change.
    void ScrollPixels(int dx, int dy);

    // The schematic point that the buffer's top-left pixel shows. Setting it leaves the pixels
    // as they are.
    void SetOrigin(int x, int y);
    int OriginX() const { return m_originX; }
    int OriginY() const { return m_originY; }
    // Drawing stays inside this rectangle of schematic pixels, both corners included, until
    // ClearClip.
    void SetClip(int left, int top, int right, int bottom);
    void ClearClip();
    // Paints the rectangle of schematic pixels, both corners included, in one colour (within
    // the clip rectangle).
    void FillRect(int left, int top, int right, int bottom, TColor color);

    // The whole picture, its top-left corner at (left, top): screen = screen XOR picture.
    void XorPicture(const TPicture& picture, int left, int top);
    // The top-left width x height part of the picture (limited to the picture's size).
    void XorPicture(const TPicture& picture, int left, int top, int width, int height);
    // As XorPicture, but the picture replaces the screen.
    void CopyPicture(const TPicture& picture, int left, int top);
    void CopyPicture(const TPicture& picture, int left, int top, int width, int height);

    // The pen for the following lines and frames; restarts the dot pattern.
    void SetPen(const TPen& pen);
    const TPen& Pen() const { return m_pen; }

    // Sets the current position and restarts the dot pattern.
    void MoveTo(int x, int y);
    // Paints from the current position to (x, y), first pixel included and last pixel excluded,
    // and makes (x, y) the current position. A dotted pen's pattern runs on from the previous
    // LineTo; MoveTo and SetPen restart it, so a figure that starts with MoveTo paints the same
    // pixels wherever the pen was before, and drawing it twice in exclusive-or mode removes it.
    void LineTo(int x, int y);
    int CurrentX() const { return m_currentX; }
    int CurrentY() const { return m_currentY; }

    // The outline of the rectangle with corners (x1, y1) and (x2, y2), both included and given in
    // any order, painted with the current pen, each pixel once. A dotted pen's pattern starts at
    // the top-left corner and runs clockwise. Neither the current position nor the dot pattern of
    // the lines changes, so with an exclusive-or pen a second call with the same corners, in any
    // order, removes the frame.
    void FrameRect(int x1, int y1, int x2, int y2);

private:
    void Transfer(const TPicture& picture, int left, int top, int width, int height,
                  bool exclusive);
    // Paints count pixels from (x, y) in the axis direction (dirX, dirY); pixel k is dotted out
    // when phase + k is odd.
    void PaintRun(std::int64_t x, std::int64_t y, int dirX, int dirY, std::int64_t count,
                  std::int64_t phase);
    void PaintSlanted(std::int64_t x0, std::int64_t y0, std::int64_t dx, std::int64_t dy,
                      std::int64_t phase);
    bool DotOff(std::int64_t step) const;

    // The part of the buffer that drawing may change, in buffer pixels, right and bottom
    // excluded.
    std::int64_t ClipLeft() const;
    std::int64_t ClipTop() const;
    std::int64_t ClipRight() const;
    std::int64_t ClipBottom() const;

    int m_width = 0;
    int m_height = 0;
    int m_originX = 0;
    int m_originY = 0;
    bool m_clipped = false;
    // The clip rectangle in schematic pixels, right and bottom excluded.
    std::int64_t m_clipLeft = 0;
    std::int64_t m_clipTop = 0;
    std::int64_t m_clipRight = 0;
    std::int64_t m_clipBottom = 0;
    std::vector<TColor> m_pixels;
    TPen m_pen;
    int m_currentX = 0;
    int m_currentY = 0;
    std::int64_t m_dotPhase = 0; // pixels of the dotted pattern walked since it restarted
};
