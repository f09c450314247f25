// The server actor's spoken lines: sent to its client half, which plays them.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>

// Packs a line's hash and its force flag into one message for the actor's client half; a zero hash
// sends nothing.
void ZT_ServerEntity_Actor::PlayDialogue(unsigned int uLineHash, bool bForce)
{
    if (uLineHash == 0)
        return;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgPlayDialogue, 5, GetClassID(), nullptr);
    if (!pxMessage)
        return;
    unsigned char* const puc = static_cast<unsigned char*>(pxMessage->pData);
    // Five bytes: the hash in 0 to 3, the flag in 4, copied without relying on alignment.
    std::memcpy(puc, &uLineHash, 4);
    puc[4] = bForce ? 1 : 0;
    pxMessage->uEntityGuid = GetGuid();
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}
