/*
 * Samples the root movement of one animation layer, as offset, velocity and turn rate, from the
 * one or two clips the layer is playing. Initialise must run first: it picks the controllers and
 * caches the skin, clips, times and durations that the getters then read. The getters take a clip
 * index and answer for that clip alone; the blend weight is stored here but not applied to their
 * results.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_MovementHelper.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"

#include <algorithm>
#include <cmath>

// Both pointers are kept, not copied, so the handler and the float must still exist when
// Initialise dereferences them.
Tolva_Animation_Layer_MovementHelper::Tolva_Animation_Layer_MovementHelper(Tolva_Animation_Layer_Handler const* pxHandler,
                                                                           float const* pfParametricTime)
    : m_pxHandler(pxHandler), m_pfParametricTime(pfParametricTime)
{
}

bool Tolva_Animation_Layer_MovementHelper::Initialise()
{
    m_bValid = m_bBlended = false;
    Tolva_Animation const* const pxAnimation = m_pxHandler ? m_pxHandler->GetAnimation() : nullptr;
    m_pxSkin = pxAnimation ? pxAnimation->GetSkin() : nullptr;
    if (!m_pxSkin)
        return false;
    Tolva_Animation_ControllerData const& rxControllers = pxAnimation->GetControllerData();
    Tolva_Animation_Layer_BlendAnimData const& rxBlend = m_pxHandler->GetPlaybackRecord().m_xBlend;
    Tolva_AnimationController_Animation const* apxControllers[2] = {nullptr, nullptr};
    // A blend needs both IDs to be non-zero; a pair such as {7, 0} falls through to the single
    // best controller.
    if (rxBlend.m_auControllerIDs[0] != 0 && rxBlend.m_auControllerIDs[1] != 0)
    {
        apxControllers[0] = rxControllers.FindControllerAnimation(rxBlend.m_auControllerIDs[0]);
        apxControllers[1] = rxControllers.FindControllerAnimation(rxBlend.m_auControllerIDs[1]);
        if (!apxControllers[0] || !apxControllers[1])
            return false;
        Tolva_AnimationBlend const* const pxBlend = apxControllers[0]->GetBlend();
        // The weight comes from the first controller's blend. A missing blend or a non-finite
        // weight gives an even 0.5.
        float const fWeight = pxBlend ? pxBlend->GetWeight() : 0.5f;
        m_fBlendWeight = std::isfinite(fWeight) ? std::clamp(fWeight, 0.0f, 1.0f) : 0.5f;
        m_bBlended = true;
    }
    else
    {
        apxControllers[0] = m_pxHandler->GetBestAnimController();
        if (!apxControllers[0])
            return false;
    }
    unsigned int const uCount = m_bBlended ? 2u : 1u;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        m_afTimes[u] = apxControllers[u]->GetParametricTimer();
        m_afDurations[u] = apxControllers[u]->GetDuration();
        m_apxClips[u] = Tolva_Animation_System::GetAnim(apxControllers[u]->GetClipHash());
    }
    // An external time replaces the controllers' own timers, putting both clips at the same phase.
    // The finite test comes first because clamp would let NaN through: 1.3 becomes 1, while NaN or
    // infinity becomes 0.
    if (m_pfParametricTime)
    {
        float const fTime = std::isfinite(*m_pfParametricTime) ? std::clamp(*m_pfParametricTime, 0.0f, 1.0f) : 0.0f;
        m_afTimes[0] = m_afTimes[1] = fTime;
    }
    // The return value says that controllers were found; m_bValid also requires a clip for each
    // one in use, so true can come with m_bValid false.
    m_bValid = m_apxClips[0] && (!m_bBlended || m_apxClips[1]);
    return true;
}

bool Tolva_Animation_Layer_MovementHelper::GetMoveOffset(unsigned int uIndex, Tolva_Vector_3& rxPosition, Tolva_Quat& rxRotation) const
{
    rxPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    rxRotation = Tolva_Quat();
    Tolva_Hierarchy_Anim const* const pxClip = uIndex < 2 ? m_apxClips[uIndex] : nullptr;
    if (!pxClip)
        return false;
    // The clip writes into local arrays, so a failed query leaves the outputs at the defaults set
    // above.
    float afPosition[3] = {0.0f, 0.0f, 0.0f};
    float afRotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (!pxClip->GetMovementOffset(m_pxSkin, m_afTimes[uIndex], afPosition, afRotation, false))
        return false;
    rxPosition = Tolva_Vector_3(afPosition[0], afPosition[1], afPosition[2]);
    rxRotation = Tolva_Quat(afRotation[0], afRotation[1], afRotation[2], afRotation[3]);
    return true;
}

bool Tolva_Animation_Layer_MovementHelper::GetVelocity(unsigned int uIndex, Tolva_Vector_3& rxVelocity) const
{
    rxVelocity = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    Tolva_Hierarchy_Anim const* const pxClip = uIndex < 2 ? m_apxClips[uIndex] : nullptr;
    return pxClip && pxClip->GetVelocity(m_pxSkin, m_afTimes[uIndex], m_afDurations[uIndex], &rxVelocity, false, false);
}

bool Tolva_Animation_Layer_MovementHelper::GetAngularVelocity(unsigned int uIndex, Tolva_Vector_3& rxAxis, float& rfRate) const
{
    rxAxis = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    rfRate = 0.0f;
    Tolva_Hierarchy_Anim const* const pxClip = uIndex < 2 ? m_apxClips[uIndex] : nullptr;
    return pxClip && pxClip->GetAngularVelocity(m_afTimes[uIndex], m_afDurations[uIndex], &rxAxis, &rfRate, false, false);
}

bool Tolva_Animation_Layer_MovementHelper::GetAngularVelocity(unsigned int uIndex, Tolva_Quat& rxRotation, float fTime) const
{
    rxRotation = Tolva_Quat();
    if (uIndex >= 2 || !m_apxClips[uIndex])
        return false;
    Tolva_Vector_3 xAxis;
    float fRate = 0.0f;
    if (!GetAngularVelocity(uIndex, xAxis, fRate))
        return false;
    // A quaternion holds half the turn angle. With a rate of 2 and fTime of 0.5 the angle is 1
    // radian, so the axis is scaled by sin(0.5), about 0.479, and w is about 0.878. The result has
    // unit length only if the axis does.
    float const fHalf = fRate * fTime * 0.5f;
    float const fSin = std::sin(fHalf);
    rxRotation = Tolva_Quat(xAxis.x * fSin, xAxis.y * fSin, xAxis.z * fSin, std::cos(fHalf));
    return true;
}
