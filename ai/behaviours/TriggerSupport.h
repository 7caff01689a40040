#pragma once
// Small pieces the stock triggers share: a warning about bad level data written once per trigger,
// and aiming a seek state at what a trigger noticed.
#include <string_view>

namespace ft
{
class Novras;
class BaseTrigger;
class SeekState;
class Transform;

/// Keeps a trigger whose level data is unusable from firing, and says so once, naming the agent and
/// the field.
class LevelDataWarning
{
public:
    /// Writes "<trigger> on agent '<agent>': '<field>' <problem>; the trigger never fires." the
    /// first time, and returns the raw result that does not fire, inverted or not.
    bool NeverFire(const Novras& fsm, BaseTrigger& trigger, std::string_view field, std::string_view problem);

private:
    bool written = false;
};

/// Points `seekState` at `target` (the seek state then walks to it instead of the closest player).
void AimSeekState(SeekState& seekState, Transform& target);
} // namespace ft
