#pragma once
// An overlay canvas: its elements (the objects below it) are drawn over the 3D view in hierarchy
// order, the later over the earlier. Root canvases draw in rising sortingOrder. Its own rectangle
// is the whole screen, measured in canvas units (pixels divided by the scale factor).
#include "engine/ui/RectTransform.h"

namespace ft
{
class Canvas : public Component
{
public:
    Canvas() { hooks = 0; }

    /// Root canvases with a higher order draw over, and take pointers before, lower ones. Level data.
    int sortingOrder = 0;
    /// Rectangles snap to whole pixels when drawn. Level data.
    bool pixelPerfect = false;

    static void Describe(TypeBuilder<Canvas>& type);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    /// No canvas above it: it lays out against the screen and draws on its own.
    bool isRootCanvas() const;
    /// Screen pixels per canvas unit: the CanvasScaler's on this object, else 1.
    float scaleFactor() const;
    /// The layout of a root canvas: the screen in canvas units.
    UiLayout RootLayout() const;
};
} // namespace ft
