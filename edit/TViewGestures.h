#pragma once

// The state of the mouse gesture in progress, in schematic pixels of the view that carries it:
// one set for the whole program, shared by every circuit window. At start, and after
// ResetViewGestures, no gesture is under way: every flag is false and every coordinate 0. A
// coordinate pair counts only while its flag says so, so a gesture may start anywhere on the
// schematic, 0 and below included.

// The last left press: the first corner of the selection rectangle.
extern int g_anchorX;
extern int g_anchorY;
extern bool g_anchorSet;
// The second corner of the selection rectangle now on the screen, while g_bandShown.
extern int g_bandX;
extern int g_bandY;
extern bool g_bandShown;
// Where a link drag began on an element, while g_linkStarted (a press in link mode that hit
// nothing starts no link).
extern int g_linkStartX;
extern int g_linkStartY;
extern bool g_linkStarted;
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

// No gesture under way, as at start (tests begin each case from there).
void ResetViewGestures();
