#pragma once
// ZT_Multiplayer_Team: one team of the scoreboard. It holds one score
// record per player (refreshed every update from the project server data
// the lobby keeps for the player, then sorted: higher score, more kills,
// fewer deaths, longer longest shot, higher guid), the player mapping the
// on-screen markers use, the elimination statuses of the lives-limited
// modes, and a frozen end-game copy of the records that every reader uses
// once the match is over. Team 0 is "Team1" in console names, team 1
// "Team2"; a team value above 1 is no team.
//
// Threads: main thread only.
#include <cstdint>

// A team number: 0 and 1 the two teams, 2 no team (no leader, a draw).
using ZT_Team_Index = unsigned int;

struct ZT_Team_Player_Score_Data
{
    static constexpr unsigned int kuNameChars = 33;
    static constexpr unsigned int kuCounters = 9;

    unsigned int uGuid = 999;
    int iScore = -1;
    int iExperience = -1;
    int iKills = -1;
    int iDeaths = -1;
    int iLivesUsed = -1;
    float fLongestShot = 0.0f;
    float fTotalShotDistance = 0.0f;
    // Score, experience, kills and deaths when the current wave began.
    int aiWaveBaseline[4] = {-1, -1, -1, -1};
    // Assists, captures, eliminations, respawns, controls, defends,
    // returns, downs, revives.
    int aiCounters[kuCounters] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};

    enum COUNTER : unsigned int
    {
        ASSISTS = 0,
        CAPTURES,
        ELIMINATIONS,
        RESPAWNS,
        CONTROLS,
        DEFENDS,
        RETURNS,
        DOWNS,
        REVIVES,
    };

    // Copies at most 32 characters; null leaves the name as it is.
    void SetPlayerName(wchar_t const* wszName);
    void ClearPlayerName()
    {
        if (m_bHasName)
            m_awcName[0] = L'\0';
    }
    // Null before the first SetPlayerName.
    wchar_t const* GetPlayerName() const { return m_bHasName ? m_awcName : nullptr; }
    // Every field of another record, name included.
    void CopyFrom(ZT_Team_Player_Score_Data const& rxOther, bool bWithWaveBaseline);
    // Guid 999, name cleared, the counters as given (score to lives used),
    // both distances and every later counter as given.
    void Empty(int iScoreValue, int iDeathsValue, int iCounterValue, bool bWithWaveBaseline);

private:
    bool m_bHasName = false;
    wchar_t m_awcName[kuNameChars] = {};
};

struct ZT_Team_Elimination_Status
{
    unsigned int uGuid = 999;
    int iSpawnPriority = -1;
    // 2 alive, 1 queued to respawn, 0 eliminated, -1 none.
    int iStatus = -1;
};

struct ZT_Team_Player_Mapping_Data
{
    unsigned int uGuid = 999;
    std::uint32_t uSortKey = 0;
    std::uint8_t ucMarkerOnScreen = 0;
    std::uint8_t ucLookingAt = 0;
};

struct ZT_Lobby_Player_Data;

class ZT_Multiplayer_Team
{
public:
    static constexpr unsigned int kuNoPlayer = 999;

    ZT_Multiplayer_Team(ZT_Team_Index eTeam, unsigned int uCapacity);
    ~ZT_Multiplayer_Team();
    ZT_Multiplayer_Team(ZT_Multiplayer_Team const&) = delete;
    ZT_Multiplayer_Team& operator=(ZT_Multiplayer_Team const&) = delete;

    void AddPlayer(unsigned int uGuid);
    void RemovePlayer(unsigned int uGuid);
    void Update();
    void SortScores();
    void SortPlayerMapping();
    void UpdateEndGameScoreboards();
    void SetWaveData();

    ZT_Team_Index GetTeam() const { return m_eTeam; }
    unsigned int GetCapacity() const { return m_uCapacity; }
    unsigned int GetLiveCount() const { return m_uLiveCount; }
    // The current count: live while a match is in progress, else the end-game one.
    unsigned int GetNumPlayers() const;
    unsigned int GetTopScore() const;
    unsigned int GetPoints() const { return m_uPoints; }
    void SetPoints(unsigned int uPoints)
    {
        m_uPoints = uPoints;
        m_bNeedsMappingSort = true;
    }
    unsigned int GetColour() const { return m_uColour; }
    unsigned int GetPenalty() const { return m_uPenalty; }
    void SetPenalty(unsigned int uPenalty) { m_uPenalty = uPenalty; }
    void DataUpdated() { m_bNeedsMappingSort = true; }
    bool NeedsMappingSort() const { return m_bNeedsMappingSort; }

    unsigned int GetPlayerMapping(unsigned int uIndex) const;
    unsigned int GetSortedPlayerMapping(unsigned int uIndex) const;
    ZT_Team_Player_Mapping_Data* GetPlayerMappingData(unsigned int uIndex);
    // The current entry at that index (not compared with the count; null
    // past the capacity).
    ZT_Team_Player_Score_Data const* GetCurrentEntry(unsigned int uIndex) const;
    // The first current index holding the guid; 0 when none does.
    unsigned int GetIndexOf(unsigned int uGuid) const;
    unsigned int GetPlayerFromEliminationStatus(unsigned int uIndex) const;
    int GetSpawnPriorityFromEliminationStatus(unsigned int uIndex) const;
    int GetEliminationStatus(unsigned int uIndex) const;
    unsigned int GetNumActiveEliminationPlayers() const { return m_uActiveEliminationCount; }

    // The lobby player's client data for the row of that team, or null.
    static ZT_Lobby_Player_Data const* GetPlayerDataFromTeam(std::uint8_t ucTeam, unsigned int uIndex);

    // The name hash of a player's marker widget (and its list box):
    // "IDMarkers/IDMarker_Team<team + 1>_Player<player>", players from 1.
    static unsigned int GetMarkerWidgetHash(ZT_Team_Index eTeam, unsigned int uPlayer);

    // C library comparators.
    static int LocalSortScoreComparator(void const* pA, void const* pB);
    static int LocalSortEliminationComparator(void const* pA, void const* pB);
    static int LocalSortComparator(void const* pA, void const* pB);

    // Paces list-box refreshes.
    static inline float s_fGUIUpdateTimer = 0.0f;

private:
    void UpdatePoints();
    void UpdateEliminationStatuses();
    // Team modes, with the HUD's marker frame: which team-mates' markers are
    // on screen and which one the local player looks at; the markers placed.
    void UpdateMarkers();
    ZT_Team_Player_Score_Data const* CurrentArray() const;

    bool m_bNeedsMappingSort = false;
    ZT_Team_Index m_eTeam = 2;
    unsigned int m_uCapacity = 0;
    unsigned int m_uLiveCount = 0;
    unsigned int m_uPoints = 0;
    unsigned int m_uColour = 0xFFFFFFFFu;
    unsigned int m_uPenalty = 0;
    ZT_Team_Player_Mapping_Data* m_pxMapping = nullptr;
    ZT_Team_Player_Score_Data* m_pxLive = nullptr;
    ZT_Team_Player_Score_Data* m_pxEndGame = nullptr;
    unsigned int m_uEndGameCount = 0;
    ZT_Team_Elimination_Status* m_pxElimination = nullptr;
    unsigned int m_uActiveEliminationCount = 0;
};
