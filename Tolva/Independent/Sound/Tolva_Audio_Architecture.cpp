#include "Tolva/Independent/Sound/Tolva_Audio_Architecture.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <algorithm>
#include <numeric>

std::vector<Tolva_Audio_ArchitectureVolume*> Tolva_Audio_Architecture::s_xVolumes;
Tolva_Audio_ArchitectureVolume Tolva_Audio_Architecture::s_xDefaultVolume;
Tolva_StaticBVH Tolva_Audio_Architecture::s_xVolumeBVH;
std::vector<Tolva_Audio_ArchitectureVolume_Relationship*> Tolva_Audio_Architecture::s_xVolumeRelationships;

Tolva_Audio_ArchitectureGeometry::Tolva_Audio_ArchitectureGeometry()
{
    std::iota(std::begin(m_aiCalculationOrder), std::end(m_aiCalculationOrder), 0);
}

void Tolva_Audio_ArchitectureGeometry::RegenerateCalculationOrderArray()
{
    std::iota(std::begin(m_aiCalculationOrder), std::end(m_aiCalculationOrder), 0);
    std::stable_sort(std::begin(m_aiCalculationOrder), std::end(m_aiCalculationOrder),
                     [this](int a, int b) { return m_axDescriptors[a].m_iOrder < m_axDescriptors[b].m_iOrder; });
}

bool Tolva_Audio_ArchitectureGeometry::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion) || uVersion > kuVersion)
        return false;
    if (uVersion >= 3)
    {
        for (unsigned int u = 0; u < kuMaxShapes; ++u)
        {
            Tolva_Audio_ArchitectureGeometry_VolumeDescriptor& rx = m_axDescriptors[u];
            unsigned int uDescriptorVersion = 0;
            rxIn.Read(uDescriptorVersion);
            rxIn.Read(rx.m_iKind);
            rxIn.Read(rx.m_fMinimum);
            rxIn.Read(rx.m_fMaximum);
            rxIn.Read(rx.m_iCombineOperation);
            rxIn.ReadBool(rx.m_bCrossfade);
            rxIn.Read(rx.m_iOrder);
            if (uDescriptorVersion >= 1)
                rxIn.ReadBool(rx.m_bExclude);
            rxIn.Read(m_aiCalculationOrder[u]);
        }
        float afBox[6] = {};
        for (float& rf : afBox)
            rxIn.Read(rf);
        m_xCoarseBox = Tolva_Bounding_Box(afBox[0], afBox[1], afBox[2], afBox[3], afBox[4], afBox[5]);
    }
    else
        for (Tolva_Audio_ArchitectureGeometry_VolumeDescriptor& rx : m_axDescriptors)
        {
            rxIn.ReadBool(rx.m_bExclude);
            bool bLinear = false;
            if (uVersion == 2 && rxIn.ReadBool(bLinear) && bLinear)
                rx.m_iKind = 2;
        }
    if (!rxIn.IsOk() || !Tolva_VolumeGroup::ReadFromChunkStream(rxIn))
        return false;
    // A shape index outside the shapes would send the evaluation past them.
    for (int& ri : m_aiCalculationOrder)
        if (ri < 0 || ri >= static_cast<int>(kuMaxShapes))
            ri = 0;
    if (uVersion <= 2)
        RegenerateCalculationOrderArray();
    return true;
}

void Tolva_Audio_ArchitectureGeometry::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    rxOut << kuVersion;
    for (unsigned int u = 0; u < kuMaxShapes; ++u)
    {
        Tolva_Audio_ArchitectureGeometry_VolumeDescriptor const& rx = m_axDescriptors[u];
        rxOut << 1u << rx.m_iKind << rx.m_fMinimum << rx.m_fMaximum << rx.m_iCombineOperation << rx.m_bCrossfade << rx.m_iOrder
              << rx.m_bExclude << m_aiCalculationOrder[u];
    }
    rxOut << m_xCoarseBox.minX << m_xCoarseBox.maxX << m_xCoarseBox.minY << m_xCoarseBox.maxY << m_xCoarseBox.minZ << m_xCoarseBox.maxZ;
    Tolva_VolumeGroup::WriteToChunkStream(rxOut);
}

void Tolva_Audio_ArchitectureVolume_Relationship::RefreshVolumePointers()
{
    m_pxVolumeA = m_pxVolumeB = nullptr;
    for (Tolva_Audio_ArchitectureVolume* pxVolume : Tolva_Audio_Architecture::s_xVolumes)
    {
        if (!m_pxVolumeA && pxVolume->m_uVolumeHash == m_uVolumeAHash)
            m_pxVolumeA = pxVolume;
        if (!m_pxVolumeB && pxVolume->m_uVolumeHash == m_uVolumeBHash)
            m_pxVolumeB = pxVolume;
    }
}

void Tolva_Audio_Architecture::Reset()
{
    for (Tolva_Audio_ArchitectureVolume_Relationship* px : s_xVolumeRelationships)
        delete px;
    s_xVolumeRelationships.clear();
    for (Tolva_Audio_ArchitectureVolume* px : s_xVolumes)
        delete px;
    s_xVolumes.clear();
    s_xDefaultVolume = Tolva_Audio_ArchitectureVolume();
    s_xVolumeBVH.Reset();
}

Tolva_Audio_ArchitectureVolume* Tolva_Audio_Architecture::FindVolume(unsigned int uHash)
{
    if (s_xDefaultVolume.m_uVolumeHash == uHash)
        return &s_xDefaultVolume;
    for (Tolva_Audio_ArchitectureVolume* px : s_xVolumes)
        if (px->m_uVolumeHash == uHash)
            return px;
    return nullptr;
}
