/*
 * Carries the playback state of the registered sources to OpenAL once a frame. BeginFrame advances
 * positions on game time; EndFrame then places the listener, lets each source push its state
 * through OpenVoice, UpdateVoice and CloseVoice, frees the buffers of dead clips and, on loopback,
 * renders the mix. Voice ids are one-based indexes into a pool of OpenAL sources that are reused
 * rather than deleted, and 0 means no voice. Backend holds the OpenAL objects; its context must be
 * current before AL calls, which MakeCurrent sees to.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/app/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace ft
{
namespace
{
// OpenAL is right-handed with -z ahead; the game has +z ahead. Mirroring z keeps +x on the right.
void ToAl(const Vec3& v, ALfloat out[3])
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

template <typename Fn> Fn AlcFunction(ALCdevice* device, const char* name)
{
    // A cast from void* to a function pointer is only conditionally supported in C++, so the bytes
    // are copied. An unknown name gives null.
    void* p = alcGetProcAddress(device, name);
    Fn fn = nullptr;
    static_assert(sizeof fn == sizeof p);
    std::memcpy(&fn, &p, sizeof fn);
    return fn;
}

// A source that ran dry in real time a moment before the game clock ends it is left alone.
constexpr double endSlack = 0.25;
// Beyond this the OpenAL source is moved back to where the game says the sound is.
constexpr double maxDrift = 0.2;
} // namespace

struct AudioDevice::Backend
{
    struct Channel
    {
        ALuint source = 0;
        // The strong reference keeps the clip alive while its buffer is attached, so
        // ReleaseUnusedBuffers can't meet a buffer still in use.
        std::shared_ptr<AudioClip> bound;
        uint32_t boundVersion = 0;
        bool inUse = false;
    };
    struct Buffer
    {
        // Weak, so the cache doesn't keep clips loaded; it also tells a live clip from a new one
        // allocated at the same address.
        std::weak_ptr<AudioClip> clip;
        ALuint id = 0;
        uint32_t version = 0;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    LPALCDEVICEPAUSESOFT pause = nullptr;
    LPALCDEVICERESUMESOFT resume = nullptr;
    std::vector<Channel> channels; // voice id = index + 1
    std::unordered_map<const AudioClip*, Buffer> buffers;
    bool warnedNoVoices = false;

    ~Backend() { Close(); }

    bool Ready() const { return context != nullptr; }

    // Several engines may live in one process (tests); each makes its own context current first.
    bool MakeCurrent() const
    {
        if (!context)
            return false;
        if (alcGetCurrentContext() != context)
            alcMakeContextCurrent(context);
        return true;
    }

    // Takes ownership of the device whether it succeeds or not: on failure Close has already
    // closed it, so callers must not do so again.
    bool Start(ALCdevice* d, const ALCint* attributes)
    {
        device = d;
        context = alcCreateContext(device, attributes);
        if (!context || !alcMakeContextCurrent(context))
        {
            Close();
            return false;
        }
        // Distance attenuation is the sources' own (see AudioSource::Attenuation); OpenAL only pans.
        alDistanceModel(AL_NONE);
        if (alcIsExtensionPresent(device, "ALC_SOFT_pause_device"))
        {
            pause = AlcFunction<LPALCDEVICEPAUSESOFT>(device, "alcDevicePauseSOFT");
            resume = AlcFunction<LPALCDEVICERESUMESOFT>(device, "alcDeviceResumeSOFT");
        }
        return true;
    }

    bool OpenSpeakers()
    {
        ALCdevice* d = alcOpenDevice(nullptr);
        if (!d)
            return false;
        // OpenAL Soft's null back end opens fine but nobody hears it: that is no sound device.
        // Only the full device name tells ("No Output"); the short one is "OpenAL Soft" for all.
        const bool fullNames = alcIsExtensionPresent(d, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE;
        const ALCchar* deviceName = alcGetString(d, fullNames ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER);
        if (deviceName && std::strcmp(deviceName, "No Output") == 0)
        {
            alcCloseDevice(d);
            return false;
        }
        return Start(d, nullptr);
    }

    // The entry points are looked up on a null device because they are needed before one exists.
    // Until Start is called Backend doesn't hold the device, so a refused format has to close it
    // here.
    bool OpenLoopback(int rate)
    {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
            return false;
        auto open = AlcFunction<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
        auto supported = AlcFunction<LPALCISRENDERFORMATSUPPORTEDSOFT>(nullptr, "alcIsRenderFormatSupportedSOFT");
        render = AlcFunction<LPALCRENDERSAMPLESSOFT>(nullptr, "alcRenderSamplesSOFT");
        if (!open || !supported || !render)
            return false;
        ALCdevice* d = open(nullptr);
        if (!d)
            return false;
        if (!supported(d, rate, ALC_STEREO_SOFT, ALC_SHORT_SOFT))
        {
            alcCloseDevice(d);
            return false;
        }
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                     ALC_FREQUENCY, rate, 0};
        return Start(d, attributes);
    }

    // Also runs after a failed Start and again from the destructor, so each step copes with null
    // handles and empty lists. Sources go before buffers, because OpenAL refuses to delete a
    // buffer that is still attached.
    void Close()
    {
        if (MakeCurrent())
        {
            for (Channel& c : channels)
                if (c.source)
                {
                    alSourceStop(c.source);
                    alDeleteSources(1, &c.source);
                }
            for (auto& [clip, b] : buffers)
                alDeleteBuffers(1, &b.id);
        }
        channels.clear();
        buffers.clear();
        if (context)
        {
            if (alcGetCurrentContext() == context)
                alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device)
            alcCloseDevice(device);
        context = nullptr;
        device = nullptr;
        render = nullptr;
    }

    // Returns the cached buffer while clip and version still match, otherwise uploads the samples
    // as 16-bit. A failed upload gives 0 and isn't cached.
    ALuint BufferFor(const std::shared_ptr<AudioClip>& clip)
    {
        auto it = buffers.find(clip.get());
        if (it != buffers.end())
        {
            if (it->second.clip.lock() == clip && it->second.version == clip->version())
                return it->second.id;
            // A new clip at an old address, or new sample data: the old buffer goes.
            for (Channel& c : channels)
                if (c.bound && c.source)
                {
                    // An attached buffer can't be deleted, so each channel using it is stopped and
                    // detached first. Clearing bound makes that voice's next UpdateVoice attach
                    // the new buffer and seek to its game position.
                    ALint attached = 0;
                    alGetSourcei(c.source, AL_BUFFER, &attached);
                    if (static_cast<ALuint>(attached) == it->second.id)
                    {
                        alSourceStop(c.source);
                        alSourcei(c.source, AL_BUFFER, 0);
                        c.bound = nullptr;
                    }
                }
            alDeleteBuffers(1, &it->second.id);
            buffers.erase(it);
        }
        std::vector<int16_t> pcm(clip->data().size());
        // 1.0 becomes 32767, -1.0 becomes -32767 and 0.5 rounds to 16384. Without the clamp a
        // larger value would not fit in 16 bits.
        std::transform(clip->data().begin(), clip->data().end(), pcm.begin(), [](float v) {
            return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        });
        ALuint id = 0;
        alGenBuffers(1, &id);
        alBufferData(id, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->frequency());
        if (alGetError() != AL_NO_ERROR)
        {
            alDeleteBuffers(1, &id);
            return 0;
        }
        buffers[clip.get()] = {clip, id, clip->version()};
        return id;
    }

    void ReleaseUnusedBuffers()
    {
        for (auto it = buffers.begin(); it != buffers.end();)
        {
            if (it->second.clip.expired())
            {
                alDeleteBuffers(1, &it->second.id);
                it = buffers.erase(it);
            }
            else
                ++it;
        }
    }
};

AudioDevice& AudioDevice::Get(Engine& engine) { return engine.Service<AudioDevice>(); }

AudioDevice::AudioDevice(Engine& engine) : EngineService(engine), al(std::make_unique<Backend>())
{
    if (!engine.headless && al->OpenSpeakers())
    {
        outputKind = Output::Speakers;
        return;
    }
    // Headless runs always mix into memory, so they sound (and count) the same on every machine.
    outputKind = al->OpenLoopback(mixRate) ? Output::Loopback : Output::None;
    Log::Warning("Audio: no sound device; sound is off");
}

AudioDevice::~AudioDevice()
{
    // Sources may outlive the device. Zeroing their voice ids and device pointers makes their
    // later Release and OnDisable skip calls into an object that is gone; Backend deletes the
    // OpenAL sources themselves.
    for (AudioSource* s : sources)
    {
        s->mainVoice.channel = 0;
        for (AudioSource::Voice& v : s->oneShots)
            v.channel = 0;
        s->device = nullptr;
    }
    for (AudioListener* l : listeners)
        l->device = nullptr;
}

void AudioDevice::Register(AudioSource* source)
{
    if (std::find(sources.begin(), sources.end(), source) == sources.end())
        sources.push_back(source);
}
void AudioDevice::Unregister(AudioSource* source) { std::erase(sources, source); }
void AudioDevice::Register(AudioListener* l)
{
    if (std::find(listeners.begin(), listeners.end(), l) == listeners.end())
        listeners.push_back(l);
}
void AudioDevice::Unregister(AudioListener* l) { std::erase(listeners, l); }

void AudioDevice::SetSuspended(bool on)
{
    if (suspended == on)
        return;
    suspended = on;
    if (al->device && (on ? al->pause : al->resume))
        (on ? al->pause : al->resume)(al->device);
}

void AudioDevice::BeginFrame()
{
    const Time& t = engine().time;
    for (AudioSource* s : sources)
        s->Advance(t.deltaTime, t.unscaledDeltaTime);
}

void AudioDevice::EndFrame()
{
    const bool live = al->MakeCurrent();
    Vec3 ears{0.0f};
    if (AudioListener* l = listener())
    {
        ears = l->transform().position();
        if (static_cast<int>(listeners.size()) > 1 && warnedListenerCount != static_cast<int>(listeners.size()))
        {
            warnedListenerCount = static_cast<int>(listeners.size());
            Log::Warning("Audio: " + std::to_string(listeners.size()) +
                         " audio listeners are enabled; only the one on '" + l->name() + "' is heard");
        }
        if (live)
            PlaceListener();
    }
    for (AudioSource* s : sources)
        s->Sync(*this, ears);
    if (!live)
        return;
    // Comes after the syncs, since a voice closed there may have held the last reference to its
    // clip.
    al->ReleaseUnusedBuffers();
    if (suspended)
        mix.clear();
    else if (outputKind == Output::Loopback && al->render)
    {
        // Whole frames are rendered and the fraction is carried over, so the mix keeps pace with
        // real time. At 1/144 s a step is 333.33 frames: 333 are rendered, giving 666 stereo
        // values, and about 0.33 waits for the next step.
        pendingFrames += static_cast<double>(engine().time.unscaledDeltaTime) * mixRate;
        const auto frames = static_cast<int>(pendingFrames);
        pendingFrames -= frames;
        mix.resize(static_cast<size_t>(frames) * 2);
        if (frames > 0)
            al->render(al->device, mix.data(), frames);
    }
}

void AudioDevice::PlaceListener()
{
    const Transform& t = listener()->transform();
    ALfloat position[3];
    ToAl(t.position(), position);
    ALfloat orientation[6];
    ToAl(t.forward(), orientation);
    ToAl(t.up(), orientation + 3);
    alListenerfv(AL_POSITION, position);
    alListenerfv(AL_ORIENTATION, orientation);
}

uint32_t AudioDevice::OpenVoice()
{
    if (!al->MakeCurrent())
        return 0;
    // A closed voice is reused before a new source is made. The pool doesn't shrink while the
    // device is open, so a voice id stays valid between frames.
    for (size_t i = 0; i < al->channels.size(); ++i)
        if (!al->channels[i].inUse)
        {
            al->channels[i].inUse = true;
            return static_cast<uint32_t>(i + 1);
        }
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0)
    {
        if (!al->warnedNoVoices)
            Log::Warning("Audio: out of voices; further sounds play silently");
        al->warnedNoVoices = true;
        return 0;
    }
    al->channels.push_back({source, nullptr, 0, true});
    return static_cast<uint32_t>(al->channels.size());
}

void AudioDevice::CloseVoice(uint32_t voice)
{
    if (voice == 0 || voice > al->channels.size() || !al->MakeCurrent())
        return;
    Backend::Channel& c = al->channels[voice - 1];
    // OpenAL rejects a buffer change on a playing or paused source, hence the stop first.
    // Detaching and dropping bound lets the buffer be deleted once its clip is gone.
    alSourceStop(c.source);
    alSourcei(c.source, AL_BUFFER, 0);
    c.bound = nullptr;
    c.inUse = false;
}

void AudioDevice::UpdateVoice(uint32_t voice, const VoiceState& s)
{
    if (voice == 0 || voice > al->channels.size() || !s.clip || s.clip->samples() == 0 || !al->MakeCurrent())
        return;
    Backend::Channel& c = al->channels[voice - 1];
    bool seek = s.seek;
    // A new clip or new sample data needs another buffer. The voice then has to be set to the
    // game's position again, so a seek is forced.
    if (c.bound != s.clip || c.boundVersion != s.clip->version())
    {
        alSourceStop(c.source);
        alSourcei(c.source, AL_BUFFER, static_cast<ALint>(al->BufferFor(s.clip)));
        c.bound = s.clip;
        c.boundVersion = s.clip->version();
        seek = true;
    }
    alSourcef(c.source, AL_GAIN, s.gain);
    // AL_PITCH must be above zero. A rate of 0 arrives from AudioSource with playing false, so the
    // old pitch can stay.
    if (s.pitch > 0.0f)
        alSourcef(c.source, AL_PITCH, std::clamp(s.pitch, 0.01f, 8.0f));
    alSourcei(c.source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    ALfloat where[3] = {0.0f, 0.0f, 0.0f};
    if (s.spatial)
        ToAl(s.worldPosition, where);
    alSourcei(c.source, AL_SOURCE_RELATIVE, s.spatial ? AL_FALSE : AL_TRUE);
    alSourcefv(c.source, AL_POSITION, where);

    const double length = s.clip->length();
    // OpenAL rejects an offset past the end, so the limit is the last frame: 47999/48000 s for a
    // one-second clip at 48000 Hz.
    const double lastFrame = static_cast<double>(s.clip->samples() - 1) / s.clip->frequency();
    const auto offset = static_cast<ALfloat>(std::clamp(s.position, 0.0, lastFrame));
    ALint state = AL_INITIAL;
    alGetSourcei(c.source, AL_SOURCE_STATE, &state);
    if (!s.playing)
    {
        if (state == AL_PLAYING)
            alSourcePause(c.source);
        if (seek)
            alSourcef(c.source, AL_SEC_OFFSET, offset);
        return;
    }
    // With a 2 s clip, a source that has stopped when the game is at 1.8 s stays stopped; at 1.5 s
    // it is further than endSlack from the end and is started again from there.
    if (state == AL_STOPPED && !seek && !s.loop && s.position > length - endSlack)
        return;
    if (seek || state == AL_STOPPED || state == AL_INITIAL)
        alSourcef(c.source, AL_SEC_OFFSET, offset);
    else if (state == AL_PLAYING)
    {
        ALfloat heard = 0.0f;
        alGetSourcef(c.source, AL_SEC_OFFSET, &heard);
        double drift = std::fabs(heard - s.position);
        // Across the loop point the short way round counts: in a 10 s clip, 9.95 against 0.05
        // differs by 9.9, but the real drift is 0.1 and no jump is made.
        if (s.loop)
            drift = std::min(drift, length - drift);
        if (drift > maxDrift)
            alSourcef(c.source, AL_SEC_OFFSET, offset);
    }
    // alSourcePlay on a playing source would restart it from the beginning, so it is called only
    // in the other states. After a pause it resumes.
    if (state != AL_PLAYING)
        alSourcePlay(c.source);
}
} // namespace ft
