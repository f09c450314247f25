/*
 * Works out, frame by frame, the values the HUD shows for one actor: zoom and reticule, heart
 * rate, wind, hearing, ammunition, enemy counts, hits, screen effects, AI awareness and the pickup
 * comparison. Update methods pull plain facts from ZT_HUD_GaugeNeighbours, turn them into
 * class-wide s_ values, and pass other results to ZT_Actor_HUDHandler or out as warnings, prompts
 * and sounds. The m_ members carry what must last between calls, such as delays, shown-already
 * flags and the previous heart rate. Several methods detect a change by comparing a new fact with
 * the stored one before overwriting it, so a second call in the same frame would hide that change.
 * UpdateWeaponReadouts drives the rifle and offhand readouts itself, and AddScopeHitIndicator
 * feeds the list that UpdateHitIndicator ages.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDGauges.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_DamageIndicationSystem.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeNeighbours.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

#include <cmath>

namespace ZT_Actor_HUDGauges_Local
{
namespace
{
using Neighbours = ZT_HUD_GaugeNeighbours;
// Sentinel guid for "no actor"; CalculateHitAngle answers 0 for it without looking anything up.
constexpr unsigned int kuNoGuid = 999;
// Tolerance for two tests: whether a zoom parametric sits at an end of its range, and whether the
// range adjustment has moved since the last call.
constexpr float kfNearlyZero = 0.000001f;
constexpr int kiReticuleWidget = 41;
constexpr unsigned int kuHandStateChambering = 7;
constexpr unsigned int kuCategoryRifle = 2;
constexpr unsigned int kuPromptCancelThrow = 32;
constexpr unsigned int kuPromptCancelPlacement = 52;
constexpr unsigned int kuPromptPlaceTripmine = 53;
constexpr unsigned int kuPromptSwitchTripmine = 54;
// The two drilling types.
bool IsDrilling(unsigned int uType) { return uType == 0x5534E643u || uType == 0xEF8A1EC6u; }
constexpr int kiReticulePage = 1;
constexpr unsigned int kuWarningLowAmmo = 0x1FEA3B2Bu;
constexpr unsigned int kuWarningNoAmmo = 0xFC255BE6u;
// Shared by the low and the out-of-ammunition warnings, each of which counts it down in its own
// member.
constexpr float kfAmmoWarningDelay = 0.5f;
constexpr unsigned int kuTutorialOutOfAmmo = 75;
constexpr unsigned int kuWindSound = 0xBB4F8C08u;
constexpr float kfHeartBlink = 9.424778f; // 1.5 Hz
constexpr float kfHearingRate = 2.0f;     // per second
constexpr unsigned int kuHUDSettingsBlueprint = 0x94FD5E8Fu;
constexpr unsigned int kuParamHealthFSFX = 0xE0FE9758u;
constexpr unsigned int kuParamVisibilityFSFX = 0x7F3F0BBBu;
constexpr unsigned int kuParamStandardCamFSFX = 0x9915929Cu;
// Used as a divisor in UpdateFSFX, so it must stay above zero.
constexpr float kfVisibilityBlendTime = 0.3f;
constexpr unsigned int kuStatisticAlert = 81;
constexpr unsigned int kuAlertSound = 0xE5F23774u;
constexpr unsigned int kuWarningArtillery = 0x15E04E0Fu;
constexpr unsigned int kuWarningAttachedFlare = 0xA93CA736u;
constexpr float kfArtilleryRangeSqd = 400.0f; // 20 m

// Collects the result of one pass over the live AI actors. bDead starts true and the first visited
// actor clears it, so a pass that visits nobody reports the AI as dead.
struct AIWalk
{
    bool bAttacking = false, bAlert = false, bInvestigating = false, bHiding = false, bPassive = false, bDead = true;
};

// Sorts one actor into a single bucket by priority: attacking, in combat, investigating, then
// hiding or passive. Flags only accumulate, so one investigating actor and one passive actor set
// both bInvestigating and bPassive.
bool VisitAI(void* pContext, ZT_HUD_GaugeNeighbours::AIActorFacts const& rxFacts)
{
    AIWalk& rxWalk = *static_cast<AIWalk*>(pContext);
    rxWalk.bDead = false;
    if (rxFacts.bAttacking)
    {
        rxWalk.bAttacking = true;
        // Stops the walk, as an attack already settles the alert. The other flags then hold only
        // what the actors visited earlier contributed.
        return false;
    }
    if (rxFacts.bInCombat)
        rxWalk.bAlert = true;
    else if (rxFacts.bInvestigating)
        rxWalk.bInvestigating = true;
    else
    {
        // The two flags are or-ed in rather than assigned, otherwise a later actor would erase
        // what an earlier one reported.
        rxWalk.bHiding |= rxFacts.bHiding;
        rxWalk.bPassive |= !rxFacts.bHiding;
    }
    return true;
}

// Collects the result of one pass over the artillery flares; both flags false means there is
// nothing to warn about.
struct FlareWalk
{
    bool bNear = false, bAttachedToPlayer = false;
};

bool VisitFlare(void* pContext, ZT_HUD_GaugeNeighbours::FlareFacts const& rxFacts)
{
    FlareWalk& rxWalk = *static_cast<FlareWalk*>(pContext);
    // The distance is compared squared, which avoids a square root: a flare 15 m away gives 225
    // and counts as near, one 25 m away gives 625 and does not.
    if (!rxFacts.bAttached && rxFacts.fDistanceSqd < kfArtilleryRangeSqd)
    {
        rxWalk.bNear = true;
        return false;
    }
    // The walk goes on after this match, because a near unattached flare may still follow and that
    // one takes priority in UpdateArtilleryStrikeWarning.
    if (rxFacts.bAttached && rxFacts.bAttachedToPlayer)
        rxWalk.bAttachedToPlayer = true;
    return true;
}

// Requires fLow <= fHigh. A NaN fails both comparisons and comes back unchanged, so callers must
// keep NaN out beforehand.
float Clamp(float fValue, float fLow, float fHigh) { return fValue < fLow ? fLow : fValue > fHigh ? fHigh : fValue; }
} // namespace
} // namespace ZT_Actor_HUDGauges_Local

ZT_Actor_HUDGauges::ZT_Actor_HUDGauges(unsigned int uActorGuid, ZT_Actor_DamageIndicationSystem& rxDamageIndication)
    : m_uActorGuid(uActorGuid), m_rxDamageIndication(rxDamageIndication)
{
}

// Reduces the zoom to three steps: values within the tolerance of 0 or 1 are returned as they are,
// and everything else becomes 0.5. For example 0.3 and 0.8 both give 0.5.
float ZT_Actor_HUDGauges::CoarseZoomParametric(float fParametric)
{
    using namespace ZT_Actor_HUDGauges_Local;
    return std::fabs(fParametric) < kfNearlyZero || std::fabs(1.0f - fParametric) < kfNearlyZero ? fParametric : 0.5f;
}

// ---- aiming ------------------------------------------------------------------

void ZT_Actor_HUDGauges::UpdateAiming()
{
    using namespace ZT_Actor_HUDGauges_Local;
    Neighbours::AimingFacts const xFacts = Neighbours::Get().GetAimingFacts(m_uActorGuid);
    // A spectator without a target has no actor to read from, so the previous zoom values stay in
    // place.
    if (xFacts.bSpectating && !xFacts.bHasSpectatorTarget)
        return;
    if (xFacts.bBinocularsShown)
    {
        // Binoculars set only the scale and the parametric; the coarse zoom, range adjustment and
        // scope type keep their earlier values.
        s_fCurrentZoomScale = xFacts.fZoomScale;
        s_fCurrentZoomParametric = xFacts.fZoomParametric;
    }
    else if (xFacts.bScopedRifle)
    {
        s_fCurrentZoomScale = xFacts.fZoomScale;
        s_fCurrentZoomParametric = xFacts.fZoomParametric;
        s_fCoarseZoomParametric = CoarseZoomParametric(xFacts.fZoomParametric);
        // Must run before the next line stores the new parametric, or the difference would be zero
        // on each call and the change would never be noticed.
        s_bRangeAdjustParametricChanged = std::fabs(xFacts.fRangeParametric - s_fCurrentRangeAdjustParametric) >= kfNearlyZero;
        s_fCurrentRangeAdjustParametric = xFacts.fRangeParametric;
        // A spectated actor's scope is always its own.
        s_uCurrentScopeTypeIndex = !xFacts.bSpectating && s_iCustomReticleIndex > 0 ? static_cast<unsigned int>(s_iCustomReticleIndex)
                                                                                    : xFacts.uScopeTypeIndex;
    }
    else if (!xFacts.bSpectating)
    {
        // Resting values for a player who is neither scoped nor using binoculars; Test_Reset sets
        // the same ones. A spectator skips this branch and keeps the last values.
        s_fCurrentZoomScale = 0.3f;
        s_fCoarseZoomParametric = s_fCurrentZoomParametric = s_fCurrentRangeAdjustParametric = 0.0f;
        s_bRangeAdjustParametricChanged = false;
    }
}

void ZT_Actor_HUDGauges::UpdateAIMReticule()
{
    using namespace ZT_Actor_HUDGauges_Local;
    Neighbours& rxN = Neighbours::Get();
    // The reticule widget animates every frame, shown or not.
    if (Tolva_GUIMenu_Root* const pxReticule =
            ZT_FrontEnd_InGame::GetGUIMenuWidget(static_cast<STORED_WIDGETS>(kiReticuleWidget), static_cast<GUIMENU_ID>(kiReticulePage)))
        pxReticule->Update(rxN.GetFrameTime());
    bool bShow = false, bBlocked = false;
    Neighbours::ReticuleFacts xFacts;
    // GetReticuleFacts comes first so that the fields are only read after it succeeds. Leaving
    // here hides the reticule but does not touch the scale, range and fade values, which stay as
    // last computed.
    if (!rxN.GetReticuleFacts(m_uActorGuid, xFacts) || !xFacts.bHoldsItem || !(xFacts.bAimsDownSights || xFacts.bIncapacitated))
    {
        ZT_Actor_HUDHandler::SetAimReticule(false, false);
        return;
    }
    s_bFadeReticuleOnWeaponUse = false;
    // Off a turret the actor must be alive and either incapacitated or aiming with an item that
    // supports a reticle. On a turret the reticule shows whatever the health, and the fade flag
    // stays false.
    if (!xFacts.bOnTurret)
    {
        if (xFacts.fHealth > 0.0f && (xFacts.bIncapacitated || (xFacts.bAimsDownSights && xFacts.bItemSupportsReticle)))
            bShow = s_bFadeReticuleOnWeaponUse = true;
    }
    else
        bShow = true;
    // A spread of 0.2211 gives a scale of 1, and half that spread gives 0.5.
    s_fReticuleScaleY = xFacts.fSpread / 0.2211f;
    // A screen without an aspect ratio would divide by zero: the scale then
    // stays square.
    float const fAspect = Tolva_Camera::GetPhysicalScreenAspectRatio() / 1.7777778f;
    // Narrows the horizontal scale on wide screens so the reticule keeps its shape. At 16:9
    // fAspect is 1 and both scales match; a screen twice as wide gives 2, so X is half of Y.
    s_fReticuleScaleX = fAspect > 0.0f ? s_fReticuleScaleY / fAspect : s_fReticuleScaleY;
    Neighbours::ProbeHit const eHit =
        rxN.ProbeReticule(xFacts.xCameraPosition, xFacts.xAimDirection, ReticuleProbeLength(xFacts.fFirearmRange), m_uActorGuid);
    s_bReticuleInRange = false;
    // With the authentic HUD the reticule gives no hint about the target: the in-range flag stays
    // false and the reticule is not marked as blocked, whatever the probe hit.
    if (!xFacts.bAuthenticHUD)
    {
        if (eHit == Neighbours::ProbeHit::DamageableActor)
            s_bReticuleInRange = true;
        else if (eHit == Neighbours::ProbeHit::ProtectedActor)
            bBlocked = true;
    }
    ZT_Actor_HUDHandler::SetAimReticule(bShow, bBlocked);
}

void ZT_Actor_HUDGauges::UpdateCentralDot()
{
    using namespace ZT_Actor_HUDGauges_Local;
    Neighbours::ReticuleFacts xFacts;
    // The && order matters: the aiming flags are read only if the facts were fetched. Without
    // facts the actor counts as not aiming, and the dot depends on the disable flag and the
    // cameras alone.
    bool const bAiming = Neighbours::Get().GetReticuleFacts(m_uActorGuid, xFacts) && (xFacts.bAimsDownSights || xFacts.bIncapacitated);
    ZT_Actor_HUDHandler_Neighbours& rxHUD = ZT_Actor_HUDHandler_Neighbours::Get();
    ZT_Actor_HUDHandler::SetShowCentralDot(!(s_bDisableCentralDot || bAiming || rxHUD.IsBulletCamActive() || rxHUD.IsCutawayCamActive() ||
                                             rxHUD.IsCutsceneControllingCamera()));
}

// ---- heart rate --------------------------------------------------------------

void ZT_Actor_HUDGauges::UpdateHeartRate(bool bAimsThroughScope, float fHealth)
{
    using namespace ZT_Actor_HUDGauges_Local;
    Neighbours& rxN = Neighbours::Get();
    Neighbours::HeartFacts xHeart;
    if (!rxN.GetHeartFacts(m_uActorGuid, xHeart))
        return;
    float const fStep = rxN.GetGameTimeStep();
    // Infinite, NaN and negative rates all become 0, so neither the animation timer nor the
    // integer conversion below receives them.
    float const fRate = std::isfinite(xHeart.fRate) && xHeart.fRate > 0.0f ? xHeart.fRate : 0.0f;
    s_bHeartBeat = xHeart.bBeat;
    // Converting a float beyond the unsigned range is undefined behaviour. 4294967040 is the
    // largest float below 2^32, so larger rates saturate there.
    s_uHeartRate = fRate >= 4294967040.0f ? 4294967040u : static_cast<unsigned int>(fRate);
    // The pulse latches: one bPulse sets it, and it holds until the actor leaves the scope or
    // s_bEmptyLung is set. That flag is refreshed further down, so this test sees the value from
    // the previous call.
    if (!bAimsThroughScope || s_bEmptyLung)
        m_bHeartBeatPulse = false;
    else if (xHeart.bPulse)
        m_bHeartBeatPulse = true;
    if (fHealth > 0.0f)
    {
        // The timer runs from 0 to 1 once per heartbeat. At 90 beats per minute a step of 0.1 s
        // adds 0.1 * 1.5 = 0.15. Subtracting 1 on overflow, instead of zeroing, keeps the
        // remainder and so the rhythm.
        s_fHeartRateAnimTimer += fStep * (fRate / 60.0f);
        if (s_fHeartRateAnimTimer > 1.0f)
            s_fHeartRateAnimTimer -= 1.0f;
    }
    else
        s_fHeartRateAnimTimer = 0.0f;
    // While the pulse is latched this blinks with the sign of the sine, a third of a second on and
    // a third off; otherwise it is steadily on.
    s_bHeartBeatOn = m_bHeartBeatPulse ? std::sin(rxN.GetLocalScaledTime() * kfHeartBlink) >= 0.0f : true;
    s_bEmptyLung = xHeart.bCanEmptyLung;
    s_bCanTargetAssistModifier = xHeart.bCanTargetAssist;
    s_bCanFocusTimeModifier = xHeart.bCanFocusTime;
    s_bEmptyLungActive = xHeart.bEmptyLungActive;
    s_bFocusModeActive = xHeart.bFocusModeActive;
    // A maximum of exactly 50 would divide by zero: the scale is then full
    // above 50 and empty at or below it.
    float const fRange = xHeart.fMaximumRate - 50.0f;
    // Maps 50 to the actor's maximum rate onto 0 to 1. With a maximum of 150, a rate of 100 gives
    // 50 / 100 = 0.5, and a rate of 40 is clamped to 0.
    s_fHeartRateScale = fRange != 0.0f ? Clamp((fRate - 50.0f) / fRange, 0.0f, 1.0f) : (fRate > 50.0f ? 1.0f : 0.0f);
    // The difference is signed (a falling rate must read as a fall), and a
    // zero game step (paused) keeps the last reading instead of dividing by 0.
    long long const llDifference = static_cast<long long>(s_uHeartRate) - static_cast<long long>(m_uLastHeartRate);
    if (llDifference == 0)
    {
        // An unchanged rate keeps the previous reading, except at exactly 60, where the gauge
        // returns to its centre of 0.5.
        if (s_uHeartRate == 60)
            s_fBPMRateOfChange = 0.5f;
    }
    else if (fStep > 0.0f)
    {
        // Beats per minute gained per second, scaled so that 50 per second is full deflection. A
        // rise of 1 within 0.05 s gives 20, then 0.4, and reads 0.7 on the gauge; a fall of 1
        // reads 0.3.
        float const fChange = Clamp(static_cast<float>(llDifference) / fStep / 50.0f, -1.0f, 1.0f);
        s_fBPMRateOfChange = fChange < 0.0f ? 0.5f - std::fabs(fChange / 2.0f) : 0.5f + std::fabs(fChange / 2.0f);
    }
    // Has to follow the difference above, which needs the rate of the previous call. It is stored
    // during a pause as well.
    m_uLastHeartRate = s_uHeartRate;
    // A saturation duration of zero or less would make the division meaningless, so the parametric
    // then keeps its last value.
    if (s_fEmptyLungSaturateAtDuration > 0.0f)
        s_fEmptyLungDurationParametric = Clamp(xHeart.fEmptyLungDuration / s_fEmptyLungSaturateAtDuration, 0.0f, 1.0f);
}

// ---- wind --------------------------------------------------------------------

void ZT_Actor_HUDGauges::UpdateWind(bool bInScope)
{
    using namespace ZT_Actor_HUDGauges_Local;
    Neighbours& rxN = Neighbours::Get();
    Neighbours::WindFacts xWind;
    if (!rxN.GetWindFacts(m_uActorGuid, xWind))
    {
        s_bDisplayWindMeter = false;
        return;
    }
    s_bDisplayWindMeter = true;
    // Still air keeps the meter visible but centred: 0.5 is the middle of the speed gauge and 0
    // means no direction.
    if (!xWind.bHasWind)
    {
        s_fWindDirection = 0.0f;
        s_fWindSpeed = 0.5f;
        return;
    }
    float const fSpeed = xWind.xVelocity.Magnitude();
    // Normalised by hand so that a zero velocity stays a zero vector instead of dividing by zero.
    Tolva_Vector_3 const xN = fSpeed > 0.0f ? xWind.xVelocity * (1.0f / fSpeed) : xWind.xVelocity;
    // The height is dropped so that looking up or down does not alter the crosswind reading. The
    // vector is renormalised below unless the aim is exactly vertical and nothing is left of it.
    Tolva_Vector_3 xAim(xWind.xAimDirection.x, 0.0f, xWind.xAimDirection.z);
    float const fAimLength = xAim.Magnitude();
    if (fAimLength > 0.0f)
        xAim = xAim * (1.0f / fAimLength);
    Tolva_Matrix_3x3 xOrientation;
    Tolva_Maths::OrientationFromDirection(xOrientation, xAim);
    // Projects the wind on column 0 of the aim orientation, the sideways axis. Wind blowing
    // straight along the aim gives about 0; wind fully across it gives plus or minus its whole
    // speed.
    m_fCrossWindSpeed = fSpeed * xN.Dot(xOrientation.GetColumn(0));
    float const fScale = s_fMaxWindSpeedScale;
    if (fScale > 0.0f)
    {
        // Centres the signed crosswind on 0.5. With a scale of 10, a crosswind of 5 gives 0.75 and
        // direction 1, and a crosswind of -5 gives 0.25 and direction -1.
        s_fWindSpeed = m_fCrossWindSpeed / fScale * 0.5f + 0.5f;
        s_fWindDirection = s_fWindSpeed > 0.5f ? 1.0f : s_fWindSpeed < 0.5f ? -1.0f : 0.0f;
    }
    else
    {
        s_fWindSpeed = 0.5f;
        s_fWindDirection = 0.0f;
    }
    if (bInScope)
    {
        // The sound follows the full wind speed, not just the crosswind. Half the maximum gives fT
        // = 0.5, hence volume 0.6 and pitch 1.0.
        float const fT = fScale > 0.0f ? fSpeed / fScale : 0.0f;
        // Puts the source two units upwind of the actor, so the wind is heard from the side it
        // blows from.
        Tolva_Vector_3 const xPosition = xWind.xActorPosition - xN * 2.0f;
        float const fVolume = 0.2f + 0.8f * fT;
        float const fPitch = fT + 0.5f;
        // A handle of -1 means no sound has been started; with any other handle the existing sound
        // is moved and retuned rather than a second one played on top.
        if (m_iWindSoundHandle == -1)
            m_iWindSoundHandle = rxN.PlayWindSound(kuWindSound, xPosition, m_uActorGuid, fVolume, fPitch);
        else
            rxN.UpdateWindSound(m_iWindSoundHandle, xPosition, fVolume, fPitch);
    }
    else if (m_iWindSoundHandle != -1)
        rxN.StopSound(m_iWindSoundHandle);
}

// ---- hearing -----------------------------------------------------------------

void ZT_Actor_HUDGauges::UpdateHearingBar(bool bRelocationSuccessful, bool bAIIsAlert)
{
    using namespace ZT_Actor_HUDGauges_Local;
    Neighbours& rxN = Neighbours::Get();
    float const fValue = rxN.GetHearingValue(m_uActorGuid);
    float const fStep = rxN.GetGameTimeStep();
    // A reference, so each change below goes straight to the displayed value, and the bar itself
    // holds the state between calls.
    float& rfBar = s_fHearingAwarenessParametric;
    if (fValue > rfBar)
    {
        // The bar chases the hearing value at a limited rate. With a step of 0.1 s it moves by
        // 0.2: from 0.5 towards 1.0 it reaches 0.7. The rise stops at the value, so the falling
        // branch below cannot also run in the same call.
        float const fRisen = rfBar + kfHearingRate * fStep;
        rfBar = fValue < fRisen ? fValue : fRisen;
    }
    if (fValue < rfBar)
    {
        float const fFallen = rfBar - kfHearingRate * fStep;
        rfBar = fFallen > 0.0f ? fFallen : 0.0f;
    }
    // Taken before the relocation override below, so the flag describes the bar as it moved in
    // this call and not the forced value of 1.
    s_bHearingBarOverflow = rfBar >= 2.0f;
    s_fDistanceToRelocateFadeParametric = 1.0f;
    // A successful relocation while the AI is alert forces the bar to 1 and the fade to 0. The
    // fade is set back to 1 by the next call in which the two conditions do not both hold.
    if (bRelocationSuccessful && bAIIsAlert)
    {
        s_fDistanceToRelocateFadeParametric = 0.0f;
        rfBar = 1.0f;
    }
}

// ---- weapon readouts ---------------------------------------------------------

void ZT_Actor_HUDGauges::UpdateWeaponReadouts()
{
    using namespace ZT_Actor_HUDGauges_Local;
    Neighbours& rxN = Neighbours::Get();
    Neighbours::WeaponFacts xWeapon;
    // With no weapon facts the reloading flag is cleared, as it would otherwise stay set in the
    // handler; the other readouts keep their last values.
    if (!rxN.GetWeaponFacts(m_uActorGuid, xWeapon))
    {
        ZT_Actor_HUDHandler::SetPlayerReloading(false);
        return;
    }
    WeaponReadouts& rxOut = s_xReadouts;
    s_uRemainingAmmoInClip = xWeapon.uClip;
    s_uRemainingAmmoInStore = xWeapon.uStore;
    rxOut.uMaxAmmoInClip = xWeapon.uMaxClip;
    rxOut.bUsingDrilling = IsDrilling(xWeapon.uWeaponType);
    // A drilling counts as using the default type whatever the facts say, so bUsingDrilling has to
    // be set first.
    rxOut.bUsingDefaultAmmoType = rxOut.bUsingDrilling || xWeapon.bDefaultAmmoType;
    // With the weapon out of hand, the counts above and the offhand readouts are still refreshed,
    // but the tutorial, the warnings and their delays are left exactly as they were.
    if (!xWeapon.bInHand)
    {
        ZT_Actor_HUDHandler::SetPlayerReloading(false);
        UpdateOffhandAndEquipmentReadouts(xWeapon);
        return;
    }
    rxOut.bLoadingRoundIntoChamber = xWeapon.bReloadsIntoChamber && xWeapon.uHandState == kuHandStateChambering;
    rxOut.iCurScopeHUDIndex = xWeapon.iScopeIndex;
    ZT_Actor_HUDHandler::SetPlayerReloading(xWeapon.bReloading && !xWeapon.bStateFlag18);
    // The sum wraps as the 32-bit counts do.
    unsigned int const uTotal = xWeapon.uClip + xWeapon.uStore;
    if (uTotal == 0)
    {
        rxN.RequestTutorial(kuTutorialOutOfAmmo, false, false);
        rxN.RequestTutorial(kuTutorialOutOfAmmo, true, false);
    }
    rxOut.bUnlimitedWeaponClipAmmo = xWeapon.bUnlimitedClip;
    rxOut.bUnlimitedWeaponStoreAmmo = xWeapon.bUnlimitedStore;
    float const fStep = rxN.GetGameTimeStep();
    // Low ammunition. An ammunition type with no maximum has no percentage:
    // it never warns (the division would give infinity or NaN).
    bool const bHasPercent = xWeapon.bHasAmmoType && xWeapon.fAdjustedMaximum > 0.0f;
    // Clip and store together as a share of the adjusted maximum: 12 rounds with a maximum of 60
    // give 20 percent, which warns if the limit is 25.
    float const fPercent = bHasPercent ? static_cast<float>(uTotal) / xWeapon.fAdjustedMaximum * 100.0f : 0.0f;
    if (bHasPercent && !m_bLowAmmoWarningShown && fPercent <= xWeapon.fLowAmmoPercent && uTotal > 0)
    {
        // A delay of exactly 0 means "not running", so the first low reading starts it. The
        // warning follows once about half a second of game time has been counted off; a paused
        // game does not advance it.
        if (m_fLowAmmoWarningDelay == 0.0f)
            m_fLowAmmoWarningDelay = kfAmmoWarningDelay;
        m_fLowAmmoWarningDelay -= fStep;
        if (m_fLowAmmoWarningDelay < 0.0f)
        {
            rxN.QueueWarning(kuWarningLowAmmo, false);
            // Keeps the warning from being queued again on each frame while ammunition stays low.
            // While it is set and the reading is still low, neither branch runs.
            m_bLowAmmoWarningShown = true;
            m_fLowAmmoWarningDelay = 0.0f;
        }
    }
    else if (!bHasPercent || !(fPercent <= xWeapon.fLowAmmoPercent && uTotal > 0))
    {
        // An empty weapon is no longer "low": the count starts afresh next time, and a visible low
        // warning is withdrawn in favour of the out-of-ammunition one.
        if (uTotal == 0)
            m_fLowAmmoWarningDelay = 0.0f;
        if (m_bLowAmmoWarningShown)
        {
            m_bLowAmmoWarningShown = false;
            rxN.RemoveWarning(kuWarningLowAmmo);
        }
    }
    // Out of ammunition.
    if (uTotal == 0 && !m_bOutOfAmmoWarningShown)
    {
        // Same scheme as the low warning, with its own delay. Any ammunition at all cancels it
        // below, so a moment at zero shorter than the delay shows nothing.
        if (m_fOutOfAmmoWarningDelay == 0.0f)
            m_fOutOfAmmoWarningDelay = kfAmmoWarningDelay;
        m_fOutOfAmmoWarningDelay -= fStep;
        if (m_fOutOfAmmoWarningDelay < 0.0f)
        {
            rxN.QueueWarning(kuWarningNoAmmo, true);
            m_bOutOfAmmoWarningShown = true;
            m_fOutOfAmmoWarningDelay = 0.0f;
        }
    }
    else if (uTotal != 0)
    {
        if (m_bOutOfAmmoWarningShown)
        {
            m_bOutOfAmmoWarningShown = false;
            rxN.RemoveWarning(kuWarningNoAmmo);
        }
        m_fOutOfAmmoWarningDelay = 0.0f;
    }
    // The two helpers write to the same s_xReadouts from the facts already fetched, so all
    // readouts describe one moment.
    UpdateRifleReadouts(xWeapon);
    UpdateOffhandAndEquipmentReadouts(xWeapon);
}

void ZT_Actor_HUDGauges::UpdateRifleReadouts(ZT_HUD_GaugeNeighbours::WeaponFacts const& rxWeapon)
{
    using namespace ZT_Actor_HUDGauges_Local;
    if (rxWeapon.uItemCategory != kuCategoryRifle)
        return;
    WeaponReadouts& rxOut = s_xReadouts;
    // Cleared on each call with a rifle, so a shot is reported for one call only.
    rxOut.bRifleShotFired = false;
    bool const bScopedFiring = rxWeapon.bAimsThroughScope && rxWeapon.bFiring;
    if (rxWeapon.bAimsThroughScope)
    {
        rxOut.uCurrentRangeAdjustment = rxWeapon.uScopeRangeAdjustment;
        // Detects the start of firing: the handler still holds the state of the previous call. If
        // firing lasts three calls, only the first sets bRifleShotFired.
        if (bScopedFiring && !ZT_Actor_HUDHandler::IsRifleScopedFiring())
            rxOut.bRifleShotFired = true;
    }
    // Must come after the comparison above, which would otherwise see the new state and miss the
    // shot. It also runs outside the scope, storing false so the next scoped shot is detected.
    ZT_Actor_HUDHandler::SetRifleScopedFiring(bScopedFiring);
    // Shows the scope ammunition after each detected shot, and constantly once the clip is down to
    // two rounds or fewer; the argument is true in that last case.
    if (rxOut.bRifleShotFired || rxWeapon.uClip <= 2)
        Neighbours::Get().DisplayScopeAmmo(rxWeapon.uClip < 3);
    // For rifles this looks at the store only, so a full clip with nothing in reserve still counts
    // as low. It is separate from the percentage used for the warning.
    rxOut.bLowAmmo = rxWeapon.uStore == 0;
}

void ZT_Actor_HUDGauges::UpdateOffhandAndEquipmentReadouts(ZT_HUD_GaugeNeighbours::WeaponFacts const& rxWeapon)
{
    using namespace ZT_Actor_HUDGauges_Local;
    Neighbours& rxN = Neighbours::Get();
    WeaponReadouts& rxOut = s_xReadouts;
    // Offhand weapons are counted by ammunition, other offhand items by number. It is set first
    // because the tripmine prompt below reads it.
    rxOut.uRemainingItems = !rxWeapon.bHasOffhand ? 0u : (rxWeapon.bOffhandIsWeapon ? rxWeapon.uOffhandAmmo : rxWeapon.uOffhandItems);
    rxOut.bOffhandItemBeingThrown = rxWeapon.bThrowingOffhand;
    if (rxWeapon.bHeldForThrow || rxWeapon.bLaunchCancellable)
        rxN.QueueActionPrompt(kuPromptCancelThrow, 0, false);
    // A placement that can be cancelled takes precedence over the tripmine prompts.
    if (rxWeapon.bPlacementCancellable)
        rxN.QueueActionPrompt(kuPromptCancelPlacement, 0, false);
    else if (rxWeapon.bHoldingTripmine)
    {
        rxN.QueueActionPrompt(kuPromptCancelThrow, 0, false);
        rxN.QueueActionPrompt(kuPromptPlaceTripmine, 0, false);
        // Offered only with at least two items left; with a single one the prompt is not queued.
        if (rxOut.uRemainingItems >= 2)
            rxN.QueueActionPrompt(kuPromptSwitchTripmine, 0, false);
    }
    rxOut.bOffhandItemUseCanBeCancelled = rxWeapon.bHeldForThrow || rxWeapon.bPlantingTripmine || rxWeapon.bHoldingFlareGun;
    rxOut.bHasValidItem = rxWeapon.bHasOffhand;
    rxOut.bUnlimitedEquipmentAmmo = rxWeapon.bHasCurrentType && rxWeapon.bCurrentTypeUnlimited;
    // Null when there is no current type, so a reader of the readouts must test the name before
    // using it.
    rxOut.wszItemName = rxWeapon.bHasCurrentType ? rxWeapon.wszCurrentTypeName : nullptr;
    rxOut.bHasDrilling = IsDrilling(rxWeapon.uSlot1Type);
}

// ---- remaining enemies -------------------------------------------------------

void ZT_Actor_HUDGauges::UpdateRemainingEnemies(bool bWaveDescriptionShowing, bool bHUDEnabled)
{
    using namespace ZT_Actor_HUDGauges_Local;
    Neighbours& rxN = Neighbours::Get();
    Neighbours::ModeFacts const xMode = rxN.GetModeFacts();
    if (!xMode.bSurvival && xMode.uScoreMode != 1)
        return;
    int const iCount = xMode.iRemainingEnemies;
    // The test for a count below 1 has to come first: the next branch casts the count to unsigned,
    // where a negative number would turn into a huge one.
    if (iCount < 1 || bWaveDescriptionShowing)
        s_bDisplayRemainingEnemies = false;
    else if (xMode.bSurvival && static_cast<unsigned int>(iCount) <= s_uRemainingAIDisplayCounter)
        s_bDisplayRemainingEnemies = true;
    else if (iCount <= 3 && xMode.uScoreMode == 1)
    {
        // A changed count of three or fewer restarts five seconds of display. Dropping from 3 to 2
        // shows the number again, while a count that stays at 2 lets the timer run out.
        if (iCount != m_iCachedRemainingEnemyCount)
            s_fDeathMatchRemainingEnemiesDisplayTimer = 5.0f;
        // The timer only runs while the player could see the number; with the HUD off or during
        // warm-up it is held, and the remaining time is kept for later.
        if (s_fDeathMatchRemainingEnemiesDisplayTimer > 0.0f && bHUDEnabled && !xMode.bWarmUp)
        {
            s_fDeathMatchRemainingEnemiesDisplayTimer -= rxN.GetGameTimeStep();
            s_bDisplayRemainingEnemies = true;
        }
        if (s_fDeathMatchRemainingEnemiesDisplayTimer <= 0.0f)
            s_bDisplayRemainingEnemies = false;
    }
    // Stored last, so that the comparison above sees the count from the previous call.
    m_iCachedRemainingEnemyCount = iCount;
}

void ZT_Actor_HUDGauges::UpdateEnemiesRemaining()
{
    using namespace ZT_Actor_HUDGauges_Local;
    Neighbours::ModeFacts const xMode = Neighbours::Get().GetModeFacts();
    if (!xMode.bSurvival)
        return;
    // At least 1, which avoids dividing by zero when no wave total is set. With 5 of 20 enemies
    // left the result is 0.25, and a count above the total is clamped to 1.
    int const iTotal = xMode.iWaveEnemyTotal > 1 ? xMode.iWaveEnemyTotal : 1;
    s_fEnemiesRemainingParametric = Clamp(static_cast<float>(xMode.iRemainingEnemies) / static_cast<float>(iTotal), 0.0f, 1.0f);
}

// ---- hits --------------------------------------------------------------------

void ZT_Actor_HUDGauges::RegisterHit(unsigned int uAttackerGuid, float fDamage)
{
    // This object's own actor is passed as the one who was hit.
    m_rxDamageIndication.RegisterHit(uAttackerGuid, m_uActorGuid, fDamage);
}

bool ZT_Actor_HUDGauges::ShouldShowNearMiss(float fRemainingHealth, bool bHitIndicatorActive)
{
    // The comparison is exact: a value even slightly below 1 suppresses the near miss, as does
    // either kind of active hit indicator.
    return fRemainingHealth == 1.0f && !bHitIndicatorActive && !s_bHitScopeIndicatorActive;
}

void ZT_Actor_HUDGauges::AddScopeHitIndicator(unsigned int uTargetGuid, float fSeconds)
{
    // Written as a negated comparison so that NaN is rejected along with zero and negative
    // durations.
    if (!(fSeconds > 0.0f))
        return;
    // The angle is calculated at once, so the indicator has a valid direction before the first
    // UpdateHitIndicator.
    m_xScopeHitIndicators.push_back({uTargetGuid, CalculateHitAngle(uTargetGuid, m_uActorGuid), fSeconds});
    s_bHitScopeIndicatorActive = true;
}

void ZT_Actor_HUDGauges::UpdateHitIndicator()
{
    using namespace ZT_Actor_HUDGauges_Local;
    Neighbours& rxN = Neighbours::Get();
    if (s_bHitScopeIndicatorActive)
    {
        float const fStep = rxN.GetGameTimeStep();
        // The index advances only when an entry is kept: erasing moves the next entry into the
        // same slot, and stepping on would skip it.
        for (unsigned int u = 0; u < m_xScopeHitIndicators.size();)
        {
            ScopeHitIndicator& rxIndicator = m_xScopeHitIndicators[u];
            // The time is tested before it is reduced. An entry with 0.05 s left and a step of 0.1
            // s drops to -0.05, stays in the list for this call and is erased by the next one.
            if (rxIndicator.fSeconds > 0.0f)
            {
                rxIndicator.fSeconds -= fStep;
                // Recalculated on each call, because both the target and the camera may have moved
                // since the hit.
                rxIndicator.fAngle = CalculateHitAngle(rxIndicator.uTargetGuid, m_uActorGuid);
                ++u;
            }
            else
                m_xScopeHitIndicators.erase(m_xScopeHitIndicators.begin() + u);
        }
        if (m_xScopeHitIndicators.empty())
            s_bHitScopeIndicatorActive = false;
    }
    // True in the frame of the stamp and the one after it: for a stamp of 100, frames 100 and 101
    // pass and frame 102 does not.
    s_bInflictingDamage = rxN.GetFrameNumber() - s_uInflictedDamageFrameStamp < 2;
}

float ZT_Actor_HUDGauges::CalculateHitAngle(unsigned int uTargetGuid, unsigned int uVictimGuid)
{
    using namespace ZT_Actor_HUDGauges_Local;
    if (uTargetGuid == kuNoGuid || uVictimGuid == kuNoGuid)
        return 0.0f;
    Neighbours& rxN = Neighbours::Get();
    Neighbours::ActorFacts xTarget, xVictim;
    // Both actors are needed for a new direction. If either lookup fails, for instance because the
    // target is gone, the last stored direction is used again.
    if (rxN.GetActorFacts(uTargetGuid, xTarget) && rxN.GetActorFacts(uVictimGuid, xVictim))
    {
        Tolva_Vector_3 xD = xTarget.xCameraPosition - xVictim.xCameraPosition;
        // Only the horizontal direction matters, so a height difference between the cameras is
        // ignored.
        xD.y = 0.0f;
        float const fLength = xD.Magnitude();
        if (fLength > 0.0f)
            xD = xD * (1.0f / fLength);
        // Expresses the direction in the victim's camera axes, which makes the angle relative to
        // where the victim looks and not to the world.
        m_afLastHitDirection = Tolva_Vector_3(xD.Dot(xVictim.xCameraAxisX), 0.0f, xD.Dot(xVictim.xCameraAxisZ));
    }
    float fX = m_afLastHitDirection.x;
    float fZ = m_afLastHitDirection.z;
    float const fR = std::sqrt(fX * fX + fZ * fZ);
    if (fR > 0.0f)
    {
        fX /= fR;
        fZ /= fR;
    }
    // In radians. A target along the camera's X axis gives 0, and one along its Z axis gives
    // -pi/2, since Z is negated.
    return std::atan2(-fZ, fX);
}

// ---- screen effects ----------------------------------------------------------

void ZT_Actor_HUDGauges::UpdateFSFX(float fThreshold, float fStartValue, float fEndValue, float fHealth, float fMaximumHealth)
{
    using namespace ZT_Actor_HUDGauges_Local;
    Neighbours& rxN = Neighbours::Get();
    Neighbours::ScreenFacts const xFacts = rxN.GetScreenFacts(m_uActorGuid);
    Tolva_Blueprint const* const pxSettings = rxN.FindHUDBlueprint(kuHUDSettingsBlueprint);
    float fCamera = 0.0f;
    // These cameras leave fCamera at 0, so the standard camera effect is switched off at the end.
    // The health effect is reset only for a cutscene, and the visibility effect is not written at
    // all.
    if (xFacts.bBulletOrCutawayCamera || xFacts.bCutsceneCamera)
    {
        if (xFacts.bCutsceneCamera && ZT_Actor_HUDHandler::IsDisplayingFSFXForHealth() && pxSettings)
            rxN.ResetBlueprintFSFXValue(*pxSettings, kuParamHealthFSFX);
    }
    else
    {
        bool const bHUD = ZT_Actor_HUDHandler::IsHUDEnabled();
        fCamera = bHUD ? 1.0f : 0.0f;
        // The standard effect also goes off behind an open scope page, and with binoculars when
        // their page is open or the HUD is disabled.
        if (xFacts.bAimingThroughScope && xFacts.bScopePageOpen)
            fCamera = 0.0f;
        else if (xFacts.bAimingThroughBinoculars && (xFacts.bBinocularsPageOpen || !bHUD))
            fCamera = 0.0f;
        if (ZT_Actor_HUDHandler::IsDisplayingFSFXForHealth() && pxSettings)
        {
            // The share of health left decides the strength. With a threshold of 0.4, a share of
            // 0.1 gives fG = 0.75, so the value is a quarter of the start value plus three
            // quarters of the end value.
            float const fShare = fHealth / fMaximumHealth;
            if (fShare <= fThreshold && !xFacts.bSpectating)
            {
                // A threshold of 0 would divide by zero: at or below it the
                // effect is full.
                float const fG = fThreshold > 0.0f ? 1.0f - fShare / fThreshold : 1.0f;
                // The ends are returned directly rather than through the mix, so they are exact
                // and fG cannot carry the value past either of them.
                float const fValue = fG <= 0.0f || fStartValue == fEndValue ? fStartValue
                                     : fG >= 1.0f                           ? fEndValue
                                                                            : fStartValue * (1.0f - fG) + fEndValue * fG;
                rxN.SetBlueprintFSFXValue(*pxSettings, kuParamHealthFSFX, fValue, 0.0f);
            }
            else
                rxN.ResetBlueprintFSFXValue(*pxSettings, kuParamHealthFSFX);
        }
        if (pxSettings)
        {
            float fValue = 0.0f;
            if (ZT_Actor_HUDHandler::IsDisplayingFSFXForVisibility())
            {
                float fCurrent = 0.0f;
                // The current value is read back from the effect itself, so the blend continues
                // from whatever is on screen.
                rxN.GetFSFXValue(pxSettings->GetParameterAsHash(kuParamVisibilityFSFX, 0), fCurrent);
                float const fTarget = 1.0f - xFacts.fLightValue;
                // The share of the remaining distance covered in this step, so the effect eases in
                // instead of moving evenly. A step of 0.03 s gives 0.1: with light 0.2 the target
                // is 0.8, and a value of 0 moves to 0.08. Capping the share at 1 keeps a long
                // frame from overshooting.
                float const fBlend = rxN.GetGameTimeStep() / kfVisibilityBlendTime;
                fValue = fCurrent == fTarget ? fCurrent : Clamp(fCurrent + (fTarget - fCurrent) * (fBlend < 1.0f ? fBlend : 1.0f), 0.0f, 1.0f);
            }
            rxN.SetBlueprintFSFXValue(*pxSettings, kuParamVisibilityFSFX, fValue, 0.0f);
        }
    }
    // The handler's effect is used unless a base mission blueprint is found, whose parameter then
    // replaces it. This part runs for all cameras, so the effect is also written when it has to be
    // 0.
    unsigned int uCameraEffect = ZT_Actor_HUDHandler::GetStandardCamFSFX();
    if (Tolva_Blueprint const* const pxMission = rxN.FindBaseMissionBlueprint())
        uCameraEffect = pxMission->GetParameterAsHash(kuParamStandardCamFSFX, uCameraEffect);
    rxN.SetFSFXValue(uCameraEffect, fCamera, 0.0f);
}

// ---- AI awareness and artillery ---------------------------------------------

void ZT_Actor_HUDGauges::UpdateAIAwarenessFlags()
{
    using namespace ZT_Actor_HUDGauges_Local;
    Neighbours& rxN = Neighbours::Get();
    AIWalk xWalk;
    rxN.ForEachLiveAIActor(&VisitAI, &xWalk);
    bool bAlert = false;
    if (xWalk.bAttacking || xWalk.bAlert)
    {
        // The event displays still hold the state of the previous call here, so the statistics
        // event marks the change to alert and not each alert frame. Calling SetAIAwareness earlier
        // would suppress it.
        if (!ZT_Actor_HUDEventDisplays::IsAIAlert())
            rxN.RaiseStatisticsEvent(kuStatisticAlert);
        // Uses its own flag rather than the alert state, so the sound is not repeated when the
        // alert ends and returns while the flag is set.
        if (!m_bAIAlertSoundPlayed)
        {
            rxN.PlaySound(kuAlertSound);
            m_bAIAlertSoundPlayed = true;
        }
        bAlert = true;
    }
    s_bAIIsPassive = xWalk.bPassive;
    s_bAIIsInvestigating = xWalk.bInvestigating;
    s_bAIIsHiding = xWalk.bHiding;
    s_bAIIsDead = xWalk.bDead;
    // Roused covers investigating and hiding but not combat or attack, which are reported through
    // SetAIAwareness.
    s_bAIIsRoused = xWalk.bInvestigating || xWalk.bHiding;
    // The alert ends the bonus-experience phase (the event displays keep both).
    ZT_Actor_HUDEventDisplays::SetAIAwareness(bAlert, xWalk.bAttacking);
}

void ZT_Actor_HUDGauges::UpdateArtilleryStrikeWarning() const
{
    using namespace ZT_Actor_HUDGauges_Local;
    Neighbours& rxN = Neighbours::Get();
    FlareWalk xWalk;
    rxN.ForEachArtilleryFlare(&VisitFlare, &xWalk);
    // A near loose flare outranks one attached to the player, so one call queues at most one of
    // the two warnings. They are withdrawn only when neither condition holds.
    if (xWalk.bNear)
        rxN.QueueWarning(kuWarningArtillery, false);
    else if (xWalk.bAttachedToPlayer)
        rxN.QueueWarning(kuWarningAttachedFlare, false);
    else
    {
        rxN.RemoveWarning(kuWarningArtillery);
        rxN.RemoveWarning(kuWarningAttachedFlare);
    }
}

// ---- pickup comparison -------------------------------------------------------

void ZT_Actor_HUDGauges::EndPickupComparison()
{
    // State 0 is idle, 1 the initial delay and 2 the main delay. The displayed item is
    // deliberately not part of this, since a finished comparison must stay on the panel.
    m_ePickupComparisonState = 0;
    m_uPickupComparisonNewItem = m_uPickupComparisonOldItem = 0;
    m_fPickupComparisonTimer = -1.0f;
}

void ZT_Actor_HUDGauges::UpdatePickupComparisonData(unsigned int uCurrentItem, unsigned int uNewItem)
{
    // Asking for the item already on the panel drops a pending comparison. Another new item
    // restarts the initial delay, while repeating the pending one lets its delay run on, so this
    // can be called on each frame.
    if (uNewItem == m_uPickupComparisonDisplayedItem && m_ePickupComparisonState != 0)
        EndPickupComparison();
    else if (uNewItem != m_uPickupComparisonNewItem)
    {
        m_ePickupComparisonState = 1;
        m_fPickupComparisonTimer = 0.0f;
        m_uPickupComparisonNewItem = uNewItem;
        m_uPickupComparisonOldItem = uCurrentItem;
    }
}

void ZT_Actor_HUDGauges::UpdatePickupComparison(bool bPauseMenuOpen)
{
    using namespace ZT_Actor_HUDGauges_Local;
    Neighbours& rxN = Neighbours::Get();
    if (!(rxN.IsPickupPromptActive() && !bPauseMenuOpen) && (m_ePickupComparisonState != 0 || m_uPickupComparisonDisplayedItem != 0))
    {
        // The panel closes after the initial delay.
        m_ePickupComparisonState = 1;
        m_fPickupComparisonTimer = 0.0f;
        m_uPickupComparisonNewItem = m_uPickupComparisonOldItem = 0;
    }
    // Measured in frame time, unlike the game step used for the ammunition and hit timers.
    if (m_ePickupComparisonState != 0)
        m_fPickupComparisonTimer += rxN.GetFrameTime();
    if (m_ePickupComparisonState == 1 && m_fPickupComparisonTimer > s_fWeaponComparisonInitialTimer)
    {
        // The old panel goes away as soon as the initial delay ends. A new item then waits out the
        // main delay too, so it appears only after both delays in turn.
        m_uPickupComparisonDisplayedItem = 0;
        if (m_uPickupComparisonNewItem != 0)
        {
            m_ePickupComparisonState = 2;
            m_fPickupComparisonTimer = 0.0f;
        }
        else
            EndPickupComparison();
    }
    else if (m_ePickupComparisonState == 2 && m_fPickupComparisonTimer > s_fWeaponComparisonMainTimer)
    {
        rxN.PrepareWeaponComparison(m_uPickupComparisonOldItem, m_uPickupComparisonNewItem);
        // Has to be copied before EndPickupComparison, which clears the new item.
        m_uPickupComparisonDisplayedItem = m_uPickupComparisonNewItem;
        EndPickupComparison();
    }
    s_bWeaponComparisonPanelDisplayed = rxN.IsWeaponComparisonEnabled() && m_uPickupComparisonDisplayedItem != 0;
}

// Restores the class-wide results to their resting values, where 0.5 is the centre of the wind and
// heart gauges and a dead AI matches an empty walk. Members of an existing object, such as warning
// flags, delays and the comparison state, are not touched, nor are tuning values like
// s_fMaxWindSpeedScale.
void ZT_Actor_HUDGauges::Test_Reset()
{
    s_fCurrentZoomScale = 0.3f;
    s_fCurrentZoomParametric = s_fCoarseZoomParametric = s_fCurrentRangeAdjustParametric = 0.0f;
    s_bRangeAdjustParametricChanged = false;
    s_uCurrentScopeTypeIndex = 0;
    s_iCustomReticleIndex = 0;
    s_bHeartBeat = false;
    s_uHeartRate = 0;
    s_fHeartRateAnimTimer = 0.0f;
    s_bHeartBeatOn = true;
    s_bEmptyLung = s_bCanTargetAssistModifier = s_bCanFocusTimeModifier = s_bEmptyLungActive = s_bFocusModeActive = false;
    s_fHeartRateScale = 0.0f;
    s_fBPMRateOfChange = 0.5f;
    s_fEmptyLungDurationParametric = 0.0f;
    s_bDisplayWindMeter = false;
    s_fWindSpeed = 0.5f;
    s_fWindDirection = 0.0f;
    s_fHearingAwarenessParametric = 0.0f;
    s_bHearingBarOverflow = false;
    s_fDistanceToRelocateFadeParametric = 1.0f;
    s_uRemainingAmmoInClip = s_uRemainingAmmoInStore = 0;
    s_xReadouts = WeaponReadouts();
    s_bDisplayRemainingEnemies = false;
    s_fDeathMatchRemainingEnemiesDisplayTimer = 0.0f;
    s_fEnemiesRemainingParametric = 0.0f;
    s_bHitScopeIndicatorActive = false;
    s_bInflictingDamage = false;
    s_uInflictedDamageFrameStamp = 0;
    s_bWeaponComparisonPanelDisplayed = false;
    s_bAIIsPassive = s_bAIIsInvestigating = s_bAIIsHiding = s_bAIIsRoused = false;
    s_bAIIsDead = true;
    s_bDisableCentralDot = false;
    s_bReticuleInRange = s_bFadeReticuleOnWeaponUse = false;
    s_fReticuleScaleX = s_fReticuleScaleY = 0.0f;
}
