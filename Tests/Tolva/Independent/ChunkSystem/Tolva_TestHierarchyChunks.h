#pragma once
// Test support for the skin and clip chunks: a three-bone skin to write (each
// bone one unit above its parent, mirror bones 1 and 2, bone identifiers 10
// to 12 of skeleton 77, a draw distance of 250, detail bands at 20, 40 and 80
// and a collision box), and an "HCAN" chunk of version 11 written field by
// field ("old_clip": packed rotations, position times taken from the
// rotations', a second track of one key).
//
// Threads: any.
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Hierarchy.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

namespace Tolva_TestHierarchyChunks
{
inline void FillThreeBoneSkin(Tolva_Hierarchy_Skin& rxSkin)
{
    rxSkin.Initialise(0, 3);
    int const aiParents[3] = {-1, 0, 1};
    for (int i = 0; i < 3; ++i)
    {
        rxSkin.m_piParents[i] = aiParents[i];
        rxSkin.m_pxRestPose[i] = {{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    }
    rxSkin.m_puMirrorBones = new unsigned int[3]{0, 2, 1};
    rxSkin.m_uSkeletonID = 77;
    rxSkin.m_piBoneIDs = new int[3]{10, 11, 12};
    rxSkin.m_fDrawDistance = 250.0f;
    rxSkin.m_axBoneLODs[0] = {20.0f, 2};
    rxSkin.m_axBoneLODs[1] = {40.0f, 1};
    rxSkin.m_axBoneLODs[2] = {80.0f, 0};
    rxSkin.SetCollisionBB(Tolva_Bounding_Box(-1, 1, 0, 2, -1, 1));
}

inline void WriteVersion11Clip(Tolva_Chunk_Stream& rxOut)
{
    using H = Tolva_Chunk_Hierarchy;
    rxOut.WriteChunk_Start(static_cast<int>(H::kuCompressedAnimID), 11, static_cast<int>(H::ANIM_COMPRESSED));
    rxOut << 2 << 1.0f << 1.0f << 0.0f << 3u << 3u << 0 << "old_clip";
    // Tracks (rotation count, first rotation, position count, first position).
    rxOut << static_cast<unsigned short>(2) << static_cast<unsigned short>(0) << static_cast<unsigned short>(2)
          << static_cast<unsigned short>(0);
    rxOut << static_cast<unsigned short>(1) << static_cast<unsigned short>(2) << static_cast<unsigned short>(1)
          << static_cast<unsigned short>(2);
    for (int i = 0; i < 3; ++i)
        rxOut << ((511u << 22) | (511u << 12) | (511u << 2));
    rxOut << static_cast<unsigned short>(0) << static_cast<unsigned short>(40000) << static_cast<unsigned short>(0);
    for (int i = 0; i < 9; ++i)
        rxOut << 0.0f;
    rxOut << 0.5f << 0; // blend, sounds
    rxOut << 1u << 0u;  // meta-tag list
    rxOut.WriteChunk_End();
}
} // namespace Tolva_TestHierarchyChunks
