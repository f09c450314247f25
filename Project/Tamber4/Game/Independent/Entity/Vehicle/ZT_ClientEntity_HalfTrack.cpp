/*
 * Takes half-track updates and create data into the members and mirrors the turret values into the
 * animation state. The base vehicle handles each message before this kind's record is looked for,
 * and it reads its part of the create stream before the turret pair.
 */
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_HalfTrack.h"

#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_KindUpdate.h"

bool ZT_ClientVehicle_HalfTrack::HandleMessage(Tolva_Message const* pxMessage)
{
    // Unlike the armoured car, 0x80A1 to 0x80A4 go to the vehicle.
    bool const bHandled = ZT_ClientEntity_Vehicle::HandleMessage(pxMessage);
    ZT_Message_HalfTrack_ClientUpdate xUpdate;
    // The local record is applied only when CopyRecord accepts the message, so other messages
    // leave the steering and turret members alone.
    if (pxMessage && ZT_ClientVehicle_KindUpdate::CopyRecord(*pxMessage, xUpdate))
        ProcessHalfTrackUpdate(xUpdate);
    return bHandled;
}

void ZT_ClientVehicle_HalfTrack::ProcessHalfTrackUpdate(ZT_Message_HalfTrack_ClientUpdate const& rxUpdate)
{
    using namespace ZT_ClientVehicle_KindUpdate;
    TakeSteering(rxUpdate.xSteering, m_fMovementAngle, m_xTargetTurnDirection, m_xVelocity);
    TakeTurretAnim(rxUpdate.xTurretAnim, m_fTurretAnimEndTime, m_bTurretAnimLeft);
    TakeDirection(m_xTurretAim, rxUpdate.xTurretAimDirection);
    // One sync word, for equipment slot 0 only.
    TakeSync(GetEquipment(0), rxUpdate.xSync);
    ZT_Vehicle_AnimationKindState& rxState = GetAnimationKindState();
    rxState.fTurretAnimationEndTime = m_fTurretAnimEndTime;
    rxState.bTurretTurnsLeft = m_bTurretAnimLeft;
    rxState.xTurretAim = m_xTurretAim;
}

bool ZT_ClientVehicle_HalfTrack::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime)
{
    if (!ZT_ClientEntity_Vehicle::ReadFromClientCreateStream(rxStream, fTime) ||
        !ZT_ClientVehicle_KindUpdate::ReadTurretPair(rxStream, GetGuid(), m_fTurretAnimEndTime, m_bTurretAnimLeft))
        return false;
    // Seeds the animation state with the created turret values, so it needn't wait for the first
    // update message.
    GetAnimationKindState().fTurretAnimationEndTime = m_fTurretAnimEndTime;
    GetAnimationKindState().bTurretTurnsLeft = m_bTurretAnimLeft;
    // Runs last, so a refused stream returns before the model is placed.
    InitialiseInstancePositionAndOrientation();
    return true;
}
