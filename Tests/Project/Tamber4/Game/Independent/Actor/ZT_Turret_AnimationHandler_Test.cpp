// The turret's animation handler: the blueprint's five animations, the idle
// and aim groups on the gun's animation, the drift back to rest while nobody
// uses the turret, the aim group's fade while a user mounts, and the mount
// and dismount animations in the idle group.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Turret_AnimationHandler.h"

#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestClip.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestControllers.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Rendering/Tolva_Skin_Instance.h"

#include <gtest/gtest.h>

namespace zt_turret_animationhandler_test
{
using Handler = ZT_Turret_AnimationHandler;
using Controller = Tolva_AnimationController_Animation;
constexpr unsigned int kuTurretType = 0x7077u;
constexpr unsigned int kuTurretBlueprint = 0x0001u;

// Answers the handler's questions from public fields, so a test can change the user, the mounting
// or the gun between two frames and the next call sees it.
class RecordingTurret final : public ZT_Turret_AnimationOwner
{
public:
    Tolva_Skin_Instance& GetRenderInstance() override { return m_xInstance; }
    unsigned int GetBlueprintType() const override { return kuTurretType; }
    unsigned int GetBlueprintHash() const override { return m_uBlueprint; }
    unsigned int GetGuid() const override { return 4321; }
    unsigned int GetUserGuid() const override { return m_uUser; }
    bool IsUserMounting() const override { return m_bMounting; }
    // The angles cover the whole parametric range from 0 to 1, so a deviation is (parametric -
    // 0.5) times this value: 0.8 gives 0.3 * 40 = 12 degrees.
    float GetMaxHorizontalAngleAsAnimated() const override { return 40.0f; }
    float GetMaxVerticalAngleAsAnimated() const override { return 20.0f; }
    Tolva_Animation* GetCurrentItemAnimation() override { return m_pxGun; }

    Tolva_Skin_Instance m_xInstance;
    unsigned int m_uBlueprint = kuTurretBlueprint;
    // The turret starts unused, which is the state in which the aim drifts back to rest. Tests
    // about mounting set a user first.
    unsigned int m_uUser = Handler::kuNobody;
    bool m_bMounting = false;
    Tolva_Animation* m_pxGun = nullptr;
};

// The state a controller is in or will be in at its next timer update.
int State(Controller const& rxController)
{
    // A pending state wins, so a test can check a state that was only just requested without
    // running the gun's timers first.
    return rxController.GetPendingState() != Controller::STATE_NONE ? rxController.GetPendingState() : rxController.GetState();
}

// Builds five one-second clips and a blueprint that names them by hash. Each test makes its own
// handler, because the handler reads the blueprint when it is constructed.
class ZT_Turret_AnimationHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The resource system comes up before the animation system that works on top of it, and
        // TearDown shuts them down the other way round.
        Tolva_Resource_System::Initialise();
        Tolva_Animation_System::Initialise();
        Tolva_Animation_System::Test_Reset();
        m_uIdle = Clip("turret_idle", 1.0f);
        m_uDownUp = Clip("turret_downup", 1.0f);
        m_uRightLeft = Clip("turret_rightleft", 1.0f);
        m_uMount = Clip("turret_mount", 1.0f);
        m_uDismount = Clip("turret_dismount", 1.0f);
        Tolva_Blueprint& rxTurret = tolva_testblueprints::Add(kuTurretType, kuTurretBlueprint);
        tolva_testblueprints::Set(rxTurret, Handler::kuIdleParameter, m_uIdle);
        tolva_testblueprints::Set(rxTurret, Handler::kuDownUpParameter, m_uDownUp);
        tolva_testblueprints::Set(rxTurret, Handler::kuRightLeftParameter, m_uRightLeft);
        tolva_testblueprints::Set(rxTurret, Handler::kuMountParameter, m_uMount);
        tolva_testblueprints::Set(rxTurret, Handler::kuDismountParameter, m_uDismount);
        m_xTurret.m_pxGun = &m_xGun;
        // A fixed frame time of 1/30 s makes the frame counts and blend weights in the tests
        // predictable.
        Tolva_TimersTestAccess::SetFrameTime(1.0f / 30.0f);
    }
    void TearDown() override
    {
        Tolva_Blueprint_System::Reset();
        Tolva_Timers::Test_Reset();
        Tolva_Animation_System::Test_Reset();
        Tolva_Animation_System::Shutdown();
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Tolva_Resource_System::Shutdown();
    }
    // Registers a clip under the name and returns its name hash, which is the form in which the
    // blueprint refers to it. It gets two tracks, matching the size given to m_xSkin.
    static unsigned int Clip(char const* szName, float fDuration)
    {
        Tolva_Hierarchy_Anim* pxClip = nullptr;
        EXPECT_TRUE(Tolva_Animation_System::NewAnimation(szName, pxClip));
        Tolva_TestClip xBuilder;
        for (int b = 0; b < 2; ++b)
            xBuilder.AddTrack({{0, Tolva_TestClip::Turn(1, 0.0f)}, {65535, Tolva_TestClip::Turn(1, 0.25f)}},
                              {{0, {0.0f, 0.0f, 0.0f}}, {65535, {1.0f, 0.0f, 0.0f}}});
        xBuilder.BuildInto(*pxClip, false, fDuration);
        return pxClip->m_uNameHash;
    }
    // Gives null when the gun has no such group, so the tests assert on the result before they use
    // it where a missing group is possible.
    Tolva_AnimationController_Group* Group(unsigned int uID) { return m_xGun.GetControllerData().FindControllerGroup(uID); }
    Controller* Find(unsigned int uID) { return m_xGun.GetControllerData().FindController(uID); }
    // The handler's frame, then the gun's timers over the same time.
    void Frame(Handler& rxHandler)
    {
        // The handler runs first: it sees the controllers as the last frame left them, and its
        // changes are in place when the timers advance.
        rxHandler.Update();
        m_xGun.UpdateTimers(Tolva_Timers::GetFrameTime(), true);
    }

    // Must stay declared before m_xGun, whose initialiser takes its address; members are built in
    // declaration order and destroyed in reverse.
    Tolva_TestSkin m_xSkin{2};
    Tolva_Animation m_xGun{&m_xSkin};
    RecordingTurret m_xTurret;
    unsigned int m_uIdle = 0, m_uDownUp = 0, m_uRightLeft = 0, m_uMount = 0, m_uDismount = 0;
};

TEST_F(ZT_Turret_AnimationHandlerTest, SetUpMakesTheIdleAndAimGroupsOnTheGunsAnimation)
{
    // Construction alone reads the blueprint and gives the turret's instance an animation. The
    // groups on the gun wait for SetupGroupsAndIdle.
    Handler xHandler(m_xTurret);
    EXPECT_NE(nullptr, m_xTurret.m_xInstance.GetAnimation()); // the turret's own, for its skin
    EXPECT_EQ(m_uMount, xHandler.GetMountAnimation());
    xHandler.SetupGroupsAndIdle();
    // From here on the handler works on the gun's animation, not on the one made for the turret's
    // own skin.
    ASSERT_EQ(&m_xGun, xHandler.GetAnimation());
    EXPECT_EQ(4321u, m_xGun.GetOwnerGuid());

    Tolva_AnimationController_Group* const pxIdle = Group(xHandler.GetIdleGroupID());
    ASSERT_NE(nullptr, pxIdle);
    EXPECT_EQ(Handler::kuIdleGroupRequest, xHandler.GetIdleGroupID());
    EXPECT_NE(0u, pxIdle->GetControllerFlags() & 0x20000u);
    // The two aim groups asked for one id: the second got the next free one.
    EXPECT_EQ(Handler::kuAimGroupRequest, xHandler.GetDownUpGroupID());
    EXPECT_NE(xHandler.GetDownUpGroupID(), xHandler.GetRightLeftGroupID());
    ASSERT_NE(nullptr, Group(xHandler.GetRightLeftGroupID()));

    Controller const* const pxIdleRun = Find(xHandler.GetIdleControllerID());
    Controller const* const pxDownUp = Find(xHandler.GetDownUpControllerID());
    ASSERT_TRUE(pxIdleRun && pxDownUp && Find(xHandler.GetRightLeftControllerID()));
    EXPECT_EQ(m_uIdle, pxIdleRun->GetClipHash());
    EXPECT_EQ(m_uDownUp, pxDownUp->GetClipHash());
    // Aim animations are held at their parametric time; the idle one is not.
    EXPECT_EQ(Controller::STATE_FINISHED, State(*pxDownUp));
    // 0.5 is the middle of the clip and the rest position of the aim, with equal room to either
    // side.
    EXPECT_FLOAT_EQ(0.5f, pxDownUp->GetParametricTimer());
    EXPECT_NE(Controller::STATE_FINISHED, State(*pxIdleRun));
}

TEST_F(ZT_Turret_AnimationHandlerTest, WithoutBlueprintOrGunAnimationNothingIsMade)
{
    // The hash has to change before the handler is made, since the animations are already looked
    // up in the constructor.
    m_xTurret.m_uBlueprint = 0xBAD;
    Handler xNoBlueprint(m_xTurret);
    EXPECT_EQ(0u, xNoBlueprint.GetIdleAnimation());
    EXPECT_EQ(0u, xNoBlueprint.GetMountAnimation());

    m_xTurret.m_uBlueprint = kuTurretBlueprint;
    m_xTurret.m_pxGun = nullptr;
    Handler xNoGun(m_xTurret);
    xNoGun.SetupGroupsAndIdle();
    EXPECT_EQ(nullptr, xNoGun.GetAnimation());
    // Nobody uses the turret, so an update with an animation would pull this to 0.9 * 0.9 + 0.05 =
    // 0.86. Finding 0.9 afterwards shows that the update left early.
    xNoGun.SetDownUpParametric(0.9f);
    xNoGun.Update(); // nothing without an animation
    EXPECT_FLOAT_EQ(0.9f, xNoGun.GetDownUpParametric());
    xNoGun.PlayMountAnim();
    // The blueprint does name a mount animation here, so the missing controller is due to the
    // missing gun alone.
    EXPECT_EQ(0u, xNoGun.GetMountControllerID());
}

TEST_F(ZT_Turret_AnimationHandlerTest, AnIdleTurretDriftsBackToRestAndSnaps)
{
    Handler xHandler(m_xTurret);
    xHandler.SetupGroupsAndIdle();
    xHandler.SetDownUpParametric(0.9f);
    xHandler.SetRightLeftParametric(0.8f);
    xHandler.Update();
    // Each update closes a tenth of the vertical gap to 0.5 and three hundredths of the horizontal
    // one: 0.9 becomes 0.86 and 0.8 becomes 0.791.
    EXPECT_FLOAT_EQ(0.9f * 0.9f + 0.05f, xHandler.GetDownUpParametric());
    EXPECT_FLOAT_EQ(0.97f * 0.8f + 0.015f, xHandler.GetRightLeftParametric());
    // The new values are on the controllers as soon as Update returns; the gun's timers have not
    // run in this test.
    EXPECT_FLOAT_EQ(xHandler.GetRightLeftParametric(), Find(xHandler.GetRightLeftControllerID())->GetParametricTimer());
    EXPECT_FLOAT_EQ(xHandler.GetDownUpParametric(), Find(xHandler.GetDownUpControllerID())->GetParametricTimer());
    // Starts at 1 for the update already made. The loop waits for exact equality, which a
    // shrinking gap need not reach without the snap, so the bound of 1000 keeps a failure from
    // hanging.
    int iFrames = 1;
    while (xHandler.GetDownUpParametric() != Handler::kfLevel && iFrames < 1000)
    {
        xHandler.Update();
        ++iFrames;
    }
    EXPECT_LT(iFrames, 1000);
    EXPECT_EQ(Handler::kfLevel, xHandler.GetDownUpParametric()); // snapped exactly

    // At level vertically the whole update is skipped: the horizontal aim
    // stays and a recorded dismount is not looked at.
    xHandler.SetRightLeftParametric(0.8f);
    xHandler.PlayDismountAnim();
    unsigned int const uDismount = xHandler.GetDismountControllerID();
    ASSERT_NE(0u, uDismount);
    // Removes the controller without telling the handler. An update that looked at the recorded
    // dismount would find it gone, so the ID still being held afterwards shows that the update was
    // skipped.
    m_xGun.GetControllerData().DestroyController(uDismount);
    xHandler.Update();
    EXPECT_FLOAT_EQ(0.8f, xHandler.GetRightLeftParametric());
    EXPECT_EQ(uDismount, xHandler.GetDismountControllerID());
    // 0.3 above the middle of a 40 degree range is 12 degrees, while the vertical aim rests at 0.5
    // and so deviates by nothing.
    EXPECT_FLOAT_EQ((0.8f - 0.5f) * 40.0f, xHandler.GetRLEulerDeviation());
    EXPECT_FLOAT_EQ(0.0f, xHandler.GetDUEulerDeviation());
}

TEST_F(ZT_Turret_AnimationHandlerTest, TheAimGroupFadesOutWhileAUserMountsAndBackAfter)
{
    Handler xHandler(m_xTurret);
    xHandler.SetupGroupsAndIdle();
    // With a user the update runs in full although the vertical aim is at level, where an unused
    // turret would skip it.
    m_xTurret.m_uUser = 77;
    m_xTurret.m_bMounting = true;
    xHandler.PlayMountAnim();
    ASSERT_NE(0u, xHandler.GetMountControllerID());
    EXPECT_EQ(Controller::STATE_PLAYING, State(*Find(xHandler.GetMountControllerID())));
    // The pointer is kept over all the frames below, so the test relies on the handler changing
    // this blend's weight in place instead of putting another blend there.
    Tolva_AnimationBlend const* const pxAimBlend = Group(xHandler.GetDownUpGroupID())->GetPreviousBlend();
    ASSERT_NE(nullptr, pxAimBlend);
    ASSERT_FLOAT_EQ(1.0f, pxAimBlend->GetWeight());
    // Three frames are 0.1 s, which takes 5 * 0.1 = 0.5 off the weight.
    for (int i = 0; i < 3; ++i)
        Frame(xHandler);
    EXPECT_NEAR(0.5f, pxAimBlend->GetWeight(), 1e-5f); // 5 a second
    // Seven frames in all are about 0.233 s, enough to take the weight to -0.17 if nothing stopped
    // it at 0.
    for (int i = 0; i < 4; ++i)
        Frame(xHandler);
    EXPECT_EQ(0.0f, pxAimBlend->GetWeight()); // gone within 0.2 s, not below 0
    m_xTurret.m_bMounting = false;
    // The same seven frames bring it all the way back, and the exact comparison shows that it
    // stops at 1.
    for (int i = 0; i < 7; ++i)
        Frame(xHandler);
    EXPECT_EQ(1.0f, pxAimBlend->GetWeight());

    // The mount animation is forgotten once it finishes.
    for (int i = 0; i < 40 && xHandler.GetMountControllerID() != 0; ++i)
        Frame(xHandler);
    EXPECT_EQ(0u, xHandler.GetMountControllerID());
}

TEST_F(ZT_Turret_AnimationHandlerTest, ADismountHandsBackToTheIdleAnimationPastHalfway)
{
    Handler xHandler(m_xTurret);
    xHandler.SetupGroupsAndIdle();
    m_xTurret.m_uUser = 77;
    xHandler.PlayDismountAnim();
    unsigned int const uDismount = xHandler.GetDismountControllerID();
    ASSERT_NE(0u, uDismount);
    int iFrames = 0;
    while (xHandler.GetDismountControllerID() != 0 && iFrames < 60)
    {
        // Looked up again in each round: while the handler still records the dismount, its
        // controller must exist on the gun.
        Controller const* const pxDismount = Find(uDismount);
        ASSERT_NE(nullptr, pxDismount);
        // The clip lasts 1 s, so one frame moves the parametric time by 1/30. Taking that off
        // gives what the handler saw in its last update, and as it did not hand back then, that
        // value cannot have been past halfway.
        EXPECT_LE(pxDismount->GetParametricTimer() - 1.0f / 30.0f, 0.5f + 1e-5f) << iFrames;
        Frame(xHandler);
        ++iFrames;
    }
    // The handler sees the time as the frame before left it, so the handover comes a frame or two
    // after the 15 that reach the middle.
    EXPECT_GE(iFrames, 15); // half of a 1 s clip at 30 frames a second
    EXPECT_LE(iFrames, 17);
    // The ID is asked for only after the handover, so the check applies to the controller the
    // handler records now.
    Controller const* const pxIdle = Find(xHandler.GetIdleControllerID());
    ASSERT_NE(nullptr, pxIdle);
    EXPECT_EQ(Controller::STATE_PLAYING, State(*pxIdle));
    EXPECT_EQ(m_uIdle, pxIdle->GetClipHash());
    EXPECT_EQ(xHandler.GetIdleGroupID(), pxIdle->GetParentID());

    // A turret whose blueprint names no dismount plays none.
    Tolva_Blueprint_System::Reset();
    // Made after the reset, so its constructor finds no blueprint and no animations.
    Handler xBare(m_xTurret);
    xBare.SetupGroupsAndIdle();
    // The gun still carries what the first handler put on it, so the count is compared before and
    // after the call and not with a fixed number.
    unsigned int const uHeld = m_xGun.GetControllerData().GetNumControllers();
    xBare.PlayDismountAnim();
    EXPECT_EQ(0u, xBare.GetDismountControllerID());
    EXPECT_EQ(uHeld, m_xGun.GetControllerData().GetNumControllers());
}
} // namespace zt_turret_animationhandler_test
