#pragma once
// A sound emitter on an object: one main clip (play, pause, seek, loop) plus any number of
// overlapping one-shot sounds. Positions advance on game time, so a paused game holds them.
#include "engine/audio/AudioClip.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace ft
{
class AudioDevice;

class AudioSource : public Component
{
public:
    enum class RolloffMode
    {
        Logarithmic, ///< minDistance / distance, no quieter beyond maxDistance.
        Linear,      ///< Full volume to minDistance, silent from maxDistance.
    };

    /// The main clip, played by Play(). Level data.
    AssetRef<AudioClip> clip;
    /// Loudness, 0..1.
    float volume = 1.0f;
    /// Playback rate: 2 plays twice as fast and an octave up.
    float pitch = 1.0f;
    /// The main clip starts again from its beginning when it ends.
    bool loop = false;
    /// Plays the main clip when the source is enabled (the level start included).
    bool playOnAwake = true;
    /// Silences the source; it keeps playing.
    bool mute = false;
    /// 0: heard the same everywhere (2D); 1: fully placed in the world, panned and attenuated (3D).
    float spatialBlend = 0.0f;
    RolloffMode rolloffMode = RolloffMode::Logarithmic;
    /// World units within which the sound is at full volume.
    float minDistance = 1.0f;
    /// World units beyond which it gets no quieter (logarithmic) or is silent (linear).
    float maxDistance = 500.0f;
    /// Plays on while the game is paused (time scale 0) and ignores slow motion: menu sounds.
    bool ignoreTimeScale = false;

    /// Starts the main clip from its beginning (or from a position set while it was stopped);
    /// on a paused source it carries on from where it was paused.
    void Play();
    /// Stops the main clip and every one-shot; the position goes back to 0.
    void Stop();
    void Pause();
    void UnPause();
    /// Plays `sound` once at `volumeScale` x volume, overlapping whatever else this source plays.
    void PlayOneShot(const std::shared_ptr<AudioClip>& sound, float volumeScale = 1.0f);
    void PlayOneShot(const AssetRef<AudioClip>& sound, float volumeScale = 1.0f)
    {
        PlayOneShot(sound.asset, volumeScale);
    }

    /// The main clip or a one-shot is playing and the source is not paused.
    bool isPlaying() const;
    /// Sounds under way: the main clip (if playing or paused) plus the one-shots.
    int voiceCount() const { return (mainActive ? 1 : 0) + static_cast<int>(oneShots.size()); }
    /// Playback position of the main clip in seconds.
    float time() const { return static_cast<float>(mainVoice.position); }
    void SetTime(float seconds);
    /// Playback position of the main clip in sample frames.
    int timeSamples() const;
    void SetTimeSamples(int samples);

    /// Volume factor at `distance` from the listener for this source's roll-off settings.
    float Attenuation(float distance) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<AudioSource>& type);

private:
    friend class AudioDevice;
    struct Voice
    {
        std::shared_ptr<AudioClip> clip;
        double position = 0.0;
        float volumeScale = 1.0f;
        bool seek = false;
        uint32_t channel = 0;
    };
    /// Moves positions on by this frame's game time (the device calls it first thing each frame).
    void Advance(float scaledDt, float unscaledDt);
    /// Hands every voice to OpenAL (the device calls it at the end of each frame).
    void Sync(AudioDevice& device, const Vec3& listenerPosition);
    void Release(Voice& voice);
    bool CanPlay(const char* what) const;

    AudioDevice* device = nullptr;
    Voice mainVoice;
    bool mainActive = false; // playing or paused
    bool paused = false;
    std::vector<Voice> oneShots;
};
} // namespace ft
