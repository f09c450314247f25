/*
 * Gives boats and aeroplanes their own server behaviour on top of ZT_ServerEntity_Vehicle, with
 * GetVehicleType choosing between the two at run time. Designer messages end up as bits in
 * m_uFlags, which gunner, hatch and firing checks read and which goes into saves and, in part, to
 * new clients. Passenger deaths take two steps: UnlinkAndKillOrWeakenRemainingPassengers copies
 * the seats into m_auDying and starts a timer, then Update counts it down once the vehicle is
 * destroyed. The copy has to come first, because the seats themselves may be emptied in between.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_AntiGrav.h"

#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_VehicleKind_RecordSeats.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_Message_Vehicle_ClientUpdate.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

namespace ZT_ServerVehicle_AntiGrav_Local
{
namespace
{
ZT_ServerEntity_Actor* FindActor(unsigned int uGuid)
{
    // An empty seat gives null without a lookup, so callers need only one null test for an empty
    // seat and a missing actor.
    return uGuid == ZT_ServerEntity_Vehicle::kuNoGuid ? nullptr : ZT_ServerEntity_Actor::FindActor(uGuid);
}
} // namespace
} // namespace ZT_ServerVehicle_AntiGrav_Local

bool ZT_ServerVehicle_AntiGrav::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    // Reported as handled without any effect, so the base class does not see them.
    case kusMsgIgnoredA:
    case kusMsgIgnoredB:
        return true;
    case kusMsgWingsDown:
    case kusMsgWingsUp:
    case kusMsgWheelsUp:
    case kusMsgBombBayAndRocket:
        // Wings down and wings up share one bit, which the first sets and the second clears. The
        // wheels and bomb bay messages can only set their bits.
        if (pxMessage->usMsgID == kusMsgWingsDown || pxMessage->usMsgID == kusMsgWingsUp)
            SetFlag(kuFlagWingsDown, pxMessage->usMsgID == kusMsgWingsDown);
        else
            SetFlag(pxMessage->usMsgID == kusMsgWheelsUp ? kuFlagWheelsUp : kuFlagBombBayAndRocket, true);
        // Clients that exist now learn of the change from this message; those created later read
        // it from the flag bits in WriteToClientCreateStream.
        Tolva_Network::Forward(pxMessage, kuClientsGuid, GetGuid(), false, true);
        return true;
    default:
        return ZT_ServerEntity_Vehicle::HandleMessage(pxMessage);
    }
}

void ZT_ServerVehicle_AntiGrav::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // ReadFromChunkStream expects exactly this order, so a change here needs a new version number
    // and a matching branch there.
    rxStream << kuAntiGravRecordVersion;
    ZT_ServerEntity_Vehicle::WriteToChunkStream(rxStream);
    rxStream << kuSeats;
    for (unsigned int u = 0; u < kuSeats; ++u)
        rxStream << GetPassengerGuid(u);
    rxStream << m_uFlags << m_fPassengerDeathTimer;
}

bool ZT_ServerVehicle_AntiGrav::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (!ZT_VehicleKind_ReadRecordHead(*this, rxStream, 0u, kuAntiGravRecordVersion, "Anti-grav vehicle", "vehicle", uVersion))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uCount = 0;
    bool bOk = xIn.Read(uCount);
    // Checks the count against the bytes left before looping: a count of 1000 needs 4000 bytes, so
    // with 40 left the record is refused.
    if (bOk && !xIn.HasRoomFor(uCount, 4u))
    {
        Tolva_CommandConsole::Printf("Anti-grav vehicle %u: seat count %u past the record's end; vehicle unchanged\n", GetGuid(), uCount);
        return false;
    }
    // Values are gathered in locals and copied to members only after every read has succeeded. A
    // count of 2 leaves the third seat at kuNoGuid; with a count of 5 the last two are read, to
    // keep the stream in step, and dropped.
    unsigned int auSeats[kuSeats] = {kuNoGuid, kuNoGuid, kuNoGuid};
    for (unsigned int u = 0; bOk && u < uCount; ++u)
    {
        unsigned int uGuid = kuNoGuid;
        bOk = xIn.Read(uGuid);
        if (u < kuSeats)
            auSeats[u] = uGuid;
    }
    unsigned int uFlags = 0;
    float fTimer = 0.0f;
    // A version 0 record ends after the flags, so the timer keeps its 0.
    bOk = bOk && xIn.Read(uFlags) && (uVersion < 1 || xIn.Read(fTimer));
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Anti-grav vehicle %u: version %u record cut short; vehicle unchanged\n", GetGuid(), uVersion);
        return false;
    }
    for (unsigned int u = 0; u < kuSeats; ++u)
        SetPassengerGuid(u, auSeats[u]);
    m_uFlags = uFlags;
    m_fPassengerDeathTimer = fTimer;
    return true;
}

void ZT_ServerVehicle_AntiGrav::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    ZT_ServerEntity_Vehicle::WriteToClientCreateStream(rxStream);
    // The gunner killed and hatch bits are not written here.
    rxStream << m_fTurretAnimEndTime << m_bTurretTurnsLeft << ((m_uFlags & kuFlagWingsDown) != 0) << ((m_uFlags & kuFlagWheelsUp) != 0)
             << ((m_uFlags & kuFlagBombBayAndRocket) != 0);
}

void ZT_ServerVehicle_AntiGrav::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    ZT_ServerEntity_Vehicle::InitialiseFromBlueprint(rxBlueprint);
    // GetIsOffTheGround also requires this flag, so a boat reports false whatever
    // SetIsOffTheGround was given.
    m_bCanFly = GetVehicleType() == kiTypePlane;
}

void ZT_ServerVehicle_AntiGrav::SetUpKindBodyAfterLoad()
{
    if (Tolva_Physics_Object* const pxBody = GetPhysicsObject(); pxBody && GetVehicleType() == kiTypeBoat)
        pxBody->SetAxisConstraint(Tolva_Physics_Object::AXIS_CONSTRAINT_UPRIGHT);
}

Tolva_Vector_3 ZT_ServerVehicle_AntiGrav::GetAimDirection(unsigned int uItemCategory) const
{
    // No category, the main gun and the secondary gun all aim with the turret.
    if (uItemCategory == 0 || uItemCategory == 6 || uItemCategory == 7)
        return GetSaved().xTurretAimDirection;
    // Any other category, 3 for example, uses the direction last given to SetAimDirection.
    return m_xMainGunAim;
}

bool ZT_ServerVehicle_AntiGrav::IsMainGunnerKilled() const
{
    // Either sign is enough: a gunner in the seat without health, or the flag bit. With the seat
    // empty or its actor not found, the flag alone decides.
    if (ZT_ServerEntity_Actor const* const pxGunner = ZT_ServerVehicle_AntiGrav_Local::FindActor(GetPassengerGuid(kuMainGunnerSeat)))
        if (pxGunner->GetHealth() <= 0.0f)
            return true;
    return (m_uFlags & kuFlagMainGunnerKilled) != 0;
}

bool ZT_ServerVehicle_AntiGrav::ShouldSlowToHalfSpeedOnAlerts(bool bHeardGunfire) const
{
    int const iType = GetVehicleType();
    if (iType == kiTypePlane)
        return false;
    if (iType == kiTypeBoat)
    {
        // A boat without a living gunner keeps its speed. With one, having acquired the player
        // slows it at once, and otherwise the base class decides.
        if (!HasMainGunner() || IsMainGunnerKilled())
            return false;
        if (HasAcquiredPlayer())
            return true;
    }
    return ZT_ServerEntity_Vehicle::ShouldSlowToHalfSpeedOnAlerts(bHeardGunfire);
}

bool ZT_ServerVehicle_AntiGrav::ShouldStopToEngageThreat() const
{
    // A main weapon that can't fire at the present angle gives no reason to stop.
    if (IsMainWeaponFiringDisabledInCurrentAimingAngle())
        return false;
    return HasMainGunner() && !IsMainGunnerKilled();
}

bool ZT_ServerVehicle_AntiGrav::IsMainWeaponFiringDisabledInCurrentAimingAngle() const
{
    // Lowered wings lift the angle limit for an aeroplane. With the wings up, the base class rule
    // applies.
    if (GetVehicleType() == kiTypePlane && (m_uFlags & kuFlagWingsDown))
        return false;
    return ZT_ServerEntity_Vehicle::IsMainWeaponFiringDisabledInCurrentAimingAngle();
}

int ZT_ServerVehicle_AntiGrav::PlaneEvent(unsigned int uWeakSpot, bool bDestroyed) const
{
    if (GetVehicleType() != kiTypePlane)
        return 0;
    // Both engines share one pair of events, so the event does not tell which was hit. Part A
    // gives 10079 when damaged and 10080 when destroyed; 0 means there is no event.
    switch (uWeakSpot)
    {
    case kuWeakSpotEngineA:
    case kuWeakSpotEngineB:
        return bDestroyed ? 10073 : 10081;
    case kuWeakSpotPartA:
        return bDestroyed ? 10080 : 10079;
    case kuWeakSpotPartB:
        return bDestroyed ? 10078 : 10077;
    default:
        return 0;
    }
}

void ZT_ServerVehicle_AntiGrav::CheckForAnyOnEventMessagesForWeakSpotDestroyed(unsigned int uWeakSpot)
{
    // An aeroplane's own event replaces the base class handling, which runs only when PlaneEvent
    // gives 0.
    if (int const iEvent = PlaneEvent(uWeakSpot, true))
        return SendMessagesForEvent(iEvent);
    ZT_ServerEntity_Vehicle::CheckForAnyOnEventMessagesForWeakSpotDestroyed(uWeakSpot);
}

void ZT_ServerVehicle_AntiGrav::CheckForAnyOnEventMessagesForWeakSpotDamaged(unsigned int uWeakSpot)
{
    if (int const iEvent = PlaneEvent(uWeakSpot, false))
        SendMessagesForEvent(iEvent);
}

void ZT_ServerVehicle_AntiGrav::UnlinkAndKillOrWeakenRemainingPassengers(unsigned int uAttacker, unsigned int uItem, unsigned int uAttack)
{
    // Copied before the base call, which may empty the seats; UpdatePassengerDeaths later works
    // from this copy.
    for (unsigned int u = 0; u < kuSeats; ++u)
        m_auDying[u] = GetPassengerGuid(u);
    m_fPassengerDeathTimer = kfPassengerDeathDelay;
    ZT_ServerEntity_Vehicle::UnlinkAndKillOrWeakenRemainingPassengers(uAttacker, uItem, uAttack);
}

void ZT_ServerVehicle_AntiGrav::UpdateNumViewCones()
{
    if (AreViewConesDirty())
    {
        ZT_ServerEntity_Actor const* const pxGunner = ZT_ServerVehicle_AntiGrav_Local::FindActor(GetPassengerGuid(kuMainGunnerSeat));
        // An empty seat or missing actor is treated like a dead gunner. The marker is removed
        // before the base call, so the base update already works without it.
        if (!pxGunner || pxGunner->GetHealth() <= 0.0f || IsMainGunnerKilled())
            RemoveVisionMarker(1);
    }
    ZT_ServerEntity_Vehicle::UpdateNumViewCones();
}

void ZT_ServerVehicle_AntiGrav::Update()
{
    // Done here because the base Update returns early for a destroyed vehicle.
    if (IsDestroyedVehicle())
        UpdatePassengerDeaths();
    ZT_ServerEntity_Vehicle::Update();
}

void ZT_ServerVehicle_AntiGrav::UpdatePassengerDeaths()
{
    if (GetVehicleType() != kiTypeBoat)
        return;
    m_fPassengerDeathTimer -= Tolva_Timers::GetGameTime();
    // The timer must fall below zero: from 2.0 in steps of 0.5 it reaches 0.0 on the fourth call
    // and acts on the fifth, at -0.5. It is not reset here, so later calls go over the seats
    // again.
    if (m_fPassengerDeathTimer >= 0.0f)
        return;
    WreckPending const& rxWreck = GetWreckPending();
    for (unsigned int u = 0; u < kuSeats; ++u)
    {
        ZT_ServerEntity_Actor* const pxActor = ZT_ServerVehicle_AntiGrav_Local::FindActor(m_auDying[u]);
        // A passenger not found, or dead already, is looked at again next time.
        if (!pxActor || pxActor->GetHealth() <= 0.0f)
            continue;
        // With a fatal record, the death goes through the damage system and carries the
        // instigator, item and attack that wrecked the boat. Without one there is nobody to
        // credit, so the actor is destroyed directly.
        if (rxWreck.bFatalRecord)
        {
            ZT_EntityDamage_RequestVictim xRequest;
            xRequest.m_uDamageTypeHash = kuPassengerDeathDamageType;
            xRequest.m_uSourceGuid = GetGuid();
            xRequest.m_uInstigatorGuid = rxWreck.uFatalInstigator;
            xRequest.m_uItemHash = rxWreck.uFatalItem;
            xRequest.m_uAttackID = rxWreck.uFatalAttack;
            xRequest.m_uVictimGuid = pxActor->GetGuid();
            xRequest.m_fDamage = kfPassengerDeathDamage;
            ZT_Message_EntityDamage_RequestVictim::Send(xRequest, GetGuid(), pxActor->GetGuid(), 0.0f, true, 0, false);
        }
        else
            pxActor->SetThisAndClientsAsDestroyed();
        // Forgetting the guid keeps later passes from killing the same passenger twice. Emptying
        // seat 1 also makes HasMainGunner false.
        m_auDying[u] = kuNoGuid;
        SetPassengerGuid(u, kuNoGuid);
    }
}

void ZT_ServerVehicle_AntiGrav::GatherOwnClientUpdateFacts(ZT_Message_Vehicle_KindFacts& rxKind) const
{
    rxKind.xTargetTurnDirection = m_xTargetTurnDirection;
    rxKind.fTurretAnimTime = m_fTurretAnimEndTime;
    rxKind.uTurretAnimLeft = m_bTurretTurnsLeft ? 1u : 0u;
    // True only for a vehicle that can fly and is in the air.
    rxKind.bKindFlag = GetIsOffTheGround();
}
