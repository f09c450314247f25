// The spawn state machine against a recording fake of the game, and the
// presentation variables the spawn system derives from it.
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_ClientEntity_ViewPoint.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Messages.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnSystem.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

namespace ZT_SpawnHandler_Test
{
// Handlers, players and the player info entity in this file share this guid. The fake ignores the
// guid it is asked about, so the value starts to matter in the last test, where a real info entity
// is looked up by it.
constexpr unsigned int kuInfo = 14001;

// ZT_SpawnHandler asks its questions through ZT_SpawnHandler_Neighbours, and this fake answers
// them from plain fields. A test changes a field between two Update() calls and the next update
// sees the new world. The queries are const and only read. The two Send methods only count, so a
// test can tell how often the machine spoke to the server. Guid arguments are ignored, so one fake
// stands for one player.
struct FakeGame final : ZT_SpawnHandler_Neighbours
{
    InfoFacts xInfo;
    bool bAlive = false;
    bool bAdversarial = false;
    bool bQueue = false;
    bool bSpectateOnJoin = false;
    bool bEnding = false;
    unsigned int uRespawnSecs = 5;
    bool bForceRespawn = false;
    bool bRespawnPressed = false;
    // Pressed actions other than respawn, which has its own flag above. The list stays as it is
    // until a test replaces it, so an action in it counts as pressed on every update until then.
    std::vector<unsigned int> auPressed;
    bool bCanCycle = false;
    // Not owned. It points at a camera local to a test body, so no handler may be updated through
    // this fake once that body has ended. Null stands for a game without a camera handler.
    ZT_Camera_Handler* pxCamera = nullptr;
    // Running totals that nothing sets back, so expectations compare the count since the start of
    // the test, not since the last check.
    unsigned int uHasSpawnedSent = 0;
    unsigned int uRequestsSent = 0;

    InfoFacts GetInfo(unsigned int) const override { return xInfo; }
    bool IsActorAlive(unsigned int) const override { return bAlive; }
    bool IsAdversarial() const override { return bAdversarial; }
    bool UsesRespawnQueue() const override { return bQueue; }
    bool CanSpectateOnJoin() const override { return bSpectateOnJoin; }
    bool IsGameEnding() const override { return bEnding; }
    unsigned int GetRespawnTimeSecs() const override { return uRespawnSecs; }
    bool IsForceRespawn() const override { return bForceRespawn; }
    bool UsesRounds() const override { return false; }
    bool HasInputHandler() const override { return true; }
    bool IsActionPressed(unsigned int uAction) const override
    {
        // Respawn is answered here before the list is searched, so putting kuActionRespawn into
        // auPressed has no effect.
        if (uAction == ZT_SpawnHandler::kuActionRespawn)
            return bRespawnPressed;
        return std::find(auPressed.begin(), auPressed.end(), uAction) != auPressed.end();
    }
    bool CanCycleSpectatorCam() const override { return bCanCycle; }
    ZT_Camera_Handler* GetCameraHandler() const override { return pxCamera; }
    void SendPlayerHasSpawned(unsigned int) override { ++uHasSpawnedSent; }
    void SendSpawnRequest(unsigned int) override { ++uRequestsSent; }

    // Sets the info and the living flag together, as a spawn does. Death is played by clearing
    // bAlive alone: the info still names the actor, so the handler sees a dead actor and not a
    // missing one.
    void Spawn(unsigned int uActor = 5000)
    {
        xInfo.bFound = true;
        xInfo.uActorGuid = uActor;
        bAlive = true;
    }
};

class ZT_SpawnHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fake has to be in place before a handler is updated. The spawn system keeps its
        // variables in statics, so they are reset as well, or one test's HUD values would be the
        // next one's starting point.
        ZT_SpawnHandler_Neighbours::Install(&m_xGame);
        ZT_SpawnSystem::Test_Reset();
    }
    void TearDown() override
    {
        // m_xGame dies with the fixture just after this, so the installed pointer must not outlive
        // TearDown.
        ZT_SpawnHandler_Neighbours::Install(nullptr);
        // A test's ZT_Player is a local of the test body and is already destroyed here, so the
        // registered pointer is dropped before the next test can use it.
        ZT_Game_Core::SetLocalPlayer(nullptr);
        ZT_SpawnSystem::Test_Reset();
    }
    FakeGame m_xGame;
};

TEST_F(ZT_SpawnHandlerTest, ASpectatingJoinerWaitsFromTheFirstUpdate)
{
    // Survival: spectating on join, not adversarial.
    m_xGame.bSpectateOnJoin = true;
    ZT_SpawnHandler xHandler(kuInfo);
    xHandler.Update(0.5f);
    EXPECT_EQ(xHandler.GetState(), ZT_SpawnHandler::STATE_WAITING);
    EXPECT_EQ(m_xGame.uHasSpawnedSent, 0u);
    // Without spectating on join the machine keeps waiting in Entering.
    m_xGame.bSpectateOnJoin = false;
    // A new handler is needed because the first one has already left Entering. Both read the same
    // fake, so bSpectateOnJoin is the one difference between them.
    ZT_SpawnHandler xOther(kuInfo);
    xOther.Update(0.5f);
    EXPECT_EQ(xOther.GetState(), ZT_SpawnHandler::STATE_ENTERING);
}

TEST_F(ZT_SpawnHandlerTest, ADeadCoopPlayerWaitsForTheServerUnlessForceRespawnIsOn)
{
    ZT_SpawnHandler xHandler(kuInfo);
    m_xGame.Spawn();
    xHandler.Update(0.1f);
    ASSERT_EQ(xHandler.GetState(), ZT_SpawnHandler::STATE_SPAWNED);
    EXPECT_EQ(m_xGame.uHasSpawnedSent, 1u);
    m_xGame.bAlive = false;
    // Blocked passes at once outside adversarial play.
    xHandler.Update(0.1f);
    EXPECT_EQ(xHandler.GetState(), ZT_SpawnHandler::STATE_WAITING);
    // 100 s is far beyond the 35 s after which adversarial play forces a spawn, so if that
    // countdown also ran in cooperative play, a request would be counted below.
    for (int i = 0; i < 100; ++i)
        xHandler.Update(1.0f);
    EXPECT_EQ(xHandler.GetState(), ZT_SpawnHandler::STATE_WAITING);
    EXPECT_EQ(m_xGame.uRequestsSent, 0u);
    // The setting is read during the wait and not just at the moment of death: turned on after 100
    // s, it takes effect at the next update.
    m_xGame.bForceRespawn = true;
    xHandler.Update(0.1f);
    EXPECT_EQ(xHandler.GetState(), ZT_SpawnHandler::STATE_REQUESTED);
    EXPECT_EQ(m_xGame.uRequestsSent, 1u);
    // A revival by the server brings the player straight back.
    m_xGame.bAlive = true;
    xHandler.Update(0.1f);
    EXPECT_EQ(xHandler.GetState(), ZT_SpawnHandler::STATE_SPAWNED);
}

TEST_F(ZT_SpawnHandlerTest, DeadAtFirstSightingPassesEnteringAndSpawnedInOneFrame)
{
    m_xGame.bAdversarial = true;
    m_xGame.uRespawnSecs = 10;
    m_xGame.xInfo.bFound = true;
    m_xGame.xInfo.uActorGuid = 5000;  // named, but dead
    ZT_SpawnHandler xHandler(kuInfo);
    // A step of zero length takes nothing off the countdown, so the full 10 s can be checked. It
    // also shows that the move through Entering and Spawned to Blocked needs no time to pass, only
    // one update.
    xHandler.Update(0.0f);
    EXPECT_EQ(xHandler.GetState(), ZT_SpawnHandler::STATE_BLOCKED);
    EXPECT_FLOAT_EQ(xHandler.GetCountdown(), 10.0f);
    // While the game ends the dead player stays blocked.
    m_xGame.bEnding = true;
    // With permission given and 20 s passing against a 10 s countdown, nothing but the ending game
    // can still hold the player in Blocked.
    m_xGame.xInfo.bRespawnAllowed = true;
    for (int i = 0; i < 20; ++i)
        xHandler.Update(1.0f);
    EXPECT_EQ(xHandler.GetState(), ZT_SpawnHandler::STATE_BLOCKED);
    // An exact zero: the countdown stops there instead of running on to -10 during the ten extra
    // seconds.
    EXPECT_EQ(xHandler.GetCountdown(), 0.0f);
}

// Team deathmatch, RespawnTimeSecs 10: the timer shows 10 down to 1 while
// blocked; then the 35 s force-spawn countdown, its timer shown from 5 s.
TEST_F(ZT_SpawnHandlerTest, TheRespawnAndForceSpawnTimersCountDownOnTheHUD)
{
    m_xGame.bAdversarial = true;
    m_xGame.uRespawnSecs = 10;
    ZT_Player xPlayer(kuInfo);
    // ZT_SpawnSystem::Update() takes no arguments and reaches the handler through the local
    // player, so tests of the presentation variables use the player's own handler and not a
    // free-standing one.
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    ZT_SpawnHandler& rxHandler = xPlayer.GetSpawnHandler();
    m_xGame.Spawn();
    rxHandler.Update(0.25f);
    ZT_SpawnSystem::Update();
    EXPECT_FALSE(ZT_SpawnSystem::s_bIsAwaitingSpawn);
    // After the 0.25 s step of the first update, 4.75 is what is left of a 5 s span. It does not
    // come from uRespawnSecs, which is 10 here.
    EXPECT_FLOAT_EQ(ZT_SpawnSystem::s_fJustSpawnedTime, 4.75f);
    m_xGame.bAlive = false;
    m_xGame.xInfo.bRespawnAllowed = true;
    std::vector<unsigned int> auShown;
    // 60 steps of 0.25 s are 15 s, enough for the 10 s countdown. The limit makes a machine stuck
    // in Blocked fail at the state check below instead of looping forever.
    for (int i = 0; i < 60 && rxHandler.GetState() != ZT_SpawnHandler::STATE_WAITING; ++i)
    {
        rxHandler.Update(0.25f);
        ZT_SpawnSystem::Update();
        // A number is stored only when it differs from the last one stored. Each second lasts
        // several quarter-second steps, yet 10, 10, 10, 9 becomes 10, 9, and a timer that jumped
        // back up would leave an extra entry.
        if (ZT_SpawnSystem::s_bDisplayRespawnTimer && (auShown.empty() || auShown.back() != ZT_SpawnSystem::s_uRespawnTimerDisplayTime))
            auShown.push_back(ZT_SpawnSystem::s_uRespawnTimerDisplayTime);
        if (rxHandler.GetState() == ZT_SpawnHandler::STATE_BLOCKED)
            EXPECT_FALSE(ZT_SpawnSystem::s_bDisplayRespawnMessage);
    }
    // An ASSERT, because the loop below reads entries 0 to 9. Entry 0 must be 10 and entry 9 must
    // be 1; entries after the tenth are not looked at.
    ASSERT_GE(auShown.size(), 10u);
    for (unsigned int u = 0; u < 10; ++u)
        EXPECT_EQ(auShown[u], 10u - u);
    ASSERT_EQ(rxHandler.GetState(), ZT_SpawnHandler::STATE_WAITING);
    EXPECT_TRUE(ZT_SpawnSystem::s_bDisplayRespawnMessage);
    EXPECT_FALSE(ZT_SpawnSystem::s_bDisplayRespawnTimer);
    bool bForceTimerSeenEarly = false;
    // Respawn is never pressed in this test, so the loop ends through the force-spawn countdown.
    // It has no step limit of its own.
    while (rxHandler.GetState() == ZT_SpawnHandler::STATE_WAITING)
    {
        // The values are read before the next update, so each check concerns a frame presented
        // while the player was waiting. The frame that turns to Requested is left out.
        bool const bShown = ZT_SpawnSystem::s_bDisplayForceSpawnTimer;
        unsigned int const uLeft = ZT_SpawnSystem::s_uForceSpawnCountdownDisplay;
        // Checks both directions: at 6 s left the timer must be hidden, at 5 s it must be shown.
        EXPECT_EQ(bShown, uLeft <= 5u) << uLeft;
        bForceTimerSeenEarly |= bShown && uLeft > 5u;
        rxHandler.Update(0.25f);
        ZT_SpawnSystem::Update();
    }
    EXPECT_FALSE(bForceTimerSeenEarly);
    EXPECT_EQ(rxHandler.GetState(), ZT_SpawnHandler::STATE_REQUESTED);
    EXPECT_EQ(m_xGame.uRequestsSent, 1u);
}

TEST_F(ZT_SpawnHandlerTest, AnUnansweredRequestRepeatsEverySecondAndARespawnStartsNoSpawnedTime)
{
    m_xGame.bAdversarial = true;
    m_xGame.uRespawnSecs = 2;
    ZT_Player xPlayer(kuInfo);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    ZT_SpawnHandler& rxHandler = xPlayer.GetSpawnHandler();
    m_xGame.Spawn();
    rxHandler.Update(0.25f);
    m_xGame.bAlive = false;
    m_xGame.xInfo.bRespawnAllowed = true;
    // The button is held from the moment of death. The player still passes through the 2 s block
    // first, so the press is answered once the machine accepts it.
    m_xGame.bRespawnPressed = true;
    for (int i = 0; i < 40 && rxHandler.GetState() != ZT_SpawnHandler::STATE_REQUESTED; ++i)
        rxHandler.Update(0.25f);
    ASSERT_EQ(rxHandler.GetState(), ZT_SpawnHandler::STATE_REQUESTED);
    EXPECT_EQ(m_xGame.uRequestsSent, 1u);
    // 3 s more without an answer: one request a second, never a negative countdown.
    for (int i = 0; i < 12; ++i)
    {
        rxHandler.Update(0.25f);
        EXPECT_GE(rxHandler.GetCountdown(), 0.0f);
    }
    // One request on entering Requested and one for each second of the 12 steps of 0.25 s: 1 + 3 =
    // 4.
    EXPECT_EQ(m_xGame.uRequestsSent, 4u);
    m_xGame.bAlive = true;
    rxHandler.Update(0.25f);
    // The spawn system runs here for the first time in this test, after the second spawn. It can
    // tell a respawn from a first spawn only by what the earlier handler updates left behind.
    ZT_SpawnSystem::Update();
    EXPECT_EQ(rxHandler.GetState(), ZT_SpawnHandler::STATE_SPAWNED);
    EXPECT_EQ(ZT_SpawnSystem::s_fJustSpawnedTime, 0.0f);
    EXPECT_FALSE(ZT_SpawnSystem::s_bIsAwaitingSpawn);
    EXPECT_FALSE(ZT_SpawnSystem::s_bFirstTimeIntoGame);
}

TEST_F(ZT_SpawnHandlerTest, RespawnControlsBelongToAdversarialPlayWithoutQueues)
{
    // A const handler that is never updated serves all the cases: AllowRespawnControls() asks the
    // neighbours at each call and needs no state from the machine.
    ZT_SpawnHandler const xHandler(kuInfo);
    struct Case
    {
        bool bAdversarial, bQueue, bAllowed;
    };
    for (Case const& rxCase : {Case{false, false, false}, Case{true, false, true}, Case{true, true, false}})
    {
        m_xGame.bAdversarial = rxCase.bAdversarial;
        m_xGame.bQueue = rxCase.bQueue;
        EXPECT_EQ(xHandler.AllowRespawnControls(), rxCase.bAllowed);
    }
}

// While waiting the spectator camera's target follows the spectate actions
// (41 previous, 42 next) over viewpoints 10, 20 and 30, but only when the
// mode cycles the spectator camera and the camera is not on a flag zone;
// the prompt shows the same facts.
TEST_F(ZT_SpawnHandlerTest, AWaitingPlayersSpectatorCameraFollowsTheSpectateActions)
{
    m_xGame.bSpectateOnJoin = true;
    ZT_Player xPlayer(kuInfo);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    ZT_SpawnHandler& rxHandler = xPlayer.GetSpawnHandler();
    ZT_Camera_Handler xCamera;
    xCamera.SetOwnerGuid(5000); // no actor yet: spectator input is taken
    xCamera.Reset();
    m_xGame.pxCamera = &xCamera;
    // The camera is never handed these objects. It finds them by guid, so the vector has to keep
    // them alive for the whole test.
    std::vector<std::unique_ptr<ZT_ClientEntity_ViewPoint>> axViewPoints;
    for (unsigned int const uGuid : {10u, 20u, 30u})
        axViewPoints.push_back(std::make_unique<ZT_ClientEntity_ViewPoint>(uGuid, Tolva_Vector_3(), Tolva_Matrix_3x3()));
    constexpr unsigned int kuPrev = ZT_SpawnHandler::kuActionSpectatePrevious;
    constexpr unsigned int kuNext = ZT_SpawnHandler::kuActionSpectateNext;
    struct Case
    {
        char const* szName;
        bool bCanCycle;
        bool bFlagZone;
        std::vector<unsigned int> auPressed;
        unsigned int uFocus;
        // The prompt tells whether spectating can be steered, not whether a button is down: with
        // no action pressed it still shows.
        bool bPrompt;
    } const axCases[] = {
        {"next", true, false, {kuNext}, 30, true},
        {"previous", true, false, {kuPrev}, 10, true},
        {"both", true, false, {kuPrev, kuNext}, 20, true},
        {"none", true, false, {}, 20, true},
        {"the mode does not cycle", false, false, {kuNext}, 20, false},
        {"on a flag zone", true, true, {kuNext}, 20, false},
    };
    for (Case const& rxCase : axCases)
    {
        m_xGame.bCanCycle = rxCase.bCanCycle;
        m_xGame.auPressed = rxCase.auPressed;
        // Index 1 is guid 20, the viewpoint each case starts from, so the flag applies to the one
        // the camera is on.
        axViewPoints[1]->SetFlagZone(rxCase.bFlagZone);
        // Each case starts again from 20 and from a reset handler. Otherwise "previous" would
        // begin on the 30 left by "next" and end on 20 instead of 10.
        xCamera.AttachToEntity(20);
        rxHandler.Reset();
        // This single update must both bring the reset handler into Waiting and pass the spectate
        // action on to the camera.
        rxHandler.Update(0.1f);
        ZT_SpawnSystem::Update();
        ASSERT_EQ(rxHandler.GetState(), ZT_SpawnHandler::STATE_WAITING) << rxCase.szName;
        EXPECT_EQ(xCamera.GetFocusedGuid(), rxCase.uFocus) << rxCase.szName;
        EXPECT_EQ(ZT_SpawnSystem::s_bDisplaySpectatorPrompt, rxCase.bPrompt) << rxCase.szName;
    }
    // Without a camera handler nothing is driven and no prompt shows.
    m_xGame.bCanCycle = true;
    // The last case leaves kuNext pressed, so the update below has a spectate action to deal with
    // while there is no camera.
    m_xGame.pxCamera = nullptr;
    rxHandler.Update(0.1f);
    ZT_SpawnSystem::Update();
    EXPECT_FALSE(ZT_SpawnSystem::s_bDisplaySpectatorPrompt);
}

// A spectated actor lends the camera its look direction every waiting
// frame; a spawned player's camera is left alone.
TEST_F(ZT_SpawnHandlerTest, TheSpectatorCameraLooksWhereTheSpectatedActorLooks)
{
    m_xGame.bSpectateOnJoin = true;
    ZT_SpawnHandler xHandler(kuInfo);
    ZT_Camera_Handler xCamera;
    xCamera.SetOwnerGuid(5000);
    xCamera.Reset();
    m_xGame.pxCamera = &xCamera;
    // Guid 5001 differs from the camera's owner 5000, so this is somebody else's actor being
    // watched.
    auto pxActor = std::make_unique<ZT_ClientEntity_Actor>(ZT_ClientEntity_Actor::kusClassID, 5001u);
    pxActor->InitialiseHealth(100.0f);
    xCamera.AttachToEntity(5001);
    // Both are preconditions. Unless the camera is on the actor and takes directional input, the
    // direction checks below would say nothing about the handler.
    ASSERT_EQ(xCamera.GetFocusedGuid(), 5001u);
    ASSERT_TRUE(xCamera.AllowsDirectionalInput(false));
    Tolva_Vector_3 const xLook(1.0f, 0.0f, 0.0f);
    pxActor->SetCameraDirection(xLook);
    xHandler.Update(0.1f);
    ASSERT_EQ(xHandler.GetState(), ZT_SpawnHandler::STATE_WAITING);
    Tolva_Vector_3 const xSet = xCamera.GetCurrentCamera()->GetDirection();
    EXPECT_NEAR(xSet.x, 1.0f, 1e-5f);
    EXPECT_NEAR(xSet.z, 0.0f, 1e-5f);
    m_xGame.bAlive = true;
    // The actor turns away in the same step as the spawn. A camera that still followed it would
    // now have x = 0, so the x = 1 expected below shows that the old direction was kept.
    pxActor->SetCameraDirection(Tolva_Vector_3(0.0f, 0.0f, -1.0f));
    xHandler.Update(0.1f);
    EXPECT_EQ(xHandler.GetState(), ZT_SpawnHandler::STATE_SPAWNED);
    EXPECT_NEAR(xCamera.GetCurrentCamera()->GetDirection().x, 1.0f, 1e-5f);
    pxActor->PreDestructionShutdown();
}
} // namespace ZT_SpawnHandler_Test

namespace ZT_SpawnHandler_Test
{
// The default answer takes the server's respawn permission from the client
// info's last update (its ready-to-spawn bit): none before an update.
TEST(ZT_SpawnHandlerNeighbours, TheRespawnPermissionIsTheServersReadyToSpawnBit)
{
    using Update = ZT_Message_PlayerInfo_ClientUpdate;
    // The base class itself, with no fake and no fixture: its answers come from the client's real
    // entities. Hence nothing is found until the info entity below exists.
    ZT_SpawnHandler_Neighbours const xDefault;
    EXPECT_FALSE(xDefault.GetInfo(kuInfo).bFound);
    ZT_ClientEntity_PlayerInfo xInfo(kuInfo);
    ZT_SpawnHandler_Neighbours::InfoFacts xFacts = xDefault.GetInfo(kuInfo);
    EXPECT_TRUE(xFacts.bFound);
    EXPECT_FALSE(xFacts.bRespawnAllowed);
    // Each bit is tried alone, then both, then none. The closing 0 shows that an update replaces
    // the earlier flags, as permission given by one update is gone after the next.
    struct Case
    {
        unsigned int uFlags;
        bool bAllowed, bHasSpawned;
    } const axCases[] = {{Update::FLAG_READY_TO_SPAWN, true, false},
                         {Update::FLAG_HAS_SPAWNED, false, true},
                         {Update::FLAG_READY_TO_SPAWN | Update::FLAG_HAS_SPAWNED, true, true},
                         {0, false, false}};
    for (Case const& rxCase : axCases)
    {
        ZT_PlayerInfo_UpdatePayload xUpdate;
        // The info's own puppet guid is sent back, so the flags are what differs from one update
        // to the next.
        xUpdate.m_uPuppetGuid = xInfo.GetPuppetGuid();
        xUpdate.m_uFlags = rxCase.uFlags;
        xInfo.ProcessClientUpdate(xUpdate, 0.0f);
        xFacts = xDefault.GetInfo(kuInfo);
        EXPECT_EQ(rxCase.bAllowed, xFacts.bRespawnAllowed) << rxCase.uFlags;
        EXPECT_EQ(rxCase.bHasSpawned, xFacts.bHasSpawned) << rxCase.uFlags;
    }
}
} // namespace ZT_SpawnHandler_Test
