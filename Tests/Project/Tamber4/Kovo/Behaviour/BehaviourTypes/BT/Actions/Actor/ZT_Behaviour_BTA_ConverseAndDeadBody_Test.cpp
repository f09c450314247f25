/*
 * Runs two behaviour-tree nodes, the soldiers' conversation and the dead body search, against a
 * fake game that the tests script by hand. World overrides the neighbour interface the nodes call:
 * some of its fields are answers a test sets beforehand, others count or store the calls a node
 * made. The fixture installs one World before each test and removes it afterwards. A test sets
 * fields, activates a node, steps it with Update and then compares the node's state with what
 * World recorded. Time passes for a node through the deltas handed to Update, so delays and
 * timeouts run without waiting. Saved states and parameter records are checked as raw bytes,
 * whole, cut short, or with a changed version or state.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Converse.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SearchDeadBody.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_SocialActions.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_RecordBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace zt_converse_test
{
// The GUID is the key under which World stores the soldier himself. It must differ from kuPartner
// and kuBody, or Place would overwrite his entry.
struct Owner : Kovo_Brain_OwnerInterface
{
    static constexpr unsigned int kuGuid = 9240;
    unsigned int GetOwnerGuid() const override { return kuGuid; }
};
struct Brain : Kovo_Project_Brain
{
    // The base constructor runs before any non-static member of Brain exists, so the owner whose
    // address it takes is static. All Brain objects share that one owner.
    Brain() : Kovo_Project_Brain(&s_xOwner) {}
    static inline Owner s_xOwner;
};
constexpr unsigned int kuPartner = 9241;
constexpr unsigned int kuBody = 9242;

// The soldier stands at the origin facing +z; the partner 6 m ahead.
struct World : ZT_Social_Neighbours
{
    std::map<unsigned int, Actor> xActors;
    // One answer for every line of sight query, whatever its end points.
    bool bLineClear = true;
    // The conversation.
    bool bInConversation = true, bActive = true, bPartnerReacted = true, bClose = false, bBothReady = false, bLinesDone = false;
    bool bSalutesOfficer = false;
    // 999 is the GUID of no actor placed here, so finding it unchanged shows that SetSalutePartner
    // was not called.
    unsigned int uReadyCalls = 0, uEnded = 0, uReset = 0, uSalutePartner = 999;
    std::vector<Tolva_Vector_3> axLookAlong;
    // The movement.
    bool bMovement = true, bWalking = false, bRouteStarts = true, bMoveFinished = false, bMoveFailed = false;
    // Search codes as the tests use them: 2 still searching, 1 a path is found, 0 no path. A fresh
    // World keeps a node searching until a test sets iSearch.
    int iSearch = 2, iFindPath = 2;
    float fPathLength = 10.0f, fRemaining = 10.0f;
    unsigned int uRoutes = 0, uRouteStops = 0, uPathSearches = 0;
    std::vector<Walk> axWalks;
    std::vector<bool> abStops;  // with the animation
    // Dead bodies.
    bool bAssigned = true, bPlaying = false;
    // The recorded place plus xResolveShift gives the standing place: (0, 0, 10) + (1, 0, 0) = (1,
    // 0, 10). The body actor itself is placed separately at (1, 0, 11), 1 m further on.
    Tolva_Vector_3 xRecordedBody{0.0f, 0.0f, 10.0f};
    Tolva_Vector_3 xResolveShift{1.0f, 0.0f, 0.0f};
    std::vector<unsigned int> auInvestigated;
    std::vector<int> aiPlayed;

    World()
    {
        Place(Owner::kuGuid, {0.0f, 0.0f, 0.0f});
        Place(kuPartner, {0.0f, 0.0f, 6.0f});
        Place(kuBody, {1.0f, 0.0f, 11.0f});
    }
    // Replaces the whole entry, not just the position. Moving an actor without passing iEnemyType
    // therefore sets his type back to 0.
    void Place(unsigned int uGuid, Tolva_Vector_3 const& rxAt, int iEnemyType = 0)
    {
        Actor xActor;
        xActor.bExists = xActor.bBrain = true;
        xActor.xPosition = rxAt;
        xActor.xEyes = rxAt + Tolva_Vector_3(0.0f, 1.6f, 0.0f);
        xActor.iEnemyType = iEnemyType;
        xActors[uGuid] = xActor;
    }
    bool GetActor(unsigned int uGuid, Actor& rxOut) const override
    {
        auto const it = xActors.find(uGuid);
        // An unknown GUID overwrites the output with a default Actor, so the caller does not go on
        // with data from an earlier query.
        rxOut = it == xActors.end() ? Actor() : it->second;
        return rxOut.bExists;
    }
    bool IsLineClear(unsigned int, Tolva_Vector_3 const&, Tolva_Vector_3 const&, float) const override { return bLineClear; }
    void StopWork(Kovo_Project_Brain&) override {}
    // Fails when either flag is off, which lets a test take the soldier out of the conversation or
    // drop the conversation as a whole.
    bool SetHasReacted(unsigned int) override { return bInConversation && bActive; }
    bool HasPartnerReacted(unsigned int) const override { return bPartnerReacted; }
    void SetActorReady(unsigned int) override { ++uReadyCalls; }
    unsigned int GetConversationPartner(unsigned int) const override { return bInConversation ? kuPartner : kuNoGuid; }
    bool HasActiveConversation() const override { return bActive; }
    bool IsCloseToPartner() const override { return bClose; }
    bool AreBothActorsReady() const override { return bBothReady; }
    Tolva_Vector_3 GetConversationPosition() const override { return {0.0f, 0.0f, 3.0f}; }
    bool HasConversationFinished() const override { return bLinesDone; }
    void EndCurrentConversation() override { ++uEnded; }
    void ResetCurrentConversation() override { ++uReset; }
    bool SalutesOfficerAfterTalk(unsigned int) const override { return bSalutesOfficer; }
    void SetSalutePartner(Kovo_Project_Brain&, unsigned int uPartner) override { uSalutePartner = uPartner; }
    void LookAlong(Kovo_Project_Brain&, Tolva_Vector_3 const& rxDirection) override { axLookAlong.push_back(rxDirection); }
    bool HasMovement(Kovo_Project_Brain const&) const override { return bMovement; }
    bool StartRoute(Kovo_Project_Brain&, Tolva_Vector_3 const&) override
    {
        // The bool adds 1 or 0, so a refused start is not counted.
        uRoutes += bRouteStarts;
        return bRouteStarts;
    }
    void StopRoute(Kovo_Project_Brain&) override { ++uRouteStops; }
    int FindPathTo(Kovo_Project_Brain&, Tolva_Vector_3 const&) override
    {
        ++uPathSearches;
        return iFindPath;
    }
    int GetSearchStatus(Kovo_Project_Brain const&) const override { return iSearch; }
    float GetPathLength(Kovo_Project_Brain const&) const override { return fPathLength; }
    float GetPathRemainingLength(Kovo_Project_Brain const&) const override { return fRemaining; }
    bool StartWalk(Kovo_Project_Brain&, Walk const& rxWalk) override
    {
        axWalks.push_back(rxWalk);
        // Set here and cleared by StopTraversal alone. Setting bMoveFinished does not change it;
        // the two flags are independent answers.
        bWalking = true;
        return true;
    }
    void StopTraversal(Kovo_Project_Brain&, bool bWithAnimation) override
    {
        abStops.push_back(bWithAnimation);
        bWalking = false;
    }
    bool IsWalking(Kovo_Project_Brain const&) const override { return bWalking; }
    bool IsMovementFinished(Kovo_Project_Brain const&) const override { return bMoveFinished; }
    bool HasMovementFailed(Kovo_Project_Brain const&) const override { return bMoveFailed; }
    bool GetDeadBodyAssignment(unsigned int, DeadBody& rxOut) const override
    {
        rxOut = DeadBody();
        if (!bAssigned)
            return false;
        rxOut.uBody = kuBody;
        rxOut.xRecorded = xRecordedBody;
        return true;
    }
    // Adds to the position passed in, so resolving the same variable twice would shift it by 2 m.
    void ResolveDeadBodyPosition(unsigned int, unsigned int, Tolva_Vector_3& rxPosition) const override { rxPosition += xResolveShift; }
    void SetDeadBodyInvestigated(unsigned int uBody) override { auInvestigated.push_back(uBody); }
    bool PlayDressing(Kovo_Project_Brain&, int iAnimation, float) override
    {
        aiPlayed.push_back(iAnimation);
        // Nothing in World ends the animation. It plays on until the test clears bPlaying, which
        // gives the test control over the moment the node may finish.
        bPlaying = true;
        return true;
    }
    bool IsPlayingDressing(Kovo_Project_Brain const&) const override { return bPlaying; }
};

using zt_record_bytes_test::RecordOf;
using zt_record_bytes_test::WithVersion;
// Read back whole: the reader took every byte.
template <class T>
bool ReadAll(std::vector<unsigned char> const& aucBytes, T& rxThing, unsigned int* puRead = nullptr)
{
    // True needs both a successful read and no bytes left over, so a reader that stops early
    // counts as a failure too. The optional count tells how far the reader got, which is how the
    // tests see that a refused version was read no further than its own four bytes.
    unsigned int uRead = 0;
    bool const bRead = zt_record_bytes_test::ReadInto(rxThing, aucBytes, uRead);
    if (puRead)
        *puRead = uRead;
    return bRead && uRead == aucBytes.size();
}

// Serves the dead body tests as well, since both nodes use the same neighbours.
class ConverseTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The installed pointer is the address of the member. Tests reset with m_xWorld = World(),
        // which assigns in place, so the pointer stays valid and the nodes see the new values at
        // once.
        ZT_Social_Neighbours::Install(&m_xWorld);
        ZT_LockSpace::Initialise();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp. The installed pointer must be cleared here
        // because m_xWorld dies with the fixture.
        ZT_LockSpace::Shutdown();
        ZT_Social_Neighbours::Install(nullptr);
    }
    // Activates and runs updates until the start delay is over.
    void Start(ZT_Behaviour_BTA_Converse& rxNode)
    {
        rxNode.Activate();
        // The drawn delay is below 5 s, so six steps of 1 s are enough to pass it: a delay of 4.9
        // s is over by the fifth. The limit also keeps a node that does not leave the waiting
        // state from looping for ever. Callers may find the node already finished, as when there
        // is no movement.
        for (int i = 0; i < 6 && rxNode.GetState() == ZT_Behaviour_BTA_Converse::kiWaitingToStart && !rxNode.IsFinished(); ++i)
            rxNode.Update(1.0f);
    }
    World m_xWorld;
    Brain m_xBrain;
};

using Converse = ZT_Behaviour_BTA_Converse;

// ---- Converse ------------------------------------------------------------------------------

TEST_F(ConverseTest, ActivationFailsOutsideTheConversationAndDrawsAStartDelayUnderFiveSeconds)
{
    m_xWorld.bInConversation = false;
    Converse xOutside(m_xBrain);
    xOutside.Activate();
    EXPECT_TRUE(xOutside.IsFinished() && xOutside.HasFailed());
    // Nor does his deactivation touch the conversation the others hold.
    xOutside.Deactivate();
    // Both counters start at 0, so the sum is 0 when neither a reset nor an end was requested.
    EXPECT_EQ(m_xWorld.uReset + m_xWorld.uEnded, 0u);

    m_xWorld.bInConversation = true;
    Converse xIn(m_xBrain);
    xIn.Activate();
    EXPECT_FALSE(xIn.IsFinished());
    // The delay is random, so its range is tested rather than a value.
    EXPECT_GE(xIn.GetStartDelay(), 0.0f);
    EXPECT_LT(xIn.GetStartDelay(), 5.0f);
}

// Close partners skip the walk; others route: a route under 30 m walks,
// one of 30 m or more ends without talk, a failed search fails.
TEST_F(ConverseTest, StartingRoutesOrSkipsTheWalk)
{
    struct Case
    {
        char const* szWhat;
        bool bClose;
        int iSearch;
        float fPath;
        int iState;
        bool bFinished, bFailed;
        unsigned int uRoutes, uWalks;
    };
    constexpr Case kaxCases[] = {
        {"partners 1-3 m apart", true, 2, 10.0f, Converse::kiGettingReady, false, false, 0, 0},
        {"searching", false, 2, 10.0f, Converse::kiFindingRoute, false, false, 1, 0},
        {"a 29 m route", false, 1, 29.0f, Converse::kiWalking, false, false, 1, 1},
        {"a 30 m route", false, 1, 30.0f, Converse::kiFindingRoute, true, false, 1, 0},
        {"no route", false, 0, 0.0f, Converse::kiFindingRoute, true, true, 1, 0},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        // Clears the counters of the previous case; without this the expected counts of routes and
        // resets would add up over the table.
        m_xWorld = World();
        m_xWorld.bClose = rxCase.bClose;
        m_xWorld.iSearch = rxCase.iSearch;
        m_xWorld.fPathLength = rxCase.fPath;
        Converse xNode(m_xBrain);
        Start(xNode);
        // Start ends as soon as the node leaves the waiting state. This further step lets it act
        // on the search result: 29 m starts the walk, 30 m finishes without one.
        xNode.Update(0.1f);
        EXPECT_EQ(xNode.GetState(), rxCase.iState);
        EXPECT_EQ(xNode.IsFinished(), rxCase.bFinished);
        EXPECT_EQ(xNode.HasFailed(), rxCase.bFailed);
        EXPECT_EQ(m_xWorld.uRoutes, rxCase.uRoutes);
        ASSERT_EQ(m_xWorld.axWalks.size(), rxCase.uWalks);
        if (rxCase.uWalks)
        {
            EXPECT_EQ(m_xWorld.axWalks[0].iEndStance, 2);
            // The partner stands 6 m along +z, so the end facing has z = 1 and not 6: it is a
            // direction of unit length.
            EXPECT_FLOAT_EQ(m_xWorld.axWalks[0].xFacing.z, 1.0f);
        }
        xNode.Deactivate();
        // Unfinished: reset, not ended.
        EXPECT_EQ(m_xWorld.uReset, 1u);
        EXPECT_EQ(m_xWorld.uEnded, 0u);
    }
    m_xWorld = World();
    // Without movement the node fails within Start itself, so no further update is needed.
    m_xWorld.bMovement = false;
    Converse xNoMovement(m_xBrain);
    Start(xNoMovement);
    EXPECT_TRUE(xNoMovement.IsFinished() && xNoMovement.HasFailed());
}

// The threaded update only notes the arrival; the next update stops the
// walk (plainly within 3 m of the partner) and lets the route go.
TEST_F(ConverseTest, TheThreadedUpdateLeavesTheSwitchToGettingReadyToTheUpdate)
{
    m_xWorld.iSearch = 1;
    Converse xNode(m_xBrain);
    Start(xNode);
    xNode.Update(0.1f);
    ASSERT_EQ(xNode.GetState(), Converse::kiWalking);
    // 3.5 m of path left is too far for an arrival; the 2.5 m set below is near enough. The state
    // stays kiWalking in both cases, and the difference shows after the next Update.
    m_xWorld.fRemaining = 3.5f;
    xNode.ThreadedUpdate(0.1f);
    EXPECT_EQ(xNode.GetState(), Converse::kiWalking);
    m_xWorld.fRemaining = 2.5f;
    m_xWorld.Place(kuPartner, {0.0f, 0.0f, 2.0f});
    // Measured against a count taken beforehand, because the check concerns the one stop made by
    // the next Update and not any made earlier.
    unsigned int const uStopsBefore = m_xWorld.uRouteStops;
    xNode.ThreadedUpdate(0.1f);
    EXPECT_EQ(xNode.GetState(), Converse::kiWalking);
    EXPECT_TRUE(m_xWorld.abStops.empty());
    EXPECT_EQ(m_xWorld.uRouteStops, uStopsBefore);
    xNode.Update(0.1f);
    EXPECT_EQ(xNode.GetState(), Converse::kiGettingReady);
    ASSERT_EQ(m_xWorld.abStops.size(), 1u);
    // The partner is now 2 m away, inside the 3 m limit, so the walk is cut without the stopping
    // animation.
    EXPECT_FALSE(m_xWorld.abStops[0]);
    EXPECT_EQ(m_xWorld.uRouteStops, uStopsBefore + 1);
    // A partner farther than 10 m is never arrived at.
    Converse xFar(m_xBrain);
    // The remaining path is still 2.5 m, short enough to arrive, but the partner is 11 m away.
    // Straight distance therefore counts besides path length, and the walk goes on.
    m_xWorld.Place(kuPartner, {0.0f, 0.0f, 11.0f});
    Start(xFar);
    xFar.Update(0.1f);
    ASSERT_EQ(xFar.GetState(), Converse::kiWalking);
    xFar.ThreadedUpdate(0.1f);
    xFar.Update(0.1f);
    EXPECT_EQ(xFar.GetState(), Converse::kiWalking);
}

// Getting ready: an unreacted partner ends it at once, a reacted one that
// never gets ready after 60 s; ready soldiers talk, then linger.
TEST_F(ConverseTest, GettingReadyEndsWithoutAPartnerOrAfterSixtySeconds)
{
    m_xWorld.bClose = true;
    m_xWorld.bPartnerReacted = false;
    Converse xUnreacted(m_xBrain);
    Start(xUnreacted);
    xUnreacted.Update(0.1f);
    // He finishes on the first update in this state without failing; a partner who does not take
    // part is a normal outcome.
    EXPECT_TRUE(xUnreacted.IsFinished());
    EXPECT_FALSE(xUnreacted.HasFailed());

    m_xWorld = World();
    m_xWorld.bClose = true;
    Converse xNode(m_xBrain);
    Start(xNode);
    ASSERT_EQ(xNode.GetState(), Converse::kiGettingReady);
    xNode.Update(1.0f);
    EXPECT_TRUE(xNode.IsReady());
    EXPECT_EQ(m_xWorld.uReadyCalls, 1u);
    // The 70 s bound stops the loop if the timeout does not fire.
    while (!xNode.IsFinished() && xNode.GetReadyTime() < 70.0f)
        xNode.Update(1.0f);
    EXPECT_TRUE(xNode.IsFinished());
    EXPECT_FALSE(xNode.HasFailed());
    // The limit must be exceeded, and with steps of 1 s it can be overshot by no more than one
    // step, hence the range above 60 and up to 61.
    EXPECT_GT(xNode.GetReadyTime(), 60.0f);
    EXPECT_LE(xNode.GetReadyTime(), 61.0f);
    // He was turned at least once while he waited.
    EXPECT_FALSE(m_xWorld.axLookAlong.empty());
}

// Checks the conditions at the moment talking starts. In the failing cases the node has already
// entered kiTalking when it gives up, so the state is the same for all rows and the finished and
// failed flags tell them apart.
TEST_F(ConverseTest, TalkNeedsAPartnerBeyondOneMetreInSight)
{
    struct Case
    {
        char const* szWhat;
        Tolva_Vector_3 xPartner;
        bool bLine;
        bool bTalks;
    };
    Case const kaxCases[] = {
        {"2 m, clear", {0.0f, 0.0f, 2.0f}, true, true},
        {"0.9 m", {0.0f, 0.0f, 0.9f}, true, false},
        {"2 m, blocked", {0.0f, 0.0f, 2.0f}, false, false},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        m_xWorld = World();
        m_xWorld.bClose = true;
        m_xWorld.bBothReady = true;
        m_xWorld.bLineClear = rxCase.bLine;
        m_xWorld.Place(kuPartner, rxCase.xPartner);
        Converse xNode(m_xBrain);
        Start(xNode);
        xNode.Update(0.1f);
        EXPECT_EQ(xNode.GetState(), Converse::kiTalking);
        EXPECT_EQ(xNode.IsFinished(), !rxCase.bTalks);
        EXPECT_EQ(xNode.HasFailed(), !rxCase.bTalks);
        if (rxCase.bTalks)
        {
            // The partner is 2 m ahead and the result is 1, so the stored direction is normalised.
            EXPECT_FLOAT_EQ(xNode.GetTalkDirection().z, 1.0f);
        }
    }
}

// After the lines: a 0-5 s linger; with an officer none, and the blueprint
// flag takes him as salute partner. The finished conversation is ended.
TEST_F(ConverseTest, AfterTheLinesTheSoldierLingersOrLeavesAnOfficerAtOnce)
{
    for (bool bOfficer : {false, true})
    {
        SCOPED_TRACE(bOfficer);
        m_xWorld = World();
        m_xWorld.bClose = m_xWorld.bBothReady = true;
        // Set in both passes, so the partner's type decides alone: type 2 is the officer, 0 an
        // ordinary soldier.
        m_xWorld.bSalutesOfficer = true;
        m_xWorld.Place(kuPartner, {0.0f, 0.0f, 2.0f}, bOfficer ? 2 : 0);
        Converse xNode(m_xBrain);
        Start(xNode);
        xNode.Update(0.1f);
        ASSERT_EQ(xNode.GetState(), Converse::kiTalking);
        // With lines still to come, another update must leave the conversation running.
        xNode.Update(0.1f);
        EXPECT_FALSE(xNode.IsConversationOver());
        m_xWorld.bLinesDone = true;
        xNode.Update(0.1f);
        ASSERT_TRUE(xNode.IsConversationOver());
        EXPECT_GE(xNode.GetEndDelay(), 0.0f);
        EXPECT_LT(xNode.GetEndDelay(), 5.0f);
        // A step this small finishes the node only when the end delay is 0, which is the officer's
        // case. The ordinary soldier gets the loop below, long enough for a delay under 5 s.
        xNode.Update(0.001f);
        if (!bOfficer)
        {
            for (int i = 0; i < 6 && !xNode.IsFinished(); ++i)
                xNode.Update(1.0f);
        }
        EXPECT_TRUE(xNode.IsFinished());
        EXPECT_FALSE(xNode.HasFailed());
        EXPECT_EQ(m_xWorld.uSalutePartner, bOfficer ? kuPartner : 999u);
        xNode.Deactivate();
        EXPECT_EQ(m_xWorld.uEnded, 1u);
        // Deactivation picks one of the two calls: an end for a conversation that ran to its
        // close, a reset for one broken off.
        EXPECT_EQ(m_xWorld.uReset, 0u);
    }
    // A conversation the manager no longer has ends the node with success.
    m_xWorld = World();
    Converse xLost(m_xBrain);
    Start(xLost);
    // Dropped after Start, because an inactive conversation would already fail the reaction call
    // in World. The partner is not close here, so the loss comes before any talk.
    m_xWorld.bActive = false;
    xLost.Update(0.1f);
    EXPECT_TRUE(xLost.IsFinished());
    EXPECT_FALSE(xLost.HasFailed());
}

// The node is saved while talking, so that state, ready flag, ready time and direction differ from
// those of a new node and a field lost in reading would show.
TEST_F(ConverseTest, TheStateRoundTripsAndOlderNewerAndDamagedStatesReadAsTheySay)
{
    m_xWorld.bClose = m_xWorld.bBothReady = true;
    m_xWorld.Place(kuPartner, {0.0f, 0.0f, 2.0f});
    Converse xNode(m_xBrain);
    Start(xNode);
    xNode.Update(0.5f);
    std::vector<unsigned char> const aucState = RecordOf(xNode);
    Converse xBack(m_xBrain);
    ASSERT_TRUE(ReadAll(aucState, xBack));
    EXPECT_EQ(xBack.GetState(), Converse::kiTalking);
    EXPECT_TRUE(xBack.IsReady());
    EXPECT_FLOAT_EQ(xBack.GetReadyTime(), xNode.GetReadyTime());
    EXPECT_FLOAT_EQ(xBack.GetTalkDirection().z, 1.0f);
    // Writing the restored node again and comparing bytes also covers saved fields that have no
    // getter.
    EXPECT_EQ(RecordOf(xBack), aucState);

    // Version 1 carries state, over and ready time: 21 bytes fewer than 4.
    std::vector<unsigned char> aucV1 = WithVersion(aucState, 1);
    aucV1.resize(aucState.size() - 21);
    Converse xOld(m_xBrain);
    ASSERT_TRUE(ReadAll(aucV1, xOld));
    EXPECT_EQ(xOld.GetState(), Converse::kiTalking);
    // What version 1 does not carry keeps its initial value: not ready, and a direction of zero
    // length. The saved state is still taken over.
    EXPECT_FALSE(xOld.IsReady());
    EXPECT_EQ(xOld.GetTalkDirection().MagnitudeSqd(), 0.0f);

    unsigned int uRead = 0;
    Converse xNewer(m_xBrain);
    EXPECT_FALSE(ReadAll(WithVersion(aucState, 5), xNewer, &uRead));
    // The reader stops after the four version bytes, so a newer layout is not interpreted.
    EXPECT_EQ(uRead, 4u);
    // One byte short must fail as well, even though everything before it is intact.
    EXPECT_FALSE(ReadAll(std::vector<unsigned char>(aucState.begin(), aucState.end() - 1), xNewer, &uRead));
    std::vector<unsigned char> aucBadState = aucState;
    int const iBad = 9;
    // The state lies 30 bytes before the end: 9 bytes for state, over flag and ready time, then
    // the 21 that version 1 lacks. A change to the saved layout has to move this offset too. The
    // value 9 is outside the known states.
    std::memcpy(aucBadState.data() + aucState.size() - 30, &iBad, 4);
    Converse xDamaged(m_xBrain);
    EXPECT_FALSE(ReadAll(aucBadState, xDamaged));
    // A refused state must not reach the node, which stays as it was constructed.
    EXPECT_EQ(xDamaged.GetState(), Converse::kiWaitingToStart);
}

// ---- Search dead body ------------------------------------------------------------------------

using DeadBody = ZT_Behaviour_BTA_SearchDeadBody;

TEST_F(ConverseTest, TheDeadBodySearchLocksTheResolvedPlaceAndRoutesThere)
{
    DeadBody xNode(m_xBrain);
    xNode.Activate();
    EXPECT_EQ(xNode.GetState(), DeadBody::kiRouteToBody);
    EXPECT_FLOAT_EQ(xNode.GetBodyPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(xNode.GetBodyPosition().z, 10.0f);
    // One search is requested on activation, to the resolved place and not the recorded one.
    EXPECT_EQ(m_xWorld.uPathSearches, 1u);
    ASSERT_NE(xNode.GetLock(), 0u);
    EXPECT_EQ(ZT_LockSpace::GetNumLocks(), 1u);
    // Deactivation gives the lock back and reports the body as investigated. Without the release
    // the place would stay taken after the search.
    xNode.Deactivate();
    EXPECT_EQ(xNode.GetLock(), 0u);
    EXPECT_EQ(ZT_LockSpace::GetNumLocks(), 0u);
    ASSERT_EQ(m_xWorld.auInvestigated.size(), 1u);
    EXPECT_EQ(m_xWorld.auInvestigated[0], kuBody);

    // No assignment: nothing to route to, so the node fails at once.
    m_xWorld = World();
    m_xWorld.bAssigned = false;
    DeadBody xUnassigned(m_xBrain);
    xUnassigned.Activate();
    EXPECT_TRUE(xUnassigned.IsFinished() && xUnassigned.HasFailed());
    EXPECT_EQ(m_xWorld.uPathSearches, 0u);
    // With no body assigned there is nothing to report, so deactivating must not mark one.
    xUnassigned.Deactivate();
    EXPECT_TRUE(m_xWorld.auInvestigated.empty());
}

// Under 2 m of path: success, no animation; within 1.5 m of the body the
// close search (8) facing it, else the far one (18) after a 15 m view stop.
TEST_F(ConverseTest, TheDeadBodySearchEndsShortRoutesAndPicksTheAnimationByDistance)
{
    struct Case
    {
        char const* szWhat;
        int iSearch;
        float fPath;
        // Distances are taken from z = 10: a body at z = 11 is 1 m away and close, one at z = 12
        // is 2 m away and far, with the limit at 1.5 m.
        Tolva_Vector_3 xBody;   // the body actor, the standing place at (1, 0, 10)
        bool bMoveFailed;
        int iAnimation;         // -1 none
        bool bFailed;
    };
    Case const kaxCases[] = {
        {"a 1.9 m route", 1, 1.9f, {1.0f, 0.0f, 11.0f}, false, -1, false},
        {"close", 1, 5.0f, {1.0f, 0.0f, 11.0f}, false, 8, false},
        {"far", 1, 5.0f, {1.0f, 0.0f, 12.0f}, false, 18, false},
        {"walk failed", 1, 5.0f, {1.0f, 0.0f, 11.0f}, true, -1, true},
        {"no route", 0, 0.0f, {1.0f, 0.0f, 11.0f}, false, -1, true},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        m_xWorld = World();
        m_xWorld.iSearch = rxCase.iSearch;
        m_xWorld.fPathLength = rxCase.fPath;
        m_xWorld.bMoveFailed = rxCase.bMoveFailed;
        // Moves the body actor alone. The standing place comes from xRecordedBody and remains at
        // (1, 0, 10).
        m_xWorld.Place(kuBody, rxCase.xBody);
        DeadBody xNode(m_xBrain);
        xNode.Activate();
        xNode.Update(0.1f);
        if (!xNode.IsFinished())
        {
            ASSERT_EQ(xNode.GetState(), DeadBody::kiWalkToBody);
            ASSERT_EQ(m_xWorld.axWalks.size(), 1u);
            // 11.5 is the standing place's z of 10 plus the 1.5 m limit. A close body gives the
            // walk an end facing; a far one leaves the facing at zero.
            bool const bClose = rxCase.xBody.z < 11.5f;
            EXPECT_EQ(m_xWorld.axWalks[0].xFacing.MagnitudeSqd() > 0.0f, bClose);
            EXPECT_FLOAT_EQ(m_xWorld.axWalks[0].fViewDistance, 15.0f);
            EXPECT_FLOAT_EQ(m_xWorld.axWalks[0].fSpeed, 0.0f);
            xNode.Update(0.1f);
            // In the failed walk case bMoveFailed is already true here, yet the node must go on.
            // The failure counts once the movement also reports that it is finished, which the
            // next lines bring about.
            EXPECT_FALSE(xNode.IsFinished());
            m_xWorld.bMoveFinished = true;
            xNode.Update(0.1f);
        }
        if (rxCase.iAnimation >= 0)
        {
            ASSERT_EQ(m_xWorld.aiPlayed.size(), 1u);
            EXPECT_EQ(m_xWorld.aiPlayed[0], rxCase.iAnimation);
            // The animation is still playing, so this update must not finish the node; the one
            // after bPlaying is cleared does.
            xNode.Update(0.1f);
            EXPECT_FALSE(xNode.IsFinished());
            m_xWorld.bPlaying = false;
            xNode.Update(0.1f);
        }
        else
        {
            EXPECT_TRUE(m_xWorld.aiPlayed.empty());
        }
        EXPECT_TRUE(xNode.IsFinished());
        EXPECT_EQ(xNode.HasFailed(), rxCase.bFailed);
        xNode.Deactivate();
        // The body is marked once whatever the outcome, also after a failed walk or a missing
        // route.
        EXPECT_EQ(m_xWorld.auInvestigated.size(), 1u);
    }
}

TEST_F(ConverseTest, TheRecordsAndTheDeadBodyStateReadTheirVersions)
{
    // The converse record is a plain record; only version 0 is read.
    ZT_BehaviourParams_BTA_Converse xConverse;
    EXPECT_TRUE(xConverse.IsBaseOrDerivativeOf(1078));
    EXPECT_TRUE(xConverse.IsBaseOrDerivativeOf(1));
    // The type test accepts 1078 and 1 but not the BTA base, so code that asks for that base will
    // not match this record.
    EXPECT_FALSE(xConverse.IsBaseOrDerivativeOf(Kovo_BehaviourParams_BTA_Base::kuTypeID));
    std::vector<unsigned char> const aucConverse = RecordOf(xConverse);
    ZT_BehaviourParams_BTA_Converse xConverseBack;
    EXPECT_TRUE(ReadAll(aucConverse, xConverseBack));
    unsigned int uRead = 0;
    EXPECT_FALSE(ReadAll(WithVersion(aucConverse, 1), xConverseBack, &uRead));
    // As with the node states, a refused version costs four bytes and no more.
    EXPECT_EQ(uRead, 4u);
    EXPECT_FALSE(ReadAll(std::vector<unsigned char>(aucConverse.begin(), aucConverse.end() - 1), xConverseBack));

    ZT_BehaviourParams_BTA_SearchDeadBody xRecord;
    std::vector<unsigned char> const aucRecord = RecordOf(xRecord);
    ZT_BehaviourParams_BTA_SearchDeadBody xRecordBack;
    EXPECT_TRUE(ReadAll(aucRecord, xRecordBack));
    // Version 0 is accepted with the same number of bytes, so it differs from the written record
    // in the version field alone. Version 2 is refused.
    EXPECT_TRUE(ReadAll(WithVersion(aucRecord, 0), xRecordBack));
    EXPECT_FALSE(ReadAll(WithVersion(aucRecord, 2), xRecordBack, &uRead));
    EXPECT_EQ(uRead, 4u);

    DeadBody xNode(m_xBrain);
    xNode.Activate();
    // Saved before Deactivate, while the node still holds its route state and the resolved body
    // position.
    std::vector<unsigned char> const aucState = RecordOf(xNode);
    xNode.Deactivate();
    DeadBody xBack(m_xBrain);
    ASSERT_TRUE(ReadAll(aucState, xBack));
    EXPECT_EQ(xBack.GetState(), DeadBody::kiRouteToBody);
    EXPECT_FLOAT_EQ(xBack.GetBodyPosition().x, 1.0f);
    EXPECT_EQ(RecordOf(xBack), aucState);
    DeadBody xNewer(m_xBrain);
    EXPECT_FALSE(ReadAll(WithVersion(aucState, 2), xNewer, &uRead));
    EXPECT_EQ(uRead, 4u);
    EXPECT_FALSE(ReadAll(std::vector<unsigned char>(aucState.begin(), aucState.end() - 2), xNewer));
    std::vector<unsigned char> aucBad = aucState;
    int const iBad = -3;
    // In this node's record the state lies 20 bytes before the end. The value -3 tests the lower
    // bound, where the converse test goes past the upper one.
    std::memcpy(aucBad.data() + aucState.size() - 20, &iBad, 4);
    EXPECT_FALSE(ReadAll(aucBad, xNewer));
    // The same node has now been through three refused reads and must still be idle.
    EXPECT_EQ(xNewer.GetState(), DeadBody::kiIdle);
}
} // namespace zt_converse_test
