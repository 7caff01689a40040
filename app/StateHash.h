#pragma once
// A fingerprint of a run, so two runs can be compared by one line: every frame, every agent's and
// the player's position, rotation and current state, the mission's counters and the random source
// go into one running hash. Headless runs print it at their end as "state-hash: <hex>".
#include "engine/scene/FrameHooks.h"

#include <cstdint>
#include <string>

namespace ft
{
class StateHash : public EngineService
{
public:
    explicit StateHash(Engine& engine) : EngineService(engine) {}

    /// After everything else of the frame has run.
    int Order() const override { return 1000; }
    void EndFrame() override;

    uint64_t value() const { return hash; }
    long framesSampled() const { return frames; }
    /// "state-hash: " and the value as 16 hex digits.
    std::string Line() const;

private:
    void Mix(const void* data, size_t size);
    template <typename T> void MixValue(const T& v) { Mix(&v, sizeof v); }
    void MixText(const std::string& text);

    uint64_t hash = 14695981039346656037ull; // FNV-1a offset basis
    long frames = 0;
};
} // namespace ft
