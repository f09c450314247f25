/*
 * Drives ZT_Rescue_Manager one Update at a time against an in-memory world and checks the
 * resulting states, rescuers, sides, kills and flags. The manager's state is static, so the
 * fixture resets it and installs its world as the neighbours before a test, then resets and
 * uninstalls afterwards. The manager asks that world about actors, sides and time, and its orders
 * come back as entries in the world's containers, which the tests read. An event moves on through
 * Update or through SetRescueState, called with the rescuer's guid. The closing tests turn the
 * event list into bytes, alter or cut them, and read them back.
 */
#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Manager.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Report.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Manager_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Rescue_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace
{
using Neighbours = ZT_Rescue_Manager_Neighbours;

// A world of actors by guid; every actor is inside every query box.
class RescueWorld : public Neighbours
{
public:
    // Tests edit entries here between updates, and the manager sees the change on its next query.
    // The map also fixes the order in which QueryActors reports guids.
    std::map<unsigned int, Actor> xActors;
    std::map<int, Tolva_Vector_3> xSides;    // the sides that resolve
    // TriggerReaction's answer. With false the manager gives the rescuer up and goes back to
    // waiting.
    bool bReactionAccepted = true;
    // This clock stands still unless a test moves it. Bleed-out and recovery run down by the
    // seconds passed to Update, while the next rescuer search is compared with this time, so a
    // test can move one without the other.
    float fNow = 100.0f;
    std::vector<unsigned int> auKilled;
    std::vector<unsigned int> auRagdolls;
    std::vector<unsigned int> auBarks;
    std::vector<unsigned int> auStoodUp;
    unsigned int uReactions = 0;
    // The last flags sent to the server half of each guid; a later SetFlags replaces the whole
    // entry.
    std::map<unsigned int, Flags> xServerFlags;

    bool GetActor(unsigned int uGuid, Actor& rxOut) const override
    {
        auto const it = xActors.find(uGuid);
        // An unknown guid overwrites the output with a default Actor, so nothing from an earlier
        // query is left in it.
        rxOut = it == xActors.end() ? Actor() : it->second;
        return it != xActors.end();
    }
    bool GetBox(unsigned int uGuid, Tolva_Vector_3& rxMin, Tolva_Vector_3& rxMax) const override
    {
        auto const it = xActors.find(uGuid);
        if (it == xActors.end())
            return false;
        rxMin = it->second.xPosition - Tolva_Vector_3(0.5f, 0.5f, 0.5f);
        rxMax = it->second.xPosition + Tolva_Vector_3(0.5f, 0.5f, 0.5f);
        return true;
    }
    unsigned int QueryActors(Tolva_Vector_3 const&, Tolva_Vector_3 const&, unsigned int* auOut, unsigned int uMax) const override
    {
        // The box is ignored, so the choice among comrades has to come from the manager's own
        // tests and distances. Guids come out in ascending order, and those past uMax are left
        // out.
        unsigned int u = 0;
        for (auto const& rxPair : xActors)
            if (u < uMax)
                auOut[u++] = rxPair.first;
        return u;
    }
    bool ResolvePickupPosition(unsigned int, int iSide, Tolva_Vector_3& rxOut) const override
    {
        // The wounded's guid is ignored: a side resolves for everyone or for no one. The positions
        // are absolute and fit a wounded at the origin.
        auto const it = xSides.find(iSide);
        if (it == xSides.end())
            return false;
        rxOut = it->second;
        return true;
    }
    bool TriggerReaction(unsigned int, unsigned int uReaction) override
    {
        // Checked inside the callback, so a wrong reaction id fails whichever test is running. The
        // count goes up for refused requests too.
        EXPECT_EQ(uReaction, ZT_Rescue_Manager::kuRescueReaction);
        ++uReactions;
        return bReactionAccepted;
    }
    void PlayBark(unsigned int uWounded, unsigned int uCategory) override
    {
        EXPECT_EQ(uCategory, 12u);
        auBarks.push_back(uWounded);
    }
    void Kill(unsigned int uGuid) override
    {
        auKilled.push_back(uGuid);
        // Both healths drop to zero, so the manager's later passes find a dead soldier instead of
        // one it could kill again.
        xActors[uGuid].fHealth = 0.0f;
        xActors[uGuid].fClientHealth = 0.0f;
    }
    void MakeRagdoll(unsigned int uGuid, float fFactor) override
    {
        EXPECT_FLOAT_EQ(fFactor, 1.0f);
        auRagdolls.push_back(uGuid);
    }
    void StandUp(unsigned int uGuid) override { auStoodUp.push_back(uGuid); }
    void SetFlags(unsigned int uGuid, bool bClient, Flags const& rxFlags) override
    {
        // Client-half calls are accepted but not recorded; the flag tests look at server halves.
        if (!bClient)
            xServerFlags[uGuid] = rxFlags;
    }
    float GetTime() const override { return fNow; }

    static Actor Soldier(float fX, float fZ)
    {
        // A soldier who passes each of the manager's rescuer tests, so that a case can spoil one
        // field and know which test turned him down. Fields not set here keep Actor's defaults.
        Actor xActor;
        xActor.bServer = true;
        xActor.bClient = true;
        xActor.fHealth = 100.0f;
        xActor.fMaxHealth = 100.0f;
        xActor.fClientHealth = 100.0f;
        xActor.xPosition = Tolva_Vector_3(fX, 0.0f, fZ);
        xActor.bActive = true;
        xActor.bBrainWithKnowledge = true;
        xActor.iStance = 2;
        xActor.bHasRescueReaction = true;
        xActor.bFallSettled = true;
        return xActor;
    }
    static Actor Wounded()
    {
        Actor xActor = Soldier(0.0f, 0.0f);
        // Stance 3 is the one difference from a fit soldier at the origin. It also rules him out
        // as somebody else's rescuer.
        xActor.iStance = 3;
        return xActor;
    }
};

// Guids in these tests must differ from 999, which the manager uses for no actor.
constexpr unsigned int kuWounded = 18950;
constexpr unsigned int kuNear = 18951;
constexpr unsigned int kuFar = 18952;

class ZT_Rescue_ManagerTest : public ::testing::Test
{
protected:
    RescueWorld xWorld;

    void SetUp() override
    {
        // Some tests call SetUp again inside a loop. That renews the manager, the wounded and both
        // sides, but leaves other actors, the recorded vectors and the flags as they were, so a
        // loop that checks those has to clear them itself.
        ZT_Rescue_Manager::Reset();
        Neighbours::Install(&xWorld);
        xWorld.xActors[kuWounded] = RescueWorld::Wounded();
        xWorld.xSides[0] = Tolva_Vector_3(-1.0f, 0.0f, 0.0f);
        xWorld.xSides[1] = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    }
    void TearDown() override
    {
        ZT_Rescue_Manager::Reset();
        // The world is a member of the fixture and dies with it, so the manager must not keep the
        // pointer into the next test.
        Neighbours::Install(nullptr);
    }
    // Registered, found by kuNear and his reaction asked once (state 3).
    ZT_Rescue_Event& StartRescue()
    {
        // At x = 3 he is 2 units from the right side and 4 from the left, which makes the pickup
        // side 1 in the tests that start here.
        xWorld.xActors[kuNear] = RescueWorld::Soldier(3.0f, 0.0f);
        ZT_Rescue_Manager::RegisterIncapacitated(kuWounded);
        // One state per pass: from registered to waiting, to choosing a side, to starting the
        // reaction, and the fourth pass asks for the reaction. Fewer passes would leave uReactions
        // at 0.
        for (int i = 0; i < 4; ++i)
            ZT_Rescue_Manager::Update(0.1f);
        EXPECT_EQ(ZT_Rescue_Manager::GetRescueState(kuWounded), ZT_RESCUE_STATE_STARTING_REACTION);
        // A reference into the manager's own event, so later updates show through it. It must not
        // be used once the event has ended or the manager was reset.
        return *ZT_Rescue_Manager::FindEventByWoundedID(kuWounded);
    }
};

TEST_F(ZT_Rescue_ManagerTest, RegistrationDropsTheNoGuidAndAnythingPastTenEvents)
{
    ZT_Rescue_Manager::RegisterIncapacitated(999);
    EXPECT_EQ(ZT_Rescue_Manager::GetNumEvents(), 0u);
    // Eleven guids, 18960 to 18970, go into room for ten: index 9 holds 18969, and 18970 is
    // dropped without disturbing the others. None of them has an actor in the world, and
    // registration accepts them all the same.
    for (unsigned int u = 0; u < 11; ++u)
        ZT_Rescue_Manager::RegisterIncapacitated(18960 + u);
    ASSERT_EQ(ZT_Rescue_Manager::GetNumEvents(), 10u);
    EXPECT_EQ(ZT_Rescue_Manager::GetEvent(9).uWoundedGuid, 18969u);
    EXPECT_EQ(ZT_Rescue_Manager::GetRescueState(18970), ZT_RESCUE_STATE_NONE);
    ZT_Rescue_Event const& rxEvent = ZT_Rescue_Manager::GetEvent(0);
    // A fresh event has no rescuer (999) and no side (2; 0 is left and 1 is right).
    EXPECT_EQ(rxEvent.uRescuerGuid, 999u);
    EXPECT_EQ(rxEvent.iPickupSide, 2);
    EXPECT_FLOAT_EQ(rxEvent.fBleedOutTimeLeft, 20.0f);
    EXPECT_FLOAT_EQ(rxEvent.fRecoveryTimeLeft, 5.0f);
}

TEST_F(ZT_Rescue_ManagerTest, QueriesForAnActorInNoEventAnswerTheNeutralValues)
{
    // The wounded exists in the world but was not registered, so these answers depend on the event
    // list and not on the actor.
    EXPECT_EQ(ZT_Rescue_Manager::GetRescueState(kuWounded), ZT_RESCUE_STATE_NONE);
    EXPECT_EQ(ZT_Rescue_Manager::GetPreviousRescueState(kuWounded), ZT_RESCUE_STATE_NONE);
    EXPECT_EQ(ZT_Rescue_Manager::GetWoundedGuid(kuNear), 999u);
    EXPECT_EQ(ZT_Rescue_Manager::GetPickupSide(kuNear), 2);
    EXPECT_FALSE(ZT_Rescue_Manager::IsInvolvedInAIRescue(kuNear));
    EXPECT_FALSE(ZT_Rescue_Manager::IsTheWoundedParty(kuWounded));
}

TEST_F(ZT_Rescue_ManagerTest, AnUnattendedWoundedBleedsOutInTwentySecondsAndLeavesThatPass)
{
    xWorld.xActors[kuWounded].bBleedOutPaused = true;
    ZT_Rescue_Manager::RegisterIncapacitated(kuWounded);
    // 30 seconds is more than the whole 20, so a countdown that ignored the pause would kill him
    // here. The pause does not hold back the state: he still reaches waiting and barks once.
    ZT_Rescue_Manager::Update(30.0f);    // paused: nothing runs down
    EXPECT_EQ(ZT_Rescue_Manager::GetRescueState(kuWounded), ZT_RESCUE_STATE_WAITING_FOR_RESCUER);
    EXPECT_EQ(xWorld.auBarks, std::vector<unsigned int>{kuWounded});
    xWorld.xActors[kuWounded].bBleedOutPaused = false;
    // 20 - 19.5 leaves 0.5, so he lives. The next 0.5 brings it to exactly zero, which already
    // counts as bled out, and the same pass both kills him and removes the event.
    ZT_Rescue_Manager::Update(19.5f);
    EXPECT_EQ(ZT_Rescue_Manager::GetNumEvents(), 1u);
    EXPECT_TRUE(xWorld.auKilled.empty());
    ZT_Rescue_Manager::Update(0.5f);
    EXPECT_EQ(xWorld.auKilled, std::vector<unsigned int>{kuWounded});
    EXPECT_EQ(ZT_Rescue_Manager::GetNumEvents(), 0u);
}

// Which comrade is chosen: the nearest valid one, none when each fails a test.
TEST_F(ZT_Rescue_ManagerTest, KillWoundedNeedsTheCachedWoundedServerHalfOnly)
{
    ZT_Rescue_Event xEvent;
    xEvent.uWoundedGuid = kuWounded;
    // bWoundedServer is still at its default, so the call does nothing although the guid names a
    // living actor. The decision rests on the flag cached in the event, not on a fresh lookup.
    ZT_Rescue_Manager::KillWounded(xEvent);
    EXPECT_TRUE(xWorld.auKilled.empty());
    xEvent.bWoundedServer = true;    // as a player's own bleed-out builds it: in no list
    ZT_Rescue_Manager::KillWounded(xEvent);
    EXPECT_EQ(xWorld.auKilled, std::vector<unsigned int>{kuWounded});
    EXPECT_EQ(ZT_Rescue_Manager::GetNumEvents(), 0u);
}

TEST_F(ZT_Rescue_ManagerTest, TheNearestValidComradeIsChosen)
{
    struct Case
    {
        char const* szName;
        void (*pfnSpoil)(Neighbours::Actor&);
        unsigned int uExpected;
    };
    Case const axCases[] = {
        {"both valid: the nearer", [](Neighbours::Actor&) {}, kuNear},
        {"player", [](Neighbours::Actor& rx) { rx.bPlayer = true; }, kuFar},
        {"inactive", [](Neighbours::Actor& rx) { rx.bActive = false; }, kuFar},
        {"no knowledge", [](Neighbours::Actor& rx) { rx.bBrainWithKnowledge = false; }, kuFar},
        {"on a gamescene", [](Neighbours::Actor& rx) { rx.bOnGamescene = true; }, kuFar},
        {"dead", [](Neighbours::Actor& rx) { rx.fHealth = 0.0f; }, kuFar},
        {"mounted", [](Neighbours::Actor& rx) { rx.uMountedGuid = 5; }, kuFar},
        {"incapacitated", [](Neighbours::Actor& rx) { rx.iStance = 3; }, kuFar},
        {"sniper", [](Neighbours::Actor& rx) { rx.uEnemyType = 1; }, kuFar},
        {"saluted", [](Neighbours::Actor& rx) { rx.bSaluted = true; }, kuFar},
        {"on a turret", [](Neighbours::Actor& rx) { rx.uTurretGuid = 7; }, kuFar},
        {"no rescue reaction", [](Neighbours::Actor& rx) { rx.bHasRescueReaction = false; }, kuFar},
        {"reacting already", [](Neighbours::Actor& rx) { rx.iRunningReactions = 1; }, kuFar},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Both are rebuilt for each case, otherwise one case's spoiled field would carry over into
        // the next. The distances to the wounded are 2 and 6, so kuFar is the answer only when
        // kuNear fails a test.
        xWorld.xActors[kuNear] = RescueWorld::Soldier(2.0f, 0.0f);
        xWorld.xActors[kuFar] = RescueWorld::Soldier(0.0f, 6.0f);
        rxCase.pfnSpoil(xWorld.xActors[kuNear]);
        EXPECT_EQ(ZT_Rescue_Manager::FindRescuerGuid(kuWounded), rxCase.uExpected);
    }
    // kuNear is still spoiled by the last case (a reaction already running), so making kuFar a
    // player leaves nobody valid and the answer is 999.
    xWorld.xActors[kuFar].bPlayer = true;
    EXPECT_EQ(ZT_Rescue_Manager::FindRescuerGuid(kuWounded), 999u);
}

TEST_F(ZT_Rescue_ManagerTest, AComradeAlreadyRescuingIsNotChosenAgain)
{
    // kuNear is fit but already belongs to the first event, and the first wounded lies in stance
    // 3. That leaves the second wounded without a candidate, which shows that the search looks at
    // the other events as well.
    StartRescue();
    ZT_Rescue_Manager::RegisterIncapacitated(kuFar);
    xWorld.xActors[kuFar] = RescueWorld::Wounded();
    EXPECT_EQ(ZT_Rescue_Manager::FindRescuerGuid(kuFar), 999u);
}

// The pickup side: the nearer of those that resolve, right on a tie.
TEST_F(ZT_Rescue_ManagerTest, ThePickupSideIsTheNearerResolvedOneAndRightOnATie)
{
    struct Case
    {
        char const* szName;
        bool bLeft;
        bool bRight;
        float fRescuerX;
        int iSide;
    };
    Case const axCases[] = {
        {"left nearer", true, true, -3.0f, 0}, {"right nearer", true, true, 3.0f, 1}, {"tie", true, true, 0.0f, 1},
        {"only left", true, false, 3.0f, 0},   {"only right", false, true, -3.0f, 1}, {"neither", false, false, 0.0f, 2},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // SetUp filled in both sides, so they are removed first and each case resolves just the
        // ones it names.
        xWorld.xSides.clear();
        if (rxCase.bLeft)
            xWorld.xSides[0] = Tolva_Vector_3(-1.0f, 0.0f, 0.0f);
        if (rxCase.bRight)
            xWorld.xSides[1] = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
        // At x = -3, z = 4 the left side is about 4.5 away and the right about 5.7, so left wins.
        // At x = 0 both are about 4.1 away, and the tie goes to right.
        xWorld.xActors[kuNear] = RescueWorld::Soldier(rxCase.fRescuerX, 4.0f);
        ZT_Rescue_Event xEvent;
        xEvent.uWoundedGuid = kuWounded;
        xEvent.uRescuerGuid = kuNear;
        // The event is built by hand and is in no list, so the cached server flags have to be set
        // as well as the guids.
        xEvent.bWoundedServer = true;
        xEvent.bRescuerServer = true;
        // Starts at a value that is not a side, so the check for "neither" passes only if the
        // function writes 2 itself.
        int iSide = -1;
        Tolva_Vector_3 const xAt = ZT_Rescue_Manager::FindPickupPosition(xEvent, iSide);
        EXPECT_EQ(iSide, rxCase.iSide);
        EXPECT_FLOAT_EQ(xAt.x, rxCase.iSide == 0 ? -1.0f : rxCase.iSide == 1 ? 1.0f : 0.0f);
    }
}

TEST_F(ZT_Rescue_ManagerTest, AFoundRescuerGetsTheSideAndTheReactionUntilTheActionMovesOn)
{
    ZT_Rescue_Event& rxEvent = StartRescue();
    EXPECT_EQ(rxEvent.uRescuerGuid, kuNear);
    EXPECT_EQ(rxEvent.iPickupSide, 1);
    EXPECT_EQ(ZT_Rescue_Manager::GetWoundedGuid(kuNear), kuWounded);
    EXPECT_FLOAT_EQ(ZT_Rescue_Manager::GetRescuePosition(kuNear).x, 1.0f);
    EXPECT_EQ(xWorld.uReactions, 1u);
    // While the state stays at starting reaction, each update asks again: the count goes from 1 to
    // 2. Once the state has moved to on the way, the next update leaves it at 2.
    ZT_Rescue_Manager::Update(0.1f);
    EXPECT_EQ(xWorld.uReactions, 2u);
    ZT_Rescue_Manager::SetRescueState(kuNear, ZT_RESCUE_STATE_ON_THE_WAY);
    ZT_Rescue_Manager::Update(0.1f);
    EXPECT_EQ(xWorld.uReactions, 2u);
    EXPECT_EQ(ZT_Rescue_Manager::GetPreviousRescueState(kuNear), ZT_RESCUE_STATE_STARTING_REACTION);
}

TEST_F(ZT_Rescue_ManagerTest, ARefusedReactionAbandonsAndSearchesAgainFifteenSecondsLater)
{
    xWorld.bReactionAccepted = false;
    xWorld.xActors[kuNear] = RescueWorld::Soldier(3.0f, 0.0f);
    ZT_Rescue_Manager::RegisterIncapacitated(kuWounded);
    // One pass more than StartRescue needs: the reaction is refused along the way, the event
    // becomes abandoned, and the last pass takes it back to waiting. That is why abandoned is the
    // previous state.
    for (int i = 0; i < 5; ++i)
        ZT_Rescue_Manager::Update(0.1f);
    ZT_Rescue_Event const& rxEvent = ZT_Rescue_Manager::GetEvent(0);
    EXPECT_EQ(rxEvent.eState, ZT_RESCUE_STATE_WAITING_FOR_RESCUER);
    EXPECT_EQ(rxEvent.ePreviousState, ZT_RESCUE_STATE_ABANDONED);
    EXPECT_EQ(rxEvent.uRescuerGuid, 999u);
    EXPECT_FLOAT_EQ(rxEvent.fNextRescuerSearchTime, xWorld.fNow + 15.0f);
}

TEST_F(ZT_Rescue_ManagerTest, ARescuerTurnedInvalidOnTheWayGoesBackToWaitingFifteenSeconds)
{
    ZT_Rescue_Event& rxEvent = StartRescue();
    ZT_Rescue_Manager::SetRescueState(kuNear, ZT_RESCUE_STATE_ON_THE_WAY);
    // Being on a turret disqualifies a rescuer after he was chosen too, not just during the
    // search. One update puts the event back to waiting, frees the rescuer and clears the partner
    // in his server flags.
    xWorld.xActors[kuNear].uTurretGuid = 7;
    ZT_Rescue_Manager::Update(0.1f);
    EXPECT_EQ(rxEvent.eState, ZT_RESCUE_STATE_WAITING_FOR_RESCUER);
    EXPECT_EQ(rxEvent.uRescuerGuid, 999u);
    EXPECT_EQ(xWorld.xServerFlags[kuNear].uPartnerGuid, 999u);
    // He is valid again at once, so from here the search time alone holds him back.
    xWorld.xActors[kuNear].uTurretGuid = 999;
    // The search time is 100 + 15 = 115. At 114.5 the event still waits; at exactly 115 the same
    // soldier is found again, so the limit itself is included.
    xWorld.fNow = 114.5f;
    ZT_Rescue_Manager::Update(0.1f);
    EXPECT_EQ(rxEvent.eState, ZT_RESCUE_STATE_WAITING_FOR_RESCUER);
    xWorld.fNow = 115.0f;
    ZT_Rescue_Manager::Update(0.1f);
    EXPECT_EQ(rxEvent.eState, ZT_RESCUE_STATE_CHOOSING_SIDE);
    EXPECT_EQ(rxEvent.uRescuerGuid, kuNear);
}

TEST_F(ZT_Rescue_ManagerTest, ARescuerKilledCarryingEndsTheEventAndTheWoundedDies)
{
    StartRescue();
    ZT_Rescue_Manager::SetRescueState(kuNear, ZT_RESCUE_STATE_CARRYING);
    EXPECT_TRUE(ZT_Rescue_Manager::IsCarryingWounded(kuNear));
    EXPECT_TRUE(ZT_Rescue_Manager::IsBeingCarried(kuWounded));
    // The wounded is still at full health here, so his death can only come from the manager ending
    // the event. A rescuer lost while carrying does not send the event back to waiting, unlike one
    // lost on the way.
    xWorld.xActors[kuNear].fHealth = 0.0f;
    ZT_Rescue_Manager::Update(0.1f);
    EXPECT_EQ(xWorld.auKilled, std::vector<unsigned int>{kuWounded});
    EXPECT_EQ(ZT_Rescue_Manager::GetNumEvents(), 0u);
    EXPECT_FALSE(xWorld.xServerFlags[kuWounded].bIsWounded);
}

TEST_F(ZT_Rescue_ManagerTest, AWoundedAlreadyDeadWhenDroppedIsMadeARagdollUnlessHeIsOne)
{
    for (bool bRagdoll : {false, true})
    {
        SCOPED_TRACE(bRagdoll);
        SetUp();
        // SetUp does not empty this vector, and the size check below needs this pass's entries
        // alone.
        xWorld.auRagdolls.clear();
        StartRescue();
        ZT_Rescue_Manager::SetRescueState(kuNear, ZT_RESCUE_STATE_PUTTING_DOWN);
        // Only the client health is zero; the server health stays at 100. The event then goes from
        // putting down to abandoned, and a single update ends it and makes the ragdoll, or skips
        // that when he already is one.
        xWorld.xActors[kuWounded].fClientHealth = 0.0f;
        xWorld.xActors[kuWounded].bRagdoll = bRagdoll;
        ZT_Rescue_Manager::SetRescueState(kuNear, ZT_RESCUE_STATE_ABANDONED);
        ZT_Rescue_Manager::Update(0.1f);
        EXPECT_EQ(ZT_Rescue_Manager::GetNumEvents(), 0u);
        EXPECT_EQ(xWorld.auRagdolls.size(), bRagdoll ? 0u : 1u);
    }
}

TEST_F(ZT_Rescue_ManagerTest, DeathOfTheWoundedEndsOrMarksTheEventByState)
{
    struct Case
    {
        ZT_RESCUE_STATE eFrom;
        ZT_RESCUE_STATE eTo;
    };
    // On the way and recovering turn into wounded died. Carrying stays as it is, so a death on the
    // rescuer's shoulders does not break off the carry in this pass.
    Case const axCases[] = {{ZT_RESCUE_STATE_ON_THE_WAY, ZT_RESCUE_STATE_WOUNDED_DIED},
                            {ZT_RESCUE_STATE_RECOVERING, ZT_RESCUE_STATE_WOUNDED_DIED},
                            {ZT_RESCUE_STATE_CARRYING, ZT_RESCUE_STATE_CARRYING}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.eFrom);
        SetUp();
        StartRescue();
        ZT_Rescue_Manager::SetRescueState(kuNear, rxCase.eFrom);
        xWorld.xActors[kuWounded].fHealth = 0.0f;
        xWorld.xActors[kuWounded].fClientHealth = 1.0f;   // the recovery's countdown not yet out
        ZT_Rescue_Manager::Update(0.1f);
        EXPECT_EQ(ZT_Rescue_Manager::GetRescueState(kuWounded), rxCase.eTo);
    }
    // With no rescuer involved there is nobody to be told of the death: an event that was just
    // registered is removed in the first update instead of being marked.
    SetUp();
    ZT_Rescue_Manager::RegisterIncapacitated(kuWounded);
    xWorld.xActors[kuWounded].fHealth = 0.0f;
    ZT_Rescue_Manager::Update(0.1f);
    EXPECT_EQ(ZT_Rescue_Manager::GetNumEvents(), 0u);
}

TEST_F(ZT_Rescue_ManagerTest, TheRecoveryStandsTheWoundedUpAfterFiveSeconds)
{
    StartRescue();
    ZT_Rescue_Manager::SetRescueState(kuNear, ZT_RESCUE_STATE_RECOVERING);
    // 5 - 4 leaves 1 second, so he stays down. The next full second brings the time to zero, and
    // that same update stands him up and changes the state.
    ZT_Rescue_Manager::Update(4.0f);
    EXPECT_TRUE(xWorld.auStoodUp.empty());
    ZT_Rescue_Manager::Update(1.0f);
    EXPECT_EQ(xWorld.auStoodUp, std::vector<unsigned int>{kuWounded});
    EXPECT_EQ(ZT_Rescue_Manager::GetRescueState(kuWounded), ZT_RESCUE_STATE_STANDING_AGAIN);
    // Standing again: an invalid rescuer ends the event instead of sending
    // it back to look for a rescuer for a soldier on his feet.
    xWorld.xActors[kuNear].bSaluted = true;
    ZT_Rescue_Manager::Update(0.1f);
    EXPECT_EQ(ZT_Rescue_Manager::GetNumEvents(), 0u);
}

// An ended event is counted with the states it went through, for the run's
// rescue line; a reset forgets them, and a reloaded event starts from its
// saved state.
TEST_F(ZT_Rescue_ManagerTest, AnEndedEventIsCountedWithTheStatesItWentThrough)
{
    EXPECT_EQ(ZT_Rescue_Manager::GetNumEventsEnded(), 0u);
    EXPECT_EQ(ZT_Rescue_Manager::GetLastEndedStates(), 0u);
    StartRescue();
    ZT_Rescue_Manager::SetRescueState(kuNear, ZT_RESCUE_STATE_ON_THE_WAY);
    ZT_Rescue_Manager::SetRescueState(kuNear, ZT_RESCUE_STATE_RECOVERING);
    // The whole recovery passes in one update, which moves the event to standing again (10). It
    // stays in the list until somebody sets finished.
    ZT_Rescue_Manager::Update(5.0f);
    EXPECT_EQ(ZT_Rescue_Manager::GetNumEventsEnded(), 0u) << "standing again, not ended";
    ZT_Rescue_Manager::SetRescueState(kuNear, ZT_RESCUE_STATE_FINISHED);
    ZT_Rescue_Manager::Update(0.1f);
    EXPECT_EQ(ZT_Rescue_Manager::GetNumEvents(), 0u);
    EXPECT_EQ(ZT_Rescue_Manager::GetNumEventsEnded(), 1u);
    // On the way is 4, recovering 7, standing again 10 and finished 11. States 0 to 3 come from
    // StartRescue, and the states that were skipped do not appear.
    EXPECT_EQ(ZT_Rescue_Report::StatesText(ZT_Rescue_Manager::GetLastEndedStates()), "0 1 2 3 4 7 10 11");
    // Bled out unattended: straight from waiting to the end.
    xWorld.xActors.erase(kuNear);
    // The same guid can be registered again once its event has ended. The new event starts with an
    // empty history, so the text below shows nothing of the first rescue.
    ZT_Rescue_Manager::RegisterIncapacitated(kuWounded);
    ZT_Rescue_Manager::Update(0.1f);
    ZT_Rescue_Manager::Update(20.0f);
    EXPECT_EQ(ZT_Rescue_Manager::GetNumEventsEnded(), 2u);
    EXPECT_EQ(ZT_Rescue_Report::StatesText(ZT_Rescue_Manager::GetLastEndedStates()), "0 1 11");
    ZT_Rescue_Manager::Test_Reset();
    EXPECT_EQ(ZT_Rescue_Manager::GetNumEventsEnded(), 0u);
    EXPECT_EQ(ZT_Rescue_Manager::GetLastEndedStates(), 0u);
    EXPECT_EQ(ZT_Rescue_Report::StatesText(0u), "");
}

TEST_F(ZT_Rescue_ManagerTest, PickupAndDropFlagsGoToBothServerHalves)
{
    StartRescue();
    ZT_Rescue_Manager::SetServerActorPickupFlags(kuNear);
    Neighbours::Flags xRescuer = xWorld.xServerFlags[kuNear];
    Neighbours::Flags xWounded = xWorld.xServerFlags[kuWounded];
    EXPECT_TRUE(xRescuer.bIsRescuer && xRescuer.bInCarry && !xRescuer.bInDrop && !xRescuer.bIsWounded);
    EXPECT_TRUE(xWounded.bIsWounded && xWounded.bInCarry && !xWounded.bInDrop);
    // The link is one-way: the wounded's flags name the rescuer, while the rescuer's own partner
    // stays 999.
    EXPECT_EQ(xRescuer.uPartnerGuid, 999u);
    EXPECT_EQ(xWounded.uPartnerGuid, kuNear);
    EXPECT_EQ(xRescuer.iPickupSide, 1);
    EXPECT_EQ(xWounded.iPickupSide, 1);
    // Dropping adds bInDrop and keeps bInCarry and the roles, but the side goes back to 2 on both
    // halves.
    ZT_Rescue_Manager::SetServerActorDropFlags(kuNear);
    xRescuer = xWorld.xServerFlags[kuNear];
    xWounded = xWorld.xServerFlags[kuWounded];
    EXPECT_TRUE(xRescuer.bIsRescuer && xRescuer.bInCarry && xRescuer.bInDrop);
    EXPECT_TRUE(xWounded.bIsWounded && xWounded.bInCarry && xWounded.bInDrop);
    EXPECT_EQ(xRescuer.iPickupSide, 2);
    EXPECT_EQ(xWounded.iPickupSide, 2);
}

TEST_F(ZT_Rescue_ManagerTest, TheRescueActionAndTheSquadReadTheManagerByDefault)
{
    ZT_Rescue_Neighbours& rxAction = ZT_Rescue_Neighbours::Get();
    EXPECT_EQ(rxAction.GetWoundedGuid(kuNear), 999u);
    // The action sees states as plain integers, and 12 is what it gets for a soldier in no event.
    EXPECT_EQ(rxAction.GetRescueState(kuNear), 12);
    StartRescue();
    EXPECT_EQ(rxAction.GetWoundedGuid(kuNear), kuWounded);
    EXPECT_EQ(rxAction.GetPickupSide(kuNear), 1);
    EXPECT_FLOAT_EQ(rxAction.GetRescuePosition(kuNear).x, 1.0f);
    rxAction.SetRescueState(kuNear, 13);    // no such state: ignored
    EXPECT_EQ(rxAction.GetRescueState(kuNear), 3);
    // Set through the action's interface, and read back below through the squad's: both work on
    // the same event list. The carried query is true for the wounded and false for his rescuer.
    rxAction.SetRescueState(kuNear, 5);
    rxAction.SetPickupFlags(kuNear, kuWounded);
    EXPECT_EQ(xWorld.xServerFlags[kuWounded].uPartnerGuid, kuNear);
    ZT_Squad_Neighbours const xSquad;
    EXPECT_TRUE(xSquad.IsBeingCarried(kuWounded));
    EXPECT_FALSE(xSquad.IsBeingCarried(kuNear));
}

// ---- The save record ----------------------------------------------------------------------

std::vector<unsigned char> WriteRescueRecord()
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    ZT_Rescue_Manager::WriteToChunkStream(xOut);
    unsigned char const* pucBytes = static_cast<unsigned char const*>(xOut.GetBuffer());
    // The bytes are copied because the stream's buffer goes away with the stream, and the tests
    // alter and cut the copy.
    return std::vector<unsigned char>(pucBytes, pucBytes + xOut.GetPosition());
}

bool ReadRescueRecord(std::vector<unsigned char> const& rxBytes)
{
    // The stream gets the vector's exact size, so a record that was cut really ends there and the
    // reader has to notice it.
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
    Tolva_RecordReader xReader(xIn);
    return ZT_Rescue_Manager::ReadFromChunkStream(xReader);
}

TEST_F(ZT_Rescue_ManagerTest, ThreeEventsReloadInOrderWithStatesSidesAndTimes)
{
    StartRescue();
    ZT_Rescue_Manager::RegisterIncapacitated(18953);
    ZT_Rescue_Manager::RegisterIncapacitated(18954);
    ZT_Rescue_Manager::SetRescueState(kuNear, ZT_RESCUE_STATE_CARRYING);
    ZT_Rescue_Event& rxThird = *ZT_Rescue_Manager::FindEventByWoundedID(18954);
    // Given values that differ from a new event's, so a reload that merely registered the guids
    // again would fail the comparison.
    rxThird.fNextRescuerSearchTime = xWorld.fNow + 7.0f;
    rxThird.fBleedOutTimeLeft = 3.5f;
    // Copies, not references: the reset below empties the list they are compared with.
    std::vector<ZT_Rescue_Event> const axBefore = {ZT_Rescue_Manager::GetEvent(0), ZT_Rescue_Manager::GetEvent(1),
                                                   ZT_Rescue_Manager::GetEvent(2)};
    std::vector<unsigned char> const xBytes = WriteRescueRecord();
    ZT_Rescue_Manager::Reset();
    // The clock moves on between saving and loading. A search due 7 seconds after 100 must come
    // back due 7 seconds after 150, at 157, so the wait is kept and not the absolute time.
    xWorld.fNow += 50.0f;
    ASSERT_TRUE(ReadRescueRecord(xBytes));
    ASSERT_EQ(ZT_Rescue_Manager::GetNumEvents(), 3u);
    for (unsigned int u = 0; u < 3; ++u)
    {
        ZT_Rescue_Event const& rxA = axBefore[u];
        ZT_Rescue_Event const& rxB = ZT_Rescue_Manager::GetEvent(u);
        EXPECT_EQ(rxB.uWoundedGuid, rxA.uWoundedGuid);
        EXPECT_EQ(rxB.uRescuerGuid, rxA.uRescuerGuid);
        EXPECT_EQ(rxB.eState, rxA.eState);
        EXPECT_EQ(rxB.ePreviousState, rxA.ePreviousState);
        EXPECT_EQ(rxB.iPickupSide, rxA.iPickupSide);
        EXPECT_FLOAT_EQ(rxB.xRescuePosition.x, rxA.xRescuePosition.x);
        EXPECT_FLOAT_EQ(rxB.fBleedOutTimeLeft, rxA.fBleedOutTimeLeft);
        EXPECT_FLOAT_EQ(rxB.fRecoveryTimeLeft, rxA.fRecoveryTimeLeft);
        EXPECT_FLOAT_EQ(rxB.fNextRescuerSearchTime - xWorld.fNow, rxA.fNextRescuerSearchTime - (xWorld.fNow - 50.0f));
    }
}

TEST_F(ZT_Rescue_ManagerTest, DamagedOrNewerRecordsLeaveTheListAsItWas)
{
    ZT_Rescue_Manager::RegisterIncapacitated(18953);
    ZT_Rescue_Manager::RegisterIncapacitated(18954);
    std::vector<unsigned char> const xGood = WriteRescueRecord();
    ZT_Rescue_Manager::Reset();
    // One unrelated event is in the list before each read. It must still be alone afterwards, even
    // when the first saved event could be read whole and the second was cut.
    ZT_Rescue_Manager::RegisterIncapacitated(18955);
    struct Case
    {
        char const* szName;
        std::vector<unsigned char> xBytes;
        bool bRead;
    };
    std::vector<unsigned char> xNewer = xGood;
    // Byte 0 is the low byte of the version. A newer record is skipped but reported as read,
    // whereas a damaged one reports failure.
    xNewer[0] = 2;
    std::vector<unsigned char> xBadState = xGood;
    // The version and the count take 8 bytes, so byte 16 lies 8 bytes into the first event. 12 is
    // the answer for "no event" and is refused as a saved state.
    xBadState[16] = 12;   // the first event's state
    Case const axCases[] = {
        {"empty", {}, false},
        {"version only", std::vector<unsigned char>(xGood.begin(), xGood.begin() + 4), false},
        {"cut in the second event", std::vector<unsigned char>(xGood.begin(), xGood.end() - 3), false},
        {"state out of range", xBadState, false},
        {"newer version", xNewer, true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        EXPECT_EQ(ReadRescueRecord(rxCase.xBytes), rxCase.bRead);
        ASSERT_EQ(ZT_Rescue_Manager::GetNumEvents(), 1u);
        EXPECT_EQ(ZT_Rescue_Manager::GetEvent(0).uWoundedGuid, 18955u);
    }
}

TEST_F(ZT_Rescue_ManagerTest, SavedEventsPastTheRoomAreDroppedAndVersionZeroSearchesAtOnce)
{
    ZT_Rescue_Manager::RegisterIncapacitated(18953);
    ZT_Rescue_Manager::RegisterIncapacitated(18954);
    std::vector<unsigned char> xBytes = WriteRescueRecord();
    // Version 0: each event without its last float.
    std::vector<unsigned char> xV0(xBytes.begin(), xBytes.begin() + 8);
    // What follows the 8-byte header is split evenly between the two events. Each slice then stops
    // 4 bytes early to leave out the last float.
    size_t const uEvent = (xBytes.size() - 8) / 2;
    for (size_t u = 0; u < 2; ++u)
        xV0.insert(xV0.end(), xBytes.begin() + static_cast<long>(8 + u * uEvent),
                   xBytes.begin() + static_cast<long>(8 + (u + 1) * uEvent - 4));
    xV0[0] = 0;
    ZT_Rescue_Manager::Reset();
    // Nine events leave room for one. Loading adds to the list instead of replacing it: 18953
    // takes index 9, 18954 is dropped, and the read still succeeds.
    for (unsigned int u = 0; u < 9; ++u)
        ZT_Rescue_Manager::RegisterIncapacitated(18960 + u);
    ASSERT_TRUE(ReadRescueRecord(xV0));
    ASSERT_EQ(ZT_Rescue_Manager::GetNumEvents(), 10u);
    EXPECT_EQ(ZT_Rescue_Manager::GetEvent(9).uWoundedGuid, 18953u);
    // A version 0 record holds no search time, so it becomes 0, which the clock at 100 has long
    // passed.
    EXPECT_FLOAT_EQ(ZT_Rescue_Manager::GetEvent(9).fNextRescuerSearchTime, 0.0f);
}
} // namespace
