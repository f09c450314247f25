/*
 * Drives behaviour nodes through their tree walks, searches, blackboard lookups and stream
 * records, and checks the calls made and the state left behind. Trees are built from a recording
 * brain whose nodes write an entry to one shared log each time a slot is called; a test empties
 * the log with TakeLog, runs one walk and compares the new entries, in order, with the ones it
 * expects. Roots handed to Keep are destroyed in TearDown, which then balances the nodes made
 * against the nodes destroyed. The record tests write words by hand or through the tree writer,
 * then read them back with the same brain.
 */
#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"

#include "Project/Kovo/Behaviour/Kovo_Behaviour_BlackboardFetcher.h"
#include "Tests/Project/Kovo/Behaviour/Kovo_TestBrain.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

namespace kovo_behaviour_test
{
using kovo_test_brain::Entry;
using kovo_test_brain::Kovo_TestBrain;
using kovo_test_brain::Kovo_TestNode;
typedef std::vector<std::string> Log;

class Kovo_BehaviourTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Only roots belong in this list. Destroying a root takes its linked children with it, so
        // a child kept as well would be destroyed twice.
        for (Kovo_Behaviour* pxRoot : m_apxRoots)
            m_xBrain.Destroy(pxRoot);
        // The brain counts a node up when it is built and the node's destructor counts it down, so
        // this also catches nodes that a failed read or a refused activation left behind.
        EXPECT_EQ(m_xBrain.m_uCreated, m_xBrain.m_uDestroyed) << "every node made is destroyed";
    }
    // Returns its argument, so it can wrap the call that makes the root. Whatever it is given is
    // stored, a null from a failed read included.
    Kovo_TestNode* Keep(Kovo_TestNode* pxRoot)
    {
        m_apxRoots.push_back(pxRoot);
        return pxRoot;
    }
    // Steps uIndex siblings on from the first child and gives null when the list is shorter. With
    // children {2, 3}, index 1 gives the node of type 3 and index 2 gives null. The cast holds
    // because this brain builds nothing but Kovo_TestNode.
    Kovo_TestNode* Child(Kovo_Behaviour* pxNode, unsigned int uIndex)
    {
        Kovo_Behaviour* pxAt = pxNode->GetFirstChild();
        while (uIndex-- && pxAt)
            pxAt = pxAt->GetNextSibling();
        return static_cast<Kovo_TestNode*>(pxAt);
    }

    // Node destructors write to this brain's log and counter, so the roots have to go in TearDown,
    // while the brain is still alive.
    Kovo_TestBrain m_xBrain;
    std::vector<Kovo_Behaviour*> m_apxRoots;
};

TEST_F(Kovo_BehaviourTest, NewNodeTakesTheNextIdAndStartsBare)
{
    // The counter is static and earlier tests have moved it on, so the ids are checked relative to
    // its present value.
    unsigned int uBefore = Kovo_Brain::GetCurrentBehaviourID();
    Kovo_TestNode* pxA = Keep(m_xBrain.Make(7));
    Kovo_TestNode* pxB = Keep(m_xBrain.Make(8));
    EXPECT_EQ(pxA->GetUniqueID(), uBefore + 1);
    EXPECT_EQ(pxB->GetUniqueID(), uBefore + 2);
    EXPECT_EQ(pxA->GetTypeID(), 7u);
    EXPECT_EQ(pxA->GetFlags(), 0u);
    EXPECT_EQ(pxA->GetParent(), nullptr);
    EXPECT_EQ(pxA->GetFirstChild(), nullptr);
    EXPECT_EQ(pxA->GetNextSibling(), nullptr);
    EXPECT_EQ(pxA->GetNextOnStack(), nullptr);
    // The brain reports size 0 for this type, and no node may be built: one that was would raise
    // m_uCreated and upset the balance in TearDown.
    EXPECT_EQ(m_xBrain.Make(Kovo_TestBrain::kuUnknownType), nullptr);
}

// The brains are separate but draw ids from one static counter, so this checks that the counter
// hands out no number twice under contention.
TEST_F(Kovo_BehaviourTest, NodesMadeOnSeveralThreadsGetDistinctIds)
{
    constexpr unsigned int kuPerThread = 2000;
    std::vector<std::vector<unsigned int>> aauIDs(4);
    std::vector<std::thread> axThreads;
    // aauIDs has its final size before the first thread starts, so the captured references stay
    // valid, and each thread writes only to its own vector.
    for (auto& rauIDs : aauIDs)
        axThreads.emplace_back([&rauIDs] {
            Kovo_TestBrain xBrain; // one brain per thread, as each brain is walked by one thread
            for (unsigned int u = 0; u < kuPerThread; ++u)
            {
                Kovo_TestNode* pxNode = xBrain.Make();
                rauIDs.push_back(pxNode->GetUniqueID());
                // Destroyed straight away, so the ids must stay distinct even though the nodes do
                // not live side by side.
                xBrain.Destroy(pxNode);
            }
        });
    for (auto& rxThread : axThreads)
        rxThread.join();
    std::set<unsigned int> xAll;
    for (auto const& rauIDs : aauIDs)
        xAll.insert(rauIDs.begin(), rauIDs.end());
    // A set drops duplicates: 4 threads of 2000 ids give 8000 entries, and one repeated id would
    // make it 7999.
    EXPECT_EQ(xAll.size(), 4u * kuPerThread);
}

TEST_F(Kovo_BehaviourTest, ActivationWalk)
{
    // Already active: true at once, nothing called.
    Kovo_TestNode* pxRoot = Keep(m_xBrain.MakeTree(1, {2, 3}));
    ASSERT_TRUE(pxRoot->DoActivate());
    // Throws away the entries of the first activation, so that an empty log below speaks for the
    // second call alone.
    m_xBrain.TakeLog();
    EXPECT_TRUE(pxRoot->DoActivate());
    EXPECT_TRUE(m_xBrain.TakeLog().empty());

    // Own activation fails: false, children left inactive.
    Kovo_TestNode* pxFailing = Keep(m_xBrain.MakeTree(1, {2}));
    // The test node then answers false without calling the base Activate, so its active flag is
    // never set.
    pxFailing->m_bActivateResult = false;
    EXPECT_FALSE(pxFailing->DoActivate());
    EXPECT_FALSE(Child(pxFailing, 0)->IsActive());

    // A failing child: later siblings are still activated, the result is false.
    Kovo_TestNode* pxParent = Keep(m_xBrain.MakeTree(1, {2, 3, 4}));
    // The middle child fails, so the siblings on both sides show that the walk neither stops at
    // the failure nor undoes what came before it.
    Child(pxParent, 1)->m_bActivateResult = false;
    EXPECT_FALSE(pxParent->DoActivate());
    EXPECT_TRUE(Child(pxParent, 0)->IsActive());
    EXPECT_FALSE(Child(pxParent, 1)->IsActive());
    EXPECT_TRUE(Child(pxParent, 2)->IsActive());
}

TEST_F(Kovo_BehaviourTest, ActivateClearsStateButKeepsUpdateOnFinish)
{
    Kovo_TestNode* pxNode = Keep(m_xBrain.Make());
    // Has to be set before SetFinished below, since the brain is asked at the moment the node
    // finishes.
    pxNode->SetUpdateOnFinishFlag(true);
    ASSERT_TRUE(pxNode->DoActivate());
    pxNode->Pause();
    pxNode->SetFailed(true);
    pxNode->SetFinished(true);
    EXPECT_EQ(m_xBrain.m_uUpdateRequests, 1u) << "finishing with update on finish asks the brain";
    pxNode->Deactivate();
    // Of the five flags set by now, deactivation clears only the active one.
    EXPECT_EQ(pxNode->GetFlags(), Kovo_Behaviour::kuFlagPaused | Kovo_Behaviour::kuFlagFinished | Kovo_Behaviour::kuFlagFailed |
                                      Kovo_Behaviour::kuFlagUpdateOnFinish)
        << "deactivation keeps the outcome readable";
    // Calls the slot itself, not the DoActivate walk: clearing paused, finished and failed is the
    // work of the base Activate. Update on finish survives because it is a setting of the node and
    // not an outcome of the last run.
    EXPECT_TRUE(pxNode->Activate());
    EXPECT_EQ(pxNode->GetFlags(), Kovo_Behaviour::kuFlagActive | Kovo_Behaviour::kuFlagUpdateOnFinish);
    // Clearing the finished flag must not ask the brain again, so the count stays at 1.
    pxNode->SetFinished(false);
    EXPECT_EQ(m_xBrain.m_uUpdateRequests, 1u);
}

TEST_F(Kovo_BehaviourTest, DeactivatingAPausedNodeUnpausesFirstThenChildrenBeforeItself)
{
    Kovo_TestNode* pxRoot = Keep(m_xBrain.MakeTree(1, {2, 3}));
    ASSERT_TRUE(pxRoot->DoActivate());
    m_xBrain.TakeLog();
    pxRoot->DoPause();
    Kovo_Behaviour* pxA = Child(pxRoot, 0);
    Kovo_Behaviour* pxB = Child(pxRoot, 1);
    // Pausing runs children first and the node last; unpausing, below, runs the other way round.
    EXPECT_EQ(m_xBrain.TakeLog(), (Log{Entry("Pause", pxA), Entry("Pause", pxB), Entry("Pause", pxRoot)}));
    pxRoot->DoPause();
    EXPECT_TRUE(m_xBrain.TakeLog().empty()) << "a paused node is not paused again";
    // The unpause walk has to finish over the whole tree before the first Deactivate, so no node
    // is deactivated while it is still paused.
    pxRoot->DoDeactivate();
    EXPECT_EQ(m_xBrain.TakeLog(), (Log{Entry("Unpause", pxRoot), Entry("Unpause", pxA), Entry("Unpause", pxB),
                                       Entry("Deactivate", pxA), Entry("Deactivate", pxB), Entry("Deactivate", pxRoot)}));
}

TEST_F(Kovo_BehaviourTest, UpdateAndMessageWalks)
{
    Kovo_TestNode* pxRoot = Keep(m_xBrain.MakeTree(1, {2, 3}));
    Tolva_Message xMessage;
    EXPECT_FALSE(pxRoot->DoHandleMessage(&xMessage));
    pxRoot->DoUpdate(0.1f);
    EXPECT_TRUE(m_xBrain.TakeLog().empty()) << "an inactive node passes nothing on";

    ASSERT_TRUE(pxRoot->DoActivate());
    // The first child handles the message and the root does not, so the true result comes from a
    // child, and a walk that stopped there would miss the second child's entry.
    Child(pxRoot, 0)->m_bHandles = true;
    m_xBrain.TakeLog();
    EXPECT_TRUE(pxRoot->DoHandleMessage(&xMessage));
    EXPECT_EQ(m_xBrain.TakeLog(), (Log{Entry("Message", pxRoot), Entry("Message", Child(pxRoot, 0)),
                                       Entry("Message", Child(pxRoot, 1))}))
        << "every child hears the message after one handled it";
    pxRoot->DoUpdate(0.1f);
    // Updates reach the children before their parent, while a message reaches the parent first.
    EXPECT_EQ(m_xBrain.TakeLog(),
              (Log{Entry("Update", Child(pxRoot, 0)), Entry("Update", Child(pxRoot, 1)), Entry("Update", pxRoot)}));
}

TEST_F(Kovo_BehaviourTest, TerminationQuestions)
{
    Kovo_TestNode* pxRoot = Keep(m_xBrain.MakeTree(1, {2, 3}));
    EXPECT_TRUE(pxRoot->DoCanBeTerminated()) << "inactive";
    ASSERT_TRUE(pxRoot->DoActivate());
    // The root's own refusal is set up only to be ignored: finishing the root on the next line
    // means it is not asked. The false result therefore comes from the second child.
    pxRoot->m_bCanTerminate = false;
    pxRoot->SetFinished(true);
    Child(pxRoot, 1)->m_bCanTerminate = false;
    m_xBrain.TakeLog();
    EXPECT_FALSE(pxRoot->DoCanBeTerminated());
    EXPECT_EQ(m_xBrain.TakeLog(), (Log{Entry("CanTerminate", Child(pxRoot, 0)), Entry("CanTerminate", Child(pxRoot, 1))}))
        << "a finished node skips its own answer but asks its children";
}

TEST_F(Kovo_BehaviourTest, SearchesPreferDirectChildren)
{
    // root { a(5) { x(9) }, b(9) }: the direct child b wins over the earlier grandchild x.
    Kovo_TestNode* pxRoot = Keep(m_xBrain.MakeTree(1, {5, 9}));
    Kovo_TestNode* pxA = Child(pxRoot, 0);
    // Type 9 now exists twice, as a grandchild and as a direct child, while type 6 exists only as
    // a grandchild. That separates the direct search from the deep one.
    pxA->LinkChild(m_xBrain.Make(9));
    pxA->LinkChild(m_xBrain.Make(6));
    Kovo_Behaviour* pxGrand = Child(pxA, 0);
    EXPECT_EQ(Kovo_Behaviour::GetChildWithType(pxRoot, 9, true), Child(pxRoot, 1));
    // The last argument of GetChildWithType asks for a search below the direct children, so
    // without it the type 6 grandchild is not found.
    EXPECT_EQ(Kovo_Behaviour::GetChildWithType(pxRoot, 6, false), nullptr);
    EXPECT_EQ(Kovo_Behaviour::GetChildWithType(pxRoot, 6, true), Child(pxA, 1));
    EXPECT_EQ(Kovo_Behaviour::GetChildWithType(nullptr, 6, true), nullptr);
    EXPECT_EQ(pxRoot->GetChildWithID(pxGrand->GetUniqueID()), pxGrand);
    EXPECT_EQ(pxGrand->GetParentWithType(1), pxRoot);
    EXPECT_EQ(pxA->GetSiblingWithType(9), Child(pxRoot, 1));
    // Here true means direct children only, the opposite sense to the flag of GetChildWithType.
    // True counts the 2 direct children, false counts those and the 2 grandchildren; the root
    // itself is not counted.
    EXPECT_EQ(pxRoot->GetNumChildren(true), 2u);
    EXPECT_EQ(pxRoot->GetNumChildren(false), 4u);

    // Unlinking a grandchild searches the subtrees; its parent link stays.
    EXPECT_TRUE(pxRoot->UnlinkChild(pxGrand));
    EXPECT_EQ(pxGrand->GetParent(), pxA);
    EXPECT_EQ(pxA->GetFirstChild()->GetTypeID(), 6u);
    // The first call already took the node out of the list, so a second one finds nothing,
    // although the parent link still points at pxA.
    EXPECT_FALSE(pxRoot->UnlinkChild(pxGrand));
    // An unlinked node is no longer reached when the root is destroyed, so it has to be destroyed
    // by hand.
    m_xBrain.Destroy(pxGrand);
}

TEST_F(Kovo_BehaviourTest, CreateChildActivationFailureAndMessage)
{
    // The brain builds nodes of this type with m_bActivateResult false, so creation succeeds and
    // only the activation fails.
    m_xBrain.m_uRefuseActivationType = 0xFA11u;
    Kovo_TestNode* pxRoot = Keep(m_xBrain.Make(1));
    // An existing child is needed for the check that follows: the refused node must also be gone
    // from this sibling's next link, not just from the head of the list.
    Kovo_Behaviour* pxFirst = pxRoot->CreateChildWithType(2, nullptr, false);
    unsigned int uDestroyedBefore = m_xBrain.m_uDestroyed;
    EXPECT_EQ(pxRoot->CreateChildWithType(0xFA11u, nullptr, true), nullptr);
    EXPECT_EQ(m_xBrain.m_uDestroyed, uDestroyedBefore + 1) << "the refused node is destroyed";
    EXPECT_EQ(pxRoot->GetFirstChild(), pxFirst);
    EXPECT_EQ(pxFirst->GetNextSibling(), nullptr) << "the child list is as before";
    EXPECT_EQ(pxRoot->CreateChildWithType(Kovo_TestBrain::kuUnknownType, nullptr, false), nullptr);

    Tolva_Message xMessage;
    m_xBrain.TakeLog();
    Kovo_TestNode* pxHeard = static_cast<Kovo_TestNode*>(pxRoot->CreateChildWithType(3, &xMessage, true));
    ASSERT_NE(pxHeard, nullptr);
    // Activation has to come before the message, because an inactive node passes messages nowhere.
    EXPECT_EQ(m_xBrain.TakeLog(), (Log{Entry("Activate", pxHeard), Entry("Message", pxHeard)}));
    EXPECT_EQ(pxFirst->GetNextSibling(), pxHeard);
}

TEST_F(Kovo_BehaviourTest, DestructionIsPostOrderFirstChildFirst)
{
    Kovo_TestNode* pxRoot = Keep(m_xBrain.MakeTree(1, {2, 3}));
    Kovo_TestNode* pxA = Child(pxRoot, 0);
    Kovo_TestNode* pxB = Child(pxRoot, 1);
    pxA->LinkChild(m_xBrain.Make(4));
    pxA->LinkChild(m_xBrain.Make(5));
    // Built before the destruction, because Entry reads the id from the live node.
    Log xExpected{Entry("Destroy", Child(pxA, 0)), Entry("Destroy", Child(pxA, 1)), Entry("Destroy", pxA), Entry("Destroy", pxB)};
    m_xBrain.TakeLog();
    pxRoot->DoDestroyChildren();
    EXPECT_EQ(m_xBrain.TakeLog(), xExpected);
    EXPECT_EQ(pxRoot->GetFirstChild(), nullptr);

    // DestroyChildWithType deactivates, unlinks and destroys the one it finds.
    pxRoot->LinkChild(m_xBrain.Make(6));
    // The child must be active for its Deactivate entry to appear ahead of Destroy.
    ASSERT_TRUE(pxRoot->DoActivate());
    Log xSixExpected{Entry("Deactivate", pxRoot->GetFirstChild()), Entry("Destroy", pxRoot->GetFirstChild())};
    m_xBrain.TakeLog();
    pxRoot->DestroyChildWithType(6, true, false);
    EXPECT_EQ(m_xBrain.TakeLog(), xSixExpected);
    EXPECT_EQ(pxRoot->GetFirstChild(), nullptr);
}

TEST_F(Kovo_BehaviourTest, BlackboardLookupsGoUpToTheBrainAndDownInPreOrder)
{
    Tolva_Blackboard xNodeBoard, xBrainBoard, xDeepBoard;
    Kovo_TestNode* pxRoot = Keep(m_xBrain.MakeTree(1, {2, 3}));
    Kovo_TestNode* pxA = Child(pxRoot, 0);
    Kovo_TestNode* pxB = Child(pxRoot, 1);
    pxA->LinkChild(m_xBrain.Make(4));
    Kovo_TestNode* pxDeep = Child(pxA, 0);
    pxRoot->m_uBoardHash = 11;
    pxRoot->m_pxBoard = &xNodeBoard;
    m_xBrain.m_uBoardHash = 22;
    m_xBrain.m_pxBoard = &xBrainBoard;
    pxDeep->m_uBoardHash = 33;
    pxDeep->m_pxBoard = &xDeepBoard;
    // Answers to the same hash as pxDeep but with another board, so the board returned tells which
    // node was asked first.
    pxB->m_uBoardHash = 33;
    pxB->m_pxBoard = &xNodeBoard;

    EXPECT_EQ(pxDeep->DoGetBlackboardUp(11), &xNodeBoard);
    EXPECT_EQ(pxDeep->DoGetBlackboardUp(22), &xBrainBoard) << "past the root the brain answers";
    EXPECT_EQ(pxDeep->DoGetBlackboardUp(44), nullptr);
    EXPECT_EQ(pxRoot->DoGetBlackboardDown(33), &xDeepBoard) << "the first child's subtree before the second child";
    EXPECT_EQ(pxRoot->DoGetBlackboardDown(22), nullptr) << "the downward walk does not ask the brain";

    // The fetcher starts at the deepest node and looks upwards, so it reaches both the brain's
    // board (22) and the root's (11). The copy must resolve boards just as the fetcher it came
    // from does.
    Tolva_Blackboard_Fetcher xFetcher(Kovo_Behaviour_BlackboardFetcher::Create(pxDeep));
    EXPECT_EQ(xFetcher.GetImpl()->GetKind(), Tolva_Blackboard_Fetcher::KIND_BEHAVIOUR);
    EXPECT_EQ(xFetcher.GetBlackboard(22), &xBrainBoard);
    Tolva_Blackboard_Fetcher xCopy(xFetcher);
    EXPECT_EQ(xCopy.GetBlackboard(11), &xNodeBoard);
}

TEST_F(Kovo_BehaviourTest, NodeWithoutRecordAnswersTheEmptyRecord)
{
    Kovo_TestNode* pxNode = Keep(m_xBrain.Make());
    ASSERT_NE(pxNode->GetParams(), nullptr);
    // With no record set, the test node falls back to the base class, which answers with one
    // shared static record. Callers can read the type and the enabled state without a null check.
    EXPECT_EQ(pxNode->GetParams(), &Kovo_BehaviourParams::s_xEmptyParams);
    EXPECT_EQ(pxNode->GetParams()->GetTypeID(), 0u);
    EXPECT_TRUE(pxNode->GetParams()->GetEnabled());
}

// -------------------------------------------------------------------------
// Runtime tree records.

class Kovo_BehaviourTreeRecordTest : public Kovo_BehaviourTest
{
protected:
    // A chain of uDepth nodes, each the only child of the one before.
    static void WriteChain(Tolva_Chunk_Stream& rxOut, unsigned int uDepth)
    {
        // Three words a node: marker 0, type 1 and the child count, which is 1 for every node but
        // the last.
        for (unsigned int u = 0; u < uDepth; ++u)
            rxOut << 0u << 1u << (u + 1 < uDepth ? 1u : 0u);
        // Two words a node, version 3 and flags 0. In a chain all the headers come before the
        // first of these.
        for (unsigned int u = 0; u < uDepth; ++u)
            rxOut << 3u << 0u;
    }
    Kovo_Behaviour* Read(Tolva_Chunk_Memory_Stream const& rxOut, bool& rbOk, unsigned int uSize = 0xFFFFFFFFu)
    {
        // uSize can only shorten the input. The default reads all that was written, and a smaller
        // value cuts the record there.
        Tolva_Chunk_Memory_Stream xIn(rxOut.GetBuffer(), std::min(uSize, rxOut.GetPosition()));
        Kovo_Behaviour* pxRoot = Kovo_Behaviour::ReadTreeFromChunkStream(m_xBrain, xIn, rbOk);
        // Saved here because the stream is gone once this returns.
        m_uReadEnd = xIn.GetPosition();
        return pxRoot;
    }
    unsigned int m_uReadEnd = 0;
};

TEST_F(Kovo_BehaviourTreeRecordTest, RoundTripKeepsShapeTypesAndFlags)
{
    Kovo_TestNode* pxRoot = Keep(m_xBrain.MakeTree(10, {11, 12}));
    Child(pxRoot, 0)->LinkChild(m_xBrain.Make(13));
    ASSERT_TRUE(pxRoot->DoActivate());
    // Set after the activation, which would have cleared both flags.
    Child(pxRoot, 1)->SetFinished(true);
    Child(pxRoot, 1)->SetFailed(true);
    Tolva_Chunk_Memory_Stream xOut(256u);
    Kovo_Behaviour::WriteTreeToChunkStream(pxRoot, xOut);
    // Four nodes, each with a 12 byte header (marker, type, child count) and an 8 byte record
    // (version, flags), make 80 bytes.
    EXPECT_EQ(xOut.GetPosition(), 4u * (12 + 8));

    bool bOk = true;
    Kovo_Behaviour* pxRead = Read(xOut, bOk);
    // Kept before the assertions, so that a failing one still leaves the tree to TearDown.
    Keep(static_cast<Kovo_TestNode*>(pxRead));
    ASSERT_TRUE(bOk);
    ASSERT_NE(pxRead, nullptr);
    EXPECT_EQ(pxRead->GetTypeID(), 10u);
    EXPECT_EQ(pxRead->GetFlags(), Kovo_Behaviour::kuFlagActive);
    EXPECT_EQ(Child(pxRead, 0)->GetFirstChild()->GetTypeID(), 13u);
    EXPECT_EQ(Child(pxRead, 0)->GetFirstChild()->GetParent(), Child(pxRead, 0));
    EXPECT_EQ(Child(pxRead, 1)->GetFlags(), Kovo_Behaviour::kuFlagActive | Kovo_Behaviour::kuFlagFinished | Kovo_Behaviour::kuFlagFailed);
}

// Version 1 stores its flags in another layout: stored 0x1B fills the low four bits, 0x0F, and
// with the 0x10 already on the node gives 0x1F, while stored 0x04 sets nothing and leaves 0x10.
// Versions 2 and 3 replace all the flags, so 0x05 ends as 0x05 and the earlier 0x10 is lost.
TEST_F(Kovo_BehaviourTreeRecordTest, OldFlagsAndUnknownVersions)
{
    struct Case
    {
        unsigned int uVersion;
        unsigned int uStored;
        unsigned int uExpected;
    };
    // Start from update on finish set, which version 1 keeps (bits 4-7 stay).
    for (Case const& rxCase : {Case{1, 0x1B, 0x1F}, Case{1, 0x04, 0x10}, Case{2, 0x05, 0x05}, Case{3, 0x22, 0x22},
                               Case{0, 0x01, 0x10}, Case{4, 0x01, 0x10}})
    {
        Kovo_TestNode* pxNode = Keep(m_xBrain.Make());
        pxNode->SetUpdateOnFinishFlag(true);
        Tolva_Chunk_Memory_Stream xOut(16u);
        xOut << rxCase.uVersion << rxCase.uStored;
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        EXPECT_TRUE(pxNode->ReadFromChunkStream(xIn));
        EXPECT_EQ(pxNode->GetFlags(), rxCase.uExpected) << "version " << rxCase.uVersion;
        // For an unknown version only the version word is consumed; the read still returns true
        // and the flags stay as they were.
        EXPECT_EQ(xIn.GetPosition(), rxCase.uVersion >= 1 && rxCase.uVersion <= 3 ? 8u : 4u);
    }
}

TEST_F(Kovo_BehaviourTreeRecordTest, DamagedRecordsFailTheRead)
{
    // A child whose marker is not 0 fails the whole read.
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        // The root's header is sound and announces one child; the child's header then starts with
        // 7 where 0 is needed.
        xOut << 0u << 1u << 1u << 7u << 1u << 0u;
        bool bOk = true;
        Keep(static_cast<Kovo_TestNode*>(Read(xOut, bOk)));
        EXPECT_FALSE(bOk);
    }
    // At the root a non-zero marker is no tree, and ok stays.
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        xOut << 5u;
        bool bOk = true;
        EXPECT_EQ(Read(xOut, bOk), nullptr);
        EXPECT_TRUE(bOk);
    }
    // A type the brain cannot make.
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        xOut << 0u << Kovo_TestBrain::kuUnknownType << 0u;
        bool bOk = true;
        EXPECT_EQ(Read(xOut, bOk), nullptr);
        EXPECT_FALSE(bOk);
    }
    // A child count past the bytes left: nothing is read past the count.
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        // The count claims a million children with 12 bytes left, so it must be refused before a
        // child is made. The read ends at byte 12, just after the root's three header words.
        xOut << 0u << 1u << 1000000u << 0u << 1u << 0u;
        bool bOk = true;
        Keep(static_cast<Kovo_TestNode*>(Read(xOut, bOk)));
        EXPECT_FALSE(bOk);
        EXPECT_EQ(m_uReadEnd, 12u);
    }
    // Cut short in the node's own record.
    {
        Kovo_TestNode* pxRoot = Keep(m_xBrain.MakeTree(1, {2}));
        Tolva_Chunk_Memory_Stream xOut(64u);
        Kovo_Behaviour::WriteTreeToChunkStream(pxRoot, xOut);
        bool bOk = true;
        // Two nodes take 40 bytes, so the cut at 38 leaves half of the last word.
        Keep(static_cast<Kovo_TestNode*>(Read(xOut, bOk, xOut.GetPosition() - 2)));
        EXPECT_FALSE(bOk);
    }
}

TEST_F(Kovo_BehaviourTreeRecordTest, NestingIsCappedAt64Levels)
{
    for (unsigned int uDepth : {64u, 65u, 70u})
    {
        Tolva_Chunk_Memory_Stream xOut(4096u);
        WriteChain(xOut, uDepth);
        bool bOk = true;
        Kovo_Behaviour* pxRoot = Read(xOut, bOk);
        // A chain that is too deep still gives back a root although ok is false, so it has to be
        // kept and destroyed like any other.
        Keep(static_cast<Kovo_TestNode*>(pxRoot));
        EXPECT_EQ(bOk, uDepth <= Kovo_Behaviour::kuMaxTreeDepth) << uDepth << " levels";
        ASSERT_NE(pxRoot, nullptr);
        if (bOk)
        {
            // The root does not count itself, so 64 levels give 63.
            EXPECT_EQ(pxRoot->GetNumChildren(false), uDepth - 1);
        }
    }
}

} // namespace kovo_behaviour_test
