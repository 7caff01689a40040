// A guard's eye and "!" follow its state: calm while patrolling, alert while seeking, and the
// mark shows for its time once per switch into seeking.
#include "presentation/GuardAlertCue.h"

#include "ai/core/Novras.h"
#include "ai/core/SeekState.h"
#include "ai/core/StateSkeleton.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

namespace ft
{
namespace
{
// Builds a small guard with a patrol and a seek state, an eye and a mark, and drives the cue by
// switching the state machine's active state. The constructor wires everything inside one batch
// and then steps two frames, so the test begins in patrol with the calm look applied. The eye's
// colour and the mark's active flag are read right after a switch as well as after some time has
// passed.
struct GuardAlertCueTest : ::testing::Test
{
    SceneHarness h;
    Novras* fsm = nullptr;
    StateSkeleton* patrol = nullptr;
    SeekState* seek = nullptr;
    GuardAlertCue* cue = nullptr;
    GameObject* eye = nullptr;
    GameObject* mark = nullptr;

    GuardAlertCueTest()
    {
        Scene& scene = h.scene();
        // The states, the initial state and the cue's two objects are all assigned before the
        // batch ends and the first frame runs.
        scene.BeginBatch();
        GameObject& guard = scene.CreateObject("Guard");
        GameObject& states = scene.CreateObject("States", &guard.transform());
        eye = &scene.CreateObject("Eye", &guard.transform());
        eye->AddComponent<MeshRenderer>();
        mark = &scene.CreateObject("AlertMark", &guard.transform());
        fsm = &guard.AddComponent<Novras>();
        patrol = &states.AddComponent<StateSkeleton>();
        patrol->name = "Patrol";
        seek = &states.AddComponent<SeekState>();
        seek->name = "Seek";
        fsm->states = {patrol, seek};
        fsm->initialState = patrol;
        cue = &guard.AddComponent<GuardAlertCue>();
        cue->eye = eye;
        cue->mark = mark;
        scene.EndBatch();
        h.StepFrames(2);
    }
    // Needs a material on the eye's renderer. The fixture assigns none, so this can be called only
    // after the set-up frames.
    Color EyeColor() const { return eye->GetComponent<MeshRenderer>()->sharedMaterial()->color(); }
};

TEST_F(GuardAlertCueTest, EyeAndMarkFollowTheSwitchIntoSeeking)
{
    EXPECT_FALSE(cue->alerted());
    EXPECT_FALSE(mark->activeSelf()) << "no mark while patrolling";
    EXPECT_EQ(EyeColor(), cue->calmColor);

    fsm->ChangeActiveState(seek);
    // No frame is stepped since the switch: the cue has to react to the change itself, not at its
    // next update.
    EXPECT_TRUE(cue->alerted());
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_EQ(EyeColor(), cue->alertColor);
    h.StepSeconds(0.5);
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_GT(mark->transform().localScale().x, 0.9f) << "popped up to full size";
    // 1.2 seconds after the switch in all. The mark was still up at 0.5, so its time ends between
    // the two.
    h.StepSeconds(0.7);
    EXPECT_FALSE(mark->activeSelf()) << "the mark is a cue, not a state display";
    EXPECT_EQ(EyeColor(), cue->alertColor) << "the eye stays alert while seeking";

    fsm->ChangeActiveState(patrol);
    EXPECT_EQ(EyeColor(), cue->calmColor);
    fsm->ChangeActiveState(seek);
    // The first showing had run out; going back through patrol is what arms the mark again.
    EXPECT_TRUE(mark->activeSelf()) << "every new alert shows the mark again";
}
} // namespace
} // namespace ft
