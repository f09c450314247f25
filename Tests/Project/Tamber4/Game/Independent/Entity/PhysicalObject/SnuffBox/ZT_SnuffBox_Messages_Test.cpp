/*
 * Checks the byte layout of the snuff box's messages and create data, and how damaged ones are
 * refused. Write builds a good payload, which is compared at fixed offsets and read back; damaged
 * copies go to Read, which must return false, leave its output as it was and, where a test looks
 * for one, store a console line with the reason. The fixture empties that store before each test,
 * so a matching line comes from the running test. The 7 passed to Read is the number that the
 * create data's line names.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_SnuffBox_Messages.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace zt_snuffbox_messages_test
{
class ZT_SnuffBoxMessagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_CommandConsole_TestSupport::ClearStore();
    }
    void TearDown() override { Tolva_CommandConsole::Shutdown(); }
};

// The valid message that the layout test and the damaged cases start from. Its values all differ,
// so fields swapped by Write would show. Blocking mode 3 is accepted here while 4 is refused
// below, which pins the upper limit.
ZT_Message_SnuffBoxStateChange Change()
{
    ZT_Message_SnuffBoxStateChange x;
    x.uInteractingPlayer = 1001;
    x.uLastInteractingPlayer = 1002;
    x.uState = ZT_SNUFFBOX_INTERACTING_COUNTDOWN;
    x.uBlockingMode = 3;
    x.uOwnerTeam = 1;
    x.fScoringStart = 12.5f;
    x.fScoringEnd = 40.0f;
    return x;
}

TEST_F(ZT_SnuffBoxMessagesTest, TheStateChangeIsTwentyBytesAtItsOffsetsAndReadsBack)
{
    unsigned char auc[ZT_Message_SnuffBoxStateChange::kuBytes];
    // With 0xEE everywhere beforehand, the 0 expected at offset 11 can only come from Write.
    std::memset(auc, 0xEE, sizeof auc);
    Change().Write(auc);
    unsigned int uWord = 0;
    float fStart = 0.0f;
    // The two guids take offsets 0 and 4, the state, blocking mode and team one byte each from 8,
    // the padding 11, and the two floats 12 and 16, which makes 20 bytes.
    std::memcpy(&uWord, auc + 4, 4);
    std::memcpy(&fStart, auc + 12, 4);
    EXPECT_EQ(uWord, 1002u);
    EXPECT_EQ(auc[8], 10);
    EXPECT_EQ(auc[9], 3);
    EXPECT_EQ(auc[10], 1);
    EXPECT_EQ(auc[11], 0) << "padding";
    EXPECT_EQ(fStart, 12.5f);
    ZT_Message_SnuffBoxStateChange xBack;
    ASSERT_TRUE(ZT_Message_SnuffBoxStateChange::Read(auc, sizeof auc, 7, xBack));
    EXPECT_EQ(xBack.uInteractingPlayer, 1001u);
    EXPECT_EQ(xBack.uState, 10u);
    EXPECT_EQ(xBack.fScoringEnd, 40.0f);
}

TEST_F(ZT_SnuffBoxMessagesTest, DamagedPayloadsAreRefusedAndChangeNothing)
{
    struct Case
    {
        char const* szWhat;
        unsigned int uSize;
        unsigned int uAt;
        unsigned char ucValue;
        char const* szLine;
    };
    float const fNan = std::numeric_limits<float>::quiet_NaN();
    unsigned char aucNan[4];
    std::memcpy(aucNan, &fNan, 4);
    Case const axCases[] = {
        {"19 bytes", 19, 0, 0, "state change of 19 bytes refused (needs 20)"},
        {"state 13", 20, 8, 13, "state 13"},
        {"blocking 4", 20, 9, 4, "blocking 4"},
        {"team 3", 20, 10, 3, "team 3"},
        {"end time not a number", 20, 19, aucNan[3], "not usable"},
    };
    for (Case const& c : axCases)
    {
        // Without this, a line stored by an earlier case could satisfy the check of a later one.
        Tolva_CommandConsole_TestSupport::ClearStore();
        unsigned char auc[ZT_Message_SnuffBoxStateChange::kuBytes];
        Change().Write(auc);
        // Offset 19 marks the case that needs a whole float: all four bytes of the end time, 16 to
        // 19, are replaced, since one changed byte would not give a NaN. The 19-byte case changes
        // no byte, only the size.
        if (c.uAt == 19)
            std::memcpy(auc + 16, aucNan, 4);
        else if (c.uSize == 20)
            auc[c.uAt] = c.ucValue;
        ZT_Message_SnuffBoxStateChange xOut;
        // The 6 differs from the 10 that Change writes and from the refused 13, so an output
        // filled before the refusal would show.
        xOut.uState = 6;
        EXPECT_FALSE(ZT_Message_SnuffBoxStateChange::Read(auc, c.uSize, 7, xOut)) << c.szWhat;
        EXPECT_EQ(xOut.uState, 6u) << c.szWhat;
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain(c.szLine)) << c.szWhat;
    }
    ZT_Message_SnuffBoxStartInteraction xStart;
    unsigned char const aucThree[3] = {1, 2, 3};
    EXPECT_FALSE(ZT_Message_SnuffBoxStartInteraction::Read(aucThree, 3, 7, xStart));
    EXPECT_EQ(xStart.uPlayerInfoGuid, 999u);
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("start of an interaction of 3 bytes refused (needs 4)"));
    ZT_Message_SnuffBoxEndInteraction xEnd;
    unsigned char const ucFive = 5;
    EXPECT_FALSE(ZT_Message_SnuffBoxEndInteraction::Read(nullptr, 0, 7, xEnd));
    EXPECT_FALSE(ZT_Message_SnuffBoxEndInteraction::Read(&ucFive, 1, 7, xEnd));
    EXPECT_EQ(xEnd.uBlockingMode, 0u);
}

TEST_F(ZT_SnuffBoxMessagesTest, TheCreateDataReadsBackAndACutOneIsRefused)
{
    ZT_SnuffBox_CreateData xData;
    xData.uBlueprintHash = 0xB0C5u;
    xData.uLastInteractingPlayer = 1002;
    xData.uOwnerTeam = 0;
    xData.uBlockingMode = 1;
    xData.uState = ZT_SNUFFBOX_SCORING;
    xData.fTimerEnd = 33.0f;
    Tolva_Chunk_Memory_Stream xOut(64u);
    xData.Write(xOut);
    ASSERT_EQ(xOut.GetPosition(), ZT_SnuffBox_CreateData::kuBytes);
    // The second pass offers the same bytes less one. The output must then still hold its
    // defaults, so a reader that fills fields as it goes would fail here.
    for (unsigned int const uBytes : {ZT_SnuffBox_CreateData::kuBytes, ZT_SnuffBox_CreateData::kuBytes - 1})
    {
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), uBytes);
        Tolva_RecordReader xReader(xIn);
        ZT_SnuffBox_CreateData xBack;
        bool const bWhole = uBytes == ZT_SnuffBox_CreateData::kuBytes;
        EXPECT_EQ(ZT_SnuffBox_CreateData::Read(xReader, 7, xBack), bWhole);
        EXPECT_EQ(xBack.uState, bWhole ? 6u : 0u);
        EXPECT_EQ(xBack.uBlockingMode, bWhole ? 1u : 0u);
        EXPECT_EQ(xBack.fTimerEnd, bWhole ? 33.0f : 0.0f);
    }
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Snuff box 7: create data cut short"));
}
} // namespace zt_snuffbox_messages_test
