// The move tests' world probes over the engine's physics queries.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_EngineProbes.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Collision_Descriptor.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_ClientEntity_MultiDamageVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_ClientEntity_PhysicsObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_Airlock.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_EnvironmentCache.h"
#include "Tolva/Independent/Physics/Tolva_Physics_MovementQuery.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_PlacementQuery.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <cmath>
#include <mutex>

namespace ZT_Actor_MoveTestsHandler_EngineProbes_Local
{
namespace
{
// Answers each world question by building an engine query from the caller's box, orientation and
// filter, then turning the result back into the plain types of the probe interface. MakeBox,
// ProxyOf and DescribeBody carry the shared conversions: the two physics queries use the first
// two, and Sweep alone uses the third to classify what it met. Box lookups by hash try collision
// descriptors first and fall back to box blueprints. The remaining calls walk client entity lists
// and copy out what the move tests need. The one state shared between calls that change anything
// is the descriptor lookup, which a mutex serialises.
typedef ZT_Actor_MoveTestsHandler_Probes Probes;

// The smallest half extent a probe box is given: a ray is a tiny cube.
constexpr float kfMinHalfExtent = 0.001f;
// Render-mesh faces never block a probe.
constexpr uint16_t kusRenderMesh = 0x4;

// Held only by GetBox, around the descriptor lookup and the reading of its bounds; the physics
// queries do not take it.
std::mutex s_xDescriptorMutex;

// The oriented box of a probe: its centre offset from the probe position in
// world space and its axes as rows (the physics convention).
Tolva_OBB MakeBox(Probes::Box const& rxBox, Tolva_Matrix_3x3 const& rxOrientation)
{
    Tolva_OBB xBox;
    // Half the size on each axis, raised to kfMinHalfExtent so that a zero-size box still has
    // volume. Limits (-0.5, -2, -0.5) to (0.5, 0, 0.5) give half extents (0.5, 1, 0.5), while a
    // box with both limits at the origin becomes a cube of half extent 0.001.
    Tolva_Vector_3 const xHalf = (rxBox.xMax - rxBox.xMin) * 0.5f;
    xBox.halfExtents = Tolva_AVector3(std::fmax(xHalf.x, kfMinHalfExtent), std::fmax(xHalf.y, kfMinHalfExtent),
                                      std::fmax(xHalf.z, kfMinHalfExtent));
    // The middle of the limits is rotated but the probe position is not added; for the limits
    // above it is (0, -1, 0) before rotation. The queries receive the position separately, and a
    // caller that needs a world-space box must add it, as BoxMeetsDamageVolume does.
    xBox.centre = Tolva_AVector3(rxOrientation * ((rxBox.xMin + rxBox.xMax) * 0.5f));
    // Column i of the orientation is where local axis i points in the world, so it becomes axis i
    // of the box.
    for (int i = 0; i < 3; ++i)
        xBox.axes[i] = Tolva_AVector3(rxOrientation.GetColumn(i));
    return xBox;
}

// Kinds 1 to 3 choose a rounded proxy; 0 and any unknown value fall back to the oriented box.
Tolva_Physics_MovementQuery::TOLVA_PMQ_COLLISION_PROXY ProxyOf(Probes::Filter const& rxFilter)
{
    switch (rxFilter.iProxyKind)
    {
    case 1: return Tolva_Physics_MovementQuery::PMQ_PROXY_SPHERE;
    case 2: return Tolva_Physics_MovementQuery::PMQ_PROXY_CAPSULE;
    case 3: return Tolva_Physics_MovementQuery::PMQ_PROXY_CYLINDER;
    default: return Tolva_Physics_MovementQuery::PMQ_PROXY_OBB;
    }
}

// What a body met by a probe is.
void DescribeBody(int32_t iHandle, Probes::Hit& rxHit)
{
    // A handle without a body instance is treated like a body without an entity: both end up with
    // guid 999 and count as loose. The entity lookups below are skipped for 999, and a guid that
    // is neither a container nor a physics object stays HIT_OTHER with usPassableFor left as the
    // caller had it.
    Tolva_Physics_RigidBodyInstance const* const pxBody = Tolva_Physics_RigidBodyInstance::GetInstance(iHandle);
    uint32_t const uGuid = pxBody ? pxBody->GetAssociatedEntityGuid() : 999u;
    rxHit.uGuid = uGuid;
    rxHit.eKind = uGuid == 999u ? Probes::HIT_LOOSE_BODY : Probes::HIT_OTHER;
    // A game container's designer flags say which move tests it stops.
    if (ZT_ClientEntity_Container const* const pxContainer = uGuid == 999u ? nullptr : ZT_ClientEntity_Container::Find(uGuid))
    {
        rxHit.eKind = Probes::HIT_CONTAINER;
        rxHit.usPassableFor = pxContainer->GetMoveTestPassableFlags();
    }
    // A physics prop's switches say which move tests it lets pass.
    else if (ZT_ClientEntity_PhysicsObject const* const pxProp = uGuid == 999u ? nullptr : ZT_ClientEntity_PhysicsObject::Find(uGuid))
    {
        rxHit.eKind = Probes::HIT_PHYSICS_OBJECT;
        rxHit.usPassableFor = pxProp->GetMoveTestPassableFlags();
    }
}
}  // namespace
}  // namespace ZT_Actor_MoveTestsHandler_EngineProbes_Local

typedef ZT_Actor_MoveTestsHandler_EngineProbes EngineProbes;

EngineProbes::Hit EngineProbes::Sweep(Box const& rxBox, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxFrom,
                                      Tolva_Vector_3 const& rxDisplacement, Filter const& rxFilter) const
{
    using namespace ZT_Actor_MoveTestsHandler_EngineProbes_Local;
    // The render-mesh flag is added to whatever the caller ignores, so no filter can make those
    // faces block. The cast is needed because the OR of two 16-bit values is an int.
    Tolva_Physics_MovementQuery xQuery(Tolva_AVector3(rxFrom), Tolva_AVector3(rxDisplacement), MakeBox(rxBox, rxOrientation),
                                       ProxyOf(rxFilter), static_cast<uint16_t>(rxFilter.usFlagsToIgnore | kusRenderMesh), true,
                                       rxFilter.bStatic, rxFilter.bExternal, rxFilter.bActors, rxFilter.bEnvironment, rxFilter.bDynamic,
                                       rxFilter.uGroups, rxFilter.uGroupsToCollideWith);
    // Both ignore handles have to be in place before the results object is built from the query
    // below.
    xQuery.SetHandleToIgnore(rxFilter.iIgnoreHandle);
    xQuery.SetSecondHandleToIgnore(rxFilter.iSecondIgnoreHandle);
    Tolva_Physics_MovementQuery_Results const xResults(xQuery);
    Hit xHit;
    // Distance and point both come from the movement the query allowed. From (0, 0, 0) with an
    // allowed movement of (0, 0, 1.5), the distance is 1.5 and the point (0, 0, 1.5).
    Tolva_Vector_3 const xMoved(xResults.m_xMovement);
    xHit.fDistance = xMoved.Magnitude();
    xHit.xPoint = rxFrom + xMoved;
    xHit.xNormal = Tolva_Vector_3(xResults.m_xCollisionNormal);
    xHit.usFaceFlags = static_cast<uint16_t>(xResults.m_uCollisionFaceFlags);
    // A handle other than -1 names the body that was met. With -1 the normal decides instead: a
    // non-zero one still counts as a hit, but there is no body to describe, so the kind and guid
    // keep their defaults.
    if (xResults.m_iCollisionHandle != -1)
    {
        xHit.bHit = true;
        DescribeBody(xResults.m_iCollisionHandle, xHit);
    }
    else
        xHit.bHit = xHit.xNormal.MagnitudeSqd() > 0.0f;
    // A miss reports the full displacement and its end point, with a cleared normal. Callers such
    // as CheckTargetPosition read xPoint without looking at bHit first, so it must always be the
    // place reached.
    if (!xHit.bHit)
    {
        xHit.fDistance = rxDisplacement.Magnitude();
        xHit.xPoint = rxFrom + rxDisplacement;
        xHit.xNormal = Tolva_Vector_3();
    }
    return xHit;
}

bool EngineProbes::IsBoxFree(Box const& rxBox, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxPosition,
                             Filter const& rxFilter) const
{
    using namespace ZT_Actor_MoveTestsHandler_EngineProbes_Local;
    // Same box, proxy and render-mesh rule as Sweep, but the first ignored handle goes in through
    // the constructor and usFlagsToCollideWith is passed as well, which Sweep does not use.
    Tolva_Physics_PlacementQuery xQuery(Tolva_AVector3(rxPosition), MakeBox(rxBox, rxOrientation), ProxyOf(rxFilter),
                                        static_cast<uint16_t>(rxFilter.usFlagsToIgnore | kusRenderMesh), rxFilter.iIgnoreHandle,
                                        rxFilter.usFlagsToCollideWith, rxFilter.bStatic, rxFilter.bExternal, rxFilter.bActors,
                                        rxFilter.bEnvironment, rxFilter.bDynamic, rxFilter.uGroups, rxFilter.uGroupsToCollideWith);
    xQuery.SetSecondHandleToIgnore(rxFilter.iSecondIgnoreHandle);
    Tolva_Physics_PlacementQuery_Results const xResults(xQuery);
    return xResults.m_bIsFree;
}

void EngineProbes::GatherTriangles(Tolva_Vector_3 const& rxCentre, Box const& rxBox, float fMargin, std::vector<Triangle>& raxOut) const
{
    raxOut.clear();
    // The region is the box moved to the centre with no rotation, so the limits are taken along
    // the world axes.
    Tolva_Bounding_Box const xRegion(rxCentre + rxBox.xMin, rxCentre + rxBox.xMax);
    // A cache local to the call, so concurrent callers share no gathered faces. Flags and the
    // faces-only switch are set before Update, which does the gathering.
    Tolva_Physics_EnvironmentCache xCache;
    // The move tests' cache: faces only, no render meshes, no faces 0x4000.
    xCache.SetFlagsToIgnore(0x4004u);
    xCache.SetFacesOnly(true);
    xCache.Update(xRegion, fMargin);
    for (Tolva_Physics_EnvironmentCache_Face const* pxFace = xCache.GetFirstFace(); pxFace; pxFace = pxFace->m_pxNext)
    {
        if (!Tolva_Physics_Environment::FaceExists(pxFace->m_uFace))
            continue;
        Triangle xTriangle;
        for (unsigned int u = 0; u < 3; ++u)
            xTriangle.axCorner[u] = Tolva_Vector_3(Tolva_Physics_Environment::GetFaceCorner(pxFace->m_uFace, u));
        // The normal follows the corner order: (0, 0, 0), (1, 0, 0), (0, 0, 1) gives (0, -1, 0),
        // which is up because heights are -y. Reversing the corners would flip it.
        Tolva_Vector_3 xNormal = (xTriangle.axCorner[1] - xTriangle.axCorner[0]).Cross(xTriangle.axCorner[2] - xTriangle.axCorner[0]);
        // Corners that coincide or lie on one line have no usable normal, so the triangle is
        // dropped rather than handed on with a zero one.
        if (xNormal.Normalise() <= 0.0f)
            continue;
        xTriangle.xNormal = xNormal;
        xTriangle.usFaceFlags = Tolva_Physics_Environment::GetFaceFlags(pxFace->m_uFace);
        raxOut.push_back(xTriangle);
    }
    xCache.Reset();
}

bool EngineProbes::BoxFromBlueprint(uint32_t uHash, Box& rxOut)
{
    // rxOut is written only after every test has passed, so a caller keeps its old box on false.
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuBoxBlueprintType, uHash);
    if (!pxBlueprint)
        return false;
    float afMin[3];
    float afMax[3];
    for (unsigned int i = 0; i < 3; ++i)
    {
        // The parameter ids step by 0x745F per axis: for y the minimum is 0x47E96FB3 + 0x745F =
        // 0x47E9E412 and the maximum 0x47E96EC5 + 0x745F = 0x47E9E324.
        afMin[i] = pxBlueprint->GetParameterAsFloat(0x47E96FB3u + i * 0x745Fu, 0.0f);
        afMax[i] = pxBlueprint->GetParameterAsFloat(0x47E96EC5u + i * 0x745Fu, 0.0f);
    }
    // An axis counts as not given only when both limits are exactly 0, the default for a missing
    // parameter. Limits of 0 and 2 are accepted.
    if ((afMin[0] == 0.0f && afMax[0] == 0.0f) || (afMin[1] == 0.0f && afMax[1] == 0.0f))
        return false;
    if (afMin[2] == 0.0f && afMax[2] == 0.0f)
        return false;
    rxOut.xMin = Tolva_Vector_3(afMin[0], afMin[1], afMin[2]);
    rxOut.xMax = Tolva_Vector_3(afMax[0], afMax[1], afMax[2]);
    return true;
}

bool EngineProbes::GetBox(uint32_t uHash, Box& rxOut) const
{
    using namespace ZT_Actor_MoveTestsHandler_EngineProbes_Local;
    // A descriptor exists only for a collision blueprint: asking the tree
    // for any other hash would make a default box that is no real one.
    if (Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Collision_Descriptor::kuBlueprintType, uHash))
    {
        // The lock also covers the copying of the limits, because rxBounds refers to data reached
        // through the descriptor. It is released before the blueprint fallback runs.
        std::lock_guard<std::mutex> xLock(s_xDescriptorMutex);
        if (ZT_Collision_Descriptor const* const pxDescriptor = ZT_Collision_Descriptor::GetDataByHash(uHash))
        {
            Tolva_Bounding_Box const& rxBounds = pxDescriptor->GetBox().GetBoundingBox();
            rxOut.xMin = Tolva_Vector_3(rxBounds.GetMin());
            rxOut.xMax = Tolva_Vector_3(rxBounds.GetMax());
            return true;
        }
    }
    return BoxFromBlueprint(uHash, rxOut);
}

int EngineProbes::GetPlayerBodyHandles(int32_t aiOut[4]) const
{
    int iCount = 0;
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_PlayerInfo> xIt(ZT_ClientEntity_PlayerInfo::s_xList, true);
         xIt.GetCurrent() && iCount < 4; xIt.Next())
    {
        // A player without an actor, or whose actor has no physics instance, is skipped. The
        // handles are therefore packed from index 0 and an index says nothing about which player
        // it is; entries from the returned count onwards are left unwritten.
        ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(xIt.GetCurrent()->GetPuppetGuid());
        int const iHandle = pxActor ? Tolva_Physics_Object::GetInstanceHandleOf(pxActor->GetPhysicsObjectHandle()) : -1;
        if (iHandle != -1)
            aiOut[iCount++] = iHandle;
    }
    return iCount;
}

void EngineProbes::GetAirlocks(std::vector<Airlock>& raxOut) const
{
    raxOut.clear();
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_Airlock> xIt(ZT_ClientEntity_Airlock::GetList(), true); xIt.GetCurrent(); xIt.Next())
    {
        // Inactive airlocks are listed too, with bActive false, so the caller has to filter.
        // pxVolume points at the airlock's own volume group and must not be kept beyond the
        // airlock's life.
        ZT_ClientEntity_Airlock const* const pxAirlock = xIt.GetCurrent();
        Airlock xAirlock;
        xAirlock.bActive = pxAirlock->IsEntityActive();
        xAirlock.pxVolume = &pxAirlock->GetVolumeGroup();
        xAirlock.xNormal = pxAirlock->GetPassDirection();
        raxOut.push_back(xAirlock);
    }
}

bool EngineProbes::BoxMeetsDamageVolume(Box const& rxBox, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxPosition) const
{
    using namespace ZT_Actor_MoveTestsHandler_EngineProbes_Local;
    Tolva_OBB xBox = MakeBox(rxBox, rxOrientation);
    // MakeBox leaves the centre relative to the probe, while the volumes are tested in world
    // space, so the position is added here.
    xBox.centre = xBox.centre + Tolva_AVector3(rxPosition);
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_MultiDamageVolume> xIt(ZT_ClientEntity_MultiDamageVolume::GetList(), true);
         xIt.GetCurrent(); xIt.Next())
    {
        if (xIt.GetCurrent()->IntersectsOBB(xBox))
            return true;
    }
    return false;
}

EngineProbes const& EngineProbes::GetDefault()
{
    // Built on the first call, which the language makes thread-safe, and shared by every caller
    // from then on.
    static EngineProbes const s_xProbes;
    return s_xProbes;
}

uint32_t ZT_Actor_MoveTestsHandler_EngineProbes::FirstEntityAbove(Tolva_Vector_3 const& rxFrom, uint32_t uIgnoreGuid) const
{
    // Heights are -y.
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxFrom, Tolva_Vector_3(0.0f, -1.0f, 0.0f), uIgnoreGuid);
    Tolva_LOS_OutputData xHit;
    // The output is reset to an unlimited distance before the test, so that no hit is cut off by
    // range.
    xHit.Reset(Tolva_LOS_InputData::kfUnlimited);
    Tolva_LOS::TestAgainstEntities(&xQuery, &xHit);
    // The line of sight reports no hit as guid 0, which is translated to 999, the no-entity guid
    // used by these probes.
    return xHit.uHitGuid != 0 ? xHit.uHitGuid : 999u;
}

bool ZT_Actor_MoveTestsHandler_EngineProbes::IsServerVehicle(uint32_t uGuid) const { return ZT_ServerEntity_Vehicle::Find(uGuid) != nullptr; }
