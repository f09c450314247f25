#pragma once
// ZT_Client: the game's client message handler, the network's global handler
// for the game's own message identifiers on a client. Until the game's
// message tables exist, every message is offered once to the statistics
// (ZT_StatTracker::HandleMessage); then it takes the AI audio flags (0x8104
// to 0x8107, to the game core) and the checkpoint save request (0x8001,
// one byte: the flag handed to ZT_Game_Core::RequestCheckPointSave; a
// shorter payload is refused with a console line) and another machine's
// shot trail (0x80B6, 0x80B7, ZT_BulletTrail_Manager::ReceiveTrailMessage);
// the HUD takes the rivalry update (0x80F9; the kill-zone notice 0x80FD
// reaches it through the kill-zone system).
// The join confirmation (0x8097) reaches the game's joining state; the
// start of match (0x80B8, 16 bytes; none or fewer: the match starts now) sets the
// game core's start time and host-in-final-cutscene flag and goes to the
// game mode; the wave start and end (0x8133, 0x8134: a wave byte held to
// 1..15) and the round start (0x8135) go to the game mode; 0x815F sets the
// full-screen effect value 0xCEAEA896 to 1 at once. What the client
// asks of the game mode goes through ZT_Client_Neighbours (installable;
// by default the current mode's round and wave facts).
// The HUD's, the player progress's, the round's and the game mode's
// messages go through HandleGameMessage (ZT_Client_GameMessages.cpp) to the
// same neighbours. The rest of the game's networking joins here as it is
// built, and every other message is left to the engine (false) unless the
// statistics took it.
//
// Threads: main thread only.
class Tolva_Message;
class ZT_EntityDamage_ApplyToEnvironment;

// The start-of-match data as the game mode takes them.
struct ZT_Msg_StartGame
{
    float m_fGameStartTime = 0.0f;
    float m_fRoundStartTime = 0.0f;
    unsigned char m_aucRules[4] = {};
    bool m_bHostInFinalCampaignCutscene = false;
};

class ZT_Client_Neighbours
{
public:
    virtual ~ZT_Client_Neighbours() = default;
    // No project server handler: this process is only a client.
    virtual bool IsPureClient() const;
    virtual float GetServerTime() const;
    // The server clock from a message's time stamp and the latency.
    virtual void UpdateServerTime(float fStamp);
    virtual void SetGameStartTime(float fTime);
    virtual void SetHostInFinalCampaignCutscene(bool bIn);
    virtual void JoinRequestConfirmed();
    // The game mode: by default the current mode's round and wave facts
    // (ZT_Client_ModeAnswers.cpp); a round start raises statistics event
    // 156 and gives the spawn system the round number.
    // A wave's start also begins the mode's wave music automation; its end
    // stops that automation, fires the mode's wave-end music trigger and
    // applies the wave's survival bonuses (the command posts' end of stage,
    // then the wave bonus).
    virtual void HandleStartGame(ZT_Msg_StartGame const& rxStart);
    virtual void WaveStarted(unsigned int uWave);
    virtual void WaveEnded(unsigned int uWave);
    // The music and statistics steps of the wave messages: by default the
    // dynamic music's automation and triggers (a zero hash does nothing) and
    // the statistics' survival bonuses.
    virtual void BeginMusicAutomation(unsigned int uPresetHash);
    virtual void StopMusicAutomation();
    virtual void ActivateMusicTrigger(unsigned int uTriggerHash);
    virtual void ApplyWaveSurvivalBonuses();
    virtual void RoundStarted();
    // The game's other messages (ZT_Client_GameMessages.cpp). The local
    // player handles the message (false without one).
    virtual bool LocalPlayerHandleMessage(Tolva_Message const& rxMessage);
    // The local player's actor handles it (nothing without one).
    virtual void LocalPlayerActorHandleMessage(Tolva_Message const& rxMessage);
    // The HUD: centre-screen notifications, the wave challenge, tutorial
    // sections, notifications about a player or by hash, the AI state.
    // By default (ZT_Client_HUDAndProgressAnswers.cpp) the HUD's central
    // message policy, text by the two payload words (second word first) and
    // a display time from a third word; none are shown in the shooting range.
    virtual bool IsCentreScreenMessageShown() const;
    virtual void AddCentreScreenMessage(Tolva_Message const& rxMessage);
    virtual void RemoveCentreScreenMessage(unsigned int uSecond, unsigned int uFirst);
    virtual void ClearWaveChallenge() {}
    // True when the local player actor exists and a player controls it.
    virtual bool SetInTutorialSection(bool /*bIn*/) { return false; }
    virtual void SetTutorialSectionFinished() {}
    // The player's client info's team; false without one
    // (ZT_Client_ModeAnswers.cpp).
    virtual bool GetClientInfoTeam(unsigned int uGuid, unsigned int& ruTeam) const;
    virtual void QueueHUDNotification(unsigned int /*uHash*/, unsigned int /*uPlayerGuid*/) {}
    virtual void HandleAIStateEvent(unsigned int uEvent);
    // The player's progress and statistics.
    // By default the local profile's player progress: the item's unlocked
    // bit, the skin added to the unlocked skins.
    virtual void UnlockWeapon(unsigned int uItemHash);
    virtual void UnlockSkin(unsigned int uSkinHash);
    virtual void GrantAchievement(unsigned int uRewardHash);
    virtual void SetSystemicTutorialsEnabled(bool /*bEnabled*/) {}
    // By default the statistics (ZT_Client_ModeAnswers.cpp): the event with
    // the one attribute, and the survival bonus on death.
    virtual void RaiseStatisticsEvent(unsigned int uEvent, unsigned int uAttribute, int iValue);
    virtual void ApplySurvivalBonusOnDeath();
    // Round end: the scoreboard's elimination winner (by default the
    // match's scoreboard, ZT_Client_RoundEndAnswers.cpp), the local player's
    // round award (false without its client info: statistics event 46 with
    // attribute 44 for a win, its experience counted unscaled), the mode's
    // round over from that time, and the local player's tags removed.
    virtual void SetEliminationRoundWinner(unsigned int uTeam);
    virtual bool AwardRoundEnd(unsigned int uWinningTeam);
    virtual void SetRoundOver(float fStamp);
    virtual void RemoveLocalPlayerTags();
    // The game mode and the front end.
    virtual void DedicatedServerReplied() {}
    virtual void ReceiveRespawnQueue(void const* pData, unsigned int uSize);
    // By default the current mode's radar ping (ZT_Client_ModeAnswers.cpp).
    virtual void EnableRadarPing();
    // The mode's music trigger of a survival event (0x814A-0x814C; any
    // other event names none).
    virtual void FireMusicTrigger(unsigned short usEvent);
    virtual void HandleWavePreparation(unsigned char const (&/*aucPayload*/)[8]) {}
    // Environment damage (ZT_Client_EnvironmentDamage.cpp): the game core's
    // local players and bullet camera, the damage type's "IsExplosive", the
    // active item type's cull-by-view switch, the current camera's view
    // test (in front and inside the view's extents at its depth; the
    // squared distance to the camera), the collision effect and the shake.
    virtual bool IsLocalPlayer(unsigned int uGuid) const;
    virtual bool IsLocalBulletCameraActive() const;
    virtual bool IsDamageTypeExplosive(unsigned int uDamageTypeHash) const;
    // No item type carries a cull-by-view switch yet: none is culled.
    virtual bool IsItemCulledByView(unsigned int /*uItemHash*/) const { return false; }
    virtual bool IsInCameraView(float const (&afPosition)[3], float& rfDistanceSq) const;
    struct CollisionEffect
    {
        float afPosition[3], afDirection[3], afNormal[3];
        unsigned int uSurfaceHash, uEffectHash, uAttackerGuid;
        int iEntity;
    };
    // By default the game's collision effects (ZT_CollisionFX_Callers.cpp).
    virtual void RegisterCollisionEffect(CollisionEffect const& rxEffect);
    virtual void StartCameraShake(unsigned int uShakeHash, float const (&afPosition)[3]);

    // Null installs the default.
    static void Install(ZT_Client_Neighbours* pxNeighbours);
    static ZT_Client_Neighbours& Get();
};

class ZT_Client
{
public:
    static constexpr unsigned short kusMsgSaveCheckpoint = 0x8001;
    static constexpr unsigned short kusMsgRivalryUpdate = 0x80F9;
    static constexpr unsigned short kusMsgJoinRequestConfirmed = 0x8097;
    static constexpr unsigned short kusMsgStartMultiplayerMatch = 0x80B8;
    static constexpr unsigned short kusMsgEndOfGame = 0x8006;
    static constexpr unsigned short kusMsgWaveStarted = 0x8133;
    static constexpr unsigned short kusMsgWaveEnding = 0x8134;
    static constexpr unsigned short kusMsgRoundStart = 0x8135;
    static constexpr unsigned short kusMsgFullScreenEffect = 0x815F;
    // The survival events: a notice, the players failed, all waves done.
    static constexpr unsigned short kusMsgSurvivalNotice = 0x814A;
    static constexpr unsigned short kusMsgSurvivalFailed = 0x814B;
    static constexpr unsigned short kusMsgSurvivalCompleted = 0x814C;
    static constexpr unsigned int kuFullScreenEffectHash = 0xCEAEA896u;
    static constexpr unsigned int kuStartOfMatchBytes = 16;

    static bool HandleStartOfMatch(Tolva_Message const& rxMessage);
    static bool HandleWaveMessage(Tolva_Message const& rxMessage);
    // The host's end of the match (the 20-byte end-of-level message), which
    // its link carries when there is no lobby to: taken as the lobby's end
    // of game on a pure client. A payload of another size, or an end state
    // that ends nothing (outside 1-6), is refused with a console line.
    static bool HandleEndOfGame(Tolva_Message const& rxMessage);
    static constexpr unsigned int kuWavePreparationBytes = 8;
    static constexpr unsigned int kuNotificationTeam0 = 0xE5B64865u;
    static constexpr unsigned int kuNotificationOtherTeam = 0xCBC5D0ECu;
    static constexpr unsigned int kuNotificationSurvivalEvent = 0x20B4D5D6u;
    // The HUD's, the progress's, the round's and the game mode's messages
    // (0x8038-0x803D, 0x8053, 0x8069-0x807F, 0x80DF/E0, 0x80E7, 0x811A-0x811C,
    // 0x813D, 0x814A-0x814F, 0x815A); false for any other. A payload too
    // short is refused with a console line.
    static bool HandleGameMessage(Tolva_Message const& rxMessage);
    static bool HandleRoundEnd(Tolva_Message const& rxMessage);
    static constexpr unsigned short kusMsgEnvironmentDamage = 0x80B0; // and 0x80B1 packed
    static constexpr float kfCullDistanceSq = 100.0f;
    // 0x80B0, 0x80B1: a local player's damage while a bullet camera runs is
    // shown only when its damage type is explosive. A damaged record is
    // refused with a console line.
    static bool HandleEnvironmentDamage(Tolva_Message const& rxMessage);
    // The impact's effect (unless its item culls by view and it lies out of
    // view farther than 10 m) and its shake (unless a local bullet camera
    // runs). Always true.
    static bool ApplyDamage(ZT_EntityDamage_ApplyToEnvironment const& rxDamage);

    // True when the message was the game's (taken, or refused as damaged).
    static bool MessageHandler(Tolva_Message const* pxMessage);

    // Join confirmations (0x8097) and starts of match (0x80B8) taken since
    // start-up.
    static unsigned int GetJoinConfirmationsTaken() { return s_uJoinConfirmationsTaken; }
    static unsigned int GetMatchStartsTaken() { return s_uMatchStartsTaken; }
    static void Test_Reset();

private:
    static inline unsigned int s_uJoinConfirmationsTaken = 0;
    static inline unsigned int s_uMatchStartsTaken = 0;
};
