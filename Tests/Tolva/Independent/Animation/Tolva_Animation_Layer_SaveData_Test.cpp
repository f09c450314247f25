#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SaveData.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include <gtest/gtest.h>

namespace tolva_animation_layer_savedata_test
{
typedef Tolva_Animation_Layer_SaveData SaveData;

SaveData Playing()
{
    SaveData xData;
    xData.m_uLayerState = 12;
    xData.m_uSequenceState = 1023;
    xData.m_aucSequenceData = {1, 2, 3};
    xData.m_aucManagerData = {9};
    xData.m_uFlags = SaveData::FLAG_RESTART | SaveData::FLAG_DATA;
    xData.m_iGeneratorB = -2;
    xData.m_iGeneratorA = 0x12345678;
    xData.m_iLoopCount = 4;
    xData.m_uGraphHash = 0xAAu;
    xData.m_uSequenceHash = 0xBBu;
    return xData;
}

void ExpectSame(SaveData const& a, SaveData const& b, bool bWithHashes)
{
    EXPECT_EQ(a.m_uLayerState, b.m_uLayerState);
    EXPECT_EQ(a.m_uSequenceState, b.m_uSequenceState);
    EXPECT_EQ(a.m_aucSequenceData, b.m_aucSequenceData);
    EXPECT_EQ(a.m_aucManagerData, b.m_aucManagerData);
    EXPECT_EQ(a.m_uFlags, b.m_uFlags);
    EXPECT_EQ(a.m_iGeneratorB, b.m_iGeneratorB);
    EXPECT_EQ(a.m_iGeneratorA, b.m_iGeneratorA);
    EXPECT_EQ(a.m_iLoopCount, b.m_iLoopCount);
    if (bWithHashes)
    {
        EXPECT_EQ(a.m_uGraphHash, b.m_uGraphHash);
        EXPECT_EQ(a.m_uSequenceHash, b.m_uSequenceHash);
    }
}

SaveData PackAndUnpack(SaveData const& rxData, bool* pbUnpacked = nullptr, unsigned int uKeepBytes = ~0u)
{
    Tolva_BitPacker xPacker(4096);
    rxData.Pack(xPacker);
    unsigned int uBytes = 0;
    unsigned char const* pucData = xPacker.GetResult(uBytes);
    Tolva_BitUnpacker xUnpacker(pucData, uBytes < uKeepBytes ? uBytes : uKeepBytes);
    SaveData xOut = Playing();
    bool const bUnpacked = xOut.Unpack(xUnpacker);
    if (pbUnpacked)
        *pbUnpacked = bUnpacked;
    return xOut;
}

TEST(Tolva_Animation_Layer_SaveData, ChunksRoundTripAndOlderVersionsStopEarly)
{
    SaveData const xData = Playing();
    Tolva_Chunk_Memory_Stream xOut(256u);
    xData.WriteToChunkStream(xOut);
    {
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        SaveData xRead;
        ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
        ExpectSame(xRead, xData, true);
    }
    // Version 2: the record ends after the flags; the rest keeps its reset values.
    Tolva_Chunk_Memory_Stream xOld(64u);
    xOld << 2u << static_cast<unsigned short>(5) << static_cast<unsigned short>(6) << static_cast<unsigned short>(1)
         << static_cast<unsigned char>(0x77) << static_cast<unsigned short>(0) << 3u;
    Tolva_Chunk_Memory_Stream xOldIn(xOld.GetBuffer(), xOld.GetPosition());
    SaveData xRead;
    ASSERT_TRUE(xRead.ReadFromChunkStream(xOldIn));
    EXPECT_EQ(xRead.m_uLayerState, 5u);
    EXPECT_EQ(xRead.m_aucSequenceData, std::vector<unsigned char>{0x77});
    EXPECT_EQ(xRead.m_uFlags, 3u);
    EXPECT_EQ(xRead.m_uGraphHash, 0u);
    EXPECT_EQ(xRead.m_iLoopCount, 1);

    // A newer version, or a cut-short record, leaves no sequence.
    for (unsigned int uKeep : {0u, 4u, 10u, xOut.GetPosition() - 1u})
    {
        Tolva_Chunk_Memory_Stream xShort(xOut.GetBuffer(), uKeep);
        SaveData xCut = Playing();
        EXPECT_FALSE(xCut.ReadFromChunkStream(xShort)) << uKeep;
        EXPECT_FALSE(xCut.HasSequence()) << uKeep;
    }
    Tolva_Chunk_Memory_Stream xNewer(16u);
    xNewer << 6u << static_cast<unsigned short>(1) << static_cast<unsigned short>(2);
    Tolva_Chunk_Memory_Stream xNewerIn(xNewer.GetBuffer(), xNewer.GetPosition());
    SaveData xNew = Playing();
    EXPECT_FALSE(xNew.ReadFromChunkStream(xNewerIn));
    EXPECT_FALSE(xNew.HasSequence());
}

TEST(Tolva_Animation_Layer_SaveData, PackingClampsWhatItsFieldsCannotHold)
{
    bool bUnpacked = false;
    SaveData const xData = Playing();
    ExpectSame(PackAndUnpack(xData, &bUnpacked), xData, false);
    EXPECT_TRUE(bUnpacked);

    SaveData xLoops = Playing();
    xLoops.m_iLoopCount = 300;
    xLoops.m_aucSequenceData.assign(2000, 0x5A);
    SaveData const xClamped = PackAndUnpack(xLoops);
    EXPECT_EQ(xClamped.m_iLoopCount, 127);
    EXPECT_TRUE(xClamped.m_aucSequenceData.empty());
    EXPECT_EQ(xClamped.m_aucManagerData, xLoops.m_aucManagerData);
    xLoops.m_iLoopCount = -3;
    EXPECT_EQ(PackAndUnpack(xLoops).m_iLoopCount, 0);

    // No sequence, or a state past 1023, sends the single "none" bit.
    for (unsigned short uState : {SaveData::kuNoState, static_cast<unsigned short>(1024)})
    {
        SaveData xNone = Playing();
        xNone.m_uLayerState = uState;
        Tolva_BitPacker xPacker(64);
        xNone.Pack(xPacker);
        EXPECT_EQ(xPacker.GetBitPosition(), 1u) << uState;
        SaveData const xRead = PackAndUnpack(xNone, &bUnpacked);
        EXPECT_TRUE(bUnpacked);
        EXPECT_FALSE(xRead.HasSequence()) << uState;
        EXPECT_TRUE(xRead.m_aucSequenceData.empty());
    }
}

TEST(Tolva_Animation_Layer_SaveData, AnExhaustedUnpackLeavesNoSequence)
{
    for (unsigned int uKeep : {0u, 2u, 5u, 8u})
    {
        bool bUnpacked = true;
        SaveData const xRead = PackAndUnpack(Playing(), &bUnpacked, uKeep);
        EXPECT_FALSE(bUnpacked) << uKeep;
        EXPECT_FALSE(xRead.HasSequence()) << uKeep;
        EXPECT_TRUE(xRead.m_aucSequenceData.empty()) << uKeep;
        EXPECT_EQ(xRead.m_iGeneratorA, 0) << uKeep;
        EXPECT_EQ(xRead.m_iLoopCount, 1) << uKeep;
    }
}
} // namespace tolva_animation_layer_savedata_test
