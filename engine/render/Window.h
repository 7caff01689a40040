#pragma once
// The window driver: an SDL2 window with an OpenGL ES 3.0 context, the frame pacing (vertical
// sync, or a frame limiter when it is off), and the window's own events: closing quits,
// losing and regaining focus pause and resume the application, resizing resizes the Screen,
// F11 or Alt+Enter toggles the full screen.
// A headless engine never opens one.
//
// The window reads its events through an SDL event watch and only pumps the queue, so the input
// service remains the one that polls SDL events.
#include "engine/math/Math.h"
#include "engine/render/Screen.h"
#include "engine/scene/Callback.h"
#include "engine/scene/FrameHooks.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace ft {
class GraphicsDevice;

struct WindowSettings
{
    std::string title = "Four Towers";
    int width = Screen::defaultWidth;
    int height = Screen::defaultHeight;
    bool fullscreen = false;
    bool resizable = true;
    /// Multisample anti-aliasing samples (0 = off).
    int msaaSamples = 0;
};

/// A finished frame read back from the GPU: RGBA8, bottom row first.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    /// The pixel at (x, y), origin at the bottom left; black outside the picture.
    Color At(int x, int y) const;
    /// Writes a PNG (top row first, as image files are).
    bool WritePng(const std::string& fileName, std::string& error) const;
    /// Writes a PNG, or with `formatByExtension` the format the name says (.png, .jpg or .jpeg; any
    /// other name is refused). False with `error` set when any byte could not be written.
    bool Write(const std::string& fileName, std::string& error, bool formatByExtension = true) const;
};

class Window : public EngineService
{
public:
    explicit Window(Engine& engine);
    ~Window() override;

    /// Creates the window and its ES 3.0 context and makes them current; false with `error`
    /// when that is not possible (or the engine runs headless).
    bool Open(const WindowSettings& settings, std::string& error);
    void Close();
    bool isOpen() const { return window != nullptr; }
    SDL_Window* sdlWindow() const { return window; }
    void* glContext() const { return context; }
    void SetFullscreen(bool on);

    /// Wait for vertical sync or the frame limiter after presenting; off for screenshots and
    /// benchmarks, which run as fast as they can.
    bool pacing = true;
    /// The next frame is read back before it is presented (see capture()).
    void CaptureNextFrame() { captureRequested = true; }
    bool hasCapture() const { return captured.width > 0; }
    const Picture& capture() const { return captured; }

    /// Raised before the GL context goes away (closing, or a context lost), for services that
    /// keep GL objects.
    CallbackList<> onClosing;

    /// A new GL context in place of the current one, as after the context was lost (a phone's
    /// app switch, a browser putting the page away): every GL object goes, and the new device
    /// builds them again on first use from what the engine keeps (meshes, textures, shaders,
    /// render images, the GUI's fonts). False with `error` when no new context can be made.
    bool RecreateContext(std::string& error);
    /// Frames while the context is lost draw nothing that lasts.
    bool contextLost() const { return lostContext; }
    /// Raised after a new context replaced a lost one.
    CallbackList<> onContextRestored;
    /// The platform's context-loss notices (the browser's WebGL events): the restore is done at
    /// the start of the next frame.
    void MarkContextLost() { lostContext = true; }
    void MarkContextRestored() { restorePending = true; }

    /// Runs frames on the wall clock until the engine quits; returns its exit code.
    int RunUntilQuit();
    /// The step for a frame that measured `measured` seconds: one ordinary frame's step right
    /// after start-up or a return from the background, when the measured time is a stall.
    double NextFrameStep(double measured);
    /// Runs `frames` frames of `frameDt` seconds each and reads back the last one.
    bool RunFramesAndCapture(int frames, double frameDt, Picture& out);
    /// Why a window or screenshot of this size cannot be drawn by a context whose images are at
    /// most `maxSize` either way; "" when it can.
    static std::string SizeProblem(int width, int height, int maxSize);

    int Order() const override { return -1000; }
    void BeginFrame() override;
    void Render() override;
    void EndFrame() override;

private:
    static int EventWatch(void* self, SDL_Event* event);
    void ReplaceDevice(const char* why);
    void Pace();

    SDL_Window* window = nullptr;
    void* context = nullptr;
    std::unique_ptr<GraphicsDevice> device;
    uint32_t windowId = 0;
    bool videoStarted = false;
    bool captureRequested = false;
    Picture captured;
    int appliedSwapInterval = -2;
    bool swapIntervalWorks = false;
    bool applicationPaused = false;
    bool clampNextStep = true;
    bool lostContext = false;
    std::atomic<bool> restorePending{false};
    std::chrono::steady_clock::time_point deadline{};
    // Set by the event watch (which may run on another thread on phones), applied in BeginFrame.
    std::atomic<bool> quitPending{false};
    std::atomic<int> pausePending{-1};
    std::atomic<bool> resizePending{false};
    std::atomic<bool> minimized{false};
    std::atomic<bool> fullscreenToggle{false};
};
} // namespace ft
