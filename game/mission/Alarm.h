#pragma once
// An enemy's alarm: sounds when the enemy calls its friends for help.
#include "engine/audio/AudioClip.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Component.h"

namespace ft
{
/// Plays the alarm once, through the object's audio source, each time help is called.
class Alarm : public Component
{
public:
    /// The alarm sound. Level data.
    AssetRef<AudioClip> alarmSound;

    /// The "OnGetHelp" message from the agent's get-help state: the alarm sounds again, over any
    /// copies still playing.
    void OnGetHelp();

    static void Describe(TypeBuilder<Alarm>& type);
};
} // namespace ft
