#pragma once
// ZT_HUD_ConsoleStatics: HUD values the pages read through console names
// that no gauge computes (the game's damage-indicator switch, the
// wave-description counts, the pause menu's blur times and the display
// flags and values of AddConsoleVars); the weapon and equipment readouts
// are the gauges' own (ZT_Actor_HUDGauges::GetWeaponReadouts). They keep
// their start-up values until their writers set them (or a page sets them
// through the console).
//
// Threads: main thread.

class ZT_HUD_ConsoleStatics
{
public:
    static constexpr unsigned int kuInventorySlotCount = 13;
    static inline bool s_bDamageIndicatorsSwitch = true;
    static inline bool s_bSpectatorCamera = false;
    static inline unsigned int s_auWaveDescriptionCounts[2] = {};
    static inline bool s_bVehicleInfoDisplayed = false;
    static inline bool g_bOnlyDisplayReticuleInADS = true;
    static inline bool s_bShowAimingHUD = false;
    static inline float s_fAimingAidAlpha = 0.0f;
    static inline bool s_bDisplayNextItemModifier = false;
    static inline bool s_bDisplayPreviousItemModifier = false;
    static inline bool s_bIconRenderOverride = true;
    static inline bool s_bUnlimitedWeaponClipAmmo = false;
    static inline bool s_bUnlimitedWeaponStoreAmmo = false;
    static inline float s_fDeathFadeMenuTimer = 0.0f;
    static inline bool s_bRifleZoomToggled = false;
    static inline bool s_bDisplayShotScore = false;
    static inline bool s_bDisplayShotScoreForLocalPlayerDeath = false;
    static inline bool s_bDisplayShotScoreForLocalPlayerTagAssist = false;
    static inline unsigned int s_uWaveCountdownTimer = 0;
    static inline bool s_bWaveRoundEnd = false;
    static inline bool s_bDisplayWaveCountDownTimer = false;
    static inline bool s_bDisplayPlayerKills = false;
    static inline bool s_bDisplayDMLeaderChanged = false;
    static inline bool s_bDisplayDMShotLeaderChanged = false;
    static inline int s_iTeamNHasTakenTheLead = -1;
    static inline bool s_bDisplayFlagMessages = false;
    static inline bool s_bDisplayDogTagMessages = false;
    static inline bool s_bDisplayEliminationMessages = false;
    static inline bool s_bTagHarvestHandScoreChanged = false;
    static inline bool s_bTagHarvestBankedScoreChanged = false;
    static inline unsigned int s_uCached_TagHarvestHandScore = 0;
    static inline unsigned int s_uCached_TagHarvestBankedScore = 0;
    static inline float s_fEnemySquadHearingScore = 0.0f;
    static inline bool s_bRelocationWarningTriggered = false;
    static inline bool s_bShowAmmoCountOnHUD = true;
    static inline bool s_bIsInTutorialSection = false;
    static inline bool s_bZT_UseStereoscopic3DWhileScoped = true;
    static inline bool s_bDisplayFreeToRelocate = false;
    static inline float g_fMenuBlurFadeInTime = 0.2f;
    static inline float g_fMenuBlurFadeOutTime = 0.3f;
    static inline float s_fLKPTriangulationValue = 0.0f;
    static inline float s_fPlayerTriangulationValue = 0.0f;
    static inline bool s_bPlayerHasUnlockedMaxHeartRate = false;
    static inline bool s_bHideGUIElementsInvolvingButtonPrompts = false;
};
