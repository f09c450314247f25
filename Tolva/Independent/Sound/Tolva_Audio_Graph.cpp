#include "Tolva/Independent/Sound/Tolva_Audio_Graph.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <algorithm>

namespace Tolva_Audio_Graph_Local
{
namespace
{
constexpr unsigned int kuRecordVersion = 0;
constexpr unsigned int kuSampledPoints = 8;
// The smallest point record: its version alone.
constexpr unsigned int kuMinPointBytes = 4;
} // namespace
} // namespace Tolva_Audio_Graph_Local

Tolva_Audio_Graph::Tolva_Audio_Graph(Tolva_Graph<float> const* pxCurve, float fXScale)
    : m_uRoom(Tolva_Audio_Graph_Local::kuSampledPoints)
{
    using namespace Tolva_Audio_Graph_Local;
    if (!pxCurve)
        return;
    m_xPoints.reserve(kuSampledPoints);
    float const fStart = pxCurve->GetDomainMin();
    float const fStep = (pxCurve->GetDomainMax() - fStart) / static_cast<float>(kuSampledPoints - 1);
    for (unsigned int u = 0; u < kuSampledPoints; ++u)
    {
        float const fTime = fStart + static_cast<float>(u) * fStep;
        m_xPoints.push_back({fTime * fXScale, pxCurve->GetValueAtTime(fTime)});
    }
}

bool Tolva_Audio_Graph::ReadFromRecord(Tolva_RecordReader& rxIn)
{
    using namespace Tolva_Audio_Graph_Local;
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
        return false;
    if (uVersion != kuRecordVersion)
        return true;
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, kuMinPointBytes))
    {
        rxIn.Fail();
        return false;
    }
    std::vector<Tolva_Audio_Graph_Point> xPoints;
    xPoints.reserve(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uPointVersion = 0;
        Tolva_Audio_Graph_Point xPoint;
        if (!rxIn.Read(uPointVersion))
            return false;
        if (uPointVersion == kuRecordVersion)
        {
            bool bFlag = false;
            if (!rxIn.Read(xPoint.m_fX) || !rxIn.Read(xPoint.m_fY) || !rxIn.ReadBool(bFlag) || (bFlag && !rxIn.Skip(2)))
                return false;
        }
        xPoints.push_back(xPoint);
    }
    m_xPoints.swap(xPoints);
    m_uRoom = uCount;
    return true;
}

void Tolva_Audio_Graph::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, bool bFlag) const
{
    using namespace Tolva_Audio_Graph_Local;
    rxStream << kuRecordVersion << static_cast<unsigned int>(m_xPoints.size());
    for (Tolva_Audio_Graph_Point const& rxPoint : m_xPoints)
    {
        rxStream << kuRecordVersion << rxPoint.m_fX << rxPoint.m_fY << bFlag;
        if (bFlag)
            rxStream << static_cast<unsigned short>(0);
    }
}

float Tolva_Audio_Graph::Evaluate(float fX) const
{
    if (m_xPoints.empty())
        return 0.0f;
    if (fX <= m_xPoints.front().m_fX)
        return m_xPoints.front().m_fY;
    if (fX >= m_xPoints.back().m_fX)
        return m_xPoints.back().m_fY;
    std::size_t i = 1;
    while (i < m_xPoints.size() && fX > m_xPoints[i].m_fX)
        ++i;
    Tolva_Audio_Graph_Point const& rxA = m_xPoints[i - 1];
    Tolva_Audio_Graph_Point const& rxB = m_xPoints[i];
    if (rxA.m_fY == rxB.m_fY)
        return rxA.m_fY;
    float const fT = (fX - rxA.m_fX) / (rxB.m_fX - rxA.m_fX);
    if (fT <= 0.0f)
        return rxA.m_fY;
    if (fT >= 1.0f)
        return rxB.m_fY;
    return rxA.m_fY * (1.0f - fT) + rxB.m_fY * fT;
}

Tolva_Audio_Graph_Point const* Tolva_Audio_Graph::AddControlPoint(float fX, float fY)
{
    if (m_xPoints.size() >= kuMaxAddedPoints)
        return nullptr;
    if (m_xPoints.size() < m_uRoom)
        m_xPoints.push_back({fX, fY});
    std::stable_sort(m_xPoints.begin(), m_xPoints.end(),
                     [](Tolva_Audio_Graph_Point const& a, Tolva_Audio_Graph_Point const& b) { return a.m_fX < b.m_fX; });
    return m_xPoints.empty() ? nullptr : &m_xPoints.back();
}
