#pragma once
// ZT_ServerEntity_PlayerInfo: the server half of a player's player info
// (class 0x800A), the actor controller that outlives the player's deaths and
// drives its current puppet. It holds the player's game data (slot, team,
// loadout, skills, special items, placed-explosive fuses, rivalries, enemy
// records), fills the client update (168) and create (169) messages and
// saves the player with checkpoints.
//
// Messages a client may send to a player info (die 0x804C, place explosive
// 0x8154, remove explosive 0x814E, objective marker 0x8148) are taken only
// from the player's own machine (the sender guid is this player or a player
// on its machine) and only with a payload of the expected size; others are
// dropped with a console line.
//
// Record: version 23 (see WriteToChunkStream; version 22 adds the server
// time of the puppet's last change, version 23 whether the player has
// spawned, whether it must relocate and the AI's detection values, so a
// restored checkpoint's player record is the saved one: a detection
// percentage outside 0 to 100 or a ratio outside 0 to 1 is refused); every
// older version is read by its own row. Counts in a record are checked against the bytes left; a
// record that cannot be right leaves a console line and fails the load.
//
// Threads: main thread; FillThreadedClientUpdateMessage on the worker pool.
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Messages.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"
#include "Tolva/Independent/Entity/ActorController/Tolva_ServerEntity_ActorController.h"

#include <atomic>
#include <utility>
#include <vector>

class ZT_Rivalry;
class ZT_HUD_AI_State_Manager;
class ZT_ServerEntity_PhysicalObject;
class Tolva_RecordReader;

class ZT_ServerEntity_PlayerInfo : public Tolva_ServerEntity_ActorController
{
public:
    static constexpr unsigned short kusClassID = 0x800A;
    static constexpr char const* kszClassName = "ZT_ENTITYCLASS_PLAYERINFO";
    static constexpr unsigned int kuRecordVersion = 23;
    // The server time of the last puppet change.
    float GetPuppetChangeTime() const { return m_fPuppetChangeTime; }
    void Test_SetPuppetChangeTime(float fTime) { m_fPuppetChangeTime = fTime; }
    static constexpr unsigned int kuMaxTimers = 10;
    static constexpr unsigned int kuSkills = 6;
    static constexpr float kfFuseTime = 10.0f;
    static constexpr float kfTrapCleanupDelay = 10.0f;
    static constexpr unsigned int kuHostGuid = 1000;

    static constexpr unsigned short kusMsgDie = 0x804C;
    static constexpr unsigned short kusMsgPlaceExplosive = 0x8154;
    static constexpr unsigned short kusMsgRemoveExplosive = 0x814E;
    static constexpr unsigned short kusMsgObjectiveMarker = 0x8148;
    static constexpr unsigned short kusMsgTimerAdded = 0x813F;
    static constexpr unsigned short kusMsgRequestCreate = 173;

    ZT_ServerEntity_PlayerInfo(unsigned int uGuid, bool bBot);
    ~ZT_ServerEntity_PlayerInfo() override;

    // The class-registry creator (not a bot).
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // The guid's player info, or a new one with the slot and team; the guid
    // is registered for teleports.
    static ZT_ServerEntity_PlayerInfo* Create(unsigned int uGuid, unsigned int uSlot, unsigned int uTeam, bool bBot);
    static bool IsPlayer(unsigned int uGuid);
    // The live player info of that guid, or null.
    static ZT_ServerEntity_PlayerInfo* Find(unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); }
    // Where its player stood when last asked to relocate.
    void SetLastKnownPosition(Tolva_Vector_3 const& rxPosition) { m_xLastKnownPosition = rxPosition; }
    Tolva_Vector_3 const& GetLastKnownPosition() const { return m_xLastKnownPosition; }
    // 0: 1000; n >= 1: the n-th player info that is not 1000; 999: none.
    static unsigned int GetPlayerGuidByIndex(unsigned int uIndex);
    static void ResetMultiplayerInfoForAllPlayers();

    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override
    {
        return usClassID == kusClassID || Tolva_ServerEntity_ActorController::IsBaseOrDerivativeOf(usClassID);
    }
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void MakeClientUpdateMessage() override;
    void CreateThreadedClientUpdateMessage() override;
    void FillThreadedClientUpdateMessage() override;
    bool ChangePuppetGuid(unsigned int uPuppetGuid) override;
    bool ShouldForwardMessageToPuppet(Tolva_Message const* pxMessage) const override;

    void FillUpdateData(ZT_PlayerInfo_UpdatePayload& rxPayload);
    // The same payload without touching the sniper timers (the world hash).
    void PeekUpdateData(ZT_PlayerInfo_UpdatePayload& rxPayload) const;
    void FillCreateData(ZT_PlayerInfo_CreatePayload& rxPayload);
    void MakeCreateMessage(unsigned int uMachineGuid, bool bFlagged) override;

    unsigned int GetMultiplayerTeam() const { return m_uTeam; }
    // Team-based modes move the player between the scoreboard's teams.
    void SetMultiplayerTeam(unsigned int uTeam);
    unsigned int GetPlayerSlot() const { return m_uSlot; }
    void SetPlayerSlot(unsigned int uSlot) { m_uSlot = uSlot; }
    unsigned int GetPlayerSkillForLevel(unsigned int uSkill) const { return uSkill < kuSkills ? m_aucSkills[uSkill] : 0; }
    void SetPlayerLevelSkill(unsigned int uSkill, unsigned int uLevel);
    bool AreSkillsLocked() const { return m_bSkillsLocked; }
    bool IsBot() const { return m_bBot; }
    // The puppet is a server actor with health left (false without one).
    bool IsPlayerAlive() const;
    bool HasSpawned() const { return m_bHasSpawned; }
    void SetHasSpawned(bool bSpawned) { m_bHasSpawned = bSpawned; }
    // Set when its puppet uses a healing item (sent in its update, saved).
    bool IsHealingItemUsed() const { return m_bHealingItemUsed; }
    void SetHealingItemUsed() { m_bHealingItemUsed = true; }
    bool IsReadyToSpawn() const { return m_bReadyToSpawn; }
    bool IsRespawnOffered() const { return m_bRespawnOffered; }
    // Marks the player as changing team, at the server time.
    void SetSwappingTeam();
    bool IsSwappingTeam() const { return m_bSwappingTeam; }
    void ClearSwappingTeam() { m_bSwappingTeam = false; }
    // Spawn bookkeeping the spawn system keeps: spawned at least once, the
    // last spawn joined a game in progress, the player came from a save.
    bool HasSpawnedOnce() const { return m_bSpawnedOnce; }
    void SetSpawnedOnce(bool bSpawned) { m_bSpawnedOnce = bSpawned; }
    bool IsJoinInProgress() const { return m_bJoinInProgress; }
    void SetJoinInProgress(bool bJoin) { m_bJoinInProgress = bJoin; }
    bool IsRestoredFromSave() const { return m_bRestoredFromSave; }
    void SetRestoredFromSave(bool bRestored) { m_bRestoredFromSave = bRestored; }
    float GetTeamSwapTime() const { return m_fTeamSwapTime; }
    unsigned int GetCharacterSkin() const { return m_uCharacterSkin; }
    // Seconds the puppet has been in equipment aiming state 2, and 3.
    float GetTimeAimingInState2() const { return m_fAimingState2; }
    float GetTimeAimingInState3() const { return m_fAimingState3; }
    // The detection values the AI's last-known-position record of the
    // player writes after each of its worker updates: the relocated
    // triangulation and the triangulation percentages (the second being the
    // player's detection level) and the detection ratio.
    void SetDetectionValues(int iRelocatedPercent, int iLevel, float fDetectionRatio)
    {
        m_aiDetection[0] = iRelocatedPercent;
        m_aiDetection[1] = iLevel;
        m_fDetectionFraction = fDetectionRatio;
    }
    int GetDetectionLevel() const { return m_aiDetection[1]; }
    float GetTrapCleanupDelay() const { return m_fTrapCleanupDelay; }
    unsigned int GetPriorityObjective() const { return m_uPriorityObjective; }
    float GetPlayTime() const { return m_fPlayTime; }
    void SetPlayTime(float fSeconds) { m_fPlayTime = fSeconds; }
    float GetFocusSkill() const { return m_fFocusSkill; }
    // A target-focus perk replaces it (carried by the update).
    void SetFocusSkill(float fSkill) { m_fFocusSkill = fSkill; }
    // The long-shot distance the player's settings gave, and its rank.
    void SetLongShot(float fDistance, unsigned int uRank)
    {
        m_fLongShotDistance = fDistance;
        m_uLongShotRank = uRank;
    }
    float GetLongShotDistance() const { return m_fLongShotDistance; }
    unsigned int GetLongShotRank() const { return m_uLongShotRank; }
    // The GUI movie the player is shown.
    unsigned int GetMovieID() const { return m_uMovieID; }
    void SetMovieID(unsigned int uMovie) { m_uMovieID = uMovie; }
    // The pause state the server's message handler keeps: paused, ready to
    // resume (an unpause asked for) and a pause started with a movie; the
    // client update carries them (flag bits 1, 4 and 3).
    bool IsPaused() const { return m_bPaused; }
    bool IsReadyToResume() const { return m_bReadyToResume; }
    bool IsMoviePause() const { return m_bMoviePause; }
    void SetPauseState(bool bPaused, bool bReadyToResume, bool bMoviePause)
    {
        m_bPaused = bPaused;
        m_bReadyToResume = bReadyToResume;
        m_bMoviePause = bMoviePause;
    }
    ZT_PlayerLoadout& GetLoadout() { return m_xLoadout; }

    // Placed explosives.
    unsigned int GetPlacedExplosiveTimerCount() const { return static_cast<unsigned int>(m_axTimers.size()); }
    float GetPlacedExplosiveTimerTime(unsigned int uIndex) const { return uIndex < m_axTimers.size() ? m_axTimers[uIndex].m_fTime : 0.0f; }
    ZT_SatchelTimer const* GetPlacedExplosiveTimer(unsigned int uIndex) const { return uIndex < m_axTimers.size() ? &m_axTimers[uIndex] : nullptr; }
    void UpdatePlacedExplosiveTimer();
    void OnExplosiveTimerFinished(unsigned int uIndex);

    // Lists.
    void AddSpecialItem(unsigned int uHash) { m_auSpecialItems.push_back(uHash); }
    std::vector<unsigned int> const& GetSpecialItems() const { return m_auSpecialItems; }
    bool AddUniquePlayerKilled(unsigned int uGuid);
    bool CheckAndAddWeaponsUsed(unsigned int uHash);
    std::vector<unsigned int> const& GetWeaponsUsed() const { return m_auWeaponsUsed; }

    // Enemy records.
    void RecordEnemyDamaged(unsigned int uGuid, float fAmount);
    // A match's score of the player (its experience) and kills, sent with
    // the client update.
    void SetMatchScore(unsigned int uScore, unsigned short usKills) { m_uXP = uScore; m_usKills = usKills; }
    // Scoreboard XP the player earned (the statistics' XP message).
    void AddXP(unsigned int uXP) { m_uXP += uXP; }
    unsigned int GetXP() const { return m_uXP; }
    // One processed attack's statistics: the counts are added, the longest
    // attack distance is the largest seen; iHit 1 counts a hit, 0 a miss,
    // -1 neither, and the accuracy follows hits and misses.
    void AddAttackStatistics(unsigned int uKills, unsigned int uUnseenKills, unsigned int uExplosiveKills, float fDistance,
                             unsigned int uHeadShots, int iHit);
    unsigned int GetKills() const { return m_usKills; }
    unsigned int GetUnseenKills() const { return m_usUnseenKills; }
    unsigned int GetExplosiveKills() const { return m_usExplosiveKills; }
    unsigned int GetHeadShots() const { return m_usHeadShots; }
    unsigned int GetHits() const { return m_usHits; }
    unsigned int GetMisses() const { return m_usMisses; }
    unsigned int GetAccuracy() const { return m_ucAccuracy; }
    float GetLongestAttackDistance() const { return m_fLongestAttackDistance; }
    void ResetEnemyDamaged(unsigned int uGuid);
    void RecordEnemyTagged(unsigned int uGuid);
    float GetDamageDoneToEnemy(unsigned int uGuid) const;
    bool HasEnemyEverBeenTagged(unsigned int uGuid) const;
    void RemoveEnemyData(unsigned int uGuid);

    // 1 or more erases the enemy's entry; below 1 sets it.
    void SetSniperAcquiringTimer(unsigned int uEnemyGuid, float fValue);
    unsigned int GetSniperAcquiringTimerCount() const { return static_cast<unsigned int>(m_axSniperTimers.size()); }

    // Rivalries: one per player info, this one's own included.
    void AddRivalryReferences();
    void RemoveRivalryReferences();
    void DeleteRivalryFromList(unsigned int uGuid);
    ZT_Rivalry* GetRivalry(unsigned int uGuid) const;
    // This player killed rxOther.
    void UpdateRivalries(ZT_ServerEntity_PlayerInfo& rxOther, bool& rbPayback, bool& rbPunisher);
    bool IsRivalrySettled() const { return m_bRivalrySettled; }
    // The AI's relocation messages: relocation required, and relocation
    // clear its reverse (client update flag bits 7 and 5).
    void SetRelocationRequired(bool bRequired)
    {
        m_bRelocationRequired = bRequired;
        m_bRelocationClear = !bRequired;
    }
    bool IsRelocationRequired() const { return m_bRelocationRequired; }
    bool IsRelocationClear() const { return m_bRelocationClear; }
    // Every server player info's relocation-clear flag goes (the AI system
    // does so while the Axis team holds only its last-stand goals).
    static void ClearRelocationClearForAll();
    // An AI holds this player's actor as its best threat: written by AI
    // actors' threaded updates on any worker.
    void SetTargetedByAI(bool bTargeted) { m_bTargetedByAI.store(bTargeted, std::memory_order_relaxed); }
    bool IsTargetedByAI() const { return m_bTargetedByAI.load(std::memory_order_relaxed); }

    // The player's traps go with their clients; every physical object and
    // container forgets the player as a tag owner.
    void CleanupOwnedTraps();
    void CleanupOwnedTags();

    // The game's one HUD AI state manager (ZT_ServerEntity_PlayerInfo_AIState.cpp):
    // the game core's initialisation makes it (none in adversarial
    // multiplayer games) and its shut-down frees it. Null when there is none.
    static void InitialiseAIStateManager();
    static void ShutdownAIStateManager();
    static ZT_HUD_AI_State_Manager* GetAIStateManager();
    // Forwarded to the manager when there is one: the AI's knowledge code and
    // the server actors feed it.
    static void HandleNewLKPDetectionEvent(unsigned int uCause);
    static void HandleNewLKPValidateStateChange(unsigned int uOldState, unsigned int uNewState);
    static void HandleNewLKPHUDEvent(unsigned char ucEvent);
    // A server player info's share of the manager's frame.
    static void UpdateAIStateManager(float fGameFrameTime);

    static Tolva_EntityHashTable<ZT_ServerEntity_PlayerInfo> s_xList;
    static inline bool s_bPlayerRolesSetFromSaveGame = false;
    // The focus skill's blueprints (type `Tagging`).
    static float ReadFocusSkill();

private:
    struct EnemyRecord
    {
        unsigned int m_uGuid;
        float m_fDamage;
        bool m_bTagged;
    };
    EnemyRecord* FindEnemy(unsigned int uGuid);
    EnemyRecord const* FindEnemy(unsigned int uGuid) const;
    EnemyRecord& TouchEnemy(unsigned int uGuid);
    bool IsFromOwnMachine(Tolva_Message const* pxMessage, unsigned int uPayloadSize) const;
    bool HandlePlayerMessage(Tolva_Message const* pxMessage);
    // 0x804C: a victim request of the payload's damage against the puppet.
    void RequestOwnDeath(Tolva_Message const* pxMessage);
    // Message 2: the player leaves (its flag, its place in the respawn
    // queue, the others' rivalries with it and its actor go).
    void LeaveGame();
    // The messages passed on unchanged; false for any other.
    bool RouteMessage(Tolva_Message const* pxMessage);
    void PlaceExplosive(Tolva_Message const* pxMessage);
    void RemoveExplosive(Tolva_Message const* pxMessage);
    void RemoveTimer(unsigned int uIndex);
    void SendTimerMessage(unsigned short usMsgID, void const* pData, unsigned int uSize);
    bool ReadRecordBody(Tolva_RecordReader& rxIn, unsigned int uVersion);
    bool ReadLists(Tolva_RecordReader& rxIn, unsigned int uVersion);
    bool ReadStatistics(Tolva_RecordReader& rxIn, unsigned int uVersion);
    // Version 22: the puppet change time (finite and not negative).
    bool ReadPuppetChangeTime(Tolva_RecordReader& rxIn, unsigned int uVersion);
    bool ReadSpawnAndDetection(Tolva_RecordReader& rxIn, unsigned int uVersion);
    void EmptySniperTimersWhenSpent();
    // After a record is read: the overwatch host's saved role, and whether
    // the saved player is still in the game.
    void WriteSavedSlotToLobby() const;
    bool IsSavedPlayerInGame() const;
    // Update's steps: the respawn queue's answer, the aiming timers and play
    // time, the adversarial trap clean-up.
    void UpdateReadyToSpawn(ZT_ServerEntity_PhysicalObject const* pxPuppet);
    void UpdateAimingTimers(float fStep);
    void UpdateTrapCleanup(ZT_ServerEntity_PhysicalObject const* pxPuppet, float fStep);
    // ChangePuppetGuid's: the new puppet's skin, the respawn queue left.
    unsigned int ChooseCharacterSkin() const;
    void LeaveRespawnQueueAfterSpawn();

    ZT_PlayerLoadout m_xLoadout;
    std::vector<ZT_SatchelTimer> m_axTimers;
    std::vector<unsigned int> m_auUniquePlayersKilled;
    std::vector<unsigned int> m_auSpecialItems;
    std::vector<unsigned int> m_auWeaponsUsed;
    std::vector<EnemyRecord> m_axEnemies;
    std::vector<std::pair<unsigned int, float>> m_axSniperTimers;
    ZT_Rivalry* m_pxRivalries = nullptr;
    Tolva_Vector_3 m_xLastKnownPosition;
    unsigned int m_uTeam = 2;
    unsigned int m_uSlot = 0;
    unsigned int m_uXP = 0;
    unsigned int m_uMovieID = 0;
    unsigned int m_uCharacterSkin = 0;
    unsigned int m_uPriorityObjective = 999;
    int m_aiDetection[2] = {};
    float m_fDetectionFraction = 0.0f;
    float m_fLongestAttackDistance = 0.0f;
    float m_fHealthLost = 0.0f;
    float m_fPlayTime = 0.0f;
    float m_fFocusSkill = 1.0f;
    float m_fPuppetChangeTime = 0.0f;
    float m_fTrapCleanupDelay = 0.0f;
    float m_fAimingState2 = 0.0f;
    float m_fAimingState3 = 0.0f;
    float m_fTeamSwapTime = -1.0f;
    float m_fLongShotDistance = 0.0f;
    unsigned int m_uLongShotRank = 0;
    unsigned short m_usHits = 0, m_usMisses = 0, m_usKills = 0, m_usUnseenKills = 0, m_usHeadShots = 0, m_usExplosiveKills = 0;
    unsigned char m_ucAccuracy = 0;
    unsigned char m_aucSkills[kuSkills] = {};
    bool m_bBot = false;
    bool m_bReadyToSpawn = true;
    bool m_bSpawnedOnce = false;
    bool m_bHasSpawned = false;
    bool m_bSeen = false;
    bool m_bHealingItemUsed = false;
    bool m_bRelocationClear = false;
    bool m_bRelocationRequired = false;
    bool m_bSkillsLocked = false;
    bool m_bRivalrySettled = false;
    bool m_bRespawnOffered = false;
    bool m_bSwappingTeam = false;
    bool m_bJoinInProgress = false;
    bool m_bPaused = false;
    bool m_bReadyToResume = false;
    bool m_bMoviePause = false;
    bool m_bRestoredFromSave = false;
    std::atomic<bool> m_bTargetedByAI{false};
};
