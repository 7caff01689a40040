#pragma once
// The size of the game's screen in pixels: the window's drawable area, or the headless screen
// that --width/--height describe. Cameras measure their viewports against it.

namespace ft {
class Screen
{
public:
    static int width() { return screenWidth; }
    static int height() { return screenHeight; }
    /// The window driver calls this on every resize; headless runs set it once.
    static void SetSize(int w, int h);
    static bool fullScreen() { return isFullScreen; }
    static void SetFullScreenFlag(bool on) { isFullScreen = on; }

    static constexpr int defaultWidth = 1280;
    static constexpr int defaultHeight = 720;

private:
    static inline int screenWidth = defaultWidth;
    static inline int screenHeight = defaultHeight;
    static inline bool isFullScreen = false;
};
} // namespace ft
