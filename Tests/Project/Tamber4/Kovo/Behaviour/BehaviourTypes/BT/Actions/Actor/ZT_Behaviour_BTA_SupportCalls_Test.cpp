/*
 * Drives the artillery strike and radio reinforcement nodes step by step and checks their states,
 * timings, requests and saved form. Most tests install a scripted world: a test sets its answer
 * fields, activates and updates a node, then reads which requests the node made. Request counters
 * and lists run on across nodes that share a world, so later expectations include earlier nodes
 * unless the world is reassigned or a list cleared. The artillery timer is static and outlives
 * each node, so it has to be put back to zero between cases. The last two tests run without the
 * scripted world.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_CallArtilleryStrike.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_CallRadioReinforcements.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SupportCall_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_TestActorBrain.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tests/Project/Tamber4/Game/Independent/Equipment/ZT_ItemType_TestBlueprint.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zt_support_calls_test
{
using Owner = ZT_TestActorOwner<8200>;
using Brain = ZT_TestActorBrain<8200>;

// The four ids differ from each other, so an expectation on one of them fails if a node passes a
// threat where a cover, tower or item belongs.
constexpr unsigned int kuThreat = 4100;
constexpr unsigned int kuCover = 5300;
constexpr unsigned int kuTower = 6100;
constexpr unsigned int kuMarker = 0x3A11u;

// A recording world: every answer is a field, every request is kept.
struct World : ZT_SupportCall_Neighbours
{
    Soldier xSoldier;
    unsigned int uThreat = kuThreat;
    // The threat's current position and the recorded last known position below are separate
    // answers. The firing test moves only the recorded one, for example to 15 m while this stays
    // at 40 m, and expects the marker at 15 m.
    Tolva_Vector_3 xThreatAt{0.0f, 0.0f, 40.0f};
    bool bRecord = true;
    Tolva_Vector_3 xLastKnown{0.0f, 0.0f, 40.0f};
    float fLevel = 1.0f;
    bool bIndoors = false, bFriendlies = false;
    std::vector<bool> abRays;          // answers in order; clear once used up
    unsigned int uStrikes = 0;
    std::vector<unsigned int> auBarks, auKillCameras;
    // Search answers are 0 for failed, 1 for found and 2 for still running. The default 2 keeps a
    // node choosing cover until the test changes it or the node's 1 s limit passes.
    int iCoverSearch = 2;
    unsigned int uFound = kuCover;
    bool bCoverUsable = true;
    // Starts with no registered cover. Tests that want to skip the walk set both bRegistered and
    // bAtCover before activating the node.
    Cover xCover;
    unsigned int uCoverSearches = 0, uResets = 0, uPeekOuts = 0, uReleases = 0, uStops = 0;
    bool bPeekIn = true, bMovement = true;
    std::vector<unsigned int> auRegistered, auRoutes;
    // Uses the same codes as the cover search: 0 failed, 1 ready, 2 still being worked out.
    int iRoute = 2;
    std::vector<int> aiWalks, aiStances;
    bool bWalkFinished = false, bStartPending = false;
    unsigned int uCrouches = 0, uDressingCancels = 0, uAimCancels = 0, uStopFiring = 0;
    bool bDressingAccepted = true, bDressingPlaying = false;
    std::vector<int> aiDressings;
    int iRecordedDressing = -1;
    int iRadioStart = kiSequenceStarting;
    unsigned int uGeneralItem = kuMarker, uOffHand = 0;
    std::vector<unsigned int> auSwaps;
    std::vector<Tolva_Vector_3> axMarkers;
    unsigned int uTargetClears = 0, uDrops = 0;
    unsigned int uTower = kuTower;
    bool bTowerExists = true;
    struct Sent
    {
        unsigned int uTo, uFrom;
        unsigned short usMessage;
    };
    std::vector<Sent> axSent;
    std::vector<int> aiStoppedSounds;

    // The default soldier exists, has health and is already crouched in both stance and client
    // state, so a node goes through its steps without waiting unless a test takes one of these
    // away.
    World()
    {
        xSoldier.bExists = true;
        xSoldier.bClient = true;
        xSoldier.iStance = 0;
        xSoldier.fHealth = 100.0f;
        // Firing waits for this flag. With it true, the shot comes on the first update in the
        // firing state.
        xSoldier.bClientCrouched = true;
    }
    bool GetSoldier(Kovo_Project_Brain const&, Soldier& rxOut) const override
    {
        rxOut = xSoldier;
        return xSoldier.bExists;
    }
    unsigned int GetBestThreat(Kovo_Project_Brain const&) const override { return uThreat; }
    Tolva_Vector_3 GetBestThreatPosition(Kovo_Project_Brain&) const override { return xThreatAt; }
    bool GetThreatRecord(unsigned int, Tolva_Vector_3& rxAt, float& rfLevel) const override
    {
        rxAt = xLastKnown;
        rfLevel = fLevel;
        return bRecord;
    }
    bool IsIndoors(Tolva_Vector_3 const&) const override { return bIndoors; }
    bool AreFriendliesNear(Tolva_Vector_3 const&) const override { return bFriendlies; }
    // Scripts successive rays: {true, false} lets the first pass and blocks the second, and each
    // ray after that is clear. An empty list therefore means nothing is in the way.
    bool IsRayClear(Tolva_Vector_3 const&, Tolva_Vector_3 const&) const override
    {
        if (abRays.empty())
            return true;
        bool const bClear = abRays.front();
        // The interface makes this query const, but an answer has to be used up by each call. The
        // cast is valid because the World objects in these tests are not const themselves.
        const_cast<World*>(this)->abRays.erase(abRays.begin());
        return bClear;
    }
    unsigned int GetNumArtilleryStrikes() const override { return uStrikes; }
    void Look(Kovo_Project_Brain&, unsigned int) override {}
    // Keeps only the second argument, which is what tells the two nodes apart: the artillery test
    // expects 2 and the radio test expects 1.
    void StartKillCamera(unsigned int, unsigned int uMelee) override { auKillCameras.push_back(uMelee); }
    void Bark(Kovo_Project_Brain&, unsigned int uCategory) override { auBarks.push_back(uCategory); }
    bool StartCoverSearch(Kovo_Project_Brain&, ZT_SoldierSearches::CoverStart const& rxStart) override
    {
        // The parameters are checked here rather than in one test, so retried searches are covered
        // too. The distance is squared: 1225 is 35 m times 35 m. EXPECT is needed because ASSERT
        // returns without a value and cannot be used in a function that returns bool.
        EXPECT_EQ(rxStart.fRadius, 30.0f);
        EXPECT_EQ(rxStart.fMinThreatDistanceSq, 1225.0f);
        ++uCoverSearches;
        return true;
    }
    int GetCoverSearch(Kovo_Project_Brain const&, unsigned int& ruCover) const override
    {
        ruCover = uFound;
        return iCoverSearch;
    }
    bool IsCoverUsable(unsigned int, Tolva_Vector_3 const&) const override { return bCoverUsable; }
    void GetCover(Kovo_Project_Brain const&, Cover& rxOut) const override { rxOut = xCover; }
    // Registering makes the cover the soldier's own but does not place him at it: bAtCover stays
    // as it was, so a node still has to route and walk there.
    void RegisterCover(Kovo_Project_Brain&, unsigned int uCover) override
    {
        auRegistered.push_back(uCover);
        xCover.bRegistered = true;
        xCover.uGuid = uCover;
    }
    void PeekOut(Kovo_Project_Brain&) override { ++uPeekOuts; }
    bool PeekIn(Kovo_Project_Brain&) override { return bPeekIn; }
    void ResetCover(Kovo_Project_Brain&) override { ++uResets; }
    bool HasMovement(Kovo_Project_Brain const&) const override { return bMovement; }
    void StartRouteToCover(Kovo_Project_Brain&, unsigned int uCover) override { auRoutes.push_back(uCover); }
    int GetRouteStatus(Kovo_Project_Brain const&) const override { return iRoute; }
    // Records the request without finishing the walk. The node stays in its moving state until the
    // test sets bWalkFinished.
    void StartWalk(Kovo_Project_Brain&, int iEndStance) override { aiWalks.push_back(iEndStance); }
    bool IsWalkFinished(Kovo_Project_Brain const&) const override { return bWalkFinished; }
    bool IsStartPending(Kovo_Project_Brain const&) const override { return bStartPending; }
    void StopMovement(Kovo_Project_Brain&) override { ++uStops; }
    void ReleaseSearches(Kovo_Project_Brain&) override { ++uReleases; }
    void SetStance(Kovo_Project_Brain&, int iStance) override { aiStances.push_back(iStance); }
    // Counts requests but leaves bClientCrouched alone, so a test can hold the soldier upright for
    // several updates and see the node ask again on each one.
    void CrouchClient(Kovo_Project_Brain&) override { ++uCrouches; }
    // The animation is recorded even when it is refused, which lets a test count the retries.
    bool PlayDressing(Kovo_Project_Brain&, int iAnimation) override
    {
        aiDressings.push_back(iAnimation);
        return bDressingAccepted;
    }
    void CancelDressing(Kovo_Project_Brain&) override { ++uDressingCancels; }
    void SetRecordedDressing(Kovo_Project_Brain&, int iAnimation) override { iRecordedDressing = iAnimation; }
    bool IsDressingPlaying(Kovo_Project_Brain const&) const override { return bDressingPlaying; }
    void CancelAimMove(Kovo_Project_Brain&) override
    {
        ++uAimCancels;
        // Clearing the flag lets the next update see the aim as ended. Otherwise the node would
        // meet the same aim move again and never get to its next check.
        xSoldier.bAimMove = false;
    }
    int GetRadioStart(Kovo_Project_Brain const&) const override { return iRadioStart; }
    void StopFiring(Kovo_Project_Brain&) override { ++uStopFiring; }
    unsigned int GetGeneralItem(Kovo_Project_Brain const&) const override { return uGeneralItem; }
    unsigned int GetOffHandItem(Kovo_Project_Brain const&) const override { return uOffHand; }
    void SwapOffHandTo(Kovo_Project_Brain&, unsigned int uItem) override { auSwaps.push_back(uItem); }
    void FireMarker(Kovo_Project_Brain&, Tolva_Vector_3 const& rxAt) override { axMarkers.push_back(rxAt); }
    void ClearProjectileTarget(Kovo_Project_Brain&) override { ++uTargetClears; }
    void DropCurrent(Kovo_Project_Brain&) override { ++uDrops; }
    unsigned int FindRelayTower(Tolva_Vector_3 const&) const override { return uTower; }
    bool RelayTowerExists(unsigned int) const override { return bTowerExists; }
    void Send(unsigned int uTo, unsigned int uFrom, unsigned short usMessage) override { axSent.push_back({uTo, uFrom, usMessage}); }
    // Two seconds are eight updates of 0.25 s, the length of talk the radio test steps through.
    float GetRadioTime() const override { return 2.0f; }
    // A fixed handle that can be followed from the start of the talk, through the node's own copy,
    // to the StopSound call.
    int PlayRadioSound(Tolva_Vector_3 const&) override { return 77; }
    void StopSound(int iHandle) override { aiStoppedSounds.push_back(iHandle); }
};

// Shared by both node types. The world is installed for the length of one test, and members are
// declared in the order they depend on each other: the node is built on the brain and so must come
// after it.
template <class Node>
class SupportCallTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Installs the address of the member. Tests may write m_xWorld = World() to start a case
        // afresh, because assignment keeps the object where it is and the installed pointer stays
        // valid.
        ZT_SupportCall_Neighbours::Install(&m_xWorld);
        // The timer is shared static state. A value left by another test would stop this one's
        // strike from firing.
        Kovo_Project_System::ArtilleryTimer() = 0.0f;
    }
    void TearDown() override
    {
        // Takes the world out before the fixture, and the World inside it, is destroyed, so no
        // pointer to a dead object stays installed.
        ZT_SupportCall_Neighbours::Install(nullptr);
        Kovo_Project_System::ArtilleryTimer() = 0.0f;
    }
    // Quarter seconds add up exactly.
    void Run(unsigned int uUpdates, float fStep = 0.25f)
    {
        // Stops early once the node has finished, so a count passed here is an upper limit. Tests
        // that need an exact number of updates also check the state afterwards.
        for (unsigned int u = 0; u < uUpdates && !m_xNode.IsFinished(); ++u)
            m_xNode.Update(fStep);
    }
    // Asks for both flags, so a node that is still running or that ended in success does not count
    // as failed.
    bool Failed() const { return m_xNode.IsFinished() && m_xNode.HasFailed(); }

    World m_xWorld;
    Brain m_xBrain;
    Node m_xNode{m_xBrain};
};

// ---- Call artillery strike ---------------------------------------------------------------

using Artillery = ZT_Behaviour_BTA_CallArtilleryStrike;
using ArtilleryTest = SupportCallTest<Artillery>;

TEST_F(ArtilleryTest, AtItsCoverItCallsAtOnceElsewhereItCrouchesAndLooksForCover)
{
    // With the soldier already at his own cover, activation goes straight to calling: no search is
    // started and the marker item is swapped in at once.
    m_xWorld.xCover.bRegistered = m_xWorld.xCover.bAtCover = true;
    m_xNode.Activate();
    EXPECT_EQ(m_xNode.GetState(), Artillery::kiCalling);
    EXPECT_EQ(m_xWorld.uCoverSearches, 0u);
    EXPECT_EQ(m_xWorld.auSwaps, std::vector<unsigned int>{kuMarker});

    Artillery xAway(m_xBrain);
    // The second node shares the world, so the single stop and the single stance request expected
    // below also show that the first node made neither. Stance 0 is the crouch.
    m_xWorld.xCover = World::Cover();
    xAway.Activate();
    EXPECT_EQ(xAway.GetState(), Artillery::kiChoosingCover);
    EXPECT_EQ(m_xWorld.uStops, 1u);
    EXPECT_EQ(m_xWorld.aiStances, std::vector<int>{0});
    EXPECT_EQ(m_xWorld.uCoverSearches, 1u);
}

TEST_F(ArtilleryTest, TheCoverChoiceTakesAUsableCoverRetriesOthersAndGivesUpAfter1s)
{
    struct Case
    {
        char const* szName;
        int iSearch;
        bool bUsable;
        unsigned int uUpdates;
        int iState;
        unsigned int uSearches;   // started, the activation's included
    };
    // Each row sets the search answer after activation, so the activation's own search always
    // counts as one. A retry makes it two. In the last row four updates of 0.25 s reach the 1 s
    // limit, and the node calls from where it stands without searching again.
    Case const axCases[] = {
        {"found and usable: the route", 1, true, 1, Artillery::kiRouteToCover, 1},
        {"found but unusable: a new search", 1, false, 1, Artillery::kiChoosingCover, 2},
        {"failed: a new search", 0, true, 1, Artillery::kiChoosingCover, 2},
        {"still running after 1 s: calls from here", 2, true, 4, Artillery::kiCalling, 1},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Resets answers and counters together, so the search count of each row starts from zero.
        m_xWorld = World();
        Artillery xNode(m_xBrain);
        xNode.Activate();
        m_xWorld.iCoverSearch = rxCase.iSearch;
        m_xWorld.bCoverUsable = rxCase.bUsable;
        for (unsigned int u = 0; u < rxCase.uUpdates; ++u)
            xNode.Update(0.25f);
        EXPECT_EQ(xNode.GetState(), rxCase.iState);
        EXPECT_EQ(m_xWorld.uCoverSearches, rxCase.uSearches);
    }
}

TEST_F(ArtilleryTest, TheRouteAndWalkLeadToTheCallAFailedRouteFails)
{
    m_xNode.Activate();
    m_xWorld.iCoverSearch = 1;
    Run(1);
    EXPECT_EQ(m_xWorld.auRoutes, std::vector<unsigned int>{kuCover});
    // Changed from the default 0 so that the recorded walk shows the stance was read from the
    // soldier and is not a fixed crouch.
    m_xWorld.xSoldier.iStance = 2;
    m_xWorld.iRoute = 1;
    Run(1);
    EXPECT_EQ(m_xNode.GetState(), Artillery::kiMovingToCover);
    EXPECT_EQ(m_xWorld.aiWalks, std::vector<int>{2}) << "the walk ends in the stance the soldier has";
    EXPECT_EQ(m_xWorld.uDressingCancels, 1u);
    // Further updates change nothing while the walk is unfinished, so leaving this state depends
    // on the walk and not on the number of updates.
    Run(3);
    EXPECT_EQ(m_xNode.GetState(), Artillery::kiMovingToCover);
    m_xWorld.bWalkFinished = true;
    Run(1);
    EXPECT_EQ(m_xNode.GetState(), Artillery::kiCalling);

    Artillery xLost(m_xBrain);
    xLost.Activate();
    // The cover search still answers 1 from above. The first update therefore takes the cover and
    // asks for a route, and the second sees the failed route and ends the node.
    m_xWorld.iRoute = 0;
    xLost.Update(0.1f);
    xLost.Update(0.1f);
    EXPECT_TRUE(xLost.IsFinished() && xLost.HasFailed());
}

TEST_F(ArtilleryTest, TheCallBarksOnceLastsThreeSecondsAndAbortsNearFriendsIndoorsOrWithoutAThreat)
{
    struct Case
    {
        char const* szName;
        unsigned int uThreat;
        bool bIndoors, bFriendlies;
        bool bFires;
    };
    // The reasons to abort are looked at when the call ends, not when it starts: each row stays in
    // the calling state for the full 3 s. The id 999 stands for no threat.
    Case const axCases[] = {
        {"clear: fires", kuThreat, false, false, true},
        {"no threat", 999, false, false, false},
        {"threat indoors", kuThreat, true, false, false},
        {"friendlies near the target", kuThreat, false, true, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xWorld = World();
        m_xWorld.xCover.bRegistered = m_xWorld.xCover.bAtCover = true;
        m_xWorld.uThreat = rxCase.uThreat;
        m_xWorld.bIndoors = rxCase.bIndoors;
        m_xWorld.bFriendlies = rxCase.bFriendlies;
        Kovo_Project_System::ArtilleryTimer() = 0.0f;
        Artillery xNode(m_xBrain);
        xNode.Activate();
        // Twelve updates of 0.25 s make exactly 3 s and the node is still calling, peeking out
        // once per update. Only the thirteenth update decides between firing and aborting.
        for (unsigned int u = 0; u < 12; ++u)
            xNode.Update(0.25f);
        EXPECT_EQ(xNode.GetState(), Artillery::kiCalling) << "3 s of calling";
        EXPECT_EQ(m_xWorld.uPeekOuts, 12u);
        xNode.Update(0.25f);
        EXPECT_EQ(xNode.GetState() == Artillery::kiFiring && !xNode.IsFinished(), rxCase.bFires);
        EXPECT_EQ(xNode.IsFinished() && xNode.HasFailed(), !rxCase.bFires);
        // Bark 39 opens the call in each case. Bark 40 follows only when the call is aborted.
        std::vector<unsigned int> const auBarks = rxCase.bFires ? std::vector<unsigned int>{39} : std::vector<unsigned int>{39, 40};
        EXPECT_EQ(m_xWorld.auBarks, auBarks);
    }
    m_xWorld = World();
    // Without a general item the node fails inside Activate, because being at cover makes it enter
    // the calling state there.
    m_xWorld.uGeneralItem = 0;
    Artillery xUnarmed(m_xBrain);
    m_xWorld.xCover.bRegistered = m_xWorld.xCover.bAtCover = true;
    xUnarmed.Activate();
    EXPECT_TRUE(xUnarmed.IsFinished() && xUnarmed.HasFailed()) << "no general item";
}

TEST_F(ArtilleryTest, FiringNeedsASafeArcARunDownTimerAndATarget15mAway)
{
    struct Case
    {
        char const* szName;
        std::vector<bool> abRays;
        float fTimer;
        Tolva_Vector_3 xLastKnown;
        float fLevel;
        bool bFires;
        unsigned int uResets;
    };
    // Each row changes one condition from the clear case. The rays are asked in order, up and then
    // down, and only a block on the way up resets the cover. The distance limit is inclusive: 14.9
    // m is refused and 15 m fires.
    Case const axCases[] = {
        {"clear", {}, 0.0f, {0.0f, 0.0f, 40.0f}, 1.0f, true, 0},
        {"blocked on the way up", {false}, 0.0f, {0.0f, 0.0f, 40.0f}, 1.0f, false, 1},
        {"blocked on the way down", {true, false}, 0.0f, {0.0f, 0.0f, 40.0f}, 1.0f, false, 0},
        {"another call's timer runs", {}, 12.0f, {0.0f, 0.0f, 40.0f}, 1.0f, false, 0},
        {"target 14.9 m away", {}, 0.0f, {0.0f, 0.0f, 14.9f}, 1.0f, false, 0},
        {"target 15 m away", {}, 0.0f, {0.0f, 0.0f, 15.0f}, 1.0f, true, 0},
        {"record not detected", {}, 0.0f, {0.0f, 0.0f, 40.0f}, 0.0f, false, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xWorld = World();
        m_xWorld.xCover.bRegistered = m_xWorld.xCover.bAtCover = true;
        m_xWorld.abRays = rxCase.abRays;
        m_xWorld.xLastKnown = rxCase.xLastKnown;
        m_xWorld.fLevel = rxCase.fLevel;
        Kovo_Project_System::ArtilleryTimer() = rxCase.fTimer;
        Artillery xNode(m_xBrain);
        xNode.Activate();
        // Thirteen updates lead through the call into the firing state and the fourteenth takes
        // the shot. No update follows it, so the timer can be compared with exactly 30 below.
        for (unsigned int u = 0; u < 14 && !xNode.IsFinished(); ++u)
            xNode.Update(0.25f);
        EXPECT_EQ(xNode.HasFired(), rxCase.bFires);
        EXPECT_EQ(xNode.IsFinished() && xNode.HasFailed(), !rxCase.bFires);
        EXPECT_EQ(m_xWorld.uResets, rxCase.uResets);
        if (rxCase.bFires)
        {
            ASSERT_EQ(m_xWorld.axMarkers.size(), 1u);
            // The marker goes to the recorded last known position, and the same position is stored
            // as the last shelled one for the rest of the system to read.
            EXPECT_EQ(m_xWorld.axMarkers[0].z, rxCase.xLastKnown.z);
            EXPECT_EQ(Kovo_Project_System::LastShelledPosition().z, rxCase.xLastKnown.z);
            EXPECT_EQ(Kovo_Project_System::ArtilleryTimer(), 30.0f);
        }
    }
}

TEST_F(ArtilleryTest, AfterFiringTheKillCameraStartsAt4_5sLeftThenTheSoldierSettlesCrouchedUntilNoStrikeIsLeft)
{
    m_xWorld.xCover.bRegistered = m_xWorld.xCover.bAtCover = true;
    // Holds the shot back. The node enters the firing state after the usual thirteen updates, then
    // asks for a crouch on each update until the client is down.
    m_xWorld.xSoldier.bClientCrouched = false;
    m_xNode.Activate();
    Run(13);
    ASSERT_EQ(m_xNode.GetState(), Artillery::kiFiring);
    Run(2);
    EXPECT_FALSE(m_xNode.HasFired()) << "waits for the crouch";
    EXPECT_EQ(m_xWorld.uCrouches, 2u);
    m_xWorld.xSoldier.bClientCrouched = true;
    Run(1);
    ASSERT_TRUE(m_xNode.HasFired());
    // Five updates after the shot, 1.25 s, leave the camera unstarted and the sixth starts it.
    Run(5);
    EXPECT_TRUE(m_xWorld.auKillCameras.empty()) << "5.5 s to 4.5 s left";
    Run(1);
    EXPECT_EQ(m_xWorld.auKillCameras, std::vector<unsigned int>{2});
    // Stance 2 is standing. Ten seconds pass, more than the 8 s settle time, yet the settle time
    // stays at its full 8 s because it runs down only while the soldier is crouched.
    m_xWorld.xSoldier.iStance = 2;
    Run(40);
    ASSERT_EQ(m_xNode.GetState(), Artillery::kiWaiting);
    EXPECT_GE(Kovo_Project_System::ArtilleryTimer(), 30.0f);
    EXPECT_EQ(m_xNode.GetSettleTime(), 8.0f) << "standing does not settle";
    EXPECT_FALSE(m_xWorld.aiStances.empty()) << "told to crouch";
    m_xWorld.xSoldier.iStance = 0;
    // Settling and the end of the strikes are separate conditions. Thirty-two updates use up the 8
    // s settle time, but one remaining strike keeps the node running. It finishes on the next
    // update once the count is zero.
    m_xWorld.uStrikes = 1;
    Run(32);
    EXPECT_FALSE(m_xNode.IsFinished()) << "a strike is still falling";
    m_xWorld.uStrikes = 0;
    Run(1);
    EXPECT_TRUE(m_xNode.IsFinished());
    EXPECT_FALSE(m_xNode.HasFailed());
}

TEST_F(ArtilleryTest, AStateLasting30sFailsAndTheEndHoldsTheSharedTimer)
{
    m_xNode.Activate();
    m_xWorld.iCoverSearch = 1;
    m_xWorld.iRoute = 1;
    // The first update takes the cover and the second takes the finished route, which leaves the
    // node walking with bWalkFinished still false.
    Run(2);
    ASSERT_EQ(m_xNode.GetState(), Artillery::kiMovingToCover);
    // 119 updates are 29.75 s in the walking state. The two updates before them bring the node's
    // whole run to 30.25 s, so the limit is counted from entering the state and not from
    // activation.
    Run(119);
    EXPECT_FALSE(m_xNode.IsFinished());
    Run(1);
    EXPECT_TRUE(Failed()) << "30 s walking";
    // Set before Deactivate, which reads the soldier's health to decide whether the item is
    // dropped.
    m_xWorld.xSoldier.fHealth = 0.0f;
    m_xNode.Deactivate();
    EXPECT_EQ(Kovo_Project_System::ArtilleryTimer(), 5.0f) << "a failure holds 5 s";
    EXPECT_EQ(m_xWorld.uDrops, 1u) << "a dead caller drops his item";
    EXPECT_GE(m_xWorld.uTargetClears, 1u);

    // Cleared by hand so that the 30 s below comes from the second node alone. That node is
    // deactivated while still running, which holds the timer longer than the 5 s of a finished
    // failure.
    Kovo_Project_System::ArtilleryTimer() = 0.0f;
    Artillery xAborted(m_xBrain);
    xAborted.Activate();
    xAborted.Deactivate();
    EXPECT_EQ(Kovo_Project_System::ArtilleryTimer(), 30.0f) << "an aborted call holds 30 s";
}

TEST_F(ArtilleryTest, SavedStatesReadEveryVersionAndRefuseDamage)
{
    m_xWorld.xCover.bRegistered = m_xWorld.xCover.bAtCover = true;
    m_xNode.Activate();
    // Ends on the update that fires, so the saved state carries a set fired flag and a fire wait
    // that has been started.
    Run(14);
    ASSERT_TRUE(m_xNode.HasFired());
    Tolva_Chunk_Memory_Stream xOut(256u);
    m_xNode.WriteToChunkStream(xOut);
    std::vector<unsigned char> const aucV3(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    auto Read = [&](std::vector<unsigned char> const& aucBytes, Artillery& rxNode) {
        Tolva_Chunk_Memory_Stream xIn(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()));
        bool const bRead = rxNode.ReadFromChunkStream(xIn);
        // Also requires that every byte was used. A reader that succeeds but expects a different
        // layout would leave the position short of the end.
        return bRead && xIn.GetPosition() == aucBytes.size();
    };
    Artillery xV3(m_xBrain);
    ASSERT_TRUE(Read(aucV3, xV3));
    EXPECT_EQ(xV3.GetState(), Artillery::kiFiring);
    EXPECT_TRUE(xV3.HasFired());
    EXPECT_EQ(xV3.GetFireWaitTime(), m_xNode.GetFireWaitTime());

    // Version 2: a float more after the fire wait, no fired flag.
    std::vector<unsigned char> aucV2(aucV3);
    unsigned int const uTwo = 2;
    std::memcpy(aucV2.data(), &uTwo, 4);
    float const fExtra = 9.0f;
    // Bytes 0 to 3 hold the version, 4 to 7 the state, and the fire wait ends at byte 20, so the
    // extra float goes in there. It moves the fired flag from byte 29 to 33, which is the byte
    // erased next.
    aucV2.insert(aucV2.begin() + 20, reinterpret_cast<unsigned char const*>(&fExtra), reinterpret_cast<unsigned char const*>(&fExtra) + 4);
    aucV2.erase(aucV2.begin() + 33);
    Artillery xV2(m_xBrain);
    ASSERT_TRUE(Read(aucV2, xV2));
    // The settle time lies behind the extra float, so a match shows that the float was skipped and
    // not read as the settle time. The fired flag falls back to false although the saved node had
    // fired.
    EXPECT_EQ(xV2.GetSettleTime(), m_xNode.GetSettleTime());
    EXPECT_FALSE(xV2.HasFired());

    // Version 1: the base alone.
    std::vector<unsigned char> aucV1(aucV3.begin(), aucV3.begin() + 4);
    // The node's own fields take bytes 4 to 29 and the base follows from byte 30. Joining the
    // version word to the base gives the oldest layout, and the state keeps its starting value.
    aucV1.insert(aucV1.end(), aucV3.begin() + 30, aucV3.end());
    unsigned int const uOne = 1;
    std::memcpy(aucV1.data(), &uOne, 4);
    Artillery xV1(m_xBrain);
    EXPECT_TRUE(Read(aucV1, xV1));
    EXPECT_EQ(xV1.GetState(), Artillery::kiChoosingCover);

    std::vector<unsigned char> aucNewer(aucV3);
    unsigned int const uFour = 4;
    std::memcpy(aucNewer.data(), &uFour, 4);
    Artillery xNewer(m_xBrain);
    // Read cannot be used here because it demands that all bytes are consumed, while a newer
    // version is accepted with everything after its version word left unread.
    Tolva_Chunk_Memory_Stream xNewerIn(aucNewer.data(), static_cast<unsigned int>(aucNewer.size()));
    EXPECT_TRUE(xNewer.ReadFromChunkStream(xNewerIn));
    EXPECT_EQ(xNewerIn.GetPosition(), 4u) << "a newer version reads only its word";

    std::vector<unsigned char> aucBadState(aucV3);
    int const iBad = 5;
    // Overwrites the state, which directly follows the version word, with a value the reader must
    // refuse.
    std::memcpy(aucBadState.data() + 4, &iBad, 4);
    Artillery xBad(m_xBrain);
    EXPECT_FALSE(Read(aucBadState, xBad));
    Artillery xCut(m_xBrain);
    EXPECT_FALSE(Read(std::vector<unsigned char>(aucV3.begin(), aucV3.end() - 1), xCut));
}

// ---- Call radio reinforcements -------------------------------------------------------------

using Radio = ZT_Behaviour_BTA_CallRadioReinforcements;
using RadioTest = SupportCallTest<Radio>;

TEST_F(RadioTest, OutsideEveryTowerTheCallFailsInsideItTellsTheTower)
{
    // The id 999 means no tower covers the soldier. The node then fails inside Activate, before it
    // sends a message or stops the soldier firing, which is why both counts below are still one
    // after the second node.
    m_xWorld.uTower = 999;
    m_xNode.Activate();
    EXPECT_TRUE(Failed());
    EXPECT_TRUE(m_xWorld.axSent.empty());

    m_xWorld.uTower = kuTower;
    Radio xInside(m_xBrain);
    xInside.Activate();
    EXPECT_FALSE(xInside.IsFinished());
    ASSERT_EQ(m_xWorld.axSent.size(), 1u);
    EXPECT_EQ(m_xWorld.axSent[0].uTo, kuTower);
    EXPECT_EQ(m_xWorld.axSent[0].uFrom, Owner::kuGuid);
    EXPECT_EQ(m_xWorld.axSent[0].usMessage, 0x8121);
    EXPECT_EQ(m_xWorld.uStopFiring, 1u);
    EXPECT_EQ(xInside.GetRadioTime(), 2.0f);
}

TEST_F(RadioTest, TheCallWaitsForTheAimAndTheWalkRetriesARefusedAnimationAndFailsWithoutOne)
{
    m_xNode.Activate();
    // Both obstacles are set at once and cleared one at a time. The first update cancels the aim
    // move, and the second finds it gone but still waits for the pending walk start.
    m_xWorld.xSoldier.bAimMove = true;
    m_xWorld.bStartPending = true;
    Run(1);
    EXPECT_EQ(m_xWorld.uAimCancels, 1u);
    Run(1);
    EXPECT_EQ(m_xNode.GetState(), Radio::kiGettingReady) << "a walk start is pending";
    m_xWorld.bStartPending = false;
    m_xWorld.bDressingAccepted = false;
    Run(3);
    EXPECT_EQ(m_xNode.GetState(), Radio::kiGettingReady);
    // Exactly three entries also show that the two earlier, waiting updates did not try the
    // animation. The bark comes only after an accepted one, so refusals stay silent.
    EXPECT_EQ(m_xWorld.aiDressings, (std::vector<int>{23, 23, 23})) << "retried every update";
    EXPECT_TRUE(m_xWorld.auBarks.empty());
    m_xWorld.bDressingAccepted = true;
    Run(1);
    EXPECT_EQ(m_xNode.GetState(), Radio::kiStartingAnimation);
    EXPECT_EQ(m_xWorld.auBarks, std::vector<unsigned int>{26});

    struct Case
    {
        int iStart;
        int iState;
        bool bFailed;
    };
    // The two waiting answers keep the node where it is and only a running sequence moves it on to
    // talking. When nothing is pending or there is no handler the node fails without changing its
    // state.
    Case const axCases[] = {
        {ZT_SupportCall_Neighbours::kiSequenceStarting, Radio::kiStartingAnimation, false},
        {ZT_SupportCall_Neighbours::kiDressingPending, Radio::kiStartingAnimation, false},
        {ZT_SupportCall_Neighbours::kiSequenceRunning, Radio::kiTalking, false},
        {ZT_SupportCall_Neighbours::kiNothingPending, Radio::kiStartingAnimation, true},
        {ZT_SupportCall_Neighbours::kiNoHandler, Radio::kiStartingAnimation, true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.iStart);
        Radio xNode(m_xBrain);
        xNode.Activate();
        m_xWorld.iRadioStart = rxCase.iStart;
        // The first update has the animation accepted and enters the starting state. The second
        // reads the scripted answer.
        xNode.Update(0.1f);
        xNode.Update(0.1f);
        EXPECT_EQ(xNode.GetState(), rxCase.iState);
        EXPECT_EQ(xNode.IsFinished() && xNode.HasFailed(), rxCase.bFailed);
    }
}

TEST_F(RadioTest, AfterTheTalkTheTowerIsAskedForReinforcementsAndTheEndReleasesIt)
{
    m_xNode.Activate();
    m_xWorld.iRadioStart = ZT_SupportCall_Neighbours::kiSequenceRunning;
    Run(2);
    ASSERT_EQ(m_xNode.GetState(), Radio::kiTalking);
    EXPECT_EQ(m_xNode.GetSoundHandle(), 77);
    // Drops the message sent to the tower at activation, so the list below holds only what the end
    // of the talk sends.
    m_xWorld.axSent.clear();
    Run(8);
    EXPECT_EQ(m_xNode.GetState(), Radio::kiTalking) << "2 s of talk";
    // Set before the update that ends the talk, so the node reaches its done state with the
    // animation still playing and has to wait there.
    m_xWorld.bDressingPlaying = true;
    Run(1);
    ASSERT_EQ(m_xNode.GetState(), Radio::kiDone);
    // The end of the talk sends 0x8121 to the soldier himself first and then 0x8061 to the tower.
    // It also stops the radio sound and resets the handle to -1.
    ASSERT_EQ(m_xWorld.axSent.size(), 2u);
    EXPECT_EQ(m_xWorld.axSent[0].uTo, Owner::kuGuid);
    EXPECT_EQ(m_xWorld.axSent[0].usMessage, 0x8121);
    EXPECT_EQ(m_xWorld.axSent[1].uTo, kuTower);
    EXPECT_EQ(m_xWorld.axSent[1].usMessage, 0x8061);
    EXPECT_EQ(m_xWorld.iRecordedDressing, 34);
    EXPECT_EQ(m_xWorld.aiStoppedSounds, std::vector<int>{77});
    EXPECT_EQ(m_xNode.GetSoundHandle(), -1);
    Run(3);
    EXPECT_FALSE(m_xNode.IsFinished()) << "the animation still plays";
    EXPECT_EQ(m_xWorld.auKillCameras, std::vector<unsigned int>{1}) << "once";
    m_xWorld.bDressingPlaying = false;
    Run(1);
    EXPECT_TRUE(m_xNode.IsFinished());
    EXPECT_FALSE(m_xNode.HasFailed());

    m_xWorld.axSent.clear();
    // Deactivation sends 0x8122 to both parties that were sent 0x8121 before, the tower first and
    // then the soldier.
    m_xNode.Deactivate();
    ASSERT_EQ(m_xWorld.axSent.size(), 2u);
    EXPECT_EQ(m_xWorld.axSent[0].uTo, kuTower);
    EXPECT_EQ(m_xWorld.axSent[0].usMessage, 0x8122);
    EXPECT_EQ(m_xWorld.axSent[1].uTo, Owner::kuGuid);
    EXPECT_EQ(m_xWorld.axSent[1].usMessage, 0x8122);
    EXPECT_GE(m_xWorld.uDressingCancels, 1u);
}

TEST_F(RadioTest, SavedStatesDropTheSoundHandleAndRefuseUnknownStates)
{
    m_xNode.Activate();
    m_xWorld.iRadioStart = ZT_SupportCall_Neighbours::kiSequenceRunning;
    Run(2);
    ASSERT_EQ(m_xNode.GetSoundHandle(), 77);
    Tolva_Chunk_Memory_Stream xOut(256u);
    m_xNode.WriteToChunkStream(xOut);
    std::vector<unsigned char> const aucV2(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    auto Read = [&](std::vector<unsigned char> const& aucBytes, Radio& rxNode) {
        Tolva_Chunk_Memory_Stream xIn(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()));
        return rxNode.ReadFromChunkStream(xIn) && xIn.GetPosition() == aucBytes.size();
    };
    Radio xV2(m_xBrain);
    ASSERT_TRUE(Read(aucV2, xV2));
    EXPECT_EQ(xV2.GetState(), Radio::kiTalking);
    EXPECT_EQ(xV2.GetRelayTowerGuid(), kuTower);
    // The handle is part of the saved bytes, but it names a sound of the session that saved it, so
    // the loaded node starts with -1.
    EXPECT_EQ(xV2.GetSoundHandle(), -1) << "a saved voice is never reused";

    // Version 1: base, tower, talk time.
    std::size_t const uOwn = aucV2.size() - 16;
    std::vector<unsigned char> aucV1(aucV2.begin(), aucV2.begin() + static_cast<long>(uOwn));
    // Skips the state at the front and the sound handle at the end, which leaves tower and talk
    // time. The loaded node therefore starts in the getting ready state but knows its tower.
    aucV1.insert(aucV1.end(), aucV2.begin() + static_cast<long>(uOwn) + 4, aucV2.end() - 4);
    unsigned int const uOne = 1;
    std::memcpy(aucV1.data(), &uOne, 4);
    Radio xV1(m_xBrain);
    ASSERT_TRUE(Read(aucV1, xV1));
    EXPECT_EQ(xV1.GetState(), Radio::kiGettingReady);
    EXPECT_EQ(xV1.GetRelayTowerGuid(), kuTower);

    std::vector<unsigned char> aucBad(aucV2);
    int const iBad = 4;
    // The state is the first of the node's own fields, so it starts at uOwn.
    std::memcpy(aucBad.data() + uOwn, &iBad, 4);
    Radio xBad(m_xBrain);
    EXPECT_FALSE(Read(aucBad, xBad));
    Radio xCut(m_xBrain);
    EXPECT_FALSE(Read(std::vector<unsigned char>(aucV2.begin(), aucV2.end() - 1), xCut));
}

// The built world with no actor behind the brain: both calls end quietly.
TEST(ZT_SupportCallDefaultWorldTest, WithoutAnActorBothCallsFailQuietly)
{
    // There is no fixture here to reset the shared timer, so the test does it at both ends.
    Kovo_Project_System::ArtilleryTimer() = 0.0f;
    Brain xBrain;
    Radio xRadio(xBrain);
    xRadio.Activate();
    EXPECT_TRUE(xRadio.IsFinished() && xRadio.HasFailed()) << "no relay tower round a missing soldier";
    xRadio.Deactivate();

    Artillery xArtillery(xBrain);
    xArtillery.Activate();
    // Eight updates are 2 s, enough for the 1 s cover limit to pass and for the call to fail after
    // it.
    for (unsigned int u = 0; u < 8 && !xArtillery.IsFinished(); ++u)
        xArtillery.Update(0.25f);
    EXPECT_TRUE(xArtillery.IsFinished() && xArtillery.HasFailed()) << "no cover within 1 s, then no general item";
    xArtillery.Deactivate();
    EXPECT_EQ(Kovo_Project_System::ArtilleryTimer(), 5.0f);
    Kovo_Project_System::ArtilleryTimer() = 0.0f;
}
// The arc's launch height is the general item's throwable apex height: a
// thrown type's own value or its default 10; 10 for no type, an item not
// thrown and an ammunition type.
TEST(ZT_SupportCallDefaultWorldTest, TheLaunchHeightIsTheGeneralItemsApexHeight)
{
    constexpr unsigned int kuFlare = 0xAD000001u, kuSmoke = 0xAD000002u, kuRadio = 0xAD000003u, kuShells = 0xAD000004u;
    constexpr unsigned int kuApexHash = 0xFA4AB1EEu;
    // Only this type gets an apex height of its own. The second is throwable without one and so
    // shows the default, while the third and fourth are not throwable.
    tolva_testblueprints::Set(zt_equipment_testtypes::ItemType(kuFlare, 7, ZT_ITEMCOMPONENT_THROWABLE), kuApexHash, 4.5f);
    zt_equipment_testtypes::ItemType(kuSmoke, 7, ZT_ITEMCOMPONENT_THROWABLE);
    zt_equipment_testtypes::ItemType(kuRadio, 7, 0);
    zt_equipment_testtypes::ItemType(kuShells, 7, 0, ZT_ITEMMETATYPE_AMMO);
    // Comes after the blueprints are set up, so that the types are there for the store to find.
    ZT_ItemTypeStore::InitialiseStatic();
    struct Row
    {
        unsigned int uType;
        float fHeight;
    } const axRows[] = {{kuFlare, 4.5f}, {kuSmoke, 10.0f}, {kuRadio, 10.0f}, {kuShells, 10.0f}, {0, 10.0f}};
    for (Row const& rxRow : axRows)
    {
        SCOPED_TRACE(rxRow.uType);
        ZT_ItemType const* const pxType = ZT_ItemTypeStore::GetItemType(rxRow.uType);
        // Makes sure the default of 10 is reached through a real type in the rows with an id. A
        // failed lookup would give null, which also yields 10 and would hide the mistake.
        EXPECT_EQ(rxRow.uType != 0, pxType != nullptr);
        EXPECT_FLOAT_EQ(rxRow.fHeight, ZT_SupportCall_Neighbours::LaunchHeightOf(pxType));
    }
    // The store and the blueprints are static and would carry over into other tests. The checks
    // above use EXPECT, which does not return early, so this is reached even when a row fails.
    ZT_ItemTypeStore::ShutdownStatic();
    Tolva_Blueprint_System::Reset();
}
} // namespace zt_support_calls_test
