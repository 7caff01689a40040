/*
 * Turns vertical sync off at start, then copies `target` to the engine's clock on updates where
 * the two differ.
 */
#include "app/FPSlimit.h"

#include "engine/app/Engine.h"
#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void FPSlimit::Describe(TypeBuilder<FPSlimit>& type) { type.Field("target", &FPSlimit::target); }

void FPSlimit::OnStart() { engine().time.vSyncCount = 0; }

void FPSlimit::OnUpdate(float)
{
    if (engine().time.targetFrameRate != target)
        engine().time.targetFrameRate = target;
}
} // namespace ft
