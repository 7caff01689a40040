/*
 * Answers each path request before GetPath returns, from one reused buffer of two points.
 */
#include "ai/behaviours/FlightNavigation.h"

#include "ai/behaviours/FlightArea.h"
#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void FlightNavigation::GetPath(const Vec3& startPoint, const Vec3& destination, const GotPathDelegate& onGotPath,
                               const GotPathFailedDelegate& onGotPathFailed)
{
    (void)onGotPathFailed;
    if (!onGotPath)
        return;
    twoPointPath.resize(2);
    twoPointPath[0] = startPoint;
    twoPointPath[1] = destination;
    // A nested GetPath from inside this call would overwrite the points the receiver is still
    // reading.
    onGotPath(twoPointPath);
}

void FlightNavigation::Describe(TypeBuilder<FlightNavigation>& type)
{
    type.Field("flightAreas", &FlightNavigation::flightAreas).Field("lookAheadPoints", &FlightNavigation::lookAheadPoints);
}
} // namespace ft
