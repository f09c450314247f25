#pragma once
// Two reflection cube-map volumes read from a record, each with a cube map
// of its own (the renderer's platform data made).
//
// Threads: the test's thread.
#include <gtest/gtest.h>

#include <vector>

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Rendering/Tolva_PBRCubemapVolume_System.h"

namespace Tolva_RUVO_CubemapVolume_TestSupport
{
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
}  // namespace Tolva_RUVO_CubemapVolume_TestSupport
