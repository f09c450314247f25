#pragma once
// ZT_BulletCam_Phase: one stretch of time of a first-generation bullet
// camera run (ZT_Bullet_Camera.h). A phase is made from a "BulletCamPhase"
// blueprint through the phase factory (its `Type` names the class), places
// the camera and the bullet for its time, gives the game time scale, the
// field of view and the bullet spin, and checks itself against the shot
// before the run starts.
//
//   ZT_BulletCam_Phase* pxPhase = nullptr;
//   if (ZT_BulletCam_Phase::CreatePhaseFromBlueprint(pxStartBP, pxPhase, false))
//       pxPhase->InitialiseFromBlueprints(pxStartBP, pxTravelBP, pxHitBP);
//
// Times are seconds from the phase's start; angles are radians (degrees in
// the data); distances metres. A duration of 1e-5 or less is "none".
//
// The start phases (ZT_BulletCam_StartPhase, and the view-firer form that
// looks at the firer from beside it) come first in a run.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Section.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Blueprint;
class ZT_Bullet_Camera;
struct ZT_Ballistics_PathNodeExtended;
template <class T>
class Tolva_AbstractClassFactory;

// The same curve and timer as the second-generation sections: up to 8
// strictly increasing points read from the numbered "TimeScale." entries.
using ZT_BulletCamPhase_TimeScaleCurve = ZT_BulletCamSection_TimeScaleCurve;
using ZT_BulletCamPhase_ProgressTimer = ZT_BulletCamSection_ProgressTimer;

class ZT_BulletCam_Phase
{
public:
    static constexpr float kfTiny = 0.00001f;
    static constexpr float kfPathBoxHalfSize = 0.08f;
    static constexpr unsigned int kuTypeParameter = 0x00368F3Au;
    static constexpr unsigned int kuClassViewFirer = 0x087F2022u;
    static constexpr unsigned int kuClassChase = 0x455DCAA3u;
    static constexpr unsigned int kuClassViewBoth = 0xEBC70853u;
    static constexpr unsigned int kuClassCircleImpact = 0x7950B47Cu;
    static constexpr unsigned int kuClassExplosiveXRay = 0xE7E93471u;
    static constexpr unsigned int kuClassMultipleKill = 0xF2B8EFD4u;
    static constexpr unsigned int kuClassCutscene = 0x43DB4F0Bu;

    static Tolva_AbstractClassFactory<ZT_BulletCam_Phase>& GetClassFactory();
    // False (rpxPhase null) when the blueprint or its class is missing.
    static bool CreatePhaseFromBlueprint(Tolva_Blueprint const* pxBlueprint, ZT_BulletCam_Phase*& rpxPhase, bool bFlag);
    static void AddConsoleCmdsAndVars() {}

    // The camera whose run this phase is part of (the local player's when
    // made by the factory; tests give their own).
    ZT_BulletCam_Phase();
    explicit ZT_BulletCam_Phase(ZT_Bullet_Camera* pxCamera) : m_pxCamera(pxCamera) {}
    ZT_BulletCam_Phase(ZT_BulletCam_Phase const&) = default;
    ZT_BulletCam_Phase& operator=(ZT_BulletCam_Phase const&) = delete;
    virtual ~ZT_BulletCam_Phase() = default;

    virtual unsigned int GetClassHash() const = 0;
    // A copy through the factory; null when the class is not registered.
    virtual ZT_BulletCam_Phase* Duplicate() const;
    virtual bool MatchClassHash(unsigned int uHash) const { return uHash == GetClassHash(); }
    virtual void InitialiseFromBlueprints(Tolva_Blueprint const* pxStart, Tolva_Blueprint const* pxTravel,
                                          Tolva_Blueprint const* pxHit);
    virtual void InitialiseFromSequence(ZT_BulletCam_Phase* pxPrevious, ZT_BulletCam_Phase* pxNext);
    virtual void Prepare() {}
    virtual void BeginPhase() {}
    virtual void EndPhase() {}
    virtual void Update(float, float, bool) {}
    virtual void Render() {}
    virtual void OnSplineChange() {}
    virtual void UpdatePositions(float fTime, Tolva_Vector_3& rxBulletPos, Tolva_Vector_3& rxBulletDir,
                                 Tolva_Vector_3& rxCameraPos, Tolva_Matrix_3x3& rxCameraOrientation);
    // True when the duration exceeds 1e-5.
    virtual bool Validate(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uFirst, unsigned int uLast,
                          bool bValidate);
    virtual void ApplyMirroring() {}
    virtual bool GetStartsRightOfLine() const;
    virtual bool GetEndsRightOfLine() const;
    virtual bool GetHandlesBodyPartDamage() const { return false; }
    virtual void GetXRayPositions(float fTime, Tolva_Vector_3& rxOuter, Tolva_Vector_3& rxInner,
                                  Tolva_Matrix_3x3& rxOrientation, float& rfRadius) const
    {
        GetDefaultXRayPositions(fTime, rxOuter, rxInner, rxOrientation, rfRadius);
    }
    virtual void GetInnerXRayPosition(float fTime, Tolva_Vector_3& rxPos, Tolva_Matrix_3x3& rxOrientation,
                                      float& rfRadius) const
    {
        GetDefaultInnerXRayPosition(fTime, rxPos, rxOrientation, rfRadius);
    }
    // Both at the bullet, its orientation, radius 0.2 (inner: radius 0).
    virtual void GetDefaultXRayPositions(float fTime, Tolva_Vector_3& rxOuter, Tolva_Vector_3& rxInner,
                                         Tolva_Matrix_3x3& rxOrientation, float& rfRadius) const;
    virtual void GetDefaultInnerXRayPosition(float fTime, Tolva_Vector_3& rxPos, Tolva_Matrix_3x3& rxOrientation,
                                             float& rfRadius) const;
    virtual float GetGameTimeScale(float fTime) const;
    virtual float GetBulletSpinRate(float) const { return m_fSpinRate; }
    virtual float GetFieldOfView(float fTime) const;
    virtual float GetInitialBulletOffset() const { return 0.0f; }
    virtual float GetFinalBulletOffset() const { return 0.0f; }
    virtual unsigned int GetXRayVictim() const { return 999; }
    virtual bool DoesDamageBodyParts() const { return false; }
    virtual void DuplicateDamagedBodyPartAttachments() {}
    virtual bool HasAttachImmediatePart() const { return false; }
    virtual bool IsKillPhase() const { return false; }
    virtual void InitialiseFromMainBlueprint(Tolva_Blueprint const& rxBlueprint);

    // A camera path from rxStart to rxEnd that sees rxFocus (the subject's
    // guid and physics ignored): still ends need clear sight both ways; a
    // moving camera sweeps a 0.08 box from each end and keeps the longer
    // clear share whose point sees the focus (with the other end's). False
    // when no end reaches the minimum clear fraction; a share below 1 cuts
    // the path to it (the better end stays).
    bool ValidateCameraPath(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxEnd, Tolva_Vector_3 const& rxFocus,
                            unsigned int uSubject, Tolva_Vector_3& rxStartOut, Tolva_Vector_3& rxEndOut) const;

    ZT_Bullet_Camera* GetCamera() const { return m_pxCamera; }
    void SetCamera(ZT_Bullet_Camera* pxCamera) { m_pxCamera = pxCamera; }
    unsigned int GetBlueprintHash() const { return m_uBlueprintHash; }
    float GetDuration() const { return m_fDuration; }
    float GetTimeScale() const { return m_fTimeScale; }
    float GetMinClearFraction() const { return m_fMinClearFraction; }
    float GetCameraOffsetInitial() const { return m_fCameraOffsetInitial; }
    float GetCameraOffsetFinal() const { return m_fCameraOffsetFinal; }
    ZT_BulletCamPhase_TimeScaleCurve const& GetTimeScaleCurve() const { return m_xTimeScaleCurve; }

protected:
    // f = t / duration in [0, 1] (1 for no duration).
    float GetShare(float fTime) const;
    static bool HasDuration(float fDuration) { return fDuration > kfTiny; }
    static float Lerp(float fA, float fB, float f) { return fA + (fB - fA) * f; }
    // u / span clamped to 0..1; 1 for no span.
    static float Share(float fU, float fSpan)
    {
        return fSpan > kfTiny ? (fU < 0.0f ? 0.0f : (fU > fSpan ? 1.0f : fU / fSpan)) : 1.0f;
    }
    // Aims the orientation from rxFrom at rxTo; a focus on the camera keeps
    // the last orientation.
    static void LookAt(Tolva_Matrix_3x3& rxOrientation, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo);
    // A direction turned about the vertical (the engine's y, pointing down).
    static Tolva_Vector_3 TurnAboutVertical(Tolva_Vector_3 const& rxDirection, float fAngle);
    // The firer's animation runs on its own again after the start (in
    // adversarial multiplayer the firer leaves the camera instead).
    void ReleaseFirerAnimation() const;

    ZT_Bullet_Camera* m_pxCamera = nullptr;
    unsigned int m_uBlueprintHash = 0;
    float m_fDuration = 0.0f;
    float m_fTimeScale = 0.0f;
    float m_fSpinRate = 0.0f;
    float m_fFOVInitial = fZT_DEFAULT_FOV_RAD;
    float m_fFOVFinal = fZT_DEFAULT_FOV_RAD;
    float m_fCameraOffsetInitial = 0.0f;
    float m_fCameraOffsetFinal = 0.0f;
    float m_fMinClearFraction = 1.0f;
    ZT_BulletCamPhase_TimeScaleCurve m_xTimeScaleCurve;
};

// The first phase of a run: the firer's shot, the bullet on its line.
class ZT_BulletCam_StartPhase : public ZT_BulletCam_Phase
{
public:
    using ZT_BulletCam_Phase::ZT_BulletCam_Phase;
    void InitialiseFromBlueprints(Tolva_Blueprint const* pxStart, Tolva_Blueprint const*, Tolva_Blueprint const*) override;
    // Mirrors itself when the next phase starts on the other side.
    void InitialiseFromSequence(ZT_BulletCam_Phase* pxPrevious, ZT_BulletCam_Phase* pxNext) override;
    void EndPhase() override;
    void Update(float fTime, float fStep, bool bEnded) override;
    void InitialiseFromMainBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    float GetInitialBulletOffset() const override { return m_fBulletOffsetInitial; }
    float GetFinalBulletOffset() const override { return m_fBulletOffsetFinal; }
    float GetFirerAnimTimeScale() const { return m_fFirerAnimTimeScale; }
    // From the initial to the final bullet offset over the duration (the
    // final one without a duration).
    float GetBulletOffset(float fTime) const;

protected:
    float m_fFirerAnimTimeScale = 0.0f;
    float m_fBulletOffsetInitial = 0.0f;
    float m_fBulletOffsetFinal = 0.0f;
};

// Looks at the firer's target marker from beside its base-position marker,
// turned around the firer by the orbit angle.
class ZT_BulletCam_StartPhase_ViewFirer final : public ZT_BulletCam_StartPhase
{
public:
    static constexpr unsigned int kuClassHash = kuClassViewFirer;
    using ZT_BulletCam_StartPhase::ZT_BulletCam_StartPhase;
    unsigned int GetClassHash() const override { return kuClassHash; }
    void InitialiseFromMainBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    bool Validate(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uFirst, unsigned int uLast,
                  bool bValidate) override;
    void Prepare() override;
    void UpdatePositions(float fTime, Tolva_Vector_3& rxBulletPos, Tolva_Vector_3& rxBulletDir,
                         Tolva_Vector_3& rxCameraPos, Tolva_Matrix_3x3& rxCameraOrientation) override;
    // Negates the orbit angle.
    void ApplyMirroring() override { m_fOrbitAngle = -m_fOrbitAngle; }
    bool GetStartsRightOfLine() const override;
    bool GetEndsRightOfLine() const override { return GetStartsRightOfLine(); }
    float GetOrbitAngle() const { return m_fOrbitAngle; }
    Tolva_Vector_3 const& GetOutwardDirection() const { return m_xOutward; }

private:
    bool FindMarkers(Tolva_Vector_3& rxFocus, Tolva_Vector_3& rxBase, Tolva_Matrix_3x3& rxBaseOrientation) const;

    unsigned int m_uTargetMarker = 0;
    unsigned int m_uBaseMarker = 0;
    float m_fOrbitAngle = 0.0f;
    bool m_bUseMarkerOrientation = false;
    Tolva_Vector_3 m_xOutward{0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 m_xFocus;
    Tolva_Vector_3 m_xBase;
    Tolva_Vector_3 m_xBulletStart;
    Tolva_Vector_3 m_xBulletDirection{0.0f, 0.0f, 1.0f};
};
