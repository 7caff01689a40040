/*
 * Exercises the scene core: hook order, activation, destruction, messages, searches, cloning and
 * transforms. Most tests change the scene, step it where the change waits for the end of a frame,
 * and then look at what references, searches or poses report. Hook calls are gathered in one
 * global trace that the fixture clears before each test. Searches, tag changes and transform
 * versions are checked after repeated small changes, because a cached answer goes wrong only when
 * it has been read once and something then changes.
 */
#include "engine/reflect/Messages.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace ft;

namespace
{
std::vector<std::string> trace;

// Records every hook it sees, tagged with its object's name.
struct Recorder : Component
{
    // Kept on the component itself, so the number of starts survives the clearing of the trace.
    int starts = 0;
    void Note(const char* what) { trace.push_back(name() + ":" + what); }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnStart() override
    {
        ++starts;
        Note("start");
    }
    void OnFixedUpdate(float) override { Note("fixed"); }
    void OnUpdate(float) override { Note("update"); }
    void OnLateUpdate(float) override { Note("late"); }
    void OnGui() override { Note("gui"); }
    void OnDestroy() override { Note("destroy"); }
};

// A component with references, a plain value and two handlers. Describe registers them by name,
// which is how messages reach Damage and Ping.
struct Target : Component
{
    ComponentRef<Target> buddy;
    ObjectRef child;
    float received = 0.0f;
    int pings = 0;
    void Damage(float amount) { received += amount; }
    void Ping() { ++pings; }
    static void Describe(TypeBuilder<Target>& type)
    {
        type.Field("buddy", &Target::buddy)
            .Field("child", &Target::child)
            .Field("received", &Target::received)
            .Handler("Damage", &Target::Damage)
            .Handler("Ping", &Target::Ping);
    }
};

// The type registry is global and outlasts each fixture, so Target is added only if it is absent.
// The trace is cleared here because the teardown of an earlier test's scene can still add destroy
// entries to it.
struct CoreScene : testing::Test
{
    CoreScene()
    {
        auto& r = TypeRegistry::Global();
        if (!r.Find("Target"))
            r.Add<Target>("Target");
        trace.clear();
        h.frameDt = 0.02;
    }
    SceneHarness h;
};
} // namespace

TEST_F(CoreScene, HooksRunInFrameOrderAndStartRunsOnceBeforeTheFirstUpdate)
{
    GameObject& a = h.Create("A");
    a.AddComponent<Recorder>();
    EXPECT_EQ(trace, (std::vector<std::string>{"A:create", "A:enable"}));
    trace.clear();

    h.StepFrames(1); // one 0.02 s frame: exactly one fixed step
    EXPECT_EQ(trace, (std::vector<std::string>{"A:start", "A:fixed", "A:update", "A:late", "A:gui"}));
    trace.clear();
    h.StepFrames(2);
    EXPECT_EQ(a.GetComponent<Recorder>()->starts, 1);
    // The trace was cleared after the first frame, so a second start would show up here; the two
    // updates show that the hooks did run.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "A:start"), 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "A:update"), 2);
}

TEST_F(CoreScene, DisabledComponentsStartWhenFirstEnabledAndInactiveObjectsWait)
{
    GameObject& a = h.Create("A");
    a.SetActive(false);
    a.AddComponent<Recorder>(); // creation waits for activation
    EXPECT_TRUE(trace.empty());
    h.StepFrames(1);
    EXPECT_TRUE(trace.empty());
    a.SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"A:create", "A:enable"}));
    trace.clear();

    auto* r = a.GetComponent<Recorder>();
    // Disabled before its first frame, so the component has been created and enabled but not
    // started. The frame therefore adds no start to the trace, and start is still owed when the
    // component is enabled again.
    r->SetEnabled(false);
    h.StepFrames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"A:disable"}));
    trace.clear();
    r->SetEnabled(true);
    h.StepFrames(1);
    EXPECT_EQ(trace[0], "A:enable");
    EXPECT_EQ(trace[1], "A:start");
}

TEST_F(CoreScene, DestroyedReferencesCompareToNone)
{
    GameObject& a = h.Create("A");
    GameObject& child = h.Create("Child", &a.transform());
    auto& t = child.AddComponent<Target>();
    ObjectRef objRef(&a);
    ComponentRef<Target> compRef(&t);
    TransformRef tfRef(&child.transform());

    h.scene().Destroy(&a); // deferred to the end of the frame
    // Destroy only marks the object. The reference stays true until the frame ends, so code
    // running later in the same frame can still use it.
    EXPECT_TRUE(objRef);
    h.StepFrames(1);
    EXPECT_FALSE(objRef);
    EXPECT_TRUE(objRef == nullptr);
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(tfRef);
    EXPECT_EQ(h.scene().Find("A"), nullptr);

    // A new object reusing the freed slot never revives the old reference.
    GameObject& b = h.Create("B");
    EXPECT_FALSE(objRef);
    EXPECT_NE(objRef, ObjectRef(&b));
}

TEST_F(CoreScene, DestroyMidFrameAndDelayedDestroy)
{
    // Destroys its victim from inside an update, while the scene is going through its components.
    // The reference turns false once the victim has gone, so the second frame does not try again
    // and the destroy hook runs exactly once.
    struct Killer : Component
    {
        ObjectRef victim;
        void OnUpdate(float) override
        {
            if (victim)
                scene().DestroyImmediate(victim.get());
        }
    };
    GameObject& v = h.Create("Victim");
    v.AddComponent<Recorder>();
    GameObject& k = h.Create("Killer");
    k.AddComponent<Killer>().victim = ObjectRef(&v);
    h.StepFrames(2);
    EXPECT_EQ(h.scene().Find("Victim"), nullptr);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "Victim:destroy"), 1);

    GameObject& later = h.Create("Later");
    ObjectRef ref(&later);
    h.scene().Destroy(&later, 1.0f);
    // 0.9 s is short of the 1 s delay and the next 0.2 s takes the total to 1.1 s, past it.
    // Neither check sits on the deadline, so rounding of the 0.02 s frames cannot decide the
    // result.
    h.StepSeconds(0.9);
    EXPECT_TRUE(ref);
    h.StepSeconds(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(CoreScene, RequiredMessageWithoutReceiverIsAnError)
{
    GameObject& tower = h.Create("Tower2");
    // Announced before the send that causes it, so that the harness takes this error as expected.
    h.ExpectError("Messages: \"Damage\" sent to 'Tower2' has no receiver");
    EXPECT_FALSE(Messages::Send(tower, "Damage", 5.0f));
    EXPECT_EQ(h.log.Count(LogLevel::Error, "has no receiver"), 1);
    // An optional message without a receiver still returns false but logs nothing, so the error
    // count stays at 1.
    EXPECT_FALSE(Messages::Send(tower, "Damage", 5.0f, Receiver::Optional));
    EXPECT_EQ(h.log.Count(LogLevel::Error, "has no receiver"), 1);

    auto& t = tower.AddComponent<Target>();
    EXPECT_TRUE(Messages::Send(tower, "Damage", 2.5f));
    EXPECT_TRUE(Messages::Send(tower, "Damage", 1)); // ints widen to float
    EXPECT_FLOAT_EQ(t.received, 3.5f);
    h.ExpectError("expects float, got string");
    // A string does not convert to float: the send fails and the handler is not run, so the total
    // stays at 2.5 + 1 = 3.5.
    EXPECT_FALSE(Messages::Send(tower, "Damage", "lots"));
    EXPECT_FLOAT_EQ(t.received, 3.5f);

    GameObject& child = h.Create("Child", &tower.transform());
    // The child has no Target of its own, so the message has to climb to the parent to be handled.
    EXPECT_TRUE(Messages::SendUpwards(child, "Ping"));
    EXPECT_EQ(t.pings, 1);
}

TEST_F(CoreScene, FindByNamePathTagAndType)
{
    GameObject& gm = h.Create("GameManager");
    GameObject& tower = h.Create("Tower1", &gm.transform());
    tower.tag = "Tower";
    GameObject& other = h.Create("Tower2");
    other.tag = "Tower";
    // A path is followed from parent to child, while a bare name also finds an object that is not
    // at the root.
    EXPECT_EQ(h.scene().Find("GameManager/Tower1"), &tower);
    EXPECT_EQ(h.scene().Find("Tower1"), &tower);
    EXPECT_EQ(h.scene().FindObjectsWithTag("Tower"), (std::vector<GameObject*>{&tower, &other}));
    other.SetActive(false);
    EXPECT_EQ(h.scene().FindObjectsWithTag("Tower"), (std::vector<GameObject*>{&tower}));
    // Tower1 itself is still switched on, but an inactive parent is enough to hide it from
    // ordinary searches. Only the search that includes inactive objects still finds it.
    gm.SetActive(false);
    EXPECT_TRUE(h.scene().FindObjectsWithTag("Tower").empty());
    EXPECT_EQ(h.scene().Find("Tower1"), nullptr);
    EXPECT_EQ(h.scene().FindIncludingInactive("Tower1"), &tower);
}

TEST_F(CoreScene, SearchesByTagFollowCreationTagChangesAndDestruction)
{
    // Each step comes after a search, so a stale list of tagged objects would show.
    GameObject& a = h.Create("A");
    a.tag = "Enemy";
    EXPECT_EQ(h.scene().FindObjectsWithTag("Enemy"), (std::vector<GameObject*>{&a}));
    GameObject& b = h.Create("B");
    EXPECT_EQ(h.scene().FindObjectsWithTag("Untagged").back(), &b) << "a new object is found under its tag at once";
    b.tag = "Enemy";
    EXPECT_EQ(h.scene().FindObjectsWithTag("Enemy"), (std::vector<GameObject*>{&a, &b}));
    EXPECT_EQ(h.scene().FindWithTag("Enemy"), &a);
    // Changing a tag has to take the object out of the old tag's list as well as add it to the new
    // one.
    a.tag = "Friend";
    EXPECT_EQ(h.scene().FindObjectsWithTag("Enemy"), (std::vector<GameObject*>{&b}));
    EXPECT_EQ(h.scene().FindWithTag("Friend"), &a);
    GameObject& c = h.Create("C");
    c.tag = "Enemy";
    // With B gone and C and D added around it, the lists have to lose and gain entries while
    // keeping creation order.
    h.scene().Destroy(&b); // at the end of the frame
    h.StepFrames(1);
    EXPECT_EQ(h.scene().FindObjectsWithTag("Enemy"), (std::vector<GameObject*>{&c}));
    GameObject& d = h.Create("D");
    d.tag = "Enemy";
    EXPECT_EQ(h.scene().FindObjectsWithTag("Enemy"), (std::vector<GameObject*>{&c, &d}));
    EXPECT_EQ(h.scene().FindWithTag("Nobody"), nullptr);
}

// Components met through a second base class: the search must hand out the Target part.
struct Labelled
{
    virtual ~Labelled() = default;
    int label = 7;
};
// Labelled comes first among the bases, so the Target part does not start where the whole object
// does. A search that passed on the object's address without adjusting it would return a wrong
// pointer.
struct LabelledTarget : Labelled, Target
{
};

TEST_F(CoreScene, SearchesByTypeFollowEveryChangeOfTheScene)
{
    // Searches by type keep their answers; each step comes after a search, so a stale one would show.
    if (!TypeRegistry::Global().Find("LabelledTarget"))
        TypeRegistry::Global().Add<LabelledTarget>("LabelledTarget").baseType = std::type_index(typeid(Target));
    Scene& s = h.scene();
    // Runs a new search on each call, so every use below asks the scene again after the latest
    // change.
    auto all = [&s](bool includeInactive = false) { return s.FindObjectsOfType<Target>(includeInactive); };
    using List = std::vector<Target*>;
    GameObject& a = h.Create("A");
    EXPECT_TRUE(all().empty());
    EXPECT_EQ(s.FindObjectOfType<Target>(), nullptr);
    Target& ta = a.AddComponent<Target>();
    EXPECT_EQ(all(), (List{&ta})) << "a new component is found at once";
    Target& ta2 = a.AddComponent<Target>();
    EXPECT_EQ(all(), (List{&ta, &ta2}));
    EXPECT_EQ(s.FindObjectOfType<Target>(), &ta);
    ta.SetEnabled(false);
    EXPECT_EQ(s.FindObjectOfType<Target>(), nullptr) << "the object's first Target is disabled";
    EXPECT_EQ(all(), (List{&ta, &ta2})) << "disabled components are still found by the list search";

    GameObject& b = h.Create("B");
    LabelledTarget& tb = b.AddComponent<LabelledTarget>();
    EXPECT_EQ(all(), (List{&ta, &ta2, &tb}));
    // Compared as raw addresses, so the compiler cannot adjust the pointers and hide a wrong one.
    EXPECT_EQ(static_cast<void*>(all().back()), static_cast<void*>(static_cast<Target*>(&tb)));
    // A's first Target is disabled, so the single search moves on to the next object even though
    // A's second Target is enabled.
    EXPECT_EQ(s.FindObjectOfType<Target>(), &tb);
    EXPECT_EQ(s.FindObjectsOfType<Labelled>(), (std::vector<Labelled*>{&tb}));
    b.SetActive(false);
    EXPECT_EQ(all(), (List{&ta, &ta2}));
    EXPECT_EQ(all(true), (List{&ta, &ta2, &tb}));
    // B is now inactive and A's first Target is still disabled, so the single search has no
    // candidate left.
    EXPECT_EQ(s.FindObjectOfType<Target>(), nullptr);

    // Under an inactive parent and back out again.
    GameObject& parent = h.Create("Parent");
    parent.SetActive(false);
    // A's own active flag is not touched. Only its new parent hides it, so the search has to
    // notice a change of parent as well as a change of activation.
    a.transform().SetParent(&parent.transform(), false);
    EXPECT_TRUE(all().empty());
    a.transform().SetParent(nullptr, false);
    EXPECT_EQ(all(), (List{&ta, &ta2}));

    // Immediate destruction shows in the very next search, whereas the deferred Destroy below
    // leaves A in the list until the frame has been stepped.
    s.DestroyImmediate(&ta2);
    EXPECT_EQ(all(), (List{&ta}));
    b.SetActive(true);
    s.Destroy(&a); // at the end of the frame
    EXPECT_EQ(all(), (List{&ta, &tb}));
    h.StepFrames(1);
    EXPECT_EQ(all(), (List{&tb}));

    // The clone's Target follows the original in the list, and it stays findable after the
    // original is destroyed.
    GameObject* copy = s.Instantiate(b);
    ASSERT_NE(copy, nullptr);
    Target* copied = copy->GetComponent<Target>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(all(), (List{&tb, copied})) << "a clone's components are found at once";
    s.DestroyImmediate(&b);
    EXPECT_EQ(all(), (List{copied}));
    EXPECT_EQ(s.FindObjectOfType<Target>(), copied);
}

TEST_F(CoreScene, OnlyARealTagChangeIsCounted)
{
    // Cached tag searches trust the count: it must move on every change, and only then.
    GameObject& a = h.Create("A");
    GameObject& b = h.Create("B");
    // The counter is shared by all tags and does not start from zero for each test, so only
    // differences from this value mean anything.
    const uint64_t before = ObjectTag::Changes();
    a.tag = "Untagged";
    // Copying from another tag goes through the same comparison of text as assigning a string, so
    // equal tags do not count here either.
    b.tag = a.tag;
    EXPECT_EQ(ObjectTag::Changes(), before) << "the same text again is no change";
    a.tag = "Enemy";
    EXPECT_EQ(ObjectTag::Changes(), before + 1);
    b.tag = a.tag;
    EXPECT_EQ(ObjectTag::Changes(), before + 2);
    EXPECT_EQ(b.tag, "Enemy");
    EXPECT_TRUE(b.CompareTag("Enemy"));
}

TEST_F(CoreScene, CloningRemapsReferencesInsideTheCopy)
{
    GameObject& outside = h.Create("Outside");
    GameObject& agent = h.Create("Agent");
    GameObject& states = h.Create("States", &agent.transform());
    auto& a = agent.AddComponent<Target>();
    auto& s = states.AddComponent<Target>();
    // The two components point at each other, so whichever is copied first refers to one whose
    // copy does not exist yet. Both directions must still end up inside the clone.
    a.buddy = &s;
    a.child = ObjectRef(&outside);
    s.buddy = &a;
    s.received = 7.0f;

    GameObject* clone = h.scene().Instantiate(agent, Vec3(5, 0, 0), math::identity);
    ASSERT_NE(clone, nullptr);
    auto* ca = clone->GetComponent<Target>();
    auto* cs = clone->transform().Find("States")->gameObject().GetComponent<Target>();
    ASSERT_TRUE(ca && cs);
    EXPECT_EQ(ca->buddy.get(), cs);
    EXPECT_EQ(cs->buddy.get(), ca);
    EXPECT_EQ(ca->child.get(), &outside); // outside the copy: kept
    EXPECT_FLOAT_EQ(cs->received, 7.0f);
    EXPECT_EQ(clone->transform().position(), Vec3(5, 0, 0));
    // Remapping writes to the copy only; the original keeps its own partner.
    EXPECT_EQ(a.buddy.get(), &s);
}

TEST_F(CoreScene, TransformsComposeWithTheirParents)
{
    GameObject& p = h.Create("P");
    GameObject& c = h.Create("C", &p.transform());
    p.transform().SetPosition({1, 0, 0});
    p.transform().SetEulerAngles({0, 90, 0});
    c.transform().SetLocalPosition({0, 0, 2});
    // A yaw of 90 degrees turns the child's local +z into world +x, so an offset of 2 from a
    // parent at x = 1 puts the child at x = 3 and z = 0.
    Vec3 w = c.transform().position();
    EXPECT_NEAR(w.x, 3.0f, 1e-5f);
    EXPECT_NEAR(w.z, 0.0f, 1e-5f);
    Vec3 local = p.transform().InverseTransformPoint(w);
    EXPECT_NEAR(local.z, 2.0f, 1e-5f);
    c.transform().SetParent(nullptr); // keeps the world pose
    EXPECT_NEAR(c.transform().position().x, 3.0f, 1e-5f);
    // The child faces +x through its parent's yaw alone, so without the parent it must take that
    // rotation into its own local pose.
    EXPECT_NEAR(c.transform().forward().x, 1.0f, 1e-5f);
}

// Followers (physics, navigation) remember a version and compare it later, often without reading
// the pose in between; every change up the chain has to show, however many came before.
TEST_F(CoreScene, AChildSeesEveryChangeOfItsParents)
{
    GameObject& p = h.Create("P");
    GameObject& c = h.Create("C", &p.transform());
    GameObject& g = h.Create("G", &c.transform());
    g.transform().SetLocalPosition({0, 0, 1});
    EXPECT_NEAR(g.transform().position().z, 1.0f, 1e-5f);

    // G is two levels below P, so a change at the top has to pass through C to reach it. Versions
    // are compared only for being different, not for by how much.
    uint32_t seen = g.transform().version();
    p.transform().SetPosition({1, 0, 0});
    EXPECT_NE(g.transform().version(), seen);
    seen = g.transform().version(); // remembered, pose not read
    p.transform().SetPosition({2, 0, 0});
    EXPECT_NE(g.transform().version(), seen);
    // Two changes at different levels before one read: G ends at P's x of 2 plus its own offset of
    // 1, now turned towards +x, with C's height of 5, which gives (3, 5, 0).
    c.transform().SetLocalPosition({0, 5, 0});
    p.transform().SetEulerAngles({0, 90, 0});
    const Vec3 w = g.transform().position();
    EXPECT_NEAR(w.x, 3.0f, 1e-5f);
    EXPECT_NEAR(w.y, 5.0f, 1e-5f);
    EXPECT_NEAR(w.z, 0.0f, 1e-5f);

    // A new parent is a change even when the sums of the two chains happen to match.
    GameObject& other = h.Create("Other");
    seen = g.transform().version();
    const uint32_t childSeen = c.transform().version();
    // Keeps the world pose, so G stays at x = 3. Its version must still change, as from now on it
    // follows a different chain.
    c.transform().SetParent(&other.transform());
    EXPECT_NE(g.transform().version(), seen);
    EXPECT_NE(c.transform().version(), childSeen);
    EXPECT_NEAR(g.transform().position().x, 3.0f, 1e-5f);
    other.transform().SetPosition({0, 0, 10});
    EXPECT_NEAR(g.transform().position().z, 10.0f, 1e-5f);
    p.transform().SetPosition({50, 0, 0});
    EXPECT_NEAR(g.transform().position().x, 3.0f, 1e-5f) << "the old parent no longer moves it";

    // A child read (so up to date) and then destroyed is forgotten by its parent.
    GameObject& eye = h.Create("Eye", &p.transform());
    EXPECT_NEAR(eye.transform().position().x, 50.0f, 1e-5f);
    // Eye was up to date when it went, so P's next move must not try to reach it. Next is created
    // afterwards and has to be found at P's new place.
    h.scene().DestroyImmediate(&eye);
    h.StepFrames(1);
    p.transform().SetPosition({60, 0, 0});
    GameObject& next = h.Create("Next", &p.transform());
    EXPECT_NEAR(next.transform().position().x, 60.0f, 1e-5f);

    // Several up-to-date children: each follows, also after the first one read has gone.
    GameObject& second = h.Create("Second", &p.transform());
    GameObject& third = h.Create("Third", &p.transform());
    EXPECT_NEAR(second.transform().position().x, 60.0f, 1e-5f);
    EXPECT_NEAR(third.transform().position().x, 60.0f, 1e-5f);
    p.transform().SetPosition({70, 0, 0});
    // Read in an order other than that of creation, so no child can depend on a sibling having
    // been read before it.
    EXPECT_NEAR(third.transform().position().x, 70.0f, 1e-5f);
    EXPECT_NEAR(next.transform().position().x, 70.0f, 1e-5f);
    EXPECT_NEAR(second.transform().position().x, 70.0f, 1e-5f);
    // Removes one of three up-to-date children, after which both remaining ones must still follow
    // the next move.
    h.scene().DestroyImmediate(&third);
    h.StepFrames(1);
    p.transform().SetPosition({80, 0, 0});
    EXPECT_NEAR(next.transform().position().x, 80.0f, 1e-5f);
    EXPECT_NEAR(second.transform().position().x, 80.0f, 1e-5f);
}

// Patrol routes keep copies of their points' positions and trust them while the count stands
// still: every way a watched point can move must count, and moving anything else must not.
TEST_F(CoreScene, EveryMoveOfAWatchedTransformCountsAndNoOtherDoes)
{
    GameObject& root = h.Create("Root");
    GameObject& group = h.Create("Group");
    GameObject& point = h.Create("Point", &group.transform());
    // Walker and its eye are not watched. The eye is read below, so the walker's moves make an
    // up-to-date child stale, and even that must not count.
    GameObject& walker = h.Create("Walker");
    GameObject& walkerEye = h.Create("Eye", &walker.transform());
    root.transform().Watch();
    point.transform().Watch();
    (void)point.transform().position(); // a copy taken: the point is up to date
    (void)walkerEye.transform().position();

    // Reports whether the global count moved at all, not by how much, so a change may be counted
    // more than once without failing the test.
    const auto moves = [](const std::function<void()>& change) {
        const uint64_t before = Transform::WatchedChanges();
        change();
        return Transform::WatchedChanges() != before;
    };
    EXPECT_FALSE(moves([&] { walker.transform().SetPosition({1, 0, 0}); }));
    EXPECT_FALSE(moves([&] { walker.transform().SetPosition({2, 0, 0}); }));
    // A root is never cleaned by reading it, so its second change must count as well.
    EXPECT_TRUE(moves([&] { root.transform().SetPosition({1, 0, 0}); }));
    EXPECT_TRUE(moves([&] { root.transform().SetPosition({2, 0, 0}); }));
    EXPECT_TRUE(moves([&] { group.transform().SetPosition({0, 0, 3}); }));
    (void)point.transform().position();
    // The point was read again just before this, so the turn finds it up to date. This also shows
    // that a rotation of the parent counts, although the point lies at the group's origin and does
    // not shift.
    EXPECT_TRUE(moves([&] { group.transform().SetEulerAngles({0, 90, 0}); }));
    (void)point.transform().position();
    // The local pose is kept rather than the world one, so the point lands on its new parent at x
    // = 2. A change of parent has to count by itself.
    EXPECT_TRUE(moves([&] { point.transform().SetParent(&walker.transform(), false); }));
    EXPECT_NEAR(point.transform().position().x, 2.0f, 1e-5f);
    // The same kind of move did not count at the start of the test; it counts now because a
    // watched point hangs below the walker.
    EXPECT_TRUE(moves([&] { walker.transform().SetPosition({5, 0, 0}); })) << "its new parent moves it";
    EXPECT_NEAR(point.transform().position().x, 5.0f, 1e-5f);
}
