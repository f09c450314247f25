// The trap's messages: a client's request for its create message, victim
// damage ("Rock" does not hurt a trap) and the defuse exchange.
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ServerEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_Trap_Messages.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>

namespace ZT_ServerTrap_Messages_Local
{
namespace
{
// The message comes from the actor's own side: its client half (same guid)
// or its player info.
bool FromActorsSide(ZT_ServerEntity_Actor const& rxActor, Tolva_Message const* pxMessage)
{
    // Either guid will do, since the request may come from the actor's client half or from its
    // player. The kuNoGuid test matters for an actor without player info: without it, a message
    // whose sender is kuNoGuid would pass as that actor's own.
    unsigned int const uSender = pxMessage->uEntityGuid;
    return uSender == rxActor.GetGuid() || (rxActor.GetPlayerInfoGuid() != ZT_ServerEntity_Trap::kuNoGuid && uSender == rxActor.GetPlayerInfoGuid());
}
} // namespace
} // namespace ZT_ServerTrap_Messages_Local

// Returning true means the message needs no further handling. Defuse requests return true even
// when their handler refuses them, so a refused one does not go on to the base class.
bool ZT_ServerEntity_Trap::HandleMessage(Tolva_Message const* pxMessage)
{
    switch (pxMessage->usMsgID)
    {
    case kusMsgRequestCreate:
        MakeCreateMessage(pxMessage->uEntityGuid, true);
        return true;
    case kusMsgVictimDamage:
    case kusMsgVictimDamageCompressed:
        return HandleVictimDamage(pxMessage);
    case kusMsgDefuseStart:
        HandleDefuseStart(pxMessage);
        return true;
    case kusMsgDefuseEnd:
        HandleDefuseEnd(pxMessage);
        return true;
    case kusMsgDestroyAfterDefuse:
        HandleDestroyAfterDefuse(pxMessage);
        return true;
    default:
        return ZT_ServerEntity_PhysicalObject::HandleMessage(pxMessage);
    }
}

bool ZT_ServerEntity_Trap::HandleVictimDamage(Tolva_Message const* pxMessage)
{
    ZT_EntityDamage_RequestVictim xRequest;
    // The request is decoded only to look at its damage type. The rock type is swallowed here as
    // handled; other damage, and a payload that does not decode, goes to the base class as the
    // original message.
    if (ZT_Message_EntityDamage_RequestVictim::Receive(xRequest, pxMessage->pData, pxMessage->uDataSize) &&
        xRequest.m_uDamageTypeHash == kuRockDamageType)
        return true;
    return ZT_ServerEntity_PhysicalObject::HandleMessage(pxMessage);
}

void ZT_ServerEntity_Trap::SendDefuseResponse(unsigned short usMsgID, ZT_Message_DefuseTrap const& rxPayload) const
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, ZT_Message_DefuseTrap::kuBytes, kusClassID, nullptr);
    if (!pxMessage || !pxMessage->pData)
        return;
    // Write takes an array of exactly kuBytes, while pData is the message's own buffer, so the
    // bytes are laid out locally and then copied. The message was created with the same size.
    unsigned char aucBytes[ZT_Message_DefuseTrap::kuBytes];
    rxPayload.Write(aucBytes);
    std::memcpy(pxMessage->pData, aucBytes, sizeof aucBytes);
    pxMessage->bGuaranteed = true;
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

void ZT_ServerEntity_Trap::HandleDefuseStart(Tolva_Message const* pxMessage)
{
    ZT_Message_DefuseTrap xRequest;
    // A message without data is passed on as size 0, so Read refuses it whatever size the message
    // claims.
    if (!ZT_Message_DefuseTrap::Read(static_cast<unsigned char const*>(pxMessage->pData), pxMessage->pData ? pxMessage->uDataSize : 0u,
                                     GetGuid(), xRequest))
        return;
    ZT_ServerEntity_Actor const* pxActor = ZT_ServerEntity_Actor::FindActor(xRequest.uWord0);
    if (pxActor && !ZT_ServerTrap_Messages_Local::FromActorsSide(*pxActor, pxMessage))
    {
        Tolva_CommandConsole::Printf("Trap %u: defuse by %u refused: the request is not from its side\n", GetGuid(), xRequest.uWord0);
        pxActor = nullptr;
    }
    // A trap has one defuser at a time. A request that arrives while another actor holds the
    // defuse changes nothing, and a refused actor, now null, cannot get in either.
    if (m_uDefusingActorGuid == kuNoGuid && pxActor)
    {
        if (m_uTriggeringGuid == kuNoGuid)
        {
            if (CanDefuse(pxActor))
                m_uDefusingActorGuid = pxActor->GetGuid();
        }
        else if (m_bCanLaunch && !m_bLaunched)
        {
            // A bounding mine caught before its throw is un-triggered.
            m_uTriggeringGuid = kuNoGuid;
            // CheckIfTriggered copies m_fTotalFuse into the remaining fuse, so it is set back to
            // the full span before the next triggering. A launch delay of 1.0 and a fuse of 0.5
            // after launch give 1.5.
            m_fTotalFuse = m_fFuseAfterLaunch + m_fLaunchDelay;
            m_uDefusingActorGuid = pxActor->GetGuid();
        }
    }
    // The answer goes out whether or not the defuse was granted. uWord0 names whoever holds it
    // now: the requester, an earlier defuser or kuNoGuid. uWord1 is handed back as it came.
    ZT_Message_DefuseTrap xResponse;
    xResponse.uWord0 = m_uDefusingActorGuid;
    xResponse.uWord1 = xRequest.uWord1;
    SendDefuseResponse(kusMsgDefuseStartResponse, xResponse);
}

void ZT_ServerEntity_Trap::HandleDefuseEnd(Tolva_Message const* pxMessage)
{
    ZT_Message_DefuseTrap xRequest;
    if (!ZT_Message_DefuseTrap::Read(static_cast<unsigned char const*>(pxMessage->pData), pxMessage->pData ? pxMessage->uDataSize : 0u,
                                     GetGuid(), xRequest))
        return;
    // The defuser is taken from the trap's own state; the actor guid in the message is not used.
    // Null means that nobody is defusing or that the actor can no longer be found.
    ZT_ServerEntity_Actor* const pxDefuser = ZT_ServerEntity_Actor::FindActor(m_uDefusingActorGuid);
    // Only the defuser's own side ends its defuse.
    if (m_uDefusingActorGuid != kuNoGuid && pxDefuser && !ZT_ServerTrap_Messages_Local::FromActorsSide(*pxDefuser, pxMessage))
    {
        Tolva_CommandConsole::Printf("Trap %u: defuse end refused: the request is not from the defuser %u\n", GetGuid(), m_uDefusingActorGuid);
        return;
    }
    if (pxDefuser)
        pxDefuser->SendMessagesForEvent(kiEventDefuseEnd);
    // The response is built before m_uDefusingActorGuid is cleared below, or it would no longer
    // name the defuser.
    ZT_Message_DefuseTrap xResponse;
    xResponse.uWord0 = m_uDefusingActorGuid;
    xResponse.uWord1 = pxDefuser ? pxDefuser->GetGuid() : 0u;
    xResponse.bFlag = xRequest.bFlag;
    SendDefuseResponse(kusMsgDefuseEndResponse, xResponse);
    // Only a successful end is remembered. HandleDestroyAfterDefuse compares this guid with the
    // actor that asks for the removal, so an abandoned defuse gives no right to it.
    if (xRequest.bFlag && pxDefuser)
        m_uDefusedBy = pxDefuser->GetGuid();
    // With the guid cleared, CheckIfTriggered tests the trap again and another HandleDefuseStart
    // can be granted.
    m_uDefusingActorGuid = kuNoGuid;
    if (m_bHasWire && m_uChainedPartnerGuid != kuNoGuid)
        if (ZT_ServerEntity_Trap* const pxPartner = Find(m_uChainedPartnerGuid))
            pxPartner->SetIsChainedTrap(false);
}

void ZT_ServerEntity_Trap::HandleDestroyAfterDefuse(Tolva_Message const* pxMessage)
{
    ZT_Message_DefuseTrap xRequest;
    // ReadActor needs just the first four bytes, because the actor's guid is the one field used
    // here.
    if (!ZT_Message_DefuseTrap::ReadActor(static_cast<unsigned char const*>(pxMessage->pData), pxMessage->pData ? pxMessage->uDataSize : 0u,
                                     GetGuid(), xRequest))
        return;
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(xRequest.uWord0);
    // The defuser whose defuse ended in success, from its own side; or one
    // of this machine's AI soldiers.
    bool const bDefuser = pxActor && xRequest.uWord0 == m_uDefusedBy && ZT_ServerTrap_Messages_Local::FromActorsSide(*pxActor, pxMessage);
    // An AI soldier need not match m_uDefusedBy, but the message must have been sent on this
    // machine; the same claim from another machine fails. An actor that is not found fails both
    // tests.
    bool const bServerAI = pxActor && !pxActor->IsPlayer() && pxMessage->sFromMachine == Tolva_Message::kiThisMachine;
    if (!bDefuser && !bServerAI)
    {
        Tolva_CommandConsole::Printf("Trap %u: removal by %u refused: no defuse of its own ended\n", GetGuid(), xRequest.uWord0);
        return;
    }
    SetThisAndClientsAsDestroyed();
}
