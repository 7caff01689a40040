#include "engine/RegisterTypes.h"
#include "engine/reflect/TypeRegistry.h"

namespace ft
{
// Engine tests link the engine alone, so game folders that are mid-change never break them.
void RegisterHarnessTypes()
{
    static bool done = false;
    if (!done)
        RegisterEngineTypes(TypeRegistry::Global());
    done = true;
}
} // namespace ft
