// The player's input handler against a recording fake of its neighbours:
// the skip prompt, the safety lock, the disabling rules, stance and sprint
// latches, the checkpoint record, the speed rule, look limits and assist,
// and the on-screen controls' choices.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"

#include <gtest/gtest.h>

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_TopDownMapControlMap.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_TestFake.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Button.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Input/Tolva_ControlMap.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_Cursor.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Input/Tolva_PriorityControlManager.h"
#include "Tolva/Independent/Interface/Tolva_Cursor.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace ZT_Actor_InputHandler_Test
{
typedef ZT_Actor_InputHandler H;

// A mapping whose value the test sets.
class FixedMapping : public Tolva_ControlMapping
{
public:
    // Keeps the address and not the value, so a test can change its array between frames and the
    // next map update picks the change up. The pointed-to value has to outlive the mapping.
    explicit FixedMapping(float const* pfValue) : m_pfValue(pfValue) {}
    void UpdateValue(bool, float& rfValue) override
    {
        SetArmed(true);
        rfValue = *m_pfValue;
    }
    // The type number is also how the last test of this file recognises its own mapping among
    // those of the touch controls.
    unsigned int GetType() const override { return 1; }
    void ResetValue_Internal(bool) override {}

private:
    float const* m_pfValue;
};

// An address the handler is given as its actor, never read: aligned as an
// actor is.
alignas(ZT_ClientEntity_Actor) char g_acActor[16];
// The buffer is far smaller than an actor, so anything that read a member through this pointer
// would read past it. The fake compares or ignores the pointer and answers from its own fields
// instead.
ZT_ClientEntity_Actor* const kpxActor = reinterpret_cast<ZT_ClientEntity_Actor*>(g_acActor);

// Answers the handler's questions about the game, the menus and the actor. What the handler sets,
// such as stance, speed and camera direction, is stored in the same fields that the getters read,
// so one frame's result is the next frame's input, as it would be with a real actor.
struct FakeNeighbours : ZT_Actor_InputHandler_Neighbours
{
    // Moved by the fixture's Frame after each update. With frames of 0.1 s, ten of them make a
    // second, which is what the timer tests count on.
    float fTime = 0.0f;
    float fFrame = 0.1f;
    bool bCutscene = false;
    bool bPauseMenu = false;
    bool bRadial = false;
    bool bSkipPage = false;
    bool bAnyKey = false;
    bool bAiming = false;
    bool bFiring = false;
    bool bTopDownMap = false;
    bool bRadialClosed = false;
    unsigned int uAimingState = 0;
    unsigned int uStance = H::kuStanceStand;
    unsigned int uSpeed = H::kuSpeedIdle;
    unsigned int uPlayerState = 1;
    float fHealth = 100.0f;
    unsigned int uSkips = 0;
    unsigned int uCamera = 0;
    bool bAssistHit = false;
    float fAssistDistance = 0.0f, fAssistRim = 0.0f;
    // Looking along +z, which is pitch 0 and yaw 0. The look tests recover the angles from this
    // unit vector: pitch is asin(y) and yaw is atan2(x, z).
    Tolva_Vector_3 xCamera = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    Tolva_Vector_3 xMoveDirection;
    std::vector<unsigned int> auTriggers;

    float GetFrameTime() override { return fFrame; }
    float GetLocalUnscaledTime() override { return fTime; }
    bool IsInputIntercepted() override { return false; }
    bool IsSendThisFrame() override { return false; }
    bool IsHalted() override { return false; }
    bool IsPauseMenuOpen() override { return bPauseMenu; }
    bool IsCutsceneControllingCamera() override { return bCutscene; }
    bool IsMoviePlaying() override { return false; }
    bool IsBulletCamActive() override { return false; }
    bool IsCutawayCamActive() override { return false; }
    unsigned int GetPlayerState() override { return uPlayerState; }
    bool IsWarmup() override { return false; }
    bool WasAnyKeyPressed() override { return bAnyKey; }
    bool IsAutoContextMoveOn() override { return true; }
    bool IsLookInverted() override { return false; }
    void GetLookSensitivity(bool, float& rfX, float& rfY) override { rfX = rfY = 1.0f; }
    bool IsAutoCentreOn() override { return false; }
    bool IsRadialMenuOpen() override { return bRadial; }
    // The full-screen scoreboard and the menu map's back control.
    bool bHasBoard = false, bBoardOpen = false, bMenuBack = false, bGameEnding = false;
    std::vector<std::string> axBoardCalls;
    bool HasScoreboard() override { return bHasBoard; }
    bool IsGameEnding() override { return bGameEnding; }
    bool IsScoreboardOpen() override { return bBoardOpen; }
    void CloseScoreboard() override { axBoardCalls.push_back("close"); }
    // The paging value goes into the recorded text, so a plain opening can be told from paging.
    // Opening carries 151, the first number past the action table, as its sign for no paging.
    void RequestScoreboard(unsigned int uPaging, float) override { axBoardCalls.push_back("request " + std::to_string(uPaging)); }
    bool IsMenuBackRequested() override { return bMenuBack; }
    bool IsSkipPageOpen() override { return bSkipPage; }
    void OpenSkipPage() override { bSkipPage = true; }
    void CloseSkipPage() override { bSkipPage = false; }
    void RequestCutsceneSkip() override { ++uSkips; }
    void FireActionTrigger(unsigned int uHash) override { auTriggers.push_back(uHash); }
    bool bTutorialShowing = false, bCollectibleShowing = false, bCollectibleViewerOpen = false;
    std::vector<char const*> aszMenuCalls;
    bool IsTutorialShowing() override { return bTutorialShowing; }
    void ShowTutorial() override { aszMenuCalls.push_back("tutorial"); }
    bool IsCollectibleShowing() override { return bCollectibleShowing; }
    void SetPopupCollectibleData() override { aszMenuCalls.push_back("pop-up"); }
    bool IsCollectibleViewerOpen() override { return bCollectibleViewerOpen; }
    void RequestCollectibleViewer() override { aszMenuCalls.push_back("viewer"); }
    // The handler finds its actor by this id on each lookup. The fixture gives it 7, while 42 is
    // what the handler is constructed with, so mixing up the two would find no actor.
    ZT_ClientEntity_Actor* FindActor(unsigned int uGuid) override { return uGuid == 7 ? kpxActor : nullptr; }
    // The stand-in actor has no hands: the equipment is idle.
    unsigned int GetEquipmentRequestedState(ZT_ClientEntity_Actor*) override { return 0; }
    unsigned int GetCurrentItemCategory(ZT_ClientEntity_Actor*) override { return 0; }
    bool IsReloading(ZT_ClientEntity_Actor*) override { return false; }
    float GetMovementSpeedLimit(ZT_ClientEntity_Actor*) override { return 3.0f; }
    void CancelEquipmentUse(ZT_ClientEntity_Actor*) override {}
    bool IsOffHandInUse(ZT_ClientEntity_Actor*) override { return false; }
    bool IsOffHandBeingUsed(ZT_ClientEntity_Actor*, unsigned int) override { return false; }
    float GetHealth(ZT_ClientEntity_Actor*) override { return fHealth; }
    // The stand-in actor has no heart-rate handler.
    bool IsEmptyLungActive(ZT_ClientEntity_Actor*) override { return false; }
    void ToggleEmptyLung(ZT_ClientEntity_Actor*) override {}
    // The weapon's sway and recoil: the angles seen, then moved by the kick.
    std::vector<std::pair<float, float>> axWobbleSeen;
    float fKickPitch = 0.0f, fKickYaw = 0.0f;
    // Notes the angles as they came in before it adds the kick. A test can therefore check both
    // the view the handler started from and the one it made of the result.
    void UpdateWobbleAndRecoil(ZT_ClientEntity_Actor*, float& rfPitch, float& rfYaw) override
    {
        axWobbleSeen.emplace_back(rfPitch, rfYaw);
        rfPitch += fKickPitch;
        rfYaw += fKickYaw;
    }
    // Nor a revive target or a resuscitating state.
    void SetReviveTarget(ZT_ClientEntity_Actor*, unsigned int) override {}
    bool IsResuscitating(ZT_ClientEntity_Actor*) override { return false; }
    void SetResuscitating(ZT_ClientEntity_Actor*, bool) override {}
    unsigned int GetStance(ZT_ClientEntity_Actor*) override { return uStance; }
    void SetStance(ZT_ClientEntity_Actor*, unsigned int u) override { uStance = u; }
    unsigned int GetMovementSpeed(ZT_ClientEntity_Actor*) override { return uSpeed; }
    void SetMovementSpeed(ZT_ClientEntity_Actor*, unsigned int u) override { uSpeed = u; }
    void SetMovementDirection(ZT_ClientEntity_Actor*, Tolva_Vector_3 const& v) override { xMoveDirection = v; }
    Tolva_Vector_3 GetCameraDirection(ZT_ClientEntity_Actor*) override { return xCamera; }
    void SetCameraDirection(ZT_ClientEntity_Actor*, Tolva_Vector_3 const& v) override { xCamera = v; }
    Tolva_Vector_3 GetPosition(ZT_ClientEntity_Actor*) override { return Tolva_Vector_3(0.0f, 0.0f, 0.0f); }
    bool IsInTraversal(ZT_ClientEntity_Actor*) override { return false; }
    bool UsesTurret(ZT_ClientEntity_Actor*) override { return false; }
    bool bCarrying = false;
    bool IsCarryingBody(ZT_ClientEntity_Actor*) override { return bCarrying; }
    bool HasMoveTests(ZT_ClientEntity_Actor*) override { return true; }
    unsigned int GetAimingState(ZT_ClientEntity_Actor*) override { return uAimingState; }
    bool IsAimingDownSights(ZT_ClientEntity_Actor*) override { return bAiming; }
    bool IsFiring(ZT_ClientEntity_Actor*) override { return bFiring; }
    unsigned int GetRequestedCameraType(ZT_ClientEntity_Actor*) override { return uCamera; }
    bool TestLookAssist(ZT_ClientEntity_Actor*, float, float& rfDistance, float& rfRim) override
    {
        rfDistance = fAssistDistance;
        rfRim = fAssistRim;
        return bAssistHit;
    }
    unsigned int uAirlock = 0;
    bool bAirlockLocked = false;
    Tolva_Vector_3 xAirlockOut;
    bool bLocksDirection = false;
    // The return value is the kind of contact the airlock test goes through: 0 for none, 1 for
    // being pushed out, 2 for approaching and 3 for being near. rxOut gives the direction
    // belonging to it and need not be of unit length.
    unsigned int TestAirlocks(ZT_ClientEntity_Actor*, Tolva_Vector_3 const&, Tolva_Vector_3 const&, Tolva_Vector_3& rxOut,
                              bool& rbLocked) override
    {
        rxOut = xAirlockOut;
        rbLocked = bAirlockLocked;
        return uAirlock;
    }
    bool LocksInputDirection(ZT_ClientEntity_Actor*) override { return bLocksDirection; }
    // Stance permissions: stance changes, crouch and prone toggles.
    bool bCanChangeStance = true, bCanChangeCrouch = true, bCanChangeProne = true;
    bool CanChangeStance(ZT_ClientEntity_Actor*) override { return bCanChangeStance; }
    bool CanChangeCrouch(ZT_ClientEntity_Actor*) override { return bCanChangeCrouch; }
    bool CanChangeProne(ZT_ClientEntity_Actor*) override { return bCanChangeProne; }
    CoverEnd xCoverEnd;
    // A wall ahead answers uWallSpeed and the slide xWallSlide; none lets
    // the speed asked for through.
    bool bWall = false;
    unsigned int uWallSpeed = 0;
    Tolva_Vector_3 xWallSlide;
    // 99 is no speed the handler asks for, so finding it after a frame means that the wall test
    // was not called.
    unsigned int uWallAsked = 99;
    CoverEnd GetCoverEnd(ZT_ClientEntity_Actor*) override { return xCoverEnd; }
    unsigned int CanMoveInDirection(ZT_ClientEntity_Actor*, Tolva_Vector_3 const&, unsigned int uSpeed, Tolva_Vector_3& rxSlide) override
    {
        uWallAsked = uSpeed;
        if (!bWall)
            return uSpeed;
        rxSlide = xWallSlide;
        return uWallSpeed;
    }
    // Interaction triggers: stand-in pointers to these records.
    struct Trigger
    {
        bool bCan = false;
        int aiAction[2] = {151, 151};
        bool abDone[2] = {false, false};
        std::vector<bool> abSet;   // SetTriggered's second-interaction flags
    };
    std::vector<Trigger> axTriggers;
    bool bCancelling = false, bInterruptible = true;
    unsigned int uPressesHeard = 0, uSearchAsked = 0;
    bool bSearchTakes = false;
    // The handler is handed addresses of elements of axTriggers dressed as trigger pointers, and
    // this turns them back. The list must not be resized while such a pointer is in use, since
    // that may move the records.
    static Trigger* Of(ZT_ClientEntity_InteractionTrigger* px) { return reinterpret_cast<Trigger*>(px); }
    void GetInteractionTriggers(std::vector<ZT_ClientEntity_InteractionTrigger*>& rapx) override
    {
        for (Trigger& rx : axTriggers)
            rapx.push_back(reinterpret_cast<ZT_ClientEntity_InteractionTrigger*>(&rx));
    }
    bool CanBeTriggered(ZT_ClientEntity_InteractionTrigger* px) override { return Of(px)->bCan; }
    int GetInteractionControlAction(ZT_ClientEntity_InteractionTrigger* px, unsigned int u) override { return Of(px)->aiAction[u]; }
    bool IsInteractionDone(ZT_ClientEntity_InteractionTrigger* px, unsigned int u) override { return Of(px)->abDone[u]; }
    void SetTriggered(ZT_ClientEntity_InteractionTrigger* px, bool bSecond) override { Of(px)->abSet.push_back(bSecond); }
    void OnInteractionTrigger(ZT_ClientEntity_Actor*) override { ++uPressesHeard; }
    bool IsEquipmentCancellationRequested(ZT_ClientEntity_Actor*) override { return bCancelling; }
    bool CanInterruptItemUse(ZT_ClientEntity_Actor*) override { return bInterruptible; }
    // The count tells whether the handler got as far as the search triggers in a frame, which it
    // does when no interaction trigger has claimed the input.
    bool ProcessSearchTriggers(bool) override
    {
        ++uSearchAsked;
        return bSearchTakes;
    }
    bool IsFatalFall(ZT_ClientEntity_Actor*) override { return false; }
    bool IsTopDownMapActive() override { return bTopDownMap; }
    void CloseRadialMenu() override { bRadialClosed = true; }
};

// Builds a handler whose actions all read from one array of floats. A test sets values with Set,
// steps with Frame and looks at the fake for the outcome. The safety lock is running at the start,
// so most tests switch it off first.
class ZT_Actor_InputHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        H::Test_Reset();
        ZT_Actor_InputHandler_Neighbours::Set(&m_xN);
        // Made after the fake is installed, so that nothing the handler asks while it is set up
        // goes to the default neighbours.
        m_pxHandler = new H(42);
        m_pxHandler->SetActorGuid(7);
        // The game map and the cutscene map share the same values, so an action held by a test
        // keeps its value when the handler changes from one map to the other.
        for (unsigned int u = 0; u < H::INPUT_MAPPINGS_COUNT; ++u)
            for (H::MapIndex eMap : {H::kMapGame, H::kMapCutscene})
                m_pxHandler->GetControlMap(eMap)->StoreMapping(u, new FixedMapping(&m_afValues[u]));
    }
    void TearDown() override
    {
        // The handler goes while the fake is still installed, in case it asks its neighbours
        // anything on the way out. The local player is cleared as well, since the tests use
        // players that live on their own stack.
        delete m_pxHandler;
        ZT_Actor_InputHandler_Neighbours::Set(nullptr);
        ZT_Game_Core::SetLocalPlayer(nullptr);
        H::Test_Reset();
    }
    // One frame with these action values held.
    void Frame()
    {
        // The order matters: the map is chosen first, then its mappings are read, then the handler
        // acts on them. Reading before choosing would leave a newly current map with old values.
        // The clock moves last, so the first frame runs at time 0.
        m_pxHandler->UpdateCurrentControlMap();
        m_pxHandler->GetCurrentControlMap()->Update();
        m_pxHandler->Update(7, false);
        m_xN.fTime += m_xN.fFrame;
    }
    // The value stays until it is set again. A second press therefore needs a frame with 0 in
    // between, as the handler sees values frame by frame and not the calls made here.
    void Set(unsigned int uAction, float fValue) { m_afValues[uAction] = fValue; }

    FakeNeighbours m_xN;
    H* m_pxHandler = nullptr;
    float m_afValues[H::INPUT_MAPPINGS_COUNT] = {};
};

TEST_F(ZT_Actor_InputHandlerTest, MapsAreRegisteredAtTheirPrioritiesAndLeaveWithTheHandler)
{
    // The fixture's own handler already has its maps registered, so the test compares against this
    // count and not against 0. The inner block ends the second handler's life before the last
    // check.
    unsigned int const uBefore = Tolva_PriorityControlManager::GetNumEntries();
    {
        H xOther(43);
        EXPECT_EQ(Tolva_PriorityControlManager::GetNumEntries(), uBefore + 5);
        EXPECT_EQ(xOther.GetCurrentControlMap(), xOther.GetControlMap(H::kMapGame));
        unsigned int const uIndex = Tolva_PriorityControlManager::FindPriorityListEntry(xOther.GetControlMap(H::kMapCutscene));
        EXPECT_EQ(Tolva_PriorityControlManager::GetEntry(uIndex).m_uPriority, H::kuCutscenePriority);
        EXPECT_TRUE(Tolva_PriorityControlManager::GetEntry(uIndex).m_bExclusive);
        // The touch set-up: 37 contextual rows, the stick axes, the gamepad child.
        EXPECT_EQ(H::GetContextualRowCount(), 37u);
        Tolva_ControlMap* const pxLeft = xOther.GetControlMap(H::kMapGame)->GetChildMap(false);
        ASSERT_NE(pxLeft, nullptr);
        EXPECT_EQ(pxLeft->GetControllerIndex(), 2u);
        EXPECT_TRUE(pxLeft->IsAxis(H::INPUT_MOVE_FORWARD));
        ASSERT_NE(pxLeft->GetChildMap(false), nullptr);
        EXPECT_EQ(pxLeft->GetChildMap(false)->GetControllerIndex(), 3u);
        EXPECT_EQ(xOther.GetControlMap(H::kMapGame)->GetNumMappingsOfType(H::INPUT_PRONE), 3u);   // the stance button on three pages
    }
    EXPECT_EQ(Tolva_PriorityControlManager::GetNumEntries(), uBefore);
}

// The safety lock: every action reads 0 for its second, the skip action too
// unless the skip prompt is shown.
TEST_F(ZT_Actor_InputHandlerTest, SafetyLockReadsZeroUntilItRunsOut)
{
    Set(H::INPUT_FIRE, 1.0f);
    Set(H::INPUT_SKIP, 1.0f);
    m_pxHandler->GetCurrentControlMap()->Update();
    // A handler starts with the lock running, without any call to ask for it. The prompt is not
    // shown here, so the skip action is held at 0 together with the others.
    EXPECT_TRUE(m_pxHandler->GetAreControlsDisabled());
    EXPECT_EQ(m_pxHandler->GetControlMapValue(H::INPUT_FIRE), 0.0f);
    EXPECT_EQ(m_pxHandler->GetControlMapValue(H::INPUT_SKIP), 0.0f);
    // Ten steps of 0.1 s make up the one second. The timer is stepped directly and the map is not
    // updated again, so the 1 that is read afterwards was there all along and the lock merely hid
    // it.
    for (int i = 0; i < 10; ++i)
        m_pxHandler->UpdateControlSafetyLockTimer();
    EXPECT_FALSE(m_pxHandler->GetAreControlsDisabled());
    EXPECT_EQ(m_pxHandler->GetControlMapValue(H::INPUT_FIRE), 1.0f);
    // Reset starts the second afresh, which is why an action that read 1 a line earlier reads 0
    // again.
    m_pxHandler->Reset();
    EXPECT_EQ(m_pxHandler->GetControlMapValue(H::INPUT_FIRE), 0.0f);
    // Actions past the table are never disabled by flag and cannot be set.
    m_pxHandler->SetControlDisabled(151, true);
    m_pxHandler->DisableControlSafetyLock();
    EXPECT_FALSE(m_pxHandler->GetIsControlDisabled(151));
    EXPECT_EQ(H::GetControlMappingHash(151), 0u);
}

TEST_F(ZT_Actor_InputHandlerTest, SkipPromptShowsOnTheFirstPressAndSkipsOnASecondWithinThreeSeconds)
{
    m_pxHandler->DisableControlSafetyLock();
    m_xN.bCutscene = true;
    // The press has to come after this frame: the cutscene map becomes current and the page opens
    // here, with nothing pressed.
    Frame();   // the skip page opens
    EXPECT_TRUE(m_xN.bSkipPage);
    Set(H::INPUT_SKIP, 1.0f);
    Frame();
    Set(H::INPUT_SKIP, 0.0f);
    EXPECT_TRUE(H::ShouldDisplaySkipPrompt());
    EXPECT_EQ(m_xN.uSkips, 0u);
    // A frame with the action released. Without it the press would count as still held, and the
    // next frame would not be the second press that skips.
    Frame();
    Set(H::INPUT_SKIP, 1.0f);
    Frame();
    EXPECT_EQ(m_xN.uSkips, 1u);
    // After 3 s without a press the prompt hides; the next press only shows it.
    Set(H::INPUT_SKIP, 0.0f);
    // The skip has also taken the prompt down, so the press that follows starts over: it shows the
    // prompt, and the skip count stays at 1.
    Frame();
    Set(H::INPUT_SKIP, 1.0f);
    Frame();
    Set(H::INPUT_SKIP, 0.0f);
    EXPECT_TRUE(H::ShouldDisplaySkipPrompt());
    // 31 frames of 0.1 s are 3.1 s, just past the three seconds for which the prompt waits.
    for (int i = 0; i < 31; ++i)
        Frame();
    EXPECT_FALSE(H::ShouldDisplaySkipPrompt());
    Set(H::INPUT_SKIP, 1.0f);
    Frame();
    EXPECT_TRUE(H::ShouldDisplaySkipPrompt());
    EXPECT_EQ(m_xN.uSkips, 1u);
    // Leaving the cutscene closes the page.
    m_xN.bCutscene = false;
    Frame();
    EXPECT_FALSE(m_xN.bSkipPage);
}

TEST_F(ZT_Actor_InputHandlerTest, RadialMenuZeroesHandActionsButNotLookOrMovement)
{
    m_pxHandler->DisableControlSafetyLock();
    m_xN.bRadial = true;
    // Each action is held at 1, so a 0 read back is the menu's doing. Movement and look, 0, 1, 10
    // and 11, must come through unchanged, since the rest belong to the hands.
    for (unsigned int u : {0u, 1u, 10u, 11u, 32u, 33u, 35u, 78u, 88u})
        Set(u, 1.0f);
    m_pxHandler->GetCurrentControlMap()->Update();
    for (unsigned int u : {32u, 33u, 35u, 78u, 88u})
        EXPECT_EQ(m_pxHandler->GetControlMapValue(u), 0.0f) << u;
    for (unsigned int u : {0u, 1u, 10u, 11u})
        EXPECT_EQ(m_pxHandler->GetControlMapValue(u), 1.0f) << u;
}

TEST_F(ZT_Actor_InputHandlerTest, HeldProneTogglesOnceAndSprintReadsContextMove)
{
    m_pxHandler->DisableControlSafetyLock();
    Set(H::INPUT_PRONE, 1.0f);
    // Four frames, an even number, on purpose: a toggle on each frame would end standing again, so
    // prone at the end shows that the hold counted once.
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(m_xN.uStance, H::kuStanceProne);
    Set(H::INPUT_PRONE, 0.0f);
    // The release has to be seen by a frame before the next press can toggle back to standing.
    Frame();
    Set(H::INPUT_PRONE, 1.0f);
    Frame();
    EXPECT_EQ(m_xN.uStance, H::kuStanceStand);
    Set(H::INPUT_PRONE, 0.0f);
    // Sprinting: the context move reads 1 every frame.
    Set(H::INPUT_SPRINT_HOLD, 1.0f);
    Set(H::INPUT_MOVE_FORWARD, 1.0f);
    Frame();
    Frame();
    EXPECT_TRUE(m_pxHandler->IsSprintRequested());
    EXPECT_EQ(m_xN.uSpeed, H::kuSpeedSprint);
    EXPECT_EQ(m_pxHandler->GetControlMapValue(H::INPUT_CONTEXT_MOVE), 1.0f);
}

TEST_F(ZT_Actor_InputHandlerTest, StickDeflectionPicksWalkOrRunAndProneAimingFiringStops)
{
    struct Case
    {
        float fForward;
        float fWalk;
        unsigned int uSpeed;
    };
    // The function takes the squared deflection, so no root is needed. The limit between walk and
    // run is near 0.6: 0.59 squared is 0.348 and walks, 0.61 squared is 0.372 and runs. The walk
    // action keeps even a full deflection at a walk, and 0.05 is too little to move at all.
    for (Case const& rxCase : {Case{0.59f, 0.0f, H::kuSpeedWalk}, Case{0.61f, 0.0f, H::kuSpeedRun}, Case{1.0f, 1.0f, H::kuSpeedWalk},
                               Case{0.05f, 0.0f, H::kuSpeedIdle}})
        EXPECT_EQ(H::GetSpeedForInput(rxCase.fForward * rxCase.fForward, false, rxCase.fWalk), rxCase.uSpeed) << rxCase.fForward;
    m_pxHandler->DisableControlSafetyLock();
    Set(H::INPUT_MOVE_FORWARD, 1.0f);
    Frame();
    EXPECT_EQ(m_xN.uSpeed, H::kuSpeedRun);
    // Prone, aiming and firing have to come together for this stop. The movement input is cleared
    // too, not just the speed, so nothing later in the frame can move the actor on the old input.
    m_xN.uStance = H::kuStanceProne;
    m_xN.uAimingState = 2;
    m_xN.bFiring = true;
    Frame();
    EXPECT_EQ(m_xN.uSpeed, H::kuSpeedIdle);
    EXPECT_EQ(m_pxHandler->GetMovementInput().z, 0.0f);
}

TEST_F(ZT_Actor_InputHandlerTest, LookClampsPitchWrapsYawAndSprintTurnsSlowly)
{
    m_pxHandler->DisableControlSafetyLock();
    // With a frame of a whole second the turn in one update is large, so a handful of updates
    // reaches the limits and takes the yaw round.
    m_xN.fFrame = 1.0f;
    // Pitch up and down to the limits.
    for (float fInput : {1.0f, -1.0f})
    {
        Set(H::INPUT_LOOK_Y, fInput);
        // Steps just the map and the look, without the rest of a frame, so stance, movement and
        // triggers cannot affect the camera.
        for (int i = 0; i < 5; ++i)
            m_pxHandler->GetCurrentControlMap()->Update(), m_pxHandler->UpdateLookInput(kpxActor);
        float const fPitch = std::asin(m_xN.xCamera.y);
        // Both limits are positive amounts. The downward one is negated because looking down gives
        // a negative y and so a negative pitch.
        EXPECT_NEAR(fPitch, fInput > 0.0f ? H::GetAimLimitUp() : -H::GetAimLimitDown(), 1e-3f);
    }
    Set(H::INPUT_LOOK_Y, 0.0f);
    // Yaw stays in [-pi, pi).
    Set(H::INPUT_LOOK_X, 1.0f);
    for (int i = 0; i < 7; ++i)
    {
        m_pxHandler->GetCurrentControlMap()->Update();
        m_pxHandler->UpdateLookInput(kpxActor);
        float const fYaw = std::atan2(m_xN.xCamera.x, m_xN.xCamera.z);
        EXPECT_LE(fYaw, 3.1416f);
        EXPECT_GE(fYaw, -3.1416f);
    }
    // Sprinting: the yaw delta is one twentieth; pitch is untouched.
    float const fFull = m_pxHandler->GetLookDelta().y;
    // Set straight on the fake, as no movement is updated here. The stick is unchanged, so the two
    // deltas differ just by the sprint's factor: 0.05 of the full turn.
    m_xN.uSpeed = H::kuSpeedSprint;
    m_pxHandler->UpdateLookInput(kpxActor);
    EXPECT_NEAR(m_pxHandler->GetLookDelta().y, fFull * 0.05f, 1e-5f);
    // First person: the turn rates follow the turn; a paused frame (time 0)
    // keeps the last ones instead of dividing by it.
    m_xN.uCamera = 3;
    m_xN.uSpeed = H::kuSpeedIdle;
    Set(H::INPUT_LOOK_ZOOM_X, 0.2f);
    m_pxHandler->GetCurrentControlMap()->Update();
    m_pxHandler->UpdateLookInput(kpxActor);
    float const fTurnX = H::GetAnimatorTurnSpeedScale(false);
    EXPECT_GT(fTurnX, 0.5f);
    // A frame of length 0 is what a pause gives. Dividing the turn by it would spoil the rate, so
    // the earlier one has to be kept exactly.
    m_xN.fFrame = 0.0f;
    m_pxHandler->UpdateLookInput(kpxActor);
    EXPECT_EQ(H::GetAnimatorTurnSpeedScale(false), fTurnX);
    // The other axis had no input, so it rests at 0.5. That makes 0.5 the middle of the scale, and
    // the value above 0.5 a turn to one side.
    EXPECT_EQ(H::GetAnimatorTurnSpeedScale(true), 0.5f);
}

TEST_F(ZT_Actor_InputHandlerTest, RecoilAndSwayMoveTheLookAnglesBeforeTheInputAndTheClamp)
{
    m_pxHandler->DisableControlSafetyLock();
    m_xN.fFrame = 1.0f;
    m_xN.fKickPitch = 0.1f;
    m_xN.fKickYaw = -0.2f;
    // No look input is set, so the whole change of the view in this frame comes from the kick.
    m_pxHandler->GetCurrentControlMap()->Update();
    m_pxHandler->UpdateLookInput(kpxActor);
    ASSERT_EQ(m_xN.axWobbleSeen.size(), 1u);
    EXPECT_NEAR(m_xN.axWobbleSeen[0].first, 0.0f, 1e-5f);
    EXPECT_NEAR(m_xN.axWobbleSeen[0].second, 0.0f, 1e-5f);
    EXPECT_NEAR(std::asin(m_xN.xCamera.y), 0.1f, 1e-4f);
    EXPECT_NEAR(std::atan2(m_xN.xCamera.x, m_xN.xCamera.z), -0.2f, 1e-4f);
    // The next frame starts from the kicked view, and the input adds to it.
    Set(H::INPUT_LOOK_X, 0.5f);
    m_pxHandler->GetCurrentControlMap()->Update();
    m_pxHandler->UpdateLookInput(kpxActor);
    ASSERT_EQ(m_xN.axWobbleSeen.size(), 2u);
    EXPECT_NEAR(m_xN.axWobbleSeen[1].first, 0.1f, 1e-4f);
    EXPECT_NEAR(m_xN.axWobbleSeen[1].second, -0.2f, 1e-4f);
    // The view starts at -0.2 from the frame before, the kick takes off another 0.2, and the input
    // adds its own delta on top: -0.4 plus the delta.
    EXPECT_NEAR(std::atan2(m_xN.xCamera.x, m_xN.xCamera.z), -0.4f + m_pxHandler->GetLookDelta().y, 1e-4f);
    // A kick past the aim limit is held at it.
    Set(H::INPUT_LOOK_X, 0.0f);
    // Far beyond any pitch the view may have. The clamp therefore has to come after the kick, or
    // the recoil could turn the camera over.
    m_xN.fKickPitch = 3.0f;
    m_pxHandler->GetCurrentControlMap()->Update();
    m_pxHandler->UpdateLookInput(kpxActor);
    EXPECT_NEAR(std::asin(m_xN.xCamera.y), H::GetAimLimitUp(), 1e-3f);
}

TEST_F(ZT_Actor_InputHandlerTest, TheFirstUsableInteractionTriggerTakesAPressOfEitherControl)
{
    m_pxHandler->DisableControlSafetyLock();
    // The first record stays unusable, so the loop has to pass it over. The second is the one that
    // answers, and the third shows whether the loop stops there.
    m_xN.axTriggers.resize(3);
    m_xN.axTriggers[1].bCan = true;
    m_xN.axTriggers[1].aiAction[0] = 45;
    m_xN.axTriggers[1].aiAction[1] = 107;
    m_xN.axTriggers[2].bCan = true;   // never reached: the loop stops at the first usable one
    // Usable but not pressed: the flag holds the search triggers off.
    Frame();
    EXPECT_TRUE(m_pxHandler->GetInputFlags() & H::kucFlagInteraction);
    EXPECT_TRUE(m_xN.axTriggers[1].abSet.empty());
    EXPECT_EQ(m_xN.uSearchAsked, 0u);
    // The first control presses the first interaction.
    Set(45, 1.0f);
    Frame();
    // The flag passed on says which interaction was pressed: false for the first, true for the
    // second.
    EXPECT_EQ(m_xN.axTriggers[1].abSet, std::vector<bool>{false});
    EXPECT_EQ(m_xN.uPressesHeard, 1u);
    // With the first done its control does nothing, and holds the second off.
    m_xN.axTriggers[1].abDone[0] = true;
    // Both controls are now held. The first interaction is done, yet its held control still blocks
    // the second, so one long press cannot run through both. Releasing 45 is what lets 107 act.
    Set(107, 1.0f);
    Frame();
    EXPECT_EQ(m_xN.axTriggers[1].abSet.size(), 1u);
    Set(45, 0.0f);
    Frame();
    EXPECT_EQ(m_xN.axTriggers[1].abSet, (std::vector<bool>{false, true}));
    EXPECT_EQ(m_xN.uPressesHeard, 2u);
    EXPECT_TRUE(m_xN.axTriggers[2].abSet.empty());
    // A pending cancellation passes every trigger over; aiming, hands that
    // cannot stop or a busy actor (the radial menu) ask no trigger at all.
    m_xN.axTriggers[1].abDone[1] = false;
    // Control 107 is still held and its interaction open again, so the cancellation is the one
    // thing keeping the trigger from firing.
    m_xN.bCancelling = true;
    Frame();
    EXPECT_EQ(m_xN.axTriggers[1].abSet.size(), 2u);
    EXPECT_TRUE(m_xN.axTriggers[2].abSet.empty());
    EXPECT_FALSE(m_pxHandler->GetInputFlags() & H::kucFlagInteraction);
    m_xN.bCancelling = false;
    // The three cases in turn are aiming, hands that cannot be interrupted, and the radial menu.
    // Exactly one holds in each, so each is shown to be enough by itself.
    for (int iCase = 0; iCase < 3; ++iCase)
    {
        m_xN.bAiming = iCase == 0;
        m_xN.bInterruptible = iCase != 1;
        m_xN.bRadial = iCase == 2;
        unsigned int const uSearch = m_xN.uSearchAsked;
        Frame();
        EXPECT_EQ(m_xN.axTriggers[1].abSet.size(), 2u) << iCase;
        // With the interaction triggers passed over, the input goes on to the search triggers,
        // once in the frame.
        EXPECT_EQ(m_xN.uSearchAsked, uSearch + 1) << iCase;
        EXPECT_FALSE(m_pxHandler->GetInputFlags() & H::kucFlagInteraction) << iCase;
    }
    // A search trigger that takes the input sets the flag.
    m_xN.bRadial = false;
    m_xN.axTriggers[1].bCan = m_xN.axTriggers[2].bCan = false;
    m_xN.bSearchTakes = true;
    Frame();
    EXPECT_TRUE(m_pxHandler->GetInputFlags() & H::kucFlagInteraction);
}

TEST_F(ZT_Actor_InputHandlerTest, ControlActionsOutsideTheMapReadZero)
{
    m_pxHandler->DisableControlSafetyLock();
    m_xN.axTriggers.resize(1);
    m_xN.axTriggers[0].bCan = true;
    // The control comes from data as a signed number. -1 must not turn into an index, 151 is the
    // first past the table, and 100000 is far outside; each has to read 0 and so press nothing.
    for (int iAction : {-1, 151, 100000})
    {
        m_xN.axTriggers[0].aiAction[0] = iAction;
        Frame();
        EXPECT_TRUE(m_xN.axTriggers[0].abSet.empty()) << iAction;
    }
}

TEST_F(ZT_Actor_InputHandlerTest, LookAssistFadesFromRimAndFarToCentreAndNear)
{
    struct Case
    {
        float fDistance;
        float fRim;
        float fFactor;
    };
    // The factor runs from 1 at 2 units to 2 at 30, so 16, halfway between, gives 1.5. Distances
    // below 2 stay at 1. At the rim the factor is 2 however near the target is, so the weaker of
    // the two conditions decides.
    for (Case const& rxCase : {Case{2.0f, 1.0f, 2.0f}, Case{30.0f, 0.0f, 2.0f}, Case{2.0f, 0.0f, 1.0f}, Case{1.0f, 0.0f, 1.0f},
                               Case{16.0f, 0.0f, 1.5f}})
        EXPECT_NEAR(H::GetLookAssistMultiplier(rxCase.fDistance, rxCase.fRim), rxCase.fFactor, 1e-4f) << rxCase.fDistance;
    // Ranges from data that meet leave no fade: the outer factor holds.
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(0xC53E9AE1u);
    ASSERT_NE(pxType, nullptr);
    Tolva_Blueprint* const pxAssist = new Tolva_Blueprint();
    pxAssist->SetHashIDs(0xE845FEA3u, 0);
    Tolva_Value xRange;
    xRange.SetValue(10.0f);
    pxAssist->AddParameter(0x5F28555Fu, xRange);
    pxAssist->AddParameter(0x60DFB45Cu, xRange);
    pxType->GetBlueprints().AllocateBuckets(4);
    pxType->GetBlueprints().Insert(0xE845FEA3u, pxAssist);
    m_pxHandler->RefreshBlueprintData();
    // The type is taken away again before the ranges are checked, so the refresh must have copied
    // the numbers and must not read the blueprint later.
    Tolva_Blueprint_System::DestroyType(0xC53E9AE1u);
    EXPECT_EQ(H::GetLookAssistRange(true), 10.0f);
    // Below, at and beyond the single range value. The width of the fade is 10 - 10 = 0, so an
    // interpolation would divide by zero; the outer factor of 2 is used for all three.
    for (float fDistance : {5.0f, 10.0f, 20.0f})
        EXPECT_EQ(H::GetLookAssistMultiplier(fDistance, 0.0f), 2.0f) << fDistance;
    // Sensitivity curves: a negative exponent counts as 1.
    H::SensitityCurve xCurve;
    xCurve.afExponent[0] = -2.0f;
    // With the exponent taken as 1 the curve is a straight line from 0.1 to 1: an input of 0.5
    // gives 0.1 + 0.9 x 0.5 = 0.55.
    EXPECT_NEAR(xCurve.Evaluate(0, 0.0f), 0.1f, 1e-6f);
    EXPECT_NEAR(xCurve.Evaluate(0, 0.5f), 0.55f, 1e-6f);
}

TEST_F(ZT_Actor_InputHandlerTest, CheckpointRecordRoundTripsAndRefusesWhatItCannotTrust)
{
    // Action 5 and action 150, the last one in the table, show that the flags keep their places to
    // the very end when they are read back.
    m_pxHandler->SetControlDisabled(5, true);
    m_pxHandler->SetControlDisabled(150, true);
    m_pxHandler->LockZoom(77, 0.25f);
    m_pxHandler->SetScopeToggleState(true);
    Tolva_Chunk_Memory_Stream xOut(1024u);
    m_pxHandler->WriteRecord(xOut);
    // 174 bytes in all. The first holds the version, the count of flags starts at byte 14, and the
    // 151 flags follow from byte 18, one byte for each action. The last five bytes come after the
    // flags. The damaged records below are cut with these offsets, so a change of layout has to be
    // carried over to them.
    EXPECT_EQ(xOut.GetPosition(), 4u + 2u + 4u + 4u + 4u + 151u + 4u + 1u);
    std::vector<unsigned char> const acBytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());

    H xRead(44);
    {
        Tolva_Chunk_Memory_Stream xIn(acBytes.data(), static_cast<unsigned int>(acBytes.size()));
        EXPECT_TRUE(xRead.ReadRecord(xIn));
    }
    xRead.DisableControlSafetyLock();
    EXPECT_TRUE(xRead.GetIsControlDisabled(5));
    EXPECT_TRUE(xRead.GetIsControlDisabled(150));
    EXPECT_TRUE(xRead.IsZoomLocked());
    EXPECT_EQ(xRead.GetLockTarget(), 77u);
    EXPECT_TRUE(xRead.GetScopeToggleState());

    struct Case
    {
        char const* szName;
        std::vector<unsigned char> acBytes;
        bool bRead;
        bool bChanges;
    };
    // A version the handler does not know. The record is passed over as a whole: reading counts as
    // a success, but nothing in the handler changes.
    std::vector<unsigned char> acV3 = acBytes;
    acV3[0] = 3;
    // 40 bytes end in the middle of the flags, after 22 of the 151.
    std::vector<unsigned char> acCut(acBytes.begin(), acBytes.begin() + 40);
    // The first 14 bytes are kept and the count becomes the largest 32-bit number, with no bytes
    // behind it. Trusting it would run far past the end of the stream.
    std::vector<unsigned char> acHuge(acBytes.begin(), acBytes.begin() + 14);
    for (unsigned char uc : {0xFF, 0xFF, 0xFF, 0xFF})
        acHuge.push_back(uc);
    // Ends right after the flags, as version 0 has nothing behind them. The handler must not
    // expect the last five bytes here, and the read succeeds.
    std::vector<unsigned char> acV0(acBytes.begin(), acBytes.begin() + 18 + 151);
    acV0[0] = 0;
    for (Case const& rxCase : {Case{"version 3", acV3, true, false}, Case{"cut short", acCut, false, true},
                               Case{"count past the bytes", acHuge, false, true}, Case{"version 0", acV0, true, true}})
    {
        H xTarget(45);
        unsigned int const uType = xTarget.GetControllerTypeLastSeen();
        Tolva_Chunk_Memory_Stream xIn(rxCase.acBytes.data(), static_cast<unsigned int>(rxCase.acBytes.size()));
        EXPECT_EQ(xTarget.ReadRecord(xIn), rxCase.bRead) << rxCase.szName;
        // The zoom lock lies before the flags, so it is taken over even when the read fails later
        // on. What lies behind the flags keeps its starting value in all four cases.
        EXPECT_EQ(xTarget.IsZoomLocked(), rxCase.bChanges) << rxCase.szName;
        EXPECT_EQ(xTarget.GetControllerTypeLastSeen(), uType) << rxCase.szName;
        EXPECT_FALSE(xTarget.GetScopeToggleState()) << rxCase.szName;
    }
}

// A held direction (ladders): the stick's world direction stays while the
// stick turns less than 30 degrees; past that the new direction is taken.
TEST_F(ZT_Actor_InputHandlerTest, HeldDirectionStaysUntilTheStickTurnsPastThirtyDegrees)
{
    m_pxHandler->DisableControlSafetyLock();
    m_xN.bLocksDirection = true;
    // Angles are measured from straight ahead towards the right, so strafe is the sine and forward
    // the cosine. The result is the direction the handler ended up with, in degrees.
    auto Push = [&](float fDegrees) {
        float const fRadians = fDegrees * 0.017453292f;
        Set(H::INPUT_MOVE_STRAFE, std::sin(fRadians));
        Set(H::INPUT_MOVE_FORWARD, std::cos(fRadians));
        Frame();
        return std::atan2(m_pxHandler->GetMovementInput().x, m_pxHandler->GetMovementInput().z) * 57.29578f;
    };
    EXPECT_NEAR(Push(0.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(Push(25.0f), 0.0f, 1e-3f);   // held
    EXPECT_NEAR(Push(35.0f), 35.0f, 1e-3f);  // turned past 30: taken
    // The turn is measured from the direction that is held, not from the last stick position: 50
    // is just 15 from the 35 taken before, so 35 stays. The order of the pushes therefore matters.
    EXPECT_NEAR(Push(50.0f), 35.0f, 1e-3f);
    m_xN.bLocksDirection = false;
    EXPECT_NEAR(Push(50.0f), 50.0f, 1e-3f);
}

// Airlocks: one pushing out turns the input outwards at walking speed and
// marks the actor blocked when it pushed against it; time in a locked one
// adds up and starts again outside.
TEST_F(ZT_Actor_InputHandlerTest, AirlockPushesOutAndCountsLockedTime)
{
    m_pxHandler->DisableControlSafetyLock();
    Set(H::INPUT_MOVE_FORWARD, 1.0f);
    Set(H::INPUT_SPRINT_HOLD, 1.0f);
    m_xN.uAirlock = 1;
    // Of length 2 on purpose. The direction that reaches the actor is checked to be -1, so the
    // handler has to normalise it.
    m_xN.xAirlockOut = Tolva_Vector_3(0.0f, 0.0f, -2.0f);
    m_xN.bAirlockLocked = true;
    Frame();
    Frame();
    EXPECT_EQ(m_xN.uSpeed, H::kuSpeedWalk);
    EXPECT_NEAR(m_xN.xMoveDirection.z, -1.0f, 1e-5f);
    EXPECT_TRUE(H::IsBlockedByAirlock());
    EXPECT_NEAR(H::GetBlockedByAirlockDir().z, -1.0f, 1e-5f);
    // Two frames of 0.1 s in the locked airlock.
    EXPECT_NEAR(H::GetTimeInLockedAirlock(), 0.2f, 1e-5f);
    // Near an airlock (kind 3): walking only, and not locked.
    m_xN.uAirlock = 3;
    m_xN.bAirlockLocked = false;
    Frame();
    EXPECT_EQ(m_xN.uSpeed, H::kuSpeedWalk);
    EXPECT_GT(m_xN.xMoveDirection.z, 0.0f);
    // One frame in an unlocked state clears the sum completely; the time does not run down bit by
    // bit.
    EXPECT_EQ(H::GetTimeInLockedAirlock(), 0.0f);
    // Approaching at a slant (kind 2 with a slide): along the wall at a
    // walk; pushed out or approaching, a prone actor crouches when it may.
    Set(H::INPUT_SPRINT_HOLD, 0.0f);   // a sprinting prone actor crouches anyway
    m_xN.uAirlock = 2;
    // The slide has length 3 and comes out as 1 along x, with nothing left of the forward push.
    m_xN.xAirlockOut = Tolva_Vector_3(3.0f, 0.0f, 0.0f);
    m_xN.uStance = H::kuStanceProne;
    // With crouching forbidden the actor has to stay prone even though the airlock asks for it.
    // The permission is given back before the rest is checked.
    m_xN.bCanChangeCrouch = false;
    Frame();
    EXPECT_EQ(H::kuStanceProne, m_xN.uStance);
    m_xN.uStance = H::kuStanceStand;
    m_xN.bCanChangeCrouch = true;
    Frame();
    EXPECT_EQ(m_xN.uSpeed, H::kuSpeedWalk);
    EXPECT_NEAR(m_xN.xMoveDirection.x, 1.0f, 1e-5f);
    EXPECT_NEAR(m_xN.xMoveDirection.z, 0.0f, 1e-5f);
    m_xN.uStance = H::kuStanceProne;
    Frame();
    EXPECT_EQ(H::kuStanceCrouch, m_xN.uStance);
    m_xN.uAirlock = 3;
    m_xN.uStance = H::kuStanceProne;
    Frame();
    EXPECT_EQ(H::kuStanceProne, m_xN.uStance) << "only near: no crouch";
    m_xN.uStance = H::kuStanceStand;
    // Away from any airlock the sprint returns, so the walking limit holds just while one is near.
    m_xN.uAirlock = 0;
    Set(H::INPUT_SPRINT_HOLD, 1.0f);
    Frame();
    Frame();
    EXPECT_EQ(m_xN.uSpeed, H::kuSpeedSprint);
}

// At an open cover end (the wall ahead along +z, its normal -z; the right
// end, cover state 2, lies along -x), a stick pressed into the wall towards
// that end stops the actor once it is at the emerge point, within the
// overshoot past it; any other press, or the other end, moves on.
TEST_F(ZT_Actor_InputHandlerTest, CoverEndStopsAStickPressedTowardsTheOpenSide)
{
    struct Case
    {
        char const* szName;
        unsigned int uCoverState;
        float fDistance, fStrafe, fForward, fWalk;
        bool bRequireWalk, bStops;
    };
    // The stick (-0.6, 0.8) has length 1 and points into the wall and towards -x, where the right
    // end lies. Each row changes one thing against the first: the end, the distance, the direction
    // of the stick or the walk rule. The distance falls below 0 past the emerge point; -0.1 still
    // stops, -0.25 is too far.
    Case const axCases[] = {
        {"into the wall towards the end", 2, -0.1f, -0.6f, 0.8f, 0.0f, false, true},
        {"at the emerge point", 2, 0.0f, -0.6f, 0.8f, 0.0f, false, true},
        {"the other end", 1, -0.1f, -0.6f, 0.8f, 0.0f, false, false},
        {"the other end, pressed its way", 1, -0.1f, 0.6f, 0.8f, 0.0f, false, true},
        {"before the emerge point", 2, 0.05f, -0.6f, 0.8f, 0.0f, false, false},
        {"past the overshoot", 2, -0.25f, -0.6f, 0.8f, 0.0f, false, false},
        {"along the wall", 2, -0.1f, -1.0f, 0.0f, 0.0f, false, false},
        {"out of cover", 0, -0.1f, -0.6f, 0.8f, 0.0f, false, false},
        {"running when a walk is required", 2, -0.1f, -0.6f, 0.8f, 0.0f, true, false},
        {"walking when a walk is required", 2, -0.1f, -0.6f, 0.8f, 1.0f, true, true},
    };
    m_pxHandler->DisableControlSafetyLock();
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        // Starts from the default tuning in each row, so one row's walk rule does not carry over.
        // The tuning is shared by all handlers, hence the reset after the loop.
        ZT_Actor_MoveTestsHandler::Tuning xTuning;
        xTuning.bCoverCornerStopRequireWalkInput = c.bRequireWalk;
        ZT_Actor_MoveTestsHandler::SetTuning(xTuning);
        m_xN.xCoverEnd.uCoverState = c.uCoverState;
        m_xN.xCoverEnd.xCoverNormal = Tolva_Vector_3(0.0f, 0.0f, -1.0f);
        m_xN.xCoverEnd.fDistanceToEmerge = c.fDistance;
        Set(H::INPUT_MOVE_STRAFE, c.fStrafe);
        Set(H::INPUT_MOVE_FORWARD, c.fForward);
        Set(H::INPUT_WALK, c.fWalk);
        Frame();
        // A row that does not stop has to move at the speed its stick asks for: a walk with the
        // walk action, otherwise a run.
        EXPECT_EQ(m_xN.uSpeed, c.bStops ? H::kuSpeedIdle : (c.fWalk != 0.0f ? H::kuSpeedWalk : H::kuSpeedRun));
        EXPECT_EQ(m_pxHandler->GetMovementInput().MagnitudeSqd() == 0.0f, c.bStops);
    }
    ZT_Actor_MoveTestsHandler::Test_Reset();
}

// Along walls the move tests' answer caps the speed at a walk or stops the
// actor, and a slide they give becomes the direction; a clear way leaves
// the stick alone; with the wall tests off nothing is asked.
TEST_F(ZT_Actor_InputHandlerTest, WallsAheadLowerTheSpeedAndSlideTheDirection)
{
    struct Case
    {
        char const* szName;
        bool bEnabled, bWall;
        unsigned int uWallSpeed;
        float fWalk;
        unsigned int uSpeed;
        Tolva_Vector_3 xDirection;
        bool bAdjusted;
        unsigned int uAsked;
    };
    Tolva_Vector_3 const xSlide(0.8f, 0.0f, 0.6f);
    Tolva_Vector_3 const xAhead(0.0f, 0.0f, 1.0f);
    // The last column is the speed the wall test was asked about. It is the stick's wish and not
    // the answer, so a blocked actor still asks for a run. With the tests off the wall is there,
    // but 99 shows that nobody asked.
    Case const axCases[] = {
        {"clear", true, false, 0, 0.0f, H::kuSpeedRun, xAhead, false, H::kuSpeedRun},
        {"clear, walking", true, false, 0, 1.0f, H::kuSpeedWalk, xAhead, false, H::kuSpeedWalk},
        {"head on", true, true, H::kuSpeedIdle, 0.0f, H::kuSpeedIdle, Tolva_Vector_3(), true, H::kuSpeedRun},
        {"steep slide", true, true, H::kuSpeedWalk, 0.0f, H::kuSpeedWalk, xSlide, true, H::kuSpeedRun},
        {"shallow slide", true, true, H::kuSpeedRun, 0.0f, H::kuSpeedRun, xSlide, true, H::kuSpeedRun},
        {"tests off", false, true, H::kuSpeedIdle, 0.0f, H::kuSpeedRun, xAhead, false, 99},
    };
    m_pxHandler->DisableControlSafetyLock();
    Set(H::INPUT_MOVE_FORWARD, 1.0f);
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        H::SetRunAtWallEnabled(c.bEnabled);
        m_xN.bWall = c.bWall;
        m_xN.uWallSpeed = c.uWallSpeed;
        m_xN.xWallSlide = xSlide;
        // Put back before each frame, so that a value left from the row before cannot pass for a
        // question asked in this one.
        m_xN.uWallAsked = 99;
        Set(H::INPUT_WALK, c.fWalk);
        Frame();
        EXPECT_EQ(m_xN.uSpeed, c.uSpeed);
        EXPECT_NEAR(m_xN.xMoveDirection.x, c.xDirection.x, 1e-5f);
        EXPECT_NEAR(m_xN.xMoveDirection.z, c.xDirection.z, 1e-5f);
        EXPECT_EQ((m_pxHandler->GetInputFlags() & H::kucFlagWallAdjusted) != 0, c.bAdjusted);
        EXPECT_EQ(m_xN.uWallAsked, c.uAsked);
    }
}

// The controls page's stance button: a tap shorter than 0.3 s crouches on
// release; a longer hold goes prone and its release does not crouch too.
TEST_F(ZT_Actor_InputHandlerTest, StanceButtonTapCrouchesAndALongerHoldGoesProneOnly)
{
    constexpr unsigned int kuControlsPage = 0x288836C9u, kuStanceButton = 0xCACDB730u;
    Tolva_TestClock xClock;
    Tolva_Cursor::Test_Reset(true);
    // A screen of 1000 by 1000 makes the button's corner from 900 to 1000 easy to hit: the finger
    // at 950, 950 lies in its middle.
    Tolva_Viewport::Test_SetSize(1000, 1000);
    Tolva_Cursor::Initialise();
    Tolva_GUIMenu_Root xButton;
    xButton.SetVirtualScreenRect(Tolva_Bounding_Rectangle(900, 900, 1000, 1000));
    xButton.SetOwnerMenu(kuControlsPage);
    // The button has to be registered before the handler is made, because the handler looks it up
    // while it sets up its touch mappings.
    Tolva_GUIMenu_System::RegisterRootObject(kuControlsPage, kuStanceButton, &xButton);
    Tolva_GUIMenu_System::SetMenuPageOpen(kuControlsPage, true);
    {
        // A handler made now binds the button; it holds the touch mappings only.
        delete m_pxHandler;
        m_pxHandler = new H(42);
        H& xTouch = *m_pxHandler;
        xTouch.DisableControlSafetyLock();
        // Frames of 0.05 s with the finger on the button for the first uHeld;
        // how many frames read crouch and prone.
        auto Press = [&](unsigned int uHeld, unsigned int& ruCrouch, unsigned int& ruProne) {
            ruCrouch = ruProne = 0;
            // Two frames with the finger lifted follow the held ones. The crouch is read on
            // release, so without them a tap would show nothing, and the next press would not
            // start from a lifted finger.
            for (unsigned int u = 0; u < uHeld + 2; ++u)
            {
                // The cursor is selected first, as the position set next applies to the selected
                // one.
                Tolva_Cursor::SetCursorIndex(0);
                Tolva_Cursor::SetScreenSpaceCoords(950, 950);
                Tolva_Cursor::SetCursorOffscreen(u >= uHeld, 0);
                Tolva_TestClock::Frame(0.05);
                xTouch.GetCurrentControlMap()->Update();
                ruCrouch += xTouch.GetControlMapValue(H::INPUT_CROUCH) > 0.0f ? 1u : 0u;
                ruProne += xTouch.GetControlMapValue(H::INPUT_PRONE) > 0.0f ? 1u : 0u;
            }
        };
        unsigned int uCrouch = 0, uProne = 0;
        // 3 frames of 0.05 s are 0.15 s, well under the limit, so the crouch is read in exactly
        // one frame. The 10 frames further down are 0.5 s and pass it.
        Press(3, uCrouch, uProne);
        EXPECT_EQ(uCrouch, 1u);
        EXPECT_EQ(uProne, 0u);
        Press(10, uCrouch, uProne);
        EXPECT_EQ(uCrouch, 0u);
        EXPECT_GE(uProne, 1u);
    }
    // The button lives on this test's stack, so its registration is withdrawn before it goes.
    Tolva_GUIMenu_System::RegisterRootObject(kuControlsPage, kuStanceButton, nullptr);
    Tolva_GUIMenu_System::ForgetPages();
    Tolva_Cursor::Shutdown();
    Tolva_Viewport::Test_Reset();
}

TEST_F(ZT_Actor_InputHandlerTest, OnScreenControlsFollowThePlayersState)
{
    // The static screen functions reach the handler through the local player, so one has to exist
    // and hold it. It is detached at the end because the handler belongs to the fixture.
    ZT_Player xPlayer(42);
    xPlayer.SetInputHandler(m_pxHandler);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    m_pxHandler->DisableControlSafetyLock();
    unsigned int const uDevice = Tolva_Input::GetLastInputDeviceType();
    Tolva_Input::SetLastInputDeviceType(1);   // a touch screen
    // 0.95 is the largest deflection that leaves the sprint alone; 0.96 switches it on. The screen
    // stays the same in both cases, so the toggle is a side effect of choosing it.
    EXPECT_EQ(H::DecideOnScreenScreen(0.95f, 0.0f), H::kScreenControls);
    EXPECT_FALSE(m_pxHandler->IsSprintToggled());
    EXPECT_EQ(H::DecideOnScreenScreen(0.96f, 0.0f), H::kScreenControls);
    EXPECT_TRUE(m_pxHandler->IsSprintToggled());
    // Paused: no screen (and no radial menu), but the top-down map keeps its own.
    ZT_Game_Core::SetPaused(true);
    m_xN.bRadial = true;
    EXPECT_EQ(H::DecideOnScreenScreen(0.0f, 0.0f), H::kScreenNone);
    EXPECT_TRUE(m_xN.bRadialClosed);
    m_xN.bRadial = m_xN.bRadialClosed = false;
    // The pause is still on. The map is asked about before the pause closes everything, or it
    // could not be used while the game stands still.
    m_xN.bTopDownMap = true;
    EXPECT_EQ(H::DecideOnScreenScreen(0.0f, 0.0f), H::kScreenMap);
    ZT_Game_Core::SetPaused(false);
    m_xN.bTopDownMap = false;
    // Another map current (a cutscene's): no screen.
    m_xN.bCutscene = true;
    // No full frame runs in this test, so the change of map has to be made by hand, both on
    // entering the cutscene and on leaving it.
    m_pxHandler->UpdateCurrentControlMap();
    EXPECT_EQ(H::DecideOnScreenScreen(0.0f, 0.0f), H::kScreenNone);
    m_xN.bCutscene = false;
    m_pxHandler->UpdateCurrentControlMap();
    // A dead player gets no screen, and a radial menu left open is closed, as it was for the
    // pause.
    m_xN.fHealth = 0.0f;
    m_xN.bRadial = true;
    EXPECT_EQ(H::DecideOnScreenScreen(0.0f, 0.0f), H::kScreenNone);
    EXPECT_TRUE(m_xN.bRadialClosed);
    xPlayer.SetInputHandler(nullptr);
    Tolva_Input::SetLastInputDeviceType(uDevice);
}
// The client actor's reset (its local player made a player in adversarial
// play) reaches the local player's handler: the safety lock runs again.
TEST_F(ZT_Actor_InputHandlerTest, ClientActorResetReachesTheLocalPlayersHandler)
{
    ZT_ClientActor_Neighbours::Get().ResetInputHandler(*kpxActor);   // no local player: nothing
    ZT_Player xPlayer(42);
    xPlayer.SetInputHandler(m_pxHandler);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    m_pxHandler->DisableControlSafetyLock();
    // The same call as the one at the top, now with a player to find. The actor passed in is just
    // an address, so the handler is reached through the local player.
    ZT_ClientActor_Neighbours::Get().ResetInputHandler(*kpxActor);
    EXPECT_TRUE(m_pxHandler->GetAreControlsDisabled());
    xPlayer.SetInputHandler(nullptr);
}
// Until the in-game front end shows the screens, the controls page is open
// exactly while the controls screen is the frame's.
// By default the chosen screen is the in-game front end's: it is requested
// (opened with the frame's page requests) and the others released; an open
// screen is not requested again. The map controls come only over the map.
TEST_F(ZT_Actor_InputHandlerTest, ByDefaultTheChosenScreenIsTheFrontEndsAndTheOthersAreReleased)
{
    Tolva_GUIMenu_System::Reset();
    ZT_FrontEnd_InGame::Test_Reset();
    ZT_FrontEnd_InGame_TestFake xPages;
    xPages.m_bPlaying = true;
    ZT_FrontEnd_InGame_Neighbours::Set(&xPages);
    struct Screen
    {
        unsigned int uScreen;
        GUIMENU_ID eID;
    };
    Screen const kaxScreens[] = {{H::kScreenControls, GUIMENU_ONSCREEN_CONTROLS},
                                 {H::kScreenBinoculars, GUIMENU_ONSCREEN_BINOS_CONTROLS},
                                 {H::kScreenScope, GUIMENU_ONSCREEN_SCOPE_CONTROLS},
                                 {H::kScreenMap, GUIMENU_ONSCREEN_MAP_CONTROLS},
                                 {H::kScreenRadial, GUIMENU_ONSCREEN_RADIAL_CONTROLS}};
    // The pages have to exist before they can be requested and opened; the fake makes an empty one
    // for each of the five screens.
    for (Screen const& rxScreen : kaxScreens)
        ZT_FrontEnd_InGame_TestFake::MakePage(ZT_FrontEnd_InGame::GetMenuPageHash(rxScreen.eID));
    // The plain base class and not the fake, since its own behaviour is what is tested.
    ZT_Actor_InputHandler_Neighbours xDefault;
    // Each step moves on from the screen before it, so it tests both an opening and a release. The
    // controls come round twice, which shows that a released page can be opened again, and the
    // closing step releases the last one with nothing to follow.
    for (unsigned int uScreen : {H::kScreenControls, H::kScreenBinoculars, H::kScreenRadial, H::kScreenScope, H::kScreenMap,
                                 H::kScreenControls, H::kScreenNone})
    {
        SCOPED_TRACE(uScreen);
        xDefault.ShowOnScreenControls(uScreen);
        EXPECT_EQ(xDefault.GetLastScreen(), uScreen);
        // The map's controls are expected to stay closed here, because the map itself is not open.
        bool const bOpens = uScreen != H::kScreenNone && uScreen != H::kScreenMap;
        EXPECT_EQ(ZT_FrontEnd_InGame::GetPageRequestCount(), bOpens ? 1u : 0u);
        ZT_FrontEnd_InGame::ProcessMenuPageRequests();
        // Opening and closing a page takes effect as the menus are updated and drawn, so two
        // rounds are run before the pages are checked.
        for (int i = 0; i < 2; ++i)
        {
            Tolva_GUIMenu_System::UpdateFromList(0);
            Tolva_GUIMenu_System::Render();
        }
        for (Screen const& rxScreen : kaxScreens)
            EXPECT_EQ(ZT_FrontEnd_InGame::IsMenuPageOpen(rxScreen.eID, false, false), bOpens && rxScreen.uScreen == uScreen)
                << rxScreen.eID;
        // Asking for the same screen again must add no request, or an open page would be requested
        // anew each frame.
        xDefault.ShowOnScreenControls(uScreen);
        EXPECT_EQ(ZT_FrontEnd_InGame::GetPageRequestCount(), 0u) << "an open screen is kept";
    }
    // The fake front end lives on this test's stack, so the pointer to it is cleared before it
    // goes.
    ZT_FrontEnd_InGame_Neighbours::Set(nullptr);
    Tolva_GUIMenu_System::Reset();
    ZT_FrontEnd_InGame::Test_Reset();
}
// The pages of the on-screen layout tests: the HUD overlay (9) and the
// three control screens (28-30), each stored widget under its hash.
class OnScreenLayoutPages
{
public:
    OnScreenLayoutPages()
    {
        Tolva_GUIMenu_System::Reset();
        ZT_FrontEnd_InGame::Test_Reset();
        ZT_FrontEnd_InGame_Neighbours::Set(&m_xPages);
        // Just these four pages exist; the other places in the array stay null, so an element may
        // be asked for on these menus alone.
        for (int iMenu : {9, 28, 29, 30})
            m_apxPages[iMenu] = ZT_FrontEnd_InGame_TestFake::MakePage(ZT_FrontEnd_InGame::GetMenuPageHash(static_cast<GUIMENU_ID>(iMenu)));
    }
    ~OnScreenLayoutPages()
    {
        // The fake front end is a member and is destroyed after this body, so it is taken out of
        // use first.
        ZT_FrontEnd_InGame_Neighbours::Set(nullptr);
        Tolva_GUIMenu_System::Reset();
        ZT_FrontEnd_InGame::Test_Reset();
    }
    static unsigned int Hash(unsigned int uWidget) { return ZT_FrontEnd_InGame::GetStoredWidgetHash(static_cast<STORED_WIDGETS>(uWidget)); }
    Tolva_GUIMenu_Root* Element(int iMenu, unsigned int uWidget, Tolva_Bounding_Rectangle const& rxBounds = {0.0f, 0.0f, 10.0f, 10.0f})
    {
        Tolva_GUIMenu_Root* const pxElement = ZT_FrontEnd_InGame_TestFake::GiveElement(*m_apxPages[iMenu], Hash(uWidget));
        pxElement->SetVirtualScreenRect(rxBounds);
        return pxElement;
    }
    // Contextual buttons need the real button class, as the test reads their enabled flag and
    // state. The widget's stored hash is its id, which is how the handler finds it on the page.
    Tolva_GUIMenu_Widget_Button* Button(int iMenu, unsigned int uWidget)
    {
        auto* const pxButton = new Tolva_GUIMenu_Widget_Button();
        pxButton->SetID(Hash(uWidget));
        m_apxPages[iMenu]->AddToThisContainer(pxButton);
        return pxButton;
    }
    // Looks at the widget's own flag and not at whether its page is open, so the layout can be
    // tested without opening any page.
    static bool Shown(Tolva_GUIMenu_Root const* pxWidget) { return !pxWidget->GetFlag(Tolva_GUIMenu_Root::kuFlagRenderingDisabled); }

private:
    ZT_FrontEnd_InGame_TestFake m_xPages;
    Tolva_GUIMenu_Menu_Page* m_apxPages[31] = {};
};

// The controls' stick: the knob follows the stick from the base's centre
// within 1.2 of its half width, the base hides while movement is disabled,
// the sprint indicator shows with sprint; the optics' controls show the
// stance's icon and the empty-lung icon; the HUD's widgets go to their
// touch anchors and hide in a shooting range.
TEST_F(ZT_Actor_InputHandlerTest, OnScreenLayoutFollowsTheStickStanceAndHUDAnchors)
{
    OnScreenLayoutPages xPages;
    Tolva_GUIMenu_Root* const pxBase = xPages.Element(28, 489, {100.0f, 500.0f, 200.0f, 600.0f});
    Tolva_GUIMenu_Root* const pxKnob = xPages.Element(28, 491, {0.0f, 0.0f, 20.0f, 20.0f});
    Tolva_GUIMenu_Root* const pxSprint = xPages.Element(28, 492);
    Tolva_GUIMenu_Root* apxIcons[2][3] = {};
    // The two optics pages have the same three icons in the same order, standing, crouching and
    // prone, under different widget numbers.
    for (unsigned int u = 0; u < 3; ++u)
    {
        apxIcons[0][u] = xPages.Element(29, 560 + u);
        apxIcons[1][u] = xPages.Element(30, 556 + u);
    }
    Tolva_GUIMenu_Root* const pxBreath = xPages.Element(30, 554);
    Tolva_GUIMenu_Root* const pxHeld = xPages.Element(30, 555);
    Tolva_GUIMenu_Root* const pxFirst = xPages.Element(9, 493);
    // 30 wide, so at its touch anchor, which starts at x = 400, its right edge is 430. The stick
    // bounds are compared with that edge further down.
    Tolva_GUIMenu_Root* const pxSecond = xPages.Element(9, 494, {0.0f, 0.0f, 30.0f, 40.0f});
    xPages.Element(9, 495, {300.0f, 10.0f, 310.0f, 20.0f});
    xPages.Element(9, 496, {400.0f, 50.0f, 410.0f, 60.0f});
    // The place for the first widget without touch. The second widget's counterpart is left out on
    // purpose, to show what a missing anchor does.
    xPages.Element(9, 497, {700.0f, 10.0f, 710.0f, 20.0f});
    Tolva_GUIMenu_Root* const pxStickBounds = xPages.Element(28, 522);

    ZT_Player xPlayer(42);
    xPlayer.SetInputHandler(m_pxHandler);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    m_pxHandler->DisableControlSafetyLock();
    unsigned int const uDevice = Tolva_Input::GetLastInputDeviceType();
    Tolva_Input::SetLastInputDeviceType(1);

    H::LayOutOnScreenControls(H::kScreenControls, 0.5f, -1.0f);
    EXPECT_TRUE(OnScreenLayoutPages::Shown(pxBase));
    // The base runs from 100 to 200 and 500 to 600, so its centre is 150, 550 and its half width
    // 50. The knob may travel 1.2 x 50 = 60 and is itself 20 wide. Half deflection gives 150 - 10
    // + 30 = 170; full deflection upwards gives 550 - 10 - 60 = 480.
    EXPECT_FLOAT_EQ(pxKnob->GetScaledWorldBounds().x0, 150.0f - 10.0f + 0.5f * 60.0f);
    EXPECT_FLOAT_EQ(pxKnob->GetScaledWorldBounds().y0, 550.0f - 10.0f - 60.0f);
    EXPECT_FALSE(OnScreenLayoutPages::Shown(pxSprint));
    m_pxHandler->SetSprintToggled(true);
    // Disabling the forward action is enough to hide the base, so one movement action stands for
    // the stick as a whole.
    m_pxHandler->SetControlDisabled(H::INPUT_MOVE_FORWARD, true);
    H::LayOutOnScreenControls(H::kScreenControls, 0.0f, 0.0f);
    EXPECT_FALSE(OnScreenLayoutPages::Shown(pxBase));
    EXPECT_FLOAT_EQ(pxKnob->GetScaledWorldBounds().x0, 170.0f) << "a hidden stick leaves its knob";
    EXPECT_TRUE(OnScreenLayoutPages::Shown(pxSprint));
    m_pxHandler->SetControlDisabled(H::INPUT_MOVE_FORWARD, false);

    struct Case
    {
        unsigned int uStance;
        unsigned int uShown;   // of standing, crouching, prone
    };
    for (Case const& rxCase : {Case{H::kuStanceStand, 0}, Case{H::kuStanceCrouch, 1}, Case{H::kuStanceProne, 2}})
    {
        SCOPED_TRACE(rxCase.uStance);
        m_xN.uStance = rxCase.uStance;
        H::LayOutOnScreenControls(H::kScreenBinoculars, 0.0f, 0.0f);
        H::LayOutOnScreenControls(H::kScreenScope, 0.0f, 0.0f);
        for (unsigned int uPage = 0; uPage < 2; ++uPage)
            for (unsigned int u = 0; u < 3; ++u)
                EXPECT_EQ(OnScreenLayoutPages::Shown(apxIcons[uPage][u]), u == rxCase.uShown) << uPage << " " << u;
    }
    // The fake actor never has an empty lung, so the plain icon shows and the held one stays
    // hidden.
    EXPECT_TRUE(OnScreenLayoutPages::Shown(pxBreath)) << "no empty lung";
    EXPECT_FALSE(OnScreenLayoutPages::Shown(pxHeld));

    H::LayOutHUDForTouch();
    EXPECT_FLOAT_EQ(pxFirst->GetScaledWorldBounds().x0, 300.0f);
    EXPECT_FLOAT_EQ(pxSecond->GetScaledWorldBounds().y0, 50.0f);
    EXPECT_FLOAT_EQ(pxStickBounds->GetScaledWorldBounds().x1, 430.0f) << "the stick bounds take the second widget's";
    EXPECT_TRUE(OnScreenLayoutPages::Shown(pxFirst) && OnScreenLayoutPages::Shown(pxSecond));
    unsigned int const uMode = ZT_Settings::GetGameMode();
    ZT_Settings::SetGameMode(GAMEMODE_SHOOTING_RANGE);
    // The device before the test may itself have been touch; 0 is used then, so that the second
    // pass is certain to run without it.
    Tolva_Input::SetLastInputDeviceType(uDevice == 1 ? 0 : uDevice);
    H::LayOutHUDForTouch();
    EXPECT_FALSE(OnScreenLayoutPages::Shown(pxFirst) || OnScreenLayoutPages::Shown(pxSecond));
    EXPECT_FLOAT_EQ(pxFirst->GetScaledWorldBounds().x0, 700.0f) << "without touch the other anchor";
    EXPECT_FLOAT_EQ(pxSecond->GetScaledWorldBounds().y0, 50.0f) << "a missing anchor leaves it";
    ZT_Settings::SetGameMode(uMode);
    xPlayer.SetInputHandler(nullptr);
    Tolva_Input::SetLastInputDeviceType(uDevice);
}

// A contextual button is greyed while its action cannot be used: disabled,
// or held back for want of its prompt; a button of two rows stays enabled
// while either can be used; the body buttons follow the body on the
// shoulder; each pass touches only its own page's buttons.
TEST_F(ZT_Actor_InputHandlerTest, ContextualButtonsGreyWhileTheirActionCannotBeUsed)
{
    // Adds the one answer that the shared fake leaves to the base class: whether an action is held
    // back for want of its prompt.
    struct Neighbours : FakeNeighbours
    {
        std::vector<unsigned int> auHeldBack;
        bool IsActionPromptUnavailable(unsigned int uAction) override
        {
            return std::find(auHeldBack.begin(), auHeldBack.end(), uAction) != auHeldBack.end();
        }
    } xN;
    ZT_Actor_InputHandler_Neighbours::Set(&xN);
    OnScreenLayoutPages xPages;
    Tolva_GUIMenu_Widget_Button* const pxMelee = xPages.Button(28, 508);
    Tolva_GUIMenu_Widget_Button* const pxFire = xPages.Button(28, 520);
    Tolva_GUIMenu_Widget_Button* const pxPickUpBody = xPages.Button(28, 530);
    Tolva_GUIMenu_Widget_Button* const pxDropBody = xPages.Button(28, 531);
    Tolva_GUIMenu_Widget_Button* const pxScopeReload = xPages.Button(30, 559);
    m_pxHandler->DisableControlSafetyLock();
    struct Case
    {
        char const* szName;
        std::vector<unsigned int> auDisabled, auHeldBack;
        bool bCarrying;
        bool bMelee, bFire, bPickUp, bDrop;
    };
    // The fire button stands for actions 33 and 34 and greys when both are disabled. The body
    // buttons are opposites while carrying is allowed, but with action 49 disabled and a body on
    // the shoulder, both are grey.
    std::vector<Case> const axCases = {
        {"all usable", {}, {}, false, true, true, true, false},
        {"melee without its prompt", {}, {95}, false, false, true, true, false},
        {"one fire action disabled", {33}, {}, false, true, true, true, false},
        {"both fire actions disabled", {33, 34}, {}, false, true, false, true, false},
        {"a body on the shoulder", {}, {}, true, true, true, false, true},
        {"carrying disabled", {49}, {}, true, true, true, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // The handler keeps its flags from case to case, so all are cleared before this case's own
        // are set.
        for (unsigned int u = 0; u < H::INPUT_MAPPINGS_COUNT; ++u)
            m_pxHandler->SetControlDisabled(u, false);
        for (unsigned int u : rxCase.auDisabled)
            m_pxHandler->SetControlDisabled(u, true);
        xN.auHeldBack = rxCase.auHeldBack;
        xN.bCarrying = rxCase.bCarrying;
        H::ProcessContextualButtons(H::kuControlsPage, kpxActor, m_pxHandler);
        EXPECT_EQ(pxMelee->m_bEnabled, rxCase.bMelee);
        EXPECT_EQ(pxFire->m_bEnabled, rxCase.bFire);
        EXPECT_EQ(pxFire->m_uState, rxCase.bFire ? Tolva_GUIMenu_Widget_Base::eSTATE_DEFAULT : Tolva_GUIMenu_Widget_Base::eSTATE_DISABLED);
        EXPECT_EQ(pxPickUpBody->m_bEnabled, rxCase.bPickUp);
        EXPECT_EQ(pxDropBody->m_bEnabled, rxCase.bDrop);
    }
    // Reload is a button on the scope's page. The first pass is for the controls page and must
    // leave it alone; the second, for its own page, greys it.
    m_pxHandler->SetControlDisabled(H::INPUT_RELOAD, true);
    H::ProcessContextualButtons(H::kuControlsPage, kpxActor, m_pxHandler);
    EXPECT_TRUE(pxScopeReload->m_bEnabled) << "the controls' pass leaves the scope controls";
    H::ProcessContextualButtons(H::kuScopeControlsPage, kpxActor, m_pxHandler);
    EXPECT_FALSE(pxScopeReload->m_bEnabled);
    // The local fake dies with this test, while the handler is deleted later in TearDown, so the
    // fixture's fake is put back first.
    ZT_Actor_InputHandler_Neighbours::Set(&m_xN);
}
// The scoreboard input: its button opens a closed board (no paging) and
// closes an open one, the paging buttons page an open one, nothing without
// a full-screen board or while the game ends; the menu map's back control
// closes it in any mode.
TEST_F(ZT_Actor_InputHandlerTest, TheScoreboardButtonsOpenPageAndCloseItAndMenuBackClosesIt)
{
    struct Case
    {
        char const* szName;
        bool bHasBoard, bOpen, bMenuBack, bEnding;
        int iAction;
        std::vector<std::string> axCalls;
    };
    // The request's number is what tells the rows apart: 151 opens without paging, 112 is passed
    // on for the first paging button. The last row presses nothing and has no full-screen board,
    // so the close can come just from the menu's back control.
    std::vector<Case> const axCases = {
        {"board, closed, pressed", true, false, false, false, H::INPUT_SCOREBOARD, {"request 151"}},
        {"board, open, pressed", true, true, false, false, H::INPUT_SCOREBOARD, {"close"}},
        {"board, open, paged", true, true, false, false, H::INPUT_SCOREBOARD_PAGE_A, {"request 112"}},
        {"board, closed, paged", true, false, false, false, H::INPUT_SCOREBOARD_PAGE_B, {}},
        {"no board, pressed", false, false, false, false, H::INPUT_SCOREBOARD, {}},
        {"board, game ending, pressed", true, false, false, true, H::INPUT_SCOREBOARD, {}},
        {"menu back", false, false, true, false, -1, {"close"}},
    };
    m_pxHandler->DisableControlSafetyLock();
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xN.bHasBoard = rxCase.bHasBoard;
        m_xN.bBoardOpen = rxCase.bOpen;
        m_xN.bMenuBack = rxCase.bMenuBack;
        m_xN.bGameEnding = rxCase.bEnding;
        m_xN.axBoardCalls.clear();
        // A row with -1 presses no action, and the cast would turn that into an index far outside
        // the array.
        if (rxCase.iAction >= 0)
            Set(static_cast<unsigned int>(rxCase.iAction), 1.0f);
        Frame();
        if (rxCase.iAction >= 0)
            Set(static_cast<unsigned int>(rxCase.iAction), 0.0f);
        EXPECT_EQ(m_xN.axBoardCalls, rxCase.axCalls);
    }
    m_xN.bMenuBack = false;
    m_xN.bHasBoard = false;
}

// The default menu answers: the skip prompt's page opens as a menu page when
// the content has one and is marked open otherwise (closing takes either
// away); the in-game views and the message-box page are the menu system's.
TEST_F(ZT_Actor_InputHandlerTest, ByDefaultTheSkipPageViewsAndMessageBoxesAreTheMenuSystems)
{
    ZT_FrontEnd_InGame_TestFake xPages;
    xPages.m_bPlaying = true;
    ZT_FrontEnd_InGame_Neighbours::Set(&xPages);
    ZT_Actor_InputHandler_Neighbours xDefault;
    for (bool bLoaded : {false, true})
    {
        SCOPED_TRACE(bLoaded);
        Tolva_GUIMenu_System::Reset();
        ZT_FrontEnd_InGame::Test_Reset();
        // The first pass has no such page in the content, the second has. The handler sees the
        // page as open in both, but the menu system knows it just in the second.
        if (bLoaded)
            ZT_FrontEnd_InGame_TestFake::MakePage(H::kuSkipPromptPage);
        EXPECT_FALSE(xDefault.IsSkipPageOpen());
        xDefault.OpenSkipPage();
        EXPECT_TRUE(xDefault.IsSkipPageOpen());
        EXPECT_EQ(Tolva_GUIMenu_System::IsMenuPageOpenByID(H::kuSkipPromptPage), bLoaded);
        Tolva_GUIMenu_System::UpdateFromList(0);
        Tolva_GUIMenu_System::Render();
        xDefault.CloseSkipPage();
        // A real page needs the menus to be updated and drawn before it is gone. The mark used
        // without a page is not affected by these rounds.
        for (int i = 0; i < 2; ++i)
        {
            Tolva_GUIMenu_System::UpdateFromList(0);
            Tolva_GUIMenu_System::Render();
        }
        EXPECT_FALSE(xDefault.IsSkipPageOpen());
    }
    // The binoculars view (7) is open exactly while its page is.
    EXPECT_FALSE(xDefault.IsMenuPageOpen(GUIMENU_BINOCULARS));
    ZT_FrontEnd_InGame_TestFake::MakePage(ZT_FrontEnd_InGame::GetMenuPageHash(GUIMENU_BINOCULARS));
    ZT_FrontEnd_InGame::RequestBinocularsScreen(false);
    // The request alone opens nothing; the page opens when the queued requests are processed.
    ZT_FrontEnd_InGame::ProcessMenuPageRequests();
    EXPECT_TRUE(xDefault.IsMenuPageOpen(GUIMENU_BINOCULARS));
    EXPECT_FALSE(xDefault.IsMenuPageOpen(GUIMENU_SCOPE));
    EXPECT_FALSE(xDefault.IsMenuPageOpen(GUIMENU_COUNT)) << "past the last in-game page";
    EXPECT_FALSE(xDefault.IsMessageBoxOpen());
    EXPECT_FALSE(xDefault.HasScoreboard()) << "the default mode shows no full-screen scoreboard";
    ZT_FrontEnd_InGame_Neighbours::Set(nullptr);
    Tolva_GUIMenu_System::Reset();
    ZT_FrontEnd_InGame::Test_Reset();
}

// The pause and map buttons reach the in-game pages: while nobody is paused
// they ask the player to pause first; once a player is paused the page is
// queued and the frame's non-game step opens it (as it opens any request
// queued before the frame). The map button also records its time.
TEST_F(ZT_Actor_InputHandlerTest, PauseAndMapButtonsReachTheInGamePagesAndTheFrameOpensTheRequests)
{
    struct Case
    {
        char const* szName;
        int iAction; // -1: nothing pressed
        bool bAnyPaused, bQueueScope;
        unsigned int uPauseMessages;
        GUIMENU_ID eOpened; // GUIMENU_NONE: no page opens
        int iPausePage;
        bool bMapTimeRecorded;
    };
    // The pause page column is set even when nothing opens: while the game runs, the button notes
    // which page it wants and asks for the pause, and the page itself comes later. In the last row
    // it stays at the pause page, its value after a reset.
    Case const axCases[] = {
        {"pause, running", H::INPUT_PAUSE, false, false, 1u, GUIMENU_NONE, GUIMENU_PAUSE, false},
        {"pause, paused", H::INPUT_PAUSE, true, false, 0u, GUIMENU_PAUSE, GUIMENU_PAUSE, false},
        {"map, running", H::INPUT_MAP, false, false, 1u, GUIMENU_NONE, GUIMENU_MAP_AND_OBJECTIVES, true},
        {"map, paused", H::INPUT_MAP, true, false, 0u, GUIMENU_MAP_AND_OBJECTIVES, GUIMENU_MAP_AND_OBJECTIVES, true},
        {"a queued request, nothing pressed", -1, false, true, 0u, GUIMENU_SCOPE, GUIMENU_PAUSE, false},
    };
    m_pxHandler->DisableControlSafetyLock();
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Pages, requests and the recorded map time are static, so each case has to start from an
        // empty menu system.
        Tolva_GUIMenu_System::Reset();
        ZT_FrontEnd_InGame::Test_Reset();
        ZT_FrontEnd_InGame_TestFake xPages;
        xPages.m_bPlaying = true;
        xPages.m_bAnyPaused = rxCase.bAnyPaused;
        xPages.m_fTime = 10.0f;
        ZT_FrontEnd_InGame_Neighbours::Set(&xPages);
        for (GUIMENU_ID const eID : {GUIMENU_PAUSE, GUIMENU_MAP_AND_OBJECTIVES, GUIMENU_SCOPE})
            ZT_FrontEnd_InGame_TestFake::MakePage(ZT_FrontEnd_InGame::GetMenuPageHash(eID));
        if (rxCase.bQueueScope)
            ZT_FrontEnd_InGame::RequestScopeScreen(false);
        if (rxCase.iAction >= 0)
            Set(static_cast<unsigned int>(rxCase.iAction), 1.0f);
        Frame();
        if (rxCase.iAction >= 0)
            Set(static_cast<unsigned int>(rxCase.iAction), 0.0f);

        EXPECT_EQ(xPages.m_abPausedMessages.size(), rxCase.uPauseMessages);
        // In the rows with GUIMENU_NONE the comparison is false for all three pages, so each of
        // them must be closed.
        for (GUIMENU_ID const eID : {GUIMENU_PAUSE, GUIMENU_MAP_AND_OBJECTIVES, GUIMENU_SCOPE})
            EXPECT_EQ(Tolva_GUIMenu_System::IsMenuPageOpenByID(ZT_FrontEnd_InGame::GetMenuPageHash(eID)), eID == rxCase.eOpened) << eID;
        // Empty for two different reasons: while running nothing was queued, and while paused the
        // same frame that queued the page also opened it.
        EXPECT_EQ(ZT_FrontEnd_InGame::GetPageRequestCount(), 0u);
        EXPECT_EQ(ZT_FrontEnd_InGame::GetPauseMenuPage(), rxCase.iPausePage);
        // The fake's time stands still at 10, so a map press recorded in this frame still blocks
        // another opening or closing.
        EXPECT_EQ(ZT_FrontEnd_InGame::CanRequestMapOpenOrClose(), !rxCase.bMapTimeRecorded);
        // The fake is made anew in each round of the loop, so the pointer has to be cleared before
        // this one goes out of scope.
        ZT_FrontEnd_InGame_Neighbours::Set(nullptr);
    }
    Tolva_GUIMenu_System::Reset();
    ZT_FrontEnd_InGame::Test_Reset();
}

// The tutorial button re-shows the HUD's tutorial prompt; without one it
// opens the collectible being shown (its pop-up data handed over unless the
// viewer is already open); with neither, and while paused, it does nothing.
TEST_F(ZT_Actor_InputHandlerTest, TheTutorialButtonOpensTheShownTutorialElseTheShownCollectible)
{
    struct Case
    {
        char const* szName;
        bool bTutorial, bCollectible, bViewerOpen, bPaused;
        std::vector<std::string> asCalls;
        unsigned int uTriggers;
    };
    // In the first row both are showing and the tutorial wins. The trigger is fired just on the
    // way to the collectible viewer. With the viewer already open its data is left alone, but the
    // viewer is still requested.
    Case const axCases[] = {
        {"tutorial showing", true, true, false, false, {"tutorial"}, 0u},
        {"collectible showing", false, true, false, false, {"pop-up", "viewer"}, 1u},
        {"collectible, viewer open", false, true, true, false, {"viewer"}, 1u},
        {"nothing showing", false, false, false, false, {}, 0u},
        {"paused", true, true, false, true, {}, 0u},
    };
    m_pxHandler->DisableControlSafetyLock();
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xN.aszMenuCalls.clear();
        m_xN.auTriggers.clear();
        m_xN.bTutorialShowing = rxCase.bTutorial;
        m_xN.bCollectibleShowing = rxCase.bCollectible;
        m_xN.bCollectibleViewerOpen = rxCase.bViewerOpen;
        m_xN.bPauseMenu = rxCase.bPaused;
        Set(H::INPUT_TUTORIAL, 1.0f);
        Frame();
        Set(H::INPUT_TUTORIAL, 0.0f);
        // The fake records plain character pointers, which would be compared by address; as
        // strings they are compared by content.
        std::vector<std::string> const asCalls(m_xN.aszMenuCalls.begin(), m_xN.aszMenuCalls.end());
        EXPECT_EQ(asCalls, rxCase.asCalls);
        // Ends the test when the count is wrong, so the first trigger is not read from an empty
        // list.
        ASSERT_EQ(m_xN.auTriggers.size(), rxCase.uTriggers);
        if (rxCase.uTriggers)
            EXPECT_EQ(m_xN.auTriggers[0], 0xA833B8B3u);
    }
    m_xN.bPauseMenu = false;
}
}  // namespace ZT_Actor_InputHandler_Test

namespace ZT_Actor_InputHandler_Test
{
// The map controls' elements on the top-down map's own map, by action.
std::vector<unsigned int> MapButtonsOn(unsigned int uAction)
{
    std::vector<unsigned int> auElements;
    // Several mappings can hang on one action, so the whole chain is walked. The type is tested
    // before the cast, as the map's own mappings are of other classes, and the page test then
    // keeps those of the touch map controls alone.
    for (Tolva_ControlMapping const* px = ZT_FrontEnd_TopDownMapControlMap::GetMap().GetMapping(uAction); px; px = px->GetNext())
        if (px->GetType() == TOLVA_CONTROL_MAPPING_CURSOR_POSITION &&
            static_cast<Tolva_ControlMapping_CursorPosition const*>(px)->GetPageHash() == H::kuMapControlsPage)
            auElements.push_back(static_cast<Tolva_ControlMapping_CursorPosition const*>(px)->GetItemHash());
    return auElements;
}

TEST_F(ZT_Actor_InputHandlerTest, MapControlsDriveTheTopDownMapsActionsAndLeaveWithTheHandlerAlone)
{
    using TopDown = ZT_FrontEnd_TopDownMapControlMap;
    using Elements = std::vector<unsigned int>;
    Tolva_ControlMap& rxTopDown = TopDown::GetMap();
    // Before the map has its table there is nothing to add to.
    TopDown::Shutdown();
    // With the map shut down this call must do nothing, neither store a mapping nor fail.
    m_pxHandler->AddTopDownMapMappings();
    EXPECT_TRUE(MapButtonsOn(12).empty());
    TopDown::Initialise();
    // A mapping of the map's own stays.
    float fOwn = 0.0f;
    ASSERT_TRUE(rxTopDown.StoreMapping(12, new FixedMapping(&fOwn)));
    m_pxHandler->AddTopDownMapMappings();
    // Setting up again runs the whole addition a second time. The lists below still hold each
    // element once, so the old mappings have to be taken out or recognised first.
    m_pxHandler->ResetControlMappings();   // set up again: not twice
    m_pxHandler->AddTopDownMapMappings();
    EXPECT_EQ(MapButtonsOn(12), Elements{H::kuMapCloseElement});
    EXPECT_EQ(MapButtonsOn(10), Elements{H::kuMapCentreElement});
    // One action with two buttons; the list also fixes the order in which they hang on it.
    EXPECT_EQ(MapButtonsOn(13), (Elements{H::kuMapObjectivesElement, H::kuMapObjectivesSecondElement}));

    // A tap on the close button reads the map's close action while the map's
    // controls are open; the map counts as active while it is asked to be.
    Tolva_TestClock xClock;
    Tolva_Cursor::Test_Reset(true);
    Tolva_Viewport::Test_SetSize(1000, 1000);
    Tolva_Cursor::Initialise();
    Tolva_GUIMenu_Root xClose;
    xClose.SetVirtualScreenRect(Tolva_Bounding_Rectangle(0, 0, 100, 100));
    xClose.SetOwnerMenu(H::kuMapControlsPage);
    Tolva_GUIMenu_System::RegisterRootObject(H::kuMapControlsPage, H::kuMapCloseElement, &xClose);
    Tolva_GUIMenu_System::SetMenuPageOpen(H::kuMapControlsPage, true);
    // The close element was registered after the mappings were made, so they are set up again to
    // find it.
    m_pxHandler->ResetControlMappings();   // binds the element
    // The class name in the call goes past the fake's override to the default answer, which
    // follows the real map and not the fake's flag.
    EXPECT_FALSE(m_xN.ZT_Actor_InputHandler_Neighbours::IsTopDownMapActive());
    TopDown::Activate();
    EXPECT_TRUE(m_xN.ZT_Actor_InputHandler_Neighbours::IsTopDownMapActive());
    rxTopDown.Activate();
    bool bClosed = false;
    // The finger is down in the first frame and lifted in the other two. The close may be read in
    // any of the three, so the result is gathered over all of them, while the centre action has to
    // stay at 0 throughout.
    for (unsigned int u = 0; u < 3; ++u)
    {
        Tolva_Cursor::SetCursorIndex(0);
        Tolva_Cursor::SetScreenSpaceCoords(50, 50);
        Tolva_Cursor::SetCursorOffscreen(u >= 1, 0);
        Tolva_TestClock::Frame(0.05);
        rxTopDown.Update();
        bClosed = bClosed || rxTopDown.GetValue(12) > 0.0f;
        EXPECT_EQ(rxTopDown.GetValue(10), 0.0f) << u;
    }
    EXPECT_TRUE(bClosed);
    TopDown::Deactivate();
    EXPECT_FALSE(m_xN.ZT_Actor_InputHandler_Neighbours::IsTopDownMapActive());

    // Deleting the handler takes its buttons off the map. The mapping stored by the test remains,
    // recognised below by its type 1.
    delete m_pxHandler;
    m_pxHandler = nullptr;
    EXPECT_TRUE(MapButtonsOn(12).empty() && MapButtonsOn(10).empty() && MapButtonsOn(13).empty());
    ASSERT_NE(rxTopDown.GetMapping(12), nullptr);
    EXPECT_EQ(rxTopDown.GetMapping(12)->GetType(), 1u);
    TopDown::Shutdown();
    // A handler going after the map's shut-down finds nothing to take.
    m_pxHandler = new H(42);
    // The handler just made is deleted by TearDown, after the map was shut down, and that deletion
    // is the last thing this test tries. The close element is on this test's stack, so its
    // registration is withdrawn here.
    Tolva_GUIMenu_System::RegisterRootObject(H::kuMapControlsPage, H::kuMapCloseElement, nullptr);
    Tolva_GUIMenu_System::ForgetPages();
    Tolva_Cursor::Shutdown();
    Tolva_Viewport::Test_Reset();
}
} // namespace ZT_Actor_InputHandler_Test
