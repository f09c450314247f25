// The client actor's control locks (the designer's per-control masks and
// the all-controls switches, on the local player's input handler), the
// binoculars' cancel, the turret mount request, the cheap AI's fake fire
// and its small state messages.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_PresentationNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"

#include <cmath>
#include <cstring>

// True means that the message was dealt with here and false that it is another handler's. Messages
// that are refused, or that find no input handler, also count as dealt with.
bool ZT_ClientEntity_Actor::HandleControlsMessage(Tolva_Message const* pxMessage)
{
    unsigned short const usID = pxMessage->usMsgID;
    if (usID != kusMsgDisableControls && usID != kusMsgEnableControls && usID != kusMsgDisableAllControls && usID != kusMsgEnableAllControls)
        return false;
    ZT_Actor_InputHandler* const pxHandler = GetInputHandler();
    if (!pxHandler)
        return true;
    if (usID == kusMsgDisableAllControls || usID == kusMsgEnableAllControls)
    {
        bool const bDisable = usID == kusMsgDisableAllControls;
        for (unsigned int uControl = 0; uControl < kuNumControls; ++uControl)
        {
            // Three controls are never locked all at once.
            if (bDisable && (uControl == 16 || uControl == 20 || uControl == 38))
                continue;
            // The exception above holds for disabling only: enabling goes through all the
            // controls, so these three are freed too if a mask had locked them.
            pxHandler->SetControlDisabled(uControl, bDisable);
        }
        // A master copy leaves the binoculars for its last weapon, idle,
        // with no equipment in use.
        if (IsEquipmentMaster())
        {
            // Comes before the idle and cancel calls, because the optic must still be in use for
            // the slot change to happen.
            CancelBinocularUse();
            ZT_ClientActor_MessageNeighbours& rxNeighbours = ZT_ClientActor_MessageNeighbours::Get();
            rxNeighbours.SetEquipmentIdle(*this);
            rxNeighbours.CancelEquipmentUse(*this);
        }
        return true;
    }
    ZT_Message_DisableControls xMasks;
    unsigned int const uBytes = static_cast<unsigned int>(sizeof xMasks);
    // A longer payload is accepted and its extra bytes are ignored. The null test comes first, and
    // the log line then reports 0 bytes.
    if (!pxMessage->pData || pxMessage->uDataSize < uBytes)
    {
        Tolva_CommandConsole::Printf("Actor %u: control message %u of %u bytes (%u needed) refused\n", GetGuid(), usID,
                                     pxMessage->pData ? pxMessage->uDataSize : 0u, uBytes);
        return true;
    }
    // Copied out rather than cast, as the payload need not be aligned for the mask type.
    std::memcpy(&xMasks, pxMessage->pData, uBytes);
    bool const bDisable = usID == kusMsgDisableControls;
    // Controls that are not flagged keep their present state, so several messages with different
    // masks add up.
    for (unsigned int uControl = 0; uControl < kuNumControls; ++uControl)
        if (xMasks.GetControlFlagged(uControl))
            pxHandler->SetControlDisabled(uControl, bDisable);
    // Only for a lock in multiplayer; in single player the binoculars stay up although their
    // control is locked.
    if (bDisable && !ZT_Settings::s_bIsSinglePlayer && xMasks.GetControlFlagged(kuControlBinoculars))
        CancelBinocularUse();
    return true;
}

void ZT_ClientEntity_Actor::CancelBinocularUse()
{
    // Callers need not check first: a copy that is not the equipment master, or an actor not
    // aiming through an optic, is left as it is.
    if (!IsEquipmentMaster() || !ZT_ClientActor_PresentationNeighbours::Get().IsAimingThroughOptic(*this, true))
        return;
    ZT_ClientActor_Neighbours& rxNeighbours = ZT_ClientActor_Neighbours::Get();
    // Leaving the optic is done by a change of slot, back to the last one used on hand.
    rxNeighbours.SelectSlot(*this, rxNeighbours.GetLastOnHandSlot(*this));
}

void ZT_ClientEntity_Actor::Mount(unsigned int uTurretGuid)
{
    // The master copy and the server's AI mount through their own halves.
    if (IsEquipmentMaster() || (IsAIActor() && ZT_Settings::s_bIsServer))
        return;
    // What remains is a copy steered from elsewhere; it asks for the mount as a move.
    ZT_Actor_MoveTestsHandler::ActorMoveRequest(ZT_Actor_MoveTestsHandler::MOVE_MOUNT, this, uTurretGuid);
}

void ZT_ClientEntity_Actor::ProcessCheapAIFakeFireStartMessage()
{
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    // Effect 0 means that none is set. Without the marker there is no place to put one, so nothing
    // is created.
    if (m_uFakeFireEffect == 0 || !GetMarkerLocation(kuMarkerFakeFire, xPosition, xOrientation))
        return;
    unsigned int const uHandle =
        Tolva_PFX_EffectHost::Get().Create(xPosition, xOrientation, m_uFakeFireEffect, nullptr, kusFakeFireEffectFlags, kuNoGuid, nullptr);
    // Only an actor in a vehicle has its effect followed, as the marker moves with the vehicle. On
    // foot the handle is not kept and the effect stays where it began.
    if (m_uVehicleType != kuNoVehicle)
        m_uFakeFireHandle = uHandle;
}

void ZT_ClientEntity_Actor::UpdateFakeFireEffect()
{
    if (m_uFakeFireHandle == 0)
        return;
    Tolva_PFX_EffectHost& rxHost = Tolva_PFX_EffectHost::Get();
    // The effect may have ended by itself. Forgetting its handle ends the following and makes
    // later calls return at once.
    if (!rxHost.GetEffect(m_uFakeFireHandle))
    {
        m_uFakeFireHandle = 0;
        return;
    }
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    // When the marker can't be found this frame, the effect keeps its last pose and its handle.
    if (GetMarkerLocation(kuMarkerFakeFire, xPosition, xOrientation))
        rxHost.SetEffectPosition(m_uFakeFireHandle, xPosition, xOrientation, false);
}

void ZT_ClientEntity_Actor::SetSeedFromMessage(Tolva_Message const* pxMessage)
{
    float const fScaled = pxMessage->fTime * 1000.0f;
    // Converting a float outside the unsigned range is undefined, so negative, too large and
    // not-a-number times become 0 first. A time of 12.5 gives 12500; with GUID 40 the sum is
    // 12540, and its low byte, 252, is the seed.
    unsigned int const uTime = fScaled >= 0.0f && fScaled < 4294967040.0f ? static_cast<unsigned int>(fScaled) : 0u;
    m_ucRandomSeed = static_cast<unsigned char>((uTime + GetGuid()) & 0xFFu);
}

bool ZT_ClientEntity_Actor::HandleStateMessage(Tolva_Message const* pxMessage)
{
    constexpr unsigned int kuRolePassengersUnlinked = 1u << 24;
    constexpr unsigned int kuRoleCallingReinforcements = 1u << 12;
    unsigned char const* const puc = static_cast<unsigned char const*>(pxMessage->pData);
    // A null payload counts as 0 bytes, so the size tests below cover it too. Short messages
    // change nothing but are still taken as handled.
    unsigned int const uBytes = puc ? pxMessage->uDataSize : 0u;
    switch (pxMessage->usMsgID)
    {
    case 0x8078:
        if (uBytes >= 4)
            std::memcpy(&m_uRepairingVehicleGuid, puc, 4);
        return true;
    case 0x80C9:
        if (uBytes >= 4)
        {
            float fMultiplier = 0.0f;
            std::memcpy(&fMultiplier, puc, 4);
            // A value that is not finite is dropped and the earlier multiplier stands.
            if (std::isfinite(fMultiplier))
                m_fCorpseSearchMultiplier = fMultiplier;
        }
        return true;
    case 0x80D7:
        SetRoleFlag(kuRolePassengersUnlinked, true);
        return true;
    case 0x8121:
    case 0x8122:
        // The two IDs share one flag: 0x8121 raises it and 0x8122 clears it.
        SetRoleFlag(kuRoleCallingReinforcements, pxMessage->usMsgID == 0x8121);
        return true;
    case 0x80A1:
    case 0x80A2:
    case 0x80A3:
    case 0x80A4:
    case 0x80EA:
        return true;
    case 0x80AE:
    case 0x80AF:
        SetSeedFromMessage(pxMessage);
        // The seed is only a side effect; false lets the message go on to the handler that does
        // the real work.
        return false;
    default:
        return false;
    }
}
