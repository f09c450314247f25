/*
 * Saves and restores the truck, and answers what the crew code and the vehicle's behaviour ask of
 * it. Loading gathers seats and flags in locals and stores them once the last read has succeeded;
 * PostLoadInitialise may then empty some of those seats. The stop and speed answers build on one
 * another: ShouldSpeedUp asks both dismount questions, which read the flags and the vehicle's
 * saved state. The loss of the unloading weak spot goes out through ZT_Vehicle_Neighbours, whose
 * request comes back to ShouldStopAndDismountPassengersOnTakingDamage before anyone is told to
 * leave.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Truck.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_VehicleKind_RecordSeats.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_Message_Vehicle_ClientUpdate.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

namespace ZT_ServerVehicle_Truck_Local
{
namespace
{
// The living actor of that guid, or null.
ZT_ServerEntity_Actor const* LivingActor(unsigned int uGuid)
{
    if (uGuid == ZT_ServerEntity_Vehicle::kuNoGuid)
        return nullptr;
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    return pxActor && pxActor->GetHealth() > 0.0f ? pxActor : nullptr;
}
} // namespace
} // namespace ZT_ServerVehicle_Truck_Local

void ZT_ServerVehicle_Truck::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuTruckRecordVersion;
    ZT_ServerEntity_Vehicle::WriteToChunkStream(rxStream);
    rxStream << kuSeats;
    for (unsigned int u = 0; u < kuSeats; ++u)
        rxStream << GetPassengerGuid(u);
    rxStream << m_bDismountOnPlayerAcquired << m_bDontStopForBulletDamage << m_bIgnorePassengerCasualties;
}

bool ZT_ServerVehicle_Truck::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (!ZT_VehicleKind_ReadRecordHead(*this, rxStream, 1u, kuTruckRecordVersion, "Truck", "truck", uVersion))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int auSeats[kuSeats];
    for (unsigned int& ru : auSeats)
        ru = kuNoGuid;
    // Stands for the guids that versions 1 to 4 hold without a count, so the room check and the
    // loop below serve both layouts.
    unsigned int uCount = kuSeats;
    bool bOk = uVersion <= 4 || xIn.Read(uCount);
    if (bOk && !xIn.HasRoomFor(uCount, 4u))
    {
        Tolva_CommandConsole::Printf("Truck %u: seat count %u past the record's end; seats unchanged\n", GetGuid(), uCount);
        return false;
    }
    for (unsigned int u = 0; bOk && u < uCount; ++u)
    {
        unsigned int uGuid = kuNoGuid;
        bOk = xIn.Read(uGuid);
        if (u < kuSeats)
            auSeats[u] = uGuid;
    }
    bool bDismount = true;
    bool bDontStop = false;
    bool bIgnore = false;
    // Each test takes one byte or none. Version 5 skips two bytes and reads bDontStop; version 7
    // reads bDismount, skips one byte, then reads the other two; version 8 reads three bools with
    // no gap. A flag the version lacks keeps its default from above.
    if (uVersion >= 2 && uVersion <= 6)
        bOk = bOk && xIn.Skip(1);
    else if (uVersion >= 7)
        bOk = bOk && xIn.ReadBool(bDismount);
    if (uVersion >= 3 && uVersion <= 7)
        bOk = bOk && xIn.Skip(1);
    if (uVersion >= 4)
        bOk = bOk && xIn.ReadBool(bDontStop);
    if (uVersion >= 6)
        bOk = bOk && xIn.ReadBool(bIgnore);
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Truck %u: version %u seats or flags cut short; truck unchanged\n", GetGuid(), uVersion);
        return false;
    }
    // No read is left that could fail, so the seats and the flags change together.
    for (unsigned int u = 0; u < kuSeats; ++u)
        SetPassengerGuid(u, auSeats[u]);
    m_bDismountOnPlayerAcquired = bDismount;
    m_bDontStopForBulletDamage = bDontStop;
    m_bIgnorePassengerCasualties = bIgnore;
    return true;
}

void ZT_ServerVehicle_Truck::PostLoadInitialise()
{
    ZT_ServerEntity_Vehicle::PostLoadInitialise();
    if (ZT_Settings::IsCoop())
        return;
    // Outside co-op the actors the designers marked so leave their seats.
    for (unsigned int u = 0; u < kuSeats; ++u)
    {
        unsigned int const uGuid = GetPassengerGuid(u);
        ZT_ServerEntity_Actor const* const pxActor = uGuid == kuNoGuid ? nullptr : ZT_ServerEntity_Actor::FindActor(uGuid);
        if (pxActor && (pxActor->GetDesignerFlags() & kucDesignerFlagLeaveAfterLoad))
            SetPassengerGuid(u, kuNoGuid);
    }
}

bool ZT_ServerVehicle_Truck::GetPassengerExitDoorLocation(unsigned int uSeat, bool& rbFirst, bool& rbSecond) const
{
    // DismountPassengers takes these as "secondary first" and "primary": seat 0 gives true and
    // false, seat 1 false twice, seats 2 and up true twice, and there primary wins.
    rbFirst = uSeat != 1;
    rbSecond = uSeat >= 2;
    return true;
}

bool ZT_ServerVehicle_Truck::GetShouldDismountPassengersOnPlayerAcquired() const
{
    return m_bDismountOnPlayerAcquired && !ZT_Vehicle_Neighbours::Get().IsSurvival();
}

bool ZT_ServerVehicle_Truck::ShouldStopAndDismountPassengersOnTakingDamage() const
{
    Saved const& rxSaved = GetSaved();
    bool const bDamageable = (GetPhysicalObjectFlags() & 1u) != 0;
    // The answer turns false once a stop was requested or destruction began, so further damage
    // starts no second unloading.
    return bDamageable && !rxSaved.bStopAndDismountRequested && !rxSaved.bDestroyed && !rxSaved.bDestructionPending;
}

bool ZT_ServerVehicle_Truck::ShouldSlowToHalfSpeedOnAlerts(bool) const { return IsRousedByOrAcquiringPlayer(); }

bool ZT_ServerVehicle_Truck::ShouldSpeedUp(bool bHeardGunfire) const
{
    // A truck that may still unload does not speed up: one that is damageable and not yet asked to
    // stop fails the third test.
    return bHeardGunfire && !GetShouldDismountPassengersOnPlayerAcquired() && !ShouldStopAndDismountPassengersOnTakingDamage() &&
           m_bIgnorePassengerCasualties;
}

bool ZT_ServerVehicle_Truck::HasBackPassengers() const
{
    // Runs to the slot limit rather than to kuSeats and passes over dead actors, so a back full of
    // casualties counts as empty.
    for (unsigned int u = 2; u < kuMaxPassengerSlots; ++u)
        if (ZT_ServerVehicle_Truck_Local::LivingActor(GetPassengerGuid(u)))
            return true;
    return false;
}

void ZT_ServerVehicle_Truck::UpdateNumViewCones()
{
    if (AreViewConesDirty() && !HasBackPassengers())
        RemoveVisionMarker(1);
    ZT_ServerEntity_Vehicle::UpdateNumViewCones();
}

void ZT_ServerVehicle_Truck::HandleSpecificAttachmentDestroyedResponse(unsigned int uWeakSpot, ZT_EntityDamage_RequestVictim const& rxRequest)
{
    // Forced, so a hold on the passengers does not block it; the truck's own answer on stopping
    // for damage still can.
    if (uWeakSpot == kuWeakSpotUnload)
        ZT_Vehicle_Neighbours::Get().RequestStopAndDismountAllPassengers(*this, true);
    ZT_ServerEntity_Vehicle::HandleSpecificAttachmentDestroyedResponse(uWeakSpot, rxRequest);
}

void ZT_ServerVehicle_Truck::GatherOwnClientUpdateFacts(ZT_Message_Vehicle_KindFacts& rxKind) const
{
    rxKind.xTargetTurnDirection = m_xTargetTurnDirection;
}
