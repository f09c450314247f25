/*
 * These tests run the front end's console commands and variables through the real console and
 * compare printed text, results and recorded calls. FakeWorld takes the place of the game behind
 * ZT_FrontEnd_Commands_Neighbours, so a command's effects end up in its vectors and counters. A
 * second part feeds numbers straight into the projected cursor's geometry, and the last part runs
 * the built neighbours class against real light, texture and line-of-sight systems. Front-end
 * state is static, so the fixtures reset it, and commands can be added only once the console has
 * been initialised.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Commands_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Cursor.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_States.h"
#include "Tests/Tolva/Independent/Rendering/Tolva_Photon_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace zt_frontend_commands_test
{
// A global, because the console reports output through a plain function pointer that cannot carry
// a target of its own.
std::wstring g_wszOutput;
void Capture(wchar_t const* wszText) { g_wszOutput += wszText; }

// Does not check for success, so lines meant to be refused can run through it too. A caller that
// cares passes pbResult.
std::wstring Exec(wchar_t const* wszLine, bool* pbResult = nullptr)
{
    g_wszOutput.clear();
    Tolva_CommandConsole::Execute(wszLine, pbResult, &Capture);
    return g_wszOutput;
}

// A gate request as it was made. The callback is kept so that a test can play the successful
// connection later, at the moment it chooses.
struct Gate
{
    int iType;
    unsigned int uPage;
    void (*pfnSuccess)(unsigned int);
};

// Plain fields hold the answers a test sets up, and vectors and counters record what the commands
// asked for. Since gtest builds a new fixture for each test, these start from their defaults every
// time.
struct FakeWorld : ZT_FrontEnd_Commands_Neighbours
{
    std::map<std::pair<unsigned int, unsigned int>, std::wstring> xTexts;
    std::map<unsigned int, unsigned int> xHeaderParameters; // page -> text
    unsigned int uFocused = 0;
    unsigned int uBeforeBox = 0;
    bool bConnectedFull = false;
    unsigned int uType = 5;
    unsigned int uStatus = 0;
    int iDisconnects = 0;
    std::vector<Gate> xGates;
    std::vector<std::pair<unsigned int, unsigned int>> xOpened;
    std::vector<bool> xLobbyPings;
    int iOnlineMenuRequests = 0;
    float fNow = 0.0f;
    bool bCarousel = true;
    int iAdvances = 0;
    std::vector<unsigned int> xIcons;
    // Cursor.
    bool bHit = true;
    float fFraction = 1.0f;
    bool bLight = true;
    ProjectorLight xLight;
    std::vector<std::pair<int, int>> xCursor;

    // The pointer refers to the string in the map, and null means that the page has no such text.
    wchar_t const* FindText(unsigned int uPage, unsigned int uText) const override
    {
        auto const it = xTexts.find({uPage, uText});
        return it == xTexts.end() ? nullptr : it->second.c_str();
    }
    bool GetBlueprintHash(unsigned int uType_, unsigned int uBlueprint, unsigned int uParameter,
                          unsigned int& ruValue) const override
    {
        // The page's hash is itself the parameter name. Only the one type and blueprint pair below
        // is answered, so a command that looked in another blueprint would find no header, and
        // ruValue stays as it was.
        auto const it = xHeaderParameters.find(uParameter);
        if (uType_ != 0x5CBB6B70u || uBlueprint != 0x25126147u || it == xHeaderParameters.end())
            return false;
        ruValue = it->second;
        return true;
    }
    // Uses the header map, so in these tests a page exists exactly when it has a header entry.
    bool DoesPageExist(unsigned int uPage) const override { return xHeaderParameters.count(uPage) != 0; }
    unsigned int GetFocusedPage() const override { return uFocused; }
    unsigned int GetPageBeforeMessageBox() const override { return uBeforeBox; }
    void OpenPage(unsigned int uPage, unsigned int uFlags) override { xOpened.push_back({uPage, uFlags}); }
    // Answers for level 1 only. A command that asked about another level would be told there is no
    // connection.
    bool IsNetlinkConnected(int iLevel) const override { return iLevel == 1 && bConnectedFull; }
    unsigned int GetNetlinkType() const override { return uType; }
    unsigned int GetNetlinkStatus() const override { return uStatus; }
    // Moves to status 4 and stays there until the test sets 0, which makes the time between asking
    // for a disconnect and its end visible.
    void DisconnectNetlink() override
    {
        ++iDisconnects;
        bConnectedFull = false;
        uStatus = 4;
    }
    // Only records the request. Nothing connects, and no page opens, until a test calls the stored
    // callback.
    void EnterGate(int iType, void (*pfnSuccess)(unsigned int), unsigned int uPage) override
    {
        xGates.push_back({iType, uPage, pfnSuccess});
    }
    void SetShouldShowLobbyPings(bool bShow) override { xLobbyPings.push_back(bShow); }
    void RequestActiveOnlineMenu() override { ++iOnlineMenuRequests; }
    bool AreBlocksDownloaded(char const* szLevel) const override { return std::string(szLevel) == "M01"; }
    float GetLocalUnscaledTime() const override { return fNow; }
    bool DoesCarouselExist() const override { return bCarousel; }
    void AdvanceCarousel() override { ++iAdvances; }
    void SetCarouselEntryIcon(unsigned int uIcon) override { xIcons.push_back(uIcon); }
    void GetCursorRay(Tolva_Vector_3& rxOrigin, Tolva_Vector_3& rxVector) const override
    {
        rxOrigin = Tolva_Vector_3(0.5f, 0.5f, -1.0f);
        rxVector = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    }
    bool CastLineOfSight(Tolva_Vector_3 const&, Tolva_Vector_3 const&, float& rfFraction) const override
    {
        // Written on a miss as well, so a caller that ignored the returned bool would move the
        // cursor and be noticed. FindProjectorLight does the same with its light.
        rfFraction = fFraction;
        return bHit;
    }
    bool FindProjectorLight(Tolva_Vector_3 const&, ProjectorLight& rxLight) const override
    {
        rxLight = xLight;
        return bLight;
    }
    float GetViewWidth() const override { return 1000.0f; }
    float GetViewHeight() const override { return 500.0f; }
    void SetCursorPosition(int iX, int iY) override { xCursor.push_back({iX, iY}); }
};

class FrontEndCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZT_FrontEnd::Test_ResetCommands();
        // The commands reach the fake through this static pointer, so it is in place before they
        // are registered. TearDown clears it while m_xWorld still exists.
        ZT_FrontEnd_Commands_Neighbours::Set(&m_xWorld);
        Tolva_CommandConsole::EarlyInitialise();
        ZT_FrontEnd::AddVariables();
        ZT_FrontEnd::AddCommands();
    }
    void TearDown() override
    {
        Tolva_CommandConsole::Shutdown();
        ZT_FrontEnd_Commands_Neighbours::Set(nullptr);
        ZT_FrontEnd::Test_ResetCommands();
    }
    FakeWorld m_xWorld;
};

// Asking for help must not carry out the command. The checks at the end look for traces of gates,
// carousel steps, icons and a pending state.
TEST_F(FrontEndCommands, HelpTextsAreTheDocumentedOnesAndDoNothingElse)
{
    struct Case
    {
        wchar_t const* wszLine;
        wchar_t const* wszHelp;
    };
    Case const axCases[] = {
        {L"Frontend.IsMissionDownloaded M01",
         L"Queries if a specified level has been stream installed yet (on supported platforms)"},
        {L"Frontend.Netlink.EnterGate.Basic Page", L"Request a basic netlink connection, opening the supplied page on success"},
        {L"Frontend.Netlink.EnterGate.Full Page", L"Request a full netlink connection, opening the supplied page on success"},
        {L"Frontend.Netlink.EnterGate.AdHoc Page", L"Request an ad-hoc netlink connection, opening the supplied page on success"},
        {L"Frontend.Netlink.ClearGate", L"Cancel any gated netlink connection"},
        {L"Frontend.RequestOfflineMenus", L"Leave real-time multiplayer section of game"},
        {L"Frontend.InitialSetup.SetCompleted", L"Call this function when the initial setup is completed"},
        {L"Frontend.InitialSetup.IsCompleted", L"returns 1 if the initial setup is completed"},
        {L"Frontend.ShowAchievements", L"Invokes system UI for achievements"},
        {L"Frontend.ShowLeaderboards", L"Invokes system UI for leaderboards"},
        {L"Frontend.Store.PopulateCarouselImage 1", L"Populate Carousel Image"},
        {L"Frontend.Store.PopulateCarouselText 1", L"Populate Carousel Text"},
        {L"Frontend.Store.AutoScrollCarousel", L"Auto Scroll Carousel"},
    };
    // Late enough for the carousel to be due, so a help call that really ran AutoScrollCarousel
    // would show up as an advance.
    m_xWorld.fNow = 100.0f;
    ZT_FrontEnd::SetPendingState(nullptr);
    // "Help <name>" runs the command with its help flag.
    for (Case const& rxCase : axCases)
    {
        // Drops the sample argument. Without a space find gives npos, and substr then keeps the
        // whole line.
        std::wstring xName(rxCase.wszLine);
        xName = xName.substr(0, xName.find(L' '));
        std::wstring const xOut = Exec((L"Help " + xName).c_str());
        EXPECT_NE(xOut.find(rxCase.wszHelp), std::wstring::npos) << xName;
    }
    EXPECT_TRUE(m_xWorld.xGates.empty());
    EXPECT_EQ(m_xWorld.iAdvances, 0);
    EXPECT_TRUE(m_xWorld.xIcons.empty());
    EXPECT_EQ(ZT_FrontEnd::GetPendingState(), nullptr);
}

// The menus leave the online section through the console: IN_MENUS becomes
// pending, but never over the title screen.
TEST_F(FrontEndCommands, RequestOfflineMenusMakesTheMenusPendingUnlessTheTitleIs)
{
    // Starts as false so that the first check proves the command wrote it. The command succeeds in
    // both cases, also when it leaves the title pending.
    bool bResult = false;
    ZT_FrontEnd::SetPendingState(&ZT_FrontEnd_States::IIS());
    Exec(L"Frontend.RequestOfflineMenus", &bResult);
    EXPECT_TRUE(bResult);
    EXPECT_EQ(ZT_FrontEnd::GetPendingState(), &ZT_FrontEnd_States::IIS());
    ZT_FrontEnd::SetPendingState(&ZT_FrontEnd_States::ActiveOnlineMenu());
    Exec(L"Frontend.RequestOfflineMenus", &bResult);
    EXPECT_TRUE(bResult);
    EXPECT_EQ(ZT_FrontEnd::GetPendingState(), &ZT_FrontEnd_States::InMenus());
    // The pending state is static and points at a state object, so it is set back to null for the
    // tests that follow.
    ZT_FrontEnd::SetPendingState(nullptr);
}

// Console pages call these by name, so a renamed or dropped entry would break them without a
// compile error. Variables and commands are looked up separately, hence the two loops.
TEST_F(FrontEndCommands, EveryNameIsRegistered)
{
    for (wchar_t const* wszVar :
         {L"Frontend.AnimationTrigger", L"Frontend.BackToMenu", L"Frontend.IsDemo", L"Frontend.UseStandardDefMenus",
          L"Frontend.Store.CurrentCarouselItem", L"ZT.Render.IsStandardDef", L"Frontend.Multiplayer.OnEnterGateGotoPage"})
        EXPECT_TRUE(Tolva_CommandConsole::VarExists(wszVar)) << wszVar;
    // Both spellings of the prefix are in use: FrontEnd.ConnectionType.OnInit stands next to
    // Frontend.ConnectionType.IsOnline.
    for (wchar_t const* wszCmd :
         {L"Frontend.SetAnimationTrigger", L"Frontend.SetBackToMenu", L"Frontend.GetMenuHeader", L"Frontend.PopulateLegalText",
          L"Frontend.PopulateEndslateText", L"Frontend.IsMissionDownloaded", L"Frontend.RequestOfflineMenus",
          L"Frontend.Netlink.EnterGate.Basic",
          L"Frontend.Netlink.EnterGate.Full", L"Frontend.Netlink.EnterGate.AdHoc", L"Frontend.Netlink.ClearGate",
          L"Frontend.InitialSetup.SetCompleted", L"Frontend.InitialSetup.IsCompleted", L"FrontEnd.ConnectionType.OnInit",
          L"FrontEnd.ConnectionType.OnUpdate", L"FrontEnd.ConnectionType.OnDeInit", L"FrontEnd.ConnectionType.OnBack",
          L"Frontend.Multiplayer.SetEnterGateGotoPage", L"Frontend.ConnectionType.IsOnline", L"Frontend.ShowAchievements",
          L"Frontend.ShowLeaderboards", L"Frontend.Store.PopulateCarouselImage", L"Frontend.Store.PopulateCarouselText",
          L"Frontend.Store.AutoScrollCarousel", L"Frontend.LoadingScreen.OnInit", L"Frontend.LoadingScreen.HintHasTitle"})
        EXPECT_TRUE(Tolva_CommandConsole::CmdExists(wszCmd)) << wszCmd;
}

// The rows run in order and share the static values, so the 7 set by the first row is still
// expected in the last. A setter without its argument is refused and leaves the old value.
TEST_F(FrontEndCommands, SettersAndTheHeaderAnswerWhetherTheyRan)
{
    struct Case
    {
        wchar_t const* wszLine;
        bool bResult;
        int iTrigger;
        int iBack;
    };
    Case const axCases[] = {
        {L"Frontend.SetAnimationTrigger 7", true, 7, 0},
        {L"Frontend.SetAnimationTrigger", false, 7, 0},
        {L"Frontend.SetBackToMenu 3", true, 7, 3},
        {L"Frontend.SetBackToMenu", false, 7, 3},
        {L"Frontend.GetMenuHeader 0", true, 7, 3},
        {L"Frontend.GetMenuHeader", false, 7, 3},
        {L"Frontend.PopulateLegalText", true, 7, 3},
    };
    for (Case const& rxCase : axCases)
    {
        // Starts as the opposite of the expected result, so a command that never writes it fails
        // the check.
        bool bResult = !rxCase.bResult;
        Exec(rxCase.wszLine, &bResult);
        EXPECT_EQ(bResult, rxCase.bResult) << rxCase.wszLine;
        EXPECT_EQ(ZT_FrontEnd::GetAnimationTrigger(), rxCase.iTrigger) << rxCase.wszLine;
        EXPECT_EQ(ZT_FrontEnd::GetBackToMenu(), rxCase.iBack) << rxCase.wszLine;
    }
    struct Set
    {
        wchar_t const* wszLine;
        bool bAccepted;
    };
    // Rows at the edge of the ranges: 10 is the last value IsDemo takes, UseStandardDefMenus takes
    // 1 but not 2, and a negative trigger is refused.
    Set const axSets[] = {{L"Frontend.IsDemo 10", true}, {L"Frontend.IsDemo 11", false},
                          {L"Frontend.UseStandardDefMenus 1", true}, {L"Frontend.UseStandardDefMenus 2", false},
                          {L"Frontend.AnimationTrigger -1", false}};
    for (Set const& rxSet : axSets)
    {
        bool bAccepted = !rxSet.bAccepted;
        Exec(rxSet.wszLine, &bAccepted);
        EXPECT_EQ(bAccepted, rxSet.bAccepted) << rxSet.wszLine;
    }
    // Written through the console variable and read through the getter, which shows that both use
    // the same storage.
    Exec(L"Frontend.Store.CurrentCarouselItem 2");
    EXPECT_EQ(ZT_FrontEnd::GetCurrentCarouselItem(), 2u);
}

// The header is found in two steps: the page's hash leads to a text hash in the blueprint, and
// this is looked up in a text page. "Options" gives 0x111, found on text page 0x0033155F.
TEST_F(FrontEndCommands, MenuHeaderReadsTheFocusedPageOrThePageUnderTheMessageBox)
{
    unsigned int const uOptions = Tolva_GetHashID("Options");
    m_xWorld.xHeaderParameters[uOptions] = 0x111u;
    // This one page has its text on another text page. If the usual one were used for it, nothing
    // would be printed.
    m_xWorld.xHeaderParameters[0xC0D6DF5Au] = 0x222u;
    m_xWorld.xTexts[{0x0033155Fu, 0x111u}] = L"OPTIONS";
    m_xWorld.xTexts[{0x200EB5ABu, 0x222u}] = L"PLATFORM";
    struct Case
    {
        unsigned int uFocused;
        unsigned int uBeforeBox;
        wchar_t const* wszPrinted;
    };
    Case const axCases[] = {
        {uOptions, 0, L"OPTIONS"},
        {0xC0D6DF5Au, 0, L"PLATFORM"},                           // its own text page
        {Tolva_GetHashID("messagebox"), uOptions, L"OPTIONS"},   // the page under the box
        {Tolva_GetHashID("Missing"), 0, L""},                    // no page, no blueprint entry
        {0, 0, L""},
    };
    for (Case const& rxCase : axCases)
    {
        m_xWorld.uFocused = rxCase.uFocused;
        // Only read when the focused page is the message box. The box has no header of its own, so
        // the page beneath it supplies one.
        m_xWorld.uBeforeBox = rxCase.uBeforeBox;
        EXPECT_EQ(Exec(L"Frontend.GetMenuHeader 1"), rxCase.wszPrinted) << rxCase.uFocused;
    }
}

// Output without a text is empty, not an error message: the endslate text is absent from the map,
// and carousel items 4 and -1 are out of range. IsMissionDownloaded without a level also prints
// nothing, which differs from the 0 for a level that is not there.
TEST_F(FrontEndCommands, TextsAndQueriesPrintWhatThePagesHold)
{
    m_xWorld.xTexts[{0x200EB5ABu, 0xF44958F8u}] = L"Legal";
    m_xWorld.xTexts[{0x200EB5ABu, 0x8F6115E2u}] = L"Second item";
    struct Case
    {
        wchar_t const* wszLine;
        wchar_t const* wszPrinted;
    };
    Case const axCases[] = {
        {L"Frontend.PopulateLegalText", L"Legal"},
        {L"Frontend.PopulateEndslateText", L""},
        {L"Frontend.IsMissionDownloaded M01", L"1"},
        {L"Frontend.IsMissionDownloaded M02", L"0"},
        {L"Frontend.IsMissionDownloaded", L""},
        {L"Frontend.InitialSetup.IsCompleted", L"1"},
        {L"Frontend.Store.PopulateCarouselText 1", L"Second item"},
        {L"Frontend.Store.PopulateCarouselText 4", L""},
        {L"Frontend.Store.PopulateCarouselText -1", L""},
        {L"Frontend.ConnectionType.IsOnline", L"0"},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Exec(rxCase.wszLine), rxCase.wszPrinted) << rxCase.wszLine;
    // Item 3 is the last that has an icon. Item 4 must not reach SetCarouselEntryIcon, so a single
    // icon is recorded.
    Exec(L"Frontend.Store.PopulateCarouselImage 3");
    Exec(L"Frontend.Store.PopulateCarouselImage 4");
    EXPECT_EQ(m_xWorld.xIcons, (std::vector<unsigned int>{0x6F3E8E70u}));
}

// The three commands differ in the gate type they pass: 4 for basic, 0 for full and 2 for ad hoc.
// The requested connection type is that of the latest command, hence 2.
TEST_F(FrontEndCommands, GatesPickTheirTypeAndSuccessOpensThePage)
{
    Exec(L"Frontend.Netlink.EnterGate.Basic Leaderboards");
    Exec(L"Frontend.Netlink.EnterGate.Full Lobby");
    Exec(L"Frontend.Netlink.EnterGate.AdHoc Local");
    // Ends the test on a wrong count, since the gates are indexed below.
    ASSERT_EQ(m_xWorld.xGates.size(), 3u);
    EXPECT_EQ(m_xWorld.xGates[0].iType, 4);
    EXPECT_EQ(m_xWorld.xGates[0].uPage, Tolva_GetHashID("Leaderboards"));
    EXPECT_EQ(m_xWorld.xGates[1].iType, 0);
    EXPECT_EQ(m_xWorld.xGates[2].iType, 2);
    EXPECT_EQ(ZT_FrontEnd::GetRequestedConnectionType(), 2);

    // Plays a successful connection for each gate by calling the stored callback with the stored
    // page.
    for (Gate const& rxGate : m_xWorld.xGates)
        rxGate.pfnSuccess(rxGate.uPage);
    m_xWorld.xGates[1].pfnSuccess(0); // no page: the online menu only
    EXPECT_EQ(m_xWorld.xOpened, (std::vector<std::pair<unsigned int, unsigned int>>{
                                    {Tolva_GetHashID("Leaderboards"), 2u}, {Tolva_GetHashID("Lobby"), 2u},
                                    {Tolva_GetHashID("Local"), 2u}}));
    // Four callbacks have run, yet there are three opened pages, two changes to the lobby pings
    // and three requests for the online menu, so a change to one gate's callback shows in these
    // numbers.
    EXPECT_EQ(m_xWorld.xLobbyPings, (std::vector<bool>{false, true}));
    EXPECT_EQ(m_xWorld.iOnlineMenuRequests, 3);
}

// A full gate cannot be entered over an ad hoc link. The command drops the link and marks a change
// in progress, and the connection type page's update enters the gate once the link is down.
TEST_F(FrontEndCommands, FullGateOverAnAdHocLinkReconnectsThroughTheConnectionTypePage)
{
    m_xWorld.bConnectedFull = true;
    m_xWorld.uType = 2; // ad hoc
    // Stores the page in a buffer that outlives this command. The gate entered later carries the
    // hash of the same name.
    Exec(L"Frontend.Multiplayer.SetEnterGateGotoPage Lobby");
    Exec(L"Frontend.Netlink.EnterGate.Full Lobby");
    EXPECT_EQ(m_xWorld.iDisconnects, 1);
    EXPECT_TRUE(ZT_FrontEnd::IsChangingConnectionType());
    EXPECT_TRUE(m_xWorld.xGates.empty());

    // The fake still reports status 4, so the update has to wait and no gate may appear.
    Exec(L"FrontEnd.ConnectionType.OnUpdate"); // still disconnecting
    EXPECT_TRUE(m_xWorld.xGates.empty());
    m_xWorld.uStatus = 0;
    Exec(L"FrontEnd.ConnectionType.OnUpdate");
    // The first update with status 0 has ended the change, so this one must not ask for a second
    // gate.
    Exec(L"FrontEnd.ConnectionType.OnUpdate"); // once only
    ASSERT_EQ(m_xWorld.xGates.size(), 1u);
    EXPECT_EQ(m_xWorld.xGates[0].iType, 0);
    EXPECT_EQ(m_xWorld.xGates[0].uPage, Tolva_GetHashID("Lobby"));
    EXPECT_FALSE(ZT_FrontEnd::IsChangingConnectionType());
    EXPECT_EQ(Exec(L"Frontend.ConnectionType.IsOnline"), L"1");

    // The fake's disconnect cleared this flag, so it is set again to give OnBack a link to drop.
    m_xWorld.bConnectedFull = true;
    Exec(L"FrontEnd.ConnectionType.OnBack");
    EXPECT_EQ(m_xWorld.iDisconnects, 2);
    EXPECT_EQ(ZT_FrontEnd::GetRequestedConnectionType(), 0);
}

// The name is cut to 63 characters, which with the terminator fills a buffer of 64. An overlong
// name is shortened, not refused.
TEST_F(FrontEndCommands, GotoPageIsCutToItsBufferAndHelpStillCopies)
{
    std::wstring const xLong(80, L'x');
    Exec((L"Frontend.Multiplayer.SetEnterGateGotoPage " + xLong).c_str());
    EXPECT_EQ(std::wstring(ZT_FrontEnd::GetEnterGateGotoPage()), std::wstring(63, L'x'));
    // This command copies its argument even when asked for help. The help call passes none, so the
    // stored name becomes empty.
    Exec(L"Help Frontend.Multiplayer.SetEnterGateGotoPage");
    EXPECT_EQ(std::wstring(ZT_FrontEnd::GetEnterGateGotoPage()), L"");
}

// The steps share one timer. After the advance at 5.5 the next needs more than five seconds, so
// 10.5 is still too early. At 10.6 there is no carousel, and the timer must not restart, otherwise
// the advance at 10.7 could not happen.
TEST_F(FrontEndCommands, CarouselAdvancesAtMostOncePerFiveSeconds)
{
    struct Step
    {
        float fNow;
        bool bCarousel;
        int iAdvances;
    };
    Step const axSteps[] = {
        {5.0f, true, 0},  // not more than 5 s since 0
        {5.5f, true, 1},
        {6.0f, true, 1},
        {10.5f, true, 1}, // exactly 5 s
        {10.6f, false, 1},
        {10.7f, true, 2},
    };
    for (Step const& rxStep : axSteps)
    {
        m_xWorld.fNow = rxStep.fNow;
        m_xWorld.bCarousel = rxStep.bCarousel;
        Exec(L"Frontend.Store.AutoScrollCarousel");
        // A second call at the same moment must not advance again.
        Exec(L"Frontend.Store.AutoScrollCarousel");
        EXPECT_EQ(m_xWorld.iAdvances, rxStep.iAdvances) << rxStep.fNow;
    }
}

// A projector at the origin looking down +z onto a far quad 10 wide (x)
// and 5 high (y) at z = 10.
ZT_FrontEnd_Commands_Neighbours::ProjectorLight QuadLight()
{
    // Three corners are enough: corner 1 minus corner 0 spans the menu's width and corner 3 minus
    // corner 0 its height. Corner 0 maps to the pixel at 0, 0.
    ZT_FrontEnd_Commands_Neighbours::ProjectorLight xLight;
    xLight.xPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    xLight.fFarDistance = 10.0f;
    xLight.xCorner0 = Tolva_Vector_3(0.0f, 0.0f, 10.0f);
    xLight.xCorner1 = Tolva_Vector_3(10.0f, 0.0f, 10.0f);
    xLight.xCorner3 = Tolva_Vector_3(0.0f, 5.0f, 10.0f);
    return xLight;
}

ZT_FrontEnd_Cursor::Projector ToProjector(ZT_FrontEnd_Commands_Neighbours::ProjectorLight const& rxLight)
{
    // Aggregate initialisation goes by position, so this line depends on the field order of
    // Projector.
    return {rxLight.xPosition, rxLight.fFarDistance, rxLight.xCorner0, rxLight.xCorner1, rxLight.xCorner3};
}

// The result is the ray parameter with its sign turned. From the origin along (2, 2, 20) the plane
// z = 10 is met half way, at (1, 1, 10), so -0.5 comes back.
TEST(FrontEndCursor, RayIntersectPlaneMeetsTheFarPlaneOrLeavesThePoint)
{
    Tolva_Vector_3 const xC0(0.0f, 0.0f, 10.0f);
    Tolva_Vector_3 const xC1(10.0f, 0.0f, 10.0f);
    Tolva_Vector_3 const xC3(0.0f, 5.0f, 10.0f);
    Tolva_Vector_3 xX(1.0f, 2.0f, 3.0f);
    EXPECT_FLOAT_EQ(RayIntersectPlane({0, 0, 0}, {2, 2, 20}, xC0, xC1, xC3, xX), -0.5f);
    EXPECT_EQ(xX, Tolva_Vector_3(1.0f, 1.0f, 10.0f));
    Tolva_Vector_3 xKept(1.0f, 2.0f, 3.0f);
    // The direction lies within planes of constant z and never meets z = 10. The answer is -1, and
    // the output point must keep its old value.
    EXPECT_EQ(RayIntersectPlane({0, 0, 0}, {5, 0, 0}, xC0, xC1, xC3, xKept), -1.0f); // parallel
    EXPECT_EQ(xKept, Tolva_Vector_3(1.0f, 2.0f, 3.0f));
}

// MapToMenu extends the line from the light through the hit to the far quad, takes the position
// along the quad's two edges as fractions, and scales these to the menu's area of the screen. If a
// step has no finite answer it returns false and leaves the pointer where it was.
TEST(FrontEndCursor, MapToMenuPlacesThePointerOrKeepsIt)
{
    float const fInf = std::numeric_limits<float>::infinity();
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    ZT_FrontEnd_Commands_Neighbours::ProjectorLight const xQuad = QuadLight();
    ZT_FrontEnd_Commands_Neighbours::ProjectorLight xFlat = xQuad;
    // The fraction along this edge would be a division by its length, which is 0.
    xFlat.xCorner1 = xFlat.xCorner0; // a far-quad edge of no length
    ZT_FrontEnd_Commands_Neighbours::ProjectorLight xParallel = xQuad;
    // The light at the origin lies in this plane, and so does the line to the hit (5, 0, 10), so
    // there is no single crossing point.
    xParallel.xCorner3 = Tolva_Vector_3(0.0f, 0.0f, 15.0f); // far plane y = 0, through the light
    ZT_FrontEnd_Commands_Neighbours::ProjectorLight xInfinite = xQuad;
    xInfinite.fFarDistance = fInf;
    struct Case
    {
        char const* szName;
        ZT_FrontEnd_Commands_Neighbours::ProjectorLight xLight;
        Tolva_Vector_3 xHit;
        // Width, height, whether the menu keeps 16:9 with bars around it, and the screen's aspect
        // ratio, which matters only when bars are on.
        ZT_FrontEnd_Cursor::Screen xScreen;
        bool bMapped;
        int iX;
        int iY;
    };
    // Half way: the line through (1, 0.5, 2) reaches the quad five times as far out, at (5, 2.5,
    // 10), the centre. 4:3: a 16:9 menu 1024 wide is 576 high, so the bar is (768 - 576) / 2 = 96.
    // 21:9: the menu is 1600 wide with bars of 250, and 0.103 * 1600 + 250 = 414.8 is cut to 414.
    // Beyond a pixel: half of 5e9 does not fit in an int.
    Case const axCases[] = {
        {"centre", xQuad, {5.0f, 2.5f, 10.0f}, {1000.0f, 500.0f, false, 1.7777778f}, true, 500, 250},
        {"half way to the quad", xQuad, {1.0f, 0.5f, 2.0f}, {1000.0f, 500.0f, false, 1.7777778f}, true, 500, 250},
        {"corner", xQuad, {10.0f, 5.0f, 10.0f}, {1000.0f, 500.0f, false, 1.7777778f}, true, 1000, 500},
        {"letterboxed 4:3", xQuad, {0.0f, 0.0f, 10.0f}, {1024.0f, 768.0f, true, 4.0f / 3.0f}, true, 0, 96},
        {"pillarboxed 21:9", xQuad, {1.03f, 0.0f, 10.0f}, {2100.0f, 900.0f, true, 21.0f / 9.0f}, true, 414, 0},
        {"zero-length edge", xFlat, {5.0f, 2.5f, 10.0f}, {1000.0f, 500.0f, false, 1.7777778f}, false, -1, -1},
        {"parallel line", xParallel, {5.0f, 0.0f, 10.0f}, {1000.0f, 500.0f, false, 1.7777778f}, false, -1, -1},
        {"hit not finite", xQuad, {fNaN, 0.0f, 10.0f}, {1000.0f, 500.0f, false, 1.7777778f}, false, -1, -1},
        {"far distance not finite", xInfinite, {5.0f, 2.5f, 10.0f}, {1000.0f, 500.0f, false, 1.7777778f}, false, -1, -1},
        {"no screen", xQuad, {5.0f, 2.5f, 10.0f}, {0.0f, 0.0f, true, 1.7777778f}, false, -1, -1},
        {"aspect not finite", xQuad, {5.0f, 2.5f, 10.0f}, {1000.0f, 500.0f, true, fInf}, false, -1, -1},
        {"beyond a pixel", xQuad, {5.0f, 2.5f, 10.0f}, {5e9f, 500.0f, false, 1.7777778f}, false, -1, -1},
    };
    for (Case const& rxCase : axCases)
    {
        // -1 is not a result of the mapped cases, so finding it afterwards shows that the pointer
        // was left alone.
        int iX = -1;
        int iY = -1;
        EXPECT_EQ(ZT_FrontEnd_Cursor::MapToMenu(ToProjector(rxCase.xLight), rxCase.xHit, rxCase.xScreen, iX, iY),
                  rxCase.bMapped)
            << rxCase.szName;
        EXPECT_EQ(iX, rxCase.iX) << rxCase.szName;
        EXPECT_EQ(iY, rxCase.iY) << rxCase.szName;
    }
}

// Three updates run and only the first has both a hit and a light, so one position is recorded.
// The point (0.5, 0.5, 10) is 0.05 of the quad's width and 0.1 of its height, which on a 1000 by
// 500 view gives 50 and 50.
TEST_F(FrontEndCommands, ProjectedCursorMovesOnlyWhenALitMenuIsHit)
{
    m_xWorld.xLight = QuadLight();
    m_xWorld.fFraction = 11.0f; // (0.5, 0.5, -1) + 11 z: (0.5, 0.5, 10)
    ZT_FrontEnd::UpdateProjectedCursor();
    m_xWorld.bHit = false;
    ZT_FrontEnd::UpdateProjectedCursor();
    m_xWorld.bHit = true;
    m_xWorld.bLight = false;
    ZT_FrontEnd::UpdateProjectedCursor();
    EXPECT_EQ(m_xWorld.xCursor, (std::vector<std::pair<int, int>>{{50, 50}}));
}
// The built answers of the projected cursor: the dynamic lights and the
// environment in front of a camera at the origin looking down +z.
class FrontEndProjectedCursorWorld : public Tolva_Photon_TestSupport::Fixture
{
protected:
    FrontEndProjectedCursorWorld() : Fixture(100) {}
    void SetUp() override
    {
        // The base fixture comes first here and last in TearDown, so the textures are set up and
        // shut down while its systems are running.
        Fixture::SetUp();
        Tolva_Texture_Management::Initialise();
        // The built code has to recognise the menus' projector by this texture. The second one
        // exists so that a projector can carry a valid texture that is not the menus'.
        m_iMenuTexture = Tolva_Texture_Management::AddTextureWithResetGroup("\\GUIMenu_Output.bmp", 2);
        m_iOtherTexture = Tolva_Texture_Management::AddTextureWithResetGroup("\\Other.bmp", 2);
    }
    void TearDown() override
    {
        // Both are global function pointers that a test aims at functions of this class, so they
        // are put back for whatever runs next.
        Tolva_LOS::s_xPopulations = Tolva_LOS::kxEnginePopulations;
        Tolva_Visibility_System::s_pfnOcclusionTest = nullptr;
        Tolva_Texture_Management::Shutdown();
        Fixture::TearDown();
    }
    // A projector at (0, 0, 2) down +z, 10 deep, its far quad 10 wide and high.
    Tolva_Photon* MakeProjector(int iTexture) const
    {
        Tolva_Photon* const pxLight = Tolva_Photon_System::CreatePhoton();
        EXPECT_NE(pxLight, nullptr);
        pxLight->m_uFlags |= Tolva_Photon::kuFrustum;
        pxLight->m_fRange = 10.0f;
        // The tangent of half the angle is 0.5, so at the range of 10 the quad reaches 5 to each
        // side, 10 in all. Measured from z = 2, it lies at z = 12.
        pxLight->m_fFieldOfView = 2.0f * std::atan(0.5f);
        pxLight->m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 2.0f);
        pxLight->m_iProjectedTexture = iTexture;
        // Works out the frustum's corners from the range, angle and position, so it has to follow
        // those assignments.
        pxLight->UpdateVertices();
        pxLight->m_uVisibleUntil = 200; // seen recently: no occlusion test
        return pxLight;
    }
    // False stands for a box that is not seen. It matters in the "hidden" case, where
    // m_uVisibleUntil of 0 no longer vouches for the light and the test is asked.
    static bool Occluded(Tolva_Bounding_Box const&, bool, bool) { return false; }
    // A wall across z = 10.
    static bool Wall(Tolva_LOS_InputData const* pxQuery, Tolva_LOS_OutputData* pxAnswer)
    {
        EXPECT_EQ(pxQuery->uFlags, 0u);
        // Written as a negated comparison so that a z of 0, which would divide by zero below, and
        // NaN are both turned away along with rays pointing backwards.
        if (!(pxQuery->direction.z > 0.0f))
            return false;
        float const fT = (10.0f - pxQuery->origin.z) / pxQuery->direction.z;
        // Answers only if the wall is nearer than the hit already held, so the caller has to start
        // with a distance larger than the expected one.
        if (!(fT < pxAnswer->fHitDistance))
            return false;
        pxAnswer->fHitDistance = fT;
        return true;
    }
    // The neighbours class itself, not the fake, so these tests run its own implementation.
    ZT_FrontEnd_Commands_Neighbours const m_xWorld;
    int m_iMenuTexture = -1;
    int m_iOtherTexture = -1;
};

// Each case builds a good projector and spoils one thing. At z = 8 the point is 6 in front of the
// light, where the frustum reaches 3 to each side, so (1, 1) is inside and (6, 0) is outside.
TEST_F(FrontEndProjectedCursorWorld, TheFirstLitProjectorOfTheMenusTextureHoldingThePointIsTaken)
{
    struct Case
    {
        char const* szName;
        void (*pfnChange)(Tolva_Photon&, int iOtherTexture);
        Tolva_Vector_3 xPoint;
        bool bFound;
    };
    Case const axCases[] = {
        {"lit, holding the point", [](Tolva_Photon&, int) {}, {1.0f, 1.0f, 8.0f}, true},
        {"outside its frustum", [](Tolva_Photon&, int) {}, {6.0f, 0.0f, 8.0f}, false},
        {"switched off", [](Tolva_Photon& rxLight, int) { rxLight.m_uFlags &= ~Tolva_Photon::kuActive; }, {1.0f, 1.0f, 8.0f}, false},
        {"not a projector", [](Tolva_Photon& rxLight, int) { rxLight.m_uFlags &= ~Tolva_Photon::kuFrustum; }, {1.0f, 1.0f, 8.0f}, false},
        {"another texture", [](Tolva_Photon& rxLight, int iOther) { rxLight.m_iProjectedTexture = iOther; }, {1.0f, 1.0f, 8.0f}, false},
        {"hidden", [](Tolva_Photon& rxLight, int) { rxLight.m_uVisibleUntil = 0; }, {1.0f, 1.0f, 8.0f}, false},
    };
    Tolva_Visibility_System::s_pfnOcclusionTest = &Occluded;
    for (Case const& rxCase : axCases)
    {
        Tolva_Photon* const pxLight = MakeProjector(m_iMenuTexture);
        ASSERT_NE(pxLight, nullptr);
        rxCase.pfnChange(*pxLight, m_iOtherTexture);
        ZT_FrontEnd_Commands_Neighbours::ProjectorLight xFound;
        EXPECT_EQ(m_xWorld.FindProjectorLight(rxCase.xPoint, xFound), rxCase.bFound) << rxCase.szName;
        if (rxCase.bFound)
        {
            EXPECT_EQ(xFound.xPosition.z, 2.0f);
            EXPECT_EQ(xFound.fFarDistance, 10.0f);
            // Far corners 0, 1 and 3 of the quad at z = 12.
            for (Tolva_Vector_3 const& rxCorner : {xFound.xCorner0, xFound.xCorner1, xFound.xCorner3})
            {
                EXPECT_NEAR(rxCorner.z, 12.0f, 1e-4f);
                // Absolute values, because which corner is left or right, up or down is not part
                // of the check.
                EXPECT_NEAR(std::fabs(rxCorner.x), 5.0f, 1e-4f);
                EXPECT_NEAR(std::fabs(rxCorner.y), 5.0f, 1e-4f);
            }
            // Shows that the corners are neighbours of corner 0. If one were the opposite corner,
            // the distance would be the diagonal, about 14.14.
            EXPECT_NEAR((xFound.xCorner1 - xFound.xCorner0).Magnitude(), 10.0f, 1e-4f);
            EXPECT_NEAR((xFound.xCorner3 - xFound.xCorner0).Magnitude(), 10.0f, 1e-4f);
        }
        // A projector left alive would be found by the later cases, which expect none.
        Tolva_Photon_System::DestroyPhoton(pxLight);
    }
    // Without the menus' texture nothing is searched.
    Tolva_Photon* const pxLight = MakeProjector(m_iMenuTexture);
    // Restarting the texture system forgets the menus' texture while the light lives on with its
    // old index. The search has to give up for want of the texture, and the system is running
    // again for TearDown's Shutdown.
    Tolva_Texture_Management::Shutdown();
    Tolva_Texture_Management::Initialise();
    ZT_FrontEnd_Commands_Neighbours::ProjectorLight xFound;
    EXPECT_FALSE(m_xWorld.FindProjectorLight({1.0f, 1.0f, 8.0f}, xFound));
    Tolva_Photon_System::DestroyPhoton(pxLight);
}

TEST_F(FrontEndProjectedCursorWorld, TheCursorRayMeetsTheEnvironmentAtAFractionOfItsVector)
{
    // Replaces the environment's test alone. TearDown restores the whole set.
    Tolva_LOS::s_xPopulations.pfnEnvironment = &Wall;
    float fFraction = -1.0f;
    EXPECT_TRUE(m_xWorld.CastLineOfSight({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}, fFraction));
    // The wall is 10 away and the vector is 2 long, so the answer is 5 vectors. A fraction may
    // exceed 1: the ray goes on past the end of its vector.
    EXPECT_FLOAT_EQ(fFraction, 5.0f);
    fFraction = -1.0f;
    EXPECT_FALSE(m_xWorld.CastLineOfSight({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, fFraction));
    // On a miss the output is left untouched, so callers have to look at the returned bool.
    EXPECT_EQ(fFraction, -1.0f);
}
} // namespace zt_frontend_commands_test
