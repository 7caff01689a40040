/*
 * Keeps playback in game terms: one main voice for the clip plus a list of one-shots, each with
 * its own position. Play, Stop, SetTime and PlayOneShot change that state; Advance moves positions
 * on and ends finished sounds, and Sync works out loudness and rate and pushes them to the
 * AudioDevice. OpenAL isn't asked where a sound is or whether it has ended. Playing needs the
 * device pointer, which OnEnable sets and OnDisable clears.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace ft
{
namespace
{
// A source spammed with one-shots (a machine gun) drops its oldest sound rather than pile up voices.
constexpr size_t maxOneShots = 32;

double ClipLength(const std::shared_ptr<AudioClip>& clip) { return clip ? static_cast<double>(clip->length()) : 0.0; }
} // namespace

void AudioSource::Describe(TypeBuilder<AudioSource>& type)
{
    type.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("rolloffMode", &AudioSource::rolloffMode)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("ignoreTimeScale", &AudioSource::ignoreTimeScale)
        .Handler("Play", &AudioSource::Play)
        .Handler("Stop", &AudioSource::Stop)
        .Handler("Pause", &AudioSource::Pause)
        .Handler("UnPause", &AudioSource::UnPause);
}

// Registration comes first because Play refuses to run without a device. With playOnAwake the clip
// starts at each enable, not just the first.
void AudioSource::OnEnable()
{
    device = &AudioDevice::Get(engine());
    device->Register(this);
    if (playOnAwake && clip)
        Play();
}

void AudioSource::OnDisable()
{
    // Must run while device is still set, or Release couldn't hand the voices back.
    Stop();
    if (device)
        device->Unregister(this);
    device = nullptr;
}

bool AudioSource::CanPlay(const char* what) const
{
    if (device)
        return true;
    Log::Warning("AudioSource on '" + name() + "': " + what + " while the source is disabled does nothing");
    return false;
}

void AudioSource::Play()
{
    if (!CanPlay("Play"))
        return;
    if (paused && mainActive && mainVoice.clip == clip.asset)
    {
        paused = false; // Play on a paused source picks up where it stopped
        return;
    }
    // A position set while stopped is where playback starts; otherwise from the top.
    double start = (!mainActive && mainVoice.clip == clip.asset) ? mainVoice.position : 0.0;
    if (mainVoice.clip != clip.asset)
        Release(mainVoice);
    mainVoice.clip = clip.asset;
    mainVoice.position = start;
    mainVoice.seek = true;
    mainActive = mainVoice.clip != nullptr;
    paused = false;
}

void AudioSource::Stop()
{
    Release(mainVoice);
    mainVoice.position = 0.0;
    mainActive = false;
    paused = false;
    for (Voice& v : oneShots)
        Release(v);
    oneShots.clear();
}

void AudioSource::Pause()
{
    if (mainActive || !oneShots.empty())
        paused = true;
}

void AudioSource::UnPause() { paused = false; }

// Each call adds a voice of its own, so sounds overlap. With 32 already there, the front one, the
// oldest, is cut off. A paused source resumes entirely, main clip included.
void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& sound, float volumeScale)
{
    if (!sound)
    {
        Log::Warning("AudioSource on '" + name() + "': PlayOneShot was given no clip");
        return;
    }
    if (!CanPlay("PlayOneShot"))
        return;
    if (oneShots.size() >= maxOneShots)
    {
        Release(oneShots.front());
        oneShots.erase(oneShots.begin());
    }
    Voice v;
    v.clip = sound;
    v.volumeScale = std::max(0.0f, volumeScale);
    v.seek = true;
    oneShots.push_back(std::move(v));
    paused = false;
}

bool AudioSource::isPlaying() const { return !paused && (mainActive || !oneShots.empty()); }

void AudioSource::SetTime(float seconds)
{
    // While stopped, the clip is taken over now so that Play finds it unchanged and starts from
    // this position.
    if (!mainActive)
        mainVoice.clip = clip.asset;
    double length = ClipLength(mainVoice.clip);
    if (length <= 0.0)
        return;
    // Clamped inside the clip: the last position is just before the end.
    double lastFrame = static_cast<double>(mainVoice.clip->samples() - 1) / mainVoice.clip->frequency();
    // On a 3 s clip at 48000 Hz, 5 s becomes 143999/48000, just under 3; infinity and NaN become
    // 0.
    mainVoice.position = std::clamp(static_cast<double>(std::isfinite(seconds) ? seconds : 0.0f), 0.0, lastFrame);
    mainVoice.seek = true;
}

int AudioSource::timeSamples() const
{
    const AudioClip* c = mainVoice.clip ? mainVoice.clip.get() : clip.get();
    if (!c || c->samples() == 0)
        return 0;
    // The small addend keeps rounding error from losing a frame: 99.9999999 counts as frame 100,
    // not 99.
    auto frame = static_cast<long long>(std::floor(mainVoice.position * c->frequency() + 1e-6));
    return static_cast<int>(std::clamp<long long>(frame, 0, c->samples() - 1));
}

void AudioSource::SetTimeSamples(int samples)
{
    const AudioClip* c = mainActive ? mainVoice.clip.get() : clip.get();
    if (c && c->frequency() > 0)
        SetTime(static_cast<float>(static_cast<double>(samples) / c->frequency()));
}

// Full loudness up to minDistance. Linear falls to 0 at maxDistance: with 1 and 11, a distance of
// 6 gives 0.5. Otherwise the gain is minDistance / distance, so 4 gives 0.25, and it stops falling
// at maxDistance instead of reaching silence.
float AudioSource::Attenuation(float distance) const
{
    const float lo = std::max(0.0f, minDistance);
    const float hi = std::max(lo, maxDistance);
    if (!(distance > lo))
        return 1.0f;
    if (rolloffMode == RolloffMode::Linear)
        return hi > lo ? std::clamp(1.0f - (distance - lo) / (hi - lo), 0.0f, 1.0f) : 0.0f;
    return lo > 0.0f ? lo / std::min(distance, hi) : 0.0f;
}

void AudioSource::Advance(float scaledDt, float unscaledDt)
{
    if (paused)
        return;
    const double step = static_cast<double>(ignoreTimeScale ? unscaledDt : scaledDt) * std::max(0.0f, pitch);
    if (mainActive)
    {
        if (mainVoice.clip != clip.asset)
        {
            // The clip was swapped while playing: that ends the old one.
            Release(mainVoice);
            mainVoice.clip = clip.asset;
            mainVoice.position = 0.0;
            mainActive = false;
        }
        else
        {
            const double length = ClipLength(mainVoice.clip);
            mainVoice.position += step;
            if (mainVoice.position >= length)
            {
                // With a 2 s loop, 2.05 wraps to 0.05. No seek is set, as OpenAL loops by itself.
                // The length test keeps fmod from a zero divisor, so an empty clip ends even when
                // looping.
                if (loop && length > 0.0)
                    mainVoice.position = std::fmod(mainVoice.position, length);
                else
                {
                    mainVoice.position = 0.0;
                    mainActive = false;
                }
            }
        }
    }
    for (Voice& v : oneShots)
    {
        v.position += step;
        if (v.position >= ClipLength(v.clip))
            Release(v);
    }
    std::erase_if(oneShots, [](const Voice& v) { return v.clip == nullptr; });
}

void AudioSource::Sync(AudioDevice& audio, const Vec3& listenerPosition)
{
    // The channel test lets a main sound that has just ended through once more, so its voice is
    // released.
    if (!mainActive && oneShots.empty() && mainVoice.channel == 0)
        return; // silent sources cost nothing
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    const Vec3 where = transform().position();
    // Mixes unattenuated and attenuated loudness: a blend of 0.5 with an attenuation of 0.25 gives
    // 0.5 + 0.125 = 0.625.
    const float placed = blend > 0.0f ? (1.0f - blend) + blend * Attenuation(glm::length(where - listenerPosition)) : 1.0f;
    const float timeScale = ignoreTimeScale ? 1.0f : std::max(0.0f, scene().time().timeScale);
    // Advance already moves positions by scaled time, so the heard rate has to follow the time
    // scale too, or OpenAL would drift away. At 0 the sound is held.
    const float rate = std::max(0.0f, pitch) * timeScale;
    const float loudness = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * placed * std::clamp(audio.masterVolume, 0.0f, 1.0f);

    auto push = [&](Voice& v, bool looping) {
        if (v.channel == 0)
            v.channel = audio.OpenVoice();
        // With no voice left, seek stays set and the next frame tries again, from wherever the
        // position is by then.
        if (v.channel == 0)
            return;
        AudioDevice::VoiceState s;
        s.clip = v.clip;
        s.position = v.position;
        s.seek = v.seek;
        s.playing = !paused && rate > 0.0f;
        s.loop = looping;
        s.gain = loudness * v.volumeScale;
        s.pitch = rate;
        s.spatial = blend > 0.0f;
        s.worldPosition = where;
        audio.UpdateVoice(v.channel, s);
        v.seek = false;
    };
    if (mainActive)
        push(mainVoice, loop);
    else
        Release(mainVoice);
    for (Voice& v : oneShots)
        push(v, false);
}

// Gives the voice back and forgets its id. The main voice keeps its clip, because Play and
// timeSamples still read it after the sound ends; a one-shot's cleared clip marks it for removal
// in Advance.
void AudioSource::Release(Voice& voice)
{
    if (voice.channel && device)
        device->CloseVoice(voice.channel);
    voice.channel = 0;
    if (&voice != &mainVoice)
        voice.clip = nullptr;
}
} // namespace ft
