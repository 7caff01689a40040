// Steering an animation-driven agent: the controller's movement requests reach the script, which
// finds a path and eases the animator's turn towards the next corner, slowing the walk in turns;
// without a path both parameters ease to zero.
#include "../core/AiTestKit.h"

#include "ai/behaviours/KinemoNavMeshPathScript.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshSystem.h"

#include <gtest/gtest.h>

namespace ft::aitest
{
namespace
{
struct KinemoPathTest : ::testing::Test
{
    SceneHarness h;
    AgentBuilder agent{h};
    JournalState& idle = agent.State<JournalState>("Idle");
    KinemoNavMeshPathScript& steer = agent.agentObject.AddComponent<KinemoNavMeshPathScript>();
    Animator& animator = agent.agentObject.AddComponent<Animator>();
    int otherMover = 0;

    KinemoPathTest()
    {
        auto controller = std::make_shared<AnimatorController>();
        controller->parameters = {{"Speed", AnimatorParameter::Type::Float, 0.0f},
                                  {"Direction", AnimatorParameter::Type::Float, 0.0f}};
        AnimatorLayer layer;
        AnimatorState locomotion;
        locomotion.name = "Locomotion";
        locomotion.loop = true;
        layer.states.push_back(locomotion);
        controller->layers.push_back(layer);
        LoadContext ctx;
        controller->Finish(ctx);
        animator.controller.asset = controller;
        agent.fsm.initialState = &idle;
        // A mover installed earlier is replaced by the script's.
        agent.fsm.externalMove.Add([this](Vec3, float, float) { ++otherMover; });
        EXPECT_TRUE(NavMeshSystem::Get(h.scene()).Bake(NavBuildSettings{}, {NavSourceMesh::Box({0, -0.5f, 0}, {40, 1, 40})}));
        agent.Finish();
        h.StepFrames(1);
    }
    /// A movement request as a moving state makes it, then `frames` frames.
    void Move(const Vec3& target, int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            agent.fsm.MoveAgent(target, 2.0f, 90.0f, nullptr);
            h.StepFrames(1);
        }
    }
    float Speed() { return animator.GetFloat("Speed"); }
    float Direction() { return animator.GetFloat("Direction"); }
};

TEST_F(KinemoPathTest, ACornerStraightAheadWalksAtTheFullSpeedWithoutTurning)
{
    Move({0, 0, 10}, 64);
    EXPECT_EQ(otherMover, 0);
    EXPECT_GE(steer.path().corners.size(), 2u);
    EXPECT_NEAR(Direction(), 0.0f, 1e-4f);
    EXPECT_NEAR(Speed(), 2.0f, 1e-4f);
}

TEST_F(KinemoPathTest, ACornerToTheRightEasesIntoTheTurnAndSlowsToAFifth)
{
    Move({10, 0, 0}, 1);
    const float first = steer.turnValue();
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 0.1f) << "eased, not snapped";
    Move({10, 0, 0}, 10 * 64); // the eased fraction is small: about 1.7 % a frame
    EXPECT_NEAR(steer.turnValue(), 1.0f, 1e-3f);
    EXPECT_NEAR(Direction(), 90.0f, 0.1f);
    EXPECT_NEAR(Speed(), 0.2f * 2.0f, 1e-3f);
}

TEST_F(KinemoPathTest, WithoutAPathTheParametersEaseToZero)
{
    Move({0, 0, 10}, 64);
    ASSERT_GT(Speed(), 1.9f);
    Move({300, 0, 300}, 1); // far off the mesh: no path
    EXPECT_TRUE(steer.path().corners.empty());
    EXPECT_GT(Speed(), 0.5f) << "eases down, does not drop";
    Move({300, 0, 300}, 10 * 64);
    EXPECT_NEAR(Speed(), 0.0f, 1e-3f);
    EXPECT_NEAR(Direction(), 0.0f, 1e-3f);
}
} // namespace
} // namespace ft::aitest
