#pragma once
// Input from SDL2 in a window: keyboard, mouse, fingers and the first game controller. This is the
// one reader of SDL's event queue; the window driver watches its own events as they are queued.
#include "engine/input/InputSource.h"

#include <cstdint>
#include <map>
#include <optional>

union SDL_Event;
struct SDL_Window;
struct _SDL_GameController;

namespace ft
{
class SdlInputSource : public InputSource
{
public:
    /// `window` gives the pixel size for touch and mouse coordinates; null: the focused window.
    explicit SdlInputSource(SDL_Window* window = nullptr);
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    void Poll(Engine& engine, std::vector<InputEvent>& out) override;
    void SetCursorLocked(bool locked) override;

    /// One SDL event turned into ours (nothing for events we do not use). Public for tests.
    void Translate(const SDL_Event& event, std::vector<InputEvent>& out);
    /// Pixel size used when no window can be found (tests without a video driver).
    float fallbackWidth = 1280.0f, fallbackHeight = 720.0f;

private:
    struct PixelSpace
    {
        float width = 0, height = 0; // drawable pixels
        float scaleX = 1, scaleY = 1; // window points to pixels
    };
    PixelSpace Space(uint32_t windowId) const;
    int FingerIdFor(int64_t sdlFinger, bool allocate);
    void OpenController(int deviceIndex);

    SDL_Window* window;
    bool controllerSubsystem = false;
    _SDL_GameController* controller = nullptr;
    int32_t controllerId = -1;
    std::map<int64_t, int> fingers; // SDL finger id -> our small id
    std::optional<float> lastMouseX, lastMouseY;
};
} // namespace ft
