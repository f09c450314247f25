#include "Tolva/Independent/Core/Tolva_FlowGraph.h"

#include "Tolva/Independent/Blackboard/Tolva_Blackboard.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Expression_Elements.h"
#include "Tolva/Independent/Core/Tolva_FlowGraph_Nodes.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tolva_flowgraph_test
{
typedef std::vector<unsigned char> Bytes;
typedef std::vector<std::string> Log;

constexpr unsigned int kuRecordingType = Tolva_GetHashID("TestRecordingNode");
constexpr unsigned int kuBoard = Tolva_GetHashID("Script");
constexpr unsigned int kuFlag = Tolva_GetHashID("Flag");
constexpr unsigned int kuCount = Tolva_GetHashID("Count");

Log g_xLog;

// A node that logs its hooks ("enter 12", "exit 12", ...) and finishes on
// entry or on update when told to.
class RecordingNode final : public Tolva_FlowGraph_NodeType<RecordingNode, kuRecordingType, 1, 0>
{
public:
    void OnResetNode() override { Note("reset"); }
    void OnEnterNode() override
    {
        Note("enter");
        if (m_bFinishOnEnter)
            Finish(-1);
    }
    void OnRetriggerNode() override { Note("retrigger"); }
    void OnUpdateNode() override
    {
        Note("update");
        if (m_bFinishOnUpdate)
            Finish(-1);
    }
    void OnPauseNode(bool bPaused) override { Note(bPaused ? "pause" : "resume"); }
    void OnExitNode() override { Note("exit"); }
    bool HandleMessage(Tolva_Message const*) override
    {
        Note("message");
        return m_bTakesMessages;
    }

    bool m_bFinishOnEnter = true;
    bool m_bFinishOnUpdate = false;
    bool m_bTakesMessages = false;

private:
    void Note(char const* szWhat) const { g_xLog.push_back(std::string(szWhat) + " " + std::to_string(GetHandle())); }
};

class RecordingFactory final : public Tolva_FlowGraph_DefaultNodeFactory
{
public:
    RecordingFactory() { AddSupportedType(kuRecordingType); }
    Tolva_FlowGraph_Node* CreateNode(unsigned int uTypeHash) const override
    {
        if (uTypeHash == kuRecordingType)
            return new RecordingNode();
        return Tolva_FlowGraph_DefaultNodeFactory::CreateNode(uTypeHash);
    }
};
RecordingFactory g_xFactory;

// Recording placeholders behind the sound, mixer, static-message and network entry points.
struct Recorder final : Tolva_Sound_Event_System::Placeholder,
                        Tolva_Sound_Mixer_System::Placeholder,
                        Tolva_StaticMessage_System::Placeholder
{
    void PlayEvent(Tolva_Sound_Event const* pxEvent, int* piHandle, Tolva_Vector_3 const* pxPosition, float fVolume,
                   unsigned int uGuid, float fPitch) override
    {
        std::string xLine = "play " + std::to_string(pxEvent->GetHash());
        if (pxPosition)
            xLine += " at " + std::to_string(static_cast<int>(pxPosition->x)) + "," +
                     std::to_string(static_cast<int>(pxPosition->y)) + "," + std::to_string(static_cast<int>(pxPosition->z));
        xLine += piHandle ? " held" : " free";
        if (fVolume != 1.0f || fPitch != 1.0f || uGuid != 999u)
            xLine += " scaled";
        g_xLog.push_back(xLine);
        if (piHandle)
        {
            *piHandle = m_iNextHandle;
            m_xPlaying[m_iNextHandle++] = true;
        }
    }
    bool IsPlaying(int iHandle) override { return m_xPlaying[iHandle]; }
    void Release(int iHandle) override { g_xLog.push_back("release " + std::to_string(iHandle)); }
    void Stop(int iHandle, float fFade, bool bFlag) override
    {
        g_xLog.push_back("stop " + std::to_string(iHandle) + (fFade == -1.0f && bFlag ? "" : " odd"));
    }
    void QueuePreset(unsigned int uHash, float fFade, float fDuration) override
    {
        g_xLog.push_back("queue " + std::to_string(uHash) + " " + std::to_string(fFade) + " " + std::to_string(fDuration));
    }
    void UnqueuePreset(unsigned int uHash, float fFade) override
    {
        g_xLog.push_back("unqueue " + std::to_string(uHash) + " " + std::to_string(fFade));
    }
    void SendMessageBlock(unsigned short usBlock, unsigned int uGuid, float fDelay) override
    {
        g_xLog.push_back("block " + std::to_string(usBlock) + " from " + std::to_string(uGuid) + " " + std::to_string(fDelay));
    }

    int m_iNextHandle = 40;
    std::map<int, bool> m_xPlaying;
};

struct SentMessage
{
    unsigned short m_usID;
    unsigned int m_uClassification;
    unsigned int m_uGuid;
    std::vector<unsigned int> m_xWords;
};
std::vector<SentMessage> g_xSent;
bool RecordClientMessage(Tolva_Message const* pxMessage)
{
    SentMessage xSent{pxMessage->m_usMessageID, pxMessage->m_uClassification, pxMessage->m_uGuid, {}};
    xSent.m_xWords.resize(pxMessage->m_uPayloadSize / 4);
    std::memcpy(xSent.m_xWords.data(), pxMessage->m_pPayload, xSent.m_xWords.size() * 4);
    g_xSent.push_back(xSent);
    return true;
}

unsigned int FloatBits(float f)
{
    unsigned int u = 0;
    std::memcpy(&u, &f, 4);
    return u;
}

class FlowGraphFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        g_xLog.clear();
        g_xSent.clear();
        Tolva_Sound_Event_System::s_pxPlaceholder = &m_xRecorder;
        Tolva_Sound_Mixer_System::s_pxPlaceholder = &m_xRecorder;
        Tolva_StaticMessage_System::s_pxPlaceholder = &m_xRecorder;
        Tolva_Network::s_pfnProject_ClientMessageHandler = &RecordClientMessage;
        m_fSavedScaledTime = Tolva_Timers::s_fLocalScaledTime;
        m_xSavedGenerator = Tolva_Random::s_xSharedGenerator;
    }
    void TearDown() override
    {
        Tolva_Sound_Event_System::s_pxPlaceholder = nullptr;
        Tolva_Sound_Mixer_System::s_pxPlaceholder = nullptr;
        Tolva_StaticMessage_System::s_pxPlaceholder = nullptr;
        Tolva_Network::s_pfnProject_ClientMessageHandler = nullptr;
        Tolva_Sound_Event_Storage::Clear();
        Tolva_Timers::s_fLocalScaledTime = m_fSavedScaledTime;
        Tolva_Random::s_xSharedGenerator = m_xSavedGenerator;
        Tolva_Audio_System::GetListener(0)->SetPosition(Tolva_Vector_3());
        Tolva_Entity_Renderable::s_xList.Clear();
    }

    template <class T>
    T* Add(Tolva_FlowGraph& rxGraph)
    {
        return static_cast<T*>(rxGraph.GetNode(rxGraph.CreateNode(T::kuTypeHash)));
    }
    // start -> pxFirst; pxLast -> end.
    static void Chain(Tolva_FlowGraph& rxGraph, std::initializer_list<Tolva_FlowGraph_Node*> xNodes)
    {
        Tolva_FlowGraph_Node* pxPrevious = rxGraph.GetNode(Tolva_FlowGraph::kiStartHandle);
        for (Tolva_FlowGraph_Node* pxNode : xNodes)
        {
            pxPrevious->AddOutput(pxNode);
            pxPrevious = pxNode;
        }
        pxPrevious->AddOutput(rxGraph.GetNode(Tolva_FlowGraph::kiEndHandle));
    }
    static std::string H(Tolva_FlowGraph_Node const* pxNode) { return std::to_string(pxNode->GetHandle()); }

    Recorder m_xRecorder;
    float m_fSavedScaledTime = 0.0f;
    Tolva_RandomGenerator m_xSavedGenerator;
};

Bytes Written(Tolva_FlowGraph const& xGraph)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    xGraph.WriteToChunkStream(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

bool Read(Bytes const& xBytes, Tolva_FlowGraph& rxGraph)
{
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    return rxGraph.ReadFromChunkStream(xIn);
}

Tolva_Blackboard* ScriptBoard()
{
    Tolva_Blackboard* pxBoard = new Tolva_Blackboard();
    pxBoard->SetIdentity(kuBoard, "Script", "");
    pxBoard->AddVariable(kuFlag, false);
    pxBoard->AddVariable(kuCount, 0);
    return pxBoard;
}

Tolva_Any_Expression_Node* Var(unsigned int uHash) { return new Tolva_Any_Expression_BBDVar(Tolva_Blackboard_Var_Ref{kuBoard, uHash}); }
template <class T>
Tolva_Any_Expression_Node* Const(T const& xValue)
{
    return new Tolva_Any_Expression_Constant(Tolva_Any_Type(xValue));
}
template <class TKind>
Tolva_Any_Expression_Node* Op(Tolva_Any_Expression_Node* pxA, Tolva_Any_Expression_Node* pxB)
{
    Tolva_Any_Expression_Node* pxNode = new TKind();
    pxNode->LinkChild(pxA);
    pxNode->LinkChild(pxB);
    return pxNode;
}
} // namespace tolva_flowgraph_test

using Tolva_FlowGraphTest = tolva_flowgraph_test::FlowGraphFixture;

TEST_F(Tolva_FlowGraphTest, ANewGraphRunsFromStartToEndInItsFirstExecute)
{
    Tolva_FlowGraph xGraph(nullptr);
    EXPECT_EQ(2u, xGraph.GetNumNodes());
    EXPECT_TRUE(xGraph.GetNode(0)->IsOutput(1));
    EXPECT_FALSE(xGraph.IsExecuting());
    EXPECT_FALSE(xGraph.IsFinished());
    xGraph.Execute();
    EXPECT_TRUE(xGraph.IsFinished());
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
    using tolva_flowgraph_test::g_xLog;
    using tolva_flowgraph_test::RecordingNode;
    Tolva_FlowGraph xGraph(&tolva_flowgraph_test::g_xFactory);
    RecordingNode* pxA = Add<RecordingNode>(xGraph);
    RecordingNode* pxDisabled = Add<RecordingNode>(xGraph);
    RecordingNode* pxB = Add<RecordingNode>(xGraph);
    pxDisabled->SetEnabled(false);
    pxB->m_bFinishOnEnter = false;
    pxB->m_bFinishOnUpdate = true;
    Chain(xGraph, {pxA, pxDisabled, pxB});

    xGraph.Execute();
    // The disabled node is passed through in the same update and never entered or left.
    EXPECT_EQ((tolva_flowgraph_test::Log{"enter " + H(pxA), "exit " + H(pxA), "enter " + H(pxB)}), g_xLog);
    EXPECT_TRUE(xGraph.IsExecuting());
    EXPECT_EQ(Tolva_FlowGraph_Node::STATE_RUNNING, pxB->GetState());

    // Activating an active node retriggers it; it is not entered again.
    g_xLog.clear();
    pxB->SetActivated(true);
    EXPECT_EQ((tolva_flowgraph_test::Log{"retrigger " + H(pxB)}), g_xLog);

    // Paused graphs are not updated; every active node hears of it.
    g_xLog.clear();
    xGraph.Pause();
    xGraph.Update();
    EXPECT_EQ((tolva_flowgraph_test::Log{"pause " + H(pxB)}), g_xLog);
    EXPECT_TRUE(xGraph.IsPaused());
    g_xLog.clear();
    xGraph.Resume();
    xGraph.Update();
    EXPECT_EQ((tolva_flowgraph_test::Log{"resume " + H(pxB), "update " + H(pxB), "exit " + H(pxB)}), g_xLog);
    EXPECT_TRUE(xGraph.IsFinished());
    EXPECT_FALSE(xGraph.IsExecuting());

    // Reset leaves every node inactive and tells each one.
    g_xLog.clear();
    xGraph.Reset();
    EXPECT_FALSE(xGraph.GetNode(1)->IsActivated());
    EXPECT_EQ((tolva_flowgraph_test::Log{"reset " + H(pxA), "reset " + H(pxDisabled), "reset " + H(pxB)}), g_xLog);
}

TEST_F(Tolva_FlowGraphTest, StopFinishesOnlyAnExecutingGraph)
{
    using tolva_flowgraph_test::g_xLog;
    using tolva_flowgraph_test::RecordingNode;
    Tolva_FlowGraph xGraph(&tolva_flowgraph_test::g_xFactory);
    RecordingNode* pxWait = Add<RecordingNode>(xGraph);
    pxWait->m_bFinishOnEnter = false;
    Chain(xGraph, {pxWait});
    xGraph.Pause();
    xGraph.Stop(); // not executing: nothing, and still paused
    EXPECT_TRUE(xGraph.IsPaused());
    EXPECT_FALSE(xGraph.IsFinished());
    xGraph.Execute();
    ASSERT_TRUE(xGraph.IsExecuting());
    g_xLog.clear();
    xGraph.Pause();
    xGraph.Stop();
    EXPECT_TRUE(xGraph.IsFinished());
    EXPECT_FALSE(xGraph.IsPaused());
    EXPECT_FALSE(pxWait->IsActivated());
    EXPECT_EQ((tolva_flowgraph_test::Log{"pause " + H(pxWait), "exit " + H(pxWait)}), g_xLog);
}

TEST_F(Tolva_FlowGraphTest, OutputsKeepTheirLimitsAndOrder)
{
    Tolva_FlowGraph xGraph(nullptr);
    Tolva_FlowGraph_Node* pxStart = xGraph.GetNode(0);
    pxStart->AddOutput(7);
    EXPECT_EQ(1u, pxStart->GetNumOutputs()); // the single output is replaced
    EXPECT_EQ(7, pxStart->GetOutput(0));
    EXPECT_EQ(-1, pxStart->GetOutput(1));
    // A full node drops its oldest output for a new one.
    Tolva_FlowGraph_RandomNode* pxRandom = Add<Tolva_FlowGraph_RandomNode>(xGraph);
    for (int i = 100; i < 120; ++i)
        pxRandom->AddOutput(i);
    pxRandom->AddOutput(119); // no duplicates
    EXPECT_EQ(16u, pxRandom->GetNumOutputs());
    EXPECT_EQ(104, pxRandom->GetOutput(0));
    pxRandom->RemoveOutput(105);
    EXPECT_EQ(106, pxRandom->GetOutput(1));
    unsigned int uIndex = 0;
    EXPECT_TRUE(pxRandom->FindOutputIndex(119, uIndex));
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
    int const iRandom = pxRandom->GetHandle();
    xGraph.DestroyNode(iRandom);
    EXPECT_EQ(nullptr, xGraph.GetNode(iRandom));
    EXPECT_FALSE(xGraph.NodeHasInputs(iRandom));
    EXPECT_FALSE(xGraph.NodeHasOutputs(iRandom));
    EXPECT_TRUE(xGraph.NodeHasOutputs(1));
}

TEST_F(Tolva_FlowGraphTest, CopiesTakeNewHandlesAndPointAtTheirCopies)
{
    using tolva_flowgraph_test::Log;
    Tolva_FlowGraph xSource(nullptr);
    xSource.SetBlackboard(tolva_flowgraph_test::ScriptBoard());
    xSource.SetOwnerGuid(77);
    xSource.SetNetworkingModel(Tolva_FlowGraph::NETWORKING_MODEL_LOCAL);
    Tolva_FlowGraph_GuideNode* pxGuide = Add<Tolva_FlowGraph_GuideNode>(xSource);
    Tolva_FlowGraph_SwitchNode* pxSwitch = Add<Tolva_FlowGraph_SwitchNode>(xSource);
    Chain(xSource, {pxGuide, pxSwitch});
    ASSERT_TRUE(pxSwitch->SetNumCases(1));
    pxSwitch->GetCase(0)->m_xCondition.SetRoot(tolva_flowgraph_test::Const(true));
    pxSwitch->GetCase(0)->m_iHandle = 1;
    pxSwitch->AddOutput(pxGuide); // a loop back, remapped too
    ASSERT_TRUE(pxSwitch->SetNumCases(2));
    pxSwitch->GetCase(0)->m_iHandle = pxGuide->GetHandle();
    pxSwitch->GetCase(1)->m_iHandle = 1;

    Tolva_FlowGraph xCopy(nullptr);
    xCopy = xSource;
    EXPECT_EQ(77u, xCopy.GetOwnerGuid());
    EXPECT_EQ(Tolva_FlowGraph::NETWORKING_MODEL_LOCAL, xCopy.GetNetworkingModel());
    ASSERT_NE(nullptr, xCopy.GetBlackboard());
    EXPECT_NE(xSource.GetBlackboard(), xCopy.GetBlackboard());
    EXPECT_TRUE(xCopy.GetBlackboard()->HasVariable(tolva_flowgraph_test::kuFlag));
    ASSERT_EQ(4u, xCopy.GetNumNodes());
    EXPECT_EQ(0, xCopy.GetNodeByIndex(0)->GetHandle());
    EXPECT_EQ(1, xCopy.GetNodeByIndex(1)->GetHandle());
    Tolva_FlowGraph_Node* pxGuideCopy = xCopy.GetNodeByIndex(2);
    auto* pxSwitchCopy = static_cast<Tolva_FlowGraph_SwitchNode*>(xCopy.GetNodeByIndex(3));
    EXPECT_NE(pxGuide->GetHandle(), pxGuideCopy->GetHandle());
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
    using tolva_flowgraph_test::g_xLog;
    using tolva_flowgraph_test::RecordingNode;
    // Built as a record, since a nested graph is only ever read or copied.
    Tolva_FlowGraph xInner(&tolva_flowgraph_test::g_xFactory);
    RecordingNode* pxWait = Add<RecordingNode>(xInner);
    Chain(xInner, {pxWait});
    int const iWait = pxWait->GetHandle();
    Tolva_Chunk_Memory_Stream xOut(256u);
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
    xOut << 0u << false << 0;
    Tolva_FlowGraph xOuter(&tolva_flowgraph_test::g_xFactory);
    {
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(xOuter.ReadFromChunkStream(xIn));
    }
    xOuter.GetNode(0)->AddOutput(20);
    xOuter.SetBlackboard(tolva_flowgraph_test::ScriptBoard());
    xOuter.SetOwnerGuid(4242);
    Tolva_FlowGraph* pxNested = xOuter.GetNode(20)->GetNestedGraph();
    ASSERT_NE(nullptr, pxNested);
    // Only the record was copied: the flags of the test node are set again.
    RecordingNode* pxReadWait = static_cast<RecordingNode*>(pxNested->GetNode(iWait));
    ASSERT_NE(nullptr, pxReadWait);
    pxReadWait->m_bFinishOnEnter = false;
    pxReadWait->m_bTakesMessages = true;
    EXPECT_EQ(&xOuter, pxNested->GetParentGraph());
    EXPECT_EQ(4242u, pxNested->GetOwnerGuid());
    EXPECT_EQ(xOuter.GetBlackboard(), pxNested->FindBlackboardRecursive(tolva_flowgraph_test::kuBoard));
    EXPECT_EQ(nullptr, pxNested->FindBlackboardRecursive(1u));

    // Messages reach the nested graph's nodes, active or not.
    Tolva_Message xMessage;
    EXPECT_TRUE(xOuter.HandleMessage(&xMessage));

    struct Counter final : Tolva_FlowGraph::NodeTraversalFunctor
    {
        bool operator()(Tolva_FlowGraph_Node*) override { return ++m_uCount < m_uStopAt; }
        unsigned int m_uCount = 0, m_uStopAt = 100;
    } xCounter;
    EXPECT_TRUE(xOuter.Traverse(xCounter));
    EXPECT_EQ(6u, xCounter.m_uCount);
    Counter xStopper;
    xStopper.m_uStopAt = 4;
    EXPECT_FALSE(xOuter.Traverse(xStopper));

    g_xLog.clear();
    xOuter.Execute();
    EXPECT_EQ((tolva_flowgraph_test::Log{"enter " + std::to_string(iWait)}), g_xLog);
    EXPECT_TRUE(xOuter.IsExecuting());
    // Stopping the outer graph stops the nested one.
    xOuter.Stop();
    EXPECT_TRUE(pxNested->IsFinished());
    EXPECT_FALSE(pxNested->GetNode(iWait)->IsActivated());

    // The nested node finishes in the update in which its graph reaches its end.
    xOuter.Restart();
    pxReadWait->m_bFinishOnUpdate = true;
    EXPECT_FALSE(xOuter.IsFinished());
    xOuter.Update();
    EXPECT_TRUE(pxNested->IsFinished());
    EXPECT_TRUE(xOuter.IsFinished());

    // A copy of the outer graph holds its own nested graph.
    Tolva_FlowGraph xCopy(&tolva_flowgraph_test::g_xFactory);
    xCopy = xOuter;
    Tolva_FlowGraph* pxCopiedNested = xCopy.GetNodeByIndex(2)->GetNestedGraph();
    ASSERT_NE(nullptr, pxCopiedNested);
    EXPECT_NE(pxNested, pxCopiedNested);
    EXPECT_EQ(&xCopy, pxCopiedNested->GetParentGraph());
    EXPECT_EQ(3u, pxCopiedNested->GetNumNodes());
}

TEST_F(Tolva_FlowGraphTest, RecordsRoundTripAndRaiseTheHandleCounter)
{
    Tolva_FlowGraph xGraph(nullptr);
    xGraph.SetBlackboard(tolva_flowgraph_test::ScriptBoard());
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
    pxBranch->GetCondition().SetRoot(tolva_flowgraph_test::Var(tolva_flowgraph_test::kuFlag));
    Add<Tolva_FlowGraph_AssignNode>(xGraph)->GetExpression().SetRoot(
        tolva_flowgraph_test::Op<Tolva_Any_Expression_Assign>(tolva_flowgraph_test::Var(tolva_flowgraph_test::kuCount),
                                                              tolva_flowgraph_test::Const(3)));
    Tolva_FlowGraph_SwitchNode* pxSwitch = Add<Tolva_FlowGraph_SwitchNode>(xGraph);
    pxSwitch->AddOutput(1);
    pxSwitch->AddOutput(0);
    ASSERT_TRUE(pxSwitch->SetNumCases(1)); // stored with one case per output
    pxSwitch->GetCase(0)->m_xCondition.SetRoot(tolva_flowgraph_test::Const(true));
    pxSwitch->SetHasDefault(true);
    Add<Tolva_FlowGraph_SoundEventNode>(xGraph)->SetEvent(0x5555u, true, 1234u);
    Add<Tolva_FlowGraph_MixersNode>(xGraph)->SetPreset(0x6666u, 0.5f, 4.0f, true);
    Add<Tolva_FlowGraph_GuideNode>(xGraph)->SetEnabled(false);
    Chain(xGraph, {pxPause});

    tolva_flowgraph_test::Bytes const xBytes = tolva_flowgraph_test::Written(xGraph);
    Tolva_FlowGraph xRead(nullptr);
    ASSERT_TRUE(tolva_flowgraph_test::Read(xBytes, xRead));
    EXPECT_EQ(xBytes, tolva_flowgraph_test::Written(xRead));
    EXPECT_EQ(Tolva_FlowGraph::NETWORKING_MODEL_LOCAL, xRead.GetNetworkingModel());
    ASSERT_NE(nullptr, xRead.GetBlackboard());
    EXPECT_EQ(2u, static_cast<Tolva_FlowGraph_SwitchNode*>(xRead.GetNodeByIndex(8))->GetNumCases());
    EXPECT_EQ(4.0f, static_cast<Tolva_FlowGraph_RandomNode*>(xRead.GetNodeByIndex(3))->CalcTotalWeight());

    // Stored handles are kept and the counter rises past the largest.
    Tolva_Chunk_Memory_Stream xOut(256u);
    xOut << 1 << false << 1u << Tolva_FlowGraph_GuideNode::kuTypeHash;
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
        EXPECT_GE(Tolva_FlowGraph::s_iNextHandle, 501);
        pxFresh = xHandles.GetNode(500);
        ASSERT_NE(nullptr, pxFresh);
        EXPECT_EQ(16u, pxFresh->GetNumOutputs()); // the first 16 of 20
        EXPECT_EQ(615, pxFresh->GetOutput(15));
        EXPECT_EQ(Tolva_FlowGraph_Node::STATE_HELD, pxFresh->GetState());
        EXPECT_TRUE(pxFresh->IsActivated());
        EXPECT_EQ(nullptr, xHandles.GetBlackboard());
        EXPECT_EQ(2, xHandles.GetNetworkingModel());
        int const iNext = Tolva_FlowGraph::GetNextNodeHandle();
        EXPECT_GT(iNext, 500);
        EXPECT_EQ(iNext + 1, xHandles.CreateNode(Tolva_FlowGraph_GuideNode::kuTypeHash));
    }

    // Reading a graph without a blackboard into one that has one leaves none.
    Tolva_FlowGraph xEmpty(nullptr);
    ASSERT_TRUE(tolva_flowgraph_test::Read(tolva_flowgraph_test::Written(xEmpty), xRead));
    EXPECT_EQ(nullptr, xRead.GetBlackboard());
}

TEST_F(Tolva_FlowGraphTest, OldAndNewerGraphRecords)
{
    // Version 0 has no networking model: the graph keeps its own.
    Tolva_FlowGraph xSource(nullptr);
    tolva_flowgraph_test::Bytes xV0 = tolva_flowgraph_test::Written(xSource);
    xV0[0] = 0;
    xV0.resize(xV0.size() - 4);
    Tolva_FlowGraph xGraph(nullptr);
    xGraph.SetNetworkingModel(Tolva_FlowGraph::NETWORKING_MODEL_LOCAL);
    ASSERT_TRUE(tolva_flowgraph_test::Read(xV0, xGraph));
    EXPECT_EQ(Tolva_FlowGraph::NETWORKING_MODEL_LOCAL, xGraph.GetNetworkingModel());
    EXPECT_EQ(2u, xGraph.GetNumNodes());

    // Version 2 fails and changes nothing.
    Add<Tolva_FlowGraph_GuideNode>(xGraph);
    tolva_flowgraph_test::Bytes const xBefore = tolva_flowgraph_test::Written(xGraph);
    tolva_flowgraph_test::Bytes xV2 = tolva_flowgraph_test::Written(xSource);
    xV2[0] = 2;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(tolva_flowgraph_test::Read(xV2, xGraph));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("newer"));
    EXPECT_EQ(xBefore, tolva_flowgraph_test::Written(xGraph));

    // Old node versions: a version-0 sound event keeps guid 999; a version-0
    // pause ignores its elapsed word.
    Tolva_Chunk_Memory_Stream xOut(64u);
    xOut << 0 << 0 << 30 << 0u << 0.0f << 0.0f << true << false << "" << 0 << 0x77u << true;
    Tolva_FlowGraph_SoundEventNode xSound;
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xSound.ReadFromChunkStream(xIn));
    EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
    Tolva_Chunk_Memory_Stream xRewritten(64u);
    xSound.WriteToChunkStream(xRewritten);
    unsigned int uGuid = 0;
    std::memcpy(&uGuid, xRewritten.GetBuffer() + xRewritten.GetPosition() - 4, 4);
    EXPECT_EQ(999u, uGuid);
}

TEST_F(Tolva_FlowGraphTest, DamagedGraphRecordsFailCleanly)
{
    // A graph with nested graphs and expressions, cut at every length.
    Tolva_FlowGraph xGraph(nullptr);
    Add<Tolva_FlowGraph_BranchNode>(xGraph)->GetCondition().SetRoot(tolva_flowgraph_test::Const(true));
    Add<Tolva_FlowGraph_FlowGraphNode>(xGraph);
    Add<Tolva_FlowGraph_RandomNode>(xGraph)->AddWeight(1.0f);
    tolva_flowgraph_test::Bytes const xBytes = tolva_flowgraph_test::Written(xGraph);
    testing::internal::CaptureStdout();
    for (size_t u = 0; u < xBytes.size(); ++u)
    {
        Tolva_FlowGraph xRead(nullptr);
        EXPECT_FALSE(tolva_flowgraph_test::Read(tolva_flowgraph_test::Bytes(xBytes.begin(), xBytes.begin() + static_cast<long>(u)), xRead)) << u;
    }
    testing::internal::GetCapturedStdout();

    struct Case
    {
        char const* m_szName;
        std::function<void(Tolva_Chunk_Stream&)> m_fnWrite;
        char const* m_szError;
    };
    Case const axCases[] = {
        {"unknown node type", [](Tolva_Chunk_Stream& rxOut) { rxOut << 1 << false << 1u << 0x12345678u; }, "no node type 0x12345678"},
        {"graphs nested without end",
         [](Tolva_Chunk_Stream& rxOut)
         {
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
    };
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.m_szName);
        Tolva_Chunk_Memory_Stream xOut(64u);
        xCase.m_fnWrite(xOut);
        Tolva_FlowGraph xRead(nullptr);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(tolva_flowgraph_test::Read(tolva_flowgraph_test::Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition()), xRead));
        EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find(xCase.m_szError));
    }
}

TEST_F(Tolva_FlowGraphTest, RandomNodesChooseByWeight)
{
    using tolva_flowgraph_test::RecordingNode;
    Tolva_FlowGraph xGraph(&tolva_flowgraph_test::g_xFactory);
    Tolva_FlowGraph_RandomNode* pxRandom = Add<Tolva_FlowGraph_RandomNode>(xGraph);
    RecordingNode* apxOut[3];
    for (RecordingNode*& rpxOut : apxOut)
    {
        rpxOut = Add<RecordingNode>(xGraph);
        rpxOut->m_bFinishOnEnter = false;
        pxRandom->AddOutput(rpxOut);
    }
    xGraph.GetNode(0)->AddOutput(pxRandom);
    auto Chosen = [&]
    {
        xGraph.Restart();
        for (int i = 0; i < 3; ++i)
            if (apxOut[i]->IsActivated())
                return i;
        return pxRandom->IsActivated() ? -2 : -1;
    };
    // Weights 0, 0, 1: the third, unless the draw is exactly 0.
    pxRandom->AddWeight(0.0f);
    pxRandom->AddWeight(0.0f);
    pxRandom->AddWeight(1.0f);
    Tolva_Random::s_xSharedGenerator.Seed(0x1357u, 0x2468u);
    EXPECT_EQ(2, Chosen());
    Tolva_Random::s_xSharedGenerator.Seed(0u, 0u); // draws 0
    EXPECT_EQ(0, Chosen());

    // No weights: the first output; no outputs: the node stays active.
    Tolva_FlowGraph_RandomNode* pxPlain = Add<Tolva_FlowGraph_RandomNode>(xGraph);
    pxPlain->AddOutput(apxOut[1]);
    pxPlain->AddOutput(apxOut[2]);
    xGraph.GetNode(0)->AddOutput(pxPlain);
    xGraph.Restart();
    EXPECT_TRUE(apxOut[1]->IsActivated());
    Tolva_FlowGraph_RandomNode* pxStuck = Add<Tolva_FlowGraph_RandomNode>(xGraph);
    xGraph.GetNode(0)->AddOutput(pxStuck);
    xGraph.Restart();
    xGraph.Update();
    EXPECT_TRUE(pxStuck->IsActivated());
    EXPECT_TRUE(xGraph.IsExecuting());
}

TEST_F(Tolva_FlowGraphTest, ShuffleNodesVisitEveryOutputOncePerPass)
{
    using tolva_flowgraph_test::RecordingNode;
    Tolva_FlowGraph xGraph(&tolva_flowgraph_test::g_xFactory);
    Tolva_FlowGraph_ShuffleNode* pxShuffle = Add<Tolva_FlowGraph_ShuffleNode>(xGraph);
    std::map<int, int> xIndexOf;
    for (int i = 0; i < 3; ++i)
    {
        RecordingNode* pxOut = Add<RecordingNode>(xGraph);
        pxOut->m_bFinishOnEnter = false;
        pxShuffle->AddOutput(pxOut);
        xIndexOf[pxOut->GetHandle()] = i;
    }
    xGraph.GetNode(0)->AddOutput(pxShuffle);
    xGraph.Reset();
    std::vector<int> xChosen;
    for (int iEntry = 0; iEntry < 6; ++iEntry)
    {
        xGraph.Execute();
        for (auto const& xPair : xIndexOf)
            if (xGraph.GetNode(xPair.first)->IsActivated())
                xChosen.push_back(xPair.second);
        for (auto const& xPair : xIndexOf)
            xGraph.GetNode(xPair.first)->SetActivated(false);
    }
    ASSERT_EQ(6u, xChosen.size());
    EXPECT_EQ(std::vector<int>(xChosen.begin(), xChosen.begin() + 3), std::vector<int>(xChosen.begin() + 3, xChosen.end()));
    std::vector<int> xFirst(xChosen.begin(), xChosen.begin() + 3);
    std::sort(xFirst.begin(), xFirst.end());
    EXPECT_EQ((std::vector<int>{0, 1, 2}), xFirst);

    // A copy builds its order when first entered; a shuffle without outputs waits.
    Tolva_FlowGraph xCopy(&tolva_flowgraph_test::g_xFactory);
    xCopy = xGraph;
    xCopy.Execute();
    EXPECT_FALSE(xCopy.GetNodeByIndex(2)->IsActivated());
    int iActive = 0;
    for (unsigned int u = 3; u < 6; ++u)
        iActive += xCopy.GetNodeByIndex(u)->IsActivated() ? 1 : 0;
    EXPECT_EQ(1, iActive);
    Tolva_FlowGraph_ShuffleNode* pxEmpty = Add<Tolva_FlowGraph_ShuffleNode>(xGraph);
    xGraph.GetNode(0)->AddOutput(pxEmpty);
    xGraph.Restart();
    EXPECT_TRUE(pxEmpty->IsActivated());
}

TEST_F(Tolva_FlowGraphTest, BranchAssignAndSwitchFollowTheirExpressions)
{
    using tolva_flowgraph_test::RecordingNode;
    namespace t = tolva_flowgraph_test;
    Tolva_FlowGraph xGraph(&t::g_xFactory);
    xGraph.SetBlackboard(t::ScriptBoard());
    Tolva_Blackboard* pxBoard = xGraph.GetBlackboard();
    RecordingNode* pxTrue = Add<RecordingNode>(xGraph);
    RecordingNode* pxFalse = Add<RecordingNode>(xGraph);
    pxTrue->m_bFinishOnEnter = pxFalse->m_bFinishOnEnter = false;

    // A branch holds only for the bool true: the int 1 takes the false output.
    Tolva_FlowGraph_BranchNode* pxBranch = Add<Tolva_FlowGraph_BranchNode>(xGraph);
    pxBranch->AddOutput(pxTrue);
    pxBranch->AddOutput(pxFalse);
    xGraph.GetNode(0)->AddOutput(pxBranch);
    pxBranch->GetCondition().SetRoot(t::Const(1));
    xGraph.Restart();
    EXPECT_TRUE(pxFalse->IsActivated());
    pxBranch->GetCondition().SetRoot(t::Op<Tolva_Any_Expression_Equivalence>(t::Var(t::kuCount), t::Const(0.0f)));
    xGraph.Restart();
    EXPECT_TRUE(pxTrue->IsActivated());
    pxBranch->SetTrueFirst(false);
    xGraph.Restart();
    EXPECT_TRUE(pxFalse->IsActivated());

    // An assign node runs its expression against the graph's blackboard.
    Tolva_FlowGraph_AssignNode* pxAssign = Add<Tolva_FlowGraph_AssignNode>(xGraph);
    pxAssign->GetExpression().SetRoot(t::Op<Tolva_Any_Expression_Assign>(t::Var(t::kuCount), t::Const(4.9f)));
    pxAssign->AddOutput(pxTrue);
    xGraph.GetNode(0)->AddOutput(pxAssign);
    xGraph.Restart();
    int iCount = 0;
    EXPECT_TRUE(pxBoard->GetVariable(t::kuCount, iCount));
    EXPECT_EQ(4, iCount);
    EXPECT_TRUE(pxTrue->IsActivated());

    // A switch with a default and no true case finishes at once towards the default.
    Tolva_FlowGraph_SwitchNode* pxSwitch = Add<Tolva_FlowGraph_SwitchNode>(xGraph);
    pxSwitch->AddOutput(pxTrue);
    pxSwitch->AddOutput(pxFalse);
    ASSERT_TRUE(pxSwitch->SetNumCases(2));
    pxSwitch->GetCase(0)->m_xCondition.SetRoot(t::Var(t::kuFlag));
    pxSwitch->GetCase(0)->m_iHandle = pxTrue->GetHandle();
    pxSwitch->GetCase(1)->m_iHandle = pxFalse->GetHandle();
    pxSwitch->SetHasDefault(true);
    xGraph.GetNode(0)->AddOutput(pxSwitch);
    xGraph.Restart();
    EXPECT_TRUE(pxFalse->IsActivated());
    EXPECT_FALSE(pxSwitch->IsActivated());
    // Without a default it waits for the first frame in which a case holds.
    pxSwitch->SetHasDefault(false);
    pxSwitch->GetCase(1)->m_xCondition.SetRoot(t::Op<Tolva_Any_Expression_GreaterThan>(t::Var(t::kuCount), t::Const(10)));
    xGraph.Restart();
    xGraph.Update();
    EXPECT_TRUE(pxSwitch->IsActivated());
    EXPECT_FALSE(pxTrue->IsActivated() || pxFalse->IsActivated());
    pxBoard->SetVariable(t::kuCount, 11);
    xGraph.Update();
    EXPECT_FALSE(pxSwitch->IsActivated());
    EXPECT_TRUE(pxFalse->IsActivated());
}

TEST_F(Tolva_FlowGraphTest, PauseNodesWaitOnTheirTimeBase)
{
    Tolva_FlowGraph xGraph(nullptr);
    Tolva_FlowGraph_PauseNode* pxPause = Add<Tolva_FlowGraph_PauseNode>(xGraph);
    pxPause->SetDuration(2.0f, true);
    Chain(xGraph, {pxPause});
    Tolva_Timers::s_fLocalScaledTime = 10.0f;
    xGraph.Execute();
    // Time scale 0: scaled time stands still and the pause never ends.
    for (int i = 0; i < 5; ++i)
        xGraph.Update();
    EXPECT_TRUE(pxPause->IsActivated());
    Tolva_Timers::s_fLocalScaledTime = 11.5f;
    xGraph.Update();
    EXPECT_FALSE(xGraph.IsFinished());

    // Saved 1.5 s into the wait, it resumes there: 0.5 s of its time base later it ends.
    tolva_flowgraph_test::Bytes const xSaved = tolva_flowgraph_test::Written(xGraph);
    Tolva_Timers::s_fLocalScaledTime = 100.0f;
    Tolva_FlowGraph xLoaded(nullptr);
    ASSERT_TRUE(tolva_flowgraph_test::Read(xSaved, xLoaded));
    xLoaded.Update();
    EXPECT_FALSE(xLoaded.IsFinished());
    Tolva_Timers::s_fLocalScaledTime = 100.5f;
    xLoaded.Update();
    EXPECT_TRUE(xLoaded.IsFinished());

    // Pause graph: pauses on entry and ends at the first update after Resume.
    Tolva_FlowGraph xPausing(nullptr);
    Tolva_FlowGraph_PauseNode* pxGraphPause = Add<Tolva_FlowGraph_PauseNode>(xPausing);
    pxGraphPause->SetPauseGraph(true);
    Chain(xPausing, {pxGraphPause});
    xPausing.Execute();
    EXPECT_TRUE(xPausing.IsPaused());
    xPausing.Update();
    EXPECT_TRUE(pxGraphPause->IsActivated());
    xPausing.Resume();
    xPausing.Update();
    EXPECT_TRUE(xPausing.IsFinished());
}

TEST_F(Tolva_FlowGraphTest, SoundEventNodesPlayLocallyOrSendMessage205)
{
    using tolva_flowgraph_test::g_xLog;
    using tolva_flowgraph_test::g_xSent;
    bool bExists = false;
    Tolva_Sound_Event* pxEvent = Tolva_Sound_Event_Storage::CreateEvent("Alarm", bExists, 0);
    ASSERT_NE(nullptr, pxEvent);
    unsigned int const uEvent = pxEvent->GetHash();
    Tolva_Audio_System::GetListener(0)->SetPosition(Tolva_Vector_3(1, 2, 3));
    Tolva_Entity_Renderable xSpeaker(3333);
    xSpeaker.SetCurrentPosition(Tolva_Vector_3(7, 8, 9));
    Tolva_Entity_Renderable::s_xList.AddEntity(&xSpeaker);

    Tolva_FlowGraph xGraph(nullptr);
    xGraph.SetOwnerGuid(4242);
    xGraph.SetNetworkingModel(static_cast<Tolva_FlowGraph::NETWORKING_MODEL>(2));
    Tolva_FlowGraph_SoundEventNode* pxSound = Add<Tolva_FlowGraph_SoundEventNode>(xGraph);
    Chain(xGraph, {pxSound});

    // Model 2 plays locally; without wait the node finishes one update after entry.
    pxSound->SetEvent(uEvent, false, 999u);
    xGraph.Execute();
    EXPECT_EQ((tolva_flowgraph_test::Log{"play " + std::to_string(uEvent) + " at 1,2,3 free"}), g_xLog);
    EXPECT_FALSE(xGraph.IsFinished());
    xGraph.Update();
    EXPECT_TRUE(xGraph.IsFinished());

    // With wait it holds the handle and finishes once the sound stopped; at an entity's position.
    g_xLog.clear();
    pxSound->SetEvent(uEvent, true, 3333u);
    xGraph.Execute();
    EXPECT_EQ(40, pxSound->GetPlayingHandle());
    xGraph.Update();
    xGraph.Update();
    EXPECT_FALSE(xGraph.IsFinished());
    m_xRecorder.m_xPlaying[40] = false;
    xGraph.Update();
    EXPECT_TRUE(xGraph.IsFinished());
    EXPECT_EQ(-1, pxSound->GetPlayingHandle());
    EXPECT_EQ((tolva_flowgraph_test::Log{"play " + std::to_string(uEvent) + " at 7,8,9 held", "release 40"}), g_xLog);

    // Leaving the node stops a held sound; an event without a position gets none.
    g_xLog.clear();
    pxEvent->SetPlaysWithoutPosition(true);
    xGraph.Execute();
    xGraph.Stop();
    EXPECT_EQ((tolva_flowgraph_test::Log{"play " + std::to_string(uEvent) + " held", "stop 41"}), g_xLog);

    // Model 0 sends one message 205 to every client and plays nothing here.
    g_xLog.clear();
    pxEvent->SetPlaysWithoutPosition(false);
    pxSound->SetEvent(uEvent, true, 999u);
    xGraph.SetNetworkingModel(Tolva_FlowGraph::NETWORKING_MODEL_SEND);
    xGraph.Execute();
    EXPECT_TRUE(g_xLog.empty());
    ASSERT_EQ(1u, g_xSent.size());
    EXPECT_EQ(205, g_xSent[0].m_usID);
    EXPECT_EQ(8u, g_xSent[0].m_uClassification);
    EXPECT_EQ(4242u, g_xSent[0].m_uGuid);
    EXPECT_EQ((std::vector<unsigned int>{uEvent, tolva_flowgraph_test::FloatBits(1.0f), tolva_flowgraph_test::FloatBits(2.0f),
                                         tolva_flowgraph_test::FloatBits(3.0f)}),
              g_xSent[0].m_xWords);
    xGraph.Update();
    EXPECT_TRUE(xGraph.IsFinished());

    // A missing event plays nothing and the node finishes at its first update.
    g_xSent.clear();
    pxSound->SetEvent(0x1234u, true, 999u);
    xGraph.Execute();
    xGraph.Update();
    EXPECT_TRUE(xGraph.IsFinished());
    EXPECT_TRUE(g_xSent.empty());
}

TEST_F(Tolva_FlowGraphTest, MixerNodesActLocallyOnlyInModel1)
{
    using tolva_flowgraph_test::g_xLog;
    using tolva_flowgraph_test::g_xSent;
    Tolva_FlowGraph xGraph(nullptr);
    xGraph.SetOwnerGuid(4242);
    Tolva_FlowGraph_MixersNode* pxMixers = Add<Tolva_FlowGraph_MixersNode>(xGraph);
    Chain(xGraph, {pxMixers});
    pxMixers->SetPreset(0x66u, 0.5f, 4.0f, false);
    xGraph.SetNetworkingModel(Tolva_FlowGraph::NETWORKING_MODEL_LOCAL);
    xGraph.Execute();
    pxMixers->SetPreset(0x66u, 0.25f, 4.0f, true);
    xGraph.Execute();
    EXPECT_TRUE(xGraph.IsFinished());
    EXPECT_EQ((tolva_flowgraph_test::Log{"queue 102 0.500000 4.000000", "unqueue 102 0.250000"}), g_xLog);
    EXPECT_TRUE(g_xSent.empty());

    // Model 2: messages 91 and 90 without the duration, while sounds play locally.
    g_xLog.clear();
    xGraph.SetNetworkingModel(static_cast<Tolva_FlowGraph::NETWORKING_MODEL>(2));
    xGraph.Execute();
    pxMixers->SetPreset(0x66u, 0.5f, 4.0f, false);
    xGraph.Execute();
    EXPECT_TRUE(g_xLog.empty());
    ASSERT_EQ(2u, g_xSent.size());
    EXPECT_EQ(91, g_xSent[0].m_usID);
    EXPECT_EQ(90, g_xSent[1].m_usID);
    EXPECT_EQ((std::vector<unsigned int>{0x66u, tolva_flowgraph_test::FloatBits(0.5f)}), g_xSent[1].m_xWords);
    EXPECT_EQ(4242u, g_xSent[1].m_uGuid);

    // The client handler of those messages queues with the preset's own duration.
    g_xLog.clear();
    for (auto const& xSent : g_xSent)
    {
        Tolva_Message* pxMessage = Tolva_Network::CreateMessage(xSent.m_usID, 8, 0, xSent.m_xWords.data());
        ASSERT_NE(nullptr, pxMessage);
        EXPECT_TRUE(Tolva_Network::ClientMessageHandler(pxMessage));
        Tolva_Network::DestroyMessage(pxMessage);
    }
    EXPECT_EQ((tolva_flowgraph_test::Log{"unqueue 102 0.250000", "queue 102 0.500000 -1.000000"}), g_xLog);
}

TEST_F(Tolva_FlowGraphTest, ClientHandlerPlaysEvent205AndRefusesShortPayloads)
{
    using tolva_flowgraph_test::g_xLog;
    bool bExists = false;
    Tolva_Sound_Event const* pxEvent = Tolva_Sound_Event_Storage::CreateEvent("Siren", bExists, 0);
    unsigned int auWords[4] = {pxEvent->GetHash(), tolva_flowgraph_test::FloatBits(4.0f), 0u, 0u};
    Tolva_Message* pxMessage = Tolva_Network::CreateMessage(205, 16, 0, auWords);
    EXPECT_TRUE(Tolva_Network::ClientMessageHandler(pxMessage));
    auWords[1] = 0u; // all zero: no position
    EXPECT_TRUE(Tolva_Network::ClientMessageHandler(pxMessage));
    EXPECT_EQ((tolva_flowgraph_test::Log{"play " + std::to_string(pxEvent->GetHash()) + " at 4,0,0 free",
                                         "play " + std::to_string(pxEvent->GetHash()) + " free"}),
              g_xLog);
    pxMessage->m_uPayloadSize = 15;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Tolva_Network::ClientMessageHandler(pxMessage));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("dropped"));
    Tolva_Network::DestroyMessage(pxMessage);
    Tolva_Message* pxOther = Tolva_Network::CreateMessage(17, 4, 0, nullptr);
    EXPECT_FALSE(Tolva_Network::ClientMessageHandler(pxOther));
    Tolva_Network::DestroyMessage(pxOther);
}

TEST_F(Tolva_FlowGraphTest, SendMessageNodesSendTheirBlockFromTheOwner)
{
    using tolva_flowgraph_test::g_xLog;
    Tolva_FlowGraph xGraph(nullptr);
    xGraph.SetOwnerGuid(4242);
    Tolva_FlowGraph_SendMsgNode* pxSend = Add<Tolva_FlowGraph_SendMsgNode>(xGraph);
    Chain(xGraph, {pxSend});
    xGraph.Execute(); // no block: nothing is sent
    pxSend->GetMessageBlock().SetIndex(12);
    xGraph.Execute();
    EXPECT_TRUE(xGraph.IsFinished());
    EXPECT_EQ((tolva_flowgraph_test::Log{"block 12 from 4242 0.000000"}), g_xLog);
}
