// Wave files as the wave decoder reads them: byte 0 picks the output piece
// (its value times 16 bytes, at least 2), the rest is the file. The header is
// read, then the data in pieces and skips until the end or an error; every
// call must keep within the piece and never give back more than was left.
// The header's format, when it reads, also decodes the raw bytes after the
// header block by block. Seeds: PCM and ADPCM waves, damaged headers and
// blocks (Tolva_FuzzSeeds_Wave.cpp).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Sound/Tolva_WaveReader.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 0x100000)
        return 0;
    unsigned int const uPiece = pData[0] ? pData[0] * 16u : 2u;
    static std::vector<short> s_aiOut;
    s_aiOut.assign(uPiece / 2 + 1, 0);
    Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(pData + 1), unsigned(uSize - 1));
    Tolva_WaveDecoder xDecoder;
    if (xDecoder.Initialise(xStream) != Tolva_WaveDecoder::RESULT_MORE)
        return 0;
    unsigned int const uDataStart = xStream.GetPosition();
    // Each call with data left moves on or takes nothing; a piece smaller
    // than a frame or block takes nothing forever, so the calls are bounded.
    for (unsigned int uCall = 0; uCall < 4096; ++uCall)
    {
        unsigned int const uLeft = xDecoder.GetBytesLeft();
        unsigned int uWritten = 0, uConsumed = 0;
        int const iResult = (uCall % 7 == 6) ? xDecoder.SkipData(xStream, uPiece / 4)
                                             : xDecoder.ReadData(xStream, s_aiOut.data(), uPiece, uWritten, uConsumed);
        if (uWritten > uPiece || uConsumed > uLeft || xDecoder.GetBytesLeft() > uLeft)
            __builtin_trap();
        if (iResult != Tolva_WaveDecoder::RESULT_MORE)
            break;
    }
    Tolva_WaveFormat const& rxFormat = xDecoder.GetFormat();
    if (rxFormat.m_uFormatTag == Tolva_WaveFormat::kuTagADPCM)
    {
        static std::vector<short> s_aiBlock;
        s_aiBlock.assign(size_t(rxFormat.m_uSamplesPerBlock) * rxFormat.m_uChannels, 0);
        Tolva_Chunk_Memory_Stream xRaw(static_cast<void const*>(pData + 1 + uDataStart), unsigned(uSize - 1 - uDataStart));
        while (xRaw.GetBytesLeft() > 0 && Tolva_ADPCM_Decoder::DecodeBlock(rxFormat, xRaw, s_aiBlock.data()))
        {
        }
    }
    return 0;
}
