/*
 * Checks event lists from their JSON form to the calls they make on components. Read turns JSON
 * into an EventList, with SceneRefs finding the targets in the test scene, and Invoke then runs
 * the entries in order against handlers registered by name. The two receiver types write down what
 * reached them. They go into the global type registry, which outlives a single test, and must be
 * there before the fixture adds them to its target object. Other tests fill the entries directly,
 * to reach a destroyed target and a button's click.
 */
#include "UiFixture.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventList.h"

using namespace ft;

namespace
{
// Has one handler for each kind of argument used here: none, number, text and object. All of them
// write to one list, so the order of calls can be checked as well.
struct Receiver : Component
{
    std::vector<std::string> calls;
    void Resume() { calls.push_back("Resume"); }
    void SetVolume(float v) { calls.push_back("SetVolume " + std::to_string(v)); }
    void Show(std::string what) { calls.push_back("Show " + what); }
    void Follow(GameObject* o) { calls.push_back("Follow " + o->name); }
    // Entries find an operation by the text given here and not by the C++ name, so a handler left
    // out of this chain could not be called from a list.
    static void Describe(TypeBuilder<Receiver>& type)
    {
        type.Handler("Resume", &Receiver::Resume)
            .Handler("SetVolume", &Receiver::SetVolume)
            .Handler("Show", &Receiver::Show)
            .Handler("Follow", &Receiver::Follow);
    }
};
// Shares the operation name "Resume" with Receiver on the same object, which shows whether an
// entry reaches both components or just the one it names.
struct OtherReceiver : Component
{
    int resumed = 0;
    void Resume() { ++resumed; }
    static void Describe(TypeBuilder<OtherReceiver>& type) { type.Handler("Resume", &OtherReceiver::Resume); }
};

/// Resolves {"ref": "/Name"} against the test scene, as the level loader does against a level.
struct SceneRefs : LoadContext
{
    Scene& scene;
    explicit SceneRefs(Scene& s) : scene(s) { file = "levels/test.json"; }
    void ReadObjectRef(const nlohmann::json& j, std::function<void(GameObject*)> assign) override
    {
        // The leading slash is dropped before the search, so "/PauseManager" looks for
        // "PauseManager". Anything but an object with a text under "ref" is recorded as a problem
        // and assigns nothing.
        if (j.is_object() && j.contains("ref") && j["ref"].is_string())
            assign(scene.Find(j["ref"].get<std::string>().substr(1)));
        else
            Error("expected {\"ref\": PATH}");
    }
};

bool RegisterReceivers()
{
    TypeRegistry& r = TypeRegistry::Global();
    // The registry is shared by the whole process while the fixture is built anew for each test,
    // so the types are added once. Both are added together, so finding one is enough to know about
    // the other.
    if (!r.Find("TestReceiver"))
    {
        r.Add<Receiver>("TestReceiver");
        r.Add<OtherReceiver>("TestOtherReceiver");
    }
    return true;
}

// Members are built in the order they are declared, after the UiFixture base, so the harness
// exists first, then the types, then the object and its components. Moving a line would break
// that.
struct EventListTest : UiFixture
{
    bool registered = RegisterReceivers(); // before the components below are made
    GameObject& target = h.Create("PauseManager");
    Receiver& receiver = target.AddComponent<Receiver>();
    OtherReceiver& other = target.AddComponent<OtherReceiver>();
    EventList Read(const char* json, std::vector<std::string>* problems = nullptr)
    {
        SceneRefs ctx(h.scene());
        // Stands for the place of the list in a level file; problem messages start from this path
        // and add the entry's index and key.
        ctx.pointer = "/objects/0/components/0/pauseEvent";
        EventList list;
        FieldCodec<EventList>::Read(list, nlohmann::json::parse(json), ctx);
        // A caller that passes no vector expects clean JSON, so a problem then fails the test at
        // once.
        if (problems)
            for (const LoadProblem& p : ctx.problems)
                problems->push_back(p.ToString());
        else
            EXPECT_TRUE(ctx.problems.empty()) << ctx.problems.front().ToString();
        return list;
    }
};
} // namespace

TEST_F(EventListTest, EntriesCallOperationsByNameWithTheirArguments)
{
    // Targets and object arguments are looked up while the list is read, so the player has to
    // exist before Read.
    h.Create("Player");
    EventList list = Read(R"([
        {"target": {"ref": "/PauseManager"}, "method": "Resume"},
        {"target": {"ref": "/PauseManager"}, "method": "SetVolume", "argument": 0.5},
        {"target": {"ref": "/PauseManager"}, "method": "SetVolume", "argument": 2},
        {"target": {"ref": "/PauseManager"}, "method": "Show", "argument": "pause menu"},
        {"target": {"ref": "/PauseManager"}, "method": "Follow", "argument": {"ref": "/Player"}},
        {"target": {"ref": "/PauseManager"}, "component": "TestOtherReceiver", "method": "Resume"}
    ])");
    int listened = 0;
    list.AddListener([&] { ++listened; });
    list.Invoke();
    // The whole number 2 is accepted for a float parameter, and std::to_string prints six
    // decimals.
    const std::vector<std::string> expected = {"Resume", "SetVolume 0.500000", "SetVolume 2.000000", "Show pause menu",
                                               "Follow Player"};
    EXPECT_EQ(receiver.calls, expected);
    // Every component with the operation gets a message; a named component alone gets its call.
    EXPECT_EQ(other.resumed, 2);
    EXPECT_EQ(listened, 1);
}

TEST_F(EventListTest, WritingAndReadingBackKeepsEveryEntry)
{
    const char* json = R"([{"target": {"ref": "/PauseManager"}, "component": "TestReceiver", "method": "Show",
                            "argument": "x"}, {"target": {"ref": "/PauseManager"}, "method": "Resume"}])";
    EventList list = Read(json);
    struct PathRefs : SaveContext
    {
        // The reverse of SceneRefs: it adds the slash that reading strips, so written references
        // can be read again.
        nlohmann::json WriteObjectRef(const GameObject* o) override { return {{"ref", "/" + o->name}}; }
    } save;
    nlohmann::json written = FieldCodec<EventList>::Write(list, save);
    // JSON objects compare without regard to key order, but an added key would differ: the second
    // entry has to come back without "component" or "argument".
    EXPECT_EQ(written, nlohmann::json::parse(json));
    Read(written.dump().c_str()).Invoke();
    EXPECT_EQ(receiver.calls, (std::vector<std::string>{"Show x", "Resume"}));
}

TEST_F(EventListTest, BadEntriesAreReportedWhereTheyAre)
{
    std::vector<std::string> problems;
    Read(R"([{"target": {"ref": "/PauseManager"}},
             {"target": {"ref": "/PauseManager"}, "method": "Resume", "colour": 1},
             {"target": {"ref": "/PauseManager"}, "component": "NoSuchType", "method": "Resume"},
             {"target": {"ref": "/PauseManager"}, "component": "TestReceiver", "method": "Resum"},
             {"target": {"ref": "/PauseManager"}, "method": "Show", "argument": [1, 2]}, 7])",
         &problems);
    // Six entries give six problems in order, so a bad entry does not stop the ones after it from
    // being read. Each path ends at the offending part, or at the entry itself when a key is
    // missing or it is no object.
    const std::vector<std::string> expected = {
        "levels/test.json: /objects/0/components/0/pauseEvent/0: an entry needs \"target\" and \"method\"",
        "levels/test.json: /objects/0/components/0/pauseEvent/1/colour: unknown key of an event list entry "
        "(target, component, method, argument)",
        "levels/test.json: /objects/0/components/0/pauseEvent/2/component: expected the name of a component type, "
        "not \"NoSuchType\"",
        "levels/test.json: /objects/0/components/0/pauseEvent/3/method: TestReceiver has no operation \"Resum\"",
        "levels/test.json: /objects/0/components/0/pauseEvent/4/argument: expected a number, true/false, a text, "
        "[x, y, z] or {\"ref\": PATH}",
        "levels/test.json: /objects/0/components/0/pauseEvent/5: expected an object with \"target\" and \"method\"",
    };
    EXPECT_EQ(problems, expected);
}

TEST_F(EventListTest, MissingReceiversAndTargetsAreReportedNotFatal)
{
    h.ExpectError("\"Resum\" sent to 'PauseManager' has no receiver");
    GameObject& gone = h.Create("Gone");
    EventList list;
    list.entries.push_back({ObjectRef(&target), "", "Resum", {}});
    list.entries.push_back({ObjectRef(&gone), "", "Resume", {}});
    list.entries.push_back({ObjectRef(&target), "", "Resume", {}});
    // Destroyed after the entry was made, so the list holds a reference whose object has since
    // gone.
    h.scene().DestroyImmediate(&gone);
    list.Invoke();
    // The good entry comes last, so this shows that Invoke carries on past both failures. An
    // operation nobody handles is logged as an error, a lost target as a warning.
    EXPECT_EQ(receiver.calls, std::vector<std::string>{"Resume"});
    // Entries are counted from 0, so entry 1 is the one aimed at the destroyed object.
    EXPECT_TRUE(h.log.Contains(LogLevel::Warning, "entry 1 (\"Resume\") has no target"));
}

TEST_F(EventListTest, ButtonClickInvokesOnClickUnlessNotInteractable)
{
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = MakeImage("PauseButton", canvas.transform(), {100, 50});
    Button& button = rt.gameObject().AddComponent<Button>();
    button.onClick.entries.push_back({ObjectRef(&target), "", "Resume", {}});
    Image& image = *rt.GetComponent<Image>();
    // The first number is the frame and the second the finger. The button covers 590 to 690 by 335
    // to 385 around the screen's centre, so (645, 362) is still on it and (900, 100) is not.
    script->TouchDown(0, 0, {640, 360}).TouchUp(1, 0, {645, 362})      // a click
        .TouchDown(2, 0, {640, 360}).TouchUp(3, 0, {900, 100})          // slid off before lifting
        .TouchDown(5, 0, {640, 360}).TouchUp(6, 0, {640, 360});         // while not interactable
    h.StepFrames(1);
    EXPECT_TRUE(button.isPressed());
    EXPECT_EQ(image.drawColor(), button.pressedColor);
    // Plays frames 1 to 4: the click, the second press and its release outside. Frame 5 has to
    // wait until the button is switched off below.
    h.StepFrames(4);
    EXPECT_EQ(receiver.calls, std::vector<std::string>{"Resume"});
    EXPECT_EQ(image.drawColor(), Color::White());
    button.interactable = false;
    h.StepFrames(2);
    EXPECT_EQ(receiver.calls.size(), 1u);
    EXPECT_EQ(image.drawColor(), button.disabledColor);
}
