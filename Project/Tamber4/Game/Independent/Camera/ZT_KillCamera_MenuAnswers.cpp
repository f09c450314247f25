// The cameras' default menu answers: the player's cameras and the melee
// camera hold their offsets while the in-game pause menu is open; the
// spectated viewpoint's caption is the menus' localised text; the
// in-game pages a kill camera hides while it plays (and gives back their
// rendering flags afterwards) are the in-game front end's pages, and the
// bullet camera's end asks the HUD for its overlay unless the menus pause; the melee
// camera holds its phase clock while the timers are system-paused; the
// bullet camera's score refuses a shot while an open menu page asks the
// game to pause.
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_Score_System.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

bool ZT_BulletCam2_Neighbours::GetMenuPageRenderingDisabled(unsigned int uID, bool& rbDisabled)
{
    return ZT_FrontEnd_InGame::GetPageRenderingDisabled(uID, rbDisabled);
}

void ZT_BulletCam2_Neighbours::SetMenuPageRenderingDisabled(unsigned int uID, bool bDisabled)
{
    ZT_FrontEnd_InGame::SetPageRenderingDisabled(uID, bDisabled);
}

bool ZT_BulletCam2_Neighbours::IsMenuPausingGame() { return Tolva_GUIMenu_System::ShouldPause(); }
void ZT_BulletCam2_Neighbours::OpenHUDOverlay() { ZT_Actor_HUDHandler::OpenOverlay(ZT_Actor_HUDHandler::OVERLAY_HUD); }

bool ZT_Melee_Kill_Camera_Neighbours::IsMenuPageRenderingDisabled(unsigned int uID)
{
    bool bDisabled = false;
    return ZT_FrontEnd_InGame::GetPageRenderingDisabled(uID, bDisabled) && bDisabled;
}

void ZT_Melee_Kill_Camera_Neighbours::SetMenuPageRenderingDisabled(unsigned int uID, bool bDisabled)
{
    ZT_FrontEnd_InGame::SetPageRenderingDisabled(uID, bDisabled);
}

wchar_t const* ZT_Camera_Neighbours::GetViewPointCaption()
{
    constexpr unsigned int kuMenuTextPage = 0x0033155Fu;
    constexpr unsigned int kuViewPointText = 0xA32AFA0Bu;
    return Tolva_HashedLocalisedText::IsValidString(kuMenuTextPage, kuViewPointText)
               ? Tolva_HashedLocalisedText::GetString(kuMenuTextPage, kuViewPointText)
               : nullptr;
}

bool ZT_Camera_Neighbours::IsPauseMenuOpen() { return ZT_FrontEnd_InGame::IsPauseMenuOpen(); }
bool ZT_Melee_Kill_Camera_Neighbours::IsPauseMenuOpen() { return ZT_FrontEnd_InGame::IsPauseMenuOpen(); }
bool ZT_Melee_Kill_Camera_Neighbours::IsSystemPaused() { return Tolva_Timers::IsSystemPaused(); }

bool ZT_BulletCam_Score_Neighbours::IsMenuPausingGame() { return Tolva_GUIMenu_System::ShouldPause(); }
