/*
 * Checks the graph itself: how control moves from the start node (handle 0) to the end node
 * (handle 1), how outputs, copies and nested graphs stay consistent, and how graphs are written
 * and read. The first tests drive the graph through its run, pause and stop calls and compare the
 * log of the recording nodes with the expected sequence. The later ones compare bytes, since a
 * graph that was read must write the same record again, and feed in older, newer or damaged
 * records. Added nodes take handles from one counter shared by all graphs, so tests ask for them.
 */
#include "Tolva/Independent/Core/Tolva_FlowGraph.h"

#include "Tests/Tolva/Independent/Core/Tolva_TestFlowGraphs.h"

namespace tolva_flowgraph_test
{
using Tolva_FlowGraphTest = Tolva_TestFlowGraphs::FlowGraphFixture;

TEST_F(Tolva_FlowGraphTest, ANewGraphRunsFromStartToEndInItsFirstExecute)
{
    Tolva_FlowGraph xGraph(nullptr);
    EXPECT_EQ(2u, xGraph.GetNumNodes());
    // A new graph already links its start node to its end node, so it can run without further
    // setup.
    EXPECT_TRUE(xGraph.GetNode(0)->IsOutput(1));
    EXPECT_FALSE(xGraph.IsExecuting());
    EXPECT_FALSE(xGraph.IsFinished());
    xGraph.Execute();
    EXPECT_TRUE(xGraph.IsFinished());
    // Reaching the end node finishes the graph and leaves that node active, while the start node
    // has been left.
    EXPECT_TRUE(xGraph.GetNode(1)->IsActivated());
    EXPECT_FALSE(xGraph.GetNode(0)->IsActivated());
    // A finished graph stays finished until executed, reset or restarted.
    xGraph.Update();
    EXPECT_TRUE(xGraph.IsFinished());
    xGraph.Reset();
    EXPECT_FALSE(xGraph.IsFinished());
    xGraph.Restart();
    EXPECT_TRUE(xGraph.IsFinished());
}

TEST_F(Tolva_FlowGraphTest, NodesRunAlongTheirOutputsAndHonourTheActivationModel)
{
    using Tolva_TestFlowGraphs::g_xLog;
    using Tolva_TestFlowGraphs::RecordingNode;
    Tolva_FlowGraph xGraph(&Tolva_TestFlowGraphs::g_xFactory);
    RecordingNode* pxA = Add<RecordingNode>(xGraph);
    RecordingNode* pxDisabled = Add<RecordingNode>(xGraph);
    RecordingNode* pxB = Add<RecordingNode>(xGraph);
    pxDisabled->SetEnabled(false);
    pxB->m_bFinishOnEnter = false;
    // This node waits on entry and finishes at its next update, which holds the graph open for the
    // retrigger and pause checks.
    pxB->m_bFinishOnUpdate = true;
    Chain(xGraph, {pxA, pxDisabled, pxB});

    xGraph.Execute();
    // The disabled node is passed through in the same update and never entered or left.
    EXPECT_EQ((Tolva_TestFlowGraphs::Log{"enter " + H(pxA), "exit " + H(pxA), "enter " + H(pxB)}), g_xLog);
    EXPECT_TRUE(xGraph.IsExecuting());
    EXPECT_EQ(Tolva_FlowGraph_Node::STATE_RUNNING, pxB->GetState());

    // Activating an active node retriggers it; it is not entered again.
    g_xLog.clear();
    pxB->SetActivated(true);
    EXPECT_EQ((Tolva_TestFlowGraphs::Log{"retrigger " + H(pxB)}), g_xLog);

    // Paused graphs are not updated; every active node hears of it.
    g_xLog.clear();
    xGraph.Pause();
    xGraph.Update();
    EXPECT_EQ((Tolva_TestFlowGraphs::Log{"pause " + H(pxB)}), g_xLog);
    EXPECT_TRUE(xGraph.IsPaused());
    g_xLog.clear();
    xGraph.Resume();
    xGraph.Update();
    // The update, the exit and the step to the end node all happen within one Update, which
    // therefore finishes the graph.
    EXPECT_EQ((Tolva_TestFlowGraphs::Log{"resume " + H(pxB), "update " + H(pxB), "exit " + H(pxB)}), g_xLog);
    EXPECT_TRUE(xGraph.IsFinished());
    EXPECT_FALSE(xGraph.IsExecuting());

    // Reset leaves every node inactive and tells each one.
    g_xLog.clear();
    xGraph.Reset();
    EXPECT_FALSE(xGraph.GetNode(1)->IsActivated());
    // Reset calls come in the order in which the nodes were added, also for the disabled node that
    // was never entered.
    EXPECT_EQ((Tolva_TestFlowGraphs::Log{"reset " + H(pxA), "reset " + H(pxDisabled), "reset " + H(pxB)}), g_xLog);
}

TEST_F(Tolva_FlowGraphTest, StopFinishesOnlyAnExecutingGraph)
{
    using Tolva_TestFlowGraphs::g_xLog;
    using Tolva_TestFlowGraphs::RecordingNode;
    Tolva_FlowGraph xGraph(&Tolva_TestFlowGraphs::g_xFactory);
    RecordingNode* pxWait = Add<RecordingNode>(xGraph);
    pxWait->m_bFinishOnEnter = false;
    Chain(xGraph, {pxWait});
    xGraph.Pause();
    xGraph.Stop(); // not executing: nothing, and still paused
    EXPECT_TRUE(xGraph.IsPaused());
    EXPECT_FALSE(xGraph.IsFinished());
    // Execute starts the graph even though Pause was called before, and the second Pause below is
    // reported to the node.
    xGraph.Execute();
    ASSERT_TRUE(xGraph.IsExecuting());
    g_xLog.clear();
    xGraph.Pause();
    xGraph.Stop();
    EXPECT_TRUE(xGraph.IsFinished());
    EXPECT_FALSE(xGraph.IsPaused());
    EXPECT_FALSE(pxWait->IsActivated());
    // Stop lifts the pause but reports no resume; the waiting node just gets its exit.
    EXPECT_EQ((Tolva_TestFlowGraphs::Log{"pause " + H(pxWait), "exit " + H(pxWait)}), g_xLog);
}

TEST_F(Tolva_FlowGraphTest, OutputsKeepTheirLimitsAndOrder)
{
    Tolva_FlowGraph xGraph(nullptr);
    Tolva_FlowGraph_Node* pxStart = xGraph.GetNode(0);
    // Outputs are plain handles: 7 is accepted though this graph has no such node.
    pxStart->AddOutput(7);
    EXPECT_EQ(1u, pxStart->GetNumOutputs()); // the single output is replaced
    EXPECT_EQ(7, pxStart->GetOutput(0));
    EXPECT_EQ(-1, pxStart->GetOutput(1));
    // A full node drops its oldest output for a new one.
    Tolva_FlowGraph_RandomNode* pxRandom = Add<Tolva_FlowGraph_RandomNode>(xGraph);
    // Twenty handles go into 16 places: 100 to 103 are dropped and 104 to 119 remain. If the
    // repeated 119 were appended, 104 would go too.
    for (int i = 100; i < 120; ++i)
        pxRandom->AddOutput(i);
    pxRandom->AddOutput(119); // no duplicates
    EXPECT_EQ(16u, pxRandom->GetNumOutputs());
    EXPECT_EQ(104, pxRandom->GetOutput(0));
    pxRandom->RemoveOutput(105);
    EXPECT_EQ(106, pxRandom->GetOutput(1));
    unsigned int uIndex = 0;
    EXPECT_TRUE(pxRandom->FindOutputIndex(119, uIndex));
    // Without 105 the list closes up to 104, 106 and so on to 119: 15 entries, the last at index
    // 14.
    EXPECT_EQ(14u, uIndex);
    EXPECT_FALSE(pxRandom->FindOutputIndex(100, uIndex));
    // The end node's maximum is 0: it is never trimmed.
    Tolva_FlowGraph_Node* pxEnd = xGraph.GetNode(1);
    pxEnd->AddOutput(3);
    pxEnd->AddOutput(4);
    EXPECT_EQ(2u, pxEnd->GetNumOutputs());

    // Destroying a node removes it from every output list.
    xGraph.GetNode(0)->AddOutput(pxRandom);
    pxEnd->AddOutput(pxRandom);
    EXPECT_TRUE(xGraph.NodeHasInputs(pxRandom->GetHandle()));
    // The handle is kept because pxRandom dangles once the node is destroyed.
    int const iRandom = pxRandom->GetHandle();
    xGraph.DestroyNode(iRandom);
    EXPECT_EQ(nullptr, xGraph.GetNode(iRandom));
    EXPECT_FALSE(xGraph.NodeHasInputs(iRandom));
    EXPECT_FALSE(xGraph.NodeHasOutputs(iRandom));
    // The end node keeps its other outputs, 3 and 4; just the destroyed handle was removed.
    EXPECT_TRUE(xGraph.NodeHasOutputs(1));
}

TEST_F(Tolva_FlowGraphTest, CopiesTakeNewHandlesAndPointAtTheirCopies)
{
    using Tolva_TestFlowGraphs::Log;
    Tolva_FlowGraph xSource(nullptr);
    xSource.SetBlackboard(Tolva_TestFlowGraphs::ScriptBoard());
    xSource.SetOwnerGuid(77);
    xSource.SetNetworkingModel(Tolva_FlowGraph::NETWORKING_MODEL_LOCAL);
    Tolva_FlowGraph_GuideNode* pxGuide = Add<Tolva_FlowGraph_GuideNode>(xSource);
    Tolva_FlowGraph_SwitchNode* pxSwitch = Add<Tolva_FlowGraph_SwitchNode>(xSource);
    Chain(xSource, {pxGuide, pxSwitch});
    ASSERT_TRUE(pxSwitch->SetNumCases(1));
    pxSwitch->GetCase(0)->m_xCondition.SetRoot(Tolva_TestFlowGraphs::Const(true));
    pxSwitch->GetCase(0)->m_iHandle = 1;
    pxSwitch->AddOutput(pxGuide); // a loop back, remapped too
    ASSERT_TRUE(pxSwitch->SetNumCases(2));
    // One case points at a node that gets a new handle in the copy, the other at the end node,
    // whose handle stays 1, so both outcomes of remapping are checked below.
    pxSwitch->GetCase(0)->m_iHandle = pxGuide->GetHandle();
    pxSwitch->GetCase(1)->m_iHandle = 1;

    Tolva_FlowGraph xCopy(nullptr);
    xCopy = xSource;
    EXPECT_EQ(77u, xCopy.GetOwnerGuid());
    EXPECT_EQ(Tolva_FlowGraph::NETWORKING_MODEL_LOCAL, xCopy.GetNetworkingModel());
    ASSERT_NE(nullptr, xCopy.GetBlackboard());
    // The copy has a blackboard object of its own and does not share the one of its source.
    EXPECT_NE(xSource.GetBlackboard(), xCopy.GetBlackboard());
    EXPECT_TRUE(xCopy.GetBlackboard()->HasVariable(Tolva_TestFlowGraphs::kuFlag));
    ASSERT_EQ(4u, xCopy.GetNumNodes());
    EXPECT_EQ(0, xCopy.GetNodeByIndex(0)->GetHandle());
    EXPECT_EQ(1, xCopy.GetNodeByIndex(1)->GetHandle());
    Tolva_FlowGraph_Node* pxGuideCopy = xCopy.GetNodeByIndex(2);
    auto* pxSwitchCopy = static_cast<Tolva_FlowGraph_SwitchNode*>(xCopy.GetNodeByIndex(3));
    EXPECT_NE(pxGuide->GetHandle(), pxGuideCopy->GetHandle());
    // The previous handle records which source node a copy came from. Remapping goes by it, so the
    // start node's output, the loop back and case 0 all lead to copies and not to nodes of the
    // source.
    EXPECT_EQ(pxGuide->GetHandle(), pxGuideCopy->GetPreviousHandle());
    EXPECT_EQ(pxGuideCopy->GetHandle(), xCopy.GetNode(0)->GetOutput(0));
    EXPECT_EQ(pxSwitchCopy->GetHandle(), pxGuideCopy->GetOutput(0));
    EXPECT_TRUE(pxSwitchCopy->IsOutput(pxGuideCopy->GetHandle()));
    EXPECT_EQ(pxGuideCopy->GetHandle(), pxSwitchCopy->GetCase(0)->m_iHandle);
    EXPECT_EQ(-1, pxSwitchCopy->GetCase(1)->m_iHandle); // the end node had no previous handle
    EXPECT_EQ(pxSwitch, xSource.GetNodeByIndex(3)); // the source is untouched
    EXPECT_EQ(pxGuide->GetHandle(), pxSwitch->GetCase(0)->m_iHandle);
}

TEST_F(Tolva_FlowGraphTest, NestedGraphsRunStopAndSeeTheirOuterGraph)
{
    using Tolva_TestFlowGraphs::g_xLog;
    using Tolva_TestFlowGraphs::RecordingNode;
    // Built as a record, since a nested graph is only ever read or copied.
    Tolva_FlowGraph xInner(&Tolva_TestFlowGraphs::g_xFactory);
    RecordingNode* pxWait = Add<RecordingNode>(xInner);
    Chain(xInner, {pxWait});
    int const iWait = pxWait->GetHandle();
    Tolva_Chunk_Memory_Stream xOut(256u);
    // Graph record header: version 1, no blackboard, three nodes. Each node is then its type hash
    // followed by its own record.
    xOut << 1 << false << 3u;
    xOut << Tolva_FlowGraph_StartNode::kuTypeHash;
    xInner.GetNode(0)->WriteToChunkStream(xOut);
    xOut << Tolva_FlowGraph_EndNode::kuTypeHash;
    xInner.GetNode(1)->WriteToChunkStream(xOut);
    Tolva_FlowGraph_FlowGraphNode xNestedNode;
    xNestedNode.AddOutput(1);
    xOut << Tolva_FlowGraph_FlowGraphNode::kuTypeHash;
    {
        // The node record: its version, base record (handle 20, output to the end node), the inner graph.
        xOut << 0 << 0 << 20 << 1u << 1 << 0.0f << 0.0f << true << false << "" << 0;
        xInner.WriteToChunkStream(xOut);
    }
    // Rest of the outer graph: no comments, a flag and networking model 0.
    xOut << 0u << false << 0;
    Tolva_FlowGraph xOuter(&Tolva_TestFlowGraphs::g_xFactory);
    {
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(xOuter.ReadFromChunkStream(xIn));
    }
    // The start node was written from the inner graph and still points at the waiting node's
    // handle, so its one output is redirected to the nested node, 20.
    xOuter.GetNode(0)->AddOutput(20);
    xOuter.SetBlackboard(Tolva_TestFlowGraphs::ScriptBoard());
    xOuter.SetOwnerGuid(4242);
    Tolva_FlowGraph* pxNested = xOuter.GetNode(20)->GetNestedGraph();
    ASSERT_NE(nullptr, pxNested);
    // Only the record was copied: the flags of the test node are set again.
    RecordingNode* pxReadWait = static_cast<RecordingNode*>(pxNested->GetNode(iWait));
    ASSERT_NE(nullptr, pxReadWait);
    pxReadWait->m_bFinishOnEnter = false;
    pxReadWait->m_bTakesMessages = true;
    EXPECT_EQ(&xOuter, pxNested->GetParentGraph());
    // The guid and the blackboard were set on the outer graph after reading, yet the nested graph
    // reports them; a key that matches no board gives null.
    EXPECT_EQ(4242u, pxNested->GetOwnerGuid());
    EXPECT_EQ(xOuter.GetBlackboard(), pxNested->FindBlackboardRecursive(Tolva_TestFlowGraphs::kuBoard));
    EXPECT_EQ(nullptr, pxNested->FindBlackboardRecursive(1u));

    // Messages reach the nested graph's nodes, active or not.
    Tolva_Message xMessage;
    // The graph has not been executed yet, so the message reaches a node that is not active; its
    // m_bTakesMessages makes the result true.
    EXPECT_TRUE(xOuter.HandleMessage(&xMessage));

    // Counts the visited nodes and returns false at number m_uStopAt, which makes Traverse return
    // false as well.
    struct Counter final : Tolva_FlowGraph::NodeTraversalFunctor
    {
        bool operator()(Tolva_FlowGraph_Node*) override { return ++m_uCount < m_uStopAt; }
        unsigned int m_uCount = 0, m_uStopAt = 100;
    } xCounter;
    EXPECT_TRUE(xOuter.Traverse(xCounter));
    // Three outer nodes plus the three nodes of the nested graph; the limit of 100 is not reached.
    EXPECT_EQ(6u, xCounter.m_uCount);
    Counter xStopper;
    xStopper.m_uStopAt = 4;
    EXPECT_FALSE(xOuter.Traverse(xStopper));

    g_xLog.clear();
    xOuter.Execute();
    EXPECT_EQ((Tolva_TestFlowGraphs::Log{"enter " + std::to_string(iWait)}), g_xLog);
    EXPECT_TRUE(xOuter.IsExecuting());
    // Stopping the outer graph stops the nested one.
    xOuter.Stop();
    EXPECT_TRUE(pxNested->IsFinished());
    EXPECT_FALSE(pxNested->GetNode(iWait)->IsActivated());

    // The nested node finishes in the update in which its graph reaches its end.
    xOuter.Restart();
    // Set after Restart, when the node has been entered and waits, so the next update finishes it,
    // the nested graph and the outer graph.
    pxReadWait->m_bFinishOnUpdate = true;
    EXPECT_FALSE(xOuter.IsFinished());
    xOuter.Update();
    EXPECT_TRUE(pxNested->IsFinished());
    EXPECT_TRUE(xOuter.IsFinished());

    // A copy of the outer graph holds its own nested graph.
    Tolva_FlowGraph xCopy(&Tolva_TestFlowGraphs::g_xFactory);
    xCopy = xOuter;
    Tolva_FlowGraph* pxCopiedNested = xCopy.GetNodeByIndex(2)->GetNestedGraph();
    ASSERT_NE(nullptr, pxCopiedNested);
    EXPECT_NE(pxNested, pxCopiedNested);
    // The copied nested graph must name the copy as its parent; otherwise its lookups would go to
    // the source graph.
    EXPECT_EQ(&xCopy, pxCopiedNested->GetParentGraph());
    EXPECT_EQ(3u, pxCopiedNested->GetNumNodes());
}

TEST_F(Tolva_FlowGraphTest, RecordsRoundTripAndRaiseTheHandleCounter)
{
    Tolva_FlowGraph xGraph(nullptr);
    xGraph.SetBlackboard(Tolva_TestFlowGraphs::ScriptBoard());
    xGraph.SetNetworkingModel(Tolva_FlowGraph::NETWORKING_MODEL_LOCAL);
    Tolva_FlowGraph_PauseNode* pxPause = Add<Tolva_FlowGraph_PauseNode>(xGraph);
    pxPause->SetDuration(2.5f, false);
    Tolva_FlowGraph_RandomNode* pxRandom = Add<Tolva_FlowGraph_RandomNode>(xGraph);
    pxRandom->AddWeight(1.0f);
    pxRandom->AddWeight(3.0f);
    Add<Tolva_FlowGraph_ShuffleNode>(xGraph);
    Add<Tolva_FlowGraph_SendMsgNode>(xGraph)->GetMessageBlock().SetIndex(12);
    Tolva_FlowGraph_BranchNode* pxBranch = Add<Tolva_FlowGraph_BranchNode>(xGraph);
    pxBranch->SetTrueFirst(false);
    pxBranch->GetCondition().SetRoot(Tolva_TestFlowGraphs::Var(Tolva_TestFlowGraphs::kuFlag));
    Add<Tolva_FlowGraph_AssignNode>(xGraph)->GetExpression().SetRoot(
        Tolva_TestFlowGraphs::Op<Tolva_Any_Expression_Assign>(
            {Tolva_TestFlowGraphs::Var(Tolva_TestFlowGraphs::kuCount), Tolva_TestFlowGraphs::Const(3)}));
    Tolva_FlowGraph_SwitchNode* pxSwitch = Add<Tolva_FlowGraph_SwitchNode>(xGraph);
    pxSwitch->AddOutput(1);
    pxSwitch->AddOutput(0);
    ASSERT_TRUE(pxSwitch->SetNumCases(1)); // stored with one case per output
    pxSwitch->GetCase(0)->m_xCondition.SetRoot(Tolva_TestFlowGraphs::Const(true));
    pxSwitch->SetHasDefault(true);
    Add<Tolva_FlowGraph_SoundEventNode>(xGraph)->SetEvent(0x5555u, true, 1234u);
    Add<Tolva_FlowGraph_MixersNode>(xGraph)->SetPreset(0x6666u, 0.5f, 4.0f, true);
    Add<Tolva_FlowGraph_GuideNode>(xGraph)->SetEnabled(false);
    Chain(xGraph, {pxPause});

    Tolva_TestFlowGraphs::Bytes const xBytes = Tolva_TestFlowGraphs::Written(xGraph);
    Tolva_FlowGraph xRead(nullptr);
    ASSERT_TRUE(Tolva_TestFlowGraphs::Read(xBytes, xRead));
    EXPECT_EQ(xBytes, Tolva_TestFlowGraphs::Written(xRead));
    EXPECT_EQ(Tolva_FlowGraph::NETWORKING_MODEL_LOCAL, xRead.GetNetworkingModel());
    ASSERT_NE(nullptr, xRead.GetBlackboard());
    // Index 8 is the switch node, counting start and end as 0 and 1. It was given one case but has
    // two outputs, so two cases come back.
    EXPECT_EQ(2u, static_cast<Tolva_FlowGraph_SwitchNode*>(xRead.GetNodeByIndex(8))->GetNumCases());
    EXPECT_EQ(4.0f, static_cast<Tolva_FlowGraph_RandomNode*>(xRead.GetNodeByIndex(3))->CalcTotalWeight());

    // Stored handles are kept and the counter rises past the largest.
    Tolva_Chunk_Memory_Stream xOut(256u);
    xOut << 1 << false << 1u << Tolva_FlowGraph_GuideNode::kuTypeHash;
    // Start of the node record: two versions, handle 500 and 20 outputs, 600 to 619.
    xOut << 0 << 0 << 500 << 20u;
    for (int i = 0; i < 20; ++i)
        xOut << 600 + i;
    xOut << 0.0f << 0.0f << true << false << "" << 1;
    xOut << 1u << 0 << 300 << "" << 0.0f << 0.0f << false; // one comment
    xOut << false << 2;
    Tolva_FlowGraph_Node* pxFresh = nullptr;
    {
        Tolva_FlowGraph xHandles(nullptr);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(xHandles.ReadFromChunkStream(xIn));
        EXPECT_EQ(1u, xHandles.GetNumComments());
        // At least 501 and not exactly 501, since the shared counter may already be higher from
        // graphs made earlier.
        EXPECT_GE(Tolva_FlowGraph::s_iNextHandle, 501);
        pxFresh = xHandles.GetNode(500);
        ASSERT_NE(nullptr, pxFresh);
        // Reading keeps the first outputs, 600 to 615, whereas AddOutput on a full node drops the
        // oldest. The four surplus words must still be consumed, or the fields after them would be
        // misread.
        EXPECT_EQ(16u, pxFresh->GetNumOutputs()); // the first 16 of 20
        EXPECT_EQ(615, pxFresh->GetOutput(15));
        EXPECT_EQ(Tolva_FlowGraph_Node::STATE_HELD, pxFresh->GetState());
        EXPECT_TRUE(pxFresh->IsActivated());
        EXPECT_EQ(nullptr, xHandles.GetBlackboard());
        EXPECT_EQ(2, xHandles.GetNetworkingModel());
        // GetNextNodeHandle uses up the handle it returns, so the node created next gets the
        // following one.
        int const iNext = Tolva_FlowGraph::GetNextNodeHandle();
        EXPECT_GT(iNext, 500);
        EXPECT_EQ(iNext + 1, xHandles.CreateNode(Tolva_FlowGraph_GuideNode::kuTypeHash));
    }

    // Reading a graph without a blackboard into one that has one leaves none.
    Tolva_FlowGraph xEmpty(nullptr);
    // xRead still holds the blackboard of the earlier read, so a board left over from it would
    // show here.
    ASSERT_TRUE(Tolva_TestFlowGraphs::Read(Tolva_TestFlowGraphs::Written(xEmpty), xRead));
    EXPECT_EQ(nullptr, xRead.GetBlackboard());
}

// A graph's saved form is stable: written, read and written again it is the
// same, blackboard included, whatever variables it holds; its copy keeps
// what it read.
TEST_F(Tolva_FlowGraphTest, WriteReadWriteGivesTheSameBytes)
{
    // A fixed start value and unsigned arithmetic that wraps give the same sequence of variable
    // keys in each run.
    unsigned int uState = 0x9E3779B9u;
    for (unsigned int uGraph = 0; uGraph < 50; ++uGraph)
    {
        SCOPED_TRACE(uGraph);
        Tolva_FlowGraph xGraph(nullptr);
        Tolva_Blackboard* pxBoard = Tolva_TestFlowGraphs::ScriptBoard();
        for (unsigned int u = 0; u < 3 + uGraph % 20; ++u)
        {
            uState = uState * 1664525u + 1013904223u;
            // Setting the lowest bit keeps the key from being 0.
            pxBoard->AddVariable(uState | 1u, Tolva_Any_Type(static_cast<int>(u)), "x");
        }
        xGraph.SetBlackboard(pxBoard);
        Tolva_FlowGraph_RandomNode* pxRandom = Add<Tolva_FlowGraph_RandomNode>(xGraph);
        // From 0 to 23 weights, so some graphs go past 16. Each weight is 1, so the total is the
        // count: graph 47 has 23.
        for (unsigned int u = 0; u < uGraph % 24; ++u)
            pxRandom->AddWeight(1.0f);
        Tolva_TestFlowGraphs::Bytes const xBytes = Tolva_TestFlowGraphs::Written(xGraph);
        Tolva_FlowGraph xRead(nullptr);
        ASSERT_TRUE(Tolva_TestFlowGraphs::Read(xBytes, xRead));
        EXPECT_EQ(xBytes, Tolva_TestFlowGraphs::Written(xRead));
        // A copy saves as its source, every weight of the random node included.
        Tolva_FlowGraph xCopy(nullptr);
        xCopy = xRead;
        EXPECT_EQ(pxRandom->CalcTotalWeight(),
                  static_cast<Tolva_FlowGraph_RandomNode*>(xCopy.GetNodeByIndex(2))->CalcTotalWeight());
    }
}

TEST_F(Tolva_FlowGraphTest, OldAndNewerGraphRecords)
{
    // Version 0 has no networking model: the graph keeps its own.
    Tolva_FlowGraph xSource(nullptr);
    Tolva_TestFlowGraphs::Bytes xV0 = Tolva_TestFlowGraphs::Written(xSource);
    // The version is the first field and its value 1 sits in the first byte, so changing one byte
    // makes the record version 0. The last four bytes are the networking model, which that version
    // lacks, so they are cut off.
    xV0[0] = 0;
    xV0.resize(xV0.size() - 4);
    Tolva_FlowGraph xGraph(nullptr);
    // Set before reading, so that keeping the model can be told from falling back to a default.
    xGraph.SetNetworkingModel(Tolva_FlowGraph::NETWORKING_MODEL_LOCAL);
    ASSERT_TRUE(Tolva_TestFlowGraphs::Read(xV0, xGraph));
    EXPECT_EQ(Tolva_FlowGraph::NETWORKING_MODEL_LOCAL, xGraph.GetNetworkingModel());
    EXPECT_EQ(2u, xGraph.GetNumNodes());

    // Version 2 fails and changes nothing.
    Add<Tolva_FlowGraph_GuideNode>(xGraph);
    // The guide node just added makes this graph differ from the record, so a partly applied read
    // would show in the byte comparison.
    Tolva_TestFlowGraphs::Bytes const xBefore = Tolva_TestFlowGraphs::Written(xGraph);
    Tolva_TestFlowGraphs::Bytes xV2 = Tolva_TestFlowGraphs::Written(xSource);
    xV2[0] = 2;
    // The reason for the refusal is printed to standard output, so the output is captured and
    // searched.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Tolva_TestFlowGraphs::Read(xV2, xGraph));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("newer"));
    EXPECT_EQ(xBefore, Tolva_TestFlowGraphs::Written(xGraph));

    // Old node versions: a version-0 sound event keeps guid 999; a version-0
    // pause ignores its elapsed word.
    Tolva_Chunk_Memory_Stream xOut(64u);
    // Base record with handle 30 and no outputs, then event 0x77 and the wait flag; version 0 has
    // no guid field.
    xOut << 0 << 0 << 30 << 0u << 0.0f << 0.0f << true << false << "" << 0 << 0x77u << true;
    Tolva_FlowGraph_SoundEventNode xSound;
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xSound.ReadFromChunkStream(xIn));
    // The reader must stop exactly at the end of the shorter record and not look for a guid.
    EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
    Tolva_Chunk_Memory_Stream xRewritten(64u);
    xSound.WriteToChunkStream(xRewritten);
    unsigned int uGuid = 0;
    // The rewritten record ends with the guid, so its last four bytes hold the value; memcpy
    // avoids an unaligned read.
    std::memcpy(&uGuid, xRewritten.GetBuffer() + xRewritten.GetPosition() - 4, 4);
    EXPECT_EQ(999u, uGuid);
}

TEST_F(Tolva_FlowGraphTest, DamagedGraphRecordsFailCleanly)
{
    // A graph with nested graphs and expressions, cut at every length.
    Tolva_FlowGraph xGraph(nullptr);
    Add<Tolva_FlowGraph_BranchNode>(xGraph)->GetCondition().SetRoot(Tolva_TestFlowGraphs::Const(true));
    Add<Tolva_FlowGraph_FlowGraphNode>(xGraph);
    Add<Tolva_FlowGraph_RandomNode>(xGraph)->AddWeight(1.0f);
    // Each row gives a name, a writer for a bad record and the text expected in the failure.
    // Several records break off right after the bad value, such as state 9, an output count of -1
    // or 0x7FFFFFFF switch cases on a node with 0 outputs, so the value has to be refused where it
    // is read.
    Tolva_TestExpressions::ExpectCutsAndDamageRefused<Tolva_FlowGraph>(
        Tolva_TestFlowGraphs::Written(xGraph),
        {
        {"unknown node type", [](Tolva_Chunk_Stream& rxOut) { rxOut << 1 << false << 1u << 0x12345678u; }, "no node type 0x12345678"},
        {"graphs nested without end",
         [](Tolva_Chunk_Stream& rxOut)
         {
             // Each turn opens another graph holding a nested graph node, with handles 20 to 59,
             // and none is ever closed, so the depth limit must stop the reader before the data
             // runs out.
             for (int i = 0; i < 40; ++i)
                 rxOut << 1 << false << 1u << Tolva_FlowGraph_FlowGraphNode::kuTypeHash << 0 << 0 << 20 + i << 0 << 0.0f
                       << 0.0f << true << false << "" << 0;
         },
         "nested deeper"},
        {"bad activation state",
         [](Tolva_Chunk_Stream& rxOut) { rxOut << 1 << false << 1u << Tolva_FlowGraph_GuideNode::kuTypeHash << 0 << 0 << 20 << 0 << 0.0f << 0.0f << true << false << "" << 9; },
         "damaged"},
        {"negative output count",
         [](Tolva_Chunk_Stream& rxOut) { rxOut << 1 << false << 1u << Tolva_FlowGraph_GuideNode::kuTypeHash << 0 << 0 << 20 << -1; },
         "damaged"},
        {"handle beyond the stored range",
         [](Tolva_Chunk_Stream& rxOut) { rxOut << 1 << false << 1u << Tolva_FlowGraph_GuideNode::kuTypeHash << 0 << 0 << 0x40000000 << 0; },
         "damaged"},
        {"newer node version",
         [](Tolva_Chunk_Stream& rxOut) { rxOut << 1 << false << 1u << Tolva_FlowGraph_PauseNode::kuTypeHash << 2; },
         "damaged or of a newer version"},
        {"more switch cases than outputs",
         [](Tolva_Chunk_Stream& rxOut) { rxOut << 1 << false << 1u << Tolva_FlowGraph_SwitchNode::kuTypeHash << 0 << 0 << 20 << 0 << 0.0f << 0.0f << true << false << "" << 0 << 0x7FFFFFFFu; },
         "damaged"},
        {"newer comment",
         [](Tolva_Chunk_Stream& rxOut) { rxOut << 1 << false << 0u << 1u << 1 << 5 << "" << 0.0f << 0.0f << false; },
         "comment damaged"},
    },
        [] { return std::make_unique<Tolva_FlowGraph>(nullptr); }, [](Tolva_FlowGraph const&) {});
}
} // namespace tolva_flowgraph_test
