#include "engine/render/Window.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderImage.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <stb_image_write.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <thread>

#ifdef __EMSCRIPTEN__
#include "engine/audio/AudioDevice.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#endif

namespace ft {
Color Picture::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return Color::Black();
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

namespace
{
void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

bool EndsWithNoCase(const std::string& s, std::string_view suffix)
{
    if (s.size() < suffix.size())
        return false;
    for (size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) != suffix[i])
            return false;
    return true;
}

/// Writes every byte or says why not: a full disk or a closed pipe is an error, never a success.
bool WriteWholeFile(const std::string& fileName, const std::vector<uint8_t>& bytes, std::string& error)
{
    FILE* f = std::fopen(fileName.c_str(), "wb");
    if (!f)
    {
        error = "cannot write " + fileName + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    int writeErrno = errno;
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
    {
        error = "writing " + fileName + " failed: " + std::strerror(writeErrno ? writeErrno : errno);
        return false;
    }
    return true;
}
} // namespace

bool Picture::WritePng(const std::string& fileName, std::string& error) const
{
    return Write(fileName, error, false);
}

bool Picture::Write(const std::string& fileName, std::string& error, bool formatByExtension) const
{
    if (width <= 0 || height <= 0)
    {
        error = "no picture was captured";
        return false;
    }
    bool jpeg = formatByExtension && (EndsWithNoCase(fileName, ".jpg") || EndsWithNoCase(fileName, ".jpeg"));
    if (formatByExtension && !jpeg && !EndsWithNoCase(fileName, ".png"))
    {
        error = "cannot tell the image format of " + fileName + ": name it .png or .jpg";
        return false;
    }
    std::vector<uint8_t> encoded;
    // GL reads rows bottom-up; image files store the top row first.
    stbi_flip_vertically_on_write(1);
    int ok = jpeg ? stbi_write_jpg_to_func(&AppendBytes, &encoded, width, height, 4, rgba.data(), 90)
                  : stbi_write_png_to_func(&AppendBytes, &encoded, width, height, 4, rgba.data(), width * 4);
    stbi_flip_vertically_on_write(0);
    if (!ok || encoded.empty())
    {
        error = "cannot encode the picture for " + fileName;
        return false;
    }
    return WriteWholeFile(fileName, encoded, error);
}

#ifdef __EMSCRIPTEN__
namespace
{
// The browser takes the WebGL context away when it must (memory, a GPU reset, a phone's app
// switch) and gives it back later; saying the loss is handled lets it be restored.
EM_BOOL OnContextLost(int, const void*, void* self)
{
    Log::Warning("Window: the WebGL context was lost");
    static_cast<Window*>(self)->MarkContextLost();
    return EM_TRUE;
}
EM_BOOL OnContextRestored(int, const void*, void* self)
{
    static_cast<Window*>(self)->MarkContextRestored();
    return EM_TRUE;
}
} // namespace
#endif

Window::Window(Engine& engine) : EngineService(engine) {}

Window::~Window()
{
    Close();
}

bool Window::Open(const WindowSettings& settings, std::string& error)
{
    if (engine().headless)
    {
        error = "the engine runs headless: no window";
        return false;
    }
    if (window)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    videoStarted = true;
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // ES 3.0 exactly: SDL's default minor version would ask for 3.1, which ES-3.0-only phones lack.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, settings.msaaSamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, settings.msaaSamples > 0 ? settings.msaaSamples : 0);

    int width = settings.width, height = settings.height;
#ifdef __EMSCRIPTEN__
    // In a browser the window is the page: the canvas fills it, at the device's pixel ratio.
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    if (cssWidth >= 1.0 && cssHeight >= 1.0)
    {
        width = static_cast<int>(cssWidth);
        height = static_cast<int>(cssHeight);
    }
#endif
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(1, width), std::max(1, height), flags);
    if (!window)
    {
        error = std::string("cannot create the window: ") + SDL_GetError();
        Close();
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context || SDL_GL_MakeCurrent(window, context) != 0)
    {
        error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        Close();
        return false;
    }
    windowId = SDL_GetWindowID(window);
    device = std::make_unique<GraphicsDevice>();
    if (device->versionString().rfind("OpenGL ES 3", 0) != 0)
    {
        error = "the context is not OpenGL ES 3 (got '" + device->versionString() + "')";
        Close();
        return false;
    }
    // Larger than the context draws to: refused here, before any frame is drawn half-way.
    if (std::string tooLarge = SizeProblem(settings.width, settings.height, device->maxImageSize());
        !tooLarge.empty())
    {
        error = tooLarge;
        Close();
        return false;
    }
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    Screen::SetSize(w, h);
    Screen::SetFullScreenFlag(settings.fullscreen);
    SDL_AddEventWatch(&Window::EventWatch, this);
#ifdef __EMSCRIPTEN__
    emscripten_set_webglcontextlost_callback("#canvas", this, EM_FALSE, OnContextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", this, EM_FALSE, OnContextRestored);
#endif
    deadline = std::chrono::steady_clock::now();
    Log::Info("Window: " + std::to_string(w) + "x" + std::to_string(h) + ", " + device->versionString() + " (" +
              device->rendererString() + ")");
    return true;
}

std::string Window::SizeProblem(int width, int height, int maxSize)
{
    if (maxSize <= 0 || (width <= maxSize && height <= maxSize))
        return {};
    return "a size of " + std::to_string(width) + "x" + std::to_string(height) +
           " is more than this OpenGL ES context draws (at most " + std::to_string(maxSize) + " either way)";
}

void Window::Close()
{
    if (window || context)
        onClosing.Raise();
    if (context && window)
        SDL_GL_MakeCurrent(window, context);
    device.reset(); // GL objects go while their context is still current
    if (window)
        SDL_DelEventWatch(&Window::EventWatch, this);
#ifdef __EMSCRIPTEN__
    if (window)
    {
        emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, nullptr);
        emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, nullptr);
    }
#endif
    if (context)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    if (window)
        SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
    if (videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted = false;
}

// The old objects' names mean nothing in the new context (deleting them there is harmless), so
// the device goes and a new one starts empty; the GUI drops its objects through onClosing.
void Window::ReplaceDevice(const char* why)
{
    onClosing.Raise();
    device.reset();
    while (glGetError() != GL_NO_ERROR) // from deleting the old names
    {
    }
    device = std::make_unique<GraphicsDevice>();
    appliedSwapInterval = -2;
    lostContext = false;
    Log::Info(std::string("Window: ") + why + "; every GL resource is built again");
    onContextRestored.Raise();
}

bool Window::RecreateContext(std::string& error)
{
    if (!window)
    {
        error = "no window is open";
        return false;
    }
    onClosing.Raise();
    SDL_GL_MakeCurrent(window, context);
    device.reset(); // the old objects go with the old context
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    context = SDL_GL_CreateContext(window);
    if (!context || SDL_GL_MakeCurrent(window, context) != 0)
    {
        error = std::string("cannot create a new OpenGL ES 3.0 context: ") + SDL_GetError();
        lostContext = true;
        return false;
    }
    ReplaceDevice("a new GL context replaced the old one");
    return true;
}


void Window::SetFullscreen(bool on)
{
    if (!window)
        return;
    SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    Screen::SetFullScreenFlag(on);
    resizePending = true;
}

int Window::EventWatch(void* self, SDL_Event* event)
{
    auto* w = static_cast<Window*>(self);
    switch (event->type)
    {
    case SDL_QUIT:
        w->quitPending = true;
        break;
    case SDL_KEYDOWN:
        // F11, or Alt+Enter, switches between a window and the full screen.
        if (!event->key.repeat && (event->key.keysym.sym == SDLK_F11 ||
                                   (event->key.keysym.sym == SDLK_RETURN && (event->key.keysym.mod & KMOD_ALT))))
            w->fullscreenToggle = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        w->pausePending = 1;
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        w->pausePending = 0;
        break;
    case SDL_WINDOWEVENT:
        if (event->window.windowID != w->windowId)
            break;
        switch (event->window.event)
        {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            w->pausePending = 1;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            w->pausePending = 0;
            break;
        case SDL_WINDOWEVENT_HIDDEN: // a browser tab put away, or a phone's app switch
            w->pausePending = 1;
            break;
        case SDL_WINDOWEVENT_SHOWN:
            w->pausePending = 0;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            w->resizePending = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            w->minimized = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            w->minimized = false;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            w->quitPending = true;
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return 1;
}

void Window::BeginFrame()
{
    if (!window)
        return;
    SDL_PumpEvents();
    if (quitPending.exchange(false))
        engine().Quit(engine().ExitCode());
    if (restorePending.exchange(false))
        ReplaceDevice("the GL context was restored");
    int pause = pausePending.exchange(-1);
    if (pause != -1 && (pause == 1) != applicationPaused)
    {
        applicationPaused = pause == 1;
        engine().SetApplicationPaused(applicationPaused);
        if (!applicationPaused)
            clampNextStep = true;
    }
    if (fullscreenToggle.exchange(false))
        SetFullscreen(!Screen::fullScreen());
    if (resizePending.exchange(false))
    {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        Screen::SetSize(w, h);
    }
    int wanted = std::max(0, engine().time.vSyncCount);
    if (wanted != appliedSwapInterval)
    {
        swapIntervalWorks = SDL_GL_SetSwapInterval(wanted) == 0;
        appliedSwapInterval = wanted;
    }
    device->ResetStats();
}

void Window::Render()
{
    if (!window)
        return;
    SDL_GL_MakeCurrent(window, context);
    // Black wherever no camera draws (the borders of a letterboxed view).
    device->BindTarget(nullptr);
    device->Clear(true, Color::Black(), true);
}

void Window::EndFrame()
{
    if (!window)
        return;
    if (captureRequested)
    {
        // The back buffer, before presenting: its contents are undefined after the swap.
        captureRequested = false;
        device->BindTarget(nullptr);
        try
        {
            device->ReadPixels(0, 0, Screen::width(), Screen::height(), captured.rgba);
            captured.width = Screen::width();
            captured.height = Screen::height();
        }
        catch (const std::bad_alloc&)
        {
            Log::Error("Window: no memory to read back a " + std::to_string(Screen::width()) + "x" +
                       std::to_string(Screen::height()) + " frame");
            captured = {};
            engine().Quit(1);
        }
    }
    SDL_GL_SwapWindow(window);
#ifdef __EMSCRIPTEN__
    // The loss is known here before its event arrives; its error code is no drawing fault.
    if (emscripten_is_webgl_context_lost(emscripten_webgl_get_current_context()))
        lostContext = true;
#endif
    if (lostContext)
        while (glGetError() != GL_NO_ERROR) // every call fails until the context is back
        {
        }
    else
        device->CheckErrors("drawing the frame");
    // A frame drawn into an image that does not exist is not the frame the player (or a screenshot)
    // asked for: stop with an error rather than go on.
    if (device->hadIncompleteTarget() && !engine().QuitRequested())
        engine().Quit(1);
    Pace();
}

void Window::Pace()
{
#ifdef __EMSCRIPTEN__
    return; // the browser calls each frame on its display's refresh
#endif
    if (!pacing)
        return;
    using clock = std::chrono::steady_clock;
    const Time& t = engine().time;
    double period = 0.0;
    if (t.vSyncCount > 0 && !swapIntervalWorks)
        period = t.vSyncCount / 60.0; // no vertical sync to wait for: keep its pace anyway
    else if (t.vSyncCount <= 0 && t.targetFrameRate > 0)
        period = 1.0 / t.targetFrameRate;
    if (minimized)
        period = std::max(period, 0.1); // nothing to show: do not spin
    auto now = clock::now();
    if (period <= 0.0)
    {
        deadline = now;
        return;
    }
    deadline += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(period));
    if (deadline < now - std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(period)))
        deadline = now; // fell behind (a stall): start again from now rather than racing to catch up
    else
        std::this_thread::sleep_until(deadline);
}

double Window::NextFrameStep(double measured)
{
    // After a stall the game was not running (first frame, coming back from the background): one
    // ordinary frame's step, so nothing jumps.
    if (clampNextStep)
    {
        clampNextStep = false;
        return std::min(measured, 1.0 / 60.0);
    }
    return measured;
}

#ifdef __EMSCRIPTEN__
namespace
{
struct BrowserLoop
{
    Window* window;
    Uint64 last;
};
Window* pageWindow = nullptr;
} // namespace

// What a page script can read of the running game (the browser tests): the clocks, the pause,
// the screen, where the player stands and looks, and the sound's overall gain.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ft_page_state()
{
    static std::string text;
    text = "{}";
    if (!pageWindow || !pageWindow->engine().HasScene())
        return text.c_str();
    Engine& e = pageWindow->engine();
    const Time& t = e.time;
    auto vec = [](const Vec3& v) {
        return "[" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + "]";
    };
    text = "{\"frame\":" + std::to_string(t.frameCount) + ",\"time\":" + std::to_string(t.time) +
           ",\"unscaledTime\":" + std::to_string(t.unscaledTime) + ",\"timeScale\":" + std::to_string(t.timeScale) +
           ",\"width\":" + std::to_string(Screen::width()) + ",\"height\":" + std::to_string(Screen::height());
    if (Camera* cam = Camera::Main(e.scene()))
        text += ",\"cameraPosition\":" + vec(cam->transform().position()) + ",\"cameraForward\":" + vec(cam->transform().forward());
    if (GameObject* player = e.scene().Find("Player"))
        text += ",\"playerPosition\":" + vec(player->transform().position());
    if (const AudioDevice* audio = e.FindService<AudioDevice>())
        text += ",\"masterVolume\":" + std::to_string(audio->masterVolume);
    text += "}";
    return text.c_str();
}

// The browser owns the loop: one frame per animation frame, and this call never returns (the
// stack, with the engine on it, stays as it is).
int Window::RunUntilQuit()
{
    static BrowserLoop loop{this, SDL_GetPerformanceCounter()};
    pageWindow = this;
    clampNextStep = true;
    emscripten_set_main_loop_arg(
        [](void* arg) {
            auto* l = static_cast<BrowserLoop*>(arg);
            Uint64 now = SDL_GetPerformanceCounter();
            double dt = static_cast<double>(now - l->last) / static_cast<double>(SDL_GetPerformanceFrequency());
            l->last = now;
            Engine& e = l->window->engine();
            e.Frame(l->window->NextFrameStep(dt));
            if (e.QuitRequested())
                emscripten_cancel_main_loop();
        },
        &loop, 0, 1);
    return engine().ExitCode();
}
#else
int Window::RunUntilQuit()
{
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    clampNextStep = true;
    while (!engine().QuitRequested())
    {
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / frequency;
        last = now;
        engine().Frame(NextFrameStep(dt));
    }
    return engine().ExitCode();
}
#endif

bool Window::RunFramesAndCapture(int frames, double frameDt, Picture& out)
{
    bool wasPacing = pacing;
    pacing = false;
    captured = {};
    for (int i = 0; i < frames && !engine().QuitRequested(); ++i)
    {
        if (i == frames - 1)
            CaptureNextFrame();
        engine().Frame(frameDt);
    }
    pacing = wasPacing;
    if (!hasCapture())
        return false;
    out = captured;
    return true;
}
} // namespace ft
