// The game systems' calls in the core's life cycle, recorded through the
// call trace: the common initialisation's order on its thread, early and
// late initialisation, the console registration and shut-down, the front
// end's profile loading; the save system's platform slots touched on the
// main thread only; the console entries the core adds.
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"

#include <gtest/gtest.h>

#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_Animation_Layer_SequenceManager.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_System.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Core/Tolva_CallTrace.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/FMV/Tolva_FMV.h"
#include "Tolva/Independent/FileAccess/Tolva_AsyncLoader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Cutscenes.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ZT_Core_Startup_Test
{
using Calls = std::vector<std::string>;

// The sink runs on whichever thread makes the call.
std::mutex g_xCallsLock;
// Shared by the fixture's thread and the start-up's own thread, so Record and Take both hold
// g_xCallsLock while they touch it.
Calls g_axCalls;
// A plain function, since SetSink is given a function pointer with no context: that is why the log
// is a global and not a fixture member.
void Record(char const* szCall)
{
    std::lock_guard<std::mutex> xLock(g_xCallsLock);
    // The text is copied into a std::string, so an entry stays valid whatever happens to the
    // caller's buffer afterwards.
    g_axCalls.emplace_back(szCall);
}
// Hands over the log and leaves it empty, so every comparison covers just the calls made since the
// previous Take. A phase whose calls are not taken would show up at the front of the next phase's
// list.
Calls Take()
{
    std::lock_guard<std::mutex> xLock(g_xCallsLock);
    Calls axCalls;
    // The swap empties the shared log and fills the local one under a single lock, so a call
    // recorded from another thread lands either in this result or in the next one, and is not lost
    // between a copy and a clear.
    axCalls.swap(g_axCalls);
    return axCalls;
}

// Runs the core's phases against a clean set of static systems with the call trace going to
// Record. The systems keep their state in statics, so the fixture resets them both before and
// after a test; otherwise one test's state would leak into the next.
class ZT_CoreStartupOrderTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        ResetAll();
        // This thread is the main thread: the save system's check reads it.
        Tolva_Core::Platform_SetMainThread();
        // Throws away what an earlier test left in the log. TearDown removes the sink but does not
        // empty the log, so this has to come before the new sink is set.
        Take();
        Tolva_CallTrace::SetSink(&Record);
    }
    void TearDown() override
    {
        // The sink goes first, so that the shut-down below is not recorded.
        Tolva_CallTrace::SetSink(nullptr);
        // Runs even when the test has already shut the core down itself, so ZT_Core::Shutdown has
        // to tolerate a second call. It comes before ResetAll, while the systems still hold the
        // state they are to release.
        ZT_Core::Shutdown();
        ResetAll();
        Tolva_Core::Platform_ForgetMainThread();
        Fixture::TearDown();
    }
    static void ResetAll()
    {
        ZT_Core::Test_Reset();
        ZT_Game::Test_Reset();
        ZT_Game_Core::Test_Reset();
        ZT_Settings::Test_Reset();
        ZT_SaveGame_System::Test_Reset();
        // The console test leaves this switch on, and it is a bare static with no reset of its
        // own.
        ZT_Player::s_bInitialTutorialSectionActive = false;
        Tolva_FMV::Test_Reset();
        // The start-up does not begin the common initialisation while the loader is in
        // STATE_LOADING, so a state left over from another test would stall it.
        Tolva_AsyncLoader::Test_SetState(Tolva_AsyncLoader::STATE_IDLE);
    }
};

TEST_F(ZT_CoreStartupOrderTest, TheCommonInitialisationBuildsTheGameDataInOrderOnItsThread)
{
    // No logo movie is written into these roots, so the start-up has nothing to play and a single
    // Execute can carry it through to the end.
    Tolva_TestContentRoots xRoots;
    ZT_Core_GameState_Startup_Game xStartup;
    xStartup.Enter();
    xStartup.Execute();
    // An assertion that stops the test: if the common thread had not finished, the list below
    // would be incomplete and its mismatch would hide the real cause.
    ASSERT_TRUE(xStartup.IsCommonInitialiseDone());
    xStartup.Exit();
    // The whole list is compared, so a missing, extra, repeated or reordered call fails. A new
    // traced call in the start-up has to be added here at its exact place.
    EXPECT_EQ(Take(), (Calls{
                          "Tolva_FMV::SetAudioUpdateFlags(0)",
                          "ZT_Compression::Initialise()",
                          "ZT_Levels::Initialise()",
                          "ZT_Player::s_xPlayerProfile.SetLocalToDefaults(ZT_PlayerProfile::SECTION_ALL)",
                          "ZT_SaveGame_System::Initialise(ZT_Game_Core::kuCheckpointSaveSize)",
                          "ZT_GameMode_System::Initialise()",
                          "ZT_Settings::GetDifficulty().SetDifficulty(ZT_Difficulty::kuMedium)",
                          "ZT_Actor_FlinchHandler::Initialise(false)",
                          "ZT_ClientEntity_Actor::IntialiseFallTypesData()",
                          "ZT_ItemTypeStore::InitialiseStatic()",
                          "ZT_LoadoutStore::InitialiseStatic()",
                          "ZT_ItemTypeStore::AddPublishedItemsToProgress(ZT_Player::s_xPlayerProfile.GetPlayerProgress())",
                          "ZT_Ballistics_SurfaceResistance::InitialiseStatic()",
                          "ZT_ItemInstanceFactory::CreateMempool()",
                          "ZT_Animation_PlayerBodyRig::Initialise()",
                          "ZT_MeshRenderEffect_XRay::UpdateValues()",
                          // On the main thread once the common thread has
                          // signalled: the game mode is the main thread's.
                          "ZT_Multiplayer_ScoreBoard::Initialise()",
                          "Tolva_Core::PostCommonInitialise()",
                          "Tolva_Animation_PoseTemplate::InitialiseFromBlueprints()",
                          "Tolva_GUIMenu_Cutscenes::InitialiseFromBlueprints()",
                          "ZT_Multiplayer_GameMessageSystem::InitialiseFromBlueprints()",
                          "ZT_DLC_System::LoadDLCHeadersBlocking()",
                          "ZT_FrontEnd::StartFrontEndLoad()",
                      }));

    // The save system knows its size, but its platform slots wait for the
    // main thread: the next update there sets them up, once.
    EXPECT_TRUE(ZT_SaveGame_System::IsInitialised());
    // 4 * 1024 * 1024 = 4194304, written out as a number so that a change to kuCheckpointSaveSize
    // is noticed here.
    EXPECT_EQ(ZT_SaveGame_System::GetSaveSize(), 4194304u);
    EXPECT_FALSE(ZT_SaveGame_System::ArePlatformSlotsSetUp());
    EXPECT_EQ(ZT_SaveGame_System::GetPlatformSlotTouches(), 0u);
    ZT_SaveGame_System::Update();
    // The second update must find the slots already set up: the count below stays at 1, where a
    // set-up on every update would give 2.
    ZT_SaveGame_System::Update();
    EXPECT_TRUE(ZT_SaveGame_System::ArePlatformSlotsSetUp());
    EXPECT_EQ(ZT_SaveGame_System::GetPlatformSlotTouches(), 1u);
    ZT_SaveGame_System::Shutdown();
    // Shutting down touches the slots as well: one touch for the set-up plus one for this makes 2.
    EXPECT_EQ(ZT_SaveGame_System::GetPlatformSlotTouches(), 2u);
    EXPECT_EQ(ZT_SaveGame_System::GetPlatformSlotTouchesOffMainThread(), 0u);
}

TEST_F(ZT_CoreStartupOrderTest, TheSaveSystemsCheckCatchesATouchOffTheMainThread)
{
    // Calls the slot set-up directly from a second thread, which the normal path avoids by leaving
    // it to Update. Without this test, a counter that stayed at 0 would make the zero checked in
    // the start-up test meaningless.
    std::thread xOther([] { ZT_SaveGame_System::Platform_InitialiseSlots(); });
    // The join makes the other thread's counts visible here before they are read.
    xOther.join();
    // A touch off the main thread goes into both counters, the total and the off-thread one.
    EXPECT_EQ(ZT_SaveGame_System::GetPlatformSlotTouches(), 1u);
    EXPECT_EQ(ZT_SaveGame_System::GetPlatformSlotTouchesOffMainThread(), 1u);
    ZT_SaveGame_System::Platform_ShutdownSlots();
    // The shut-down ran on the main thread, so the off-thread count stays at 1.
    EXPECT_EQ(ZT_SaveGame_System::GetPlatformSlotTouchesOffMainThread(), 1u);
}

// Takes the log after each of the three phases, so a call that moves from one phase to another
// fails in both. The start-up state is not run here, so the shut-down also reaches systems such as
// the item and loadout stores without their common initialisation, and they have to accept that.
TEST_F(ZT_CoreStartupOrderTest, EarlyAndLateInitialisationTheConsoleAndShutDownCallTheGameSystemsInOrder)
{
    ZT_Core::EarlyInitialise();
    EXPECT_EQ(Take(), (Calls{"Shared_Modules::Initialise()"}));
    // The game's layer sequence data records come from its sequence manager.
    EXPECT_EQ(Tolva_Animation_Layer_System::s_pfnProjectCreateSequenceData, &ZT_Animation_Layer_SequenceManager::CreateSequenceData);
    // Static state, so it is put back to null once checked.
    Tolva_Animation_Layer_System::s_pfnProjectCreateSequenceData = nullptr;
    ZT_Core::LateInitialise();
    EXPECT_EQ(Take(), (Calls{
                          "ZT_Core_DialogueHooks::Install()",
                          "ZT_EntityDamage_RequestRadial::InstallEngineRadialForce()",
                          "Tolva_Dynamic_Extents::SetExtentsHandler(&ZT_Dynamic_Extents::GetCollisionObject)",
                          "ZT_Rewards_System::Initialise()",
                          "ZT_Audio_Dialogue_Management::Initialise()",
                          "ZT_Sound::Initialise()",
                          "ZT_Apple_Rewards::Initialise()",
                          "ZT_MeshRenderEffect::Initialise()",
                          "ZT_SkinEffect::Initialise()",
                          "ZT_Attractors_System::Initialise()",
                          "ZT_EntityDamage_RequestRadial::AddDVSVariables()",
                          "Shared_Modules::AddConsoleCmdsAndVars()",
                          "ZT_StatTracker::AddConsoleCmdsAndVars()",
                          "ZT_Player::s_xPlayerProfile.AddConsoleCommands()",
                          "ZT_Player::s_xPlayerProfile.AddConsoleVars()",
                          "ZT_Settings::AddConsoleCommands()",
                          "ZT_Settings::GetDifficulty().AddCmdsAndVars()",
                          "ZT_Move::AddConsoleVars()",
                          "ZT_Move_Vault::AddConsoleVars()",
                          "ZT_Multiplayer_Game::AddConsoleCmdsAndVars()",
                          "ZT_GameMode_System::AddConsoleCmdsAndVars()",
                          "ZT_Game_Core::AddConsoleCommands()",
                          "ZT_MapRotation::AddConsoleCmdsAndVars()",
                          "ZT_SaveGame_System::CreateConsoleVars()",
                          "ZT_SaveGame::AddConsoleCmdsAndVars()",
                          "ZT_Audio_Subtitles_Manager::AddCmdsAndVars()",
                          "ZT_ClientEntity_Actor::CreateConsoleVars()",
                          "ZT_Actor_InputHandler::AddConsoleVars()",
                          "ZT_Actor_HeartRateHandler::AddConsoleVars()",
                          "ZT_Actor_DefuseSystem::CreateConsoleVars()",
                          "ZT_ServerEntity_SnuffBoxSpawner::CreateConsoleVars()",
                          "ZT_ServerEntity_SnuffBox::CreateConsoleVars()",
                          "ZT_Camera_Handler::AddConsoleCmdsAndVars()", "ZT_Melee_Kill_Camera::AddConsoleCmdsAndVars()",
                          "ZT_ClientEntity_SnuffBox::CreateConsoleVars()",
                          "ZT_FrontEnd::CustomiseMainLoop()",
                      }));
    // The engine's radial forces now come to the area damage.
    EXPECT_NE(Tolva_Entity_System::s_pfnProjectApplyRadialForceMessage, nullptr);
    // The game core's own entry: the local player's tutorial switch.
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"Player.InitialTutorialSectionActive 1"));
    // Reads the variable itself, which shows that the console entry is bound to the player's
    // switch and not merely registered.
    EXPECT_TRUE(ZT_Player::s_bInitialTutorialSectionActive);

    ZT_Core::Shutdown();
    // Several pairs close in the reverse of their opening order: the skin effect before the mesh
    // effect, the loadout store before the item type store, the levels before the compression. The
    // order is not a full mirror, so this list is the reference when adding a system.
    EXPECT_EQ(Take(), (Calls{
                          "Shared_Modules::Shutdown()",
                          "ZT_Attractors_System::Shutdown()",
                          "ZT_WaypointLOFData::Shutdown()",
                          "ZT_Actor_Movement_System::ShutdownPrimeSearchMoves()",
                          "ZT_LoadoutStore::ShutdownStatic()",
                          "ZT_ItemTypeStore::ShutdownStatic()",
                          "ZT_ItemInstanceFactory::DestroyMempool()",
                          "ZT_Collision_Descriptor::Shutdown()",
                          "ZT_Levels::Shutdown()",
                          "ZT_Compression::Shutdown()",
                          "ZT_SaveGame_System::Shutdown()",
                          "ZT_DLC_ResourceManagement::Shutdown()",
                          "ZT_Sound::Shutdown()",
                          "ZT_Audio_Subtitles_Manager::Reset()",
                          "ZT_SkinEffect::Shutdown()",
                          "ZT_MeshRenderEffect::Shutdown()",
                          "ZT_Apple_Rewards::Shutdown()",
                          "ZT_Rewards_System::Shutdown()",
                          "Tolva_Dynamic_Extents::SetExtentsHandler(nullptr)",
                          "ZT_EntityDamage_RequestRadial::RemoveEngineRadialForce()",
                      }));
    // The command has to fail because its entry was removed. It asks for 0 while the switch is at
    // 1, so that the last check can tell whether it took effect anyway.
    EXPECT_FALSE(Tolva_CommandConsole::Execute(L"Player.InitialTutorialSectionActive 0"));
    EXPECT_EQ(Tolva_Entity_System::s_pfnProjectApplyRadialForceMessage, nullptr);
    // The dialogue hooks went with the others.
    EXPECT_EQ(Tolva_Dialogue_System::GetProjectGetGuid(), nullptr);
    // Still on from the earlier command: the refused one changed nothing.
    EXPECT_TRUE(ZT_Player::s_bInitialTutorialSectionActive);
}

TEST_F(ZT_CoreStartupOrderTest, TheFrontEndLoadsTheProfileWithTheStatisticsRunningAroundIt)
{
    EXPECT_FALSE(ZT_Core::IsFrontEndStateCurrent());
    // This just marks the state as pending; it becomes current at the top of the next MainLoop,
    // which enters and executes it in the same frame.
    ZT_Core::SetPendingGameState(ZT_Core::GetFrontEndState());
    EXPECT_TRUE(ZT_Core::MainLoop());
    EXPECT_TRUE(ZT_Core::IsFrontEndStateCurrent());
    EXPECT_TRUE(Tolva_GUIMenu_Cutscenes::Project_IsInFrontEnd());
    Calls const axCalls = Take();
    Calls const axExpected = {"ZT_StatTracker::Initialise()", "ZT_Player::s_xPlayerProfile.ApplySettings()",
                              "ZT_StatTracker::Shutdown()"};
    // Guards the slice below: with fewer calls than expected, its end iterator would run past the
    // log.
    ASSERT_GE(axCalls.size(), axExpected.size());
    // Compares the first three calls and ignores the rest, so the front end may make further
    // traced calls in its first frame without breaking this test.
    EXPECT_EQ(Calls(axCalls.begin(), axCalls.begin() + static_cast<long>(axExpected.size())), axExpected);
    // The front end's frames run the save system's update.
    unsigned int const uUpdates = ZT_SaveGame_System::GetUpdates();
    EXPECT_TRUE(ZT_Core::MainLoop());
    // Measured as a difference from the count after the first frame, so the updates made up to
    // then do not matter.
    EXPECT_EQ(ZT_SaveGame_System::GetUpdates(), uUpdates + 1);
    ZT_Core::SetPendingGameState(ZT_Core::GetShuttingDownState());
    // MainLoop returns false in the very frame that runs the shutting-down state, which tells the
    // caller to stop looping.
    EXPECT_FALSE(ZT_Core::MainLoop());
    EXPECT_FALSE(ZT_Core::IsFrontEndStateCurrent());
    EXPECT_FALSE(Tolva_GUIMenu_Cutscenes::Project_IsInFrontEnd());
    // The closing frame runs the save system's update once too: one for the idle front-end frame
    // and one for this makes +2.
    EXPECT_EQ(ZT_SaveGame_System::GetUpdates(), uUpdates + 2);
}
}  // namespace ZT_Core_Startup_Test
