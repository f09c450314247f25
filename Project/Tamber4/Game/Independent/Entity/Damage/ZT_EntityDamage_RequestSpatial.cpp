// ZT_EntityDamage_RequestSpatial: the line test of the area damage, and the
// area neighbours' default answers.
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestSpatial.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_LOS.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_ServerEntity_PhysicsObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <algorithm>

namespace ZT_EntityDamage_RequestSpatial_Local
{
namespace
{
constexpr unsigned int kuDamageTypeBlueprintType = 0x9643CB29u;
constexpr unsigned int kuParamIsEnvironmentalDamage = 0x7EB4F903u;
// Game objects with this physical-object flag are not reached by blasts.
constexpr unsigned int kuPhysicalObjectFlagNoAreaDamage = 0x10u;
} // namespace
} // namespace ZT_EntityDamage_RequestSpatial_Local

// -------------------------------------------------------------------------
// The default neighbours.

// Engine bodies that no game class owns yet (class 7) have no intake:
// they keep the push alone.
void ZT_EntityDamage_AreaNeighbours::RecordAttack(ZT_EntityDamage const& rxDamage, Tolva_Vector_3 const& xCentre,
                                                  bool bStatisticsFlag)
{
    // Files one attack with the statistics, built from the damage's attacker, item and attack
    // number and from the blast's centre. It concerns the blast as a whole and needs no victim.
    ZT_StatTracker::AttackRecord xAttack;
    xAttack.m_uShot = rxDamage.m_uAttackID;
    xAttack.m_fSettleTime = 1.5f;
    xAttack.m_uAttackerGuid = rxDamage.m_uInstigatorGuid;
    xAttack.m_uItemHash = rxDamage.m_uItemHash;
    // Fixed to explosive, whatever damage type rxDamage carries.
    xAttack.m_ucAttackType = ZT_ATTACK_TYPE_EXPLOSIVE;
    xAttack.m_afPosition[0] = xCentre.x;
    xAttack.m_afPosition[1] = xCentre.y;
    xAttack.m_afPosition[2] = xCentre.z;
    xAttack.m_bBoobyTrap = bStatisticsFlag;
    ZT_StatTracker::RecordAttack(xAttack);
}

// Catches victims that exist as engine physical objects but not as game ones. True means the
// victim is dealt with and the caller must not send or apply the request. False covers both a game
// object and a guid that names no physical object, such as a container.
bool ZT_EntityDamage_AreaNeighbours::PushBodyWithoutIntake(ZT_EntityDamage_RequestVictim const& rxVictim)
{
    // Must come before the engine lookup: game objects are found in the engine list too, and would
    // otherwise be pushed without taking damage.
    if (ZT_ServerEntity_PhysicalObject::Find(rxVictim.m_uVictimGuid))
        return false;
    Tolva_ServerEntity_PhysicalObject* const pxObject = Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(rxVictim.m_uVictimGuid, true);
    if (!pxObject)
        return false;
    // Without a positive impulse or a physics object there is no push, yet the result is still
    // true, so the request ends here.
    if (rxVictim.m_fImpulse > 0.0f && pxObject->GetPhysicsObject())
        pxObject->ApplyImpulse(rxVictim.m_xDirection * rxVictim.m_fImpulse, rxVictim.m_xPosition, true);
    return true;
}

// The delay applies to the message alone; a body without an intake is pushed immediately.
void ZT_EntityDamage_AreaNeighbours::SendVictim(ZT_EntityDamage_RequestVictim const& rxVictim, unsigned int uFirstGuid,
                                                unsigned int uSecondGuid, float fDelay)
{
    if (!PushBodyWithoutIntake(rxVictim))
        ZT_Message_EntityDamage_RequestVictim::Send(rxVictim, uFirstGuid, uSecondGuid, fDelay, true, 0, false);
}

void ZT_EntityDamage_AreaNeighbours::SendEnvironment(ZT_EntityDamage_AreaEnvironment const& rxHit)
{
    // The header holds the guids in reverse order of the arguments: slot 1, which
    // ApplyToEnvironment fills with the source, goes first, and slot 0 second.
    ZT_Message_EntityDamage_ApplyToEnvironment::Send(rxHit, rxHit.m_auHeader[1], rxHit.m_auHeader[0], 0.0f, 0);
}

// The immediate counterpart of SendVictim, with the same check for bodies that only take a push.
void ZT_EntityDamage_AreaNeighbours::ApplyVictim(ZT_EntityDamage_RequestVictim const& rxVictim)
{
    if (!PushBodyWithoutIntake(rxVictim))
        rxVictim.Apply();
}

void ZT_EntityDamage_AreaNeighbours::GetFoundEntity(unsigned int uGuid, ZT_EntityDamage_FoundEntity& rxOut)
{
    using namespace ZT_EntityDamage_RequestSpatial_Local;
    // Each answer builds on the one before: an inactive entity is neither a game object nor
    // spared, and its flags are not looked up.
    rxOut.bActive = IsActiveServerEntity(uGuid);
    rxOut.bGameObject = rxOut.bActive && IsGameServerPhysicalObject(uGuid);
    rxOut.bSpared =
        rxOut.bGameObject && ((GetPhysicalObjectFlags(uGuid) & kuPhysicalObjectFlagNoAreaDamage) || IsUndamageablePhysicsObject(uGuid));
}

// Collects in one call what HitEntity needs about a target. When there is no sphere the other
// fields are left as they were, so bHasSphere has to be tested first.
void ZT_EntityDamage_AreaNeighbours::GetTargetFacts(unsigned int uGuid, unsigned int uDamageType, ZT_EntityDamage_TargetFacts& rxOut)
{
    rxOut.bHasSphere = GetBoundingSphere(uGuid, rxOut.xCentre, rxOut.fRadius);
    if (!rxOut.bHasSphere)
        return;
    rxOut.eKind = GetTargetKind(uGuid);
    rxOut.bRenderable = HasClientRenderable(uGuid);
    // Index -1 asks for the entity as a whole; weak spots and container parts pass their own index
    // instead.
    rxOut.fResistance = GetDamageResistance(uGuid, uDamageType, -1);
}

bool ZT_EntityDamage_AreaNeighbours::IsActiveServerEntity(unsigned int uGuid)
{
    Tolva_Entity_Server const* pxEntity = Tolva_Entity_Server::s_xList.FindEntity(uGuid, true);
    return pxEntity && pxEntity->IsEntityActive();
}

bool ZT_EntityDamage_AreaNeighbours::IsGameServerPhysicalObject(unsigned int uGuid)
{
    // Searches the engine's list, so bodies without a game class also pass. PushBodyWithoutIntake
    // tells those apart later.
    return Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(uGuid, true) != nullptr;
}

unsigned int ZT_EntityDamage_AreaNeighbours::GetPhysicalObjectFlags(unsigned int uGuid)
{
    Tolva_ServerEntity_PhysicalObject const* pxObject = Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(uGuid, true);
    // An unknown guid yields no flags, so each flag test on the result fails.
    return pxObject ? pxObject->GetPhysicalObjectFlags() : 0u;
}

bool ZT_EntityDamage_AreaNeighbours::IsUndamageablePhysicsObject(unsigned int uGuid)
{
    ZT_ServerEntity_PhysicsObject const* const pxProp = ZT_ServerEntity_PhysicsObject::Find(uGuid);
    // Only props with a static body can be ruled out here. Anything else, including a guid that is
    // not a prop, returns false and stays open to damage.
    if (!pxProp || (pxProp->GetPhysicalObjectFlags() & Tolva_ServerEntity_PhysicalObject::kuStaticBody) == 0)
        return false;
    // A static prop is spared if it cannot be destroyed, has no health left or is destroyed
    // already; one of the three is enough.
    return (pxProp->GetStateFlags() & Tolva_ServerEntity_PhysicalObject::kuDestructible) == 0 || pxProp->GetHealth() <= 0.0f ||
           pxProp->IsDestroyed();
}

// Needs a physics object with a box that is not empty. On false, the centre and radius are not
// written.
bool ZT_EntityDamage_AreaNeighbours::GetBoundingSphere(unsigned int uGuid, Tolva_Vector_3& rxCentre, float& rfRadius)
{
    Tolva_ServerEntity_PhysicalObject const* pxObject = Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(uGuid, true);
    if (!pxObject || !pxObject->GetPhysicsObject())
        return false;
    // The body's broad-phase box stands in for the model's sphere.
    Tolva_Bounding_Box const& rxBox = pxObject->GetPhysicsObject()->GetBroadphaseAABB();
    if (rxBox.IsEmpty())
        return false;
    rxCentre = rxBox.GetCentre();
    // Half the box's diagonal, so the sphere encloses the whole box: half extents of (1, 2, 2)
    // give a radius of 3. It is larger than the body, which suits a first rough test.
    rfRadius = rxBox.GetHalfExtents().Magnitude();
    return true;
}

float ZT_EntityDamage_AreaNeighbours::GetTimeProbablyKilled(unsigned int uGuid)
{
    ZT_ServerEntity_PhysicalObject const* const pxObject = ZT_ServerEntity_PhysicalObject::Find(uGuid);
    // -1 is the "not believed killed" answer, so ApplyToResults does not spare bodies without a
    // game object.
    return pxObject ? pxObject->GetTimeProbablyKilled() : -1.0f;
}

void ZT_EntityDamage_AreaNeighbours::SetTimeProbablyKilled(unsigned int uGuid, float fTime)
{
    // Bodies without a game object have nowhere to keep the time; for them the call does nothing.
    if (ZT_ServerEntity_PhysicalObject* const pxObject = ZT_ServerEntity_PhysicalObject::Find(uGuid))
        pxObject->SetTimeProbablyKilled(fTime);
}

// Both outputs are written together or not at all, so they may be read only after true.
bool ZT_EntityDamage_AreaNeighbours::GetPhysicalObjectLastDamager(unsigned int uGuid, unsigned int& ruDamager,
                                                                  unsigned int& ruAttackID)
{
    ZT_ServerEntity_PhysicalObject const* const pxObject = ZT_ServerEntity_PhysicalObject::Find(uGuid);
    if (!pxObject)
        return false;
    ruDamager = pxObject->GetItemDamager();
    ruAttackID = pxObject->GetItemDamageAttackID();
    return true;
}

bool ZT_EntityDamage_AreaNeighbours::HasClientRenderable(unsigned int uGuid)
{
    // Looks in the same two client lists as EntityLOSTest, so true here means that test has
    // something to trace.
    return Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(uGuid, true) != nullptr ||
           Tolva_ClientEntity_Container::s_xList.FindEntity(uGuid, true) != nullptr;
}

bool ZT_EntityDamage_AreaNeighbours::EntityLOSTest(unsigned int uGuid, Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput)
{
    // The physical object's answer is final: when the guid is found here, a miss does not lead on
    // to the container list.
    if (Tolva_ClientEntity_PhysicalObject* pxObject = Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(uGuid, true))
        return pxObject->LOSTest(pxInput, pxOutput);
    if (Tolva_ClientEntity_Container* pxContainer = Tolva_ClientEntity_Container::s_xList.FindEntity(uGuid, true))
        return pxContainer->LOSTest(pxInput, pxOutput);
    // Without a client entity there is nothing to trace, and pxOutput stays as the caller reset
    // it.
    return false;
}

bool ZT_EntityDamage_AreaNeighbours::TestAgainstEnvPlusPhysicsAndLifts(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput)
{
    return ZT_LOS::TestAgainstEnvPlusPhysicsAndLiftsObj(pxInput, pxOutput, 0, nullptr);
}

bool ZT_EntityDamage_AreaNeighbours::IsServerContainer(unsigned int uGuid)
{
    return Tolva_ServerEntity_Container::s_xList.FindEntity(uGuid, true) != nullptr;
}

// -------------------------------------------------------------------------
// The request.

namespace ZT_EntityDamage_RequestSpatial_Local
{
namespace
{
ZT_EntityDamage_AreaNeighbours g_xDefaultNeighbours;
} // namespace
} // namespace ZT_EntityDamage_RequestSpatial_Local

// The object's address is a constant, so the pointer is set before any dynamic initialisation runs
// and is not null at startup.
ZT_EntityDamage_AreaNeighbours* ZT_EntityDamage_RequestSpatial::s_pxNeighbours = &ZT_EntityDamage_RequestSpatial_Local::g_xDefaultNeighbours;

// Returns the built-in object whatever s_pxNeighbours points to at the time.
ZT_EntityDamage_AreaNeighbours& ZT_EntityDamage_RequestSpatial::DefaultNeighbours()
{
    return ZT_EntityDamage_RequestSpatial_Local::g_xDefaultNeighbours;
}

ZT_EntityDamage_AreaEnvironment ZT_EntityDamage_RequestSpatial::MakeEnvironment() const
{
    ZT_EntityDamage_AreaEnvironment xHit;
    // Copies only the damage part that both types share; the effect hash is not covered by it and
    // follows separately.
    static_cast<ZT_EntityDamage&>(xHit) = *this;
    xHit.m_uEffectHash = m_uEffectHash;
    return xHit;
}

bool ZT_EntityDamage_RequestSpatial::IsEnvironmentalDamage() const
{
    using namespace ZT_EntityDamage_RequestSpatial_Local;
    Tolva_Blueprint const* pxType = Tolva_Blueprint_System::GetBlueprintByHashID(kuDamageTypeBlueprintType, m_uDamageTypeHash);
    // A damage type without a blueprint, or one without this parameter, counts as not
    // environmental.
    return pxType && pxType->GetParameterAsBool(kuParamIsEnvironmentalDamage, false);
}

// Traces one line and hands the nearer of entity and environment to its Apply method. True means
// that something was met and accepted. fScale reaches entities only.
bool ZT_EntityDamage_RequestSpatial::LOSTest(Tolva_Vector_3 const& xStart, Tolva_Vector_3 const& xDirection, float fLength, float fScale,
                                             bool bSkipEntities) const
{
    // The negated comparisons also turn away NaN. The length must stay below kfUnlimited because
    // that value marks "no entity hit" further down.
    if (!(fLength > 0.0f) || !(fLength < Tolva_LOS_InputData::kfUnlimited))
        return false;
    Tolva_LOS_InputData xInput;
    xInput.Initialise(xStart, xDirection, ConvertGuidForLOS(m_uSourceGuid), fLength);
    Tolva_LOS_OutputData xEntity;
    xEntity.Reset(fLength);
    float fEntityDistance = Tolva_LOS_InputData::kfUnlimited;
    if (!bSkipEntities)
    {
        Tolva_LOS::TestAgainstEntities(&xInput, &xEntity);
        // The ignored entity does not count as a hit, so the result is then left to the
        // environment.
        if (xEntity.uHitGuid != 0 && xEntity.uHitGuid != m_uIgnoredGuid && xEntity.fHitDistance < fLength)
            fEntityDistance = xEntity.fHitDistance;
    }
    Tolva_LOS_OutputData xEnvironment;
    // A separate output, reset to the full length, keeps the entity's result intact for the
    // comparison.
    xEnvironment.Reset(fLength);
    Tolva_LOS::TestAgainstEnvironment(&xInput, &xEnvironment);
    // The environment wins only when strictly nearer: a wall at 3 beats an entity at 5, and at
    // equal distance the entity is taken. Without an entity the distance is kfUnlimited, so any
    // closer wall wins.
    if (xEnvironment.ucEnvironmentHit && xEnvironment.fHitDistance < fEntityDistance)
        return xEnvironment.fHitDistance <= fLength && ApplyToEnvironment(xInput, xEnvironment);
    // With no entity hit, kfUnlimited exceeds fLength and ApplyToEntity is not called with an
    // unusable output.
    return fEntityDistance <= fLength && ApplyToEntity(xInput, xEntity, fScale);
}

bool ZT_EntityDamage_RequestSpatial::ApplyToEnvironment(Tolva_LOS_InputData const& rxInput, Tolva_LOS_OutputData const& rxOutput) const
{
    if (!rxOutput.ucEnvironmentHit)
        return false;
    ZT_EntityDamage_AreaEnvironment xHit = MakeEnvironment();
    // Marks on the environment carry no attacker and no attack number, so the values copied from
    // the request are cleared here.
    xHit.m_uInstigatorGuid = kuNoGuid;
    xHit.m_uAttackID = 0;
    xHit.m_xPosition = rxInput.origin + rxInput.direction * rxOutput.fHitDistance;
    xHit.m_xDirection = rxInput.direction;
    xHit.m_xNormal = rxOutput.normal;
    xHit.m_uMaterialHash = rxOutput.uSurfaceID;
    // The part index is narrowed to an unsigned short, so -1 arrives as 65535.
    xHit.m_usElement = static_cast<unsigned short>(rxOutput.aiPartIndex[0]);
    xHit.m_uCameraShakeHash = 0;
    xHit.m_auHeader[0] = 8u;
    // The source's guid travels in the header; SendEnvironment passes it on as the first guid.
    xHit.m_auHeader[1] = m_uSourceGuid;
    Neighbours().SendEnvironment(xHit);
    return true;
}

bool ZT_EntityDamage_RequestSpatial::ApplyToEntity(Tolva_LOS_InputData const& rxInput, Tolva_LOS_OutputData const& rxOutput,
                                                   float fScale) const
{
    unsigned int const uGuid = rxOutput.uHitGuid;
    // Besides the two "no entity" values, this keeps a source from damaging itself with its own
    // line.
    if (uGuid == kuNoGuid || uGuid == 0 || uGuid == m_uSourceGuid)
        return false;
    ZT_EntityDamage_AreaNeighbours& rxNeighbours = Neighbours();
    bool const bObject = rxNeighbours.IsGameServerPhysicalObject(uGuid);
    // Accepts physical objects and containers; any other entity stops the line without taking
    // damage.
    if (!bObject && !rxNeighbours.IsServerContainer(uGuid))
        return false;
    // An object's hit must name a bone. Containers are not held to this and go on with whatever
    // index they report.
    if (bObject && rxOutput.aiPartIndex[0] < 0)
        return false;
    ZT_EntityDamage_RequestVictim xVictim = MakeVictim();
    // Damage and impulse share fScale; no falloff or resistance is worked in here.
    xVictim.m_fDamage = m_fDamage * fScale;
    xVictim.m_uVictimGuid = uGuid;
    xVictim.m_xPosition = rxInput.origin + rxInput.direction * rxOutput.fHitDistance;
    xVictim.m_xDirection = rxInput.direction;
    xVictim.m_xNormal = rxOutput.normal;
    xVictim.m_fImpulse = m_fImpulse * fScale;
    xVictim.m_uSurfaceTypeHash = rxNeighbours.GetSurfaceType(rxOutput.uSurfaceID);
    xVictim.m_uEffectHash = m_uEffectHash;
    xVictim.m_iHitElement = rxOutput.aiPartIndex[0];
    // An object's hit names its bone first and its part second; a
    // container's names its part first.
    xVictim.m_iAttachment = bObject ? rxOutput.aiPartIndex[1] : rxOutput.aiPartIndex[0];
    xVictim.m_ucAttackType = ZT_ATTACK_TYPE_STANDARD;
    // Applied within this call, with no delay. The result is true even when the body only took a
    // push.
    rxNeighbours.ApplyVictim(xVictim);
    return true;
}
