#pragma once
// ZT_SpawnSystem: puts player characters into the level on the server. It
// makes a player's actor at a chosen start point (or a given place),
// respawns and revives every player and answers the spawn messages:
//
//   0x8098 spawn player        target player-info guid, 1 byte respawn flag
//   0x8099 respawn all players 1 byte respawn flag
//   0x809A revive player       target the player's actor (sent, not handled here)
//   0x809B revive all players  no payload
//   0x809C player has spawned  target player-info guid
//
// A message from another machine acts only for a player of that machine
// (0x8098, 0x809C), and the all-player forms (0x8099, 0x809B) only when they
// were made in this process (the server's own game flow); anything else is
// consumed without effect. A message without its payload byte is consumed.
//
// Start points are chosen by player slot in single player, by a small score
// in co-operative games and by the full start-point scoring in adversarial
// games (ZT_SpawnSystem_Scoring.cpp, ZT_StartPointInfo). Without start-point
// entities the level environment's start list stands in, and without that
// the default start (0, -0.2, 0), facing along the identity.
//
// The per-frame presentation update turns the local player's spawn handler
// into the "Player." console variables the HUD reads.
//
// Everything that makes or changes an actor acts only on the server.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Tolva_Blueprint;
class Tolva_Message;
class ZT_ServerEntity_Actor;
class ZT_ServerEntity_PlayerInfo;

// One candidate start point of a spawn choice. Values 0-2 are bonuses,
// 3-10 penalties: 0 same team (or own slot), 1 own flag, 2 snuff-box ring,
// 3 occupied, 4 enemy proximity, 5 enemy facing, 6 trap, 7 previous start,
// 8 death position, 9 enemy flag, 10 snuff box.
struct ZT_StartPointInfo
{
    enum Value : unsigned int
    {
        SAME_TEAM = 0,
        OWN_FLAG = 1,
        SNUFF_RING = 2,
        OCCUPIED = 3,
        ENEMY_PROXIMITY = 4,
        ENEMY_FACING = 5,
        TRAP = 6,
        PREVIOUS_START = 7,
        DEATH_POSITION = 8,
        ENEMY_FLAG = 9,
        SNUFF_PENALTY = 10,
        VALUE_COUNT = 11,
    };
    float afValues[VALUE_COUNT] = {};
    float afPosition[3] = {};
    int iIndex = 0;

    // Bonuses minus penalties, summed in value order.
    float GetScore() const;
    Tolva_Vector_3 GetPosition() const { return Tolva_Vector_3(afPosition[0], afPosition[1], afPosition[2]); }
    // qsort order: the higher score first (-1), 0 when equal.
    static int Compare(void const* pA, void const* pB);
};

// The spawn score blueprint's values (type "SpawnScore"); each missing
// parameter (or a missing blueprint) keeps its default.
struct ZT_SpawnScoreParams
{
    float fOccupiedDistance = 0.4f;
    float fOccupiedPenalty = 999.0f;
    float fEnemyVicinityPenalty = 75.0f;
    float fEnemyVicinityDistance = 100.0f;
    float fEnemyFacingPenalty = 75.0f;
    float fEnemyFacingAngle = 37.5f;
    float fTrapVicinityDistance = 9.0f;
    float fTrapVicinityPenalty = 500.0f;
    float fSameTeamDistance = 50.0f;
    float fSameTeamBonus = 50.0f;
    float fSameTeamTooCloseDistance = 10.0f;
    float fSameTeamTooClosePenalty = 20.0f;
    float fPreviousStartDistance = 20.0f;
    float fPreviousStartPenalty = 50.0f;
    float fDeathPositionDistance = 20.0f;
    float fDeathPositionPenalty = 50.0f;
    bool bAlwaysApplyOwnFlagBonus = true;
    float fOwnFlagExclusionDistance = 20.0f;
    float fOwnFlagDistance = 150.0f;
    float fOwnFlagBonus = 150.0f;
    float fEnemyFlagDistance = 300.0f;
    float fEnemyFlagPenalty = 100.0f;
    float fOwnFlagExclusionPenalty = 999.0f;
    float fSnuffBoxInnerDistance = 95.0f;
    float fSnuffBoxOuterDistance = 125.0f;
    float fSnuffBoxRingBonus = 150.0f;
    float fSnuffBoxPenalty = 150.0f;
    float fSnuffBoxFalloffDistance = 50.0f;

    void Load(Tolva_Blueprint const* pxBlueprint);
};

// A living actor near the start points, gathered once per choice from the
// server player infos: counted when it exists, is not the spawning player's
// and has health above 0.
struct ZT_SpawnCandidateActor
{
    unsigned int uGuid = 999;
    unsigned int uTeam = 2;
    Tolva_Vector_3 xPosition;
    // Normalised when gathered (a zero-length aim stays zero).
    Tolva_Vector_3 xAimDirection;
    // Actor flag bit 2: skipped by the occupied and same-team terms.
    bool bSkipFriendlyTerms = false;
};

// What one choice knows of the situation around the start points.
struct ZT_SpawnScoreContext
{
    ZT_SpawnScoreParams xParams;
    std::vector<ZT_SpawnCandidateActor> axActors;
    unsigned int uMode = 0;
    unsigned int uTeam = 2;
    bool bTeamBased = false;
    bool bAdversarial = false;
    // The spawning player's actor: its stored spawn position and where it is now.
    bool bHasOwnActor = false;
    Tolva_Vector_3 xOwnSpawnPosition;
    Tolva_Vector_3 xOwnPosition;
    // The mode's two flag start positions (flag modes) and whether the
    // player's own flag shows itself at base.
    bool bFlagMode = false;
    bool bTouchTheFlag = false;
    Tolva_Vector_3 axFlagPositions[2];
    bool bOwnFlagVisibleAtBase = false;
    // The first active snuff-box spawner (Snuff Box mode).
    unsigned int uSnuffBoxGuid = 999;
    Tolva_Vector_3 xSnuffBoxCentre;
};

class ZT_SpawnSystem
{
public:
    static constexpr unsigned short kusMsgSpawnPlayer = 0x8098;
    static constexpr unsigned short kusMsgRespawnAllPlayers = 0x8099;
    static constexpr unsigned short kusMsgRevivePlayer = 0x809A;
    static constexpr unsigned short kusMsgReviveAllPlayers = 0x809B;
    static constexpr unsigned short kusMsgPlayerHasSpawned = 0x809C;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuBestOf = 5;
    static constexpr float kfCoopOwnSlotBonus = 500.0f;
    static constexpr unsigned int kuStartPointType = Tolva_GetHashID("StartPoint");
    static constexpr unsigned int kuStartPointBase = Tolva_GetHashID("Base");
    static constexpr unsigned int kuSpawnScoreType = Tolva_GetHashID("SpawnScore");
    static constexpr unsigned int kuPlayerAMPBlueprint = Tolva_GetHashID("Player_AMP");
    // The blueprint type of the characters a player may choose (its
    // "ActorBP" parameter names the actor blueprint).
    static constexpr unsigned int kuCharacterBlueprintType = 0xD26329EFu;

    // -- The server's work ------------------------------------------------
    static bool SpawnPlayer(unsigned int uInfoGuid, bool bRespawn, bool bJoinInProgress, Tolva_Vector_3 const& xPosition,
                            Tolva_Matrix_3x3 const& xOrientation);
    static bool RespawnAllPlayers(bool bRespawn);
    // The guid of the engine lobby's player that reports itself host; 999
    // without a lobby or host (ZT_SpawnSystem_HandRule.cpp).
    static unsigned int GetLobbyHostGuid();
    // A new actor's hands: for a joiner, or in campaign co-op for a player
    // not restored from a save who is not the lobby host, the first other
    // player's actor decides: empty hands outside a traversal keep the new
    // actor's hands, anything else (or no other actor) switches them to
    // inventory slot 0.
    static void ApplyHandRule(ZT_ServerEntity_PlayerInfo const& rxInfo, ZT_ServerEntity_Actor& rxActor, bool bJoinInProgress);
    static int ReviveAllPlayers();
    static int RevivePlayer(unsigned int uInfoGuid);
    static void SetPlayerHasSpawned(unsigned int uInfoGuid);
    static bool MessageHandler(Tolva_Message const* pxMessage);

    // -- Start points -------------------------------------------------------
    // -1 without start points; the first start point of the slot (counting
    // every one in list order), else 0.
    static int ChooseStartPointPlayerSlot(unsigned int uSlot);
    static int ChooseStartPointCoop(ZT_ServerEntity_PlayerInfo const* pxInfo, unsigned int uCount);
    static int ChooseStartPointAMP(ZT_ServerEntity_PlayerInfo const* pxInfo, unsigned int uCount);
    static unsigned int GetActorBPForPlayer(unsigned int uSlot);
    static Tolva_Blueprint const* GetScoreBPForLevel();
    // The index-th active start point's placement; the environment's start
    // list, then (0, -0.2, 0) and the identity when there is none.
    static Tolva_Vector_3 GetStartPosition(unsigned int uIndex);
    static Tolva_Matrix_3x3 GetStartOrientation(unsigned int uIndex);

    // -- Scoring (ZT_SpawnSystem_Scoring.cpp) --------------------------------
    static void CollectValidStartPoints(ZT_StartPointInfo* paxRecords, unsigned int& ruCount, unsigned int uTeam);
    // The choice's context for the player (its actor excluded from every term).
    static void GatherScoreContext(ZT_ServerEntity_PlayerInfo const* pxInfo, ZT_SpawnScoreContext& rxContext);
    // Every term of one record, then the best-five pick over uKept sorted records.
    static void ScoreRecord(ZT_StartPointInfo& rxRecord, ZT_SpawnScoreContext const& rxContext);
    static int PickFromBest(ZT_StartPointInfo* paxRecords, unsigned int uKept);
    static float GetOccupiedPenalty(ZT_StartPointInfo const& rxRecord, ZT_SpawnScoreContext const& rxContext);
    static void GetPlayerVicinityPenalty(ZT_StartPointInfo const& rxRecord, ZT_SpawnScoreContext const& rxContext,
                                         float& rfProximity, float& rfFacing);
    static float GetTrapVicinityPenalty(ZT_StartPointInfo const& rxRecord, ZT_SpawnScoreContext const& rxContext);
    static float GetSameTeamBonus(ZT_StartPointInfo const& rxRecord, ZT_SpawnScoreContext const& rxContext);
    static float GetPreviousStartPenalty(ZT_StartPointInfo const& rxRecord, ZT_SpawnScoreContext const& rxContext);
    static float GetDeathPositionStartPenalty(ZT_StartPointInfo const& rxRecord, ZT_SpawnScoreContext const& rxContext);
    static void GetFlagModifiers(ZT_StartPointInfo const& rxRecord, ZT_SpawnScoreContext const& rxContext, float& rfOwnBonus,
                                 float& rfEnemyPenalty);
    static unsigned int GetSnuffBoxModifiers(ZT_StartPointInfo const& rxRecord, ZT_SpawnScoreContext const& rxContext,
                                             float& rfRingBonus, float& rfPenalty);
    static bool IsNearTrap(Tolva_Vector_3 const& xPosition, float fSquaredDistance);
    // The match's round, counted from 0, that side swapping rotates start
    // teams by. Until the match flow counts rounds it is whatever was set.
    static unsigned int GetRoundNumber() { return s_uRoundNumber; }
    static void SetRoundNumber(unsigned int uRound) { s_uRoundNumber = uRound; }

    // -- Messages -------------------------------------------------------------
    static bool SendSpawnPlayerMessage(unsigned int uInfoGuid, bool bUnused, bool bRespawn, bool bGuaranteed);
    static bool SendRespawnAllPlayersMessage(bool bRespawn);
    static bool SendRevivePlayerMessage(unsigned int uInfoGuid);
    static bool SendReviveAllPlayersMessage();
    static bool SendPlayerHasSpawnedMessage(unsigned int uInfoGuid);

    // -- Presentation -------------------------------------------------------
    static void Update();
    static void AddConsoleCmdsAndVars();
    static void RemoveConsoleCmdsAndVars();
    static void DebugRender() {}

    static void Test_Reset();

    static inline bool s_bDisplayRespawnMessage = false;
    static inline bool s_bDisplayRespawnTimer = false;
    static inline unsigned int s_uRespawnTimerDisplayTime = 0;
    static inline bool s_bDisplaySpectatorPrompt = false;
    static inline bool s_bIsAwaitingSpawn = false;
    static inline bool s_bDisplayForceSpawnTimer = false;
    static inline unsigned int s_uForceSpawnCountdownDisplay = 0;
    static inline float s_fJustSpawnedTime = 0.0f;
    static inline float s_fSpawnLifeTime = 0.0f;
    static inline bool s_bFirstTimeIntoGame = false;

private:
    static inline unsigned int s_uRoundNumber = 0;
    static bool IsServer();
    static bool IsSenderAllowedFor(Tolva_Message const& rxMessage, unsigned int uInfoGuid);
    static void ChoosePlace(ZT_ServerEntity_PlayerInfo const& rxInfo, unsigned int uNewActor, bool bJoinInProgress,
                            Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation, int& riStartIndex);
    static bool SendSimple(unsigned short usMsgID, unsigned int uTargetGuid, unsigned char const* pucPayload,
                           unsigned int uSize, bool bFlag);
};
