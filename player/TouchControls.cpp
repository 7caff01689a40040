/*
 * Deletes every object bearing either touch-control name, inactive ones and duplicates included,
 * by searching again after each immediate destroy.
 */
#include "player/TouchControls.h"

#include "engine/scene/Scene.h"

namespace ft::TouchControls
{
void Remove(Scene& scene)
{
    for (const char* name : {joystickObject, lookFieldObject})
        while (GameObject* o = scene.FindIncludingInactive(name))
            scene.DestroyImmediate(o);
}
} // namespace ft::TouchControls
