/*
 * Runs a kill-and-move bonus as a small state machine fed by kills and by movement. OnKill counts
 * kills and, at the goal, records the actor's position; OnMove then measures the distance from
 * that point to raise the multiplier or to report a return. The notices go out through the private
 * Send, which packs the payload that ReadNotification unpacks. They read the live multiplier, so
 * whether a member changes before or after a notice decides what the clients are told.
 */
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_RelocationBonusHandler.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZT_Actor_RelocationBonusHandler_Local
{
namespace
{
float Squared(float f) { return f * f; }
} // namespace
} // namespace ZT_Actor_RelocationBonusHandler_Local

ZT_Actor_RelocationBonusHandler::ZT_Actor_RelocationBonusHandler(ZT_ServerEntity_Actor& rxActor, Tolva_Blueprint const* pxBlueprint)
    : m_rxActor(rxActor)
{
    using namespace ZT_Actor_RelocationBonusHandler_Local;
    float fRelocation = kfDefaultRelocationDistance;
    float fNoReturn = kfDefaultNoReturnDistance;
    m_uKillsNeeded = kuDefaultKillsNeeded;
    if (pxBlueprint)
    {
        fRelocation = pxBlueprint->GetParameterAsFloat(kuRelocationDistanceHash, fRelocation);
        fNoReturn = pxBlueprint->GetParameterAsFloat(kuRelocationNoReturnDistanceHash, fNoReturn);
        m_uKillsNeeded = pxBlueprint->GetParameterAsUInt(kuRelocationNumKillsHash, m_uKillsNeeded);
    }
    // Kept squared so that OnMove can compare them with a dot product and needs no square root; 10
    // and 5 metres become 100 and 25.
    m_fRelocationDistanceSquared = Squared(fRelocation);
    m_fNoReturnDistanceSquared = Squared(fNoReturn);
}

void ZT_Actor_RelocationBonusHandler::OnMove()
{
    Tolva_Vector_3 const xOffset = m_rxActor.GetPosition() - m_xLastKnownPosition;
    float const fDistanceSquared = xOffset.Dot(xOffset);
    switch (m_uState)
    {
    case STATE_RELOCATION_REQUESTED:
        if (fDistanceSquared > m_fRelocationDistanceSquared)
        {
            // Raised before the notice, which sends the new value. With 10 metres asked, a move of
            // 11 gives 121 > 100 and turns 1 into 2; a 5 stays 5.
            m_ucMultiplier = std::min<unsigned char>(static_cast<unsigned char>(m_ucMultiplier + 1), kucMaxMultiplier);
            m_uState = STATE_COUNTING;
            SendShowRelocationSuccessfulNotificationMessage();
        }
        break;
    case STATE_COUNTING:
        // A relocation does not clear the kill count, so a count at the goal in this state marks a
        // player who has already moved. Four metres from the recorded point gives 16 <= 25.
        if (m_uKillCount >= m_uKillsNeeded && fDistanceSquared <= m_fNoReturnDistanceSquared)
        {
            m_uState = STATE_RETURNED;
            SendShowRelocationNoReturnNotificationMessage();
        }
        break;
    case STATE_RETURNED:
        if (fDistanceSquared > m_fNoReturnDistanceSquared)
            m_uState = STATE_COUNTING;
        break;
    default:
        break;
    }
}

void ZT_Actor_RelocationBonusHandler::OnKill(bool bQualifies)
{
    // A kill in either other state loses the bonus, even a qualifying one.
    if (m_uState != STATE_COUNTING || !bQualifies)
    {
        ResetBonus();
        return;
    }
    ++m_uKillCount;
    // After a relocation the count is already at the goal, so with 2 needed the third qualifying
    // kill gives 3 >= 2 and asks for the next move at once.
    if (m_uKillCount >= m_uKillsNeeded)
    {
        m_uState = STATE_RELOCATION_REQUESTED;
        SetLastKnownPosition();
        SendShowRelocateNotificationMessage();
    }
}

void ZT_Actor_RelocationBonusHandler::ResetBonus()
{
    // Sent first, because the notice reads m_ucMultiplier and must carry the value that is about
    // to be lost.
    SendShowRelocationBonusLostNotificationMessage();
    m_uState = STATE_COUNTING;
    m_ucMultiplier = 1;
    m_uKillCount = 0;
}

void ZT_Actor_RelocationBonusHandler::SetLastKnownPosition()
{
    m_xLastKnownPosition = m_rxActor.GetPosition();
    // Without a player info the position is still kept in the member, which is the one OnMove
    // measures from.
    if (ZT_ServerEntity_PlayerInfo* const pxInfo = ZT_ServerEntity_PlayerInfo::Find(m_rxActor.GetPlayerInfoGuid()))
        pxInfo->SetLastKnownPosition(m_xLastKnownPosition);
}

void ZT_Actor_RelocationBonusHandler::SendShowRelocateNotificationMessage()
{
    // Announces what a successful move would give, not the present value: 2 while the member holds
    // 1.
    Send(kusMsgRelocate, std::min<unsigned char>(static_cast<unsigned char>(m_ucMultiplier + 1), kucMaxMultiplier),
         static_cast<unsigned int>(std::sqrt(m_fRelocationDistanceSquared)));
}

void ZT_Actor_RelocationBonusHandler::SendShowRelocationSuccessfulNotificationMessage()
{
    Send(kusMsgRelocationSuccessful, m_ucMultiplier, 0);
}

void ZT_Actor_RelocationBonusHandler::SendShowRelocationBonusLostNotificationMessage() { Send(kusMsgBonusLost, m_ucMultiplier, 0); }

void ZT_Actor_RelocationBonusHandler::SendShowRelocationNoReturnNotificationMessage()
{
    // The cast drops the fraction, so 7.5 metres are sent as 7.
    Send(kusMsgNoReturn, m_ucMultiplier, static_cast<unsigned int>(std::sqrt(m_fNoReturnDistanceSquared)));
}

void ZT_Actor_RelocationBonusHandler::Send(unsigned short usMsgID, unsigned char ucMultiplier, unsigned int uDistance) const
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, kuNotificationBytes, 0, nullptr);
    // A message without a data block cannot carry the payload; it is destroyed here and the notice
    // is dropped.
    if (!pxMessage || !pxMessage->pData)
    {
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    unsigned char aucPayload[kuNotificationBytes] = {};
    aucPayload[0] = ucMultiplier;
    // Bytes 1 to 3 stay zero from the initialiser. The distance is copied in the machine's own
    // byte order, and ReadNotification copies it back the same way.
    std::memcpy(aucPayload + 4, &uDistance, sizeof(uDistance));
    std::memcpy(pxMessage->pData, aucPayload, sizeof(aucPayload));
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_CLIENT_ENTITY;
    pxMessage->uEntityGuid = m_rxActor.GetGuid();
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}

bool ZT_Actor_RelocationBonusHandler::ReadNotification(Tolva_Message const& rxMessage, Notification& rxOut)
{
    if (!rxMessage.pData || rxMessage.uDataSize < kuNotificationBytes)
    {
        Tolva_CommandConsole::Printf("Relocation notice 0x%04X: %u bytes, %u needed; refused\n", rxMessage.usMsgID, rxMessage.uDataSize,
                                     kuNotificationBytes);
        return false;
    }
    unsigned char const* const pucData = static_cast<unsigned char const*>(rxMessage.pData);
    rxOut.ucMultiplier = pucData[0];
    std::memcpy(&rxOut.uDistance, pucData + 4, sizeof(rxOut.uDistance));
    return true;
}
