#pragma once
// Tolva_RUVO_TextureMemoryLayout: where each subresource of a texture lies in
// an upload (staging) block: one entry per subresource, faces and array
// slices outer, mip levels inner, each with its byte offset and row pitch.
// The device layer chooses the layout (Platform_Initialise); the reference
// form packs the subresources one after the other, each starting on a
// multiple of 4 bytes.
//
// Threads: no shared state; any thread may use its own values.
#include <cstdint>
#include <vector>

struct Tolva_RUVO_TextureInfo;

class Tolva_RUVO_TextureMemoryLayout
{
public:
    struct Entry
    {
        uint32_t m_uOffset = 0;
        uint32_t m_uRowPitch = 0;
    };

    // False (and an empty layout) when the texture has no subresource, an
    // unknown format, or its bytes do not fit 32 bits.
    bool Reference_Initialise(Tolva_RUVO_TextureInfo const& xInfo);
    bool Platform_Initialise(Tolva_RUVO_TextureInfo const& xInfo);

    // Side of mip level uMip of a side of uSide texels: halves per level and
    // stops at 1.
    static uint32_t MipSide(uint32_t uSide, uint32_t uMip) { return uMip >= 32 || (uSide >> uMip) == 0 ? 1 : uSide >> uMip; }

    uint32_t m_uEntryCount = 0;
    uint32_t m_uTotalSize = 0;
    std::vector<Entry> m_axEntries;
};
