/*
 * Checks behaviour tree records in each version they can have, the chunk that loads them into the
 * tree system, and the hook through which a game supplies its own system object. Trees are written
 * to a memory stream and read back either directly into a Kovo_BehaviourTree or through the
 * chunk's ProcessStream, after which they are looked up in the system by hash. The system is
 * static state shared by all the tests here, so the fixture initialises it before each test and
 * shuts it down after.
 */
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"

#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_BehaviourTrees.h"
#include "Tolva/Independent/AI/Nodes/Tolva_GS2BehaviourTrees.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"

#include <gtest/gtest.h>

#include <vector>

namespace kovo_behaviourtree_test
{
// The game's tree system object, made by the hook below while a test asks.
class GameTreeSystem final : public Kovo_BehaviourTree_System
{
public:
    GameTreeSystem() { ++s_iLive; }
    ~GameTreeSystem() override { --s_iLive; }
    bool ImportFromChunkStream(Tolva_Chunk_Stream&) override { return true; }
    // Goes up and down with the object's lifetime, so a test can see both that the game's object
    // was made and that the system deleted it.
    static inline int s_iLive = 0;
};
// Read by the hook each time it is called. It has to be false outside the hook test, or the other
// tests would run on GameTreeSystem, whose import reads nothing.
bool g_bGameMakesTreeSystem = false;
} // namespace kovo_behaviourtree_test

// A null answer makes the system fall back to the framework's own object. An object returned from
// here passes to the system, which deletes it on Shutdown.
Kovo_BehaviourTree_System* Kovo_BehaviourTree_System::Project_CreateBehaviourTreeSystem()
{
    return kovo_behaviourtree_test::g_bGameMakesTreeSystem ? new kovo_behaviourtree_test::GameTreeSystem() : nullptr;
}

namespace kovo_behaviourtree_test
{

class Kovo_BehaviourTreeTest : public testing::Test
{
protected:
    void SetUp() override { Kovo_BehaviourTree_System::Initialise(); }
    void TearDown() override { Kovo_BehaviourTree_System::Shutdown(); }

    // A tree of hash uHash: a root of behaviour type 700 over 101 and 102.
    static void WriteTree(Tolva_Chunk_Stream& rxOut, unsigned int uHash, unsigned int uVersion = 3)
    {
        Kovo_BehaviourParams* pxRoot = new Kovo_BehaviourParams(700u);
        pxRoot->LinkChild(new Kovo_BehaviourParams(101u));
        pxRoot->LinkChild(new Kovo_BehaviourParams(102u));
        Kovo_BehaviourTree xTree(uHash);
        xTree.AdoptNodes(pxRoot);
        // The tree's own writer produces only the newest version, so older layouts are put
        // together by hand below.
        if (uVersion == 3)
        {
            xTree.WriteToChunkStream(rxOut);
            return;
        }
        // An older record: fewer words before the record tree.
        rxOut << uVersion << uHash << 3;
        // A record of version n carries n extra words between the node count and the record tree:
        // none in version 0, two in version 2. In version 1 the single word is the next unique id.
        for (unsigned int u = 0; u < uVersion; ++u)
            rxOut << 3u;
        Kovo_BehaviourParams::WriteTreeToChunkStream(xTree.GetRootParams(), rxOut);
    }
    static bool Process(Tolva_Chunk_Memory_Stream const& rxOut, int iVersion, unsigned int uFlags)
    {
        // Reads through a stream of its own, so the same bytes can be processed more than once
        // with different headers.
        Tolva_Chunk_Memory_Stream xIn(rxOut.GetBuffer(), rxOut.GetPosition());
        Tolva_Chunk_Header xHeader;
        xHeader.m_uID = Kovo_Chunk_BehaviourTrees::kuChunkID;
        xHeader.m_iVersion = iVersion;
        xHeader.m_uFlags = uFlags;
        return Kovo_Chunk_BehaviourTrees::ProcessStream(xHeader, xIn);
    }
};

TEST_F(Kovo_BehaviourTreeTest, EveryVersionReadsAndTheNewestIsWritten)
{
    for (unsigned int uVersion = 0; uVersion <= Kovo_BehaviourTree::kuVersion; ++uVersion)
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        WriteTree(xOut, 0x10u + uVersion, uVersion);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        Kovo_BehaviourTree xTree;
        ASSERT_TRUE(xTree.ReadFromChunkStream(xIn)) << uVersion;
        // Trees follow one another in a chunk, so a read that stopped short or ran over would
        // spoil the next tree.
        EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
        EXPECT_EQ(0x10u + uVersion, xTree.GetTreeHash());
        EXPECT_EQ(3, xTree.GetNodeCount());
        // Version 0 has no word for this, so the value stays 0 even though three nodes were read.
        EXPECT_EQ(uVersion >= 1 ? 3u : 0u, xTree.GetNextUniqueID());
        // Pre-order ids: the root 1, its children 2 and 3.
        ASSERT_NE(nullptr, xTree.GetNodeByID(3));
        EXPECT_EQ(102u, xTree.GetNodeByID(3)->GetBehaviourTypeID());
        EXPECT_EQ(nullptr, xTree.GetNodeByID(4));
    }
    // A newer version, a negative count and a cut record tree are refused.
    Tolva_Chunk_Memory_Stream xNewer(64u);
    // One above the newest version the reader knows.
    xNewer << 4u << 1u << 0;
    Tolva_Chunk_Memory_Stream xNegative(64u);
    xNegative << 3u << 1u << -1 << 0u << 0u << 0u;
    // An empty record tree completes the layout, which leaves the count of -1 as the thing to
    // refuse.
    Kovo_BehaviourParams::WriteTreeToChunkStream(nullptr, xNegative);
    Tolva_Chunk_Memory_Stream xWhole(256u);
    WriteTree(xWhole, 0x20u);
    for (Tolva_Chunk_Memory_Stream const* pxBad : {&xNewer, &xNegative})
    {
        Tolva_Chunk_Memory_Stream xIn(pxBad->GetBuffer(), pxBad->GetPosition());
        Kovo_BehaviourTree xTree;
        EXPECT_FALSE(xTree.ReadFromChunkStream(xIn));
    }
    // The cut falls inside the record tree, after the tree's own words, so the failure comes when
    // part of the tree may already be built.
    Tolva_Chunk_Memory_Stream xCut(xWhole.GetBuffer(), xWhole.GetPosition() - 6);
    Kovo_BehaviourTree xTree;
    EXPECT_FALSE(xTree.ReadFromChunkStream(xCut));
    EXPECT_EQ(nullptr, xTree.GetRootParams()) << "the partial record tree is gone";
}

TEST_F(Kovo_BehaviourTreeTest, TheChunkAddsTreesAndStopsAtTheFirstFailure)
{
    Tolva_Chunk_Memory_Stream xOut(512u);
    xOut << 3;
    WriteTree(xOut, 0x31u);
    WriteTree(xOut, 0x32u);
    WriteTree(xOut, 0x31u); // held already: the chunk fails here
    EXPECT_FALSE(Process(xOut, 0, 0u));
    // A failure does not roll back: the two trees added before the duplicate stay in the system.
    EXPECT_EQ(2u, Kovo_BehaviourTree_System::GetNumBTs());
    ASSERT_NE(nullptr, Kovo_BehaviourTree_System::GetBT(0x32u));
    // Gamescene nodes find the trees through the system.
    EXPECT_EQ(Kovo_BehaviourTree_System::GetBT(0x32u), Tolva_GS2BehaviourTrees::FindTree(0x32u));
    EXPECT_EQ(Kovo_BehaviourTree_System::GetBT(0x32u)->GetRootParams(), Tolva_GS2BehaviourTrees::FindRootParams(0x32u));

    Tolva_Chunk_Memory_Stream xNegative(16u);
    xNegative << -2;
    EXPECT_FALSE(Process(xNegative, 0, 0u));
    Tolva_Chunk_Memory_Stream xEmpty(16u);
    xEmpty << 0;
    // The same bytes pass on the next line with version 0, so the header version alone causes this
    // refusal.
    EXPECT_FALSE(Process(xEmpty, 1, 0u)) << "only version 0";
    EXPECT_TRUE(Process(xEmpty, 0, 0u));

    // The import form: trees, then global blackboards.
    Tolva_Chunk_Memory_Stream xImport(512u);
    // The import form starts with a version word of its own, ahead of the tree count.
    xImport << 0u << 1;
    WriteTree(xImport, 0x40u);
    Tolva_Blackboard xBoard;
    xBoard.SetIdentity(0xB0u, "Global", "Squad");
    xBoard.AddVariable(0x10u, Tolva_Any_Type(2), "Count");
    xImport << 1;
    xBoard.WriteToChunkStream(xImport);
    // The flag in the header, not the data, selects the import form.
    EXPECT_TRUE(Process(xImport, 0, Kovo_Chunk_BehaviourTrees::kuFlagImport));
    EXPECT_NE(nullptr, Kovo_BehaviourTree_System::GetBT(0x40u));
    ASSERT_NE(nullptr, Kovo_BehaviourTree_System::GetBlackboard(0xB0u));
    // A global variable is written only as the kind it holds.
    Tolva_Blackboard_Var_Ref const xRef{0xB0u, 0x10u};
    // The variable was added as an int, so a float is refused and an int accepted; the 5 read back
    // below replaces the initial 2.
    EXPECT_FALSE(Kovo_BehaviourTree_System::SetBlackboardVar(xRef, Tolva_Any_Type(1.0f)));
    EXPECT_TRUE(Kovo_BehaviourTree_System::SetBlackboardVar(xRef, Tolva_Any_Type(5)));
    Tolva_Any_Type xValue;
    ASSERT_TRUE(Kovo_BehaviourTree_System::GetBlackboardVar(xRef, xValue));
    EXPECT_EQ(5, *xValue.GetValuePointer<int>());
    // Writing to a variable that the board does not have fails and does not add it.
    EXPECT_FALSE(Kovo_BehaviourTree_System::SetBlackboardVar({0xB0u, 0x11u}, Tolva_Any_Type(5)));

    // Drops the trees and the global blackboards together.
    Kovo_BehaviourTree_System::Reset();
    EXPECT_EQ(0u, Kovo_BehaviourTree_System::GetNumBTs());
    EXPECT_EQ(nullptr, Kovo_BehaviourTree_System::GetBlackboard(0xB0u));
}

TEST(Kovo_BehaviourTreeSystemHookTest, TheGamesObjectIsTakenAndTheFrameworksMadeOnlyWithoutOne)
{
    // This test has no fixture, so it starts by making sure that no instance is left for
    // Initialise to find.
    Kovo_BehaviourTree_System::Shutdown();
    for (bool bGame : {false, true})
    {
        // Must be set before Initialise, which is where the hook is asked.
        g_bGameMakesTreeSystem = bGame;
        Kovo_BehaviourTree_System::Initialise();
        Kovo_BehaviourTree_System* pxInstance = Kovo_BehaviourTree_System::GetInstance();
        ASSERT_NE(nullptr, pxInstance) << bGame;
        EXPECT_EQ(bGame ? 1 : 0, GameTreeSystem::s_iLive);
        // The framework's object refuses an import of another version; the
        // game's takes anything.
        unsigned int const auImport[] = {Kovo_BehaviourTree_System::kuImportVersion + 1, 0u, 0u};
        Tolva_Chunk_Memory_Stream xIn(auImport, sizeof auImport);
        EXPECT_EQ(bGame, pxInstance->ImportFromChunkStream(xIn));
        Kovo_BehaviourTree_System::Shutdown();
        EXPECT_EQ(0, GameTreeSystem::s_iLive) << "the framework deletes what the game made";
    }
    // Restored for the tests that run after this one in the same process.
    g_bGameMakesTreeSystem = false;
}

} // namespace kovo_behaviourtree_test
