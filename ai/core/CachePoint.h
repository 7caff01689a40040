#pragma once

namespace ft
{
/// When a target finder rebuilds its cached list.
enum class CachePoint
{
    Awake,        ///< Only when the finder's owner is created.
    StateChanged, ///< Whenever its owner is initialised for a state switch.
    EveryFrame    ///< At every per-frame refresh point.
};
} // namespace ft
