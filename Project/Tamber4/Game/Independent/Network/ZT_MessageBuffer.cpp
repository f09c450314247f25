#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace ZT_MessageBuffer_Local
{
namespace
{
// Both forms of a damage message, whichever the compression switch chose.
bool IsEither(unsigned short usID, unsigned short usFirst) { return usID == usFirst || usID == usFirst + 1; }

// A held damage message's record, read in the form its identifier names (a
// message of the other form than the switch reads now is not read).
template <class TMessage, class TRecord>
bool ReadHeldDamage(Tolva_Message const& rxMessage, TRecord& rxRecord)
{
    TMessage xReader(rxMessage.pData, rxMessage.pData ? rxMessage.uDataSize : 0u);
    return xReader.GetMessageID() == rxMessage.usMsgID && xReader.GetDamage(rxRecord);
}
} // namespace
} // namespace ZT_MessageBuffer_Local

// Room for every held message from the start: nothing is allocated while
// shots are modelled.
ZT_MessageBuffer::BufferedMessage ZT_MessageBuffer::s_axMessageBuffer[ZT_MessageBuffer::kuCapacity];
ZT_ShotTicket ZT_MessageBuffer::s_xCurrentShotTicket{0u};

// ---- life cycle ----

void ZT_MessageBuffer::Initialise()
{
    s_bInitialised = true;
    s_xCurrentShotTicket.Reset();
}

void ZT_MessageBuffer::Shutdown()
{
    ClearMessageBuffer();
    s_bInitialised = false;
}

void ZT_MessageBuffer::Reset()
{
    ClearMessageBuffer();
    s_xCurrentShotTicket.Reset();
}

void ZT_MessageBuffer::Test_Reset()
{
    ClearMessageBuffer();
    s_xCurrentShotTicket = ZT_ShotTicket(0u);
    s_bInitialised = false;
    s_pfnReadBulletCam = &ReadLocalPlayerBulletCam;
    s_uUpdates = 0;
    s_uSends = 0;
    s_xLastSend = SendRecord();
    s_uTriggers = 0;
    s_uLastTriggerTicket = 0;
    s_iLastTriggerNode = 0;
}

ZT_MessageBuffer::BulletCamView ZT_MessageBuffer::ReadLocalPlayerBulletCam()
{
    BulletCamView xView;
    xView.bActive = ZT_Game_Core::IsBulletCamActive();
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    if (!pxPlayer)
        return xView;
    xView.uPathNodes = pxPlayer->GetBulletCamShotPathNodeCount();
    if (ZT_BulletCam2 const* const pxCamera = pxPlayer->GetBulletCam(); pxCamera && pxCamera->IsActive())
    {
        xView.bFollowing = true;
        xView.uShotTicket = pxCamera->GetShotTicket();
    }
    return xView;
}

// ---- the held messages ----

bool ZT_MessageBuffer::ShouldHold(float fDelay, bool bForce)
{
    if (fDelay > 0.0f || bForce)
        return true;
    // An explosion's or an AI event's bullet camera shows a single node:
    // its messages carry no delay, yet must wait for the camera.
    BulletCamView const xView = s_pfnReadBulletCam();
    return xView.bActive && xView.uPathNodes == 1;
}

void ZT_MessageBuffer::Send(Tolva_Message* pxMessage, unsigned int uTicket, float fDelay, unsigned int uNodeIndex,
                            bool bForce)
{
    if (!pxMessage)
        return;
    ++s_uSends;
    s_xLastSend = SendRecord{pxMessage->usMsgID, uTicket, fDelay, uNodeIndex, bForce};
    if (ShouldHold(fDelay, bForce) && s_uCount < kuCapacity)
        Append(pxMessage, uTicket, fDelay, uNodeIndex);
    else
        SendNow(pxMessage);
}

void ZT_MessageBuffer::Append(Tolva_Message* pxMessage, unsigned int uTicket, float fDelay, unsigned int uNodeIndex)
{
    ForgetMessagesOfAFreedPool();
    s_uPoolGeneration = Tolva_Network::GetMessagePoolGeneration();
    s_axMessageBuffer[s_uCount++] = BufferedMessage{pxMessage, fDelay, uNodeIndex, uTicket};
}

Tolva_Message* ZT_MessageBuffer::TakeAt(unsigned int uIndex)
{
    Tolva_Message* const pxMessage = s_axMessageBuffer[uIndex].pxMessage;
    for (unsigned int u = uIndex + 1; u < s_uCount; ++u)
        s_axMessageBuffer[u - 1] = s_axMessageBuffer[u];
    s_axMessageBuffer[--s_uCount] = BufferedMessage();
    return pxMessage;
}

void ZT_MessageBuffer::SendNow(Tolva_Message* pxMessage)
{
    // Without the network's pool there is nothing to send through (nor to
    // give the message back to).
    if (Tolva_Network::HasMessagePool())
        Tolva_Network::Send(pxMessage, true, true);
}

void ZT_MessageBuffer::Destroy(Tolva_Message* pxMessage) { Tolva_Network::DestroyMessage(pxMessage); }

// Held messages whose pool the network has freed since (a shut-down that did
// not empty the buffer first) are dropped without being given back.
void ZT_MessageBuffer::ForgetMessagesOfAFreedPool()
{
    if (s_uCount == 0 || s_uPoolGeneration == Tolva_Network::GetMessagePoolGeneration())
        return;
    for (unsigned int u = 0; u < s_uCount; ++u)
        s_axMessageBuffer[u] = BufferedMessage();
    s_uCount = 0;
}

void ZT_MessageBuffer::ClearMessageBuffer()
{
    ForgetMessagesOfAFreedPool();
    while (s_uCount)
        Destroy(TakeAt(s_uCount - 1));
}

// A sent message may be handled at once and hold messages of its own: they
// join the end of the buffer and wait for a later scan, so that a scan ends.
// Entries are taken out before their message goes, so what a handler does
// to the buffer finds it whole.
template <class TDecide>
void ZT_MessageBuffer::Scan(TDecide const& rxDecide)
{
    unsigned int uLeft = s_uCount;
    for (unsigned int u = 0; uLeft && u < s_uCount; --uLeft)
    {
        switch (rxDecide(s_axMessageBuffer[u]))
        {
        case SCAN_KEEP: ++u; break;
        case SCAN_SEND: SendNow(TakeAt(u)); break;
        case SCAN_DESTROY: Destroy(TakeAt(u)); break;
        }
    }
}

void ZT_MessageBuffer::Update()
{
    ++s_uUpdates;
    ForgetMessagesOfAFreedPool();
    BulletCamView const xView = s_pfnReadBulletCam();
    bool const bAdversarial = ZT_Settings::IsInAdversarialFE();
    bool const bFollowing = xView.bActive && xView.bFollowing;
    float const fStep = xView.bActive && bAdversarial ? Tolva_Timers::GetFrameTime() : Tolva_Timers::GetGameTime();
    Scan([&](BufferedMessage& rxEntry) {
        rxEntry.fDelay -= fStep;
        bool const bWaitsForCamera = bFollowing && !bAdversarial && rxEntry.uShotTicket == xView.uShotTicket;
        return rxEntry.fDelay <= 0.0f && !bWaitsForCamera ? SCAN_SEND : SCAN_KEEP;
    });
}

void ZT_MessageBuffer::TriggerMessagesForPath(int iNodeIndex, unsigned int uTicket)
{
    s_iLastTriggerNode = iNodeIndex;
    s_uLastTriggerTicket = uTicket;
    ++s_uTriggers;
    // -1 is past every node.
    unsigned int const uLast = static_cast<unsigned int>(iNodeIndex);
    Scan([&](BufferedMessage const& rxEntry) {
        return rxEntry.uShotTicket == uTicket && rxEntry.uNodeIndex <= uLast ? SCAN_SEND : SCAN_KEEP;
    });
}

void ZT_MessageBuffer::OnPathRemoved(unsigned int uNodeIndex, unsigned int uTicket)
{
    for (unsigned int u = 0; u < s_uCount; ++u)
    {
        BufferedMessage& rxEntry = s_axMessageBuffer[u];
        if (rxEntry.uShotTicket == uTicket && rxEntry.uNodeIndex >= uNodeIndex && rxEntry.uNodeIndex != 0)
            --rxEntry.uNodeIndex;
    }
}

void ZT_MessageBuffer::RemoveMessage(unsigned short usMessageID, unsigned int uTicket, unsigned int uNodeIndex)
{
    Scan([&](BufferedMessage const& rxEntry) {
        bool const bNode = uNodeIndex == 0 || rxEntry.uNodeIndex == uNodeIndex;
        return rxEntry.uShotTicket == uTicket && rxEntry.pxMessage->usMsgID == usMessageID && bNode ? SCAN_DESTROY
                                                                                                    : SCAN_KEEP;
    });
}

// ---- the bullet camera's start ----

void ZT_MessageBuffer::TriggerLocalOnlyBulletcamInitialMessages(unsigned int uTicket)
{
    Scan([uTicket](BufferedMessage& rxEntry) {
        return rxEntry.uShotTicket == uTicket && ShouldSendAtBulletCamStart(rxEntry) ? SCAN_SEND : SCAN_KEEP;
    });
}

// Damage to an actor this machine shows waits for the camera; damage to
// one it does not show has nothing to wait for. The environment's damage
// shows everywhere else at once and here when the camera gets there.
bool ZT_MessageBuffer::ShouldSendAtBulletCamStart(BufferedMessage& rxEntry)
{
    using namespace ZT_MessageBuffer_Local;
    Tolva_Message& rxMessage = *rxEntry.pxMessage;
    unsigned short const usID = rxMessage.usMsgID;
    if (IsEither(usID, kusMsgRequestVictim))
    {
        ZT_EntityDamage_RequestVictim xRequest;
        return ReadHeldDamage<ZT_Message_EntityDamage_RequestVictim>(rxMessage, xRequest) &&
               ZT_ClientEntity_Actor::FindActor(xRequest.m_uVictimGuid) != nullptr;
    }
    if (IsEither(usID, kusMsgApplyExitPacked))
    {
        ZT_EntityDamage_ApplyExit_ToEntity xExit;
        return ReadHeldDamage<ZT_Message_EntityDamage_ApplyExit_ToEntity>(rxMessage, xExit) &&
               ZT_ClientEntity_Actor::FindActor(xExit.m_uExitEntityGuid) != nullptr;
    }
    if (IsEither(usID, kusMsgApplyToEnvironment))
    {
        CopyToOtherPlayers(rxMessage);
        rxMessage.uTargetGuid = ZT_Game_Core::GetPlayerGuid();
        return false;
    }
    return true;
}

void ZT_MessageBuffer::CopyToOtherPlayers(Tolva_Message const& rxMessage)
{
    if (!Tolva_Network::HasMessagePool())
        return;
    unsigned int const uLocal = ZT_Game_Core::GetPlayerGuid();
    ZT_ClientEntity_PlayerInfo::s_xList.ForEach([&rxMessage, uLocal](ZT_ClientEntity_PlayerInfo* pxInfo) {
        if (pxInfo->GetGuid() != uLocal)
            Tolva_Network::Forward(&rxMessage, pxInfo->GetGuid(), Tolva_Network::kuNoGuid, false, true);
    });
}

// ---- checkpoints ----

bool ZT_MessageBuffer::DoesCurrentBufferAllowSave()
{
    for (unsigned int u = 0; u < s_uCount; ++u)
        if (!IsHarmlessToSave(*s_axMessageBuffer[u].pxMessage))
            return false;
    return true;
}

// A bullet's damage, the environment's and what the AI learns of an impact
// replay the same from a restored checkpoint; anything else held (an
// explosion's damage, a destruction) would be lost with the save.
bool ZT_MessageBuffer::IsHarmlessToSave(Tolva_Message const& rxMessage)
{
    using namespace ZT_MessageBuffer_Local;
    unsigned short const usID = rxMessage.usMsgID;
    if (IsEither(usID, kusMsgApplyToEnvironment) || usID == kusMsgImpactKnowledge)
        return true;
    if (!IsEither(usID, kusMsgRequestVictim))
        return false;
    ZT_EntityDamage_RequestVictim xRequest;
    return ReadHeldDamage<ZT_Message_EntityDamage_RequestVictim>(rxMessage, xRequest) &&
           ZT_EntityDamage_RequestVictim::GetDamageTypeSwitch(xRequest.m_uDamageTypeHash,
                                                              ZT_EntityDamage_RequestVictim::kuParamIsBulletDamage);
}
