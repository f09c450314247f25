/*
 * Checks the affector system's handles, sums, clock and box queries, the stored form of its
 * records, and the server entities that own affectors. Affectors are created through the static
 * system and reached by integer handle, and a handle whose affector is gone looks up as null.
 * Update folds the active global affectors into a strength and a time that later calls read back,
 * so changes show there only after the next Update. The entity tests add the level-logic fixture
 * and need the affector system running for as long as entities exist.
 */
#include "Tolva/Independent/Affectors/Tolva_Affector_System.h"
#include "Tolva/Independent/Affectors/Tolva_ServerEntity_Affector.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_LevelLogicTestSupport.h"

#include <gtest/gtest.h>

namespace tolva_affector_system_test
{
namespace S = Tolva_LevelLogicTestSupport;
using System = Tolva_Affector_System;

class Tolva_Affector_SystemTest : public ::testing::Test
{
protected:
    void SetUp() override { System::Initialise(); }
    void TearDown() override
    {
        // The clock test sets the game time, so the timers are reset as well and the next test
        // does not inherit it.
        System::Shutdown();
        Tolva_Timers::Test_Reset();
    }
};

TEST_F(Tolva_Affector_SystemTest, HandlesComeInBlocksAndStaleOnesLookUpAsNull)
{
    std::vector<int> xHandles;
    for (int i = 0; i < 17; ++i)
        xHandles.push_back(System::CreateAffector());
    EXPECT_EQ(xHandles[0], 0);
    EXPECT_EQ(xHandles[15], 15);
    // Seventeen handles are one more than a block of 16 holds, so this one shows that numbering
    // runs on across blocks.
    EXPECT_EQ(xHandles[16], 16); // the second block
    Tolva_Affector* pxAffector = System::GetAffectorPointer(xHandles[3]);
    ASSERT_NE(pxAffector, nullptr);
    EXPECT_TRUE(pxAffector->IsActive());
    EXPECT_EQ(pxAffector->m_fRadius, 1.0f);
    // Marks the affector before it is destroyed. Whichever slot the later creation gets, it must
    // show the default radius of 1 and not this 9.
    pxAffector->m_fRadius = 9.0f;
    System::DestroyAffector(xHandles[3]);
    System::DestroyAffector(-1);
    EXPECT_EQ(System::GetAffectorPointer(xHandles[3]), nullptr);
    EXPECT_EQ(System::GetAffectorPointer(-1), nullptr);
    EXPECT_EQ(System::GetAffectorPointer(500), nullptr);
    int const iReused = System::CreateAffector();
    EXPECT_EQ(System::GetAffectorPointer(iReused)->m_fRadius, 1.0f); // made afresh

    // Directional affectors are numbered from 0 on their own, apart from the 17 point affectors
    // above.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(System::CreateGlobalDirectionalAffector(), i); // blocks of 4 grow on
    Tolva_Affector_Global* pxGlobal = System::GetGlobalAffectorPointer(System::CreateGlobalAffector());
    ASSERT_NE(pxGlobal, nullptr);
    EXPECT_EQ(pxGlobal->m_fStrength, 1.0f);
    EXPECT_EQ(pxGlobal->m_fTimeScale, 1.0f);
    System::Reset();
    EXPECT_EQ(System::GetAffectorPointer(0), nullptr);
    EXPECT_EQ(System::GetGlobalDirectionalAffectorPointer(0), nullptr);
}

TEST_F(Tolva_Affector_SystemTest, ForcesSumActiveOrNotAndBoxesUniteWithTheOrigin)
{
    int const iA = System::CreateGlobalDirectionalAffector();
    int const iB = System::CreateGlobalDirectionalAffector();
    System::GetGlobalDirectionalAffectorPointer(iA)->m_xForce = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    System::GetGlobalDirectionalAffectorPointer(iB)->m_xForce = Tolva_Vector_3(0.0f, 0.0f, 2.0f);
    // Unlike the strength and time scale of global affectors, the directional force counts
    // inactive affectors too, so the sum is (1, 0, 2).
    System::GetGlobalDirectionalAffectorPointer(iB)->SetActive(false);
    Tolva_Vector_3 const xForce = System::CalculateGlobalDirectionalAffectorForce();
    EXPECT_EQ(xForce.x, 1.0f);
    EXPECT_EQ(xForce.y, 0.0f);
    EXPECT_EQ(xForce.z, 2.0f);

    System::GetGlobalDirectionalAffectorPointer(iA)->SetConstraints(Tolva_Bounding_Box(10, 20, 10, 20, 10, 20));
    // Held by reference, so the later checks see each recalculation without asking again. The
    // origin is part of the union, which is why a box from 10 to 20 gives 0 to 20.
    Tolva_Bounding_Box const& rxUnion = Tolva_Affector_Global_Directional::GetGlobalConstraints();
    EXPECT_EQ(rxUnion.GetMin(), Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(rxUnion.GetMax(), Tolva_Vector_3(20.0f, 20.0f, 20.0f));
    System::GetGlobalDirectionalAffectorPointer(iB)->SetConstraints(Tolva_Bounding_Box(-5, 1, 0, 0, 0, 0));
    EXPECT_EQ(rxUnion.minX, -5.0f);
    System::DestroyGlobalDirectionalAffector(iB); // its force goes at once, its box at the next change
    EXPECT_EQ(System::CalculateGlobalDirectionalAffectorForce().z, 0.0f);
    EXPECT_EQ(rxUnion.minX, -5.0f);
    // This change recalculates the union. The destroyed affector's box drops out and the empty box
    // adds nothing, which leaves just the origin.
    System::GetGlobalDirectionalAffectorPointer(iA)->SetConstraints(Tolva_Bounding_Box()); // empty adds nothing
    EXPECT_EQ(rxUnion.GetMax(), Tolva_Vector_3(0.0f, 0.0f, 0.0f));
}

TEST_F(Tolva_Affector_SystemTest, TheClockRunsAtTheMeanTimeScaleOfTheActiveGlobals)
{
    Tolva_TimersTestAccess::SetGameTime(0.1f);
    // With no global affector the clock runs at normal speed, so one Update adds the frame time of
    // 0.1, and the strength is 0.
    System::Update();
    EXPECT_FLOAT_EQ(System::GetGlobalAffectorTime(), 0.1f);
    EXPECT_EQ(System::GetGlobalAffectorStrength(), 0.0f);
    int const iSlow = System::CreateGlobalAffector();
    int const iFast = System::CreateGlobalAffector();
    int const iOff = System::CreateGlobalAffector();
    System::GetGlobalAffectorPointer(iFast)->m_fTimeScale = 3.0f;
    System::GetGlobalAffectorPointer(iFast)->m_fStrength = 0.5f;
    System::GetGlobalAffectorPointer(iOff)->m_fTimeScale = 50.0f;
    System::GetGlobalAffectorPointer(iOff)->SetActive(false);
    System::CreateAffector();
    System::Update();
    // The active time scales are 1 and 3, with a mean of 2, so the second Update adds 0.2 to the
    // 0.1. Counting the inactive one would make the mean 18. Strengths are summed, not averaged: 1
    // + 0.5.
    EXPECT_FLOAT_EQ(System::GetGlobalAffectorTime(), 0.3f); // twice as fast
    EXPECT_FLOAT_EQ(System::GetGlobalAffectorStrength(), 1.5f);
    EXPECT_EQ(System::GetNumActiveGlobalAffectors(), 2u);
    EXPECT_EQ(System::GetNumActiveLocalAffectors(), 1u);
    EXPECT_EQ(System::GetNumActiveAffectors(), 3u);
    (void)iSlow;
}

TEST_F(Tolva_Affector_SystemTest, PointAffectorsMeetingABoxAreListedUpToTheCapacity)
{
    struct Spot
    {
        Tolva_AVector3 xCentre;
        float fRadius;
        bool bActive;
    };
    // Against a box reaching from x = -1 to 2, the first sphere overlaps, the second just touches
    // and counts, and the third starts at x = 4 and misses. The fourth lies inside the box but is
    // inactive.
    Spot const axSpots[] = {
        {{0.0f, 0.0f, 0.0f}, 1.0f, true},  {{3.0f, 0.0f, 0.0f}, 1.0f, true},  // touches x = 2
        {{5.0f, 0.0f, 0.0f}, 1.0f, true},  {{0.5f, 0.5f, 0.5f}, 0.1f, false}, // inactive
    };
    for (Spot const& rxSpot : axSpots)
    {
        Tolva_Affector* pxAffector = System::GetAffectorPointer(System::CreateAffector());
        pxAffector->m_xPosition = rxSpot.xCentre;
        pxAffector->m_fRadius = rxSpot.fRadius;
        pxAffector->SetActive(rxSpot.bActive);
    }
    Tolva_Affector* apxOut[4] = {};
    // Starts at a value no call should return, so a count that was never written would show.
    unsigned int uCount = 99;
    Tolva_Bounding_Box const xBox(-1, 2, -1, 1, -1, 1);
    System::MakeAffectorListForBoundingBox(xBox, 4, apxOut, uCount);
    EXPECT_EQ(uCount, 2u);
    System::MakeAffectorListForBoundingBox(xBox, 1, apxOut, uCount);
    EXPECT_EQ(uCount, 1u);
    System::MakeAffectorListForBoundingBox(xBox, 0, apxOut, uCount);
    EXPECT_EQ(uCount, 0u);
}

TEST_F(Tolva_Affector_SystemTest, RecordsRoundTripAndOlderOrLaterVersionsReadAsTheFormatSays)
{
    Tolva_Affector xPoint;
    xPoint.m_xPosition = Tolva_AVector3(1.0f, 2.0f, 3.0f);
    xPoint.m_fRadius = 4.0f;
    // Clears the active flag, so the round trip has to carry a state that differs from a new
    // affector's default.
    xPoint.m_uFlags = 0;
    Tolva_Chunk_Memory_Stream xOut(64u);
    xPoint.WriteToChunkStream(xOut);
    Tolva_Affector xRead;
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    EXPECT_EQ(xRead.m_xPosition, xPoint.m_xPosition);
    EXPECT_EQ(xRead.m_fRadius, 4.0f);
    EXPECT_FALSE(xRead.IsActive());

    S::Bytes xOld; // a global affector of version 1: no time scale
    S::Append(xOld, 1u);
    S::Append(xOld, 2.5f);
    S::Append(xOld, 1u);
    Tolva_Affector_Global xGlobal;
    // Set to something other than the default first: reading a version 1 record must put the scale
    // back to 1, not leave whatever the object held.
    xGlobal.m_fTimeScale = 7.0f;
    Tolva_Chunk_Memory_Stream xOldIn(xOld.data(), static_cast<unsigned int>(xOld.size()));
    ASSERT_TRUE(xGlobal.ReadFromChunkStream(xOldIn));
    EXPECT_EQ(xGlobal.m_fStrength, 2.5f);
    EXPECT_EQ(xGlobal.m_fTimeScale, 1.0f);

    // For a point affector version 2 is too new. The read must fail before the 9 that follows is
    // taken as a radius.
    S::Bytes xLater;
    S::Append(xLater, 2u);
    S::Append(xLater, 9.0f);
    Tolva_Affector xUntouched;
    Tolva_Chunk_Memory_Stream xLaterIn(xLater.data(), static_cast<unsigned int>(xLater.size()));
    EXPECT_FALSE(xUntouched.ReadFromChunkStream(xLaterIn));
    EXPECT_EQ(xUntouched.m_fRadius, 1.0f);
    // Eight bytes hold the version and the strength but not the last word, so the record is cut
    // short.
    Tolva_Chunk_Memory_Stream xShortIn(xOld.data(), 8u);
    EXPECT_FALSE(xGlobal.ReadFromChunkStream(xShortIn));

    Tolva_Affector_Global_Directional xWind;
    xWind.m_xForce = Tolva_Vector_3(0.0f, 0.0f, 4.0f);
    Tolva_Chunk_Memory_Stream xWindOut(64u);
    xWind.WriteToChunkStream(xWindOut);
    Tolva_Affector_Global_Directional xWindRead;
    Tolva_Chunk_Memory_Stream xWindIn(xWindOut.GetBuffer(), xWindOut.GetPosition());
    ASSERT_TRUE(xWindRead.ReadFromChunkStream(xWindIn));
    EXPECT_EQ(xWindRead.m_xForce.z, 4.0f);
}

class Tolva_Affector_EntityTest : public S::Fixture
{
protected:
    void SetUp() override
    {
        S::Fixture::SetUp();
        System::Initialise();
    }
    void TearDown() override
    {
        // The fixture goes first, while the affector system still exists, because entities give up
        // their affectors when they are destroyed.
        S::Fixture::TearDown();
        System::Shutdown();
    }
};

TEST_F(Tolva_Affector_EntityTest, EntitiesOwnTheirAffectorsAndSwitchThem)
{
    // The constructor already creates the affector and puts the entity on its type's list; no
    // separate initialising call is needed.
    Tolva_ServerEntity_Affector_Wind* pxWind = new Tolva_ServerEntity_Affector_Wind(7200);
    ASSERT_NE(pxWind->GetAffector(), nullptr);
    EXPECT_EQ(Tolva_ServerEntity_Affector_Wind::s_xList.FindEntity(7200, false), pxWind);
    // Deactivating switches the affector off but keeps it allocated, so the entity can bring the
    // same one back. The counts follow only at the next Update.
    pxWind->OnEntityDeactivate();
    System::Update();
    EXPECT_EQ(System::GetNumActiveGlobalAffectors(), 0u); // allocated, out of the sum
    EXPECT_NE(pxWind->GetAffector(), nullptr);
    pxWind->OnEntityActivate();
    System::Update();
    EXPECT_EQ(System::GetNumActiveGlobalAffectors(), 1u);
    // Read before the delete, since the handle is needed afterwards to show that the entity took
    // its affector with it.
    int const iHandle = pxWind->GetAffectorHandle();
    delete pxWind;
    EXPECT_EQ(System::GetGlobalAffectorPointer(iHandle), nullptr);
    EXPECT_EQ(Tolva_ServerEntity_Affector_Wind::s_xList.FindEntity(7200, false), nullptr);
}

TEST_F(Tolva_Affector_EntityTest, EntityRecordsRoundTripAndALaterAffectorRecordLeavesDefaults)
{
    Tolva_ServerEntity_Affector xPlaced(7201);
    xPlaced.GetAffector()->m_fRadius = 6.0f;
    xPlaced.GetAffector()->m_xPosition = Tolva_AVector3(1.0f, 1.0f, 1.0f);
    Tolva_Chunk_Memory_Stream xOut(512u);
    xPlaced.WriteToChunkStream(xOut);
    S::Bytes xRecord = S::Written(xOut);
    // A different number from the entity that was written, as both are alive at the same time.
    Tolva_ServerEntity_Affector xLoaded(7202);
    {
        Tolva_Chunk_Memory_Stream xIn(xRecord.data(), static_cast<unsigned int>(xRecord.size()));
        ASSERT_TRUE(xLoaded.ReadFromChunkStream(xIn));
    }
    ASSERT_NE(xLoaded.GetAffector(), nullptr);
    EXPECT_EQ(xLoaded.GetAffector()->m_fRadius, 6.0f);

    // The affector's own record at version 2: the new affector keeps its defaults.
    S::Bytes xLater = xRecord;
    // The affector's record is the last 28 bytes of the entity's and begins with its version.
    // Changing the lowest byte of that little-endian word to 2 makes just this inner record too
    // new.
    unsigned int const uAffectorVersionAt = static_cast<unsigned int>(xRecord.size()) - 28;
    xLater[uAffectorVersionAt] = 2;
    Tolva_ServerEntity_Affector xDefaults(7203);
    {
        Tolva_Chunk_Memory_Stream xIn(xLater.data(), static_cast<unsigned int>(xLater.size()));
        // The entity's own read still succeeds. Only the affector's part is refused, so its radius
        // is the default 1 and not the stored 6.
        ASSERT_TRUE(xDefaults.ReadFromChunkStream(xIn));
    }
    EXPECT_EQ(xDefaults.GetAffector()->m_fRadius, 1.0f);

    Tolva_ServerEntity_Affector_Wind xWind(7204);
    xWind.GetAffector()->m_fStrength = 3.0f;
    Tolva_Chunk_Memory_Stream xWindOut(512u);
    xWind.WriteToChunkStream(xWindOut);
    S::Bytes const xWindRecord = S::Written(xWindOut);
    Tolva_ServerEntity_Affector_Wind xWindLoaded(7205);
    Tolva_Chunk_Memory_Stream xWindIn(xWindRecord.data(), static_cast<unsigned int>(xWindRecord.size()));
    ASSERT_TRUE(xWindLoaded.ReadFromChunkStream(xWindIn));
    EXPECT_EQ(xWindLoaded.GetAffector()->m_fStrength, 3.0f);
    // Reading the record must not put the wind entity on the list of entities that are updated.
    EXPECT_FALSE(xWindLoaded.IsOnUpdateableList());
}
} // namespace tolva_affector_system_test
