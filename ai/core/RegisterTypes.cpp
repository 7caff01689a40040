/*
 * Enters the AI module's types in the reflection registry in one pass: enums first, then plain
 * records, then components. Enums and records go in under a name or a list of names alone, while a
 * component also carries the module name. The names are string literals, independent of the C++
 * identifiers, so renaming a class leaves its registered name as it was until the literal is
 * changed too.
 */
#include "ai/core/RegisterTypes.h"

#include "ai/core/AIAnimationState.h"
#include "ai/core/AIAnimationStates.h"
#include "ai/core/AIComponent.h"
#include "ai/core/BaseState.h"
#include "ai/core/BaseTrigger.h"
#include "ai/core/ChangeState.h"
#include "ai/core/CharacterAnimator.h"
#include "ai/core/CooldownableState.h"
#include "ai/core/FleeState.h"
#include "ai/core/Framework.h"
#include "ai/core/IdleState.h"
#include "ai/core/KinemoAnimation.h"
#include "ai/core/Novras.h"
#include "ai/core/NovraVariable.h"
#include "ai/core/PatrolState.h"
#include "ai/core/SeekState.h"
#include "ai/core/StateSkeleton.h"
#include "ai/core/StepBackState.h"
#include "ai/core/TaggedObjectFinder.h"
#include "ai/core/TriggerSkeleton.h"
#include "ai/core/WanderState.h"
#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void RegisterAiCoreTypes(TypeRegistry& registry)
{
    const std::string module(aiModule);

    registry.Enum<CachePoint>({"Awake", "StateChanged", "EveryFrame"});
    registry.Enum<NovraVariable::VarType>({"Float", "Integer", "Boolean"});
    registry.Enum<BaseState::ItemSpawnMode>({"AIPosition", "SpawnPoint", "Transform"});
    registry.Enum<BaseState::ChangeVariableMode>({"ChangeTo", "IncreaseBy", "DecreaseBy"});
    registry.Enum<AIAnimationStates::AnimationType>({"Auto", "Kinemo", "Legacy", "TwoD"});
    // Only position ties a string to its enumerator: PatrolMode declares Loop second, so "Loop"
    // must stand second here. Inserting or reordering enumerators in the header calls for the same
    // change in this list.
    registry.Enum<PatrolState::PatrolMode>({"Once", "Loop", "PingPong", "Random"});
    registry.Enum<PatrolState::ContinuePatrolMode>(
        {"Reset", "ContinuePrevious", "NearestNode", "NearestNextNode", "Random"});
    registry.Enum<FleeState::FleeMode>(
        {"NearestTaggedObject", "FixedTarget", "Direction", "AwayFromNearestTaggedObject"});

    // These are values held inside other objects, not components, so they get no module. A nested
    // type carries its owner's name before a dot.
    registry.Record<NovraVariable>("NovraVariable");
    registry.Record<TaggedObjectFinder>("TaggedObjectFinder");
    registry.Record<BaseState::Sound>("BaseState.Sound");
    registry.Record<BaseState::Variable>("BaseState.Variable");

    registry.Add<AIComponent>("AIComponent", module);
    registry.Add<Novras>("Novras", module);
    registry.Add<BaseState>("BaseState", module);
    registry.Add<CooldownableState>("CooldownableState", module);
    registry.Add<HitReactionState>("HitReactionState", module);
    registry.Add<ChangeState>("ChangeState", module);
    registry.Add<StateSkeleton>("StateSkeleton", module);
    registry.Add<IdleState>("IdleState", module);
    // BaseState is already entered at this point, ahead of the states that name it as their base
    // in Describe.
    registry.Add<PatrolState>("PatrolState", module);
    registry.Add<SeekState>("SeekState", module);
    registry.Add<FleeState>("FleeState", module);
    registry.Add<WanderState>("WanderState", module);
    registry.Add<StepBackState>("StepBackState", module);
    registry.Add<BaseTrigger>("BaseTrigger", module);
    registry.Add<TriggerSkeleton>("TriggerSkeleton", module);
    registry.Add<AIAnimationState>("AIAnimationState", module);
    registry.Add<AIAnimationStates>("AIAnimationStates", module);
    registry.Add<CharacterAnimator>("CharacterAnimator", module);
    registry.Add<KinemoAnimation>("KinemoAnimation", module);
}
} // namespace ft
