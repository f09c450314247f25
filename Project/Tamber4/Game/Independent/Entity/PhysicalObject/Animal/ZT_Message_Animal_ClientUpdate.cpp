/*
 * Fills the animal's update from its server half and describes the same fields to the network
 * layer, so the struct, the field count and the registration must change together.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_Message_Animal_ClientUpdate.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_ServerEntity_Animal.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

void ZT_Message_Animal_ClientUpdate::Fill(ZT_ServerEntity_Animal const& rxAnimal)
{
    xPhysical.FillPhysicalObject(&rxAnimal);
    iAlertState = rxAnimal.GetBrainAlertState();
}

bool ZT_Message_Animal_ClientUpdate::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    using M = ZT_Message_Animal_ClientUpdate;
    if (usMsgID != Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID)
        return false;
    Tolva_NetMsg* const pxType = new Tolva_NetMsg(usMsgID, usClassID, kuFieldCount, sizeof(M));
    // The alert state is registered only after the physical fields succeed, which keeps it last.
    // State 5 is binary 101 and so needs all three bits.
    bool const bOk = ZT_Message_PhysicalObject_ClientUpdate::RegisterFields(pxType) &&
                     pxType->RegisterIntFieldBits("AlertState", TOLVA_NETMSG_FIELD_INT_BITS, offsetof(M, iAlertState), 32,
                                                  kuAlertStateBits, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE);
    // Registration is closed even after a failed field; only the result tells.
    pxType->EndRegistration();
    return bOk;
}
