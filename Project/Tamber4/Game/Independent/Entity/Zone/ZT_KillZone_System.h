#pragma once
// ZT_KillZone_System: runs every kill zone of a multiplayer level once a
// frame (step "ZT Kill Zones") and publishes their state for the HUD.
//
// On the server every active zone lists the players inside, notices who
// came and went, runs its timer and sends the activated (kind 0) and timed
// out (kind 1) general message 0x80FD; a client gathers the same state from
// its client zones. The published values (zone activated, its remaining
// time and infinite flag, the local player inside an active zone) are the
// last qualifying zone's, all clear when none qualifies, and are bound to
// the "ZT.Multiplayer.KillZone." console names. Nothing runs once the
// end-of-game message has arrived.
//
// It also keeps the multiplayer zones' scoring values (team scores, the
// zone letters A to Z, zone groups), which only its own operations write
// and its reset clears. The game core initialises it and resets it at its
// shut-down.
//
// Threads: main thread only.
#include <cstdint>
#include <map>
#include <vector>

class Tolva_Message;

class ZT_KillZone_System
{
public:
    static constexpr unsigned int kuTeams = 2;
    static constexpr unsigned int kuZoneNames = 26;

    struct Scoring
    {
        float afTeamScore[kuTeams] = {};
        float afTeamSentScore[kuTeams] = {};
        float afAccumulatedZoneScoreSinceRespawn[kuTeams] = {};
        float fCurrentTimeTillZoneRespawn = 0.0f;
        float fNextScoreTickUpdateTime = 0.0f;
        float fZoneGroupActiveTime = 0.0f;
        float fCurrentScoreUpdateDelta = 0.0f;
        float fMajorityDominationCurrentScore = 0.0f;
        bool abZoneNameUsed[kuZoneNames] = {};
        std::map<uint32_t, std::vector<uint32_t>> xZoneGroups;
        std::vector<uint32_t> xZoneGroupShuffledArray;
        // Tuning.
        float fCurrentTimeTillTotalDominationAchieved = 5.0f;
        float fTimeTillTotalDominationAchieved = 5.0f;
        float fMaxScoreUpdateDelta = 5.0f;
        float fScoreBonusForTotalDomination = 100.0f;
        bool bTempUseDVSRespawnValueOverride = true;
        float fTempDVSVarToSetRespawnTime = 10.0f;
    };

    static void Initialise() { Reset(); }
    static void Reset();
    static void ResetAllZones();
    static void Update();
    static void UpdateClientSide();

    static void CheckPlayerKilledInZone(unsigned int uActorGuid);
    static bool IsPlayerInActiveZone(unsigned int uActorGuid);
    static bool IsPlayerInActiveZoneClient(unsigned int uActorGuid);
    static bool IsAnyZoneActiveClient();
    static bool IsAnyZoneActive();
    static unsigned int GetNumActiveZones();
    static void SendKillZoneActivatedMessage(unsigned int uPlayerGuid, float fTime);
    static void SendKillZoneTimeoutMessage(unsigned int uPlayerGuid);
    // A received 0x80FD: checked, then handed to the HUD. False (a console
    // line) when it is refused.
    static bool HandleGeneralMessage(Tolva_Message const& rxMessage);

    static void AddCommands();
    static void AddConsoleVars();
    static void RemoveCommandsAndVars();
    static bool Cmd_KillZoneTimeRemaining(bool bHelp);

    // The published values.
    static bool IsKillZoneActive();
    static bool IsLocalPlayerInZone();
    static bool IsInfiniteLifeTime();
    static float GetTimeRemaining();

    // Scoring.
    static Scoring const& GetScoring();
    static float GetRespawnDelay();
    static void IncTeamScore(int iTeam, float fAmount);
    static void DeclareTeamWinner(unsigned int uTeam);
    // The next free letter of A to Y; Z once they are all taken.
    static char GetZoneName();
    static float GetCaptureTimeMultiplier(unsigned int uCount);
};
