/*
 * Turns a blueprint's curves and durations into one shake and evaluates it for a camera: a small
 * extra rotation and the strengths of four rumble motors. SetParametersFromBlueprint has to come
 * before a Start overload, because the direction signs are drawn according to the flags. Update
 * then moves the elapsed time and the followed position on, while CalculateDistanceCurve, Apply
 * and their helpers are const and only read that state. The factor from CalculateDistanceCurve
 * goes into Apply, which multiplies it with m_fScale.
 */
#include "Tolva/Independent/Shakes/Tolva_Shake.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Shakes/Tolva_Shake_System.h"

#include <algorithm>
#include <cmath>

namespace Tolva_Shake_Local
{
namespace
{
// One yes-or-no blueprint parameter: the hash it is looked up by, the flag bit it sets, and the
// value taken when the blueprint lacks it.
struct ShakeFlagParameter
{
    unsigned int uHash;
    unsigned int uFlag;
    bool bDefault;
};
constexpr ShakeFlagParameter kaxShakeFlagParameters[] = {
    {0x9B06C0A3u, Tolva_Shake::kuFlagSourceCameraOnly, false}, {0xBBCEC559u, Tolva_Shake::kuFlagFullOnSourceCamera, false},
    {0xD7F1823Cu, Tolva_Shake::kuFlagLooping, false},          {0x1921E18Eu, Tolva_Shake::kuFlagKeepYSign, false},
    {0x4E081CCFu, Tolva_Shake::kuFlagKeepZSign, false},        {0x37134BECu, Tolva_Shake::kuFlagGameTime, true},
    {0x7A499832u, Tolva_Shake::kuFlagDuringCutscenes, false},
};

template <class T>
Tolva_Graph<T> const* ShakeGraph(Tolva_Blueprint const& rxBlueprint, unsigned int uParameter)
{
    // Hash 0 stands for no graph and gives null without a lookup, so users of a curve test for
    // null. The shake only points at the graph and never frees it; copies of the shake share it.
    unsigned int const uGraph = rxBlueprint.GetParameterAsHash(uParameter, 0);
    return uGraph ? Tolva_Blueprint_System::GetGraph<T>(Tolva_Shake::kuBlueprintType, uGraph) : nullptr;
}

float ShakeClamp01(float f) { return std::min(std::max(f, 0.0f), 1.0f); }

float DrawShakeSign()
{
    // Bit 1 of the draw decides: 6 (binary 110) gives +1, 5 (binary 101) gives -1.
    return (Tolva_Random::s_xSharedGenerator.Step() & 2u) != 0 ? 1.0f : -1.0f;
}
} // namespace
} // namespace Tolva_Shake_Local

void Tolva_Shake::SetParametersFromBlueprint(Tolva_Blueprint const* pxBlueprint)
{
    using namespace Tolva_Shake_Local;
    if (!pxBlueprint)
        return;
    Tolva_Blueprint const& b = *pxBlueprint;
    m_uBlueprintHash = b.GetHashID();
    m_fMaximumDistance = b.GetParameterAsFloat(0xC50717EBu, 0.0f);
    m_pxDistanceCurve = ShakeGraph<float>(b, 0xC7D1371Bu);
    m_pxRotationCurve = ShakeGraph<Tolva_Vector_3>(b, 0x9573C8FAu);
    m_pxFirstMotorCurve = ShakeGraph<float>(b, 0x40B1FD2Eu);
    m_pxSecondMotorCurve = ShakeGraph<Tolva_Vector_2>(b, 0xD596AFEFu);
    m_fRotationDuration = b.GetParameterAsFloat(0xF6FF363Du, 0.0f);
    m_fFirstMotorDuration = b.GetParameterAsFloat(0x25CFAB89u, 0.0f);
    m_fSecondMotorDuration = b.GetParameterAsFloat(0x1A191CA8u, 0.0f);
    m_pxFrequencyCurve = ShakeGraph<Tolva_Vector_3>(b, 0x4575B1D3u);
    m_uFlags = 0;
    for (ShakeFlagParameter const& rxFlag : kaxShakeFlagParameters)
        if (b.GetParameterAsBool(rxFlag.uHash, rxFlag.bDefault))
            m_uFlags |= rxFlag.uFlag;
    // The shake lasts as long as the longest of these: 2, 0.5 and 1 give 2, and the shorter parts
    // drop out on their own in Apply.
    m_fTotalDuration = std::max(m_fRotationDuration, std::max(m_fFirstMotorDuration, m_fSecondMotorDuration));
    Platform_SetParametersFromBlueprint(pxBlueprint);
}

void Tolva_Shake::Start(unsigned int uSourceGuid, int iIdentifier)
{
    m_uSourceGuid = uSourceGuid;
    m_iIdentifier = iIdentifier;
    m_iCameraIndex = Tolva_Shake_System::GetCameraIndex(uSourceGuid);
    m_xSourcePosition = Tolva_Vector_3();
    m_bGlobal = false;
    SetRandomStart();
    // Fetches the source's position at once, before the first frame; no time is added.
    Update(true);
}

void Tolva_Shake::Start(Tolva_Vector_3 const& rxPosition, int iIdentifier)
{
    m_uSourceGuid = kuNoSource;
    m_iIdentifier = iIdentifier;
    m_iCameraIndex = -1;
    m_bGlobal = false;
    m_xSourcePosition = rxPosition;
    SetRandomStart();
}

void Tolva_Shake::Start(int iIdentifier)
{
    m_uSourceGuid = kuNoSource;
    m_iIdentifier = iIdentifier;
    m_iCameraIndex = -1;
    m_fMaximumDistance = 0.0f;
    // This flag gives full strength everywhere: CalculateDistanceCurve tests it before the maximum
    // distance, where the 0 set above would mean out of reach.
    m_bGlobal = true;
    m_xSourcePosition = Tolva_Vector_3();
    SetRandomStart();
}

void Tolva_Shake::SetRandomStart()
{
    using Tolva_Shake_Local::DrawShakeSign;
    // The X sign is never drawn. A sign of -1 mirrors the swing about its axis.
    m_xDirectionSigns = Tolva_Vector_3(1.0f, 1.0f, 1.0f);
    if ((m_uFlags & kuFlagKeepYSign) == 0)
        m_xDirectionSigns.y = DrawShakeSign();
    if ((m_uFlags & kuFlagKeepZSign) == 0)
        m_xDirectionSigns.z = DrawShakeSign();
}

void Tolva_Shake::Update(bool bStarting)
{
    // A paused shake neither ages nor follows its source.
    if (m_bPaused && !bStarting)
        return;
    // The zero vector set by Start marks a position never found, which tells the two cases below
    // apart. A shake that goes on without its source takes kuNoSource, so StopShake with the old
    // guid no longer reaches it; its identifier still does.
    if (!m_bGlobal && m_uSourceGuid != kuNoSource && !Tolva_Shake_System::FindSourcePosition(m_uSourceGuid, m_xSourcePosition))
    {
        // The source has gone: shake on from where it was last seen, or end.
        if (m_xSourcePosition.MagnitudeSqd() != 0.0f)
            m_uSourceGuid = kuNoSource;
        else
            m_fElapsedTime = m_fTotalDuration;
    }
    if (!bStarting)
        m_fElapsedTime += (m_uFlags & kuFlagGameTime) != 0 ? Tolva_Timers::GetGameTime() : Tolva_Timers::GetFrameTime();
    // Subtracting keeps the overshoot, so the loop does not drift: with a total of 2, an elapsed
    // 2.03 becomes 0.03, not 0.
    if ((m_uFlags & kuFlagLooping) != 0 && m_fTotalDuration > 0.0f && m_fElapsedTime > m_fTotalDuration)
        m_fElapsedTime -= m_fTotalDuration;
}

bool Tolva_Shake::CalculateDistanceCurve(Tolva_Vector_3 const& rxCameraPosition, float& rfFactor) const
{
    // This looks at the currently selected camera, so the caller must have selected the one that
    // rxCameraPosition belongs to.
    if (((m_uFlags & kuFlagFullOnSourceCamera) != 0 && static_cast<int>(Tolva_Camera::GetCameraIndex()) == m_iCameraIndex) || m_bGlobal)
    {
        rfFactor = 1.0f;
        return true;
    }
    // Also keeps the division below from dividing by zero. rfFactor stays unwritten when the
    // answer is false.
    if (m_fMaximumDistance <= 0.0f)
        return false;
    float const fDistance = (rxCameraPosition - m_xSourcePosition).Magnitude();
    if (fDistance > m_fMaximumDistance)
        return false;
    float const fU = Tolva_Shake_Local::ShakeClamp01(fDistance / m_fMaximumDistance);
    // The curve is read at the share of the reach used up, 0 at the source and 1 at the edge.
    // Without a curve the fall-off is linear: distance 4 of 10 gives 0.6.
    rfFactor = m_pxDistanceCurve ? m_pxDistanceCurve->GetValueAtTime(fU) : 1.0f - fDistance / m_fMaximumDistance;
    return true;
}

void Tolva_Shake::ApplyRotation(Tolva_Matrix_3x3& rxOrientation, float fFactor) const
{
    // Without a frequency curve the rotation cannot be evaluated: none.
    float const fT = m_fElapsedTime;
    if (m_fRotationDuration <= 0.0f || !m_pxRotationCurve || !m_pxFrequencyCurve || fT > m_fRotationDuration)
        return;
    float const fU = Tolva_Shake_Local::ShakeClamp01(fT / m_fRotationDuration);
    Tolva_Vector_3 const xAmplitude = m_pxRotationCurve->GetValueAtTime(fU);
    Tolva_Vector_3 const xFrequency = m_pxFrequencyCurve->GetValueAtTime(fU);
    constexpr float kfTwoPi = 6.2831853f;
    float const fK = fFactor * m_fScale;
    // Each angle is a sine wave in radians. Amplitude 0.1, fK 0.5, frequency 2 and time 0.125 give
    // 0.1 * 0.5 * sin(2 pi * 0.25) = 0.05.
    float const fX = xAmplitude.x * fK * std::sin(kfTwoPi * xFrequency.x * fT) * m_xDirectionSigns.x;
    float const fY = xAmplitude.y * fK * std::sin(kfTwoPi * xFrequency.y * fT) * m_xDirectionSigns.y;
    float const fZ = xAmplitude.z * fK * std::sin(kfTwoPi * xFrequency.z * fT) * m_xDirectionSigns.z;
    float const sx = std::sin(fX), cx = std::cos(fX), sy = std::sin(fY), cy = std::cos(fY), sz = std::sin(fZ), cz = std::cos(fZ);
    // The product of the turns about Y, X and Z, in that order, written out; three zero angles
    // give the identity.
    Tolva_Matrix_3x3 const xRotation = Tolva_Matrix_3x3::FromRows({cy * cz + sx * sy * sz, sx * sy * cz - cy * sz, cx * sy}, {cx * sz, cx * cz, -sx},
                                                                  {sx * cy * sz - sy * cz, sy * sz + sx * cy * cz, cx * cy});
    rxOrientation = rxOrientation * xRotation;
}

float Tolva_Shake::GetStereoPan() const
{
    if (Tolva_Shake_System::IsSourceLocalPlayer(m_uSourceGuid))
        return 0.5f;
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    // The offset in the camera's own axes; its height is left out below. x 3 and z 4 have length 5
    // and give a pan of (0.6 + 1) / 2 = 0.8. Too close to tell a side, the pan is the centre.
    Tolva_Vector_3 const xLocal = (m_xSourcePosition - rxCamera.m_xPosition) * rxCamera.m_xOrientation;
    float const fLength = std::sqrt(xLocal.x * xLocal.x + xLocal.z * xLocal.z);
    return fLength > 0.1f ? (xLocal.x / fLength + 1.0f) * 0.5f : 0.5f;
}

void Tolva_Shake::ApplyTriggerMotors(float fFactor, float& rfMotor3, float& rfMotor4) const
{
    using Tolva_Shake_Local::ShakeClamp01;
    float const fT = m_fElapsedTime;
    if (m_fTriggerMotorDuration <= 0.0f || fT > m_fTriggerMotorDuration)
        return;
    float const fU = ShakeClamp01(fT / m_fTriggerMotorDuration);
    bool const bStereo = (m_uFlags & kuFlagStereoTriggers) != 0;
    if (m_pxLeftTriggerCurve)
    {
        float const fQ = m_pxLeftTriggerCurve->GetValueAtTime(fU) * fFactor * m_fScale;
        if (!bStereo)
            rfMotor3 = ShakeClamp01(rfMotor3 + fQ);
        else
        {
            float const fPan = GetStereoPan();
            float const fSquared = fPan * fPan;
            // The two shares add up to fQ before the clamps: a pan of 0.8 gives motor 3 0.36 of it
            // and motor 4 0.64.
            rfMotor3 = ShakeClamp01(rfMotor3 + fQ * (1.0f - fSquared));
            rfMotor4 = ShakeClamp01(rfMotor4 + fQ * fSquared);
        }
    }
    // In stereo the left curve has already fed both triggers.
    if (m_pxRightTriggerCurve && !bStereo)
        rfMotor4 = ShakeClamp01(rfMotor4 + m_pxRightTriggerCurve->GetValueAtTime(fU) * fFactor * m_fScale);
}

void Tolva_Shake::Apply(int iCamera, Tolva_Matrix_3x3& rxOrientation, float fFactor, float& rfMotor1, float& rfMotor2, float& rfMotor3,
                        float& rfMotor4) const
{
    using Tolva_Shake_Local::ShakeClamp01;
    if (m_bPaused)
        return;
    ApplyRotation(rxOrientation, fFactor);
    float const fT = m_fElapsedTime;
    float const fK = fFactor * m_fScale;
    if (m_fFirstMotorDuration > 0.0f && m_pxFirstMotorCurve && fT <= m_fFirstMotorDuration)
    {
        rfMotor1 += m_pxFirstMotorCurve->GetValueAtTime(ShakeClamp01(fT / m_fFirstMotorDuration)) * fK;
        rfMotor1 = ShakeClamp01(rfMotor1 * m_fFirstMotorScale);
    }
    if (m_fSecondMotorDuration > 0.0f && m_pxSecondMotorCurve && fT <= m_fSecondMotorDuration)
    {
        Tolva_Vector_2 const xValue = m_pxSecondMotorCurve->GetValueAtTime(ShakeClamp01(fT / m_fSecondMotorDuration));
        // On a motor that is only on or off, y is the threshold for x: with fK 1, (0.6, 0.4) adds
        // 0.6 and (0.3, 0.4) adds nothing.
        if (!Tolva_Shake_System::Platform_BinarySecondMotor(iCamera) || xValue.x * fK > xValue.y * fK)
            rfMotor2 += xValue.x * fK;
        rfMotor2 = ShakeClamp01(rfMotor2 * m_fSecondMotorScale);
    }
    ApplyTriggerMotors(fFactor, rfMotor3, rfMotor4);
}
