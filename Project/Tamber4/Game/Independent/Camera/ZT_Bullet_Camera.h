#pragma once
// ZT_Bullet_Camera: the first-generation kill camera, built from phases
// (ZT_BulletCam_Phase.h): from a shot's path nodes and a "BulletCam"
// blueprint it picks a start, a travel and a hit phase, plays them one
// after another while the game runs slowed down, moves a bullet along the
// shot and triggers the victim's hit. The players see the second-generation
// camera (ZT_BulletCam2); this one is owned by each player, reset with its
// puppet and shut down with it, and starts only from a received 0x80DF
// message (InitialiseFromMessage). IsForceEnabled answers false.
//
//   ZT_Bullet_Camera xCamera;
//   if (xCamera.Prepare(axNodes, uCount, uFirer, uTicket, uMainBP, fScore, true, 0, nullptr))
//       xCamera.Activate(axNodes, uCount, uMainBP, false, nullptr);   // then Update() each frame
//
// Preparation makes up to 3 sequence picks (1 from sync data); a failing
// pick is retried mirrored once, then the score halves before the next.
// A start phase that fails validation is dropped while others remain.
//
// ZT_Blueprint_ParameterEnumerator_PhaseSelector chooses a phase of a
// sequence blueprint by weight among the entries whose score window
// (".MinScore", ".MaxScore") holds the score, at most 30.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Tracking_Camera_Path.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"

class Tolva_Animation;
class Tolva_Message;
class ZT_BulletCam_Phase;
class ZT_BulletCam_KillPhase;
class ZT_Camera_Handler;
struct ZT_SynchronisedBulletCam_Data;

class ZT_Blueprint_ParameterEnumerator_PhaseSelector final : public Tolva_Blueprint_ParameterEnumerator_ByHash
{
public:
    static constexpr unsigned int kuMaxCandidates = 30;
    struct Candidate
    {
        unsigned int uIndex = 0; // parameter index plus 1
        unsigned int uPhaseHash = 0;
        float fWeight = 0.0f;
    };

    ZT_Blueprint_ParameterEnumerator_PhaseSelector(unsigned int uSequenceHash, float fScore)
        : m_uSequenceHash(uSequenceHash), m_fScore(fScore)
    {
    }
    void BeginEnumeration() override;
    bool Enumerate(unsigned int uIndex, unsigned int uNameHash, Tolva_Value const& xValue) override;
    // 0 with no candidate or no weight; else a weighted draw.
    unsigned int SelectPhase();
    // Enumerates the sequence's entries of the prefix and draws one.
    unsigned int Choose(unsigned int uPrefixHash);
    void SetAllowBodyPartDamage(bool bAllow) { m_bAllowBodyPartDamage = bAllow; }
    unsigned int GetCandidateCount() const { return m_uCount; }
    float GetTotalWeight() const { return m_fTotal; }
    // 1-based; 0 none.
    unsigned int GetChosenIndex() const { return m_uChosen; }
    // The phase hash of a 1-based candidate index (sync data); 0 none.
    unsigned int GetPhaseByIndex(unsigned int uIndex) const;

private:
    unsigned int m_uSequenceHash;
    float m_fScore;
    float m_fScoreOffset = 0.0f;
    bool m_bAllowBodyPartDamage = true;
    Tolva_Blueprint const* m_pxSequence = nullptr;
    unsigned int m_uPrefixHash = 0;
    Candidate m_axCandidates[kuMaxCandidates];
    unsigned int m_uCount = 0;
    float m_fTotal = 0.0f;
    unsigned int m_uChosen = 0;
};

class ZT_Bullet_Camera
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuMaxPhases = 8;
    static constexpr unsigned int kuMaxNodes = ZT_Ballistics_PathNode::kuMaxNodes;
    static constexpr unsigned int kuMaxPicks = 3;
    static constexpr float kfMinTimeScale = 0.00001f;
    static constexpr unsigned short kusMsgTeleport = 197;
    static constexpr unsigned short kusMsgTimeRemaining = 0x80E4;
    static constexpr unsigned int kuShake = 0xB5115ADAu;

    ZT_Bullet_Camera() = default;
    explicit ZT_Bullet_Camera(ZT_Camera_Handler* pxHandler) : m_pxHandler(pxHandler) {}
    ZT_Bullet_Camera(ZT_Bullet_Camera const&) = delete;
    ZT_Bullet_Camera& operator=(ZT_Bullet_Camera const&) = delete;
    virtual ~ZT_Bullet_Camera();
    virtual void Update();

    static bool IsForceEnabled() { return false; }
    static bool IsAutoPaused() { return false; }
    static bool IsPathValid() { return true; }
    static bool ShouldIncludePoint() { return true; }
    static void AddConsoleCmdsAndVars() {}
    // The run's game time scale (1 while idle), never below 1e-5.
    static float GetBulletCamTimeScale() { return s_fBulletCamTimeScale; }
    static void ApplyTimeScale(float fScale) { s_fBulletCamTimeScale = fScale > kfMinTimeScale ? fScale : kfMinTimeScale; }
    static void RestoreTimeScale() { s_fBulletCamTimeScale = 1.0f; }

    bool Prepare(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uNodeCount, unsigned int uFirerGuid,
                 unsigned int uShotTicket, unsigned int uMainBlueprint, float fScore, bool bValidate,
                 unsigned int uSenderID, ZT_SynchronisedBulletCam_Data const* pxSync);
    bool RebuildPhases(bool bSkipStart, bool bHasEntityVictims, bool bValidate, unsigned int uStart,
                       unsigned int uTravel, unsigned int uHit);
    void Activate(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uNodeCount, unsigned int uMainBlueprint,
                  bool bSynchronised, ZT_SynchronisedBulletCam_Data const* pxSync);
    // A received 0x80DF message: false when it is refused or names no blueprint.
    bool InitialiseFromMessage(ZT_Camera_Handler* pxHandler, Tolva_Message const* pxMessage);
    // The current phase's x-ray feed (when it names an x-ray victim), then
    // its own render hook.
    void Render();
    // The bullet model along the bullet's direction, rolled by the spin and
    // tumbled by the wobble, at the bullet, updated and drawn.
    void Render_Deferred();
    void UpdatePhase(float fTime);
    void HandlePhaseChange();
    void Shutdown(bool bRestore);
    void Reset();

    // -- What the phases read ------------------------------------------------
    unsigned int GetFirerGuid() const { return m_uFirerGuid; }
    bool IsMirrored() const { return m_bMirrored; }
    bool IsRunning() const { return m_uCurrentPhase < m_uNumPhases; }
    unsigned int GetNodeCount() const { return m_uNodeCount; }
    ZT_Ballistics_PathNodeExtended const* GetNodes() const { return m_axNodes; }
    int GetVictimNodeIndex() const { return m_iVictimNode; }
    int GetExitNodeIndex() const { return m_iExitNode; }
    unsigned int GetCurrentVictimGuid() const { return m_uCurrentVictim; }
    // The exit wound of the current victim (the exit node); false without.
    bool GetVictimExitWoundPosition(Tolva_Vector_3& rxPosition) const;
    // Pointing back along the shot.
    Tolva_Vector_3 const& GetStoredDirection() const { return m_xStoredDirection; }
    Tolva_Vector_3 const& GetPreferredDirection() const { return m_xPreferredDirection; }
    Tolva_Vector_3 GetOverallBulletDirection() const;
    Tolva_Vector_3 GetCurrentSplineStartPos() const;
    Tolva_Vector_3 GetCurrentSplineEndPos() const;
    ZT_Tracking_Camera_Path* GetCurrentTrackingPath();
    unsigned int GetCurrentSplineIndex() const { return m_uSplineIndex; }
    void RequestNextSpline();
    Tolva_Vector_3 const& GetBulletPosition() const { return m_xBulletPosition; }
    Tolva_Matrix_3x3 const& GetBulletOrientation() const { return m_xBulletOrientation; }
    bool HasBulletModel() const { return m_uBulletSkin != 0; }
    // The bullet's animated model (made from the bullet skin on the first
    // run that names one, kept until the shut-down); null none.
    Tolva_Animation* GetBulletModel() const { return m_pxBulletModel; }
    Tolva_CameraData const& GetCameraData() const { return m_xCameraData; }
    float GetTimeElapsed() const { return m_fPhaseTime; }
    float GetTimeRemaining() const;
    float GetScore() const { return m_fScore; }
    bool IsMainImpactHeld() const { return m_iMainImpactHandle >= 0; }

    void UpdateCurrentVictim();
    void SetCurrentVictimGuid(unsigned int uGuid) { m_uCurrentVictim = uGuid; }
    void TriggerVictimHit(bool bMain);
    void TriggerInstanceForPath(int iEnd);
    void ProcessFirstActorHit();
    void PlayMainImpactSound();
    void PlayOtherImpactSound(unsigned int uSound);
    void PlayExitImpactSound() { PlayOtherImpactSound(m_uImpactExit); }
    bool IsHandlingMuzzleFlash() const { return m_uMuzzleFlash != 0; }
    bool IsFirstActorHitProcessed() const { return m_bFirstActorHit; }

    unsigned int GetNumPhases() const { return m_uNumPhases; }
    ZT_BulletCam_Phase* GetPhase(unsigned int uIndex) const { return uIndex < m_uNumPhases ? m_apxPhases[uIndex] : nullptr; }
    unsigned int GetCurrentPhaseIndex() const { return m_uCurrentPhase; }
    ZT_BulletCam_KillPhase* GetKillPhase() const { return m_pxKillPhase; }
    bool GetSkipStart() const { return m_bSkipStart; }
    unsigned int GetMainBlueprintHash() const { return m_uMainBlueprint; }
    unsigned int GetSequenceIndex() const { return m_auIndices[0]; }
    unsigned int GetStartHash() const { return m_uStartHash; }
    unsigned int GetTravelHash() const { return m_uTravelHash; }
    unsigned int GetHitHash() const { return m_uHitHash; }
    // Sequence picks spent by the last Prepare.
    unsigned int GetPicksMade() const { return m_uPicksMade; }

private:
    bool FindVictimNode(bool& rbHasEntityVictims);
    unsigned int ChooseMainBlueprint(unsigned int uGiven, bool bValidate, ZT_SynchronisedBulletCam_Data const* pxSync) const;
    bool TryPick(Tolva_Blueprint const& rxMain, unsigned int uSequenceCount, bool bHasEntityVictims, bool bValidate,
                 ZT_SynchronisedBulletCam_Data const* pxSync);
    void DestroyPhases();
    void MirrorShot();
    void ReadMainBlueprint(Tolva_Blueprint const& rxMain);
    void FillSyncData(ZT_SynchronisedBulletCam_Data& rxData) const;
    // The damage record of a path node (the victim's reactions).
    ZT_Bullet_Camera_Neighbours::HitRecord HitRecordAt(unsigned int uNode) const;
    // The x-ray view that draws the bullet model lets go of it.
    void UnbindXRayBullet();
    void DestroyBulletModel();

    static inline float s_fBulletCamTimeScale = 1.0f;

    ZT_Camera_Handler* m_pxHandler = nullptr;
    Tolva_CameraData m_xCameraData;
    unsigned int m_uFirerGuid = kuNoGuid;
    unsigned int m_uMainBlueprint = 0;
    unsigned int m_uStartHash = 0;
    unsigned int m_uTravelHash = 0;
    unsigned int m_uHitHash = 0;
    Tolva_Vector_3 m_xBulletPosition;
    Tolva_Vector_3 m_xStoredDirection{0.0f, 0.0f, -1.0f};
    Tolva_Vector_3 m_xPreferredDirection{0.0f, 0.0f, -1.0f};
    Tolva_Matrix_3x3 m_xBulletOrientation;
    Tolva_Vector_3 m_xBulletDirection{0.0f, 0.0f, 1.0f};
    float m_fSpin = 0.0f;
    float m_fWobble = 0.0f;
    bool m_bMirrored = false;
    ZT_BulletCam_Phase* m_apxPhases[kuMaxPhases] = {};
    unsigned int m_uNumPhases = 0;
    unsigned int m_uCurrentPhase = 0;
    ZT_BulletCam_KillPhase* m_pxKillPhase = nullptr;
    float m_fPhaseTime = 0.0f;
    bool m_bSkipStart = false;
    unsigned int m_auIndices[4] = {}; // sequence, start, travel, hit (1-based)
    float m_fScore = 0.0f;
    unsigned int m_uPicksMade = 0;
    unsigned int m_uFsfxTemplate = 0;
    float m_fFsfxIntensity = 0.0f;
    float m_fFsfxRestore = 0.0f;
    float m_fFsfxFadeTime = 0.0f;
    unsigned int m_uBulletSkin = 0;
    unsigned int m_uBulletHitSkin = 0;
    unsigned int m_uTrailEffect = 0;
    unsigned int m_uHitEffect = 0;
    unsigned int m_uMuzzleFlash = 0;
    unsigned int m_uTrailHandle = 0;
    Tolva_Animation* m_pxBulletModel = nullptr;
    unsigned int m_uXRayBulletGuid = kuNoGuid;
    bool m_bRecreateTrail = false;
    ZT_Ballistics_PathNodeExtended m_axNodes[kuMaxNodes];
    unsigned int m_uNodeCount = 0;
    int m_iVictimNode = -1;
    int m_iExitNode = -1;
    int m_iReleasedIndex = 0;
    unsigned int m_uShotTicket = 0;
    ZT_Tracking_Camera_Path_Set m_xPaths;
    unsigned int m_uSplineIndex = 0;
    int m_iMainImpactHandle = -1;
    float m_fOutroTime = 0.0f;
    unsigned int m_uOutroEvent = 0;
    bool m_bOutroPlayed = false;
    unsigned int m_uImpactMain = 0;
    unsigned int m_uImpactEntry = 0;
    unsigned int m_uImpactExit = 0;
    bool m_bImpactMainKeepsHandle = true;
    bool m_bMixerPresetQueued = false;
    unsigned int m_uPreviousVictim = kuNoGuid;
    unsigned int m_uCurrentVictim = kuNoGuid;
    bool m_bSynchronised = false;
    bool m_bFirstActorHit = false;
    float m_fSurplus = 0.0f;
};
