/*
 * Exercises the animal's movement behaviour on a small waypoint grid: starting, stopping, arriving
 * and saving. The fixture builds navigation, installs a recording entity and lets the brain create
 * its movement node; tests then set the owner's position and velocity by hand, since nothing here
 * moves the animal. Paths are found first and then walked by a traverser, either the standard one
 * or a test stretch placed ahead of it. What the node does to the animal's movement value is read
 * from the entity's list.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Animal/ZT_Behaviour_Animal_Movement.h"

#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Animal.h"
#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <vector>

namespace zt_animal_movement_test
{
// Position and velocity are plain fields that a test writes between updates, so arrival can be
// staged without simulating the walk.
struct RestingAnimal final : Kovo_Brain_OwnerInterface
{
    Tolva_Vector_3 xPosition{};
    Tolva_Vector_3 xVelocity{};
    void GetPosition(Tolva_Vector_3& rxPosition, unsigned int) const override { rxPosition = xPosition; }
    void GetVelocity(Tolva_Vector_3& rxVelocity) const override { rxVelocity = xVelocity; }
    unsigned int GetOwnerGuid() const override { return 77; }
};

// Holds the movement value the node reads and lists each one it writes. An empty aiSet therefore
// means no write at all, which the value alone could not show when 0 is written over 0.
struct AnimalEntity final : ZT_AnimalMovement_Neighbours
{
    int iValue = 0;
    std::vector<int> aiSet;
    int GetMovementValue(unsigned int) const override { return iValue; }
    void SetMovementValue(unsigned int, int iNew) override
    {
        iValue = iNew;
        aiSet.push_back(iNew);
    }
};

// A traverser the test drives: it can refuse pausing and end its stretch.
struct TestStretch final : Kovo_LinkTraverser
{
    bool bPausable = true;
    bool bDone = false;
    bool ShouldStart() override { return true; }
    bool CanBePaused() const override { return bPausable; }
    // The done flag follows bDone at each frame, so setting bDone takes effect at the stretch's
    // next update and not at once.
    void PerFrameUpdate(float) override { SetTraverserFlag(kucFlagDone, bDone); }
};

class ZT_Behaviour_Animal_MovementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Navigation must exist before the grid is built into it, and the entity is installed
        // before the brain creates the behaviours that will ask it.
        Tolva_AI_Navigation_System::Initialise();
        Tolva_TestWaypointGrid::Build(6, 6);
        ZT_AnimalMovement_Neighbours::Install(&m_xEntity);
        m_xBrain.CreateStaticBehaviours();
        m_pxMove = dynamic_cast<ZT_Behaviour_Animal_Movement*>(m_xBrain.GetMovementBehaviour());
        ASSERT_NE(m_pxMove, nullptr);
    }
    void TearDown() override
    {
        // The entity is a member of the fixture and dies with it, so the global pointer to it is
        // removed first.
        ZT_AnimalMovement_Neighbours::Install(nullptr);
        Tolva_AI_Navigation_System::Shutdown();
    }
    // A path along +x found now, walked by the test stretch ahead of the standard traverser.
    void StartWithStretch()
    {
        // ShouldStart of the stretch is always true, so being registered ahead of the standard
        // traverser is enough for it to be picked.
        m_pxMove->RegisterTraverserBefore(&m_pxMove->GetStandardTraverser(), &m_xStretch);
        ASSERT_TRUE(m_pxMove->FindPathTo(Tolva_Vector_3(3.0f, 0.0f, 0.0f), false));
        m_pxMove->StartPathTraversal();
        ASSERT_EQ(m_pxMove->GetCurrentTraverser(), &m_xStretch);
    }

    RestingAnimal m_xOwner;
    AnimalEntity m_xEntity;
    // Declared after m_xOwner, whose address it takes, so the owner is built before the brain and
    // destroyed after it.
    ZT_Brain_Animal m_xBrain{&m_xOwner};
    ZT_Behaviour_Animal_Movement* m_pxMove = nullptr;
    TestStretch m_xStretch;
};

TEST_F(ZT_Behaviour_Animal_MovementTest, TheStandardTraverserAloneAndArrivalRangeQuarterMetre)
{
    EXPECT_EQ(m_pxMove->GetNumTraversers(), 1u);
    EXPECT_FLOAT_EQ(m_pxMove->GetArrivalRange(), 0.25f);
    ASSERT_TRUE(m_pxMove->FindPathTo(Tolva_Vector_3(4.0f, 0.0f, 0.0f), false));
    m_pxMove->StartPathTraversal();
    ASSERT_NE(m_pxMove->GetCurrentTraverser(), nullptr);
    EXPECT_EQ(m_pxMove->GetCurrentTraverser()->GetKind(), Kovo_LinkTraverser::kiKindStandard);
    Tolva_Vector_3 xFound, xWalked;
    // True asks for the end of the found path and false for the end of the walked one. Both are 4
    // here; after the stop below only the walked one changes.
    m_pxMove->GetDestinationPosition(xFound, true);
    m_pxMove->GetDestinationPosition(xWalked, false);
    EXPECT_FLOAT_EQ(xFound.x, 4.0f);
    EXPECT_FLOAT_EQ(xWalked.x, 4.0f);
    // A stop empties the walked path; the found one stays.
    m_pxMove->SetArrivalRange(1.0f);
    // Range 1.0 and speed 0.5 are both off their resting values, so the 0.25 and 0 read after the
    // stop show that it resets them.
    m_pxMove->SetSpeed(0.5f);
    m_pxMove->StopPathTraversal();
    m_pxMove->GetDestinationPosition(xWalked, false);
    EXPECT_FLOAT_EQ(xWalked.x, 0.0f);
    EXPECT_FLOAT_EQ(m_pxMove->GetArrivalRange(), 0.25f);
    EXPECT_FLOAT_EQ(m_pxMove->GetWantedSpeed(), 0.0f);
    EXPECT_TRUE(m_pxMove->IsFinished());
    EXPECT_EQ(m_pxMove->GetTraversalState(), 0);
}

TEST_F(ZT_Behaviour_Animal_MovementTest, AStartDuringASearchAnswersTrueUnfinishedAndDoesNothing)
{
    // Replaces the 6 by 6 grid of the fixture: a search corner to corner over 40 by 40 waypoints
    // is long enough to be still working when the start is asked for.
    Tolva_TestWaypointGrid::Build(40, 40);
    // Set beforehand so that the false read below must come from the refused start, which clears
    // the mark although it begins nothing.
    m_pxMove->SetFinished(true);
    ASSERT_EQ(m_pxMove->AsynchFindPathTo(Tolva_Vector_3(39.0f, 0.0f, 39.0f), false), Tolva_Navigation::kiStatusWorking);
    EXPECT_TRUE(m_pxMove->StartPathTraversal());
    EXPECT_FALSE(m_pxMove->IsFinished());
    EXPECT_EQ(m_pxMove->GetTraversalState(), 0);
    EXPECT_FALSE(m_pxMove->GetTraversalWanted());
    EXPECT_EQ(m_pxMove->GetCurrentTraverser(), nullptr);
    // Asked again once the search is over, it starts.
    for (unsigned int u = 0; u < 1000 && m_pxMove->GetAsyncState() != Kovo_Behaviour_Movement::kiStateIdle; ++u)
    {
        // The navigation system advances the search and the movement then picks up its result. The
        // bound of 1000 rounds ends the loop if the search does not.
        Tolva_AI_Navigation_System::Update();
        m_pxMove->ThreadedUpdate(0.0f);
    }
    EXPECT_TRUE(m_pxMove->StartPathTraversal());
    EXPECT_EQ(m_pxMove->GetTraversalState(), 1);
    EXPECT_TRUE(m_pxMove->GetTraversalWanted());
    EXPECT_NE(m_pxMove->GetCurrentTraverser(), nullptr);
}

TEST_F(ZT_Behaviour_Animal_MovementTest, AnUnpausableStretchRefusesStops)
{
    m_xStretch.bPausable = false;
    StartWithStretch();
    m_xEntity.iValue = 2;
    // The answer is true even though the stretch keeps walking, so a caller cannot tell from it
    // that the stop was refused.
    EXPECT_TRUE(m_pxMove->StopPathTraversal());
    EXPECT_EQ(m_pxMove->GetTraversalState(), 1);
    EXPECT_FALSE(m_pxMove->IsFinished());
    // The value was 2 and has not been written: a refused stop returns before it would zero the
    // animal's movement value.
    EXPECT_TRUE(m_xEntity.aiSet.empty());
    EXPECT_EQ(m_pxMove->GetCurrentTraverser(), &m_xStretch);
    // Deactivation lets such a stretch go rather than stopping it.
    m_pxMove->DoDeactivate();
    EXPECT_EQ(m_pxMove->GetCurrentTraverser(), nullptr);
}

TEST_F(ZT_Behaviour_Animal_MovementTest, ArrivalNeedsTheAnimalAtRest)
{
    // One condition is broken in each failing case. Position and the finished stretch are the same
    // in all three, so only velocity or movement value can decide.
    struct Case
    {
        char const* szWhat;
        Tolva_Vector_3 xVelocity;
        int iMovementValue;
        bool bArrives;
    };
    for (Case const& rxCase : {Case{"still", {}, 0, true}, Case{"still moving", {0.01f, 0.0f, 0.0f}, 0, false},
                               Case{"movement value set", {}, 1, false}})
    {
        SCOPED_TRACE(rxCase.szWhat);
        // Clears the walk that an earlier case left behind, as a case that did not arrive may
        // still be under way.
        m_pxMove->StopPathTraversal();
        m_xStretch.bDone = true;
        // Back at the start before the path is found, since the case before left the animal at x
        // 2.9.
        m_xOwner.xPosition = {};
        StartWithStretch();
        // 0.1 m short of the path's end at x 3, inside the arrival range of 0.25 m.
        m_xOwner.xPosition = Tolva_Vector_3(2.9f, 0.0f, 0.0f);
        m_xOwner.xVelocity = rxCase.xVelocity;
        m_xEntity.iValue = rxCase.iMovementValue;
        // The stop at the head of the loop may have written a value; what counts below is what the
        // last stop writes.
        m_xEntity.aiSet.clear();
        m_pxMove->ThreadedUpdate(0.1f);
        EXPECT_EQ(m_pxMove->IsAtFinalDestination(), rxCase.bArrives);
        // A stop after arrival keeps the animal's movement value; away from it the value is zeroed.
        m_pxMove->UnregisterTraverser(&m_xStretch);
        m_pxMove->StopPathTraversal();
        // After arrival the list must be empty, otherwise it must hold the write of the closing
        // stop, so one comparison covers both outcomes.
        EXPECT_EQ(m_xEntity.aiSet.empty(), rxCase.bArrives);
    }
}

TEST_F(ZT_Behaviour_Animal_MovementTest, TheRecordRoundTripsAndRefusesCutsAndPassesOverOtherVersions)
{
    ASSERT_TRUE(m_pxMove->FindPathTo(Tolva_Vector_3(3.0f, 0.0f, 0.0f), false));
    m_pxMove->StartPathTraversal();
    m_pxMove->SetSpeed(0.75f);
    Tolva_Chunk_Memory_Stream xOut(1024u);
    m_pxMove->WriteToChunkStream(xOut);
    unsigned char const* const pucOut = static_cast<unsigned char const*>(xOut.GetBuffer());
    std::vector<unsigned char> const aucRecord(pucOut, pucOut + xOut.GetPosition());

    // A second brain with its own movement node, so what is read can come only from the record and
    // not from the node that wrote it.
    ZT_Brain_Animal xOther(&m_xOwner);
    xOther.CreateStaticBehaviours();
    auto* pxLoaded = dynamic_cast<ZT_Behaviour_Animal_Movement*>(xOther.GetMovementBehaviour());
    ASSERT_NE(pxLoaded, nullptr);
    {
        Tolva_Chunk_Memory_Stream xIn(aucRecord.data(), static_cast<unsigned int>(aucRecord.size()));
        ASSERT_TRUE(pxLoaded->ReadFromChunkStream(xIn));
        // The read must end exactly at the record's end, or whatever follows it in a longer stream
        // would be read from the wrong place.
        EXPECT_EQ(xIn.GetPosition(), aucRecord.size());
        EXPECT_EQ(pxLoaded->GetTraversalState(), 1);
        EXPECT_FLOAT_EQ(pxLoaded->GetWantedSpeed(), 0.75f);
        EXPECT_EQ(pxLoaded->GetRoute().GetCount(), m_pxMove->GetRoute().GetCount());
    }
    struct Case
    {
        char const* szWhat;
        // Written over the record's first byte only. uCut is the number of bytes taken off the
        // end, and uReadTo matters just for accepted records.
        unsigned char ucVersion;
        std::size_t uCut;
        bool bAccepted;
        std::size_t uReadTo;
    };
    // An unknown version is accepted after its four-byte version word, leaving the fields unread.
    // The last case keeps two bytes, half of that word, and is refused.
    for (Case const& rxCase : {Case{"version 1", 1, 0, true, 4}, Case{"own fields cut", 0, 3, false, 0},
                               Case{"version cut", 0, aucRecord.size() - 2, false, 0}})
    {
        SCOPED_TRACE(rxCase.szWhat);
        std::vector<unsigned char> aucBad = aucRecord;
        aucBad[0] = rxCase.ucVersion;
        aucBad.resize(aucBad.size() - rxCase.uCut);
        ZT_Brain_Animal xBrain(&m_xOwner);
        xBrain.CreateStaticBehaviours();
        auto* pxBad = static_cast<ZT_Behaviour_Animal_Movement*>(xBrain.GetMovementBehaviour());
        Tolva_Chunk_Memory_Stream xIn(aucBad.data(), static_cast<unsigned int>(aucBad.size()));
        EXPECT_EQ(pxBad->ReadFromChunkStream(xIn), rxCase.bAccepted);
        // Holds for the accepted case as well: passed over or refused, the node stays in state 0
        // and not in the saved state 1.
        EXPECT_EQ(pxBad->GetTraversalState(), 0);
        if (rxCase.bAccepted)
        {
            EXPECT_EQ(xIn.GetPosition(), rxCase.uReadTo);
        }
    }
}
} // namespace zt_animal_movement_test
