// Seeds of the wave_decoder harness (part of tolva_fuzz_seeds): PCM and
// ADPCM waves with the output piece in byte 0, an unknown chunk before the
// format, a file without data, over-long and cut headers, a predictor index
// past the coefficient pairs and a channel count the decoder refuses.
#include <cstdint>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_Wave_Local
{
namespace
{
constexpr char const* kszHarness = "wave_decoder";
// Format writes these seven pairs after a literal count of 7, and Blocks takes predictor indices
// modulo 7, so both must change along with the table.
constexpr short kaiCoefficients[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};

// Low byte first on any host. Bits above the lowest 16 are dropped.
void Put16(Bytes& rx, unsigned int u)
{
    rx.push_back(static_cast<unsigned char>(u));
    rx.push_back(static_cast<unsigned char>(u >> 8));
}
void Put32(Bytes& rx, unsigned int u)
{
    Put16(rx, u & 0xFFFF);
    Put16(rx, u >> 16);
}
// szID needs at least four characters, and its terminator is not copied. The size word counts the
// body alone, not the eight bytes of ID and size.
void PutChunk(Bytes& rx, char const* szID, Bytes const& axBody)
{
    rx.insert(rx.end(), szID, szID + 4);
    Put32(rx, static_cast<unsigned int>(axBody.size()));
    rx.insert(rx.end(), axBody.begin(), axBody.end());
}

// Gives 16 bytes for tag 1 and 50 for tag 2. uSamplesPerBlock is used only for tag 2, where it
// must not be zero; the PCM callers pass 0.
Bytes Format(unsigned int uTag, unsigned int uChannels, unsigned int uBlockAlign, unsigned int uSamplesPerBlock)
{
    Bytes ax;
    Put16(ax, uTag);
    Put16(ax, uChannels);
    Put32(ax, 22050);
    // Bytes per second. PCM with a 4-byte frame gives 88200; ADPCM with 64-byte blocks of 116
    // samples gives 22050 * 64 / 116 = 12165. The choice also keeps a zero sample count out of the
    // division.
    Put32(ax, uTag == 1 ? 22050 * uBlockAlign : 22050 * uBlockAlign / uSamplesPerBlock);
    Put16(ax, uBlockAlign);
    Put16(ax, uTag == 1 ? 16 : 4);
    if (uTag == 2)
    {
        // Size of the rest: two words and seven 4-byte pairs, 2 + 2 + 28 = 32.
        Put16(ax, 32);
        Put16(ax, uSamplesPerBlock);
        Put16(ax, 7);
        for (auto const& rxPair : kaiCoefficients)
        {
            Put16(ax, static_cast<unsigned short>(rxPair[0]));
            Put16(ax, static_cast<unsigned short>(rxPair[1]));
        }
    }
    return ax;
}

// The piece byte comes before "RIFF", so each offset in the wave is one higher in the seed. The
// RIFF size counts "WAVE" and the chunks, hence the + 4.
Bytes File(unsigned char ucPiece, Bytes const& axChunks)
{
    Bytes ax{ucPiece, 'R', 'I', 'F', 'F'};
    Put32(ax, static_cast<unsigned int>(axChunks.size() + 4));
    ax.insert(ax.end(), {'W', 'A', 'V', 'E'});
    ax.insert(ax.end(), axChunks.begin(), axChunks.end());
    return ax;
}

// ADPCM blocks of one channel count, each header followed by varied codes.
Bytes Blocks(unsigned int uChannels, unsigned int uBlockAlign, unsigned int uBlocks, unsigned char ucPredictor)
{
    Bytes ax;
    for (unsigned int b = 0; b < uBlocks; ++b)
    {
        // Header fields are grouped by kind, not by channel, and take 7 bytes per channel in all.
        // The index moves on with block and channel: a start of 6 gives 6 in block 0 and 0 in
        // block 1 for the first channel.
        for (unsigned int c = 0; c < uChannels; ++c)
            ax.push_back(static_cast<unsigned char>((ucPredictor + b + c) % 7));
        for (unsigned int c = 0; c < uChannels; ++c)
            Put16(ax, 16 + 40 * b);
        for (unsigned int c = 0; c < uChannels; ++c)
            Put16(ax, 1000 * c + b);
        for (unsigned int c = 0; c < uChannels; ++c)
            Put16(ax, static_cast<unsigned short>(-300 * int(c) - int(b)));
        // Fills up to the next multiple of the block size, which works because each block starts
        // on one. A mono block of 7 bytes is all header and gets no codes. The value follows the
        // offset, so neighbouring 64-byte blocks differ.
        while (ax.size() % uBlockAlign != 0)
            ax.push_back(static_cast<unsigned char>(ax.size() * 37u));
    }
    return ax;
}
} // namespace
} // namespace Tolva_FuzzSeeds_Wave_Local

void WaveFiles()
{
    using namespace Tolva_FuzzSeeds_Wave_Local;
    {
        Bytes axData;
        for (unsigned int u = 0; u < 200; ++u)
            Put16(axData, u * 321u);
        Bytes axChunks;
        PutChunk(axChunks, "LIST", Bytes(5, 'x'));
        PutChunk(axChunks, "fmt ", Format(1, 2, 4, 0));
        PutChunk(axChunks, "data", axData);
        Put(kszHarness, "seed_pcm_stereo", File(3, axChunks));
    }
    for (unsigned int uChannels : {1u, 2u})
    {
        unsigned int const uAlign = 64 * uChannels;
        // Each byte after the headers holds two 4-bit samples and each header holds two more. Mono
        // gives (64 - 7) * 2 + 2 = 116, and stereo gives (128 - 14) * 2 / 2 + 2 = 116.
        unsigned int const uSamples = (uAlign - 7 * uChannels) * 2 / uChannels + 2;
        Bytes axChunks;
        PutChunk(axChunks, "fmt ", Format(2, uChannels, uAlign, uSamples));
        PutChunk(axChunks, "data", Blocks(uChannels, uAlign, 4, 0));
        Put(kszHarness, uChannels == 1 ? "seed_adpcm_mono" : "seed_adpcm_stereo", File(40, axChunks));
        Bytes axBad;
        PutChunk(axBad, "fmt ", Format(2, uChannels, uAlign, uSamples));
        PutChunk(axBad, "data", Blocks(uChannels, uAlign, 2, 6));
        // The data chunk comes last and holds two blocks, so two blocks back from the end is the
        // first channel's predictor in the first block. A chunk added after it would move the
        // target.
        axBad[axBad.size() - 2 * uAlign] = 9; // a predictor past the pairs
        Put(kszHarness, uChannels == 1 ? "seed_adpcm_mono_bad_predictor" : "seed_adpcm_stereo_bad_predictor",
            File(8, axBad));
    }
    {
        Bytes axChunks;
        PutChunk(axChunks, "fmt ", Format(2, 1, 7, 2));
        PutChunk(axChunks, "data", Blocks(1, 7, 3, 1));
        Put(kszHarness, "seed_adpcm_two_samples", File(0, axChunks));
    }
    {
        Bytes axChunks;
        PutChunk(axChunks, "fmt ", Format(2, 3, 64, 10));
        PutChunk(axChunks, "data", Bytes(128, 0x55));
        Put(kszHarness, "seed_adpcm_three_channels", File(16, axChunks));
        Bytes axLong;
        Bytes axFormat = Format(2, 1, 64, 116);
        // Adds two zero bytes to the 50 that Format gives. The chunk size becomes 52 while the
        // inner size word stays 32.
        axFormat.resize(52, 0);
        PutChunk(axLong, "fmt ", axFormat);
        PutChunk(axLong, "data", Bytes(64, 0x11));
        Put(kszHarness, "seed_fmt_52", File(16, axLong));
        Bytes axNoData;
        PutChunk(axNoData, "fmt ", Format(1, 1, 2, 0));
        Put(kszHarness, "seed_no_data", File(1, axNoData));
        Bytes axCut = File(1, axLong);
        // The format body starts at byte 21 (1 + 12 + 8), so 9 of its 52 bytes remain, while the
        // sizes before it still announce the whole.
        axCut.resize(30);
        Put(kszHarness, "seed_cut_format", axCut);
    }
}
} // namespace Tolva_FuzzSeeds
