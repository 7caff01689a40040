// Movement through the navigation agent and the external mover, facing, animation requests and
// state sounds.
#include "AiTestKit.h"

#include "ai/core/AIAnimationState.h"
#include "ai/core/CharacterAnimator.h"
#include "ai/core/KinemoAnimation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ft::aitest
{
namespace
{
/// Walks to `goal` every frame at its own speeds, as a moving state does.
class WalkState : public JournalState
{
public:
    // Read again in each Action, so a test can change it between frames. The default is the
    // origin, where the agents of these tests start.
    Vec3 goal{0.0f};
    // Null leaves the body turning towards its walking direction; a transform here is faced
    // instead.
    Transform* faceWhileWalking = nullptr;
    Vec3 GetNextMovement(Novras&) override { return goal; }

protected:
    // The base call comes first so that JournalState still does its own bookkeeping before the
    // move request goes out. The request is repeated on each Action, with speeds read afresh,
    // which lets tests change movementSpeed while the agent runs.
    void Action(Novras& fsm) override
    {
        JournalState::Action(fsm);
        fsm.MoveAgent(GetNextMovement(fsm), movementSpeed, rotationSpeed, faceWhileWalking);
    }
};

// Supplies an agent with a walking state but no floor, navigation agent or initial state. Tests
// add what they need before agent.Finish(), since some cases depend on one of these being absent.
struct MoveTest : ::testing::Test
{
    SceneHarness h;
    AgentBuilder agent{h};
    WalkState& walk = agent.State<WalkState>("Walk");

    void BakeFloor()
    {
        // The box is centred half a unit below zero and is one unit high, so its top lies at y =
        // 0, where the agent stands. A failed assertion here leaves only this helper, not the
        // calling test.
        ASSERT_TRUE(NavMeshSystem::Get(h.scene()).Bake(NavBuildSettings{},
                                                       {NavSourceMesh::Box({0, -0.5f, 0}, {60, 1, 60})}));
    }
};

TEST_F(MoveTest, TheNavigationAgentWalksAtTheStatesSpeedAndTheBodyTurnsTowardsItsWay)
{
    BakeFloor();
    NavAgent& nav = agent.agentObject.AddComponent<NavAgent>();
    // A non-zero start value, so that the zero expected below must have been written by the
    // controller.
    nav.angularSpeed = 500.0f;
    walk.goal = {10, 0, 0}; // to the agent's right
    walk.movementSpeed = 2.0f;
    walk.rotationSpeed = 360.0f;
    agent.fsm.initialState = &walk;
    agent.Finish();

    // One second is enough to start walking and turn more than 30 degrees: the agent starts facing
    // +z, and forward.x above 0.5 means a yaw beyond 30 degrees.
    h.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(nav.speed, 2.0f);
    EXPECT_FLOAT_EQ(nav.angularSpeed, 0.0f) << "the controller turns the body, never the navigation agent";
    EXPECT_EQ(nav.destination(), Vec3(10, 0, 0));
    EXPECT_LE(math::Magnitude(nav.velocity()), 2.0f + 1e-3f);
    const Vec3 forward = agent.agentObject.transform().forward();
    EXPECT_GT(forward.x, 0.5f) << "turned towards the walking direction";
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f) << "kept upright";

    // Ten units at 2 units a second need at least 5 seconds. With the second already stepped the
    // agent has 7, which leaves room for speeding up and slowing down.
    h.StepSeconds(6.0);
    EXPECT_NEAR(math::Distance(agent.agentObject.transform().position(), {10, 0, 0}), 0.0f, 0.3f);
    EXPECT_EQ(agent.fsm.currentDestination(), Vec3(10, 0, 0));
}

TEST(NovrasTurn, AFastTurnStopsOnTheWalkingDirectionAndNeverSwingsPastIt)
{
    // Speed x sin(angle left) x rate overshoots once the rate passes 180 / (pi x speed x dt) degrees a
    // second (1,719 at 2 m/s): the body swung past the way it walks, further each frame.
    struct Case
    {
        const char* name;
        Vec3 goal;
        float speed, rate;
    };
    // The limit falls as speed rises: at 4 m/s it is about 859 degrees a second, so 20000 is some
    // 23 times the limit, while 1800 at 2 m/s exceeds 1,719 by only about 5 percent.
    const Case cases[] = {
        {"just past the limit, to the right", {10, 0, 0}, 2.0f, 1800.0f},
        {"three times it, to the right", {10, 0, 0}, 2.0f, 5000.0f},
        {"far past it, to the left", {-10, 0, 0}, 4.0f, 20000.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new scene for each case puts every agent back at the origin facing +z, with no turn or
        // path left over from the case before.
        SceneHarness h;
        ASSERT_TRUE(NavMeshSystem::Get(h.scene()).Bake(NavBuildSettings{},
                                                       {NavSourceMesh::Box({0, -0.5f, 0}, {60, 1, 60})}));
        AgentBuilder agent{h};
        WalkState& walk = agent.State<WalkState>("Walk");
        agent.agentObject.AddComponent<NavAgent>();
        walk.goal = c.goal;
        walk.movementSpeed = c.speed;
        walk.rotationSpeed = c.rate;
        agent.fsm.initialState = &walk;
        agent.Finish();
        // It starts facing +z and walks along x: past the walking direction forward.z turns negative.
        float lowestZ = 1.0f;
        // At the 1/60 s step behind the figure of 1,719, 90 frames last 1.5 s. Even at 4 m/s that
        // covers at most 6 of the 10 units, so the agent is still walking when its final direction
        // is checked.
        for (int frame = 0; frame < 90; ++frame)
        {
            h.StepFrames(1);
            // The minimum over all frames also catches a swing that is corrected later, which a
            // check of the final direction alone would miss.
            lowestZ = std::min(lowestZ, agent.agentObject.transform().forward().z);
        }
        EXPECT_GT(lowestZ, -1e-3f) << "turned past the walking direction";
        EXPECT_NEAR(agent.agentObject.transform().forward().x, c.goal.x > 0 ? 1.0f : -1.0f, 1e-3f)
            << "and it faces the way it walks";
    }
}

TEST_F(MoveTest, ARotationTargetOverrideSteersTheBodyInsteadOfTheWalkingDirection)
{
    BakeFloor();
    agent.agentObject.AddComponent<NavAgent>();
    GameObject& watched = h.Create("Watched");
    watched.transform().SetPosition({0, 0, 20});
    walk.goal = {10, 0, 0};
    walk.movementSpeed = 2.0f;
    // The watched object is 20 units ahead while the agent walks right for at most 2 units. The
    // bearing therefore drifts by at most atan(2/20), about 5.7 degrees, whose cosine of 0.995
    // fits the tolerance of 0.02 below.
    walk.faceWhileWalking = &watched.transform();
    agent.fsm.initialState = &walk;
    agent.Finish();
    h.StepSeconds(1.0);
    EXPECT_GT(agent.agentObject.transform().position().x, 0.5f) << "it walks sideways";
    EXPECT_NEAR(agent.agentObject.transform().forward().z, 1.0f, 0.02f) << "while still facing what it watches";
}

TEST_F(MoveTest, SpeedZeroHoldsTheAgentAndADisabledNavigationAgentDoesNotMove)
{
    BakeFloor();
    NavAgent& nav = agent.agentObject.AddComponent<NavAgent>();
    walk.goal = {10, 0, 0};
    // The goal still lies 90 degrees to the right, so any turning while the speed is zero would
    // show in forward.z.
    walk.movementSpeed = 0.0f;
    agent.fsm.initialState = &walk;
    agent.Finish();
    h.StepSeconds(1.0);
    EXPECT_NEAR(math::Magnitude(agent.agentObject.transform().position()), 0.0f, 1e-3f);
    EXPECT_NEAR(agent.agentObject.transform().forward().z, 1.0f, 1e-5f) << "a still agent does not turn";

    // The speed is raised in the same step that disables the component, so that only the disabled
    // navigation agent can be what holds the body in place.
    walk.movementSpeed = 3.0f;
    nav.SetEnabled(false);
    h.StepSeconds(1.0);
    EXPECT_NEAR(math::Magnitude(agent.agentObject.transform().position()), 0.0f, 1e-3f);
    EXPECT_EQ(agent.fsm.currentDestination(), Vec3(10, 0, 0)) << "the destination is still recorded";
}

TEST(NovrasPathRetry, ARequestThatFailedOrWasDroppedIsAskedAgainForAnUnchangedTarget)
{
    // What goes wrong before the mesh is mended, and how it is mended: the target never changes.
    struct Case
    {
        const char* name;
        std::vector<NavSourceMesh> before; // empty: no mesh at all
        bool dropPath;
    };
    const NavSourceMesh whole = NavSourceMesh::Box({0, -0.5f, 0}, {60, 1, 60});
    // The goal is x = 10 and the agent starts at x = 0. A box 4 wide around x = 10 covers 8 to 12
    // and holds only the goal; one 6 wide around the origin ends at x = 3 and holds only the
    // agent. The last case has a complete mesh and loses its path on the way instead.
    const Case cases[] = {
        {"no mesh yet", {}, false},
        {"the agent off the mesh", {NavSourceMesh::Box({10, -0.5f, 0}, {4, 1, 4})}, false},
        {"the target off the mesh", {NavSourceMesh::Box({0, -0.5f, 0}, {6, 1, 6})}, false},
        {"the navigation agent dropped its path", {whole}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SceneHarness h;
        NavMeshSystem& navMesh = NavMeshSystem::Get(h.scene());
        // Keeps the mesh in the scene down to what this test bakes, which the case without any
        // mesh relies on.
        navMesh.autoBake = false;
        if (!c.before.empty())
        {
            ASSERT_TRUE(navMesh.Bake(NavBuildSettings{}, c.before));
        }
        AgentBuilder agent{h};
        WalkState& walk = agent.State<WalkState>("Walk");
        NavAgent& nav = agent.agentObject.AddComponent<NavAgent>();
        walk.goal = {10, 0, 0};
        walk.movementSpeed = 4.0f;
        agent.fsm.initialState = &walk;
        agent.Finish();

        // The counter belongs to the navigation system and keeps running, so the test compares a
        // difference rather than the total.
        const long requestsBefore = navMesh.pathStats().requests;
        h.StepSeconds(1.0);
        // After one second at 4 units a second the agent has covered at most 4 of its 10 units, so
        // it still needs the path that is dropped here.
        if (c.dropPath)
            nav.ResetPath();
        else
        {
            EXPECT_LT(math::Distance(agent.agentObject.transform().position(), {0, 0, 0}), 0.01f) << "it cannot go yet";
            // Asked again now and then, never every frame: 64 frames give a handful of requests.
            EXPECT_LE(navMesh.pathStats().requests - requestsBefore, 64 / Novras::navRetryFrames + 2);
            // Only the mesh changes. The goal stays the same, so the agent can set off only if it
            // asks again for a target it has already requested.
            ASSERT_TRUE(navMesh.Bake(NavBuildSettings{}, {whole}));
        }
        // Ten units at 4 units a second take 2.5 s, which leaves about as long again for the retry
        // interval and for gaining speed.
        h.StepSeconds(5.0);
        EXPECT_LT(math::Distance(agent.agentObject.transform().position(), {10, 0, 0}), 0.3f);
    }
}

TEST_F(MoveTest, TheExternalMoverReceivesEveryRequest)
{
    struct Request
    {
        Vec3 point;
        float speed, rotation;
    };
    std::vector<Request> requests;
    // The listener writes to a local vector by reference, so frames may be stepped only while this
    // test body is running.
    agent.fsm.externalMove.Add([&](Vec3 p, float s, float r) { requests.push_back({p, s, r}); });
    walk.goal = {1, 2, 3};
    walk.movementSpeed = 4.0f;
    walk.rotationSpeed = 90.0f;
    agent.fsm.initialState = &walk;
    agent.Finish();
    h.StepFrames(3);
    // WalkState asks once per Action, so three frames give three requests, the entering frame
    // included. The assertion is fatal because back() on an empty vector is undefined.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests.back().point, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(requests.back().speed, 4.0f);
    EXPECT_FLOAT_EQ(requests.back().rotation, 90.0f);
    EXPECT_EQ(agent.agentObject.transform().position(), Vec3(0.0f)) << "without a navigation agent nothing walks";
}

TEST_F(MoveTest, FacingSnapsTheYawToTheTargetAtTheAgentsHeight)
{
    walk.rotates = true;
    agent.fsm.initialState = &walk;
    GameObject& target = h.Create("Target");
    // Aiming straight at this point would pitch the agent up by atan(7/5), about 54 degrees, which
    // makes a missing height correction plain to see.
    target.transform().SetPosition({-5, 7, 0});
    agent.Finish();
    h.StepFrames(1);
    // Speed zero asks for facing without walking. The rotation speed of 10 is deliberately small:
    // a gradual quarter turn would take 9 seconds at that rate, yet one frame has to finish it.
    agent.fsm.MoveAgent(&target.transform(), 0.0f, 10.0f);
    h.StepFrames(1);
    const Vec3 forward = agent.agentObject.transform().forward();
    EXPECT_NEAR(forward.x, -1.0f, 1e-4f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f) << "yaw only: the target's height does not tilt the agent";

    target.transform().SetPosition({0, 0, -5});
    // No new facing request is made here. WalkState's own MoveAgent calls, which pass a point and
    // no transform to face, must leave the remembered target in place.
    h.StepFrames(1);
    EXPECT_NEAR(agent.agentObject.transform().forward().z, -1.0f, 1e-4f) << "it follows the remembered target";

    walk.rotates = false;
    target.transform().SetPosition({5, 0, 0});
    h.StepFrames(1);
    EXPECT_NEAR(agent.agentObject.transform().forward().z, -1.0f, 1e-4f) << "only while the state asks for it";
}

TEST(NovrasPresentation, AnimationRequestsGoToTheCallbackOrTheMessageReceiver)
{
    SceneHarness h;
    AgentBuilder agent(h);
    JournalState& a = agent.State<JournalState>("A");
    AIAnimationState& walk = agent.statesObject.AddComponent<AIAnimationState>();
    walk.name = "Walk";
    walk.speed = 1.5f;
    walk.animationWrapMode = WrapMode::PingPong;
    a.animationStates = {&walk};
    ClipPlayer& player = agent.agentObject.AddComponent<ClipPlayer>();
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Walk";
    clip->length = 1.0f;
    player.AddClip(clip);
    CharacterAnimator& animator = agent.agentObject.AddComponent<CharacterAnimator>();
    // Component and method name together address the message: PlayAnimation passes its setting to
    // OnAnimationState on this component as long as onPlayAnimation has no listener.
    agent.fsm.animationCallbackComponent = &animator;
    agent.fsm.animationCallbackMethodName = "OnAnimationState";
    agent.fsm.initialState = &a;
    agent.Finish();
    // Entering A plays its animation setting, so no explicit PlayAnimation call is needed before
    // the checks.
    h.StepFrames(1);

    ClipState* state = player.GetState("Walk");
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(player.IsPlaying("Walk"));
    EXPECT_EQ(state->wrapMode, WrapMode::PingPong);
    EXPECT_FLOAT_EQ(state->speed, 1.5f);

    // The player only has a clip called Walk, so renaming the setting makes the lookup fail inside
    // the receiver and proves that the message arrived.
    walk.name = "Missing";
    agent.fsm.PlayAnimation(&walk);
    EXPECT_TRUE(h.log.Contains(LogLevel::Warning, "The animation state \"Missing\" couldn't be found."));

    std::vector<AIAnimationState*> viaCallback;
    agent.fsm.onPlayAnimation.Add([&](AIAnimationState* s) { viaCallback.push_back(s); });
    // The warning from the previous call would otherwise still be in the log and defeat the check
    // that no new one appears.
    h.log.Clear();
    agent.fsm.PlayAnimation(&walk);
    EXPECT_EQ(viaCallback, (std::vector<AIAnimationState*>{&walk}));
    EXPECT_FALSE(h.log.Contains(LogLevel::Warning, "couldn't be found")) << "the callback replaces the message";
}

TEST(NovrasPresentation, AMessageWithoutReceiverIsReportedAndAnimatorlessReceiversWarnOnce)
{
    SceneHarness h;
    AgentBuilder agent(h);
    JournalState& a = agent.State<JournalState>("A");
    AIAnimationState& walk = agent.statesObject.AddComponent<AIAnimationState>();
    // The controller is a valid component but has no method of this name, so the fault lies in the
    // receiver and not in a null target.
    agent.fsm.animationCallbackComponent = &agent.fsm;
    agent.fsm.animationCallbackMethodName = "NobodyHasThis";
    agent.fsm.initialState = &a;
    CharacterAnimator& lonely = h.Create("Lonely").AddComponent<CharacterAnimator>();
    agent.Finish();
    EXPECT_TRUE(h.log.Contains(LogLevel::Warning,
                               "No animation component found for the 'Lonely' object or child objects"));
    // Called directly on a receiver that has nothing to animate; the call must simply return.
    lonely.OnAnimationState(&walk); // ignored
    h.ExpectError("NobodyHasThis");
    agent.fsm.PlayAnimation(&walk);
    EXPECT_EQ(h.log.Count(LogLevel::Error, "NobodyHasThis"), 1);
    agent.fsm.PlayAnimation(nullptr); // no setting: no message at all
    EXPECT_EQ(h.log.Count(LogLevel::Error, "NobodyHasThis"), 1);
}

TEST(NovrasPresentation, KinemoAnimationCrossFadesOnlyWhenASettingAsks)
{
    SceneHarness h;
    h.scene().BeginBatch();
    GameObject& body = h.Create("Body");
    Animator& animator = body.AddComponent<Animator>();
    // The controller is assigned inside the batch, so the animator already has its states when the
    // batch ends.
    animator.controller.asset = LoopingController({"Idle", "Walk", "Run"});
    KinemoAnimation& kinemo = body.AddComponent<KinemoAnimation>();
    h.scene().EndBatch();
    h.StepFrames(1);
    ASSERT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "Idle");

    AIAnimationState& walk = body.AddComponent<AIAnimationState>();
    walk.name = "Walk";
    AIAnimationState& run = body.AddComponent<AIAnimationState>();
    run.name = "Run";
    run.crossFadeIn = true;
    // During a cross-fade the target is the next state, and once the fade is over it is the
    // current one. Reading whichever applies lets a check follow a request at once, without
    // waiting for the blend.
    auto heading = [&] {
        const AnimatorStateInfo next = animator.GetNextAnimatorStateInfo(0);
        return next.name.empty() ? animator.GetCurrentAnimatorStateInfo(0).name : next.name;
    };

    kinemo.OnAnimationState(&walk);
    EXPECT_EQ(heading(), "Idle") << "no cross-fade flag: the animator is not told";
    kinemo.OnAnimationState(&run);
    EXPECT_EQ(heading(), "Run");
    // Lets the fade into Run finish, so that the following request starts from a settled state.
    h.StepSeconds(1.0);
    walk.crossFadeIn = false;
    // Walk does not ask to fade in, so the only flag that can cause this transition is the one on
    // the setting being left.
    run.crossFadeOut = true;
    kinemo.OnAnimationState(&walk);
    EXPECT_EQ(heading(), "Walk") << "the previous setting fades out";
    h.StepSeconds(1.0);
    // Moves the animator away by hand; if the repeated request were acted upon, the heading would
    // become Walk again.
    animator.Play("Idle");
    kinemo.OnAnimationState(&walk);
    EXPECT_EQ(heading(), "Idle") << "the same setting twice in a row does nothing";
}

TEST(NovrasPresentation, PlayAudioPlaysOneOfTheCurrentStatesSounds)
{
    SceneHarness h;
    AgentBuilder agent(h);
    JournalState& a = agent.State<JournalState>("A");
    BaseState::Sound sound;
    sound.audioClip.asset = AudioClip::Create("growl", 4410, 1, 44100);
    sound.audioVolume = 0.25f;
    sound.audioPitch = 1.2f;
    // The randomness spreads to both sides of audioPitch, so 1.2 with 0.1 gives the range 1.1 to
    // 1.3 checked below.
    sound.audioPitchRandomness = 0.1f;
    sound.loopAudio = true;
    a.sounds = {sound};
    agent.fsm.initialState = &a;
    agent.Finish();
    h.StepFrames(1);
    EXPECT_EQ(agent.agentObject.GetComponent<AudioSource>(), nullptr) << "nothing asked for a sound yet";

    // The pitch is drawn anew on each call, so one call would say little about its range. The
    // repetition also shows that later calls do not add further sources.
    for (int i = 0; i < 20; ++i)
    {
        agent.fsm.PlayAudio();
        AudioSource* source = agent.agentObject.GetComponent<AudioSource>();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->clip.asset, sound.audioClip.asset);
        EXPECT_TRUE(source->loop);
        EXPECT_FLOAT_EQ(source->volume, 0.25f);
        EXPECT_GE(source->pitch, 1.1f - 1e-5f);
        EXPECT_LE(source->pitch, 1.3f + 1e-5f);
        EXPECT_TRUE(source->isPlaying());
    }
    EXPECT_EQ(agent.agentObject.GetComponents<AudioSource>().size(), 1u) << "the source is reused";
}
} // namespace
} // namespace ft::aitest
