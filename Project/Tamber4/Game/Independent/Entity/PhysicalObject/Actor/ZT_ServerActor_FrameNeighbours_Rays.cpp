// The server actor's rays between two points, through the engine's line of
// sight: the stand-nearby search's floor ray and its way back to the actor;
// and the falling test's probe for ground below the body, through the
// game's line of sight.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_LOS.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"

#include <cmath>

namespace ZT_ServerActor_FrameNeighbours_Rays_Local
{
namespace
{
// The ground probe skips the surfaces of these flags.
constexpr unsigned int kuGroundProbeExcludeMask = 260u;
} // namespace
} // namespace ZT_ServerActor_FrameNeighbours_Rays_Local

bool ZT_ServerActor_FrameNeighbours::CastRay(ZT_ServerEntity_Actor const& rxActor, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo,
                                             bool bEnvironmentOnly, Tolva_Vector_3& rxHit)
{
    Tolva_Vector_3 const xAlong = rxTo - rxFrom;
    float const fLength = xAlong.Magnitude();
    // A ray of no length (or of points that are not numbers) hits nothing.
    if (!(fLength > 0.0f) || !std::isfinite(fLength))
        return false;
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxFrom, xAlong * (1.0f / fLength), rxActor.GetGuid(), fLength);
    Tolva_LOS_OutputData xAnswer;
    xAnswer.Reset(fLength);
    if (bEnvironmentOnly)
        Tolva_LOS::TestAgainstEnvironment(&xQuery, &xAnswer);
    else
        Tolva_LOS::TestAgainstEverything(&xQuery, &xAnswer);
    if (!(xAnswer.fHitDistance < fLength))
        return false;
    rxHit = rxFrom + xQuery.direction * std::fmax(0.0f, xAnswer.fHitDistance);
    return true;
}

// Straight down (the world's y points down) against the environment,
// physics objects and lifts, never the actor itself.
bool ZT_ServerActor_FrameNeighbours::ProbeGround(ZT_ServerEntity_Actor const& rxActor, Tolva_Vector_3 const& rxFrom, float fLength,
                                                 float& rfDistance)
{
    using namespace ZT_ServerActor_FrameNeighbours_Rays_Local;
    if (!(fLength > 0.0f) || !std::isfinite(fLength) || !std::isfinite(rxFrom.x) || !std::isfinite(rxFrom.y) || !std::isfinite(rxFrom.z))
        return false;
    unsigned int const uSelf = rxActor.GetGuid();
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxFrom, Tolva_Vector_3(0.0f, 1.0f, 0.0f), uSelf, fLength, false, kuGroundProbeExcludeMask);
    Tolva_LOS_OutputData xAnswer;
    xAnswer.Reset(fLength);
    ZT_LOS::TestAgainstEnvPlusPhysicsAndLiftsObj(&xQuery, &xAnswer, 1, &uSelf);
    if (!(xAnswer.fHitDistance < fLength))
        return false;
    rfDistance = std::fmax(0.0f, xAnswer.fHitDistance);
    return true;
}
