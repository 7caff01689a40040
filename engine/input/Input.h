#pragma once
// The input service: polls its source once at the start of every frame and answers the game's
// questions about that frame (axes and buttons by name, keys, mouse, touches). Frame edges
// ("went down this frame") hold for the whole frame, fixed steps included.
#include "engine/input/InputAxes.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputRecording.h"
#include "engine/input/InputSource.h"
#include "engine/scene/FrameHooks.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ft
{
enum class TouchPhase
{
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled
};

struct Touch
{
    /// Small and reused: the lowest id not held by another finger (0 for the first finger down).
    int fingerId = 0;
    /// Pixels, origin at the bottom left of the screen.
    Vec2 position{0.0f};
    /// Movement since the previous frame.
    Vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class Input : public EngineService
{
public:
    explicit Input(Engine& engine);
    ~Input() override;
    static Input& Get(Engine& engine);

    /// Polled at the start of the frame, right after the window has applied a resize.
    int Order() const override { return -900; }
    void BeginFrame() override;

    /// Replaces the source (null: only queued events). In a window the platform source is made on
    /// first use unless another one was set.
    void SetSource(std::unique_ptr<InputSource> source);
    InputSource* source() const { return src.get(); }
    /// An event for the next frame, as if the source had delivered it (autopilots and tests).
    void Queue(const InputEvent& event) { queued.push_back(event); }
    /// The events applied in the current frame, in order (what a recording writes).
    const std::vector<InputEvent>& frameEvents() const { return applied; }
    /// From the next frame on, each frame's length and events are written to `recorder`.
    void StartRecording(std::unique_ptr<InputRecorder> recorder);
    /// Closes the recording (also done when the service goes).
    void StopRecording();
    bool recording() const { return recorder != nullptr; }

    // Named axes and buttons (see DefaultAxes). An unknown name is reported once and reads 0.
    /// Smoothed value, -1..1 for keys.
    float GetAxis(std::string_view name);
    /// Unsmoothed: -1, 0 or 1 for keys.
    float GetAxisRaw(std::string_view name);
    bool GetButton(std::string_view name);
    bool GetButtonDown(std::string_view name);
    bool GetButtonUp(std::string_view name);
    /// Replaces the axis table (resets every axis to 0).
    void SetAxes(std::vector<AxisDef> table);
    const std::vector<AxisDef>& axes() const { return axisTable; }
    /// Every axis back to 0 (after a pause screen, say).
    void ResetInputAxes();

    // Keys, mouse buttons included (Mouse0...) and controller buttons (JoystickButton0...).
    bool GetKey(KeyCode key) const { return Held(key); }
    bool GetKeyDown(KeyCode key) const { return Edge(downs, key); }
    bool GetKeyUp(KeyCode key) const { return Edge(ups, key); }
    bool anyKey() const;
    bool anyKeyDown() const;

    // Mouse. With simulateMouseWithTouches, the first touch acts as the left button and the pointer.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    /// Pixels, origin bottom left (z is 0).
    Vec3 mousePosition() const;
    /// Real mouse movement this frame, in pixels (y up).
    Vec2 mouseDelta() const { return mouseMove; }
    Vec2 mouseScrollDelta() const { return scroll; }
    bool simulateMouseWithTouches = true;
    /// Locks and hides the system pointer (mouse look: only movement is reported) or frees it.
    void SetCursorLocked(bool locked);
    bool cursorLocked() const { return cursorLock; }

    // The physical mouse alone, never a touch: what the pointer event system reads as pointer -1.
    Vec2 realMousePosition() const { return mousePos; }
    bool RealMouseButton(int button) const { return Held(MouseButtonKey(button)); }
    bool RealMouseButtonDown(int button) const { return Edge(downs, MouseButtonKey(button)); }
    bool RealMouseButtonUp(int button) const { return Edge(ups, MouseButtonKey(button)); }

    // Touches in the order the fingers went down. An ended finger stays listed for its last frame.
    int touchCount() const { return static_cast<int>(touchList.size()); }
    /// Index into the current list; a copy of a zero touch for an index out of range.
    Touch GetTouch(int index) const;
    const std::vector<Touch>& touches() const { return touchList; }

    /// A game-controller axis as last reported (-1..1).
    float JoystickAxisValue(int axis) const;

private:
    struct AxisState
    {
        float value = 0.0f;
    };
    bool Held(KeyCode key) const;
    static bool Edge(const std::array<bool, keyCodeLimit>& edges, KeyCode key);
    void StartFrame();
    void Apply(const InputEvent& e);
    void ApplyTouch(const InputEvent& e);
    void UpdateAxes(float dt);
    float RowValue(size_t row, bool raw) const;
    float AxisValue(std::string_view name, bool raw);
    /// Whether `query` holds for a positive key of any row named `name`.
    template <typename Query> bool AnyButtonKey(std::string_view name, Query query);
    /// Rows named `name`; reports an unknown name once.
    const std::vector<size_t>& Rows(std::string_view name);
    void EnsurePlatformSource();

    std::unique_ptr<InputSource> src;
    std::unique_ptr<InputRecorder> recorder;
    bool platformChecked = false;
    bool cursorLock = false;
    std::vector<InputEvent> queued;
    std::vector<InputEvent> applied;
    std::vector<InputEvent> polled;
    std::vector<InputEvent> deferredTouches; // a finger up in the frame it went down: shown next frame

    std::array<bool, keyCodeLimit> held{};
    std::array<bool, keyCodeLimit> downs{};
    std::array<bool, keyCodeLimit> ups{};
    Vec2 mousePos{0.0f};
    Vec2 pointerPos{0.0f}; // follows the first touch when simulating the mouse
    Vec2 mouseMove{0.0f};
    Vec2 scroll{0.0f};
    std::vector<Touch> touchList;
    std::array<float, 8> joystickAxes{};

    std::vector<AxisDef> axisTable;
    std::vector<AxisState> axisState;
    std::map<std::string, std::vector<size_t>, std::less<>> rowsByName;
    std::map<std::string, float, std::less<>> axisOverrides;
    std::set<std::string, std::less<>> reportedUnknown;
};
} // namespace ft
