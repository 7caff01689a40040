/*
 * Answers the "OnGetHelp" message by playing the clip through the audio source on the same object,
 * which is looked up at each call.
 */
#include "game/mission/Alarm.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace ft
{
void Alarm::Describe(TypeBuilder<Alarm>& type)
{
    type.Field("alarmSound", &Alarm::alarmSound).Handler("OnGetHelp", &Alarm::OnGetHelp);
}

void Alarm::OnGetHelp()
{
    AudioSource* source = GetComponent<AudioSource>();
    if (!source)
    {
        Log::Error("Alarm: '" + gameObject().Path() + "' has no AudioSource to sound the alarm through");
        return;
    }
    // A one-shot leaves sounds already playing on the source alone.
    source->PlayOneShot(alarmSound, 1.0f);
}
} // namespace ft
