/*
 * Sets an x-ray event's defaults and loads its record, whose layout depends on the record version.
 * Individual reads go unchecked, because the reader remembers a failure and the last line tests it
 * once, together with the layer's range. The values stored here are what the event later samples
 * and positions the effect with when it plays.
 */
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Event_Xray.h"

#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

// Records before version 5 carry no curves: both stay at one point of 1 (the
// full radius, the sphere at marker B).
ZT_Cutscene_Event_Xray::ZT_Cutscene_Event_Xray()
    : ZT_Cutscene_Event(KIND_XRAY), m_pxRadiusCurve(std::make_unique<Tolva_Graph<float>>(1u, 1.0f, 1.0f, 0.0f, 1.0f)),
      m_pxInterpolationCurve(std::make_unique<Tolva_Graph<float>>(1u, 1.0f, 1.0f, 0.0f, 1.0f))
{
}

// Defaulted here, not in the header, because destroying the unique_ptr members needs the complete
// Tolva_Graph type.
ZT_Cutscene_Event_Xray::~ZT_Cutscene_Event_Xray() = default;

bool ZT_Cutscene_Event_Xray::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion, Tolva_Cutscene const&)
{
    int iRecordVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(iRecordVersion))
            return false;
    }
    // Unlike the attach and detach events, this one reads the base record whatever the record
    // version.
    if (!ReadGameBaseRecord(rxStream, iVersion))
        return false;
    Tolva_RecordReader xIn(rxStream);
    float afValues[3] = {};
    switch (iRecordVersion)
    {
    case 0:
    case 1:
    case 2:
    {
        for (float& rf : afValues)
            xIn.Read(rf);
        bool bInner = false;
        xIn.ReadBool(bInner);
        m_fDuration = afValues[2];
        m_iLayer = bInner ? kiInnerLayer : 0;
        // Version 1 stores two pairs, version 2 one and version 0 none, in which case both markers
        // stay 0.
        unsigned int const uMarkerPairs = iRecordVersion == 1 ? 2u : iRecordVersion == 2 ? 1u : 0u;
        for (unsigned int u = 0; u < uMarkerPairs; ++u)
        {
            xIn.Read(m_uMarkerA);
            xIn.Read(m_uMarkerB);
        }
        break;
    }
    case 3:
        for (float& rf : afValues)
            xIn.Read(rf);
        m_fDuration = afValues[2];
        xIn.Read(m_iLayer);
        xIn.Read(m_uMarkerA);
        xIn.Read(m_uMarkerB);
        break;
    case 4:
        xIn.Read(m_fDuration);
        // Twenty bytes are passed over so that the layer is read from its right place.
        xIn.Skip(5 * 4);
        xIn.Read(m_iLayer);
        xIn.Read(m_uMarkerA);
        xIn.Read(m_uMarkerB);
        break;
    case 5:
        xIn.Read(m_fDuration);
        xIn.Read(m_fScale);
        m_pxRadiusCurve = std::make_unique<Tolva_Graph<float>>();
        m_pxInterpolationCurve = std::make_unique<Tolva_Graph<float>>();
        // The graphs are parsed only while the reader is still good, and Fail turns a graph's
        // failure into the reader's own, so the final test sees it.
        if (xIn.IsOk() && (!m_pxRadiusCurve->ReadFromRecord(xIn) || !m_pxInterpolationCurve->ReadFromRecord(xIn)))
            xIn.Fail();
        xIn.Read(m_iLayer);
        xIn.Read(m_uMarkerA);
        xIn.Read(m_uMarkerB);
        break;
    // Constructor values remain, and their layer 0 passes the range test below.
    default:
        break;
    }
    // The layer picks a skin slot when the event plays.
    return xIn.IsOk() && m_iLayer >= 0 && m_iLayer <= kiInnerLayer;
}
