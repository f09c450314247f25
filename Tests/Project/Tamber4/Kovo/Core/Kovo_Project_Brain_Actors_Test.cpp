// The actor brain's default answer to whether a guid is an AI actor: a
// server actor without the player flag; a player's actor or a guid no
// server actor has is not. A brain fighting another AI keeps its threat in
// combat without a last-known-position record. An actor is incapacitated
// in its downed stance. A brain resumed after a load turns on from its
// actor's aim and movement direction as read.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadActionTestFixture.h"

#include <gtest/gtest.h>

namespace kovo_project_brain_actors_test
{
namespace
{
class KovoProjectBrainActors : public ZT_SquadActionTestFixture
{
};

TEST_F(KovoProjectBrainActors, AnAIActorIsAServerActorWithoutThePlayerFlag)
{
    ZT_ServerEntity_Actor& rxSoldier = MakeActor(8300);
    ZT_ServerEntity_Actor& rxOther = MakeActor(8301);
    Kovo_Project_BrainNeighbours const& rxN = Kovo_Project_BrainNeighbours::Get();
    EXPECT_TRUE(rxN.IsAIActor(8301));
    EXPECT_FALSE(rxN.IsAIActor(8302)) << "no actor";
    EXPECT_FALSE(rxN.IsAIActor(999));
    Kovo_Project_Brain const* const pxBrain = rxSoldier.GetProjectBrain();
    ASSERT_NE(pxBrain, nullptr);
    EXPECT_TRUE(pxBrain->TargetIsAIActor(8301));
    EXPECT_EQ(pxBrain->GetKnownLKPState(8301), 4u) << "combat against another AI keeps no record";
    rxOther.SetFlags(rxOther.GetFlags() | ZT_ServerEntity_Actor::kuFlagPlayer);
    EXPECT_FALSE(rxN.IsAIActor(8301)) << "a player's actor";
    EXPECT_FALSE(pxBrain->TargetIsAIActor(8301));
    EXPECT_EQ(pxBrain->GetKnownLKPState(8301), 0u);
}

TEST_F(KovoProjectBrainActors, AnActorIsIncapacitatedInItsDownedStance)
{
    ZT_ServerEntity_Actor& rxActor = MakeActor(8310);
    Kovo_Project_BrainNeighbours const& rxN = Kovo_Project_BrainNeighbours::Get();
    EXPECT_FALSE(rxN.IsIncapacitated(8310)) << "standing";
    rxActor.SetFlags(rxActor.GetFlags() | ZT_ServerEntity_Actor::kuFlagPlayer);
    rxActor.SetStance(ZT_ACTORSTANCE_INCAPACITATED, false, true);
    EXPECT_TRUE(rxN.IsIncapacitated(8310));
    rxActor.SetStance(ZT_ACTORSTANCE_PRONE, false, true);
    EXPECT_FALSE(rxN.IsIncapacitated(8310)) << "prone is not downed";
    EXPECT_FALSE(rxN.IsIncapacitated(8311)) << "no actor";
}
TEST_F(KovoProjectBrainActors, AResumedBrainTurnsOnFromItsActorsAimAndMovementDirection)
{
    ZT_ServerEntity_Actor& rxActor = MakeActor(8320);
    Kovo_Project_Brain* const pxBrain = rxActor.GetProjectBrain();
    ASSERT_NE(pxBrain, nullptr);
    // Of unit length, but not to the bit of a normalised one.
    Tolva_Vector_3 const xAim(0.1509048f, 0.001707407f, -0.9885469f), xMovement(-0.8f, 0.0f, 0.6f);
    rxActor.SetAimDirection(xAim);
    rxActor.SetMovementDirection(xMovement);
    // As read from a checkpoint: not running until it resumes.
    pxBrain->OnDeactivate();
    ASSERT_FALSE(pxBrain->IsActive());
    pxBrain->ResumeAfterLoad();
    ASSERT_TRUE(pxBrain->IsActive());
    for (Tolva_Vector_3 const& rxDirection : {pxBrain->GetBrainLookDirection(), pxBrain->GetBrainAimDirection()})
        EXPECT_TRUE(rxDirection.x == xAim.x && rxDirection.y == xAim.y && rxDirection.z == xAim.z);
    for (Tolva_Vector_3 const& rxDirection : {pxBrain->GetCurrentMovementDirection(), pxBrain->GetDesiredMovementDirection()})
        EXPECT_TRUE(rxDirection.x == xMovement.x && rxDirection.y == xMovement.y && rxDirection.z == xMovement.z);
    // A running brain resumed again keeps its own; one not of unit length
    // is made so.
    rxActor.SetAimDirection(Tolva_Vector_3(0.6f, 0.0f, 0.6f));
    pxBrain->ResumeAfterLoad();
    EXPECT_EQ(xAim.x, pxBrain->GetBrainLookDirection().x);
    pxBrain->OnDeactivate();
    pxBrain->ResumeAfterLoad();
    EXPECT_FLOAT_EQ(0.70710678f, pxBrain->GetBrainLookDirection().x);
    EXPECT_FLOAT_EQ(0.70710678f, pxBrain->GetBrainAimDirection().z);
}
} // namespace
} // namespace kovo_project_brain_actors_test
