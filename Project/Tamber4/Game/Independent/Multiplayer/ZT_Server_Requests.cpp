// ZT_Server's handling of what clients ask of the server: pausing and team
// changes, and the delivery hook for the reserved player targets.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ServerEntity_Objective.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Challenge_Activation_Handler.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

// True means the message was dealt with, which includes a mortar payload refused for its size. An
// id not listed here gives false, so the caller can tell it was not taken.
bool ZT_Server::HandleGameMessage(Tolva_Message const& rxMessage)
{
    switch (rxMessage.usMsgID)
    {
    case kusMsgAutosavesOn:
    case kusMsgAutosavesOff: ZT_Game_Core::SetAutoSavesEnabled(rxMessage.usMsgID == kusMsgAutosavesOn); return true;
    case kusMsgMortarTrigger:
    {
        struct
        {
            float fDelay;
            unsigned int uContainerGuid;
        } xPayload;
        // A longer payload is accepted and its extra bytes ignored; only a missing or short one is
        // refused.
        if (!rxMessage.pData || rxMessage.uDataSize < sizeof(xPayload))
        {
            Tolva_CommandConsole::Printf("ZT_Server: mortar trigger refused: payload of %u bytes, %u needed\n", rxMessage.uDataSize,
                                         static_cast<unsigned int>(sizeof(xPayload)));
            return true;
        }
        // Copying avoids reading through a pointer that may not be aligned for a float. The
        // payload must hold the fields in the struct's order, delay first.
        __builtin_memcpy(&xPayload, rxMessage.pData, sizeof(xPayload));
        Kovo_Project_System::RegisterMortarTrigger(xPayload.fDelay, xPayload.uContainerGuid);
        return true;
    }
    case kusMsgObjectiveStatistics: return ProcessObjectiveStatistics(rxMessage);
    case kusMsgChallengeActivationQuery: ZT_Challenge_Activation_Handler::MakeActivationResponse(rxMessage.uEntityGuid); return true;
    case kusMsgReturnToCheckpoint:
        if (ZT_Game_Core::DoesCheckpointSaveExist())
            ZT_Game_Core::RequestCheckPointLoad();
        else
            ZT_Game::Restart();
        return true;
    case kusMsgObjectivesEndGame: ZT_ServerEntity_Objective::OnEndGame(); return true;
    case kusMsgDedicatedServerQuery: AnswerDedicatedServerQuery(); return true;
    case kusMsgEndLevel: return ProcessEndLevelMessage(rxMessage);
    default: return false;
    }
}

// Stays silent unless this is a dedicated server that is not in the loading state. The answer goes
// to all clients, not only to the one that asked.
void ZT_Server::AnswerDedicatedServerQuery()
{
    ZT_Server_Neighbours& rxN = ZT_Server_Neighbours::Get();
    if (!rxN.IsDedicatedServer() || ZT_Game::GetGameState() == ZT_Game::GetLoadingState())
        return;
    Tolva_Message* pxAnswer = Tolva_Network::CreateMessage(kusMsgDedicatedServerAnswer, 0, 0, nullptr);
    if (!pxAnswer)
        return;
    pxAnswer->uTargetGuid = TOLVA_MSGTARGET_ALL_CLIENTS;
    pxAnswer->uEntityGuid = 0;
    pxAnswer->bGuaranteed = true;
    rxN.Send(pxAnswer);
}

// The payload holds five guids from byte 0, five values from byte 20, five saveaway values from
// byte 40 and one key byte at 60, so kuObjectiveStatisticsBytes must be at least 61. For u = 2 the
// three reads start at 8, 28 and 48. A guid without an objective is skipped and the others still
// count.
bool ZT_Server::ProcessObjectiveStatistics(Tolva_Message const& rxMessage)
{
    if (!rxMessage.pData || rxMessage.uDataSize < kuObjectiveStatisticsBytes)
    {
        Tolva_CommandConsole::Printf("ZT_Server: objective statistics refused: payload of %u bytes, %u needed\n", rxMessage.uDataSize,
                                     kuObjectiveStatisticsBytes);
        return true;
    }
    unsigned char const* pucPayload = static_cast<unsigned char const*>(rxMessage.pData);
    unsigned char const ucKey = pucPayload[60];
    for (unsigned int u = 0; u < 5; ++u)
    {
        unsigned int uGuid = 0;
        float fValue = 0.0f, fSaveaway = 0.0f;
        __builtin_memcpy(&uGuid, pucPayload + 4 * u, 4);
        __builtin_memcpy(&fValue, pucPayload + 20 + 4 * u, 4);
        __builtin_memcpy(&fSaveaway, pucPayload + 40 + 4 * u, 4);
        // The objective refuses values that are not finite and keys that
        // are no lobby player's.
        if (ZT_ServerEntity_Objective* pxObjective = ZT_ServerEntity_Objective::GetList().FindEntity(uGuid, true))
        {
            pxObjective->UpdateStatisticsValue(fValue, ucKey);
            pxObjective->UpdateStatisticsSaveawayValue(fSaveaway, ucKey);
        }
    }
    return true;
}

// Any id other than kusMsgPlayerPaused is treated as a wish to resume, so the caller must pass in
// only pause and resume messages.
bool ZT_Server::ProcessPlayerPausedMessage(Tolva_Message const& rxMessage)
{
    ZT_Server_Neighbours& rxN = ZT_Server_Neighbours::Get();
    unsigned int const uSender = rxMessage.uEntityGuid;
    ZT_Server_Neighbours::PauseFlags xFlags;
    if (!rxN.IsServer() || !rxN.IsPlayerOnSendersMachine(rxMessage, uSender) || !rxN.GetPauseFlags(uSender, xFlags))
        return false;
    if (rxMessage.usMsgID == kusMsgPlayerPaused)
    {
        xFlags.bPaused = true;
        // A new pause withdraws an earlier wish to resume, so this player holds the game again.
        xFlags.bUnpauseRequested = false;
        rxN.SetPauseFlags(uSender, xFlags);
        return true;
    }
    // In adversarial modes nobody waits for the others: a resume clears the sender's own pause at
    // once.
    if (ZT_GameMode::IsAdversarialMP(rxN.GetGameMode()))
    {
        xFlags.bPaused = false;
        xFlags.bGUIMovie = false;
        rxN.SetPauseFlags(uSender, xFlags);
        return true;
    }
    // Stored before the loop below, which reads the flags back from the infos; otherwise the
    // sender's own entry would still hold the game.
    xFlags.bUnpauseRequested = true;
    rxN.SetPauseFlags(uSender, xFlags);
    // The game resumes only when every player asked to.
    std::vector<unsigned int> auPlayers;
    rxN.GetPlayerInfoGuids(auPlayers);
    for (unsigned int const uGuid : auPlayers)
    {
        ZT_Server_Neighbours::PauseFlags xOther;
        if (rxN.GetPauseFlags(uGuid, xOther) && !xOther.bUnpauseRequested)
            return true;
    }
    // With two players, the first request to resume ends in the loop above; the second gets here
    // and puts both back to default flags.
    for (unsigned int const uGuid : auPlayers)
        rxN.SetPauseFlags(uGuid, ZT_Server_Neighbours::PauseFlags());
    return true;
}

// A request is one signed byte: a negative one asks for the next team, any other is the number of
// the team wanted. False covers a refusal as well as a request that changes nothing.
bool ZT_Server::ProcessTeamChangeRequest(Tolva_Message const& rxMessage)
{
    ZT_Server_Neighbours& rxN = ZT_Server_Neighbours::Get();
    unsigned int const uSender = rxMessage.uEntityGuid;
    unsigned int uTeams = 0, uTeam = 0;
    if (!rxMessage.pData || rxMessage.uDataSize < 1 || !rxN.IsPlayerOnSendersMachine(rxMessage, uSender) ||
        !rxN.GetLobbyTeam(uSender, uTeams, uTeam) || !rxN.HasPlayerInfo(uSender) || !rxN.CanChangeTeam(uSender, uTeam))
        return false;
    float const fLastSwap = rxN.GetLastTeamSwapTime(uSender);
    // The wait must be strictly longer than the cooldown: with 30 seconds and a swap at 100, a
    // request at 130 is refused and one at 131 passes.
    if (fLastSwap != -1.0f && !(rxN.GetServerTime() - fLastSwap > rxN.GetTeamSwapCooldownTime()))
        return false;
    signed char const cRequest = *static_cast<signed char const*>(rxMessage.pData);
    // Fewer than two teams counts as zero. The remainder below is then skipped, which avoids
    // dividing by zero, and a request for a numbered team has no effect.
    unsigned int const uCount = uTeams < 2 ? 0 : uTeams;
    unsigned int uNew = uTeam;
    // With two teams, team 1 goes to (1 + 1) % 2 = 0. With a count of zero the team just rises by
    // one, without wrapping.
    if (cRequest < 0)
        uNew = uCount ? (uTeam + 1) % uCount : uTeam + 1;
    else if (uTeam < uCount)
        // A team outside the lobby's range keeps the current one.
        uNew = static_cast<unsigned int>(cRequest) < uCount ? static_cast<unsigned int>(cRequest) : uTeam;
    if (uNew == uTeam)
        return false;
    rxN.ChangeTeam(uSender, uNew);
    return true;
}
