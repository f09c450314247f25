/*
 * Drives the vehicle avoidance node through its states against a scripted world, then checks its
 * saved form and its parameter record. World answers the node's questions and records the requests
 * it makes: a test sets World's fields, calls Update, and reads both the node's state and the
 * recorded requests. The fixture installs World as the shared neighbours object and puts a threat
 * on the brain before a node is activated, and takes World out afterwards. Answers keep their
 * value between updates, so a step has to set the query or search result it depends on before it
 * calls Update.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_VehicleAvoidance.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_CombatReactions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_VehicleAvoidance_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace zt_vehicle_avoidance_test
{
using VA = ZT_Behaviour_BTA_VehicleAvoidance;

struct Owner : Kovo_Brain_OwnerInterface
{
    unsigned int GetOwnerGuid() const override { return 9280; }
};
struct Brain : Kovo_Project_Brain
{
    Brain() : Kovo_Project_Brain(&s_xOwner) {}
    // Static, so the owner already exists when the base constructor takes its address, and it
    // outlives each brain built on it. An ordinary member would be constructed only after the
    // base.
    static inline Owner s_xOwner;
};

constexpr unsigned int kuVehicle = 9281;
constexpr unsigned int kuSpline = 9282;

// A recording world: a vehicle driving +z at 5 m/s towards the soldier on a
// straight spline along z, boxes of half extents 1 and 2 (safe distance 2.5).
struct World : ZT_VehicleAvoidance_Neighbours
{
    Vehicle xVehicle;
    Soldier xSoldier;
    // Stays false in these tests, so HasPossibleCollision answers no and the threat put on the
    // brain is the collision the node works with.
    bool bCollision = false;
    Tolva_Vector_3 xCollisionAt;
    float fCollisionDistance = 20.0f;
    std::vector<bool> abWarnings;
    std::vector<PointQuery> axQueries;
    // The result GetPointQuery reports: 2 leaves the node waiting, 1 gives it xFound as its point,
    // 0 means nothing was found. Starting at 2 lets a test inspect the first query before
    // answering it.
    int iQuery = 2;
    Tolva_Vector_3 xFound{4.0f, 0.0f, 0.0f};
    bool bMovement = true, bFinished = false, bIdle = false, bTraversing = false, bCanTerminate = true;
    // The same three values for path searches: 2 pending, 1 found, 0 none. One field answers for
    // both the route and the away search.
    int iSearch = 2;
    float fPathLength = 1.0f, fPathLeft = 1.0f;
    std::vector<float> afSpeeds;
    std::vector<Tolva_Vector_3> axRoutes, axAwaySearches, axKeepAways;
    std::vector<float> afKeepAwayDistances;
    // Stand-ins for the searches the world would make: never used as such.
    Tolva_Navigation::SearchFunctor* const kpxRouteSearch = reinterpret_cast<Tolva_Navigation::SearchFunctor*>(&axRoutes);
    // Its address differs from the route search's, so apxReleased shows which of the two the node
    // gave back.
    Tolva_Navigation::SearchFunctor* const kpxAwaySearch = reinterpret_cast<Tolva_Navigation::SearchFunctor*>(&axAwaySearches);
    std::vector<Tolva_Navigation::SearchFunctor*> apxReleased;
    unsigned int uTraversalStarts = 0, uTraversalStops = 0;

    World()
    {
        xVehicle.bExists = xVehicle.bHasBrain = true;
        xVehicle.xPosition = Tolva_Vector_3(0.0f, 0.0f, -20.0f);
        xVehicle.xVelocity = Tolva_Vector_3(0.0f, 0.0f, 5.0f);
        xVehicle.afHalfExtent[0] = 1.0f;
        xVehicle.afHalfExtent[1] = 2.0f;
        xVehicle.uCurrentSpline = kuSpline;
        xSoldier.bExists = true;
        xSoldier.xPosition = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    }
    bool GetVehicle(unsigned int uGuid, Vehicle& rxOut) const override
    {
        rxOut = xVehicle;
        return uGuid == kuVehicle && xVehicle.bExists;
    }
    void SetVehicleWarning(unsigned int, bool bOn) override
    {
        abWarnings.push_back(bOn);
        // The request is written back into the vehicle, so a later GetVehicle reports the horn as
        // the node last set it.
        xVehicle.bWarning = bOn;
    }
    bool HasPossibleCollision(Kovo_Project_Brain const&, unsigned int, Tolva_Vector_3 const&, Tolva_Vector_3& rxPoint, unsigned int& ruSpline,
                              float& rfDistance) const override
    {
        rxPoint = xCollisionAt;
        ruSpline = kuSpline;
        rfDistance = fCollisionDistance;
        return bCollision;
    }
    bool SplineExists(unsigned int uSpline) const override { return uSpline == kuSpline; }
    bool GetNearestOnSpline(unsigned int uSpline, Tolva_Vector_3 const& rxAt, Tolva_Vector_3& rxOut, unsigned int& ruSegment) const override
    {
        // The spline is the z axis from -50 to 50, so the nearest point keeps only a clamped z.
        // The soldier at (1, 0, 0) maps to the origin, 1 m away, which leaves a margin of 1.5 up
        // to the safe distance of 2.5.
        rxOut = Tolva_Vector_3(0.0f, 0.0f, std::fmax(-50.0f, std::fmin(50.0f, rxAt.z)));
        ruSegment = rxOut.z < 0.0f ? 0 : 1;
        return uSpline == kuSpline;
    }
    bool GetSplineEnds(unsigned int uSpline, Ends& rxOut) const override
    {
        rxOut.xFirst = Tolva_Vector_3(0.0f, 0.0f, -50.0f);
        rxOut.xLast = Tolva_Vector_3(0.0f, 0.0f, 50.0f);
        return uSpline == kuSpline;
    }
    bool GetSoldier(Kovo_Project_Brain const&, Soldier& rxOut) const override
    {
        rxOut = xSoldier;
        return xSoldier.bExists;
    }
    bool HasNearestWaypoint(Kovo_Project_Brain const&, Tolva_Vector_3 const&) const override { return true; }
    bool HasMovement(Kovo_Project_Brain const&) const override { return bMovement; }
    bool IsMovementFinished(Kovo_Project_Brain const&) const override { return bFinished; }
    bool IsMovementIdle(Kovo_Project_Brain const&) const override { return bIdle; }
    bool IsTraversing(Kovo_Project_Brain const&) const override { return bTraversing; }
    bool CanTerminateMovement(Kovo_Project_Brain const&) const override { return bCanTerminate; }
    void StopTraversal(Kovo_Project_Brain&) override { ++uTraversalStops; }
    void StopPathWork(Kovo_Project_Brain&) override {}
    void SetSpeed(Kovo_Project_Brain&, float fFraction) override { afSpeeds.push_back(fFraction); }
    void SetAvoiding(Kovo_Project_Brain&, bool) override {}
    void StartTraversal(Kovo_Project_Brain&) override { ++uTraversalStarts; }
    void CancelDressing(Kovo_Project_Brain&) override {}
    int GetSearchStatus(Kovo_Project_Brain const&) const override { return iSearch; }
    float GetPathLength(Kovo_Project_Brain const&) const override { return fPathLength; }
    float GetPathLeft(Kovo_Project_Brain const&) const override { return fPathLeft; }
    bool GetDestination(Kovo_Project_Brain const&, Tolva_Vector_3& rxOut) const override
    {
        // The movement's destination is the same xFound the point query returns, so changing that
        // one field moves both.
        rxOut = xFound;
        return bMovement;
    }
    bool StartRoute(Kovo_Project_Brain&, Tolva_Vector_3 const& rxTo, Tolva_Vector_3 const& rxKeepAway, float fDistance,
                    Tolva_Navigation::SearchFunctor*& rpxHeld) override
    {
        axRoutes.push_back(rxTo);
        axKeepAways.push_back(rxKeepAway);
        afKeepAwayDistances.push_back(fDistance);
        rpxHeld = kpxRouteSearch;
        return true;
    }
    bool StartAwaySearch(Kovo_Project_Brain&, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const&, float,
                         Tolva_Navigation::SearchFunctor*& rpxHeld) override
    {
        axAwaySearches.push_back(rxFrom);
        rpxHeld = kpxAwaySearch;
        return true;
    }
    void ReleaseSearch(Kovo_Project_Brain&, Tolva_Navigation::SearchFunctor*& rpxHeld) override
    {
        // Only a held search is recorded, and the caller's pointer is cleared afterwards, so
        // releasing through the same pointer again adds no second entry.
        if (rpxHeld)
            apxReleased.push_back(rpxHeld);
        rpxHeld = nullptr;
    }
    bool StartPointQuery(Kovo_Project_Brain&, PointQuery const& rxQuery) override
    {
        axQueries.push_back(rxQuery);
        return true;
    }
    int GetPointQuery(Kovo_Project_Brain const&, Tolva_Vector_3& rxOut) const override
    {
        rxOut = xFound;
        return iQuery;
    }
};

class VehicleAvoidanceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The world goes in first, so it is already in place when the threat is set and when a
        // test activates a node.
        ZT_VehicleAvoidance_Neighbours::Install(&m_xWorld);
        Threat(20.0f);
    }
    // Runs while m_xWorld still exists, so the installed pointer never outlives the object it
    // points to.
    void TearDown() override { ZT_VehicleAvoidance_Neighbours::Install(nullptr); }
    // The collision agent's threat: the collision at the origin, that far along the route.
    void Threat(float fDistance) { m_xBrain.SetVehicleThreat(kuVehicle, kuSpline, Tolva_Vector_3(), fDistance, false); }
    void Run(unsigned int uUpdates)
    {
        // A quarter second is exact in binary, so n updates amount to exactly n / 4 s. The loop
        // stops once the node has finished, so a finished node gets no further update.
        for (unsigned int u = 0; u < uUpdates && !m_xNode.IsFinished(); ++u)
            m_xNode.Update(0.25f);
    }
    bool Succeeded() const { return m_xNode.IsFinished() && !m_xNode.HasFailed(); }
    std::vector<unsigned char> Written() const
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        m_xNode.WriteToChunkStream(xOut);
        return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    }
    static bool ReadAll(std::vector<unsigned char> const& aucBytes, VA& rxNode)
    {
        Tolva_Chunk_Memory_Stream xIn(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()));
        // The last byte must be consumed as well, so a read that returns true but leaves fields
        // behind still counts as a failure here.
        return rxNode.ReadFromChunkStream(xIn) && xIn.GetPosition() == aucBytes.size();
    }

    World m_xWorld;
    Brain m_xBrain;
    // Declared last, so the node is destroyed before the brain it was built on.
    VA m_xNode{m_xBrain};
};

TEST_F(VehicleAvoidanceTest, ActivationNeedsAMovingVehicleWithABrainAndACollisionSpline)
{
    struct Case
    {
        char const* szName;
        float fSpeed;
        bool bBrain;
        unsigned int uSpline;
        bool bRuns;
    };
    // Under 1e-3 m/s the vehicle counts as stationary: the time to collision
    // would divide by next to nothing.
    Case const axCases[] = {{"moving", 5.0f, true, kuSpline, true},
                            {"creeping", 5e-4f, true, kuSpline, false},
                            {"stopped", 0.0f, true, kuSpline, false},
                            {"no brain", 5.0f, false, kuSpline, false},
                            {"no spline", 5.0f, true, 999, false}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xWorld.xVehicle.xVelocity = Tolva_Vector_3(0.0f, 0.0f, rxCase.fSpeed);
        m_xWorld.xVehicle.bHasBrain = rxCase.bBrain;
        m_xBrain.SetVehicleThreat(kuVehicle, rxCase.uSpline, Tolva_Vector_3(), 20.0f, false);
        VA xNode(m_xBrain);
        // Activate returns true in the refusing cases too. A refusal shows as a node that is
        // already finished and marked as failed, which the next two checks tell apart from one
        // that runs.
        ASSERT_TRUE(xNode.Activate());
        EXPECT_EQ(!xNode.IsFinished(), rxCase.bRuns);
        EXPECT_EQ(xNode.IsFinished() && xNode.HasFailed(), !rxCase.bRuns);
        // Checked for the stopped vehicle as well, where distance over speed would be 20 / 0.
        EXPECT_TRUE(std::isfinite(xNode.GetTimeToCollision()));
        xNode.Deactivate();
    }
}

TEST_F(VehicleAvoidanceTest, AMarginOfZeroOrLessGoesStraightToSafe)
{
    // The route runs along x = 0, so the soldier's x is his distance from it: 2.5 leaves a margin
    // of 0 and 3.0 one of -0.5. Both count as safe, and the node stays active in that state rather
    // than finishing.
    for (float const fSide : {2.5f, 3.0f})
    {
        SCOPED_TRACE(fSide);
        m_xWorld.xSoldier.xPosition = Tolva_Vector_3(fSide, 0.0f, 0.0f);
        VA xNode(m_xBrain);
        ASSERT_TRUE(xNode.Activate());
        EXPECT_LE(xNode.GetMargin(), 0.0f);
        EXPECT_EQ(xNode.GetBehaviourState(), VA::VA_BEHAVIOUR_SAFE);
        EXPECT_EQ(xNode.GetEvaluationState(), VA::VA_EVALUATION_NONE);
        EXPECT_FALSE(xNode.IsFinished());
    }
    // Checked after the loop, so it covers both nodes: a soldier who is already clear causes no
    // search for a point.
    EXPECT_TRUE(m_xWorld.axQueries.empty());
}

TEST_F(VehicleAvoidanceTest, AVehicleTurningAwayStoppingOrGoneOrASoldierOutOfActionEndsItAtOnce)
{
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xVelocity;
        bool bExists;
        bool bOutOfAction = false;
        bool bCarryingBody = false;
    };
    // The soldier lies at (1, 0, 20) from the vehicle. Its velocity dotted with that is -100 when
    // reversing and -5 when veering off, so both lead away from him; 1e-4 m/s is under the
    // stationary limit.
    Case const axCases[] = {{"reversing", {0.0f, 0.0f, -5.0f}, true},
                            {"veering off", {-5.0f, 0.0f, 0.0f}, true},
                            {"stationary", {0.0f, 0.0f, 1e-4f}, true},
                            {"gone", {0.0f, 0.0f, 5.0f}, false},
                            {"out of action", {0.0f, 0.0f, 5.0f}, true, true},
                            {"carrying a body", {0.0f, 0.0f, 5.0f}, true, false, true}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Each node is activated on a good scene and the scene is spoilt only afterwards. Spoilt
        // beforehand, the activation itself could refuse and end the node as failed, while here it
        // must end without failure.
        m_xWorld.xVehicle.xVelocity = Tolva_Vector_3(0.0f, 0.0f, 5.0f);
        m_xWorld.xVehicle.bExists = true;
        m_xWorld.xSoldier.bOutOfAction = m_xWorld.xSoldier.bCarryingBody = false;
        VA xNode(m_xBrain);
        ASSERT_TRUE(xNode.Activate());
        ASSERT_FALSE(xNode.IsFinished());
        m_xWorld.xVehicle.xVelocity = rxCase.xVelocity;
        m_xWorld.xVehicle.bExists = rxCase.bExists;
        m_xWorld.xSoldier.bOutOfAction = rxCase.bOutOfAction;
        m_xWorld.xSoldier.bCarryingBody = rxCase.bCarryingBody;
        xNode.Update(0.25f);
        EXPECT_TRUE(xNode.IsFinished());
        EXPECT_FALSE(xNode.HasFailed());
    }
}

TEST_F(VehicleAvoidanceTest, TheHornSoundsOnlyWithin5mOfTheBoxAheadOrWhenUrgent)
{
    struct Case
    {
        char const* szName;
        float fVehicleZ;
        float fThreatDistance;
        bool bWarning;
    };
    // Half the second axis is 2: within 7 m the soldier is close. A threat 3 m
    // away leaves 0.6 s: the margin cannot be covered, so the away search makes him urgent.
    Case const axCases[] = {{"close", -5.0f, 20.0f, true}, {"far", -20.0f, 20.0f, false}, {"urgent", -20.0f, 1.0f, true}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // The reach is 2 + 5 = 7 m along the vehicle's axis, and the soldier stands at z = 0: from
        // -5 he is 5 m ahead and inside it, from -20 he is 20 m ahead and outside.
        m_xWorld.xVehicle.xPosition = Tolva_Vector_3(0.0f, 0.0f, rxCase.fVehicleZ);
        m_xWorld.xVehicle.bWarning = false;
        m_xWorld.abWarnings.clear();
        // In the urgent case 1 m at 5 m/s gives 0.2 s to the collision while the vehicle is still
        // 20 m off, so there the horn can come from urgency alone.
        Threat(rxCase.fThreatDistance);
        VA xNode(m_xBrain);
        ASSERT_TRUE(xNode.Activate());
        xNode.Update(0.25f);
        EXPECT_EQ(m_xWorld.xVehicle.bWarning, rxCase.bWarning);
        xNode.Deactivate();
        // Deactivate has to silence a horn the node started; otherwise the vehicle would keep
        // warning after the node is gone.
        EXPECT_FALSE(m_xWorld.xVehicle.bWarning);
    }
}

TEST_F(VehicleAvoidanceTest, APointOffTheRouteIsWalkedWhenThe074RuleAllowsElseRun)
{
    // The limit is inclusive: for 4 s it is 0.74 x 4 = 2.96 m, so 2.96 gives half speed and 2.97
    // full speed. The third argument forces full speed even for 0.1 m.
    EXPECT_EQ(VA::GetSpeedFor(0.74f * 4.0f, 4.0f, false), 0.5f);
    EXPECT_EQ(VA::GetSpeedFor(0.74f * 4.0f + 0.01f, 4.0f, false), 1.0f);
    EXPECT_EQ(VA::GetSpeedFor(0.1f, 4.0f, true), 1.0f);
    struct Case
    {
        float fPathLength;
        float fSpeed;
    };
    // 4 s to the collision, less a quarter second counted down.
    for (Case const& rxCase : {Case{1.0f, 0.5f}, Case{5.0f, 1.0f}})
    {
        SCOPED_TRACE(rxCase.fPathLength);
        m_xWorld.fPathLength = rxCase.fPathLength;
        m_xWorld.xSoldier.xPosition = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
        // Emptied per case, so that back() below can only be a speed set by this case's node.
        m_xWorld.afSpeeds.clear();
        m_xWorld.iSearch = 2;
        VA xNode(m_xBrain);
        ASSERT_TRUE(xNode.Activate());
        ASSERT_EQ(xNode.GetEvaluationState(), VA::VA_EVALUATION_POINT_QUERY);
        // A reference into the vector, so it has to be read before another StartPointQuery can
        // push an entry and move the storage.
        World::PointQuery const& rxQuery = m_xWorld.axQueries.back();
        EXPECT_FLOAT_EQ(rxQuery.fMaxDistanceSq, 4.0f * 4.0f);      // (margin 1.5 + 2.5)^2
        EXPECT_FLOAT_EQ(rxQuery.fMinSplineDistanceSq, 2.5f * 2.5f);
        // Heading (0, 0, 1) plus away (1, 0, 0), normalised: the first query looks to the
        // soldier's own side and along the vehicle's way.
        EXPECT_NEAR(rxQuery.xDirection.x, std::sqrt(0.5f), 1e-5f);
        EXPECT_NEAR(rxQuery.xDirection.z, std::sqrt(0.5f), 1e-5f);
        m_xWorld.iQuery = 1;
        xNode.Update(0.25f);
        ASSERT_EQ(xNode.GetEvaluationState(), VA::VA_EVALUATION_FIND_ROUTE);
        EXPECT_FLOAT_EQ(m_xWorld.axRoutes.back().x, 4.0f);
        // The route keeps the safe distance from where the vehicle is.
        EXPECT_FLOAT_EQ(m_xWorld.axKeepAways.back().z, -20.0f);
        EXPECT_FLOAT_EQ(m_xWorld.afKeepAwayDistances.back(), 2.5f);
        m_xWorld.iSearch = 1;
        // With the route found, 0.74 times the remaining time is still between 2 and 3 m, so the 1
        // m path is walked and the 5 m path is run.
        xNode.Update(0.25f);
        EXPECT_EQ(xNode.GetBehaviourState(), VA::VA_BEHAVIOUR_MOVE_TO_SAFETY);
        ASSERT_FALSE(m_xWorld.afSpeeds.empty());
        EXPECT_EQ(m_xWorld.afSpeeds.back(), rxCase.fSpeed);
        // At the safe distance the move is over.
        m_xWorld.xSoldier.xPosition = Tolva_Vector_3(3.0f, 0.0f, 0.0f);
        xNode.Update(0.25f);
        EXPECT_EQ(xNode.GetBehaviourState(), VA::VA_BEHAVIOUR_SAFE);
        // Back to pending, or the next case's query would be answered before its first state is
        // checked.
        m_xWorld.iQuery = 2;
    }
}

TEST_F(VehicleAvoidanceTest, EmptyOrTowardsTheVehicleResultsKeepTryingCrossingsUntilTheAwaySearch)
{
    ASSERT_TRUE(m_xNode.Activate());
    // An empty first query makes the node try the other side of the route in the same update,
    // hence two recorded queries after it.
    m_xWorld.iQuery = 0;
    m_xNode.Update(0.25f);
    ASSERT_EQ(m_xWorld.axQueries.size(), 2u);
    // Read these values before the next Update: that one pushes a third query, which can move the
    // vector's storage and leave this reference dangling.
    World::PointQuery const& rxCrossing = m_xWorld.axQueries.back();
    EXPECT_FLOAT_EQ(rxCrossing.fMaxDistanceSq, 9.0f * 9.0f);   // 2 x 2.5 + 1.5 + 2.5
    EXPECT_NEAR(rxCrossing.xDirection.x, -std::sqrt(0.5f), 1e-5f);
    EXPECT_FALSE(m_xNode.IsCrossingAttempted());
    // A point nearer the vehicle is no better than none.
    m_xWorld.iQuery = 1;
    // The vehicle is at z = -20, so this point is about 17 m from it where the soldier is about 20
    // m away. The node drops it without asking for a route and queries again.
    m_xWorld.xFound = Tolva_Vector_3(1.0f, 0.0f, -3.0f);
    m_xNode.Update(0.25f);
    EXPECT_EQ(m_xWorld.axQueries.size(), 3u);
    EXPECT_TRUE(m_xWorld.axRoutes.empty());
    // Too little time left to cross at 5 m/s: the away-from search, urgent.
    m_xWorld.iQuery = 0;
    // Twelve updates are 3 s; with the two before them 3.5 of the 4 s have gone. The away search
    // stays pending because iSearch is still 2, and the count of 1 below shows that waiting does
    // not start it again.
    Run(12);
    ASSERT_FALSE(m_xNode.IsFinished());
    EXPECT_EQ(m_xWorld.axAwaySearches.size(), 1u);
    EXPECT_TRUE(m_xNode.IsUrgent());
    EXPECT_EQ(m_xNode.GetEvaluationState(), VA::VA_EVALUATION_EMERGENCY_ROUTE);
    // Found: the emergency move runs, re-checked from its end.
    m_xWorld.iSearch = 1;
    m_xNode.Update(0.25f);
    EXPECT_EQ(m_xNode.GetBehaviourState(), VA::VA_BEHAVIOUR_EMERGENCY_MOVE);
    EXPECT_EQ(m_xWorld.afSpeeds.back(), 1.0f);
    // The node's searches go with it: the away search once, nothing twice.
    EXPECT_TRUE(m_xWorld.apxReleased.empty());
    // The search is still held during the emergency move, and Deactivate is what gives it back.
    // The second call below finds nothing left to release.
    m_xNode.Deactivate();
    EXPECT_EQ(m_xWorld.apxReleased, std::vector<Tolva_Navigation::SearchFunctor*>{m_xWorld.kpxAwaySearch});
    m_xNode.Deactivate();
    EXPECT_EQ(m_xWorld.apxReleased.size(), 1u);
    // Nothing found at all ends it.
    VA xFailing(m_xBrain);
    // Leaves 1 / 5 = 0.2 s, so the node goes for the away search on activation and the first
    // update already meets its empty result.
    Threat(1.0f);
    ASSERT_TRUE(xFailing.Activate());
    m_xWorld.iSearch = 0;
    xFailing.Update(0.25f);
    EXPECT_TRUE(xFailing.IsFinished());
    EXPECT_FALSE(xFailing.HasFailed());
}

TEST_F(VehicleAvoidanceTest, AMoveEndsOnlyOnceTheMovementCanBeTerminated)
{
    ASSERT_TRUE(m_xNode.Activate());
    m_xWorld.iQuery = 1;
    m_xNode.Update(0.25f);
    m_xWorld.iSearch = 1;
    m_xNode.Update(0.25f);
    ASSERT_EQ(m_xNode.GetBehaviourState(), VA::VA_BEHAVIOUR_MOVE_TO_SAFETY);
    // From here the movement refuses to be cut short. The reversed vehicle would normally end the
    // node at once, but it has to stay in its move until the movement allows termination.
    m_xWorld.bCanTerminate = false;
    EXPECT_FALSE(m_xNode.CanTerminate());
    m_xWorld.xVehicle.xVelocity = Tolva_Vector_3(0.0f, 0.0f, -5.0f);
    m_xNode.Update(0.25f);
    EXPECT_FALSE(m_xNode.IsFinished());
    EXPECT_EQ(m_xNode.GetBehaviourState(), VA::VA_BEHAVIOUR_MOVE_TO_SAFETY);
    m_xWorld.bCanTerminate = true;
    // Taken as a baseline because earlier steps may have stopped a traversal too; only a stop made
    // by the next update counts.
    unsigned int const uStops = m_xWorld.uTraversalStops;
    m_xNode.Update(0.25f);
    EXPECT_TRUE(Succeeded());
    EXPECT_GT(m_xWorld.uTraversalStops, uStops);
}

TEST_F(VehicleAvoidanceTest, SearchDirectionsThatCancelTakeTheAwayDirection)
{
    Tolva_Vector_3 const xHeading(0.0f, 0.0f, 1.0f);
    Tolva_Vector_3 const xAway(0.0f, 0.0f, -1.0f);
    // The sum of the two is the zero vector, which cannot be normalised, so the result falls back
    // to the away direction with z = -1.
    Tolva_Vector_3 const xCancelled = VA::GetSearchDirection(xHeading, xAway);
    EXPECT_FLOAT_EQ(xCancelled.z, -1.0f);
    Tolva_Vector_3 const xSide = VA::GetSearchDirection(xHeading, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(xSide.Magnitude(), 1.0f, 1e-5f);
    // A soldier straight ahead of the vehicle on its route: the crossing
    // direction (heading - away) cancels, and the search still has one.
    m_xWorld.xSoldier.xPosition = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    ASSERT_TRUE(m_xNode.Activate());
    m_xWorld.iQuery = 0;
    m_xNode.Update(0.25f);
    ASSERT_EQ(m_xWorld.axQueries.size(), 2u);
    Tolva_Vector_3 const& rxDirection = m_xWorld.axQueries.back().xDirection;
    EXPECT_TRUE(std::isfinite(rxDirection.z));
    EXPECT_NEAR(rxDirection.Magnitude(), 1.0f, 1e-5f);
}

TEST_F(VehicleAvoidanceTest, SavedStatesRoundTripVersion0EndsEarlyAndDamageIsRefused)
{
    ASSERT_TRUE(m_xNode.Activate());
    std::vector<unsigned char> const aucV1 = Written();
    VA xBack(m_xBrain);
    ASSERT_TRUE(ReadAll(aucV1, xBack));
    EXPECT_EQ(xBack.GetEvaluationState(), m_xNode.GetEvaluationState());
    EXPECT_FLOAT_EQ(xBack.GetMargin(), m_xNode.GetMargin());
    EXPECT_FLOAT_EQ(xBack.GetTimeToCollision(), 4.0f);

    // Version 0: no re-check fields (u32 + vector + 3 bools + u32).
    std::vector<unsigned char> aucV0(aucV1.begin(), aucV1.end() - (4 + 12 + 3 + 4));
    // The version word comes first, so overwriting four bytes at offset 0 relabels the record,
    // which the line above shortened by 4 + 12 + 3 + 4 = 23 bytes.
    unsigned int const uZero = 0;
    std::memcpy(aucV0.data(), &uZero, 4);
    VA xOld(m_xBrain);
    EXPECT_TRUE(ReadAll(aucV0, xOld));
    EXPECT_FALSE(ReadAll(std::vector<unsigned char>(aucV1.begin(), aucV1.end() - 1), xOld));

    // The states follow the version word and the action base record.
    std::size_t const uStates = aucV1.size() - (8 + 12 + 4 * 12 + 3 * 4 + 4 + 4 + 12 + 3 + 4);
    // uStates is found by counting 107 bytes back from the end, so it does not depend on the
    // length of the base record. A new saved field has to be added to that sum.
    struct Case
    {
        char const* szName;
        std::size_t uAt;
        unsigned int uWord;
    };
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    unsigned int uNaN = 0;
    // Copying the bits lets the table hold the NaN as a plain word, written like the other values.
    // At uStates + 20 it lands just after the two states and a further 12 bytes.
    std::memcpy(&uNaN, &fNaN, 4);
    Case const axCases[] = {{"behaviour 6", uStates, 6},
                            {"evaluation 7", uStates + 4, 7},
                            {"NaN vehicle", uStates + 20, uNaN},
                            {"re-check 3", aucV1.size() - (4 + 12 + 3 + 4) - 0, 3}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Each case starts from the good record and replaces four bytes in place. The length stays
        // right, so a refusal can come only from the value.
        std::vector<unsigned char> aucBad = aucV1;
        std::memcpy(aucBad.data() + rxCase.uAt, &rxCase.uWord, 4);
        VA xBad(m_xBrain);
        EXPECT_FALSE(ReadAll(aucBad, xBad));
    }
    // A newer version reads nothing after the base.
    std::vector<unsigned char> aucNewer = aucV1;
    unsigned int const uTwo = 2;
    std::memcpy(aucNewer.data(), &uTwo, 4);
    VA xNewer(m_xBrain);
    // ReadAll would fail here because it wants the whole stream consumed, so the position is
    // checked directly: it stops where the states begin.
    Tolva_Chunk_Memory_Stream xIn(aucNewer.data(), static_cast<unsigned int>(aucNewer.size()));
    EXPECT_TRUE(xNewer.ReadFromChunkStream(xIn));
    EXPECT_EQ(xIn.GetPosition(), uStates);
}

TEST(VehicleAvoidanceRecordTest, TheFactoryMakesRecord1082ForNode1083AndReadsOnlyVersion0)
{
    std::unique_ptr<Kovo_BehaviourParams> xRecord(Kovo_BehaviourParams::Create(1082, 1083));
    ASSERT_NE(dynamic_cast<ZT_BehaviourParams_BTA_VehicleAvoidance*>(xRecord.get()), nullptr);
    EXPECT_EQ(xRecord->GetBehaviourTypeID(), 1083u);
    Tolva_Chunk_Memory_Stream xOut(256u);
    xRecord->WriteToChunkStream(xOut);
    std::vector<unsigned char> aucBytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    // Only the version word is changed between the two reads. Version 0 consumes the whole record,
    // while version 1 also returns true but stops after the word itself, at 4 bytes.
    for (unsigned int const uVersion : {0u, 1u})
    {
        SCOPED_TRACE(uVersion);
        std::memcpy(aucBytes.data(), &uVersion, 4);
        std::unique_ptr<Kovo_BehaviourParams> xBack(Kovo_BehaviourParams::Create(1082, 1083));
        Tolva_Chunk_Memory_Stream xIn(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()));
        EXPECT_TRUE(xBack->ReadFromChunkStream(xIn));
        EXPECT_EQ(xIn.GetPosition(), uVersion == 0 ? aucBytes.size() : 4u);
    }
    Brain xBrain;
    // The same id must also reach the node class through the brain, and the brain that made the
    // node is asked to destroy it.
    Kovo_Behaviour* pxNode = xBrain.CreateBehaviour(1083);
    ASSERT_NE(dynamic_cast<VA*>(pxNode), nullptr);
    xBrain.DestroyBehaviour(pxNode);
}
} // namespace zt_vehicle_avoidance_test
