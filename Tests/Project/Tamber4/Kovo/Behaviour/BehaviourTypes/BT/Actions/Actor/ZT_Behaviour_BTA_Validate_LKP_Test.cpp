/*
 * Steps the Validate_LKP action through its states with a fake world whose fields are the answers
 * and whose counters and lists are the requests. The squad data decides the role: the owner's guid
 * as validator walks to the LKP, as commander it signals first, and otherwise it looks for a point
 * that covers the LKP. Each test sets the world, activates a node, lets one update leave Prepare,
 * then changes fields between updates to stand for movement, stance or squad progress. World,
 * hands and lock space outlive a single node, so loops reset what they compare. The closing tests
 * check saved bytes, record versions and the factories.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Validate_LKP.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_Validate_LKP.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_Functors.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_ValidateLKP_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_WeaponHandsFake.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace zt_validate_lkp_test
{
namespace
{
using Node = ZT_Behaviour_BTA_Validate_LKP;
using zt_weaponhands_test::FakeHands;
using zt_weaponhands_test::ReadInto;
using zt_weaponhands_test::RecordOf;
using zt_weaponhands_test::WithVersion;
// Matches the guid that Owner reports. Putting it in the squad's validator or commander place
// gives the node under test that role, and kuMate in the validator place makes somebody else the
// validator.
constexpr unsigned int kuMe = 8500;
constexpr unsigned int kuMate = 8501;
constexpr unsigned int kuLKPWaypoint = 40;

// A recording world: every answer is a field, every request is kept.
struct World : ZT_ValidateLKP_Neighbours
{
    // In order: validation running, the validator's guid, the commander's guid, and whether a
    // command is pending. By default the node is therefore a validator with no command to wait
    // for, and it walks as soon as Prepare lets it.
    Squad xSquad{true, kuMe, kuNoGuid, false};
    Threat xThreat{true, 1.0f, false};
    Actor xActor;
    Movement xMove;
    Tolva_Vector_3 xThreatAt{0.0f, 0.0f, 30.0f};
    bool bSees = false, bAware = false, bAllReady = false;
    float fGrenadeTimer = 0.0f;
    // With 2 the node goes on waiting for the search. The movement's iSearchStatus uses the same
    // 2, while the tests set 1 for a path found and 0 for a failed search.
    int iFindResult = 2;
    std::vector<PathPoint> axPath;
    std::set<unsigned int> xSeeing;            // waypoints that see the LKP's
    std::map<float, unsigned int> xWaypointAtZ; // nearest waypoint by z
    unsigned int uReady = 0, uUnreachable = 0, uCommandsSent = 0, uValidating = kuNoGuid, uLiveFunctors = 0;
    std::vector<int> aiDressings;
    std::vector<bool> abAiming;                 // start requests: relaxed or not
    std::vector<float> afSpeeds;
    std::vector<Tolva_Vector_3> axPathTargets;

    void GetSquad(Kovo_Project_Brain const&, Squad& rxOut) const override { rxOut = xSquad; }
    void RegisterReady(Kovo_Project_Brain&) override { ++uReady; }
    bool AreAllReady(Kovo_Project_Brain const&) const override { return bAllReady; }
    void SetCommandSent(Kovo_Project_Brain&) override { ++uCommandsSent; }
    void GetThreat(Kovo_Project_Brain const&, Threat& rxOut) const override { rxOut = xThreat; }
    void SetThreatUnreachable(Kovo_Project_Brain&) override { ++uUnreachable; }
    void SetValidatingActor(Kovo_Project_Brain&, unsigned int uGuid) override { uValidating = uGuid; }
    Tolva_Vector_3 GetBestThreatPosition(Kovo_Project_Brain&) const override { return xThreatAt; }
    bool IsAwareOfAnyThreat(Kovo_Project_Brain const&) const override { return bAware; }
    bool CanSeeAnyThreat(Kovo_Project_Brain const&) const override { return bSees; }
    void GetActor(Kovo_Project_Brain const&, Actor& rxOut) const override { rxOut = xActor; }
    bool GetActorPosition(unsigned int, Tolva_Vector_3& rxOut) const override
    {
        // Every guid is placed at the same spot and the lookup never fails.
        rxOut = Tolva_Vector_3(5.0f, 0.0f, 0.0f);
        return true;
    }
    void PlayDressing(Kovo_Project_Brain&, int iAnimation, float) override { aiDressings.push_back(iAnimation); }
    bool MayThrowGrenade(Kovo_Project_Brain const&) const override { return false; }
    // Answers the field as it stands and nothing here counts it down, so a test ends the wait by
    // setting it to zero.
    float GetGrenadeTimer() const override { return fGrenadeTimer; }
    void StartAiming(Kovo_Project_Brain&, bool bRelaxed) override { abAiming.push_back(bRelaxed); }
    void StopAiming(Kovo_Project_Brain&) override {}
    void StopFiring(Kovo_Project_Brain&, bool) override {}
    void ResetCoverPeek(Kovo_Project_Brain&) override {}
    // Takes no locks, so the lock counts checked in the tests are not raised by search points.
    void LockNearbySearchPoints(Kovo_Project_Brain&) override {}
    void GetMovement(Kovo_Project_Brain const&, Movement& rxOut) const override { rxOut = xMove; }
    void StopPathWork(Kovo_Project_Brain&) override {}
    void SetArrivalRange(Kovo_Project_Brain&, float) override {}
    int FindPath(Kovo_Project_Brain&, Tolva_Navigation::SearchFunctor*, Tolva_Navigation::PathRefineFunctor* pxRefine) override
    {
        // The target is read from the refine functor, not the search functor. The cast is
        // unchecked and relies on the node passing the noisy refine functor that CreateFunctor
        // made for it.
        axPathTargets.push_back(static_cast<Tolva_Navigation::ZT_NoisyRefineFunctor*>(pxRefine)->m_xReferencePosition);
        xMove.bFinished = false;  // a new search clears the arrival
        return iFindResult;
    }
    void SetSpeed(Kovo_Project_Brain&, float fFraction) override { afSpeeds.push_back(fFraction); }
    void StartTraversal(Kovo_Project_Brain&, Tolva_Vector_3 const&) override { xMove.bTraversing = true; }
    void GetPathPoints(Kovo_Project_Brain const&, std::vector<PathPoint>& raxOut) const override { raxOut = axPath; }
    Tolva_Navigation::NavigationFunctor* CreateFunctor(Kovo_Project_Brain&, int iKind) override
    {
        // Counted up here and down in DestroyFunctor, so zero means that the node has returned
        // each functor it asked for. The count is unsigned, so one return too many would wrap to a
        // huge value and fail the same check.
        ++uLiveFunctors;
        if (iKind == Tolva_Navigation::ZT_NoisyRefineFunctor::kiKind)
            return new Tolva_Navigation::ZT_NoisyRefineFunctor();
        return new Tolva_Navigation::ZT_Noisy_FromToPathFindFunctor();
    }
    void DestroyFunctor(Kovo_Project_Brain&, Tolva_Navigation::NavigationFunctor* pxFunctor) override
    {
        --uLiveFunctors;
        delete pxFunctor;
    }
    unsigned int GetNearestWaypoint(Kovo_Project_Brain const&, Tolva_Vector_3 const& rxAt, bool) const override
    {
        // Looks up z alone and by exact float value; x and y play no part. With the set-up entry,
        // any point at z 30 gives waypoint 40, while z -5 has no entry and gives kuNoWaypoint.
        auto const it = xWaypointAtZ.find(rxAt.z);
        return it == xWaypointAtZ.end() ? kuNoWaypoint : it->second;
    }
    bool WaypointSees(unsigned int uWaypoint, unsigned int uOther) const override
    {
        // Sight is one-way: the candidate waypoint comes first and the LKP's second. Any other
        // second waypoint gives false, so swapped arguments would find no covering point.
        return uOther == kuLKPWaypoint && xSeeing.count(uWaypoint) != 0;
    }
};

struct Owner : Kovo_Brain_OwnerInterface
{
    unsigned int GetOwnerGuid() const override { return kuMe; }
};

struct Brain : Kovo_Project_Brain
{
    // The base constructor takes the owner's address before any member of this struct is
    // constructed. A static owner already exists by then and also outlives each brain.
    Brain() : Kovo_Project_Brain(&s_xOwner) {}
    static inline Owner s_xOwner;
};

class ValidateLKPTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The lock space is global and survives a test, so it is emptied on both sides. A lock
        // left by an earlier test would otherwise upset the counts checked here.
        ZT_LockSpace::Reset();
        m_xWorld.xMove.bExists = true;
        m_xWorld.xMove.iSearchStatus = 2;
        m_xWorld.xActor.bClient = true;
        // Ties the threat's starting z to the LKP's waypoint. A test that moves the threat to
        // another z gets no waypoint for it unless it adds an entry.
        m_xWorld.xWaypointAtZ[m_xWorld.xThreatAt.z] = kuLKPWaypoint;
        ZT_ValidateLKP_Neighbours::Install(&m_xWorld);
    }
    void TearDown() override
    {
        ZT_ValidateLKP_Neighbours::Install(nullptr);
        ZT_LockSpace::Reset();
    }
    // Activated and through Prepare (the actor stands still with its weapon idle).
    void Prepared(Node& rxNode)
    {
        // An ASSERT that fails here returns from this helper only, not from the test. Callers
        // therefore assert the state they need after calling it.
        ASSERT_TRUE(rxNode.Activate());
        ASSERT_EQ(rxNode.GetState(), Node::Prepare);
        rxNode.Update(0.1f);
    }

    World m_xWorld;
    FakeHands m_xHands;
    Brain m_xBrain;
};

TEST_F(ValidateLKPTest, ActivationNeedsTheSquadValidationAndASeenThreat)
{
    struct Case
    {
        char const* szWhat;
        bool bValidation;
        bool bRecord;
        float fLevel;
        unsigned int uValidator;
        bool bFails;
        bool bLock;
    };
    // Each failing row breaks one condition and keeps the others good, so the cause is clear.
    // Level 0 fails where 0.5 passes. The last two rows differ only in the validator's guid, which
    // decides whether a lock is taken.
    constexpr Case kaxCases[] = {
        {"no squad validation", false, true, 1.0f, kuMe, true, false},
        {"no vision record", true, false, 1.0f, kuMe, true, false},
        {"vision level 0", true, true, 0.0f, kuMe, true, false},
        {"the validator", true, true, 0.5f, kuMe, false, true},
        {"a supporter", true, true, 0.5f, kuMate, false, false},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        ZT_LockSpace::Reset();
        m_xWorld.xSquad = World::Squad{rxCase.bValidation, rxCase.uValidator, World::kuNoGuid, false};
        m_xWorld.xThreat = World::Threat{rxCase.bRecord, rxCase.fLevel, false};
        Node xNode(m_xBrain);
        xNode.Activate();
        EXPECT_EQ(xNode.IsFinished(), rxCase.bFails);
        EXPECT_EQ(xNode.HasFailed(), rxCase.bFails);
        if (!rxCase.bFails)
        {
            EXPECT_EQ(xNode.GetState(), Node::Prepare);
            EXPECT_EQ(xNode.GetLKP(), m_xWorld.xThreatAt);
        }
        // A lock id of 0 means that the node holds nothing.
        EXPECT_EQ(xNode.GetLockID() != 0, rxCase.bLock) << "only the validator holds the LKP";
        xNode.Deactivate();
        EXPECT_EQ(ZT_LockSpace::GetNumLocks(), 0u) << "deactivation lets the lock go";
    }
}

TEST_F(ValidateLKPTest, PrepareSendsEachRoleOnItsWayOnceStillWithTheWeaponIdle)
{
    struct Case
    {
        char const* szWhat;
        unsigned int uValidator;
        unsigned int uCommander;
        bool bPending;
        bool bIdle;
        float fSpeed;
        int iState;
    };
    // A pending command sends the commander to signal but keeps the validator in Prepare, as rows
    // one and three show. The last two rows would start walking if they were still and idle: a
    // speed of 0.01 is enough to hold the node back, and so is a busy weapon.
    constexpr Case kaxCases[] = {
        {"the commander signals", kuMate, kuMe, true, true, 0.0f, Node::SignalValidator},
        {"the validator walks", kuMe, World::kuNoGuid, false, true, 0.0f, Node::MoveToLKP},
        {"the validator waits for the command", kuMe, kuMate, true, true, 0.0f, Node::Prepare},
        {"a supporter looks for a support point", kuMate, World::kuNoGuid, false, true, 0.0f, Node::FindSupportPosition},
        {"still moving", kuMe, World::kuNoGuid, false, true, 0.01f, Node::Prepare},
        {"the weapon busy", kuMe, World::kuNoGuid, false, false, 0.0f, Node::Prepare},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        m_xWorld.xSquad = World::Squad{true, rxCase.uValidator, rxCase.uCommander, rxCase.bPending};
        m_xHands.m_bIdle = rxCase.bIdle;
        m_xWorld.xActor.xVelocity = Tolva_Vector_3(rxCase.fSpeed, 0.0f, 0.0f);
        // The world and the hands are shared by all rows. Without clearing, the exact comparisons
        // below would also see what earlier rows recorded.
        m_xWorld.aiDressings.clear();
        m_xHands.m_auBarks.clear();
        Node xNode(m_xBrain);
        Prepared(xNode);
        EXPECT_EQ(xNode.GetState(), rxCase.iState);
        if (rxCase.iState == Node::SignalValidator)
        {
            EXPECT_EQ(m_xWorld.aiDressings, std::vector<int>{4});
            EXPECT_EQ(m_xHands.m_auBarks, std::vector<unsigned int>{4u});
        }
        xNode.Deactivate();
    }
}

TEST_F(ValidateLKPTest, AValidatorTooNearTheLKPGetsNoPathAndGivesUp)
{
    struct Case
    {
        float fOffset;
        bool bGivesUp;
    };
    // Squared distances 0.49 and 0.64 on either side of the 0.5 limit.
    constexpr Case kaxCases[] = {{0.7f, true}, {0.8f, false}};
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.fOffset);
        m_xWorld.uUnreachable = 0;
        m_xWorld.axPathTargets.clear();
        // The offset lies along x, so it is the whole distance, and z stays at 30 where the
        // waypoint lookup still answers.
        m_xWorld.xActor.xPosition = m_xWorld.xThreatAt + Tolva_Vector_3(rxCase.fOffset, 0.0f, 0.0f);
        Node xNode(m_xBrain);
        Prepared(xNode);
        ASSERT_EQ(xNode.GetState(), Node::MoveToLKP);
        // The refusal is already known when the node enters MoveToLKP, but the state does not
        // change in that update. The next Update acts on PATH_FAILED and goes to WaitForSquad.
        EXPECT_EQ(xNode.GetPathStatus(), rxCase.bGivesUp ? Node::PATH_FAILED : Node::PATH_SEARCHING);
        EXPECT_EQ(m_xWorld.axPathTargets.empty(), rxCase.bGivesUp);
        xNode.Update(0.1f);
        EXPECT_EQ(xNode.GetState(), rxCase.bGivesUp ? Node::WaitForSquad : Node::MoveToLKP);
        EXPECT_EQ(m_xWorld.uUnreachable, rxCase.bGivesUp ? 1u : 0u) << "the threat is marked unreachable";
        EXPECT_FALSE(xNode.IsFinished()) << "giving up is no failure: the member waits for the squad";
        xNode.Deactivate();
        // Holds for both rows: the one at 0.8 is still searching when it is deactivated, so
        // Deactivate has to give its functors back.
        EXPECT_EQ(m_xWorld.uLiveFunctors, 0u);
    }
}

TEST_F(ValidateLKPTest, TheValidatorHurriesThenWalksTheLastTenMetresAndAFailedSearchOnTheWayGivesUp)
{
    Node xNode(m_xBrain);
    Prepared(xNode);
    ASSERT_EQ(xNode.GetState(), Node::MoveToLKP);
    ASSERT_TRUE(xNode.HasNavFunctors());
    m_xWorld.xMove.bFinished = false;
    // Status 1 reports the path as found. The node then starts the traversal, picks its speed from
    // the 30 m length and has no more use for the functors.
    m_xWorld.xMove.iSearchStatus = 1;
    m_xWorld.xMove.fPathLength = 30.0f;
    xNode.Update(0.1f);
    EXPECT_EQ(xNode.GetPathStatus(), Node::PATH_TRAVERSING);
    EXPECT_EQ(m_xWorld.afSpeeds, std::vector<float>{0.5f}) << "a path of 25 m or more starts at half speed";
    EXPECT_EQ(m_xWorld.uValidating, kuMe);
    EXPECT_EQ(m_xWorld.uLiveFunctors, 0u) << "the functors went back once the path was found";

    struct Case
    {
        float fWanted;
        float fRemaining;
        bool bWalking;
        float fSpeed;  // -1: no speed request
        bool bAims;
    };
    // The rows run in order on one node. At 12 m half speed is requested again; at exactly 10 m
    // the request drops to 0. At 8 m with 0 already wanted but the actor not yet walking, 0 is
    // asked for once more and there is no aiming. Once it walks, the speed is left alone and
    // aiming starts.
    constexpr Case kaxCases[] = {
        {0.5f, 12.0f, false, 0.5f, false},
        {0.5f, 10.0f, false, 0.0f, false},
        {0.0f, 8.0f, false, 0.0f, false},
        {0.0f, 8.0f, true, -1.0f, true},
    };
    for (Case const& rxCase : kaxCases)
    {
        m_xWorld.afSpeeds.clear();
        m_xWorld.abAiming.clear();
        m_xWorld.xMove.fWantedSpeed = rxCase.fWanted;
        m_xWorld.xMove.fPathRemaining = rxCase.fRemaining;
        m_xWorld.xActor.bWalking = rxCase.bWalking;
        // Speed and aiming on the way are handled in ThreadedUpdate, while search results and
        // arrival are handled in Update.
        xNode.ThreadedUpdate(0.1f);
        EXPECT_EQ(m_xWorld.afSpeeds, rxCase.fSpeed < 0.0f ? std::vector<float>{} : std::vector<float>{rxCase.fSpeed}) << rxCase.fRemaining;
        EXPECT_EQ(m_xWorld.abAiming.size(), rxCase.bAims ? 1u : 0u);
    }

    // A path search of the movement's own that fails is no arrival.
    Node xOther(m_xBrain);
    // Drops the speeds, distances and traversal flag left by the first node. This also discards
    // the bExists that SetUp set, so it is set again.
    m_xWorld.xMove = World::Movement();
    m_xWorld.xMove.bExists = true;
    Prepared(xOther);
    ASSERT_EQ(xOther.GetState(), Node::MoveToLKP);
    m_xWorld.xMove.bFinished = false;
    m_xWorld.xMove.iSearchStatus = 0;
    m_xWorld.uUnreachable = 0;
    xOther.Update(0.1f);
    EXPECT_EQ(xOther.GetState(), Node::WaitForSquad);
    EXPECT_EQ(m_xWorld.uUnreachable, 1u);
    xNode.Deactivate();
    xOther.Deactivate();
}

TEST_F(ValidateLKPTest, AtTheLKPTheValidatorStandsUpSearchesAndReportsReady)
{
    Node xNode(m_xBrain);
    Prepared(xNode);
    ASSERT_EQ(xNode.GetState(), Node::MoveToLKP);
    // Set only after Prepared, because starting the path search clears the flag in FindPath. Set
    // earlier, the arrival would be lost.
    m_xWorld.xMove.bFinished = true;
    xNode.Update(0.1f);
    ASSERT_EQ(xNode.GetState(), Node::ArriveAtLKP);
    EXPECT_EQ(m_xWorld.aiDressings, std::vector<int>{33});
    struct Step
    {
        int iStance;
        bool bSearchStance;
        bool bAllReady;
        int iState;
    };
    // Standing up needs both stance 2 and the search stance: row one lacks the first, row two the
    // second. Row three enters the search, row four stays because the others are not ready, and
    // row five ends it.
    constexpr Step kaxSteps[] = {
        {0, true, false, Node::ArriveAtLKP},   // crouching: stand up first
        {2, false, false, Node::ArriveAtLKP},  // the client layer not there yet
        {2, true, false, Node::SearchAtLKP},
        {2, true, false, Node::SearchAtLKP},   // ready, the others not: look round
        {2, true, true, Node::Finished},
    };
    // Baseline for the count, so that reports made before this loop do not matter.
    unsigned int const uReadyBefore = m_xWorld.uReady;
    for (Step const& rxStep : kaxSteps)
    {
        m_xWorld.xActor.iStance = rxStep.iStance;
        m_xWorld.xActor.bSearchStance = rxStep.bSearchStance;
        m_xWorld.bAllReady = rxStep.bAllReady;
        xNode.Update(0.1f);
        EXPECT_EQ(xNode.GetState(), rxStep.iState);
    }
    // Two reports come from five updates: those of rows four and five, which begin in SearchAtLKP.
    // Reporting is repeated on each such update rather than done once.
    EXPECT_EQ(m_xWorld.uReady, uReadyBefore + 2) << "reported from the search";
    // The exact list also shows that 18 is played once and not again while the search goes on.
    EXPECT_EQ(m_xWorld.aiDressings, (std::vector<int>{33, 18}));
    EXPECT_EQ(ZT_LockSpace::GetNumLocks(), 0u) << "the LKP's lock went with the walk";
    xNode.Deactivate();
}

TEST_F(ValidateLKPTest, TheCommanderSignalsWaitsForTheGrenadeTimerThenCoversFromWhereItStands)
{
    m_xWorld.xSquad = World::Squad{true, kuMate, kuMe, true};
    m_xWorld.xActor.xPosition = Tolva_Vector_3(0.0f, 0.0f, 2.0f);
    // Puts the commander, standing at z 2, on waypoint 7, which is then listed as seeing the
    // LKP's.
    m_xWorld.xWaypointAtZ[2.0f] = 7;
    m_xWorld.xSeeing.insert(7);
    m_xWorld.fGrenadeTimer = 2.0f;
    Node xNode(m_xBrain);
    Prepared(xNode);
    ASSERT_EQ(xNode.GetState(), Node::SignalValidator);
    xNode.Update(0.1f);
    // The command goes out while the grenade timer is still at 2, so the timer holds back the
    // commander's next state and not the signal itself.
    EXPECT_EQ(m_xWorld.uCommandsSent, 1u);
    EXPECT_EQ(xNode.GetState(), Node::SignalValidator) << "the grenade timer still runs";
    m_xWorld.fGrenadeTimer = 0.0f;
    xNode.Update(0.1f);
    EXPECT_EQ(xNode.GetState(), Node::CoverLKP) << "its own waypoint sees the LKP's";
    EXPECT_EQ(xNode.GetSupportWaypoint(), 7u);
    EXPECT_EQ(m_xWorld.abAiming, std::vector<bool>{false}) << "the commander aims in earnest";
    // No path was requested at all: a member whose own waypoint already sees the LKP's covers it
    // without moving.
    EXPECT_TRUE(m_xWorld.axPathTargets.empty());
    xNode.Deactivate();
}

TEST_F(ValidateLKPTest, ASupporterCoversFromTheFirstPointOfItsPathThatSeesTheLKPAndFinishesWhenAllAreReady)
{
    m_xWorld.xSquad = World::Squad{true, kuMate, World::kuNoGuid, false};
    m_xWorld.xActor.xPosition = Tolva_Vector_3(0.0f, 0.0f, -5.0f);
    // The actor's own z of -5 has no waypoint, so it cannot cover from where it stands. Along the
    // path, waypoint 3 at z 0 does not see the LKP's but 4 at z 10 does, so the search stops there
    // and never gets to 5.
    m_xWorld.axPath = {{Tolva_Vector_3(0.0f, 0.0f, 0.0f), 3}, {Tolva_Vector_3(0.0f, 0.0f, 10.0f), 4}, {Tolva_Vector_3(0.0f, 0.0f, 20.0f), 5}};
    m_xWorld.xSeeing = {4, 5};
    // Makes the nearest-waypoint lookup agree with the waypoint that the path gives for this
    // point.
    m_xWorld.xWaypointAtZ[10.0f] = 4;
    Node xNode(m_xBrain);
    Prepared(xNode);
    ASSERT_EQ(xNode.GetState(), Node::FindSupportPosition);
    ASSERT_EQ(m_xWorld.axPathTargets.size(), 1u) << "first the path to the LKP";
    m_xWorld.xMove.iSearchStatus = 1;
    xNode.Update(0.1f);
    EXPECT_EQ(xNode.GetState(), Node::MoveToSupportPosition);
    EXPECT_EQ(xNode.GetSupportPosition(), Tolva_Vector_3(0.0f, 0.0f, 10.0f));
    EXPECT_EQ(xNode.GetSupportWaypoint(), 4u);
    EXPECT_NE(xNode.GetLockID(), 0u) << "the support point is held";
    // A supporter searches twice: first towards the LKP, only to get points to test, and then to
    // the point it chose.
    ASSERT_EQ(m_xWorld.axPathTargets.size(), 2u);
    EXPECT_EQ(m_xWorld.axPathTargets[1], xNode.GetSupportPosition());
    m_xWorld.xMove.bFinished = true;
    xNode.Update(0.1f);
    EXPECT_EQ(xNode.GetState(), Node::CoverLKP);
    EXPECT_EQ(m_xWorld.abAiming, std::vector<bool>{true}) << "supporters aim relaxed";
    unsigned int const uReady = m_xWorld.uReady;
    xNode.Update(0.1f);
    EXPECT_EQ(m_xWorld.uReady, uReady + 1);
    // Being ready and being done are separate: the previous update only reported, and the node
    // leaves CoverLKP once the whole squad is ready.
    m_xWorld.bAllReady = true;
    xNode.Update(0.1f);
    EXPECT_EQ(xNode.GetState(), Node::Finished);
    EXPECT_EQ(m_xHands.m_auBarks, std::vector<unsigned int>{15u});
    // Finished is a passing state. One more update moves the node to WaitForSquad, and the action
    // itself stays unfinished.
    xNode.Update(0.1f);
    EXPECT_EQ(xNode.GetState(), Node::WaitForSquad);
    EXPECT_FALSE(xNode.IsFinished()) << "the squad ends it";
    xNode.Deactivate();
    EXPECT_EQ(ZT_LockSpace::GetNumLocks(), 0u);
}

TEST_F(ValidateLKPTest, SeeingTheThreatEndsTheActionUnlessItMovedLessThanAMetreWhileNobodyIsAware)
{
    struct Case
    {
        char const* szWhat;
        bool bSees;
        bool bAware;
        float fMoved;
        bool bFails;
    };
    // The threat starts at z 30. Seen at 30.9 it has moved less than a metre and the action goes
    // on; seen at 31 it ends, so the limit of 1 is exclusive. Awareness ends it with no movement
    // at all, while an unseen move of 5 m is ignored.
    constexpr Case kaxCases[] = {
        {"unseen, moved far", false, false, 5.0f, false},
        {"seen, moved 0.9 m", true, false, 0.9f, false},
        {"seen, moved 1 m", true, false, 1.0f, true},
        {"aware", true, true, 0.0f, true},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        m_xWorld.xSquad = World::Squad{true, kuMate, World::kuNoGuid, true};  // waits in Prepare
        // Position and sight are restored before Activate, because activation records the LKP from
        // which the later move is measured. Otherwise the previous row's shift would carry over.
        m_xWorld.xThreatAt = Tolva_Vector_3(0.0f, 0.0f, 30.0f);
        m_xWorld.bSees = m_xWorld.bAware = false;
        Node xNode(m_xBrain);
        ASSERT_TRUE(xNode.Activate());
        m_xWorld.bSees = rxCase.bSees;
        m_xWorld.bAware = rxCase.bAware;
        m_xWorld.xThreatAt.z += rxCase.fMoved;
        m_xWorld.xMove.bFinished = false;
        // Ending takes two stages: the termination is requested at once, but the action finishes
        // as failed only in an update where the movement can be cut.
        m_xWorld.xMove.bCanTerminate = false;
        xNode.Update(0.1f);
        EXPECT_EQ(xNode.IsTerminationRequested(), rxCase.bFails);
        EXPECT_FALSE(xNode.IsFinished()) << "the movement cannot be cut yet";
        m_xWorld.xMove.bCanTerminate = true;
        xNode.Update(0.1f);
        EXPECT_EQ(xNode.IsFinished() && xNode.HasFailed(), rxCase.bFails);
        if (rxCase.bSees && !rxCase.bFails)
        {
            EXPECT_EQ(xNode.GetLKP(), m_xWorld.xThreatAt) << "the LKP follows a small move";
        }
        xNode.Deactivate();
    }
}

TEST_F(ValidateLKPTest, SavedStateRoundTripsAndOlderNewerAndBadRecordsReadAsTheirVersionsSay)
{
    m_xWorld.xActor.xPosition = Tolva_Vector_3(0.0f, 0.0f, -5.0f);
    Node xNode(m_xBrain);
    Prepared(xNode);
    std::vector<unsigned char> const aucState = RecordOf(xNode);
    Node xCopy(m_xBrain);
    ASSERT_TRUE(ReadInto(xCopy, aucState));
    // Comparing the bytes of a second write covers all saved fields, including those without a
    // getter.
    EXPECT_EQ(RecordOf(xCopy), aucState);
    EXPECT_EQ(xCopy.GetState(), Node::MoveToLKP);
    EXPECT_EQ(xCopy.GetLockID(), xNode.GetLockID());
    EXPECT_FALSE(xCopy.HasNavFunctors()) << "functors are never saved";

    // After the base: 2 words, 3 vectors, 2 words, a flag, a word, a float,
    // 2 flags = 63 bytes.
    std::size_t const uBase = aucState.size() - 63;
    std::vector<unsigned char> const aucHead(aucState.begin(), aucState.begin() + static_cast<std::ptrdiff_t>(uBase));
    std::vector<unsigned char> const aucFields(aucState.begin() + static_cast<std::ptrdiff_t>(uBase), aucState.end());
    // Version 3: no lock id; 13 obsolete bytes, then two words.
    std::vector<unsigned char> aucOld = WithVersion(aucHead, 3);
    // The first 48 bytes are two words (8), three vectors (36) and one word (4). Bytes 48 to 51
    // hold the lock id and are skipped; 52 to 60 are the flag, the word and the float. The last
    // two flags are left out as well.
    aucOld.insert(aucOld.end(), aucFields.begin(), aucFields.begin() + 48);
    aucOld.insert(aucOld.end(), aucFields.begin() + 52, aucFields.begin() + 61);
    // 13 obsolete bytes plus two words of 4 make 21. They are filled with ones, so a reader that
    // took them for the lock id or a flag would show up as non-zero in the checks below.
    aucOld.insert(aucOld.end(), 21, static_cast<unsigned char>(1));
    Node xOld(m_xBrain);
    unsigned int uRead = 0;
    ASSERT_TRUE(ReadInto(xOld, aucOld, &uRead));
    EXPECT_EQ(uRead, aucOld.size()) << "the obsolete 13 bytes and the two words are passed over";
    EXPECT_EQ(xOld.GetState(), Node::MoveToLKP);
    EXPECT_EQ(xOld.GetLKP(), xNode.GetLKP());
    EXPECT_EQ(xOld.GetLockID(), 0u);
    EXPECT_FALSE(xOld.IsGrenadeInProgress());
    EXPECT_FALSE(xOld.IsTerminationRequested());

    Node xBase(m_xBrain);
    ASSERT_TRUE(ReadInto(xBase, WithVersion(aucHead, 0), &uRead));
    EXPECT_EQ(uRead, aucHead.size()) << "version 0: the base alone";
    ASSERT_TRUE(ReadInto(xBase, WithVersion(aucState, 8), &uRead));
    EXPECT_EQ(uRead, 4u) << "a newer version: nothing after its word";

    std::vector<unsigned char> aucBad = aucState;
    // Spoils the first field after the base while the length stays right, so the record is refused
    // for its content. The other bad record has good content but lacks its last byte.
    aucBad[uBase] = 11;
    std::vector<unsigned char> const aucBadState = aucBad;
    std::vector<unsigned char> const aucCut(aucState.begin(), aucState.end() - 1);
    for (std::vector<unsigned char> const* paucBad : {&aucBadState, &aucCut})
    {
        Node xKept(m_xBrain);
        EXPECT_FALSE(ReadInto(xKept, *paucBad));
        // The record carries MoveToLKP, and in the cut one that field is intact. Still finding
        // WaitForSquad shows that the state is not taken over from a record that fails later on.
        EXPECT_EQ(xKept.GetState(), Node::WaitForSquad) << "the constructed state is kept";
        EXPECT_EQ(xKept.GetSupportWaypoint(), Node::kuNoWaypoint);
    }
    xNode.Deactivate();
}

TEST_F(ValidateLKPTest, TheRecordReadsVersionsZeroAndOneAndTheFactoriesMakeRecordAndNode)
{
    ZT_BehaviourParams_BTA_Validate_LKP const xRecord;
    Tolva_Chunk_Memory_Stream xOut(64u);
    xRecord.WriteToChunkStream(xOut);
    auto const* const pucBytes = static_cast<unsigned char const*>(xOut.GetBuffer());
    std::vector<unsigned char> const aucRecord(pucBytes, pucBytes + xOut.GetPosition());
    // Returns whether the read succeeded and gives the stream position through ruRead, since a
    // newer version also succeeds and differs only in how far it reads.
    auto const Read = [](std::vector<unsigned char> const& aucBytes, unsigned int& ruRead) {
        ZT_BehaviourParams_BTA_Validate_LKP xBack;
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucBytes.data()), static_cast<unsigned int>(aucBytes.size()));
        bool const bRead = xBack.ReadFromChunkStream(xIn);
        ruRead = xIn.GetPosition();
        return bRead;
    };
    unsigned int uRead = 0;
    for (unsigned int uVersion : {0u, 1u})
    {
        EXPECT_TRUE(Read(WithVersion(aucRecord, uVersion), uRead)) << uVersion;
        EXPECT_EQ(uRead, aucRecord.size()) << "the base record follows";
    }
    EXPECT_TRUE(Read(WithVersion(aucRecord, 2), uRead));
    EXPECT_EQ(uRead, 4u) << "a newer version: nothing more";
    EXPECT_FALSE(Read(std::vector<unsigned char>(aucRecord.begin(), aucRecord.end() - 1), uRead)) << "cut short";

    // Swapped: the given behaviour type sits in the record-type place, the
    // class constant is the behaviour type.
    Kovo_BehaviourParams* const pxRecord = ZT_BehaviourTypes::CreateParams(1045, 1046);
    ASSERT_NE(dynamic_cast<ZT_BehaviourParams_BTA_Validate_LKP*>(pxRecord), nullptr);
    EXPECT_EQ(pxRecord->GetTypeID(), 1046u);
    EXPECT_EQ(pxRecord->GetBehaviourTypeID(), 1045u);
    EXPECT_TRUE(pxRecord->IsBaseOrDerivativeOf(1045));
    // The factory's result belongs to the caller and is a raw pointer here, so it is deleted by
    // hand.
    delete pxRecord;
    EXPECT_EQ(ZT_BehaviourTypes::GetActorBehaviourSize(1045), sizeof(Node));
}
} // namespace
} // namespace zt_validate_lkp_test
