/*
 * Fills the props' client update from the server half and describes the same layout to the network
 * layer, so a change to the struct has to be made in both.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_PhysicsObject_Messages.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_ServerEntity_PhysicsObject.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

void ZT_Message_PhysicsObject_ClientUpdate::Fill(ZT_ServerEntity_PhysicsObject const& rxProp)
{
    xPhysicalObject.FillPhysicalObject(&rxProp);
    ucMoveSwitch1 = rxProp.GetMoveSwitch1() ? 1 : 0;
    ucMoveSwitch2 = rxProp.GetMoveSwitch2() ? 1 : 0;
    ucSwitch3 = rxProp.GetSwitch3() ? 1 : 0;
    ucAtRest = rxProp.IsAtRest() ? 1 : 0;
}

bool ZT_Message_PhysicsObject_ClientUpdate::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    if (usMsgID != kusMsgID)
        return false;
    using M = ZT_Message_PhysicsObject_ClientUpdate;
    constexpr Tolva_NetMsg_ThresholdType kxAny = TOLVA_NETMSG_THRESHOLD_ANY_CHANGE;
    Tolva_NetMsg* const pxType = new Tolva_NetMsg(usMsgID, usClassID, kuFieldCount, kuBytes);
    // The physical object's update lies at offset 0 of the struct, so its own field offsets hold
    // here unchanged. It accounts for 11 of the 15 fields, the loop for the other four.
    bool bOk = ZT_Message_PhysicalObject_ClientUpdate::RegisterFields(pxType);
    // After a failure the remaining fields are skipped, but registration is still ended below.
    for (unsigned int const uOffset : {offsetof(M, ucMoveSwitch1), offsetof(M, ucMoveSwitch2), offsetof(M, ucSwitch3), offsetof(M, ucAtRest)})
        bOk = bOk && pxType->RegisterIntFieldBits(nullptr, TOLVA_NETMSG_FIELD_INT_BITS, uOffset, 8, 1, 1, kxAny);
    pxType->EndRegistration();
    return bOk;
}
