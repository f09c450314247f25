#pragma once
// The sections a bullet-camera sequence is made of. A sequence is a list of
// guaranteed sections (the firer pulling the trigger, the bullet reaching a
// victim, ...), each showing one moment of the shot, each optionally led by
// a stretch section that covers the flight from the previous one. Section
// time runs from the start of the stretch: below the stretch's duration the
// stretch answers, after it the section proper (time - stretch duration).
//
//   ZT_BulletCam2_Guaranteed_Section* pxSection = ZT_BulletCam2_Guaranteed_Section::Create(rxPhaseBP);
//   if (pxSection && pxSection->Initialise(&rxCamera, rxPhaseBP, uNode, false))
//       pxSection->InitialiseCameraSidedness();
//
// A guaranteed section moves the bullet at constant speed from
// impact distance + start offset to impact distance + end offset over its
// duration (distances along the camera's trajectory, metres), with the
// camera beside it. A duration of 0 (or below 0.00001) holds the bullet at
// the impact distance, the camera on the line and the field of view at its
// initial value.
//
// Concrete classes register with their factory by class hash (the section
// blueprint's parameter 0xBF66BA00 names it). A section owns its stretch;
// a copy made by Duplicate owns none.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Blueprint;
class ZT_BulletCam2;
class ZT_BulletCam2_Stretch_Section;
class ZT_ClientEntity_Actor;
class ZT_ClientEntity_PhysicalObject;
struct ZT_Ballistics_PathNodeExtended;
template <class T>
class Tolva_AbstractClassFactory;

// The section module's default horizontal field of view (46.7 degrees).
inline constexpr float fZT_DEFAULT_FOV_RAD = 0.8150688f;

// A timed effect of a section: its completion from its start over its
// duration (section time, seconds).
class ZT_BulletCamSection_ProgressTimer
{
public:
    void Start(float fTime) { m_fStart = fTime; }
    // 0 disabled or not started; else (t - start) / duration, at least 0,
    // and 1 once complete (or with no duration).
    float GetCompletionFactor(float fTime) const;

    bool m_bEnabled = false;
    float m_fDuration = 0.0f;
    float m_fStart = -1.0f;
};

// Up to 8 points (time, value in [0, 1]) with strictly increasing times.
class ZT_BulletCamSection_TimeScaleCurve
{
public:
    static constexpr unsigned int kuMaxPoints = 8;

    // Appends when the curve is empty or fTime is past the last point;
    // false when refused (out of order, or full).
    bool Insert(float fTime, float fValue);
    // fBase at t <= 0 or with no points; from fBase to the first point
    // before it; linear between points; the last value after the last.
    float Evaluate(float fTime, float fBase) const;
    // The numbered "TimeScale.N" parameters (value, and ".Time"): points out
    // of order are skipped; past 8 the first 8 are kept, with a console line.
    void ReadFromBlueprint(Tolva_Blueprint const& rxBlueprint);
    void Clear() { m_uCount = 0; }
    unsigned int GetCount() const { return m_uCount; }

private:
    unsigned int m_uCount = 0;
    float m_afTimes[kuMaxPoints] = {};
    float m_afValues[kuMaxPoints] = {};
};

class ZT_BulletCam2_Guaranteed_Section
{
public:
    static constexpr unsigned int kuClassParameter = 0xBF66BA00u;
    static constexpr unsigned int kuNoNode = 0xFFFFFFFFu;
    static constexpr float kfTiny = 0.00001f;

    static Tolva_AbstractClassFactory<ZT_BulletCam2_Guaranteed_Section>& GetClassFactory();
    // The class the phase blueprint names, new; null when none is registered.
    static ZT_BulletCam2_Guaranteed_Section* Create(Tolva_Blueprint const& rxPhase);

    ZT_BulletCam2_Guaranteed_Section() = default;
    // A copy owns no stretch: the original keeps (and destroys) its own.
    ZT_BulletCam2_Guaranteed_Section(ZT_BulletCam2_Guaranteed_Section const& rxOther);
    ZT_BulletCam2_Guaranteed_Section& operator=(ZT_BulletCam2_Guaranteed_Section const&) = delete;
    virtual ~ZT_BulletCam2_Guaranteed_Section();

    virtual unsigned int GetClassHash() const = 0;
    // A copy through the factory (then ResetOnCopy); null when the class is
    // not registered.
    virtual ZT_BulletCam2_Guaranteed_Section* Duplicate() const;
    virtual bool MatchClassHash(unsigned int) const { return false; }
    // False without camera or node, or when this section would start before
    // the previous one ends.
    virtual bool Initialise(ZT_BulletCam2* pxCamera, Tolva_Blueprint const& rxBlueprint, unsigned int uNodeIndex,
                            bool bSynchronised);
    virtual void InitialiseFSFX(unsigned int uHash, float fValue, float fFadeOut, float fFadeIn);
    virtual void ResetOnCopy() {}
    virtual void InitialiseCameraSidedness();
    virtual void Begin();
    virtual void End();
    virtual bool IsGuaranteedHit() const { return false; }
    virtual unsigned int GetRadiusGraphHash() const { return 0; }
    // False ends the sequence.
    virtual bool Update(float fTime, float fStep);
    virtual void UpdatePositions(float fTime, Tolva_Vector_3& rxBulletPos, Tolva_Vector_3& rxBulletDir,
                                 Tolva_Vector_3& rxCameraPos, Tolva_Matrix_3x3& rxCameraOrientation,
                                 Tolva_Vector_3& rxLookTarget);
    virtual void UpdateRotationOffsetAtTime(Tolva_Matrix_3x3& rxOrientation, float fTime) const;
    virtual void GetXRayPositions(float fTime, Tolva_Vector_3& rxPos, Tolva_Vector_3& rxPos2,
                                  Tolva_Matrix_3x3& rxOrientation, float& rfRadius, float& rfRadius2) const
    {
        GetDefaultXRayPositions(fTime, rxPos, rxPos2, rxOrientation, rfRadius, rfRadius2);
    }
    virtual void GetInnerXRayPosition(float fTime, Tolva_Vector_3& rxPos, Tolva_Matrix_3x3& rxOrientation,
                                      float& rfRadius) const
    {
        GetDefaultInnerXRayPosition(fTime, rxPos, rxOrientation, rfRadius);
    }
    virtual void GetDefaultXRayPositions(float fTime, Tolva_Vector_3& rxPos, Tolva_Vector_3& rxPos2,
                                         Tolva_Matrix_3x3& rxOrientation, float& rfRadius, float& rfRadius2) const;
    virtual void GetDefaultInnerXRayPosition(float fTime, Tolva_Vector_3& rxPos, Tolva_Matrix_3x3& rxOrientation,
                                             float& rfRadius) const;
    virtual bool ShouldRenderBullet(float) const { return m_bRenderBullet; }
    virtual bool SupportsWideFOV() const { return true; }
    virtual float GetGameTimeScale(float fTime) const;
    virtual float GetBulletSpinRate(float) const { return m_fBulletSpinRate; }
    virtual float GetFieldOfView(float fTime) const;
    virtual float GetRagdollImpulseScale() const { return 1.0f; }
    virtual Tolva_Blueprint const* GetExplosiveAttachmentBP() const { return nullptr; }
    virtual ZT_ClientEntity_PhysicalObject* GetXRayVictim() const { return nullptr; }
    virtual bool DoesDamageBodyParts() const { return false; }
    virtual void DuplicateDamagedBodyPartAttachments() {}
    virtual bool HasAttachImmediatePart() const { return false; }
    virtual bool CanHaveStretchSection() const { return true; }
    // (end offset - start offset) / duration; 0 without a duration.
    virtual float GetBulletSpeed() const;
    virtual void RenderPhaseEffects() {}
    virtual void SetupExternalDamageEffects(bool) {}
    virtual void UpdatePointOfInterestTracking(float fTime);
    virtual bool GetIsCameraStartRightSided() const { return m_bCameraStartRightSided; }
    virtual bool GetIsCameraEndRightSided() const { return m_bCameraEndRightSided; }
    virtual float GetDistanceFromTime(float fTime) const;
    virtual float GetCameraOffsetFromTime(float fTime) const;
    virtual Tolva_Vector_3 GetCameraYOffsetVectorFromTime(float fTime) const;
    virtual void StopFSFX(bool bImmediate);
    virtual bool ValidateAndFixCameraPath() { return true; }
    virtual bool ToggleMirrorSection(bool bValidate);
    virtual Tolva_Vector_3 GetPathOffset() const { return m_xPathOffset; }
    virtual void SetPathOffset(Tolva_Vector_3 const& rxOffset) { m_xPathOffset = rxOffset; }
    virtual float GetImpactTime() const { return 0.0f; }

    // The camera's node at the impact index (null without one), the next
    // exit (type 0x44) from it, the impact node's entity (999 none).
    ZT_Ballistics_PathNodeExtended const* GetImpactNode() const;
    ZT_Ballistics_PathNodeExtended const* GetExitNode() const;
    unsigned int GetVictimGuid() const;
    ZT_ClientEntity_Actor* GetFirer() const;
    float GetRemainingDuration(float fTime) const;
    // After node i's hit, the next entity node of the same entity; null
    // when another entity's node or the end comes first.
    ZT_Ballistics_PathNodeExtended const* GetNextEntityNodeForAttachmentNode(unsigned int uIndex) const;
    // NaN without an impact node.
    Tolva_Vector_3 GetPreferredCameraDirection() const;
    void ActivateFirerAnimUpdates();
    void PlayOutroSound();
    void AddConsoleCmdsAndVars() {}

    // The stretch played before this section (owned; null none).
    ZT_BulletCam2_Stretch_Section* GetStretchSection() const { return m_pxStretch; }
    void SetStretchSection(ZT_BulletCam2_Stretch_Section* pxStretch);
    float GetStretchDuration() const;

    ZT_BulletCam2* GetCamera() const { return m_pxCamera; }
    unsigned int GetBlueprintHash() const { return m_uBlueprintHash; }
    unsigned int GetImpactNodeIndex() const { return m_uImpactNodeIndex; }
    float GetDuration() const { return m_fDuration; }
    float GetTimeScale() const { return m_fTimeScale; }
    float GetImpactDistance() const { return m_fImpactDistance; }
    float GetStartOffset() const { return m_fStartOffset; }
    float GetEndOffset() const { return m_fEndOffset; }
    float GetPathBlend() const { return m_fPathBlend; }
    float GetGravityMultiplier() const { return m_fGravityMultiplier; }
    bool IsFirstHitSection() const { return m_bFirstHitSection; }
    void SetFirstHitSection(bool b) { m_bFirstHitSection = b; }
    bool IsMirrored() const { return m_bMirrored; }
    unsigned int GetFSFX() const { return m_uFSFX; }
    unsigned int GetFSFXSetOverride() const { return m_uFSFXSetOverride; }
    unsigned int GetStartupSetHash() const { return m_uStartupSetHash; }
    void SetStartupSetHash(unsigned int u) { m_uStartupSetHash = u; }
    unsigned int GetMainBlueprintHash() const { return m_uMainBlueprintHash; }
    void SetMainBlueprintHash(unsigned int u) { m_uMainBlueprintHash = u; }
    unsigned int GetStartSound() const { return m_uStartSound; }
    unsigned int GetQuietStartSound() const { return m_uQuietStartSound; }
    float GetOutroLeadTime() const { return m_fOutroLeadTime; }
    bool IsThroughAttachment() const { return m_bThroughAttachment; }
    void SetThroughAttachment(bool b) { m_bThroughAttachment = b; }
    bool IsCoverEnabled() const { return m_bCoverEnabled; }
    bool IsCutaway() const { return m_bCutaway; }
    ZT_BulletCamSection_TimeScaleCurve const& GetTimeScaleCurve() const { return m_xTimeScaleCurve; }

    // The share of a camera box's sweep from rxFrom to rxTo that is free
    // (the box of that half size, one physics handle ignored); 0 when the
    // box cannot be placed at rxFrom or the line has no length, 1 within
    // 0.00001 of the whole.
    static float GetClearFraction(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo, float fHalfSize,
                                  int iIgnoredHandle);

protected:
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint);

    ZT_BulletCam2* m_pxCamera = nullptr;
    unsigned int m_uBlueprintHash = 0;
    ZT_BulletCam2_Stretch_Section* m_pxStretch = nullptr;
    unsigned int m_uImpactNodeIndex = kuNoNode;
    float m_fDuration = 0.0f;
    float m_fTimeScale = 0.0f;
    ZT_BulletCamSection_TimeScaleCurve m_xTimeScaleCurve;
    float m_fBulletSpinRate = 0.0f;
    float m_fFOVInitial = fZT_DEFAULT_FOV_RAD;
    float m_fFOVFinal = fZT_DEFAULT_FOV_RAD;
    float m_fCameraOffsetInitial = 0.0f;
    float m_fCameraOffsetFinal = 0.0f;
    float m_fPathBlend = 1.0f;
    float m_fCameraHeightInitial = 0.0f;
    float m_fCameraHeightFinal = 0.0f;
    float m_fImpactDistance = 0.0f;
    float m_fStartOffset = 0.0f;
    float m_fEndOffset = 0.0f;
    bool m_bFirstHitSection = false;
    bool m_bCameraStartRightSided = false;
    bool m_bCameraEndRightSided = false;
    bool m_bMirrored = false;
    unsigned int m_uFSFX = 0;
    float m_fFSFXValue = 0.0f;
    float m_fFSFXFadeOut = 0.0f;
    float m_fFSFXFadeIn = 0.0f;
    unsigned int m_uFSFXSetOverride = 0;
    int m_iOutroSoundHandle = -1;
    float m_fOutroLeadTime = 0.0f;
    unsigned int m_uOutroSound = 0;
    unsigned int m_uStartupSetHash = 0;
    unsigned int m_uMainBlueprintHash = 0;
    unsigned int m_uShake = 0;
    int m_iShakeID = -1;
    unsigned int m_uStartSound = 0;
    unsigned int m_uQuietStartSound = 0;
    float m_fGravityMultiplier = 1.0f;
    bool m_bThroughAttachment = false;
    Tolva_Vector_3 m_xPathOffset;
    bool m_bCoverEnabled = false;
    bool m_bRenderBullet = true;
    bool m_bCutaway = false;
    unsigned int m_uRollGraph = 0;
    unsigned int m_uPitchGraph = 0;
    unsigned int m_uYawGraph = 0;
    // The gravity scale Begin replaced (restored by End); negative: none.
    float m_fSavedGravityScale = -1.0f;
};

// One actor the bullet passes: where along the trajectory it is closest,
// the actor's chest, the line's closest point, and whether it is right of
// the line.
struct ZT_BulletCam2_StretchPOI_Info
{
    float m_fDistance = 0.0f;
    Tolva_Vector_3 m_xPosition;
    Tolva_Vector_3 m_xClosestPoint;
    bool m_bSide = false;
};

// The flight between two guaranteed sections: stretch time maps linearly to
// distance from where the previous section ends (0 for the first) to where
// the next one starts. Tracks a point of interest (a live actor the bullet
// passes) and ricochets, when its data asks, by slowing time, changing the
// view and pulling the camera aside.
class ZT_BulletCam2_Stretch_Section
{
public:
    static constexpr unsigned int kuMaxPointsOfInterest = 32;
    static constexpr unsigned int kuMaxIgnoredGuids = 32;

    static Tolva_AbstractClassFactory<ZT_BulletCam2_Stretch_Section>& GetClassFactory();
    static ZT_BulletCam2_Stretch_Section* Create(Tolva_Blueprint const& rxPhase);

    ZT_BulletCam2_Stretch_Section() = default;
    ZT_BulletCam2_Stretch_Section(ZT_BulletCam2_Stretch_Section const&) = default;
    ZT_BulletCam2_Stretch_Section& operator=(ZT_BulletCam2_Stretch_Section const&) = delete;
    virtual ~ZT_BulletCam2_Stretch_Section();

    virtual unsigned int GetClassHash() const = 0;
    virtual ZT_BulletCam2_Stretch_Section* Duplicate() const;
    virtual bool MatchClassHash(unsigned int) const { return false; }
    virtual bool Initialise(ZT_BulletCam2* pxCamera, Tolva_Blueprint const& rxBlueprint,
                            ZT_BulletCam2_Guaranteed_Section const* pxPrevious,
                            ZT_BulletCam2_Guaranteed_Section const* pxNext, bool bSynchronised);
    virtual void InitialiseFSFX(unsigned int uHash, float fValue, float fFadeOut, float fFadeIn);
    virtual void Update(float, float) {}
    virtual void Begin() {}
    virtual void End() {}
    virtual void UpdatePositions(float fTime, Tolva_Vector_3& rxBulletPos, Tolva_Vector_3& rxBulletDir,
                                 Tolva_Vector_3& rxCameraPos, Tolva_Matrix_3x3& rxCameraOrientation,
                                 Tolva_Vector_3& rxLookTarget) = 0;
    virtual void UpdateRotationOffsetAtTime(Tolva_Matrix_3x3& rxOrientation, float fTime) const;
    virtual bool ValidateAfterMirror() { return true; }
    virtual bool ToggleMirrorSection(bool bValidate);
    virtual bool CanMirror() const { return true; }
    virtual float GetGameTimeScale() const;
    // Initial to final over the duration (the initial value without one),
    // drawn toward the target view by the tracking weight.
    virtual float GetFieldOfView(float fTime) const;
    virtual void InitialiseCameraSidedness();
    virtual void UpdateWhooshSound(Tolva_Vector_3 const&) {}
    virtual void StopFSFX(bool bImmediate);
    virtual void UpdateRicochetTracking(float, float) {}
    virtual float GetDistanceFromTime(float fTime) const;

    void UpdatePointOfInterestTracking(float fTime);
    void ScaleTimeIncrement(float& rfStep) const;
    void InitialisePointOfInterestTracking();

    ZT_BulletCam2* GetCamera() const { return m_pxCamera; }
    unsigned int GetBlueprintHash() const { return m_uBlueprintHash; }
    float GetDuration() const { return m_fDuration; }
    float GetTimeScale() const { return m_fTimeScale; }
    bool GetIsCameraStartRightSided() const { return m_bStartRightSided; }
    bool GetIsCameraEndRightSided() const { return m_bEndRightSided; }
    bool IsMirrored() const { return m_bMirrored; }
    bool IsTrackingPointOfInterest() const { return m_bPOITracking; }
    float GetTrackingWeight() const { return m_fTrackingWeight; }
    float GetWeightScale() const { return m_fWeightScale; }
    float GetRicochetWeight() const { return m_fRicochetWeight; }
    Tolva_Vector_3 const& GetRicochetOffset() const { return m_xRicochetOffset; }
    Tolva_Vector_3 const& GetPointOfInterestPosition() const { return m_xPOIPosition; }
    unsigned int GetNumPointsOfInterest() const { return m_uNumPOIs; }
    ZT_BulletCam2_StretchPOI_Info const& GetPointOfInterest(unsigned int uIndex) const { return m_axPOIs[uIndex]; }
    ZT_BulletCam2_Guaranteed_Section const* GetNextSection() const { return m_pxNext; }
    ZT_BulletCam2_Guaranteed_Section const* GetPreviousSection() const { return m_pxPrevious; }
    void SetNextSection(ZT_BulletCam2_Guaranteed_Section const* pxNext) { m_pxNext = pxNext; }

protected:
    void ReadBlueprint(Tolva_Blueprint const& rxBlueprint);

    ZT_BulletCam2* m_pxCamera = nullptr;
    unsigned int m_uBlueprintHash = 0;
    ZT_BulletCam2_Guaranteed_Section const* m_pxPrevious = nullptr;
    ZT_BulletCam2_Guaranteed_Section const* m_pxNext = nullptr;
    float m_fCameraOffsetInitial = 0.0f;
    float m_fCameraOffsetFinal = 0.0f;
    float m_fFOVInitial = 0.0f;
    float m_fFOVFinal = 0.0f;
    float m_fDuration = 0.0f;
    bool m_bStartRightSided = false;
    bool m_bEndRightSided = false;
    bool m_bMirrored = false;
    float m_fTimeScale = 0.0f;
    unsigned int m_uShake = 0;
    int m_iShakeID = -1;
    bool m_bPOITracking = false;
    float m_fRangeMax = 0.0f;
    float m_fRangeMin = 0.0f;
    float m_fStartOffset = 0.0f;
    float m_fStartSmoothOffset = 0.0f;
    float m_fEndPreOffset = 0.0f;
    float m_fEndOffset = 0.0f;
    float m_fTargetFOV = 0.0f; // degrees
    float m_fTargetTimeScale = 0.0f;
    float m_fCameraOffsetDistance = 0.0f;
    float m_fWeightScale = 1.0f;
    float m_fTrackingWeight = 0.0f;
    unsigned int m_uFSFX = 0;
    float m_fFSFXFadeOut = 0.0f;
    float m_fFSFXFadeIn = 0.0f;
    float m_fFSFXValue = 0.0f;
    Tolva_Vector_3 m_xPOIPosition;
    float m_fRicochetStartOffset = 0.0f;
    float m_fRicochetStartSmoothOffset = 0.0f;
    float m_fRicochetEndOffset = 0.0f;
    float m_fRicochetEndPreOffset = 0.0f;
    float m_fRicochetTargetTimeScale = 0.0f;
    float m_fRicochetCameraOffsetDistance = 0.0f;
    float m_fRicochetWeight = 0.0f;
    Tolva_Vector_3 m_xRicochetOffset;
    unsigned int m_uLastRicochetEffectNode = 0;
    unsigned int m_uRicochetEffect = 0;
    unsigned int m_uRollGraph = 0;
    unsigned int m_uPitchGraph = 0;
    unsigned int m_uYawGraph = 0;
    unsigned int m_uNumPOIs = 0;
    ZT_BulletCam2_StretchPOI_Info m_axPOIs[kuMaxPointsOfInterest];
};
