#pragma once
// Resumable routines as C++20 coroutines, owned by the scene's scheduler and tied to the component
// that started them. Pass arguments by value: a routine outlives the call that started it.
//
//   Routine Door::OpenLater(float delay)
//   {
//       co_await WaitSeconds{delay}; // scaled clock: stands still while the time scale is 0
//       Open();
//   }
//   StartRoutine(OpenLater(2.0f)); // the first step runs at once
#include "engine/time/Coroutine.h"

#include <functional>

namespace ft
{
class Scheduler;

enum class WaitKind
{
    None,
    NextFrame,
    NextFixedStep,
    Seconds,
    UnscaledSeconds,
    Until,
    Child
};

struct RoutineWait
{
    WaitKind kind = WaitKind::None;
    double deadline = 0.0;
    long afterCount = 0; // frame or fixed-step count at which it was set
    std::function<bool()> until;
    unsigned long child = 0;
};

class Routine
{
public:
    struct promise_type
    {
        Scheduler* scheduler = nullptr;
        RoutineWait wait;
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o)
        {
            Reset();
            handle = o.handle;
            o.handle = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release()
    {
        Handle h = handle;
        handle = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(handle); }

    // co_await on a routine runs it as a child; the parent goes on when it has finished.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    void Reset()
    {
        if (handle)
            handle.destroy();
        handle = {};
    }
    Handle handle;
};

struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct NextFixedStep
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
/// Game seconds on the scaled clock.
struct WaitSeconds
{
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct WaitSecondsUnscaled
{
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
/// Checked once per frame after the frame updates.
struct WaitUntil
{
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
} // namespace ft
