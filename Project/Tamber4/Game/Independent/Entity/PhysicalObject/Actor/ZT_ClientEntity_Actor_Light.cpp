// The client actor's light value, focus distances, the range at which the
// AI sees it, its visibility factor and the scope glint. The focus and the
// glint run in the actor's threaded update; the light value with the
// movement step.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_PresentationNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_StoreIfChanged.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Rendering/Tolva_GI_Solution.h"

#include <algorithm>
#include <cmath>

namespace ZT_ClientEntity_Actor_Light_Local
{
namespace
{
typedef ZT_ClientActor_PresentationNeighbours Neighbours;
constexpr unsigned int kuStanceCrouching = 0;
constexpr unsigned int kuStanceProne = 1;
constexpr unsigned int kuPlayerTuningType = 0xC53E9AE1u;
constexpr unsigned int kuFocusBinoculars = 0xA440C355u;
constexpr unsigned int kuFocusOther = 0xA4A1F279u;
constexpr unsigned int kuFocusBlend = 0x0FF2B6D2u;
constexpr unsigned int kuRoleGlintAllowed = 1u << 5;
constexpr unsigned int kuItemComponentOptic = 1;
constexpr unsigned int kuItemCategoryRifle = 2;
constexpr unsigned int kuAcquiringAware = 3;
// Used as it stands, without the visibility factor, when the vision blueprint is not there.
constexpr float kfNoSightBlueprintRange = 6.0f;

// Both parts are needed: an adversarial mode that is not on an external network does not count.
bool IsAdversarialNetwork() { return ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode()) && ZT_Settings::s_bExternalNetwork; }

// The lookup can give null, and both callers have their own fallback for that.
Tolva_Blueprint const* VisionBlueprint()
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ClientEntity_Actor::kuVisionBlueprintType, ZT_ClientEntity_Actor::kuVisionBlueprint);
}

float Parameter(Tolva_Blueprint const& rxBlueprint, unsigned int uHash, float fDefault) { return rxBlueprint.GetParameterAsFloat(uHash, fDefault); }
} // namespace
} // namespace ZT_ClientEntity_Actor_Light_Local

void ZT_ClientActor_FrameNeighbours::UpdateScopeGlint(ZT_ClientEntity_Actor& rxActor) { rxActor.UpdateScopeGlint(); }
void ZT_ClientActor_FrameNeighbours::UpdateFocusDistances(ZT_ClientEntity_Actor& rxActor) { rxActor.UpdateFocusDistances(); }
void ZT_ClientActor_FrameNeighbours::UpdateLightValue(ZT_ClientEntity_Actor& rxActor) { rxActor.UpdateLightValue(); }

float ZT_ClientActor_PresentationNeighbours::GetLuminanceAtPoint(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3 const& rxPoint)
{
    return Tolva_GI_Solution::GetLuminanceAtPoint(rxPoint, rxActor.GetGuid(), 1u);
}

// -------------------------------------------------------------------------
// Light.

float ZT_ClientEntity_Actor::LightValueFromLuminance(float fMeanLuminance, float fLevelMax)
{
    // No light data, or a maximum that would divide by 0: fully lit.
    if (!(fLevelMax > 0.0f) || !(fLevelMax < ZT_ServerEntity_Actor::kfNoLightData))
        return 1.0f;
    // Zero, negative and NaN means are returned unchanged, which keeps them away from the square
    // root.
    if (!(fMeanLuminance > 0.0f))
        return fMeanLuminance;
    float const fRootMax = std::sqrt(fLevelMax);
    // The ratio is taken between square roots, which lifts dim light: a mean of 4 under a maximum
    // of 16 gives 2 / 4 = 0.5, where a plain ratio would give 0.25. Means above the maximum give
    // 1.
    return std::clamp(std::min(std::sqrt(fMeanLuminance), fRootMax) / fRootMax, 0.0f, 1.0f);
}

void ZT_ClientEntity_Actor::UpdateLightValue()
{
    using namespace ZT_ClientEntity_Actor_Light_Local;
    PresentationState& rxState = m_xPresentation;
    // A player's value is copied from its server entity and not sampled here. If that entity is
    // not found, the last value stays.
    if (IsPlayer())
    {
        if (ZT_ServerEntity_Actor const* const pxServer = ZT_ServerEntity_Actor::FindActor(GetGuid()))
            rxState.fLightValue = pxServer->GetLightValue();
        return;
    }
    float const fMax = ZT_Levels_BP_Wrapper(ZT_Settings::GetBaseMissionHashID()).GetLightLevelMax();
    // LightValueFromLuminance makes the same test; making it here first saves the three luminance
    // lookups when the level has no usable maximum.
    if (!(fMax > 0.0f) || !(fMax < ZT_ServerEntity_Actor::kfNoLightData))
    {
        Tolva_StoreIfChanged(rxState.fLightValue, 1.0f);
        return;
    }
    Tolva_Vector_3 const xFeet = GetCurrentPosition();
    Tolva_Vector_3 axSamples[3];
    // A prone body does not stand over its position, so fixed offsets from the feet would not fit;
    // the eye and chest positions are asked for instead.
    if (m_uStance == kuStanceProne)
    {
        GetEyesPosition(axSamples[0]);
        GetChestPosition(axSamples[1]);
    }
    else
    {
        bool const bCrouching = m_uStance == kuStanceCrouching;
        axSamples[0] = xFeet + Tolva_Vector_3(0.0f, bCrouching ? 0.73f : 1.53f, 0.0f);
        axSamples[1] = xFeet + Tolva_Vector_3(0.0f, bCrouching ? 0.69f : 1.30f, 0.0f);
    }
    // The third sample is halfway between the second one and the feet, so it follows the stance
    // without an offset of its own: 1.30 gives 0.65.
    axSamples[2] = (axSamples[1] + xFeet) * 0.5f;
    Neighbours& rxNeighbours = Neighbours::Get();
    float fSum = 0.0f;
    for (Tolva_Vector_3 const& rxSample : axSamples)
        fSum += rxNeighbours.GetLuminanceAtPoint(*this, rxSample);
    // The divisor has to match the number of samples in axSamples.
    Tolva_StoreIfChanged(rxState.fLightValue, LightValueFromLuminance(fSum / 3.0f, fMax));
}

// -------------------------------------------------------------------------
// Focus.

float ZT_ClientEntity_Actor::StepFocusDistance(float fCurrent, float fTarget, float fDt, float fBlend)
{
    // A blend time of 0 (or below) would divide by 0: straight to the target.
    if (!(fBlend > 0.0f))
        return fTarget;
    // Each step closes the share fDt / fBlend of the gap that is left. With a blend of 0.2 and a
    // step of 0.05, going from 2 towards 10 gives 4, then 5.5, so it slows as it nears the target.
    return fCurrent + (fTarget - fCurrent) * fDt / fBlend;
}

// An empty history has no range to report: the outputs are left alone, and UpdateFocusDistances
// then keeps its present distances.
bool ZT_ClientActor_PresentationNeighbours::GetFocusHistoryRange(ZT_ClientEntity_Actor const& rxActor, float& rfMin, float& rfMax)
{
    ZT_Actor_FocusHistory const& rxHistory = rxActor.GetFocusHistory();
    if (rxHistory.GetCount() == 0)
        return false;
    rfMin = rxHistory.GetMinFocusValue();
    rfMax = rxHistory.GetMaxFocusValue();
    return true;
}

void ZT_ClientEntity_Actor::UpdateFocusDistances()
{
    using namespace ZT_ClientEntity_Actor_Light_Local;
    PresentationState& rxState = m_xPresentation;
    if (!IsPlayer())
    {
        // Stored only when they change: the serial update reads these lines.
        Tolva_StoreIfChanged(rxState.fNearFocus, 0.0f);
        Tolva_StoreIfChanged(rxState.fFarFocus, 0.0f);
        return;
    }
    Neighbours& rxNeighbours = Neighbours::Get();
    bool const bBinoculars = rxNeighbours.IsAimingThroughOptic(*this, true);
    bool const bScope = rxNeighbours.IsAimingThroughOptic(*this, false);
    float fMin = 0.0f;
    float fMax = 0.0f;
    if (rxNeighbours.GetFocusHistoryRange(*this, fMin, fMax))
    {
        Tolva_Blueprint const* const pxTuning =
            Tolva_Blueprint_System::GetBlueprintByHashID(kuPlayerTuningType, bBinoculars ? kuFocusBinoculars : kuFocusOther);
        // The default of 0.2 serves both a missing blueprint and a blueprint without this
        // parameter.
        float const fBlend = pxTuning ? pxTuning->GetParameterAsFloat(kuFocusBlend, 0.2f) : 0.2f;
        float const fDt = Tolva_Timers::GetGameTime();
        rxState.fNearFocus = StepFocusDistance(rxState.fNearFocus, fMin, fDt, fBlend);
        rxState.fFarFocus = StepFocusDistance(rxState.fFarFocus, fMax, fDt, fBlend);
    }
    // This comes after the blend so that it wins. The local player's focus is 0 whenever no optic
    // is in use, and the next aim blends up from there; remote players keep their blended values.
    if (IsLocalPlayer() && GetInputHandler() && !bScope && !bBinoculars)
        rxState.fNearFocus = rxState.fFarFocus = 0.0f;
}

// -------------------------------------------------------------------------
// Sight.

float ZT_ClientEntity_Actor::GetRangeAtWhichAICanSee() const
{
    using namespace ZT_ClientEntity_Actor_Light_Local;
    bool const bLow = m_uStance == kuStanceProne || m_uStance == kuStanceCrouching;
    // Hiding low in such a volume bypasses the blueprint and the visibility factor: the AI sees
    // the actor only within melee distance, whatever the light or movement.
    if ((m_uStateFlags & kuStateInLowVisibilityVolume) && bLow && Kovo_Project_System::s_bBushesHaveZeroVisibility)
        return ZT_Actor_MoveTestsHandler::GetMeleeTuning().fMeleeMaxDistance;
    Tolva_Blueprint const* const pxVision = VisionBlueprint();
    if (!pxVision)
        return kfNoSightBlueprintRange;
    float const fRange = Neighbours::Get().IsAIAlert() ? Parameter(*pxVision, 0x5C0A940Bu, 140.0f) : Parameter(*pxVision, 0xC30637DDu, 60.0f);
    // The factor is at most 1, so it can only shorten the range: with the default of 60 and a
    // factor of 0.5 the actor is seen at 30.
    return fRange * GetTotalVisibilityScaleFactor();
}

// Builds one factor from stance, melee, movement, light and low-visibility volume by
// multiplication, and limits it only at the end. An intermediate value may therefore go above 1
// and be pulled back by a later factor.
float ZT_ClientEntity_Actor::GetTotalVisibilityScaleFactor() const
{
    using namespace ZT_ClientEntity_Actor_Light_Local;
    Tolva_Blueprint const* const pxVision = VisionBlueprint();
    if (!pxVision)
        return 1.0f;
    Neighbours& rxNeighbours = Neighbours::Get();
    float fFactor = 1.0f;
    // On a ladder or ledge the stance says nothing about how visible the body is, so the stance
    // part stays 1.
    if (!IsOnLadder() && !IsOnLedge())
    {
        ZT_ClientActor_FrameNeighbours::ItemCameraFacts xItem;
        bool const bDefusing = ZT_ClientActor_FrameNeighbours::Get().GetItemCameraFacts(*this, xItem) && xItem.bDefusing;
        // Crouching with a carried body does not earn the crouch factor.
        bool const bCrouchedLow = m_uStance == kuStanceCrouching && !(m_uStateFlags & kuStateCarryingBody);
        // Prone is tested first and so takes precedence over the crouch factor, which defusing,
        // setting a trap and interact state 2 also earn.
        if (m_uStance == kuStanceProne)
            fFactor = Parameter(*pxVision, 0x294E1B07u, 1.0f);
        else if (bCrouchedLow || m_uInteractState == 2 || bDefusing || m_bSettingBoobyTrap)
            fFactor = Parameter(*pxVision, 0x722F3B16u, 1.0f);
    }
    // By default melee makes the actor three times as visible: 0.25 becomes 0.75, while 0.5 would
    // reach 1.5 and may be cut to 1 at the end.
    if (rxNeighbours.IsUsingMeleeAction(*this))
        fFactor *= Parameter(*pxVision, 0x9E129735u, 3.0f);
    // Speeds outside 1 to 3 have no multiplier and leave the factor as it is.
    if (m_uMovementSpeed >= 1 && m_uMovementSpeed <= 3)
        fFactor *= rxNeighbours.GetMovementVisibilityMultiplier(m_uMovementSpeed);
    fFactor *= m_fLastUpdateLightScale * m_xPresentation.fLastLowVisibilityScale;
    // The upper limit is applied last, so the result stays at or below 1 even if the minimum were
    // set higher.
    return std::min(std::max(fFactor, ZT_ServerEntity_Actor::GetPlayerVisibilityMinimumMultiplier()), 1.0f);
}

// -------------------------------------------------------------------------
// Scope glint.

bool ZT_ClientActor_PresentationNeighbours::IsUsingMeleeAction(ZT_ClientEntity_Actor const& rxActor)
{
    return rxActor.IsMeleeUnderWay();
}

// Falls from 1 on the axis to fInnerIntensity at the inner angle, then to fOuterIntensity at the
// outer one; the two parts meet at the inner angle, so there is no jump. An angle outside both
// gives -1, which the caller reads as no glint.
float ZT_ClientEntity_Actor::GetScopeGlintIntensity(float fAngle, float fInner, float fOuter, float fInnerIntensity, float fOuterIntensity)
{
    // Written with negated comparisons so that a NaN angle also ends up here.
    if (!(fAngle <= fOuter) && !(fAngle <= fInner))
        return -1.0f;
    if (fAngle <= fInner)
    {
        // An inner angle of 0 holds only the axis itself: full intensity.
        if (!(fInner > 0.0f))
            return 1.0f;
        // With an inner angle of 0.2 and an inner intensity of 0.6, an angle of 0.1 gives 0.6 +
        // 0.4 * 0.5 = 0.8.
        return fInnerIntensity + (1.0f - fInnerIntensity) * (fInner - fAngle) / fInner;
    }
    // Past the inner angle (so the outer one is beyond it).
    return fOuterIntensity + (fInnerIntensity - fOuterIntensity) * (fOuter - fAngle) / (fOuter - fInner);
}

// Adds an offset that wanders up and down between the limits at a steady rate. The offset and its
// direction live in the presentation state, so the flicker carries on from one update to the next.
float ZT_ClientEntity_Actor::FlickerGlintIntensity(float fIntensity, float fRate, float fLimit, float fRenderDt)
{
    PresentationState& rxState = m_xPresentation;
    // The direction turns only after the offset has passed a limit, so it can go beyond it by part
    // of a step; the final clamp keeps the shown intensity within 0 to 1.
    rxState.fGlintFlickerOffset += (rxState.bGlintFlickerUp ? fRate : -fRate) * fRenderDt;
    if (rxState.fGlintFlickerOffset > fLimit)
        rxState.bGlintFlickerUp = false;
    else if (rxState.fGlintFlickerOffset < -fLimit)
        rxState.bGlintFlickerUp = true;
    return std::clamp(fIntensity + rxState.fGlintFlickerOffset, 0.0f, 1.0f);
}

namespace ZT_ClientEntity_Actor_Light_Local
{
namespace
{
// The end of the glint's eligibility: a running glint stops; in an
// adversarial network game the flicker starts over.
void EndGlint(ZT_ClientEntity_Actor& rxActor, bool bActive, float& rfOffset, bool& rbUp)
{
    Neighbours& rxNeighbours = Neighbours::Get();
    if (bActive)
        rxNeighbours.UpdateGlintEffect(rxActor, 0.0f, 0.0f, true);
    // Elsewhere the flicker offset is kept, and the next glint goes on from it.
    if (IsAdversarialNetwork())
    {
        rxNeighbours.StopGlint(rxActor);
        rfOffset = 0.0f;
        rbUp = true;
    }
}

// A remote player that is an enemy of the local player: any player in a
// game that is not team-based, else one of another side.
bool IsEnemyOfLocalPlayer(ZT_ClientEntity_Actor const& rxActor)
{
    if (!ZT_Settings::GetGameModeRules().IsTeamBased())
        return true;
    // Without a local player, or before that player has an actor, there is no side to compare with
    // and nobody counts as an enemy.
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_ClientEntity_Actor const* const pxLocal = pxPlayer ? pxPlayer->GetActor() : nullptr;
    return pxLocal && pxLocal->GetAllegianceID() != rxActor.GetAllegianceID();
}
} // namespace
} // namespace ZT_ClientEntity_Actor_Light_Local

// Runs from cheap tests to costly ones: item and health, then who may glint, the camera, the
// angle, and last the line of sight. Only what passes them all updates a running glint or starts a
// new one.
void ZT_ClientEntity_Actor::UpdateScopeGlint()
{
    using namespace ZT_ClientEntity_Actor_Light_Local;
    Neighbours& rxNeighbours = Neighbours::Get();
    ScopeGlintSettings const xSettings;
    Neighbours::ItemFacts xItem;
    if (!ZT_Settings::s_xGame.m_bSniperScopeGlint || (IsAIActor() && GetEnemyType() != 1) || GetHealth() <= 0.0f ||
        !rxNeighbours.GetCurrentItem(*this, xItem) || !xItem.abComponents[kuItemComponentOptic])
        return;
    PresentationState& rxState = m_xPresentation;
    bool const bActive = rxNeighbours.IsGlintValidForUpdate(*this);
    bool const bAdversarial = IsAdversarialNetwork();
    bool const bRemotePlayer = IsPlayer() && !IsLocalPlayer();
    bool const bSights = IsAimingDownSights(false);
    // Lowering the sights clears the cooldown, so a remote player's next aim can glint at once.
    if (bAdversarial && bRemotePlayer && !bSights)
        m_fGlintCooldown = 0.0f;
    // A running glint has to pass despite the cooldown, because starting it is what set the
    // cooldown; without bActive it would end on the next update.
    bool bMayShow = (m_fGlintCooldown <= 0.0f || bActive || IsAIActor()) && !rxNeighbours.IsBulletOrMeleeCameraActive();
    bool bAware = false;
    if (IsPlayer())
        bMayShow = bMayShow && bAdversarial && bRemotePlayer && bSights && xItem.uCategory == kuItemCategoryRifle && IsEnemyOfLocalPlayer(*this);
    else if (IsAIActor())
    {
        bMayShow = bMayShow && (m_uRoleFlags & kuRoleGlintAllowed);
        // Awareness does not decide whether the glint shows, only which cooldown follows a new
        // one.
        bAware = rxNeighbours.CanSeePlayer(*this) || GetCurrentAcquiringPair(kuNoGuid).uState == kuAcquiringAware;
    }
    else
        bMayShow = false;
    Tolva_Vector_3 xCamera;
    float fFieldOfView = 1.0f;
    bool bPlayerCamera = false;
    // The camera is asked for only when a glint may show. Either failure ends a running glint.
    if (!bMayShow || !rxNeighbours.GetCurrentCamera(xCamera, fFieldOfView, bPlayerCamera))
        return EndGlint(*this, bActive, rxState.fGlintFlickerOffset, rxState.bGlintFlickerUp);
    Tolva_Vector_3 xSource;
    Tolva_Vector_3 xAxis;
    // Without a marker, the glint comes from the eyes and points along the actor's forward
    // direction.
    if (!rxNeighbours.GetGlintMarker(*this, xSource, xAxis))
    {
        GetEyesPosition(xSource);
        xAxis = GetCurrentOrientation().GetColumn(2);
    }
    Tolva_Vector_3 const xToCamera = xCamera - xSource;
    float const fDistance = xToCamera.Magnitude();
    float const fAxis = xAxis.Magnitude();
    // Dividing by both lengths means the axis need not be of unit length. If either length is 0
    // the cosine becomes -1, as if the camera were right behind, and no division by 0 takes place.
    float const fCos = fDistance > 0.0f && fAxis > 0.0f ? xAxis.Dot(xToCamera) / (fAxis * fDistance) : -1.0f;
    // The clamp matters because rounding can push the cosine slightly past 1, where acos gives
    // NaN.
    float const fIntensity = GetScopeGlintIntensity(std::acos(std::clamp(fCos, -1.0f, 1.0f)), xSettings.fInnerAngle, xSettings.fOuterAngle,
                                                    xSettings.fInnerIntensity, xSettings.fOuterIntensity);
    if (fCos < xSettings.fCosOuterAngle || fIntensity < 0.0f)
        return rxNeighbours.StopGlint(*this);
    float const fDuration = bAdversarial ? 1.0f : xSettings.fDuration;
    // A duration of 0 or less means a glint without end. Adversarial network games use 1, so they
    // skip both the line of sight test and the flicker below.
    bool const bContinuous = !(fDuration > 0.0f);
    if (bContinuous && ZT_Game_Core::GetLocalPlayer() && !rxNeighbours.IsGlintLineOfSightClear(*this, xSource, xCamera))
        return EndGlint(*this, bActive, rxState.fGlintFlickerOffset, rxState.bGlintFlickerUp);
    float const fShown = bContinuous ? FlickerGlintIntensity(fIntensity, xSettings.fFlickerRate, xSettings.fFlickerLimit, Tolva_Timers::GetFrameTime())
                                     : fIntensity;
    // Only an AI actor seen through a player camera has its size grow with distance and field of
    // view, up to the maximum; all others use 1.
    float const fSize = IsAIActor() && bPlayerCamera ? std::min(fDistance * xSettings.fSizePerMetre * fFieldOfView, xSettings.fMaximumSize) : 1.0f;
    // The cooldown is set only when a new glint really starts, so a failed start can be tried
    // again on the next update.
    if (bActive)
        rxNeighbours.UpdateGlintEffect(*this, fShown, fSize, false);
    else if (rxNeighbours.PlayGlintEffect(*this, fShown, fSize, fDuration))
        m_fGlintCooldown = (IsAIActor() && bAware) ? xSettings.fAwareCooldown : bAdversarial ? 5.0f : xSettings.fCooldown;
}
