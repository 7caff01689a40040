/*
 * Asks the engine's input for the key's press in this frame, so holding the key does not keep
 * firing.
 */
#include "ai/behaviours/KeyDownTrigger.h"

#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"

namespace ft
{
bool KeyDownTrigger::Evaluate(Novras& fsm)
{
    (void)fsm;
    return Input::Get(engine()).GetKeyDown(keycode);
}

void KeyDownTrigger::Describe(TypeBuilder<KeyDownTrigger>& type)
{
    type.Base<BaseTrigger>().Field("keycode", &KeyDownTrigger::keycode);
}
} // namespace ft
