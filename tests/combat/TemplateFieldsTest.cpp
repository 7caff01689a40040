// Fields that take a template: the level loader warns when one names an active object.
#include "CombatKit.h"

#include "engine/level/LevelLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ft::combattest
{
namespace
{
// Puts the field under test on object 0, component 0, which is where the /objects/0/components/0
// in the expected warning comes from; reordering the objects would change that path. The reference
// points forward, to the child of an object declared later.
std::string LevelWith(const std::string& type, const std::string& field, bool templateActive)
{
    return R"({"format": 1, "objects": [
      { "name": "User", "components": [ { "type": ")" +
           type + R"(", ")" + field + R"(": { "ref": "/Kept/Shot" } } ] },
      { "name": "Kept", "children": [
        { "name": "Shot", "active": )" +
           (templateActive ? "true" : "false") + R"(,
          "components": [ { "type": "SphereCollider", "radius": 0.2 } ] } ] }
    ]})";
}
} // namespace

TEST(TemplateFields, TheLoaderWarnsWhenATemplateFieldNamesAnActiveObject)
{
    struct Case
    {
        const char* type;
        const char* field;
    } const cases[] = {
        {"ExampleAttackComponent", "projectilePrefab"},
        {"ExampleProjectile", "explosionPrefab"},
        {"Shooter", "projectile"},
    };
    for (const Case& c : cases)
        for (bool active : {true, false})
        {
            SCOPED_TRACE(std::string(c.type) + "." + c.field + (active ? " active" : " inactive"));
            // Each combination gets its own harness and with it its own log, so the counts below
            // can be exact: 1 or 0.
            SceneHarness h;
            std::vector<LoadProblem> problems;
            std::unique_ptr<Scene> scene =
                LevelLoader::BuildFromText(h.engine, LevelWith(c.type, c.field, active), "templates.json", problems);
            ASSERT_NE(scene, nullptr) << "a warning, not a problem that stops the load";
            EXPECT_TRUE(problems.empty());
            const std::string expected = std::string("templates.json: /objects/0/components/0/") + c.field +
                                         ": 'Kept/Shot' is active, but this field takes a template";
            EXPECT_EQ(h.log.Count(LogLevel::Warning, expected), active ? 1 : 0);
            // The shorter text would also match a warning that names another place, so a count of
            // 1 here means the load gave this warning once in total.
            EXPECT_EQ(h.log.Count(LogLevel::Warning, "takes a template"), active ? 1 : 0);
        }
}

} // namespace ft::combattest
