#pragma once
// ZT_ClientEntity_PlayerInfo: the client half of a player info (class
// 0x800A), the mirror of what clients need of a player, from the create
// message (169) and the replicated client update (168).
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Messages.h"
#include "Tolva/Independent/Entity/ActorController/Tolva_ServerEntity_ActorController.h"

#include <vector>

class ZT_ClientEntity_PlayerInfo : public Tolva_ClientEntity_ActorController
{
public:
    static constexpr unsigned short kusClassID = 0x800A;
    static constexpr unsigned int kuMaxTimers = 10;
    static constexpr unsigned int kuNameChars = ZT_PlayerInfo_CreatePayload::kuNameChars;
    static constexpr float kfMaxTimerLength = 10.0f;
    static constexpr float kfSameTime = 0.001f;
    static constexpr unsigned int kuSniperSting = 0x8ACF523Fu;

    explicit ZT_ClientEntity_PlayerInfo(unsigned int uGuid);
    ~ZT_ClientEntity_PlayerInfo() override;

    // The create message's guid; null for no message (or a short one).
    static ZT_ClientEntity_PlayerInfo* Create(Tolva_Message const* pxMessage);
    // 1000: 0; 999: -1; else its place in table order, -1 when absent.
    static int GetPlayerIndexByGuid(unsigned int uGuid);

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    // Remembers the old puppet; the local player follows the new one. The
    // new puppet is taken only when its client actor exists and is no ragdoll.
    void ChangePuppetGuid(unsigned int uPuppetGuid) override;
    unsigned int GetPreviousPuppetGuid() const { return m_uPreviousPuppet; }

    // Ignored when older than the last one taken (within 0.001 is not older).
    void ProcessClientUpdate(ZT_PlayerInfo_UpdatePayload const& rxUpdate, float fTime);
    void ProcessClientCreate(ZT_PlayerInfo_CreatePayload const& rxCreate, float fTime);

    unsigned int GetMultiplayerTeam() const { return m_uTeam; }
    void SetMultiplayerTeam(unsigned int uTeam) { m_uTeam = uTeam; }
    unsigned int GetPlayerSlot() const { return m_uSlot; }
    void SetPlayerSlot(unsigned int uSlot) { m_uSlot = uSlot; }
    // The tagging blueprints' focus skill until the server's first update.
    float GetFocusSkill() const { return m_xUpdate.m_fFocusSkill; }
    // The puppet actor's target-focus perk recomputes it.
    void SetFocusSkill(float fSkill) { m_xUpdate.m_fFocusSkill = fSkill; }
    unsigned int GetPlayerSkillForLevel(unsigned int uSkill) const { return uSkill < 6 ? m_aucSkills[uSkill] : 0; }
    void SetPlayerLevelSkill(unsigned int uSkill, unsigned int uLevel)
    {
        if (uSkill < 6)
            m_aucSkills[uSkill] = static_cast<unsigned char>(uLevel);
    }
    // The player's pause. In the games the server pauses (single player
    // outside the adversarial modes, with no co-op client) its update
    // carries the flag; elsewhere the local player records its own
    // (ZT_Player::SendPlayerPausedMessage). A change reaches the game core:
    // the local player's pauses the game only where the server carries it.
    bool IsPaused() const { return m_bPaused; }
    void SetPaused(bool bPaused);
    static bool IsPauseFromServer();
    bool HasSpawned() const { return m_bHasSpawned; }
    // The puppet's client actor is marked as spawned.
    void SetPlayerHasSpawned(bool bSpawned);
    // Marks the player as changing team, at the server time.
    void SetSwappingTeam();
    bool IsSwappingTeam() const { return m_bSwappingTeam; }
    bool IsTeamChangeSeen() const { return m_bTeamChangeSeen; }
    float GetTeamSwapTime() const { return m_fTeamSwapTime; }
    // The multiplayer game's team-change request leaves a spawn request
    // that the team change sends.
    void SetPendingSpawnRequest(bool bPending) { m_bPendingSpawnRequest = bPending; }
    bool IsSpawnRequestPending() const { return m_bPendingSpawnRequest; }
    // The two rivalry marks of rivalry updates: 0, this player started a
    // rivalry against the local player; 1, the local player started one
    // against this player. Other indices are ignored and read as clear.
    void SetRivalryFlag(unsigned int uFlag, bool bSet)
    {
        if (uFlag < 2)
            m_abRivalryFlags[uFlag] = bSet;
    }
    bool GetRivalryFlag(unsigned int uFlag) const { return uFlag < 2 && m_abRivalryFlags[uFlag]; }
    bool IsCreated() const { return m_bCreated; }
    unsigned int GetPriorityObjective() const { return m_uPriorityObjective; }
    void SetPriorityObjective(unsigned int uObjective) { m_uPriorityObjective = uObjective; }
    // At most 33 characters; the name always ends in a NUL.
    void InitialisePlayerData(wchar_t const* wszName);
    wchar_t const* GetName() const { return m_awcName; }
    ZT_PlayerInfo_UpdatePayload const& GetLastUpdate() const { return m_xUpdate; }
    // The server half's healing-item-used flag, as its last update carried it.
    bool HasUsedHealingItem() const { return (m_xUpdate.m_uFlags & ZT_Message_PlayerInfo_ClientUpdate::FLAG_HEALING_ITEM_USED) != 0; }
    // The enemy's triangulation of this player, as the last update carried
    // the server's detection values: the last known position's (relocated)
    // percentage, the player's own percentage (the detection level) and the
    // located value (the detection ratio, 1 when located).
    int GetLKPTriangulationPercentage() const { return m_xUpdate.m_iDetectionFirst; }
    int GetPlayerTriangulationPercentage() const { return m_xUpdate.m_iDetectionLevel; }
    float GetLocatedValue() const { return m_xUpdate.m_fDetectionFraction; }
    bool IsDetectionReached100() const { return m_bDetectionReached100; }
    bool IsDetectionComplete() const { return m_bDetectionComplete; }

    // Timer list (room for 10; a timer aimed at 999 is ignored).
    void AddPlacedExplosiveTimer(ZT_SatchelTimer const& rxTimer);
    unsigned int GetPlacedExplosiveTimerCount() const { return static_cast<unsigned int>(m_axTimers.size()); }
    float GetPlacedExplosiveTimer(unsigned int uIndex) const { return uIndex < m_axTimers.size() ? m_axTimers[uIndex].m_fTime : 0.0f; }
    unsigned int GetGuidToReceiveExplodeMessage(unsigned int uIndex) const
    {
        return uIndex < m_axTimers.size() ? m_axTimers[uIndex].m_uTarget : 999u;
    }
    Tolva_Vector_3 GetSatchelChargeMarkerPosition(unsigned int uIndex) const
    {
        return uIndex < m_axTimers.size() ? m_axTimers[uIndex].m_xPosition : Tolva_Vector_3();
    }
    static float GetMaximumPlacedExplosiveTimerLength() { return kfMaxTimerLength; }
    void UpdatePlacedExplosiveTimer();

    // The local player only: the sting at the actor, for the acquiring
    // sniper, when both the actor and the event exist.
    void PlaySniperAudioSting(unsigned int uActorGuid);

    // Ignores a hash already present.
    void AddSpecialItem(unsigned int uHash, bool bNotify);
    std::vector<unsigned int> const& GetSpecialItems() const { return m_auSpecialItems; }

    static Tolva_EntityHashTable<ZT_ClientEntity_PlayerInfo> s_xList;

    // The payload of the last shooting-range loadout request (0x8080).
    unsigned int GetShootingRangeLoadout() const { return m_uShootingRangeLoadout; }

private:
    void RemoveTimerByID(unsigned int uID);
    // Update's team-based step: the swap settled, the lobby's team followed.
    void UpdateTeamChange();
    void FollowLobbyTeam(unsigned int uTeam);
    // ChangePuppetGuid's hand-over of the client actors.
    void ReleasePuppet(unsigned int uOld, unsigned int uNew);
    void TakePuppet(unsigned int uNew);
    // The local player's messages: profile progress and statistics, HUD and
    // front end; false for another identifier (or a payload cut short).
    bool HandleLocalPlayerMessage(Tolva_Message const* pxMessage);
    bool HandleProgressMessage(Tolva_Message const* pxMessage);
    bool HandleHUDMessage(Tolva_Message const* pxMessage);
    // The local player's statistics of a fuse run out on the target.
    void RecordExplosiveGoneOff(unsigned int uTarget);

    ZT_PlayerInfo_UpdatePayload m_xUpdate;
    std::vector<ZT_SatchelTimer> m_axTimers;
    std::vector<unsigned int> m_auSpecialItems;
    wchar_t m_awcName[kuNameChars + 1] = {};
    unsigned int m_uTeam = 2;
    unsigned int m_uSlot = 0;
    unsigned int m_uPriorityObjective = 999;
    unsigned int m_uPreviousPuppet = 999;
    unsigned int m_uShootingRangeLoadout = 0;
    float m_fLastPuppetChangeTime = -1.0f;
    float m_fTeamSwapTime = -1.0f;
    unsigned char m_aucSkills[6] = {};
    bool m_bCreated = false;
    bool m_bHasSpawned = false;
    bool m_bPaused = false;
    bool m_bRelocationRequired = false;
    bool m_bSwappingTeam = false;
    bool m_bTeamChangeSeen = false;
    bool m_bPendingSpawnRequest = false;
    bool m_bDetectionReached100 = false;
    bool m_bDetectionComplete = false;
    bool m_abRivalryFlags[2] = {};
};
