#include "Tolva/Independent/Decals/Tolva_DeferredDecals_System.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"

#include <cmath>

std::vector<Tolva_DeferredDecal> Tolva_DeferredDecals_System::s_xStaticDecals;
std::vector<unsigned int> Tolva_DeferredDecals_System::s_xStaticVisList;
std::vector<unsigned int> Tolva_DeferredDecals_System::s_xStaticVisibilityQueryList;
std::vector<Tolva_MaterialResponse const*> Tolva_DeferredDecals_System::s_xStaticDecalsMaterialCache;
std::vector<Tolva_Bounding_Box> Tolva_DeferredDecals_System::s_xStaticDecalAABBList;

bool Tolva_DeferredDecal::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uUnused = 0;
    rxIn.Read(uUnused);
    rxIn.Read(m_xPosition);
    for (Tolva_Vector_3& rxAxis : m_axAxes)
        rxIn.Read(rxAxis);
    for (float& rf : m_afExtents)
        rxIn.Read(rf);
    rxIn.Read(m_fFourth);
    rxIn.Read(m_uSetHash);
    rxIn.Read(m_uIndex);
    return rxIn.IsOk();
}

void Tolva_DeferredDecal::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    rxOut << 0u << m_xPosition;
    for (Tolva_Vector_3 const& rxAxis : m_axAxes)
        rxOut << rxAxis;
    for (float const f : m_afExtents)
        rxOut << f;
    rxOut << m_fFourth << m_uSetHash << m_uIndex;
}

void Tolva_DeferredDecals_System::SetStaticDecals(std::vector<Tolva_DeferredDecal>&& rxDecals)
{
    s_xStaticDecals = std::move(rxDecals);
    unsigned int const uCount = static_cast<unsigned int>(s_xStaticDecals.size());
    s_xStaticVisList.assign(uCount, 0u);
    s_xStaticVisibilityQueryList.assign(uCount, 0u);
    s_xStaticDecalsMaterialCache.assign(uCount, Tolva_MaterialResponse_System::GetMaterial(0));
    s_xStaticDecalAABBList.assign(uCount, Tolva_Bounding_Box());
    for (unsigned int u = 0; u < uCount; ++u)
        SetDecalAABB(s_xStaticDecals[u], s_xStaticDecalAABBList[u]);
}

void Tolva_DeferredDecals_System::ResetAll()
{
    s_xStaticDecals.clear();
    s_xStaticVisList.clear();
    s_xStaticVisibilityQueryList.clear();
    s_xStaticDecalsMaterialCache.clear();
    s_xStaticDecalAABBList.clear();
}

void Tolva_DeferredDecals_System::SetDecalAABB(Tolva_DeferredDecal const& rxDecal, Tolva_Bounding_Box& rxBox)
{
    // Half size along each world axis: the sum of the turned half extents.
    Tolva_Vector_3 xHalf;
    for (unsigned int u = 0; u < 3; ++u)
    {
        Tolva_Vector_3 xAxis = rxDecal.m_axAxes[u];
        if (xAxis.MagnitudeSqd() > 0.0f)
            xAxis.Normalise();
        float const f = rxDecal.m_afExtents[u];
        xHalf = xHalf + Tolva_Vector_3(std::fabs(xAxis.x * f), std::fabs(xAxis.y * f), std::fabs(xAxis.z * f));
    }
    rxBox = Tolva_Bounding_Box(rxDecal.m_xPosition - xHalf, rxDecal.m_xPosition + xHalf);
}
