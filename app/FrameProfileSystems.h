#pragma once
// The game's systems for the frame profile: which system each component class and frame hook
// belongs to, so that a benchmark can print where a demo frame goes.
namespace ft
{
class FrameProfile;

/// Sets the profile's questions: component classes by the folder that registers them (the
/// engine's own by what they drive), frame hooks by their class.
void UseGameSystems(FrameProfile& profile);
} // namespace ft
