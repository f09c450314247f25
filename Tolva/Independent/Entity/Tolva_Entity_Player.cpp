/*
 * Ties a player entity's lifetime to its place in the shared player table and builds the message
 * by which it announces itself to the server.
 */
#include "Tolva/Independent/Entity/Tolva_Entity_Player.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>

Tolva_EntityHashTable<Tolva_Entity_Player> Tolva_Entity_Player::s_xList;

Tolva_Entity_Player::Tolva_Entity_Player(unsigned short usClassID, unsigned int uGuid, bool bSendConnected)
{
    // kuNoGuid asks for a fresh guid, which must be settled before AddEntity files the player
    // under it.
    if (uGuid == Tolva_Network::kuNoGuid)
        uGuid = Tolva_Network::GetNewClientGuid(0);
    SetGuid(uGuid);
    SetClassID(usClassID);
    if (!s_xList.AddEntity(this))
        Tolva_CommandConsole::Printf("Player entity %u: guid already held by another player", uGuid);
    if (bSendConnected)
        SendPlayerConnectedMsg();
}

Tolva_Entity_Player::~Tolva_Entity_Player()
{
    // A player whose guid was already held did not get into the table; the comparison keeps its
    // destruction from removing the other player that holds the guid.
    if (s_xList.FindEntity(GetGuid(), false) == this)
        s_xList.RemoveEntity(GetGuid());
}

void Tolva_Entity_Player::SendPlayerConnectedMsg() const
{
    Tolva_Message* pxMessage = Tolva_Network::CreateMessage(kusPlayerConnectedMsg, sizeof(unsigned int), 0, nullptr);
    if (!pxMessage)
        return;
    unsigned int const uGuid = GetGuid();
    std::memcpy(pxMessage->pData, &uGuid, sizeof uGuid);
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_SERVER;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}
