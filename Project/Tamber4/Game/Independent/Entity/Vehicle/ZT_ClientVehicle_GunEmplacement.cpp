/*
 * Applies the received state of a client gun emplacement to its fields and passes it on to the
 * animation side. Updates come in through HandleMessage and the starting state through
 * ReadFromClientCreateStream; in both the vehicle base takes its own part first. Both then write
 * the same members and finish with ShareWithAnimation, which copies those members and so has to
 * run after the assignments.
 */
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_GunEmplacement.h"

#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_SyncData.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

bool ZT_ClientVehicle_GunEmplacement::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return ZT_ClientEntity_Vehicle::HandleMessage(pxMessage);
    // These four ids are consumed here, so the vehicle base does not see them.
    if (pxMessage->usMsgID >= 0x80A1 && pxMessage->usMsgID <= 0x80A4)
        return true;
    if (pxMessage->usMsgID != ZT_Message_Vehicle_ClientUpdate::kusMsgID)
        return ZT_ClientEntity_Vehicle::HandleMessage(pxMessage);
    ZT_Message_GunEmplacement_ClientUpdate xUpdate;
    // A payload shorter than the record stops here: neither the base nor the fields below take
    // anything from it, yet it counts as handled.
    if (!TakeKindUpdate(*pxMessage, xUpdate))
        return true;
    m_fTurretAnimEndTime = xUpdate.xTurretAnim.fTime;
    m_bTurretTurnsLeft = xUpdate.xTurretAnim.uLeft != 0;
    m_xMGAim = xUpdate.xMGAimDirection;
    m_xTurretAim = xUpdate.xTurretAimDirection;
    m_bTurretRotating = (xUpdate.uBits & 1u) != 0;
    // Index 0 exists only when there is at least one equipment set.
    if (GetEquipmentCount() > 0)
    {
        ZT_Equipment_SyncData xSync;
        xSync.m_uOnHandHash = xUpdate.xSync.uLow;
        xSync.m_uOnHandState = xUpdate.xSync.uHigh;
        GetEquipment(0).SetSyncDataIncoming(xSync);
    }
    ShareWithAnimation();
    return true;
}

bool ZT_ClientVehicle_GunEmplacement::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime)
{
    if (!ZT_ClientEntity_Vehicle::ReadFromClientCreateStream(rxStream, fTime))
        return false;
    Tolva_RecordReader xIn(rxStream);
    float fEnd = 0.0f;
    bool bLeft = false;
    // Both values go into locals first, so a stream that ends after the float cannot leave a new
    // end time beside an old side.
    if (!xIn.Read(fEnd) || !xIn.ReadBool(bLeft))
    {
        Tolva_CommandConsole::Printf("Gun emplacement %u: create data cut short; turret unchanged\n", GetGuid());
        return false;
    }
    m_fTurretAnimEndTime = fEnd;
    m_bTurretTurnsLeft = bLeft;
    ShareWithAnimation();
    InitialiseInstancePositionAndOrientation();
    return true;
}

void ZT_ClientVehicle_GunEmplacement::ShareWithAnimation()
{
    ZT_Vehicle_AnimationKindState& rxKind = GetAnimationKindState();
    rxKind.fTurretAnimationEndTime = m_fTurretAnimEndTime;
    rxKind.bTurretTurnsLeft = m_bTurretTurnsLeft;
    rxKind.xTurretAim = m_xTurretAim;
    rxKind.xMGAim = m_xMGAim;
}
