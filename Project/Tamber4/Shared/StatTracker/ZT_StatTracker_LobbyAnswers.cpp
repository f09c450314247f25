// ZT_StatTracker_Neighbours' lobby answers: the local client record's slot
// and rank byte, and the score, XP, challenge-bonus, attack and assist
// fields of the lobby players' server data (the engine lobby's records;
// without a lobby the local record
// ZT_Lobby_Server_Data::s_xLocalPlayerSurvivalScores).
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ConsoleNeighbours.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <cstring>

namespace ZT_StatTracker_LobbyAnswers_Local
{
namespace
{
// Adds scores, XP, bonuses, kills and assists to the server data of lobby players, or to the one
// local record. A lobby change copies the player's block out, edits the typed copy and writes the
// whole block back; the local record is mostly edited in place. Fields kept per wave are indexed
// through CurrentWaveIndex. A team's score has no single home: each player's block holds a copy,
// so a team award has to reach every player. The raw copies between byte arrays and the typed
// record depend on the equal sizes asserted here.
static_assert(ZT_StatTracker_Neighbours::kuServerDataBytes == ZT_Lobby_Server_Data::kuBytes);

// A wave index at or past kuWaves is booked on the last wave, which keeps the per-wave arrays in
// range.
unsigned int CurrentWaveIndex()
{
    unsigned int const uWave = ZT_StatTracker_ConsoleNeighbours::Get().GetHUDWaveIndex();
    return uWave < ZT_Lobby_Server_Data::kuWaves ? uWave : ZT_Lobby_Server_Data::kuWaves - 1;
}

// Gives a copy, so edits are lost unless WriteServerData follows.
ZT_Lobby_Server_Data ReadServerData(Tolva_Lobby_Player const& rxPlayer)
{
    return ZT_Lobby_Server_Data::FromBytes(rxPlayer.GetData().aucServerData, sizeof(rxPlayer.GetData().aucServerData));
}

// Replaces the whole block, not just the changed field. The data should therefore come from a
// fresh read, or changes made in between are overwritten with old values.
void WriteServerData(Tolva_Lobby_Player& rxPlayer, ZT_Lobby_Server_Data const& rxData)
{
    unsigned char aucBytes[ZT_Lobby_Server_Data::kuBytes];
    std::memcpy(aucBytes, static_cast<void const*>(&rxData), sizeof aucBytes);
    rxPlayer.SetProjectServerData(aucBytes);
}

// Null means either no lobby or no such player in it; the callers treat both alike and do nothing.
Tolva_Lobby_Player* FindStatsLobbyPlayer(unsigned int uPlayerGuid)
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    return pxLobby ? pxLobby->FindPlayerByGuid(uPlayerGuid) : nullptr;
}

// Every lobby player's copy of a team's score.
void SetEveryTeamScore(unsigned int uTeam, int iTeamScore)
{
    // uTeam indexes m_aiTeamScores unchecked, so callers must turn away teams above 1 first.
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    for (unsigned int u = 0; pxLobby && u < pxLobby->GetNumPlayers(); ++u)
        if (Tolva_Lobby_Player* const pxOther = pxLobby->FindPlayerByIndex(u))
        {
            // Each player's own block is read anew, so only the team score changes in it. The
            // score is assigned, not added, which brings copies that had drifted apart back to one
            // value.
            ZT_Lobby_Server_Data xOther = ReadServerData(*pxOther);
            xOther.m_aiTeamScores[uTeam] = iTeamScore;
            WriteServerData(*pxOther, xOther);
        }
}

// The sum is made as an int and cut back to 16 bits: 100 plus 50 gives 150, while 65530 plus 10
// wraps to 4. A negative amount subtracts.
std::uint16_t AddToCounter(std::uint16_t usCounter, int iAmount)
{
    return static_cast<std::uint16_t>(static_cast<int>(usCounter) + iAmount);
}
} // namespace
} // namespace ZT_StatTracker_LobbyAnswers_Local

bool ZT_StatTracker_Neighbours::HasLobby() const { return Tolva_Lobby_System::GetLobby() != nullptr; }

unsigned int ZT_StatTracker_Neighbours::GetLocalPlayerSlot() const { return ZT_Lobby_Player_Data::GetLocal().GetRole(); }

unsigned int ZT_StatTracker_Neighbours::GetLocalLobbyRank() const { return ZT_Lobby_Player_Data::GetLocal().m_ucRank; }

void ZT_StatTracker_Neighbours::PublishLocalLobbyRank(unsigned int uRank)
{
    // Starting from the current local record keeps its other fields as they are when it is
    // published.
    ZT_Lobby_Player_Data xData = ZT_Lobby_Player_Data::GetLocal();
    // The rank field is one byte, so 300 is published as 255; a bare cast would turn it into 44.
    xData.m_ucRank = static_cast<std::uint8_t>(uRank > 255u ? 255u : uRank);
    ZT_Lobby_Player_Data::PublishLocal(xData);
}

void ZT_StatTracker_Neighbours::AddLobbyPlayerXP(unsigned int uPlayerGuid, unsigned int uXP, unsigned int uKillXP)
{
    using namespace ZT_StatTracker_LobbyAnswers_Local;
    Tolva_Lobby_Player* const pxPlayer = FindStatsLobbyPlayer(uPlayerGuid);
    if (!pxPlayer)
        return;
    ZT_Lobby_Server_Data xData = ReadServerData(*pxPlayer);
    // Score follows XP only in score mode 1, while total points always do. With uXP 100 and
    // uKillXP 60 in survival under that mode, score and total rise by 100 and the wave score by
    // 60.
    if (ZT_Settings::GetGameModeRules().GetScoreMode() == 1)
        xData.m_iScore += static_cast<int>(uXP);
    xData.m_iTotalPoints += static_cast<int>(uXP);
    if (ZT_GameMode::IsSurvival(ZT_Settings::GetGameMode()))
        xData.m_aiWaveScores[CurrentWaveIndex()] += static_cast<int>(uKillXP);
    WriteServerData(*pxPlayer, xData);
}

void ZT_StatTracker_Neighbours::AddLocalRecordXP(unsigned int uXP, unsigned int uKillXP)
{
    using namespace ZT_StatTracker_LobbyAnswers_Local;
    // A reference to the static record, so the additions below take effect directly. The local
    // player is booked as team 0.
    ZT_Lobby_Server_Data& rxLocal = ZT_Lobby_Server_Data::s_xLocalPlayerSurvivalScores;
    rxLocal.m_iScore += static_cast<int>(uXP);
    rxLocal.m_iTotalPoints += static_cast<int>(uXP);
    if (uKillXP != 0)
        rxLocal.m_aiWaveScores[CurrentWaveIndex()] += static_cast<int>(uKillXP);
    rxLocal.m_aiTeamScores[0] += static_cast<int>(uXP);
}

void ZT_StatTracker_Neighbours::AddLobbyPlayerScore(unsigned int uPlayerGuid, int iScore, int iXP, bool bTeamScore)
{
    using namespace ZT_StatTracker_LobbyAnswers_Local;
    Tolva_Lobby_Player* const pxPlayer = FindStatsLobbyPlayer(uPlayerGuid);
    if (!pxPlayer)
        return;
    ZT_Lobby_Server_Data xData = ReadServerData(*pxPlayer);
    xData.m_iScore += iScore;
    xData.m_iTotalPoints += iXP;
    xData.m_aiWaveScores[CurrentWaveIndex()] += iScore;
    // The player's block must be stored before the team score is spread. Written afterwards, this
    // older copy would put the previous team score back into the player's own block.
    WriteServerData(*pxPlayer, xData);
    // Only teams 0 and 1 have a team score. If the awarding player's copy stands at 200 and iScore
    // is 50, every player's copy becomes 250.
    unsigned int const uTeam = pxPlayer->GetData().ucTeam;
    if (!bTeamScore || uTeam > 1)
        return;
    // Every player's copy of the team's score takes the awarding player's, raised.
    SetEveryTeamScore(uTeam, xData.m_aiTeamScores[uTeam] + iScore);
}

void ZT_StatTracker_Neighbours::AddLocalRecordScore(int iScore)
{
    using namespace ZT_StatTracker_LobbyAnswers_Local;
    ZT_Lobby_Server_Data& rxLocal = ZT_Lobby_Server_Data::s_xLocalPlayerSurvivalScores;
    rxLocal.m_aiWaveScores[CurrentWaveIndex()] += iScore;
    rxLocal.m_aiTeamScores[0] += iScore;
}

void ZT_StatTracker_Neighbours::AddLobbyChallengeBonus(int iXP)
{
    using namespace ZT_StatTracker_LobbyAnswers_Local;
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    if (!pxLobby)
        return;
    // Read once ahead of the loop, so the bonus lands in the same wave for each player.
    unsigned int const uWave = CurrentWaveIndex();
    for (unsigned int u = 0; u < pxLobby->GetNumPlayers(); ++u)
        if (Tolva_Lobby_Player* const pxPlayer = pxLobby->FindPlayerByIndex(u))
        {
            ZT_Lobby_Server_Data xData = ReadServerData(*pxPlayer);
            xData.m_iScore += iXP;
            xData.m_ausChallengeBonus[uWave] = AddToCounter(xData.m_ausChallengeBonus[uWave], iXP);
            // Each block raises its own copy of its player's team score once. With three players
            // on a team and a bonus of 500, every copy grows by 500, not 1500.
            if (pxPlayer->GetData().ucTeam <= 1)
                xData.m_aiTeamScores[pxPlayer->GetData().ucTeam] += iXP;
            WriteServerData(*pxPlayer, xData);
        }
}

void ZT_StatTracker_Neighbours::AddLocalRecordChallengeBonus(int iXP)
{
    using namespace ZT_StatTracker_LobbyAnswers_Local;
    ZT_Lobby_Server_Data& rxLocal = ZT_Lobby_Server_Data::s_xLocalPlayerSurvivalScores;
    unsigned int const uWave = CurrentWaveIndex();
    rxLocal.m_iScore += iXP;
    rxLocal.m_aiTeamScores[0] += iXP;
    rxLocal.m_ausChallengeBonus[uWave] = AddToCounter(rxLocal.m_ausChallengeBonus[uWave], iXP);
}

// Hands out the raw bytes for callers that work by offset, such as the scoreboard changes in the
// kill records. On false aucOut is left untouched, so the result must be checked before reading
// it.
bool ZT_StatTracker_Neighbours::GetLobbyServerData(unsigned int uPlayerGuid, unsigned char (&aucOut)[kuServerDataBytes]) const
{
    Tolva_Lobby_Player const* const pxPlayer = ZT_StatTracker_LobbyAnswers_Local::FindStatsLobbyPlayer(uPlayerGuid);
    if (!pxPlayer)
        return false;
    // aucOut is a reference to an array, so sizeof gives the full block and not the size of a
    // pointer.
    std::memcpy(aucOut, pxPlayer->GetData().aucServerData, sizeof aucOut);
    return true;
}

void ZT_StatTracker_Neighbours::SetLobbyServerData(unsigned int uPlayerGuid, unsigned char const (&aucData)[kuServerDataBytes])
{
    if (Tolva_Lobby_Player* const pxPlayer = ZT_StatTracker_LobbyAnswers_Local::FindStatsLobbyPlayer(uPlayerGuid))
        pxPlayer->SetProjectServerData(aucData);
}

// Points at the live static record, so bytes written through it count at once and need no store
// call.
unsigned char* ZT_StatTracker_Neighbours::GetLocalSurvivalScores()
{
    return reinterpret_cast<unsigned char*>(&ZT_Lobby_Server_Data::s_xLocalPlayerSurvivalScores);
}

void ZT_StatTracker_Neighbours::AddAttackToServerData(unsigned int uPlayerInfo, AttackScore const& rxScore)
{
    using namespace ZT_StatTracker_LobbyAnswers_Local;
    bool const bSurvival = ZT_GameMode::IsSurvival(ZT_Settings::GetGameMode());
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    Tolva_Lobby_Player* const pxPlayer = pxLobby ? pxLobby->FindPlayerByGuid(uPlayerInfo) : nullptr;
    // With a lobby the player must be in it; without one only survival keeps a score. Past this
    // line a null pxPlayer always means the local record.
    if (pxLobby ? !pxPlayer : !bSurvival)
        return;
    ZT_Lobby_Server_Data xData = pxPlayer ? ReadServerData(*pxPlayer) : ZT_Lobby_Server_Data::s_xLocalPlayerSurvivalScores;
    xData.m_iScore += rxScore.m_iScore;
    xData.m_usKills = static_cast<std::uint16_t>(xData.m_usKills + rxScore.m_uKills);
    if (bSurvival)
    {
        std::uint8_t& rucWaveKills = xData.m_aucWaveKills[CurrentWaveIndex()];
        rucWaveKills = static_cast<std::uint8_t>(rucWaveKills + rxScore.m_uWaveKills);
    }
    // A distance of 0 or less leaves both shot fields alone and also keeps the cast to unsigned
    // from producing a huge value. A shot of 1234 against a longest of 1000 makes 1234 the new
    // longest and adds 1234 to the total.
    if (rxScore.m_iDistanceTenths > 0)
    {
        unsigned int const uTenths = static_cast<unsigned int>(rxScore.m_iDistanceTenths);
        if (uTenths > xData.m_uLongestShotTenths)
            xData.m_uLongestShotTenths = uTenths;
        xData.m_uTotalShotTenths += uTenths;
    }
    // A kill that used up the victim's lives counts as an elimination.
    if (rxScore.m_bLivesExhausted)
        ++xData.m_ucModeCounterA;
    // The edits above were made on a copy, so the local record needs this assignment. The team
    // total is not raised on this path.
    if (!pxPlayer)
    {
        ZT_Lobby_Server_Data::s_xLocalPlayerSurvivalScores = xData;
        return;
    }
    // Stored before SetEveryTeamScore, which reads this player's block again and would otherwise
    // have its team score overwritten.
    WriteServerData(*pxPlayer, xData);
    unsigned int const uTeam = pxPlayer->GetData().ucTeam;
    if (!rxScore.m_bTeamTotal || uTeam > 1)
        return;
    SetEveryTeamScore(uTeam, xData.m_aiTeamScores[uTeam] + rxScore.m_iScore);
}

void ZT_StatTracker_Neighbours::AddLobbyAssists(unsigned int uPlayerGuid, bool bTag, bool bDamage, bool /*bFurther*/)
{
    using namespace ZT_StatTracker_LobbyAnswers_Local;
    Tolva_Lobby_Player* const pxPlayer = FindStatsLobbyPlayer(uPlayerGuid);
    // With neither flag set there is nothing to count, and the block is not rewritten. With both
    // set, the two counters rise in one write.
    if (!pxPlayer || (!bTag && !bDamage))
        return;
    ZT_Lobby_Server_Data xData = ReadServerData(*pxPlayer);
    if (bDamage)
        ++xData.m_ucAssists;
    if (bTag)
        ++xData.m_ucTagAssists;
    WriteServerData(*pxPlayer, xData);
}

int ZT_StatTracker_Neighbours::GetScoreLimit() const
{
    // The limit is unsigned, so values beyond the int range are held at its maximum: 3000000000
    // returns 2147483647 instead of turning negative in the cast.
    unsigned int const uLimit = ZT_Settings::s_xGame.m_uScoreLimit;
    return uLimit < 2147483647u ? static_cast<int>(uLimit) : 2147483647;
}
