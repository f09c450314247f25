#include "Tolva/Independent/Rendering/Tolva_Fog.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

Tolva_Fog_ParamsGroup Tolva_Fog::s_xFogParamsGroup;
Tolva_Fog_ParamsGroup Tolva_Fog::s_xFogParamsGroupOverwrite;
Tolva_Fog_ParamsGroup* Tolva_Fog::s_pxCurrentParams = &Tolva_Fog::s_xFogParamsGroup;
Tolva_Fog_Graph Tolva_Fog::s_xFogGraph;
float Tolva_Fog::s_afLastFrameInfo[3] = {};
bool Tolva_Fog::s_bNeedsDensFuncUpdate = true;
bool Tolva_Fog::s_bHasEffectsActive = false;

namespace Tolva_Fog_Local
{
namespace
{
bool ReadVersion0(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 1;
    return rxIn.Read(uVersion) && uVersion == 0;
}

bool ReadColour(Tolva_RecordReader& rxIn, Tolva_RGBA& rxColour)
{
    rxIn.Read(rxColour.r);
    rxIn.Read(rxColour.g);
    rxIn.Read(rxColour.b);
    return rxIn.Read(rxColour.a);
}

void WriteColour(Tolva_Chunk_Stream& rxOut, Tolva_RGBA const& rxColour)
{
    rxOut << rxColour.r << rxColour.g << rxColour.b << rxColour.a;
}

bool ReadDistance(Tolva_RecordReader& rxIn, Tolva_Fog_DistanceFogParams& rx)
{
    if (!ReadVersion0(rxIn))
        return false;
    rxIn.ReadBool(rx.m_bEnabled);
    ReadColour(rxIn, rx.m_xColour);
    rxIn.Read(rx.m_fStart);
    rxIn.Read(rx.m_fEnd);
    rxIn.Read(rx.m_fMaxDensity);
    rxIn.Read(rx.m_fSkyFactor);
    rx.UpdateInvRange();
    return rxIn.IsOk();
}

bool ReadHeight(Tolva_RecordReader& rxIn, Tolva_Fog_HeightFogParams& rx)
{
    if (!ReadVersion0(rxIn))
        return false;
    rxIn.ReadBool(rx.m_bEnabled);
    ReadColour(rxIn, rx.m_xColour);
    rxIn.Read(rx.m_fHeight);
    rxIn.Read(rx.m_fFirstStrength);
    return rxIn.Read(rx.m_fSecondStrength);
}
} // namespace
} // namespace Tolva_Fog_Local

Tolva_Fog_Graph::Tolva_Fog_Graph() = default;
Tolva_Fog_Graph::~Tolva_Fog_Graph() = default;

float Tolva_Fog_Graph::GetFogDensityAtDistance(float fX) const
{
    return m_pxGraph ? m_pxGraph->GetValueAtTime(fX) : 0.0f;
}

void Tolva_Fog_Graph::Clear()
{
    m_pxGraph.reset();
}

void Tolva_Fog_Graph::CreateGraph(Tolva_Vector_2 const& rxPoint)
{
    m_pxGraph = std::make_unique<Tolva_Graph<float>>(16u, 0.0f, 1.0f, 0.0f, 1.0f);
    m_pxGraph->AddPoint(rxPoint.y, rxPoint.x);
    m_pxGraph->Update();
}

void Tolva_Fog::Initialise()
{
    s_pxCurrentParams = &s_xFogParamsGroup;
    s_afLastFrameInfo[0] = s_afLastFrameInfo[1] = s_afLastFrameInfo[2] = 0.0f;
    s_bNeedsDensFuncUpdate = true;
    s_bHasEffectsActive = false;
}

void Tolva_Fog::Reset()
{
    s_xFogParamsGroup = Tolva_Fog_ParamsGroup();
    s_xFogParamsGroupOverwrite = Tolva_Fog_ParamsGroup();
    s_xFogGraph.Clear();
    s_xFogGraph.m_bUseGraph = false;
    Initialise();
}

void Tolva_Fog::InitialiseData(Tolva_Fog_DistanceFogParams const& rxDistance, Tolva_Fog_HeightFogParams const& rxHeight, float fFurther,
                               bool bUseGraph)
{
    Tolva_Fog_ParamsGroup const xGroup{rxDistance, rxHeight, fFurther};
    s_xFogParamsGroup = xGroup;
    s_xFogParamsGroupOverwrite = xGroup;
    s_afLastFrameInfo[0] = rxDistance.m_fStart;
    s_afLastFrameInfo[1] = rxDistance.m_fEnd;
    s_afLastFrameInfo[2] = rxDistance.m_fMaxDensity;
    s_xFogGraph.m_bUseGraph = bUseGraph;
    s_bNeedsDensFuncUpdate = true;
}

bool Tolva_Fog::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    using namespace Tolva_Fog_Local;
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion) || uVersion > 2)
        return false;
    if (uVersion == 2)
    {
        if (!ReadVersion0(rxIn) || !ReadDistance(rxIn, s_xFogParamsGroup.m_xDistance) || !ReadHeight(rxIn, s_xFogParamsGroup.m_xHeight) ||
            !rxIn.Read(s_xFogParamsGroup.m_fFurther))
            return false;
    }
    else
    {
        Tolva_Fog_DistanceFogParams xDistance;
        if (!ReadDistance(rxIn, xDistance))
            return false;
        s_xFogParamsGroup = Tolva_Fog_ParamsGroup();
        s_xFogParamsGroup.m_xDistance = xDistance;
    }
    if (!ReadVersion0(rxIn) || !rxIn.ReadBool(s_xFogGraph.m_bUseGraph))
        return false;
    if (!s_xFogGraph.m_bUseGraph)
        return true;
    auto xGraph = std::make_unique<Tolva_Graph<float>>();
    if (!xGraph->ReadFromRecord(rxIn))
        return false;
    s_xFogGraph.m_pxGraph = std::move(xGraph);
    return true;
}

void Tolva_Fog::WriteToChunkStream(Tolva_Chunk_Stream& rxOut)
{
    using namespace Tolva_Fog_Local;
    Tolva_Fog_DistanceFogParams const& rxDistance = s_xFogParamsGroup.m_xDistance;
    Tolva_Fog_HeightFogParams const& rxHeight = s_xFogParamsGroup.m_xHeight;
    rxOut << 2u << 0u << 0u << rxDistance.m_bEnabled;
    WriteColour(rxOut, rxDistance.m_xColour);
    rxOut << rxDistance.m_fStart << rxDistance.m_fEnd << rxDistance.m_fMaxDensity << rxDistance.m_fSkyFactor;
    rxOut << 0u << rxHeight.m_bEnabled;
    WriteColour(rxOut, rxHeight.m_xColour);
    rxOut << rxHeight.m_fHeight << rxHeight.m_fFirstStrength << rxHeight.m_fSecondStrength << s_xFogParamsGroup.m_fFurther;
    bool const bUseGraph = s_xFogGraph.m_bUseGraph && s_xFogGraph.m_pxGraph;
    rxOut << 0u << bUseGraph;
    if (bUseGraph)
        s_xFogGraph.m_pxGraph->WriteToChunkStream(rxOut, false, false);
}

float Tolva_Fog::GetFogDensityAtDistance(float fDistance)
{
    Tolva_Fog_DistanceFogParams const& rx = s_pxCurrentParams->m_xDistance;
    if (!rx.m_bEnabled || fDistance < rx.m_fStart)
        return 0.0f;
    if (fDistance > rx.m_fEnd)
        return rx.m_fMaxDensity;
    float const fX = (fDistance - rx.m_fStart) * rx.m_fInvRange;
    return (s_xFogGraph.m_bUseGraph ? s_xFogGraph.GetFogDensityAtDistance(fX) : fX) * rx.m_fMaxDensity;
}
