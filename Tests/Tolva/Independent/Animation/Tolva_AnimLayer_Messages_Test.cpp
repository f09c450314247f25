/*
 * Writes each of the three message payloads to bytes, checks size and layout, and reads them back
 * into a fresh payload. Readers get the byte count separately and report refusal by returning
 * false. The trigger reader also takes a graph, against which it checks the state and link
 * indices.
 */
#include "Tolva/Independent/Animation/Tolva_AnimLayer_Messages.h"

#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"

#include "Tests/Tolva/Independent/Animation/Tolva_TestLayerGraphs.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolva_animlayer_messages_test
{
using Messages = Tolva_AnimLayer_Messages;

TEST(Tolva_AnimLayer_MessagesTest, PayloadsHaveTheirFixedLayoutAndReadBack)
{
    uint8_t const auData[] = {2, 0, 0, 9};
    Tolva_AnimLayer_StartSequencePayload xStart;
    xStart.m_uSequenceHash = 0x11223344u;
    xStart.m_uTargetGuid = 77;
    xStart.m_uRandomSeed = 0xCAFEF00Du;
    xStart.m_uDataFlag = 1;
    xStart.m_puData = auData;
    xStart.m_uDataLength = 4;
    std::vector<uint8_t> const auStart = Messages::WriteStartSequence(xStart);
    // The fixed part is 20 bytes, ending with the flag at byte 16 and its padding. The 4 data
    // bytes follow it.
    ASSERT_EQ(auStart.size(), 24u);
    // Values are stored low byte first, so 0x11223344 starts with 0x44 and has 0x11 at byte 3.
    EXPECT_EQ(auStart[0], 0x44);
    EXPECT_EQ(auStart[3], 0x11);
    // The client ID was not set above, so its default 999 (0x3E7) is written and the low byte is
    // 0xE7.
    EXPECT_EQ(auStart[Messages::kuStartSequenceClientIDOffset], 999 & 0xFF);
    EXPECT_EQ(auStart[16], 1);
    EXPECT_EQ(auStart[17] | auStart[18] | auStart[19], 0) << "the flag's three zero bytes";
    Tolva_AnimLayer_StartSequencePayload xRead;
    ASSERT_TRUE(Messages::ReadStartSequence(auStart.data(), 24, xRead));
    EXPECT_EQ(xRead.m_uSequenceHash, 0x11223344u);
    EXPECT_EQ(xRead.m_uClientID, 999u);
    EXPECT_EQ(xRead.m_uTargetGuid, 77u);
    EXPECT_EQ(xRead.m_uRandomSeed, 0xCAFEF00Du);
    ASSERT_EQ(xRead.m_uDataLength, 4u);
    EXPECT_EQ(xRead.m_puData[3], 9);
    // Without data the flag is 0 whatever was asked.
    xStart.m_puData = nullptr;
    // The flag asked for is still 1 and the length still 4, so the null pointer alone decides.
    EXPECT_EQ(Messages::WriteStartSequence(xStart)[16], 0);

    Tolva_AnimLayer_CancelSequencePayload xCancel{0xABCD, 3};
    std::vector<uint8_t> const auCancel = Messages::WriteCancelSequence(xCancel);
    ASSERT_EQ(auCancel.size(), 8u);
    Tolva_AnimLayer_CancelSequencePayload xCancelRead;
    ASSERT_TRUE(Messages::ReadCancelSequence(auCancel.data(), 8, xCancelRead));
    EXPECT_EQ(xCancelRead.m_uSequenceHash, 0xABCDu);
    EXPECT_EQ(xCancelRead.m_uClientID, 3u);

    Tolva_AnimLayer_TriggerLayerPayload xTrigger{0x51, 0, 4, 0.75f, 2, 0xFFFF};
    std::vector<uint8_t> const auTrigger = Messages::WriteTriggerLayer(xTrigger);
    ASSERT_EQ(auTrigger.size(), 20u);
    Tolva_AnimLayer_TriggerLayerPayload xTriggerRead;
    // With a null graph there is nothing to check the indices against, so state 2 is accepted as
    // it is.
    ASSERT_TRUE(Messages::ReadTriggerLayer(auTrigger.data(), 20, nullptr, xTriggerRead));
    EXPECT_EQ(xTriggerRead.m_fWeight, 0.75f);
    EXPECT_EQ(xTriggerRead.m_uState, 2);
    EXPECT_EQ(xTriggerRead.m_uLink, 0xFFFF);
}

// Short payloads, and trigger messages naming a state or a link the graph
// does not have, are refused and leave the output alone.
TEST(Tolva_AnimLayer_MessagesTest, ShortPayloadsAndIndicesOutsideTheGraphAreRefused)
{
    Tolva_Animation_Layer_Graph xGraph;
    Tolva_TestLayerGraphs::AddStates(xGraph, 3);
    Tolva_TestLayerGraphs::SetLinks(xGraph, {{0, 1}, {1, 2}});
    std::vector<uint8_t> const auBytes(32, 0);
    Tolva_AnimLayer_StartSequencePayload xStart;
    Tolva_AnimLayer_CancelSequencePayload xCancel;
    EXPECT_FALSE(Messages::ReadStartSequence(auBytes.data(), 19, xStart));
    EXPECT_FALSE(Messages::ReadStartSequence(nullptr, 20, xStart));
    // 20 bytes are just enough for the fixed part. With the flag at 0 the payload has no data, so
    // the pointer stays null.
    EXPECT_TRUE(Messages::ReadStartSequence(auBytes.data(), 20, xStart));
    EXPECT_EQ(xStart.m_puData, nullptr);
    EXPECT_FALSE(Messages::ReadCancelSequence(auBytes.data(), 7, xCancel));

    struct Case
    {
        unsigned int m_uSize;
        uint16_t m_uState;
        uint16_t m_uLink;
        // The graph has states 0 to 2 and links 0 to 1. Link 0xFFFF is accepted as naming no link,
        // but state 0xFFFF is refused. A link is checked against the whole graph: link 1 passes
        // with state 2, although it leaves state 1.
        bool m_bAccepted;
    } const axCases[] = {
        {20, 2, 1, true},        {20, 0, 0xFFFF, true}, {19, 2, 1, false},
        {20, 3, 0xFFFF, false},  {20, 0xFFFF, 0, false}, {20, 2, 2, false},
    };
    for (Case const& rxCase : axCases)
    {
        // The full 20 bytes are written each time; only the size given to the reader makes a
        // message short.
        std::vector<uint8_t> const auTrigger = Messages::WriteTriggerLayer({0x51, 0, 4, 1.0f, rxCase.m_uState, rxCase.m_uLink});
        Tolva_AnimLayer_TriggerLayerPayload xOut;
        // 5 differs from the 0x51 in the message, so a refused read that still wrote the hash
        // would show.
        xOut.m_uLayerHash = 5;
        bool const bAccepted = Messages::ReadTriggerLayer(auTrigger.data(), rxCase.m_uSize, &xGraph, xOut);
        EXPECT_EQ(bAccepted, rxCase.m_bAccepted) << rxCase.m_uState << " " << rxCase.m_uLink;
        EXPECT_EQ(xOut.m_uLayerHash, bAccepted ? 0x51u : 5u);
    }
}
} // namespace tolva_animlayer_messages_test
