/*
 * Checks how a brain works out the pitch an actor should take from the ground ahead of it, and how
 * its movement-transition mark is set and cleared. The first tests call the pitch functions
 * directly with hand-built meshes, and the later ones go through a live actor, its movement
 * behaviour and the neighbour classes. The physics environment is shared static state, so a mesh
 * has to be in place before the pitch is updated, and both fixtures shut the environment down
 * after each test. Up is -y throughout, so a climb has a falling y and a positive pitch.
 */
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Physics/Tolva_TestEnvironmentMesh.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_EnvironmentCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace kovo_project_brain_pitch_test
{
using Brain = Kovo_Project_Brain;
using Env = Tolva_Physics_Environment;
// The pitch of a ramp that climbs 2 over a run of 4; the same ramp going down gives the negative
// of it.
constexpr float kfSlope = 0.4636476f; // atan(0.5)

class Owner : public Kovo_Brain_OwnerInterface
{
public:
    unsigned int GetOwnerGuid() const override { return 71; }
};

// Brains are locals of the test bodies, so they are gone before TearDown shuts the environment
// down and before the owner they point to is destroyed.
class Kovo_Project_BrainPitchTest : public ::testing::Test
{
protected:
    void TearDown() override { Env::Shutdown(); }
    // A 4 x 4 ramp from x = 0 to x = 4 whose far edge is fRise higher (the
    // world's up is -y), and a 1 x 1 tile at x = 20 (outside the searched box).
    static void SetRamp(float fRise, uint16_t usRampFlags)
    {
        // Vertices are flat x, y, z triples: 0 to 3 form the ramp and 4 to 7 the tile. The tile
        // keeps a walkable face in the mesh even when usRampFlags rules the ramp out.
        SetMesh({0, 0, -2, 4, -fRise, -2, 4, -fRise, 2, 0, 0, 2, 20, 0, 0, 21, 0, 0, 21, 0, 1, 20, 0, 1},
                {tolva_test::MakePoly(0, 1, 2, 3, usRampFlags), tolva_test::MakePoly(4, 5, 6, 7, Brain::kuPitchSurfaceFlag)}, {});
    }
    static void SetMesh(std::vector<float> xVertices, std::vector<Env::Poly> xPolys, std::vector<uint8_t> xEdges)
    {
        tolva_test::SetMesh(std::move(xVertices), std::move(xPolys), std::move(xEdges));
    }
    Owner m_xOwner;
};

TEST(Kovo_Project_BrainPitch, PitchToAPointIsItsElevationUpTheSlope)
{
    struct Case
    {
        Tolva_Vector_3 xPoint;
        float fAngle;
        char const* pszWhat;
    };
    // The angle is the climb over the horizontal distance: (1, -1, 0) climbs 1 over 1, giving
    // atan(1) = 0.785. With no horizontal distance the result is 0, not a quarter turn, and a NaN
    // must not reach the pitch.
    Case const axCases[] = {
        {{1.2f, 0.0f, 0.0f}, 0.0f, "level"},
        {{1.0f, -1.0f, 0.0f}, 0.7853982f, "above is up the slope"},
        {{0.0f, 1.0f, -1.0f}, -0.7853982f, "below is down it, whatever the heading"},
        {{0.0f, 2.0f, 0.0f}, 0.0f, "straight below has no slope"},
        {{NAN, 0.0f, 1.0f}, 0.0f, "a non-finite point"},
    };
    for (Case const& rxCase : axCases)
        EXPECT_NEAR(Brain::PitchToPoint(Tolva_Vector_3(), rxCase.xPoint), rxCase.fAngle, 1e-5f) << rxCase.pszWhat;
}

TEST_F(Kovo_Project_BrainPitchTest, ThePitchFollowsTheWalkableSurfaceAhead)
{
    struct Case
    {
        float fRise;
        uint16_t usFlags;
        Tolva_Vector_3 xAhead;
        float fAngle;
        char const* pszWhat;
    };
    uint16_t const kuWalk = Brain::kuPitchSurfaceFlag;
    // In the third case the raw point would give atan(1.6 / 1.2) = 0.927. Its nearest point on the
    // ramp is (1.6, -0.8, 0), which gives atan(0.5) instead. The last case shows that flag 4
    // excludes a face even when the walkable flag is set too.
    Case const axCases[] = {
        {2.0f, kuWalk, {1.2f, -0.6f, 0.0f}, kfSlope, "up a walkable ramp"},
        {-2.0f, kuWalk, {1.2f, 0.6f, 0.0f}, -kfSlope, "down it"},
        {2.0f, kuWalk, {1.2f, -1.6f, 0.0f}, kfSlope, "a point off the ramp takes the ramp's nearest point"},
        {2.0f, 0, {1.2f, -0.6f, 0.0f}, 0.0f, "a surface that is not walkable"},
        {2.0f, kuWalk | 4u, {1.2f, -0.6f, 0.0f}, 0.0f, "a face the cache leaves out (flag 4)"},
    };
    for (Case const& rxCase : axCases)
    {
        SetRamp(rxCase.fRise, rxCase.usFlags);
        // A new brain for each case keeps anything held from the previous ramp out of the result.
        Brain xBrain{&m_xOwner};
        // Starts from a pitch no case expects, so the cases that end level prove that the update
        // writes 0 rather than leaving the old value.
        xBrain.SetPitchLookAhead(1.0f);
        xBrain.UpdatePitchOverSurface(Tolva_Vector_3(), rxCase.xAhead);
        EXPECT_NEAR(xBrain.GetPitchLookAhead(), rxCase.fAngle, 1e-4f) << rxCase.pszWhat;
    }
}

TEST_F(Kovo_Project_BrainPitchTest, TheCacheFollowsTheActorAndTheNearestSurfaceWins)
{
    // The ramp, and a level walkable tile 0.5 under the ramp's middle.
    SetMesh({0, 0, -2, 4, -2, -2, 4, -2, 2, 0, 0, 2, 1, 0.5f, -1, 3, 0.5f, -1, 3, 0.5f, 1, 1, 0.5f, 1},
            {tolva_test::MakePoly(0, 1, 2, 3, Brain::kuPitchSurfaceFlag), tolva_test::MakePoly(4, 5, 6, 7, Brain::kuPitchSurfaceFlag)}, {});
    Brain xBrain{&m_xOwner};
    xBrain.UpdatePitchOverSurface(Tolva_Vector_3(), Tolva_Vector_3(1.2f, -0.6f, 0.0f));
    EXPECT_NEAR(xBrain.GetPitchLookAhead(), kfSlope, 1e-4f) << "the ramp under the point, not the tile below it";
    // The point ahead is now 0.1 below the tile and more than 1 from the ramp, so the tile wins.
    // Its nearest point (1.2, 0.5, 0) is level with the actor at y = 0.5.
    xBrain.UpdatePitchOverSurface(Tolva_Vector_3(0.0f, 0.5f, 0.0f), Tolva_Vector_3(1.2f, 0.6f, 0.0f));
    EXPECT_NEAR(xBrain.GetPitchLookAhead(), 0.0f, 1e-4f) << "on the tile the way on is level";
    xBrain.UpdatePitchOverSurface(Tolva_Vector_3(100.0f, 0.0f, 0.0f), Tolva_Vector_3(101.2f, 0.0f, 0.0f));
    EXPECT_EQ(xBrain.GetPitchLookAhead(), 0.0f) << "far from every surface the cache refills empty";
}

TEST_F(Kovo_Project_BrainPitchTest, WithoutAPathToFollowThePitchIsLevel)
{
    // A walkable ramp is present, so the level result comes from having no path and not from
    // missing ground.
    SetRamp(2.0f, Brain::kuPitchSurfaceFlag);
    Brain xBrain{&m_xOwner};
    ZT_ServerEntity_Actor xActor(ZT_ServerEntity_Actor::kusClassID, 71);
    // A non-zero start shows that the pitch is reset, not just left alone.
    xBrain.SetPitchLookAhead(0.3f);
    xBrain.UpdateLookAheadForPitch(xActor);
    EXPECT_EQ(xBrain.GetPitchLookAhead(), 0.0f) << "no movement behaviour";
    EXPECT_FLOAT_EQ(Brain::PitchLookAheadDistance(1), 0.3f);
    EXPECT_FLOAT_EQ(Brain::PitchLookAheadDistance(2), 1.2f);
}

class Kovo_Project_BrainPitchOnPathTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    // The actor is released here because the fixture's members are destroyed only after TearDown,
    // when the environment and the local server would already be gone.
    void TearDown() override
    {
        m_pxActor.reset();
        ZT_ServerEntity_Actor::ResetBVH();
        Env::Shutdown();
        LocalServerWithPhysics::TearDown();
    }
    std::unique_ptr<Tolva_Entity_Server> m_pxActor;
};

// The actor frame's hook, on an AI actor walking a path up a ramp: the
// point 0.3 along it (walking speed) lies on the ramp; once the path is
// stopped the pitch is level again.
TEST_F(Kovo_Project_BrainPitchOnPathTest, AWalkingActorPitchesUpTheRampAhead)
{
    m_pxActor.reset(ZT_ServerEntity_Actor::Create(8711u));
    // The fixture holds the actor by its base type; a cast to a reference throws on a wrong type,
    // so the test cannot go on with a bad actor.
    auto& rxActor = dynamic_cast<ZT_ServerEntity_Actor&>(*m_pxActor);
    rxActor.SetEntityActive(true);
    // Puts the actor on the ramp's low edge, where the path built below begins.
    rxActor.TeleportTo(Tolva_Vector_3(), Tolva_Matrix_3x3(), false);
    Kovo_Project_Brain& rxBrain = *rxActor.GetProjectBrain();
    if (!rxBrain.GetMovementBehaviour())
        rxBrain.CreateStaticBehaviours();
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    ASSERT_NE(pxMove, nullptr);
    tolva_test::SetMesh({0, 0, -2, 4, -2, -2, 4, -2, 2, 0, 0, 2}, {tolva_test::MakePoly(0, 1, 2, 3, Brain::kuPitchSurfaceFlag)}, {});
    Tolva_Navigation::Path& rxPath = pxMove->GetRefinedPathToEdit();
    rxPath.Clear();
    // The two points run up the middle of the ramp, so any point between them has the ramp's
    // slope: 0.3 along is about (0.268, -0.134, 0).
    for (Tolva_Vector_3 const& rxAt : {Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(4, -2, 0)})
    {
        Tolva_Navigation::PathPoint xPoint;
        xPoint.m_xPosition = rxAt;
        rxPath.PushBack(xPoint);
    }
    // The points alone are not enough: until traversal starts, the hook leaves the pitch level.
    ZT_ServerActor_FrameNeighbours::Get().BrainLookAheadForPitch(rxActor);
    EXPECT_EQ(rxBrain.GetPitchLookAhead(), 0.0f) << "a path not yet followed";
    ASSERT_TRUE(pxMove->StartPathTraversal());
    // The counter is static and the hook has already run once, so it is cleared here to make the
    // count of 1 below cover the next call alone.
    Brain::Test_ResetPitchUpdates();
    ZT_ServerActor_FrameNeighbours::Get().BrainLookAheadForPitch(rxActor);
    EXPECT_NEAR(rxBrain.GetPitchLookAhead(), kfSlope, 1e-4f);
    EXPECT_EQ(Brain::GetNumPitchUpdates(), 1u);
    pxMove->StopPathTraversal();
    ZT_ServerActor_FrameNeighbours::Get().BrainLookAheadForPitch(rxActor);
    EXPECT_EQ(rxBrain.GetPitchLookAhead(), 0.0f);
}

// The start message marks the brain; the layer's transition, once it plays
// on the server, clears the mark through the sequence neighbours.
TEST_F(Kovo_Project_BrainPitchOnPathTest, TheLayersTransitionClearsTheBrainsStartMark)
{
    m_pxActor.reset(ZT_ServerEntity_Actor::Create(8712u));
    auto& rxActor = dynamic_cast<ZT_ServerEntity_Actor&>(*m_pxActor);
    Kovo_Project_Brain& rxBrain = *rxActor.GetProjectBrain();
    ASSERT_TRUE(rxBrain.SendStartMessage(1.0f, 2, 999, Tolva_Vector_3(), Tolva_Matrix_3x3()));
    EXPECT_TRUE(rxBrain.HasMovementTransitionStarted());
    // Drops the queued start message so that it is not left for later; the mark was set by the
    // send itself and survives this, as the next check shows.
    Kovo_Brain_StorageSystem::DiscardQueuedMessages();
    ZT_AnimLayer_SequenceNeighbours xLayer;
    // The layer is given only an actor's number and finds the brain through it, so a number other
    // than 8712 must leave this brain's mark set.
    xLayer.ClearStartTransitionMark(8799u);
    EXPECT_TRUE(rxBrain.HasMovementTransitionStarted()) << "another actor's transition";
    xLayer.ClearStartTransitionMark(8712u);
    EXPECT_FALSE(rxBrain.HasMovementTransitionStarted());
}
} // namespace kovo_project_brain_pitch_test
