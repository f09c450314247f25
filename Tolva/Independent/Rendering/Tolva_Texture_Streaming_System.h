#pragma once
// Tolva_Texture_Streaming_System: texture streaming. Life-cycle entry points only; the system itself is still to be built here.
//
// So far it only holds the streaming records and answers whether an index's
// streamed version is loaded.
//
// Threads: main thread only (the engine's life cycle and frame steps).
#include <cstdint>

#include "Tolva/Independent/Rendering/Tolva_Streaming_Texture.h"

class Tolva_Texture_Streaming_System
{
public:
    // True when a streaming record of the index is loaded.
    static bool IsTextureLoaded(int iIndex)
    {
        for (uint32_t i = 0; i < s_uNumStreamingTextures; ++i)
            if (s_pxStreamingTextures[i].m_iTextureIndex == iIndex &&
                s_pxStreamingTextures[i].m_uState == Tolva_Streaming_Texture::STATE_LOADED)
                return true;
        return false;
    }
    // The records (owned by the system once it loads its list). A record's
    // state decides which table GetTextureIndex answers from: whoever changes
    // a state or the list calls Tolva_RUVO::TexturesChanged() afterwards.
    static inline Tolva_Streaming_Texture* s_pxStreamingTextures = nullptr;
    static inline uint32_t s_uNumStreamingTextures = 0;

    // The byte budget of streamed textures. With records, every loaded
    // streamed texture is dropped (state not loaded, device sizes 0) between
    // two GPU flushes.
    static void Platform_ChangeMaximumTextureMemoryAllowable(uint64_t uBytes);
    // The detail level is not used on this platform: the budget becomes 0.
    static void Platform_SetMaximumTextureMemoryFromTextureDetail(uint32_t /*uDetail*/)
    {
        Platform_ChangeMaximumTextureMemoryAllowable(0);
    }
    static inline uint64_t s_uMaxTextureMemory = 0;

    // Streaming hooks of the renderer (Tolva_RUVO_TextureStreaming.cpp).
    // Opens every registered streaming file; false when one fails to open or
    // the files are already open.
    static bool Platform_StartStreaming();
    static void Platform_EndStreaming();
    // Loads the record's texture into the streamed table: state loaded with
    // its device size, or failed with 0. A file that is not open or cannot be
    // opened changes nothing.
    static void Platform_StreamTexture(Tolva_Streaming_Texture& rxRecord);
    static void Platform_UnloadTexture(uint32_t uIndex);
    // The device bytes the record's texture would take (0 when its file or
    // header cannot be read).
    static void Platform_CalculateTextureSizeOnDevice(Tolva_Streaming_Texture& rxRecord, uint32_t& ruSize);
    static uint32_t Platform_GetLargestFreeBlock();
    // The file name of a texture kept in a file of its own (at most 260
    // characters with the terminator).
    static void GetOwnFileName(uint32_t uNameHash, uint32_t uSecondWord, char (&rszName)[260]);

    // Seconds spent decoding compressed textures (statistics).
    static void AddCompressedLoadingTime(double fSeconds) { s_fCompressedLoadingTime += fSeconds; }
    static inline double s_fCompressedLoadingTime = 0.0;

    // Before the frame sequence is cleared.
    static void EarlyShutdown() {}
    // Unloads every streamed texture (the application went to the background).
    static void Test_UnloadAll() {}
    // Frame steps; empty until the system is built.
    static void Update() {}
    static void FinishUpdate() {}
};
