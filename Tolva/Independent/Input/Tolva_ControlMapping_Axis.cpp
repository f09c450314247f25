/*
 * Turns a pair of keys into one signed value per frame. UpdateValue splits the input into a length
 * and a unit direction, shapes the length (threshold, dead zone, cap, power), then passes both
 * through Smooth and Accelerate; the sign travels only in the direction. The smoothed magnitude
 * and direction persist between frames, and the previous output magnitude decides whether the
 * activation threshold applies.
 */
#include "Tolva/Independent/Input/Tolva_ControlMapping_Axis.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Input/Tolva_ControlMap.h"
#include "Tolva/Independent/Input/Tolva_ControlMappingSetup.h"
#include "Tolva/Independent/Input/Tolva_Input.h"

#include <cmath>

namespace Tolva_ControlMapping_Axis_Local
{
namespace
{
constexpr float kfSnap = 0.01f;          // magnitudes this close to the target snap to it
constexpr float kfMinDirection = 0.01f;  // squared length below which a direction is no direction
constexpr float kfPi = 3.14159265358979f;

// Callers pass a time above 0. The result is a share of the remaining gap, so movement slows as it
// nears the target; the cap at 1 stops a long frame from overshooting. 0.02 s over 0.1 s closes a
// fifth of the gap.
float Rate(float fDeltaTime, float fTime)
{
    float const fRate = fDeltaTime / fTime;
    return fRate < 1.0f ? fRate : 1.0f;
}
}  // namespace
}  // namespace Tolva_ControlMapping_Axis_Local

Tolva_ControlMapping_Axis::Tolva_ControlMapping_Axis(Tolva_ControlMappingSetup const& rxSetup)
    : Tolva_ControlMapping(rxSetup.m_fScale), m_uPositiveKey(rxSetup.m_auKeys[0]), m_uNegativeKey(rxSetup.m_uSecondKey),
      m_bRadial(rxSetup.m_bRadial), m_fAngularSmoothingTime(rxSetup.m_fAngularSmoothingTime),
      m_pfAngularSmoothingTime(&m_fAngularSmoothingTime), m_fActivationThreshold(rxSetup.m_fActivationThreshold),
      m_fDeadZone(rxSetup.m_fLowerThreshold), m_fAccelerationThreshold(rxSetup.m_fAccelerationThreshold),
      m_fAccelerationTime(rxSetup.m_fAccelerationTime), m_uAccelerationCurve(rxSetup.m_uAccelerationCurve),
      m_fResponseTime(rxSetup.m_fResponseTime), m_fDecayTime(rxSetup.m_fDecayTime), m_fPower(rxSetup.m_fPower),
      m_pfResponseTime(&m_fResponseTime), m_pfDecayTime(&m_fDecayTime), m_pfPower(&m_fPower)
{
}

// The pointers are kept, not the values, so the caller's floats must outlive the mapping or be
// replaced through the setters.
Tolva_ControlMapping_Axis::Tolva_ControlMapping_Axis(unsigned int uPositiveKey, unsigned int uNegativeKey,
                                                     bool bRadial, float fScale, float const* pfResponseTime,
                                                     float const* pfDecayTime, float const* pfAngularSmoothingTime,
                                                     float const* pfPower)
    : Tolva_ControlMapping(fScale), m_uPositiveKey(uPositiveKey), m_uNegativeKey(uNegativeKey), m_bRadial(bRadial),
      m_pfAngularSmoothingTime(pfAngularSmoothingTime), m_pfResponseTime(pfResponseTime), m_pfDecayTime(pfDecayTime),
      m_pfPower(pfPower)
{
}

void Tolva_ControlMapping_Axis::SetResponseTime(float fTime)
{
    m_fResponseTime = fTime;
    m_pfResponseTime = &m_fResponseTime;
}

void Tolva_ControlMapping_Axis::SetDecayTime(float fTime)
{
    m_fDecayTime = fTime;
    m_pfDecayTime = &m_fDecayTime;
}

void Tolva_ControlMapping_Axis::UpdateValue(bool bActive, float& rfValue)
{
    SetArmed(bActive);
    if (!bActive && (m_uFlags & kuFlagKeepValue))
    {
        rfValue = m_fLastValue;
        return;
    }

    unsigned int const uController = GetControllerIndex();
    float const fDeltaTime = Tolva_Timers::GetFrameTime();
    float const fAxis = Tolva_Input::GetAxisValue(uController, m_uPositiveKey, m_uNegativeKey);
    float const fRelated = m_bRadial ? Tolva_Input::GetRelatedAxisValue(uController, m_uPositiveKey) : 0.0f;

    float fLength = std::sqrt(fAxis * fAxis + fRelated * fRelated);
    float fDirX = fAxis;
    float fDirY = fRelated;
    if (fLength > 0.0f)
    {
        fDirX /= fLength;
        fDirY /= fLength;
    }
    // The threshold only holds back an axis at rest. With 0.5, a push of 0.3 is ignored, but after
    // 0.6 has produced output, 0.3 still counts until the output returns to 0.
    if (fLength < m_fActivationThreshold && !(m_fOutputMagnitude > 0.0f))
        fLength = 0.0f;

    float fDeadZone = m_fDeadZone;
    if (!(m_uFlags & kuFlagIgnoreDeadZone))
    {
        float const fControllerDeadZone =
            Tolva_Input::GetDeadZoneForKey(uController, fDirX >= 0.0f ? m_uPositiveKey : m_uNegativeKey);
        if (fControllerDeadZone > fDeadZone)
            fDeadZone = fControllerDeadZone;
    }
    // A dead zone that leaves no range gives 0.
    float fMagnitude = NormaliseOutsideDeadZone(fLength, fDeadZone);
    if (!(fMagnitude > 0.0f))
        fMagnitude = 0.0f;
    float const fMax = Tolva_Input::GetMaxKeyValue(uController, m_uPositiveKey);
    if (fMagnitude > fMax)
        fMagnitude = fMax;
    // A zero direction is no reversal to Smooth, which then keeps its old direction while the
    // magnitude decays.
    if (fMagnitude == 0.0f)
        fDirX = fDirY = 0.0f;

    // The magnitude is never negative here, so a fractional power cannot yield NaN.
    if (m_pfPower && *m_pfPower != 1.0f)
        fMagnitude = std::pow(fMagnitude, *m_pfPower);

    float const fResponse = m_pfResponseTime ? *m_pfResponseTime : 0.0f;
    float const fDecay = m_pfDecayTime ? *m_pfDecayTime : 0.0f;
    // A negative decay alone does not turn smoothing on; it only borrows a response time that is
    // above 0.
    if (fResponse > 0.0f || fDecay > 0.0f)
    {
        Smooth(fMagnitude, fDirX, fDirY, fResponse, fDecay, fDeltaTime);
    }
    else
    {
        m_fMagnitude = fMagnitude;
        m_afDirection[0] = fDirX;
        m_afDirection[1] = fDirY;
    }

    // The boosted result stays out of m_fMagnitude, otherwise the curve would compound every
    // frame.
    m_fOutputMagnitude = Accelerate(m_fMagnitude, fDeltaTime);
    float const fValue = m_afDirection[0] * m_fOutputMagnitude;
    rfValue = fValue;
    m_fLastValue = fValue;
}

void Tolva_ControlMapping_Axis::Smooth(float fMagnitude, float fDirX, float fDirY, float fResponse, float fDecay,
                                       float fDeltaTime)
{
    using namespace Tolva_ControlMapping_Axis_Local;

    // Against the kept direction the magnitude runs down through zero.
    float fTarget = fMagnitude;
    // Example: kept 0.8 along (1, 0), input 0.5 along (-1, 0). The target becomes -0.5 on the kept
    // direction, and a rate of 0.25 moves the magnitude to 0.475. A negative target always takes
    // the response branch below, even while the magnitude is still falling to zero.
    if (fDirX * m_afDirection[0] + fDirY * m_afDirection[1] < 0.0f)
    {
        fTarget = -fMagnitude;
        fDirX = -fDirX;
        fDirY = -fDirY;
    }

    // A rate of 1 reaches the target at once: growth without a response time, or a fall with a
    // decay of exactly 0.
    float fRate = 1.0f;
    if ((fTarget > 0.0f && fTarget > m_fMagnitude) || (fTarget < 0.0f && fTarget < m_fMagnitude))
    {
        if (fResponse > 0.0f)
            fRate = Rate(fDeltaTime, fResponse);
    }
    else if (fDecay > 0.0f)
        fRate = Rate(fDeltaTime, fDecay);
    else if (fDecay < 0.0f && fResponse > 0.0f)
        fRate = Rate(fDeltaTime, fResponse);

    // Proportional steps alone would only creep towards the target, and a released axis needs to
    // reach 0 for the activation threshold to apply again.
    if (std::fabs(fTarget - m_fMagnitude) < kfSnap)
        m_fMagnitude = fTarget;
    else
        m_fMagnitude += (fTarget - m_fMagnitude) * fRate;

    float const fAngular = m_pfAngularSmoothingTime ? *m_pfAngularSmoothingTime : 0.0f;
    float const fKeptSq = m_afDirection[0] * m_afDirection[0] + m_afDirection[1] * m_afDirection[1];
    float const fDirSq = fDirX * fDirX + fDirY * fDirY;
    // With no usable input direction the kept one stays, so a released stick decays with its old
    // sign.
    if (fKeptSq < kfMinDirection || !(fAngular > 0.0f))
    {
        if (fDirSq > kfMinDirection)
        {
            m_afDirection[0] = fDirX;
            m_afDirection[1] = fDirY;
        }
    }
    else if (fDirSq > kfMinDirection)
    {
        // x goes first in atan2, which pairs with sin for x and cos for y below; change them
        // together.
        float const fFrom = std::atan2(m_afDirection[0], m_afDirection[1]);
        float const fTo = std::atan2(fDirX, fDirY);
        // Wrapping picks the shorter way round: from 3.0 to -3.0 radians the difference of -6.0
        // becomes about 0.28.
        float fDiff = std::fmod(fTo - fFrom, 2.0f * kfPi);
        if (fDiff < -kfPi)
            fDiff += 2.0f * kfPi;
        else if (fDiff >= kfPi)
            fDiff -= 2.0f * kfPi;
        float fT = Rate(fDeltaTime, fAngular);
        // The direction was flipped above, so turning away from it turns towards the real input.
        if (fTarget < 0.0f)
            fT = -fT;
        float const fAngle = std::fabs(fDiff) < kfSnap ? fTo : fFrom + fDiff * fT;
        m_afDirection[0] = std::sin(fAngle);
        m_afDirection[1] = std::cos(fAngle);
    }

    // Flipping both signs leaves their product unchanged and keeps the stored magnitude
    // non-negative for the next frame.
    if (m_fMagnitude < 0.0f)
    {
        m_fMagnitude = -m_fMagnitude;
        m_afDirection[0] = -m_afDirection[0];
        m_afDirection[1] = -m_afDirection[1];
    }
}

float Tolva_ControlMapping_Axis::Accelerate(float fMagnitude, float fDeltaTime)
{
    if (!(m_fAccelerationTime > 0.0f) || !m_uAccelerationCurve)
        return fMagnitude;
    if (!(fMagnitude > m_fAccelerationThreshold))
    {
        m_fAccelerationTimer = 0.0f;
        return fMagnitude;
    }
    // Time counts only while above the threshold; dropping to it restarts the curve. With an
    // acceleration time of 0.5 s, 0.25 s samples the curve at 0.5, and from 0.5 s on it stays at
    // 1.
    m_fAccelerationTimer += fDeltaTime;
    float fX = m_fAccelerationTimer / m_fAccelerationTime;
    if (fX > 1.0f)
        fX = 1.0f;
    Tolva_Graph<float> const* pxCurve =
        Tolva_Blueprint_System::GetGraph<float>(Tolva_ControlMap::kuMappingBlueprintType, m_uAccelerationCurve);
    return pxCurve ? fMagnitude * pxCurve->GetValueAtTime(fX) : fMagnitude;
}

void Tolva_ControlMapping_Axis::ResetValue_Internal(bool bClearArmed)
{
    if (bClearArmed)
        SetArmed(false);
    // This is the value a keep-value axis reports while inactive, so it reports 0 until an active
    // update.
    m_fLastValue = 0.0f;
}
