/*
 * Provides the console commands and variables behind the main menu, the start page, the network
 * error page and the co-op page. The menu calls the commands by name; they change the shared
 * settings, the player's chosen skin or the open pages, or print "1" or "0" as the answer to a
 * question. The main page's Initialise puts the game back into single-player campaign, and the
 * mode commands then move two flags away from that state. The co-op page's statics are also read
 * and written by the lobby creation page, which relies on the changed flag wired up in AddVars.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_MainPages.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_CharacterSelect.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>

namespace ZT_FrontEnd_MainPages_Local
{
namespace
{
constexpr unsigned int kuSurvival = 1;
constexpr unsigned int kuOverwatch = 3;
constexpr unsigned int kuCampaign = 16;
constexpr unsigned int kauMultiplayerModes[] = {4, 5, 6, 7, 8, 11};
constexpr char const* kaszPrefetched[] = {"GUIMenu\\loading.guiBE", "GUIMenu\\Loadout.guiBE", "GUIMenu\\in_game.guiBE"};
// Network errors below this number lead to the offline multiplayer page, the others to the title
// page.
constexpr unsigned int kuOfflineErrorLimit = 200;
constexpr int kiOnlineConnection = 1;
// This row must stay inside the 0 to 4 range given to Frontend.Coop.DifficultyIndex.
constexpr unsigned int kuCustomDifficultyIndex = 4;

ZT_FrontEnd_SPMenus_Neighbours& MainWorld() { return ZT_FrontEnd_SPMenus_Neighbours::Get(); }
ZT_PlayerProfile_PlayerProgress const& MainProgress() { return ZT_Player::s_xPlayerProfile.GetPlayerProgress(); }

// Returning the flag lets a command print its help and decide whether to stop in one test. A null
// text prints nothing but still stops the command.
bool MainHelp(bool bHelp, char const* szHelp)
{
    if (bHelp && szHelp)
        Tolva_CommandConsole::Printf("%s", szHelp);
    return bHelp;
}

void PrintMainFlag(bool bFlag) { Tolva_CommandConsole::Printf("%s", bFlag ? "1" : "0"); }

// The search ends at the first mode with a new level, and an empty list gives false.
bool AnyLevelNew(std::initializer_list<unsigned int> xModes)
{
    for (unsigned int const uMode : xModes)
        if (MainProgress().IsAnyLevelNew(uMode))
            return true;
    return false;
}

// These stand in for page steps that have no work to do, so that the name exists and the call
// succeeds. The second form differs only in taking a text argument.
bool Nothing(bool) { return true; }
bool NothingWithText(char const*, bool, bool) { return true; }
} // namespace
} // namespace ZT_FrontEnd_MainPages_Local

// ---- Main menu -------------------------------------------------------------

void ZT_FrontEnd_Main::Initialise()
{
    using namespace ZT_FrontEnd_MainPages_Local;
    ZT_FrontEnd_SPMenus_Neighbours& rxWorld = MainWorld();
    // The lobby is shut down before the mode and flags below are set back to single player.
    rxWorld.ShutdownLobby();
    // Both flags are reset together because IsMultiplayer and IsCoopMultiplayerCmd each combine
    // the two.
    s_bCoopMultiplayer = false;
    ZT_Settings::s_bIsSinglePlayer = true;
    ZT_Settings::SetGameMode(kuCampaign);
    // The profile's difficulty replaces whatever the last game was using.
    ZT_Settings::s_xGame.SetDifficulty(ZT_Player::s_xPlayerProfile.GetDifficulty());
    for (char const* szFile : kaszPrefetched)
        rxWorld.PrefetchFile(szFile);
    rxWorld.UpdateCanContinueCampaign();
    rxWorld.SetActorSkin(ZT_FrontEnd_CharacterSelect::kuDefaultSkin);
}

void ZT_FrontEnd_Main::OnSurvivalModeSelected()
{
    using namespace ZT_FrontEnd_MainPages_Local;
    MainWorld().SelectCharacterSkin(ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().GetSurvivalAndCampaignCharacterSkinHash());
    // Without an active filter the previously selected level stays; otherwise the first level of
    // the survival list is chosen.
    if (ZT_Levels_Filter const* const pxFilter = ZT_Levels::GetActiveLevelsFilter(kuSurvival))
        ZT_FrontEnd::SetSelectedLevelHash(ZT_Levels_BP_Wrapper(pxFilter->GetLevel(0)).GetMissionHash());
}

struct ZT_FrontEnd_Main::Console
{
    static bool OnInit(bool bHelp)
    {
        if (!bHelp)
            Initialise();
        return true;
    }
    // A missing argument is refused like a mode out of range: the command returns false and the
    // current mode stays. The number is unsigned, so only the upper end needs a test.
    static bool SetGameMode(unsigned int uMode, bool bNoArgument, bool bHelp)
    {
        if (ZT_FrontEnd_MainPages_Local::MainHelp(bHelp, "This function sets the game mode using the index command argument"))
            return true;
        // A mode past the last one is refused.
        if (bNoArgument || uMode > kuHighestGameMode)
            return false;
        ZT_Settings::SetGameMode(uMode);
        return true;
    }
    static bool SetSinglePlayer(bool)
    {
        ZT_Settings::s_bIsSinglePlayer = true;
        return true;
    }
    static bool SetMultiPlayer(bool)
    {
        ZT_Settings::s_bIsSinglePlayer = false;
        return true;
    }
    // Co-op needs both flags: s_bCoopMultiplayer tells it from other multiplayer, and single
    // player has to be off as well.
    static bool SetCoopMultiplayer(bool)
    {
        s_bCoopMultiplayer = true;
        ZT_Settings::s_bIsSinglePlayer = false;
        return true;
    }
    static bool IsMultiplayer(bool)
    {
        // After OnInit this prints 0. SetMultiPlayer then makes it 1, while SetCoopMultiplayer
        // leaves it 0 because co-op is reported by its own command.
        ZT_FrontEnd_MainPages_Local::PrintMainFlag(!(ZT_Settings::s_bIsSinglePlayer || s_bCoopMultiplayer));
        return true;
    }
    static bool IsCoopMultiplayerCmd(bool)
    {
        // The single-player flag is tested too because SetSinglePlayer does not clear the co-op
        // flag: co-op followed by single player prints 0 here.
        ZT_FrontEnd_MainPages_Local::PrintMainFlag(s_bCoopMultiplayer && !ZT_Settings::s_bIsSinglePlayer);
        return true;
    }
    static bool IsNewSinglePlayer(bool bHelp)
    {
        using namespace ZT_FrontEnd_MainPages_Local;
        if (!MainHelp(bHelp, "This function returns if there is anything new in the single player menu."))
            PrintMainFlag(AnyLevelNew({kuCampaign, kuSurvival}));
        return true;
    }
    static bool IsNewMultiplayer(bool bHelp)
    {
        using namespace ZT_FrontEnd_MainPages_Local;
        if (MainHelp(bHelp, "This function returns if there is anything new in the multiplayer menu."))
            return true;
        bool bNew = false;
        // Once one mode has a new level the || skips the query for those that remain.
        for (unsigned int const uMode : kauMultiplayerModes)
            bNew = bNew || MainProgress().IsAnyLevelNew(uMode);
        PrintMainFlag(bNew);
        return true;
    }
    static bool IsNewCooperative(bool bHelp)
    {
        using namespace ZT_FrontEnd_MainPages_Local;
        if (!MainHelp(bHelp, "This function returns if there is anything new in the single player menu."))
            PrintMainFlag(AnyLevelNew({kuCampaign, kuSurvival, kuOverwatch}));
        return true;
    }
    static bool IsNewPlayerLoadout(bool bHelp)
    {
        using namespace ZT_FrontEnd_MainPages_Local;
        if (MainHelp(bHelp, "This function returns if there is anything new in the player loadout menu."))
            return true;
        ZT_PlayerProfile_PlayerProgress const& rxProgress = MainProgress();
        // One new item, upgrade, rank skill or skin is enough. The rank skill query also needs the
        // profile's items, which is why it alone takes an argument.
        PrintMainFlag(rxProgress.IsAnyItemNew() || rxProgress.IsAnyItemUpgradeNew() ||
                      rxProgress.IsAnyRankSkillNew(ZT_Player::s_xPlayerProfile.GetItems()) || rxProgress.IsAnyItemSkinNew());
        return true;
    }
    static bool IsNewServiceRecord(bool bHelp)
    {
        using namespace ZT_FrontEnd_MainPages_Local;
        if (!MainHelp(bHelp, "This function returns if there is anything new in the service record menu."))
            PrintMainFlag(ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().IsAnyCollectableNew() ||
                          ZT_FrontEnd_Medals::GetNumNewMedals() > 0 || ZT_FrontEnd_Ribbons::GetNumNewRibbons() > 0);
        return true;
    }
    static bool OnSurvivalModeSelectedCmd(bool bHelp)
    {
        if (!ZT_FrontEnd_MainPages_Local::MainHelp(bHelp, "Call this function when the player clicks the survival game mode button"))
            OnSurvivalModeSelected();
        return true;
    }
    static bool OnMultiPlayerModeSelected(bool bHelp)
    {
        // Multiplayer has its own stored skin, separate from the one shared by survival and
        // campaign. Unlike the survival button, this one does not select a level.
        if (!ZT_FrontEnd_MainPages_Local::MainHelp(bHelp, "Call this function when the player clicks the Multiplayer game mode button"))
            ZT_FrontEnd_MainPages_Local::MainWorld().SelectCharacterSkin(
                ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().GetAMPCharacterSkinHash());
        return true;
    }
    static bool OnSelectConnectionPressed(bool bHelp)
    {
        if (ZT_FrontEnd_MainPages_Local::MainHelp(bHelp, "Call this function when the player clicks the Multiplayer mode button"))
            return true;
        ZT_FrontEnd_SPMenus_Neighbours& rxWorld = ZT_FrontEnd_MainPages_Local::MainWorld();
        // The focused page is remembered before the new one opens. Read afterwards, it could be
        // the connection page itself, which would then be closed at once.
        unsigned int const uFocused = rxWorld.GetFocusedPage();
        rxWorld.OpenMenuPage(kuConnectionPage, true, true);
        rxWorld.CloseMenuPage(uFocused, false);
        return true;
    }
    static bool SetDifficultyToOverall(bool bHelp)
    {
        if (!ZT_FrontEnd_MainPages_Local::MainHelp(bHelp, "This command set the difficulty back to the overall difficulty"))
            ZT_Settings::s_xGame.SetDifficulty(ZT_Settings::s_xGame.GetDifficulty().GetOverallDifficulty());
        return true;
    }
};

void ZT_FrontEnd_Main::AddCommands()
{
    using C = Console;
    Tolva_CommandConsole::AddCmd(L"Frontend.Main.OnInit", &C::OnInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Main.OnUpdate", &ZT_FrontEnd_MainPages_Local::Nothing);
    Tolva_CommandConsole::AddCmd(L"Frontend.Main.OnDeInit", &ZT_FrontEnd_MainPages_Local::Nothing);
    // This callback also takes a number and a no-argument flag, so it is registered with a
    // different signature from the commands around it.
    Tolva_CommandConsole::AddCmd(L"Frontend.Main.SetGameMode", &C::SetGameMode);
    Tolva_CommandConsole::AddCmd(L"Frontend.Main.SetSinglePlayer", &C::SetSinglePlayer);
    Tolva_CommandConsole::AddCmd(L"Frontend.Main.SetMultiPlayer", &C::SetMultiPlayer);
    Tolva_CommandConsole::AddCmd(L"Frontend.Main.SetCoopMultiplayer", &C::SetCoopMultiplayer);
    Tolva_CommandConsole::AddCmd(L"Frontend.Main.IsMultiplayer", &C::IsMultiplayer);
    Tolva_CommandConsole::AddCmd(L"Frontend.Main.IsCoopMultiplayer", &C::IsCoopMultiplayerCmd);
    Tolva_CommandConsole::AddCmd(L"Frontend.Main.IsNew.SinglePlayer", &C::IsNewSinglePlayer);
    Tolva_CommandConsole::AddCmd(L"Frontend.Main.IsNew.Multiplayer", &C::IsNewMultiplayer);
    Tolva_CommandConsole::AddCmd(L"Frontend.Main.IsNew.Cooperative", &C::IsNewCooperative);
    Tolva_CommandConsole::AddCmd(L"Frontend.Main.IsNew.PlayerLoadout", &C::IsNewPlayerLoadout);
    Tolva_CommandConsole::AddCmd(L"Frontend.Main.IsNew.ServiceRecord", &C::IsNewServiceRecord);
    Tolva_CommandConsole::AddCmd(L"Frontend.Main.OnSurvivalModeSelected", &C::OnSurvivalModeSelectedCmd);
    Tolva_CommandConsole::AddCmd(L"Frontend.Main.OnMultiPlayerModeSelected", &C::OnMultiPlayerModeSelected);
    Tolva_CommandConsole::AddCmd(L"Frontend.Main.OnMultiplayerSelectConnectionPressed", &C::OnSelectConnectionPressed);
    Tolva_CommandConsole::AddCmd(L"Frontend.Main.SetDifficultyToOverall", &C::SetDifficultyToOverall);
}

// ---- Start and network error pages -------------------------------------------

void ZT_FrontEnd_Start::AddConsoleCmdsAndVars()
{
    Tolva_CommandConsole::AddCmd(L"Frontend.Start.OnInit", &ZT_FrontEnd_MainPages_Local::NothingWithText);
    Tolva_CommandConsole::AddCmd(L"Frontend.Start.OnUpdate", &ZT_FrontEnd_MainPages_Local::Nothing);
    Tolva_CommandConsole::AddCmd(L"Frontend.Start.OnDeInit", &ZT_FrontEnd_MainPages_Local::NothingWithText);
    // The variable is bound to the static itself and marked read-only, so the menu can show the
    // value while code changes it directly.
    Tolva_CommandConsole::AddVar(L"Frontend.Start.IsControllerSelected", &s_bIsControllerSelected)->m_bReadOnly = true;
}

void ZT_FrontEnd_NetworkError::OnContinuePressed()
{
    ZT_FrontEnd_SPMenus_Neighbours& rxWorld = ZT_FrontEnd_MainPages_Local::MainWorld();
    // Everything is closed before the next page opens; the other way round the new page would be
    // closed too.
    rxWorld.CloseAllMenuPages(false);
    // An error of 199 opens the offline multiplayer page and 200 opens the title page.
    rxWorld.OpenMenuPage(rxWorld.GetNetlinkError() < ZT_FrontEnd_MainPages_Local::kuOfflineErrorLimit ? kuOfflineMultiplayerPage : kuTitlePage,
                         true, false);
}

namespace ZT_FrontEnd_MainPages_Local
{
namespace
{
bool NetworkErrorContinue(bool bHelp)
{
    if (!bHelp)
        ZT_FrontEnd_NetworkError::OnContinuePressed();
    return true;
}
} // namespace
} // namespace ZT_FrontEnd_MainPages_Local

void ZT_FrontEnd_NetworkError::AddCommands()
{
    Tolva_CommandConsole::AddCmd(L"Frontend.NetworkError.OnInit", &ZT_FrontEnd_MainPages_Local::Nothing);
    Tolva_CommandConsole::AddCmd(L"Frontend.NetworkError.OnUpdate", &ZT_FrontEnd_MainPages_Local::Nothing);
    Tolva_CommandConsole::AddCmd(L"Frontend.NetworkError.OnDeInit", &ZT_FrontEnd_MainPages_Local::Nothing);
    Tolva_CommandConsole::AddCmd(L"Frontend.NetworkError.OnContinuePressed", &ZT_FrontEnd_MainPages_Local::NetworkErrorContinue);
}

// ---- Co-op page --------------------------------------------------------------

void ZT_FrontEnd_Coop::Initialise()
{
    ZT_Settings::SetGameMode(ZT_FrontEnd_MainPages_Local::kuCampaign);
    // The flag starts out true only when the requested connection type equals kiOnlineConnection;
    // Frontend.Coop.PrivateLobby is bound to the same static.
    s_bPrivateLobby = ZT_FrontEnd::GetRequestedConnectionType() == ZT_FrontEnd_MainPages_Local::kiOnlineConnection;
    unsigned int const uSelected = ZT_Settings::s_xGame.GetDifficulty().GetActualSelectedDifficulty();
    // A custom preset (hash 0) is the last entry of the page's list.
    s_iDifficultyIndex = static_cast<int>(uSelected == 0 ? ZT_FrontEnd_MainPages_Local::kuCustomDifficultyIndex
                                                         : ZT_Settings::GetDifficultyIndexFromBPHash(uSelected));
}

void ZT_FrontEnd_Coop::ResetMapIndex(unsigned int uMissions)
{
    s_iMapIndex = 0;
    // std::clamp needs its lower bound not to exceed the upper one, and with no missions the upper
    // one would be -1, so that case skips the call. The index is 0 either way.
    if (uMissions > 0)
        s_iMapIndex = std::clamp(s_iMapIndex, 0, static_cast<int>(uMissions) - 1);
}

// Only the page's own statics go back to their defaults; the game mode and the difficulty in the
// settings are not touched.
void ZT_FrontEnd_Coop::Test_Reset()
{
    s_iGameModeIndex = 0;
    s_bGameModeChanged = false;
    s_iMapIndex = 0;
    s_iDifficultyIndex = 0;
    s_bPrivateLobby = false;
}

struct ZT_FrontEnd_Coop::Console
{
    static bool OnInit(bool bHelp)
    {
        if (ZT_FrontEnd_MainPages_Local::MainHelp(bHelp, "Initialise the front end coop menu"))
            return true;
        Initialise();
        return true;
    }
    static bool OnUpdate(bool bHelp)
    {
        // The result is ignored because there is no work to skip: the command does nothing beyond
        // printing its help.
        ZT_FrontEnd_MainPages_Local::MainHelp(bHelp, "Update the front end coop menu");
        return true;
    }
    static bool OnDeInit(bool bHelp)
    {
        ZT_FrontEnd_MainPages_Local::MainHelp(bHelp, "Shutdown the front end coop menu");
        return true;
    }
};

void ZT_FrontEnd_Coop::AddCommands()
{
    Tolva_CommandConsole::AddCmd(L"Frontend.Coop.OnInit", &Console::OnInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Coop.OnUpdate", &Console::OnUpdate);
    Tolva_CommandConsole::AddCmd(L"Frontend.Coop.OnDeInit", &Console::OnDeInit);
}

void ZT_FrontEnd_Coop::AddVars()
{
    // The changed flag is attached to the variable, and ZT_FrontEnd_Lobby_Create::OnUpdate waits
    // for that flag before it applies a new mode row. The limit of 100 is only a start: the lobby
    // creation page lowers it to the last visible mode.
    Tolva_CommandConsole::AddVar(L"Frontend.Coop.GameModeIndex", &s_iGameModeIndex, 0, 100)->m_pbChanged = &s_bGameModeChanged;
    // No changed flag is attached here, so a new map row alone does not trigger an update.
    // ClampToCount later sets the maximum to the last level of the mode.
    Tolva_CommandConsole::AddVar(L"Frontend.Coop.MapIndex", &s_iMapIndex, 0, 100);
    // Row 4 is the custom difficulty that Initialise selects for hash 0, so the upper bound must
    // include it.
    Tolva_CommandConsole::AddVar(L"Frontend.Coop.DifficultyIndex", &s_iDifficultyIndex, 0, 4);
    Tolva_CommandConsole::AddVar(L"Frontend.Coop.PrivateLobby", &s_bPrivateLobby);
}
