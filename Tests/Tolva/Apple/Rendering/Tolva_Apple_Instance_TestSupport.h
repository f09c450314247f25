#pragma once
// A small level of instances for the instance device side (with the device's
// samplers and pipeline tables): an "INST" body
// (version 12) built from templates, packets and dynamic templates and loaded
// through Tolva_Instance_System::Load, and the level's "PC_Instance" entry.
//
// Threads: the test's thread.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Tests/Tolva/Apple/MTL/Tolva_RUVO_Graphics_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"

namespace Tolva_Apple_Instance_TestSupport
{
using Bytes = std::vector<unsigned char>;

// A sampler state for every description and variant of the interface.
inline void InstallSamplers()
{
    for (uint32_t d = 0; d < mtl::RUVOInterface::kuSamplerDescriptions; ++d)
        for (uint32_t v = 0; v < mtl::RUVOInterface::kuSamplerVariants; ++v)
            Tolva_RUVO::GetInterface()->SetSamplerState(d, v, new MTL::SamplerState);
}

// A pipeline table: a table's variants are the pipelines made after its hash's.
inline void MakePipelines(uint32_t uHash, uint32_t uCount)
{
    for (uint32_t u = 0; u < uCount; ++u)
        ASSERT_TRUE(Tolva_RUVO_Graphics_TestSupport::RegisterTestPipeline(u == 0 ? uHash : uHash ^ (0x9E370000u + u)));
}

inline void Word(Bytes& rxOut, uint32_t u)
{
    for (int i = 0; i < 4; ++i)
        rxOut.push_back(static_cast<unsigned char>(u >> (8 * i)));
}

template <class T>
void Record(Bytes& rxOut, T const& xRecord)
{
    auto const* puc = reinterpret_cast<unsigned char const*>(&xRecord);
    rxOut.insert(rxOut.end(), puc, puc + sizeof xRecord);
}

inline Tolva_Instance_Template Template(uint32_t uFirstPacket, uint32_t uPackets, uint32_t uFlags = 0,
                                        uint32_t uLightmap = 0)
{
    Tolva_Instance_Template x{};
    x.m_uNumPackets = uPackets;
    x.m_uFirstPacket = uFirstPacket;
    x.m_uFlags = uFlags;
    x.m_fDrawDistance = x.m_fFadeStartDistance = 100.0f;
    x.m_uLightmapHash = uLightmap;
    return x;
}

// A packet drawing uIndexCount indices from uFirstIndex; its two constant
// vectors are (c, c + 1, c + 2) and (c + 3, c + 4, c + 5).
inline Tolva_Instance_RenderMeshPacket Packet(uint32_t uMaterial, uint32_t uFirstIndex, uint32_t uIndexCount,
                                              uint32_t uBaseVertex = 0, float c = 1.0f)
{
    Tolva_Instance_RenderMeshPacket x{};
    x.m_uMaterialHash = uMaterial;
    x.m_uFirstIndex = uFirstIndex;
    x.m_uIndexCount = uIndexCount;
    x.m_uBaseVertex = uBaseVertex;
    x.m_uLODEndKey = 0xFFFFFFFFu;
    for (int i = 0; i < 6; ++i)
        x.m_afConstants[i] = c + static_cast<float>(i);
    return x;
}

struct Level
{
    std::vector<uint32_t> m_auInstanceFlags{0, 0, 0};
    std::vector<Tolva_Instance_Template> m_axTemplates{Template(0, 1)};
    std::vector<Tolva_Instance_RenderMeshPacket> m_axPackets{Packet(0x10, 0, 3)};
    std::vector<Tolva_Instance_Template> m_axDynamicTemplates;
    std::vector<Tolva_Instance_RenderMeshPacket> m_axDynamicPackets;

    Bytes Build() const
    {
        Bytes x;
        Word(x, static_cast<uint32_t>(m_auInstanceFlags.size()));
        for (uint32_t const uFlags : m_auInstanceFlags)
        {
            Tolva_Instance_StoredRecord xRecord{};
            xRecord.m_uFlags = uFlags;
            // Unit scale: 1.0 (half float) on the rotation's diagonal.
            xRecord.m_ausTransform[0] = xRecord.m_ausTransform[5] = xRecord.m_ausTransform[10] = 0x3C00;
            Record(x, xRecord);
        }
        Word(x, static_cast<uint32_t>(m_axTemplates.size()));
        for (uint32_t const u : {static_cast<uint32_t>(m_axTemplates.size()), 0u, 0u, 0u, 0u})
            Word(x, u);
        for (size_t t = 0; t < m_axTemplates.size(); ++t)
        {
            Tolva_Instance_Template xTemplate = m_axTemplates[t];
            xTemplate.m_uInstanceCapacity = 0;
            for (uint32_t const uFlags : m_auInstanceFlags)
                xTemplate.m_uInstanceCapacity += (uFlags & Tolva_Instance::kuTemplateIndexMask) == t ? 1u : 0u;
            Record(x, xTemplate);
        }
        Word(x, static_cast<uint32_t>(m_axPackets.size()));
        for (Tolva_Instance_RenderMeshPacket const& rx : m_axPackets)
            Record(x, rx);
        Word(x, static_cast<uint32_t>(m_axDynamicTemplates.size()));
        for (Tolva_Instance_Template const& rx : m_axDynamicTemplates)
            Record(x, rx);
        for (uint32_t u = 0; u < m_axDynamicTemplates.size(); ++u)
            Word(x, 0x500u + u);
        Word(x, static_cast<uint32_t>(m_axDynamicPackets.size()));
        for (Tolva_Instance_RenderMeshPacket const& rx : m_axDynamicPackets)
            Record(x, rx);
        Word(x, 1);   // an empty hierarchy
        Word(x, 0);
        Word(x, 0);   // no line-of-sight meshes
        return x;
    }
    bool Load() const
    {
        Bytes const axBody = Build();
        Tolva_Chunk_Memory_Stream xStream(axBody.data(), static_cast<unsigned>(axBody.size()));
        return Tolva_Instance_System::Load(xStream, 12);
    }
};

// A "PC_Instance" body: the three counts, then vertex bytes 0, 1, 2, ...
// and the given indices (uVertexBytes and the index list may differ from
// what the counts claim).
inline Bytes Entry(uint32_t uVertices, uint32_t uIndices, uint32_t uInstances, size_t uVertexBytes,
                   std::vector<uint16_t> const& ausIndices)
{
    Bytes x;
    Word(x, uVertices);
    Word(x, uIndices);
    Word(x, uInstances);
    for (size_t u = 0; u < uVertexBytes; ++u)
        x.push_back(static_cast<unsigned char>(u + 1));
    for (uint16_t us : ausIndices)
        x.insert(x.end(), {static_cast<unsigned char>(us), static_cast<unsigned char>(us >> 8)});
    return x;
}
}  // namespace Tolva_Apple_Instance_TestSupport
