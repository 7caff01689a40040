#pragma once
// Finds the targets of an agent (objects by tag, "Player" by default) and caches their transforms
// until its cache point comes round. One finder is normally shared by an agent, its states and its
// triggers, so one search serves them all.
#include "ai/core/CachePoint.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/InlineVector.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace ft
{
class Scene;
class GameObject;
class Transform;

class TaggedObjectFinder
{
public:
    /// A game has one player or a few: the usual list lives inside the finder.
    using TransformList = InlineVector<TransformRef, 1>;

    TaggedObjectFinder() = default;
    TaggedObjectFinder(const TaggedObjectFinder&) = default;
    TaggedObjectFinder& operator=(const TaggedObjectFinder&) = default;
    virtual ~TaggedObjectFinder() = default;

    // What every query of every frame reads comes first: with the vtable pointer, one cache line.
    /// When the cache is rebuilt. Level data.
    CachePoint cachePoint = CachePoint::Awake;
    /// This finder keeps its own tag list and is not replaced by its owner's finder. Level data.
    bool useCustomTags = false;

private:
    TransformList taggedTransforms;
    // The list is checked again only after something was destroyed or re-tagged somewhere: both
    // counts only grow, so their sum moves whenever either does.
    uint64_t checkedChanges = 0;
    static uint64_t Changes();

public:
    /// Tags searched, in order. Level data.
    std::vector<std::string> tags{"Player"};

    /// A new finder with default settings, from the scene pools (agents read it every frame).
    static std::shared_ptr<TaggedObjectFinder> Create();

    /// The scene searched; owners bind their finder when they are created.
    void Bind(Scene& scene) { boundScene = &scene; }
    bool IsBound() const { return boundScene != nullptr; }

    /// Rebuilds the cache when `potentialCachePoint` is this finder's cache point.
    virtual void CacheTransforms(CachePoint potentialCachePoint);
    /// Rebuilds the cache now, whatever the cache point.
    void CacheTransforms();

    /// The cached targets, without destroyed or re-tagged entries. The list belongs to the finder.
    const TransformList& GetTransforms();

    static void Describe(TypeBuilder<TaggedObjectFinder>& type);

protected:
    /// Appends every active object carrying `tag`, in the scene's order.
    virtual void GetGameObjectsWithTag(const std::string& tag, std::vector<GameObject*>& out) const;

private:
    void Rebuild();
    void DropDestroyed();
    void DropRetagged();

    Scene* boundScene = nullptr;
};

/// A component's finder is written to level data as its settings; reading fills the component's own finder.
template <> struct FieldCodec<std::shared_ptr<TaggedObjectFinder>>
{
    static std::string TypeName() { return "TaggedObjectFinder"; }
    static nlohmann::json Write(const std::shared_ptr<TaggedObjectFinder>& v, SaveContext& ctx);
    static void Read(std::shared_ptr<TaggedObjectFinder>& v, const nlohmann::json& j, LoadContext& ctx);
};
} // namespace ft
