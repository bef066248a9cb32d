#pragma once

// The state of the mouse gesture in progress, in client pixels of the view that carries it:
// one set for the whole program, shared by every circuit window, all 0 at start. A 0 in a
// coordinate pair means "none", so a press at x = 0 or y = 0 starts neither a selection
// rectangle nor a link.

// The last left press: the first corner of the selection rectangle.
extern int g_anchorX;
extern int g_anchorY;
// The second corner of the selection rectangle now on the screen.
extern int g_bandX;
extern int g_bandY;
// Where a link drag began on an element; both 0 when the press in link mode hit nothing.
extern int g_linkStartX;
extern int g_linkStartY;
// The pointer end of the rubber link line now on the screen.
extern int g_linkEndX;
extern int g_linkEndY;
// 1 once a rubber link line has been drawn for the current link drag.
extern int g_linkShown;
// The pointer at the last motion.
extern int g_mouseX;
extern int g_mouseY;
// The centre of the dragged element before the current motion step.
extern int g_oldX;
extern int g_oldY;

// Every gesture variable back to 0, as at start (tests begin each case from there).
void ResetViewGestures();
