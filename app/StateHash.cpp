/*
 * Folds chosen game state into one running FNV-1a hash at the end of each frame. EndFrame feeds in
 * the frame number, the agents, the player, the mission managers and the random source. Each byte
 * works on the hash left by the one before, so the order of calls and of the objects found counts
 * as much as the values.
 */
#include "app/StateHash.h"

#include "ai/core/BaseState.h"
#include "ai/core/Novras.h"
#include "engine/app/Engine.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "game/mission/GameManager.h"
#include "player/Velmor.h"

#include <cstdio>

namespace ft
{
void StateHash::Mix(const void* data, size_t size)
{
    // Bytes are taken as they lie in memory, so hashes compare only between builds with the same
    // type sizes and byte order.
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
    {
        hash ^= bytes[i];
        hash *= 1099511628211ull; // FNV-1a prime
    }
}

void StateHash::MixText(const std::string& text)
{
    // The length goes first so neighbouring texts cannot run together: "ab" then "c" differs from
    // "a" then "bc".
    MixValue(text.size());
    Mix(text.data(), text.size());
}

void StateHash::EndFrame()
{
    ++frames;
    MixValue(engine().time.frameCount);
    if (!engine().HasScene())
        return;
    Scene& scene = engine().scene();
    // Float bits exactly: a run that differs in the last bit is a different run.
    auto mixTransform = [this](const Transform& t) {
        const Vec3 p = t.position();
        const Quat q = t.rotation();
        // Seven floats side by side, so no padding bytes reach the hash.
        const float values[] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
        Mix(values, sizeof values);
    };
    for (Novras* agent : scene.FindObjectsOfType<Novras>())
    {
        MixText(agent->gameObject().name);
        mixTransform(agent->transform());
        const BaseState* state = agent->currentState();
        MixText(state ? state->name : std::string());
    }
    for (Velmor* player : scene.FindObjectsOfType<Velmor>())
        mixTransform(player->transform());
    for (GameManager* manager : scene.FindObjectsOfType<GameManager>(true))
    {
        MixValue(manager->towersDeactivated);
        MixValue(manager->HasWon());
        MixValue(manager->IsGameOver());
    }
    // An extra random draw shows here even before it has moved anything.
    const Random::State random = Random::GetState();
    MixValue(random.state);
    MixValue(random.inc);
}

std::string StateHash::Line() const
{
    char text[40];
    std::snprintf(text, sizeof text, "state-hash: %016llx", static_cast<unsigned long long>(hash));
    return text;
}
} // namespace ft
