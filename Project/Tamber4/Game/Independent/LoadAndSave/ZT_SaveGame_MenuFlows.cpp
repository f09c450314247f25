// What the save and load pages start: saving over a row, deleting it,
// loading a chosen checkpoint (in the front end or in game, alone or as a
// lobby's host), the campaign's continue slot and the full profile reset.
#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Options.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_Slot.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_System.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <cstring>
#include <strings.h>

namespace ZT_SaveGame_MenuFlows_Local
{
namespace
{
constexpr unsigned int kuTextConfirmOverwrite = 0x5D6FCCD8u;
constexpr unsigned int kuTextConfirmDelete = 0x997D5E2Bu;
constexpr unsigned int kuTextConfirmLoad = 0xB39711DDu;
constexpr unsigned int kuTextConfirmReset = 0xE5D789E4u;
constexpr unsigned int kuTextLevelUnavailable = 0x66A52899u;
constexpr unsigned int kuTextLoading = 0xCB61226Du;
constexpr unsigned int kuCampaign = 16;

// Stands in while no other object is installed, so callers can use the result of Get without a
// null test.
ZT_SaveGame_Neighbours g_xNone;
ZT_SaveGame_Neighbours* g_pxNeighbours = nullptr;

ZT_SaveGame_Neighbours& Neighbours() { return ZT_SaveGame_Neighbours::Get(); }

// Works the slot out from the selection at each call. The prompts' callbacks therefore act on the
// row selected when the player confirms, not on a slot remembered from when the prompt opened.
unsigned int SelectedSlot() { return ZT_SaveGame::GetSlotFromIndex(ZT_SaveGame::GetSelectedIndex()); }

bool IsInGame() { return ZT_Core::GetGameState() == ZT_Core::GetInGameState(); }

// The summary names the running level and the entity data loaded now.
bool IsRunningCheckpoint(SaveSlotInfo const& rxInfo)
{
    return rxInfo.m_uMissionHash == ZT_Settings::GetBaseMissionHashID() &&
           strcasecmp(rxInfo.m_acEntityDataFileName, ZT_Game::GetLoadedEntityDataFileName()) == 0;
}

// The prompts take plain functions without arguments, so these wrappers pass the answer on. The
// result of SaveSelectedGame is dropped here, so a refused save is not reported.
void ConfirmSave() { ZT_SaveGame::SaveSelectedGame(); }
void ConfirmDelete() { ZT_SaveGame::DeleteSelectedGame(); }
void ConfirmLoad() { ZT_SaveGame::LoadSelectedGame(); }
void ConfirmReset() { ZT_SaveGame::ResetProfileFull(); }

// Single player hands over to the campaign start. For a lobby, the continue flag, the clients'
// message and the difficulty are all sent before the map request and the start, so that they are
// in place when the game begins. With an empty checkpoint block the map still starts, but not as a
// continued game.
void ApplyInFrontEnd(SaveSlotInfo const& rxInfo)
{
    if (ZT_Settings::s_bIsSinglePlayer)
    {
        Neighbours().StartCampaign();
        return;
    }
    if (!Neighbours().CanLobbyStartGame())
        return;
    bool const bContinue = !ZT_Game_Core::IsEmptyCheckPointBlock();
    ZT_Game::SetContinueFromCheckPoint(bContinue);
    if (ZT_Settings::Neighbours().HasLobby() && bContinue)
    {
        ZT_SaveGame::SendContinueFromCheckpointMessage(rxInfo.m_acEntityDataFileName);
        Neighbours().RequestLobbyDifficulty(rxInfo.m_uDifficulty);
    }
    ZT_Settings::Neighbours().RequestMap(rxInfo.m_uMissionHash);
    Neighbours().StartLobbyGame();
}

void ApplyInGame(SaveSlotInfo const& rxInfo)
{
    bool const bLobby = ZT_Settings::Neighbours().HasLobby();
    if (bLobby)
        Neighbours().RequestLobbyDifficulty(rxInfo.m_uDifficulty);
    // The running level can take the checkpoint without a level change. Any other needs a restart,
    // and a lobby's clients must then be told which entity data to continue with before the start
    // is requested.
    if (IsRunningCheckpoint(rxInfo))
    {
        ZT_Game_Core::RequestCheckPointLoad();
        return;
    }
    if (bLobby)
        ZT_SaveGame::SendContinueFromCheckpointMessage(rxInfo.m_acEntityDataFileName);
    ZT_Game::RequestStartCheckpointGame(true, true);
}
}  // namespace
}  // namespace ZT_SaveGame_MenuFlows_Local

using namespace ZT_SaveGame_MenuFlows_Local;

// Set stores the pointer without taking ownership, so the object has to outlive its use here.
// Setting null goes back to the fallback object.
ZT_SaveGame_Neighbours& ZT_SaveGame_Neighbours::Get() { return g_pxNeighbours ? *g_pxNeighbours : g_xNone; }
void ZT_SaveGame_Neighbours::Set(ZT_SaveGame_Neighbours* pxNeighbours) { g_pxNeighbours = pxNeighbours; }

void ZT_SaveGame_Neighbours::FocusListBoxRow(int iRow)
{
    constexpr unsigned int kuSavePage = 0xDBC39195u, kuSaveList = 0x290EDFACu;
    int const iPage = Tolva_GUIMenu_System::FindExistingMenuPage(kuSavePage);
    Tolva_GUIMenu_Menu_Page* pxPage = iPage >= 0 ? Tolva_GUIMenu_System::GetMenuPageByIndex(static_cast<unsigned int>(iPage)) : nullptr;
    if (!pxPage || iRow < 0)
        return;
    Tolva_GUIMenu_Root* pxObject = pxPage->FindContainerItemByLocalNameHash(kuSaveList, true);
    // The cast below is unchecked, so the type must be tested first. Carousel lists are accepted
    // as well and handled through the list box class.
    if (!pxObject || (pxObject->GetType() != Tolva_GUIMenu_Widget_ListBox::kuType &&
                      pxObject->GetType() != Tolva_GUIMenu_Root::kuTypeCarouselListBox))
        return;
    auto* pxList = static_cast<Tolva_GUIMenu_Widget_ListBox*>(pxObject);
    pxList->SetSelectedIndexAndFocus(static_cast<unsigned int>(iRow));
    pxPage->SelectWidget(pxList->GetID());
}

bool ZT_SaveGame_Neighbours::UsesLinkedNavigation() const { return Tolva_GUIMenu_System::IsUsingNavLinkNavigation(); }

void ZT_SaveGame_Neighbours::PopulateImageFromBlueprint(unsigned int uType, unsigned int uBlueprint, unsigned int uIcon)
{
    Shared_GUIMenu_Utils::PopulateIconFromBlueprint(uType, uBlueprint, uIcon);
}

void ZT_SaveGame_Neighbours::PopulateImageFromTexture(int iTexture)
{
    Tolva_GUIMenu_Element_Image::ImagePopulationCallback(Tolva_GUIMenu_ImageDesc(iTexture));
}

void ZT_SaveGame_Neighbours::SendLobbyMessage(unsigned int uMessage, char const* pcData, unsigned int uSize)
{
    Tolva_Lobby_System::SendProjectMessageToAll(static_cast<unsigned short>(uMessage), pcData, uSize);
}

// ---- saving and deleting ----

void ZT_SaveGame::OnSavePressed()
{
    unsigned int const uSlot = SelectedSlot();
    if (uSlot == kuNoSlot)
        return;
    ZT_SaveGame_CheckpointSlot const* pxSlot = FindCheckpointSlot(uSlot);
    // Asks only when a summary with a mission would be lost. Storage that holds data without such
    // a summary is overwritten straight away.
    if (ZT_SaveGame::StorageHoldsData(uSlot) && pxSlot && pxSlot->GetInfo().m_uMissionHash != 0)
        Neighbours().OpenConfirmationPrompt(kuTextConfirmOverwrite, &ConfirmSave);
    else
        SaveSelectedGame();
}

void ZT_SaveGame::DeleteSelectedGame() { DeleteSlot(SelectedSlot()); }

// ---- loading ----

bool ZT_SaveGame::OnLoadPressed()
{
    // One load at a time: the slot stays set from LoadSelectedGame until UpdateLoad has applied it
    // or the page closes, and further presses are refused until then.
    if (s_uManualLoadSlot != kuNoSlot)
        return false;
    unsigned int const uSlot = SelectedSlot();
    ZT_SaveGame_CheckpointSlot const* pxSlot = FindCheckpointSlot(uSlot);
    if (uSlot == kuNoSlot || !ZT_SaveGame::StorageHoldsData(uSlot) || !pxSlot || pxSlot->GetError() != ZT_LOADSAVE_ERROR_NONE)
        return true;
    unsigned int const uMission = pxSlot->GetInfo().m_uMissionHash;
    // The level that is already running skips both availability checks. Any other must have a
    // visible name and its blocks downloaded, or the player gets a message instead of the load
    // prompt.
    if (uMission == 0 || uMission != ZT_Settings::GetBaseMissionHashID())
    {
        if (!ZT_SaveGame::LevelHasVisibleName(uMission) && uMission != 0)
        {
            Neighbours().OpenMessageBox(kuTextLevelUnavailable, 1, 3);
            return true;
        }
        if (!ZT_Core::AreBlocksDownloaded(ZT_Levels_BP_Wrapper(uMission).GetMissionFile()))
        {
            Neighbours().OpenLevelFilesNotAvailableBox();
            return true;
        }
    }
    Neighbours().OpenConfirmationPrompt(kuTextConfirmLoad, &ConfirmLoad);
    return true;
}

void ZT_SaveGame::LoadSelectedGame()
{
    unsigned int const uSlot = SelectedSlot();
    ZT_SaveGame_CheckpointSlot const* pxSlot = FindCheckpointSlot(uSlot);
    if (!pxSlot)
        return;
    // Only the checkpoint being played can go straight in; any other is
    // read for its summary and started through the level's load.
    if (IsInGame() && IsRunningCheckpoint(pxSlot->GetInfo()))
        LoadSlot(uSlot);
    else
        ParseSlot(uSlot);
    // This begins the wait. Nothing is applied here: UpdateLoad polls this slot each frame and
    // closes the loading box when the read is done.
    s_uManualLoadSlot = uSlot;
    Neighbours().OpenMessageBox(kuTextLoading, 128, 1);
}

// Applies the chosen slot once no checkpoint load is queued or active, the system's state is 0 and
// its queue is empty. A failed read needs no branch of its own, because ApplyManuallyLoadedBlock
// checks the slot again; the box closes and the slot is cleared either way.
void ZT_SaveGame::UpdateLoad()
{
    if (s_uManualLoadSlot == kuNoSlot ||
        ZT_SaveGame_System::IsOperationOfTypeQueuedOrActive(ZT_LOADSAVE_TYPE_CHECKPOINT, ZT_LOADSAVE_OP_LOAD) ||
        ZT_SaveGame_System::GetState() != 0 || ZT_SaveGame_System::GetNumQueuedTasks() != 0)
        return;
    ApplyManuallyLoadedBlock(s_uManualLoadSlot);
    Neighbours().CloseAllMessageBoxes();
    s_uManualLoadSlot = kuNoSlot;
    s_bRequiresExternalUpdate = false;
}

// Puts the loaded summary's mission and difficulty into the settings first, since the start paths
// at the end build on them. A slot without data or a mission changes nothing. Outside the front
// end and the game, the settings change but no start is requested.
void ZT_SaveGame::ApplyManuallyLoadedBlock(unsigned int uSlotID)
{
    ZT_SaveGame_CheckpointSlot const* pxSlot = FindCheckpointSlot(uSlotID);
    if (uSlotID == kuNoSlot || !ZT_SaveGame::StorageHoldsData(uSlotID) || !pxSlot || pxSlot->GetInfo().m_uMissionHash == 0)
        return;
    SaveSlotInfo const& rxInfo = pxSlot->GetInfo();
    Neighbours().SetCurrentMission(GetGameModeForSlot(uSlotID), rxInfo.m_uMissionHash);
    // Zero means that the save recorded no lowest difficulty, so the currently selected one is
    // used.
    ZT_Settings::s_uLowestSessionDifficulty = rxInfo.m_uLowestSessionDifficulty
                                                  ? rxInfo.m_uLowestSessionDifficulty
                                                  : ZT_Settings::GetDifficulty().GetActualSelectedDifficulty();
    if (!ZT_Settings::s_bIsSinglePlayer)
    {
        Neighbours().SetLobbyPreviousMap(rxInfo.m_uMissionHash);
        ZT_Settings::Neighbours().UpdateLobbyAttributes();
    }
    if (ZT_Core::IsFrontEndStateCurrent())
        ApplyInFrontEnd(rxInfo);
    else if (IsInGame())
        ApplyInGame(rxInfo);
}

// Tells the lobby which entity data to continue with, sending only the part after the last dot:
// "data.level2" goes out as "level2". Members other than the host send nothing.
void ZT_SaveGame::SendContinueFromCheckpointMessage(char const* szFileName)
{
    if (!ZT_Settings::Neighbours().IsLobbyHost())
        return;
    // The zeroed buffer keeps its terminator because at most kuContinueMessageSize - 1 characters
    // are copied. A name that is null or has no dot still sends a message, an empty one of the
    // same fixed size.
    char acMessage[kuContinueMessageSize] = {};
    char const* szDot = szFileName ? std::strrchr(szFileName, '.') : nullptr;
    if (szDot)
        std::strncpy(acMessage, szDot + 1, kuContinueMessageSize - 1);
    Neighbours().SendLobbyMessage(kuContinueMessage, acMessage, kuContinueMessageSize);
}

// ---- the campaign's continue slot ----

void ZT_SaveGame::UpdateCanContinueCampaign()
{
    s_bCanContinueCampaign =
        !Neighbours().AreDownloadedFilesUpdating() && ZT_SaveGame::LevelHasVisibleName(Neighbours().GetCurrentMission(kuCampaign));
}

// The continue slot counts only if it was saved in the campaign's current mission; one left from
// another mission is rejected.
bool ZT_SaveGame::IsContinueSlotValid()
{
    ZT_SaveGame_CheckpointSlot const* pxSlot = GetContinueSlot(kuCampaign);
    return pxSlot && pxSlot->GetInfo().m_uMissionHash == Neighbours().GetCurrentMission(kuCampaign);
}

// ---- the reset ----

void ZT_SaveGame::ResetProfileFull()
{
    ZT_SaveGame_System::Reset();
    Shared_StatTracker::ClearAllStatistics();
    ZT_StatTracker::Shutdown();
    ZT_StatTracker::Initialise();
    // The profile's defaults take in the game, audio, display and control options.
    ZT_Player::s_xPlayerProfile.SetLocalToDefaults(ZT_PlayerProfile::SECTION_ALL);
    ZT_Player::s_xPlayerProfile.ApplySettings();
    ZT_FrontEnd_Options::ResetAllToDefaults();
    ZT_SaveGame_System::ResetProfileStreamToDefaults();
    SaveSlot(0);
    InvalidateCheckpointSaves();
    Neighbours().RequestInitialSetupScreen();
}

// ---- the prompts ----

void ZT_SaveGame::OnDeletePressed()
{
    // Tests the storage alone, not the summary, so a save that is corrupt or whose level is
    // unavailable can still be deleted.
    if (StorageHoldsData(SelectedSlot()))
        Neighbours().OpenConfirmationPrompt(kuTextConfirmDelete, &ConfirmDelete);
}

void ZT_SaveGame::OnResetProfilePressed() { Neighbours().OpenConfirmationPrompt(kuTextConfirmReset, &ConfirmReset); }
