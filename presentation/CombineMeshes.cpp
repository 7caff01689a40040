/*
 * Bakes the meshes below an object into one mesh in that object's local space, then switches the
 * source objects off. EnableMeshNewCollider fills meshFilters, and DisableMesh later reads the
 * same list to know what to switch back on, so a combine has to come first. Calls that find the
 * wrong state end in RemoveSelf, which destroys the component.
 */
#include "presentation/CombineMeshes.h"

#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace ft
{
namespace
{
constexpr const char* alreadyCombined =
    "This object already contains mesh data. (This may occur when adding the Combine script to an existing mesh. "
    "Please take a quick look at the Readme to find out how to use the combine script as intended).";
constexpr const char* nothingToDisable =
    "There is no mesh data to disable. (This may occur when adding the Combine script to an existing mesh. Please "
    "take a quick look at the Readme to find out how to use the combine script as intended.)";
constexpr const char* noChildMeshes = "There are no child meshes to combine.";
} // namespace

void CombineMeshes::OnStart() { FindOwnParts(false); }

// Looks up only the references that are still empty. With addMissing false nothing is created, so
// EnableMeshNewCollider can run its first checks without changing the object.
void CombineMeshes::FindOwnParts(bool addMissing)
{
    if (!myMeshFilter)
        myMeshFilter = GetComponent<MeshFilter>();
    if (!myRenderer)
        myRenderer = GetComponent<MeshRenderer>();
    if (!addMissing)
        return;
    // The merged mesh needs a holder and a renderer of its own on this object.
    if (!myMeshFilter)
        myMeshFilter = &gameObject().AddComponent<MeshFilter>();
    if (!myRenderer)
        myRenderer = &gameObject().AddComponent<MeshRenderer>();
}

// The component is destroyed before this returns, so callers must return straight away and touch
// no member.
void CombineMeshes::RemoveSelf(const char* error)
{
    Log::Error(error);
    Log::Info("Combine script removed.");
    scene().DestroyImmediate(this);
}

void CombineMeshes::EnableMeshNewCollider()
{
    FindOwnParts(false);
    // A mesh already held here would be overwritten by the combined one, so the combine is
    // refused.
    if (const MeshFilter* own = myMeshFilter.get(); own && own->mesh)
    {
        RemoveSelf(alreadyCombined);
        return;
    }
    if (transform().childCount() == 0)
    {
        Log::Info(noChildMeshes);
        return;
    }
    FindOwnParts(true);

    rootWorldToLocal = transform().worldToLocalMatrix();
    meshFilters.clear();
    meshFilters.emplace_back(myMeshFilter.get());
    // The own filter went in first and is skipped here, which keeps index 0 for the object itself
    // and index 1 for the first child filter.
    for (MeshFilter* f : gameObject().GetComponentsInChildren<MeshFilter>())
        if (f != myMeshFilter.get())
            meshFilters.emplace_back(f);
    if (meshFilters.size() < 2)
    {
        // Only the object's own holder: nothing to merge and no material to take.
        meshFilters.clear();
        Log::Info(noChildMeshes);
        return;
    }

    std::vector<CombineInstance> parts;
    parts.reserve(meshFilters.size());
    for (const ComponentRef<MeshFilter>& ref : meshFilters)
    {
        MeshFilter* f = ref.get();
        if (!f || !f->mesh)
            continue; // a filter without a mesh is neither merged nor switched off
        // Takes child vertices to world space, then into this object's space. With this object at
        // x = 10 and a child at x = 12, both unrotated and unscaled, the child's origin lands at x
        // = 2.
        parts.push_back({f->mesh.get(), rootWorldToLocal * f->transform().localToWorldMatrix()});
    }
    // Must run before the combined mesh is assigned: the own filter is in the list too, and only
    // its empty mesh keeps this object from being switched off.
    for (const ComponentRef<MeshFilter>& ref : meshFilters)
        if (MeshFilter* f = ref.get(); f && f->mesh)
            f->gameObject().SetActive(false);

    auto combined = std::make_shared<Mesh>();
    combined->name = gameObject().name + " (combined)";
    combined->CombineMeshes(parts);
    myMeshFilter->mesh = combined;

    // The merged mesh gets one material, that of the first child filter; the other children's
    // materials are not used.
    const MeshFilter* second = meshFilters[1].get();
    const MeshRenderer* source = second ? second->GetComponent<MeshRenderer>() : nullptr;
    myRenderer->SetSharedMaterial(source ? source->sharedMaterial() : nullptr);

    MeshCollider& collider = gameObject().AddComponent<MeshCollider>();
    collider.SetTriangles(combined->vertices(), combined->triangles());
    // Static in this engine means a collider that no rigid body moves: the merged collider is level
    // geometry for physics and for navigation bakes alike.
}

void CombineMeshes::DisableMesh()
{
    if (meshFilters.empty())
    {
        RemoveSelf(nothingToDisable);
        return;
    }
    for (const ComponentRef<MeshFilter>& ref : meshFilters)
        if (MeshFilter* f = ref.get())
            f->gameObject().SetActive(true);
    // Emptying the own filter also lets EnableMeshNewCollider run again, since it refuses a filter
    // that holds a mesh.
    if (MeshFilter* own = myMeshFilter.get())
        own->mesh.reset();
    if (MeshRenderer* renderer = myRenderer.get())
        renderer->SetSharedMaterial(nullptr);
    // The collider combining added, else whichever the object has.
    Collider* collider = GetComponent<MeshCollider>();
    if (!collider)
        collider = GetComponent<Collider>();
    if (collider)
        scene().DestroyImmediate(collider);
}

void CombineMeshes::Describe(TypeBuilder<CombineMeshes>& type)
{
    type.Field("myMeshFilter", &CombineMeshes::myMeshFilter)
        .Field("meshFilters", &CombineMeshes::meshFilters)
        .Handler("EnableMeshNewCollider", &CombineMeshes::EnableMeshNewCollider)
        .Handler("DisableMesh", &CombineMeshes::DisableMesh);
}
} // namespace ft
