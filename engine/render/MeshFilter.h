#pragma once
// Holds the mesh that the object's mesh renderer draws (and that a mesh collider may take).
#include "engine/scene/Component.h"

#include <memory>

namespace ft {
class Mesh;

class MeshFilter : public Component
{
public:
    /// A primitive name ("cube"), a mesh asset, or a mesh made in code. Level data.
    std::shared_ptr<Mesh> mesh;

    static void Describe(TypeBuilder<MeshFilter>& type);
};
} // namespace ft
