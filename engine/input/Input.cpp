/*
 * Folds each frame's events into key, mouse and touch state, which the queries read until the next
 * frame. BeginFrame sets the order: StartFrame clears the last edges and replays held-back
 * touches, events are taken from the source and then the queue, Apply folds them in, and
 * UpdateAxes moves the smoothed key axes once the keys are up to date. Keys and mouse buttons
 * share one index space in which 0 means no key. axisState runs parallel to axisTable and
 * rowsByName holds indices into it, so SetAxes replaces all three together.
 */
#include "engine/input/Input.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/SdlInputSource.h"

#include <algorithm>
#include <cmath>

namespace ft
{
namespace
{
bool Active(const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; }

// Gives a code's slot in held, downs and ups. Codes out of range give 0, which callers treat as no
// key, so slot 0 is never set.
size_t KeyIndex(KeyCode key)
{
    auto i = static_cast<int>(key);
    return i > 0 && i < keyCodeLimit ? static_cast<size_t>(i) : 0;
}
} // namespace

Input::Input(Engine& engine) : EngineService(engine) { SetAxes(DefaultAxes()); }

Input::~Input() { StopRecording(); }

Input& Input::Get(Engine& engine) { return engine.Service<Input>(); }

void Input::SetSource(std::unique_ptr<InputSource> source)
{
    src = std::move(source);
    platformChecked = true; // an explicit choice, even none, wins over the platform default
    if (src && cursorLock)
        src->SetCursorLocked(true);
}

void Input::SetCursorLocked(bool locked)
{
    // Stored before a source is sought, so the wish survives when there is none and reaches one
    // set later.
    cursorLock = locked;
    EnsurePlatformSource();
    if (src)
        src->SetCursorLocked(locked);
}

void Input::StartRecording(std::unique_ptr<InputRecorder> r)
{
    StopRecording();
    recorder = std::move(r);
}

void Input::StopRecording()
{
    if (recorder)
        recorder->Close();
    recorder.reset();
}

void Input::EnsurePlatformSource()
{
    if (platformChecked)
        return;
    platformChecked = true;
    if (!engine().headless)
        src = std::make_unique<SdlInputSource>();
    if (src && cursorLock)
        src->SetCursorLocked(true);
}

void Input::SetAxes(std::vector<AxisDef> table)
{
    axisTable = std::move(table);
    // One state per row, at the same index. Rows sharing a name are gathered in table order: if
    // rows 0 and 3 share one, its list is {0, 3}.
    axisState.assign(axisTable.size(), {});
    rowsByName.clear();
    for (size_t i = 0; i < axisTable.size(); ++i)
        rowsByName[axisTable[i].name].push_back(i);
    reportedUnknown.clear();
}

void Input::ResetInputAxes()
{
    // Held keys are left alone, so a key still down makes its axis glide up from 0 again next
    // frame.
    for (AxisState& s : axisState)
        s.value = 0.0f;
    axisOverrides.clear();
}

void Input::BeginFrame()
{
    StartFrame();
    EnsurePlatformSource();
    polled.clear();
    if (src)
        src->Poll(engine(), polled);
    // Queued events come after the source's, so they win where both set the same value.
    polled.insert(polled.end(), queued.begin(), queued.end());
    queued.clear();
    // Touches replayed by StartFrame are not listed here: they were listed in the frame they
    // arrived, and playing the events back holds them back again in the same way.
    applied.clear();
    for (const InputEvent& e : polled)
    {
        Apply(e);
        applied.push_back(e);
    }
    if (simulateMouseWithTouches && !touchList.empty())
        pointerPos = touchList.front().position;
    UpdateAxes(engine().time.unscaledDeltaTime);
    // Written as the frame starts, so a session that crashes keeps the frame it crashed in.
    if (recorder)
        recorder->WriteFrame(engine().time.unscaledDeltaTimeExact, applied);
}

void Input::StartFrame()
{
    downs.fill(false);
    ups.fill(false);
    mouseMove = {0.0f, 0.0f};
    scroll = {0.0f, 0.0f};
    // Has to come before the loop below, which would turn an ended finger into a stationary one.
    std::erase_if(touchList, [](const Touch& t) { return !Active(t); });
    for (Touch& t : touchList)
    {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0.0f, 0.0f};
    }
    // ApplyTouch may hold an event back again, so the list is swapped out before looping over it.
    // A resting finger that goes up, down and up in one frame ends in that frame, begins in the
    // next and ends in the one after.
    std::vector<InputEvent> late;
    late.swap(deferredTouches);
    for (const InputEvent& e : late)
        ApplyTouch(e);
}

void Input::Apply(const InputEvent& e)
{
    using T = InputEvent::Type;
    switch (e.type)
    {
    case T::KeyDown:
    case T::MouseDown: {
        size_t k = KeyIndex(e.type == T::KeyDown ? e.key : MouseButtonKey(e.index));
        // Only a change makes an edge, so repeated downs of a held key are ignored. A press and
        // release in one frame set both downs and ups, though held ends up false.
        if (k && !held[k])
        {
            held[k] = true;
            downs[k] = true;
        }
        break;
    }
    case T::KeyUp:
    case T::MouseUp: {
        size_t k = KeyIndex(e.type == T::KeyUp ? e.key : MouseButtonKey(e.index));
        if (k && held[k])
        {
            held[k] = false;
            ups[k] = true;
        }
        break;
    }
    case T::MouseMove:
        mousePos = e.position;
        pointerPos = e.position;
        mouseMove += e.delta;
        break;
    case T::Scroll:
        scroll += e.delta;
        break;
    case T::TouchDown:
    case T::TouchMove:
    case T::TouchUp:
    case T::TouchCancel:
        ApplyTouch(e);
        break;
    case T::JoystickAxis:
        if (e.index >= 0 && e.index < static_cast<int>(joystickAxes.size()))
            joystickAxes[static_cast<size_t>(e.index)] = std::clamp(e.value, -1.0f, 1.0f);
        break;
    case T::SetAxis:
        // Stays in force across frames until ReleaseAxis or ResetInputAxes removes it.
        axisOverrides[e.axis] = e.value;
        break;
    case T::ReleaseAxis:
        if (auto it = axisOverrides.find(e.axis); it != axisOverrides.end())
            axisOverrides.erase(it);
        break;
    }
}

void Input::ApplyTouch(const InputEvent& e)
{
    using T = InputEvent::Type;
    auto it = std::find_if(touchList.begin(), touchList.end(), [&](const Touch& t) { return t.fingerId == e.index; });
    if (e.type == T::TouchDown)
    {
        if (it != touchList.end() && !Active(*it))
        {
            // Lifted and put down again within one frame: the new press starts next frame.
            deferredTouches.push_back(e);
            return;
        }
        if (it == touchList.end())
        {
            touchList.push_back({e.index, e.position, {0.0f, 0.0f}, TouchPhase::Began});
            return;
        }
        // A second down for a finger already down: treat as a move.
    }
    if (it == touchList.end())
        return; // a move or lift of a finger we never saw go down
    // Later events of a lifted finger wait as well, so they stay in order behind a new press.
    if (!Active(*it))
    {
        deferredTouches.push_back(e);
        return;
    }
    if (e.type == T::TouchUp || e.type == T::TouchCancel)
    {
        if (it->phase == TouchPhase::Began)
        {
            // Down and up in one frame: keep the press visible for this frame, lift it next frame.
            deferredTouches.push_back(e);
            return;
        }
        it->deltaPosition += e.position - it->position;
        it->position = e.position;
        it->phase = e.type == T::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
        return;
    }
    Vec2 d = e.position - it->position;
    if (d.x == 0.0f && d.y == 0.0f)
        return;
    it->deltaPosition += d;
    it->position = e.position;
    // A finger that began this frame stays Began even if it moves, or the press would be missed.
    if (it->phase == TouchPhase::Stationary)
        it->phase = TouchPhase::Moved;
}

bool Input::Held(KeyCode key) const
{
    size_t k = KeyIndex(key);
    return k && held[k];
}

bool Input::Edge(const std::array<bool, keyCodeLimit>& edges, KeyCode key)
{
    size_t k = KeyIndex(key);
    return k && edges[k];
}

// Mouse buttons count as well, since they use the same slots; touches do not.
bool Input::anyKey() const { return std::any_of(held.begin(), held.end(), [](bool b) { return b; }); }

bool Input::anyKeyDown() const { return std::any_of(downs.begin(), downs.end(), [](bool b) { return b; }); }

bool Input::GetMouseButton(int button) const
{
    if (button < 0 || button >= mouseButtonCount)
        return false;
    if (RealMouseButton(button))
        return true;
    return button == 0 && simulateMouseWithTouches && !touchList.empty() && Active(touchList.front());
}

bool Input::GetMouseButtonDown(int button) const
{
    if (button < 0 || button >= mouseButtonCount)
        return false;
    if (RealMouseButtonDown(button))
        return true;
    return button == 0 && simulateMouseWithTouches && !touchList.empty() &&
           touchList.front().phase == TouchPhase::Began;
}

bool Input::GetMouseButtonUp(int button) const
{
    if (button < 0 || button >= mouseButtonCount)
        return false;
    if (RealMouseButtonUp(button))
        return true;
    // A cancelled touch counts as a release too. ApplyTouch delays a quick lift, so one tap does
    // not give down and up in the same frame.
    return button == 0 && simulateMouseWithTouches && !touchList.empty() && !Active(touchList.front());
}

Vec3 Input::mousePosition() const
{
    // pointerPos keeps the last touch position after the finger is gone, until the mouse moves.
    Vec2 p = simulateMouseWithTouches ? pointerPos : mousePos;
    return {p.x, p.y, 0.0f};
}

Touch Input::GetTouch(int index) const
{
    if (index < 0 || index >= touchCount())
        return {};
    return touchList[static_cast<size_t>(index)];
}

float Input::JoystickAxisValue(int axis) const
{
    if (axis < 0 || axis >= static_cast<int>(joystickAxes.size()))
        return 0.0f;
    return joystickAxes[static_cast<size_t>(axis)];
}

// Key rows glide towards their target at `sensitivity` units per second and back to 0 at
// `gravity`; with `snap`, pressing the opposite direction restarts from 0.
void Input::UpdateAxes(float dt)
{
    for (size_t i = 0; i < axisTable.size(); ++i)
    {
        const AxisDef& a = axisTable[i];
        if (a.kind != AxisDef::Kind::Key)
            continue;
        float target = RowValue(i, true);
        float& v = axisState[i].value;
        if (target != 0.0f)
        {
            // With 0.4 stored and a target of -1, snap starts from 0; without it the value first
            // has to travel back from 0.4.
            if (a.snap && v != 0.0f && (v > 0.0f) != (target > 0.0f))
                v = 0.0f;
            v = math::MoveTowards(v, target, a.sensitivity * dt);
        }
        else
            v = math::MoveTowards(v, 0.0f, a.gravity * dt);
    }
}

float Input::RowValue(size_t row, bool raw) const
{
    const AxisDef& a = axisTable[row];
    float v = 0.0f;
    switch (a.kind)
    {
    case AxisDef::Kind::Key:
        if (raw)
        {
            bool pos = Held(a.positive) || Held(a.altPositive);
            bool neg = Held(a.negative) || Held(a.altNegative);
            // Opposite keys held together cancel to 0, so the axis falls back at `gravity`.
            v = (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
        }
        else
            v = std::fabs(axisState[row].value) < a.dead ? 0.0f : axisState[row].value;
        break;
    case AxisDef::Kind::Mouse: {
        // These are already amounts per frame, so dt does not enter. An axis other than 0 and 1
        // reads the wheel.
        float d = a.axis == 0 ? mouseMove.x : a.axis == 1 ? mouseMove.y : scroll.y;
        v = d * a.sensitivity;
        break;
    }
    case AxisDef::Kind::Joystick: {
        float j = JoystickAxisValue(a.axis);
        // With dead 0.2 and sensitivity 1, a stick at 0.6 gives (0.6 - 0.2) / 0.8 = 0.5.
        float m = std::fabs(j);
        // Outside the dead zone the stick still covers the whole range smoothly.
        v = m <= a.dead ? 0.0f : std::copysign((m - a.dead) / std::max(1e-6f, 1.0f - a.dead), j) * a.sensitivity;
        break;
    }
    }
    return a.invert ? -v : v;
}

const std::vector<size_t>& Input::Rows(std::string_view name)
{
    // A shared empty list lets callers loop over an unknown name without a check.
    static const std::vector<size_t> none;
    auto it = rowsByName.find(name);
    if (it != rowsByName.end())
        return it->second;
    if (!reportedUnknown.contains(name))
    {
        reportedUnknown.emplace(name);
        Log::Error("Input: no axis or button named \"" + std::string(name) + "\"");
    }
    return none;
}

// Several rows may share a name (keys and a controller stick): the strongest one speaks.
float Input::AxisValue(std::string_view name, bool raw)
{
    // Checked before the table, so an override works for a name without rows and comes back as it
    // is, with no smoothing or dead zone.
    if (auto it = axisOverrides.find(name); it != axisOverrides.end())
        return it->second;
    float best = 0.0f;
    for (size_t row : Rows(name))
    {
        float v = RowValue(row, raw);
        // 0.3 from keys and -0.8 from a stick give -0.8; a tie keeps the earlier row.
        if (std::fabs(v) > std::fabs(best))
            best = v;
    }
    return best;
}

float Input::GetAxis(std::string_view name) { return AxisValue(name, false); }

float Input::GetAxisRaw(std::string_view name) { return AxisValue(name, true); }

template <typename Query> bool Input::AnyButtonKey(std::string_view name, Query query)
{
    // Only the positive keys act as the button, whatever the row's kind; negative keys and axis
    // overrides play no part.
    for (size_t row : Rows(name))
        if ((this->*query)(axisTable[row].positive) || (this->*query)(axisTable[row].altPositive))
            return true;
    return false;
}

bool Input::GetButton(std::string_view name) { return AnyButtonKey(name, &Input::GetKey); }

bool Input::GetButtonDown(std::string_view name) { return AnyButtonKey(name, &Input::GetKeyDown); }

bool Input::GetButtonUp(std::string_view name) { return AnyButtonKey(name, &Input::GetKeyUp); }
} // namespace ft
