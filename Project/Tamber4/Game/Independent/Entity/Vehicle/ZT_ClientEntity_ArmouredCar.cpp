/*
 * Feeds armoured-car messages and create data into the members and copies the turret and gun
 * values on to the animation state. Messages pass through the base vehicle first, then this kind's
 * own record is taken from the same message. The create stream is read in the same order, base
 * part before turret pair.
 */
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_ArmouredCar.h"

#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_KindUpdate.h"

bool ZT_ClientVehicle_ArmouredCar::HandleMessage(Tolva_Message const* pxMessage)
{
    // These messages stop here, before the base vehicle can see them.
    if (pxMessage && ZT_ClientVehicle_KindUpdate::IsConsumedKindMessage(pxMessage->usMsgID))
        return true;
    bool const bHandled = ZT_ClientEntity_Vehicle::HandleMessage(pxMessage);
    ZT_Message_ArmouredCar_ClientUpdate xUpdate;
    if (pxMessage && ZT_ClientVehicle_KindUpdate::CopyRecord(*pxMessage, xUpdate))
        ProcessArmouredCarUpdate(xUpdate);
    // The result is the base's answer; applying this kind's record doesn't change it.
    return bHandled;
}

void ZT_ClientVehicle_ArmouredCar::ProcessArmouredCarUpdate(ZT_Message_ArmouredCar_ClientUpdate const& rxUpdate)
{
    using namespace ZT_ClientVehicle_KindUpdate;
    TakeSteering(rxUpdate.xSteering, m_fMovementAngle, m_xTargetTurnDirection, m_xVelocity);
    TakeTurretAnim(rxUpdate.xTurretAnim, m_fTurretAnimEndTime, m_bTurretAnimLeft);
    TakeDirection(m_xTurretAim, rxUpdate.xTurretAimDirection);
    TakeDirection(m_xMGAim, rxUpdate.xMGAimDirection);
    TakeSync(GetEquipment(0), rxUpdate.axSync[0]);
    TakeSync(GetEquipment(1), rxUpdate.axSync[1]);
    // Copied from the members after the Take calls, not from the message, so the getters and the
    // animation see the same values.
    ZT_Vehicle_AnimationKindState& rxState = GetAnimationKindState();
    rxState.fTurretAnimationEndTime = m_fTurretAnimEndTime;
    rxState.bTurretTurnsLeft = m_bTurretAnimLeft;
    rxState.xTurretAim = m_xTurretAim;
    rxState.xMGAim = m_xMGAim;
}

bool ZT_ClientVehicle_ArmouredCar::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime)
{
    // The short circuit matters: the turret pair follows the vehicle's data, so it can be read
    // only once that part has succeeded.
    if (!ZT_ClientEntity_Vehicle::ReadFromClientCreateStream(rxStream, fTime) ||
        !ZT_ClientVehicle_KindUpdate::ReadTurretPair(rxStream, GetGuid(), m_fTurretAnimEndTime, m_bTurretAnimLeft))
        return false;
    GetAnimationKindState().fTurretAnimationEndTime = m_fTurretAnimEndTime;
    GetAnimationKindState().bTurretTurnsLeft = m_bTurretAnimLeft;
    return true;
}
