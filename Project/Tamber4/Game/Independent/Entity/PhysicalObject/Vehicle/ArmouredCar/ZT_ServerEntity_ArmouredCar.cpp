/*
 * Adds an armoured car's crew, aim and record to the general server vehicle, which still does the
 * bulk of the work. Crew losses are held as bits in one flags word, apart from the driver's, which
 * is in the vehicle's saved state. A hit on the machine gunner's viewport sets his bit and marks
 * the view cones dirty, and UpdateNumViewCones later removes the matching vision marker. The flags
 * word is saved, so these losses survive a reload.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ArmouredCar/ZT_ServerEntity_ArmouredCar.h"

#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_VehicleKind_RecordSeats.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_Message_Vehicle_ClientUpdate.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

bool ZT_ServerVehicle_ArmouredCar::HandleMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage && (pxMessage->usMsgID == 0x80A1 || pxMessage->usMsgID == 0x80A2))
        return true;
    return ZT_ServerEntity_Vehicle::HandleMessage(pxMessage);
}

unsigned int ZT_ServerVehicle_ArmouredCar::CountPassengers(bool bLivingOnly) const
{
    bool const bMGGunner = HasMGGunner();
    // The full crew is the driver and main gunner, plus the machine gunner if the car has one.
    // With all three seats and only the driver killed, the living count is 0 + 1 + 1 = 2. The
    // commander is not added separately.
    if (!bLivingOnly)
        return bMGGunner ? 3u : 2u;
    return (GetSaved().bDriverKilled ? 0u : 1u) + (Bit(kuFlagMainGunnerKilled) ? 0u : 1u) +
           (bMGGunner && !Bit(kuFlagMGGunnerKilled) ? 1u : 0u);
}

bool ZT_ServerVehicle_ArmouredCar::IsCommanderDead() const
{
    ZT_ServerEntity_Actor const* const pxCommander = m_uCommander == kuNoGuid ? nullptr : ZT_ServerEntity_Actor::FindActor(m_uCommander);
    // No commander, or a guid that finds no actor, counts as dead.
    return !pxCommander || pxCommander->GetHealth() <= 0.0f;
}

Tolva_Vector_3 ZT_ServerVehicle_ArmouredCar::GetAimDirection(unsigned int uItemCategory) const
{
    return uItemCategory == 0 || uItemCategory == 6 || uItemCategory == 7 ? GetSaved().xTurretAimDirection : m_xMainGunAim;
}

bool ZT_ServerVehicle_ArmouredCar::HandleViewportDestroyed(ZT_EntityDamage_RequestVictim const& rxRequest, unsigned int uHitPart)
{
    // False tells the other overload to pass the hit on to the base class, so a viewport is
    // handled by one of them and not both.
    if (uHitPart != kuWeakSpotMGViewport)
        return false;
    SetBit(kuFlagMGGunnerKilled, true);
    // Needed for the loss to show: UpdateNumViewCones returns early unless the cones are dirty.
    SetViewConesDirty();
    ZT_StatTracker::RecordVehiclePassengerNonActorKill(rxRequest, 2);
    return true;
}

void ZT_ServerVehicle_ArmouredCar::HandleViewportDestroyed(unsigned int uWeakSpot, ZT_EntityDamage_RequestVictim const& rxRequest)
{
    if (!HandleViewportDestroyed(rxRequest, uWeakSpot))
        ZT_ServerEntity_Vehicle::HandleViewportDestroyed(uWeakSpot, rxRequest);
}

void ZT_ServerVehicle_ArmouredCar::UpdateNumViewCones()
{
    if (!AreViewConesDirty())
        return;
    if (Bit(kuFlagMainGunnerKilled))
        RemoveVisionMarker(1);
    if (Bit(kuFlagMGGunnerKilled))
        RemoveVisionMarker(2);
    // Called after the markers are removed, so the base works from the reduced set.
    ZT_ServerEntity_Vehicle::UpdateNumViewCones();
}

void ZT_ServerVehicle_ArmouredCar::GatherOwnClientUpdateFacts(ZT_Message_Vehicle_KindFacts& rxKind) const
{
    rxKind.fTurretAnimTime = m_fTurretAnimEndTime;
    rxKind.uTurretAnimLeft = m_bTurretAnimLeft ? 1u : 0u;
    rxKind.xMGAimDirection = m_xMGAim;
}

void ZT_ServerVehicle_ArmouredCar::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    ZT_ServerEntity_Vehicle::WriteToClientCreateStream(rxStream);
    rxStream << m_fTurretAnimEndTime << m_bTurretAnimLeft;
}

void ZT_ServerVehicle_ArmouredCar::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuArmouredCarRecordVersion;
    ZT_ServerEntity_Vehicle::WriteToChunkStream(rxStream);
    // The 1 is the seat count, followed by that single seat's guid; the reader expects a counted
    // list here.
    rxStream << 1u << m_uCommander << m_uFlags;
}

bool ZT_ServerVehicle_ArmouredCar::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Armoured car %u: record cut short before its version\n", GetGuid());
            return false;
        }
    }
    if (uVersion < 1 || uVersion > kuArmouredCarRecordVersion)
    {
        Tolva_CommandConsole::Printf("Armoured car %u: record version %u unknown; armoured car unchanged\n", GetGuid(), uVersion);
        return false;
    }
    // The base part is read before the car's own fields, so a failure further down does not undo
    // it.
    if (!ZT_ServerEntity_Vehicle::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // Starts from the current flags because only versions above 5 store the word in this form.
    // Version 1 has nothing after the base record; versions 2 to 5 have one extra item first and
    // an older field in place of the flags, both skipped. Versions 2 and 3 hold a single seat
    // value, later ones a counted list.
    unsigned int uFlags = m_uFlags;
    // The seats are read and dropped: the commander keeps the guid he has.
    bool const bOk = (uVersion < 2 || uVersion > 5 || xIn.Skip(1)) &&
                     (uVersion == 1 || (uVersion <= 3 ? xIn.Skip(4) : ZT_VehicleKind_ReadSeatGuids(xIn, nullptr, 0))) &&
                     (uVersion == 1 || (uVersion <= 5 ? xIn.Skip(4) : xIn.Read(uFlags)));
    if (!bOk)
    {
        Tolva_CommandConsole::Printf(
            "Armoured car %u: version %u fields cut short or a seat count past the record's end; armoured car's own fields unchanged\n",
            GetGuid(), uVersion);
        return false;
    }
    // Assigned only after every field has been read, so a short record leaves the old flags whole.
    m_uFlags = uFlags;
    return true;
}
