/*
 * Takes the truck's steering from its client update and leaves every other message, null included,
 * to the vehicle base.
 */
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Truck.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

bool ZT_ClientVehicle_Truck::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != ZT_Message_Vehicle_ClientUpdate::kusMsgID)
        return ZT_ClientEntity_Vehicle::HandleMessage(pxMessage);
    ZT_Message_Truck_ClientUpdate xUpdate;
    // A payload too short for the record keeps the old steering, and the message is still reported
    // as handled.
    if (TakeKindUpdate(*pxMessage, xUpdate))
    {
        m_fMovementAngle = xUpdate.xSteering.fMovementAngle;
        m_xTargetTurnDirection = xUpdate.xSteering.xTargetTurnDirection;
        m_xVelocity = xUpdate.xSteering.xBrainVelocity;
    }
    return true;
}
