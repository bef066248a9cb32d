/*
 * Holds the single definition of each mouse-gesture variable that the circuit windows share.
 */
#include "TViewGestures.h"

int g_anchorX = 0;
int g_anchorY = 0;
bool g_anchorSet = false;
int g_bandX = 0;
int g_bandY = 0;
bool g_bandShown = false;
int g_linkStartX = 0;
int g_linkStartY = 0;
bool g_linkStarted = false;
int g_linkEndX = 0;
int g_linkEndY = 0;
int g_linkShown = 0;
int g_mouseX = 0;
int g_mouseY = 0;
int g_oldX = 0;
int g_oldY = 0;

// Repeats the initial values above, so a variable added there needs a line here too, or its old
// value survives the reset.
void ResetViewGestures() {
    g_anchorX = g_anchorY = 0;
    g_anchorSet = false;
    g_bandX = g_bandY = 0;
    g_bandShown = false;
    g_linkStartX = g_linkStartY = 0;
    g_linkStarted = false;
    g_linkEndX = g_linkEndY = 0;
    g_linkShown = 0;
    g_mouseX = g_mouseY = 0;
    g_oldX = g_oldY = 0;
}
