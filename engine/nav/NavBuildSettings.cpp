/*
 * Pairs members of NavBuildSettings with text names on a TypeBuilder, in one chained call.
 */
#include "engine/nav/NavBuildSettings.h"

#include "engine/reflect/TypeRegistry.h"

namespace ft
{
// The names are plain strings apart from the members, so renaming a member leaves its registered
// name unchanged, while editing a string changes it. A new setting needs its own entry here. If it
// affects the bake it also needs a line in NavBakeCache's MakeKey, which lists its fields by hand
// and does not use this description.
void NavBuildSettings::Describe(TypeBuilder<NavBuildSettings>& type)
{
    type.Field("cellSize", &NavBuildSettings::cellSize)
        .Field("cellHeight", &NavBuildSettings::cellHeight)
        .Field("agentHeight", &NavBuildSettings::agentHeight)
        .Field("agentRadius", &NavBuildSettings::agentRadius)
        .Field("maxClimb", &NavBuildSettings::maxClimb)
        .Field("maxSlope", &NavBuildSettings::maxSlope)
        .Field("regionMinSize", &NavBuildSettings::regionMinSize)
        .Field("regionMergeSize", &NavBuildSettings::regionMergeSize)
        .Field("edgeMaxLength", &NavBuildSettings::edgeMaxLength)
        .Field("edgeMaxError", &NavBuildSettings::edgeMaxError)
        .Field("vertsPerPoly", &NavBuildSettings::vertsPerPoly)
        .Field("detailSampleDistance", &NavBuildSettings::detailSampleDistance)
        .Field("detailSampleMaxError", &NavBuildSettings::detailSampleMaxError)
        .Field("partitioning", &NavBuildSettings::partitioning)
        .Field("filterLowHangingObstacles", &NavBuildSettings::filterLowHangingObstacles)
        .Field("filterLedgeSpans", &NavBuildSettings::filterLedgeSpans)
        .Field("filterWalkableLowHeightSpans", &NavBuildSettings::filterWalkableLowHeightSpans)
        .Field("tileSize", &NavBuildSettings::tileSize)
        .Field("queryExtents", &NavBuildSettings::queryExtents);
}
} // namespace ft
