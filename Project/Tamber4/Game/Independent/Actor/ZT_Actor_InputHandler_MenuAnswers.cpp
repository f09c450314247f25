// The input handler's default menu answers: the skip prompt's page and the
// message boxes are the menu system's, the scoreboard the multiplayer front
// end's (while the current mode shows one full screen), the in-game views
// the in-game front end's.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_TopDownMapControlMap.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Input/Tolva_ControlMap.h"
#include "Tolva/Independent/Input/Tolva_PriorityControlManager.h"

namespace ZT_Actor_InputHandler_MenuAnswers_Local
{
namespace
{
// The menu control that backs out of a page.
constexpr unsigned int kuMenuBackControl = 8;
// The scoreboard request that pages nothing.
constexpr unsigned int kuNoPaging = 151;
} // namespace
} // namespace ZT_Actor_InputHandler_MenuAnswers_Local

bool ZT_Actor_InputHandler_Neighbours::IsTopDownMapActive()
{
    Tolva_ControlMap const& rxMap = ZT_FrontEnd_TopDownMapControlMap::GetMap();
    unsigned int const uEntry = Tolva_PriorityControlManager::FindPriorityListEntry(&rxMap);
    return rxMap.GetNumActions() != 0 && uEntry < Tolva_PriorityControlManager::GetNumEntries() &&
           Tolva_PriorityControlManager::GetEntry(uEntry).m_bRequestedActive;
}

Tolva_ControlMap* ZT_Actor_InputHandler_Neighbours::GetTopDownMapControlMap()
{
    Tolva_ControlMap& rxMap = ZT_FrontEnd_TopDownMapControlMap::GetMap();
    return rxMap.GetNumActions() != 0 ? &rxMap : nullptr;
}

bool ZT_Actor_InputHandler_Neighbours::IsMessageBoxOpen()
{
    return !Tolva_GUIMenu_MessageBox_System::GetActiveList().empty() || Tolva_GUIMenu_MessageBox_System::IsMsgBoxMenuPageOpen();
}

// The skip prompt's page: the menu system's page when the content has it;
// otherwise its id is marked open, as the kill camera marks it, so that a
// prompt once shown stays shown until its mode ends.
bool ZT_Actor_InputHandler_Neighbours::IsSkipPageOpen() { return Tolva_GUIMenu_System::IsMenuPageOpen(ZT_Actor_InputHandler::kuSkipPromptPage); }

void ZT_Actor_InputHandler_Neighbours::OpenSkipPage()
{
    constexpr unsigned int kuPage = ZT_Actor_InputHandler::kuSkipPromptPage;
    if (!Tolva_GUIMenu_System::GetMenuPageByID(kuPage) || !Tolva_GUIMenu_System::OpenMenuPage(kuPage, false, false))
        Tolva_GUIMenu_System::SetMenuPageOpen(kuPage, true);
}

void ZT_Actor_InputHandler_Neighbours::CloseSkipPage()
{
    constexpr unsigned int kuPage = ZT_Actor_InputHandler::kuSkipPromptPage;
    if (Tolva_GUIMenu_System::IsMenuPageOpenByID(kuPage))
        Tolva_GUIMenu_System::CloseMenuPage(kuPage, false);
    Tolva_GUIMenu_System::SetMenuPageOpen(kuPage, false);
}

bool ZT_Actor_InputHandler_Neighbours::HasScoreboard() { return ZT_Settings::GetGameModeRules().HasFullscreenScoreboard(); }

bool ZT_Actor_InputHandler_Neighbours::IsGameEnding() { return ZT_Settings::s_bGameEnding; }

bool ZT_Actor_InputHandler_Neighbours::IsScoreboardOpen() { return ZT_FrontEnd_Multiplayer::IsScoreboardOpen(); }

void ZT_Actor_InputHandler_Neighbours::CloseScoreboard() { ZT_FrontEnd_Multiplayer::ReleaseScoreboardMenu(false); }

// A paging action makes the board interactive and moves its selection.
void ZT_Actor_InputHandler_Neighbours::RequestScoreboard(unsigned int uPagingAction, float /*fValue*/)
{
    using namespace ZT_Actor_InputHandler_MenuAnswers_Local;
    ZT_FrontEnd_Multiplayer::RequestScoreboardMenu(uPagingAction != kuNoPaging, uPagingAction);
}

bool ZT_Actor_InputHandler_Neighbours::IsMenuBackRequested()
{
    return Tolva_GUIMenu_System::IsActionRequested(ZT_Actor_InputHandler_MenuAnswers_Local::kuMenuBackControl);
}

bool ZT_Actor_InputHandler_Neighbours::IsMenuPageOpen(unsigned int uPage)
{
    return uPage < GUIMENU_COUNT && ZT_FrontEnd_InGame::IsMenuPageOpen(static_cast<GUIMENU_ID>(uPage), false, false);
}
