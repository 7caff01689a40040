#pragma once
// How a navigation mesh is baked: the walking agent's size and the voxel resolution of the bake.
// Sizes are in metres and degrees; the region and edge values are in cells, as level designers
// know them from other Recast tools (regionMinSize 8 means an 8 x 8 cell island is the smallest kept).
#include "engine/math/Math.h"

namespace ft
{
template <typename T> class TypeBuilder;

struct NavBuildSettings
{
    enum class Partitioning
    {
        Watershed,
        Monotone,
        Layers
    };

    /// Horizontal voxel size, metres. Smaller is more exact and slower to bake.
    float cellSize = 0.2f;
    /// Vertical voxel size, metres.
    float cellHeight = 0.2f;
    /// Height of the walking agent, metres: spots with less head room are not walkable.
    float agentHeight = 2.0f;
    /// Radius of the walking agent, metres: the walkable area keeps this far from walls.
    float agentRadius = 0.5f;
    /// Highest step the agent walks up or down, metres.
    float maxClimb = 0.9f;
    /// Steepest walkable slope, degrees.
    float maxSlope = 45.0f;
    /// Walkable islands smaller than this many cells squared are dropped.
    int regionMinSize = 8;
    /// Regions smaller than this many cells squared are merged into their neighbours.
    int regionMergeSize = 20;
    /// Longest border edge of a polygon, metres (0: no limit).
    float edgeMaxLength = 12.0f;
    /// How far a simplified border may stray from the voxel outline, cells.
    float edgeMaxError = 1.3f;
    /// Most corners of one navigation polygon (3..6).
    int vertsPerPoly = 6;
    /// Height sampling distance of the detail mesh, in cells (0: no height detail).
    float detailSampleDistance = 6.0f;
    /// Largest height error the detail mesh allows, in cell heights.
    float detailSampleMaxError = 1.0f;
    Partitioning partitioning = Partitioning::Watershed;
    /// Let the agent step over low obstacles (up to maxClimb) lying on walkable ground.
    bool filterLowHangingObstacles = false;
    /// Drop spans at ledges with a drop larger than maxClimb.
    bool filterLedgeSpans = false;
    /// Drop spans with less head room than agentHeight.
    bool filterWalkableLowHeightSpans = false;
    /// Tile edge in cells; 0 bakes one tile, or tiles of 256 cells when the level is too large for one.
    int tileSize = 0;
    /// Box half-size, metres, searched around a point to find the mesh below or near it.
    Vec3 queryExtents{2.0f, 4.0f, 2.0f};

    static void Describe(TypeBuilder<NavBuildSettings>& type);
};
} // namespace ft
