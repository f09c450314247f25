// The aiming cameras: the handler builds them from their "Player"
// blueprints; set choice, shoulder mirroring, blending, the emerged focus
// and the pitch limits.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Project/Tamber4/Game/Independent/Camera/ZT_ADS_Camera.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

namespace ZT_ADS_Camera_Test
{
constexpr unsigned int kuActor = 5002;
// Ties each blueprint name to its camera type while compiling, so renaming one side alone breaks
// the build rather than leaving a camera without its values.
static_assert(Tolva_GetHashID("ADSCamera") == ZT_Camera::GetBlueprintHash(CAMERA_ADS_0));
static_assert(Tolva_GetHashID("PanzerfaustADSCamera") == ZT_Camera::GetBlueprintHash(CAMERA_ADS_1));
static_assert(Tolva_GetHashID("ThrowCamera") == ZT_Camera::GetBlueprintHash(CAMERA_ADS_2));

// Gives the same answers for whichever actor is asked about, so tests set the fields directly
// between updates.
struct Neighbours : ZT_Camera_Neighbours
{
    ActorState GetActorState(ZT_ClientEntity_Actor const&) override { return m_xState; }
    bool GetEmergedPosition(ZT_ClientEntity_Actor const&, Tolva_Vector_3& rxOut) override
    {
        // The position is written even when the answer is false, so the return value alone says
        // whether it may be used.
        rxOut = m_xEmerged;
        return m_bHasEmerged;
    }
    ActorState m_xState;
    bool m_bHasEmerged = false;
    Tolva_Vector_3 m_xEmerged;
};

void AddFloat(Tolva_Blueprint& rxBP, unsigned int uHash, float f)
{
    Tolva_Value xValue;
    xValue.SetValue(f);
    rxBP.AddParameter(uHash, xValue);
}

void AddBool(Tolva_Blueprint& rxBP, unsigned int uHash, bool b)
{
    Tolva_Value xValue;
    xValue.SetValue(b);
    rxBP.AddParameter(uHash, xValue);
}

// A fixed set whose offset x is fX (-fX on the left) at height fY.
void AddSet(Tolva_Blueprint& rxBP, char const* szSet, float fX, float fY)
{
    // Parameter names are hashed piece by piece: the set name, then ".Offset", then ".X" stands
    // for a path such as Crouch.Offset.X. A changed piece gives another hash and the camera would
    // not find the value.
    unsigned int const uPrefix = Tolva_GetHashID(szSet);
    // Turning the graph off makes the plain X and Y values below count.
    AddBool(rxBP, Tolva_ConcatenateHashID(uPrefix, ".Offset.UseGraph"), false);
    unsigned int const uOffset = Tolva_ConcatenateHashID(uPrefix, ".Offset");
    AddFloat(rxBP, Tolva_ConcatenateHashID(uOffset, ".X"), fX);
    AddFloat(rxBP, Tolva_ConcatenateHashID(uOffset, ".Y"), fY);
    // The left shoulder has parameters of its own rather than a computed mirror; here they negate
    // X and keep Y.
    unsigned int const uLeft = Tolva_ConcatenateHashID(uPrefix, ".Offset.Left");
    AddFloat(rxBP, Tolva_ConcatenateHashID(uLeft, ".X"), -fX);
    AddFloat(rxBP, Tolva_ConcatenateHashID(uLeft, ".Y"), fY);
}

// Adds the blueprint system, one actor and the fake neighbours to a local server with physics. A
// test must call Build before Camera, since the handler does not exist until then.
class ZT_ADSCamera : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        Tolva_Blueprint_System::Initialise();
        ZT_Camera_Neighbours::Install(&m_xNeighbours);
        m_pxActor = std::make_unique<ZT_ClientEntity_Actor>(ZT_ClientEntity_Actor::kusClassID, kuActor);
        m_pxActor->TeleportTo(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
        // A fixed step of 0.1 seconds makes the blend amounts below easy to work out by hand.
        Tolva_TimersTestAccess::SetFrameTime(0.1f);
    }
    void TearDown() override
    {
        // The handler goes before the actor it follows, and the base class is torn down last
        // because the actor was created on top of it.
        m_pxHandler.reset();
        // Guards against a SetUp that ended before the actor was made; a living actor needs its
        // shutdown call before it is destroyed.
        if (m_pxActor)
            m_pxActor->PreDestructionShutdown();
        m_pxActor.reset();
        ZT_Camera_Neighbours::Install(nullptr);
        Tolva_Blueprint_System::Shutdown();
        Tolva_Timers::Test_Reset();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    // The three aiming cameras' blueprints (the second and third with
    // their own over-ledge rate), then a handler that reads them.
    void Build(bool bProneLimits)
    {
        // The order matters: create the type, size its table, insert all three blueprints, link
        // them, and only then construct the handler that reads them.
        Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(ZT_Camera::kuBlueprintType);
        pxType->GetBlueprints().AllocateBuckets(4);
        for (unsigned int u = CAMERA_ADS_0; u <= CAMERA_ADS_2; ++u)
        {
            unsigned int const uHash = ZT_Camera::GetBlueprintHash(static_cast<Camera_Type>(u));
            auto* const pxBP = new Tolva_Blueprint();
            pxBP->SetHashIDs(uHash, 0);
            // Gives the three cameras the rates 5, 6 and 7, so a camera that read another one's
            // blueprint would be noticed.
            AddFloat(*pxBP, ZT_ADS_Camera::kuOverLedgeBlendRateName, 5.0f + static_cast<float>(u - CAMERA_ADS_0));
            if (bProneLimits)
            {
                // Blueprint limits are in degrees; the camera keeps them in radians.
                AddFloat(*pxBP, Tolva_GetHashID("PitchLimit.Prone.Min"), -15.0f);
                AddFloat(*pxBP, Tolva_GetHashID("PitchLimit.Prone.Max"), 15.0f);
            }
            // Each set has a different X, so an offset read back later reveals which set it came
            // from. Sets left out here have to inherit.
            AddSet(*pxBP, "Crouch", 1.0f, -1.0f);
            AddSet(*pxBP, "Standing", 2.0f, -2.0f);
            AddSet(*pxBP, "Prone", 3.0f, -0.5f);
            AddSet(*pxBP, "EmergeLeft", 4.0f, -1.0f);
            AddSet(*pxBP, "CrouchOverCover", 6.0f, -1.5f);
            pxType->GetBlueprints().Insert(uHash, pxBP);
        }
        Tolva_Blueprint_System::EstablishAllLinkage(ZT_Camera::kuBlueprintType);
        m_pxHandler = std::make_unique<ZT_Camera_Handler>();
        // The handler finds its actor through this guid, which is therefore set before Reset.
        m_pxHandler->SetOwnerGuid(kuActor);
        m_pxHandler->Reset();
    }
    // The cast is unchecked, so pass one of the three aiming camera types and nothing else.
    ZT_ADS_Camera& Camera(Camera_Type eType) { return static_cast<ZT_ADS_Camera&>(m_pxHandler->GetCamera(eType)); }

    Neighbours m_xNeighbours;
    std::unique_ptr<ZT_ClientEntity_Actor> m_pxActor;
    std::unique_ptr<ZT_Camera_Handler> m_pxHandler;
};

TEST_F(ZT_ADSCamera, HandlerBuildsTheThreeFromBlueprintsWithParents)
{
    Build(false);
    for (unsigned int u = CAMERA_ADS_0; u <= CAMERA_ADS_2; ++u)
    {
        ZT_ADS_Camera& rxCamera = Camera(static_cast<Camera_Type>(u));
        EXPECT_EQ(static_cast<Camera_Type>(u), rxCamera.GetType());
        EXPECT_EQ(5.0f + static_cast<float>(u - CAMERA_ADS_0), rxCamera.GetOverLedgeBlendRate());
        // Build(false) writes no pitch limits, so these are the defaults: a full half turn either
        // way in general and 15 degrees when prone.
        EXPECT_NEAR(-3.1415927f, rxCamera.GetPitchMin(), 1e-5f);
        EXPECT_NEAR(3.1415927f, rxCamera.GetPitchMax(), 1e-5f);
        EXPECT_NEAR(-15.0f * 0.017453292f, rxCamera.GetPronePitchMin(), 1e-6f);
        // Children without values of their own take their parent's.
        EXPECT_EQ(1.0f, rxCamera.GetSet(ZT_ADS_Camera::SET_CROUCH_MOVING).m_xOffset.x);
        // Emerging right falls back to Crouch and its 1, whereas EmergeLeft has its own 4.
        // Likewise the incapacitated set takes 3 from Prone and standing over cover takes 2 from
        // Standing.
        EXPECT_EQ(1.0f, rxCamera.GetSet(ZT_ADS_Camera::SET_EMERGE_RIGHT).m_xOffset.x);
        EXPECT_EQ(3.0f, rxCamera.GetSet(ZT_ADS_Camera::SET_INCAPACITATED).m_xOffset.x);
        EXPECT_EQ(2.0f, rxCamera.GetSet(ZT_ADS_Camera::SET_STAND_OVER_COVER).m_xOffset.x);
        EXPECT_EQ(4.0f, rxCamera.GetSet(ZT_ADS_Camera::SET_EMERGE_LEFT).m_xOffset.x);
    }
    // A fresh camera's limits are all pi until a blueprint gives them.
    ZT_ADS_Camera const xFresh;
    EXPECT_EQ(CAMERA_ADS_0, xFresh.GetType());
    // Before a blueprint is read even the minimum is plus pi; the loaded cameras above have minus
    // pi.
    EXPECT_NEAR(3.1415927f, xFresh.GetPitchMin(), 1e-6f);
    EXPECT_EQ(0.0f, xFresh.GetEmergeBlend());
}

TEST_F(ZT_ADSCamera, SetChoiceMirroringAndBlending)
{
    Build(false);
    ZT_ADS_Camera& rxCamera = Camera(CAMERA_ADS_0);
    ASSERT_TRUE(rxCamera.BeginUsingWithActor(*m_pxActor));
    ZT_Camera_Neighbours::ActorState& rxState = m_xNeighbours.m_xState;
    struct Case
    {
        char const* szName;
        unsigned int uStance, uSpeed, uCoverFlags;
        bool bEmergeAllowed, bOverLedge;
        ZT_ADS_Camera::Set eExpected;
    };
    // The rows fix the priority: an allowed emerge beats aiming over a ledge, the ledge beats the
    // stance, and speed matters between the two crouched sets. Stance 0 is crouched, 1 prone and 2
    // standing.
    Case const axCases[] = {
        {"standing", 2, 0, 0, false, false, ZT_ADS_Camera::SET_STANDING},
        {"crouched still", 0, 0, 0, false, false, ZT_ADS_Camera::SET_CROUCH},
        {"crouched moving", 0, 1, 0, false, false, ZT_ADS_Camera::SET_CROUCH_MOVING},
        {"prone", 1, 0, 0, false, false, ZT_ADS_Camera::SET_PRONE},
        {"standing over a ledge", 2, 0, 0, false, true, ZT_ADS_Camera::SET_CROUCH_OVER_COVER},
        {"prone over a ledge", 1, 0, 0, false, true, ZT_ADS_Camera::SET_CROUCH_OVER_COVER},
        {"left emerge allowed", 0, 0, ZT_ADS_Camera::kuCoverEmergeLeft, true, true, ZT_ADS_Camera::SET_EMERGE_LEFT},
        {"left emerge not allowed", 0, 0, ZT_ADS_Camera::kuCoverEmergeLeft, false, false, ZT_ADS_Camera::SET_CROUCH},
        {"both emerge bits: left wins", 0, 0, ZT_ADS_Camera::kuCoverEmergeLeft | ZT_ADS_Camera::kuCoverEmergeRight,
         true, false, ZT_ADS_Camera::SET_EMERGE_LEFT},
        {"right emerge", 2, 0, ZT_ADS_Camera::kuCoverEmergeRight, true, false, ZT_ADS_Camera::SET_EMERGE_RIGHT},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_pxActor->SetStance(rxCase.uStance);
        m_pxActor->SetMovementSpeed(rxCase.uSpeed);
        rxState.uCoverMovementFlags = rxCase.uCoverFlags;
        rxState.bEmergeMoveAllowed = rxCase.bEmergeAllowed;
        rxState.bAimingOverLedge = rxCase.bOverLedge;
        // Choosing a set depends on the current state alone, so the rows can share one camera
        // without a reset between them.
        rxCamera.UpdateOffsetPositions(*m_pxActor);
        EXPECT_EQ(rxCase.eExpected, rxCamera.GetLastSet());
    }

    // Just begun: the set's values at once; the shoulder swap mirrors them,
    // except while emerging.
    rxState = ZT_Camera_Neighbours::ActorState();
    m_pxActor->SetStance(2);
    m_pxActor->SetMovementSpeed(0);
    m_pxHandler->m_bShoulderSwap = true;
    // While this mark is set an update jumps straight to the target instead of blending, which
    // allows the exact comparisons below.
    rxCamera.SetJustBegun(true);
    rxCamera.UpdateOffsetPositions(*m_pxActor);
    // Standing has X = 2, and the swap selects its left value, -2.
    EXPECT_EQ(-2.0f, rxCamera.GetCameraOffset().x);
    rxState.uCoverMovementFlags = ZT_ADS_Camera::kuCoverEmergeLeft;
    rxState.bEmergeMoveAllowed = true;
    rxCamera.UpdateOffsetPositions(*m_pxActor);
    // The swap is still on, yet the emerge set keeps its +4: its side comes from the cover, not
    // from the shoulder.
    EXPECT_EQ(4.0f, rxCamera.GetCameraOffset().x);

    // Later frames move by rate x step: 5 x 0.1 = half way; over a ledge
    // at the over-ledge rate (5 here too; 6 for the second camera), capped at 1.
    rxState = ZT_Camera_Neighbours::ActorState();
    m_pxHandler->m_bShoulderSwap = false;
    rxCamera.SetJustBegun(false);
    rxCamera.UpdateOffsetPositions(*m_pxActor);
    // The offset starts at 4 from the emerge check and the target is Standing's 2, so half way is
    // 3.
    EXPECT_NEAR(3.0f, rxCamera.GetCameraOffset().x, 1e-5f);
    // With a whole second per frame, 5 x 1 would overshoot five times over; the cap at 1 lands the
    // offset exactly on CrouchOverCover's 6.
    Tolva_TimersTestAccess::SetFrameTime(1.0f);
    rxState.bAimingOverLedge = true;
    rxCamera.UpdateOffsetPositions(*m_pxActor);
    EXPECT_NEAR(6.0f, rxCamera.GetCameraOffset().x, 1e-5f);
    // Paused game time: nothing moves.
    Tolva_Timers::SetGameTimeScale(0.0f);
    // The target changes back to Standing's 2, so an offset that remains at 6 shows that the blend
    // follows scaled game time.
    rxState.bAimingOverLedge = false;
    rxCamera.UpdateOffsetPositions(*m_pxActor);
    EXPECT_NEAR(6.0f, rxCamera.GetCameraOffset().x, 1e-5f);
}

TEST_F(ZT_ADSCamera, EmergedFocusSlidesOverAQuarterSecond)
{
    Build(false);
    ZT_ADS_Camera& rxCamera = Camera(CAMERA_ADS_0);
    m_xNeighbours.m_bHasEmerged = true;
    m_xNeighbours.m_xEmerged = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    // A position but neither emerged nor emerging: the blend starts at 0.
    ASSERT_TRUE(rxCamera.BeginUsingWithActor(*m_pxActor));
    EXPECT_EQ(0.0f, rxCamera.GetEmergeBlend());
    m_xNeighbours.m_xState.uCoverMovementFlags = ZT_ADS_Camera::kuCoverEmerged;
    ASSERT_TRUE(rxCamera.BeginUsingWithActor(*m_pxActor));
    // Beginning while already emerged starts fully blended, so the focus does not slide in from
    // the cover position.
    EXPECT_EQ(1.0f, rxCamera.GetEmergeBlend());
    Tolva_Vector_3 xFocus;
    rxCamera.GetFocusedPosition(*m_pxActor, xFocus);
    // The actor stands at the origin, so the focus X equals the blend times the emerged X of 1.
    EXPECT_NEAR(1.0f, xFocus.x, 1e-6f);

    // Back in cover: 4 per second of game time, so 0.1 s takes 0.4.
    m_xNeighbours.m_xState.uCoverMovementFlags = 0;
    // The neighbours still supply the old emerged position, so the focus slides back along the
    // same line: 1 - 0.4 = 0.6.
    rxCamera.UpdateCameraPositions(*m_pxActor);
    EXPECT_NEAR(0.6f, rxCamera.GetEmergeBlend(), 1e-6f);
    rxCamera.GetFocusedPosition(*m_pxActor, xFocus);
    EXPECT_NEAR(0.6f, xFocus.x, 1e-6f);
    // Two more steps go from 0.6 to 0.2 and then below zero, where the blend is held at exactly 0.
    rxCamera.UpdateCameraPositions(*m_pxActor);
    rxCamera.UpdateCameraPositions(*m_pxActor);
    EXPECT_EQ(0.0f, rxCamera.GetEmergeBlend());
    // Emerging again rises toward the new position; a reset clears it.
    m_xNeighbours.m_xState.bEmergingFromCover = true;
    // Moving the emerged position to another axis shows that the camera takes up the new one
    // instead of keeping the first.
    m_xNeighbours.m_xEmerged = Tolva_Vector_3(0.0f, 0.0f, 2.0f);
    rxCamera.UpdateCameraPositions(*m_pxActor);
    EXPECT_NEAR(0.4f, rxCamera.GetEmergeBlend(), 1e-6f);
    EXPECT_EQ(Tolva_Vector_3(0.0f, 0.0f, 2.0f), rxCamera.GetEmergedPosition());
    rxCamera.Reset();
    EXPECT_EQ(0.0f, rxCamera.GetEmergeBlend());
    EXPECT_FALSE(rxCamera.IsEmergeLeftActive());
}

TEST_F(ZT_ADSCamera, PronePitchLimitsHoldExceptWhileBlending)
{
    Build(true);
    ZT_ADS_Camera& rxCamera = Camera(CAMERA_ADS_0);
    // 15 degrees in radians, about 0.262; its sine, about 0.259, is the largest vertical part a
    // clamped unit direction may have.
    float const fLimit = 15.0f * 0.017453292f;
    // Looking 45 degrees up (-y is up) and 45 down, half a turn of heading.
    Tolva_Vector_3 const xUp(0.0f, -0.70710677f, 0.70710677f);
    Tolva_Vector_3 const xDown(0.0f, 0.70710677f, -0.70710677f);
    struct Case
    {
        char const* szName;
        unsigned int uStance;
        Tolva_Vector_3 xDirection;
        float fExpectedY;
    };
    // The direction's y is the negative sine of the pitch, so looking up is limited at -0.259 and
    // looking down at +0.259. A level view lies inside the range and must come through unchanged.
    Case const axCases[] = {
        {"standing: the full circle never clamps", 2, xUp, xUp.y},
        {"prone looking up", 1, xUp, -std::sin(fLimit)},
        {"prone looking down", 1, xDown, std::sin(fLimit)},
        {"prone level", 1, Tolva_Vector_3(1.0f, 0.0f, 0.0f), 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_pxActor->SetStance(rxCase.uStance);
        // Set anew for each row, because the update writes the clamped direction back and the next
        // row would otherwise start from it.
        rxCamera.SetDirection(rxCase.xDirection);
        rxCamera.UpdateCameraOrientation();
        EXPECT_NEAR(rxCase.fExpectedY, rxCamera.GetDirection().y, 1e-5f);
        // Clamping y from 0.707 to 0.259 must lengthen the horizontal part from 0.707 to about
        // 0.966, or the direction would no longer have length 1.
        EXPECT_NEAR(1.0f, rxCamera.GetDirection().Magnitude(), 1e-5f);
        // The heading is kept.
        EXPECT_GE(rxCamera.GetDirection().z * rxCase.xDirection.z + rxCamera.GetDirection().x * rxCase.xDirection.x,
                  0.0f);
    }
    // While the handler blends into the camera the clamp waits.
    m_pxActor->SetStance(1);
    // Stance 1 would clamp this view, as the second row showed, so the blend is the one thing that
    // can hold the clamp back.
    m_pxHandler->BlendToCameraType(CAMERA_ADS_0, false);
    // Without a running blend the last check would be testing the ordinary clamp, so the test
    // stops here if none has started.
    ASSERT_TRUE(m_pxHandler->IsBlending());
    rxCamera.SetDirection(xUp);
    rxCamera.UpdateCameraOrientation();
    EXPECT_NEAR(xUp.y, rxCamera.GetDirection().y, 1e-6f);
}
} // namespace ZT_ADS_Camera_Test
