#pragma once
// ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill: a hit section that shows a
// bullet setting off an explosive (a container with exactly one explosive
// damage container, a trap, a thrown or fired projectile) and the blast
// killing a bystander. It predicts the blast's centre and the nearest
// actor the blast will kill (1.05 x its distance inside the radius and
// beyond the minimum distance, the damage falling off linearly past the
// inner radius above its health), places the camera beside that victim
// facing the blast, and flies fragments of shrapnel from the blast into
// the victim's body parts, at most eight of them timed as internal parts.
// The fragment count is capped at 64 whatever the data say.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Guaranteed_Hit.h"

class Tolva_Animation;

// One fragment: flies from a point in the blast to a body part (position
// start + (target - start) x k^power between its start and arrival times),
// then on past it, or sticks in the victim.
class ZT_BulletCam2_Shrapnel_Effect
{
public:
    ZT_BulletCam2_Shrapnel_Effect(unsigned int uModel, Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxTarget,
                                  float fStartTime, float fArrivalTime, unsigned int uOrganMarker, float fTravelAfterArrival,
                                  float fSectionDuration, bool bAttach, unsigned int uVictim, int iBone);
    // A copy owns no model: the original keeps (and destroys) its own.
    ZT_BulletCam2_Shrapnel_Effect(ZT_BulletCam2_Shrapnel_Effect const& rxOther);
    ZT_BulletCam2_Shrapnel_Effect& operator=(ZT_BulletCam2_Shrapnel_Effect const&) = delete;
    ZT_BulletCam2_Shrapnel_Effect(ZT_BulletCam2_Shrapnel_Effect&& rxOther) noexcept;
    ~ZT_BulletCam2_Shrapnel_Effect();

    void Update(float fTime, float fPower);
    Tolva_Vector_3 GetInterpolatedPosition(float fK) const { return m_xStart * (1.0f - fK) + m_xTarget * fK; }
    void MarkAnimationAsLinkedToParent();
    void ApplyBoneDamage() const;

    unsigned int GetModel() const { return m_uModel; }
    Tolva_Vector_3 const& GetStart() const { return m_xStart; }
    Tolva_Vector_3 const& GetTarget() const { return m_xTarget; }
    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    float GetStartTime() const { return m_fStartTime; }
    float GetArrivalTime() const { return m_fArrivalTime; }
    unsigned int GetOrganMarker() const { return m_uOrganMarker; }
    Tolva_Animation const* GetAnimation() const { return m_pxAnimation; }
    bool IsLinked() const { return m_bLinked; }

private:
    unsigned int m_uModel = 0;
    Tolva_Vector_3 m_xStart;
    Tolva_Vector_3 m_xTarget;
    Tolva_Matrix_3x3 m_xOrientation;
    float m_fStartTime = 0.0f;
    float m_fArrivalTime = 0.0f;
    Tolva_Animation* m_pxAnimation = nullptr; // owned
    Tolva_Vector_3 m_xPosition;
    unsigned int m_uOrganMarker = 0;
    float m_fTravelAfterArrival = 0.0f;
    float m_fSectionDuration = 0.0f;
    bool m_bAttach = false;
    unsigned int m_uVictim = 999;
    bool m_bLinked = false;
    Tolva_Vector_3 m_xDirection;
    float m_afSpinRates[3] = {};
    int m_iBone = -1;
};

class ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill final : public ZT_BulletCam2_Guaranteed_Hit
{
public:
    static constexpr unsigned int kuClassHash = 0x902A2CC5u;
    static constexpr unsigned int kuMaxFragments = 64;
    static constexpr unsigned int kuExplosiveContainerType = 15;
    static constexpr unsigned int kuMaxInternalFragments = 8;

    ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill() = default;
    ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill(ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill const& rxOther) = default;
    ~ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill() override;

    unsigned int GetClassHash() const override { return kuClassHash; }
    bool MatchClassHash(unsigned int uHash) const override { return uHash == kuClassHash; }
    bool Initialise(ZT_BulletCam2* pxCamera, Tolva_Blueprint const& rxBlueprint, unsigned int uNodeIndex,
                    bool bSynchronised) override;
    // The copy leaves the blast's running effect to the original.
    void ResetOnCopy() override;
    void Begin() override;
    bool Update(float fTime, float fStep) override;
    void UpdatePositions(float fTime, Tolva_Vector_3& rxBulletPos, Tolva_Vector_3& rxBulletDir,
                         Tolva_Vector_3& rxCameraPos, Tolva_Matrix_3x3& rxCameraOrientation,
                         Tolva_Vector_3& rxLookTarget) override;
    bool ShouldRenderBullet(float fTime) const override
    {
        return m_bRenderBullet && fTime - GetStretchDuration() < m_fImpactTime;
    }
    float GetGameTimeScale(float fTime) const override;
    // The x-ray follows the first fragment from the blast into the victim
    // (before the impact at the blast, faded out; from the exit at the
    // fragment's organ marker); radius the blast's x-ray radius.
    void GetXRayPositions(float fTime, Tolva_Vector_3& rxPos, Tolva_Vector_3& rxPos2, Tolva_Matrix_3x3& rxOrientation,
                          float& rfRadius, float& rfRadius2) const override;
    void GetInnerXRayPosition(float fTime, Tolva_Vector_3& rxPos, Tolva_Matrix_3x3& rxOrientation,
                              float& rfRadius) const override;
    void GetDefaultXRayPositions(float fTime, Tolva_Vector_3& rxPos, Tolva_Vector_3& rxPos2, Tolva_Matrix_3x3& rxOrientation,
                                 float& rfRadius, float& rfFade) const override;
    void GetDefaultInnerXRayPosition(float fTime, Tolva_Vector_3& rxPos, Tolva_Matrix_3x3& rxOrientation,
                                     float& rfRadius) const override;
    ZT_ClientEntity_PhysicalObject* GetXRayVictim() const override;
    bool ValidateAndFixCameraPath() override;
    bool ToggleMirrorSection(bool bValidate) override;

    ZT_ClientEntity_Actor* GetExplosionVictim() const;
    unsigned int GetExplosionVictimGuid() const { return m_uExplosionVictim; }
    Tolva_Vector_3 const& GetExplosionCentre() const { return m_xExplosionCentre; }
    Tolva_Vector_3 const& GetCameraStart() const { return m_xCameraStart; }
    Tolva_Vector_3 const& GetCameraEnd() const { return m_xCameraEnd; }
    unsigned int GetFragmentLimit() const { return m_uFragmentLimit; }
    std::vector<unsigned int> const& GetShrapnelTypes() const { return m_xShrapnelTypes; }
    std::vector<ZT_BulletCam2_Shrapnel_Effect> const& GetFragments() const { return m_xFragments; }

    // The blast's damage at a distance (full inside the inner radius, then
    // falling off linearly to 0 at the radius).
    static float PredictDamage(float fDistance, float fDamage, float fInnerRadius, float fRadius);

    // The shrapnel kills begun on a victim since the start (or the last
    // Test_Reset).
    static unsigned int GetNumKillsShown() { return s_uKillsShown; }
    static void Test_Reset() { s_uKillsShown = 0; }

private:
    static inline unsigned int s_uKillsShown = 0;

    void ReadShrapnelParameters(Tolva_Blueprint const& rxBlueprint);
    bool PredictExplosionDetail();
    bool GetExplosiveSettings(float& rfDamage, float& rfInnerRadius, float& rfRadius);
    bool InitialiseCameraPosition();
    bool InitialiseShrapnelTypes();
    void InitialiseOrganHitList();
    // Where the first fragment's organ marker is on the victim now (its
    // target without the victim).
    Tolva_Vector_3 FirstFragmentOrgan() const;
    bool AddFragmentForPart(Tolva_Blueprint const& rxPart, bool bProjectileMode, bool& rbHaveReference,
                            Tolva_Vector_3& rxReference);

    unsigned int m_uCameraAnchorMarker = 0;
    Tolva_Vector_3 m_xCameraStart;
    Tolva_Vector_3 m_xCameraEnd;
    float m_fPostExitTimeScale = 0.0f;
    float m_fMaxFragmentDelay = 0.0f;
    Tolva_Vector_3 m_xExplosionCentre;
    unsigned int m_uShrapnelSet = 0;
    float m_fSideOffsetInitial = 0.0f;
    std::vector<unsigned int> m_xShrapnelTypes;
    std::vector<ZT_BulletCam2_Shrapnel_Effect> m_xFragments;
    unsigned int m_uExplosionVictim = 0;
    float m_fFragmentPower = 1.0f;
    float m_fMinimumVictimDistance = 0.0f;
    float m_fShrapnelXRayRadius = 0.0f;
    unsigned int m_uFragmentLimit = 0;
    bool m_bAttachFragments = false;
    float m_fFragmentSpread = 0.0f;
    float m_fSideOffsetFinal = 0.0f;
    unsigned int m_uExplosionEffect = 0;
    float m_fExplosionEffectTimeScale = 0.0f;
    unsigned int m_uExplosionEffectHandle = 0;
};
