/*
 * Keeps a curve as a short list of points and evaluates it by straight lines between neighbours.
 * The points come from sampling another curve, from single additions or from a record, and
 * evaluation relies on them being in ascending order of x. A capacity set by the constructor or
 * the reader limits later additions.
 */
#include "Tolva/Independent/Sound/Tolva_Audio_Graph.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <algorithm>
#include <cmath>

Tolva_Audio_Graph::Tolva_Audio_Graph(Tolva_Graph<float> const* pxCurve, float fXScale)
{
    constexpr unsigned int kuSamples = 8;
    m_uCapacity = kuSamples;
    // Without a curve the graph starts empty, with room for points to be added; with one, the
    // eight samples use up the capacity.
    if (!pxCurve)
        return;
    float const fStart = pxCurve->GetDomainMin();
    // Eight samples have seven gaps, so the last falls on the end of the domain: 0 to 14 gives a
    // step of 2.
    float const fStep = (pxCurve->GetDomainMax() - fStart) / static_cast<float>(kuSamples - 1);
    m_xPoints.reserve(kuSamples);
    for (unsigned int u = 0; u < kuSamples; ++u)
    {
        float const fAt = fStart + static_cast<float>(u) * fStep;
        // The scale changes the stored x but not where the curve is sampled. It must not be
        // negative, or the points would run in descending order.
        m_xPoints.push_back({fAt * fXScale, pxCurve->GetValueAtTime(fAt)});
    }
}

float Tolva_Audio_Graph::GetDomainMinY() const
{
    // An empty graph gives 1e30 here and -1e30 for the maximum, so its minimum lies above its
    // maximum.
    float f = 1e30f;
    for (Tolva_Audio_Graph_Point const& rx : m_xPoints)
        f = rx.y < f ? rx.y : f;
    return f;
}

float Tolva_Audio_Graph::GetDomainMaxY() const
{
    float f = -1e30f;
    for (Tolva_Audio_Graph_Point const& rx : m_xPoints)
        f = rx.y > f ? rx.y : f;
    return f;
}

int Tolva_Audio_Graph::CompareControlPoints(void const* pA, void const* pB)
{
    float const fA = static_cast<Tolva_Audio_Graph_Point const*>(pA)->x;
    float const fB = static_cast<Tolva_Audio_Graph_Point const*>(pB)->x;
    // Compared rather than subtracted, since a difference such as 0.4 would become 0 as an int.
    return fA < fB ? -1 : (fA > fB ? 1 : 0);
}

float Tolva_Audio_Graph::Evaluate(float fX) const
{
    if (m_xPoints.empty())
        return 0.0f;
    // The end test first: where every point shares one x, that x gives the last y.
    if (fX >= m_xPoints.back().x)
        return m_xPoints.back().y;
    if (fX <= m_xPoints.front().x)
        return m_xPoints.front().y;
    unsigned int i = 1;
    // The end tests have put fX below the last x, so the loop stops at a valid point. At an x
    // shared by two inner points it stops at the first, so the second's y applies just beyond.
    while (i < m_xPoints.size() && fX > m_xPoints[i].x)
        ++i;
    Tolva_Audio_Graph_Point const& rxA = m_xPoints[i - 1];
    Tolva_Audio_Graph_Point const& rxB = m_xPoints[i];
    if (rxA.y == rxB.y)
        return rxA.y;
    // For ascending points fX lies above rxA.x and not above rxB.x, so the divisor is positive.
    // Between (0, 0) and (10, 1), an fX of 4 gives t = 0.4 and y = 0.4.
    float const t = (fX - rxA.x) / (rxB.x - rxA.x);
    if (t <= 0.0f)
        return rxA.y;
    if (t >= 1.0f)
        return rxB.y;
    return rxA.y * (1.0f - t) + rxB.y * t;
}

Tolva_Audio_Graph_Point* Tolva_Audio_Graph::AddControlPoint(float fX, float fY)
{
    if (m_xPoints.size() >= kuMaxPoints || m_xPoints.size() >= m_uCapacity)
        return nullptr;
    m_xPoints.push_back({fX, fY});
    // The stable sort puts a new point after those that already have its x.
    std::stable_sort(m_xPoints.begin(), m_xPoints.end(),
                     [](Tolva_Audio_Graph_Point const& a, Tolva_Audio_Graph_Point const& b) { return a.x < b.x; });
    return &m_xPoints.back();
}

float Tolva_Audio_Graph::GetLastChangeInY() const
{
    unsigned int const uCount = GetNumControlPoints();
    if (uCount < 2)
        return 0.0f;
    float const fLastY = m_xPoints.back().y;
    if (uCount == 2)
        return std::fabs(m_xPoints[0].y - fLastY) < 1e-6f ? 0.0f : m_xPoints[1].x;
    unsigned int u = uCount - 1;
    // Walks back over the flat tail to where the last value is first reached. For y of 0, 1, 2, 2,
    // 2 at x of 0 to 4 the result is 2.
    while (u > 1 && std::fabs(m_xPoints[u - 1].y - fLastY) < 1e-6f)
        --u;
    return m_xPoints[u].x;
}

bool Tolva_Audio_Graph::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0, uCount = 0;
    if (!rxIn.Read(uVersion))
        return false;
    if (uVersion != 0)
        return true;
    // Every point takes at least its four-byte version, so an impossible count is refused before
    // memory is reserved for it.
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 4))
        return false;
    std::vector<Tolva_Audio_Graph_Point> xPoints;
    xPoints.reserve(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uPointVersion = 0;
        Tolva_Audio_Graph_Point xPoint;
        if (!rxIn.Read(uPointVersion))
            return false;
        if (uPointVersion == 0)
        {
            bool bFlag = false;
            rxIn.Read(xPoint.x);
            rxIn.Read(xPoint.y);
            // A set flag means two more bytes follow, the short that the writer adds.
            if (rxIn.ReadBool(bFlag) && bFlag)
                rxIn.Skip(2);
        }
        xPoints.push_back(xPoint);
    }
    if (!rxIn.IsOk())
        return false;
    // Replaced once everything has been read, so a failed read leaves the graph as it was. The
    // points keep the record's order.
    m_xPoints = std::move(xPoints);
    // A loaded graph is full, so AddControlPoint gives null on it.
    m_uCapacity = uCount;
    return true;
}

void Tolva_Audio_Graph::WriteToChunkStream(Tolva_Chunk_Stream& rxOut, bool bFlag) const
{
    rxOut << 0u << GetNumControlPoints();
    for (Tolva_Audio_Graph_Point const& rx : m_xPoints)
    {
        // The flag is not kept on reading, so the caller supplies it, and it applies to all points
        // alike.
        rxOut << 0u << rx.x << rx.y << bFlag;
        if (bFlag)
            rxOut << static_cast<unsigned short>(0);
    }
}
