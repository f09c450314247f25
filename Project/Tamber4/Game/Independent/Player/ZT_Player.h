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
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Manager.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_Actor_InputHandler;
class ZT_BulletCam2;
class ZT_Bullet_Camera;
class ZT_Camera_Handler;
struct ZT_Ballistics_PathNodeExtended;
class ZT_ClientEntity_Actor;

class ZT_Player
{
public:
    static constexpr unsigned int kuNoGuid = 999;

    // The player's HUD manager lives and dies with it.
    explicit ZT_Player(unsigned int uPlayerGuid) : m_uPlayerGuid(uPlayerGuid) { m_xHUDManager.Initialise(); }
    ~ZT_Player() { m_xHUDManager.Shutdown(); }
    ZT_Player(ZT_Player const&) = delete;
    ZT_Player& operator=(ZT_Player const&) = delete;

    ZT_HUD_Manager& GetHUDManager() { return m_xHUDManager; }

    unsigned int GetPlayerGuid() const { return m_uPlayerGuid; }
    unsigned int GetActorGuid() const { return m_uActorGuid; }
    ZT_ClientEntity_Actor* GetActor() const { return m_pxActor; }
    void SetActor(unsigned int uActorGuid, ZT_ClientEntity_Actor* pxActor)
    {
        m_uActorGuid = uActorGuid;
        m_pxActor = pxActor;
    }
    // The player info's new puppet: the actor it names is found again by
    // the player proper (until then a new guid leaves no actor pointer).
    void SetPuppetGuid(unsigned int uPuppetGuid)
    {
        if (uPuppetGuid != m_uActorGuid)
            m_pxActor = nullptr;
        m_uActorGuid = uPuppetGuid;
    }
    // Placeholder until loadouts are confirmed over the network: sends nothing.
    void SendLoadoutConfirmMessage(bool) {}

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
    bool IsMeleeCamActive() const { return m_bMeleeCamActive; }
    bool IsCutawayCamActive() const { return m_bCutawayCamActive; }
    void SetBulletCamActive(bool bActive, bool bShared = false)
    {
        m_bBulletCamActive = bActive;
        m_bBulletCamShared = bShared;
        if (!bActive)
            m_uBulletCamShotPathNodes = 0;
    }
    void SetMeleeCamActive(bool bActive) { m_bMeleeCamActive = bActive; }
    void SetCutawayCamActive(bool bActive) { m_bCutawayCamActive = bActive; }

    // The player's own pause (the pause menu is open for it).
    bool IsPaused() const { return m_bPaused; }
    void SetPaused(bool bPaused) { m_bPaused = bPaused; }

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
    // Placeholder until the player's statistics exist: the distance stays 0.
    void InitialiseLongShotData() {}
    float GetLongShotDistance() const { return 0.0f; }

    // The initial tutorial section runs (console variable
    // "Player.InitialTutorialSectionActive"; false until the front end's
    // choice exists).
    static inline bool s_bInitialTutorialSectionActive = false;

    // The fixed debug camera is on (look-at triggers and camera shakes skip).
    static inline bool s_bFixCamEnabled = false;

    // The game's player profile.
    static inline ZT_PlayerProfile s_xPlayerProfile;

private:
    unsigned int m_uPlayerGuid;
    unsigned int m_uActorGuid = kuNoGuid;
    ZT_ClientEntity_Actor* m_pxActor = nullptr;
    Tolva_Vector_3 m_xActorPosition;
    bool m_bHasActorPosition = false;
    bool m_bBulletCamActive = false;
    bool m_bBulletCamShared = false;
    bool m_bMeleeCamActive = false;
    bool m_bCutawayCamActive = false;
    bool m_bPaused = false;
    float m_fEmptyLungTimeScale = 1.0f;
    float m_fStartTime = 0.0f;
    AIThreat m_xAIThreat;
    ZT_Actor_InputHandler* m_pxInputHandler = nullptr;
    ZT_Camera_Handler* m_pxCameraHandler = nullptr;
    ZT_BulletCam2* m_pxBulletCam = nullptr;
    ZT_Bullet_Camera* m_pxPhaseBulletCam = nullptr;
    unsigned int m_uBulletCamShotPathNodes = 0;
    ZT_HUD_Manager m_xHUDManager;
};
