#pragma once
// The sound device: owns the OpenAL Soft device and context, moves every audio source along on game
// time at the start of each frame, and hands the result to OpenAL at the end of it.
//
// Playing flags and positions are the game's own bookkeeping (game seconds x pitch), so they are the
// same on a phone, on a machine without a sound card and in a headless run. OpenAL follows them:
// sources pause while the time scale is 0 and play slower in slow motion. Without a real device
// (headless runs, no sound card) the mix goes to OpenAL Soft's loopback device and is rendered each
// frame into a buffer that nothing plays.
#include "engine/math/Math.h"
#include "engine/scene/FrameHooks.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ft
{
class AudioClip;
class AudioSource;
class AudioListener;

class AudioDevice : public EngineService
{
public:
    enum class Output
    {
        Speakers, ///< A real device: sound is heard.
        Loopback, ///< Mixed into memory each frame, never heard.
        None,     ///< No OpenAL at all; positions still advance.
    };

    explicit AudioDevice(Engine& engine);
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    static AudioDevice& Get(Engine& engine);

    Output output() const { return outputKind; }
    /// Overall loudness, 0..1 (the listener's volume).
    float masterVolume = 1.0f;

    /// The last frame's loopback mix: interleaved stereo 16-bit at mixFrequency(). Empty on speakers.
    const std::vector<int16_t>& lastMix() const { return mix; }
    int mixFrequency() const { return mixRate; }

    /// The first enabled listener, or none (then sounds are heard from the world origin).
    AudioListener* listener() const { return listeners.empty() ? nullptr : listeners.front(); }
    /// The operating system paused the application: silence the device until it resumes.
    void SetSuspended(bool suspended);

    void BeginFrame() override;
    void EndFrame() override;

    // --- Used by AudioSource and AudioListener -------------------------------------------------
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    void Register(AudioListener* l);
    void Unregister(AudioListener* l);

    /// What one playing sound asks of its OpenAL source this frame.
    struct VoiceState
    {
        std::shared_ptr<AudioClip> clip;
        double position = 0.0; ///< Seconds into the clip.
        bool seek = false;     ///< Jump the OpenAL source to `position` (a start or a seek).
        bool playing = false;  ///< False: hold where it is.
        bool loop = false;
        float gain = 1.0f;
        float pitch = 1.0f;
        bool spatial = false; ///< False: heard inside the head, no panning.
        Vec3 worldPosition{0.0f};
    };
    /// An OpenAL source for one voice; 0 when there are none left (the voice then plays silently).
    uint32_t OpenVoice();
    void UpdateVoice(uint32_t voice, const VoiceState& state);
    void CloseVoice(uint32_t voice);

private:
    struct Backend; // the OpenAL side: device, context, sources, buffers
    void PlaceListener();

    std::unique_ptr<Backend> al;
    Output outputKind = Output::None;
    int mixRate = 48000;
    double pendingFrames = 0.0;
    std::vector<int16_t> mix;
    bool suspended = false;
    int warnedListenerCount = 0;

    std::vector<AudioSource*> sources;
    std::vector<AudioListener*> listeners;
};
} // namespace ft
