/*
 * Checks the memory pool behind scene objects and the small vector that keeps its first elements
 * inline. The pool tests take the count of live blocks before they start and expect the same count
 * at the end, first with direct allocations and then with a whole scene. The vector test takes a
 * list past its inline room, then copies, filters and reassigns it.
 */
#include "engine/scene/InlineVector.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

using namespace ft;

namespace
{
struct Big : Component
{
    alignas(16) float data[300]; // larger than any pooled size: goes to the general heap
};
} // namespace

TEST(ObjectPool, BlocksAreAlignedDistinctAndGivenBack)
{
    const size_t live = ObjectPool::LiveBlocks();
    std::vector<std::pair<void*, size_t>> blocks;
    std::set<uintptr_t> seen;
    // All 350 blocks are held until the loops end, so an address given out twice shows up in the
    // set.
    for (size_t size : {1u, 16u, 17u, 100u, 552u, 2048u, 4000u})
        for (int i = 0; i < 50; ++i)
        {
            void* b = ObjectPool::Allocate(size);
            ASSERT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u) << size;
            EXPECT_TRUE(seen.insert(reinterpret_cast<uintptr_t>(b)).second) << "handed out twice";
            std::memset(b, 0xab, size); // the whole block is usable
            blocks.emplace_back(b, size);
        }
    // Free is told the size that was asked for, so it is kept beside the pointer.
    for (auto& [b, size] : blocks)
        ObjectPool::Free(b, size);
    EXPECT_EQ(ObjectPool::LiveBlocks(), live);
}

TEST(ObjectPool, ScenesGiveEveryBlockBackWhenTheyGo)
{
    const size_t live = ObjectPool::LiveBlocks();
    {
        // The inner scope destroys the harness and its scene before the blocks are counted again.
        SceneHarness h;
        for (int i = 0; i < 100; ++i)
        {
            GameObject& o = h.Create("O");
            o.AddComponent<Big>();
            h.Create("Child", &o.transform());
        }
        h.StepFrames(1);
        // One object and its child go while the scene lives; the others are left to the scene's
        // own teardown.
        h.scene().Destroy(h.scene().Find("O"));
        h.StepFrames(1);
    }
    EXPECT_EQ(ObjectPool::LiveBlocks(), live);
}

// Lists past their inline room move to the heap and keep every element in order; copies are
// independent; removal keeps the order of the rest.
TEST(InlineVector, GrowsPastItsRoomCopiesAndErasesInOrder)
{
    InlineVector<int, 2> v;
    EXPECT_TRUE(v.empty());
    for (int i = 0; i < 9; ++i)
        v.push_back(i);
    ASSERT_EQ(v.size(), 9u);
    EXPECT_GE(v.capacity(), 9u);
    EXPECT_EQ(std::vector<int>(v.begin(), v.end()), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));

    InlineVector<int, 2> copy = v;
    copy[0] = 42;
    EXPECT_EQ(v[0], 0) << "a copy owns its elements";
    EXPECT_EQ(v.EraseIf([](int x) { return x % 3 == 0; }), 3u);
    EXPECT_EQ(std::vector<int>(v.begin(), v.end()), (std::vector<int>{1, 2, 4, 5, 7, 8}));

    InlineVector<int, 2> small;
    small.emplace_back(7);
    // A one-element list replaces nine elements, so none of the old ones may remain.
    copy = small;
    EXPECT_EQ(std::vector<int>(copy.begin(), copy.end()), (std::vector<int>{7}));
    small.clear();
    EXPECT_TRUE(small.empty());
    EXPECT_EQ(copy.size(), 1u);
}
