#pragma once
// ZT_Knowledge_Settings: the blueprint tuning of one AI owner's senses. From
// the owner's blueprint it resolves a vision and a hearing settings
// blueprint (hash parameters "AI.Vision" and "AI.Hearing", blueprints of the
// AI settings type 0xF9288956), caches the facing cones and the vision cones
// ("Cone.%02d.Range" and its siblings, counted up to the first missing
// range), and answers ranges, thresholds and ratios with built-in defaults
// wherever a blueprint or parameter is missing. A designer may swap the
// vision and hearing blueprints at run time (override type 0x0559F591).
//
//   ZT_Knowledge_Settings xSettings;
//   xSettings.SetupBlueprints(pxOwnerBlueprint);
//   float const fRange = xSettings.GetMaxVisionAcquireRange(0);
//
// Difficulty multipliers come from the current game settings.
//
// Threads: written on the main thread (set-up, overrides); the const
// getters are read by the workers in the AI system's threaded phases.
#include <vector>

class Tolva_Blueprint;

struct ZT_AI_FOV_Data
{
    float fRange;
    float fTanHalfHorizontal;
    float fTanUp;
    float fTanDown;
    float fRangeScore;
    float fRangeScoreMinimum;
};

class ZT_Knowledge_Settings
{
public:
    static constexpr unsigned int kuSettingsType = 0xF9288956u;
    static constexpr unsigned int kuOverrideType = 0x0559F591u;
    static constexpr float kfDefaultFacingAngle = 70.0f;
    // The largest cone angle a tangent is taken of: a wider cone is this wide.
    static constexpr float kfMaxConeAngle = 89.0f;
    static constexpr unsigned int kuNumVisionTypes = 3;

    ZT_Knowledge_Settings();

    void SetupBlueprints(Tolva_Blueprint const* pxOwnerBlueprint);
    static Tolva_Blueprint const* GetVisionSettingsBlueprint(Tolva_Blueprint const* pxOwnerBlueprint);
    static Tolva_Blueprint const* GetHearingSettingsBlueprint(Tolva_Blueprint const* pxOwnerBlueprint);
    void OverrideKnowledgeSettings(unsigned int uOverrideHash);
    void ClearOverrideKnowledgeSettings();

    unsigned int GetNumVisionCones() const { return static_cast<unsigned int>(m_axVisionCones.size()); }
    // Null past the count.
    ZT_AI_FOV_Data const* GetVisionCone(unsigned int uIndex) const
    {
        return uIndex < m_axVisionCones.size() ? &m_axVisionCones[uIndex] : nullptr;
    }

    // Vision (type 0 the eyes, 1 and 2 further viewpoints; a type above 2
    // gets the default).
    float GetAutomaticVisionAcquireRange(unsigned int uType) const;
    float GetMaxVisionAcquireRange(unsigned int uType) const;
    float GetAlertAutomaticVisionAcquireRange(unsigned int uType) const;
    float GetAlertMaxVisionAcquireRange(unsigned int uType) const;
    float GetReacquireMinRange(unsigned int uType) const;
    float GetReacquireMaxRange(unsigned int uType) const;
    float GetHeightDiffAngleThreshold() const;
    float GetMaxVisionSeeDeadBodyRange() const;
    float GetMaxVisionSeeDeadBodyRangeAlert() const;
    float GetVisionTimerCooldownRate() const;
    float GetPropagatingTimerDuration() const;
    float GetSeeBulletEventAlertRatio() const;
    float GetSeeBulletEventTriangulation(float fX) const;
    // Timers by normalised distance (0 without a vision blueprint).
    float GetAcquiringTimerAtDistance(float fX) const;
    float GetSurvivalAcquiringTimerAtDistance(float fX) const;
    float GetRousingTimerAtDistance(float fX) const;
    float GetReacquiringTimerAtDistance(float fX) const;

    float GetFacingConeAngle(unsigned int uType) const { return m_afFacing[Type(uType)][0]; }
    float GetCombatFacingConeAngle(unsigned int uType) const { return m_afFacing[Type(uType)][1]; }
    float GetAutomaticFacingConeAngle(unsigned int uType) const { return m_afFacing[Type(uType)][2]; }
    float GetFacingToTargetDotThreshold(unsigned int uType) const { return m_afFacingCos[Type(uType)][0]; }
    float GetCombatFacingToTargetDotThreshold(unsigned int uType) const { return m_afFacingCos[Type(uType)][1]; }
    float GetAutomaticFacingToTargetDotThreshold(unsigned int uType) const { return m_afFacingCos[Type(uType)][2]; }
    float GetYFacingConeAngle(unsigned int uType) const { return uType == 0 ? m_fYFacing : GetFacingConeAngle(uType); }
    float GetYFacingToTargetDotThreshold(unsigned int uType) const
    {
        return uType == 0 ? m_fYFacingCos : GetFacingToTargetDotThreshold(uType);
    }
    float GetMovementVisionRangeScale(unsigned int uMovementSpeed) const;

    // Hearing.
    float GetRangeForSoundType(unsigned int uSoundType) const;
    float GetHearBulletEventAlertRatio() const;
    float GetHearBulletEventTriangulation(float fX) const;
    float GetDeadEnemyAlertRatio() const;
    float GetWhizzByAlertRatio() const;
    // How near a bullet's path passes the chest, or the head, to be heard
    // going by.
    float GetWhizzByChestRange() const;
    float GetWhizzByHeadRange() const;
    float GetPerShotTriangulation(unsigned int uItemCategory, float fX) const;
    // Damage taken: the triangulation distance (metres), the alert ratio,
    // the triangulation at a normalised distance (0 past 1) and how long
    // (seconds) the hit's detection waits before it is folded in.
    float GetDamageTakenRange() const;
    float GetDamageTakenAlertRatio() const;
    float GetDamageTakenTriangulation(float fX) const;
    float GetNPCHitPropagationTime() const;
    float GetPerShotAlertRatio(unsigned int uItemCategory, float fX) const;
    float GetLoudMeleeAlertRatio() const;
    float GetLoudMeleeTriangulation() const;
    float GetPlayerExplosionAlertRatio() const;
    float GetBulletEventRange() const;
    float GetScreamRange() const;
    float GetScreamAlertRatio() const;
    float GetScreamTriangulation(float fX) const;

    // Visual events (the vision blueprint): view distance (m) and half
    // angle (degrees) per event kind: enemy hit, bullet impact, explosion,
    // large explosion, grenade, TNT.
    float GetMinorVisionEventEnemyHitDistance() const;
    float GetMinorVisionEventEnemyHitAngle() const;
    float GetMinorVisionEventEnemyBulletImpactDistance() const;
    float GetMinorVisionEventEnemyBulletImpactAngle() const;
    float GetMinorVisionEventEnemyExplosionDistance() const;
    float GetMinorVisionEventEnemyExplosionAngle() const;
    float GetMinorVisionEventEnemyExplosionLargeDistance() const;
    float GetMinorVisionEventEnemyExplosionLargeAngle() const;
    float GetMinorVisionEventGrenadeDistance() const;
    float GetMinorVisionEventGrenadeAngle() const;
    float GetMinorVisionEventTNTDistance() const;
    float GetMinorVisionEventTNTAngle() const;

    Tolva_Blueprint const* GetActiveVisionBlueprint() const { return m_pxVision; }
    Tolva_Blueprint const* GetActiveHearingBlueprint() const { return m_pxHearing; }

private:
    static unsigned int Type(unsigned int uType) { return uType < kuNumVisionTypes ? uType : 0; }
    float VisionFloat(unsigned int uHash, float fDefault) const;
    float PerType(char const* szName, unsigned int uType, float fDefault) const;
    static float Graph(Tolva_Blueprint const* pxBlueprint, unsigned int uParameter, float fX);
    void ResetFacing();
    void SetupConeAngles();
    void UpdateVisionCones();

    std::vector<ZT_AI_FOV_Data> m_axVisionCones;
    Tolva_Blueprint const* m_pxBaseVision = nullptr;
    Tolva_Blueprint const* m_pxBaseHearing = nullptr;
    Tolva_Blueprint const* m_pxVision = nullptr;
    Tolva_Blueprint const* m_pxHearing = nullptr;
    // Per vision type: plain, combat and automatic facing, angle and cosine.
    float m_afFacing[kuNumVisionTypes][3];
    float m_afFacingCos[kuNumVisionTypes][3];
    float m_fYFacing;
    float m_fYFacingCos;
};
