/*
 * Checks the engine core's start, reset and shut-down by recording the name of each traced call
 * and comparing the list with written-out tables. The fixture installs a sink that appends names
 * to one global trace, and a test takes that trace, which empties it for the next stage. The
 * game's hooks are defined here too; they answer from globals that tests set and the fixture puts
 * back. Further tests cover the frame loop, quit request, version text, main-thread check and
 * random seed.
 */
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_Core.h"

#include "Tolva/API/Backend/Tolva_Backend.h"
#include "Tolva/Independent/Core/Tolva_CallTrace.h"
#include "Tolva/Independent/Core/Tolva_CommandLine.h"
#include "Tolva/Independent/Core/Tolva_MainLoop.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

// The game's hooks, steered by the tests of this file (they replace the
// neutral ones in this test program).
namespace Tolva_Core_Test_Local
{
char const* g_szGameVersion = "";
bool g_bGameKeepsRunning = true;
unsigned g_uNetworkVersionID = 0;
// Counts calls of RequestQuit below; the test that uses it sets it to 0 first, as the fixture does
// not.
int g_iQuitRequests = 0;
void RequestQuit() { ++g_iQuitRequests; }
}  // namespace Tolva_Core_Test_Local

// Returns the pointer as it stands, so a test can also hand the core null or text that has to
// outlive the call.
char const* Tolva_Core::PlatformProject_GetVersionString() { return Tolva_Core_Test_Local::g_szGameVersion; }
bool Tolva_Core::Project_MainLoop() { return Tolva_Core_Test_Local::g_bGameKeepsRunning; }
unsigned Tolva_NetTransport_System::Project_GetVersionID() { return Tolva_Core_Test_Local::g_uNetworkVersionID; }

namespace tolva_core_test
{

// Shared by all the tests of the fixture, because the sink is a plain function pointer and cannot
// carry state of its own.
std::vector<std::string> g_axTrace;
void RecordCall(char const* szCall) { g_axTrace.emplace_back(szCall); }

// Puts back the static state that these tests change. The core keeps its flags and function
// pointers in statics, so anything left over would reach the next test in the process.
class Tolva_CoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cleared before the sink goes in, so a test starts with an empty trace whatever ran
        // before it.
        g_axTrace.clear();
        Tolva_CallTrace::SetSink(&RecordCall);
    }
    void TearDown() override
    {
        // Taken out first, so that the clean-up calls below are not recorded.
        Tolva_CallTrace::SetSink(nullptr);
        // One test adds a class that does not exist; left in the list, it would make every later
        // early start refuse its backend.
        Tolva_Backend::s_xBackendPriorityList = Tolva_Backend::BackendPriorityList();
        // Shutdown sets this flag, and the shut-down tests rely on seeing it change from false.
        Tolva_Core::s_bIsShuttingDown = false;
        Tolva_Core::s_pfnRequestQuit = nullptr;
        // The engine's shut-down leaves the task pool terminating, which makes
        // every later task a no-op in this process.
        Tolva_Task_System::Test_Reset();
        // The engine's start sets the menus' virtual screen and viewport.
        Tolva_GUIMenu_System::Test_Reset();
        Tolva_Core_Test_Local::g_szGameVersion = "";
        Tolva_Core_Test_Local::g_bGameKeepsRunning = true;
        Tolva_Core_Test_Local::g_uNetworkVersionID = 0;
        // Null means no engine version, so the text leaves out the part in brackets.
        szTOLVA_VERSION_STRING = nullptr;
        // Empties the frame sequence that a late start builds, so the next test does not find it.
        Tolva_MainLoop::Shutdown();
    }
    // Hands over the calls recorded so far and leaves the global trace empty, so each stage can be
    // compared by itself.
    std::vector<std::string> TakeTrace()
    {
        std::vector<std::string> axTrace;
        axTrace.swap(g_axTrace);
        return axTrace;
    }
};

// The orders as the engine's design lays them out; indented entries are the
// calls that the platform core makes inside the entry above them.
std::vector<std::string> const kaxEarlyInitialiseOrder = {
    "Tolva_FileAccess::Initialise()",
    "Tolva_Resource_System::Initialise()",
    "Tolva_Resource_System::CreateCommandConsoleCommands()",
    "Tolva_Any_Type::Initialise()",
    "Tolva_Timers::Initialise()",
    "Tolva_HashedLocalisedText::Initialise()",
    "Tolva_Backend::EarlyInitialise()",
    "Tolva_GraphicsOptions::Initialise()",
    "Platform_EarlyInitialise()",
    "  Tolva_NX_OS::EarlyInitialise()",
    "  Tolva_DLC_System::UpdateDownloadedFiles()",
    "PlatformProject_EarlyInitialise()",
    "Tolva_Render::Initialise()",
    "Tolva_Camera::SetToDefaults()",
    "Tolva_Random::Initialise()",
    "Tolva_SpecialFX_System::EarlyInitialise()",
    "Tolva_PriorityControlManager::Initialise()",
    "Tolva_Blueprint_System::Initialise()",
    "Tolva_Input::Initialise()",
    "Tolva_Environment_System::Initialise()",
    "Tolva_Texture_Management::Initialise()",
    "Tolva_TiledTextureManagement::Initialise()",
    "Tolva_Font_System::Initialise()",
    "Tolva_MaterialResponse_TextureLineManager::Initialise()",
    "Tolva_MaterialResponse_System::Initialise()",
    "Tolva_Visibility_System::Initialise()",
    "Tolva_Environment_Renderer::Initialise()",
    "Tolva_Reflections::Platform_Initialise()",
    "Tolva_DeferredShading::Initialise()",
    "Tolva_LightShaft_System::Initialise()",
    "Tolva_AmbientOcclusion::Platform_Initialise()",
    "Tolva_MetalFX::Platform_Initialise()",
    "Tolva_ObscuranceField_System::Initialise()",
    "Tolva_FacialAnimation_System::Initialise()",
    "Tolva_DLC_System::Initialise()",
    "Tolva_FMV::Initialise()",
    "Tolva_EntityClass_Registry::Initialise()",
    "Project_EarlyInitialise()",
};

// The game's own hook comes last in both start tables and first in the shut-down table, so the
// game starts after the engine's systems and stops before them. Adding a system to the core means
// adding its entry at the same place here, since the comparison is exact and covers order as well
// as presence.
std::vector<std::string> const kaxLateInitialiseOrder = {
    "Tolva_Render::LateInitialise()",
    "Platform_LateInitialise()",
    "  Tolva_NX_OS::LateInitialise()",
    "PlatformProject_LateInitialise()",
    "Tolva_CommandConsole::LateInitialise()",
    "Tolva_VideoToTexture_System::Initialise()",
    "Tolva_GUIMenu_System::Initialise()",
    "Tolva_GUI_System::Initialise()",
    "Tolva_RenderToTexture_System::Platform_Initialise()",
    "Tolva_TextureAnimation_System::Initialise()",
    "Tolva_Animation_System::Initialise()",
    "Tolva_CompoundAnimation_System::Initialise()",
    "Tolva_Animation_Layer_System::Initialise()",
    "Tolva_Animation_Layer_HandlerClipAnswers::Install()",
    "Tolva_GI_Solution::Initialise()",
    "Tolva_Photon_System::Initialise()",
    "Tolva_Blackboard_System::Initialise()",
    "Tolva_Audio_Systems_Manager::Initialise()",
    "Tolva_AI_Navigation_System::Initialise()",
    "Kovo_System::Initialise()",
    "Tolva_SpecialFX_System::Initialise()",
    "Tolva_StaticCorona_System::Initialise()",
    "Tolva_Container_System::Initialise()",
    "Tolva_Event_System::Initialise()",
    "Tolva_ClassifiedList_System::Initialise()",
    "Tolva_Entity_System::Initialise()",
    "Tolva_StaticMessage_System::Initialise()",
    "Tolva_FMVSubtitles::Initialise()",
    "Tolva_Cutscene_System::Initialise()",
    "Tolva_FSFX_System::Initialise()",
    "Tolva_Attractor_System::Initialise()",
    "Tolva_Physics_System::Initialise()",
    "Tolva_CollisionFX_System::Initialise()",
    "Tolva_Shadow_System::Initialise()",
    "Tolva_Cursor::Initialise()",
    "Tolva_Teleport_System::Initialise()",
    "Tolva_Animation_IK_Template_System::Initialise()",
    "Tolva_Lobby_System::AddConsoleCmdsAndVars()",
    "Tolva_Leaderboard_System::AddConsoleCmdsAndVars()",
    "Tolva_Rewards_System::Initialise()",
    "Tolva_Shake_System::Initialise()",
    "Tolva_LOS::Initialise()",
    "Tolva_MainLoop::Initialise()",
    "Tolva_ProjectorTextureLUT_System::Initialise()",
    "Tolva_VolumeTexture_System::Platform_Initialise()",
    "Tolva_Instance_System::Initialise()",
    "Tolva_CloudStorage_System::Initialise()",
    "Tolva_PBRCubemapVolume_System::Initialise()",
    "Project_LateInitialise()",
};

// A reset has no entry for the game. The entry with (false) includes the argument, because the
// trace text is compared character for character.
std::vector<std::string> const kaxResetOrder = {
    "Tolva_GUIMenu_FMV_System::Reset()",
    "Tolva_GUIMenu_System::ResetRenderTargets()",
    "Tolva_Render::Reset()",
    "Tolva_Task_System::Reset()",
    "Tolva_CommandConsole::Reset()",
    "Platform_Reset()",
    "Tolva_Entity_System::Reset()",
    "Tolva_VideoToTexture_System::Reset()",
    "Tolva_FacialAnimation_System::Reset()",
    "Tolva_Container_System::Reset()",
    "Tolva_Event_System::Reset()",
    "Tolva_NetMsg_System::Reset()",
    "Tolva_StaticMessage_System::Reset()",
    "Tolva_Environment_System::Reset()",
    "Tolva_Cutscene_System::Reset()",
    "Tolva_CompoundAnimation_System::Reset()",
    "Tolva_Animation_System::Reset()",
    "Tolva_Animation_Layer_System::Reset()",
    "Tolva_StaticCorona_System::Reset()",
    "Tolva_TextureAnimation_System::Reset()",
    "Tolva_TiledTextureManagement::Reset()",
    "Tolva_MaterialResponse_System::Reset(false)",
    "Tolva_Texture_Management::Reset()",
    "Tolva_Timers::Reset()",
    "Tolva_CollisionFX_System::Reset()",
    "Tolva_SpecialFX_System::Reset()",
    "Tolva_Shake_System::Reset()",
    "Tolva_GUIMenu_System::Reset()",
    "Tolva_Audio_Systems_Manager::Reset()",
    "Tolva_GI_Solution::Reset()",
    "Tolva_Photon_System::Reset()",
    "Tolva_FSFX_System::Reset()",
    "Tolva_Attractor_System::Reset()",
    "Kovo_System::Reset()",
    "Tolva_AI_Navigation_System::Reset()",
    "Tolva_Physics_System::Reset()",
    "Tolva_Environment_Renderer::Reset()",
    "Tolva_Visibility_System::Reset()",
    "Tolva_Shadow_System::Reset()",
    "Tolva_PriorityControlManager::Reset()",
    "Tolva_LightShaft_System::Reset()",
    "Tolva_DeferredShading::Reset()",
    "Tolva_AmbientOcclusion::Platform_Reset()",
    "Tolva_MetalFX::Platform_Reset()",
    "Tolva_Reflections::Platform_Reset()",
    "Tolva_ObscuranceField_System::Reset()",
    "Tolva_Teleport_System::Reset()",
    "Tolva_ProjectorTextureLUT_System::Reset()",
    "Tolva_VolumeTexture_System::Platform_Reset()",
    "Tolva_Instance_System::Reset()",
    "Tolva_Any_Type::Reset()",
    "Tolva_PBRCubemapVolume_System::Reset()",
};

// Not the plain reverse of the start. Tolva_FileAccess starts first, yet closes before the
// renderer's late shut-down, and the renderer itself stops in two steps, early and late.
// Tolva_Resource_System, second to start, is the last to go.
std::vector<std::string> const kaxShutdownOrder = {
    "Project_Shutdown()",
    "Tolva_PBRCubemapVolume_System::Shutdown()",
    "Tolva_Render::EarlyShutdown()",
    "Tolva_Texture_Streaming_System::EarlyShutdown()",
    "Tolva_MainLoop::Shutdown()",
    "Tolva_LOS::Shutdown()",
    "Tolva_Shake_System::Shutdown()",
    "Tolva_CloudStorage_System::Shutdown()",
    "Tolva_NetLinkManager::Shutdown()",
    "Tolva_Teleport_System::Shutdown()",
    "Tolva_Cursor::Shutdown()",
    "Tolva_DeferredShading::Shutdown()",
    "Tolva_AmbientOcclusion::Platform_Shutdown()",
    "Tolva_MetalFX::Platform_Shutdown()",
    "Tolva_Reflections::Platform_Shutdown()",
    "Tolva_ObscuranceField_System::Shutdown()",
    "Tolva_Shadow_System::Shutdown()",
    "Tolva_GUIMenu_System::Shutdown()",
    "Tolva_GUI_System::Shutdown()",
    "Tolva_GUIMenu_Cutscenes::Shutdown()",
    "Tolva_VideoToTexture_System::Shutdown()",
    "Tolva_HashedLocalisedText::Shutdown()",
    "Tolva_Timers::Shutdown()",
    "Tolva_Cutscene_System::Shutdown()",
    "Tolva_FMVSubtitles::Shutdown()",
    "Tolva_StaticCorona_System::Shutdown()",
    "Tolva_Entity_System::Shutdown()",
    "Tolva_LightShaft_System::Shutdown()",
    "Tolva_EntityClass_Registry::Shutdown()",
    "Tolva_ClassifiedList_System::Shutdown()",
    "Tolva_Container_System::Shutdown()",
    "Tolva_Event_System::Shutdown()",
    "Tolva_CollisionFX_System::Shutdown()",
    "Tolva_SpecialFX_System::Shutdown()",
    "Tolva_FMV::Shutdown()",
    "Tolva_DLC_System::Shutdown()",
    "Tolva_FacialAnimation_System::Shutdown()",
    "Kovo_System::Shutdown()",
    "Tolva_Blackboard_System::Shutdown()",
    "Tolva_Blueprint_System::Shutdown()",
    "Tolva_AI_Navigation_System::Shutdown()",
    "Tolva_StaticMessage_System::Shutdown()",
    "Tolva_GI_Solution::Shutdown()",
    "Tolva_Photon_System::Shutdown()",
    "Tolva_Audio_Systems_Manager::Shutdown()",
    "Tolva_Animation_Layer_System::Shutdown()",
    "Tolva_CompoundAnimation_System::Shutdown()",
    "Tolva_Animation_System::Shutdown()",
    "Tolva_TextureAnimation_System::Shutdown()",
    "Tolva_RenderToTexture_System::Platform_Shutdown()",
    "Tolva_TiledTextureManagement::Shutdown()",
    "Tolva_MaterialResponse_System::Shutdown()",
    "Tolva_MaterialResponse_TextureLineManager::Shutdown()",
    "Tolva_Texture_Management::Shutdown()",
    "Tolva_Input::Shutdown()",
    "Tolva_Environment_System::Shutdown()",
    "Tolva_Font_System::Shutdown()",
    "Tolva_LocalisedText::Shutdown()",
    "Tolva_Backend::Shutdown()",
    "Tolva_FileAccess::Shutdown()",
    "Tolva_ProjectorTextureLUT_System::Shutdown()",
    "Tolva_VolumeTexture_System::Platform_Shutdown()",
    "Tolva_Instance_System::Shutdown()",
    "Tolva_FSFX_System::Shutdown()",
    "Tolva_Attractor_System::Shutdown()",
    "Tolva_Environment_Renderer::Shutdown()",
    "Tolva_Visibility_System::Shutdown()",
    "Tolva_Render::LateShutdown()",
    "Tolva_Random::Shutdown()",
    "Tolva_Rewards_System::Shutdown()",
    "Platform_Shutdown()",
    "  Tolva_NX_OS::Shutdown()",
    "Tolva_Physics_System::Shutdown()",
    "Tolva_Task_System::Shutdown()",
    "Tolva_Any_Type::Shutdown()",
    "Tolva_Animation_IK_Template_System::Shutdown()",
    "Tolva_CommandConsole::Shutdown()",
    "Tolva_PriorityControlManager::Shutdown()",
    "Tolva_Resource_System::Shutdown()",
};

// The tables mark nested platform calls with two spaces; the trace does not.
std::vector<std::string> Flatten(std::vector<std::string> axOrder)
{
    // Works on a copy, as the argument is taken by value, so the constant tables keep their marks.
    // The search is tied to position 0, which leaves spaces elsewhere in an entry alone.
    for (std::string& xCall : axOrder)
        if (xCall.rfind("  ", 0) == 0)
            xCall.erase(0, 2);
    return axOrder;
}

// The build's time and date ("hh:mm:ss, Mmm dd yyyy", the day space-padded)
// become "<built>": this test was not built at the same moment.
std::string MaskBuildTime(std::string xText)
{
    // A pattern: 9 stands for a digit, _ for a digit or a space, A for a capital and a for a small
    // letter. Other characters stand for themselves.
    static char const kszShape[] = " - 99:99:99, Aaa _9 9999 - ";
    // sizeof counts the terminator, which must not take part in the match; that leaves 27
    // characters.
    size_t const uShapeLength = sizeof kszShape - 1;
    // The length is added on the left and not subtracted on the right, because an unsigned
    // subtraction would wrap for a text shorter than the pattern.
    for (size_t uStart = 0; uStart + uShapeLength <= xText.size(); ++uStart)
    {
        bool bMatches = true;
        // bMatches is part of the condition, so the loop stops at the first character that does
        // not fit.
        for (size_t u = 0; u < uShapeLength && bMatches; ++u)
        {
            char const c = xText[uStart + u];
            switch (kszShape[u])
            {
            case '9': bMatches = c >= '0' && c <= '9'; break;
            // The first place of the day: both " 3" and "12" fit the pattern.
            case '_': bMatches = c == ' ' || (c >= '0' && c <= '9'); break;
            case 'A': bMatches = c >= 'A' && c <= 'Z'; break;
            case 'a': bMatches = c >= 'a' && c <= 'z'; break;
            default: bMatches = c == kszShape[u]; break;
            }
        }
        // Replaces the first match and stops. The dashes are part of the pattern, so they are
        // written back around the mark.
        if (bMatches)
            return xText.replace(uStart, uShapeLength, " - <built> - ");
    }
    // Without a match the text comes back unchanged, and the caller's comparison then shows it in
    // full.
    return xText;
}

// Runs the four stages one after another in a single process, so late start, reset and shut-down
// act on what the stages before them set up.
TEST_F(Tolva_CoreTest, EachStageCallsEverySystemInItsOrder)
{
    struct Stage
    {
        char const* szName;
        void (*pfnRun)();
        // Refers to the tables above without copying them; they live for the whole program.
        std::vector<std::string> const& axOrder;
    };
    Stage const axStages[] = {
        {"EarlyInitialise", &Tolva_Core::EarlyInitialise, kaxEarlyInitialiseOrder},
        {"LateInitialise", &Tolva_Core::LateInitialise, kaxLateInitialiseOrder},
        {"Reset", &Tolva_Core::Reset, kaxResetOrder},
        {"Shutdown", &Tolva_Core::Shutdown, kaxShutdownOrder},
    };
    for (Stage const& xStage : axStages)
    {
        // Adds the stage's name to a failure, which otherwise would not tell the four rounds
        // apart.
        SCOPED_TRACE(xStage.szName);
        xStage.pfnRun();
        // Taking the trace also clears it, so the next stage is not compared with these calls as
        // well.
        EXPECT_EQ(TakeTrace(), Flatten(xStage.axOrder));
    }
    EXPECT_TRUE(Tolva_Core::s_bIsShuttingDown);
}

TEST_F(Tolva_CoreTest, ShutdownRaisesItsFlagBeforeTheGameShutsDown)
{
    // Static because the sink has to be a plain function pointer: a lambda converts to one only
    // without captures, and it can still reach a static.
    static bool ls_bFlagSeenByFirstCall;
    // Set on its own line because the static's initialisation does not repeat if the test runs
    // again in the same process.
    ls_bFlagSeenByFirstCall = false;
    Tolva_CallTrace::SetSink([](char const* szCall) {
        // An empty trace marks the first call, so the flag is sampled once, at the earliest point
        // the trace can see.
        if (g_axTrace.empty())
            ls_bFlagSeenByFirstCall = Tolva_Core::s_bIsShuttingDown;
        g_axTrace.emplace_back(szCall);
    });
    Tolva_Core::Shutdown();
    ASSERT_FALSE(g_axTrace.empty());
    EXPECT_EQ(g_axTrace.front(), "Project_Shutdown()");
    // Project_Shutdown() is that first call, so the game can already see during its own shut-down
    // that the engine is closing.
    EXPECT_TRUE(ls_bFlagSeenByFirstCall);
}

TEST_F(Tolva_CoreTest, RefusingBackendShutsDownOnceAndSkipsTheRestOfEarlyInitialisation)
{
    // A list naming only a class that does not exist: no backend starts.
    Tolva_Backend::s_xBackendPriorityList.Add(0x12345678u);
    // The refusal has no return value to check; it shows in the trace and in the shutting-down
    // flag.
    Tolva_Core::EarlyInitialise();
    std::vector<std::string> const axTrace = TakeTrace();

    // Everything up to the backend, then exactly one complete shut-down.
    std::vector<std::string> axExpected(kaxEarlyInitialiseOrder.begin(),
                                        std::find(kaxEarlyInitialiseOrder.begin(), kaxEarlyInitialiseOrder.end(),
                                                  "Tolva_Backend::EarlyInitialise()") + 1);
    // The range above ends one past the backend's entry, so it holds seven calls including the
    // refused one. "Shutdown()" is traced by the refusal itself: a direct call of the stage leaves
    // no such entry, as its table shows.
    axExpected.push_back("Shutdown()");
    std::vector<std::string> const axShutdown = Flatten(kaxShutdownOrder);
    axExpected.insert(axExpected.end(), axShutdown.begin(), axShutdown.end());
    EXPECT_EQ(axTrace, axExpected);
    // The full comparison covers this already; the two counts name the likely mistakes directly, a
    // second shut-down or a start that carries on after the refusal.
    EXPECT_EQ(std::count(axTrace.begin(), axTrace.end(), "Project_Shutdown()"), 1);
    EXPECT_EQ(std::count(axTrace.begin(), axTrace.end(), "Project_EarlyInitialise()"), 0);
    EXPECT_TRUE(Tolva_Core::s_bIsShuttingDown);
}

TEST_F(Tolva_CoreTest, MainLoopFlushesPendingGPUMemoryThenRunsTheGameFrame)
{
    Tolva_RUVO_MemoryManager* pxMemoryManager = Tolva_RUVO::GetMemoryMgr();

    // Nothing is pending yet, so the trace has no flush. The first frame is the control for the
    // second.
    EXPECT_TRUE(Tolva_Core::MainLoop());
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"Platform_Update()", "Project_MainLoop()"}));

    pxMemoryManager->SetPendingUpdates();
    // The game's answer becomes the loop's answer: false here ends the run, but the flush before
    // the game's frame still happens.
    Tolva_Core_Test_Local::g_bGameKeepsRunning = false;
    EXPECT_FALSE(Tolva_Core::MainLoop());
    EXPECT_EQ(TakeTrace(),
              (std::vector<std::string>{"Platform_Update()", "pxMemoryManager->Flush()", "Project_MainLoop()"}));
    // The flush clears the pending mark, so the next frame would not flush again without new
    // updates.
    EXPECT_FALSE(pxMemoryManager->HasPendingUpdates());
}

TEST_F(Tolva_CoreTest, RequestQuitPreparesAnalyticsThenCallsTheInstalledQuitFunction)
{
    // No quit function is installed yet: the analytics step still runs, and the null pointer is
    // skipped.
    Tolva_Core::RequestQuit();
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"Tolva_Recon::PreShutdown()"}));

    Tolva_Core_Test_Local::g_iQuitRequests = 0;
    // With a function installed the analytics step still comes first, so it is done before the
    // quit function can begin to close the program.
    Tolva_Core::s_pfnRequestQuit = &Tolva_Core_Test_Local::RequestQuit;
    Tolva_Core::RequestQuit();
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"Tolva_Recon::PreShutdown()", "s_pfnRequestQuit()"}));
    EXPECT_EQ(Tolva_Core_Test_Local::g_iQuitRequests, 1);
}

// The pair is traced in this order and nothing else is; the two calls belong to no stage table
// above.
TEST_F(Tolva_CoreTest, PostCommonInitialiseBuildsPoseTemplatesThenMenuCutscenes)
{
    Tolva_Core::PostCommonInitialise();
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"Tolva_Animation_PoseTemplate::InitialiseFromBlueprints()",
                                                     "Tolva_GUIMenu_Cutscenes::InitialiseFromBlueprints()"}));
}

TEST_F(Tolva_CoreTest, LateInitialiseBuildsTheDefaultFrameSequence)
{
    Tolva_Core::LateInitialise();
    // Looked up between start and shut-down, because Tolva_Core::Shutdown also runs
    // Tolva_MainLoop::Shutdown, which empties the sequence.
    EXPECT_NE(Tolva_MainLoop::s_xSequence.Find(0x3E41BDCE), nullptr);
    Tolva_Core::Shutdown();
    EXPECT_EQ(Tolva_MainLoop::s_xSequence.GetCount(), 0u);
}

TEST_F(Tolva_CoreTest, LongVersionTextPieces)
{
    // One combination of the optional parts. The game version is introduced by " v" and the engine
    // version put in brackets; an absent part takes its separator with it, while the network
    // number appears even when it is 0.
    struct Case
    {
        char const* szGameVersion;
        char const* szEngineVersion;
        unsigned uNetworkVersionID;
        char const* szExpected;
    };
    // Null and the empty text are treated alike for the game version, as the first two rows show
    // by expecting the same result.
    Case const axCases[] = {
        {"", nullptr, 0, "Tamber4 - <built> - NID 0"},
        {nullptr, nullptr, 0, "Tamber4 - <built> - NID 0"},
        {"1.4.2", nullptr, 3857, "Tamber4 v1.4.2 - <built> - NID 3857"},
        {"1.4.2", "E7", 3857, "Tamber4 v1.4.2 (E7) - <built> - NID 3857"},
        {"", "E7", 0, "Tamber4 (E7) - <built> - NID 0"},
    };
    for (Case const& xCase : axCases)
    {
        Tolva_Core_Test_Local::g_szGameVersion = xCase.szGameVersion;
        szTOLVA_VERSION_STRING = xCase.szEngineVersion;
        Tolva_Core_Test_Local::g_uNetworkVersionID = xCase.uNetworkVersionID;
        char acBuffer[256];
        unsigned const uLength = Tolva_Core::BuildLongVersionString(acBuffer, sizeof acBuffer);
        // The returned length leaves out the terminator, unlike the string getter of the command
        // line.
        EXPECT_EQ(uLength, std::strlen(acBuffer));
        EXPECT_EQ(MaskBuildTime(acBuffer), xCase.szExpected);
    }
}

TEST_F(Tolva_CoreTest, LongVersionTextIsCutToItsBuffer)
{
    // Has to outlive the build calls below, since the hook returns a pointer into it. At 300
    // characters it is longer than the buffer by itself.
    std::string const xLongVersion(300, '9');
    Tolva_Core_Test_Local::g_szGameVersion = xLongVersion.c_str();

    char acBuffer[256];
    // Filled with a non-zero character, so the zero found at index 255 must have been written by
    // the call.
    std::memset(acBuffer, 'x', sizeof acBuffer);
    EXPECT_EQ(Tolva_Core::BuildLongVersionString(acBuffer, sizeof acBuffer), 255u);
    EXPECT_EQ(acBuffer[255], 0);
    // "Tamber4 v" takes 9 of the 255 characters, which leaves 246 digits; the build time and
    // network number are cut off entirely.
    EXPECT_EQ(std::string(acBuffer), "Tamber4 v" + xLongVersion.substr(0, 255 - 9));

    char acSmall[4];
    // Room for 4 bytes gives three characters and the terminator, and the length reports what was
    // stored, not what was wanted.
    EXPECT_EQ(Tolva_Core::BuildLongVersionString(acSmall, sizeof acSmall), 3u);
    EXPECT_STREQ(acSmall, "Tam");
    // A size of 0 leaves no room even for a terminator, and the answer is 0.
    EXPECT_EQ(Tolva_Core::BuildLongVersionString(acSmall, 0), 0u);
}

TEST_F(Tolva_CoreTest, LongVersionTextIsBuiltOnceAndKept)
{
    Tolva_Core_Test_Local::g_szGameVersion = "2.0";
    // The text is not compared with 2.0, because an earlier call in the process may already have
    // fixed it. What counts is that later calls agree with this one.
    char const* szFirst = Tolva_Core::GetLongVersionString();
    // Copied, because both calls return the same address: a rewrite in place would show up in the
    // characters and not in the pointer.
    std::string const xFirst = szFirst;

    Tolva_Core_Test_Local::g_szGameVersion = "3.0";
    char const* szSecond = Tolva_Core::GetLongVersionString();
    EXPECT_EQ(szSecond, szFirst);
    EXPECT_EQ(std::string(szSecond), xFirst);
    EXPECT_LT(std::strlen(szSecond), 256u);
}

// The platform tests below use no fixture, so they install no sink and put back by themselves what
// they change.
TEST(Tolva_Core_Platform, MainThreadIsEveryThreadUntilRecordedThenOnlyTheRecordedOne)
{
    // Other tests of the process may have recorded a thread: start from none.
    Tolva_Core::Platform_ForgetMainThread();
    // Starts as false, so the true expected below has to come from the worker.
    bool bWorkerIsMain = false;
    // Joined before the flag is read, so the worker's write is complete and needs no further
    // synchronisation.
    std::thread([&] { bWorkerIsMain = Tolva_Core::Platform_IsMainThread(); }).join();
    EXPECT_TRUE(bWorkerIsMain);

    Tolva_Core::Platform_SetMainThread();
    EXPECT_TRUE(Tolva_Core::Platform_IsMainThread());
    // The flag is still true from the first worker, so a false result is again one that this
    // worker wrote.
    std::thread([&] { bWorkerIsMain = Tolva_Core::Platform_IsMainThread(); }).join();
    EXPECT_FALSE(bWorkerIsMain);
    // Without this, later tests would run with this thread recorded and get other answers on their
    // own threads.
    Tolva_Core::Platform_ForgetMainThread();
}

TEST(Tolva_Core_Platform, EarlyInitialiseSeedsTheSharedGeneratorFromTheCalendarTime)
{
    // The clock may tick during the call, so the seed is checked against a range from just before
    // to just after it. Both ends are cut to 32 bits, like the seed.
    uint32_t const uBefore = static_cast<uint32_t>(std::time(nullptr));
    // Needs a command line without a randomseed argument, which would take the place of the time.
    Tolva_Core::Platform_EarlyInitialise();
    uint32_t const uAfter = static_cast<uint32_t>(std::time(nullptr));
    // A reference to the shared generator and not a copy, so the checks in the loop below see each
    // new seed.
    Tolva_RandomGenerator const& xGenerator = Tolva_Random::s_xSharedGenerator;
    EXPECT_GE(xGenerator.m_uY, uBefore);
    EXPECT_LE(xGenerator.m_uY, uAfter);
    // The seed goes into one state word and its complement into the other, so the two cannot both
    // be 0, even for seed 0.
    EXPECT_EQ(xGenerator.m_uX, ~xGenerator.m_uY);

    // A seed argument stands for the time, 0 and the largest (2^31 - 1) included.
    for (char const* pszSeed : {"randomseed=0", "-RANDOMSEED=2147483647"})
    {
        // Tokens from an earlier line would make Initialise keep them and ignore the new seed.
        Tolva_CommandLine::Test_Reset();
        ASSERT_TRUE(Tolva_CommandLine::Initialise(pszSeed));
        Tolva_Core::Platform_EarlyInitialise();
        // Reads the expected number from the same text, after the equals sign. For 0 the
        // complement is 0xFFFFFFFF, and for 2147483647, which is 0x7FFFFFFF, it is 0x80000000.
        uint32_t const uSeed = static_cast<uint32_t>(std::stoul(std::strchr(pszSeed, '=') + 1));
        EXPECT_EQ(xGenerator.m_uY, uSeed) << pszSeed;
        EXPECT_EQ(xGenerator.m_uX, ~uSeed) << pszSeed;
    }
    // Drops the last seed argument, so it does not decide the seed of a later test.
    Tolva_CommandLine::Test_Reset();
}

TEST(Tolva_Core_Platform, FixedPlatformAnswers)
{
    // Both answers are constants of this platform layer and need no start of the engine
    // beforehand.
    EXPECT_STREQ(Tolva_Core::Platform_GetVersionString(), "Metal GPU Family Version 5");
    EXPECT_FALSE(Tolva_Core::Platform_IsInputIntercepted());
}

}  // namespace tolva_core_test
