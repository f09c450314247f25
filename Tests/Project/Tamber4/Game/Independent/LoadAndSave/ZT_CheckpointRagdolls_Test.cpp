// The checkpoint's ragdolls chunk: a good one (of today's version or the
// first) is kept until the load's client halves take it up; a damaged one
// keeps nothing.
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_CheckpointRagdolls.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_StateRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Builds ragdoll chunks in memory, feeds them to ZT_CheckpointRagdolls and checks what it keeps
// and what it prints. GoodChunk writes the bytes field by field, Read hands them to the reader,
// and the test then asks the static getters for the outcome. What is kept is static and outlives a
// read, so TearDown clears it. The damaged chunks are edited or shortened copies of one good
// chunk, so the byte offsets in the test follow the write order in GoodChunk and the two must
// change together.
class ZT_CheckpointRagdollsTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void TearDown() override
    {
        ZT_CheckpointRagdolls::Test_Reset();
        Tolva_CommandConsole_TestSupport::Fixture::TearDown();
    }

    // A chunk of one ragdoll of guid 5501, updated, its server half updated
    // and settling, with one still object; version 1 has no server half
    // byte.
    static std::vector<unsigned char> GoodChunk(unsigned int uVersion = ZT_CheckpointRagdolls::kuVersion)
    {
        Tolva_Physics_Ragdoll_StateRecord xRecord;
        Tolva_Physics_Ragdoll_StateRecord::Object xObject;
        xObject.axVectors[0] = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
        xObject.axVectors[1] = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
        xObject.axVectors[2] = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        xObject.axVectors[3] = Tolva_Vector_3(1.0f, -0.5f, 2.0f);
        xRecord.m_axObjects.push_back(xObject);
        // 1.5 has an exact float form, so the test can compare the age with plain equality after
        // the round trip.
        xRecord.m_fAge = 1.5f;
        Tolva_Chunk_Memory_Stream xOut(64u);
        // Version, count, guid and flag take 4 + 4 + 4 + 1 = 13 bytes, so the record starts at 13
        // in version 1 and at 14 once the server half byte is there.
        xOut << uVersion << 1u << 5501u << true;
        if (uVersion >= 2)
            xOut << static_cast<unsigned char>(ZT_CheckpointRagdolls::kucServerUpdated | ZT_CheckpointRagdolls::kucServerSettling);
        xRecord.WriteToChunkStream(xOut);
        unsigned char const* pucBytes = static_cast<unsigned char const*>(xOut.GetBuffer());
        // Copies the bytes out because the stream is local; GetPosition limits the copy to what
        // was written.
        return std::vector<unsigned char>(pucBytes, pucBytes + xOut.GetPosition());
    }

    // Passes the vector's exact length, so a shortened chunk runs out of bytes where it was cut.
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
    EXPECT_EQ(ZT_CheckpointRagdolls::GetKeptServerState(0), ZT_CheckpointRagdolls::kucServerUpdated | ZT_CheckpointRagdolls::kucServerSettling);
    EXPECT_TRUE(ZT_CheckpointRagdolls::HoldsSavedBodiesOf(5501u));
    EXPECT_FALSE(ZT_CheckpointRagdolls::HoldsSavedBodiesOf(5503u));
    // A version 1 chunk is read too, knowing nothing of the server half.
    ASSERT_TRUE(Read(GoodChunk(1)));
    // Still one after a second good read: a read replaces what was kept before and does not add to
    // it.
    ASSERT_EQ(ZT_CheckpointRagdolls::GetNumKept(), 1u);
    EXPECT_EQ(ZT_CheckpointRagdolls::GetKeptServerState(0), -1);
    EXPECT_EQ(ZT_CheckpointRagdolls::GetKeptRecord(0)->m_fAge, 1.5f);

    // Overwrites as many bytes as the value's type has, on a copy, so aucGood stays whole. The
    // type therefore matters: a plain int 2 at offset 12 would also overwrite the server half byte
    // at 13.
    auto Put = [&aucGood](size_t uAt, auto xValue) {
        std::vector<unsigned char> aucBytes = aucGood;
        std::memcpy(aucBytes.data() + uAt, &xValue, sizeof xValue);
        return aucBytes;
    };
    struct Case
    {
        char const* szName;
        // The shortened ones keep 13 bytes, ending just before the server half byte, or 10, ending
        // inside the guid at 8 to 11.
        std::vector<unsigned char> aucBytes;
        // A fragment looked for in the console lines, not the whole message.
        char const* szLine;
    };
    // Offsets: version 0, count 4, guid 8, updated flag 12, server half
    // byte 13, the record 14 (its flags at 22).
    Case const axCases[] = {
        {"version 0", Put(0, 0u), "unknown version"},
        {"a newer version", Put(0, ZT_CheckpointRagdolls::kuVersion + 1), "unknown version"},
        {"too many ragdolls", Put(4, ZT_CheckpointRagdolls::kuMaxRagdolls + 1), "too many ragdolls"},
        {"an updated flag of 2", Put(12, static_cast<unsigned char>(2)), "an updated flag other than 0 or 1"},
        {"a server half bit of no meaning", Put(13, static_cast<unsigned char>(0x8)), "server half bits other"},
        {"a damaged record", Put(22, static_cast<unsigned short>(0x20)), "a damaged ragdoll record"},
        {"cut short at the server half byte", std::vector<unsigned char>(aucGood.begin(), aucGood.begin() + 13), "cut short"},
        {"cut short", std::vector<unsigned char>(aucGood.begin(), aucGood.begin() + 10), "cut short"},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Keeps one ragdoll first, so the count of 0 below shows that a refused chunk also drops
        // what an earlier read kept.
        ASSERT_TRUE(Read(aucGood));
        // Takes the earlier lines away, since neighbouring cases expect the same text and a
        // leftover line could pass for this one's.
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
