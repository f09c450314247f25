/*
 * Drives an entity that owns a flow graph and a list of hashed bool inputs, mostly by message: 5
 * starts or resumes the graph, 131 pauses it, 10 stops it, and 20 and 21 switch an input on and
 * off. The graph is first given a pause long enough that it is still running when a test looks at
 * it. The later tests write the entity to a memory stream, read it into a second one and compare,
 * then feed in hand-built records. Deliver returning true says that a message was consumed, not
 * that it had an effect, so the state is checked separately.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_FlowGraphBlock.h"

#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_LevelLogicTestSupport.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard_Fetcher.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_FlowGraph.h"
#include "Tolva/Independent/Core/Tolva_FlowGraph_Nodes.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

namespace tolva_serverentity_flowgraphblock_test
{
using Tolva_LevelLogicTestSupport::Bytes;
using Tolva_LevelLogicTestSupport::Deliver;
using Tolva_LevelLogicTestSupport::MakeWithPayload;
using Tolva_LevelLogicTestSupport::Written;

// Inputs are addressed by hash; the same values serve as message payload and as property key.
constexpr unsigned int kuDoorHash = Tolva_GetHashID("DoorOpen");
constexpr unsigned int kuAlarmHash = Tolva_GetHashID("Alarm");

// start -> a long pause -> end: the graph keeps running until stopped.
void MakeLongRunning(Tolva_FlowGraph& rxGraph)
{
    // CreateNode yields a handle, which GetNode turns into the node. The cast holds because the
    // node was created with the pause node's own type hash.
    auto* const pxPause = static_cast<Tolva_FlowGraph_PauseNode*>(rxGraph.GetNode(rxGraph.CreateNode(Tolva_FlowGraph_PauseNode::kuTypeHash)));
    pxPause->SetDuration(1000.0f, false);
    Tolva_FlowGraph_Node* const pxStart = rxGraph.GetNode(Tolva_FlowGraph::kiStartHandle);
    // Whatever start leads to is dropped first, so that the run has to pass through the pause.
    // With another output left in place the graph could reach end early and would not stay
    // running.
    pxStart->ClearOutputs();
    pxStart->AddOutput(pxPause);
    pxPause->AddOutput(rxGraph.GetNode(Tolva_FlowGraph::kiEndHandle));
}


// Builds the four-byte payload of messages 20 and 21, the hash of the input to switch.
Bytes Hash(unsigned int uHash)
{
    Bytes xOut;
    Tolva_LevelLogicTestSupport::Append(xOut, uHash);
    return xOut;
}

using Fixture = Tolva_LevelLogicTestSupport::Fixture;
using Tolva_FlowGraphBlockTest = Fixture;

// The steps build on one another (started, paused, resumed, stopped, paused while stopped), so
// their order matters.
TEST_F(Tolva_FlowGraphBlockTest, TriggerStartsOrResumesThePauseMessagePausesAndUntriggerStops)
{
    Tolva_ServerEntity_FlowGraphBlock xBlock(Tolva_ServerEntity_FlowGraphBlock::kusClassID, 5200);
    xBlock.SetEntityActive(true);
    ASSERT_NE(nullptr, xBlock.GetGraph());
    // The graph knows its block by guid and reports the 5200 given to the constructor.
    EXPECT_EQ(5200u, xBlock.GetGraph()->GetOwnerGuid());
    MakeLongRunning(*xBlock.GetGraph());
    EXPECT_TRUE(xBlock.IsBaseOrDerivativeOf(6));

    EXPECT_FALSE(xBlock.IsTriggered());
    EXPECT_TRUE(Deliver(xBlock, 5));
    EXPECT_TRUE(xBlock.IsTriggered());
    EXPECT_TRUE(Deliver(xBlock, 131));
    EXPECT_TRUE(xBlock.GetGraph()->IsPaused());
    // A paused graph is resumed, not started again.
    EXPECT_TRUE(Deliver(xBlock, 5));
    EXPECT_FALSE(xBlock.GetGraph()->IsPaused());
    EXPECT_TRUE(xBlock.IsTriggered());
    xBlock.Update();
    EXPECT_TRUE(xBlock.IsTriggered());
    EXPECT_TRUE(Deliver(xBlock, 10));
    EXPECT_FALSE(xBlock.IsTriggered());
    // 131 on a graph that is not running is consumed and changes nothing.
    EXPECT_TRUE(Deliver(xBlock, 131));
    EXPECT_FALSE(xBlock.GetGraph()->IsPaused());

    // While inactive the trigger message does not start the graph.
    xBlock.SetEntityActive(false);
    // The result is still true: an inactive block consumes the message without acting on it.
    EXPECT_TRUE(Deliver(xBlock, 5));
    EXPECT_FALSE(xBlock.IsTriggered());
}

// Messages and properties reach the same inputs, both by the input's hash.
TEST_F(Tolva_FlowGraphBlockTest, InputsAreSetByMessagesAndBoolPropertiesOnly)
{
    Tolva_ServerEntity_FlowGraphBlock xBlock(Tolva_ServerEntity_FlowGraphBlock::kusClassID, 5201);
    unsigned int const auHashes[] = {kuDoorHash, kuAlarmHash};
    xBlock.SetInputs(2, auHashes);
    bool bValue = true;

    EXPECT_TRUE(Deliver(xBlock, 20, Hash(kuAlarmHash)));
    ASSERT_TRUE(xBlock.GetInput(kuAlarmHash, bValue));
    EXPECT_TRUE(bValue);
    EXPECT_TRUE(Deliver(xBlock, 21, Hash(kuAlarmHash)));
    xBlock.GetInput(kuAlarmHash, bValue);
    EXPECT_FALSE(bValue);
    // No such input, or a payload too short for a hash: consumed, nothing changes.
    EXPECT_TRUE(Deliver(xBlock, 20, Hash(Tolva_GetHashID("Nobody"))));
    // Two bytes cannot hold the four-byte hash.
    EXPECT_TRUE(Deliver(xBlock, 20, Bytes{1, 2}));
    xBlock.GetInput(kuDoorHash, bValue);
    EXPECT_FALSE(bValue);

    Tolva_Any_Type xOut;
    // An integer is refused, not converted, although 7 is not zero. The read that follows finds
    // the door input still at its initial false.
    EXPECT_FALSE(xBlock.SetProperty(kuDoorHash, Tolva_Any_Type(7), Tolva_Any_Type::s_xEmpty));
    ASSERT_TRUE(xBlock.GetProperty(kuDoorHash, xOut, Tolva_Any_Type::s_xEmpty));
    EXPECT_EQ(Tolva_Any_Type(false), xOut);
    EXPECT_TRUE(xBlock.SetProperty(kuDoorHash, Tolva_Any_Type(true), Tolva_Any_Type::s_xEmpty));
    ASSERT_TRUE(xBlock.GetProperty(kuDoorHash, xOut, Tolva_Any_Type::s_xEmpty));
    EXPECT_EQ(Tolva_Any_Type(true), xOut);

    // The fetcher comes wrapped in the any type. It depends on the graph: the same request fails
    // on the block without one in the record test.
    ASSERT_TRUE(xBlock.GetProperty(Tolva_ServerEntity_FlowGraphBlock::kuPropBlackboard, xOut, Tolva_Any_Type::s_xEmpty));
    EXPECT_NE(nullptr, xOut.GetValuePointer<Tolva_Blackboard_Fetcher>());
}

// The source is saved with the alarm input on, the door input off and the graph started and then
// paused, so that the copy can be told from a newly made block.
TEST_F(Tolva_FlowGraphBlockTest, RecordKeepsGraphStateAndInputsAndReadsOlderVersions)
{
    Tolva_ServerEntity_FlowGraphBlock xSource(Tolva_ServerEntity_FlowGraphBlock::kusClassID, 5202);
    xSource.SetEntityActive(true);
    MakeLongRunning(*xSource.GetGraph());
    unsigned int const auHashes[] = {kuDoorHash, kuAlarmHash};
    xSource.SetInputs(2, auHashes);
    Deliver(xSource, 20, Hash(kuAlarmHash));
    Deliver(xSource, 5);
    Deliver(xSource, 131);
    Tolva_Chunk_Memory_Stream xOut(256u);
    xSource.WriteToChunkStream(xOut);

    Tolva_ServerEntity_FlowGraphBlock xCopy(Tolva_ServerEntity_FlowGraphBlock::kusClassID, 5203);
    // The input stream ends at the position the writer reached, and the read has to use up exactly
    // that much.
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    ASSERT_NE(nullptr, xCopy.GetGraph());
    EXPECT_TRUE(xCopy.GetGraph()->IsPaused());
    // Start, end and the added pause node.
    EXPECT_EQ(3u, xCopy.GetGraph()->GetNumNodes());
    bool bValue = false;
    ASSERT_TRUE(xCopy.GetInput(kuAlarmHash, bValue));
    EXPECT_TRUE(bValue);
    ASSERT_TRUE(xCopy.GetInput(kuDoorHash, bValue));
    EXPECT_FALSE(bValue);

    // Version 0: the activatable record (version 1, active) and no graph, no inputs. The block
    // then has no graph: never triggered, 131 consumed, inputs still kept.
    Tolva_Chunk_Memory_Stream xOld(64u);
    xOld << 0u << 1 << 1u << false;
    Tolva_ServerEntity_FlowGraphBlock xOldBlock(Tolva_ServerEntity_FlowGraphBlock::kusClassID, 5204);
    // A version 0 record carries no inputs, so the ones set here before the read are still there
    // for message 20 below.
    xOldBlock.SetInputs(2, auHashes);
    Tolva_Chunk_Memory_Stream xOldIn(xOld.GetBuffer(), xOld.GetPosition());
    ASSERT_TRUE(xOldBlock.ReadFromChunkStream(xOldIn));
    EXPECT_EQ(nullptr, xOldBlock.GetGraph());
    xOldBlock.SetEntityActive(true);
    EXPECT_TRUE(Deliver(xOldBlock, 5));
    EXPECT_FALSE(xOldBlock.IsTriggered());
    EXPECT_TRUE(Deliver(xOldBlock, 131));
    EXPECT_TRUE(Deliver(xOldBlock, 20, Hash(kuDoorHash)));
    ASSERT_TRUE(xOldBlock.GetInput(kuDoorHash, bValue));
    EXPECT_TRUE(bValue);
    Tolva_Any_Type xFetcher;
    EXPECT_FALSE(xOldBlock.GetProperty(Tolva_ServerEntity_FlowGraphBlock::kuPropBlackboard, xFetcher, Tolva_Any_Type::s_xEmpty));

    // A later version reads nothing past its version word.
    Tolva_Chunk_Memory_Stream xNew(16u);
    xNew << 2u << 0xDEADBEEFu;
    Tolva_Chunk_Memory_Stream xNewIn(xNew.GetBuffer(), xNew.GetPosition());
    EXPECT_TRUE(xOldBlock.ReadFromChunkStream(xNewIn));
    EXPECT_EQ(4u, xNewIn.GetPosition());
}

TEST_F(Tolva_FlowGraphBlockTest, DamagedInputListsAreRefused)
{
    // An input is stored as a four-byte hash, one value byte and then a name. The second case ends
    // after the hash, the third after the value byte.
    struct Case
    {
        char const* szName;
        unsigned int uCount;
        Bytes xInputs;
    };
    Bytes xOneInput;
    Tolva_LevelLogicTestSupport::Append(xOneInput, kuDoorHash);
    xOneInput.push_back(1);
    Case const axCases[] = {
        {"count past the bytes left", 0xFFFFFFFFu, {}},
        {"cut short in the value byte", 1, Bytes(xOneInput.begin(), xOneInput.begin() + 4)},
        {"cut short before the name", 1, xOneInput},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Tolva_Chunk_Memory_Stream xOut(64u);
        // A version 1 record: the same leading fields as the version 0 record above, then the
        // input count where that one ends.
        xOut << 1u << 1 << 1u << false << c.uCount;
        if (!c.xInputs.empty())
            xOut.Write(static_cast<unsigned int>(c.xInputs.size()), c.xInputs.data());
        Tolva_ServerEntity_FlowGraphBlock xBlock(Tolva_ServerEntity_FlowGraphBlock::kusClassID, 5205);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        EXPECT_FALSE(xBlock.ReadFromChunkStream(xIn));
        // A failed read leaves an empty list, not a partly filled one.
        EXPECT_EQ(0u, xBlock.GetInputCount());
    }
}
} // namespace tolva_serverentity_flowgraphblock_test
