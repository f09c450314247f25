/*
 * Works out, once per audio update, how loud one sound is in the speaker slots and which pitch and
 * filter values go with it, from where it lies relative to listener 0. Update drives the work: it
 * measures the listener into a ListenerFrame, turns distance into attenuation, pans by angle or
 * feeds the speakers directly, then brings doppler, occlusion, filter and reverb up to date. The
 * results stay in members that the getters read. PreUpdate has to run before the voices of an
 * update, because doppler takes the listener's movement from the two static positions it stores.
 */
#include "Tolva/Independent/Sound/Tolva_Audio_Voice.h"

#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Graph.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"

#include <algorithm>
#include <cmath>

namespace Tolva_Audio_Voice_Local
{
namespace
{
// A fraction of the way from the inner to the outer range (relative distance 0 to 1), not a length
// in world units.
constexpr float kfNearFieldRange = 0.1f;

// Folds three cases into one null: the kuNoListener mark, a listener that does not exist and one
// that is not active. Callers need a single pointer test.
Tolva_Audio_Listener const* ActiveListener(unsigned int uListener)
{
    if (uListener == Tolva_Audio_Voice::kuNoListener)
        return nullptr;
    Tolva_Audio_Listener const* pxListener = Tolva_Audio_System::GetListener(int(uListener));
    return pxListener && pxListener->IsActive() ? pxListener : nullptr;
}
}  // namespace
}  // namespace Tolva_Audio_Voice_Local

Tolva_Audio_Voice::Tolva_Audio_Voice() = default;
Tolva_Audio_Voice::~Tolva_Audio_Voice() = default;

bool Tolva_Audio_Voice::IsBinaural(bool bDefault) const
{
    // With bDefault false this base version answers false, so the IsBinaural(false) tests below
    // succeed only for a subclass that overrides it.
    return m_uPanningMode == 0 && bDefault;
}

void Tolva_Audio_Voice::SetPos(Tolva_Vector_3 const& xPosition)
{
    if (std::isnan(xPosition.x) || std::isnan(xPosition.y) || std::isnan(xPosition.z))
        return;
    Tolva_Vector_3 const xOld = m_xPosition;
    // Old minus new, so it points backwards along the movement; UpdateDopplerFactor relies on this
    // sign.
    m_xDisplacement = xOld - xPosition;
    // A jump of more than 10 units, or a move away from the exact origin (where a new voice
    // starts), counts as placement and not as movement. Otherwise the first SetPos would cause a
    // doppler swing.
    if (m_xDisplacement.Magnitude() > 10.0f || xOld == Tolva_Vector_3())
        m_xDisplacement = Tolva_Vector_3();
    m_xPosition = xPosition;
    m_bPositionSetThisUpdate = true;
}

void Tolva_Audio_Voice::SetRadii(float fInner, float fOuter)
{
    m_fInnerRadius = fInner;
    m_fOuterRadius = fOuter;
    // Shape codes used throughout: 0 has no extent, 1 is a sphere with two radii, 2 is an oriented
    // box.
    m_uShape = 1;
}

void Tolva_Audio_Voice::SetCuboid(Tolva_Vector_3 const& xInner, Tolva_Vector_3 const& xOuter,
                                  Tolva_Quat const& xOrientation)
{
    m_xInnerExtents = xInner;
    m_xOuterExtents = xOuter;
    // Negating w alone gives the negative of the conjugate, and a quaternion and its negative are
    // the same rotation. For a unit quaternion this is therefore the inverse, taking world
    // directions into the box's frame.
    m_xInverseOrientation = Tolva_Quat(xOrientation.x, xOrientation.y, xOrientation.z, -xOrientation.w);
    m_uShape = 2;
}

void Tolva_Audio_Voice::GetNearestPointOnCuboidVolume(Tolva_Vector_3 const& xPoint, Tolva_Vector_3& rxNearest) const
{
    // Clamps in the box's frame, then turns the result back to world space. With inner
    // half-extents (2, 1, 1), a local point (5, 0, 0) becomes (2, 0, 0). The absolute values keep
    // clamp's lower bound below its upper one when an extent is negative.
    Tolva_Vector_3 xLocal = m_xInverseOrientation.Rotate(xPoint - m_xPosition);
    for (int i = 0; i < 3; ++i)
        xLocal[i] = std::clamp(xLocal[i], -std::fabs(m_xInnerExtents[i]), std::fabs(m_xInnerExtents[i]));
    rxNearest = m_xPosition + m_xInverseOrientation.RotateByInverse(xLocal);
}

void Tolva_Audio_Voice::SetRearFill(float fFill)
{
    if (!IsPlaying())
        m_fRearFill = fFill;
}

void Tolva_Audio_Voice::SetUsingDoppler(bool bUsing)
{
    if (!IsPlaying())
        m_bDoppler = bUsing;
}

void Tolva_Audio_Voice::SetUsingDistanceFiltering(bool bUsing)
{
    if (!IsPlaying())
        m_bDistanceFiltering = bUsing;
}

void Tolva_Audio_Voice::MeasureListener(ListenerFrame& rxFrame) const
{
    // Clearing the frame also drops the cached angle. With no active listener m_pxListener stays
    // null, and users of the frame must test it before relying on the other fields.
    rxFrame = ListenerFrame();
    rxFrame.m_pxListener = Tolva_Audio_Voice_Local::ActiveListener(0);
    if (!rxFrame.m_pxListener)
        return;
    rxFrame.m_xTo = m_xPosition - rxFrame.m_pxListener->GetPosition();
    rxFrame.m_fDistanceSqd = rxFrame.m_xTo.MagnitudeSqd();
    rxFrame.m_fDistance = __builtin_sqrtf(rxFrame.m_fDistanceSqd);
}

float Tolva_Audio_Voice::ListenerAngle(ListenerFrame& rxFrame) const
{
    // Computed on first use and kept in the frame, so the rear filter and the panning share one
    // atan2. The frame's listener must not be null here.
    if (!rxFrame.m_bHasAngle)
    {
        Tolva_Matrix_3x3 const& rxAxes = rxFrame.m_pxListener->GetOrientation();
        float const fRight = rxFrame.m_xTo.Dot(rxAxes.GetColumn(0));
        float const fForward = rxFrame.m_xTo.Dot(rxAxes.GetColumn(2));
        // Column 0 is the listener's right and column 2 its forward: a sound directly right gives
        // about 1.571, one behind about 3.142 in size. Height is ignored, and a sound exactly
        // above, below or at the listener counts as ahead.
        rxFrame.m_fAngle = (fRight == 0.0f && fForward == 0.0f) ? 0.0f : std::atan2(fRight, fForward);
        rxFrame.m_bHasAngle = true;
    }
    return rxFrame.m_fAngle;
}

float Tolva_Audio_Voice::RelativeDistance(ListenerFrame const& rxFrame, unsigned int& ruListener) const
{
    ruListener = rxFrame.m_pxListener && rxFrame.m_fDistanceSqd < 1e30f ? 0u : kuNoListener;
    // Only the sphere can use the distance already in the frame; the other shapes go through the
    // general method, which looks the listener up again.
    if (m_uShape != 1)
        return GetRelativeSoundDistanceFromInner(nullptr);
    if (ruListener == kuNoListener)
        return 0.0f;
    float const fDistance = rxFrame.m_fDistance;
    if (fDistance > m_fOuterRadius)
        return 1.0f;
    if (fDistance <= m_fInnerRadius)
        return 0.0f;
    // Reached only when the distance is above the inner and not above the outer radius, so the
    // divisor is positive. Radii 2 and 30 with a distance of 16 give 14 / 28 = 0.5.
    return (fDistance - m_fInnerRadius) / (m_fOuterRadius - m_fInnerRadius);
}

float Tolva_Audio_Voice::GetDistanceFilterFactor() const
{
    ListenerFrame xFrame;
    if (m_bPositional)
        MeasureListener(xFrame);
    return DistanceFilterFactor(xFrame);
}

float Tolva_Audio_Voice::DistanceFilterFactor(ListenerFrame const& rxFrame) const
{
    if (!m_bPositional || !rxFrame.m_pxListener)
        return 0.0f;
    float const fDistance = rxFrame.m_fDistance;
    if (fDistance <= m_fDistanceFilterMin)
        return 0.0f;
    if (fDistance > m_fDistanceFilterMax)
        return 1.0f;
    // The two tests above leave a positive divisor here. With the default range of 50 to 150, a
    // distance of 75 gives 0.25.
    return (fDistance - m_fDistanceFilterMin) / (m_fDistanceFilterMax - m_fDistanceFilterMin);
}

bool Tolva_Audio_Voice::GetEnvFilterParameters(float& rfF, float& rfQ, float& rfA, float& rfE) const
{
    rfF = m_afFilter[0];
    rfQ = m_afFilter[1];
    // The array holds E before A, while the parameters take A before E; keep the indices crossed
    // like this.
    rfE = m_afFilter[2];
    rfA = m_afFilter[3];
    return rfA > 0.01f;
}

void Tolva_Audio_Voice::UpdateRearLowpassFactor(float fRelativeDistance)
{
    ListenerFrame xFrame;
    MeasureListener(xFrame);
    UpdateRearLowpassFactor(fRelativeDistance, xFrame);
}

void Tolva_Audio_Voice::UpdateRearLowpassFactor(float fRelativeDistance, ListenerFrame& rxFrame)
{
    int const iSpeakers = Tolva_Audio_System::GetNumActiveSpeakers();
    // Rear filtering stands in for rear speakers, so it applies to layouts of one or two. On this
    // return the previous factor is kept, not cleared.
    if (!m_bPositional || iSpeakers < 1 || iSpeakers > 2 || IsBinaural(false) || !rxFrame.m_pxListener)
        return;
    float const fAngle = ListenerAngle(rxFrame);
    // Nothing happens up to 0.4 of a half turn (72 degrees); from there the factor climbs to 1
    // directly behind. At 90 degrees it is (0.5 - 0.4) x 1.667, about 0.17.
    float const fU = std::fabs(fAngle) / 3.14159f - 0.4f;
    float const fFactor = fU > 0.0f ? fU * 1.6666666f : 0.0f;
    // Close to the sound the factor is capped by the relative distance: at 0.05 it cannot pass
    // 0.5. A sound crossing over the listener thus does not switch abruptly from clear to muffled.
    m_fRearLowpassFactor = std::min(fFactor, std::min(fRelativeDistance / Tolva_Audio_Voice_Local::kfNearFieldRange, 1.0f));
}

void Tolva_Audio_Voice::UpdateFilterParams(bool bSnap)
{
    UpdateFilterParams(bSnap, m_bDistanceFiltering ? GetDistanceFilterFactor() : 0.0f);
}

void Tolva_Audio_Voice::UpdateFilterParams(bool bSnap, float fDistance)
{
    // When nothing filters, the targets below keep F and Q as they are and only take E to 1 and A
    // to 0, so the filter fades out without sweeping its frequency.
    float const fRear = GetRearLowpassFactor();
    // F, Q, E, A targets.
    float afTarget[4] = {m_afFilter[0], m_afFilter[1], 1.0f, 0.0f};
    // Occlusion takes precedence over the distance and rear filters. The second condition keeps
    // this branch running after the line clears, until the smoothed value has ramped back to 0.
    if (m_bOccluded || m_fSmoothedOcclusion > 0.0f)
    {
        float const fTarget = m_bOccluded ? OcclusionModifier() * m_fOcclusionScale : 0.0f;
        // A negative value means no occlusion has been applied yet, so a voice that is first found
        // blocked takes the full target without a ramp.
        if (m_fSmoothedOcclusion < 0.0f)
            m_fSmoothedOcclusion = fTarget;
        else
        {
            // At most 0.75 per second: at 30 updates a second a step is 0.025, so going from 0 to
            // 0.5 takes 20 updates.
            float const fStep = 0.75f * Tolva_Timers::GetActualFrameTime();
            m_fSmoothedOcclusion += std::clamp(fTarget - m_fSmoothedOcclusion, -fStep, fStep);
        }
        float const fA = (fDistance + m_fSmoothedOcclusion) * 10.0f;
        afTarget[0] = 234.0f;
        afTarget[1] = 1.0f;
        afTarget[3] = fA;
        // E grows with A from 1 to 4 and stops at A = 8. A distance factor of 0.2 with an
        // occlusion of 0.3 gives A = 5 and E = 1 + 3 x 5 / 8 = 2.875.
        afTarget[2] = 1.0f + 3.0f * std::min(std::max(fA, 0.0f) / 8.0f, 1.0f);
    }
    else if (fDistance > 0.0f || fRear > 0.0f)
    {
        // Distance wins over the rear factor when both are set. A distance factor of 0.5 gives A =
        // 2, while a full rear factor gives only 0.4.
        float const fA = fDistance > 0.0f ? fDistance * fDistance * 8.0f : fRear * 0.4f;
        afTarget[0] = fDistance > 0.0f ? 30.0f : 1010.0f;
        afTarget[1] = fDistance > 0.0f ? 2.2f : 0.4f;
        afTarget[3] = fA;
        afTarget[2] = 1.0f + 3.0f * std::min(std::max(fA, 0.0f) / 8.0f, 1.0f);
    }
    // Moves each value a share of the way to its target: about 0.13 at 30 updates a second, all of
    // it once a frame lasts 0.25 s. A frame time of 0 leaves the filter alone unless bSnap is set.
    float const fK = 4.0f * Tolva_Timers::GetActualFrameTime();
    for (int i = 0; i < 4; ++i)
    {
        if (bSnap || fK >= 1.0f)
            m_afFilter[i] = afTarget[i];
        else if (fK > 0.0f)
            m_afFilter[i] = m_afFilter[i] * (1.0f - fK) + afTarget[i] * fK;
    }
}

void Tolva_Audio_Voice::PreUpdate()
{
    s_iTicksSpentOnOcclusion = 0;
    // The old current position becomes the previous one before the new one is read. Without a
    // listener both stay equal, which doppler sees as no movement.
    s_axListenerPosition[0] = s_axListenerPosition[1];
    if (Tolva_Audio_Listener const* pxListener = Tolva_Audio_System::GetListener(0))
        s_axListenerPosition[1] = pxListener->GetPosition();
    if ((s_axListenerPosition[1] - s_axListenerPosition[0]).Magnitude() > 10.0f)
        s_axListenerPosition[0] = s_axListenerPosition[1];
}

void Tolva_Audio_Voice::UpdateDopplerFactor()
{
    if (!m_bPositional || !m_bDoppler)
        return;
    // Measures from the stored position and not from the listener itself, so it also works when no
    // listener is active.
    Tolva_Vector_3 const xTo = m_xPosition - s_axListenerPosition[1];
    UpdateDopplerFactor(xTo, xTo.Magnitude());
}

void Tolva_Audio_Voice::UpdateDopplerFactor(ListenerFrame const& rxFrame)
{
    if (!m_bPositional || !m_bDoppler)
        return;
    // The update's offset serves when the listener stands where the update
    // began with it (it always does within an update).
    Tolva_Vector_3 const& rxAt = s_axListenerPosition[1];
    // An exact comparison is intended: the offset in the frame is valid here only if it was taken
    // from the very position that the listener's movement is measured to.
    if (!rxFrame.m_pxListener || rxFrame.m_pxListener->GetPosition().x != rxAt.x ||
        rxFrame.m_pxListener->GetPosition().y != rxAt.y || rxFrame.m_pxListener->GetPosition().z != rxAt.z)
    {
        UpdateDopplerFactor();
        return;
    }
    UpdateDopplerFactor(rxFrame.m_xTo, rxFrame.m_fDistance);
}

void Tolva_Audio_Voice::UpdateDopplerFactor(Tolva_Vector_3 const& xTo, float fLength)
{
    // Points from the listener to the voice; a voice exactly on the listener has no direction and
    // gets a zero vector, so both speeds below become 0.
    Tolva_Vector_3 const xUnit = fLength > 0.0f ? xTo / fLength : Tolva_Vector_3();
    // Positive when the listener moves towards the voice. Like the voice's speed, it is in units
    // per update, not per second.
    float const fListenerSpeed = xUnit.Dot(s_axListenerPosition[1] - s_axListenerPosition[0]);
    // The displacement is the previous position minus the new one.
    float const fVoiceSpeed = m_xDisplacement.Dot(xUnit);
    // 500 units a second, converted to units per update and slowed with game time. At 50 updates a
    // second and normal time scale it is 10.
    float const fSoundSpeed = Tolva_Timers::IsSystemPaused() || Tolva_Timers::GetActualFrameRate() <= 0.0f
                                  ? 0.0f
                                  : 500.0f / Tolva_Timers::GetActualFrameRate() * Tolva_Timers::GetGameTimeScale();
    float fTarget = m_fDopplerFactor;
    float const fDenominator = fSoundSpeed - fVoiceSpeed;
    // With a sound speed of 10, a voice approaching by 2 gives 10 / 8 = 1.25, and a listener
    // approaching a still voice by 2 gives 12 / 10 = 1.2. A voice approaching at the speed of
    // sound or faster has no usable ratio, so the current factor stays.
    if (fDenominator > 0.0f)
    {
        fTarget = (fSoundSpeed + fListenerSpeed) / fDenominator;
        // Ratios within one percent of 1 become exactly 1, so slight movement does not detune the
        // sound.
        if (fTarget >= 0.99f && fTarget <= 1.01f)
            fTarget = 1.0f;
    }
    float const fK = 4.0f * Tolva_Timers::GetActualFrameTime();
    if (fK > 0.0f && m_fDopplerFactor != fTarget)
        m_fDopplerFactor = fK >= 1.0f ? fTarget : m_fDopplerFactor * (1.0f - fK) + fTarget * fK;
    // A listener fleeing faster than sound makes the target negative, and a tiny divisor makes it
    // huge; the clamp keeps the pitch positive and at most four times as high.
    m_fDopplerFactor = std::clamp(m_fDopplerFactor, 0.01f, 4.0f);
}

void Tolva_Audio_Voice::SetSpatialisationSource(TOLVA_AUDIO_SPATIAL_SOURCE eSource)
{
    m_eSpatialSource = eSource;
    Tolva_RandomGenerator& rxRandom = Tolva_Sound_Random::GetGenerator();
    if (eSource == TOLVA_AUDIO_SPATIAL_SOURCE_RANDOM_AROUND_LISTENER)
    {
        // A uniform height plus a uniform angle spreads directions evenly over the unit sphere. A
        // draw of 0.8 gives fZ = 0.6 and a ring radius of 0.8; the max guards the square root
        // against rounding below 0.
        float const fZ = 2.0f * rxRandom.GetUnitFloat() - 1.0f;
        float const fAzimuth = 6.2831853f * rxRandom.GetUnitFloat();
        float const fRing = std::sqrt(std::max(0.0f, 1.0f - fZ * fZ));
        m_xFixedOffset = Tolva_Vector_3(fRing * std::sin(fAzimuth), fRing * std::cos(fAzimuth), fZ);
    }
    else if (eSource == TOLVA_AUDIO_SPATIAL_SOURCE_RANDOM_FIXED_SOUNDFIELD)
    {
        // Two separate statements fix the order of the draws, which C++ leaves open between the
        // arguments of one call.
        float const fX = 2.0f * rxRandom.GetUnitFloat() - 1.0f;
        float const fY = 2.0f * rxRandom.GetUnitFloat() - 1.0f;
        // This also replaces the source stored above with FIXED_SOUNDFIELD, so the random choice
        // is made once and then frozen.
        SetFixedSoundFieldPos(Tolva_Vector_2(fX, fY));
    }
}

void Tolva_Audio_Voice::SetFixedSoundFieldPos(Tolva_Vector_2 const& xPosition)
{
    // The point in the listener's frame: x to the right, y forward.
    Tolva_Audio_Listener const* pxListener = Tolva_Audio_Voice_Local::ActiveListener(0);
    Tolva_Matrix_3x3 xAxes;
    Tolva_Vector_3 xOrigin;
    if (pxListener)
    {
        xAxes = pxListener->GetOrientation();
        xOrigin = pxListener->GetPosition();
    }
    Tolva_Vector_3 const xPoint = xOrigin + xAxes.GetColumn(0) * xPosition.x + xAxes.GetColumn(2) * xPosition.y;
    float afSaved[kuNumSpeakers];
    // UpdateSpeakerAmplitudes writes to the live amplitudes, so they are saved, used as scratch
    // space and put back. The pan uses a gain of 1 because Update multiplies the frozen values by
    // its own gain.
    std::copy(m_afSpeakerAmplitudes, m_afSpeakerAmplitudes + kuNumSpeakers, afSaved);
    UpdateSpeakerAmplitudes(1.0f, xPoint, pxListener ? 0u : kuNoListener, 0.0f);
    // The low-frequency slot is frozen along with the others, so a later SetLowFrequencyLevel does
    // not reach a fixed sound field until this runs again.
    std::copy(m_afSpeakerAmplitudes, m_afSpeakerAmplitudes + kuNumSpeakers, m_afFixedAmplitudes);
    std::copy(afSaved, afSaved + kuNumSpeakers, m_afSpeakerAmplitudes);
    m_eSpatialSource = TOLVA_AUDIO_SPATIAL_SOURCE_FIXED_SOUNDFIELD;
}

void Tolva_Audio_Voice::SetAllSpeakerAmplitudes(float fAmplitude, bool bLowFrequency)
{
    // Inactive slots keep their old values, and so does the low-frequency slot when bLowFrequency
    // is false.
    for (unsigned int u = 0; u < kuNumSpeakers; ++u)
        if (Tolva_Audio_System::IsSpeakerActive(Tolva_Audio_System::Speakers(u)) &&
            (u != Tolva_Audio_System::SPEAKER_LOW_FREQUENCY || bLowFrequency))
            m_afSpeakerAmplitudes[u] = fAmplitude;
}

void Tolva_Audio_Voice::SetAllSpeakerMinAmplitudes(float fMinimum)
{
    for (unsigned int u = 0; u < kuNumSpeakers; ++u)
        if (Tolva_Audio_System::IsSpeakerActive(Tolva_Audio_System::Speakers(u)) &&
            u != Tolva_Audio_System::SPEAKER_LOW_FREQUENCY)
            m_afSpeakerAmplitudes[u] = std::max(m_afSpeakerAmplitudes[u], fMinimum);
}

float Tolva_Audio_Voice::GetVolume(bool) const
{
    if (m_uOutputTarget == 1 && !Platform_SupportsControllerOutput())
        return 0.0f;
    return m_fVolume;
}

float Tolva_Audio_Voice::GetPitch() const
{
    if (Tolva_Timers::IsSystemPaused())
        return 0.0f;
    float const fScale = m_bPitchUsesTimescale ? Tolva_Timers::GetGameTimeScale() : 1.0f;
    return m_fPitch * fScale * m_fDopplerFactor;
}

float Tolva_Audio_Voice::GetSpeakerAmplitude(unsigned int uSpeaker) const
{
    // The activity test is needed on reading too: Update's unpanned branch writes front and rear
    // slots without asking whether they are active.
    if (uSpeaker >= kuNumSpeakers || !Tolva_Audio_System::IsSpeakerActive(Tolva_Audio_System::Speakers(uSpeaker)))
        return 0.0f;
    return m_afSpeakerAmplitudes[uSpeaker];
}

unsigned int Tolva_Audio_Voice::GetNearestListener(unsigned int* puListener) const
{
    unsigned int uAnswer = kuNoListener;
    if (Tolva_Audio_Listener const* pxListener = Tolva_Audio_Voice_Local::ActiveListener(0))
    {
        Tolva_Vector_3 const xTo = m_xPosition - pxListener->GetPosition();
        // Only listener 0 is considered, and a voice absurdly far away counts as having no
        // listener.
        if (xTo.Dot(xTo) < 1e30f)
            uAnswer = 0;
    }
    if (puListener)
        *puListener = uAnswer;
    return uAnswer;
}

float Tolva_Audio_Voice::GetSoundDistanceFromPoint(unsigned int uListener) const
{
    Tolva_Audio_Listener const* pxListener = Tolva_Audio_Voice_Local::ActiveListener(uListener);
    // Zero here means no distance to speak of, so an attenuation graph is then evaluated at 0.
    if (!pxListener || m_uShape == 0)
        return 0.0f;
    if (m_uShape == 1)
        return (m_xPosition - pxListener->GetPosition()).Magnitude();
    // A box: how far the listener lies outside the outer box, per axis in the
    // box's frame (0 on an axis the listener is within).
    Tolva_Vector_3 xOutside = m_xInverseOrientation.Rotate(m_xPosition - pxListener->GetPosition());
    // The sphere measures from its centre, but a box from its outer surface. With outer
    // half-extents of 4, a local offset of (7, 0, 8) leaves (3, 0, 4), a distance of 5.
    for (int i = 0; i < 3; ++i)
        xOutside[i] = std::max(std::fabs(xOutside[i]) - std::fabs(m_xOuterExtents[i]), 0.0f);
    return xOutside.Magnitude();
}

float Tolva_Audio_Voice::GetRelativeSoundDistanceFromInner(unsigned int* puListener) const
{
    unsigned int const uListener = GetNearestListener(puListener);
    Tolva_Audio_Listener const* pxListener = Tolva_Audio_Voice_Local::ActiveListener(uListener);
    if (m_uShape == 0 || !pxListener)
        return 0.0f;
    if (m_uShape == 2)
    {
        Tolva_Vector_3 const xLocal = m_xInverseOrientation.Rotate(m_xPosition - pxListener->GetPosition());
        float fNearest = 1.0f;
        for (int i = 0; i < 3; ++i)
        {
            float const fC = std::fabs(xLocal[i]);
            float const fOuter = std::fabs(m_xOuterExtents[i]);
            float const fInner = std::fabs(m_xInnerExtents[i]);
            if (fC > fOuter)
                return 1.0f;
            float const fRange = fOuter - fInner;
            // Per axis, 1 inside the inner box falling to 0 at the outer one; the axis furthest
            // out decides. With inner 2, outer 6 and an offset of 5 it is 0.25, so the method
            // returns 0.75. Equal extents count as fully inside, which avoids dividing by zero.
            fNearest = std::min(fNearest, fRange > 0.0f ? std::clamp((fOuter - fC) / fRange, 0.0f, 1.0f) : 1.0f);
        }
        return 1.0f - fNearest;
    }
    float const fDistance = (m_xPosition - pxListener->GetPosition()).Magnitude();
    if (fDistance > m_fOuterRadius)
        return 1.0f;
    if (fDistance <= m_fInnerRadius)
        return 0.0f;
    return (fDistance - m_fInnerRadius) / (m_fOuterRadius - m_fInnerRadius);
}

float Tolva_Audio_Voice::CalculateAttenuation(float fRelativeDistance) const
{
    float const fX = 1.0f - fRelativeDistance;
    // The three curves run from 1 at the inner edge to 0 at the outer. Halfway, curve 0 gives 0.5,
    // curve 1 about 0.26 (drops early) and curve 2 about 0.74 (drops late). Curve 3 without a
    // graph ends in the default and is silent.
    switch (m_uAttenuationCurve)
    {
    case 0:
        return fX;
    case 1:
        return 1.0f - std::log10(1.0f + 9.0f * (1.0f - fX));
    case 2:
        return std::log10(1.0f + 9.0f * fX);
    default:
        return 0.0f;
    }
}

void Tolva_Audio_Voice::UpdateSpeakerAmplitudes(float fGain, Tolva_Vector_3 const& xPoint, unsigned int uListener,
                                                float fMinimum)
{
    Tolva_Audio_Listener const* pxListener = Tolva_Audio_Voice_Local::ActiveListener(uListener);
    // Without a listener the amplitudes of the previous update remain.
    if (!pxListener)
        return;
    Tolva_Vector_3 const xTo = xPoint - pxListener->GetPosition();
    float const fRight = xTo.Dot(pxListener->GetOrientation().GetColumn(0));
    float const fForward = xTo.Dot(pxListener->GetOrientation().GetColumn(2));
    PanAtAngle(fGain, (fRight == 0.0f && fForward == 0.0f) ? 0.0f : std::atan2(fRight, fForward), fMinimum);
}

void Tolva_Audio_Voice::PanAtAngle(float fGain, float fAngle, float fMinimum)
{
    float const fSin = std::sin(fAngle);
    float const fCos = std::cos(fAngle);
    unsigned int const uActive = Tolva_Audio_System::GetActiveSpeakerMask();
    // One bleed serves every speaker of the layout.
    float const fBleed = Tolva_Audio_System::GetSpeakerBleed(Tolva_Audio_System::SPEAKER_FRONT_LEFT);
    for (unsigned int u = 0; u < kuNumSpeakers; ++u)
    {
        auto const eSpeaker = Tolva_Audio_System::Speakers(u);
        if (!(uActive & (1u << u)))
            continue;
        if (u == Tolva_Audio_System::SPEAKER_LOW_FREQUENCY)
        {
            // Bass has no direction here, so it ignores the angle and the minimum.
            m_afSpeakerAmplitudes[u] = m_fLowFrequencyLevel * fGain;
            continue;
        }
        Tolva_Vector_2 const xSpeaker = Tolva_Audio_System::GetSpeakerPosition(eSpeaker);
        // The dot product of two unit directions is the cosine of the angle between them. Rounding
        // can push it just past 1, where acos would return a not-a-number, hence the clamp.
        float const fTheta = std::acos(std::clamp(xSpeaker.x * fSin + xSpeaker.y * fCos, -1.0f, 1.0f));
        // Falls in a straight line from 1 at the speaker to 0 at the bleed angle: a third of the
        // bleed away gives about 0.67. The test for 0 avoids 0 / 0 when the bleed itself is 0.
        float const fA = fTheta > fBleed ? 0.0f : (fTheta == 0.0f ? 1.0f : 1.0f - fTheta / fBleed);
        m_afSpeakerAmplitudes[u] = std::min(std::max(fA, fMinimum), 1.0f) * fGain;
    }
}

void Tolva_Audio_Voice::Update(bool bFirst)
{
    // A positional voice measures itself against the listener once: the
    // distance, the rear filter, the panning, the doppler and the distance
    // filter share what it finds.
    ListenerFrame xFrame;
    if (m_bPositional)
        MeasureListener(xFrame);
    // Mode 0 pans the sound around the listener; the other modes feed the speakers without a
    // direction.
    if (m_uPanningMode == 0)
    {
        float fNearFieldMinimum = 0.0f;
        unsigned int uListener = kuNoListener;
        if (m_bPositional)
        {
            float const fD = RelativeDistance(xFrame, uListener);
            // The graph takes a distance in world units, whereas the built-in curves take the
            // relative distance.
            m_fAttenuation = (m_uAttenuationCurve == 3 && m_pxAttenuationGraph)
                                 ? m_pxAttenuationGraph->Evaluate(GetSoundDistanceFromPoint(uListener))
                                 : CalculateAttenuation(fD);
            AddHDRContribution(m_fAttenuation);
            // Near a volumetric sound every active speaker except the low-frequency one gets a
            // floor, so the sound surrounds the listener instead of flipping sides. At a relative
            // distance of 0.05 the floor is half the attenuation.
            if (m_eSpatialSource == TOLVA_AUDIO_SPATIAL_SOURCE_POSITION && m_bVolumetric && fD <= Tolva_Audio_Voice_Local::kfNearFieldRange)
                fNearFieldMinimum = (1.0f - fD / Tolva_Audio_Voice_Local::kfNearFieldRange) * m_fAttenuation;
            UpdateClippedAmplitude();
            UpdateRearLowpassFactor(fD, xFrame);
        }
        if (m_bPositional || m_eSpatialSource != TOLVA_AUDIO_SPATIAL_SOURCE_POSITION)
        {
            float const fGain = m_fAttenuation * m_fClippedAmplitude;
            float const fMinimum = fNearFieldMinimum * m_fClippedAmplitude;
            switch (m_eSpatialSource)
            {
            case TOLVA_AUDIO_SPATIAL_SOURCE_POSITION:
            {
                Tolva_Vector_3 xPoint = m_xPosition;
                Tolva_Audio_Listener const* pxListener = Tolva_Audio_Voice_Local::ActiveListener(uListener);
                if (m_bVolumetric && m_uShape == 2 && pxListener)
                {
                    // A box is heard from the nearest point of its inner volume, not from its
                    // centre. This angle differs from the one in the frame, so it cannot use the
                    // cached one.
                    GetNearestPointOnCuboidVolume(pxListener->GetPosition(), xPoint);
                    UpdateSpeakerAmplitudes(fGain, xPoint, uListener, fMinimum);
                }
                else if (uListener == 0 && pxListener && pxListener == xFrame.m_pxListener)
                    PanAtAngle(fGain, ListenerAngle(xFrame), fMinimum);
                else
                    UpdateSpeakerAmplitudes(fGain, xPoint, uListener, fMinimum);
                break;
            }
            case TOLVA_AUDIO_SPATIAL_SOURCE_RANDOM_AROUND_LISTENER:
            case TOLVA_AUDIO_SPATIAL_SOURCE_LISTENER_OFFSET:
                // A voice that is not positional never looked for a listener above, so it does so
                // here.
                if (uListener == kuNoListener)
                    GetNearestListener(&uListener);
                // The offset is added along world axes: when the listener turns, the sound keeps
                // its bearing in the world and moves across the speakers.
                if (Tolva_Audio_Listener const* pxListener = Tolva_Audio_Voice_Local::ActiveListener(uListener))
                    UpdateSpeakerAmplitudes(fGain, pxListener->GetPosition() + m_xFixedOffset, uListener, fMinimum);
                break;
            default:
                for (unsigned int u = 0; u < kuNumSpeakers; ++u)
                    m_afSpeakerAmplitudes[u] = m_afFixedAmplitudes[u] * fGain;
                break;
            }
        }
    }
    else
    {
        float fC = 1.0f;
        if (m_bPositional)
        {
            unsigned int uListener = kuNoListener;
            float const fD = RelativeDistance(xFrame, uListener);
            // Without a graph this mode fades linearly, whatever curve is set.
            m_fAttenuation = (m_uAttenuationCurve == 3 && m_pxAttenuationGraph)
                                 ? m_pxAttenuationGraph->Evaluate(GetSoundDistanceFromPoint(uListener))
                                 : 1.0f - fD;
            UpdateClippedAmplitude();
            fC = m_fClippedAmplitude * m_fAttenuation;
        }
        if (GetNumChannels() <= 2)
        {
            // Clears the remaining active slots first; the lines below then fill in front, bass
            // and rear, so this must come before them.
            SetAllSpeakerAmplitudes(0.0f, false);
            m_afSpeakerAmplitudes[Tolva_Audio_System::SPEAKER_FRONT_LEFT] = fC;
            m_afSpeakerAmplitudes[Tolva_Audio_System::SPEAKER_FRONT_RIGHT] = fC;
            m_afSpeakerAmplitudes[Tolva_Audio_System::SPEAKER_LOW_FREQUENCY] = fC * m_fLowFrequencyLevel;
            m_afSpeakerAmplitudes[Tolva_Audio_System::SPEAKER_REAR_LEFT] = fC * m_fRearFill;
            m_afSpeakerAmplitudes[Tolva_Audio_System::SPEAKER_REAR_RIGHT] = fC * m_fRearFill;
        }
        else
            SetAllSpeakerAmplitudes(fC, true);
        // Clipping is already included in this contribution, while the panned branch passes the
        // attenuation alone.
        AddHDRContribution(fC);
    }
    // Placed after both branches so that it overrides whatever they wrote.
    if (m_bLowFrequencyOnly)
        for (unsigned int u = 0; u < kuNumSpeakers; ++u)
            if (u != Tolva_Audio_System::SPEAKER_LOW_FREQUENCY)
                m_afSpeakerAmplitudes[u] = 0.0f;
    UpdateDopplerFactor(xFrame);
    // Must precede the filter update, which reads m_bOccluded.
    UpdateOcclusion(bFirst);
    UpdateFilterParams(bFirst, m_bDistanceFiltering ? DistanceFilterFactor(xFrame) : 0.0f);
    UpdateReverb();
    // If the owner did not call SetPos since the last update, the voice has stopped. Without this
    // the old displacement would keep bending the pitch; it is cleared only after doppler has used
    // it.
    if (m_bPositional && !m_bPositionSetThisUpdate)
        m_xDisplacement = Tolva_Vector_3();
    m_bPositionSetThisUpdate = false;
}
