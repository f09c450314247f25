// ZT_SkinEffect's blueprint, particle part, triggers, states and per-frame
// updates.
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_SkinEffect.h"

#include <limits>

#include "Project/Tamber4/Game/Independent/SpecialFX/Pfx/ZT_PFX_SkinEffect.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

namespace ZT_SkinEffect_Transitions_Local
{
namespace
{
// A uniform draw between two blueprint values (either order).
float SkinEffectDrawBetween(float fFirst, float fSecond)
{
    // Linear blend from the first end by a unit draw: ends 0.2 and 0.6 with a draw of 0.5 give
    // 0.4, and swapping the ends gives 0.4 too. Equal ends return that value exactly but still
    // advance the shared generator.
    return fFirst + (fSecond - fFirst) * Tolva_Random::s_xSharedGenerator.GetUnitFloat();
}
} // namespace
} // namespace ZT_SkinEffect_Transitions_Local

// ---------------------------------------------------------------- creation

ZT_SkinEffect_Parameters ZT_SkinEffect::ReadParameters(Tolva_Blueprint const& rxBlueprint)
{
    using namespace ZT_SkinEffect_Transitions_Local;
    Tolva_Blueprint const& rx = rxBlueprint;
    // Most reads below pass the field's own default as the fallback, so a blueprint that lacks the
    // parameter leaves the field as constructed. The two thresholds and m_bFlagA have fallbacks
    // written out here instead.
    ZT_SkinEffect_Parameters x;
    x.m_fTextureScale = rx.GetParameterAsFloat(Tolva_GetHashID("Texture.Scale"), x.m_fTextureScale);
    x.m_fTransitionScale = rx.GetParameterAsFloat(Tolva_GetHashID("Transition.Scale"), x.m_fTransitionScale);
    x.m_fNoiseSpeed = rx.GetParameterAsFloat(kuParamNoiseSpeed, x.m_fNoiseSpeed);
    x.m_fTransitionTime = rx.GetParameterAsFloat(Tolva_GetHashID("Transition.Time"), x.m_fTransitionTime);
    // The threshold is drawn once per call and then kept in the parameters, so two effects made
    // from one blueprint can start their particles at different progress. With neither end in the
    // blueprint the result is exactly 0.5, and 0.75 for the stop threshold.
    x.m_fParticleStartThreshold =
        SkinEffectDrawBetween(rx.GetParameterAsFloat(kuParamParticleStartMin, 0.5f), rx.GetParameterAsFloat(kuParamParticleStartMax, 0.5f));
    x.m_fParticleStopThreshold =
        SkinEffectDrawBetween(rx.GetParameterAsFloat(kuParamParticleStopMin, 0.75f), rx.GetParameterAsFloat(kuParamParticleStopMax, 0.75f));
    for (int i = 0; i < 3; ++i)
        x.m_afRendererValues[i] = rx.GetParameterAsFloat(kuParamRendererValues[i], x.m_afRendererValues[i]);
    x.m_iTransitionType = rx.GetParameterAsInt(Tolva_GetHashID("Transition.Type"), x.m_iTransitionType);
    x.m_iDistortionType = rx.GetParameterAsInt(Tolva_GetHashID("Distortion.Type"), x.m_iDistortionType);
    // The blueprint holds the opposite of the field: a missing parameter reads as true and leaves
    // the flag false.
    x.m_bFlagA = !rx.GetParameterAsBool(kuParamNotFlagA, true);
    x.m_bFlagB = rx.GetParameterAsBool(kuParamFlagB, x.m_bFlagB);
    x.m_bFlagC = rx.GetParameterAsBool(kuParamFlagC, x.m_bFlagC);
    x.m_bLoop = rx.GetParameterAsBool(kuParamLoop, x.m_bLoop);
    x.m_bFlagE = rx.GetParameterAsBool(kuParamFlagE, x.m_bFlagE);
    x.m_uTextureHash = rx.GetParameterAsHash(Tolva_GetHashID("Texture"), x.m_uTextureHash);
    for (int i = 0; i < 3; ++i)
        x.m_afPlaneNormal[i] = rx.GetParameterAsFloat(kuParamPlaneNormal[i], x.m_afPlaneNormal[i]);
    x.m_fPlaneOffset = rx.GetParameterAsFloat(kuParamPlaneOffset, x.m_fPlaneOffset);
    x.m_uPFXTemplateHash = rx.GetParameterAsHash(Tolva_GetHashID("PFX"), x.m_uPFXTemplateHash);
    x.m_fParticleBoneVolume = rx.GetParameterAsFloat(kuParamParticleBoneVolume, x.m_fParticleBoneVolume);
    return x;
}

// Returns null when either pointer is missing, so callers must test the result. The particle part
// is set up only after construction, because SetupPFXEffect works on the finished object's handle,
// parameters and animation.
std::unique_ptr<ZT_SkinEffect> ZT_SkinEffect::CreateFromBlueprint(Tolva_Blueprint const* pxBlueprint, Tolva_Animation* pxAnimation)
{
    if (!pxAnimation || !pxBlueprint)
        return nullptr;
    auto pxEffect = std::make_unique<ZT_SkinEffect>(pxAnimation, pxBlueprint->GetHashID(), ReadParameters(*pxBlueprint));
    pxEffect->SetupPFXEffect();
    return pxEffect;
}

void ZT_SkinEffect::SetupPFXEffect()
{
    // The particle effect must already exist under m_uPFXHandle; this method only fits it out.
    // Without one the skin effect carries on with no particles.
    ZT_PFX_SkinEffect* const pxParticles = GetPFXEffect();
    if (!pxParticles)
        return;
    Tolva_PFX_Effect_Template const* const pxTemplate =
        Tolva_PFX_EffectTemplateStorage::GetTemplateByHash(m_xParameters.m_uPFXTemplateHash, true);
    pxParticles->AddPFXEffectTemplate(pxTemplate, m_xParameters.m_fParticleBoneVolume);
    pxParticles->UpdatePosition(m_pxAnimation);
    // Left dormant, the particles wait until SetState or one of the step methods plays them.
    pxParticles->SetState(Tolva_PFX_Effect::STATE_DORMANT);
}

ZT_PFX_SkinEffect* ZT_SkinEffect::GetPFXEffect() const
{
    // A handle from before a particle-system reset may name another kind of effect.
    return dynamic_cast<ZT_PFX_SkinEffect*>(Tolva_PFX_System::GetEffect(m_uPFXHandle));
}

// Does nothing when the handle no longer leads to a skin particle effect, so callers need no test
// of their own.
void ZT_SkinEffect::SetParticleState(uint32_t uState) const
{
    if (ZT_PFX_SkinEffect* const pxParticles = GetPFXEffect())
        pxParticles->SetState(uState);
}

// ---------------------------------------------------------------- states

void ZT_SkinEffect::SetState(ZT_SKIN_EFFECT_STATE eState)
{
    // The particle change depends on the state being left, so the old state is read first and
    // m_eState is written last. Only type 3 plays or stops particles here; for animated types
    // StepForward and StepReverse do it from the progress. Type 3 going from OFF to FORWARD plays,
    // while FORWARD to FORWARD leaves the particles alone.
    ZT_SKIN_EFFECT_STATE const ePrevious = m_eState;
    bool const bStatic = m_xParameters.m_iTransitionType == 3;
    if (eState == ZT_SKIN_EFFECT_STATE_COMPLETE || eState == ZT_SKIN_EFFECT_STATE_OFF)
        SetParticleState(Tolva_PFX_Effect::STATE_DORMANT);
    else if (eState == ZT_SKIN_EFFECT_STATE_REVERSE && bStatic &&
             (ePrevious == ZT_SKIN_EFFECT_STATE_COMPLETE || ePrevious == ZT_SKIN_EFFECT_STATE_FORWARD))
        SetParticleState(Tolva_PFX_Effect::STATE_STOPPING);
    else if (eState == ZT_SKIN_EFFECT_STATE_FORWARD && bStatic &&
             (ePrevious == ZT_SKIN_EFFECT_STATE_OFF || ePrevious == ZT_SKIN_EFFECT_STATE_REVERSE))
        SetParticleState(Tolva_PFX_Effect::STATE_PLAYING);
    m_eState = eState;
}

bool ZT_SkinEffect::Trigger(float fSpeed, bool bWithParticles)
{
    switch (m_eState)
    {
    // Only a start from OFF draws a new variation. Turning round in the middle of a reverse keeps
    // the variation and the progress, so the look does not jump.
    case ZT_SKIN_EFFECT_STATE_OFF:
        m_uVariation = Tolva_Random::s_xSharedGenerator.GetIntBelow(kuVariations);
        [[fallthrough]];
    case ZT_SKIN_EFFECT_STATE_REVERSE:
        SetState(ZT_SKIN_EFFECT_STATE_FORWARD);
        UpdateTransition();
        m_fSpeed = fSpeed;
        m_bWithParticles = bWithParticles;
        return true;
    // Already there or on the way: the request counts as met, but the new speed and particle
    // choice are ignored.
    case ZT_SKIN_EFFECT_STATE_COMPLETE:
    case ZT_SKIN_EFFECT_STATE_FORWARD:
        return true;
    }
    return false;
}

// Mirror of Trigger: a new variation is drawn only from COMPLETE, and a forward run in progress
// turns round at its present progress.
bool ZT_SkinEffect::TriggerReverse(float fSpeed, bool bWithParticles)
{
    switch (m_eState)
    {
    case ZT_SKIN_EFFECT_STATE_COMPLETE:
        m_uVariation = Tolva_Random::s_xSharedGenerator.GetIntBelow(kuVariations);
        [[fallthrough]];
    case ZT_SKIN_EFFECT_STATE_FORWARD:
        SetState(ZT_SKIN_EFFECT_STATE_REVERSE);
        UpdateTransition();
        m_fSpeed = fSpeed;
        m_bWithParticles = bWithParticles;
        return true;
    case ZT_SKIN_EFFECT_STATE_OFF:
    case ZT_SKIN_EFFECT_STATE_REVERSE:
        return true;
    }
    return false;
}

bool ZT_SkinEffect::Reset()
{
    // Ends a running transition by state alone; m_fProgress is brought to 1 or 0 by the next
    // UpdateAnimated. Returns false when nothing was running.
    if (m_eState == ZT_SKIN_EFFECT_STATE_FORWARD)
        SetState(ZT_SKIN_EFFECT_STATE_COMPLETE);
    else if (m_eState == ZT_SKIN_EFFECT_STATE_REVERSE)
        SetState(ZT_SKIN_EFFECT_STATE_OFF);
    else
        return false;
    return true;
}

// ---------------------------------------------------------------- updates

void ZT_SkinEffect::StepForward(float fStep)
{
    if (m_fProgress < 1.0f)
    {
        m_fProgress += fStep;
        if (ZT_PFX_SkinEffect* const pxParticles = GetPFXEffect())
        {
            // The stop test comes first and wins. With thresholds 0.5 and 0.75, progress 0.6 plays
            // and 0.8 stops, while 0.4 leaves the particles as they are. If the drawn start is not
            // below the stop, they never play on the way forward.
            if (!m_bWithParticles || m_fProgress > m_xParameters.m_fParticleStopThreshold)
                pxParticles->SetState(Tolva_PFX_Effect::STATE_STOPPING);
            else if (m_fProgress > m_xParameters.m_fParticleStartThreshold)
                pxParticles->SetState(Tolva_PFX_Effect::STATE_PLAYING);
        }
    }
    // Tested outside the block above so that a progress already at 1 still completes. A looping
    // effect drops any overshoot, restarts at 0 and stays in FORWARD.
    if (m_fProgress >= 1.0f)
    {
        if (m_xParameters.m_bLoop)
            m_fProgress = 0.0f;
        else
        {
            SetState(ZT_SKIN_EFFECT_STATE_COMPLETE);
            m_fProgress = 1.0f;
        }
    }
    UpdateTransition();
}

void ZT_SkinEffect::StepReverse(float fStep)
{
    if (m_fProgress > 0.0f)
    {
        m_fProgress -= fStep;
        if (ZT_PFX_SkinEffect* const pxParticles = GetPFXEffect())
        {
            // The thresholds swap roles on the way down: with 0.5 and 0.75, progress 0.7 plays and
            // 0.4 stops.
            if (!m_bWithParticles || m_fProgress < m_xParameters.m_fParticleStartThreshold)
                pxParticles->SetState(Tolva_PFX_Effect::STATE_STOPPING);
            else if (m_fProgress < m_xParameters.m_fParticleStopThreshold)
                pxParticles->SetState(Tolva_PFX_Effect::STATE_PLAYING);
        }
    }
    if (m_fProgress <= 0.0f)
    {
        SetState(ZT_SKIN_EFFECT_STATE_OFF);
        m_fProgress = 0.0f;
        return;
    }
    UpdateTransition();
}

bool ZT_SkinEffect::UpdateAnimated()
{
    if (!m_pxAnimation)
        return false;
    // A transition time of 0 (or less) would make a paused frame's step
    // 0 x infinity, a progress that never arrives: it completes at once.
    float const fTime = m_xParameters.m_fTransitionTime;
    // The factor 0.5 makes a full run last twice the transition time at speed 1. With a time of 2
    // and a game time step of 0.1, each update adds 0.1 * 0.25 = 0.025, so 40 updates go from 0 to
    // 1.
    float const fStep = fTime > 0.0f ? Tolva_Timers::GetGameTime() * (0.5f / fTime) * m_fSpeed
                                     : std::numeric_limits<float>::infinity();
    switch (m_eState)
    {
    // The settled states rewrite the progress on each update, which is what brings it into line
    // after Reset.
    case ZT_SKIN_EFFECT_STATE_COMPLETE:
        m_fProgress = 1.0f;
        UpdateTransition();
        break;
    case ZT_SKIN_EFFECT_STATE_OFF:
        m_fProgress = 0.0f;
        break;
    case ZT_SKIN_EFFECT_STATE_FORWARD:
        StepForward(fStep);
        break;
    case ZT_SKIN_EFFECT_STATE_REVERSE:
        StepReverse(fStep);
        break;
    }
    return IsEffected();
}

bool ZT_SkinEffect::UpdateForType()
{
    int32_t const iType = m_xParameters.m_iTransitionType;
    // Types 2 and 3 take their state from elsewhere and never step m_fProgress; any other value
    // runs on the timer.
    return iType == 2 || iType == 3 ? UpdateStatic() : UpdateAnimated();
}

void ZT_SkinEffect::ResetToOff()
{
    SetState(ZT_SKIN_EFFECT_STATE_OFF);
    m_fProgress = 0.0f;
    UpdateTransition();
}

bool ZT_SkinEffect::UpdateStatic()
{
    if (m_xParameters.m_iTransitionType == 2)
    {
        // Type 2 works its state out afresh on each update, starting from FORWARD and then
        // correcting it. SetState plays no particles for this type, so the passing FORWARD does
        // not start any.
        SetState(ZT_SKIN_EFFECT_STATE_FORWARD);
        if (!IsEffected())
            SetState(ZT_SKIN_EFFECT_STATE_OFF);
        else if (IsCompletelyEffected())
            SetState(ZT_SKIN_EFFECT_STATE_COMPLETE);
    }
    else if (m_xParameters.m_iTransitionType == 3)
    {
        // Type 3 goes off once its particles have passed STOPPING, which relies on the numeric
        // order of the particle states. With no particle effect the state stays as it is.
        if (ZT_PFX_SkinEffect const* const pxParticles = GetPFXEffect())
            if (pxParticles->GetState() > Tolva_PFX_Effect::STATE_STOPPING)
                SetState(ZT_SKIN_EFFECT_STATE_OFF);
    }
    return IsEffected();
}
