// Tolva_Cutscene_Track: tangents, section lengths, point speeds and the
// per-section distance-correction tables.
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Track.h"

#include <algorithm>
#include <cmath>

namespace Tolva_Cutscene_Track_Lengths_Local
{
namespace
{
// Correction tables also step by 1/20, so with this count their entries fall on chord ends, within
// rounding.
constexpr unsigned int kuChords = 20;

void Copy3(float const* pfFrom, float* pfTo) { std::copy(pfFrom, pfFrom + 3, pfTo); }

float Distance3(float const* pfA, float const* pfB)
{
    float const dx = pfA[0] - pfB[0], dy = pfA[1] - pfB[1], dz = pfA[2] - pfB[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A + B - C, component by component.
void Mirror3(float const* pfA, float const* pfB, float const* pfC, float* pfOut)
{
    for (int k = 0; k < 3; ++k)
        pfOut[k] = pfA[k] + pfB[k] - pfC[k];
}

// The time the actor takes from leaving point a to reaching point b.
float TravelTime(Tolva_Cutscene_Track::Point const& rxA, Tolva_Cutscene_Track::Point const& rxB)
{
    return rxB.m_fTime - (rxA.m_fTime + rxA.m_fHoldTime);
}

// The speed that, with the neighbour's speed fOther, covers the distance in
// the time at a constant acceleration; fOwn when the time is 0; never below 0.
float EstimateFromNeighbour(float fDistance, float fTime, float fOther, float fOwn)
{
    // A zero travel time would divide by zero, so the point's own estimate stands in.
    if (fTime == 0.0f)
        return fOwn;
    // At constant acceleration the mean of both end speeds is distance / time, hence 2 * d / t -
    // other. Distance 10 in time 2 beside speed 4 gives 6; beside speed 12 it gives -2, which
    // becomes 0.
    return std::max(0.0f, 2.0f * fDistance / fTime - fOther);
}
} // namespace
} // namespace Tolva_Cutscene_Track_Lengths_Local

void Tolva_Cutscene_Track::SetSpeedGraph(Tolva_Graph<float> const& rxCurve)
{
    if (!m_pxSpeedCurve)
        m_pxSpeedCurve = std::make_unique<Tolva_Graph<float>>();
    m_pxSpeedCurve->CopyFrom(rxCurve);
}

// pfCumulative[n] is the length at the end of chord n + 1; the 0 at the section's start is
// implied. With two samples {1, 4}, entry 9 (parameter 0.5) is 1 / 4 = 0.25, and entry 14
// (parameter 0.75) lies halfway between 0.25 and 1, so 0.625.
void Tolva_Cutscene_Track::Point::CalculateDistanceCorrectionTable(unsigned int uSamples, float const* pfCumulative)
{
    float const fLength = uSamples ? pfCumulative[uSamples - 1] : 0.0f;
    // Dividing by a zero length is avoided by dropping the table, after which
    // ApplyDistanceCorrection returns its input.
    if (fLength == 0.0f)
    {
        m_xCorrection.clear();
        return;
    }
    m_xCorrection.resize(kuCorrectionEntries);
    for (unsigned int k = 0; k < kuCorrectionEntries; ++k)
    {
        float const fPos = static_cast<float>(k + 1) / 20.0f * static_cast<float>(uSamples);
        unsigned int const uIndex = std::min(static_cast<unsigned int>(fPos), uSamples - 1);
        float const fFraction = fPos - std::floor(fPos);
        float const fLo = uIndex == 0 ? 0.0f : pfCumulative[uIndex - 1] / fLength;
        float const fHi = uIndex < uSamples ? pfCumulative[uIndex] / fLength : 1.0f;
        if (fFraction == 0.0f || fLo == fHi)
            m_xCorrection[k] = fLo;
        else if (fFraction >= 1.0f)
            m_xCorrection[k] = fHi;
        else
            m_xCorrection[k] = fLo + (fHi - fLo) * fFraction;
    }
}

// Inverts the table: finds the first entry that reaches the distance, then interpolates inside
// that step of 1/20. With entries 9 and 10 at 0.25 and 0.325, distance 0.2875 stops at k = 10 and
// gives 10/20 + 0.5/20 = 0.525.
float Tolva_Cutscene_Track::Point::ApplyDistanceCorrection(float fDistance) const
{
    if ((m_uFlags & kuPointStraight) || m_xCorrection.size() != kuCorrectionEntries)
        return fDistance;
    // Written as a negated test so that NaN also ends up at 0.
    if (!(fDistance > 0.0f))
        return 0.0f;
    if (fDistance >= 1.0f)
        return 1.0f;
    unsigned int k = 0;
    while (k < kuCorrectionEntries && !(m_xCorrection[k] >= fDistance))
        ++k;
    float const fLo = k == 0 ? 0.0f : m_xCorrection[k - 1];
    float const fHi = k == kuCorrectionEntries ? 1.0f : m_xCorrection[k];
    float fResult = static_cast<float>(k) / 20.0f;
    // Equal neighbouring entries would divide by zero; the step's start is used instead.
    if (fDistance - fLo > 0.0f && fHi - fLo > 0.0f)
        fResult += (fDistance - fLo) / (fHi - fLo) / 20.0f;
    return std::clamp(fResult, 0.0f, 1.0f);
}

// Works by section: pass i sets the outgoing tangent of point i and the incoming tangent of point
// i + 1. The first point's incoming and the last point's outgoing tangent are therefore left as
// they are.
void Tolva_Cutscene_Track::CalculateTangents()
{
    using namespace Tolva_Cutscene_Track_Lengths_Local;
    size_t const uN = m_xPoints.size();
    if (uN < 2)
        return;
    // Closing takes the second-last point as the one before the first, and point 1 as the one
    // after the last. This suits a path whose last point repeats its first.
    bool const bClosed = (m_uFlags & kuFlagClosedPath) && uN > 2;
    auto const Straight = [this](size_t i) { return (m_xPoints[i].m_uFlags & kuPointStraight) != 0; };
    auto const Authored = [this](size_t i) { return (m_xPoints[i].m_uFlags & kuPointAuthoredTangents) != 0; };
    for (size_t i = 0; i + 1 < uN; ++i)
    {
        if (Authored(i) && Authored(i + 1))
            continue;
        float const* const pfP = m_xPoints[i].m_afPosition;
        float const* const pfNext = m_xPoints[i + 1].m_afPosition;
        // A straight section uses the whole chord as tangent at both ends.
        if (Straight(i))
        {
            float afD[3];
            for (int k = 0; k < 3; ++k)
                afD[k] = pfNext[k] - pfP[k];
            if (!Authored(i))
                Copy3(afD, m_xPoints[i].m_afTangentOut);
            if (!Authored(i + 1))
                Copy3(afD, m_xPoints[i + 1].m_afTangentIn);
            continue;
        }
        float afQ[3], afR[3];
        if (i == 0)
        {
            if (bClosed)
                Copy3(m_xPoints[uN - 2].m_afPosition, afQ);
            else
                Mirror3(pfP, pfP, pfNext, afQ);
        }
        else if (Straight(i - 1))
            Mirror3(m_xPoints[i - 1].m_afPosition, pfNext, pfP, afQ);
        else
            Copy3(m_xPoints[i - 1].m_afPosition, afQ);
        if (i + 2 == uN)
        {
            if (bClosed)
                Copy3(m_xPoints[1].m_afPosition, afR);
            else
                Mirror3(pfNext, pfNext, pfP, afR);
        }
        else if (Straight(i + 1))
            Mirror3(pfP, m_xPoints[i + 2].m_afPosition, pfNext, afR);
        else
            Copy3(m_xPoints[i + 2].m_afPosition, afR);
        for (int k = 0; k < 3; ++k)
        {
            if (!Authored(i))
                m_xPoints[i].m_afTangentOut[k] = (pfNext[k] - afQ[k]) * 0.5f;
            if (!Authored(i + 1))
                m_xPoints[i + 1].m_afTangentIn[k] = (afR[k] - pfP[k]) * 0.5f;
        }
    }
}

float Tolva_Cutscene_Track::MeasureSection(size_t uSection)
{
    using namespace Tolva_Cutscene_Track_Lengths_Local;
    Point& rxPoint = m_xPoints[uSection];
    // The last point starts no section, so its length is 0.
    if (uSection + 1 >= m_xPoints.size())
        return 0.0f;
    if (rxPoint.m_uFlags & kuPointStraight)
        return Distance3(rxPoint.m_afPosition, m_xPoints[uSection + 1].m_afPosition);
    float afCumulative[kuChords];
    float afLast[3], afAt[3];
    GetPosition(static_cast<int>(uSection), 0.0f, afLast);
    float fLength = 0.0f;
    for (unsigned int k = 1; k <= kuChords; ++k)
    {
        GetPosition(static_cast<int>(uSection), static_cast<float>(k) / static_cast<float>(kuChords), afAt);
        fLength += Distance3(afLast, afAt);
        afCumulative[k - 1] = fLength;
        Copy3(afAt, afLast);
    }
    // afCumulative[k - 1] holds the length up to parameter k/20, the form the table builder
    // expects.
    if (m_uFlags & kuFlagDistanceCorrection)
        rxPoint.CalculateDistanceCorrectionTable(kuChords, afCumulative);
    return fLength;
}

void Tolva_Cutscene_Track::CalculateLengths()
{
    // Must come first: curved sections are measured along the cubic that these tangents shape.
    CalculateTangents();
    m_fTotalLength = 0.0f;
    for (size_t i = 0; i < m_xPoints.size(); ++i)
    {
        // Stored before the point's own section is added. Sections of 3 and 4 give distances 0, 3,
        // 7 and a total of 7.
        m_xPoints[i].m_fDistance = m_fTotalLength;
        m_xPoints[i].m_fSectionLength = MeasureSection(i);
        m_fTotalLength += m_xPoints[i].m_fSectionLength;
    }
    if (m_uFlags & kuFlagSpeedCurve)
    {
        m_fSpeedScale = 1.0f;
        float const fArea = m_pxSpeedCurve ? m_pxSpeedCurve->GetAreaUnderGraph(1.0f) : 0.0f;
        // The area serves as the mean speed. Length 50 over area 10 gives duration 5; if a
        // duration of 4 is given instead, the scale becomes 5 / 4 = 1.25. A missing curve or zero
        // area gives 0 here.
        float const fDuration = fArea != 0.0f ? m_fTotalLength / fArea : 0.0f;
        if (!(m_uFlags & kuFlagDurationGiven))
            m_fDuration = fDuration;
        else if (m_fDuration > 0.0f)
            m_fSpeedScale = fDuration / m_fDuration;
        return;
    }
    // CalculatePointSpeeds uses front(), back() and uN - 1, so it needs at least one point.
    if ((m_uFlags & kuFlagEasedSpeeds) && !m_xPoints.empty())
        CalculatePointSpeeds();
}

// First takes average speeds across the neighbours, then refines them in point order. For
// distances 0, 10, 20 at times 0, 2, 4 without holds and the first point at rest, the averages are
// 0, 5, 5. Point 1 then becomes (10 + 5) / 2 = 7.5, and point 2 becomes (2.5 + 5) / 2 = 3.75.
void Tolva_Cutscene_Track::CalculatePointSpeeds()
{
    using namespace Tolva_Cutscene_Track_Lengths_Local;
    size_t const uN = m_xPoints.size();
    std::vector<float> xAverage(uN, 0.0f);
    for (size_t i = 0; i < uN; ++i)
    {
        if (m_xPoints[i].m_uFlags & kuPointAtRest)
            continue;
        // At either end the point itself replaces the absent neighbour, making the average
        // one-sided.
        Point const& rxA = m_xPoints[i == 0 ? 0 : i - 1];
        Point const& rxB = m_xPoints[std::min(i + 1, uN - 1)];
        float const fTime = TravelTime(rxA, rxB);
        xAverage[i] = fTime != 0.0f ? (rxB.m_fDistance - rxA.m_fDistance) / fTime : 0.0f;
    }
    for (size_t i = 0; i < uN; ++i)
        m_xPoints[i].m_fSpeed = xAverage[i];
    // Order matters: the previous point's speed is already refined here, while the next point
    // still contributes its plain average.
    for (size_t i = 0; i < uN; ++i)
    {
        Point& rxPoint = m_xPoints[i];
        if (rxPoint.m_uFlags & kuPointAtRest)
            continue;
        float fIn = rxPoint.m_fSpeed, fOut = rxPoint.m_fSpeed;
        if (i > 0)
        {
            Point const& rxPrev = m_xPoints[i - 1];
            fIn = EstimateFromNeighbour(rxPoint.m_fDistance - rxPrev.m_fDistance, TravelTime(rxPrev, rxPoint), rxPrev.m_fSpeed,
                                        rxPoint.m_fSpeed);
        }
        if (i + 1 < uN)
        {
            Point const& rxNext = m_xPoints[i + 1];
            fOut = EstimateFromNeighbour(rxNext.m_fDistance - rxPoint.m_fDistance, TravelTime(rxPoint, rxNext), xAverage[i + 1],
                                         rxPoint.m_fSpeed);
        }
        rxPoint.m_fSpeed = 0.5f * (fIn + fOut);
    }
    if ((m_uFlags & kuFlagLoopTime) && (m_uFlags & kuFlagClosedPath))
    {
        float& rfFirst = m_xPoints.front().m_fSpeed;
        float& rfLast = m_xPoints.back().m_fSpeed;
        // First and last point meet on a looping closed path and must share one speed. If either
        // is 0 both become 0, so a stop at the join survives; 4 and 6 give 5.
        float const fMean = rfFirst == 0.0f || rfLast == 0.0f ? 0.0f : 0.5f * (rfFirst + rfLast);
        rfFirst = rfLast = fMean;
    }
}
