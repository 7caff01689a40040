#pragma once
// The ears of the game: sounds are placed and attenuated relative to this object (the main camera).
#include "engine/scene/Component.h"

namespace ft
{
class AudioDevice;

class AudioListener : public Component
{
public:
    void OnEnable() override;
    void OnDisable() override;
    /// The operating system paused the app: the device goes quiet until it resumes.
    void OnApplicationPause(bool paused) override;

    static void Describe(TypeBuilder<AudioListener>& type);

private:
    friend class AudioDevice;
    AudioDevice* device = nullptr;
};
} // namespace ft
