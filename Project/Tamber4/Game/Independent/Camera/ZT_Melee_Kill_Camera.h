#pragma once
// ZT_Melee_Kill_Camera (type 9): films a melee kill from data-driven angles
// with slow motion. The actor sets the kill up (ShouldShow, then
// SetInitialTypeAndVariant, or SetupForSpecialType for a cut-away), asks its
// handler for type 9, fires HandlePhaseTrigger on its melee-hit animation
// events and ends the camera (End) when the melee is over.
//
// Data ("Melee" blueprints): a type blueprint per melee type names its
// variants ("Variant_01".."Variant_06", with ".Safe" and ".Alternative00"..
// forms); a variant blueprint names its phases (0xF2EACC87 + "00".."98");
// each phase places the camera by side, height and along offsets from the
// victim in the attacker-to-victim frame, and sets a target time scale and
// field of view.
//
// When a kill cannot be filmed (no room, or the actor asked for script only)
// the camera runs its script only: phases still advance, the view is not
// taken and the time scale stays 1.
//
// The game time scale follows s_fCurrentTimeScale while it is below 1.
//
// Threads: main thread.
#include <vector>

#include "Project/Tamber4/Game/Independent/Camera/ZT_Game_Camera.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera_Neighbours.h"

class Tolva_Blueprint;

class ZT_Melee_Kill_Camera : public ZT_Game_Camera
{
public:
    static constexpr unsigned int kuMeleeBlueprintType = 0x062F8D74u;
    static constexpr int kiTypeNone = 12;
    static constexpr int kiVariantNone = 6;
    static constexpr unsigned int kuMixerPreset = 0xC6F193CBu;
    static constexpr unsigned int kuPhasePrefix = 0xF2EACC87u;
    // Two-digit suffixes: lookups stop at 99 names.
    static constexpr unsigned int kuMaxNumbered = 99;
    static constexpr int kiSoundHandles = 8;
    static constexpr float kfMinTimeScale = 0.01f;
    static constexpr float kfMaxTimeScale = 5.0f;
    static constexpr float kfEasing = 0.2f;
    static constexpr float kfPathBox = 0.5f;
    static constexpr float kfPhaseBox = 0.1f;

    // The set-up the local player's melee response made, and the time
    // scale the game core follows while the camera runs.
    static int GetInitialMeleeType() { return s_eInitialMeleeType; }
    static int GetInitialMeleeVariant() { return s_eInitialMeleeVariant; }
    static unsigned int GetCurrentVariantBPHash() { return s_uCurrentVariantBPHash; }
    static bool IsRunScriptOnly() { return s_bRunScriptOnly; }
    // A cut-away (a support call filmed) is set up or running.
    static bool IsSpecialType() { return s_bSpecialType; }
    static float GetCurrentTimeScale() { return s_fCurrentTimeScale; }
    // Tests: the set-up cleared, the time scale and the last melee's time.
    static void Test_Reset()
    {
        s_eInitialMeleeType = kiTypeNone;
        s_eInitialMeleeVariant = kiVariantNone;
        s_bRunScriptOnly = s_bSpecialType = false;
        s_fCurrentTimeScale = 1.0f;
        s_fLastMeleeTime = 0.0f;
        s_fLastSpecialMeleeTime = -1.0f;
        s_uSpecialTypeFocusActorGuid = kuNoGuid;
    }
    static void Test_SetCurrentTimeScale(float fScale) { s_fCurrentTimeScale = fScale; }
    static void Test_SetLastMeleeTime(float fTime) { s_fLastMeleeTime = fTime; }
    static void Test_SetRunScriptOnly(bool bScriptOnly) { s_bRunScriptOnly = bScriptOnly; }
    static void Test_SetInitialMeleeType(int iType) { s_eInitialMeleeType = iType; }

    // The values one phase blueprint gives.
    struct Phase
    {
        float fTargetTimeScale = 1.0f;
        float fSide = 1.0f, fHeight = 1.0f, fAlong = 1.0f;
        bool bFixedRoll = true;
        float fRoll = 0.0f;
        float fRollRate = 1.0f;
        bool bSmoothOffset = false;
        bool bTimeOut = false;
        float fTimeOut = 0.0f;
        bool bStoredPositions = false;
        bool bBoneFocus = false;
        int iAttackerBone = -1, iVictimBone = -1;
        float fFocusBlend = 0.5f;
        int iDamageBone = -1;
        float fDamageTime = 0.0f;
        float fFOV = kfDefaultFOV;
        bool bTimeScaleSmooth = true;
        bool bFOVSmooth = true;
        bool bSmoothCamera = false;
        float fSmoothCameraSpeed = 1.0f;
        unsigned int uFSFX = 0;
        float fFSFXValue = 0.0f, fFSFXFadeOut = 0.0f, fFSFXFadeIn = 0.0f;
        bool bXRay = false;
        // The x-ray centred on the first body part (else the attacker's hand).
        bool bXRayCentreOnBodyPart = true;
        // The hit particle effect, on the victim's marker point or, without
        // one, on the attacker's attachment marker.
        unsigned int uHitPFX = 0;
        unsigned int uVictimMarker = 0;
        unsigned int uAttachmentMarker = 0;
    };
    using XRayValues = ZT_Melee_Kill_Camera_Neighbours::XRayValues;

    // A victim body part the x-ray shows, damaged (its container put in
    // its state) once the phase clock reaches its delay.
    struct DamagedBodyPart
    {
        unsigned int uBlueprint = 0;
        Tolva_Vector_3 xPosition;
        unsigned int uState = 0;
        float fDamageDelay = 0.0f;
        bool bDamagePending = false;
        bool bPreDamaged = false;
        unsigned int uContainerId = 0; // 0: none attached
    };
    static constexpr unsigned int kuBodyPartPrefix = 0x4B969639u;
    static constexpr unsigned int kuMaxBodyParts = 5;
    static constexpr unsigned int kuContainerIdBase = 0xC01A3A6Au;

    ZT_Melee_Kill_Camera()
    {
        m_eType = CAMERA_MELEE_KILL;
        m_axBodyParts.reserve(3);
    }

    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    void Reset() override;
    // The handler's begin for type 9: the followed actor is the attacker,
    // its melee target the victim (both the focus actor in a cut-away).
    bool BeginUsingWithActor(ZT_ClientEntity_Actor const& rxActor) override;
    bool AllowsDirectionalInput() const override { return false; }
    bool UseOrientationMatrixForCameraData() const override;
    void Update() override;
    void UpdateOffsetPositions(ZT_ClientEntity_Actor const& rxActor) override;
    void UpdateCameraPositions(ZT_ClientEntity_Actor const& rxActor) override;
    void UpdateCameraOrientation() override;
    // Runs the camera's frame while script only (the view is elsewhere).
    void UpdateAsScript() { ZT_Game_Camera::Update(); }

    static bool ShouldShow();
    static void SetInitialTypeAndVariant(int iType, int iVariant, bool bForceSafe, bool bPlayCamera, bool bRemote);
    static bool SetupForSpecialType(int iType, int iVariant, unsigned int uActorGuid);
    static bool ShouldOverrideVariant() { return s_bMeleeVariantOverride; }
    static unsigned int GetVariantOverride();
    static unsigned int GetTypeBlueprintHash(int iType, bool bSpecial);
    static unsigned int GetVariantNameHash(int iVariant);

    bool BeginUsing(unsigned int uAttackerGuid, unsigned int uVictimGuid);
    void HandlePhaseTrigger();
    bool HasRoomToPlay() const;
    bool CanPlacePhaseCameras(Tolva_Vector_3 const& rxAttacker, Tolva_Vector_3 const& rxVictim) const;
    bool CanEnd() const;
    void EndMeleeCamera();
    void End();
    // The attacker's weapon attachment (reported by the actor): drawn with
    // the victim's x-ray from the next x-ray update; removed from it.
    void HandleAttachment(unsigned int uId);
    void HandleDetachment();

    static void AddConsoleCmdsAndVars();
    static void RemoveConsoleCmdsAndVars();

    unsigned int GetAttackerGuid() const { return m_uAttackerGuid; }
    unsigned int GetVictimGuid() const { return m_uVictimGuid; }
    bool HasTarget() const { return m_uVictimGuid != kuNoGuid; }
    unsigned int GetPhaseCount() const { return m_uPhaseCount; }
    float GetPhaseClock() const { return m_fPhaseClock; }
    float GetPhaseProgress() const { return m_fPhaseProgress; }
    float GetCameraClock() const { return m_fCameraClock; }
    float GetTargetTimeScale() const { return m_fTargetTimeScale; }
    float GetRoll() const { return m_fCurrentRoll; }
    Phase const& GetPhase() const { return m_xPhase; }
    unsigned int GetVariantBlueprintHash() const { return m_uVariantHash; }
    bool IsEndingRequested() const { return m_bEndingRequested; }
    // The handler's blend rules: no blend into the camera, none back out of
    // it; a cut-away's kept direction for the camera that follows.
    bool IsInstantStart() const { return m_bInstantStart; }
    bool IsInstantReturn() const { return m_bInstantReturn; }
    bool HasExitDirection() const { return m_bHasExitDirection; }
    Tolva_Vector_3 const& GetExitDirection() const { return m_xExitDirection; }
    void ClearExitDirection() { m_bHasExitDirection = false; }
    void Test_SetExitDirection(Tolva_Vector_3 const& rxDirection)
    {
        m_xExitDirection = rxDirection;
        m_bHasExitDirection = true;
    }
    bool IsMixerPresetQueued() const { return m_bMixerQueued; }
    unsigned int GetAttachmentId() const { return m_uAttachmentId; }
    std::vector<DamagedBodyPart> const& GetBodyParts() const { return m_axBodyParts; }
    bool IsXRayOn() const { return m_bXRayOn; }
    bool IsAttachmentInXRay() const { return m_bAttachmentInXRay; }
    XRayValues const& GetXRayValues() const { return m_xXRayValues; }
    // The victim marker the phase's hit effect is placed on: its bone (-1
    // none), offset and orientation from the bone.
    int GetHitPFXBone() const { return m_iPFXBone; }

    // Reads a phase blueprint (clamping the time scale); the full-screen
    // effect defaults to the previous phase's.
    static void ReadPhase(Tolva_Blueprint const& rxBlueprint, Phase const& rxPrevious, Phase& rxOut);
    // The count of numbered names (prefix + "00", "01", ...) the blueprint
    // has, up to the first missing one and at most kuMaxNumbered.
    static unsigned int CountNumbered(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefix);

private:
    static float* FreqPercentage(unsigned int u);
    static float* FreqTime(unsigned int u);
    static Tolva_Blueprint const* FindCurrentVariant();
    static inline int s_eInitialMeleeType = kiTypeNone;
    static inline int s_eInitialMeleeVariant = kiVariantNone;
    static inline unsigned int s_uCurrentTypeBPHash = 0;
    static inline unsigned int s_uCurrentVariantBPHash = 0;
    static inline bool s_bRunScriptOnly = false;
    static inline bool s_bIsRemoteCamera = false;
    static inline bool s_bSpecialType = false;
    static inline bool s_bForceSafeVariant = false;
    static inline unsigned int s_uSpecialTypeFocusActorGuid = kuNoGuid;
    static inline float s_fCurrentTimeScale = 1.0f;
    static inline float s_fLastMeleeTime = 0.0f;
    static inline float s_fLastSpecialMeleeTime = -1.0f;
    static inline float s_fSpecialMeleeMinRepeatTime = 20.0f;
    // Frequency pairs: percentage, seconds since the last melee.
    static inline float s_fFreqLowestPercentage = 10.0f;
    static inline float s_fFreqLowestTime = 20.0f;
    static inline float s_fFreqLowPercentage = 30.0f;
    static inline float s_fFreqLowTime = 10.0f;
    static inline float s_fFreqNormalPercentage = 60.0f;
    static inline float s_fFreqNormalTime = 5.0f;
    static inline float s_fFreqHighPercentage = 80.0f;
    static inline float s_fFreqHighTime = 1.0f;
    static inline bool s_bMeleeVariantOverride = false;
    static inline unsigned int s_uMeleeCurVariantOverride = 0;
    bool BeginWithVictim(ZT_ClientEntity_Actor const& rxVictim);
    void InitialisePhases();
    void HandleInitialCameraDirection();
    Tolva_Blueprint const* FindVariant() const;
    bool GetPoints(Tolva_Vector_3& rxA, Tolva_Vector_3& rxV) const;
    void StopFSFX();
    void ShutdownSounds();
    void ClearForEnd();
    void EaseTimeScaleAndFOV(float fFrameTime);
    void SetupBodyPartsFromBlueprint(Tolva_Blueprint const& rxPhase);
    void InitialiseXRay();
    void TriggerBodyPartDamage();
    void AttachBodyPartContainer(unsigned int uIndex, unsigned int uState);
    void ShutdownXRay();
    void SetupXRayParameters();
    void UpdateXRayParams();
    Tolva_Vector_3 GetXRayCentre() const;
    Tolva_Vector_3 GetAttackerHand() const;
    void ShowListedSkinElements(Tolva_Blueprint const& rxPart);
    void HandleBoneDamage();
    void SetupPFXMarkerPoint();
    void HandleHitPFX();
    void HandleHitPFXOnAttachment();

    unsigned int m_uAttackerGuid = kuNoGuid;
    unsigned int m_uVictimGuid = kuNoGuid;
    unsigned int m_uVariantHash = 0;
    unsigned int m_uPhaseCount = 0;
    unsigned int m_uSoundEvent = 0;
    unsigned int m_uAttachmentId = kuNoGuid;
    float m_fPhaseClock = 0.0f;
    float m_fPhaseProgress = 0.0f;
    float m_fCameraClock = 0.0f;
    float m_fEndTime = 0.0f;
    float m_fTargetTimeScale = 1.0f;
    float m_fPhaseStartTimeScale = 1.0f;
    float m_fPhaseStartFOV = kfDefaultFOV;
    float m_fCurrentRoll = 0.0f;
    Tolva_Vector_3 m_xOffsets;
    Tolva_Vector_3 m_xFocus;
    Tolva_Vector_3 m_xAttackerChest;
    Tolva_Vector_3 m_xVictimChest;
    Tolva_Vector_3 m_xExitDirection;
    Phase m_xPhase;
    std::vector<DamagedBodyPart> m_axBodyParts;
    bool m_bXRayOn = false;
    bool m_bXRaySkinsSet = false;
    bool m_bAttachmentInXRay = false;
    XRayValues m_xXRayValues;
    int m_iPFXBone = -1;
    Tolva_Vector_3 m_xPFXOffset;
    Tolva_Matrix_3x3 m_xPFXOrientation;
    int m_aiSounds[kiSoundHandles] = {-1, -1, -1, -1, -1, -1, -1, -1};
    bool m_bFirstFrame = false;
    bool m_bInstantStart = false;
    bool m_bInstantReturn = false;
    bool m_bInstantPosition = false;
    bool m_bEndingRequested = false;
    bool m_bMixerQueued = false;
    bool m_bHasExitDirection = false;
    bool m_bSoundPending = false;
    bool m_abPageRenderingDisabled[34] = {};
};
