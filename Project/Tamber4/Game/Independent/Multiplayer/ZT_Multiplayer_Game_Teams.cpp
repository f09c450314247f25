// The match's teams: automatic balance, team changes, VIPs, Rifle Vs MG,
// and the respawn queues with their 0x811B message.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_GameMessageSystem.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <algorithm>
#include <cstring>

namespace ZT_Multiplayer_Game_Teams_Local
{
namespace
{
// The installed neighbours are asked for on each call and not kept, so a later Install takes
// effect at the next call.
ZT_Multiplayer_Neighbours& World() { return ZT_Multiplayer_Neighbours::Get(); }
unsigned int Mode() { return World().GetGameMode(); }

// The lobby's players of one team, in lobby order.
unsigned int TeamPlayers(unsigned int uTeam, unsigned int (&rauGuids)[16])
{
    ZT_Multiplayer_Neighbours& rxWorld = World();
    ZT_Multiplayer_LobbyPlayer xPlayer;
    unsigned int uCount = 0;
    // The bound of 16 is the size of the caller's array; further players of the team are left out.
    // Lobby indexes that answer no player are skipped, so a position in the result is not a lobby
    // index.
    for (unsigned int u = 0; u < rxWorld.GetLobbyPlayerCount() && uCount < 16; ++u)
        if (rxWorld.GetLobbyPlayer(u, xPlayer) && xPlayer.uTeam == uTeam)
            rauGuids[uCount++] = xPlayer.uGuid;
    return uCount;
}

// Counts by collecting the guids, so it never answers more than 16.
unsigned int TeamSize(unsigned int uTeam)
{
    unsigned int auGuids[16];
    return TeamPlayers(uTeam, auGuids);
}

// Kind 0 is the balance notice, sent with no player; kind 1 tells that uGuid is now on uTeam. Kind
// and team travel as one byte each.
void BroadcastTeamChange(unsigned int uKind, unsigned int uGuid, unsigned int uTeam)
{
    ZT_ServerBroadcast_Msg xMsg;
    xMsg.ucType = static_cast<unsigned char>(uKind);
    xMsg.uGuid = uGuid;
    xMsg.ucTeam = static_cast<unsigned char>(uTeam);
    ZT_Multiplayer_GameMessageSystem::SendBroadcastMessage(xMsg);
}

// The word is copied in this machine's byte order, and ReceiveUpdateRespawnQueueMessage copies it
// back the same way, so both ends must share that order.
void PutWord(std::vector<unsigned char>& raucOut, unsigned int uValue)
{
    unsigned char aucWord[4];
    std::memcpy(aucWord, &uValue, 4);
    raucOut.insert(raucOut.end(), aucWord, aucWord + 4);
}
} // namespace
} // namespace ZT_Multiplayer_Game_Teams_Local

// ---- Automatic balance ----------------------------------------------------------

void ZT_Multiplayer_Game::UpdateAutoBalance()
{
    using namespace ZT_Multiplayer_Game_Teams_Local;
    ZT_Multiplayer_Neighbours& rxWorld = World();
    if (!rxWorld.IsHost())
        return;
    // As soon as one of these conditions fails, the whole countdown is dropped; a later imbalance
    // starts again with the full waiting times.
    if (!rxWorld.AreLobbyTeamsUnbalanced() || rxWorld.GetLobbyTeamCount() < 2 || !rxWorld.IsAutoBalanceOn() ||
        !ZT_GameMode::IsAdversarialMP(Mode()))
    {
        s_fAutoBalanceTime = s_fForceAutoBalanceTime = 0.0f;
        s_bAutoBalanceNotify = false;
        return;
    }
    float const fElapsed = rxWorld.GetMatchTimeElapsed();
    // A time limit of 0 means no limit. With a limit, no new countdown starts in the last 60
    // seconds, but one already running goes on.
    bool const bTimeLeft = rxWorld.GetTimeLimitMins() == 0 || GetMatchTimeRemaining() > 60.0f;
    // A balance time of 0 means that no countdown runs, which keeps the times from being pushed on
    // at every update. Started at 100 seconds, the notice is due after 110 and the forced balance
    // after 120.
    if (bTimeLeft && s_fAutoBalanceTime == 0.0f)
    {
        s_fAutoBalanceTime = fElapsed + 10.0f;
        s_fForceAutoBalanceTime = fElapsed + 20.0f;
        s_bAutoBalanceNotify = true;
    }
    // The notify flag makes the broadcast happen once a countdown. The balance time itself stays
    // set, as OnActorKilled reads it to know that a killed player may now be moved.
    if (s_bAutoBalanceNotify && fElapsed > s_fAutoBalanceTime)
    {
        BroadcastTeamChange(0, kuNoPlayer, 0);
        s_bAutoBalanceNotify = false;
    }
    // The test above 0 is needed because ForceBalanceEmptyTeam sets the time to 0 when it has
    // acted; without it the forced balance would run again at each update.
    if (Mode() != GAMEMODE_LAST_MAN_STANDING && s_fForceAutoBalanceTime > 0.0f && fElapsed > s_fForceAutoBalanceTime)
        ForceBalanceEmptyTeam();
}

// Acts only when team 0 or team 1 has nobody, and then moves up to half of the other team over.
// With players on both teams it changes nothing and leaves the force time set, so later updates
// try again.
void ZT_Multiplayer_Game::ForceBalanceEmptyTeam()
{
    using namespace ZT_Multiplayer_Game_Teams_Local;
    for (unsigned int t = 0; t < 2; ++t)
    {
        if (TeamSize(t) != 0)
            continue;
        unsigned int auGuids[16];
        unsigned int const n = TeamPlayers(1 - t, auGuids);
        unsigned int const uDraw = World().DrawRandom();
        // The check also keeps the modulo from dividing by zero. The draw picks where in the list
        // to start, and the walk wraps round its end: with 5 players and a draw of 13 it starts at
        // 13 % 5 = 3 and moves entries 3 and 4, leaving 3 against 2. The list was taken before the
        // first move, so the moves do not shift it.
        if (n >= 2)
            for (unsigned int k = 0; k < n / 2; ++k)
                AutoBalancePlayer(auGuids[(uDraw % n + k) % n], true);
        s_fForceAutoBalanceTime = 0.0f;
        return;
    }
}

// Moves the player to the other team only if that evens the teams, so callers may offer any
// player. Teams above 1 are refused because the other team is worked out as 1 minus the own one.
void ZT_Multiplayer_Game::AutoBalancePlayer(unsigned int uPlayerGuid, bool bRespawn)
{
    using namespace ZT_Multiplayer_Game_Teams_Local;
    ZT_Multiplayer_Neighbours& rxWorld = World();
    ZT_Multiplayer_LobbyPlayer xPlayer;
    if (!rxWorld.HasLobby() || !rxWorld.FindLobbyPlayer(uPlayerGuid, xPlayer) || xPlayer.uTeam > 1)
        return;
    unsigned int const uOther = 1 - xPlayer.uTeam;
    // The other team must be at least two players smaller. At 4 against 2 the player moves and
    // makes it 3 against 3; at 4 against 3 a move would only turn the imbalance round.
    if (!(TeamSize(uOther) + 1 < TeamSize(xPlayer.uTeam)))
        return;
    // The flag is dropped before the move, while the lobby still has the carrier on the old team.
    if (ZT_GameMode::IsFlagBased(Mode()))
        rxWorld.DropCarriedFlag(uPlayerGuid);
    rxWorld.MoveLobbyPlayerToTeam(uPlayerGuid, uOther);
    BroadcastTeamChange(1, uPlayerGuid, uOther);
    if (bRespawn)
        rxWorld.SpawnPlayer(uPlayerGuid);
}

// Once the balance time has passed, a killed player is the one offered for the move, without a
// respawn from here. Rifle Vs MG and last man standing are left out, as their teams are set by
// SetupTeamsForRifleVsMG and RebalanceLMS.
void ZT_Multiplayer_Game::OnActorKilled(unsigned int uActorGuid)
{
    using namespace ZT_Multiplayer_Game_Teams_Local;
    ZT_Multiplayer_Neighbours& rxWorld = World();
    unsigned int const uMode = Mode();
    if (!rxWorld.IsHost() || !ZT_GameMode::IsTeamBased(uMode) || uMode == GAMEMODE_RIFLE_VS_MG || uMode == GAMEMODE_LAST_MAN_STANDING)
        return;
    if (s_fAutoBalanceTime > 0.0f && rxWorld.GetMatchTimeElapsed() > s_fAutoBalanceTime)
    {
        AutoBalancePlayer(rxWorld.GetPlayerOfActor(uActorGuid), false);
        // The countdown is spent whether or not the player was moved. If the teams are still
        // unbalanced, UpdateAutoBalance can start a new one, which sets both times afresh.
        s_fAutoBalanceTime = 0.0f;
    }
}

// Offers the players of the bigger team one by one, from a drawn start, until the lobby no longer
// calls the teams unbalanced or each has been offered once. Players who are moved are also
// spawned.
void ZT_Multiplayer_Game::RebalanceLMS()
{
    using namespace ZT_Multiplayer_Game_Teams_Local;
    ZT_Multiplayer_Neighbours& rxWorld = World();
    if (!rxWorld.HasLobby())
        return;
    unsigned int auGuids[2][16];
    unsigned int const auCount[2] = {TeamPlayers(0, auGuids[0]), TeamPlayers(1, auGuids[1])};
    // Equal counts choose team 0; the size test in AutoBalancePlayer then refuses any move.
    unsigned int const uBig = auCount[1] > auCount[0] ? 1u : 0u;
    unsigned int const n = auCount[uBig];
    unsigned int const uDraw = rxWorld.DrawRandom();
    // No players: no start to draw (the draw is taken all the same).
    for (unsigned int k = 0; n && k < n && rxWorld.AreLobbyTeamsUnbalanced(); ++k)
        AutoBalancePlayer(auGuids[uBig][(uDraw % n + k) % n], true);
    s_fForceAutoBalanceTime = 0.0f;
}

// Switches the actor's player whatever the team sizes are, unlike AutoBalancePlayer, and does not
// spawn the player.
void ZT_Multiplayer_Game::ForceTeamSwitch(unsigned int uActorGuid)
{
    using namespace ZT_Multiplayer_Game_Teams_Local;
    ZT_Multiplayer_Neighbours& rxWorld = World();
    ZT_Multiplayer_LobbyPlayer xPlayer;
    unsigned int const uGuid = rxWorld.GetPlayerOfActor(uActorGuid);
    if (!rxWorld.FindLobbyPlayer(uGuid, xPlayer) || xPlayer.uTeam > 1)
        return;
    rxWorld.MoveLobbyPlayerToTeam(uGuid, 1 - xPlayer.uTeam);
    // xPlayer is a copy filled before the move, so 1 minus its team is still the new team here.
    BroadcastTeamChange(1, uGuid, 1 - xPlayer.uTeam);
}

// ---- Team change ------------------------------------------------------------------

bool ZT_Multiplayer_Game::CanChangeTeam(unsigned int uPlayerGuid, unsigned int uTeam)
{
    using namespace ZT_Multiplayer_Game_Teams_Local;
    ZT_Multiplayer_Neighbours& rxWorld = World();
    unsigned int const uMode = Mode();
    if (!ZT_GameMode::IsTeamBased(uMode) || !s_bMultiplayerMatchInProgress || uMode == GAMEMODE_LAST_MAN_STANDING)
        return false;
    ZT_Multiplayer_LobbyPlayer xPlayer;
    if (!rxWorld.FindLobbyPlayer(uPlayerGuid, xPlayer))
        return false;
    float const fLast = rxWorld.GetLastTeamChangeTime(uPlayerGuid);
    // A negative time means the player has never changed team, so no cooldown applies. A wait of
    // exactly kfTeamSwapCooldown is still refused.
    if (fLast >= 0.0f && rxWorld.GetServerTime() - fLast <= kfTeamSwapCooldown)
        return false;
    // Team 2 stands for the team the player has in the lobby; any other value is itself taken as
    // the own team.
    unsigned int const uOwn = uTeam == 2 ? xPlayer.uTeam : uTeam;
    unsigned int const uOwnSize = TeamSize(uOwn);
    // Another team must be strictly smaller than the own one: from 4 players against 3 a change is
    // allowed, from 4 against 4 it is not.
    for (unsigned int t = 0; t < 2; ++t)
        if (t != uOwn && TeamSize(t) < uOwnSize)
            return true;
    return false;
}

// Takes back an open prompt once the local player may no longer change team, for example because
// the other team has filled up meanwhile.
void ZT_Multiplayer_Game::CloseStaleTeamChangeConfirmation()
{
    ZT_Multiplayer_Neighbours& rxWorld = ZT_Multiplayer_Game_Teams_Local::World();
    unsigned int const uMode = rxWorld.GetGameMode();
    if (!m_bRequestTeamChangeMsgBoxOpen || !ZT_GameMode::IsAdversarialMP(uMode) || !ZT_GameMode::IsTeamBased(uMode) ||
        uMode == GAMEMODE_LAST_MAN_STANDING || CanChangeTeam(rxWorld.GetLocalPlayerGuid(), 2))
        return;
    // The flag is cleared only when a box was really closed; otherwise it stays set and the next
    // call tries again.
    if (rxWorld.CloseTeamChangeConfirmation())
        m_bRequestTeamChangeMsgBoxOpen = false;
}

void ZT_Multiplayer_Game::RequestTeamChange()
{
    m_bRequestTeamChangeMsgBoxOpen = false;
    unsigned char const ucAny = 255;
    ZT_Multiplayer_Neighbours& rxWorld = ZT_Multiplayer_Game_Teams_Local::World();
    rxWorld.MarkTeamChangeRequested();
    // This only asks the server; no team changes here. The sender is given by its network client
    // identifier, not by a player guid, and the payload is the one byte.
    rxWorld.SendGameMessage(kuMsgTeamChangeRequest, TOLVA_MSGTARGET_SERVER, rxWorld.GetNetworkClientId(), &ucAny, 1);
}

// ---- VIP and special teams ----------------------------------------------------------

void ZT_Multiplayer_Game::AssignVIPForTeam(unsigned int uTeam)
{
    // The VIP is kept as a position among the team's players in lobby order, so 0 names the first
    // of them. The check keeps the index inside the three entries used.
    if (uTeam < 3)
        s_auVIPTeamIndex[uTeam] = 0;
}

// The stored position is looked up in the team as it is now, so the VIP can change without a new
// assignment: with position 0 and guids 7 and 12, player 7 is the VIP, and once 7 leaves the team
// it is 12.
bool ZT_Multiplayer_Game::IsPlayerVIP(unsigned int uPlayerGuid)
{
    using namespace ZT_Multiplayer_Game_Teams_Local;
    ZT_Multiplayer_LobbyPlayer xPlayer;
    if (!World().FindLobbyPlayer(uPlayerGuid, xPlayer) || xPlayer.uTeam > 2)
        return false;
    unsigned int auGuids[16];
    unsigned int const n = TeamPlayers(xPlayer.uTeam, auGuids);
    unsigned int const uIndex = s_auVIPTeamIndex[xPlayer.uTeam];
    // A position past the end of the team means that it has no VIP; testing it first also keeps
    // unfilled entries from being read.
    return uIndex < n && auGuids[uIndex] == uPlayerGuid;
}

void ZT_Multiplayer_Game::SetupTeamsForRifleVsMG()
{
    using namespace ZT_Multiplayer_Game_Teams_Local;
    ZT_Multiplayer_Neighbours& rxWorld = World();
    if (Mode() != GAMEMODE_RIFLE_VS_MG)
        return;
    unsigned int const uCount = rxWorld.GetLobbyPlayerCount();
    // Without players there is nobody to pick (and no count to draw by).
    if (uCount == 0)
        return;
    // One lobby index is drawn for team 1 and the others go to team 0. With 4 players and a draw
    // of 10, index 10 % 4 = 2 is picked.
    unsigned int const uPick = rxWorld.DrawRandom() % uCount;
    ZT_Multiplayer_LobbyPlayer xPlayer;
    for (unsigned int u = 0; u < uCount; ++u)
        if (rxWorld.GetLobbyPlayer(u, xPlayer))
            rxWorld.MoveLobbyPlayerToTeam(xPlayer.uGuid, u == uPick ? 1u : 0u);
}

// ---- Respawn queues -------------------------------------------------------------------

void ZT_Multiplayer_Game::OnPlayerDied(unsigned int uTeam, unsigned int uPlayerGuid)
{
    // Besides bounding the queues, this keeps 1 - uTeam below from wrapping round.
    if (uTeam > 1)
        return;
    // A player with one life or none left is not queued. The death still counts for the other
    // team, which may bring back one of its waiting players.
    if (ZT_Multiplayer_Game_Teams_Local::World().GetLMSRemainingLives(uPlayerGuid) > 1)
        AddPlayerToRespawnQueue(uTeam, uPlayerGuid);
    RequestRespawn(1 - uTeam);
}

// The guid goes to the back and is not checked for being queued already, so adding it twice gives
// it two places. The server then sends its queues to the remote clients.
void ZT_Multiplayer_Game::AddPlayerToRespawnQueue(unsigned int uTeam, unsigned int uPlayerGuid)
{
    if (uTeam > 1)
        return;
    s_axRespawnQueue[uTeam].push_back(uPlayerGuid);
    if (ZT_Multiplayer_Game_Teams_Local::World().IsServer())
        SendUpdateRespawnQueueMessage(TOLVA_MSGTARGET_REMOTE_CLIENTS);
}

void ZT_Multiplayer_Game::RequestRespawn(unsigned int uTeam)
{
    // With nobody waiting the request is lost, not saved up for a player who is queued later.
    if (uTeam < 2 && !s_axRespawnQueue[uTeam].empty())
        ++s_auAwaitingRespawnCount[uTeam];
}

// Does not look at the queue itself; GetNextToRespawn does. The value -2 means that no team has
// won the round, so respawns stop once one has.
bool ZT_Multiplayer_Game::CanRespawn(unsigned int uTeam)
{
    return uTeam < 2 && s_auAwaitingRespawnCount[uTeam] > 0 && ZT_Multiplayer_Game_Teams_Local::World().GetTeamThatWonThisRoundLMS() == -2;
}

// Only looks at the front; the player keeps the place, and the respawn stays unspent, until
// RemoveFromRespawnQueue is called.
unsigned int ZT_Multiplayer_Game::GetNextToRespawn(unsigned int uTeam)
{
    if (uTeam > 1 || s_axRespawnQueue[uTeam].empty() || s_auAwaitingRespawnCount[uTeam] == 0)
        return kuNoPlayer;
    return s_axRespawnQueue[uTeam].front();
}

// Takes out the player's first place, wherever it is in the queue, and spends one waiting respawn
// with it. A player who is not queued costs nothing and sends nothing.
void ZT_Multiplayer_Game::RemoveFromRespawnQueue(unsigned int uTeam, unsigned int uPlayerGuid)
{
    if (uTeam > 1)
        return;
    std::vector<unsigned int>& rxQueue = s_axRespawnQueue[uTeam];
    auto const it = std::find(rxQueue.begin(), rxQueue.end(), uPlayerGuid);
    if (it == rxQueue.end())
        return;
    rxQueue.erase(it);
    // The count is unsigned, so taking one from 0 would wrap to a huge number of respawns.
    if (s_auAwaitingRespawnCount[uTeam] > 0)
        --s_auAwaitingRespawnCount[uTeam];
    if (ZT_Multiplayer_Game_Teams_Local::World().IsServer())
        SendUpdateRespawnQueueMessage(TOLVA_MSGTARGET_REMOTE_CLIENTS);
}

// Clears this machine's queues and counts only; no message is sent.
void ZT_Multiplayer_Game::ClearRespawnQueues()
{
    for (unsigned int t = 0; t < 2; ++t)
    {
        s_axRespawnQueue[t].clear();
        s_auAwaitingRespawnCount[t] = 0;
    }
}

// Any team other than 1 gets team 0's queue, so the index stays in range. The result refers to the
// live queue and changes with it.
std::vector<unsigned int> const& ZT_Multiplayer_Game::GetRespawnQueue(unsigned int uTeam) { return s_axRespawnQueue[uTeam == 1 ? 1 : 0]; }

// Each queue is written as its length followed by its guids, front first, in words of 4 bytes.
// Team 0 with 7 and 12 and an empty team 1 give 2, 7, 12, 0. The counts of waiting respawns are
// not part of it.
void ZT_Multiplayer_Game::WriteRespawnQueues(std::vector<unsigned char>& raucOut)
{
    raucOut.clear();
    for (std::vector<unsigned int> const& rxQueue : s_axRespawnQueue)
    {
        ZT_Multiplayer_Game_Teams_Local::PutWord(raucOut, static_cast<unsigned int>(rxQueue.size()));
        for (unsigned int const uGuid : rxQueue)
            ZT_Multiplayer_Game_Teams_Local::PutWord(raucOut, uGuid);
    }
}

// The queues are sent whole rather than as a change, which lets the receiver simply replace its
// own.
void ZT_Multiplayer_Game::SendUpdateRespawnQueueMessage(unsigned int uDestination)
{
    std::vector<unsigned char> aucPayload;
    WriteRespawnQueues(aucPayload);
    ZT_Multiplayer_Game_Teams_Local::World().SendGameMessage(kuMsgRespawnQueue, uDestination, 999, aucPayload.data(),
                                                              static_cast<unsigned int>(aucPayload.size()));
}

void ZT_Multiplayer_Game::ReceiveUpdateRespawnQueueMessage(void const* pData, unsigned int uSize)
{
    unsigned char const* const pucBytes = static_cast<unsigned char const*>(pData);
    // Null data is read as an empty message, which leaves the queues empty.
    if (!pucBytes)
        uSize = 0;
    unsigned int uOffset = 0;
    // Reads the next word, or answers uMissing when fewer than 4 bytes are left. The offset moves
    // on either way, so after one missing word the later ones are missing too.
    auto Next = [&](unsigned int uMissing) {
        unsigned int uValue = uMissing;
        if (uOffset + 4 <= uSize)
            std::memcpy(&uValue, pucBytes + uOffset, 4);
        uOffset += 4;
        return uValue;
    };
    bool bCapped = false;
    for (std::vector<unsigned int>& rxQueue : s_axRespawnQueue)
    {
        unsigned int uCount = Next(0);
        // A peer's count: never more guids than the bytes hold, nor more
        // than a team has players.
        unsigned int const uLeft = uOffset < uSize ? (uSize - uOffset) / 4 : 0u;
        // A message of 12 bytes that counts 9 players has 8 bytes left after the count, so at most
        // 2 guids are taken. Without the cap a false count could make the loop below grow the
        // queue without limit.
        unsigned int const uCap = std::min(uLeft, kuMaxQueuedPerTeam);
        if (uCount > uCap)
        {
            bCapped = true;
            uCount = uCap;
        }
        rxQueue.clear();
        for (unsigned int u = 0; u < uCount; ++u)
            rxQueue.push_back(Next(kuNoPlayer));
    }
    if (bCapped)
        Tolva_CommandConsole::Printf("ZT_Multiplayer_Game: respawn queue message counts more players than it holds or than %u a team; "
                                     "only those held are queued",
                                     kuMaxQueuedPerTeam);
}
