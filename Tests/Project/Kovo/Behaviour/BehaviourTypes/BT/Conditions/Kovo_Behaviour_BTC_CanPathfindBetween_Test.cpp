/*
 * Tests the condition that asks the navigation system for a path between two positions, on a small
 * waypoint grid. SetUp starts the navigation system, builds the grid and fills a parameter record;
 * Make creates a fresh node and hands it that record, so a test changes the record first and calls
 * Make afterwards. A check can end without a search, with a search that finds nothing, or with a
 * path, and the tests tell these apart through HasSearched and WasPathFound. The rest covers a
 * node without a functor and the stream formats of the parameter record and the saved node.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Conditions/Kovo_Behaviour_BTC_CanPathfindBetween.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/Kovo_BehaviourParams_BTC_Queries.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace kovo_behaviour_btc_canpathfindbetween_test
{

// A literal position on the ground plane with height 0, so it can be matched to a grid cell by x
// and z alone.
Kovo_MetaValue At(float fX, float fZ)
{
    return Kovo_MetaValue(Tolva_Any_Type(Tolva_Vector_3(fX, 0.0f, fZ)), Kovo_MetaValue::kuLiteral);
}

// A 6 x 6 grid of 1 m cells (waypoint x + 6 z) and a brain with the
// framework's condition records.
class Kovo_Behaviour_BTC_CanPathfindBetweenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Kovo_BehaviourParams_BTC_Base::RegisterCreators();
        // The navigation system has to be up before the grid is built.
        Tolva_AI_Navigation_System::Initialise();
        Tolva_TestWaypointGrid::Build(6, 6);
        m_xRecord.m_xFromPosition = At(0, 0);
        m_xRecord.m_xToPosition = At(3, 0);
    }
    void TearDown() override
    {
        // The node goes before the navigation system is shut down, since it may still hold a
        // functor obtained from it.
        m_xBrain.DestroyBehaviour(m_pxNode);
        Tolva_AI_Navigation_System::Shutdown();
    }
    // Destroys the node of the previous call, so a reference returned earlier must not be used
    // after the next call. The node is not activated; handing it the record is the last step
    // before a test uses it.
    Kovo_Behaviour_BTC_CanPathfindBetween& Make()
    {
        m_xBrain.DestroyBehaviour(m_pxNode);
        m_pxNode = m_xBrain.CreateBehaviour(Kovo_Behaviour_BTC_CanPathfindBetween::kuTypeID);
        EXPECT_NE(nullptr, m_pxNode);
        m_pxNode->HandleParams(&m_xRecord);
        return static_cast<Kovo_Behaviour_BTC_CanPathfindBetween&>(*m_pxNode);
    }

    // Declared before the brain, which is given its address, so the owner is constructed first and
    // destroyed last.
    Kovo_Brain_OwnerInterface m_xOwner;
    Kovo_Brain m_xBrain{&m_xOwner};
    Kovo_Behaviour* m_pxNode = nullptr;
    Kovo_BehaviourParams_BTC_CanPathfindBetween m_xRecord;
};

TEST_F(Kovo_Behaviour_BTC_CanPathfindBetweenTest, SearchesBetweenTheResolvedPositions)
{
    struct Case
    {
        char const* m_szName;
        Kovo_MetaValue m_xTo;
        bool m_bCutColumn;
        bool m_bSearched;
        bool m_bFound;
    };
    // Off the graph and cut off both search and find nothing, while the last two rows never get as
    // far as a search because the target does not resolve to a position: one is a float, the other
    // a variable that is not set.
    Case const axCases[] = {
        {"across the grid", At(3, 0), false, true, true},
        {"to the start itself", At(0, 0), false, true, true},
        {"off the graph", At(50, 50), false, true, false},
        {"column cut off", At(3, 0), true, true, false},
        {"not a position", Kovo_MetaValue(Tolva_Any_Type(3.0f), Kovo_MetaValue::kuLiteral), false, false, false},
        {"unset variable", Kovo_MetaValue(Tolva_Any_Type(Tolva_Vector_3()), Kovo_MetaValue::kuBlackboardVariable), false,
         false, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_szName);
        // Blocks or reopens the links between columns 2 and 3 in all six rows, such as 2 to 3 and
        // 8 to 9. It runs for every case because the grid outlives the node, and a cut left in
        // place would separate (0, 0) from (3, 0) in later cases.
        for (unsigned int z = 0; z < 6; ++z)
            Tolva_TestWaypointGrid::BlockBetween(2 + 6 * z, 3 + 6 * z, rxCase.m_bCutColumn);
        m_xRecord.m_xToPosition = rxCase.m_xTo;
        Kovo_Behaviour_BTC_CanPathfindBetween& rxNode = Make();
        ASSERT_TRUE(rxNode.HasFunctor());
        EXPECT_EQ(rxCase.m_bFound, rxNode.CheckCondition(0));
        EXPECT_EQ(rxCase.m_bSearched, rxNode.HasSearched());
        EXPECT_EQ(rxCase.m_bFound, rxNode.WasPathFound());
        // A search records the connection generation it ran against, even when it found no path.
        if (rxCase.m_bSearched)
            EXPECT_EQ(Tolva_AI_Navigation_System::GetConnectionGeneration(), rxNode.GetConnectionGeneration());
        else
        {
            // Redrawn from the period (0, once per frame) raised to 1 s:
            // r2 x 1 x (0.9 + 0.2 r1), r1 drawn first, from the brain's
            // generator (the shared one is left alone).
            m_xBrain.GetRandomGenerator().Seed(1234u, 5678u);
            Tolva_RandomGenerator xExpected(1234u, 5678u);
            float const fR1 = xExpected.GetUnitFloat();
            float const fR2 = xExpected.GetUnitFloat();
            // A copy taken before the check, so a draw from the shared generator would show up as
            // a difference in its state.
            Tolva_RandomGenerator const xShared = Tolva_Random::s_xSharedGenerator;
            EXPECT_FALSE(rxNode.CheckCondition(0));
            EXPECT_FLOAT_EQ(fR2 * (0.9f + 0.2f * fR1), rxNode.GetWaitTime());
            EXPECT_EQ(xShared.m_uX, Tolva_Random::s_xSharedGenerator.m_uX);
            EXPECT_EQ(xShared.m_uY, Tolva_Random::s_xSharedGenerator.m_uY);
        }
    }
}

TEST_F(Kovo_Behaviour_BTC_CanPathfindBetweenTest, FailsWithoutAFunctorOrAPathRecord)
{
    // Deactivated, the node has given its functor back and checks fail
    // whatever the positions say.
    Kovo_Behaviour_BTC_CanPathfindBetween& rxNode = Make();
    // A successful search first, so the later failure can only come from the functor having been
    // given back.
    ASSERT_TRUE(rxNode.CheckCondition(0));
    rxNode.Deactivate();
    EXPECT_FALSE(rxNode.HasFunctor());
    EXPECT_FALSE(rxNode.CheckCondition(0));
    EXPECT_TRUE(rxNode.WasPathFound()); // left as the last search had it

    // A record of another kind: nothing is searched.
    Kovo_Behaviour_BTC_CanPathfindBetween& rxOther = Make();
    Kovo_BehaviourParams_BTC_WaypointZoneCheck xZone;
    // Replaces the path record that Make handed over. The node must notice the different kind and
    // not read positions from it.
    rxOther.HandleParams(&xZone);
    EXPECT_FALSE(rxOther.CheckCondition(0));
    EXPECT_FALSE(rxOther.HasSearched());

    // Without the navigation system no functor comes, so the check fails.
    m_xBrain.DestroyBehaviour(m_pxNode);
    // Cleared because Make destroys whatever m_pxNode points to, and this node is already gone.
    m_pxNode = nullptr;
    Tolva_AI_Navigation_System::Shutdown();
    Kovo_Behaviour_BTC_CanPathfindBetween& rxNone = Make();
    EXPECT_FALSE(rxNone.HasFunctor());
    EXPECT_FALSE(rxNone.CheckCondition(0));
    m_xBrain.DestroyBehaviour(m_pxNode);
    m_pxNode = nullptr;
    // Started again so that the shutdown in TearDown has a running system to act on. The node made
    // without it is destroyed first.
    Tolva_AI_Navigation_System::Initialise();
}

TEST_F(Kovo_Behaviour_BTC_CanPathfindBetweenTest, RecordDefaultsAndRoundTrip)
{
    Kovo_BehaviourParams_BTC_CanPathfindBetween xDefault;
    ASSERT_EQ(Kovo_MetaValue::kuLiteral, xDefault.GetCheckPeriod().GetMetaType());
    EXPECT_EQ(Kovo_MetaValue::kuBlackboardVariable, xDefault.m_xFromPosition.GetMetaType());
    EXPECT_EQ(Kovo_MetaValue::kuBlackboardVariable, xDefault.m_xToPosition.GetMetaType());

    Tolva_Chunk_Memory_Stream xOut(512u);
    m_xRecord.WriteToChunkStream(xOut);
    // Created by type number, as a loader would, which needs the creators registered in SetUp. The
    // caller owns the result.
    std::unique_ptr<Kovo_BehaviourParams> xRead(Kovo_BehaviourParams::Create(906u, 906u));
    ASSERT_TRUE(xRead);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xRead->ReadFromChunkStream(xIn));
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    Tolva_Chunk_Memory_Stream xAgain(512u);
    // Writing the record again and comparing bytes covers every stored field, including those the
    // test does not read one by one.
    xRead->WriteToChunkStream(xAgain);
    ASSERT_EQ(xOut.GetPosition(), xAgain.GetPosition());
    EXPECT_EQ(0, std::memcmp(xOut.GetBuffer(), xAgain.GetBuffer(), xOut.GetPosition()));
    // Tries lengths 1, 4, 7 and so on, so cuts fall both between fields and inside them. Each one
    // reads into a new record, because a failed read may have changed part of it.
    for (unsigned int uCut = 1; uCut < xOut.GetPosition(); uCut += 3)
    {
        std::unique_ptr<Kovo_BehaviourParams> xCut(Kovo_BehaviourParams::Create(906u, 906u));
        Tolva_Chunk_Memory_Stream xCutIn(xOut.GetBuffer(), uCut);
        EXPECT_FALSE(xCut->ReadFromChunkStream(xCutIn)) << "cut at " << uCut;
    }
    // A newer version reads the version word alone.
    Tolva_Chunk_Memory_Stream xNewer(16u);
    // The second word is there to be left alone: the read succeeds but stops at 4 bytes, after the
    // version.
    xNewer << 1u << 77u;
    std::unique_ptr<Kovo_BehaviourParams> xSkipped(Kovo_BehaviourParams::Create(906u, 906u));
    Tolva_Chunk_Memory_Stream xNewerIn(xNewer.GetBuffer(), xNewer.GetPosition());
    EXPECT_TRUE(xSkipped->ReadFromChunkStream(xNewerIn));
    EXPECT_EQ(4u, xNewerIn.GetPosition());
}

TEST_F(Kovo_Behaviour_BTC_CanPathfindBetweenTest, SaveRecordVersions)
{
    // The condition base record of the node as saved, then each version's
    // own fields.
    Kovo_Behaviour_BTC_CanPathfindBetween& rxSaved = Make();
    ASSERT_TRUE(rxSaved.CheckCondition(0));
    Tolva_Chunk_Memory_Stream xBase(256u);
    // The qualified call skips the override and writes only the base class's part, which every
    // version below has right after its version word.
    static_cast<Kovo_Behaviour_BTC_Base&>(rxSaved).Kovo_Behaviour_BTC_Base::WriteToChunkStream(xBase);

    struct Case
    {
        unsigned int m_uVersion;
        unsigned int m_uGeneration;
        bool m_bReadsGeneration;
    };
    // Version 0 has no generation field and must read it as 0. The 17 in the other rows is a
    // marker value that shows the field really came from the stream.
    Case const axCases[] = {{0u, 0u, false}, {1u, 17u, true}, {2u, 17u, true}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_uVersion);
        Tolva_Chunk_Memory_Stream xOut(512u);
        xOut << rxCase.m_uVersion;
        xOut.Write(xBase.GetPosition(), xBase.GetBuffer());
        // Versions 0 and 1 also hold two positions ahead of the wait time. They have to be
        // consumed, or the wait time would be read from the wrong bytes.
        if (rxCase.m_uVersion < 2)
        {
            At(1, 1).WriteToChunkStream(xOut);
            At(2, 2).WriteToChunkStream(xOut);
        }
        xOut << 0.25f;
        if (rxCase.m_bReadsGeneration)
            xOut << rxCase.m_uGeneration;
        xOut << true << true;
        Kovo_Behaviour_BTC_CanPathfindBetween& rxNode = Make();
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(rxNode.ReadFromChunkStream(xIn));
        EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
        EXPECT_FLOAT_EQ(0.25f, rxNode.GetWaitTime());
        EXPECT_EQ(rxCase.m_uGeneration, rxNode.GetConnectionGeneration());
        EXPECT_TRUE(rxNode.HasSearched());
        EXPECT_TRUE(rxNode.WasPathFound());
        // Cut short, the read fails.
        Tolva_Chunk_Memory_Stream xCut(xOut.GetBuffer(), xOut.GetPosition() - 1u);
        EXPECT_FALSE(Make().ReadFromChunkStream(xCut));
    }
    // Written and read back, the same bytes; a newer version reads nothing
    // past its word.
    Tolva_Chunk_Memory_Stream xOut(512u);
    rxSaved.WriteToChunkStream(xOut);
    Tolva_Chunk_Memory_Stream xNewer(16u);
    // Version 3 is above the newest one known here, and the 5 after it must stay unread.
    xNewer << 3u << 5u;
    Kovo_Behaviour_BTC_CanPathfindBetween& rxNewer = Make();
    Tolva_Chunk_Memory_Stream xNewerIn(xNewer.GetBuffer(), xNewer.GetPosition());
    EXPECT_TRUE(rxNewer.ReadFromChunkStream(xNewerIn));
    EXPECT_EQ(4u, xNewerIn.GetPosition());
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(rxNewer.ReadFromChunkStream(xIn));
    Tolva_Chunk_Memory_Stream xAgain(512u);
    rxNewer.WriteToChunkStream(xAgain);
    ASSERT_EQ(xOut.GetPosition(), xAgain.GetPosition());
    EXPECT_EQ(0, std::memcmp(xOut.GetBuffer(), xAgain.GetBuffer(), xOut.GetPosition()));
}

} // namespace kovo_behaviour_btc_canpathfindbetween_test
