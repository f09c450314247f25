// The server vehicle's message table. Messages to a destroyed vehicle (or
// one whose destruction is pending) also reach its wreck. A message whose
// payload is shorter than its layout does nothing (and counts as handled).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Neighbours.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>

namespace ZT_ServerEntity_Vehicle_Messages_Local
{
namespace
{
// Turns incoming messages into changes of the saved state, orders to the brain, and forwards to
// clients, passengers or the wreck. HandleMessage is the entry point: it switches on the message
// ID, does short cases in place, hands longer ones to the helpers above it, and gives IDs without
// a case to the base class. Payload values are copied out through ReadPayload, which refuses a
// missing or short payload, so a handler reads its value before it changes anything that depends
// on it.
template <class T>
bool ReadPayload(Tolva_Message const* pxMessage, T& rxOut, unsigned int uOffset = 0)
{
    // The sum is where the field ends: four bytes at offset 4 need a uDataSize of at least 8. On
    // failure rxOut is not touched, so the caller's initial value stands.
    if (!pxMessage->pData || pxMessage->uDataSize < uOffset + sizeof(T))
        return false;
    std::memcpy(&rxOut, static_cast<unsigned char const*>(pxMessage->pData) + uOffset, sizeof(T));
    return true;
}
} // namespace
} // namespace ZT_ServerEntity_Vehicle_Messages_Local

void ZT_ServerEntity_Vehicle::ForwardToClients(Tolva_Message const* pxMessage) const
{
    Tolva_Network::Forward(pxMessage, kuClientsGuid, GetGuid(), true, true);
}

// Returns true with or without a brain, so a brain message sent to a brainless vehicle counts as
// handled and does not go on to the base class.
bool ZT_ServerEntity_Vehicle::HandleBrainMessage(Tolva_Message const* pxMessage)
{
    if (Kovo_Brain* const pxBrain = GetBrain())
        pxBrain->DoHandleMessage(pxMessage);
    return true;
}

void ZT_ServerEntity_Vehicle::HandleDismountMessage(Tolva_Message const* pxMessage)
{
    unsigned int uMask = 0;
    // While an order stands, further ones are ignored. A short payload returns before the flag is
    // set, so it does not use up the order.
    if (m_xSaved.bDismountOrdered || !ZT_ServerEntity_Vehicle_Messages_Local::ReadPayload(pxMessage, uMask))
        return;
    // Bit 0 or bit 1 sends everyone; bit i + 1 sends slot i.
    unsigned int uSlots = 0;
    // A mask of 4 picks slot 1 alone, because 1u << (1 + 1) is 4, and uSlots becomes 2. A mask of
    // 1 or 2 matches the 3u test for every slot, so slot 0, whose own bit is bit 1, cannot be sent
    // by itself.
    for (unsigned int u = 0; u < kuMaxPassengerSlots; ++u)
        if ((uMask & 3u) != 0 || (uMask & (1u << (u + 1))) != 0)
            uSlots |= 1u << u;
    m_xSaved.bDismountOrdered = true;
    ZT_Vehicle_Neighbours::Get().SetPassengersToDismount(*this, uSlots);
}

void ZT_ServerEntity_Vehicle::HandleCommanderEmerge(Tolva_Message const* pxMessage, bool bEmerge)
{
    ZT_Vehicle_Neighbours& rxNeighbours = ZT_Vehicle_Neighbours::Get();
    // With no commander, or a slot 0 actor whose health is zero or less, the hatch stays as it is
    // and nobody is told.
    if (!VehicleHasCommander() || rxNeighbours.GetSlotZeroActorHealth(*this) <= 0.0f)
        return;
    // The server's hatch and actor are set first; then the same message goes to the passenger in
    // slot 0 and to the clients.
    SetIsHatchOpen(bEmerge);
    rxNeighbours.SetSlotZeroActorEmerged(*this, bEmerge);
    Tolva_Network::Forward(pxMessage, GetPassengerGuid(0), GetGuid(), false, true);
    ForwardToClients(pxMessage);
}

void ZT_ServerEntity_Vehicle::HandleContainerStateMessage(Tolva_Message const* pxMessage)
{
    using ZT_ServerEntity_Vehicle_Messages_Local::ReadPayload;
    unsigned int uWeakSpot = 0;
    unsigned int uState = 0;
    // The payload is two words, the weak spot at offset 0 and the new state at offset 4, so fewer
    // than 8 bytes are refused. State 0 is refused as well.
    if (!ReadPayload(pxMessage, uWeakSpot) || !ReadPayload(pxMessage, uState, 4) || uState == 0)
        return;
    ZT_Vehicle_Neighbours& rxNeighbours = ZT_Vehicle_Neighbours::Get();
    // The satchel value shares the field with weak-spot indices, so it has to be singled out
    // before the value is used as an index. That call also gets the entity guid the message
    // carries.
    if (uWeakSpot == kuWeakSpotSatchel)
        rxNeighbours.ChangeSatchelChargeContainerToNewState(*this, uState, pxMessage->uEntityGuid);
    else
        rxNeighbours.ChangeWeakSpotContainerState(*this, uWeakSpot, uState);
}

bool ZT_ServerEntity_Vehicle::HandleMessage(Tolva_Message const* pxMessage)
{
    using ZT_ServerEntity_Vehicle_Messages_Local::ReadPayload;
    if (!pxMessage)
        return false;
    // Forwarding to the wreck does not end the handling; the vehicle goes on to process the same
    // message below.
    if ((m_xSaved.bDestroyed || m_xSaved.bDestructionPending) && m_xSaved.uDestroyedContainerGuid != kuNoGuid)
        Tolva_Network::Forward(pxMessage, m_xSaved.uDestroyedContainerGuid, GetGuid(), true, true);
    switch (pxMessage->usMsgID)
    {
    case kusMsgEngineDestroy:
        // Passengers hear of the destruction only when the vehicle's own guid is in the run-time
        // range, and before the base class handles the message.
        if (GetGuid() >= kuRunTimeGuidStart)
            for (unsigned int u = 0; u < kuMaxPassengerSlots; ++u)
                if (unsigned int const uPassenger = GetPassengerGuid(u); uPassenger != kuNoGuid)
                    Tolva_Network::Forward(pxMessage, uPassenger, GetGuid(), false, true);
        return ZT_ServerEntity_PhysicalObject::HandleMessage(pxMessage);
    case kusMsgSetDamageable:
    {
        unsigned char ucDamageable = 0;
        if (!ReadPayload(pxMessage, ucDamageable))
            return true;
        // Replaces bit 0 and keeps the other flags: flags 6 with payload 1 give 7. Just the
        // payload's low bit counts, so 2 acts as 0. With slot 0 empty the flags are not written
        // here, but the base class still gets the message.
        if (GetPassengerGuid(0) != kuNoGuid)
            SetPhysicalFlagsDirect((GetPhysicalObjectFlags() & ~1u) | (ucDamageable & 1u));
        return ZT_ServerEntity_PhysicalObject::HandleMessage(pxMessage);
    }
    case kusMsgPresentationA:
    case kusMsgPresentationB:
        ForwardToClients(pxMessage);
        return true;
    case kusMsgStartVehicle:
        m_xSaved.bHeldByStopMessage = false;
        return HandleBrainMessage(pxMessage);
    case kusMsgStopVehicle:
    {
        unsigned char ucPayload = 0;
        if (!ReadPayload(pxMessage, ucPayload))
            return true;
        // Payload 0 holds the vehicle until a start message; any other value releases the hold and
        // raises the stopped event instead.
        m_xSaved.bHeldByStopMessage = ucPayload == 0;
        if (ucPayload != 0)
            SendMessagesForEvent(kiEventStopped);
        // Drops a start that kusMsgGoToNode may have left pending, so it does not outlive the
        // stop.
        m_xSaved.fStartPending = 0.0f;
        return HandleBrainMessage(pxMessage);
    }
    case kusMsgDismountPassengers:
        HandleDismountMessage(pxMessage);
        return true;
    case kusMsgShootAtTarget:
    case kusMsgFireTankGun:
    case kusMsgStopAtNode:
    case kusMsgForceLinkToTake:
    case kusMsgBrain8036:
    case kusMsgAdjustRollAngle:
    case kusMsgBrain8074:
    case kusMsgBrain8075:
        return HandleBrainMessage(pxMessage);
    case kusMsgCommanderEmerge:
    case kusMsgCommanderUnemerge:
        HandleCommanderEmerge(pxMessage, pxMessage->usMsgID == kusMsgCommanderEmerge);
        return true;
    case kusMsgSetMaxSpeed:
    {
        // Infinity and values above 1e6 are refused too. After a refusal or a short payload the
        // former percentage stays.
        float fPercentage = 0.0f;
        // A percentage that is not a number or is negative is refused.
        if (ReadPayload(pxMessage, fPercentage) && fPercentage >= 0.0f && fPercentage <= 1e6f)
            m_xSaved.fMaxSpeedPercentage = fPercentage;
        return true;
    }
    case kusMsgCanStop:
    case kusMsgCantStop:
        m_xSaved.bMayStop = pxMessage->usMsgID == kusMsgCanStop;
        return HandleBrainMessage(pxMessage);
    case kusMsgDestroyVehicle:
    {
        // Destruction goes through the damage path, with the vehicle as both source and victim,
        // instead of setting bDestroyed here.
        ZT_EntityDamage_RequestVictim xRequest;
        xRequest.m_fDamage = kfDestroyDamage;
        xRequest.m_uSourceGuid = GetGuid();
        xRequest.m_uVictimGuid = GetGuid();
        TakeDamageExtended(xRequest, true, true);
        return true;
    }
    case kusMsgGoToNode:
        if (GetClassID() != kusClassHalfTrack || !GetBrain())
            return true;
        HandleBrainMessage(pxMessage);
        // The brain has the node by now. A restart timer below zero lets the vehicle start at
        // once; at zero or above the start is noted as pending.
        if (m_xSaved.fRestartTimer < 0.0f)
            ZT_Vehicle_Neighbours::Get().SendStartVehicleMessage(*this);
        else
            m_xSaved.fStartPending = 1.0f;
        return true;
    case kusMsgChangeContainerState:
        HandleContainerStateMessage(pxMessage);
        return true;
    case kusMsgHoldPassengers:
    case kusMsgReleasePassengers:
        m_xSaved.bHoldPassengers = pxMessage->usMsgID == kusMsgHoldPassengers;
        return true;
    // Caught here so that they do not reach the base class.
    case kusMsgNoEffectA:
    case kusMsgNoEffectB:
        return true;
    case kusMsgHorn:
        // A timer below zero means the horn is ready; exactly 0 still blocks it. Rearming comes
        // with each accepted message, which keeps repeats from being forwarded while the timer
        // runs.
        if (HasHorn() && m_xSaved.fHornTimer < 0.0f)
        {
            RearmHorn();
            ForwardToClients(pxMessage);
        }
        return true;
    case kusMsgOpenViewSlot:
    case kusMsgCloseViewSlot:
        SetIsMainGunnerViewSlotOpen(pxMessage->usMsgID == kusMsgOpenViewSlot);
        ForwardToClients(pxMessage);
        return true;
    case kusMsgStartBackfire:
        StartBackfire();
        return true;
    case kusMsgStopBackfire:
        StopBackfiring();
        return true;
    default:
        return ZT_ServerEntity_PhysicalObject::HandleMessage(pxMessage);
    }
}
