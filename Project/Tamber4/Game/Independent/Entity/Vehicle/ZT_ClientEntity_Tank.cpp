/*
 * Carries the tank's turret and machine-gun state from network messages into the animation kind
 * state, letting the vehicle base take its part of each message or stream first. The create stream
 * sets the turret end time, side and kind flag; later updates rewrite them and bring both aims.
 * Members and kind state are written in the same step, so getters and animation agree.
 */
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Tank.h"

#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_KindUpdate.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Neighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Entity/Tolva_PosAndOriInterpolator.h"

void ZT_ClientVehicle_Tank::SmoothOverThreeSamples()
{
    if (Tolva_PosAndOriInterpolator* const pxInterpolator = GetInterpolator())
        pxInterpolator->SetTotalEntries(3);
}

bool ZT_ClientVehicle_Tank::HandleMessage(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientVehicle_KindUpdate;
    if (!pxMessage)
        return ZT_ClientEntity_Vehicle::HandleMessage(pxMessage);
    if (IsConsumedKindMessage(pxMessage->usMsgID))
        return true;
    if (pxMessage->usMsgID == kusMsgMarkerEffect)
    {
        PlayMarkerEffect(*pxMessage);
        return true;
    }
    // The base runs first so that the common part is in place before the tank's own fields. Its
    // answer is also the one returned: a message that is no tank record fails CopyRecord and keeps
    // the base's result.
    bool const bHandled = ZT_ClientEntity_Vehicle::HandleMessage(pxMessage);
    ZT_Message_Tank_ClientUpdate xUpdate;
    if (CopyRecord(*pxMessage, xUpdate))
        ProcessTankUpdate(xUpdate, pxMessage->fTime);
    return bHandled;
}

void ZT_ClientVehicle_Tank::ProcessTankUpdate(ZT_Message_Tank_ClientUpdate const& rxUpdate, float)
{
    using namespace ZT_ClientVehicle_KindUpdate;
    TakeTurretAnim(rxUpdate.xTurretAnim, m_fTurretAnimEndTime, m_bTurretAnimLeft);
    TakeDirection(m_xMGAim, rxUpdate.xMGAimDirection);
    TakeDirection(m_xTurretAim, rxUpdate.xTurretAimDirection);
    m_bFlagB = (rxUpdate.uBits & 1u) != 0;
    TakeSync(GetEquipment(0), rxUpdate.axSync[0]);
    TakeSync(GetEquipment(1), rxUpdate.axSync[1]);
    // Copied from the members, not from the record, so the animation sees whatever the Take
    // helpers settled on.
    ZT_Vehicle_AnimationKindState& rxState = GetAnimationKindState();
    rxState.fTurretAnimationEndTime = m_fTurretAnimEndTime;
    rxState.bTurretTurnsLeft = m_bTurretAnimLeft;
    rxState.xTurretAim = m_xTurretAim;
    rxState.xMGAim = m_xMGAim;
}

bool ZT_ClientVehicle_Tank::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime)
{
    if (!ZT_ClientEntity_Vehicle::ReadFromClientCreateStream(rxStream, fTime))
        return false;
    // The turret pair follows directly on the base's bytes, so these two reads cannot change
    // places. A refusal here skips the kind state and the placement below.
    if (!ZT_ClientVehicle_KindUpdate::ReadTurretPair(rxStream, GetGuid(), m_fTurretAnimEndTime, m_bTurretAnimLeft, &m_bFlagB))
        return false;
    ZT_Vehicle_AnimationKindState& rxState = GetAnimationKindState();
    rxState.fTurretAnimationEndTime = m_fTurretAnimEndTime;
    rxState.bTurretTurnsLeft = m_bTurretAnimLeft;
    InitialiseInstancePositionAndOrientation();
    return true;
}

void ZT_ClientVehicle_Tank::PlayMarkerEffect(Tolva_Message const& rxMessage)
{
    // A payload too short for its selector word does nothing.
    if (!rxMessage.pData || rxMessage.uDataSize < sizeof(unsigned int))
        return;
    unsigned int uSelector = 0;
    // Copied bytewise because a payload need not be aligned for an unsigned int.
    std::memcpy(&uSelector, rxMessage.pData, sizeof uSelector);
    // Selector 0 takes the first marker and any other value the second: 7 gives index 1, so the
    // index cannot leave the table.
    unsigned int const uMarker = kauEffectMarkers[uSelector == 0 ? 0 : 1];
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    unsigned int const uEffect = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuParamMarkerEffect, 0) : 0u;
    Tolva_Vector_3 xAt;
    Tolva_Matrix_3x3 xOrientation;
    if (uEffect != 0 && GetWorldSpaceMarkerPoint(uMarker, &xAt, &xOrientation))
        ZT_ClientVehicle_Neighbours::Get().CreateEffect(uEffect, xAt, kuEffectFlags);
}

void ZT_ClientVehicle_Tank::Update()
{
    ZT_ClientEntity_Vehicle::Update();
    if (Tolva_Animation* const pxAnimation = GetAnimation())
        pxAnimation->ForceUpdateBonesThisFrame();
}
