#include "presentation/PixelLook.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "presentation/PixelCamera.h"
#include "presentation/SnapToPixel.h"
#include "presentation/cPrecision.h"

namespace ft
{
bool PixelLook::Apply(Scene& scene)
{
    Camera* camera = Camera::Main(scene);
    if (!camera)
    {
        Log::Warning("PixelLook: the level has no main camera; drawn as it is");
        return false;
    }
    GameObject& cameraObject = camera->gameObject();
    if (cameraObject.GetComponent<PixelCamera>())
        return true;
    cameraObject.AddComponent<PixelCamera>();
    auto& colours = cameraObject.AddComponent<cPrecision>();
    std::string error;
    colours.palette = Texture::LoadAsset(Paths::Asset(paletteAsset), error);
    if (colours.palette)
    {
        colours.palette->filterMode = FilterMode::Point;
        colours.usePalette = true;
    }
    else
        Log::Error("PixelLook: " + error);
    // The snap goes on what the camera follows (its parent), so that the camera's own offset is
    // not cut again each frame and creep toward zero.
    Transform* followed = camera->transform().parent();
    GameObject& snapOwner = followed ? followed->gameObject() : cameraObject;
    if (!snapOwner.GetComponent<SnapToPixel>())
        snapOwner.AddComponent<SnapToPixel>();
    return true;
}

void PixelLook::Remove(Scene& scene)
{
    Camera* camera = Camera::Main(scene);
    if (!camera)
        return;
    GameObject& cameraObject = camera->gameObject();
    PixelCamera* pixels = cameraObject.GetComponent<PixelCamera>();
    if (!pixels)
        return;
    scene.DestroyImmediate(pixels);
    if (cPrecision* colours = cameraObject.GetComponent<cPrecision>())
        scene.DestroyImmediate(colours);
    Transform* followed = camera->transform().parent();
    GameObject& snapOwner = followed ? followed->gameObject() : cameraObject;
    if (SnapToPixel* snap = snapOwner.GetComponent<SnapToPixel>())
        scene.DestroyImmediate(snap);
    // The pixel camera fitted the viewport to a whole multiple of its image; the snap moved the
    // camera onto the pixel grid. Both go back.
    camera->rect = Rect{0.0f, 0.0f, 1.0f, 1.0f};
    if (followed)
        camera->transform().SetLocalPosition(Vec3(0.0f));
}
} // namespace ft
