// The laser: an instant hit on a target agent through its got-hit state, drawn as a short red beam
// that stays lit while shots keep coming.
#include "CombatKit.h"

#include "ai/behaviours/GotHitState.h"
#include "engine/render/LineRenderer.h"
#include "game/combat/ExampleLaserAttackComponent.h"

#include <gtest/gtest.h>

namespace ft::combattest
{
namespace
{
struct LaserTest : AttackerTest
{
    LineRenderer& line = weapon.AddComponent<LineRenderer>();
    ExampleLaserAttackComponent& laser = weapon.AddComponent<ExampleLaserAttackComponent>();
    GameObject& muzzle = h.Create("Muzzle", &weapon.transform());

    LaserTest()
    {
        muzzle.transform().SetPosition({0, 1.5f, 0.5f});
        laser.shootPoint = &muzzle.transform();
        attack.attackDamage = 15.0f;
        attack.plusOrMinusDamage = 10.0f; // the laser never rolls
    }
    bool BeamLit() const { return line.positionCount() == 2 && line.startColor == Color::Red() && line.endColor == Color::Red(); }
    bool BeamOut() const
    {
        const Color clear(0, 0, 0, 0);
        return line.positionCount() == 0 && line.startColor == clear && line.endColor == clear;
    }
};

/// A second agent five metres ahead, idling, with a got-hit state that returns it to idle.
struct TargetAgent
{
    AgentBuilder builder;
    JournalState& idle;
    GotHitState& gotHit;

    explicit TargetAgent(SceneHarness& h)
        : builder(h, {0, 0, 5}, "Target"), idle(builder.State<JournalState>("Idle")),
          gotHit(builder.State<GotHitState>("Got Hit"))
    {
        builder.fsm.initialState = &idle;
        gotHit.returnToPreviousState = true;
        builder.Finish();
    }
};

TEST_F(LaserTest, DamagesATargetAgentThroughItsGotHitStateWithTheBaseDamage)
{
    Finish();
    TargetAgent target(h);
    h.StepFrames(1);
    target.builder.fsm.SetDamageMultiplier(0.5f);

    Send("LaserAttack", &target.builder.agentObject.transform());
    EXPECT_FLOAT_EQ(target.builder.fsm.health, 100.0f - 7.5f) << "15 base damage at multiplier 0.5, no roll";
    EXPECT_EQ(target.builder.fsm.currentState(), &target.gotHit);
    EXPECT_TRUE(BeamLit());
    EXPECT_EQ(line.GetPosition(0), muzzle.transform().position());
    EXPECT_EQ(line.GetPosition(1), Vec3(0, 0, 5));

}

TEST_F(LaserTest, AShotAtThePlayerDrawsTheBeamAndHurtsNobody)
{
    Player player = MakePlayer(h, {2, 0, 6});
    Finish();
    Send("LaserAttack", &player.object.transform());
    EXPECT_TRUE(BeamLit());
    EXPECT_EQ(line.GetPosition(1), Vec3(2, 0, 6));
    EXPECT_TRUE(player.hits.amounts.empty());
    EXPECT_FLOAT_EQ(player.stats.health, 100.0f);

    // The beam does not follow the target.
    player.object.transform().SetPosition({-3, 0, 6});
    h.StepFrames(1);
    EXPECT_EQ(line.GetPosition(1), Vec3(2, 0, 6));
}

TEST_F(LaserTest, ShotsInQuickSuccessionKeepOneBeamUntilATenthOfASecondAfterTheLast)
{
    Player player = MakePlayer(h, {0, 0, 6});
    Finish();
    const double first = h.engine.time.time;
    Send("LaserAttack", &player.object.transform());
    h.StepSeconds(0.05);
    player.object.transform().SetPosition({1, 0, 6});
    const double second = h.engine.time.time;
    Send("LaserAttack", &player.object.transform());
    EXPECT_EQ(line.GetPosition(1), Vec3(1, 0, 6)) << "moved to the newest end point";

    // Lit through 0.1 s after the first shot, out shortly after 0.1 s after the second.
    while (h.engine.time.time < second + 0.1)
    {
        ASSERT_TRUE(BeamLit()) << "at " << h.engine.time.time - first << " s";
        h.StepFrames(1);
    }
    h.StepFrames(1);
    EXPECT_TRUE(BeamOut());
}

TEST_F(LaserTest, WithoutATargetItWarnsAndDrawsNothing)
{
    Finish();
    Send("LaserAttack", nullptr);
    EXPECT_TRUE(h.log.Contains(LogLevel::Warning, "attackData.target is null"));
    EXPECT_EQ(line.positionCount(), 0);
}
} // namespace
} // namespace ft::combattest
