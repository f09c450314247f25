/*
 * Drives the campaign menu of the front end: starting anew, continuing, choosing a mission and
 * printing the menu's figures. AddCommands and AddVariables connect it to the command console,
 * whose commands land in the nested Console handlers and from there in the public methods. The
 * state that ties it together is the profile's current campaign mission, where 0 means that no
 * campaign is under way. NewGame leads to OnNewCampaignConfirmed, which writes the first mission
 * there and opens the difficulty page; StartGame later reads it back and requests the change to
 * the in-game state.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SinglePlayer_Campaign.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_FrontEnd_SinglePlayer_Campaign_Local
{
namespace
{
constexpr unsigned int kuCampaignMenuPage = 0x0033155Fu; // "Menu"
constexpr unsigned int kuCampaignProfileSlot = 0;
// Answered in place of a slot number when there is no autosave slot to write.
constexpr unsigned int kuNoSaveSlot = 999;

ZT_FrontEnd_SPMenus_Neighbours& CampaignWorld() { return ZT_FrontEnd_SPMenus_Neighbours::Get(); }
ZT_GeneralGameSettings& CampaignProfile() { return ZT_Player::s_xPlayerProfile.GetGeneralGameSettings(); }

// Takes the first level of whichever filter is active, so the active grouping decides the result.
// Without a filter it is 0, the same value that means no mission in the profile.
unsigned int FirstCampaignMission()
{
    ZT_Levels_Filter const* const pxFilter = ZT_Levels::GetActiveLevelsFilter(ZT_FrontEnd_SinglePlayer_Campaign::kuCampaignMode);
    return pxFilter ? pxFilter->GetLevel(0) : 0;
}

// A stored hash of 0 means that no skin has been chosen, and the default takes its place.
unsigned int CampaignSkin()
{
    unsigned int const uSkin = CampaignProfile().GetSurvivalAndCampaignCharacterSkinHash();
    return uSkin ? uSkin : ZT_FrontEnd_SinglePlayer_Campaign::kuDefaultSkin;
}

// Returns the flag it was given, so a handler can print its help and test for it in one condition.
bool CampaignHelp(bool bHelp, char const* szHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("%s", szHelp);
    return bHelp;
}
} // namespace
} // namespace ZT_FrontEnd_SinglePlayer_Campaign_Local

// Both refusals come before any setting is changed, so after false the game's state is as it was.
bool ZT_FrontEnd_SinglePlayer_Campaign::StartGame()
{
    using namespace ZT_FrontEnd_SinglePlayer_Campaign_Local;
    unsigned int const uMission = CampaignProfile().GetCurrentMission(kuCampaignMode);
    if (uMission == 0)
        return false;
    ZT_Levels_BP_Wrapper const xLevel(uMission);
    // A level without a visible name or with an empty mission file is not started.
    if (xLevel.GetVisibleName() == 0 || !*xLevel.GetMissionFile())
        return false;
    // The check point is used only if the mode is already the campaign and the block has something
    // in it; a block present under another mode starts the mission from its beginning.
    ZT_Game::SetContinueFromCheckPoint(ZT_Settings::GetGameMode() == kuCampaignMode && !ZT_Game_Core::IsEmptyCheckPointBlock());
    ZT_Game::SetLevelFileName(xLevel.GetMissionFile());
    ZT_Core::SetIsServer(true);
    ZT_Settings::s_bExternalNetwork = false;
    // Requested last, once the level file and the server and network settings that the game starts
    // with are in place.
    ZT_Core::SetPendingGameState(ZT_Core::GetInGameState());
    return true;
}

// True means that the request was accepted, which includes the case where the confirmation box has
// only been opened. False means that the first mission's files are not there yet.
bool ZT_FrontEnd_SinglePlayer_Campaign::NewGame()
{
    using namespace ZT_FrontEnd_SinglePlayer_Campaign_Local;
    ZT_FrontEnd_SPMenus_Neighbours& rxWorld = CampaignWorld();
    // Tested before the profile is touched, so a refused new game keeps the old progress.
    if (!rxWorld.AreBlocksDownloaded(ZT_Levels_BP_Wrapper(FirstCampaignMission()).GetMissionFile()))
    {
        rxWorld.OpenLevelFilesNotAvailableBox();
        return false;
    }
    // With no mission stored there is no progress to lose, so the question is skipped. Otherwise
    // the same function runs as the box's OK action.
    if (CampaignProfile().GetCurrentMission(kuCampaignMode) == 0)
        OnNewCampaignConfirmed();
    else
        rxWorld.OpenConfirmExecute(&OnNewCampaignConfirmed, kuConfirmFlags, kuConfirmText);
    return true;
}

void ZT_FrontEnd_SinglePlayer_Campaign::OnNewCampaignConfirmed()
{
    using namespace ZT_FrontEnd_SinglePlayer_Campaign_Local;
    ZT_FrontEnd_SPMenus_Neighbours& rxWorld = CampaignWorld();
    // Has to precede FirstCampaignMission, which reads the active filter; otherwise the campaign
    // could begin with the first level of another grouping.
    ZT_Levels::SetActiveFilterGrouping(kuCampaignMode, 0);
    CampaignProfile().SetCurrentMission(kuCampaignMode, FirstCampaignMission());
    ZT_FrontEnd::SetSelectedLevelHash(0);
    ZT_Player::s_xPlayerProfile.GetItems().SetCampaignLoadoutToSelected();
    // StartGame looks at this block. If the old one stayed, the new campaign would continue from
    // the previous campaign's check point.
    ZT_Game_Core::ClearCheckPointBlock();
    // Saving follows the changes to the mission, the loadout and the check point, so it is done
    // from the new state.
    rxWorld.SaveSlot(kuCampaignProfileSlot);
    if (rxWorld.DoAutosavesExist(kuCampaignMode))
    {
        unsigned int const uOldest = rxWorld.GetOldestAutoSaveSlot();
        if (uOldest != kuNoSaveSlot)
            rxWorld.SaveSlot(uOldest);
    }
    s_bHasSelectedDLCMission = false;
    GoToAndOpenDifficultyMenu(0);
    if (ZT_Settings::GetGameModeRules().SupportsSkinSelection(999))
        rxWorld.SelectCharacterSkin(CampaignSkin());
}

// Opens the difficulty page in one of two ways, depending on whether the confirmation box is still
// open. If the page does not exist, or no box is open and no page has the focus, nothing is opened
// or closed.
void ZT_FrontEnd_SinglePlayer_Campaign::GoToAndOpenDifficultyMenu(unsigned int uBackMenuHash)
{
    ZT_FrontEnd_SPMenus_Neighbours& rxWorld = ZT_FrontEnd_SinglePlayer_Campaign_Local::CampaignWorld();
    bool const bExists = rxWorld.DoesPageExist(kuDifficultyPage);
    // Read before any page is opened or closed, since that can move the focus; the deferred
    // opening below needs the page that had it on entry.
    unsigned int const uFocused = rxWorld.GetFocusedPage();
    if (rxWorld.IsConfirmBoxOpen())
    {
        if (bExists)
        {
            rxWorld.CloseAllMenuPages(false);
            rxWorld.OpenMenuPage(kuDifficultyPage, true, true);
        }
    }
    else if (uFocused != 0 && bExists)
    {
        // Unlike the branch above, the page is opened before the others are closed, and the
        // deferred opening comes after the close.
        rxWorld.OpenMenuPage(kuDifficultyPage, true, true);
        rxWorld.CloseAllMenuPages(false);
        rxWorld.DeferOpeningMenuPage(kuDifficultyPage, uFocused);
    }
    // A hash of 0 leaves the page's back target alone, which is what OnNewCampaignConfirmed asks
    // for.
    if (uBackMenuHash != 0)
        rxWorld.SetBackMenuHash(kuDifficultyPage, uBackMenuHash);
}

void ZT_FrontEnd_SinglePlayer_Campaign::OpenMissionSelect(unsigned int uPage)
{
    using namespace ZT_FrontEnd_SinglePlayer_Campaign_Local;
    ZT_FrontEnd_SPMenus_Neighbours& rxWorld = CampaignWorld();
    // With a campaign under way the box receives the target page and this method closes nothing
    // itself. Without one, the page opens at once.
    if (CampaignProfile().GetCurrentMission(kuCampaignMode) != 0)
    {
        rxWorld.OpenConfirmGoingForward(uPage, kuConfirmFlags, kuConfirmText);
        return;
    }
    rxWorld.CloseAllMenuPages(false);
    rxWorld.OpenMenuPage(uPage, true, true);
}

// The handlers behind the console commands. With bHelp set they skip their work. Those that take
// an argument and print a figure report false for help or a missing argument.
struct ZT_FrontEnd_SinglePlayer_Campaign::Console
{
    static bool OnInit(bool bHelp)
    {
        if (bHelp)
            return true;
        using namespace ZT_FrontEnd_SinglePlayer_Campaign_Local;
        ZT_FrontEnd_SPMenus_Neighbours& rxWorld = CampaignWorld();
        // The console variables point at three of these flags, so each entry into the menu starts
        // them from false.
        s_bHasCompletedGame = s_bHasDLCMissions = s_bHasSelectedDLCMission = s_bCOOPPressedAsClient = false;
        rxWorld.UpdateCanContinueCampaign();
        // StartGame's check point test depends on this mode having been set.
        ZT_Settings::SetGameMode(kuCampaignMode);
        rxWorld.SetIsSavingGame(false);
        rxWorld.SaveMenuOnInit();
        rxWorld.SelectCharacterSkin(CampaignSkin());
        return true;
    }
    static bool OnUpdate(bool bHelp)
    {
        if (bHelp)
            return true;
        ZT_FrontEnd_SPMenus_Neighbours& rxWorld = ZT_FrontEnd_SinglePlayer_Campaign_Local::CampaignWorld();
        rxWorld.SaveMenuOnUpdate();
        rxWorld.UpdateCanContinueCampaign();
        return true;
    }
    static bool OnDeInit(bool bHelp)
    {
        if (bHelp)
            return true;
        ZT_FrontEnd_SPMenus_Neighbours& rxWorld = ZT_FrontEnd_SinglePlayer_Campaign_Local::CampaignWorld();
        // A box left open could still run its OK action after the menu has gone.
        rxWorld.CloseConfirmBox();
        rxWorld.SetActorSkin(kuDefaultSkin);
        return true;
    }
    static bool Nothing(bool) { return true; }
    static bool OnContinuePressed(wchar_t const* wszPage, bool bNoArgument, bool bHelp)
    {
        // The null test has to come before the page name is hashed below.
        if (bHelp || bNoArgument || !wszPage)
            return true;
        if (ZT_FrontEnd_SinglePlayer_Campaign_Local::CampaignProfile().GetCurrentMission(kuCampaignMode) != 0)
            ZT_FrontEnd_SinglePlayer_Campaign_Local::CampaignWorld().OpenLoadingCampaignBox(Tolva_GetHashID(wszPage));
        return true;
    }
    static bool DoContinueGame(bool bHelp)
    {
        if (!bHelp)
            StartGame();
        return true;
    }
    // Only copies the profile's current mission into the selected level; no game is started here.
    static bool OnNonMidLevelSaveContinue(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd::SetSelectedLevelHash(ZT_FrontEnd_SinglePlayer_Campaign_Local::CampaignProfile().GetCurrentMission(kuCampaignMode));
        return true;
    }
    // Passes NewGame's answer on, so this command reports false when the mission files are
    // missing.
    static bool OnNewGamePressed(bool bHelp) { return bHelp ? true : NewGame(); }
    static bool OnMissionSelectPressed(bool bHelp)
    {
        if (!bHelp)
            OpenMissionSelect(kuMissionSelectPage);
        return true;
    }
    static bool OnDLCMissionSelectPressed(bool bHelp)
    {
        if (!bHelp)
            OpenMissionSelect(kuDLCMissionSelectPage);
        return true;
    }
    static bool PopulateCollectiblesFound(unsigned int, bool bNoArgument, bool bHelp)
    {
        if (bNoArgument || bHelp)
            return false;
        Tolva_CommandConsole::Printf("%d/%d", 0, 0);
        return true;
    }
    static bool PopulatePlayedTime(unsigned int, bool bNoArgument, bool bHelp)
    {
        if (bNoArgument || bHelp)
            return false;
        int iSeconds = ZT_FrontEnd_SinglePlayer_Campaign_Local::CampaignWorld().GetStatisticTotal(kuPlayTimeStatistic);
        // A negative total would put minus signs into the fields, so it is shown as zero time.
        if (iSeconds < 0)
            iSeconds = 0;
        // 3725 seconds give 1 hour, 125 / 60 = 2 minutes and 5 seconds, printed as "01:02:05".
        // Hours are not wrapped at a day: 360000 seconds print as "100:00:00".
        Tolva_CommandConsole::Printf("%02d:%02d:%02d", iSeconds / 3600, (iSeconds % 3600) / 60, iSeconds % 60);
        return true;
    }
    // Succeeds without output when given an argument; both map list commands use it.
    static bool PrintNothing(unsigned int, bool bNoArgument, bool bHelp) { return !(bNoArgument || bHelp); }
    static bool PopulateCompletionPercent(unsigned int, bool bNoArgument, bool bHelp)
    {
        if (bNoArgument || bHelp)
            return false;
        Tolva_CommandConsole::Printf("%d%%", ZT_FrontEnd_SinglePlayer_Campaign_Local::CampaignWorld().GetStatisticTotal(kuCompletionStatistic));
        return true;
    }
    static bool IsNewCampaign(bool bHelp)
    {
        // The answer is the printed "1" or "0". The handler's own result is true in either case,
        // and for help too.
        if (!ZT_FrontEnd_SinglePlayer_Campaign_Local::CampaignHelp(bHelp, "This function returns if there is anything new campaign levels/missions."))
            Tolva_CommandConsole::Printf("%s", ZT_Player::s_xPlayerProfile.GetPlayerProgress().IsAnyLevelNew(kuCampaignMode) ? "1" : "0");
        return true;
    }
    static bool IsNewSurvival(bool bHelp)
    {
        if (!ZT_FrontEnd_SinglePlayer_Campaign_Local::CampaignHelp(bHelp, "This function returns if there is anything new survival levels/missions."))
            Tolva_CommandConsole::Printf("%s", ZT_Player::s_xPlayerProfile.GetPlayerProgress().IsAnyLevelNew(kuSurvivalMode) ? "1" : "0");
        return true;
    }
    static bool PopulateProfileDifficulty(bool bHelp)
    {
        if (ZT_FrontEnd_SinglePlayer_Campaign_Local::CampaignHelp(bHelp, "This function populates the difficulty saved in profile"))
            return true;
        unsigned int const uText =
            ZT_Settings::GetDifficultyNameLocalisedTextHash(ZT_Player::s_xPlayerProfile.GetDifficulty().GetActualSelectedDifficulty());
        // A difficulty name without a valid text prints nothing, and the command still succeeds.
        if (Tolva_HashedLocalisedText::IsValidString(ZT_FrontEnd_SinglePlayer_Campaign_Local::kuCampaignMenuPage, uText))
            Tolva_CommandConsole::Printf(L"%ls", Tolva_HashedLocalisedText::GetString(ZT_FrontEnd_SinglePlayer_Campaign_Local::kuCampaignMenuPage, uText));
        return true;
    }
};

void ZT_FrontEnd_SinglePlayer_Campaign::AddCommands()
{
    using C = Console;
    Tolva_CommandConsole::AddCmd(L"Frontend.SinglePlayer.Campaign.OnInit", &C::OnInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.SinglePlayer.Campaign.OnUpdate", &C::OnUpdate);
    Tolva_CommandConsole::AddCmd(L"Frontend.SinglePlayer.Campaign.OnDeInit", &C::OnDeInit);
    // Bound to a handler that does nothing, so the command exists and succeeds.
    Tolva_CommandConsole::AddCmd(L"Frontend.SinglePlayer.Campaign.OnBack", &C::Nothing);
    Tolva_CommandConsole::AddCmd(L"Frontend.SinglePlayer.Campaign.OnContinuePressed", &C::OnContinuePressed);
    Tolva_CommandConsole::AddCmd(L"Frontend.SinglePlayer.Campaign.DoContinueGame", &C::DoContinueGame);
    Tolva_CommandConsole::AddCmd(L"Frontend.SinglePlayer.Campaign.OnNonMidLevelSaveContinue", &C::OnNonMidLevelSaveContinue);
    Tolva_CommandConsole::AddCmd(L"Frontend.SinglePlayer.Campaign.OnNewGamePressed", &C::OnNewGamePressed);
    Tolva_CommandConsole::AddCmd(L"Frontend.SinglePlayer.Campaign.OnMissionSelectPressed", &C::OnMissionSelectPressed);
    Tolva_CommandConsole::AddCmd(L"Frontend.SinglePlayer.Campaign.OnDLCMissionSelectPressed", &C::OnDLCMissionSelectPressed);
    Tolva_CommandConsole::AddCmd(L"Frontend.SinglePlayer.Campaign.PopulateCollectiblesFound", &C::PopulateCollectiblesFound);
    Tolva_CommandConsole::AddCmd(L"Frontend.SinglePlayer.Campaign.PopulatePlayedTime", &C::PopulatePlayedTime);
    Tolva_CommandConsole::AddCmd(L"Frontend.SinglePlayer.Campaign.PopulateMapList", &C::PrintNothing);
    Tolva_CommandConsole::AddCmd(L"Frontend.SinglePlayer.Campaign.PopulateFullMapList", &C::PrintNothing);
    Tolva_CommandConsole::AddCmd(L"Frontend.SinglePlayer.Campaign.PopulateCompletionPercent", &C::PopulateCompletionPercent);
    Tolva_CommandConsole::AddCmd(L"Frontend.SinglePlayer.IsNew.Campaign", &C::IsNewCampaign);
    Tolva_CommandConsole::AddCmd(L"Frontend.SinglePlayer.IsNew.Survival", &C::IsNewSurvival);
    Tolva_CommandConsole::AddCmd(L"Frontend.SinglePlayer.Populate_ProfileDifficulty", &C::PopulateProfileDifficulty);
}

// The console gets the addresses of the static flags, so it sees later changes without registering
// again. s_bCOOPPressedAsClient is not exposed here.
void ZT_FrontEnd_SinglePlayer_Campaign::AddVariables()
{
    Tolva_CommandConsole::AddVar(L"Frontend.SinglePlayer.Campaign.IsLastMissionCompleted", &s_bHasCompletedGame);
    Tolva_CommandConsole::AddVar(L"Frontend.SinglePlayer.Campaign.HasDLCMissions", &s_bHasDLCMissions);
    Tolva_CommandConsole::AddVar(L"Frontend.SinglePlayer.Campaign.HasSelectedDLCMission", &s_bHasSelectedDLCMission);
}

// Clears the same four flags as the OnInit command but leaves the profile, the game mode and the
// pages alone.
void ZT_FrontEnd_SinglePlayer_Campaign::Test_Reset()
{
    s_bHasCompletedGame = false;
    s_bHasDLCMissions = false;
    s_bHasSelectedDLCMission = false;
    s_bCOOPPressedAsClient = false;
}
