/*
 * Answers the menu pages' requests by passing them to the static functions of the menu, message
 * box, save, statistics, input and lobby systems. Pages reach it through Get, which picks the
 * installed object or a built-in default, so a subclass can override single answers without the
 * pages changing. Most methods are plain forwards. The others look a page up by hash before using
 * it, convert a value, or check that a system is up before calling it.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus_Neighbours.h"

#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServerSettings.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_CharacterSelect.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_MainPages.h"
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBoxes.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_Menu.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"

#include <cmath>
#include <cstring>

namespace ZT_FrontEnd_SPMenus_Neighbours_Local
{
namespace
{
// Not owned; null means that the default object answers.
ZT_FrontEnd_SPMenus_Neighbours* g_pxSPMenusNeighbours = nullptr;
} // namespace
} // namespace ZT_FrontEnd_SPMenus_Neighbours_Local

// The pointer is read on each call, so a reference kept from an earlier Get still names the old
// object after Set has installed another.
ZT_FrontEnd_SPMenus_Neighbours& ZT_FrontEnd_SPMenus_Neighbours::Get()
{
    // Built on the first call, even if another object is installed by then, and kept until the
    // program ends. Its stored project data therefore survives the time in which a replacement is
    // answering.
    static ZT_FrontEnd_SPMenus_Neighbours s_xDefault;
    return ZT_FrontEnd_SPMenus_Neighbours_Local::g_pxSPMenusNeighbours ? *ZT_FrontEnd_SPMenus_Neighbours_Local::g_pxSPMenusNeighbours
                                                                        : s_xDefault;
}

// Stores the pointer and nothing more: the caller keeps the object alive while it is installed and
// calls Set(nullptr) before destroying it. Installations don't stack. After Set(&a) and Set(&b),
// Set(nullptr) goes back to the default, not to a.
void ZT_FrontEnd_SPMenus_Neighbours::Set(ZT_FrontEnd_SPMenus_Neighbours* pxNeighbours)
{
    ZT_FrontEnd_SPMenus_Neighbours_Local::g_pxSPMenusNeighbours = pxNeighbours;
}

bool ZT_FrontEnd_SPMenus_Neighbours::AreBlocksDownloaded(char const* szLevel) const { return ZT_Core::AreBlocksDownloaded(szLevel); }

void ZT_FrontEnd_SPMenus_Neighbours::PrefetchLevel(char const* szLevel) { ZT_Core::SpeculativeLevelPrefetchHint(szLevel); }

void ZT_FrontEnd_SPMenus_Neighbours::OpenLevelFilesNotAvailableBox() { ZT_FrontEnd::OpenLevelFilesNotAvailableBox(); }

void ZT_FrontEnd_SPMenus_Neighbours::SaveSlot(unsigned int uSlot) { ZT_SaveGame::SaveSlot(uSlot); }

void ZT_FrontEnd_SPMenus_Neighbours::SaveMenuOnInit() { ZT_SaveGame_Menu::OnPageInit(); }

void ZT_FrontEnd_SPMenus_Neighbours::SaveMenuOnUpdate() { ZT_SaveGame_Menu::OnPageUpdate(); }

bool ZT_FrontEnd_SPMenus_Neighbours::DoAutosavesExist(unsigned int uMode) const { return ZT_SaveGame::DoAutosavesExistForGameMode(uMode); }

unsigned int ZT_FrontEnd_SPMenus_Neighbours::GetOldestAutoSaveSlot() const { return ZT_SaveGame::GetOldestAutoSaveSlot(); }

void ZT_FrontEnd_SPMenus_Neighbours::UpdateCanContinueCampaign() { ZT_SaveGame::UpdateCanContinueCampaign(); }

void ZT_FrontEnd_SPMenus_Neighbours::SetIsSavingGame(bool bSaving) { ZT_SaveGame::SetIsSavingGame(bSaving); }

// Goes to the settings' own neighbours object, whereas RequestLobbyDifficulty below talks to the
// lobby system directly.
void ZT_FrontEnd_SPMenus_Neighbours::RequestMap(unsigned int uMission) { ZT_Settings::Neighbours().RequestMap(uMission); }

bool ZT_FrontEnd_SPMenus_Neighbours::OpenMenuPage(unsigned int uPage, bool bAllowFocus, bool bRecordBackLink)
{
    return Tolva_GUIMenu_System::OpenMenuPage(uPage, bAllowFocus, bRecordBackLink);
}

bool ZT_FrontEnd_SPMenus_Neighbours::CloseMenuPage(unsigned int uPage, bool bImmediate)
{
    return Tolva_GUIMenu_System::CloseMenuPage(uPage, bImmediate);
}

void ZT_FrontEnd_SPMenus_Neighbours::CloseAllMenuPages(bool bImmediate) { Tolva_GUIMenu_System::CloseAllMenuPages(bImmediate); }

unsigned int ZT_FrontEnd_SPMenus_Neighbours::GetFocusedPage() const { return Tolva_GUIMenu_System::GetFocusedMenuHashID(); }

bool ZT_FrontEnd_SPMenus_Neighbours::DoesPageExist(unsigned int uPage) const { return Tolva_GUIMenu_System::DoesMenuPageExist(uPage); }

// The menu system wants page objects here, not hashes, so both are looked up first. If either is
// unknown nothing is deferred, and the page isn't opened at once instead; no result tells the
// caller.
void ZT_FrontEnd_SPMenus_Neighbours::DeferOpeningMenuPage(unsigned int uPage, unsigned int uClosingPage)
{
    Tolva_GUIMenu_Menu_Page* const pxPage = Tolva_GUIMenu_System::GetMenuPageByID(uPage);
    Tolva_GUIMenu_Menu_Page* const pxClosing = Tolva_GUIMenu_System::GetMenuPageByID(uClosingPage);
    if (pxPage && pxClosing)
        Tolva_GUIMenu_System::DeferOpeningMenuPage(pxPage, pxClosing, false);
}

// An unknown uPage is ignored. uBackPage is passed on as a hash without being looked up here.
void ZT_FrontEnd_SPMenus_Neighbours::SetBackMenuHash(unsigned int uPage, unsigned int uBackPage)
{
    if (Tolva_GUIMenu_Menu_Page* const pxPage = Tolva_GUIMenu_System::GetMenuPageByID(uPage))
        pxPage->SetBackMenuHash(uBackPage, 0);
}

// The call names no target image; it hands over a descriptor built from the texture index.
void ZT_FrontEnd_SPMenus_Neighbours::ShowImage(int iTexture)
{
    Tolva_GUIMenu_Element_Image::ImagePopulationCallback(Tolva_GUIMenu_ImageDesc(iTexture));
}

// The text is set on the same box after opening it, while OpenConfirmExecute passes its text
// within the opening call.
void ZT_FrontEnd_SPMenus_Neighbours::OpenConfirmGoingForward(unsigned int uPage, unsigned int uFlags, unsigned int uText)
{
    ZT_GUIMenu_MessageBox_Confirm& rxBox = ZT_GUIMenu_MessageBox_Confirm::Get();
    rxBox.OpenConfirmGoingForward(uPage, uFlags);
    rxBox.SetText(uText);
}

// Action is a plain function pointer without arguments, so a lambda with captures can't be passed;
// whatever the action needs must be reachable from static or global state.
void ZT_FrontEnd_SPMenus_Neighbours::OpenConfirmExecute(Action pfnOnOK, unsigned int uFlags, unsigned int uText)
{
    ZT_GUIMenu_MessageBox_Confirm& rxBox = ZT_GUIMenu_MessageBox_Confirm::Get();
    rxBox.OpenConfirmExecute(pfnOnOK, nullptr, uFlags, false, uText);
}

bool ZT_FrontEnd_SPMenus_Neighbours::IsConfirmBoxOpen() const { return ZT_GUIMenu_MessageBox_Confirm::Get().IsOpen(); }

void ZT_FrontEnd_SPMenus_Neighbours::CloseConfirmBox()
{
    // The closing call takes no box as argument, so this test is what ties it to the confirm box.
    // With the confirm box closed, nothing is asked to close.
    if (ZT_GUIMenu_MessageBox_Confirm::Get().IsOpen())
        Tolva_GUIMenu_MessageBox_System::CloseMsgBoxMenuPage();
}

void ZT_FrontEnd_SPMenus_Neighbours::OpenLoadingCampaignBox(unsigned int uPageAfter)
{
    ZT_GUIMenu_MessageBox_LoadingCampaign& rxBox = ZT_GUIMenu_MessageBox_LoadingCampaign::Get();
    // The following page is stored before the box opens, so the box already has it when opening
    // starts.
    rxBox.SetPageToOpen(uPageAfter);
    rxBox.Open(false);
}

// Reads the statistic as a typed value and reduces it to an int. A result of 0 can mean a true
// zero, a missing statistic, a value that is neither float nor int, or a float outside the
// accepted range; callers can't tell these apart.
int ZT_FrontEnd_SPMenus_Neighbours::GetStatisticTotal(unsigned int uStat) const
{
    Tolva_Value xValue;
    if (!ZT_StatTracker::GetStatValue(uStat, xValue, nullptr))
        return 0;
    if (xValue.GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT)
    {
        float const fValue = xValue.GetFloat();
        // Converting a NaN, an infinity or a float beyond int's range is undefined in C++, so
        // those are filtered first. The bound of 2.0e9 lies just inside the 32-bit maximum of
        // 2147483647. Values in range are cut towards zero: 41.9 gives 41 and -3.7 gives -3. A
        // value of 3.0e9 gives 0 and isn't clamped.
        return std::isfinite(fValue) && std::fabs(fValue) < 2.0e9f ? static_cast<int>(fValue) : 0;
    }
    // The type is checked before GetInt, so a value of another type is never read as an integer.
    return xValue.GetValueType() == Tolva_Value::VALUE_TYPE_INT ? xValue.GetInt() : 0;
}

bool ZT_FrontEnd_SPMenus_Neighbours::IsPlaying() const
{
    // The null test matters because two null pointers compare equal: without it, having neither a
    // current state nor a playing state would count as playing. The cast brings both sides to the
    // same base type for the comparison.
    return ZT_Game::GetGameState() != nullptr &&
           ZT_Game::GetGameState() == static_cast<ZT_Game_GameState*>(ZT_Game::GetPlayingState());
}

bool ZT_FrontEnd_SPMenus_Neighbours::IsLastInputTouch() const
{
    // Judged by the device used last, so the answer can change whenever the player switches
    // device.
    return Tolva_Input::Platform_IsTouch(Tolva_Input::GetLastInputDeviceType());
}

void ZT_FrontEnd_SPMenus_Neighbours::RestartLevel() { ZT_Core::RestartLevel(); }
// Takes the hash as it is; the lobby request below needs it turned into an index.
void ZT_FrontEnd_SPMenus_Neighbours::SetServerSettingsDifficulty(unsigned int uDifficulty)
{
    ZT_FrontEnd_ServerSettings::SetDifficulty(uDifficulty);
}
void ZT_FrontEnd_SPMenus_Neighbours::RequestLobbyDifficulty(unsigned int uDifficulty)
{
    // A negative index marks a hash with no preset index. It has to be stopped before the cast to
    // unsigned, where -1 would become 4294967295.
    int const iIndex = ZT_Difficulty::DifficultyToInt(uDifficulty);
    if (iIndex >= 0 && ZT_Lobby_System::IsInitialised() && Tolva_Lobby_System::GetLobby())
        ZT_Lobby_System::RequestDifficulty(static_cast<unsigned int>(iIndex));
}

bool ZT_FrontEnd_SPMenus_Neighbours::WasLevelSuccessful() const { return ZT_Game::GetFinishingPlayingState()->IsSuccess(); }

unsigned int ZT_FrontEnd_SPMenus_Neighbours::GetLevelEndReason() const { return ZT_Game::GetFinishingPlayingState()->GetEndReason(); }

void ZT_FrontEnd_SPMenus_Neighbours::SelectCharacterSkin(unsigned int uSkin) { ZT_FrontEnd_CharacterSelect::SetSelectedCharacterSkinHash(uSkin); }

void ZT_FrontEnd_SPMenus_Neighbours::SetActorSkin(unsigned int uSkin) { ZT_FrontEnd_CharacterSelect::SetActorSkin(uSkin); }


void ZT_FrontEnd_SPMenus_Neighbours::BackOutOfFocusedPage()
{
    // Acts on whichever page has the focus at the moment of the call; with none focused, nothing
    // happens.
    if (Tolva_GUIMenu_Menu_Page* const pxPage = Tolva_GUIMenu_System::GetFocusedMenu())
        pxPage->BackOut(true, true);
}

void ZT_FrontEnd_SPMenus_Neighbours::ResetCoopMapIndex(unsigned int uMissions) { ZT_FrontEnd_Coop::ResetMapIndex(uMissions); }

void ZT_FrontEnd_SPMenus_Neighbours::PrefetchFile(char const* szFile)
{
    ZT_Core::Platform_PrefetchHint(szFile, false, true);
}

unsigned int ZT_FrontEnd_SPMenus_Neighbours::GetNetlinkError() const { return Tolva_NetLinkManager::GetError(); }
