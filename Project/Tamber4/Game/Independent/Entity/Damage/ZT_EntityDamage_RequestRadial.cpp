// ZT_EntityDamage_RequestRadial and _Cylindrical: Apply, the gathering of
// the bodies, and the engine's radial forces. The per-target steps are in
// ZT_EntityDamage_RequestRadial_Targets.cpp.
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestRadial.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_WorldObjects.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"

#include <algorithm>
#include <cmath>

namespace ZT_EntityDamage_RequestRadial_Local
{
namespace
{
// These hashes are keys into blueprint data. The parameter look-ups pass a default, so a key the
// blueprint does not hold yields 0 or false instead of an error.
constexpr unsigned int kuDamageTypeBlueprintType = 0x9643CB29u;
constexpr unsigned int kuParamIsBulletDamage = 0x078D451Bu;
constexpr unsigned int kuParamEffect = 0x00018075u; // "CFX"
constexpr unsigned int kuParamShake = 0x06854F06u;  // "Shake"
constexpr unsigned int kuParamWeapon = 0xD0CDC21Cu; // "Weapon"

bool IsFiniteVector(Tolva_Vector_3 const& x) { return std::isfinite(x.x) && std::isfinite(x.y) && std::isfinite(x.z); }

} // namespace
} // namespace ZT_EntityDamage_RequestRadial_Local

// Copies what the damage steps need out of the body, so a result keeps no pointer to it. The
// radius stays at the result's default when the body has no definition.
void ZT_PhysicsQueryResultStorage::AddResult(Tolva_Physics_RigidBodyInstance const& rxBody, int iPartID, bool bGameObject)
{
    ZT_PhysicsQueryResult xResult;
    xResult.uGuid = rxBody.GetAssociatedEntityGuid();
    xResult.iPartID = iPartID;
    xResult.bGameObject = bGameObject;
    xResult.xPosition = Tolva_Vector_3(rxBody.GetCentreOfMass());
    // The definition's own extents: what the body's accessor returns, read inline.
    if (Tolva_Physics_RigidBodyDefinition const* pxDefinition = rxBody.GetDefinition())
    {
        Tolva_Vector_3 const xHalf(pxDefinition->GetHalfExtents());
        // The largest half extent serves as the radius: a plank of half extents (0.5, 2, 0.1)
        // counts as a sphere of radius 2.
        xResult.fRadius = std::max(xHalf.x, std::max(xHalf.y, xHalf.z));
    }
    AddResult(xResult);
}

// -------------------------------------------------------------------------
// The damage law.

bool ZT_EntityDamage_RequestRadial::IsValid() const
{
    using namespace ZT_EntityDamage_RequestRadial_Local;
    // The finite tests are needed beside the sign tests, because infinity would pass `>= 0`. An
    // inner radius larger than the outer one passes here and is turned away later, in Apply.
    return std::isfinite(m_fInnerRadius) && std::isfinite(m_fOuterRadius) && m_fInnerRadius >= 0.0f && m_fOuterRadius >= 0.0f &&
           std::isfinite(m_fImpulse) && m_fImpulse >= 0.0f && std::isfinite(m_fDamage) && std::isfinite(m_fDirectHitDamage) &&
           IsFiniteVector(m_xCentre);
}

// -------------------------------------------------------------------------
// Apply.

Tolva_Bounding_Box ZT_EntityDamage_RequestRadial::GetGatheringBox() const
{
    // A negative or NaN radius fails the comparison and collapses the box to the centre point, so
    // the minimum corner never lies beyond the maximum. With a reach of 6 around (10, 0, 5) the
    // box runs from (4, -6, -1) to (16, 6, 11). Its corners lie farther out than the radius, so
    // being in the box does not mean being within the blast.
    float const fReach = m_fOuterRadius > 0.0f ? m_fOuterRadius : 0.0f;
    Tolva_Vector_3 const xHalf(fReach, fReach, fReach);
    return Tolva_Bounding_Box(m_xCentre - xHalf, m_xCentre + xHalf);
}

// The same clamping, with Y as the vertical axis: an outer radius of 4 and a half height of 1 give
// a box 8 wide, 2 high and 8 deep.
Tolva_Bounding_Box ZT_EntityDamage_RequestCylindrical::GetGatheringBox() const
{
    float const fReach = m_fOuterRadius > 0.0f ? m_fOuterRadius : 0.0f;
    float const fHeight = m_fHalfHeight > 0.0f ? m_fHalfHeight : 0.0f;
    Tolva_Vector_3 const xHalf(fReach, fHeight, fReach);
    return Tolva_Bounding_Box(m_xCentre - xHalf, m_xCentre + xHalf);
}

// The order is: checks, attack statistics, environment hit, actors, flocks, then bodies. The
// result covers only the last three, so a blast that merely sent its environment hit returns
// false.
bool ZT_EntityDamage_RequestRadial::Apply()
{
    // Without a server message handler the call ends here, before anything is recorded or sent.
    if (!Tolva_Network::GetProjectServerMessageHandler())
        return false;
    if (!IsValid())
    {
        Tolva_CommandConsole::Printf("Damage: blast of attack %u refused (radius, centre, damage or impulse not usable)", m_uAttackID);
        return false;
    }
    ZT_EntityDamage_AreaNeighbours& rxNeighbours = Neighbours();
    // The attack is recorded before the radii are compared, so a blast with inner radius 5 and
    // outer radius 3 still reaches the statistics but sends no hit. Equal radii carry on.
    rxNeighbours.RecordAttack(*this, m_xCentre, m_bStatisticsFlag);
    if (m_fOuterRadius - m_fInnerRadius < 0.0f)
        return false;

    ZT_EntityDamage_AreaEnvironment xEnvironment = MakeEnvironment();
    xEnvironment.m_xPosition = m_xCentre;
    xEnvironment.m_xDirection = GetEnvironmentDirection();
    xEnvironment.m_xNormal = -GetEnvironmentDirection();
    xEnvironment.m_uCameraShakeHash = m_uCameraShakeHash;
    xEnvironment.m_auHeader[0] = 8u;
    xEnvironment.m_auHeader[1] = m_uInstigatorGuid;
    rxNeighbours.SendEnvironment(xEnvironment);

    // From here until the flag is cleared, GetFacts hands the target steps this one look-up.
    // Fields that the facts depend on must be set before this point.
    m_xFacts = LookUpFacts();
    m_bFactsValid = true;
    bool bDamaged = false;
    // Every live actor, a page of them at a time.
    constexpr unsigned int kuPage = ZT_EntityDamage_AreaNeighbours::kuMaxActors;
    ZT_EntityDamage_ActorFacts axActors[kuPage];
    // The guid of the last actor in the previous page, handed back so that the next call continues
    // from there.
    unsigned int uAfter = 0;
    unsigned int uActors = kuPage;
    // A full page means there may be more. With kuPage + 3 actors the second call returns 3 and
    // ends the loop; with exactly kuPage it takes a second, empty call.
    while (uActors == kuPage)
    {
        // The clamp keeps the loop inside the array even if the reported count is larger than the
        // page.
        uActors = std::min(rxNeighbours.GetServerActors(axActors, kuPage, uAfter), kuPage);
        for (unsigned int u = 0; u < uActors; ++u)
        {
            ZT_EntityDamage_ActorFacts const& rxActor = axActors[u];
            if (!rxActor.bActive || rxActor.uGuid == m_uIgnoredGuid)
                continue;
            // `|=` makes the call whatever bDamaged already holds; a short-circuiting `||` would
            // stop damaging actors after the first success.
            if (rxActor.bHasBrain && !rxActor.bReactsToEnvironmentCollisions)
                bDamaged |= ApplyToEntity(rxActor.uGuid);
            if (rxActor.bRagdollOrDeadBody)
                bDamaged |= ApplyToEntity(rxActor.uGuid);
        }
        // An empty page has no last actor, and uActors - 1 would wrap around to a huge index.
        if (uActors)
            uAfter = axActors[uActors - 1].uGuid;
    }

    if (ReachesFlocks())
    {
        ZT_EntityDamage_FlockFacts axFlocks[ZT_EntityDamage_AreaNeighbours::kuMaxFlocks];
        unsigned int const uFlocks = std::min(rxNeighbours.GetServerFlocks(axFlocks, ZT_EntityDamage_AreaNeighbours::kuMaxFlocks),
                                              ZT_EntityDamage_AreaNeighbours::kuMaxFlocks);
        // Twice the outer radius, squared to avoid a square root: (2r)^2 = 4r^2. An outer radius
        // of 6 gives 144, so a flock 11 away (121) is handled and one exactly 12 away is not.
        float const fReachSqd = 4.0f * m_fOuterRadius * m_fOuterRadius;
        for (unsigned int u = 0; u < uFlocks; ++u)
        {
            ZT_EntityDamage_FlockFacts const& rxFlock = axFlocks[u];
            if (rxFlock.bActive && rxFlock.uGuid != m_uIgnoredGuid && !rxFlock.bAllBirdsDead &&
                (rxFlock.xPosition - m_xCentre).MagnitudeSqd() < fReachSqd)
                bDamaged |= ApplyToFlockEntity(rxFlock);
        }
    }

    // All bodies are gathered before the first of them is damaged, so the broad phase entries are
    // not being walked while damage is applied.
    ZT_PhysicsQueryResultStorage xFound;
    GatherBodies(xFound);
    bDamaged |= ApplyToResults(xFound);
    // Clears the cache so that a target step called on its own later looks the facts up afresh. A
    // new early return after the facts are set would have to clear it too.
    m_bFactsValid = false;
    return bDamaged;
}

// The base class's IsValid does not know the half height, so it is checked first; a blast refused
// here is not recorded. The base Apply then does the work and reaches this class's box, direction
// and flock switch through the virtual calls.
bool ZT_EntityDamage_RequestCylindrical::Apply()
{
    if (!std::isfinite(m_fHalfHeight) || m_fHalfHeight < 0.0f)
    {
        Tolva_CommandConsole::Printf("Damage: cylindrical blast of attack %u refused (half height not usable)", m_uAttackID);
        return false;
    }
    return ZT_EntityDamage_RequestRadial::Apply();
}

// Yields one result per body, not per entity, so an entity with several bodies can appear more
// than once.
void ZT_EntityDamage_RequestRadial::GatherBodies(ZT_PhysicsQueryResultStorage& rxStorage) const
{
    using namespace ZT_EntityDamage_RequestRadial_Local;
    ZT_EntityDamage_AreaNeighbours& rxNeighbours = Neighbours();
    // Nothing is damaged while every entity is being destroyed.
    if (Tolva_Entity_System::IsCurrentlyDestroyingAllEntities())
        return;
    Tolva_Physics_Broadphase_Query xQuery;
    xQuery.MakeQuery(GetGatheringBox(), true, true, true, true);
    for (Tolva_Physics_Broadphase_Entry const* pxEntry = xQuery.GetFirst(); pxEntry; pxEntry = pxEntry->GetNext())
    {
        // Stops at a full storage, since further results would be dropped anyway. Which bodies are
        // kept follows the broad phase's order, not their distance from the centre.
        if (rxStorage.GetCount() == ZT_PhysicsQueryResultStorage::kuCapacity)
            return;
        Tolva_Physics_RigidBodyInstance const* pxBody = pxEntry->GetBody();
        unsigned int const uGuid = pxBody->GetAssociatedEntityGuid();
        // Bodies without an entity have nothing to damage. Only the first ignored guid is skipped
        // here; the second one can still be gathered.
        if (uGuid == kuNoGuid || uGuid == m_uIgnoredGuid)
            continue;
        ZT_EntityDamage_FoundEntity xFound;
        rxNeighbours.GetFoundEntity(uGuid, xFound);
        if (!xFound.bActive || xFound.bSpared)
            continue;
        // Game objects are recognised first and flagged, so they are stored whole even if the
        // container look-up would also accept them.
        if (xFound.bGameObject)
            rxStorage.AddResult(*pxBody, -1, true);
        else if (ZT_EntityDamage_ContainerFacts xContainer; rxNeighbours.GetClientContainer(uGuid, xContainer))
        {
            int const iPart = rxNeighbours.FindPartFromBody(uGuid, pxBody->GetHandle());
            // A container's body that matches no part is left out. It does not fall through to the
            // whole-entity case below.
            if (iPart >= 0)
                rxStorage.AddResult(*pxBody, iPart);
        }
        else
            rxStorage.AddResult(*pxBody, -1);
    }
}

// -------------------------------------------------------------------------
// The engine's radial forces.

namespace ZT_EntityDamage_RequestRadial_Local
{
namespace
{
// A plain function with the signature of the engine's hook; the blast's result is dropped because
// the hook returns nothing.
void EngineRadialForceHook(ApplyForceMsg_ImpulseData const& rxData, Tolva_Vector_3 const& xPosition, unsigned int uSourceGuid,
                           unsigned int uIgnoredGuid)
{
    ZT_EntityDamage_RequestRadial::ApplyEngineRadialForce(rxData, xPosition, uSourceGuid, uIgnoredGuid);
}
} // namespace
} // namespace ZT_EntityDamage_RequestRadial_Local

void ZT_EntityDamage_RequestRadial::InstallEngineRadialForce()
{
    // Replaces whatever hook was there before, without keeping it for RemoveEngineRadialForce to
    // restore.
    Tolva_Entity_System::s_pfnProjectApplyRadialForceMessage = &ZT_EntityDamage_RequestRadial_Local::EngineRadialForceHook;
}

void ZT_EntityDamage_RequestRadial::RemoveEngineRadialForce()
{
    // Clears the pointer only while it is still this hook, so a hook installed later by someone
    // else stays in place.
    if (Tolva_Entity_System::s_pfnProjectApplyRadialForceMessage == &ZT_EntityDamage_RequestRadial_Local::EngineRadialForceHook)
        Tolva_Entity_System::s_pfnProjectApplyRadialForceMessage = nullptr;
}

// Works out who is to be credited for the source's blast, fills a radial request and applies it in
// the same call.
bool ZT_EntityDamage_RequestRadial::ApplyEngineRadialForce(ApplyForceMsg_ImpulseData const& rxData, Tolva_Vector_3 const& xPosition,
                                                           unsigned int uSourceGuid, unsigned int uIgnoredGuid)
{
    using namespace ZT_EntityDamage_RequestRadial_Local;
    ZT_EntityDamage_AreaNeighbours& rxNeighbours = Neighbours();
    ZT_EntityDamage_RequestRadial xBlast;
    // When no blueprint is found, the three hashes keep their defaults and the blast still goes
    // ahead.
    if (Tolva_Blueprint const* pxImpulse =
            Tolva_Blueprint_System::GetBlueprintByHashID(ApplyForceMsg_ImpulseData::kuBlueprintTypeHash, rxData.m_uBlueprintHash))
    {
        xBlast.m_uEffectHash = pxImpulse->GetParameterAsHash(kuParamEffect, 0u);
        xBlast.m_uCameraShakeHash = pxImpulse->GetParameterAsHash(kuParamShake, 0u);
        xBlast.m_uItemHash = pxImpulse->GetParameterAsHash(kuParamWeapon, 0u);
    }

    unsigned int uOwner = kuNoGuid;
    unsigned int uAttackID = 0;
    unsigned int uLastDamageType = 0;
    // The player check limits only the notification: a container's last damager who is not a
    // player still becomes the blast's owner below.
    if (rxNeighbours.GetContainerLastDamage(uSourceGuid, uOwner, uAttackID, uLastDamageType) && uOwner != kuNoGuid && uAttackID != 0 &&
        rxNeighbours.GetTargetKind(uOwner) == ZT_DAMAGE_TARGET_PLAYER)
    {
        Tolva_Blueprint const* pxType = Tolva_Blueprint_System::GetBlueprintByHashID(kuDamageTypeBlueprintType, uLastDamageType);
        // A damage type without a blueprint counts as not being bullet damage, so the owner is
        // notified. Only the low 16 bits of the attack ID are passed, so 0x12345 becomes 0x2345,
        // while the blast itself keeps the full value.
        if (!pxType || !pxType->GetParameterAsBool(kuParamIsBulletDamage, false))
            rxNeighbours.NotifyContainerDestroyedInAttack(uOwner, uSourceGuid, uAttackID & 0xFFFFu);
    }
    unsigned int uObjectDamager = kuNoGuid;
    unsigned int uObjectAttackID = 0;
    // A physical object's last damager takes precedence over the container's. Owner and attack ID
    // are replaced together, so they come from the same record.
    if (rxNeighbours.GetPhysicalObjectLastDamager(uSourceGuid, uObjectDamager, uObjectAttackID) && uObjectDamager != kuNoGuid)
    {
        uOwner = uObjectDamager;
        uAttackID = uObjectAttackID;
    }

    xBlast.m_uDamageTypeHash = rxData.m_uHashA;
    xBlast.m_uSourceGuid = uSourceGuid;
    xBlast.m_bPlayerOwned = false;
    // With no known damager the source itself is named as the instigator.
    xBlast.m_uInstigatorGuid = uOwner != kuNoGuid ? uOwner : uSourceGuid;
    xBlast.m_uAttackID = uAttackID;
    xBlast.m_fDamage = rxData.m_fInnerDamage;
    xBlast.m_fInnerRadius = rxData.m_fInnerDistance;
    xBlast.m_fOuterRadius = rxData.m_fOuterDistance;
    xBlast.m_uRequestHash = 0;
    xBlast.m_fImpulse = rxData.m_fInnerImpulse;
    xBlast.m_uIgnoredGuid = uIgnoredGuid;
    xBlast.m_xCentre = xPosition;
    xBlast.m_bLOSTest = true;
    xBlast.m_bScoped = false;
    xBlast.m_bStatisticsFlag = false;
    xBlast.m_uDirectHitVictim = 0;
    xBlast.m_fDirectHitDamage = 0.0f;
    // Keeps the source from counting as an obstacle in the line-of-sight test, which would
    // otherwise scale down the damage of targets behind it.
    xBlast.m_uSecondIgnoredGuid = uSourceGuid;
    return xBlast.Apply();
}

unsigned int ZT_EntityDamage_RequestRadial::EffectOnSurface(unsigned int uEffectHash, unsigned int uMaterialHash)
{
    unsigned int const uSurface =
        Tolva_MaterialResponse_System::GetSurfaceTypeHash(Tolva_MaterialResponse_System::GetMaterialByHashID(uMaterialHash, false));
    Tolva_Blueprint const* const pxSurface = Tolva_Blueprint_System::GetBlueprintByHashID(kuSurfaceTypeBlueprintType, uSurface);
    // The effect's hash is both the parameter's key and its default, so a surface that does not
    // list the effect leaves it unchanged.
    return pxSurface ? pxSurface->GetParameterAsHash(uEffectHash, uEffectHash) : uEffectHash;
}

unsigned int ZT_EntityDamage_RequestRadial::EffectOverGround(Tolva_Vector_3 const& xCentre, float fReach, unsigned int uEffectHash)
{
    float fDistance = 0.0f;
    unsigned int uMaterial = 0;
    // Positive Y points down here. The negated comparison also turns away a NaN reach, and no ray
    // is cast for a reach that is not positive.
    if (!(fReach > 0.0f) || !CastEnvironmentRay(xCentre, Tolva_Vector_3(0.0f, 1.0f, 0.0f), fReach, fDistance, uMaterial))
        return uEffectHash;
    return EffectOnSurface(uEffectHash, uMaterial);
}

bool ZT_EntityDamage_RequestRadial::CastEnvironmentRay(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xDirection, float fLength,
                                                       float& rfDistance, unsigned int& ruMaterialHash)
{
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(xFrom, xDirection, 0u, fLength);
    Tolva_LOS_OutputData xHit;
    xHit.Reset(fLength);
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xHit);
    // The output was reset with fLength, and only a strictly shorter distance counts as a hit: for
    // a length of 5, a hit at 3 returns true and one at exactly 5 does not. On a miss the two
    // output arguments are left untouched.
    if (!(xHit.fHitDistance < fLength))
        return false;
    rfDistance = xHit.fHitDistance;
    ruMaterialHash = xHit.uSurfaceID;
    return true;
}
