#include "StandIn/AppTrackingTransparency/ATT_TrackingManager.h"
#include "StandIn/Foundation/NS_Log.h"
#include "StandIn/GameKit/GK_LocalPlayer.h"
#include "StandIn/InstallReporter/IR_Reporter.h"
#include "StandIn/UIKit/UI_Application.h"
#include "StandIn/UIKit/UI_Device.h"
#include "StandIn/UIKit/UI_Screen.h"
#include "Tolva/Apple/Network/Analytics/Tolva_Apple_Recon.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"
#include "Tolva/Independent/Network/Tolva_Mobile_Networking.h"
#include "Tolva/Independent/Network/Tolva_WebUtilities.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace tolva_apple_webandrecon_test
{
std::wstring g_wszOutput;
void Capture(wchar_t const* wszText)
{
    g_wszOutput += wszText;
}

std::wstring RunLine(wchar_t const* wszLine)
{
    g_wszOutput.clear();
    Tolva_CommandConsole::Execute(wszLine, nullptr, &Capture);
    return g_wszOutput;
}

// The console, for the commands' tests.
class ConsoleTest : public ::testing::Test
{
protected:
    void SetUp() override { Tolva_CommandConsole::EarlyInitialise(); }
    void TearDown() override { Tolva_CommandConsole::Shutdown(); }
};

std::vector<int> g_aiCalls;
void OnChangedA(Tolva_Mobile_Networking::ConnectionType eType) { g_aiCalls.push_back(10 + static_cast<int>(eType)); }
void OnChangedB(Tolva_Mobile_Networking::ConnectionType eType) { g_aiCalls.push_back(20 + static_cast<int>(eType)); }

class Tolva_Mobile_Networking_Test : public ConsoleTest
{
};

TEST_F(Tolva_Mobile_Networking_Test, ChangesReachEachListenerOnceInOrder)
{
    Tolva_Mobile_Networking::Reset();
    g_aiCalls.clear();
    Tolva_Mobile_Networking::RegisterOnConnectionChangedCallback(&OnChangedA);
    Tolva_Mobile_Networking::RegisterOnConnectionChangedCallback(&OnChangedB);
    Tolva_Mobile_Networking::RegisterOnConnectionChangedCallback(&OnChangedA);   // kept once
    Tolva_Mobile_Networking::RegisterOnConnectionChangedCallback(nullptr);
    Tolva_Mobile_Networking::OnConnectivityChanged(2);
    Tolva_Mobile_Networking::OnConnectivityChanged(2);   // no change
    Tolva_Mobile_Networking::OnConnectivityChanged(4);   // not a type
    EXPECT_EQ(g_aiCalls, (std::vector<int>{12, 22}));
    EXPECT_EQ(Tolva_Mobile_Networking::GetCurrentType(), Tolva_Mobile_Networking::CONNECTION_MOBILE);

    Tolva_Mobile_Networking::AddConsoleCmdsAndVars();
    bool const bConnected = Tolva_Mobile_Networking::Platform_GetConnectionType() != Tolva_Mobile_Networking::CONNECTION_NONE;
    EXPECT_EQ(RunLine(L"MobileNetworking.IsConnected"), bConnected ? L"1" : L"0");
    Tolva_Mobile_Networking::Reset();
}

bool SupportAddress(char* szBuffer, unsigned int uSize)
{
    std::strncpy(szBuffer, "help@desk.example", uSize - 1);
    return true;
}
bool SubjectOnly(wchar_t* wszSubject, wchar_t* wszBody)
{
    std::wcscpy(wszSubject, L"");
    std::wcscpy(wszBody, L"It crashed");
    return true;
}

class Tolva_WebUtilities_Test : public ConsoleTest
{
};

TEST_F(Tolva_WebUtilities_Test, OpensUrlsAndFillsTheFeedbackEmail)
{
    Tolva_WebUtilities::AddConsoleCmdsAndVars();
    UI::Application* const pxApplication = UI::Application::sharedApplication();
    pxApplication->StandIn_ClearOpenedURLs();
    EXPECT_EQ(RunLine(L"Network.Web.OpenURL"), L"Opens the specified web-page");
    RunLine(L"Network.Web.OpenURL https://tamber4.example/news");
    Tolva_WebUtilities::OpenURL("https://tamber4.example/a");
    EXPECT_EQ(pxApplication->StandIn_OpenedURLs(),
              (std::vector<std::string>{"https://tamber4.example/news", "https://tamber4.example/a"}));

    // A URL longer than the conversion buffer is cut to fit it.
    std::wstring const wszLong = L"https://x.example/" + std::wstring(400, L'p');
    EXPECT_EQ(std::strlen(Tolva_WebUtilities::ConvertURLToUTF8(wszLong.c_str())), 255u);

    char acAddress[256];
    wchar_t awcSubject[256], awcBody[256];
    Tolva_WebUtilities::GetFeedbackEmail(acAddress, sizeof acAddress, awcSubject, awcBody);
    EXPECT_STREQ(acAddress, Tolva_WebUtilities::szDEFAULT_SUPPORT_ADDRESS);
    EXPECT_STREQ(awcSubject, L"Feedback");
    EXPECT_STREQ(awcBody, L"Please enter your feedback and send the e-mail");

    Tolva_WebUtilities::s_xGetSupportEmailAddressCallback.SetCallback(
        Tolva_Callback_Void<bool, char*, unsigned int>(&SupportAddress));
    Tolva_WebUtilities::s_xGetFeedbackEmailSubjectAndBodyCallback.SetCallback(
        Tolva_Callback_Void<bool, wchar_t*, wchar_t*>(&SubjectOnly));
    Tolva_WebUtilities::GetFeedbackEmail(acAddress, sizeof acAddress, awcSubject, awcBody);
    EXPECT_STREQ(acAddress, "help@desk.example");
    EXPECT_STREQ(awcSubject, L"Feedback");   // an empty subject takes the default
    EXPECT_STREQ(awcBody, L"It crashed");
    Tolva_WebUtilities::s_xGetSupportEmailAddressCallback.Clear();
    Tolva_WebUtilities::s_xGetFeedbackEmailSubjectAndBodyCallback.Clear();
}

TEST(Tolva_Apple_Recon, IdentityComesFromTheDeviceAndThePlayer)
{
    UI::Device::UUID const xId = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x47, 0x08,
                                  0x89, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10};
    UI::Device::currentDevice()->StandIn_SetIdentifierForVendor(xId);
    EXPECT_EQ(Tolva_Recon_Base::Platform_GetUserID(), 0x0847060504030201ULL);

    char acName[6];
    GK::LocalPlayer::StandIn_SetDisplayName("");
    EXPECT_FALSE(Tolva_Recon_Base::Platform_GetUserName(acName, sizeof acName));
    GK::LocalPlayer::StandIn_SetDisplayName("Sniper99");
    EXPECT_TRUE(Tolva_Recon_Base::Platform_GetUserName(acName, sizeof acName));
    EXPECT_STREQ(acName, "Snipe");
    GK::LocalPlayer::StandIn_SetDisplayName("");

    UI::Screen* const pxScreen = UI::Screen::mainScreen();
    CG::Size const xSize = pxScreen->bounds().size;
    double const dScale = pxScreen->scale();
    UI::UserInterfaceIdiom const eIdiom = pxScreen->idiom();
    pxScreen->StandIn_Set(xSize, dScale, UI::UserInterfaceIdiom::Pad);
    EXPECT_STREQ(Tolva_Recon_Base::Platform_GetPlatformIdentifier().szName, Tolva_Recon_Value::xPLATFORM_IPADOS.szName);
    pxScreen->StandIn_Set(xSize, dScale, UI::UserInterfaceIdiom::Phone);
    EXPECT_STREQ(Tolva_Recon_Base::Platform_GetPlatformIdentifier().szName, Tolva_Recon_Value::xPLATFORM_IOS.szName);
    pxScreen->StandIn_Set(xSize, dScale, eIdiom);
}

TEST(Tolva_Apple_Recon, AttributionStartsAfterTheTrackingAnswer)
{
    EXPECT_STREQ(Tolva_Platform_Attribution_StatusName(0), "ATTrackingManagerAuthorizationStatusNotDetermined");
    EXPECT_STREQ(Tolva_Platform_Attribution_StatusName(3), "ATTrackingManagerAuthorizationStatusAuthorized");
    EXPECT_STREQ(Tolva_Platform_Attribution_StatusName(4), "Unknown");

    IR::Reporter* const pxReporter = IR::Reporter::shared();
    pxReporter->StandIn_Reset();
    NS::StandIn_ClearLog();
    Tolva_Platform_Attribution_Initialise("abcdefghijklmnopqrstuv", "1234567890");
    ATT::TrackingManager::StandIn_SetAnswer(ATT::AuthorizationStatus::Denied);
    Tolva_Platform_Attribution_Start();
    ATT::TrackingManager::StandIn_WaitForAnswers();
    Tolva_Platform_Attribution_LogEvent("purchase", {{"item", "rifle"}, {"price", "3"}});

    IR::Reporter::Record const xRecord = pxReporter->StandIn_Record();
    EXPECT_EQ(xRecord.szDeveloperKey, "abcdefghijklmnopqrstuv");
    EXPECT_EQ(xRecord.szApplicationIdentifier, "1234567890");
    EXPECT_EQ(xRecord.szCustomerUserID, UI::Device::currentDevice()->identifierForVendorString());
    EXPECT_EQ(xRecord.dAuthorizationWait, 60.0);
    EXPECT_EQ(xRecord.uStarts, 1u);
    ASSERT_EQ(xRecord.axEvents.size(), 1u);
    EXPECT_EQ(xRecord.axEvents[0].first, "purchase");
    EXPECT_EQ(xRecord.axEvents[0].second.at("item"), "rifle");
    std::vector<std::string> const aszLog = NS::StandIn_LogLines();
    ASSERT_FALSE(aszLog.empty());
    EXPECT_EQ(aszLog.front(), "Tracking manager authorisation status: ATTrackingManagerAuthorizationStatusDenied");
}
} // namespace tolva_apple_webandrecon_test
