/*
 * Exposes the filter's mesh as a field that level data can set.
 */
#include "engine/render/MeshFilter.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Mesh.h"

namespace ft {
void MeshFilter::Describe(TypeBuilder<MeshFilter>& type)
{
    type.Field("mesh", &MeshFilter::mesh);
}
} // namespace ft
