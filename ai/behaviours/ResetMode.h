#pragma once

namespace ft
{
/// When a timer trigger starts its wait again.
enum class ResetMode
{
    OnStateEnter,  ///< At every initialisation (entry of its state, or any switch for a global timer).
    WhenTriggered, ///< Each time it fires.
    Never          ///< Only when created: once expired it fires at every evaluation.
};
} // namespace ft
