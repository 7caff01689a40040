#pragma once
// Off-screen colour buffers: a camera's render target, the source and destination of image
// effects, and pooled temporaries. Headless they keep their size and settings but own no GPU
// memory, so image-effect code runs the same with and without a window.
#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace ft {
struct RenderImage : public Texture
{
public:
    /// `depthBits` 0 gives a colour-only buffer (image effects); 16 or 24 adds a depth buffer.
    RenderImage(int w, int h, int depthBits = 24);
    ~RenderImage() override;

    int depthBits() const { return depth; }
    /// Resizes; the contents are lost.
    void SetSize(int w, int h);

    /// The part of the window a camera draws to: its pixel rectangle, bottom-left origin.
    /// Only the renderer makes these; they stand for the screen as an image-effect destination.
    static RenderImage ScreenRegion(const Rect& pixelRect);
    bool isScreen() const { return screen; }
    const Rect& screenRect() const { return region; }

    /// A buffer from the pool (made when none of that size and depth is free). Give it back
    /// with ReleaseTemporary; the pool frees buffers that stay unused for a few frames.
    static RenderImage* GetTemporary(int w, int h, int depthBits = 0);
    static void ReleaseTemporary(RenderImage* image);
    /// Gives a temporary back and frees it at once, for one not expected to be asked for again.
    static void FreeTemporary(RenderImage* image);
    /// Called once per drawn frame: frees temporaries unused for a while.
    static void CollectTemporaries();
    /// Drops every pooled buffer (a GPU device going away; tests).
    static void ClearTemporaryPool();
    static int temporaryCount();

private:
    RenderImage(const Rect& pixelRect);
    int depth = 0;
    bool screen = false;
    Rect region;
};
} // namespace ft
