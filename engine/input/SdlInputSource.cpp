/*
 * Drains SDL's event queue each frame and turns what the game uses into InputEvents. Poll hands
 * each event to Translate, which maps keys and buttons to KeyCodes and converts pointer and finger
 * positions to drawable pixels with y pointing up, using the window size found by Space. Some
 * state lasts between events: which fingers are down and their small ids, the last mouse position,
 * and the one open controller, whose instance id decides which controller events count. The
 * constructor starts the controller subsystem and the destructor shuts it down, so the object must
 * outlive its last poll.
 */
#include "engine/input/SdlInputSource.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>

namespace ft
{
namespace
{
// Maps keys that are recognised by their physical position rather than by the character they type.
// None means "not one of these", and FromKeysym then tries the character.
KeyCode FromScancode(SDL_Scancode s)
{
    using C = KeyCode;
    switch (s)
    {
    case SDL_SCANCODE_KP_0: return C::Keypad0;
    case SDL_SCANCODE_KP_1: return C::Keypad1;
    case SDL_SCANCODE_KP_2: return C::Keypad2;
    case SDL_SCANCODE_KP_3: return C::Keypad3;
    case SDL_SCANCODE_KP_4: return C::Keypad4;
    case SDL_SCANCODE_KP_5: return C::Keypad5;
    case SDL_SCANCODE_KP_6: return C::Keypad6;
    case SDL_SCANCODE_KP_7: return C::Keypad7;
    case SDL_SCANCODE_KP_8: return C::Keypad8;
    case SDL_SCANCODE_KP_9: return C::Keypad9;
    case SDL_SCANCODE_KP_PERIOD: return C::KeypadPeriod;
    case SDL_SCANCODE_KP_DIVIDE: return C::KeypadDivide;
    case SDL_SCANCODE_KP_MULTIPLY: return C::KeypadMultiply;
    case SDL_SCANCODE_KP_MINUS: return C::KeypadMinus;
    case SDL_SCANCODE_KP_PLUS: return C::KeypadPlus;
    case SDL_SCANCODE_KP_ENTER: return C::KeypadEnter;
    case SDL_SCANCODE_KP_EQUALS: return C::KeypadEquals;
    case SDL_SCANCODE_UP: return C::UpArrow;
    case SDL_SCANCODE_DOWN: return C::DownArrow;
    case SDL_SCANCODE_RIGHT: return C::RightArrow;
    case SDL_SCANCODE_LEFT: return C::LeftArrow;
    case SDL_SCANCODE_INSERT: return C::Insert;
    case SDL_SCANCODE_HOME: return C::Home;
    case SDL_SCANCODE_END: return C::End;
    case SDL_SCANCODE_PAGEUP: return C::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return C::PageDown;
    case SDL_SCANCODE_F13: return C::F13;
    case SDL_SCANCODE_F14: return C::F14;
    case SDL_SCANCODE_F15: return C::F15;
    case SDL_SCANCODE_NUMLOCKCLEAR: return C::Numlock;
    case SDL_SCANCODE_CAPSLOCK: return C::CapsLock;
    case SDL_SCANCODE_SCROLLLOCK: return C::ScrollLock;
    case SDL_SCANCODE_RSHIFT: return C::RightShift;
    case SDL_SCANCODE_LSHIFT: return C::LeftShift;
    case SDL_SCANCODE_RCTRL: return C::RightControl;
    case SDL_SCANCODE_LCTRL: return C::LeftControl;
    case SDL_SCANCODE_RALT: return C::RightAlt;
    case SDL_SCANCODE_LALT: return C::LeftAlt;
    case SDL_SCANCODE_RGUI: return C::RightCommand;
    case SDL_SCANCODE_LGUI: return C::LeftCommand;
    case SDL_SCANCODE_MODE: return C::AltGr;
    case SDL_SCANCODE_HELP: return C::Help;
    case SDL_SCANCODE_PRINTSCREEN: return C::Print;
    case SDL_SCANCODE_SYSREQ: return C::SysReq;
    case SDL_SCANCODE_PAUSE: return C::Pause;
    case SDL_SCANCODE_MENU:
    case SDL_SCANCODE_APPLICATION: return C::Menu;
    case SDL_SCANCODE_CLEAR: return C::Clear;
    // The phone's back button is the game's Escape.
    case SDL_SCANCODE_AC_BACK: return C::Escape;
    default: break;
    }
    // SDL numbers F1 to F12 consecutively, as KeyCode does, so an offset is enough: F5 is 4 past
    // F1, giving 282 + 4 = 286. F13 and up sit in a separate SDL block and have their own cases
    // above.
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<C>(static_cast<int>(C::F1) + (s - SDL_SCANCODE_F1));
    return C::None;
}

// Scancode first, then character. The order matters for the keypad, whose keys must stay distinct
// from the main row. Letters, digits, Space, Return, Escape, Tab, Backspace and Delete come
// through the character path, because SDL's symbols for them equal the ASCII values KeyCode uses;
// the A key arrives as 97.
KeyCode FromKeysym(const SDL_Keysym& k)
{
    KeyCode byScan = FromScancode(k.scancode);
    if (byScan != KeyCode::None)
        return byScan;
    // Printable keys by the character they type on this layout, lower case.
    if (k.sym > 0 && k.sym < 128)
        if (auto code = KeyCodeFromNumber(k.sym))
            return *code;
    return KeyCode::None;
}

// SDL counts left, middle, right as 1, 2, 3, while the game's order is left, right, middle, so
// this is a table and not a subtraction. Unknown buttons give -1, which the caller drops.
int MouseButton(Uint8 sdlButton)
{
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
    }
}

// The 16-bit range is lopsided: 32767 gives exactly 1, but -32768 gives about -1.00003, which the
// clamp brings back to -1.
float AxisValue(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }
} // namespace

SdlInputSource::SdlInputSource(SDL_Window* w) : window(w)
{
    // Failure costs only controller support; keyboard, mouse and touch go on working.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
    {
        controllerSubsystem = true;
        // Stops at the first controller that opens. Joysticks SDL has no controller mapping for
        // are passed over.
        for (int i = 0; i < SDL_NumJoysticks() && !controller; ++i)
            OpenController(i);
    }
    else
        Log::Warning(std::string("Input: no game controller support: ") + SDL_GetError());
}

SdlInputSource::~SdlInputSource()
{
    // The controller has to be closed before its subsystem is shut down.
    if (controller)
        SDL_GameControllerClose(controller);
    // Subsystem starts are counted by SDL, so this must run only if the constructor's start
    // succeeded.
    if (controllerSubsystem)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Does nothing while a controller is open, so a device found in the constructor and announced
// again by an added event is not opened twice, and a second controller does not replace the first.
void SdlInputSource::OpenController(int deviceIndex)
{
    if (controller || !SDL_IsGameController(deviceIndex))
        return;
    controller = SDL_GameControllerOpen(deviceIndex);
    // The device index can shift as devices come and go. Later events identify the controller by
    // this instance id instead.
    if (controller)
        controllerId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
}

void SdlInputSource::Poll(Engine&, std::vector<InputEvent>& out)
{
    // The whole queue is drained here: the window driver sees its own events through an event
    // watch as they arrive, so nothing may pile up in the queue.
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Translate(event, out);
}

void SdlInputSource::SetCursorLocked(bool locked)
{
    // Relative mode hides the pointer and keeps reporting movement at the window's edge.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) != 0)
        Log::Warning(std::string("Input: the pointer cannot be locked: ") + SDL_GetError());
}

// Finds the size and scale for an event's coordinates. The window given at construction wins, then
// the event's own window, then the one with keyboard focus, then the one under the mouse; with
// none of them the fallback size is used at scale 1.
SdlInputSource::PixelSpace SdlInputSource::Space(uint32_t windowId) const
{
    SDL_Window* w = window;
    if (!w && windowId)
        w = SDL_GetWindowFromID(windowId);
    if (!w)
        w = SDL_GetKeyboardFocus();
    if (!w)
        w = SDL_GetMouseFocus();
    PixelSpace s{fallbackWidth, fallbackHeight, 1.0f, 1.0f};
    if (!w)
        return s;
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &pw, &ph);
    // Without a usable drawable size, window points are taken as pixels, which makes both scales
    // 1.
    if (pw <= 0 || ph <= 0)
    {
        pw = ww;
        ph = wh;
    }
    // Guards the divisions; a window with no size keeps the fallback values. On a high-density
    // screen an 800x600 window with a 1600x1200 drawable gets a scale of 2 each way.
    if (ww > 0 && wh > 0)
    {
        s.width = static_cast<float>(pw);
        s.height = static_cast<float>(ph);
        s.scaleX = static_cast<float>(pw) / static_cast<float>(ww);
        s.scaleY = static_cast<float>(ph) / static_cast<float>(wh);
    }
    return s;
}

// Gives each finger the smallest id not in use, since SDL's own ids can be arbitrarily large. With
// ids 0 and 2 down, a new finger gets 1.
int SdlInputSource::FingerIdFor(int64_t sdlFinger, bool allocate)
{
    if (auto it = fingers.find(sdlFinger); it != fingers.end())
        return it->second;
    // A move or lift from a finger whose press was not seen gets -1, so no touch starts halfway
    // through.
    if (!allocate)
        return -1;
    int id = 0;
    for (bool taken = true; taken; )
    {
        taken = std::any_of(fingers.begin(), fingers.end(), [id](const auto& f) { return f.second == id; });
        if (taken)
            ++id;
    }
    fingers[sdlFinger] = id;
    return id;
}

void SdlInputSource::Translate(const SDL_Event& ev, std::vector<InputEvent>& out)
{
    switch (ev.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeat is dropped, so a held key produces one down and one up.
        if (ev.key.repeat)
            return;
        KeyCode code = FromKeysym(ev.key.keysym);
        if (code != KeyCode::None)
            out.push_back(InputEvent::Key(code, ev.type == SDL_KEYDOWN));
        return;
    }
    case SDL_MOUSEMOTION: {
        if (ev.motion.which == SDL_TOUCH_MOUSEID)
            return; // SDL's imitation of a finger; the finger events carry it
        PixelSpace s = Space(ev.motion.windowID);
        // SDL measures y down from the top, so it is scaled and then subtracted from the height: y
        // 100 at scale 2 in a 1200-pixel drawable becomes 1000.
        Vec2 pos{static_cast<float>(ev.motion.x) * s.scaleX, s.height - static_cast<float>(ev.motion.y) * s.scaleY};
        // A movement has no origin, so its y only changes sign.
        Vec2 delta{static_cast<float>(ev.motion.xrel) * s.scaleX, -static_cast<float>(ev.motion.yrel) * s.scaleY};
        lastMouseX = pos.x;
        lastMouseY = pos.y;
        out.push_back(InputEvent::MouseMove(pos, delta));
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (ev.button.which == SDL_TOUCH_MOUSEID)
            return;
        int b = MouseButton(ev.button.button);
        if (b < 0)
            return;
        PixelSpace s = Space(ev.button.windowID);
        Vec2 pos{static_cast<float>(ev.button.x) * s.scaleX, s.height - static_cast<float>(ev.button.y) * s.scaleY};
        // The two coordinates are set together, so testing one for a value covers both. Exact
        // float comparison works because motion and button events use the same formula on whole
        // numbers.
        if (!lastMouseX || *lastMouseX != pos.x || *lastMouseY != pos.y)
        {
            // A press where the pointer has not been reported yet: move it there first.
            out.push_back(InputEvent::MouseMove(pos, {0.0f, 0.0f}));
            lastMouseX = pos.x;
            lastMouseY = pos.y;
        }
        out.push_back(InputEvent::MouseButton(b, ev.type == SDL_MOUSEBUTTONDOWN));
        return;
    }
    case SDL_MOUSEWHEEL: {
        if (ev.wheel.which == SDL_TOUCH_MOUSEID)
            return;
        // With the flipped ("natural") direction SDL reports the opposite signs; multiplying by -1
        // makes scrolling mean the same on both settings.
        float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        out.push_back(InputEvent::Scroll({static_cast<float>(ev.wheel.x) * flip, static_cast<float>(ev.wheel.y) * flip}));
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID)
            return; // SDL's imitation of a mouse
        // Only a press may create an id.
        int id = FingerIdFor(ev.tfinger.fingerId, ev.type == SDL_FINGERDOWN);
        if (id < 0)
            return;
        // SDL gives 0..1 from the top left; ours are pixels from the bottom left.
        PixelSpace s = Space(ev.tfinger.windowID);
        Vec2 pos{ev.tfinger.x * s.width, (1.0f - ev.tfinger.y) * s.height};
        using T = InputEvent::Type;
        T type = ev.type == SDL_FINGERDOWN ? T::TouchDown : ev.type == SDL_FINGERUP ? T::TouchUp : T::TouchMove;
        out.push_back(InputEvent::Finger(type, id, pos));
        // Freed after the lift is queued, so the event still carries the id and the next finger
        // can reuse it.
        if (type == T::TouchUp)
            fingers.erase(ev.tfinger.fingerId);
        return;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // For an added event `which` is a device index; for the removed event and the input events
        // below it is an instance id.
        OpenController(ev.cdevice.which);
        return;
    case SDL_CONTROLLERDEVICEREMOVED:
        // Removal of some other device is ignored. Clearing the pointer lets a later added event
        // open a new controller.
        if (controller && ev.cdevice.which == controllerId)
        {
            SDL_GameControllerClose(controller);
            controller = nullptr;
            controllerId = -1;
            // Nothing stays pushed on a controller that is gone.
            for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
                out.push_back(InputEvent::Joystick(a, 0.0f));
            // Releases go out for all 20 buttons, because no record is kept here of which were
            // down.
            for (int b = 0; b < joystickButtonCount; ++b)
                out.push_back(InputEvent::Key(JoystickButtonKey(b), false));
        }
        return;
    case SDL_CONTROLLERAXISMOTION:
        if (ev.caxis.which == controllerId)
            out.push_back(InputEvent::Joystick(ev.caxis.axis, AxisValue(ev.caxis.value)));
        return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        // Index 20 would become code 350, equal to keyCodeLimit and so past the end of a per-key
        // table; such buttons are dropped.
        if (ev.cbutton.which == controllerId && ev.cbutton.button < joystickButtonCount)
            out.push_back(InputEvent::Key(JoystickButtonKey(ev.cbutton.button), ev.type == SDL_CONTROLLERBUTTONDOWN));
        return;
    default:
        return;
    }
}
} // namespace ft
