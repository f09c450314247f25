// The first-person, traversal, turret, static and death cameras, and the
// handler's spectating, shakes and console commands.
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <vector>

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_ClientEntity_ViewPoint.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tagging_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Shakes/Tolva_Shake_System.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_ItemPercept.h"

namespace ZT_Gameplay_Cameras_Test
{
// Drives a real camera handler, actor and viewpoints frame by frame while everything around them
// answers from settable fakes. The fixture installs Neighbours as the game's answers,
// ObstacleSweep as the near-clip sweep and SeeVisible as the line of sight; a test sets those,
// calls Update on the handler and reads the chosen camera's state. Time moves only as a test sets
// it: cameras run on the frame time, the shake timing on the server's absolute time. The installed
// hooks are global, so SetUp resets the fake state and TearDown takes the hooks out again. The
// last two tests need no fixture: they use the default neighbours with the engine's shake system.
constexpr unsigned int kuActor = 5001;
// Guid of the second actor. It is the killer in the death tests and the spectated player in the
// spectating ones, and stands above the viewpoint guids, so target lists put viewpoints in front
// of it.
constexpr unsigned int kuKiller = 5002;

// Stands in for the game's answers to the cameras. A test writes the public fields between frames
// and the next Update sees the new values, while requests and shakes are recorded so that a test
// can compare the whole sequence.
struct Neighbours : ZT_Camera_Neighbours
{
    // The handler picks its camera from this answer, so setting m_uRequested and running one
    // Update is how the tests bring a camera in.
    unsigned int GetRequestedCameraType(ZT_ClientEntity_Actor const&) override { return m_uRequested; }
    void RequestCameraType(ZT_ClientEntity_Actor&, unsigned int uType) override { m_auRequests.push_back(uType); }
    ActorState GetActorState(ZT_ClientEntity_Actor const&) override { return m_xState; }
    // The position is written even when the answer is false, so a test can hold a position ready
    // and switch its use with m_bHasEmerge alone.
    bool GetEmergedPosition(ZT_ClientEntity_Actor const&, Tolva_Vector_3& rxOut) override
    {
        rxOut = m_xEmerge;
        return m_bHasEmerge;
    }
    float GetHeldItemZoom(ZT_ClientEntity_Actor const&) override { return m_fZoom; }
    bool IsCutsceneControllingCamera() override { return m_bCutscene; }
    bool IsRagdollAhead(Tolva_Vector_3 const&, Tolva_Vector_3 const&, float, unsigned int) override { return m_bRagdoll; }
    bool ShowsPlayersKiller() override { return m_bShowKiller; }
    bool AllowsSpectatorCamera() override { return m_bSpectatorCamera; }
    bool IsCoopGame() override { return false; }
    // Claims a blueprint for any shake, so the handler's shake rules can be tested without
    // blueprint data.
    bool HasShakeBlueprint(unsigned int) override { return true; }
    // The handle is the count of shakes started so far: 1 for the first, 2 for the second. It is
    // therefore never negative, which matters because the tests read a negative id as no shake
    // running.
    int StartShake(unsigned int uShake, unsigned int) override
    {
        m_auStarted.push_back(uShake);
        return static_cast<int>(m_auStarted.size());
    }
    void StopShake(int iShake) override { m_aiStopped.push_back(iShake); }
    bool IsShakeStateFlagSet(ZT_ClientEntity_Actor const&) override { return m_bShakeFlag; }

    unsigned int m_uRequested = 0;
    std::vector<unsigned int> m_auRequests;
    ActorState m_xState;
    Tolva_Vector_3 m_xEmerge;
    bool m_bHasEmerge = false;
    // In degrees; the first-person test expects the camera's field of view to be this value turned
    // into radians.
    float m_fZoom = 45.0f;
    bool m_bCutscene = false;
    bool m_bRagdoll = false;
    bool m_bShowKiller = false;
    bool m_bSpectatorCamera = false;
    bool m_bShakeFlag = false;
    std::vector<unsigned int> m_auStarted;
    std::vector<int> m_aiStopped;
};

// Near-clip sweeps: an obstacle this far ahead (none below 0); the box
// half-sizes asked are kept.
float g_fObstacle = -1.0f;
// One entry per sweep in call order, so a test learns both how many sweeps ran and how wide each
// was. Clear it before the frame under test.
std::vector<float> g_afHalfSizes;
float ObstacleSweep(ZT_FirstPerson_Camera::NearClipSweep const& rxSweep)
{
    g_afHalfSizes.push_back(rxSweep.xHalf.x);
    float const fLength = rxSweep.xMove.Magnitude();
    // Never reports more than the length asked for: with an obstacle at 2 m a 3 m sweep gives 2,
    // while an obstacle at 5 m would give 3, the same as a clear path.
    return g_fObstacle < 0.0f ? fLength : std::fmin(g_fObstacle, fLength);
}

// The line of sight reaches this actor (0: nothing is hit).
unsigned int g_uVisible = 0;
// Ignores where the query starts and points: while g_uVisible is set each query hits that actor at
// nine tenths of its reach, so a 10 m query reports 9 m. Visibility is thus a test's choice and
// not a matter of geometry.
bool SeeVisible(Tolva_LOS_InputData const* pxQuery, Tolva_LOS_OutputData* pxOut)
{
    if (!g_uVisible)
        return false;
    pxOut->uHitGuid = g_uVisible;
    pxOut->fHitDistance = pxQuery->fReach * 0.9f;
    return true;
}
bool SeeNothing(Tolva_LOS_InputData const*, Tolva_LOS_OutputData*) { return false; }

std::wstring g_xOutput;
void Collect(wchar_t const* wszText) { g_xOutput += wszText; }
// Runs one console line and returns only what that line printed, since the buffer is emptied
// first. A line the console does not accept fails the test here, with its text in the message; an
// empty result therefore means accepted but silent.
std::wstring RunLine(wchar_t const* wszLine)
{
    g_xOutput.clear();
    bool bResult = false;
    Tolva_CommandConsole::Execute(wszLine, &bResult, &Collect, uTOLVA_CONSOLE_CLASS_DEVELOPMENT);
    EXPECT_TRUE(bResult) << wszLine;
    return g_xOutput;
}

// Gives each test a living actor at the origin and a handler that owns it. Tests add viewpoints or
// a second actor through the members below, which TearDown then releases in the right order.
class ZT_GameplayCameras : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        Tolva_Blueprint_System::Initialise();
        // The fakes go in before the actor and the handler are made, so neither meets the default
        // neighbours.
        ZT_Camera_Neighbours::Install(&m_xNeighbours);
        ZT_FirstPerson_Camera::SetNearClipSweep(&ObstacleSweep);
        g_fObstacle = -1.0f;
        g_afHalfSizes.clear();
        g_uVisible = 0;
        // The line-of-sight functions are static and shared with other tests, so the previous set
        // is kept here and put back in TearDown.
        m_xSavedLOS = Tolva_LOS::s_xPopulations;
        Tolva_LOS::s_xPopulations.pfnEnvironment = &SeeNothing;
        Tolva_LOS::s_xPopulations.pfnInstances = &SeeNothing;
        // Only the entity population can answer; environment and instances report nothing, so a
        // hit always comes from g_uVisible.
        Tolva_LOS::s_xPopulations.pfnEntities = &SeeVisible;
        m_pxActor = MakeActor(kuActor, Tolva_Vector_3(), 100.0f);
        m_pxHandler = std::make_unique<ZT_Camera_Handler>();
        // The owner is set before Reset so that the reset handler starts out with this actor as
        // its own.
        m_pxHandler->SetOwnerGuid(kuActor);
        m_pxHandler->Reset();
        // Ten updates make one second. The frame counts in the death and spectating tests are
        // worked out from this, so changing it shifts all of them.
        Tolva_TimersTestAccess::SetFrameTime(0.1f);
    }
    void TearDown() override
    {
        // The handler goes first, while the actors and viewpoints it may be focused on still
        // exist.
        m_pxHandler.reset();
        m_axViewPoints.clear();
        // Both actors are shut down before either is destroyed. The killer exists only in some
        // tests, hence the check.
        for (std::unique_ptr<ZT_ClientEntity_Actor>* ppxActor : {&m_pxActor, &m_pxKiller})
            if (*ppxActor)
                (*ppxActor)->PreDestructionShutdown();
        m_pxActor.reset();
        m_pxKiller.reset();
        Tolva_LOS::s_xPopulations = m_xSavedLOS;
        ZT_FirstPerson_Camera::Test_Reset();
        // The installed pointer refers to a member of this fixture, so it must be withdrawn before
        // the fixture object goes away.
        ZT_Camera_Neighbours::Install(nullptr);
        Tolva_Blueprint_System::Shutdown();
        Tolva_Timers::Test_Reset();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    // Builds an actor that is placed and has its health set; a health of 0 gives one that is
    // already dead. The caller owns the result and must call PreDestructionShutdown before
    // destroying it, as TearDown does for the two members.
    static std::unique_ptr<ZT_ClientEntity_Actor> MakeActor(unsigned int uGuid, Tolva_Vector_3 const& rxAt, float fHealth)
    {
        auto pxActor = std::make_unique<ZT_ClientEntity_Actor>(ZT_ClientEntity_Actor::kusClassID, uGuid);
        pxActor->TeleportTo(rxAt, Tolva_Matrix_3x3());
        pxActor->InitialiseHealth(fHealth);
        return pxActor;
    }
    // The death camera's tuning.
    void AddDeathBlueprint(float fRotate, float fMove, float fHold)
    {
        Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(ZT_Camera::kuBlueprintType);
        pxType->GetBlueprints().AllocateBuckets(4);
        // Handed over to the type's table by Insert and not deleted here; the blueprint system is
        // shut down in TearDown.
        auto* const pxBP = new Tolva_Blueprint();
        unsigned int const uHash = ZT_Camera::GetBlueprintHash(CAMERA_DEATH);
        pxBP->SetHashIDs(uHash, 0);
        Tolva_Value xValue;
        for (auto const& [uName, fValue] : {std::pair{0x0A85FBE5u, fRotate}, {0x13C4BF11u, fMove}, {0x172FA28Eu, fHold}})
        {
            xValue.SetValue(fValue);
            pxBP->AddParameter(uName, xValue);
        }
        pxType->GetBlueprints().Insert(uHash, pxBP);
        // Linkage is established after the insert, and the handler is reset last, so that it
        // starts over with the tuning in place.
        Tolva_Blueprint_System::EstablishAllLinkage(ZT_Camera::kuBlueprintType);
        m_pxHandler->Reset();
    }
    ZT_Death_Camera const& Death() const { return m_pxHandler->GetDeathCamera(); }
    // Advances the handler by whole frames of the current frame time: Frames(10) is 1 s at the
    // default 0.1 s, but half a second after a test sets 0.05.
    void Frames(unsigned int uCount)
    {
        for (unsigned int u = 0; u < uCount; ++u)
            m_pxHandler->Update();
    }
    // Kills the actor and runs the first frame of the death camera. That frame counts toward the
    // timings: a Frames(14) after it ends at 1.5 s. The death camera is checked as the next type;
    // it need not be the current one yet.
    void BeginDeath()
    {
        m_xNeighbours.m_uRequested = CAMERA_DEATH;
        m_pxActor->InitialiseHealth(0.0f);
        m_pxHandler->Update();
        ASSERT_EQ(CAMERA_DEATH, m_pxHandler->GetNextCameraType());
    }

    Neighbours m_xNeighbours;
    // Value-initialised so that it holds null functions until SetUp fills it.
    Tolva_LOS::Populations m_xSavedLOS{};
    std::unique_ptr<ZT_ClientEntity_Actor> m_pxActor;
    std::unique_ptr<ZT_ClientEntity_Actor> m_pxKiller;
    std::unique_ptr<ZT_Camera_Handler> m_pxHandler;
    // Viewpoints count as spectating targets for as long as they exist, so clearing this vector
    // also removes them from the target list.
    std::vector<std::unique_ptr<ZT_ClientEntity_ViewPoint>> m_axViewPoints;
};

// First-person camera.

TEST_F(ZT_GameplayCameras, FirstPersonNearClipFollowsTheSpaceAheadAndTheZoom)
{
    struct Case
    {
        char const* szName;
        float fZoom;
        float fObstacle;
        bool bRagdoll;
        bool bCutscene;
        float fNearClip;
    };
    // The distance blends from 0.1 m toward the free space ahead, by a weight that grows as the
    // zoom narrows. At 45 degrees the weight is 0.25: 0.1 * 0.75 + 1 * 0.25 = 0.325. At 13.05 it
    // is 0.5, giving 1.05, and at 0.1 the full 3 m are used. An obstacle at 0.02 m would pull the
    // result under 0.1, which is the floor; a ragdoll or a cutscene gives that floor whatever the
    // sweep finds.
    Case const axCases[] = {
        {"zoomed right in, clear 3 m", 0.1f, -1.0f, false, false, 3.0f},
        {"unzoomed, obstacle 1 m ahead", 45.0f, 1.0f, false, false, 0.325f},
        {"half zoomed, obstacle 2 m ahead", 13.05f, 2.0f, false, false, 0.1f * 0.5f + 2.0f * 0.5f},
        {"obstacle at the lens", 0.1f, 0.02f, false, false, 0.1f},
        {"a ragdoll ahead", 0.1f, -1.0f, true, false, 0.1f},
        {"a cutscene holds the camera", 0.1f, -1.0f, false, true, 0.1f},
    };
    for (Case const& rxCase : axCases)
    {
        m_xNeighbours.m_fZoom = rxCase.fZoom;
        m_xNeighbours.m_bRagdoll = rxCase.bRagdoll;
        m_xNeighbours.m_bCutscene = rxCase.bCutscene;
        g_fObstacle = rxCase.fObstacle;
        // Emptied for each case, or the count of two sweeps below would include those of the cases
        // before.
        g_afHalfSizes.clear();
        m_xNeighbours.m_uRequested = CAMERA_FIRSTPERSON;
        m_pxHandler->Update();
        ASSERT_EQ(CAMERA_FIRSTPERSON, m_pxHandler->GetNextCameraType()) << rxCase.szName;
        ZT_Camera const& rxCamera = m_pxHandler->GetCamera(CAMERA_FIRSTPERSON);
        EXPECT_NEAR(rxCase.fNearClip, rxCamera.GetNearClip(), 1e-4f) << rxCase.szName;
        EXPECT_NEAR(rxCase.fZoom * ZT_Camera::kfDegreesToRadians, rxCamera.GetFOV(), 1e-5f) << rxCase.szName;
        // Box sizes are checked only where the sweeps decide the distance; for the ragdoll and the
        // cutscene the result is fixed at 0.1 and the number of sweeps is left open.
        if (!rxCase.bRagdoll && !rxCase.bCutscene)
        {
            // The plain box, then the widened one against actors.
            ASSERT_EQ(2u, g_afHalfSizes.size()) << rxCase.szName;
            EXPECT_NEAR(0.03f, g_afHalfSizes[0], 1e-6f);
            EXPECT_NEAR(0.15f, g_afHalfSizes[1], 1e-6f);
        }
    }
}

TEST_F(ZT_GameplayCameras, FirstPersonEyeSlidesToTheEmergePositionInAQuarterSecondAndBack)
{
    m_xNeighbours.m_uRequested = CAMERA_FIRSTPERSON;
    m_xNeighbours.m_xEmerge = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    m_xNeighbours.m_bHasEmerge = true;
    // A quarter-second slide at 0.05 s a frame moves the weight by 0.05 / 0.25 = 0.2 each update,
    // which gives the round steps in afUp.
    Tolva_TimersTestAccess::SetFrameTime(0.05f);
    m_pxHandler->Update();
    auto const& rxCamera = static_cast<ZT_FirstPerson_Camera const&>(m_pxHandler->GetCamera(CAMERA_FIRSTPERSON));
    EXPECT_EQ(0.0f, rxCamera.GetEmergeWeight()); // not emerging: the position alone is not enough
    m_xNeighbours.m_xState.bEmergingFromCover = true;
    // The sixth value repeats 1 to show that the weight is capped once the slide is complete.
    float const afUp[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f};
    for (float const fWeight : afUp)
    {
        m_pxHandler->Update();
        EXPECT_NEAR(fWeight, rxCamera.GetEmergeWeight(), 1e-5f);
        Tolva_Vector_3 xFocus;
        rxCamera.GetFocusedPosition(*m_pxActor, xFocus);
        // The actor stands at the origin and the emerge position is 1 m along x, so the focus's x
        // equals the weight itself.
        EXPECT_NEAR(fWeight, xFocus.x, 1e-5f);
    }
    m_xNeighbours.m_xState.bEmergingFromCover = false;
    // Four frames back take 1 down to 1 - 4 * 0.2 = 0.2. Of the next two the first reaches 0 and
    // the second must not go below it.
    Frames(4);
    EXPECT_NEAR(0.2f, rxCamera.GetEmergeWeight(), 1e-5f);
    Frames(2);
    EXPECT_EQ(0.0f, rxCamera.GetEmergeWeight());
    // Begun while emerged: at the emerge position at once.
    m_xNeighbours.m_xState.bEmergedFromCover = true;
    // A frame in another camera makes the first-person camera begin afresh afterwards. The weight
    // was 0 before, so the 1 read below can come only from beginning, not from sliding.
    m_xNeighbours.m_uRequested = CAMERA_THIRDPERSON;
    m_pxHandler->Update();
    m_xNeighbours.m_uRequested = CAMERA_FIRSTPERSON;
    m_pxHandler->BlendToCameraType(CAMERA_FIRSTPERSON, true);
    EXPECT_EQ(1.0f, rxCamera.GetEmergeWeight());
}

// Traversal, turret and static cameras.

TEST_F(ZT_GameplayCameras, TraversalSetsByStateAndLandingKind)
{
    struct Case
    {
        unsigned int uState;
        unsigned int uLandingKind;
        unsigned int uSet;
    };
    // States up to 23 use the set of their own number, and those beyond fall back to set 0. State
    // 12, the landing, is the exception: it takes 24 plus the landing kind, so kind 2 gives 26 and
    // kind 3 gives 27, while kinds from 4 up return to 24.
    Case const axCases[] = {
        {0, 0, 0},   {5, 0, 5},   {23, 0, 23}, {24, 0, 0},  {25, 0, 0}, {1000, 0, 0},
        {12, 0, 24}, {12, 2, 26}, {12, 3, 27}, {12, 4, 24}, {12, 99, 24},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(rxCase.uSet, ZT_Traversal_Camera::SetIndexFor(rxCase.uState, rxCase.uLandingKind))
            << rxCase.uState << " " << rxCase.uLandingKind;
}

TEST_F(ZT_GameplayCameras, FallingHoldsEveryOffsetAtTheFallHeight)
{
    m_pxActor->SetTraversalState(ZT_Traversal_Camera::kuStateFalling);
    m_xNeighbours.m_uRequested = CAMERA_TRAVERSAL;
    m_pxHandler->Update();
    ASSERT_EQ(CAMERA_TRAVERSAL, m_pxHandler->GetNextCameraType());
    auto const& rxCamera = static_cast<ZT_Traversal_Camera const&>(m_pxHandler->GetCamera(CAMERA_TRAVERSAL));
    EXPECT_EQ(11u, rxCamera.GetLastSet());
    // Height is negative upward here, so -2 puts all three offsets two metres up.
    for (Tolva_Vector_3 const& rxOffset : {rxCamera.GetPivotOffset(), rxCamera.GetCameraOffset(), rxCamera.GetCollisionOffset()})
        EXPECT_EQ(-2.0f, rxOffset.y);
    // A landing: the heights ease back toward the set's (0 without data).
    m_pxActor->SetTraversalState(ZT_Traversal_Camera::kuStateLanding);
    m_pxHandler->Update();
    EXPECT_EQ(24u, rxCamera.GetLastSet());
    // Half of the way is covered in one frame: -2 + 0.5 * (0 - -2) = -1.
    EXPECT_NEAR(-1.0f, rxCamera.GetPivotOffset().y, 1e-5f); // k = 0.1 * 5
}

TEST_F(ZT_GameplayCameras, StaticCameraLooksStraightDownFromTenMetresOrTakesTheViewpointPose)
{
    m_pxActor->TeleportTo(Tolva_Vector_3(1.0f, -0.5f, 2.0f), Tolva_Matrix_3x3());
    m_xNeighbours.m_uRequested = CAMERA_STATIC_ACTOR;
    m_pxHandler->Update();
    ZT_Camera const& rxCamera = m_pxHandler->GetCamera(CAMERA_STATIC_ACTOR);
    ASSERT_EQ(CAMERA_STATIC_ACTOR, m_pxHandler->GetNextCameraType());
    // Up is negative y: ten metres above an actor at -0.5 is -10.5, and looking straight down is
    // the direction (0, 1, 0).
    EXPECT_EQ(Tolva_Vector_3(1.0f, -10.5f, 2.0f), rxCamera.GetPosition());
    EXPECT_EQ(Tolva_Vector_3(0.0f, 1.0f, 0.0f), rxCamera.GetDirection());
    EXPECT_FALSE(rxCamera.AllowsDirectionalInput());
    m_pxHandler->Update();
    EXPECT_EQ(Tolva_Vector_3(1.0f, -10.5f, 2.0f), rxCamera.GetPosition()); // never moves once begun

    // Used directly, without the handler: the static camera copies the viewpoint's position and
    // faces along its rotation, +z for an unrotated one.
    ZT_ClientEntity_ViewPoint xViewPoint(700, Tolva_Vector_3(5.0f, -3.0f, 0.0f), Tolva_Matrix_3x3());
    ZT_Static_Camera xStatic(CAMERA_STATIC_VIEWPOINT);
    ASSERT_TRUE(xStatic.BeginUsingWithViewPoint(xViewPoint));
    EXPECT_EQ(xViewPoint.GetPosition(), xStatic.GetPosition());
    EXPECT_EQ(Tolva_Vector_3(0.0f, 0.0f, 1.0f), xStatic.GetDirection());
    EXPECT_EQ(0.1f, xStatic.GetNearClip());
}

// Death camera.

TEST_F(ZT_GameplayCameras, DeathWithoutAKillerRestsAfterTheLongerOfMoveAndRotateThenHolds)
{
    // The move ends at 1 s and the rotation at 2 s. The hold has to wait for the later of the two,
    // and so runs from 2 s to 3 s.
    AddDeathBlueprint(2.0f, 1.0f, 1.0f);
    g_uVisible = kuActor;
    BeginDeath();
    // The list is worked from the front, and a finished phase is removed: 3 is the opening move
    // and turn, 16 the hold.
    EXPECT_EQ((std::deque<unsigned int>{3, 16}), Death().GetPhases());
    Frames(14); // 1.5 s: still rotating after the move has ended
    EXPECT_EQ(2u, Death().GetPhases().size());
    Frames(10); // 2.5 s: holding
    ASSERT_EQ(1u, Death().GetPhases().size());
    EXPECT_EQ(16u, Death().GetPhases().front());
    Tolva_Vector_3 const xRest = m_pxHandler->GetCameraPosition();
    // 10 m above and 1 m behind the head (its position without a marker).
    EXPECT_NEAR(-10.0f, xRest.y, 1e-4f);
    EXPECT_NEAR(-1.0f, xRest.z, 1e-4f);
    Frames(10); // 3.5 s: resting
    EXPECT_TRUE(Death().IsPhaseListEmpty());
    Frames(20);
    EXPECT_TRUE(Death().IsPhaseListEmpty());
    // Compared exactly: once the list is empty the camera must not drift at all, even over two
    // more seconds.
    EXPECT_EQ(xRest, m_pxHandler->GetCameraPosition());
    EXPECT_EQ(ZT_Camera::kuNoGuid, Death().GetKillerGuid());
}

// The tag silhouettes draw the killer the death camera shows: the local
// player's actor's killer while the game mode shows killers and the
// player's handler looks at that actor through the death camera; no one in
// the third-person camera, with killers hidden, or without a local player.
TEST_F(ZT_GameplayCameras, TheSilhouettesKillerIsTheOneTheDeathCameraShows)
{
    AddDeathBlueprint(2.0f, 1.0f, 1.0f);
    ZT_Player xPlayer(1);
    xPlayer.SetActor(kuActor, m_pxActor.get());
    xPlayer.SetCameraHandler(m_pxHandler.get());
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    // Only the guid is recorded; no actor with it is made in this test, so what the tagging
    // reports comes from the damage state.
    m_pxActor->GetDamageState().uKiller = kuKiller;
    m_xNeighbours.m_bShowKiller = true;
    ZT_Tagging_Neighbours& rxTagging = ZT_Tagging_Neighbours::Get();
    m_xNeighbours.m_uRequested = CAMERA_THIRDPERSON;
    Frames(2);
    // 999 is the guid that stands for no one.
    EXPECT_EQ(999u, rxTagging.GetShownKiller()) << "third-person camera";
    BeginDeath();
    // BeginDeath only makes the death camera the next type; one more frame makes it the current
    // one, which the killer query depends on.
    Frames(1);
    ASSERT_EQ(CAMERA_DEATH, m_pxHandler->GetCurrentCameraType());
    EXPECT_EQ(kuKiller, rxTagging.GetShownKiller());
    m_xNeighbours.m_bShowKiller = false;
    EXPECT_EQ(999u, rxTagging.GetShownKiller()) << "killers hidden";
    m_xNeighbours.m_bShowKiller = true;
    // Also needed for cleanup: the player lives on this test's stack and must not stay registered
    // after it.
    ZT_Game_Core::SetLocalPlayer(nullptr);
    EXPECT_EQ(999u, rxTagging.GetShownKiller()) << "no local player";
    xPlayer.SetCameraHandler(nullptr);
}

TEST_F(ZT_GameplayCameras, DeathCameraTurnsToTheKillerAndGivesUpOrRestoresTheView)
{
    enum Turn
    {
        DEAD_KILLER,
        KILLER_UNSEEN_WHILE_TURNING,
        KILLER_COMES_CLOSE,
    };
    // The rise lasts 4 s, the longer of move and rotate. BeginDeath's frame and the 42 after it
    // reach 4.3 s, just past the switch to the killer.
    AddDeathBlueprint(4.0f, 2.0f, 2.0f);
    for (Turn const eTurn : {DEAD_KILLER, KILLER_UNSEEN_WHILE_TURNING, KILLER_COMES_CLOSE})
    {
        SCOPED_TRACE(eTurn);
        // Each pass revives the actor and spends a frame in the third-person camera, so that the
        // death camera begins anew and carries nothing over from the pass before.
        m_pxActor->InitialiseHealth(100.0f);
        m_xNeighbours.m_uRequested = CAMERA_THIRDPERSON;
        m_pxHandler->Update();
        m_xNeighbours.m_bShowKiller = true;
        g_uVisible = kuActor;
        if (m_pxKiller)
            m_pxKiller->PreDestructionShutdown();
        // Destroyed before the next one is made. Assigning alone would build the new actor first,
        // leaving two with the same guid alive for a moment.
        m_pxKiller.reset();
        m_pxKiller = MakeActor(kuKiller, Tolva_Vector_3(0.0f, 0.0f, 20.0f), eTurn == DEAD_KILLER ? 0.0f : 100.0f);
        m_pxActor->GetDamageState().uKiller = kuKiller;
        BeginDeath();
        EXPECT_EQ(kuKiller, Death().GetKillerGuid());
        EXPECT_EQ((std::deque<unsigned int>{3}), Death().GetPhases()); // no hold while a killer may be shown
        Frames(42); // the rise ends, the switch to the killer (or none)
        if (eTurn == DEAD_KILLER)
        {
            EXPECT_EQ(ZT_Camera::kuNoGuid, Death().GetKillerGuid());
            // A killer who is already dead is dropped at the end of the rise, so there is no turn
            // and no hold, and the focus stays on the victim.
            EXPECT_TRUE(Death().IsPhaseListEmpty());
            EXPECT_EQ(kuActor, Death().GetFocusGuid());
            continue;
        }
        // 1 is the turn and 4 the view's change toward the killer; both are queued together at the
        // switch.
        ASSERT_EQ((std::deque<unsigned int>{1, 4}), Death().GetPhases());
        EXPECT_EQ(kuKiller, Death().GetFocusGuid());
        if (eTurn == KILLER_UNSEEN_WHILE_TURNING)
        {
            m_pxKiller->InitialiseHealth(0.0f); // a dead killer is not seen
            Frames(23); // past the 2 s give-up: the 4 s turn, the view and the hold end
            EXPECT_NEAR(Death().GetDefaultFOV(), m_pxHandler->GetCameraFOV(), 1e-5f);
            EXPECT_EQ(kuActor, Death().GetFocusGuid());
            EXPECT_EQ(ZT_Camera::kuNoGuid, Death().GetKillerGuid());
            EXPECT_EQ((std::deque<unsigned int>{1}), Death().GetPhases()); // the turn back
            // The turn back takes the 4 s rotate time again, so 42 frames run it to its end with a
            // little to spare.
            Frames(42);
            EXPECT_TRUE(Death().IsPhaseListEmpty());
            continue;
        }
        Frames(40); // turned; the view changes for 1 s of its 2
        Frames(10);
        ASSERT_EQ((std::deque<unsigned int>{4}), Death().GetPhases());
        float const fMid = m_pxHandler->GetCameraFOV();
        // A negative product means the view lies strictly between the two values, whichever is
        // larger. The check therefore holds whether the killer's view is narrower or wider than
        // the default.
        EXPECT_LT((fMid - Death().GetDefaultFOV()) * (fMid - Death().GetKillerFOV()), 0.0f);
        // Moves the killer from 20 m away to 8 m above the victim, close enough for the view
        // change to be taken back.
        m_pxKiller->TeleportTo(Tolva_Vector_3(0.0f, -8.0f, 0.0f), Tolva_Matrix_3x3());
        Frames(5); // back over the second it took
        float const fBack = m_pxHandler->GetCameraFOV();
        // The same test for lying between, now from the default to fMid: the view is on its way
        // back but has not arrived after half a second.
        EXPECT_LT((fBack - Death().GetDefaultFOV()) * (fBack - fMid), 0.0f);
        Frames(7);
        EXPECT_NEAR(Death().GetDefaultFOV(), m_pxHandler->GetCameraFOV(), 1e-5f);
        EXPECT_EQ(16u, Death().GetPhases().front()); // then the killer hold
    }
}

// Spectating.

TEST_F(ZT_GameplayCameras, TargetListNextAndPreviousWrapAndStartPastAnOutsideFocus)
{
    // Made out of order on purpose: the list must come back sorted by guid, whatever the order of
    // creation.
    for (unsigned int const uGuid : {30u, 10u, 20u})
        m_axViewPoints.push_back(std::make_unique<ZT_ClientEntity_ViewPoint>(uGuid, Tolva_Vector_3(), Tolva_Matrix_3x3()));
    EXPECT_EQ((std::vector<unsigned int>{10, 20, 30}), ZT_Camera_Handler::GetTargetList());
    struct Case
    {
        unsigned int uFocus;
        bool bPrevious;
        unsigned int uChosen;
    };
    // A focus in the list steps to its neighbour and wraps at the ends. One outside it goes by its
    // value: from 25, next is 30 and previous is 20. The actor's guid lies beyond all of them, so
    // next wraps to 10.
    Case const axCases[] = {
        {20, false, 30}, {20, true, 10}, {30, false, 10}, {10, true, 30}, {25, false, 30}, {25, true, 20}, {kuActor, false, 10},
    };
    for (Case const& rxCase : axCases)
    {
        m_pxHandler->SetFocusedGuid(rxCase.uFocus);
        EXPECT_TRUE(m_pxHandler->UpdateTargetEntity(rxCase.bPrevious, !rxCase.bPrevious)) << rxCase.uFocus;
        EXPECT_EQ(rxCase.uChosen, m_pxHandler->GetFocusedGuid()) << rxCase.uFocus << " " << rxCase.bPrevious;
        EXPECT_EQ(CAMERA_STATIC_VIEWPOINT, m_pxHandler->GetNextCameraType());
    }
    // Previous and next pressed together cancel out, and no target is chosen.
    EXPECT_FALSE(m_pxHandler->UpdateTargetEntity(true, true));
    // An inactive viewpoint is skipped; none valid returns to the own actor.
    m_axViewPoints[0]->SetEntityActive(false); // 30
    m_pxHandler->SetFocusedGuid(20);
    // Next after 20 would be 30; since that one is inactive, the search goes on and wraps to 10.
    m_pxHandler->UpdateTargetEntity(false, true);
    EXPECT_EQ(10u, m_pxHandler->GetFocusedGuid());
    m_axViewPoints.clear();
    EXPECT_TRUE(ZT_Camera_Handler::GetTargetList().empty());
    m_pxHandler->SetFocusedGuid(20);
    m_pxHandler->UpdateTargetEntity(false, true);
    EXPECT_EQ(kuActor, m_pxHandler->GetFocusedGuid());
    // The focus is already on the own actor and there is still no target, so nothing changes and
    // the call says so.
    EXPECT_FALSE(m_pxHandler->UpdateTargetEntity(false, true));
}

TEST_F(ZT_GameplayCameras, ADeadSpectatedActorIsLeftAfterTheDelayOnlyTheFirstTime)
{
    m_axViewPoints.push_back(std::make_unique<ZT_ClientEntity_ViewPoint>(40, Tolva_Vector_3(), Tolva_Matrix_3x3()));
    m_pxKiller = MakeActor(kuKiller, Tolva_Vector_3(0.0f, 0.0f, 5.0f), 100.0f);
    m_pxHandler->AttachToEntity(kuKiller);
    ASSERT_TRUE(m_pxHandler->IsSpectating());
    m_pxKiller->InitialiseHealth(0.0f);
    // 1.9 s, just short of the 2 s delay; the two frames that follow cross it.
    Frames(19);
    EXPECT_EQ(kuKiller, m_pxHandler->GetFocusedGuid());
    Frames(2); // 2 s: on to the viewpoint, the dead actor asked for the static camera
    EXPECT_EQ(40u, m_pxHandler->GetFocusedGuid());
    EXPECT_EQ((std::vector<unsigned int>{CAMERA_STATIC_ACTOR}), m_xNeighbours.m_auRequests);
    // The delay has run out: a second death switches at once.
    m_pxHandler->AttachToEntity(kuKiller);
    // The actor is still dead, and this time a single frame is enough to move on.
    m_pxHandler->Update();
    EXPECT_EQ(40u, m_pxHandler->GetFocusedGuid());
    // Viewpoints are not left; the own living actor is not spectating.
    Frames(3);
    EXPECT_EQ(40u, m_pxHandler->GetFocusedGuid());
    m_pxHandler->AttachToEntity(kuActor);
    EXPECT_FALSE(m_pxHandler->IsSpectating());
    EXPECT_FALSE(m_pxHandler->AllowsSpectatorInput());
}

TEST_F(ZT_GameplayCameras, PlayersCountOnlyInAPopulatedTeamOrAnyTeamModeViewpointsAlways)
{
    m_pxKiller = MakeActor(kuKiller, Tolva_Vector_3(0.0f, 0.0f, 5.0f), 100.0f);
    m_axViewPoints.push_back(std::make_unique<ZT_ClientEntity_ViewPoint>(40, Tolva_Vector_3(), Tolva_Matrix_3x3()));
    auto pxInfo = std::make_unique<ZT_ClientEntity_PlayerInfo>(15);
    pxInfo->ChangePuppetGuid(kuKiller);
    ASSERT_EQ(kuKiller, pxInfo->GetPuppetGuid());
    // A player is listed by the guid of its info, 15, not of its actor; a viewpoint is listed by
    // its own.
    EXPECT_EQ((std::vector<unsigned int>{15, 40}), ZT_Camera_Handler::GetTargetList());
    // The game mode is a global setting, so it is put back at the end for the tests that follow.
    unsigned int const uSavedMode = ZT_Settings::GetGameMode();
    struct Case
    {
        unsigned int uMode;
        unsigned int uChosen;
    };
    // No team of two on the score board: players are skipped; Survival
    // spectates any team.
    for (Case const& rxCase : {Case{GAMEMODE_TEAM_DEATHMATCH, 40u}, Case{GAMEMODE_SURVIVAL, kuKiller}})
    {
        ZT_Settings::SetGameMode(rxCase.uMode);
        m_pxHandler->AttachToEntity(kuActor);
        m_pxHandler->UpdateTargetEntity(false, true);
        EXPECT_EQ(rxCase.uChosen, m_pxHandler->GetFocusedGuid()) << rxCase.uMode;
    }
    // The console's cycle counts players whatever the team.
    ZT_Settings::SetGameMode(GAMEMODE_TEAM_DEATHMATCH);
    m_pxHandler->AttachToEntity(40);
    // From 40, the last entry, the cycle wraps to the player that UpdateTargetEntity skipped in
    // this same mode.
    EXPECT_TRUE(m_pxHandler->CycleToNext());
    EXPECT_EQ(kuKiller, m_pxHandler->GetFocusedGuid());
    ZT_Settings::SetGameMode(uSavedMode);
    // Destroying the info is enough to take the player off the list, although its actor still
    // exists.
    pxInfo.reset();
    EXPECT_EQ((std::vector<unsigned int>{40}), ZT_Camera_Handler::GetTargetList());
}

TEST_F(ZT_GameplayCameras, ConsoleTellsAndCyclesTheLocalPlayersSpectating)
{
    // The console must be up before the camera commands are added; at the end they are removed
    // before it is shut down.
    Tolva_CommandConsole::EarlyInitialise();
    ZT_Camera_Handler::AddConsoleCmdsAndVars();
    // No local player: nothing printed.
    EXPECT_EQ(L"", RunLine(L"Player.Camera.IsPlayerSpectating"));
    ZT_Player xPlayer(1);
    xPlayer.SetCameraHandler(m_pxHandler.get());
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    EXPECT_EQ(L"0", RunLine(L"Player.Camera.IsPlayerSpectating"));
    // No valid target: the focus stays.
    RunLine(L"Player.Camera.CycleToNext");
    EXPECT_EQ(kuActor, m_pxHandler->GetFocusedGuid());
    m_axViewPoints.push_back(std::make_unique<ZT_ClientEntity_ViewPoint>(40, Tolva_Vector_3(), Tolva_Matrix_3x3()));
    RunLine(L"Player.Camera.CycleToNext");
    EXPECT_EQ(40u, m_pxHandler->GetFocusedGuid());
    EXPECT_EQ(L"1", RunLine(L"Player.Camera.IsPlayerSpectating"));
    // A viewpoint's caption is the menus' text, nothing while it is missing.
    EXPECT_EQ(L"", RunLine(L"Player.Camera.SpectatedPlayerName"));
    auto* const pxPage = new Tolva_HashedLocalisedText_Page(1, 16);
    // Nine letters and the terminating zero.
    wchar_t* const pwcCaption = pxPage->AllocateChars(10);
    std::wcscpy(pwcCaption, L"Viewpoint");
    pxPage->AddString(0xA32AFA0Bu, pwcCaption);
    ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(0x0033155Fu, pxPage, true));
    EXPECT_EQ(L"Viewpoint", RunLine(L"Player.Camera.SpectatedPlayerName"));
    Tolva_HashedLocalisedText::Shutdown();
    // An unknown guid leaves the focus.
    m_pxHandler->AttachToEntity(4242);
    EXPECT_EQ(40u, m_pxHandler->GetFocusedGuid());
    ZT_Game_Core::SetLocalPlayer(nullptr);
    ZT_Camera_Handler::RemoveConsoleCmdsAndVars();
    Tolva_CommandConsole::Shutdown();
}

TEST_F(ZT_GameplayCameras, ShakesFollowSprintAndTheFlagAndAViewpointStopsBoth)
{
    // The shake rules measure absolute time, so the clock is set by hand and several seconds can
    // pass between two updates.
    Tolva_TimersTestAccess::SetServerAbsoluteTime(10.0f);
    m_pxActor->SetMovementSpeed(3);
    m_xNeighbours.m_bShakeFlag = true;
    m_pxHandler->Update();
    // The order matters in this comparison: the movement shake is started before the condition
    // shake.
    EXPECT_EQ((std::vector<unsigned int>{ZT_Camera_Handler::kuMovementShake, ZT_Camera_Handler::kuConditionShake}),
              m_xNeighbours.m_auStarted);
    // The flag clears at once: the condition shake stays its 5 s.
    m_xNeighbours.m_bShakeFlag = false;
    m_pxActor->SetMovementSpeed(0);
    // 4 s after the start, inside the 5 s minimum; at 15.5 s it has been exceeded and the
    // condition shake ends.
    Tolva_TimersTestAccess::SetServerAbsoluteTime(14.0f);
    m_pxHandler->Update();
    EXPECT_EQ(1u, m_xNeighbours.m_aiStopped.size()); // the movement shake only
    EXPECT_GE(m_pxHandler->GetConditionShakeID(), 0);
    Tolva_TimersTestAccess::SetServerAbsoluteTime(15.5f);
    m_pxHandler->Update();
    EXPECT_LT(m_pxHandler->GetConditionShakeID(), 0);
    // Off at least 2 s.
    m_xNeighbours.m_bShakeFlag = true;
    // Stopped at 15.5 s, so only 1.5 s have passed and the flag has to wait. At 17.6 s it is 2.1 s
    // and the shake may start again.
    Tolva_TimersTestAccess::SetServerAbsoluteTime(17.0f);
    m_pxHandler->Update();
    EXPECT_LT(m_pxHandler->GetConditionShakeID(), 0);
    Tolva_TimersTestAccess::SetServerAbsoluteTime(17.6f);
    m_pxHandler->Update();
    EXPECT_GE(m_pxHandler->GetConditionShakeID(), 0);
    // Sprinting again brings the movement shake back, so that both are running when the viewpoint
    // takes over.
    m_pxActor->SetMovementSpeed(3);
    m_pxHandler->Update();
    ASSERT_GE(m_pxHandler->GetMovementShakeID(), 0);
    // Following a viewpoint: both stop.
    m_axViewPoints.push_back(std::make_unique<ZT_ClientEntity_ViewPoint>(40, Tolva_Vector_3(), Tolva_Matrix_3x3()));
    m_pxHandler->SetFocusedGuid(40);
    m_pxHandler->Update();
    EXPECT_LT(m_pxHandler->GetMovementShakeID(), 0);
    EXPECT_LT(m_pxHandler->GetConditionShakeID(), 0);
}

// The default shakes are the engine shake system's: a blueprint of the
// shake type starts one whose handle stops it; an unknown one starts none.
TEST(ZT_GameplayCameraShakes, TheDefaultShakesAreTheShakeSystems)
{
    // No fixture here, so the test starts the blueprint system itself and shuts it down at the
    // end.
    Tolva_Blueprint_System::Initialise();
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(ZT_Camera_Handler::kuShakeBlueprintType);
    pxType->GetBlueprints().AllocateBuckets(4);
    auto* const pxShake = new Tolva_Blueprint();
    // Only the movement shake gets a blueprint; the condition shake is left out to serve as the
    // unknown one.
    pxShake->SetHashIDs(ZT_Camera_Handler::kuMovementShake, 0);
    pxType->GetBlueprints().Insert(ZT_Camera_Handler::kuMovementShake, pxShake);
    Tolva_Blueprint_System::EstablishAllLinkage(ZT_Camera_Handler::kuShakeBlueprintType);
    ZT_Camera_Neighbours xDefault;
    EXPECT_TRUE(xDefault.HasShakeBlueprint(ZT_Camera_Handler::kuMovementShake));
    EXPECT_FALSE(xDefault.HasShakeBlueprint(ZT_Camera_Handler::kuConditionShake));
    EXPECT_EQ(-1, xDefault.StartShake(ZT_Camera_Handler::kuConditionShake, ZT_Camera_Handler::kuNoGuid));
    int const iShake = xDefault.StartShake(ZT_Camera_Handler::kuMovementShake, ZT_Camera_Handler::kuNoGuid);
    ASSERT_GE(iShake, 0);
    EXPECT_NE(nullptr, Tolva_Shake_System::FindShake(iShake));
    xDefault.StopShake(iShake);
    EXPECT_EQ(nullptr, Tolva_Shake_System::FindShake(iShake));
    // Stopping -1, the handle of a shake that did not start, must be accepted, so callers need not
    // check first.
    xDefault.StopShake(-1);
    Tolva_Shake_System::StopAllShakes();
    Tolva_Blueprint_System::Shutdown();
}

// A weapon's firing shake and a vehicle's driving shake are the shake
// system's too, on their source.
TEST(ZT_GameplayCameraShakes, WeaponAndVehicleShakesAreTheShakeSystems)
{
    Tolva_Blueprint_System::Initialise();
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(ZT_Camera_Handler::kuShakeBlueprintType);
    pxType->GetBlueprints().AllocateBuckets(4);
    auto* const pxShake = new Tolva_Blueprint();
    pxShake->SetHashIDs(ZT_Camera_Handler::kuMovementShake, 0);
    pxType->GetBlueprints().Insert(ZT_Camera_Handler::kuMovementShake, pxShake);
    Tolva_Blueprint_System::EstablishAllLinkage(ZT_Camera_Handler::kuShakeBlueprintType);
    ZT_ItemPercept_Neighbours xWeapon;
    ZT_ClientVehicle_Neighbours xVehicle;
    EXPECT_EQ(-1, xWeapon.StartShake(ZT_Camera_Handler::kuConditionShake, 4100));
    int const iFiring = xWeapon.StartShake(ZT_Camera_Handler::kuMovementShake, 4100);
    // The same blueprint on another source gives a second shake with its own handle.
    int const iDriving = xVehicle.StartShake(ZT_Camera_Handler::kuMovementShake, 4200);
    ASSERT_GE(iFiring, 0);
    ASSERT_GE(iDriving, 0);
    EXPECT_NE(iFiring, iDriving);
    xWeapon.StopShake(iFiring);
    EXPECT_EQ(nullptr, Tolva_Shake_System::FindShake(iFiring));
    // Stopping the weapon's shake must leave the vehicle's running, which proves that a stop goes
    // by handle and not by blueprint.
    EXPECT_NE(nullptr, Tolva_Shake_System::FindShake(iDriving));
    xVehicle.StopShake(iDriving);
    xVehicle.StopShake(-1);
    EXPECT_EQ(nullptr, Tolva_Shake_System::FindShake(iDriving));
    Tolva_Shake_System::StopAllShakes();
    Tolva_Blueprint_System::Shutdown();
}
} // namespace ZT_Gameplay_Cameras_Test
