// The front end's console names, read and run by its menu data: the values
// menu animations share, the menu header and the platform texts, the
// netlink gates and the connection-type page, the initial set-up, the
// platform's achievements and leaderboards views and the main menu's
// carousel; then the end-of-update frame step.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Leaderboards.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServerSettings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_VoiceChatStatus.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby_Create.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_Frontend_Lobby_Browser.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Commands_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Hints.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Options.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_TutorialViewer.h"
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBoxes.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Restrictions.h"

#include <cwchar>

namespace ZT_FrontEnd_Commands_Local
{
namespace
{
// Carousel captions, the legal text, the endslate text and the header of one page are looked up
// under this text page; other page headers use the one below.
constexpr unsigned int kuPlatformMenuTextPage = 0x200EB5ABu; // "Platform_Menu"
constexpr unsigned int kuMenuTextPage = 0x0033155Fu;         // "Menu"
constexpr unsigned int kuMenuHeaderBlueprintType = 0x5CBB6B70u;
constexpr unsigned int kuMenuHeaderBlueprint = 0x25126147u;
constexpr unsigned int kuPlatformHeaderPage = 0xC0D6DF5Au;
constexpr unsigned int kuLegalText = 0xF44958F8u;
constexpr unsigned int kuEndslateText = 0xFC717A32u;
constexpr unsigned int kuBasicGateOnlinePage = 0xCAC2AAD3u;
// Compared with differences of GetLocalUnscaledTime, so it is in the same units as that clock.
constexpr float kfCarouselPeriod = 5.0f;
constexpr unsigned int kuCarouselItems = 4;
// Icons and texts are parallel arrays: entry i of both describes carousel item i. A new item needs
// the count raised and a value added to both, or the added slot is zero-filled.
constexpr unsigned int kauCarouselIcons[kuCarouselItems] = {0x6705425Cu, 0x8C3E9A23u, 0x1AC1B3D1u, 0x6F3E8E70u};
constexpr unsigned int kauCarouselTexts[kuCarouselItems] = {0x6EFEF187u, 0x8F6115E2u, 0x4CD1B02Cu, 0x34E5192Fu};

// Netlink gate types and the connection types the menus request.
constexpr int kiGateFull = 0;
// Gate types go to EnterGate and are numbered apart from the connection types below: full is gate
// 0 but connection 1, while ad-hoc is 2 in both. Don't pass one where the other is expected.
constexpr int kiGateAdHoc = 2;
constexpr int kiGateBasic = 4;
// The resting value, set by ConnectionTypeOnBack and the test reset; UpdateConnectionType enters
// no gate for it.
constexpr int kiConnectionNone = 0;
constexpr int kiConnectionFull = 1;
constexpr int kiConnectionAdHoc = 2;
constexpr int kiFullLevel = 1;
constexpr unsigned int kuOpenFlags = 2;

// Fetched anew by each command and not cached, so an object installed through Set is used from the
// next command on.
ZT_FrontEnd_Commands_Neighbours& World() { return ZT_FrontEnd_Commands_Neighbours::Get(); }

// With the help flag set prints the help text; answers whether it was set.
bool PrintHelp(bool bHelp, char const* szHelp)
{
    // The text is passed as an argument to "%s", so a percent sign in it is printed and not read
    // as a format.
    if (bHelp)
        Tolva_CommandConsole::Printf("%s", szHelp);
    return bHelp;
}

// Prints nothing when the page has no such text, as FindText then answers null; the menu gets an
// empty result and no error.
void PrintText(unsigned int uPage, unsigned int uText)
{
    if (wchar_t const* const wszText = World().FindText(uPage, uText))
        Tolva_CommandConsole::Printf(L"%ls", wszText);
}

// A null name gives 0, which the full and ad-hoc success handlers take as "open no page".
unsigned int PageHash(wchar_t const* wszPage) { return wszPage ? Tolva_GetHashID(wszPage) : 0; }

} // namespace
} // namespace ZT_FrontEnd_Commands_Local

// Console handlers, nested in ZT_FrontEnd so that they can use its static members by bare name.
// The struct holds no data: what must last between commands is kept in those statics, and the
// engine is reached through World().
struct ZT_FrontEnd::CommandsConsole
{
    // A missing argument or a help request answers false and leaves the stored value as it was.
    // The handlers that use PrintHelp differ: they answer true to a help request.
    static bool SetAnimationTrigger(int iValue, bool bNoArgument, bool bHelp)
    {
        if (bNoArgument || bHelp)
            return false;
        s_iAnimationTrigger = iValue;
        return true;
    }
    static bool SetBackToMenu(int iValue, bool bNoArgument, bool bHelp)
    {
        if (bNoArgument || bHelp)
            return false;
        s_iBackToMenu = iValue;
        return true;
    }
    // The argument's value is not read, as the page comes from the focus, but one must be given:
    // without it nothing is printed and the answer is false.
    static bool GetMenuHeader(unsigned int, bool bNoArgument, bool bHelp)
    {
        if (bNoArgument || bHelp)
            return false;
        PrintMenuHeader();
        return true;
    }
    // The focused page's header (the page under the message box while the
    // box has the focus), from the header blueprint's parameter of the
    // page's hash.
    static void PrintMenuHeader()
    {
        ZT_FrontEnd_Commands_Neighbours& rxWorld = ZT_FrontEnd_Commands_Local::World();
        unsigned int uPage = rxWorld.GetFocusedPage();
        // Zero means no page has the focus. Testing it first keeps a message box hash of 0 from
        // matching and sending the lookup to the page under a box that isn't focused.
        if (uPage != 0 && uPage == Tolva_GUIMenu_MessageBox_System::GetMessageBoxPageHash())
            uPage = rxWorld.GetPageBeforeMessageBox();
        unsigned int uText = 0;
        // The tests run left to right, so the blueprint is read only for a real, existing page.
        // uText is filled only when the lookup succeeds, so the print below is never reached with
        // its starting 0.
        if (uPage == 0 || !rxWorld.DoesPageExist(uPage) ||
            !rxWorld.GetBlueprintHash(ZT_FrontEnd_Commands_Local::kuMenuHeaderBlueprintType, ZT_FrontEnd_Commands_Local::kuMenuHeaderBlueprint, uPage, uText))
            return;
        ZT_FrontEnd_Commands_Local::PrintText(uPage == ZT_FrontEnd_Commands_Local::kuPlatformHeaderPage ? ZT_FrontEnd_Commands_Local::kuPlatformMenuTextPage : ZT_FrontEnd_Commands_Local::kuMenuTextPage, uText);
    }
    static bool PopulateLegalText(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_Commands_Local::PrintText(ZT_FrontEnd_Commands_Local::kuPlatformMenuTextPage, ZT_FrontEnd_Commands_Local::kuLegalText);
        return true;
    }
    static bool PopulateEndslateText(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_Commands_Local::PrintText(ZT_FrontEnd_Commands_Local::kuPlatformMenuTextPage, ZT_FrontEnd_Commands_Local::kuEndslateText);
        return true;
    }
    static bool IsMissionDownloaded(char const* szLevel, bool bNoArgument, bool bHelp)
    {
        if (ZT_FrontEnd_Commands_Local::PrintHelp(bHelp, "Queries if a specified level has been stream installed yet (on supported platforms)"))
            return true;
        // The menu reads the answer as printed text. Without a level name nothing at all is
        // printed, which differs from the "0" of a level that isn't downloaded.
        if (!bNoArgument && szLevel)
            Tolva_CommandConsole::Printf("%s", ZT_FrontEnd_Commands_Local::World().AreBlocksDownloaded(szLevel) ? "1" : "0");
        return true;
    }
    static bool EnterGateBasic(wchar_t const* wszPage, bool, bool bHelp)
    {
        if (ZT_FrontEnd_Commands_Local::PrintHelp(bHelp, "Request a basic netlink connection, opening the supplied page on success"))
            return true;
        unsigned int const uPage = ZT_FrontEnd_Commands_Local::PageHash(wszPage);
        // One page needs the full gate even through this command, but still with the basic success
        // handler, so it is opened without a change to the online menu state. The requested
        // connection type is not touched on either path.
        ZT_FrontEnd_Commands_Local::World().EnterGate(uPage == ZT_FrontEnd_Commands_Local::kuBasicGateOnlinePage ? ZT_FrontEnd_Commands_Local::kiGateFull : ZT_FrontEnd_Commands_Local::kiGateBasic, &EnterGateBasic_Success, uPage);
        return true;
    }
    static bool EnterGateFull(wchar_t const* wszPage, bool, bool bHelp)
    {
        if (ZT_FrontEnd_Commands_Local::PrintHelp(bHelp, "Request a full netlink connection, opening the supplied page on success"))
            return true;
        RequestGate(ZT_FrontEnd_Commands_Local::kiConnectionFull, ZT_FrontEnd_Commands_Local::kiGateFull, ZT_FrontEnd_Commands_Local::PageHash(wszPage));
        return true;
    }
    static bool EnterGateAdHoc(wchar_t const* wszPage, bool, bool bHelp)
    {
        if (ZT_FrontEnd_Commands_Local::PrintHelp(bHelp, "Request an ad-hoc netlink connection, opening the supplied page on success"))
            return true;
        RequestGate(ZT_FrontEnd_Commands_Local::kiConnectionAdHoc, ZT_FrontEnd_Commands_Local::kiGateAdHoc, ZT_FrontEnd_Commands_Local::PageHash(wszPage));
        return true;
    }
    // A full or ad-hoc request: a full link of the other type goes down
    // first, and the connection-type page enters the gate once it is down.
    static void RequestGate(int iConnection, int iGate, unsigned int uPage)
    {
        ZT_FrontEnd_Commands_Neighbours& rxWorld = ZT_FrontEnd_Commands_Local::World();
        // Stored before the link is looked at, because both paths need it: ConnectionTypeIsOnline
        // reports it, and after a disconnect UpdateConnectionType picks the gate by it.
        s_eRequestedConnectionType = iConnection;
        // The link type that may stay up: 0 for a full request, 2 for ad-hoc. For example, a full
        // request over a type 2 link finds 2 != 0 and disconnects; an ad-hoc request over the same
        // link finds 2 == 2 and goes straight to the gate.
        unsigned int const uKeptType = iConnection == ZT_FrontEnd_Commands_Local::kiConnectionFull ? 0u : 2u;
        if (rxWorld.IsNetlinkConnected(ZT_FrontEnd_Commands_Local::kiFullLevel) && rxWorld.GetNetlinkType() != uKeptType)
        {
            rxWorld.DisconnectNetlink();
            // uPage is not kept on this path. The later gate takes its page from
            // s_wszEnterGateGotoPage, so the menu data must have set that name by the time the
            // link is down.
            s_bChangingConnectionType = true;
            return;
        }
        rxWorld.EnterGate(iGate, iConnection == ZT_FrontEnd_Commands_Local::kiConnectionFull ? &EnterGateFull_Success : &EnterGateAdHoc_Success, uPage);
    }
    static bool ClearGate(bool bHelp)
    {
        if (ZT_FrontEnd_Commands_Local::PrintHelp(bHelp, "Cancel any gated netlink connection"))
            return true;
        // A pending second lobby request enters the full gate from EndUpdate_InMenus, so its gate
        // is left standing; cancelling here would drop a connection the menu didn't ask for.
        if (!ZT_FrontEnd_Commands_Local::World().IsSecondLobbyRequestPending())
            ZT_FrontEnd_Commands_Local::World().ClearGate();
        return true;
    }
    static bool InitialSetupSetCompleted(bool bHelp)
    {
        if (!ZT_FrontEnd_Commands_Local::PrintHelp(bHelp, "Call this function when the initial setup is completed"))
            ZT_FrontEnd_Commands_Local::World().SetInitialSetupCompleted();
        return true;
    }
    static bool InitialSetupIsCompleted(bool bHelp)
    {
        if (!ZT_FrontEnd_Commands_Local::PrintHelp(bHelp, "returns 1 if the initial setup is completed"))
            Tolva_CommandConsole::Printf("1");
        return true;
    }
    // Shared by names that must exist for the menu data but have no work to do; it answers true so
    // that the command counts as handled.
    static bool Nothing(bool) { return true; }
    static bool Cmd_RequestOfflineMenus(bool bHelp)
    {
        if (!ZT_FrontEnd_Commands_Local::PrintHelp(bHelp, "Leave real-time multiplayer section of game"))
            ZT_FrontEnd::RequestOfflineMenus();
        return true;
    }
    static bool ConnectionTypeOnUpdate(bool bHelp)
    {
        if (!bHelp)
            UpdateConnectionType();
        return true;
    }
    // Once the old link is down, the requested type's gate is entered with
    // the page stored for after it.
    static void UpdateConnectionType()
    {
        // Polled from the page's update. It does nothing until RequestGate has asked for a change
        // of link and the status has come down to 0, so calling it on each update costs little.
        if (!s_bChangingConnectionType || ZT_FrontEnd_Commands_Local::World().GetNetlinkStatus() != 0)
            return;
        // Cleared before the gate is entered, so one change of link enters one gate; left set, the
        // next update with status 0 would enter it again.
        s_bChangingConnectionType = false;
        // Hashed here and not when the request was made, so the last name stored while the old
        // link was closing is the one used.
        unsigned int const uPage = ZT_FrontEnd_Commands_Local::PageHash(s_wszEnterGateGotoPage);
        if (s_eRequestedConnectionType == ZT_FrontEnd_Commands_Local::kiConnectionAdHoc)
            ZT_FrontEnd_Commands_Local::World().EnterGate(ZT_FrontEnd_Commands_Local::kiGateAdHoc, &EnterGateAdHoc_Success, uPage);
        else if (s_eRequestedConnectionType == ZT_FrontEnd_Commands_Local::kiConnectionFull)
            ZT_FrontEnd_Commands_Local::World().EnterGate(ZT_FrontEnd_Commands_Local::kiGateFull, &EnterGateFull_Success, uPage);
    }
    static bool ConnectionTypeOnBack(bool bHelp)
    {
        if (bHelp)
            return true;
        // Leaves a full link of either type, since only the level is tested and not the type.
        if (ZT_FrontEnd_Commands_Local::World().IsNetlinkConnected(ZT_FrontEnd_Commands_Local::kiFullLevel))
            ZT_FrontEnd_Commands_Local::World().DisconnectNetlink();
        // Without this, an update after the player has backed out would see the link down and
        // enter the gate that was just abandoned. Resetting the type as well makes
        // ConnectionTypeIsOnline print "0" again.
        s_bChangingConnectionType = false;
        s_eRequestedConnectionType = ZT_FrontEnd_Commands_Local::kiConnectionNone;
        return true;
    }
    static bool SetEnterGateGotoPage(wchar_t const* wszPage, bool, bool bHelp)
    {
        ZT_FrontEnd_Commands_Local::PrintHelp(bHelp, "Use this command to set the page to goto after a successful net link connection request.");
        // The name is copied into a fixed buffer because it is used later, when the link is down
        // and the caller's string may be gone. A null name stores an empty one.
        std::wcsncpy(s_wszEnterGateGotoPage, wszPage ? wszPage : L"", kuEnterGateGotoPageLength - 1);
        // wcsncpy writes no terminator when the source fills the count, so the last slot is set by
        // hand. A name of kuEnterGateGotoPageLength characters or more is cut to one less than
        // that length.
        s_wszEnterGateGotoPage[kuEnterGateGotoPageLength - 1] = 0;
        return true;
    }
    static bool ConnectionTypeIsOnline(bool bHelp)
    {
        // Reports the type last requested, not the state of the link: it is already "1" while the
        // full connection is still being made, and stays so until an ad-hoc request, a step back
        // or the test reset.
        if (!bHelp)
            Tolva_CommandConsole::Printf("%s", s_eRequestedConnectionType == ZT_FrontEnd_Commands_Local::kiConnectionFull ? "1" : "0");
        return true;
    }
    static bool ShowAchievements(bool bHelp)
    {
        if (!ZT_FrontEnd_Commands_Local::PrintHelp(bHelp, "Invokes system UI for achievements"))
            ZT_FrontEnd_Commands_Local::World().ShowAchievements();
        return true;
    }
    static bool ShowLeaderboards(bool bHelp)
    {
        if (!ZT_FrontEnd_Commands_Local::PrintHelp(bHelp, "Invokes system UI for leaderboards"))
            ZT_FrontEnd_Commands_Local::World().ShowLeaderboards();
        return true;
    }
    static bool PopulateCarouselImage(int iItem, bool bNoArgument, bool bHelp)
    {
        if (ZT_FrontEnd_Commands_Local::PrintHelp(bHelp, "Populate Carousel Image"))
            return true;
        // Only 0 to 3 index the array; an item of -1 or 4 leaves the image alone and still answers
        // true. The cast keeps the comparison signed.
        if (!bNoArgument && iItem >= 0 && iItem < static_cast<int>(ZT_FrontEnd_Commands_Local::kuCarouselItems))
            ZT_FrontEnd_Commands_Local::World().SetCarouselEntryIcon(ZT_FrontEnd_Commands_Local::kauCarouselIcons[iItem]);
        return true;
    }
    static bool PopulateCarouselText(int iItem, bool bNoArgument, bool bHelp)
    {
        if (ZT_FrontEnd_Commands_Local::PrintHelp(bHelp, "Populate Carousel Text"))
            return true;
        // The same bounds as for the image, so a bad item yields neither icon nor caption.
        if (!bNoArgument && iItem >= 0 && iItem < static_cast<int>(ZT_FrontEnd_Commands_Local::kuCarouselItems))
            ZT_FrontEnd_Commands_Local::PrintText(ZT_FrontEnd_Commands_Local::kuPlatformMenuTextPage, ZT_FrontEnd_Commands_Local::kauCarouselTexts[iItem]);
        return true;
    }
    static bool AutoScrollCarousel(bool bHelp)
    {
        if (ZT_FrontEnd_Commands_Local::PrintHelp(bHelp, "Auto Scroll Carousel"))
            return true;
        ZT_FrontEnd_Commands_Neighbours& rxWorld = ZT_FrontEnd_Commands_Local::World();
        float const fNow = rxWorld.GetLocalUnscaledTime();
        // The comparison is strict: with a last stamp of 10.0, a time of 15.0 does nothing and
        // 15.1 advances. While there is no carousel the stamp stays old, so the first call that
        // finds one may scroll at once unless ResetCarouselTimestamp has run.
        if (rxWorld.DoesCarouselExist() && fNow - s_fLastCarouselTimestamp > ZT_FrontEnd_Commands_Local::kfCarouselPeriod)
        {
            rxWorld.AdvanceCarousel();
            // Stamped with the present time and not with the old stamp plus the period, so a long
            // pause brings one step and not a burst of catch-up steps.
            s_fLastCarouselTimestamp = fNow;
        }
        return true;
    }
};

// Hands the console the addresses of ZT_FrontEnd's statics, so a console write and a handler's
// write reach the same storage. The numbers after an address are its lowest and highest value.
void ZT_FrontEnd::AddVariables()
{
    Tolva_CommandConsole::AddVar(L"Frontend.AnimationTrigger", &s_iAnimationTrigger, 0, 2147483647);
    Tolva_CommandConsole::AddVar(L"Frontend.BackToMenu", &s_iBackToMenu, 0, 2147483647);
    Tolva_CommandConsole::AddVar(L"Frontend.IsDemo", &s_iTamberDemoIndex, 0, 10);
    Tolva_CommandConsole::AddVar(L"Frontend.UseStandardDefMenus", &s_fStandardDefParametric, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"Frontend.Store.CurrentCarouselItem", &s_uCurrentCarouselItem, 0u, 2147483647u);
    {
        // The braces end the restriction's lifetime straight after this one variable, so the
        // registration that follows runs without it.
        Tolva_CommandConsole_Restrictions xRestrictions(4);
        Tolva_CommandConsole::AddVar(L"ZT.Render.IsStandardDef", &s_bIsStandardDef);
    }
    // The same buffer that SetEnterGateGotoPage fills; the length given is the whole buffer, with
    // the terminator's slot.
    Tolva_CommandConsole::AddVar(L"Frontend.Multiplayer.OnEnterGateGotoPage", s_wszEnterGateGotoPage,
                                 kuEnterGateGotoPageLength);
}

void ZT_FrontEnd::AddCommands()
{
    // The game's message boxes join the box system's registry with the
    // front end's names, once, at the game's start-up.
    ZT_GUIMenu_MessageBoxes::CreateAll();
    ZT_FrontEnd_LoadingScreen::AddCmdsAndVars();
    ZT_FrontEnd_SPMenus::AddCmdsAndVars();
    ZT_FrontEnd_Options::AddCmdsAndVars();
    ZT_FrontEnd_ServiceRecord::AddCommands();
    ZT_FrontEnd_Multiplayer::AddCommands();
    ZT_FrontEnd_Multiplayer::AddVariables();
    ZT_FrontEnd_Lobby2::AddConsoleCmdsAndVars();
    ZT_Frontend_Lobby_Browser::AddCmdsAndVars();
    ZT_FrontEnd_Leaderboards::AddCommands();
    ZT_FrontEnd_Leaderboards::AddVariables();
    ZT_FrontEnd_ServerSettings::AddCommands();
    ZT_FrontEnd_VoiceChatStatus::AddConsoleCmdsAndVars();
    ZT_FrontEnd_Lobby_Create::AddCmdsAndVars();
    ZT_FrontEnd_TutorialViewer::AddCmdsAndVars();
    // The front end's own names start here. A handler without an argument takes just the help
    // flag; one with an argument takes the value, a flag for a missing argument and the help flag,
    // in that order. The two flags are both bool, so swapping them would still compile.
    Tolva_CommandConsole::AddCmd(L"Frontend.SetAnimationTrigger", &CommandsConsole::SetAnimationTrigger);
    Tolva_CommandConsole::AddCmd(L"Frontend.SetBackToMenu", &CommandsConsole::SetBackToMenu);
    Tolva_CommandConsole::AddCmd(L"Frontend.GetMenuHeader", &CommandsConsole::GetMenuHeader);
    Tolva_CommandConsole::AddCmd(L"Frontend.PopulateLegalText", &CommandsConsole::PopulateLegalText);
    Tolva_CommandConsole::AddCmd(L"Frontend.PopulateEndslateText", &CommandsConsole::PopulateEndslateText);
    Tolva_CommandConsole::AddCmd(L"Frontend.IsMissionDownloaded", &CommandsConsole::IsMissionDownloaded);
    Tolva_CommandConsole::AddCmd(L"Frontend.RequestOfflineMenus", &CommandsConsole::Cmd_RequestOfflineMenus);
    Tolva_CommandConsole::AddCmd(L"Frontend.Netlink.EnterGate.Basic", &CommandsConsole::EnterGateBasic);
    Tolva_CommandConsole::AddCmd(L"Frontend.Netlink.EnterGate.Full", &CommandsConsole::EnterGateFull);
    Tolva_CommandConsole::AddCmd(L"Frontend.Netlink.EnterGate.AdHoc", &CommandsConsole::EnterGateAdHoc);
    Tolva_CommandConsole::AddCmd(L"Frontend.Netlink.ClearGate", &CommandsConsole::ClearGate);
    Tolva_CommandConsole::AddCmd(L"Frontend.InitialSetup.SetCompleted", &CommandsConsole::InitialSetupSetCompleted);
    Tolva_CommandConsole::AddCmd(L"Frontend.InitialSetup.IsCompleted", &CommandsConsole::InitialSetupIsCompleted);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.ConnectionType.OnInit", &CommandsConsole::Nothing);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.ConnectionType.OnUpdate", &CommandsConsole::ConnectionTypeOnUpdate);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.ConnectionType.OnDeInit", &CommandsConsole::Nothing);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.ConnectionType.OnBack", &CommandsConsole::ConnectionTypeOnBack);
    Tolva_CommandConsole::AddCmd(L"Frontend.Multiplayer.SetEnterGateGotoPage", &CommandsConsole::SetEnterGateGotoPage);
    Tolva_CommandConsole::AddCmd(L"Frontend.ConnectionType.IsOnline", &CommandsConsole::ConnectionTypeIsOnline);
    Tolva_CommandConsole::AddCmd(L"Frontend.ShowAchievements", &CommandsConsole::ShowAchievements);
    Tolva_CommandConsole::AddCmd(L"Frontend.ShowLeaderboards", &CommandsConsole::ShowLeaderboards);
    Tolva_CommandConsole::AddCmd(L"Frontend.Store.PopulateCarouselImage", &CommandsConsole::PopulateCarouselImage);
    Tolva_CommandConsole::AddCmd(L"Frontend.Store.PopulateCarouselText", &CommandsConsole::PopulateCarouselText);
    Tolva_CommandConsole::AddCmd(L"Frontend.Store.AutoScrollCarousel", &CommandsConsole::AutoScrollCarousel);
}

// Opens the page and nothing more: unlike the two handlers below, it requests no online menu state
// and leaves the lobby ping setting alone.
void ZT_FrontEnd::EnterGateBasic_Success(unsigned int uPage) { ZT_FrontEnd_Commands_Local::World().OpenPage(uPage, ZT_FrontEnd_Commands_Local::kuOpenFlags); }

// Runs when a full gate has been passed, for the menu commands and for the second lobby request
// alike.
void ZT_FrontEnd::EnterGateFull_Success(unsigned int uPage)
{
    // Requested before the page test, because the second lobby request passes page 0 and needs the
    // state change alone.
    ZT_FrontEnd_Commands_Local::World().RequestActiveOnlineMenu();
    if (uPage == 0)
        return;
    // Set before the page opens, so the page already finds the right value. Full connections hide
    // the pings and ad-hoc ones show them.
    ZT_FrontEnd_Commands_Local::World().SetShouldShowLobbyPings(false);
    ZT_FrontEnd_Commands_Local::World().OpenPage(uPage, ZT_FrontEnd_Commands_Local::kuOpenFlags);
}

// The ad-hoc twin of the handler above; it differs in turning the lobby pings on.
void ZT_FrontEnd::EnterGateAdHoc_Success(unsigned int uPage)
{
    ZT_FrontEnd_Commands_Local::World().RequestActiveOnlineMenu();
    if (uPage == 0)
        return;
    ZT_FrontEnd_Commands_Local::World().SetShouldShowLobbyPings(true);
    ZT_FrontEnd_Commands_Local::World().OpenPage(uPage, ZT_FrontEnd_Commands_Local::kuOpenFlags);
}

void ZT_FrontEnd::EndUpdate_InMenus()
{
    ZT_FrontEnd_Commands_Neighbours& rxWorld = ZT_FrontEnd_Commands_Local::World();
    // Comes first because it may run the state machine's own end step; the state test below then
    // sees the result.
    rxWorld.UpdateTitleAndCursorWait();
    if (rxWorld.IsRenderToTextureMenuActive())
        UpdateProjectedCursor();
    // The gate is entered on each pass for as long as the request is pending and the menus are the
    // current state. Page 0 makes the success handler change state without opening a page.
    if (rxWorld.IsSecondLobbyRequestPending() && rxWorld.IsInMenusState())
        rxWorld.EnterGate(ZT_FrontEnd_Commands_Local::kiGateFull, &EnterGateFull_Success, 0);
}

// Starts a full period from now, so the carousel rests on its present item for that long before
// AutoScrollCarousel moves it.
void ZT_FrontEnd::ResetCarouselTimestamp() { s_fLastCarouselTimestamp = ZT_FrontEnd_Commands_Local::World().GetLocalUnscaledTime(); }

// Puts the statics behind the commands back to zero, empty or none, so that one test's values
// don't reach the next. An object installed through Set stays in place.
void ZT_FrontEnd::Test_ResetCommands()
{
    s_iAnimationTrigger = 0;
    s_iBackToMenu = 0;
    s_iTamberDemoIndex = 0;
    s_fStandardDefParametric = 0.0f;
    s_bIsStandardDef = false;
    s_uCurrentCarouselItem = 0;
    s_fLastCarouselTimestamp = 0.0f;
    // Ending the string at its first character is enough to empty it; the rest of the buffer keeps
    // its old contents.
    s_wszEnterGateGotoPage[0] = 0;
    s_bChangingConnectionType = false;
    s_eRequestedConnectionType = ZT_FrontEnd_Commands_Local::kiConnectionNone;
}
