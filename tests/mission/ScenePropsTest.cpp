// Props that show an enemy's sight range (glow, ground disc) and props that spin, rock and bob.
#include "game/mission/AdjustProjectorSizeToSightDistance.h"
#include "game/mission/EnemyRangeColorChange.h"
#include "game/mission/MoveUpAndDown.h"
#include "game/mission/RotationOscillator.h"
#include "game/mission/Rotator.h"

#include "ai/core/Novras.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "engine/render/Shader.h"
#include "engine/scene/Transform.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace ft
{
namespace
{
/// Angle in degrees between two rotations.
float AngleBetween(const Quat& a, const Quat& b)
{
    // The clamp stops rounding from lifting the dot product above 1, where acos would return NaN.
    // The absolute value makes q and -q, which are the same rotation, compare as equal. Half the
    // angle comes out of acos: two rotations 90 degrees apart have a dot of about 0.707, acos
    // gives 45, and doubling gives 90.
    float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

struct ScenePropsTest : ::testing::Test
{
    SceneHarness h;
    // One material is shared by all the bodies built here. Its 0.25 differs from the glows of 0,
    // 0.5 and 1 that the tests expect, so an untouched material can be told from a driven one.
    std::shared_ptr<Material> enemyLook = [] {
        auto m = std::make_shared<Material>(Shader::Find("Self-Illumin/Diffuse"));
        m->SetFloat("_IlluminValue", 0.25f);
        return m;
    }();

    /// An enemy at the origin with its body a child, as the guard template builds it.
    GameObject& Enemy(const char* name, float sightDistance, bool withGlow = true, float falloff = 15.0f)
    {
        // The body child and the falloff are set before the batch ends, so the agent is complete
        // by then.
        h.scene().BeginBatch();
        GameObject& agent = h.Create(name);
        agent.AddComponent<Novras>().sightDistance = sightDistance;
        GameObject& body = h.Create("Body", &agent.transform());
        body.transform().SetLocalPosition({0, 1, 0});
        body.AddComponent<MeshRenderer>().SetSharedMaterial(enemyLook);
        if (withGlow)
            agent.AddComponent<EnemyRangeColorChange>().distanceFalloff = falloff;
        h.scene().EndBatch();
        return agent;
    }
    GameObject& Player(const Vec3& at)
    {
        GameObject& p = h.Create("Player");
        p.tag = "Player";
        p.transform().SetPosition(at);
        return p;
    }
    static float Glow(const GameObject& enemy)
    {
        // The fallback of -1 keeps a missing property apart from a glow that has faded to 0. The
        // enemy must have a Body child with a MeshRenderer, since neither lookup is checked.
        return enemy.transform().Find("Body")->gameObject().GetComponent<MeshRenderer>()->sharedMaterial()->GetFloat(
            "_IlluminValue", -1.0f);
    }
};

TEST_F(ScenePropsTest, TheBodyGlowsInsideTheSightRangeAndFadesOverTheFalloff)
{
    // The player has to exist before the enemies, because the glow looks for it on creation only.
    GameObject& player = Player({0, 0, 100});
    GameObject& enemy = Enemy("Guard", 20.0f);
    GameObject& other = Enemy("Other", 20.0f, false);
    struct Case
    {
        float distance;
        // Full up to the sight distance of 20, then falling in a straight line to 0 at 20 + 15 =
        // 35. At 27.5 that is 1 - 7.5 / 15 = 0.5.
        float glow;
    } const cases[] = {{10.0f, 1.0f}, {20.0f, 1.0f}, {27.5f, 0.5f}, {35.0f, 0.0f}, {80.0f, 0.0f}, {0.0f, 1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        // The direction (0.6, 0, 0.8) has length 1, so the player stands exactly c.distance from
        // the enemy at the origin: 27.5 becomes (16.5, 0, 22).
        player.transform().SetPosition({c.distance * 0.6f, 0.0f, c.distance * 0.8f});
        h.StepFrames(1);
        EXPECT_NEAR(Glow(enemy), c.glow, 1e-5f);
    }
    EXPECT_FLOAT_EQ(Glow(other), 0.25f) << "the glow goes to the enemy's own material instance";
    EXPECT_FLOAT_EQ(enemyLook->GetFloat("_IlluminValue"), 0.25f) << "the shared asset is left alone";
}

TEST_F(ScenePropsTest, GlowWithoutAPlayerOrWithoutAFalloff)
{
    GameObject& lonely = Enemy("Lonely", 20.0f);
    h.StepFrames(2);
    // Found on creation only: a player arriving later is not looked for again.
    Player({0, 0, 5});
    // At 5 m the player is well inside the range of 20, so a late lookup would show up as a glow
    // of 1.
    h.StepFrames(2);
    EXPECT_FLOAT_EQ(Glow(lonely), 0.25f) << "the material keeps its own value";

    // A falloff of 0 is a hard edge at the sight distance (no division by zero).
    GameObject& sharp = Enemy("Sharp", 20.0f, true, 0.0f);
    GameObject& player = h.Find("Player");
    // The sight distance itself still counts as inside, while half a metre beyond it is already
    // dark.
    for (float d : {19.0f, 20.0f, 20.5f})
    {
        player.transform().SetPosition({0, 0, d});
        h.StepFrames(1);
        EXPECT_FLOAT_EQ(Glow(sharp), d <= 20.0f ? 1.0f : 0.0f) << d;
    }
}

TEST_F(ScenePropsTest, TheDiscTakesTheParentsSightDistanceOnCreation)
{
    GameObject& enemy = Enemy("Guard", 12.0f, false);
    // The disc is a child of the enemy because the size is read from the parent, and its Projector
    // is in place before the batch ends.
    h.scene().BeginBatch();
    GameObject& disc = h.Create("SightDisc", &enemy.transform());
    Projector& projector = disc.AddComponent<Projector>();
    disc.AddComponent<AdjustProjectorSizeToSightDistance>();
    h.scene().EndBatch();
    EXPECT_FLOAT_EQ(projector.orthographicSize, 12.0f);
    enemy.GetComponent<Novras>()->sightDistance = 30.0f;
    h.StepFrames(2);
    EXPECT_FLOAT_EQ(projector.orthographicSize, 12.0f) << "later changes are not followed";
}

TEST_F(ScenePropsTest, MissingPiecesAreReportedAndLeaveTheComponentIdle)
{
    h.ExpectError("has no Novras");
    h.ExpectError("has no Projector");
    h.ExpectError("has no MeshRenderer");
    GameObject& noAgent = h.Create("NoAgent");
    noAgent.AddComponent<EnemyRangeColorChange>();
    GameObject& disc = h.Create("Disc", &noAgent.transform());
    disc.AddComponent<AdjustProjectorSizeToSightDistance>();
    GameObject& disc2 = h.Create("Disc2", &noAgent.transform());
    Projector& projector = disc2.AddComponent<Projector>();
    disc2.AddComponent<AdjustProjectorSizeToSightDistance>();
    GameObject& noBody = h.Create("NoBody");
    noBody.AddComponent<Novras>();
    noBody.AddComponent<EnemyRangeColorChange>();
    Player({0, 0, 1});
    h.StepFrames(2);
    // The test never sets this size, so 10 is the projector's own starting value, left alone when
    // no sight distance was found.
    EXPECT_FLOAT_EQ(projector.orthographicSize, 10.0f);
    // One comes from the glow on NoAgent and one from Disc2, whose parent is NoAgent. Disc lacks
    // both a Projector and a parent with Novras but reports only the Projector.
    EXPECT_EQ(h.log.Count(LogLevel::Error, "has no Novras"), 2);
    EXPECT_EQ(h.log.Count(LogLevel::Error, "has no Projector"), 1);
    EXPECT_EQ(h.log.Count(LogLevel::Error, "has no MeshRenderer"), 1);
}

TEST_F(ScenePropsTest, TheOscillatorSwingsAboutItsRestingRotation)
{
    h.frameDt = std::numbers::pi / 2.0 / 32.0; // 32 frames reach t = pi/2
    GameObject& prop = h.Create("Lamp");
    const Quat rest = math::FromEuler({0, 30, 0});
    prop.transform().SetLocalRotation(rest);
    auto& oscillator = prop.AddComponent<RotationOscillator>();
    oscillator.rotationVector = {20, 0, 10};
    oscillator.timeOffset = -static_cast<float>(h.frameDt); // the first frame is at t = 0 for it
    h.StepFrames(1);
    EXPECT_LT(AngleBetween(prop.transform().localRotation(), rest), 0.01f) << "at rest at t = 0";

    oscillator.timeOffset = 0.0f;
    // With the frame already run this makes 32, so the sine reaches 1 and the whole rotationVector
    // is applied.
    h.StepFrames(31);
    // Multiplying on the right turns the prop about its own resting axes; the other order would
    // swing it about its parent's.
    const Quat full = rest * math::FromEuler({20, 0, 10});
    EXPECT_LT(AngleBetween(prop.transform().localRotation(), full), 0.01f) << "full swing at t = pi/2";

    // Three quarters of the way round the sine: the same swing the other way.
    oscillator.timeOffset = static_cast<float>(std::numbers::pi - h.frameDt);
    // The clock now reads pi/2 plus one frame, and the offset adds pi less one frame, giving
    // 3pi/2, where the sine is -1.
    h.StepFrames(1);
    // Each angle is negated separately. This is not the inverse of the full swing, since turns
    // about different axes depend on their order.
    const Quat back = rest * math::FromEuler({-20, 0, -10});
    EXPECT_LT(AngleBetween(prop.transform().localRotation(), back), 0.01f);
}

TEST_F(ScenePropsTest, TheSpinnerAndTheBobberFollowGameTimeAndStopWhilePaused)
{
    // 1/64 is exact in binary, so 64 frames add up to one second without drift.
    h.frameDt = 1.0 / 64.0;
    GameObject& spinner = h.Create("Beacon");
    spinner.AddComponent<Rotator>().rotationVector = {0, 90, 0};
    GameObject& bobber = h.Create("Lamp");
    bobber.transform().SetPosition({3, 10, -4});
    bobber.AddComponent<MoveUpAndDown>();
    GameObject& rocker = h.Create("Sign");
    auto& oscillator = rocker.AddComponent<RotationOscillator>();
    oscillator.rotationVector = {0, 0, 40};

    h.StepFrames(64); // one second of game time
    // Read from the clock, so the sine checks below use the engine's own time rather than an
    // assumed 1.
    const double t = h.engine.time.time;
    EXPECT_LT(AngleBetween(spinner.transform().rotation(), math::FromEuler({0, 90, 0})), 0.01f)
        << "90 degrees a second about its own y";
    const Vec3 bob = bobber.transform().position();
    EXPECT_FLOAT_EQ(bob.x, 3.0f);
    EXPECT_FLOAT_EQ(bob.z, -4.0f);
    EXPECT_NEAR(bob.y, 10.0f + std::sin(t), 1e-5) << "one metre of amplitude about the start height";

    const Quat spun = spinner.transform().rotation();
    const Quat rocked = rocker.transform().rotation();
    h.engine.time.timeScale = 0.0f;
    // Frames still run, but game time stands still. On unscaled time the spinner would gain 40 /
    // 64 * 90 = 56.25 degrees here.
    h.StepFrames(40);
    EXPECT_LT(AngleBetween(spinner.transform().rotation(), spun), 1e-3f);
    EXPECT_LT(AngleBetween(rocker.transform().rotation(), rocked), 1e-3f);
    EXPECT_FLOAT_EQ(bobber.transform().position().y, bob.y);

    h.engine.time.timeScale = 1.0f;
    // Half a second more: the spinner goes from 90 to 135 degrees, and the bobber's sine moves on
    // from t to t + 0.5.
    h.StepFrames(32);
    EXPECT_LT(AngleBetween(spinner.transform().rotation(), math::FromEuler({0, 135, 0})), 0.01f)
        << "carries on where it stopped";
    EXPECT_NEAR(bobber.transform().position().y, 10.0f + std::sin(t + 0.5), 1e-5);
}
} // namespace
} // namespace ft
