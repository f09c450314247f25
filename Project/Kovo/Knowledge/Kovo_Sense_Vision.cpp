/*
 * Loads, saves and tests the view values of a vision sense. Reading fills a local copy and commits
 * it after the last check, so a refused or short record changes nothing. The writer emits the
 * version and then the values in index order, as the reader expects them. The frustum test uses
 * the three tangents alone, without the near and range values.
 */
#include "Project/Kovo/Knowledge/Kovo_Sense_Vision.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

bool Kovo_Sense_Vision::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xReader(rxStream);
    unsigned int uVersion = 0;
    if (!xReader.Read(uVersion) || uVersion > kuVersion)
    {
        Tolva_CommandConsole::Printf("Vision sense: record version %u is not read (at most %u)", uVersion, kuVersion);
        return false;
    }
    // Starts from the current values because a version 0 record replaces the range and must keep
    // the other four.
    float afView[kuNumViewValues];
    for (unsigned int u = 0; u < kuNumViewValues; ++u)
        afView[u] = m_afView[u];
    if (uVersion == 0)
        xReader.Read(afView[VIEW_RANGE]);
    else
        for (float& rfValue : afView)
            xReader.Read(rfValue);
    if (!xReader.IsOk())
    {
        Tolva_CommandConsole::Printf("Vision sense: record cut short");
        return false;
    }
    for (unsigned int u = 0; u < kuNumViewValues; ++u)
        m_afView[u] = afView[u];
    return true;
}

void Kovo_Sense_Vision::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    for (float fValue : m_afView)
        rxStream << fValue;
}

bool Kovo_Sense_Vision::IsPointInFrustum(Tolva_Vector_3 const& rxViewPoint) const
{
    float const fZ = rxViewPoint.z;
    // The negated comparison also rejects a NaN depth.
    if (!(fZ >= 0.0f))
        return false;
    // The half width grows with depth: at z 10 and tangent 1, x passes from -10 to 10.
    if (!(std::fabs(rxViewPoint.x) <= fZ * m_afView[VIEW_HORIZONTAL_TANGENT]))
        return false;
    if (rxViewPoint.y < 0.0f)
        return -rxViewPoint.y <= fZ * m_afView[VIEW_TANGENT_BELOW];
    return rxViewPoint.y <= fZ * m_afView[VIEW_TANGENT_ABOVE];
}
