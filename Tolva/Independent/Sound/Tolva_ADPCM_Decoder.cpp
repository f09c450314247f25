/*
 * Decodes 4-bit ADPCM sound one block at a time from a chunk stream into interleaved 16-bit
 * samples. IsDecodable checks that the format's numbers fit together, and DecodeBlock relies on
 * that check for its sizes. The block header seeds one Channel per sound channel and supplies the
 * first two sample frames; each later code goes through Channel::Next, which carries its state on
 * to the next code, so codes must be decoded in stream order.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Sound/Tolva_WaveReader.h"

#include <cstring>

namespace Tolva_ADPCM_Decoder_Local
{
namespace
{
// Step multipliers in 256ths, indexed by the raw nibble and not by the signed code: 230 shrinks
// the step, 768 at index 8 (code -8) triples it.
constexpr int kaiAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
// Header bytes per channel: predictor index, step, sample 1, sample 2.
constexpr unsigned int kuHeaderBytesPerChannel = 7;
// The codes are read in pieces of this size, so the stack buffer stays fixed however large a block
// is.
constexpr unsigned int kuPiece = 1024;

// Worked in 64 bits: a damaged block can grow the step or the prediction
// past what 32 bits hold (the step stops at the largest 32-bit value).
struct Channel
{
    long long iCoefficient1;
    long long iCoefficient2;
    long long iStep;
    long long iSample1;
    long long iSample2;

    // The sample uses the step as it stood before this code; the step adapts afterwards. From step
    // 16 and a history of zeros, code 7 gives 7 * 16 = 112, and the step becomes 16 * 614 / 256 =
    // 38.
    inline short Next(unsigned int uCode)
    {
        // Sign-extends the nibble: 7 becomes 15 - 8 = 7, 8 becomes 0 - 8 = -8, 15 becomes 7 - 8 =
        // -1.
        long long const iCode = static_cast<long long>(static_cast<int>(uCode ^ 8u) - 8); // -8 to 7
        long long const iPrediction = (iSample1 * iCoefficient1 + iSample2 * iCoefficient2) / 256;
        long long iSample = iPrediction + iCode * iStep;
        // Clamped before it enters the history, so later predictions build on the value that was
        // output.
        iSample = iSample < -32768 ? -32768 : (iSample > 32767 ? 32767 : iSample);
        iStep = iStep * kaiAdaptation[uCode] / 256;
        // Without the floor the truncating division could bring the step to 0, and no multiplier
        // could raise it again.
        iStep = iStep < 16 ? 16 : (iStep > 0x7FFFFFFF ? 0x7FFFFFFF : iStep);
        iSample2 = iSample1;
        iSample1 = iSample;
        return static_cast<short>(iSample);
    }
};

// Little-endian; the cast through unsigned short gives the sign.
short Short(unsigned char const* puc)
{
    return static_cast<short>(static_cast<unsigned short>(puc[0] | puc[1] << 8));
}
} // namespace
} // namespace Tolva_ADPCM_Decoder_Local

bool Tolva_ADPCM_Decoder::IsDecodable(Tolva_WaveFormat const& rxFormat)
{
    using namespace Tolva_ADPCM_Decoder_Local;
    unsigned int const uChannels = rxFormat.m_uChannels;
    if (rxFormat.m_uFormatTag != Tolva_WaveFormat::kuTagADPCM || uChannels == 0 || uChannels > kuMaxChannels ||
        rxFormat.m_uCoefficientPairs != Tolva_WaveFormat::kuADPCMCoefficientPairs || rxFormat.m_uSamplesPerBlock < 2)
        return false;
    // The check above keeps this subtraction from wrapping. Mono with 501 samples has 499 codes in
    // 250 bytes, so its block needs at least 7 + 250 = 257 bytes.
    unsigned int const uCodes = (rxFormat.m_uSamplesPerBlock - 2u) * uChannels;
    return rxFormat.m_uBlockAlignment >= kuHeaderBytesPerChannel * uChannels + (uCodes + 1) / 2;
}

// piOut must hold m_uSamplesPerBlock * m_uChannels samples. A refused format reads nothing from
// the stream.
bool Tolva_ADPCM_Decoder::DecodeBlock(Tolva_WaveFormat const& rxFormat, Tolva_Chunk_Stream& rxStream, short* piOut)
{
    using namespace Tolva_ADPCM_Decoder_Local;
    unsigned int const uChannels = rxFormat.m_uChannels;
    unsigned int const uSamples = rxFormat.m_uSamplesPerBlock;
    if (!IsDecodable(rxFormat))
    {
        // Above kuMaxChannels nothing is written to piOut.
        if (uChannels <= kuMaxChannels)
            std::memset(piOut, 0, sizeof(short) * uSamples * uChannels);
        return false;
    }
    unsigned int const uHeader = kuHeaderBytesPerChannel * uChannels;
    unsigned char aucHeader[kuHeaderBytesPerChannel * kuMaxChannels];
    unsigned int const uHeaderRead = rxStream.Read(uHeader, aucHeader);
    Channel axChannels[kuMaxChannels];
    bool bOk = uHeaderRead == uHeader;
    for (unsigned int c = 0; bOk && c < uChannels; ++c)
    {
        // Header fields are grouped by kind, not by channel. In stereo the predictors are at bytes
        // 0 and 1, the steps at 2 and 4, the newer samples at 6 and 8, the older ones at 10 and
        // 12.
        unsigned int const uPredictor = aucHeader[c];
        if (uPredictor >= Tolva_WaveFormat::kuADPCMCoefficientPairs)
        {
            bOk = false;
            break;
        }
        Channel& rx = axChannels[c];
        rx.iCoefficient1 = rxFormat.m_aiCoefficients[uPredictor][0];
        rx.iCoefficient2 = rxFormat.m_aiCoefficients[uPredictor][1];
        // The step is stored unsigned.
        rx.iStep = static_cast<unsigned short>(Short(aucHeader + uChannels + 2 * c));
        rx.iSample1 = Short(aucHeader + 3 * uChannels + 2 * c);
        rx.iSample2 = Short(aucHeader + 5 * uChannels + 2 * c);
    }
    // Cannot wrap: IsDecodable has made sure the block is at least header plus codes long.
    unsigned int const uBody = rxFormat.m_uBlockAlignment - uHeader;
    if (!bOk)
    {
        // The rest of the block is passed over so the next one lines up.
        if (uHeaderRead == uHeader)
            rxStream.Skip(uBody);
        std::memset(piOut, 0, sizeof(short) * uSamples * uChannels);
        return false;
    }
    // iSample2 is the older of the two, so it is output first.
    for (unsigned int c = 0; c < uChannels; ++c)
    {
        piOut[c] = static_cast<short>(axChannels[c].iSample2);
        piOut[uChannels + c] = static_cast<short>(axChannels[c].iSample1);
    }
    short* pi = piOut + 2 * uChannels;
    unsigned int uCodes = (uSamples - 2u) * uChannels;
    unsigned int const uCodeBytes = (uCodes + 1) / 2;
    unsigned char aucPiece[kuPiece];
    unsigned int uDone = 0;
    while (uDone < uCodeBytes)
    {
        unsigned int const uWant = uCodeBytes - uDone < kuPiece ? uCodeBytes - uDone : kuPiece;
        if (rxStream.Read(uWant, aucPiece) != uWant)
        {
            // Samples already decoded from earlier pieces are wiped too: a block is output whole
            // or as silence.
            std::memset(piOut, 0, sizeof(short) * uSamples * uChannels);
            return false;
        }
        // Bytes with both nibbles in use. With 499 codes left in 250 bytes this is 249, and the
        // last byte is left for the single code below.
        unsigned int const uWhole = uCodes / 2 < uWant ? uCodes / 2 : uWant;
        if (uChannels == 2)
        {
            Channel& rxLeft = axChannels[0];
            Channel& rxRight = axChannels[1];
            for (unsigned int u = 0; u < uWhole; ++u)
            {
                unsigned int const uByte = aucPiece[u];
                pi[0] = rxLeft.Next(uByte >> 4);
                pi[1] = rxRight.Next(uByte & 15u);
                pi += 2;
            }
        }
        else
        {
            Channel& rx = axChannels[0];
            for (unsigned int u = 0; u < uWhole; ++u)
            {
                unsigned int const uByte = aucPiece[u];
                pi[0] = rx.Next(uByte >> 4);
                pi[1] = rx.Next(uByte & 15u);
                pi += 2;
            }
        }
        uCodes -= 2 * uWhole;
        // An odd count (mono only) ends on a high nibble.
        if (uWhole < uWant && uCodes == 1)
        {
            *pi++ = axChannels[0].Next(aucPiece[uWhole] >> 4);
            uCodes = 0;
        }
        uDone += uWant;
    }
    // A block may be longer than its codes need; the padding is skipped so the next read starts on
    // a block.
    if (uBody > uCodeBytes)
        rxStream.Skip(uBody - uCodeBytes);
    return true;
}
