/*
 * Exercises a pool that hands out knowledge records, then the view volume of a vision sense. The
 * pool is driven through static calls, so the first test runs one life cycle in order: create the
 * storage, take records, give them back, destroy the storage. The second test probes the frustum
 * with single points and sends the sense through memory streams of three record versions.
 */
#include "Project/Kovo/Knowledge/Kovo_Knowledge_System.h"

#include "Project/Kovo/Knowledge/Kovo_Sense_Vision.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <vector>

namespace kovo_knowledge_system_test
{

struct Record
{
    Record() : m_uID(Kovo_Knowledge_System<Record>::TakeNextKnowledgeID()) {}
    unsigned int m_uID;
    double m_dPayload = 0.0;
};

typedef Kovo_Knowledge_System<Record> Knowledge;

TEST(Kovo_Knowledge_SystemTest, RecordsComeFromTheSharedPoolWithRisingIds)
{
    EXPECT_EQ(nullptr, Knowledge::CreateKnowledge()) << "no storage yet";
    Knowledge::CreateStorage();
    Knowledge::CreateStorage(); // a second call keeps the pool
    std::vector<Record*> apxRecords;
    // Three records more than a page push the pool past its first page; the ids below must run on
    // across that border.
    for (unsigned int u = 0; u < Knowledge::kuPageSize + 3; ++u)
        apxRecords.push_back(Knowledge::CreateKnowledge());
    EXPECT_EQ(Knowledge::kuPageSize + 3, Knowledge::GetNumKnowledgeInUse());
    for (unsigned int u = 1; u < apxRecords.size(); ++u)
        EXPECT_EQ(apxRecords[u - 1]->m_uID + 1, apxRecords[u]->m_uID);
    // Loops by reference because DestroyKnowledge clears the pointer it is given, and the null has
    // to land in the vector.
    for (Record*& rpxRecord : apxRecords)
        Knowledge::DestroyKnowledge(rpxRecord);
    EXPECT_EQ(nullptr, apxRecords[0]);
    EXPECT_EQ(0u, Knowledge::GetNumKnowledgeInUse());
    Knowledge::DestroyStorage();
    EXPECT_FALSE(Knowledge::HasStorage());
}

TEST(Kovo_Sense_VisionTest, FrustumAndRecord)
{
    Kovo_Sense_Vision xVision;
    struct Case
    {
        Tolva_Vector_3 m_xPoint;
        bool m_bInside;
    };
    // At z = 1 this puts the floor at y = -0.5, which still counts as inside, while -0.6 falls
    // out.
    xVision.SetViewValue(Kovo_Sense_Vision::VIEW_TANGENT_BELOW, 0.5f);
    Case const axCases[] = {
        {{0.0f, 0.0f, 1.0f}, true},   {{0.0f, 0.0f, -1.0f}, false}, {{1.0f, 0.0f, 1.0f}, true},
        {{1.1f, 0.0f, 1.0f}, false},  {{0.0f, 1.0f, 1.0f}, true},   {{0.0f, -0.5f, 1.0f}, true},
        {{0.0f, -0.6f, 1.0f}, false},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(rxCase.m_bInside, xVision.IsPointInFrustum(rxCase.m_xPoint))
            << rxCase.m_xPoint.x << " " << rxCase.m_xPoint.y << " " << rxCase.m_xPoint.z;

    Tolva_Chunk_Memory_Stream xOut(64u);
    xVision.WriteToChunkStream(xOut);
    Kovo_Sense_Vision xRead;
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    EXPECT_EQ(0.5f, xRead.GetViewValue(Kovo_Sense_Vision::VIEW_TANGENT_BELOW));
    // Version 0 restores the range value alone; a newer version is refused.
    Tolva_Chunk_Memory_Stream xOld(16u);
    // A version word, then the range. xRead is reused, so the 0.5 from the read before shows that
    // this record leaves the tangent alone.
    xOld << 0u << 7.0f;
    Tolva_Chunk_Memory_Stream xOldIn(xOld.GetBuffer(), xOld.GetPosition());
    ASSERT_TRUE(xRead.ReadFromChunkStream(xOldIn));
    EXPECT_EQ(7.0f, xRead.GetViewValue(Kovo_Sense_Vision::VIEW_RANGE));
    EXPECT_EQ(0.5f, xRead.GetViewValue(Kovo_Sense_Vision::VIEW_TANGENT_BELOW));
    Tolva_Chunk_Memory_Stream xNew(16u);
    xNew << 2u << 1.0f;
    Tolva_Chunk_Memory_Stream xNewIn(xNew.GetBuffer(), xNew.GetPosition());
    EXPECT_FALSE(xRead.ReadFromChunkStream(xNewIn));
}

} // namespace kovo_knowledge_system_test
