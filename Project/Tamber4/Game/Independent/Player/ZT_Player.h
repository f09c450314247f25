#pragma once
// ZT_Player: one local player. Placeholder: what the game core's player and
// camera queries read of it: its player-info guid, the guid of the actor it
// controls (its puppet; 999 while it controls none) and that actor, its
// cameras, its pause, the empty-lung time scale, the actor's position and
// the AI-threat counts of the enemies around it. The player proper (input,
// cameras, HUD, threat tracking) sets these as it runs.
//
// The player profile is the game's one profile, s_xPlayerProfile: it
// outlives every player (the front end and the save slots use it too) and
// gets its defaults on the common-initialisation thread at start-up.
//
// Until players are spawned, ZT_Player_Manager makes one local player
// stand-in per level (see there): it has an input handler, an actor, a
// camera handler on its actor's guid (999 while it has no actor: then the
// handler follows nothing), and its bullet camera's shot path has no nodes.
//
// The player is the engine's player entity of its guid (class 0x8002): it
// is listed in Tolva_Entity_Player::s_xList and in ZT_Player::s_xList,
// answers messages addressed to the player (HandleMessage), owns its spawn
// handler and runs it from its update (UpdatePlayer: only while active and
// the game has started), sends its connection (0x00AF) and pause (0x80B9,
// 0x80BA) messages and keeps the long-shot record (ZT_Player_LongShot.cpp).
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Manager.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnHandler.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Dynamic_Audio.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Player.h"

class Tolva_Audio_Listener;
class Tolva_Chunk_Stream;
struct Tolva_CameraData;
class Tolva_Message;
class ZT_PlayerLoadout;
class ZT_Actor_InputHandler;
class ZT_BulletCam2;
class ZT_Bullet_Camera;
class ZT_Camera_Handler;
struct ZT_Ballistics_PathNodeExtended;
class ZT_ClientEntity_Actor;

class ZT_Player : public Tolva_Entity_Player
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned short kusClassID = 0x8002;
    static constexpr unsigned short kusMsgPlayerConnected = 0x00AF;
    static constexpr unsigned short kusMsgPlayerPaused = 0x80B9;
    static constexpr unsigned short kusMsgPlayerUnpaused = 0x80BA;
    static constexpr unsigned short kusMsgForceState = 0x800D;
    static constexpr unsigned short kusMsgResetHeartrate = 0x8033;
    static constexpr unsigned short kusMsgOverwatchRoleSwap = 0x8037;
    static constexpr unsigned short kusMsgPlayerInitialise = 0x808F;
    static constexpr unsigned short kusMsgSynchronisedBulletCam = 0x80DF;
    static constexpr unsigned short kusMsgSpectateOnJoin = 0x814F;
    static constexpr unsigned short kusMsgChallengeDecision = 0x8157;
    static constexpr unsigned short kusMsgLoadoutConfirm = 0x80CA;
    static constexpr unsigned short kusMsgWaveDescription = 0x802C;
    static constexpr unsigned short kusMsgDisplayRoundStats = 0x802D;
    static constexpr unsigned short kusMsgAddTutorialPrompt = 0x801D;
    static constexpr unsigned short kusMsgRemoveTutorialPrompt = 0x801E;
    static constexpr unsigned short kusMsgStatisticsEvent = 0x8049;
    static constexpr unsigned short kusMsgRotateMap = 0x80BB;
    static constexpr unsigned short kusMsgSynchroniseBulletCam = 0x80E0;
    static constexpr unsigned short kusMsgRelayTowerActive = 0x8121;
    static constexpr unsigned short kusMsgRelayTowerInactive = 0x8122;
    static constexpr unsigned short kusMsgChallengeStatisticReset = 0x8159;
    static constexpr unsigned short kusMsgTag = 0x80C3;
    static constexpr unsigned int kuMissionSpecificEvent = 43;
    static constexpr unsigned int kuMissionHashAttribute = 24;
    static constexpr unsigned int kuMissionValueAttribute = 46;
    static constexpr unsigned int kuLoadoutStreamBytes = 128u * 1024u;
    static constexpr unsigned int kuDefaultConfirmLoadout = 0x4EF98EA7u;
    static constexpr unsigned int kuLongShotRanks = 5;
    static constexpr float kfUnsetLongShotBound = 1e30f;

    // The player's HUD manager lives and dies with it; so do its listings.
    explicit ZT_Player(unsigned int uPlayerGuid);
    ~ZT_Player() override;
    ZT_Player(ZT_Player const&) = delete;
    ZT_Player& operator=(ZT_Player const&) = delete;

    // Back to inactive, puppet 999, spawn handler Entering, ramps cleared.
    void Reset();
    // Messages addressed to the player; every other one goes to the entity's own handler.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    // A line spoken by the player comes from its actor (none without one).
    bool GetPositionForDialogue(Tolva_Vector_3& rxPosition) const override;
    // The frame's update with the timers' frame time and game-time step.
    void Update() override;
    // Only while active and the game has started: the threshold and score
    // ramp, the spawn handler and the spawn system's presentation, the pause
    // time and the sniper-hit latch.
    void UpdatePlayer(float fFrameTime, float fGameStep);
    // The threat summary counted afresh and copied into the AIThreat counts.
    void UpdateThreatSummary();

    bool IsActive() const { return m_bActive; }
    void SetActive(bool bActive) { m_bActive = bActive; }
    bool IsTargetUpdatePending() const { return m_bTargetUpdate; }
    ZT_SpawnHandler& GetSpawnHandler() { return m_xSpawnHandler; }
    ZT_SpawnHandler const& GetSpawnHandler() const { return m_xSpawnHandler; }
    float GetPauseTime() const { return m_fPauseTime; }

    // 0x00AF to the server: the (network) guid, then the flag in byte 5 (8 bytes), direct.
    void SendPlayerConnectedMsg(bool bFlag) const;
    // Where the game is not paused for one player (adversarial play, a
    // campaign co-op with a client, any game neither single player nor a
    // pausable co-op) only this player's client info records the pause;
    // otherwise 0x80B9 or 0x80BA goes to the server.
    void SendPlayerPausedMessage(bool bPaused);

    // The bullet-camera score multiplier: 1 once the ramp has run its
    // duration, else start + (1 - start) x (elapsed / duration)^2.
    float GetCurrentBulletCamScoreMultiplier() const;
    void SetBulletCamScoreMultiplierRamp(float fStart, float fDuration)
    {
        m_fMultiplierStart = fStart;
        m_fMultiplierElapsed = 0.0f;
        m_fMultiplierDuration = fDuration;
    }
    float GetBulletCamThreshold() const { return m_fBulletCamThreshold; }
    void SetBulletCamThresholdTime(float fThreshold, float fSeconds)
    {
        m_fBulletCamThreshold = fThreshold;
        m_fBulletCamThresholdTime = fSeconds;
    }

    static Tolva_EntityHashTable<ZT_Player> s_xList;

    // Client containers, physics objects, vehicles and traps refresh their
    // material-response overrides (the binoculars' and the tags' highlight;
    // ZT_Player_MaterialResponses.cpp).
    static void UpdateMaterialResponseOverrides();
    // "Player.LongShot.RankChanged", "Player.FixCam", "Player.SniperHitPlayer",
    // "Player.InitialTutorialSectionActive", then the spawn system's entries.
    static void AddConsoleCmdsAndVars();
    static void RemoveConsoleCmdsAndVars();

    ZT_HUD_Manager& GetHUDManager() { return m_xHUDManager; }

    unsigned int GetPlayerGuid() const { return m_uPlayerGuid; }
    unsigned int GetActorGuid() const { return m_uActorGuid; }
    // The puppet: the client actor of the puppet guid (a destroyed one is
    // no one's), else the actor SetActor was handed; null with neither.
    ZT_ClientEntity_Actor* GetActor() const;
    void SetActor(unsigned int uActorGuid, ZT_ClientEntity_Actor* pxActor)
    {
        m_uActorGuid = uActorGuid;
        m_pxActor = pxActor;
    }
    // The player info's new puppet: GetActor finds the actor it names by
    // its guid (the pointer SetActor was handed is dropped).
    // A new guid also restarts the first-generation bullet camera and makes
    // the player active unless it is 999.
    void SetPuppetGuid(unsigned int uPuppetGuid);
    // -- Loadout confirmation (ZT_Player_Loadout.cpp) ---------------------
    // 0x80CA to the server, direct: the loadout stream (below) built in a
    // 128 KiB stream after the long-shot data are read again. A failed
    // allocation drops it (a console line).
    void SendLoadoutConfirmMessage(bool bFlag);
    // The guid the server knows this player by: its own, unless the host of
    // the match this machine joined gave it another (a stand-in player
    // made before the host's guids arrived).
    void SetNetworkGuid(unsigned int uGuid) { m_uNetworkGuid = uGuid; }
    unsigned int GetNetworkGuid() const { return m_uNetworkGuid == kuNoGuid ? GetGuid() : m_uNetworkGuid; }
    // The player guid (the network guid), the player loadout, the flag, the current long-shot
    // distance and six skill bytes (the loadout's, or 0 where the difficulty
    // allows no skills).
    void WriteToLoadoutStream(Tolva_Chunk_Stream& rxStream, bool bFlag) const;
    // The profile's selected loadout; in a run that never showed the front
    // end, the stored player loadout kuDefaultConfirmLoadout when there is one.
    static ZT_PlayerLoadout GetLoadoutToConfirm(bool bFrontEndUsed);

    // The actor's position; valid while HasActorPosition.
    bool HasActorPosition() const { return m_bHasActorPosition; }
    Tolva_Vector_3 const& GetActorPosition() const { return m_xActorPosition; }
    void SetActorPosition(Tolva_Vector_3 const& rxPosition)
    {
        m_xActorPosition = rxPosition;
        m_bHasActorPosition = true;
    }

    bool IsBulletCamActive() const { return m_bBulletCamActive; }
    bool IsSharedBulletCamActive() const { return m_bBulletCamActive && m_bBulletCamShared; }
    // The camera handler's current camera is the melee kill camera; the
    // cut-away is that camera filming a support call.
    bool IsMeleeCamActive() const;
    bool IsCutawayCamActive() const;
    void SetBulletCamActive(bool bActive, bool bShared = false)
    {
        m_bBulletCamActive = bActive;
        m_bBulletCamShared = bShared;
        if (!bActive)
            m_uBulletCamShotPathNodes = 0;
    }
    // Tests: the two answers forced on without a camera handler.
    void Test_ForceMeleeCamActive(bool bActive) { m_bMeleeCamActive = bActive; }
    void Test_ForceCutawayCamActive(bool bActive) { m_bCutawayCamActive = bActive; }

    // The player's pause: its client player info's flag (false without one).
    bool IsPaused() const;

    // Below 1 while held breath slows time; 1 otherwise.
    float GetEmptyLungTimeScale() const { return m_fEmptyLungTimeScale; }
    void SetEmptyLungTimeScale(float fScale) { m_fEmptyLungTimeScale = fScale; }

    // The server time at which this player started playing.
    float GetStartTime() const { return m_fStartTime; }
    void SetStartTime(float fTime) { m_fStartTime = fTime; }

    // The enemies' threat towards this player: their general and alert
    // states and how many are aggressive, alerted, suspicious, investigating,
    // hiding and can see the player.
    struct AIThreat
    {
        int iGeneralState = 0;
        int iAlertState = 0;
        int iNumAggressive = 0;
        int iNumAlerted = 0;
        int iNumSuspicious = 0;
        int iNumInvestigating = 0;
        int iNumHiding = 0;
        int iNumCanSee = 0;
    };
    // The threat summary the player's update counts; each update copies it
    // into the counts below.
    ZT_Dynamic_Audio& GetThreatSummary() { return m_xThreatSummary; }
    AIThreat const& GetAIThreat() const { return m_xAIThreat; }
    void SetAIThreat(AIThreat const& rxThreat) { m_xAIThreat = rxThreat; }
    int AIThreat_GetGeneralState() const { return m_xAIThreat.iGeneralState; }
    int AIThreat_GetAlertState() const { return m_xAIThreat.iAlertState; }
    int AIThreat_GetNumAggressive() const { return m_xAIThreat.iNumAggressive; }
    int AIThreat_GetNumAlerted() const { return m_xAIThreat.iNumAlerted; }
    int AIThreat_GetNumSuspicious() const { return m_xAIThreat.iNumSuspicious; }
    int AIThreat_GetNumInvestigating() const { return m_xAIThreat.iNumInvestigating; }
    int AIThreat_GetNumHiding() const { return m_xAIThreat.iNumHiding; }
    int AIThreat_GetNumCanSee() const { return m_xAIThreat.iNumCanSee; }

    // The player's input and camera handlers; null while it has none.
    ZT_Actor_InputHandler* GetInputHandler() const { return m_pxInputHandler; }
    ZT_Camera_Handler* GetCameraHandler() const { return m_pxCameraHandler; }
    // The input handler is the player's once input exists (tests give one).
    void SetInputHandler(ZT_Actor_InputHandler* pxHandler) { m_pxInputHandler = pxHandler; }
    // The camera handler is made and owned by ZT_Player_Manager.
    void SetCameraHandler(ZT_Camera_Handler* pxHandler) { m_pxCameraHandler = pxHandler; }
    // The kill camera (made and owned by ZT_Player_Manager; null without).
    ZT_BulletCam2* GetBulletCam() const { return m_pxBulletCam; }
    void SetBulletCam(ZT_BulletCam2* pxBulletCam) { m_pxBulletCam = pxBulletCam; }
    // The first-generation bullet camera (made and owned by
    // ZT_Player_Manager, reset with the puppet; null without).
    ZT_Bullet_Camera* GetPhaseBulletCam() const { return m_pxPhaseBulletCam; }
    void SetPhaseBulletCam(ZT_Bullet_Camera* pxCamera) { m_pxPhaseBulletCam = pxCamera; }
    // A lethal shot's path for the kill camera: starts it (and marks it
    // active) when a sequence can be made. The handler, the second bool
    // and the unsigned values other than the item hash are not used.
    bool SetBulletCamera(ZT_Camera_Handler* pxHandler, ZT_Ballistics_PathNodeExtended const* pxNodes,
                         unsigned int uNodeCount, unsigned int uFirerGuid, unsigned int uShotTicket, unsigned int uA,
                         unsigned int uB, float fScore, bool bSynchronise, bool bOther, unsigned int uItemHash,
                         unsigned int uD);
    // Nodes of the bullet camera's shot path (0 while none is followed).
    unsigned int GetBulletCamShotPathNodeCount() const { return m_uBulletCamShotPathNodes; }
    // Long-shot data (its distance, set again when the difficulty changes).
    void InitialiseLongShotData() { InitLongShotData(); }
    float GetLongShotDistance() const { return s_fCurrentLongShotDistance; }

    // -- Long shots (ZT_Player_LongShot.cpp) -----------------------------
    // The tables of the mission's long-shot blueprint for the difficulty
    // (cleared first; a missing blueprint leaves them zeroed).
    static void InitLongShotData();
    static void SetLongShotData(float fDistance);
    // The highest rank whose bound does not exceed the distance.
    static unsigned int GetLongShotRank(float fDistance);
    static float GetCurrentLongShotDistance() { return s_fCurrentLongShotDistance; }
    // The experience of the ranks reached above the previous one; the
    // previous rank becomes uRank in every case.
    static unsigned int GetLongShotXP(unsigned int uRank);
    static unsigned int GetCumulativeXPBetweenRanks(unsigned int uFrom, unsigned int uTo);
    static unsigned int GetCurrentLongShotRank() { return s_ucCurrentLongShotRank; }
    static unsigned int GetPreviousLongShotRank() { return s_ucPreviousLongShotRank; }
    static bool HasLongShotRankChanged() { return s_bRankChanged; }
    // "Player.LongShot.RankChanged": prints 1 or 0 and marks the change read.
    static bool LongShotRankChangedCommand(bool bHelp);
    static void SetLongShotTable(float const (&afBounds)[kuLongShotRanks], unsigned int const (&auXP)[kuLongShotRanks]);
    // Statistics event 43 with the mission hash (attribute 24) and the value (attribute 46).
    void HandleMissionSpecificEvent(unsigned int uMissionHash, int iValue) const;
    static void Test_ResetLongShots();

    // -- Camera (ZT_Player_Camera.cpp) ------------------------------------
    // Once a frame: the kill camera, a pending synchronised one, or else the
    // gameplay camera handler sets the engine camera (unless "Player.FixCam"
    // holds it) and, while a cutscene has the camera, tells the cutscene
    // system; while the spawn handler waits in Requested with no bullet
    // camera the engine camera keeps last frame's settings. The gameplay
    // camera also puts the listener at the handler's listener, 0.25 to the
    // side and 0.5 behind it while looking through a scope.
    void SetCamera();
    // Listener override off; camera 0 current again with its clip distances reset.
    void ResetCamera();
    bool IsListenerOverridden() const { return m_bListenerOverride; }
    Tolva_Vector_3 const& GetListenerPosition() const { return m_xListenerPosition; }
    // The audio system's listener step: listener 0 takes the override of
    // the first player that has one, unless a cutscene has the camera.
    static void ApplyListenerOverride(int iListener, Tolva_Audio_Listener& rxListener);
    static Tolva_Vector_3 GetScopeListenerPosition(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation);
    // A bullet camera gave the view this frame ("Player.IsBulletCamActive").
    static inline bool s_bBulletCamActive = false;
    // The camera handler spectates ("Player.Camera.IsUsingSpectatorCam").
    static inline bool s_bIsUsingSpectatorCamera = false;

    // -- Rules (ZT_Player_Rules.cpp) --------------------------------------
    // Whether a bullet camera may start for a shot of that distance: never
    // while the game ends; in adversarial play the rule blueprint's health,
    // time and no-hostile-near tests; never with the profile's bullet-camera
    // option 0; a forced request then passes, otherwise the distance must be
    // above 0 and not below the threshold. The second value plays no part.
    bool CanActivateBulletCam(float fDistance, float fValue, bool bForced) const;
    // The threshold is only ever cleared.
    void SetBulletCamThreshold(float) {}
    // Not at the Authentic difficulties nor in a campaign co-op; otherwise
    // the profile's tutorials flag.
    static bool IsInitialTutorialSectionApplicable();
    // Active = the front end's choice and the section applies.
    static void MakeInitialTutorialSectionActivationDecision();

    // The front end's choice ("Player.InitialTutorialSectionChoice") and
    // whether the initial tutorial section runs
    // ("Player.InitialTutorialSectionActive").
    static inline bool s_bInitialTutorialSectionChoice = true;
    static inline bool s_bInitialTutorialSectionActive = true;

    // The fixed debug camera is on (look-at triggers and camera shakes skip).
    static inline bool s_bFixCamEnabled = false;
    // Raised by the client actor when an enemy sniper hits the player's
    // actor; it stays up for one full player update.
    static inline bool s_bSniperHitPlayer = false;
    static inline bool s_bSniperHitPlayerLastFrame = false;

    // The game's player profile.
    static inline ZT_PlayerProfile s_xPlayerProfile;

private:
    // The survival wave description and round statistics for the live HUD
    // handler (ZT_Player_HUDMessages.cpp); false for a short payload.
    static bool HandleHUDMessage(Tolva_Message const& rxMessage);
    // The other HUD and statistics messages (ZT_Player_HUDMessages.cpp):
    // tutorial prompts (the local player only), statistics events, the map
    // rotation, a team-mate's synchronised bullet camera, the relay towers'
    // awareness indicators and the challenge statistics' reset. A payload
    // cut short is refused with a console line and changes nothing.
    bool HandleTutorialMessage(Tolva_Message const& rxMessage) const;
    bool HandleStatisticsMessage(Tolva_Message const& rxMessage) const;
    bool HandleBulletCamSynchronisation(Tolva_Message const& rxMessage) const;
    static bool HandleRelayTowerMessage(Tolva_Message const& rxMessage);
    // A tag or untag the server relayed to this player: the live tagging
    // system's and the tagged client object's, and this player's own tag
    // of an object scored by the statistics.
    bool HandleTagMessage(Tolva_Message const& rxMessage) const;
    // The stored rank of the mission at this difficulty becomes the previous
    // rank (and the HUD's) and its distance the current one, in the modes
    // that keep one.
    static void LoadStoredLongShot();
    // The current shot into the profile when it beats the stored one.
    static void StoreLongShot();
    // The camera sources of SetCamera (null: none this frame).
    Tolva_CameraData const* UpdateBulletCamSource();
    Tolva_CameraData const* UpdateGameplayCameraSource();
    static void CopyToEngineCamera(Tolva_CameraData const& rxSource, bool bHorizontalFOV);
    // The adversarial modes' extra bullet-camera tests (true elsewhere).
    bool PassesAdversarialBulletCamRule() const;

    static inline float s_afLongShotDistance[kuLongShotRanks] = {};
    static inline unsigned int s_auLongShotXP[kuLongShotRanks] = {};
    static inline unsigned char s_ucCurrentLongShotRank = 0;
    static inline unsigned char s_ucPreviousLongShotRank = 0;
    static inline float s_fCurrentLongShotDistance = 0.0f;
    static inline bool s_bRankChanged = false;
    static inline bool s_bLongShotRankRead = false;

    unsigned int m_uPlayerGuid;
    unsigned int m_uNetworkGuid = kuNoGuid;
    ZT_SpawnHandler m_xSpawnHandler;
    bool m_bActive = false;
    bool m_bTargetUpdate = false;
    float m_fBulletCamThreshold = 0.0f;
    float m_fBulletCamThresholdTime = 0.0f;
    float m_fMultiplierStart = 1.0f;
    float m_fMultiplierElapsed = 0.0f;
    float m_fMultiplierDuration = 0.0f;
    unsigned int m_uLastBulletCamOption = 0;
    float m_fPauseTime = 0.0f;
    unsigned int m_uActorGuid = kuNoGuid;
    ZT_ClientEntity_Actor* m_pxActor = nullptr;
    Tolva_Vector_3 m_xActorPosition;
    bool m_bHasActorPosition = false;
    bool m_bBulletCamActive = false;
    bool m_bBulletCamShared = false;
    bool m_bMeleeCamActive = false;
    bool m_bCutawayCamActive = false;
    float m_fEmptyLungTimeScale = 1.0f;
    float m_fStartTime = 0.0f;
    AIThreat m_xAIThreat;
    ZT_Dynamic_Audio m_xThreatSummary;
    ZT_Actor_InputHandler* m_pxInputHandler = nullptr;
    ZT_Camera_Handler* m_pxCameraHandler = nullptr;
    ZT_BulletCam2* m_pxBulletCam = nullptr;
    ZT_Bullet_Camera* m_pxPhaseBulletCam = nullptr;
    unsigned int m_uBulletCamShotPathNodes = 0;
    bool m_bBulletCamInUse = false;
    bool m_bListenerOverride = false;
    Tolva_Vector_3 m_xListenerPosition;
    Tolva_Matrix_3x3 m_xListenerOrientation{};
    ZT_HUD_Manager m_xHUDManager;
};
