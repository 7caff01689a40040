#pragma once

namespace ft
{
/// How a distance trigger combines its targets.
enum class DistanceNegotiation
{
    Default, ///< The trigger's own choice (within: Any, beyond: All).
    Any,     ///< Some target passes.
    All      ///< Every target passes.
};
} // namespace ft
