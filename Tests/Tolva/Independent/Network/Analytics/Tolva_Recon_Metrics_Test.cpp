// The engine's measurements in the analytics reports, read back through the
// independent batch decoder: the level start's controller follows the last
// input device (a device of no known kind keeps the previous answer); the
// level update carries the system metrics of the live systems and is
// skipped while a cutscene holds the camera; the session update names the
// focused menu page and the one before it, out of game only; the profile
// report ends with the graphics options; the level end's load time comes
// only while the loader has a queue.
#include "Tests/Support/Tolva_TestPython.h"
#include "Tests/Support/Tolva_TestReconBatch.h"
#include "Tests/Support/Tolva_TestReconDecoder.h"
#include "Tests/Support/Tolva_TestReconReply.h"
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/FileAccess/Tolva_AsyncLoader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_DoubleBuffer.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Identifiers.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Transport.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_UserSettings.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Utilities.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Reader.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Tolva_TestReconBatch;

namespace tolva_recon_metrics_test
{
unsigned int g_uReconMetricsClock = 0;
unsigned int ReconMetricsClock() { return g_uReconMetricsClock; }

class Tolva_Recon_Metrics : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_szPath = "/tmp/tolva_recon_metrics_" + std::to_string(::getpid()) + ".dat";
        Tolva_Recon_Transport_HTTP::SetServiceUrl("");
        Tolva_Random::s_xSharedGenerator.Seed(7, 11);
        g_uReconMetricsClock = 1000;
        Tolva_Recon_Utilities::Test_SetClock(&ReconMetricsClock);
        Fresh();
    }
    void TearDown() override
    {
        Tolva_Recon::Test_Reset();
        Tolva_Recon_Base::Test_Reset();
        Tolva_Recon_UserSettings::Test_Reset();
        Tolva_Recon_Utilities::Test_SetClock(nullptr);
        Tolva_Input::Test_Reset();
        Tolva_Render::Test_SetNumCutscenesControllingCamera(0);
        Tolva_GUIMenu_System::Reset();
        Tolva_Timers::Test_Reset();
        std::remove(m_szPath.c_str());
    }
    // A fresh, active analytics session whose level and session updates
    // come each second.
    void Fresh()
    {
        Tolva_Recon::Test_Reset();
        Tolva_Recon_Base::Test_Reset();
        Tolva_Recon_UserSettings::Test_Reset();
        std::remove(m_szPath.c_str());
        Tolva_Recon_UserSettings::SetPath(m_szPath.c_str());
        ASSERT_TRUE(Tolva_Recon::Initialise());
        std::string const xReply =
            Tolva_TestReconReply({{0x03492916u, 1700000000000ll}, {0x05FB28D2u, Tolva_Recon_Value::xINDEX_LIVE.uValue},
                                  {0xA00F8B41u, 1}, {0xB9ED85ADu, 1}, {0xDE82785Bu, 1}});
        std::vector<char> axBytes(xReply.begin(), xReply.end());
        Tolva_Data_Buffer xBuffer(axBytes.data(), static_cast<unsigned int>(axBytes.size()), static_cast<unsigned int>(axBytes.size()));
        Tolva_UBJSON_Reader xReader(&xBuffer);
        ASSERT_TRUE(xReader.DecodeHeader());
        Tolva_Recon_Base::SetState(Tolva_Recon_Base::STATE_CONFIGURING);
        Tolva_Recon_Base::Configure(true, &xReader);
        ASSERT_EQ(Tolva_Recon_Base::GetState(), Tolva_Recon_Base::STATE_ACTIVE);
    }
    // The clock moves on by so many milliseconds.
    static void Advance(unsigned int uMilliseconds) { g_uReconMetricsClock += uMilliseconds; }

    std::string m_szPath;
};

TEST_F(Tolva_Recon_Metrics, TheLevelStartNamesTheControllerOfTheLastDevice)
{
    if (!Tolva_TestPython::IsPresent())
        GTEST_SKIP() << "python3 is not installed";
    // Device types of this platform: 0 keyboard and mouse, 1 and 3 touch, 2 gamepad.
    struct Case
    {
        std::vector<unsigned int> auDevices; // one level start each
        Tolva_Recon_Identifier const* pxController; // of the last level start
    };
    Case const axCases[] = {
        {{2}, &Tolva_Recon_Value::xCONTROLLER_GAMEPAD},
        {{0}, &Tolva_Recon_Value::xCONTROLLER_KEYBOARD_AND_MOUSE},
        {{1}, &Tolva_Recon_Value::xCONTROLLER_TOUCH},
        {{3}, &Tolva_Recon_Value::xCONTROLLER_TOUCH},
        {{7}, &Tolva_Recon_Value::xUNKNOWN},
        {{2, 7}, &Tolva_Recon_Value::xCONTROLLER_GAMEPAD},
        {{0, 2}, &Tolva_Recon_Value::xCONTROLLER_GAMEPAD},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.pxController->szName);
        Fresh();
        // One batch holds every start (a level's end would send its own).
        for (unsigned int uDevice : rxCase.auDevices)
        {
            Tolva_Input::SetLastInputDeviceType(uDevice);
            Tolva_Recon_Base::StartLevel(nullptr);
        }
        std::string const szBatch = SentBatch(true);
        std::vector<std::string> const axStarts = Events(szBatch, Tolva_Recon_Event::xLEVEL_START);
        ASSERT_EQ(axStarts.size(), rxCase.auDevices.size()) << szBatch;
        EXPECT_TRUE(Has(axStarts.back(), Tolva_Recon_Param::xCONTROLLER, Value(*rxCase.pxController))) << axStarts.back();
    }
}

TEST_F(Tolva_Recon_Metrics, TheLevelUpdateCarriesTheSystemMetricsAndWaitsOutACutscene)
{
    if (!Tolva_TestPython::IsPresent())
        GTEST_SKIP() << "python3 is not installed";
    // The platform's default frame rate as the smoothed rate; nothing else runs.
    Tolva_Timers::Reset();
    int const iFrameRate = static_cast<int>(Tolva_Timers::GetSmoothedFrameRate());
    ASSERT_GT(iFrameRate, 0);
    Tolva_Recon_Base::StartLevel(nullptr);
    // Due within the second: a cutscene holding the camera skips it, and
    // the skipped update still waits its full interval for the next.
    Advance(1500);
    Tolva_Render::Test_SetNumCutscenesControllingCamera(1);
    Tolva_Recon_Base::UpdateLevel(nullptr);
    Tolva_Render::Test_SetNumCutscenesControllingCamera(0);
    Advance(500);
    Tolva_Recon_Base::UpdateLevel(nullptr);
    // A marker between the two: the update must come after it.
    Tolva_Recon_Base::LoadProfile(nullptr);
    Advance(600);
    Tolva_Recon_Base::UpdateLevel(nullptr);
    std::string const szBatch = SentBatch(true);
    std::vector<std::string> const axUpdates = Events(szBatch, Tolva_Recon_Event::xLEVEL_UPDATE);
    ASSERT_EQ(axUpdates.size(), 1u) << szBatch;
    EXPECT_GT(szBatch.find(axUpdates[0]), szBatch.find(Key(Tolva_Recon_Param::xEVENT) + Value(Tolva_Recon_Event::xLOAD_PROFILE)));
    std::string const& rszUpdate = axUpdates[0];
    EXPECT_TRUE(Has(rszUpdate, Tolva_Recon_Param::xMETRIC_FPS, std::to_string(iFrameRate) + ",")) << rszUpdate;
    for (Tolva_Recon_Identifier const* pxId :
         {&Tolva_Recon_Param::xMETRIC_SOUND_EVENTS, &Tolva_Recon_Param::xMETRIC_PFX, &Tolva_Recon_Param::xMETRIC_ENTITY_CLIENTS,
          &Tolva_Recon_Param::xMETRIC_ENTITY_SERVERS, &Tolva_Recon_Param::xMETRIC_ENTITY_BRAINS})
        EXPECT_TRUE(Has(rszUpdate, *pxId, "0")) << pxId->szName << " " << rszUpdate;
    // The metrics come before the update's own fields.
    EXPECT_LT(rszUpdate.find(Key(Tolva_Recon_Param::xMETRIC_ENTITY_BRAINS)), rszUpdate.find(Key(Tolva_Recon_Param::xPLAYER_ACTIVE)));
    Tolva_Recon_Base::EndLevel(nullptr);
}

TEST_F(Tolva_Recon_Metrics, TheSessionUpdateNamesTheFocusedPageAndTheOneBefore)
{
    if (!Tolva_TestPython::IsPresent())
        GTEST_SKIP() << "python3 is not installed";
    Tolva_GUIMenu_System::Reset();
    auto const Focus = [](char const* szName) {
        auto* pxPage = new Tolva_GUIMenu_Menu_Page();
        pxPage->SetName(szName);
        pxPage->SetID(Tolva_GetHashID(szName));
        EXPECT_TRUE(Tolva_GUIMenu_System::AddToMenuList(pxPage));
        EXPECT_TRUE(Tolva_GUIMenu_System::OpenMenuPage(pxPage->GetPageID(), true, false));
        Tolva_GUIMenu_System::SetFocusedMenuByID(pxPage->GetPageID());
        ASSERT_EQ(Tolva_GUIMenu_System::GetFocusedMenu(), pxPage);
    };
    // Each step: the page focused (null: as it was), in game or not, and
    // the update's expected pages (0: the field is absent).
    struct Step
    {
        char const* szFocus;
        bool bInGame;
        char const* szCurrent;
        char const* szPrevious;
    };
    Step const axSteps[] = {
        {"MainMenu", false, "MainMenu", nullptr},
        {nullptr, false, "MainMenu", nullptr},  // the same page is no previous page
        {"Options", false, "Options", "MainMenu"},
        {nullptr, true, nullptr, nullptr},      // in game: no GUI metrics
    };
    Tolva_GUIMenu_System::SetActiveWidgetConsoleVar(17);
    Tolva_GUIMenu_System::SetActiveWidgetConsoleVar(23);
    // The session updates each second; one batch holds every update.
    for (Step const& rxStep : axSteps)
    {
        if (rxStep.szFocus)
            Focus(rxStep.szFocus);
        if (rxStep.bInGame)
            Tolva_Recon_Base::StartLevel(nullptr);
        Advance(1100);
        Tolva_Recon_Base::UpdateSession();
    }
    std::string const szBatch = SentBatch(true);
    std::vector<std::string> const axUpdates = Events(szBatch, Tolva_Recon_Event::xSESSION_UPDATE);
    ASSERT_EQ(axUpdates.size(), std::size(axSteps)) << szBatch;
    for (size_t u = 0; u < axUpdates.size(); ++u)
    {
        Step const& rxStep = axSteps[u];
        std::string const& rszUpdate = axUpdates[u];
        SCOPED_TRACE(rszUpdate);
        if (rxStep.szCurrent)
        {
            EXPECT_TRUE(Has(rszUpdate, Tolva_Recon_Param::xGUI_WIDGET, "17"));
            EXPECT_TRUE(Has(rszUpdate, Tolva_Recon_Param::xUI_CURRENT_PAGE, std::to_string(Tolva_GetHashID(rxStep.szCurrent))));
        }
        else
        {
            EXPECT_FALSE(Has(rszUpdate, Tolva_Recon_Param::xGUI_WIDGET));
            EXPECT_FALSE(Has(rszUpdate, Tolva_Recon_Param::xUI_CURRENT_PAGE));
        }
        if (rxStep.szPrevious)
            EXPECT_TRUE(Has(rszUpdate, Tolva_Recon_Param::xUI_PREVIOUS_PAGE, std::to_string(Tolva_GetHashID(rxStep.szPrevious))));
        else
            EXPECT_FALSE(Has(rszUpdate, Tolva_Recon_Param::xUI_PREVIOUS_PAGE));
    }
    Tolva_Recon_Base::EndLevel(nullptr);
}

TEST_F(Tolva_Recon_Metrics, TheProfileReportEndsWithTheGraphicsOptions)
{
    if (!Tolva_TestPython::IsPresent())
        GTEST_SKIP() << "python3 is not installed";
    Tolva_Recon_Base::LoadProfile(nullptr);
    std::string const szBatch = SentBatch(true);
    std::vector<std::string> const axProfiles = Events(szBatch, Tolva_Recon_Event::xLOAD_PROFILE);
    ASSERT_EQ(axProfiles.size(), 1u) << szBatch;
    std::string const& rszProfile = axProfiles[0];
    size_t const uFirst = rszProfile.find(Key(Tolva_Recon_Param::xOPTION_GRAPHICS_GAMMA));
    size_t const uLast = rszProfile.find(Key(Tolva_Recon_Param::xOPTION_GRAPHICS_DX12_ASYNC_COMPUTE));
    ASSERT_NE(uFirst, std::string::npos) << rszProfile;
    ASSERT_NE(uLast, std::string::npos) << rszProfile;
    EXPECT_LT(uFirst, uLast);
    EXPECT_LT(uLast, rszProfile.find(Key(Tolva_Recon_Param::xTIMESTAMP))) << rszProfile;
}

TEST_F(Tolva_Recon_Metrics, TheLevelEndsLoadTimeComesOnlyWithALoadQueue)
{
    if (!Tolva_TestPython::IsPresent())
        GTEST_SKIP() << "python3 is not installed";
    for (bool bQueued : {false, true})
    {
        SCOPED_TRACE(bQueued ? "queued" : "no queue");
        Fresh();
        Tolva_AsyncLoader::Test_Reset();
        if (bQueued)
        {
            Tolva_AsyncLoader::AddFile("Samples\\queued.tlx", nullptr, false);
            ASSERT_EQ(Tolva_AsyncLoader::GetNumQueueItems(), 1u);
        }
        Tolva_Recon_Base::StartLevel(nullptr);
        Tolva_Recon_Base::EndLevel(nullptr);
        std::string const szBatch = SentBatch(false);
        std::vector<std::string> const axEnds = Events(szBatch, Tolva_Recon_Event::xLEVEL_END);
        ASSERT_EQ(axEnds.size(), 1u) << szBatch;
        EXPECT_EQ(Has(axEnds[0], Tolva_Recon_Param::xLEVEL_LOAD_TIME), bQueued) << axEnds[0];
        EXPECT_TRUE(Has(axEnds[0], Tolva_Recon_Param::xMETRIC_FPS)) << axEnds[0];
        Tolva_AsyncLoader::Test_Reset();
    }
}
} // namespace tolva_recon_metrics_test
