/*
 * Copies one template block to a fixed table of poses when the component starts, then asks the
 * baker to rebuild the navigation mesh. The bake comes last so that the new blocks stand when the
 * mesh is made. Without a template no block is built, without a parent the copies go to the
 * scene's root, and without a baker the mesh stays as it is.
 */
#include "presentation/SceneGenerator.h"

#include "ai/behaviours/NavMeshBaker.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace ft
{
namespace
{
// The pose of one block in world space. The table below may not have more rows than blockCount, or
// it does not compile; with fewer, the last poses are filled with default values.
struct Placement
{
    Vec3 position;
    Vec3 euler; // degrees, applied x, y, z
};

// Two entry ramps, a row of six upright blocks, two ramps onto it and one to the top.
constexpr Placement course[SceneGenerator::blockCount] = {
    {{-10.0f, 0.8f, 0.0f}, {60.0f, 0.0f, 0.0f}}, {{10.0f, 0.8f, 0.0f}, {60.0f, 0.0f, 0.0f}},
    {{-10.0f, 2.0f, 4.5f}, {90.0f, 0.0f, 0.0f}}, {{-6.0f, 2.0f, 4.5f}, {90.0f, 0.0f, 0.0f}},
    {{-2.0f, 2.0f, 4.5f}, {90.0f, 0.0f, 0.0f}},  {{2.0f, 2.0f, 4.5f}, {90.0f, 0.0f, 0.0f}},
    {{6.0f, 2.0f, 4.5f}, {90.0f, 0.0f, 0.0f}},   {{10.0f, 2.0f, 4.5f}, {90.0f, 0.0f, 0.0f}},
    {{-2.0f, 3.3f, 9.4f}, {60.0f, 0.0f, 0.0f}},  {{2.0f, 3.3f, 9.4f}, {60.0f, 0.0f, 0.0f}},
    {{0.0f, 5.8f, 13.7f}, {60.0f, 0.0f, 0.0f}},
};
} // namespace

void SceneGenerator::OnStart()
{
    const GameObject* block = sceneBlock.get();
    if (!block)
        Log::Warning("SceneGenerator on \"" + gameObject().name + "\": sceneBlock is not set; no blocks are built");
    Transform* parent = terrain.get();
    // A missing parent is reported only when there is a block to copy, since otherwise nothing
    // would be parented.
    if (block && !parent)
        Log::Warning("SceneGenerator on \"" + gameObject().name +
                     "\": terrain is not set; the blocks are built at the scene's root");
    if (block)
        for (const Placement& p : course)
            if (GameObject* copy = scene().Instantiate(*block, p.position, math::FromEuler(p.euler), parent))
            {
                // Placed in world space whatever the parent's pose.
                copy->transform().SetPositionAndRotation(p.position, math::FromEuler(p.euler));
                // The template is kept inactive, so each copy is switched on here, once its final
                // pose is set.
                copy->SetActive(true);
            }
    // Runs even when no block was built, so the mesh is still rebuilt from what the level holds.
    if (NavMeshBaker* b = baker.get())
        b->Bake();
    else
        Log::Warning("SceneGenerator on \"" + gameObject().name + "\": baker is not set; the mesh is not rebuilt");
}

void SceneGenerator::Describe(TypeBuilder<SceneGenerator>& type)
{
    type.Field("baker", &SceneGenerator::baker)
        .Field("sceneBlock", &SceneGenerator::sceneBlock)
        .Field("terrain", &SceneGenerator::terrain);
}
} // namespace ft
