// Flocks: the functor list from a blueprint (unknown classes skipped), the
// update's clamp of the drone count, neighbourhood rebuilds on a count
// change, the cube's cell order, the Bees leaders, Shoal's nearest-first
// lists, Helix's turn rate, Swirl's once-per-update direction, and threaded
// updates matching serial ones bit for bit.
#include "Project/Shared/Independent/Flocking/Shared_Flock.h"
#include "Project/Shared/Independent/Flocking/Shared_FlockingFunctors.h"
#include "Project/Shared/Independent/Flocking/Shared_Flocking_NeighbourhoodFunctor.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace shared_flock_test
{
// A flock whose drones sit where the test put them.
class TestFlock : public Shared_Flock
{
public:
    std::vector<Tolva_Vector_3> m_axPositions;
    std::vector<Tolva_Vector_3> m_axVelocities;
    Tolva_Vector_3 m_xTarget{0.0f, 0.0f, 50.0f};
    // Zero means the number of positions. Another value is reported as it is, even beyond what the
    // arrays hold, to exercise the clamp in Update.
    unsigned int m_uCountOverride = 0;
    unsigned int m_uOutputs = 0;

    // Refills the cache from the test's vectors, so drones stay put between updates unless a test
    // moves them. A drone without a velocity of its own gets (0, 0, 1). The loop stops at the
    // array size, but the count goes out unclamped.
    void UpdateCache() override
    {
        m_xCache.m_uCount = m_uCountOverride ? m_uCountOverride : static_cast<unsigned int>(m_axPositions.size());
        for (unsigned int i = 0; i < m_axPositions.size() && i < Shared_DroneCache::kuMaxDrones; ++i)
        {
            m_xCache.m_axPositions[i] = m_axPositions[i];
            m_xCache.m_axVelocities[i] = i < m_axVelocities.size() ? m_axVelocities[i] : Tolva_Vector_3(0, 0, 1);
            m_xCache.m_axTargets[i] = m_xTarget;
        }
    }
    void ProcessOutput() override { ++m_uOutputs; }
};

void SetHash(Tolva_Blueprint& rxBlueprint, char const* szName, unsigned int uValue)
{
    Tolva_Value xValue;
    xValue.SetValue(uValue);
    rxBlueprint.AddParameter(Tolva_GetHashID(szName), xValue);
}

void SetFloat(Tolva_Blueprint& rxBlueprint, char const* szName, float fValue)
{
    Tolva_Value xValue;
    xValue.SetValue(fValue);
    rxBlueprint.AddParameter(Tolva_GetHashID(szName), xValue);
}

// A scattered flock, the same every time.
std::vector<Tolva_Vector_3> Scatter(unsigned int uCount)
{
    std::vector<Tolva_Vector_3> axPositions;
    for (unsigned int i = 0; i < uCount; ++i)
    {
        // Sines and cosines of the index stand in for random numbers, so two flocks can start from
        // the same bits. They stay within 6, 2 and 8 units of the origin on x, y and z.
        const float f = static_cast<float>(i);
        axPositions.emplace_back(std::sin(f * 1.7f) * 6.0f, std::cos(f * 0.9f) * 2.0f, std::sin(f * 0.37f) * 8.0f);
    }
    return axPositions;
}

// Timers and the task system are global. SetUp fixes the game time at 0.1, and TearDown shuts the
// task system down before resetting it, so one test's threads and clock do not reach the next.
class Shared_FlockTest : public testing::Test
{
protected:
    void SetUp() override { Tolva_TimersTestAccess::SetGameTime(0.1f); }
    void TearDown() override
    {
        Tolva_Task_System::Shutdown();
        Tolva_Task_System::Test_Reset();
        Tolva_Timers::Test_Reset();
    }
};

TEST_F(Shared_FlockTest, FunctorListSkipsUnknownClassesAndReadsPrefixedParameters)
{
    // The first entry has no number, so its parameters start with "Flocking." and those of the
    // second with "Flocking2.". The flock's own MaxSpeed and Neighbourhood are read under the
    // first prefix too.
    Tolva_Blueprint xBlueprint;
    SetHash(xBlueprint, "Flocking", Tolva_GetHashID("FollowPoint"));
    SetHash(xBlueprint, "Flocking2", 0xDEADBEEFu);  // no such class
    SetHash(xBlueprint, "Flocking3", Tolva_GetHashID("MaintainRadius"));
    SetFloat(xBlueprint, "Flocking.Weight", 0.0f);  // the first entry's weight
    SetFloat(xBlueprint, "Flocking.MaxSpeed", 3.0f);
    SetHash(xBlueprint, "Flocking.Neighbourhood", Tolva_GetHashID("Line"));
    TestFlock xFlock;
    xFlock.InitialiseFromBlueprint(&xBlueprint);
    // The unknown class leaves no hole: MaintainRadius from Flocking3 moves up to index 1. A wrong
    // count ends the test before the lines below use a missing functor.
    ASSERT_EQ(xFlock.GetNumFunctors(), 2u);
    EXPECT_EQ(xFlock.GetFunctor(0)->GetClassHash(), Tolva_GetHashID("FollowPoint"));
    EXPECT_EQ(xFlock.GetFunctor(1)->GetClassHash(), Tolva_GetHashID("MaintainRadius"));
    EXPECT_FLOAT_EQ(xFlock.GetBaseSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(xFlock.GetMaxSpeed(), 3.0f);
    ASSERT_NE(xFlock.GetNeighbourhoodFunctor(), nullptr);
    EXPECT_FALSE(xFlock.GetNeighbourhoodFunctor()->CanRunInParallel());

    // FollowPoint weighs 0, so a drone far outside the radius only drifts
    // back with its offset: its heading stays zero.
    xFlock.m_axPositions = {Tolva_Vector_3(10, 0, 0)};
    // The first argument allows a rebuild of the neighbourhood, the second allows threads.
    xFlock.Update(true, false);
    Shared_DroneCache const& rxCache = xFlock.GetCache();
    EXPECT_EQ(rxCache.m_axHeadings[0], Tolva_Vector_3());
    EXPECT_EQ(rxCache.GetTotalVelocity(0), Tolva_Vector_3(-1, 0, 0));  // (10 / 5 - 1) towards the centre
    EXPECT_EQ(xFlock.m_uOutputs, 1u);

    // Duplicate returns a new object that belongs to the caller, hence the delete below.
    Shared_FlockingFunctor* pxCopy = xFlock.GetFunctor(1)->Duplicate();
    ASSERT_NE(pxCopy, nullptr);
    EXPECT_TRUE(pxCopy->MatchClassHash(Tolva_GetHashID("MaintainRadius")));
    delete pxCopy;
}

TEST_F(Shared_FlockTest, CountChangeRebuildsTheLineAndCountsAreClamped)
{
    Tolva_Blueprint xBlueprint;
    SetHash(xBlueprint, "Flocking.Neighbourhood", Tolva_GetHashID("Line"));
    TestFlock xFlock;
    xFlock.InitialiseFromBlueprint(&xBlueprint);
    // The drones sit at 0, 5 and 1 on the x axis. Nearest to drone 0 is drone 2, one unit away,
    // and then drone 1, four units on, so the middle of the chain has two neighbours and its ends
    // have one.
    xFlock.m_axPositions = {Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(5, 0, 0), Tolva_Vector_3(1, 0, 0)};
    xFlock.Update(false, false);  // a new count: built even though not allowed
    Shared_DroneCache const& rxCache = xFlock.GetCache();
    EXPECT_FALSE(xFlock.IsNeighbourhoodDirty());
    // The chain 0 - 2 - 1.
    ASSERT_EQ(rxCache.m_aiNeighbourCounts[0], 1);
    EXPECT_EQ(rxCache.m_aasNeighbours[0][0], 2);
    ASSERT_EQ(rxCache.m_aiNeighbourCounts[2], 2);
    EXPECT_EQ(rxCache.m_aasNeighbours[2][1], 1);
    EXPECT_EQ(rxCache.m_aiNeighbourCounts[1], 1);

    // The drone at 6 joins behind drone 1 at 5, giving 0 - 2 - 1 - 3. Drone 1 stops being an end
    // and lists 2, then 3.
    xFlock.m_axPositions.push_back(Tolva_Vector_3(6, 0, 0));
    xFlock.Update(false, false);
    ASSERT_EQ(rxCache.m_aiNeighbourCounts[1], 2);
    EXPECT_EQ(rxCache.m_aasNeighbours[1][1], 3);

    // The game reports more drones than the arrays hold: 256 are updated.
    xFlock.m_axPositions = Scatter(256);
    xFlock.m_uCountOverride = 1000;
    xFlock.Update(true, true);
    EXPECT_EQ(rxCache.m_uCount, Shared_DroneCache::kuMaxDrones);
}

TEST_F(Shared_FlockTest, CubeCellsFromTheOutsideIn)
{
    // Takes the smallest side whose cube holds the count: 8 fits in 2 * 2 * 2, 9 needs a side of
    // 3.
    EXPECT_EQ(Shared_Flock_CubeBuilder::GetSideForCount(27), 3);
    EXPECT_EQ(Shared_Flock_CubeBuilder::GetSideForCount(8), 2);
    EXPECT_EQ(Shared_Flock_CubeBuilder::GetSideForCount(9), 3);
    EXPECT_EQ(Shared_Flock_CubeBuilder::GetSideForCount(1), 1);
    Shared_Flock_CubeBuilder xBuilder(3);
    std::vector<Tolva_Vector_3> axCells;
    for (int i = 0; i < 27; ++i)
        axCells.push_back(xBuilder.Next());
    // With side 3 the coordinates are -1, 0 and 1, so the number of zeros tells the kind of cell:
    // none at the 8 corners, one on the 12 edges, two on the 6 faces, three in the centre.
    auto zeros = [](Tolva_Vector_3 const& v) { return (v.x == 0) + (v.y == 0) + (v.z == 0); };
    for (int i = 0; i < 27; ++i)
    {
        const int iExpected = i < 8 ? 0 : (i < 20 ? 1 : (i < 26 ? 2 : 3));  // corner, edge, face, centre
        EXPECT_EQ(zeros(axCells[i]), iExpected) << i;
        for (int j = 0; j < i; ++j)
            EXPECT_NE(axCells[i], axCells[j]) << i << " repeats " << j;
    }
    EXPECT_EQ(axCells[0], Tolva_Vector_3(-1, -1, -1));
    EXPECT_EQ(axCells[7], Tolva_Vector_3(1, 1, 1));
    // An even side has no centre cell: the coordinates are -1 or 0, both exactly 0.5 away from
    // -0.5.
    Shared_Flock_CubeBuilder xSmall(2);
    for (int i = 0; i < 8; ++i)
    {
        const Tolva_Vector_3 v = xSmall.Next();
        EXPECT_TRUE(std::fabs(v.x + 0.5f) == 0.5f && std::fabs(v.y + 0.5f) == 0.5f && std::fabs(v.z + 0.5f) == 0.5f);
    }
}

TEST_F(Shared_FlockTest, BeeLeadersAndShoalNeighbours)
{
    // The drones form levels that double: 0, then 1 to 2, 3 to 6, 7 to 14. A drone follows the one
    // at the same place in the level before, starting over halfway, so 7 and 11 both follow 3.
    // Drone 254 ends the last full level, and 255 goes back to 0.
    const unsigned int auExpected[][2] = {{1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 1}, {6, 2}, {7, 3},
                                          {10, 6}, {11, 3}, {14, 6}, {15, 7}, {254, 126}, {255, 0}};
    for (auto const& rxCase : auExpected)
        EXPECT_EQ(Shared_FlockingFunctor_Bees::GetLeader(rxCase[0]), rxCase[1]) << rxCase[0];

    Shared_DroneCache xCache;
    xCache.m_uCount = 12;
    // Unit spacing along x makes 4 and 6 tie around drone 5, then 3 and 7, and so on. The list
    // takes 8 of the 11 others, which leaves out 0, 10 and 11.
    for (unsigned int i = 0; i < 12; ++i)
        xCache.m_axPositions[i] = Tolva_Vector_3(static_cast<float>(i), 0, 0);
    Shared_Flocking_NeighbourhoodFunctor_Shoal xShoal;
    bool bDirty = false;
    xShoal.Execute(xCache, bDirty, 5, 1, 12);
    EXPECT_TRUE(bDirty);
    ASSERT_EQ(xCache.m_aiNeighbourCounts[5], 8);
    // Nearest first; ties keep the lower index first.
    const short asExpected[8] = {4, 6, 3, 7, 2, 8, 1, 9};
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(xCache.m_aasNeighbours[5][n], asExpected[n]) << n;
}

TEST_F(Shared_FlockTest, HelixTurnsOnceASecondAndSwirlFlipsOncePerUpdate)
{
    Tolva_Blueprint xBlueprint;
    SetHash(xBlueprint, "Flocking", Tolva_GetHashID("Helix"));
    Tolva_Value xUniform;
    xUniform.SetValue(true);
    xBlueprint.AddParameter(Tolva_GetHashID("Flocking.HelixRate.Uniform"), xUniform);
    SetHash(xBlueprint, "Flocking2", Tolva_GetHashID("Swirl"));
    // Both swirl times lie below the game time of 0.1, so a flip is due at each update.
    SetFloat(xBlueprint, "Flocking2.SwirlTimeMin", 0.01f);
    SetFloat(xBlueprint, "Flocking2.SwirlTimeMax", 0.02f);
    TestFlock xFlock;
    xFlock.InitialiseFromBlueprint(&xBlueprint);
    xFlock.m_axPositions = Scatter(64);
    Tolva_Task_System::InitialiseForHardwareThreads(4);
    // Sets the clock, runs one update and returns the offset of drone 3. Each call also flips the
    // swirl, so the GetDirection checks depend on the order of the calls.
    auto offsetAt = [&](float fTime) {
        Tolva_TimersTestAccess::SetLocalScaledTime(fTime);
        xFlock.Update(true, true);
        return xFlock.GetCache().m_axVelocityOffsets[3];
    };
    auto const* pxSwirl = static_cast<Shared_FlockingFunctor_Swirl const*>(xFlock.GetFunctor(1));
    const Tolva_Vector_3 xStart = offsetAt(0.0f);
    // In tasks of 16 the 64 drones make four ranges; a flip for each range would bring the
    // direction back to where it was.
    EXPECT_TRUE(pxSwirl->GetDirection());  // four ranges, one flip
    const Tolva_Vector_3 xHalf = offsetAt(0.5f);
    EXPECT_FALSE(pxSwirl->GetDirection());
    const Tolva_Vector_3 xFull = offsetAt(1.0f);
    EXPECT_TRUE(xFlock.DidLastUpdateRunParallel());
    EXPECT_NEAR(xFull.y, xStart.y, 1e-4f);  // a whole turn: where it began
    // The half turn has to differ, or the match above could come from a helix that does not turn.
    EXPECT_GT(std::fabs(xHalf.y - xStart.y), 1.0f);
}

// Shoal and five rules over 256 drones: tasks of 16 and one serial pass
// give the same bits.
TEST_F(Shared_FlockTest, ThreadedAndSerialUpdatesAreBitIdentical)
{
    Tolva_Blueprint xBlueprint;
    SetHash(xBlueprint, "Flocking", Tolva_GetHashID("FollowPoint"));
    SetHash(xBlueprint, "Flocking2", Tolva_GetHashID("Separation With Neighbours"));
    SetHash(xBlueprint, "Flocking3", Tolva_GetHashID("Cohesion With Neighbours"));
    SetHash(xBlueprint, "Flocking4", Tolva_GetHashID("Bees"));
    SetHash(xBlueprint, "Flocking5", 0x05D4ACFBu);  // cube
    SetHash(xBlueprint, "Flocking.Neighbourhood", Tolva_GetHashID("Shoal"));
    SetFloat(xBlueprint, "Flocking2.DesiredSeparation", 3.0f);
    SetFloat(xBlueprint, "Flocking3.NeighbourhoodSize", 4.0f);
    TestFlock xSerial, xThreaded;
    xSerial.InitialiseFromBlueprint(&xBlueprint);
    xThreaded.InitialiseFromBlueprint(&xBlueprint);
    xSerial.m_axPositions = xThreaded.m_axPositions = Scatter(256);
    xSerial.Update(true, false);
    Tolva_Task_System::InitialiseForHardwareThreads(5);
    xThreaded.Update(true, true);
    // Confirms that the two flocks took different paths; two serial runs would agree without
    // proving anything about threads.
    EXPECT_TRUE(xThreaded.DidLastUpdateRunParallel());
    EXPECT_FALSE(xSerial.DidLastUpdateRunParallel());
    EXPECT_EQ(Shared_Flock::GetNumFlocksUpdating(), 0u);
    Shared_DroneCache const& a = xSerial.GetCache();
    Shared_DroneCache const& b = xThreaded.GetCache();
    // Compares bits and not values, so even 0.0 against -0.0 would fail. The arrays are compared
    // whole, including neighbour slots past a drone's count.
    EXPECT_EQ(std::memcmp(a.m_axHeadings, b.m_axHeadings, sizeof a.m_axHeadings), 0);
    EXPECT_EQ(std::memcmp(a.m_afSpeeds, b.m_afSpeeds, sizeof a.m_afSpeeds), 0);
    EXPECT_EQ(std::memcmp(a.m_axVelocityOffsets, b.m_axVelocityOffsets, sizeof a.m_axVelocityOffsets), 0);
    EXPECT_EQ(std::memcmp(a.m_aasNeighbours, b.m_aasNeighbours, sizeof a.m_aasNeighbours), 0);
    // Empty neighbour lists would match as well, so one drone is checked for having some.
    EXPECT_NE(a.m_aiNeighbourCounts[100], 0);
}
} // namespace shared_flock_test
