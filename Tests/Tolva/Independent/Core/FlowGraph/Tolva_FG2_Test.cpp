/*
 * Builds small flow graphs as lists of node records, serialises them to bytes, reads those bytes
 * into a graph and checks how the graph behaves. Two paths are exercised: control, pushed from
 * node to node by Execute and Update, and data, pulled backwards through links into a typed
 * wrapper. Recording nodes append their hook calls to a global log that tests compare with an
 * expected sequence. Their behaviour comes from global tables keyed by node handle, which the
 * fixture empties before each test, so a test fills them after SetUp and before it runs the graph.
 */
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2.h"

#include "Tests/Tolva/Independent/Core/FlowGraph/Tolva_FG2_TestRecords.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Nodes.h"
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_NodeFactory.h"
#include "Tolva/Independent/Core/Tolva_Any_Expression_Elements.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tolva_fg2_test
{
using tolva_fg2_records::Bytes;
using tolva_fg2_records::Node;
using tolva_fg2_records::Writer;
typedef std::vector<std::string> Log;
typedef std::vector<Tolva_Vector_3> Positions;

constexpr unsigned int kuRecordingType = Tolva_GetHashID("TestFG2Recording");
constexpr unsigned int kuFlowIn = 0xC28F9FC7u;
constexpr unsigned int kuFlowA = Tolva_GetHashID("FlowA");
constexpr unsigned int kuFlowB = Tolva_GetHashID("FlowB");
constexpr unsigned int kuDataOut = Tolva_GetHashID("DataOut");
constexpr unsigned int kuDataPos = Tolva_GetHashID("DataPos");
constexpr unsigned int kuStartType = Tolva_FG2_Node_Start::kuTypeHash;
constexpr unsigned int kuEndType = Tolva_FG2_Node_End::kuTypeHash;
constexpr unsigned int kuFlowStart = Tolva_FG2_Node_Start::kuFlowStart;
constexpr unsigned int kuFlowEnd = Tolva_FG2_Node_End::kuFlowEnd;
constexpr unsigned int kuSubOut = Tolva_FG2_Node_SubFlowGraph::kuFlowOut;

Log g_xLog;
// Keyed by the handle of the recording node that serves the array. Lookup uses operator[], so a
// handle with no entry gets an empty array and contributes no positions.
std::map<int, Positions> g_xArrays;
// Read at the moment of entry, so a handle has to be listed before the graph enters that node.
std::vector<int> g_xStaying;       // recording nodes that stay active once entered
std::vector<int> g_xTakingMessage; // recording nodes that take every message

// Logs its hooks and finishes through FlowA when entered. Its data outputs
// answer its handle: as a number (DataOut; also the node's array as a
// position array) or as the position (handle, 0, 0) (DataPos).
class RecordingNode final : public Tolva_FG2_NodeType<kuRecordingType, 0>
{
public:
    unsigned int GetInputContract(unsigned int uId) const override
    {
        // Any connector other than the flow input counts as a number, so tests can invent input
        // identifiers such as 7 and 8 without registering them here.
        return uId == kuFlowIn ? Tolva_FG2_Contract::kuFlow : Tolva_FG2_Contract::kuNumber;
    }
    unsigned int GetOutputContract(unsigned int uId) const override
    {
        if (uId == kuFlowA || uId == kuFlowB)
            return Tolva_FG2_Contract::kuFlow;
        // DataOut is declared a number although it also answers array requests. The loop and array
        // tests rely on this: the wrapper handed in decides what is written, not this contract.
        return uId == kuDataPos ? Tolva_FG2_Contract::kuPosition : Tolva_FG2_Contract::kuNumber;
    }
    // The wrapper's Get returns null unless it holds the requested type, so at most one of the
    // three branches writes. If none matches, the caller's default stays as it was.
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override
    {
        float const fHandle = static_cast<float>(GetHandle());
        // The connector is not checked here, so a number pulled from DataPos would also give the
        // handle.
        if (float* pfValue = pxWrapper->Get<float>())
            *pfValue = fHandle;
        // A position is given through DataPos alone. Pulling a position from DataOut leaves the
        // default, which keeps the two outputs distinguishable.
        if (Tolva_Vector_3* pxValue = pxWrapper->Get<Tolva_Vector_3>(); pxValue && uId == kuDataPos)
            *pxValue = Tolva_Vector_3(fHandle, 0.0f, 0.0f);
        // Positions are appended without clearing first, so a caller that reuses an array must
        // empty it between requests.
        if (Tolva_FG2_PositionArray* pxArray = pxWrapper->Get<Tolva_FG2_PositionArray>())
            for (Tolva_Vector_3 const& xValue : g_xArrays[GetHandle()])
                pxArray->PushBack(xValue);
    }
    // Finishing from inside the entry hook makes the node enter and exit in one step, so the log
    // shows "enter 10 in" directly followed by "exit 10". A node listed in g_xStaying skips Finish
    // and stays active until the graph is stopped or a test finishes it.
    void OnEnterNode() override
    {
        Note("enter", GetEntryConnector() == kuFlowIn ? " in" : " other");
        if (std::find(g_xStaying.begin(), g_xStaying.end(), GetHandle()) == g_xStaying.end())
            Finish(kuFlowA);
    }
    // The call is logged before the answer is decided, so the log also shows nodes that were asked
    // and declined. Returning true ends the graph's search for a taker.
    bool HandleMessage(Tolva_Message const*) override
    {
        Note("message");
        return std::find(g_xTakingMessage.begin(), g_xTakingMessage.end(), GetHandle()) != g_xTakingMessage.end();
    }
    void OnRetriggerNode() override { Note("retrigger"); }
    void OnExitNode() override { Note("exit"); }
    void OnResetNode() override { Note("reset"); }
    void OnPauseNode(bool bPaused) override { Note(bPaused ? "pause" : "resume"); }

private:
    // Entries have the form "what handle" plus an optional suffix, for example "enter 10 in" or
    // "pause 11". Expected logs must match this spacing exactly.
    void Note(char const* szWhat, char const* szMore = "")
    {
        g_xLog.push_back(std::string(szWhat) + " " + std::to_string(GetHandle()) + szMore);
    }
};

// Adds the recording node and the step value, which the stock factory does not create, and passes
// other hashes to the base class. An unknown hash therefore still yields null, and reading its
// record fails.
class TestFactory final : public Tolva_FG2_NodeFactory
{
public:
    Tolva_FG2_Node* CreateNode(unsigned int uTypeHash) const override
    {
        if (uTypeHash == kuRecordingType)
            return new RecordingNode();
        if (uTypeHash == Tolva_FG2_Node_StepValue::kuTypeHash)
            return new Tolva_FG2_Node_StepValue();
        return Tolva_FG2_NodeFactory::CreateNode(uTypeHash);
    }
};
// Graphs are given the address of this object, so it lives at namespace scope, where it outlasts
// the graphs created inside the tests.
TestFactory const g_xTestFactory;

class TestGraph final : public Tolva_FG2
{
public:
    TestGraph() { SetFG2NodeFactory(&g_xTestFactory); }
    // Delegating to the default constructor installs the test factory before the records are read.
    // Reading creates the nodes, so with the order reversed the recording type would be unknown
    // and the read would fail.
    explicit TestGraph(std::vector<Node> const& xNodes) : TestGraph()
    {
        // A fatal assertion cannot be used in a constructor because it returns a value-less
        // result, so a failed read is reported here and the test body carries on.
        EXPECT_TRUE(tolva_fg2_records::Read(tolva_fg2_records::FG2Bytes(xNodes), *this));
    }
    template <class T>
    T* Get(int iHandle)
    {
        // The cast is unchecked. The caller has to name the class that matches the type hash
        // recorded for that handle.
        return static_cast<T*>(GetNode(iHandle));
    }
    // A value pulled through the end node's input connector.
    template <class T>
    T PullAtEnd(unsigned int uConnector, T const& xDefault)
    {
        // The type of the default picks the type of the request: -1.0f asks for a number, a
        // Tolva_Vector_3 asks for a position. The default comes back when nothing is written, so
        // tests choose one that differs from the expected value.
        return GetNode(kiEndHandle)->PullInput<T>(uConnector, xDefault);
    }
};


// Start node (handle 0) with its flow output to (iTarget, uConnector) and data outputs.
Node Start(int iTarget, unsigned int uConnector, std::vector<tolva_fg2_records::Output> xData = {})
{
    // The flow output goes to the front, so data outputs passed by the caller follow it in the
    // table.
    xData.insert(xData.begin(), tolva_fg2_records::Output{kuFlowStart, {{iTarget, uConnector}}});
    return Node{kuStartType, Tolva_FG2::kiStartHandle, {}, xData};
}
// The flow input is placed ahead of the data inputs. End({0x99}) thus yields the connectors
// kuFlowEnd and 0x99, and a link to any other identifier on this node is dropped on reading.
Node End(std::vector<unsigned int> xDataInputs = {})
{
    xDataInputs.insert(xDataInputs.begin(), kuFlowEnd);
    return Node{kuEndType, Tolva_FG2::kiEndHandle, xDataInputs, {}};
}
// Nodes that merely supply data pass an empty input list, which removes the flow input and leaves
// them out of the control path.
Node Recording(int iHandle, std::vector<tolva_fg2_records::Output> xOutputs = {}, std::vector<unsigned int> xInputs = {kuFlowIn})
{
    return Node{kuRecordingType, iHandle, xInputs, xOutputs};
}
// The trailing payload comes before the leading one in the parameter list, so a node with just a
// leading payload must pass nullptr first, as the interpolation records do.
Node Typed(unsigned int uType, int iHandle, int iVersion, std::vector<unsigned int> xInputs,
           std::vector<tolva_fg2_records::Output> xOutputs, Writer fnAfter = nullptr, Writer fnBefore = nullptr)
{
    Node xNode{uType, iHandle, xInputs, xOutputs, iVersion};
    xNode.m_fnAfter = fnAfter;
    xNode.m_fnBefore = fnBefore;
    return xNode;
}
Writer Floats(std::vector<float> xValues)
{
    // The values are captured by copy because the writer runs later, when the graph is serialised,
    // by which time the caller's list is gone.
    return [xValues](Tolva_Chunk_Stream& rxOut) {
        for (float fValue : xValues)
            rxOut << fValue;
    };
}

Tolva_Any_Expression_Node* Constant(Tolva_Any_Type const& xValue) { return new Tolva_Any_Expression_Constant(xValue); }
Tolva_Any_Expression_Node* Parameter(unsigned int uHash) { return new Tolva_Any_Expression_ExtraParameter(uHash); }
// The left operand is linked first and the order carries meaning: GreaterThan over Parameter and
// Constant(5) tests parameter > 5, not the reverse.
template <class TOperator>
Tolva_Any_Expression_Node* Binary(Tolva_Any_Expression_Node* pxLeft, Tolva_Any_Expression_Node* pxRight)
{
    Tolva_Any_Expression_Node* pxNode = new TOperator();
    pxNode->LinkChild(pxLeft);
    pxNode->LinkChild(pxRight);
    return pxNode;
}

typedef std::vector<std::pair<unsigned int, unsigned int>> VarInputs;
// The expression record and (bVarInputs) the variable inputs.
Writer ExpressionAfter(std::function<Tolva_Any_Expression_Node*()> fnRoot, VarInputs xInputs, bool bVarInputs = true)
{
    // Takes a function that builds the tree rather than a finished tree, so each run of the writer
    // makes its own nodes and no tree is shared between two expressions.
    return [fnRoot, xInputs, bVarInputs](Tolva_Chunk_Stream& rxOut) {
        Tolva_Any_Expression xExpression;
        xExpression.SetRoot(fnRoot());
        xExpression.WriteToChunkStream(rxOut);
        // Older node versions have no variable input table. Writing one for them would shift the
        // bytes that the reader takes next.
        if (!bVarInputs)
            return;
        // The table is a count followed by pairs of connector hash and contract. Its order
        // matters, since the condition node exposes inputs to its expression by position.
        rxOut << static_cast<int>(xInputs.size());
        for (auto const& xInput : xInputs)
            rxOut << xInput.first << xInput.second;
    };
}
Writer Words(std::vector<int> xWords)
{
    return [xWords](Tolva_Chunk_Stream& rxOut) {
        for (int iWord : xWords)
            rxOut << iWord;
    };
}

// Runs updates until the graph finishes (at most iMax).
bool RunToEnd(Tolva_FG2& rxGraph, int iMax = 50)
{
    // The finished state is tested before each update, so a graph that is already done is not
    // updated again. The limit turns a graph that never ends into a false result instead of a
    // hang.
    for (int i = 0; i < iMax && !rxGraph.IsFinished(); ++i)
        rxGraph.Update();
    return rxGraph.IsFinished();
}

// The log and the tables are globals and would otherwise carry entries from one test into the
// next. A derived fixture that overrides SetUp has to call this one.
class FG2Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_xLog.clear();
        g_xArrays.clear();
        g_xStaying.clear();
        g_xTakingMessage.clear();
    }
};
} // namespace tolva_fg2_test

using tolva_fg2_test::FG2Test;

TEST_F(FG2Test, EmptyAndStraightGraphsAndRecordVersions)
{
    using namespace tolva_fg2_test;
    // With no nodes there is no start node to activate. The graph counts as finished from the
    // outset, running it has no effect, and a message finds no taker.
    TestGraph xEmpty(std::vector<Node>{});
    EXPECT_TRUE(xEmpty.IsFinished());
    EXPECT_FALSE(xEmpty.IsExecuting());
    xEmpty.Update();
    xEmpty.Execute();
    EXPECT_FALSE(xEmpty.HandleMessage(nullptr));

    std::vector<Node> const xStraight = {Start(Tolva_FG2::kiEndHandle, kuFlowEnd), End()};
    TestGraph xGraph(xStraight);
    EXPECT_FALSE(xGraph.IsFinished());
    // Start leads straight to the end node, and Execute alone carries control that far, so no
    // Update is needed.
    xGraph.Execute();
    EXPECT_TRUE(xGraph.IsFinished());
    EXPECT_FALSE(xGraph.IsExecuting());

    // Version 0 reads the same bytes; version 2 fails and changes nothing.
    Tolva_FG2 xOld;
    EXPECT_TRUE(tolva_fg2_records::Read(tolva_fg2_records::FG2Bytes(xStraight, 0), xOld));
    EXPECT_EQ(xOld.GetNumNodes(), 2u);
    // A version 2 record with no nodes would empty the graph if it were accepted. The count
    // staying at 2 shows that a refused read leaves the existing nodes in place.
    EXPECT_FALSE(tolva_fg2_records::Read(tolva_fg2_records::FG2Bytes({}, 2), xOld));
    EXPECT_EQ(xOld.GetNumNodes(), 2u);
    Bytes const xWritten = tolva_fg2_records::Written(xOld);
    Tolva_FG2 xAgain;
    ASSERT_TRUE(tolva_fg2_records::Read(xWritten, xAgain));
    // Two written forms are compared, not the written form and the input. The input was a version
    // 0 record, and writing need not reproduce that version.
    EXPECT_EQ(tolva_fg2_records::Written(xAgain), xWritten);

    // The FG2 factory does not make generic nodes (nor the step value).
    EXPECT_FALSE(tolva_fg2_records::Read(
        tolva_fg2_records::FG2Bytes({Node{Tolva_NG_Node::kuTypeHash, 5, {}, {}, 1}}), xAgain));
    EXPECT_EQ(Tolva_FG2_NodeFactory::s_xNodeFactory.CreateNode(Tolva_NG_Node::kuTypeHash), nullptr);
    EXPECT_EQ(Tolva_FG2_NodeFactory::s_xNodeFactory.CreateNode(Tolva_FG2_Node_StepValue::kuTypeHash), nullptr);
    auto const& xTypes = Tolva_FG2_NodeFactory::s_xNodeFactory.GetSupportedTypes();
    // The count, the first and the last entry pin the order of this list, so adding a type means
    // updating them. The list is narrower than what can be created: the round-trip test reads 18
    // distinct type hashes into a plain graph.
    EXPECT_EQ(xTypes.GetCount(), 15u);
    EXPECT_EQ(xTypes.GetHead()->m_xData, Tolva_FG2_Node_ConstantValue::kuTypeHash);
    EXPECT_EQ(xTypes.GetTail()->m_xData, Tolva_FG2_Node_InterpolateValues::kuTypeHash);
}

TEST_F(FG2Test, ControlFollowsTheFirstLinkOfTheFlowOutput)
{
    using namespace tolva_fg2_test;
    // 10 finishes through FlowA: its data output comes first in the list;
    // FlowA has two links and only the first (to 11) is followed.
    TestGraph xGraph({Start(10, kuFlowIn), End(),
                      Recording(10, {{kuDataOut, {{11, 7}}}, {kuFlowA, {{11, kuFlowIn}, {12, kuFlowIn}}}}),
                      Recording(11, {}, {kuFlowIn, 7, 8}), Recording(12)});
    xGraph.Execute();
    // Node 10 calls Finish inside its entry hook, yet its exit is logged before 11 enters. Both
    // nodes run within the single Execute, and node 12, the second link's target, never appears.
    EXPECT_EQ(g_xLog, (Log{"enter 10 in", "exit 10", "enter 11 in", "exit 11"}));
    EXPECT_FALSE(xGraph.Get<Tolva_FG2_Node>(12)->IsActivated());

    // Finishing through identifier 0 picks the flow output whatever the table order.
    g_xLog.clear();
    Tolva_FG2_Node* pxTen = xGraph.GetNode(10);
    // Entry through connector 99, which node 10 does not declare. Activation just marks the node
    // as entering; its hook waits for an update.
    pxTen->SetActivated(true, 99);
    pxTen->Finish(0);
    // Checked by state rather than by log, because node 11 has been activated but not yet entered.
    EXPECT_TRUE(xGraph.GetNode(11)->IsActivated());

    // Retriggering keeps the first entry connector.
    g_xLog.clear();
    // Node 11 is already active here, so a second activation calls the retrigger hook at once,
    // without waiting for an update. The new connector 8 is ignored.
    xGraph.GetNode(11)->SetActivated(true, 8);
    EXPECT_EQ(g_xLog, (Log{"retrigger 11"}));
    EXPECT_EQ(xGraph.GetNode(11)->GetEntryConnector(), kuFlowIn);

    // Pulls: one link gives the source's value, none or several keep the default.
    EXPECT_FLOAT_EQ(xGraph.GetNode(11)->PullInput<float>(7, -1.0f), 10.0f);
    EXPECT_FLOAT_EQ(xGraph.GetNode(11)->PullInput<float>(8, -1.0f), -1.0f);
    // A value of another type is never written through the wrapper.
    Tolva_FG2_PositionArray xArray;
    Tolva_FG2_DataWrapper<Tolva_FG2_PositionArray> xWrapper(&xArray);
    EXPECT_EQ(xWrapper.Get<float>(), nullptr);
}

TEST_F(FG2Test, DisabledNodesPassControlOnWithoutEntering)
{
    using namespace tolva_fg2_test;
    TestGraph xGraph({Start(10, kuFlowIn), End(), Recording(10, {{kuFlowA, {{11, kuFlowIn}}}}), Recording(11),
                      Recording(20, {{kuFlowA, {{21, kuFlowIn}}}}), Recording(21, {{kuFlowA, {{20, kuFlowIn}}}})});
    xGraph.GetNode(10)->SetEnabled(false);
    // The disabled node passes control through FlowA to node 11 during this call. Node 11 then
    // waits in the entering state because no update has run, which is why the log stays empty.
    xGraph.GetNode(10)->SetActivated(true, kuFlowIn);
    EXPECT_FALSE(xGraph.GetNode(10)->IsActivated());
    EXPECT_EQ(xGraph.GetNode(11)->GetState(), Tolva_FG2_Node::STATE_ENTERING);
    EXPECT_TRUE(g_xLog.empty());

    // A loop of disabled nodes comes back to a node that is still entering:
    // that is a retrigger, and the pass ends there.
    xGraph.GetNode(20)->SetEnabled(false);
    xGraph.GetNode(21)->SetEnabled(false);
    xGraph.GetNode(20)->SetActivated(true, kuFlowIn);
    // Control goes from 20 to 21 and back to 20, which is still marked as entering. The single
    // entry shows that the loop was walked once, that neither node was entered, and that the
    // retrigger hook runs even on a disabled node.
    EXPECT_EQ(g_xLog, (Log{"retrigger 20"}));
}

TEST_F(FG2Test, RunControlReachesTheActiveNodes)
{
    using namespace tolva_fg2_test;
    // The delay never expires, so the graph keeps executing.
    TestGraph xGraph({Start(10, Tolva_FG2_Node_Delay::kuFlowIn), End(),
                      Typed(Tolva_FG2_Node_Delay::kuTypeHash, 10, 0, {Tolva_FG2_Node_Delay::kuFlowIn},
                            {{Tolva_FG2_Node_Delay::kuFlowTrue, {{1, kuFlowEnd}}}}, Floats({1.0e9f})),
                      Recording(20)});
    // Stop on a graph that is not executing changes nothing, not even paused.
    xGraph.Pause();
    xGraph.Stop();
    EXPECT_TRUE(xGraph.IsPaused());
    xGraph.Execute();
    EXPECT_TRUE(xGraph.IsExecuting());
    EXPECT_FALSE(xGraph.IsPaused());
    xGraph.Pause();
    xGraph.Update();
    EXPECT_TRUE(xGraph.IsExecuting());
    xGraph.Resume();
    xGraph.Stop();
    // A stopped graph reports itself as finished although control never reached the end node, and
    // the active delay is deactivated.
    EXPECT_TRUE(xGraph.IsFinished());
    EXPECT_FALSE(xGraph.GetNode(10)->IsActivated());
    g_xLog.clear();
    // Restart resets the nodes and then executes again. The reset reaches the idle node 20, and
    // the delay keeps the graph executing afterwards.
    xGraph.Restart();
    EXPECT_EQ(g_xLog, (Log{"reset 20"}));
    EXPECT_TRUE(xGraph.IsExecuting());
    // Unlike Restart, Reset does not start the graph again.
    xGraph.Reset();
    EXPECT_FALSE(xGraph.IsExecuting());
}

TEST_F(FG2Test, PauseStopAndMessagesReachTheNodes)
{
    using namespace tolva_fg2_test;
    // Nodes 10 and 11 have to remain active, or there would be nothing left to pause, resume or
    // stop. Both 11 and 12 accept messages, so the log can show that the search ends at the first
    // taker.
    g_xStaying = {10, 11};
    g_xTakingMessage = {11, 12};
    TestGraph xGraph({Start(10, kuFlowIn), End(), Recording(10, {{kuFlowA, {{1, kuFlowEnd}}}}), Recording(11),
                      Recording(12)});
    xGraph.Execute();
    // No link leads to node 11, so it is activated by hand, and the following update performs its
    // entry. The log is cleared afterwards to drop both entry lines.
    xGraph.GetNode(11)->SetActivated(true, kuFlowIn);
    xGraph.Update();
    g_xLog.clear();
    xGraph.Pause();
    xGraph.Resume();
    // Messages go to every node in table order until one takes it.
    EXPECT_TRUE(xGraph.HandleMessage(nullptr));
    xGraph.Stop();
    EXPECT_TRUE(xGraph.IsFinished());
    // Node 12 would take the message but is not asked, since 11 took it first. It was never
    // activated either, so it has no pause, resume or exit line.
    EXPECT_EQ(g_xLog, (Log{"pause 10", "pause 11", "resume 10", "resume 11", "message 10", "message 11", "exit 10",
                           "exit 11"}));
}

TEST_F(FG2Test, BadLinksAreDroppedAndPullCyclesEnd)
{
    using namespace tolva_fg2_test;
    constexpr unsigned int kuSource = Tolva_FG2_Node_TranslateVector::kuDataSource;
    constexpr unsigned int kuResult = Tolva_FG2_Node_TranslateVector::kuDataResult;
    // Node 77 does not exist and the end node has no connector 0x1234, so those two links of FlowA
    // vanish on reading. The valid third link becomes link 0, the one control follows, and the
    // graph can still finish.
    TestGraph xGraph({Start(10, kuFlowIn), End({0x99}),
                      Recording(10, {{kuFlowA, {{77, kuFlowIn}, {1, 0x1234}, {1, kuFlowEnd}}}}),
                      // Two translations feeding each other, read by the end node.
                      Typed(Tolva_FG2_Node_TranslateVector::kuTypeHash, 30, 0, {kuSource},
                            {{kuResult, {{31, kuSource}, {1, 0x99}}}}),
                      Typed(Tolva_FG2_Node_TranslateVector::kuTypeHash, 31, 0, {kuSource}, {{kuResult, {{30, kuSource}}}})});
    Tolva_NG_Connector const* pxFlow = xGraph.GetNode(10)->GetOutputConnector(kuFlowA);
    ASSERT_EQ(pxFlow->GetNumLinks(), 1u);
    EXPECT_EQ(pxFlow->GetLink(0)->m_iTargetNode, 1);
    Tolva_Vector_3 const xValue = xGraph.PullAtEnd(0x99, Tolva_Vector_3(5.0f, 5.0f, 5.0f));
    // Node 30 asks 31, which asks 30 again, and the chain has to end by itself. The zero vector
    // differs from the default of (5, 5, 5), so the check shows that a result was written and not
    // merely that the pull returned.
    EXPECT_EQ(xValue, Tolva_Vector_3());
    xGraph.Execute();
    EXPECT_TRUE(xGraph.IsFinished());
}

TEST_F(FG2Test, SubFlowGraphsRunEmbeddedGraphsAndPassValues)
{
    using namespace tolva_fg2_test;
    constexpr unsigned int kuSubType = Tolva_FG2_Node_SubFlowGraph::kuTypeHash;
    // Inner graph: the start's data output 0x77 (the outer node's input) is
    // the x of a vector, which reaches the end's input 0x88 (the outer
    // node's output).
    typedef Tolva_FG2_Node_Vector Vec;
    std::vector<Node> const xInner = {Start(1, kuFlowEnd, {{0x77, {{5, Vec::kuDataX}}}}), End({0x88}),
                                      Typed(Vec::kuTypeHash, 5, 0, {Vec::kuDataX}, {{Vec::kuDataVectorOut, {{1, 0x88}}}},
                                            Floats({0.0f, 0.0f, 0.0f}))};
    // A graph whose node 5 embeds the inner graph, giving two levels of embedding once node 11 of
    // the outer graph holds it.
    std::vector<Node> const xMiddle = {Start(5, kuFlowStart), End(),
                                       Typed(kuSubType, 5, 0, {kuFlowStart}, {{kuSubOut, {{1, kuFlowEnd}}}},
                                             [xInner](Tolva_Chunk_Stream& rxOut) { tolva_fg2_records::WriteFG2(rxOut, xInner); })};
    TestGraph xGraph({Start(10, kuFlowStart), End({0x99}), Recording(20, {{kuDataOut, {{10, 0x77}}}}, {}),
                      Typed(kuSubType, 10, 0, {kuFlowStart, 0x77}, {{kuSubOut, {{1, kuFlowEnd}}}, {0x88, {{1, 0x99}}}},
                            [xInner](Tolva_Chunk_Stream& rxOut) { tolva_fg2_records::WriteFG2(rxOut, xInner); }),
                      Typed(kuSubType, 11, 0, {kuFlowStart}, {},
                            [xMiddle](Tolva_Chunk_Stream& rxOut) { tolva_fg2_records::WriteFG2(rxOut, xMiddle); })});
    // The value 20 travels from node 20 into input 0x77, through the inner start node to the
    // vector's x, then out by the inner end input 0x88 to the outer end input 0x99. This happens
    // before Execute, since a pull does not need a running graph.
    EXPECT_EQ(xGraph.PullAtEnd(0x99, Tolva_Vector_3()), Tolva_Vector_3(20, 0, 0));
    auto* pxSub = xGraph.Get<Tolva_FG2_Node_SubFlowGraph>(10);
    // The outer connectors take their contracts from the inside: 0x77 feeds the vector's x, a
    // number, and 0x88 is fed by a vector, a position.
    EXPECT_EQ(pxSub->GetInputContract(0x77), Tolva_FG2_Contract::kuNumber);
    EXPECT_EQ(pxSub->GetOutputContract(0x88), Tolva_FG2_Contract::kuPosition);
    EXPECT_EQ(pxSub->GetEmbeddedGraph().GetParentGraph(), &xGraph);

    xGraph.Execute();
    EXPECT_TRUE(pxSub->GetEmbeddedGraph().IsFinished());
    // The embedded graph completes as its node is entered, but the node itself passes control on
    // in its next update. The outer graph therefore needs one more Update to finish.
    EXPECT_FALSE(xGraph.IsFinished());
    xGraph.Update();
    EXPECT_TRUE(xGraph.IsFinished());
    // Entering again resets the embedded graph first.
    xGraph.Restart();
    EXPECT_TRUE(pxSub->GetEmbeddedGraph().IsFinished());

    xGraph.SetOwnerGuid(42);
    auto* pxMiddle = xGraph.Get<Tolva_FG2_Node_SubFlowGraph>(11);
    auto* pxDeepest = static_cast<Tolva_FG2_Node_SubFlowGraph*>(pxMiddle->GetEmbeddedGraph().GetNode(5));
    // The owner set on the outer graph has to reach graphs two levels down and the nodes inside
    // them, not just the first embedded graph.
    EXPECT_EQ(pxDeepest->GetEmbeddedGraph().GetOwnerGuid(), 42u);
    EXPECT_EQ(pxDeepest->GetEmbeddedGraph().GetNode(0)->GetOwnerGuid(), 42u);

    // Graphs nested too deep are refused.
    std::vector<Node> xNested = xInner;
    // Wraps the list kuMaxNesting + 1 times, going past the limit. The lambda copies the current
    // list before the assignment replaces it, so each level holds the one built before.
    for (unsigned int u = 0; u <= Tolva_FG2::kuMaxNesting; ++u)
        xNested = {Start(1, kuFlowEnd), End(),
                   Typed(kuSubType, 5, 0, {kuFlowStart}, {}, [xNested](Tolva_Chunk_Stream& rxOut) {
                       tolva_fg2_records::WriteFG2(rxOut, xNested);
                   })};
    Tolva_FG2 xDeep;
    // Exceeding the depth makes the whole read fail, rather than dropping the innermost graph.
    EXPECT_FALSE(tolva_fg2_records::Read(tolva_fg2_records::FG2Bytes(xNested), xDeep));
}

TEST_F(FG2Test, ConditionsTakeTheirBranchFromTheFirstFourVariables)
{
    using namespace tolva_fg2_test;
    constexpr unsigned int kuType = Tolva_FG2_Node_Condition::kuTypeHash;
    constexpr unsigned int kuTrue = Tolva_FG2_Node_Condition::kuFlowTrue;
    constexpr unsigned int kuFalse = Tolva_FG2_Node_Condition::kuFlowFalse;
    // The position array 0xA6 is not kept as a variable, so it takes up no place. The order
    // becomes A1, A2, A3, A4, A5, which makes the position A4 the fourth and A5 the fifth.
    VarInputs const xInputs = {{0xA1, Tolva_FG2_Contract::kuNumber},   {0xA2, Tolva_FG2_Contract::kuNumber},
                               {0xA6, Tolva_FG2_Contract::kuPositionArray}, {0xA3, Tolva_FG2_Contract::kuNumber},
                               {0xA4, Tolva_FG2_Contract::kuPosition}, {0xA5, Tolva_FG2_Contract::kuNumber}};
    // The expected value is the handle of the recording node that must be entered: 30 lies behind
    // the true output and 31 behind the false one.
    struct Case
    {
        char const* szName;
        std::function<Tolva_Any_Expression_Node*()> fnRoot;
        int iVersion;
        int iExpected;
    };
    // Node 20 feeds the numeric inputs with 20, so "above 5" holds whenever the expression can see
    // its input. For A5 the same comparison comes out false, because a fifth variable is not
    // offered to the expression.
    auto fnAbove = [](unsigned int uHash) {
        return [uHash]() { return Binary<Tolva_Any_Expression_GreaterThan>(Parameter(uHash), Constant(Tolva_Any_Type(5.0f))); };
    };
    // In the position case A4 is (20, 0, 0), whose distance of 20 from the origin exceeds 5. The
    // integer 1 goes to the false branch because a result that is not a bool does not count as
    // true.
    Case const axCases[] = {
        {"first input", fnAbove(0xA1), 2, 30},
        {"fourth input, a position", [] { return Binary<Tolva_Any_Expression_GreaterThan>(Binary<Tolva_Any_Expression_Distance>(Parameter(0xA4), Constant(Tolva_Any_Type(Tolva_Vector_3()))), Constant(Tolva_Any_Type(5.0f))); }, 2, 30},
        {"fifth input unseen", fnAbove(0xA5), 2, 31},
        {"integer result", [] { return Constant(Tolva_Any_Type(1)); }, 2, 31},
        {"bool true, version 0", [] { return Constant(Tolva_Any_Type(true)); }, 0, 30},
        {"bool false, version 1", [] { return Constant(Tolva_Any_Type(false)); }, 1, 31},
    };
    for (Case const& xCase : axCases)
    {
        g_xLog.clear();
        std::vector<unsigned int> xConnectors = {kuFlowIn};
        for (auto const& xInput : xInputs)
            xConnectors.push_back(xInput.first);
        // The layout depends on the version. Version 0 has the expression alone, version 1 adds
        // extra parameters after it, and version 2 has a leading word and ends with the variable
        // input table.
        Writer fnBefore = xCase.iVersion >= 2 ? Words({0}) : nullptr;
        Writer fnExpression = ExpressionAfter(xCase.fnRoot, xInputs, xCase.iVersion >= 2);
        Writer fnAfter = xCase.iVersion == 1 ? Writer([fnExpression](Tolva_Chunk_Stream& rxOut) {
            fnExpression(rxOut);
            Tolva_Any_Expression::Context::ExtraParameters().WriteToChunkStream(rxOut);
        })
                                             : fnExpression;
        TestGraph xGraph({Start(10, kuFlowIn), End(),
                          Typed(kuType, 10, xCase.iVersion, xConnectors, {{kuTrue, {{30, kuFlowIn}}}, {kuFalse, {{31, kuFlowIn}}}},
                                fnAfter, fnBefore),
                          Recording(20, {{kuDataOut, {{10, 0xA1}, {10, 0xA2}, {10, 0xA3}, {10, 0xA5}}}, {kuDataPos, {{10, 0xA4}}}}, {}),
                          Recording(30), Recording(31)});
        auto* pxCondition = xGraph.Get<Tolva_FG2_Node_Condition>(10);
        ASSERT_NE(pxCondition, nullptr) << xCase.szName;
        // Five of the six inputs are kept for version 2, the array being left out. Versions 0 and
        // 1 store no table, so they have none, even though the connectors are present.
        EXPECT_EQ(pxCondition->GetNumVarInputs(), xCase.iVersion >= 2 ? 5u : 0u) << xCase.szName;
        EXPECT_EQ(pxCondition->GetInputContract(0xA6), 0u) << xCase.szName;
        xGraph.Execute();
        // Execute brings control to the condition; the extra update leaves time for the chosen
        // branch to be entered before the log is searched.
        xGraph.Update();
        std::string const xExpected = "enter " + std::to_string(xCase.iExpected) + " in";
        EXPECT_NE(std::find(g_xLog.begin(), g_xLog.end(), xExpected), g_xLog.end()) << xCase.szName;
    }
}

TEST_F(FG2Test, ExpressionNodesKeepTheirLastResult)
{
    using namespace tolva_fg2_test;
    constexpr unsigned int kuType = Tolva_FG2_Node_Expression::kuTypeHash;
    constexpr unsigned int kuOut = Tolva_FG2_Node_Expression::kuDataOutput;
    auto fnSum = [] { return Binary<Tolva_Any_Expression_Add>(Parameter(0xB1), Constant(Tolva_Any_Type(2.0f))); };
    TestGraph xGraph({Start(10, kuFlowIn), End({0x99}),
                      Typed(kuType, 10, 3, {kuFlowIn, 0xB1}, {{Tolva_FG2_Node_Expression::kuFlowOut, {{1, kuFlowEnd}}}, {kuOut, {{1, 0x99}}}},
                            ExpressionAfter(fnSum, {{0xB1, Tolva_FG2_Contract::kuNumber}}), Words({3, 0})),
                      Recording(20, {{kuDataOut, {{10, 0xB1}}}}, {})});
    EXPECT_FLOAT_EQ(xGraph.PullAtEnd(0x99, -1.0f), -1.0f); // nothing computed before entry
    xGraph.Execute();
    EXPECT_TRUE(xGraph.IsFinished());
    // Input 0xB1 supplies 20 and the expression adds 2. The result is stored on entry and can
    // still be read after the node and the graph have finished.
    EXPECT_FLOAT_EQ(xGraph.PullAtEnd(0x99, -1.0f), 22.0f);
    EXPECT_EQ(xGraph.GetNode(10)->GetOutputContract(kuOut), Tolva_FG2_Contract::kuNumber);
    // A position asked of a number result is left alone.
    EXPECT_EQ(xGraph.PullAtEnd(0x99, Tolva_Vector_3(1.0f, 1.0f, 1.0f)), Tolva_Vector_3(1.0f, 1.0f, 1.0f));

    // Version 2: node, expression, extra parameters, result type.
    Writer fnOld = [fnSum](Tolva_Chunk_Stream& rxOut) {
        ExpressionAfter(fnSum, {}, false)(rxOut);
        Tolva_Any_Expression::Context::ExtraParameters().WriteToChunkStream(rxOut);
        rxOut << 6;
    };
    // No start or end node is needed, because this graph is read for its contract and never
    // executed. The position contract comes from the result type at the end of the version 2
    // record.
    TestGraph xOld({Typed(kuType, 10, 2, {kuFlowIn}, {}, fnOld)});
    EXPECT_EQ(xOld.GetNode(10)->GetOutputContract(kuOut), Tolva_FG2_Contract::kuPosition);
}

namespace tolva_fg2_test
{
class FG2ClockTest : public FG2Test
{
protected:
    void SetUp() override
    {
        // The base call clears the shared tables. The test tick source has to be in place before
        // the timers initialise, so that they start from the controlled clock.
        FG2Test::SetUp();
        Tolva_TestTickSource::Install(1000000);
        Tolva_Timers::Initialise();
    }
    void TearDown() override
    {
        // The time scale is put back to 1 because the test sets it to 0. The rest is undone in the
        // reverse order of SetUp, with the timers shut down while their tick source is still
        // installed.
        Tolva_Timers::SetGameTimeScale(1.0f);
        Tolva_Timers::Shutdown();
        Tolva_TestTickSource::Uninstall();
    }
};
} // namespace tolva_fg2_test

using tolva_fg2_test::FG2ClockTest;

TEST_F(FG2ClockTest, DelaysRunOnRealTime)
{
    using namespace tolva_fg2_test;
    constexpr unsigned int kuType = Tolva_FG2_Node_Delay::kuTypeHash;
    for (bool bPulled : {false, true})
    {
        // Stored 0.5 s, or 20 s stored and 0.5 s pulled from a constant.
        TestGraph xGraph({Start(10, Tolva_FG2_Node_Delay::kuFlowIn), End(),
                          Typed(kuType, 10, 0, {Tolva_FG2_Node_Delay::kuFlowIn, Tolva_FG2_Node_Delay::kuDataDelay},
                                {{Tolva_FG2_Node_Delay::kuFlowTrue, {{1, kuFlowEnd}}}}, Floats({bPulled ? 20.0f : 0.5f})),
                          Typed(Tolva_FG2_Node_ConstantValue::kuTypeHash, 20, 0, {},
                                {{Tolva_FG2_Node_ConstantValue::kuDataConstant,
                                  {{bPulled ? 10 : 1, bPulled ? Tolva_FG2_Node_Delay::kuDataDelay : 0x5u}}}},
                                Floats({0.5f}))});
        // With game time frozen, a delay that followed it would never expire. The graph finishing
        // below proves that the scale has no influence.
        Tolva_Timers::SetGameTimeScale(0.0f);
        xGraph.Execute();
        Tolva_TestTickSource::Advance(0.5);
        xGraph.Update();
        // Exactly 0.5 s is not yet enough. The delay ends once more than its length has passed,
        // which the single extra tick provides.
        EXPECT_FALSE(xGraph.IsFinished()) << bPulled;
        Tolva_TestTickSource::AdvanceTicks(1);
        xGraph.Update();
        EXPECT_TRUE(xGraph.IsFinished()) << bPulled;
    }
}

TEST_F(FG2Test, LoopsWalkTheirArrayIntoAnArrayBuilder)
{
    using namespace tolva_fg2_test;
    typedef Tolva_FG2_Node_ForEachLoop Loop;
    typedef Tolva_FG2_Node_AddToVectorArray Add;
    // bGrow and iCapacity are written into the array builder's record. uKept is the number of
    // elements it should hold after the loop.
    struct Case
    {
        Positions xInput;
        bool bGrow;
        int iCapacity;
        size_t uKept;
    };
    Positions const xThree = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    // Growing from a capacity of 1 keeps all three elements, a fixed capacity of 1 keeps the
    // first, and an empty input goes to the done output without adding anything.
    for (Case const& xCase : {Case{xThree, true, 1, 3}, Case{xThree, false, 1, 1}, Case{{}, true, 1, 0}})
    {
        g_xArrays[20] = xCase.xInput;
        // The loop sends control to node 30, which pulls the current element and hands control
        // back through kuFlowNextElementEnd for the next one. A full fixed array must still finish
        // through its add output, or the loop would stall and never reach the end node.
        TestGraph xGraph({Start(10, Loop::kuFlowStartIteration), End(),
                          Typed(Loop::kuTypeHash, 10, 0, {Loop::kuFlowStartIteration, Loop::kuFlowNextElementEnd, Loop::kuDataInputArray},
                                {{Loop::kuFlowNextElementStart, {{30, Add::kuFlowAdd}}}, {Loop::kuFlowDone, {{1, kuFlowEnd}}},
                                 {Loop::kuDataElement, {{30, Add::kuDataInputElement}}}}),
                          Recording(20, {{kuDataOut, {{10, Loop::kuDataInputArray}}}}, {}),
                          Typed(Add::kuTypeHash, 30, 1, {Add::kuFlowAdd, Add::kuFlowReset, Add::kuDataInputElement, Add::kuDataCapacity},
                                {{Add::kuFlowAddEnd, {{10, Loop::kuFlowNextElementEnd}}}},
                                [xCase](Tolva_Chunk_Stream& rxOut) { rxOut << xCase.bGrow << xCase.iCapacity; })});
        xGraph.Execute();
        ASSERT_TRUE(RunToEnd(xGraph));
        Tolva_FG2_PositionArray const& xKept = xGraph.Get<Add>(30)->GetArray();
        ASSERT_EQ(xKept.GetCount(), xCase.uKept);
        for (unsigned int u = 0; u < xKept.GetCount(); ++u)
            EXPECT_EQ(xKept[u], xCase.xInput[u]);

        // After a reset a non-growing array has no room until FlowReset.
        xGraph.Reset();
        // From here the node is driven by hand, with one activation and one update for each
        // operation, outside any run of the graph.
        Add* pxAdd = xGraph.Get<Add>(30);
        pxAdd->SetActivated(true, Add::kuFlowAdd);
        pxAdd->Update();
        // The growing array holds 1 element, so the reset emptied it. The fixed one refuses the
        // element and stays at 0.
        EXPECT_EQ(pxAdd->GetArray().GetCount(), xCase.bGrow ? 1u : 0u);
        pxAdd->SetActivated(true, Add::kuFlowReset);
        pxAdd->Update();
        pxAdd->SetActivated(true, Add::kuFlowAdd);
        pxAdd->Update();
        // FlowReset gives the fixed array its capacity, so the next add succeeds. It does not
        // empty a growing array, whose count goes from 1 to 2.
        EXPECT_EQ(pxAdd->GetArray().GetCount(), xCase.bGrow ? 2u : 1u);
    }
}

TEST_F(FG2Test, StepValuesCountFromTheirStart)
{
    using namespace tolva_fg2_test;
    typedef Tolva_FG2_Node_StepValue Step;
    TestGraph xGraph;
    // The node is created directly in an empty graph instead of being read from a record, so its
    // start and step are set by call.
    int const iHandle = xGraph.CreateNode(Step::kuTypeHash);
    auto* pxStep = xGraph.Get<Step>(iHandle);
    ASSERT_NE(pxStep, nullptr);
    pxStep->SetStartAndStep(10.0f, 2.0f);
    // Enters the node once and reads its output straight from the node, since no consumer is
    // linked. A result of -1 would mean that nothing was written.
    auto fnEnterAndRead = [pxStep]() {
        pxStep->SetActivated(true, Step::kuFlowStart);
        pxStep->Update();
        float fValue = -1.0f;
        Tolva_FG2_DataWrapper<float> xWrapper(&fValue);
        pxStep->FulfillContractForOutputConnector(Step::kuDataValueOut, &xWrapper);
        return fValue;
    };
    std::vector<float> xValues;
    for (int i = 0; i < 4; ++i)
        xValues.push_back(fnEnterAndRead());
    // The first entry yields the start value itself, and later entries add the step: 10, 12, 14,
    // 16. After a reset the count begins again at 10.
    EXPECT_EQ(xValues, (std::vector<float>{10.0f, 12.0f, 14.0f, 16.0f}));
    xGraph.Reset();
    EXPECT_FLOAT_EQ(fnEnterAndRead(), 10.0f);
}

TEST_F(FG2Test, DataNodesComputeOnRequest)
{
    using namespace tolva_fg2_test;
    typedef Tolva_FG2_Node_Vector Vec;
    typedef Tolva_FG2_Node_GetVectorComponents Parts;
    typedef Tolva_FG2_Node_TranslateVector Move;
    typedef Tolva_FG2_Node_TranslateVectorArray MoveAll;
    typedef Tolva_FG2_Node_GetArrayDifference Difference;
    typedef Tolva_FG2_Node_RandomValue Random;
    g_xArrays[21] = {{1, 0, 0}, {2, 0, 0}, {1, 0, 0}};
    g_xArrays[22] = {{1, 0, 0}};
    // End inputs: 1 the vector, 2 its y, 3 the moved vector, 4 the moved
    // array, 5 the difference, 6 a random value, 7 a constant.
    TestGraph xGraph({Start(1, kuFlowEnd), End({1, 2, 3, 4, 5, 6, 7}),
                      Recording(20, {{kuDataOut, {{10, Vec::kuDataX}}}, {kuDataPos, {{12, Move::kuDataTranslation}}}}, {}),
                      Recording(21, {{kuDataOut, {{13, MoveAll::kuDataSourceArray}, {14, Difference::kuDataSource}}}}, {}),
                      Recording(22, {{kuDataOut, {{14, Difference::kuDataRemoveSet}}}}, {}),
                      Typed(Vec::kuTypeHash, 10, 0, {Vec::kuDataX, Vec::kuDataY, Vec::kuDataZ},
                            {{Vec::kuDataVectorOut, {{1, 1}, {11, Parts::kuDataVectorIn}, {12, Move::kuDataSource}, {13, MoveAll::kuDataTranslation}}}},
                            Floats({9.0f, 2.0f, 3.0f})),
                      Typed(Parts::kuTypeHash, 11, 0, {Parts::kuDataVectorIn}, {{Parts::kuDataY, {{1, 2}}}}),
                      Typed(Move::kuTypeHash, 12, 0, {Move::kuDataSource, Move::kuDataTranslation}, {{Move::kuDataResult, {{1, 3}}}}),
                      Typed(MoveAll::kuTypeHash, 13, 0, {MoveAll::kuDataSourceArray, MoveAll::kuDataTranslation},
                            {{MoveAll::kuDataResultArray, {{1, 4}}}}),
                      Typed(Difference::kuTypeHash, 14, 0, {Difference::kuDataSource, Difference::kuDataRemoveSet},
                            {{Difference::kuDataOut, {{1, 5}}}}),
                      Typed(Random::kuTypeHash, 15, 0, {}, {{Random::kuDataRandomOut, {{1, 6}}}}, Floats({5.0f, 2.0f})),
                      Typed(Tolva_FG2_Node_ConstantValue::kuTypeHash, 16, 0, {},
                            {{Tolva_FG2_Node_ConstantValue::kuDataConstant, {{1, 7}}}}, Floats({4.5f}))});
    // The stored x of 9 is replaced by the 20 pulled from node 20. The unlinked y and z keep their
    // stored 2 and 3.
    EXPECT_EQ(xGraph.PullAtEnd(1, Tolva_Vector_3()), Tolva_Vector_3(20, 2, 3));
    EXPECT_FLOAT_EQ(xGraph.PullAtEnd(2, -1.0f), 2.0f);
    // The vector (20, 2, 3) is moved by (20, 0, 0), the DataPos of node 20.
    EXPECT_EQ(xGraph.PullAtEnd(3, Tolva_Vector_3()), Tolva_Vector_3(40, 2, 3));
    EXPECT_FLOAT_EQ(xGraph.PullAtEnd(7, -1.0f), 4.5f);

    Tolva_FG2_PositionArray xArray;
    Tolva_FG2_DataWrapper<Tolva_FG2_PositionArray> xWrapper(&xArray);
    // Output array of the translation: the second source element (2, 0, 0) plus (20, 2, 3) gives
    // (22, 2, 3).
    xGraph.GetNode(1)->GetInputContractData(4, &xWrapper);
    ASSERT_EQ(xArray.GetCount(), 3u);
    EXPECT_EQ(xArray[1], Tolva_Vector_3(22, 2, 3));
    // The same array receives the next answer, so it is emptied to let the count below describe
    // the difference alone.
    xArray.Clear();
    xGraph.GetNode(1)->GetInputContractData(5, &xWrapper);
    ASSERT_EQ(xArray.GetCount(), 1u);
    // The source holds 1, 2, 1 and the remove set holds 1. Both matching elements go, not just the
    // first, which leaves the 2.
    EXPECT_EQ(xArray[0], Tolva_Vector_3(2, 0, 0));

    for (int i = 0; i < 1000; ++i)
    {
        float const fValue = xGraph.PullAtEnd(6, -1.0f);
        // The record stores 5 and then 2, and the values drawn lie from 2 up to but not including
        // 5. A correct node passes whatever numbers are drawn, so the check does not depend on a
        // seed.
        ASSERT_GE(fValue, 2.0f);
        ASSERT_LT(fValue, 5.0f);
    }
}

TEST_F(FG2Test, PositionsWithinDistanceBySphereAndHexagon)
{
    using namespace tolva_fg2_test;
    typedef Tolva_FG2_Node_GetPositionsWithinDistance Within;
    // The hexagon reaches the full radius along z, and a point exactly on that corner is inside.
    EXPECT_TRUE(Within::IsVectorWithinHexRadius(Tolva_Vector_3(), Tolva_Vector_3(0, 0, 1), 1.0f));
    EXPECT_FALSE(Within::IsVectorWithinHexRadius(Tolva_Vector_3(), Tolva_Vector_3(1.5f, 0, 0), 1.0f));
    // The points probe the edges for radius 1: one is in range only if its height of 5 is ignored,
    // one lies clearly outside, one exactly on the radius along x, and one just beyond it along z.
    g_xArrays[20] = {{0, 5, 1}, {1.5f, 0, 0}, {1, 0, 0}, {0, 0, 1.01f}};
    struct Case
    {
        int iMode;
        bool bFlatten;
        Positions xExpected;
    };
    // Mode 0 uses the sphere and mode 1 the hexagon; mode 7 is unknown and selects nothing.
    // Flattening ignores y in the test but returns the point unchanged, so (0, 5, 1) keeps its 5.
    // The point (1, 0, 0) is inside the sphere but outside the hexagon, which is narrower along x
    // than along z.
    for (Case const& xCase : {Case{0, false, {{1, 0, 0}}}, Case{0, true, {{0, 5, 1}, {1, 0, 0}}},
                              Case{1, true, {{0, 5, 1}}}, Case{7, true, {}}})
    {
        TestGraph xGraph({End({1}), Recording(20, {{kuDataOut, {{10, Within::kuDataInputSet}}}}, {}),
                          Typed(Within::kuTypeHash, 10, 1, {Within::kuDataInputSet, Within::kuDataCentre, Within::kuDataRadius},
                                {{Within::kuDataOut, {{1, 1}}}},
                                [xCase](Tolva_Chunk_Stream& rxOut) { rxOut << 1.0f << xCase.bFlatten << xCase.iMode; })});
        Tolva_FG2_PositionArray xArray;
        Tolva_FG2_DataWrapper<Tolva_FG2_PositionArray> xWrapper(&xArray);
        xGraph.GetNode(1)->GetInputContractData(1, &xWrapper);
        ASSERT_EQ(xArray.GetCount(), xCase.xExpected.size()) << xCase.iMode << xCase.bFlatten;
        for (unsigned int u = 0; u < xArray.GetCount(); ++u)
            EXPECT_EQ(xArray[u], xCase.xExpected[u]);
    }
}

TEST_F(FG2Test, InterpolationTakesItsTypeFromItsLinks)
{
    using namespace tolva_fg2_test;
    typedef Tolva_FG2_Node_InterpolateValues Lerp;
    // Node 10 supplies the start value and node 30 the end value, through the output given by
    // uSourceOutput. The factor 0.25 belongs to the leading payload, hence the nullptr before it.
    auto fnGraph = [](unsigned int uType, unsigned int uSourceOutput, bool bLinked) {
        std::vector<tolva_fg2_records::Output> xTo10;
        std::vector<tolva_fg2_records::Output> xTo30;
        if (bLinked)
        {
            xTo10 = {{uSourceOutput, {{40, Lerp::kuDataStart}}}};
            xTo30 = {{uSourceOutput, {{40, Lerp::kuDataEnd}}}};
        }
        return std::vector<Node>{End({1}), Recording(10, xTo10, {}), Recording(30, xTo30, {}),
                                 Typed(uType, 40, 1, {Lerp::kuFlowStart, Lerp::kuDataStart, Lerp::kuDataEnd},
                                       {{Lerp::kuDataResult, {{1, 1}}}}, nullptr, Floats({0.25f}))};
    };
    TestGraph xNumbers(fnGraph(Lerp::kuTypeHash, kuDataOut, true));
    // A quarter of the way from 10 to 30 is 10 + 0.25 * 20 = 15.
    EXPECT_FLOAT_EQ(xNumbers.PullAtEnd(1, -1.0f), 15.0f);
    EXPECT_EQ(xNumbers.GetNode(40)->GetInputContract(Lerp::kuDataStart), Tolva_FG2_Contract::kuNumber);

    TestGraph xVectors(fnGraph(Lerp::kuVectorsTypeHash, kuDataPos, true));
    EXPECT_EQ(xVectors.PullAtEnd(1, Tolva_Vector_3()), Tolva_Vector_3(15, 0, 0));
    // One class serves two type hashes. A node read under the vectors hash has to keep reporting
    // it, not switch to the general one.
    EXPECT_EQ(xVectors.GetNode(40)->GetTypeHash(), Lerp::kuVectorsTypeHash);

    // Without links the consumer's contract decides (the end node asks back,
    // and gets no answer); nothing is written and no type is kept.
    TestGraph xUnlinked(fnGraph(Lerp::kuTypeHash, kuDataOut, false));
    EXPECT_FLOAT_EQ(xUnlinked.PullAtEnd(1, -1.0f), -1.0f);
    EXPECT_EQ(xUnlinked.Get<Lerp>(40)->GetValueContract(), 0u);
}

TEST_F(FG2Test, EveryNodeTypeRoundTripsItsRecord)
{
    using namespace tolva_fg2_test;
    auto fnCondition = [] { return Constant(Tolva_Any_Type(true)); };
    std::vector<Node> const xInner = {Start(1, kuFlowEnd), End()};
    // Covers the node types under their current layouts and adds older ones at the end: node 25 is
    // a version 0 interpolation without a stored factor, and node 26 a version 0 distance filter
    // without a mode.
    std::vector<Node> const xNodes = {
        Start(10, kuFlowIn), End(),
        Typed(Tolva_FG2_Node_SubFlowGraph::kuTypeHash, 10, 0, {kuFlowStart}, {},
              [xInner](Tolva_Chunk_Stream& rxOut) { tolva_fg2_records::WriteFG2(rxOut, xInner); }),
        Typed(Tolva_FG2_Node_Condition::kuTypeHash, 11, 2, {kuFlowIn, 0xA1}, {},
              ExpressionAfter(fnCondition, {{0xA1, Tolva_FG2_Contract::kuNumber}}), Words({0})),
        Typed(Tolva_FG2_Node_Expression::kuTypeHash, 12, 3, {kuFlowIn}, {}, ExpressionAfter(fnCondition, {}), Words({6, 0})),
        Typed(Tolva_FG2_Node_Delay::kuTypeHash, 13, 0, {}, {}, Floats({0.75f})),
        Typed(Tolva_FG2_Node_ForEachLoop::kuTypeHash, 14, 0, {}, {}),
        Typed(Tolva_FG2_Node_AddToVectorArray::kuTypeHash, 15, 1, {}, {},
              [](Tolva_Chunk_Stream& rxOut) { rxOut << false << 7; }),
        Typed(Tolva_FG2_Node_InterpolateValues::kuTypeHash, 16, 1, {}, {}, nullptr, Floats({0.3f})),
        Typed(Tolva_FG2_Node_ConstantValue::kuTypeHash, 17, 0, {}, {}, Floats({2.5f})),
        Typed(Tolva_FG2_Node_RandomValue::kuTypeHash, 18, 0, {}, {}, Floats({1.0f, 3.0f})),
        Typed(Tolva_FG2_Node_Vector::kuTypeHash, 19, 0, {}, {}, Floats({1.0f, 2.0f, 3.0f})),
        Typed(Tolva_FG2_Node_GetVectorComponents::kuTypeHash, 20, 0, {}, {}),
        Typed(Tolva_FG2_Node_TranslateVector::kuTypeHash, 21, 0, {}, {}),
        Typed(Tolva_FG2_Node_TranslateVectorArray::kuTypeHash, 22, 0, {}, {}),
        Typed(Tolva_FG2_Node_GetArrayDifference::kuTypeHash, 23, 0, {}, {}),
        Typed(Tolva_FG2_Node_GetPositionsWithinDistance::kuTypeHash, 24, 1, {}, {},
              [](Tolva_Chunk_Stream& rxOut) { rxOut << 2.0f << true << 1; }),
        Typed(Tolva_FG2_Node_InterpolateValues::kuVectorsTypeHash, 25, 0, {}, {}),
        Typed(Tolva_FG2_Node_GetPositionsWithinDistance::kuTypeHash, 26, 0, {}, {},
              [](Tolva_Chunk_Stream& rxOut) { rxOut << 2.0f << true; }),
    };
    Bytes const xBytes = tolva_fg2_records::FG2Bytes(xNodes);
    Tolva_FG2 xGraph;
    ASSERT_TRUE(tolva_fg2_records::Read(xBytes, xGraph));
    EXPECT_EQ(xGraph.GetNumNodes(), xNodes.size());
    Bytes const xWritten = tolva_fg2_records::Written(xGraph);
    Tolva_FG2 xAgain;
    ASSERT_TRUE(tolva_fg2_records::Read(xWritten, xAgain));
    // Compared with a second writing instead of with xBytes, because the older versions in the
    // list need not be written back in their original layout.
    EXPECT_EQ(tolva_fg2_records::Written(xAgain), xWritten);

    // Every cut of the record is refused without harm, and a newer node
    // version of each type is refused.
    for (size_t uLength = 0; uLength + 1 < xBytes.size(); uLength += 3)
    {
        Tolva_FG2 xCut;
        EXPECT_FALSE(tolva_fg2_records::Read(Bytes(xBytes.begin(), xBytes.begin() + static_cast<long>(uLength)), xCut));
    }
    // Begins after the start and end nodes. Version 9 is higher than any version used in the list,
    // and each node is read in a record of its own, so a refusal can be traced to its type through
    // u.
    for (size_t u = 2; u < xNodes.size(); ++u)
    {
        Node xNewer = xNodes[u];
        xNewer.m_iTypeVersion = 9;
        Tolva_FG2 xRefused;
        EXPECT_FALSE(tolva_fg2_records::Read(tolva_fg2_records::FG2Bytes({xNewer}), xRefused)) << u;
    }

    // Damaged copies (fixed-seed byte changes) are read or refused, and the
    // graphs that read run and answer pulls.
    unsigned int uSeed = 12345u;
    // A linear congruential generator that relies on unsigned wrap-around. The low 8 bits are
    // dropped because they repeat with short periods in such a generator. The fixed seed makes a
    // failing round reproducible.
    auto fnNext = [&uSeed]() {
        uSeed = uSeed * 1103515245u + 12345u;
        return uSeed >> 8;
    };
    int iRun = 0;
    for (int iRound = 0; iRound < 1500; ++iRound)
    {
        Bytes xDamaged = xBytes;
        // Makes one to four changes per round. A change may hit the same byte twice or write the
        // value already there, so some copies can end up barely altered or intact.
        for (unsigned int uChange = 1 + fnNext() % 4; uChange; --uChange)
            xDamaged[fnNext() % xDamaged.size()] = static_cast<unsigned char>(fnNext());
        Tolva_FG2 xMaybe;
        // Refusal is a valid outcome for damaged bytes. The point is that Read returns without
        // crashing whichever way it decides.
        if (!tolva_fg2_records::Read(xDamaged, xMaybe))
            continue;
        ++iRun;
        xMaybe.Execute();
        // A fixed number of updates, because changed links or delays may leave a graph that never
        // finishes.
        for (int i = 0; i < 4; ++i)
            xMaybe.Update();
        // Each output is asked for a number, whatever type it really carries, so the mismatch path
        // runs as well. The values are not checked, since damaged data has no expected result.
        for (auto xIt = xMaybe.GetNodes().Begin(); xIt.IsValid(); xIt.Next())
        {
            auto* pxNode = static_cast<Tolva_FG2_Node*>(xIt.GetValue());
            float fValue = 0.0f;
            Tolva_FG2_DataWrapper<float> xWrapper(&fValue);
            for (auto xOut = pxNode->GetOutputConnectors().Begin(); xOut.IsValid(); xOut.Next())
                pxNode->FulfillContractForOutputConnector(xOut.GetKey(), &xWrapper);
        }
        // The graph may still be executing here, so it is stopped before it is destroyed at the
        // end of the round.
        xMaybe.Stop();
    }
    EXPECT_GT(iRun, 100); // most changes land in data the reader accepts
}
