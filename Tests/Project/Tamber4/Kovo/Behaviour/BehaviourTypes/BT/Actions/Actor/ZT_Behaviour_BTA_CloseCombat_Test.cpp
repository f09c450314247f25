/*
 * Runs the close combat node against a world whose answers are plain fields and whose requests are
 * counted or listed. Activate starts the node in Assess, ThreadedUpdate does the worker's
 * assessment and leaves it pending, and the next Update on the main thread acts on it. Most tests
 * set the world's fields, bring the node to a state through those calls in that order, then change
 * a field and look at the next step. The tests with a bare brain use the built neighbours instead.
 * The last part checks the byte layout of the node's saved state and of its parameter record
 * across versions.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_CloseCombat.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_CloseCombat.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_CloseCombat_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace zt_close_combat_test
{
namespace
{
using Node = ZT_Behaviour_BTA_CloseCombat;
constexpr unsigned int kuPlayer = 8540;
constexpr unsigned int kuCover = 8541;

// A recording world: every answer is a field, every request is kept.
struct World : ZT_CloseCombat_Neighbours
{
    // Time moves only when a test changes this field. The 0.1f passed to the updates does not
    // advance it, so ages and deadlines stay put between calls.
    float fNow = 100.0f;
    unsigned int uBest = kuPlayer;
    std::map<unsigned int, Actor> xActors;
    bool bAware = true, bCanSee = true, bCanFire = true, bSeenRecently = false, bPropagating = false;
    std::vector<unsigned int> auSequences;
    Weapon xWeapon;
    Cover xCover;
    bool bCoverFrom = true, bCoverAndSight = false, bResume = false, bPeekOut = true;
    Movement xMove;
    Path xPath;
    Route xRoute{2};      // searches run once started
    CoverResult xCoverResult{2};
    // Each search is kept as a copy in the order asked, so a test can check both how many were
    // started and with what values.
    std::vector<CoverSearch> axCoverSearches;
    std::vector<AwaySearch> axAwaySearches;
    std::vector<unsigned int> auBarks;
    // PlayDressing fills the first list and MarkDressing the second, which keeps the two requests
    // apart: a surprise turn at 3 m plays 25, while the startle sequence has 25 marked.
    std::vector<int> aiDressings, aiMarked;
    unsigned int uChangeWeapons = 0, uStops = 0, uFireStarts = 0, uPeekOuts = 0;

    unsigned int GetBestThreat(Kovo_Project_Brain const&) const override { return uBest; }
    Tolva_Vector_3 GetBestThreatPosition(Kovo_Project_Brain&) const override
    {
        // A lookup by find adds no entry, so a best threat that is not in the map gives a default
        // position and stays unknown.
        auto const it = xActors.find(uBest);
        return it == xActors.end() ? Tolva_Vector_3() : it->second.xPosition;
    }
    float GetTime() const override { return fNow; }
    bool GetActor(Kovo_Project_Brain const&, unsigned int uGuid, Actor& rxOut) const override
    {
        auto const it = xActors.find(uGuid);
        // An unknown guid resets the output to a default Actor, so the caller never keeps data
        // from an earlier lookup.
        rxOut = it == xActors.end() ? Actor() : it->second;
        return it != xActors.end();
    }
    bool bVision = false;
    ThreatVision xVision;
    bool GetThreatVision(Kovo_Project_Brain const&, unsigned int, ThreatVision& rxOut) const override
    {
        // The vision is copied out even when the answer is false; the returned flag tells whether
        // it counts.
        rxOut = xVision;
        return bVision;
    }
    bool IsAwareOf(Kovo_Project_Brain const&, unsigned int, float) const override { return bAware; }
    bool CanSee(Kovo_Project_Brain const&, unsigned int, float) const override { return bCanSee; }
    bool HasSeenRecently(Kovo_Project_Brain const&, unsigned int, float) const override { return bSeenRecently; }
    bool CanFireAt(Kovo_Project_Brain&, unsigned int) const override { return bCanFire; }
    bool IsPropagating(Kovo_Project_Brain const&) const override { return bPropagating; }
    bool HasHitMaxAimingAngle(Kovo_Project_Brain const&) const override { return false; }
    bool IsPlayingSequence(Kovo_Project_Brain const&, unsigned int uHash) const override
    {
        for (unsigned int u : auSequences)
            if (u == uHash)
                return true;
        return false;
    }
    void GetWeapon(Kovo_Project_Brain const&, Weapon& rxOut) const override { rxOut = xWeapon; }
    void GetCover(Kovo_Project_Brain const&, Cover& rxOut) const override { rxOut = xCover; }
    bool CoverGivesCoverFrom(Kovo_Project_Brain const&, Tolva_Vector_3 const&) const override { return bCoverFrom; }
    bool CoverGivesCoverAndSight(Kovo_Project_Brain const&, Tolva_Vector_3 const&) const override { return bCoverAndSight; }
    void GetMovement(Kovo_Project_Brain const&, Movement& rxOut) const override { rxOut = xMove; }
    void GetPath(Kovo_Project_Brain const&, bool, Path& rxOut) const override { rxOut = xPath; }
    bool IsLockedByOther(Kovo_Project_Brain const&, Tolva_Vector_3 const&, bool) const override { return false; }
    bool GetLookDirection(Kovo_Project_Brain&, unsigned int, Tolva_Vector_3&) const override { return false; }
    bool ResumeCover(Kovo_Project_Brain&) override { return bResume; }
    // Only the guid changes. Whether the soldier is registered or at cover stays as the test set
    // it.
    void RegisterCover(Kovo_Project_Brain&, unsigned int uCover) override { xCover.uGuid = uCover; }
    void ResetCover(Kovo_Project_Brain&) override {}
    bool PeekOut(Kovo_Project_Brain&) override
    {
        // Refused requests are counted too, so a test can tell a refused peek from one that was
        // never asked for.
        ++uPeekOuts;
        return bPeekOut;
    }
    bool PeekIn(Kovo_Project_Brain&) override { return true; }
    bool UpdatePeekTime(Kovo_Project_Brain&, float) override { return false; }
    void ZeroPeekTimer(Kovo_Project_Brain&) override {}
    void ExitCover(Kovo_Project_Brain&) override {}
    bool StartCoverSearch(Kovo_Project_Brain&, CoverSearch const& rxSearch) override
    {
        axCoverSearches.push_back(rxSearch);
        return true;
    }
    void GetCoverResult(Kovo_Project_Brain const&, CoverResult& rxOut) const override { rxOut = xCoverResult; }
    // Only the search values are kept. The route's state stays whatever xRoute holds, so a fall
    // back stays in RouteAway until a test changes it.
    void StartRouteAway(Kovo_Project_Brain&, AwaySearch const& rxSearch, Functors&) override { axAwaySearches.push_back(rxSearch); }
    void StartRouteTo(Kovo_Project_Brain&, Tolva_Vector_3 const&, bool) override {}
    void GetRoute(Kovo_Project_Brain const&, Route& rxOut) const override { rxOut = xRoute; }
    bool StopMovement(Kovo_Project_Brain&, bool) override
    {
        ++uStops;
        return true;
    }
    void StopWalkWithAnimation(Kovo_Project_Brain&, Tolva_Vector_3 const&) override {}
    void SetStopDirection(Kovo_Project_Brain&, Tolva_Vector_3 const&) override {}
    void SetWalk(Kovo_Project_Brain&, float, float, bool) override {}
    void StartTraversal(Kovo_Project_Brain&) override {}
    void StopTraversal(Kovo_Project_Brain&) override {}
    void StopAsynchWork(Kovo_Project_Brain&) override {}
    void ClearBufferedLocks(Kovo_Project_Brain&) override {}
    void StopOnLeaving(Kovo_Project_Brain&, Tolva_Vector_3 const&) override {}
    void StartFiring(Kovo_Project_Brain&, bool) override { ++uFireStarts; }
    void StopFiring(Kovo_Project_Brain&) override {}
    void StartAiming(Kovo_Project_Brain&) override {}
    void ChangeWeapon(Kovo_Project_Brain&, bool) override { ++uChangeWeapons; }
    void Look(Kovo_Project_Brain&, Tolva_Vector_3 const&, bool) override {}
    void PlayDressing(Kovo_Project_Brain&, int iAnimation, float) override { aiDressings.push_back(iAnimation); }
    void MarkDressing(Kovo_Project_Brain&, int iAnimation, float) override { aiMarked.push_back(iAnimation); }
    void Bark(Kovo_Project_Brain&, unsigned int uCategory) override { auBarks.push_back(uCategory); }
};

struct Owner : Kovo_Brain_OwnerInterface
{
    static constexpr unsigned int kuGuid = 8542;
    unsigned int GetOwnerGuid() const override { return kuGuid; }
};

struct Brain : Kovo_Project_Brain
{
    Brain() : Kovo_Project_Brain(&s_xOwner) {}
    // Static because the base constructor is given its address before any ordinary member of Brain
    // is constructed. All brains in these tests share this one owner.
    static inline Owner s_xOwner;
};

class CloseCombatTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The soldier keeps the default position, the origin, so a threat's coordinates are also
        // its offset from the soldier.
        m_xWorld.xActors[Owner::kuGuid].bExists = true;
        m_xWorld.xActors[kuPlayer].bExists = true;
        m_xWorld.xActors[kuPlayer].bPlayer = true;
        ThreatAt(Tolva_Vector_3(0.0f, 0.0f, 20.0f));
        // The soldier has a movement, but it is over, so nothing needs stopping or following. The
        // test of a moving state replaces this with an empty Movement to make the node fail.
        m_xWorld.xMove.bExists = true;
        m_xWorld.xMove.bFinished = true;
        ZT_CloseCombat_Neighbours::Install(&m_xWorld);
    }
    // The world is a member of the fixture, so the global pointer to it has to go before the
    // fixture does. With null installed, the built neighbours answer again.
    void TearDown() override { ZT_CloseCombat_Neighbours::Install(nullptr); }
    void ThreatAt(Tolva_Vector_3 const& rxAt) { m_xWorld.xActors[kuPlayer].xPosition = rxAt; }
    // Activated, assessed on the worker, then made on the main thread: HoldAndFire.
    void Holding(Node& rxNode)
    {
        // A failed ASSERT here leaves only this helper, not the test that called it, which then
        // goes on with a node that may not be holding.
        ASSERT_TRUE(rxNode.Activate());
        rxNode.ThreadedUpdate(0.1f);
        rxNode.Update(0.1f);
        ASSERT_EQ(rxNode.GetBehaviourState(), Node::HoldAndFire);
    }

    World m_xWorld;
    Brain m_xBrain;
};

TEST_F(CloseCombatTest, AThreatAt35MetresKeepsCloseCombatAndOneFartherAsksToFinish)
{
    struct Case
    {
        char const* szWhat;
        float fDistance;
        bool bHolding;
        bool bRequested;
        bool bFinished;
    };
    // The limit of 35 m is still inside; 35.1 m is outside. Being too far always makes the node
    // ask to finish, but the request is granted only in the holding rows, since assessing is not a
    // state it may finish from.
    constexpr Case kaxCases[] = {
        {"35 m while assessing", 35.0f, false, false, false},
        {"35.1 m while assessing: asked, not granted", 35.1f, false, true, false},
        {"35 m holding", 35.0f, true, false, false},
        {"35.1 m holding: granted", 35.1f, true, false, true},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        // The node starts with the threat at 10 m, so it settles normally before the threat jumps
        // to the distance under test.
        ThreatAt(Tolva_Vector_3(0.0f, 0.0f, 10.0f));
        Node xNode(m_xBrain);
        if (rxCase.bHolding)
            Holding(xNode);
        else
            ASSERT_TRUE(xNode.Activate());
        // A finish is not asked for within 3 s of settling. Putting the settle time 3.5 s back
        // leaves the distance as the only thing that decides.
        xNode.SetSettleTime(m_xWorld.fNow - 3.5f);
        ThreatAt(Tolva_Vector_3(0.0f, 0.0f, rxCase.fDistance));
        xNode.ThreadedUpdate(0.1f);  // takes the new position
        xNode.ThreadedUpdate(0.1f);
        EXPECT_EQ(xNode.IsFinishRequested(), rxCase.bRequested);
        EXPECT_EQ(xNode.IsFinished(), rxCase.bFinished);
        xNode.Deactivate();
    }
}

TEST_F(CloseCombatTest, TheFallBackDistanceFollowsTheThreatsHeightAndTheCloseRangeItem)
{
    struct Case
    {
        char const* szWhat;
        Tolva_Vector_3 xThreat;
        bool bCloseRange;
        // The squared distance under which the node falls back: 5.0625 is 2.25 m, 49 is 7 m and
        // 30.25 is 5.5 m. With the close-range item a threat at 6 m gives 36, which is more than
        // 30.25, so the node holds; at 5 m it gives 25 and the node falls back.
        float fAwaySq;
        bool bFallsBack;
        // Target and minimum are in metres here, while the search carries their squares, hence the
        // square roots below. In the row that holds they are not compared.
        float fTarget, fMinimum, fSpread;
    };
    // Up is -y.
    Case const kaxCases[] = {
        {"0.8 m above, 1.4 m off", {1.4f, -0.8f, 0.0f}, false, 5.0625f, true, 1.5f, 1.5f, 2.25f},
        {"0.7 m above, 1.4 m off", {1.4f, -0.7f, 0.0f}, false, 49.0f, true, 13.5f, 7.5f, 6.0f},
        {"level, 6 m, close-range item", {6.0f, 0.0f, 0.0f}, true, 30.25f, false, 0.0f, 0.0f, 0.0f},
        {"level, 5 m, close-range item", {5.0f, 0.0f, 0.0f}, true, 30.25f, true, 9.0f, 5.5f, 6.0f},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        m_xWorld.axAwaySearches.clear();
        // The categories are a bit mask, and bit 5 marks the close-range item. Zero leaves the
        // weapon in no category.
        m_xWorld.xWeapon.uCategories = rxCase.bCloseRange ? 1u << 5 : 0u;
        ThreatAt(rxCase.xThreat);
        Node xNode(m_xBrain);
        Holding(xNode);
        EXPECT_FLOAT_EQ(xNode.GetAwayDistanceSq(), rxCase.fAwaySq);
        // Must stop the test on a mismatch, since the first element is read just below.
        ASSERT_EQ(m_xWorld.axAwaySearches.size(), rxCase.bFallsBack ? 1u : 0u);
        if (rxCase.bFallsBack)
        {
            EXPECT_EQ(xNode.GetEvaluationState(), Node::RouteAway);
            World::AwaySearch const& rxSearch = m_xWorld.axAwaySearches[0];
            EXPECT_FLOAT_EQ(std::sqrt(rxSearch.fTargetDistanceSq), rxCase.fTarget);
            EXPECT_FLOAT_EQ(std::sqrt(rxSearch.fMinDistanceSq), rxCase.fMinimum);
            EXPECT_FLOAT_EQ(rxSearch.fSpread, rxCase.fSpread);
        }
        xNode.Deactivate();
    }
}

TEST_F(CloseCombatTest, TheWorkersAssessmentIsMadeByTheNextMainThreadUpdate)
{
    struct Case
    {
        char const* szWhat;
        bool bPropagating;
        Node::UpdateStateBehaviour eAfter;
    };
    constexpr Case kaxCases[] = {
        {"surprised: the startle sequence plays", true, Node::Assess},
        {"settled: holds and fires", false, Node::HoldAndFire},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        m_xWorld.auBarks.clear();
        m_xWorld.aiMarked.clear();
        m_xWorld.uChangeWeapons = m_xWorld.uStops = 0;
        m_xWorld.bPropagating = rxCase.bPropagating;
        // The startle sequence counts as playing in both rows, so bPropagating alone decides
        // whether the node takes it for a surprise.
        m_xWorld.auSequences = {Node::kuSurpriseSequenceA};
        Node xNode(m_xBrain);
        ASSERT_TRUE(xNode.Activate());
        // Activation may itself stop the movement or change the weapon. The counts are taken after
        // it, so the checks below see only what the worker's pass adds.
        unsigned int const uStopsBefore = m_xWorld.uStops, uChangesBefore = m_xWorld.uChangeWeapons;
        xNode.ThreadedUpdate(0.1f);
        // The worker leaves its result as a pending assessment and the state unchanged. Barks,
        // animations, stops and weapon changes belong to the main thread, so none of them may show
        // up before Update.
        EXPECT_TRUE(xNode.IsAssessPending());
        EXPECT_EQ(xNode.GetBehaviourState(), Node::Assess);
        EXPECT_TRUE(m_xWorld.auBarks.empty()) << "no bark from the worker";
        EXPECT_TRUE(m_xWorld.aiMarked.empty()) << "no dressing from the worker";
        EXPECT_EQ(m_xWorld.uStops, uStopsBefore) << "the movement is not stopped from the worker";
        EXPECT_EQ(m_xWorld.uChangeWeapons, uChangesBefore) << "no weapon change from the worker";
        xNode.Update(0.1f);
        EXPECT_FALSE(xNode.IsAssessPending());
        EXPECT_EQ(xNode.GetBehaviourState(), rxCase.eAfter);
        if (rxCase.bPropagating)
        {
            // While the startle sequence runs the node stays in Assess: it barks and marks
            // animation 25 instead of starting one of its own.
            EXPECT_EQ(m_xWorld.auBarks.front(), Node::kuBarkSurprised);
            EXPECT_EQ(m_xWorld.aiMarked, std::vector<int>{25});
        }
        else
            EXPECT_GT(m_xWorld.uChangeWeapons, uChangesBefore);
        xNode.Deactivate();
    }
}

TEST_F(CloseCombatTest, ASurpriseTurnPlaysTheAnimationOfItsDistanceUnlessTheThreatWasSeenFarNearer)
{
    struct Case
    {
        char const* szWhat;
        float fDistance;
        // The entry is compared with the squared distance. At 10 m that is 100, so 326 lies 226
        // above it and stops the animation, while 325 lies 225 above it, the square of 15 m, and
        // does not. At 13 m even 1000, which is 831 above 169, stops nothing.
        float fObserverValue;  // 0: no entry for this brain
        std::vector<int> aiDressings;
        bool bBark;
    };
    Case const kaxCases[] = {
        {"3 m", 3.0f, 0.0f, {25}, true},
        {"10 m", 10.0f, 0.0f, {12}, false},
        {"30 m", 30.0f, 0.0f, {7}, false},
        {"10 m, entry 226 above the distance: none", 10.0f, 326.0f, {}, false},
        {"10 m, entry 225 above: plays", 10.0f, 325.0f, {12}, false},
        {"13 m, entry far above: beyond 12 m it plays", 13.0f, 1000.0f, {12}, false},
    };
    // Surprised, but with no startle sequence playing, the node goes on to SurpriseTurn. The
    // earlier test lists the sequence as playing and so stays in Assess.
    m_xWorld.bPropagating = true;
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        m_xWorld.aiDressings.clear();
        m_xWorld.auBarks.clear();
        // Zero in the table means no entry, so both the vision's answer and its entry flag are
        // switched off together.
        m_xWorld.bVision = rxCase.fObserverValue > 0.0f;
        m_xWorld.xVision.bObserverEntry = m_xWorld.bVision;
        m_xWorld.xVision.fObserverValue = rxCase.fObserverValue;
        ThreatAt(Tolva_Vector_3(0.0f, 0.0f, rxCase.fDistance));
        Node xNode(m_xBrain);
        ASSERT_TRUE(xNode.Activate());
        xNode.ThreadedUpdate(0.1f);
        xNode.Update(0.1f);
        EXPECT_EQ(xNode.GetBehaviourState(), Node::SurpriseTurn);
        EXPECT_EQ(m_xWorld.aiDressings, rxCase.aiDressings);
        // Only the first bark is looked at. A row without a surprise bark may have no barks or may
        // start with another one.
        EXPECT_EQ(!m_xWorld.auBarks.empty() && m_xWorld.auBarks.front() == Node::kuBarkSurprised, rxCase.bBark);
        xNode.Deactivate();
    }
}

TEST_F(CloseCombatTest, TheThreatIsInThePathWhenNearASegmentAheadWithinTheLookAhead)
{
    struct Case
    {
        char const* szWhat;
        // Mode 2 runs with a look-ahead of 15 m and mode 1 walks with 5 m. A threat slightly past
        // the look-ahead still counts as near the path: running, 17 m is in and 21 m is out;
        // walking, 7 m is in and 9 m is out.
        int iLocomotion;
        Tolva_Vector_3 xThreat;
        bool bInPath;
    };
    // The limit on the cosine lies between these two values, at about 58.3 degrees from straight
    // ahead. Both points are 4 m from the soldier and about 3.4 m to the side, less than the 4 m
    // that passes in the row above, so the angle alone separates them.
    float const fIn = std::acos(0.5255f), fOut = std::acos(0.5251f);
    Case const kaxCases[] = {
        {"running, on the path", 2, {0.0f, 0.0f, 8.0f}, true},
        {"running, 4 m beside it", 2, {4.0f, 0.0f, 8.0f}, true},
        {"running, behind the actor", 2, {0.0f, 0.0f, -3.0f}, false},
        {"running, 2 m past the 15 m look-ahead", 2, {0.0f, 0.0f, 17.0f}, true},
        {"running, 6 m past it", 2, {0.0f, 0.0f, 21.0f}, false},
        {"running, just inside the angle", 2, {4.0f * std::sin(fIn), 0.0f, 4.0f * std::cos(fIn)}, true},
        {"running, just outside the angle", 2, {4.0f * std::sin(fOut), 0.0f, 4.0f * std::cos(fOut)}, false},
        {"walking, 2 m past the 5 m look-ahead", 1, {0.0f, 0.0f, 7.0f}, true},
        {"walking, 4 m past it", 1, {0.0f, 0.0f, 9.0f}, false},
    };
    // The path runs straight ahead through points at 10 m and 20 m. A walker's look-ahead ends
    // before the first point, which is why a threat at 9 m, only 1 m short of it, is not in the
    // path.
    m_xWorld.xPath.uCount = 2;
    m_xWorld.xPath.axPoints[0] = Tolva_Vector_3(0.0f, 0.0f, 10.0f);
    m_xWorld.xPath.axPoints[1] = Tolva_Vector_3(0.0f, 0.0f, 20.0f);
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        m_xWorld.xActors[Owner::kuGuid].iLocomotionMode = rxCase.iLocomotion;
        ThreatAt(rxCase.xThreat);
        Node xNode(m_xBrain);
        ASSERT_TRUE(xNode.Activate());
        EXPECT_EQ(xNode.ThreatIsInPath(true), rxCase.bInPath);
        xNode.Deactivate();
    }
}

TEST_F(CloseCombatTest, HoldingAtCoverThatSeesTheThreatStartsNoCoverSearch)
{
    for (bool const bCoverAndSight : {true, false})
    {
        SCOPED_TRACE(bCoverAndSight ? "cover and sight" : "no sight");
        m_xWorld.axCoverSearches.clear();
        // The soldier is registered and at cover in both rows, so only whether that cover also
        // gives sight of the threat decides about a search.
        m_xWorld.xCover.bRegistered = m_xWorld.xCover.bAtCover = true;
        m_xWorld.bCoverAndSight = bCoverAndSight;
        ThreatAt(Tolva_Vector_3(0.0f, 0.0f, 20.0f));
        Node xNode(m_xBrain);
        Holding(xNode);
        // While the weapon's idle deadline lies ahead the node does not look for other cover. The
        // time is put back after the row, so both rows start from the same moment.
        m_xWorld.fNow += 2.5f;  // past the weapon's idle deadline
        xNode.Update(0.1f);
        EXPECT_EQ(xNode.GetBehaviourState(), Node::HoldAndFire);
        EXPECT_EQ(xNode.GetEvaluationState(), bCoverAndSight ? Node::EvalIdle : Node::SearchCover);
        ASSERT_EQ(m_xWorld.axCoverSearches.size(), bCoverAndSight ? 0u : 1u);
        if (!bCoverAndSight)
        {
            EXPECT_FLOAT_EQ(m_xWorld.axCoverSearches[0].fRadius, 15.0f);
            // The search takes a square: 7.5 m becomes 56.25.
            EXPECT_FLOAT_EQ(m_xWorld.axCoverSearches[0].fMinThreatDistanceSq, 7.5f * 7.5f) << "no record: the constructed distance";
        }
        xNode.Deactivate();
        m_xWorld.fNow -= 2.5f;
    }
}

// A settled hold whose threat steps onto a ledge: armed for it (category 3
// or 4), idle and out of sight, it looks for a firing position; armed but
// seeing the threat, it waits (the aware timer is not counted down);
// unarmed, it holds. It keeps firing in each.
TEST_F(CloseCombatTest, HoldingAgainstAThreatOnALedgeRepositionsOnlyWhenArmedIdleAndOutOfSight)
{
    struct Case
    {
        char const* szWhat;
        // One bit for each category, so category 3 is 1u << 3, which is 8.
        unsigned int uCategories;
        bool bCanSee;
        Node::UpdateStateEvaluation eEvaluation;
        // The timer starts at 4.0. The unarmed row counts it down by the 0.1 of one update to 3.9;
        // the other two leave it alone, one because it started a search and one because it waits.
        float fAwareTimer;
    };
    Case const kaxCases[] = {
        {"category 3, out of sight", 1u << 3, false, Node::FindAttractor, 4.0f},
        {"category 4, in sight", 1u << 4, true, Node::EvalIdle, 4.0f},
        {"unarmed for it", 1u << 1, false, Node::EvalIdle, 3.9f},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        m_xWorld.xWeapon.uCategories = rxCase.uCategories;
        // The previous row left the threat on a ledge and perhaps out of sight. Both are put back
        // so that each node first settles into a plain hold.
        m_xWorld.bVision = false;
        m_xWorld.bCanSee = true;
        m_xWorld.xMove.bFullyIdle = true;
        Node xNode(m_xBrain);
        Holding(xNode);
        ASSERT_EQ(xNode.GetEvaluationState(), Node::EvalIdle);
        m_xWorld.bVision = true;
        m_xWorld.xVision.iTraversalState = 2;  // on a ledge
        m_xWorld.bCanSee = rxCase.bCanSee;
        // Settling into the hold can already fire and stop, so the counts are taken here and each
        // must grow by exactly one in the update below.
        unsigned int const uFiresBefore = m_xWorld.uFireStarts, uStopsBefore = m_xWorld.uStops;
        xNode.Update(0.1f);
        EXPECT_TRUE(xNode.IsThreatOnLedge());
        EXPECT_EQ(xNode.GetBehaviourState(), Node::HoldAndFire);
        EXPECT_EQ(xNode.GetEvaluationState(), rxCase.eEvaluation);
        // The flag is down once the search for a firing position has begun and still up in the two
        // rows that start none.
        EXPECT_EQ(xNode.NeedsReposition(), rxCase.eEvaluation != Node::FindAttractor);
        EXPECT_FLOAT_EQ(xNode.GetAwareTimer(), rxCase.fAwareTimer);
        // A search started: holding only fires, its range is not reconsidered.
        EXPECT_FLOAT_EQ(xNode.GetAwayDistanceSq(),
                        rxCase.eEvaluation == Node::FindAttractor ? Node::kfAwayDistanceSq : Node::kfAwayDistanceAboveSq);
        EXPECT_EQ(m_xWorld.uFireStarts, uFiresBefore + 1);
        EXPECT_EQ(m_xWorld.uStops, uStopsBefore + 1);
        xNode.Deactivate();
    }
    m_xWorld.bVision = false;
    m_xWorld.bCanSee = true;
}

TEST_F(CloseCombatTest, ARefusedPeekOutLeavesTheNodeInCover)
{
    // Cover to resume, with the soldier already at it, leads the node into InCover rather than
    // into a hold. Having seen the threat recently, it asks to peek out from there.
    m_xWorld.bResume = true;
    m_xWorld.xCover.bRegistered = m_xWorld.xCover.bAtCover = true;
    m_xWorld.bPeekOut = false;
    m_xWorld.bSeenRecently = true;
    Node xNode(m_xBrain);
    ASSERT_TRUE(xNode.Activate());
    xNode.ThreadedUpdate(0.1f);
    xNode.Update(0.1f);
    // At least one request was made and refused, and the state did not move on. The refusal is not
    // final: the next update asks again and enters PeekOut once the world agrees.
    EXPECT_GE(m_xWorld.uPeekOuts, 1u);
    EXPECT_EQ(xNode.GetBehaviourState(), Node::InCover);
    m_xWorld.bPeekOut = true;
    xNode.Update(0.1f);
    EXPECT_EQ(xNode.GetBehaviourState(), Node::PeekOut);
    xNode.Deactivate();
}

TEST_F(CloseCombatTest, AMovingStateWithoutItsMovementFailsAndFinishesOnceSettled)
{
    m_xWorld.bResume = true;
    // Registered but not yet at cover, on a path with 10 m left: resuming now means RunToCover,
    // not InCover.
    m_xWorld.xMove.bMovingOnPath = true;
    m_xWorld.xMove.bFinished = false;
    m_xWorld.xMove.fPathRemaining = 10.0f;
    m_xWorld.xCover.bRegistered = true;
    Node xNode(m_xBrain);
    ASSERT_TRUE(xNode.Activate());
    xNode.ThreadedUpdate(0.1f);
    xNode.Update(0.1f);
    ASSERT_EQ(xNode.GetBehaviourState(), Node::RunToCover);
    // An empty Movement takes away the run the state depends on. The node marks itself failed on
    // the next update, but its request to finish waits until 3 s have passed since it settled.
    m_xWorld.xMove = World::Movement();
    xNode.Update(0.1f);
    EXPECT_TRUE(xNode.HasFailed());
    EXPECT_FALSE(xNode.IsFinishRequested()) << "settled less than 3 s ago";
    // Now 3.5 s have passed, so the request is made. It is not granted, because the node is still
    // in RunToCover.
    m_xWorld.fNow += 3.5f;
    xNode.Update(0.1f);
    EXPECT_TRUE(xNode.IsFinishRequested()) << "RunToCover is not a settling state";
    EXPECT_FALSE(xNode.IsFinished());
    xNode.Deactivate();
}

TEST(CloseCombatDefaults, ABareBrainWithTheBuiltNeighboursHoldsWithoutAThreat)
{
    // Null selects the built neighbours, so nothing here depends on the recording world. With no
    // threat to find, the guid stays kuNoGuid.
    ZT_CloseCombat_Neighbours::Install(nullptr);
    Brain xBrain;
    Node xNode(xBrain);
    ASSERT_TRUE(xNode.Activate());
    EXPECT_EQ(xNode.GetThreatGuid(), Node::kuNoGuid);
    // One round is enough to reach the hold in the other tests. The further rounds check that the
    // node stays there without a threat and does not fail.
    for (int i = 0; i < 3; ++i)
    {
        xNode.ThreadedUpdate(0.1f);
        xNode.Update(0.1f);
    }
    EXPECT_EQ(xNode.GetBehaviourState(), Node::HoldAndFire) << "no cover to resume, no movement to stop";
    EXPECT_EQ(xNode.GetEvaluationState(), Node::EvalIdle);
    EXPECT_FALSE(xNode.HasFailed());
    xNode.Deactivate();
}

// The player whose back the soldier may stand behind is the first player
// info's actor; without that player info there is none.
TEST(CloseCombatDefaults, ThePlayerIsTheFirstPlayerInfosActor)
{
    ZT_CloseCombat_Neighbours::Install(nullptr);
    ZT_CloseCombat_Neighbours const& rxWorld = ZT_CloseCombat_Neighbours::Get();
    ZT_CloseCombat_Neighbours::Actor xPlayer;
    EXPECT_FALSE(rxWorld.GetPlayer(xPlayer));
    EXPECT_FALSE(xPlayer.bExists);
    ZT_ServerEntity_Actor xActor(ZT_ServerEntity_Actor::kusClassID, 13600);
    xActor.SetPosition(Tolva_Vector_3(3.0f, 0.0f, 4.0f));
    // Guid 1001 is the second player info and 1000 the first. An actor held by the second alone
    // must not be found as the player.
    ZT_ServerEntity_PlayerInfo xSecond(1001, false);
    // The qualified name calls the controller base's own ChangePuppetGuid directly, without going
    // through an override.
    xSecond.Tolva_ServerEntity_ActorController::ChangePuppetGuid(13600);
    EXPECT_FALSE(rxWorld.GetPlayer(xPlayer)) << "only the first player counts";
    // The second player lets go of the actor before the first takes it, so the position found
    // below can only have come through the first player.
    ASSERT_TRUE(xSecond.Tolva_ServerEntity_ActorController::ChangePuppetGuid(TOLVA_GUID_NONE));
    ZT_ServerEntity_PlayerInfo xFirst(1000, false);
    ASSERT_TRUE(xFirst.Tolva_ServerEntity_ActorController::ChangePuppetGuid(13600));
    ASSERT_TRUE(rxWorld.GetPlayer(xPlayer));
    EXPECT_TRUE(xPlayer.bExists);
    EXPECT_EQ(Tolva_Vector_3(3.0f, 0.0f, 4.0f), xPlayer.xPosition);
}

// ---------------------------------------------------------------------------
// Records.

std::vector<unsigned char> Written(Kovo_Behaviour const& rxNode)
{
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxNode.WriteToChunkStream(xOut);
    // Copies just the bytes written, up to the position and not the whole 1024-byte buffer, so the
    // vector's size is the record's length and outlives the stream.
    return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

bool ReadInto(Kovo_Behaviour& rxNode, std::vector<unsigned char> const& axBytes)
{
    // The stream is given the vector's own size, so a shortened vector makes the read run out of
    // bytes.
    Tolva_Chunk_Memory_Stream xIn(const_cast<unsigned char*>(axBytes.data()), static_cast<unsigned int>(axBytes.size()));
    return rxNode.ReadFromChunkStream(xIn);
}

TEST_F(CloseCombatTest, SavedStatesRoundTripAndOlderVersionsRestoreOnlyTheTimesTheyHold)
{
    Node xNode(m_xBrain);
    // This threat sends the node into RouteAway with an away distance of 5.0625. Both differ from
    // a new node's values, so the node that reads them back must have got them from the record.
    ThreatAt(Tolva_Vector_3(1.4f, -0.8f, 0.0f));
    Holding(xNode);
    // The two ages differ, 4 s and 6 s, so a reader that mixed them up would be noticed.
    xNode.SetSettleTime(m_xWorld.fNow - 4.0f);
    xNode.SetStateChangeTime(m_xWorld.fNow - 6.0f);
    std::vector<unsigned char> const axState = Written(xNode);
    xNode.Deactivate();

    Node xBack(m_xBrain);
    ASSERT_TRUE(ReadInto(xBack, axState));
    // Times are written as ages, so the two records match byte for byte because fNow does not move
    // between the writes.
    EXPECT_EQ(Written(xBack), axState);
    EXPECT_EQ(xBack.GetBehaviourState(), Node::HoldAndFire);
    EXPECT_EQ(xBack.GetEvaluationState(), Node::RouteAway);
    EXPECT_EQ(xBack.GetThreatGuid(), kuPlayer);
    EXPECT_FLOAT_EQ(xBack.GetAwayDistanceSq(), 5.0625f);

    // From the end: behaviour, evaluation, guid (4 each), position 12, the
    // attractor record 33, three ages 12, ledge 1, away distance 4.
    std::size_t const uBehaviourAt = axState.size() - 74;
    // Version 12: no guid, no state-change or deadline ages, ledge or away distance.
    std::vector<unsigned char> axV12 = axState;
    // The version is the first 4 bytes of the record. Counting 74 bytes back from the end finds
    // the behaviour state: 12 for the two states and the guid, 12 for the position, 33, 12, 1 and
    // 4.
    unsigned int const uV12 = 12;
    std::memcpy(axV12.data(), &uV12, 4);
    // Takes 13 bytes off the end: the last two ages, the ledge flag and the away distance. The
    // first age, the settle time, stays.
    axV12.resize(axV12.size() - (4 + 4 + 1 + 4));
    // The guid follows the two 4-byte states, so it lies 8 to 12 bytes after the behaviour state.
    // That offset counts from the front and is still right after the end was cut.
    axV12.erase(axV12.begin() + static_cast<long>(uBehaviourAt + 8), axV12.begin() + static_cast<long>(uBehaviourAt + 12));
    Node xOld(m_xBrain);
    ASSERT_TRUE(ReadInto(xOld, axV12));
    EXPECT_EQ(xOld.GetThreatGuid(), Node::kuNoGuid) << "not held before version 18";
    EXPECT_EQ(xOld.GetEvaluationState(), Node::RouteAway);
    EXPECT_FLOAT_EQ(xOld.GetSettleTime(), m_xWorld.fNow - 4.0f);
    // The 6 s age is not in this version, so the state change counts as happening now. The settle
    // time, which is in it, still lies 4 s back.
    EXPECT_FLOAT_EQ(xOld.GetStateChangeTime(), m_xWorld.fNow);
    EXPECT_FLOAT_EQ(xOld.GetWeaponIdleDeadline(), m_xWorld.fNow);
    EXPECT_FLOAT_EQ(xOld.GetAwayDistanceSq(), 49.0f) << "the constructed value";

    struct Bad
    {
        char const* szWhat;
        std::vector<unsigned char> axBytes;
        bool bAnswer;
    };
    std::vector<unsigned char> axNewer = axState, axBadState = axState, axCut = axState;
    unsigned int const uNewer = 20;
    std::memcpy(axNewer.data(), &uNewer, 4);
    // The count is the first value past the valid states, so the check at the upper bound is the
    // one tested.
    int const iBad = Node::kiBehaviourCount;
    std::memcpy(axBadState.data() + uBehaviourAt, &iBad, 4);
    axCut.resize(axCut.size() - 2);
    Bad const kaxBad[] = {
        {"a newer version: ignored", axNewer, true},
        {"a behaviour state out of range", axBadState, false},
        {"cut short", axCut, false},
    };
    for (Bad const& rxBad : kaxBad)
    {
        SCOPED_TRACE(rxBad.szWhat);
        Node xFresh(m_xBrain);
        // A newer version is accepted without being applied, while a bad state or a cut record is
        // refused. In all three rows the node must look newly constructed.
        EXPECT_EQ(ReadInto(xFresh, rxBad.axBytes), rxBad.bAnswer);
        EXPECT_EQ(xFresh.GetBehaviourState(), Node::Assess) << "the constructed state is kept";
        EXPECT_EQ(xFresh.GetThreatGuid(), Node::kuNoGuid);
    }
}

std::vector<unsigned char> MetaBytes(float fValue)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    // Writes one literal by itself, which gives both its bytes and its length for putting records
    // together below.
    Kovo_MetaValue::MakeLiteral(fValue).WriteToChunkStream(xOut);
    return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

float ReadDistance(std::vector<unsigned char> const& axBytes, bool& rbOk, bool& rbAllRead)
{
    ZT_BehaviourParams_BTA_CloseCombat xRecord;
    Tolva_Chunk_Memory_Stream xIn(axBytes.data(), static_cast<unsigned int>(axBytes.size()));
    rbOk = xRecord.ReadFromChunkStream(xIn);
    rbAllRead = xIn.GetPosition() == axBytes.size();
    // A value that is not a float gives -1, which matches none of the expected distances, so the
    // comparison fails and no null pointer is read.
    float const* const pfValue = xRecord.m_xCoverMinThreatDistance.GetValue().GetValuePointer<float>();
    return pfValue ? *pfValue : -1.0f;
}

TEST_F(CloseCombatTest, TheRecordReadsTheDistanceFromEachVersionAndTheNodeTakesIt)
{
    ZT_BehaviourParams_BTA_CloseCombat xRecord;
    xRecord.m_xCoverMinThreatDistance = Kovo_MetaValue::MakeLiteral(12.0f);
    Tolva_Chunk_Memory_Stream xOut(256u);
    xRecord.WriteToChunkStream(xOut);
    std::vector<unsigned char> const axV2(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    std::vector<unsigned char> const axValue = MetaBytes(12.0f), axOther = MetaBytes(3.0f), axSecond = MetaBytes(9.0f);
    // The distance is the last thing in a version 2 record. Cutting off as many bytes as a lone
    // literal takes leaves the version and the base, which all the older records start with.
    std::vector<unsigned char> const axHead(axV2.begin(), axV2.end() - static_cast<long>(axValue.size()));
    auto const WithVersion = [](std::vector<unsigned char> axBytes, unsigned char ucVersion) {
        // The versions used, 0 to 3, fit in the first byte, so it alone is replaced. The bytes
        // come in by value, which leaves the caller's record unchanged.
        axBytes[0] = ucVersion;
        return axBytes;
    };
    std::vector<unsigned char> axV1 = WithVersion(axHead, 1);
    // Version 1 holds five values, here 3, 9, 3, 3 and 3. Only the second is the distance, so
    // reading any other would give 3 instead of 9.
    for (auto const* pax : {&axOther, &axSecond, &axOther, &axOther, &axOther})
        axV1.insert(axV1.end(), pax->begin(), pax->end());
    std::vector<unsigned char> axCutV1 = axV1;
    // The missing byte is in the fifth value, well after the distance. The read still fails and
    // the distance stays at its default of 25, not 9.
    axCutV1.resize(axCutV1.size() - 1);
    struct Case
    {
        char const* szWhat;
        std::vector<unsigned char> axBytes;
        bool bOk;
        float fDistance;
    };
    Case const kaxCases[] = {
        {"version 2 as written", axV2, true, 12.0f},
        {"version 1: the second of five", axV1, true, 9.0f},
        {"version 1 cut short", axCutV1, false, 25.0f},
        {"version 0: the base alone", WithVersion(axHead, 0), true, 25.0f},
        {"version 3: not read", WithVersion(axV2, 3), true, 25.0f},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        bool bOk = false, bAll = false;
        EXPECT_FLOAT_EQ(ReadDistance(rxCase.axBytes, bOk, bAll), rxCase.fDistance);
        EXPECT_EQ(bOk, rxCase.bOk);
        // Only rows that took a distance from the bytes must have used them all up; rows left at
        // 25 are not checked for it.
        if (rxCase.bOk && rxCase.fDistance != 25.0f)
        {
            EXPECT_TRUE(bAll);
        }
    }

    m_xWorld.axCoverSearches.clear();
    m_xWorld.xCover.bRegistered = m_xWorld.xCover.bAtCover = true;
    Node xNode(m_xBrain);
    // The parameters are handed over before Holding activates the node, so the distance of 12 m is
    // in place when the cover search is made.
    xNode.HandleParams(&xRecord);
    Holding(xNode);
    EXPECT_FLOAT_EQ(xNode.GetCoverMinThreatDistance(), 12.0f);
    // As in the cover test above, passing the weapon's idle deadline at cover without sight starts
    // one search. It now carries 12 squared, 144, in place of the constructed 56.25.
    m_xWorld.fNow += 2.5f;
    xNode.Update(0.1f);
    ASSERT_EQ(m_xWorld.axCoverSearches.size(), 1u);
    EXPECT_FLOAT_EQ(m_xWorld.axCoverSearches[0].fMinThreatDistanceSq, 144.0f);
    xNode.Deactivate();
}
} // namespace
} // namespace zt_close_combat_test
