// Tolva_Cutscene_Track sampled by time.
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Track.h"

#include <algorithm>
#include <cmath>

float Tolva_Cutscene_Track::GetStartTime() const { return m_xPoints.empty() ? 0.0f : m_xPoints.front().m_fTime; }

float Tolva_Cutscene_Track::GetEndTime() const
{
    if (m_xPoints.empty())
        return 0.0f;
    if (m_uFlags & kuFlagSpeedCurve)
        return m_xPoints.front().m_fTime + m_fDuration;
    return m_xPoints.back().m_fTime + m_xPoints.back().m_fHoldTime;
}

float Tolva_Cutscene_Track::ConvertTimeToBeInRange(float fTime) const
{
    float const fStart = GetStartTime(), fEnd = GetEndTime();
    if (fTime < fStart)
        return fStart;
    if (fTime <= fEnd)
        return fTime;
    float const fRange = fEnd - fStart;
    if (!(m_uFlags & kuFlagLoopTime) || !(fRange > 0.0f))
        return fEnd;
    float const fCycles = (fTime - fStart) / fRange;
    return std::clamp(fStart + fRange * (fCycles - std::floor(fCycles)), fStart, fEnd);
}

void Tolva_Cutscene_Track::GetLerpAndSectionFromTime(float fTime, float& rfLerp, int& riSection, unsigned int uIgnoredFlags) const
{
    rfLerp = 0.0f;
    riSection = 0;
    int const iPoints = static_cast<int>(m_xPoints.size());
    if (iPoints < 2)
        return;
    float const fAt = ConvertTimeToBeInRange(fTime);
    unsigned int const uFlags = m_uFlags & ~uIgnoredFlags;
    riSection = iPoints - 2;
    for (int i = 0; i < iPoints - 1; ++i)
        if (m_xPoints[i + 1].m_fTime >= fAt)
        {
            riSection = i;
            break;
        }
    Point const& rxFrom = m_xPoints[riSection];
    Point const& rxTo = m_xPoints[riSection + 1];
    float const fSectionStart = rxFrom.m_fTime + rxFrom.m_fHoldTime;
    float const fSpan = rxTo.m_fTime - fSectionStart;
    float fLerp = fSpan > 0.0f && fAt > fSectionStart ? std::clamp((fAt - fSectionStart) / fSpan, 0.0f, 1.0f) : 0.0f;
    float const fLength = rxFrom.m_fSectionLength;
    if ((uFlags & kuFlagEasedSpeeds) && fSpan > 0.0f && fLength > 0.0f)
    {
        float const f = rxFrom.m_fSpeed * fSpan, g = rxTo.m_fSpeed * fSpan;
        float const u = fLerp;
        fLerp = std::clamp((f * u + (3.0f * fLength - 2.0f * f - g) * u * u + (f + g - 2.0f * fLength) * u * u * u) / fLength, 0.0f, 1.0f);
    }
    rfLerp = fLerp;
}

void Tolva_Cutscene_Track::GetPosition(int iSection, float t, float* pfOut) const
{
    Point const& rxA = m_xPoints[static_cast<size_t>(iSection)];
    Point const& rxB = m_xPoints[static_cast<size_t>(iSection) + 1];
    bool const bStraight = (rxA.m_uFlags & kuPointStraight) != 0;
    float const t2 = t * t, t3 = t2 * t;
    for (int k = 0; k < 3; ++k)
        pfOut[k] = bStraight ? (1.0f - t) * rxA.m_afPosition[k] + t * rxB.m_afPosition[k]
                             : rxA.m_afPosition[k] * (2.0f * t3 - 3.0f * t2 + 1.0f) + rxA.m_afTangentOut[k] * (t3 - 2.0f * t2 + t) +
                                   rxB.m_afPosition[k] * (-2.0f * t3 + 3.0f * t2) + rxB.m_afTangentIn[k] * (t3 - t2);
}

void Tolva_Cutscene_Track::GetPositionFromTime(float fTime, float* pfOut) const
{
    pfOut[0] = pfOut[1] = pfOut[2] = 0.0f;
    if (m_xPoints.empty())
        return;
    if (m_xPoints.size() == 1)
    {
        std::copy(m_xPoints[0].m_afPosition, m_xPoints[0].m_afPosition + 3, pfOut);
        return;
    }
    float fLerp = 0.0f;
    int iSection = 0;
    GetLerpAndSectionFromTime(fTime, fLerp, iSection, 0);
    GetPosition(iSection, fLerp, pfOut);
}

float Tolva_Cutscene_Track::GetSpeedFromTime(float fTime) const
{
    if (m_xPoints.size() < 2 || (m_uFlags & kuFlagSpeedCurve))
        return 0.0f;
    float fLerp = 0.0f;
    int iSection = 0;
    GetLerpAndSectionFromTime(fTime, fLerp, iSection, kuFlagEasedSpeeds | (1u << 6));
    Point const& rxFrom = m_xPoints[static_cast<size_t>(iSection)];
    Point const& rxTo = m_xPoints[static_cast<size_t>(iSection) + 1];
    float const fAt = ConvertTimeToBeInRange(fTime);
    float const fSectionStart = rxFrom.m_fTime + rxFrom.m_fHoldTime;
    if (fAt < fSectionStart)
        return 0.0f;
    float const fSpan = rxTo.m_fTime - fSectionStart;
    float const fLength = rxFrom.m_fSectionLength;
    if (!(m_uFlags & kuFlagEasedSpeeds))
        return fSpan != 0.0f ? fLength / fSpan : 0.0f;
    if (!(fLength > 0.0f) || !(fSpan > 0.0f))
        return 0.0f;
    float const f = rxFrom.m_fSpeed * fSpan, g = rxTo.m_fSpeed * fSpan, u = fLerp;
    return (2.0f * f + 2.0f * (6.0f * fLength - 4.0f * f - 2.0f * g) * u + 3.0f * (2.0f * (f + g) - 4.0f * fLength) * u * u) / (2.0f * fSpan);
}
