#pragma once
// ZT_StatTracker_SurvivalNeighbours: what the survival, wave-challenge,
// shooting-range and end-of-play scoring reach that is not built yet: the
// client command-post volumes, the HUD's shooting-range system, the profile's objective data and
// the session's difficulty record, the local client player info's campaign
// summary. The defaults answer as a game without them: no posts, nothing
// shown; the campaign summary and the local actor's life answer from the
// local player (ZT_PlayerInfo_LocalPlayerAnswers.cpp in the game); the wave and match leaders and the wave data answer
// from the match's scoreboard (ZT_StatTracker_SurvivalTallyAnswers.cpp in
// the game), the lobby's players, their blocks, the local guid and the
// round number from the engine lobby and the current mode
// (ZT_StatTracker_SurvivalLobbyAnswers.cpp). Tests install recording ones.
//
// Threads: main thread.
class ZT_StatTracker_SurvivalNeighbours
{
public:
    virtual ~ZT_StatTracker_SurvivalNeighbours() = default;

    // A client command-post volume as the bonuses read and mark it.
    struct CommandPost
    {
        bool m_bActive = false;
        int m_iState = 0; // 2: lost
        bool m_bBreachedForBonus = false;
        bool m_bBreachedForAttributes = false;
        bool m_bLostReported = false;
        bool m_bBreachReported = false;
    };
    virtual unsigned int GetNumCommandPosts() const { return 0; }
    // Null past the posts.
    virtual CommandPost* GetCommandPost(unsigned int /*uPost*/) { return nullptr; }

    // The local player joined in progress and has no actor yet.
    virtual bool HasLocalPlayerJIP() const { return false; }
    // Lobby players (in lobby order) and their 336-byte project server data;
    // by default the engine lobby's players (none without a lobby), the
    // block false past them (ZT_StatTracker_SurvivalLobbyAnswers.cpp).
    virtual unsigned int GetNumLobbyPlayers() const;
    virtual bool IsLobbyPlayerLocal(unsigned int uPlayer) const;
    virtual bool GetLobbyPlayerBlock(unsigned int uPlayer, unsigned char (&aucOut)[336]) const;
    virtual void SetLobbyPlayerBlock(unsigned int uPlayer, unsigned char const (&aucBlock)[336]);
    // The local player leads the wave's (or the match's) scoreboard.
    struct Leads
    {
        bool m_bMostKills = false;
        bool m_bLeastDeaths = false;
        bool m_bMostXP = false;
        bool m_bLongestShot = false;
    };
    // By default the local player of the match is the scoreboard's leader:
    // of the wave (kills, deaths, experience since the wave began) or of the
    // match (the same, and the longest shot).
    virtual Leads GetWaveLeads() const;
    virtual Leads GetMatchLeads() const;
    // The local actor's incapacitations of the wave, cleared by the call.
    virtual unsigned int TakeWaveIncapacitations() { return 0; }
    // The game mode's round number (1 and up); by default the current
    // mode's, 1 without a mode or before its first round.
    virtual unsigned int GetRoundNumber() const;
    // The scoreboard stores the wave's data (by default the match's).
    virtual void StoreWaveData();

    // The HUD's shooting-range system: a hit's score at its distance (the
    // target removed), the session's miss penalty and difficulty bonus.
    virtual void AddRangeScore(unsigned int uTarget, unsigned int uScore, float fDistance);
    virtual void SetRangeTotals(float fMissPenalty, float fDifficultyBonus);
    // The single-player statistics written online and profile slot 0 saved
    // (by default the online statistics and the save system,
    // ZT_StatTracker_OnlineStatsAnswers.cpp).
    virtual void SaveSinglePlayerStatistics();

    // The base mission's profile objective data: false without it; else
    // whether every objective is complete. By default the profile's records
    // of the base mission in the three objective categories
    // (ZT_StatTracker_ProfileObjectiveAnswers.cpp).
    virtual bool GetMissionObjectivesComplete(bool& rbAll) const;
    // The session's lowest difficulty index; -1 when none is recorded. By
    // default none: the settings' record starts at the easiest difficulty
    // and only ever moves lower, so it would hold every session at index 0.
    virtual int GetSessionLowestDifficulty() const { return -1; }
    // The local client player info's campaign summary (the 24-byte
    // record's fields but the rank and the guid): byte 0 the accuracy;
    // bytes 2-5 the kills and unseen kills, word 8 the head shots and
    // explosive kills (16 bits each, low half first), word 12 the XP, float
    // 20 the longest attack distance; unseen while the player was never
    // seen, lost health once any was lost. False without one; by default
    // the client player info of the local player object's guid
    // (ZT_PlayerInfo_LocalPlayerAnswers.cpp).
    struct CampaignSummary
    {
        unsigned char m_ucByte0 = 0;
        unsigned char m_aucBytes2[4] = {};
        unsigned int m_uWord8 = 0;
        unsigned int m_uWord12 = 0;
        float m_fFloat20 = 0.0f;
        bool m_bUnseen = false;
        bool m_bLostHealth = false;
    };
    virtual bool GetCampaignSummary(CampaignSummary& rxOut) const;
    virtual bool IsEpilogueMission() const { return false; }
    // The local player's match as the lobby scores it: his score, whether he
    // won, a team draw, holding a leader score (free-for-all), the mode's
    // end-game state, whether he left the match himself. By default the
    // local lobby player's server data, the match and its scoreboard
    // (ZT_StatTracker_MatchResultAnswers.cpp).
    struct MatchResult
    {
        int m_iScore = 0;
        bool m_bWon = false;
        bool m_bDraw = false;
        bool m_bLeaderScore = false;
        int m_iEndGameState = 0;
        bool m_bExitedManually = false;
    };
    virtual MatchResult GetMatchResult() const;
    // A single-player campaign mission of the active campaign filter
    // completed for the first time at the current difficulty.
    virtual bool IsFirstCampaignCompletionAtDifficulty() const { return false; }
    // The local player's guid: the lobby's local player's with a lobby, else
    // the local player object's; 999 without either.
    virtual unsigned int GetLocalPlayerGuid() const;
    // The local player's actor has health left (false without one).
    virtual bool IsLocalActorAlive() const;

    // Null restores the defaults.
    static void Set(ZT_StatTracker_SurvivalNeighbours* pxNeighbours);
    static ZT_StatTracker_SurvivalNeighbours& Get();
};
