/*
 * Settles on the server whether a mission's challenges are active and carries that answer to the
 * clients as a one-byte message. A client's query goes to the server, which replies only once a
 * decision exists; the decision itself also sends the value out. On receipt the value is stored,
 * and a false one switches the challenges off in the objective tracker. The static flags fall into
 * two sets, what the server decided and what was received, and both are cleared together. Network,
 * lobby, profile and HUD access goes through a replaceable neighbours object.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_Challenge_Activation_Handler.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_ObjectiveTracker.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace ZT_Challenge_Activation_Local
{
ZT_Challenge_Activation_Neighbours g_xDefault;
// Starts at the built-in object, so Get has something to return before any Set.
ZT_Challenge_Activation_Neighbours* g_pxNeighbours = &g_xDefault;
}   // namespace ZT_Challenge_Activation_Local

ZT_Challenge_Activation_Neighbours& ZT_Challenge_Activation_Neighbours::Get() { return *ZT_Challenge_Activation_Local::g_pxNeighbours; }

// Null puts the built-in object back. The pointer is kept but not owned, so a replacement must
// outlive its use here.
void ZT_Challenge_Activation_Neighbours::Set(ZT_Challenge_Activation_Neighbours* pxNeighbours)
{
    using namespace ZT_Challenge_Activation_Local;
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xDefault;
}

// The return value says whether a lobby exists; the answer itself is in rbAnyCompleted. False
// therefore means "ask elsewhere", not "nobody completed it".
bool ZT_Challenge_Activation_Neighbours::GetLobbyMissionCompleted(bool& rbAnyCompleted)
{
    rbAnyCompleted = false;
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    if (!pxLobby)
        return false;
    // Stops at the first player with the flag: if the second of four has it, the last two are not
    // read. Empty slots are skipped.
    for (unsigned int u = 0; u < pxLobby->GetNumPlayers() && !rbAnyCompleted; ++u)
        if (Tolva_Lobby_Player const* const pxPlayer = pxLobby->FindPlayerByIndex(u))
            rbAnyCompleted = (ZT_Lobby_Player_Data::FromBytes(pxPlayer->GetData().aucClientData, ZT_Lobby_Player_Data::kuBytes).m_uFlags &
                              ZT_Lobby_Player_Data::kuFlagLevelCompleted) != 0;
    return true;
}

bool ZT_Challenge_Activation_Neighbours::HasCurrentMissionBeenCompleted()
{
    return ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().HasCurrentLevelBeenCompleted();
}

void ZT_Challenge_Activation_Neighbours::Send(unsigned short usMsgID, unsigned short usClassification, unsigned int uGuid,
                                              bool bHasPayload, bool bActive)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, bHasPayload ? 1u : 0u, usClassification, nullptr);
    if (!pxMessage)
        return;
    if (bHasPayload)
    {
        // Without a data buffer the message is never sent, so it has to be destroyed here.
        if (!pxMessage->pData)
        {
            Tolva_Network::DestroyMessage(pxMessage);
            return;
        }
        *static_cast<unsigned char*>(pxMessage->pData) = bActive ? 1 : 0;
    }
    pxMessage->uEntityGuid = uGuid;
    // The message ID alone picks the direction: a query goes to the server, anything else to the
    // client target.
    pxMessage->uTargetGuid = usMsgID == ZT_Challenge_Activation_Handler::kusMsgQuery ? TOLVA_MSGTARGET_SERVER : TOLVA_MSGTARGET_CLIENT;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}

void ZT_Challenge_Activation_Neighbours::DisableChallenges()
{
    if (ZT_Actor_HUDHandler* const pxHandler = ZT_Actor_HUDHandler::GetLive())
        if (ZT_Actor_ObjectiveTracker* const pxTracker = pxHandler->GetObjectiveTracker())
            pxTracker->DisableChallenges();
}

void ZT_Challenge_Activation_Handler::MakeActivationQuery()
{
    ZT_Challenge_Activation_Neighbours::Get().Send(kusMsgQuery, 0, ZT_Game_Core::GetPlayerGuid(), false, false);
}

void ZT_Challenge_Activation_Handler::Host_MakeActivationDecision()
{
    if (!ZT_Core::IsServer())
        return;
    ZT_Challenge_Activation_Neighbours& rxN = ZT_Challenge_Activation_Neighbours::Get();
    s_bServer_MadeChallengesDecision = true;
    // A value restored from a checkpoint wins: neither lobby nor profile is consulted.
    if (!s_bServer_ValueReadFromChunk)
    {
        bool bAnyCompleted = false;
        if (rxN.GetLobbyMissionCompleted(bAnyCompleted))
        {
            // One completed player is enough. If none has completed it, the flag keeps its value,
            // which is false after ResetValues.
            if (bAnyCompleted)
                s_bServer_ChallengesActive = true;
        }
        else
            s_bServer_ChallengesActive = rxN.HasCurrentMissionBeenCompleted();
    }
    rxN.Send(kusMsgDecision, kusDecisionClassification, 0, true, s_bServer_ChallengesActive);
}

void ZT_Challenge_Activation_Handler::MakeActivationResponse(unsigned int)
{
    // A query that arrives before the decision gets no reply; the send that ends
    // Host_MakeActivationDecision delivers the value later.
    if (!ZT_Core::IsServer() || !s_bServer_MadeChallengesDecision)
        return;
    ZT_Challenge_Activation_Neighbours::Get().Send(kusMsgDecision, kusDecisionClassification, ZT_Game_Core::GetPlayerGuid(), true,
                                                   s_bServer_ChallengesActive);
}

// True is only recorded; false also reaches the tracker.
void ZT_Challenge_Activation_Handler::ActivateChallenges(bool bValue)
{
    s_bDecisionMade = true;
    s_bDecisionValue = bValue;
    if (!bValue)
        ZT_Challenge_Activation_Neighbours::Get().DisableChallenges();
}

bool ZT_Challenge_Activation_Handler::HandleDecisionMessage(Tolva_Message const& rxMessage)
{
    // Needs at least one byte. Only the first is read, and any nonzero value counts as true.
    if (!rxMessage.pData || rxMessage.uDataSize < 1)
    {
        Tolva_CommandConsole::Printf("Challenges: activation decision (0x8157) of %u bytes dropped: it carries one byte",
                                     rxMessage.pData ? rxMessage.uDataSize : 0u);
        return false;
    }
    ActivateChallenges(*static_cast<unsigned char const*>(rxMessage.pData) != 0);
    return true;
}

void ZT_Challenge_Activation_Handler::Host_HandleCheckpointReadFromChunk(bool bActive)
{
    s_bServer_ValueReadFromChunk = true;
    // The restored value still has to go through Host_MakeActivationDecision, and queries stay
    // unanswered until then.
    s_bServer_MadeChallengesDecision = false;
    s_bServer_ChallengesActive = bActive;
    s_bDecisionMade = false;
    s_bDecisionValue = false;
}

// Also forgets the checkpoint value, so the next decision asks the lobby or the profile again.
void ZT_Challenge_Activation_Handler::ResetValues()
{
    s_bServer_ValueReadFromChunk = s_bServer_MadeChallengesDecision = s_bServer_ChallengesActive = false;
    s_bDecisionMade = s_bDecisionValue = false;
}
