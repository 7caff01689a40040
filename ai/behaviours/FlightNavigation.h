#pragma once
// The scene's path service for flying agents. The open sky needs no search: a path is the straight
// line from start to destination, and the asker checks it for obstacles itself.
#include "engine/scene/Component.h"

#include <functional>
#include <vector>

namespace ft
{
class FlightArea;

class FlightNavigation : public Component
{
public:
    /// Receives a path; the points are valid only during the call.
    using GotPathDelegate = std::function<void(const std::vector<Vec3>& path)>;
    using GotPathFailedDelegate = std::function<void(const Vec3& attemptedDestination)>;

    /// Volumes of open sky the designer marked. Level data; not used while running.
    std::vector<ComponentRef<FlightArea>> flightAreas;
    /// Points a path would look ahead. Level data; not used while running.
    int lookAheadPoints = 2;

    /// Calls onGotPath at once with [startPoint, destination]; never fails.
    virtual void GetPath(const Vec3& startPoint, const Vec3& destination, const GotPathDelegate& onGotPath,
                         const GotPathFailedDelegate& onGotPathFailed);

    static void Describe(TypeBuilder<FlightNavigation>& type);

private:
    // Reused for every answer, so asking again and again (a blocked flier does) costs no allocation.
    std::vector<Vec3> twoPointPath;
};
} // namespace ft
