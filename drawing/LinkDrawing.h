#pragma once

#include "TPen.h"
#include "TRoute.h"

class TSurface;
struct TInputLink;
struct TGateLink;

// How links appear on the schematic: their routes, their pens, and the operations that put a
// link's line on the surface, take it off, mark it selected and test whether a point lies on
// it. Normal lines are drawn by exclusive-or, so drawing one twice removes it; m_drawn records
// whether the normal line is on the surface.
namespace drawing {

// The normal line takes the colour of the value its source carries: pen colours that show
// green (TRUE), red (FALSE) and blue (not yet known) by exclusive-or on white.
constexpr TPen kTruePen = TPen::Solid(RgbColor(255, 0, 255), TPenMode::Xor);
constexpr TPen kFalsePen = TPen::Solid(RgbColor(0, 255, 255), TPenMode::Xor);
constexpr TPen kUnknownPen = TPen::Solid(RgbColor(255, 255, 0), TPenMode::Xor);
// Paints a route back to the white background.
constexpr TPen kErasePen = TPen::Solid(RgbColor(255, 255, 255), TPenMode::Copy);
// The line of a selected link.
constexpr TPen kSelectPen = TPen::Dotted(RgbColor(0, 0, 255), TPenMode::Copy);

// The normal pen for a source value: 0 FALSE, 2 not yet known, anything else TRUE.
TPen ValuePen(int value);

// From the edge of the source input's square (chosen by where the end point lies) to the end
// point; empty while the end point, or the source's centre, has a 0 coordinate, or when the
// two coincide.
TRoute InputLinkRoute(const TInputLink& link);
// From the stored start (the source gate's output pin) to the stored end; empty while any of
// the four coordinates is 0, or when start and end coincide.
TRoute GateLinkRoute(const TGateLink& link);

// Paints the route segment by segment with the pen: each segment includes its first pixel
// and not its last, so every pixel is painted once and the final vertex not at all.
void DrawRoute(const TRoute& route, TSurface& surface, const TPen& pen);
// 1 when a pixel the route paints lies within 4 pixels of (x, y) on both axes, else 0.
int RouteHit(const TRoute& route, int x, int y);

// The operations of both link families, alike but for route and colour:
//   Draw     normal line by exclusive-or; m_drawn = 1 (even for an empty route)
//   Hide     the normal line once more, which removes a drawn one; m_drawn = 0
//   Erase    the route painted white; m_drawn = 0
//   Select   m_selected = 1; Erase; the dotted selection line; m_drawn = 0
//   Deselect m_selected = 0; Erase; Draw
//   HitTest  1 when (x, y) is within 4 pixels of the line on both axes, else 0
//   TakeOff  before the ends move: Erase for a selected link, Hide for a drawn one; m_drawn = 0
//   PutBack  after they moved: Select for a selected link, else Draw
// The route is taken afresh each time, so a line must come off before its ends move.
// The line the link shows as its flags stand, changing none of them: its normal line while
// m_drawn, its dotted selection line while selected and not drawn, else nothing.
void DrawAsShown(const TInputLink& link, TSurface& surface);
void DrawAsShown(const TGateLink& link, TSurface& surface);

void Draw(TInputLink& link, TSurface& surface);
void Hide(TInputLink& link, TSurface& surface);
void Erase(TInputLink& link, TSurface& surface);
void Select(TInputLink& link, TSurface& surface);
void Deselect(TInputLink& link, TSurface& surface);
int HitTest(const TInputLink& link, int x, int y);
void TakeOff(TInputLink& link, TSurface& surface);
void PutBack(TInputLink& link, TSurface& surface);

void Draw(TGateLink& link, TSurface& surface);
void Hide(TGateLink& link, TSurface& surface);
void Erase(TGateLink& link, TSurface& surface);
void Select(TGateLink& link, TSurface& surface);
void Deselect(TGateLink& link, TSurface& surface);
int HitTest(const TGateLink& link, int x, int y);
void TakeOff(TGateLink& link, TSurface& surface);
void PutBack(TGateLink& link, TSurface& surface);

} // namespace drawing
