#pragma once
// Fires in the frame in which `keycode` went down.
#include "ai/core/BaseTrigger.h"
#include "engine/input/KeyCode.h"

namespace ft
{
class KeyDownTrigger : public BaseTrigger
{
public:
    /// The key watched. Level data.
    KeyCode keycode = KeyCode::E;

    std::string DefaultDisplayName() const override { return "Key Down"; }
    static void Describe(TypeBuilder<KeyDownTrigger>& type);

protected:
    bool Evaluate(Novras& fsm) override;
};
} // namespace ft
