/*
 * Exercises the stored and the network form of a shadow parameter record. The stored form is a run
 * of 32-bit words, version first, then flags, then strength, which the tests either build by hand
 * or get from WriteToChunkStream. Reads are checked by their result and by the members they leave
 * behind, because a refused record must not change them.
 */
#include "Tolva/Independent/Shadows/Tolva_ShadowParameters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

namespace Tolva_ShadowParameters_Test
{
std::vector<uint32_t> Words(std::initializer_list<uint32_t> xWords)
{
    return std::vector<uint32_t>(xWords);
}
// memcpy takes the bit pattern without breaking the aliasing rules: 0.5f gives 0x3F000000, so a
// float can stand among the words of a record.
uint32_t FloatBits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

class Tolva_ShadowParametersTest : public Tolva_CommandConsole_TestSupport::Fixture
{
};

// Old versions carry extra words and take instance shadows from the
// environment bit; a newer version or a record cut short is refused whole.
TEST_F(Tolva_ShadowParametersTest, ReadsEachVersionAndRefusesNewerOrShort)
{
    struct Case
    {
        const char* szName;
        std::vector<uint32_t> axWords;
        bool bRead;
        uint32_t uFlags;
        float fStrength;
        unsigned int uConsumed;
    };
    // In versions 0 and 1, bit 0 of the flags becomes a copy of bit 4: 0x10 reads as 0x11, while
    // 0x0D loses bit 0 and reads as 0x0C. Version 1 has two words after the strength (20 bytes in
    // all), version 0 has one (16). A closing 0xAAAA lies past the record and must stay unread.
    const Case axCases[] = {
        {"v2", Words({2, 0x12, FloatBits(0.5f), 0xAAAA}), true, 0x12, 0.5f, 12},
        {"v1 environment", Words({1, 0x10, FloatBits(0.25f), 7, 8, 0xAAAA}), true, 0x11, 0.25f, 20},
        {"v1 clears instances", Words({1, 0x0D, FloatBits(1.0f), 7, 8}), true, 0x0C, 1.0f, 20},
        {"v0", Words({0, 0x12, FloatBits(0.75f), 7, 0xAAAA}), true, 0x13, 0.75f, 16},
        {"v3", Words({3, 0x12, FloatBits(0.5f)}), false, 0x02, 2.0f, 0},
        {"v1 short", Words({1, 0x10, FloatBits(0.25f), 7}), false, 0x02, 2.0f, 0},
        {"v2 short", Words({2, 0x10}), false, 0x02, 2.0f, 0},
        {"empty", Words({}), false, 0x02, 2.0f, 0},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Tolva_CommandConsole_TestSupport::ClearStore();
        Tolva_Chunk_Memory_Stream xIn(static_cast<const void*>(c.axWords.data()),
                                      static_cast<unsigned int>(c.axWords.size() * 4));
        Tolva_ShadowParameters xParameters;
        // These differ from the values in the records, so a refused read that had already stored
        // its flags or strength would show.
        xParameters.m_uFlags = 0x02;
        xParameters.m_fStrength = 2.0f;
        EXPECT_EQ(xParameters.ReadFromChunkStream(xIn), c.bRead);
        EXPECT_EQ(xParameters.m_uFlags, c.uFlags);
        EXPECT_EQ(xParameters.m_fStrength, c.fStrength);
        if (c.bRead)
        {
            EXPECT_EQ(xIn.GetPosition(), c.uConsumed);
        }
        // A refusal leaves a line in the store and a successful read leaves none; the ClearStore
        // above makes this hold case by case.
        EXPECT_EQ(Tolva_CommandConsole_TestSupport::StoredLines().empty(), c.bRead);
    }
}

TEST_F(Tolva_ShadowParametersTest, BothFormsRoundTrip)
{
    Tolva_ShadowParameters xOut;
    xOut.m_uFlags = 0x1F;
    xOut.m_fStrength = 0.625f;

    Tolva_Chunk_Memory_Stream xStream(64u);
    xOut.WriteToChunkStream(xStream);
    // Three words, the same 12 bytes that the version 2 case consumes.
    EXPECT_EQ(xStream.GetPosition(), 12u);
    xStream.SetPosition(0);
    Tolva_ShadowParameters xIn;
    ASSERT_TRUE(xIn.ReadFromChunkStream(xStream));
    EXPECT_EQ(xIn.m_uFlags, 0x1Fu);
    EXPECT_EQ(xIn.m_fStrength, 0.625f);

    Tolva_BitPacker xPacker(16);
    xOut.WriteToNetworkChunkStream(xPacker);
    unsigned int uBytes = 0;
    const unsigned char* pucData = xPacker.GetResult(uBytes);
    Tolva_ShadowParameters xNet;
    Tolva_BitUnpacker xUnpacker(pucData, uBytes);
    ASSERT_TRUE(xNet.ReadFromNetworkChunkStream(xUnpacker));
    EXPECT_EQ(xNet.m_uFlags, 0x1Fu);
    EXPECT_NEAR(xNet.m_fStrength, 0.625f, 1.0f / 1024.0f);

    // One byte holds the flags and the float's class but not its payload.
    Tolva_ShadowParameters xCut;
    Tolva_BitUnpacker xShort(pucData, 1);
    EXPECT_FALSE(xCut.ReadFromNetworkChunkStream(xShort));
    EXPECT_EQ(xCut.m_uFlags, 0u);
    EXPECT_EQ(xCut.m_fStrength, 1.0f);
}
}  // namespace Tolva_ShadowParameters_Test
