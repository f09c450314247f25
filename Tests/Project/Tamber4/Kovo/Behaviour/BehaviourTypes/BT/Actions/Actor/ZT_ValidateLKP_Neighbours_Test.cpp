// The member validation's default neighbours joined to a built squad and its
// squad validation: the roles it reads, the ready reports and the command
// it sends reach the squad's node.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_ValidateLKP_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SuspiciousSearch.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadValidateLKP.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadTallyTestFixture.h"

#include <gtest/gtest.h>

namespace zt_validatelkp_neighbours_test
{
namespace
{
using Validate = ZT_Behaviour_BTA_SquadValidateLKP;

// A brain's owner that has nothing but a guid. The neighbours find the actor, and through it the
// squad, by that guid, so a brain built on a guid without an actor exercises the paths where
// nothing is found.
struct Owner : Kovo_Brain_OwnerInterface
{
    explicit Owner(unsigned int uGuid) : m_uGuid(uGuid) {}
    unsigned int GetOwnerGuid() const override { return m_uGuid; }
    unsigned int m_uGuid;
};

class ValidateLKPNeighboursTest : public ZT_SquadTallyTestFixture
{
};

TEST_F(ValidateLKPNeighboursTest, TheDefaultsReadTheRolesAndReportToTheSquadValidationTheSquadTracks)
{
    // The nearest, beyond 4 m of the threat, commands; the second validates.
    ZT_ServerEntity_Squad& rxSquad = MakeSquadOf({{8502, {0, 0, 20}}, {8503, {0, 0, 10}}});
    // 8502 and 8503 are the guids the squad was built from, while 8504 belongs to no actor, so its
    // brain has to come back without a validation.
    Owner xValidator(8502), xCommander(8503), xStranger(8504);
    Kovo_Project_Brain xValidatorBrain(&xValidator), xCommanderBrain(&xCommander), xStrangerBrain(&xStranger);
    ZT_ValidateLKP_Neighbours const xDefault;
    ZT_ValidateLKP_Neighbours& rxDefault = const_cast<ZT_ValidateLKP_Neighbours&>(xDefault);
    ZT_ValidateLKP_Neighbours::Squad xSeen;
    // The node is built on the squad's own brain, not on a member's. It has to be activated before
    // the first GetSquad, because the neighbours reach it as the behaviour the squad currently
    // tracks.
    Validate xValidate(*rxSquad.GetBrain());
    ASSERT_TRUE(xValidate.Activate());
    ASSERT_EQ(rxSquad.FindCurrentTrackedBehaviour(), &xValidate) << "activation makes it the squad's tracked behaviour";
    xDefault.GetSquad(xValidatorBrain, xSeen);
    EXPECT_TRUE(xSeen.bValidation);
    EXPECT_EQ(xSeen.uCommander, 8503u);
    EXPECT_EQ(xSeen.uValidator, 8502u);
    EXPECT_TRUE(xSeen.bCommandPending);
    // xSeen still holds the validator's answer from the call before, so a false bValidation here
    // shows that the lookup clears the result rather than leaving it untouched.
    xDefault.GetSquad(xStrangerBrain, xSeen);
    EXPECT_FALSE(xSeen.bValidation) << "no actor, no squad";

    rxDefault.SetCommandSent(xCommanderBrain);
    // Read from the node itself, so the order given through the commander's brain is shown to have
    // arrived there and not merely to have changed what GetSquad answers.
    EXPECT_FALSE(xValidate.IsCommandPending());
    rxDefault.RegisterReady(xValidatorBrain);
    // One of two members has reported, which is not enough. The second report below completes the
    // set and finishes the node as well.
    EXPECT_FALSE(xDefault.AreAllReady(xValidatorBrain));
    rxDefault.RegisterReady(xCommanderBrain);
    EXPECT_TRUE(xDefault.AreAllReady(xCommanderBrain));
    EXPECT_TRUE(xValidate.IsFinished()) << "all ready: the squad validates the position";
    xValidate.Deactivate();
    // Same brain and same squad as in the first lookup. Only the node's deactivation lies between
    // them, so that is what takes the validation away.
    xDefault.GetSquad(xValidatorBrain, xSeen);
    EXPECT_FALSE(xSeen.bValidation) << "no longer tracked";
}

TEST_F(ValidateLKPNeighboursTest, TheDefaultsGiveTheSoldiersOrdersToItsActor)
{
    MakeSquadOf({{8505, {0, 0, 10}}});
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(8505);
    ASSERT_NE(pxActor, nullptr);
    Owner xOwner(8505), xNobody(8506);
    Kovo_Project_Brain xBrain(&xOwner), xNobodysBrain(&xNobody);
    ZT_ValidateLKP_Neighbours xDefault;
    // Animation 4 and parameter 0.5 are arbitrary marks that the actor must carry afterwards.
    // After the cancel the test asks only that 4 is gone, not which value replaces it.
    xDefault.PlayDressing(xBrain, 4, 0.5f);
    EXPECT_EQ(pxActor->GetBehaviourDressingAnimation(), 4);
    EXPECT_FLOAT_EQ(pxActor->GetDressingParameter(), 0.5f);
    xDefault.CancelDressing(xBrain);
    EXPECT_NE(pxActor->GetBehaviourDressingAnimation(), 4);
    xDefault.SetStance(xBrain, 0);
    EXPECT_EQ(static_cast<int>(pxActor->GetCurrentStance()), 0);
    // Without an actor, or its weapon-change node, nothing happens.
    xDefault.PlayDressing(xNobodysBrain, 4, 0.0f);
    // These calls have no expectation after them: coming back at all is the result, since 8506 has
    // no actor to give the order to.
    xDefault.RequestWeapon(xNobodysBrain, 0);
    xDefault.SwapToLastWeapon(xNobodysBrain);
    xDefault.RequestWeapon(xBrain, 0);
}

// The validator's facts: its server actor's stance, and of its client half
// whether there is one and whether it walks; the suspicious search likewise
// waits for a client half and reads its hands' state.
TEST_F(ValidateLKPNeighboursTest, TheDefaultsReadTheSoldiersClientHalf)
{
    MakeSquadOf({{8507, {0, 0, 10}}});
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(8507);
    ASSERT_NE(pxActor, nullptr);
    Owner xOwner(8507);
    Kovo_Project_Brain xBrain(&xOwner);
    ZT_ValidateLKP_Neighbours xDefault;
    // The stance is set on the server actor before a client half exists, so iStance is shown to
    // come from the server side while bClient and bWalking stay false.
    pxActor->SetStance(ZT_ACTORSTANCE_CROUCHING, false, false);
    ZT_ValidateLKP_Neighbours::Actor xFacts;
    xDefault.GetActor(xBrain, xFacts);
    EXPECT_FALSE(xFacts.bClient);
    EXPECT_FALSE(xFacts.bWalking);
    EXPECT_EQ(static_cast<int>(ZT_ACTORSTANCE_CROUCHING), xFacts.iStance);
    ZT_SuspiciousSearch_ClientFacts xSearch;
    EXPECT_FALSE(ZT_SuspiciousSearch_Neighbours().GetClientFacts(8507, xSearch));

    // Built with the soldier's own guid, which is how the neighbours find it. It has to come after
    // the checks above, which need the client half to be absent.
    ZT_ClientEntity_Actor xClient(ZT_ClientEntity_Actor::kusClassID, 8507);
    // Speed 1 alone counts as walking: 0 and 2 must both give false, so a test for any non-zero
    // speed would fail at 2.
    for (unsigned int const uSpeed : {0u, 1u, 2u})
    {
        xClient.SetMovementSpeed(uSpeed);
        xDefault.GetActor(xBrain, xFacts);
        EXPECT_TRUE(xFacts.bClient);
        EXPECT_EQ(uSpeed == 1u, xFacts.bWalking) << uSpeed;
    }
    ASSERT_TRUE(ZT_SuspiciousSearch_Neighbours().GetClientFacts(8507, xSearch));
    EXPECT_EQ(0, xSearch.iEquipmentState);
    EXPECT_FALSE(xSearch.bInMelee);
    EXPECT_EQ(0u, xSearch.uAnimationFlags);
}
} // namespace
} // namespace zt_validatelkp_neighbours_test
