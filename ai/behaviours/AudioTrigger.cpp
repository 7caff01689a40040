/*
 * Listens for sounds made by the targets. CacheAudioSources collects the sources beneath each
 * target, at creation, on entry or on every evaluation depending on audioCachePoint, and Evaluate
 * searches that list for the nearest one the agent can hear. CheckAudioSource reads two samples at
 * the playback position, and CheckSample fades each by distance before comparing it with the
 * trigger level.
 */
#include "ai/behaviours/AudioTrigger.h"

#include "ai/core/MovementSupport.h"
#include "ai/core/Novras.h"
#include "ai/core/SeekState.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <limits>

namespace ft
{
void AudioTrigger::OnCreate()
{
    BaseTrigger::OnCreate();
    // In this mode nothing else rebuilds the list, so a target that turns up later is not in it.
    if (audioCachePoint == CachePoint::Awake)
        CacheAudioSources();
}

void AudioTrigger::Init(Novras& fsm)
{
    (void)fsm;
    if (audioCachePoint == CachePoint::StateChanged)
        CacheAudioSources();
}

void AudioTrigger::CacheAudioSources()
{
    audioSources.clear();
    for (const TransformRef& ref : objectFinder->GetTransforms())
    {
        const Transform* target = ref.get();
        if (!target)
            continue;
        // Sources on inactive objects too: one that becomes active is heard before the next rebuild.
        found.clear();
        target->gameObject().GetComponentsInChildren(found, true);
        for (AudioSource* source : found)
            audioSources.emplace_back(source);
    }
    // Drops the raw pointers, which could outlive their sources, but keeps the vector's capacity
    // for the next rebuild.
    found.clear();
}

bool AudioTrigger::Evaluate(Novras& fsm)
{
    // Has to come before the loop, which dereferences seekState when it aims.
    if (setAudioTransformAsSeekTarget && !seekState)
    {
        return noSeekStateWarning.NeverFire(fsm, *this, "seekState",
                                            "is not set while setAudioTransformAsSeekTarget is on");
    }
    if (audioCachePoint == CachePoint::EveryFrame)
        CacheAudioSources();
    const Vec3 agent = AgentPosition(fsm);
    const AudioSource* best = nullptr;
    float bestSqr = std::numeric_limits<float>::infinity();
    for (const ComponentRef<AudioSource>& ref : audioSources)
    {
        AudioSource* source = ref.get();
        if (!source || !source->isPlaying() || !source->clip)
            continue;
        const float sqr = math::SqrDistance(source->transform().position(), agent);
        // The cheap distance test runs first, so samples are read only for sources nearer than the
        // best so far. A near but inaudible source leaves bestSqr alone, so one farther off can
        // still be heard.
        if (!(sqr < bestSqr) || !CheckAudioSource(*source, sqr))
            continue;
        // Each nearer source heard takes the aim over, so it ends on the nearest.
        if (setAudioTransformAsSeekTarget)
            AimSeekState(*seekState, source->transform());
        bestSqr = sqr;
        best = source;
    }
    return best != nullptr;
}

bool AudioTrigger::CheckAudioSource(const AudioSource& source, float sqrDistance) const
{
    const AudioClip& clip = *source.clip.asset;
    const int position = source.timeSamples();
    // Two samples must remain: in a clip of 1000, position 998 is the last one read and 999 counts
    // as silent.
    if (position + 2 > clip.samples())
        return false;
    float samples[2];
    if (!clip.GetData(samples, 2, position))
        return false;
    float distance = -1.0f; // the square root only for a sample loud enough at the source
    for (const float value : samples)
    {
        const float a = std::fabs(value);
        if (!(a > volumeTriggerLevel))
            continue;
        // The value -1 marks the distance as not yet worked out, so the root is taken at most once
        // for both samples.
        if (distance < 0.0f)
            distance = std::sqrt(sqrDistance);
        if (CheckSample(a, distance, source))
            return true;
    }
    return false;
}

bool AudioTrigger::CheckSample(float sample, float distance, const AudioSource& source) const
{
    // Linear: with range 1 to 11 and distance 6 the factor is 0.5, so a sample of 0.03 becomes
    // 0.015 and passes a level of 0.01. Other modes: full volume up to distance 2, then 1 /
    // (distance - 1); at 5 the same sample drops to 0.0075 and fails.
    float factor = 1.0f;
    if (source.rolloffMode == AudioSource::RolloffMode::Linear)
        factor = 1.0f - math::InverseLerp(source.minDistance, source.maxDistance, distance);
    else if (distance - 1.0f > 1.0f)
        factor = 1.0f / (distance - 1.0f);
    return sample * factor > volumeTriggerLevel;
}

void AudioTrigger::Describe(TypeBuilder<AudioTrigger>& type)
{
    type.Base<BaseTrigger>()
        .Field("audioCachePoint", &AudioTrigger::audioCachePoint)
        .Field("volumeTriggerLevel", &AudioTrigger::volumeTriggerLevel)
        .Field("setAudioTransformAsSeekTarget", &AudioTrigger::setAudioTransformAsSeekTarget)
        .Field("seekState", &AudioTrigger::seekState);
}
} // namespace ft
