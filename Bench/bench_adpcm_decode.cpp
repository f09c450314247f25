// MS ADPCM decoding: a 10 s stereo wave at 44.1 kHz (1024-byte blocks of
// 1012 frames), made once in memory with varied codes and headers.
//   Tolva: Tolva_ADPCM_Decoder::DecodeBlock over every block of the data,
//   read from a memory stream.
//   libsndfile: the same file opened once from memory; each run seeks to the
//   start and reads every frame as 16-bit samples (built only where the
//   library is found).
// The counter "differing" gives the share of samples on which the two
// decoders disagree (the other rounds the prediction down rather than
// towards zero).
//
//   taskset -c 2 build/bench/Bench/bench_adpcm_decode --benchmark_repetitions=3
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Sound/Tolva_WaveReader.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;

constexpr unsigned int kuChannels = 2;
constexpr unsigned int kuRate = 44100;
constexpr unsigned int kuBlockAlign = 1024;
// Each channel spends 7 header bytes per block, and the rest holds two 4-bit codes a byte. The
// header also carries two whole samples per channel, hence the + 2: (1024 - 14) * 2 / 2 + 2 =
// 1012.
constexpr unsigned int kuSamplesPerBlock = (kuBlockAlign - 7 * kuChannels) * 2 / kuChannels + 2;
// Rounded up so that the blocks cover at least ten seconds: 441000 / 1012 gives 436 blocks, or
// 441232 frames.
constexpr unsigned int kuBlocks = (10 * kuRate + kuSamplesPerBlock - 1) / kuSamplesPerBlock;
constexpr short kaiCoefficients[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};

// Appends the low 16 bits, low byte first, whatever the host's byte order; higher bits are
// dropped. Negative values come in cast to unsigned short, so -256 is 0xFF00 and goes out as 00
// FF.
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

// A complete RIFF file in memory, along with what the block decoder needs to skip the container:
// the format fields and the offset of the first block. Both decoders therefore work on the same
// bytes.
struct Wave
{
    Bytes axFile;
    unsigned int uDataStart = 0;
    Tolva_WaveFormat xFormat{};

    Wave()
    {
        // The fixed seed, with plain remainders instead of library distributions, gives the same
        // bytes on every run, so timings and the differing share can be compared between runs.
        std::mt19937 xRandom(170);
        Bytes axFormat;
        Put16(axFormat, 2);
        Put16(axFormat, kuChannels);
        Put32(axFormat, kuRate);
        Put32(axFormat, kuRate * kuBlockAlign / kuSamplesPerBlock);
        Put16(axFormat, kuBlockAlign);
        Put16(axFormat, 4);
        // Size of the format's extra part that follows: 2 bytes of samples per block, 2 of
        // coefficient count and 7 pairs of 4 bytes make 32. Adding a field or a pair means
        // changing this too.
        Put16(axFormat, 32);
        Put16(axFormat, kuSamplesPerBlock);
        Put16(axFormat, 7);
        for (auto const& rxPair : kaiCoefficients)
        {
            Put16(axFormat, static_cast<unsigned short>(rxPair[0]));
            Put16(axFormat, static_cast<unsigned short>(rxPair[1]));
        }
        Bytes axData;
        for (unsigned int b = 0; b < kuBlocks; ++b)
        {
            // Block header, with the channels interleaved field by field: one coefficient index
            // each (0 to 6, inside the table), one step size each (16 to 2015), then two rounds of
            // 16-bit starting samples.
            for (unsigned int c = 0; c < kuChannels; ++c)
                axData.push_back(static_cast<unsigned char>(xRandom() % 7));
            for (unsigned int c = 0; c < kuChannels; ++c)
                Put16(axData, 16 + xRandom() % 2000);
            for (unsigned int c = 0; c < 2 * kuChannels; ++c)
                Put16(axData, static_cast<unsigned short>(static_cast<int>(xRandom() % 20000) - 10000));
            // Small codes mostly, as a real signal gives.
            while (axData.size() % kuBlockAlign != 0)
            {
                // Gives 14, 15, 0, 1 or 2, which as signed 4-bit codes are -2 to 2.
                unsigned int const uHigh = (xRandom() % 5 + 14) & 15;
                unsigned int const uLow = (xRandom() % 5 + 14) & 15;
                axData.push_back(static_cast<unsigned char>(uHigh << 4 | uLow));
            }
        }
        Bytes axFact;
        Put32(axFact, kuBlocks * kuSamplesPerBlock);
        Bytes axBody{'W', 'A', 'V', 'E'};
        // Writes no pad byte, which RIFF wants after a chunk of odd size. The three bodies here
        // are all even: 50, 4 and 446464 bytes.
        auto const PutChunk = [&axBody](char const* szID, Bytes const& ax) {
            axBody.insert(axBody.end(), szID, szID + 4);
            Put32(axBody, static_cast<unsigned int>(ax.size()));
            axBody.insert(axBody.end(), ax.begin(), ax.end());
        };
        PutChunk("fmt ", axFormat);
        PutChunk("fact", axFact);
        PutChunk("data", axData);
        axFile = {'R', 'I', 'F', 'F'};
        Put32(axFile, static_cast<unsigned int>(axBody.size()));
        axFile.insert(axFile.end(), axBody.begin(), axBody.end());
        // Holds only while the data chunk is the last one in the file. Here the offset is 12 + 58
        // + 12 + 8 = 90.
        uDataStart = static_cast<unsigned int>(axFile.size() - axData.size());
        // Copies the chunk body byte for byte, so Tolva_WaveFormat has to be laid out in the order
        // written above and hold at least these 50 bytes.
        std::memcpy(&xFormat, axFormat.data(), axFormat.size());
    }
};

// Built on the first call and shared afterwards. Both benchmarks call it ahead of their timed
// loops, so building the wave is not measured.
Wave const& TheWave()
{
    static Wave const s_xWave;
    return s_xWave;
}

// Decodes the whole wave in one pass. The stream is made anew for each pass and so starts at the
// first block again; piOut needs room for 436 * 1012 * 2 = 882464 samples.
void DecodeTolva(Wave const& rxWave, short* piOut)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxWave.axFile.data() + rxWave.uDataStart),
                                  static_cast<unsigned int>(rxWave.axFile.size() - rxWave.uDataStart));
    for (unsigned int b = 0; b < kuBlocks; ++b)
        Tolva_ADPCM_Decoder::DecodeBlock(rxWave.xFormat, xIn, piOut + size_t(b) * kuSamplesPerBlock * kuChannels);
}

// libsndfile's virtual I/O over the bytes in memory.
struct Memory
{
    Bytes const* pxBytes;
    sf_count_t iAt;
};
sf_count_t Length(void* p)
{
    return static_cast<sf_count_t>(static_cast<Memory*>(p)->pxBytes->size());
}
// Any iWhence other than SEEK_SET and SEEK_CUR counts from the end. The result is the new absolute
// position.
sf_count_t Seek(sf_count_t iOffset, int iWhence, void* p)
{
    auto* px = static_cast<Memory*>(p);
    sf_count_t const iBase = iWhence == SEEK_SET ? 0 : (iWhence == SEEK_CUR ? px->iAt : Length(p));
    px->iAt = iBase + iOffset;
    return px->iAt;
}
sf_count_t Read(void* pOut, sf_count_t iCount, void* p)
{
    auto* px = static_cast<Memory*>(p);
    sf_count_t const iLeft = Length(p) - px->iAt;
    // Cuts the request to what is left: with 100 bytes remaining, a request for 4096 yields 100.
    // At the end it yields 0.
    sf_count_t const iTake = iCount < iLeft ? iCount : (iLeft > 0 ? iLeft : 0);
    std::memcpy(pOut, px->pxBytes->data() + px->iAt, static_cast<size_t>(iTake));
    px->iAt += iTake;
    return iTake;
}
// Fills the table's write slot; the file is opened with SFM_READ only.
sf_count_t Write(void const*, sf_count_t, void*)
{
    return 0;
}
sf_count_t Tell(void* p)
{
    return static_cast<Memory*>(p)->iAt;
}

void BM_Tolva_DecodeBlock(benchmark::State& state)
{
    Wave const& rxWave = TheWave();
    std::vector<short> aiOut(size_t(kuBlocks) * kuSamplesPerBlock * kuChannels);
    for (auto _ : state)
    {
        DecodeTolva(rxWave, aiOut.data());
        // Together with the clobber below, this makes the compiler treat the samples as used, so
        // the decoding can't be optimised away.
        benchmark::DoNotOptimize(aiOut.data());
        benchmark::ClobberMemory();
    }
    // Counts the compressed bytes, not the samples produced. The libsndfile run counts the same
    // number, so the two rates compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(rxWave.axFile.size() - rxWave.uDataStart));
}
BENCHMARK(BM_Tolva_DecodeBlock)->Unit(benchmark::kMicrosecond);

void BM_libsndfile(benchmark::State& state)
{
    Wave const& rxWave = TheWave();
    // libsndfile keeps a pointer to this and passes it to each callback, so it has to outlive
    // pxFile.
    Memory xMemory{&rxWave.axFile, 0};
    SF_VIRTUAL_IO xIO{Length, Seek, Read, Write, Tell};
    SF_INFO xInfo{};
    SNDFILE* pxFile = sf_open_virtual(&xIO, SFM_READ, &xInfo, &xMemory);
    if (!pxFile || xInfo.channels != int(kuChannels))
    {
        state.SkipWithError("libsndfile did not open the wave");
        return;
    }
    sf_count_t const iFrames = sf_count_t(kuBlocks) * kuSamplesPerBlock;
    std::vector<short> aiOut(size_t(iFrames) * kuChannels);
    std::vector<short> aiTolva(aiOut.size());
    // Reference output for the comparison after the loop, decoded once outside the timing.
    DecodeTolva(rxWave, aiTolva.data());
    for (auto _ : state)
    {
        // The previous run left the position at the end of the data; without the seek, later runs
        // would read nothing.
        sf_seek(pxFile, 0, SEEK_SET);
        benchmark::DoNotOptimize(sf_readf_short(pxFile, aiOut.data(), iFrames));
        benchmark::ClobberMemory();
    }
    // Compares the output of the last run, which stands for all of them as each decodes the same
    // bytes.
    size_t uDiffering = 0;
    for (size_t u = 0; u < aiOut.size(); ++u)
        uDiffering += aiOut[u] != aiTolva[u];
    state.counters["differing"] = double(uDiffering) / double(aiOut.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(rxWave.axFile.size() - rxWave.uDataStart));
    sf_close(pxFile);
}
BENCHMARK(BM_libsndfile)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
