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
    for (size_t size : {1u, 16u, 17u, 100u, 552u, 2048u, 4000u})
        for (int i = 0; i < 50; ++i)
        {
            void* b = ObjectPool::Allocate(size);
            ASSERT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u) << size;
            EXPECT_TRUE(seen.insert(reinterpret_cast<uintptr_t>(b)).second) << "handed out twice";
            std::memset(b, 0xab, size); // the whole block is usable
            blocks.emplace_back(b, size);
        }
    for (auto& [b, size] : blocks)
        ObjectPool::Free(b, size);
    EXPECT_EQ(ObjectPool::LiveBlocks(), live);
}

TEST(ObjectPool, ScenesGiveEveryBlockBackWhenTheyGo)
{
    const size_t live = ObjectPool::LiveBlocks();
    {
        SceneHarness h;
        for (int i = 0; i < 100; ++i)
        {
            GameObject& o = h.Create("O");
            o.AddComponent<Big>();
            h.Create("Child", &o.transform());
        }
        h.StepFrames(1);
        h.scene().Destroy(h.scene().Find("O"));
        h.StepFrames(1);
    }
    EXPECT_EQ(ObjectPool::LiveBlocks(), live);
}
