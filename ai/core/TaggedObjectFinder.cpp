/*
 * Fills a list of transforms by searching the bound scene for each tag, then keeps that list valid
 * between searches. Rebuild alone adds entries; GetTransforms only removes those destroyed or
 * re-tagged since, and skips even that while the global change count stands still. An object that
 * gains a searched tag therefore appears at the next rebuild.
 */
#include "ai/core/TaggedObjectFinder.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace ft
{
std::shared_ptr<TaggedObjectFinder> TaggedObjectFinder::Create()
{
    return std::allocate_shared<TaggedObjectFinder>(PoolAllocator<TaggedObjectFinder>());
}

void TaggedObjectFinder::CacheTransforms(CachePoint potentialCachePoint)
{
    if (potentialCachePoint == cachePoint)
        Rebuild();
}

void TaggedObjectFinder::CacheTransforms() { Rebuild(); }

void TaggedObjectFinder::GetGameObjectsWithTag(const std::string& tag, std::vector<GameObject*>& out) const
{
    // Unbound, the finder finds nothing, and a rebuild leaves its list empty.
    if (boundScene)
        boundScene->FindObjectsWithTag(tag, out);
}

void TaggedObjectFinder::Rebuild()
{
    // One search list serves every finder (the main thread's): an agent has a finder for itself and
    // for each of its states and triggers, and a list of its own in each would be kept for nothing.
    static std::vector<GameObject*> shared;
    std::vector<GameObject*> found;
    found.swap(shared); // a search that rebuilds another finder gets a list of its own
    taggedTransforms.clear();
    for (const std::string& tag : tags)
    {
        // The search appends, so without this the first tag's objects would be added again for the
        // second tag.
        found.clear();
        GetGameObjectsWithTag(tag, found);
        for (GameObject* object : found)
            taggedTransforms.emplace_back(&object->transform());
    }
    found.clear();
    // Keeps whichever buffer is larger, as a nested rebuild may have left its own in the shared
    // list.
    if (found.capacity() > shared.capacity())
        found.swap(shared);
    // A fresh list needs no check until the count moves again.
    checkedChanges = Changes();
}

uint64_t TaggedObjectFinder::Changes() { return HandleTable::Epoch() + ObjectTag::Changes(); }

void TaggedObjectFinder::DropDestroyed()
{
    if (std::any_of(taggedTransforms.begin(), taggedTransforms.end(), [](const TransformRef& t) { return !t; }))
        taggedTransforms.EraseIf([](const TransformRef& t) { return !t; });
}

void TaggedObjectFinder::DropRetagged()
{
    // Dereferences each entry unchecked, so destroyed ones must be gone by now. With no tags at
    // all, none_of is true and every entry is dropped.
    auto retagged = [this](const TransformRef& t) {
        const std::string& objectTag = t->gameObject().tag;
        return std::none_of(tags.begin(), tags.end(), [&](const std::string& tag) { return tag == objectTag; });
    };
    if (std::any_of(taggedTransforms.begin(), taggedTransforms.end(), retagged))
        taggedTransforms.EraseIf(retagged);
}

const TaggedObjectFinder::TransformList& TaggedObjectFinder::GetTransforms()
{
    if (checkedChanges != Changes())
    {
        DropDestroyed(); // first: the tag check reads every entry's object
        DropRetagged();
        checkedChanges = Changes();
    }
    return taggedTransforms;
}

void TaggedObjectFinder::Describe(TypeBuilder<TaggedObjectFinder>& type)
{
    type.Field("useCustomTags", &TaggedObjectFinder::useCustomTags)
        .Field("tags", &TaggedObjectFinder::tags)
        .Field("cachePoint", &TaggedObjectFinder::cachePoint);
}

nlohmann::json FieldCodec<std::shared_ptr<TaggedObjectFinder>>::Write(const std::shared_ptr<TaggedObjectFinder>& v,
                                                                       SaveContext& ctx)
{
    if (!v)
        return nullptr;
    return FieldCodec<TaggedObjectFinder>::Write(*v, ctx);
}

void FieldCodec<std::shared_ptr<TaggedObjectFinder>>::Read(std::shared_ptr<TaggedObjectFinder>& v,
                                                           const nlohmann::json& j, LoadContext& ctx)
{
    // Null leaves the component's present finder and its settings as they are.
    if (j.is_null())
        return;
    // An existing finder is filled in place, so others sharing the pointer see the settings read.
    if (!v)
        v = TaggedObjectFinder::Create();
    FieldCodec<TaggedObjectFinder>::Read(*v, j, ctx);
}
} // namespace ft
