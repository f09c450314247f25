/*
 * Drives the online link's state machine by hand, through its public calls and its console
 * commands, with a link object that does nothing on its own. Each test starts disconnected, with
 * no link object available, and raises a flag if it wants one. It then plays the platform's part
 * by reporting finished attempts, and calls Update for the steps the manager takes per frame.
 * Console output and gate callbacks land in globals, because both are delivered through plain
 * function pointers. The fixture clears the shared state on both sides of a test.
 */
#include "Tests/Support/Tolva_TestOnlineBackend.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox_Netlink_State.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager_API.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager_Helper.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace tolva_netlinkmanager_test
{
constexpr unsigned int kuPlatformLinkApiHash = 0x058BAC7E;

// A link API object that starts every attempt and leaves the rest to the test.
class FakeLink : public Tolva_NetLinkManager_API
{
public:
    unsigned GetClassHash() const override { return kuPlatformLinkApiHash; }
    // The empty updates never finish an attempt, so a status stays put until the test calls
    // FinishedAPIConnecting or FinishedAPIDisconnecting.
    void UpdateConnecting() override {}
    void UpdateDisconnecting() override {}
    void UpdateConnected() override {}
    // Zero counts as a started attempt: Connect then returns true and the status becomes 1.
    unsigned int StartConnection() override { return 0; }
    void StartDisconnection() override {}
    void AbortConnection() override {}
    bool IsPromptPending() const override { return false; }
};

// The shared test back end makes the link object only while a test allows it.
bool g_bFakeAvailable = false;
Tolva_NetLinkManager_API* MakeFakeLink()
{
    // Null stands for a platform without a link; an attempt then ends at once with error 400. The
    // flag is read on each call, so a test must raise it before it connects.
    return g_bFakeAvailable ? new FakeLink : nullptr;
}

std::wstring g_wszOutput;
void Capture(wchar_t const* wszText)
{
    // Appends, so that a command printing in several pieces is captured whole; RunLine empties the
    // buffer first.
    g_wszOutput += wszText;
}
std::wstring RunLine(wchar_t const* wszLine)
{
    g_wszOutput.clear();
    Tolva_CommandConsole::Execute(wszLine, nullptr, &Capture);
    return g_wszOutput;
}

std::vector<unsigned int> g_auCalls;
void OnSuccess(unsigned int uValue) { g_auCalls.push_back(uValue); }
// The offset keeps both outcomes apart in one ordered list: with the value 7, success records 7
// and failure 1007.
void OnFailure(unsigned int uValue) { g_auCalls.push_back(1000 + uValue); }

class Tolva_NetLinkManager_Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_NetLinkManager::Test_Reset();
        Tolva_TestOnlineBackend::SetAll();
        // Set after SetAll so that this maker is the one in place when Initialise and the tests
        // run.
        Tolva_TestOnlineBackend::Maker<Tolva_NetLinkManager_API>() = &MakeFakeLink;
        Tolva_NetLinkManager_Helper::CancelGate();
        g_bFakeAvailable = false;
        g_auCalls.clear();
        Tolva_NetLinkManager::Initialise();
    }
    void TearDown() override
    {
        // The manager shuts down while the test back end is still installed; ClearAll comes later.
        Tolva_NetLinkManager::Shutdown();
        Tolva_Lobby_System::Test_Reset();
        Tolva_NetLinkManager::Test_Reset();
        Tolva_TestOnlineBackend::ClearAll();
        Tolva_NetLinkManager_Helper::CancelGate();
        Tolva_GUIMenu_MessageBox_System::Shutdown();
        Tolva_GUIMenu_System::Reset();
        Tolva_GUIMenu_System::ForgetPages();
        Tolva_NetLinkManager::Test_Reset();
        Tolva_CommandConsole::Shutdown();
        g_bFakeAvailable = false;
    }

    static void EnterGate(int iType)
    {
        Tolva_NetLinkManager_Helper::EnterGate(iType, Tolva_NetLinkManager_Helper::Callback(&OnSuccess, 7),
                                               Tolva_NetLinkManager_Helper::Callback(&OnFailure, 7));
    }
};

TEST_F(Tolva_NetLinkManager_Test, InvalidTypeChangesNothing)
{
    EXPECT_EQ(RunLine(L"Network.NetLink.Connect 5"), L"invalid netlink type");
    EXPECT_EQ(Tolva_NetLinkManager::GetStatus(), 0u);
    EXPECT_EQ(Tolva_NetLinkManager::GetError(), 0u);
    EXPECT_EQ(RunLine(L"Network.NetLink.IsDisconnected"), L"1");
}

TEST_F(Tolva_NetLinkManager_Test, WithoutALinkObjectTheGateShowsError400UntilOk)
{
    // The "engine" page with the text of the unified error 11400.
    auto* pxPage = new Tolva_HashedLocalisedText_Page(4, 32);
    // "No service" takes 10 characters and a terminator, 11 of the 12 allocated.
    wchar_t* const pwcText = pxPage->AllocateChars(12);
    std::wcscpy(pwcText, L"No service");
    pxPage->AddString(Tolva_GetHashID("Unified_Error_11400"), pwcText);
    ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(Tolva_GetHashID("engine"), pxPage, true));

    // The box is handed to nobody: constructing it is enough for the message box system to open it
    // in Update.
    Tolva_GUIMenu_MessageBox_Netlink_State xBox;
    Tolva_GUIMenu_MessageBox_System::AddConsoleCmdsAndVars();
    // The boxes show on the shared page.
    ASSERT_TRUE(Tolva_GUIMenu_System::CreateMenuPage("messagebox", Tolva_Bounding_Rectangle()));
    EnterGate(TOLVA_NETLINK_TYPE_INTERNET);
    EXPECT_TRUE(Tolva_NetLinkManager_Helper::IsGateActive());
    EXPECT_EQ(Tolva_NetLinkManager::GetError(), 400u);
    EXPECT_EQ(Tolva_NetLinkManager::GetStatus(), 0u);
    // The failure callback has not run either: the gate waits for the user's OK.
    EXPECT_TRUE(g_auCalls.empty());

    // An error the user must acknowledge keeps the gate.
    Tolva_NetLinkManager_Helper::ClearGate();
    EXPECT_TRUE(Tolva_NetLinkManager_Helper::IsGateActive());

    Tolva_GUIMenu_MessageBox_System::Update();   // opens, then updates: the error shows
    ASSERT_TRUE(xBox.IsOpen());
    EXPECT_EQ(xBox.GetCode(), 400u);
    EXPECT_EQ(xBox.GetFlags(), 0x2u);
    // The box holds code 400, while its text comes from the entry for 11400.
    EXPECT_EQ(RunLine(L"GUIMenu.Messagebox.PopulateDialog 0"), L"No service");

    Tolva_GUIMenu_MessageBox_System::AcceptOK();
    EXPECT_EQ(Tolva_NetLinkManager::GetError(), 0u);
    EXPECT_FALSE(Tolva_NetLinkManager_Helper::IsGateActive());
    EXPECT_FALSE(xBox.IsOpen());

    // CancelGate removes a gate whatever the error.
    EnterGate(TOLVA_NETLINK_TYPE_INTERNET);
    // The new attempt fails like the first one, so ClearGate would leave this gate standing.
    Tolva_NetLinkManager_Helper::CancelGate();
    EXPECT_FALSE(Tolva_NetLinkManager_Helper::IsGateActive());
    // TearDown does not shut the localised text down, so the stored page is dropped here.
    Tolva_HashedLocalisedText::Shutdown();
}

TEST_F(Tolva_NetLinkManager_Test, BasicThenFullLevelWithAFakeLinkObject)
{
    g_bFakeAvailable = true;
    ASSERT_TRUE(Tolva_NetLinkManager::Connect(TOLVA_NETLINK_TYPE_INTERNET));
    EXPECT_EQ(Tolva_NetLinkManager::GetStatus(), 1u);
    // The level is the one being attempted, not one reached: even an internet connection tries
    // level 0 first.
    EXPECT_EQ(Tolva_NetLinkManager::GetLevel(), 0);
    EXPECT_FALSE(Tolva_NetLinkManager::IsConnected(0));   // started from disconnected

    Tolva_NetLinkManager::FinishedAPIConnecting(true, 0, false);   // basic reached: on to full
    EXPECT_EQ(Tolva_NetLinkManager::GetStatus(), 1u);
    EXPECT_EQ(Tolva_NetLinkManager::GetLevel(), 1);
    EXPECT_TRUE(Tolva_NetLinkManager::IsConnected(0));   // the full attempt runs on a basic link
    EXPECT_FALSE(Tolva_NetLinkManager::IsConnected(1));

    Tolva_NetLinkManager::FinishedAPIConnecting(true, 0, false);
    // Finishing the full attempt does not connect yet: 7 and 5 still count as connecting, and
    // three updates lead to 2.
    EXPECT_EQ(Tolva_NetLinkManager::GetStatus(), 7u);
    EXPECT_EQ(RunLine(L"Network.NetLink.IsConnecting"), L"1");
    Tolva_NetLinkManager::Update();   // 7 -> 5
    EXPECT_EQ(Tolva_NetLinkManager::GetStatus(), 5u);
    Tolva_NetLinkManager::Update();   // the fetch starts
    Tolva_NetLinkManager::Update();   // and finishes
    EXPECT_EQ(Tolva_NetLinkManager::GetStatus(), 2u);
    EXPECT_TRUE(Tolva_NetLinkManager::IsConnected(1));
    EXPECT_TRUE(Tolva_NetLinkManager::CanConsumeInvites());
}

TEST_F(Tolva_NetLinkManager_Test, GateSucceedsAtItsLevelAndDropsFromWorkersWaitForUpdate)
{
    g_bFakeAvailable = true;
    EnterGate(TOLVA_NETLINK_TYPE_BASIC);
    EXPECT_EQ(Tolva_NetLinkManager::GetStatus(), 1u);
    Tolva_NetLinkManager::FinishedAPIConnecting(true, 0, false);
    // Basic is the level asked for, so one finished attempt goes straight from 1 to 2, without 7
    // and 5.
    EXPECT_EQ(Tolva_NetLinkManager::GetStatus(), 2u);
    EXPECT_EQ(g_auCalls, (std::vector<unsigned int>{7}));   // success, once
    EXPECT_TRUE(Tolva_NetLinkManager::IsConnected(0));

    std::thread xWorker([] {
        // True here means the drop was accepted, not carried out; the main thread applies it in
        // Update.
        EXPECT_TRUE(Tolva_NetLinkManager::DropConnection(301, 0));
        EXPECT_TRUE(Tolva_NetLinkManager::DropConnection(302, 0));   // the latest wins
    });
    // Joining first ensures both drops are recorded before the main thread looks at the status.
    xWorker.join();
    EXPECT_EQ(Tolva_NetLinkManager::GetStatus(), 2u);   // nothing until the update
    Tolva_NetLinkManager::Update();
    EXPECT_EQ(Tolva_NetLinkManager::GetError(), 302u);
    // The fake's StartDisconnection does nothing, so the status rests at 4 until the test reports
    // the end.
    EXPECT_EQ(Tolva_NetLinkManager::GetStatus(), 4u);
    // Success does not use up the gate: it stays to report the later loss of the link.
    EXPECT_EQ(g_auCalls, (std::vector<unsigned int>{7, 1007}));   // the gate hears the failure
    Tolva_NetLinkManager::FinishedAPIDisconnecting();
    EXPECT_EQ(Tolva_NetLinkManager::GetStatus(), 0u);
    EXPECT_TRUE(Tolva_NetLinkManager::ResetError(false));
}
} // namespace tolva_netlinkmanager_test
