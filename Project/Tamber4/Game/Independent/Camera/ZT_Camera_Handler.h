#pragma once
// ZT_Camera_Handler: the player's camera switcher. It owns the thirteen
// cameras of Camera_Type, follows one entity (the player's own actor, or a
// viewpoint), asks the actor which camera it wants, blends from the
// previous camera to the new one, keeps the camera out of walls with a
// swept box from the camera's collision point, optionally aims the blended
// camera at a look-at point found along the outgoing view, and publishes
// the final pose (GetCameraData) and the listener pose.
//
//   ZT_Camera_Handler xHandler;          // copies the engine's camera
//   xHandler.SetOwnerGuid(uActorGuid);
//   xHandler.Reset();                    // the first third-person camera
//   xHandler.Update();                   // each frame, then copy the data
//   Tolva_Camera::GetCurrentCamera() = xHandler.GetCameraData();
//
// Blending: the weight runs 0 (previous camera) to 1 (current) over the new
// camera's transition time; a zero time ends the blend on the first frame
// that has game time (a paused frame keeps it at 0). A change during a
// blend restarts at 1 - w, so reversing a blend is continuous.
//
// Collision: the desired position is kept at least s_fCameraCollisionFloor
// above the focus, then a cube of the camera's collision radius is swept
// from the collision point toward it; the distance used eases in at the
// pull-in rate and out at the push-out rate (snapping on the first update).
//
// Nothing to follow: Update does nothing and the published camera keeps
// its last values (HasPublished tells whether it ever published).
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Camera/ZT_ADS_Camera.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_State.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Death_Camera.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_FirstPerson_Camera.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_ThirdPerson_Camera.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"

#include <vector>

class ZT_Camera_Handler
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    // The handler's own blueprint ("Player", "Camera").
    static constexpr unsigned int kuBlueprintName = 0xAE79C325u;
    static constexpr float kfDefaultFOVWithoutCamera = 1.3089969f; // 75 degrees
    static constexpr Tolva_Vector_3 kxUp{0.0f, -1.0f, 0.0f};

    static inline bool s_bCameraUseRenderMesh = true;
    static inline bool s_bCameraUseLookAtPoint = true;
    static inline bool s_bCameraUseTraversalCam = true;
    static inline bool s_bCameraUseFoliageCam = false;
    static inline float s_fCameraCollisionFloor = 0.3f;
    static inline float s_fCameraCollisionFloorMinRadius = 0.7f;
    static inline bool s_bDebugCameraStatus = false;
    static inline bool s_bDebugCameraPositions = false;
    static inline bool s_bDebugCameraLookAtInfo = false;

    // The swept cube: from rxStart by rxMove, half-size fRadius, ignoring
    // the body handle; answers the displacement reached. The default asks
    // the physics movement query; tests install a fixture.
    struct SweepQuery
    {
        Tolva_Vector_3 xStart;
        Tolva_Vector_3 xMove;
        float fRadius = 0.0f;
        int iHandleToIgnore = -1;
        unsigned short usFlagsToIgnore = 0;
        bool bRenderMesh = false;
    };
    typedef Tolva_Vector_3 (*SweepFn)(SweepQuery const& rxQuery);
    static Tolva_Vector_3 DefaultSweep(SweepQuery const& rxQuery);
    static inline SweepFn s_pfnSweep = &DefaultSweep;

    ZT_Camera_Handler();
    virtual ~ZT_Camera_Handler();
    ZT_Camera_Handler(ZT_Camera_Handler const&) = delete;
    ZT_Camera_Handler& operator=(ZT_Camera_Handler const&) = delete;

    void SetOwnerGuid(unsigned int uGuid) { m_uOwnerGuid = m_uFocusedGuid = uGuid; }
    unsigned int GetOwnerGuid() const { return m_uOwnerGuid; }
    unsigned int GetFocusedGuid() const { return m_uFocusedGuid; }
    void SetFocusedGuid(unsigned int uGuid) { m_uFocusedGuid = uGuid; }
    // The followed actor's death: the focused guid becomes the owner too.
    void KeepFocusedAsOwner() { m_uOwnerGuid = m_uFocusedGuid; }

    void Reset();
    void InitialiseCamerasFromBlueprints();
    void InitialiseCameraDirection(Tolva_Vector_3 const& rxDirection);
    virtual void Update();

    // Where the blend, the look-at aim and the collision smoothing stand,
    // the published camera data and the states of the camera in use and the
    // one blended from; a handler reset for the same actor takes them up
    // (after its Reset), so it goes on as the saved one would have.
    void GetState(ZT_Camera_HandlerState& rxOut) const;
    void RestoreState(ZT_Camera_HandlerState const& rxState);

    void BlendToCameraType(Camera_Type eType, bool bForce);
    void SetPreviousCamera(Camera_Type eType);

    // Queries.
    Camera_Type GetCurrentCameraType() const { return m_eCurrentType; }
    Camera_Type GetNextCameraType() const { return m_pxCurrent ? m_pxCurrent->GetType() : CAMERA_NONE; }
    Camera_Type GetPreviousCameraType() const { return m_pxPrevious ? m_pxPrevious->GetType() : CAMERA_NONE; }
    bool ReturningFromADS() const;
    bool IsBlending() const { return m_bBlending; }
    float GetBlendWeight() const { return m_fBlendWeight; }
    float GetBlendDuration() const { return m_fBlendDuration; }
    bool IsLookAtInUse() const { return m_bLookAtInUse; }
    Tolva_Vector_3 const& GetLookAtPoint() const { return m_xLookAtPoint; }
    Tolva_Vector_3 const& GetCameraPosition() const { return m_xCameraData.m_xPosition; }
    Tolva_Matrix_3x3 const& GetCameraOrientation() const { return m_xCameraData.m_xOrientation; }
    Tolva_Euler_3 const& GetCameraEuler() const { return m_xCameraData.m_xEulerAngles; }
    Tolva_Vector_3 GetCameraDirection();
    float GetCameraFOV() const { return 2.0f * m_xCameraData.m_fHalfVerticalFOV; }
    float GetDefaultCameraFOV() const { return m_pxCurrent ? m_pxCurrent->GetDefaultFOV() : kfDefaultFOVWithoutCamera; }
    Tolva_Vector_3 GetAudioListenerPosition() const;
    Tolva_Matrix_3x3 GetAudioListenerOrientation() const;
    bool AllowsDirectionalInput(bool bIncludePrevious) const;
    bool CanSetCameraDirectionDirectly() const;
    void SetCameraDirection(Tolva_Vector_3 const& rxDirection);
    void CancelLookAtPointUsage();
    bool ShouldPerformCollisionChecks() const { return m_pxCurrent && m_pxCurrent->GetCollisionRadius() > 0.0f; }
    void SetFallHeightOffset(float fOffset) { m_xTraversal.SetFallHeightOffset(fOffset); }
    Tolva_CameraData const& GetCameraData() const { return m_xCameraData; }
    bool HasPublished() const { return m_bPublished; }
    float GetSmoothedCollisionDistance() const { return m_fSmoothedCollisionDistance; }
    float GetCollisionPullInRate() const { return m_fCollisionPullInRate; }
    float GetCollisionPushOutRate() const { return m_fCollisionPushOutRate; }
    float GetSpectateDelay() const { return m_fSpectateDelay; }
    ZT_Camera* GetCurrentCamera() const { return m_pxCurrent; }
    ZT_Camera* GetPreviousCamera() const { return m_pxPrevious; }
    ZT_Camera& GetCamera(Camera_Type eType);
    ZT_Death_Camera const& GetDeathCamera() const { return m_xDeath; }
    ZT_Melee_Kill_Camera& GetMeleeKillCamera() { return m_xMeleeKill; }

    // Spectating. The target list is shared by every handler: player infos,
    // viewpoints and command posts, ascending guids.
    static constexpr unsigned int kuMovementShake = 0x9C71138Fu;
    static constexpr unsigned int kuConditionShake = 0xC7C559DFu;
    static constexpr unsigned int kuShakeBlueprintType = 0xCA24922Du;
    static constexpr float kfConditionShakeMinOn = 5.0f;
    static constexpr float kfConditionShakeMinOff = 2.0f;
    static void AddToTargetList(unsigned int uGuid);
    static void RemoveFromTargetList(unsigned int uGuid);
    static std::vector<unsigned int> const& GetTargetList() { return TargetList(); }
    bool IsSpectating() const;
    bool IsSpectatingFlagZone() const;
    bool AllowsSpectatorInput() const;
    // Focuses the next (or previous) valid target; true when the focus
    // changed. With no valid target the owner's actor is chosen.
    bool UpdateTargetEntity(bool bPrevious, bool bNext);
    // Focuses the entity: its own requested camera for an actor, type 12
    // for a viewpoint; the handler is reset and switches without a blend.
    void AttachToEntity(unsigned int uGuid);
    // The next valid target after the focus for the console, any team.
    bool CycleToNext();

    // The movement shake (sprinting) and the condition shake (on at least
    // 5 s, off at least 2 s), once a frame with the focused actor.
    void UpdateCameraShakes(ZT_ClientEntity_Actor const& rxActor);
    void StopCameraShakes();
    int GetMovementShakeID() const { return m_iMovementShake; }
    int GetConditionShakeID() const { return m_iConditionShake; }

    static void AddConsoleCmdsAndVars();
    static void RemoveConsoleCmdsAndVars();

    // The steps of Update, open to tests.
    void CalculateLookAtPoint();
    // The floor rule, then the sweep: the reached direction and distance.
    void UpdatePhysics(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3 const& rxCollisionPoint, float fRadius,
                       Tolva_Vector_3& rxDesired, Tolva_Vector_3& rxDir, float& rfDistance);
    void InterpolatePosition(Tolva_Vector_3 const& rxCollisionPoint, Tolva_Vector_3 const& rxDir,
                             Tolva_Vector_3 const& rxDesired, float fAllowed, Tolva_Vector_3& rxOut);

    bool m_bShoulderSwap = false;

private:
    static std::vector<unsigned int>& TargetList();
    // The first steps of Update: the spectate delay, the search and the
    // Survival return; false when nothing is left to follow.
    bool UpdateFollowing();
    // The current camera's leaving (eOld to eType); false: it cannot end yet.
    // rbLeftMelee: the melee kill camera was left.
    bool LeaveCamera(Camera_Type eOld, Camera_Type eType, bool bForce, bool& rbLeftMelee);
    bool BeginCamera(Camera_Type eType, Camera_Type eOld, bool bLeftMelee, bool& rbCopyDirection, bool& rbInstant,
                     bool& rbLookAt);
    unsigned int ChooseTarget(bool bPrevious, bool bNext, bool bAnyTeamOverride) const;
    bool PerformSecondaryLookAtPointCalculation(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxForward,
                                                float fHit, float fRayLength, float fMinDistance);

    unsigned int m_uOwnerGuid = kuNoGuid;
    unsigned int m_uFocusedGuid = kuNoGuid;
    bool m_bBlending = false;
    bool m_bFirstUpdate = true;
    bool m_bLookAtInUse = false;
    bool m_bPublished = false;
    float m_fBlendElapsed = 0.0f;
    float m_fBlendDuration = 0.0f;
    float m_fBlendWeight = 1.0f;
    float m_fCollisionPullInRate = 0.0f;
    float m_fCollisionPushOutRate = 0.0f;
    float m_fSmoothedCollisionDistance = -1.0f;
    float m_fSpectateDelay = 2.0f;
    int m_iMovementShake = -1;
    int m_iConditionShake = -1;
    float m_fShakeOffTime = 0.0f;
    float m_fShakeRestartTime = 0.0f;
    Camera_Type m_eCurrentType = CAMERA_NONE;
    Tolva_Vector_3 m_xLookDirection{0.0f, 0.0f, 1.0f};
    Tolva_CameraData m_xCameraData;
    ZT_Camera* m_pxCurrent = nullptr;
    ZT_Camera* m_pxPrevious = nullptr;
    // The cameras, in construction order.
    ZT_ThirdPerson_Camera m_axThirdPerson[3];
    ZT_ADS_Camera m_xADS0;
    ZT_ADS_Camera m_xADS1;
    ZT_ADS_Camera m_xADS2;
    ZT_FirstPerson_Camera m_xFirstPerson;
    ZT_Traversal_Camera m_xTraversal;
    ZT_Melee_Kill_Camera m_xMeleeKill;
    ZT_Turret_Camera m_xTurret;
    ZT_Death_Camera m_xDeath;
    ZT_Static_Camera m_xStaticActor{CAMERA_STATIC_ACTOR};
    ZT_Static_Camera m_xStaticViewPoint{CAMERA_STATIC_VIEWPOINT};
    ZT_Camera* m_apxOrder[CAMERA_NONE] = {};
    Tolva_Vector_3 m_xLookAtPoint;
};
