// A soldier on a ladder starts no reaction: the brain's reaction block asks
// his movement's ladder flag.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadActionTestFixture.h"

#include <gtest/gtest.h>

namespace zt_linktraverser_reactionblock_test
{
constexpr unsigned int kuSoldier = 8760;

class ZT_LinkTraverserReactionBlockTest : public ZT_SquadActionTestFixture
{
};

TEST_F(ZT_LinkTraverserReactionBlockTest, ASoldierOnALadderStartsNoReaction)
{
    Kovo_Project_Brain* const pxBrain = MakeActor(kuSoldier).GetProjectBrain();
    ASSERT_NE(pxBrain, nullptr);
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
        bool bBlocked;
    };
    for (Case const& rxCase : {Case{"walking", kuSoldier, false, false}, Case{"on a ladder", kuSoldier, true, true},
                               Case{"no such actor", kuSoldier + 1, true, false}})
    {
        SCOPED_TRACE(rxCase.szName);
        pxMove->SetLadderActive(rxCase.bOnLadder);
        EXPECT_EQ(rxNeighbours.IsReactionBlocked(rxCase.uObserver), rxCase.bBlocked);
    }
    pxMove->SetLadderActive(false);
}
} // namespace zt_linktraverser_reactionblock_test
