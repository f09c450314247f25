#pragma once
// The travel phases of a first-generation bullet-camera run: they follow
// the bullet from the firer to the victim. The chase keeps a camera behind
// the bullet on a weaving tracking path (ZT_Tracking_Camera_Path), flattening
// the sections where a swept camera box would be stopped; the view-both
// frames firer and victim together from beside the victim.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_KillPhase.h"

class ZT_BulletCam_TravelPhase : public ZT_BulletCam_KillPhase
{
public:
    using ZT_BulletCam_KillPhase::ZT_BulletCam_KillPhase;
    void InitialiseFromBlueprints(Tolva_Blueprint const* pxStart, Tolva_Blueprint const* pxTravel,
                                  Tolva_Blueprint const* pxHit) override;
    void InitialiseFromSequence(ZT_BulletCam_Phase* pxPrevious, ZT_BulletCam_Phase* pxNext) override;
    void BeginPhase() override;
    void Update(float fTime, float fStep, bool bEnded) override;
    void InitialiseFromMainBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    bool IsFirstPhase() const { return m_bFirst; }

protected:
    unsigned int m_uTravelSound = 0;
    float m_fTravelSoundTime = 0.0f;
    bool m_bTravelSoundPlayed = false;
    bool m_bFirst = false;
    bool m_bHasHitPhase = true;
};

class ZT_BulletCam_TravelPhase_Chase final : public ZT_BulletCam_TravelPhase
{
public:
    static constexpr unsigned int kuClassHash = kuClassChase;
    static constexpr unsigned int kuMaxSections = 5;
    using ZT_BulletCam_TravelPhase::ZT_BulletCam_TravelPhase;
    unsigned int GetClassHash() const override { return kuClassHash; }
    void InitialiseFromMainBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    bool Validate(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uFirst, unsigned int uLast,
                  bool bValidate) override;
    void Prepare() override;
    void UpdatePositions(float fTime, Tolva_Vector_3& rxBulletPos, Tolva_Vector_3& rxBulletDir,
                         Tolva_Vector_3& rxCameraPos, Tolva_Matrix_3x3& rxCameraOrientation) override;
    void ApplyMirroring() override;
    bool GetStartsRightOfLine() const override;
    bool GetEndsRightOfLine() const override;
    // The current tracking path rebuilt: one linear phase over the travel,
    // the angle interpolators per section.
    void CreateTrackingCameraPath();
    int GetWeaveCount() const { return m_iWeaveCount; }
    unsigned int GetNumSections() const { return static_cast<unsigned int>(m_iWeaveCount) + 2u; }
    bool IsSectionFlat(unsigned int uSection) const { return uSection < kuMaxSections && m_abFlat[uSection]; }
    float GetClearStretchStart() const { return m_fClearStart; }
    float GetClearStretchEnd() const { return m_fClearEnd; }
    float GetTravelStart() const { return m_fTravelStart; }
    float GetTravelEnd() const { return m_fTravelEnd; }

private:
    void AddInterpolatorsForSection(unsigned int uSection, float fStartKey, float fEndKey);
    float GetSectionStart(unsigned int uSection) const;
    // Sweeps the box along the path in 5 % steps; marks the sections in
    // which it is stopped (when bMark) and answers the longest clear stretch.
    void SweepPath(bool bMark, float& rfClearStart, float& rfClearEnd);

    float m_fStartAngle = 0.0f;
    float m_fEndAngle = 0.0f;
    float m_fWeaveAngle = 0.0f;
    int m_iWeaveCount = 0;
    float m_fLeastClearShare = 1.0f;
    unsigned int m_uBlockedSound = 0;
    float m_fBlockedSoundSize = 1.0f;
    float m_fMinSpeed = 0.1f;
    float m_fMaxSpeed = 1e30f;
    bool m_bLookAtBullet = true;
    bool m_bFree = false;
    bool m_abFlat[kuMaxSections] = {};
    float m_fTravelStart = 0.0f;
    float m_fTravelEnd = 0.0f;
    float m_fClearStart = 0.0f;
    float m_fClearEnd = 0.0f;
    Tolva_Vector_3 m_xFocus;
    Tolva_Vector_3 m_xHeldCamera;
    Tolva_Vector_3 m_xLastCamera;
    int m_aiIgnored[2] = {-1, -1};
    bool m_bBlockedSoundPlayed = false;
};

class ZT_BulletCam_TravelPhase_ViewBoth final : public ZT_BulletCam_TravelPhase
{
public:
    static constexpr unsigned int kuClassHash = kuClassViewBoth;
    using ZT_BulletCam_TravelPhase::ZT_BulletCam_TravelPhase;
    unsigned int GetClassHash() const override { return kuClassHash; }
    void InitialiseFromMainBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    bool Validate(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uFirst, unsigned int uLast,
                  bool bValidate) override;
    void Prepare() override;
    void UpdatePositions(float fTime, Tolva_Vector_3& rxBulletPos, Tolva_Vector_3& rxBulletDir,
                         Tolva_Vector_3& rxCameraPos, Tolva_Matrix_3x3& rxCameraOrientation) override;
    void ApplyMirroring() override {}
    float GetFieldOfView(float fTime) const override;
    float GetInitialFieldOfView() const { return m_fInitialFOV; }

private:
    unsigned int m_uFirerMarker = 0;
    unsigned int m_uVictimMarker = 0;
    unsigned int m_uBaseMarker = 0;
    unsigned int m_uVictim = 999;
    float m_fFocusStart = 0.0f;
    float m_fFocusEnd = 0.0f;
    float m_fSideInitial = 0.0f;
    float m_fSideFinal = 0.0f;
    float m_fNearFOV = fZT_DEFAULT_FOV_RAD;
    float m_fFarDistance = 0.0f;
    float m_fNearDistance = 0.0f;
    float m_fInitialFOV = fZT_DEFAULT_FOV_RAD;
    Tolva_Vector_3 m_xFirerMarker;
    Tolva_Vector_3 m_xVictimMarker;
    Tolva_Vector_3 m_xBase;
};
