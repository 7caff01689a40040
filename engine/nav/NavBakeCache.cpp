#include "engine/nav/NavBakeCache.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <cstring>
#include <deque>
#include <type_traits>

namespace ft::NavBakeCache
{
namespace
{
constexpr size_t capacity = 8;

struct Entry
{
    Key key;
    dtNavMeshParams params{};
    std::vector<std::vector<uint8_t>> tiles;
    NavBuildResult figures; // without its mesh
};

struct Store_
{
    std::deque<Entry> entries; // oldest first
    bool enabled = true;
    int hits = 0;
    int misses = 0;
};

Store_& Cache()
{
    static Store_ store;
    return store;
}

struct Writer
{
    std::vector<uint8_t>& out;
    template <typename T> void Put(const T& v)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        out.insert(out.end(), p, p + sizeof(T));
    }
    void Put(const Vec3& v)
    {
        Put(v.x);
        Put(v.y);
        Put(v.z);
    }
};

uint64_t Fnv1a(const std::vector<uint8_t>& bytes)
{
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes)
    {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

void CopyFigures(const NavBuildResult& from, NavBuildResult& to)
{
    to.error = from.error;
    to.triangleCount = from.triangleCount;
    to.tileCount = from.tileCount;
    to.polygonCount = from.polygonCount;
    to.offMeshConnectionCount = from.offMeshConnectionCount;
    to.bounds = from.bounds;
    to.surfaceLift = from.surfaceLift;
}
} // namespace

Key MakeKey(const NavBuildSettings& s, const std::vector<NavSourceMesh>& sources,
            const std::vector<NavOffMeshConnection>& connections)
{
    Key key;
    Writer w{key.bytes};
    // Field by field: padding bytes inside the structs would make equal inputs differ.
    w.Put(s.cellSize);
    w.Put(s.cellHeight);
    w.Put(s.agentHeight);
    w.Put(s.agentRadius);
    w.Put(s.maxClimb);
    w.Put(s.maxSlope);
    w.Put(s.regionMinSize);
    w.Put(s.regionMergeSize);
    w.Put(s.edgeMaxLength);
    w.Put(s.edgeMaxError);
    w.Put(s.vertsPerPoly);
    w.Put(s.detailSampleDistance);
    w.Put(s.detailSampleMaxError);
    w.Put(static_cast<int>(s.partitioning));
    w.Put(static_cast<uint8_t>(s.filterLowHangingObstacles));
    w.Put(static_cast<uint8_t>(s.filterLedgeSpans));
    w.Put(static_cast<uint8_t>(s.filterWalkableLowHeightSpans));
    w.Put(s.tileSize);
    w.Put(sources.size());
    for (const NavSourceMesh& m : sources)
    {
        w.Put(m.vertices.size());
        for (const Vec3& v : m.vertices)
            w.Put(v);
        w.Put(m.indices.size());
        const auto* ip = reinterpret_cast<const uint8_t*>(m.indices.data());
        key.bytes.insert(key.bytes.end(), ip, ip + m.indices.size() * sizeof(uint32_t));
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                w.Put(m.localToWorld[c][r]);
        w.Put(static_cast<uint8_t>(m.walkable));
    }
    w.Put(connections.size());
    for (const NavOffMeshConnection& c : connections)
    {
        w.Put(c.start);
        w.Put(c.end);
        w.Put(c.radius);
        w.Put(static_cast<uint8_t>(c.bidirectional));
        w.Put(c.userId);
    }
    key.hash = Fnv1a(key.bytes);
    return key;
}

bool Find(const Key& key, NavBuildResult& out)
{
    Store_& store = Cache();
    if (!store.enabled)
        return false;
    for (const Entry& e : store.entries)
    {
        if (e.key.hash != key.hash || e.key.bytes != key.bytes)
            continue;
        NavMeshPtr mesh(dtAllocNavMesh());
        if (!mesh || dtStatusFailed(mesh->init(&e.params)))
            break;
        for (const std::vector<uint8_t>& tile : e.tiles)
        {
            auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
            if (!data)
                return false;
            std::memcpy(data, tile.data(), tile.size());
            if (dtStatusFailed(mesh->addTile(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA, 0, nullptr)))
            {
                dtFree(data);
                return false;
            }
        }
        out = NavBuildResult{};
        CopyFigures(e.figures, out);
        out.mesh = std::move(mesh);
        ++store.hits;
        return true;
    }
    ++store.misses;
    return false;
}

void Store(const Key& key, const NavBuildResult& result)
{
    Store_& store = Cache();
    if (!store.enabled || !result.mesh || !result.error.empty())
        return;
    Entry e;
    e.key = key;
    e.params = *result.mesh->getParams();
    const dtNavMesh& nav = *result.mesh;
    for (int i = 0; i < nav.getMaxTiles(); ++i)
    {
        const dtMeshTile* tile = nav.getTile(i);
        if (!tile || !tile->header || !tile->data || tile->dataSize <= 0)
            continue;
        e.tiles.emplace_back(tile->data, tile->data + tile->dataSize);
    }
    CopyFigures(result, e.figures);
    for (auto it = store.entries.begin(); it != store.entries.end(); ++it)
        if (it->key.hash == key.hash && it->key.bytes == key.bytes)
        {
            store.entries.erase(it);
            break;
        }
    store.entries.push_back(std::move(e));
    while (store.entries.size() > capacity)
        store.entries.pop_front();
}

void SetEnabled(bool on)
{
    Cache().enabled = on;
    if (!on)
        Cache().entries.clear();
}
bool IsEnabled() { return Cache().enabled; }

void Clear()
{
    Store_& store = Cache();
    store.entries.clear();
    store.hits = 0;
    store.misses = 0;
}
int Hits() { return Cache().hits; }
int Misses() { return Cache().misses; }
} // namespace ft::NavBakeCache
