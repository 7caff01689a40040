/*
 * Runs the fixed part of a state's life around the hooks that a concrete state supplies. Entry
 * restarts the action clock, settles which object finder is in use and hands that finder to the
 * triggers, all before Init. Each frame the triggers are tested first and Reason is asked only
 * when none fired, while HandleAction measures the elapsed time for Action. The finder is held by
 * shared pointer, so a state without custom tags works on the same finder object as its agent and
 * passes it on to its triggers.
 */
#include "ai/core/BaseState.h"

#include "ai/core/AIAnimationState.h"
#include "ai/core/AIAnimationStates.h"
#include "ai/core/BaseTrigger.h"
#include "ai/core/Novras.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/Random.h"
#include "engine/reflect/Messages.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"

#include <cmath>

namespace ft
{
void BaseState::OnCreate()
{
    objectFinder->Bind(scene());
    objectFinder->CacheTransforms(CachePoint::Awake);
}

void BaseState::InitState(Novras& fsm)
{
    // Without this restart the first deltaTime after a re-entry would include all the time the
    // state was inactive.
    lastActionTime = Now();
    deltaTime = 0.0f;
    // Has to precede InitTriggers, which hands objectFinder on; in the other order the triggers
    // would adopt the finder that is about to be replaced.
    AdoptObjectFinder(fsm);
    InitTriggers(fsm);
    Init(fsm);
    if (playAnimation())
        PlayRandomAnimation(fsm);
    if (spawnItemsOnStateEnter)
        SpawnItems(fsm);
    // Comes last, so Init still reads the user variables as they were before this entry.
    ChangeVariables(fsm);
}

void BaseState::AdoptObjectFinder(Novras& fsm)
{
    if (objectFinder->useCustomTags)
    {
        ownsObjectFinder = true;
        // OnCreate binds the finder, but a subclass may override OnCreate without calling the
        // base, so the binding is checked again before the refresh.
        if (!objectFinder->IsBound())
            objectFinder->Bind(scene());
        objectFinder->CacheTransforms(CachePoint::StateChanged);
    }
    else if (fsm.objectFinder)
        objectFinder = fsm.objectFinder;
}

void BaseState::InitTriggers(Novras& fsm)
{
    for (const ComponentRef<BaseTrigger>& trigger : triggers)
    {
        // An empty slot is logged and passed over; the triggers after it are still initialised.
        if (BaseTrigger* t = trigger.get())
        {
            t->HandleInit(fsm, objectFinder);
            continue;
        }
        BaseState* entered = fsm.currentState();
        Log::Error("Null subTrigger in state: " + (entered ? entered->GetDisplayName() : GetDisplayName()));
    }
}

bool BaseState::HandleReason(Novras& fsm)
{
    // Precedes the triggers because their conditions may read this finder's list, which should be
    // this frame's when the finder refreshes every frame.
    objectFinder->CacheTransforms(CachePoint::EveryFrame);
    // A fired trigger may already have switched the agent to another state, so Reason must not run
    // for this one. The result is also false when the transition was refused or no target state
    // was set.
    if (CheckTriggers(fsm))
        return false;
    return Reason(fsm);
}

bool BaseState::CheckTriggers(Novras& fsm)
{
    // By index: a trigger's transition may re-enter this state, which never changes the list.
    for (size_t i = 0; i < triggers.size(); ++i)
        if (BaseTrigger* t = triggers[i].get(); t && t->HandleEvaluate(fsm))
            return true;
    return false;
}

void BaseState::HandleAction(Novras& fsm)
{
    const double now = Now();
    // Subtracted in double and narrowed afterwards, which keeps short frames exact enough even
    // when scene time is large. Entry at 10.00 and a first action at 10.02 give about 0.02.
    deltaTime = static_cast<float>(now - lastActionTime);
    lastActionTime = now;
    Action(fsm);
}

Vec3 BaseState::GetNextMovement(Novras& fsm) { return fsm.aiTransform ? fsm.aiTransform->position() : Vec3(0.0f); }

void BaseState::PlayRandomAnimation(Novras& fsm)
{
    if (animationStates.empty())
        return;
    // The upper bound is the list size, so Range has to leave it out: three entries need an index
    // of 0, 1 or 2. The list starts with one empty slot by default, so the pointer handed to
    // PlayAnimation can be null.
    const int index = Random::Range(0, static_cast<int>(animationStates.size()));
    fsm.PlayAnimation(animationStates[static_cast<size_t>(index)].get());
}

void BaseState::SpawnItems(Novras& fsm)
{
    if (spawnableItems.empty())
    {
        Log::Warning("No items in the item list");
        return;
    }
    Vec3 spawnPoint(0.0f);
    // The point chosen here is used only when exactPosition is set; the scattered branch below
    // works from the state's own transform instead.
    switch (itemSpawnMode)
    {
    case ItemSpawnMode::Transform:
        // With no transform set, the point stays at the world origin.
        if (itemSpawnTfm)
            spawnPoint = itemSpawnTfm->position();
        break;
    case ItemSpawnMode::SpawnPoint:
        spawnPoint = itemSpawnPoint;
        break;
    case ItemSpawnMode::AIPosition:
        spawnPoint = transform().position();
        break;
    }
    // The negated comparison turns away NaN as well as zero and negative amounts.
    if (!(totalAmount > 0.0f))
        return;
    const float step = math::pi / (totalAmount + 1.0f);
    // Comparing as float rounds a fractional amount up: 2.5 lets k run through 0, 1 and 2, which
    // makes three items. Empty slots use up a turn, so fewer items may appear.
    for (int k = 0; static_cast<float>(k) < totalAmount; ++k)
    {
        const int pick = Random::Range(0, static_cast<int>(spawnableItems.size()));
        GameObject* item = spawnableItems[static_cast<size_t>(pick)].get();
        if (!item)
            continue; // an empty slot in the list spawns nothing
        GameObject* clone = scene().Instantiate(*item);
        if (!clone)
            continue;
        if (exactPosition)
            clone->transform().SetPosition(spawnPoint);
        else
        {
            // For an amount of 4, r is 0, pi/2, pi and 3pi/2, and step is pi/5. The first item has
            // r = 0 whatever the random values are, so it lands at an offset of exactly (0.5, 2,
            // 0). The later ones draw separate random values for x and z, so they need not lie on
            // a circle, but each horizontal offset stays within 0.5.
            const float r = math::Lerp(0.0f, 2.0f * math::pi, static_cast<float>(k) / totalAmount);
            const float x = std::cos(r * Random::Value() * step);
            const float z = std::sin(r * Random::Value() * step);
            clone->transform().SetPosition(transform().position() + Vec3(0.5f * x, 2.0f, 0.5f * z));
        }
        // Sent after placement, so a handler finds the item in position. The argument is the
        // agent's controller, and Optional lets items without a handler be spawned too.
        Messages::Send(*clone, "OnItemSpawned", MessageArg(static_cast<const Component*>(&fsm)), Receiver::Optional);
    }
}

void BaseState::ChangeVariables(Novras& fsm)
{
    for (const Variable& change : variables)
    {
        // The index comes from level data and may not fit this agent's list; a bad entry is
        // skipped and the remaining changes still apply.
        if (change.selectedIndex < 0 || change.selectedIndex >= static_cast<int>(fsm.userVariables.size()))
        {
            Log::Warning("State '" + name + "' on '" + gameObject().name + "': variable change " +
                         std::to_string(change.selectedIndex) + " names no user variable of the agent");
            continue;
        }
        NovraVariable& variable = fsm.userVariables[static_cast<size_t>(change.selectedIndex)];
        float old = 0.0f;
        switch (change.changeVariableMode)
        {
        case ChangeVariableMode::ChangeTo:
            // Only exactly 1 becomes "True"; 0.5 or 2 gives "False".
            if (variable.IsBoolean())
                variable.value = change.changingValue == 1.0f ? "True" : "False";
            else
                variable.value = FormatNumber(change.changingValue);
            break;
        case ChangeVariableMode::IncreaseBy:
            // Values are kept as text, so arithmetic means parse, add and format: "3" increased by
            // 2 is stored as the text for 5.
            NovraVariable::ParseFloat(variable.value, old);
            variable.value = FormatNumber(old + change.changingValue);
            break;
        case ChangeVariableMode::DecreaseBy:
            NovraVariable::ParseFloat(variable.value, old);
            variable.value = FormatNumber(old - change.changingValue);
            break;
        }
    }
}

void BaseState::Sound::Describe(TypeBuilder<Sound>& type)
{
    type.Field("audioClip", &Sound::audioClip)
        .Field("audioVolume", &Sound::audioVolume)
        .Field("audioPitch", &Sound::audioPitch)
        .Field("audioPitchRandomness", &Sound::audioPitchRandomness)
        .Field("loopAudio", &Sound::loopAudio);
}

void BaseState::Variable::Describe(TypeBuilder<Variable>& type)
{
    type.Field("changeVariableMode", &Variable::changeVariableMode)
        .Field("selectedIndex", &Variable::selectedIndex)
        .Field("changingValue", &Variable::changingValue);
}

// deltaTime and lastActionTime are not registered, since each entry sets them afresh.
void BaseState::Describe(TypeBuilder<BaseState>& type)
{
    type.Base<AIComponent>()
        .Field("isEnabled", &BaseState::isEnabled)
        .Field("name", &BaseState::name)
        .Field("triggers", &BaseState::triggers)
        .Field("ownsObjectFinder", &BaseState::ownsObjectFinder)
        .Field("objectFinder", &BaseState::objectFinder)
        .Field("movementSpeed", &BaseState::movementSpeed)
        .Field("rotationSpeed", &BaseState::rotationSpeed)
        .Field("animationStatesComponent", &BaseState::animationStatesComponent)
        .Field("animationStates", &BaseState::animationStates)
        .Field("sounds", &BaseState::sounds)
        .Field("spawnItemsOnStateEnter", &BaseState::spawnItemsOnStateEnter)
        .Field("itemSpawnMode", &BaseState::itemSpawnMode)
        .Field("itemSpawnPoint", &BaseState::itemSpawnPoint)
        .Field("itemSpawnTfm", &BaseState::itemSpawnTfm)
        .Field("exactPosition", &BaseState::exactPosition)
        .Field("totalAmount", &BaseState::totalAmount)
        .Field("spawnableItems", &BaseState::spawnableItems)
        .Field("variables", &BaseState::variables);
}
} // namespace ft
