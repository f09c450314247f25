/*
 * Turns the loudness values reported during a frame into a sliding window, then maps amplitudes
 * onto 0 to 1 within it. Contributions are gathered first; Update moves the window top towards
 * their maximum and clears them for the next frame. Amplitudes are scaled against that top until
 * the next Update, all through shared static state.
 */
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Sound/Tolva_DSP_Params.h"

#include <algorithm>
#include <cmath>

void Tolva_Audio_HDRManager::AddPerFrameHDRContribution(float fLoudness)
{
    if (!std::isfinite(fLoudness))
        return;
    s_fCurrentFrameMax = std::max(s_fCurrentFrameMax, fLoudness);
    s_fCurrentFrameMin = std::min(s_fCurrentFrameMin, fLoudness);
}

void Tolva_Audio_HDRManager::Update()
{
    float const* const afSettings = s_xCurrentSettings.m_afValues;
    float const fAttack = afSettings[0];
    float const fHoldMs = afSettings[1];
    float const fRelease = afSettings[2];
    float const fLowestTop = afSettings[3];
    float const fHighestTop = afSettings[5];
    // The frame's own time, not the measured one: a host stepping fixed
    // frames hears the same window however long each frame took.
    float const fDelta = Tolva_Timers::GetFrameTime();
    float const fMax = s_fCurrentFrameMax;

    if (std::fabs(fMax - s_fHDRWindowTop) >= 0.02f)
    {
        if (fMax < s_fHDRWindowTop)
        {
            // The top falls only once the hold timer, refilled whenever the maximum lies above the
            // top, has run out.
            s_fHDRWindowDecayTimer = std::max(s_fHDRWindowDecayTimer - fDelta, 0.0f);
            if (s_fHDRWindowDecayTimer <= 0.0f)
                s_fHDRWindowTop = std::max(s_fHDRWindowTop - fRelease * fDelta, fLowestTop);
        }
        else
        {
            // The rise ends at the lowest of one attack step, the frame's maximum and the highest
            // allowed top.
            s_fHDRWindowTop = std::min({s_fHDRWindowTop + fAttack * fDelta, fMax, fHighestTop});
            s_fHDRWindowDecayTimer = fHoldMs / 1000.0f;
        }
    }
    s_fCurrentFrameMax = 0.0f;
    s_fCurrentFrameMin = 1e30f;
}

float Tolva_Audio_HDRManager::GetAmplitudeAdjustedForHDR(float fAmplitude)
{
    float const fTop = s_fHDRWindowTop;
    // With top 10 and height 4 the bottom is 6, so amplitude 7 gives 0.25.
    float const fBottom = std::max(fTop - s_xCurrentSettings.m_afValues[4], 0.0f);
    if (fAmplitude < fBottom)
        return 0.0f;
    if (fAmplitude > fTop)
        return 1.0f;
    // A window of no height: everything at its top counts as full.
    return fTop > fBottom ? (fAmplitude - fBottom) / (fTop - fBottom) : 1.0f;
}
