/*
 * Moves a track between memory and two binary layouts. One template, Transfer, states the field
 * order of the newer layout for both directions, so reader and writer cannot drift apart. The two
 * read methods fill temporaries and hand them over after the last check, which keeps the target
 * unchanged on failure. The older layout stores no tangents or lengths, so its reader ends by
 * deriving them with CalculateLengths.
 */
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Track.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_RecordTransfer.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"

namespace Tolva_Cutscene_Track_Local
{
namespace
{
constexpr unsigned int kuMinStoredPoint = 20 * 4;    // 19 values and the correction count
// Hold times are not counted, because an older record may omit them and the minimum must not
// exceed its smallest point.
constexpr unsigned int kuMinStoredOldPoint = 9 * 4;  // position, time, flags, orientation

template <class A>
void Floats(A& a, float* pfValues, unsigned int uCount)
{
    for (unsigned int u = 0; u < uCount; ++u)
        a.V(pfValues[u]);
}
} // namespace
} // namespace Tolva_Cutscene_Track_Local

Tolva_Cutscene_Track::Tolva_Cutscene_Track() = default;
Tolva_Cutscene_Track::~Tolva_Cutscene_Track() = default;
Tolva_Cutscene_Track::Tolva_Cutscene_Track(Tolva_Cutscene_Track&&) noexcept = default;
Tolva_Cutscene_Track& Tolva_Cutscene_Track::operator=(Tolva_Cutscene_Track&&) noexcept = default;

// The statement order is the stored format: moving, adding or dropping a line changes what
// existing records mean.
template <class A>
bool Tolva_Cutscene_Track::Transfer(A& a)
{
    using Tolva_Cutscene_Track_Local::Floats;
    unsigned int uRecordVersion = kuRecordVersion;
    a.V(uRecordVersion);
    a.S(m_xName);
    a.V(m_uFlags);
    a.V(m_fTotalLength);
    unsigned int uNumPoints = static_cast<unsigned int>(m_xPoints.size());
    // The count has to pass this check before the resize below, so that a damaged count does not
    // drive the allocation.
    if (!a.Count(uNumPoints, Tolva_Cutscene_Track_Local::kuMinStoredPoint))
        return false;
    if constexpr (A::kbReading)
        m_xPoints.resize(uNumPoints);
    for (Point& rxPoint : m_xPoints)
    {
        Floats(a, rxPoint.m_afPosition, 3);
        Floats(a, rxPoint.m_afTangentIn, 3);
        Floats(a, rxPoint.m_afTangentOut, 3);
        Floats(a, rxPoint.m_afOrientation, 4);
        a.V(rxPoint.m_fTime);
        a.V(rxPoint.m_fHoldTime);
        a.V(rxPoint.m_uFlags);
        a.V(rxPoint.m_fSpeed);
        a.V(rxPoint.m_fSectionLength);
        a.V(rxPoint.m_fDistance);
        unsigned int uCorrections = static_cast<unsigned int>(rxPoint.m_xCorrection.size());
        if (!a.Count(uCorrections, 4))
            return false;
        // Lookups read a table of 19 entries: a table of another length is refused.
        if (uCorrections != 0 && uCorrections != kuCorrectionEntries)
            return false;
        if constexpr (A::kbReading)
            rxPoint.m_xCorrection.resize(uCorrections);
        Floats(a, rxPoint.m_xCorrection.data(), uCorrections);
    }
    // A record of version 0 ends after the points; duration and speed scale then keep their
    // defaults, 0 and 1.
    if (uRecordVersion != 0)
    {
        a.V(m_fDuration);
        a.V(m_fSpeedScale);
        // The flag, not the pointer, decides whether a curve is stored. A writer with the flag but
        // no curve creates a default one, so the layout still matches the flag.
        if (m_uFlags & kuFlagSpeedCurve)
        {
            if (!m_pxSpeedCurve)
                m_pxSpeedCurve = std::make_unique<Tolva_Graph<float>>();
            a.G(*m_pxSpeedCurve);
        }
    }
    return a.Ok();
}

bool Tolva_Cutscene_Track::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    Tolva_RecordTransfer_Reader xReader{xIn};
    Tolva_Cutscene_Track xRead;
    if (!xRead.Transfer(xReader))
        return false;
    *this = std::move(xRead);
    return true;
}

void Tolva_Cutscene_Track::WriteToChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordTransfer_Writer xWriter{rxStream};
    Transfer(xWriter);
}

bool Tolva_Cutscene_Track::ReadFromChunkStream_Old(Tolva_Chunk_Stream& rxStream, unsigned int uVersion, bool bHoldTimes,
                                                  unsigned int uDefaultFlags)
{
    using Tolva_Cutscene_Track_Local::Floats;
    Tolva_RecordReader xIn(rxStream);
    Tolva_RecordTransfer_Reader a{xIn};
    unsigned int uNumPoints = 0;
    a.V(uNumPoints);
    if (uVersion >= 7)
        a.Skip(8);
    Tolva_String xName;
    a.S(xName);
    // Tested before the vector is sized from the stored count.
    if (!xIn.HasRoomFor(uNumPoints, Tolva_Cutscene_Track_Local::kuMinStoredOldPoint) || !a.Ok())
        return false;
    std::vector<Point> xPoints(uNumPoints);
    for (Point& rxPoint : xPoints)
        Floats(a, rxPoint.m_afPosition, 3);
    for (Point& rxPoint : xPoints)
        a.V(rxPoint.m_fTime);
    for (Point& rxPoint : xPoints)
        a.V(rxPoint.m_uFlags);
    // From version 7 the stored switch replaces the caller's bHoldTimes.
    bool bReadHolds = bHoldTimes;
    if (uVersion >= 7)
    {
        unsigned int uHolds = 0;
        a.V(uHolds);
        bReadHolds = uHolds != 0;
    }
    if (bReadHolds)
        for (Point& rxPoint : xPoints)
            a.V(rxPoint.m_fHoldTime);
    unsigned int uFlags = 0;
    a.V(uFlags);
    for (Point& rxPoint : xPoints)
        Floats(a, rxPoint.m_afOrientation, 4);
    if (!a.Ok())
        return false;
    m_xName = xName;
    // Defaults can add bits but not clear stored ones.
    m_uFlags = uFlags | uDefaultFlags;
    m_xPoints.swap(xPoints);
    // Needs the new flags and points in place, since both steer the derivation.
    CalculateLengths();
    return true;
}
