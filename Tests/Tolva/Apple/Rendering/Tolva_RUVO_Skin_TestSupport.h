#pragma once
// What the skin pass tests share: materials of a mode A and flags, stand-in
// pipelines for a list of name hashes, and two reflection cube-map volumes.
//
// Threads: the test's thread.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Tests/Tolva/Apple/MTL/Tolva_RUVO_Graphics_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_PBRCubemapVolume_System.h"

namespace Tolva_RUVO_Skin_TestSupport
{
// Mode A (blend mode), flags, mode B and which texture slots hold a texture.
inline Tolva_MaterialResponse MakeMaterial(uint32_t uModeA, uint32_t uFlags = 0, uint32_t uModeB = 0,
                                           std::vector<uint32_t> const& auSlots = {})
{
    Tolva_MaterialResponse xMaterial;
    xMaterial.m_auParameters[0] = uModeA;
    xMaterial.m_auParameters[1] = uModeB;
    xMaterial.m_uFlags = uFlags;
    for (uint32_t const uSlot : auSlots)
        xMaterial.m_aiTextureSlots[uSlot] = 1;
    return xMaterial;
}

// Initialises the pipeline manager and registers each hash once.
inline void RegisterPipelines(uint32_t const* puHashes, uint32_t uCount)
{
    Tolva_RUVO_PipelineManager::Initialise();
    for (uint32_t u = 0; u < uCount; ++u)
    {
        if (Tolva_RUVO::GetPipeline(puHashes[u], 0))
            continue;
        ASSERT_TRUE(Tolva_RUVO_Graphics_TestSupport::RegisterTestPipeline(puHashes[u]));
    }
}

// Volume 0 a 100 m box at the origin, volume 1 a 2 m box at (0, 0, 10),
// each with a cube map of its own.
inline void LoadCubemapVolumes()
{
    using System = Tolva_PBRCubemapVolume_System;
    System::s_xVolumes.resize(2);
    float const afWorld[16] = {100, 0, 0, 0, 0, 100, 0, 0, 0, 0, 100, 0, 0, 0, 0, 1};
    float const afSmall[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 10, 1};
    ASSERT_TRUE(System::s_xVolumes[0].SetBBMatrix(afWorld));
    ASSERT_TRUE(System::s_xVolumes[1].SetBBMatrix(afSmall));
    System::s_xVolumes[0].m_afSphere[3] = 1e6f;
    System::s_xVolumes[1].m_afSphere[2] = 10.0f;
    System::s_xVolumes[1].m_afSphere[3] = 12.1f;
    System::s_uWidth = 4;
    System::s_uNumMips = 1;
    Tolva_Chunk_Memory_Stream xOut(64u);
    System::WriteToChunkStream(xOut);
    std::vector<unsigned char> const aucBytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    Tolva_Chunk_Memory_Stream xIn(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()));
    ASSERT_TRUE(System::ReadFromChunkStream(xIn, 2));
}
}  // namespace Tolva_RUVO_Skin_TestSupport
