/*
 * Drives the location-defend behaviour and its survival form one update at a time against a fake
 * world whose answers are plain fields and whose requests are counted or listed. A test sets
 * fields, calls Activate, Update or ThreadedUpdate on a node, then compares the node's state with
 * what the world recorded. The fixture installs the world before a test and removes it afterwards,
 * resetting the node's static state both times because tuning and counters outlive a node. Table
 * tests reuse one world for several cases, so their loops clear the records and put back the clock
 * by hand. The last part feeds hand-built byte records to the reader and checks how the survival
 * form changes the base behaviour.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SurvivalLocationDefend.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_LocationDefend_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace zt_location_defend_test
{
namespace
{
using Node = ZT_Behaviour_BTA_LocationDefend;
using Survival = ZT_Behaviour_BTA_SurvivalLocationDefend;
constexpr unsigned int kuPlayer = 8260;
constexpr unsigned int kuEnemy = 8261;
constexpr unsigned int kuCover = 8262;

// Gives the brain an owner that is nothing but a guid. The same guid is the key of the soldier's
// own entry in World::xActors, so a test changes the soldier's health or animation through that
// map.
struct Owner : Kovo_Brain_OwnerInterface
{
    static constexpr unsigned int kuGuid = 8263;
    unsigned int GetOwnerGuid() const override { return kuGuid; }
};

// A recording world: every answer is a field, every request is kept.
struct World : ZT_LocationDefend_Neighbours
{
    // The clock behind GetTime. The step passed to Update does not move it, so a test that needs
    // time to pass for stored timestamps has to change this field itself.
    float fNow = 100.0f;
    unsigned int uBest = kuPlayer;
    Tolva_Vector_3 xBestAt{0.0f, 0.0f, 40.0f};
    // A guid that is absent reads as state 0, the same as an explicit 0. The player starts at 1,
    // so a node can activate without further setup.
    std::map<unsigned int, unsigned int> xLKP{{kuPlayer, 1}};
    // Indexed directly by the VisionTimer value, so the array needs an entry for every timer the
    // node asks about.
    bool abTimers[4] = {};
    bool bInCombat = false, bAware = false;
    std::map<unsigned int, Actor> xActors;
    bool bRecord = true;
    ThreatRecord xRecord;
    bool bSquad = false;
    Squad xSquad;
    // Both an answer and a result: RegisterCover and ResetCover write to it, so a cover taken in
    // one case is still there in the next unless the test assigns a new Cover.
    Cover xCover;
    bool bProtects = true;
    Movement xMove;
    Weapon xWeapon;
    // Keyed by the parameter alone. The type and the other id passed to GetTuning are ignored, and
    // a parameter without an entry gives back the caller's default.
    std::map<unsigned int, float> xTuning;
    bool bSurvivalBlueprint = false;
    std::vector<CoverSearch> axSearches;
    // What GetCoverResult answers at any time, whether or not a search was started. The tests use
    // a first value of 2 for a search still running, 1 for a point found and 0 for nothing found.
    CoverResult xResult;
    int iThreatRoute = -1;
    float fThreatRoute = 0.0f;
    unsigned int uRoutesToThreat = 0, uRoutesToCover = 0, uWhistles = 0, uFireStarts = 0;
    std::vector<unsigned int> auBarks, auRegistered;
    std::vector<int> aiDressings, aiPeekOuts, aiStances;
    std::vector<float> afWalkSpeeds;
    std::vector<bool> abMemberFinished;
    bool bAllFinished = false;
    // Lets one update change the owner's state halfway through, which shows whether the node reads
    // its actor again after the call.
    bool bPeekOutDresses = false;  // a peek out starts a dressing on the owner
    // Reads of the facts a DefendCover update keeps.
    mutable unsigned int uCoverReads = 0, uOwnReads = 0, uWeaponReads = 0, uLKPReads = 0;

    // Mutable because the getters that count themselves are const.
    unsigned int GetBestThreat(Kovo_Project_Brain const&) const override { return uBest; }
    Tolva_Vector_3 GetBestThreatPosition(Kovo_Project_Brain&) const override { return xBestAt; }
    unsigned int GetKnownLKPState(Kovo_Project_Brain const&, unsigned int uGuid) const override
    {
        ++uLKPReads;
        auto const it = xLKP.find(uGuid);
        return it == xLKP.end() ? 0u : it->second;
    }
    bool HasVisionTimer(Kovo_Project_Brain const&, VisionTimer eTimer) const override { return abTimers[eTimer]; }
    bool IsInCombat(Kovo_Project_Brain const&) const override { return bInCombat; }
    bool IsAwareOf(Kovo_Project_Brain const&, unsigned int, float) const override { return bAware; }
    float GetTime() const override { return fNow; }
    // The output is overwritten even when the actor is missing, in which case it holds a default
    // Actor and the return value is false. Only reads of the owner's guid are counted, so looking
    // up the threat does not disturb uOwnReads.
    bool GetActor(Kovo_Project_Brain const&, unsigned int uGuid, Actor& rxOut) const override
    {
        uOwnReads += uGuid == Owner::kuGuid ? 1 : 0;
        auto const it = xActors.find(uGuid);
        rxOut = it == xActors.end() ? Actor() : it->second;
        return it != xActors.end();
    }
    bool GetThreatRecord(Kovo_Project_Brain const&, unsigned int, ThreatRecord& rxOut) const override
    {
        rxOut = xRecord;
        return bRecord;
    }
    // Fills the output whether or not there is a squad; the return value alone tells the node if
    // the soldier belongs to one.
    bool GetSquad(Kovo_Project_Brain const&, Squad& rxOut) const override
    {
        rxOut = xSquad;
        return bSquad;
    }
    void GetCover(Kovo_Project_Brain const&, Cover& rxOut) const override
    {
        ++uCoverReads;
        rxOut = xCover;
    }
    bool CoverProtectsFrom(Kovo_Project_Brain const&, unsigned int, Tolva_Vector_3 const&) const override { return bProtects; }
    void GetMovement(Kovo_Project_Brain const&, Movement& rxOut) const override { rxOut = xMove; }
    void GetWeapon(Kovo_Project_Brain const&, unsigned int, Weapon& rxOut) const override
    {
        ++uWeaponReads;
        rxOut = xWeapon;
    }
    float GetTuning(unsigned int, unsigned int, unsigned int uParam, float fDefault) const override
    {
        auto const it = xTuning.find(uParam);
        return it == xTuning.end() ? fDefault : it->second;
    }
    // Every type has tuning except the survival game mode, which has it only once
    // bSurvivalBlueprint is set. That makes the absent blueprint the default for the tests.
    bool HasTuning(unsigned int uType, unsigned int) const override { return uType != Survival::kuGameModeType || bSurvivalBlueprint; }
    bool ResumeCover(Kovo_Project_Brain&) override { return xCover.bRegistered; }
    // Changes the registration and the guid but leaves bAtCover as it was, so taking a point does
    // not by itself put the soldier there and the node still has to route and walk.
    void RegisterCover(Kovo_Project_Brain&, unsigned int uCover) override
    {
        auRegistered.push_back(uCover);
        xCover.bRegistered = true;
        xCover.uGuid = uCover;
    }
    void ResetCover(Kovo_Project_Brain&) override { xCover = Cover(); }
    // Reports success in every case. With bPeekOutDresses set it also starts a dressing on the
    // owner before returning, so the node's earlier copy of its own actor is out of date from here
    // on.
    bool PeekOut(Kovo_Project_Brain&, bool, int iState) override
    {
        aiPeekOuts.push_back(iState);
        if (bPeekOutDresses)
            xActors[Owner::kuGuid].bDressingPlaying = true;
        return true;
    }
    bool PeekIn(Kovo_Project_Brain&) override { return true; }
    bool UpdatePeekTime(Kovo_Project_Brain&, float) override { return false; }
    int SelectRandomPeekState(Kovo_Project_Brain&) override { return 1; }
    bool CheckPeekLock(Kovo_Project_Brain const&, bool) const override { return true; }
    void ExitCover(Kovo_Project_Brain&) override {}
    // Keeps the request and starts nothing. The outcome comes from xResult, so a test can set it
    // before or after the search begins.
    bool StartCoverSearch(Kovo_Project_Brain&, CoverSearch const& rxSearch) override
    {
        axSearches.push_back(rxSearch);
        return true;
    }
    void GetCoverResult(Kovo_Project_Brain const&, CoverResult& rxOut) const override { rxOut = xResult; }
    void StartRouteToCover(Kovo_Project_Brain&, unsigned int) override { ++uRoutesToCover; }
    void StartRouteToThreat(Kovo_Project_Brain&, Tolva_Vector_3 const&) override { ++uRoutesToThreat; }
    // The length is written even while the status is -1, so the status has to be looked at first.
    int GetThreatRoute(Kovo_Project_Brain const&, float& rfLength) const override
    {
        rfLength = fThreatRoute;
        return iThreatRoute;
    }
    void ResetSearches(Kovo_Project_Brain&) override {}
    void StopMovement(Kovo_Project_Brain&) override {}
    void StopWithAnimation(Kovo_Project_Brain&, Tolva_Vector_3 const&) override {}
    void SetWalk(Kovo_Project_Brain&, int, float, float fSpeed, bool, bool) override { afWalkSpeeds.push_back(fSpeed); }
    void SetStance(Kovo_Project_Brain&, int iStance) override { aiStances.push_back(iStance); }
    void SetLockFollowSuspended(Kovo_Project_Brain&) override {}
    bool StepTo(Kovo_Project_Brain&, Tolva_Vector_3 const&) override { return false; }
    void StartFiring(Kovo_Project_Brain&) override { ++uFireStarts; }
    void StopFiring(Kovo_Project_Brain&, bool) override {}
    void StartAiming(Kovo_Project_Brain&) override {}
    bool GetAimDirection(Kovo_Project_Brain&, unsigned int, Tolva_Vector_3&) const override { return false; }
    void PlayDressing(Kovo_Project_Brain&, int iAnimation, float) override { aiDressings.push_back(iAnimation); }
    void Bark(Kovo_Project_Brain&, unsigned int uCategory) override { auBarks.push_back(uCategory); }
    void RegisterWhistle(Kovo_Project_Brain&, unsigned int) override { ++uWhistles; }
    void SetMemberFinished(Kovo_Project_Brain&, bool bFinished) override { abMemberFinished.push_back(bFinished); }
    bool AreAllMembersFinished(Kovo_Project_Brain const&) const override { return bAllFinished; }
};

// The owner is a static member because the base constructor takes its address: a non-static member
// would not be constructed yet at that point. Brains share it, which does no harm as it holds no
// data.
struct Brain : Kovo_Project_Brain
{
    Brain() : Kovo_Project_Brain(&s_xOwner) {}
    static inline Owner s_xOwner;
};

class LocationDefendTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Statics may carry values from an earlier test, for instance the shared tuning that a
        // survival node overwrites on construction.
        Node::Test_Reset();
        // Indexing the map creates the owner's entry. The health of 100 is the level from which a
        // later drop is measured.
        m_xWorld.xActors[Owner::kuGuid].fHealth = 100.0f;
        m_xWorld.xActors[Owner::kuGuid].bClient = true;
        // A detected, validated threat. The de-escalation test sets the detection to 0 to have it
        // lost.
        m_xWorld.xRecord.fDetection = 1.0f;
        m_xWorld.xRecord.iValidation = 1;
        m_xWorld.xMove.bExists = true;
        ZT_LocationDefend_Neighbours::Install(&m_xWorld);
    }
    void TearDown() override
    {
        // The world is a member of the fixture and dies with it, so the installed pointer has to
        // be withdrawn first.
        ZT_LocationDefend_Neighbours::Install(nullptr);
        Node::Test_Reset();
    }
    // The actor at a registered cover point that protects.
    void AtCover()
    {
        // Three separate facts: a point is registered, which one it is, and that the soldier
        // stands at it. That it protects from the threat comes from bProtects, which starts true.
        m_xWorld.xCover.bRegistered = true;
        m_xWorld.xCover.uGuid = kuCover;
        m_xWorld.xCover.bAtCover = true;
    }
    // Activated at cover: DefendCover.
    void Defending(Node& rxNode)
    {
        // Cover must be set before Activate, since activation picks the first state from it;
        // without a registered point the node goes to ChooseCover instead. A failed ASSERT leaves
        // only this helper, and the calling test runs on.
        AtCover();
        ASSERT_TRUE(rxNode.Activate());
        ASSERT_EQ(rxNode.GetState(), Node::DefendCover);
    }

    World m_xWorld;
    Brain m_xBrain;
};

// Two ways in are told apart here. A known last position is enough alone, while state 0 needs both
// the VIP and an actor for the threat: the first two cases lack one of these and fail, the third
// has both and starts.
TEST_F(LocationDefendTest, ActivationNeedsAKnownThreatOrAnEscortedVIPThreatActor)
{
    struct Case
    {
        char const* szWhat;
        unsigned int uLKP;
        bool bVIP;
        bool bThreatActor;
        bool bFails;
    };
    constexpr Case kaxCases[] = {
        {"LKP state 0, no VIP", 0, false, true, true},
        {"LKP state 0, a VIP but no threat actor", 0, true, false, true},
        {"LKP state 0, a VIP and the threat actor", 0, true, true, false},
        {"a known LKP", 1, false, false, false},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        // kuPlayer is also uBest, so this is the state of the threat the node will pick.
        m_xWorld.xLKP[kuPlayer] = rxCase.uLKP;
        m_xWorld.bSquad = true;
        m_xWorld.xSquad.bHasVIP = rxCase.bVIP;
        // Removes the actor left by the previous case; indexing the map in the branch below
        // creates it again where the case wants one.
        m_xWorld.xActors.erase(kuPlayer);
        if (rxCase.bThreatActor)
            m_xWorld.xActors[kuPlayer].bPlayer = true;
        Node xNode(m_xBrain);
        // The return value is left aside on purpose of the check below, which reads the outcome
        // from the finished and failed flags.
        xNode.Activate();
        EXPECT_EQ(xNode.IsFinished(), rxCase.bFails);
        EXPECT_EQ(xNode.HasFailed(), rxCase.bFails);
        if (!rxCase.bFails)
        {
            EXPECT_EQ(xNode.GetState(), Node::ChooseCover) << "no cover yet";
        }
        xNode.Deactivate();
    }
}

// Predicts the draws from a copy of the shared generator, which pins their order as well as their
// ranges. With draws of 0.25 and 0.5 the time to move is 12 + 8 * 0.25 = 14 s and the inaction
// timer 1.5 s; swapped draws would give 16 s and 1.25 s.
TEST_F(LocationDefendTest, EnteringDefendCoverDrawsTimeToMoveFirstThenTheInactionTimer)
{
    // Kept to be put back at the end, so this test leaves the shared sequence where it found it.
    Tolva_RandomGenerator const xSaved = Tolva_Random::s_xSharedGenerator;
    // Must be taken before the node exists: a draw made in between would shift both predictions.
    Tolva_RandomGenerator xCopy = Tolva_Random::s_xSharedGenerator;
    float const fFirst = xCopy.GetUnitFloat();
    float const fSecond = xCopy.GetUnitFloat();
    Node xNode(m_xBrain);
    Defending(xNode);
    EXPECT_FLOAT_EQ(xNode.GetTimeToMove(), 12.0f + 8.0f * fFirst);
    EXPECT_FLOAT_EQ(xNode.GetInactionTimer(), 1.0f + fSecond);
    EXPECT_EQ(m_xWorld.auBarks, std::vector<unsigned int>{58u}) << "hiding out of combat, no squad";
    Tolva_Random::s_xSharedGenerator = xSaved;
}

// Splits the reaction in two. ThreadedUpdate may notice the drop from 100 to 80 and mark it, but
// the state change and the cover search have to wait for Update, because they call into the world.
TEST_F(LocationDefendTest, AHealthDropInDefendCoverLeavesForNewCoverOnTheNextMainUpdateNotOnTheWorker)
{
    m_xWorld.xResult = World::CoverResult{2};  // a search runs once started
    Node xNode(m_xBrain);
    Defending(xNode);
    // Rules out the other reason to move: with time left on this timer, the switch can only come
    // from the lost health.
    ASSERT_GT(xNode.GetTimeToMove(), 0.0f);
    m_xWorld.xActors[Owner::kuGuid].fHealth = 80.0f;
    xNode.ThreadedUpdate(0.1f);
    EXPECT_EQ(xNode.GetState(), Node::DefendCover) << "the worker only records the switch";
    EXPECT_TRUE(m_xWorld.axSearches.empty()) << "no cover search from the worker";
    EXPECT_TRUE(xNode.IsChooseCoverPending());
    xNode.Update(0.1f);
    EXPECT_EQ(xNode.GetState(), Node::ChooseCover);
    // Fatal, because the lines below index the first search.
    ASSERT_EQ(m_xWorld.axSearches.size(), 1u);
    // The radius is in metres while the two minimum distances are squared: 100 stands for 10 m
    // from the threat and 49 for 7 m from the present cover.
    EXPECT_FLOAT_EQ(m_xWorld.axSearches[0].fRadius, 75.0f);
    EXPECT_FLOAT_EQ(m_xWorld.axSearches[0].fMinThreatDistanceSq, 100.0f);
    EXPECT_FLOAT_EQ(m_xWorld.axSearches[0].fMinCoverDistanceSq, 49.0f) << "at cover: 7 m from it";
    EXPECT_EQ(xNode.GetCoverMoves(), 1u);
    // Health is still 80 here. A node that compared with the original 100 again would mark a
    // second switch, so the lower value must have become the new reference.
    xNode.ThreadedUpdate(0.1f);
    EXPECT_FALSE(xNode.IsChooseCoverPending()) << "the drop was taken once";
}

TEST_F(LocationDefendTest, APeekOutHappensOnlyWithinHalfASecondOfTheCoverReadyFlag)
{
    struct Case
    {
        float fAge;
        bool bPeeks;
    };
    constexpr Case kaxCases[] = {{0.0f, true}, {0.4f, true}, {0.6f, false}};
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.fAge);
        m_xWorld.aiPeekOuts.clear();
        // A peek out also needs this timer; the test after this one turns it off to suppress the
        // peek.
        m_xWorld.abTimers[World::kuAcquiring] = true;
        Node xNode(m_xBrain);
        Defending(xNode);
        m_xWorld.xActors[Owner::kuGuid].uAnimationFlags = Node::kuCoverReadyFlag;
        xNode.ThreadedUpdate(0.1f);
        // Cleared so that the main update has only the stored time to go by and cannot take the
        // flag as fresh.
        m_xWorld.xActors[Owner::kuGuid].uAnimationFlags = 0;
        // Moves the clock rather than the update step, as the age is a difference of two GetTime
        // values.
        m_xWorld.fNow += rxCase.fAge;
        xNode.Update(0.1f);
        EXPECT_EQ(m_xWorld.aiPeekOuts.size(), rxCase.bPeeks ? 1u : 0u);
        m_xWorld.fNow -= rxCase.fAge;
        xNode.Deactivate();
    }
}

// Without a peek the own actor and the cover are read once. A peek may change both, so each is
// read a second time after it, while the weapon and the last known position stay at one read
// either way.
TEST_F(LocationDefendTest, ADefendCoverUpdateReadsEachFactOnceAndAfreshAfterAPeekOut)
{
    // The world's peek out starts a dressing: the own actor read after it
    // must see it (a dressing holds the inaction timer).
    struct Case
    {
        bool bPeekOut;
        unsigned int uOwnReads, uCoverReads;
        bool bInactionCounts;
    };
    constexpr Case kaxCases[] = {{false, 1u, 1u, true}, {true, 2u, 2u, false}};
    m_xWorld.bPeekOutDresses = true;
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.bPeekOut);
        // PeekOut leaves this set in the world, and a dressing still playing would hold the
        // inaction timer in a case that expects it to count.
        m_xWorld.xActors[Owner::kuGuid].bDressingPlaying = false;
        m_xWorld.abTimers[World::kuAcquiring] = rxCase.bPeekOut;
        Node xNode(m_xBrain);
        Defending(xNode);
        // Opens the ready window in both cases, so the acquiring timer alone decides whether the
        // soldier peeks.
        xNode.SetLastCoverReadyTime(m_xWorld.fNow);
        float const fInaction = xNode.GetInactionTimer();
        // Activation reads the same facts, so the counters start from zero here to cover one
        // Update.
        m_xWorld.uCoverReads = m_xWorld.uOwnReads = m_xWorld.uWeaponReads = m_xWorld.uLKPReads = 0;
        xNode.Update(0.1f);
        EXPECT_EQ(xNode.GetState(), Node::DefendCover);
        EXPECT_EQ(m_xWorld.aiPeekOuts.size(), rxCase.bPeekOut ? 1u : 0u);
        EXPECT_EQ(m_xWorld.uOwnReads, rxCase.uOwnReads);
        EXPECT_EQ(m_xWorld.uCoverReads, rxCase.uCoverReads);
        EXPECT_EQ(m_xWorld.uWeaponReads, 1u);
        EXPECT_EQ(m_xWorld.uLKPReads, 1u);
        // Without a dressing the timer loses the step, for example 1.5 becomes 1.4. With one it
        // keeps its value, which can only happen if the node used the actor read after the peek.
        EXPECT_FLOAT_EQ(xNode.GetInactionTimer(), rxCase.bInactionCounts ? fInaction - 0.1f : fInaction);
        xNode.Deactivate();
        m_xWorld.aiPeekOuts.clear();
    }
}

// The first loop checks the move limit, which is stored squared: 25 * 25 = 625. A threat that
// moved 20 m gives 400 and the node stays put, 30 m gives 900 and a route is started. The second
// loop checks what the measured length leads to.
TEST_F(LocationDefendTest, AnOfficerMeasuresANewRouteOnlyOnceTheThreatMovedFarEnoughAndWhistlesOnlyFor35To100m)
{
    m_xWorld.xActors[Owner::kuGuid].iEnemyType = Node::kiOfficer;
    m_xWorld.xRecord.bRelocation = true;
    struct Move
    {
        float fMoved;
        bool bMeasures;
    };
    constexpr Move kaxMoves[] = {{20.0f, false}, {30.0f, true}};
    for (Move const& rxMove : kaxMoves)
    {
        SCOPED_TRACE(rxMove.fMoved);
        m_xWorld.uRoutesToThreat = 0;
        Node xNode(m_xBrain);
        EXPECT_FLOAT_EQ(xNode.GetOfficerRepositionDistanceSq(), 625.0f);
        Defending(xNode);
        // Places the remembered position behind the present one on the z axis. The threat stands
        // at z = 40, so the two cases remember z = 20 and z = 10.
        xNode.SetLastOfficerThreatPosition(m_xWorld.xBestAt - Tolva_Vector_3(0.0f, 0.0f, rxMove.fMoved));
        xNode.Update(0.1f);
        EXPECT_EQ(xNode.GetState() == Node::MeasureThreatRoute, rxMove.bMeasures);
        EXPECT_EQ(m_xWorld.uRoutesToThreat, rxMove.bMeasures ? 1u : 0u);
        xNode.Deactivate();
    }

    struct Route
    {
        float fLength;
        bool bWhistles;
    };
    // One length below the 35 to 100 m band, one inside it and one above. Outside the band the
    // officer goes back to defending without a whistle.
    constexpr Route kaxRoutes[] = {{30.0f, false}, {50.0f, true}, {110.0f, false}};
    m_xWorld.xRecord.uWhistler = 4444;  // one has whistled already: not the confirmed-level rule
    for (Route const& rxRoute : kaxRoutes)
    {
        SCOPED_TRACE(rxRoute.fLength);
        m_xWorld.aiDressings.clear();
        Node xNode(m_xBrain);
        Defending(xNode);
        // This update only starts the measurement. In the later cases a route result is already
        // present from the case before, and the node still ends the update in MeasureThreatRoute.
        xNode.Update(0.1f);
        ASSERT_EQ(xNode.GetState(), Node::MeasureThreatRoute);
        m_xWorld.iThreatRoute = 1;
        m_xWorld.fThreatRoute = rxRoute.fLength;
        xNode.Update(3.5f);
        EXPECT_EQ(xNode.GetState(), rxRoute.bWhistles ? Node::BlowWhistle : Node::DefendCover);
        EXPECT_EQ(m_xWorld.uWhistles, rxRoute.bWhistles ? 1u : 0u);
        m_xWorld.uWhistles = 0;
        xNode.Deactivate();
    }
}

// The last known state of 2 with zero detection makes the threat count as lost. The first update
// then enters Deescalate and the second decides on a finish time, at once for a soldier without a
// squad node or when all members report finished, and not at all while others defend.
TEST_F(LocationDefendTest, DeescalationTellsTheSquadAndWaitsForEveryMemberBeforeAFinishTime)
{
    m_xWorld.xLKP[kuPlayer] = 2;
    m_xWorld.xRecord.fDetection = 0.0f;
    struct Case
    {
        char const* szWhat;
        bool bSquadNode;
        bool bAllFinished;
        float fMin, fMax;  // finish time past now; negative: none
    };
    constexpr Case kaxCases[] = {
        {"no squad node: at once", false, false, 0.0f, 0.0f},
        {"a squad still defending", true, false, -1.0f, -1.0f},
        {"the whole squad finished: 0-8 s", true, true, 0.0f, 8.0f},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        m_xWorld.bSquad = rxCase.bSquadNode;
        m_xWorld.xSquad.bHasDefendNode = rxCase.bSquadNode;
        m_xWorld.bAllFinished = rxCase.bAllFinished;
        m_xWorld.abMemberFinished.clear();
        Node xNode(m_xBrain);
        Defending(xNode);
        xNode.Update(0.1f);
        ASSERT_EQ(xNode.GetState(), Node::Deescalate) << "back at cover with the threat lost";
        EXPECT_EQ(m_xWorld.aiDressings.back(), 30);
        xNode.Update(0.1f);
        // A finish time of 0 means that none was set. It must not be taken for a moment already
        // past, which the CanTerminate check below confirms.
        if (rxCase.fMin < 0.0f)
            EXPECT_EQ(xNode.GetFinishTime(), 0.0f);
        else
        {
            EXPECT_GE(xNode.GetFinishTime(), m_xWorld.fNow + rxCase.fMin);
            EXPECT_LE(xNode.GetFinishTime(), m_xWorld.fNow + rxCase.fMax);
        }
        // Two updates have run, so a squad member has reported twice: entering the state counts as
        // well as staying in it.
        std::vector<bool> const abReports = rxCase.bSquadNode ? std::vector<bool>{true, true} : std::vector<bool>{};
        EXPECT_EQ(m_xWorld.abMemberFinished, abReports)
            << "reported finished on each update";
        // Half a second past the longest delay of 8 s, so any finish time that was set has been
        // reached whatever was drawn.
        m_xWorld.fNow += 8.5f;
        EXPECT_EQ(xNode.CanTerminate(), rxCase.fMin >= 0.0f);
        m_xWorld.fNow -= 8.5f;
        xNode.Deactivate();
    }
}

// Activation starts the first search and the following update judges its result. A refused point
// leads to a second search within that same update, so the count goes to 2 while the state stays
// ChooseCover.
TEST_F(LocationDefendTest, CoverSelectionTakesAFreeUsablePointAndSearchesAgainPastOneLockedByAnother)
{
    struct Case
    {
        char const* szWhat;
        bool bOccupied, bLocked, bUsable;
        bool bTaken;
    };
    constexpr Case kaxCases[] = {
        {"free and usable", false, false, true, true},
        {"occupied", true, false, true, false},
        {"locked by another actor", false, true, true, false},
        {"not for the actor's side", false, false, false, false},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        // The accepted case registers its point in the world, and a node that starts with a
        // registered cover would skip the selection.
        m_xWorld.xCover = World::Cover();
        m_xWorld.axSearches.clear();
        m_xWorld.auRegistered.clear();
        // The values are the search status, the point's guid, then occupied, locked and usable. A
        // single one of the last three being wrong is enough to refuse the point.
        m_xWorld.xResult = World::CoverResult{1, kuCover, rxCase.bOccupied, rxCase.bLocked, rxCase.bUsable};
        Node xNode(m_xBrain);
        xNode.Activate();
        ASSERT_EQ(m_xWorld.axSearches.size(), 1u);
        xNode.Update(0.1f);
        EXPECT_EQ(m_xWorld.auRegistered, rxCase.bTaken ? std::vector<unsigned int>{kuCover} : std::vector<unsigned int>{});
        EXPECT_EQ(xNode.GetState(), rxCase.bTaken ? Node::RouteToCover : Node::ChooseCover);
        EXPECT_EQ(m_xWorld.axSearches.size(), rxCase.bTaken ? 1u : 2u);
        EXPECT_EQ(m_xWorld.uRoutesToCover, rxCase.bTaken ? 1u : 0u);
        m_xWorld.uRoutesToCover = 0;
        xNode.Deactivate();
    }
}

// A walk to cover under 3 m is made crouching at once; a longer one at
// speed 0.5 crouches after its first second; arriving in cover crouches.
TEST_F(LocationDefendTest, TheSoldierCrouchesAtOnceOnAShortWalkToCoverAfterASecondOfALongOneAndInCover)
{
    // The stance lists accumulate over the walk and 0 is the crouch. A path of 2.9 m crouches on
    // the first step and again after a second, hence two entries; 3.0 m already counts as long and
    // has its first entry only after the second.
    struct Case
    {
        float fPath;
        std::vector<int> aiAtStart;
        float fSpeed;
        std::vector<int> aiAfterHalfASecond, aiAfterASecond;
    };
    Case const kaxCases[] = {
        {2.9f, {0}, 0.0f, {0}, {0, 0}},
        {3.0f, {}, 0.5f, {}, {0}},
        {10.0f, {}, 0.5f, {}, {0}},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.fPath);
        m_xWorld.xCover = World::Cover();
        // The previous case left bFinished and a path status behind, which would end the new walk
        // before it began. The fresh Movement needs bExists set again.
        m_xWorld.xMove = World::Movement();
        m_xWorld.xMove.bExists = true;
        m_xWorld.xResult = World::CoverResult{1, kuCover, false, false, true};
        Node xNode(m_xBrain);
        xNode.Activate();
        // Takes the found point and starts the route; the path status is still unset, so the node
        // waits in RouteToCover.
        xNode.Update(0.1f);
        ASSERT_EQ(xNode.GetState(), Node::RouteToCover);
        // Drops the stances and speeds recorded on the way here, so the lists below hold the walk
        // alone.
        m_xWorld.aiStances.clear();
        m_xWorld.afWalkSpeeds.clear();
        m_xWorld.xMove.iPathStatus = 1;
        m_xWorld.xMove.fPathLength = rxCase.fPath;
        xNode.Update(0.1f);
        ASSERT_EQ(xNode.GetState(), Node::MoveToCover);
        EXPECT_EQ(m_xWorld.aiStances, rxCase.aiAtStart);
        EXPECT_EQ(m_xWorld.afWalkSpeeds, std::vector<float>{rxCase.fSpeed});
        xNode.Update(0.5f);
        EXPECT_EQ(m_xWorld.aiStances, rxCase.aiAfterHalfASecond);
        // Together with the 0.5 s before it the walk has lasted 1.1 s, just past the first second.
        xNode.Update(0.6f);
        EXPECT_EQ(m_xWorld.aiStances, rxCase.aiAfterASecond);
        m_xWorld.xMove.bFinished = true;
        xNode.Update(0.1f);
        ASSERT_EQ(xNode.GetState(), Node::DefendCover);
        // Arrival adds one more crouch to whatever the walk recorded, for short and long paths
        // alike.
        std::vector<int> aiInCover = rxCase.aiAfterASecond;
        aiInCover.push_back(0);
        EXPECT_EQ(m_xWorld.aiStances, aiInCover);
        xNode.Deactivate();
    }
}

// ---- The runtime record ----

std::vector<unsigned char> Written(Node const& rxNode)
{
    // Copies the bytes up to the write position, so the size of the result is the size of the
    // record and can be used to work out offsets.
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxNode.WriteToChunkStream(xOut);
    return {xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition()};
}

TEST_F(LocationDefendTest, TheStateRoundTripsAndOlderVersionsReadTheirOwnLayout)
{
    Node xNode(m_xBrain);
    Defending(xNode);
    xNode.SetLastOfficerThreatPosition({1.0f, 2.0f, 3.0f});
    xNode.SetLastCoverReadyTime(m_xWorld.fNow - 0.25f);
    std::vector<unsigned char> const aucNow = Written(xNode);
    Node xBack(m_xBrain);
    Tolva_Chunk_Memory_Stream xIn(aucNow.data(), static_cast<unsigned int>(aucNow.size()));
    ASSERT_TRUE(xBack.ReadFromChunkStream(xIn));
    EXPECT_EQ(xIn.GetPosition(), aucNow.size());
    // Writing the loaded node again and comparing bytes covers the fields that have no getter.
    EXPECT_EQ(Written(xBack), aucNow);
    EXPECT_EQ(xBack.GetState(), Node::DefendCover);

    // Base and version sizes: 4 version + base, then 4 state, 16 floats, 4 guid, 12 position (offset 36 after the base).
    unsigned int const uBase = static_cast<unsigned int>(aucNow.size()) - (4 + 16 + 4 + 12 + 1 + 4 + 4 + 1 + 1 + 12 + 4) - 4;
    // Takes its bytes by value, so the caller's record keeps its own version word.
    auto const Version = [&](unsigned int uVersion, std::vector<unsigned char> aucBytes) {
        std::memcpy(aucBytes.data(), &uVersion, 4);
        return aucBytes;
    };
    // The part the older layouts share with the current one: version, base, and 36 bytes of state,
    // floats, guid and position.
    std::vector<unsigned char> const aucHead(aucNow.begin(), aucNow.begin() + 4 + uBase + 36);
    // One flag byte and two four-byte integers, 9 bytes in all; the last integer is 1 in
    // little-endian order.
    unsigned char const aucAcquiredOfficerPeek[] = {0, 0, 0, 0, 0, 1, 0, 0, 0};
    // Version 7: a byte skipped after the position, no grenade flag, nothing after the peek state.
    std::vector<unsigned char> aucV7 = Version(7, aucHead);
    aucV7.push_back(0xEE);
    aucV7.insert(aucV7.end(), std::begin(aucAcquiredOfficerPeek), std::end(aucAcquiredOfficerPeek));
    // Version 9: the grenade flag and an officer position, no cover-protects flag.
    std::vector<unsigned char> aucV9 = Version(9, aucHead);
    aucV9.insert(aucV9.end(), std::begin(aucAcquiredOfficerPeek), std::end(aucAcquiredOfficerPeek));
    aucV9.push_back(0);
    float const afOfficer[3] = {5.0f, 6.0f, 7.0f};
    unsigned char aucOfficer[12];
    std::memcpy(aucOfficer, afOfficer, 12);
    aucV9.insert(aucV9.end(), std::begin(aucOfficer), std::end(aucOfficer));
    struct Case
    {
        char const* szWhat;
        std::vector<unsigned char> aucBytes;
        bool bOk;
        unsigned int uUsed;
        int iPeek;
    };
    std::vector<unsigned char> aucBadState = aucNow;
    int const iBad = 9;
    // The state is the first field after the version and the base.
    std::memcpy(&aucBadState[4 + uBase], &iBad, 4);
    // The accepted older records must be consumed to their last byte. Version 12 is newer than the
    // reader knows, so it succeeds after the 4-byte version word and leaves the rest alone.
    Case const axCases[] = {
        {"version 7", aucV7, true, static_cast<unsigned int>(aucV7.size()), 1},
        {"version 9", aucV9, true, static_cast<unsigned int>(aucV9.size()), 1},
        {"version 12: nothing after the word", Version(12, aucNow), true, 4, 0},
        {"a state outside the enumeration", aucBadState, false, 0, 0},
        {"cut short", std::vector<unsigned char>(aucNow.begin(), aucNow.end() - 2), false, 0, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Node xRead(m_xBrain);
        Tolva_Chunk_Memory_Stream xCaseIn(rxCase.aucBytes.data(), static_cast<unsigned int>(rxCase.aucBytes.size()));
        EXPECT_EQ(xRead.ReadFromChunkStream(xCaseIn), rxCase.bOk);
        if (!rxCase.bOk)
        {
            // The cut record holds a valid DefendCover near its start and still leaves ChooseCover
            // here, so the state is not taken over until the whole record has been read.
            EXPECT_EQ(xRead.GetState(), Node::ChooseCover) << "the constructed state is kept";
            continue;
        }
        EXPECT_EQ(xCaseIn.GetPosition(), rxCase.uUsed);
        // A record of which just the version word was used changes nothing, so there is no loaded
        // state to check.
        if (rxCase.uUsed > 4)
        {
            EXPECT_EQ(xRead.GetState(), Node::DefendCover);
        }
    }
}

// ---- The survival form ----

TEST_F(LocationDefendTest, TheSurvivalFormReportsTheBaseTypeAndOverwritesTheSharedTuningFromItsBlueprint)
{
    // Constructed before the blueprint exists, to show that the statics then keep the base values.
    // The constructor is what applies the survival tuning.
    Survival xWithout(m_xBrain);
    EXPECT_EQ(xWithout.GetTypeID(), 1056u);
    EXPECT_TRUE(xWithout.IsBaseOrDerivativeOf(1072));
    EXPECT_FLOAT_EQ(Node::GetTuning().fTimeToMoveMin, 12.0f) << "no blueprint: the statics stay";
    m_xWorld.bSurvivalBlueprint = true;
    // One parameter is given a value and the others are left out, so the 4 and 8 checked below are
    // the defaults the survival form passes to GetTuning.
    m_xWorld.xTuning[0x8C92DA19u] = 15.0f;
    Survival xWith(m_xBrain);
    // Read through the base class: the values are static, so building one survival node changes
    // them for ordinary nodes as well, until Test_Reset.
    EXPECT_FLOAT_EQ(Node::GetTuning().fTimeToMoveMin, 4.0f);
    EXPECT_FLOAT_EQ(Node::GetTuning().fTimeToMoveMax, 8.0f);
    EXPECT_FLOAT_EQ(Node::GetTuning().fCoverMinDistanceFromThreat, 15.0f);
    // The size is asked by type id and must cover the derived class, since a node built in a
    // smaller block would run past its end.
    EXPECT_EQ(ZT_BehaviourTypes::GetActorBehaviourSize(1072), sizeof(Survival));
}

// A changed volume guid sends the defender out of cover. For an ordinary goal kind one update
// passes on to ChooseCover and the node lives on; for kind 30 it stops in Deescalate, finished and
// without failure.
TEST_F(LocationDefendTest, ASurvivalGoalVolumeChangeDeescalatesBackToCoverUnlessTheGoalIsOfKind30)
{
    m_xWorld.bSquad = true;
    m_xWorld.xSquad.bGoal = true;
    m_xWorld.xSquad.bVolume = true;
    m_xWorld.xSquad.uVolumeGuid = 8270;
    m_xWorld.xSquad.fVolumeRadius = 30.0f;
    for (int iKind : {1, Survival::kiFinishGoalKind})
    {
        SCOPED_TRACE(iKind);
        // The previous case ended with 8271, and without this the change below would be no change.
        m_xWorld.xSquad.uVolumeGuid = 8270;
        m_xWorld.xSquad.iGoalKind = iKind;
        m_xWorld.xResult = World::CoverResult{2};
        Survival xNode(m_xBrain);
        Defending(xNode);
        // Lets the node take note of the first volume before the guid changes.
        xNode.Update(0.1f);
        m_xWorld.xSquad.uVolumeGuid = 8271;
        xNode.Update(0.1f);
        if (iKind == Survival::kiFinishGoalKind)
        {
            EXPECT_TRUE(xNode.IsFinished());
            EXPECT_FALSE(xNode.HasFailed());
            EXPECT_EQ(xNode.GetState(), Node::Deescalate);
        }
        else
        {
            EXPECT_FALSE(xNode.IsFinished());
            EXPECT_EQ(xNode.GetState(), Node::ChooseCover);
            EXPECT_FALSE(xNode.IsUsingFallbackCover());
        }
        xNode.Deactivate();
    }
}
// Follows one node through three volumes. The walk under 8270 stores the fallback cover, 8271
// starts a search that keeps running, and 8272 comes with a search result of nothing found, so the
// node registers the stored point again.
TEST_F(LocationDefendTest, ASurvivalSearchThatFindsNothingFallsBackToTheCoverLastWalkedTo)
{
    m_xWorld.bSquad = true;
    m_xWorld.xSquad.bGoal = true;
    m_xWorld.xSquad.bVolume = true;
    m_xWorld.xSquad.uVolumeGuid = 8270;
    m_xWorld.xSquad.fVolumeRadius = 30.0f;
    m_xWorld.xResult = World::CoverResult{2};
    AtCover();
    // The soldier already has a cover and is on the move, so activation continues the walk instead
    // of entering DefendCover. Entering MoveToCover is what stores the fallback guid.
    m_xWorld.xMove.bMovingOnPath = true;
    Survival xNode(m_xBrain);
    // A static count, so only the difference made by this node is meaningful.
    unsigned int const uMovesBefore = Node::GetNumCoverMoves();
    ASSERT_TRUE(xNode.Activate());
    ASSERT_EQ(xNode.GetState(), Node::MoveToCover);
    EXPECT_EQ(Node::GetNumCoverMoves() - uMovesBefore, 1u) << "the status line's count";
    EXPECT_EQ(xNode.GetFallbackCoverGuid(), kuCover);
    xNode.Update(0.1f);
    m_xWorld.xSquad.uVolumeGuid = 8271;
    xNode.Update(0.1f);
    ASSERT_EQ(xNode.GetState(), Node::ChooseCover) << "a new volume: cover selection again";
    ASSERT_EQ(m_xWorld.axSearches.size(), 1u);
    // The goal volume's 30 m replaces the 75 m an ordinary defender searches.
    EXPECT_FLOAT_EQ(m_xWorld.axSearches[0].fRadius, 30.0f) << "the goal volume's";

    m_xWorld.xResult = World::CoverResult{0};
    // Moves the point away from the soldier; otherwise there would be no distance to walk back
    // over.
    m_xWorld.xCover.xPosition = {0.0f, 0.0f, 10.0f};
    m_xWorld.auRegistered.clear();
    m_xWorld.xSquad.uVolumeGuid = 8272;
    xNode.Update(0.1f);
    EXPECT_TRUE(xNode.IsUsingFallbackCover());
    EXPECT_EQ(m_xWorld.auRegistered, std::vector<unsigned int>{kuCover});
    EXPECT_EQ(xNode.GetState(), Node::MoveToCover) << "10 m off: walks back";
    xNode.Deactivate();
}
} // namespace
} // namespace zt_location_defend_test
