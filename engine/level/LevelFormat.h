#pragma once
// Pieces the level loader and saver share.
#include "engine/reflect/TypeRegistry.h"

namespace ft::level
{
/// The field table of NavigationSettings ("settings"/"navigation"), outside the global registry so
/// that level settings never clash with a game class's name.
const TypeInfo& NavigationType();
/// The field table of RenderLevelSettings ("settings"/"render").
const TypeInfo& RenderType();
} // namespace ft::level
