/*
 * Tests the translation of SDL events into the engine's own input events. Most tests build an SDL
 * event by hand, pass it to Translate and compare the list it appends to, so they need neither a
 * window nor a device. The last one goes through SDL's real queue and Poll. Positions change on
 * the way: SDL measures from the top left, and the output counts pixels from the bottom left.
 */
#include "engine/app/Engine.h"
#include "engine/input/SdlInputSource.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace ft;

namespace
{
// x and y are fractions of the window from 0 to 1, as SDL reports touches. The default device only
// has to differ from SDL_MOUSE_TOUCHID, which marks touches that SDL makes up from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode sym, SDL_Scancode scan)
{
    // Zeroing the event leaves repeat at 0, so it counts as a fresh press unless a test sets that
    // field.
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scan;
    return e;
}
} // namespace

TEST(SdlInputSource, FingersBecomePixelsFromTheBottomLeftWithSmallReusedIds)
{
    SdlInputSource src;
    // The test has no window to measure, so this size scales the fractions. The first touch lands
    // at x = 0.25 x 1000 = 250 and y = (1 - 0.2) x 500 = 400.
    src.fallbackWidth = 1000;
    src.fallbackHeight = 500;
    std::vector<InputEvent> out;
    src.Translate(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.2f), out);
    src.Translate(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f), out);
    src.Translate(Finger(SDL_FINGERMOTION, 9001, 0.3f, 0.2f), out);
    src.Translate(Finger(SDL_FINGERUP, 9001, 0.3f, 0.2f), out);
    src.Translate(Finger(SDL_FINGERDOWN, 5, 0.0f, 1.0f), out);          // reuses the freed id 0
    src.Translate(Finger(SDL_FINGERMOTION, 12345, 0.1f, 0.1f), out);    // never went down: dropped
    src.Translate(Finger(SDL_FINGERDOWN, 1, 0.9f, 0.9f, SDL_MOUSE_TOUCHID), out); // SDL's imitation
    using T = InputEvent::Type;
    // Seven events go in and five come out. SDL's finger ids 9001, 77 and 5 turn into 0, 1 and 0
    // again, and y = 1.0, the bottom edge, becomes 0.
    const std::vector<InputEvent> expected = {
        InputEvent::Finger(T::TouchDown, 0, {250, 400}), InputEvent::Finger(T::TouchDown, 1, {500, 250}),
        InputEvent::Finger(T::TouchMove, 0, {300, 400}), InputEvent::Finger(T::TouchUp, 0, {300, 400}),
        InputEvent::Finger(T::TouchDown, 0, {0, 0}),
    };
    EXPECT_EQ(out, expected);
}

TEST(SdlInputSource, KeysByCharacterOrByPosition)
{
    // Where the two disagree the character wins over the position, as the last row shows.
    struct Case { SDL_Keycode sym; SDL_Scancode scan; KeyCode expected; } const cases[] = {
        {SDLK_e, SDL_SCANCODE_E, KeyCode::E},
        {SDLK_1, SDL_SCANCODE_1, KeyCode::Alpha1},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KeyCode::Escape},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, KeyCode::Space},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, KeyCode::RightControl},
        {SDLK_UP, SDL_SCANCODE_UP, KeyCode::UpArrow},
        {SDLK_F5, SDL_SCANCODE_F5, KeyCode::F5},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter},
        {SDLK_KP_7, SDL_SCANCODE_KP_7, KeyCode::Keypad7},
        {SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, KeyCode::Escape}, // the phone's back button
        {SDLK_q, SDL_SCANCODE_A, KeyCode::Q},                   // a French layout types q there
    };
    SdlInputSource src;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(SDL_GetScancodeName(c.scan));
        std::vector<InputEvent> out;
        src.Translate(Key(SDL_KEYDOWN, c.sym, c.scan), out);
        src.Translate(Key(SDL_KEYUP, c.sym, c.scan), out);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0], InputEvent::Key(c.expected, true));
        EXPECT_EQ(out[1], InputEvent::Key(c.expected, false));
    }
    SDL_Event repeat = Key(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W);
    // SDL repeats the press while a key is held. Passing that on would report a second press
    // without a release.
    repeat.key.repeat = 1;
    std::vector<InputEvent> out;
    src.Translate(repeat, out);
    EXPECT_TRUE(out.empty());
}

TEST(SdlInputSource, MouseIsFlippedUpAndIgnoresTouchImitation)
{
    SdlInputSource src;
    src.fallbackWidth = 800;
    src.fallbackHeight = 600;
    std::vector<InputEvent> out;
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 100;
    m.motion.y = 50;
    m.motion.xrel = 4;
    m.motion.yrel = 5;
    src.Translate(m, out);
    // The same motion, now marked as made up from a touch. It must add nothing, because the finger
    // events already describe it.
    m.motion.which = SDL_TOUCH_MOUSEID;
    src.Translate(m, out);
    SDL_Event b{};
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.button = SDL_BUTTON_RIGHT;
    b.button.x = 200;
    b.button.y = 100;
    src.Translate(b, out);
    // Heights are taken from 600: 600 - 50 = 550 and 600 - 100 = 500, and the upward movement of
    // -5 comes from yrel = 5. SDL numbers the right button 3, which becomes 1 here.
    const std::vector<InputEvent> expected = {
        InputEvent::MouseMove({100, 550}, {4, -5}),
        InputEvent::MouseMove({200, 500}, {0, 0}), // the press is somewhere new: moved there first
        InputEvent::MouseButton(1, true),
    };
    EXPECT_EQ(out, expected);
}

TEST(SdlInputSource, PollDrainsTheQueueAndKeepsTheInputEvents)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Events left from start-up or from an earlier test would upset the exact count below.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event finger = Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event key = Key(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE);
    SDL_PushEvent(&finger);
    // The quit event sits between the two input events, so Poll has to skip it and go on to reach
    // the key.
    SDL_PushEvent(&quit);
    SDL_PushEvent(&key);
    {
        // The block ends the lives of the source and the engine before the event subsystem is shut
        // down.
        SdlInputSource src;
        Engine engine;
        std::vector<InputEvent> out;
        src.Poll(engine, out);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0].type, InputEvent::Type::TouchDown);
        EXPECT_EQ(out[1], InputEvent::Key(KeyCode::Space, true));
    }
    // The window driver has seen its events through its watch; none are left to pile up.
    SDL_Event left{};
    // SDL_PeepEvents does not gather new events, so 0 means that Poll emptied the queue, the quit
    // event included.
    EXPECT_EQ(SDL_PeepEvents(&left, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
