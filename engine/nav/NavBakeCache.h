#pragma once
// Remembers finished bakes by everything they read (settings, source triangles and their matrices,
// off-mesh connections), so that baking unchanged inputs again (a level reloaded, a rebuild that
// found nothing changed, a baker and the first use both asking at start) hands back a copy of the
// mesh instead of running Recast again. Process-wide and small: the last few bakes are kept.
#include "engine/nav/NavMeshBuilder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ft
{
namespace NavBakeCache
{
/// The exact bytes of a bake's inputs: equal keys bake equal meshes.
struct Key
{
    std::vector<uint8_t> bytes;
    uint64_t hash = 0;
};
Key MakeKey(const NavBuildSettings& settings, const std::vector<NavSourceMesh>& sources,
            const std::vector<NavOffMeshConnection>& connections);

/// A copy of the stored bake for `key` (its mesh rebuilt from the stored tiles); false when none is
/// stored or the copy could not be made.
bool Find(const Key& key, NavBuildResult& out);
/// Keeps a copy of a successful bake (one with a mesh) for `key`, dropping the oldest beyond capacity.
void Store(const Key& key, const NavBuildResult& result);

/// Meshes stored on disk beside their level (levels/demo.json -> levels/demo.navmesh), written by
/// `fourtowers --bake`, so that a start pays no bake. A stored mesh carries the exact bytes of its
/// inputs and is taken only when they are all the same.
enum class Stored
{
    Taken,     ///< `out` holds the stored mesh
    None,      ///< no file
    OutOfDate, ///< the level's inputs changed since it was stored
    Damaged,   ///< not a stored mesh, cut short, or its check sum is wrong
};
Stored LoadStored(const std::string& path, const Key& key, NavBuildResult& out);
/// Writes atomically (a temporary file renamed over the old one). False with `error` set otherwise.
bool WriteStored(const std::string& path, const Key& key, const NavBuildResult& result, std::string& error);
/// The stored mesh's path for a level file ("" for none: a level built from text in memory).
std::string StoredPathFor(const std::string& levelFile);
/// While on (`--bake`), every bake runs in full and is written beside its level.
void SetWriteStored(bool on);
bool WriteStoredOn();

/// Off: every bake runs in full (for measuring bakes). On by default.
void SetEnabled(bool on);
bool IsEnabled();
/// Forgets every stored bake.
void Clear();
/// How many bakes were served from the cache, and how many missed it, since the last Clear.
int Hits();
int Misses();
} // namespace NavBakeCache
} // namespace ft
