// Key edges: down in the frame the key goes down, up in the frame it comes up, nothing while held.
#include "TriggerTestKit.h"

#include "ai/behaviours/KeyDownTrigger.h"
#include "ai/behaviours/KeyUpTrigger.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace ft::aitest
{
namespace
{
// Feeds key events through the engine's input queue and checks the down and up edges, first by
// evaluating the triggers directly and then through a running state machine. An event has to be
// queued before the frame is stepped, and the triggers are evaluated after that step, while the
// edge still holds.
struct KeyTriggerTest : TriggerFixture
{
    void Key(KeyCode key, bool down) { Input::Get(h.engine).Queue(InputEvent::Key(key, down)); }
};

TEST_F(KeyTriggerTest, EdgesHoldForTheirFrameOnly)
{
    KeyDownTrigger& down = Probe<KeyDownTrigger>();
    KeyUpTrigger& up = Probe<KeyUpTrigger>();
    KeyDownTrigger& otherKey = Probe<KeyDownTrigger>();
    otherKey.keycode = KeyCode::F;
    Start();
    struct Step
    {
        const char* name;
        int event; // 1 down, -1 up, 0 none
        bool down, up;
    } const steps[] = {
        {"nothing yet", 0, false, false}, {"E goes down", 1, true, false},  {"E held", 0, false, false},
        {"E still held", 0, false, false}, {"E comes up", -1, false, true}, {"E released", 0, false, false},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.name);
        // A step without an event queues nothing, so the frame that follows shows whether an edge
        // from the step before has ended.
        if (s.event != 0)
            Key(KeyCode::E, s.event > 0);
        h.StepFrames(1);
        EXPECT_EQ(Fires(down), s.down);
        EXPECT_EQ(Fires(up), s.up);
        EXPECT_FALSE(Fires(otherKey));
    }
}

TEST_F(KeyTriggerTest, PressAndReleaseSwitchTheAgentBackAndForth)
{
    JournalState& alert = agent.State<JournalState>("Alert");
    AddTrigger<KeyDownTrigger>(&alert);
    auto& release = agent.statesObject.AddComponent<KeyUpTrigger>();
    release.keycode = KeyCode::E;
    release.transitionState = &idle;
    // The release trigger hangs on the alert state's own list, so the way back to idle starts from
    // there.
    alert.triggers = {&release};
    Start();

    Key(KeyCode::E, true);
    h.StepFrames(1);
    EXPECT_EQ(agent.fsm.currentState(), &alert);
    h.StepFrames(5);
    EXPECT_EQ(agent.fsm.currentState(), &alert) << "held: no edge";
    Key(KeyCode::E, false);
    h.StepFrames(1);
    EXPECT_EQ(agent.fsm.currentState(), &idle);
}
} // namespace
} // namespace ft::aitest
