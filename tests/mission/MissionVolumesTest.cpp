// Towers, the ship and doors, driven through the physics world's trigger volumes as in play.
#include "game/mission/Beacon.h"
#include "game/mission/Doors.h"
#include "game/mission/GameManager.h"
#include "game/mission/SpaceShipCheck.h"
#include "game/mission/TowerCheck.h"
#include "game/mission/TowersLeftCounter.h"

#include "engine/anim/Animator.h"
#include "engine/gui/Gui.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ft
{
namespace
{
const char* const reminder = "You need to deactivate all towers before leaving!";
// Where walkers wait between visits. It lies in none of the volumes, which stand at z = 0, 20 or
// 40 and are 3 units deep, so each visit begins with a real entry.
const Vec3 outside{0, 1, -30};

// Sum of the three channels, so a threshold of 0.5 demands a nearly black colour: 0.15 in each
// channel gives 0.45 and passes.
float Brightness(const Color& c)
{
    return c.r + c.g + c.b;
}

// A body that walks: a capsule on a kinematic rigid body, placed by the test.
GameObject& MakeWalker(SceneHarness& h, const std::string& name, const std::string& tag)
{
    GameObject& o = h.Create(name);
    // Walkers differ only in name and tag, so the tag is what lets a volume treat the player
    // differently from an enemy.
    o.tag = tag;
    o.transform().SetPosition(outside);
    auto& body = o.AddComponent<RigidBody>();
    // Kinematic and without gravity, the body stays exactly where the test puts it instead of
    // falling between steps.
    body.isKinematic = true;
    body.useGravity = false;
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    return o;
}

// Builds a trigger box 3 units wide and deep. The fixture's towers stand 20 apart, so a walker
// placed at one touches no other. The parent matters for towers: their messages climb from it to
// the manager.
GameObject& MakeVolume(SceneHarness& h, const std::string& name, const Vec3& position, Transform* parent = nullptr)
{
    GameObject& o = h.Create(name, parent);
    o.transform().SetPosition(position);
    auto& box = o.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {3, 8, 3};
    return o;
}

// Declaration order matters here too: the harness creates everything else, and the manager must
// exist before the constructor body hangs towers under its object and wires it to the ship.
struct MissionVolumesTest : ::testing::Test
{
    SceneHarness h;
    // One material is shared by all four towers, which lets a test prove that switching one off
    // leaves the others' look alone.
    std::shared_ptr<Material> towerLook = std::make_shared<Material>(Shader::Find("Diffuse"));
    GameObject& root = h.Create("GameManager");
    GameManager& manager = root.AddComponent<GameManager>();
    std::vector<TowerCheck*> towers;
    GameObject& ship = MakeVolume(h, "Ship", {-40, 1, 0});
    SpaceShipCheck& shipCheck = ship.AddComponent<SpaceShipCheck>();
    GameObject& player = MakeWalker(h, "Player", "Player");
    GameObject& enemy = MakeWalker(h, "Grunt", "Untagged");
    std::vector<std::string> shown;

    MissionVolumesTest()
    {
        towerLook->name = "tower";
        for (int i = 1; i <= 4; ++i)
        {
            // Towers stand at x = 20, 40, 60 and 80, as children of the manager's object so that
            // their "TowerDeactivated" message can reach it.
            GameObject& t = MakeVolume(h, "Tower" + std::to_string(i), {20.0f * static_cast<float>(i), 1, 0},
                                       &root.transform());
            t.AddComponent<MeshRenderer>().SetSharedMaterial(towerLook);
            towers.push_back(&t.AddComponent<TowerCheck>());
        }
        shipCheck.gameManger = &manager;
        // Subscribed before the first frame so that the opening message is recorded as well. Empty
        // texts, which only clear the label, are dropped, leaving `shown` as the plain sequence of
        // messages.
        manager.onLabelChanged.Add([this](const std::string& text) {
            if (!text.empty())
                shown.push_back(text);
        });
        // Lets the components start and the first message appear before a test moves a walker.
        h.StepFrames(2);
    }

    // Into a volume and out again, with enough physics steps on each side to be seen.
    void Visit(GameObject& walker, const GameObject& volume)
    {
        walker.transform().SetPosition(volume.transform().position());
        h.StepFrames(4);
        walker.transform().SetPosition(outside);
        h.StepFrames(4);
    }
    // Takes the tower's number as in its name, from 1 to 4, while `towers` is indexed from 0:
    // number 1 is `towers[0]`.
    void VisitTower(GameObject& walker, int index) { Visit(walker, towers[static_cast<size_t>(index - 1)]->gameObject()); }
    int ShownCount(const std::string& text) const
    {
        int n = 0;
        for (const std::string& s : shown)
            n += s == text ? 1 : 0;
        return n;
    }
};

TEST_F(MissionVolumesTest, EachTowerCountsOnceAndOnlyForThePlayer)
{
    // The enemy goes first, while the tower is still on; after the player's visit this check could
    // no longer show who had switched it off.
    Visit(enemy, towers[0]->gameObject());
    EXPECT_FALSE(towers[0]->towerTriggerComplete) << "an enemy does not switch a tower off";
    EXPECT_EQ(manager.towersDeactivated, 0);

    VisitTower(player, 1);
    VisitTower(player, 1);
    EXPECT_TRUE(towers[0]->towerTriggerComplete);
    EXPECT_EQ(manager.towersDeactivated, 1) << "a second visit counts nothing";

    for (int i = 2; i <= 4; ++i)
    {
        EXPECT_FALSE(manager.AllTowersDeactivated());
        VisitTower(player, i);
    }
    EXPECT_EQ(manager.towersDeactivated, 4);
    EXPECT_TRUE(manager.AllTowersDeactivated());
    // All the visits take about fifty frames, yet the messages appear one after another, so they
    // queue behind the opening ones and need this time to play out. The second visit to tower 1
    // would show up here as an extra line, and the fourth tower brings the escape message instead
    // of a count of zero.
    h.StepSeconds(20.0);
    EXPECT_EQ(shown, (std::vector<std::string>{"Deactivate the 4 towers\nand then\nget to the space ship!",
                                               "But, don't get caught!", "3 Towers Left!", "2 Towers Left!",
                                               "1 Towers Left!", "Towers Deactivated!\nEscape to the Ship!"}));
}

TEST_F(MissionVolumesTest, SwitchedOffTowerGlowsOnItsOwnMaterialCopy)
{
    VisitTower(player, 1);
    auto* first = towers[0]->GetComponent<MeshRenderer>();
    auto* second = towers[1]->GetComponent<MeshRenderer>();
    ASSERT_NE(first->sharedMaterial(), nullptr);
    // Compares pointers, not contents: the tower must hold a different Material object, since
    // changing the shared one would alter each tower that uses it.
    EXPECT_NE(first->sharedMaterial(), towerLook) << "the tower now draws with a copy of its own";
    EXPECT_EQ(first->sharedMaterial()->shader(), Shader::Find("Self-Illumin/Diffuse"));
    EXPECT_EQ(towerLook->shader(), Shader::Find("Diffuse")) << "the shared asset keeps its shader";
    EXPECT_EQ(second->sharedMaterial(), towerLook) << "another tower that shared it is untouched";
}

// Each tower's lamp glows until its own tower is switched off; the ship's lamp, marking no
// tower, stays lit throughout.
TEST_F(MissionVolumesTest, BeaconsGoDarkWithTheirOwnTowerOnly)
{
    std::vector<Beacon*> lamps;
    for (TowerCheck* t : towers)
    {
        // A lamp belongs to the tower it hangs under. The ship's lamp further down has no
        // TowerCheck above it, which is the case of a lamp that marks no tower.
        GameObject& lamp = h.Create("Beacon", &t->transform());
        lamp.AddComponent<MeshRenderer>();
        lamps.push_back(&lamp.AddComponent<Beacon>());
    }
    GameObject& shipLamp = h.Create("Lamp", &ship.transform());
    shipLamp.AddComponent<MeshRenderer>();
    Beacon& shipBeacon = shipLamp.AddComponent<Beacon>();
    h.StepFrames(2);
    // Fetches the material afresh on each call, so the reading stays right even if a beacon swaps
    // its renderer's material.
    auto glow = [](const Beacon& b) { return b.GetComponent<MeshRenderer>()->sharedMaterial()->GetFloat("_IlluminValue"); };
    for (const Beacon* b : lamps)
    {
        EXPECT_TRUE(b->lit());
        EXPECT_GT(glow(*b), 1.0f);
    }

    VisitTower(player, 2);
    EXPECT_FALSE(lamps[1]->lit());
    EXPECT_EQ(glow(*lamps[1]), 0.0f);
    EXPECT_LT(Brightness(lamps[1]->GetComponent<MeshRenderer>()->sharedMaterial()->color()), 0.5f);
    // These are vector indices, whereas the loop further down uses tower numbers. Tower 2 is index
    // 1, the one left out here.
    for (int i : {0, 2, 3})
        EXPECT_GT(glow(*lamps[static_cast<size_t>(i)]), 1.0f) << "tower " << i + 1 << " is still on";

    for (int i : {1, 3, 4})
        VisitTower(player, i);
    EXPECT_TRUE(shipBeacon.lit());
    EXPECT_GT(glow(shipBeacon), 1.0f);
    // Going dark changes the glow value and the colour but not the shader: this lamp is off by now
    // and still uses the self-lit one.
    EXPECT_EQ(lamps[0]->GetComponent<MeshRenderer>()->sharedMaterial()->shader(), Shader::Find("Self-Illumin/Diffuse"));
}

// The corner counter keeps out of the opening messages' way, then counts down the towers, and
// is drawn by the GUI pass the frame after a tower goes off.
TEST_F(MissionVolumesTest, TowersLeftCounterShowsAfterTheOpeningAndCountsDown)
{
    TowersLeftCounter& counter = h.Create("Hud").AddComponent<TowersLeftCounter>();
    // Reads what the GUI pass laid out, not what the counter intends to show. Searching from
    // position 0 makes it a prefix test, so "Towers left: 4" is kept while a mission message such
    // as "3 Towers Left!" is not.
    auto drawn = [this] {
        std::vector<std::string> texts;
        for (const Gui::LaidOutLabel& l : Gui::Get(h.engine).labels())
            if (l.text.rfind("Towers left", 0) == 0 || l.text == "Go to the ship!")
                texts.push_back(l.text);
        return texts;
    };
    h.StepSeconds(3.0);
    EXPECT_EQ(counter.Text(), "") << "hidden while the opening messages show";
    EXPECT_TRUE(drawn().empty());
    // 6.5 seconds in all. Together with the check at 3 seconds this only brackets the moment the
    // counter appears, without fixing it exactly.
    h.StepSeconds(3.5);
    EXPECT_EQ(drawn(), std::vector<std::string>{"Towers left: 4"});

    VisitTower(player, 3);
    EXPECT_EQ(drawn(), std::vector<std::string>{"Towers left: 3"});
    for (int i : {1, 2, 4})
        VisitTower(player, i);
    EXPECT_EQ(drawn(), std::vector<std::string>{"Go to the ship!"});
    Visit(player, ship);
    EXPECT_TRUE(manager.HasWon());
    h.StepFrames(1);
    EXPECT_TRUE(drawn().empty()) << "gone once the game is won";
}

TEST_F(MissionVolumesTest, TowersLeftCounterShowsAtOnceWhenATowerGoesOffEarly)
{
    TowersLeftCounter& counter = h.Create("Hud").AddComponent<TowersLeftCounter>();
    // Only about ten frames have run by the end of this visit, far short of the 3 seconds at which
    // the counter is otherwise still hidden, so it is the tower that brings it up.
    VisitTower(player, 1);
    EXPECT_EQ(counter.Text(), "Towers left: 3");
}

TEST_F(MissionVolumesTest, ShipRemindsOnEveryEarlyVisitAndWinsOnceWithAllFour)
{
    // Three of four towers is the closest state that must still be refused.
    for (int i = 1; i <= 3; ++i)
        VisitTower(player, i);
    Visit(enemy, ship);
    Visit(player, ship);
    Visit(player, ship);
    Visit(player, ship);
    EXPECT_FALSE(manager.HasWon());

    VisitTower(player, 4);
    Visit(player, ship);
    EXPECT_TRUE(manager.HasWon());
    // A visit after the win must add neither a second "You Win!" nor another reminder; both counts
    // below would reveal it.
    Visit(player, ship);
    // Long enough for the queued messages to finish, so the counts cover everything and the last
    // text is final.
    h.StepSeconds(40.0);
    EXPECT_EQ(ShownCount(reminder), 3) << "one reminder per entry of the player, none for the enemy";
    EXPECT_EQ(ShownCount("You Win!"), 1);
    EXPECT_EQ(shown.back(), "You Win!");
}

TEST_F(MissionVolumesTest, TowerAwayFromTheManagerIsSwitchedOffButNotCounted)
{
    // The error names the tower itself, so this message starts at the sender's own object, unlike
    // zone damage, which starts at the parent. With no manager above it, nothing receives it.
    h.ExpectError("\"TowerDeactivated\" sent to 'Lonely' has no receiver");
    GameObject& lonely = MakeVolume(h, "Lonely", {0, 1, 40});
    lonely.AddComponent<MeshRenderer>().SetSharedMaterial(towerLook);
    auto& check = lonely.AddComponent<TowerCheck>();
    Visit(player, lonely);
    EXPECT_TRUE(check.towerTriggerComplete);
    EXPECT_EQ(manager.towersDeactivated, 0);
    EXPECT_EQ(h.log.Count(LogLevel::Error, "has no receiver"), 1);
}

TEST_F(MissionVolumesTest, BrokenPiecesReportWhatIsMissing)
{
    h.ExpectError("has no Renderer");
    h.ExpectError("has no gameManger");
    // Placed under the manager, so a count of zero can only come from the missing renderer and not
    // from a message that found no receiver.
    GameObject& bare = MakeVolume(h, "Bare", {0, 1, 40}, &root.transform());
    auto& check = bare.AddComponent<TowerCheck>();
    Visit(player, bare);
    // The flag is set before the renderer is looked up, so the tower counts as triggered even
    // though the manager never hears of it.
    EXPECT_TRUE(check.towerTriggerComplete);
    EXPECT_EQ(h.log.Count(LogLevel::Error, "TowerCheck: 'GameManager/Bare' has no Renderer"), 1);
    EXPECT_EQ(manager.towersDeactivated, 0) << "stops at the missing renderer";

    // Clears the link the fixture made, so the ship has no manager to ask when the player enters.
    shipCheck.gameManger = nullptr;
    Visit(player, ship);
    EXPECT_EQ(h.log.Count(LogLevel::Error, "SpaceShipCheck: 'Ship' has no gameManger"), 1);
}

// The door's own state sits on a second layer, so the lookup has to find its layer by name.
std::shared_ptr<AnimatorController> DoorController()
{
    // Collects the problems found while parsing, so that a mistake in the JSON below fails the
    // test with its first problem quoted.
    LoadContext ctx;
    ctx.file = "door controller";
    auto c = AnimatorController::FromJson(nlohmann::json::parse(R"({
        "layers": [ { "name": "Base Layer", "states": [ { "name": "Frame" } ] },
                    { "name": "Door", "states": [ { "name": "Door_closed" }, { "name": "Door_open" } ] } ] })"),
                                          ctx);
    EXPECT_FALSE(ctx.HasErrors()) << (ctx.problems.empty() ? "" : ctx.problems[0].ToString());
    return c;
}

TEST_F(MissionVolumesTest, DoorOpensOnThePlayersFirstEntryAndStaysOpen)
{
    GameObject& door = MakeVolume(h, "Door", {0, 1, 20});
    auto& animator = door.AddComponent<Animator>();
    animator.controller.asset = DoorController();
    auto& doors = door.AddComponent<Doors>();
    // Lets the animator enter its starting states. Layer 1 begins in "Door_closed", the first
    // state listed for it.
    h.StepFrames(2);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(1).name, "Door_closed");

    Visit(enemy, door);
    EXPECT_TRUE(doors.enabled()) << "only the player opens doors";
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(1).name, "Door_closed");

    Visit(player, door);
    // Opening the door switches the component off, which is what keeps later entries from playing
    // it again.
    EXPECT_FALSE(doors.enabled());
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(1).name, "Door_open") << "played on the layer that holds it";
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "Frame");

    // Puts the door back to closed by hand; otherwise a second opening would look the same as a
    // door that had simply stayed open.
    animator.Play("Door_closed");
    Visit(player, door);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(1).name, "Door_closed") << "an opened door's trigger is spent";
}

TEST_F(MissionVolumesTest, DoorWithoutAnimatorReportsIt)
{
    h.ExpectError("has no Animator");
    GameObject& door = MakeVolume(h, "Door", {0, 1, 20});
    door.AddComponent<Doors>();
    Visit(player, door);
    // Exactly one report for a whole visit: staying inside for several frames and leaving again
    // add no more.
    EXPECT_EQ(h.log.Count(LogLevel::Error, "Doors: 'Door' has no Animator"), 1);
}
} // namespace
} // namespace ft
