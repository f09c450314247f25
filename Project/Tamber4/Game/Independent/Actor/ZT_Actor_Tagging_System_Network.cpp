// The tag message (0x80C3) through the game's network: the local player's
// send, the server's relay to the tagged object and the other clients, and
// a client's routing to the live tagging system and the tagged client
// object. The focus messages' sends, and the client's routing of the
// revealed lines (0x80C8) to the live system.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_Message_Tag_Complete.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>

namespace ZT_Actor_Tagging_System_NetworkLocal
{
namespace
{
typedef ZT_Message_Tag_Complete Msg;

// A reliable tag message of the payload, addressed and from the entity given.
void SendPayload(unsigned char const* pucPayload, unsigned int uTarget, unsigned int uEntity)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(Msg::kusMessage, Msg::kuSize, 0, nullptr);
    if (!pxMessage || !pxMessage->pData)
    {
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    std::memcpy(pxMessage->pData, pucPayload, Msg::kuSize);
    pxMessage->uTargetGuid = uTarget;
    pxMessage->uEntityGuid = uEntity;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}

// A message made on this machine comes from the server's own systems (an
// object's automatic tag) or the host's local player; any other names its
// sender in its entity guid.
bool Decode(Tolva_Message const& rxMessage, Msg& rxOut, bool bOnServer)
{
    bool const bFromServer = bOnServer ? rxMessage.sFromMachine == Tolva_Message::kiThisMachine : true;
    return rxOut.Decode(rxMessage.pData, rxMessage.uDataSize, rxMessage.uEntityGuid, bFromServer);
}
} // namespace
} // namespace ZT_Actor_Tagging_System_NetworkLocal

void ZT_Tagging_Neighbours::SendTagMessage(unsigned char const (&aucPayload)[36])
{
    unsigned int uOwner = 0;
    std::memcpy(&uOwner, aucPayload + 4, sizeof uOwner);
    ZT_Actor_Tagging_System_NetworkLocal::SendPayload(aucPayload, TOLVA_MSGTARGET_SERVER, uOwner);
}

static_assert(ZT_Actor_FocusInfoHandler::kuAddressAllClients == TOLVA_MSGTARGET_ALL_CLIENTS);

void ZT_Tagging_Neighbours::SendFocusMessage(unsigned short usId, unsigned int uAddress, unsigned int uSender, void const* pPayload,
                                             unsigned int uSize)
{
    if (uSize > 0 && !pPayload)
        return;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usId, uSize, 0, nullptr);
    if (!pxMessage || (uSize > 0 && !pxMessage->pData))
    {
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    if (uSize > 0)
        std::memcpy(pxMessage->pData, pPayload, uSize);
    pxMessage->uTargetGuid = uAddress;
    pxMessage->uEntityGuid = uSender;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}

bool ZT_Tagging_Neighbours::HasServerMessageHandler() { return Tolva_Network::GetProjectServerMessageHandler() != nullptr; }

float ZT_Tagging_Neighbours::GetServerTime() { return Tolva_Timers::GetServerAbsoluteTime(); }

bool ZT_Actor_Tagging_System::RouteFocusMessageOnClient(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != ZT_Actor_FocusInfoHandler::kusMsgFocusRevealed)
        return false;
    ZT_Actor_Tagging_System* const pxSystem = GetLive();
    if (!pxSystem)
        return true;
    // The payload names the target; the checked reader refuses a damaged one.
    pxSystem->HandleFocusMessage(pxMessage->usMsgID, kuNoGuid, pxMessage->pData, pxMessage->uDataSize);
    return true;
}

bool ZT_Actor_Tagging_System::RelayTagMessageOnServer(Tolva_Message const* pxMessage)
{
    using namespace ZT_Actor_Tagging_System_NetworkLocal;
    if (!pxMessage || pxMessage->usMsgID != Msg::kusMessage || pxMessage->uTargetGuid != TOLVA_MSGTARGET_SERVER)
        return false;
    Msg xMsg;
    if (!Decode(*pxMessage, xMsg, true))
        return true;
    if (!xMsg.Has(Msg::kucEnvironment) && xMsg.uTarget != kuNoGuid)
        Tolva_Network::Forward(pxMessage, xMsg.uTarget, pxMessage->uEntityGuid, true, false);
    xMsg.ucFlags |= Msg::kucRelayed;
    unsigned char aucPayload[Msg::kuSize];
    xMsg.Encode(aucPayload);
    SendPayload(aucPayload, TOLVA_MSGTARGET_OTHER_CLIENTS, pxMessage->uEntityGuid);
    return true;
}

bool ZT_Actor_Tagging_System::RouteTagMessageOnClient(Tolva_Message const* pxMessage)
{
    using namespace ZT_Actor_Tagging_System_NetworkLocal;
    if (!pxMessage || pxMessage->usMsgID != Msg::kusMessage)
        return false;
    Msg xMsg;
    if (!Decode(*pxMessage, xMsg, false))
        return true;
    if (ZT_Actor_Tagging_System* const pxSystem = GetLive())
        pxSystem->HandleTagMessage(pxMessage->pData, pxMessage->uDataSize, pxMessage->uEntityGuid, true);
    if (xMsg.Has(Msg::kucEnvironment) || xMsg.uTarget == kuNoGuid)
        return true;
    // The tagged client object (or container) takes its copy.
    Tolva_Message xCopy = *pxMessage;
    xCopy.uTargetGuid = TOLVA_MSGTARGET_CLIENT_ENTITY;
    xCopy.uEntityGuid = xMsg.uTarget;
    Tolva_Entity_System::DeliverMessageToClientEntity(&xCopy);
    return true;
}
