#pragma once
// Merges the meshes of an object's children into one mesh on the object itself (one draw instead
// of many, one collider instead of many) and can undo it. The children that gave their mesh are
// switched off while combined. Levels call EnableMeshNewCollider and DisableMesh by name.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

#include <vector>

namespace ft
{
class MeshFilter;
class MeshRenderer;

class CombineMeshes : public Component
{
public:
    /// The object's own mesh holder, found on start.
    ComponentRef<MeshFilter> myMeshFilter;
    /// The mesh filters found at the last combine, the object's own first.
    std::vector<ComponentRef<MeshFilter>> meshFilters;

    /// Merges the children's meshes into the object's own and gives it a mesh collider.
    void EnableMeshNewCollider();
    /// Switches the children back on and drops the combined mesh, its material and the collider.
    void DisableMesh();

    void OnStart() override;
    static void Describe(TypeBuilder<CombineMeshes>& type);

private:
    /// Finds the object's own filter and renderer, adding them when the object has none.
    void FindOwnParts(bool addMissing);
    /// Logs why, and that the component goes, and removes it at once.
    void RemoveSelf(const char* error);

    Mat4 rootWorldToLocal{0.0f};
    ComponentRef<MeshRenderer> myRenderer;
};
} // namespace ft
