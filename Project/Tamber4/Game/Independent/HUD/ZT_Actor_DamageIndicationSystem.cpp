/*
 * Tracks who has hit the player in a fixed set of slots, one per attacker, and feeds each slot to
 * a HUD widget. RegisterHit adds scaled damage to the attacker's slot, or claims a free or weaker
 * one; Update fades the slots and works out their angles; Render copies one slot at a time into
 * static timelines and draws. Beside this runs an FSFX with three states, 0 off, 1 fading in and 2
 * fading out, started by a hit on a victim aiming through an optic.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_DamageIndicationSystem.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeNeighbours.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

namespace ZT_Actor_DamageIndicationSystem_Local
{
namespace
{
constexpr unsigned int kuBlueprint = 0x45659F80u; // "DamageIndicator"
constexpr unsigned int kuParamDamageScale = 0xA424C51Bu;
constexpr unsigned int kuParamDecay = 0x387A7DACu; // DamageDecayMultiplier
constexpr unsigned int kuParamFSFX = 0xD355BBA2u;  // ScopeDamageFSFX
constexpr unsigned int kuParamFadeIn = 0x484778BAu;
constexpr unsigned int kuParamFadeOut = 0x0A03E0D3u;
constexpr unsigned int kuAimingThroughOptic = 3;
constexpr float kfTwoPi = 6.2831853f;
// With this scale a hit of 25 gives an indicator 0.5, and a hit of 50 or more gives 1 and counts
// as mega.
constexpr float kfDefaultDamageScale = 50.0f;


// An actor whose facts cannot be fetched counts as not aiming, which ends the effect in
// UpdateAimingFSFX.
bool AimsThroughOptic(unsigned int uGuid)
{
    ZT_HUD_GaugeNeighbours::ActorFacts xFacts;
    return ZT_HUD_GaugeNeighbours::Get().GetActorFacts(uGuid, xFacts) && xFacts.uAimingState == kuAimingThroughOptic;
}
} // namespace
} // namespace ZT_Actor_DamageIndicationSystem_Local

ZT_Actor_DamageIndicationSystem::ZT_Actor_DamageIndicationSystem()
{
    using namespace ZT_Actor_DamageIndicationSystem_Local;
    Tolva_Blueprint const* const pxBP = ZT_HUD_GaugeNeighbours::Get().FindHUDBlueprint(kuBlueprint);
    if (!pxBP)
        return;
    // Here and below the member's present value is handed in as the default; without a blueprint
    // all of them keep their initial values.
    m_fDamageScale = pxBP->GetParameterAsFloat(kuParamDamageScale, m_fDamageScale);
    // Every hit is divided by the scale: a scale of 0 or less (or a damaged
    // value) would fill every indicator with infinities.
    if (!(m_fDamageScale > 0.0f) || !std::isfinite(m_fDamageScale))
        m_fDamageScale = kfDefaultDamageScale;
    m_fDecayRate = pxBP->GetParameterAsFloat(kuParamDecay, m_fDecayRate);
    m_uAimingFSFX = pxBP->GetParameterAsHash(kuParamFSFX, m_uAimingFSFX);
    m_fAimingFSFXFadeInTime = pxBP->GetParameterAsFloat(kuParamFadeIn, m_fAimingFSFXFadeInTime);
    m_fAimingFSFXFadeOutTime = pxBP->GetParameterAsFloat(kuParamFadeOut, m_fAimingFSFXFadeOutTime);
}

ZT_Actor_DamageIndicationSystem::~ZT_Actor_DamageIndicationSystem()
{
    // Switches a running effect off so that it does not outlast this object.
    if (m_eAimingFSFXState != 0)
        EndAimingDamageFSFX();
}

// The variables are bound to static members, so what Render writes there is what these names hold.
void ZT_Actor_DamageIndicationSystem::AddCmdsAndVars()
{
    Tolva_CommandConsole::AddVar(L"ZT.HUD.DamageIndication.DamageTimeline", &s_fDamageTimeline, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.DamageIndication.MegaDamageTimeline", &s_fMegaDamageTimeline, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.DamageIndication.RotateTimeline", &s_fRotateTimeline, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.DamageIndication.RotateTimelineOffset", &s_fRotateTimelineOffset, 0.0f, 1.0f);
}

float ZT_Actor_DamageIndicationSystem::ScaleDamage(float fDamage) const
{
    // At a scale of 50, damage of 20 gives 0.4 and damage of 80 is capped at 1.
    return Tolva_Maths::Clamp01(fDamage / m_fDamageScale);
}

int ZT_Actor_DamageIndicationSystem::FindValidIndicatorSlot(float fValue) const
{
    // A slot is free at 0 or below, as the decay in Update can step past 0.
    for (unsigned int u = 0; u < kuNumIndicators; ++u)
        if (m_axIndicators[u].fDamage <= 0.0f)
            return static_cast<int>(u);
    int iWeakest = -1;
    // Slots at 1 or more are never given up. With 0.9, 0.3 and 1.2 held, a hit of 0.5 takes the
    // 0.3 slot, while one of 0.2 gets -1 and is dropped.
    for (unsigned int u = 0; u < kuNumIndicators; ++u)
        if (m_axIndicators[u].fDamage < 1.0f && (iWeakest < 0 || m_axIndicators[u].fDamage < m_axIndicators[iWeakest].fDamage))
            iWeakest = static_cast<int>(u);
    return iWeakest >= 0 && m_axIndicators[iWeakest].fDamage < fValue ? iWeakest : -1;
}

void ZT_Actor_DamageIndicationSystem::RegisterHit(unsigned int uAttackerGuid, unsigned int uVictimGuid, float fDamage)
{
    using namespace ZT_Actor_DamageIndicationSystem_Local;
    ZT_HUD_GaugeNeighbours& rxN = ZT_HUD_GaugeNeighbours::Get();
    ZT_HUD_GaugeNeighbours::ActorFacts xVictim;
    // "!(damage > 0)" also turns away a damaged NaN amount.
    if (uAttackerGuid == kuNoGuid || uVictimGuid == kuNoGuid || !(fDamage > 0.0f) || uAttackerGuid == uVictimGuid ||
        !rxN.GetActorFacts(uVictimGuid, xVictim))
        return;
    // Done before the slot search, so a hit that finds no slot still starts the effect. Hits
    // during a fade do not restart it.
    if (m_eAimingFSFXState == 0 && xVictim.uAimingState == kuAimingThroughOptic)
        BeginAimingFSFX();
    // Judged on a single hit: at a scale of 50 one hit of 60 is mega, two of 30 are not, though
    // they add up to 1.2.
    bool const bMega = fDamage >= m_fDamageScale;
    // A slot that has faded out still matches its attacker; this keeps one slot per attacker.
    for (Indicator& rxIndicator : m_axIndicators)
        if (rxIndicator.uAttackerGuid == uAttackerGuid)
        {
            if (bMega)
                rxIndicator.bMega = true;
            // Only the hit is capped, not the sum: 0.8 and 0.6 make 1.4, which takes longer to
            // fade and cannot be displaced until it drops below 1.
            rxIndicator.fDamage += ScaleDamage(fDamage);
            return;
        }
    float const fValue = ScaleDamage(fDamage);
    int const iSlot = FindValidIndicatorSlot(fValue);
    if (iSlot < 0)
        return;
    Indicator& rxIndicator = m_axIndicators[iSlot];
    rxIndicator.uAttackerGuid = uAttackerGuid;
    rxIndicator.fDamage = fValue;
    if (bMega)
        rxIndicator.bMega = true;
}

void ZT_Actor_DamageIndicationSystem::Update(unsigned int uVictimGuid)
{
    float const fStep = ZT_HUD_GaugeNeighbours::Get().GetGameTimeStep();
    for (Indicator& rxIndicator : m_axIndicators)
    {
        // Runs up to 1 and then resets: with steps of 0.25 the fourth update reaches 1 and the
        // fifth clears the flag.
        if (rxIndicator.bMega && rxIndicator.fMegaTimeline < 1.0f)
            rxIndicator.fMegaTimeline += fStep;
        else
        {
            rxIndicator.bMega = false;
            rxIndicator.fMegaTimeline = 0.0f;
        }
        if (rxIndicator.fDamage > 0.0f)
            rxIndicator.fDamage -= fStep * m_fDecayRate;
        // Worked out anew each time, so the indicator follows a moving attacker and a turning
        // camera.
        rxIndicator.fAngle = CalculateHitAngle(rxIndicator.uAttackerGuid, uVictimGuid);
    }
    UpdateAimingFSFX();
}

float ZT_Actor_DamageIndicationSystem::CalculateHitAngle(unsigned int uAttackerGuid, unsigned int uVictimGuid) const
{
    using namespace ZT_Actor_DamageIndicationSystem_Local;
    // Anything unknown gives 0, the same value as an attacker straight along the camera's Z axis.
    if (uAttackerGuid == kuNoGuid || uVictimGuid == kuNoGuid)
        return 0.0f;
    ZT_HUD_GaugeNeighbours& rxN = ZT_HUD_GaugeNeighbours::Get();
    Tolva_Vector_3 xAttacker;
    ZT_HUD_GaugeNeighbours::ActorFacts xVictim;
    if (!rxN.GetPhysicalObjectPosition(uAttackerGuid, xAttacker) || !rxN.GetActorFacts(uVictimGuid, xVictim))
        return 0.0f;
    Tolva_Vector_3 const xD = xVictim.xCameraPosition - xAttacker;
    // xD points from the attacker to the camera; the minus signs turn it round.
    float const fX = -xD.Dot(xVictim.xCameraAxisX);
    float const fZ = -xD.Dot(xVictim.xCameraAxisZ);
    // The result is a fraction of a turn from the Z axis towards the X axis. An attacker along
    // negative X gives -pi/2, which becomes 3pi/2 and so 0.75.
    float fAngle = std::fmod(std::atan2(fX, fZ), kfTwoPi);
    if (fAngle < 0.0f)
        fAngle += kfTwoPi;
    float const fFraction = fAngle / kfTwoPi;
    // Float rounding can land a tiny negative angle exactly on a full turn.
    return fFraction < 1.0f ? fFraction : 0.0f;
}

void ZT_Actor_DamageIndicationSystem::UpdateAimingFSFX()
{
    using namespace ZT_Actor_DamageIndicationSystem_Local;
    if (m_eAimingFSFXState == 0)
        return;
    ZT_HUD_GaugeNeighbours& rxN = ZT_HUD_GaugeNeighbours::Get();
    // Leaving the optic cuts the effect at once, without the fade-out.
    if (!AimsThroughOptic(rxN.GetLocalActorGuid()))
    {
        EndAimingDamageFSFX();
        return;
    }
    m_fAimingFSFXTimer -= rxN.GetGameTimeStep();
    // The timer has to drop below 0, so a remainder of exactly 0 waits for one more update.
    if (m_fAimingFSFXTimer >= 0.0f)
        return;
    if (m_eAimingFSFXState == 1)
    {
        m_eAimingFSFXState = 2;
        m_fAimingFSFXTimer = m_fAimingFSFXFadeOutTime;
        rxN.SetFSFXValue(m_uAimingFSFX, 0.0f, m_fAimingFSFXFadeOutTime);
    }
    else
    {
        // Back at 0, the next hit may start the effect again.
        m_eAimingFSFXState = 0;
        m_fAimingFSFXTimer = 0.0f;
    }
}

void ZT_Actor_DamageIndicationSystem::BeginAimingFSFX()
{
    m_eAimingFSFXState = 1;
    // The timer is as long as the fade, so the fade-out starts only once this has run its course.
    m_fAimingFSFXTimer = m_fAimingFSFXFadeInTime;
    ZT_HUD_GaugeNeighbours::Get().SetFSFXValue(m_uAimingFSFX, 1.0f, m_fAimingFSFXFadeInTime);
}

void ZT_Actor_DamageIndicationSystem::EndAimingDamageFSFX()
{
    m_eAimingFSFXState = 0;
    m_fAimingFSFXTimer = 0.0f;
    // A fade time of 0 makes this the abrupt end; the normal one has already faded to 0 in state
    // 2.
    ZT_HUD_GaugeNeighbours::Get().SetFSFXValue(m_uAimingFSFX, 0.0f, 0.0f);
}

void ZT_Actor_DamageIndicationSystem::Render()
{
    using namespace ZT_Actor_DamageIndicationSystem_Local;
    ZT_HUD_GaugeNeighbours& rxN = ZT_HUD_GaugeNeighbours::Get();
    float const fFrameTime = rxN.GetFrameTime();
    for (Indicator const& rxIndicator : m_axIndicators)
    {
        // The statics hold one indicator at a time and have to be set before each draw of the
        // widget.
        s_fDamageTimeline = rxIndicator.fDamage;
        s_fMegaDamageTimeline = rxIndicator.fMegaTimeline;
        s_fRotateTimeline = rxIndicator.fAngle;
        // Maps the sine from -1..1 to 0..1: an angle of 0 gives 0.5, 0.25 gives 1 and 0.75 gives
        // 0.
        s_fRotateTimelineOffset = (std::sin(rxIndicator.fAngle * kfTwoPi) + 1.0f) * 0.5f;
        rxN.RenderDamageIndicatorWidget(fFrameTime);
    }
}

// The statics outlive any one object, so values from an earlier Render would otherwise carry over.
void ZT_Actor_DamageIndicationSystem::Test_Reset()
{
    s_fDamageTimeline = s_fMegaDamageTimeline = s_fRotateTimeline = s_fRotateTimelineOffset = 0.0f;
}
