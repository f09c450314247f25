#pragma once
// ZT_BulletCam2: the kill camera that follows a fired round. It keeps a
// copy of the shot's path (at most 32 nodes) and the trajectory through
// their positions (straight lines from node to node), and plays a list of
// guaranteed sections (ZT_BulletCam2_Section.h) along it, publishing the
// time scale the game follows while it is below 1.
//
//   if (xCamera.TryInitialise(axNodes, uCount, uFirer, uTicket, uItem, false, fScore))
//       ...;                  // then once a frame: xCamera.Update(); GetCameraData()
//
// A start builds one guaranteed section per victim from "BulletCam" data
// (weighted draws), a startup section before the first, a stretch before
// each where its distance window allows, and mirrors sections so the camera
// keeps to one side of the line. Each frame plays the current section in
// real time (scaled by a stretch's point-of-interest tracking), hands over
// to the next when it ends and shuts down after the last, restoring the
// time scale.
//
// While it plays, the x-ray materials stream first, the overlay page shows
// and the in-game pages stop rendering, the firer and the victims the
// sections show are controlled by the camera (their entities told by event
// 10067), the bullet model flies (with its trail until the first actor hit)
// and held input skips it. The shut-down releases all of it (event 10087
// when validated, 10088 when cancelled), sets off explosive attachments
// that were hit, drops the dead into ragdolls, releases the shot's deferred
// messages and posts the kill-camera report.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Tracking_Camera_Path.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

class Tolva_Animation;
class Tolva_Blueprint;
struct Tolva_CameraData;
class ZT_BulletCam2_Guaranteed_Section;
class Tolva_Message;
struct ZT_BulletCam_Synchronisation_Data;
class ZT_ClientEntity_Actor;

class ZT_BulletCam2
{
public:
    static constexpr unsigned int kuMaxPathNodes = ZT_Ballistics_PathNodeExtended::kuMaxNodes;
    static constexpr unsigned int kuMaxSections = 22;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr float kfMinTimeScale = 0.00001f;
    static constexpr unsigned int kuFSFXType = Tolva_GetHashID("BulletCamFSFX");
    // Static message events of the entities the camera controls.
    static constexpr int kiEventControlBegins = 10067;
    static constexpr int kiEventControlEndsValidated = 10087;
    static constexpr int kiEventControlEndsCancelled = 10088;
    static constexpr unsigned int kuOverlayPage = 0xD0D2F6A2u;
    static constexpr unsigned int kuMixerPreset = 0x1E6CC312u;
    static constexpr unsigned int kuXRayTexturePriority = 1000000;
    // The x-ray materials, streamed first while the camera plays.
    static constexpr unsigned int kauXRayMaterials[5] = {0x43C3FBEBu, 0x9F0BC9DDu, 0x2998740Cu, 0x1FCC1645u, 0x2A864D3Au};
    // In-game menu pages 0-33 stop rendering while it plays (but 4, 20, 24).
    static constexpr unsigned int kuNumMenuPages = 34;

    // 1 while the camera does not slow the game down.
    static float GetBulletCamTimeScale() { return s_fBulletCamTimeScale; }
    // Tests: a scale as given (no lower bound).
    static void Test_SetTimeScale(float fScale) { s_fBulletCamTimeScale = fScale; }
    // The published scale, never below 0.00001.
    static void ApplyTimeScale(float fScale) { s_fBulletCamTimeScale = fScale > kfMinTimeScale ? fScale : kfMinTimeScale; }
    static void RestoreTimeScale() { s_fBulletCamTimeScale = 1.0f; }
    // A horizontal view for screens wider than 16:9: scaled by the aspect
    // over 16:9, at most 1.5700114.
    static float WidenFieldOfView(float fFOV, float fAspect);
    // The bullet model's turn: along the direction (+z when it has none),
    // rolled by the spin and tumbled by the wobble (0.85 of it about one
    // side axis, 0.15 about the other).
    static Tolva_Matrix_3x3 BulletModelOrientation(Tolva_Vector_3 const& rxDirection, float fSpin, float fWobble);

    // What a finished sequence reports (the analytics kill-camera event).
    struct Report
    {
        int iScore = 0;
        unsigned int uNumPhases = 0;
        bool bWasSkipped = false;
        bool bTrap = false; // started with a single node
        bool bSynchronised = false;
        bool bValidated = false;
        unsigned int uXRayVictimGuid = 999; // the current section's x-ray victim
    };

    // "ZT.BulletCam.SupportsWideFOV": 1 while the local player's camera
    // plays a sequence whose every section supports wide views, else 0.
    static void AddConsoleCmds();
    static void RemoveConsoleCmds();

    ZT_BulletCam2();
    ~ZT_BulletCam2();
    ZT_BulletCam2(ZT_BulletCam2 const&) = delete;
    ZT_BulletCam2& operator=(ZT_BulletCam2 const&) = delete;

    // The start request: false (and the camera idle) when no sequence can be made.
    bool TryInitialise(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uNodeCount, unsigned int uFirerGuid,
                       unsigned int uShotTicket, unsigned int uItemHash, bool bSynchronise, float fScore);
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxMain);
    // Once a frame while active.
    void Update();
    // Ends the sequence; validated when it played out (or was skipped).
    void Shutdown(bool bValidated);
    bool IsActive() const { return m_bActive; }
    // The "BulletCam" blueprint for a node's hit; 0 none.
    unsigned int GetBulletCamHashForNode(ZT_Ballistics_PathNodeExtended const& rxNode) const;
    Tolva_CameraData const& GetCameraData() const;
    float GetSectionTime() const { return m_fSectionTime; }
    unsigned int GetCameraBlueprintHash() const { return m_uCameraBlueprintHash; }
    unsigned int GetSidePriorityIndex() const { return m_uSidePriorityIndex; }
    float GetBulletSpin() const { return m_fBulletSpin; }
    unsigned int GetFSFXSet() const { return m_uFSFXSet; }
    unsigned int GetBulletSkin() const { return m_uBulletSkin; }
    bool GetBulletCamSupportsWideFOV() const;
    float GetCurrentPhaseImpulseMultiplier() const;
    // Held skip input (two frames) with the input handler's prompt shown.
    bool ShouldSkip() const;
    bool ShouldDisplaySkipPrompt() const { return m_uSkipCounter != 0; }
    void ResetSkip() { m_uSkipCounter = 0; }
    unsigned int GetSkipCounter() const { return m_uSkipCounter; }
    // The bullet's model (null without: a single-node path or no skin) and
    // its trail (0 none).
    Tolva_Animation const* GetBulletModel() const { return m_pxBulletModel; }
    Tolva_Animation* GetBulletModel() { return m_pxBulletModel; }
    unsigned int GetTrailEffect() const { return m_uTrailEffect; }
    float GetBulletWobble() const { return m_fBulletWobble; }
    void SetBulletTumbling(bool bTumbling) { m_bBulletTumbling = bTumbling; }
    // The hit section's first entry into an actor: the bullet changes skin,
    // the trail stops and the hit effect attaches (once, after the stretch).
    void ProcessFirstActorHit();
    bool IsFirstActorHitProcessed() const { return m_bFirstActorHitProcessed; }
    // A shown hit on an actor (not a ragdoll) from path node uNodeIndex: an
    // actor with no health plays its death from the hit, a living one its
    // flinch when the node does damage, and takes the camera's hit mark.
    void ActivateActorHitEffects(ZT_ClientEntity_Actor& rxActor, unsigned int uNodeIndex);
    // Impact sounds at a point: the main one's handle kept when asked (the
    // shut-down stops it), or another.
    void PlayMainImpactSound(unsigned int uEvent, Tolva_Vector_3 const& rxPosition, bool bKeepHandle);
    void PlayOtherImpactSound(unsigned int uEvent, Tolva_Vector_3 const& rxPosition);
    int GetMainImpactSoundHandle() const { return m_iSoundHandle; }
    // The string 0x766983F9 of the "Vehicle" blueprint that rxBlueprint's
    // parameter of the hit attachment names, for the first hit on that
    // entity with an attachment; null without one.
    char const* GetAttachmentSuffix(Tolva_Blueprint const& rxBlueprint, unsigned int uGuid) const;
    // The trail starts when a section shows a node past the muzzle.
    void AttemptCreatePFXTrail(ZT_BulletCam2_Guaranteed_Section const* pxSection);
    // Feeds the current section's x-ray view: while its stretch plays the
    // view is closed on the victim; after it the effect draws the bullet
    // model and follows the section's x-ray positions, inner sphere and
    // radius graph (the fade).
    void Render();
    // Places the bullet model and adds it to the render list while shown.
    void Render_Deferred();
    // The path's position of the first exit wound from uIndex on (NaN none).
    Tolva_Vector_3 GetExitWoundPositionAfter(unsigned int uIndex) const;
    Report const& GetLastReport() const { return m_xLastReport; }
    // The kill-camera reports this camera has posted, and those of them
    // that ended validated (played to their end or skipped, not cancelled).
    unsigned int GetReportsPosted() const { return m_uReportsPosted; }
    unsigned int GetValidatedReports() const { return m_uValidatedReports; }

    // Copies min(count, 32) nodes and lays the trajectory through them;
    // false (nothing changed) without nodes.
    bool SetPath(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uCount, unsigned int uFirerGuid);
    unsigned int GetPathNodeCount() const { return m_uPathNodeCount; }
    // Null out of range.
    ZT_Ballistics_PathNodeExtended const* GetPathNode(unsigned int uIndex) const
    {
        return uIndex < m_uPathNodeCount ? &m_axPathNodes[uIndex] : nullptr;
    }
    // The first node from uIndex on whose type is exactly usType.
    ZT_Ballistics_PathNodeExtended const* GetNextNodeOfType(unsigned int uIndex, unsigned short usType) const;
    ZT_Vector3_Spline const& GetTrajectory() const { return m_xTrajectory; }
    // The trajectory's position and unit tangent at a distance (left as
    // given with fewer than two nodes); false then.
    bool GetTrajectoryPoint(float fDistance, Tolva_Vector_3& rxPosition, Tolva_Vector_3* pxDirection) const;
    unsigned int GetFirerGuid() const { return m_uFirerGuid; }
    unsigned int GetShotTicket() const { return m_uShotTicket; }
    void SetShotTicket(unsigned int uTicket) { m_uShotTicket = uTicket; }
    ZT_ClientEntity_Actor* GetFirer() const;

    // The owned sections, in play order. Add refuses (false, not taken) past 22.
    bool AddSection(ZT_BulletCam2_Guaranteed_Section* pxSection);
    void DestroySections();
    unsigned int GetNumSections() const { return m_uNumSections; }
    ZT_BulletCam2_Guaranteed_Section* GetSection(unsigned int uIndex) const
    {
        return uIndex < m_uNumSections ? m_apxSections[uIndex] : nullptr;
    }
    ZT_BulletCam2_Guaranteed_Section* GetLastGuaranteedSection() const
    {
        return m_uNumSections ? m_apxSections[m_uNumSections - 1] : nullptr;
    }
    unsigned int GetCurrentSectionIndex() const { return m_uCurrentSection; }
    ZT_BulletCam2_Guaranteed_Section* GetCurrentGuaranteedSection() const { return GetSection(m_uCurrentSection); }
    bool IsFirstSection(ZT_BulletCam2_Guaranteed_Section const* pxSection) const
    {
        return m_uNumSections && m_apxSections[0] == pxSection;
    }
    // Some section shows that node.
    bool PhaseExistsForNode(unsigned int uIndex) const;
    bool IsQuietShot() const { return m_bQuietShot; }
    void SetQuietShot(bool bQuiet) { m_bQuietShot = bQuiet; }
    bool IsSynchronised() const { return m_bSynchronised; }
    void SetSynchronised(bool bSynchronised) { m_bSynchronised = bSynchronised; }

    // The receiver's start from a synchronisation message (0x80E0): refused
    // (false, nothing changed) without a message, while the game is paused,
    // for the local player's own shot, while a sequence plays, or for a
    // payload that is refused; else the sequence begins on a later frame's
    // Update, built from the records without drawing anything.
    bool InitialiseSynchronisedBulletCamFromMessage(Tolva_Message const* pxMessage);
    bool IsSynchronisedStartPending() const { return m_bSynchronisedStartPending; }
    // What was sent or received last (null before).
    ZT_BulletCam_Synchronisation_Data const* GetSynchronisationData() const { return m_pxSynchronisationData; }

    ZT_Tracking_Camera_Path const* GetMainTrackingPath() const { return m_pxMainTrackingPath; }
    void SetMainTrackingPath(ZT_Tracking_Camera_Path const* pxPath) { m_pxMainTrackingPath = pxPath; }

private:
    static inline float s_fBulletCamTimeScale = 1.0f;
    // The sender's records of the sequence (ZT_BulletCam2_Sync.cpp); false
    // when the message could not be sent.
    bool SendSynchronisation();
    bool PostInitialiseSynchronisationBegin();
    bool InitialiseGuaranteedSections();
    unsigned int AddNextPhase(unsigned int uIndex);
    ZT_BulletCam2_Guaranteed_Section* PickGuaranteedSection(unsigned int uIndex, Tolva_Blueprint const& rxSet,
                                                            unsigned int uPhaseType);
    void AddStartupSection(Tolva_Blueprint const& rxPhase);
    bool InitialiseStretchSections();
    void AddStretchSection(ZT_BulletCam2_Guaranteed_Section const* pxPrevious, ZT_BulletCam2_Guaranteed_Section& rxSection);
    void InitialisePhaseSidePriority();
    bool MirrorAdjacentSections();
    bool MirrorAllSections();
    bool Begin();
    // Each section's (and stretch's) full-screen effect from the chosen set.
    void InitialiseFSFX();
    bool UpdatePhase(float& rfRemaining);
    void AdvancePhase();
    // Begin's and Shutdown's hold on the rest of the game
    // (ZT_BulletCam2_Control.cpp).
    void TakeControl();
    void ReleaseControl(bool bValidated);
    void ReleaseHitEntities(bool bValidated);
    void SetOffExplosiveAttachment(ZT_Ballistics_PathNodeExtended const& rxNode);
    void DropDeadIntoRagdolls();
    void HideMenuPages();
    void RestoreMenuPages();
    void UpdateSkip();
    // The x-ray effect that draws the bullet model lets go of it.
    void UnbindXRayBullet();

    bool m_bActive = false;
    unsigned int m_uCameraBlueprintHash = 0;
    float m_fSectionTime = 0.0f;
    unsigned int m_uShotTicket = 0;
    unsigned int m_uItemHash = 0;
    float m_fBulletSpin = 0.0f;
    unsigned int m_uSidePriorityIndex = 0;
    Tolva_Vector_3 m_xBulletPosition;
    Tolva_Vector_3 m_xBulletDirection{0.0f, 0.0f, 1.0f};
    unsigned int m_uBulletSkin = 0;
    unsigned int m_uBulletHitSkin = 0;
    unsigned int m_uTrailEffectHash = 0;
    unsigned int m_uHitEffectHash = 0;
    unsigned int m_uFSFXSet = 0;
    unsigned int m_uSkipCounter = 0;
    float m_fBulletWobble = 0.0f;
    bool m_bBulletTumbling = false;
    bool m_bFirstActorHitProcessed = false;
    bool m_bMixerPresetQueued = false;
    Tolva_Animation* m_pxBulletModel = nullptr; // owned
    unsigned int m_uTrailEffect = 0;
    unsigned int m_uXRayBulletGuid = kuNoGuid; // whose x-ray effect draws the bullet model
    int m_iSoundHandle = -1;                   // the kept main impact sound
    bool m_abPageRenderingSaved[kuNumMenuPages] = {};
    float m_fScore = 0.0f;
    unsigned int m_uStartNodeCount = 0;
    Report m_xLastReport;
    unsigned int m_uReportsPosted = 0;
    unsigned int m_uValidatedReports = 0;
    Tolva_CameraData* m_pxCameraData = nullptr; // owned
    ZT_Ballistics_PathNodeExtended m_axPathNodes[kuMaxPathNodes];
    unsigned int m_uPathNodeCount = 0;
    unsigned int m_uFirerGuid = kuNoGuid;
    ZT_Vector3_Spline m_xTrajectory;
    ZT_BulletCam2_Guaranteed_Section* m_apxSections[kuMaxSections] = {};
    unsigned int m_uNumSections = 0;
    unsigned int m_uCurrentSection = 0;
    bool m_bQuietShot = false;
    bool m_bSynchronised = false;
    bool m_bSynchronisedStartPending = false;
    unsigned int m_uSynchronisationFrame = 0;
    ZT_BulletCam_Synchronisation_Data* m_pxSynchronisationData = nullptr; // owned
    ZT_Tracking_Camera_Path const* m_pxMainTrackingPath = nullptr;
};
