// The HUD handler's console variables: the HUD state the in-game HUD pages
// read in visibility conditions, animator links and numeric widgets
// (AddConsoleVars), then the HUD parts' own registrations.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Radar.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_RadialMenuHandler.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_DamageIndicationSystem.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDGauges.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ClientProjectile_GenericProjectile.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HealthBarSegmented.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Indicator.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_ObjectiveTracker.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ConsoleStatics.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

// The view, stance, reticule, hit and heart-beat state.
void ZT_Actor_HUDHandler::AddViewAndStanceVars()
{
    // The console gets the address of a static, not its present value, so game code that later
    // assigns the static writes to the very place registered here. That is why each target must
    // have static storage. The wide string is the public name: pages refer to it, so a static can
    // be renamed freely while changing the string breaks whatever page uses it.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.VehicleInfoDisplayed", &ZT_HUD_ConsoleStatics::s_bVehicleInfoDisplayed);
    Tolva_CommandConsole::AddVar(L"Player.InScope", &s_bInScope);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.RenderRespawnRivalStatus", &ZT_Actor_HUDEventDisplays::s_bRenderRespawnRivalStatus);
    // The public name and the static's name differ here, as they do in several lines below. Search
    // for the string when tracing a page, and for the static when tracing the code that sets it.
    Tolva_CommandConsole::AddVar(L"Player.LookingThroughBins", &s_bInBinoculars);
    // Numeric variables take a lower and an upper bound after the address, while the bool ones
    // take none. Bounds of 0 to 1 mean the code that fills the static has to scale its quantity
    // first: a setting 3 steps into a range of 12 would be stored as 0.25, not as 3.
    Tolva_CommandConsole::AddVar(L"ZT.Player.ZoomScale", &ZT_Actor_HUDGauges::s_fCurrentZoomScale, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.Player.ZoomParametric", &ZT_Actor_HUDGauges::s_fCurrentZoomParametric, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.Player.CoarseZoomParametric", &ZT_Actor_HUDGauges::s_fCoarseZoomParametric, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.Player.RangeAdjustParametric", &ZT_Actor_HUDGauges::s_fCurrentRangeAdjustParametric, 0.0f, 1.0f);
    // This flag is a variable of its own that pages can test. It is not attached to the
    // RangeAdjustParametric variable through m_pbChanged, so the code that alters the parametric
    // also has to keep this flag up to date.
    Tolva_CommandConsole::AddVar(L"ZT.Player.RangeAdjustChanged", &ZT_Actor_HUDGauges::s_bRangeAdjustParametricChanged);
    // The bounds carry the u suffix to match an unsigned index, and both ends belong to the range,
    // so it covers 0 to 10, eleven values. If a larger index ever becomes possible, raise the
    // upper bound with it.
    Tolva_CommandConsole::AddVar(L"ZT.Player.Scope.Type", &ZT_Actor_HUDGauges::s_uCurrentScopeTypeIndex, 0u, 10u);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.ShowNoStanceChangeIcon", &s_bShowNoStanceChangeIcon);
    // The position in the array carries the meaning: 0 is crouch, 1 is prone and 2 is standing.
    // Code that fills s_abNoStanceChange must use the same order, or the page shows the notice for
    // the wrong stance. Setting element 1, for example, turns on CanNotProne and leaves the other
    // two alone.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.CanNotCrouch", &s_abNoStanceChange[0]);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.CanNotProne", &s_abNoStanceChange[1]);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.CanNotStand", &s_abNoStanceChange[2]);
    // s_abStance follows the same crouch, prone, standing order as s_abNoStanceChange, so one
    // stance index serves both arrays. The three flags are independent bools and nothing here
    // makes them exclusive: whoever changes stance must clear the old element as well as set the
    // new one.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.PlayerIsCrouch", &s_abStance[0]);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.PlayerIsProne", &s_abStance[1]);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.PlayerIsStanding", &s_abStance[2]);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.Enable", &s_bHUDEnabled);
    // Both scales are declared 0 to 1, Y before X. The two axes are separate variables, so a page
    // can stretch the reticule unevenly, and code that wants a uniform scale has to write both.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.ReticuleScalarY", &ZT_Actor_HUDGauges::s_fReticuleScaleY, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.ReticuleScalarX", &ZT_Actor_HUDGauges::s_fReticuleScaleX, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.ReticuleInRange", &ZT_Actor_HUDGauges::s_bReticuleInRange);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.ReticuleOnlyInADS", &ZT_HUD_ConsoleStatics::g_bOnlyDisplayReticuleInADS);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.IsAiming", &ZT_HUD_ConsoleStatics::s_bShowAimingHUD);
    // HeartBeat and the later HeartBeatOn are two variables over two different statics,
    // s_bHeartBeat and s_bHeartBeatOn. Setting one doesn't touch the other, so check which of them
    // a page names before changing either.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.HeartBeat", &ZT_Actor_HUDGauges::s_bHeartBeat);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.ShowAimReticule", &s_bShowAimReticule);
    // Showing and disabling the central dot are separate flags held by different classes.
    // Registration sets no precedence between them, so a page that must respect both has to test
    // both.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.ShowCentralDot", &s_bShowCentralDot);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.DisableCentralDot", &ZT_Actor_HUDGauges::s_bDisableCentralDot);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.AimReticuleShotBlocked", &s_bAimReticuleShotBlocked);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.FadeReticuleOnWeaponUse", &ZT_Actor_HUDGauges::s_bFadeReticuleOnWeaponUse);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.EmptyLungPossible", &ZT_Actor_HUDGauges::s_bEmptyLung);
    // This one is a duration with a range up to 100, while the parametric on the next line runs
    // from 0 to 1. Nothing here derives one from the other: the code that owns them must keep them
    // consistent.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.EmptyLungSaturateAtDuration", &ZT_Actor_HUDGauges::s_fEmptyLungSaturateAtDuration, 0.0f, 100.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.EmptyLungDurationParametric", &ZT_Actor_HUDGauges::s_fEmptyLungDurationParametric, 0.0f, 1.0f);
    // The scoped hit flag belongs to ZT_Actor_HUDGauges and the plain one below belongs to this
    // class. They're set separately, so a hit that should show in both views needs both flags.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.IsPlayerHitScope", &ZT_Actor_HUDGauges::s_bHitScopeIndicatorActive);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.IsPlayerHit", &s_bHitIndicatorActive);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.IsInflictingDamage", &ZT_Actor_HUDGauges::s_bInflictingDamage);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.NearMissIndicatorActive", &s_bNearMissIndicatorActive);
    // The bounds are minus pi to pi, so the angle is in radians and has to be wrapped before it is
    // stored. A three-quarter turn of 4.712 lies outside the range; subtracting a full turn of
    // 6.283 gives the same heading as -1.571, which lies inside.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.PlayerDirection", &s_fPlayerFacingAngle, -3.1415927f, 3.1415927f);
}

// Wind, screen effects, the weapon readouts and the heart rate.
void ZT_Actor_HUDHandler::AddWeaponAndRateVars()
{
    // The variable is called a strength and the static a speed, but the range is 0 to 1. The
    // stored value is therefore a fraction, and a raw speed must be divided by its maximum before
    // it goes in.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.WindStrength", &ZT_Actor_HUDGauges::s_fWindSpeed, 0.0f, 1.0f);
    // Uses the same radian range as PlayerDirection, so the two angles can be subtracted directly.
    // The difference can leave the range and needs wrapping again: 3.0 minus -3.0 is 6.0, which
    // wraps to about -0.283.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.WindDirection", &ZT_Actor_HUDGauges::s_fWindDirection, -3.1415927f, 3.1415927f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.DisplayFSFXForHealth", &s_bDisplayFSFXForHealth);
    Tolva_CommandConsole::AddVar(L"Player.LightValue.UseVisibilityFSFX", &s_bDisplayFSFXForVisibility);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.AimingAidAlpha", &ZT_HUD_ConsoleStatics::s_fAimingAidAlpha, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.HeartBeatOn", &ZT_Actor_HUDGauges::s_bHeartBeatOn);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.HeartRateAnimTimer", &ZT_Actor_HUDGauges::s_fHeartRateAnimTimer, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.DisplayWeaponsAndAmmo", &s_bDisplayWeaponsAndAmmo);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.DisplayPetalGraph", &s_bDisplayPetalGraph);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.NextItemPressedModifier", &ZT_HUD_ConsoleStatics::s_bDisplayNextItemModifier);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.PreviousItemPressedModifier", &ZT_HUD_ConsoleStatics::s_bDisplayPreviousItemModifier);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.RiflePressedModifier", &s_bDisplayRifleModifier);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.NextWeaponPressedModifier", &s_bDisplayWeaponModifier);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.IconRenderOverride", &ZT_HUD_ConsoleStatics::s_bIconRenderOverride);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.BuddyIsIncap", &s_bBuddyIncapModifier);
    // The upper bound 2147483647 is the largest signed 32-bit value, not the largest unsigned one.
    // Any count up to it also fits an int, but an unsigned value that has wrapped below zero,
    // 4294967295, falls outside the range.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.RemainingAmmoInClipVar", &ZT_Actor_HUDGauges::s_uRemainingAmmoInClip, 0u, 2147483647u);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.RemainingAmmoVar", &ZT_Actor_HUDGauges::s_uRemainingAmmoInStore, 0u, 2147483647u);
    // From here several targets are fields of the single s_xReadouts object. Assigning a whole new
    // value to that object keeps the field addresses valid, so it can be reset in one go;
    // replacing it with one allocated elsewhere would leave the console pointing at the old
    // fields.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.MaxAmmoInClipVar", &ZT_Actor_HUDGauges::s_xReadouts.uMaxAmmoInClip, 0u, 2147483647u);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.LowAmmoVar", &ZT_Actor_HUDGauges::s_xReadouts.bLowAmmo);
    // Clip, store and equipment each have their own unlimited flag, so a page can hide one count
    // and still show the others. The first two are in ZT_HUD_ConsoleStatics and the third is in
    // the readouts.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.UnlimitedWeaponClipAmmo", &ZT_HUD_ConsoleStatics::s_bUnlimitedWeaponClipAmmo);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.UnlimitedWeaponStoreAmmo", &ZT_HUD_ConsoleStatics::s_bUnlimitedWeaponStoreAmmo);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.UnlimitedEquipmentAmmo", &ZT_Actor_HUDGauges::s_xReadouts.bUnlimitedEquipmentAmmo);
    // The bounds are signed because the range starts at -1, one below the first ordinary index 0.
    // Making the field unsigned would turn -1 into 4294967295 and take it out of the range, so the
    // type and the lower bound must stay together.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.ScopeIndex", &ZT_Actor_HUDGauges::s_xReadouts.iCurScopeHUDIndex, -1, 2147483647);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.CurrentRangeAdjustmentDistance", &ZT_Actor_HUDGauges::s_xReadouts.uCurrentRangeAdjustment, 0u, 2147483647u);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.HasValidItem", &ZT_Actor_HUDGauges::s_xReadouts.bHasValidItem);
    // This count stops at 100, unlike the ammo counts, which run to the signed maximum. An item
    // type that can be carried in larger numbers needs this bound raised.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.RemainingItemCount", &ZT_Actor_HUDGauges::s_xReadouts.uRemainingItems, 0u, 100u);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.TargetAssistPossible", &ZT_Actor_HUDGauges::s_bCanTargetAssistModifier);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.FocusTimePossible", &ZT_Actor_HUDGauges::s_bCanFocusTimeModifier);
    // EmptyLungActive and the earlier EmptyLungPossible read separate statics, s_bEmptyLungActive
    // and s_bEmptyLung, so a page can tell that the action is offered from the fact that it is
    // running.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.EmptyLungActive", &ZT_Actor_HUDGauges::s_bEmptyLungActive);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.FocusModeActive", &ZT_Actor_HUDGauges::s_bFocusModeActive);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.HeartRateScale", &ZT_Actor_HUDGauges::s_fHeartRateScale, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.BPMRateOfChange", &ZT_Actor_HUDGauges::s_fBPMRateOfChange, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.DeathFadeTimer", &ZT_HUD_ConsoleStatics::s_fDeathFadeMenuTimer, 0.0f, 1.0f);
}

// Waves, rounds, scores, leaders, flags, visibility, hearing, relocation and the AI states.
void ZT_Actor_HUDHandler::AddModeAndNoticeVars()
{
    Tolva_CommandConsole::AddVar(L"ZT.HUD.DisplayWaveDescription", &s_bDisplayWaveDescription);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.DisplayRoundStats", &ZT_Actor_HUDEventDisplays::s_bDisplayRoundStats);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.DisplayRemainingEnemies", &ZT_Actor_HUDGauges::s_bDisplayRemainingEnemies);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.RifleShotFired", &ZT_Actor_HUDGauges::s_xReadouts.bRifleShotFired);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.RifleZoomToggled", &ZT_HUD_ConsoleStatics::s_bRifleZoomToggled);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.DisplayWindMeter", &ZT_Actor_HUDGauges::s_bDisplayWindMeter);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.DisplayShotScore", &ZT_HUD_ConsoleStatics::s_bDisplayShotScore);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.DisplayShotScoreForLocalPlayerDeath", &ZT_HUD_ConsoleStatics::s_bDisplayShotScoreForLocalPlayerDeath);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.DisplayShotScoreForLocalPlayerTagAssist", &ZT_HUD_ConsoleStatics::s_bDisplayShotScoreForLocalPlayerTagAssist);
    // AddVar returns the new variable, and the chained assignment gives it the address of a second
    // static as its change flag. The result is dereferenced at once, so this line relies on
    // getting a valid variable back. The flag must have static storage too, since the variable
    // keeps its address.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.RoundNumber", &s_iRoundNumber, 0, 9999)->m_pbChanged = &s_bRoundNumberChanged;
    Tolva_CommandConsole::AddVar(L"ZT.HUD.WaveCountdownTimer", &ZT_HUD_ConsoleStatics::s_uWaveCountdownTimer, 0u, 9999u);
    // The value lives in ZT_HUD_ConsoleStatics while its change flag belongs to this class. Anyone
    // moving either one has to keep this line joining the two, or the flag loses its link to the
    // variable.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.KillTally.RoundEnd", &ZT_HUD_ConsoleStatics::s_bWaveRoundEnd)->m_pbChanged = &s_bWaveRoundEndChanged;
    Tolva_CommandConsole::AddVar(L"ZT.HUD.DisplayWaveCountDownTimer", &ZT_HUD_ConsoleStatics::s_bDisplayWaveCountDownTimer);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.DisplayPlayerStats", &ZT_Actor_HUDEventDisplays::s_bDisplayPlayerStats);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.DisplaySPPlayerStats", &ZT_Actor_HUDEventDisplays::s_bDisplaySPPlayerStats);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.DisplayPlayerKills", &ZT_HUD_ConsoleStatics::s_bDisplayPlayerKills);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.LocalPlayerKillsChanged", &ZT_Actor_HUDEventDisplays::s_bLocalPlayerSessionKillsChanged);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.BuddyDistanceParametric", &s_fBuddyDistance_Parametric, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.BuddyIncapacitationParametric", &s_fBuddyIncapacitationParametric, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.GlobalAlpha", &s_fGlobalHUDAlpha, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.DisplayDMLeaderChanged", &ZT_HUD_ConsoleStatics::s_bDisplayDMLeaderChanged);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.DisplayDMShotLeaderChanged", &ZT_HUD_ConsoleStatics::s_bDisplayDMShotLeaderChanged);
    // This name and the next two share one integer, so a value stored for one shows through all
    // three. They differ in declared range: 0 to 1 here and for the Allies, -1 to 3 for the team
    // name. A value of 2 is in range for the last but not for the first two.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.AxisHaveTakenTheLead", &ZT_HUD_ConsoleStatics::s_iTeamNHasTakenTheLead, 0, 1);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.AlliesHaveTakenTheLead", &ZT_HUD_ConsoleStatics::s_iTeamNHasTakenTheLead, 0, 1);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.TeamHasTakenTheLead", &ZT_HUD_ConsoleStatics::s_iTeamNHasTakenTheLead, -1, 3);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.FlagStatusChanged", &ZT_HUD_ConsoleStatics::s_bDisplayFlagMessages);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.DogTagStatusChanged", &ZT_HUD_ConsoleStatics::s_bDisplayDogTagMessages);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.EliminationStatusChanged", &ZT_HUD_ConsoleStatics::s_bDisplayEliminationMessages);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.TagHarvestHandScoreChanged", &ZT_HUD_ConsoleStatics::s_bTagHarvestHandScoreChanged);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.TagHarvestBankedScoreChanged", &ZT_HUD_ConsoleStatics::s_bTagHarvestBankedScoreChanged);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.DisplayLowVisibilityMarker", &s_bDisplayLowVisibilityVolume);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.VisibilityScaleFactor", &s_fLightScaleFactor, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.HearingThreatScore", &ZT_HUD_ConsoleStatics::s_fEnemySquadHearingScore, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.RelocationSuccessful", &ZT_Actor_HUDEventDisplays::s_bRelocationSuccessful);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.KillZoneActive", &ZT_Actor_HUDEventDisplays::s_bKillZoneActive);
    // The range runs to 120, so this variable holds an amount of time and not a fraction. If a
    // longer countdown is introduced, the bound has to grow with it.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.KillZoneTimeLeft", &ZT_Actor_HUDEventDisplays::s_fKillZoneTimeLeft, 0.0f, 120.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.CanEmergeLeft", &s_bCanEmergeLeft);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.CanEmergeRight", &s_bCanEmergeRight);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.MaskSound", &s_fNoiseMaskingAnimatorLink, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.HearingAwarenessParametric", &ZT_Actor_HUDGauges::s_fHearingAwarenessParametric, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.HearingBarOverflow", &ZT_Actor_HUDGauges::s_bHearingBarOverflow);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.RelocationBonusXPPhase", &ZT_Actor_HUDEventDisplays::s_bPlayerIsInBonusXPPhase);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.DistanceToRelocateFadeParametric", &ZT_Actor_HUDGauges::s_fDistanceToRelocateFadeParametric, 0.0f, 1.0f);
    // The AI state flags are separate bools spread over two classes: the attacking and alert ones
    // are in the event displays, the other four in the gauges. Nothing here makes them exclusive,
    // so a change of state has to clear the old flag wherever it is kept.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.AIIsInAggressiveState", &ZT_Actor_HUDEventDisplays::s_bAIIsAttacking);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.AIIsInAlertState", &ZT_Actor_HUDEventDisplays::s_bAIIsAlert);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.AIIsInInvestigateState", &ZT_Actor_HUDGauges::s_bAIIsInvestigating);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.AIIsInCoverState", &ZT_Actor_HUDGauges::s_bAIIsHiding);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.AIIsInRousedState", &ZT_Actor_HUDGauges::s_bAIIsRoused);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.AIIsInPassiveState", &ZT_Actor_HUDGauges::s_bAIIsPassive);
}

// The HUD's display switches, the marker icons and the remaining readouts.
void ZT_Actor_HUDHandler::AddSwitchAndIconVars()
{
    Tolva_CommandConsole::AddVar(L"ZT.HUD.ActionIndicators.PlayerIsReloading", &s_bPlayerIsReloading);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.InventoryInfo.DisplayTimer", &s_fInventoryInfoDisplayTimer, 0.0f, 60.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.RemainingEnemiesParametric", &ZT_Actor_HUDGauges::s_fEnemiesRemainingParametric, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.AIStateText.Enabled", &s_bAIStateTextEnabled);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.HealthMeter.Enabled", &s_bHealthMeterEnabled);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.VisibilityIndicator.Enabled", &s_bVisibilityIndicatorEnabled);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.HRIndicator.Enabled", &s_bHUDHRIndicatorEnabled);
    // The read-only mark is set on the console variable after registration, not on the static.
    // Game code can therefore still assign s_bRadarEnabled, and pages still read the result. It is
    // the one variable in these lists marked this way.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.Radar.Enabled", &s_bRadarEnabled)->m_bReadOnly = true;
    Tolva_CommandConsole::AddVar(L"ZT.HUD.Inventory.Enabled", &s_bInventoryDisplayEnabled);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.SubtitledBarks.Enabled", &s_bSubtitledBarksEnabled);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.Warning.RelocationTriggered", &ZT_HUD_ConsoleStatics::s_bRelocationWarningTriggered);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.Difficulty.TacticalAssistance.Enabled", &s_bIsTacticalAssistanceEnabled);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.InInitialLevelArea", &s_bPlayerInInitialLevelArea);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.AmmoCountVisibleOnHUD", &ZT_HUD_ConsoleStatics::s_bShowAmmoCountOnHUD);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.IsInTutorialSection", &ZT_HUD_ConsoleStatics::s_bIsInTutorialSection);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.AwarenessMeter.Enabled", &s_bAwarenessMeterEnabled);
    Tolva_CommandConsole::AddVar(L"Player.Scope.AllowStereoscopic3D", &ZT_HUD_ConsoleStatics::s_bZT_UseStereoscopic3DWhileScoped);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.LoadingRoundIntoChamber", &ZT_Actor_HUDGauges::s_xReadouts.bLoadingRoundIntoChamber);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.OffhandItemBeingThrown", &ZT_Actor_HUDGauges::s_xReadouts.bOffhandItemBeingThrown);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.OffhandItemUseCanBeCancelled", &ZT_Actor_HUDGauges::s_xReadouts.bOffhandItemUseCanBeCancelled);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.Icon.IconDistanceFromEdge", &s_fIconDistanceFromEdge, 0.0f, 1.0f);
    // The upper bound is 1.5, wider than that of the distance from the edge above. A value of 1.2
    // is in range here but not there, so the two measures can't be swapped without rescaling.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.Icon.DistanceFromCentreElliptical", &s_fIconDistanceFromCentreElliptical, 0.0f, 1.5f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.Icon.Rotation", &s_fIconRotation, 0.0f, 1.0f);
    // These yes-or-no icon properties are floats from 0 to 1, not bools, so they use the ranged
    // form and suit links that want a number. Code setting them should store 0.0 or 1.0, and a
    // page should compare against a number.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.Icon.IsRival", &s_fIconIsRival, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.Icon.IsVictim", &s_fIconIsVictim, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.Icon.IsOnKillStreak", &s_fIconIsOnKillStreak, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.Icon.IsKiller", &s_fIconIsKiller, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.Warning.DisplayFreeToRelocate", &ZT_HUD_ConsoleStatics::s_bDisplayFreeToRelocate);
    Tolva_CommandConsole::AddVar(L"Frontend.InGame.Pause.MenuBlurFadeIn", &ZT_HUD_ConsoleStatics::g_fMenuBlurFadeInTime, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"Frontend.InGame.Pause.MenuBlurFadeOut", &ZT_HUD_ConsoleStatics::g_fMenuBlurFadeOutTime, 0.0f, 1.0f);
    // Although named a timer, this is declared 0 to 1, unlike InventoryInfo.DisplayTimer with its
    // 0 to 60. The owner has to store a fraction: 15 seconds out of 60 would be 0.25.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.IncapacitationTimer", &ZT_Actor_HUDEventDisplays::s_fIncapacitatedTime, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.DisplayLocalBleedoutTimer", &ZT_Actor_HUDEventDisplays::s_bDisplayLocalBleedoutTimer);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.Icon.CurrentTeamParametric", &s_fIconCurrentTeamParametric, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.Icon.IsTaggedOrFriendly", &s_fIconIsTaggedOrFriendly, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.IsUsingDefaultAmmoType", &ZT_Actor_HUDGauges::s_xReadouts.bUsingDefaultAmmoType);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.IsUsingDrilling", &ZT_Actor_HUDGauges::s_xReadouts.bUsingDrilling);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.HasDrilling", &ZT_Actor_HUDGauges::s_xReadouts.bHasDrilling);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.LKPTriangulationValue", &ZT_HUD_ConsoleStatics::s_fLKPTriangulationValue, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.PlayerTriangulationValue", &ZT_HUD_ConsoleStatics::s_fPlayerTriangulationValue, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.SatchelChargeMarkerBlinkTimer", &s_fSatchelChargeMarkerBlinkTimer, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.DistanceTextVisibility", &s_bDistanceTextVisibility);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.PlayerNameVisibility", &s_bPlayerNameVisibility);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.CommandPostCaptureParametric", &s_fCommandPostCaptureParametric, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.PlayerHasUnlockedMaxHeartRate", &ZT_HUD_ConsoleStatics::s_bPlayerHasUnlockedMaxHeartRate);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.PickupComparisonDisplayed", &ZT_Actor_HUDGauges::s_bWeaponComparisonPanelDisplayed);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.HideButtonPrompts", &ZT_HUD_ConsoleStatics::s_bHideGUIElementsInvolvingButtonPrompts);
}

// The 165 variables in their order, then the HUD parts' own registrations.
void ZT_Actor_HUDHandler::AddConsoleVars()
{
    // The four groups hold 37, 33, 49 and 46 variables, which add up to the 165 stated above.
    // Adding or removing one changes that total, and moving one between groups changes the
    // registration order. This function keeps no record of having run, so the caller is
    // responsible for calling it once.
    AddViewAndStanceVars();
    AddWeaponAndRateVars();
    AddModeAndNoticeVars();
    AddSwitchAndIconVars();

    // From here each class registers its own names, so a new variable for one of these parts
    // belongs in that class and needs no change here. A part missing from this list would not be
    // registered by this function.
    ZT_Actor_FuseIndicator::AddCmdsAndVars();
    ZT_Actor_ActionIndicator::AddCmdsAndVars();
    ZT_Actor_HealthBarSegmented::AddCmdsAndVars();
    // This calls the menu handler's own class. ZT_HUD_ConsoleParts has similarly named functions
    // for the radial menu, the radar and the generic projectile, but their bodies are empty, so
    // calling those instead would register nothing.
    ZT_Actor_RadialMenuHandler::AddCmdsAndVars();
    ZT_Actor_ObjectiveTracker::AddCmdsAndVars();
    ZT_Actor_DamageIndicationSystem::AddCmdsAndVars();
    ZT_Actor_Radar::AddCmdsAndVars();
    // The last two are entity classes, not HUD widgets, and their entry point is called
    // AddConsoleVars instead of AddCmdsAndVars. They are static calls, so no trap or projectile
    // has to exist when they run.
    ZT_ClientEntity_Trap::AddConsoleVars();
    ZT_ClientProjectile_GenericProjectile::AddConsoleVars();
}
