/*
 * Asks the engine's input for the key's release in this frame, so a key merely left untouched does
 * not fire.
 */
#include "ai/behaviours/KeyUpTrigger.h"

#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"

namespace ft
{
bool KeyUpTrigger::Evaluate(Novras& fsm)
{
    (void)fsm;
    return Input::Get(engine()).GetKeyUp(keycode);
}

void KeyUpTrigger::Describe(TypeBuilder<KeyUpTrigger>& type)
{
    type.Base<BaseTrigger>().Field("keycode", &KeyUpTrigger::keycode);
}
} // namespace ft
