/*
 * Keeps one team's roster as four arrays of the same capacity: a guid mapping, live score records,
 * end-game copies and elimination statuses. Each array is sorted by its own comparator, so an
 * index into one says nothing about another and the guid links them. Update first refreshes the
 * team points and, when flagged, the mapping order, then pulls counters from the lobby into the
 * live records and re-sorts them, and then derives elimination statuses and marker flags from the
 * results. Score readers go through CurrentArray and GetNumPlayers, which switch together between
 * the live and end-game data depending on whether a match is in progress.
 */
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Team.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"

#include <cstring>

namespace ZT_Multiplayer_Team_Local
{
namespace
{
// Insertion sort with a C library comparator: the records are nearly in
// order from one frame to the next, so this is close to one pass.
template <class T>
void SortWith(T* pxFirst, unsigned int uCount, int (*pfnCompare)(void const*, void const*))
{
    // Entries before i are already in order, so each pass only walks the new one back to its
    // place. Counts of 0 and 1 skip the loop.
    for (unsigned int i = 1; i < uCount; ++i)
    {
        unsigned int j = i;
        // Only a strictly positive result swaps, so entries the comparator calls equal keep their
        // order and the walk stops at the first neighbour that may stay in front.
        while (j > 0 && pfnCompare(&pxFirst[j - 1], &pxFirst[j]) > 0)
        {
            // The swap copies raw bytes and runs no assignment operator, so T must stay trivially
            // copyable; a member that owns memory or points into its own record would break here.
            T xSwap;
            std::memcpy(static_cast<void*>(&xSwap), &pxFirst[j], sizeof(T));
            std::memcpy(static_cast<void*>(&pxFirst[j]), &pxFirst[j - 1], sizeof(T));
            std::memcpy(static_cast<void*>(&pxFirst[j - 1]), &xSwap, sizeof(T));
            --j;
        }
    }
}

// The record's counters from the lobby player's project server data.
void FillFromServerData(ZT_Team_Player_Score_Data& rxEntry, ZT_Lobby_Server_Data const& rxData)
{
    using Score = ZT_Team_Player_Score_Data;
    rxEntry.iScore = rxData.m_iScore;
    rxEntry.iExperience = rxData.m_iTotalPoints;
    // Distances arrive as whole tenths: 1234 becomes 123.4. Dividing by 10.0f after the cast keeps
    // the fraction that integer division would drop.
    rxEntry.fLongestShot = static_cast<float>(rxData.m_uLongestShotTenths) / 10.0f;
    rxEntry.fTotalShotDistance = static_cast<float>(rxData.m_uTotalShotTenths) / 10.0f;
    rxEntry.iKills = rxData.m_usKills;
    rxEntry.iDeaths = rxData.m_ucDeaths;
    rxEntry.iLivesUsed = rxData.m_ucLivesUsed;
    rxEntry.aiCounters[Score::ASSISTS] = rxData.m_ucAssists + rxData.m_ucTagAssists;
    // The server data holds just two mode-dependent counters, so each is written to every slot it
    // can stand for. Which slot is meaningful depends on the game mode; the others hold the same
    // number and must not be added together.
    int const iA = rxData.m_ucModeCounterA, iB = rxData.m_ucModeCounterB;
    rxEntry.aiCounters[Score::CAPTURES] = rxEntry.aiCounters[Score::ELIMINATIONS] = rxEntry.aiCounters[Score::DOWNS] = iA;
    rxEntry.aiCounters[Score::RESPAWNS] = rxEntry.aiCounters[Score::CONTROLS] = rxEntry.aiCounters[Score::DEFENDS] = iB;
    rxEntry.aiCounters[Score::RETURNS] = rxEntry.aiCounters[Score::REVIVES] = iB;
}

// Compares instead of subtracting, because an unsigned difference such as 3 - 5 wraps to a huge
// value and would give the wrong sign.
int CompareUnsignedDescending(unsigned int uA, unsigned int uB) { return uA > uB ? -1 : (uA < uB ? 1 : 0); }

// The look-at band: this share of the viewport's width either side of its
// centre.
constexpr float kfLookingAtBand = 0.2f;
} // namespace
} // namespace ZT_Multiplayer_Team_Local

// Builds the widget's path and hashes it. The team is zero-based and gets 1 added here, while
// uPlayer must already be one-based: team 0 with player 1 gives
// "IDMarkers/IDMarker_Team1_Player1".
unsigned int ZT_Multiplayer_Team::GetMarkerWidgetHash(ZT_Team_Index eTeam, unsigned int uPlayer)
{
    char acName[64];
    Tolva_PrintfToBfr(acName, "%s%d%s%d", sizeof(acName), Tolva_ForceNul::Yes, "IDMarkers/IDMarker_Team", static_cast<int>(eTeam + 1),
                      "_Player", static_cast<int>(uPlayer));
    return Tolva_GetHashID(acName);
}

// ---- ZT_Team_Player_Score_Data ---------------------------------------------

void ZT_Team_Player_Score_Data::SetPlayerName(wchar_t const* wszName)
{
    // Null leaves the present name and flag alone, whereas an empty string counts as a name and
    // sets the flag.
    if (!wszName)
        return;
    m_bHasName = true;
    unsigned int u = 0;
    // Stops one short of kuNameChars so that the terminator fits; longer names are cut.
    for (; u + 1 < kuNameChars && wszName[u]; ++u)
        m_awcName[u] = wszName[u];
    m_awcName[u] = L'\0';
}

// Assigns the whole record, then puts this record's own wave baseline back unless the caller wants
// the other's. The baseline has to be saved first because the assignment overwrites it.
void ZT_Team_Player_Score_Data::CopyFrom(ZT_Team_Player_Score_Data const& rxOther, bool bWithWaveBaseline)
{
    int aiBaseline[4];
    std::memcpy(aiBaseline, aiWaveBaseline, sizeof(aiBaseline));
    *this = rxOther;
    if (!bWithWaveBaseline)
        std::memcpy(aiWaveBaseline, aiBaseline, sizeof(aiBaseline));
}

// Turns the record into a placeholder with no player. The caller's values decide where it sorts:
// AddPlayer passes zeros for a fresh start, removal passes -1 and a player gone from the lobby
// gets -999, which ranks lower still. Kills and shot distances become -1 whatever is passed, so a
// caller starting a real player must set them afterwards.
void ZT_Team_Player_Score_Data::Empty(int iScoreValue, int iDeathsValue, int iCounterValue, bool bWithWaveBaseline)
{
    uGuid = 999;
    ClearPlayerName();
    iScore = iExperience = iScoreValue;
    iKills = -1;
    iDeaths = iLivesUsed = iDeathsValue;
    fLongestShot = fTotalShotDistance = -1.0f;
    if (bWithWaveBaseline)
        for (int& ri : aiWaveBaseline)
            ri = iCounterValue;
    for (int& ri : aiCounters)
        ri = iCounterValue;
}

// ---- ZT_Multiplayer_Team ----------------------------------------------------

ZT_Multiplayer_Team::ZT_Multiplayer_Team(ZT_Team_Index eTeam, unsigned int uCapacity)
    : m_eTeam(eTeam), m_uCapacity(uCapacity),
      m_uColour(eTeam == 0 ? 0xFF0000FFu : (eTeam == 1 ? 0xFFFF0000u : 0xFFFFFFFFu))
{
    // The team owns these four arrays and frees them in the destructor. Loops over the full
    // capacity rely on all of them having uCapacity entries.
    m_pxMapping = new ZT_Team_Player_Mapping_Data[uCapacity];
    m_pxLive = new ZT_Team_Player_Score_Data[uCapacity];
    m_pxEndGame = new ZT_Team_Player_Score_Data[uCapacity];
    m_pxElimination = new ZT_Team_Elimination_Status[uCapacity];
}

ZT_Multiplayer_Team::~ZT_Multiplayer_Team()
{
    delete[] m_pxMapping;
    delete[] m_pxLive;
    delete[] m_pxEndGame;
    delete[] m_pxElimination;
}

// Must test the same condition as GetNumPlayers, or a caller would pair one array with the other's
// count.
ZT_Team_Player_Score_Data const* ZT_Multiplayer_Team::CurrentArray() const
{
    return ZT_Multiplayer_Game::IsMatchInProgress() ? m_pxLive : m_pxEndGame;
}

unsigned int ZT_Multiplayer_Team::GetNumPlayers() const
{
    return ZT_Multiplayer_Game::IsMatchInProgress() ? m_uLiveCount : m_uEndGameCount;
}

// Puts the player in the first slot after the live ones, in the mapping, the live records and,
// where tracked, the elimination statuses. A full team ignores the call, and nothing here checks
// whether the guid is already present.
void ZT_Multiplayer_Team::AddPlayer(unsigned int uGuid)
{
    if (m_uLiveCount >= m_uCapacity || !m_pxMapping)
        return;
    unsigned int const n = m_uLiveCount++;
    m_pxMapping[n].uGuid = uGuid;
    m_pxMapping[n].ucMarkerOnScreen = m_pxMapping[n].ucLookingAt = 0;
    ZT_Multiplayer_Neighbours::Get().SelectMarkerListBoxEntry(GetMarkerWidgetHash(m_eTeam, n + 1), n + 1, n);
    ZT_Team_Player_Score_Data& rxEntry = m_pxLive[n];
    // Empty leaves the guid at 999 and kills and distances at -1, so the next lines set them to a
    // new player's values.
    rxEntry.Empty(0, 0, 0, true);
    rxEntry.uGuid = uGuid;
    rxEntry.iKills = 0;
    rxEntry.fLongestShot = rxEntry.fTotalShotDistance = 0.0f;
    rxEntry.SetPlayerName(L"");
    if (ZT_Multiplayer_Neighbours::Get().TracksElimination())
        m_pxElimination[n] = ZT_Team_Elimination_Status{uGuid, -1, -1};
    m_bNeedsMappingSort = true;
}

// Clears the player's records, sorts them towards the back, and then shortens the live count so
// that the tail slot drops out.
void ZT_Multiplayer_Team::RemovePlayer(unsigned int uGuid)
{
    using namespace ZT_Multiplayer_Team_Local;
    if (m_uLiveCount == 0 || !m_pxMapping)
        return;
    for (unsigned int u = 0; u < m_uCapacity; ++u)
        if (m_pxLive[u].uGuid == uGuid)
            m_pxLive[u].Empty(-1, -1, -1, true);
    bool const bElimination = ZT_Multiplayer_Neighbours::Get().TracksElimination();
    if (bElimination)
        for (unsigned int u = 0; u < m_uCapacity; ++u)
            if (m_pxElimination[u].uGuid == uGuid)
                m_pxElimination[u] = ZT_Team_Elimination_Status{};
    // Sorting comes before the count is lowered, so the cleared record is still inside the sorted
    // range and can move behind players with scores of 0 or more. With the lower count, the last
    // live record would be left out of the sort.
    SortWith(m_pxLive, m_uLiveCount, &LocalSortScoreComparator);
    if (bElimination)
        SortWith(m_pxElimination, m_uLiveCount, &LocalSortEliminationComparator);
    for (unsigned int u = 0; u < m_uLiveCount; ++u)
    {
        if (m_pxMapping[u].uGuid != uGuid)
            continue;
        // Closes the gap by moving guids only: 5, 7, 9 without 7 becomes 5, 9, 9 with a count of
        // 2. Sort keys are recomputed by the mapping sort requested below.
        for (unsigned int v = u; v + 1 < m_uLiveCount; ++v)
            m_pxMapping[v].uGuid = m_pxMapping[v + 1].uGuid;
        --m_uLiveCount;
        m_bNeedsMappingSort = true;
        break;
    }
}

// Refreshes each live record from its player's lobby data, then ranks them. Without a lobby, the
// last values and order stay.
void ZT_Multiplayer_Team::SortScores()
{
    using namespace ZT_Multiplayer_Team_Local;
    ZT_Multiplayer_Neighbours const& rxWorld = ZT_Multiplayer_Neighbours::Get();
    if (!rxWorld.HasLobby())
        return;
    ZT_Multiplayer_LobbyPlayer xPlayer;
    for (unsigned int u = 0; u < m_uCapacity; ++u)
    {
        ZT_Team_Player_Score_Data& rxEntry = m_pxLive[u];
        if (rxEntry.uGuid == kuNoPlayer)
            continue;
        if (rxWorld.FindLobbyPlayer(rxEntry.uGuid, xPlayer) && xPlayer.pxServerData)
        {
            rxEntry.SetPlayerName(xPlayer.wszName);
            FillFromServerData(rxEntry, *xPlayer.pxServerData);
        }
        else
        {
            // A player without lobby data or server data sinks below everyone with a real score.
            // The false keeps the wave baseline.
            rxEntry.Empty(-999, -999, -1, false);
            rxEntry.iKills = -1;
        }
    }
    SortWith(m_pxLive, GetNumPlayers(), &LocalSortScoreComparator);
}

// Orders the mapping by descending score key, with the higher guid first on a tie. The count is
// clamped to the capacity to stay inside the array.
void ZT_Multiplayer_Team::SortPlayerMapping()
{
    using namespace ZT_Multiplayer_Team_Local;
    unsigned int const uCount = GetNumPlayers() < m_uCapacity ? GetNumPlayers() : m_uCapacity;
    for (unsigned int u = 0; u < uCount; ++u)
        m_pxMapping[u].uSortKey = static_cast<std::uint32_t>(ZT_GameMode::GetScore(u, nullptr));
    SortWith(m_pxMapping, uCount, &LocalSortComparator);
}

void ZT_Multiplayer_Team::UpdatePoints()
{
    ZT_Multiplayer_Neighbours const& rxWorld = ZT_Multiplayer_Neighbours::Get();
    ZT_Multiplayer_LobbyPlayer xFirst;
    // Team scores are read from the first lobby player's server data, which carries an entry for
    // each team. If any condition fails, the points keep their last value.
    if (ZT_GameMode::IsTeamBased(rxWorld.GetGameMode()) && m_eTeam < 2 && rxWorld.HasLobby() &&
        rxWorld.GetLobbyPlayer(0, xFirst) && xFirst.pxServerData)
    {
        unsigned int const uPoints = static_cast<unsigned int>(xFirst.pxServerData->m_aiTeamScores[m_eTeam]);
        if (uPoints != m_uPoints)
            m_bNeedsMappingSort = true;
        m_uPoints = uPoints;
    }
    // The mapping is re-sorted only after a player joins or leaves or the team points change, not
    // on every update.
    if (m_bNeedsMappingSort)
    {
        SortPlayerMapping();
        m_bNeedsMappingSort = false;
    }
}

// Rebuilds every status from scratch: 2 for a living player, 1 for one in the respawn queue, 0 for
// one whose lives are used up and -1 for the rest. It reads lives used from the score records, so
// SortScores should run first in the frame.
void ZT_Multiplayer_Team::UpdateEliminationStatuses()
{
    using namespace ZT_Multiplayer_Team_Local;
    ZT_Multiplayer_Neighbours const& rxWorld = ZT_Multiplayer_Neighbours::Get();
    m_uActiveEliminationCount = 0;
    unsigned int const uLives = rxWorld.GetNumberOfLMSLives();
    for (unsigned int u = 0; u < m_uCapacity; ++u)
    {
        ZT_Team_Elimination_Status& rxStatus = m_pxElimination[u];
        rxStatus.iSpawnPriority = rxStatus.iStatus = -1;
        ZT_Multiplayer_Neighbours::ClientPlayer xPlayer;
        if (rxStatus.uGuid == kuNoPlayer || !rxWorld.GetClientPlayer(rxStatus.uGuid, xPlayer) || !xPlayer.bInitialSpawn)
            continue;
        ZT_Team_Player_Score_Data const* const pxEntry = GetCurrentEntry(GetIndexOf(rxStatus.uGuid));
        int const iLivesUsed = pxEntry ? pxEntry->iLivesUsed : 0;
        if (iLivesUsed == static_cast<int>(uLives))
            rxStatus.iStatus = 0;
        else if (xPlayer.bHasActor && xPlayer.fHealth > 0.0f)
        {
            rxStatus.iStatus = 2;
            ++m_uActiveEliminationCount;
        }
    }
    // Priorities count down from the capacity in queue order: with 8, the first queued player gets
    // 8 and the second 7. The descending sort below therefore lists whoever is next to respawn
    // first.
    int iPriority = static_cast<int>(m_uCapacity);
    for (unsigned int const uQueued : ZT_Multiplayer_Game::GetRespawnQueue(m_eTeam))
        for (unsigned int u = 0; u < m_uCapacity; ++u)
            if (m_pxElimination[u].uGuid == uQueued)
            {
                m_pxElimination[u].iSpawnPriority = iPriority--;
                m_pxElimination[u].iStatus = 1;
                break;
            }
    SortWith(m_pxElimination, m_uLiveCount, &LocalSortEliminationComparator);
}

// Flags which teammates of the local player have a marker on screen and which of those lie near
// the middle of the view. Modes without teams return before any flag is touched.
void ZT_Multiplayer_Team::UpdateMarkers()
{
    using namespace ZT_Multiplayer_Team_Local;
    ZT_Multiplayer_Neighbours& rxWorld = ZT_Multiplayer_Neighbours::Get();
    if (!ZT_GameMode::IsTeamBased(rxWorld.GetGameMode()) || !m_pxMapping || !rxWorld.HasMarkerFrame())
        return;
    unsigned int const uLocal = rxWorld.GetLocalPlayerGuid();
    ZT_Multiplayer_Neighbours::ClientPlayer xLocal;
    bool const bLocalInfo = rxWorld.GetClientPlayer(uLocal, xLocal);
    bool const bOurTeam = rxWorld.GetLocalPlayerTeam() == m_eTeam;
    // The band is cut to whole pixels. A viewport 1280 wide gives 256 around a centre of 640, so a
    // marker counts as looked at strictly between 384 and 896.
    float const fBand = static_cast<float>(static_cast<int>(rxWorld.GetViewportWidth() * kfLookingAtBand));
    float const fCentre = rxWorld.GetViewportWidth() * 0.5f;
    for (unsigned int j = 0; j < GetNumPlayers() && j < m_uCapacity; ++j)
    {
        ZT_Team_Player_Mapping_Data& rxEntry = m_pxMapping[j];
        // Cleared before the checks, so a player skipped by any of them reads as off screen.
        rxEntry.ucMarkerOnScreen = rxEntry.ucLookingAt = 0;
        unsigned int const uGuid = j < m_uLiveCount ? rxEntry.uGuid : kuNoPlayer;
        ZT_Multiplayer_Neighbours::ClientPlayer xPlayer;
        if (uGuid == uLocal || !bLocalInfo || !bOurTeam || !rxWorld.GetClientPlayer(uGuid, xPlayer) || !xPlayer.bHasActor ||
            xPlayer.fHealth <= 0.0f)
            continue;
        float afPoint[3];
        if (!rxWorld.GetPlayerMarkerPoint(uGuid, afPoint) || !rxWorld.IsPointInView(afPoint))
            continue;
        rxEntry.ucMarkerOnScreen = 1;
        float fScreenX = 0.0f;
        // The slot number is passed as j + 1 to match the hash AddPlayer used for the same widget.
        if (rxWorld.PlaceMarkerWidget(GetMarkerWidgetHash(m_eTeam, j + 1), afPoint, fScreenX) && fScreenX > fCentre - fBand &&
            fScreenX < fCentre + fBand)
            rxEntry.ucLookingAt = 1;
    }
}

void ZT_Multiplayer_Team::Update()
{
    UpdatePoints();
    SortScores();
    if (ZT_Multiplayer_Neighbours::Get().TracksElimination())
        UpdateEliminationStatuses();
    UpdateMarkers();
    // Counts down by frame time and goes back to 0.5 on the first update after it has dropped
    // below zero.
    if (s_fGUIUpdateTimer < 0.0f)
        s_fGUIUpdateTimer = 0.5f;
    else
        s_fGUIUpdateTimer -= ZT_Multiplayer_Neighbours::Get().GetFrameTime();
}

// Snapshots the live records for use once the match is over, when CurrentArray switches to them.
// The copies are sorted on their own and keep the wave baselines they already hold.
void ZT_Multiplayer_Team::UpdateEndGameScoreboards()
{
    using namespace ZT_Multiplayer_Team_Local;
    if (!m_pxLive || !m_pxEndGame)
        return;
    for (unsigned int u = 0; u < m_uLiveCount; ++u)
        m_pxEndGame[u].CopyFrom(m_pxLive[u], false);
    m_uEndGameCount = m_uLiveCount;
    SortWith(m_pxEndGame, m_uEndGameCount, &LocalSortScoreComparator);
}

// Stores the present totals as the start of a wave, in both arrays, so later readers can subtract
// them: 12 kills over a baseline of 9 means 3 this wave. The slot order must match the value
// numbers GetWaveValueFromScoreBoard takes.
void ZT_Multiplayer_Team::SetWaveData()
{
    if (!m_pxLive || !ZT_Multiplayer_Game::IsMatchInProgress())
        return;
    for (ZT_Team_Player_Score_Data* pxArray : {m_pxLive, m_pxEndGame})
        for (unsigned int u = 0; u < m_uLiveCount; ++u)
        {
            ZT_Team_Player_Score_Data& rx = pxArray[u];
            rx.aiWaveBaseline[0] = rx.iScore;
            rx.aiWaveBaseline[1] = rx.iExperience;
            rx.aiWaveBaseline[2] = rx.iKills;
            rx.aiWaveBaseline[3] = rx.iDeaths;
        }
}

// Relies on the live array being sorted, since it looks only at record 0. Placeholder scores such
// as -1 or -999 give 0 instead of wrapping to a huge unsigned number.
unsigned int ZT_Multiplayer_Team::GetTopScore() const
{
    return m_pxLive && m_pxLive[0].iScore > 0 ? static_cast<unsigned int>(m_pxLive[0].iScore) : 0u;
}

unsigned int ZT_Multiplayer_Team::GetPlayerMapping(unsigned int uIndex) const
{
    return m_pxMapping && uIndex < m_uLiveCount ? m_pxMapping[uIndex].uGuid : kuNoPlayer;
}

// Unlike GetPlayerMapping, which follows the mapping order and the live count, this follows score
// rank and moves to the end-game data after the match.
unsigned int ZT_Multiplayer_Team::GetSortedPlayerMapping(unsigned int uIndex) const
{
    return uIndex < GetNumPlayers() && uIndex < m_uCapacity ? CurrentArray()[uIndex].uGuid : kuNoPlayer;
}

ZT_Team_Player_Mapping_Data* ZT_Multiplayer_Team::GetPlayerMappingData(unsigned int uIndex)
{
    return m_pxMapping && uIndex < m_uLiveCount ? &m_pxMapping[uIndex] : nullptr;
}

// Bounded by capacity, not by the player count, so the result can be a placeholder record with
// guid 999.
ZT_Team_Player_Score_Data const* ZT_Multiplayer_Team::GetCurrentEntry(unsigned int uIndex) const
{
    return uIndex < m_uCapacity ? &CurrentArray()[uIndex] : nullptr;
}

// An absent guid gives 0, the same answer as for the first record.
unsigned int ZT_Multiplayer_Team::GetIndexOf(unsigned int uGuid) const
{
    unsigned int const uCount = GetNumPlayers();
    ZT_Team_Player_Score_Data const* const pxArray = CurrentArray();
    for (unsigned int u = 0; u < uCount && u < m_uCapacity; ++u)
        if (pxArray[u].uGuid == uGuid)
            return u;
    return 0;
}

unsigned int ZT_Multiplayer_Team::GetPlayerFromEliminationStatus(unsigned int uIndex) const
{
    return m_pxElimination && uIndex < m_uCapacity ? m_pxElimination[uIndex].uGuid : kuNoPlayer;
}

// A bad index gives 0, while a valid entry with no place in the queue reads -1.
int ZT_Multiplayer_Team::GetSpawnPriorityFromEliminationStatus(unsigned int uIndex) const
{
    return m_pxElimination && uIndex < m_uCapacity ? m_pxElimination[uIndex].iSpawnPriority : 0;
}

int ZT_Multiplayer_Team::GetEliminationStatus(unsigned int uIndex) const
{
    return m_pxElimination && uIndex < m_uCapacity ? m_pxElimination[uIndex].iStatus : -1;
}

// Here uIndex is a rank in the team's sorted scores; it is turned into a guid and looked up in the
// lobby. It must also be below the lobby's player count, and an unknown guid gives null.
ZT_Lobby_Player_Data const* ZT_Multiplayer_Team::GetPlayerDataFromTeam(std::uint8_t ucTeam, unsigned int uIndex)
{
    ZT_Multiplayer_Team const* const pxTeam = ZT_Multiplayer_ScoreBoard::GetTeam(ucTeam);
    ZT_Multiplayer_Neighbours const& rxWorld = ZT_Multiplayer_Neighbours::Get();
    if (!pxTeam || uIndex >= pxTeam->GetNumPlayers() || !rxWorld.HasLobby() || uIndex >= rxWorld.GetLobbyPlayerCount())
        return nullptr;
    ZT_Multiplayer_LobbyPlayer xPlayer;
    return rxWorld.FindLobbyPlayer(pxTeam->GetSortedPlayerMapping(uIndex), xPlayer) ? xPlayer.pxPlayerData : nullptr;
}

// Ranks by higher score, then more kills, fewer deaths, longer shot and finally higher guid. With
// 300 points and 5 kills each, 2 deaths beat 3.
int ZT_Multiplayer_Team::LocalSortScoreComparator(void const* pA, void const* pB)
{
    if (!pA || !pB)
        return 0;
    auto const& rxA = *static_cast<ZT_Team_Player_Score_Data const*>(pA);
    auto const& rxB = *static_cast<ZT_Team_Player_Score_Data const*>(pB);
    if (rxA.iScore != rxB.iScore)
        return rxA.iScore > rxB.iScore ? -1 : 1;
    if (rxA.iKills != rxB.iKills)
        return rxA.iKills > rxB.iKills ? -1 : 1;
    if (rxA.iDeaths != rxB.iDeaths)
        return rxA.iDeaths < rxB.iDeaths ? -1 : 1;
    if (rxA.fLongestShot > rxB.fLongestShot)
        return -1;
    if (rxA.fLongestShot < rxB.fLongestShot)
        return 1;
    // Equal guids return -1, not 0, which SortWith treats as already in order, so placeholders
    // sharing guid 999 are not swapped.
    return rxA.uGuid >= rxB.uGuid ? -1 : 1;
}

// Puts living players first, then queued ones by priority, then those out of lives, then unset
// entries; the guid makes the order repeatable.
int ZT_Multiplayer_Team::LocalSortEliminationComparator(void const* pA, void const* pB)
{
    if (!pA || !pB)
        return 0;
    auto const& rxA = *static_cast<ZT_Team_Elimination_Status const*>(pA);
    auto const& rxB = *static_cast<ZT_Team_Elimination_Status const*>(pB);
    if (rxA.iStatus != rxB.iStatus)
        return rxA.iStatus > rxB.iStatus ? -1 : 1;
    if (rxA.iSpawnPriority != rxB.iSpawnPriority)
        return rxA.iSpawnPriority > rxB.iSpawnPriority ? -1 : 1;
    if (rxA.uGuid == rxB.uGuid)
        return 0;
    return rxA.uGuid > rxB.uGuid ? -1 : 1;
}

int ZT_Multiplayer_Team::LocalSortComparator(void const* pA, void const* pB)
{
    if (!pA || !pB)
        return 0;
    auto const& rxA = *static_cast<ZT_Team_Player_Mapping_Data const*>(pA);
    auto const& rxB = *static_cast<ZT_Team_Player_Mapping_Data const*>(pB);
    int const iKey = ZT_Multiplayer_Team_Local::CompareUnsignedDescending(rxA.uSortKey, rxB.uSortKey);
    return iKey ? iKey : ZT_Multiplayer_Team_Local::CompareUnsignedDescending(rxA.uGuid, rxB.uGuid);
}
