#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicsObject.h"

#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>

bool Tolva_ClientEntity_PhysicsObject::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID)
        return false;
    if (pxMessage->pData && pxMessage->uDataSize >= sizeof(Tolva_Message_PhysicalObject_ClientUpdate))
    {
        // The payload may lie anywhere in a receive buffer: copy it out.
        Tolva_Message_PhysicalObject_ClientUpdate xUpdate;
        std::memcpy(static_cast<void*>(&xUpdate), pxMessage->pData, sizeof xUpdate);
        ProcessClientUpdate(xUpdate, pxMessage->fTime, true, Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID);
    }
    return true;
}
