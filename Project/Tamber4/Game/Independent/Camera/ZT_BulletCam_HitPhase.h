/*
 * Declares a common hit step and four final classes that specialise it, each created through its
 * class hash. The base owns the impact and exit events, and the derived classes mainly change
 * where the bullet and camera are and how a shot is accepted. Validate is more than a test: it
 * stores the victim, directions and fitted offsets that BeginPhase, Update and UpdatePositions
 * read, so it has to succeed first. Angles are held in radians, and times count from the start of
 * the phase unless stated otherwise.
 */
#pragma once
// The hit phases of a first-generation bullet-camera run: the last phase,
// the bullet entering the victim. The circle impact circles the point of
// impact over the widest clear arc (ZT_Rotating_Camera_Analyser); the
// explosive x-ray blows the victim apart part by part; the multiple kill
// follows the bullet through up to four victims; the cutscene hands the
// view to a scripted cutscene (engine message 3 to its controller).
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_KillPhase.h"

// Fires the hit once the impact time is reached and the exit effects once the exit time is
// reached. A derived Update that replaces this one without calling it loses both.
class ZT_BulletCam_HitPhase : public ZT_BulletCam_KillPhase
{
public:
    using ZT_BulletCam_KillPhase::ZT_BulletCam_KillPhase;
    void InitialiseFromBlueprints(Tolva_Blueprint const*, Tolva_Blueprint const*, Tolva_Blueprint const* pxHit) override;
    void InitialiseFromMainBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    void InitialiseFromSequence(ZT_BulletCam_Phase* pxPrevious, ZT_BulletCam_Phase* pxNext) override;
    void BeginPhase() override;
    void Update(float fTime, float fStep, bool bEnded) override;

protected:
    // Sound event played at the bullet's position when the phase begins; 0 for none.
    unsigned int m_uCrescendo = 0;
    bool m_bExitPlayed = false;
};

// Keeps a start direction and an angle added to it step by step. Validate may slow the rate, and
// narrows the offsets to the arc that is clear.
class ZT_BulletCam_HitPhase_CircleImpact final : public ZT_BulletCam_HitPhase
{
public:
    static constexpr unsigned int kuClassHash = kuClassCircleImpact;
    using ZT_BulletCam_HitPhase::ZT_BulletCam_HitPhase;
    unsigned int GetClassHash() const override { return kuClassHash; }
    void InitialiseFromMainBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    bool Validate(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uFirst, unsigned int uLast,
                  bool bValidate) override;
    void Prepare() override;
    void Update(float fTime, float fStep, bool bEnded) override;
    void UpdatePositions(float fTime, Tolva_Vector_3& rxBulletPos, Tolva_Vector_3& rxBulletDir,
                         Tolva_Vector_3& rxCameraPos, Tolva_Matrix_3x3& rxCameraOrientation) override;
    float GetRotationRate() const { return m_fRate; }
    // Signed like the rate; Validate takes the absolute value. It reads m_fRate live, so after
    // Validate it gives the fitted sweep and not the blueprint's.
    float GetTotalSweep() const { return m_fRate * m_fDuration * m_fSweepScale; }

private:
    float m_fRate = 0.0f;
    float m_fSweepScale = 1.0f;
    // Smallest clear arc accepted, in radians and not negative.
    float m_fMinRotation = 0.0f;
    float m_fAngle = 0.0f;
    // Direction from the impact point to the camera at angle 0, already turned to the start of the
    // clear arc.
    Tolva_Vector_3 m_xStartDirection{0.0f, 0.0f, -1.0f};
    Tolva_Vector_3 m_xImpact;
};

// Moves the camera along one line through the explosion point, and schedules up to kuMaxParts body
// parts to go off from the impact onwards. The choice is random and is made anew in each
// BeginPhase.
class ZT_BulletCam_HitPhase_ExplosiveXRay final : public ZT_BulletCam_HitPhase
{
public:
    static constexpr unsigned int kuClassHash = kuClassExplosiveXRay;
    // Size of the fixed arrays below. The blueprint's maximum is clamped to it, which keeps the
    // writes in SetupBodyPartDamage in bounds.
    static constexpr unsigned int kuMaxParts = 10;
    static constexpr unsigned int kuContainerAttachment = 0xD11F0630u;
    static constexpr unsigned int kuActorBodyParts = 0x0585A9F5u;
    using ZT_BulletCam_HitPhase::ZT_BulletCam_HitPhase;
    unsigned int GetClassHash() const override { return kuClassHash; }
    void InitialiseFromMainBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    bool Validate(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uFirst, unsigned int uLast,
                  bool bValidate) override;
    // Deliberately empty: unlike the circle impact and the multiple kill, this phase does not run
    // the kill phase's Prepare or generate a bullet path through the victim.
    void Prepare() override {}
    void BeginPhase() override;
    void EndPhase() override;
    void Update(float fTime, float fStep, bool bEnded) override;
    void UpdatePositions(float fTime, Tolva_Vector_3& rxBulletPos, Tolva_Vector_3& rxBulletDir,
                         Tolva_Vector_3& rxCameraPos, Tolva_Matrix_3x3& rxCameraOrientation) override;
    float GetFieldOfView(float fTime) const override;
    // A random count in [min, max] of the body parts within the radius of
    // the explosion, nearest first, each with its damage time.
    void SetupBodyPartDamage();
    unsigned int GetMinParts() const { return m_uMinParts; }
    unsigned int GetMaxParts() const { return m_uMaxParts; }
    unsigned int GetNumExplodingParts() const { return m_uNumExploding; }
    // The bone the explosion container hangs at: the hit attachment's, else
    // the default one.
    unsigned int GetContainerBone() const { return m_uContainerBone; }
    static constexpr unsigned int kuDefaultContainerBone = 0x8AF9F9E7u;
    // No range check: uIndex must be below GetNumExplodingParts. Entries beyond that may hold
    // times from an earlier choice.
    float GetExplodingPartTime(unsigned int uIndex) const { return m_afPartTimes[uIndex]; }

private:
    float m_fDamageTimeScale = 0.0f;
    // Validated on reading so that 0 <= min <= max <= kuMaxParts.
    unsigned int m_uMinParts = 0;
    unsigned int m_uMaxParts = 0;
    float m_fPartRadius = 0.0f;
    float m_fDamageTimeOffset = 0.0f;
    float m_fCameraOffsetImpact = 0.0f;
    float m_fFOVImpact = fZT_DEFAULT_FOV_RAD;
    unsigned int m_uContainer = 0;
    unsigned int m_uContainerBone = kuDefaultContainerBone;
    Tolva_Vector_3 m_xExplosion;
    // Line the camera moves on, pointing from the explosion to the camera for positive offsets.
    Tolva_Vector_3 m_xDirection{0.0f, 0.0f, -1.0f};
    int m_iHitAttachment = -1;
    unsigned int m_uVictim = 999;
    bool m_bContainerAttached = false;
    // Hashes of the chosen parts. The same index in m_afPartTimes holds the part's damage time, so
    // the two are filled together.
    unsigned int m_auExploding[kuMaxParts] = {};
    float m_afPartTimes[kuMaxParts] = {};
    unsigned int m_uNumExploding = 0;
};

// Plays the kills one after another within a single phase. m_uCurrentKill selects the settings for
// position, time scale and field of view, so those getters answer for the current kill even when
// given a time from another one.
class ZT_BulletCam_HitPhase_MultipleKill final : public ZT_BulletCam_HitPhase
{
public:
    static constexpr unsigned int kuClassHash = kuClassMultipleKill;
    static constexpr unsigned int kuMaxKills = 4;
    // Settings and results for one victim. Impact and exit times count from this kill's own start,
    // and fStartTime places that start within the phase. Bullet offsets are distances along the
    // path relative to the victim, negative before it.
    struct Kill
    {
        // The inherit flags copy a whole group from the previous entry, and the blueprint's own
        // values for that group are then not read.
        bool bInheritCamera = false;
        bool bInheritTimeScale = false;
        bool bInheritDuration = false;
        float fAngleInitial = 0.0f;
        float fAngleFinal = 0.0f;
        float fOffsetInitial = 0.0f;
        float fOffsetFinal = 0.0f;
        float fFOVInitial = fZT_DEFAULT_FOV_RAD;
        float fFOVFinal = fZT_DEFAULT_FOV_RAD;
        // Look and track are independent: one chooses what the camera faces, the other whether its
        // position moves with the bullet or stays by xAnchor.
        bool bLookAtBullet = false;
        bool bTrackBullet = true;
        float fTimeScalePreHit = 0.0f;
        float fTimeScaleInternal = 0.0f;
        float fTimeScalePostExit = 0.0f;
        float fDuration = 0.0f;
        float fImpactTime = 0.0f;
        float fExitTime = 0.0f;
        float fStartTime = 0.0f;
        float fBulletInitial = 0.0f;
        float fBulletFinal = 0.0f;
        // Index into the shot's path nodes, filled by Validate.
        unsigned int uNode = 0;
        // Fixed point used when the bullet is not tracked or not looked at. It is set when the
        // kill becomes current, not in Validate.
        Tolva_Vector_3 xAnchor;
    };
    using ZT_BulletCam_HitPhase::ZT_BulletCam_HitPhase;
    unsigned int GetClassHash() const override { return kuClassHash; }
    void InitialiseFromMainBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    bool Validate(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uFirst, unsigned int uLast,
                  bool bValidate) override;
    void Prepare() override;
    void Update(float fTime, float fStep, bool bEnded) override;
    void OnSplineChange() override;
    void UpdatePositions(float fTime, Tolva_Vector_3& rxBulletPos, Tolva_Vector_3& rxBulletDir,
                         Tolva_Vector_3& rxCameraPos, Tolva_Matrix_3x3& rxCameraOrientation) override;
    float GetGameTimeScale(float fTime) const override;
    float GetFieldOfView(float fTime) const override;
    void GetDefaultXRayPositions(float fTime, Tolva_Vector_3& rxOuter, Tolva_Vector_3& rxInner,
                                 Tolva_Matrix_3x3& rxOrientation, float& rfRadius) const override;
    unsigned int GetNumKills() const { return m_uNumKills; }
    // No range check: uIndex must be below GetNumKills.
    Kill const& GetKill(unsigned int uIndex) const { return m_axKills[uIndex]; }
    unsigned int GetCurrentKill() const { return m_uCurrentKill; }

private:
    bool ValidateTrackedKill(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uFirst, unsigned int uKill);
    bool ValidateCircledKill(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uKill);

    // The blueprint's values, left untouched by Validate, which copies them into m_axKills and
    // adapts only the copies. A repeated Validate therefore starts from the original settings.
    Kill m_axEntries[kuMaxKills];
    unsigned int m_uNumEntries = 0;
    Kill m_axKills[kuMaxKills];
    unsigned int m_uNumKills = 0;
    unsigned int m_uCurrentKill = 0;
    // Axes in which the camera angles are measured, built from the first and last path nodes.
    Tolva_Matrix_3x3 m_xFrame;
    Tolva_Vector_3 m_xSplineChangePosition;
    // Scales the x-ray radius and shrinks from 1 to 0 once the second kill has begun.
    float m_fFade = 1.0f;
};

// Bool: the box reaches the point around rxCentre at that angle and distance
// (the orientation's horizontal direction turned by the angle).
bool MultipleKillSingleStepMovementQuery(Tolva_Vector_3 const& rxFrom, Tolva_Matrix_3x3 const& rxOrientation,
                                         Tolva_Vector_3 const& rxCentre, float fBoxHalfSize, int iIgnoredHandle,
                                         Tolva_Vector_3& rxPoint, float fAngle, float fDistance);

// Replaces Update with an empty one, so the base's hit, spline request and exit sound do not come
// from this phase.
class ZT_BulletCam_HitPhase_Cutscene final : public ZT_BulletCam_HitPhase
{
public:
    static constexpr unsigned int kuClassHash = kuClassCutscene;
    static constexpr unsigned short kusMsgStartCutscene = 3;
    using ZT_BulletCam_HitPhase::ZT_BulletCam_HitPhase;
    unsigned int GetClassHash() const override { return kuClassHash; }
    void InitialiseFromMainBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    bool Validate(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uFirst, unsigned int uLast,
                  bool bValidate) override;
    void BeginPhase() override;
    // The bullet and the camera stay where they are (the base's placing).
    void Update(float, float, bool) override {}
    unsigned int GetControllerGuid() const { return m_uController; }

private:
    unsigned int m_uCutscene = 0;
    // 999 means no controller was found, and BeginPhase then sends nothing.
    unsigned int m_uController = 999;
};
