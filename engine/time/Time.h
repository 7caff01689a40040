#pragma once
// The game's clocks, latched once per frame so every reader in a frame sees the same values.

namespace ft
{
struct Time
{
    /// Scaled game time since start, seconds; stands still while timeScale is 0.
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    /// Scaled and unscaled length of the running frame.
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    /// The frame's unscaled length exactly as the loop passed it (after clamping): input
    /// recordings keep it, so a replay runs bit-identical frames.
    double unscaledDeltaTimeExact = 0.0;
    /// Length of one physics step.
    float fixedDeltaTime = 0.02f;
    /// 0 stops scaled time and physics steps; frame updates go on.
    float timeScale = 1.0f;
    /// A frame longer than this is clamped (so a stall never runs a burst of physics steps).
    float maximumDeltaTime = 1.0f / 3.0f;
    long frameCount = 0;
    long fixedStepCount = 0;
    /// Frames per second the window driver aims for; -1 means the platform default.
    int targetFrameRate = -1;
    /// 0 turns vertical sync off; 1 waits for every vertical blank.
    int vSyncCount = 1;
    bool inFixedTimeStep = false;

    /// The time step of the running update: the fixed step inside physics steps.
    float dt() const { return inFixedTimeStep ? fixedDeltaTime : deltaTime; }
};
} // namespace ft
