#pragma once
// ZT_Actor_HUDGauges: the per-frame readouts of the player HUD handler:
// zoom and scope values, heart rate and empty lung, the wind meter and its
// sound, the hearing bar, the ammunition readouts and their warnings, the
// remaining enemies, the hit, scope-hit and near-miss indicators and the
// pickup weapon comparison. The handler owns one and runs each operation
// from a fixed step of its Update; the values are published in statics
// that HUD pages read through console names.
//
//   xGauges.UpdateAiming(uActorGuid);   // ... one call per step, each frame
//   actor's damage -> xGauges.RegisterHit(uAttacker, fDamage)
//
// What the gauges read of the actor and tell other systems goes through
// ZT_HUD_GaugeNeighbours. Threads: main thread.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeNeighbours.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class ZT_Actor_DamageIndicationSystem;

// The weapon and equipment readouts beside the ammunition counts.
struct ZT_HUD_WeaponReadouts
{
    unsigned int uMaxAmmoInClip = 0;
    bool bUsingDrilling = false;
    bool bHasDrilling = false;
    bool bUsingDefaultAmmoType = false;
    bool bLoadingRoundIntoChamber = false;
    bool bUnlimitedWeaponClipAmmo = false;
    bool bUnlimitedWeaponStoreAmmo = false;
    bool bUnlimitedEquipmentAmmo = false;
    unsigned int uCurrentRangeAdjustment = 0;
    bool bRifleShotFired = false;
    bool bLowAmmo = false;
    unsigned int uRemainingItems = 0;
    bool bOffhandItemBeingThrown = false;
    bool bOffhandItemUseCanBeCancelled = false;
    bool bHasValidItem = true;
    wchar_t const* wszItemName = nullptr;
    int iCurScopeHUDIndex = -1;
};

class ZT_Actor_HUDGauges
{
    // Binds the HUD pages' console variables to the statics below.
    friend class ZT_Actor_HUDHandler;

public:
    ZT_Actor_HUDGauges(unsigned int uActorGuid, ZT_Actor_DamageIndicationSystem& rxDamageIndication);
    ZT_Actor_HUDGauges(ZT_Actor_HUDGauges const&) = delete;
    ZT_Actor_HUDGauges& operator=(ZT_Actor_HUDGauges const&) = delete;

    // A scope parametric passes through at 0 and 1 and reads 0.5 between.
    static float CoarseZoomParametric(float fParametric);

    void UpdateAiming();
    void UpdateHeartRate(bool bAimsThroughScope, float fHealth);
    void UpdateWind(bool bInScope);
    void UpdateHearingBar(bool bRelocationSuccessful, bool bAIIsAlert);
    void UpdateWeaponReadouts();
    void UpdateRemainingEnemies(bool bWaveDescriptionShowing, bool bHUDEnabled);
    void UpdateEnemiesRemaining();
    void UpdateHitIndicator();
    void UpdatePickupComparison(bool bPauseMenuOpen);
    // The reticule's flags; the show and shot-blocked flags are the
    // handler's (its Update clears them for a spectator).
    void UpdateAIMReticule();
    // The probe's length: the firearm range, else 1000 m.
    static float ReticuleProbeLength(float fFirearmRange) { return fFirearmRange != -1.0f ? fFirearmRange : 1000.0f; }
    // The central dot shows unless switched off, aiming down sights or
    // incapacitated, or a bullet, cutaway or cutscene camera runs.
    void UpdateCentralDot();
    static void SetDisableCentralDot(bool bDisable) { s_bDisableCentralDot = bDisable; }
    // The screen effects for low health and visibility, and the standard
    // camera's effect, from the handler's tuning.
    void UpdateFSFX(float fThreshold, float fStartValue, float fEndValue, float fHealth, float fMaximumHealth);
    void UpdateAIAwarenessFlags();
    void UpdateArtilleryStrikeWarning() const;

    // Events from the actor.
    void RegisterHit(unsigned int uAttackerGuid, float fDamage);
    // True when the near-miss indicator starts (the handler times it).
    static bool ShouldShowNearMiss(float fRemainingHealth, bool bHitIndicatorActive);
    void UpdatePickupComparisonData(unsigned int uCurrentItem, unsigned int uNewItem);
    void AddScopeHitIndicator(unsigned int uTargetGuid, float fSeconds);
    static void SetInflictedDamageFrameStamp(unsigned int uFrame) { s_uInflictedDamageFrameStamp = uFrame; }
    // Radians; 0 when either guid is 999 (the last direction when an actor is missing).
    float CalculateHitAngle(unsigned int uTargetGuid, unsigned int uVictimGuid);

    // ---- published -----------------------------------------------------
    static float GetCurrentZoomScale() { return s_fCurrentZoomScale; }
    static float GetCurrentZoomParametric() { return s_fCurrentZoomParametric; }
    static float GetCoarseZoomParametric() { return s_fCoarseZoomParametric; }
    static float GetCurrentRangeAdjustParametric() { return s_fCurrentRangeAdjustParametric; }
    static bool HasRangeAdjustParametricChanged() { return s_bRangeAdjustParametricChanged; }
    static unsigned int GetCurrentScopeTypeIndex() { return s_uCurrentScopeTypeIndex; }
    static void SetCustomReticleIndex(int iIndex) { s_iCustomReticleIndex = iIndex; }
    static int GetCustomReticleIndex() { return s_iCustomReticleIndex; }
    static bool IsHeartBeat() { return s_bHeartBeat; }
    static unsigned int GetHeartRate() { return s_uHeartRate; }
    static float GetHeartRateAnimTimer() { return s_fHeartRateAnimTimer; }
    static bool IsHeartBeatOn() { return s_bHeartBeatOn; }
    static bool IsEmptyLung() { return s_bEmptyLung; }
    static bool IsEmptyLungActive() { return s_bEmptyLungActive; }
    static float GetHeartRateScale() { return s_fHeartRateScale; }
    static float GetBPMRateOfChange() { return s_fBPMRateOfChange; }
    static float GetEmptyLungDurationParametric() { return s_fEmptyLungDurationParametric; }
    static bool IsDisplayingWindMeter() { return s_bDisplayWindMeter; }
    static float GetWindSpeed() { return s_fWindSpeed; }
    static float GetWindDirection() { return s_fWindDirection; }
    static float GetHearingAwarenessParametric() { return s_fHearingAwarenessParametric; }
    static bool IsHearingBarOverflow() { return s_bHearingBarOverflow; }
    static float GetDistanceToRelocateFadeParametric() { return s_fDistanceToRelocateFadeParametric; }
    static unsigned int GetRemainingAmmoInClip() { return s_uRemainingAmmoInClip; }
    static unsigned int GetRemainingAmmoInStore() { return s_uRemainingAmmoInStore; }
    // The rest of the weapon and equipment readouts.
    using WeaponReadouts = ZT_HUD_WeaponReadouts;
    static WeaponReadouts const& GetWeaponReadouts() { return s_xReadouts; }
    // No scope until the frame's readouts name the scope of the weapon in hand.
    static void ResetScopeIndex() { s_xReadouts.iCurScopeHUDIndex = -1; }
    static bool IsDisplayingRemainingEnemies() { return s_bDisplayRemainingEnemies; }
    static void HideRemainingEnemies() { s_bDisplayRemainingEnemies = false; }
    static float GetEnemiesRemainingParametric() { return s_fEnemiesRemainingParametric; }
    static bool IsHitScopeIndicatorActive() { return s_bHitScopeIndicatorActive; }
    static bool IsInflictingDamage() { return s_bInflictingDamage; }
    static bool IsWeaponComparisonPanelDisplayed() { return s_bWeaponComparisonPanelDisplayed; }
    static bool IsReticuleInRange() { return s_bReticuleInRange; }
    static bool IsFadingReticuleOnWeaponUse() { return s_bFadeReticuleOnWeaponUse; }
    static float GetReticuleScaleX() { return s_fReticuleScaleX; }
    static float GetReticuleScaleY() { return s_fReticuleScaleY; }
    static bool IsAIPassive() { return s_bAIIsPassive; }
    static bool IsAIInvestigating() { return s_bAIIsInvestigating; }
    static bool IsAIHiding() { return s_bAIIsHiding; }
    static bool IsAIRoused() { return s_bAIIsRoused; }
    static bool IsAIDead() { return s_bAIIsDead; }

    unsigned int GetPickupComparisonState() const { return m_ePickupComparisonState; }
    float GetPickupComparisonTimer() const { return m_fPickupComparisonTimer; }
    unsigned int GetPickupComparisonDisplayedItem() const { return m_uPickupComparisonDisplayedItem; }
    bool IsLowAmmoWarningShown() const { return m_bLowAmmoWarningShown; }
    bool IsOutOfAmmoWarningShown() const { return m_bOutOfAmmoWarningShown; }
    int GetWindSoundHandle() const { return m_iWindSoundHandle; }
    unsigned int GetScopeHitIndicatorCount() const { return static_cast<unsigned int>(m_xScopeHitIndicators.size()); }
    // The scope's hit indicators, oldest first (read only).
    struct ScopeHitIndicator
    {
        unsigned int uTargetGuid;
        float fAngle;
        float fSeconds;
    };
    std::vector<ScopeHitIndicator> const& GetScopeHitIndicators() const { return m_xScopeHitIndicators; }

    static void Test_Reset();

private:
    void EndPickupComparison();
    void UpdateRifleReadouts(ZT_HUD_GaugeNeighbours::WeaponFacts const& rxWeapon);
    void UpdateOffhandAndEquipmentReadouts(ZT_HUD_GaugeNeighbours::WeaponFacts const& rxWeapon);

    unsigned int m_uActorGuid;
    ZT_Actor_DamageIndicationSystem& m_rxDamageIndication;
    float m_fCrossWindSpeed = 0.0f;
    int m_iWindSoundHandle = -1;
    bool m_bHeartBeatPulse = false;
    unsigned int m_uLastHeartRate = 0;
    bool m_bLowAmmoWarningShown = false;
    bool m_bOutOfAmmoWarningShown = false;
    float m_fLowAmmoWarningDelay = 0.0f;
    float m_fOutOfAmmoWarningDelay = 0.0f;
    Tolva_Vector_3 m_afLastHitDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    std::vector<ScopeHitIndicator> m_xScopeHitIndicators;
    unsigned int m_ePickupComparisonState = 0;
    unsigned int m_uPickupComparisonNewItem = 0;
    unsigned int m_uPickupComparisonOldItem = 0;
    float m_fPickupComparisonTimer = -1.0f;
    unsigned int m_uPickupComparisonDisplayedItem = 0;
    int m_iCachedRemainingEnemyCount = 0;
    bool m_bAIAlertSoundPlayed = false;

    static inline float s_fCurrentZoomScale = 0.3f;
    static inline float s_fCurrentZoomParametric = 0.0f;
    static inline float s_fCoarseZoomParametric = 0.0f;
    static inline float s_fCurrentRangeAdjustParametric = 0.0f;
    static inline bool s_bRangeAdjustParametricChanged = false;
    static inline unsigned int s_uCurrentScopeTypeIndex = 0;
    static inline int s_iCustomReticleIndex = 0;
    static inline bool s_bHeartBeat = false;
    static inline unsigned int s_uHeartRate = 0;
    static inline float s_fHeartRateAnimTimer = 0.0f;
    static inline bool s_bHeartBeatOn = true;
    static inline bool s_bEmptyLung = false;
    static inline bool s_bCanTargetAssistModifier = false;
    static inline bool s_bCanFocusTimeModifier = false;
    static inline bool s_bEmptyLungActive = false;
    static inline bool s_bFocusModeActive = false;
    static inline float s_fHeartRateScale = 0.0f;
    static inline float s_fBPMRateOfChange = 0.5f;
    static inline float s_fEmptyLungDurationParametric = 0.0f;
    static inline float s_fEmptyLungSaturateAtDuration = 6.0f;
    static inline bool s_bDisplayWindMeter = false;
    static inline float s_fWindSpeed = 0.5f;
    static inline float s_fWindDirection = 0.0f;
    static inline float s_fMaxWindSpeedScale = 50.0f;
    static inline float s_fHearingAwarenessParametric = 0.0f;
    static inline bool s_bHearingBarOverflow = false;
    static inline float s_fDistanceToRelocateFadeParametric = 1.0f;
    static inline unsigned int s_uRemainingAmmoInClip = 0;
    static inline unsigned int s_uRemainingAmmoInStore = 0;
    static inline WeaponReadouts s_xReadouts;
    static inline bool s_bDisplayRemainingEnemies = false;
    static inline float s_fDeathMatchRemainingEnemiesDisplayTimer = 0.0f;
    static inline float s_fEnemiesRemainingParametric = 0.0f;
    static inline unsigned int s_uRemainingAIDisplayCounter = 10;
    static inline bool s_bHitScopeIndicatorActive = false;
    static inline bool s_bInflictingDamage = false;
    static inline unsigned int s_uInflictedDamageFrameStamp = 0;
    static inline bool s_bWeaponComparisonPanelDisplayed = false;
    static inline bool s_bDisableCentralDot = false;
    static inline bool s_bReticuleInRange = false;
    static inline bool s_bFadeReticuleOnWeaponUse = false;
    static inline float s_fReticuleScaleX = 0.0f;
    static inline float s_fReticuleScaleY = 0.0f;
    static inline bool s_bAIIsPassive = false;
    static inline bool s_bAIIsInvestigating = false;
    static inline bool s_bAIIsHiding = false;
    static inline bool s_bAIIsRoused = false;
    static inline bool s_bAIIsDead = true;
    static inline float s_fWeaponComparisonInitialTimer = 0.1f;
    static inline float s_fWeaponComparisonMainTimer = 1.0f;
};
