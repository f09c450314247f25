/*
 * Builds small RIFF WAVE files in memory and checks how Tolva_WaveReader, Tolva_WaveDecoder and
 * Tolva_ADPCM_Decoder read them. The byte helpers append little-endian fields, Format and PutChunk
 * turn these into chunks, and Wave and Riff wrap the chunks into a file that a memory stream
 * serves to the code under test. A decoder is initialised first, giving 0 for an accepted file and
 * 2 for a refused one; reads and skips then give 0 while data remain, 1 at the end and 2 on
 * refusal. The last test reads a file written by Python's wave module instead of these helpers.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Sound/Tolva_WaveReader.h"

#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace tolva_wave_reader_test
{
using Bytes = std::vector<unsigned char>;

// Low byte first, so 0x1234 becomes 0x34, 0x12. The casts drop anything above 16 bits, so callers
// can pass negative samples through unsigned short.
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
// szID must hold at least four characters. The size field counts the body alone, not the eight
// header bytes, and an odd body gets no padding byte.
void PutChunk(Bytes& rx, char const* szID, Bytes const& axBody)
{
    rx.insert(rx.end(), szID, szID + 4);
    Put32(rx, static_cast<unsigned int>(axBody.size()));
    rx.insert(rx.end(), axBody.begin(), axBody.end());
}

// The pairs weigh sample 1 and sample 2 in units of 1/256: {512, -256} predicts 2 * sample 1 -
// sample 2.
constexpr short kaiCoefficients[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};

// A "fmt " body: 16 bytes for PCM, 50 (or uSize) for ADPCM.
Bytes Format(unsigned int uTag, unsigned int uChannels, unsigned int uBlockAlign, unsigned int uBits,
             unsigned int uSamplesPerBlock = 0, unsigned int uSize = 0, unsigned int uPairs = 7)
{
    Bytes ax;
    Put16(ax, uTag);
    Put16(ax, uChannels);
    Put32(ax, 22050);
    // Average bytes per second. PCM passes no samples per block, so the divisor falls back to 1:
    // 22050 * 4 = 88200. For ADPCM, 64-byte blocks of 116 samples give 22050 * 64 / 116 = 12165,
    // rounded down.
    Put32(ax, 22050 * uBlockAlign / (uSamplesPerBlock ? uSamplesPerBlock : 1));
    Put16(ax, uBlockAlign);
    Put16(ax, uBits);
    if (uTag == 2)
    {
        // The size of what follows: two 16-bit fields and seven pairs, 2 + 2 + 28 = 32. With the
        // 16 common bytes and this field the body comes to 50.
        Put16(ax, 32);
        Put16(ax, uSamplesPerBlock);
        // Just the stated count changes with uPairs; the seven pairs are written regardless, so a
        // count of 6 still comes in a 50-byte body.
        Put16(ax, uPairs);
        for (auto const& rxPair : kaiCoefficients)
        {
            Put16(ax, static_cast<unsigned short>(rxPair[0]));
            Put16(ax, static_cast<unsigned short>(rxPair[1]));
        }
    }
    // Pads with zeros or cuts to the size asked for, which lets a case have a wrong length with
    // otherwise good fields. 0 keeps the natural length.
    if (uSize)
        ax.resize(uSize, 0);
    return ax;
}

// A RIFF WAVE file of the chunks given (each already with its header).
Bytes Riff(Bytes const& axChunks)
{
    Bytes ax{'R', 'I', 'F', 'F'};
    // The RIFF size also covers the four bytes of "WAVE", but not the first eight bytes of the
    // file.
    Put32(ax, static_cast<unsigned int>(axChunks.size() + 4));
    ax.insert(ax.end(), {'W', 'A', 'V', 'E'});
    ax.insert(ax.end(), axChunks.begin(), axChunks.end());
    return ax;
}

// axBefore has to consist of whole chunks with their headers, as it is placed unchanged ahead of
// "fmt ".
Bytes Wave(Bytes const& axFormat, Bytes const& axData, Bytes const& axBefore = {})
{
    Bytes ax = axBefore;
    PutChunk(ax, "fmt ", axFormat);
    PutChunk(ax, "data", axData);
    return Riff(ax);
}

// A mono ADPCM block: predictor, step, sample 1, sample 2, then code bytes.
Bytes MonoBlock(unsigned int uPredictor, unsigned int uStep, int iSample1, int iSample2, Bytes const& axCodes)
{
    // The header takes 1 + 2 + 2 + 2 = 7 bytes, so three code bytes make a block of 10.
    Bytes ax{static_cast<unsigned char>(uPredictor)};
    Put16(ax, uStep);
    Put16(ax, static_cast<unsigned short>(iSample1));
    Put16(ax, static_cast<unsigned short>(iSample2));
    ax.insert(ax.end(), axCodes.begin(), axCodes.end());
    return ax;
}

Tolva_WaveFormat FormatOf(Bytes const& axFormat)
{
    Tolva_WaveFormat x{};
    // Copies the file bytes straight over the struct, which needs the struct's fields to lie as
    // they do in the file. A 16-byte PCM body leaves the rest zero, and a body longer than the
    // struct is cut.
    std::memcpy(&x, axFormat.data(), std::min(axFormat.size(), sizeof x));
    return x;
}

TEST(Tolva_WaveReaderTest, HeadersAcceptedAndRefused)
{
    Bytes const axPCM = Format(1, 2, 4, 16);
    Bytes axUnknown;
    // The chunk takes 8 + 5 = 13 bytes, which puts "fmt " at offset 25. A reader that rounded
    // chunk sizes up to even would miss it.
    PutChunk(axUnknown, "LIST", Bytes(5, 'x')); // odd size: no padding byte
    Bytes axPastEnd{'j', 'u', 'n', 'k'};
    // Promises 1000 bytes where none follow.
    Put32(axPastEnd, 1000);
    Bytes axNoData;
    PutChunk(axNoData, "fmt ", axPCM);
    Bytes axCutFormat{'f', 'm', 't', ' '};
    Put32(axCutFormat, 16);
    // The header says 16 bytes, but the file ends after 10 of them.
    axCutFormat.insert(axCutFormat.end(), axPCM.begin(), axPCM.begin() + 10);
    struct Case
    {
        char const* szName;
        Bytes axFile;
        bool bRead;
        unsigned int uDataSize; // 77 where none is written
    } const axCases[] = {
        {"pcm", Wave(axPCM, Bytes(8)), true, 8},
        {"pcm after an odd chunk", Wave(axPCM, Bytes(12), axUnknown), true, 12},
        {"adpcm 50", Wave(Format(2, 1, 64, 4, 116), Bytes(64)), true, 64},
        {"adpcm 52", Wave(Format(2, 1, 64, 4, 116, 52), Bytes(64)), false, 77},
        {"adpcm 6 pairs", Wave(Format(2, 1, 64, 4, 116, 50, 6), Bytes(64)), false, 77},
        {"fmt 53", Wave(Format(1, 2, 4, 16, 0, 53), Bytes(8)), false, 77},
        {"pcm 8 bits", Wave(Format(1, 1, 1, 8), Bytes(8)), false, 77},
        {"tag 3", Wave(Format(3, 1, 4, 32), Bytes(8)), false, 77},
        {"chunk past the end", Riff(axPastEnd), false, 77},
        {"fmt cut short", Riff(axCutFormat), false, 77},
        {"no data chunk", Riff(axNoData), true, 77},
        {"not riff", Bytes{'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, false, 77},
        {"not wave", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, false, 77},
        {"cut in the riff header", Bytes{'R', 'I', 'F', 'F', 4}, false, 77},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxCase.axFile.data()), unsigned(rxCase.axFile.size()));
        Tolva_WaveFormat xFormat;
        // Filled with a pattern so that the zero tag checked below must come from the reader's
        // constructor and not from memory that happened to be zero.
        std::memset(&xFormat, 0xAB, sizeof xFormat);
        unsigned int uDataSize = 77;
        Tolva_WaveReader xReader(xIn, xFormat, &uDataSize);
        EXPECT_EQ(xFormat.m_uFormatTag, 0u); // cleared by the reader
        EXPECT_EQ(xReader.ReadWave(), rxCase.bRead);
        EXPECT_EQ(uDataSize, rxCase.uDataSize);
        // The data chunk is last in these files. For "pcm" the file has 12 + 24 + 8 + 8 = 52 bytes
        // and the data start at 44. The file without a data chunk reads too but leaves the 77, so
        // it has no position to check.
        if (rxCase.bRead && uDataSize != 77)
            EXPECT_EQ(xIn.GetPosition(), rxCase.axFile.size() - uDataSize); // at the first data byte
        Tolva_WaveDecoder xDecoder;
        // A second stream, because the first has already been moved on by the reader.
        Tolva_Chunk_Memory_Stream xAgain(static_cast<void const*>(rxCase.axFile.data()), unsigned(rxCase.axFile.size()));
        EXPECT_EQ(xDecoder.Initialise(xAgain), rxCase.bRead ? 0 : 2);
    }
    // An ADPCM format whose channels or block sizes do not fit together is
    // refused by the decoder, though the header itself reads.
    for (Bytes const& rxFormat : {Format(2, 3, 256, 4, 20), Format(2, 0, 256, 4, 20), Format(2, 1, 8, 4, 20),
                                  Format(2, 1, 64, 4, 1)})
    {
        // In turn: three channels, no channels, a block too small, and too few samples. Twenty
        // mono samples need 7 header bytes and 9 code bytes, 16 in all, which 8 cannot hold; one
        // sample is fewer than the two that a header carries.
        Bytes const axFile = Wave(rxFormat, Bytes(256));
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(axFile.data()), unsigned(axFile.size()));
        Tolva_WaveDecoder xDecoder;
        EXPECT_EQ(xDecoder.Initialise(xIn), 2);
    }
}

TEST(Tolva_WaveReaderTest, ADPCMBlocks)
{
    // Two samples a block: only the header samples, sample 2 first.
    Bytes const axFormat2 = Format(2, 1, 7, 4, 2);
    Tolva_WaveFormat const xTwo = FormatOf(axFormat2);
    Bytes const axTwo = MonoBlock(0, 16, 100, -50, {});
    Tolva_Chunk_Memory_Stream xTwoIn(static_cast<void const*>(axTwo.data()), unsigned(axTwo.size()));
    // The 999 stands just past the block's two samples and shows that the decoder writes no
    // further.
    short aiTwo[3] = {0, 0, 999};
    ASSERT_TRUE(Tolva_ADPCM_Decoder::DecodeBlock(xTwo, xTwoIn, aiTwo));
    EXPECT_EQ(aiTwo[0], -50);
    EXPECT_EQ(aiTwo[1], 100);
    EXPECT_EQ(aiTwo[2], 999);

    // Mono, predictor 1 (512, -256), step 20, odd code count (3), one byte
    // of padding after the codes, worked by hand:
    //   code 1: 2*100 - 50 + 20 = 170, step 20*230/256 = 17
    //   code -8 (0x8): 2*170 - 100 - 136 = 104, step 17*768/256 = 51
    //   code 7: 2*104 - 170 + 357 = 395, step 51*614/256 = 122
    Tolva_WaveFormat const xMono = FormatOf(Format(2, 1, 10, 4, 5));
    // The high nibble comes first: 0x18 gives codes 1 and -8, 0x7F gives 7 and an unused nibble.
    // Five samples less the two in the header leave three codes.
    Bytes const axMono = MonoBlock(1, 20, 100, 50, {0x18, 0x7F, 0xEE});
    Tolva_Chunk_Memory_Stream xMonoIn(static_cast<void const*>(axMono.data()), unsigned(axMono.size()));
    short aiMono[5] = {};
    ASSERT_TRUE(Tolva_ADPCM_Decoder::DecodeBlock(xMono, xMonoIn, aiMono));
    EXPECT_EQ(std::vector<short>(aiMono, aiMono + 5), (std::vector<short>{50, 100, 170, 104, 395}));
    // The codes end after 7 + 2 = 9 bytes. The padding byte must be consumed too, or the next
    // block would be read one byte early.
    EXPECT_EQ(xMonoIn.GetPosition(), 10u); // the whole block

    // Stereo: fields left then right; high nibble left. Left clamps at the
    // top (predictor 0, 32000 + 7*2000), right at the bottom (predictor 2
    // predicts 0; -8*16 = -128, then the prediction stays 0).
    Tolva_WaveFormat const xStereo = FormatOf(Format(2, 2, 15, 4, 3));
    // One predictor byte per channel, then pairs of steps, samples 1 and samples 2: 14 header
    // bytes and one code byte make the 15 of the format.
    Bytes axStereo{0, 2};
    Put16(axStereo, 2000);
    Put16(axStereo, 16);
    Put16(axStereo, 32000);
    Put16(axStereo, static_cast<unsigned short>(-5));
    Put16(axStereo, 1);
    Put16(axStereo, 2);
    axStereo.push_back(0x78);
    Tolva_Chunk_Memory_Stream xStereoIn(static_cast<void const*>(axStereo.data()), unsigned(axStereo.size()));
    short aiStereo[6] = {};
    ASSERT_TRUE(Tolva_ADPCM_Decoder::DecodeBlock(xStereo, xStereoIn, aiStereo));
    // Frames are interleaved, with the sample 2 pair first. Left would reach 32000 + 14000 = 46000
    // and is held at 32767; right gets -128, which fits.
    EXPECT_EQ(std::vector<short>(aiStereo, aiStereo + 6), (std::vector<short>{1, 2, 32000, -5, 32767, -128}));

    // Refused: a predictor index past the seven pairs, a block cut short.
    Bytes const axBadPredictor = MonoBlock(7, 20, 100, 50, {0x18, 0x7F, 0xEE});
    Bytes const axCut = MonoBlock(1, 20, 100, 50, {0x18});
    for (Bytes const* pBlock : {&axBadPredictor, &axCut})
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pBlock->data()), unsigned(pBlock->size()));
        // Starts at 1 so that the zeros expected below prove that a refused block clears its
        // output.
        short ai[5] = {1, 1, 1, 1, 1};
        EXPECT_FALSE(Tolva_ADPCM_Decoder::DecodeBlock(xMono, xIn, ai));
        EXPECT_EQ(std::vector<short>(ai, ai + 5), std::vector<short>(5, 0));
    }
}

TEST(Tolva_WaveReaderTest, ReadingAndSkippingData)
{
    // PCM: whole frames only, at most what is left.
    Bytes axSamples;
    // Ten samples make five stereo frames of 4 bytes, 20 bytes of data, and each value tells its
    // index.
    for (unsigned int u = 0; u < 10; ++u)
        Put16(axSamples, u * 1000);
    Bytes const axPCM = Wave(Format(1, 2, 4, 16), axSamples);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(axPCM.data()), unsigned(axPCM.size()));
    Tolva_WaveDecoder xDecoder;
    ASSERT_EQ(xDecoder.Initialise(xIn), 0);
    short ai[16] = {};
    // Non-zero at first, so that a read giving nothing has to set both counts to 0 itself.
    unsigned int uWritten = 9, uConsumed = 9;
    EXPECT_EQ(xDecoder.ReadData(xIn, ai, 3, uWritten, uConsumed), 0); // less than a frame
    EXPECT_EQ(uWritten + uConsumed, 0u);
    // 11 bytes hold two whole frames, so 8 are written: samples 0 to 3.
    EXPECT_EQ(xDecoder.ReadData(xIn, ai, 11, uWritten, uConsumed), 0);
    EXPECT_EQ(uWritten, 8u);
    EXPECT_EQ(ai[3], 3000);
    EXPECT_EQ(xDecoder.SkipData(xIn, 4), 0);
    // The skip passed samples 4 and 5, so 8 bytes remain and begin with sample 6. Asking for more
    // than is left is no error: the rest is given with result 1.
    EXPECT_EQ(xDecoder.ReadData(xIn, ai, 32, uWritten, uConsumed), 1);
    EXPECT_EQ(uWritten, 8u);
    EXPECT_EQ(ai[0], 6000);
    EXPECT_EQ(xDecoder.ReadData(xIn, ai, 32, uWritten, uConsumed), 1);
    xDecoder.Reset();
    EXPECT_EQ(xDecoder.GetBytesLeft(), 20u);
    // Skipping exactly what is left counts as reaching the end; one byte more is refused, unlike a
    // read that asks for too much.
    EXPECT_EQ(xDecoder.SkipData(xIn, 20), 1);
    xDecoder.Reset();
    EXPECT_EQ(xDecoder.SkipData(xIn, 21), 2);

    // ADPCM: as many blocks as fit, fewer when the data run out.
    Bytes axBlocks;
    for (int i = 0; i < 3; ++i)
    {
        // Sample 1 carries the block's number, which shows below which block a sample came from.
        Bytes const axBlock = MonoBlock(0, 16, i, 0, {0x10, 0x00, 0x00});
        axBlocks.insert(axBlocks.end(), axBlock.begin(), axBlock.end());
    }
    Bytes const axADPCM = Wave(Format(2, 1, 10, 4, 8), axBlocks);
    Tolva_Chunk_Memory_Stream xADPCMIn(static_cast<void const*>(axADPCM.data()), unsigned(axADPCM.size()));
    ASSERT_EQ(xDecoder.Initialise(xADPCMIn), 0);
    short aiOut[64] = {};
    // Each 10-byte block decodes to 8 samples, 16 bytes. Room for 40 holds two blocks, hence 32
    // written and 20 consumed.
    EXPECT_EQ(xDecoder.ReadData(xADPCMIn, aiOut, 40, uWritten, uConsumed), 0);
    EXPECT_EQ(uWritten, 32u);
    EXPECT_EQ(uConsumed, 20u);
    EXPECT_EQ(aiOut[9], 1);       // the second block's sample 1 ...
    EXPECT_EQ(aiOut[10], 1 + 16); // ... then code 1
    EXPECT_EQ(xDecoder.ReadData(xADPCMIn, aiOut, 128, uWritten, uConsumed), 1);
    EXPECT_EQ(uWritten, 16u);
    EXPECT_EQ(uConsumed, 10u);

    // An unsupported tag reads nothing.
    Tolva_WaveDecoder xEmpty;
    EXPECT_EQ(xEmpty.ReadData(xIn, ai, 32, uWritten, uConsumed), 2);
}

// Seconds times the average rate, rounded to the nearest whole block. The remainder is compared
// with half the alignment in integer division: for 5 that is 2, so 102 goes up to 105.
TEST(Tolva_WaveReaderTest, SecondsToBytesRoundsToBlocks)
{
    struct Case
    {
        unsigned int uAverage;
        unsigned int uAlign;
        float fSeconds;
        unsigned int uBytes;
    } const axCases[] = {
        {100, 4, 1.0f, 100},     // whole blocks
        {101, 4, 1.0f, 100},     // remainder 1 below 2: down
        {102, 4, 1.0f, 104},     // remainder 2, half: up
        {102, 5, 1.0f, 105},     // remainder 2 with 5: half in integers, up
        {101, 5, 1.0f, 100},     // remainder 1: down
        {99, 1, 1.0f, 99},       // one-byte blocks stay as they are
        {100, 0, 1.0f, 0},       // no alignment
        {100, 4, -1.0f, 0},      // negative
        {100, 4, std::numeric_limits<float>::quiet_NaN(), 0},
        {4000000000u, 2, 10.0f, 4294967294u}, // past 32 bits: the last whole block
    };
    for (Case const& rxCase : axCases)
    {
        Bytes axFormat = Format(1, 1, rxCase.uAlign, 16);
        // Overwrites the average rate that Format worked out. It lies at byte 8, after the tag,
        // the channels and the sample rate (2 + 2 + 4), low byte first.
        for (int i = 0; i < 4; ++i)
            axFormat[8 + i] = static_cast<unsigned char>(rxCase.uAverage >> (8 * i));
        Bytes const axFile = Wave(axFormat, {});
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(axFile.data()), unsigned(axFile.size()));
        Tolva_WaveDecoder xDecoder;
        ASSERT_EQ(xDecoder.Initialise(xIn), 0);
        EXPECT_EQ(xDecoder.SecondsToBytes(rxCase.fSeconds), rxCase.uBytes) << rxCase.uAverage << " " << rxCase.uAlign;
    }
}

TEST(Tolva_WaveReaderTest, PythonWaveModuleFileReadsBack)
{
    if (std::system("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 not installed";
    Tolva_TestContentRoots xRoots;
    std::string const szPath = xRoots.Root() + "/tone.wav";
    // 1000 stereo frames: left 7i - 3000, right -(5i) (16-bit little-endian).
    std::string const szCommand =
        "python3 -c \"import sys, wave, struct; w = wave.open(sys.argv[1], 'wb'); w.setnchannels(2); "
        "w.setsampwidth(2); w.setframerate(44100); "
        "w.writeframes(b''.join(struct.pack('<hh', 7 * i - 3000, -5 * i) for i in range(1000))); w.close()\" '" +
        szPath + "' >/dev/null 2>&1";
    // The path goes to the script as an argument in single quotes, so a path with spaces works but
    // one with a single quote would not.
    ASSERT_EQ(std::system(szCommand.c_str()), 0);
    Bytes const axFile = Tolva_TestContentRoots::ReadFile(szPath);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(axFile.data()), unsigned(axFile.size()));
    Tolva_WaveDecoder xDecoder;
    ASSERT_EQ(xDecoder.Initialise(xIn), 0);
    EXPECT_EQ(xDecoder.GetFormat().m_uSamplesPerSecond, 44100u);
    EXPECT_EQ(xDecoder.GetFormat().m_uBlockAlignment, 4u);
    EXPECT_EQ(xDecoder.GetDataSize(), 4000u);
    // 0.5 * 44100 * 4. The result exceeds the 4000 bytes of data because it comes from the format
    // and is not limited to the file's length.
    EXPECT_EQ(xDecoder.SecondsToBytes(0.5f), 88200u);
    std::vector<short> aiAll;
    short aiPiece[300];
    unsigned int uWritten = 0, uConsumed = 0;
    int iResult = 0;
    // The size limit ends the loop if the decoder keeps giving data without reporting the end.
    while (iResult == 0 && aiAll.size() < 4000)
    {
        // 599 is one byte short of the buffer, so a read gives at most 149 frames, 596 bytes. Six
        // such reads take 3576 bytes and the seventh gives the last 424 with result 1.
        iResult = xDecoder.ReadData(xIn, aiPiece, 599, uWritten, uConsumed);
        aiAll.insert(aiAll.end(), aiPiece, aiPiece + uWritten / 2);
    }
    EXPECT_EQ(iResult, 1);
    ASSERT_EQ(aiAll.size(), 2000u);
    // Steps of 111 check ten frames, including the first and the last (9 * 111 = 999).
    for (int i = 0; i < 1000; i += 111)
    {
        EXPECT_EQ(aiAll[2 * i], 7 * i - 3000);
        EXPECT_EQ(aiAll[2 * i + 1], -5 * i);
    }
}

} // namespace tolva_wave_reader_test
