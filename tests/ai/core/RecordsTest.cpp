// NovraVariable, SaveIdDistributor, ComponentHelper and the animation catalogue.
#include "AiTestKit.h"

#include "ai/core/AIAnimationState.h"
#include "ai/core/AIAnimationStates.h"
#include "ai/core/ComponentHelper.h"
#include "ai/core/SaveIdDistributor.h"
#include "ai/core/StateSkeleton.h"
#include "ai/core/TriggerSkeleton.h"
#include "engine/core/NumberFormat.h"
#include "engine/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

namespace ft::aitest
{
namespace
{
// Checks four small building blocks of the AI core: variables kept as text, the save id counter,
// adding components by name, and finding animation settings by name. Most tests build a throwaway
// SceneHarness and attach real components to it, while the variable test needs no scene. The save
// id counter is static, so it outlives a single test and has to be reset around the checks that
// expect exact ids.
TEST(NovraVariable, ParsingOfTheStoredText)
{
    // The float and the int are parsed separately, so the int is not a truncated float: "3.5"
    // gives 3.5 and 0, and "1e2" gives 100 and 0. Trailing letters spoil both, and 99999999999 is
    // too large for the int, which falls back to 0.
    struct Case
    {
        const char* text;
        float asFloat;
        int asInt;
        bool asBool;
    } const cases[] = {
        {"True", 0, 0, true},       {"true", 0, 0, true},      {"TRUE", 0, 0, false},     {"False", 0, 0, false},
        {"3", 3, 3, false},         {"3.5", 3.5f, 0, false},   {"-2", -2, -2, false},     {"+7", 7, 7, false},
        {" 12 ", 12, 12, false},    {"", 0, 0, false},         {"1e2", 100, 0, false},    {"12abc", 0, 0, false},
        {"99999999999", 1e11f, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The type is Float in each row, yet all three getters are checked, so what they return
        // must come from the text and not from the declared type.
        NovraVariable v("V", NovraVariable::VarType::Float, c.text);
        EXPECT_FLOAT_EQ(v.GetFloatValue(), c.asFloat);
        EXPECT_EQ(v.GetIntValue(), c.asInt);
        EXPECT_EQ(v.GetBoolValue(), c.asBool);
    }
    NovraVariable fresh;
    EXPECT_EQ(fresh.name, "MyVar");
    EXPECT_TRUE(fresh.IsBoolean());
    EXPECT_TRUE(fresh.GetBoolValue());
    EXPECT_EQ(FormatNumber(6.0f), "6");
    EXPECT_EQ(FormatNumber(0.1f), "0.1");
}

TEST(SaveIdDistributor, HandsOutIncreasingIdsAndNeverReusesReservedOnes)
{
    SaveIdDistributor::Reset();
    EXPECT_EQ(SaveIdDistributor::GetId(-1), 1);
    EXPECT_EQ(SaveIdDistributor::GetId(42), 42) << "an existing id comes back unchanged";
    SaveIdDistributor::SetId(10);
    EXPECT_EQ(SaveIdDistributor::GetId(-1), 11);
    // A lower value must not pull the counter back: the next id is 12, not 6, or ids already
    // handed out would repeat.
    SaveIdDistributor::SetId(5);
    EXPECT_EQ(SaveIdDistributor::GetId(-1), 12);

    SceneHarness h;
    StateSkeleton& s = h.Create("S").AddComponent<StateSkeleton>();
    EXPECT_EQ(s.saveId, -1);
    EXPECT_EQ(s.GetSaveID(), 13);
    EXPECT_EQ(s.GetSaveID(), 13);
    TriggerSkeleton& t = h.Create("T").AddComponent<TriggerSkeleton>();
    // Setting an id by hand also reserves it, which is why the next fresh one is 101 and not 14.
    t.SetSaveID(100);
    EXPECT_EQ(SaveIdDistributor::GetId(-1), 101);
    SaveIdDistributor::Reset();
}

TEST(ComponentHelper, AddsByNameWithTheFrameworksModuleRules)
{
    SceneHarness h;
    GameObject& o = h.Create("O");
    struct Case
    {
        const char* name;
        const char* space;
        bool added;
    } const cases[] = {
        {"StateSkeleton", "AI", true},     {"StateSkeleton", "", true},   {"StateSkeleton", "Elsewhere", true},
        {"AIAnimationStates", "AI", true}, {"NoSuchThing", "AI", false},  {"NoSuchThing", "", false},
        {"BaseState", "AI", false},        {"AI.StateSkeleton", "", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.space) + "." + c.name);
        Component* made = ComponentHelper::AddComponentByName(o, c.name, c.space);
        EXPECT_EQ(made != nullptr, c.added);
        if (made)
        {
            EXPECT_EQ(&made->gameObject(), &o);
        }
    }
    Component* skeleton = ComponentHelper::AddComponentByName(o, "StateSkeleton", "AI");
    EXPECT_NE(dynamic_cast<StateSkeleton*>(skeleton), nullptr);
    EXPECT_EQ(skeleton->GetType()->QualifiedName(), "AI.StateSkeleton");
}

TEST(AIComponent, TheDefaultDisplayNameIsTheQualifiedClassName)
{
    SceneHarness h;
    GameObject& o = h.Create("O");
    Novras& fsm = o.AddComponent<Novras>();
    EXPECT_EQ(fsm.GetDisplayName(), "AI.Novras");
    fsm.SetDisplayName("Grunt brain");
    EXPECT_EQ(fsm.GetDisplayName(), "Grunt brain");
}

TEST(AIAnimationStates, LookupByNameIsCachedOnlyForHits)
{
    SceneHarness h;
    GameObject& o = h.Create("O");
    AIAnimationStates& catalogue = o.AddComponent<AIAnimationStates>();
    AIAnimationState& walk = o.AddComponent<AIAnimationState>();
    AIAnimationState& walk2 = o.AddComponent<AIAnimationState>();
    walk.name = "Walk";
    walk2.name = "Walk";
    // The null slot comes first so that the lookup has to step over it, and the two settings named
    // Walk show that list order decides between duplicates.
    catalogue.states = {nullptr, &walk, &walk2};
    EXPECT_EQ(catalogue.GetStateWithName("Walk"), &walk);
    EXPECT_EQ(catalogue.GetStateWithName("Run"), nullptr);

    walk.name = "Stroll"; // the cache still answers with the setting found first
    EXPECT_EQ(catalogue.GetStateWithName("Walk"), &walk);
    AIAnimationState& run = o.AddComponent<AIAnimationState>();
    run.name = "Run";
    catalogue.states.emplace_back(&run);
    EXPECT_EQ(catalogue.GetStateWithName("Run"), &run) << "a miss was not cached";
}
} // namespace
} // namespace ft::aitest
