/*
 * Follows AI reactions from stored record to running behaviour: graphs are read into the registry,
 * events are mapped to them, and a brain starts them so that their nodes push or pause behaviour
 * trees. The main fixture provides the shared systems, two trees and one active brain; its tests
 * step a reaction with the map's per-frame update and the brain's behaviour update. A tree request
 * passes between those two updates through brain properties, so their order decides what a test
 * sees. The record tests damage chosen bytes and check both the refusal and what was kept. Tests
 * outside the fixture cover the brain's blackboard copy and the messages queued by vision events.
 */
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"

#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_MarkupVolume_Common.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_DangerZoneVolume.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReactionFlowGraph_Nodes.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Enum_Wrapper.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace zt_aireaction_test
{
typedef std::vector<unsigned char> Bytes;
// The one guid with a brain behind it. kuOwner + 1 serves in several tests as a guid without one.
constexpr unsigned int kuOwner = 71;
// These are the trees the fixture registers. Other hashes used as trees below, such as 0xDEAD and
// 0xDD, are not registered, and the tests depend on that.
constexpr unsigned int kuTreeA = 0xA1u, kuTreeB = 0xB2u;

class Owner : public Kovo_Brain_OwnerInterface
{
public:
    unsigned int GetOwnerGuid() const override { return kuOwner; }
};

template <class T>
Bytes Written(T const& rxRecord)
{
    // Only the bytes up to the write position are copied, not the whole buffer, so results can be
    // compared whole, shortened from the end or altered by index.
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxRecord.WriteToChunkStream(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// A reaction-graph node to make: a push-tree node (tree, wait while
// running, request again) or a pause-tree node (pause).
struct NodeSpec
{
    bool bPush;
    unsigned int uTree;
    // For a push node these are wait while running and request again, in that order. For a pause
    // node bFirst is the pause switch and PauseTree leaves bSecond false.
    bool bFirst, bSecond;
};
NodeSpec Push(unsigned int uTree, bool bWait, bool bAgain) { return NodeSpec{true, uTree, bWait, bAgain}; }
NodeSpec PauseTree(bool bPause) { return NodeSpec{false, 0, bPause, false}; }

// A reaction graph: start, then the given nodes in a chain, then end.
Tolva_FlowGraph* Chain(std::vector<NodeSpec> const& rxNodes)
{
    // The caller gets ownership. Tests that only need the graph as a source hold it in a
    // unique_ptr; a graph given to AddReaction is handed on to the reaction.
    Tolva_FlowGraph* const pxGraph = new Tolva_FlowGraph(&ZT_AIReaction::GetNodeFactory());
    Tolva_FlowGraph_Node* pxPrevious = pxGraph->GetNode(Tolva_FlowGraph::kiStartHandle);
    // Drops whatever the start node leads to in a new graph, so that the chain built below is the
    // only way out of it.
    pxPrevious->ClearOutputs();
    for (NodeSpec const& rxSpec : rxNodes)
    {
        unsigned int const uType = rxSpec.bPush ? ZT_AIReactionFlowGraph_PushBTNode::kuTypeHash
                                                : ZT_AIReactionFlowGraph_PauseBTNode::kuTypeHash;
        Tolva_FlowGraph_Node* const pxNode = pxGraph->GetNode(pxGraph->CreateNode(uType));
        if (rxSpec.bPush)
            static_cast<ZT_AIReactionFlowGraph_PushBTNode*>(pxNode)->Set(rxSpec.uTree, rxSpec.bFirst, rxSpec.bSecond);
        else
            static_cast<ZT_AIReactionFlowGraph_PauseBTNode*>(pxNode)->Set(rxSpec.bFirst, rxSpec.bSecond);
        pxPrevious->AddOutput(pxNode);
        pxPrevious = pxNode;
    }
    // With an empty list pxPrevious is still the start node here, and the graph runs straight from
    // start to end.
    pxPrevious->AddOutput(Tolva_FlowGraph::kiEndHandle);
    return pxGraph;
}

// One reaction record as a level stores it.
void PutReaction(Tolva_Chunk_Stream& rxOut, unsigned int uVersion, unsigned int uID, unsigned int uPriority,
                 Tolva_FlowGraph const* pxGraph)
{
    // The version comes first because it decides the layout: a version 0 record goes from the
    // identifier directly to the graph flag, with no priority word between them.
    rxOut << uVersion << uID;
    if (uVersion >= 1)
        rxOut << uPriority;
    // The flag is written in either case, and graph bytes follow only when it is true. A reaction
    // without a graph is therefore a valid record.
    rxOut << (pxGraph != nullptr);
    if (pxGraph)
        pxGraph->WriteToChunkStream(rxOut);
    rxOut << "name";
}

Tolva_Any_Type Hash(unsigned int uHash)
{
    // Tree properties take a hash wrapped together with its kind; a bare value of another type,
    // such as a bool, is turned down for the override.
    Tolva_Any_Type xValue;
    xValue = Tolva_Hash_ID_Wrapper{uHash, Kovo_Project_Brain::kuBehaviourTreeKind};
    return xValue;
}

unsigned int ReadHash(Kovo_Project_Brain const& rxBrain, unsigned int uKey)
{
    Tolva_Any_Type xValue;
    EXPECT_TRUE(rxBrain.GetProperty(uKey, xValue, Tolva_Any_Type::s_xEmpty));
    Tolva_Hash_ID_Wrapper const* pxHash = xValue.GetValuePointer<Tolva_Hash_ID_Wrapper>();
    // A value of the wrong kind gives all ones, which cannot be mistaken for 0, the reading of a
    // cleared override.
    return pxHash ? pxHash->m_uHash : 0xFFFFFFFFu;
}

// The AI system's registry, a blueprint system, two trees that run until
// they are ended, and an active brain of owner 71 in the brain storage.
class ZT_AIReactionTest : public ZT_TestBlueprints::Fixture
{
protected:
    void SetUp() override
    {
        ZT_TestBlueprints::Fixture::SetUp();
        Kovo_System::Initialise();
        for (unsigned int uHash : {kuTreeA, kuTreeB})
        {
            Kovo_BehaviourTree* pxTree = new Kovo_BehaviourTree(uHash);
            pxTree->AdoptNodes(Kovo_BehaviourParams::Create(1, 1073));
            ASSERT_TRUE(Kovo_BehaviourTree_System::AddBT(pxTree));
        }
        // The brain comes last, once the systems are up and both trees can be found by hash. A
        // message, not a direct call, then makes it active.
        m_xBrain.Initialise();
        Tolva_Message xActivate;
        xActivate.usMsgID = 3;
        m_xBrain.HandleMessage(&xActivate);
    }
    void TearDown() override
    {
        // The brain goes first, while the systems it uses are still up; the reactions are dropped
        // before the AI system shuts down, and the base fixture ends last.
        m_xBrain.Shutdown();
        Kovo_Project_System::GetReactionRegistry().Reset();
        Kovo_System::Reset();
        Kovo_System::Shutdown();
        ZT_TestBlueprints::Fixture::TearDown();
    }
    // Registers a reaction and maps an event to it.
    void AddReaction(unsigned int uEvent, unsigned int uID, unsigned int uPriority, Tolva_FlowGraph* pxGraph)
    {
        ZT_AIReaction* pxReaction = new ZT_AIReaction();
        pxReaction->Set(uID, uPriority, pxGraph);
        // Starting a reaction takes two lookups, event to identifier in the brain's map and
        // identifier to reaction in the registry, so both are filled here. A failed assertion
        // leaves only this helper: the mapping is then skipped, but the calling test carries on.
        ASSERT_TRUE(Kovo_Project_System::GetReactionRegistry().AddReaction(pxReaction));
        m_xBrain.GetReactionMap().SetEventReaction(uEvent, uID);
    }
    ZT_AIReactionMap& Map() { return m_xBrain.GetReactionMap(); }

    // Declared before the brain, which is built with its address. Members are destroyed in reverse
    // order, so the owner also outlives the brain.
    Owner m_xOwner;
    Kovo_Project_Brain m_xBrain{&m_xOwner};
};

// ---- Registry and records ---------------------------------------------------------

TEST_F(ZT_AIReactionTest, RegistryRecordsReadInOrderTheLaterOfAnIdentifierWinning)
{
    std::unique_ptr<Tolva_FlowGraph> const pxGraph(Chain({PauseTree(true)}));
    Tolva_Chunk_Memory_Stream xOut(256u);
    // Registry version 0, then four records. Two of them share identifier 0x10, so three reactions
    // remain.
    xOut << 0u << 4u;
    PutReaction(xOut, 1, 0x10, 50, pxGraph.get());
    PutReaction(xOut, 0, 0x20, 0, nullptr);      // version 0: no priority; no graph
    PutReaction(xOut, 1, 0x10, 70, nullptr);      // the same identifier again
    PutReaction(xOut, 1, 0x30, 5, pxGraph.get());
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ZT_AIReaction_Registry& rxRegistry = Kovo_Project_System::GetReactionRegistry();
    ASSERT_TRUE(rxRegistry.ReadFromChunkStream(xIn));
    EXPECT_EQ(rxRegistry.GetNumReactions(), 3u);
    ASSERT_NE(rxRegistry.GetReaction(0x10), nullptr);
    EXPECT_EQ(rxRegistry.GetReaction(0x10)->GetPriority(), 70u) << "the later record wins";
    // The later record replaces the earlier one as a whole. It has no graph, and the first
    // record's graph must not linger under the new priority.
    EXPECT_EQ(rxRegistry.GetReaction(0x10)->GetTemplate(), nullptr);
    EXPECT_EQ(rxRegistry.GetReaction(0x20)->GetPriority(), 0u);
    ASSERT_NE(rxRegistry.GetReaction(0x30)->GetTemplate(), nullptr);
    // The count includes the built-in ends: start, the pause node and end.
    EXPECT_EQ(rxRegistry.GetReaction(0x30)->GetTemplate()->GetNumNodes(), 3u);
    EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition()) << "the names are read past";

    // A reaction without a graph stays registered and runs nothing.
    m_xBrain.GetReactionMap().SetEventReaction(0xE1, 0x20);
    Kovo_Project_BrainNeighbours::Get().TriggerAIReaction(kuOwner, 0xE1, false);
    EXPECT_EQ(Map().GetNumRunningReactions(), 0u);
}

TEST_F(ZT_AIReactionTest, DamagedRegistryAndReactionRecordsAreRefused)
{
    std::unique_ptr<Tolva_FlowGraph> const pxGraph(Chain({Push(kuTreeA, true, true)}));
    Bytes const xGraph = Written(*pxGraph);
    // uReactions is what the registry holds after the read, refused or not. Reactions read before
    // the damaged one stay, so a false result does not mean an empty registry.
    struct Case
    {
        char const* szWhat;
        Bytes xBytes;
        bool bRead;
        unsigned int uReactions;
        char const* szLine; // the console line the refusal prints; null: none
    };
    auto Record = [](std::function<void(Tolva_Chunk_Stream&)> const& rxBody) {
        Tolva_Chunk_Memory_Stream xOut(256u);
        rxBody(xOut);
        return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    };
    // An unknown registry version counts as nothing to read and returns true in silence, while a
    // newer version on a single reaction is a failure with a console line. The count is refused
    // against the bytes left: none follow it in that case, so 1000000 records cannot fit.
    Case const axCases[] = {
        {"a registry version this build does not write reads nothing",
         Record([&](Tolva_Chunk_Stream& o) { o << 1u << 1u; PutReaction(o, 1, 0x10, 0, nullptr); }), true, 0, nullptr},
        {"a count past the bytes left", Record([](Tolva_Chunk_Stream& o) { o << 0u << 1000000u; }), false, 0,
         "AI reactions: 1000000 reactions cannot fit in the record"},
        {"a reaction of version 2",
         Record([&](Tolva_Chunk_Stream& o) { o << 0u << 1u; PutReaction(o, 2, 0x10, 0, nullptr); }), false, 0,
         "AI reaction: version 2 is newer than this build reads"},
        {"a second reaction cut short: the first stays",
         Record([&](Tolva_Chunk_Stream& o) { o << 0u << 2u; PutReaction(o, 1, 0x10, 0, nullptr); o << 0u << 0x20u; }),
         false, 1, "AI reactions: reaction record 2 of 2 is damaged"},
        {"a graph whose node record is newer fails the reaction", Record([&](Tolva_Chunk_Stream& o) {
             // Laid out by hand, since the graph bytes are altered before they go in: registry
             // version 0, one record, record version 1, identifier 0x10, priority 0, graph
             // present.
             o << 0u << 1u << 1u << 0x10u << 0u << true;
             // The push node's own version word follows its type hash.
             Bytes xDamaged = xGraph;
             unsigned char const aucType[] = {0xEC, 0x5C, 0xC5, 0xC5};
             auto const itType = std::search(xDamaged.begin(), xDamaged.end(), aucType, aucType + 4);
             EXPECT_NE(itType, xDamaged.end());
             // The match is four bytes long, so index 4 is the low byte of the word behind it.
             // Only the node is made newer; the failure has to travel up through the graph and the
             // reaction to the registry.
             itType[4] = 2;
             o.Write(static_cast<unsigned int>(xDamaged.size()), xDamaged.data());
             o << "name";
         }),
         false, 0, "AI reactions: reaction record 1 of 1 is damaged"},
    };
    Tolva_CommandConsole::EarlyInitialise();
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        // Emptied for each case, so that a line printed by an earlier one can neither satisfy this
        // case's search nor spoil the check for silence.
        Tolva_CommandConsole_TestSupport::ClearStore();
        ZT_AIReaction_Registry xRegistry;
        Tolva_Chunk_Memory_Stream xIn(rxCase.xBytes.data(), static_cast<unsigned int>(rxCase.xBytes.size()));
        EXPECT_EQ(xRegistry.ReadFromChunkStream(xIn), rxCase.bRead);
        EXPECT_EQ(xRegistry.GetNumReactions(), rxCase.uReactions);
        if (rxCase.szLine)
            EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain(rxCase.szLine)) << rxCase.szLine;
        else
            EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLines().empty());
    }
    Tolva_CommandConsole::Shutdown();
}

TEST_F(ZT_AIReactionTest, NodeRecordsRoundTripAndOldVersionsStopEarly)
{
    ZT_AIReactionFlowGraph_PushBTNode xPush;
    xPush.Set(0x1234u, false, true);
    ZT_AIReactionFlowGraph_PauseBTNode xPause;
    xPause.Set(false, true);
    for (Tolva_FlowGraph_Node const* pxNode : {static_cast<Tolva_FlowGraph_Node const*>(&xPush), static_cast<Tolva_FlowGraph_Node const*>(&xPause)})
    {
        Bytes const xFirst = Written(*pxNode);
        std::unique_ptr<Tolva_FlowGraph_Node> pxRead(ZT_AIReaction::GetNodeFactory().CreateNode(pxNode->GetTypeHash()));
        ASSERT_NE(pxRead, nullptr);
        Tolva_Chunk_Memory_Stream xIn(xFirst.data(), static_cast<unsigned int>(xFirst.size()));
        ASSERT_TRUE(pxRead->ReadFromChunkStream(xIn));
        // Writing the node again and comparing bytes covers whatever it stores, without naming the
        // fields here.
        EXPECT_EQ(Written(*pxRead), xFirst);
        // Version 2 is refused.
        Bytes xNewer = xFirst;
        xNewer[0] = 2;
        Tolva_Chunk_Memory_Stream xNewerIn(xNewer.data(), static_cast<unsigned int>(xNewer.size()));
        EXPECT_FALSE(pxRead->ReadFromChunkStream(xNewerIn));
    }
    // Version 0: the push node ends after wait-while-running (request again
    // keeps its default), the pause node after pause.
    Bytes xOld = Written(xPush);
    xOld[0] = 0;
    // The version 0 push record is two bytes shorter than the present one. The position check
    // below confirms that the reader stops exactly at its end and does not reach for the missing
    // part.
    xOld.resize(xOld.size() - 2);
    ZT_AIReactionFlowGraph_PushBTNode xOldPush;
    // The node starts with tree 0, so finding 0x1234 afterwards shows that the hash came from the
    // record.
    xOldPush.Set(0, true, false);
    Tolva_Chunk_Memory_Stream xIn(xOld.data(), static_cast<unsigned int>(xOld.size()));
    ASSERT_TRUE(xOldPush.ReadFromChunkStream(xIn));
    EXPECT_EQ(xIn.GetPosition(), xOld.size());
    EXPECT_EQ(xOldPush.GetTreeHash(), 0x1234u);
    Bytes xOldPause = Written(xPause);
    xOldPause[0] = 0;
    // The byte cut off is the second switch, which xPause had set to true. Reading false
    // afterwards shows that it is not taken from anywhere else.
    xOldPause.pop_back();
    ZT_AIReactionFlowGraph_PauseBTNode xReadPause;
    Tolva_Chunk_Memory_Stream xPauseIn(xOldPause.data(), static_cast<unsigned int>(xOldPause.size()));
    ASSERT_TRUE(xReadPause.ReadFromChunkStream(xPauseIn));
    ZT_AIReactionFlowGraph_PauseBTNode xExpected;
    xExpected.Set(false, false);
    EXPECT_EQ(Written(xReadPause), Written(xExpected)) << "no second switch: false";
}

// ---- Reaction map -----------------------------------------------------------------

TEST_F(ZT_AIReactionTest, MapFromBlueprintKeepsNamedNonZeroHashes)
{
    Tolva_Blueprint& rxMap = ZT_TestBlueprints::Add(ZT_AIReactionMap::kuBlueprintType, 0x77);
    // The events are set out of order, and reaction 0x300 stands under both 0x0E and 0x0B. The
    // reverse lookup must return 0x0B, the lower event, although 0x0E was set first.
    ZT_TestBlueprints::Set(rxMap, 0x0Eu, 0x300u);
    ZT_TestBlueprints::Set(rxMap, 0x0Cu, 0x100u);
    ZT_TestBlueprints::Set(rxMap, 0x0Du, 0u);      // no reaction
    ZT_TestBlueprints::Set(rxMap, 0x0Fu, 5.0f);    // not a hash
    ZT_TestBlueprints::Set(rxMap, 0x0Bu, 0x300u);
    ZT_AIReactionMap xMap;
    // A mapping made beforehand shows both outcomes: a missing blueprint leaves it alone, while a
    // found one replaces the whole map, after which 0x99 has no reaction.
    xMap.SetEventReaction(0x99, 0x1);
    EXPECT_FALSE(xMap.InitialiseFromBlueprint(0x78)) << "no such blueprint";
    EXPECT_EQ(xMap.FindReaction(0x99), 0x1u) << "left as it was";
    ASSERT_TRUE(xMap.InitialiseFromBlueprint(0x77));
    // Five values were set. 0x0D holds 0 and 0x0F holds a float, which leaves 0x0B, 0x0C and 0x0E.
    EXPECT_EQ(xMap.GetNumEvents(), 3u);
    EXPECT_EQ(xMap.FindReaction(0x99), 0u);
    EXPECT_EQ(xMap.FindReaction(0x0C), 0x100u);
    // 0 means no reaction, so an event set to 0 and an event that was never set read the same.
    EXPECT_EQ(xMap.FindReaction(0x0D), 0u);
    EXPECT_EQ(xMap.FindReactionEventID(0x300), 0x0Bu) << "the first event in event order";
    EXPECT_EQ(xMap.FindReactionEventID(0x555), 0u);

    // A brain's blueprint names its map.
    Tolva_Blueprint xBrainBP;
    ZT_TestBlueprints::Set(xBrainBP, Kovo_Project_Brain::kuReactionMapParameter, 0x77u);
    m_xBrain.InitialiseFromBlueprint(xBrainBP);
    EXPECT_EQ(Map().FindReaction(0x0E), 0x300u);
}

TEST_F(ZT_AIReactionTest, RunningReactionsNewestIsCurrentFinishedOnesGoAndAllClear)
{
    // The priorities are 50, 40 and 30, and the lower number overrides: 0x30 can interrupt 0x10,
    // but 0x20 cannot interrupt 0x30. Tree 0xDEAD is not registered, so it never reaches the top
    // and 0x30 keeps running through the updates below.
    AddReaction(0xE1, 0x10, 50, Chain({PauseTree(true)}));
    AddReaction(0xE2, 0x20, 40, Chain({Push(kuTreeA, false, false)}));
    AddReaction(0xE3, 0x30, 30, Chain({Push(0xDEAD, true, true)}));
    // Owner 71's tree cannot be paused until it has one: the pause reaction waits.
    ASSERT_TRUE(m_xBrain.StartReaction(0xE1, false));
    ASSERT_EQ(Map().GetNumRunningReactions(), 1u);
    Tolva_FlowGraph* const pxFirst = Map().GetReaction(0x10);
    ASSERT_NE(pxFirst, nullptr);
    EXPECT_EQ(pxFirst->GetOwnerGuid(), kuOwner) << "the copy carries the brain's owner";
    // The registry's graph is a template. What runs must be a separate copy, because it carries
    // one brain's owner guid and its own progress.
    EXPECT_NE(pxFirst, Kovo_Project_System::GetReactionRegistry().GetReaction(0x10)->GetTemplate());
    EXPECT_TRUE(m_xBrain.StartReaction(0xE1, false)) << "the current reaction: success";
    EXPECT_EQ(Map().GetReaction(0x10), pxFirst) << "and not restarted";
    EXPECT_EQ(Map().GetNumRunningReactions(), 1u);
    EXPECT_FALSE(m_xBrain.StartReaction(0xEE, false)) << "an event the map does not know";

    // A lower priority number overrides: the first is stopped and goes at
    // the next update; the push reaction with both switches clear ends at once.
    ASSERT_TRUE(m_xBrain.StartReaction(0xE3, false));
    EXPECT_EQ(Map().GetCurrentReactionID(), 0x30u) << "the newest";
    EXPECT_TRUE(m_xBrain.IsRunningReactionOf(0xE3));
    EXPECT_FALSE(m_xBrain.StartReaction(0xE2, false)) << "priority 40 does not override 30";
    Map().PerFrameUpdate();
    EXPECT_EQ(Map().GetNumRunningReactions(), 1u) << "the stopped one is gone";
    EXPECT_EQ(Map().GetReaction(0x10), nullptr);

    Tolva_Any_Type xCount;
    ASSERT_TRUE(m_xBrain.GetProperty(0x04036781u, xCount, Tolva_Any_Type::s_xEmpty));
    EXPECT_EQ(*xCount.GetValuePointer<int>(), 1);
    // Only important reactions (priority 100 and up) stop on that request.
    m_xBrain.StopRunningReaction(true);
    Map().PerFrameUpdate();
    EXPECT_EQ(Map().GetNumRunningReactions(), 1u);
    Map().ClearCurrentReactions();
    EXPECT_EQ(Map().GetCurrentReactionID(), 0u);
}

// A sound's reaction starts on the listener's brain, and the listener's
// current reaction is named by the event that started it.
TEST_F(ZT_AIReactionTest, HeardSoundsStartTheListenersReactionsAndNameTheCurrentOne)
{
    // The push node waits for its tree, and no behaviour update runs in this test, so the reaction
    // stays current until it is cleared.
    AddReaction(0x98D0E33Cu, 0x40, 50, Chain({Push(kuTreeA, true, false)}));
    ZT_Knowledge_HearingNeighbours xDefaults;
    EXPECT_EQ(xDefaults.GetCurrentReaction(kuOwner), 0u);
    xDefaults.TriggerReaction(kuOwner, 0x98D0E33Cu, true);
    EXPECT_EQ(Map().GetCurrentReactionID(), 0x40u);
    // The answer is the event and not the reaction's identifier 0x40: the sound code knows events
    // only, so the map has to be searched back from reaction to event.
    EXPECT_EQ(xDefaults.GetCurrentReaction(kuOwner), 0x98D0E33Cu);
    xDefaults.TriggerReaction(kuOwner + 1, 0x98D0E33Cu, true);   // no such brain: nothing
    EXPECT_EQ(xDefaults.GetCurrentReaction(kuOwner + 1), 0u);
    Map().ClearCurrentReactions();
}

// A danger zone asks the brain's current reaction by the event that
// started it: a soldier already clearing the area is not told again.
TEST_F(ZT_AIReactionTest, TheDangerZoneReadsTheBrainsCurrentReactionByItsEvent)
{
    ZT_MarkupVolume_Neighbours xDefaults;
    EXPECT_EQ(xDefaults.GetCurrentReaction(kuOwner), 0u);
    AddReaction(ZT_ServerEntity_DangerZoneVolume::kuClearAreaReaction, 0x60, 50, Chain({Push(kuTreeA, true, false)}));
    ASSERT_TRUE(m_xBrain.StartReaction(ZT_ServerEntity_DangerZoneVolume::kuClearAreaReaction, true));
    EXPECT_EQ(xDefaults.GetCurrentReaction(kuOwner), ZT_ServerEntity_DangerZoneVolume::kuClearAreaReaction);
    EXPECT_EQ(xDefaults.GetCurrentReaction(kuOwner + 1), 0u) << "no such brain";
    Map().ClearCurrentReactions();
    // With nothing running the answer is 0 again, the same as for a guid without a brain, so the
    // caller cannot tell the two apart.
    EXPECT_EQ(xDefaults.GetCurrentReaction(kuOwner), 0u);
}

TEST_F(ZT_AIReactionTest, MapRecordRoundTripsAndVersionOneTakesOwner999)
{
    // The unregistered tree keeps the reaction running, so the record has a running graph to
    // store.
    AddReaction(0xE3, 0x30, 30, Chain({Push(0xDEAD, true, true)}));
    ASSERT_TRUE(m_xBrain.StartReaction(0xE3, false));
    Bytes const xFirst = Written(Map());
    ZT_AIReactionMap xRead;
    Tolva_Chunk_Memory_Stream xIn(xFirst.data(), static_cast<unsigned int>(xFirst.size()));
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    ASSERT_EQ(xRead.GetNumRunningReactions(), 1u);
    EXPECT_EQ(xRead.GetReaction(0x30)->GetOwnerGuid(), kuOwner);
    EXPECT_EQ(Written(xRead), xFirst);

    // With one running reaction, its owner guid is the last four bytes. Cutting them off and
    // setting the version to 1 gives the older layout, for which the reader fills in 999.
    Bytes xOld(xFirst.begin(), xFirst.end() - 4);
    xOld[0] = 1;
    ZT_AIReactionMap xOldMap;
    Tolva_Chunk_Memory_Stream xOldIn(xOld.data(), static_cast<unsigned int>(xOld.size()));
    ASSERT_TRUE(xOldMap.ReadFromChunkStream(xOldIn));
    EXPECT_EQ(xOldMap.GetReaction(0x30)->GetOwnerGuid(), 999u);

    Bytes xHuge = xFirst;
    // Bytes 4 to 7 are the count after the version word. Only its lowest and highest bytes are
    // changed, making 0x7F0000FF, which is still positive as a signed number and so must be caught
    // by its size.
    xHuge[4] = 0xFF;
    xHuge[7] = 0x7F;
    ZT_AIReactionMap xHugeMap;
    Tolva_Chunk_Memory_Stream xHugeIn(xHuge.data(), static_cast<unsigned int>(xHuge.size()));
    EXPECT_FALSE(xHugeMap.ReadFromChunkStream(xHugeIn)) << "a count past the bytes left";
    EXPECT_EQ(xHugeMap.GetNumRunningReactions(), 0u);
}

// ---- The tree nodes ---------------------------------------------------------------

TEST_F(ZT_AIReactionTest, PushNodeWaitsForItsTreeKeepsRunningWhileOnTopAndEndsAfter)
{
    struct Case
    {
        bool bWait, bAgain;
        bool bRunsWhileOnTop;
    };
    // Only the row with wait clear ends while its tree is still on top. Both switches clear is
    // missing here because that reaction ends in its starting step; the next test covers it.
    constexpr Case kaxCases[] = {{true, true, true}, {false, true, false}, {true, false, true}};
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(testing::Message() << rxCase.bWait << rxCase.bAgain);
        Map().ClearCurrentReactions();
        // Tree B lies underneath, so that popping A later still leaves a top tree. The reaction
        // must then end because the top is no longer A, not because the brain is empty.
        ASSERT_NE(m_xBrain.CreateAndPushBehaviourTree(kuTreeB, true), nullptr);
        // The rows reuse identifier 0x10 with a different graph, so the registry is emptied first.
        // Running copies were already cleared above.
        Kovo_Project_System::GetReactionRegistry().Reset();
        AddReaction(0xE1, 0x10, 50, Chain({Push(kuTreeA, rxCase.bWait, rxCase.bAgain)}));
        ASSERT_TRUE(m_xBrain.StartReaction(0xE1, false));
        // Starting the reaction only files the request. Both properties name tree A, but the brain
        // pushes it in UpdateBehaviours, and a map update before that finds the reaction still
        // waiting.
        EXPECT_EQ(ReadHash(m_xBrain, ZT_AIReactionFlowGraph_PushBTNode::kuPendingTreeProperty), kuTreeA);
        EXPECT_EQ(ReadHash(m_xBrain, ZT_AIReactionFlowGraph_PushBTNode::kuTreeOverrideProperty), kuTreeA);
        Map().PerFrameUpdate();
        EXPECT_EQ(Map().GetNumRunningReactions(), 1u) << "waiting for the brain";
        m_xBrain.UpdateBehaviours(0.1f);
        ASSERT_EQ(m_xBrain.GetTopBehaviour()->GetBTHashID(), kuTreeA);
        // The first update after the push sees A on top and clears the override. By the second one
        // the reaction has either ended, when wait is clear, or settled into running for as long
        // as A stays on top.
        Map().PerFrameUpdate();
        EXPECT_EQ(ReadHash(m_xBrain, ZT_AIReactionFlowGraph_PushBTNode::kuTreeOverrideProperty), 0u)
            << "the brain runs it: the override is done";
        Map().PerFrameUpdate();
        EXPECT_EQ(Map().GetNumRunningReactions(), rxCase.bRunsWhileOnTop ? 1u : 0u);
        // The tree leaves the top: the reaction ends.
        m_xBrain.PopDeactivateAndDestroyTopBehaviour();
        // Two updates leave room for the node to notice that its tree has gone and for the
        // finished graph to be removed from the map.
        Map().PerFrameUpdate();
        Map().PerFrameUpdate();
        EXPECT_EQ(Map().GetNumRunningReactions(), 0u);
        // Tree B and anything else left must go, as the next row pushes B again and expects to
        // start from an empty brain.
        while (m_xBrain.GetTopBehaviour())
            m_xBrain.PopDeactivateAndDestroyTopBehaviour();
    }
}

TEST_F(ZT_AIReactionTest, PushNodeWithBothSwitchesClearAndPauseNodeWithoutBrain)
{
    AddReaction(0xE1, 0x10, 50, Chain({Push(kuTreeA, false, false)}));
    ASSERT_TRUE(m_xBrain.StartReaction(0xE1, false));
    // Finished graphs stay in the map until its next update, which is why the reaction can still
    // be looked up here.
    EXPECT_TRUE(Map().GetReaction(0x10)->IsFinished()) << "asked and finished in the same step";
    // The request outlives the reaction: the graph is finished, yet tree A is still pending for
    // the brain to push.
    EXPECT_EQ(ReadHash(m_xBrain, ZT_AIReactionFlowGraph_PushBTNode::kuPendingTreeProperty), kuTreeA);

    // A pause graph whose owner has no brain never finishes on its own; with
    // the brain's pausable top tree it finishes and the tree is paused.
    std::unique_ptr<Tolva_FlowGraph> const pxOrphan(Chain({PauseTree(true)}));
    pxOrphan->SetOwnerGuid(kuOwner + 1);
    pxOrphan->Execute();
    for (int i = 0; i < 3; ++i)
        pxOrphan->Update();
    EXPECT_FALSE(pxOrphan->IsFinished());
    ASSERT_NE(m_xBrain.CreateAndPushBehaviourTree(kuTreeB, true), nullptr);
    // The graph is not executed again. The waiting node picks up the new owner at its next update,
    // so it must look for its brain each time and not only when it starts.
    pxOrphan->SetOwnerGuid(kuOwner);
    pxOrphan->Update();
    EXPECT_TRUE(pxOrphan->IsFinished());
    EXPECT_TRUE(m_xBrain.GetTopBehaviour()->IsPaused());
}

// ---- Properties -------------------------------------------------------------------

TEST_F(ZT_AIReactionTest, TreePropertiesNeedNamedTreesAndAClearedOverrideReArms)
{
    Tolva_Any_Type xOut;
    xOut = 5;
    EXPECT_FALSE(m_xBrain.GetProperty(0x12345678u, xOut, Tolva_Any_Type::s_xEmpty));
    EXPECT_EQ(*xOut.GetValuePointer<int>(), 5) << "an unknown key leaves the output";
    EXPECT_FALSE(m_xBrain.SetProperty(0x12345678u, xOut, Tolva_Any_Type::s_xEmpty));

    // True says that the key was accepted, not that anything changed. 0xDD names no tree, so the
    // pending tree stays 0; the override, in contrast, answers false to a value that is not a
    // hash.
    EXPECT_TRUE(m_xBrain.SetProperty(ZT_AIReactionFlowGraph_PushBTNode::kuPendingTreeProperty, Hash(0xDD), Tolva_Any_Type::s_xEmpty));
    EXPECT_EQ(m_xBrain.GetPendingTree(), 0u) << "a hash that names no tree changes nothing";
    Tolva_Any_Type xNotAHash;
    xNotAHash = true;
    EXPECT_FALSE(m_xBrain.SetProperty(ZT_AIReactionFlowGraph_PushBTNode::kuTreeOverrideProperty, xNotAHash, Tolva_Any_Type::s_xEmpty));
    EXPECT_TRUE(m_xBrain.SetProperty(0xF873C22Cu, Hash(1), Tolva_Any_Type::s_xEmpty)) << "a bool key ignores other kinds";

    // Override 0 re-arms the tree the brain could not push, with the pause flag.
    m_xBrain.SetPendingTree(0xDDu, false);   // names no tree: kept as the last pending one
    m_xBrain.UpdateBehaviours(0.1f);
    ASSERT_EQ(m_xBrain.GetLastPendingTree(), 0xDDu);
    // The pending tree is emptied here, so the 0xDD found below can only come from the re-arming
    // and not from this earlier request.
    m_xBrain.SetPendingTree(0, false);
    EXPECT_TRUE(m_xBrain.SetProperty(ZT_AIReactionFlowGraph_PushBTNode::kuTreeOverrideProperty, Hash(kuTreeA), Tolva_Any_Type::s_xEmpty));
    EXPECT_EQ(ReadHash(m_xBrain, ZT_AIReactionFlowGraph_PushBTNode::kuTreeOverrideProperty), kuTreeA);
    EXPECT_TRUE(m_xBrain.SetProperty(ZT_AIReactionFlowGraph_PushBTNode::kuTreeOverrideProperty, Hash(0), Tolva_Any_Type::s_xEmpty));
    EXPECT_EQ(m_xBrain.GetPendingTree(), 0xDDu);
    EXPECT_EQ(ReadHash(m_xBrain, ZT_AIReactionFlowGraph_PushBTNode::kuTreeOverrideProperty), 0u);
    Tolva_Any_Type xPause;
    // SetPendingTree was given false both times, so a true flag here must have been set by the
    // re-arming.
    ASSERT_TRUE(m_xBrain.GetProperty(0x5BD46231u, xPause, Tolva_Any_Type::s_xEmpty));
    EXPECT_TRUE(*xPause.GetValuePointer<bool>());
}
// The brain's investigation position, as its neighbours give it.
class InvestigatingNeighbours final : public Kovo_Project_BrainNeighbours
{
public:
    bool GetInvestigationPosition(unsigned int uObserver, Tolva_Vector_3& rxAt) const override
    {
        // On false rxAt is left untouched; the brain's property must then give the zero vector
        // itself.
        if (uObserver != kuOwner || !m_bInvestigating)
            return false;
        rxAt = Tolva_Vector_3(4.0f, 0.0f, -2.0f);
        return true;
    }
    bool m_bInvestigating = true;
};

template <class T>
T Read(Kovo_Project_Brain const& rxBrain, unsigned int uKey)
{
    // The property must exist and hold exactly a T, so each use also pins down the kind a key
    // gives. On a mismatch the test is marked as failed and T{} comes back, which lets the
    // remaining checks run without following a null pointer.
    Tolva_Any_Type xValue;
    EXPECT_TRUE(rxBrain.GetProperty(uKey, xValue, Tolva_Any_Type::s_xEmpty)) << std::hex << uKey;
    T const* const pxValue = xValue.GetValuePointer<T>();
    EXPECT_NE(pxValue, nullptr) << std::hex << uKey;
    return pxValue ? *pxValue : T{};
}

// The turret, grenade, route, equipment and investigation keys read the
// brain's state; the turret to mount is set by guid only and clears the
// mount flag and the dismount requests.
TEST_F(ZT_AIReactionTest, TurretRouteItemAndInvestigationPropertiesReadTheBrain)
{
    Kovo_Project_Brain& b = m_xBrain;
    b.SetTurretToMountGuid(9040, true);
    b.SetReactingToGrenade(true);
    Tolva_GuidAndUserData const xTurret = Read<Tolva_GuidAndUserData>(b, 0xE6AD1907u);
    EXPECT_EQ(xTurret.m_uGuid, 9040u);
    EXPECT_EQ(xTurret.m_iUserData, 0x8018);
    EXPECT_TRUE(Read<bool>(b, 0x5071203Fu)) << "mounting";
    EXPECT_FALSE(Read<bool>(b, 0xA5729363u)) << "no dismount asked";
    EXPECT_FALSE(Read<bool>(b, 0x8A12F531u)) << "the turret behaviour waits for its update";
    EXPECT_TRUE(Read<bool>(b, 0x63578C9Bu)) << "reacting to grenade";
    // The turret does not exist: its place and approach are the zero vector.
    EXPECT_EQ(Read<Tolva_Vector_3>(b, 0x2E021CAEu), Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Read<Tolva_Vector_3>(b, 0x96568023u), Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    // Only the key and its kind are checked here; the vector itself is not compared.
    Read<Tolva_Vector_3>(b, 0x90294B33u);
    Tolva_Enum_Wrapper const xItem = Read<Tolva_Enum_Wrapper>(b, 0x30F4E5D2u);
    EXPECT_EQ(xItem.iValue, 3) << "no equipment";
    EXPECT_EQ(xItem.uEnumType, 0xE03CC082u);

    // The dismount request is made first so that the two writes below can be told apart: the bool
    // must leave it standing, and the guid must clear it together with the mount flag.
    b.RequestDismountTurret();
    ASSERT_TRUE(b.ShouldDismountTurret());
    EXPECT_TRUE(Read<bool>(b, 0xA5729363u));
    Tolva_Any_Type xWrong;
    xWrong = true;
    EXPECT_FALSE(b.SetProperty(0xE6AD1907u, xWrong, Tolva_Any_Type::s_xEmpty)) << "a turret is a guid";
    EXPECT_TRUE(b.ShouldDismountTurret());
    Tolva_Any_Type xGuid;
    xGuid = Tolva_GuidAndUserData{9050, 0x8018};
    EXPECT_TRUE(b.SetProperty(0xE6AD1907u, xGuid, Tolva_Any_Type::s_xEmpty));
    EXPECT_EQ(b.GetTurretToMountGuid(), 9050u);
    EXPECT_FALSE(b.IsMountingTurret());
    EXPECT_FALSE(b.ShouldDismountTurret());

    // The tactical route's current node: the one at the index, 999 off it.
    struct RouteCase
    {
        std::vector<unsigned int> xRoute;
        int iIndex;
        unsigned int uNode;
    };
    // Index 1 of three nodes gives the middle one, 7101. Index 3 is one past the end and -1 lies
    // before the start, so both give 999, as does index 0 of an empty route.
    RouteCase const axRoutes[] = {{{}, 0, 999}, {{7100, 7101, 7103}, 1, 7101}, {{7100, 7101, 7103}, 3, 999}, {{7100}, -1, 999}};
    for (RouteCase const& c : axRoutes)
    {
        b.GetTacticalNavData().xRoute = c.xRoute;
        b.GetTacticalNavData().iIndex = c.iIndex;
        Tolva_GuidAndUserData const xNode = Read<Tolva_GuidAndUserData>(b, 0xD8E16D2Du);
        EXPECT_EQ(xNode.m_uGuid, c.uNode) << c.iIndex;
        // The user data is the same with and without a node, so only the guid 999 tells that there
        // is none.
        EXPECT_EQ(xNode.m_iUserData, 0x800F);
    }

    InvestigatingNeighbours xNeighbours;
    // The installed object is a local, so it has to be uninstalled before this test returns.
    Kovo_Project_BrainNeighbours::Install(&xNeighbours);
    EXPECT_EQ(Read<Tolva_Vector_3>(b, 0xF6005CB0u), Tolva_Vector_3(4.0f, 0.0f, -2.0f));
    xNeighbours.m_bInvestigating = false;
    EXPECT_EQ(Read<Tolva_Vector_3>(b, 0xF6005CB0u), Tolva_Vector_3(0.0f, 0.0f, 0.0f)) << "no investigation";
    Kovo_Project_BrainNeighbours::Install(nullptr);
}
} // namespace zt_aireaction_test

namespace zt_aireaction_test
{
TEST(ZT_AIReactionBlackboard, TheBrainsBoardIsTheTemplatesCopyAndWritesKeepTheKind)
{
    Tolva_Blackboard_System::Initialise();
    constexpr unsigned int kuCount = 0x51u, kuSpeed = 0x52u, kuBoard = Kovo_Project_Brain::kuBlackboardTemplate;
    {
        // The system takes its templates from a stream, so this one is written out and read back
        // in. The local board is gone at the end of the block, and the brain can only copy the one
        // the system holds.
        Tolva_Blackboard xTemplate;
        xTemplate.SetIdentity(kuBoard, "Actor", "Brain");
        xTemplate.AddVariable(kuCount, 3);
        xTemplate.AddVariable(kuSpeed, 1.5f);
        Tolva_Chunk_Memory_Stream xOut(256u);
        xTemplate.WriteToChunkStream(xOut);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_NE(Tolva_Blackboard_System::AddBBTemplateFromStream(xIn), nullptr);
    }
    Owner xOwner;
    // The brain has its board without an Initialise call, but the template must be registered
    // beforehand.
    Kovo_Project_Brain xBrain(&xOwner);
    ASSERT_NE(xBrain.GetBlackboard(kuBoard), nullptr);
    EXPECT_NE(xBrain.GetBlackboard(kuBoard), Tolva_Blackboard_System::GetBBTemplate(kuBoard)) << "a copy";
    EXPECT_EQ(xBrain.GetBlackboard(kuBoard + 1), nullptr);

    Tolva_Any_Type xFloat, xInt, xOut;
    xFloat = 2.5f;
    xInt = 7;
    struct Case
    {
        char const* szWhat;
        Tolva_Blackboard_Var_Ref xRef;
        Tolva_Any_Type const* pxValue;
        bool bSet;
    };
    // The rows run in order on one brain. The values read afterwards, 7 and 2.5, are those of the
    // two accepted rows and replace the template's 3 and 1.5; the float offered to the int
    // variable is refused, not rounded.
    Case const axCases[] = {
        {"a float for an int is refused", {kuBoard, kuCount}, &xFloat, false},
        {"an int for the int", {kuBoard, kuCount}, &xInt, true},
        {"a float for the float", {kuBoard, kuSpeed}, &xFloat, true},
        {"another board", {kuBoard + 1, kuCount}, &xInt, false},
        {"no such variable", {kuBoard, 0x99u}, &xInt, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        EXPECT_EQ(xBrain.SetBlackboardVar(rxCase.xRef, *rxCase.pxValue), rxCase.bSet);
    }
    ASSERT_TRUE(xBrain.GetBlackboardVar({kuBoard, kuCount}, xOut));
    EXPECT_EQ(*xOut.GetValuePointer<int>(), 7);
    ASSERT_TRUE(xBrain.GetBlackboardVar({kuBoard, kuSpeed}, xOut));
    EXPECT_EQ(*xOut.GetValuePointer<float>(), 2.5f);
    EXPECT_FALSE(xBrain.GetBlackboardVar({kuBoard, 0x99u}, xOut));
    Tolva_Blackboard_System::Shutdown();
}
} // namespace zt_aireaction_test

namespace zt_aireaction_test
{
TEST(ZT_AIReactionVisionEvents, RousingAcquisitionAndPropagationSendTheObserverItsReaction)
{
    typedef ZT_Knowledge_VisionNeighbours N;
    struct Case
    {
        N::VisionEvent eEvent;
        unsigned int uReaction; // 0: nothing sent
    };
    constexpr Case kaxCases[] = {{N::EVENT_ROUSED, N::kuRousedReaction},     {N::EVENT_ACQUIRED, N::kuAcquiredReaction},
                                 {N::EVENT_PROPAGATED, N::kuPropagatedReaction}, {N::EVENT_STARTED, 0},
                                 {N::EVENT_LOST_SIGHT, 0},                     {N::EVENT_BARK, 0}};
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(static_cast<int>(rxCase.eEvent));
        // The queue is shared and outlasts a row. Emptying it here lets the checks ask for exactly
        // 0 or 1 messages, and the last call of the test keeps these messages from being left over
        // for others.
        Kovo_Brain_StorageSystem::DiscardQueuedMessages();
        N::Get().OnVisionEvent(rxCase.eEvent, 0x40008102u, kuOwner, 0.0f);
        if (rxCase.uReaction == 0)
        {
            EXPECT_EQ(Kovo_Brain_StorageSystem::GetNumQueuedMessages(), 0u);
            continue;
        }
        ASSERT_EQ(Kovo_Brain_StorageSystem::GetNumQueuedMessages(), 1u);
        Kovo_Brain_StorageSystem::Kovo_Brain_QueuedMessage const* pxSent = Kovo_Brain_StorageSystem::PeekQueuedMessage(0);
        EXPECT_EQ(pxSent->m_uMessageID, Kovo_Project_Brain::kuMessageTriggerAIReaction);
        // Both guids are the observer's, because the observer's own brain is to react. The target
        // appears only in the third word, and only for a rousing.
        EXPECT_EQ(pxSent->m_uFirstGuid, kuOwner);
        EXPECT_EQ(pxSent->m_uSecondGuid, kuOwner);
        // A rousing carries its target so that the flush can move the
        // observer's investigation after the brain's answer.
        bool const bRousing = rxCase.eEvent == N::EVENT_ROUSED;
        EXPECT_EQ(pxSent->m_bFlag, bRousing);
        EXPECT_EQ(pxSent->m_uThirdWord, bRousing ? 0x40008102u : 0u);
        unsigned int auPayload[2] = {};
        // The payload is raw bytes, so it is copied into words and not read through a cast
        // pointer. The first word is the reaction's event and the second is the forced switch.
        std::memcpy(auPayload, pxSent->m_pData, sizeof(auPayload));
        EXPECT_EQ(auPayload[0], rxCase.uReaction);
        EXPECT_EQ(auPayload[1], 0u) << "not forced";
    }
    Kovo_Brain_StorageSystem::DiscardQueuedMessages();
}
} // namespace zt_aireaction_test
