// A soldier on a ladder or riding a vehicle starts no reaction: the brain's
// reaction block asks his movement's ladder flag and his seat; nor does one
// carrying a wounded comrade or carried himself (the rescue manager's).
#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Manager.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadActionTestFixture.h"

#include <gtest/gtest.h>

namespace zt_linktraverser_reactionblock_test
{
// Both tests put real actors into the squad fixture, change one piece of state a reaction depends
// on, and ask IsReactionBlocked of the shared neighbours object after each change. The ladder
// flag, the seat and the rescue event outlive a table row, so each row overwrites what it depends
// on and the test puts the neutral values back at its end.
constexpr unsigned int kuSoldier = 8760;

class ZT_LinkTraverserReactionBlockTest : public ZT_SquadActionTestFixture
{
};

TEST_F(ZT_LinkTraverserReactionBlockTest, ASoldierOnALadderStartsNoReaction)
{
    ZT_ServerEntity_Actor& rxSoldier = MakeActor(kuSoldier);
    Kovo_Project_Brain* const pxBrain = rxSoldier.GetProjectBrain();
    ASSERT_NE(pxBrain, nullptr);
    // A brain may come without its static behaviours, and the ladder flag lives in the movement
    // behaviour, so they are created before the pointer is fetched.
    if (!pxBrain->GetMovementBehaviour())
        pxBrain->CreateStaticBehaviours();
    ZT_Behaviour_Movement* const pxMove = pxBrain->GetMovementBehaviour();
    ASSERT_NE(pxMove, nullptr);
    Kovo_Project_BrainNeighbours const& rxNeighbours = Kovo_Project_BrainNeighbours::Get();
    struct Case
    {
        char const* szName;
        unsigned int uObserver;
        bool bOnLadder;
        unsigned int uVehicleType, uSeat;   // 63: none
        bool bBlocked;
    };
    // A vehicle type alone blocks nothing: type 0 with seat 63 stays free, type 0 with seat 2 does
    // not. The last row asks about 8761, for whom no actor was made, while 8760 has both flag and
    // seat set, so the answer must follow the guid asked about.
    for (Case const& rxCase : {Case{"walking", kuSoldier, false, 63, 63, false}, Case{"on a ladder", kuSoldier, true, 63, 63, true},
                               Case{"seated in a vehicle", kuSoldier, false, 0, 2, true},
                               Case{"a vehicle type without a seat", kuSoldier, false, 0, 63, false},
                               Case{"no such actor", kuSoldier + 1, true, 0, 2, false}})
    {
        SCOPED_TRACE(rxCase.szName);
        pxMove->SetLadderActive(rxCase.bOnLadder);
        rxSoldier.SetVehicleSeat(rxCase.uVehicleType, rxCase.uSeat);
        EXPECT_EQ(rxNeighbours.IsReactionBlocked(rxCase.uObserver), rxCase.bBlocked);
    }
    pxMove->SetLadderActive(false);
    rxSoldier.SetVehicleSeat(63, 63);
}

TEST_F(ZT_LinkTraverserReactionBlockTest, NeitherACarrierNorTheCarriedStartsAReaction)
{
    constexpr unsigned int kuWounded = kuSoldier + 2;
    // The manager's events are static and would carry over between tests, hence a reset at both
    // ends.
    ZT_Rescue_Manager::Reset();
    MakeActor(kuSoldier);
    MakeActor(kuWounded);
    ZT_Rescue_Manager::RegisterIncapacitated(kuWounded);
    ZT_Rescue_Event* const pxEvent = ZT_Rescue_Manager::FindEventByWoundedID(kuWounded);
    ASSERT_NE(pxEvent, nullptr);
    // Written straight into the event, so that the rows need no rescuer walking up first.
    pxEvent->uRescuerGuid = kuSoldier;
    Kovo_Project_BrainNeighbours const& rxNeighbours = Kovo_Project_BrainNeighbours::Get();
    struct Case
    {
        ZT_RESCUE_STATE eState;
        bool bBlocked;
    };
    for (Case const& rxCase : {Case{ZT_RESCUE_STATE_ON_THE_WAY, false}, Case{ZT_RESCUE_STATE_CARRYING, true},
                               Case{ZT_RESCUE_STATE_PUTTING_DOWN, true}, Case{ZT_RESCUE_STATE_RECOVERING, false}})
    {
        ZT_Rescue_Manager::SwitchRescueState(*pxEvent, rxCase.eState);
        EXPECT_EQ(rxNeighbours.IsReactionBlocked(kuSoldier), rxCase.bBlocked) << rxCase.eState;
        EXPECT_EQ(rxNeighbours.IsReactionBlocked(kuWounded), rxCase.bBlocked) << rxCase.eState;
    }
    ZT_Rescue_Manager::Reset();
}
} // namespace zt_linktraverser_reactionblock_test
