#pragma once
// ZT_Actor_HUDEventDisplays: the event-driven displays of the player HUD
// and the indicating operations. Equipment, actors and level entities start
// and end the live handler's fuse and action indicators here; the message
// handlers pass kill-zone and rivalry messages, relocation notices and the
// killer of the player; the actor's stance checks set the stance icons.
// Every operation that needs the handler acts on the live one and does
// nothing without it.
//
//   ZT_Actor_HUDEventDisplays::StartIndicating(uCategory, fDuration, fDelay, true);
//   ZT_Actor_HUDEventDisplays::HandleKillZoneMessage(&xMessage);
//
// The two message payloads are outside bytes: a short payload or a
// non-finite time is dropped with a console line. What the displays tell
// other systems (notifications, sounds, statistics) goes through
// ZT_HUD_EventNeighbours. Threads: main thread.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Indicator.h"

class Tolva_Message;
struct ZT_Message_Incoming_Wave_Description;

class ZT_HUD_EventNeighbours
{
public:
    virtual ~ZT_HUD_EventNeighbours() = default;
    static ZT_HUD_EventNeighbours& Get();
    // Null restores the default.
    static void Set(ZT_HUD_EventNeighbours* pxNeighbours);

    virtual bool IsSurvival();
    virtual bool IsFlagBasedMode();
    virtual bool IsSinglePlayer();
    virtual unsigned int GetLocalPlayerGuid();
    // The current mode's wave number (0 without a mode; ZT_HUD_WaveAnswers.cpp).
    virtual int GetWaveNumber();
    // Unpositioned, through the sound event system (ZT_HUD_EventPromptAnswers.cpp).
    virtual void PlaySound(unsigned int uEvent);
    // By default counted once by the statistics (ZT_HUD_StatisticsAnswers.cpp).
    virtual void RaiseStatisticsEvent(unsigned int uEvent);
    // The AMP and rivalry policies (ZT_HUD_EventNoticeAnswers.cpp by default).
    virtual void QueueAMPNotification(unsigned int uBlueprint, unsigned int uGuid, float fValue);
    virtual void QueueAMPTextNotification(unsigned int uBlueprint, wchar_t const* wszTitle, wchar_t const* wszText1,
                                          wchar_t const* wszText2);
    virtual void QueueRivalryNotification(unsigned int uBlueprint);
    // A player's name, cut to the capacity and terminated (false without its
    // player info). By default the client player infos (ZT_HUD_PlayerNameAnswers.cpp).
    virtual bool GetPlayerName(unsigned int uPlayerGuid, wchar_t* wszName, unsigned int uCapacity);
    // Sets a player info's first or second rivalry flag (by default the
    // client player info's, ZT_HUD_RivalryAnswers.cpp; none without one).
    virtual void SetRivalryFlag(unsigned int uPlayerGuid, unsigned int uFlag, bool bSet);
    // A "Menu" page string (null when there is none).
    virtual wchar_t const* GetMenuString(unsigned int uStringHash);
    // The difficulty's move-prompt and context move-prompt switches; the
    // prompt goes to the action-prompt policy (ZT_HUD_EventPromptAnswers.cpp).
    virtual bool AreMovePromptsOn();
    virtual bool IsSecondMovePromptOn();
    virtual void QueueActionPrompt(unsigned int uMove, unsigned int uArgument, bool bValidate);
    // The killer's facts: its player's name, the lobby's rank and rank
    // hashes, the weapon's image, name and class.
    struct KillerFacts
    {
        bool bHasPlayerInfo = false;
        wchar_t awcName[33] = {};
        bool bInLobby = false;
        unsigned int uRank = 0;
        unsigned int uRankNameHash = 0;
        unsigned int uRankSmallIconHash = 0;
        bool bWeaponKnown = false;
        unsigned int uWeaponImageHash = 0;
        unsigned int uWeaponNameStringHash = 0;
        unsigned int uWeaponClass = 0;
    };
    // The flag pickup of a guid: its team (bits 6-8 of its flag word) and
    // its carrier.
    struct FlagFacts
    {
        unsigned int uTeam = 0;
        unsigned int uCarrierGuid = 999;
        bool bCarrierHasPlayerInfo = false;
    };
    // By default the client pickups and player infos (ZT_HUD_FlagAnswers.cpp).
    virtual bool GetFlag(unsigned int uGuid, FlagFacts& rxFlag);
    // The local player's team (false without its client player info).
    virtual bool GetLocalTeam(unsigned int& ruTeam);
    // A player's team (false without its player info), whether its actor
    // exists and has state flag 14 (carrying the flag).
    virtual bool GetPlayerTeam(unsigned int uGuid, unsigned int& ruTeam, bool& rbActor, bool& rbCarrying);
    virtual unsigned int GetGameMode();
    // Statistics event and the experience it awarded, added with reward type 10.
    virtual void AwardFlagExperience(unsigned int uEvent);
    // The current game mode's flag-base effects stop.
    virtual void StopAllFlagBasePFX();
    // The current game mode's remaining-enemy count and its total for the
    // wave; the remaining count alone (ZT_HUD_ModeAnswers.cpp by default).
    virtual void SetModeEnemyCounts(int iRemaining, int iWaveTotal);
    virtual void SetModeEnemiesRemaining(int iRemaining);
    // The tagging system's automatic-tag delay restarts and its
    // tag-all-hostiles permissions clear.
    virtual void RestartAutomaticTagging();
    // The local player's tagging system (if any) removes all its tags.
    virtual void RemoveLocalPlayersTags();
    // Incapacitation: the game is a campaign co-operative game with a client
    // (the game settings' by default).
    virtual bool IsCampaignCOOPWithClient();
    // The other players' actors (at most uMax written; the count is
    // returned). By default the client actors of the client player infos
    // other than the local player's (ZT_HUD_IncapacitationAnswers.cpp).
    struct PartnerFacts
    {
        float fHealth = 0.0f;
        bool bIncapacitated = false;
    };
    virtual unsigned int GetPartners(PartnerFacts* pxOut, unsigned int uMax);
    // The local actor's incapacitation and resuscitation: by default the
    // client actor of the guid (false, the facts untouched, without one).
    struct LocalFacts
    {
        bool bIncapacitated = false;
        float fHealth = 100.0f;
        bool bResuscitating = false; // state flag 20
        unsigned int uResuscitationPartner = 999;
        bool bPartnerFound = false;
        float fOwnResuscitationDuration = 0.0f;
        float fPartnerResuscitationDuration = 0.0f;
        float fBleedoutDuration = 0.0f; // the player value (the AI value for AI actors)
        float fBleedoutElapsed = 0.0f;
    };
    virtual bool GetLocalFacts(unsigned int uActorGuid, LocalFacts& rxOut);
    // The tutorial triggers and the warning policy (ZT_HUD_EventPromptAnswers.cpp).
    virtual void RequestTutorial(unsigned int uTutorial, bool bSecondShowing, bool bInstant);
    virtual void QueueWarning(unsigned int uId, bool bResetIfQueued);
    virtual void RemoveWarning(unsigned int uId);
    // A looping sound (-1 when none plays) and its stop, which leaves the
    // handle -1.
    virtual int PlayLoopSound(unsigned int uEvent);
    virtual void StopSound(int& riHandle);
    // The lobby's longest shot of a player, in the tenths its server data
    // holds (false when the lobby does not know it); by default the engine
    // lobby's player of that guid (ZT_HUD_PlayerNameAnswers.cpp).
    virtual bool GetLobbyLongestShot(unsigned int uGuid, float& rfShot);
    // By default the killer's player info and name, the lobby's rank and the
    // item type store's type of the weapon hash (ZT_HUD_PlayerNameAnswers.cpp).
    virtual KillerFacts GetKillerFacts(unsigned int uKillerGuid, unsigned int uWeaponTypeHash);
};

class ZT_Actor_HUDEventDisplays
{
    // Binds the HUD pages' console variables to the statics below.
    friend class ZT_Actor_HUDHandler;

public:
    // ---- indicating ----------------------------------------------------
    // The action type and indicator blueprint of an item category (0, 0 for
    // categories without an indicator).
    static void GetIndicatorAction(unsigned int uCategory, ZT_Indicated_ActionType& reAction, unsigned int& ruHash);
    static void StartIndicatingFuse(ZT_Indicated_ActionType eAction, ZT_Actor_Indicator::ValueFunction pfnProgress, float fStart,
                                    float fEnd, unsigned int uHash);
    static void StartIndicatingAction(ZT_Indicated_ActionType eAction, ZT_Actor_Indicator::ValueFunction pfnProgress, float fStart,
                                      float fEnd, unsigned int uHash);
    static void StartIndicating(unsigned int uCategory, float fDuration, float fDelay, bool bAction);
    static void EndIndicating(unsigned int uCategory, bool bAction);
    static void EndIndicatingMove(ZT_Indicated_ActionType eAction, bool bAction);
    static bool IsIndicating();

    // ---- killer, waves, kill zones, rivalry ---------------------------
    struct KillerInfo
    {
        wchar_t awcName[33] = {};
        unsigned int uKillerGuid = 999;
        unsigned int uRankNameHash = 0;
        unsigned int uRankSmallIconHash = 0;
        unsigned int uWeaponImageHash = 0;
        unsigned int uWeaponNameStringHash = 0;
        bool bWeaponClass = false;
        unsigned int uRank = 0;
    };
    static void SetKillerInfo(unsigned int uKillerGuid, unsigned int uWeaponTypeHash);
    static KillerInfo const& GetKillerInfo() { return s_xKillerInfo; }
    static void HandlePlayerLeaderChanged(unsigned int uGuid);
    static void HandleTeamLeaderChanged(unsigned int uTeam);
    static void HandlePlayerShotLeaderChanged(unsigned int uGuid);
    // In adversarial multiplayer the three handlers above become the match
    // scoreboard's leader-changed callbacks (ZT_HUD_LeaderCallbacks.cpp).
    static void InstallScoreboardLeaderCallbacks();
    // The second, fifth and sixth arguments are not used.
    static void HandleFlagStatusChanged(bool bFirst, bool bSecond, bool bThird, unsigned int uGuid, float fUnused, bool bUnused);
    static int GetClampedWaveNumberArrayIndex();
    // The live handler keeps the message's two counts.
    static void ProcessAndDisplayWaveDescription(ZT_Message_Incoming_Wave_Description const& rxMessage);
    static void DisplayRoundStats();

    // {i32 kind, float seconds, u32 player guid}: false (with a console
    // line) for a payload under 12 bytes or a non-finite time.
    struct KillZonePayload
    {
        int iKind = 0;
        float fSeconds = 0.0f;
        unsigned int uPlayerGuid = 0;
    };
    static bool ReadKillZonePayload(void const* pData, unsigned int uSize, KillZonePayload& rxPayload);
    static void HandleKillZoneMessage(Tolva_Message const* pxMessage);
    // A notice already read (the kill-zone system's general message).
    static void HandleKillZone(KillZonePayload const& rxPayload);
    static bool IsKillZoneActive() { return s_bKillZoneActive; }
    static float GetKillZoneTimeLeft() { return s_fKillZoneTimeLeft; }

    // {u32 player A, u32 player B, bool active}: false (with a console line)
    // for a payload under 9 bytes.
    struct RivalryPayload
    {
        unsigned int uPlayerA = 0;
        unsigned int uPlayerB = 0;
        bool bActive = false;
    };
    static bool ReadRivalryPayload(void const* pData, unsigned int uSize, RivalryPayload& rxPayload);
    static void HandleRivalryUpdateMessage(Tolva_Message const* pxMessage);
    static void StoreRespawnRivalState(unsigned int uBlueprintHash);
    static unsigned int GetRespawnRivalTextID() { return s_uRespawnRivalTextID; }
    static unsigned int GetRespawnRivalTextPageID() { return s_uRespawnRivalTextPageID; }
    static bool IsRenderingRespawnRivalStatus() { return s_bRenderRespawnRivalStatus; }

    // Each frame (the handler's step 6): bleed-out, partners down, the
    // revive action on the action indicator, their warnings and sounds.
    static void UpdateIncapacitationAndResuscitation(unsigned int uActorGuid);
    static float GetIncapacitatedTime() { return s_fIncapacitatedTime; }
    static bool IsDisplayingLocalBleedoutTimer() { return s_bDisplayLocalBleedoutTimer; }
    static int GetBuddyDownLoopSoundHandle() { return s_iBuddyDownLoopSoundHandle; }

    // ---- relocation ----------------------------------------------------
    static void ShowAMPRelocateNotification(unsigned char ucCount, unsigned int uSeconds);
    static void ShowAMPRelocationSuccessfulNotification(unsigned char ucCount, unsigned int uPlayerGuid);
    static void ShowAMPRelocationBonusLostNotification(unsigned char ucCount, unsigned int uPlayerGuid);
    static void ShowAMPRelocationNoReturnNotification(unsigned int uSeconds, unsigned int uPlayerGuid);
    static void SetRelocationState(bool bRequired);
    static bool IsRelocationRequired() { return s_bRelocationRequired; }
    static bool IsRelocationSuccessful() { return s_bRelocationSuccessful; }
    static bool IsPlayerInBonusXPPhase() { return s_bPlayerIsInBonusXPPhase; }
    // The AI awareness flags.
    static bool IsAIAlert() { return s_bAIIsAlert; }
    static bool IsAIAttacking() { return s_bAIIsAttacking; }
    // From the awareness gauge; an alert clears the bonus-experience phase.
    static void SetAIAwareness(bool bAlert, bool bAttacking)
    {
        if (bAlert)
            s_bPlayerIsInBonusXPPhase = false;
        s_bAIIsAlert = bAlert;
        s_bAIIsAttacking = bAttacking;
    }

    // ---- stance and prompts -------------------------------------------
    static void SetStance(unsigned int uStance);
    static void SetCanNotChangeStance(unsigned int uStance);
    static bool ShouldDisplayActionPrompt(unsigned int uMove);
    static void SetActionPromptIndex(unsigned int uMove);
    static void SetKnockOutPromptIndex(unsigned int uMove);
    static void UpdatePlayerKillsTicker(unsigned int uKills);
    static bool HaveLocalPlayerSessionKillsChanged() { return s_bLocalPlayerSessionKillsChanged; }
    static bool IsDisplayingRoundStats() { return s_bDisplayRoundStats; }
    static bool IsDisplayingPlayerStats() { return s_bDisplayPlayerStats; }
    static bool IsDisplayingSPPlayerStats() { return s_bDisplaySPPlayerStats; }

    static void Test_Reset();

private:
    static KillerInfo s_xKillerInfo;
    static inline float s_fIncapacitatedTime = 0.0f;
    static inline bool s_bDisplayLocalBleedoutTimer = false;
    static inline bool s_bPlayedDownSound = false;
    static inline bool s_bPlayedRevivedSound = false;
    static inline bool s_bPlayedDeadSound = false;
    static inline int s_iBuddyDownLoopSoundHandle = -1;
    static inline bool s_bKillZoneActive = false;
    static inline float s_fKillZoneTimeLeft = 0.0f;
    static inline unsigned int s_uRespawnRivalTextID = 0;
    static inline unsigned int s_uRespawnRivalTextPageID = 0;
    static inline bool s_bRenderRespawnRivalStatus = false;
    static inline bool s_bRelocationRequired = false;
    static inline bool s_bRelocationSuccessful = false;
    static inline bool s_bPlayerIsInBonusXPPhase = false;
    static inline bool s_bAIIsAlert = false;
    static inline bool s_bAIIsAttacking = false;
    static inline unsigned int s_uCached_LocalPlayerSessionKills = 0;
    static inline bool s_bLocalPlayerSessionKillsChanged = false;
    static inline bool s_bDisplayRoundStats = false;
    static inline bool s_bDisplayPlayerStats = false;
    static inline bool s_bDisplaySPPlayerStats = false;
};
