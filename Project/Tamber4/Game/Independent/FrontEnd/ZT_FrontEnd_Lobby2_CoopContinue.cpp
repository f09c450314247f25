// The lobby page's co-op continue choice: the toggle, the page's refresh
// from the saved campaign (mission, difficulty, level grouping, map row) and
// the continue button, which loads the campaign's checkpoint or starts the
// lobby's game.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby_Create.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_MainPages.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_MissionSelect.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServerSettings.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_Slot.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_VarRepository.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <vector>

namespace ZT_FrontEnd_Lobby2_CoopContinue_Local
{
namespace
{
// Switches the co-op lobby between the host's own choice and the saved campaign. A toggle flips
// the continuing flag and runs one shared refresh, which settles mission and difficulty from the
// profile, the continue slot or the cached pair, then pushes them to the settings, the level
// grouping, the map row and the lobby's map request. The continue button decides between loading
// the slot and starting the lobby's game. The cached mission and difficulty are shared with the
// page's Initialise, which fills them first, so it has to run before the toggle can fall back on
// them.
constexpr unsigned int kuCoopStandardGrouping = 0;
constexpr unsigned int kuCoopDownloadableGrouping = 2;
constexpr unsigned int kuCoopLoadingBoxFlags = 128;
constexpr unsigned int kuCoopLoadingBoxPriority = 1;
// SetVariableMaximum looks the variable up by this name and does nothing when it finds none, so a
// mismatch would leave the old maximum in place without an error.
constexpr wchar_t const* kwszCoopMapIndexVariable = L"Frontend.Coop.MapIndex";

ZT_FrontEnd_Lobby2_Neighbours& CoopContinueWorld() { return ZT_FrontEnd_Lobby2_Neighbours::Get(); }

// Returns the row of the first match. A mission that is not in the list gives 0, the same as the
// first row, so the result does not tell whether it was found.
int CoopContinueLevelPosition(std::vector<unsigned int> const& rxLevels, unsigned int uMission)
{
    for (unsigned int u = 0; u < rxLevels.size(); ++u)
        if (rxLevels[u] == uMission)
            return static_cast<int>(u);
    return 0;
}
} // namespace
} // namespace ZT_FrontEnd_Lobby2_CoopContinue_Local

unsigned int ZT_FrontEnd_Lobby2_Neighbours::GetCoopCampaignMission() const
{
    return ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().GetCurrentMission(ZT_FrontEnd_Lobby2::kuCoopCampaignMode);
}
unsigned int ZT_FrontEnd_Lobby2_Neighbours::GetStoredCampaignDifficulty() const
{
    return ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().GetCampaignDifficulty();
}
// Both outputs are written only when a slot exists; on false they keep the caller's values.
bool ZT_FrontEnd_Lobby2_Neighbours::GetCoopContinueSlot(unsigned int& ruMission, unsigned int& ruDifficulty) const
{
    ZT_SaveGame_CheckpointSlot const* const pxSlot = ZT_SaveGame::GetContinueSlot(ZT_FrontEnd_Lobby2::kuCoopCampaignMode);
    if (!pxSlot)
        return false;
    ruMission = pxSlot->GetInfo().m_uMissionHash;
    ruDifficulty = pxSlot->GetInfo().m_uDifficulty;
    return true;
}
bool ZT_FrontEnd_Lobby2_Neighbours::IsMissionDownloaded(unsigned int uMission) const
{
    return ZT_Core::AreBlocksDownloaded(ZT_Levels_BP_Wrapper(uMission).GetMissionFile());
}
bool ZT_FrontEnd_Lobby2_Neighbours::IsMissionDownloadableContent(unsigned int uMission) const { return ZT_Levels_BP_Wrapper(uMission).GetIsDLC(); }
// Overwrites the profile's campaign loadout with the one stored in the slot. Without a slot the
// profile's loadout stays as it is.
void ZT_FrontEnd_Lobby2_Neighbours::TakeContinueSlotLoadout()
{
    if (ZT_SaveGame_CheckpointSlot const* const pxSlot = ZT_SaveGame::GetContinueSlot(ZT_FrontEnd_Lobby2::kuCoopCampaignMode))
        ZT_Player::s_xPlayerProfile.GetItems().GetCampaignLoadout() = pxSlot->GetInfo().m_xLoadout;
}
void ZT_FrontEnd_Lobby2_Neighbours::ClearCheckpointBlock() { ZT_Game_Core::ClearCheckPointBlock(); }
void ZT_FrontEnd_Lobby2_Neighbours::SetCoopGrouping(unsigned int uGrouping)
{
    ZT_Levels::SetActiveFilterGrouping(ZT_FrontEnd_Lobby2::kuCoopCampaignMode, uGrouping);
}
// The difficulty lives in two places, the game's settings and the server settings' working copy,
// and both are written here so that they agree. The working copy is read, changed and handed back
// whole, which keeps its other fields.
void ZT_FrontEnd_Lobby2_Neighbours::ApplyDifficulty(unsigned int uDifficulty)
{
    ZT_Settings::s_xGame.SetDifficulty(uDifficulty);
    ZT_Game_Settings xWorking = ZT_FrontEnd_ServerSettings::GetWorkingCopy();
    xWorking.SetDifficulty(uDifficulty);
    ZT_FrontEnd_ServerSettings::SetGameSettings(xWorking);
}
void ZT_FrontEnd_Lobby2_Neighbours::RequestMission(unsigned int uMission)
{
    ZT_Settings::SetLevelName(ZT_Levels_BP_Wrapper(uMission).GetMissionFile());
    ZT_Lobby_System::RequestMap(uMission);
}
// The type is checked before the maximum is written through its int member; a variable of another
// type is left alone.
void ZT_FrontEnd_Lobby2_Neighbours::SetVariableMaximum(wchar_t const* wszName, int iMaximum)
{
    Tolva_CommandConsole_VarRepository::Var* const pxVar = Tolva_CommandConsole_VarRepository::Find(wszName);
    if (pxVar && pxVar->GetType() == Tolva_CommandConsole_VarRepository::Var::eTYPE_INT)
        pxVar->m_xData.m_xMaximum.i = iMaximum;
}
// The slot is made the manual load slot before it is loaded, and the external update is requested
// last. Returns false, with nothing changed, when there is no slot.
bool ZT_FrontEnd_Lobby2_Neighbours::LoadCoopContinueSlot()
{
    ZT_SaveGame_CheckpointSlot const* const pxSlot = ZT_SaveGame::GetContinueSlot(ZT_FrontEnd_Lobby2::kuCoopCampaignMode);
    if (!pxSlot)
        return false;
    ZT_SaveGame::SetManualLoadSlot(pxSlot->GetID());
    ZT_SaveGame::LoadSlot(pxSlot->GetID());
    ZT_SaveGame::SetRequiresExternalUpdate(true);
    return true;
}
void ZT_FrontEnd_Lobby2_Neighbours::StartLobbyGame() { Tolva_Lobby_System::StartGame(); }

void ZT_FrontEnd_Lobby2_Neighbours::OpenMenuMessageBox(unsigned int uText, unsigned int uFlags, unsigned int uPriority)
{
    Tolva_GUIMenu_MessageBox::OpenGenericBox(uFlags, static_cast<int>(uPriority), uText, 0, nullptr, 0);
}

// The create page's calls are passed on to the lobby page, so both pages share one grouping setter
// and one refresh.
void ZT_FrontEnd_Lobby_Create_Neighbours::SetCoopGrouping(unsigned int uGrouping) { ZT_FrontEnd_Lobby2_Neighbours::Get().SetCoopGrouping(uGrouping); }
void ZT_FrontEnd_Lobby_Create_Neighbours::UpdatePostToggleCoopContinue(unsigned int uMission, unsigned int uDifficulty)
{
    ZT_FrontEnd_Lobby2::UpdatePostToggleCoopContinue(uMission, uDifficulty);
}

void ZT_FrontEnd_Lobby2::ToggleCoopContinueCampaign()
{
    ZT_FrontEnd_Lobby2_Neighbours const& rxWorld = ZT_FrontEnd_Lobby2_CoopContinue_Local::CoopContinueWorld();
    bool const bContinuing = !ZT_FrontEnd_MissionSelect::IsContinuingCampaignInCoop();
    ZT_FrontEnd_MissionSelect::SetContinuingCampaignInCoop(bContinuing);
    unsigned int uDifficulty = s_uCachedDifficultyHash;
    // Switching on saves the current map and difficulty before the refresh replaces them.
    // Switching off skips this, so the pair saved earlier is what gets restored.
    if (bContinuing)
    {
        s_uCachedMissionHash = rxWorld.GetCurrentMapHash();
        s_uCachedDifficultyHash = rxWorld.GetCurrentDifficulty();
        uDifficulty = s_uCachedDifficultyHash;
    }
    UpdatePostToggleCoopContinue(s_uCachedMissionHash, uDifficulty);
}

void ZT_FrontEnd_Lobby2::UpdatePostToggleCoopContinue(unsigned int uMission, unsigned int uDifficulty)
{
    using namespace ZT_FrontEnd_Lobby2_CoopContinue_Local;
    ZT_FrontEnd_Lobby2_Neighbours& rxWorld = CoopContinueWorld();
    // While continuing, the arguments are ignored: the profile's campaign mission and difficulty
    // take their place.
    if (ZT_FrontEnd_MissionSelect::IsContinuingCampaignInCoop())
    {
        uMission = rxWorld.GetCoopCampaignMission();
        uDifficulty = rxWorld.GetStoredCampaignDifficulty();
    }
    unsigned int uSlotMission = 0;
    unsigned int uSlotDifficulty = 0;
    // No mission falls back to the cached one and skips the slot. Otherwise the slot counts only
    // if the mission's data is downloaded.
    if (uMission == 0)
        uMission = s_uCachedMissionHash;
    else if (rxWorld.IsMissionDownloaded(uMission) && rxWorld.GetCoopContinueSlot(uSlotMission, uSlotDifficulty))
    {
        // A slot for this very mission brings its own difficulty and loadout. A slot for another
        // mission must not feed its checkpoint into this one, so the checkpoint block is cleared.
        if (uSlotMission == uMission)
        {
            uDifficulty = uSlotDifficulty;
            rxWorld.TakeContinueSlotLoadout();
        }
        else
            rxWorld.ClearCheckpointBlock();
    }
    // The menu keeps a row index, not a hash, so the hash is converted; a zero hash uses the
    // cached difficulty instead.
    ZT_FrontEnd_Coop::s_iDifficultyIndex = static_cast<int>(ZT_Settings::GetDifficultyIndexFromBPHash(uDifficulty ? uDifficulty : s_uCachedDifficultyHash));
    bool const bDownloadable = uMission != 0 && rxWorld.IsMissionDownloadableContent(uMission);
    // The grouping is set before the levels are fetched, so the row below is looked up in the list
    // that belongs to the mission's grouping.
    rxWorld.SetCoopGrouping(bDownloadable ? kuCoopDownloadableGrouping : kuCoopStandardGrouping);
    ZT_FrontEnd_MissionSelect::s_bSelectDLCGrouping = bDownloadable;
    std::vector<unsigned int> const xLevels = rxWorld.GetFilterLevels(kuCoopCampaignMode);
    ZT_FrontEnd_Coop::s_iMapIndex = CoopContinueLevelPosition(xLevels, uMission);
    rxWorld.ApplyDifficulty(uDifficulty);
    if (uMission != 0)
        rxWorld.RequestMission(uMission);
    // The last valid row is the bound: 5 levels give 4. An empty list gives -1.
    int const iBound = static_cast<int>(xLevels.size()) - 1;
    rxWorld.SetVariableMaximum(kwszCoopMapIndexVariable, iBound);
    int& riMap = ZT_FrontEnd_Coop::s_iMapIndex;
    // The upper clamp comes first so that the lower one wins. With an empty list the row 0 becomes
    // -1 here and 0 again on the next line, so the index never stays negative.
    riMap = riMap > iBound ? iBound : riMap;
    riMap = riMap < 0 ? 0 : riMap;
}

// Loads the checkpoint only in co-op campaign mode, with a slot present, and when the campaign's
// mission is unset or is the slot's. In every other case the lobby's game starts as it is set up.
void ZT_FrontEnd_Lobby2::ContinueCoopCampaign()
{
    using namespace ZT_FrontEnd_Lobby2_CoopContinue_Local;
    ZT_FrontEnd_Lobby2_Neighbours& rxWorld = CoopContinueWorld();
    unsigned int uSlotMission = 0;
    unsigned int uSlotDifficulty = 0;
    if (rxWorld.GetGameMode() == kuCoopCampaignMode && rxWorld.GetCoopContinueSlot(uSlotMission, uSlotDifficulty))
    {
        unsigned int const uCurrent = rxWorld.GetCoopCampaignMission();
        // For example, a profile on mission A with a slot for mission B starts the lobby's game,
        // while a profile with mission 0 takes the slot whatever its mission.
        if (uCurrent == 0 || uCurrent == uSlotMission)
        {
            // The box is opened ahead of the load so that the loading text is requested before the
            // work begins. The slot was found just above, so the load's result is not tested.
            rxWorld.OpenMenuMessageBox(kuLoadingCampaignText, kuCoopLoadingBoxFlags, kuCoopLoadingBoxPriority);
            rxWorld.LoadCoopContinueSlot();
            return;
        }
    }
    rxWorld.StartLobbyGame();
}

// Console wrappers nested in the class. A help request must not change any state, so it skips the
// action.
struct ZT_FrontEnd_Lobby2::CoopContinueConsole
{
    static bool Toggle(bool bHelp)
    {
        if (!bHelp)
            ToggleCoopContinueCampaign();
        return true;
    }
    static bool Continue(bool bHelp)
    {
        if (bHelp)
            Tolva_CommandConsole::Printf("%s", "Loads the most recent checkpoint save and starts a co-op game.");
        else
            ContinueCoopCampaign();
        return true;
    }
};

void ZT_FrontEnd_Lobby2::AddCoopContinueCmds()
{
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.ToggleCoopContinueCampaign", &CoopContinueConsole::Toggle);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.ContinueCoopCampaign", &CoopContinueConsole::Continue);
}
