/*
 * Serves the display settings through static accessors that each look up the current world's
 * Screen, so the same call can give another answer once a different world is made current.
 */
#include "engine/Screen.h"

#include "engine/World.h"

namespace engine {

Screen& Screen::Current() { return World::CurrentStatics<Screen>(); }

int Screen::width() { return Current().widthPx; }
int Screen::height() { return Current().heightPx; }
bool Screen::fullScreen() { return Current().isFullScreen; }
float Screen::dpi() { return Current().dotsPerInch; }
void Screen::SetDpi(float value) { Current().dotsPerInch = value; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
    Screen& s = Current();
    s.widthPx = width;
    s.heightPx = height;
    s.isFullScreen = fullScreen;
}

} // namespace engine
