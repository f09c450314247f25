// The client vehicle's messages: the client update (168) and the small
// vehicle messages, each payload checked for its length and its values.
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Neighbours.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace ZT_ClientEntity_Vehicle_Messages_Local
{
namespace
{
typedef ZT_Message_Vehicle_ClientUpdate V;
constexpr float kfMinTimeScaleForSpeed = 0.1f;

template <class T>
T At(Tolva_Message const& rxMessage, unsigned int uOffset)
{
    T xValue;
    std::memcpy(&xValue, static_cast<unsigned char const*>(rxMessage.pData) + uOffset, sizeof(T));
    return xValue;
}

// Which record of a client update each awareness slot reads: the live
// player infos in table order for slots 0 to 3 (999 past the last), each
// with its player index. Every vehicle's update asks the same; the answer is
// walked afresh only when the player table has had an entry added or removed
// or an entity's destroyed bit changed since (the table's writers' sequence
// and the destroyed-change count, as Tolva_EntityFindCache keeps them), so
// most updates take no reader count. One per thread: it is written as read.
struct PlayerSlots
{
    uint64_t uSequence = 1; // odd: nothing remembered
    unsigned int uDestroyedChanges = 0;
    int aiIndices[V::kuPlayerSlots] = {};   // -1: no player in the slot
};
thread_local PlayerSlots t_xPlayerSlots;

PlayerSlots const& GetPlayerSlots()
{
    typedef Tolva_EntityHashTable<ZT_ClientEntity_PlayerInfo> Table;
    Table const& rxTable = ZT_ClientEntity_PlayerInfo::s_xList;
    PlayerSlots& rxSlots = t_xPlayerSlots;
    uint64_t const uBefore = rxTable.GetWriteSequence();
    unsigned int const uDestroyedChanges = ZT_ClientEntity_PlayerInfo::GetDestroyedChanges();
    if (!(uBefore & 1) && uBefore == rxSlots.uSequence && uDestroyedChanges == rxSlots.uDestroyedChanges)
        return rxSlots;
    {
        Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_PlayerInfo> xPlayers(rxTable, true);
        for (unsigned int uSlot = 0; uSlot < V::kuPlayerSlots; ++uSlot)
        {
            unsigned int uPlayerGuid = V::kuNoGuid;
            if (ZT_ClientEntity_PlayerInfo const* pxPlayer = xPlayers.GetCurrent())
            {
                uPlayerGuid = pxPlayer->GetGuid();
                xPlayers.Next();
            }
            rxSlots.aiIndices[uSlot] = uPlayerGuid == V::kuNoGuid ? -1 : ZT_ClientEntity_PlayerInfo::GetPlayerIndexByGuid(uPlayerGuid);
        }
    }
    // Kept only when no writer ran around the walk.
    rxSlots.uSequence = !(uBefore & 1) && rxTable.GetWriteSequence() == uBefore ? uBefore : 1;
    rxSlots.uDestroyedChanges = uDestroyedChanges;
    return rxSlots;
}

bool HasPayload(Tolva_Message const& rxMessage, unsigned int uBytes, unsigned int uGuid)
{
    if (rxMessage.pData && rxMessage.uDataSize >= uBytes)
        return true;
    Tolva_CommandConsole::Printf("Vehicle %u: message 0x%04X of %u bytes refused (%u needed)\n", uGuid, rxMessage.usMsgID,
                                 rxMessage.pData ? rxMessage.uDataSize : 0u, uBytes);
    return false;
}
} // namespace
} // namespace ZT_ClientEntity_Vehicle_Messages_Local

bool ZT_ClientEntity_Vehicle::HandleMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage && (HandleAnimationHandlerMessage(*pxMessage) || HandleVehicleMessage(*pxMessage)))
        return true;
    return ZT_ClientEntity_PhysicalObject::HandleMessage(pxMessage);
}

// The messages without a payload of their own; the rest go to HandlePayloadMessage.
bool ZT_ClientEntity_Vehicle::HandleVehicleMessage(Tolva_Message const& rxMessage)
{
    switch (rxMessage.usMsgID)
    {
    case kusMsgOpenHatch:
    case kusMsgOpenHatch2:
        m_bOpenHatchRequested |= !m_bHatchOpen;
        return true;
    case kusMsgCloseHatch:
        m_bCloseHatchRequested |= m_bHatchOpen;
        return true;
    case kusMsgOpenViewSlot:
        m_bOpenViewSlotRequested |= !m_bViewSlotOpen;
        return true;
    case kusMsgCloseViewSlot:
        m_bCloseViewSlotRequested |= m_bViewSlotOpen;
        return true;
    case kusMsgVehicleDestroyed:
    {
        m_bRenderHUDAwarenessMeter = false;
        HandleVehicleDestructionFromMessage(&rxMessage);
        ZT_GameMode* const pxMode = ZT_GameMode_System::GetGameMode(ZT_Settings::GetGameMode());
        if (pxMode && pxMode->IsSurvival())
        {
            if (m_ucVehicleType != 0 && m_ucVehicleType != 1)
                pxMode->AdjustEnemiesRemaining(-1);
            if (m_ucVehicleType == 3 && !Tolva_Network::IsServer())
                pxMode->AdjustEnemiesRemaining(2);
        }
        return true;
    }
    case kusMsgBodyDamagedEffect:
        PlayVehicleBodyDamagedPFX();
        return true;
    case kusMsgSoundHorn:
        if (m_uHornSound != 0)
            ZT_ClientVehicle_Neighbours::Get().PlaySoundEvent(m_uHornSound, GetCurrentPosition(), GetGuid());
        return true;
    default:
        return HandlePayloadMessage(rxMessage);
    }
}

bool ZT_ClientEntity_Vehicle::HandlePayloadMessage(Tolva_Message const& rxMessage)
{
    using namespace ZT_ClientEntity_Vehicle_Messages_Local;
    unsigned int const uGuid = GetGuid();
    switch (rxMessage.usMsgID)
    {
    case V::kusMsgID:
        if (HasPayload(rxMessage, sizeof(V), uGuid))
        {
            // The payload may lie anywhere in a receive buffer: copy it out.
            V xUpdate;
            std::memcpy(static_cast<void*>(&xUpdate), rxMessage.pData, sizeof xUpdate);
            ProcessClientUpdate(&xUpdate, rxMessage.fTime, true);
            ++m_uClientUpdatesTaken;
        }
        return true;
    case kusMsgChangeContainerState:
        if (HasPayload(rxMessage, 8, uGuid) && At<unsigned int>(rxMessage, 0) != 0 && At<unsigned int>(rxMessage, 4) != 0)
            ChangeVehicleAttachmentContainerState(At<unsigned int>(rxMessage, 0), At<unsigned int>(rxMessage, 4));
        return true;
    case kusMsgDestroyTracks:
        if (HasPayload(rxMessage, 2, uGuid))
        {
            if (At<unsigned char>(rxMessage, 0))
                DestroyTrackAnimation(true);
            if (At<unsigned char>(rxMessage, 1))
                DestroyTrackAnimation(false);
        }
        return true;
    case kusMsgWeakSpotHealth:
        if (HasPayload(rxMessage, 8, uGuid))
        {
            float const fHealth = At<float>(rxMessage, 4);
            if (!std::isfinite(fHealth) || fHealth < 0.0f)
            {
                Tolva_CommandConsole::Printf("Vehicle %u: weak-spot health %g refused\n", uGuid, static_cast<double>(fHealth));
                return true;
            }
            for (WeakSpot& rxSpot : m_axWeakSpots)
                if (rxSpot.uHash == At<unsigned int>(rxMessage, 0))
                    rxSpot.fHealth = fHealth;
        }
        return true;
    case kusMsgTag:
        // A tag without its flags is refused; the tag itself is the base's.
        if (!HasPayload(rxMessage, kuTagFlagsOffset + 1, uGuid))
            return true;
        if (unsigned char const ucFlags = At<unsigned char>(rxMessage, kuTagFlagsOffset); (ucFlags & 1u) && !(ucFlags & 0x30u))
            ZT_ClientVehicle_Neighbours::Get().RequestVehicleTutorial(m_ucVehicleType);
        // Through binoculars the overrides follow the binoculars, not the tag.
        if (ZT_ClientEntity_PhysicalObject::HandleMessage(&rxMessage) && !ZT_Settings::Neighbours().IsInBinoculars() && GetAnimation())
            SetRespectMaterialOverridesOnVehicleAndWeakSpotAttachments(HasState(kusStateTagged));
        return true;
    default:
        return false;
    }
}

void ZT_ClientEntity_Vehicle::ProcessClientUpdate(ZT_Message_Vehicle_ClientUpdate const* pxUpdate, float fTime, bool bApplyMotion)
{
    using namespace ZT_ClientEntity_Vehicle_Messages_Local;
    if (!pxUpdate)
        return;
    V const& u = *pxUpdate;
    ZT_ClientEntity_PhysicalObject::ProcessClientUpdate(u.xPhysicalObject, fTime, bApplyMotion && !IsBulletCamControlled());
    // Paused or slowed right down, the last speed and turn rate stand. The
    // turn rate is the record's track drive value (the tracked kinds' sides
    // and the track clips turn with it).
    if (Tolva_Timers::GetGameTimeScale() > kfMinTimeScaleForSpeed)
    {
        m_fSpeed = std::isfinite(u.fSpeed) ? u.fSpeed : m_fSpeed;
        m_fTurnRate = std::isfinite(u.fTrackDrive) ? u.fTrackDrive : m_fTurnRate;
    }
    m_uMovementState = u.uMovementState;
    m_bDestroyed = (u.uFlags & V::kuFlagDestroyed) != 0;
    m_uDestroyedWheels = u.uSpareWord;
    m_uPassengerWord = u.uPassengerCount;
    m_bRoused = (u.uFlags & V::kuFlagKnowsAPlayer) != 0;
    m_bInCombat = (u.uFlags & V::kuFlagAcquired) != 0;
    m_bFlagsBit9 = (u.uFlags & V::kuFlagEntityData10) != 0;
    m_uAlertState = u.uAlertState;
    m_bRenderHUDAwarenessMeter = (u.uFlags & V::kuFlagAwarenessMeter) != 0;
    bool const bDriverKilled = (u.uFlags & V::kuFlagDriverKilled) != 0;
    if (bDriverKilled && !m_bDriverKilled)
        m_bDriverKilledSoundPending = true;
    m_bDriverKilled = bDriverKilled;
    m_bMainGunnerKilled = (u.uFlags & V::kuFlagMainGunnerKilled) != 0;
    m_uSeenByPlayers = (u.uFlags >> V::kuFlagCouldSeeShift) & 0xFu;
    float const fSampleTime = fTime < 0.0f ? Tolva_Timers::GetServerAbsoluteTime() : fTime;
    TimerSet xSample;
    // While every entity is being destroyed no player is live.
    PlayerSlots const* const pxSlots = Tolva_Entity_System::IsCurrentlyDestroyingAllEntities() ? nullptr : &GetPlayerSlots();
    for (unsigned int uSlot = 0; uSlot < V::kuPlayerSlots; ++uSlot)
    {
        int const iIndex = pxSlots ? pxSlots->aiIndices[uSlot] : -1;
        V::AcquiringTimer const xPair = iIndex >= 0 && iIndex < static_cast<int>(V::kuPlayerSlots) ? u.axAcquiringTimers[iIndex] : V::AcquiringTimer{};
        m_axTimers[uSlot].uType = xPair.uType;
        // A damaged timer reads as no time at all (as the server stores it).
        xSample.afTimers[uSlot] = std::isfinite(xPair.fTimer) ? xPair.fTimer : 0.0f;
    }
    m_xTimerInterpolator.AddSample(xSample, fSampleTime);
    m_bDefaultCollision = (u.uFlags & V::kuFlagMoving) != 0;
    m_uBestThreatGuid = u.uBestThreatGuid;
}

void ZT_ClientEntity_Vehicle::HandleVehicleDestructionFromMessage(Tolva_Message const* pxMessage)
{
    DestroyAnimationHandler(pxMessage);
    SetDestroyed();
    StopAllSounds();
    if (m_iMovementEffect >= 0 && m_bMovementEffectRunning)
        ZT_ClientVehicle_Neighbours::Get().SetEffectRunning(m_iMovementEffect, false);
    m_bMovementEffectRunning = false;
    RemoveFromUpdateableList();
    SetInvisibleFlag(true);
    DeletePhysicsHandler();
}

void ZT_ClientEntity_Vehicle::SetDestroyed()
{
    m_bDestroyed = true;
    if (GetCanGenerateShake())
        StopShake();
}
