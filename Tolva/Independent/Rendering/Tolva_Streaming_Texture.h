#pragma once
// Tolva_Streaming_Texture: the texture streaming system's record of one
// streamable texture: where its resource lies, which engine index it fills
// and whether its streamed version is loaded.
//
// Threads: owned by the streaming system (main thread and its loading thread).
#include <cstdint>

struct Tolva_Streaming_Texture
{
    static constexpr uint32_t kuOwnFile = 0xFFFFFFFEu;
    enum STATE : uint32_t
    {
        STATE_NOT_LOADED = 0,
        STATE_LOADED = 2,
        STATE_FAILED = 6,
    };

    uint32_t m_uNameHash = 0;
    uint32_t m_uSecondWord = 0;
    uint32_t m_uFileIndex = 0;
    uint32_t m_uOffset = 0;
    uint32_t m_uSize = 0;
    uint32_t m_uFlags = 0;  // bit 1: sRGB
    uint8_t m_uCompressed = 0;
    int32_t m_iTextureIndex = -1;  // -1 until resolved from the name hash
    uint32_t m_uDeviceSize = 0;
    uint32_t m_uState = STATE_NOT_LOADED;
    uint32_t m_auReserved[6] = {};
};
static_assert(sizeof(Tolva_Streaming_Texture) == 64);
