// The checkpoint's ragdolls chunk: a good one is kept until the load's
// client halves take it up; a damaged one keeps nothing.
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_CheckpointRagdolls.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_StateRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
class ZT_CheckpointRagdollsTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void TearDown() override
    {
        ZT_CheckpointRagdolls::Test_Reset();
        Tolva_CommandConsole_TestSupport::Fixture::TearDown();
    }

    // A chunk of one ragdoll of guid 5501, updated, with one still object.
    static std::vector<unsigned char> GoodChunk()
    {
        Tolva_Physics_Ragdoll_StateRecord xRecord;
        Tolva_Physics_Ragdoll_StateRecord::Object xObject;
        xObject.axVectors[0] = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
        xObject.axVectors[1] = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
        xObject.axVectors[2] = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        xObject.axVectors[3] = Tolva_Vector_3(1.0f, -0.5f, 2.0f);
        xRecord.m_axObjects.push_back(xObject);
        xRecord.m_fAge = 1.5f;
        Tolva_Chunk_Memory_Stream xOut(64u);
        xOut << ZT_CheckpointRagdolls::kuVersion << 1u << 5501u << true;
        xRecord.WriteToChunkStream(xOut);
        unsigned char const* pucBytes = static_cast<unsigned char const*>(xOut.GetBuffer());
        return std::vector<unsigned char>(pucBytes, pucBytes + xOut.GetPosition());
    }

    static bool Read(std::vector<unsigned char> const& raucBytes)
    {
        Tolva_Chunk_Memory_Stream xIn(raucBytes.data(), static_cast<unsigned int>(raucBytes.size()));
        return ZT_CheckpointRagdolls::ReadFromChunkStream(xIn, 0);
    }
};

TEST_F(ZT_CheckpointRagdollsTest, AGoodChunkIsKeptAndADamagedOneKeepsNothing)
{
    std::vector<unsigned char> const aucGood = GoodChunk();
    ASSERT_TRUE(Read(aucGood));
    ASSERT_EQ(ZT_CheckpointRagdolls::GetNumKept(), 1u);
    EXPECT_EQ(ZT_CheckpointRagdolls::GetKeptGuid(0), 5501u);
    ASSERT_NE(ZT_CheckpointRagdolls::GetKeptRecord(0), nullptr);
    EXPECT_EQ(ZT_CheckpointRagdolls::GetKeptRecord(0)->m_fAge, 1.5f);

    auto Put = [&aucGood](size_t uAt, auto xValue) {
        std::vector<unsigned char> aucBytes = aucGood;
        std::memcpy(aucBytes.data() + uAt, &xValue, sizeof xValue);
        return aucBytes;
    };
    struct Case
    {
        char const* szName;
        std::vector<unsigned char> aucBytes;
        char const* szLine;
    };
    // Offsets: version 0, count 4, guid 8, updated flag 12, the record 13
    // (its flags at 21).
    Case const axCases[] = {
        {"version 0", Put(0, 0u), "unknown version"},
        {"a newer version", Put(0, ZT_CheckpointRagdolls::kuVersion + 1), "unknown version"},
        {"too many ragdolls", Put(4, ZT_CheckpointRagdolls::kuMaxRagdolls + 1), "too many ragdolls"},
        {"an updated flag of 2", Put(12, static_cast<unsigned char>(2)), "an updated flag other than 0 or 1"},
        {"a damaged record", Put(21, static_cast<unsigned short>(0x20)), "a damaged ragdoll record"},
        {"cut short", std::vector<unsigned char>(aucGood.begin(), aucGood.begin() + 10), "cut short"},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ASSERT_TRUE(Read(aucGood));
        Tolva_CommandConsole_TestSupport::TakeLines();
        EXPECT_FALSE(Read(rxCase.aucBytes));
        EXPECT_EQ(ZT_CheckpointRagdolls::GetNumKept(), 0u);
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain(rxCase.szLine));
    }

    // Taken up with no such actor: a console line, and nothing is kept.
    ASSERT_TRUE(Read(aucGood));
    ZT_CheckpointRagdolls::TakeUpAfterLoad();
    EXPECT_EQ(ZT_CheckpointRagdolls::GetNumKept(), 0u);
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("actor 5501 has no ragdoll"));
}
}  // namespace
