/*
 * Saves repeated navigation bakes by keeping finished meshes as raw Detour tiles, filed under the
 * bytes of the inputs that made them. MakeKey turns the inputs into such a key; Store and Find
 * keep copies in a process-wide list, while WriteStored and LoadStored do the same with a file
 * that can hold several bakes. On both ways back the tiles are copied into a new dtNavMesh that
 * owns them, so a caller's mesh shares no memory with the cache. The list, its counters and the
 * table of written records are statics without a lock, so calls must not overlap between threads.
 * SetEnabled governs only the list in memory, not the files.
 */
#include "engine/nav/NavBakeCache.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <type_traits>

namespace ft::NavBakeCache
{
namespace
{
constexpr size_t capacity = 8;

// The params are kept with the tiles because a new mesh must be initialised with the same origin,
// tile size and limits before it can take them.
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

// Appends values as their bytes in memory, in the machine's own byte order. It holds a reference,
// so the vector must outlive it.
struct Writer
{
    std::vector<uint8_t>& out;
    template <typename T> void Put(const T& v)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        out.insert(out.end(), p, p + sizeof(T));
    }
    // Chosen over the template for a Vec3, so exactly three floats are written whatever the
    // struct's layout.
    void Put(const Vec3& v)
    {
        Put(v.x);
        Put(v.y);
        Put(v.z);
    }
};

// Folds in one byte at a time, so order matters, and overflow simply wraps. It serves as the quick
// test between keys and as the check sum of stored files; changing it makes existing files fail
// that check.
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

// Copies everything but the mesh, which each caller handles itself. A new field in NavBuildResult
// must be added here, and in Record and ReadMesh, or it comes back with its default value.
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

// Writes a count before every list, so that data cannot slide from one list into the next and
// still give the same bytes. Any new input that changes the bake must be written here too, or a
// changed level would match an old mesh.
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
    w.Put(static_cast<uint64_t>(sources.size())); // fixed width: the same key on 32-bit (browser) builds
    for (const NavSourceMesh& m : sources)
    {
        w.Put(static_cast<uint64_t>(m.vertices.size()));
        for (const Vec3& v : m.vertices)
            w.Put(v);
        w.Put(static_cast<uint64_t>(m.indices.size()));
        const auto* ip = reinterpret_cast<const uint8_t*>(m.indices.data());
        // Plain 32-bit indices have no padding between them, so they are copied in one go.
        key.bytes.insert(key.bytes.end(), ip, ip + m.indices.size() * sizeof(uint32_t));
        // The matrix is part of the key, so moving an object counts as a change even when its
        // triangles stay the same.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                w.Put(m.localToWorld[c][r]);
        w.Put(static_cast<uint8_t>(m.walkable));
    }
    w.Put(static_cast<uint64_t>(connections.size()));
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

// Compares the hash first because it is cheap, then all the bytes, so two inputs with the same
// hash are never mixed up. `out` is written only once the whole mesh has been rebuilt.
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
            // DT_TILE_FREE_DATA makes the mesh release this block with dtFree, so it must come
            // from dtAlloc. Each hit needs its own copy, since Detour writes links into the tile
            // data.
            auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
            if (!data)
                return false;
            std::memcpy(data, tile.data(), tile.size());
            if (dtStatusFailed(mesh->addTile(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA, 0, nullptr)))
            {
                // A tile that was refused still belongs to the caller; the ones already added go
                // with the mesh.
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
    // The const reference matters: Detour's public getTile is the const one, and the other
    // overload is private.
    const dtNavMesh& nav = *result.mesh;
    for (int i = 0; i < nav.getMaxTiles(); ++i)
    {
        // The array has a slot for every possible tile, and unused slots have no header.
        const dtMeshTile* tile = nav.getTile(i);
        if (!tile || !tile->header || !tile->data || tile->dataSize <= 0)
            continue;
        e.tiles.emplace_back(tile->data, tile->data + tile->dataSize);
    }
    CopyFigures(result, e.figures);
    // An equal key is removed and added again at the back, so it counts as the newest. Find does
    // not reorder, so age means time since storing, not since last use.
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

// Switching off also drops the kept bakes, so switching on again starts with an empty list. The
// counters stay as they are.
void SetEnabled(bool on)
{
    Cache().enabled = on;
    if (!on)
        Cache().entries.clear();
}
bool IsEnabled() { return Cache().enabled; }

// Resets the list and both counters but leaves the enabled flag alone.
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

// ---- Meshes stored beside their levels --------------------------------------------------------

namespace ft::NavBakeCache
{
namespace
{
constexpr char magic[8] = {'F', 'T', 'N', 'A', 'V', 'M', 'S', 'H'};
// Raise this when the layout written by Record or WriteStored changes; files with another number
// are then reported as OutOfDate instead of being misread.
constexpr uint32_t storedVersion = 1;
// A stored file larger than this is not one of ours.
constexpr std::uintmax_t largestStored = 64ull * 1024 * 1024;

// Only a flag for callers to ask about through WriteStoredOn; WriteStored itself does not look at
// it.
bool writeStored = false;

// The first read past the end clears `ok`, and from then on Get returns zeros without moving.
// Callers can so read a run of fields and check once. `at` must never pass in.size(), or the
// unsigned subtraction would wrap.
struct Reader
{
    const std::vector<uint8_t>& in;
    size_t at = 0;
    bool ok = true;
    template <typename T> T Get()
    {
        static_assert(std::is_trivially_copyable_v<T>);
        T v{};
        if (!ok || in.size() - at < sizeof(T))
        {
            ok = false;
            return v;
        }
        std::memcpy(&v, in.data() + at, sizeof(T));
        at += sizeof(T);
        return v;
    }
    Vec3 GetVec3()
    {
        // These initialisers run from left to right, so the floats are read in the order Writer
        // put them.
        const float x = Get<float>(), y = Get<float>(), z = Get<float>();
        return {x, y, z};
    }
    bool Bytes(size_t n, std::vector<uint8_t>& out)
    {
        // The length is checked before anything is allocated, so a wild size in a file costs
        // nothing.
        if (!ok || in.size() - at < n)
            return ok = false;
        out.assign(in.begin() + static_cast<std::ptrdiff_t>(at), in.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
        return true;
    }
};
} // namespace

std::string StoredPathFor(const std::string& levelFile)
{
    std::filesystem::path p(levelFile);
    // The level must exist on disk and end in exactly ".json"; the comparison is case-sensitive.
    if (levelFile.empty() || p.extension() != ".json" || !std::filesystem::is_regular_file(p))
        return "";
    return p.replace_extension(".navmesh").string();
}

void SetWriteStored(bool on) { writeStored = on; }
bool WriteStoredOn() { return writeStored; }

namespace
{
// One bake: its key and its mesh. A level that bakes more than once at start (a course built, then
// baked again) keeps every one of them in its file.
std::vector<uint8_t> Record(const Key& key, const NavBuildResult& result)
{
    // The order of fields here is the file format: LoadStored reads the hash, key size and key,
    // and ReadMesh the rest in the same order. The result must have a mesh.
    std::vector<uint8_t> bytes;
    Writer w{bytes};
    w.Put(key.hash);
    w.Put(static_cast<uint64_t>(key.bytes.size()));
    bytes.insert(bytes.end(), key.bytes.begin(), key.bytes.end());
    const dtNavMeshParams params = *result.mesh->getParams();
    for (float f : params.orig)
        w.Put(f);
    w.Put(params.tileWidth);
    w.Put(params.tileHeight);
    w.Put(params.maxTiles);
    w.Put(params.maxPolys);
    w.Put(result.triangleCount);
    w.Put(result.tileCount);
    w.Put(result.polygonCount);
    w.Put(result.offMeshConnectionCount);
    w.Put(result.bounds.center);
    w.Put(result.bounds.extents);
    w.Put(result.surfaceLift);
    const dtNavMesh& nav = *result.mesh;
    // Gathered first because their number is written ahead of them.
    std::vector<const dtMeshTile*> tiles;
    for (int i = 0; i < nav.getMaxTiles(); ++i)
        if (const dtMeshTile* t = nav.getTile(i); t && t->header && t->data && t->dataSize > 0)
            tiles.push_back(t);
    w.Put(static_cast<uint32_t>(tiles.size()));
    for (const dtMeshTile* t : tiles)
    {
        w.Put(static_cast<uint32_t>(t->dataSize));
        bytes.insert(bytes.end(), t->data, t->data + t->dataSize);
    }
    return bytes;
}

// What this run has stored per file, so a second bake of the same level adds to its file.
struct Written
{
    Key key;
    std::vector<uint8_t> record;
};
std::vector<std::pair<std::string, std::vector<Written>>>& WrittenFiles()
{
    static std::vector<std::pair<std::string, std::vector<Written>>> files;
    return files;
}

// The rest of a record after its key: the mesh.
Stored ReadMesh(Reader& r, NavBuildResult& out)
{
    dtNavMeshParams params{};
    for (float& f : params.orig)
        f = r.Get<float>();
    params.tileWidth = r.Get<float>();
    params.tileHeight = r.Get<float>();
    params.maxTiles = r.Get<int>();
    params.maxPolys = r.Get<int>();
    NavBuildResult result;
    result.triangleCount = r.Get<int>();
    result.tileCount = r.Get<int>();
    result.polygonCount = r.Get<int>();
    result.offMeshConnectionCount = r.Get<int>();
    result.bounds.center = r.GetVec3();
    result.bounds.extents = r.GetVec3();
    result.surfaceLift = r.Get<float>();
    const uint32_t tileCount = r.Get<uint32_t>();
    // One check covers all the reads above. maxTiles is known to be positive before the cast, so a
    // negative value cannot turn into a huge limit.
    if (!r.ok || params.maxTiles <= 0 || tileCount > static_cast<uint32_t>(params.maxTiles))
        return Stored::Damaged;
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params)))
        return Stored::Damaged;
    std::vector<uint8_t> tile;
    for (uint32_t i = 0; i < tileCount; ++i)
    {
        const uint32_t n = r.Get<uint32_t>();
        if (!r.ok || n == 0 || !r.Bytes(n, tile))
            return Stored::Damaged;
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(n), DT_ALLOC_PERM));
        if (!data)
            return Stored::Damaged;
        std::memcpy(data, tile.data(), n);
        // Detour checks the tile's own magic and version before taking it.
        if (dtStatusFailed(mesh->addTile(data, static_cast<int>(n), DT_TILE_FREE_DATA, 0, nullptr)))
        {
            dtFree(data);
            return Stored::Damaged;
        }
    }
    // Reached only when every tile was taken, so a damaged record leaves `out` as it was.
    out = std::move(result);
    out.mesh = std::move(mesh);
    return Stored::Taken;
}
} // namespace

bool WriteStored(const std::string& path, const Key& key, const NavBuildResult& result, std::string& error)
{
    if (!result.mesh)
    {
        error = "no mesh to store";
        return false;
    }
    // The file is rebuilt from the records of this run alone; what an earlier run left in it is
    // replaced, not merged.
    auto& files = WrittenFiles();
    auto file = std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.first == path; });
    if (file == files.end())
        file = files.insert(files.end(), {path, {}});
    std::vector<Written>& records = file->second;
    // A bake with the same inputs replaces its record, so a key appears once per file.
    auto same = std::find_if(records.begin(), records.end(), [&](const Written& w) { return w.key.bytes == key.bytes; });
    if (same == records.end())
        records.push_back({key, Record(key, result)});
    else
        same->record = Record(key, result);

    // Layout: magic, version, record count, then each record with its size in front, and last the
    // check sum.
    std::vector<uint8_t> bytes;
    Writer w{bytes};
    bytes.insert(bytes.end(), std::begin(magic), std::end(magic));
    w.Put(storedVersion);
    w.Put(static_cast<uint32_t>(records.size()));
    for (const Written& r : records)
    {
        w.Put(static_cast<uint64_t>(r.record.size()));
        bytes.insert(bytes.end(), r.record.begin(), r.record.end());
    }
    // The argument is worked out before Put appends it, so the sum covers everything in front of
    // it and not itself.
    w.Put(Fnv1a(bytes));

    // Placed in the same folder, so the rename stays within one file system.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        // Tested after close, because buffered data may only fail to reach the disk at that point.
        if (!out)
        {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            error = "could not write " + temporary;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec)
    {
        std::filesystem::remove(temporary, ec);
        error = "could not put " + path + " in place";
        return false;
    }
    return true;
}

// Checks go from cheap to costly: size, check sum, version, then each record's key. Only the
// matching record has its mesh rebuilt.
Stored LoadStored(const std::string& path, const Key& key, NavBuildResult& out)
{
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return Stored::None;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // The smallest accepted file is 16 bytes, magic plus check sum, so the subtraction below
    // cannot wrap. The upper limit is applied before the buffer is allocated.
    if (ec || size > largestStored || size < sizeof(magic) + sizeof(uint64_t))
        return Stored::Damaged;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    {
        std::ifstream in(path, std::ios::binary);
        if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
            return Stored::Damaged;
    }
    uint64_t sum = 0;
    std::memcpy(&sum, bytes.data() + bytes.size() - sizeof(sum), sizeof(sum));
    // The sum is cut off first, so that the hash runs over the same bytes as when the file was
    // written.
    bytes.resize(bytes.size() - sizeof(sum));
    if (std::memcmp(bytes.data(), magic, sizeof(magic)) != 0 || Fnv1a(bytes) != sum)
        return Stored::Damaged;
    Reader r{bytes, sizeof(magic)};
    if (r.Get<uint32_t>() != storedVersion)
        return Stored::OutOfDate;
    const uint32_t count = r.Get<uint32_t>();
    for (uint32_t i = 0; i < count && r.ok; ++i)
    {
        const uint64_t recordSize = r.Get<uint64_t>();
        // Compared with what is left, not by adding to r.at, since a huge size could overflow the
        // sum.
        if (!r.ok || recordSize > bytes.size() - r.at)
            return Stored::Damaged;
        const size_t end = r.at + static_cast<size_t>(recordSize);
        const uint64_t hash = r.Get<uint64_t>();
        const uint64_t keySize = r.Get<uint64_t>();
        if (!r.ok || keySize > end - r.at)
            return Stored::Damaged;
        // The sizes must be equal before memcmp runs, which keeps it inside this record.
        const bool match = hash == key.hash && keySize == key.bytes.size() &&
                           std::memcmp(bytes.data() + r.at, key.bytes.data(), key.bytes.size()) == 0;
        r.at += static_cast<size_t>(keySize);
        if (!match)
        {
            // Jumps over the mesh of another bake without parsing it.
            r.at = end;
            continue;
        }
        const Stored got = ReadMesh(r, out);
        // A mesh that ends before or after its record's end does not fit the stated size, so the
        // result already handed over is emptied again.
        if (got == Stored::Taken && r.at != end)
        {
            out = NavBuildResult{};
            return Stored::Damaged;
        }
        return got;
    }
    // An intact file without a match, even one with no records, holds other inputs and is
    // OutOfDate; running out of bytes means Damaged.
    return r.ok ? Stored::OutOfDate : Stored::Damaged;
}
} // namespace ft::NavBakeCache
