/*
 * Describes the light's client update to the network layer field by field, so that the direction
 * is sent beside the physical object's own fields.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SearchLight/ZT_Message_SearchLight_ClientUpdate.h"

#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

bool ZT_Message_SearchLight_ClientUpdate::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    using M = ZT_Message_SearchLight_ClientUpdate;
    if (usMsgID != Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID)
        return false;
    Tolva_NetMsg* const pxType = new Tolva_NetMsg(usMsgID, usClassID, kuFieldCount, sizeof(M));
    // The direction follows the inherited fields. Its threshold is a squared distance: 0.001 means
    // a move of about 0.032.
    bool const bOk = ZT_Message_PhysicalObject_ClientUpdate::RegisterFields(pxType) &&
                     pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_VECTOR3, offsetof(M, xDirection), 96, 1,
                                           TOLVA_NETMSG_THRESHOLD_DISTANCE, kfDirectionThresholdSq);
    pxType->EndRegistration();
    return bOk;
}
