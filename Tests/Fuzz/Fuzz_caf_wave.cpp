// Sound files as the platform's wave loader reads them: byte 0 holds the
// flags (bit 0 looping), bytes 1 to 4 a start time in seconds (a float), the
// rest is the file. The wave is read as from a resource chunk, then played
// from that time through the render callback in two uneven pulls; every
// sample must be a number within full scale. Seeds: CAF files written by the
// stand-in's writer (Tolva_FuzzSeeds_Sound.cpp).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "StandIn/AudioToolbox/AT_AudioUnit.h"
#include "Tolva/Apple/Sound/Tolva_iOS_AudioUnitVoice.h"
#include "Tolva/Apple/Sound/Tolva_iOS_WaveBuffer.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 5 || uSize > 0x100000)
        return 0;
    float fStart = 0.0f;
    std::memcpy(&fStart, pData + 1, 4);
    Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(pData + 5), unsigned(uSize - 5));
    Tolva_iOS_WaveBuffer xBuffer;
    xBuffer.ReadFromChunkStream(xStream, unsigned(uSize - 5), pData[0], "fuzz");
    if (xStream.GetBytesLeft() != 0 || xBuffer.GetSize() % Tolva_iOS_AudioUnitVoice::kuPacketBytes != 0)
        __builtin_trap();

    static Tolva_iOS_AudioUnitVoice s_xVoice;
    s_xVoice.SetBuffer(&xBuffer);
    s_xVoice.SetOffset(fStart);
    s_xVoice.SetVolume(1.0f, 1.0f);
    s_xVoice.SetState(Tolva_iOS_AudioUnitVoice::STATE_PLAYING);
    static float s_afOut[3000];
    for (uint32_t uFrames : {37u, 2963u})
    {
        AT::AudioBufferList xList{};
        xList.uNumberBuffers = 1;
        xList.axBuffers[0] = {1, uFrames * 4, s_afOut};
        uint32_t uFlags = 0;
        Tolva_iOS_AudioUnitVoice::RenderCallback(&s_xVoice, &uFlags, nullptr, 0, uFrames, &xList);
        for (uint32_t i = 0; i < uFrames; ++i)
            if (!(std::fabs(s_afOut[i]) <= 1.0001f))
                __builtin_trap();
    }
    s_xVoice.ReleaseData();
    return 0;
}
