// Archives through the chunk loader with the texture-table handlers
// registered: names ("TEXT"), flags ("TXFL"), texture animations ("TXAN"),
// the streaming-texture index ("TXST"), atlas tiles ("TTXT") and projector
// tables ("PLUT"). The streaming index must leave only records the streaming
// system can use: at most 6044, each in a file of its own or in a registered
// streaming file, none loaded. Seeds: Tolva_FuzzSeeds_Texture.cpp.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    static bool const s_bStarted = [] {
        Tolva_Texture_Management::Initialise();
        return true;
    }();
    (void)s_bStarted;
    if (uSize > 0x100000)
        return 0;
    Tolva_FuzzSupport::WriteBundleFile("fuzz/textures.tlx", pData, uSize);
    Tolva_ChunkLoading_System::LoadTolvaFile("fuzz\\textures.tlx");
    using TS = Tolva_Texture_Streaming_System;
    uint32_t const uRecords = TS::GetNumberOfStreamingTextures();
    if (uRecords > TS::kuMaxStreamingTextures)
        __builtin_trap();
    for (uint32_t u = 0; u < uRecords; ++u)
    {
        Tolva_Streaming_Texture const& rxRecord = *TS::GetStreamingTexture(u);
        if ((rxRecord.m_uFileIndex != Tolva_Streaming_Texture::kuOwnFile &&
             rxRecord.m_uFileIndex >= Tolva_Texture_Management::GetNumStreamingFiles()) ||
            rxRecord.m_uState != Tolva_Streaming_Texture::STATE_NOT_LOADED)
            __builtin_trap();
    }
    Tolva_Texture_Management::Reset();
    return 0;
}
