// The actor brain's property keys that read its movement, its actor and the
// actor's squad, and the gamescene node its tree stands on.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Managers/Kovo_Behaviour_BTM_Base.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_Behaviour_Movement.h"
#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_MarkupVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kovo_project_brain_properties_test
{
// Each key answers with one type, and Read must be asked for that same type: Tolva_Vector_3 for
// the two path points, float for the length left, bool for the other seven.
constexpr unsigned int kuNextPathPoint = 0x009BF79Eu;
constexpr unsigned int kuMoving = 0x20166D9Cu;
constexpr unsigned int kuClientLayerInDesiredState = 0x38E97417u;
constexpr unsigned int kuTopTreePathLengthLeft = 0x655D70CCu;
constexpr unsigned int kuOnGamescene = 0x6CE1A2C5u;
constexpr unsigned int kuThreatOutsideEngagementVolume = 0x6FFB87B6u;
constexpr unsigned int kuActorStateBit10 = 0x74C39176u;
constexpr unsigned int kuSecondGrenadeReaction = 0x85359C8Eu;
constexpr unsigned int kuFirstPathPoint = 0xCEE54B4Au;
constexpr unsigned int kuSquadEscalated = 0xEC1AEED2u;
// The answer for a path point that does not exist. The zero vector could not serve, as it is a
// real point of the paths used below.
Tolva_Vector_3 const kxNone(1e30f, 1e30f, 1e30f);

// Fails the running test, naming the key in hex, when the brain refuses the key or answers with
// another type. The test then goes on with T{}, so a check for false or 0 cannot pass unnoticed on
// a refused key: the two expectations in here have already failed.
template <class T>
T Read(Kovo_Project_Brain const& rxBrain, unsigned int uKey)
{
    Tolva_Any_Type xValue;
    EXPECT_TRUE(rxBrain.GetProperty(uKey, xValue, Tolva_Any_Type::s_xEmpty)) << std::hex << uKey;
    T const* const pxValue = xValue.GetValuePointer<T>();
    EXPECT_NE(pxValue, nullptr) << std::hex << uKey;
    return pxValue ? *pxValue : T{};
}

// Replaces whatever the path held. Only the positions are set, the other fields of a point stay as
// PathPoint makes them, and the path is not walked until the caller starts the traversal.
void FillPath(Tolva_Navigation::Path& rxPath, std::vector<Tolva_Vector_3> const& rxPoints)
{
    rxPath.Clear();
    for (Tolva_Vector_3 const& rxAt : rxPoints)
    {
        Tolva_Navigation::PathPoint xPoint;
        xPoint.m_xPosition = rxAt;
        rxPath.PushBack(xPoint);
    }
}

// A local server with physics, plus the actors and squads a test places. The tests keep references
// into m_axEntities, which hold until TearDown clears it.
class Kovo_Project_BrainPropertiesTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        // Done before any test body runs, so that MakeSquad finds the squads' pools ready.
        ZT_ServerEntity_Squad::InitialiseMempools();
    }
    void TearDown() override
    {
        // The entities go first, while the server they were made on still stands; the actors' BVH
        // is reset next, so that the next test does not start with this one's actors.
        m_axEntities.clear();
        ZT_ServerEntity_Actor::ResetBVH();
        LocalServerWithPhysics::TearDown();
    }
    // Makes an active actor at rxAt. Growing the vector moves the owning pointers and not the
    // actors, so references from earlier calls stay valid.
    ZT_ServerEntity_Actor& Place(unsigned int uGuid, Tolva_Vector_3 const& rxAt)
    {
        m_axEntities.emplace_back(ZT_ServerEntity_Actor::Create(uGuid));
        auto& rxActor = dynamic_cast<ZT_ServerEntity_Actor&>(*m_axEntities.back());
        rxActor.SetEntityActive(true);
        rxActor.TeleportTo(rxAt, Tolva_Matrix_3x3(), false);
        // Comes after the teleport, so that the BVH takes the actor in at rxAt.
        ZT_ServerEntity_Actor::UpdateBVH();
        return rxActor;
    }
    ZT_ServerEntity_Squad& MakeSquad(unsigned int uGuid)
    {
        m_axEntities.emplace_back(ZT_ServerEntity_Squad::Create(uGuid));
        return static_cast<ZT_ServerEntity_Squad&>(*m_axEntities.back());
    }
    std::vector<std::unique_ptr<Tolva_Entity_Server>> m_axEntities;
};

// The static movement's path: the point after the current one, the route's
// first point, and whether it walks; a movement node in the top tree tells
// the length left of its own path.
TEST_F(Kovo_Project_BrainPropertiesTest, PathKeysReadTheMovementAndTheTreesMovementNode)
{
    ZT_ServerEntity_Actor& rxActor = Place(8601u, Tolva_Vector_3(0, 0, 0));
    Kovo_Project_Brain& rxBrain = *rxActor.GetProjectBrain();
    // Covers both starts: a brain without its static movement is checked first and then given one,
    // so the rest of the test has a movement either way.
    if (!rxBrain.GetMovementBehaviour())
    {
        EXPECT_EQ(Read<Tolva_Vector_3>(rxBrain, kuNextPathPoint), kxNone) << "no movement";
        EXPECT_EQ(Read<Tolva_Vector_3>(rxBrain, kuFirstPathPoint), kxNone);
        EXPECT_FALSE(Read<bool>(rxBrain, kuMoving));
        rxBrain.CreateStaticBehaviours();
    }
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    ASSERT_NE(pxMove, nullptr);
    EXPECT_EQ(Read<Tolva_Vector_3>(rxBrain, kuNextPathPoint), kxNone) << "no path";
    EXPECT_EQ(Read<Tolva_Vector_3>(rxBrain, kuFirstPathPoint), kxNone);
    EXPECT_FALSE(Read<bool>(rxBrain, kuMoving));

    // Two legs at a right angle, 3 and 4 long. The corner makes the three points distinct, so that
    // the next point cannot be mistaken for the first.
    FillPath(pxMove->GetRefinedPathToEdit(), {Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(0, 0, 3), Tolva_Vector_3(4, 0, 3)});
    ASSERT_TRUE(pxMove->StartPathTraversal());
    ASSERT_TRUE(pxMove->IsTraversing());
    EXPECT_TRUE(Read<bool>(rxBrain, kuMoving));
    EXPECT_EQ(Read<Tolva_Vector_3>(rxBrain, kuFirstPathPoint), Tolva_Vector_3(0, 0, 0));
    // The current point starts at index 0, so the next one is index 1. Each increment below moves
    // both on: at index 1 the next is (4, 0, 3), at index 2 there is none.
    EXPECT_EQ(Read<Tolva_Vector_3>(rxBrain, kuNextPathPoint), Tolva_Vector_3(0, 0, 3));
    pxMove->IncrementCurrentPathPoint();
    EXPECT_EQ(Read<Tolva_Vector_3>(rxBrain, kuNextPathPoint), Tolva_Vector_3(4, 0, 3));
    pxMove->IncrementCurrentPathPoint();
    EXPECT_EQ(Read<Tolva_Vector_3>(rxBrain, kuNextPathPoint), kxNone) << "at the last point";
    // The first point belongs to the route and not to the progress along it, so it stays put after
    // both increments.
    EXPECT_EQ(Read<Tolva_Vector_3>(rxBrain, kuFirstPathPoint), Tolva_Vector_3(0, 0, 0));

    // The static movement does have a path here, yet the key answers 0: it looks for a movement
    // node in the top tree, and no tree was pushed.
    EXPECT_EQ(Read<float>(rxBrain, kuTopTreePathLengthLeft), 0.0f) << "no tree";
}

// A brain's one movement behaviour, made as a node of its top tree rather
// than as its static movement, tells the length left of its path.
TEST_F(Kovo_Project_BrainPropertiesTest, AMovementNodeInTheTopTreeTellsTheLengthLeft)
{
    // Stands in for an actor by its guid alone, so the brain can be built without placing an
    // entity.
    class Owner : public Kovo_Brain_OwnerInterface
    {
    public:
        unsigned int GetOwnerGuid() const override { return 8602u; }
    } xOwner;
    // The owner is declared before the brain that is given its address, so it outlives it.
    Kovo_Project_Brain xBrain(&xOwner);
    Kovo_Project_Brain& rxBrain = xBrain;
    ASSERT_EQ(rxBrain.GetMovementBehaviour(), nullptr) << "no static movement made";
    Kovo_Behaviour* const pxRoot = rxBrain.CreateBehaviour(Kovo_Behaviour_BTM_Serial::kuTypeID);
    ASSERT_NE(pxRoot, nullptr);
    // Pushing makes this root the top tree, which is where the length key searches.
    ASSERT_TRUE(rxBrain.PushBehaviour(pxRoot, false));
    EXPECT_EQ(Read<float>(rxBrain, kuTopTreePathLengthLeft), 0.0f) << "a tree without a movement node";
    // The cast is unchecked and rests on the type id asked for in the same call.
    auto* const pxNode = static_cast<Kovo_Behaviour_Movement*>(rxBrain.CreateBehaviour(Kovo_Behaviour_Movement::kuTypeID));
    ASSERT_NE(pxNode, nullptr);
    // Hangs the node one level below the root, so the key has to look past the root to find it.
    pxRoot->LinkChild(pxNode);
    EXPECT_EQ(Read<float>(rxBrain, kuTopTreePathLengthLeft), 0.0f) << "no path";
    FillPath(pxNode->GetRefinedPathToEdit(), {Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(0, 0, 3), Tolva_Vector_3(4, 0, 3)});
    ASSERT_TRUE(pxNode->StartPathTraversal());
    // Nothing has been walked yet, so the whole path is left: 3 for the first leg and 4 for the
    // second make 7. The tolerance allows for rounding in the sum.
    EXPECT_NEAR(Read<float>(rxBrain, kuTopTreePathLengthLeft), 7.0f, 1e-4f);
    rxBrain.DestroyAllBehaviours();
}

// The actor's first flag word's bit 10 and the squad's escalated bit, each
// false without its owner.
TEST_F(Kovo_Project_BrainPropertiesTest, StateBitsOfTheActorAndItsSquad)
{
    ZT_ServerEntity_Actor& rxActor = Place(8611u, Tolva_Vector_3(0, 0, 0));
    Kovo_Project_Brain const& rxBrain = *rxActor.GetProjectBrain();
    EXPECT_FALSE(Read<bool>(rxBrain, kuActorStateBit10));
    EXPECT_FALSE(Read<bool>(rxBrain, kuSquadEscalated)) << "no squad";
    // The other flags are kept, so the change in the answer comes from bit 10 alone.
    rxActor.SetFlags(rxActor.GetFlags() | (1u << 10));
    EXPECT_TRUE(Read<bool>(rxBrain, kuActorStateBit10));
    // Clears bit 10 and raises the bits on both sides of it, which a mask shifted by one place
    // would pick up.
    rxActor.SetFlags((rxActor.GetFlags() & ~(1u << 10)) | (1u << 9) | (1u << 11));
    EXPECT_FALSE(Read<bool>(rxBrain, kuActorStateBit10)) << "only bit 10 counts";

    ZT_ServerEntity_Squad& rxSquad = MakeSquad(8710u);
    rxSquad.AddMember(8611u);
    ASSERT_EQ(rxActor.GetSquadGuid(), 8710u);
    // Two other squad flags without the escalated one: a test for any nonzero flag word would
    // answer true here.
    rxSquad.SetFlags(ZT_ServerEntity_Squad::kuFlagInvestigating | ZT_ServerEntity_Squad::kuFlagMirrorToBrain);
    EXPECT_FALSE(Read<bool>(rxBrain, kuSquadEscalated));
    rxSquad.SetFlags(ZT_ServerEntity_Squad::kuFlagEscalated);
    EXPECT_TRUE(Read<bool>(rxBrain, kuSquadEscalated));

    // Never raised; the client half's layer state is false without a client half.
    EXPECT_FALSE(Read<bool>(rxBrain, kuSecondGrenadeReaction));
    EXPECT_FALSE(Read<bool>(rxBrain, kuClientLayerInDesiredState));
    EXPECT_FALSE(Read<bool>(rxBrain, kuOnGamescene));
}

// Only a location goal with an engagement volume that exists and leaves the
// best-threat position (here none: the zero vector) outside it answers true.
TEST_F(Kovo_Project_BrainPropertiesTest, TheThreatOutsideTheLocationGoalsEngagementVolume)
{
    ZT_ServerEntity_Actor& rxActor = Place(8621u, Tolva_Vector_3(0, 0, 0));
    Kovo_Project_Brain& rxBrain = *rxActor.GetProjectBrain();
    ZT_ServerEntity_Squad& rxSquad = MakeSquad(8720u);
    rxSquad.AddMember(8621u);
    ZT_AIGoal xGoal(8721u);
    // The goal takes the state over and hands back a plain pointer to it. The cases below write
    // through that pointer, so one goal and one state serve them all.
    ZT_GoalState* const pxState = xGoal.AddState(std::make_unique<ZT_GoalState>());
    xGoal.SetCurrentState(pxState);
    ZT_ServerEntity_EngagementVolume xVolume(8730u);
    // Kept by pointer so that each case can move the sphere inside the volume's group.
    auto* const pxSphere = new Tolva_Volume_Sphere();
    pxSphere->m_fRadius = 5.0f;
    xVolume.GetShape().GetVolumeGroup()->AddVolume(pxSphere);
    // The distances in the cases count from this point, so it has to be the origin.
    ASSERT_EQ(rxBrain.GetBestThreatPosition(false), Tolva_Vector_3(0, 0, 0));

    // The first row is the one that answers true; each later row differs from it in a single
    // value. With a radius of 5, a centre at x = 20 leaves the origin 20 away and outside, while a
    // centre at x = 2 has it inside.
    struct Case
    {
        bool bGoal;
        unsigned int uType, uVolume;
        float fCentreX;
        bool bExpected;
    } const axCases[] = {
        {true, ZT_AIGoal::ZT_AI_GOAL_LOCATION, 8730u, 20.0f, true},
        {true, ZT_AIGoal::ZT_AI_GOAL_LOCATION, 8730u, 2.0f, false},          // the threat is inside
        {true, ZT_AIGoal::ZT_AI_GOAL_DEFEND_LOCATION, 8730u, 20.0f, false},  // another kind of goal
        {true, ZT_AIGoal::ZT_AI_GOAL_LOCATION, 999u, 20.0f, false},          // no volume
        {true, ZT_AIGoal::ZT_AI_GOAL_LOCATION, 8731u, 20.0f, false},         // a volume that does not exist
        {false, ZT_AIGoal::ZT_AI_GOAL_LOCATION, 8730u, 20.0f, false},        // no goal
    };
    for (Case const& c : axCases)
    {
        pxState->uGoalType = c.uType;
        pxState->uEngagementVolumeGuid = c.uVolume;
        pxSphere->SetPosition(Tolva_Vector_3(c.fCentreX, 0, 0));
        rxSquad.SetAssignedGoal(c.bGoal ? &xGoal : nullptr);
        // The pointer difference prints the row's index in axCases.
        EXPECT_EQ(Read<bool>(rxBrain, kuThreatOutsideEngagementVolume), c.bExpected) << &c - axCases;
    }
    // The goal is a local while the squad lives on until TearDown, so the squad has to let go of
    // it before this scope ends.
    rxSquad.SetAssignedGoal(nullptr);
    xVolume.PreDestructionShutdown();
}

// The gamescene node a brain stands on: a node behaviour below a
// gamescene-actor behaviour of the top tree, only while on a gamescene.
TEST_F(Kovo_Project_BrainPropertiesTest, TheGamesceneNodeBelowTheTreesGamesceneActor)
{
    ZT_ServerEntity_Actor& rxActor = Place(8631u, Tolva_Vector_3(0, 0, 0));
    Kovo_Project_Brain& rxBrain = *rxActor.GetProjectBrain();
    EXPECT_EQ(rxBrain.FindGamesceneNodeBehaviour(), nullptr) << "no tree";
    Kovo_Behaviour* const pxRoot = rxBrain.CreateBehaviour(Kovo_Behaviour_BTM_Serial::kuTypeID);
    Kovo_Behaviour* const pxNode = rxBrain.CreateBehaviour(ZT_BehaviourTypes::kuGS2Node);
    ASSERT_TRUE(pxRoot && pxNode);
    ASSERT_TRUE(rxBrain.PushBehaviour(pxRoot, false));
    // The node is in the tree from here on, so the null answer below comes from the brain being
    // off a gamescene.
    pxRoot->LinkChild(pxNode);
    ASSERT_FALSE(rxBrain.IsOnGamescene());
    EXPECT_FALSE(Read<bool>(rxBrain, kuOnGamescene));
    EXPECT_EQ(rxBrain.FindGamesceneNodeBehaviour(), nullptr) << "off any gamescene";
    // A gamescene actor puts the brain on a gamescene.
    Kovo_Behaviour* const pxActorNode = rxBrain.CreateBehaviour(ZT_BehaviourTypes::kuGS2Actor);
    ASSERT_NE(pxActorNode, nullptr);
    // Registers by hand only if making the behaviour has not already put the brain on a gamescene;
    // a second registration would raise the count.
    if (!rxBrain.IsOnGamescene())
        rxBrain.RegisterGS2ActorBehaviour();
    ASSERT_TRUE(rxBrain.IsOnGamescene());
    EXPECT_TRUE(Read<bool>(rxBrain, kuOnGamescene));
    EXPECT_EQ(rxBrain.FindGamesceneNodeBehaviour(), nullptr) << "a node outside any gamescene actor";
    // The node leaves its old parent before it is linked under the gamescene actor further down.
    pxRoot->UnlinkChild(pxNode);
    pxRoot->LinkChild(pxActorNode);
    EXPECT_EQ(rxBrain.FindGamesceneNodeBehaviour(), nullptr) << "an actor node without a node";
    // The chain is now root, gamescene actor, node, which is the first arrangement that gives an
    // answer.
    pxActorNode->LinkChild(pxNode);
    EXPECT_EQ(rxBrain.FindGamesceneNodeBehaviour(), pxNode);
    // The investigations' revisit test reads it through their world.
    ZT_InvestigationActorFacts xFacts;
    ASSERT_TRUE(ZT_Investigation_World::Get().GetActor(8631u, xFacts));
    EXPECT_TRUE(xFacts.bOnGamesceneNode);
    // All registrations are taken down, however many there are, as one left over would keep the
    // brain on the gamescene. The tree itself is untouched, so the null answer that follows comes
    // from the registrations alone.
    unsigned int const uCount = rxBrain.GetNumGS2ActorBehaviours();
    for (unsigned int u = 0; u < uCount; ++u)
        rxBrain.DeregisterGS2ActorBehaviour();
    EXPECT_EQ(rxBrain.FindGamesceneNodeBehaviour(), nullptr) << "off the gamescene";
    ASSERT_TRUE(ZT_Investigation_World::Get().GetActor(8631u, xFacts));
    EXPECT_FALSE(xFacts.bOnGamesceneNode);
    // Puts the count back to what it was, so that the behaviours are destroyed in the state they
    // were made in.
    for (unsigned int u = 0; u < uCount; ++u)
        rxBrain.RegisterGS2ActorBehaviour();
    rxBrain.DestroyAllBehaviours();
}
} // namespace kovo_project_brain_properties_test
