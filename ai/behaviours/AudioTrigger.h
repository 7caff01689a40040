#pragma once
// Fires when a target makes a sound loud enough to be heard at the agent: a playing source on the
// target whose clip, at the current playback position, is above `volumeTriggerLevel` once faded
// by its distance. Can aim a seek state at the nearest such source.
#include "ai/behaviours/TriggerSupport.h"
#include "ai/core/BaseTrigger.h"

#include <vector>

namespace ft
{
class AudioSource;
class SeekState;

class AudioTrigger : public BaseTrigger
{
public:
    /// When the list of the targets' sound sources is rebuilt. Level data.
    CachePoint audioCachePoint = CachePoint::StateChanged;
    /// Loudness a sample must exceed, 0..1. Level data.
    float volumeTriggerLevel = 0.01f;
    /// Aim `seekState` at the nearest source heard. Level data.
    bool setAudioTransformAsSeekTarget = false;
    /// The seek state to aim. Level data.
    ComponentRef<SeekState> seekState;

    std::string DefaultDisplayName() const override { return "Audio Trigger"; }

    void OnCreate() override;
    static void Describe(TypeBuilder<AudioTrigger>& type);

protected:
    /// Whether `sample` (an absolute value) is still above the trigger level at `distance` from
    /// `source`, faded by the source's roll-off.
    virtual bool CheckSample(float sample, float distance, const AudioSource& source) const;

    void Init(Novras& fsm) override;
    bool Evaluate(Novras& fsm) override;

private:
    void CacheAudioSources();
    bool CheckAudioSource(const AudioSource& source, float sqrDistance) const;

    std::vector<ComponentRef<AudioSource>> audioSources;
    std::vector<AudioSource*> found; // reused by every rebuild
    LevelDataWarning noSeekStateWarning;
};
} // namespace ft
