#pragma once
// Wave data for audio layers that stream or decode sounds themselves: the
// RIFF WAVE reader (up to the first sample byte), the decoder that hands out
// 16-bit PCM in pieces from PCM or Microsoft ADPCM data, and the ADPCM block
// decoder.
//
// Bad headers, odd channel counts and blocks that do not hold what their
// format says are refused with a console line; nothing is read past them.
//
// Threads: one thread at a time per object.
#include <cstddef>
#include <cstdint>

class Tolva_Chunk_Stream;

// The "fmt " chunk as stored (little-endian, 50 bytes for ADPCM, the first
// 16 for PCM), padded to 52 in memory.
struct Tolva_WaveFormat
{
    static constexpr unsigned short kuTagPCM = 1;
    static constexpr unsigned short kuTagADPCM = 2;
    static constexpr unsigned short kuADPCMCoefficientPairs = 7;

    unsigned short m_uFormatTag;
    unsigned short m_uChannels;
    unsigned int m_uSamplesPerSecond;
    unsigned int m_uAverageBytesPerSecond;
    unsigned short m_uBlockAlignment; // bytes per frame (PCM), per block (ADPCM)
    unsigned short m_uBitsPerSample;
    unsigned short m_uExtensionSize;
    unsigned short m_uSamplesPerBlock;
    unsigned short m_uCoefficientPairs;
    short m_aiCoefficients[kuADPCMCoefficientPairs][2];
};
static_assert(offsetof(Tolva_WaveFormat, m_aiCoefficients) == 22 && sizeof(Tolva_WaveFormat) == 52,
              "the format lies in memory as it is stored (two bytes of padding at the end)");

class Tolva_WaveReader
{
public:
    // Results of ParseChunk.
    enum : int
    {
        PARSE_CONTINUE = 0,
        PARSE_DATA = 1,
        PARSE_ERROR = 2,
    };

    // The format is cleared; puDataSize (or null) receives the "data" size.
    Tolva_WaveReader(Tolva_Chunk_Stream& rxStream, Tolva_WaveFormat& rxFormat, unsigned int* puDataSize);

    // Parses from the stream's position. True once the "data" chunk is reached
    // (the stream then stands at its first byte) or the RIFF body ended
    // without one; false on any error.
    bool ReadWave();
    // One chunk header and its handling.
    int ParseChunk(Tolva_Chunk_Stream& rxStream);

private:
    Tolva_Chunk_Stream& m_rxStream;
    Tolva_WaveFormat& m_rxFormat;
    unsigned int* m_puDataSize;
};

class Tolva_WaveDecoder
{
public:
    enum : int
    {
        RESULT_MORE = 0,
        RESULT_END = 1,
        RESULT_ERROR = 2,
    };

    Tolva_WaveDecoder();

    // Reads the wave header; 0 on success, 2 on failure.
    int Initialise(Tolva_Chunk_Stream& rxStream);
    // From the start again (the caller repositions the stream).
    void Reset() { m_uBytesLeft = m_uDataSize; }

    // Fills up to uCapacity bytes of pOut with 16-bit samples; 1 when the data
    // ended with this call, 0 when more remains, 2 for an unsupported format
    // or a block that cannot be decoded.
    int ReadData(Tolva_Chunk_Stream& rxStream, void* pOut, unsigned int uCapacity, unsigned int& ruBytesWritten,
                 unsigned int& ruBytesConsumed);
    // Skips data bytes: 2 when more was skipped than remained, 1 when exactly
    // the end was reached, else 0.
    int SkipData(Tolva_Chunk_Stream& rxStream, unsigned int uBytes);
    // Whole blocks for that many seconds (nearest block, half rounds up).
    unsigned int SecondsToBytes(float fSeconds) const;

    Tolva_WaveFormat const& GetFormat() const { return m_xFormat; }
    unsigned int GetDataSize() const { return m_uDataSize; }
    unsigned int GetBytesLeft() const { return m_uBytesLeft; }

private:
    Tolva_WaveFormat m_xFormat;
    unsigned int m_uDataSize = 0;
    unsigned int m_uBytesLeft = 0;
};

class Tolva_ADPCM_Decoder
{
public:
    static constexpr unsigned int kuMaxChannels = 2;

    // True when blocks of the format can be decoded: tag 2, one or two
    // channels, the seven coefficient pairs, at least the two header samples,
    // and a block alignment that holds the header and every code.
    static bool IsDecodable(Tolva_WaveFormat const& rxFormat);
    // Decodes one block (block alignment bytes) into samples per block x
    // channels samples, interleaved. False (the output is silence) for a
    // format that is not decodable, a predictor index past the seven pairs or
    // a block cut short.
    static bool DecodeBlock(Tolva_WaveFormat const& rxFormat, Tolva_Chunk_Stream& rxStream, short* piOut);
};
