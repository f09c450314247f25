// The stored distance-field look: round trip, older versions, and records
// that are refused (newer, cut short) without changing the settings.
#include "Tolva/Independent/Rendering/Tolva_DF_Font_Settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

namespace Tolva_DF_Font_Settings_Test
{
using Bytes = std::vector<unsigned char>;

// Returns exactly the bytes written. The position after writing is the record's length, so it has
// to be read before the stream is rewound.
Bytes Write(Tolva_DF_Font_Settings const& rxSettings)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxSettings.WriteToChunkStream(xOut);
    Bytes axBytes(xOut.GetPosition());
    xOut.SetPosition(0);
    xOut.Read(static_cast<unsigned int>(axBytes.size()), axBytes.data());
    return axBytes;
}

bool Read(Bytes const& axBytes, Tolva_DF_Font_Settings& rxSettings)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(axBytes.data()), static_cast<unsigned int>(axBytes.size()));
    return rxSettings.ReadFromChunkStream(xIn);
}

// Appends the low byte first whatever the machine's byte order, so 0x01020304 becomes 04 03 02 01.
void Word(Bytes& rxOut, uint32_t uWord)
{
    for (int i = 0; i < 4; ++i)
        rxOut.push_back(static_cast<unsigned char>(uWord >> (8 * i)));
}

void Float(Bytes& rxOut, float f)
{
    uint32_t uWord = 0;
    // Copies the bit pattern; a cast would convert the value instead.
    std::memcpy(&uWord, &f, 4);
    Word(rxOut, uWord);
}

// A version 0 record: edge 0.4, softening on (0.2), glow on (0.1 to 0.9,
// colour (1, 0.5, 0.25, 1), strength 2), outline on (0.03, colour (0, 1, 0, 1)).
Bytes VersionZero()
{
    Bytes axOut;
    Word(axOut, 0);
    Float(axOut, 0.4f);
    axOut.push_back(1);
    Float(axOut, 0.2f);
    axOut.push_back(7);   // any non-zero byte is on
    for (float f : {0.1f, 0.9f, 1.0f, 0.5f, 0.25f, 1.0f, 2.0f})
        Float(axOut, f);
    axOut.push_back(1);
    for (float f : {0.03f, 0.0f, 1.0f, 0.0f, 1.0f})
        Float(axOut, f);
    return axOut;
}

// Each version adds to the end of the one before. Fields that an older record lacks keep the value
// the settings held before the read, not a default.
TEST(Tolva_DF_Font_Settings, TheRecordRoundTripsAndOlderVersionsKeepWhatTheyLack)
{
    Tolva_DF_Font_Settings xStored;
    xStored.m_bOutline = true;
    xStored.m_bSoftening = false;
    xStored.m_fEdgeThreshold = 0.45f;
    xStored.m_afGlowColour[1] = 0.75f;
    xStored.m_bDropShadow = true;
    xStored.m_afDropShadowOffset[0] = -2.0f;
    xStored.m_afShadowColour[3] = 0.5f;
    xStored.m_bSeparateGlowPass = true;
    Bytes const axCurrent = Write(xStored);
    // The first eight terms, 63 bytes, are the version 0 record. The drop shadow's flag and eight
    // floats bring it to 96, and the separate glow pass flag to 97.
    EXPECT_EQ(axCurrent.size(), 4u + 4 + 1 + 4 + 1 + 28 + 1 + 20 + 1 + 32 + 1);
    Tolva_DF_Font_Settings xRead;
    ASSERT_TRUE(Read(axCurrent, xRead));
    // Comparing the bytes of a second write covers every stored field at once.
    EXPECT_EQ(Write(xRead), axCurrent);

    Bytes const axZero = VersionZero();
    Bytes axOne = axZero;
    // The version word is stored low byte first, so changing byte 0 is enough to turn the record
    // into version 1. The drop shadow block is then appended.
    axOne[0] = 1;
    axOne.push_back(1);
    for (float f : {3.0f, 4.0f, 0.2f, 0.7f, 0.0f, 0.0f, 1.0f, 0.5f})
        Float(axOne, f);
    struct Case
    {
        char const* szName;
        Bytes axBytes;
        bool bDropShadow;
        float fShadowOffsetY;
    };
    Case const axCases[] = {{"version 0", axZero, false, 9.0f}, {"version 1", axOne, true, 4.0f}};
    for (Case const& rxCase : axCases)
    {
        Tolva_DF_Font_Settings xSettings;
        // 9 appears in neither record: version 0 must leave it alone, and version 1 must replace
        // it with 4.
        xSettings.m_afDropShadowOffset[1] = 9.0f;
        xSettings.m_bSeparateGlowPass = true;
        ASSERT_TRUE(Read(rxCase.axBytes, xSettings)) << rxCase.szName;
        EXPECT_FLOAT_EQ(xSettings.m_fEdgeThreshold, 0.4f) << rxCase.szName;
        EXPECT_TRUE(xSettings.m_bGlow) << rxCase.szName;
        EXPECT_FLOAT_EQ(xSettings.m_fGlowStrength, 2.0f) << rxCase.szName;
        EXPECT_FLOAT_EQ(xSettings.m_afOutlineColour[1], 1.0f) << rxCase.szName;
        EXPECT_EQ(xSettings.m_bDropShadow, rxCase.bDropShadow) << rxCase.szName;
        EXPECT_EQ(xSettings.m_afDropShadowOffset[1], rxCase.fShadowOffsetY) << rxCase.szName;
        EXPECT_TRUE(xSettings.m_bSeparateGlowPass) << rxCase.szName << ": not in the record, kept";
    }
}

// The settings may change only once the whole record has proved readable.
TEST(Tolva_DF_Font_Settings, NewerOrCutShortRecordsAreRefusedAndChangeNothing)
{
    Bytes const axZero = VersionZero();
    Bytes axNewer = axZero;
    axNewer[0] = 3;
    Bytes const axCurrent = Write(Tolva_DF_Font_Settings{});
    // The cuts fall in three places: before the last flag, after the softening flag, and inside
    // the version word. The 9-byte record still holds a complete edge value of 0.4, so finding
    // 0.25 afterwards shows that nothing is applied piecemeal.
    Bytes const axCases[] = {axNewer, Bytes(axCurrent.begin(), axCurrent.end() - 1),
                             Bytes(axZero.begin(), axZero.begin() + 9), Bytes{2, 0}};
    for (Bytes const& raxBytes : axCases)
    {
        Tolva_DF_Font_Settings xSettings;
        xSettings.m_fEdgeThreshold = 0.25f;
        EXPECT_FALSE(Read(raxBytes, xSettings)) << raxBytes.size() << " bytes";
        EXPECT_EQ(xSettings.m_fEdgeThreshold, 0.25f);
    }
}
} // namespace Tolva_DF_Font_Settings_Test
