// The actor knowledge's default squad and goal-volume answers with real
// squads, goal volumes and actors: the owner's squad and the goal volume its
// members remember, the volumes in level order, the actors of a volume's box
// from the actors' tree, and the best-target pass that uses them.
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_GoalVolume.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadTallyTestFixture.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"

#include <gtest/gtest.h>

#include <memory>

namespace zt_knowledge_squad_answers_test
{
namespace
{
using N = ZT_Knowledge_Neighbours;
// The guids are all distinct, so an answer that mixes up two actors or two volumes shows in the
// comparison.
constexpr unsigned int kuInside = 8281, kuOutside = 8282, kuLoner = 8283, kuIntruder = 8284, kuFar = 8285;
constexpr unsigned int kuVolume = 8295, kuIdle = 8296;
constexpr unsigned int kuAllied = 0x1234ABCDu;

class KnowledgeSquadAnswersTest : public ZT_SquadTallyTestFixture
{
protected:
    void SetUp() override
    {
        ZT_SquadTallyTestFixture::SetUp();
        // Null leaves no replacement installed, so Get and GetMutable give the default answers
        // that these tests are about.
        N::Install(nullptr);
    }
    // A goal volume: a sphere of radius 10 at the origin.
    std::unique_ptr<ZT_ServerEntity_GoalVolume> MakeVolume(unsigned int uGuid, bool bActive)
    {
        // The caller holds the only owning pointer, so a test must keep the result in a variable
        // for as long as it queries the volume.
        auto pxVolume = std::make_unique<ZT_ServerEntity_GoalVolume>(uGuid);
        pxVolume->SetEntityActive(bActive);
        auto* const pxSphere = new Tolva_Volume_Sphere();
        pxSphere->m_fRadius = 10.0f;
        pxVolume->GetShape().GetVolumeGroup()->AddVolume(pxSphere);
        return pxVolume;
    }
    // An intruder differs from the squad's members in allegiance and starts with health above
    // zero. The best-target test relies on both: it later sets the health to zero to take the
    // intruder out of the running.
    ZT_ServerEntity_Actor& MakeIntruder(unsigned int uGuid, Tolva_Vector_3 const& rxAt)
    {
        ZT_ServerEntity_Actor& rxActor = MakeActor(uGuid, rxAt);
        rxActor.SetAllegiance(kuAllied);
        rxActor.SetHealth(1.0f);
        return rxActor;
    }
};

TEST_F(KnowledgeSquadAnswersTest, TheSquadIsTheOwnersAndRemembersItsMembersGoalVolume)
{
    N& rxN = N::GetMutable();
    N::SquadFacts xSquad;
    // The loner exists but belongs to no squad, which is a separate failure from a guid that no
    // actor has. Both must return false.
    MakeActor(kuLoner).SetHealth(1.0f);
    EXPECT_FALSE(rxN.GetSquad(kuLoner, xSquad)) << "no squad";
    EXPECT_FALSE(rxN.GetSquad(99999, xSquad)) << "no actor";
    MakeSquadOf({{kuInside, {0, 0, 3}}, {kuOutside, {0, 0, 30}}});
    ASSERT_TRUE(rxN.GetSquad(kuInside, xSquad));
    EXPECT_TRUE(xSquad.bExists);
    EXPECT_EQ(xSquad.uFocusTarget, N::kuNoGuid);
    EXPECT_EQ(xSquad.uScriptedTarget, N::kuNoGuid);
    EXPECT_EQ(xSquad.uGoalVolumeGuid, N::kuNoGuid);
    // The volume is stored through one member and read back through the other, which shows that
    // the memory belongs to the squad and not to the actor.
    rxN.SetSquadGoalVolume(kuInside, kuVolume);
    ASSERT_TRUE(rxN.GetSquad(kuOutside, xSquad));
    EXPECT_EQ(xSquad.uGoalVolumeGuid, kuVolume) << "one member's memory is the squad's";
    rxN.SetSquadGoalVolume(kuLoner, kuIdle);   // no squad: nothing kept anywhere
    ASSERT_TRUE(rxN.GetSquad(kuInside, xSquad));
    EXPECT_EQ(xSquad.uGoalVolumeGuid, kuVolume);
}

TEST_F(KnowledgeSquadAnswersTest, TheGoalVolumesAndTheActorsOfTheirBoxes)
{
    N const& rxN = N::Get();
    MakeSquadOf({{kuInside, {0, 0, 3}}, {kuOutside, {0, 0, 30}}});
    MakeIntruder(kuIntruder, {0, 0, 9.5f});
    // The distance from the centre is sqrt(9.5² + 9.5²), about 13.4, which is over the radius of
    // 10, while each coordinate is still within the box's 10.
    MakeIntruder(kuFar, {9.5f, 0, 9.5f});   // in the box, not in the sphere
    // The creation order matters: the cases below expect this volume at index 0 and the idle one
    // at index 1.
    auto const pxVolume = MakeVolume(kuVolume, true);
    auto const pxIdle = MakeVolume(kuIdle, false);
    // The tree is updated after all actors are placed, since the box query takes its actors from
    // it; an actor added later would need another update.
    ZT_ServerEntity_Actor::UpdateBVH();

    ASSERT_EQ(rxN.GetNumGoalVolumes(), 2u);
    // Containment is judged for the owner's position: z = 3 is inside the radius of 10 and z = 30
    // is not. An inactive volume still reports containment, and an unknown owner still finds the
    // volume but is not contained. Index 2 is one past the end.
    struct Case
    {
        unsigned int uIndex, uOwner;
        bool bFound;
        unsigned int uGuid;
        bool bActive, bContains;
    } const axCases[] = {
        {0, kuInside, true, kuVolume, true, true},   {0, kuOutside, true, kuVolume, true, false},
        {1, kuInside, true, kuIdle, false, true},    {0, 99999, true, kuVolume, true, false},
        {2, kuInside, false, 0, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        // The trace packs both inputs into one number: index 1 with owner 8281 prints 108281. The
        // largest owner is 99999, so two cases cannot collide.
        SCOPED_TRACE(rxCase.uIndex * 100000 + rxCase.uOwner);
        unsigned int uGuid = 0;
        bool bActive = false, bContains = false;
        ASSERT_EQ(rxN.GetGoalVolume(rxCase.uIndex, rxCase.uOwner, uGuid, bActive, bContains), rxCase.bFound);
        if (!rxCase.bFound)
            continue;
        EXPECT_EQ(uGuid, rxCase.uGuid);
        EXPECT_EQ(bActive, rxCase.bActive);
        EXPECT_EQ(bContains, rxCase.bContains);
    }

    N::GoalVolumeActor axActors[8];
    // The count starts at a value that cannot be right, so a call that forgets to write it fails
    // the check below.
    unsigned int uCount = 99;
    ASSERT_TRUE(rxN.GetGoalVolumeActors(kuVolume, kuInside, axActors, 8, uCount));
    ASSERT_EQ(uCount, 3u) << "the member, the intruder and the one in the box's corner; not the member 30 m off";
    for (unsigned int u = 0; u < uCount; ++u)
    {
        N::GoalVolumeActor const& rxActor = axActors[u];
        SCOPED_TRACE(rxActor.uGuid);
        EXPECT_TRUE(rxActor.uGuid == kuInside || rxActor.uGuid == kuIntruder || rxActor.uGuid == kuFar);
        // The box decides who is listed and the sphere decides bInside, so the corner actor
        // appears in the list with the flag false.
        EXPECT_EQ(rxActor.bInside, rxActor.uGuid != kuFar);
        EXPECT_EQ(rxActor.uAllegiance, rxActor.uGuid == kuInside ? ZT_ServerEntity_Squad::kuAxisAllegiance : kuAllied);
        EXPECT_TRUE(rxActor.bHasProjectBrain && rxActor.bActive);
        EXPECT_FALSE(rxActor.bPlayer);
        EXPECT_FALSE(rxActor.bCoverAnswers) << "the owner holds no cover point";
        EXPECT_FLOAT_EQ(rxActor.fHealth, 1.0f);
    }
    // With room for one of the three matches the call still succeeds. Which actor it returns is
    // left open.
    ASSERT_TRUE(rxN.GetGoalVolumeActors(kuVolume, kuInside, axActors, 1, uCount));
    EXPECT_EQ(uCount, 1u) << "at most the room given";
    EXPECT_FALSE(rxN.GetGoalVolumeActors(99999, kuInside, axActors, 8, uCount)) << "no such volume";
    // A failed call also resets the count, which was 1 from the call before, so a caller looping
    // over it reads no stale entries.
    EXPECT_EQ(uCount, 0u);
    // The volume itself still exists here; without its shape group there is no box to search, and
    // the answer is false as for an unknown guid.
    pxIdle->GetShape().RemoveVolumeGroup();
    EXPECT_FALSE(rxN.GetGoalVolumeActors(kuIdle, kuInside, axActors, 8, uCount)) << "no shape group";
}

// The best-target pass finds the intruder in the volume that holds the
// member, and the squad remembers the volume for its other members.
TEST_F(KnowledgeSquadAnswersTest, TheBestTargetInAGoalVolumeIsRememberedByTheSquad)
{
    MakeSquadOf({{kuInside, {0, 0, 3}}, {kuOutside, {0, 0, 30}}});
    ZT_ServerEntity_Actor& rxIntruder = MakeIntruder(kuIntruder, {0, 0, 9.5f});
    auto const pxVolume = MakeVolume(kuVolume, true);
    ZT_ServerEntity_Actor::UpdateBVH();
    auto const Knowledge = [](unsigned int uGuid) -> ZT_Knowledge_System_Actor& {
        return *ZT_ServerEntity_Actor::FindActor(uGuid)->GetProjectBrain()->GetKnowledgeSystem();
    };
    // The lambda dereferences the brain and the knowledge system unchecked, so these asserts come
    // before its first call and end the test if the member lacks either.
    ASSERT_NE(ZT_ServerEntity_Actor::FindActor(kuInside)->GetProjectBrain(), nullptr);
    ASSERT_NE(ZT_ServerEntity_Actor::FindActor(kuInside)->GetProjectBrain()->GetKnowledgeSystem(), nullptr);
    N::SquadFacts xSquad;

    // The outside member has to run first, while the squad remembers no volume. After the inside
    // member's pass it would already find the intruder through the shared memory.
    ZT_Knowledge_System_Actor& rxOutside = Knowledge(kuOutside);
    rxOutside.UpdateBestKnowledge();
    EXPECT_NE(rxOutside.GetBestGuid(), kuIntruder) << "its actor is in no volume";
    ZT_Knowledge_System_Actor& rxInside = Knowledge(kuInside);
    rxInside.UpdateBestKnowledge();
    EXPECT_EQ(rxInside.GetBestGuid(), kuIntruder);
    ASSERT_TRUE(N::Get().GetSquad(kuInside, xSquad));
    EXPECT_EQ(xSquad.uGoalVolumeGuid, kuVolume);
    // The member has not moved from z = 30; the one thing that has changed for it is the volume
    // the squad now remembers.
    rxOutside.UpdateBestKnowledge();
    EXPECT_EQ(rxOutside.GetBestGuid(), kuIntruder) << "the remembered volume is tried first";

    // The volume stays active and still holds the member, so the memory is dropped because no
    // target is left in it, not because the volume went away.
    rxIntruder.SetHealth(0.0f);
    rxInside.UpdateBestKnowledge();
    EXPECT_NE(rxInside.GetBestGuid(), kuIntruder);
    ASSERT_TRUE(N::Get().GetSquad(kuInside, xSquad));
    EXPECT_EQ(xSquad.uGoalVolumeGuid, N::kuNoGuid) << "forgotten once no volume gives the best";
}
} // namespace
} // namespace zt_knowledge_squad_answers_test
