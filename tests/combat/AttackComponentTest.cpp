// Melee and ranged attacks of the agent's weapon: the rolled melee hit, the thrown projectile that
// damages the player's hit zone, and the one that explodes on a wall without hurting anyone.
#include "CombatKit.h"

#include "engine/core/Random.h"
#include "game/combat/ExampleAttackComponent.h"
#include "game/combat/ExampleProjectile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace ft::combattest
{
namespace
{
// The weapon component is added while the fixture is built, after the base has made the weapon, so
// it is in place before Finish() runs the first frame.
struct MeleeTest : AttackerTest
{
    ExampleAttackComponent& weaponComponent = weapon.AddComponent<ExampleAttackComponent>();
};

TEST_F(MeleeTest, LowersThePlayersHealthByTheRolledAmount)
{
    struct Case
    {
        float damage, spread;
    };
    // No spread always deals exactly 10, the second row 9 to 15. The third reaches from -10 to 20,
    // so it can roll a negative amount.
    const Case cases[] = {{10.0f, 0.0f}, {12.0f, 3.0f}, {5.0f, 15.0f}};
    Player player = MakePlayer(h, {0, 0, 2});
    Finish();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "damage " << c.damage << " +- " << c.spread);
        // Changed on the attack state between messages, so the weapon has to read the numbers at
        // each attack and not keep those from the start.
        attack.attackDamage = c.damage;
        attack.plusOrMinusDamage = c.spread;
        // One player serves all rows, so its health and recorded hits are put back before each.
        player.stats.health = 100.0f;
        player.hits.amounts.clear();

        // The same draw the weapon will make from the game's one random source.
        const Random::State before = Random::GetState();
        const float expected = Random::Range(c.damage - c.spread, c.damage + c.spread);
        // Rewinds the source so that the weapon draws the same number again. The exact comparison
        // below needs the weapon to make this draw first, with the same bounds.
        Random::SetState(before);
        Send("MeleeAttack", &player.object.transform());

        ASSERT_EQ(player.hits.amounts.size(), 1u);
        const float dealt = player.hits.amounts[0];
        EXPECT_FLOAT_EQ(dealt, expected);
        EXPECT_GE(dealt, c.damage - c.spread);
        EXPECT_LE(dealt, c.damage + c.spread);
        // Health is not capped at 100: a roll of -4 has to leave 104.
        EXPECT_FLOAT_EQ(player.stats.health, 100.0f - dealt) << "a negative roll heals";
    }
    EXPECT_EQ(h.log.Count(LogLevel::Info, "Melee attack"), 3);
}

TEST_F(MeleeTest, RollsSpreadOverTheWholeRangeAroundTheDamage)
{
    // What the weapon dealt, without copying its formula: 12 +- 3 over many hits.
    Player player = MakePlayer(h, {0, 0, 2});
    // 200 hits of at most 15 take 3000 at the very most.
    player.stats.health = 10000.0f; // alive through all of them
    Finish();
    attack.attackDamage = 12.0f;
    attack.plusOrMinusDamage = 3.0f;
    for (int i = 0; i < 200; ++i)
        Send("MeleeAttack", &player.object.transform());
    ASSERT_EQ(player.hits.amounts.size(), 200u);
    // Both start values lie outside 9 to 15, so the first amount replaces them.
    float low = 100.0f, high = -100.0f, sum = 0.0f;
    for (float a : player.hits.amounts)
    {
        low = std::min(low, a);
        high = std::max(high, a);
        sum += a;
    }
    EXPECT_GE(low, 9.0f);
    EXPECT_LE(high, 15.0f);
    // The lowest half point is a twelfth of the 6-point range. With even rolls, the chance that
    // 200 of them all miss it is far below one in a million.
    EXPECT_LT(low, 9.5f) << "the low end is reached";
    EXPECT_GT(high, 14.5f) << "the high end is reached";
    // The average of 200 even rolls over this range strays by about 0.12, so 0.5 leaves ample
    // room.
    EXPECT_NEAR(sum / 200.0f, 12.0f, 0.5f) << "centred on the damage";
    // The tolerance covers the rounding of 200 subtractions near 10000, where neighbouring floats
    // are about 0.001 apart.
    EXPECT_NEAR(player.stats.health, 10000.0f - sum, 0.05f) << "each dealt amount came off the health";
}

TEST_F(MeleeTest, WithoutATargetOnlyLogs)
{
    Player player = MakePlayer(h, {0, 0, 2});
    Finish();
    // The attack still counts as made and is logged, but no damage is sent.
    Send("MeleeAttack", nullptr);
    EXPECT_EQ(h.log.Count(LogLevel::Info, "Melee attack"), 1);
    EXPECT_TRUE(player.hits.amounts.empty());
    EXPECT_FLOAT_EQ(player.stats.health, 100.0f);
}

TEST_F(MeleeTest, ATargetWithoutADamageReceiverIsReported)
{
    GameObject& crate = h.Create("Crate");
    Finish();
    // Announced before the message that causes it. The crate has nothing that takes "Damage", and
    // this has to show up as an error instead of passing silently.
    h.ExpectError("Damage");
    Send("MeleeAttack", &crate.transform());
    EXPECT_GE(h.log.Count(LogLevel::Error, "Damage"), 1);
}

/// A weapon at eye height throwing a dormant projectile template (sphere, body, projectile).
struct RangedTest : AttackerTest
{
    ExampleAttackComponent& weaponComponent = weapon.AddComponent<ExampleAttackComponent>();
    GameObject& launch = h.Create("LaunchPoint", &weapon.transform());
    GameObject& prefab = h.Create("Fireball");
    GameObject& explosion = h.Create("Explosion");
    ExampleProjectile& prefabProjectile = prefab.AddComponent<ExampleProjectile>();

    RangedTest()
    {
        launch.transform().SetPosition({0, 1.5f, 0.5f});
        prefab.AddComponent<SphereCollider>().radius = 0.1f;
        prefab.AddComponent<RigidBody>();
        // Both templates are put to sleep before Finish() runs a frame, so they neither fly nor
        // expire, and Count() leaves them out.
        prefab.SetActive(false);
        explosion.SetActive(false);
        prefabProjectile.explosionPrefab = &explosion;
        // The fixed amount for hit zones not tagged "Player". It lies outside the 15 to 25 that
        // the attack below can roll, so a test can tell the two apart.
        prefabProjectile.playerShootingDamage = 7.0f;
        weaponComponent.projectilePrefab = &prefab;
        weaponComponent.launchPointWeapon = &launch.transform();
        attack.attackDamage = 20.0f;
        attack.plusOrMinusDamage = 5.0f;
    }
    /// Live copies of a template, by name.
    int Count(const std::string& name)
    {
        int n = 0;
        // Destroyed objects can still be in the scene's list, so they are skipped. Thrown copies
        // are found because they carry their template's name.
        for (auto& o : h.scene().objects())
            n += !o->IsDestroyed() && o->activeInHierarchy() && o->name == name ? 1 : 0;
        return n;
    }
    GameObject* FindLive(const std::string& name)
    {
        // Returns the first match or null; the tests check the count or the pointer before they
        // rely on it.
        for (auto& o : h.scene().objects())
            if (!o->IsDestroyed() && o->activeInHierarchy() && o->name == name)
                return o.get();
        return nullptr;
    }
};

TEST_F(RangedTest, TheProjectileFliesIntoThePlayersHitZoneAndDealsARolledAmount)
{
    // The hit zone is a trigger sphere of 0.6 around the chest, so the projectile meets it at
    // about z = 7.4.
    Player player = MakePlayer(h, {0, 0, 8}, 0.6f);
    Finish();
    Send("RangedAttack", &player.object.transform());
    EXPECT_TRUE(h.log.Contains(LogLevel::Info, "Attacked target 'Player' with attack state named 'Attack' with damage 20"))
        << "the base damage is logged, not a roll";
    // Counted without stepping a frame: the copy exists as soon as the message has been handled.
    ASSERT_EQ(Count("Fireball"), 1) << "one thrown copy; the template stays dormant";
    GameObject* shot = FindLive("Fireball");
    // The copy carries the attack record along, because the damage is rolled from its attack state
    // on impact, not at the throw.
    EXPECT_EQ(shot->GetComponent<ExampleProjectile>()->attackData.attackState.get(), &attack);

    h.StepFrames(2);
    // The launch point is at z = 0.5, so anything beyond 0.6 means real movement.
    EXPECT_GT(shot->transform().position().z, 0.6f) << "it flies towards the target";
    EXPECT_TRUE(player.hits.amounts.empty()) << "no damage before the hit";
    // The impact removes the projectile during this second, so `shot` must not be used after it.
    h.StepSeconds(1.0);

    ASSERT_EQ(player.hits.amounts.size(), 1u);
    const float dealt = player.hits.amounts[0];
    EXPECT_GE(dealt, 15.0f);
    EXPECT_LE(dealt, 25.0f);
    EXPECT_FLOAT_EQ(player.stats.health, 100.0f - dealt);
    EXPECT_EQ(Count("Fireball"), 0) << "removed on impact";
    ASSERT_EQ(Count("Explosion"), 1);
    EXPECT_NEAR(FindLive("Explosion")->transform().position().z, 8.0f, 1.0f) << "where the projectile ended";
}

TEST_F(RangedTest, ASolidWallMakesItExplodeWithoutDamage)
{
    Player player = MakePlayer(h, {0, 0, 8}, 0.6f);
    // The wall is centred at z = 4 and 0.5 thick, so its near face is at 3.75, where the explosion
    // is expected.
    MakeWall(h, {0, 1.5f, 4}, {4, 4, 0.5f});
    Finish();
    Send("RangedAttack", &player.object.transform());
    h.StepSeconds(1.0);
    EXPECT_TRUE(player.hits.amounts.empty());
    EXPECT_FLOAT_EQ(player.stats.health, 100.0f);
    EXPECT_EQ(Count("Fireball"), 0);
    ASSERT_EQ(Count("Explosion"), 1);
    EXPECT_NEAR(FindLive("Explosion")->transform().position().z, 3.75f, 0.5f) << "at the wall";
    // The explosion is placed unrotated and does not take over the projectile's direction.
    EXPECT_EQ(FindLive("Explosion")->transform().rotation(), math::identity);
}

TEST_F(RangedTest, AHitZoneNotTaggedPlayerGetsTheFixedAmount)
{
    Player enemy = MakePlayer(h, {0, 0, 8}, 0.6f, "Enemy");
    // The kit tags every player "Player", so the tag is replaced here; the name "Enemy" alone
    // would change nothing.
    enemy.object.tag = "Untagged";
    Finish();
    Send("RangedAttack", &enemy.object.transform());
    h.StepSeconds(1.0);
    EXPECT_EQ(enemy.hits.amounts, std::vector<float>{7.0f});
}

TEST_F(RangedTest, AProjectileThatTouchesNothingIsGoneAfterTenSeconds)
{
    // Set on the template before the throw, so that the copy gets it and flies level instead of
    // falling.
    prefab.GetComponent<RigidBody>()->useGravity = false;
    Player player = MakePlayer(h, {0, 0, 8});
    Finish();
    Send("RangedAttack", &player.object.transform()); // no hit zone: it flies on
    h.StepSeconds(9.9);
    EXPECT_EQ(Count("Fireball"), 1);
    // Checked at 9.9 and 10.1 seconds, which holds the lifetime between the two.
    h.StepSeconds(0.2);
    EXPECT_EQ(Count("Fireball"), 0);
    EXPECT_EQ(Count("Explosion"), 0) << "expiry is no explosion";
}

TEST_F(RangedTest, TheProjectileIsAimedAboveTheTarget)
{
    Player player = MakePlayer(h, {0, 0, 8});
    Finish();
    Send("RangedAttack", &player.object.transform());
    GameObject* shot = FindLive("Fireball");
    ASSERT_NE(shot, nullptr);
    // The aim is 1.5 above the target's origin. From (0, 1.5, 0.5) to (0, 1.5, 8) that is a level
    // flight along z.
    const Vec3 expected = math::Normalized(Vec3(0, 1.5f, 8) - launch.transform().position());
    EXPECT_NEAR(glm::dot(shot->transform().forward(), expected), 1.0f, 1e-4f);
    // The launch point itself looks down at the origin, 1.5 lower and 7.5 ahead, so its direction
    // differs from the projectile's and the two are checked apart.
    EXPECT_NEAR(glm::dot(launch.transform().forward(), math::Normalized(Vec3(0, -1.5f, 7.5f))), 1.0f, 1e-4f)
        << "the launch point faces the target's origin";
}

TEST_F(RangedTest, WithoutATargetItWarnsAndThrowsNothing)
{
    Finish();
    Send("RangedAttack", nullptr);
    EXPECT_TRUE(h.log.Contains(LogLevel::Warning,
                               "attackData.target is null, you may want to have a NoPlayerInSight trigger on the AI 'Agent'"));
    EXPECT_EQ(Count("Fireball"), 0);
}

TEST(RangedProjectile, TouchingTwoCollidersInOneStepItExplodesOnce)
{
    // The projectile appears where it touches two things at once: both contacts come in one step.
    struct Case
    {
        const char* name;
        bool firstSolid, secondSolid;
    } const cases[] = {
        {"two hit zones", false, false},
        {"a wall and a hit zone", true, false},
        {"two walls", true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fixture built by hand for each row, so every row gets a fresh scene. The empty
        // TestBody is needed because gtest leaves it pure virtual.
        struct Scene : RangedTest
        {
            void TestBody() override {}
        } t;
        std::vector<DamageRecorder*> zones;
        for (int side = 0; side < 2; ++side)
        {
            const bool solid = side == 0 ? c.firstSolid : c.secondSolid;
            GameObject& thing = t.h.Create(side == 0 ? "Left" : "Right");
            // The boxes are 1 wide and centred at -0.45 and 0.45, so they overlap between -0.05
            // and 0.05. A sphere of radius 0.1 at x = 0 touches both at once.
            thing.transform().SetPosition({side == 0 ? -0.45f : 0.45f, 1, 3});
            auto& box = thing.AddComponent<BoxCollider>();
            box.size = {1, 2, 1};
            box.isTrigger = !solid;
            zones.push_back(&thing.AddComponent<DamageRecorder>());
        }
        // The template itself is the projectile here. Without gravity and without a throw it stays
        // where it touches both boxes.
        t.prefab.GetComponent<RigidBody>()->useGravity = false;
        t.prefab.SetActive(true);
        t.prefab.transform().SetPosition({0, 1, 3});
        t.Finish();
        t.h.StepFrames(3);
        EXPECT_EQ(t.Count("Explosion"), 1);
        EXPECT_EQ(t.Count("Fireball"), 0);
        for (int side = 0; side < 2; ++side)
        {
            const bool solid = side == 0 ? c.firstSolid : c.secondSolid;
            // Neither box is tagged "Player", so a touched zone records the fixed 7, exactly once.
            EXPECT_EQ(zones[side]->amounts, solid ? std::vector<float>{} : std::vector<float>{7.0f})
                << "each touched hit zone is hit once, walls never";
        }
    }
}

TEST_F(RangedTest, AProjectileWithoutAnAttackRecordExplodesOnThePlayerWithoutDamage)
{
    Player player = MakePlayer(h, {0, 0, 3}, 0.6f);
    prefab.SetActive(true); // placed by hand, never thrown by an attack
    // The middle of the player's hit zone, so the two touch from the start.
    prefab.transform().SetPosition({0, 1, 3});
    // Announced before Finish(), which already runs a frame in which the contact can happen.
    h.ExpectError("no attack state to roll the damage from");
    Finish();
    h.StepFrames(3);
    EXPECT_TRUE(player.hits.amounts.empty());
    EXPECT_EQ(Count("Explosion"), 1);
    EXPECT_EQ(h.log.Count(LogLevel::Error, "no attack state"), 1);
}

TEST_F(RangedTest, AnActiveTemplateThatRemovedItselfIsNamedInTheError)
{
    prefab.transform().SetPosition({50, 0, 50}); // out of everyone's way
    prefab.GetComponent<RigidBody>()->useGravity = false;
    prefab.SetActive(true); // left active in the level: it expires as a thrown one would
    Player player = MakePlayer(h, {0, 0, 8}, 0.6f);
    Finish();
    // Longer than the ten seconds a projectile lives, so the template has removed itself by now.
    h.StepSeconds(10.5);
    // The reference reads as null once its object is destroyed, as an empty one does, but the
    // error must still name the lost template.
    ASSERT_EQ(weaponComponent.projectilePrefab.get(), nullptr);
    h.ExpectError("RangedAttack on 'Agent/Weapon': the projectilePrefab 'Fireball' was destroyed");
    Send("RangedAttack", &player.object.transform());
    EXPECT_EQ(h.log.Count(LogLevel::Error, "the projectilePrefab 'Fireball' was destroyed"), 1);
    EXPECT_EQ(h.log.Count(LogLevel::Error, "no projectilePrefab"), 0) << "the field was set; its object went";

    // A field never set still says so.
    weaponComponent.projectilePrefab = ObjectRef();
    // An empty reference and one to a destroyed object both read as null; this second error shows
    // that the weapon tells them apart.
    h.ExpectError("no projectilePrefab to throw from");
    Send("RangedAttack", &player.object.transform());
    EXPECT_EQ(h.log.Count(LogLevel::Error, "no projectilePrefab to throw from"), 1);
}
} // namespace
} // namespace ft::combattest
