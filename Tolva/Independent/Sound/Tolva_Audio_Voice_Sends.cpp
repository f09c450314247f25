// Tolva_Audio_Voice: the clip volume, the occlusion test, the reverb-bus send
// and the HDR contribution.
#include "Tolva/Independent/Sound/Tolva_Audio_Voice.h"
#include "Tolva/Independent/Sound/Tolva_DSP_Params.h"

#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Architecture.h"
#include "Tolva/Independent/Sound/Tolva_Audio_ReverbManagement.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Systems_Manager.h"

#include <algorithm>
#include <cmath>

namespace Tolva_Audio_Voice_Sends_Local
{
namespace
{
Tolva_Audio_Voice::Neighbours g_xDefaultNeighbours;
// Shared by all voices and never null: SetNeighbours puts the default object back when given null,
// so the methods below call through it without a check.
Tolva_Audio_Voice::Neighbours* g_pxNeighbours = &g_xDefaultNeighbours;

Tolva_Audio_Listener const* ActiveListener0()
{
    Tolva_Audio_Listener const* pxListener = Tolva_Audio_System::GetListener(0);
    return pxListener && pxListener->IsActive() ? pxListener : nullptr;
}
} // namespace
} // namespace Tolva_Audio_Voice_Sends_Local

bool Tolva_Audio_Voice::Neighbours::AreOcclusionUpdatesOn() const
{
    return (Tolva_Audio_Systems_Manager::GetCurrentUpdateFlags() & Tolva_Audio_Systems_Manager::kuUpdateOcclusion) != 0;
}

bool Tolva_Audio_Voice::Neighbours::IgnoresOcclusionAt(Tolva_Vector_3 const& xPosition) const
{
    return Tolva_Audio_Architecture::ShouldIgnoreOcclusion(xPosition);
}

float Tolva_Audio_Voice::Neighbours::GetOcclusionModifierAt(Tolva_Vector_3 const& xPosition) const
{
    return Tolva_Audio_Architecture::GetOcclusionModifier(xPosition);
}

bool Tolva_Audio_Voice::Neighbours::IsReverbActive() const { return Tolva_Audio_ReverbManagement::IsActive(); }

void Tolva_Audio_Voice::Neighbours::AddReverbContribution(Tolva_Vector_3 const& xPosition, float fWeight)
{
    Tolva_Audio_ReverbManagement::AddPerFrameReverbContribution(xPosition, fWeight);
}

bool Tolva_Audio_Voice::Neighbours::GetReverbBus(Tolva_Vector_3 const& xPosition, unsigned short& rusBus, float& rfLevel)
{
    return Tolva_Audio_ReverbManagement::GetVoiceSendLevel(xPosition, rusBus, rfLevel);
}

void Tolva_Audio_Voice::Neighbours::AddHDRContribution(float fLoudness) { Tolva_Audio_HDRManager::AddPerFrameHDRContribution(fLoudness); }

bool Tolva_Audio_Voice::Neighbours::IsRayBlocked(Tolva_Vector_3 const& xStart, Tolva_Vector_3 const& xDirection,
                                                 float fDistance, unsigned int uIgnoreGuid) const
{
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(xStart, xDirection, uIgnoreGuid, fDistance);
    Tolva_LOS_OutputData xAnswer;
    xAnswer.Reset(fDistance);
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xAnswer);
    return xAnswer.ucEnvironmentHit != 0;
}

// The object is neither owned nor copied: it must live until another call replaces it. Listener
// and clip-volume queries do not go through it.
void Tolva_Audio_Voice::SetNeighbours(Neighbours* pxNeighbours)
{
    using namespace Tolva_Audio_Voice_Sends_Local;
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultNeighbours;
}

void Tolva_Audio_Voice::SetOcclusionScaleFactor(float fScale)
{
    if (!IsPlaying())
        m_fOcclusionScale = fScale;
}

// Full volume is the result for a voice with no position, no clip volume or no active listener.
// UpdateReverb and GetReverbBusSendLevel multiply by the result, so it must be current before they
// run.
void Tolva_Audio_Voice::UpdateClippedAmplitude()
{
    m_fClippedAmplitude = 1.0f;
    Tolva_Audio_Listener const* pxListener = Tolva_Audio_Voice_Sends_Local::ActiveListener0();
    if (!m_bPositional || !m_pxClipVolume || !pxListener)
        return;
    Tolva_Vector_3 const& rxAt = pxListener->GetPosition();
    unsigned int const uCount = m_pxClipVolume->GetNumVolumes();
    if (uCount == 0)
        return;
    if (!m_pxClipVolume->Contains(rxAt))
    {
        m_fClippedAmplitude = m_bInvertClipVolume ? 1.0f : 0.0f;
        return;
    }
    float fInside = 1.0f;
    if (m_fClipFadeRange > 0.0f)
    {
        // The first volume holding the listener (the last one when none does).
        Tolva_Volume const* pxVolume = nullptr;
        for (unsigned int u = 0; u < uCount; ++u)
        {
            Tolva_Volume const* pxEntry = m_pxClipVolume->GetVolume(u);
            if (!pxEntry)
                continue;
            pxVolume = pxEntry;
            if (pxEntry->Contains(rxAt))
                break;
        }
        float const fSurface = pxVolume ? pxVolume->GetDistanceToPoint(rxAt) : m_fClipFadeRange + 1.0f;
        // Fades in from the volume's surface: with a range of 4, a distance of 1 gives 0.25 and 4
        // or more gives 1; inverted, those become 0.75 and 0.
        fInside = fSurface > m_fClipFadeRange ? 1.0f : fSurface / m_fClipFadeRange;
    }
    m_fClippedAmplitude = m_bInvertClipVolume ? 1.0f - fInside : fInside;
}

void Tolva_Audio_Voice::AddHDRContribution(float fGain)
{
    if (!m_bContributesToHDR)
        return;
    // Output target 1 counts as silent where the platform has no controller output, so such a
    // voice adds 0 whatever its volume.
    float const fLevel = (m_uOutputTarget == 1 && !Platform_SupportsControllerOutput()) ? 0.0f : m_fVolume;
    Tolva_Audio_Voice_Sends_Local::g_pxNeighbours->AddHDRContribution(fGain * fLevel * GetLevelForHDRContribution());
}

bool Tolva_Audio_Voice::ShouldUpdateOcclusion(bool bForce) const
{
    // Written as "not above zero" so that a NaN scale is refused as well. Forcing skips the round
    // and time checks below, but not this one.
    if (!(m_fOcclusionScale > 0.0f) || !m_bPositional)
        return false;
    if (bForce)
        return true;
    // One unforced test per voice and round: a voice stamped with the current counter has had its
    // turn.
    if (m_usOcclusionStamp == s_uActiveOcclusionCounter)
        return false;
    // The ticks are summed over all voices and compared before a test, so the last test may run
    // past the budget. Voices left over keep their old stamp and stay due for a later update.
    return s_iTicksSpentOnOcclusion < Tolva_Timers::Platform_SecondsToTicks(kfOcclusionCPUTimePerFrame);
}

bool Tolva_Audio_Voice::IsListenerOccluded(unsigned int uListener) const
{
    using namespace Tolva_Audio_Voice_Sends_Local;
    if (uListener != 0 || g_pxNeighbours->IgnoresOcclusionAt(m_xPosition))
        return false;
    Tolva_Audio_Listener const* pxListener = ActiveListener0();
    if (!pxListener)
        return false;
    Tolva_Vector_3 const xTo = m_xPosition - pxListener->GetPosition();
    float const fDistance = xTo.Magnitude();
    // The ray stops 0.1 short of the voice, so geometry right at its position does not count: at
    // distance 5 it covers 4.9. At 0.1 or nearer there is no test, which also keeps a zero
    // distance out of the division below.
    float const fReach = fDistance - 0.1f;
    if (!(fReach > 0.0f))
        return false;
    return g_pxNeighbours->IsRayBlocked(pxListener->GetPosition(), xTo / fDistance, fReach,
                                        Tolva_Audio_System::GetGUIDToIgnoreForOcclusion(0));
}

void Tolva_Audio_Voice::UpdateOcclusion(bool bFirst)
{
    // The voice's own test first: most voices are never tested.
    if (!ShouldUpdateOcclusion(bFirst) || !Tolva_Audio_Voice_Sends_Local::g_pxNeighbours->AreOcclusionUpdatesOn())
        return;
    int64_t const iStart = Tolva_Timers::Platform_GetCurTicks();
    // Without an active listener the voice counts as occluded; IsListenerOccluded would answer
    // false in that case, hence the separate check.
    m_bOccluded = true;
    if (Tolva_Audio_Voice_Sends_Local::ActiveListener0())
        m_bOccluded = IsListenerOccluded(0);
    m_usOcclusionStamp = s_uActiveOcclusionCounter;
    // At least one tick: a test was needed in this update.
    s_iTicksSpentOnOcclusion += std::max<int64_t>(Tolva_Timers::Platform_GetElapsedTicks(iStart), 1);
}

float Tolva_Audio_Voice::OcclusionModifier() const
{
    return Tolva_Audio_Voice_Sends_Local::g_pxNeighbours->GetOcclusionModifierAt(m_bPositional ? m_xPosition : Tolva_Vector_3());
}

void Tolva_Audio_Voice::PostUpdate()
{
    // A new round starts only when no ticks were spent on tests. This is why UpdateOcclusion adds
    // at least one tick: a test too short to measure would otherwise look like none and start the
    // round early, while other voices still wait for their turn.
    if (s_iTicksSpentOnOcclusion == 0)
        ++s_uActiveOcclusionCounter;
}

void Tolva_Audio_Voice::UpdateReverb()
{
    using namespace Tolva_Audio_Voice_Sends_Local;
    if (!(m_fReverbSend > 0.0f) || !g_pxNeighbours->IsReverbActive())
        return;
    Tolva_Vector_3 xAt = m_xPosition;
    if (!m_bPositional)
    {
        Tolva_Audio_Listener const* pxListener = Tolva_Audio_System::GetListener(0);
        xAt = pxListener ? pxListener->GetPosition() : Tolva_Vector_3();
    }
    g_pxNeighbours->AddReverbContribution(xAt, m_fClippedAmplitude * m_fVolume);
    if (!g_pxNeighbours->GetReverbBus(xAt, m_usReverbBus, m_fReverbBusSendLevel))
    {
        // The zero level makes GetReverbBusSendLevel return 0 for any bus, 255 included.
        m_usReverbBus = 255;
        m_fReverbBusSendLevel = 0.0f;
    }
}

float Tolva_Audio_Voice::GetReverbBusSendLevel(unsigned int uBus) const
{
    if (!(m_fReverbSend > 0.0f) || !(m_fReverbBusSendLevel > 0.0f) || !(m_fClippedAmplitude > 0.0f) || uBus != m_usReverbBus)
        return 0.0f;
    float fShape = 1.0f;
    if (m_bPositional)
    {
        Tolva_Audio_Listener const* pxListener = Tolva_Audio_System::GetListener(0);
        float const fR = pxListener ? (m_xPosition - pxListener->GetPosition()).Magnitude() : 0.0f;
        // Shape over distance: a parabola with its top at 22.5, capped at 1. At distance 0, fX is
        // 0.05 and fT is -0.72, giving about 0.74; at 22.5, fT is 0 and 1.05 is cut to 1; from 50
        // on, fX stays 1.05 and fT 0.88, giving about 0.59.
        float const fX = fR < 50.0f ? fR / 50.0f + 0.05f : 1.05f;
        float const fT = 1.6f * fX - 0.8f;
        fShape = std::min(1.05f - 0.6f * fT * fT, 1.0f);
    }
    // The bus level counts squared, so a level of 0.5 contributes 0.25.
    return m_fReverbBusSendLevel * m_fReverbBusSendLevel * fShape * m_fClippedAmplitude * m_fReverbSend;
}
