// Dialogue flow graphs: line nodes (requests, completion reasons and the
// priority behaviours, retries, pass-through), gamescene casting, records.
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_FlowGraph.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Storage.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Tolva_Dialogue_FlowGraph_Test
{
using Graph = Tolva_Dialogue_FlowGraph;
using LineNode = Tolva_FlowGraph_DialogueLineNode;
using Entry = Tolva_Dialogue_CharacterMappingList::Entry;

// The guid that the graph sends its requests for. RecordDelivery uses it to tell them from other
// traffic.
constexpr unsigned int kuOwner = 9400;

// A server entity whose dialogue character is a name hash.
class Speaker final : public Tolva_Entity_Server
{
public:
    // The tests create speakers with a bare new and do not delete them; TearDown resets the entity
    // system afterwards.
    Speaker(unsigned int uGuid, unsigned int uCharacter) : Tolva_Entity_Server(7, uGuid), m_uCharacter(uCharacter) {}
    bool HasClientEntities() const override { return false; }
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override
    {
        // Only the dialogue character is answered here, since casting asks for it; other
        // properties go to the base class.
        if (uNameHash != Graph::kuPropDialogueCharacter)
            return Tolva_Entity_Server::GetProperty(uNameHash, rxOut, xArgument);
        rxOut = Tolva_Any_Type(Tolva_Hash_ID_Wrapper{m_uCharacter, 0});
        return true;
    }

private:
    unsigned int m_uCharacter;
};

// What the local client was given about the graph's owner: the message
// identifiers and the last play request's payload.
std::vector<unsigned short> g_xDelivered;
// Holds a copy of the bytes, so a test can look at them after the message itself is gone.
std::vector<unsigned char> g_xLastPlay;
// Stands in for the client's handler of both graph requests. Messages about other entities are
// answered with false and leave no trace. A stop request is recorded by its identifier but leaves
// g_xLastPlay as it was.
bool RecordDelivery(Tolva_Message const* pxMessage)
{
    if (pxMessage->uEntityGuid != kuOwner)
        return false;
    g_xDelivered.push_back(pxMessage->usMsgID);
    if (pxMessage->usMsgID == Tolva_Dialogue_System::kusMsgGraphPlayLine && pxMessage->pData)
        g_xLastPlay.assign(static_cast<unsigned char const*>(pxMessage->pData),
                           static_cast<unsigned char const*>(pxMessage->pData) + pxMessage->uDataSize);
    return true;
}

// Runs one graph, owned by kuOwner, against a local server. Execute or Update makes a line node
// send a play request, which is buffered until a flush hands it to RecordDelivery; Notify then
// plays the client's part and reports how the line ended, and At moves the clock and updates the
// graph so that it can act on the report. No real line is played, so a waiting node goes on
// waiting until a test notifies it.
class DialogueFlowGraphTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        bool bExists = false;
        // L0 belongs to GUARD, the character that mapping entries and speakers are later matched
        // against by hash.
        Tolva_Dialogue_Storage::CreateLine("L0", bExists)->m_uCharacterHash = Tolva_GetHashID("GUARD");
        // The clock starts at 10 s, so At(10.0f) updates the graph without any time passing.
        Tolva_TimersTestAccess::SetServerAbsoluteTime(10.0f);
        m_xGraph.SetOwnerGuid(kuOwner);
        g_xDelivered.clear();
        // The recorder takes the dialogue system's place on the client for
        // the requests (whoever registered it before).
        for (unsigned short usID : {Tolva_Dialogue_System::kusMsgGraphPlayLine, Tolva_Dialogue_System::kusMsgGraphStopLine})
        {
            // Looked up before Register replaces it. The order of the loop matters: TearDown puts
            // back index 0 as the play handler and index 1 as the stop handler.
            m_xSavedHandlers.push_back(Tolva_Network_MessageTable::Find(Tolva_Network_MessageTable::CLIENT, usID));
            Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, usID, &RecordDelivery);
        }
    }
    void TearDown() override
    {
        // The graph is stopped first, while the line storage and the entities it refers to still
        // exist.
        m_xGraph.Stop();
        Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, Tolva_Dialogue_System::kusMsgGraphPlayLine,
                                             m_xSavedHandlers[0]);
        Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, Tolva_Dialogue_System::kusMsgGraphStopLine,
                                             m_xSavedHandlers[1]);
        Tolva_Dialogue_Storage::Shutdown();
        Tolva_TimersTestAccess::SetServerAbsoluteTime(0.0f);
        Tolva_Entity_System::ResetBeforeLoad();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    // start -> line -> end; the graph is executed.
    LineNode& Run(char const* szLine = "L0")
    {
        // Executes at once, so a test that sets overrides on the node must use Build and call
        // Execute itself.
        LineNode& rxLine = Build(szLine);
        m_xGraph.Execute();
        return rxLine;
    }
    LineNode& Build(char const* szLine)
    {
        int const iLine = m_xGraph.CreateNode(LineNode::kuTypeHash);
        auto* const pxLine = static_cast<LineNode*>(m_xGraph.GetNode(iLine));
        // A null name becomes hash 0, which stands for no line.
        pxLine->SetDialogueLine(szLine ? Tolva_GetHashID(szLine) : 0u);
        Tolva_FlowGraph_Node* const pxStart = m_xGraph.GetNode(Graph::kiStartHandle);
        // Drops whatever the start node led to, leaving the line as the only way to the end.
        // Otherwise the graph could finish without passing the line.
        pxStart->ClearOutputs();
        pxStart->AddOutput(pxLine);
        pxLine->AddOutput(m_xGraph.GetNode(Graph::kiEndHandle));
        return *pxLine;
    }
    // Requests or stops the local client was given since the last call.
    static int Sent(unsigned short usID)
    {
        // Requests are buffered, so without the flush the count would miss those just made.
        Tolva_Network::FlushBufferedMessages();
        int iCount = 0;
        for (unsigned short usDelivered : g_xDelivered)
            iCount += usDelivered == usID ? 1 : 0;
        // Clears both kinds, not just the one counted. Asking for play requests therefore also
        // discards stop requests that have arrived, and the order of two calls matters.
        g_xDelivered.clear();
        return iCount;
    }
    bool Notify(LineNode const& rxNode, unsigned int uReason, unsigned int uSize = 8)
    {
        // The finished notification: the handle of the node it is meant for, then the reason.
        // uSize is separate from the array so that a test can claim a shorter payload.
        unsigned int auPayload[2] = {static_cast<unsigned int>(rxNode.GetHandle()), uReason};
        Tolva_Message xMessage;
        xMessage.usMsgID = Tolva_Dialogue_System::kusMsgFinished;
        xMessage.uTargetGuid = kuOwner;
        xMessage.pData = auPayload;
        xMessage.uDataSize = uSize;
        bool const bTaken = m_xGraph.HandleMessage(&xMessage);
        // The payload is a local array, so the message's pointer to it is cleared before either
        // goes out of scope.
        xMessage.pData = nullptr;
        return bTaken;
    }
    // Takes an absolute time, not a step: At(10.05f) after a start at 10 means that 0.05 s have
    // passed.
    void At(float fSeconds)
    {
        Tolva_TimersTestAccess::SetServerAbsoluteTime(fSeconds);
        m_xGraph.Update();
    }

    Graph m_xGraph;
    std::vector<Tolva_Network_MessageTable::Handler> m_xSavedHandlers;
};

unsigned int Word(std::vector<unsigned char> const& rxBytes, unsigned int uOffset)
{
    unsigned int u = 0;
    // Too few bytes give 0, which could also be a real value, so the caller checks the size of the
    // payload first.
    if (rxBytes.size() >= uOffset + 4)
        std::memcpy(&u, rxBytes.data() + uOffset, 4);
    return u;
}

TEST_F(DialogueFlowGraphTest, PlayRequestCarriesSpeakerTemplatePriorityAndHandle)
{
    struct Case
    {
        unsigned int uSpeakerOverride, uMappedGuid, uTemplateOverride;
        unsigned int uSpeaker, uTemplate;
    } const axCases[] = {
        {999, 501, 0, 999, 55},  // the default override passes unchanged
        {0, 501, 0, 501, 55},    // the cast's guid for the line's character
        {0, 999, 77, 999, 77},   // unmapped; the node's own template
        {1234, 501, 0, 1234, 55},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uSpeaker);
        // Removes the line node of the previous case, so each case sends its request from a new
        // one.
        m_xGraph.Clear();
        Entry xGuard;
        xGuard.m_uCharacterHash = Tolva_GetHashID("GUARD");
        xGuard.m_uGuid = rxCase.uMappedGuid;
        m_xGraph.GetCharacterMappings().m_xEntries = {xGuard};
        m_xGraph.SetDialogueTemplateHash(55);
        m_xGraph.SetPriority(42, 1, 2);
        // Built but not executed, because the request goes out during Execute and must already see
        // both overrides.
        LineNode& rxLine = Build("L0");
        rxLine.SetSpeakerOverride(rxCase.uSpeakerOverride);
        rxLine.SetTemplateOverride(rxCase.uTemplateOverride);
        // Emptied so that a case which sends nothing fails on the size instead of passing with the
        // last case's bytes.
        g_xLastPlay.clear();
        m_xGraph.Execute();
        Tolva_Network::FlushBufferedMessages();
        ASSERT_EQ(g_xLastPlay.size(), LineNode::kuPlayPayloadBytes);
        EXPECT_EQ(Word(g_xLastPlay, 0), Tolva_GetHashID("L0"));
        EXPECT_EQ(Word(g_xLastPlay, 4), rxCase.uSpeaker);
        // The priority takes a single byte at offset 8, and the next word checked starts at 12.
        EXPECT_EQ(g_xLastPlay[8], 42);
        EXPECT_EQ(Word(g_xLastPlay, 12), rxCase.uTemplate);
        EXPECT_EQ(Word(g_xLastPlay, 16), static_cast<unsigned int>(rxLine.GetHandle()));
        m_xGraph.Stop();
    }
}

TEST_F(DialogueFlowGraphTest, CompletionReasonsApplyTheGraphsBehaviours)
{
    enum class Outcome
    {
        Finished, // the graph carries on to its end
        Stopped,  // the whole graph stops
        Retry,    // the line is asked again later
        Waiting,  // nothing changes
    };
    struct Case
    {
        unsigned int uReason, uStart, uInterrupt;
        // Reasons 0 and 3 end the line whatever the behaviours are. Reason 1 is judged by the
        // interrupt behaviour and reason 2 by the start behaviour: 0 stops the graph, 1 retries, 2
        // carries on. So {2, 0, 2} stops, because only the start value counts there. A behaviour
        // outside 0 to 2, or reason 4, changes nothing and the node waits on.
        Outcome eOutcome;
    } const axCases[] = {
        {0, 1, 2, Outcome::Finished}, {3, 1, 2, Outcome::Finished}, {1, 1, 2, Outcome::Finished}, {1, 1, 0, Outcome::Stopped},
        {1, 1, 1, Outcome::Retry},    {2, 1, 2, Outcome::Retry},    {2, 0, 2, Outcome::Stopped},  {2, 2, 0, Outcome::Finished},
        {2, 7, 2, Outcome::Waiting},  {1, 1, 9, Outcome::Waiting},  {4, 0, 0, Outcome::Waiting},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE("reason " + std::to_string(rxCase.uReason) + " start " + std::to_string(rxCase.uStart) + " interrupt " +
                     std::to_string(rxCase.uInterrupt));
        m_xGraph.Clear();
        m_xGraph.SetPriority(100, rxCase.uStart, rxCase.uInterrupt);
        LineNode& rxLine = Run();
        // This also empties the record, so the stop count further down starts from nothing.
        EXPECT_EQ(Sent(Tolva_Dialogue_System::kusMsgGraphPlayLine), 1);
        // True in the waiting cases too: the node takes a notification addressed to it even when
        // it does not act on it.
        EXPECT_TRUE(Notify(rxLine, rxCase.uReason));
        // One update lets the graph move on, and since no time passes a pending retry does not
        // fire yet.
        At(10.0f);
        // A stopped graph counts as finished too; only it stops its line.
        EXPECT_EQ(m_xGraph.IsFinished(), rxCase.eOutcome == Outcome::Finished || rxCase.eOutcome == Outcome::Stopped);
        EXPECT_EQ(m_xGraph.IsExecuting(), rxCase.eOutcome == Outcome::Retry || rxCase.eOutcome == Outcome::Waiting);
        EXPECT_EQ(rxLine.IsRetryPending(), rxCase.eOutcome == Outcome::Retry);
        EXPECT_EQ(Sent(Tolva_Dialogue_System::kusMsgGraphStopLine), rxCase.eOutcome == Outcome::Stopped ? 1 : 0);
        // If this sends a stop request that is still buffered, the next case's first Sent delivers
        // it, counts only play requests and clears it away.
        m_xGraph.Stop();
        g_xDelivered.clear();
    }
}

TEST_F(DialogueFlowGraphTest, RefusedLineRetriesEveryTenthOfASecondOnceRetrying)
{
    LineNode& rxLine = Run();
    ASSERT_EQ(Sent(Tolva_Dialogue_System::kusMsgGraphPlayLine), 1);
    // The start behaviour is still the default, retry, so the refusal at 10 s schedules a new
    // request.
    Notify(rxLine, 2);
    At(10.05f);
    EXPECT_EQ(Sent(Tolva_Dialogue_System::kusMsgGraphPlayLine), 0) << "not before 0.1 s";
    // Just past the interval rather than exactly on it, so float rounding cannot decide the
    // result.
    At(10.11f);
    EXPECT_EQ(Sent(Tolva_Dialogue_System::kusMsgGraphPlayLine), 1);
    EXPECT_TRUE(rxLine.IsRetrying());
    // Once retrying, a refusal retries whatever the start behaviour says.
    m_xGraph.SetPriority(100, Graph::PRIORITY_BEHAVIOUR_STOP_GRAPH, Graph::PRIORITY_BEHAVIOUR_CARRY_ON);
    // Refused at 10.11 s, so the next request is due 0.1 s later, at about 10.21 s: nothing at
    // 10.2 and one at 10.25.
    Notify(rxLine, 2);
    EXPECT_TRUE(m_xGraph.IsExecuting());
    At(10.2f);
    EXPECT_EQ(Sent(Tolva_Dialogue_System::kusMsgGraphPlayLine), 0);
    At(10.25f);
    EXPECT_EQ(Sent(Tolva_Dialogue_System::kusMsgGraphPlayLine), 1);
    Notify(rxLine, 0);
    At(10.3f);
    EXPECT_TRUE(m_xGraph.IsFinished());
    // Entered anew, the start behaviour holds again: a refusal stops the graph.
    m_xGraph.Execute();
    Notify(rxLine, 2);
    EXPECT_FALSE(rxLine.IsRetrying());
    EXPECT_FALSE(m_xGraph.IsExecuting());
}

TEST_F(DialogueFlowGraphTest, LinesThatDoNotWait)
{
    struct Case
    {
        char const* szLine;
        bool bStopOnExit;
        int iRequests;
    } const axCases[] = {
        {nullptr, true, 0},  // line hash 0 passes through
        {"NOPE", true, 0},   // a line that does not exist
        {"L0", false, 1},    // does not wait for its line
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szLine ? rxCase.szLine : "0");
        m_xGraph.Clear();
        int const iLine = m_xGraph.CreateNode(LineNode::kuTypeHash);
        auto* const pxLine = static_cast<LineNode*>(m_xGraph.GetNode(iLine));
        pxLine->SetStopOnExit(rxCase.bStopOnExit);
        pxLine->SetDialogueLine(rxCase.szLine ? Tolva_GetHashID(rxCase.szLine) : 0u);
        m_xGraph.GetNode(Graph::kiStartHandle)->ClearOutputs();
        m_xGraph.GetNode(Graph::kiStartHandle)->AddOutput(pxLine);
        pxLine->AddOutput(m_xGraph.GetNode(Graph::kiEndHandle));
        m_xGraph.Execute();
        // A single update without any notification is enough to reach the end.
        At(10.0f);
        EXPECT_TRUE(m_xGraph.IsFinished());
        EXPECT_EQ(Sent(Tolva_Dialogue_System::kusMsgGraphPlayLine), rxCase.iRequests);
    }
}

TEST_F(DialogueFlowGraphTest, OnlyTheNodesOwnCompleteNotificationIsTaken)
{
    LineNode& rxLine = Run();
    // A handle that no node of this graph has, so the notification finds no taker.
    unsigned int auOther[2] = {static_cast<unsigned int>(rxLine.GetHandle()) + 1000u, 0u};
    Tolva_Message xOther;
    xOther.usMsgID = Tolva_Dialogue_System::kusMsgFinished;
    xOther.pData = auOther;
    xOther.uDataSize = 8;
    EXPECT_FALSE(m_xGraph.HandleMessage(&xOther));
    xOther.pData = nullptr;
    EXPECT_FALSE(Notify(rxLine, 0, 7)) << "a short payload is dropped";
    At(10.0f);
    // Still waiting: neither of the two refused messages may have ended the line.
    EXPECT_FALSE(m_xGraph.IsFinished());
    m_xGraph.Stop();
    EXPECT_TRUE(Notify(rxLine, 0)) << "an inactive node takes its notification without effect";
    EXPECT_FALSE(rxLine.IsLineFinished());
}

TEST_F(DialogueFlowGraphTest, GamesceneCasting)
{
    unsigned int const uGuard = Tolva_GetHashID("GUARD");
    new Speaker(501, Tolva_GetHashID("CIVILIAN"));
    // The guids are told apart by character: 501 is a CIVILIAN and 502 is the GUARD.
    new Speaker(502, uGuard);
    auto* const pxScene = new Tolva_ServerNode_GS2Node(Tolva_ServerNode_GS2Node::kusClassID, 600);
    // The graph knows its gamescenes by guid, so 600 has to match the scene created above.
    m_xGraph.GetGS2Links().PushBack(600u);
    std::vector<Entry>& rxEntries = m_xGraph.GetCharacterMappings().m_xEntries;
    Entry xAny;
    xAny.m_bGamesceneFilled = xAny.m_bAnyCharacter = true;
    Entry xGuard;
    xGuard.m_bGamesceneFilled = true;
    xGuard.m_uCharacterHash = uGuard;

    // Nobody in the scene yet: nothing is cast.
    rxEntries = {xAny, xGuard};
    EXPECT_FALSE(m_xGraph.GenerateTemporaryCharacterMappings());
    // The order of entering matters below, where two any-character entries expect 501 before 502.
    pxScene->EnterNode(501);
    pxScene->EnterNode(502);

    struct Case
    {
        std::vector<Entry> xEntries;
        std::vector<unsigned int> xGuids;
    } const axCases[] = {
        {{xAny, xAny}, {501, 502}},   // two any-character entries get different participants
        {{xGuard, xAny}, {502, 501}}, // by dialogue character, then whoever is left
        {{xGuard, xGuard}, {502, 502}},
    };
    for (Case const& rxCase : axCases)
    {
        rxEntries = rxCase.xEntries;
        ASSERT_TRUE(m_xGraph.GenerateTemporaryCharacterMappings());
        for (size_t u = 0; u < rxEntries.size(); ++u)
            EXPECT_EQ(rxEntries[u].m_uGuid, rxCase.xGuids[u]) << u;
        m_xGraph.ClearTemporaryCharacterMappings();
        // Clearing puts the guid back to 999, the value of an entry without a participant, so the
        // next case starts uncast.
        EXPECT_EQ(rxEntries[0].m_uGuid, 999u);
    }
    // Three entries for two participants: all or none.
    rxEntries = {xAny, xAny, xAny};
    EXPECT_FALSE(m_xGraph.GenerateTemporaryCharacterMappings());
    // The first two entries could have been filled, but since the third cannot be, they must not
    // keep a guid either.
    EXPECT_EQ(rxEntries[0].m_uGuid, 999u);
    EXPECT_FALSE(m_xGraph.AreTemporaryMappingsFilled());
}

TEST_F(DialogueFlowGraphTest, StartWhenCastWaitsForTheScene)
{
    new Speaker(502, Tolva_GetHashID("GUARD"));
    auto* const pxScene = new Tolva_ServerNode_GS2Node(Tolva_ServerNode_GS2Node::kusClassID, 600);
    m_xGraph.GetGS2Links().PushBack(600u);
    Entry xGuard;
    xGuard.m_bGamesceneFilled = true;
    xGuard.m_uCharacterHash = Tolva_GetHashID("GUARD");
    m_xGraph.GetCharacterMappings().m_xEntries = {xGuard};
    // With this set, Update looks for a cast and starts the graph by itself; the test does not
    // call Execute.
    m_xGraph.SetStartWhenCast(true);
    Build("L0");
    At(10.0f);
    EXPECT_FALSE(m_xGraph.IsExecuting()) << "idle until the scene has its cast";
    pxScene->EnterNode(502);
    // Entering the scene does not start anything on its own. The next update fills the mappings
    // and executes the graph in one go, so the request below already has its speaker.
    At(10.1f);
    EXPECT_TRUE(m_xGraph.IsExecuting());
    EXPECT_TRUE(m_xGraph.AreTemporaryMappingsFilled());
    EXPECT_EQ(Sent(Tolva_Dialogue_System::kusMsgGraphPlayLine), 1);
    m_xGraph.Stop();
    // The release is checked after one more update, since it is Update that notices that the graph
    // is over.
    At(10.2f);
    EXPECT_FALSE(m_xGraph.AreTemporaryMappingsFilled()) << "the cast is released once the graph is over";
    EXPECT_EQ(m_xGraph.GetCharacterMappings().m_xEntries[0].m_uGuid, 999u);
}

TEST_F(DialogueFlowGraphTest, RecordsRoundTripAndOlderVersions)
{
    // The graph is running when it is written, so the record is taken from an active graph.
    LineNode& rxLine = Run();
    rxLine.SetTemplateOverride(77);
    rxLine.SetSpeakerOverride(1234);
    m_xGraph.SetPriority(40, 0, 1);
    m_xGraph.SetDialogueTemplateHash(55);
    m_xGraph.SetStartWhenCast(true);
    m_xGraph.GetGS2Links().PushBack(600u);
    Tolva_Chunk_Memory_Stream xOut(4096u);
    m_xGraph.WriteToChunkStream(xOut);
    Graph xCopy;
    {
        // Only the bytes written so far are offered, not the whole 4096 byte buffer, so reading
        // past the record would fail.
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
    }
    EXPECT_EQ(xCopy.GetPriority(), 40);
    EXPECT_EQ(xCopy.GetPriorityStartBehaviour(), 0u);
    EXPECT_EQ(xCopy.GetPriorityInterruptBehaviour(), 1u);
    EXPECT_EQ(xCopy.GetDialogueTemplateHash(), 55u);
    EXPECT_TRUE(xCopy.GetStartWhenCast());
    ASSERT_EQ(xCopy.GetGS2Links().GetCount(), 1u);
    // Looked up by the handle of the original: handles must survive the record, because
    // notifications and links name nodes by them.
    auto const* pxCopied = dynamic_cast<LineNode const*>(xCopy.GetNode(rxLine.GetHandle()));
    ASSERT_NE(pxCopied, nullptr);
    EXPECT_EQ(pxCopied->GetDialogueLine(), Tolva_GetHashID("L0"));

    // Version 0: mappings and template only; the rest keeps its defaults.
    Tolva_Chunk_Memory_Stream xOld(4096u);
    // Lays out an old record by hand: the version, the character mappings, the template hash, then
    // the nodes.
    xOld << 0;
    Tolva_Dialogue_CharacterMappingList().WriteToChunkStream(xOld);
    xOld << 66u;
    // The qualified call writes the base class part alone. A plain call would put the dialogue
    // graph's current version and fields in front of it.
    Graph().Tolva_FlowGraph::WriteToChunkStream(xOld);
    Graph xFromOld;
    {
        Tolva_Chunk_Memory_Stream xIn(xOld.GetBuffer(), xOld.GetPosition());
        ASSERT_TRUE(xFromOld.ReadFromChunkStream(xIn));
    }
    EXPECT_EQ(xFromOld.GetDialogueTemplateHash(), 66u);
    // Version 0 has no priority fields, so these are the defaults: priority 100 and start
    // behaviour 1, retry.
    EXPECT_EQ(xFromOld.GetPriority(), 100);
    EXPECT_EQ(xFromOld.GetPriorityStartBehaviour(), 1u);

    // A newer graph version and a cut record are refused.
    Tolva_Chunk_Memory_Stream xNew(64u);
    // Nothing follows the version, which is enough because it is read first.
    xNew << 3;
    Tolva_Chunk_Memory_Stream xNewIn(xNew.GetBuffer(), xNew.GetPosition());
    EXPECT_FALSE(Graph().ReadFromChunkStream(xNewIn));
    // The first 9 bytes of the valid record above, so the version is acceptable and the refusal
    // comes from running out of data.
    Tolva_Chunk_Memory_Stream xCut(xOut.GetBuffer(), 9);
    EXPECT_FALSE(Graph().ReadFromChunkStream(xCut));
}

TEST_F(DialogueFlowGraphTest, FactoryAndNestedDialogueGraph)
{
    Tolva_Dialogue_FlowGraphNodeFactory const& rxFactory = Graph::s_xDefaultNodeFactory;
    bool bPlainNested = false;
    // The plain nested graph type must not be on offer, as it would put a graph without dialogue
    // features inside a dialogue graph.
    for (unsigned int uType : rxFactory.GetSupportedTypes())
        bPlainNested = bPlainNested || uType == Tolva_FlowGraph_FlowGraphNode::kuTypeHash;
    EXPECT_FALSE(bPlainNested);
    int const iNested = m_xGraph.CreateNode(Tolva_FlowGraph_DialogueFlowGraphNode::kuDialogueTypeHash);
    Tolva_FlowGraph_Node* const pxNested = m_xGraph.GetNode(iNested);
    ASSERT_NE(pxNested, nullptr);
    // Compared with a literal, so a change to the constant itself is noticed as well.
    EXPECT_EQ(pxNested->GetTypeHash(), 0xCFE5700Au);
    Tolva_Chunk_Memory_Stream xOut(4096u);
    m_xGraph.WriteToChunkStream(xOut);
    Graph xCopy;
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
    Tolva_FlowGraph_Node const* pxRead = xCopy.GetNode(iNested);
    ASSERT_NE(pxRead, nullptr);
    // The cast shows that reading rebuilt the inner graph as a dialogue graph and not as the base
    // type.
    EXPECT_NE(dynamic_cast<Graph const*>(pxRead->GetNestedGraph()), nullptr);
    // Clone returns a raw pointer that the caller owns, hence the unique_ptr.
    std::unique_ptr<Tolva_FlowGraph_Node> pxClone(pxRead->Clone());
    EXPECT_NE(dynamic_cast<Graph const*>(pxClone->GetNestedGraph()), nullptr) << "a copy keeps a dialogue graph";
    // Destroying a handle the graph does not have changes nothing.
    unsigned int const uNodes = m_xGraph.GetNumNodes();
    m_xGraph.DestroyNode(123456);
    EXPECT_EQ(m_xGraph.GetNumNodes(), uNodes);
}
} // namespace Tolva_Dialogue_FlowGraph_Test
