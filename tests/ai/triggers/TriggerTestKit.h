#pragma once
// Scenes for the stock triggers: one agent standing in an idle state that owns the trigger under
// test, players added at will, and walls to hide behind.
#include "../core/AiTestKit.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ft::aitest
{
struct TriggerFixture : ::testing::Test
{
    SceneHarness h;
    AgentBuilder agent{h};
    JournalState& idle = agent.State<JournalState>("Idle");

    TriggerFixture() { agent.fsm.initialState = &idle; }

    /// A trigger of the idle state, created with the agent: the agent evaluates it every frame.
    template <typename T> T& AddTrigger(BaseState* transition = nullptr)
    {
        T& t = agent.statesObject.AddComponent<T>();
        t.transitionState = transition;
        idle.triggers.emplace_back(&t);
        return t;
    }
    /// A trigger created with the agent and set up with the agent's finder by Start, but evaluated
    /// only by the test (Fires).
    template <typename T> T& Probe()
    {
        T& t = agent.statesObject.AddComponent<T>();
        probes.push_back(&t);
        return t;
    }
    /// Creation steps now, then the first frame (the idle state is entered and its triggers set
    /// up), then the probes' set-up.
    void Start()
    {
        agent.Finish();
        h.StepFrames(1);
        for (BaseTrigger* t : probes)
            t->HandleInit(agent.fsm, agent.fsm.objectFinder);
    }
    /// A player object, also put in the agent's target list at once.
    Transform& AddPlayer(const Vec3& at, const std::string& name = "Player")
    {
        Transform& p = MakePlayer(h, at, name).transform();
        agent.fsm.objectFinder->CacheTransforms();
        return p;
    }
    /// A thin wall facing along z, `width` wide and high.
    GameObject& Wall(const Vec3& at, float width = 4.0f, const std::string& name = "Wall")
    {
        GameObject& w = h.Create(name);
        w.transform().SetPosition(at);
        w.AddComponent<BoxCollider>().size = {width, width, 0.2f};
        Physics::World(h.scene()).SyncTransforms();
        return w;
    }
    /// One evaluation pass of `t` by the agent, as its state would run it.
    bool Fires(BaseTrigger& t) { return t.HandleEvaluate(agent.fsm); }

private:
    std::vector<BaseTrigger*> probes;
};
} // namespace ft::aitest
