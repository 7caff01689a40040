// The target finder: cache points, shrinking on destroy and re-tag, and sharing between owners.
#include "AiTestKit.h"

#include <gtest/gtest.h>

namespace ft::aitest
{
namespace
{
// Checks when a target finder rebuilds its list of tagged objects, how that list shrinks between
// rebuilds, and which states and triggers use the agent's finder instead of their own. The early
// tests bind a finder to a scene by hand and call CacheTransforms directly; the later ones let a
// running agent do it. This helper turns the finder's references into raw pointers, so that a
// whole list can be compared at once, order and duplicates included.
std::vector<Transform*> Plain(const TaggedObjectFinder::TransformList& refs)
{
    std::vector<Transform*> out;
    for (const TransformRef& r : refs)
        out.push_back(r.get());
    return out;
}

TEST(TaggedObjectFinder, RebuildsOnlyAtItsOwnCachePoint)
{
    SceneHarness h;
    GameObject& early = MakePlayer(h, {1, 0, 0}, "Early");
    // The two points must match exactly; there is no ranking among them. An EveryFrame finder
    // ignores an Awake call just as an Awake finder ignores an EveryFrame one.
    struct Case
    {
        CachePoint point;
        CachePoint call;
        bool rebuilds;
    } const cases[] = {
        {CachePoint::Awake, CachePoint::Awake, true},
        {CachePoint::Awake, CachePoint::StateChanged, false},
        {CachePoint::Awake, CachePoint::EveryFrame, false},
        {CachePoint::StateChanged, CachePoint::StateChanged, true},
        {CachePoint::StateChanged, CachePoint::EveryFrame, false},
        {CachePoint::EveryFrame, CachePoint::EveryFrame, true},
        {CachePoint::EveryFrame, CachePoint::Awake, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.point) * 10 + static_cast<int>(c.call));
        // A new finder for each row starts with an empty list, so a size of 0 proves that the call
        // was ignored.
        TaggedObjectFinder finder;
        finder.cachePoint = c.point;
        finder.Bind(h.scene());
        finder.CacheTransforms(c.call);
        EXPECT_EQ(finder.GetTransforms().size(), c.rebuilds ? 1u : 0u);
        // Without an argument the rebuild happens whatever the finder's own cache point is.
        finder.CacheTransforms();
        EXPECT_EQ(Plain(finder.GetTransforms()), (std::vector<Transform*>{&early.transform()})) << "forced rebuild";
    }
}

TEST(TaggedObjectFinder, TagsAreSearchedInOrderAndRepeatedTagsListTwice)
{
    SceneHarness h;
    GameObject& p1 = MakePlayer(h, {}, "P1");
    GameObject& ally = h.Create("Ally");
    ally.tag = "Ally";
    GameObject& p2 = MakePlayer(h, {}, "P2");
    GameObject& hidden = MakePlayer(h, {}, "Hidden");
    hidden.SetActive(false);

    TaggedObjectFinder finder;
    finder.Bind(h.scene());
    // Tags are worked through in turn: Ally gives one entry, each Player gives P1 and P2, and
    // Nobody gives none, five in all. The inactive Hidden carries the player tag but is left out.
    finder.tags = {"Ally", "Player", "Player", "Nobody"};
    finder.CacheTransforms();
    EXPECT_EQ(Plain(finder.GetTransforms()), (std::vector<Transform*>{&ally.transform(), &p1.transform(),
                                                                      &p2.transform(), &p1.transform(),
                                                                      &p2.transform()}));
}

TEST(TaggedObjectFinder, TheListShrinksOnDestroyAndReTagWithoutARebuild)
{
    SceneHarness h;
    GameObject& p1 = MakePlayer(h, {}, "P1");
    GameObject& p2 = MakePlayer(h, {}, "P2");
    GameObject& p3 = MakePlayer(h, {}, "P3");
    TaggedObjectFinder finder;
    finder.Bind(h.scene());
    finder.CacheTransforms();
    ASSERT_EQ(finder.GetTransforms().size(), 3u);

    h.scene().Destroy(&p1);
    EXPECT_EQ(finder.GetTransforms().size(), 3u) << "destruction happens at the end of the frame";
    h.StepFrames(1);
    EXPECT_EQ(Plain(finder.GetTransforms()), (std::vector<Transform*>{&p2.transform(), &p3.transform()}));

    // No rebuild is requested here: the finder notices the changed tag when the list is next read.
    p2.tag = "Untagged";
    EXPECT_EQ(Plain(finder.GetTransforms()), (std::vector<Transform*>{&p3.transform()}));
    // P2 was removed from the list, not just hidden, so giving the tag back does not restore it
    // and the size stays 1.
    p2.tag = "Player";
    EXPECT_EQ(finder.GetTransforms().size(), 1u) << "the list grows only at a rebuild";
    finder.CacheTransforms();
    EXPECT_EQ(finder.GetTransforms().size(), 2u);
}

TEST(TaggedObjectFinder, AnAgentsFinderSeesLatePlayersOnlyAtItsCachePoint)
{
    struct Case
    {
        const char* name;
        CachePoint point;
        bool seenNextFrame;
        bool seenAfterSwitch;
    } const cases[] = {
        {"Awake: never, until forced", CachePoint::Awake, false, false},
        {"StateChanged: after a switch", CachePoint::StateChanged, false, true},
        {"EveryFrame: at the next frame", CachePoint::EveryFrame, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SceneHarness h;
        AgentBuilder agent(h);
        JournalState& a = agent.State<JournalState>("A");
        agent.fsm.initialState = &a;
        agent.fsm.objectFinder->cachePoint = c.point;
        agent.Finish();
        // This frame passes before the player exists, so the Awake rebuild is already over and has
        // found nobody.
        h.StepFrames(1);
        MakePlayer(h, {0, 0, 5});
        h.StepFrames(1);
        EXPECT_EQ(agent.fsm.objectFinder->GetTransforms().size(), c.seenNextFrame ? 1u : 0u);
        // Switching to the state that is already active still counts as a state change, which is
        // what fills the list in the StateChanged row.
        agent.fsm.ChangeActiveState(&a);
        EXPECT_EQ(agent.fsm.objectFinder->GetTransforms().size(), c.seenAfterSwitch ? 1u : 0u);
        agent.fsm.objectFinder->CacheTransforms();
        EXPECT_EQ(agent.fsm.objectFinder->GetTransforms().size(), 1u);
    }
}

TEST(TaggedObjectFinder, StatesAndTriggersShareTheAgentsFinderUnlessTheyHaveCustomTags)
{
    SceneHarness h;
    AgentBuilder agent(h);
    JournalState& shared = agent.State<JournalState>("Shared");
    JournalState& custom = agent.State<JournalState>("Custom");
    custom.objectFinder->useCustomTags = true;
    custom.objectFinder->tags = {"Ally"};
    FlagTrigger& onShared = agent.Trigger("OnShared");
    FlagTrigger& onCustom = agent.Trigger("OnCustom");
    FlagTrigger& ownTags = agent.Trigger("OwnTags");
    // The flag alone is enough to keep a separate finder; the tag list is left as it was.
    ownTags.objectFinder->useCustomTags = true;
    FlagTrigger& sub = agent.Trigger("Sub");
    FlagTrigger& global = agent.Trigger("Global");
    shared.triggers = {&onShared, &ownTags};
    custom.triggers = {&onCustom};
    onShared.subTriggers = {&sub};
    agent.fsm.triggers = {&global};
    agent.fsm.initialState = &shared;
    GameObject& ally = h.Create("Ally");
    ally.tag = "Ally";
    agent.Finish();
    h.StepFrames(1);

    // The checks below compare which finder object is used, not its contents: the state, its
    // trigger, the nested sub-trigger and the agent's global trigger must all point to this one.
    const auto& finder = agent.fsm.objectFinder;
    EXPECT_EQ(shared.objectFinder, finder);
    EXPECT_EQ(onShared.objectFinder, finder);
    EXPECT_EQ(sub.objectFinder, finder);
    EXPECT_EQ(global.objectFinder, finder);
    EXPECT_NE(ownTags.objectFinder, finder);
    EXPECT_TRUE(ownTags.ownsObjectFinder);

    // The custom state's finder, and the sharing with its trigger, are checked once the agent has
    // entered that state.
    agent.fsm.ChangeActiveState(&custom);
    EXPECT_NE(custom.objectFinder, finder);
    EXPECT_TRUE(custom.ownsObjectFinder);
    EXPECT_EQ(onCustom.objectFinder, custom.objectFinder) << "a state's triggers share the state's finder";
    custom.objectFinder->CacheTransforms();
    EXPECT_EQ(Plain(custom.objectFinder->GetTransforms()), (std::vector<Transform*>{&ally.transform()}));
}
} // namespace
} // namespace ft::aitest
