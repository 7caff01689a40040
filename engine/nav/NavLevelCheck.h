#pragma once
// The loader's navigation check: a level whose mesh cannot be baked is a problem at load and at
// --check, not a run that goes on without navigation.
#include "engine/reflect/FieldCodec.h"

namespace ft
{
class Scene;
struct LevelSettings;

/// Reports at /settings/navigation when the level's static geometry cannot be baked with its
/// navigation settings (too many tiles, settings the bake refuses).
void CheckLevelNavigation(Scene& scene, const LevelSettings& settings, LoadContext& context);
} // namespace ft
