#pragma once
// Owns every running routine and delayed invocation of one scene. Routines resume in the order
// they were started; a routine whose component is destroyed (or stops them) is destroyed with it.
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"

#include <string>
#include <string_view>
#include <vector>

namespace ft
{
class Component;

class Scheduler
{
public:
    explicit Scheduler(const Time& clock) : time(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Runs the routine's first step at once, then keeps it until it ends or its owner goes.
    void Start(Component& owner, Routine routine);
    void StopAll(const Component& owner);
    void StopAll();
    int RunningCount(const Component* owner = nullptr) const;

    void Invoke(Component& owner, std::string_view method, double delay, double repeat);
    void CancelInvoke(const Component& owner, std::string_view method);
    bool IsInvoking(const Component& owner, std::string_view method) const;

    /// After each physics step: routines waiting for the next fixed step.
    void ResumeFixedStep();
    /// After the frame updates: next-frame, due timed waits, conditions, finished children; then invocations.
    void ResumeFrame();

    const Time& clock() const { return time; }
    // Used by the awaiters.
    void SetWait(Routine::Handle h, RoutineWait wait);
    /// Runs the child's first step; false when it already finished (the parent goes straight on).
    bool StartChild(Routine::Handle parent, Routine child);

private:
    struct Entry
    {
        unsigned long id;
        ComponentRef<Component> owner;
        Handle ownerHandle;
        Routine::Handle handle;
        bool finished = false;
        unsigned long parent = 0;
    };
    struct Invocation
    {
        ComponentRef<Component> owner;
        Handle ownerHandle;
        std::string method;
        double due;
        double repeat;
        bool cancelled = false;
    };
    bool Ready(const Entry& e, bool fixedPhase) const;
    void Step(size_t index);
    void Compact();
    void Destroy(Entry& e);

    const Time& time;
    std::vector<Entry> entries;
    std::vector<Invocation> invocations;
    unsigned long nextId = 1;
    int resuming = 0;
};
} // namespace ft
