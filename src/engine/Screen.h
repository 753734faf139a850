#pragma once

namespace engine {

// The display of the current client. Nothing is drawn; the size is what the
// game reads and sets, 1920x1080 until changed. Each world has its own.
class Screen {
public:
    static int width();
    static int height();
    static bool fullScreen();
    static void SetResolution(int width, int height, bool fullScreen = false);
    static float dpi();
    static void SetDpi(float value);

private:
    static Screen& Current();

    int widthPx = 1920;
    int heightPx = 1080;
    bool isFullScreen = false;
    float dotsPerInch = 96;
};

} // namespace engine
