// The client actor frame's answers from the engine: its animation's bone
// update frame, the water ray through the line of sight and the group-4
// placement query of a still body.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_PlacementQuery.h"

#include <cmath>

namespace ZT_ClientActor_FrameNeighbours_Probes_Local
{
namespace
{
// Group 4 and what it collides with: every group but 2, 3, 4, 5, 7, 8 and 11.
constexpr uint32_t kuGroupStill = 4u;
constexpr uint32_t kuCollideStill = 0xFFFFF643u;
constexpr uint16_t kusEveryPolygonFlag = 0xFFFFu;
// A shape's box of no size is still placed as a small box.
constexpr float kfMinHalfExtent = 0.001f;
} // namespace
} // namespace ZT_ClientActor_FrameNeighbours_Probes_Local

bool ZT_ClientActor_FrameNeighbours::GetLastBoneUpdateFrame(ZT_ClientEntity_Actor const& rxActor, unsigned int& ruFrame)
{
    Tolva_Animation const* const pxAnimation = rxActor.GetAnimation();
    if (!pxAnimation)
        return false;
    ruFrame = pxAnimation->GetLastRenderedFrameStamp();
    return true;
}

void ZT_ClientActor_FrameNeighbours::ForceBoneUpdateThisFrame(ZT_ClientEntity_Actor& rxActor)
{
    if (Tolva_Animation* const pxAnimation = rxActor.GetAnimation())
        pxAnimation->ForceUpdateBonesThisFrame();
}

bool ZT_ClientActor_FrameNeighbours::CastWaterRay(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo,
                                                  RayHit& rxHit)
{
    Tolva_Vector_3 const xAlong = rxTo - rxFrom;
    float const fLength = xAlong.Magnitude();
    // A ray of no length, or between points that are not numbers, meets nothing.
    if (!(fLength > 0.0f) || !std::isfinite(fLength))
        return false;
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxFrom, xAlong * (1.0f / fLength), rxActor.GetGuid(), fLength, false, kuWaterRayExcludeMask);
    Tolva_LOS_OutputData xAnswer;
    xAnswer.Reset(fLength);
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xAnswer);
    if (!(xAnswer.fHitDistance < fLength))
        return false;
    rxHit.xPoint = rxFrom + xQuery.direction * std::fmax(0.0f, xAnswer.fHitDistance);
    rxHit.xNormal = xAnswer.normal;
    rxHit.uMaterial = xAnswer.uSurfaceID;
    return true;
}

bool ZT_ClientActor_FrameNeighbours::IsPlaceFreeForGroup4(ZT_ClientEntity_Actor const&, Tolva_Physics_Object const& rxObject)
{
    using namespace ZT_ClientActor_FrameNeighbours_Probes_Local;
    Tolva_Collision_Object const* const pxShape = rxObject.GetCollisionObject();
    if (!pxShape)
        return true;
    Tolva_Bounding_Box const& rxBox = pxShape->GetBoundingBox();
    Tolva_Vector_3 const xMin(rxBox.minX, rxBox.minY, rxBox.minZ);
    Tolva_Vector_3 const xMax(rxBox.maxX, rxBox.maxY, rxBox.maxZ);
    Tolva_Vector_3 const xHalf = (xMax - xMin) * 0.5f;
    Tolva_OBB xPlaced;
    xPlaced.halfExtents = Tolva_AVector3(std::fmax(xHalf.x, kfMinHalfExtent), std::fmax(xHalf.y, kfMinHalfExtent), std::fmax(xHalf.z, kfMinHalfExtent));
    xPlaced.centre = Tolva_AVector3((xMin + xMax) * 0.5f);
    xPlaced.axes[0] = Tolva_AVector3(1.0f, 0.0f, 0.0f);
    xPlaced.axes[1] = Tolva_AVector3(0.0f, 1.0f, 0.0f);
    xPlaced.axes[2] = Tolva_AVector3(0.0f, 0.0f, 1.0f);
    // Its own body always stands there: only others can take the place.
    Tolva_Physics_PlacementQuery const xQuery(Tolva_AVector3(rxObject.GetPosition()), xPlaced, Tolva_Physics_MovementQuery::PMQ_PROXY_OBB,
                                              kusEveryPolygonFlag, rxObject.GetInstanceHandle(), Tolva_Physics_PlacementQuery::kusCOLLIDE_WITH_EVERY_FACE,
                                              false, false, true, false, false, kuGroupStill, kuCollideStill);
    return Tolva_Physics_PlacementQuery_Results(xQuery).m_bIsFree;
}
