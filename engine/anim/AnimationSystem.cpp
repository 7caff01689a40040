/*
 * Holds two lists of raw pointers, clip players and animators, and steps each entry once per
 * AfterUpdate. Nothing here owns them, so an entry must be removed before it is destroyed.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"

#include <algorithm>

namespace ft
{
void AnimationSystem::Add(ClipPlayer* player)
{
    // A second entry for the same player would advance it twice per frame.
    if (std::find(players.begin(), players.end(), player) == players.end())
        players.push_back(player);
}
void AnimationSystem::Remove(ClipPlayer* player) { std::erase(players, player); }
void AnimationSystem::Add(Animator* animator)
{
    if (std::find(animators.begin(), animators.end(), animator) == animators.end())
        animators.push_back(animator);
}
void AnimationSystem::Remove(Animator* animator) { std::erase(animators, animator); }

void AnimationSystem::AfterUpdate(float dt)
{
    // Advancing calls no game code, so the lists cannot change underneath.
    for (ClipPlayer* p : players)
        p->Advance(dt);
    for (Animator* a : animators)
        a->Advance(dt);
}
} // namespace ft
