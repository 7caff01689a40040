// The motor course (levels/motor.json) played by a scripted run through the real input axes:
// onto the lift, up with it, along the high ledge, over the gap, and down on the far side.
#include "PlayerFixture.h"

#include "engine/level/LevelLoader.h"
#include "player/CharacterMotor.h"
#include "player/TouchControls.h"

namespace ft
{
namespace
{
struct MotorCourseTest : PlayerTest
{
    CharacterMotor& Load()
    {
        h.engine.onSceneLoaded.Add([](Scene& s) { TouchControls::Remove(s); }); // keyboard play
        std::vector<LoadProblem> problems;
        const bool loaded = LevelLoader::Load(h.engine, "levels/motor.json", problems);
        for (const LoadProblem& p : problems)
            ADD_FAILURE() << p.ToString();
        GameObject* player = loaded ? scene().FindWithTag("Player") : nullptr;
        if (!player || !player->GetComponent<CharacterMotor>())
            throw std::runtime_error("no motor player in the course");
        return *player->GetComponent<CharacterMotor>();
    }
};

TEST_F(MotorCourseTest, AScriptedRunRidesTheLiftAndJumpsTheGapToTheFarSide)
{
    CharacterMotor& m = Load();
    Transform& body = m.transform();
    const Transform& lift = scene().Find("Lift")->transform();
    const Transform& farSide = scene().Find("FarSide")->transform();

    // The run, in frames of 0.02 s: the forward key's axis, and the jump key.
    struct Cue
    {
        int frame;
        float vertical;
        bool jump;
    } const run[] = {
        {5, 1.0f, false},   // walk onto the lift, up to the ledge's wall
        {75, 0.0f, false},  // and ride it up
        {280, 1.0f, false}, // at the top: along the ledge
        {358, 1.0f, true},  // over the gap
        {362, 1.0f, false},
        {420, 0.0f, false},
    };
    bool jumpHeld = false;
    float highestOnLift = 0.0f;
    bool leftTheLiftAtTheTop = false;
    const Transform* previous = nullptr;
    for (int frame = 0; frame < 500; ++frame)
    {
        for (const Cue& c : run)
            if (c.frame == frame)
            {
                Axis("Vertical", c.vertical);
                if (c.jump != jumpHeld)
                    Key(KeyCode::Space, c.jump);
                jumpHeld = c.jump;
            }
        Steps(1);
        const Transform* on = m.grounded ? m.movingPlatform.activePlatform.get() : nullptr;
        if (on == &lift)
            highestOnLift = std::max(highestOnLift, body.position().y);
        if (previous == &lift && on && on != &lift)
            leftTheLiftAtTheTop = body.position().y > 4.9f;
        if (on)
            previous = on;
    }
    EXPECT_GT(highestOnLift, 4.0f + 1.0f) << "rode the lift to the ledge's height";
    EXPECT_TRUE(leftTheLiftAtTheTop);
    EXPECT_TRUE(m.grounded);
    EXPECT_EQ(m.movingPlatform.activePlatform.get(), &farSide) << "landed on the far side";
    EXPECT_NEAR(body.position().y, 4.0f + 1.08f, 0.02f);
    EXPECT_GT(body.position().z, 14.5f);
}
TEST_F(MotorCourseTest, TheLiftAndTheTurntableKeepToTheirScript)
{
    Load();
    const Transform& lift = scene().Find("Lift")->transform();
    const Transform& turntable = scene().Find("Turntable")->transform();
    struct Case
    {
        int frames; // from the start
        float liftY, turntableYaw;
    } const cases[] = {{150, -0.2f + 2.0f, 135.0f}, {300, -0.2f + 4.0f, 270.0f}, {600, -0.2f, 180.0f}};
    int done = 0;
    for (const Case& c : cases)
    {
        Steps(c.frames - done);
        done = c.frames;
        EXPECT_NEAR(lift.position().y, c.liftY, 1e-3f) << c.frames;
        EXPECT_NEAR(lift.position().z, 4.5f, 1e-4f);
        EXPECT_NEAR(math::DeltaAngle(turntable.eulerAngles().y, c.turntableYaw), 0.0f, 1e-2f) << c.frames;
        EXPECT_NEAR(turntable.position().y, 0.1f, 1e-4f) << "turns in place";
    }
}

} // namespace
} // namespace ft
