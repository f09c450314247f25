/*
 * Runs the server side of a four-seat car that messages can open and close. Either message starts
 * sequences on the seated passengers and is forwarded to the clients. While the car is open and
 * not destroyed, each update advances three timers, two sending marker effects and one requesting
 * damage against the nearest eligible actor. Incoming damage is first put to the client half of
 * the same car. The body state, also set by message, goes into both the save record and the client
 * create stream.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_PassengerCar.h"

#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_VehicleKind_RecordSeats.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Crew.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_PassengerCar.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_Message_Vehicle_ClientUpdate.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cstring>

namespace ZT_ServerVehicle_PassengerCar_Local
{
namespace
{
// A message without payload to the client halves of that entity.
void SendToClientsOf(unsigned int uEntityGuid, unsigned short usMsgID)
{
    // An empty seat yields kuNoGuid, so callers can pass a seat's guid without checking it.
    if (uEntityGuid == ZT_ServerEntity_Vehicle::kuNoGuid)
        return;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, 0, 0, nullptr);
    if (!pxMessage)
        return;
    pxMessage->uTargetGuid = ZT_ServerEntity_Vehicle::kuClientsGuid;
    pxMessage->uEntityGuid = uEntityGuid;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}

float DistanceSqd(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b)
{
    float const x = a.x - b.x;
    float const y = a.y - b.y;
    float const z = a.z - b.z;
    return x * x + y * y + z * z;
}
} // namespace
} // namespace ZT_ServerVehicle_PassengerCar_Local

bool ZT_ServerVehicle_PassengerCar::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    case kusMsgChangeContainerState:
    {
        // A payload too short to hold {0, state} changes nothing.
        if (!pxMessage->pData || pxMessage->uDataSize < 8)
        {
            Tolva_CommandConsole::Printf("Passenger car %u: message 0x%04X of %u bytes refused (8 needed)\n", GetGuid(), pxMessage->usMsgID,
                                         pxMessage->pData ? pxMessage->uDataSize : 0u);
            return true;
        }
        // Copied out with memcpy because nothing here guarantees the payload's alignment. {0, 5}
        // sets body state 5, while {1, 5} and {0, 0} go to the base class.
        unsigned int auWords[2];
        std::memcpy(auWords, pxMessage->pData, sizeof auWords);
        if (auWords[0] != 0 || auWords[1] == 0)
            return ZT_ServerEntity_Vehicle::HandleMessage(pxMessage);
        m_uBodyState = auWords[1];
        Tolva_Network::Forward(pxMessage, kuClientsGuid, GetGuid(), false, true);
        return true;
    }
    case kusMsgOpen:
    case kusMsgClose:
    {
        bool const bOpen = pxMessage->usMsgID == kusMsgOpen;
        StartDoorSequences(bOpen);
        Tolva_Network::Forward(pxMessage, kuClientsGuid, GetGuid(), false, true);
        m_bOpen = bOpen;
        // Gives the damage timer its starting value, so the wait for the first request is
        // kfDamageStep less this amount. The other two timers resume from where they stopped.
        if (bOpen)
            m_afTimers[2] = kfDamageTimerOnOpen;
        return true;
    }
    default:
        return ZT_ServerEntity_Vehicle::HandleMessage(pxMessage);
    }
}

// Resolves in three steps: the car's blueprint names a passenger set, the set names a blueprint
// for an occupied seat, and that one names the open or close sequence. Without a car blueprint or
// a set, no passenger is sent anything.
void ZT_ServerVehicle_PassengerCar::StartDoorSequences(bool bOpen)
{
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    if (!pxBlueprint)
        return;
    unsigned int const uSet = pxBlueprint->GetParameterAsHash(kuParamPassengerSet, 0);
    Tolva_Blueprint const* const pxSet = uSet ? Tolva_Blueprint_System::GetBlueprintByHashID(kuBlueprintTypeHash, uSet) : nullptr;
    if (!pxSet)
        return;
    for (unsigned int u = 0; u < kuSeats; ++u)
    {
        unsigned int const uPassenger = GetPassengerGuid(u);
        if (uPassenger == kuNoGuid)
            continue;
        unsigned int const uHash = pxSet->GetParameterAsHash(ZT_Vehicle_Crew::GetPassengerHashID(u), 0);
        if (uHash == 0)
            continue;
        Tolva_Blueprint const* const pxSeat = Tolva_Blueprint_System::GetBlueprintByHashID(kuBlueprintTypeHash, uHash);
        if (!pxSeat)
            break;
        // The sequence hash goes in the third word, at byte offset 8, and the rest stays zero.
        // kuSequenceDataBytes must be a multiple of 4 and at least 12, or the write or the copy
        // below would run past auData.
        unsigned int auData[kuSequenceDataBytes / 4] = {};
        auData[2] = pxSeat->GetParameterAsHash(bOpen ? kuParamOpenSequence : kuParamCloseSequence, 0);
        unsigned char aucData[kuSequenceDataBytes];
        std::memcpy(aucData, auData, sizeof aucData);
        Tolva_Animation_Layer_System::SendStartSequenceMessage(uPassenger, bOpen ? kuSequenceOpen : kuSequenceClose, true, kuSequenceDataBytes,
                                                               aucData, false, kuNoGuid, 0);
    }
}

// The outcome depends on the client half found under the same guid: if there is none, or it
// declines, the result is false and the base class never sees the request.
bool ZT_ServerVehicle_PassengerCar::TakeDamageExtended(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForceFatal, bool bUnused)
{
    ZT_ClientVehicle_PassengerCar const* const pxClient = ZT_ClientVehicle_PassengerCar::Find(GetGuid());
    if (!pxClient || !pxClient->ShouldHandleDamage(rxRequest, false))
        return false;
    return ZT_ServerEntity_Vehicle::TakeDamageExtended(rxRequest, bForceFatal, bUnused);
}

void ZT_ServerVehicle_PassengerCar::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuPassengerCarRecordVersion;
    ZT_ServerEntity_Vehicle::WriteToChunkStream(rxStream);
    // ReadFromChunkStream expects this count from version 4 on, then the guids, with the body
    // state last.
    rxStream << kuSeats;
    for (unsigned int u = 0; u < kuSeats; ++u)
        rxStream << GetPassengerGuid(u);
    rxStream << m_uBodyState;
}

bool ZT_ServerVehicle_PassengerCar::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (!ZT_VehicleKind_ReadRecordHead(*this, rxStream, 1u, kuPassengerCarRecordVersion, "Passenger car", "car", uVersion))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int auSeats[kuSeats] = {kuNoGuid, kuNoGuid, kuNoGuid, kuNoGuid};
    // Version 1 has no seats, versions 2 and 3 have exactly kuSeats guids without a count, and
    // from version 4 the count is read. A version 2 record thus gives four guids and the default
    // body state, which is stored only from version 3.
    unsigned int uCount = uVersion == 1 ? 0u : kuSeats;
    bool bOk = uVersion < 4 || xIn.Read(uCount);
    if (bOk && !xIn.HasRoomFor(uCount, 4u))
    {
        Tolva_CommandConsole::Printf("Passenger car %u: seat count %u past the record's end; car unchanged\n", GetGuid(), uCount);
        return false;
    }
    for (unsigned int u = 0; bOk && u < uCount; ++u)
    {
        unsigned int uGuid = kuNoGuid;
        bOk = xIn.Read(uGuid);
        // Guids past the last seat are still read, to reach the body state behind them, and then
        // dropped: a count of 6 keeps the first four.
        if (u < kuSeats)
            auSeats[u] = uGuid;
    }
    unsigned int uBodyState = kuDefaultBodyState;
    bOk = bOk && (uVersion < 3 || xIn.Read(uBodyState));
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Passenger car %u: version %u record cut short; car unchanged\n", GetGuid(), uVersion);
        return false;
    }
    // Seats the record did not fill are set to kuNoGuid, replacing whoever was listed there
    // before.
    for (unsigned int u = 0; u < kuSeats; ++u)
        SetPassengerGuid(u, auSeats[u]);
    m_uBodyState = uBodyState;
    return true;
}

void ZT_ServerVehicle_PassengerCar::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    ZT_ServerEntity_Vehicle::WriteToClientCreateStream(rxStream);
    rxStream << m_uBodyState;
}

void ZT_ServerVehicle_PassengerCar::AddPassengers()
{
    ZT_ServerEntity_Vehicle::AddPassengers();
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    if (!pxBlueprint || !pxBlueprint->GetParameterAsBool(kuParamDriverNotDamageable, false))
        return;
    // Looked up after the base call, so seat 0 is read as that call left it.
    ZT_ServerEntity_Actor* const pxDriver = GetPassengerGuid(0) == kuNoGuid ? nullptr : ZT_ServerEntity_Actor::FindActor(GetPassengerGuid(0));
    if (!pxDriver)
        return;
    unsigned char ucDamageable = 0;
    Tolva_Message xDamageable;
    xDamageable.usMsgID = kusMsgSetDamageable;
    xDamageable.uTargetGuid = pxDriver->GetGuid();
    xDamageable.uEntityGuid = GetGuid();
    xDamageable.pData = &ucDamageable;
    xDamageable.uDataSize = 1;
    // Delivered by a direct call, not over the network. The payload points at a local byte, so it
    // is valid only until this function returns.
    pxDriver->HandleMessage(&xDamageable);
}

bool ZT_ServerVehicle_PassengerCar::VehicleCanDismountPassengers() const
{
    if (Tolva_Blueprint const* const pxBlueprint = GetBlueprint())
        return pxBlueprint->GetParameterAsBool(kuParamCanDismount, true);
    return ZT_ServerEntity_Vehicle::VehicleCanDismountPassengers();
}

bool ZT_ServerVehicle_PassengerCar::GetPassengerExitDoorLocation(unsigned int uSeat, bool& rbFirst, bool& rbSecond) const
{
    // Seat 0 gives true and false, seat 1 false and false, seat 2 true and true, seat 3 false and
    // true. The function returns true for any seat number, so its result says nothing about range.
    rbFirst = uSeat == 0 || uSeat == 2;
    rbSecond = uSeat == 2 || uSeat == 3;
    return true;
}

void ZT_ServerVehicle_PassengerCar::Update()
{
    ZT_ServerEntity_Vehicle::Update();
    // The timers stand still while the car is closed or destroyed, as only this routine advances
    // them.
    if (m_bOpen && !IsDestroyedVehicle())
        UpdateOpenRoutine();
}

void ZT_ServerVehicle_PassengerCar::UpdateOpenRoutine()
{
    using namespace ZT_ServerVehicle_PassengerCar_Local;
    float const fStep = Tolva_Timers::GetGameTime();
    for (float& rf : m_afTimers)
        rf += fStep;
    // The timer restarts from zero instead of keeping the excess, so one long frame sends one
    // effect, not several. It restarts even when seat 1 is empty and nothing is sent.
    if (m_afTimers[0] > kfSeatOneStep)
    {
        m_afTimers[0] = 0.0f;
        SendToClientsOf(GetPassengerGuid(1), kusMsgMarkerEffect);
    }
    if (m_afTimers[1] > kfOwnStep)
    {
        m_afTimers[1] = 0.0f;
        SendToClientsOf(GetGuid(), kusMsgMarkerEffect);
    }
    if (m_afTimers[2] <= kfDamageStep)
        return;
    m_afTimers[2] = 0.0f;
    ZT_ServerEntity_Actor const* pxNearest = nullptr;
    float fNearestSqd = 0.0f;
    Tolva_Vector_3 const xHere = GetPosition();
    for (Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_Actor> xIt(ZT_ServerEntity_Actor::GetList(), true); xIt.GetCurrent(); xIt.Next())
    {
        ZT_ServerEntity_Actor const* const pxActor = xIt.GetCurrent();
        if (pxActor->GetHealth() <= 0.0f || !(pxActor->GetDesignerFlags() & kucDesignerFlagOpenTarget))
            continue;
        float const fSqd = DistanceSqd(pxActor->GetPosition(), xHere);
        // Squared distances sort like real ones, so no root is needed: 9 beats 16 just as 3 beats
        // 4. On a tie the actor met first stays. There is no distance limit, so the nearest may be
        // far away.
        if (!pxNearest || fSqd < fNearestSqd)
        {
            pxNearest = pxActor;
            fNearestSqd = fSqd;
        }
    }
    if (!pxNearest)
        return;
    // The damage goes out as a request message to the victim and is not applied here. The car is
    // named as the source, with no instigator.
    ZT_EntityDamage_RequestVictim xRequest;
    xRequest.m_uDamageTypeHash = kuOpenDamageType;
    xRequest.m_uSourceGuid = GetGuid();
    xRequest.m_uInstigatorGuid = kuNoGuid;
    xRequest.m_uVictimGuid = pxNearest->GetGuid();
    xRequest.m_fDamage = kfOpenDamage;
    ZT_Message_EntityDamage_RequestVictim::Send(xRequest, pxNearest->GetGuid(), pxNearest->GetGuid(), 0.0f, true, 0, false);
}

void ZT_ServerVehicle_PassengerCar::GatherOwnClientUpdateFacts(ZT_Message_Vehicle_KindFacts& rxKind) const
{
    // Sets just this one field; the rest of rxKind stays as it was passed in.
    rxKind.xTargetTurnDirection = m_xTargetTurnDirection;
}
