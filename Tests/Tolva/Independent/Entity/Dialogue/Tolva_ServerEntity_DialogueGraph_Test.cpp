// Dialogue graph entity: running its graph on 5, 10 and 131, the blackboard
// property and its record.
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_FlowGraph_Nodes.h"
#include "Tolva/Independent/Entity/Dialogue/Tolva_ServerEntity_DialogueGraph.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

namespace Tolva_ServerEntity_DialogueGraph_Test
{
using Graph = Tolva_ServerEntity_DialogueGraph;

// Runs the dialogue graph entity on a local server through the messages it handles, with a graph
// that cannot run out during a test.
class DialogueGraphTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void TearDown() override
    {
        // The tests never delete what Create returns, so the entity system is reset here, while
        // the local server of the base is still up.
        Tolva_Entity_System::ResetBeforeLoad();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    // A graph that waits long between its start and its end.
    static Graph& MakeWaiting(unsigned int uGuid)
    {
        Graph& rx = *static_cast<Graph*>(Graph::Create(uGuid));
        Tolva_FlowGraph& rxGraph = *rx.GetGraph();
        auto* const pxPause = static_cast<Tolva_FlowGraph_PauseNode*>(rxGraph.GetNode(rxGraph.CreateNode(Tolva_FlowGraph_PauseNode::kuTypeHash)));
        pxPause->SetDuration(1000.0f, false);
        Tolva_FlowGraph_Node* const pxStart = rxGraph.GetNode(Tolva_FlowGraph::kiStartHandle);
        // The start node's outputs are cleared first, so the only path is start, pause, end. A
        // link left from Create could carry the run past the pause and finish the graph early.
        pxStart->ClearOutputs();
        pxStart->AddOutput(pxPause);
        pxPause->AddOutput(rxGraph.GetNode(Tolva_FlowGraph::kiEndHandle));
        rx.SetEntityActive(true);
        return rx;
    }
    static bool Send(Graph& rx, unsigned short usID)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.uEntityGuid = rx.GetGuid();
        return rx.HandleMessage(&xMessage);
    }
};

TEST_F(DialogueGraphTest, TriggerPauseResumeAndUntrigger)
{
    Graph& rx = MakeWaiting(9300);
    EXPECT_EQ(rx.GetGraph()->GetOwnerGuid(), 9300u);
    EXPECT_FALSE(rx.IsTriggered());
    Send(rx, Graph::kusMsgTrigger);
    EXPECT_TRUE(rx.IsTriggered());
    EXPECT_TRUE(Send(rx, Graph::kusMsgPause));
    EXPECT_TRUE(rx.IsPaused());
    Send(rx, Graph::kusMsgTrigger); // resumes rather than restarting
    EXPECT_FALSE(rx.IsPaused());
    EXPECT_TRUE(rx.IsExecuting());
    // One update after the resume still leaves the graph inside its long pause, so the untrigger
    // below stops a running graph and IsFinished stays false.
    rx.Update();
    Send(rx, Graph::kusMsgUnTrigger);
    EXPECT_FALSE(rx.IsTriggered());
    EXPECT_FALSE(rx.IsFinished());
    // 131 on a graph that is not running changes nothing.
    EXPECT_TRUE(Send(rx, Graph::kusMsgPause));
    EXPECT_FALSE(rx.IsPaused());
}

TEST_F(DialogueGraphTest, BlackboardPropertyAndRecord)
{
    Graph& rx = MakeWaiting(9310);
    Tolva_Any_Type xOut;
    // GetProperty reports success apart from the value it hands out, so the type held in xOut is
    // checked on its own in the next step.
    ASSERT_TRUE(rx.GetProperty(Graph::kuPropBlackboard, xOut, Tolva_Any_Type::s_xEmpty));
    ASSERT_NE(xOut.GetValuePointer<Tolva_Blackboard_Fetcher>(), nullptr);

    Tolva_Chunk_Memory_Stream xOutStream(4096u);
    rx.WriteToChunkStream(xOutStream);
    Graph& rxCopy = *static_cast<Graph*>(Graph::Create(9311));
    {
        // Only the bytes up to the write position belong to the record; the rest of the 4096 was
        // never written.
        Tolva_Chunk_Memory_Stream xIn(xOutStream.GetBuffer(), xOutStream.GetPosition());
        ASSERT_TRUE(rxCopy.ReadFromChunkStream(xIn));
    }
    ASSERT_NE(rxCopy.GetGraph(), nullptr);
    // The owner is the entity that reads the record, 9311, not 9310 that wrote it.
    EXPECT_EQ(rxCopy.GetGraph()->GetOwnerGuid(), 9311u);
    EXPECT_EQ(rxCopy.GetGraph()->GetNumNodes(), rx.GetGraph()->GetNumNodes());
    // A cut record is refused.
    Graph& rxShort = *static_cast<Graph*>(Graph::Create(9312));
    // Three bytes off the end leave the front of the record whole, so the refusal has to come from
    // running out of data near its tail.
    Tolva_Chunk_Memory_Stream xShort(xOutStream.GetBuffer(), xOutStream.GetPosition() - 3);
    EXPECT_FALSE(rxShort.ReadFromChunkStream(xShort));
}
} // namespace Tolva_ServerEntity_DialogueGraph_Test
