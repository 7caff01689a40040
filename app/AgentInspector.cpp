/*
 * Follows one finger until it has rested long enough, then opens a panel for the agent nearest to
 * the press or closes the current one. Open builds three line objects under one parent, OnUpdate
 * refreshes them from the agent's current state, and OnGui draws the text panel from the same
 * agent reference. That reference may go empty when the agent disappears, so both fetch it anew
 * and test for null; OnUpdate then calls Close to remove the leftover lines.
 */
#include "app/AgentInspector.h"

#include "ai/behaviours/AgentInspection.h"
#include "ai/behaviours/SightReadout.h"
#include "ai/core/ExplainLog.h"
#include "ai/core/MovementSupport.h"
#include "ai/core/Novras.h"
#include "engine/app/Engine.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ft
{
namespace
{
constexpr float groundLift = 0.08f; // over the ground, so the lines are not hidden in it
constexpr int arcSteps = 16;

// The line is made a child of parent, so that Close needs to destroy just the one object.
LineRenderer& MakeLine(GameObject& parent, const char* name, float width)
{
    GameObject& o = parent.scene().CreateObject(name, &parent.transform());
    LineRenderer& line = o.AddComponent<LineRenderer>();
    line.startWidth = line.endWidth = width;
    return line;
}
} // namespace

AgentInspector& AgentInspector::AddTo(Scene& scene)
{
    return scene.CreateObject("Agent Inspector").AddComponent<AgentInspector>();
}

Novras* AgentInspector::inspected() const { return agentRef.get(); }
LineRenderer* AgentInspector::coneLines() const { return cone.get(); }
LineRenderer* AgentInspector::sightLine() const { return ray.get(); }
LineRenderer* AgentInspector::pathLine() const { return path.get(); }

// Closes first, so reopening does not leave a second set of lines behind. The final UpdateLines
// gives the lines their points at once instead of waiting for the next OnUpdate.
void AgentInspector::Open(Novras& agent)
{
    Close();
    agentRef = &agent;
    Gui::Get(engine());
    GameObject& lines = scene().CreateObject("Inspector Lines");
    linesObject = &lines;
    cone = &MakeLine(lines, "Sight Cone", 0.25f);
    ray = &MakeLine(lines, "Sight Line", 0.12f);
    path = &MakeLine(lines, "Path", 0.2f);
    cone->startColor = cone->endColor = Color{1.0f, 0.9f, 0.2f, 0.9f};
    path->startColor = path->endColor = Color{0.3f, 0.6f, 1.0f, 0.9f};
    UpdateLines(agent);
}

void AgentInspector::Close()
{
    agentRef = nullptr;
    if (GameObject* lines = linesObject.get())
        scene().Destroy(lines);
    linesObject = nullptr;
    cone = nullptr;
    ray = nullptr;
    path = nullptr;
}

// Aims one metre above the agent's position. bestDistance starts at the radius, so an agent at or
// beyond it is not chosen; with the default 0.1 and 1080 rows that is 108 pixels.
Novras* AgentInspector::Pick(const Vec2& screenPoint) const
{
    Camera* camera = Camera::Main(scene());
    if (!camera)
        return nullptr;
    const float radius = pickRadius * static_cast<float>(Screen::height());
    Novras* best = nullptr;
    float bestDistance = radius;
    for (Novras* agent : scene().FindObjectsOfType<Novras>())
    {
        const Vec3 s = camera->WorldToScreenPoint(AgentPosition(*agent) + Vec3(0.0f, 1.0f, 0.0f));
        if (s.z <= 0.0f)
            continue;
        const float d = glm::length(Vec2(s.x, s.y) - screenPoint);
        if (d < bestDistance)
        {
            bestDistance = d;
            best = agent;
        }
    }
    return best;
}

void AgentInspector::LongPress(const Vec2& at)
{
    if (Novras* agent = Pick(at))
        Open(*agent);
    else
        Close();
}

// While fingerId is -1 a touch that has just begun is taken up; after that only the same finger
// counts, until it ends, is cancelled or vanishes from the list. Time is unscaled, so a press also
// works while the time scale is zero.
void AgentInspector::OnUpdate(float)
{
    const Input& input = Input::Get(engine());
    const double now = engine().time.unscaledTime;
    const Touch* held = nullptr;
    for (const Touch& t : input.touches())
        if (fingerId < 0 ? t.phase == TouchPhase::Began : t.fingerId == fingerId)
            held = &t;
    if (!held || held->phase == TouchPhase::Ended || held->phase == TouchPhase::Canceled)
        fingerId = -1;
    else if (fingerId < 0)
    {
        fingerId = held->fingerId;
        pressStart = now;
        pressAt = held->position;
        pressUsed = false;
    }
    else if (glm::length(held->position - pressAt) > pressSlop)
        pressUsed = true; // a drag (looking around), not a press
    else if (!pressUsed && now - pressStart >= static_cast<double>(longPressSeconds))
    {
        // Set before acting, so a finger that stays down triggers just one long press.
        pressUsed = true;
        LongPress(pressAt);
    }
    if (Novras* agent = agentRef.get())
        UpdateLines(*agent);
    else if (linesObject)
        Close(); // the agent is gone
}

void AgentInspector::UpdateLines(Novras& agent)
{
    const Vec3 feet = AgentPosition(agent) + Vec3(0.0f, groundLift, 0.0f);
    Vec3 forward = agent.GetSightDirection(nullptr);
    forward.y = 0.0f;
    // An agent looking straight up or down has no flat direction, so +z stands in and avoids
    // normalising a zero vector.
    forward = math::SqrMagnitude(forward) > 1e-8f ? math::Normalized(forward) : Vec3(0, 0, 1);
    const float half = glm::radians(std::min(agent.sightFOV, 360.0f) * 0.5f);
    if (LineRenderer* c = cone.get())
    {
        std::vector<Vec3> points{feet};
        for (int i = 0; i <= arcSteps; ++i)
        {
            // Runs from -half to +half: with a sightFOV of 90, i = 0 gives -45 degrees, 8 gives 0
            // and 16 gives +45. The feet open and close the list, which makes 19 points in all.
            const float a = -half + 2.0f * half * static_cast<float>(i) / arcSteps;
            const Vec3 dir(forward.x * std::cos(a) + forward.z * std::sin(a), 0.0f,
                           -forward.x * std::sin(a) + forward.z * std::cos(a));
            points.push_back(feet + dir * agent.sightDistance);
        }
        points.push_back(feet);
        c->SetPositions(std::move(points));
    }
    if (LineRenderer* r = ray.get())
    {
        const SightLook look = LookAtTargets(agent, agent.objectFinder->GetTransforms(), nullptr);
        const Vec3 eye = agent.GetSightPosition(nullptr);
        r->SetPositions({eye, look.target ? look.end : eye + agent.GetSightDirection(nullptr) * agent.sightDistance});
        const Color colour = !look.target ? Color{0.7f, 0.7f, 0.7f, 0.6f}
                             : look.clear ? Color{0.1f, 1.0f, 0.2f, 1.0f}
                                          : Color{1.0f, 0.15f, 0.1f, 1.0f};
        r->startColor = r->endColor = colour;
    }
    if (LineRenderer* p = path.get())
    {
        std::vector<Vec3> corners;
        if (NavAgent* nav = AgentTransform(agent).gameObject().GetComponent<NavAgent>())
            corners = nav->path().corners;
        if (corners.empty())
            corners = {AgentPosition(agent), agent.currentDestination()};
        // corners is a local copy, so lifting it leaves the agent's own path alone.
        for (Vec3& c : corners)
            c.y += groundLift;
        p->SetPositions(std::move(corners));
    }
}

void AgentInspector::OnGui()
{
    Novras* agent = agentRef.get();
    Camera* camera = Camera::Main(scene());
    if (!agent || !camera)
        return;
    const float width = static_cast<float>(Screen::width()), height = static_cast<float>(Screen::height());
    std::vector<InspectField> fields = InspectAgent(*agent, engine().FindService<ExplainLog>());
    // Its last few switches under the fields.
    if (const ExplainLog* log = engine().FindService<ExplainLog>())
        for (const SwitchRecord* r : log->LastOf(agent->GetHandle(), 3))
            fields.push_back({"switch", std::string(r->from.data()) + " > " + r->to.data() + " (" +
                                            (r->trigger[0] ? r->trigger.data() : "-") + ")"});
    GuiStyle style = Gui::DefaultLabelStyle();
    style.alignment = TextAnchor::UpperLeft;
    style.fontSize = std::max(12, static_cast<int>(height / 40.0f)); // legible from 720 to 1080 rows
    style.color = Color::White();
    // At 1080 rows the font size is 27, giving lines of 33.75 and a panel 594 wide.
    const float lineHeight = static_cast<float>(style.fontSize) * 1.25f;
    const float panelWidth = static_cast<float>(style.fontSize) * 22.0f;
    // The extra line height is split into half a line of padding above and below the text.
    const float panelHeight = lineHeight * static_cast<float>(fields.size()) + lineHeight;
    // Beside the agent, kept on the screen.
    const Vec3 s = camera->WorldToScreenPoint(AgentPosition(*agent) + Vec3(0.0f, 1.0f, 0.0f));
    float x = s.z > 0.0f ? s.x + 0.05f * height : 0.02f * width;
    // Screen points count up from the bottom while the GUI counts down from the top, hence height
    // - s.y. For an agent behind the camera a fixed spot near the top left is used.
    float y = s.z > 0.0f ? (height - s.y) - panelHeight * 0.5f : 0.1f * height;
    // The inner max keeps the upper bound from falling below zero when the panel is larger than
    // the screen, which std::clamp does not allow.
    x = std::clamp(x, 0.0f, std::max(0.0f, width - panelWidth));
    y = std::clamp(y, 0.0f, std::max(0.0f, height - panelHeight));
    // Static, so the one-pixel texture is built on first use and reused by later calls.
    static const std::shared_ptr<Texture> shade =
        std::make_shared<Texture2D>(1, 1, Color{0.04f, 0.055f, 0.095f, 0.78f});
    Gui::DrawTexture(Rect{x, y, panelWidth, panelHeight}, shade);
    float lineY = y + lineHeight * 0.5f;
    for (const InspectField& f : fields)
    {
        Gui::Label(Rect{x + lineHeight * 0.5f, lineY, panelWidth - lineHeight, lineHeight}, f.key + ": " + f.value,
                   style);
        lineY += lineHeight;
    }
}
} // namespace ft
