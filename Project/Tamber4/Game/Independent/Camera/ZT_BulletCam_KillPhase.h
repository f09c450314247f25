#pragma once
// ZT_BulletCam_KillPhase: the base of every travel and hit phase of a
// first-generation bullet-camera run. It adds what happens when the bullet
// reaches its victim: the impact and exit times, the bullet's offsets, the
// x-ray view with the damaged body parts (at most 3, nearest the bullet
// line, kept in order along it), the internal damage effects timed along
// the wound and the entry and exit wound effects of the victim's nodes.
//
// Times are phase seconds; an exit time is never before the impact time.
// Effect times along the wound are impact + (exit - impact) * (timing
// offset + distance along the wound) / wound length; with no wound length
// (no exit wound, or entry and exit at one point) every effect fires at the
// impact time.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_Phase.h"

struct ZT_SynchronisedBulletCam_Data;

class ZT_BulletCam_KillPhase : public ZT_BulletCam_Phase
{
public:
    static constexpr unsigned int kuMaxDamagedParts = 3;
    static constexpr unsigned int kuMaxExternalEffects = 32;
    static constexpr int kiMaxEffectBone = 135;
    static constexpr unsigned int kuBodyPartType = 0xF6388455u;
    static constexpr unsigned int kuOtherImpactSound = 0xA76DD6B0u;

    struct DamagedBodyPart
    {
        unsigned int uBlueprint = 0;
        Tolva_Vector_3 xPosition;      // the box centre
        Tolva_Vector_3 xPreferredDirection;
        Tolva_Matrix_3x3 xAxes;
        Tolva_Vector_3 xHalfExtents;
        float fLineDistance = 0.0f;    // from the bullet line
        float fAlong = 0.0f;           // along the bullet direction
        bool bExclusive = false;
        bool bHasCentre = false;
        unsigned int uContainer = 0;   // 0: not attached
    };
    struct ExternalEffect
    {
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xDirection;
        int iBone = -1;
        bool bExit = false;
    };

    // The first node after uFirst, up to uLast, that is an entity entry
    // with hit-detail bit 4 (the victim's); -1 none.
    static int FindVictimNodeAfter(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uFirst, unsigned int uLast);

    using ZT_BulletCam_Phase::ZT_BulletCam_Phase;
    ~ZT_BulletCam_KillPhase() override;

    void InitialiseFromMainBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    // The initial offset at least the previous final one, the final one at
    // most the next initial one.
    void InitialiseFromSequence(ZT_BulletCam_Phase* pxPrevious, ZT_BulletCam_Phase* pxNext) override;
    void Prepare() override;
    void BeginPhase() override;
    void EndPhase() override;
    void Update(float fTime, float fStep, bool bEnded) override;
    float GetGameTimeScale(float fTime) const override;
    bool GetHandlesBodyPartDamage() const override { return m_bHandlesBodyPartDamage; }
    float GetInitialBulletOffset() const override { return m_fBulletOffsetInitial; }
    float GetFinalBulletOffset() const override { return m_fBulletOffsetFinal; }
    unsigned int GetXRayVictim() const override { return m_uXRayVictim; }
    bool DoesDamageBodyParts() const override { return m_bHandlesBodyPartDamage && m_uNumParts > 0; }
    bool HasAttachImmediatePart() const override { return m_bAttachImmediate; }
    bool IsKillPhase() const override { return true; }
    void GetXRayPositions(float fTime, Tolva_Vector_3& rxOuter, Tolva_Vector_3& rxInner,
                          Tolva_Matrix_3x3& rxOrientation, float& rfRadius) const override;
    void GetInnerXRayPosition(float fTime, Tolva_Vector_3& rxPos, Tolva_Matrix_3x3& rxOrientation,
                              float& rfRadius) const override;

    void InitialiseXRay(unsigned int uVictim);
    void ShutdownXRay();
    Tolva_Vector_3 LerpToOrganPosition(float fTime, Tolva_Vector_3 const& rxPosition) const;
    // The victim's leaf body parts whose boxes the segment crosses.
    void FindBodyPartsToDamage(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxEnd);
    // The held list's rule for one more part (see the header).
    void OfferBodyPart(DamagedBodyPart const& rxPart);
    // The part's box from the victim's `Location` marker; false without one.
    bool FillDamagedBodyPartOBB(unsigned int uVictim, Tolva_Blueprint const& rxPart, DamagedBodyPart& rxOut) const;
    // The "BulletCam" blueprint the first part asks for (0 none) when not synchronised.
    unsigned int SetupBodyPartDamage(ZT_SynchronisedBulletCam_Data const* pxSync);
    void FillDamagedBodyParts(ZT_SynchronisedBulletCam_Data& rxSync) const;
    void GenerateBulletPathThroughDamage();
    void SetupExternalDamageEffects(unsigned int uVictim, ZT_Ballistics_PathNodeExtended const* pxNodes,
                                    unsigned int uCount);
    void TriggerInternalDamageEffect(unsigned int uIndex);
    void TriggerExternalDamageEffects(unsigned int uFrom);
    void MirrorBodyPartDirection(Tolva_Matrix_3x3 const& rxOrientation);
    Tolva_Vector_3 GetOverallPreferredCamDirection() const;
    void ClearDamagedBodyParts() { m_uNumParts = 0; }

    float GetImpactTime() const { return m_fImpactTime; }
    float GetExitTime() const { return m_fExitTime; }
    void SetImpactAndExitTimes(float fImpact, float fExit)
    {
        m_fImpactTime = fImpact;
        m_fExitTime = fExit > fImpact ? fExit : fImpact;
    }
    float GetHitTime() const { return m_fHitTime; }
    bool HasHit() const { return m_bHit; }
    bool IsLastPhase() const { return m_bLast; }
    unsigned int GetNumDamagedParts() const { return m_uNumParts; }
    DamagedBodyPart const& GetDamagedPart(unsigned int uIndex) const { return m_axParts[uIndex]; }
    float GetInternalEffectTime(unsigned int uIndex) const { return m_afInternalTimes[uIndex]; }
    unsigned int GetNumExternalEffects() const { return m_uNumExternal; }
    ExternalEffect const& GetExternalEffect(unsigned int uIndex) const { return m_axExternal[uIndex]; }
    float GetExternalEffectTime(unsigned int uIndex) const { return m_afExternalTimes[uIndex]; }
    float GetWoundLength() const { return m_fWoundLength; }
    float GetExitWoundDistance() const { return m_fExitWoundDistance; }
    Tolva_Vector_3 const& GetEntryPoint() const { return m_xEntryPoint; }
    Tolva_Vector_3 const& GetExitPoint() const { return m_xExitPoint; }
    Tolva_Vector_3 const& GetBulletStartInVictim() const { return m_xBulletStart; }
    Tolva_Vector_3 const& GetBulletFinishInVictim() const { return m_xBulletFinish; }
    Tolva_Vector_3 const& GetWoundDirection() const { return m_xWoundDirection; }
    unsigned int GetRequestedBulletCam() const { return m_uRequestedBulletCam; }

protected:
    // The moment of the hit: the time, the flag.
    void MarkHit(float fTime)
    {
        m_fHitTime = fTime;
        m_bHit = true;
    }
    // impact + (exit - impact) * (offset + distance) / wound length; the
    // impact time without a wound length.
    float GetTimeAlongWound(float fDistance) const;
    void FireDueEffects(float fTime);
    void PlayExternalEffect(unsigned int uIndex);

    unsigned int m_uPhaseBlueprint = 0;
    float m_fImpactTime = 0.0f;
    float m_fExitTime = 0.0f;
    float m_fPostHitTimeScale = 0.0f;
    float m_fBulletOffsetInitial = 0.0f;
    float m_fBulletOffsetFinal = 0.0f;
    float m_fDamageTimingOffset = 0.0f;
    bool m_bHandlesBodyPartDamage = false;
    float m_fVictimAnimTimeScale = 1.0f;
    bool m_bOrganFocus = false;
    float m_fOrganLerpTime = 0.0f;
    float m_fHitTime = -1.0f;
    bool m_bHit = false;
    bool m_bLast = false;
    unsigned int m_uExitWoundEffect = 0;
    unsigned int m_uEntryWoundEffect = 0;
    DamagedBodyPart m_axParts[kuMaxDamagedParts];
    unsigned int m_uNumParts = 0;
    bool m_bExclusiveHeld = false;
    float m_afInternalTimes[kuMaxDamagedParts] = {};
    unsigned int m_uNextInternal = 0;
    ExternalEffect m_axExternal[kuMaxExternalEffects];
    float m_afExternalTimes[kuMaxExternalEffects] = {};
    unsigned int m_uNumExternal = 0;
    unsigned int m_uNextExternal = 0;
    unsigned int m_uXRayVictim = 999;
    bool m_bAttachImmediate = false;
    float m_fExitWoundDistance = 0.0f;
    float m_fWoundLength = 0.0f;
    Tolva_Vector_3 m_xWoundDirection{0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 m_xBulletStart;
    Tolva_Vector_3 m_xBulletFinish;
    Tolva_Vector_3 m_xEntryPoint;
    Tolva_Vector_3 m_xExitPoint;
    int m_iEntryBone = -1;
    int m_iExitBone = -1;
    unsigned int m_uRequestedBulletCam = 0;
};
