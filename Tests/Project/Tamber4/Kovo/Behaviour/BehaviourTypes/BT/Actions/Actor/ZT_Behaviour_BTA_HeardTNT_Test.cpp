/*
 * Drives the TNT and satchel reactions a quarter second at a time against a scripted world and
 * checks the states, requests and saved bytes that result. The fixture installs its World as the
 * neighbour object the reactions talk to, so a test sets World fields, activates a node, runs a
 * counted number of updates and then reads the node's getters and the World's counters. Changing a
 * World field between two runs plays the part of the game answering. Searches, movement and
 * charges therefore change when a test says so, which makes exact update counts meaningful. The
 * last test leaves the fixture aside and asks a plain ZT_Explosive_Neighbours about a real client
 * tank.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_HeardTNT.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ReactToSatchel.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_CombatReactions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Explosive_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Grenade_TestWorld.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_RecordBytes.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Tank.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace zt_heard_tnt_test
{
using namespace zt_record_bytes_test;
using TNT = ZT_Behaviour_BTA_HeardTNT;

// The two guids differ so that a node holding the wrong source shows up. IsTrap, IsProjectile and
// GetCharge answer for the guid in xSound.uSource, so a test that changes the kind of charge
// changes this source as well.
constexpr unsigned int kuTrap = 9270;
constexpr unsigned int kuProjectile = 9271;

// A brain whose away searches are plain objects it counts.
using Brain = zt_grenade_test::Brain;

// A recording world: every answer is a field, every request is kept.
struct World : ZT_Explosive_Neighbours
{
    bool bSound = true;
    // The sound lies 4 m along x, inside the 20 m default range, so a test that says nothing about
    // distance gets a node that starts.
    Sound xSound{Tolva_Vector_3(4.0f, 0.0f, 0.0f), kuProjectile};
    // Zero means the settings give no usable range, and the node falls back to its 20 m default.
    // The activation cases check that -1 does the same, while 5 is taken as it is.
    float fRange = 0.0f;
    // The three flags work together: bTrap and bProjectile choose the kind, and bChargeExists
    // overrides both. Clearing bChargeExists alone makes the charge vanish in mid reaction without
    // losing its kind.
    bool bTrap = false, bProjectile = true, bChargeExists = true;
    Charge xCharge;
    // With these defaults Draw returns 0 + (10 - 0) * 0.5 = 5 seconds. Tests that need an exact
    // defuse time set both bounds to the same value, which makes fDraw irrelevant.
    float fLower = 0.0f, fUpper = 10.0f, fDraw = 0.5f;
    bool bCombat = false, bSees = false, bRegistered = true, bAssigned = false;
    // A value of 1 makes the node treat the charge as a flagged threat and flinch from it; -1
    // leaves it unflagged.
    int iVision = -1;
    // The investigation kind that bAssigned counts for. The TNT reaction asks with 21 and the
    // satchel reaction with 25, so satchel tests must change this field or the soldier is not
    // taken for the investigator.
    int iAssignedKind = 21;
    Soldier xSoldier;
    Movement xMove;
    // These are the favourable answers: he can stand there, a side of the charge is usable and the
    // flight path leads somewhere. A test turns off just the one it is about.
    bool bMovement = true, bStand = true, bCandidate = true, bFlightPoint = true, bFlightEnds = false;
    Tolva_Vector_3 xFlightPoint{-6.0f, 0.0f, 0.0f};
    std::vector<int> aiDressings;
    std::vector<Tolva_Vector_3> axRoutes, axSequences;
    unsigned int uSearches = 0, uClaims = 0, uDisarms = 0, uTrapMessages = 0, uFinishedInvestigations = 0, uDefuseCompletes = 0;
    unsigned int uUnstows = 0, uStows = 0, uTraversals = 0, uTraversalStops = 0, uLockRemovals = 0;
    std::vector<unsigned int> auBarks, auContexts;
    std::vector<int> aiStates;

    World()
    {
        // Movement must be active and the soldier must be a client for the usual reaction to
        // proceed, so both are set here. Assigning a fresh World() restores them along with every
        // other field and counter.
        xMove.bActive = true;
        xSoldier.bClient = true;
    }
    bool GetMostRecentSound(unsigned int, unsigned int uType, Sound& rxOut) const override
    {
        // The sound is written out even when the answer is false, so a node that ignored the
        // return value would still see a plausible position and source. Both the TNT and the
        // satchel sound types get this one sound.
        rxOut = xSound;
        return bSound && (uType == TNT::kuSoundType || uType == ZT_Behaviour_BTA_ReactToSatchel::kuSoundType);
    }
    float GetHearingRange(Kovo_Project_Brain const&, unsigned int) const override { return fRange; }
    bool IsTrap(unsigned int uGuid) const override { return bTrap && bChargeExists && uGuid == xSound.uSource; }
    bool IsProjectile(unsigned int uGuid) const override { return bProjectile && bChargeExists && uGuid == xSound.uSource; }
    bool GetCharge(unsigned int uGuid, bool bIsProjectile, Charge& rxOut) const override
    {
        rxOut = xCharge;
        // The caller's idea of the kind has to match the world's: asking for a trap as a
        // projectile fails even though the guid is right. The charge data is copied at each call,
        // so later changes to xCharge reach the node on its next update.
        return bChargeExists && uGuid == xSound.uSource && (bIsProjectile ? bProjectile : bTrap);
    }
    void Claim(unsigned int, bool) override { ++uClaims; }
    void Disarm(unsigned int) override
    {
        ++uDisarms;
        // The flag is kept in the world's charge, so the node can find its own disarm on the
        // following update. That is why the 20 s defuse needs one more update to finish after
        // uDisarms has risen.
        xCharge.bDisarmed = true;
    }
    // Counts the message but leaves the trap in place, unlike Disarm, which changes the charge. A
    // test has to clear bChargeExists itself to play the trap's removal.
    void SendTrapDefused(unsigned int, unsigned int) override { ++uTrapMessages; }
    void GetDefuseTimeBounds(float& rfLower, float& rfUpper) const override
    {
        rfLower = fLower;
        rfUpper = fUpper;
    }
    // Linear between the bounds instead of random, so the drawn time can be predicted: bounds 2
    // and 4 with fDraw 0.5 give 3.
    float Draw(Kovo_Project_Brain&, float fA, float fB) override { return fA + (fB - fA) * fDraw; }
    bool IsInCombat(Kovo_Project_Brain const&) const override { return bCombat; }
    bool CanSeeAnyTarget(Kovo_Project_Brain const&) const override { return bSees; }
    int GetThreatVisionState(Kovo_Project_Brain const&) const override { return iVision; }
    bool IsAnyInvestigationRegistered() const override { return bRegistered; }
    bool IsInvestigating(Kovo_Project_Brain const&, int) const override { return bAssigned; }
    // Both conditions count, so a soldier assigned to a satchel (25) is not the investigator of a
    // TNT charge (21).
    bool IsAssignedInvestigator(Kovo_Project_Brain const&, int iKind) const override { return bAssigned && iKind == iAssignedKind; }
    void FinishInvestigation(Kovo_Project_Brain&) override { ++uFinishedInvestigations; }
    void SetReactingToGrenade(Kovo_Project_Brain&, bool) override {}
    void Bark(Kovo_Project_Brain&, unsigned int uCategory) override { auBarks.push_back(uCategory); }
    void LookAlong(Kovo_Project_Brain&, Tolva_Vector_3 const&) override {}
    bool GetEyes(Kovo_Project_Brain const&, Tolva_Vector_3&) const override { return false; }
    bool GetSoldier(Kovo_Project_Brain const&, Soldier& rxOut) const override
    {
        rxOut = xSoldier;
        return true;
    }
    void PlayDressing(Kovo_Project_Brain&, int iAnimation, float) override { aiDressings.push_back(iAnimation); }
    void CancelDressing(Kovo_Project_Brain&) override {}
    void StowCurrent(Kovo_Project_Brain&) override { ++uStows; }
    void UnstowWeapon(Kovo_Project_Brain&) override { ++uUnstows; }
    void DefuseComplete(Kovo_Project_Brain&) override { ++uDefuseCompletes; }
    void StopActorMoving(Kovo_Project_Brain&) override {}
    // Position, context and state go into three vectors in step, so comparing a whole vector with
    // one element checks both the value and that the sequence was sent once.
    void SendDefuseSequence(Kovo_Project_Brain&, Tolva_Vector_3 const& rxAt, Tolva_Vector_3 const&, unsigned int uContext, int iState) override
    {
        axSequences.push_back(rxAt);
        auContexts.push_back(uContext);
        aiStates.push_back(iState);
    }
    bool CanStandAt(Kovo_Project_Brain const&, Tolva_Vector_3 const&) const override { return bStand; }
    // Kept apart from bStand because the route needs both answers. kNoShape is a third answer that
    // makes the node wait, whereas kBlocked makes it give up or flee.
    Fit eFit = Fit::kFits;
    Fit FitSoldierAt(Kovo_Project_Brain const&, Tolva_Vector_3 const&) const override { return eFit; }
    bool SettleDefuseCandidate(unsigned int, Tolva_Vector_3 const&, Tolva_Vector_3 const& rxAbove, Tolva_Vector_3& rxOut) const override
    {
        // No ground is probed: the raised point comes back unchanged. Route positions in the tests
        // therefore still hold the 0.6 m lift, which real ground would have taken away.
        rxOut = rxAbove;
        return bCandidate;
    }
    bool GetMovement(Kovo_Project_Brain const&, Movement& rxOut) const override
    {
        // iSearchStatus is what steers a waiting node: 2 keeps the search pending, 1 reports a
        // path and 0 a failure. bFinished tells it that the walk has ended.
        rxOut = xMove;
        return bMovement;
    }
    void StartTraversal(Kovo_Project_Brain&, float) override { ++uTraversals; }
    void StopTraversal(Kovo_Project_Brain&) override { ++uTraversalStops; }
    void StopSearch(Kovo_Project_Brain&, Tolva_Navigation::SearchFunctor const*) override {}
    void StartRouteTo(Kovo_Project_Brain&, Tolva_Vector_3 const& rxTo, unsigned int& ruLock) override
    {
        axRoutes.push_back(rxTo);
        // Any non-zero value serves as a held lock. RemoveLock sets it back to 0, so the caller's
        // variable shows whether a lock is held.
        ruLock = 77;
    }
    // Counts the flight searches. Routes to a charge go through StartRouteTo or
    // StartRouteToLocator instead, so uSearches rising means that he is fleeing.
    void StartSearch(Kovo_Project_Brain&, Tolva_Navigation::SearchFunctor*) override { ++uSearches; }
    bool GetFlightPoint(Kovo_Project_Brain const&, Tolva_Vector_3& rxOut, bool& rbEnds) const override
    {
        rxOut = xFlightPoint;
        rbEnds = bFlightEnds;
        return bFlightPoint;
    }
    // Satchels.
    bool bSatchel = true, bLocator = true;
    Tolva_Vector_3 xLocator{3.0f, 0.0f, 0.0f};
    float fMarkerHeight = 0.0f;
    std::vector<Tolva_Vector_3> axLocatorRoutes;
    bool SatchelExists(unsigned int uGuid) const override { return bSatchel && uGuid == xSound.uSource; }
    bool GetSatchelLocator(unsigned int, Tolva_Vector_3& rxAt, Tolva_Matrix_3x3&) const override
    {
        rxAt = xLocator;
        return bLocator;
    }
    float GetSatchelMarkerHeight(unsigned int) const override { return fMarkerHeight; }
    void DropOntoGround(Kovo_Project_Brain const&, Tolva_Vector_3&) const override {}
    // Records the destination and leaves the lock and the search functor as the caller had them.
    // The satchel node then takes its progress from GetMovement alone.
    void StartRouteToLocator(Kovo_Project_Brain&, Tolva_Vector_3 const& rxTo, Tolva_Matrix_3x3 const&, unsigned int&,
                             Tolva_Navigation::SearchFunctor*&) override
    {
        axLocatorRoutes.push_back(rxTo);
    }
    void RemoveLock(unsigned int& ruLock) override
    {
        ++uLockRemovals;
        ruLock = 0;
    }
};

class HeardTNTTest : public testing::Test
{
protected:
    // The node reaches the world through this installed pointer. Tests reset by assigning World()
    // into m_xWorld, which keeps the address, so the pointer stays good and nothing has to be
    // installed again.
    void SetUp() override { ZT_Explosive_Neighbours::Install(&m_xWorld); }
    // Removes the pointer before the fixture, and m_xWorld with it, is destroyed.
    void TearDown() override { ZT_Explosive_Neighbours::Install(nullptr); }
    // Quarter seconds add up exactly.
    template <class Node>
    void Run(Node& rxNode, unsigned int uUpdates, float fStep = 0.25f)
    {
        // The count is an upper limit, since the loop stops once the node has finished. With the
        // default step, 20 updates are exactly 5 s: 0.25 is a power of two, so the sum carries no
        // rounding error and time limits can be checked to the single update.
        for (unsigned int u = 0; u < uUpdates && !rxNode.IsFinished(); ++u)
            rxNode.Update(fStep);
    }
    // HasFailed is read together with IsFinished, so a node that is still running counts as
    // neither failed nor succeeded.
    static bool Failed(TNT const& rxNode) { return rxNode.IsFinished() && rxNode.HasFailed(); }
    static bool Succeeded(TNT const& rxNode) { return rxNode.IsFinished() && !rxNode.HasFailed(); }
    // Switches the default projectile to a trap. It writes into m_xWorld, so it has to come after
    // any m_xWorld = World(), which would undo it.
    void UseTrap()
    {
        m_xWorld.bTrap = true;
        m_xWorld.bProjectile = false;
        m_xWorld.xSound.uSource = kuTrap;
    }

    World m_xWorld;
    Brain m_xBrain;
};

TEST_F(HeardTNTTest, ActivationTakesAHeardTrapOrProjectileInRangeAndIgnoresATrapInCombat)
{
    struct Case
    {
        char const* szName;
        bool bSound, bTrap, bProjectile, bCombat;
        float fRange, fDistance;
        bool bFails;
    };
    // The range is exclusive: 19.9 m starts the node and exactly 20 m fails it. The two combat
    // rows differ in the kind alone: a trap is ignored during combat, while a projectile still has
    // to be fled from.
    Case const axCases[] = {
        {"nothing heard", false, false, true, false, 0.0f, 4.0f, true},
        {"a projectile within the default 20 m", true, false, true, false, 0.0f, 19.9f, false},
        {"a projectile at the default 20 m", true, false, true, false, -1.0f, 20.0f, true},
        {"beyond the settings' range", true, false, true, false, 5.0f, 6.0f, true},
        {"a trap heard in combat", true, true, false, true, 0.0f, 4.0f, true},
        {"a trap out of combat", true, true, false, false, 0.0f, 4.0f, false},
        {"a projectile in combat", true, false, true, true, 0.0f, 4.0f, false},
        {"neither trap nor projectile", true, false, false, false, 0.0f, 4.0f, true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xWorld = World();
        m_xWorld.bSound = rxCase.bSound;
        m_xWorld.bTrap = rxCase.bTrap;
        m_xWorld.bProjectile = rxCase.bProjectile;
        m_xWorld.bCombat = rxCase.bCombat;
        m_xWorld.fRange = rxCase.fRange;
        m_xWorld.xSound.xPosition = Tolva_Vector_3(rxCase.fDistance, 0.0f, 0.0f);
        // A new node for each row, because a node that has already finished would carry its result
        // into the next one.
        TNT xNode(m_xBrain);
        xNode.Activate();
        EXPECT_EQ(Failed(xNode), rxCase.bFails);
        if (!rxCase.bFails)
        {
            EXPECT_EQ(xNode.GetChargeGuid(), m_xWorld.xSound.uSource);
            EXPECT_EQ(xNode.IsProjectile(), !rxCase.bTrap);
            // Activation accepts the charge and stops at kStart. Choosing a reaction is left to
            // the first update.
            EXPECT_EQ(xNode.GetBehaviourState(), TNT::kStart);
        }
    }
}

TEST_F(HeardTNTTest, AProjectileHeardInCombatMakesHimFleeAndTheFlightPathDecides)
{
    struct Case
    {
        char const* szName;
        float fWaitBefore;   // reaction time before the search answers
        bool bThreat, bFailed, bEnds;
        Tolva_Vector_3 xPoint;
        short sState;
    };
    // The rows vary one input at a time around the first. The charge lies at x = 4, so a flight
    // point at x = -6 leads away from it and one at x = 3 leads towards it. The third row combines
    // such a point with a long wait, and then he cowers instead of running.
    Case const axCases[] = {
        {"a young reaction runs", 0.0f, false, false, false, Tolva_Vector_3(-6.0f, 0.0f, 0.0f), TNT::kRunAway},
        {"a flagged threat flinches away", 0.0f, true, false, false, Tolva_Vector_3(-6.0f, 0.0f, 0.0f), TNT::kFlinch},
        {"an old reaction towards the charge cowers", 5.5f, false, false, false, Tolva_Vector_3(3.0f, 0.0f, 0.0f), TNT::kCower},
        {"a failed search cowers", 0.0f, false, true, false, Tolva_Vector_3(-6.0f, 0.0f, 0.0f), TNT::kCower},
        {"a path ending at once cowers", 0.0f, false, false, true, Tolva_Vector_3(-6.0f, 0.0f, 0.0f), TNT::kCower},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xWorld = World();
        m_xWorld.bCombat = true;
        m_xWorld.iVision = rxCase.bThreat ? 1 : -1;
        // Holds the search pending, so the first update stops in kWaitEvaluation and the reaction
        // can age before an answer comes.
        m_xWorld.xMove.iSearchStatus = 2;
        m_xWorld.xFlightPoint = rxCase.xPoint;
        m_xWorld.bFlightEnds = rxCase.bEnds;
        TNT xNode(m_xBrain);
        xNode.Activate();
        Run(xNode, 1);
        EXPECT_EQ(xNode.GetBehaviourState(), TNT::kWaitEvaluation);
        EXPECT_EQ(xNode.GetEvaluationState(), TNT::kEvalFlight);
        EXPECT_EQ(m_xWorld.uSearches, 1u);
        // Turns the wait into updates: 5.5 / 0.25 = 22, and 0 / 0.25 runs none. The search is
        // still pending all this time, so the reaction time grows while the state stays.
        Run(xNode, static_cast<unsigned int>(rxCase.fWaitBefore / 0.25f));
        // The answer comes now and is read by the one update that follows. A failed search leads
        // to cowering whatever the flight point says.
        m_xWorld.xMove.iSearchStatus = rxCase.bFailed ? 0 : 1;
        Run(xNode, 1);
        EXPECT_EQ(xNode.GetBehaviourState(), rxCase.sState);
        EXPECT_EQ(xNode.GetEvaluationState(), TNT::kEvalNone);
        if (rxCase.sState == TNT::kFlinch)
        {
            // The charge is on the positive x side, so the flinch direction points along negative
            // x with length 1.
            EXPECT_NEAR(xNode.GetAvoidDirection().x, -1.0f, 1e-5f);
        }
        if (rxCase.sState == TNT::kRunAway)
        {
            // Comparing the whole vector also proves that nothing else was barked during the
            // search or the wait.
            EXPECT_EQ(m_xWorld.auBarks, std::vector<unsigned int>{57});
        }
    }
}

TEST_F(HeardTNTTest, ATrapHeardByAnotherSoldierSurprisesHimUntilItIsGone)
{
    UseTrap();
    TNT xNode(m_xBrain);
    xNode.Activate();
    Run(xNode, 1);
    EXPECT_EQ(xNode.GetBehaviourState(), TNT::kSurprised);
    EXPECT_EQ(m_xWorld.aiDressings.front(), 25);
    // The world now reports the dressing as running, and with that the next update moves on from
    // kSurprised to kWaitChargeGone.
    m_xWorld.xSoldier.bDressingActive = true;
    Run(xNode, 1);
    EXPECT_EQ(xNode.GetBehaviourState(), TNT::kWaitChargeGone);
    m_xWorld.bChargeExists = false;
    Run(xNode, 1);
    EXPECT_TRUE(Succeeded(xNode));
    // The weapon is brought back when the reaction ends, so a soldier is not left without it after
    // the trap has gone.
    EXPECT_EQ(m_xWorld.uUnstows, 1u);
}

TEST_F(HeardTNTTest, WithNoInvestigationRegisteredHeWaitsFiveSecondsBeforeCommitting)
{
    m_xWorld.bRegistered = false;
    TNT xNode(m_xBrain);
    xNode.Activate();
    // 19 updates make 4.75 s, one step short of the limit. The twentieth reaches 5.0 s exactly and
    // commits him, so the limit itself counts as reached.
    Run(xNode, 19);
    EXPECT_EQ(xNode.GetBehaviourState(), TNT::kStart);
    EXPECT_FALSE(xNode.IsCommitted());
    Run(xNode, 1);
    EXPECT_TRUE(xNode.IsCommitted());
}

// The sticky alert holds from the commitment to the end of the reaction,
// whichever way it ends.
TEST_F(HeardTNTTest, TheStickyAlertHoldsFromTheCommitmentUntilTheReactionEnds)
{
    {
        SCOPED_TRACE("waiting without an investigation, then ending when the charge is gone");
        // The alert belongs to m_xBrain, which all four blocks share and World() does not reset.
        // Each block has to leave it cleared, or the first check of the next one would say nothing
        // about that block's own node.
        m_xWorld.bRegistered = false;
        TNT xNode(m_xBrain);
        xNode.Activate();
        Run(xNode, 19);
        EXPECT_FALSE(m_xBrain.HasStickyAlert()) << "not before he commits";
        Run(xNode, 1);
        EXPECT_TRUE(m_xBrain.HasStickyAlert());
        m_xWorld.bChargeExists = false;
        Run(xNode, 1);
        EXPECT_TRUE(Succeeded(xNode));
        EXPECT_FALSE(m_xBrain.HasStickyAlert());
    }
    {
        SCOPED_TRACE("deactivated while defusing");
        m_xWorld = World();
        m_xWorld.bAssigned = true;
        TNT xNode(m_xBrain);
        xNode.Activate();
        Run(xNode, 1);
        EXPECT_TRUE(m_xBrain.HasStickyAlert());
        // Deactivation from outside has to clear the alert too, because the node gets no further
        // update in which it could end the reaction itself.
        xNode.Deactivate();
        EXPECT_FALSE(m_xBrain.HasStickyAlert());
    }
    {
        SCOPED_TRACE("in combat he flees without the sticky alert");
        m_xWorld = World();
        m_xWorld.bCombat = true;
        TNT xNode(m_xBrain);
        xNode.Activate();
        Run(xNode, 1);
        EXPECT_FALSE(m_xBrain.HasStickyAlert());
    }
    {
        SCOPED_TRACE("a satchel: set on commitment, cleared at the end");
        m_xWorld = World();
        m_xWorld.bAssigned = true;
        // Without kind 25 he would not be the satchel's investigator and would take another path
        // than the one meant here.
        m_xWorld.iAssignedKind = 25;
        m_xWorld.xSound.uSource = 9272;
        ZT_Behaviour_BTA_ReactToSatchel xNode(m_xBrain);
        xNode.Activate();
        Run(xNode, 1);
        EXPECT_TRUE(m_xBrain.HasStickyAlert());
        m_xWorld.bSatchel = false;
        Run(xNode, 1);
        EXPECT_TRUE(xNode.IsFinished());
        EXPECT_FALSE(m_xBrain.HasStickyAlert());
    }
}

// The investigator: rest, route, walk, defuse.
TEST_F(HeardTNTTest, TheInvestigatorWaitsForRestWalksToTheChargeAndA20sDefuseCompletes)
{
    m_xWorld.bAssigned = true;
    // The charge starts in motion, so the node has to pass through kEvalWaitRest before it asks
    // for a route.
    m_xWorld.xCharge.bAsleep = false;
    m_xWorld.bCandidate = false;   // no usable side: defuse at the charge
    // Equal bounds fix the time: 20 + (20 - 20) * 0.5 = 20 s. That is more than the 15 s reaction
    // limit, which is the point of the test.
    m_xWorld.fLower = m_xWorld.fUpper = 20.0f;
    m_xWorld.xMove.iSearchStatus = 2;
    TNT xNode(m_xBrain);
    xNode.Activate();
    Run(xNode, 1);
    EXPECT_EQ(m_xWorld.uClaims, 1u);
    EXPECT_FLOAT_EQ(xNode.GetDefuseTime(), 20.0f);
    EXPECT_EQ(xNode.GetEvaluationState(), TNT::kEvalWaitRest);
    Run(xNode, 2);
    EXPECT_EQ(xNode.GetEvaluationState(), TNT::kEvalWaitRest) << "a moving projectile is not approached";
    // The charge comes to rest 1 m away from where it was heard. The route has to lead to this
    // position, which shows that the node reads the charge again instead of keeping the place of
    // the sound.
    m_xWorld.xCharge.xPosition = Tolva_Vector_3(4.0f, 0.0f, 1.0f);
    m_xWorld.xCharge.bAsleep = true;
    Run(xNode, 1);
    EXPECT_EQ(xNode.GetEvaluationState(), TNT::kEvalRoute);
    ASSERT_EQ(m_xWorld.axRoutes.size(), 1u);
    EXPECT_EQ(m_xWorld.axRoutes[0], m_xWorld.xCharge.xPosition);
    EXPECT_EQ(xNode.GetDefusePosition(), m_xWorld.xCharge.xPosition);
    // From here each update makes one step: path found and weapon stowed, walk finished, defuse
    // sequence sent. The checks in between fail if two steps are merged or an extra one is added.
    m_xWorld.xMove.iSearchStatus = 1;
    Run(xNode, 1);
    EXPECT_EQ(xNode.GetBehaviourState(), TNT::kWalkToCharge);
    EXPECT_EQ(m_xWorld.uStows, 1u);
    m_xWorld.xMove.bFinished = true;
    Run(xNode, 1);
    EXPECT_EQ(xNode.GetBehaviourState(), TNT::kStartDefuse);
    Run(xNode, 1);
    EXPECT_EQ(xNode.GetBehaviourState(), TNT::kDefusing);
    EXPECT_EQ(m_xWorld.axSequences.size(), 1u);
    EXPECT_EQ(m_xWorld.auContexts, std::vector<unsigned int>{0xFA95BE9Du});
    EXPECT_EQ(m_xWorld.aiStates, std::vector<int>{3});
    // Past the 15 s limit the defuse goes on; at 20 s the projectile is disarmed.
    Run(xNode, 79);
    EXPECT_GT(xNode.GetReactionTime(), TNT::kfReactionLimit);
    EXPECT_FALSE(xNode.IsFinished());
    EXPECT_EQ(m_xWorld.uDisarms, 0u);
    Run(xNode, 1);
    EXPECT_EQ(m_xWorld.uDisarms, 1u);
    Run(xNode, 1);
    EXPECT_TRUE(Succeeded(xNode));
    EXPECT_EQ(m_xWorld.uDefuseCompletes, 1u);
    EXPECT_EQ(m_xWorld.uFinishedInvestigations, 1u);
}

TEST_F(HeardTNTTest, ADefuseOfATrapSendsItsMessageAndASideOfTheChargeIsPreferred)
{
    UseTrap();
    m_xWorld.xCharge.xPosition = m_xWorld.xSound.xPosition;
    m_xWorld.bAssigned = true;
    m_xWorld.fLower = m_xWorld.fUpper = 1.0f;
    // Path and arrival are both reported from the start, so the node goes through the approach
    // without waiting and few updates are needed.
    m_xWorld.xMove.iSearchStatus = 1;
    m_xWorld.xMove.bFinished = true;
    TNT xNode(m_xBrain);
    xNode.Activate();
    Run(xNode, 2);
    ASSERT_EQ(m_xWorld.axRoutes.size(), 1u);
    // Half a metre beyond the charge on the soldier's line, lifted 0.6 m for the ground probe.
    EXPECT_NEAR(m_xWorld.axRoutes[0].x, 4.5f, 1e-5f);
    EXPECT_NEAR(m_xWorld.axRoutes[0].y, -0.6f, 1e-5f);
    // Six updates are 1.5 s: four of them cover the 1 s defuse and the rest the steps before it. A
    // count of exactly 1 also shows that the message is not repeated.
    Run(xNode, 6);
    EXPECT_EQ(m_xWorld.uTrapMessages, 1u) << "one second of defusing";
    m_xWorld.bChargeExists = false;   // the trap goes when told
    Run(xNode, 1);
    EXPECT_TRUE(Succeeded(xNode));
}

// The investigator goes to the charge only where he can stand and his
// collision fits; without a collision shape nothing happens yet.
TEST_F(HeardTNTTest, TheRouteToTheChargeNeedsWaypointSpaceAndHisCollisionToFitThere)
{
    using Fit = ZT_Explosive_Neighbours::Fit;
    enum class Outcome
    {
        kWaits,   // still finding the route, nothing asked
        kRoute,   // the route search to a side of the charge
        kGivesUp, // a trap: finished, the investigation left open
        kFlees,   // a projectile: the flight search
    };
    struct Case
    {
        char const* szName;
        bool bTrap;
        bool bStand;
        Fit eFit;
        Outcome eOutcome;
    };
    // Space and fit must both be good for a route, and the fourth and fifth rows break one each.
    // What follows a refusal depends on the kind: a trap can be left alone, but a projectile has
    // to be fled from. A missing shape is not a refusal, so both kinds wait.
    Case const axCases[] = {
        {"no collision shape", true, true, Fit::kNoShape, Outcome::kWaits},
        {"no collision shape, projectile", false, true, Fit::kNoShape, Outcome::kWaits},
        {"fits in waypoint space", true, true, Fit::kFits, Outcome::kRoute},
        {"blocked in waypoint space", true, true, Fit::kBlocked, Outcome::kGivesUp},
        {"fits outside waypoint space", true, false, Fit::kFits, Outcome::kGivesUp},
        {"blocked projectile", false, true, Fit::kBlocked, Outcome::kFlees},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xWorld = World();
        if (rxCase.bTrap)
            UseTrap();
        m_xWorld.bAssigned = true;
        m_xWorld.bStand = rxCase.bStand;
        m_xWorld.eFit = rxCase.eFit;
        // A pending search keeps the node where its decision put it, so the state after two
        // updates can still be told apart.
        m_xWorld.xMove.iSearchStatus = 2;
        m_xWorld.xCharge.xPosition = Tolva_Vector_3(4.0f, 0.0f, 1.0f);
        unsigned int const uSearchesBefore = m_xWorld.uSearches;
        TNT xNode(m_xBrain);
        xNode.Activate();
        Run(xNode, 2);
        switch (rxCase.eOutcome)
        {
        case Outcome::kWaits:
            EXPECT_EQ(xNode.GetEvaluationState(), TNT::kEvalRoute);
            EXPECT_TRUE(m_xWorld.axRoutes.empty());
            EXPECT_FALSE(xNode.IsFinished());
            // Without a shape he neither approaches nor flees, so no search of either sort may
            // have begun.
            EXPECT_EQ(m_xWorld.uSearches, uSearchesBefore);
            break;
        case Outcome::kRoute:
            ASSERT_EQ(m_xWorld.axRoutes.size(), 1u);
            EXPECT_EQ(xNode.GetDefusePosition(), m_xWorld.axRoutes[0]);
            break;
        case Outcome::kGivesUp:
            EXPECT_TRUE(m_xWorld.axRoutes.empty());
            // Giving up counts as success and not as failure, although the charge is still there.
            EXPECT_TRUE(Succeeded(xNode));
            EXPECT_EQ(m_xWorld.uFinishedInvestigations, 0u) << "kept for another to take up";
            break;
        case Outcome::kFlees:
            EXPECT_TRUE(m_xWorld.axRoutes.empty());
            EXPECT_EQ(xNode.GetEvaluationState(), TNT::kEvalFlight);
            // Exactly one search more: the refused route turns into a single flight search and is
            // not asked for again on the second update.
            EXPECT_EQ(m_xWorld.uSearches, uSearchesBefore + 1u);
            break;
        }
    }
}

TEST_F(HeardTNTTest, DamagedDefuseBoundsAreMadeFiniteNonNegativeAndOrdered)
{
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    float const fInf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float fLower, fUpper, fWantLower, fWantUpper;
    };
    // Each row breaks one thing. A NaN or negative lower bound becomes 0, and a NaN or infinite
    // upper bound becomes 10. Bounds in the wrong order are swapped, so {8, 3} turns into {3, 8}.
    // Good bounds pass unchanged.
    Case const axCases[] = {
        {2.0f, 4.0f, 2.0f, 4.0f}, {fNaN, 4.0f, 0.0f, 4.0f}, {1.0f, fNaN, 1.0f, 10.0f},
        {1.0f, fInf, 1.0f, 10.0f}, {-3.0f, 2.0f, 0.0f, 2.0f}, {8.0f, 3.0f, 3.0f, 8.0f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.fLower);
        float fLower = rxCase.fLower, fUpper = rxCase.fUpper;
        TNT::SanitiseDefuseBounds(fLower, fUpper);
        EXPECT_EQ(fLower, rxCase.fWantLower);
        EXPECT_EQ(fUpper, rxCase.fWantUpper);
    }
    // A NaN blueprint range no longer holds the reaction open for ever.
    m_xWorld.bAssigned = true;
    // Comparisons with NaN are false, so a timer checked against a NaN defuse time would not run
    // out. Once repaired, the bounds are 0 and 10 and the draw gives 5 s.
    m_xWorld.fLower = fNaN;
    m_xWorld.fUpper = fNaN;
    m_xWorld.xMove.iSearchStatus = 1;
    m_xWorld.xMove.bFinished = true;
    TNT xNode(m_xBrain);
    xNode.Activate();
    // Up to 50 s, far more than the 5 s defuse needs. Run returns as soon as the node finishes, so
    // the large count costs nothing when the test passes.
    Run(xNode, 200);
    EXPECT_TRUE(Succeeded(xNode));
}

TEST_F(HeardTNTTest, SavedStateRoundTripsAndOlderNewerAndDamagedRecordsAreHandled)
{
    UseTrap();
    TNT xNode(m_xBrain);
    xNode.Activate();
    // One update takes the node out of its starting state, so the comparison below cannot pass on
    // default values alone.
    Run(xNode, 1);
    Bytes const xState = RecordOf(xNode);
    TNT xBack(m_xBrain);
    unsigned int uRead = 0;
    ASSERT_TRUE(ReadInto(xBack, xState, uRead));
    EXPECT_EQ(uRead, xState.size());
    EXPECT_EQ(xBack.GetBehaviourState(), xNode.GetBehaviourState());
    EXPECT_EQ(xBack.GetEvaluationState(), xNode.GetEvaluationState());
    EXPECT_EQ(xBack.GetChargePosition(), xNode.GetChargePosition());
    EXPECT_FALSE(xBack.IsProjectile());
    EXPECT_EQ(xBack.GetChargeGuid(), TNT::kuNoCharge) << "the charge guid is not saved";

    // Fields after the base: 12 + 12 + 4 + 4 + 4 + 4, then 1, 1, 12, 1.
    std::size_t const uFields = xState.size() - 55;
    struct Version
    {
        unsigned int uVersion;
        std::size_t uKept;
    };
    // Each version appended to the one before: 40 bytes, then 41, 42 and 54, and the present one
    // has 55. Cutting the record there and lowering its version imitates an old save, which must
    // be read to its last byte and no further.
    for (Version const& rxVersion : {Version{0, 40}, Version{1, 41}, Version{2, 42}, Version{3, 54}})
    {
        SCOPED_TRACE(rxVersion.uVersion);
        Bytes xOld = WithVersion(Bytes(xState.begin(), xState.begin() + static_cast<long>(uFields + rxVersion.uKept)), rxVersion.uVersion);
        TNT xOlder(m_xBrain);
        ASSERT_TRUE(ReadInto(xOlder, xOld, uRead));
        EXPECT_EQ(uRead, xOld.size());
    }
    TNT xNewer(m_xBrain);
    EXPECT_TRUE(ReadInto(xNewer, WithVersion(xState, 5), uRead));
    // The 4 bytes are the version itself. The read still reports success, so a state from a newer
    // version is left unread instead of being refused.
    EXPECT_EQ(uRead, 4u) << "a newer state reads nothing past its version";

    Bytes xBadState = xState;
    int const iBad = 11;
    // 12 + 12 + 4 = 28 is where the second of the four 4-byte fields starts. The value 11 is no
    // valid state there.
    std::memcpy(&xBadState[uFields + 28], &iBad, 4);
    Bytes xNaN = xState;
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    // 12 + 12 + 4 + 4 + 4 = 36 is the last of the four 4-byte fields, a float, where NaN has to be
    // refused.
    std::memcpy(&xNaN[uFields + 36], &fNaN, 4);
    // The third record lacks its last 3 bytes: the final flag and the end of the 12-byte field
    // before it. It still claims the present version, so it has to be refused and not taken for an
    // old one.
    for (Bytes const& rxBad : {xBadState, xNaN, Bytes(xState.begin(), xState.end() - 3)})
    {
        TNT xRefused(m_xBrain);
        EXPECT_FALSE(ReadInto(xRefused, rxBad));
    }
}

TEST_F(HeardTNTTest, TheExplosiveRecordsReadTheirVersionAndTheBase)
{
    ZT_BehaviourParams_BTA_HeardTNT const xTNT;
    ZT_BehaviourParams_BTA_ReactToSatchel const xSatchel;
    EXPECT_EQ(xTNT.GetBehaviourTypeID(), 1078u);
    EXPECT_EQ(xSatchel.GetBehaviourTypeID(), 1082u);
    Bytes const xBytes = RecordOf(xTNT);
    ZT_BehaviourParams_BTA_HeardTNT xBack;
    unsigned int uRead = 0;
    EXPECT_TRUE(ReadInto(xBack, xBytes, uRead));
    EXPECT_EQ(uRead, xBytes.size());
    ZT_BehaviourParams_BTA_HeardTNT xNewer;
    // These records are still at version 0, so 1 is already a newer one.
    EXPECT_TRUE(ReadInto(xNewer, WithVersion(xBytes, 1), uRead));
    EXPECT_EQ(uRead, 4u) << "a newer record reads nothing past its version";
    std::unique_ptr<Kovo_BehaviourParams> xMade(Kovo_BehaviourParams::Create(1077, 1078));
    // dynamic_cast gives null both for a null pointer and for another type, so this one check
    // covers a failed creation and a wrong class.
    EXPECT_NE(dynamic_cast<ZT_BehaviourParams_BTA_HeardTNT*>(xMade.get()), nullptr);
}
// ---- React to satchel ------------------------------------------------------------------------

using Satchel = ZT_Behaviour_BTA_ReactToSatchel;

TEST_F(HeardTNTTest, ASatchelWithoutALocatorOrOutOfRangeFailsToStart)
{
    struct Case
    {
        char const* szName;
        bool bLocator;
        float fDistance;
        bool bFails;
    };
    // The satchel is held to the same exclusive 20 m as the TNT, and its locator has to be found
    // at activation already. A missing locator fails the start even 4 m away.
    Case const axCases[] = {{"no locator", false, 4.0f, true}, {"beyond 20 m", true, 20.0f, true}, {"a locator in range", true, 4.0f, false}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xWorld = World();
        m_xWorld.xSound.uSource = 9272;
        m_xWorld.bLocator = rxCase.bLocator;
        m_xWorld.xSound.xPosition = Tolva_Vector_3(rxCase.fDistance, 0.0f, 0.0f);
        Satchel xNode(m_xBrain);
        xNode.Activate();
        EXPECT_EQ(xNode.IsFinished() && xNode.HasFailed(), rxCase.bFails);
    }
}

TEST_F(HeardTNTTest, TheSatchelInvestigatorWalksToTheLocatorAndPlaysTheDefuseForTheMarkerHeight)
{
    struct Case
    {
        float fMarkerHeight;
        unsigned int uContext;
        int iState;
    };
    // Two heights on either side of the point where the defuse changes. The state 25 in the second
    // row is a sequence state and has nothing to do with the investigation kind 25 set below.
    for (Case const& rxCase : {Case{-1.5f, 0xD35FBACCu, 24}, Case{-0.5f, 0xF64D78EAu, 25}})
    {
        SCOPED_TRACE(rxCase.iState);
        m_xWorld = World();
        m_xWorld.xSound.uSource = 9272;
        m_xWorld.bAssigned = true;
        m_xWorld.iAssignedKind = 25;
        m_xWorld.fMarkerHeight = rxCase.fMarkerHeight;
        m_xWorld.xMove.iSearchStatus = 1;
        m_xWorld.xMove.bFinished = true;
        Satchel xNode(m_xBrain);
        xNode.Activate();
        // The first update asks for the route to the locator. Path and arrival are reported
        // already, so the second reaches kDefusing and the third sends the sequence and waits for
        // the satchel to go.
        Run(xNode, 1);
        EXPECT_EQ(m_xWorld.axLocatorRoutes, std::vector<Tolva_Vector_3>{m_xWorld.xLocator});
        Run(xNode, 1);
        EXPECT_EQ(xNode.GetBehaviourState(), Satchel::kDefusing);
        Run(xNode, 1);
        EXPECT_EQ(m_xWorld.auContexts, std::vector<unsigned int>{rxCase.uContext});
        EXPECT_EQ(m_xWorld.aiStates, std::vector<int>{rxCase.iState});
        EXPECT_EQ(xNode.GetBehaviourState(), Satchel::kWaitGone);
        // The node does not remove the satchel itself. It waits until the world no longer knows
        // the guid, and then it succeeds and closes the investigation.
        m_xWorld.bSatchel = false;
        Run(xNode, 1);
        EXPECT_TRUE(xNode.IsFinished() && !xNode.HasFailed());
        EXPECT_EQ(m_xWorld.uFinishedInvestigations, 1u);
    }
}

TEST_F(HeardTNTTest, ASatchelReactionFleesAndEndsAt15sEvenWhileCowering)
{
    m_xWorld.xSound.uSource = 9272;
    m_xWorld.bCombat = true;
    // The failure is in place before the search begins. The first update starts the search and the
    // second reads the 0 and cowers.
    m_xWorld.xMove.iSearchStatus = 0;   // a failed flight search: cower
    Satchel xNode(m_xBrain);
    xNode.Activate();
    Run(xNode, 1);
    EXPECT_EQ(m_xWorld.uSearches, 1u);
    Run(xNode, 1);
    EXPECT_EQ(xNode.GetBehaviourState(), Satchel::kCower);
    // With the two updates above this makes 59, or 14.75 s, just under the limit. The sixtieth
    // reaches 15 s, and the run of 4 below leaves a little room beyond it.
    Run(xNode, 57);
    EXPECT_FALSE(xNode.IsFinished());
    Run(xNode, 4);
    EXPECT_TRUE(xNode.IsFinished() && !xNode.HasFailed());
}

TEST_F(HeardTNTTest, SatchelSavedStateRoundTripsAndDamagedRecordsAreRefused)
{
    m_xWorld.xSound.uSource = 9272;
    Satchel xNode(m_xBrain);
    xNode.Activate();
    Run(xNode, 1);
    Bytes const xState = RecordOf(xNode);
    Satchel xBack(m_xBrain);
    unsigned int uRead = 0;
    ASSERT_TRUE(ReadInto(xBack, xState, uRead));
    EXPECT_EQ(uRead, xState.size());
    EXPECT_EQ(xBack.GetLocatorPosition(), xNode.GetLocatorPosition());
    EXPECT_EQ(xBack.GetBehaviourState(), xNode.GetBehaviourState());
    // Version 0 stops after threat flagged: the locator's 48 bytes are absent.
    Bytes const xV0 = WithVersion(Bytes(xState.begin(), xState.end() - 48), 0);
    Satchel xOld(m_xBrain);
    ASSERT_TRUE(ReadInto(xOld, xV0, uRead));
    EXPECT_EQ(uRead, xV0.size());
    Satchel xNewer(m_xBrain);
    EXPECT_TRUE(ReadInto(xNewer, WithVersion(xState, 2), uRead));
    EXPECT_EQ(uRead, 4u);
    Bytes xNaN = xState;
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    // Overwrites the last float of the locator's 48 bytes, which shows that the check for NaN
    // reaches the end of the record.
    std::memcpy(&xNaN[xState.size() - 4], &fNaN, 4);
    Bytes xBad = xState;
    int const iBad = 9;
    // Counted from the end: 48 locator bytes and 1 flag make 49, then 8 bytes of other fields,
    // then the 4 bytes of the state. The value 9 is no valid state.
    std::memcpy(&xBad[xState.size() - 49 - 8 - 4], &iBad, 4);
    // Dropping 5 bytes removes the last float and cuts into the one before it, so a partly present
    // value is refused as well.
    for (Bytes const& rxBad : {xNaN, xBad, Bytes(xState.begin(), xState.end() - 5)})
    {
        Satchel xRefused(m_xBrain);
        EXPECT_FALSE(ReadInto(xRefused, rxBad));
    }
}

// The default satchel answers: the charge exists while its renderable
// entity does; a client vehicle's locator and height come from its model's
// markers (nothing without them or for another entity).
TEST(ZT_ExplosiveNeighboursDefault, ASatchelOnAClientVehicleIsFoundByItsMarkers)
{
    using N = ZT_Explosive_Neighbours;
    // The tank's model comes from these systems, so they have to run before a skin or a tank is
    // made. They are shut down in the opposite order at the end.
    Tolva_Resource_System::Initialise();
    Tolva_Animation_System::Initialise();
    Tolva_Animation_System::Test_Reset();
    Tolva_Hierarchy_Skin* pxSkin = nullptr;
    Tolva_Hierarchy_Anim* pxClip = nullptr;
    ASSERT_TRUE(Tolva_Animation_System::NewSkin("satchel_vehicle", pxSkin));
    pxSkin->Initialise(0, 1);
    // One bone is enough for a skin that serves its markers alone. A parent of -1 makes it the
    // root.
    pxSkin->m_piParents[0] = -1;
    pxSkin->m_pxRestPose[0] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    auto* const pxMarkers = new Tolva_Hierarchy_Marker[2]{
        {{1.0f, 2.0f, 3.0f}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0xFFFFFFFFu, N::kuSatchelLocatorMarker},
        {{0.0f, 0.75f, 0.0f}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0xFFFFFFFFu, N::kuSatchelHeightMarker}};
    ASSERT_TRUE(pxSkin->SetMarkers(pxMarkers, 2));
    ASSERT_TRUE(Tolva_Animation_System::NewAnimation("satchel_vehicle_idle", pxClip));
    {
        // The plain base class is used directly and nothing is installed, so these are the default
        // answers and not those of a test world.
        N const xWorld;
        Tolva_Vector_3 xAt;
        Tolva_Matrix_3x3 xOrientation;
        constexpr unsigned int kuVehicle = 7301;
        EXPECT_FALSE(xWorld.SatchelExists(kuVehicle));
        EXPECT_FALSE(xWorld.GetSatchelLocator(kuVehicle, xAt, xOrientation));
        auto pxTank = std::make_unique<ZT_ClientVehicle_Tank>(kuVehicle);
        // Constructing the tank is enough to make its guid known. A model is not needed for the
        // satchel to exist, as the next two checks show.
        EXPECT_TRUE(xWorld.SatchelExists(kuVehicle));
        EXPECT_FALSE(xWorld.GetSatchelLocator(kuVehicle, xAt, xOrientation)) << "no model yet";
        EXPECT_EQ(0.0f, xWorld.GetSatchelMarkerHeight(kuVehicle));
        // The hashes must be those of the names given to NewSkin and NewAnimation above, since the
        // tank finds its skin and clip through them. The 10 m offset sets the world position of
        // the markers apart from their place in the model.
        pxTank->SetSkinAndAnimID(Tolva_GetHashID("satchel_vehicle"), Tolva_GetHashID("satchel_vehicle_idle"), 0, 0.0f, 1.0f,
                                 Tolva_Vector_3(10.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
        ASSERT_NE(nullptr, pxTank->GetAnimation());
        // No game loop runs here, so the animation is updated by hand before its markers are read.
        pxTank->GetAnimation()->ThreadedUpdate();
        Tolva_Vector_3 xExpected;
        // The expected position is taken from the animation itself, so the test checks that the
        // right marker is passed on and does not repeat the transform.
        ASSERT_TRUE(pxTank->GetAnimation()->GetMarkerPositionInWorldSpace(N::kuSatchelLocatorMarker, xExpected));
        ASSERT_TRUE(xWorld.GetSatchelLocator(kuVehicle, xAt, xOrientation));
        EXPECT_EQ(xExpected, xAt);
        ASSERT_TRUE(pxTank->GetAnimation()->GetMarkerPositionInWorldSpace(N::kuSatchelHeightMarker, xExpected));
        EXPECT_FLOAT_EQ(xExpected.y, xWorld.GetSatchelMarkerHeight(kuVehicle));
        // A height of 0 is also the answer when there is no model, so this makes sure that the
        // comparison above could not have passed with that fallback.
        EXPECT_NE(0.0f, xExpected.y);
        // The tank is destroyed while the animation and resource systems still run, because its
        // model depends on them.
        pxTank.reset();
        EXPECT_FALSE(xWorld.SatchelExists(kuVehicle)) << "gone with its entity";
    }
    Tolva_Animation_System::Test_Reset();
    Tolva_Animation_System::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_Resource_System::Shutdown();
}
} // namespace zt_heard_tnt_test
