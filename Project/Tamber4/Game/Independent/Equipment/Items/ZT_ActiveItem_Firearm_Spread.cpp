/*
 * Keeps a firearm's spread, which moves toward a target over time and is raised by shots. For a
 * player's item the target comes from the base value, aiming, stance and speed, and a separate
 * heart rate spread puts a floor under the result. For other owners the value is just kept between
 * limits that an accuracy boost shifts. UpdateSpread works on the master copy and settles the
 * no-aim window first, because IsAimed and the multipliers read it. m_fCurrentSpread is the moving
 * value, and m_fEffectiveSpread is the one a shot builds on.
 */
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <algorithm>
#include <cmath>

namespace ZT_ActiveItem_Firearm_SpreadLocal
{
using F = ZT_ActiveType_Firearm;
constexpr unsigned int kuAimingNone = 0;
constexpr unsigned int kuAimingDownSights = 2;
constexpr unsigned int kuAimingScoped = 3;
constexpr float kfMeetsTarget = 1e-6f;

// Moves rfValue toward fTarget by at most fStep, never past it.
static void Approach(float& rfValue, float fTarget, float fStep)
{
    // fStep must not be negative, or the value would move away; the caller floors its rate at
    // zero. Going from 5 to 4.8 with a step of 0.5 stops at 4.8.
    if (rfValue > fTarget)
        rfValue = std::max(rfValue - fStep, fTarget);
    else
        rfValue = std::min(rfValue + fStep, fTarget);
}

// Crossed limits are allowed, unlike in std::clamp, and the lower one wins: limits of 3 and 1 give
// 3.
static float Clamp(float fValue, float fLow, float fHigh) { return std::min(std::max(fValue, fLow), std::max(fLow, fHigh)); }

// Equal ends return early, which also keeps two equal infinities from giving NaN.
static float Lerp(float fFrom, float fTo, float fT) { return fFrom == fTo ? fFrom : fFrom + (fTo - fFrom) * fT; }

static bool IsFire(int iState) { return iState == ZT_ITEMSTATE_FIRE || iState == ZT_ITEMSTATE_FIRE_ADJUSTED; }
} // namespace ZT_ActiveItem_Firearm_SpreadLocal

unsigned int ZT_ActiveItem_Firearm::PelletCount() const
{
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    ZT_AmmoType const* pxAmmo = pxType ? pxType->AmmoType(m_uAmmoIndex) : nullptr;
    if (!pxAmmo || !HasSwitch(SW_PELLETS))
        return 1;
    // Halves round away from zero: a multiplier of 1.5 with 5 shots per round gives 7.5, so 8
    // pellets.
    float const fPellets = std::round(pxType->Get(ZT_ActiveType_Firearm::F_PELLET_MULTIPLIER) * float(pxAmmo->m_uShotsPerRound));
    // A shot fires at least its one bullet; a tuning slip never fires thousands.
    return unsigned(std::clamp(fPellets, 1.0f, 255.0f));
}

bool ZT_ActiveItem_Firearm::IsAimed() const
{
    ZT_ActiveItem_Holder const* pxHolder = m_rxItem.GetHolder();
    unsigned int const uAiming = pxHolder ? pxHolder->GetRequestedAimingState() : 0;
    // Scoped aim counts as well as the sights, but the window that starts on scoping in still
    // counts as unaimed.
    return uAiming != ZT_ActiveItem_Firearm_SpreadLocal::kuAimingNone && m_fNoAimTime <= 0.0f;
}

float ZT_ActiveItem_Firearm::CurrentNoAimMultiplier() const
{
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    return pxType && m_fNoAimTime > 0.0f ? pxType->Get(ZT_ActiveType_Firearm::F_SPREAD_NO_AIM_MULTIPLIER) : 0.0f;
}

// Scoped: the unaimed multiplier while the window runs, else 0; down the
// sights the sights' multiplier; otherwise the same, times the unaimed
// multiplier while firing. Non-player owners take the difficulty's AI
// multiplier, a slave copy 1.
float ZT_ActiveItem_Firearm::GetCurrentSpreadMultiplier() const
{
    using namespace ZT_ActiveItem_Firearm_SpreadLocal;
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    if (!m_rxItem.IsMaster() || !pxType)
        return 1.0f;
    if (!m_rxItem.IsPlayerOwned())
        return ZT_Settings::GetDifficulty().GetAISpreadMultiplier();
    ZT_ActiveItem_Holder const* pxHolder = m_rxItem.GetHolder();
    unsigned int const uAiming = pxHolder ? pxHolder->GetRequestedAimingState() : kuAimingNone;
    // Once the window is over this is 0, so with spread modifiers on, the target is 0 and the
    // spread sinks to its lower limit.
    if (uAiming == kuAimingScoped)
        return CurrentNoAimMultiplier();
    float const fSights = pxType->Get(F::F_SPREAD_MOD_ADS);
    if (uAiming == kuAimingDownSights)
        return fSights;
    float const fUnaimed = pxType->Get(F::F_SPREAD_NO_AIM_MULTIPLIER);
    // With 0.8 for the sights and 2 for unaimed, this gives 1.6 in a fire state and 0.8 otherwise.
    return IsFire(m_rxItem.GetState()) ? fSights * fUnaimed : fSights;
}

void ZT_ActiveItem_Firearm::SetAISpreadAccuracyBoost(float fBoost)
{
    m_fAIAccuracyBoost = m_rxItem.IsPlayerOwned() || !std::isfinite(fBoost) ? 0.0f : std::clamp(fBoost, 0.0f, 1.0f);
}

float ZT_ActiveItem_Firearm::EffectiveAISpreadMin() const
{
    using namespace ZT_ActiveItem_Firearm_SpreadLocal;
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    // A boost of 0 gives the plain limit and 1 the other one: limits of 1 and 0.5 with a boost of
    // 0.5 give 0.75.
    return pxType ? Lerp(pxType->Get(F::F_SPREAD_MIN), pxType->Get(F::F_SPREAD_A), m_fAIAccuracyBoost) : 0.0f;
}

float ZT_ActiveItem_Firearm::EffectiveAISpreadMax() const
{
    using namespace ZT_ActiveItem_Firearm_SpreadLocal;
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    return pxType ? Lerp(pxType->Get(F::F_SPREAD_MAX), pxType->Get(F::F_SPREAD_B), m_fAIAccuracyBoost) : 0.0f;
}

void ZT_ActiveItem_Firearm::StartAISpread()
{
    using namespace ZT_ActiveItem_Firearm_SpreadLocal;
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    if (!pxType)
        return;
    float fSpread = pxType->Get(F::F_SPREAD_BASE);
    if (pxType->HasFlag(F::FLAG_SPREAD_MODIFIERS))
        fSpread *= GetCurrentSpreadMultiplier();
    // Both values are set at once, so a first shot has a spread to build on before any update has
    // run.
    m_fCurrentSpread = Clamp(fSpread, EffectiveAISpreadMin(), EffectiveAISpreadMax());
    m_fEffectiveSpread = m_fCurrentSpread;
}

void ZT_ActiveItem_Firearm::UpdateSpread()
{
    using namespace ZT_ActiveItem_Firearm_SpreadLocal;
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    ZT_ActiveItem_Holder const* pxHolder = m_rxItem.GetHolder();
    if (!pxType || !pxHolder || !m_rxItem.IsMaster())
        return;
    float const fTime = Tolva_Timers::GetGameTime();
    unsigned int const uAiming = pxHolder->GetRequestedAimingState();
    // Counting down excludes starting, so a new window keeps its full length for this frame.
    // Scoping in again while one still runs does not start another.
    if (m_fNoAimTime > 0.0f)
        m_fNoAimTime = std::max(m_fNoAimTime - fTime, 0.0f);
    else if (uAiming == kuAimingScoped && m_uLastAimingState != kuAimingScoped)
        m_fNoAimTime = kfNoAimWindow;
    // Must follow the test above, which needs the previous state to see the change.
    m_uLastAimingState = uAiming;
    if (!m_bSpreadEnabled)
        m_fCurrentSpread = 0.0f;
    if (!m_rxItem.IsPlayerOwned())
    {
        // There is no recovery here: the value stays where shots or StartAISpread put it, apart
        // from the limits.
        m_fCurrentSpread = Clamp(m_fCurrentSpread, EffectiveAISpreadMin(), EffectiveAISpreadMax());
        m_fEffectiveSpread = m_fCurrentSpread;
        return;
    }
    UpdatePlayerSpread(*pxType, fTime);
}

void ZT_ActiveItem_Firearm::UpdatePlayerSpread(ZT_ActiveType_Firearm const& rxType, float fTime)
{
    using namespace ZT_ActiveItem_Firearm_SpreadLocal;
    // Runs first because the last line takes the larger of the two spreads. The holder is not
    // tested again in this method, since UpdateSpread has done so.
    UpdateHeartrateSpread(rxType, fTime);
    unsigned int uStance = kuNoStance;
    unsigned int uSpeed = kuNoStance;
    if (!m_rxItem.GetHolder()->GetOwnerStanceAndSpeed(uStance, uSpeed))
        uStance = uSpeed = kuNoStance;
    // The stance multipliers in stance order (crouching, prone, standing, and
    // the constant one for the incapacitated), the speed multipliers idle to fast.
    F::Float const aeStance[4] = {F::F_SPREAD_MOD_CROUCH, F::F_SPREAD_MOD_PRONE, F::F_SPREAD_MOD_STAND, F::F_SPREAD_MOD_CONSTANT};
    F::Float const aeSpeed[4] = {F::F_SPREAD_MOD_IDLE, F::F_SPREAD_MOD_SLOW, F::F_SPREAD_MOD_MEDIUM, F::F_SPREAD_MOD_FAST};
    // Once the spread has met its target the last values read are forgotten,
    // so the next reading counts as a change and a later change of stance or
    // speed is absorbed at its own rate.
    float fProduct = 1.0f;
    if (uStance < kuNoStance)
    {
        // The flag is sticky: it outlasts the frame of the change, so the special rate is not lost
        // after one step.
        m_bStanceChanged = m_bStanceChanged || m_uLastStance != uStance;
        m_uLastStance = uStance;
        fProduct *= rxType.Get(aeStance[uStance]);
    }
    if (uSpeed < kuNoStance)
    {
        m_bSpeedChanged = m_bSpeedChanged || m_uLastSpeed != uSpeed;
        m_uLastSpeed = uSpeed;
        fProduct *= rxType.Get(aeSpeed[uSpeed]);
    }
    // A base of 2 with a multiplier of 0.8, a crouch value of 0.5 and a slow value of 1.5 gives
    // 1.2. Without the flag the base stands alone, yet stance and speed still choose the rate
    // below.
    float fTarget = rxType.Get(F::F_SPREAD_BASE);
    if (rxType.HasFlag(F::FLAG_SPREAD_MODIFIERS))
        fTarget *= GetCurrentSpreadMultiplier() * fProduct;
    if (m_fSpreadRecoveryDelay > 0.0f && !m_bStanceChanged && !m_bSpeedChanged)
        m_fSpreadRecoveryDelay = std::max(m_fSpreadRecoveryDelay - fTime, 0.0f);
    else
    {
        // A stance change outranks a speed change, and either one replaces the usual rates in both
        // directions.
        float fRate = m_fCurrentSpread > fTarget ? rxType.Get(F::F_SPREAD_RECOVERY) : rxType.Get(F::F_SPREAD_GROWTH);
        if (m_bStanceChanged)
            fRate = rxType.Get(F::F_SPREAD_STANCE_CHANGE);
        else if (m_bSpeedChanged)
            fRate = rxType.Get(F::F_SPREAD_SPEED_CHANGE);
        Approach(m_fCurrentSpread, fTarget, std::max(fRate, 0.0f) * fTime);
        if (std::fabs(m_fCurrentSpread - fTarget) <= kfMeetsTarget)
            ResetSpreadStanceSpeedModifiers();
    }
    float const fMin = rxType.Get(F::F_SPREAD_MIN);
    m_fCurrentSpread = Clamp(m_fCurrentSpread, fMin, IsAimed() ? rxType.Get(F::F_SPREAD_MAX) : rxType.Get(F::F_SPREAD_NO_AIM_MAX));
    // The heart rate raises the effective value alone: 1.2 and 2 give 2, and the moving value
    // stays 1.2.
    m_fEffectiveSpread = std::max(m_fCurrentSpread, m_fHeartRateSpread);
}

float ZT_ActiveItem_Firearm::HeartRateFraction(float fRate, float fResting, float fLargest)
{
    float const fRange = fLargest - fResting;
    if (!(std::fabs(fRange) > 0.0f) || !std::isfinite(fRange) || !std::isfinite(fRate))
        return 0.0f;
    // A rate of 120 between 60 and 180 gives 0.5.
    return std::clamp((fRate - fResting) / fRange, 0.0f, 1.0f);
}

void ZT_ActiveItem_Firearm::UpdateHeartrateSpread(ZT_ActiveType_Firearm const& rxType, float fTime)
{
    using namespace ZT_ActiveItem_Firearm_SpreadLocal;
    float fRate = 0.0f, fResting = 0.0f, fLargest = 0.0f;
    float const fFraction = m_rxItem.GetHolder()->GetOwnerHeartRate(fRate, fResting, fLargest)
                                ? HeartRateFraction(fRate, fResting, fLargest)
                                : 0.0f;
    // The blend follows the direction of change, not the level, and a fraction that stays the same
    // lets it fall.
    if (fFraction > m_fLastHeartRateFraction)
        m_fHeartRateBlend += fTime * rxType.Get(F::F_SPREAD_HEART_RATE_RISE);
    else
        m_fHeartRateBlend -= fTime * rxType.Get(F::F_SPREAD_HEART_RATE_FALL);
    m_fHeartRateBlend = std::clamp(m_fHeartRateBlend, 0.0f, 1.0f);
    m_fLastHeartRateFraction = fFraction;
    float const fMin = rxType.Get(F::F_SPREAD_MIN);
    // With 1 as the lower limit, 3 as the heart rate maximum and a blend of 0.25, this gives 1.5.
    m_fHeartRateSpread = fMin + (rxType.Get(F::F_SPREAD_MAX_HEART_RATE) - fMin) * m_fHeartRateBlend;
}

void ZT_ActiveItem_Firearm::IncreaseSpreadFromShot()
{
    using namespace ZT_ActiveItem_Firearm_SpreadLocal;
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    if (!pxType || !m_rxItem.IsMaster())
        return;
    float const fMin = pxType->Get(F::F_SPREAD_MIN);
    // Starts from the effective value, so a spread raised by the heart rate passes into the moving
    // one.
    float fSpread = m_fEffectiveSpread;
    // Tested before ownership, so unaimed shots by any owner use these limits; UpdateSpread then
    // brings owners other than players back within theirs. A spread of 1 with a boost of 0.5 and a
    // multiplier of 2 becomes 2.
    if (!IsAimed())
        fSpread = Clamp(fSpread + pxType->Get(F::F_SPREAD_SHOT_BOOST) * pxType->Get(F::F_SPREAD_NO_AIM_MULTIPLIER), fMin,
                        pxType->Get(F::F_SPREAD_NO_AIM_MAX));
    else if (m_rxItem.IsPlayerOwned())
        fSpread = Clamp(fSpread + pxType->Get(F::F_SPREAD_SHOT_BOOST), fMin, pxType->Get(F::F_SPREAD_MAX));
    else
        fSpread = Clamp(fSpread + pxType->Get(F::F_SPREAD_SHOT_BOOST), EffectiveAISpreadMin(), EffectiveAISpreadMax());
    m_fCurrentSpread = fSpread;
    m_fEffectiveSpread = fSpread;
    m_fSpreadRecoveryDelay = pxType->Get(F::F_SPREAD_RECOVERY_DELAY);
    ResetSpreadStanceSpeedModifiers();
}

void ZT_ActiveItem_Firearm::ResetSpreadStanceSpeedModifiers()
{
    m_bStanceChanged = m_bSpeedChanged = false;
    m_uLastStance = m_uLastSpeed = kuNoStance;
}

bool ZT_ActiveItem_Firearm::TakesRangeAngle(bool bIsPlayer) const
{
    // bIsPlayer is the caller's answer; the ownership of the item is not looked at here.
    ZT_ActiveItem_Holder const* pxHolder = m_rxItem.GetHolder();
    ZT_ActiveType const* pxType = m_rxItem.GetActiveType();
    return bIsPlayer && pxHolder && pxType && pxHolder->GetRequestedAimingState() == ZT_ActiveItem_Firearm_SpreadLocal::kuAimingScoped &&
           pxType->GetCategory() == ZT_ITEMCATEGORY_RIFLE;
}
