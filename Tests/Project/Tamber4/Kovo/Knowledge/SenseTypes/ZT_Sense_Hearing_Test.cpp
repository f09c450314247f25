// The hearing senses: their record, head-height positions, designers'
// messages (short payloads do nothing) and the queries that pick a sound.
#include "Project/Tamber4/Kovo/Knowledge/SenseTypes/ZT_Sense_Hearing.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Knowledge/Kovo_Knowledge_System.h"
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Neighbours.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <vector>

namespace zt_sense_hearing_test
{
// Every sense record in these tests comes from this static pool, shared by the whole process. The
// fixture counts the records in use before and after each test, so a sense that fails to give one
// back fails TearDown even when the test body passes.
typedef Kovo_Knowledge_System<ZT_Knowledge> Pool;

// Entity 50 stands at (0, 0, 10); the brain's own actor at the origin.
class Entities : public ZT_Knowledge_Neighbours
{
public:
    bool GetOwnActor(unsigned int, unsigned int& ruAllegiance, Tolva_Vector_3& rxPosition) const override
    {
        // The guid is ignored: whoever asks is at the origin, which is why a sound from entity 50
        // is expected at distance 10.
        ruAllegiance = 1;
        rxPosition = Tolva_Vector_3();
        return true;
    }
    bool FindPhysicalObjectClass(unsigned int uGuid, unsigned short& rusClass) const override
    {
        // The out value is filled for an unknown guid too, so callers have to go by the return
        // value. Only 50 is known, and 51 serves as the missing entity.
        rusClass = 0x8001;
        return uGuid == 50;
    }
    bool GetEntityPosition(unsigned int uGuid, Tolva_Vector_3& rxPosition, bool& rbVector) const override
    {
        rxPosition = Tolva_Vector_3(0, 0, 10);
        rbVector = true;
        return uGuid == 50;
    }
};

class ZT_Sense_HearingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Pool::CreateStorage();
        ZT_Knowledge_Neighbours::Install(&m_xEntities);
    }
    void TearDown() override
    {
        // The fixture's members outlive TearDown, so the neighbours are taken out while
        // m_xEntities still exists. The senses are locals of the test bodies and already gone, so
        // their records must be back in the pool by the count below.
        ZT_Knowledge_Neighbours::Install(nullptr);
        EXPECT_EQ(Pool::GetNumKnowledgeInUse(), m_uInUse);
    }
    // The message only points at the caller's payload, which must live until HandleMessage has
    // returned.
    static Tolva_Message Message(unsigned short usID, void* pData, unsigned int uSize)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.pData = pData;
        xMessage.uDataSize = uSize;
        return xMessage;
    }
    // uSize is only the size the message claims. The payload behind it is always whole, so a short
    // size tests the handler's check without any read past the end. HandleMessage is expected to
    // return true even when the add is ignored, so callers look at the list to see the effect.
    void Add(ZT_Sense_Hearing_Actor& rxSense, int iSense, int iType, unsigned int uGuid, unsigned int uSize = sizeof(ZT_Message_AddKnowledge))
    {
        ZT_Message_AddKnowledge xPayload{{iSense, iType}, uGuid, 4.0f};
        Tolva_Message const xMessage = Message(ZT_Sense_Hearing_Actor::kusMsgAddKnowledge, &xPayload, uSize);
        EXPECT_TRUE(rxSense.HandleMessage(&xMessage));
    }

    Entities m_xEntities;
    // The comma expression creates the storage before counting. This initialiser runs ahead of
    // SetUp and of the two members below, so the count is the state before the test.
    unsigned int const m_uInUse = (Pool::CreateStorage(), Pool::GetNumKnowledgeInUse());
    Kovo_Brain m_xBrain;
    ZT_Knowledge_System_Actor m_xKnowledge{m_xBrain};
};

TEST_F(ZT_Sense_HearingTest, DesignersAddAndRemoveHeardKnowledge)
{
    ZT_Sense_Hearing_Actor xSense(m_xKnowledge);
    Add(xSense, 1, 1, 50);
    ASSERT_EQ(xSense.GetKnowledge().size(), 1u);
    // A new record goes to the head, so index 0 is the one just added.
    ZT_Knowledge const& rxRecord = *xSense.GetKnowledge()[0];
    EXPECT_EQ(rxRecord.m_uTargetGuid, 50u);
    EXPECT_EQ(rxRecord.m_iSense, 1);
    EXPECT_EQ(rxRecord.m_uKnowledgeState, 2u);
    EXPECT_FLOAT_EQ(rxRecord.m_fFourthTime, 4.0f);
    EXPECT_FLOAT_EQ(rxRecord.m_xPosition.y, -1.7f) << "a footstep is placed at head height (up is -y)";
    // The distance is 10 and not about 10.14, so the 1.7 of head height does not lengthen it.
    EXPECT_FLOAT_EQ(rxRecord.m_fDistance, 10.0f);
    struct Case
    {
        char const* szWhat;
        int iSense;
        unsigned int uGuid, uSize;
    };
    // Each case spoils one thing in an otherwise good message: sense 0 for 1, entity 51 for 50, or
    // 15 bytes for the full 16.
    for (Case const& rxCase : {Case{"another sense", 0, 50, 16}, Case{"an unknown entity", 1, 51, 16}, Case{"a short payload", 1, 50, 15}})
    {
        SCOPED_TRACE(rxCase.szWhat);
        Add(xSense, rxCase.iSense, 2, rxCase.uGuid, rxCase.uSize);
        EXPECT_EQ(xSense.GetKnowledge().size(), 1u);
    }
    // Adding by message does not merge: the same target now has two records, unlike
    // AddNewKnowledgeToList in the next test.
    Add(xSense, 1, 2, 50);
    ZT_Message_RemoveKnowledge xRemove{{1, 0}, 50};
    Tolva_Message xShort = Message(ZT_Sense_Hearing_Actor::kusMsgRemoveKnowledge, &xRemove, sizeof(xRemove) - 1);
    EXPECT_TRUE(xSense.HandleMessage(&xShort));
    EXPECT_EQ(xSense.GetKnowledge().size(), 2u) << "a short payload does nothing";
    Tolva_Message xWhole = Message(ZT_Sense_Hearing_Actor::kusMsgRemoveKnowledge, &xRemove, sizeof(xRemove));
    // One message clears both records, of types 1 and 2, although it carries type 0.
    EXPECT_TRUE(xSense.HandleMessage(&xWhole));
    EXPECT_TRUE(xSense.GetKnowledge().empty());
    Tolva_Message xOther = Message(0x8001, nullptr, 0);
    // False means the id is not one this sense handles, while an ignored payload still gives true.
    EXPECT_FALSE(xSense.HandleMessage(&xOther));
}

TEST_F(ZT_Sense_HearingTest, TheBestSoundAndTheQueries)
{
    ZT_Sense_Hearing_Actor xSense(m_xKnowledge);
    struct Sound
    {
        unsigned int uType, uState;
        float fAge;
        bool bFlag;
    };
    // Added last first: the list holds them head first in this order.
    std::vector<Sound> const axSounds = {{3, 2, 0.5f, false},      {0x10003, 2, 0.2f, false}, {2, 2, 3.0f, false},
                                         {0x10000, 1, 4.0f, false}, {0x10004, 2, 1.0f, false}, {0x10000, 3, 0.1f, true}};
    // Each add goes to the head, so adding in reverse makes index i of axSounds index i of the
    // list. The state, age and flag are then set directly on the new head.
    for (auto it = axSounds.rbegin(); it != axSounds.rend(); ++it)
    {
        Add(xSense, 1, static_cast<int>(it->uType), 50);
        ZT_Knowledge& rxRecord = *xSense.GetKnowledge()[0];
        rxRecord.m_uKnowledgeState = it->uState;
        rxRecord.m_fAge = it->fAge;
        rxRecord.m_bFlag = it->bFlag;
    }
    // This refers to the live list, so its indices shift when a record is added at the head.
    std::vector<ZT_Knowledge*> const& rapx = xSense.GetKnowledge();
    EXPECT_EQ(xSense.CalculateBestHearingKnowledge(), rapx[3]) << "state 1 over state 2; the gone flagged one does not count";
    EXPECT_EQ(xSense.GetMostRecentRicochet(), rapx[1]);
    // No record has target 999, yet one is returned: type 2 wins at age 3.0 over younger sounds.
    EXPECT_EQ(xSense.FindExistingKnowledge(999, 0, 0), rapx[2]) << "gunfire first";
    // Index 5 is younger at 0.1, but it is flagged and in state 3, so index 1 at 0.2 is the
    // answer.
    EXPECT_EQ(xSense.GetMostRecentSoundByType(0), rapx[1]);
    EXPECT_EQ(xSense.GetLastInterestingSound(), rapx[1]);
    // Ages 0.5, 0.2 and 1.0 are within 1.5. Ages 3.0 and 4.0 are too old, and the flagged record
    // at 0.1 is left out.
    EXPECT_EQ(xSense.GetNumberOfSoundsInTime(1.5f, 0), 3u);
    EXPECT_TRUE(xSense.DoesHaveMoreRecentKnowledgeOf(50, 0.2f));
    EXPECT_FALSE(xSense.DoesHaveMoreRecentKnowledgeOf(50, 0.1f));
    struct Update
    {
        unsigned int uType;
        int iIndex;   // -1: none
    };
    // Types are matched by group, and the first match in the list wins. 0x10007 finds the type 3
    // record, and 0x10004 finds the 0x10000 at index 3 before the record of its own type at index
    // 4. 0x10019 matches nothing here.
    for (Update const& rxCase : {Update{2, 2}, Update{0x10007, 0}, Update{0x10004, 3}, Update{0x10000, 3}, Update{0x10019, -1}})
        EXPECT_EQ(xSense.FindExistingKnowledgeForUpdate(50, rxCase.uType, 0), rxCase.iIndex < 0 ? nullptr : rapx[rxCase.iIndex])
            << std::hex << rxCase.uType;
    ZT_Knowledge xNew;
    xNew.m_uTargetGuid = 77;
    xNew.m_uSubType = 1;
    xSense.AddNewKnowledgeToList(xNew);
    ASSERT_EQ(xSense.GetKnowledge().size(), 7u);
    EXPECT_EQ(xSense.GetKnowledge()[0]->m_uTargetGuid, 77u) << "a new target's copy goes to the head";
    xNew.m_uSubType = 0x10002;
    xNew.m_fAge = 9.0f;
    // The list holds a copy, so xNew can be reused. The record for 77 takes the new type in place,
    // but not the age of 9.
    xSense.AddNewKnowledgeToList(xNew);
    ASSERT_EQ(xSense.GetKnowledge().size(), 7u);
    EXPECT_EQ(xSense.GetKnowledge()[0]->m_uSubType, 0x10002u) << "a known target's record is refreshed";
    EXPECT_FLOAT_EQ(xSense.GetKnowledge()[0]->m_fAge, 0.0f);
    // The record for 77 has moved the others down by one, so rapx[3] is now the type 2 sound that
    // was at index 2.
    xSense.DestroyAllKnowledgeExcept(rapx[3]);
    ASSERT_EQ(xSense.GetKnowledge().size(), 1u);
    EXPECT_EQ(xSense.GetKnowledge()[0]->m_uSubType, 2u);
    EXPECT_EQ(xSense.CalculateBestHearingKnowledge(), xSense.GetKnowledge()[0]);
}

TEST_F(ZT_Sense_HearingTest, TheRecordRoundTripsOldVersionsReadTheirPartAndDamageIsRefused)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    {
        // The inner scope destroys the writer, so only the stream carries its records on to the
        // copy.
        ZT_Sense_Hearing_Actor xSense(m_xKnowledge);
        Add(xSense, 1, 1, 50);
        Add(xSense, 1, 2, 50);
        xSense.WriteToChunkStream(xOut);
    }
    ZT_Sense_Hearing_Actor xCopy(m_xKnowledge);
    {
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
        EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
    }
    ASSERT_EQ(xCopy.GetKnowledge().size(), 2u);
    // The list was 2, 1 and is written in that order. Reading puts each at the head, so a round
    // trip reverses it to 1, 2.
    EXPECT_EQ(xCopy.GetKnowledge()[0]->m_uSubType, 1u) << "each record read goes to the head";
    // All reads go into the same xCopy, so each check also sees what earlier reads left behind.
    auto const Read = [&](std::vector<unsigned int> const& auWords) {
        Tolva_Chunk_Memory_Stream xIn(auWords.data(), static_cast<unsigned int>(auWords.size() * 4));
        return xCopy.ReadFromChunkStream(xIn);
    };
    // 0x40000000 is the bit pattern of 2.0f. The first factor and the two records already held
    // stay as they were.
    EXPECT_TRUE(Read({0, 0, 0x40000000u})) << "version 0: the second factor alone";
    EXPECT_FLOAT_EQ(xCopy.GetSecondFactor(), 2.0f);
    EXPECT_FLOAT_EQ(xCopy.GetFirstFactor(), 1.0f);
    EXPECT_EQ(xCopy.GetKnowledge().size(), 2u);
    // The bad records are another version, a count of -1, a count of 1000 with no data, one record
    // cut off after its first word, and a stream that ends before the version. Four of them carry
    // zero factors, so a second factor still at 2 shows that nothing is stored before the whole
    // record has been read.
    for (std::vector<unsigned int> const& rauBad :
         {std::vector<unsigned int>{0, 2, 0, 0, 0}, {0, 1, 0, 0, 0xFFFFFFFFu}, {0, 1, 0, 0, 1000}, {0, 1, 0, 0, 1, 9}, {0}})
    {
        EXPECT_FALSE(Read(rauBad));
        EXPECT_EQ(xCopy.GetKnowledge().size(), 2u) << "a refused record changes nothing";
        EXPECT_FLOAT_EQ(xCopy.GetSecondFactor(), 2.0f);
    }
}
} // namespace zt_sense_hearing_test
