/*
 * Registers with the AudioDevice while enabled and passes application pauses on to it; of several
 * enabled listeners, the earliest registered is the one heard.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioDevice.h"
#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void AudioListener::Describe(TypeBuilder<AudioListener>&) {}

void AudioListener::OnEnable()
{
    device = &AudioDevice::Get(engine());
    device->Register(this);
}

void AudioListener::OnDisable()
{
    if (device)
        device->Unregister(this);
    device = nullptr;
}

void AudioListener::OnApplicationPause(bool paused)
{
    if (device)
        device->SetSuspended(paused);
}
} // namespace ft
