/*
 * Checks how a sequence manager moves an entity from a clip's root motion: by setting the place
 * directly, by adding velocity, by blending two clips, across a teleport, and with or without an
 * owner. A test builds a clip, plays it on the fixture's animation and tells the handler which
 * controllers are playing. Begin then writes an Interpolate command and an animation state into
 * the one shared graph and enters both. Frame moves the clip timer and the recorder's time
 * together before it updates the manager, so the expected places can be worked out by hand from
 * start, facing and clip time. The engine systems, timers and neighbour hooks are static, so SetUp
 * and TearDown reset them around each test.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_MoveData.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"

#include "Tests/Tolva/Independent/Animation/Tolva_TestClip.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestControllers.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestSequenceManager.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tolva_animation_layer_sequencemovement_test
{
using Manager = Tolva_Animation_Layer_SequenceManager;
using State = Tolva_Animation_Layer_State;
using Tolva_TestSequenceManager::Block;
using Tolva_TestSequenceManager::Recorder;

// PlainOwner takes this value plus one, so the two owners in the ownership test never share an id.
constexpr unsigned int kuGuid = 640;
constexpr unsigned int kuSequenceHash = 0x5E1u;
// The tests' numbers hang on this length: a root track of 4 units over 2 seconds means a speed of
// 2 units a second.
constexpr float kfClipSeconds = 2.0f;
// One step is 0.1 / 2.0 = 0.05 of the clip, so a caller that wants clip and game clock to agree
// must raise the time it passes to Frame by 0.05 a call.
constexpr float kfStep = 0.1f;

// The owner stands where the test puts it.
class PlacedOwner final : public Tolva_ClientEntity_PhysicalObject
{
public:
    // Tolva_Entity is a virtual base, so the most derived class has to construct it itself; the
    // arguments given to it by the middle class are ignored.
    PlacedOwner() : Tolva_Entity(kusClassID, kuGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, kuGuid) {}
    // Returns a reference to the public field, so a test places the owner by assigning the field
    // before it calls Begin.
    Tolva_Vector_3 const& GetCurrentPosition() const override { return m_xPosition; }
    Tolva_Matrix_3x3 const& GetCurrentOrientation() const override { return m_xOrientation; }
    void GetCurrentVelocity(Tolva_Vector_3& rxVelocity) const override { rxVelocity = m_xVelocity; }
    Tolva_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
    Tolva_Matrix_3x3 m_xOrientation = Tolva_Quat().GetMatrix();
    Tolva_Vector_3 m_xVelocity{0.0f, 0.0f, 0.0f};
};

// An owner that answers as the engine's physical object does.
class PlainOwner final : public Tolva_ClientEntity_PhysicalObject
{
public:
    PlainOwner() : Tolva_Entity(kusClassID, kuGuid + 1), Tolva_ClientEntity_PhysicalObject(kusClassID, kuGuid + 1) {}
};

// Counts the external-control calls position mode 2 makes.
class PhysicsManager : public Manager
{
public:
    // Up and down share one counter, so 1 means the owner is held, 0 means it was given back, and
    // -1 would show a release without a matching take-over.
    void ActivateExternalControlPhysics() override { ++m_iActive; }
    void DeactivateExternalControlPhysics() override { --m_iActive; }
    int m_iActive = 0;
};

struct RootKey
{
    // In whole turns, not radians: 0.25 is a quarter turn.
    float fTurns;   // about y
    float afPosition[3];
};

// Holds what must outlive the managers under test. The handler and the animation are built last in
// SetUp and dropped first in TearDown, so that they exist only while the static systems are up.
class Tolva_Animation_Layer_SequenceMovementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Resource_System::Initialise();
        Tolva_Animation_System::Initialise();
        Tolva_Animation_System::Test_Reset();
        // These resets clear what an earlier test may have left in static state, and come before
        // anything is built on it.
        Manager::Test_Reset();
        Tolva_Timers::Test_Reset();
        Recorder::Install(m_xRecorder);
        m_xRecorder.m_bHasController = true;
        // Frame changes only the parametric time and never the time left, so the state does not
        // count as finished even when a test runs the clip to its end.
        m_xRecorder.m_fDuration = kfClipSeconds;
        m_xRecorder.m_fTimeLeft = kfClipSeconds;   // playing, not finished
        // A fatal failure here leaves SetUp early and the test body is skipped, but TearDown still
        // runs; resetting the two empty pointers there does nothing.
        ASSERT_TRUE(Tolva_Animation_Layer_System::InitialiseArrays(0, 0, 1));
        Tolva_Animation_Layer_SequenceGraph xGraph;
        xGraph.m_uNameHash = kuSequenceHash;
        // The list takes the graph over by move, so later code must reach it through Graph() and
        // not through the local.
        Tolva_Animation_Layer_System::s_xSequenceList.PushBack(std::move(xGraph));
        m_pxAnimation = std::make_unique<Tolva_Animation>(&m_xSkin);
        m_pxHandler = std::make_unique<Tolva_Animation_Layer_Handler>();
        m_pxHandler->GetFullBodyData().SetOwner(&m_xOwner);
    }
    // Undoes SetUp from the inside out: first the objects that use the systems, then the systems
    // themselves, with the animation system going before the resource system as it came after it.
    void TearDown() override
    {
        m_pxHandler.reset();
        m_pxAnimation.reset();
        Manager::Test_Reset();
        Tolva_Animation_Layer_System::Shutdown();
        Tolva_Animation_System::Test_Reset();
        Tolva_Animation_System::Shutdown();
        Tolva_Resource_System::Shutdown();
        Tolva_Timers::Test_Reset();
        // This table is static while m_xRecorder dies with the fixture, so the defaults have to be
        // back before the recorder is gone.
        Tolva_Animation_Layer_SequenceNeighbours::s_xInstalled = Tolva_Animation_Layer_SequenceNeighbours::kxDefaults;
    }
    // States and command data pile up here when a test calls Begin more than once; the newest pair
    // is at the end.
    static Tolva_Animation_Layer_SequenceGraph& Graph() { return Tolva_Animation_Layer_System::s_xSequenceList[0]; }

    // A clip of one bone whose movement track runs through the keys,
    // spread evenly over the clip.
    static unsigned int Clip(char const* pcName, std::initializer_list<RootKey> axKeys)
    {
        Tolva_TestClip xBuilder;
        // The first track is the bone at rest, a single key with no turn and no offset. The
        // movement track has to be added second.
        xBuilder.AddTrack({{0, Tolva_TestClip::Turn(1, 0.0f)}}, {{0, {0.0f, 0.0f, 0.0f}}});
        std::vector<Tolva_TestClip::RotKey> axRot;
        std::vector<Tolva_TestClip::PosKey> axPos;
        // The list must hold one or two keys: the subtraction is unsigned, so an empty list would
        // wrap, and the AddTrack calls below use at most the first two.
        unsigned int const uLast = static_cast<unsigned int>(axKeys.size()) - 1;
        unsigned int u = 0;
        for (RootKey const& rxKey : axKeys)
        {
            // Key times run from 0 to 65535 over the clip, so two keys land on 0 and 65535. A
            // single key makes uLast 0, and the condition then avoids a division by zero.
            unsigned int const uTime = uLast ? 65535u * u / uLast : 0u;
            axRot.push_back({uTime, Tolva_TestClip::Turn(1, rxKey.fTurns)});
            axPos.push_back({uTime, {rxKey.afPosition[0], rxKey.afPosition[1], rxKey.afPosition[2]}});
            ++u;
        }
        // The keys go to AddTrack as braced lists whose length is fixed in the source, so the
        // one-key and two-key forms are written out separately.
        if (axRot.size() == 1)
            xBuilder.AddTrack({axRot[0]}, {axPos[0]});
        else
            xBuilder.AddTrack({axRot[0], axRot[1]}, {axPos[0], axPos[1]});
        Tolva_Hierarchy_Anim* pxClip = nullptr;
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(Tolva_Animation_System::NewAnimation(pcName, pxClip));
        xBuilder.BuildInto(*pxClip, true, kfClipSeconds);
        return Tolva_GetHashID(pcName);
    }
    // The clip is found by the hash that Clip returns. The controller is created in the current
    // m_pxAnimation, so a test that rebuilds the animation has to call Play again and pass the new
    // ID to SetPlaying.
    Tolva_AnimationController_Animation* Play(unsigned int uClipHash, float fWeight = 1.0f)
    {
        return m_pxAnimation->GetControllerData().CreateControllerAnimation(0u, 0x1000u, uClipHash, new Tolva_AnimationBlend(fWeight), nullptr,
                                                                            m_pxAnimation.get());
    }
    // The states: an Interpolate command, then an animation state.
    void Begin(Manager& rxManager, Block const& rxInterpolate)
    {
        State xCommand;
        xCommand.m_uKind = State::KIND_COMMAND;
        xCommand.m_uContentHash = Manager::COMMAND_INTERPOLATE;
        // The index is read before the push, so it is the slot the data is about to take: 0 on the
        // first Begin of a test, 1 on the second.
        xCommand.m_uCommandDataIndex = static_cast<uint16_t>(Graph().m_xCommandData.GetCount());
        Graph().m_xCommandData.PushBack(rxInterpolate.Data());
        Graph().m_xStates.PushBack(xCommand);
        State xAnimation;
        xAnimation.m_uKind = State::KIND_ANIMATION;
        xAnimation.m_uContentHash = 0xA11u;
        Graph().m_xStates.PushBack(xAnimation);
        // The handler is told its sequence before the manager gets the handler and starts, so the
        // graph can already be found when the states are entered.
        Tolva_Animation_Layer_HandlerTestAccess::SetSequence(*m_pxHandler, kuSequenceHash, 0);
        rxManager.SetOwnerHandler(m_pxHandler.get());
        Manager::Start(&rxManager);
        // Addresses are taken only after both pushes, since growing the array may move its
        // elements. After a third Begin there are six states, and entries 4 and 5 are entered.
        unsigned int const uStates = Graph().m_xStates.GetCount();
        // The command goes first, as in the graph. Callers expect the interpolations to exist as
        // soon as the second call returns.
        Manager::EnterState(&rxManager, &Graph().m_xStates[uStates - 2], false);
        Manager::EnterState(&rxManager, &Graph().m_xStates[uStates - 1], false);
    }
    // Builds the command's data. The five modes are narrowed to one byte each, so they must stay
    // below 256. A duration of 0 stands for the clip's remaining time.
    static Block Interpolate(unsigned int uOrientation, unsigned int uPosition, unsigned int uOrientationOffset, unsigned int uPositionOffset,
                             unsigned int uVelocity, float fDuration)
    {
        Block x;
        // The order of these writes is the data layout, so a new field or a swap here must match
        // what the manager reads.
        x.U32(1)
            .U8(static_cast<uint8_t>(uOrientation))
            .U8(static_cast<uint8_t>(uPosition))
            .U8(static_cast<uint8_t>(uOrientationOffset))
            .U8(static_cast<uint8_t>(uPositionOffset))
            .U8(static_cast<uint8_t>(uVelocity))
            .F32(fDuration);
        return x;
    }
    // One frame: the clip's timer moves to fTime, then the manager updates.
    void Frame(Manager& rxManager, Tolva_AnimationController_Animation* pxController, float fTime)
    {
        // Without a controller only the recorder's time moves, which lets a frame run with no clip
        // playing.
        if (pxController)
            pxController->SetParametricTimer(fTime, false);
        m_xRecorder.m_fParametricTime = fTime;
        // Set anew on each call, so every frame lasts 0.1 however far fTime moves. It has to
        // precede Update, which works with this step.
        Tolva_TimersTestAccess::SetGameTime(kfStep);
        Manager::Update(&rxManager, true);
    }
    // A quaternion holds half the angle, so t turns (2 pi t radians) become pi t. For 0.25 turns
    // both sine and cosine are 0.7071, which is 90 degrees about y.
    static Tolva_Quat TurnY(float fTurns) { return Tolva_Quat(0.0f, std::sin(fTurns * 3.14159265f), 0.0f, std::cos(fTurns * 3.14159265f)); }
    // A tolerance of 0 demands equal values; the tests use it where a value must be passed on or
    // left alone rather than computed again.
    static void ExpectNear(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB, float fTolerance, char const* pcWhat)
    {
        EXPECT_NEAR(rxA.x, rxB.x, fTolerance) << pcWhat;
        EXPECT_NEAR(rxA.y, rxB.y, fTolerance) << pcWhat;
        EXPECT_NEAR(rxA.z, rxB.z, fTolerance) << pcWhat;
    }
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle between them, so 0.998 lets about 7 degrees through.
    static void ExpectSameRotation(Tolva_Quat const& rxA, Tolva_Quat const& rxB, char const* pcWhat)
    {
        EXPECT_NEAR(std::fabs(rxA.Dot(rxB)), 1.0f, 2e-3f) << pcWhat;
    }

    // Members are destroyed from the bottom up, so the handler and the animation go before the
    // owner, skin and recorder whose addresses were handed out in SetUp.
    Recorder m_xRecorder;
    Tolva_TestSkin m_xSkin{1};
    PlacedOwner m_xOwner;
    std::unique_ptr<Tolva_Animation> m_pxAnimation;
    std::unique_ptr<Tolva_Animation_Layer_Handler> m_pxHandler;
};

// ---------------------------------------------------------------------------
// Position set directly along the clip's root motion.
TEST_F(Tolva_Animation_Layer_SequenceMovementTest, ModeTwoWithOffsetModeTwoEndsAtStartPlusTheTurnedRootMotion)
{
    // A straight walk of 4 units along the clip's own z, without a turn.
    unsigned int const uClip = Clip("SeqMoveWalk", {{0.0f, {0.0f, 0.0f, 0.0f}}, {0.0f, {0.0f, 0.0f, 4.0f}}});
    Tolva_AnimationController_Animation* const pxController = Play(uClip);
    ASSERT_NE(pxController, nullptr);
    Tolva_Animation_Layer_HandlerTestAccess::SetPlaying(*m_pxHandler, m_pxAnimation.get(), pxController->GetID());
    Tolva_Vector_3 const xStart(10.0f, 0.0f, 5.0f);
    Tolva_Quat const xFacing = TurnY(0.25f);   // a quarter turn: +z goes to +x
    m_xOwner.m_xPosition = xStart;
    m_xOwner.m_xOrientation = xFacing.GetMatrix();

    PhysicsManager xManager;
    // Orientation mode 0 creates no orientation interpolation, so the facing is left out and only
    // the position is under test.
    Begin(xManager, Interpolate(0, 2, 0, 2, 0, 0.0f));
    ASSERT_NE(xManager.GetPositionInterpolation(), nullptr);
    EXPECT_EQ(xManager.GetOrientationInterpolation(), nullptr);
    EXPECT_EQ(xManager.m_iActive, 1) << "position mode 2 takes the owner out of physics";
    EXPECT_TRUE(xManager.IsPositionSetDirectly());
    EXPECT_FALSE(xManager.IsOrientationSetDirectly());
    // With the quarter turn the 4 units along z become 4 along x, so the end is (14, 0, 5).
    Tolva_Vector_3 const xEnd = xStart + xFacing.Rotate(Tolva_Vector_3(0.0f, 0.0f, 4.0f));
    ExpectNear(xManager.GetPositionInterpolation()->GetTarget(), xEnd, 1e-3f, "target");
    EXPECT_NEAR(xManager.GetPositionInterpolation()->GetDuration(), kfClipSeconds, 1e-5f) << "duration 0 takes the clip's remaining time";

    // Gives 20 frames; the added half keeps the cast from dropping to 19 if the quotient comes out
    // just under 20.
    unsigned int const uFrames = static_cast<unsigned int>(kfClipSeconds / kfStep + 0.5f);
    for (unsigned int u = 1; u <= uFrames; ++u)
    {
        float const fTime = static_cast<float>(u) / static_cast<float>(uFrames);
        Frame(xManager, pxController, fTime);
        // The start and facing stay those of the state's entry while the clip time grows: at frame
        // 10 the time is 0.5 and the place is (12, 0, 5).
        ExpectNear(xManager.GetCurrentPosition(), xStart + xFacing.Rotate(Tolva_Vector_3(0.0f, 0.0f, 4.0f * fTime)), 2e-3f, "on the path");
        if (u == uFrames / 2)
        {
            // One frame covers 0.05 of 4 units, 0.2 in 0.1 seconds, so the speed is 2 and points
            // along world x.
            ExpectNear(xManager.GetCurrentVelocity(), xFacing.Rotate(Tolva_Vector_3(0.0f, 0.0f, 2.0f)), 2e-2f, "velocity from position");
            // A paused clock keeps the last velocity; the position still
            // comes from the interpolation.
            Tolva_Timers::SetGameTimeScale(0.0f);
            Tolva_Vector_3 const xVelocity = xManager.GetCurrentVelocity();
            Tolva_Vector_3 const xBefore = xManager.GetCurrentPosition();
            // The extra 0.01 of clip time is worth 0.04 units, well above the 0.001 asked for
            // below, though no game time passes.
            Frame(xManager, pxController, fTime + 0.01f);
            ExpectNear(xManager.GetCurrentVelocity(), xVelocity, 1e-6f, "paused velocity");
            EXPECT_GT((xManager.GetCurrentPosition() - xBefore).Magnitude(), 1e-3f);
            // The scale has to be 1 again before the next frame, or the rest of the walk would run
            // on a stopped clock.
            Tolva_Timers::SetGameTimeScale(1.0f);
        }
    }
    ExpectNear(xManager.GetCurrentPosition(), xEnd, 2e-3f, "end");

    // A copy restored from the packed state takes the owner over as well,
    // so its exit gives it back exactly once.
    Tolva_BitPacker xPacker(256);
    xManager.Pack(xPacker);
    unsigned int uBytes = 0;
    // The bytes are read from the packer's result, so xPacker stays in scope until the restore is
    // done.
    uint8_t const* const puBytes = xPacker.GetResult(uBytes);
    PhysicsManager xRestored;
    xRestored.SetOwnerHandler(m_pxHandler.get());
    // Restoring comes before entering. Only the animation state is entered, not the Interpolate
    // command, so the position mode can come only from the packed bytes.
    Manager::RestoreFromPackedData(&xRestored, puBytes, uBytes);
    Manager::EnterState(&xRestored, &Graph().m_xStates[Graph().m_xStates.GetCount() - 1], true);
    EXPECT_EQ(xRestored.m_iActive, 1);
    EXPECT_TRUE(xRestored.IsPositionSetDirectly());
    Manager::ExitState(&xRestored);
    EXPECT_EQ(xRestored.m_iActive, 0);

    // The original still held its own count of 1 while the copy came and went, as the counter
    // belongs to each manager.
    Manager::ExitState(&xManager);
    EXPECT_EQ(xManager.m_iActive, 0) << "leaving gives the owner back to physics";
    EXPECT_EQ(xManager.GetPositionInterpolation(), nullptr);
    EXPECT_EQ(xManager.GetPositionMode(), 0u);
    ExpectNear(xManager.GetInitialPosition(), xEnd, 2e-3f, "the next state starts where this one ended");
    EXPECT_TRUE(xManager.HasStateFlag(Manager::STATE_HANDED_OVER));
}

// Position by velocity, and the facing turned by the clip's angular velocity
// while no orientation interpolation exists.
TEST_F(Tolva_Animation_Layer_SequenceMovementTest, VelocityModeAddsTheClipVelocityInTheWorldAndTheFacingFollowsTheClipTurn)
{
    unsigned int const uWalk = Clip("SeqMoveVelocity", {{0.0f, {0.0f, 0.0f, 0.0f}}, {0.0f, {0.0f, 0.0f, 4.0f}}});
    // A turn on the spot: a quarter turn in 2 seconds, so an eighth of a turn after one.
    unsigned int const uTurn = Clip("SeqMoveSpin", {{0.0f, {0.0f, 0.0f, 0.0f}}, {0.25f, {0.0f, 0.0f, 0.0f}}});
    struct Case
    {
        char const* pcName;
        unsigned int uClip;
        unsigned int uVelocityMode;
        // Measured from the owner's position, not from the world origin.
        Tolva_Vector_3 xMoveAfterOneSecond;
        float fTurnsAfterOneSecond;
    };
    Tolva_Quat const xFacing = TurnY(0.25f);
    Case const axCases[] = {
        {"velocity mode 0 keeps still", uWalk, 0, Tolva_Vector_3(0.0f, 0.0f, 0.0f), 0.0f},
        {"velocity mode 1 walks with the clip", uWalk, 1, xFacing.Rotate(Tolva_Vector_3(0.0f, 0.0f, 2.0f)), 0.0f},
        {"no orientation interpolation turns with the clip", uTurn, 0, Tolva_Vector_3(0.0f, 0.0f, 0.0f), 0.125f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.pcName);
        // A fresh animation drops the previous case's controllers. SetPlaying must follow, so that
        // the handler gets the new pointer and ID.
        m_pxAnimation = std::make_unique<Tolva_Animation>(&m_xSkin);
        Tolva_AnimationController_Animation* const pxController = Play(rxCase.uClip);
        ASSERT_NE(pxController, nullptr);
        Tolva_Animation_Layer_HandlerTestAccess::SetPlaying(*m_pxHandler, m_pxAnimation.get(), pxController->GetID());
        m_xOwner.m_xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
        m_xOwner.m_xOrientation = xFacing.GetMatrix();
        Manager xManager;
        // Position mode 1 moves by velocity. The last mode then decides whether the clip's
        // velocity is added (1) or not (0).
        Begin(xManager, Interpolate(0, 1, 0, 0, rxCase.uVelocityMode, 0.0f));
        ASSERT_NE(xManager.GetPositionInterpolation(), nullptr);
        EXPECT_TRUE(xManager.IsPositionUsingVelocity());
        // Ten frames of 0.1 make one second, and the clip time reaches 0.5, half of its 2 seconds.
        for (unsigned int u = 1; u <= 10; ++u)
            Frame(xManager, pxController, 0.05f * static_cast<float>(u));
        // This owner never moves by itself, so the difference is the manager's own travel. With
        // velocity mode 1 it is (2, 0, 0), because the clip's z is turned by the facing.
        ExpectNear(xManager.GetCurrentPosition() - m_xOwner.m_xPosition, rxCase.xMoveAfterOneSecond, 2e-2f, "moved");
        // Both turns are about y and simply add up: 0.25 + 0.125 = 0.375 turns for the spinning
        // clip.
        ExpectSameRotation(xManager.GetCurrentOrientation(), xFacing * TurnY(rxCase.fTurnsAfterOneSecond), "facing");
        Manager::ExitState(&xManager);
        Manager::Finish(&xManager);
    }
}

// ---------------------------------------------------------------------------
// Two clips blended: positions by weight, rotations by the sign of their dot
// product, or by sine weights when they are orthogonal.
TEST_F(Tolva_Animation_Layer_SequenceMovementTest, BlendedRootMotionFollowsTheSignAndTheOrthogonalRules)
{
    struct Case
    {
        char const* pcName;
        Tolva_Quat xFirst, xSecond;
        float fWeight;
        Tolva_Quat xExpected;
    };
    // Sine weights for shares of 0.3 and 0.7 of a right angle: sin 27 degrees = 0.454 and sin 63
    // degrees = 0.891. Their squares add up to 1, so two orthogonal unit quaternions blend to unit
    // length.
    float const s3 = std::sin(0.3f * 1.5707964f), s7 = std::sin(0.7f * 1.5707964f);
    Tolva_Quat const xQuarter = TurnY(0.25f);
    // In the second case a plain sum would turn 135 degrees backwards instead of 45 forwards. In
    // the fourth the sum would turn 126 degrees, so the second rotation is subtracted; sum and
    // difference have a dot product of only -0.588, so the check tells them apart.
    Case const axCases[] = {
        {"near rotations blend by weight", Tolva_Quat(), xQuarter, 0.5f, (Tolva_Quat() + xQuarter).GetNormalised()},
        {"a negative dot takes the other sign", Tolva_Quat(), -xQuarter, 0.5f, (Tolva_Quat() + xQuarter).GetNormalised()},
        {"orthogonal, sum kept", Tolva_Quat(), Tolva_Quat(1.0f, 0.0f, 0.0f, 0.0f), 0.3f, Tolva_Quat(s3, 0.0f, 0.0f, s7).GetNormalised()},
        {"orthogonal, sum turns too far: the difference", Tolva_Quat(), Tolva_Quat(0.0f, 1.0f, 0.0f, 0.0f), 0.7f,
         Tolva_Quat(0.0f, -s7, 0.0f, s3).GetNormalised()},
    };
    // Counts on across the cases, so the eight clips get the different names SeqMoveBlend0 to
    // SeqMoveBlend7.
    unsigned int uClip = 0;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.pcName);
        m_pxAnimation = std::make_unique<Tolva_Animation>(&m_xSkin);
        unsigned int auHashes[2];
        Tolva_Quat const axRotations[2] = {rxCase.xFirst, rxCase.xSecond};
        for (unsigned int u = 0; u < 2; ++u)
        {
            std::string const xName = "SeqMoveBlend" + std::to_string(uClip++);
            Tolva_TestClip xBuilder;
            xBuilder.AddTrack({{0, Tolva_TestClip::Turn(1, 0.0f)}}, {{0, {0.0f, 0.0f, 0.0f}}});
            // The clip is built by hand because Clip can only turn about y, while one case needs
            // x. With a single key the root motion is the same at any time, so the 0.5 asked for
            // below has no influence.
            Tolva_TestClip::RotKey xKey{0, {}};
            xKey.xRotation.af[0] = axRotations[u].x;
            xKey.xRotation.af[1] = axRotations[u].y;
            xKey.xRotation.af[2] = axRotations[u].z;
            xKey.xRotation.af[3] = axRotations[u].w;
            xBuilder.AddTrack({xKey}, {{0, {u == 0 ? 2.0f : 4.0f, 0.0f, 0.0f}}});
            Tolva_Hierarchy_Anim* pxClip = nullptr;
            ASSERT_TRUE(Tolva_Animation_System::NewAnimation(xName.c_str(), pxClip));
            xBuilder.BuildInto(*pxClip, true, kfClipSeconds);
            auHashes[u] = Tolva_GetHashID(xName.c_str());
        }
        // The first of a group's chain has no incoming blend: something plays
        // beneath the pair.
        ASSERT_NE(Play(auHashes[1]), nullptr);
        // The case's weight sits on the first controller and the second keeps 1.0. The checks
        // below expect that weight as the second clip's share.
        Tolva_AnimationController_Animation* const pxFirst = Play(auHashes[0], rxCase.fWeight);
        Tolva_AnimationController_Animation* const pxSecond = Play(auHashes[1]);
        ASSERT_TRUE(pxFirst && pxSecond);
        Tolva_Animation_Layer_HandlerTestAccess::SetPlaying(*m_pxHandler, m_pxAnimation.get(), 0, pxFirst->GetID(), pxSecond->GetID());
        Manager xManager;
        // The offset needs only the handler and its playing controllers, so the manager is neither
        // started nor put into a state.
        xManager.SetOwnerHandler(m_pxHandler.get());
        Tolva_Vector_3 xPosition;
        Tolva_Quat xRotation;
        ASSERT_TRUE(xManager.CalculateMovementOffset(0.5f, &xPosition, &xRotation));
        // The clips stand at x = 2 and x = 4: weight 0.5 gives 3, 0.3 gives 2.6 and 0.7 gives 3.4.
        EXPECT_NEAR(xPosition.x, 2.0f * (1.0f - rxCase.fWeight) + 4.0f * rxCase.fWeight, 1e-3f);
        ExpectSameRotation(xRotation, rxCase.xExpected, "rotation");
        EXPECT_NEAR(xRotation.Magnitude(), 1.0f, 1e-4f);
    }
    // A missing second controller leaves no view at all.
    Tolva_Animation_Layer_HandlerTestAccess::SetPlaying(*m_pxHandler, m_pxAnimation.get(), 0, 1u, 0xDEADu);
    Manager xManager;
    xManager.SetOwnerHandler(m_pxHandler.get());
    // Filled with nines so that the zero below proves that the failing call wrote to it. The
    // rotation output may be null.
    Tolva_Vector_3 xPosition(9.0f, 9.0f, 9.0f);
    EXPECT_FALSE(xManager.CalculateMovementOffset(&xPosition, nullptr));
    EXPECT_EQ(xPosition.x, 0.0f);
}

// ---------------------------------------------------------------------------
// Teleports and the owner.
TEST_F(Tolva_Animation_Layer_SequenceMovementTest, ATeleportElsewhereRestartsFromThereAndOneToTheStartChangesNothing)
{
    unsigned int const uClip = Clip("SeqMoveTeleport", {{0.0f, {0.0f, 0.0f, 0.0f}}, {0.25f, {0.0f, 0.0f, 4.0f}}});
    Tolva_AnimationController_Animation* const pxController = Play(uClip);
    ASSERT_NE(pxController, nullptr);
    Tolva_Animation_Layer_HandlerTestAccess::SetPlaying(*m_pxHandler, m_pxAnimation.get(), pxController->GetID());
    m_xOwner.m_xPosition = Tolva_Vector_3(1.0f, 0.0f, 1.0f);
    // Not zero, so that the cleared velocities after the teleport can be told from ones that were
    // never set.
    m_xOwner.m_xVelocity = Tolva_Vector_3(0.5f, 0.0f, 0.0f);
    Manager xManager;
    Begin(xManager, Interpolate(1, 2, 2, 2, 0, 1.5f));
    ASSERT_TRUE(xManager.GetPositionInterpolation() && xManager.GetOrientationInterpolation());
    EXPECT_TRUE(xManager.IsOrientationSetDirectly());
    EXPECT_FLOAT_EQ(xManager.GetOrientationInterpolation()->GetPreferredAxis().y, -1.0f);
    ExpectSameRotation(xManager.GetOrientationInterpolation()->GetTarget(), TurnY(0.25f), "target turned by the whole clip");
    ExpectNear(xManager.GetInitialVelocity(), m_xOwner.m_xVelocity, 1e-6f, "the owner's velocity");
    // Two frames carry the manager away from its start; otherwise the next check could not tell a
    // skipped teleport from one that was carried out.
    Frame(xManager, pxController, 0.1f);
    Frame(xManager, pxController, 0.2f);

    Tolva_Vector_3 const xMoved = xManager.GetCurrentPosition();
    // The comparison is with the state's initial place, not the current one: the manager has
    // already moved on, yet this call does not pull it back.
    xManager.TeleportTo(xManager.GetInitialPosition(), xManager.GetInitialOrientation().GetMatrix());
    ExpectNear(xManager.GetCurrentPosition(), xMoved, 0.0f, "a teleport to the start is none");

    Tolva_Vector_3 const xThere(-20.0f, 1.0f, 7.0f);
    Tolva_Quat const xThereFacing = TurnY(-0.25f);
    xManager.TeleportTo(xThere, xThereFacing.GetMatrix());
    ExpectNear(xManager.GetInitialPosition(), xThere, 1e-6f, "initial");
    ExpectNear(xManager.GetPreviousPosition(), xThere, 1e-6f, "previous");
    ExpectNear(xManager.GetCurrentVelocity(), Tolva_Vector_3(0.0f, 0.0f, 0.0f), 0.0f, "velocity");
    ExpectNear(xManager.GetInitialVelocity(), Tolva_Vector_3(0.0f, 0.0f, 0.0f), 0.0f, "initial velocity");
    ExpectSameRotation(xManager.GetCurrentOrientation(), xThereFacing, "facing");
    EXPECT_FLOAT_EQ(xManager.GetPositionInterpolation()->GetDuration(), 1.5f) << "durations are kept";
    EXPECT_FLOAT_EQ(xManager.GetOrientationInterpolation()->GetDuration(), 1.5f);
    // The new facing sends the clip's z to -x, so the target is (-24, 1, 7). The whole 4 units
    // count again, although a fifth of the clip has played.
    ExpectNear(xManager.GetPositionInterpolation()->GetTarget(), xThere + xThereFacing.Rotate(Tolva_Vector_3(0.0f, 0.0f, 4.0f)), 2e-3f,
               "new target");
    // The turns cancel, -0.25 + 0.25, so the new target faces straight ahead.
    ExpectSameRotation(xManager.GetOrientationInterpolation()->GetTarget(), xThereFacing * TurnY(0.25f), "new facing target");
}

// The owner reaches the manager through the handler, so owner, handler and manager are linked
// before Begin. Only owner and manager are compared, so it does not matter that the clip time here
// moves twice as fast as the game clock.
TEST_F(Tolva_Animation_Layer_SequenceMovementTest, TheOwnerReportsTheSequencePlaceWhileTheSequenceSetsIt)
{
    unsigned int const uClip = Clip("SeqMoveOwner", {{0.0f, {0.0f, 0.0f, 0.0f}}, {0.25f, {0.0f, 0.0f, 4.0f}}});
    Tolva_AnimationController_Animation* const pxController = Play(uClip);
    ASSERT_NE(pxController, nullptr);
    Tolva_Animation_Layer_HandlerTestAccess::SetPlaying(*m_pxHandler, m_pxAnimation.get(), pxController->GetID());
    PlainOwner xOwner;
    xOwner.SetLayerHandler(m_pxHandler.get());
    m_pxHandler->GetFullBodyData().SetOwner(&xOwner);
    // A copy, because the owner's answers change as soon as the sequence sets its place.
    Tolva_Vector_3 const xOwnPlace = xOwner.GetCurrentPosition();
    auto* const pxManager = new Manager();
    m_pxHandler->SetSequenceManager(pxManager);
    Begin(*pxManager, Interpolate(1, 2, 2, 2, 0, 0.0f));
    for (unsigned int u = 1; u <= 5; ++u)
    {
        Frame(*pxManager, pxController, 0.1f * static_cast<float>(u));
        ExpectNear(xOwner.GetCurrentPosition(), pxManager->GetCurrentPosition(), 0.0f, "position");
        Tolva_Vector_3 xVelocity;
        xOwner.GetCurrentVelocity(xVelocity);
        ExpectNear(xVelocity, pxManager->GetCurrentVelocity(), 0.0f, "velocity");
        ExpectSameRotation(Tolva_Quat(xOwner.GetCurrentOrientation()), pxManager->GetCurrentOrientation(), "orientation");
    }
    // The comparisons above would also hold if neither side had moved, so this proves there was
    // movement.
    EXPECT_GT((xOwner.GetCurrentPosition() - xOwnPlace).Magnitude(), 0.1f) << "the sequence has moved it";
    Manager::ExitState(pxManager);
    ExpectNear(xOwner.GetCurrentPosition(), xOwnPlace, 0.0f, "its own place again");
    // The links are undone by hand because xOwner is a local and the handler outlives it; the
    // fixture's own owner goes back in its place.
    m_pxHandler->SetSequenceManager(nullptr);
    m_pxHandler->GetFullBodyData().SetOwner(&m_xOwner);
    xOwner.SetLayerHandler(nullptr);
}

// Entering a state must work without an owner to read from: position and facing then fall back to
// zero and identity.
TEST_F(Tolva_Animation_Layer_SequenceMovementTest, WithoutAnOwnerTheStateStartsAtTheOriginFacingAhead)
{
    // SetUp has already given the handler an owner, so it has to be taken away before Begin reads
    // the start.
    m_pxHandler->GetFullBodyData().SetOwner(nullptr);
    Manager xManager;
    Begin(xManager, Interpolate(1, 2, 0, 0, 0, 0.5f));
    ExpectNear(xManager.GetInitialPosition(), Tolva_Vector_3(0.0f, 0.0f, 0.0f), 0.0f, "origin");
    ExpectSameRotation(xManager.GetInitialOrientation(), Tolva_Quat(), "identity");
    // No clip: no root motion to read; the interpolation still runs over
    // its own duration.
    Tolva_Vector_3 xVelocity(9.0f, 9.0f, 9.0f);
    // The call reports failure and still clears its output, which the nines make visible.
    EXPECT_FALSE(xManager.CalculateVelocity(xVelocity));
    EXPECT_EQ(xVelocity.x, 0.0f);
    EXPECT_FLOAT_EQ(xManager.GetPositionInterpolation()->GetDuration(), 0.5f);
}
} // namespace tolva_animation_layer_sequencemovement_test
