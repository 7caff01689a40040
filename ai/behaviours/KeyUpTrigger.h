#pragma once
// Fires in the frame in which `keycode` came up.
#include "ai/core/BaseTrigger.h"
#include "engine/input/KeyCode.h"

namespace ft
{
class KeyUpTrigger : public BaseTrigger
{
public:
    /// The key watched. Level data.
    KeyCode keycode = KeyCode::E;

    std::string DefaultDisplayName() const override { return "Key Up"; }
    static void Describe(TypeBuilder<KeyUpTrigger>& type);

protected:
    bool Evaluate(Novras& fsm) override;
};
} // namespace ft
