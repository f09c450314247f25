/*
 * Checks how the throw-grenade and react-to-grenade records are made by the factory and how they
 * survive a round trip through a chunk stream. A test writes a record into a byte vector, patches
 * the leading version word or drops the last byte, and reads the result into a fresh record. It
 * then compares the bytes consumed, the success flag and the fields that were filled. An unread
 * version still counts as success, with the stream left just behind its word.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_Grenade.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace zt_grenade_records_test
{
using Bytes = std::vector<unsigned char>;

namespace
{
Bytes Written(Kovo_BehaviourParams const& rxRecord)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxRecord.WriteToChunkStream(xOut);
    // The stream ends with this call, so the part up to the write position is copied out.
    return {xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition()};
}

// Reads the bytes into a fresh record of the type; the bytes it used.
unsigned int ReadInto(Kovo_BehaviourParams& rxRecord, Bytes const& raucBytes, bool& rbOk)
{
    Tolva_Chunk_Memory_Stream xIn(raucBytes.data(), static_cast<unsigned int>(raucBytes.size()));
    rbOk = rxRecord.ReadFromChunkStream(xIn);
    // Returned after a failed read as well, so a caller must look at rbOk before using the count.
    return xIn.GetPosition();
}
} // namespace

TEST(ZT_GrenadeRecordsTest, TheFactoryMakesBothRecordsUnderTheirNumbers)
{
    for (unsigned int uType : {1012u, 1031u})
    {
        std::unique_ptr<Kovo_BehaviourParams> xRecord(Kovo_BehaviourParams::Create(uType, uType));
        ASSERT_NE(xRecord, nullptr);
        EXPECT_TRUE(xRecord->IsBaseOrDerivativeOf(uType));
        EXPECT_TRUE(xRecord->IsBaseOrDerivativeOf(Kovo_BehaviourParams_BTA_Base::kuTypeID));
        bool const bBuilt = uType == 1012 ? dynamic_cast<ZT_BehaviourParams_BTA_ThrowGrenade*>(xRecord.get()) != nullptr
                                          : dynamic_cast<ZT_BehaviourParams_BTA_ReactToGrenade*>(xRecord.get()) != nullptr;
        EXPECT_TRUE(bBuilt);
    }
}

TEST(ZT_GrenadeRecordsTest, TheThrowReadsItsTargetOnlyWhenAskedToAndOnlyFromVersion2)
{
    ZT_BehaviourParams_BTA_ThrowGrenade xWith;
    xWith.m_bUseTarget = true;
    xWith.m_xTarget = Kovo_MetaValue(Tolva_Any_Type(Tolva_Guid_Wrapper{4321}), Kovo_MetaValue::kuLiteral);
    Bytes const aucWith = Written(xWith);
    ZT_BehaviourParams_BTA_ThrowGrenade xBack;
    bool bOk = false;
    EXPECT_EQ(ReadInto(xBack, aucWith, bOk), aucWith.size());
    ASSERT_TRUE(bOk);
    EXPECT_TRUE(xBack.m_bUseTarget);
    EXPECT_EQ(Written(xBack), aucWith) << "writes back as it read";

    ZT_BehaviourParams_BTA_ThrowGrenade const xWithout;
    // Its last byte is the use-target flag, so dropping that one byte leaves the version word and
    // the base.
    Bytes const aucWithout = Written(xWithout);
    EXPECT_LT(aucWithout.size(), aucWith.size()) << "no target written without use target";

    // Older versions hold the base alone; a newer one reads only its word.
    Bytes aucBaseOnly(aucWithout.begin(), aucWithout.end() - 1);
    for (unsigned int uVersion : {0u, 1u, 3u})
    {
        SCOPED_TRACE(uVersion);
        // Version 3 gets the longer record with the flag set: stopping at 4 bytes and leaving
        // m_bUseTarget false shows that nothing behind the word was read.
        Bytes aucOld = uVersion == 3 ? aucWith : aucBaseOnly;
        std::memcpy(aucOld.data(), &uVersion, 4);
        ZT_BehaviourParams_BTA_ThrowGrenade xOld;
        EXPECT_EQ(ReadInto(xOld, aucOld, bOk), uVersion == 3 ? 4u : aucOld.size());
        EXPECT_TRUE(bOk);
        EXPECT_FALSE(xOld.m_bUseTarget);
    }
    ZT_BehaviourParams_BTA_ThrowGrenade xCut;
    // The target is written last, so losing one byte cuts into it.
    ReadInto(xCut, Bytes(aucWith.begin(), aucWith.end() - 1), bOk);
    EXPECT_FALSE(bOk) << "a target cut short";
}

TEST(ZT_GrenadeRecordsTest, TheReactionReadsItsBaseOnlyAtVersion1)
{
    ZT_BehaviourParams_BTA_ReactToGrenade xRecord;
    xRecord.SetUniqueID(77);
    Bytes const aucBytes = Written(xRecord);
    for (unsigned int uVersion : {0u, 1u, 2u})
    {
        SCOPED_TRACE(uVersion);
        Bytes aucVersion = aucBytes;
        std::memcpy(aucVersion.data(), &uVersion, 4);
        ZT_BehaviourParams_BTA_ReactToGrenade xBack;
        bool bOk = false;
        EXPECT_EQ(ReadInto(xBack, aucVersion, bOk), uVersion == 1 ? aucBytes.size() : 4u);
        EXPECT_TRUE(bOk);
        // The unique ID lies in the base, so 77 coming back shows that the base was read, and 0
        // that it was skipped.
        EXPECT_EQ(xBack.GetUniqueID(), uVersion == 1 ? 77u : 0u);
    }
    ZT_BehaviourParams_BTA_ReactToGrenade xCut;
    // Starts true, so the check below passes only if the read reports failure.
    bool bOk = true;
    ReadInto(xCut, Bytes(aucBytes.begin(), aucBytes.end() - 1), bOk);
    EXPECT_FALSE(bOk);
}
} // namespace zt_grenade_records_test
