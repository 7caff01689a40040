/*
 * Sizes image buffers and recycles temporary ones through one process-wide pool. GetTemporary
 * lends a free entry of exactly the same size and depth or adds one; ReleaseTemporary marks it
 * free, and CollectTemporaries advances the frame counter and drops entries left idle too long.
 * The pool owns the temporaries, so a borrowed pointer ends with its entry.
 */
#include "engine/render/RenderImage.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace ft {
namespace {
struct PoolEntry
{
    std::unique_ptr<RenderImage> image;
    bool inUse = false;
    long lastUsed = 0;
};
std::vector<PoolEntry>& Pool()
{
    static std::vector<PoolEntry> pool;
    return pool;
}
long poolFrame = 0;
// Frames a released temporary waits for reuse before it is freed.
constexpr long keepUnusedFrames = 15;
} // namespace

RenderImage::RenderImage(int w, int h, int depthBits) : depth(depthBits)
{
    texWidth = std::max(1, w);
    texHeight = std::max(1, h);
}

RenderImage::RenderImage(const Rect& pixelRect) : screen(true), region(pixelRect)
{
    texWidth = std::max(1, static_cast<int>(std::lround(pixelRect.width)));
    texHeight = std::max(1, static_cast<int>(std::lround(pixelRect.height)));
    name = "Screen";
}

RenderImage::~RenderImage() = default;

RenderImage RenderImage::ScreenRegion(const Rect& pixelRect)
{
    return RenderImage(pixelRect);
}

void RenderImage::SetSize(int w, int h)
{
    w = std::max(1, w);
    h = std::max(1, h);
    // The same size leaves changeVersion alone; only a real resize counts as a change.
    if (w == texWidth && h == texHeight)
        return;
    texWidth = w;
    texHeight = h;
    ++changeVersion;
}

RenderImage* RenderImage::GetTemporary(int w, int h, int depthBits)
{
    w = std::max(1, w);
    h = std::max(1, h);
    for (PoolEntry& e : Pool())
        if (!e.inUse && e.image->width() == w && e.image->height() == h && e.image->depthBits() == depthBits)
        {
            e.inUse = true;
            e.lastUsed = poolFrame;
            // The last borrower may have changed these, so a reused image starts from fixed
            // sampling settings.
            e.image->filterMode = FilterMode::Bilinear;
            e.image->wrapMode = TextureWrap::Clamp;
            return e.image.get();
        }
    PoolEntry e;
    e.image = std::make_unique<RenderImage>(w, h, depthBits);
    e.image->name = "Temporary";
    e.inUse = true;
    e.lastUsed = poolFrame;
    // Taken before the move; the image lives on the heap, so the pointer outlasts vector growth.
    RenderImage* out = e.image.get();
    Pool().push_back(std::move(e));
    return out;
}

void RenderImage::ReleaseTemporary(RenderImage* image)
{
    for (PoolEntry& e : Pool())
        if (e.image.get() == image)
        {
            e.inUse = false;
            e.lastUsed = poolFrame;
            return;
        }
}

void RenderImage::FreeTemporary(RenderImage* image)
{
    std::erase_if(Pool(), [image](const PoolEntry& e) { return e.image.get() == image; });
}

void RenderImage::CollectTemporaries()
{
    ++poolFrame;
    // Released in frame 10, an entry survives frame 25 (15 is not more than 15) and goes in frame
    // 26.
    std::erase_if(Pool(), [](const PoolEntry& e) { return !e.inUse && poolFrame - e.lastUsed > keepUnusedFrames; });
}

void RenderImage::ClearTemporaryPool()
{
    Pool().clear();
}

int RenderImage::temporaryCount()
{
    return static_cast<int>(Pool().size());
}
} // namespace ft
