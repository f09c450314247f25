/*
 * Checks the per-frame work of client actors, from smoothing timed samples to movement, presented
 * pose, aim, camera choice, targeting and watchdog timers, using small tables worked out by hand.
 * The tests with a fixture replace the actor's frame neighbours with a recorder: a test sets the
 * answers the recorder gives, sets the clocks, calls an update and reads back the actor or the
 * recorder's counters. The client and server halves of an actor meet through a shared guid, and a
 * server half's pose reaches its client half once it is published. Neighbours, settings, clocks
 * and the camera are global, so the tests rely on the teardown and on their own last lines to put
 * them back.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_AnimationHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_CheckpointRelinks.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Interpolator.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler_Neighbours.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestControllers.h"
#include "Tests/Tolva/Independent/Core/Tolva_LOS_TestWorld.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/MetaElements/Tolva_MetaTag_Query.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Entity/Tolva_PosAndOriInterpolator.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace zt_cliententity_actor_frame_test
{
typedef ZT_ClientEntity_Actor Actor;
constexpr float kfPi = 3.1415927f;

TEST(ZTInterpolator, SamplesAndBlendsByTable)
{
    float const kfNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        char const* szName;
        float afValues[2];
        float afTimes[2];
        float fNow;
        float fExpected;
    };
    // Samples 0 at 1.0 s and 10 at 2.0 s lie 1.0 s apart, and the blend runs for one such gap past
    // the newest: at 2.5 s the weight is (2.5 - 2.0) / 1.0 = 0.5, giving 5, and at 4.0 s it is
    // held at 1, giving 10. In the fourth row the older sample is 5.5 s back at 6.5 s and drops
    // out. The equal-times row expects 0, the value added first.
    Case const kaxCases[] = {
        {"halfway past the newest", {0.0f, 10.0f}, {1.0f, 2.0f}, 2.5f, 5.0f},
        {"before the newest: the older", {0.0f, 10.0f}, {1.0f, 2.0f}, 1.5f, 0.0f},
        {"long past: the newest", {0.0f, 10.0f}, {1.0f, 2.0f}, 4.0f, 10.0f},
        {"older more than 5 s back", {0.0f, 10.0f}, {1.0f, 7.0f}, 6.5f, 10.0f},
        {"equal times: the newer", {0.0f, 10.0f}, {2.0f, 2.0f}, 2.5f, 0.0f},
        {"not finite ignored", {3.0f, kfNaN}, {1.0f, 2.0f}, 1.5f, 3.0f},
        {"unset time ignored", {3.0f, 9.0f}, {1.0f, 0.0f}, 1.5f, 3.0f},
    };
    for (Case const& rxCase : kaxCases)
    {
        // A new interpolator for each row, because a value worked out for frame 1 is kept for
        // later calls with that frame number. The start value of -1 is in no expected column, so a
        // result that lets it through shows up.
        ZT_Interpolator<float> xValue(-1.0f);
        xValue.AddSample(rxCase.afValues[0], rxCase.afTimes[0]);
        xValue.AddSample(rxCase.afValues[1], rxCase.afTimes[1]);
        EXPECT_FLOAT_EQ(rxCase.fExpected, xValue.GetCurrent(1, rxCase.fNow)) << rxCase.szName;
    }
    // Without any sample the value stays.
    ZT_Interpolator<float> xEmpty(7.0f);
    // The start value comes back unchanged instead of being blended with slots that were not
    // filled.
    EXPECT_FLOAT_EQ(7.0f, xEmpty.GetCurrent(1, 3.0f));
    // Directions stay unit length.
    ZT_Direction_Interpolator xDirection;
    // At 2.5 s the weight is 0.5. A plain average of these two axes is (0.5, 0, 0.5), about 0.707
    // long, so the blend has to be brought back to unit length.
    xDirection.AddSample(Tolva_Vector_3(1.0f, 0.0f, 0.0f), 1.0f);
    xDirection.AddSample(Tolva_Vector_3(0.0f, 0.0f, 1.0f), 2.0f);
    EXPECT_NEAR(1.0f, xDirection.GetCurrent(1, 2.5f).Magnitude(), 1e-5f);
}

// Two samples of one time (a reset slot beside a sample of the same time)
// give the newer, whichever slot holds it, and never divide by their gap.
TEST(ZTInterpolator, TwoSamplesOfOneTimeGiveTheNewer)
{
    struct Case
    {
        char const* szName;
        float afTimes[2];
        // Index of the slot holding the newer sample. With equal times the times alone cannot tell
        // which one that is.
        unsigned int uNewest;
        float fNow;
        float fExpected;
    } const kaxCases[] = {
        {"newest in slot 1", {2.0f, 2.0f}, 1, 2.5f, 10.0f},
        {"newest in slot 0", {2.0f, 2.0f}, 0, 2.5f, 0.0f},
        {"asked at that time", {2.0f, 2.0f}, 1, 2.0f, 10.0f},
        {"a gap: the blend", {1.0f, 2.0f}, 1, 2.5f, 5.0f},
    };
    // The values stay in their slots while uNewest changes, so for equal times the answer is 10 or
    // 0 by the slot index alone.
    float const afValues[2] = {0.0f, 10.0f};
    for (Case const& rxCase : kaxCases)
    {
        // Starts at a value that no row expects, so a call that returns true without writing its
        // output fails.
        float fOut = -1.0f;
        // The blend is passed in as a function of older, newer and weight, which lets this check
        // the choice of slot and the weight apart from any interpolator class. In the last row the
        // weight is (2.5 - 2.0) / (2.0 - 1.0) = 0.5; in the others the gap is 0 and no weight can
        // be formed from it.
        ASSERT_TRUE(ZT_BlendTwoSamples(afValues, rxCase.afTimes, rxCase.uNewest, rxCase.fNow, 5.0f,
                                       [](float fOlder, float fNewer, float fT) { return fOlder * (1.0f - fT) + fNewer * fT; }, fOut))
            << rxCase.szName;
        EXPECT_FLOAT_EQ(rxCase.fExpected, fOut) << rxCase.szName;
    }
}

// The first call of a frame fixes the value for that frame, also for callers on other threads that
// pass a different time.
TEST(ZTInterpolator, OneEvaluationAFrameWhoeverAsks)
{
    ZT_Interpolator<float> xValue;
    xValue.AddSample(0.0f, 1.0f);
    xValue.AddSample(10.0f, 2.0f);
    // Frame 5 is evaluated here, before a thread starts, and gives 5. The threads therefore test
    // reading a kept value, not a race to be the first to work it out.
    float const fFirst = xValue.GetCurrent(5, 2.5f);
    // The vector has its full size before the threads start and each thread writes its own
    // element, so the writes need no lock.
    std::vector<float> afSeen(8, -1.0f);
    std::vector<std::thread> axThreads;
    // The times run from 2.0 to 2.7, which evaluated afresh would give 0 to 7. The kept value has
    // to come back for all of them.
    for (unsigned int u = 0; u < afSeen.size(); ++u)
        axThreads.emplace_back([&xValue, &afSeen, u] { afSeen[u] = xValue.GetCurrent(5, 2.0f + 0.1f * static_cast<float>(u)); });
    // The joins come before the comparison, since they are what makes the threads' writes visible
    // here.
    for (std::thread& rxThread : axThreads)
        rxThread.join();
    for (float fSeen : afSeen)
        EXPECT_FLOAT_EQ(fFirst, fSeen);
    // A new frame number evaluates again: (4.0 - 2.0) / 1.0 = 2 is held at 1, which gives the
    // newest sample.
    EXPECT_FLOAT_EQ(10.0f, xValue.GetCurrent(6, 4.0f));
}

// Answers the ragdoll question for all actors with one switch. The tests keep it on their stack
// and install its address, so they have to call Set(nullptr) before they return.
class RagdollAnswer final : public ZT_ClientActor_Neighbours
{
public:
    bool IsRagdoll(ZT_ClientEntity_Actor const&) override { return m_bRagdoll; }
    bool m_bRagdoll = false;
};

// Records what the frame asks of the unbuilt neighbours.
class FrameRecorder final : public ZT_ClientActor_FrameNeighbours
{
public:
    // The return value says that an answer was given, and the velocity is whatever the test put
    // into m_xAnimation.
    bool GetAnimationVelocity(ZT_ClientEntity_Actor const&, Tolva_Vector_3& rxOut) override
    {
        rxOut = m_xAnimation;
        return true;
    }
    bool GetLastBoneUpdateFrame(ZT_ClientEntity_Actor const&, unsigned int& ruFrame) override
    {
        ruFrame = m_uLastBones;
        return true;
    }
    void ForceBoneUpdateThisFrame(ZT_ClientEntity_Actor&) override { ++m_uForced; }
    // Keeps the velocity of the last move, while the counter shows whether a move was asked for at
    // all. A zero velocity alone could not tell a move by nothing from no move.
    void MoveByVelocity(ZT_ClientEntity_Actor&, float, Tolva_Matrix_3x3 const&, Tolva_Vector_3 const& rxVelocity, bool) override
    {
        ++m_uMoves;
        m_xMoved = rxVelocity;
    }
    void FollowInterpolator(ZT_ClientEntity_Actor&) override { ++m_uFollows; }
    // The return value tells whether there is an input handler, and the length is written either
    // way.
    bool GetMovementInputLength(ZT_ClientEntity_Actor const&, float& rfLength) override
    {
        rfLength = m_fInput;
        return m_bInputHandler;
    }
    void UpdateLightValue(ZT_ClientEntity_Actor&) override { ++m_uLights; }
    bool GetCameraDirection(ZT_ClientEntity_Actor const&, Tolva_Vector_3& rxOut) override
    {
        rxOut = m_xCamera;
        return true;
    }
    // Reading the shot clears it, so setting m_bFire once gives a single true answer and the
    // following frames see no new shot.
    bool HasJustFired(ZT_ClientEntity_Actor const&) override
    {
        bool const bFired = m_bFire;
        m_bFire = false;
        return bFired;
    }

    bool IsContextSequenceInProgress(ZT_ClientEntity_Actor const&) override { return m_bSequence; }
    // Ends the sequence at once, so from the next frame on IsContextSequenceInProgress answers
    // false and the same sequence does not give rise to a second cancel.
    void RequestCancelSequence(ZT_ClientEntity_Actor&) override
    {
        ++m_uCancels;
        m_bSequence = false;
    }
    // Counts a release if it is forced and comes from requester 1. Other calls leave the counter
    // alone, so a release asked for in another way fails the watchdog test.
    void DisableExternalControlPhysics(ZT_ClientEntity_Actor&, unsigned int uRequester, bool bForce) override
    {
        if (uRequester == 1 && bForce)
            ++m_uReleases;
    }

    bool m_bSequence = false;
    unsigned int m_uCancels = 0;
    unsigned int m_uReleases = 0;
    Tolva_Vector_3 m_xAnimation{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xMoved{0.0f, 0.0f, 0.0f};
    // The aim test reads this +x direction back as the aim of a player for whom no requester has
    // set a usage.
    Tolva_Vector_3 m_xCamera{1.0f, 0.0f, 0.0f};
    unsigned int m_uLastBones = 0;
    unsigned int m_uForced = 0;
    unsigned int m_uMoves = 0;
    unsigned int m_uFollows = 0;
    unsigned int m_uLights = 0;
    float m_fInput = 0.0f;
    // Stays true in these tests, so an m_fInput of 0 means a released stick and not an absent
    // handler.
    bool m_bInputHandler = true;
    bool m_bFire = false;
};

// Gives each test a physics world, the blueprint system, the recorder and client settings, and
// owns the actors made through it. TearDown undoes SetUp, with the base fixture set up first and
// torn down last.
class ZTClientActorFrame : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        Tolva_Blueprint_System::Initialise();
        ZT_ClientActor_FrameNeighbours::Set(&m_xRecorder);
        m_bOldServer = ZT_Settings::s_bIsServer;
        // Tests start with the server flag off. Those that need it on set it themselves and leave
        // restoring it to TearDown, which puts back the value saved above.
        ZT_Settings::s_bIsServer = false;
        Step(0.05f, 0.05f);
        // Server time starts at 100 s, well away from 0, which ZT_Interpolator takes for an unset
        // time. The test of the remote interpolator's entries counts its twenty seconds from this
        // value.
        Tolva_TimersTestAccess::SetServerAbsoluteTime(100.0f);
    }
    void TearDown() override
    {
        // The actors are destroyed while the recorder, the blueprint system and the physics world
        // still stand. Left to the destructors of the members, they would outlive all three.
        m_axActors.clear();
        m_axServers.clear();
        ZT_Settings::s_bIsServer = m_bOldServer;
        ZT_ClientActor_FrameNeighbours::Set(nullptr);
        Tolva_Blueprint_System::Shutdown();
        Tolva_Timers::Test_Reset();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    // Sets the real and the game frame time apart, so a test can tell which of the two an update
    // counts with, or pause the game with a game time of 0.
    static void Step(float fReal, float fGame)
    {
        Tolva_TimersTestAccess::SetFrameTime(fReal);
        Tolva_TimersTestAccess::SetGameTime(fGame);
    }
    // The actor lives on the heap, so the returned reference stays valid when m_axActors grows,
    // and ends when the vector is cleared. Its health of 100 makes it alive, which the bone
    // refresh and the camera choice depend on.
    Actor& Make(unsigned int uGuid)
    {
        m_axActors.emplace_back(new Actor(Actor::kusClassID, uGuid));
        m_axActors.back()->InitialiseHealth(100.0f);
        return *m_axActors.back();
    }
    // The actor is marked local before it is made a player. Tests that need it to have a body
    // assert its physics object handler or physics object after this call.
    Actor& MakeLocal(unsigned int uGuid)
    {
        Actor& rxActor = Make(uGuid);
        rxActor.SetLocalPlayer(true);
        rxActor.MakePlayer(1000);
        return rxActor;
    }
    // Publishes after the teleport, because a client half presents the published pose and not the
    // body's current one. A later TeleportTo without PublishPose changes nothing the client half
    // sees. The guid has to equal that of the client actor that is to follow this half.
    ZT_ServerEntity_Actor& MakeServer(unsigned int uGuid, Tolva_Vector_3 const& rxAt, Tolva_Matrix_3x3 const& rxFacing)
    {
        m_axServers.emplace_back(new ZT_ServerEntity_Actor(ZT_ServerEntity_Actor::kusClassID, uGuid));
        m_axServers.back()->TeleportTo(rxAt, rxFacing, false);
        m_axServers.back()->PublishPose();
        return *m_axServers.back();
    }
    // Builds a turn about the y axis whose forward axis, column 2, is (sin h, 0, cos h): heading 0
    // faces +z and pi / 2 faces +x. The elements not written here keep their default values, so
    // this relies on a default matrix being the identity.
    static Tolva_Matrix_3x3 Facing(float fHeading)
    {
        Tolva_Matrix_3x3 xM;
        float const c = std::cos(fHeading), s = std::sin(fHeading);
        xM(0, 0) = c;
        xM(0, 2) = s;
        xM(2, 0) = -s;
        xM(2, 2) = c;
        return xM;
    }

    FrameRecorder m_xRecorder;
    std::vector<std::unique_ptr<Actor>> m_axActors;
    std::vector<std::unique_ptr<ZT_ServerEntity_Actor>> m_axServers;
    bool m_bOldServer = false;
};

TEST_F(ZTClientActorFrame, ReleasedStickLosesTwentyMetresPerSecondEachRealSecond)
{
    Actor& rxActor = MakeLocal(5001);
    ASSERT_NE(nullptr, rxActor.GetPhysicsObjectHandler());
    // Real frame 0.05 s, game step 0.1 s: the real time sets the slowing.
    Step(0.05f, 0.1f);
    // Set once before the loop, so the falling series 9, 8, 7 also shows that UpdateMovement
    // stores the velocity it applied and starts from it on the next call. The loss is 20 * 0.05 =
    // 1 per call; counted with the game step of 0.1 s it would be 2. The animation's speed of 1
    // stays below the slowed speed throughout.
    rxActor.SetLastAppliedVelocity(Tolva_Vector_3(10.0f, 0.0f, 0.0f));
    m_xRecorder.m_xAnimation = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    for (float fExpected : {9.0f, 8.0f, 7.0f})
    {
        rxActor.UpdateMovement();
        EXPECT_NEAR(fExpected, m_xRecorder.m_xMoved.x, 1e-4f);
    }
    // A larger driven velocity takes over at once.
    m_xRecorder.m_fInput = 1.0f;
    // The last applied speed is 7 and the animation asks for 12, so the full 12 is expected in one
    // frame with no build-up.
    m_xRecorder.m_xAnimation = Tolva_Vector_3(0.0f, 0.0f, 12.0f);
    rxActor.UpdateMovement();
    EXPECT_NEAR(12.0f, m_xRecorder.m_xMoved.z, 1e-4f);
    // Dropping keeps the animation's velocity with the stick released.
    m_xRecorder.m_fInput = 0.0f;
    // The last applied speed is 12, so ordinary slowing would give 11 here. The dropping flag
    // makes the animation's 3 apply instead.
    m_xRecorder.m_xAnimation = Tolva_Vector_3(0.0f, 0.0f, 3.0f);
    rxActor.SetInteractionFlags(rxActor.GetInteractionFlags() | Actor::kuInteractDropping);
    rxActor.UpdateMovement();
    EXPECT_NEAR(3.0f, m_xRecorder.m_xMoved.z, 1e-4f);
    // Slowing to a stop never reverses.
    rxActor.SetInteractionFlags(0);
    // One frame takes off 1 but the speed is 0.5. The result has to stop at 0, where a plain
    // subtraction would give -0.5 and push the actor backwards.
    m_xRecorder.m_xAnimation = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    rxActor.SetLastAppliedVelocity(Tolva_Vector_3(0.5f, 0.0f, 0.0f));
    rxActor.UpdateMovement();
    EXPECT_EQ(0.0f, m_xRecorder.m_xMoved.Magnitude());
}

TEST_F(ZTClientActorFrame, MovementModesByDriver)
{
    // A ragdoll is never moved; its light is refreshed once at 0.75 s.
    RagdollAnswer xRagdoll;
    ZT_ClientActor_Neighbours::Set(&xRagdoll);
    Actor& rxBody = MakeLocal(5001);
    // A first update with the ragdoll answer false leaves the question open and makes an ordinary
    // move, which is why m_uMoves is reset further down.
    rxBody.UpdateMovement();
    EXPECT_FALSE(rxBody.IsRagdollKnown());
    xRagdoll.m_bRagdoll = true;
    // The light refresh needs both the pending flag and a ragdoll time of at least 0.75 s. The
    // second of the two updates at 0.75 s adds nothing, because the first one used up the flag.
    rxBody.SetPendingLightValue(true);
    rxBody.SetRagdollTime(0.70f);
    rxBody.UpdateMovement();
    EXPECT_EQ(0u, m_xRecorder.m_uLights);
    rxBody.SetRagdollTime(0.75f);
    rxBody.UpdateMovement();
    rxBody.UpdateMovement();
    EXPECT_EQ(1u, m_xRecorder.m_uLights);
    // The answer is kept once true.
    xRagdoll.m_bRagdoll = false;
    m_xRecorder.m_uMoves = 0;
    rxBody.UpdateMovement();
    EXPECT_TRUE(rxBody.IsRagdollKnown());
    EXPECT_EQ(0u, m_xRecorder.m_uMoves);
    // The answer object is a local of this test, and the actors below have to be updated without
    // it.
    ZT_ClientActor_Neighbours::Set(nullptr);

    // A remote player follows its interpolator; nothing moves it by velocity.
    Actor& rxRemote = Make(5002);
    rxRemote.MakePlayer(1001);
    rxRemote.UpdateMovement();
    EXPECT_EQ(0u, m_xRecorder.m_uMoves);
    // Following depends on the remote player having a physics object handler, so the expected
    // count is taken from the actor itself. The counter has not been reset, which also shows that
    // the local player above did not follow.
    EXPECT_EQ(rxRemote.GetPhysicsObjectHandler() ? 1u : 0u, m_xRecorder.m_uFollows);

    // The local player without a body: nothing.
    ZT_Settings::s_bIsServer = true;
    Actor& rxScene = Make(5003);
    rxScene.SetLocalPlayer(true);
    // Set just for the duration of MakePlayer, so that with the server flag on the local player
    // comes out without a physics object handler. The assertion below checks that this held, since
    // otherwise the test would say nothing about a missing body.
    rxScene.SetPlayerOnGS2(true);
    rxScene.MakePlayer(1002);
    rxScene.SetPlayerOnGS2(false);
    ASSERT_EQ(nullptr, rxScene.GetPhysicsObjectHandler());
    rxScene.UpdateMovement();
    EXPECT_EQ(0u, m_xRecorder.m_uMoves);
}

// An actor linked to a parent runs no movement mode: not even the ragdoll's
// (its ragdoll is not asked, its light not refreshed), nor a move.
TEST_F(ZTClientActorFrame, ALinkedActorRunsNoMovementMode)
{
    RagdollAnswer xRagdoll;
    xRagdoll.m_bRagdoll = true;
    ZT_ClientActor_Neighbours::Set(&xRagdoll);
    Tolva_TestSkin xSkin(2);
    Actor& rxParent = Make(5010);
    rxParent.GetRenderInstance().SetAnimationPointer(new Tolva_Animation(&xSkin));
    // The linked actor is made first and so sits at index 1 of m_axActors, behind the parent. The
    // last loop of this test relies on that position.
    for (bool const bLinked : {true, false})
    {
        Actor& rxActor = MakeLocal(bLinked ? 5011 : 5012);
        // Parent and child are both given an animation on the same skin before LinkToParent, whose
        // result is asserted for the linked case.
        rxActor.GetRenderInstance().SetAnimationPointer(new Tolva_Animation(&xSkin));
        if (bLinked)
            ASSERT_TRUE(rxActor.LinkToParent(5010, 0u, false, 0.0f));
        rxActor.SetPendingLightValue(true);
        // A time of 1.0 s is past the 0.75 s limit and the light is pending, so the free actor
        // refreshes its light at once. The link is then the one difference that can hold the
        // refresh back.
        rxActor.SetRagdollTime(1.0f);
        m_xRecorder.m_uLights = 0;
        rxActor.UpdateMovement();
        EXPECT_EQ(!bLinked, rxActor.IsRagdollKnown()) << bLinked;
        EXPECT_EQ(bLinked ? 0u : 1u, m_xRecorder.m_uLights) << bLinked;
    }
    // No ragdoll: a fresh local player moves, the linked one still not.
    xRagdoll.m_bRagdoll = false;
    m_xRecorder.m_xAnimation = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    Actor& rxFree = MakeLocal(5013);
    ASSERT_NE(nullptr, rxFree.GetPhysicsObjectHandler());
    // Takes the linked actor from the first loop together with a new one. The free actor 5012
    // cannot serve here, because it has already been found to be a ragdoll and keeps that answer.
    for (Actor* pxActor : {m_axActors[1].get(), &rxFree})
    {
        m_xRecorder.m_uMoves = 0;
        pxActor->UpdateMovement();
        EXPECT_EQ(pxActor == &rxFree ? 1u : 0u, m_xRecorder.m_uMoves) << pxActor->GetGuid();
    }
    // The actors go first, while the skin their animations were given and the installed ragdoll
    // answer still exist.
    m_axActors.clear();
    ZT_ClientActor_Neighbours::Set(nullptr);
}

// A pose or velocity that is not finite given to a server half changes
// nothing it publishes: its client half goes on presenting the last good
// pose. An animation
// velocity that is not finite moves the local player by nothing.
TEST_F(ZTClientActorFrame, NonFinitePosesAndVelocitiesAreIgnored)
{
    float const kfNaN = std::numeric_limits<float>::quiet_NaN();
    float const kfInf = std::numeric_limits<float>::infinity();
    Tolva_Vector_3 const xGoodAt(4.0f, 0.0f, 8.0f);
    Tolva_Matrix_3x3 const xGoodFacing = Facing(1.0f);
    // One bad element is enough for the orientation to be refused as a whole; the other elements
    // stay those of the good facing.
    Tolva_Matrix_3x3 xBadFacing = xGoodFacing;
    xBadFacing(0, 0) = kfNaN;
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xAt;
        Tolva_Matrix_3x3 xFacing;
        Tolva_Vector_3 xVelocity;
    } const kaxCases[] = {
        {"position not a number", {kfNaN, 0.0f, 8.0f}, xGoodFacing, {0.0f, 0.0f, 0.0f}},
        {"orientation not a number", xGoodAt, xBadFacing, {0.0f, 0.0f, 0.0f}},
        {"velocity infinite", xGoodAt, xGoodFacing, {kfInf, 0.0f, 0.0f}},
    };
    unsigned int uGuid = 5020;
    for (Case const& rxCase : kaxCases)
    {
        // MakeServer has published the good pose with a velocity of 0, and that is what has to
        // survive the setters and the second PublishPose below.
        ZT_ServerEntity_Actor& rxServer = MakeServer(uGuid, xGoodAt, xGoodFacing);
        // The guid is advanced here, after both halves have taken the same one, so the next row
        // starts with a new pair.
        Actor& rxAI = Make(uGuid++);
        rxAI.MakeAI(1003);
        // On a ladder the client half presents its server half's published pose directly, so the
        // bad input would show in the client's own position and orientation.
        rxAI.SetTraversalState(OBSTACLETRAVERSAL_ON_LADDER);
        rxServer.SetPosition(rxCase.xAt);
        rxServer.SetOrientation(rxCase.xFacing);
        rxServer.SetLinVelocity(rxCase.xVelocity);
        rxServer.PublishPose();
        ZT_ServerEntity_Actor::PoseSnapshot const& rxPose = rxServer.GetPublishedPose();
        EXPECT_NEAR(0.0f, (rxPose.xPosition - xGoodAt).Magnitude(), 1e-5f) << rxCase.szName;
        EXPECT_FLOAT_EQ(xGoodFacing(0, 0), rxPose.xOrientation(0, 0)) << rxCase.szName;
        EXPECT_EQ(0.0f, rxPose.xVelocity.Magnitude()) << rxCase.szName;
        rxAI.ThreadedUpdate();
        EXPECT_NEAR(0.0f, (rxAI.GetCurrentPosition() - xGoodAt).Magnitude(), 1e-4f) << rxCase.szName;
        EXPECT_NEAR(xGoodFacing(0, 2), rxAI.GetCurrentOrientation()(0, 2), 1e-5f) << rxCase.szName;
    }

    Actor& rxPlayer = MakeLocal(5001);
    ASSERT_NE(nullptr, rxPlayer.GetPhysicsObjectHandler());
    m_xRecorder.m_fInput = 1.0f;
    for (Tolva_Vector_3 const& rxAnimation : {Tolva_Vector_3(kfNaN, 0.0f, 1.0f), Tolva_Vector_3(0.0f, 0.0f, kfInf)})
    {
        m_xRecorder.m_xAnimation = rxAnimation;
        // Starts at 9 on each axis, so a magnitude of 0 proves that a move was made with a zero
        // velocity. Had no move been asked for, the 9s would still be there.
        m_xRecorder.m_xMoved = Tolva_Vector_3(9.0f, 9.0f, 9.0f);
        rxPlayer.UpdateMovement();
        EXPECT_EQ(0.0f, m_xRecorder.m_xMoved.Magnitude());
    }
}

TEST_F(ZTClientActorFrame, PresentedPoseOnALadderAndFromTheServerCopy)
{
    Tolva_Vector_3 const xServerAt(4.0f, 0.0f, 8.0f);
    Tolva_Matrix_3x3 const xServerFacing = Facing(1.0f);
    // The client half finds this one by its guid, so the reference itself is not needed for the
    // update.
    ZT_ServerEntity_Actor& rxServer = MakeServer(5002, xServerAt, xServerFacing);
    Actor& rxRemote = Make(5002);
    rxRemote.MakePlayer(1001);
    rxRemote.SetTraversalState(OBSTACLETRAVERSAL_ON_LADDER);
    rxRemote.ThreadedUpdate();
    // A remote player takes the server's orientation but not its position.
    EXPECT_NEAR(xServerFacing(0, 2), rxRemote.GetCurrentOrientation()(0, 2), 1e-5f);
    // Had the position been taken as well, this distance would be 0.
    EXPECT_GT((rxRemote.GetCurrentPosition() - xServerAt).Magnitude(), 1.0f);

    // An AI actor takes both; the copy is the one set aside, not the body
    // as the server's worker moves it.
    Actor& rxAI = Make(5003);
    ZT_ServerEntity_Actor& rxServerAI = MakeServer(5003, xServerAt, xServerFacing);
    // Moves the body without publishing. The client half has to stand at the published place,
    // about 47 units from where the body now is.
    rxServerAI.TeleportTo(Tolva_Vector_3(50.0f, 0.0f, 0.0f), xServerFacing, false);
    rxAI.MakeAI(1003);
    rxAI.SetTraversalState(OBSTACLETRAVERSAL_ON_LADDER);
    rxAI.ThreadedUpdate();
    EXPECT_NEAR(0.0f, (rxAI.GetCurrentPosition() - xServerAt).Magnitude(), 1e-4f);
    (void)rxServer;
}

// The threaded update's first step keeps the frame's pose: an actor placed
// by its interpolator alone takes both halves at once, every other one asks
// its getters. Either way the frame keeps the pose from before the
// interpolator moves, as the two getters one after the other would keep it.
TEST_F(ZTClientActorFrame, TheFramesFirstPoseIsKeptAsItsGettersWouldKeepIt)
{
    Tolva_TestSkin xSkin(2);
    Actor& rxParent = Make(5020);
    rxParent.GetRenderInstance().SetAnimationPointer(new Tolva_Animation(&xSkin));
    // The heading is neither 0 nor a right angle, so an orientation that was left out cannot pass
    // for the right one.
    Tolva_Matrix_3x3 const xFacing = Facing(0.7f);
    Tolva_Vector_3 const xServerAt(3.0f, 0.0f, 6.0f);
    struct Case
    {
        char const* szName;
        bool bLocal;
        bool bLinked;
        bool bOnLadder;
    };
    // The first row is the one that may take both halves of the pose together. The others each
    // have one reason why the interpolator alone does not decide the pose.
    Case const kaxCases[] = {
        {"placed by its interpolator alone", false, false, false},
        {"a local player's own body", true, false, false},
        {"linked to a parent", false, true, false},
        {"presented from its server half on a ladder", false, false, true},
    };
    unsigned int uGuid = 5030;
    for (Case const& rxCase : kaxCases)
    {
        // Setup runs in frame 40 and the pose is taken in frame 41, so a pose kept during setup
        // does not stand in for the one under test.
        Tolva_TimersTestAccess::SetFrameNumber(40);
        // Two actors are built alike for each row: the first goes through the actor's own
        // TakeFramePose and the second through the base class's, and the results are compared.
        Actor* apxPair[2] = {};
        for (Actor*& rpxActor : apxPair)
        {
            unsigned int const uOwn = uGuid++;
            Actor& rxActor = rxCase.bLocal ? MakeLocal(uOwn) : Make(uOwn);
            if (!rxCase.bLocal)
                rxActor.MakeAI(uOwn + 1000);
            rxActor.TeleportTo(Tolva_Vector_3(1.0f, 2.0f, 3.0f), xFacing);
            if (rxCase.bLinked)
            {
                rxActor.GetRenderInstance().SetAnimationPointer(new Tolva_Animation(&xSkin));
                ASSERT_TRUE(rxActor.LinkToParent(5020, 0u, false, 0.0f)) << rxCase.szName;
            }
            if (rxCase.bOnLadder)
            {
                // The server half is made with the client's own guid, and one update in frame 40
                // lets the client present the server pose before the pair is compared.
                MakeServer(uOwn, xServerAt, xFacing);
                rxActor.SetTraversalState(OBSTACLETRAVERSAL_ON_LADDER);
                rxActor.ThreadedUpdate();
            }
            rpxActor = &rxActor;
        }
        ASSERT_NE(nullptr, apxPair[0]->GetInterpolator()) << rxCase.szName;
        Tolva_TimersTestAccess::SetFrameNumber(41);
        apxPair[0]->TakeFramePose();
        // The qualified name calls the base version directly instead of the actor's, which gives
        // the reference result.
        apxPair[1]->Tolva_Entity_Renderable::TakeFramePose();
        // The interpolators move at once, as a worker's teleport moves them.
        for (Actor* pxActor : apxPair)
            pxActor->GetInterpolator()->TeleportTo(Tolva_Vector_3(40.0f, 0.0f, 40.0f), Facing(2.0f), 101.0f, nullptr);
        // The poses are compared byte by byte: the shorter path has to give the same bits as the
        // getters, not merely a close value.
        EXPECT_EQ(0, std::memcmp(&apxPair[1]->GetCurrentPosition(), &apxPair[0]->GetCurrentPosition(), sizeof(Tolva_Vector_3)))
            << rxCase.szName;
        EXPECT_EQ(0, std::memcmp(apxPair[1]->GetCurrentOrientation().m, apxPair[0]->GetCurrentOrientation().m, sizeof xFacing.m))
            << rxCase.szName;
        // The frame's pose is the one from before the move.
        EXPECT_GT((apxPair[0]->GetCurrentPosition() - Tolva_Vector_3(40.0f, 0.0f, 40.0f)).Magnitude(), 1.0f) << rxCase.szName;
    }
}

TEST_F(ZTClientActorFrame, AIFollowsEveryTurnOfItsServerHalf)
{
    // The server pose's rotation is converted again only when the facing
    // changed: a held facing, a turn, a held turn and the first facing back.
    ZT_Settings::s_bIsServer = true;
    Tolva_Vector_3 const xAt(2.0f, 0.0f, 3.0f);
    Actor& rxAI = Make(5004);
    ZT_ServerEntity_Actor& rxServer = MakeServer(5004, xAt, Facing(0.5f));
    rxAI.MakeAI(1004);
    ASSERT_NE(nullptr, rxAI.GetInterpolator());
    // Besides held facings and a turn, the list returns to its first value. A conversion that was
    // compared with the very first facing, and not with the latest, would go wrong on the turn
    // back.
    float const kafHeadings[] = {0.5f, 0.5f, 2.0f, 2.0f, 0.5f};
    uint32_t uFrame = 200;
    for (float fHeading : kafHeadings)
    {
        Tolva_Matrix_3x3 const xFacing = Facing(fHeading);
        rxServer.TeleportTo(xAt, xFacing, false);
        rxServer.PublishPose();
        // Gives each heading a frame number of its own, 201 to 205, so the update is not taken for
        // a repeat of an earlier frame.
        Tolva_TimersTestAccess::SetFrameNumber(++uFrame);
        rxAI.ThreadedUpdate();
        // The interpolator holds this frame's facing, converted as ever.
        Tolva_Quat const xWanted(xFacing);
        Tolva_Quat const xHeld = rxAI.GetInterpolator()->GetLastReportedOrientation();
        // The components are compared exactly, so a conversion kept from an earlier frame has to
        // equal a fresh one bit for bit.
        EXPECT_EQ(xWanted.x, xHeld.x) << fHeading;
        EXPECT_EQ(xWanted.y, xHeld.y) << fHeading;
        EXPECT_EQ(xWanted.z, xHeld.z) << fHeading;
        EXPECT_EQ(xWanted.w, xHeld.w) << fHeading;
    }
}

// A checkpoint's actors are read, not updated, before their client halves'
// drivers first run: the load's relinks publish each read half's pose, so
// the driver stands its client half where and as the half was read (it
// had nothing to follow until the half's first update, and showed its
// interpolator's other samples meanwhile). A half that has published a
// pose keeps it.
TEST_F(ZTClientActorFrame, AReadHalfsPoseIsPublishedAsTheCheckpointLoadEnds)
{
    ZT_Settings::s_bIsServer = true;
    Tolva_Vector_3 const xReadAt(2.0f, 0.0f, 3.0f);
    Tolva_Matrix_3x3 const xReadFacing = Facing(2.1816616f);
    // Built by hand, because MakeServer would publish the pose, and this half has to start with
    // none.
    m_axServers.emplace_back(new ZT_ServerEntity_Actor(ZT_ServerEntity_Actor::kusClassID, 5005));
    ZT_ServerEntity_Actor& rxRead = *m_axServers.back();
    rxRead.TeleportTo(xReadAt, xReadFacing, false);
    ZT_ServerEntity_Actor& rxPublished = MakeServer(5006, Tolva_Vector_3(9.0f, 0.0f, 9.0f), Facing(0.5f));
    // The body now stands at (-9, 0, 9) while the published pose is still (9, 0, 9). That
    // difference shows below whether the relinks overwrote a pose that was already there.
    rxPublished.TeleportTo(Tolva_Vector_3(-9.0f, 0.0f, 9.0f), Facing(1.0f), false);
    Actor& rxAI = Make(5005);
    rxAI.MakeAI(1005);
    ASSERT_NE(nullptr, rxAI.GetInterpolator());
    ASSERT_FALSE(rxRead.GetPublishedPose().bValid);
    Tolva_TimersTestAccess::SetFrameNumber(300);
    rxAI.ThreadedUpdate();
    // Checks the starting state: without a published pose the update does not bring the client
    // half to the read position, so the match after the relinks is their doing.
    EXPECT_NE(xReadAt, rxAI.GetInterpolator()->GetLastReportedPosition()) << "nothing to follow before the relinks";

    ZT_CheckpointRelinks::AfterLoad();
    ASSERT_TRUE(rxRead.GetPublishedPose().bValid);
    EXPECT_EQ(xReadAt, rxRead.GetPublishedPose().xPosition);
    EXPECT_EQ(0, std::memcmp(xReadFacing.m, rxRead.GetPublishedPose().xOrientation.m, sizeof xReadFacing.m));
    EXPECT_EQ(Tolva_Vector_3(9.0f, 0.0f, 9.0f), rxPublished.GetPublishedPose().xPosition);
    // A new frame number, so the second update is a frame of its own after the one in frame 300.
    Tolva_TimersTestAccess::SetFrameNumber(301);
    rxAI.ThreadedUpdate();
    // The driver's sample is the read facing, converted as every frame's.
    Tolva_Quat const xWanted = Tolva_Quat(xReadFacing).GetNormalised();
    Tolva_Quat const xHeld = rxAI.GetInterpolator()->GetLastReportedOrientation();
    EXPECT_EQ(xWanted.y, xHeld.y);
    EXPECT_EQ(xWanted.w, xHeld.w);
    EXPECT_EQ(xReadAt, rxAI.GetInterpolator()->GetLastReportedPosition());
}

TEST_F(ZTClientActorFrame, AnimationHandlerFollowsTheStanceEachThreadedUpdate)
{
    Actor& rxAI = Make(5003);
    rxAI.MakeAI(1003);
    // The blueprint is set before PostCreateInitialise, and the animation handler is looked up
    // after it.
    rxAI.SetBlueprint(0x1111u, 0x2222u);
    rxAI.PostCreateInitialise();
    // The handler comes back as a more general type. The cast gives null if there is none or if it
    // is of another class, which the next line catches.
    auto* const pxHandler = dynamic_cast<ZT_Actor_AnimationHandler*>(rxAI.GetHandler(ZT_ClientActor_HandlerKind::Animation));
    ASSERT_NE(nullptr, pxHandler);
    EXPECT_FALSE(pxHandler->IsPlayerHandler());
    rxAI.SetStance(ZT_ACTORSTANCE_PRONE);
    rxAI.ThreadedUpdate();
    // Prone is movement state 2 and incapacitated is 4. The stance change made during the pause
    // reaches the handler on the first update with game time running, without the stance being set
    // again.
    EXPECT_EQ(2, pxHandler->GetMovementState());
    EXPECT_TRUE(pxHandler->GetFlags() & ZT_Actor_AnimationHandler::kucFlagUpdated);
    // Paused game time: the states hold.
    Step(0.05f, 0.0f);
    rxAI.SetStance(ZT_ACTORSTANCE_INCAPACITATED);
    rxAI.ThreadedUpdate();
    EXPECT_EQ(2, pxHandler->GetMovementState());
    Step(0.05f, 0.05f);
    rxAI.ThreadedUpdate();
    EXPECT_EQ(4, pxHandler->GetMovementState());
}

// A client actor whose hostility is a plain switch. Its constructor names
// Tolva_ClientEntity_PhysicalObject as well, because that is a virtual base and C++ has the most
// derived class initialise it.
struct HostileActor : ZT_ClientEntity_Actor
{
    HostileActor(unsigned int uGuid) : Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid), ZT_ClientEntity_Actor(kusClassID, uGuid) {}
    bool IsHostileToPlayer(bool) const override { return bHostile; }
    bool bHostile = true;
};

TEST_F(ZTClientActorFrame, TargetingSpheresFindTheNearestHostile)
{
    unsigned int uGuid = 0;
    float fDistance = -1.0f;
    float fFactor = -1.0f;
    Tolva_Vector_3 const xOrigin(0.0f, 0.0f, 0.0f);
    Tolva_Vector_3 const xForward(0.0f, 0.0f, 1.0f);
    Make(6000);   // not hostile
    EXPECT_FALSE(Actor::TestRayAgainstTargetingSpheres(xOrigin, xForward, 100.0f, 999, uGuid, fDistance, fFactor));
    // On a miss the guid output holds the guid that was to be ignored, and not the 0 it had before
    // the call.
    EXPECT_EQ(999u, uGuid);

    // Both marker positions equal the actor's position, so the expected results follow from the
    // coordinates: x is the offset from the ray and z the depth along it. The vector owns the
    // actor, so the returned reference stays valid.
    auto Place = [&](unsigned int uId, Tolva_Vector_3 const& rxAt) -> HostileActor& {
        auto* const pxActor = new HostileActor(uId);
        m_axActors.emplace_back(pxActor);
        pxActor->InitialiseHealth(100.0f);
        pxActor->TeleportTo(rxAt, Tolva_Matrix_3x3());
        pxActor->SetMarkerPositions(rxAt, rxAt);
        return *pxActor;
    };
    Place(6001, Tolva_Vector_3(0.5f, 0.0f, 10.0f));    // inside the outer sphere, outside the inner one
    Place(6005, Tolva_Vector_3(0.0f, 0.0f, 8.0f)).SetStance(ZT_ACTORSTANCE_INCAPACITATED);   // down: skipped
    Place(6002, Tolva_Vector_3(0.1f, 0.0f, 20.0f));    // further, inside the inner one
    Place(6003, Tolva_Vector_3(0.0f, 0.0f, -5.0f));    // behind
    Place(6004, Tolva_Vector_3(2.0f, 0.0f, 3.0f));     // beside, missed
    ASSERT_TRUE(Actor::TestRayAgainstTargetingSpheres(xOrigin, xForward, 100.0f, 999, uGuid, fDistance, fFactor));
    EXPECT_EQ(6001u, uGuid);
    // The distance is the depth along the ray, exactly 10. The straight line to the centre is
    // sqrt(100.25), about 10.012, and would miss this tolerance.
    EXPECT_NEAR(10.0f, fDistance, 1e-4f);
    EXPECT_NEAR(0.5f, fFactor, 1e-4f);   // (0.5 - 0.25) / (0.75 - 0.25)
    // Ignoring the nearest gives the next; too short a ray gives none.
    ASSERT_TRUE(Actor::TestRayAgainstTargetingSpheres(xOrigin, xForward, 100.0f, 6001, uGuid, fDistance, fFactor));
    EXPECT_EQ(6002u, uGuid);
    // Actor 6002 lies 0.1 from the ray, within the inner radius of 0.25, so its factor is held at
    // 0 instead of going negative.
    EXPECT_EQ(0.0f, fFactor);
    // With a length of 5, the hostiles near the ray at depths 10 and 20 are out of reach. The one
    // at depth 3 is nearer, but lies 2 to the side.
    EXPECT_FALSE(Actor::TestRayAgainstTargetingSpheres(xOrigin, xForward, 5.0f, 999, uGuid, fDistance, fFactor));
    EXPECT_EQ(999u, uGuid);
    // A zero direction gives no ray to test and counts as a miss.
    EXPECT_FALSE(Actor::TestRayAgainstTargetingSpheres(xOrigin, Tolva_Vector_3(), 100.0f, 999, uGuid, fDistance, fFactor));

    // Equal radii leave no band: the factor is 0, never a division by 0.
    struct Case
    {
        float fOffset, fInner, fOuter, fFactor;
    };
    // The factor is (offset - inner) / (outer - inner), held to 0 to 1: 0.05 / 0.5 = 0.1 for the
    // second row, 1.3 held at 1 for the third, -0.3 held at 0 for the fourth. In the last row the
    // radii are swapped; the formula alone would give 0.5, but 0 is expected.
    Case const axCases[] = {{0.5f, 0.5f, 0.5f, 0.0f}, {0.3f, 0.25f, 0.75f, 0.1f}, {0.9f, 0.25f, 0.75f, 1.0f},
                            {0.1f, 0.25f, 0.75f, 0.0f}, {0.5f, 0.75f, 0.25f, 0.0f}};
    for (Case const& rxCase : axCases)
        EXPECT_NEAR(rxCase.fFactor, Actor::GetInnerTargetingFactor(rxCase.fOffset, rxCase.fInner, rxCase.fOuter), 1e-5f)
            << rxCase.fOffset << " " << rxCase.fInner << " " << rxCase.fOuter;
}

// The input handler's look assist is the camera's ray against the
// targeting spheres along the player's camera direction, kept only while
// the environment leaves the line to the hit actor's chest clear; the
// stick's direction is held in the traversal states of ladders and hanging.
TEST_F(ZTClientActorFrame, TheInputHandlersLookAssistAndHeldDirectionAreTheActorsOwn)
{
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    Actor& rxPlayer = MakeLocal(6100);
    rxPlayer.SetCameraDirection(Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    auto* const pxHostile = new HostileActor(6101);
    m_axActors.emplace_back(pxHostile);
    pxHostile->InitialiseHealth(100.0f);
    // With the camera at the origin looking along +x, the target is 10 ahead and 0.5 to the side,
    // so the expected rim factor is (0.5 - 0.25) / (0.75 - 0.25) = 0.5.
    Tolva_Vector_3 const xAt(10.0f, 0.0f, 0.5f);
    pxHostile->TeleportTo(xAt, Tolva_Matrix_3x3());
    pxHostile->SetMarkerPositions(xAt, xAt);
    // This is a reference to the current camera's own position, so the old value is copied and
    // written back once the look tests are done.
    Tolva_Vector_3& rxCamera = Tolva_Camera::GetCurrentCamera().m_xPosition;
    Tolva_Vector_3 const xOldCamera = rxCamera;
    rxCamera = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    Tolva_LOS_TestWorld::Install();
    struct Case
    {
        char const* szName;
        float fWall;   // 0: none
        float fRange;
        bool bAssist;
    };
    // The target is at 10: a wall at 15 lies behind it and leaves the line clear, one at 5 cuts
    // it, and a range of 8 ends before it.
    Case const axCases[] = {
        {"clear", 0.0f, 30.0f, true},
        {"a wall beyond the target", 15.0f, 30.0f, true},
        {"a wall before the target", 5.0f, 30.0f, false},
        {"out of range", 0.0f, 8.0f, false},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        // The walls are static and would carry over from the row before.
        Tolva_LOS_TestWorld::s_axWalls.clear();
        if (c.fWall > 0.0f)
            Tolva_LOS_TestWorld::s_axWalls.push_back({c.fWall, 0});
        float fDistance = -1.0f, fRim = -1.0f;
        EXPECT_EQ(c.bAssist, rxN.TestLookAssist(&rxPlayer, c.fRange, fDistance, fRim));
        if (c.bAssist)
        {
            EXPECT_NEAR(10.0f, fDistance, 1e-4f);
            EXPECT_NEAR(0.5f, fRim, 1e-4f);
        }
    }
    float fDistance = 0.0f, fRim = 0.0f;
    // A null player gives no assist, and likewise no held direction further down.
    EXPECT_FALSE(rxN.TestLookAssist(nullptr, 30.0f, fDistance, fRim));
    Tolva_LOS_TestWorld::Uninstall();
    rxCamera = xOldCamera;

    EXPECT_FALSE(rxN.LocksInputDirection(nullptr));
    // Goes through states 0 to 23, so the states that must leave the stick free are checked as
    // well as 2, 14 and 17 to 20, which hold it.
    for (unsigned int uState = 0; uState < 24; ++uState)
    {
        rxPlayer.SetLocalTraversalState(uState, 0.0f);
        bool const bHeld = uState == 2 || uState == 14 || (uState >= 17 && uState <= 20);
        EXPECT_EQ(bHeld, rxN.LocksInputDirection(&rxPlayer)) << uState;
    }
}

TEST_F(ZTClientActorFrame, MetaTagContextFromAlertStanceAndSpeed)
{
    Actor& rxActor = Make(6100);
    struct Case
    {
        bool bAlerted;
        unsigned int uStance;
        unsigned int uSpeed;
        unsigned int auTags[3];
    };
    // The tags come in a fixed order: alert, stance, speed. Several values share a tag:
    // incapacitated uses the prone tag and sprinting the run tag.
    Case const axCases[] = {
        {false, ZT_ACTORSTANCE_STANDING, ZT_MOVEMENTSPEED_IDLE, {Tolva_GetHashID("Passive"), Tolva_GetHashID("Stand"), Tolva_GetHashID("Idle")}},
        {true, ZT_ACTORSTANCE_CROUCHING, ZT_MOVEMENTSPEED_SPRINT, {0x445FDC04u, 0x06175B89u, Tolva_GetHashID("Run")}},
        {false, ZT_ACTORSTANCE_INCAPACITATED, ZT_MOVEMENTSPEED_WALK, {Tolva_GetHashID("Passive"), Tolva_GetHashID("Prone"), Tolva_GetHashID("Walk")}},
    };
    for (Case const& rxCase : axCases)
    {
        // Role flag bit 23 is what the actor's alert tag is read from.
        rxActor.SetRoleFlag(1u << 23, rxCase.bAlerted);
        rxActor.SetStance(rxCase.uStance);
        rxActor.SetMovementSpeed(rxCase.uSpeed);
        Tolva_MetaTag_Query xQuery;
        rxActor.FetchCurrentMetaTagContext(xQuery);
        ASSERT_EQ(3u, xQuery.m_uCount);
        for (unsigned int u = 0; u < 3; ++u)
        {
            EXPECT_EQ(rxCase.auTags[u], xQuery.m_axTerms[u].m_uTag) << rxCase.uStance << " " << u;
            EXPECT_EQ(1u, xQuery.m_axTerms[u].m_uMode);
        }
    }
    // A query never grows past its 16 terms.
    Tolva_MetaTag_Query xFull;
    // With 14 terms already there, the actor's three would make 17. The first two take indexes 14
    // and 15 and the third is dropped. The state is still that of the last row, which is why the
    // tag at 14 is Passive.
    for (unsigned int u = 0; u < 14; ++u)
        xFull.AddTerm(100 + u, 4);
    rxActor.FetchCurrentMetaTagContext(xFull);
    EXPECT_EQ(16u, xFull.m_uCount);
    EXPECT_EQ(Tolva_GetHashID("Passive"), xFull.m_axTerms[14].m_uTag);
}

TEST_F(ZTClientActorFrame, RemoteInterpolatorDropsToThreeEntriesAfterTwentySeconds)
{
    Actor& rxRemote = Make(5002);
    rxRemote.MakePlayer(1001);
    ASSERT_NE(nullptr, rxRemote.GetInterpolator());
    EXPECT_EQ(9u, rxRemote.GetInterpolator()->GetTotalEntries());
    // 19 s after the fixture's start time of 100 the nine entries remain; at 120.5, which is 20.5
    // s after it, they drop to three.
    Tolva_TimersTestAccess::SetServerAbsoluteTime(119.0f);
    rxRemote.ThreadedUpdate();
    EXPECT_EQ(9u, rxRemote.GetInterpolator()->GetTotalEntries());
    Tolva_TimersTestAccess::SetServerAbsoluteTime(120.5f);
    rxRemote.ThreadedUpdate();
    EXPECT_EQ(3u, rxRemote.GetInterpolator()->GetTotalEntries());
}

TEST_F(ZTClientActorFrame, BoneRefreshStaggeredOverThirtyFrames)
{
    struct Case
    {
        unsigned int uFrame;
        unsigned int uLastBones;
        float fHealth;
        unsigned int uForced;
    };
    // Guid 31 is forced on frames that are 1 modulo 30, when its bones are
    // more than 30 frames old and it is alive.
    Case const kaxCases[] = {{61, 20, 100.0f, 1}, {62, 20, 100.0f, 0}, {61, 40, 100.0f, 0}, {91, 60, 100.0f, 1}, {61, 20, 0.0f, 0}};
    for (Case const& rxCase : kaxCases)
    {
        // Each row reuses guid 31, so the actor of the row before has to go first.
        m_axActors.clear();
        Actor& rxActor = Make(31);
        rxActor.InitialiseHealth(rxCase.fHealth);
        m_xRecorder.m_uForced = 0;
        m_xRecorder.m_uLastBones = rxCase.uLastBones;
        Tolva_TimersTestAccess::SetFrameNumber(rxCase.uFrame);
        rxActor.ThreadedUpdate();
        EXPECT_EQ(rxCase.uForced, m_xRecorder.m_uForced) << rxCase.uFrame << " " << rxCase.uLastBones << " " << rxCase.fHealth;
    }
}

TEST_F(ZTClientActorFrame, TargetMoveDirectionAndAngle)
{
    ZT_Settings::s_bIsServer = true;
    Actor& rxAI = Make(5001);
    rxAI.MakeAI(1001);
    struct Case
    {
        Tolva_Vector_3 xDirection;
        float fAngle;
    };
    // The angle kept for an unchanged direction and worked out again for
    // one seen before (the fourth and fifth cases).
    Case const kaxCases[] = {{{0.0f, 0.0f, 1.0f}, 0.0f},
                             {{1.0f, 0.0f, 0.0f}, -1.5f * kfPi},
                             {{-1.0f, 0.0f, 0.0f}, -0.5f * kfPi},
                             {{-1.0f, 0.0f, 0.0f}, -0.5f * kfPi},
                             {{1.0f, 0.0f, 0.0f}, -1.5f * kfPi}};
    float fTime = 100.0f;
    for (Case const& rxCase : kaxCases)
    {
        // The smoothed direction reaches the newest sample one sample gap
        // after it.
        fTime += 1.0f;
        rxAI.SetMovementDirection(rxCase.xDirection, fTime);
        // The samples are 1 s apart, so asking 1 s after the newest gives a weight of 1 and the
        // direction has arrived in full.
        Tolva_TimersTestAccess::SetServerAbsoluteTime(fTime + 1.0f);
        // Each round gets its own frame number, 101 onwards, so a smoothed value kept for an
        // earlier frame is not used again.
        Tolva_TimersTestAccess::SetFrameNumber(static_cast<uint32_t>(fTime));
        rxAI.UpdateTargetMoveDirection();
        EXPECT_NEAR(rxCase.fAngle, rxAI.GetTargetMoveDirectionAngle(), 1e-4f);
    }
    // A direction shorter than sqrt(0.001) leaves the angle as it was:
    // a remote player standing still has no target direction.
    Actor& rxRemote = Make(5002);
    rxRemote.MakePlayer(1002);
    rxRemote.UpdateTargetMoveDirection();
    EXPECT_EQ(0.0f, rxRemote.GetTargetMoveDirection().Magnitude());
    EXPECT_EQ(0.0f, rxRemote.GetTargetMoveDirectionAngle());
}

TEST_F(ZTClientActorFrame, AimArbitrationByRequester)
{
    Actor& rxActor = MakeLocal(5001);
    // No requester: the aim follows the camera.
    rxActor.UpdateAimDirection();
    EXPECT_NEAR(1.0f, rxActor.GetAimDirection().x, 1e-5f);
    EXPECT_EQ(Actor::AIM_USAGE_NONE, rxActor.GetAimDirectionUsage());
    EXPECT_FLOAT_EQ(2.0f * kfPi, rxActor.GetAimDirectionAngVel());

    // Requester 2 decides while 1 is unset; a zero target is the forward axis.
    rxActor.SetAimDirectionUsage(Actor::AIM_REQUESTER_COVER, Actor::AIM_USAGE_TRACK_TARGET);
    rxActor.SetAimDirectionAngVel(Actor::AIM_REQUESTER_COVER, 1.0f);
    // A requester number of 7 is ignored: the usage stays the one that the cover requester set.
    rxActor.SetAimDirectionUsage(7, Actor::AIM_USAGE_HOLD);
    EXPECT_EQ(Actor::AIM_USAGE_TRACK_TARGET, rxActor.GetAimDirectionUsage());
    EXPECT_FLOAT_EQ(1.0f, rxActor.GetAimDirectionAngVel());
    Tolva_Vector_3 const xForward = rxActor.GetCurrentOrientation().GetColumn(2);
    EXPECT_NEAR(0.0f, (rxActor.GetTargetAimDirection() - xForward).Magnitude(), 1e-6f);

    // A yaw difference of exactly pi turns the negative way, by the step.
    rxActor.SetAimDirection(Tolva_Vector_3(0.0f, 0.0f, 1.0f), -1.0f);
    rxActor.SetTargetAimDirection(Actor::AIM_REQUESTER_COVER, Tolva_Vector_3(0.0f, 0.0f, -1.0f));
    Step(0.1f, 0.1f);
    rxActor.UpdateAimDirection();
    // The step is the requester's 1.0 rad/s times 0.1 s, so the yaw goes from 0 to -0.1 and x
    // becomes sin(-0.1), about -0.0998. A turn the other way would give the same size with a plus
    // sign.
    EXPECT_NEAR(std::sin(-0.1f), rxActor.GetAimDirection().x, 1e-4f);

    // Hold never sets the aim while it decides.
    rxActor.SetAimDirectionUsage(Actor::AIM_REQUESTER_MOVE, Actor::AIM_USAGE_HOLD);
    Tolva_Vector_3 const xHeld = rxActor.GetAimDirection();
    for (int i = 0; i < 3; ++i)
        rxActor.UpdateAimDirection();
    EXPECT_EQ(0.0f, (rxActor.GetAimDirection() - xHeld).Magnitude());
}

TEST_F(ZTClientActorFrame, BodyTurnIsCappedAndTheFiredFlagLastsATenth)
{
    Actor& rxActor = MakeLocal(5001);
    ASSERT_NE(nullptr, rxActor.GetPhysicsObject());
    // The rows measure their turn from this orientation without setting it again, so they rely on
    // UpdateOrientation returning the new orientation and leaving the body as it is.
    rxActor.GetPhysicsObject()->SetOrientation(Tolva_Matrix_3x3(), false);
    rxActor.SetMovementSpeed(ZT_MOVEMENTSPEED_RUN);
    struct Case
    {
        unsigned int uSpeed;
        float fDesired;    // heading of the desired direction
        float fTurn;       // expected turn this frame at 30 fps
    };
    // A difference just short of pi keeps the direction of the turn certain. Uncapped, the gain of
    // 10 would turn it by about 1.05 rad in this frame, while the cap allows 4 pi / 30, about
    // 0.42. The two small differences stay under the cap and give 0.1 and 0.03.
    Case const kaxCases[] = {
        {ZT_MOVEMENTSPEED_RUN, kfPi * 0.999f, 4.0f * kfPi / 30.0f},     // 180 degrees: capped at 4 pi rad/s
        {ZT_MOVEMENTSPEED_RUN, 0.3f, 10.0f * 0.3f / 30.0f},            // standing gain 10
        {ZT_MOVEMENTSPEED_SPRINT, 0.3f, 3.0f * 0.3f / 30.0f},          // sprinting gain 3
    };
    Step(1.0f / 30.0f, 1.0f / 30.0f);
    for (Case const& rxCase : kaxCases)
    {
        rxActor.SetMovementSpeed(rxCase.uSpeed);
        rxActor.SetMovementDirection(Tolva_Vector_3(std::sin(rxCase.fDesired), 0.0f, std::cos(rxCase.fDesired)));
        Tolva_Vector_3 const xForward = rxActor.UpdateOrientation().GetMatrix().GetColumn(2);
        EXPECT_NEAR(rxCase.fTurn, std::atan2(xForward.x, xForward.z), 1e-4f) << rxCase.uSpeed << " " << rxCase.fDesired;
    }

    // Fired on frame 1: the flag lives while its timer is 0.1 s or less.
    Step(0.05f, 0.05f);
    // The recorder hands the shot out once, so the timer runs 0, 0.05, 0.10 and 0.15 over the four
    // updates. The third still meets the limit of 0.1 and the fourth is past it.
    m_xRecorder.m_bFire = true;
    bool abSet[4];
    for (bool& rbSet : abSet)
    {
        rxActor.UpdateHasRecentlyFiredFlag();
        rbSet = rxActor.HasRecentlyFired();
    }
    EXPECT_TRUE(abSet[0] && abSet[1] && abSet[2]);
    EXPECT_FALSE(abSet[3]);
}

TEST_F(ZTClientActorFrame, ActorTreeHoldsEveryLiveActor)
{
    Make(5001);
    Make(5002);
    Tolva_TimersTestAccess::SetFrameNumber(3);
    Tolva_DynamicBVH<Actor> const& rxTree = Actor::GetActorBVH();
    unsigned int uLeaves = 0;
    // Inner nodes of the tree carry no object, so counting the nodes that do gives the number of
    // actors held.
    for (auto const& rxNode : rxTree.GetNodes())
        uLeaves += rxNode.pxObject ? 1u : 0u;
    EXPECT_EQ(2u, uLeaves);
    // Fetching the tree has taken in the two new actors, so no change to the list is left
    // outstanding.
    EXPECT_FALSE(Actor::HasListChanged());
}
TEST(ZTClientActorCamera, CameraTypeByFirstRuleThatHolds)
{
    typedef Actor::CameraFacts Facts;
    // Builds a row's facts from the defaults and lets the row name just what differs. The defaults
    // describe a living actor doing nothing special, as the row that sets no facts shows.
    auto const With = [](auto fnSet) {
        Facts xFacts;
        fnSet(xFacts);
        return xFacts;
    };
    struct Case
    {
        char const* szName;
        Facts xFacts;
        int iExpected;
    };
    // Rows that set more than one competing fact pin down the order of the rules. A traversing
    // actor on a turret gets 7 and not 8, and one incapacitated with its weapon gets 0 although
    // its traversal state alone would give 7.
    Case const kaxCases[] = {
        {"dead local player, death camera on", With([](Facts& x) { x.bAlive = false; x.bLocalPlayer = true; x.bDeathCamera = true; }), 10},
        {"dead, death camera off", With([](Facts& x) { x.bAlive = false; x.bLocalPlayer = true; }), 11},
        {"dead remote player", With([](Facts& x) { x.bAlive = false; x.bDeathCamera = true; }), 11},
        {"incapacitated with its weapon", With([](Facts& x) { x.bIncapacitated = true; x.bIncapacitatedWeapon = true; x.uTraversalState = 3; }), 0},
        {"incapacitated with its weapon, bit 31", With([](Facts& x) { x.bIncapacitated = true; x.bIncapacitatedWeapon = true; x.bStateBit31 = true; }), 2},
        {"traversing beats the turret", With([](Facts& x) { x.uTraversalState = 3; x.bOnTurret = true; }), 7},
        {"on a turret", With([](Facts& x) { x.bOnTurret = true; x.iAimingState = 2; }), 8},
        {"a throw", With([](Facts& x) { x.bThrowItem = true; x.bPlacingOrDefusing = true; }), 6},
        {"placing or defusing", With([](Facts& x) { x.bPlacingOrDefusing = true; x.iAimingState = 3; }), 1},
        {"aiming down the sights", With([](Facts& x) { x.iAimingState = 2; }), 4},
        {"aiming down the sights, category 9", With([](Facts& x) { x.iAimingState = 2; x.uItemCategory = 9; }), 5},
        {"aiming through the optic", With([](Facts& x) { x.iAimingState = 3; }), 3},
        {"otherwise", With([](Facts&) {}), 0},
        {"otherwise, bit 31", With([](Facts& x) { x.bStateBit31 = true; }), 2},
    };
    for (Case const& rxCase : kaxCases)
        EXPECT_EQ(rxCase.iExpected, Actor::ChooseCameraType(rxCase.xFacts)) << rxCase.szName;
}

TEST_F(ZTClientActorFrame, RequestedCameraTypesEightToElevenAreKept)
{
    Actor& rxPlayer = MakeLocal(5001);
    for (int iKept : {8, 9, 10, 11})
    {
        rxPlayer.RequestCameraType(iKept);
        rxPlayer.UpdateAimstateTransitions();
        EXPECT_EQ(iKept, rxPlayer.GetRequestedCameraType());
    }
    // Any other request gives way to the state's camera; dead, the local
    // player gets the death camera when the game settings' switch is on,
    // else the static one.
    rxPlayer.RequestCameraType(12);
    rxPlayer.UpdateAimstateTransitions();
    EXPECT_EQ(0, rxPlayer.GetRequestedCameraType());
    // A health of 0 makes the player dead for the rest of the test.
    rxPlayer.InitialiseHealth(0.0f);
    // The switch is a global game setting, so its old value is kept and restored at the end.
    bool const bSavedDeathCam = ZT_Settings::s_xGame.m_bDeathCam;
    for (bool const bDeathCam : {false, true})
    {
        ZT_Settings::s_xGame.m_bDeathCam = bDeathCam;
        // Asked for again in each round, because the first round leaves type 11, which is among
        // the requests that are kept. Without this the second round would stay at 11 and not show
        // the switch.
        rxPlayer.RequestCameraType(7);
        rxPlayer.UpdateAimstateTransitions();
        EXPECT_EQ(bDeathCam ? 10 : 11, rxPlayer.GetRequestedCameraType());
    }
    ZT_Settings::s_xGame.m_bDeathCam = bSavedDeathCam;
}
TEST_F(ZTClientActorFrame, TraversalWatchdogs)
{
    Actor& rxActor = MakeLocal(5001);
    ASSERT_NE(nullptr, rxActor.GetPhysicsObjectHandler());
    // The real and game times differ, so the frame counts in the table hold only if the watchdogs
    // count game time: five frames are 1.25 s of game time but 0.25 s of real time.
    Step(0.05f, 0.25f);
    struct Case
    {
        char const* szName;
        unsigned int uTraversal;
        bool bSequence;
        unsigned int uFrames;
        unsigned int uExpectedTraversal;
        unsigned int uExpectedCancels;
        unsigned int uExpectedReleases;
    };
    // Each limit has a row that reaches it exactly, 4 * 0.25 = 1.0 and 6 * 0.25 = 1.5, and one a
    // frame longer, so the limit itself must not trigger. State 11 is exempt even after 2.5 s
    // without a sequence, as is a traversal whose sequence is still running.
    Case const kaxCases[] = {
        // 0.25 s frames: past 1.0 s on the fifth, past 1.5 s on the seventh.
        {"traversal without its sequence, 1.0 s", 3, false, 4, 3, 0, 0},
        {"traversal without its sequence, past 1.0 s", 3, false, 5, 0, 0, 1},
        {"traversal with its sequence", 3, true, 10, 3, 0, 0},
        {"falling", 11, false, 10, 11, 0, 0},
        {"sequence after the traversal, 1.5 s", 0, true, 6, 0, 0, 0},
        {"sequence after the traversal, past 1.5 s", 0, true, 7, 0, 1, 1},
    };
    for (Case const& rxCase : kaxCases)
    {
        m_xRecorder.m_bSequence = rxCase.bSequence;
        // The counters are cleared for each row, since the recorder lives as long as the test.
        m_xRecorder.m_uCancels = m_xRecorder.m_uReleases = 0;
        rxActor.SetTraversalState(rxCase.uTraversal);
        for (unsigned int u = 0; u < rxCase.uFrames; ++u)
            rxActor.UpdateTraversalStopTimer();
        EXPECT_EQ(rxCase.uExpectedTraversal, rxActor.GetTraversalState()) << rxCase.szName;
        EXPECT_EQ(rxCase.uExpectedCancels, m_xRecorder.m_uCancels) << rxCase.szName;
        EXPECT_EQ(rxCase.uExpectedReleases, m_xRecorder.m_uReleases) << rxCase.szName;
        // Both watchdogs start over.
        m_xRecorder.m_bSequence = false;
        // With neither a traversal nor a sequence, one update brings both timers back to 0. The
        // next row needs that for its frame count to be right.
        rxActor.SetTraversalState(0);
        rxActor.UpdateTraversalStopTimer();
        EXPECT_EQ(0.0f, rxActor.GetTraversalStopTimer());
        EXPECT_EQ(0.0f, rxActor.GetContextSequenceTimer());
    }
}

TEST_F(ZTClientActorFrame, StanceTimersAndGlintCooldown)
{
    Actor& rxActor = Make(5001);
    Step(0.05f, 0.25f);
    rxActor.SetStanceOverrideTimer(0.4f);
    rxActor.SetGlintCooldown(0.4f);
    // In game time the override falls from 0.4 to 0.15 and would then be -0.1, but is held at 0.
    // The stance timer counts up by the same steps, 3 * 0.25 = 0.75.
    for (float fExpected : {0.15f, 0.0f, 0.0f})
    {
        rxActor.UpdateStanceTimers();
        EXPECT_NEAR(fExpected, rxActor.GetStanceOverrideTimer(), 1e-6f);
    }
    EXPECT_FLOAT_EQ(0.75f, rxActor.GetStanceTimer());
    // Unlike the override timer, the cooldown is not held at 0: it goes 0.4, 0.15, -0.1, and the
    // third update leaves it there instead of taking it to -0.35.
    EXPECT_NEAR(-0.1f, rxActor.GetGlintCooldown(), 1e-6f);   // stops once at or below 0
}
} // namespace zt_cliententity_actor_frame_test
