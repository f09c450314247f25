#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Commands_Neighbours.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2.h"
#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Options.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Options_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_States.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Cutscenes.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Page_Neighbours.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Interface/Tolva_Cursor.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager_Helper.h"

namespace ZT_FrontEnd_Commands_Neighbours_Local
{
namespace
{
ZT_FrontEnd_Commands_Neighbours* g_pxNeighbours = nullptr;

// The main menu's carousel: stored widget 569 of in-game page 33.
Tolva_GUIMenu_Widget_ListBox* Carousel()
{
    return dynamic_cast<Tolva_GUIMenu_Widget_ListBox*>(
        ZT_FrontEnd_InGame::GetGUIMenuWidget(static_cast<STORED_WIDGETS>(569), static_cast<GUIMENU_ID>(33)));
}

void NoGateFailure(unsigned int) {}
} // namespace
} // namespace ZT_FrontEnd_Commands_Neighbours_Local

ZT_FrontEnd_Commands_Neighbours& ZT_FrontEnd_Commands_Neighbours::Get()
{
    static ZT_FrontEnd_Commands_Neighbours s_xDefault;
    return ZT_FrontEnd_Commands_Neighbours_Local::g_pxNeighbours ? *ZT_FrontEnd_Commands_Neighbours_Local::g_pxNeighbours : s_xDefault;
}

bool ZT_FrontEnd_Commands_Neighbours::IsSecondLobbyRequestPending() const { return ZT_FrontEnd_Lobby2::IsRequested(); }
void ZT_FrontEnd_Commands_Neighbours::Set(ZT_FrontEnd_Commands_Neighbours* pxNeighbours) { ZT_FrontEnd_Commands_Neighbours_Local::g_pxNeighbours = pxNeighbours; }

wchar_t const* ZT_FrontEnd_Commands_Neighbours::FindText(unsigned int uPage, unsigned int uText) const
{
    return Tolva_HashedLocalisedText::IsValidString(uPage, uText) ? Tolva_HashedLocalisedText::GetString(uPage, uText)
                                                                   : nullptr;
}

bool ZT_FrontEnd_Commands_Neighbours::GetBlueprintHash(unsigned int uType, unsigned int uBlueprint, unsigned int uParameter,
                                                      unsigned int& ruValue) const
{
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(uType, uBlueprint);
    Tolva_Value const* const pxValue = pxBlueprint ? pxBlueprint->GetParameterValueByHashID(uParameter) : nullptr;
    if (!pxValue || pxValue->GetValueType() != Tolva_Value::VALUE_TYPE_HASH)
        return false;
    ruValue = pxValue->GetHash();
    return true;
}

bool ZT_FrontEnd_Commands_Neighbours::DoesPageExist(unsigned int uPage) const
{
    return Tolva_GUIMenu_Page_Neighbours::Get().DoesPageExist(uPage);
}

unsigned int ZT_FrontEnd_Commands_Neighbours::GetFocusedPage() const
{
    return Tolva_GUIMenu_Page_Neighbours::Get().GetFocusedPage();
}

unsigned int ZT_FrontEnd_Commands_Neighbours::GetPageBeforeMessageBox() const
{
    return Tolva_GUIMenu_MessageBox_System::GetState().uLastOpenedMenuHash;
}

void ZT_FrontEnd_Commands_Neighbours::OpenPage(unsigned int uPage, unsigned int uFlags)
{
    Shared_GUIMenu_Utils::OpenMenuPage(uPage, uFlags, Shared_GUIMenu_Utils::eRESOLUTION_KEEP, 0, 0);
}

bool ZT_FrontEnd_Commands_Neighbours::IsNetlinkConnected(int iLevel) const { return Tolva_NetLinkManager::IsConnected(iLevel); }

unsigned int ZT_FrontEnd_Commands_Neighbours::GetNetlinkType() const { return Tolva_NetLinkManager::GetType(); }

unsigned int ZT_FrontEnd_Commands_Neighbours::GetNetlinkStatus() const { return Tolva_NetLinkManager::GetStatus(); }

void ZT_FrontEnd_Commands_Neighbours::DisconnectNetlink() { Tolva_NetLinkManager::Disconnect(false); }

void ZT_FrontEnd_Commands_Neighbours::EnterGate(int iType, void (*pfnSuccess)(unsigned int), unsigned int uPage)
{
    Tolva_NetLinkManager_Helper::EnterGate(iType, Tolva_NetLinkManager_Helper::Callback(pfnSuccess, uPage),
                                           Tolva_NetLinkManager_Helper::Callback(&ZT_FrontEnd_Commands_Neighbours_Local::NoGateFailure, uPage));
}

void ZT_FrontEnd_Commands_Neighbours::ClearGate() { Tolva_NetLinkManager_Helper::ClearGate(); }

bool ZT_FrontEnd_Commands_Neighbours::AreBlocksDownloaded(char const* szLevel) const
{
    return ZT_Core::AreBlocksDownloaded(szLevel);
}

float ZT_FrontEnd_Commands_Neighbours::GetLocalUnscaledTime() const { return Tolva_Timers::GetLocalUnscaledTime(); }

bool ZT_FrontEnd_Commands_Neighbours::DoesCarouselExist() const { return ZT_FrontEnd_Commands_Neighbours_Local::Carousel() != nullptr; }

void ZT_FrontEnd_Commands_Neighbours::AdvanceCarousel()
{
    if (Tolva_GUIMenu_Widget_ListBox* const pxCarousel = ZT_FrontEnd_Commands_Neighbours_Local::Carousel())
        pxCarousel->AutoScrollIncrement();
}

void ZT_FrontEnd_Commands_Neighbours::GetCursorRay(Tolva_Vector_3& rxOrigin, Tolva_Vector_3& rxVector) const
{
    // No camera is asked yet: the ray leaves the origin along the view.
    rxOrigin = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    Tolva_Cursor::GetLOSDirection(rxVector);
}

float ZT_FrontEnd_Commands_Neighbours::GetViewWidth() const { return Tolva_Cursor::GetViewWidth(); }

float ZT_FrontEnd_Commands_Neighbours::GetViewHeight() const { return Tolva_Cursor::GetViewHeight(); }

float ZT_FrontEnd_Commands_Neighbours::GetPhysicalAspectRatio() const { return Tolva_GUIMenu_System::GetPhysicalAspectRatio(); }

void ZT_FrontEnd_Commands_Neighbours::SetCursorPosition(int iX, int iY) { Tolva_Cursor::SetScreenSpaceCoords(iX, iY); }

// The state machine's side of the gates and the end-of-update step.
void ZT_FrontEnd_Commands_Neighbours::SetShouldShowLobbyPings(bool bShow) { ZT_FrontEnd_Multiplayer::SetShouldShowLobbyPings(bShow); }

void ZT_FrontEnd_Commands_Neighbours::RequestActiveOnlineMenu()
{
    ZT_FrontEnd::SetPendingState(&ZT_FrontEnd_States::ActiveOnlineMenu());
}

void ZT_FrontEnd_Commands_Neighbours::UpdateTitleAndCursorWait()
{
    if (ZT_FrontEnd::GetState() == &ZT_FrontEnd_States::IIS())
    {
        ZT_FrontEnd::EndUpdate_States();
        return;
    }
    if (ZT_FrontEnd::IsCursorWaitingForFirstTransition() && !Tolva_GUIMenu_Cutscenes::IsTransitionCutscene())
        ZT_FrontEnd::SetCursorWaitingForFirstTransition(false);
}

bool ZT_FrontEnd_Commands_Neighbours::IsInMenusState() const
{
    return ZT_FrontEnd::GetState() == &ZT_FrontEnd_States::InMenus();
}

void ZT_FrontEnd_Commands_Neighbours::SetInitialSetupCompleted()
{
    ZT_FrontEnd_Options_Game::SetInitialSetUpCompleted();
    ZT_PlayerProfile& rxProfile = ZT_FrontEnd_Options_Neighbours::Get().GetProfile();
    ZT_GeneralGameSettings xSettings = rxProfile.GetGeneralGameSettings();
    xSettings.m_bInitialSetUpCompleted = true;
    rxProfile.SetGeneralGameSettings(xSettings);
}
