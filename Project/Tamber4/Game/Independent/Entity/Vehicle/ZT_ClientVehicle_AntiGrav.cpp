/*
 * Turns messages and create data into steering values and into the kind state shared with the
 * animation handler. Part messages only raise request flags there, while the create stream writes
 * the part states directly. PostCreateInitialise reads those states to place the parts, so it has
 * to run after the stream has been read. Client updates refresh steering, turret and equipment
 * data but leave the wings, wheels, rocket and doors alone.
 */
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_AntiGrav.h"

#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_SyncData.h"
#include "Project/Tamber4/Game/Independent/Vehicle/ZT_Vehicle_KindAnimationHandlers.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

bool ZT_ClientVehicle_AntiGrav::HandleMessage(Tolva_Message const* pxMessage)
{
    // The switch below reads the message ID, so a null message goes straight to the base, which
    // tests for it.
    if (!pxMessage)
        return ZT_ClientEntity_Vehicle::HandleMessage(pxMessage);
    ZT_Vehicle_AnimationKindState& rxKind = GetAnimationKindState();
    switch (pxMessage->usMsgID)
    {
    // Returning true here keeps these four IDs from reaching the base class.
    case 0x80A1:
    case 0x80A2:
    case 0x80A3:
    case 0x80A4:
        return true;
    case kusMsgWingsDown:
        rxKind.bWingsDownRequested = true;
        return true;
    case kusMsgWingsUp:
        rxKind.bWingsUpRequested = true;
        return true;
    case kusMsgWheelsUp:
        rxKind.bWheelsUpRequested = true;
        return true;
    case kusMsgBombBayAndRocket:
        rxKind.bRocketDownRequested = true;
        rxKind.bBombBayDoorsRequested = true;
        return true;
    // The one case that leaves the switch, to be unpacked below.
    case ZT_Message_Vehicle_ClientUpdate::kusMsgID:
        break;
    default:
        return ZT_ClientEntity_Vehicle::HandleMessage(pxMessage);
    }
    ZT_Message_AntiGrav_ClientUpdate xUpdate;
    // When no update is taken, nothing here changes, yet the message still counts as handled.
    if (!TakeKindUpdate(*pxMessage, xUpdate))
        return true;
    m_fMovementAngle = xUpdate.xSteering.fMovementAngle;
    m_xTargetTurnDirection = xUpdate.xSteering.xTargetTurnDirection;
    m_xVelocity = xUpdate.xSteering.xBrainVelocity;
    rxKind.fTurretAnimationEndTime = xUpdate.xTurretAnim.fTime;
    rxKind.bTurretTurnsLeft = xUpdate.xTurretAnim.uLeft != 0;
    rxKind.xTurretAim = xUpdate.xTurretAimDirection;
    // Only the lowest bit is tested: 3 gives true, 2 gives false.
    rxKind.bOffTheGround = (xUpdate.uBits & 1u) != 0;
    if (GetEquipmentCount() > 0)
    {
        ZT_Equipment_SyncData xSync;
        xSync.m_uOnHandHash = xUpdate.xSync.uLow;
        xSync.m_uOnHandState = xUpdate.xSync.uHigh;
        GetEquipment(0).SetSyncDataIncoming(xSync);
    }
    return true;
}

bool ZT_ClientVehicle_AntiGrav::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime)
{
    // The base reads its own data from the stream first, so this class's values must follow it.
    if (!ZT_ClientEntity_Vehicle::ReadFromClientCreateStream(rxStream, fTime))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // Values land in locals first, so a short stream leaves the kind state untouched. The order is
    // fixed: end time, turret side, wings, wheels, rocket. Flags 0, 1, 1, 0 mean wings down,
    // wheels up, rocket not down and doors closed.
    float fEnd = 0.0f;
    bool abStates[4] = {};
    if (!xIn.Read(fEnd) || !xIn.ReadBool(abStates[0]) || !xIn.ReadBool(abStates[1]) || !xIn.ReadBool(abStates[2]) ||
        !xIn.ReadBool(abStates[3]))
    {
        Tolva_CommandConsole::Printf("Anti-grav vehicle %u: create data cut short; parts unchanged\n", GetGuid());
        return false;
    }
    ZT_Vehicle_AnimationKindState& rxKind = GetAnimationKindState();
    rxKind.fTurretAnimationEndTime = fEnd;
    rxKind.bTurretTurnsLeft = abStates[0];
    rxKind.bWingsDown = abStates[1];
    rxKind.bWheelsUp = abStates[2];
    // The rocket and the bomb-bay doors move together.
    rxKind.bRocketDown = abStates[3];
    rxKind.bBombBayDoorsOpen = abStates[3];
    return true;
}

void ZT_ClientVehicle_AntiGrav::PostCreateInitialise()
{
    ZT_ClientEntity_Vehicle::PostCreateInitialise();
    ZT_Vehicle_AnimationKindState const& rxKind = GetAnimationKindState();
    ZT_AntiGrav_AnimationHandler* const pxHandler = GetAntiGravAnimationHandler();
    // Wings that are not down end the set-up, even if the wheels or rocket flags are set.
    if (IsDestroyed() || !rxKind.bWingsDown || !pxHandler)
        return;
    // rxKind refers to the live state, so these copies keep the created values even if a teleport
    // call alters it.
    bool const bWheelsUp = rxKind.bWheelsUp;
    bool const bBombBay = rxKind.bBombBayDoorsOpen;
    bool const bRocket = rxKind.bRocketDown;
    pxHandler->TeleportPlaneWingsDown();
    if (bWheelsUp)
        pxHandler->TeleportPlaneWheelsUp();
    if (bBombBay)
        pxHandler->TeleportPlaneBombayDoorsOpen();
    if (bRocket)
        pxHandler->TeleportPlaneRocketDown();
}

// The cast also gives null for a handler of another kind, so callers must test the result.
ZT_AntiGrav_AnimationHandler* ZT_ClientVehicle_AntiGrav::GetAntiGravAnimationHandler() const
{
    return dynamic_cast<ZT_AntiGrav_AnimationHandler*>(GetVehicleAnimationHandler());
}
