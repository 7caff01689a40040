/*
 * Runs coroutines and delayed method calls against the scene's clocks. An awaiter stores what a
 * routine waits for in its promise; ResumeFixedStep and ResumeFrame later test that wait through
 * Ready and resume the routine through Step. A child routine gets its own entry, and its parent is
 * woken by the child's end, not by polling. While a routine runs, entries are only appended or
 * marked finished, because Step and its callers hold indexes into the list; Compact destroys the
 * marked ones once nothing is being resumed.
 */
#include "engine/time/Scheduler.h"

#include "engine/core/Log.h"
#include "engine/reflect/Messages.h"
#include "engine/scene/Component.h"

#include <exception>

namespace ft
{
namespace
{
// The clocks add up frame lengths such as 1/60 s that binary fractions cannot hold exactly, so a
// deadline a whole number of frames away can read a hair later than the clock that reaches it.
// Far below any frame, this keeps such a wait from running one frame too long.
constexpr double clockTolerance = 1e-6;

bool Reached(double clock, double deadline) { return clock + clockTolerance >= deadline; }
} // namespace

// The coroutine machinery calls this inside its own handler, so the rethrow only serves to sort
// the exception by type. On return the routine goes to its final suspend point, so Step sees it as
// done and a waiting parent still goes on.
void Routine::promise_type::unhandled_exception()
{
    // Game code throws nothing; should something escape anyway, end this routine and say so.
    try
    {
        std::rethrow_exception(std::current_exception());
    }
    catch (const std::exception& e)
    {
        Log::Error(std::string("Routine ended by an exception: ") + e.what());
    }
    catch (...)
    {
        Log::Error("Routine ended by an exception");
    }
}

bool Routine::await_suspend(Handle parent)
{
    Scheduler* s = parent.promise().scheduler;
    // False lets the parent continue without suspending: with no scheduler, or when StartChild
    // reports nothing left to wait for.
    return s && s->StartChild(parent, std::move(*this));
}

static void Set(Routine::Handle h, WaitKind kind, double seconds = 0.0, std::function<bool()> until = {})
{
    Scheduler* s = h.promise().scheduler;
    if (!s)
        return;
    RoutineWait w;
    w.kind = kind;
    const Time& t = s->clock();
    if (kind == WaitKind::Seconds)
        w.deadline = t.time + seconds;
    else if (kind == WaitKind::UnscaledSeconds)
        w.deadline = t.unscaledTime + seconds;
    // The count at the time of the await keeps a routine from resuming twice in one frame: a
    // NextFrame wait set in frame 10 is ready only once frameCount is 11.
    w.afterCount = kind == WaitKind::NextFixedStep ? t.fixedStepCount : t.frameCount;
    w.until = std::move(until);
    s->SetWait(h, std::move(w));
}

void NextFrame::await_suspend(Routine::Handle h) { Set(h, WaitKind::NextFrame); }
void NextFixedStep::await_suspend(Routine::Handle h) { Set(h, WaitKind::NextFixedStep); }
void WaitSeconds::await_suspend(Routine::Handle h) { Set(h, WaitKind::Seconds, seconds); }
void WaitSecondsUnscaled::await_suspend(Routine::Handle h) { Set(h, WaitKind::UnscaledSeconds, seconds); }
void WaitUntil::await_suspend(Routine::Handle h) { Set(h, WaitKind::Until, 0.0, condition); }

Scheduler::~Scheduler() { StopAll(); }

void Scheduler::SetWait(Routine::Handle h, RoutineWait wait) { h.promise().wait = std::move(wait); }

void Scheduler::Start(Component& owner, Routine routine)
{
    Routine::Handle h = routine.Release();
    if (!h)
        return;
    h.promise().scheduler = this;
    entries.push_back({nextId++, ComponentRef<Component>(&owner), owner.GetHandle(), h});
    Step(entries.size() - 1);
    Compact();
}

// Runs the child's first step while the parent's wait is still cleared. A child that ends in that
// step therefore finds no waiting parent in Step, and the false returned here lets the parent go
// on instead of being resumed a second time.
bool Scheduler::StartChild(Routine::Handle parent, Routine child)
{
    size_t parentIndex = entries.size();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].handle == parent)
            parentIndex = i;
    Routine::Handle h = child.Release();
    if (!h || parentIndex == entries.size())
    {
        if (h)
            h.destroy();
        return false;
    }
    h.promise().scheduler = this;
    unsigned long id = nextId++;
    // The child shares its parent's owner, so stopping or losing that component ends both.
    Entry e{id, entries[parentIndex].owner, entries[parentIndex].ownerHandle, h};
    e.parent = entries[parentIndex].id;
    entries.push_back(e);
    size_t childIndex = entries.size() - 1;
    Step(childIndex);
    if (entries[childIndex].finished)
        return false;
    RoutineWait w;
    w.kind = WaitKind::Child;
    w.child = id;
    parent.promise().wait = w;
    return true;
}

// Works by index because the resumed routine may start others, and the growing vector would leave
// a reference dangling.
void Scheduler::Step(size_t index)
{
    if (entries[index].finished)
        return;
    if (!entries[index].owner)
    {
        entries[index].finished = true;
        return;
    }
    Routine::Handle h = entries[index].handle;
    // Cleared before resuming, so that whatever the routine awaits next writes a fresh wait.
    h.promise().wait = {};
    ++resuming;
    h.resume();
    --resuming;
    if (h.done())
    {
        entries[index].finished = true;
        // A finished child hands control back to its parent at once.
        unsigned long parentId = entries[index].parent;
        unsigned long childId = entries[index].id;
        // Ids start at 1, so 0 means no parent. The step below can finish the parent too, which
        // wakes its own parent in turn.
        if (parentId)
            for (size_t i = 0; i < entries.size(); ++i)
                if (entries[i].id == parentId && !entries[i].finished &&
                    entries[i].handle.promise().wait.kind == WaitKind::Child &&
                    entries[i].handle.promise().wait.child == childId)
                {
                    Step(i);
                    break;
                }
    }
}

bool Scheduler::Ready(const Entry& e, bool fixedPhase) const
{
    const RoutineWait& w = e.handle.promise().wait;
    switch (w.kind)
    {
    case WaitKind::NextFixedStep:
        return fixedPhase && time.fixedStepCount > w.afterCount;
    case WaitKind::NextFrame:
        return !fixedPhase && time.frameCount > w.afterCount;
    case WaitKind::Seconds:
        return !fixedPhase && Reached(time.time, w.deadline);
    case WaitKind::UnscaledSeconds:
        return !fixedPhase && Reached(time.unscaledTime, w.deadline);
    case WaitKind::Until:
        // An empty condition counts as met.
        return !fixedPhase && (!w.until || w.until());
    case WaitKind::None:
        return !fixedPhase;
    case WaitKind::Child:
        return false;
    }
    return false;
}

void Scheduler::ResumeFixedStep()
{
    // Routines started during the pass lie beyond this count; their first step has already run in
    // Start or StartChild.
    size_t count = entries.size();
    for (size_t i = 0; i < count; ++i)
        if (!entries[i].finished && entries[i].owner && Ready(entries[i], true))
            Step(i);
    Compact();
}

void Scheduler::ResumeFrame()
{
    size_t count = entries.size();
    for (size_t i = 0; i < count; ++i)
    {
        if (entries[i].finished)
            continue;
        if (!entries[i].owner)
        {
            entries[i].finished = true;
            continue;
        }
        if (Ready(entries[i], false))
            Step(i);
    }
    Compact();

    // Delayed invocations on the scaled clock.
    size_t n = invocations.size();
    for (size_t i = 0; i < n; ++i)
    {
        if (invocations[i].cancelled)
            continue;
        Component* owner = invocations[i].owner.get();
        if (!owner)
        {
            invocations[i].cancelled = true;
            continue;
        }
        if (!Reached(time.time, invocations[i].due))
            continue;
        // A copy, since the called method may add invocations and move the vector's contents.
        std::string method = invocations[i].method;
        if (invocations[i].repeat > 0.0)
            invocations[i].due += invocations[i].repeat;
        else
            invocations[i].cancelled = true;
        Messages::Call(*owner, method);
    }
    std::erase_if(invocations, [](const Invocation& v) { return v.cancelled; });
}

void Scheduler::Destroy(Entry& e)
{
    if (e.handle)
        e.handle.destroy();
    e.handle = {};
}

void Scheduler::Compact()
{
    if (resuming > 0)
        return;
    for (Entry& e : entries)
        if (e.finished || !e.owner)
            Destroy(e);
    std::erase_if(entries, [](const Entry& e) { return !e.handle; });
}

// Only marks the entries, so a routine may stop itself: it runs on to its next suspension and is
// destroyed by a later Compact. Delayed invocations are left alone.
void Scheduler::StopAll(const Component& owner)
{
    Handle h = owner.GetHandle();
    for (Entry& e : entries)
        if (e.ownerHandle == h)
            e.finished = true;
    Compact();
}

void Scheduler::StopAll()
{
    for (Entry& e : entries)
        e.finished = true;
    if (resuming == 0)
    {
        for (Entry& e : entries)
            Destroy(e);
        entries.clear();
    }
    invocations.clear();
}

// A null owner counts all routines. A parent waiting for its child counts as well as the child.
int Scheduler::RunningCount(const Component* owner) const
{
    int n = 0;
    for (const Entry& e : entries)
        if (!e.finished && e.owner && (!owner || e.ownerHandle == owner->GetHandle()))
            ++n;
    return n;
}

// Even a zero delay waits for a ResumeFrame pass. At time 3.0, delay 0.5 and repeat 2 give due
// times 3.5, 5.5 and so on; a repeat of 0 or less means a single call.
void Scheduler::Invoke(Component& owner, std::string_view method, double delay, double repeat)
{
    invocations.push_back({ComponentRef<Component>(&owner), owner.GetHandle(), std::string(method),
                           time.time + delay, repeat});
}

// An empty name matches every invocation of the owner. Entries are only marked here, so a method
// can cancel its own repeat while ResumeFrame is calling it.
void Scheduler::CancelInvoke(const Component& owner, std::string_view method)
{
    for (Invocation& v : invocations)
        if (v.ownerHandle == owner.GetHandle() && (method.empty() || v.method == method))
            v.cancelled = true;
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view method) const
{
    for (const Invocation& v : invocations)
        if (!v.cancelled && v.ownerHandle == owner.GetHandle() && (method.empty() || v.method == method))
            return true;
    return false;
}
} // namespace ft
