// Tolva_Cutscene_Track sampled by time and by distance.
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Track.h"

#include <algorithm>
#include <cmath>

// Turns a time or a distance into a section and a fraction within it, and from those a position, a
// distance or a speed. Section i runs from point i to point i + 1, so the lookups need two points,
// and the position methods handle zero and one themselves. With the speed curve flag, time becomes
// distance through the curve's area and the section follows from the stored distances; without it,
// point times and hold times decide. These methods only read the track.
float Tolva_Cutscene_Track::GetStartTime() const { return m_xPoints.empty() ? 0.0f : m_xPoints.front().m_fTime; }

float Tolva_Cutscene_Track::GetEndTime() const
{
    if (m_xPoints.empty())
        return 0.0f;
    if (m_uFlags & kuFlagSpeedCurve)
        return m_xPoints.front().m_fTime + m_fDuration;
    return m_xPoints.back().m_fTime + m_xPoints.back().m_fHoldTime;
}

// Times before the start clamp to it even on a looping track; only times past the end wrap. The
// end itself is returned unchanged, so a looping track still reaches its last point. With start 2
// and end 6, time 9 is 1.75 cycles in and becomes 2 + 4 * 0.75 = 5.
float Tolva_Cutscene_Track::ConvertTimeToBeInRange(float fTime) const
{
    float const fStart = GetStartTime(), fEnd = GetEndTime();
    if (fTime < fStart)
        return fStart;
    if (fTime <= fEnd)
        return fTime;
    float const fRange = fEnd - fStart;
    // A track with no positive length cannot loop, as the division below needs a range above zero.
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
    // Callers can switch steps off for one call: the distance lookup drops the correction, and the
    // speed lookup also drops easing to get the plain time fraction.
    unsigned int const uFlags = m_uFlags & ~uIgnoredFlags;
    if (uFlags & kuFlagSpeedCurve)
    {
        float const fDistance = SpeedCurveDistance(fAt);
        riSection = SectionAtDistance(fDistance);
        Point const& rxFrom = m_xPoints[static_cast<size_t>(riSection)];
        float const fLength = rxFrom.m_fSectionLength;
        rfLerp = fLength > 0.0f && fDistance > rxFrom.m_fDistance ? std::clamp((fDistance - rxFrom.m_fDistance) / fLength, 0.0f, 1.0f) : 0.0f;
        if (uFlags & kuFlagDistanceCorrection)
            rfLerp = rxFrom.ApplyDistanceCorrection(rfLerp);
        return;
    }
    // The last section is the default because a time within the last point's hold lies past every
    // point time; the clamp below then gives a fraction of 1.
    riSection = iPoints - 2;
    for (int i = 0; i < iPoints - 1; ++i)
        if (m_xPoints[i + 1].m_fTime >= fAt)
        {
            riSection = i;
            break;
        }
    Point const& rxFrom = m_xPoints[riSection];
    Point const& rxTo = m_xPoints[riSection + 1];
    // A section moves only after its first point's hold has run out; until then the fraction stays
    // 0. With time 4, hold 1 and the next point at 7, time 5.5 gives 0.5 / 2 = 0.25.
    float const fSectionStart = rxFrom.m_fTime + rxFrom.m_fHoldTime;
    float const fSpan = rxTo.m_fTime - fSectionStart;
    float fLerp = fSpan > 0.0f && fAt > fSectionStart ? std::clamp((fAt - fSectionStart) / fSpan, 0.0f, 1.0f) : 0.0f;
    float const fLength = rxFrom.m_fSectionLength;
    if ((uFlags & kuFlagEasedSpeeds) && fSpan > 0.0f && fLength > 0.0f)
    {
        float const f = rxFrom.m_fSpeed * fSpan, g = rxTo.m_fSpeed * fSpan;
        float const u = fLerp;
        // Cubic for the distance covered, divided by the section length. It starts at 0, ends at
        // the full length, and its slopes at the ends are f and g, the point speeds scaled to the
        // span. With length 10 and both speeds 0, u = 0.25 gives (1.875 - 0.3125) / 10 = 0.156, a
        // slow start.
        fLerp = std::clamp((f * u + (3.0f * fLength - 2.0f * f - g) * u * u + (f + g - 2.0f * fLength) * u * u * u) / fLength, 0.0f, 1.0f);
    }
    if (uFlags & kuFlagDistanceCorrection)
        fLerp = rxFrom.ApplyDistanceCorrection(fLerp);
    rfLerp = fLerp;
}

int Tolva_Cutscene_Track::SectionAtDistance(float fDistance) const
{
    // With fewer than two points this is negative, so the loop does not run and the result is 0.
    // Otherwise a distance beyond the tested points falls into the last section.
    int const iLast = static_cast<int>(m_xPoints.size()) - 2;
    for (int i = 0; i < iLast; ++i)
        if (m_xPoints[static_cast<size_t>(i) + 1].m_fDistance >= fDistance)
            return i;
    return std::max(iLast, 0);
}

float Tolva_Cutscene_Track::SpeedCurveDistance(float fTime) const
{
    if (m_fDuration == 0.0f || !m_pxSpeedCurve)
        return 0.0f;
    // The curve is read over time scaled to 0..1, so its area must be multiplied by the duration
    // to become a distance. An area of 1.5 with duration 4 and scale 2 gives 12.
    return m_pxSpeedCurve->GetAreaUnderGraph(std::clamp(fTime / m_fDuration, 0.0f, 1.0f)) * m_fDuration * m_fSpeedScale;
}

void Tolva_Cutscene_Track::GetLerpAndSectionFromDistance(float fDistance, float& rfLerp, int& riSection) const
{
    rfLerp = 0.0f;
    riSection = 0;
    if (m_xPoints.size() < 2)
        return;
    float const fAt = std::clamp(fDistance, 0.0f, m_fTotalLength);
    riSection = SectionAtDistance(fAt);
    Point const& rxFrom = m_xPoints[static_cast<size_t>(riSection)];
    float const fLength = rxFrom.m_fSectionLength;
    // Sections of zero length give 0 instead of dividing by zero. A point at distance 10 with a
    // section length of 5 turns distance 12 into 0.4.
    rfLerp = fLength > 0.0f && fAt > rxFrom.m_fDistance ? (fAt - rxFrom.m_fDistance) / fLength : 0.0f;
    if (m_uFlags & kuFlagDistanceCorrection)
        rfLerp = rxFrom.ApplyDistanceCorrection(rfLerp);
}

// Weight of the next track in the gap between this end and its start. With the end at 10 and the
// next start at 14, time 11 gives 0.25; from 14 on it stays 1. Tracks that touch or overlap have
// no gap and give 0.
float Tolva_Cutscene_Track::NextTrackBlend(float fTime, Tolva_Cutscene_Track const* pxNext) const
{
    if (!(m_uFlags & kuFlagBlendIntoNext) || !pxNext)
        return 0.0f;
    float const fEnd = GetEndTime(), fNextStart = pxNext->GetStartTime();
    if (!(fTime > fEnd) || !(fNextStart > fEnd))
        return 0.0f;
    return std::min((fTime - fEnd) / (fNextStart - fEnd), 1.0f);
}

// Straight line or cubic Hermite curve, chosen by the flag on the section's first point. The
// caller must pass a section that has a following point. At t = 0.5 the curve weighs both
// positions by 0.5, the outgoing tangent by 0.125 and the incoming one by -0.125.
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

void Tolva_Cutscene_Track::GetPositionFromDistance(float fDistance, float* pfOut) const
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
    GetLerpAndSectionFromDistance(fDistance, fLerp, iSection);
    GetPosition(iSection, fLerp, pfOut);
}

void Tolva_Cutscene_Track::GetPositionFromTime(float fTime, float* pfOut, Tolva_Cutscene_Track const* pxNext) const
{
    SampleOwnPosition(fTime, pfOut);
    float const fBlend = NextTrackBlend(fTime, pxNext);
    // Past this check pxNext is not null, since a null track gives a blend of 0.
    if (fBlend <= 0.0f)
        return;
    float afNext[3];
    pxNext->GetPositionFromTime(pxNext->GetStartTime(), afNext);
    for (int k = 0; k < 3; ++k)
        pfOut[k] += (afNext[k] - pfOut[k]) * fBlend;
}

float Tolva_Cutscene_Track::GetDistanceFromTime(float fTime) const
{
    if (m_xPoints.size() < 2)
        return 0.0f;
    if (m_uFlags & kuFlagSpeedCurve)
        return SpeedCurveDistance(ConvertTimeToBeInRange(fTime));
    float fLerp = 0.0f;
    int iSection = 0;
    // Without the correction the fraction is a share of the section's length, so it can be
    // multiplied by that length directly.
    GetLerpAndSectionFromTime(fTime, fLerp, iSection, kuFlagDistanceCorrection);
    Point const& rxFrom = m_xPoints[static_cast<size_t>(iSection)];
    return rxFrom.m_fDistance + rxFrom.m_fSectionLength * fLerp;
}

void Tolva_Cutscene_Track::SampleOwnPosition(float fTime, float* pfOut) const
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
    if (m_xPoints.size() < 2)
        return 0.0f;
    if (m_uFlags & kuFlagSpeedCurve)
        return m_fDuration != 0.0f && m_pxSpeedCurve ? m_pxSpeedCurve->GetValueAtTime_Discrete(fTime / m_fDuration) * m_fSpeedScale : 0.0f;
    float fLerp = 0.0f;
    int iSection = 0;
    GetLerpAndSectionFromTime(fTime, fLerp, iSection, kuFlagEasedSpeeds | kuFlagDistanceCorrection);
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
    // Derivative of the easing cubic in GetLerpAndSectionFromTime, divided by the span to give
    // distance per unit of time; the two must change together. With length 10, span 2 and end
    // speeds 0, the midpoint gives (60 - 30) / 4 = 7.5, one and a half times the average speed of
    // 5.
    return (2.0f * f + 2.0f * (6.0f * fLength - 4.0f * f - 2.0f * g) * u + 3.0f * (2.0f * (f + g) - 4.0f * fLength) * u * u) / (2.0f * fSpan);
}
