// The game's vision sense: its frustum, its records from the shared pool
// and its save record.
#include "Project/Tamber4/Kovo/Knowledge/SenseTypes/ZT_Sense_Vision.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Knowledge/Kovo_Knowledge_System.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zt_sense_vision_test
{
typedef Kovo_Knowledge_System<ZT_Knowledge> Pool;

class ZT_Sense_VisionTest : public ::testing::Test
{
protected:
    void SetUp() override { Pool::CreateStorage(); }
    // The senses are locals of the test bodies, so by now their destructors must have returned
    // every record they took.
    void TearDown() override { EXPECT_EQ(Pool::GetNumKnowledgeInUse(), m_uInUseAtStart); }
    // A record of version 1 holding one knowledge record per target guid.
    static void WriteRecord(Tolva_Chunk_Memory_Stream& rxOut, std::vector<unsigned int> const& auTargets, int iCount)
    {
        rxOut << 1u;
        // The order is that of the view values in the save record: the fourth is
        // VIEW_TANGENT_ABOVE and the fifth VIEW_RANGE, which the round trip checks as 2 and 40.
        for (float f : {0.0f, 1.0f, 0.5f, 2.0f, 40.0f})
            rxOut << f;
        // The count is written as given and not taken from auTargets, so the caller has to keep
        // the two in step.
        rxOut << iCount;
        unsigned int uID = 100;
        for (unsigned int uTarget : auTargets)
        {
            ZT_Knowledge xRecord;
            // Ids run from 100 in list order, so targets {7, 8, 7} get 100, 101 and 102, which
            // tells the two records of target 7 apart.
            xRecord.m_uID = uID++;
            xRecord.m_uTargetGuid = uTarget;
            xRecord.m_fAge = 2.0f;
            xRecord.WriteToChunkStream(rxOut);
        }
    }

    Kovo_Brain m_xBrain;
    ZT_Knowledge_System_Actor m_xKnowledge{m_xBrain};
    // Declared after m_xKnowledge, so anything that member takes from the pool while being built
    // is already in the base count.
    unsigned int m_uInUseAtStart = Pool::GetNumKnowledgeInUse();
};

TEST_F(ZT_Sense_VisionTest, PointsInsideTheFrustum)
{
    ZT_Sense_Vision xSense(m_xKnowledge);
    // With 0.5 on this side only, the two vertical limits differ and a mix-up between them would
    // show.
    xSense.SetViewValue(ZT_Sense_Vision::VIEW_TANGENT_BELOW, 0.5f);
    struct Case
    {
        Tolva_Vector_3 xPoint;
        bool bInside;
    };
    // A limit is the tangent times the depth z, and the edge itself is inside. At z = 2 the
    // horizontal tangent of 1 allows x up to 2 either way, so 2.01 is out. The 0.5 allows y down
    // to -1, so -1.1 is out, while y = 2 on the other side is in. A point with negative z is
    // behind the viewer.
    Case const axCases[] = {
        {{0, 0, 5}, true},     {{0, 0, -0.1f}, false}, {{2, 0, 2}, true},    {{2.01f, 0, 2}, false},
        {{0, 2, 2}, true},     {{0, -1, 2}, true},     {{0, -1.1f, 2}, false}, {{-2, 0, 2}, true},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(xSense.IsPointInFrustum(rxCase.xPoint), rxCase.bInside)
            << rxCase.xPoint.x << ", " << rxCase.xPoint.y << ", " << rxCase.xPoint.z;
}

TEST_F(ZT_Sense_VisionTest, TheRecordRoundTripsAndATargetNamedTwiceKeepsItsLastRecord)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    WriteRecord(xOut, {7, 8, 7}, 3);
    {
        ZT_Sense_Vision xSense(m_xKnowledge);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(xSense.ReadFromChunkStream(xIn));
        EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
        EXPECT_EQ(xSense.GetNumKnowledge(), 2u);
        EXPECT_EQ(Pool::GetNumKnowledgeInUse(), m_uInUseAtStart + 2) << "the first record of target 7 went back";
        // Id 100 was the first record of target 7 and was replaced by 102.
        EXPECT_EQ(xSense.GetKnowledgeByID(100), nullptr);
        ASSERT_NE(xSense.GetKnowledgeByID(102), nullptr);
        EXPECT_FLOAT_EQ(xSense.GetViewValue(ZT_Sense_Vision::VIEW_RANGE), 40.0f);
        EXPECT_TRUE(xSense.DoesHaveMoreRecentKnowledgeOf(7, 3.0f));
        // The comparison is strict: a record aged 2.0 is not more recent than 2.0. Target 9 has no
        // record, so its answer is false at any age.
        EXPECT_FALSE(xSense.DoesHaveMoreRecentKnowledgeOf(7, 2.0f));
        EXPECT_FALSE(xSense.DoesHaveMoreRecentKnowledgeOf(9, 3.0f));

        Tolva_Chunk_Memory_Stream xAgain(256u);
        xSense.WriteToChunkStream(xAgain);
        // Both senses are alive here and each holds its own two records, all returned when this
        // scope closes.
        ZT_Sense_Vision xCopy(m_xKnowledge);
        Tolva_Chunk_Memory_Stream xBack(xAgain.GetBuffer(), xAgain.GetPosition());
        ASSERT_TRUE(xCopy.ReadFromChunkStream(xBack));
        EXPECT_EQ(xCopy.GetNumKnowledge(), 2u);
        EXPECT_FLOAT_EQ(xCopy.GetViewValue(ZT_Sense_Vision::VIEW_TANGENT_ABOVE), 2.0f);
    }
}

TEST_F(ZT_Sense_VisionTest, OtherVersionsAndDamagedRecords)
{
    ZT_Sense_Vision xSense(m_xKnowledge);
    // Every read goes into the same xSense, so the 7 stored by the version 0 record is the mark
    // the later checks look for.
    auto const Read = [&](std::vector<unsigned int> const& auWords) {
        Tolva_Chunk_Memory_Stream xIn(auWords.data(), static_cast<unsigned int>(auWords.size() * 4));
        return xSense.ReadFromChunkStream(xIn);
    };
    float const fSeven = 7.0f;
    unsigned int uSeven = 0;
    // Copies the bits of 7.0f into a word, because the records here are built from unsigned ints.
    std::memcpy(&uSeven, &fSeven, 4);
    EXPECT_TRUE(Read({0, uSeven})) << "version 0: the fifth view value";
    EXPECT_FLOAT_EQ(xSense.GetViewValue(ZT_Sense_Vision::VIEW_RANGE), 7.0f);
    // A version 0 record carries the range alone, so the other view values keep their defaults.
    EXPECT_FLOAT_EQ(xSense.GetViewValue(ZT_Sense_Vision::VIEW_HORIZONTAL_TANGENT), 1.0f);
    EXPECT_TRUE(Read({2, 1, 2, 3})) << "newer versions read nothing more";
    EXPECT_FLOAT_EQ(xSense.GetViewValue(ZT_Sense_Vision::VIEW_RANGE), 7.0f);
    // Version 1 and five zero view values. Had a refused record been stored, the range would have
    // dropped from 7 to 0.
    std::vector<unsigned int> const auHead = {1, 0, 0, 0, 0, 0};
    // As a signed int the first count is -1. The second is positive, but four times it wraps to 0
    // in 32 bits, so a size check by such a product would miss it. The third is plausible, but the
    // data ends inside the first record.
    for (unsigned int uCount : {0xFFFFFFFFu, 0x40000000u, 2u})
    {
        std::vector<unsigned int> au = auHead;
        au.push_back(uCount);
        au.push_back(9);   // a knowledge record's version word, then nothing
        EXPECT_FALSE(Read(au)) << uCount;
        EXPECT_FLOAT_EQ(xSense.GetViewValue(ZT_Sense_Vision::VIEW_RANGE), 7.0f) << "a refused record changes nothing";
    }
    // An empty stream lacks even the version word, so it is refused.
    EXPECT_FALSE(Read({}));
    EXPECT_EQ(xSense.GetNumKnowledge(), 0u);
}
} // namespace zt_sense_vision_test
