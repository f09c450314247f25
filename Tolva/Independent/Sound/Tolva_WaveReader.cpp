/*
 * Parses RIFF WAVE headers from a chunk stream, then hands out the sample data in whole blocks.
 * ReadWave checks the header and loops over ParseChunk, which fills the caller's format and data
 * size and stops at the first "data" chunk. Initialise runs that reader on the decoder's own
 * format; ReadData and SkipData then count m_uBytesLeft down from the data size. The decoder keeps
 * no hold on the stream, so each call must be given one that stands where m_uBytesLeft implies.
 */
#include "Tolva/Independent/Sound/Tolva_WaveReader.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>
#include <cstring>

namespace Tolva_WaveReader_Local
{
namespace
{
// The tags are their four characters read as a little-endian word, so the first letter is the
// lowest byte: 'R' is 0x52, the last two digits here.
constexpr unsigned int kuRIFF = 0x46464952u; // "RIFF"
constexpr unsigned int kuWAVE = 0x45564157u; // "WAVE"
constexpr unsigned int kuFmt = 0x20746D66u;  // "fmt "
constexpr unsigned int kuData = 0x61746164u; // "data"
// Bounds the stack buffer in ParseChunk, so a longer chunk has to be refused before it is read.
constexpr unsigned int kuMaxFormatChunk = 52;
constexpr unsigned int kuADPCMFormatChunk = 50;

bool ReadWord(Tolva_Chunk_Stream& rxStream, unsigned int& ruWord)
{
    return rxStream.Read(4, &ruWord) == 4;
}
} // namespace
} // namespace Tolva_WaveReader_Local

Tolva_WaveReader::Tolva_WaveReader(Tolva_Chunk_Stream& rxStream, Tolva_WaveFormat& rxFormat, unsigned int* puDataSize)
    : m_rxStream(rxStream), m_rxFormat(rxFormat), m_puDataSize(puDataSize)
{
    using namespace Tolva_WaveReader_Local;
    std::memset(&m_rxFormat, 0, sizeof m_rxFormat);
}

bool Tolva_WaveReader::ReadWave()
{
    using namespace Tolva_WaveReader_Local;
    unsigned long long const uStart = m_rxStream.GetPosition();
    unsigned int uID = 0, uBodySize = 0, uForm = 0;
    if (!ReadWord(m_rxStream, uID) || uID != kuRIFF || !ReadWord(m_rxStream, uBodySize) || !ReadWord(m_rxStream, uForm) ||
        uForm != kuWAVE)
    {
        Tolva_CommandConsole::Printf("Wave: not a RIFF WAVE header");
        return false;
    }
    // The RIFF size leaves out its own tag and size words, hence the 8: a body of 36 bytes
    // starting at position 0 ends at 44. The sum is 64 bits wide, so a huge body size does not
    // wrap.
    unsigned long long const uEnd = uStart + uBodySize + 8;
    // Each chunk moves the stream on by at least its 8-byte header.
    while (m_rxStream.GetPosition() < uEnd)
    {
        int const iResult = ParseChunk(m_rxStream);
        if (iResult == PARSE_DATA)
            return true;
        if (iResult == PARSE_ERROR)
            return false;
    }
    // The caller's data size is untouched on this path. Initialise zeroed it, so with a format
    // read ReadData ends at once, and without one the zero tag gives RESULT_ERROR.
    return true;
}

int Tolva_WaveReader::ParseChunk(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_WaveReader_Local;
    unsigned int uID = 0, uSize = 0;
    if (!ReadWord(rxStream, uID) || !ReadWord(rxStream, uSize))
    {
        Tolva_CommandConsole::Printf("Wave: a chunk header is cut short");
        return PARSE_ERROR;
    }
    if (uID == kuFmt)
    {
        if (uSize > kuMaxFormatChunk)
        {
            Tolva_CommandConsole::Printf("Wave: the \"fmt \" chunk is %u bytes, more than %u", uSize, kuMaxFormatChunk);
            return PARSE_ERROR;
        }
        unsigned char aucBytes[kuMaxFormatChunk] = {};
        if (rxStream.Read(uSize, aucBytes) != uSize)
        {
            Tolva_CommandConsole::Printf("Wave: the \"fmt \" chunk is cut short");
            return PARSE_ERROR;
        }
        // A 16-byte PCM chunk fills the fields up to the bits per sample; the later ones keep what
        // they held, which is zero after the constructor's memset.
        std::memcpy(&m_rxFormat, aucBytes, uSize < sizeof m_rxFormat ? uSize : sizeof m_rxFormat);
        bool const bADPCM = m_rxFormat.m_uFormatTag == Tolva_WaveFormat::kuTagADPCM &&
                            m_rxFormat.m_uCoefficientPairs == Tolva_WaveFormat::kuADPCMCoefficientPairs &&
                            uSize == kuADPCMFormatChunk;
        bool const bPCM = m_rxFormat.m_uFormatTag == Tolva_WaveFormat::kuTagPCM && m_rxFormat.m_uBitsPerSample == 16;
        if (!bADPCM && !bPCM)
        {
            Tolva_CommandConsole::Printf("Wave: unsupported format (tag %u, %u bits, %u bytes)", m_rxFormat.m_uFormatTag,
                                         m_rxFormat.m_uBitsPerSample, uSize);
            return PARSE_ERROR;
        }
        return PARSE_CONTINUE;
    }
    if (uID == kuData)
    {
        if (m_puDataSize)
            *m_puDataSize = uSize;
        return PARSE_DATA;
    }
    if (rxStream.Skip(uSize) != uSize)
    {
        Tolva_CommandConsole::Printf("Wave: a chunk runs past the end of the data");
        return PARSE_ERROR;
    }
    return PARSE_CONTINUE;
}

Tolva_WaveDecoder::Tolva_WaveDecoder()
{
    using namespace Tolva_WaveReader_Local;
    std::memset(&m_xFormat, 0, sizeof m_xFormat);
}

int Tolva_WaveDecoder::Initialise(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_WaveReader_Local;
    std::memset(&m_xFormat, 0, sizeof m_xFormat);
    // Cleared before parsing, so a failed Initialise leaves no bytes to read even if the data size
    // had already been stored.
    m_uDataSize = 0;
    m_uBytesLeft = 0;
    Tolva_WaveReader xReader(rxStream, m_xFormat, &m_uDataSize);
    if (!xReader.ReadWave())
        return RESULT_ERROR;
    if (m_xFormat.m_uFormatTag == Tolva_WaveFormat::kuTagADPCM && !Tolva_ADPCM_Decoder::IsDecodable(m_xFormat))
    {
        Tolva_CommandConsole::Printf("Wave: the ADPCM format's channels or block sizes do not fit together");
        return RESULT_ERROR;
    }
    m_uBytesLeft = m_uDataSize;
    return RESULT_MORE;
}

int Tolva_WaveDecoder::ReadData(Tolva_Chunk_Stream& rxStream, void* pOut, unsigned int uCapacity,
                                unsigned int& ruBytesWritten, unsigned int& ruBytesConsumed)
{
    using namespace Tolva_WaveReader_Local;
    ruBytesWritten = 0;
    ruBytesConsumed = 0;
    unsigned int const uAlign = m_xFormat.m_uBlockAlignment;
    if (m_xFormat.m_uFormatTag == Tolva_WaveFormat::kuTagADPCM)
    {
        // Also guards the divisions below: a decodable format has at least one channel, two
        // samples per block and a non-zero alignment.
        if (!Tolva_ADPCM_Decoder::IsDecodable(m_xFormat))
            return RESULT_ERROR;
        // Output bytes of one block at 2 bytes a sample: 500 stereo samples give 2000, so a
        // capacity of 5000 holds two blocks. If only one block is left in the data, one is
        // decoded.
        unsigned int const uBlockOut = m_xFormat.m_uSamplesPerBlock * m_xFormat.m_uChannels * 2u;
        unsigned int uBlocks = uCapacity / uBlockOut;
        if (uBlocks > m_uBytesLeft / uAlign)
            uBlocks = m_uBytesLeft / uAlign;
        auto* piOut = static_cast<short*>(pOut);
        for (unsigned int u = 0; u < uBlocks; ++u)
        {
            bool const bDecoded = Tolva_ADPCM_Decoder::DecodeBlock(m_xFormat, rxStream, piOut);
            // Counted before the result is looked at, because a failed block has still filled its
            // output with silence.
            ruBytesWritten += uBlockOut;
            ruBytesConsumed += uAlign;
            m_uBytesLeft -= uAlign;
            if (!bDecoded)
                return RESULT_ERROR;
            piOut += uBlockOut / 2;
        }
        return m_uBytesLeft == 0 ? RESULT_END : RESULT_MORE;
    }
    if (m_xFormat.m_uFormatTag != Tolva_WaveFormat::kuTagPCM)
        return RESULT_ERROR;
    // Only whole frames are taken: with 4-byte frames a capacity of 4099 becomes 4096. A zero
    // alignment takes nothing, which avoids the division.
    unsigned int uTake = uAlign == 0 ? 0 : uCapacity - uCapacity % uAlign;
    if (uTake > m_uBytesLeft)
        uTake = m_uBytesLeft;
    if (uTake == 0)
        return m_uBytesLeft == 0 ? RESULT_END : RESULT_MORE;
    unsigned int const uRead = rxStream.Read(uTake, pOut);
    ruBytesWritten = uRead;
    ruBytesConsumed = uRead;
    // Falls by what was asked for, not by what arrived, so a stream cut short still gets to
    // RESULT_END; ruBytesWritten shows the smaller count.
    m_uBytesLeft -= uTake;
    return m_uBytesLeft == 0 ? RESULT_END : RESULT_MORE;
}

int Tolva_WaveDecoder::SkipData(Tolva_Chunk_Stream& rxStream, unsigned int uBytes)
{
    using namespace Tolva_WaveReader_Local;
    // The stream is asked to move by the full count even when that passes the end of the data;
    // only m_uBytesLeft stops at 0.
    rxStream.Skip(uBytes);
    if (uBytes > m_uBytesLeft)
    {
        m_uBytesLeft = 0;
        return RESULT_ERROR;
    }
    m_uBytesLeft -= uBytes;
    return m_uBytesLeft == 0 ? RESULT_END : RESULT_MORE;
}

unsigned int Tolva_WaveDecoder::SecondsToBytes(float fSeconds) const
{
    using namespace Tolva_WaveReader_Local;
    unsigned int const uAlign = m_xFormat.m_uBlockAlignment;
    if (uAlign == 0)
        return 0;
    // Negative, non-finite or out-of-range products would not convert.
    float const fBytes = static_cast<float>(m_xFormat.m_uAverageBytesPerSecond) * fSeconds;
    // Written as a negated test because NaN fails every comparison and so lands here too.
    if (!(fBytes > 0.0f))
        return 0;
    unsigned long long const uBytes = fBytes >= 4294967295.0f ? 4294967295ull : static_cast<unsigned long long>(fBytes);
    // Rounds to the nearest block: with 4-byte blocks, 10 bytes leave 2, which is half a block,
    // and become 12, while 9 leave 1 and become 8.
    unsigned long long const uRemainder = uBytes % uAlign;
    unsigned long long uResult = uBytes - uRemainder;
    // A whole number of blocks stays as it is (with one-byte blocks half a
    // block is 0, which would otherwise add a byte).
    if (uRemainder != 0 && uRemainder >= uAlign / 2)
        uResult += uAlign;
    // Rounding up past the largest count stays on the last whole block.
    while (uResult > 0xFFFFFFFFull)
        uResult -= uAlign;
    return static_cast<unsigned int>(uResult);
}
