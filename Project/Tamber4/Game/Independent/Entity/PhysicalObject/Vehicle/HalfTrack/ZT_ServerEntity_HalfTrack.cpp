/*
 * Answers the vehicle's questions about crew, stopping and unloading from two sources: the seat
 * guids, looked up as actors when health matters, and the flags in m_xHalfTrack. CountPassengers
 * feeds both stop decisions, and survival mode overrides two of the stored flags without changing
 * them. Damage to the driver goes out as a message, while his killed mark is set on the vehicle at
 * once. Loading gathers seats and flags in locals and stores them together at the end, after the
 * vehicle's own record has been read.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/HalfTrack/ZT_ServerEntity_HalfTrack.h"

#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_VehicleKind_RecordSeats.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_Message_Vehicle_ClientUpdate.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_ServerEntity_HalfTrack_Local
{
namespace
{
// Finds the actor whatever his health; callers that need a living one test GetHealth themselves.
ZT_ServerEntity_Actor const* LiveActor(unsigned int uGuid)
{
    return uGuid == ZT_ServerEntity_Vehicle::kuNoGuid ? nullptr : ZT_ServerEntity_Actor::FindActor(uGuid);
}
} // namespace
} // namespace ZT_ServerEntity_HalfTrack_Local

using ZT_ServerEntity_HalfTrack_Local::LiveActor;

unsigned int ZT_ServerVehicle_HalfTrack::CountPassengers(bool bLivingOnly) const
{
    unsigned int uCount = 0;
    for (unsigned int u = 0; u < kuNumSeats; ++u)
    {
        unsigned int const uGuid = GetPassengerGuid(u);
        if (uGuid == kuNoGuid)
            continue;
        // Without this filter a seat counts by its guid alone. With all six seats filled and two
        // occupants dead, the plain count is 6 and the living count 4.
        if (bLivingOnly)
        {
            ZT_ServerEntity_Actor const* const pxActor = LiveActor(uGuid);
            if (!pxActor || pxActor->GetHealth() <= 0.0f)
                continue;
        }
        ++uCount;
    }
    return uCount;
}

bool ZT_ServerVehicle_HalfTrack::IsMGGunnerDead() const
{
    ZT_ServerEntity_Actor const* const pxGunner = LiveActor(GetPassengerGuid(1));
    return !pxGunner || pxGunner->GetHealth() <= 0.0f;
}

bool ZT_ServerVehicle_HalfTrack::GetStopForThreat() const
{
    // The count takes the dead as well, so a single trooper beside the crew makes 3 and the answer
    // is false, though the stored flag stays set.
    return CountPassengers(false) == 2 && !ZT_Vehicle_Neighbours::Get().IsSurvival() && m_xHalfTrack.bStopForThreat;
}

bool ZT_ServerVehicle_HalfTrack::GetShouldDismountPassengersOnPlayerAcquired() const
{
    return m_xHalfTrack.bDismountOnPlayerAcquired && !ZT_Vehicle_Neighbours::Get().IsSurvival();
}

bool ZT_ServerVehicle_HalfTrack::ShouldStopAndDismountPassengersOnTakingDamage() const
{
    bool const bDamageable = (GetPhysicalObjectFlags() & 1u) != 0;
    Saved const& s = GetSaved();
    if (!bDamageable || m_xHalfTrack.bReservedFlag || s.bStopAndDismountRequested || s.bDestroyed || s.bIncapacitated)
        return false;
    // More than the crew of two must be aboard: two give false, three give true. Dead occupants
    // still count here.
    return CountPassengers(false) > 2;
}

// The mask sets one bit for each of kuMaxPassengerSlots slots and clears bit 0; with 4 slots, 0xF
// would become 0xE. Seat 1, the machine-gunner's, is therefore included.
void ZT_ServerVehicle_HalfTrack::DismountAllPassengers()
{
    // Bit i: seat i. The driver (seat 0) stays.
    ZT_Vehicle_Neighbours::Get().SetPassengersToDismount(*this, ((1u << kuMaxPassengerSlots) - 1u) & ~1u);
}

bool ZT_ServerVehicle_HalfTrack::GetPassengerExitDoorLocation(unsigned int uSeat, bool& rbFirst, bool& rbSecond) const
{
    // Both doors get the same answer, and the return value is true for crew seats too, so a caller
    // has to look at the two flags.
    rbFirst = rbSecond = uSeat >= 2;
    return true;
}

void ZT_ServerVehicle_HalfTrack::KillDriver(ZT_EntityDamage_RequestVictim const& rxRequest)
{
    if (IsDriverDead())
        return;
    unsigned int const uDriver = GetPassengerGuid(0);
    if (uDriver != 0)
        if (ZT_ServerEntity_Actor* const pxDriver = uDriver == kuNoGuid ? nullptr : ZT_ServerEntity_Actor::FindActor(uDriver))
        {
            // Set ahead of the request, so that the damage meets a driver already marked
            // destructible.
            pxDriver->SetDestructible(true);
            ZT_EntityDamage_RequestVictim xKill;
            xKill.m_uDamageTypeHash = rxRequest.m_uDamageTypeHash;
            xKill.m_uItemHash = rxRequest.m_uItemHash;
            xKill.m_uSourceGuid = GetGuid();
            // The vehicle stands as source, so the attacker is carried on as instigator. If the
            // request names none, its source takes that place: a shooter with guid 50 and no
            // instigator gives 50.
            xKill.m_uInstigatorGuid = rxRequest.m_uInstigatorGuid != kuNoGuid ? rxRequest.m_uInstigatorGuid : rxRequest.m_uSourceGuid;
            xKill.m_uAttackID = rxRequest.m_uAttackID;
            xKill.m_ucAttackType = rxRequest.m_ucAttackType;
            xKill.m_cShotLocation = rxRequest.m_cShotLocation;
            xKill.m_fDamage = kfKillDriverDamage;
            xKill.m_uVictimGuid = uDriver;
            xKill.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
            ZT_Message_EntityDamage_RequestVictim::Send(xKill, GetGuid(), uDriver, 0.0f, true, xKill.m_uAttackID, true);
        }
    // Also reached when seat 0 is empty or its guid finds no actor; the killed mark does not
    // depend on a request having been sent.
    SetDriverKilled();
}

Tolva_Vector_3 ZT_ServerVehicle_HalfTrack::GetAimDirection(unsigned int uItemCategory) const
{
    return uItemCategory == 0 || uItemCategory == 6 ? GetSaved().xTurretAimDirection : m_xMainGunAim;
}

void ZT_ServerVehicle_HalfTrack::UpdateNumViewCones()
{
    if (!AreViewConesDirty())
        return;
    // Marker 1 goes before the vehicle works on the cones. Setting the killed flag does not mark
    // them dirty, so the removal waits for a pass that finds them so.
    if (m_xHalfTrack.bMainGunnerKilled)
        RemoveVisionMarker(1);
    ZT_ServerEntity_Vehicle::UpdateNumViewCones();
}

void ZT_ServerVehicle_HalfTrack::Update()
{
    ZT_ServerEntity_Vehicle::Update();
    // Nothing clamps this, so the timer runs on below zero.
    m_xHalfTrack.fReservedTimer -= Tolva_Timers::GetGameTime();
}

void ZT_ServerVehicle_HalfTrack::GatherOwnClientUpdateFacts(ZT_Message_Vehicle_KindFacts& rxKind) const
{
    rxKind.fTurretAnimTime = m_fTurretAnimEndTime;
    rxKind.uTurretAnimLeft = m_bTurretAnimLeft ? 1u : 0u;
}

void ZT_ServerVehicle_HalfTrack::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    ZT_ServerEntity_Vehicle::WriteToClientCreateStream(rxStream);
    rxStream << m_fTurretAnimEndTime << m_bTurretAnimLeft;
}

void ZT_ServerVehicle_HalfTrack::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    HalfTrackSaved const& s = m_xHalfTrack;
    rxStream << kuHalfTrackRecordVersion;
    ZT_ServerEntity_Vehicle::WriteToChunkStream(rxStream);
    rxStream << kuNumSeats;
    for (unsigned int u = 0; u < kuNumSeats; ++u)
        rxStream << GetPassengerGuid(u);
    rxStream << s.bDismountOnPlayerAcquired << s.bStopForThreat << s.fReservedTimer << s.bDismountOnlyViaMessage << s.bReservedFlag
             << s.bMainGunnerKilled << s.bViewSlotOpen;
}

bool ZT_ServerVehicle_HalfTrack::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Half-track %u: record cut short before its version\n", GetGuid());
            return false;
        }
    }
    if (uVersion < 1 || uVersion > kuHalfTrackRecordVersion)
    {
        Tolva_CommandConsole::Printf("Half-track %u: record version %u unknown; half-track unchanged\n", GetGuid(), uVersion);
        return false;
    }
    if (!ZT_ServerEntity_Vehicle::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // Fields and seats start from their present values, so whatever an older record lacks stays as
    // it was; a version 1 record, for example, leaves bStopForThreat alone.
    HalfTrackSaved s = m_xHalfTrack;
    unsigned int auSeats[kuNumSeats];
    for (unsigned int u = 0; u < kuNumSeats; ++u)
        auSeats[u] = GetPassengerGuid(u);
    bool bOk = true;
    if (uVersion <= 6)
        for (unsigned int u = 0; bOk && u < kuNumSeats; ++u)
            bOk = xIn.Read(auSeats[u]);
    else
        bOk = ZT_VehicleKind_ReadSeatGuids(xIn, auSeats, kuNumSeats);
    if (bOk && uVersion <= 7)
    {
        // The old byte is passed over unread, and the setting becomes true whatever it held.
        bOk = xIn.Skip(1);
        s.bDismountOnPlayerAcquired = true;
    }
    else if (bOk)
        bOk = xIn.ReadBool(s.bDismountOnPlayerAcquired);
    // Version 7 reads the stop flag, skips 10 bytes, then reads the timer and two bools; version 2
    // reads the stop flag and nothing more. Each test must keep its place, since the chain is the
    // stream order.
    if (bOk && uVersion >= 2)
        bOk = xIn.ReadBool(s.bStopForThreat) && (uVersion < 3 || uVersion > 9 || xIn.Skip(10)) &&
              (uVersion < 4 || xIn.Read(s.fReservedTimer)) && (uVersion < 5 || xIn.ReadBool(s.bDismountOnlyViaMessage)) &&
              (uVersion < 6 || xIn.ReadBool(s.bReservedFlag)) &&
              (uVersion < 9 || (xIn.ReadBool(s.bMainGunnerKilled) && xIn.ReadBool(s.bViewSlotOpen)));
    if (!bOk)
    {
        Tolva_CommandConsole::Printf(
            "Half-track %u: version %u fields cut short or a seat count past the record's end; half-track's own fields unchanged\n",
            GetGuid(), uVersion);
        return false;
    }
    for (unsigned int u = 0; u < kuNumSeats; ++u)
        SetPassengerGuid(u, auSeats[u]);
    m_xHalfTrack = s;
    return true;
}
